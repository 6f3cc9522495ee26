// The 24Q correction window driven offscreen: opening from the program's
// command, the header seeded from the filed statement and read back from the
// correction table column by column, the deductor checks and locks, the
// moves with their hooks, failed saves, the clear boxes, the grid menu and
// the challan export.
#include <gtest/gtest.h>
#include <map>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include "platform/files/workbook.h"
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "platform/process/process.h"
#include "platform/ui/grid.h"
#include "returns/common/GridTransfer.h"
#include "returns/nonsalary/EditorServices.h"
#include "revised/Frm24CorrWindow.h"
#include "revised/RevisedCommands.h"
#include "revised_support.h"
#include "shell/DIZO_Main.h"
#include "shell/Dispatcher.h"
#include "support/typing.h"
#include "support/window_keys.h"

using namespace tds::revised;
using revised_test::Dialogs;
using tds::db::Value;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Hooks that record the moves' calls and can be told to fail one.
struct RecordingHooks : Corr24PageHooks {
    QStringList* calls;
    QString failing;
    QStringList deleted;
    explicit RecordingHooks(QStringList* c) : calls(c) {}
    bool step(const char* n) {
        *calls << QString::fromLatin1(n);
        return failing != QLatin1String(n);
    }
    bool LoadDeducteeDetails() override { return step("LoadDed"); }
    bool SaveDeducteeDetails() override { return step("SaveDed"); }
    bool LoadChallanDetails() override { return step("LoadChl"); }
    bool SaveChallanDetails() override { return step("SaveChl"); }
    bool LoadDeducteeDetails_Salary() override { return step("LoadSal"); }
    bool SaveSalaryDetails() override { return step("SaveSal"); }
    bool CheckDupChSrNo() override { return step("DupCh"); }
    bool CheckDupDDRecNo() override { return step("DupDD"); }
    bool CheckDupSDRecNo() override { return step("DupSD"); }
    bool DeleteStoredRow(tds::ui::FlexGrid& g, int row) override {
        deleted << g.TextMatrix(row, 1);
        return g.TextMatrix(row, 1) != QLatin1String("kept");
    }
};

class Corr24Window : public revised_test::RunTest {
public:
    Corr24Window() : RunTest("2024") {}
    void SetUp() override {
        RunTest::SetUp();
        answerDeductorList();
        addDeductor();
        Frm24_Q_NewLatest::SetHooksFactory([this](Frm24_Q_NewLatest&) {
            auto h = std::make_unique<RecordingHooks>(&calls);
            hooks = h.get();
            return h;
        });
    }
    void TearDown() override {
        w.reset();
        Frm24_Q_NewLatest::SetHooksFactory({});
        RunTest::TearDown();
    }
    int count(const QString& table) { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table)).toInt(); }

    // The filed header of quarter 2.
    void fileStatement() {
        db().execute(QStringLiteral(
            "INSERT INTO DEDUCTOR_TRANS (SRNO, DRCODE, prev_year, FMNo, quarter, FQUARTER, ChAddr, StDed, PerName, Desig, "
            "ACKNO, DrPan, RESPSTATE, CHRESADDR, MediaUsed, ETDSASS, RecptNo, OthInfo, STDCODE, RESPADD1, NOMEDIA, "
            "DTPERIOD) VALUES (5, 70000, '2024', '24', 'Y', 2, 'N', 'K', 'Ravi Kumar', 'Manager', 'MUMA09999Z', "
            "'AAACA0000A', '27', 'N', 'DVD', 'Yes', '123456789012345', 'filed note', '022', 'Flat 4', 1, '2023-09-30')"));
    }
    void open() { showWindow(w); }
    void pick(int quarterIndex = 1) {
        w->cmbQuarter->setCurrentIndex(quarterIndex);
        pickDeductor(*w);
    }
    void answer() {
        w->Combo1[0]->setCurrentIndex(1);
        w->Combo1[5]->setCurrentIndex(1);
    }
    // The window opened, the deductor picked, the questions answered, and
    // on to the challan tab.
    void toChallans() {
        open();
        pick();
        answer();
        tds::test::mousePress(w->CmdPrevious);
    }
    // A filed statement, on through the challans and the deductees to the
    // Form 27A tab.
    void toForm27A() {
        fileStatement();
        toChallans();
        tds::test::mousePress(w->CmdNext);
        tds::test::mousePress(w->cmd27ADed);
    }
    int tab() const { return w->SSTab->currentIndex(); }

    std::unique_ptr<Frm24_Q_NewLatest> w;
    QStringList calls;
    RecordingHooks* hooks = nullptr;
};

