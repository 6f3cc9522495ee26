// The deductee master window driven through its widgets.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QWindow>
#include "deductee_support.h"
#include "masters/deductee/DeducteeCommands.h"
#include "masters/deductee/DeducteeRecord.h"
#include "masters/deductee/FrmDedtee.h"
#include "masters/deductee/PickLists.h"
#include "masters/deductee/frmNTRPY_Custom.h"
#include "masters/PickListWindow.h"
#include <QTreeWidget>
#include "platform/ui/testing.h"
#include "shell/Dispatcher.h"
#include "shell/frmMain.h"
#include "support/window_keys.h"

using namespace tds::masters::deductee;
using tds::ui::MsgResult;
using tds::ui::uitest::clickButton;
using tds::ui::uitest::findButton;

namespace {

class DedteeWindow : public deductee_test::DeducteeDb {
protected:
    void SetUp() override {
        DeducteeDb::SetUp();
        addDeductor(1, QStringLiteral("ACME LTD"), 7);
        addDeductor(2, QStringLiteral("BETA TRADERS"), 8);
        pickLists().deductors = [this](QWidget*, QPoint at, bool byName) {
            EXPECT_TRUE(byName);
            ++deductorLists;
            deductorListAt = at;
            return nextDeductor;
        };
        pickLists().deductees = [this](QWidget*, QPoint, bool, long long drCode) {
            listedFor = drCode;
            return nextDeductee;
        };
    }
    void TearDown() override {
        if (FrmDedtee::isLoaded()) delete FrmDedtee::instance();
        resetPickLists();
        DeducteeDb::TearDown();
    }

