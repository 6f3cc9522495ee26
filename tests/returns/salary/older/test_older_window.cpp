// The older 24Q editor's window: what "&New" on the workspace opens, what a
// new window shows, the road between its four pages with the checks that
// keep a page, the deductor page's loading and its store in DEDUCTOR_TRANS,
// and the Form 27A page.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QWindow>
#include "older_fixture.h"
#include "support/child_process.h"
#include "support/typing.h"
#include "shell/Dispatcher.h"
#include "support/window_keys.h"

using namespace oldertest;

namespace {

struct Calls {
    QStringList log;
    bool dupChallan = true, saveChallan = true, saveDeductee = true;
    void install(Frm24_Q_NewLatest& w) {
        auto note = [this](const char* what) { return [this, what] { log << QString::fromLatin1(what); }; };
        w.hooks.LoadChallanDetails = note("LoadChallan");
        w.hooks.LoadDeducteeDetails = note("LoadDeductee");
        w.hooks.SetTotals = note("SetTotals");
        w.hooks.SetTotals_Challan = note("SetTotals_Challan");
        w.hooks.SetChlDedTotals = note("SetChlDedTotals");
        w.hooks.SetGrdColor = [] {};
        w.hooks.CheckDupChSrNo = [this] { log << "CheckDupChSrNo"; return dupChallan; };
        w.hooks.SaveChallanDetails = [this] { log << "SaveChallan"; return saveChallan; };
        w.hooks.SaveDeducteeDetails = [this] { log << "SaveDeductee"; return saveDeductee; };
        w.hooks.cmdEFile_Click = note("EFile");
    }
};

int statementRows() { return DIZO_Main::Connection().scalar(QStringLiteral("SELECT COUNT(*) FROM DEDUCTOR_TRANS")).toInt(); }

tds::db::Recordset header() {
    return DIZO_Main::Connection().query(QStringLiteral("SELECT * FROM DEDUCTOR_TRANS ORDER BY SRNO"));
}

class OlderWindow : public OlderEditorTest {};

} // namespace

TEST_F(OlderWindow, TheWorkspacesNewOpensOneOlderEditorAndRaisesItAgain) {
    delete window_.data();
    frmMain* main = frmMain::instance();
    QMenu* menu = main->workspaceMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("&New"));
    DIZO_Main::FormNo = QStringLiteral("26");
    menu->actions().first()->trigger();
    Frm24_Q_NewLatest* w = Frm24_Q_NewLatest::openOlderWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->older());
    EXPECT_EQ(w->objectName(), QStringLiteral("Frm24_Q"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" Form No 24Q"));
    EXPECT_EQ(w->FormTag, QStringLiteral("24"));
    EXPECT_TRUE(DIZO_Main::FromSalaryReturn);
    EXPECT_EQ(DIZO_Main::FormNo, QStringLiteral("24"));
    EXPECT_EQ(Frm24_Q_NewLatest::openWindow(), nullptr);   // not the quarterly editor
    // Again: the same window, given its caption again.
    w->setWindowTitle(QStringLiteral("something else"));
    main->mnuWorkspaceNew_Click();
    EXPECT_EQ(Frm24_Q_NewLatest::openOlderWindow(), w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" Form No 24Q"));
    EXPECT_EQ(main->workspace()->subWindowList().size(), 1);
    // Close clears the flag.
    tds::test::mousePress(w->CmdDone);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(DIZO_Main::FromSalaryReturn);
}

