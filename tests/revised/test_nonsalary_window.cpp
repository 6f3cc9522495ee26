// The 26Q/27Q/27EQ correction window driven offscreen: opening from the
// program's commands, the moves with their checks, the header and challans
// seeded from the filed statement and then read back from the correction
// tables, the challan grid's mode rules, duplicate checks, a failed save and
// the refused challan delete.
#include <gtest/gtest.h>
#include <QLabel>
#include <QApplication>
#include <QLabel>
#include <QCheckBox>
#include <QClipboard>
#include <QMenu>
#include <QComboBox>
#include <QFile>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "platform/core/values.h"
#include "platform/files/workbook.h"
#include "platform/process/process.h"
#include "platform/ui/grid.h"
#include "platform/ui/units.h"
#include <QAbstractItemView>
#include "returns/etds/challan.h"
#include "returns/nonsalary/EditorServices.h"
#include "revised/Corr2627Prints.h"
#include "revised/CorrectionFile.h"
#include "revised/Frm2627CorrDeductees.h"
#include "revised/Frm2627CorrWindow.h"
#include "revised/RevisedCommands.h"
#include "revised/clsDIZO.h"
#include "revised_support.h"
#include "shell/DIZO_Main.h"
#include "shell/Dispatcher.h"
#include "support/child_process.h"
#include "support/typing.h"
#include "support/xserver.h"
#include "masters/frmLister.h"
#include "support/window_keys.h"
#include "returns/common/CorrectionModes.h"

using namespace tds::revised;
using revised_test::Dialogs;
using tds::db::Value;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class CorrWindow : public revised_test::RunTest {
protected:
    CorrWindow() : RunTest("2024") {}
    void SetUp() override {
        RunTest::SetUp();
        auto& s = answerDeductorList();
        s.showSection = [this](int, int, const QString&, const QString&) {
            return sections.isEmpty() ? QString() : sections.takeFirst();
        };
        addDeductor();
    }
    void TearDown() override {
        w.reset();
        RunTest::TearDown();
    }
    int count(const QString& sql, const tds::db::Params& p = {}) { return db().scalar(sql, p).toInt(); }

    // The filed statement of quarter 2: its header and two challans.
    void fileStatement(const QString& form = QStringLiteral("26"), const QString& quarter = QStringLiteral("Y")) {
        db().execute(QStringLiteral("INSERT INTO DEDUCTOR_TRANS (SRNO, DRCODE, prev_year, FMNo, quarter, FQUARTER, ChAddr, "
                                    "StDed, PerName, ACKNO, DrPan, RESPSTATE, CHRESADDR, MediaUsed, ETDSASS, RecptNo, "
                                    "OthInfo, STDCODE) VALUES (5, 70000, '2024', ?, ?, 2, 'N', 'K', 'Ravi Kumar', "
                                    "'MUMA09999Z', '', '27', 'N', 'DVD', 'Yes', '123456789012345', 'filed note', '22')"),
                     {form, quarter});
        const char* sql = "INSERT INTO CHALLAN_TRANS (SRNO, DRCODE, PREV_YEAR, FMNO, QUARTER, FQUARTER, CHSRNO, SecCode, "
                          "CollCode, AmtDed, SurChg, Cess, TotDeposit, BBC, DtTrans, ChNo, BookEntry, MinorHeadofChln, "
                          "TDSTOTTAXDEPO, TDSINCOMETAX, DDOSeqNo, RecNo24G) VALUES (?, 70000, '2024', ?, ?, 2, ?, '194C', "
                          "?, ?, 0, 10, ?, '0510001', '2023-07-07', ?, 'N', ?, ?, ?, '', '')";
        db().execute(QString::fromLatin1(sql), {11, form, quarter, 1, QString(), 250, 260, QStringLiteral("00021"), 200, 260, 250});
        db().execute(QString::fromLatin1(sql), {12, form, quarter, 2, QStringLiteral("94C"), 1000, 1010, QStringLiteral("00022"),
                                                400, 0, 0});
    }
    // The filed row behind challan 1's annexure totals (deposited 260, tax
    // 250): the challan page's totals are the rows'.
    void fileDeducteeRow(const QString& form = QStringLiteral("26"), const QString& quarter = QStringLiteral("Y")) {
        db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DRCODE, DNAME, PAN, DEDUCTEETYPE) VALUES "
                                    "(501, 70000, 'Sunil Rao', 'ABCPR1234K', '2')"));
        db().execute(QStringLiteral("INSERT INTO Deductee_Trans (SRNO, DRCODE, PREV_YEAR, FMNO, QUARTER, FQUARTER, CHSRNO, "
                                    "DDRecNo, RowNo, SECCODE, DEDUCTCODE, DECODE, AMTPAY, AmtDed, DedSChg, DedCess, "
                                    "DEDTOTTAXDEPO, PAN, DtAmtPaid) VALUES (21, 70000, '2024', ?, ?, 2, 1, 1, 1, '194C', "
                                    "'02', 501, 25000, 250, "
                                    "0, 0, 260, 'ABCPR1234K', '2023-07-01')"),
                     {form, quarter});
    }

    void open(const QString& tag = QStringLiteral("26")) {
        State().FormNo = tag;
        w = std::make_unique<Frm2627_Q_NewLatest>();
        w->setProperty("Tag", tag);
        w->show();
        QApplication::setActiveWindow(w.get());
    }
    // The deductor from its list, then the quarter chosen first.
    void pick(int quarterIndex = 1) {
        w->Combo1[3]->setCurrentIndex(quarterIndex);
        pickDeductor(*w);
    }
    void answer() {
        w->Combo1[0]->setCurrentIndex(1);
        w->Combo1[5]->setCurrentIndex(1);
    }
    // The window opened, the deductor picked, the questions answered, and
    // on to the challan page.
    void toChallans() {
        open();
        pick();
        answer();
        tds::test::mousePress(w->CmdPrevious);
    }
    void typeCell(int row, int col, const QString& text) {
        w->Flx1->setFocus();
        w->Flx1->select(row, col);
        QTest::keyClicks(w->Flx1, text.left(1));
        if (!w->TxtGrd1->isOpen()) return;
        QTest::keyClicks(w->TxtGrd1->lineEdit(), text.mid(1));
        QTest::keyClick(w->TxtGrd1->lineEdit(), Qt::Key_Return);
    }
    int page() const { return w->SSTab->currentIndex(); }
    // The window of the form opened on the deductor's statement, the
    // challans' update modes and then the rows' set (from row 1), on to the
    // Form 27A page.
    void setModesThenForm27A(const QString& tag, const QStringList& challans, const QStringList& rows) {
        open(tag);
        pick();
        answer();
        tds::test::mousePress(w->CmdPrevious);
        ASSERT_EQ(page(), 2);
        for (int i = 0; i < int(challans.size()); ++i) w->Flx1->setTextMatrix(i + 1, w->ChColUpdtMode, challans[i]);
        tds::test::mousePress(w->CmdNext);
        ASSERT_EQ(page(), 1);
        auto& p = static_cast<CorrectionDeducteePage&>(w->deductees());
        for (int i = 0; i < int(rows.size()); ++i) w->Flx->setTextMatrix(i + 1, p.ColUpdtMode, rows[i]);
        tds::test::mousePress(w->cmd27ANew);
        ASSERT_EQ(page(), 3);
    }

    std::unique_ptr<Frm2627_Q_NewLatest> w;
    QStringList sections;
};

TEST_F(CorrWindow, CorrectionCommandsOpenTheWindowOfTheirForm) {
    scope_.reset();   // the command makes a run of its own
    RegisterRevisedCommands();
    DIZO_Main::DatabasePath = databasePath();
    DIZO_Main::PrevEnd = QStringLiteral("2024");
    struct Case { int command; const char* tag; const char* tax; bool p26, p27, p27e; } cases[] = {
        {5002, "26", "TDS Rs", true, false, false},
        {5009, "27", "TDS Rs", false, true, false},
        {5010, "27E", "TCS Rs", false, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.command);
        Dialogs d;
        bool seen = false;
        d.modal([&](QDialog& dlg) {
            auto* win = dynamic_cast<Frm2627_Q_NewLatest*>(&dlg);
            ASSERT_NE(win, nullptr);
            seen = true;
            EXPECT_EQ(win->Tag(), QString::fromLatin1(k.tag));
            EXPECT_EQ(win->Text1[3]->text(), QStringLiteral("2024"));
            EXPECT_EQ(win->Text1[1]->text(), QStringLiteral("2024-25"));
            EXPECT_EQ(win->Flx1->Cols(), 41);
            EXPECT_EQ(win->Flx1->Rows(), 20);
            EXPECT_EQ(win->Flx1->TextMatrix(0, win->ChColTDS), QString::fromLatin1(k.tax));
            EXPECT_TRUE(win->Flx1->ColHidden(win->ChColInternalSrNo));
            EXPECT_EQ(win->CmdPrint26->isVisibleTo(win->Frame[3]), k.p26);
            EXPECT_EQ(win->CmdPrint27->isVisibleTo(win->Frame[3]), k.p27);
            EXPECT_EQ(win->CmdPrint27E->isVisibleTo(win->Frame[3]), k.p27e);
            EXPECT_EQ(win->CurQtr, QString::fromLatin1(k.p27 ? "" : "Y"));
            EXPECT_FALSE(win->CmdNext->isEnabled());
            EXPECT_EQ(win->SSTab->currentIndex(), 0);
            tds::test::mousePress(win->CmdDone);
        });
        tds::shell::Dispatcher::execute(k.command);
        EXPECT_TRUE(seen);
    }
    tds::shell::Dispatcher::unregisterComponent(tds::shell::Dispatcher::kRevisedReturns);
    for (const char* n : {"FORM26Q", "FORM27Q", "FORM27EQ"}) unregisterCorrectionWindow(QString::fromLatin1(n));
    DIZO_Main::DatabasePath.clear();
    DIZO_Main::PrevEnd.clear();
}

