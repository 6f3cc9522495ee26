// The statement editors as windows of the main window, driven by the keys
// and clicks a user gives them: closing asks about rows typed and not saved
// and takes the whole window with it, a statement opened twice is one
// window, F5 in a grid inserts a row while F5 elsewhere changes the year only
// once no editor is left on the old one (and at once after an editor
// closed: the keyboard goes back to the main window), the 24Q deductor page
// keeps the deductor chosen whole, and under a window manager the main
// window and its editors fit the screen with their frame.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <algorithm>
#include <QMessageBox>
#include <QTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <memory>

#include "masters/FrmDedtr.h"
#include "masters/deductee/FrmDedtee.h"
#include "masters/PickListWindow.h"
#include "masters/frmLister.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "platform/ui/ribbon.h"
#include "program_commands.h"
#include "returns/nonsalary/DeducteeColumns.h"
#include "returns/nonsalary/EditorServices.h"
#include "returns/nonsalary/Frm2627_Q_NewLatest.h"
#include "returns/salary/Frm24Columns.h"
#include "returns/salary/Frm24_Q_NewLatest.h"
#include "shell/DIZO_Main.h"
#include "shell/Dispatcher.h"
#include "shell/Startup.h"
#include "shell/WindowHelpers.h"
#include "shell/frmMain.h"
#include "support/program_session.h"
#include "support/child_process.h"
#include "support/typing.h"
#include "support/xserver.h"

using tds::shell::Dispatcher;
using tds::ui::DialogScript;
using tds::ui::MsgResult;

namespace {

class EditorWindows : public ::testing::Test {
protected:
    void SetUp() override {
        session_ = std::make_unique<tds::test::ProgramSession>(QStringLiteral("2024"));
        DIZO_Main::TCSEnabled = true;
        DIZO_Main::ResetEnding();
        DIZO_Main::SetEndProgramHandler([] {});
        programtest::registerEveryCommand();
        auto& s = tds::nonsalary::editorServices();
        s.showDeductors = [](int, int, bool) { return QStringLiteral("1"); };
        s.showSection = [](int, int, const QString&, const QString&) { return QStringLiteral("14"); };
        DIZO_Main::Connection().execute(QStringLiteral(
            "INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME, TAN, PAN, ADD1, ADD2, ADD5, STATE, PIN, PHONE, EMAIL, "
            "STDCode, DedType) VALUES (1, 'ACME TRADERS', 'MUMA01234B', 'AAACA1234F', '12 MG Road', 'Fort', "
            "'Mumbai', '27', '400001', '22001100', 'accounts@acme.in', '022', 9)"));
        main_ = frmMain::instance();
        main_->show();
        QApplication::setActiveWindow(main_);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main_));
    }
    void TearDown() override {
        tds::nonsalary::editorServices() = {};
        DIZO_Main::SetEndProgramHandler({});
        DIZO_Main::ResetEnding();
        session_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QList<QMdiSubWindow*> children() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return main_->workspace()->subWindowList();
    }
    int challansStored() {
        return DIZO_Main::Connection().scalar(QStringLiteral("SELECT COUNT(*) FROM CHALLAN_TRANS")).toInt();
    }

    // The non-salary editor of the command, its deductor picked by a key in
    // the name box, the lists of the deductor page answered.
    Frm2627_Q_NewLatest* openNonSalary(int command) {
        Dispatcher::execute(command);
        Frm2627_Q_NewLatest* w = Frm2627_Q_NewLatest::instance();
        if (!w) return nullptr;
        w->Text1[0]->setFocus();
        QTest::keyClick(w->Text1[0], Qt::Key_A);
        w->Combo1[0]->setCurrentIndex(1);
        w->Combo1[5]->setCurrentIndex(0);
        return w;
    }
    // On the challan page, a challan typed: serial, section, tax.
    void typeChallan(Frm2627_Q_NewLatest* w) {
        QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
        ASSERT_EQ(w->SSTab->currentIndex(), 2);
        ASSERT_TRUE(tds::test::typeIntoCell(*w->Flx1, *w->TxtGrd1, 1, w->ChlColSrNo, QStringLiteral("1")));
        w->Flx1->setFocus();
        w->Flx1->select(1, w->ChlColSection);
        QTest::keyClicks(w->Flx1, QStringLiteral("s"));
        ASSERT_TRUE(tds::test::typeIntoCell(*w->Flx1, *w->TxtGrd1, 1, w->ChlColTax, QStringLiteral("1500")));
        ASSERT_EQ(w->Flx1->TextMatrix(1, w->ChlColSrNo).toStdString(), "1");
    }
    // The close box of the editor's tab in the workspace, clicked.
    void clickTabCloseBox() {
        auto* bar = main_->workspace()->findChild<QTabBar*>();
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(bar->count(), 1);
        QWidget* box = bar->tabButton(0, QTabBar::RightSide);
        if (!box) box = bar->tabButton(0, QTabBar::LeftSide);
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box, Qt::LeftButton);
    }

    // The 24Q editor with its deductor picked from the pick list by a key
    // in the name box, in the quarter at `quarter` of the list.
    tds::salary::Frm24_Q_NewLatest* open24Q(int quarter = 0) {
        Dispatcher::execute(4009);
        auto* w = tds::salary::Frm24_Q_NewLatest::openWindow();
        if (!w) return nullptr;
        w->cmbQuarter->setCurrentIndex(quarter);
        DialogScript::answerModal([](QDialog& d) {
            auto* list = dynamic_cast<tds::masters::PickListWindow*>(&d);
            ASSERT_NE(list, nullptr);
            QTest::keyClick(list->findBox(), Qt::Key_Return);
        });
        w->Text1[0]->setFocus();
        QTest::keyClick(w->Text1[0], Qt::Key_A);
        w->Combo1[0]->setCurrentIndex(1);
        w->Combo1[5]->setCurrentIndex(0);
        return w;
    }

    std::unique_ptr<tds::test::ProgramSession> session_;
    frmMain* main_ = nullptr;
};