// As the user does it: a right-button press on the workspace shows the menu,
// and a click on "&New" in it opens the older editor.
TEST_F(OlderWindow, ARightPressOnTheWorkspaceShowsNewWhichOpensTheOlderEditor) {
    delete window_.data();
    frmMain* main = frmMain::instance();
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    QWidget* area = main->workspace()->viewport();
    ASSERT_TRUE(area->isVisible());
    ASSERT_GT(area->height(), 20);
    // Through the window, as a real press comes (that is what makes the
    // context menu event).
    QWindow* handle = main->windowHandle();
    const QPoint at = handle->mapFromGlobal(area->mapToGlobal(area->rect().center()));
    QTest::mouseClick(handle, Qt::RightButton, {}, at);
    QMenu* menu = main->workspaceMenu();
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) << "no menu on a right press";
    ASSERT_EQ(menu->actions().size(), 1);
    QAction* item = menu->actions().first();
    EXPECT_EQ(item->text(), QStringLiteral("&New"));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    Frm24_Q_NewLatest* w = Frm24_Q_NewLatest::openOlderWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" Form No 24Q"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(DIZO_Main::FromSalaryReturn);
    tds::test::mousePress(w->CmdDone);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(OlderWindow, ANewWindowShowsThreeQuartersFourPagesAndTheOlderGrids) {
    EXPECT_EQ(w().currentPage(), 0);
    EXPECT_FALSE(w().CmdNext->isEnabled());
    EXPECT_TRUE(w().CmdPrevious->isEnabled());
    EXPECT_FALSE(w().CmdSalary->isVisibleTo(&w()));
    ASSERT_EQ(w().cmbQuarter->count(), 3);
    EXPECT_EQ(w().cmbQuarter->itemText(2), QStringLiteral("Oct - Dec"));
    EXPECT_EQ(w().cmbQuarter->currentText(), QStringLiteral("Apr - Jun"));
    EXPECT_EQ(w().cmbTypeReturn->currentText(), QStringLiteral("Regular"));
    EXPECT_EQ(w().Text1[3]->text(), QStringLiteral("2024"));
    ASSERT_EQ(w().Combo1[1]->count(), 2);
    EXPECT_EQ(w().Combo1[1]->itemText(0), QStringLiteral("Central / State Govt."));
    EXPECT_TRUE(w().Combo1[1]->isEnabled());
    // Boxes of the later layout are not on the older pages.
    for (int i : {17, 19, 22, 23}) EXPECT_FALSE(w().Text1[size_t(i)]->isVisibleTo(&w())) << i;
    // (pages other than the current one are hidden as a whole)
    EXPECT_TRUE(w().cmbRetrnFiledEarlier->isHidden());
    EXPECT_TRUE(w().cmdValidate->isHidden());
    EXPECT_FALSE(w().cmdDedGenFVU->isHidden());
    EXPECT_FALSE(w().cmdDed27ANew->isHidden());
    // The 48- and 20-column grids.
    EXPECT_EQ(w().flx->Cols(), 48);
    EXPECT_EQ(w().flx->Rows(), 20);
    EXPECT_EQ(w().flx->TextMatrix(0, 0), QStringLiteral("Challan SrNo"));
    EXPECT_EQ(w().flx->TextMatrix(0, 3), QStringLiteral("Employee Name"));
    EXPECT_EQ(w().flx->TextMatrix(0, 46), QStringLiteral("Hidden Decode"));
    EXPECT_EQ(w().flx->ColWidth(3), 2500);
    EXPECT_EQ(w().flx->ColWidth(12), 1500);
    EXPECT_EQ(w().flx->ColWidth(13), 0);
    EXPECT_EQ(w().Flx1->Cols(), 20);
    EXPECT_EQ(w().Flx1->TextMatrix(0, 7), QStringLiteral("Total Tax Deposit"));
    EXPECT_EQ(w().Flx1->TextMatrix(0, 19), QStringLiteral("Internal SerialNo"));
    EXPECT_EQ(w().Flx1->ColWidth(19), 0);
}

