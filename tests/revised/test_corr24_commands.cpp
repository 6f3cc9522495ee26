// The 24Q correction window's file and check commands driven offscreen:
// "&Generate e-File..." with its questions and files answered through the
// scripted dialogs and the utility's start recorded, a failing file that
// leaves nothing and starts nothing, "Generate FV&U..." only after its
// tab's save, "&Validate e-File..." and "&Validation"'s faults.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <QRegularExpression>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "platform/process/process.h"
#include "platform/ui/grid.h"
#include "returns/nonsalary/EditorServices.h"
#include "revised/Corr24FileCommands.h"
#include "revised/CorrectionFile.h"
#include "revised/Corr24Salary.h"
#include "support/testsupport.h"
#include "revised/Frm24CorrPages.h"
#include "revised/Frm24CorrWindow.h"
#include "revised_support.h"

using namespace tds::revised;
using revised_test::Dialogs;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

struct PlainHooks : Corr24PageHooks {
    bool saves = true;
    QStringList* calls = nullptr;
    bool SaveDeducteeDetails() override {
        *calls << QStringLiteral("SaveDed");
        return saves;
    }
    bool SaveSalaryDetails() override {
        *calls << QStringLiteral("SaveSal");
        return saves;
    }
};

class Corr24Commands : public revised_test::RunTest {
public:
    Corr24Commands() : RunTest("2024") {}
    void SetUp() override {
        RunTest::SetUp();
        answerDeductorList();
        Connection().execute(QStringLiteral(
            "INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME, TAN, PAN, GCODE, DedType, STATE) VALUES "
            "(70000, 'ACME TRADERS', 'MUMA01234B', 'AAACA1234F', 3, 9, 'MAHARASHTRA')"));
        // The statement as filed under the same TAN.
        Connection().execute(QStringLiteral(
            "INSERT INTO DEDUCTOR_TRANS (SRNO, DRCODE, prev_year, FMNo, quarter, FQUARTER, ChAddr, StDed, PerName, "
            "Desig, ACKNO, DrPan, RESPSTATE, CHRESADDR, MediaUsed, ETDSASS, RecptNo, STDCODE, RESPADD1, RESPPIN, "
            "NOMEDIA) VALUES (5, 70000, '2024', '24', 'Y', 2, 'N', 'K', 'Ravi Kumar', 'Manager', 'MUMA01234B', "
            "'AAACA1234F', '27', 'N', 'DVD', 'Yes', '123456789012345', '022', 'Flat 4', '400001', 1)"));
        Frm24_Q_NewLatest::SetHooksFactory([this](Frm24_Q_NewLatest&) {
            auto h = std::make_unique<PlainHooks>();
            h->calls = &calls;
            hooks = h.get();
            return h;
        });
        RegisterSalaryCorrectionCommands();
        // A Java run time and the utility's jars; starts are recorded.
        java_ = std::make_unique<revised_test::JavaOnPath>(*dir_);
        ASSERT_TRUE(java_->ok());
        returns_ = dir_->file(QStringLiteral("My Returns"));
        QDir().mkpath(returns_);
        QFile tds(returns_ + QStringLiteral("/filed.tds"));
        ASSERT_TRUE(tds.open(QIODevice::WriteOnly));
        tds.write("1^FH^SL1^R^01012024^1^D^MUMA01234B^1^X^^^^^HASH24\r\n");
        QFile csi(returns_ + QStringLiteral("/challans.csi"));
        ASSERT_TRUE(csi.open(QIODevice::WriteOnly));
        csi.write("0510308^07062023^00123^10000.00\r\n");
    }
    void TearDown() override {
        java_.reset();
        w.reset();
        Frm24_Q_NewLatest::SetHooksFactory({});
        RunTest::TearDown();
    }
    // The statement picked, its details changed (a C1 correction).
    void openStatement() {
        showWindow(w);
        w->cmbQuarter->setCurrentIndex(1);
        pickDeductor(*w);
        w->Combo1[0]->setCurrentIndex(1);
        w->Combo1[5]->setCurrentIndex(1);
        w->Combo1[6]->setCurrentIndex(0);
    }
    // The moves to the Form 27A tab (through the challan and deductee tabs).
    void toForm27A() {
        tds::test::mousePress(w->CmdPrevious);
        tds::test::mousePress(w->CmdNext);
        tds::test::mousePress(w->cmd27ADed);
        ASSERT_EQ(w->SSTab->currentIndex(), 3);
        calls.clear();
    }
    // The challan status file beside the filed one with its extension in
    // capitals (challans.CSI); false when it cannot be made.
    bool makeChallanFileInCapitals() {
        QFile csi(returns_ + QStringLiteral("/challans.CSI"));
        return csi.open(QIODevice::WriteOnly) && csi.write("0510308^07062023^00123^10000.00\r\n") > 0;
    }
    // The answers and files of a run that goes through.
    void answerFiles(Dialogs& d, const QString& output) {
        d.yes();
        tds::ui::DialogScript::answerOpenFile(returns_ + QStringLiteral("/filed.tds"));
        d.yes();
        tds::ui::DialogScript::answerOpenFile(returns_ + QStringLiteral("/challans.CSI"));
        tds::ui::DialogScript::answerSaveFile(output);
    }