TEST_F(CorrWindow, FiledStatementSeedsTheCorrectionThenItsRowsAreReadBack) {
    fileStatement();
    fileDeducteeRow();
    Dialogs d;
    open();
    pick();
    // The header as filed: the master's TAN, the filed one as Last TAN.
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("ACME TRADERS"));
    EXPECT_EQ(w->Text1[15]->text(), QStringLiteral("MUMA01234B"));
    EXPECT_EQ(w->Text1[18]->text(), QStringLiteral("MUMA09999Z"));
    EXPECT_EQ(w->Text1[21]->text(), QStringLiteral("AAACA1234F"));   // no filed PAN: the PAN box's
    EXPECT_EQ(w->Text1Tag(3), QStringLiteral("0"));
    EXPECT_EQ(w->Combo1[7]->currentText(), QStringLiteral("Company"));
    EXPECT_FALSE(w->Combo1[1]->isEnabled());
    EXPECT_EQ(w->txtF27[2]->text(), QStringLiteral("123456789012345"));   // the filed token, as stored
    EXPECT_EQ(w->txtF27[7]->text(), QStringLiteral("filed note"));

    answer();
    tds::test::mousePress(w->CmdPrevious);
    ASSERT_EQ(page(), 2);
    EXPECT_TRUE(w->CmdNext->isEnabled());
    EXPECT_EQ(w->Text1Tag(3), QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("SELECT ACKNO || '|' || LastTan || '|' || StDed || '|' || LastDedType || '|' || "
                                   "quarter || FQUARTER || '|' || OthInfo || '|' || DIZOAss || ETDSASS || '|' || STDCODE "
                                   "FROM DEDUCTOR_TRANS_CORR")),
              QStringLiteral("MUMA01234B|MUMA09999Z|K|9|Y2|filed note|YesYes|22"));

    // Seeded challans: no mode, no row of their own, Last columns as filed.
    auto* g = w->Flx1;
    EXPECT_EQ(g->TextMatrix(1, w->ChColUpdtMode), QString());
    EXPECT_EQ(g->TextMatrix(1, w->ChColInternalSrNo), QString());
    EXPECT_EQ(g->TextMatrix(1, w->ChColTDS), QStringLiteral("250.00"));
    EXPECT_EQ(g->TextMatrix(1, w->ChColTdsCode), QStringLiteral("94C"));   // from the section
    EXPECT_EQ(g->TextMatrix(1, w->ChColDtChallan), QStringLiteral("07/07/2023"));
    EXPECT_EQ(g->TextMatrix(1, w->ChColLastTotTaxDep), QStringLiteral("260.00"));
    EXPECT_EQ(g->TextMatrix(1, w->ChColLastChNo), QStringLiteral("00021"));
    EXPECT_EQ(g->TextMatrix(1, w->ChColMinorHead), QStringLiteral("TDS/TCS Payable by Taxpayer"));
    EXPECT_EQ(g->TextMatrix(1, w->ChColMinorHeadCode), QStringLiteral("200"));
    EXPECT_EQ(g->TextMatrix(1, w->ChColDedTotTaxDep), QStringLiteral("260.00"));
    EXPECT_EQ(g->TextMatrix(1, w->ChColCorrTotTaxDep), QString());
    EXPECT_EQ(g->TextMatrix(2, w->ChColDedTotTaxDep), QString());   // a filed 0 shows empty
    EXPECT_EQ(g->TextMatrix(2, w->ChColMinorHeadCode), QStringLiteral("400"));

    // A row left as filed takes no typing; marked "Update" it does.
    typeCell(1, w->ChColTDS, QStringLiteral("300"));
    EXPECT_EQ(g->TextMatrix(1, w->ChColTDS), QStringLiteral("250.00"));
    g->setTextMatrix(1, w->ChColUpdtMode, QStringLiteral("Update"));
    typeCell(1, w->ChColTDS, QStringLiteral("300"));
    EXPECT_EQ(g->TextMatrix(1, w->ChColTDS), QStringLiteral("300.00"));
    EXPECT_EQ(g->TextMatrix(1, w->ChColTotTaxDep), QStringLiteral("310.00"));
    // An added challan typed in the third row.
    g->setTextMatrix(3, w->ChColUpdtMode, QStringLiteral("Add"));
    typeCell(3, w->ChColSrNo, QStringLiteral("3"));
    sections << QStringLiteral("14");
    g->select(3, w->ChColSecCode);
    QTest::keyClicks(g, QStringLiteral("s"));
    typeCell(3, w->ChColTDS, QStringLiteral("50"));
    EXPECT_EQ(g->TextMatrix(3, w->ChColSecCode), QStringLiteral("194C"));
    EXPECT_EQ(g->TextMatrix(3, w->ChColBookEntry), QStringLiteral("N"));   // not a government deductor

    tds::test::mousePress(w->CmdNext);
    ASSERT_EQ(page(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(SRNO || ':' || CHSRNO || ':' || COALESCE(Updt_Code, '') || ':' || "
                                   "AmtDed || ':' || LastTotTaxDep || ':' || CollCode || ':' || COALESCE(DtTrans, ''), ' ') "
                                   "FROM (SELECT * FROM CHALLAN_TRANS_CORR ORDER BY SRNO)")),
              QStringLiteral("1:1:Update:300:260:94C:2023-07-07 2:2::1000:1010:94C:2023-07-07 3:3:Add:50:0:94C:"));
    EXPECT_EQ(g->TextMatrix(3, w->ChColInternalSrNo), QStringLiteral("3"));

    // Reopened: the correction rows, not the filed ones.
    tds::test::mousePress(w->CmdDone);
    open();
    pick();
    EXPECT_EQ(w->Text1Tag(3), QStringLiteral("1"));
    EXPECT_EQ(w->Text1[18]->text(), QStringLiteral("MUMA09999Z"));
    EXPECT_EQ(w->txtF27[2]->text(), QStringLiteral("123456789012345"));   // the correction's token
    answer();
    tds::test::mousePress(w->CmdPrevious);
    ASSERT_EQ(page(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEDUCTOR_TRANS_CORR")), 1);
    g = w->Flx1;
    EXPECT_EQ(g->TextMatrix(1, w->ChColUpdtMode), QStringLiteral("Update"));
    EXPECT_EQ(g->TextMatrix(1, w->ChColTDS), QStringLiteral("300.00"));
    EXPECT_EQ(g->TextMatrix(1, w->ChColLastTotTaxDep), QStringLiteral("260.00"));
    EXPECT_EQ(g->TextMatrix(1, w->ChColInternalSrNo), QStringLiteral("1"));
    EXPECT_EQ(g->TextMatrix(3, w->ChColUpdtMode), QStringLiteral("Add"));
    EXPECT_EQ(g->TextMatrix(4, w->ChColSrNo), QString());
}

TEST_F(CorrWindow, AStatementNeverFiledIsToldAndTheMovesStayShut) {
    Dialogs d;
    open(QStringLiteral("27"));
    d.ok();
    pick(2);
    EXPECT_EQ(d.messages().value(0), QStringLiteral("Regular Entries Not Found for 3 Quarter"));
    EXPECT_EQ(w->CurQtr, QStringLiteral("Q3"));
    EXPECT_FALSE(w->CmdPrevious->isEnabled());
    EXPECT_FALSE(w->cmdDeductorDet->isEnabled());
    EXPECT_EQ(w->Text1Tag(3), QStringLiteral("0"));
}

// Every failed check of the deductor page moves nothing and saves nothing.
TEST_F(CorrWindow, TheDeductorPageIsCheckedBeforeItIsLeft) {
    fileStatement();
    struct Case {
        const char* message;
        std::function<void(Frm2627_Q_NewLatest&)> arrange;
    } cases[] = {
        {"Select the Deductor.", [](Frm2627_Q_NewLatest&) {}},
        {"Select Yes or No for \"Change of Address of TAN since last Return\".", [this](Frm2627_Q_NewLatest& x) { pick(); x.Combo1[0]->setCurrentIndex(-1); }},
        {"Select Status of Deductor. (Change Deductor Status from Deductor Master)",
         [this](Frm2627_Q_NewLatest& x) { pick(); answer(); x.Combo1[1]->setCurrentIndex(-1); }},
        {"Select State of Responsible person.",
         [this](Frm2627_Q_NewLatest& x) { pick(); answer(); x.Combo1[4]->setCurrentIndex(-1); }},
        {"Select Yes or No for \"Changes in Deductor or Responsible Person's Details\".", [this](Frm2627_Q_NewLatest& x) { pick(); answer(); x.Combo1[6]->setCurrentIndex(-1); }},
        {"Enter Assessment Year.", [this](Frm2627_Q_NewLatest& x) { pick(); answer(); x.Text1[1]->clear(); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.message);
        Dialogs d;
        open();
        k.arrange(*w);
        d.ok();
        tds::test::mousePress(w->CmdPrevious);
        EXPECT_EQ(d.messages().value(0), QString::fromLatin1(k.message));
        EXPECT_EQ(page(), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEDUCTOR_TRANS_CORR")), 0);
        w.reset();
    }
}

// The moves of the other pages: Deductor goes back without saving, the
// Form 27A page is reached from the deductee page and left both ways.
TEST_F(CorrWindow, MovesBetweenThePages) {
    fileStatement();
    Dialogs d;
    toChallans();
    ASSERT_EQ(page(), 2);
    tds::test::mousePress(w->cmdDeductorDet);
    EXPECT_EQ(page(), 0);
    EXPECT_FALSE(w->CmdNext->isEnabled());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CHALLAN_TRANS_CORR")), 0);
    tds::test::mousePress(w->CmdPrevious);
    tds::test::mousePress(w->CmdNext);
    ASSERT_EQ(page(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CHALLAN_TRANS_CORR")), 2);
    tds::test::mousePress(w->CmdNext);   // on the deductee page: totals only
    EXPECT_EQ(page(), 1);
    tds::test::mousePress(w->cmd27ANew);
    ASSERT_EQ(page(), 3);
    EXPECT_EQ(w->cmbTypeReturn->currentText(), QStringLiteral("Revised Return"));
    EXPECT_FALSE(w->cmbTypeReturn->isEnabled());
    w->txtF27[5]->setText(QStringLiteral("Pune"));
    w->txtF27[2]->setText(QStringLiteral("12345"));
    w->txtF27[7]->setText(QStringLiteral("second note"));
    tds::test::mousePress(w->CmdPrevious);
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT Place || '|' || RRRNum || '|' || OthInfo || '|' || RetType FROM "
                                   "DEDUCTOR_TRANS_CORR")),
              QStringLiteral("Pune|12345|second note|1"));
    tds::test::mousePress(w->CmdNext);
    tds::test::mousePress(w->cmd27ANew);
    EXPECT_EQ(w->txtF27[2]->text(), QStringLiteral("000000000012345"));
    tds::test::mousePress(w->CmdNext);
    EXPECT_EQ(page(), 1);
}

TEST_F(CorrWindow, ChallanModeListsAndKeysFollowTheRowsMode) {
    fileStatement();
    Dialogs d;
    toChallans();
    auto* g = w->Flx1;
    w->Flx1_BeforeEdit(1, w->ChColUpdtMode);
    EXPECT_EQ(g->ColComboList(w->ChColUpdtMode), QStringLiteral("Update"));
    w->Flx1_BeforeEdit(3, w->ChColUpdtMode);
    EXPECT_EQ(g->ColComboList(w->ChColUpdtMode), QStringLiteral("Add"));

    // F3 copies any row; F4 pastes only into an "Add" row.
    g->select(1, w->ChColSrNo);
    w->Flx1_KeyDown(Qt::Key_F3, Qt::NoModifier);
    g->select(2, w->ChColSrNo);
    g->setTextMatrix(2, w->ChColUpdtMode, QStringLiteral("Update"));
    w->Flx1_KeyDown(Qt::Key_F4, Qt::NoModifier);
    EXPECT_EQ(g->TextMatrix(2, w->ChColTDS), QStringLiteral("1000.00"));
    g->setTextMatrix(3, w->ChColUpdtMode, QStringLiteral("Add"));
    g->select(3, w->ChColSrNo);
    w->Flx1_KeyDown(Qt::Key_F4, Qt::NoModifier);
    EXPECT_EQ(g->TextMatrix(3, w->ChColTDS), QStringLiteral("250.00"));
    EXPECT_EQ(g->TextMatrix(3, w->ChColSrNo), QString());   // the serial is not copied

    // A serial waits for the row above; Ctrl+V and Delete stop at the
    // computed columns.
    g->setTextMatrix(5, w->ChColUpdtMode, QStringLiteral("Add"));
    d.ok();
    typeCell(5, w->ChColSrNo, QStringLiteral("5"));
    EXPECT_EQ(d.messages().value(0), tds::nonsalary::SerialFirstMessage(true));
    EXPECT_EQ(g->TextMatrix(5, w->ChColSrNo), QString());
    g->select(1, w->ChColTDS);
    w->Flx1_KeyDown(Qt::Key_C, Qt::ControlModifier);
    g->select(1, w->ChColLastChNo);
    w->Flx1_KeyDown(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g->TextMatrix(1, w->ChColLastChNo), QStringLiteral("00021"));

    // A pasted amount is checked: "12,500" is refused, never stored as the
    // 12 it begins with.
    w->CopiedCellText = QStringLiteral("12,500");
    g->select(1, w->ChColSurcharge);
    d.ok();
    w->Flx1_KeyDown(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(d.messages().value(1), QStringLiteral("Enter a valid amount: a number not below zero, with at most two decimals."));
    EXPECT_EQ(g->TextMatrix(1, w->ChColSurcharge), QStringLiteral("0.00"));
}

// The challan page's totals: each challan's six amounts into its total, the
// deposits and the deductee rows' tax on the labels, in paise; the
// challans end at the first row without a section.
TEST_F(CorrWindow, ChallanTotalsStopAtTheFirstRowWithoutASection) {
    fileStatement();
    fileDeducteeRow();
    Dialogs d;
    toChallans();
    ASSERT_EQ(page(), 2);
    EXPECT_EQ(w->lblChAmtDed->text(), QStringLiteral("Total Amount Deducted as per Challan Details : 1270.00"));

    // A challan below an empty row is not counted, nor totalled.
    auto* g = w->Flx1;
    g->setTextMatrix(4, w->ChColUpdtMode, QStringLiteral("Add"));
    g->setTextMatrix(4, w->ChColSrNo, QStringLiteral("4"));
    g->setTextMatrix(4, w->ChColSecCode, QStringLiteral("194C"));
    g->setTextMatrix(4, w->ChColTDS, QStringLiteral("500.00"));
    g->setTextMatrix(4, w->ChColDedIncomeTax, QStringLiteral("40.00"));
    g->setTextMatrix(1, w->ChColUpdtMode, QStringLiteral("Update"));
    typeCell(1, w->ChColFee, QStringLiteral("0.55"));   // a fee keeps its paise
    EXPECT_EQ(g->TextMatrix(1, w->ChColTotTaxDep), QStringLiteral("260.55"));
    EXPECT_EQ(g->TextMatrix(4, w->ChColTotTaxDep), QString());
    EXPECT_EQ(w->lblChAmtDed->text(), QStringLiteral("Total Amount Deducted as per Challan Details : 1270.55"));
    EXPECT_EQ(w->lblChTotTaxDed->text(), QStringLiteral("Total Tax Deducted as per Deductee Details : 250.00"));
}

TEST_F(CorrWindow, DuplicateChecks) {
    Dialogs d;
    open();
    auto* g = w->Flx1;
    struct Case { QStringList serials; bool ok; int cursorRow; } cases[] = {
        {{"1", "2", "3"}, true, 0},
        {{"1", "", "", "1"}, false, 4},
        {{"0", "0"}, true, 0},
        {{"2", "1", "2.0"}, false, 3},
    };
    for (const Case& k : cases) {
        w->SetChlCols();
        for (int i = 0; i < k.serials.size(); ++i) g->setTextMatrix(i + 1, w->ChColSrNo, k.serials[i]);
        if (!k.ok) d.ok();
        EXPECT_EQ(w->CheckDupChSrNo(), k.ok) << k.serials.join(u',').toStdString();
        if (!k.ok) {
            EXPECT_EQ(g->Row(), k.cursorRow);
        }
    }
    EXPECT_EQ(d.messages().value(0), QStringLiteral("Duplicate Serial Number Found.\nPlease enter another Serial Number."));

    // DD record numbers repeat only within one challan.
    tds::ui::FlexGrid dd;
    dd.setCols(3);
    struct DD { std::vector<std::pair<const char*, const char*>> rows; int dup; } ddCases[] = {
        {{{"1", "1"}, {"1", "2"}, {"2", "1"}}, 0},
        {{{"1", "1"}, {"2", "1"}, {"1", "1"}}, 3},
        {{{"1", "0"}, {"1", "0"}, {"0", "4"}, {"0", "4"}}, 0},
        {{{"3", "7"}, {"3", "7.00"}}, 2},
    };
    for (const DD& k : ddCases) {
        dd.setRows(1);
        dd.setRows(int(k.rows.size()) + 1);
        for (size_t i = 0; i < k.rows.size(); ++i) {
            dd.setTextMatrix(int(i) + 1, 2, QString::fromLatin1(k.rows[i].first));
            dd.setTextMatrix(int(i) + 1, 0, QString::fromLatin1(k.rows[i].second));
        }
        EXPECT_EQ(FindDuplicateDDRecNo(dd, 2, 0), k.dup);
    }
}

// A save that fails half way leaves the table and the grid's keys as they
// were, and is told.
TEST_F(CorrWindow, AFailedChallanSaveLeavesTableAndGridAsTheyWere) {
    fileStatement();
    Dialogs d;
    toChallans();
    db().execute(QStringLiteral("CREATE TRIGGER stop AFTER INSERT ON CHALLAN_TRANS_CORR WHEN NEW.CHSRNO = 2 "
                                "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    d.ok();
    tds::test::mousePress(w->CmdNext);
    EXPECT_EQ(page(), 2);   // the move stops
    EXPECT_TRUE(d.messages().value(0).contains(QStringLiteral("disk full")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CHALLAN_TRANS_CORR")), 0);
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChColInternalSrNo), QString());
    EXPECT_EQ(w->Flx1->TextMatrix(2, w->ChColInternalSrNo), QString());
    db().execute(QStringLiteral("DROP TRIGGER stop"));
    tds::test::mousePress(w->CmdNext);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CHALLAN_TRANS_CORR")), 2);
}

TEST_F(CorrWindow, AFailedHeaderSaveKeepsTheWindowOnThePage) {
    fileStatement();
    db().execute(QStringLiteral("CREATE TRIGGER stop BEFORE INSERT ON DEDUCTOR_TRANS_CORR "
                                "BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    Dialogs d;
    open();
    pick();
    answer();
    d.ok();
    tds::test::mousePress(w->CmdPrevious);
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(w->Text1Tag(3), QStringLiteral("0"));
    EXPECT_TRUE(d.messages().value(0).contains(QStringLiteral("locked")));
    EXPECT_TRUE(d.messages().value(0).contains(QStringLiteral("- SaveDeductorDetails")) ||
                d.messages().value(0).contains(QStringLiteral("locked")));
}

TEST_F(CorrWindow, ShiftDeleteRefusesAChallanWithDeducteeRows) {
    fileStatement();
    Dialogs d;
    toChallans();
    tds::test::mousePress(w->CmdNext);
    tds::test::mousePress(w->CmdPrevious);   // back on the stored challans
    ASSERT_EQ(w->Flx1->TextMatrix(1, w->ChColInternalSrNo), QStringLiteral("1"));
    db().execute(QStringLiteral("INSERT INTO Deductee_Trans_CORR (SRNO, DRCODE, PREV_YEAR, FMNo, QUARTER, FQUARTER, CHSRNO) "
                                "VALUES (1, 70000, '2024', '26', 'Y', 2, 1)"));
    auto* g = w->Flx1;
    g->select(1, w->ChColSrNo);
    d.yes();
    d.ok();
    w->Flx1_KeyDown(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_TRUE(d.messages().value(1).startsWith(QStringLiteral("This challan cannot be deleted")));
    EXPECT_EQ(g->TextMatrix(1, w->ChColSrNo), QStringLiteral("1"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CHALLAN_TRANS_CORR")), 2);

    g->select(2, w->ChColSrNo);
    d.yes();
    w->Flx1_KeyDown(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(g->TextMatrix(2, w->ChColSrNo), QString());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CHALLAN_TRANS_CORR WHERE CHSRNO = 2")), 0);
    EXPECT_EQ(g->Rows(), 19);   // a blank row is added only when the last row goes
}

TEST_F(CorrWindow, LocksFollowTheChangeAnswers) {
    Dialogs d;
    open();
    EXPECT_TRUE(w->Text1[15]->isReadOnly());
    EXPECT_TRUE(w->Text1[10]->isReadOnly());
    w->Combo1[6]->setCurrentIndex(0);
    w->SetChangeLocks();
    EXPECT_FALSE(w->Text1[15]->isReadOnly());
    EXPECT_TRUE(w->Combo1[5]->isEnabled());
    EXPECT_TRUE(w->Text1[10]->isReadOnly());
    w->Combo1[5]->setCurrentIndex(0);
    w->SetChangeLocks();
    EXPECT_FALSE(w->Text1[10]->isReadOnly());
    EXPECT_TRUE(w->Combo1[4]->isEnabled());
    w->Combo1[6]->setCurrentIndex(1);
    w->SetChangeLocks();
    EXPECT_FALSE(w->Combo1[5]->isEnabled());
    EXPECT_FALSE(w->Text1[10]->isReadOnly());   // rule 2 looks at Combo1(5) only
}

} // namespace

TEST_F(CorrWindow, GridMenuActsOnThePagesGridAndDeletesFromTheCorrectionTables) {
    fileStatement();
    Dialogs d;
    toChallans();
    tds::test::mousePress(w->CmdNext);       // the challans stored as correction rows
    tds::test::mousePress(w->CmdPrevious);
    auto* g = w->Flx1;
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CHALLAN_TRANS_CORR")), 2);

    // A right press over the rows opens the menu, over the headings none.
    QApplication::clipboard()->clear();
    QTest::mousePress(g->viewport(), Qt::RightButton, Qt::NoModifier, g->cellRect(1, w->ChColTDS).center());
    EXPECT_TRUE(w->mnuShort->isVisible());
    EXPECT_FALSE(w->mnuPasteExcel->isEnabled());
    w->mnuShort->hide();

    // Fill Down takes no text an amount column refuses.
    g->setTextMatrix(1, w->ChColSurcharge, QStringLiteral("12,500"));
    g->select(1, w->ChColSurcharge, 2, w->ChColSurcharge);
    d.ok();
    w->mnuFill_Down_Click();
    EXPECT_EQ(d.messages().value(0), QStringLiteral("Enter a valid amount: a number not below zero, with at most two decimals."));
    EXPECT_EQ(g->TextMatrix(2, w->ChColSurcharge), QStringLiteral("0.00"));

    // Clear empties cells only.
    g->select(1, w->ChColChNo, 2, w->ChColChNo);
    d.yes();
    w->mnuClear_Click();
    EXPECT_EQ(g->TextMatrix(1, w->ChColChNo), QString());
    EXPECT_EQ(value(QStringLiteral("SELECT ChNo FROM CHALLAN_TRANS_CORR WHERE CHSRNO = 1")), QStringLiteral("00021"));

    // Delete Rows: a selection holding a challan that deductee rows name
    // deletes nothing; without it the rows go and are emptied.
    db().execute(QStringLiteral("INSERT INTO Deductee_Trans_CORR (SRNO, DRCODE, PREV_YEAR, FMNo, QUARTER, FQUARTER, CHSRNO) "
                                "VALUES (1, 70000, '2024', '26', 'Y', 2, 1)"));
    g->select(1, w->ChColSrNo, 2, w->ChColSrNo);
    d.yes();
    d.ok();
    w->mnuDelRows_Click();
    EXPECT_TRUE(d.messages().last().startsWith(QStringLiteral("This challan cannot be deleted")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CHALLAN_TRANS_CORR")), 2);
    EXPECT_EQ(g->TextMatrix(2, w->ChColSrNo), QStringLiteral("2"));
    g->select(2, w->ChColSrNo, 2, w->ChColSrNo);
    d.yes();
    w->mnuDelRows_Click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CHALLAN_TRANS_CORR")), 1);
    EXPECT_EQ(g->TextMatrix(2, w->ChColSrNo), QString());
    EXPECT_EQ(g->TextMatrix(1, w->ChColSrNo), QStringLiteral("1"));
}

// Typed as the user types them: the challan page's list cells (the mode
// from the grid's drop-down list, the section from its pick list, the
// minor head from its list by code or name), and Form 27A's date boxes with
// the slashes, without, over what they hold.
TEST_F(CorrWindow, ListCellsAndForm27ADatesTakeWhatIsTyped) {
    showTheSectionList();
    fileStatement();
    Dialogs d;
    toChallans();
    auto* g = w->Flx1;
    tds::test::typeIntoDropDown(*g, 1, w->ChColUpdtMode, QStringLiteral("u"));
    EXPECT_EQ(g->TextMatrix(1, w->ChColUpdtMode), QStringLiteral("Update"));
    tds::test::typeIntoDropDown(*g, 3, w->ChColUpdtMode, QStringLiteral("a"));
    EXPECT_EQ(g->TextMatrix(3, w->ChColUpdtMode), QStringLiteral("Add"));

    struct Case { const char* typed; const char* stored; } sections[] = {
        {"194j", "194J"}, {"9", nullptr}, {"194c", "194C"}};
    for (const Case& k : sections) {
        SCOPED_TRACE(k.typed);
        const QString before = g->TextMatrix(1, w->ChColSecCode);
        const int told = d.messages().size();
        EXPECT_TRUE(tds::test::typeIntoPickList(*g, 1, w->ChColSecCode, QString::fromLatin1(k.typed), !k.stored));
        if (w->TxtGrd1->isOpen()) QTest::keyClick(w->TxtGrd1->lineEdit(), Qt::Key_Escape);
        EXPECT_EQ(g->TextMatrix(1, w->ChColSecCode), k.stored ? QString::fromLatin1(k.stored) : before);
        EXPECT_EQ(d.messages().size(), told + (k.stored ? 0 : 1));
    }
    const Case heads[] = {{"4", "400"}, {"tds/tcs p", "200"}, {"9", "200"}};   // "9": refused, the head stays
    for (const Case& k : heads) {
        SCOPED_TRACE(k.typed);
        tds::test::typeIntoDropDown(*g, 1, w->ChColMinorHead, QString::fromLatin1(k.typed));
        EXPECT_EQ(g->TextMatrix(1, w->ChColMinorHeadCode), QString::fromLatin1(k.stored));
    }

    // The cheque date, key by key like the challan's date.
    tds::test::typeDatesIntoCells(*g, *w->TxtGrd1, 1, {w->ChColChequeDate}, QStringLiteral("07/2023"));

    tds::test::mousePress(w->CmdNext);
    tds::test::mousePress(w->cmd27ANew);
    ASSERT_EQ(page(), 3);
    tds::test::typeDatesIntoBox(w->txtF27[0], "30/09/2023");
    QTest::mouseClick(w->txtF27[5], Qt::LeftButton);
    tds::test::typeDatesIntoBox(w->txtF27[6], "15/10/2023");
    QTest::mouseClick(w->txtF27[5], Qt::LeftButton);
    tds::test::mousePress(w->CmdPrevious);
    ASSERT_EQ(page(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT DTPERIOD || '|' || RDate FROM DEDUCTOR_TRANS_CORR")),
              QStringLiteral("2023-09-30|2023-10-15"));
}

// A challan the correction adds, its serial typed by keys into an "Add"
// row, takes the minor head 200 (tax paid by the taxpayer); a filed
// challan's minor head stays as filed whatever is typed over its serial.
TEST_F(CorrWindow, AnAddedChallanRowTakesMinorHead200) {
    fileStatement();
    Dialogs d;
    toChallans();
    auto* g = w->Flx1;
    ASSERT_EQ(g->TextMatrix(2, w->ChColMinorHeadCode), QStringLiteral("400"));
    tds::test::typeIntoDropDown(*g, 2, w->ChColUpdtMode, QStringLiteral("u"));
    ASSERT_EQ(g->TextMatrix(2, w->ChColUpdtMode), QStringLiteral("Update"));
    tds::test::typeIntoCellOnWindow(*g, 2, w->ChColSrNo, QStringLiteral("8"));
    EXPECT_EQ(g->TextMatrix(2, w->ChColSrNo), QStringLiteral("8"));
    EXPECT_EQ(g->TextMatrix(2, w->ChColMinorHeadCode), QStringLiteral("400"));
    tds::test::typeIntoDropDown(*g, 3, w->ChColUpdtMode, QStringLiteral("a"));
    ASSERT_EQ(g->TextMatrix(3, w->ChColUpdtMode), QStringLiteral("Add"));
    EXPECT_EQ(g->TextMatrix(3, w->ChColMinorHead), QString());
    tds::test::typeIntoCellOnWindow(*g, 3, w->ChColSrNo, QStringLiteral("3"));
    EXPECT_EQ(g->TextMatrix(3, w->ChColSrNo), QStringLiteral("3"));
    EXPECT_EQ(g->TextMatrix(3, w->ChColMinorHead).toStdString(), "TDS/TCS Payable by Taxpayer");
    EXPECT_EQ(g->TextMatrix(3, w->ChColMinorHeadCode).toStdString(), "200");
}

// A list opened from an empty cell by a key that types nothing (Space)
// takes no entry on Enter: the first row shows where the list starts, and
// only a row the user moves to or types is taken.
TEST_F(CorrWindow, EnterInAListOpenedFromAnEmptyCellTakesNothingUntilChosen) {
    showTheSectionList();
    fileStatement();
    Dialogs d;
    toChallans();
    auto* g = w->Flx1;
    QWindow* window = g->window()->windowHandle();
    g->setTextMatrix(1, w->ChColUpdtMode, QStringLiteral("Update"));
    g->setTextMatrix(1, w->ChColSecCode, QString());
    struct Case { std::vector<Qt::Key> inList; const char* stored; } cases[] = {
        {{Qt::Key_Return}, ""},                   // stays open: Escape closes it
        {{Qt::Key_Down, Qt::Key_Return}, "192A"}, // the first row, moved to
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stored);
        bool openAfterEnter = false;
        d.modal([&](QDialog& list) {
            for (Qt::Key key : k.inList) QTest::keyClick(window, key);
            openAfterEnter = list.isVisible();
            if (openAfterEnter) QTest::keyClick(window, Qt::Key_Escape);
        });
        g->setFocus();
        g->select(1, w->ChColSecCode);
        QTest::keyClick(window, Qt::Key_Space);
        EXPECT_EQ(openAfterEnter, !*k.stored);
        EXPECT_EQ(g->TextMatrix(1, w->ChColSecCode), QString::fromLatin1(k.stored));
    }
}

// A filed challan without a mode takes no key that changes it: a digit
// typed, Delete, F4, F5 and F2 on the BSR code leave it as it was and the tip says that the
// mode comes first (a filed challan is updated).
TEST_F(CorrWindow, KeysOnAChallanWithoutAModeSayTheModeComesFirst) {
    fileStatement();
    Dialogs d;
    toChallans();
    ASSERT_TRUE(w->Flx1->TextMatrix(1, w->ChColUpdtMode).isEmpty());
    tds::test::keysWaitForTheRowsMode(*w->Flx1, 1, w->ChColTDS, w->lblTip,
                                      tds::returns::ModeComesFirstTip(QStringLiteral("Update")));
    // F2 fills the BSR code from the bank lists: it waits too.
    tds::test::keysWaitForTheRowsMode(*w->Flx1, 1, w->ChColBSRCode, w->lblTip,
                                      tds::returns::ModeComesFirstTip(QStringLiteral("Update")),
                                      {{Qt::Key_F2, Qt::NoModifier, "F2"}});
}

// A box shown over the challan page, on "Add" rows, and answered as the
// user does (F4's question over a filled row, a date refused, Shift+Delete's
// question answered No) leaves the window not yet the active one again: what
// is typed next is stored however the cell is left, the rows' deposits
// following it.
TEST_F(CorrWindow, ACellTypedAfterABoxIsStoredHoweverItIsLeft) {
    fileStatement();
    for (const auto& [box, leave] : tds::test::boxThenTypeCases()) {
        Dialogs d;
        toChallans();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        tds::ui::FlexGrid& g = *w->Flx1;
        const int a = 3, b = 4;   // the first blank rows under the two filed challans
        for (int r : {a, b}) {
            g.setTextMatrix(r, w->ChColUpdtMode, QStringLiteral("Add"));
            g.setTextMatrix(r, w->ChColSrNo, QString::number(r + 1));
            g.setTextMatrix(r, w->ChColSecCode, QStringLiteral("194C"));
        }
        tds::test::typeIntoCellOnWindow(g, a, w->ChColTDS, QStringLiteral("75000"));
        tds::test::typeIntoCellOnWindow(g, b, w->ChColTDS, QStringLiteral("50000"));
        const auto deposited = [&] {
            double sum = 0;
            for (int r = 1; r < g.Rows(); ++r) sum += g.TextMatrix(r, w->ChColTotTaxDep).toDouble();
            return QString::number(sum, 'f', 2).toStdString();
        };
        // The filed challans deposited 260 and 1010.
        tds::test::typeAfterABox({&g, w->TxtGrd1, a, b, w->ChColTDS, w->ChColDtChallan, QStringLiteral("31022024"),
                                  QStringLiteral("10072023"), QStringLiteral("10/07/2023"), deposited,
                                  "126270.00", "77504.00", "76270.00"},
                                 box, leave);
        w.reset();
    }
}

// Enter on the empty section cell of a challan with its mode opens the
// section list (nothing chosen); on a filled one, on a cell without a list
// or in a row without a mode it moves on.
TEST_F(CorrWindow, EnterOnAnEmptySectionCellOpensTheSectionList) {
    showTheSectionList();
    fileStatement();
    Dialogs d;
    toChallans();
    auto* g = w->Flx1;
    g->setTextMatrix(1, w->ChColUpdtMode, QStringLiteral("Update"));
    tds::test::enterOnCells(*g, 1, {{w->ChColSecCode, "", true}, {w->ChColSecCode, "194C", false},
                                    {w->ChColChequeNo, "", false}});
    tds::test::enterOnCells(*g, 2, {{w->ChColSecCode, "", false}});
    EXPECT_EQ(tds::ui::DialogScript::pending(), 0);
}

TEST_F(CorrWindow, ChallanEditorTakesTheMainEditorsRules) {
    fileStatement();
    Dialogs d;
    toChallans();
    auto* g = w->Flx1;
    // Row 1 left as filed: typing goes nowhere but the mode column.
    typeCell(1, w->ChColTDS, QStringLiteral("7"));
    EXPECT_FALSE(w->TxtGrd1->isOpen());
    EXPECT_EQ(g->TextMatrix(1, w->ChColTDS), QStringLiteral("250.00"));
    g->setTextMatrix(1, w->ChColUpdtMode, QStringLiteral("Update"));
    // An amount takes at most two decimals as typed, and the tax no paise
    // at all: told, and the editor stays on the figure typed.
    d.ok();
    typeCell(1, w->ChColTDS, QStringLiteral("300.456"));
    EXPECT_EQ(d.messages().value(0), tds::etds::challanRupeesRefusal(QStringLiteral("300.45")));
    ASSERT_TRUE(w->TxtGrd1->isOpen());
    EXPECT_EQ(w->TxtGrd1->lineEdit()->text(), QStringLiteral("300.45"));
    QTest::keyClick(w->TxtGrd1->lineEdit(), Qt::Key_Escape);
    EXPECT_EQ(g->TextMatrix(1, w->ChColTDS), QStringLiteral("250.00"));
    // Whole rupees go in; Enter moves on.
    typeCell(1, w->ChColTDS, QStringLiteral("300"));
    EXPECT_EQ(g->TextMatrix(1, w->ChColTDS), QStringLiteral("300.00"));
    EXPECT_EQ(g->Col(), w->ChColSurcharge);
    EXPECT_EQ(g->TextMatrix(1, w->ChColTotTaxDep), QStringLiteral("310.00"));
    // A date that is no day is told and the editor stays.
    d.ok();
    typeCell(1, w->ChColDtChallan, QStringLiteral("31022024"));
    EXPECT_EQ(d.messages().value(1), QStringLiteral("Invalid Date"));
    EXPECT_TRUE(w->TxtGrd1->isOpen());
    QTest::keyClick(w->TxtGrd1->lineEdit(), Qt::Key_Escape);
    EXPECT_EQ(g->TextMatrix(1, w->ChColDtChallan), QStringLiteral("07/07/2023"));
    // A date typed with its slashes or without, over the filed one.
    const std::pair<const char*, const char*> dates[] = {
        {"08/07/2023", "08/07/2023"}, {"09072023", "09/07/2023"}, {"10/07/2023/1", "10/07/2023"}};
    for (const auto& [typed, stored] : dates) {
        SCOPED_TRACE(typed);
        typeCell(1, w->ChColDtChallan, QString::fromLatin1(typed));
        EXPECT_EQ(g->TextMatrix(1, w->ChColDtChallan), QString::fromLatin1(stored));
    }
}

namespace {

// "&Generate e-File..." through the window: the questions, the three files
// (answered through the scripted dialogs) and the utility start, recorded.
// The filed statement was filed under another TAN, so the file is the
// cancellation with the statement under the new TAN beside it.
TEST_F(CorrWindow, GenerateEFileWritesTheCancellationAndStartsTheUtilityOnBoth) {
    const revised_test::JavaOnPath java(*dir_);
    ASSERT_TRUE(java.ok());
    const QString returns = dir_->file(QStringLiteral("My Returns"));
    revised_test::correctionInputs(returns, "MUMA09999Z");

    Frm2627_Q_NewLatest::SetCommandHandler(Frm2627_Q_NewLatest::Command::EFile,
                                           [](Frm2627_Q_NewLatest& win) { GenerateCorrectionFile(win); });
    fileStatement();
    Dialogs d;
    toChallans();
    tds::test::mousePress(w->CmdNext);
    tds::test::mousePress(w->cmd27ANew);
    ASSERT_EQ(page(), 3);

    // No consolidated file: told, nothing asked further.
    d.no();
    d.ok();
    tds::test::mousePress(w->cmdEFile);
    ASSERT_FALSE(d.messages().isEmpty());
    EXPECT_EQ(d.messages().back(), QStringLiteral("Without Consolidated File you can not file Revised File."));

    tds::process::RecordingScope rec;
    d.yes();
    tds::ui::DialogScript::answerOpenFile(returns + QStringLiteral("/filed.tds"));
    d.yes();
    tds::ui::DialogScript::answerOpenFile(returns + QStringLiteral("/challans.csi"));
    tds::ui::DialogScript::answerSaveFile(returns + QStringLiteral("/corr"));
    d.ok();
    d.ok();
    tds::test::mousePress(w->cmdEFile);
    const QString out = returns + QStringLiteral("/corr.txt");
    const QString companion = returns + QStringLiteral("/corrR.txt");
    EXPECT_TRUE(d.messages().contains(QStringLiteral("File generated - ") + out));
    EXPECT_EQ(d.messages().back(), QStringLiteral("File generated - ") + companion);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("1^FH^NS1^C^"));
    EXPECT_TRUE(lines[0].contains("^MUMA09999Z^1^Velmar e-TDS 16.3.0^"));
    EXPECT_TRUE(lines[0].endsWith("^HASH42\r"));
    const QList<QByteArray> bh = lines[1].split('^');
    ASSERT_EQ(bh.size(), 72);
    EXPECT_EQ(bh[5], QByteArray("Y"));
    EXPECT_EQ(bh[11], QByteArray("MUMA09999Z"));
    EXPECT_EQ(bh[18], QByteArray("ACME TRADERS"));
    // The statement under the new TAN with both filed challans.
    QFile r(companion);
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    const QList<QByteArray> regular = r.readAll().split('\n');
    ASSERT_EQ(regular.size(), 5);
    EXPECT_TRUE(regular[0].startsWith("1^FH^NS1^R^"));
    EXPECT_TRUE(regular[0].contains("^MUMA01234B^"));
    EXPECT_TRUE(regular[2].startsWith("3^CD^1^1^"));
    EXPECT_TRUE(regular[3].startsWith("4^CD^1^2^"));
    // The utility on both files, with the consolidated file.
    const auto starts = rec.requests();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].args.value(2), out);
    EXPECT_EQ(starts[1].args.value(2), companion);
    EXPECT_EQ(starts[0].args.mid(8), (QStringList{returns + QStringLiteral("/challans.csi"), returns + QStringLiteral("/filed.tds")}));
}

} // namespace

TEST_F(CorrWindow, ClearBoxesGoBackToTheFiledStatement) {
    fileStatement();
    Dialogs d;
    toChallans();
    tds::test::mousePress(w->CmdNext);       // the challans stored as correction rows
    tds::test::mousePress(w->CmdPrevious);
    auto* g = w->Flx1;
    // Another quarter's correction row stays whatever is cleared.
    db().execute(QStringLiteral("INSERT INTO CHALLAN_TRANS_CORR (SRNO, DRCODE, PREV_YEAR, FMNO, QUARTER, FQUARTER, CHSRNO, "
                                "SecCode) VALUES (90, 70000, '2024', '26', 'Y', 3, 1, '194C')"));
    db().execute(QStringLiteral("UPDATE CHALLAN_TRANS_CORR SET Updt_Code = 'Update' WHERE FQUARTER = 2 AND CHSRNO = 1"));
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CHALLAN_TRANS_CORR WHERE FQUARTER = 2")), 2);

    // No: nothing goes and the box stays ticked; the next click only unticks.
    d.no();
    tds::test::mousePress(w->ChkChallanClear);
    EXPECT_TRUE(w->ChkChallanClear->isChecked());
    tds::test::mousePress(w->ChkChallanClear);
    EXPECT_FALSE(w->ChkChallanClear->isChecked());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CHALLAN_TRANS_CORR WHERE FQUARTER = 2")), 2);

    // A clear that fails is rolled back and told; the box stays ticked.
    db().execute(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON CHALLAN_TRANS_CORR WHEN OLD.CHSRNO = 2 "
                                "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    d.yes();
    d.ok();
    tds::test::mousePress(w->ChkChallanClear);
    EXPECT_TRUE(d.messages().last().contains(QStringLiteral("disk full")));
    EXPECT_TRUE(w->ChkChallanClear->isChecked());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CHALLAN_TRANS_CORR WHERE FQUARTER = 2")), 2);
    db().execute(QStringLiteral("DROP TRIGGER keep"));
    tds::test::mousePress(w->ChkChallanClear);   // unticks only

    // Yes: the statement's rows go, the filed challans show without modes.
    d.yes();
    tds::test::mousePress(w->ChkChallanClear);
    EXPECT_FALSE(w->ChkChallanClear->isChecked());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CHALLAN_TRANS_CORR WHERE FQUARTER = 2")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CHALLAN_TRANS_CORR")), 1);
    EXPECT_EQ(g->TextMatrix(1, w->ChColSrNo), QStringLiteral("1"));
    EXPECT_EQ(g->TextMatrix(1, w->ChColUpdtMode), QString());
    EXPECT_EQ(g->TextMatrix(1, w->ChColInternalSrNo), QString());

    // The deductor entry: its correction header goes and the filed one shows.
    tds::test::mousePress(w->cmdDeductorDet);
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEDUCTOR_TRANS_CORR")), 1);
    w->Text1[10]->setText(QStringLiteral("Someone Else"));
    d.yes();
    tds::test::mousePress(w->ChkDedrClear);
    EXPECT_FALSE(w->ChkDedrClear->isChecked());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEDUCTOR_TRANS_CORR")), 0);
    EXPECT_EQ(w->Text1[10]->text(), QStringLiteral("Ravi Kumar"));
    EXPECT_EQ(w->Text1Tag(3), QStringLiteral("0"));
}

namespace {

// One deductee row of the page: challan serial, mode, amount paid, tax.
void dedRow(Frm2627_Q_NewLatest& w, int row, const char* serial, const char* mode, const char* paid, const char* tax) {
    auto& p = static_cast<CorrectionDeducteePage&>(w.deductees());
    w.Flx->setTextMatrix(row, p.ColChSrNo, QString::fromLatin1(serial));
    w.Flx->setTextMatrix(row, p.ColUpdtMode, QString::fromLatin1(mode));
    w.Flx->setTextMatrix(row, p.ColAmtPaid, QString::fromLatin1(paid));
    w.Flx->setTextMatrix(row, p.ColTotTaxDed, QString::fromLatin1(tax));
}
void challanRow(Frm2627_Q_NewLatest& w, int row, const char* serial, const char* mode, const char* section,
                const char* total) {
    w.Flx1->setTextMatrix(row, w.ChColSrNo, QString::fromLatin1(serial));
    w.Flx1->setTextMatrix(row, w.ChColUpdtMode, QString::fromLatin1(mode));
    w.Flx1->setTextMatrix(row, w.ChColSecCode, QString::fromLatin1(section));
    w.Flx1->setTextMatrix(row, w.ChColTotTaxDep, QString::fromLatin1(total));
}

} // namespace

TEST_F(CorrWindow, Form27ACountsTheBatchesFromTheGridsAsTheyStand) {
    open(QStringLiteral("26"));
    w->Flx->setRows(20);
    // C9: an added challan, its two added rows (the updated one counts
    // nowhere), its total once.
    challanRow(*w, 1, "1", "Add", "194C", "70");
    dedRow(*w, 1, "1", "Add", "1000", "10");
    dedRow(*w, 2, "1", "ADD", "2000", "20");
    dedRow(*w, 3, "1", "Update", "5", "5");
    // C3: an updated challan with a deleted row (its tax, not its payment),
    // and a challan left as filed with an updated row; their totals added
    // exactly and rounded once: 100.50 + 200.50 = 301.
    challanRow(*w, 2, "2", "Update", "194C", "100.50");
    dedRow(*w, 4, "2", "Delete", "500", "5");
    challanRow(*w, 3, "3", "", "194J", "200.50");
    dedRow(*w, 5, "03", "Update", "10", "1.25");
    // C2: an updated challan whose rows are unchanged or PAN updates; its
    // PAN update counts in C5.
    challanRow(*w, 4, "4", "update", "194A", "300");
    dedRow(*w, 6, "4", "", "7", "7");
    dedRow(*w, 7, "4", "PAN Update", "8", "8");
    // No section: no batch, but its PAN update still counts in C5; an added
    // challan without added rows adds nothing even with no total.
    challanRow(*w, 5, "5", "Update", " ", "999");
    dedRow(*w, 8, "5", "PAN Update", "1", "1");
    challanRow(*w, 6, "6", "Add", "194C", "");
    dedRow(*w, 9, "6", "Update", "1", "1");

    const Corr2627Form27ACounts k = CountCorrForm27A(*w);
    EXPECT_EQ(k.c9.count, 2);
    EXPECT_EQ(k.c9.paid, tds::Decimal(3000));
    EXPECT_EQ(k.c9.tax, tds::Decimal(30));
    EXPECT_EQ(k.c9.challans, 70);
    EXPECT_EQ(k.c3.count, 2);
    EXPECT_EQ(k.c3.paid, tds::Decimal(10));
    EXPECT_EQ(k.c3.tax, tds::Decimal::fromUnits(62500));
    EXPECT_EQ(k.c3.challans, 301);
    EXPECT_EQ(k.c2.count, 1);
    EXPECT_EQ(k.c2.challans, 300);
    EXPECT_EQ(k.c5.count, 2);

    // The formulas, for the year end 2024 and "Jan - Mar".
    CorrForm27AFigures f;
    f.formTag = QStringLiteral("27E");
    f.drCode = 70000;
    f.prevYear = QStringLiteral("2024");
    f.quarterText = QStringLiteral("Y");
    f.yearEnd = 2024;
    f.quarterIndex = 3;
    f.c2.count = k.c2.count;
    f.c2.challans = k.c2.challans;
    f.c3 = k.c3;
    f.c5.count = k.c5.count;
    f.c9 = k.c9;
    EXPECT_EQ(CorrForm27AFormulas(f),
              (QStringList{"FMName= '27E'", "C2_TotAmtPaid= 0.00", "C2_TotTDS= 0.00", "C2_NOP=1", "C2_TotChlAmt = 300",
                           "DrCode= 70000", "PrYr= '2024'", "Qrtr= 'Y'", "FYear= '2023-24'", "DtFrom = '01/01/2024'",
                           "DtTo = '31/03/2024'", "FQuarter = 4", "FRMNAME = '27EQ'", "C3_TotAmtPaid= 10.00",
                           "C3_TotTDS= 6.25", "C3_NOP=2", "C3_TotChlAmt = 301", "C5_TotAmtPaid= 0.00",
                           "C5_TotTDS= 0.00", "C5_NOP=2", "C5_TotChlAmt = 0", "C9_TotAmtPaid= 3000.00",
                           "C9_TotTDS= 30.00", "C9_NOP=2", "C9_TotChlAmt = 70", "C2_Cap = 'C2'", "C3_Cap = 'C3'",
                           "C5_Cap = 'C5'", "C9_Cap = 'C9'"}));

    // A challan with a section and no serial, or an added challan with added
    // rows and no total, fail the print: told, no report, the button back.
    const QString pdf = dir_->file(QStringLiteral("f27a.pdf"));
    Corr2627ReportOutput() = {tds::report::Destination::PdfFile, pdf};
    Dialogs d;
    challanRow(*w, 6, "6", "Add", "194C", "");
    dedRow(*w, 9, "6", "Add", "1", "1");
    d.ok();
    cmdPrint27A(*w);
    ASSERT_EQ(d.messages().size(), 1);
    EXPECT_TRUE(d.messages().back().contains(QStringLiteral("is not a number")));
    challanRow(*w, 6, "", "Add", "194C", "5");
    d.ok();
    cmdPrint27A(*w);
    ASSERT_EQ(d.messages().size(), 2);
    EXPECT_TRUE(d.messages().back().contains(QStringLiteral("serial number")));
    EXPECT_FALSE(w->cmdPrint27A->testAttribute(Qt::WA_ForceDisabled));   // enabled again
    EXPECT_FALSE(QFile::exists(pdf));
    Corr2627ReportOutput() = {};
}

TEST_F(CorrWindow, PrintsOfEachFormGoToPdfWithTheCorrectionsRows) {
    ASSERT_TRUE(dir_->copyLayout(QStringLiteral("f26Q_R.html")));
    ASSERT_TRUE(dir_->copyLayout(QStringLiteral("dos/f27Q.html")));
    ASSERT_TRUE(dir_->copyLayout(QStringLiteral("dos/f27EQ.html")));
    ASSERT_TRUE(dir_->copyLayout(QStringLiteral("f27A_Corr.html")));
    ASSERT_TRUE(dir_->copyLayout(QStringLiteral("f27B_Corr.html")));
    Frm2627_Q_NewLatest::SetCommandHandler(Frm2627_Q_NewLatest::Command::PrintStatement, &CmdPrintStatement);
    db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DRCODE, DNAME, PAN, DEDUCTEETYPE) VALUES "
                                "(801, 70000, 'Meera Iyer', 'ABCPR1234K', '2')"));
    Frm2627_Q_NewLatest::SetCommandHandler(Frm2627_Q_NewLatest::Command::Print27A, &cmdPrint27A);
    struct Case {
        const char* tag; const char* quarter; const char* heading; const char* chart; const char* flag;
        const char* closing;
    } cases[] = {
        {"26", "Y", "FORM No. 26Q (correction statement)", "Form No. 27A", "194C=1", "DtTo = '30/09/2023'"},
        {"27", "Q2", "FORM No. 27 (correction statement)", "Form No. 27A", nullptr, "FQuarter = 2"},
        {"27E", "Y", "FORM No. 27EQ (correction statement)", "Form No. 27B", nullptr, "DtTo = '30/09/2023'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const QString tag = QString::fromLatin1(c.tag);
        db().execute(QStringLiteral("DELETE FROM DEDUCTOR_TRANS"));
        db().execute(QStringLiteral("DELETE FROM CHALLAN_TRANS"));
        fileStatement(tag == QLatin1String("27E") ? tag : tag, QString::fromLatin1(c.quarter));
        // A 27Q statement carries section 195.
        if (tag == QLatin1String("27")) db().execute(QStringLiteral("UPDATE CHALLAN_TRANS SET SecCode = '195'"));
        db().execute(QStringLiteral("DELETE FROM Deductee_Trans"));
        db().execute(QStringLiteral("INSERT INTO Deductee_Trans (SRNO, DRCODE, PREV_YEAR, FMNO, QUARTER, FQUARTER, CHSRNO, "
                                    "DDRecNo, RowNo, SECCODE, DEDUCTCODE, DECODE, AMTPAY, AmtDed, DEDTOTTAXDEPO, PAN, "
                                    "DtAmtPaid) VALUES (31, 70000, '2024', ?, ?, 2, 1, 1, 1, '194C', '02', 801, 12345, "
                                    "250, 250, 'ABCPR1234K', '2023-07-01')"),
                     {tag, QString::fromLatin1(c.quarter)});
        // A 26Q challan of 194C pays a 194H row too: both are ticked.
        if (tag == QLatin1String("26"))
            db().execute(QStringLiteral("INSERT INTO Deductee_Trans (SRNO, DRCODE, PREV_YEAR, FMNO, QUARTER, FQUARTER, "
                                        "CHSRNO, DDRecNo, RowNo, SECCODE, COLLCODE, DEDUCTCODE, DECODE, AMTPAY, AmtDed, "
                                        "DEDTOTTAXDEPO, PAN, DtAmtPaid) VALUES (32, 70000, '2024', '26', 'Y', 2, 1, 2, 2, "
                                        "'194H', '94H', '02', 801, 1000, 50, 50, 'ABCPR1234K', '2023-07-02')"));
        Dialogs d;
        ASSERT_NO_FATAL_FAILURE(setModesThenForm27A(tag, {QStringLiteral("Update")}, {QStringLiteral("Update")}));
        auto& p = static_cast<CorrectionDeducteePage&>(w->deductees());
        ASSERT_EQ(w->Flx->TextMatrix(1, p.ColDeName), QStringLiteral("Meera Iyer"));

        const QStringList f = CorrStatementFormulas(*w);
        EXPECT_EQ(f.mid(0, 5), (QStringList{QStringLiteral("FMNO= '%1'").arg(tag), "DrCode= 70000", "Prev_Year= '2024'",
                                             QStringLiteral("Qtr= '%1'").arg(QString::fromLatin1(c.quarter)),
                                             "YrHead= '2024'"}));
        if (c.flag) EXPECT_TRUE(f.contains(QString::fromLatin1(c.flag)));
        if (tag == QLatin1String("26")) EXPECT_TRUE(f.contains(QStringLiteral("194H=1"))) << f.join(u'|').toStdString();
        if (tag == QLatin1String("27")) {
            EXPECT_TRUE(f.contains(QStringLiteral("195=1")));
            EXPECT_FALSE(f.join(u' ').contains(QStringLiteral("FYear")));
        } else {
            EXPECT_TRUE(f.contains(QStringLiteral("FYear= '2023-24'")));
        }
        EXPECT_TRUE(f.contains(QString::fromLatin1(c.closing)));

        // A payee's name of words the page must print whole.
        if (tag == QLatin1String("26"))
            db().execute(QStringLiteral("UPDATE DEDUCTEE_MASTER SET DNAME = 'Meera Iyer Shree Ganesh Constructions and "
                                        "Infrastructures', ADD1 = 'Plot 14 Industrial Estate Phase II Near Railway "
                                        "Crossing' WHERE DECODE = 801"));
        const QString statement = dir_->file(QStringLiteral("statement%1.pdf").arg(tag));
        const QString chart = dir_->file(QStringLiteral("chart%1.pdf").arg(tag));
        Corr2627ReportOutput() = {tds::report::Destination::PdfFile, statement};
        tds::test::mousePress((tag == QLatin1String("26") ? w->CmdPrint26 : tag == QLatin1String("27") ? w->CmdPrint27 : w->CmdPrint27E));
        Corr2627ReportOutput() = {tds::report::Destination::PdfFile, chart};
        tds::test::mousePress(w->cmdPrint27A);
        Corr2627ReportOutput() = {};
        ASSERT_TRUE(QFile::exists(statement));
        ASSERT_TRUE(QFile::exists(chart));
        const QString s = tds::test::pdfText(statement);
        ASSERT_FALSE(s.isEmpty());
        EXPECT_TRUE(s.contains(QString::fromLatin1(c.heading)));
        EXPECT_TRUE(s.contains(QStringLiteral("ACME TRADERS")));
        EXPECT_TRUE(s.contains(QStringLiteral("Update")));      // the challan's mode
        EXPECT_TRUE(s.contains(QStringLiteral("0510001")));
        EXPECT_TRUE(s.contains(QStringLiteral("Ravi Kumar")));  // the correction's header
        EXPECT_TRUE(s.contains(QStringLiteral("Meera Iyer")));  // the correction's row
        EXPECT_TRUE(s.contains(QStringLiteral("12345.00")));
        if (tag == QLatin1String("26")) {
            // Its heading names the quarter and the year, the deductor is
            // named as the deductor, and no name is cut inside a word.
            const QString flat = s.simplified();
            EXPECT_FALSE(flat.contains(QStringLiteral("(Form 26"))) << flat.toStdString();
            EXPECT_FALSE(flat.contains(QStringLiteral("year end 2024"))) << flat.toStdString();
            EXPECT_TRUE(flat.contains(QStringLiteral("Name of the deductor ACME TRADERS"))) << flat.toStdString();
            EXPECT_FALSE(flat.contains(QStringLiteral("Name of the person responsible for deduction ACME")));
            QStringList words;
            for (const QString& word : tds::test::pdfWords(statement)) words << word.section(u' ', 3);
            for (const char* whole : {"Constructions", "Infrastructures", "ABCPR1234K", "12345.00", "01/07/2023"}) {
                const QString w = QString::fromLatin1(whole);
                EXPECT_TRUE(words.contains(w)) << whole << "\n" << words.join(u' ').toStdString();
                for (const QString& printed : words)
                    EXPECT_FALSE(printed.size() >= 3 && printed.size() < w.size() && w.startsWith(printed))
                        << "\"" << printed.toStdString() << "\" cut from \"" << whole << "\"";
            }
            db().execute(QStringLiteral("UPDATE DEDUCTEE_MASTER SET DNAME = 'Meera Iyer', ADD1 = NULL WHERE DECODE = 801"));
        }
        const QString a = tds::test::pdfText(chart);
        ASSERT_FALSE(a.isEmpty());
        EXPECT_TRUE(a.contains(QString::fromLatin1(c.chart)));
        EXPECT_TRUE(a.contains(QStringLiteral("correction batches")));
        EXPECT_TRUE(a.contains(QStringLiteral("C2")));
        EXPECT_TRUE(a.contains(QStringLiteral("260.00")));      // the updated challan of the updated row (C3)
        EXPECT_TRUE(a.contains(QStringLiteral("12345.00")));
        EXPECT_FALSE(a.contains(QStringLiteral("C4")));
        EXPECT_TRUE(a.contains(QStringLiteral("2023-24")));
        w.reset();
        db().execute(QStringLiteral("DELETE FROM DEDUCTOR_TRANS_CORR"));
        db().execute(QStringLiteral("DELETE FROM CHALLAN_TRANS_CORR"));
    }
}

// A row or challan marked Delete takes the filed one out of the statement:
// the statement print lists it with its mode and counts it in none of its
// totals, the same figures the window's totals show.
TEST_F(CorrWindow, TheStatementPrintCountsNoRowOrChallanMarkedDelete) {
    for (const char* f : {"f26Q_R.html", "dos/f27Q.html", "dos/f27EQ.html"}) ASSERT_TRUE(dir_->copyLayout(QLatin1String(f)));
    Frm2627_Q_NewLatest::SetCommandHandler(Frm2627_Q_NewLatest::Command::PrintStatement, &CmdPrintStatement);
    db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DRCODE, DNAME, PAN, DEDUCTEETYPE) VALUES "
                                "(801, 70000, 'Meera Iyer', 'ABCPR1234K', '2'), (802, 70000, 'Arun Das', 'ABCPD1234L', '2')"));
    const struct Case {
        const char* tag;
        const char* quarter;
    } cases[] = {{"26", "Y"}, {"27", "Q2"}, {"27E", "Y"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const QString tag = QString::fromLatin1(c.tag);
        for (const char* t : {"DEDUCTOR_TRANS", "CHALLAN_TRANS", "Deductee_Trans", "DEDUCTOR_TRANS_CORR", "CHALLAN_TRANS_CORR",
                              "Deductee_Trans_CORR"})
            db().execute(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        fileStatement(tag, QString::fromLatin1(c.quarter));
        db().execute(QStringLiteral("INSERT INTO Deductee_Trans (SRNO, DRCODE, PREV_YEAR, FMNO, QUARTER, FQUARTER, CHSRNO, "
                                    "DDRecNo, RowNo, SECCODE, DEDUCTCODE, DECODE, AMTPAY, AmtDed, DEDTOTTAXDEPO, PAN, "
                                    "DtAmtPaid) VALUES (31, 70000, '2024', ?1, ?2, 2, 1, 1, 1, '194C', '02', 801, 12345, "
                                    "250, 250, 'ABCPR1234K', '2023-07-01'), (32, 70000, '2024', ?1, ?2, 2, 1, 2, 2, "
                                    "'194C', '02', 802, 50000, 1000, 1000, 'ABCPD1234L', '2023-07-02')"),
                     {tag, QString::fromLatin1(c.quarter)});
        Dialogs d;
        const QStringList modes{QStringLiteral("Update"), QStringLiteral("Delete")};
        ASSERT_NO_FATAL_FAILURE(setModesThenForm27A(tag, modes, modes));
        auto& p = static_cast<CorrectionDeducteePage&>(w->deductees());
        ASSERT_EQ(w->Flx->TextMatrix(2, p.ColDeName), QStringLiteral("Arun Das"));
        p.SetTotals_Deductee();
        EXPECT_TRUE(w->lblDedAmtPaid->text().endsWith(QStringLiteral(" 12345.00"))) << w->lblDedAmtPaid->text().toStdString();

        const QString statement = dir_->file(QStringLiteral("deleted%1.pdf").arg(tag));
        Corr2627ReportOutput() = {tds::report::Destination::PdfFile, statement};
        QTest::mouseClick(tag == QLatin1String("26") ? w->CmdPrint26 : tag == QLatin1String("27") ? w->CmdPrint27 : w->CmdPrint27E,
                          Qt::LeftButton);
        Corr2627ReportOutput() = {};
        ASSERT_TRUE(QFile::exists(statement)) << d.messages().join(u'\n').toStdString();
        const QString text = tds::test::pdfText(statement);
        ASSERT_FALSE(text.isEmpty());
        QString rows, challans;
        for (const QString& line : text.split(u'\n')) {
            if (line.contains(QStringLiteral("row(s)"))) rows = line.simplified();
            if (line.contains(QStringLiteral("challan(s)"))) challans = line.simplified();
        }
        EXPECT_TRUE(text.contains(QStringLiteral("Delete"))) << text.toStdString();   // listed with its mode
        EXPECT_TRUE(rows.startsWith(QStringLiteral("Total of 1 row(s) (1 marked Delete, not counted) 12345.00 250.00 250.00")))
            << rows.toStdString() << "\n" << text.toStdString();
        EXPECT_TRUE(challans.startsWith(QStringLiteral("Total of 1 challan(s) (1 marked Delete, not counted) 260.00")))
            << challans.toStdString() << "\n" << text.toStdString();
        w.reset();
    }
}

// The correction's statement print shares the statement prints' tables:
// each column holds its heading's longest word (no "Sectio|n", "Surch|arge")
// and its widest figure clear of its borders, with the mode column the
// correction adds; a section mark stands whole.
TEST_F(CorrWindow, TheStatementPrintsColumnsHoldTheirHeadingsWordsAndWidestFigures) {
    ASSERT_TRUE(dir_->copyLayout(QStringLiteral("f26Q_R.html")));
    Frm2627_Q_NewLatest::SetCommandHandler(Frm2627_Q_NewLatest::Command::PrintStatement, &CmdPrintStatement);
    fileStatement();
    fileDeducteeRow();
    db().executeScript(QStringLiteral(
        "UPDATE CHALLAN_TRANS SET AmtDed = 123456789.50, SurChg = 12345678.25, Cess = 1234567.75, Interest = 1234567.00, "
        "Others = 1234567.00, Fee = 1234567.00, TotDeposit = 123456789.50 WHERE CHSRNO = 1;"
        "UPDATE Deductee_Trans SET AMTPAY = 123456789.50, AmtDed = 12345678.25, DEDTOTTAXDEPO = 12345678.25, "
        "TaxDed = '10.25' WHERE SRNO = 21;"));
    Dialogs d;
    const QStringList modes{QStringLiteral("Update"), QStringLiteral("Update")};
    ASSERT_NO_FATAL_FAILURE(setModesThenForm27A(QStringLiteral("26"), modes, {QStringLiteral("Update")}));
    const QString pdf = dir_->file(QStringLiteral("columns26.pdf"));
    Corr2627ReportOutput() = {tds::report::Destination::PdfFile, pdf};
    QTest::mouseClick(w->CmdPrint26, Qt::LeftButton);
    Corr2627ReportOutput() = {};
    ASSERT_TRUE(QFile::exists(pdf)) << d.messages().join(u'\n').toStdString();
    const QString text = tds::test::pdfText(pdf);
    ASSERT_FALSE(text.isEmpty()) << "the printed PDF could not be read back as text";
    const QStringList words = text.simplified().split(u' ');
    for (const char* h : {"Sl.", "Mode", "Section", "Surcharge", "Rate", "deposited", "Interest", "Others", "Challan", "payee",
                          "Address", "Country", "deduction", "payment", "Update", "194C", "10.25", "123456789.50",
                          "12345678.25"})
        EXPECT_TRUE(words.contains(QLatin1String(h))) << h << "\n" << text.toStdString();
    // Each heading's word and each code whole as often as the print holds
    // it (a word split over two lines reads as two pieces, neither of them
    // it): the challans' and the rows' headings (the rows' once more over
    // their total, which the verification takes to the next page), the BSR
    // code and challan number of the challans and of the row, the section
    // boxes' marks.
    for (const auto& [whole, times] : {std::pair{"Section", 3}, std::pair{"Challan", 3}, std::pair{"Mode", 3},
                                       std::pair{"0510001", 3}, std::pair{"00021", 2}, std::pair{"194LBA", 1},
                                       std::pair{"194BA-P", 1}, std::pair{"194-I", 1}, std::pair{"194Q", 1}})
        EXPECT_EQ(words.count(QLatin1String(whole)), times) << whole << "\n" << text.toStdString();
    const QStringList touching = tds::test::figuresAtBorders(pdf, 1.0);
    EXPECT_TRUE(touching.isEmpty()) << touching.join(u' ').toStdString();
}

namespace {

// Challan edits not saved: the window's close box and Close ask first;
// Cancel keeps the window with the edits, No closes it with nothing stored.
// (Esc belongs to the cell editors here: it closes nothing.)
TEST_F(CorrWindow, ClosingAsksAboutEditsNotSaved) {
    fileStatement();
    Dialogs d;
    toChallans();
    ASSERT_EQ(page(), 2);
    w->Flx1->setTextMatrix(1, w->ChColUpdtMode, QStringLiteral("Update"));
    typeCell(1, w->ChColTDS, QStringLiteral("300"));
    ASSERT_EQ(w->Flx1->TextMatrix(1, w->ChColTDS), QStringLiteral("300.00"));
    const int stored = count(QStringLiteral("SELECT COUNT(*) FROM CHALLAN_TRANS_CORR"));

    tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::Cancel);
    w->close();   // the window's close box
    EXPECT_EQ(tds::ui::DialogScript::pending(), 0) << "the close box asked nothing";
    EXPECT_TRUE(w->isVisible());
    ASSERT_FALSE(d.messages().isEmpty());
    EXPECT_TRUE(d.messages().last().contains(QLatin1String("holds changes"))) << d.messages().last().toStdString();
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChColTDS), QStringLiteral("300.00"));

    d.no();
    QTest::mouseClick(w->CmdDone, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CHALLAN_TRANS_CORR")), stored);
}

// Another quarter is another statement: the seller chosen for the last one
// goes from the page whole (name, TAN, PAN, status), never the name alone,
// and the title names the quarter chosen. The seller list opens under its
// box.
TEST_F(CorrWindow, AnotherQuarterEmptiesTheSellerWholeAndTheTitleNamesIt) {
    fileStatement(QStringLiteral("27E"), QStringLiteral("Y"));
    Dialogs d;
    QPoint listAt;
    tds::nonsalary::editorServices().showDeductors = [&](int left, int top, bool) {
        listAt = {left, top};
        return picks.isEmpty() ? QString() : picks.takeFirst();
    };
    open(QStringLiteral("27E"));
    pick();
    const QPoint under = w->Text1[0]->mapToGlobal(QPoint(0, w->Text1[0]->height()));
    EXPECT_EQ(listAt, QPoint(tds::ui::twipsFromPixels(under.x(), w.get()),
                             tds::ui::twipsFromPixels(under.y(), w.get(), Qt::Vertical)));
    answer();
    ASSERT_EQ(w->Text1[15]->text(), QStringLiteral("MUMA01234B"));
    QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
    QTest::mouseClick(w->CmdNext, Qt::LeftButton);
    ASSERT_EQ(page(), 1);
    QTest::mouseClick(w->cmdDeductorDet, Qt::LeftButton);
    ASSERT_EQ(page(), 0);
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("ACME TRADERS"));

    QComboBox* quarters = w->Combo1[3];
    QTest::mouseClick(quarters, Qt::LeftButton);
    QAbstractItemView* view = quarters->view();
    ASSERT_TRUE(QTest::qWaitFor([view] { return view->isVisible(); }, 2000));
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_EQ(quarters->currentText(), QStringLiteral("Oct - Dec"));
    for (int box : {0, 15, 18, 20, 21}) EXPECT_EQ(w->Text1[size_t(box)]->text(), QString()) << "box " << box;
    EXPECT_EQ(w->Combo1[1]->currentIndex(), -1);
    EXPECT_EQ(w->Text1Tag(0), QString());
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral("[Oct - Dec]"))) << w->windowTitle().toStdString();
    EXPECT_FALSE(w->windowTitle().contains(QStringLiteral("ACME"))) << w->windowTitle().toStdString();
}