// Rows typed and not saved: Close and the tab's close box ask; Cancel keeps
// the window and the rows, No closes it whole with nothing stored, Yes
// stores the rows and closes it whole.
TEST_F(EditorWindows, ClosingAskAboutTypedRowsAndTakesTheWholeWindow) {
    struct Case {
        int command;
        MsgResult answer;
        bool byTabBox;
    };
    const Case cases[] = {{4013, MsgResult::Cancel, false}, {4013, MsgResult::No, true}, {4013, MsgResult::Yes, false},
                          {4010, MsgResult::Yes, true},     {4012, MsgResult::No, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.command) + " answer " + std::to_string(int(c.answer)) + (c.byTabBox ? " tab box" : " Close"));
        DIZO_Main::Connection().execute(QStringLiteral("DELETE FROM CHALLAN_TRANS"));
        Frm2627_Q_NewLatest* w = openNonSalary(c.command);
        ASSERT_NE(w, nullptr);
        typeChallan(w);
        const qsizetype asked = DialogScript::messages().size();
        DialogScript::answerMessage(c.answer);
        if (c.byTabBox) clickTabCloseBox();
        else QTest::mouseClick(w->CmdDone, Qt::LeftButton);
        EXPECT_EQ(DialogScript::pending(), 0) << "nothing asked";
        ASSERT_EQ(DialogScript::messages().size(), asked + 1);
        EXPECT_TRUE(DialogScript::messages().last().contains(QLatin1String("Challan page"))) << DialogScript::messages().last().toStdString();
        if (c.answer == MsgResult::Cancel) {
            ASSERT_EQ(Frm2627_Q_NewLatest::instance(), w);
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColSrNo).toStdString(), "1");
            EXPECT_EQ(children().size(), 1);
            EXPECT_EQ(challansStored(), 0);
            DialogScript::answerMessage(MsgResult::No);
            QTest::mouseClick(w->CmdDone, Qt::LeftButton);
        } else {
            EXPECT_EQ(challansStored(), c.answer == MsgResult::Yes ? 1 : 0);
        }
        EXPECT_TRUE(children().isEmpty()) << "an empty frame stayed in the workspace";
        EXPECT_EQ(Frm2627_Q_NewLatest::instance(), nullptr);
    }
}

// Nothing typed: one Close closes the window whole without a question, and
// a statement opened while it is open is the same window brought forward.
TEST_F(EditorWindows, OneCloseClosesWholeAndASecondOpenIsTheSameWindow) {
    for (int command : {4010, 4013, 4009}) {
        SCOPED_TRACE(command);
        Dispatcher::execute(command);
        Dispatcher::execute(command);
        ASSERT_EQ(children().size(), 1) << "opened twice, two windows";
        QWidget* editor = children().front()->widget();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(main_->workspace()->activeSubWindow(), children().front());
        auto* close = editor->findChild<QPushButton*>(QStringLiteral("CmdDone"));
        ASSERT_NE(close, nullptr);
        QTest::mouseClick(close, Qt::LeftButton);
        EXPECT_TRUE(children().isEmpty()) << "an empty frame stayed after Close";
        // Opened again after the close: one window again.
        Dispatcher::execute(command);
        EXPECT_EQ(children().size(), 1);
        close = children().front()->widget()->findChild<QPushButton*>(QStringLiteral("CmdDone"));
        ASSERT_NE(close, nullptr);
        QTest::mouseClick(close, Qt::LeftButton);
        EXPECT_TRUE(children().isEmpty());
    }
}