    // A fourth-quarter statement on the Form 27A tab with its grids filled
    // as the tabs would hold them: a filed challan with a deduction row's
    // PAN update, an added challan with its added row, and salary rows
    // added (employee `addedCode`), deleted and with a PAN update.
    void fourthQuarterGrids(const QString& addedCode) {
        Connection().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DRCODE, DNAME, PAN, Ded_Category) "
                                            "VALUES (501, 70000, 'MEENA IYER', 'ABCPE1234K', 'WS')"));
        // The fourth quarter's statement as filed.
        Connection().execute(QStringLiteral(
            "INSERT INTO DEDUCTOR_TRANS (SRNO, DRCODE, prev_year, FMNo, quarter, FQUARTER, ChAddr, StDed, PerName, "
            "Desig, ACKNO, DrPan, RESPSTATE, CHRESADDR, MediaUsed, ETDSASS, RecptNo, STDCODE, RESPADD1, RESPPIN, "
            "NOMEDIA) VALUES (6, 70000, '2024', '24', 'Y', 4, 'N', 'K', 'Ravi Kumar', 'Manager', 'MUMA01234B', "
            "'AAACA1234F', '27', 'N', 'DVD', 'Yes', '123456789012345', '022', 'Flat 4', '400001', 1)"));
        showWindow(w);
        w->cmbQuarter->setCurrentIndex(3);
        pickDeductor(*w);
        w->Combo1[0]->setCurrentIndex(1);
        w->Combo1[5]->setCurrentIndex(1);
        w->Combo1[6]->setCurrentIndex(1);   // the details did not change
        // The fourth quarter goes through the salary tab to the Form 27A tab.
        tds::test::mousePress(w->CmdPrevious);
        tds::test::mousePress(w->CmdNext);
        tds::test::mousePress(w->CmdSalary);
        tds::test::mousePress(w->cmd27ANew);
        ASSERT_EQ(w->SSTab->currentIndex(), 3);
        // The grids as the tabs would hold them.
        tds::ui::FlexGrid& ch = *w->Flx1;
        ch.setRows(3);
        auto setChallan = [&](int r, const char* mode, const char* serial) {
            ch.setTextMatrix(r, w->Updt_Code, QString::fromLatin1(mode));
            ch.setTextMatrix(r, w->ChSrNo, QString::fromLatin1(serial));
            ch.setTextMatrix(r, w->SecCode, QStringLiteral("92B"));
            ch.setTextMatrix(r, w->AmtDed, QStringLiteral("1000"));
            ch.setTextMatrix(r, w->TotDeposit, QStringLiteral("1000"));
            ch.setTextMatrix(r, w->BBC, QStringLiteral("0510001"));
            ch.setTextMatrix(r, w->DtTrans, QStringLiteral("07/01/2024"));
            ch.setTextMatrix(r, w->ChNo, QStringLiteral("00021"));
            ch.setTextMatrix(r, w->LastTotTaxDep, QStringLiteral("1000"));
        };
        setChallan(1, "", "1");
        setChallan(2, "Add", "2");
        SetCorr24DeducteeCols(*w->Flx);
        tds::ui::FlexGrid& dd = *w->Flx;
        namespace D = Corr24Ded;
        auto setRow = [&](int r, const char* serial, const char* mode, const char* rec) {
            dd.setTextMatrix(r, D::Updt_Code, QString::fromLatin1(mode));
            dd.setTextMatrix(r, D::ChSrNo, QString::fromLatin1(serial));
            dd.setTextMatrix(r, D::DNAME, QStringLiteral("Meena Iyer"));
            dd.setTextMatrix(r, D::PAN, QStringLiteral("ABCPE1234K"));
            dd.setTextMatrix(r, D::TDSITax, QStringLiteral("1000"));
            dd.setTextMatrix(r, D::TotTaxDep, QStringLiteral("1000"));
            dd.setTextMatrix(r, D::LasttotDed, QStringLiteral("900"));
            dd.setTextMatrix(r, D::LasttotDep, QStringLiteral("900"));
            dd.setTextMatrix(r, D::DDRecNo, QString::fromLatin1(rec));
            dd.setTextMatrix(r, D::DeCode, QStringLiteral("501"));
        };
        setRow(1, "1", "PAN Update", "1");
        setRow(2, "2", "Add", "1");
        SetCorr24SalaryCols(*w->flxSal, 2024);
        tds::ui::FlexGrid& sal = *w->flxSal;
        namespace S = Corr24Sal;
        auto setSalary = [&](int r, const char* mode, const char* rec) {
            sal.setTextMatrix(r, S::Updt_Code, QString::fromLatin1(mode));
            sal.setTextMatrix(r, S::DNAME, QStringLiteral("Meena Iyer"));
            sal.setTextMatrix(r, S::PAN, QStringLiteral("abcpe1234k"));
            sal.setTextMatrix(r, S::DeCode, r == 1 ? addedCode : QStringLiteral("501"));
            sal.setTextMatrix(r, S::AmtSal, QStringLiteral("922600"));
            sal.setTextMatrix(r, S::GrInc, QStringLiteral("872600"));
            sal.setTextMatrix(r, S::LastGrInc, QStringLiteral("900000"));
            sal.setTextMatrix(r, S::Ded16_4, QStringLiteral("50000"));
            sal.setTextMatrix(r, S::SDRecNo, QString::fromLatin1(rec));
        };
        setSalary(1, "Add", "3");
        setSalary(2, "Delete", "5");
        setSalary(3, "PAN Update", "7");
    }

    std::unique_ptr<Frm24_Q_NewLatest> w;
    QStringList calls;
    PlainHooks* hooks = nullptr;
    std::unique_ptr<revised_test::JavaOnPath> java_;
    QString returns_;
};

TEST_F(Corr24Commands, GenerateEFileWritesTheFileAndStartsTheUtility) {
    ASSERT_TRUE(makeChallanFileInCapitals());
    Dialogs d;
    openStatement();
    toForm27A();
    tds::process::RecordingScope rec;
    answerFiles(d, returns_ + QStringLiteral("/corr24.TXT"));
    d.ok();
    tds::test::mousePress(w->cmdEFile);
    const QString out = returns_ + QStringLiteral("/corr24.TXT");   // the extension kept, case ignored
    ASSERT_FALSE(d.messages().isEmpty());
    EXPECT_EQ(d.messages().back(), QStringLiteral("File generated - ") + out);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("1^FH^SL1^C^"));
    EXPECT_TRUE(lines[0].endsWith("^MUMA01234B^1^Velmar e-TDS 16.3.0^^^^^^^^HASH24\r"));
    const QList<QByteArray> bh = lines[1].split('^');
    ASSERT_EQ(bh.size(), 72);
    EXPECT_EQ(bh.mid(0, 7), (QList<QByteArray>{"2", "BH", "1", "", "24Q", "C1", ""}));
    EXPECT_EQ(bh[18], QByteArray("ACME TRADERS"));
    EXPECT_EQ(bh[25], QByteArray("MAHARASHTRA"));
    const auto starts = rec.requests();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].args.value(2), out);
    EXPECT_EQ(starts[0].args.mid(8),
              (QStringList{returns_ + QStringLiteral("/challans.CSI"), returns_ + QStringLiteral("/filed.tds")}));
}

// The files picked to be read are read as picked (the consolidated file
// "report.dat", the challan status file "x.zip"); the output chosen as
// "third.doc" is written as "third.txt".
TEST_F(Corr24Commands, PickedFilesAreReadAsPickedAndTheOutputEndsInTxt) {
    ASSERT_TRUE(QFile::copy(returns_ + QStringLiteral("/filed.tds"), returns_ + QStringLiteral("/report.dat")));
    ASSERT_TRUE(QFile::copy(returns_ + QStringLiteral("/challans.csi"), returns_ + QStringLiteral("/x.zip")));
    Dialogs d;
    openStatement();
    toForm27A();
    tds::process::RecordingScope rec;
    d.yes();
    tds::ui::DialogScript::answerOpenFile(returns_ + QStringLiteral("/report.dat"));
    d.yes();
    tds::ui::DialogScript::answerOpenFile(returns_ + QStringLiteral("/x.zip"));
    tds::ui::DialogScript::answerSaveFile(returns_ + QStringLiteral("/third.doc"));
    d.ok();
    tds::test::mousePress(w->cmdEFile);
    const QString out = returns_ + QStringLiteral("/third.txt");
    ASSERT_FALSE(d.messages().isEmpty());
    EXPECT_EQ(d.messages().back(), QStringLiteral("File generated - ") + out);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readLine().endsWith("^HASH24\r\n"));   // the hash of the consolidated file as picked
    EXPECT_FALSE(QFile::exists(returns_ + QStringLiteral("/third.doc.txt")));
    const auto starts = rec.requests();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].args.value(2), out);
    EXPECT_EQ(starts[0].args.mid(8),
              (QStringList{returns_ + QStringLiteral("/x.zip"), returns_ + QStringLiteral("/report.dat")}));
}