// Each page of the correction opens with the keyboard in its first entry:
// its grid on an entry cell, or a box of the page, never the button that
// moved there.
TEST_F(CorrWindow, EveryPageOpensWithTheKeyboardInItsFirstEntry) {
    fileStatement();
    Dialogs d;
    open();
    pick();
    answer();
    auto onGrid = [&](tds::ui::FlexGrid* grid) {
        QTest::qWaitFor([grid] { return QApplication::focusWidget() == grid; }, 1000);
        EXPECT_EQ(QApplication::focusWidget(), grid) << "page " << page();
        EXPECT_GE(grid->Row(), grid->FixedRows());
        EXPECT_FALSE(grid->ColHidden(grid->Col()));
    };
    auto onABox = [&] {
        QTest::qWait(5);
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr) << "page " << page();
        EXPECT_TRUE(qobject_cast<QLineEdit*>(f) || qobject_cast<QComboBox*>(f)) << f->objectName().toStdString();
        EXPECT_TRUE(w->SSTab->currentWidget()->isAncestorOf(f)) << f->objectName().toStdString();
    };
    QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
    ASSERT_EQ(page(), 2);
    onGrid(w->Flx1);
    QTest::mouseClick(w->CmdNext, Qt::LeftButton);
    ASSERT_EQ(page(), 1);
    onGrid(w->Flx);
    QTest::mouseClick(w->cmd27ANew, Qt::LeftButton);
    ASSERT_EQ(page(), 3);
    onABox();
    QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
    ASSERT_EQ(page(), 2);
    onGrid(w->Flx1);
    QTest::mouseClick(w->cmdDeductorDet, Qt::LeftButton);
    ASSERT_EQ(page(), 0);
    onABox();
}

