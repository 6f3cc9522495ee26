// Every command of the main window, pressed with the mouse as a user does:
// each ribbon button, each item of the ribbon's menus and the workspace's
// menu opens its window, or tells the user why it does not.
#include <gtest/gtest.h>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include "platform/ui/dialogs.h"
#include "platform/ui/ribbon.h"
#include "platform/ui/testing.h"
#include "shell/DIZO_Main.h"
#include "shell/Startup.h"
#include "shell/frmMain.h"
#include "support/program_session.h"
#include "program_commands.h"

using tds::ui::DialogScript;

namespace {

class RibbonCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // Every dialog a command asks for is the command saying something:
        // none is answered, each is recorded.
        session_ = std::make_unique<tds::test::ProgramSession>(QStringLiteral("2024"), [](const QString&) {});
        DIZO_Main::TCSEnabled = true;
        DIZO_Main::ResetEnding();
        DIZO_Main::SetEndProgramHandler([this] { ++endings_; });
        programtest::registerEveryCommand();
        DIZO_Main::Connection().execute(QStringLiteral(
            "INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME, TAN, PAN, ADD1, STATE, PIN, DedType) VALUES "
            "(1, 'ACME TRADERS', 'MUMA01234B', 'AAACA1234F', '12 MG Road', '27', '400001', 9)"));
        main_ = frmMain::instance();
        main_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main_));
    }
    void TearDown() override {
        closeWhatOpened();
        DIZO_Main::SetEndProgramHandler({});
        DIZO_Main::ResetEnding();
        session_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QSet<QWidget*> shownWindows() const {
        QSet<QWidget*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != main_ && !qobject_cast<QMenu*>(w)) out.insert(w);
        return out;
    }

    // What a press did: a window shown (in the workspace or of its own), a
    // dialog or message asked for, the program's ending, the ribbon's look.
    struct Seen {
        qsizetype dialogs;
        qsizetype children;
        QSet<QWidget*> windows;
        int endings;
        QColor look;
    };
    Seen seen() const {
        return {DialogScript::log().size(), main_->workspace()->subWindowList().size(), shownWindows(), endings_,
                main_->RibbonBar()->themeColor()};
    }
    bool somethingHappened(const Seen& before) const {
        const Seen now = seen();
        return now.dialogs > before.dialogs || now.children > before.children || now.endings > before.endings ||
               now.look != before.look || !(now.windows - before.windows).isEmpty();
    }
    void closeWhatOpened() {
        for (int round = 0; round < 3; ++round) {
            for (QWidget* w : shownWindows()) w->close();
            if (main_) main_->workspace()->closeAllSubWindows();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    // A window run with exec() outside the program's modal helper would
    // hold the test: it is closed and named.
    void pressGuarded(const std::function<void()>& press, const QString& what) {
        QTimer guard;
        guard.setInterval(3000);
        QObject::connect(&guard, &QTimer::timeout, [what] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ADD_FAILURE() << what.toStdString() << " opened a window that waits outside the scripted dialogs: "
                              << modal->windowTitle().toStdString();
                modal->close();
            }
        });
        guard.start();
        press();
        QCoreApplication::processEvents();
    }

    void clickMenuItem(QMenu* menu, QAction* item) {
        menu->popup(main_->mapToGlobal(QPoint(40, 40)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    }

    std::unique_ptr<tds::test::ProgramSession> session_;
    QPointer<frmMain> main_;
    int endings_ = 0;
};

} // namespace

TEST_F(RibbonCommands, EveryButtonAndMenuItemPressedOpensItsWindowOrSaysWhy) {
    tds::ui::Ribbon* ribbon = main_->RibbonBar();
    auto* tabs = ribbon->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    QSet<QToolButton*> pressed;
    for (int tab = 0; tab < tabs->count(); ++tab) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
        ASSERT_EQ(ribbon->currentTab(), tab);
        // The buttons of the page the user now sees, in their order.
        QList<QToolButton*> buttons;
        for (QToolButton* b : ribbon->findChildren<QToolButton*>())
            if (b->isVisible() && !b->menu() && !b->text().remove(u'&').isEmpty() && !pressed.contains(b))
                buttons << b;
        for (QToolButton* b : buttons) {
            const QString what = tabs->tabText(tab) + QStringLiteral(" / ") + b->text();
            SCOPED_TRACE(what.toStdString());
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
            ASSERT_TRUE(b->isVisible());
            const Seen before = seen();
            pressGuarded([b] { QTest::mouseClick(b, Qt::LeftButton); }, what);
            EXPECT_TRUE(somethingHappened(before)) << what.toStdString() << " did nothing and said nothing";
            pressed.insert(b);
            closeWhatOpened();
        }
    }
    EXPECT_GE(pressed.size(), 37);   // the ribbon's 35 buttons (with TCS) and the two at the right

    // The items of the ribbon's menus: the looks and Exit.
    int items = 0;
    for (QMenu* menu : ribbon->findChildren<QMenu*>()) {
        for (QAction* a : menu->actions()) {
            if (a->menu() || a->isSeparator()) continue;
            SCOPED_TRACE(a->text().toStdString());
            const Seen before = seen();
            pressGuarded([&] { clickMenuItem(menu, a); }, a->text());
            EXPECT_TRUE(somethingHappened(before)) << a->text().toStdString() << " did nothing and said nothing";
            ++items;
            closeWhatOpened();
        }
    }
    EXPECT_GE(items, 5);   // four looks and Exit

    // The workspace's own menu.
    QAction* newItem = main_->workspaceMenu()->actions().value(0);
    ASSERT_NE(newItem, nullptr);
    const Seen before = seen();
    pressGuarded([&] { clickMenuItem(main_->workspaceMenu(), newItem); }, newItem->text());
    EXPECT_TRUE(somethingHappened(before));
}

// Form 16A's Show without a deductor says what is missing.
TEST_F(RibbonCommands, Form16AShowWithoutADeductorSaysWhy) {
    tds::ui::Ribbon* ribbon = main_->RibbonBar();
    auto* tabs = ribbon->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    for (int tab = 0; tab < tabs->count(); ++tab)
        if (tabs->tabText(tab).remove(u'&') == QLatin1String("Print"))
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
    QAbstractButton* form16A = ribbon->button(4020);
    ASSERT_NE(form16A, nullptr);
    ASSERT_TRUE(form16A->isVisible());
    QTest::mouseClick(form16A, Qt::LeftButton);
    QAbstractButton* show = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (w->isVisible())
            if (auto* b = tds::ui::uitest::findButton(w->window(), QStringLiteral("&Show")); b && b->isVisible()) show = b;
    ASSERT_NE(show, nullptr) << "no Form 16A window with its Show button";
    DialogScript::begin();
    DialogScript::answerMessage(tds::ui::MsgResult::OK);
    QTest::mouseClick(show, Qt::LeftButton);
    EXPECT_EQ(DialogScript::messages(), QStringList{QStringLiteral("Select the Deductor.")});
}