TEST_F(Corr24Window, TheProgramsCommandOpensTheWindow) {
    scope_.reset();
    RegisterRevisedCommands();
    DIZO_Main::DatabasePath = databasePath();
    DIZO_Main::PrevEnd = QStringLiteral("2024");
    Dialogs d;
    bool seen = false;
    d.modal([&](QDialog& dlg) {
        auto* win = dynamic_cast<Frm24_Q_NewLatest*>(&dlg);
        ASSERT_NE(win, nullptr);
        seen = true;
        EXPECT_EQ(win->property("Tag").toString(), QStringLiteral("24"));
        EXPECT_EQ(win->windowTitle(), QStringLiteral(" Form No 24Q"));
        EXPECT_TRUE(State().FromSalaryReturn);
        EXPECT_EQ(win->Text1[3]->text(), QStringLiteral("2024"));
        EXPECT_EQ(win->Text1[1]->text(), QStringLiteral("2024-25"));
        EXPECT_EQ(win->Flx1->Cols(), 40);
        EXPECT_EQ(win->Flx1->Rows(), 20);
        EXPECT_EQ(win->Flx1->TextMatrix(0, win->ChlSRNO), QStringLiteral("Internal SerialNo"));
        EXPECT_EQ(win->Flx1->ColComboList(win->Updt_Code), QStringLiteral("Add|Update"));
        EXPECT_EQ(win->SSTab->currentIndex(), 0);
        EXPECT_FALSE(win->CmdNext->isEnabled());
        EXPECT_FALSE(win->CmdSalary->isEnabled());
        EXPECT_EQ(win->cmbTypeReturn->currentIndex(), 1);
        EXPECT_EQ(win->Combo1[6]->currentText(), QStringLiteral("No"));
        EXPECT_TRUE(win->Text1[17]->isReadOnly());
        tds::test::mousePress(win->CmdDone);
        EXPECT_FALSE(State().FromSalaryReturn);
    });
    tds::shell::Dispatcher::execute(5003);
    EXPECT_TRUE(seen);
    tds::shell::Dispatcher::unregisterComponent(tds::shell::Dispatcher::kRevisedReturns);
    for (const char* n : {"FORM24Q4", "FORM26Q", "FORM27Q", "FORM27EQ"}) unregisterCorrectionWindow(QString::fromLatin1(n));
    DIZO_Main::DatabasePath.clear();
    DIZO_Main::PrevEnd.clear();
}

// The assessment year is the year ended and the next year's two digits,
// across a century too; a year ended too short is refused and sets nothing.
TEST_F(Corr24Window, TheYearEndedSetsTheAssessmentYear) {
    Dialogs d;
    w = std::make_unique<Frm24_Q_NewLatest>();
    struct Case { const char* end; bool ok; const char* year; } cases[] = {
        {"2024", true, "2024-25"}, {"2009", true, "2009-10"}, {"2099", true, "2099-00"}, {"", false, "2099-00"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.end);
        w->Text1[3]->setText(QString::fromLatin1(k.end));
        EXPECT_EQ(w->Text1_Validate(3), k.ok);
        EXPECT_EQ(w->Text1[1]->text(), QString::fromLatin1(k.year));
    }
}

TEST_F(Corr24Window, LocksFollowTheTwoChangeLists) {
    Dialogs d;
    open();
    struct Case { int ch6, ch5; bool dedr, resp; } cases[] = {
        {1, 1, false, false}, {0, 1, true, false}, {1, 0, false, true}, {0, 0, true, true}, {-1, -1, false, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.ch6 * 10 + k.ch5);
        w->Combo1[6]->setCurrentIndex(k.ch6);
        w->Combo1[5]->setCurrentIndex(k.ch5);
        w->LockDeductorFields();
        EXPECT_EQ(w->Combo1[0]->isEnabled(), k.dedr);
        EXPECT_EQ(w->Combo1[5]->isEnabled(), k.dedr);
        for (int i : {14, 16, 20}) EXPECT_EQ(w->Text1[size_t(i)]->isReadOnly(), !k.dedr) << i;
        EXPECT_EQ(w->Combo1[2]->isEnabled(), k.resp);
        for (int i : {10, 13, 11, 2, 7, 18, 8, 15, 21, 25}) EXPECT_EQ(w->Text1[size_t(i)]->isReadOnly(), !k.resp) << i;
    }
}

