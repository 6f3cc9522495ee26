// The pages installed in the salary statement editor: a challan and an
// employee deduction row entered through the window's grids, its pick lists
// and Save buttons, found again by a window opened afterwards.
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <tuple>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>
#include "platform/ui/tabdialog.h"
#include "masters/PickListWindow.h"
#include "platform/core/settings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "returns/salary/Frm24_Q_NewLatest.h"
#include "returns/salary/Grid24Columns.h"
#include "returns/salary/Grid24Plugin.h"
#include "shell/DIZO_Main.h"
#include "shell/frmMain.h"
#include "support/child_process.h"
#include "support/program_session.h"
#include "support/testsupport.h"
#include "support/typing.h"
#include "support/window_keys.h"

namespace Ded = tds::salary::grid24::Ded;
namespace Chl = tds::salary::grid24::Chl;
using tds::db::Value;
using tds::salary::Frm24_Q_NewLatest;
using tds::ui::DialogScript;

namespace {

class WindowPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        session_ = std::make_unique<tds::test::ProgramSession>(
            QStringLiteral("2025"), [](const QString& t) { ADD_FAILURE() << "unexpected dialog: " << t.toStdString(); });
        Frm24_Q_NewLatest::clearExtensions();
        tds::salary::InstallGrid24Pages();
        db().execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME) VALUES (5, 'Deductor')"));
        db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, Ded_Category) "
                                    "VALUES (11, 'Meena', 'AAAPM1111A', 5, 'W')"));
    }
    void TearDown() override {
        frmMain::destroyInstance();
        Frm24_Q_NewLatest::clearExtensions();
        DIZO_Main::PrevEnd.clear();
        session_.reset();
    }
    tds::db::Connection& db() { return DIZO_Main::Connection(); }

    static std::unique_ptr<Frm24_Q_NewLatest> window() {
        auto w = std::make_unique<Frm24_Q_NewLatest>();
        w->DeductorCode = 5;
        w->PrevYear = QStringLiteral("2025");
        w->QuarterNo = 1;
        return w;
    }
    // Chooses the list's entry that the typed text finds.
    static void choose(const QString& text) {
        DialogScript::answerModal([text](QDialog& d) {
            auto* list = dynamic_cast<tds::masters::PickListWindow*>(&d);
            ASSERT_NE(list, nullptr);
            QTest::keyClicks(list->findBox(), text);
            QTest::keyClick(list->findBox(), Qt::Key_Return);
        });
    }

    // The editor at 1366 x 768, shown and the active window.
    static std::unique_ptr<Frm24_Q_NewLatest> shownEditor() {
        auto w = std::make_unique<Frm24_Q_NewLatest>();
        w->resize(1366, 768);
        w->show();
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    // The deductor page of a new window filled: the deductor from its list
    // (a key in the box), the boxes its check asks for.
    static void fillDeductorPage(Frm24_Q_NewLatest& w) {
        choose(QStringLiteral("eductor"));
        w.Text1[0]->setFocus();
        QTest::keyClick(w.Text1[0], Qt::Key_D);
        w.Combo1[0]->setCurrentIndex(1);
        w.Combo1[5]->setCurrentIndex(0);
    }

private:
    std::unique_ptr<tds::test::ProgramSession> session_;
};

} // namespace

