#include <gtest/gtest.h>
#include "qtprint.h"
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <optional>
#include "platform/core/product.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/testing.h"

using namespace tds::ui;

namespace {
auto failOnUnexpected = [](const QString& t) { ADD_FAILURE() << t.toStdString(); };

// A key press as an X server sends it (the window it is addressed to at
// byte 12), read by the program now and handled when the event loop comes
// to it, as the xcb platform does: first through the program's filters of
// the window system's events, which may readdress it; then to the window it
// names, or nowhere when that window is gone by then.
struct XKeyPress {
    quint8 responseType = 2;
    quint8 detail = 0;
    quint16 sequence = 0;
    quint32 time = 0;
    quint32 root = 0;
    quint32 event = 0;
    quint8 rest[16] = {};

    explicit XKeyPress(WId addressed) : event(quint32(addressed)) {
        qintptr result = 0;
        QAbstractEventDispatcher::instance()->filterNativeEvent(QByteArrayLiteral("xcb_generic_event_t"), this, &result);
    }
    // Handled: `key` goes to the window the event names, if it still is.
    void handle(char key) const {
        for (QWindow* w : QGuiApplication::allWindows())
            if (w->handle() && w->winId() == WId(event)) return QTest::keyClick(w, key);
    }
};

// Collects reports instead of failing, for the tests that provoke them.
struct Collector {
    QStringList reports;
    std::function<void(const QString&)> handler() {
        return [this](const QString& t) { reports << t; };
    }
};
} // namespace

TEST(Dialogs, ScriptedAnswersAreTakenInOrder) {
    ScriptedDialogs scripted(failOnUnexpected);
    DialogScript::answerMessage(MsgResult::Yes);
    DialogScript::answerInput(QStringLiteral("2024-25"));
    DialogScript::answerOpenFile(QStringLiteral("/tmp/in.txt"));
    DialogScript::answerSaveFile(QStringLiteral("/tmp/out.txt"));
    DialogScript::answerFolder(QStringLiteral("/tmp"));
    DialogScript::answerInput(std::nullopt);
    DialogScript::answerMessage(MsgResult::Cancel);
    EXPECT_EQ(DialogScript::pending(), 7);

    EXPECT_EQ(msgBox(QStringLiteral("Save changes?"), MsgButtons::YesNo, MsgIcon::Question), MsgResult::Yes);
    EXPECT_EQ(inputBox(QStringLiteral("Year")), std::optional<QString>(QStringLiteral("2024-25")));
    EXPECT_EQ(openFileDialog(QStringLiteral("Open"), QStringLiteral("Text|*.txt")), QStringLiteral("/tmp/in.txt"));
    EXPECT_EQ(saveFileDialog(QStringLiteral("Save"), QString()), QStringLiteral("/tmp/out.txt"));
    EXPECT_EQ(folderDialog(QStringLiteral("Folder")), QStringLiteral("/tmp"));
    EXPECT_EQ(inputBox(QStringLiteral("Name"), QStringLiteral("Own title")), std::nullopt);
    EXPECT_EQ(msgBox(QStringLiteral("Go on?"), MsgButtons::OKCancel), MsgResult::Cancel);

    EXPECT_EQ(DialogScript::pending(), 0);
    EXPECT_EQ(DialogScript::messages(), (QStringList{"Save changes?", "Go on?"}));
    const auto& log = DialogScript::log();
    ASSERT_EQ(log.size(), 7);
    EXPECT_EQ(log[0].title, tds::kProductName);
    EXPECT_EQ(log[5].title, QStringLiteral("Own title"));
    EXPECT_EQ(log[2].kind, DialogRecord::Kind::OpenFile);
    EXPECT_TRUE(DialogScript::unexpected().isEmpty());
}