    FrmDedtee* open() {
        FrmDedtee* w = FrmDedtee::instance();
        w->show();
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    QString caption(FrmDedtee* w, const char* name) {
        return w->findChild<QPushButton*>(QLatin1String(name))->text();
    }
    bool enabled(FrmDedtee* w, const char* name) {
        return w->findChild<QPushButton*>(QLatin1String(name))->isEnabled();
    }
    void click(FrmDedtee* w, const char* name) {
        auto* b = w->findChild<QPushButton*>(QLatin1String(name));
        ASSERT_TRUE(b && b->isEnabled()) << name;
        tds::test::mousePress(b);
    }
    // Picks a deductor by pressing a key in the deductor box.
    void chooseDeductor(FrmDedtee* w, const QString& code) {
        nextDeductor = code;
        QTest::keyClick(w->box(10), Qt::Key_A);
    }
    void fillValid(FrmDedtee* w) {
        chooseDeductor(w, QStringLiteral("1"));
        QTest::keyClicks(w->box(0), QStringLiteral("ravi kumar"));
        QTest::keyClicks(w->box(8), QStringLiteral("abcpd1234e"));
        QTest::keyClicks(w->box(1), QStringLiteral("12 main road"));
        QTest::keyClicks(w->box(7), QStringLiteral("600001"));
        QTest::keyClicks(w->box(9), QStringLiteral("Ramesh"));
        QTest::keyClicks(w->box(11), QStringLiteral("Clerk"));
        QTest::keyClicks(w->box(17), QStringLiteral("Ravi@Mail.IN"));
        QTest::keyClicks(w->box(18), QStringLiteral("98400 12345"));
        w->stateList()->setCurrentIndex(w->stateList()->findText(QStringLiteral("TAMILNADU")));
        w->typeList()->setCurrentIndex(1);
        w->categoryList()->setCurrentIndex(2);
    }

    deductee_test::Dialogs dialogs;
    QString nextDeductor, nextDeductee;
    long long listedFor = -1;
    int deductorLists = 0;
    QPoint deductorListAt;
};

} // namespace

TEST_F(DedteeWindow, OpensIdleWithNothingShown) {
    FrmDedtee* w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Deductee Master"));
    EXPECT_EQ(caption(w, "CmdNew"), QStringLiteral("&New"));
    EXPECT_EQ(caption(w, "cmdEdit"), QStringLiteral("&Edit"));
    EXPECT_EQ(caption(w, "CmdClose"), QStringLiteral("&Close"));
    EXPECT_FALSE(enabled(w, "cmdPanVerify"));
    EXPECT_TRUE(enabled(w, "CmdDelete"));
    for (int i : {0, 1, 8, 10, 19}) EXPECT_FALSE(w->box(i)->isEnabled()) << i;
    EXPECT_EQ(w->stateList()->currentIndex(), -1);
    EXPECT_EQ(w->countryList()->currentIndex(), -1);
    EXPECT_GT(w->stateList()->count(), 30);
    EXPECT_EQ(w->typeList()->count(), 11);
    EXPECT_EQ(w->typeList()->itemText(10), QStringLiteral("Domestic company"));
    EXPECT_EQ(w->categoryList()->count(), 6);
    // Delete with nothing on display does nothing and says nothing; Edit
    // opens the pick list of deductor 0, and cancelling it changes nothing.
    click(w, "CmdDelete");
    click(w, "cmdEdit");
    EXPECT_EQ(listedFor, 0);
    EXPECT_EQ(caption(w, "cmdEdit"), QStringLiteral("&Edit"));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(DedteeWindow, NewDeducteeIsSavedAndReadBack) {
    FrmDedtee* w = open();
    click(w, "CmdNew");
    EXPECT_EQ(caption(w, "CmdNew"), QStringLiteral("&Save"));
    EXPECT_EQ(caption(w, "CmdClose"), QStringLiteral("&Cancel"));
    EXPECT_FALSE(enabled(w, "cmdEdit"));
    EXPECT_FALSE(enabled(w, "CmdDelete"));
    // No state is chosen for the user: the box starts empty.
    EXPECT_EQ(w->stateList()->currentIndex(), -1);
    EXPECT_TRUE(w->stateList()->currentText().isEmpty());
    // The country is India unless chosen otherwise, and can be chosen.
    EXPECT_EQ(w->countryList()->currentText(), QStringLiteral("India"));
    EXPECT_TRUE(w->countryList()->isEnabled());
    EXPECT_TRUE(w->stateList()->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w->box(0));

    fillValid(w);
    EXPECT_EQ(w->box(10)->text(), QStringLiteral("ACME LTD"));
    EXPECT_EQ(w->box(10)->property("Tag").toString(), QStringLiteral("1"));
    EXPECT_EQ(w->box(0)->text(), QStringLiteral("RAVI KUMAR"));      // typed in capitals
    EXPECT_EQ(w->box(17)->text(), QStringLiteral("ravi@mail.in"));    // e-mail in small letters
    EXPECT_EQ(w->box(9)->text(), QStringLiteral("Ramesh"));           // as typed
    click(w, "CmdNew");
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(u'|').toStdString();

    // Idle again, fields cleared, the deductor kept.
    EXPECT_EQ(caption(w, "CmdNew"), QStringLiteral("&New"));
    EXPECT_TRUE(w->box(0)->text().isEmpty());
    EXPECT_EQ(w->box(10)->text(), QStringLiteral("ACME LTD"));
    auto d = loadDeductee(db(), 1);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->name, QStringLiteral("RAVI KUMAR"));
    EXPECT_EQ(d->pan, QStringLiteral("ABCPD1234E"));
    EXPECT_EQ(d->add1, QStringLiteral("12 MAIN ROAD"));
    EXPECT_EQ(d->pin, QStringLiteral("600001"));
    EXPECT_EQ(d->state, QStringLiteral("29"));
    EXPECT_EQ(d->country, QStringLiteral("113"));
    EXPECT_EQ(d->drCode, 1);
    EXPECT_EQ(d->gCode, 7);
    EXPECT_EQ(d->designation, QStringLiteral("Clerk"));
    EXPECT_EQ(d->type, QStringLiteral("1"));
    EXPECT_EQ(d->category, QStringLiteral("M"));
    EXPECT_EQ(d->phone, QStringLiteral("98400 12345"));

    // Edit with nothing on display: the deductee list of the deductor shown.
    nextDeductee = QStringLiteral("1");
    click(w, "cmdEdit");
    EXPECT_EQ(listedFor, 1);
    EXPECT_EQ(caption(w, "cmdEdit"), QStringLiteral("&Update"));
    EXPECT_FALSE(enabled(w, "CmdNew"));
    EXPECT_EQ(w->box(0)->text(), QStringLiteral("RAVI KUMAR"));
    EXPECT_EQ(w->box(0)->property("Tag").toString(), QStringLiteral("1"));
    EXPECT_EQ(w->stateList()->currentText(), QStringLiteral("TAMILNADU"));
    EXPECT_EQ(w->typeList()->currentIndex(), 1);
    EXPECT_EQ(w->categoryList()->currentText(), QStringLiteral("Male"));
    w->box(5)->setText(QStringLiteral("CHENNAI"));
    click(w, "cmdEdit");
    EXPECT_EQ(loadDeductee(db(), 1)->add5, QStringLiteral("CHENNAI"));
    EXPECT_EQ(caption(w, "cmdEdit"), QStringLiteral("&Edit"));
    EXPECT_EQ(count(QStringLiteral("DEDUCTEE_MASTER")), 1);
}

TEST_F(DedteeWindow, SaveChecksShowTheirMessageAndKeepTheEntry) {
    FrmDedtee* w = open();
    click(w, "CmdNew");
    dialogs.answer();
    click(w, "CmdNew");
    EXPECT_EQ(dialogs.messages().value(0), QStringLiteral("Enter the Name of the Person"));
    EXPECT_EQ(QApplication::focusWidget(), w->box(0));

    fillValid(w);
    w->box(8)->clear();
    dialogs.answer();
    click(w, "CmdNew");
    EXPECT_EQ(dialogs.messages().value(1), panMissingMessage());
    EXPECT_EQ(QApplication::focusWidget(), w->box(8));
    EXPECT_EQ(caption(w, "CmdNew"), QStringLiteral("&Save"));
    EXPECT_EQ(w->box(0)->text(), QStringLiteral("RAVI KUMAR"));

    // Outside India: the country list opens and PIN 999999 is asked for.
    w->box(8)->setText(QStringLiteral("PANNOTAVBL"));
    w->stateList()->setCurrentIndex(w->stateList()->findText(QStringLiteral("Outside India")));
    EXPECT_TRUE(w->countryList()->isEnabled());
    dialogs.answer();
    click(w, "CmdNew");
    EXPECT_EQ(dialogs.messages().value(2), outsideIndiaPinMessage());
    w->box(7)->setText(QStringLiteral("999999"));
    w->countryList()->setCurrentIndex(w->countryList()->findText(QStringLiteral("Argentina")));
    click(w, "CmdNew");
    EXPECT_EQ(dialogs.messages().size(), 3);
    EXPECT_EQ(loadDeductee(db(), 1)->country, QStringLiteral("11"));
    EXPECT_EQ(loadDeductee(db(), 1)->state, QStringLiteral("99"));
}

TEST_F(DedteeWindow, PanBoxTipsAndLostFocusMessage) {
    FrmDedtee* w = open();
    click(w, "CmdNew");
    w->box(8)->setFocus();
    EXPECT_TRUE(w->tipPanel()->isVisible());
    EXPECT_EQ(w->tipLabel()->text(), panTip());
    EXPECT_LE(w->tipPanel()->geometry().right(), w->width());
    // Leaving an empty PAN says nothing.
    QTest::keyClick(w->box(8), Qt::Key_Tab);
    EXPECT_FALSE(w->tipPanel()->isVisible());
    EXPECT_TRUE(dialogs.messages().isEmpty());

    w->box(8)->setFocus();
    QTest::keyClicks(w->box(8), QStringLiteral("ABCDD1234E"));
    dialogs.answer();
    QTest::keyClick(w->box(8), Qt::Key_Tab);
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Enter Valid PAN FORMAT XXXXX9999X")});
    EXPECT_EQ(QApplication::focusWidget(), w->box(8));

    // PAN Verify refuses the same PAN. (Pressed with the mouse the button
    // takes the keyboard from the box, whose leaving says its own message
    // first: the command alone is run here.)
    dialogs.answer();
    w->findChild<QPushButton*>(QStringLiteral("cmdPanVerify"))->click();
    EXPECT_EQ(dialogs.messages().value(1), QStringLiteral("Enter Valid PAN FORMAT XXXXX9999X"));

    w->box(8)->setText(QStringLiteral("ABCPD1234E"));
    w->box(11)->setFocus();
    EXPECT_EQ(w->tipLabel()->text(), designationTip() + QStringLiteral("\n0 of 15 characters typed, 15 left."));
    EXPECT_EQ(dialogs.messages().size(), 2);
}

TEST_F(DedteeWindow, EnterMovesToTheNextBoxAndTheDeductorBoxOnlyOpensItsList) {
    FrmDedtee* w = open();
    click(w, "CmdNew");
    w->box(0)->setFocus();
    QTest::keyClick(w->box(0), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->box(9));
    EXPECT_TRUE(w->box(0)->text().isEmpty());
    // A cancelled list leaves the deductor as it was.
    nextDeductor.clear();
    QTest::keyClick(w->box(10), Qt::Key_B);
    EXPECT_EQ(deductorLists, 1);
    EXPECT_TRUE(w->box(10)->text().isEmpty());
    chooseDeductor(w, QStringLiteral("2"));
    EXPECT_EQ(w->box(10)->text(), QStringLiteral("BETA TRADERS"));
    // A code that no longer exists clears the box.
    chooseDeductor(w, QStringLiteral("99"));
    EXPECT_TRUE(w->box(10)->text().isEmpty());
    EXPECT_TRUE(w->box(10)->property("Tag").toString().isEmpty());
}

TEST_F(DedteeWindow, DeleteAsksAndRemovesTheDependentRows) {
    addDeductee(3, QStringLiteral("GOING"), 1);
    addRow(QStringLiteral("Deductee_Trans"), 3, 1);
    addRow(QStringLiteral("FORM_16"), 3, 1);
    FrmDedtee* w = open();
    nextDeductee = QStringLiteral("3");
    click(w, "cmdEdit");
    dialogs.answer(MsgResult::No);
    click(w, "CmdDelete");
    EXPECT_EQ(dialogs.messages().value(0), QStringLiteral("Are you sure you want to delete 'GOING'"));
    EXPECT_EQ(dialogs.lastTitle(), QStringLiteral("Delete"));
    EXPECT_EQ(count(QStringLiteral("DEDUCTEE_MASTER")), 1);
    EXPECT_EQ(caption(w, "cmdEdit"), QStringLiteral("&Update"));

    dialogs.answer(MsgResult::Yes);
    dialogs.answer();
    click(w, "CmdDelete");
    EXPECT_EQ(dialogs.messages().value(2), QStringLiteral("Selected Deductee deleted."));
    EXPECT_EQ(count(QStringLiteral("DEDUCTEE_MASTER")), 0);
    EXPECT_EQ(count(QStringLiteral("Deductee_Trans")), 0);
    EXPECT_EQ(count(QStringLiteral("FORM_16")), 0);
    EXPECT_EQ(caption(w, "cmdEdit"), QStringLiteral("&Edit"));
    EXPECT_TRUE(w->box(0)->text().isEmpty());
}

TEST_F(DedteeWindow, DeductorChangeGuardRefusesAndKeepsTheOtherEdits) {
    addDeductee(3, QStringLiteral("EMPLOYEE"), 1);
    addRow(QStringLiteral("24_Salary_Trans"), 3, 1);
    FrmDedtee* w = open();
    nextDeductee = QStringLiteral("3");
    click(w, "cmdEdit");
    EXPECT_EQ(w->box(10)->text(), QStringLiteral("ACME LTD"));
    chooseDeductor(w, QStringLiteral("2"));
    w->box(0)->setText(QStringLiteral("EMPLOYEE RENAMED"));
    dialogs.answer();
    click(w, "cmdEdit");
    EXPECT_EQ(dialogs.messages().value(0), guardTables().at(3).message);
    EXPECT_EQ(dialogs.lastTitle(), QStringLiteral("Edit"));
    auto d = loadDeductee(db(), 3);
    EXPECT_EQ(d->drCode, 1);
    EXPECT_EQ(d->name, QStringLiteral("EMPLOYEE RENAMED"));
    EXPECT_EQ(caption(w, "cmdEdit"), QStringLiteral("&Edit"));

    // Without the salary row the move goes through.
    db().execute(QStringLiteral("DELETE FROM [24_Salary_Trans]"));
    click(w, "cmdEdit");
    chooseDeductor(w, QStringLiteral("2"));
    click(w, "cmdEdit");
    EXPECT_EQ(loadDeductee(db(), 3)->drCode, 2);
    EXPECT_EQ(loadDeductee(db(), 3)->gCode, 0);   // its own group, not the new deductor's
}

TEST_F(DedteeWindow, ShowFormOpensModallyForANewOrAStoredDeductee) {
    QWidget editor;
    bool ran = false;
    tds::ui::DialogScript::answerModal([&](QDialog& dlg) {
        auto* w = qobject_cast<FrmDedtee*>(&dlg);
        ASSERT_TRUE(w);
        ran = true;
        EXPECT_TRUE(w->isModal());
        EXPECT_EQ(w->parentWidget(), &editor);
        EXPECT_EQ(caption(w, "CmdNew"), QStringLiteral("&Save"));
        EXPECT_EQ(w->box(10)->text(), QStringLiteral("BETA TRADERS"));
        EXPECT_EQ(w->countryList()->currentText(), QStringLiteral("India"));
        EXPECT_TRUE(w->box(0)->isEnabled());
        dlg.close();
    });
    FrmDedtee::ShowForm(2, &editor, 0);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(FrmDedtee::isLoaded());

    // A stored state and country that the lists lack are shown unset and
    // written back unchanged.
    addDeductee(4, QStringLiteral("ODD CODES"), 1, QStringLiteral("77"), QStringLiteral("555"));
    ran = false;
    tds::ui::DialogScript::answerModal([&](QDialog& dlg) {
        auto* w = qobject_cast<FrmDedtee*>(&dlg);
        ASSERT_TRUE(w);
        ran = true;
        EXPECT_EQ(caption(w, "cmdEdit"), QStringLiteral("&Update"));
        EXPECT_EQ(w->box(0)->text(), QStringLiteral("ODD CODES"));
        EXPECT_EQ(w->stateList()->currentIndex(), -1);
        EXPECT_EQ(w->countryList()->currentIndex(), -1);
        w->box(3)->setText(QStringLiteral("NEW STREET"));
        click(w, "cmdEdit");
        dlg.close();
    });
    FrmDedtee::ShowForm(1, &editor, 4);
    EXPECT_TRUE(ran);
    auto d = loadDeductee(db(), 4);
    EXPECT_EQ(d->add3, QStringLiteral("NEW STREET"));
    EXPECT_EQ(d->state, QStringLiteral("77"));
    EXPECT_EQ(d->country, QStringLiteral("555"));
}

TEST_F(DedteeWindow, CancelDropsTheEntryAndCloseUnloads) {
    FrmDedtee* w = open();
    click(w, "CmdNew");
    QTest::keyClicks(w->box(0), QStringLiteral("half done"));
    click(w, "CmdClose");
    EXPECT_EQ(caption(w, "CmdNew"), QStringLiteral("&New"));
    EXPECT_TRUE(w->box(0)->text().isEmpty());
    EXPECT_FALSE(w->box(0)->isEnabled());
    EXPECT_EQ(count(QStringLiteral("DEDUCTEE_MASTER")), 0);
    click(w, "CmdClose");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FrmDedtee::isLoaded());
}