TEST_F(WindowPagesTest, RowsEnteredThroughTheWindowAreThereWhenItOpensAgain) {
    {
        auto w = window();
        tds::ui::FlexGrid& flx = *w->flx;
        tds::ui::FlexGrid& flx1 = *w->Flx1;
        // Laid out by the pages when the window loaded.
        EXPECT_EQ(flx.Cols(), Ded::Count);
        EXPECT_EQ(flx.TextMatrix(0, Ded::SecCode), QStringLiteral("Section  Code"));
        EXPECT_TRUE(flx.ColHidden(Ded::InternalSrNo));
        EXPECT_EQ(flx1.ColComboList(Chl::BookEntry), QStringLiteral("Y|N"));
        QStringList items;
        for (QAction* a : w->mnuShort->actions())
            if (!a->isSeparator()) items << a->text();
        EXPECT_EQ(items, (QStringList{"Print Challan", "F&ill", "&Delete Rows", "&Clear", "&Find...",
                                      "Paste from Excel", "Functions", "Verify PAN"}));

        w->resize(1400, 800);
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));

        w->EnableTab(2);
        flx1.setTextMatrix(1, Chl::SrNo, QStringLiteral("1"));
        flx1.setTextMatrix(1, Chl::SecCode, QStringLiteral("92B"));
        flx1.setTextMatrix(1, Chl::TDS, QStringLiteral("100.00"));
        // Each Save says in the status line what it stored.
        QStatusBar* line = frmMain::instance()->statusBar();
        QTest::mouseClick(w->CmdSavechl, Qt::LeftButton);
        ASSERT_EQ(flx1.TextMatrix(1, Chl::InternalSrNo), QStringLiteral("1"));
        EXPECT_EQ(line->currentMessage(), QStringLiteral("1 challan row saved."));
        line->clearMessage();

        w->EnableTab(1);
        flx.setFocus();
        flx.select(1, Ded::ChSrNo);
        choose(QStringLiteral("1"));
        QTest::keyClick(&flx, Qt::Key_Space);
        EXPECT_EQ(flx.TextMatrix(1, Ded::ChSrNo), QStringLiteral("1"));
        EXPECT_EQ(flx.TextMatrix(1, Ded::SecCode), QStringLiteral("92B"));
        flx.select(1, Ded::Name);
        choose(QStringLiteral("ee"));   // the key that opens the list is its first
        QTest::keyClick(&flx, Qt::Key_M);
        EXPECT_EQ(flx.TextMatrix(1, Ded::Name), QStringLiteral("Meena"));
        EXPECT_EQ(flx.TextMatrix(1, Ded::Category), QStringLiteral("Woman"));
        flx.select(1, Ded::TDS);
        QTest::keyClicks(&flx, QStringLiteral("1"));
        ASSERT_TRUE(w->TxtGrd->isOpen());
        QTest::keyClicks(w->TxtGrd->lineEdit(), QStringLiteral("00"));
        QTest::keyClick(w->TxtGrd->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(flx.TextMatrix(1, Ded::TDS), QStringLiteral("100.00"));
        EXPECT_EQ(w->lblTDSTot->text(), QStringLiteral("Total Tax Deducted : 100.00"));
        QTest::mouseClick(w->CmdSaveDed, Qt::LeftButton);
        EXPECT_EQ(flx.TextMatrix(1, Ded::DDRecNo), QStringLiteral("1"));
        EXPECT_EQ(line->currentMessage(), QStringLiteral("1 deductee row saved."));
        EXPECT_EQ(flx1.TextMatrix(1, Chl::DedIncomeTax), QStringLiteral("100.00"));
        // "New &Deductee..." opens the row's employee in the deductee master.
        DialogScript::answerModal([](QDialog& d) {
            EXPECT_EQ(d.objectName(), QStringLiteral("FrmDedtee"));
            d.reject();
        });
        flx.select(1, Ded::Name);
        tds::test::mousePress(w->CmdNewD);
        EXPECT_EQ(DialogScript::pending(), 0);
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [24_DEDUCTEE_TRANS] WHERE DrCode = 5 AND DeCode = 11 "
                                         "AND ChSrNo = 1 AND TDSITax = 100 AND FQUARTER = 1"))
                  .toInt(),
              1);

    auto again = window();
    again->hooks.LoadChallanDetails();
    again->hooks.LoadDeducteeDetails();
    again->hooks.SetChlDedTotals();
    again->hooks.SetTotals();
    EXPECT_EQ(again->flx->TextMatrix(1, Ded::Name), QStringLiteral("Meena"));
    EXPECT_EQ(again->flx->TextMatrix(1, Ded::TDS), QStringLiteral("100.00"));
    EXPECT_EQ(again->flx->TextMatrix(1, Ded::TotDeducted), QStringLiteral("100.00"));
    EXPECT_EQ(again->Flx1->TextMatrix(1, Chl::DedIncomeTax), QStringLiteral("100.00"));
    EXPECT_EQ(again->lblTotChallan->text(), QStringLiteral("Total Challan Deposited : 100.00"));
}

