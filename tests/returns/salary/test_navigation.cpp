// The salary editor's pages: what a new window shows, the road from the
// deductor page through the challans and deductions to Form 27A or the
// salary details, the checks that keep a page, the keys, the floating cell
// editor, and command 4009.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include "salary_fixture.h"
#include "platform/ui/testing.h"
#include "returns/salary/SalaryCommands.h"
#include "shell/Dispatcher.h"
#include "support/window_keys.h"

using namespace salarytest;
using namespace tds::salary;

namespace {

// The calls the window makes into the grid pages.
struct Calls {
    QStringList log;
    bool dupChallan = true, saveChallan = true, dupDeductee = true, saveDeductee = true;
    void install(Frm24_Q_NewLatest& w) {
        auto note = [this](const char* what) { return [this, what] { log << QString::fromLatin1(what); }; };
        w.hooks.LoadChallanDetails = note("LoadChallan");
        w.hooks.LoadDeducteeDetails = note("LoadDeductee");
        w.hooks.LoadSalaryPage = note("LoadSalary");
        w.hooks.SetTotals = note("SetTotals");
        w.hooks.SetChlDedTotals = note("SetChlDedTotals");
        w.hooks.CheckDupChSrNo = [this] { log << "CheckDupChSrNo"; return dupChallan; };
        w.hooks.SaveChallanDetails = [this] { log << "SaveChallan"; return saveChallan; };
        w.hooks.CheckDupDDRecNo = [this] { log << "CheckDupDDRecNo"; return dupDeductee; };
        w.hooks.SaveDeducteeDetails = [this] { log << "SaveDeductee"; return saveDeductee; };
        w.hooks.SaveSalaryDetails = [this] { log << "SaveSalary"; return true; };
    }
};

int statementRows() { return DIZO_Main::Connection().scalar(QStringLiteral("SELECT COUNT(*) FROM DEDUCTOR_TRANS")).toInt(); }

class Salary24Navigation : public SalaryEditorTest {};

} // namespace

TEST_F(Salary24Navigation, ANewWindowShowsTheDeductorPageWithOnlyChallanOpen) {
    EXPECT_EQ(w().currentPage(), 0);
    EXPECT_FALSE(w().CmdNext->isEnabled());
    EXPECT_FALSE(w().CmdSalary->isEnabled());
    EXPECT_TRUE(w().CmdPrevious->isEnabled());
    EXPECT_TRUE(w().cmdDeductorDet->isEnabled());
    EXPECT_EQ(w().CmdDone->text(), QStringLiteral("&Close"));
    EXPECT_EQ(w().cmbQuarter->currentText(), QStringLiteral("Apr - Jun"));
    EXPECT_EQ(w().cmbTypeReturn->currentText(), QStringLiteral("Regular"));
    EXPECT_EQ(w().Text1[3]->text(), QStringLiteral("2024"));
    EXPECT_EQ(w().Text1[1]->text(), QStringLiteral("2024-25"));
    EXPECT_EQ(w().Text1[3]->property("Tag").toString(), QStringLiteral("0"));
    EXPECT_FALSE(w().SSTab->tabBar()->isVisibleTo(&w()));
    for (int page = 1; page < 7; ++page) EXPECT_FALSE(w().SSTab->TabEnabled(page)) << page;
    // The grids have their columns where the window's procedures look.
    EXPECT_EQ(w().flx->Cols(), DedCol::Count);
    EXPECT_EQ(w().flx->TextMatrix(0, DedCol::AmtPaid), QStringLiteral("Amount Paid / Credit"));
    EXPECT_EQ(w().Flx1->TextMatrix(0, ChlCol::InternalSrNo), QStringLiteral("Internal SerialNo"));
    EXPECT_EQ(w().flxSal->TextMatrix(0, SalCol::EmpFrom), QStringLiteral("Employment From Date"));
}