TEST_F(DedteeWindow, RibbonCommandsOpenTheMasterAndTheRateEditor) {
    DIZO_Main::PrevEnd = QStringLiteral("2024");
    RegisterDeducteeCommands();
    tds::shell::Dispatcher::execute(kCmdDeducteeMaster);
    ASSERT_TRUE(FrmDedtee::isLoaded());
    EXPECT_TRUE(FrmDedtee::instance()->isVisible());
    EXPECT_FALSE(FrmDedtee::instance()->isModal());
    tds::shell::Dispatcher::execute(kCmdTdsRates);
    ASSERT_TRUE(frmNTRPY_Custom::isLoaded());
    EXPECT_TRUE(frmNTRPY_Custom::instance()->isVisible());
    delete frmNTRPY_Custom::instance();
    tds::shell::Dispatcher::unregisterCommand(kCmdDeducteeMaster);
    tds::shell::Dispatcher::unregisterCommand(kCmdTdsRates);
}

TEST_F(DedteeWindow, DeductorBoxUsesTheProgramsPickList) {
    resetPickLists();
    FrmDedtee* w = open();
    click(w, "CmdNew");
    tds::ui::DialogScript::answerModal([](QDialog& dlg) {
        auto* list = qobject_cast<tds::masters::PickListWindow*>(&dlg);
        ASSERT_TRUE(list);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Enter Deductor/Seller Name"));
        QTreeWidget* items = list->list();
        const auto found = items->findItems(QStringLiteral("BETA TRADERS"), Qt::MatchExactly, 0);
        ASSERT_EQ(found.size(), 1);
        items->setCurrentItem(found.front());
        items->setFocus();
        QTest::keyClick(items, Qt::Key_Return);
    });
    QTest::keyClick(w->box(10), Qt::Key_B);
    EXPECT_EQ(w->box(10)->text(), QStringLiteral("BETA TRADERS"));
    EXPECT_EQ(w->box(10)->property("Tag").toString(), QStringLiteral("2"));
    EXPECT_EQ(tds::ui::DialogScript::pending(), 0);
}