TEST_F(Corr24Window, FiledHeaderSeedsTheCorrectionThenItsRowIsReadBack) {
    fileStatement();
    Dialogs d;
    open();
    pick();
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("ACME TRADERS"));
    EXPECT_EQ(w->Text1[14]->text(), QStringLiteral("MUMA01234B"));
    EXPECT_EQ(w->Text1[17]->text(), QStringLiteral("MUMA09999Z"));   // Last TAN from ACKNO
    EXPECT_EQ(w->Text1[19]->text(), QStringLiteral("AAACA0000A"));   // Last PAN from DrPan
    EXPECT_EQ(w->Text1[20]->text(), QStringLiteral("AAACA1234F"));
    EXPECT_EQ(w->Text1Tag(3), QStringLiteral("0"));
    EXPECT_EQ(w->cmbTypeReturn->currentText(), QStringLiteral("Revised Return"));
    EXPECT_EQ(w->txtF27[2]->text(), QStringLiteral("123456789012345"));
    EXPECT_EQ(w->txtF27[0]->text(), QStringLiteral("30/09/2023"));
    EXPECT_EQ(w->Text1[2]->text(), QStringLiteral("Flat 4"));
    EXPECT_FALSE(w->Combo1[1]->isEnabled());
    EXPECT_FALSE(w->Combo1[7]->isEnabled());

    // Changed under the two change lists, then stored by the move.
    w->Combo1[6]->setCurrentIndex(0);
    w->Combo1[5]->setCurrentIndex(0);
    w->Combo1[0]->setCurrentIndex(1);
    w->Text1[16]->setText(QStringLiteral("  Pune Branch "));
    w->Text1[8]->setText(QStringLiteral("22334455"));
    tds::test::mousePress(w->CmdPrevious);
    ASSERT_EQ(tab(), 2);
    EXPECT_TRUE(w->CmdNext->isEnabled());
    EXPECT_EQ(w->Text1Tag(3), QStringLiteral("1"));
    EXPECT_EQ(w->CurDrCode, 70000);
    EXPECT_EQ(w->CurPrevYear, QStringLiteral("2024"));
    EXPECT_EQ(w->CurFQuarter, 2);
    const char* cols = "SRNO || '|' || Prev_Year || '|' || DRCODE || '|' || ChAddr || '|' || StDed || '|' || PerName || '|' "
                       "|| Desig || '|' || Quarter || '|' || FMNo || '|' || RESPADD1 || '|' || RESPSTATE || '|' || RESPPH "
                       "|| '|' || ASTYR || '|' || MediaUsed || '|' || NoMedia || '|' || DIZOAss || '|' || ETDSASS || '|' "
                       "|| COALESCE(DtPeriod, '') || '|' || ACKNO || '|' || BranchDiv || '|' || RRRNum || '|' || RetType "
                       "|| '|' || FQuarter || '|' || OthInfo || '|' || LastTan || '|' || STDCODE || '|' || ChResAddr || "
                       "'|' || DrPan || '|' || LastPAN || '|' || ChDedrResDet || '|' || LastDedType";
    EXPECT_EQ(value(QStringLiteral("SELECT %1 FROM DEDUCTOR_TRANS_CORR").arg(QString::fromLatin1(cols))),
              QStringLiteral("1|2024|70000|N|K|Ravi Kumar|Manager|Y|24|Flat 4|27|22334455|2024-25|DVD|1|Yes|Yes|"
                             "2023-09-30|MUMA01234B|Pune Branch|123456789012345|1|2|filed note|MUMA09999Z|022|Y|"
                             "AAACA1234F|AAACA0000A|Y|9"));

    // Back to the header, changed again: the same row is updated, the first
    // LastDedType kept; the token shows padded to 15 from the correction row.
    tds::test::mousePress(w->cmdDeductorDet);
    ASSERT_EQ(tab(), 0);
    w->Combo1[7]->setCurrentIndex(0);
    w->txtF27[2]->setText(QStringLiteral("000000000000077"));
    w->Text1[18]->setText(QStringLiteral("011"));
    tds::test::mousePress(w->CmdPrevious);
    ASSERT_EQ(tab(), 2);
    EXPECT_EQ(count(QStringLiteral("DEDUCTOR_TRANS_CORR")), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT RRRNum || '|' || STDCODE || '|' || LastDedType FROM DEDUCTOR_TRANS_CORR")),
              QStringLiteral("77|011|9"));
    w.reset();
    open();
    pick();
    EXPECT_EQ(w->Text1Tag(3), QStringLiteral("1"));
    EXPECT_EQ(w->txtF27[2]->text(), QStringLiteral("000000000000077"));
    EXPECT_EQ(w->Text1[16]->text(), QStringLiteral("Pune Branch"));
    EXPECT_EQ(w->Combo1[6]->currentText(), QStringLiteral("Yes"));
    EXPECT_EQ(w->Combo1[7]->currentIndex(), 8);   // LastDedType 9
}

// Another quarter's header never stays in the boxes: the deductor is picked
// again and every box is filled from that quarter's statement only.
TEST_F(Corr24Window, AChangedQuarterClearsTheDeductorAndTheNextLoadEmptiesTheHeader) {
    fileStatement();
    Dialogs d;
    open();
    pick();
    w->txtF27[8]->setText(QStringLiteral("left over"));
    w->Combo1[6]->setCurrentIndex(0);
    w->cmbQuarter->setCurrentIndex(2);
    EXPECT_EQ(w->Text1[0]->text(), QString());
    EXPECT_EQ(w->Text1Tag(0), QString());
    EXPECT_EQ(w->CurDrCode, 0);
    d.ok();
    pickDeductor(*w);
    EXPECT_EQ(d.messages().value(0), QStringLiteral("Regular Entries Not Found for 3 Quarter"));
    EXPECT_EQ(w->txtF27[8]->text(), QString());
    EXPECT_EQ(w->Combo1[6]->currentText(), QStringLiteral("No"));
    EXPECT_EQ(w->Text1[10]->text(), QString());
    EXPECT_FALSE(w->CmdPrevious->isEnabled());
}