// F5 in a grid is its "Insert Row"; F5 elsewhere changes the year, but only
// after the open editors are closed (asking about their unsaved rows).
TEST_F(EditorWindows, F5InsertsInTheGridAndChangesTheYearOnlyWithTheEditorsClosed) {
    Frm2627_Q_NewLatest* w = openNonSalary(4010);
    ASSERT_NE(w, nullptr);
    typeChallan(w);
    w->Flx1->setFocus();
    w->Flx1->select(1, w->ChlColSrNo);
    QTest::keyClick(w->Flx1, Qt::Key_F5);   // no year window may open here
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColSrNo).toStdString(), "");
    EXPECT_EQ(w->Flx1->TextMatrix(2, w->ChlColSrNo).toStdString(), "1");

    // Outside the grid: the editor is asked about first; Cancel keeps it
    // and the year window does not open.
    QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
    DialogScript::answerMessage(MsgResult::Cancel);
    w->cmdDeductorDet->setFocus();
    QTest::keyClick(w->cmdDeductorDet, Qt::Key_F5);
    EXPECT_EQ(DialogScript::pending(), 0);
    ASSERT_EQ(Frm2627_Q_NewLatest::instance(), w);
    EXPECT_EQ(children().size(), 1);
    EXPECT_EQ(DIZO_Main::PrevEnd.toStdString(), "2024");

    // No: the editor closes, then the year window takes the new year.
    DialogScript::answerMessage(MsgResult::No);
    bool yearShown = false;
    DialogScript::answerModal([this, &yearShown](QDialog& d) {
        yearShown = true;
        for (QMdiSubWindow* sub : main_->workspace()->subWindowList())
            EXPECT_FALSE(sub->isVisible()) << "an editor still open on the old year";
        auto* box = d.findChild<QLineEdit*>(QStringLiteral("txtYear"));
        ASSERT_NE(box, nullptr);
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("2025"));
        QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::keyClick(w->cmdDeductorDet, Qt::Key_F5);
    EXPECT_TRUE(yearShown);
    EXPECT_EQ(DIZO_Main::PrevEnd.toStdString(), "2025");
    EXPECT_TRUE(children().isEmpty());
    EXPECT_EQ(Frm2627_Q_NewLatest::instance(), nullptr);
}

}  // namespace

namespace {

// Back on the 24Q deductor page, the deductor is chosen whole (name, TAN,
// PAN, and the Deductee button that follows from it), and opening the
// quarter list without choosing another quarter changes nothing.
TEST_F(EditorWindows, The24QDeductorPageKeepsOrClearsTheDeductorWhole) {
    auto* w = open24Q();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->Text1[0]->text().toStdString(), "ACME TRADERS");
    QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
    QTest::mouseClick(w->CmdNext, Qt::LeftButton);
    QTest::mouseClick(w->cmdDed27ANew, Qt::LeftButton);
    ASSERT_EQ(w->currentPage(), 3);
    QTest::mouseClick(w->cmdDeductorDet, Qt::LeftButton);
    ASSERT_EQ(w->currentPage(), 0);
    EXPECT_EQ(w->Text1[0]->text().toStdString(), "ACME TRADERS");
    EXPECT_EQ(w->Text1[14]->text().toStdString(), "MUMA01234B");
    EXPECT_EQ(w->Text1[17]->text().toStdString(), "AAACA1234F");
    EXPECT_TRUE(w->CmdNext->isEnabled()) << "the deductor is chosen: the Deductee button follows";
    QTest::mouseClick(w->CmdNext, Qt::LeftButton);
    EXPECT_EQ(w->currentPage(), 1);

    // The quarter list opened and closed: the deductor stays, whole.
    QTest::mouseClick(w->cmdDeductorDet, Qt::LeftButton);
    QStringList before;
    for (int box : {0, 14, 17, 10, 2}) before << w->Text1[size_t(box)]->text();
    const int status = w->Combo1[1]->currentIndex();
    QTest::mouseClick(w->cmbQuarter, Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QStringList after;
    for (int box : {0, 14, 17, 10, 2}) after << w->Text1[size_t(box)]->text();
    EXPECT_EQ(after, before);
    EXPECT_EQ(w->Combo1[1]->currentIndex(), status);
    EXPECT_TRUE(w->CmdNext->isEnabled());
}

}  // namespace