TEST_F(DedteeWindow, PrintOpensTheClientReportsOverAnUnchangedWindow) {
    FrmDedtee* w = open();
    click(w, "CmdNew");
    QTest::keyClicks(w->box(0), QStringLiteral("kept"));
    bool shown = false;
    tds::ui::DialogScript::answerModal([&](QDialog& dlg) {
        shown = true;
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Client Reports"));
        EXPECT_EQ(dlg.parentWidget(), nullptr);
        dlg.close();
    });
    click(w, "CmdPrint");
    EXPECT_TRUE(shown);
    EXPECT_EQ(caption(w, "CmdNew"), QStringLiteral("&Save"));
    EXPECT_EQ(w->box(0)->text(), QStringLiteral("KEPT"));
}

// The key that opens the deductor list is the first character of its find
// text: "SAR" typed into the deductor box finds SARASWATI STEEL TRADERS.
TEST_F(DedteeWindow, TheKeyThatOpensTheDeductorListIsItsFirstCharacter) {
    addDeductor(3, QStringLiteral("SARASWATI STEEL TRADERS"), 7);
    addDeductor(4, QStringLiteral("ARUN TEXTILES"), 7);
    resetPickLists();   // the program's own list
    FrmDedtee* w = open();
    click(w, "CmdNew");
    tds::ui::DialogScript::answerModal([](QDialog& d) {
        auto* list = dynamic_cast<tds::masters::PickListWindow*>(&d);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->findBox()->text().left(1), QStringLiteral("S"));
        QTest::keyClicks(list->findBox(), QStringLiteral("ar"));
        EXPECT_TRUE(list->findBox()->text().startsWith(QStringLiteral("SAR"))) << list->findBox()->text().toStdString();
        QTest::keyClick(list->findBox(), Qt::Key_Return);
    });
    w->box(10)->setFocus();
    QTest::keyClick(w->box(10), Qt::Key_S);
    EXPECT_EQ(w->box(10)->text(), QStringLiteral("SARASWATI STEEL TRADERS"));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(u'|').toStdString();
}