// As users meet the window: an X server of the test's own without a window
// manager, the clicks and keys sent through it. The 27EQ correction's
// challan grid: a digit typed into a row's Section cell opens the section
// list with the digit, Enter takes the entry found; Enter on an empty
// Section cell opens the list, which takes the digits and Enter after it.
const char kOnX[] = "TDS_CORR_WINDOW_ON_X";

TEST_F(CorrWindow, OnX_The27EQSectionCellTakesDigitsAndEnter) {
    if (tds::test::childSetting(kOnX).isEmpty()) GTEST_SKIP() << "run by CorrWindowOnX.AsUsersMeetThem";
    fileStatement(QStringLiteral("27E"), QStringLiteral("Y"));
    Dialogs d;
    tds::nonsalary::editorServices().showSection = [](int left, int top, const QString& year, const QString& form) {
        return tds::masters::frmLister::ShowSection(left, top, year, form);
    };
    open(QStringLiteral("27E"));
    pick();
    answer();
    QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
    ASSERT_EQ(page(), 2);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    tds::ui::FlexGrid* g = w->Flx1;
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        ASSERT_FALSE(g->TextMatrix(row, w->ChColSrNo).isEmpty());
        g->setTextMatrix(row, w->ChColUpdtMode, QStringLiteral("Update"));
        g->setTextMatrix(row, w->ChColSecCode, QString());
        g->setTextMatrix(row, w->ChColTdsCode, QString());
        // The list is the user's: it closes by their keys.
        tds::ui::DialogScript::answerModal([](QDialog& list) { QTest::qWaitFor([&list] { return !list.isVisible(); }, 20000); });
        g->showCell(row, w->ChColSecCode);
        const QPoint cell = g->viewport()->mapFrom(g, g->cellRect(row, w->ChColSecCode).center());
        tds::test::clickAndTypeOnX(g->viewport(), cell,
                                   row == 1 ? QStringList{QStringLiteral("2"), QStringLiteral("Return")}
                                            : QStringList{QStringLiteral("Return"), QStringLiteral("2"), QStringLiteral("Return")}, 12);
        EXPECT_EQ(tds::ui::DialogScript::pending(), 0) << "no list opened";
        EXPECT_EQ(g->TextMatrix(row, w->ChColSecCode).toStdString(), "206C");
        EXPECT_FALSE(g->TextMatrix(row, w->ChColTdsCode).isEmpty());
        if (HasFailure()) return;
    }
}