TEST(Dialogs, UnexpectedDialogsAreReportedWithTheirTextAndGetNeutralAnswers) {
    Collector c;
    {
        ScriptedDialogs scripted(c.handler());
        struct Case { MsgButtons buttons; MsgResult neutral; };
        const Case cases[] = {{MsgButtons::OK, MsgResult::OK},
                              {MsgButtons::OKCancel, MsgResult::Cancel},
                              {MsgButtons::YesNo, MsgResult::No},
                              {MsgButtons::YesNoCancel, MsgResult::Cancel},
                              {MsgButtons::RetryCancel, MsgResult::Cancel},
                              {MsgButtons::AbortRetryIgnore, MsgResult::Abort}};
        for (const auto& k : cases) EXPECT_EQ(msgBox(QStringLiteral("Delete the deductee?"), k.buttons), k.neutral);
        EXPECT_EQ(c.reports.size(), 6);

        // An answer of another kind at the head is not taken by the wrong dialog.
        DialogScript::answerFolder(QStringLiteral("/x"));
        EXPECT_EQ(inputBox(QStringLiteral("Enter PAN")), std::nullopt);
        EXPECT_EQ(DialogScript::pending(), 1);
        EXPECT_EQ(folderDialog(QStringLiteral("Pick")), QStringLiteral("/x"));

        // An answer the box has no button for is refused.
        DialogScript::answerMessage(MsgResult::Yes);
        EXPECT_EQ(msgBox(QStringLiteral("Record saved."), MsgButtons::OK), MsgResult::OK);
        EXPECT_EQ(DialogScript::unexpected().size(), 7);
        EXPECT_TRUE(DialogScript::unexpected().contains(QStringLiteral("Enter PAN")));

        DialogScript::answerMessage(MsgResult::OK);   // left unused on purpose
    }
    ASSERT_EQ(c.reports.size(), 9);
    EXPECT_TRUE(c.reports[0].contains(QStringLiteral("Delete the deductee?")));
    EXPECT_TRUE(c.reports[6].contains(QStringLiteral("Enter PAN")));
    EXPECT_TRUE(c.reports[7].contains(QStringLiteral("Record saved.")));
    EXPECT_TRUE(c.reports[8].contains(QStringLiteral("never asked")));
    EXPECT_FALSE(DialogScript::active());
}

namespace {
// A window with a field and a button that opens a second modal window whose
// typed text it takes.
class Outer : public QDialog {
public:
    QLineEdit* field = new QLineEdit(this);
    int innerResult = -1;
    Outer() {
        setWindowTitle(QStringLiteral("Outer"));
        auto* pick = new QPushButton(QStringLiteral("&Pick"), this);
        auto* lay = new QVBoxLayout(this);
        lay->addWidget(field);
        lay->addWidget(pick);
        connect(pick, &QPushButton::clicked, this, [this] {
            QDialog inner(this);
            inner.setWindowTitle(QStringLiteral("Inner"));
            auto* edit = new QLineEdit(&inner);
            edit->setObjectName(QStringLiteral("edit"));
            innerResult = showModal(inner);
            if (innerResult == QDialog::Accepted) field->setText(edit->text());
        });
    }
};
} // namespace

TEST(Dialogs, ShowModalDrivesNestedModalWindows) {
    ScriptedDialogs scripted(failOnUnexpected);
    bool outerShown = false, innerShown = false, innerModal = false;
    DialogScript::answerModal([&](QDialog& d) {
        outerShown = d.isVisible();
        EXPECT_TRUE(uitest::clickButton(&d, QStringLiteral("Pick")));
        EXPECT_EQ(static_cast<Outer&>(d).field->text(), QStringLiteral("27AAACB1234C1Z5"));
        d.accept();
    });
    DialogScript::answerModal([&](QDialog& d) {
        innerShown = d.isVisible();
        innerModal = d.isModal();
        d.findChild<QLineEdit*>(QStringLiteral("edit"))->setText(QStringLiteral("27AAACB1234C1Z5"));
        d.accept();
    });
    Outer outer;
    EXPECT_EQ(showModal(outer), QDialog::Accepted);
    EXPECT_TRUE(outerShown);
    EXPECT_TRUE(innerShown);
    EXPECT_TRUE(innerModal);
    EXPECT_EQ(outer.innerResult, QDialog::Accepted);
    ASSERT_EQ(DialogScript::log().size(), 2);
    EXPECT_EQ(DialogScript::log()[1].text, QStringLiteral("Inner"));
}