// Keys typed at a typist's speed into the deductor box: the first opens the
// list, the next ones and Enter, pressed while it comes up, are addressed by
// the window system to the master's window; they reach the list in order
// and choose what they spell.
TEST_F(DedteeWindow, KeysTypedWhileTheDeductorListOpensReachItInOrder) {
    addDeductor(3, QStringLiteral("SARASWATI STEEL TRADERS"), 7);
    addDeductor(4, QStringLiteral("SUNRISE EXPORTS"), 7);
    resetPickLists();   // the program's own list
    FrmDedtee* w = open();
    click(w, "CmdNew");
    w->box(10)->setFocus();
    QString found;
    ASSERT_TRUE(tds::test::typeAheadIntoPickList(w->windowHandle(), QStringLiteral("sun"), &found));
    EXPECT_TRUE(found.startsWith(QStringLiteral("SUN"))) << found.toStdString();
    EXPECT_EQ(w->box(10)->text(), QStringLiteral("SUNRISE EXPORTS"));
    EXPECT_EQ(w->box(10)->property("Tag").toString(), QStringLiteral("4"));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(u'|').toStdString();
}

// ---------------------------------------------------------------------------
// Entry as the user makes it: clicks on the boxes and buttons, keys sent to
// the window as the window system sends them.

namespace {

class DedteeTyping : public DedteeWindow {
protected:
    FrmDedtee* w = nullptr;
    void SetUp() override {
        DedteeWindow::SetUp();
        w = open();
    }
    void press(Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier) { tds::test::pressOnWindow(w, key, m); }
    void type(const QString& text) { tds::test::typeOnWindow(w, text); }
    void clickOn(QWidget* target) {
        ASSERT_TRUE(target->isVisible() && target->isEnabled()) << target->objectName().toStdString();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    }
    void clickButton(const char* name) { clickOn(w->findChild<QPushButton*>(QLatin1String(name))); }
    // A box clicked, then typed into key by key over what it holds.
    void typeInto(int box, const QString& text) {
        clickOn(w->box(box));
        ASSERT_EQ(QApplication::focusWidget(), w->box(box));
        if (box != 10) press(Qt::Key_A, Qt::ControlModifier);   // a key in the deductor box opens its list
        type(text);
    }
    // Letters typed into a drop-down list that has the focus choose the
    // entry they begin (after a pause, so that they start a new search).
    void search(const QString& text) {
        QTest::qWait(QApplication::keyboardInputInterval() + 100);
        type(text);
    }
    // The deductor chosen by a key in its box, the name and PAN typed, the
    // state chosen in its list (reached by Tab from the town).
    void begin(const QString& name, const QString& pan) {
        clickButton("CmdNew");
        nextDeductor = QStringLiteral("1");
        typeInto(10, QStringLiteral("a"));
        typeInto(0, name);
        typeInto(8, pan);
        chooseState(QStringLiteral("TAMIL"));
    }
    // The country list comes first after the town, then the state list.
    void chooseCountry(const QString& typed) {
        clickOn(w->box(5));
        press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w->countryList());
        search(typed);
    }
    void chooseState(const QString& typed) {
        clickOn(w->box(5));
        press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w->countryList());
        press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w->stateList());
        search(typed);
    }
    // The type and category lists reached by Tab from the designation box,
    // their entries chosen by Down keys (none: the list is passed by).
    void chooseTypeAndCategory(int typeDowns, int categoryDowns) {
        clickOn(w->box(11));
        press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w->typeList());
        for (int i = 0; i < typeDowns; ++i) press(Qt::Key_Down);
        press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w->categoryList());
        for (int i = 0; i < categoryDowns; ++i) press(Qt::Key_Down);
    }
};

} // namespace