namespace {

// The 24Q editor's challan edits: "D&eductor" asks before it leaves them
// (Cancel stays with them, No leaves them and the page reads the stored
// challans again), and so does Close.
TEST_F(EditorWindows, The24QEditorAsksBeforeChallanEditsAreLeft) {
    auto* w = open24Q();
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
    ASSERT_EQ(w->currentPage(), 2);
    ASSERT_TRUE(tds::test::typeIntoCell(*w->Flx1, *w->TxtGrd1, 1, tds::salary::ChlCol::SrNo, QStringLiteral("1")));
    const QString typed = w->Flx1->TextMatrix(1, tds::salary::ChlCol::SrNo);
    ASSERT_FALSE(typed.isEmpty());

    DialogScript::answerMessage(MsgResult::Cancel);
    QTest::mouseClick(w->cmdDeductorDet, Qt::LeftButton);
    EXPECT_EQ(DialogScript::pending(), 0) << "nothing asked";
    EXPECT_EQ(w->currentPage(), 2);
    EXPECT_EQ(w->Flx1->TextMatrix(1, tds::salary::ChlCol::SrNo), typed);

    DialogScript::answerMessage(MsgResult::Cancel);
    QTest::mouseClick(w->CmdDone, Qt::LeftButton);
    EXPECT_EQ(DialogScript::pending(), 0) << "nothing asked";
    EXPECT_EQ(children().size(), 1);
    EXPECT_TRUE(w->isVisible());

    DialogScript::answerMessage(MsgResult::No);
    QTest::mouseClick(w->cmdDeductorDet, Qt::LeftButton);
    EXPECT_EQ(w->currentPage(), 0);
    QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
    ASSERT_EQ(w->currentPage(), 2);
    EXPECT_EQ(w->Flx1->TextMatrix(1, tds::salary::ChlCol::SrNo).toStdString(), "") << "the edit left was kept";
    QTest::mouseClick(w->CmdDone, Qt::LeftButton);
    EXPECT_TRUE(children().isEmpty());
}

}  // namespace

// As users meet the editors: an X server of the test's own without a window
// manager, clicks and keys sent through it, the pointer left where the click
// was.
namespace {

const char kOnX[] = "TDS_EDITOR_WINDOWS_ON_X";

// Entries typed into the deductor page, then F5 at once: the editor asks
// about them before it closes for the year.
TEST_F(EditorWindows, OnX_F5AfterTypingOnTheDeductorPageAsksFirst) {
    if (tds::test::childSetting(kOnX).isEmpty()) GTEST_SKIP() << "run by EditorWindowsOnX.AsUsersMeetThem";
    Frm2627_Q_NewLatest* w = openNonSalary(4010);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
    ASSERT_EQ(w->SSTab->currentIndex(), 0);
    DialogScript::answerMessage(MsgResult::Cancel);
    tds::test::clickAndTypeOnX(w->Text1[10], tds::test::xKeysOf(QStringLiteral("Ravi")) << QStringLiteral("F5"), 12);
    EXPECT_EQ(DialogScript::pending(), 0) << "F5 asked nothing";
    ASSERT_EQ(Frm2627_Q_NewLatest::instance(), w);
    EXPECT_EQ(w->Text1[10]->text().toStdString(), "Ravi");
    DialogScript::answerMessage(MsgResult::No);
    QTest::mouseClick(w->CmdDone, Qt::LeftButton);
}

// Digits typed into the 27EQ challan grid's Section cell open its list with
// the digits typed, Enter there takes the entry found; Enter on the empty
// cell opens the list as well (the digit then typed into it finds the
// entry), as in every grid whose cell takes its value from a list.
TEST_F(EditorWindows, OnX_The27EQSectionCellTakesDigitsAndEnter) {
    if (tds::test::childSetting(kOnX).isEmpty()) GTEST_SKIP() << "run by EditorWindowsOnX.AsUsersMeetThem";
    tds::nonsalary::editorServices().showSection = [](int left, int top, const QString& year, const QString& form) {
        return tds::masters::frmLister::ShowSection(left, top, year, form);
    };
    Frm2627_Q_NewLatest* w = openNonSalary(4013);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
    QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
    ASSERT_EQ(w->SSTab->currentIndex(), 2);
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(tds::test::typeIntoCell(*w->Flx1, *w->TxtGrd1, row, w->ChlColSrNo, QString::number(row)));
        ASSERT_EQ(w->Flx1->Col(), w->ChlColSection);
        // The list the key opens is the user's: it closes by their keys.
        DialogScript::answerModal([](QDialog& d) { QTest::qWaitFor([&d] { return !d.isVisible(); }, 20000); });
        const QPoint cell = w->Flx1->viewport()->mapFrom(w->Flx1, w->Flx1->cellRect(row, w->ChlColSection).center());
        tds::test::clickAndTypeOnX(w->Flx1->viewport(), cell,
                                   row == 1 ? QStringList{QStringLiteral("2"), QStringLiteral("Return")}
                                            : QStringList{QStringLiteral("Return"), QStringLiteral("2"), QStringLiteral("Return")},
                                   12);
        EXPECT_EQ(DialogScript::pending(), 0) << "no list opened";
        EXPECT_EQ(w->Flx1->TextMatrix(row, w->ChlColSection).toStdString(), "206C");
        EXPECT_EQ(w->Flx1->TextMatrix(row, w->ChlColSectionCode).toStdString(), "6CA");
        EXPECT_EQ(w->Flx1->Col(), w->ChlColTax);
    }
    DialogScript::answerMessage(MsgResult::No);
    QTest::mouseClick(w->CmdDone, Qt::LeftButton);
}