TEST_F(Corr24Commands, AFailingFileLeavesNothingAndStartsNothing) {
    Dialogs d;
    openStatement();
    toForm27A();
    tds::process::RecordingScope rec;
    // No consolidated file: told, no dialog.
    d.no();
    d.ok();
    tds::test::mousePress(w->cmdEFile);
    EXPECT_EQ(d.messages().back(), QStringLiteral("Without Consolidated File you can not file Revised File."));
    // A folder that does not exist: the failure is logged and told, no file.
    const QString out = returns_ + QStringLiteral("/no such folder/corr24.txt");
    answerFiles(d, out);
    d.ok();   // the error logger's warning
    QFile csi(returns_ + QStringLiteral("/challans.CSI"));
    ASSERT_TRUE(csi.open(QIODevice::WriteOnly));
    csi.write("0510308^07062023^00123^10000.00\r\n");
    csi.close();
    tds::test::mousePress(w->cmdEFile);
    EXPECT_FALSE(d.messages().back().startsWith(QStringLiteral("File generated - ")));
    EXPECT_FALSE(QFile::exists(out));
    // Nothing to correct: told, an existing file as it was.
    const QString kept = returns_ + QStringLiteral("/kept.txt");
    QFile k(kept);
    ASSERT_TRUE(k.open(QIODevice::WriteOnly));
    k.write("as it was");
    k.close();
    w->Combo1[6]->setCurrentIndex(1);
    answerFiles(d, kept);
    d.ok();
    tds::test::mousePress(w->cmdEFile);
    EXPECT_EQ(d.messages().back(), QStringLiteral("No Correction Found in this File."));
    ASSERT_TRUE(k.open(QIODevice::ReadOnly));
    EXPECT_EQ(k.readAll(), QByteArray("as it was"));
    EXPECT_TRUE(rec.requests().empty());
}

// A changed TAN: the cancellation and its regular statement are written,
// both reported, and the utility starts on both.
TEST_F(Corr24Commands, AChangedTanWritesTheCancellationAndItsStatement) {
    ASSERT_TRUE(makeChallanFileInCapitals());
    Dialogs d;
    openStatement();
    toForm27A();
    w->Text1[14]->setText(QStringLiteral("MUMN05555C"));
    tds::process::RecordingScope rec;
    const QString out = returns_ + QStringLiteral("/cancel.txt");
    const QString companion = returns_ + QStringLiteral("/cancelR.txt");
    answerFiles(d, out);
    d.ok();
    d.ok();
    tds::test::mousePress(w->cmdEFile);
    const QStringList messages = d.messages();
    ASSERT_GE(messages.size(), 2);
    EXPECT_EQ(messages.mid(messages.size() - 2),
              (QStringList{QStringLiteral("File generated - ") + out, QStringLiteral("File generated - ") + companion}));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].startsWith("2^BH^1^^24Q^Y^"));
    EXPECT_EQ(lines[1].split('^').size(), 72);
    QFile r(companion);
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    EXPECT_TRUE(r.readAll().startsWith("1^FH^SL1^R^"));
    const auto starts = rec.requests();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].args.value(2), out);
    EXPECT_EQ(starts[1].args.value(2), companion);
}

// The fourth quarter from the window's grids: salary rows added, deleted
// and with a PAN update, a deduction row's PAN update and an added challan
// with its row give one file of C4, C5 and C9 in that order, the rows read
// through the grids' columns.
TEST_F(Corr24Commands, AFourthQuarterCorrectionOfTheGridsWritesC4C5AndC9) {
    ASSERT_TRUE(makeChallanFileInCapitals());
    Dialogs d;
    fourthQuarterGrids(QStringLiteral("501"));
    tds::process::RecordingScope rec;
    const QString out = returns_ + QStringLiteral("/q4.txt");
    answerFiles(d, out);
    d.ok();
    ASSERT_TRUE(w->cmdEFile->isVisible() && w->cmdEFile->isEnabled());
    QTest::mouseClick(w->cmdEFile, Qt::LeftButton);
    ASSERT_FALSE(d.messages().isEmpty());
    EXPECT_EQ(d.messages().back(), QStringLiteral("File generated - ") + out);
    // The file kept passes the whole-file check.
    EXPECT_EQ(revised_test::checkedFault(out), QString());
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList kinds;
    for (const QByteArray& l : f.readAll().split('\n')) {
        const QList<QByteArray> x = l.split('^');
        if (x.size() < 6) continue;
        kinds << QString::fromLatin1(x[1] == "BH" ? "BH " + x[5] : x[1] == "SD" ? "SD " + x[4] + x[9] : x[1]);
    }
    EXPECT_EQ(kinds, (QStringList{"FH", "BH C4", "SD AS", "S16", "SD D", "BH C5", "CD", "DD", "SD ", "BH C9", "CD", "DD"}));
    EXPECT_EQ(rec.requests().size(), 1u);
}

// An added employee without a deductee master row refuses the correction
// by name, and, the TAN changed, the statement written beside the
// cancellation: no file is left and the utility is not started.
TEST_F(Corr24Commands, AFourthQuarterRefusalLeavesNothingAndStartsNothing) {
    ASSERT_TRUE(makeChallanFileInCapitals());
    Dialogs d;
    fourthQuarterGrids(QStringLiteral("999"));
    tds::process::RecordingScope rec;
    const QString out = returns_ + QStringLiteral("/q4.txt");
    for (const char* tan : {"MUMA01234B", "MUMN05555C"}) {
        SCOPED_TRACE(tan);
        w->Text1[14]->setText(QString::fromLatin1(tan));
        answerFiles(d, out);
        d.ok();
        tds::test::mousePress(w->cmdEFile);
        ASSERT_FALSE(d.messages().isEmpty());
        EXPECT_TRUE(d.messages().back().contains(QStringLiteral("No deductee master record")))
            << d.messages().back().toStdString();
        EXPECT_TRUE(d.messages().back().contains(QStringLiteral("Meena Iyer"))) << d.messages().back().toStdString();
        EXPECT_FALSE(QFile::exists(out));
        EXPECT_FALSE(QFile::exists(returns_ + QStringLiteral("/q4R.txt")));
    }
    EXPECT_TRUE(rec.requests().empty());
}