// Two employees in a row: the second starts with no type and no category,
// Save refuses it until both are chosen, and each is stored as chosen.
TEST_F(DedteeTyping, ANewEmployeeStartsWithoutThePreviousTypeAndCategory) {
    begin(QStringLiteral("first"), QStringLiteral("ABCPD1234E"));
    chooseTypeAndCategory(2, 1);   // "Individual", "Woman"
    ASSERT_EQ(w->typeList()->currentText(), QStringLiteral("Individual"));
    ASSERT_EQ(w->categoryList()->currentText(), QStringLiteral("Woman"));
    clickButton("CmdNew");
    ASSERT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(u'|').toStdString();
    EXPECT_EQ(loadDeductee(db(), 1)->category, QStringLiteral("W"));

    begin(QStringLiteral("second"), QStringLiteral("ABCPE1234F"));
    EXPECT_EQ(w->typeList()->currentIndex(), -1);
    EXPECT_EQ(w->categoryList()->currentIndex(), -1);
    EXPECT_TRUE(w->categoryList()->currentText().isEmpty());

    struct Step {
        const char* message;
        QComboBox* list;
        int downs;
    } const steps[] = {{"Please select the Deductee Type.", w->typeList(), 2},
                       {"Please select the Deductee Category.", w->categoryList(), 3}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.message);
        dialogs.answer();
        clickButton("CmdNew");
        EXPECT_EQ(dialogs.messages().last(), QString::fromLatin1(s.message));
        EXPECT_EQ(count(QStringLiteral("DEDUCTEE_MASTER")), 1);
        EXPECT_EQ(caption(w, "CmdNew"), QStringLiteral("&Save"));
        // The refusal leaves the focus on the list: Down chooses there.
        ASSERT_EQ(QApplication::focusWidget(), s.list);
        for (int i = 0; i < s.downs; ++i) press(Qt::Key_Down);
    }
    clickButton("CmdNew");
    EXPECT_EQ(dialogs.messages().size(), 2);
    const auto second = loadDeductee(db(), 2);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->type, QStringLiteral("1"));
    EXPECT_EQ(second->category, QStringLiteral("M"));

    // Cancel clears the choices too.
    clickButton("CmdNew");
    chooseTypeAndCategory(1, 1);
    clickButton("CmdClose");
    clickButton("CmdNew");
    EXPECT_EQ(w->typeList()->currentIndex(), -1);
}

// A deductee outside India is entered by his country: the country chosen
// in its list (the first after the town, the window saying how) makes the
// state the one outside India and the PIN the statements' 999999, neither
// asked; an empty PAN is asked for naming the words typed in its place.
// Back in India both are asked again; the state outside India with India
// for country asks for the country. (The country list was greyed out until
// the state was set to "Outside India", which nothing told.)
TEST_F(DedteeTyping, ADeducteeOutsideIndia) {
    begin(QStringLiteral("overseas"), QString());
    typeInto(7, QStringLiteral("600001"));
    // The country list, taking the focus, says how it is chosen.
    clickOn(w->box(5));
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w->countryList());
    EXPECT_TRUE(w->tipPanel()->isVisible());
    EXPECT_EQ(w->tipLabel()->text(), countryChoiceText());
    EXPECT_EQ(w->countryList()->toolTip(), countryChoiceText());
    chooseCountry(QStringLiteral("Argentina"));
    ASSERT_EQ(w->countryList()->currentText(), QStringLiteral("Argentina"));
    EXPECT_EQ(w->stateList()->currentText(), QStringLiteral("Outside India"));
    EXPECT_FALSE(w->stateList()->isEnabled());
    EXPECT_EQ(w->box(7)->text(), QStringLiteral("999999"));
    EXPECT_FALSE(w->box(7)->isEnabled());
    press(Qt::Key_Tab);   // the state and the PIN are passed by
    EXPECT_EQ(QApplication::focusWidget(), w->box(8));
    EXPECT_NE(w->tipLabel()->text(), countryChoiceText());
    chooseTypeAndCategory(2, 3);

    // The empty PAN: the message names the three words.
    dialogs.answer();
    clickButton("CmdNew");
    ASSERT_EQ(dialogs.messages().size(), 1);
    for (const char* word : {"PANNOTAVBL", "PANAPPLIED", "PANINVALID"})
        EXPECT_TRUE(dialogs.messages().last().contains(QLatin1String(word))) << word;
    EXPECT_FALSE(dialogs.messages().last().startsWith(QStringLiteral("Invalid PAN")));
    EXPECT_EQ(QApplication::focusWidget(), w->box(8));
    type(QStringLiteral("pannotavbl"));

    // Back to India: the state and the PIN are asked again.
    chooseCountry(QStringLiteral("India"));
    ASSERT_EQ(w->countryList()->currentText(), QStringLiteral("India"));
    EXPECT_EQ(w->stateList()->currentIndex(), -1);
    EXPECT_TRUE(w->stateList()->isEnabled());
    EXPECT_TRUE(w->box(7)->text().isEmpty());
    EXPECT_TRUE(w->box(7)->isEnabled());
    dialogs.answer();
    clickButton("CmdNew");
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Please select the state."));
    EXPECT_EQ(QApplication::focusWidget(), w->stateList());

    // The state outside India with India for country: the country is asked.
    search(QStringLiteral("Outside"));
    ASSERT_EQ(w->stateList()->currentText(), QStringLiteral("Outside India"));
    EXPECT_EQ(w->box(7)->text(), QStringLiteral("999999"));
    EXPECT_EQ(w->countryList()->currentIndex(), -1);
    dialogs.answer();
    clickButton("CmdNew");
    ASSERT_EQ(dialogs.messages().size(), 3);
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Please select the Country.\n") + countryChoiceText());
    EXPECT_EQ(QApplication::focusWidget(), w->countryList());
    EXPECT_EQ(count(QStringLiteral("DEDUCTEE_MASTER")), 0);
    search(QStringLiteral("Argentina"));
    clickButton("CmdNew");
    EXPECT_EQ(dialogs.messages().size(), 3);
    const auto d = loadDeductee(db(), 1);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->pin, QStringLiteral("999999"));
    EXPECT_EQ(d->pan, QStringLiteral("PANNOTAVBL"));
    EXPECT_EQ(d->state, QStringLiteral("99"));
    EXPECT_EQ(d->country, QStringLiteral("11"));
}