// The Challan button stores the deductee page first. When the store is
// refused (a repeated DD record number) or fails (the table cannot be
// written), the box tells why, the page stays with its rows as typed, and
// the keys typed at once reach no grid (the box takes them).
TEST_F(EditorWindows, OnX_ARefusedOrFailedSaveKeepsThePageAndTheKeysOutOfTheGrids) {
    if (tds::test::childSetting(kOnX).isEmpty()) GTEST_SKIP() << "run by EditorWindowsOnX.AsUsersMeetThem";
    for (bool storeFails : {false, true}) {
        SCOPED_TRACE(storeFails ? "the store fails" : "a repeated DD record number");
        DIZO_Main::Connection().execute(QStringLiteral("DELETE FROM CHALLAN_TRANS"));
        Frm2627_Q_NewLatest* w = openNonSalary(4010);
        ASSERT_NE(w, nullptr);
        typeChallan(w);
        QTest::mouseClick(w->CmdNext, Qt::LeftButton);
        ASSERT_EQ(w->SSTab->currentIndex(), 1);
        tds::ui::FlexGrid* g = w->flx;
        for (int row : {1, 2}) {
            g->setTextMatrix(row, tds::nonsalary::ColChallanSrNo, QStringLiteral("1"));
            g->setTextMatrix(row, tds::nonsalary::ColDDRecNo, storeFails ? QString::number(row) : QStringLiteral("1"));
        }
        if (storeFails)
            DIZO_Main::Connection().execute(QStringLiteral("ALTER TABLE Deductee_Trans RENAME TO Deductee_Trans_Gone"));
        g->setFocus();
        g->select(1, tds::nonsalary::ColCashOver1Cr);
        std::vector<QStringList> before;
        for (int r = 1; r < g->Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < g->Cols(); ++c) cells << g->TextMatrix(r, c);
            before.push_back(cells);
        }
        tds::ui::DialogScript::end();   // the boxes as the user sees them
        QString told;
        QTimer answer;
        answer.setInterval(50);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !told.isEmpty()) return;
            told = box->text();
            QTimer::singleShot(1500, box, [box] { tds::test::clickAndTypeOnX(box->defaultButton(), {}, 12); });
        });
        answer.start();
        tds::test::clickAndTypeOnX(w->CmdPrevious, {QStringLiteral("7"), QStringLiteral("7"), QStringLiteral("7")}, 12);
        QTest::qWaitFor([&] { return !told.isEmpty() && !QApplication::activeModalWidget(); }, 8000);
        answer.stop();
        tds::ui::DialogScript::begin();
        EXPECT_FALSE(told.isEmpty());
        EXPECT_EQ(w->SSTab->currentIndex(), 1);
        EXPECT_FALSE(w->TxtGrd->isOpen()) << w->TxtGrd->text().toStdString();
        for (int r = 1; r < g->Rows(); ++r)
            for (int c = 0; c < g->Cols(); ++c)
                EXPECT_EQ(g->TextMatrix(r, c), before[size_t(r - 1)][c]) << r << ", " << c;
        for (int r = 1; r < w->Flx1->Rows(); ++r)
            for (int c = 0; c < w->Flx1->Cols(); ++c)
                if (w->Flx1->TextMatrix(r, c).contains(QLatin1String("777"))) ADD_FAILURE() << "challan cell " << r << ", " << c;
        if (storeFails) DIZO_Main::Connection().execute(QStringLiteral("ALTER TABLE Deductee_Trans_Gone RENAME TO Deductee_Trans"));
        DialogScript::answerMessage(MsgResult::No);
        QTest::mouseClick(w->CmdDone, Qt::LeftButton);
        ASSERT_TRUE(children().isEmpty());
    }
}

// A statement window closed through its box ("changes not saved yet",
// answered by a key on the real box) gives the keyboard back to the main
// window: F5, which the status line offers, then changes the year at once,
// with no click on the main window first. A box answered by Cancel gives it
// back to the window it was opened over in the same way.
TEST_F(EditorWindows, OnX_AfterAStatementWindowClosesF5ChangesTheYear) {
    if (tds::test::childSetting(kOnX).isEmpty()) GTEST_SKIP() << "run by EditorWindowsOnX.AsUsersMeetThem";
    Frm2627_Q_NewLatest* w = openNonSalary(4013);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
    tds::test::clickAndTypeOnX(w->Text1[10], tds::test::xKeysOf(QStringLiteral("Ravi")), 12);
    auto activeName = [] {
        QWidget* a = QApplication::activeWindow();
        return a ? a->objectName().toStdString() : std::string("no window");
    };
    for (const char* answer : {"Escape", "n"}) {
        SCOPED_TRACE(answer);
        // The box as the user sees it, answered by a key once it takes keys.
        DialogScript::end();
        QString told;
        QTimer watch;
        watch.setInterval(50);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !told.isEmpty()) return;
            told = box->text();
            QTimer::singleShot(1500, box, [answer] { tds::test::xdotoolOnX({QStringLiteral("key"), QString::fromLatin1(answer)}); });
        });
        watch.start();
        tds::test::clickAndTypeOnX(w->CmdDone, {}, 12);
        const bool closes = qstrcmp(answer, "n") == 0;
        (void)QTest::qWaitFor([&] { return !QApplication::activeModalWidget() && !told.isEmpty() &&
                                     (!closes || !Frm2627_Q_NewLatest::instance()); }, 10000);
        watch.stop();
        DialogScript::begin();
        ASSERT_TRUE(told.contains(QStringLiteral("not saved yet"))) << told.toStdString();
        ASSERT_EQ(Frm2627_Q_NewLatest::instance() == nullptr, closes);
        (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == main_; }, 2000);
        EXPECT_EQ(activeName(), main_->objectName().toStdString());
    }
    bool yearAsked = false;
    DialogScript::answerModal([&](QDialog& d) {
        yearAsked = true;
        d.reject();
    });
    tds::test::xdotoolOnX({QStringLiteral("key"), QStringLiteral("F5")});
    EXPECT_TRUE(yearAsked) << "F5 did nothing";
    if (!yearAsked) DialogScript::end();
}