// The child above, run in an X server of its own.
TEST(CorrWindowOnX, AsUsersMeetThem) {
    const auto end = tds::test::runChildOnX(QStringLiteral("CorrWindow.OnX_The27EQSectionCellTakesDigitsAndEnter"), kOnX);
    if (!end) GTEST_SKIP() << "no Xvfb or xdotool";
    EXPECT_EQ(*end, tds::test::ChildEnd::Passed);
}

}  // namespace

// The rule of the grids in the correction's challan page: every kind of
// challan row (`challanRowKinds`, each new row marked "Add" from its mode
// list by "a", serials from 3 below the two filed challans), typed as one
// sequence straight after the Challan button at 12 ms a key and slowly,
// gives the same grid, totals and stored challans, and they are the rows
// meant.
TEST_F(CorrWindow, EveryKindOfChallanRowTypedAtTwelveMsIsTheRowTypedSlowly) {
    showTheSectionList();
    // The page opens on the first filed challan: Down to the first empty row.
    const QStringList keys = tds::test::keysOf(QStringLiteral("{Down}{Down}{Home}") +
                                               tds::test::challanRowKinds(QStringLiteral("194c"), QStringLiteral("a\r"), 3));
    const QStringList meant{QStringLiteral("1 194C 250.00 07/07/2023 00021"),
                            QStringLiteral("2 194C 1000.00 07/07/2023 00022"),
                            QStringLiteral("Add 3 194C 9000.00 07/07/2024 00013"),
                            QStringLiteral("Add 6 194C 7000.00 08/07/2024 00016"),
                            QStringLiteral("Add 5 194C 9000.00 07/07/2024 00013")};
    tds::test::sameRowsAtEverySpeed([&](int ms, tds::test::TypedRows& got) {
        TearDown();
        SetUp();
        showTheSectionList();
        fileStatement();
        Dialogs d;
        open();
        pick();
        answer();
        tds::test::answerChallanRowKinds();
        tds::test::clickThenTypeKeys(w->CmdPrevious, keys, ms);
        EXPECT_EQ(tds::ui::DialogScript::pending(), 0);
        ASSERT_EQ(page(), 2);
        const tds::ui::FlexGrid& g = *w->Flx1;
        EXPECT_EQ(tds::test::filledRows(g, w->ChColSrNo,
                                        {w->ChColUpdtMode, w->ChColSrNo, w->ChColSecCode, w->ChColTDS,
                                         w->ChColDtChallan, w->ChColChNo}),
                  meant);
        got.rows = tds::test::shownRows(g);
        got.totals << w->lblChAmtDed->text() << w->lblChTotTaxDed->text();
        QTest::mouseClick(w->CmdSaveChl, Qt::LeftButton);
        got.stored = storedCorrectionChallans();
        EXPECT_EQ(got.stored.filter(QStringLiteral("Add ")).size(), 3) << got.stored.join(u'\n').toStdString();
    });
}