// An added employee's row with a figure its regime does not count (the new
// regime, the default of the year ending 2024) is refused as the regular
// statement refuses it, whether the TAN changed or not: no file is left and
// the utility is not started.
TEST_F(Corr24Commands, AnAddedRowTheRegimeDoesNotCountIsRefused) {
    ASSERT_TRUE(makeChallanFileInCapitals());
    namespace S = Corr24Sal;
    const struct { const char* name; int col; const char* typed; const char* told; } cases[] = {
        {"house rent under the new regime", S::AmtHRA, "100000",
         "\"House rent allowance [section 10(13A)]\" holds 100000"},
        {"a standard deduction above the year's 50,000", S::Ded16_4, "75000", "at most 50000.00"},
        {"a standard deduction above the salary", S::AmtSal, "40000", "at most the salary of the year, 40000.00"},
    };
    const QString out = returns_ + QStringLiteral("/q4.txt");
    Dialogs d;
    fourthQuarterGrids(QStringLiteral("501"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString was = w->flxSal->TextMatrix(1, c.col);
        w->flxSal->setTextMatrix(1, c.col, QString::fromLatin1(c.typed));
        tds::process::RecordingScope rec;
        for (const char* tan : {"MUMA01234B", "MUMN05555C"}) {
            SCOPED_TRACE(tan);
            w->Text1[14]->setText(QString::fromLatin1(tan));
            answerFiles(d, out);
            d.ok();
            QTest::mouseClick(w->cmdEFile, Qt::LeftButton);
            ASSERT_FALSE(d.messages().isEmpty());
            const QString told = d.messages().back();
            EXPECT_TRUE(told.startsWith(QStringLiteral("Salary row 1: \"Meena Iyer\" is taxed under the new tax regime")))
                << told.toStdString();
            EXPECT_TRUE(told.contains(QString::fromLatin1(c.told))) << told.toStdString();
            EXPECT_FALSE(QFile::exists(out));
            EXPECT_FALSE(QFile::exists(returns_ + QStringLiteral("/q4R.txt")));
        }
        EXPECT_TRUE(rec.requests().empty());
        w->flxSal->setTextMatrix(1, c.col, was);
    }
}

// Salary rows stored in 24_Salary_Trans_CORR, read by the salary tab's
// loader into flxSal: the file's C4 and C5 take them as stored (modes, the
// SD record numbers, the gross total income as corrected and as filed). The
// added one is under the old regime, which counts its 16(ii) deduction.
TEST_F(Corr24Commands, StoredSalaryCorrectionRowsGoIntoC4AndC5) {
    ASSERT_TRUE(makeChallanFileInCapitals());
    Dialogs d;
    fourthQuarterGrids(QStringLiteral("501"));
    Connection().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DRCODE, DNAME, PAN, Ded_Category) VALUES "
                                        "(502, 70000, 'VIJAY SHAH', 'ABCPS1234L', 'M'), "
                                        "(503, 70000, 'ASHA RAO', 'ABCPR1234N', 'W')"));
    Connection().execute(QStringLiteral(
        "INSERT INTO [24_Salary_Trans_CORR] (SRNO, DeCode, DrCode, Prev_Year, FQUARTER, Updt_Code, PAN, GrInc, "
        "LastGrInc, Ded16_2, SDRecNo, RowNo, LastPAN, WhthrOptTx_1115BAC) VALUES "
        "(7, 501, 70000, '2024', 4, 'Add', 'ABCPE1234K', 872600, NULL, 2400, 3, 1, NULL, 'Yes'), "
        "(8, 502, 70000, '2024', 4, 'Delete', 'ABCPS1234L', 500000, 520000, NULL, 5, 2, NULL, NULL), "
        "(9, 503, 70000, '2024', 4, 'PAN Update', 'abcpr1234n', 300000, 310000, NULL, 6, 3, 'ABCPR9999N', NULL)"));
    // Only the salary rows: the deduction and challan grids hold nothing to correct.
    w->Flx->setRows(1);
    w->Flx1->setRows(1);
    const Corr24SalaryRows stored = ReadCorr24SalaryRows(Connection(), Corr24Key{70000, QStringLiteral("2024"), 4});
    ASSERT_EQ(stored.rows.size(), 3u);
    SetCorr24SalaryCols(*w->flxSal, 2024);
    w->flxSal->setRows(int(stored.rows.size()) + 1);
    for (int r = 0; r < int(stored.rows.size()); ++r)
        for (int c = 0; c < Corr24Sal::Count; ++c) w->flxSal->setTextMatrix(r + 1, c, stored.rows[std::size_t(r)][c]);
    tds::process::RecordingScope rec;
    const QString out = returns_ + QStringLiteral("/stored.txt");
    answerFiles(d, out);
    d.ok();
    tds::test::mousePress(w->cmdEFile);
    ASSERT_FALSE(d.messages().isEmpty());
    EXPECT_EQ(d.messages().back(), QStringLiteral("File generated - ") + out);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    std::vector<QList<QByteArray>> lines;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (!l.isEmpty()) lines.push_back(l.trimmed().split('^'));
    ASSERT_EQ(lines.size(), 7u);   // FH, BH C4, SD A, S16, SD D, BH C5, SD
    EXPECT_EQ(lines[0][8], QByteArray("2"));
    EXPECT_EQ(lines[1][5], QByteArray("C4"));
    EXPECT_EQ(lines[1][48], QByteArray("2"));
    EXPECT_EQ(lines[1][49], QByteArray("1372600.00"));
    EXPECT_EQ((QList<QByteArray>{lines[2][1], lines[2][3], lines[2][4], lines[2][6], lines[2][9], lines[2][18]}),
              (QList<QByteArray>{"SD", "3", "A", "ABCPE1234K", "S", "872600.00"}));
    EXPECT_EQ((QList<QByteArray>{lines[3][1], lines[3][5], lines[3][6]}), (QList<QByteArray>{"S16", "16(ii)", "2400.00"}));
    EXPECT_EQ((QList<QByteArray>{lines[4][3], lines[4][4], lines[4][18], lines[4][19]}),
              (QList<QByteArray>{"5", "D", "500000.00", "520000.00"}));
    EXPECT_EQ(lines[5][5], QByteArray("C5"));
    EXPECT_EQ(lines[5][48], QByteArray("1"));
    EXPECT_EQ((QList<QByteArray>{lines[6][3], lines[6][6], lines[6][19]}),
              (QList<QByteArray>{"6", "ABCPR1234N", "310000.00"}));
}

TEST_F(Corr24Commands, GenerateFvuRunsTheFileOnlyAfterItsTabsSave) {
    Dialogs d;
    openStatement();
    tds::test::mousePress(w->CmdPrevious);
    tds::test::mousePress(w->CmdNext);
    ASSERT_EQ(w->SSTab->currentIndex(), 1);
    calls.clear();
    hooks->saves = false;
    tds::test::mousePress(w->cmdEFileDed);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("SaveDed")}));
    EXPECT_TRUE(d.messages().isEmpty());   // the e-file command asked nothing
    hooks->saves = true;
    d.no();
    d.ok();
    tds::test::mousePress(w->cmdEFileDed);
    EXPECT_EQ(d.messages().back(), QStringLiteral("Without Consolidated File you can not file Revised File."));
}

TEST_F(Corr24Commands, ValidateStartsTheUtilitysJarFromItsFolder) {
    Dialogs d;
    openStatement();
    toForm27A();
    tds::process::RecordingScope rec;
    d.ok();
    tds::test::mousePress(w->cmdValidate);
    EXPECT_TRUE(d.messages().back().contains(QStringLiteral("e-TDS file validation utility is not found.")));
    QFile jar(dir_->file(QStringLiteral("TDS_FVU_STANDALONE.jar")));
    ASSERT_TRUE(jar.open(QIODevice::WriteOnly));
    jar.close();
    tds::test::mousePress(w->cmdValidate);
    const auto starts = rec.requests();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].args, (QStringList{QStringLiteral("-jar"), jar.fileName()}));
}