TEST_F(Salary24Navigation, AnIncompleteDeductorPageStaysWithItsMessage) {
    struct Case {
        const char* name;
        std::function<void(Frm24_Q_NewLatest&)> prepare;
        QString message;
    };
    const Case cases[] = {
        {"no deductor", [](Frm24_Q_NewLatest&) {}, QStringLiteral("Select the Deductor.")},
        {"TAN address change unanswered", [](Frm24_Q_NewLatest& w) { w.Combo1[0]->setCurrentIndex(-1); },
         QStringLiteral("Select Yes or No for \"Change of Address of TAN since last Return\".")},
        {"no state", [](Frm24_Q_NewLatest& w) { w.Combo1[2]->setCurrentIndex(-1); },
         QStringLiteral("Select State of Responsible person.")},
        {"responsible person's address change unanswered",
         [](Frm24_Q_NewLatest& w) { w.Combo1[5]->setCurrentIndex(-1); }, QStringLiteral("Select Yes or No for \"Change of Address of Responsible Person since last Return\".")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        leaveIncompleteDeductorPage(QString::fromLatin1(c.name) == QLatin1String("no deductor"), c.prepare);
        EXPECT_EQ(DialogScript::messages().last(), c.message);
        EXPECT_EQ(w().currentPage(), 0);
        EXPECT_FALSE(w().CmdNext->isEnabled());
        EXPECT_EQ(statementRows(), 0);
    }
}

TEST_F(Salary24Navigation, ATanAppliedForSkipsTheListsOfTheDeductorPage) {
    pick(1);
    w().Text1[14]->setText(QStringLiteral("TANAPPLIED"));
    w().Combo1[2]->setCurrentIndex(-1);
    press(w().CmdPrevious);
    EXPECT_EQ(w().currentPage(), 2);
    // Small letters are not the word: the lists are asked for.
    DialogScript::answerMessage(MsgResult::OK);
    press(w().cmdDeductorDet);
    w().Text1[14]->setText(QStringLiteral("tanapplied"));
    press(w().CmdPrevious);
    EXPECT_EQ(DialogScript::messages().last(), QStringLiteral("Select Yes or No for \"Change of Address of TAN since last Return\"."));
    EXPECT_EQ(w().currentPage(), 0);
}

// The quarter list drops below its box, and another quarter chosen from it
// with the mouse keeps the chosen deductor, as in the other editors: the
// statement of that quarter is shown, reached again through its challans.
TEST_F(Salary24Navigation, AQuarterChosenFromItsListKeepsTheDeductor) {
    w().show();
    QApplication::setActiveWindow(&w());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
    pick(1);
    completeDeductorPage();
    const QString name = w().Text1[0]->text();
    ASSERT_FALSE(name.isEmpty());
    QComboBox* quarters = w().cmbQuarter;
    QTest::mouseClick(quarters, Qt::LeftButton);
    QAbstractItemView* list = quarters->view();
    ASSERT_TRUE(list->isVisible());
    EXPECT_GE(list->window()->geometry().top(), quarters->mapToGlobal(QPoint(0, quarters->height() - 1)).y())
        << "the list covers its box";
    EXPECT_EQ(w().Text1[0]->text(), name);
    QTest::qWait(QApplication::doubleClickInterval() + 50);   // a list takes no click in its first moment
    const QRect third = list->visualRect(quarters->model()->index(2, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
    QApplication::processEvents();
    ASSERT_FALSE(list->isVisible());
    EXPECT_EQ(quarters->currentText(), QStringLiteral("Oct - Dec"));
    EXPECT_EQ(w().Text1[0]->text(), name);
    EXPECT_EQ(w().DeductorCode, 1);
    EXPECT_EQ(w().QuarterNo, 3);
    EXPECT_FALSE(w().CmdNext->isEnabled());   // the deductions are reached through the challans again
    completeDeductorPage();
    QTest::mouseClick(w().CmdPrevious, Qt::LeftButton);
    EXPECT_EQ(w().currentPage(), 2);
    EXPECT_TRUE(DialogScript::messages().isEmpty()) << DialogScript::messages().join(u'|').toStdString();
}

TEST_F(Salary24Navigation, AFirstQuarterStatementGoesChallansDeductionsForm27AAndBack) {
    Calls calls;
    calls.install(w());
    openChallans(1, 0);
    EXPECT_TRUE(w().CmdNext->isEnabled());
    EXPECT_EQ(w().DeductorCode, 1);
    EXPECT_EQ(w().PrevYear, QStringLiteral("2024"));
    EXPECT_EQ(w().QuarterNo, 1);
    // The statement's own deduction rows make the challan page's totals.
    EXPECT_EQ(calls.log, (QStringList{"LoadChallan", "LoadDeductee", "SetChlDedTotals", "SetTotals"}));
    EXPECT_EQ(w().Flx1->Col(), ChlCol::SrNo);

    calls.log.clear();
    press(w().CmdNext);
    EXPECT_EQ(w().currentPage(), 1);
    EXPECT_EQ(calls.log, (QStringList{"CheckDupChSrNo", "SaveChallan", "LoadDeductee", "SetChlDedTotals", "SetTotals"}));
    EXPECT_TRUE(w().cmdDed27ANew->isEnabled());
    EXPECT_TRUE(w().cmdDed27ANew->isVisibleTo(&w()));
    EXPECT_FALSE(w().CmdSalary->isEnabled());

    // "&Deductee" on its own page only refreshes the totals.
    calls.log.clear();
    press(w().CmdNext);
    EXPECT_EQ(calls.log, (QStringList{"SetChlDedTotals", "SetTotals"}));
    EXPECT_EQ(w().currentPage(), 1);

    calls.log.clear();
    press(w().cmdDed27ANew);
    EXPECT_EQ(w().currentPage(), 3);
    EXPECT_EQ(calls.log, (QStringList{"CheckDupDDRecNo", "SaveDeductee"}));
    EXPECT_EQ(w().txtF27[0]->text(), QStringLiteral("30/06/2023"));

    press(w().CmdPrevious);
    EXPECT_EQ(w().currentPage(), 2);
    EXPECT_FALSE(w().CmdSalary->isEnabled());

    press(w().cmdDeductorDet);
    EXPECT_EQ(w().currentPage(), 0);
    // The deductor stays chosen whole: the Deductee button with it; Salary
    // belongs to the fourth quarter.
    EXPECT_TRUE(w().CmdNext->isEnabled());
    EXPECT_FALSE(w().CmdSalary->isEnabled());
    for (int page = 1; page < 7; ++page) EXPECT_FALSE(w().SSTab->TabEnabled(page)) << page;
    EXPECT_TRUE(w().Frame[0]->isEnabled());
    EXPECT_FALSE(w().Frame[2]->isEnabled());
    // "D&eductor" on the deductor page does nothing.
    press(w().cmdDeductorDet);
    EXPECT_EQ(w().currentPage(), 0);
}

TEST_F(Salary24Navigation, TheFourthQuarterLeadsToTheSalaryDetails) {
    Calls calls;
    calls.install(w());
    openChallans(1, 3);
    press(w().CmdNext);
    ASSERT_EQ(w().currentPage(), 1);
    EXPECT_TRUE(w().CmdSalary->isEnabled());
    EXPECT_FALSE(w().cmdDed27ANew->isEnabled());
    // The Form 27A button keeps its place in every quarter, greyed here.
    EXPECT_TRUE(w().cmdDed27ANew->isVisibleTo(&w()));

    calls.log.clear();
    press(w().CmdSalary);
    EXPECT_EQ(w().currentPage(), 6);
    EXPECT_EQ(calls.log, (QStringList{"CheckDupDDRecNo", "SaveDeductee", "LoadSalary"}));
    // Coming from the deductions, the Form 27A page is filled on the way.
    EXPECT_EQ(w().txtF27[0]->text(), QStringLiteral("31/03/2024"));
    EXPECT_TRUE(w().cmd27ANew->isEnabled());
    EXPECT_EQ(w().flxSal->Col(), SalCol::Name);

    press(w().cmd27ANew);
    EXPECT_EQ(w().currentPage(), 3);
    press(w().CmdPrevious);
    EXPECT_EQ(w().currentPage(), 2);
    EXPECT_FALSE(w().CmdSalary->isEnabled());
}

TEST_F(Salary24Navigation, AFailedCheckOrSaveKeepsThePageAndItsButtons) {
    Calls calls;
    calls.install(w());
    openChallans();
    calls.log.clear();
    calls.dupChallan = false;
    press(w().CmdNext);
    EXPECT_EQ(w().currentPage(), 2);
    EXPECT_FALSE(calls.log.contains(QStringLiteral("SaveChallan")));

    calls.dupChallan = true;
    calls.saveChallan = false;
    const bool before = w().cmdDed27ANew->isEnabled();
    press(w().CmdNext);
    EXPECT_EQ(w().currentPage(), 2);
    EXPECT_EQ(w().cmdDed27ANew->isEnabled(), before);
    EXPECT_FALSE(calls.log.contains(QStringLiteral("LoadDeductee")));

    calls.saveChallan = true;
    press(w().CmdNext);
    ASSERT_EQ(w().currentPage(), 1);
    calls.saveDeductee = false;
    press(w().CmdPrevious);
    EXPECT_EQ(w().currentPage(), 1);
}

TEST_F(Salary24Navigation, DatesOutsideTheYearKeepTheDeducteeAndSalaryPages) {
    openChallans(1, 3);
    press(w().CmdNext);
    ASSERT_EQ(w().currentPage(), 1);
    w().flx->setTextMatrix(1, DedCol::ChSrNo, QStringLiteral("1"));
    w().flx->setTextMatrix(1, DedCol::Name, QStringLiteral("Asha Rao"));
    w().flx->setTextMatrix(1, DedCol::DtPayCredit, QStringLiteral("15/05/2023"));
    w().flx->setTextMatrix(1, DedCol::DtDeduction, QStringLiteral("15/05/2022"));
    DialogScript::answerMessage(MsgResult::OK);
    press(w().CmdPrevious);
    EXPECT_EQ(w().currentPage(), 1);
    ASSERT_FALSE(DialogScript::log().isEmpty());
    EXPECT_EQ(DialogScript::log().last().title, DIZO_Main::ProductName + QStringLiteral(" : Validator"));
    EXPECT_EQ(DialogScript::messages().last(),
              QStringLiteral("Invalid date reference(s) found. Please check Red Coloured Date reference(s).\n"
                             "Date should be between Year 2023 and 2024."));
    EXPECT_EQ(w().flx->CellForeColor(1, DedCol::DtDeduction), QColor(255, 0, 0));
    EXPECT_NE(w().flx->CellForeColor(1, DedCol::DtPayCredit), QColor(255, 0, 0));

    // A January date of the year before passes; two years before does not.
    w().flx->setTextMatrix(1, DedCol::DtDeduction, QStringLiteral("20/01/2023"));
    press(w().CmdSalary);
    ASSERT_EQ(w().currentPage(), 6);
    w().flxSal->setTextMatrix(1, SalCol::Name, QStringLiteral("Asha Rao"));
    w().flxSal->setTextMatrix(1, SalCol::EmpFrom, QStringLiteral("01/04/2022"));
    w().flxSal->setTextMatrix(1, SalCol::EmpTo, QStringLiteral("31/03/2024"));
    DialogScript::answerMessage(MsgResult::OK);
    press(w().CmdPrevious);
    EXPECT_EQ(w().currentPage(), 6);
    w().flxSal->setTextMatrix(1, SalCol::EmpFrom, QStringLiteral("01/01/2023"));
    press(w().CmdPrevious);
    EXPECT_EQ(w().currentPage(), 2);
}

TEST_F(Salary24Navigation, AnotherFormTagOnlyRefreshesTheTotals) {
    Calls calls;
    calls.install(w());
    openChallans();
    w().FormTag = QStringLiteral("26");
    calls.log.clear();
    press(w().CmdNext);
    EXPECT_EQ(w().currentPage(), 2);
    EXPECT_EQ(calls.log, (QStringList{"SetChlDedTotals", "SetTotals"}));
}

TEST_F(Salary24Navigation, CloseEndsTheWindowFromAnyPageWithoutSaving) {
    Calls calls;
    calls.install(w());
    openChallans();
    calls.log.clear();
    press(w().CmdDone);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window_.isNull());
    EXPECT_TRUE(calls.log.isEmpty());
}

TEST_F(Salary24Navigation, EnterMovesThroughTheDeductorPageButStaysInTheGrids) {
    w().show();
    w().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
    w().Text1[10]->setFocus();
    QTest::keyClick(w().Text1[10], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w().Combo1[5]);
    // Enter in a grid is the grid's own.
    w().EnableTab(1);
    w().flx->setFocus();
    w().flx->setRow(1);
    w().flx->setCol(DedCol::Name);
    QTest::keyClick(w().flx, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w().flx);
    w().EnableTab(0);
    // The name box takes every key for its pick list, Enter too.
    DialogScript::answerModal([](QDialog& d) { d.reject(); });
    w().Text1[0]->setFocus();
    QTest::keyClick(w().Text1[0], Qt::Key_Return);
    EXPECT_EQ(DialogScript::pending(), 0);
    // Delete only empties the box.
    pick(1);
    w().Text1[0]->setFocus();
    QTest::keyClick(w().Text1[0], Qt::Key_Delete);
    EXPECT_TRUE(w().Text1[0]->text().isEmpty());
    EXPECT_EQ(w().DeductorCode, 1);
    w().hide();
}

TEST_F(Salary24Navigation, TheFloatingEditorOpensOverTheCellWithTheTextAbove) {
    w().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w()));
    w().EnableTab(1);
    tds::ui::FlexGrid* g = w().flx;
    g->setTextMatrix(2, DedCol::AmtPaid, QStringLiteral("1500.00"));
    g->setRow(3);
    g->setCol(DedCol::AmtPaid);
    w().Set_Text(g, w().TxtGrd, ' ', true);
    EXPECT_TRUE(w().TxtGrd->isOpen());
    EXPECT_EQ(w().TxtGrd->text(), QStringLiteral("1500.00"));
    EXPECT_EQ(w().TxtGrd->row(), 3);
    EXPECT_TRUE(w().TxtGrd->lineEdit()->alignment() & Qt::AlignRight);
    EXPECT_EQ(w().TxtGrd->lineEdit()->palette().color(QPalette::Base), QColor(192, 255, 192));
    w().TxtGrd->hide();
    // A typed character replaces the whole text.
    w().Set_Text(g, w().TxtGrd, '7', true);
    EXPECT_EQ(w().TxtGrd->text(), QStringLiteral("7"));
    w().TxtGrd->hide();
    // Row 1 never borrows from the heading row.
    g->setTextMatrix(1, DedCol::AmtPaid, QString());
    g->setRow(1);
    w().Set_Text(g, w().TxtGrd, ' ', false);
    EXPECT_TRUE(w().TxtGrd->text().isEmpty());
}

