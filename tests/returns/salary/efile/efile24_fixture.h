#pragma once
// A program folder with its databases and the shared connection, scripted
// dialogs that fail the test on any box not expected, outside programs
// recorded instead of started, and a salary editor window with the e-file
// commands plugged in, its pages and grids filled the way a user leaves
// them before "&Generate e-File...".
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
#include <QPointer>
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
#include "returns/salary/EFile24Command.h"
#include "returns/salary/Frm24Columns.h"
#include "returns/salary/Frm24_Q_NewLatest.h"
#include "returns/salary/SalaryCommands.h"
#include "returns/salary/SalaryDetailsColumns.h"
#include "shell/DIZO_Lookups.h"
#include "shell/DIZO_Main.h"
#include "shell/Dispatcher.h"
#include "shell/frmMain.h"
#include "support/program_session.h"
#include "support/record_lines.h"
#include "support/testsupport.h"
#include "support/window_keys.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace efile24 {

using tds::salary::Frm24_Q_NewLatest;
using tds::ui::DialogScript;
using tds::ui::MsgResult;
using Fields = std::map<int, QString>;
using Cells = std::map<int, QString>;
namespace SD = tds::salary::SD;
namespace ChlCol = tds::salary::ChlCol;
namespace DedCol = tds::salary::DedCol;

// Record lines and files (a record line: `count` fields, empty but for the
// ones given).
using tds::test::fileOf;
using tds::test::line;
using tds::test::readAll;
using tds::test::today;
using tds::test::with;

inline const QString kUtility = QStringLiteral("Velmar e-TDS 16.3.0");

class EFile24Test : public ::testing::Test {
protected:
    void SetUp() override {
        session_ = std::make_unique<tds::test::ProgramSession>(QStringLiteral("2024"));
        dir_ = &session_->dir();
        DIZO_Main::DeductorTypeCode.clear();
        DIZO_Main::IsOtherDeductor = 0;
        recording_ = std::make_unique<tds::process::RecordingScope>();
        // The editor as the program assembles it: its pages and commands.
        tds::salary::RegisterSalaryCommands();
        out_ = dir_->file(QStringLiteral("out"));
        QDir().mkpath(out_);
        // The challan status file the runs pick, beside the output folder.
        csi_ = dir_->file(QStringLiteral("status.csi"));
        tds::test::writeChallanStatusFile(csi_);
        // The validation utility's jar in the program folder (its start is
        // recorded, not carried out).
        QFile jar(tds::settings::programPath(QStringLiteral("TDS_STANDALONE_FVU.jar")));
        jar.open(QIODevice::WriteOnly);
        window_ = new Frm24_Q_NewLatest;
    }

    void TearDown() override {
        if (window_) delete window_.data();
        Frm24_Q_NewLatest::clearExtensions();
        tds::shell::Dispatcher::unregisterEditor(tds::shell::Dispatcher::Editor::Salary);
        frmMain::destroyInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        recording_.reset();
        session_.reset();
    }

    static tds::db::Connection& db() { return DIZO_Main::Connection(); }
    static int count(const QString& sql) { return db().scalar(sql).toInt(); }
    Frm24_Q_NewLatest& w() { return *window_; }

    // Deductor 1: a company (type 9, "K") unless told; ministry 99 is the
    // list's "Others".
    void addDeductor(int dedType = 9, int ministry = 0) {
        db().execute(QStringLiteral(
            "INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME, TAN, PAN, ADD1, ADD2, ADD3, ADD4, ADD5, STATE, PIN, PHONE, "
            "EMAIL, STDCode, DedType, stCode, PAOCD, DDOCD, MnstryCD, MnstryOther, PAOReg, DDOReg, AltrntSTDCode, "
            "AltrntTelPhone, AltrntEMail, AIN, GSTN) VALUES (1, 'Acme Salaries Ltd', 'DELA12345B', 'AAACA1234F', "
            "'12 Ring Road', 'Acme House', 'Ring Road', 'Lajpat Nagar', 'New Delhi', '9', '110024', '26431234', "
            "'Tax@Acme.Example', '011', ?, '7', 'PAO77', 'DDO88', ?, 'Dept of Lighthouses', 'PR123', 'DR456', "
            "'0120', '4567890', 'Alt@Acme.Example', 'AIN9', '07AAACA1234F1Z5')"),
            {dedType, ministry});
    }