// A section chosen from the open list, by the mouse (a click, then Enter)
// or by the arrow keys (then Enter), ends the cell: the cursor goes on by
// the Enter order, and what is typed next goes to the cell after it, not to
// the section list again. Enter alone then walks the rest of the row
// through every entry column on to the next row.
// Each grid page's Save, pressed with the mouse, tells in the status line
// how many rows it stored: the quarter's rows it loaded and the row typed
// (keys through the window), not the empty rows below them.
TEST_F(WindowPagesTest, EachSaveTellsHowManyRowsItStored) {
    for (int serial : {1, 2})
        db().execute(QStringLiteral("INSERT INTO CHALLAN_TRANS (SRNO, CHSRNO, SecCode, FMNO, DRCODE, PREV_YEAR, "
                                    "FQUARTER, AmtDed) VALUES (?, ?, '92B', '24', 5, '2025', 1, 1000)"),
                     {serial, serial});
    db().execute(QStringLiteral("INSERT INTO [24_DEDUCTEE_TRANS] (SRNO, DrCode, Prev_Year, FQUARTER, DeCode, ChSrNo, "
                                "DDRecNo, RowNo, TDSITax) VALUES (1, 5, '2025', 1, 11, 1, 1, 1, 1000)"));
    auto w = shownEditor();
    fillDeductorPage(*w);
    tds::ui::FlexGrid& flx = *w->flx;
    tds::ui::FlexGrid& flx1 = *w->Flx1;
    QStatusBar* line = frmMain::instance()->statusBar();
    const struct {
        QPushButton* toPage;
        int page;
        std::function<void()> typeRow;
        QPushButton* save;
        const char* told;
    } cases[] = {
        {w->CmdPrevious, 2,
         [&] {
             tds::test::typeIntoCellOnWindow(flx1, 3, Chl::SrNo, QStringLiteral("3"));
             tds::test::typeIntoCellOnWindow(flx1, 3, Chl::TDS, QStringLiteral("100"));
         },
         w->CmdSavechl, "3 challan rows saved."},
        {w->CmdNext, 1,
         [&] {
             tds::test::clickCell(flx, 2, Ded::ChSrNo);
             choose(QStringLiteral("2"));
             tds::test::pressOnWindow(&flx, Qt::Key_Space);
             tds::test::clickCell(flx, 2, Ded::Name);
             choose(QStringLiteral("ee"));
             tds::test::typeOnWindow(&flx, QStringLiteral("m"));
             tds::test::typeIntoCellOnWindow(flx, 2, Ded::TDS, QStringLiteral("100"));
         },
         w->CmdSaveDed, "2 deductee rows saved."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        QTest::mouseClick(c.toPage, Qt::LeftButton);
        ASSERT_EQ(w->currentPage(), c.page);
        c.typeRow();
        line->clearMessage();
        QTest::mouseClick(c.save, Qt::LeftButton);
        EXPECT_EQ(line->currentMessage(), QLatin1String(c.told));
        EXPECT_EQ(DialogScript::pending(), 0);
    }
    EXPECT_EQ(flx.TextMatrix(2, Ded::Name), QStringLiteral("Meena"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [24_DEDUCTEE_TRANS] WHERE FQUARTER = 1")).toInt(), 2);
}

TEST_F(WindowPagesTest, AChosenSectionEndsTheCellAndEnterWalksTheRow) {
    auto w = window();
    w->resize(1400, 800);
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->EnableTab(1);
    tds::ui::FlexGrid& flx = *w->flx;
    flx.setTextMatrix(1, Ded::ChSrNo, QStringLiteral("1"));
    for (bool mouse : {true, false}) {
        SCOPED_TRACE(mouse ? "mouse" : "arrow keys");
        QString chosen;
        tds::test::chooseThirdEntry(mouse, &chosen);
        flx.setFocus();
        flx.select(1, Ded::SecCode);
        QTest::keyClick(&flx, Qt::Key_Space);
        EXPECT_EQ(flx.TextMatrix(1, Ded::SecCode), chosen);
        EXPECT_EQ(flx.Col(), Ded::Name);
        ASSERT_EQ(QApplication::focusWidget(), &flx);   // the keys go to the grid at once
        DialogScript::answerModal([](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Enter Deductee/Buyer Name"));
            d.reject();
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
        EXPECT_EQ(DialogScript::pending(), 0);
    }
    flx.setTextMatrix(1, Ded::Name, QStringLiteral("Meena"));
    flx.select(1, Ded::ChSrNo);
    std::vector<int> walked{flx.Col()};
    while (flx.Row() == 1 && walked.size() < 30) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (flx.Row() == 1) walked.push_back(flx.Col());
    }
    EXPECT_EQ(walked, (std::vector<int>{Ded::ChSrNo, Ded::SecCode, Ded::Name, Ded::PanRefNo, Ded::DtPayCredit,
                                        Ded::AmtPaid, Ded::TDS, Ded::Surcharge, Ded::Cess, Ded::TotDeposited,
                                        Ded::DtDeduction, Ded::Remarks, Ded::CertNo, Ded::DDRecNo}));
    EXPECT_EQ(flx.Row(), 2);
    EXPECT_EQ(flx.Col(), Ded::ChSrNo);
}

// A deductor without employees yet: Enter on the employee's cell of a row
// with its challan finds the list empty and says so once, in the main
// window's status line (no box to answer); the next Enter goes on along
// the row.
TEST_F(WindowPagesTest, AnEmptyEmployeeListIsToldOnceInTheStatusLineAndEnterGoesOn) {
    db().execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME) VALUES (6, 'New Deductor')"));
    QStatusBar* line = frmMain::instance()->statusBar();
    auto w = window();
    w->DeductorCode = 6;
    w->resize(1400, 800);
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->EnableTab(1);
    tds::ui::FlexGrid& flx = *w->flx;
    flx.setTextMatrix(1, Ded::ChSrNo, QStringLiteral("1"));
    flx.setFocus();
    flx.select(1, Ded::Name);
    line->clearMessage();
    tds::test::pressOnWindow(&flx, Qt::Key_Return);
    EXPECT_TRUE(DialogScript::messages().isEmpty()) << DialogScript::messages().join(u'\n').toStdString();
    EXPECT_EQ(line->currentMessage(), QStringLiteral("No Deductee's/Buyer's defined."));
    EXPECT_EQ(flx.Col(), Ded::Name);
    line->clearMessage();
    tds::test::pressOnWindow(&flx, Qt::Key_Return);
    EXPECT_EQ(flx.Row(), 1);
    EXPECT_EQ(flx.Col(), Ded::PanRefNo);
    EXPECT_EQ(line->currentMessage(), QString());
    EXPECT_TRUE(DialogScript::messages().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), &flx);
}

// The challan page's "Total Amount of TDS as per Deductee Details" is the
// total of the deduction rows of the statement it shows: after the deductor
// page, in a quarter without rows, and in the quarter of the rows again.
TEST_F(WindowPagesTest, TheChallanPageTotalsTheDeductionRowsOfTheQuarterShown) {
    auto w = std::make_unique<Frm24_Q_NewLatest>();
    w->resize(1400, 800);
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    tds::ui::FlexGrid& flx = *w->flx;
    tds::ui::FlexGrid& flx1 = *w->Flx1;
    // The deductor picked from its list by a key in the name box, for the
    // quarter the list shows; then the challan page.
    auto challanPageOfQuarter = [&](int quarterIndex) {
        if (w->currentPage() != 0) tds::test::mousePress(w->cmdDeductorDet);
        w->cmbQuarter->setFocus();
        while (w->cmbQuarter->currentIndex() < quarterIndex) QTest::keyClick(w->cmbQuarter, Qt::Key_Down);
        while (w->cmbQuarter->currentIndex() > quarterIndex) QTest::keyClick(w->cmbQuarter, Qt::Key_Up);
        choose(QStringLiteral("eductor"));   // after the D that opens the list
        w->Text1[0]->setFocus();
        QTest::keyClick(w->Text1[0], Qt::Key_D);
        ASSERT_EQ(w->DeductorCode, 5);
        w->Combo1[0]->setCurrentIndex(1);   // No
        w->Combo1[5]->setCurrentIndex(0);   // Yes
        tds::test::mousePress(w->CmdPrevious);
        ASSERT_EQ(w->currentPage(), 2);
    };
    const QString deducted = QStringLiteral("Total Amount of TDS as per Deductee Details : ");

    challanPageOfQuarter(0);
    EXPECT_EQ(w->lblChTDSTot->text().toStdString(), (deducted + QStringLiteral("0.00")).toStdString());
    ASSERT_TRUE(tds::test::typeIntoCell(flx1, *w->TxtGrd1, 1, Chl::SrNo, QStringLiteral("1")));
    choose(QStringLiteral("92B"));
    flx1.select(1, Chl::SecCode);
    QTest::keyClick(&flx1, Qt::Key_Space);
    ASSERT_EQ(flx1.TextMatrix(1, Chl::SecCode), QStringLiteral("92B"));
    ASSERT_TRUE(tds::test::typeIntoCell(flx1, *w->TxtGrd1, 1, Chl::TDS, QStringLiteral("66000")));
    tds::test::mousePress(w->CmdNext);
    ASSERT_EQ(w->currentPage(), 1);
    flx.setFocus();
    flx.select(1, Ded::ChSrNo);
    choose(QStringLiteral("1"));
    QTest::keyClick(&flx, Qt::Key_Space);
    flx.select(1, Ded::Name);
    choose(QStringLiteral("ee"));
    QTest::keyClick(&flx, Qt::Key_M);
    ASSERT_EQ(flx.TextMatrix(1, Ded::Name), QStringLiteral("Meena"));
    for (int col : {Ded::DtPayCredit, Ded::DtDeduction})
        ASSERT_TRUE(tds::test::typeIntoCell(flx, *w->TxtGrd, 1, col, QStringLiteral("15/06/2024")));
    ASSERT_TRUE(tds::test::typeIntoCell(flx, *w->TxtGrd, 1, Ded::TDS, QStringLiteral("66000")));
    EXPECT_EQ(w->lblTDSTot->text(), QStringLiteral("Total Tax Deducted : 66000.00"));
    tds::test::mousePress(w->CmdSaveDed);
    tds::test::mousePress(w->CmdPrevious);
    ASSERT_EQ(w->currentPage(), 2);
    EXPECT_EQ(w->lblChTDSTot->text().toStdString(), (deducted + QStringLiteral("66000.00")).toStdString());

    const struct {
        int quarterIndex;
        const char* total;
        const char* challanSum;   // the challan's own sum of its rows
    } visits[] = {{1, "0.00", ""}, {0, "66000.00", "66000.00"}};
    for (const auto& v : visits) {
        SCOPED_TRACE(v.quarterIndex);
        challanPageOfQuarter(v.quarterIndex);
        EXPECT_EQ(w->lblChTDSTot->text().toStdString(), (deducted + QString::fromLatin1(v.total)).toStdString());
        EXPECT_EQ(flx1.TextMatrix(1, Chl::DedIncomeTax).toStdString(), v.challanSum);
    }
}

// No key ends the program: Delete, Backspace and typing on every column of
// the window's deduction, challan and salary detail grids, the keys sent as
// an X server sends them, in a child process so that a crash is reported.
TEST_F(WindowPagesTest, EveryKeyOnEveryColumnChild) {
    if (tds::test::childSetting("TDS_EVERY_KEY_CHILD").isEmpty()) GTEST_SKIP() << "run by NoKeyOnAnyColumnEndsTheProgram";
    auto w = window();
    w->QuarterNo = 4;
    w->resize(1400, 800);
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    for (int page : {2, 1, 6}) {
        SCOPED_TRACE(page);
        w->EnableTab(page);
        tds::ui::FlexGrid* g = page == 1 ? w->flx : page == 2 ? w->Flx1 : w->flxSal;
        ASSERT_NE(g, nullptr);
        if (g->Rows() < 3) g->setRows(3);
        for (int c = 0; c < g->Cols(); ++c) g->setTextMatrix(1, c, QStringLiteral("12"));
        tds::test::pressKeysOnEveryColumn(*g, 1);
    }
}

TEST(EveryKey, NoKeyOnAnyColumnOfTheSalaryEditorsGridsEndsTheProgram) {
    EXPECT_EQ(tds::test::runChild(QStringLiteral("WindowPagesTest.EveryKeyOnEveryColumnChild"),
                                  {{QStringLiteral("TDS_EVERY_KEY_CHILD"), QStringLiteral("1")}}),
              tds::test::ChildEnd::Passed);
}

// Keys typed at a typist's speed into the section cells: the first opens
// the section list, the next ones and Enter, pressed while it comes up, are
// still addressed by the window system to the editor's window; they reach
// the list in order and choose what they spell, in the deduction grid and
// in the challan grid.
TEST_F(WindowPagesTest, KeysTypedWhileTheSectionListOpensReachItInOrder) {
    auto w = window();
    w->resize(1400, 800);
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QWindow* keyboard = w->windowHandle();
    ASSERT_NE(keyboard, nullptr);
    struct Case {
        const char* grid;
        int page;
        int col;
        const char* typed;
        int next;
    } cases[] = {{"deductions", 1, Ded::SecCode, "92b", Ded::Name}, {"challans", 2, Chl::SecCode, "92b", Chl::TDS}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        w->EnableTab(c.page);
        tds::ui::FlexGrid& g = c.page == 1 ? *w->flx : *w->Flx1;
        g.setTextMatrix(1, c.page == 1 ? Ded::ChSrNo : Chl::SrNo, QStringLiteral("1"));
        g.setFocus();
        g.select(1, c.col);
        QString found;
        ASSERT_TRUE(tds::test::typeAheadIntoPickList(keyboard, QString::fromLatin1(c.typed), &found));
        EXPECT_EQ(found, QStringLiteral("92B"));
        EXPECT_EQ(g.TextMatrix(1, c.col), QStringLiteral("92B"));
        // The choice ends the cell: the cursor goes on by the Enter order.
        EXPECT_EQ(g.Col(), c.next);
        EXPECT_EQ(QApplication::focusWidget(), &g);
    }
}

// Down in the open section list moves its highlight, the keys addressed to
// the editor's window as the window system sends them: each Down, the
// first that takes the keyboard into the list too, moves on an entry, and
// Enter chooses the entry highlighted.
TEST_F(WindowPagesTest, DownMovesTheHighlightOfTheOpenList) {
    auto w = window();
    w->resize(1400, 800);
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QWindow* keyboard = w->windowHandle();
    w->EnableTab(1);
    tds::ui::FlexGrid& g = *w->flx;
    g.setTextMatrix(1, Ded::ChSrNo, QStringLiteral("1"));
    for (int downs : {1, 2}) {
        SCOPED_TRACE(downs);
        QString expected;
        DialogScript::answerModal([&](QDialog& d) {
            auto* list = dynamic_cast<tds::masters::PickListWindow*>(&d);
            ASSERT_NE(list, nullptr);
            ASSERT_GT(list->list()->topLevelItemCount(), downs);
            const int first = list->list()->indexOfTopLevelItem(list->list()->currentItem());
            expected = list->list()->topLevelItem(first + downs)->text(0);
            for (int i = 0; i < downs; ++i) QTest::keyClick(keyboard, Qt::Key_Down);
            EXPECT_EQ(list->list()->currentItem()->text(0), expected);
            QTest::keyClick(keyboard, Qt::Key_Return);
        });
        g.setFocus();
        g.select(1, Ded::SecCode);
        QTest::keyClick(keyboard, '9');
        EXPECT_EQ(g.TextMatrix(1, Ded::SecCode), expected);
        EXPECT_EQ(DialogScript::pending(), 0);
    }
}

// F4 over a row that holds entries asks first, in the deduction grid and in
// the challan grid: No leaves the row as it was, Yes pastes; an empty row
// takes the paste without a question. After Yes in the box shown as to the
// user, an amount typed is stored by Up.
TEST_F(WindowPagesTest, PastingOverAFilledRowAsksFirst) {
    auto w = window();
    w->resize(1400, 800);
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QWindow* keyboard = w->windowHandle();
    struct Grid {
        const char* name;
        int page;
        int amount;   // a pasted column
    } grids[] = {{"deductions", 1, Ded::AmtPaid}, {"challans", 2, Chl::TDS}};
    for (const Grid& gr : grids) {
        SCOPED_TRACE(gr.name);
        w->EnableTab(gr.page);
        tds::ui::FlexGrid& g = gr.page == 1 ? *w->flx : *w->Flx1;
        while (g.Rows() < 5) g.setRows(g.Rows() + 1);
        g.setTextMatrix(1, gr.amount, QStringLiteral("910000.00"));
        g.setTextMatrix(2, gr.amount, QStringLiteral("955000.00"));
        g.setFocus();
        g.select(1, gr.amount);
        QTest::keyClick(keyboard, Qt::Key_F3);
        const struct {
            int row;
            std::optional<tds::ui::MsgResult> answer;
            const char* after;
        } cases[] = {{2, tds::ui::MsgResult::No, "955000.00"}, {2, tds::ui::MsgResult::Yes, "910000.00"},
                     {3, std::nullopt, "910000.00"}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.row);
            const qsizetype asked = DialogScript::messages().size();
            if (c.answer) DialogScript::answerMessage(*c.answer);
            g.setFocus();
            g.select(c.row, gr.amount);
            QTest::keyClick(keyboard, Qt::Key_F4);
            EXPECT_EQ(DialogScript::messages().size(), asked + (c.answer ? 1 : 0));
            EXPECT_EQ(g.TextMatrix(c.row, gr.amount), QString::fromLatin1(c.after));
            EXPECT_EQ(DialogScript::pending(), 0);
        }
        // Yes in the box shown as to the user: the amount typed before the
        // window system has said the window has the keyboard back is stored
        // by Up as any other.
        for (int r : {1, 2}) g.setTextMatrix(r, gr.page == 1 ? Ded::ChSrNo : Chl::SrNo, QString::number(r));
        g.setFocus();
        g.select(2, gr.amount);
        tds::test::answerShownBox([keyboard] { QTest::keyClick(keyboard, Qt::Key_F4); }, QStringLiteral("Yes"));
        for (char ch : {'1', '2', '3', '4'}) QTest::keyClick(keyboard, ch);
        QTest::keyClick(keyboard, Qt::Key_Up);
        EXPECT_TRUE(g.TextMatrix(2, gr.amount).startsWith(QStringLiteral("1234"))) << g.TextMatrix(2, gr.amount).toStdString();
        EXPECT_EQ(g.Row(), 1);
        EXPECT_EQ(QApplication::focusWidget(), &g);
    }
}

// A letter over a filled number leaves it as it was, and Up or Down in an
// open cell editor stores what it holds and moves a row, in both grids.
TEST_F(WindowPagesTest, ARefusedKeyLeavesTheCellAndTheArrowsStoreAndMove) {
    auto w = window();
    w->resize(1400, 800);
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QWindow* keyboard = w->windowHandle();
    struct Grid {
        const char* name;
        int page;
        int number;   // a cell of digits only
        int amount;
    } grids[] = {{"deductions", 1, Ded::AmtPaid, Ded::TDS}, {"challans", 2, Chl::SrNo, Chl::TDS}};
    for (const Grid& gr : grids) {
        SCOPED_TRACE(gr.name);
        w->EnableTab(gr.page);
        tds::ui::FlexGrid& g = gr.page == 1 ? *w->flx : *w->Flx1;
        while (g.Rows() < 5) g.setRows(g.Rows() + 1);
        for (int r : {1, 2, 3}) g.setTextMatrix(r, gr.page == 1 ? Ded::ChSrNo : Chl::SrNo, QString::number(r));
        const QString filled = g.TextMatrix(1, gr.number).isEmpty() ? QStringLiteral("910000.00") : g.TextMatrix(1, gr.number);
        g.setTextMatrix(1, gr.number, filled);
        g.setFocus();
        g.select(1, gr.number);
        QTest::keyClick(keyboard, 'a');
        EXPECT_EQ(g.TextMatrix(1, gr.number), filled);
        QTest::keyClick(keyboard, Qt::Key_Return);
        EXPECT_EQ(g.TextMatrix(1, gr.number), filled);

        for (Qt::Key k : {Qt::Key_Down, Qt::Key_Up}) {
            SCOPED_TRACE(k == Qt::Key_Down ? "Down" : "Up");
            g.setFocus();
            g.select(2, gr.amount);
            QTest::keyClick(keyboard, '7');
            QTest::keyClick(keyboard, '5');
            QTest::keyClick(keyboard, k);
            EXPECT_TRUE(g.TextMatrix(2, gr.amount).startsWith(QStringLiteral("75"))) << g.TextMatrix(2, gr.amount).toStdString();
            EXPECT_EQ(g.Row(), k == Qt::Key_Down ? 3 : 1);
            EXPECT_EQ(g.Col(), gr.amount);
            EXPECT_EQ(QApplication::focusWidget(), &g);
            g.setTextMatrix(2, gr.amount, QString());
        }
    }
}

// Enter alone walks a challan row of the 24Q challan grid, a serial without
// a challan number too, and from the last column goes on to the next row's
// first entry column: the keyboard never leaves the grid.
TEST_F(WindowPagesTest, EnterWalksTheChallanRowOnToTheNextRow) {
    auto w = window();
    w->resize(1400, 800);
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->EnableTab(2);
    tds::ui::FlexGrid& g = *w->Flx1;
    while (g.Rows() < 4) g.setRows(g.Rows() + 1);
    g.setTextMatrix(1, Chl::SrNo, QStringLiteral("1"));
    g.setFocus();
    g.select(1, Chl::SrNo);
    std::vector<int> walked{g.Col()};
    while (g.Row() == 1 && walked.size() < 40) {
        QTest::keyClick(w->windowHandle(), Qt::Key_Return);
        QCoreApplication::sendPostedEvents();
        ASSERT_EQ(QApplication::focusWidget(), &g) << "after column " << walked.back();
        if (g.Row() == 1) walked.push_back(g.Col());
    }
    EXPECT_GT(walked.size(), 10u);
    EXPECT_EQ(walked.at(1), Chl::SecCode);
    EXPECT_EQ(walked.back(), Chl::TaxAppl);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), Chl::SrNo);
}