TEST(Dialogs, ModalWindowsLeftOpenOrUnscriptedAreReported) {
    Collector c;
    {
        ScriptedDialogs scripted(c.handler());
        QDialog d;
        d.setWindowTitle(QStringLiteral("Find"));
        EXPECT_EQ(showModal(d), QDialog::Rejected);        // nothing queued
        DialogScript::answerModal([](QDialog&) {});        // forgets to close it
        EXPECT_EQ(showModal(d), QDialog::Rejected);
        EXPECT_FALSE(d.isVisible());
    }
    ASSERT_EQ(c.reports.size(), 2);
    EXPECT_TRUE(c.reports[0].contains(QStringLiteral("Find")));
    EXPECT_TRUE(c.reports[1].contains(QStringLiteral("left open")));
}

TEST(Dialogs, OldFilterFormIsTranslated) {
    const std::pair<const char*, const char*> cases[] = {
        {"Text Files (*.txt)|*.txt|All Files (*.*)|*.*", "Text Files (*.txt);;All Files (*)"},
        {"Excel|*.xls;*.xlsx", "Excel (*.xls *.xlsx)"},
        {"Text files (*.txt);;All (*)", "Text files (*.txt);;All (*)"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(qtFileFilter(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

namespace {
// Clicks the button with `caption` on the modal box once it is up.
void clickOnModal(const QString& caption, QString* title = nullptr, QString* typed = nullptr) {
    QTimer::singleShot(0, [=] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        if (title) *title = box->windowTitle();
        if (typed) {
            if (auto* le = box->findChild<QLineEdit*>()) le->setText(*typed);
        }
        if (!uitest::clickButton(box, caption)) {
            ADD_FAILURE() << "no button " << caption.toStdString();
            box->close();    // never leave the test waiting on the box
        }
    });
}
} // namespace

TEST(Dialogs, RealBoxesGiveTheButtonPressed) {
    ASSERT_FALSE(DialogScript::active());
    struct Case { MsgButtons buttons; const char* caption; MsgResult result; };
    const Case cases[] = {{MsgButtons::YesNo, "No", MsgResult::No},
                          {MsgButtons::YesNoCancel, "Cancel", MsgResult::Cancel},
                          {MsgButtons::OKCancel, "OK", MsgResult::OK},
                          {MsgButtons::AbortRetryIgnore, "Ignore", MsgResult::Ignore},
                          {MsgButtons::RetryCancel, "Retry", MsgResult::Retry}};
    for (const auto& k : cases) {
        QString title;
        clickOnModal(QString::fromLatin1(k.caption), &title);
        EXPECT_EQ(msgBox(QStringLiteral("Go on?"), k.buttons, MsgIcon::Question), k.result) << k.caption;
        EXPECT_EQ(title, tds::kProductName);
    }
    QString typed = QStringLiteral("AAACB1234C");
    clickOnModal(QStringLiteral("OK"), nullptr, &typed);
    EXPECT_EQ(inputBox(QStringLiteral("PAN")), std::optional<QString>(typed));
    clickOnModal(QStringLiteral("Cancel"));
    EXPECT_EQ(inputBox(QStringLiteral("PAN")), std::nullopt);
}

TEST(Dialogs, EnterPressesTheDefaultButtonTheQuestionNames) {
    ASSERT_FALSE(DialogScript::active());
    for (auto [def, expect] : {std::pair{std::optional<MsgResult>{}, MsgResult::Yes},
                               std::pair{std::optional<MsgResult>{MsgResult::No}, MsgResult::No}}) {
        QTimer::singleShot(kMessageKeyGuardMs + 50, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QDialog*>(w); box && box->isVisible()) {
                    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                    QApplication::sendEvent(box, &enter);
                }
        });
        EXPECT_EQ(msgBox(QStringLiteral("Do you want to delete the row?"), MsgButtons::YesNo, MsgIcon::Question,
                         QString(), nullptr, def),
                  expect);
    }
    // Scripted boxes record which button was the default.
    ScriptedDialogs scripted(failOnUnexpected);
    DialogScript::answerMessage(MsgResult::Yes);
    msgBox(QStringLiteral("Delete?"), MsgButtons::YesNo, MsgIcon::Question, QString(), nullptr, MsgResult::No);
    ASSERT_EQ(DialogScript::log().size(), 1);
    EXPECT_EQ(DialogScript::log().front().defaultButton, std::optional<MsgResult>(MsgResult::No));
}

// Keys typed on as a box comes up were meant for the window below: for a
// moment after it shows the box answers none of them (Enter, Space, Esc, a
// letter), and the keys pressed once it is seen answer it as usual.
TEST(Dialogs, AMessageBoxTakesNoKeyTypedAsItOpens) {
    ASSERT_FALSE(DialogScript::active());
    struct Case {
        Qt::Key early;
        Qt::Key late;
        MsgButtons buttons;
        MsgResult result;
    } const cases[] = {{Qt::Key_Return, Qt::Key_Return, MsgButtons::OK, MsgResult::OK},
                       {Qt::Key_Space, Qt::Key_Escape, MsgButtons::YesNo, MsgResult::No},
                       {Qt::Key_Escape, Qt::Key_Return, MsgButtons::YesNo, MsgResult::Yes},
                       {Qt::Key_N, Qt::Key_Y, MsgButtons::YesNo, MsgResult::Yes}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.early));
        bool openAfterEarlyKeys = false;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            QWindow* window = box->windowHandle();
            for (int i = 0; i < 3; ++i) {
                QTest::keyClick(window, c.early);
                QTest::qWait(15);
            }
            openAfterEarlyKeys = box->isVisible();
            QTest::qWait(kMessageKeyGuardMs);
            if (box->isVisible()) QTest::keyClick(box->windowHandle(), c.late);
        });
        EXPECT_EQ(msgBox(QStringLiteral("Invalid Date"), c.buttons, MsgIcon::Information), c.result);
        EXPECT_TRUE(openAfterEarlyKeys);
    }
}