// The keys typed on after the deductor is picked from its list reach the
// page's next answer, "Changes in Deductor or Responsible Person's
// Details", as a slow typist's do, never the quarter list above it: "y"
// answers the change, the statement picked stays the quarter's.
TEST_F(CorrWindow, KeysTypedAfterTheDeductorsPickReachThePagesNextAnswer) {
    fileStatement();
    for (int ms : {tds::test::kSlowTypistMs, 12}) {
        SCOPED_TRACE(std::to_string(ms) + " ms a key");
        Dialogs d;
        open();
        pickThenAnswerTheChange(*w, w->Combo1[3], ms);
        w.reset();
    }
}

// Tab walks the deductor page in its order, from the year to the clear box,
// past the boxes that only show the filed values and the statuses a pick
// fixed; Enter moves on in the same order.
TEST_F(CorrWindow, TabWalksTheDeductorPageInItsOrder) {
    fileStatement();
    Dialogs d;
    open();
    pick();
    const QStringList walk{
        "Text1_3",  "Combo1_3", "Text1_0",  "Combo1_6", "Text1_15", "Combo1_0", "Text1_17", "Text1_10",
        "Text1_14", "Text1_11", "Text1_25", "Text1_13", "Text1_4",  "Text1_5",  "Text1_6",  "Text1_12",
        "Combo1_4", "Text1_7",  "Text1_19", "Text1_8",  "Text1_22", "Text1_23", "Text1_9",  "Text1_24",
        "Text1_16", "Text1_2",  "Combo1_5", "Text1_20", "ChkDedrClear"};
    EXPECT_EQ(walkWithBothChanges(*w, &Frm2627_Q_NewLatest::SetChangeLocks, w->ChkDedrClear), walk);
    // Enter from the name's next answer goes on as Tab does.
    w->Combo1[6]->setFocus();
    tds::test::pressOnWindow(w->Combo1[6], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->Text1[15]);
}