// "&Validation": each tab's faults, in order, in a list that holds them all.
TEST_F(Corr24Commands, ValidationListsTheTabsFaults) {
    Dialogs d;
    openStatement();
    struct Case {
        const char* tan;
        const char* pin;
        const char* phone;
        std::vector<std::pair<const char*, const char*>> faults;
    } cases[] = {
        {"MUMA01234B", "400001", "2200110", {}},
        {"muma01234b", "400001", "", {}},
        {"MUMA0123BB", "400001", "", {{"Please Enter In XXXX99999X Format", "TAN No"}}},
        {"MU9A0123B1", "40000", "22001100",
         {{"Please Enter In XXXX99999X Format", "TAN No"},
          {"Please Enter In XXXX99999X Format", "TAN No"},
          {"Please Enter In XXXX99999X Format", "TAN No"},
          {"Invalid PIN Code", "Pin Code"},
          {"Invalid Telephone", "Telephone"}}},
        {"MUMA01234", "ABCDEF", "", {{"Please Enter 10 Digits TAN No", "TAN No"}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.tan);
        w->Text1[14]->setText(QString::fromLatin1(k.tan));
        w->Text1[7]->setText(QString::fromLatin1(k.pin));
        w->Text1[8]->setText(QString::fromLatin1(k.phone));
        const auto faults = Corr24TabFaults(*w, 0, nullptr);
        ASSERT_EQ(faults.size(), k.faults.size());
        for (std::size_t i = 0; i < faults.size(); ++i) {
            EXPECT_EQ(faults[i].description, QString::fromLatin1(k.faults[i].first));
            EXPECT_EQ(faults[i].field, QString::fromLatin1(k.faults[i].second));
        }
    }
    // A clean deductor tab: "No Error Found", the tab stays.
    w->Text1[14]->setText(QStringLiteral("MUMA01234B"));
    w->Text1[7]->setText(QStringLiteral("400001"));
    w->Text1[8]->setText(QString());
    d.ok();
    tds::test::mousePress(w->cmdValidation);
    EXPECT_EQ(d.messages().back(), QStringLiteral("No Error Found"));
    EXPECT_EQ(w->SSTab->currentIndex(), 0);

    // The deductee tab: 25 faults, every one listed on the error tab.
    SetCorr24DeducteeCols(*w->Flx);
    w->Flx->setRows(14);
    for (int r = 1; r <= 12; ++r) {
        w->Flx->setTextMatrix(r, Corr24Ded::ChSrNo, QStringLiteral("1"));
        w->Flx->setTextMatrix(r, Corr24Ded::DNAME, QStringLiteral("R.  Iyer"));   // both name faults
        w->Flx->setTextMatrix(r, Corr24Ded::TotIncDed, QStringLiteral("100.00"));
        w->Flx->setTextMatrix(r, Corr24Ded::TotTaxDep, r == 1 ? QStringLiteral("100") : QStringLiteral("100.00"));
    }
    w->SSTab->setCurrentIndex(1);
    const auto faults = Corr24TabFaults(*w, 1, nullptr);
    ASSERT_EQ(faults.size(), 25u);
    EXPECT_EQ(faults[0].description, QStringLiteral("Total Tax Deducted & Total Tax Deposited Don't Match"));
    EXPECT_EQ(faults[0].field, QStringLiteral("Challan No: 1 & Deductee Name: R.  Iyer"));
    EXPECT_EQ(faults[1].description, QStringLiteral("Invalid Employee Name Remove Double Space"));
    EXPECT_EQ(faults[2].description, QStringLiteral("Invalid Employee Name Remove  '.'"));
    tds::test::mousePress(w->cmdValidation);
    EXPECT_EQ(w->SSTab->currentIndex(), 5);
    EXPECT_EQ(w->flxerr->Rows(), 26);
    EXPECT_EQ(w->flxerr->TextMatrix(25, 1), QStringLiteral("Deductee Name: R.  Iyer"));
    EXPECT_EQ(w->Label9->text(), QStringLiteral("Error Checking Result For Deductee's Details"));

    // The challan tab: a book entry "Y" is listed, "y" is not.
    w->Flx1->setTextMatrix(1, w->ChSrNo, QStringLiteral("1"));
    w->Flx1->setTextMatrix(1, w->BookEntry, QStringLiteral("Y"));
    w->Flx1->setTextMatrix(2, w->ChSrNo, QStringLiteral("2"));
    w->Flx1->setTextMatrix(2, w->BookEntry, QStringLiteral("y"));
    const auto challanFaults = Corr24TabFaults(*w, 2, nullptr);
    ASSERT_EQ(challanFaults.size(), 1u);
    EXPECT_EQ(challanFaults[0].field, QStringLiteral("TDS Book Entry Challan No: 1"));
    // Other tabs: nothing.
    EXPECT_TRUE(Corr24TabFaults(*w, 3, nullptr).empty());
}

} // namespace