// Each page of the editor opens with the keyboard in its first entry: the
// grid of a grid page on an entry cell, a box of the deductor page (never
// the button that moved there).
TEST_F(WindowPagesTest, EveryPageOpensWithTheKeyboardInItsFirstEntry) {
    auto w = std::make_unique<Frm24_Q_NewLatest>();
    w->resize(1400, 800);
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    auto onGrid = [&](tds::ui::FlexGrid* grid) {
        QTest::qWaitFor([grid] { return QApplication::focusWidget() == grid; }, 1000);
        EXPECT_EQ(QApplication::focusWidget(), grid) << "page " << w->currentPage();
        EXPECT_GE(grid->Row(), grid->FixedRows());
        EXPECT_FALSE(grid->ColHidden(grid->Col()));
    };
    auto onABox = [&] {
        QTest::qWait(5);
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(qobject_cast<QLineEdit*>(f) || qobject_cast<QComboBox*>(f)) << f->objectName().toStdString();
        EXPECT_TRUE(w->SSTab->page(0)->isAncestorOf(f)) << f->objectName().toStdString();
    };
    onABox();
    w->cmbQuarter->setFocus();
    while (w->cmbQuarter->currentIndex() < 3) QTest::keyClick(w->cmbQuarter, Qt::Key_Down);
    // The title follows the quarter chosen.
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral("[ Quarter Jan - Mar ]"))) << w->windowTitle().toStdString();
    fillDeductorPage(*w);
    QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
    ASSERT_EQ(w->currentPage(), 2);
    onGrid(w->Flx1);
    QTest::mouseClick(w->CmdNext, Qt::LeftButton);
    ASSERT_EQ(w->currentPage(), 1);
    onGrid(w->flx);
    QTest::mouseClick(w->CmdSalary, Qt::LeftButton);
    ASSERT_EQ(w->currentPage(), 6);
    onGrid(w->flxSal);
    QTest::mouseClick(w->cmdDeductorDet, Qt::LeftButton);
    ASSERT_EQ(w->currentPage(), 0);
    onABox();
}

