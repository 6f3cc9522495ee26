#pragma once
// A program folder with its databases and the shared connection, scripted
// dialogs that fail the test on any box not expected, outside programs
// recorded instead of started, and the non-salary editor opened through its
// ribbon command with its pages and grids filled the way a user leaves them.
//
// The expected files are written out in the tests from the record layouts,
// field by field (line()).
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <map>
#include <memory>
#include <ostream>

#include "platform/core/settings.h"
#include "platform/db/connection.h"
#include "platform/process/process.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "returns/etds/challan.h"
#include "returns/nonsalary/EFileCommand.h"
#include "returns/nonsalary/Frm2627_Q_NewLatest.h"
#include "returns/nonsalary/NonSalaryCommands.h"
#include "shell/DIZO_Main.h"
#include "shell/Dispatcher.h"
#include "support/program_session.h"
#include "support/record_lines.h"
#include "support/testsupport.h"
#include "support/window_keys.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace efile_test {

using tds::ui::DialogScript;
using tds::ui::MsgResult;
using Fields = std::map<int, QString>;

// Record lines and files (a record line: `count` fields, empty but for the
// ones given).
using tds::test::fileOf;
using tds::test::line;
using tds::test::readAll;
using tds::test::today;
using tds::test::with;

// Grid rows from row 1; the grid keeps blank rows below them.
inline void fillGrid(tds::ui::FlexGrid* g, const std::vector<Fields>& rows) {
    g->setRows(int(rows.size()) + 5);
    for (int r = 1; r < g->Rows(); ++r)
        for (int c = 0; c < g->Cols(); ++c) g->setTextMatrix(r, c, QString());
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (const auto& [c, v] : rows[i]) g->setTextMatrix(int(i) + 1, c, v);
}

// A grid row of `n` text cells.
inline QStringList gridRow(int n, const Fields& f) {
    QStringList r;
    for (int i = 0; i < n; ++i) r << (f.count(i) ? f.at(i) : QString());
    return r;
}

class EFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        session_ = std::make_unique<tds::test::ProgramSession>(QStringLiteral("2025"));
        dir_ = &session_->dir();
        DIZO_Main::FormNo.clear();
        recording_ = std::make_unique<tds::process::RecordingScope>();
        RegisterNonSalaryCommands();
        tds::nonsalary::RegisterEFileCommands();
        out_ = dir_->file(QStringLiteral("out"));
        QDir().mkpath(out_);
        // The challan status file the runs pick, beside the output folder.
        csi_ = dir_->file(QStringLiteral("status.csi"));
        tds::test::writeChallanStatusFile(csi_);
        // The validation utility's jar in the program folder (its start is
        // recorded, not carried out).
        QFile jar(tds::settings::programPath(QStringLiteral("TDS_STANDALONE_FVU.jar")));
        jar.open(QIODevice::WriteOnly);
    }

    void TearDown() override {
        delete Frm2627_Q_NewLatest::instance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (auto c : {Frm2627_Q_NewLatest::Command::EFile, Frm2627_Q_NewLatest::Command::Form27ADetails,
                       Frm2627_Q_NewLatest::Command::Validate})
            Frm2627_Q_NewLatest::SetCommandHandler(c, {});
        tds::shell::Dispatcher::unregisterEditor(tds::shell::Dispatcher::Editor::NonSalary);
        recording_.reset();
        session_.reset();
    }

    tds::db::Connection& db() { return DIZO_Main::Connection(); }
    int count(const QString& sql) { return db().scalar(sql).toInt(); }

    // The deductor of the statements: a company (type 9, "K") unless told.
    void addDeductor(int dedType = 9, int ministry = 0) {
        db().execute(QStringLiteral(
            "INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME, TAN, PAN, ADD1, ADD2, ADD3, ADD4, ADD5, STATE, PIN, PHONE, "
            "EMAIL, STDCode, DedType, stCode, PAOCD, DDOCD, MnstryCD, MnstryOther, PAOReg, DDOReg, AltrntSTDCode, "
            "AltrntTelPhone, AltrntEMail, AIN, GSTN) VALUES (1, 'ACME TRADERS', 'muma01234b', 'aaaca1234f', "
            "'12 MG Road', 'Fort', 'Near Museum', 'Colaba', 'Mumbai', '27', '400001', '22001100', "
            "'Accounts@ACME.in', '022', ?, '9', 'PAO77', 'DDO88', ?, 'Dept of Lighthouses', 'PR123', 'DR456', "
            "'0222', '22003300', 'Alt@ACME.in', 'AIN9', '27AAACA1234F1Z5')"),
            {dedType, ministry});
    }

    void addDeductee(int code, const QString& pan, const QStringList& address = {}, const QString& pin = {},
                     const QString& email = {}, const QString& phone = {}, const QString& taxId = {}) {
        QStringList a = address;
        while (a.size() < 5) a << QString();
        db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, ADD1, ADD2, ADD3, ADD4, ADD5, "
                                    "PIN, EmailID, PhoneNo, TaxIDNo, DrCode) VALUES (?, 'x', ?, ?, ?, ?, ?, ?, ?, ?, "
                                    "?, ?, 1)"),
                     {code, pan, a[0], a[1], a[2], a[3], a[4], pin, email, phone, taxId});
    }

    // Opens the editor for a form (4010 26Q, 4012 27Q, 4013 27EQ).
    Frm2627_Q_NewLatest* open(int command) {
        tds::shell::Dispatcher::execute(command);
        Frm2627_Q_NewLatest* w = Frm2627_Q_NewLatest::instance();
        if (!w) ADD_FAILURE() << "command " << command << " opened no editor";
        return w;
    }

    // The deductor and Form 27A pages as a user fills them, for the
    // statement of deductor 1, the year end 2025, the third quarter.
    // The 26Q editor of deductor 1 with its deductees 11 and 12 and its
    // pages filled; null (and a failure) when it does not open.
    Frm2627_Q_NewLatest* open26QOfDeductees11And12() {
        addDeductor();
        addDeductee(11, QStringLiteral("aaapr1111a"));
        addDeductee(12, QStringLiteral("AAAPA2222B"));
        addDeductee(13, QStringLiteral("PANNOTAVBL"));
        Frm2627_Q_NewLatest* w = open(4010);
        if (w) fillPages(w);
        return w;
    }
    void fillPages(Frm2627_Q_NewLatest* w) {
        w->setText1Tag(0, QStringLiteral("1"));
        w->CurDrCode = 1;
        w->CurPrevYear = QStringLiteral("2025");
        w->CurFQuarter = 3;
        const std::pair<int, const char*> boxes[] = {
            {0, "ACME TRADERS"}, {1, "2025-26"}, {3, "2025"}, {17, "Fort Branch"}, {10, "Ravi Kumar"},
            {11, "Director"}, {13, "Flat 4"}, {4, "Sea View"}, {5, "Marine Drive"}, {6, "Churchgate"},
            {12, "Mumbai"}, {7, "400020"}, {8, "22334455"}, {16, "Ravi@ACME.in"}, {18, "022"},
            {20, "9820012345"}, {21, "0221"}, {22, "22446688"}, {24, "Ravi.Alt@ACME.in"}, {25, "ABCPK1234Q"}};
        for (const auto& [i, t] : boxes) w->Text1[std::size_t(i)]->setText(QString::fromUtf8(t));
        w->Combo1[0]->setCurrentIndex(1);   // "No"
        w->Combo1[5]->setCurrentIndex(0);   // "Yes"
        w->Combo1[3]->setCurrentIndex(2);   // "Oct - Dec"
        w->Combo1[4]->setCurrentIndex(w->Combo1[4]->findData(27));
        w->cmbTypeReturn->setCurrentIndex(0);
        w->cmbRetrnFiledEarlier->setCurrentIndex(0);   // "Yes"
        w->setF27(12, QStringLiteral("123456789012345"));
    }

    // The e-file button on the Form 27A page.
    void clickEFile(Frm2627_Q_NewLatest* w) {
        w->EnableTab(3);
        tds::test::mousePress(w->cmdEFile);
    }

    // A run that goes all the way, the challan status file status.csi
    // unless another is given.
    void answerThrough(const QString& output, const QString& challanFile = QString()) {
        tds::test::answerEFileThrough(challanFile.isEmpty() ? csi_ : challanFile, output);
    }
    static std::vector<tds::process::Request> utilityStarts() { return tds::test::utilityStarts(); }

    QStringList messages() const { return DialogScript::messages(); }

    // The e-file command on rows that cannot make a file: the one box it
    // shows tells why (its text beginning with `why`), before any question
    // or file name is asked.
    void expectRefusedFirst(Frm2627_Q_NewLatest* w, const QString& why) {
        const qsizetype before = messages().size();
        DialogScript::answerMessage(tds::ui::MsgResult::OK);
        clickEFile(w);
        ASSERT_EQ(messages().size(), before + 1) << messages().mid(before).join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(messages().last().startsWith(why)) << messages().last().toStdString();
        EXPECT_EQ(DialogScript::pending(), 0);
    }

    std::unique_ptr<tds::test::ProgramSession> session_;
    tds::test::TempProgramDir* dir_ = nullptr;
    std::unique_ptr<tds::process::RecordingScope> recording_;
    QString out_;
    QString csi_;
};

} // namespace efile_test