TEST_F(Corr24Window, TheDeductorTabIsCheckedBeforeItIsLeft) {
    fileStatement();
    struct Case {
        const char* message;
        std::function<void(Corr24Window&, Frm24_Q_NewLatest&)> arrange;
    } cases[] = {
        {"Select the Deductor.", [](Corr24Window&, Frm24_Q_NewLatest&) {}},
        {"Enter Assessment Year.", [](Corr24Window& t, Frm24_Q_NewLatest& x) { t.pick(); x.Text1[1]->clear(); }},
        {"Select Yes or No for \"Change of Address of TAN since last Return\".",
         [](Corr24Window& t, Frm24_Q_NewLatest& x) { t.pick(); x.Combo1[6]->setCurrentIndex(0); x.Combo1[0]->setCurrentIndex(-1); }},
        {"Select State of Responsible person.",
         [](Corr24Window& t, Frm24_Q_NewLatest& x) { t.pick(); t.answer(); x.Combo1[2]->setCurrentIndex(-1); }},
        {"Select Yes or No for \"Change of Address of Responsible Person since last Return\".", [](Corr24Window& t, Frm24_Q_NewLatest& x) {
             t.pick(); x.Combo1[0]->setCurrentIndex(1); x.Combo1[5]->setCurrentIndex(-1); }},
        {"Select Status of Deductor.",
         [](Corr24Window& t, Frm24_Q_NewLatest& x) { t.pick(); t.answer(); x.Combo1[7]->setCurrentIndex(-1); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.message);
        Dialogs d;
        open();
        k.arrange(*this, *w);
        calls.clear();
        d.ok();
        tds::test::mousePress(w->CmdPrevious);
        EXPECT_EQ(d.messages().value(0), QString::fromLatin1(k.message));
        EXPECT_EQ(tab(), 0);
        EXPECT_TRUE(calls.isEmpty());
        EXPECT_EQ(count(QStringLiteral("DEDUCTOR_TRANS_CORR")), 0);
        w.reset();
    }
    // A TAN of "TANAPPLIED" lets the header through with the lists unanswered.
    Dialogs d;
    open();
    pick();
    w->Text1[14]->setText(QStringLiteral(" TANAPPLIED "));
    w->Combo1[2]->setCurrentIndex(-1);
    EXPECT_TRUE(w->CheckDeductor());
    // A picked deductor without the window's code: the name box's code is
    // taken and the check goes on.
    w->CurDrCode = 0;
    EXPECT_TRUE(w->CheckDeductor());
    EXPECT_EQ(w->CurDrCode, 70000);
}

// The moves of 13.101 by tab: what each calls, where it lands, and that a
// failed step stays on the tab.
TEST_F(Corr24Window, MovesCallTheTabsStepsAndStopWhereOneFails) {
    fileStatement();
    db().execute(QStringLiteral("UPDATE DEDUCTOR_TRANS SET FQUARTER = 4"));
    Dialogs d;
    open();
    pick(3);
    answer();
    calls.clear();
    tds::test::mousePress(w->CmdPrevious);
    ASSERT_EQ(tab(), 2);
    EXPECT_EQ(calls, QStringList({"LoadChl", "LoadDed"}));   // the challan tab's totals are of the rows
    EXPECT_FALSE(w->CmdSalary->isEnabled());
    EXPECT_TRUE(w->Label6_3->isVisibleTo(w.get()));
    calls.clear();
    tds::test::mousePress(w->CmdNext);
    ASSERT_EQ(tab(), 1);
    EXPECT_EQ(calls, QStringList({"DupCh", "SaveChl", "LoadDed"}));
    EXPECT_TRUE(w->CmdSalary->isEnabled());   // quarter 4
    EXPECT_FALSE(w->cmd27ADed->isEnabled());
    calls.clear();
    tds::test::mousePress(w->CmdSalary);
    ASSERT_EQ(tab(), 6);
    EXPECT_EQ(calls, QStringList({"DupDD", "SaveDed", "LoadSal"}));
    calls.clear();
    tds::test::mousePress(w->cmd27ANew);
    ASSERT_EQ(tab(), 3);
    EXPECT_EQ(calls, QStringList({"DupSD", "SaveSal"}));
    EXPECT_EQ(w->txtF27[0]->text(), QStringLiteral("31/03/2024"));
    calls.clear();
    tds::test::mousePress(w->CmdSalary);   // from Form 27A: not reloaded
    ASSERT_EQ(tab(), 6);
    EXPECT_TRUE(calls.isEmpty());
    tds::test::mousePress(w->CmdPrevious);
    ASSERT_EQ(tab(), 2);
    EXPECT_FALSE(w->CmdSalary->isEnabled());

    struct Fail { const char* step; QPushButton* Frm24_Q_NewLatest::*button; int from; } fails[] = {
        {"DupCh", &Frm24_Q_NewLatest::CmdNext, 2},
        {"SaveChl", &Frm24_Q_NewLatest::CmdNext, 2},
        {"LoadDed", &Frm24_Q_NewLatest::CmdNext, 2},
    };
    for (const Fail& f : fails) {
        SCOPED_TRACE(f.step);
        hooks->failing = QString::fromLatin1(f.step);
        tds::test::mousePress((w.get()->*f.button));
        EXPECT_EQ(tab(), f.from);
    }
    for (const char* step : {"LoadChl", "LoadDed"}) {
        SCOPED_TRACE(step);
        hooks->failing = QString::fromLatin1(step);
        tds::test::mousePress(w->cmdDeductorDet);
        ASSERT_EQ(tab(), 0);
        EXPECT_FALSE(w->CmdNext->isEnabled());
        tds::test::mousePress(w->CmdPrevious);
        EXPECT_EQ(tab(), 0);
    }
}

TEST_F(Corr24Window, DeductorAndCloseAskBeforeRowsTypedSinceTheSaveAreLost) {
    fileStatement();
    Dialogs d;
    toChallans();
    ASSERT_EQ(tab(), 2);
    w->Flx1->setTextMatrix(1, 1, QStringLiteral("5"));
    EXPECT_TRUE(w->GridChanged());
    // Cancel stays with the rows, on the tab and in the window.
    tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::Cancel);
    tds::test::mousePress(w->cmdDeductorDet);
    EXPECT_EQ(tab(), 2);
    tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::Cancel);
    QTest::mouseClick(w->CmdDone, Qt::LeftButton);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->GridChanged());
    EXPECT_FALSE(calls.contains(QStringLiteral("SaveChl")));
    // Yes saves through the tab's check and save; a failing save stays.
    hooks->failing = QStringLiteral("SaveChl");
    calls.clear();
    d.yes();
    tds::test::mousePress(w->cmdDeductorDet);
    EXPECT_EQ(tab(), 2);
    EXPECT_EQ(calls, QStringList({"DupCh", "SaveChl"}));
    hooks->failing.clear();
    d.yes();
    tds::test::mousePress(w->cmdDeductorDet);
    EXPECT_EQ(tab(), 0);
    EXPECT_FALSE(w->GridChanged());
    EXPECT_EQ(d.messages().size(), 4);
}

