// The deductee master window driven through its widgets.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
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
#include "support/typing.h"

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
        pickLists().deductors = [this](QWidget*, QPoint, bool byName) {
            EXPECT_TRUE(byName);
            ++deductorLists;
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
        b->click();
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
    EXPECT_EQ(w->typeList()->count(), 10);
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
    EXPECT_EQ(w->stateList()->currentIndex(), 0);
    EXPECT_EQ(w->countryList()->currentText(), QStringLiteral("India"));
    EXPECT_FALSE(w->countryList()->isEnabled());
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
    EXPECT_EQ(dialogs.messages().value(1),
              QStringLiteral("Invalid PAN Number.\nEnter in XXXXX9999X format, where X is Character and 9 is Numeric"));
    EXPECT_EQ(QApplication::focusWidget(), w->box(8));
    EXPECT_EQ(caption(w, "CmdNew"), QStringLiteral("&Save"));
    EXPECT_EQ(w->box(0)->text(), QStringLiteral("RAVI KUMAR"));

    // Outside India: the country list opens and PIN 999999 is asked for.
    w->box(8)->setText(QStringLiteral("PANNOTAVBL"));
    w->stateList()->setCurrentIndex(w->stateList()->findText(QStringLiteral("Outside India")));
    EXPECT_TRUE(w->countryList()->isEnabled());
    dialogs.answer();
    click(w, "CmdNew");
    EXPECT_EQ(dialogs.messages().value(2), QStringLiteral("Please enter the PIN as '999999'."));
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

    // PAN Verify refuses the same PAN.
    dialogs.answer();
    click(w, "cmdPanVerify");
    EXPECT_EQ(dialogs.messages().value(1), QStringLiteral("Enter Valid PAN FORMAT XXXXX9999X"));

    w->box(8)->setText(QStringLiteral("ABCPD1234E"));
    w->box(11)->setFocus();
    EXPECT_EQ(w->tipLabel()->text(), designationTip());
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