// Under a window manager (title bar and frame around the window) on a
// 1366 x 768 screen: the main window keeps its frame inside the screen,
// maximised as it opens and also made normal again, and each statement
// editor in it fits its workspace without scroll bars.
TEST_F(EditorWindows, OnX_TheMainWindowAndItsEditorsFitTheScreenWithTheirFrame) {
    if (tds::test::childSetting(kOnX).isEmpty()) GTEST_SKIP() << "run by EditorWindowsOnX.UnderAWindowManager";
    ASSERT_TRUE(QTest::qWaitFor([&] { return main_->frameGeometry().top() < main_->geometry().top(); }, 10000))
        << "no window manager framed the main window";
    const QRect screen = main_->screen()->availableGeometry();
    ASSERT_EQ(screen.size(), QSize(1366, 768));
    auto rect = [](const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
               std::to_string(r.height());
    };
    for (bool maximised : {true, false}) {
        SCOPED_TRACE(maximised ? "maximised" : "normal");
        if (!maximised) main_->showNormal();
        (void)QTest::qWaitFor([&] { return screen.contains(main_->frameGeometry()); }, 3000);
        QTest::qWait(300);   // the manager's last word on the frame
        EXPECT_TRUE(screen.contains(main_->frameGeometry())) << "frame " << rect(main_->frameGeometry());
        EXPECT_EQ(main_->isMaximized(), maximised);
        for (int command : {4010, 4012, 4013, 4009}) {
            SCOPED_TRACE(command);
            Dispatcher::execute(command);
            ASSERT_EQ(children().size(), 1);
            QTest::qWait(300);
            for (QAbstractScrollArea* a : main_->findChildren<QAbstractScrollArea*>()) {
                // The editors' pages and the workspace; a grid scrolls its rows.
                if (!a->isVisible() || (!qobject_cast<QScrollArea*>(a) && !qobject_cast<QMdiArea*>(a))) continue;
                EXPECT_FALSE(a->horizontalScrollBar()->isVisible()) << a->metaObject()->className();
                EXPECT_FALSE(a->verticalScrollBar()->isVisible()) << a->metaObject()->className();
            }
            ASSERT_TRUE(main_->closeEditors());
            ASSERT_TRUE(children().isEmpty());
        }
    }
}
// The deductor master open (an Edit cancelled), then the 24Q editor opened
// by a click on the ribbon or by its command: the editor's window is the
// active one, above the master, and the key typed at once for the editor's
// deductor pick reaches the editor, not the master; under a window manager
// and without one.
TEST_F(EditorWindows, OnX_AWindowOpenedByACommandComesInFrontOfTheOpenOnes) {
    if (tds::test::childSetting(kOnX).isEmpty()) GTEST_SKIP() << "run by EditorWindowsOnX.UnderAWindowManager";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main_));
    QTest::qWait(300);
    for (bool byClick : {true, false}) {
        SCOPED_TRACE(byClick ? "Form 24Q clicked on the ribbon" : "the command run");
        Dispatcher::execute(4016);
        auto* master = main_->findChild<tds::masters::FrmDedtr*>(QStringLiteral("FrmDedtr"));
        ASSERT_NE(master, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(master, 10000));
        QTest::qWait(500);   // placed by the window manager
        // Edit picks the deductor once; with one shown it edits that one.
        if (master->Text1(0)->text().isEmpty())
            DialogScript::answerModal([](QDialog& d) {
                auto* list = dynamic_cast<tds::masters::PickListWindow*>(&d);
                ASSERT_NE(list, nullptr);
                QTest::keyClick(list->findBox(), Qt::Key_Return);
            });
        tds::test::clickAndTypeOnX(master->cmdEdit(), {}, 12);
        ASSERT_EQ(master->Text1(0)->text().toStdString(), "ACME TRADERS");
        auto* cancel = master->findChild<QPushButton*>(QStringLiteral("CmdClose"));
        ASSERT_NE(cancel, nullptr);
        ASSERT_EQ(cancel->text().toStdString(), "&Cancel");
        tds::test::clickAndTypeOnX(cancel, {}, 12);
        ASSERT_TRUE(master->isVisible());
        QStringList masterBefore;
        for (int i = 0; i < 30; ++i) masterBefore << master->Text1(i)->text();

        // Form 24Q clicked on the ribbon, or its command run from elsewhere.
        if (byClick) {
            QWidget* form24 = main_->RibbonBar()->button(4009);
            ASSERT_NE(form24, nullptr);
            ASSERT_TRUE(form24->isVisible());
            tds::test::clickAndTypeOnX(form24, {}, 12);
        } else {
            Dispatcher::execute(4009);
        }
        auto* w = tds::salary::Frm24_Q_NewLatest::openWindow();
        ASSERT_NE(w, nullptr);
        bool picked = false;
        DialogScript::answerModal([&picked](QDialog& d) {
            picked = dynamic_cast<tds::masters::PickListWindow*>(&d) != nullptr;
            d.reject();
        });
        (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == main_; }, 3000);
        QTest::qWait(300);   // the window manager's last word on the stacking
        w->Text1[0]->setFocus();
        tds::test::xdotoolOnX({QStringLiteral("key"), QStringLiteral("a")});
        EXPECT_TRUE(picked) << "the key for the editor's pick did not reach the editor: "
                            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "no focus")
                            << " [" << w->Text1[0]->text().toStdString() << "]";
        if (!picked) DialogScript::end();
        auto* active = QApplication::activeWindow();
        EXPECT_EQ(active ? active->objectName().toStdString() : std::string("no window"), main_->objectName().toStdString());
        QStringList masterAfter;
        for (int i = 0; i < 30; ++i) masterAfter << master->Text1(i)->text();
        EXPECT_EQ(masterAfter, masterBefore) << "the key reached the master";
        // Above the master: the editor's point the master covers is the editor's.
        const QPoint mid = master->geometry().center();
        EXPECT_EQ(QApplication::widgetAt(mid) ? QApplication::widgetAt(mid)->window() : nullptr, static_cast<QWidget*>(main_));
        ASSERT_TRUE(main_->closeEditors());
    }
    main_->findChild<tds::masters::FrmDedtr*>(QStringLiteral("FrmDedtr"))->close();
}