// The 27Q editor's new deductee is a non-resident: no country is given for
// him, the country is asked before the state, India is refused as his
// country, and a company is "other than domestic" (the domestic company is
// not offered). Entered by keys, he is stored with his country, the state
// outside India and the PIN for it.
TEST_F(DedteeWindow, ANonResidentIsEnteredByHisCountryFirst) {
    QWidget editor;
    bool ran = false;
    tds::ui::DialogScript::answerModal([&](QDialog& dlg) {
        auto* w = qobject_cast<FrmDedtee*>(&dlg);
        ASSERT_TRUE(w);
        ran = true;
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        const auto press = [w](Qt::Key k) { tds::test::pressOnWindow(w, k); };
        const auto type = [w](const QString& t) { tds::test::typeOnWindow(w, t); };
        const auto search = [&](const QString& t) {
            QTest::qWait(QApplication::keyboardInputInterval() + 100);
            type(t);
        };
        const auto into = [&](int box, const QString& t) {
            QTest::mouseClick(w->box(box), Qt::LeftButton, {}, w->box(box)->rect().center());
            ASSERT_EQ(QApplication::focusWidget(), w->box(box));
            tds::test::pressOnWindow(w, Qt::Key_A, Qt::ControlModifier);
            type(t);
        };
        EXPECT_EQ(w->countryList()->currentIndex(), -1);
        EXPECT_TRUE(w->countryList()->isEnabled());
        EXPECT_EQ(w->typeList()->count(), 10);
        EXPECT_EQ(w->box(10)->text(), QStringLiteral("ACME LTD"));
        into(0, QStringLiteral("kangaroo media pty"));
        into(8, QStringLiteral("pannotavbl"));
        into(1, QStringLiteral("4 george st"));
        into(5, QStringLiteral("sydney"));
        into(17, QStringLiteral("Tax@Kangaroo.AU"));
        QTest::mouseClick(w->box(11), Qt::LeftButton, {}, w->box(11)->rect().center());
        press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w->typeList());
        press(Qt::Key_Down);   // "Company, other than domestic company"
        press(Qt::Key_Tab);
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        press(Qt::Key_Down);   // "Male"
        // No country: asked before the state.
        dialogs.answer();
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("CmdNew")), Qt::LeftButton);
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Please select the Country.\n") + countryChoiceText());
        ASSERT_EQ(QApplication::focusWidget(), w->countryList());
        // India is no non-resident's country.
        search(QStringLiteral("India"));
        ASSERT_EQ(w->countryList()->currentText(), QStringLiteral("India"));
        dialogs.answer();
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("CmdNew")), Qt::LeftButton);
        ASSERT_EQ(dialogs.messages().size(), 2);
        EXPECT_EQ(dialogs.messages().last(), nonResidentIndiaMessage());
        EXPECT_EQ(count(QStringLiteral("DEDUCTEE_MASTER")), 0);
        ASSERT_EQ(QApplication::focusWidget(), w->countryList());
        search(QStringLiteral("Australia"));
        ASSERT_EQ(w->countryList()->currentText(), QStringLiteral("Australia"));
        EXPECT_EQ(w->stateList()->currentText(), QStringLiteral("Outside India"));
        EXPECT_FALSE(w->stateList()->isEnabled());
        EXPECT_EQ(w->box(7)->text(), QStringLiteral("999999"));
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("CmdNew")), Qt::LeftButton);
        EXPECT_EQ(dialogs.messages().size(), 2);
        dlg.close();
    });
    FrmDedtee::ShowForm(1, &editor, 0, QStringLiteral("27"));
    ASSERT_TRUE(ran);
    const auto d = loadDeductee(db(), 1);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->name, QStringLiteral("KANGAROO MEDIA PTY"));
    EXPECT_EQ(d->country, QStringLiteral("15"));
    EXPECT_EQ(d->state, QStringLiteral("99"));
    EXPECT_EQ(d->pin, QStringLiteral("999999"));
    EXPECT_EQ(d->type, QStringLiteral("0"));
    EXPECT_EQ(d->email, QStringLiteral("tax@kangaroo.au"));
}

// A resident buyer or deductee may be a domestic company: the 26Q and 27EQ
// editors' masters offer it besides the company other than domestic, and
// it is stored as its own type.
TEST_F(DedteeWindow, ADomesticCompanyIsOfferedToResidents) {
    QWidget editor;
    for (const char* tag : {"26", "27E"}) {
        SCOPED_TRACE(tag);
        tds::ui::DialogScript::answerModal([&](QDialog& dlg) {
            auto* w = qobject_cast<FrmDedtee*>(&dlg);
            ASSERT_TRUE(w);
            ASSERT_EQ(w->typeList()->count(), 11);
            EXPECT_EQ(w->typeList()->itemText(0), QStringLiteral("Company, other than domestic company"));
            EXPECT_EQ(w->typeList()->itemText(10), QStringLiteral("Domestic company"));
            dlg.close();
        });
        FrmDedtee::ShowForm(1, &editor, 0, QString::fromLatin1(tag));
    }
    FrmDedtee* w = open();
    click(w, "CmdNew");
    fillValid(w);
    w->typeList()->setCurrentIndex(w->typeList()->findText(QStringLiteral("Domestic company")));
    click(w, "CmdNew");
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(u'|').toStdString();
    EXPECT_EQ(loadDeductee(db(), 1)->type, QStringLiteral("10"));
    nextDeductee = QStringLiteral("1");
    click(w, "cmdEdit");
    EXPECT_EQ(w->typeList()->currentText(), QStringLiteral("Domestic company"));
}