namespace {

// The Form 27A counters' input: a 24Q under an unchanged TAN, its challans
// and rows by mode, serial and amounts.
CorrectionFileInput form27AInput() {
    CorrectionFileInput in;
    in.tag = QStringLiteral("24");
    in.tan = in.lastTan = QStringLiteral("MUMA01234B");
    return in;
}
CorrectionChallanRow form27AChallan(const char* mode, const char* serial, const char* total) {
    CorrectionChallanRow ch;
    ch.mode = QString::fromLatin1(mode);
    ch.serial = QString::fromLatin1(serial);
    ch.section = QStringLiteral("92B");
    ch.cells.total = QString::fromLatin1(total);
    return ch;
}
CorrectionDeducteeRow form27ARow(const char* serial, const char* mode, const char* paid = "1", const char* tax = "1") {
    CorrectionDeducteeRow d;
    d.challanSerial = QString::fromLatin1(serial);
    d.mode = QString::fromLatin1(mode);
    d.salary.cells.amountPaid = QString::fromLatin1(paid);
    d.salary.cells.totalDeducted = QString::fromLatin1(tax);
    return d;
}

// The Form 27A print's counters come from the file's own selection.
TEST(Corr24Form27A, CountsAndFormulasOfTheBatches) {
    CorrectionFileInput in = form27AInput();
    auto challan = form27AChallan;
    auto row = form27ARow;
    in.challans = {challan("Update", "1", "1000.5"), challan("", "2", "2001.5"), challan("add", "3", "500"),
                   challan("Add", "4", "70"), challan("Update", "5", "")};
    in.challans[4].section = QStringLiteral(" ");   // no section: no part in any batch
    in.deductees = {row("2", "Add", "100", "10"),   row("2", "update", "200.25", "20"),
                    row("02", "Delete", "300", "30"), row("3", "Add", "50", "5.5"),
                    row("2", "PAN Update", "1", "1"), row("1", "", "9", "9"), row("5", "Add", "9", "9")};
    // Fourth quarter: the salary PAN update is counted too.
    in.header.quarterIndex = 3;
    for (const char* mode : {"Add", "delete", "PAN Update", ""}) {
        CorrectionSalaryRow s;
        s.mode = QString::fromLatin1(mode);
        in.salaryRows.push_back(s);
    }
    const Corr24Form27ACounts k = CountForm27A(in);
    EXPECT_EQ(k.c2Count, 1);
    EXPECT_EQ(k.c2Challans, 1000);   // 1000.5 rounded to the even rupee
    EXPECT_EQ(k.c3Count, 3);
    EXPECT_EQ(k.c3Paid, tds::Decimal::fromUnits(3002500));   // the deleted row's payment is not counted
    EXPECT_EQ(k.c3Tax, tds::Decimal(60));
    EXPECT_EQ(k.c3Challans, 2002);
    EXPECT_EQ(k.c4Count, 2);
    EXPECT_EQ(k.c5Count, 2);
    EXPECT_EQ(k.c9Count, 1);
    EXPECT_EQ(k.c9Challans, 500);   // the added challan without rows adds nothing
    EXPECT_EQ(Form27ACorrFormulas(k, 70000, QStringLiteral("2024"), 2024, 1),
              (QStringList{"FMName= '24'", "C2_TotAmtPaid= 0.00", "C2_TotTDS= 0.00", "C2_NOP=1",
                           "C2_TotChlAmt = 1000", "DrCode= 70000", "PrYr= '2024'", "Qrtr= 'Y'", "FYear= '2023-24'",
                           "DtFrom = '01/07/2023'", "DtTo = '30/09/2023'", "FQuarter = 2", "FRMNAME = '24Q'",
                           "C3_TotAmtPaid= 300.25", "C3_TotTDS= 60.00", "C3_NOP=3", "C3_TotChlAmt = 2002",
                           "C4_TotAmtPaid= 0.00", "C4_TotTDS= 0.00", "C4_NOP=2", "C4_TotChlAmt = 0",
                           "C5_TotAmtPaid= 0.00", "C5_TotTDS= 0.00", "C5_NOP=2", "C5_TotChlAmt = 0",
                           "C9_TotAmtPaid= 50.00", "C9_TotTDS= 5.50", "C9_NOP=1", "C9_TotChlAmt = 500",
                           "C2_Cap = 'C2'", "C3_Cap = 'C3'", "C4_Cap = 'C4'", "C5_Cap = 'C5'", "C9_Cap = 'C9'"}));
    // No quarter chosen: no period.
    EXPECT_EQ(Form27ACorrFormulas(k, 1, QStringLiteral("2024"), 2024, -1).mid(9, 3),
              (QStringList{"DtFrom = ''", "DtTo = ''", "FQuarter = 0"}));
}

// Each batch's challan total is added exactly and rounded once: rounding at
// every addition would lose the halves (100.50 + 200.50 would give 300).
TEST(Corr24Form27A, ChallanTotalsAreRoundedOnceNotAtEveryAddition) {
    CorrectionFileInput in = form27AInput();
    auto challan = form27AChallan;
    auto row = [](const char* serial, const char* mode) { return form27ARow(serial, mode); };
    // C2: two updated challans without rows; C3: two challans with changed
    // rows; C9: three added challans with added rows.
    in.challans = {challan("Update", "1", "100.50"), challan("Update", "2", "200.50"), challan("", "3", "2.50"),
                   challan("", "4", "2.50"),         challan("Add", "5", "0.50"),     challan("Add", "6", "0.50"),
                   challan("Add", "7", "0.50")};
    in.deductees = {row("3", "Update"), row("4", "Delete"), row("5", "Add"), row("6", "Add"), row("7", "Add")};
    const Corr24Form27ACounts k = CountForm27A(in);
    EXPECT_EQ(k.c2Count, 2);
    EXPECT_EQ(k.c2Challans, 301);   // 301.00; at every addition: 300
    EXPECT_EQ(k.c3Count, 2);
    EXPECT_EQ(k.c3Challans, 5);     // 5.00; at every addition: 4
    EXPECT_EQ(k.c9Count, 3);
    EXPECT_EQ(k.c9Challans, 2);     // 1.50 to the even rupee; at every addition: 0
    const QStringList f = Form27ACorrFormulas(k, 1, QStringLiteral("2024"), 2024, 0);
    EXPECT_EQ(f[4], QStringLiteral("C2_TotChlAmt = 301"));
}

TEST_F(Corr24Commands, PrintsGoToPdfWithTheCorrectionsText) {
    Dialogs d;
    openStatement();
    toForm27A();
    ASSERT_TRUE(dir_->copyLayout(QStringLiteral("f27A_Corr.html")));
    ASSERT_TRUE(dir_->copyLayout(QStringLiteral("dos/f24Q4.html")));
    const QString form27a = returns_ + QStringLiteral("/f27a.pdf");
    const QString form24 = returns_ + QStringLiteral("/f24q.pdf");
    Corr24ReportOutput() = {tds::report::Destination::PdfFile, form27a};
    tds::test::mousePress(w->cmdPrint27A);
    EXPECT_TRUE(w->cmdPrint27A->isEnabled());
    // A row and a challan marked Delete beside the ones updated: listed,
    // counted in no total.
    Connection().executeScript(QStringLiteral(
        "DELETE FROM [24_Deductee_Trans_CORR]; DELETE FROM CHALLAN_TRANS_CORR;"
        "INSERT INTO CHALLAN_TRANS_CORR (SRNO, DRCODE, PREV_YEAR, FMNO, FQUARTER, CHSRNO, Updt_Code, TotDeposit) VALUES "
        "(1, 70000, '2024', '24', 2, 1, 'Update', 1500), (2, 70000, '2024', '24', 2, 2, 'Delete', 700);"
        "INSERT INTO [24_Deductee_Trans_CORR] (SRNO, DrCode, Prev_Year, FQUARTER, DeCode, RowNo, Updt_Code, AmtPayCredit, "
        "TotIncDed, TotTaxDep) VALUES (1, 70000, '2024', 2, 0, 1, 'Update', 100000, 1500, 1500), "
        "(2, 70000, '2024', 2, 0, 2, 'Delete', 50000, 700, 700);"));
    Corr24ReportOutput() = {tds::report::Destination::PdfFile, form24};
    tds::test::mousePress(w->CmdPrintForm24);
    Corr24ReportOutput() = {};
    ASSERT_TRUE(QFile::exists(form27a));
    ASSERT_TRUE(QFile::exists(form24));
    const QString a = tds::test::pdfText(form27a);
    if (!a.isEmpty()) {
        EXPECT_TRUE(a.contains(QStringLiteral("Form No. 27A")));
        EXPECT_TRUE(a.contains(QStringLiteral("correction batches")));
        EXPECT_TRUE(a.contains(QStringLiteral("ACME TRADERS")));
        EXPECT_TRUE(a.contains(QStringLiteral("C9")));
    }
    const QString b = tds::test::pdfText(form24);
    if (!b.isEmpty()) {
        EXPECT_TRUE(b.contains(QStringLiteral("FORM No. 24Q (correction)")));
        EXPECT_TRUE(b.contains(QStringLiteral("2023-24")));
        const QString flat = b.simplified();
        EXPECT_TRUE(flat.contains(QStringLiteral("Total of 1 row(s) (1 marked Delete, not counted) 100000.00 1500.00 1500.00")))
            << b.toStdString();
        EXPECT_TRUE(flat.contains(QStringLiteral("Total of 1 challan(s) (1 marked Delete, not counted) 1500.00"))) << b.toStdString();
    }
}

// The correction's statement print shares the statement prints' widths:
// each column holds its heading's longest word ("Section", "Surcharge",
// "deposited" whole) and its widest figure clear of its borders, with the
// mode column the correction adds; a nil row states its total tax, 0.00; a
// challan paid by book entry prints its Form 24G receipt and DDO serial.
TEST_F(Corr24Commands, TheStatementPrintsColumnsHoldTheirHeadingsWordsAndWidestFigures) {
    Dialogs d;
    openStatement();
    toForm27A();
    ASSERT_TRUE(dir_->copyLayout(QStringLiteral("dos/f24Q4.html")));
    const QString form24 = returns_ + QStringLiteral("/columns24.pdf");
    Connection().executeScript(QStringLiteral(
        "DELETE FROM [24_Deductee_Trans_CORR]; DELETE FROM CHALLAN_TRANS_CORR;"
        "INSERT INTO CHALLAN_TRANS_CORR (SRNO, DRCODE, PREV_YEAR, FMNO, FQUARTER, CHSRNO, Updt_Code, SecCode, AmtDed, SurChg, "
        "Cess, Interest, Others, Fee, TotDeposit, BBC, DtTrans, ChNo, BookEntry, RecNo24G, DDOSeqNo) VALUES "
        "(1, 70000, '2024', '24', 2, 1, 'Update', '92B', 123456789.50, 12345678.25, 1234567.75, 1234567.00, 1234567.00, "
        "1234567.00, 123456789.50, '0510032', '2023-10-07', '20022', 'Y', '2400123', '000045');"
        "INSERT INTO [24_Deductee_Trans_CORR] (SRNO, DrCode, Prev_Year, FQUARTER, DeCode, RowNo, Updt_Code, PAN, EmpSrNo, "
        "SecCode, AmtPayCredit, TDSITax, TDSSChg, EducationCess, TotIncDed, TotTaxDep, ChSrNo, BSRCode, ChNo, DtPayCredit, "
        "DtDeduct, DtDeposit) VALUES "
        "(1, 70000, '2024', 2, 0, 1, 'Update', 'ABCPD2121A', 'EMP-00012', '92B', 123456789.50, 12345678.25, 1234567.75, "
        "123456.50, 13703702.50, 13703702.50, 1, '0510032', '20022', '2023-09-30', '2023-09-30', '2023-10-07'),"
        // A nil row: nothing deducted, the total left as the row was saved.
        "(2, 70000, '2024', 2, 0, 2, 'Update', 'ABCPR1234S', '2', '92B', 20000, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
        "NULL, '2023-09-30', NULL, NULL);"));
    Corr24ReportOutput() = {tds::report::Destination::PdfFile, form24};
    QTest::mouseClick(w->CmdPrintForm24, Qt::LeftButton);
    Corr24ReportOutput() = {};
    ASSERT_TRUE(QFile::exists(form24)) << d.messages().join(u'\n').toStdString();
    const QString text = tds::test::pdfText(form24);
    ASSERT_FALSE(text.isEmpty()) << "the printed PDF could not be read back as text";
    const QStringList words = text.simplified().split(u' ');
    for (const char* h : {"Sl.", "Mode", "Section", "Surcharge", "Cess", "deposited", "deducted", "Employee", "Challan",
                          "payment", "deduction", "Update", "92B", "123456789.50", "12345678.25", "24G", "receipt", "serial",
                          "2400123", "000045"})
        EXPECT_TRUE(words.contains(QLatin1String(h))) << h << "\n" << text.toStdString();
    // Each heading's word and each code whole as often as the print holds
    // it (a word split over two lines reads as two pieces, neither of them
    // it): the challans' and the rows' headings, the BSR code and the
    // challan number in both tables; the challan's mode and the rows'.
    for (const auto& [whole, times] : {std::pair{"Section", 2}, std::pair{"Surcharge", 2}, std::pair{"Challan", 2},
                                       std::pair{"deposited", 3}, std::pair{"Update", 3}, std::pair{"0510032", 2},
                                       std::pair{"20022", 2}, std::pair{"Mode", 2}})
        EXPECT_EQ(words.count(QLatin1String(whole)), times) << whole << "\n" << text.toStdString();
    // The heading counts the correction's rows.
    EXPECT_TRUE(text.simplified().contains(QStringLiteral("(2 row(s))"))) << text.toStdString();
    const QStringList touching = tds::test::figuresAtBorders(form24, 1.0);
    EXPECT_TRUE(touching.isEmpty()) << touching.join(u' ').toStdString();
    // The nil row: its amount paid, then 0.00 for each tax and the total.
    QString nil;
    for (const QString& line : text.split(u'\n'))
        if (line.contains(QStringLiteral("20000.00"))) nil = line.simplified();
    EXPECT_TRUE(nil.contains(QStringLiteral("20000.00 0.00 0.00 0.00 0.00 0.00"))) << nil.toStdString() << "\n"
                                                                                     << text.toStdString();
}

// The statement prints each challan with its section, tax and challan
// number as the correction holds them, every cell's value whole on its
// line, and its verification whole on one page, however many rows push it
// towards a page's foot.
TEST_F(Corr24Commands, TheStatementPrintsTheCorrectionsChallansWholeAndItsVerificationWithIt) {
    Dialogs d;
    openStatement();
    toForm27A();
    ASSERT_TRUE(dir_->copyLayout(QStringLiteral("dos/f24Q4.html")));
    const QString form24 = returns_ + QStringLiteral("/f24q.pdf");
    Connection().executeScript(QStringLiteral(
        "DELETE FROM [24_Deductee_Trans_CORR]; DELETE FROM CHALLAN_TRANS_CORR;"
        "INSERT INTO CHALLAN_TRANS_CORR (SRNO, DRCODE, PREV_YEAR, FMNO, FQUARTER, CHSRNO, Updt_Code, SecCode, AmtDed, SurChg, "
        "Cess, Interest, Others, Fee, TotDeposit, BBC, DtTrans, ChNo, BookEntry) VALUES "
        "(1, 70000, '2024', '24', 2, 1, 'Update', '92B', 272333.00, 0, 10894.00, 0, 0, 0, 283227.00, '0510032', "
        "'2023-10-07', '20022', 'N'),"
        "(2, 70000, '2024', '24', 2, 2, '', '92B', 96154.00, 0, 3846.00, 0, 0, 0, 100000.00, '0510032', '2023-11-07', "
        "'20023', 'N'),"
        "(3, 70000, '2024', '24', 2, 3, '', '92B', 48077.00, 0, 1923.00, 0, 0, 0, 50000.00, '0510032', '2023-12-07', "
        "'20024', 'N');"));
    for (int rows = 1; rows <= 30; ++rows) {
        SCOPED_TRACE(rows);
        Connection().execute(QStringLiteral(
                                 "INSERT INTO [24_Deductee_Trans_CORR] (SRNO, DrCode, Prev_Year, FQUARTER, DeCode, RowNo, "
                                 "Updt_Code, PAN, EmpSrNo, SecCode, AmtPayCredit, TDSITax, TDSSChg, EducationCess, TotIncDed, "
                                 "TotTaxDep, ChSrNo, BSRCode, ChNo, DtPayCredit, DtDeduct, DtDeposit) VALUES "
                                 "(?, 70000, '2024', 2, 0, ?, 'Update', 'ABCPD2121A', 'EMP-00012', '92B', 2546270.00, "
                                 "254627.00, 0, 10185.00, 264812.00, 264812.00, 1, '0510032', '20022', '2023-09-30', "
                                 "'2023-09-30', '2023-10-07')"),
                             {rows, rows});
        QFile::remove(form24);
        Corr24ReportOutput() = {tds::report::Destination::PdfFile, form24};
        tds::test::mousePress(w->CmdPrintForm24);
        Corr24ReportOutput() = {};
        ASSERT_TRUE(QFile::exists(form24));
        QStringList words = tds::test::pdfWords(form24);
        ASSERT_FALSE(words.isEmpty()) << "the printed PDF could not be read back";
        // In reading order, line by line (tops within two points), left to
        // right: the order pdftotext lists the words in follows its own
        // blocks, which a table's columns may split.
        std::stable_sort(words.begin(), words.end(), [](const QString& a, const QString& b) {
            const int pa = a.section(u' ', 0, 0).toInt(), pb = b.section(u' ', 0, 0).toInt();
            if (pa != pb) return pa < pb;
            const double ya = a.section(u' ', 2, 2).toDouble(), yb = b.section(u' ', 2, 2).toDouble();
            if (std::abs(ya - yb) >= 2) return ya < yb;
            return a.section(u' ', 1, 1).toDouble() < b.section(u' ', 1, 1).toDouble();
        });
        QStringList text;
        std::map<int, QStringList> pages;
        for (const QString& w : words) {
            text << w.section(u' ', 3);
            pages[w.section(u' ', 0, 0).toInt()] << w.section(u' ', 3);
        }
        // The challans with their section, tax and challan numbers.
        const QString flat = text.join(u' ');
        for (const char* line : {"1 92B 272333.00 0.00 10894.00 0.00 0.00 0.00 283227.00",
                                 "2 92B 96154.00 0.00 3846.00", "3 92B 48077.00 0.00 1923.00"})
            EXPECT_TRUE(flat.contains(QString::fromLatin1(line))) << line << "\n" << flat.toStdString();
        for (const char* number : {"20022", "20023", "20024"}) EXPECT_TRUE(text.contains(QString::fromLatin1(number))) << number;
        // Every value of a row whole: the PAN, the amounts and the dates
        // (a value cut across lines reads as two words, neither of them it).
        for (const auto& [whole, each] : {std::pair{"ABCPD2121A", 1}, std::pair{"254627.00", 1}, std::pair{"10185.00", 1},
                                          std::pair{"30/09/2023", 2}, std::pair{"EMP-00012", 1}})
            EXPECT_EQ(text.count(QString::fromLatin1(whole)), each * rows) << whole << "\n" << flat.toStdString();
        static const QRegularExpression figure(QStringLiteral("^[0-9]+[.][0-9]*$"));
        static const QRegularExpression amount(QStringLiteral("^[0-9]+[.][0-9][0-9]$"));
        for (const QString& word : text)
            if (figure.match(word).hasMatch()) EXPECT_TRUE(amount.match(word).hasMatch()) << word.toStdString();
        for (const char* cut : {"Ces", "ABCPD2121", "A"}) EXPECT_FALSE(text.contains(QString::fromLatin1(cut))) << cut;
        // The verification on the page of its text and signature.
        int heading = -1, signature = -1;
        for (const auto& [page, list] : pages) {
            if (list.contains(QStringLiteral("Verification"))) heading = page;
            if (list.join(u' ').contains(QStringLiteral("Signature of the person responsible"))) signature = page;
        }
        EXPECT_GE(heading, 0);
        EXPECT_EQ(heading, signature);
    }
}

} // namespace