TEST_F(Corr24Window, AFailedHeaderSaveLeavesTableAndTagAsTheyWere) {
    fileStatement();
    db().execute(QStringLiteral("CREATE TRIGGER stop AFTER INSERT ON DEDUCTOR_TRANS_CORR "
                                "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    Dialogs d;
    open();
    pick();
    answer();
    calls.clear();
    d.ok();
    tds::test::mousePress(w->CmdPrevious);
    EXPECT_EQ(tab(), 0);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(d.messages().value(0).contains(QStringLiteral("disk full")));
    EXPECT_EQ(w->Text1Tag(3), QStringLiteral("0"));
    EXPECT_EQ(count(QStringLiteral("DEDUCTOR_TRANS_CORR")), 0);
    db().execute(QStringLiteral("DROP TRIGGER stop"));
    tds::test::mousePress(w->CmdPrevious);
    EXPECT_EQ(tab(), 2);
    EXPECT_EQ(w->Text1Tag(3), QStringLiteral("1"));
    // An update whose row went is told, not silent.
    db().execute(QStringLiteral("DELETE FROM DEDUCTOR_TRANS_CORR"));
    tds::test::mousePress(w->cmdDeductorDet);
    d.ok();
    tds::test::mousePress(w->CmdPrevious);
    EXPECT_EQ(tab(), 0);
    EXPECT_TRUE(d.messages().value(1).contains(QStringLiteral("no longer stored")));
}

TEST_F(Corr24Window, Form27AIsLoadedPaddedAndStoredByTheTab) {
    fileStatement();
    Dialogs d;
    toChallans();
    tds::test::mousePress(w->CmdNext);
    ASSERT_EQ(tab(), 1);
    tds::test::mousePress(w->cmd27ADed);
    ASSERT_EQ(tab(), 3);
    EXPECT_EQ(w->txtF27[0]->text(), QStringLiteral("30/09/2023"));
    w->txtF27[2]->setText(QStringLiteral("000000000000123"));
    w->txtF27[5]->setText(QStringLiteral(" Pune "));
    w->txtF27[6]->setText(QStringLiteral("15/10/2023"));
    w->cmbTDSAsse->setCurrentIndex(1);
    tds::test::mousePress(w->CmdPrevious);
    ASSERT_EQ(tab(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT RRRNum || '|' || Place || '|' || RDate || '|' || ETDSASS || DIZOAss || '|' || "
                                   "RetType FROM DEDUCTOR_TRANS_CORR")),
              QStringLiteral("123|Pune|2023-10-15|NoNo|1"));
    w->txtF27[2]->clear();
    EXPECT_TRUE(w->Load27ADetails());
    EXPECT_EQ(w->txtF27[2]->text(), QStringLiteral("000000000000123"));
    // The update is in a transaction: a failure stores nothing and is told.
    db().execute(QStringLiteral("CREATE TRIGGER stop AFTER UPDATE ON DEDUCTOR_TRANS_CORR "
                                "BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    w->txtF27[5]->setText(QStringLiteral("Nagpur"));
    d.ok();
    EXPECT_FALSE(w->Update27ADetails());
    EXPECT_EQ(value(QStringLiteral("SELECT Place FROM DEDUCTOR_TRANS_CORR")), QStringLiteral("Pune"));
    db().execute(QStringLiteral("DROP TRIGGER stop"));
}

// The receipt number typed key by key comes in capitals and is stored when
// the box is left on the Form 27A tab.
TEST_F(Corr24Window, TheReceiptBoxTypesCapitalsAndIsStoredWhenLeft) {
    Dialogs d;
    toForm27A();
    ASSERT_EQ(tab(), 3);
    w->txtAckQtr->clear();
    QTest::mouseClick(w->txtAckQtr, Qt::LeftButton);
    QTest::keyClicks(w->txtAckQtr, QStringLiteral("ab12c"));
    EXPECT_EQ(w->txtAckQtr->text(), QStringLiteral("AB12C"));
    QTest::mouseClick(w->txtF27[5], Qt::LeftButton);
    EXPECT_EQ(value(QStringLiteral("SELECT QtrAckNo FROM DEDUCTOR_TRANS_CORR")), QStringLiteral("AB12C"));
    EXPECT_TRUE(d.messages().isEmpty()) << d.messages().join(u'|').toStdString();
}

// "Period Ending Date:" and "Date:" typed key by key: with the slashes,
// without, over the date they hold; leaving a box tells nothing, and the
// tab stores the dates typed last.
TEST_F(Corr24Window, Form27ADateBoxesTakeDatesTypedWithOrWithoutSlashes) {
    Dialogs d;
    toForm27A();
    ASSERT_EQ(tab(), 3);
    tds::test::typeDatesIntoBox(w->txtF27[0], "30/09/2023");
    QTest::mouseClick(w->txtF27[5], Qt::LeftButton);
    tds::test::typeDatesIntoBox(w->txtF27[6], "15/10/2023");
    QTest::mouseClick(w->txtF27[5], Qt::LeftButton);
    tds::test::mousePress(w->CmdPrevious);
    ASSERT_EQ(tab(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT DTPERIOD || '|' || RDate FROM DEDUCTOR_TRANS_CORR")),
              QStringLiteral("2023-09-30|2023-10-15"));
    EXPECT_TRUE(d.messages().isEmpty()) << d.messages().join(u'|').toStdString();
}

// Each clear box deletes its own table's rows of this statement only.
TEST_F(Corr24Window, ClearBoxesDeleteOnlyTheirRows) {
    fileStatement();
    Dialogs d;
    toChallans();
    ASSERT_EQ(tab(), 2);
    auto seed = [this] {
        db().execute(QStringLiteral("DELETE FROM CHALLAN_TRANS_CORR"));
        db().execute(QStringLiteral("DELETE FROM [24_DEDUCTEE_TRANS_CORR]"));
        db().execute(QStringLiteral("DELETE FROM [24_SALARY_TRANS_CORR]"));
        for (int q : {2, 3}) {
            db().execute(QStringLiteral("INSERT INTO CHALLAN_TRANS_CORR (DRCODE, PREV_YEAR, FMNO, FQUARTER) VALUES "
                                        "(70000, '2024', '24', ?)"), {q});
            db().execute(QStringLiteral("INSERT INTO CHALLAN_TRANS_CORR (DRCODE, PREV_YEAR, FMNO, FQUARTER) VALUES "
                                        "(70000, '2024', '26', ?)"), {q});
            db().execute(QStringLiteral("INSERT INTO [24_DEDUCTEE_TRANS_CORR] (DRCODE, PREV_YEAR, FQUARTER) VALUES "
                                        "(70000, '2024', ?)"), {q});
            db().execute(QStringLiteral("INSERT INTO [24_SALARY_TRANS_CORR] (DRCODE, PREV_YEAR, FQUARTER) VALUES "
                                        "(70000, '2024', ?)"), {q});
        }
    };
    struct Case { int tab; QCheckBox* Frm24_Q_NewLatest::*box; int challans, deductees, salaries; const char* reload; } cases[] = {
        {2, &Frm24_Q_NewLatest::ChkChallanClear, 3, 2, 2, "LoadChl"},
        {1, &Frm24_Q_NewLatest::ChkDedClear, 4, 1, 2, "LoadDed"},
        {6, &Frm24_Q_NewLatest::ChkSalaryClear, 4, 2, 1, "LoadSal"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reload);
        seed();
        w->EnableTab(k.tab);
        QCheckBox* box = w.get()->*k.box;
        d.no();
        tds::test::mousePress(box);   // No: nothing deleted, the box stays ticked
        EXPECT_TRUE(box->isChecked());
        EXPECT_EQ(count(QStringLiteral("CHALLAN_TRANS_CORR")), 4);
        tds::test::mousePress(box);   // unticked: asks nothing
        calls.clear();
        d.yes();
        tds::test::mousePress(box);
        EXPECT_FALSE(box->isChecked());
        EXPECT_EQ(calls.value(0), QString::fromLatin1(k.reload));
        EXPECT_EQ(count(QStringLiteral("CHALLAN_TRANS_CORR")), k.challans);
        EXPECT_EQ(count(QStringLiteral("24_DEDUCTEE_TRANS_CORR")), k.deductees);
        EXPECT_EQ(count(QStringLiteral("24_SALARY_TRANS_CORR")), k.salaries);
    }
    // A failing delete is rolled back and told; nothing is reloaded.
    seed();
    w->EnableTab(2);
    db().execute(QStringLiteral("CREATE TRIGGER stop AFTER DELETE ON CHALLAN_TRANS_CORR "
                                "BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    calls.clear();
    d.yes();
    d.ok();
    tds::test::mousePress(w->ChkChallanClear);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(count(QStringLiteral("CHALLAN_TRANS_CORR")), 4);
    db().execute(QStringLiteral("DROP TRIGGER stop"));

    // The deductor box: the header row goes, the filed header comes back.
    w->EnableTab(0);
    ASSERT_EQ(count(QStringLiteral("DEDUCTOR_TRANS_CORR")), 1);
    w->Text1[10]->setText(QStringLiteral("Changed"));
    d.yes();
    tds::test::mousePress(w->ChkDedrClear);
    EXPECT_EQ(count(QStringLiteral("DEDUCTOR_TRANS_CORR")), 0);
    EXPECT_EQ(w->Text1[10]->text(), QStringLiteral("Ravi Kumar"));
    EXPECT_EQ(w->Text1Tag(3), QStringLiteral("0"));
    EXPECT_FALSE(w->ChkDedrClear->isChecked());
    EXPECT_FALSE(w->Combo1[1]->isEnabled());
}

TEST_F(Corr24Window, MenuCommandsActOnTheGridTheMenuWasOpenedOver) {
    Dialogs d;
    open();
    auto* g = w->Flx1;
    w->setMenuGrid(g);
    g->setTextMatrix(1, 1, QStringLiteral("7"));
    g->setTextMatrix(2, 1, QStringLiteral("kept"));
    g->setTextMatrix(3, 1, QStringLiteral("9"));
    g->select(1, 1, 3, 1);
    d.yes();
    w->mnuDelRows_Click();
    EXPECT_EQ(hooks->deleted, QStringList({"7", "kept", "9"}));
    EXPECT_EQ(g->TextMatrix(1, 1), QString());
    EXPECT_EQ(g->TextMatrix(2, 1), QStringLiteral("kept"));   // its delete failed: the row stays
    EXPECT_EQ(g->TextMatrix(3, 1), QString());
    g->setTextMatrix(1, 2, QStringLiteral("192"));
    g->select(1, 2, 3, 2);
    w->mnuFillDown_Click();
    EXPECT_EQ(g->TextMatrix(3, 2), QStringLiteral("192"));
    d.yes();
    w->mnuClear_Click();
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(g->TextMatrix(r, 2), QString());
}

TEST_F(Corr24Window, TheChallanExportLeavesOutTheRowKeys) {
    Dialogs d;
    open();
    w->EnableTab(2);
    w->Flx1->setRows(2);
    w->Flx1->setTextMatrix(1, w->ChSrNo, QStringLiteral("1"));
    w->Flx1->setTextMatrix(1, w->AmtDed, QStringLiteral("250.00"));
    w->Flx1->setTextMatrix(1, w->ChlSRNO, QStringLiteral("44"));
    // A workbook of the challan import's layout (the name typed gets the
    // workbook's ending), without the row keys.
    const QString out = dir_->file(QStringLiteral("Form24ChRevExport.xlsx"));
    tds::process::RecordingScope rec;
    tds::ui::DialogScript::answerSaveFile(dir_->file(QStringLiteral("Form24ChRevExport.xls")));
    EXPECT_EQ(w->cmdExportChallan_Click(), out);
    const tds::files::Sheet s = tds::files::Workbook::read(out).requireSheet(QStringLiteral("challan"));
    ASSERT_EQ(s.rowCount(), 2);
    // The serial first, which every challan row fills (a filed row not
    // changed has no mode), then the grid's columns in order.
    EXPECT_EQ(s.cell(0, 0).toText(), QStringLiteral("Sr. No."));
    EXPECT_EQ(s.cell(0, 1).toText(), QStringLiteral("Updation Mode for Challan (Add/Update)"));
    EXPECT_EQ(s.cell(0, 3).toText(), QStringLiteral("TDS Rs"));
    for (int c = 0; c < s.columnCount(); ++c) {
        EXPECT_NE(s.cell(0, c).toText(), QStringLiteral("Internal SerialNo"));
        EXPECT_NE(s.cell(1, c).toText(), QStringLiteral("44"));
    }
    EXPECT_EQ(s.cell(1, 0).toText(), QStringLiteral("1"));
    EXPECT_EQ(s.cell(1, 3).toNumber(), 250);
    ASSERT_EQ(rec.requests().size(), 1u);
    // A file that cannot be written is told and opens nothing.
    tds::ui::DialogScript::answerSaveFile(dir_->file(QStringLiteral("no-such-folder/x.xls")));
    d.ok();
    EXPECT_EQ(w->cmdExportChallan_Click(), QString());
    EXPECT_EQ(rec.requests().size(), 1u);
}

} // namespace
namespace {
// Every tab shows its buttons in the same places on every visit, at the
// screen size the program is used at.
TEST_F(Corr24Window, EachTabsButtonsKeepTheirPlacesOnEveryVisit) {
    fileStatement();
    db().execute(QStringLiteral("UPDATE DEDUCTOR_TRANS SET FQUARTER = 4"));
    Dialogs d;
    open();
    w->resize(1366, 768);
    pick(3);
    answer();
    std::map<int, std::map<QString, QRect>> first;
    auto visit = [&](QPushButton* move, int wantTab) {
        if (move) QTest::mouseClick(move, Qt::LeftButton);
        ASSERT_EQ(tab(), wantTab);
        QTest::qWait(5);
        std::map<QString, QRect> now;
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->isVisible()) now[b->text()] = QRect(b->mapTo(w.get(), QPoint(0, 0)), b->size());
        auto [at, fresh] = first.emplace(wantTab, now);
        if (!fresh) EXPECT_EQ(now, at->second) << "tab " << wantTab;
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        visit(nullptr, 0);
        visit(w->CmdPrevious, 2);
        visit(w->CmdNext, 1);
        visit(w->CmdSalary, 6);
        visit(w->cmd27ANew, 3);
        visit(w->CmdSalary, 6);
        visit(w->cmdDeductorDet, 0);
    }
}
}

// The keys typed on after the deductor is picked from its list reach the
// tab's next answer, "Changes in Deductor or Responsible Person's
// Details", as a slow typist's do, never the quarter list above it: "y"
// answers the change, the statement picked stays the quarter's.
TEST_F(Corr24Window, KeysTypedAfterTheDeductorsPickReachTheTabsNextAnswer) {
    fileStatement();
    for (int ms : {tds::test::kSlowTypistMs, 12}) {
        SCOPED_TRACE(std::to_string(ms) + " ms a key");
        Dialogs d;
        open();
        pickThenAnswerTheChange(*w, w->cmbQuarter, ms);
        w.reset();
    }
}

// Tab walks the deductor tab in the order of the other corrections' page,
// from the year to the clear box and the new deductor's button, past the
// boxes that only show the filed values and the statuses a pick fixed.
TEST_F(Corr24Window, TabWalksTheDeductorTabInItsOrder) {
    fileStatement();
    Dialogs d;
    open();
    pick();
    const QStringList walk{
        "Text1_3",  "cmbQuarter", "Text1_0",  "Combo1_6", "Text1_14", "Combo1_0", "Text1_16", "Text1_10",
        "Text1_13", "Text1_11",   "Text1_25", "Text1_2",  "Text1_4",  "Text1_5",  "Text1_6",  "Text1_12",
        "Combo1_2", "Text1_7",    "Text1_18", "Text1_8",  "Text1_22", "Text1_23", "Text1_9",  "Text1_24",
        "Text1_15", "Text1_21",   "Combo1_5", "Text1_20", "ChkDedrClear", "CmdAdd"};
    EXPECT_EQ(walkWithBothChanges(*w, &Frm24_Q_NewLatest::LockDeductorFields, w->CmdAdd), walk);
}