// The designation box counts what is typed against its limit of 15, and
// says when a longer one is not taken.
TEST_F(DedteeTyping, TheDesignationTipCountsTowardsItsLimit) {
    clickButton("CmdNew");
    struct Case {
        const char* typed;
        const char* kept;
        const char* count;
    } const cases[] = {
        {"Clerk", "Clerk", "5 of 15 characters typed, 10 left."},
        {"Managing Director", "Managing Direct",
         "15 of 15 characters: the designation is full, a longer one is not taken."},
        {"", "", "0 of 15 characters typed, 15 left."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        clickOn(w->box(11));
        press(Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_Delete);
        type(QString::fromLatin1(c.typed));
        EXPECT_EQ(w->box(11)->text(), QString::fromLatin1(c.kept));
        EXPECT_TRUE(w->tipPanel()->isVisible());
        EXPECT_EQ(w->tipLabel()->text(), designationTip() + u'\n' + QString::fromLatin1(c.count));
    }
}

// The e-mail, contact number, tax identification number and address boxes
// tell, on the panel as the box takes the focus and on the mouse's tip,
// when the statement file carries them.
TEST_F(DedteeTyping, ContactBoxesTellWhenTheStatementCarriesThem) {
    clickButton("CmdNew");
    const QString rule = QStringLiteral(
        " goes into the 27Q statement file on the rows of a nature of remittance\n"
        "21, 27, 31, 49 or 52 (from the year 2016-17), as the file format gives it.\n"
        "The format takes none on rows of other natures, nor in other forms: there it is kept here only.");
    const std::pair<int, const char*> boxes[] = {
        {17, "The e-mail address"}, {18, "The contact number"}, {19, "The tax identification number"},
        {1, "The address"},         {3, "The address"},         {5, "The address"}};
    for (const auto& [box, what] : boxes) {
        SCOPED_TRACE(what);
        clickOn(w->box(box));
        EXPECT_TRUE(w->tipPanel()->isVisible());
        EXPECT_EQ(w->tipLabel()->text(), QString::fromLatin1(what) + rule);
        EXPECT_EQ(w->box(box)->toolTip(), QString::fromLatin1(what) + rule);
    }
    // Boxes the rule does not touch show no such tip.
    clickOn(w->box(0));
    EXPECT_FALSE(w->tipPanel()->isVisible());
    EXPECT_TRUE(w->box(0)->toolTip().isEmpty());
}

// The deductor (seller) list opens under the deductor box a click and a key
// opened it from, not under the name box above, whose rows it covered.
TEST_F(DedteeTyping, TheDeductorListOpensUnderItsBox) {
    clickButton("CmdNew");
    nextDeductor = QStringLiteral("1");
    clickOn(w->box(10));
    ASSERT_EQ(QApplication::focusWidget(), w->box(10));
    type(QStringLiteral("a"));
    ASSERT_EQ(deductorLists, 1);
    QWidget* box = w->box(10);
    EXPECT_EQ(deductorListAt, box->mapToGlobal(QPoint(0, box->height())));
    EXPECT_GT(deductorListAt.y(), w->box(0)->mapToGlobal(QPoint(0, w->box(0)->height())).y());
    EXPECT_EQ(w->box(10)->text(), QStringLiteral("ACME LTD"));
}

// A save and an update are told in the main window's status line, with the
// deductee's name, and no box asks to be answered.
TEST_F(DedteeTyping, SaveAndUpdateSaySoInTheStatusLine) {
    frmMain* main = frmMain::instance();
    begin(QStringLiteral("first"), QStringLiteral("ABCPD1234E"));
    chooseTypeAndCategory(2, 1);
    clickButton("CmdNew");
    ASSERT_EQ(caption(w, "CmdNew"), QStringLiteral("&New"));
    EXPECT_EQ(main->statusBar()->currentMessage(), QStringLiteral("Deductee \"FIRST\" saved."));
    main->statusBar()->clearMessage();
    nextDeductee = QStringLiteral("1");
    clickButton("cmdEdit");
    ASSERT_EQ(caption(w, "cmdEdit"), QStringLiteral("&Update"));
    typeInto(9, QStringLiteral("Ramesh"));
    clickButton("cmdEdit");
    EXPECT_EQ(caption(w, "cmdEdit"), QStringLiteral("&Edit"));
    EXPECT_EQ(main->statusBar()->currentMessage(), QStringLiteral("Deductee \"FIRST\" updated."));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(u'|').toStdString();
    frmMain::destroyInstance();
}

// A new deductee starts with no state: Save asks for it (every address on
// the certificates carries it) and leaves the keyboard in its list, where
// the letters typed choose it.
TEST_F(DedteeTyping, ANewDeducteesStateIsChosenNotGivenInSilence) {
    clickButton("CmdNew");
    EXPECT_EQ(w->stateList()->currentIndex(), -1);
    nextDeductor = QStringLiteral("1");
    typeInto(10, QStringLiteral("a"));
    typeInto(0, QStringLiteral("stateless"));
    typeInto(8, QStringLiteral("ABCPS1234E"));
    chooseTypeAndCategory(2, 1);
    dialogs.answer();
    clickButton("CmdNew");
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Please select the state."));
    EXPECT_EQ(count(QStringLiteral("DEDUCTEE_MASTER")), 0);
    EXPECT_EQ(QApplication::focusWidget(), w->stateList());
    search(QStringLiteral("KERALA"));
    EXPECT_EQ(w->stateList()->currentText(), QStringLiteral("KERALA"));
    clickButton("CmdNew");
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(loadDeductee(db(), 1)->state, w->stateList()->itemData(w->stateList()->findText(QStringLiteral("KERALA"))).toString());
}