TEST_F(Salary24Navigation, ExtensionsInstallTheirHooksOnEveryNewWindow) {
    int loads = 0;
    Frm24_Q_NewLatest::addExtension([&loads](Frm24_Q_NewLatest& win) {
        win.hooks.LoadDeducteeDetails = [&loads] { ++loads; };
        win.hooks.SetGrdCols = [&win] {
            win.flx->clear();
            win.flx->setCols(3);
            win.flx->setRows(5);
        };
    });
    delete window_.data();
    window_ = new Frm24_Q_NewLatest;
    Frm24_Q_NewLatest::clearExtensions();
    EXPECT_EQ(w().flx->Cols(), 3);   // the page's own layout ran at load
    openChallans();
    EXPECT_EQ(loads, 1);   // the challan page's totals are of the statement's rows
    press(w().CmdNext);
    EXPECT_EQ(loads, 2);
}

TEST_F(Salary24Navigation, Command4009OpensOneEditorWithItsCaption) {
    delete window_.data();
    RegisterSalaryCommands();
    tds::shell::Dispatcher::execute(kCmdForm24Q);
    Frm24_Q_NewLatest* first = Frm24_Q_NewLatest::openWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), QStringLiteral(" Form No 24Q"));
    EXPECT_EQ(first->FormTag, QStringLiteral("24"));
    ASSERT_NE(first->parentWidget(), nullptr);
    EXPECT_TRUE(frmMain::instance()->workspace()->subWindowList().contains(first->parentWidget()));
    first->setWindowTitle(QStringLiteral("changed"));
    tds::shell::Dispatcher::execute(kCmdForm24Q);
    EXPECT_EQ(Frm24_Q_NewLatest::openWindow(), first);
    EXPECT_EQ(first->windowTitle(), QStringLiteral(" Form No 24Q"));
    tds::shell::Dispatcher::unregisterEditor(tds::shell::Dispatcher::Editor::Salary);
    window_ = first;
}