// Under a window manager (a title bar and frame around every window), each
// pick list and type-ahead opens at the field it was opened from, by the
// frame the window manager gave it on the screen: its left edge under the
// field's, its frame's top just below the field (or its foot just above it
// where the screen ends): the deductor master's company list (Edit), the
// deductee master's deductor list, the challan's section list and the
// seller's list typed in the 27EQ editor's name box.
TEST_F(EditorWindows, OnX_EveryListOpensAtItsFieldUnderAWindowManager) {
    if (tds::test::childSetting(kOnX).isEmpty()) GTEST_SKIP() << "run by EditorWindowsOnX.UnderAWindowManager";
    ASSERT_TRUE(QTest::qWaitFor([&] { return main_->frameGeometry().top() < main_->geometry().top(); }, 10000))
        << "no window manager framed the main window";
    auto& services = tds::nonsalary::editorServices();
    services.showSection = [](int left, int top, const QString& yearEnd, const QString& form) {
        return tds::masters::frmLister::ShowSection(left, top, yearEnd, form);
    };
    auto rect = [](const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
               std::to_string(r.height());
    };
    int shown = 0;
    // The next list shown is looked at where the window manager put it,
    // then closed by Esc.
    auto atItsField = [&](const char* what) {
        DialogScript::answerModal([&, what](QDialog& d) {
            ++shown;
            auto* list = dynamic_cast<tds::masters::PickListWindow*>(&d);
            ASSERT_NE(list, nullptr) << what;
            QPointer<QWidget> field = list->openedFrom();
            ASSERT_FALSE(field.isNull()) << what;
            // Framed by the manager, and its last word on the place.
            (void)QTest::qWaitFor([&] { return list->frameGeometry().top() < list->geometry().top(); }, 3000);
            QTest::qWait(300);
            const QRect at = DIZO_Main::FieldOnScreen(field);
            const QRect frame = list->frameGeometry();
            const QRect area = list->screen()->availableGeometry();
            EXPECT_LT(frame.top(), list->geometry().top()) << what << ": no frame around the list";
            EXPECT_TRUE(frame.top() == at.bottom() + 1 || frame.bottom() == at.top() - 1)
                << what << ": list " << rect(frame) << ", field " << rect(at);
            EXPECT_EQ(frame.left(), std::clamp(at.left(), area.left(), area.right() + 1 - frame.width()))
                << what << ": list " << rect(frame) << ", field " << rect(at);
            EXPECT_TRUE(area.contains(frame)) << what << ": list " << rect(frame);
            QTest::keyClick(list->windowHandle(), Qt::Key_Escape);
        });
    };

    // The challan's section cell of a 26Q row: a key opens the list (the
    // deductor picked as the fixture picks it).
    Frm2627_Q_NewLatest* w = openNonSalary(4010);
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
    ASSERT_EQ(w->SSTab->currentIndex(), 2);
    ASSERT_TRUE(tds::test::typeIntoCell(*w->Flx1, *w->TxtGrd1, 1, w->ChlColSrNo, QStringLiteral("1")));
    w->Flx1->select(1, w->ChlColSection);
    const QRect cell = w->Flx1->cellRect(1, w->ChlColSection);
    QTest::qWait(500);
    atItsField("the section list");
    tds::test::clickAndTypeOnX(w->Flx1, cell.center(), {QStringLiteral("s")}, 12);
    ASSERT_EQ(shown, 1) << "the key opened no list";
    DialogScript::answerMessage(MsgResult::No);
    ASSERT_TRUE(main_->closeEditors());

    services.showDeductors = [](int left, int top, bool byName) {
        return tds::masters::frmLister::ShowDeductors(left, top, byName);
    };
    // The deductor master's Edit with no deductor shown opens the list.
    Dispatcher::execute(4016);
    auto* master = main_->findChild<tds::masters::FrmDedtr*>(QStringLiteral("FrmDedtr"));
    ASSERT_NE(master, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(master, 10000));
    QTest::qWait(500);
    atItsField("the company list");
    tds::test::clickAndTypeOnX(master->cmdEdit(), {}, 12);
    ASSERT_EQ(shown, 2) << "Edit opened no list";
    master->close();

    // The deductee master's deductor box: a key opens the list.
    Dispatcher::execute(4017);
    FrmDedtee* deductees = FrmDedtee::instance();
    ASSERT_TRUE(QTest::qWaitForWindowActive(deductees, 10000));
    QTest::qWait(500);
    auto* newDeductee = deductees->findChild<QPushButton*>(QStringLiteral("CmdNew"));
    ASSERT_NE(newDeductee, nullptr);
    tds::test::clickAndTypeOnX(newDeductee, {}, 12);
    ASSERT_TRUE(deductees->box(10)->isEnabled());
    atItsField("the deductee master's deductor list");
    tds::test::clickAndTypeOnX(deductees->box(10), {QStringLiteral("a")}, 12);
    ASSERT_EQ(shown, 3) << "the key opened no list";
    deductees->close();

    // The 27EQ editor's seller box: a key opens the list.
    Dispatcher::execute(4013);
    w = Frm2627_Q_NewLatest::instance();
    ASSERT_NE(w, nullptr);
    QTest::qWait(500);
    atItsField("the seller list");
    tds::test::clickAndTypeOnX(w->Text1[0], {QStringLiteral("a")}, 12);
    ASSERT_EQ(shown, 4) << "the key opened no list";
    ASSERT_TRUE(main_->closeEditors());

}
} // namespace