    void addEmployee(int code, const QString& name, const QString& category) {
        db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, Ded_Category, DrCode) VALUES (?, ?, ?, 1)"),
                     {code, name, category});
    }

    // The deductor and Form 27A pages of deductor 1's statement, as they
    // stand when the user has left the deductor page.
    void fillPages(const QString& yearEnd, int quarterIndex) {
        DIZO_Main::PrevEnd = yearEnd;
        const std::pair<int, const char*> boxes[] = {
            {0, "Acme Salaries Ltd"}, {1, ""}, {16, "Head office"}, {10, "Ravi Kumar"},
            {11, "Head of Accounts and Payroll"}, {2, "Flat 4"}, {4, "Sea View"}, {5, "Marine Drive"},
            {6, "Churchgate"}, {12, "Mumbai"}, {7, "400020"}, {8, "22334455"}, {15, "Ravi@Acme.IN"}, {18, "022"},
            {19, "9820012345"}, {20, "0221"}, {21, "22446688"}, {22, "Ravi.Alt@Acme.IN"}, {23, "ABCPK1234Q"}};
        for (const auto& [i, t] : boxes) w().Text1[std::size_t(i)]->setText(QString::fromUtf8(t));
        const int ay = yearEnd.toInt();
        w().Text1[1]->setText(QStringLiteral("%1-%2").arg(ay).arg((ay + 1) % 100, 2, 10, QLatin1Char('0')));
        w().Combo1[0]->setCurrentIndex(1);   // "No"
        w().Combo1[5]->setCurrentIndex(0);   // "Yes"
        w().Combo1[2]->setCurrentIndex(w().Combo1[2]->findData(9));
        w().cmbQuarter->setCurrentIndex(quarterIndex);
        w().cmbRetrnFiledEarlier->setCurrentIndex(0);   // "Yes"
        w().txtF27[12]->setText(QStringLiteral("123456789012345"));
        w().DeductorCode = 1;
        w().PrevYear = yearEnd;
        w().QuarterNo = quarterIndex + 1;
    }

    // Grid rows from row 1; the grid keeps blank rows below them.
    static void fillGrid(tds::ui::FlexGrid* g, const std::vector<Cells>& rows) {
        g->setRows(int(rows.size()) + 4);
        for (int r = 1; r < g->Rows(); ++r)
            for (int c = 0; c < g->Cols(); ++c) g->setTextMatrix(r, c, QString());
        for (std::size_t i = 0; i < rows.size(); ++i)
            for (const auto& [c, v] : rows[i]) g->setTextMatrix(int(i) + 1, c, v);
    }

    // The e-file button on the Form 27A page.
    void clickEFile() {
        w().EnableTab(3);
        tds::test::mousePress(w().cmdEFile);
    }
    // The window shown and active (before its pages are filled: showing
    // it loads them).
    void showWindow() {
        w().show();
        QApplication::setActiveWindow(&w());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
    }
    // The e-file button on the Form 27A page pressed with the mouse, the
    // window shown.
    void pressEFile() {
        w().EnableTab(3);
        ASSERT_TRUE(w().cmdEFile->isVisible() && w().cmdEFile->isEnabled());
        QTest::mouseClick(w().cmdEFile, Qt::LeftButton);
    }

    // A run that goes all the way, the challan status file status.csi
    // unless another is given.
    void answerThrough(const QString& output, const QString& challanFile = QString()) {
        tds::test::answerEFileThrough(challanFile.isEmpty() ? csi_ : challanFile, output);
    }
    static std::vector<tds::process::Request> utilityStarts() { return tds::test::utilityStarts(); }

    static QStringList messages() { return DialogScript::messages(); }

    std::unique_ptr<tds::test::ProgramSession> session_;
    tds::test::TempProgramDir* dir_ = nullptr;
    std::unique_ptr<tds::process::RecordingScope> recording_;
    QPointer<Frm24_Q_NewLatest> window_;
    QString out_;
    QString csi_;
};

} // namespace efile24