// F5 (Change Year) on the deductor page of the editor in the main window
// asks about what was typed there before the editor closes; Cancel keeps
// the editor and the typing.
TEST_F(Salary24Navigation, F5OnTheDeductorPageAsksAboutWhatWasTyped) {
    delete window_.data();
    RegisterSalaryCommands();
    frmMain* main = frmMain::instance();
    main->show();
    QApplication::setActiveWindow(main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    tds::shell::Dispatcher::execute(kCmdForm24Q);
    window_ = Frm24_Q_NewLatest::openWindow();
    ASSERT_FALSE(window_.isNull());
    pick(1);
    tds::test::clickOnWindow(w().Text1[10]);
    ASSERT_EQ(QApplication::focusWidget(), w().Text1[10]);
    tds::test::typeOnWindow(w().Text1[10], QStringLiteral("Ravi"));
    const QString typed = w().Text1[10]->text();
    ASSERT_FALSE(typed.isEmpty());
    QWindow* window = main->windowHandle();
    tds::test::answerShownBox([window] { QTest::keyClick(window, Qt::Key_F5); }, QStringLiteral("Cancel"));
    ASSERT_FALSE(window_.isNull());
    EXPECT_EQ(w().Text1[10]->text(), typed);
    tds::shell::Dispatcher::unregisterEditor(tds::shell::Dispatcher::Editor::Salary);
}