// The children above, each run in an X server of its own.
TEST(EditorWindowsOnX, AsUsersMeetThem) {
    for (const char* child : {"OnX_AfterAStatementWindowClosesF5ChangesTheYear", "OnX_F5AfterTypingOnTheDeductorPageAsksFirst", "OnX_The27EQSectionCellTakesDigitsAndEnter",
                              "OnX_ARefusedOrFailedSaveKeepsThePageAndTheKeysOutOfTheGrids"}) {
        SCOPED_TRACE(child);
        const auto end = tds::test::runChildOnX(QStringLiteral("EditorWindows.") + QString::fromLatin1(child), kOnX);
        if (!end) GTEST_SKIP() << "no Xvfb or xdotool";
        EXPECT_EQ(*end, tds::test::ChildEnd::Passed);
    }
}

// The child above, in an X server of its own under a window manager.
TEST(EditorWindowsOnX, UnderAWindowManager) {
    for (const char* child : {"OnX_TheMainWindowAndItsEditorsFitTheScreenWithTheirFrame",
                              "OnX_AWindowOpenedByACommandComesInFrontOfTheOpenOnes",
                              "OnX_EveryListOpensAtItsFieldUnderAWindowManager"}) {
        SCOPED_TRACE(child);
        const auto end = tds::test::runChildOnXWithWindowManager(QStringLiteral("EditorWindows.") + QString::fromLatin1(child), kOnX);
        if (!end) GTEST_SKIP() << "no Xvfb, xdotool or openbox";
        EXPECT_EQ(*end, tds::test::ChildEnd::Passed);
    }
}

// The same without a window manager.
TEST(EditorWindowsOnX, OpenedInFrontWithoutAWindowManager) {
    const auto end = tds::test::runChildOnX(QStringLiteral("EditorWindows.OnX_AWindowOpenedByACommandComesInFrontOfTheOpenOnes"), kOnX);
    if (!end) GTEST_SKIP() << "no Xvfb or xdotool";
    EXPECT_EQ(*end, tds::test::ChildEnd::Passed);
}