// A pick list takes the keys the window system still addresses to the
// window below it, in the order typed, with and without scripted answers;
// a click on that window goes nowhere while the list shows, and a window
// opened modally over the list is not robbed of its own keys.
TEST(Dialogs, APickListTakesTheKeysAddressedToTheWindowBelow) {
    QWidget below;
    auto* layout = new QVBoxLayout(&below);
    auto* typedBelow = new QLineEdit(&below);
    auto* button = new QPushButton(QStringLiteral("Press"), &below);
    layout->addWidget(typedBelow);
    layout->addWidget(button);
    int pressed = 0;
    QObject::connect(button, &QPushButton::clicked, [&pressed] { ++pressed; });
    below.show();
    QApplication::setActiveWindow(&below);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&below));
    typedBelow->setFocus();
    QWindow* keyboard = below.windowHandle();

    for (bool scripted : {true, false}) {
        SCOPED_TRACE(scripted ? "scripted" : "shown as for a user");
        QDialog list(&below);
        auto* find = new QLineEdit(&list);
        find->setFocus();
        QString innerTyped;
        auto drive = [&] {
            for (char c : {'1', '9', '4', 'H'}) QTest::keyClick(keyboard, c);
            QTest::mouseClick(keyboard, Qt::LeftButton, {}, button->mapTo(&below, button->rect().center()));
            QDialog inner(&list);
            auto* innerBox = new QLineEdit(&inner);
            QTimer::singleShot(0, &inner, [&] {
                innerBox->setFocus();
                QTest::keyClick(innerBox, 'z');
                innerTyped = innerBox->text();
                inner.accept();
            });
            inner.exec();
            QTest::keyClick(keyboard, Qt::Key_Escape);
        };
        std::optional<ScriptedDialogs> script;
        if (scripted) {
            script.emplace(failOnUnexpected);
            DialogScript::answerModal([&](QDialog&) { drive(); });
        } else {
            QTimer::singleShot(0, &list, drive);
        }
        EXPECT_EQ(showPickList(list), QDialog::Rejected);   // the Esc addressed below closed it
        EXPECT_EQ(find->text(), QStringLiteral("194H"));
        EXPECT_EQ(innerTyped, QStringLiteral("z"));
        EXPECT_EQ(typedBelow->text(), QString());
        EXPECT_EQ(pressed, 0);
    }
    // Once the list is closed, the window below has its keys again.
    QTest::keyClick(keyboard, 'a');
    EXPECT_EQ(typedBelow->text(), QStringLiteral("a"));
}