// After a correction file is written, the quarter opened again says its
// rows still carry that file's marks: kept when the user says No, taken in
// on Yes (the row marked Delete gone, the others without their mark and
// their corrected values as filed), the note of the file gone with them.
TEST_F(Corr24Commands, MarksOfAWrittenCorrectionFileAreToldAndTakenInOnReopening) {
    ASSERT_TRUE(makeChallanFileInCapitals());
    Dialogs d;
    openStatement();
    toForm27A();
    tds::process::RecordingScope rec;
    const QString out = returns_ + QStringLiteral("/corr24.txt");
    answerFiles(d, out);
    d.ok();
    ASSERT_TRUE(w->cmdEFile->isVisible() && w->cmdEFile->isEnabled());
    QTest::mouseClick(w->cmdEFile, Qt::LeftButton);
    ASSERT_EQ(d.messages().back(), QStringLiteral("File generated - ") + out);
    // The statement's rows as that file left them, with its marks.
    Connection().execute(QStringLiteral(
        "INSERT INTO CHALLAN_TRANS_CORR (SRNO, DRCODE, PREV_YEAR, FMNO, FQUARTER, CHSRNO, Updt_Code, TotDeposit, "
        "LastTotTaxDep) VALUES (1, 70000, '2024', '24', 2, 1, 'Update', 1500, 1000)"));
    Connection().execute(QStringLiteral(
        "INSERT INTO [24_Deductee_Trans_CORR] (SRNO, DRCODE, PREV_YEAR, FQUARTER, ChSrNo, Updt_Code, PAN, LastPAN, "
        "TDSITax, LastTDSITax) VALUES (1, 70000, '2024', 2, 1, 'PAN Update', 'ABCPE1234K', 'PANNOTAVBL', 700, 500), "
        "(2, 70000, '2024', 2, 1, 'Delete', 'ABCPS1234A', 'ABCPS1234A', 300, 300)"));
    const auto marks = [] {
        return Connection()
            .scalar(QStringLiteral("SELECT GROUP_CONCAT(m, '|') FROM (SELECT 'C' || CHSRNO || Updt_Code || LastTotTaxDep "
                                   "AS m FROM CHALLAN_TRANS_CORR UNION ALL SELECT 'D' || SRNO || Updt_Code || LastPAN "
                                   "|| LastTDSITax FROM [24_Deductee_Trans_CORR] ORDER BY 1)"))
            .toText();
    };
    const QString asWritten = QStringLiteral("C1Update1000|D1PAN UpdatePANNOTAVBL500|D2DeleteABCPS1234A300");
    ASSERT_EQ(marks(), asWritten);

    for (const bool takeIn : {false, true}) {
        SCOPED_TRACE(takeIn);
        w.reset();
        openStatement();
        const qsizetype asked = d.messages().size();
        takeIn ? d.yes() : d.no();
        ASSERT_TRUE(w->CmdPrevious->isVisible() && w->CmdPrevious->isEnabled());
        QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
        ASSERT_EQ(d.messages().size(), asked + 1);
        EXPECT_TRUE(d.messages().back().startsWith(QStringLiteral("A correction file of this quarter was written on ") +
                                                   QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))))
            << d.messages().back().toStdString();
        EXPECT_EQ(w->SSTab->currentIndex(), 2);
        EXPECT_EQ(marks(), takeIn ? QStringLiteral("C11500|D1ABCPE1234K700") : asWritten);
    }
    EXPECT_EQ(Connection().scalar(QStringLiteral("SELECT COUNT(*) FROM DEDUCTOR_TRANS_CORR WHERE CorrFileDate IS NOT NULL")).toInt(), 0);
    // Opened again, nothing is asked.
    w.reset();
    openStatement();
    const qsizetype asked = d.messages().size();
    QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
    EXPECT_EQ(d.messages().size(), asked);
}