namespace {
// The cells of a workbook row as the grid row they were written from shows
// them: a number as the grid's figure, a date as dd/mm/yyyy, a text as is
// (without the apostrophe before a formula-like one).
QString shownAs(const tds::files::Cell& cell, const QString& gridText) {
    using T = tds::files::Cell::Type;
    if (cell.type() == T::Number)
        return tds::values::numericValue(gridText) == tds::Decimal::tryFromDouble(cell.toNumber()).value_or(tds::Decimal())
                   ? gridText
                   : cell.toText();
    const QString text = cell.toText();
    return text.startsWith(u'\'') ? text.mid(1) : text;
}
} // namespace

// The challan and deductee pages' "Export to Excel", pressed as the user
// presses them, write workbooks of the grids' own columns (they were
// tab-separated text under .xls, which no workbook reader opens): the
// serial number or the deductee's name in column A, every other column
// under its heading, every held row's cells as the grid shows them, a name
// a spreadsheet would take for a formula as its text; the row keys of the
// challans stay out.
TEST_F(CorrWindow, TheExportsAreWorkbooksOfTheGridsRows) {
    fileStatement();
    fileDeducteeRow();
    db().execute(QStringLiteral("UPDATE DEDUCTEE_MASTER SET DNAME = '=Sunil Rao'"));
    using C = Frm2627_Q_NewLatest::Command;
    Frm2627_Q_NewLatest::SetCommandHandler(C::ExportChallan, &ExportCorrectionChallans);
    Frm2627_Q_NewLatest::SetCommandHandler(C::ExportDeductee, &ExportCorrectionDeductees);
    struct Unset {
        ~Unset() {
            Frm2627_Q_NewLatest::SetCommandHandler(C::ExportChallan, {});
            Frm2627_Q_NewLatest::SetCommandHandler(C::ExportDeductee, {});
        }
    } unset;
    Dialogs d;
    toChallans();
    ASSERT_EQ(page(), 2);
    struct Page { tds::ui::FlexGrid* grid; QPushButton* button; const char* file; const char* sheet; int first; int rows; };
    auto& p = static_cast<CorrectionDeducteePage&>(w->deductees());
    for (int k = 0; k < 2; ++k) {
        const Page pg = k == 0 ? Page{w->Flx1, w->cmdExportChallan, "ch.xlsx", "challan", w->ChColSrNo, 2}
                               : Page{w->Flx, w->cmdExportDeductee, "ded.xlsx", "deductee", p.ColDeName, 1};
        SCOPED_TRACE(pg.file);
        if (k == 1) {
            tds::test::mousePress(w->CmdNext);
            ASSERT_EQ(page(), 1);
        }
        const QString out = dir_->file(QString::fromLatin1(pg.file));
        tds::process::RecordingScope rec;
        tds::ui::DialogScript::answerSaveFile(out);
        tds::test::mousePress(pg.button);
        ASSERT_TRUE(QFile::exists(out)) << d.messages().join(u'\n').toStdString();
        const tds::files::Sheet s = tds::files::Workbook::read(out).requireSheet(QString::fromLatin1(pg.sheet));
        ASSERT_EQ(s.rowCount(), pg.rows + 1);
        EXPECT_EQ(s.cell(0, 0).toText(), pg.grid->TextMatrix(0, pg.first).simplified());
        // Each sheet column under the grid column of its heading, in the
        // grid's order past column A.
        std::vector<int> cols{pg.first};
        for (int c = 0; c < pg.grid->Cols(); ++c)
            if (c != pg.first && !(k == 0 && c == w->ChColInternalSrNo)) cols.push_back(c);
        ASSERT_EQ(s.columnCount() <= int(cols.size()), true);
        for (int r = 1; r <= pg.rows; ++r)
            for (int i = 0; i < int(cols.size()); ++i) {
                EXPECT_EQ(s.cell(0, i).toText(), pg.grid->TextMatrix(0, cols[size_t(i)]).simplified()) << i;
                EXPECT_EQ(shownAs(s.cell(r, i), pg.grid->TextMatrix(r, cols[size_t(i)])),
                          pg.grid->TextMatrix(r, cols[size_t(i)]).trimmed())
                    << "row " << r << " column " << cols[size_t(i)];
            }
        EXPECT_EQ(rec.requests().size(), 1u);
    }
    const tds::files::Sheet ded = tds::files::Workbook::read(dir_->file(QStringLiteral("ded.xlsx"))).requireSheet(QStringLiteral("deductee"));
    EXPECT_EQ(ded.cell(1, 0).toText(), QStringLiteral("'=Sunil Rao"));
}