// One list closes and the key after it opens another before the window
// system has said where the keyboard went (without a window manager the X
// server's focus comes back a round trip later): no window is active, none
// has the focus. A key the X server still addresses to the second list
// once it has closed is readdressed to the window the list was opened
// from, before the list's window is gone (its key would be dropped unseen).
TEST(Dialogs, AKeyForAListOpenedAsTheKeyboardCameBackGoesToTheWindowBelow) {
    QWidget below;
    auto* layout = new QVBoxLayout(&below);
    auto* typedBelow = new QLineEdit(&below);
    layout->addWidget(typedBelow);
    below.show();
    QApplication::setActiveWindow(&below);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&below));
    typedBelow->setFocus();
    QWindow* keyboard = below.windowHandle();

    // "1" opens a list that its own Enter closes; "n" opens the next one, in
    // which "i" is typed before the pick closes it, while a "5" is on its
    // way. Both are lists of their own, with no parent, as the program's.
    bool noWindowHadTheKeys = false;
    QString typedInList;
    std::optional<XKeyPress> late;
    struct Opens : QObject {
        std::function<bool(int)> open;
        bool eventFilter(QObject*, QEvent* e) override {
            return e->type() == QEvent::KeyPress && open(static_cast<QKeyEvent*>(e)->key());
        }
    } opens;
    opens.open = [&](int key) {
        if (key != Qt::Key_1 && key != Qt::Key_N) return false;
        QDialog list;
        auto* find = new QLineEdit(&list);
        find->setFocus();
        if (key == Qt::Key_1) {
            QTimer::singleShot(0, &list, [&list] { QTest::keyClick(list.windowHandle(), Qt::Key_Return); });
            QObject::connect(find, &QLineEdit::returnPressed, &list, &QDialog::accept);
        } else {
            noWindowHadTheKeys = !QApplication::activeWindow() && !QGuiApplication::focusWindow();
            QTimer::singleShot(0, &list, [&] {
                QTest::keyClick(list.windowHandle(), 'i');
                typedInList = find->text();
                const WId shownAs = list.internalWinId();
                list.accept();
                late.emplace(shownAs);
            });
        }
        showPickList(list);
        return true;
    };
    typedBelow->installEventFilter(&opens);
    QTest::keyClick(keyboard, '1');
    QTest::keyClick(keyboard, 'n');
    typedBelow->removeEventFilter(&opens);
    ASSERT_TRUE(noWindowHadTheKeys);
    EXPECT_EQ(typedInList, QStringLiteral("i"));
    ASSERT_TRUE(late);
    late->handle('5');
    EXPECT_EQ(typedBelow->text(), QStringLiteral("5"));
}