// The same keys typed at 15 ms from the click on the Deductee button give
// the same rows every time: the page opened for a quarter starts on its
// first empty row's first entry column, whatever cell the grid stood on in
// the quarter shown before, and the keys typed while the page loads reach
// it in order. Five runs, for a quarter that holds rows and one that does
// not.
TEST_F(WindowPagesTest, TheSameKeysAfterTheDeducteeButtonGiveTheSameRowsEveryTime) {
    for (int quarter : {1, 2})
        db().execute(QStringLiteral("INSERT INTO CHALLAN_TRANS (SRNO, CHSRNO, SecCode, FMNO, DRCODE, PREV_YEAR, "
                                    "FQUARTER, ChNo, DtTrans, BBC, AmtDed) VALUES (?, 1, '92B', '24', 5, '2025', ?, "
                                    "'00011', '2024-07-07', '0510308', 9000)"),
                     {quarter, quarter});
    for (int r = 1; r <= 2; ++r)
        db().execute(QStringLiteral("INSERT INTO [24_DEDUCTEE_TRANS] (SRNO, DrCode, Prev_Year, FQUARTER, DeCode, "
                                    "ChSrNo, DDRecNo, RowNo, TDSITax, AmtPayCredit) VALUES (?, 5, '2025', 1, 11, 1, ?, ?, "
                                    "2000, 20000)"),
                     {r, r, r});
    // The challan list (its first key "1"), the section as chosen with it,
    // the employee list ("mee"), the PAN and the date left, the amount
    // paid, the tax.
    const QString keys = QStringLiteral("1\r\rmee\r\r\r50000\r5000\r");
    for (int run = 1; run <= 5; ++run) {
        for (const auto& [quarter, other, firstEmpty] : {std::tuple{1, 2, 3}, std::tuple{2, 1, 1}}) {
            SCOPED_TRACE("run " + std::to_string(run) + ", quarter " + std::to_string(quarter));
            auto w = std::make_unique<Frm24_Q_NewLatest>();
            w->resize(1366, 768);
            w->show();
            QApplication::setActiveWindow(w.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
            auto toQuarter = [&](int q) {
                w->cmbQuarter->setFocus();
                while (w->cmbQuarter->currentIndex() < q - 1) QTest::keyClick(w->cmbQuarter, Qt::Key_Down);
                while (w->cmbQuarter->currentIndex() > q - 1) QTest::keyClick(w->cmbQuarter, Qt::Key_Up);
            };
            // The other quarter's deductions first, the cursor left far in.
            toQuarter(other);
            fillDeductorPage(*w);
            QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
            ASSERT_EQ(w->currentPage(), 2);
            QTest::mouseClick(w->CmdNext, Qt::LeftButton);
            ASSERT_EQ(w->currentPage(), 1);
            tds::ui::FlexGrid& flx = *w->flx;
            tds::test::clickCell(flx, 4, Ded::TDS);
            ASSERT_EQ(flx.Row(), 4);
            QTest::mouseClick(w->cmdDeductorDet, Qt::LeftButton);
            ASSERT_EQ(w->currentPage(), 0);
            // A quarter chosen keeps the deductor and takes its own
            // particulars; its deductions are reached through its challans.
            toQuarter(quarter);
            w->Combo1[0]->setCurrentIndex(1);
            w->Combo1[5]->setCurrentIndex(0);
            QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
            ASSERT_EQ(w->currentPage(), 2);
            ASSERT_TRUE(w->CmdNext->isEnabled());

            // The two lists take the keys the typist sends meanwhile.
            for (int list = 0; list < 2; ++list)
                DialogScript::answerModal([](QDialog& d) { QTest::qWaitFor([&d] { return !d.isVisible(); }, 5000); });
            tds::test::clickThenType(w->CmdNext, keys);
            EXPECT_EQ(DialogScript::pending(), 0);
            ASSERT_EQ(w->currentPage(), 1);
            for (int r = 1; r < firstEmpty; ++r) {
                EXPECT_EQ(flx.TextMatrix(r, Ded::AmtPaid), QStringLiteral("20000.00")) << "row " << r;
                EXPECT_EQ(flx.TextMatrix(r, Ded::TDS), QStringLiteral("2000.00")) << "row " << r;
            }
            EXPECT_EQ(flx.TextMatrix(firstEmpty, Ded::ChSrNo), QStringLiteral("1"));
            EXPECT_EQ(flx.TextMatrix(firstEmpty, Ded::SecCode), QStringLiteral("92B"));
            EXPECT_EQ(flx.TextMatrix(firstEmpty, Ded::Name), QStringLiteral("Meena"));
            EXPECT_EQ(flx.TextMatrix(firstEmpty, Ded::AmtPaid), QStringLiteral("50000.00"));
            EXPECT_EQ(flx.TextMatrix(firstEmpty, Ded::TDS), QStringLiteral("5000.00"));
            EXPECT_EQ(flx.TextMatrix(firstEmpty + 1, Ded::Name), QString());
            EXPECT_EQ(w->TxtGrd->isOpen(), false);
            if (HasFailure()) return;
        }
    }
}

// The rule of the grids in the 24Q deduction grid: every kind of row, typed
// as one sequence straight after the Deductee button at 12 ms a key (five
// runs) and slowly, gives the same grid, total and stored rows, and they
// are the rows meant: two rows picked from the lists by their first
// letters (row 1's by the whole entry and Tab), row 1 copied by F3 and
// pasted by F4 below them, F5 on row 2 and
// a row typed into the new row at once, Shift+Delete of the row under it
// (answered Yes).
TEST_F(WindowPagesTest, EveryKindOfRowTypedAtTwelveMsIsTheRowTypedSlowly) {
    db().execute(QStringLiteral("INSERT INTO CHALLAN_TRANS (SRNO, CHSRNO, SecCode, FMNO, DRCODE, PREV_YEAR, FQUARTER, "
                                "ChNo, DtTrans, BBC, AmtDed) VALUES (1, 1, '92B', '24', 5, '2025', 1, '00011', "
                                "'2024-07-07', '0510308', 9000)"));
    auto row = [](const char* amount, const char* tax) {
        return QStringLiteral("1\r\rmee\r\r\r") + QLatin1String(amount) + u'\r' + QLatin1String(tax) + u'\r';
    };
    const QString next = QStringLiteral("{Down}{Home}");
    const QString tabbed = QStringLiteral("1{Tab}\rmeena{Tab}\r\r50000{Tab}5000{Tab}");
    const QStringList keys = tds::test::keysOf(tabbed + next + row("30000", "3000") + next +
                                               QStringLiteral("{Up}{Up}{F3}{Down}{Down}{F4}{Up}{F5}") +
                                               row("70000", "7000") + QStringLiteral("{Down}{S+Del}"));
    const QStringList meant{QStringLiteral("Meena 50000.00 5000.00"), QStringLiteral("Meena 70000.00 7000.00"),
                            QStringLiteral("Meena 50000.00 5000.00")};
    tds::test::sameRowsAtEverySpeed([&](int ms, tds::test::TypedRows& got) {
        db().execute(QStringLiteral("DELETE FROM [24_DEDUCTEE_TRANS]"));
        auto w = shownEditor();
        fillDeductorPage(*w);
        QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
        ASSERT_EQ(w->currentPage(), 2);
        tds::test::listsClosedByTheirKeys(6);
        DialogScript::answerMessage(tds::ui::MsgResult::Yes);
        tds::test::clickThenTypeKeys(w->CmdNext, keys, ms);
        EXPECT_EQ(DialogScript::pending(), 0);
        const tds::ui::FlexGrid& g = *w->flx;
        const QStringList rows = tds::test::shownRows(g);
        QStringList named;
        for (int r = 1; r < g.Rows(); ++r)
            if (!g.TextMatrix(r, Ded::Name).isEmpty())
                named << QStringLiteral("%1 %2 %3").arg(g.TextMatrix(r, Ded::Name), g.TextMatrix(r, Ded::AmtPaid),
                                                        g.TextMatrix(r, Ded::TDS));
        EXPECT_EQ(named, meant);
        QTest::mouseClick(w->CmdSaveDed, Qt::LeftButton);
        QStringList stored;
        db().forEachRow(QStringLiteral("SELECT ChSrNo, DDRecNo, DeCode, AmtPayCredit, TDSITax FROM [24_DEDUCTEE_TRANS] "
                                       "ORDER BY SRNO"),
                        {}, [&stored](const tds::db::RowView& r) {
                            stored << QStringLiteral("%1 %2 %3 %4 %5").arg(r.text(0), r.text(1), r.text(2), r.text(3),
                                                                          r.text(4));
                        });
        EXPECT_EQ(stored.size(), meant.size());
        got = {rows, {w->lblDedAmtPaid->text()}, stored};
    });
}

// The rule of the grids in the 24Q challan grid: every kind of challan row
// (`challanRowKinds`, the section picked from its list by "92b"), typed as
// one sequence straight after the Challan button at 12 ms a key and
// slowly, gives the same grid, totals and stored challans, and they are the
// rows meant.
TEST_F(WindowPagesTest, EveryKindOfChallanRowTypedAtTwelveMsIsTheRowTypedSlowly) {
    const QStringList keys = tds::test::keysOf(tds::test::challanRowKinds(QStringLiteral("92b")));
    const QStringList meant{QStringLiteral("1 92B 9000.00 07/07/2024 00011"),
                            QStringLiteral("4 92B 7000.00 08/07/2024 00014"),
                            QStringLiteral("3 92B 9000.00 07/07/2024 00011")};
    tds::test::sameRowsAtEverySpeed([&](int ms, tds::test::TypedRows& got) {
        db().execute(QStringLiteral("DELETE FROM CHALLAN_TRANS"));
        auto w = shownEditor();
        fillDeductorPage(*w);
        tds::test::answerChallanRowKinds();
        tds::test::clickThenTypeKeys(w->CmdPrevious, keys, ms);
        EXPECT_EQ(DialogScript::pending(), 0);
        ASSERT_EQ(w->currentPage(), 2);
        const tds::ui::FlexGrid& g = *w->Flx1;
        EXPECT_EQ(tds::test::filledRows(g, Chl::SrNo, {Chl::SrNo, Chl::SecCode, Chl::TDS, Chl::DtDeposit, Chl::ChallanNo}),
                  meant);
        const QStringList totals{w->lblTotChallan->text(), w->lblChTotDed->text(), w->lblChTDSTot->text()};
        QTest::mouseClick(w->CmdSavechl, Qt::LeftButton);
        QStringList stored;
        db().forEachRow(QStringLiteral("SELECT CHSRNO, SecCode, AmtDed, DtTrans, ChNo, BBC FROM CHALLAN_TRANS "
                                       "ORDER BY SRNO"),
                        {}, [&stored](const tds::db::RowView& r) {
                            stored << QStringLiteral("%1 %2 %3 %4 %5 %6").arg(r.text(0), r.text(1), r.text(2), r.text(3),
                                                                             r.text(4), r.text(5));
                        });
        EXPECT_EQ(stored.size(), meant.size());
        got = {tds::test::shownRows(g), totals, stored};
    });
}