TEST_F(OlderWindow, TheDeductorPageIsCheckedBeforeItsHeaderIsStored) {
    struct Case {
        const char* name;
        std::function<void(Frm24_Q_NewLatest&)> prepare;
        QString message;
    };
    const Case cases[] = {
        {"no deductor", [](Frm24_Q_NewLatest&) {}, QStringLiteral("Select the Deductor.")},
        {"no status", [](Frm24_Q_NewLatest& w) { w.Combo1[1]->setCurrentIndex(-1); },
         QStringLiteral("Select Status of Deductor.")},
        {"no state", [](Frm24_Q_NewLatest& w) { w.Combo1[2]->setCurrentIndex(-1); },
         QStringLiteral("Select State of Responsible person.")},
        {"TAN change unanswered", [](Frm24_Q_NewLatest& w) { w.Combo1[0]->setCurrentIndex(-1); },
         QStringLiteral("Select Yes or No for \"Change of Address of TAN since last Return\".")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        leaveIncompleteDeductorPage(QString::fromLatin1(c.name) == QLatin1String("no deductor"), c.prepare);
        EXPECT_EQ(DialogScript::messages().last(), c.message);
        EXPECT_EQ(w().currentPage(), 0);
        EXPECT_EQ(statementRows(), 0);
    }
}

TEST_F(OlderWindow, TheHeaderIsInsertedOnceThenUpdatedWithTheOlderColumns) {
    Calls calls;
    calls.install(w());
    pick(1);
    EXPECT_EQ(w().Text1[14]->text(), QStringLiteral("DELA12345B"));
    EXPECT_EQ(w().Text1[2]->text(), QStringLiteral("12 Ring Road"));
    completeDeductorPage();
    w().Text1[18]->setText(QStringLiteral("0261"));
    w().txtF27[3]->setText(QStringLiteral("2x"));
    press(w().CmdPrevious);
    ASSERT_EQ(w().currentPage(), 2);
    // The statement's own deduction rows make the challan page's totals.
    EXPECT_EQ(calls.log,
              (QStringList{"LoadChallan", "LoadDeductee", "SetTotals_Challan", "SetChlDedTotals", "SetTotals"}));
    EXPECT_TRUE(w().CmdNext->isEnabled());
    ASSERT_EQ(statementRows(), 1);
    tds::db::Recordset r = header();
    EXPECT_EQ(r.text(QStringLiteral("SRNO")), QStringLiteral("1"));
    EXPECT_EQ(w().Text1[3]->property("Tag").toString(), QStringLiteral("1"));
    EXPECT_EQ(r.text(QStringLiteral("Prev_Year")), QStringLiteral("2024"));
    EXPECT_EQ(r.text(QStringLiteral("StDed")), QStringLiteral("O"));
    EXPECT_EQ(r.text(QStringLiteral("ChAddr")), QStringLiteral("N"));
    EXPECT_EQ(r.text(QStringLiteral("ChResAddr")), QStringLiteral("Y"));
    EXPECT_EQ(r.text(QStringLiteral("FMNo")), QStringLiteral("24"));
    EXPECT_EQ(r.field(QStringLiteral("FQuarter")).toInt(), 1);
    EXPECT_EQ(r.text(QStringLiteral("STDCODE")), QStringLiteral("261"));
    EXPECT_EQ(r.field(QStringLiteral("NoMedia")).toInt(), 2);
    EXPECT_EQ(r.text(QStringLiteral("ACKNO")), QStringLiteral("DELA12345B"));
    EXPECT_EQ(r.field(QStringLiteral("RetType")).toInt(), 0);
    EXPECT_EQ(r.text(QStringLiteral("ASTYR")), QStringLiteral("2024-25"));

    // Another form's column of the row is left alone by the older store.
    db().execute(QStringLiteral("UPDATE DEDUCTOR_TRANS SET CITCity = 'Delhi', RespPerPAN = 'ABCDE1234F'"));
    press(w().cmdDeductorDet);
    EXPECT_FALSE(w().CmdNext->isEnabled());
    w().Text1[10]->setText(QStringLiteral("Sita Rao"));
    press(w().CmdPrevious);
    ASSERT_EQ(statementRows(), 1);
    r = header();
    EXPECT_EQ(r.text(QStringLiteral("PerName")), QStringLiteral("Sita Rao"));
    EXPECT_EQ(r.text(QStringLiteral("CITCity")), QStringLiteral("Delhi"));
    EXPECT_EQ(r.text(QStringLiteral("RespPerPAN")), QStringLiteral("ABCDE1234F"));
}

TEST_F(OlderWindow, AStoredHeaderOrAnotherFormsStatementFillsTheDeductorPage) {
    // A 26Q statement of the same quarter lends its responsible person and status.
    db().execute(QStringLiteral(
        "INSERT INTO DEDUCTOR_TRANS (SRNO, PREV_YEAR, DRCODE, FMNO, FQUARTER, PerName, Desig, FName, StDed, ChAddr, "
        "ChResAddr, BranchDiv) VALUES (7, '2024', 1, '26', 1, 'Anil Shah', 'CFO', 'Ram Shah', 'C', 'Y', 'N', 'North')"));
    pick(1);
    EXPECT_EQ(w().Text1[3]->property("Tag").toString(), QStringLiteral("0"));
    EXPECT_EQ(w().Text1[10]->text(), QStringLiteral("Anil Shah"));
    EXPECT_EQ(w().Combo1[1]->currentIndex(), 0);
    EXPECT_EQ(w().Combo1[0]->currentIndex(), 0);
    EXPECT_EQ(w().Combo1[5]->currentIndex(), 1);
    EXPECT_EQ(w().Text1[16]->text(), QStringLiteral("North"));
    // The second quarter has none: the lists lose their choice.
    pick(1, 1);
    EXPECT_EQ(w().Combo1[1]->currentIndex(), -1);
    EXPECT_TRUE(w().Text1[10]->text().isEmpty());
    // A stored 24Q header of the quarter is the page's.
    db().execute(QStringLiteral(
        "INSERT INTO DEDUCTOR_TRANS (SRNO, PREV_YEAR, DRCODE, FMNO, FQUARTER, PerName, StDed, RESPADD1, MEDIAUSED, "
        "NOMEDIA, ETDSASS, ACODE, PLACE, RetType, QtrAckNo) VALUES (9, '2024', 1, '24', 2, 'Meena Iyer', 'O', "
        "'Flat 9', 'DVD', 1, 'Yes', 'AO-5', 'Pune', 0, 'ACK-1')"));
    pick(1, 1);
    EXPECT_EQ(w().Text1[3]->property("Tag").toString(), QStringLiteral("9"));
    EXPECT_EQ(w().Text1[10]->text(), QStringLiteral("Meena Iyer"));
    EXPECT_EQ(w().Text1[2]->text(), QStringLiteral("Flat 9"));
    EXPECT_EQ(w().Combo1[1]->currentIndex(), 1);
    EXPECT_EQ(w().cmbMedia->currentText(), QStringLiteral("DVD"));
    EXPECT_EQ(w().txtF27[5]->text(), QStringLiteral("Pune"));
}

TEST_F(OlderWindow, ADeductorWaitingForItsTanShowsTheApplicationAndSkipsTheLists) {
    pick(2);
    EXPECT_EQ(w().Text1[14]->text(), QStringLiteral("ACK778899"));
    // With the application's number in the TAN box the lists are asked for;
    // with "TANAPPLIED" they are not.
    DialogScript::answerMessage(MsgResult::OK);
    press(w().CmdPrevious);
    EXPECT_EQ(DialogScript::messages().last(), QStringLiteral("Select Yes or No for \"Change of Address of TAN since last Return\"."));
    w().Text1[14]->setText(QStringLiteral("TANAPPLIED"));
    press(w().CmdPrevious);
    EXPECT_EQ(w().currentPage(), 2);
    EXPECT_EQ(header().text(QStringLiteral("StDed")), QString());
}

TEST_F(OlderWindow, TheNavigationRunsTheOlderStepsInOrder) {
    Calls calls;
    calls.install(w());
    openChallans();
    calls.log.clear();

    // Challans -> deductees: duplicate check, date check, save, load, Form 27A filled.
    press(w().CmdNext);
    EXPECT_EQ(w().currentPage(), 1);
    EXPECT_EQ(calls.log, (QStringList{"CheckDupChSrNo", "SaveChallan", "LoadDeductee", "SetChlDedTotals", "SetTotals"}));
    EXPECT_EQ(w().txtF27[0]->text(), QStringLiteral("30/06/2023"));

    // "&Deductee" on the deductees stores them and stays.
    calls.log.clear();
    press(w().CmdNext);
    EXPECT_EQ(w().currentPage(), 1);
    EXPECT_EQ(calls.log, (QStringList{"SaveDeductee", "SetTotals", "SetChlDedTotals"}));

    // "C&hallan" from the deductees: reloaded, nothing stored.
    calls.log.clear();
    press(w().CmdPrevious);
    EXPECT_EQ(w().currentPage(), 2);
    EXPECT_EQ(calls.log, (QStringList{"LoadChallan", "SetTotals_Challan"}));

    // A failed challan save keeps the page.
    calls.saveChallan = false;
    calls.log.clear();
    press(w().CmdNext);
    EXPECT_EQ(w().currentPage(), 2);
    EXPECT_EQ(calls.log, (QStringList{"CheckDupChSrNo", "SaveChallan"}));
    calls.saveChallan = true;
    press(w().CmdNext);

    // Form 27A and back to the challans: not read again.
    press(w().cmdDed27ANew);
    ASSERT_EQ(w().currentPage(), 3);
    w().txtF27[5]->setText(QStringLiteral("  Surat  "));
    w().cmbTDSAsse->setCurrentIndex(0);
    w().txtFileAck->setText(QStringLiteral("ACK-42"));
    calls.log.clear();
    press(w().CmdPrevious);
    EXPECT_EQ(w().currentPage(), 2);
    EXPECT_EQ(calls.log, (QStringList{"SetTotals_Challan"}));
    tds::db::Recordset r = header();
    EXPECT_EQ(r.text(QStringLiteral("PLACE")), QStringLiteral("Surat"));
    EXPECT_EQ(r.text(QStringLiteral("ETDSASS")), QStringLiteral("Yes"));
    EXPECT_EQ(r.text(QStringLiteral("DIZOAss")), QStringLiteral("Yes"));
    EXPECT_EQ(r.text(QStringLiteral("QtrAckNo")), QStringLiteral("ACK-42"));

    // "Generate FV&U..." stores the rows before the file; a failed store writes none.
    press(w().CmdNext);
    calls.saveDeductee = false;
    calls.log.clear();
    press(w().cmdDedGenFVU);
    EXPECT_EQ(calls.log, (QStringList{"SaveDeductee"}));
    calls.saveDeductee = true;
    calls.log.clear();
    press(w().cmdDedGenFVU);
    EXPECT_EQ(calls.log, (QStringList{"SaveDeductee", "EFile"}));

    // "D&eductor" from any page: "&Deductee" closed until "C&hallan" again.
    press(w().cmdDeductorDet);
    EXPECT_EQ(w().currentPage(), 0);
    EXPECT_FALSE(w().CmdNext->isEnabled());
}

TEST_F(OlderWindow, ABadDateOnTheChallansKeepsThePageAndStoresNothing) {
    Calls calls;
    calls.install(w());
    openChallans();
    w().Flx1->setTextMatrix(1, 0, QStringLiteral("1"));
    w().Flx1->setTextMatrix(1, 2, QStringLiteral("100"));
    w().Flx1->setTextMatrix(1, 10, QStringLiteral("15/04/2022"));
    calls.log.clear();
    DialogScript::answerMessage(MsgResult::OK);
    press(w().CmdNext);
    EXPECT_EQ(w().currentPage(), 2);
    EXPECT_TRUE(DialogScript::messages().last().contains(QStringLiteral("Date should be between Year 2023 and 2024.")));
    EXPECT_EQ(calls.log, (QStringList{"CheckDupChSrNo"}));
}

TEST_F(OlderWindow, TheForm27ADateBoxesTakeDatesTypedWithOrWithoutSlashes) { typeTheForm27ADateBoxes(); }

namespace {

// No key ends the program: Delete, Backspace and typing on every column of
// the older editor's deduction and challan grids, the keys sent as an X
// server sends them, in a child process so that a crash is reported.
TEST_F(OlderWindow, EveryKeyOnEveryColumnChild) {
    if (tds::test::childSetting("TDS_EVERY_KEY_CHILD").isEmpty()) GTEST_SKIP() << "run by NoKeyOnAnyColumnEndsTheProgram";
    for (int page : {2, 1}) {
        SCOPED_TRACE(page);
        w().EnableTab(page);
        tds::ui::FlexGrid* g = page == 1 ? w().flx : w().Flx1;
        for (int c = 0; c < g->Cols(); ++c) g->setTextMatrix(1, c, QStringLiteral("12"));
        tds::test::pressKeysOnEveryColumn(*g, 1);
    }
}

TEST(EveryKey, NoKeyOnAnyColumnOfTheOlderEditorsGridsEndsTheProgram) {
    EXPECT_EQ(tds::test::runChild(QStringLiteral("OlderWindow.EveryKeyOnEveryColumnChild"),
                                  {{QStringLiteral("TDS_EVERY_KEY_CHILD"), QStringLiteral("1")}}),
              tds::test::ChildEnd::Passed);
}

} // namespace
