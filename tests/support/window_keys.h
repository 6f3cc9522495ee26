#pragma once
// Keys and clicks as the window system delivers them: a key goes to the
// window that has the keyboard, which hands it to its focus widget (the
// grid, the cell editor it opened, the list of a list cell), exactly as an
// X server's key reaches the program.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <string>
#include <utility>
#include <vector>
#include <functional>
#include <optional>
#include <ostream>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <initializer_list>
#include <memory>
#include "platform/ui/testing.h"
#include "platform/ui/grid.h"
#include "platform/ui/typedkeys.h"
#include "support/typing.h"

namespace tds::test {

// The window a widget is shown in, as the window system knows it.
inline QWindow* windowOf(QWidget* w) {
    QWidget* top = w->window();
    return top ? top->windowHandle() : nullptr;
}

// One key (with modifiers) pressed and released on the window of `w`.
inline void pressOnWindow(QWidget* w, Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QWindow* h = windowOf(w);
    ASSERT_NE(h, nullptr);
    QTest::keyClick(h, key, m);
    QCoreApplication::sendPostedEvents();
}

// The characters of `text` typed one by one on the window of `w`.
inline void typeOnWindow(QWidget* w, const QString& text) {
    QWindow* h = windowOf(w);
    ASSERT_NE(h, nullptr);
    for (QChar c : text) {
        QTest::keyClick(h, c.toLatin1());
        QCoreApplication::sendPostedEvents();
    }
}

// A left click on `w` as the window system sends it: to its window, at
// `at` in the widget (its middle when not given).
inline void clickOnWindow(QWidget* w, std::optional<QPoint> at = std::nullopt) {
    QWindow* h = windowOf(w);
    ASSERT_NE(h, nullptr);
    QTest::mouseClick(h, Qt::LeftButton, {}, w->mapTo(w->window(), at.value_or(w->rect().center())));
    QCoreApplication::sendPostedEvents();
}

// A value typed into a cell as the user does: a click on the cell, the
// characters on the window (the first opens the cell's editor), then Enter.
inline void typeIntoCellOnWindow(tds::ui::FlexGrid& g, int row, int col, const QString& text) {
    clickCell(g, row, col);
    ASSERT_EQ(g.Row(), row);
    ASSERT_EQ(g.Col(), col);
    typeOnWindow(&g, text);
    pressOnWindow(&g, Qt::Key_Return);
}

// A mouse press on the button of `root` whose caption (without its '&') is
// `text`, as the user clicks it; false when there is none, or it is not
// shown or not enabled.
inline bool pressButton(QWidget* root, const QString& text) {
    QAbstractButton* b = tds::ui::uitest::findButton(root, text);
    if (!b || !b->isVisible() || !b->isEnabled()) return false;
    QTest::mouseClick(b, Qt::LeftButton);
    return true;
}

// Where the user presses `button`: its middle; a check box or an option
// button on its box or circle, since a layout may make it far wider than
// its box and caption, and a press on that empty rest of it does nothing.
inline QPoint pressPointOf(QAbstractButton* button) {
    const bool check = qobject_cast<QCheckBox*>(button) != nullptr;
    if (!check && !qobject_cast<QRadioButton*>(button)) return button->rect().center();
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return button->style()
        ->subElementRect(check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &option, button)
        .center();
}

// A mouse press on `button` as the user gives it: on its window shown
// (shown and exposed first where it is not yet), on the button showing and
// enabled, where the user presses it.
inline void mousePress(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    QWidget* top = button->window();
    if (!top->isVisible()) {
        top->show();
        QApplication::setActiveWindow(top);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
    }
    ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString() << " is not showing";
    ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString() << " is not enabled";
    QTest::mouseClick(button, Qt::LeftButton, {}, pressPointOf(button));
}

// A key of a typed sequence: a character ("\r" Enter, "\b" Backspace), or
// one of the names "F3", "F4", "F5", "Up", "Down", "Right", "Home", "Tab",
// "S+Tab", "S+Del" (Shift+Delete), "C+F1" (Ctrl+F1), pressed on `window` as the window
// system sends it.
// As the window system sends them, each key whole before the next: its
// modifiers' presses, its press and release, the modifiers' releases.
inline void namedKeyToWindow(QWindow* window, const QString& key) {
    static const std::pair<const char*, std::pair<Qt::Key, Qt::KeyboardModifiers>> named[] = {
        {"F3", {Qt::Key_F3, Qt::NoModifier}},         {"F4", {Qt::Key_F4, Qt::NoModifier}},
        {"F5", {Qt::Key_F5, Qt::NoModifier}},         {"Up", {Qt::Key_Up, Qt::NoModifier}},
        {"Down", {Qt::Key_Down, Qt::NoModifier}},     {"Home", {Qt::Key_Home, Qt::NoModifier}},
        {"Right", {Qt::Key_Right, Qt::NoModifier}},
        {"Tab", {Qt::Key_Tab, Qt::NoModifier}},       {"S+Tab", {Qt::Key_Backtab, Qt::ShiftModifier}},
        {"S+Del", {Qt::Key_Delete, Qt::ShiftModifier}}, {"C+F1", {Qt::Key_F1, Qt::ControlModifier}}};
    for (const auto& [name, k] : named)
        if (key == QLatin1String(name)) return keyClickAsTyped(window, k.first, k.second);
    if (key == QLatin1String("\b")) return keyClickAsTyped(window, Qt::Key_Backspace);
    if (key.at(0) == u'\r') return keyClickAsTyped(window, Qt::Key_Return);
    const char c = key.at(0).toLatin1();
    keyClickAsTyped(window, QTest::asciiToKey(c), Qt::NoModifier, QString(QChar::fromLatin1(c)));
}

// The keys of `text`, one a character, with a named key wherever `{name}`
// stands ("1\r{F5}{Down}").
inline QStringList keysOf(const QString& text) {
    QStringList keys;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype end = text.at(i) == u'{' ? text.indexOf(u'}', i) : -1;
        if (end > i) {
            keys << text.mid(i + 1, end - i - 1);
            i = end;
        } else {
            keys << QString(text.at(i));
        }
    }
    return keys;
}

// The pace of a slow typist: each key once the window has finished with
// the one before. A typist at 300 ms a key meets a window that is idle at
// every key (the work a key starts takes a few milliseconds here), so the
// typist waits exactly for that instead of a fixed pause: no key queued,
// and a short wait of its own that the event loop ran on time (a loop
// still busy with the key before runs it late). A key that opens a list
// finds the list open and waiting, as at 300 ms. Offscreen this is the
// slow run at the cost of a few milliseconds a key.
constexpr int kSlowTypistMs = 0;
constexpr int kIdleGapMs = 4;

// Once the window has handled every key typed: none queued, and the event
// loop idle (a short wait of its own run on time) three times running.
// False when keys are still queued after five seconds.
inline bool windowIdle() {
    QElapsedTimer since;
    since.start();
    int idle = 0;
    while (idle < 3 && since.elapsed() < 5000) {
        QElapsedTimer waited;
        waited.start();
        QEventLoop loop;
        QTimer::singleShot(kIdleGapMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        idle = !tds::ui::typedKeysWaiting() && waited.elapsed() <= kIdleGapMs + 3 ? idle + 1 : 0;
    }
    return !tds::ui::typedKeysWaiting();
}

// A mouse click on `button` and `keys` typed from the moment of the click,
// every one addressed to the button's window as the window system does (a
// list a key opened gets it from there). At `ms` a key, the first key
// comes while the click's own work runs (at its first turn of the event
// loop), each next one `ms` later; at `kSlowTypistMs` each key waits for
// the window to be idle; with `firstOnceIdle` the first key waits for the
// click's work to be done, the others come at `ms`. Returns once every key
// was sent and handled.
inline void clickThenTypeKeys(QWidget* button, const QStringList& keys, int ms = 15, bool firstOnceIdle = false) {
    QWindow* window = windowOf(button);
    ASSERT_NE(window, nullptr);
    struct Typist {
        QWindow* window;
        QStringList keys;
        int ms;
        qsizetype at = 0;
        QElapsedTimer waited;
        int late = 0;
        QEventLoop* done = nullptr;
        bool firstOnceIdle = false;
        void next(const std::shared_ptr<Typist>& self) {
            if (at >= keys.size()) return;
            if (ms == kSlowTypistMs || (firstOnceIdle && at == 0)) {
                // A machine busy with other work runs the wait late at
                // times: a loop late again and again with no key queued has
                // done its work.
                const bool busy = waited.elapsed() > kIdleGapMs + 3 && ++late < 10;
                if (tds::ui::typedKeysWaiting() || busy) {
                    waitForIdle(self);
                    return;
                }
                late = 0;
            }
            const QString k = keys.at(at++);
            // The next key's timer first: a key that opens a list runs the
            // list's own event loop until later keys close it.
            if (at >= keys.size()) QTimer::singleShot(0, [self] { if (self->done) self->done->quit(); });
            else if (ms == kSlowTypistMs) waitForIdle(self);
            else QTimer::singleShot(ms, Qt::PreciseTimer, [self] { self->next(self); });
            namedKeyToWindow(window, k);
        }
        void waitForIdle(const std::shared_ptr<Typist>& self) {
            waited.start();
            QTimer::singleShot(kIdleGapMs, Qt::PreciseTimer, [self] { self->next(self); });
        }
    };
    auto typist = std::make_shared<Typist>(Typist{window, keys, ms, 0, {}, 0, nullptr, firstOnceIdle});
    if (keys.isEmpty()) return QTest::mouseClick(button, Qt::LeftButton);
    if (ms == kSlowTypistMs || firstOnceIdle) typist->waitForIdle(typist);
    else QTimer::singleShot(0, [typist] { typist->next(typist); });
    QTest::mouseClick(button, Qt::LeftButton);
    // The keys' own pace, not the few milliseconds a wait of the test
    // sleeps between its turns of the loop.
    if (typist->at < typist->keys.size()) {
        QEventLoop loop;
        typist->done = &loop;
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        typist->done = nullptr;
    }
    EXPECT_EQ(typist->at, typist->keys.size()) << typist->at << " of " << typist->keys.size() << " keys sent";
    EXPECT_TRUE(windowIdle()) << "keys still queued";   // the window handles the last keys
}

inline void clickThenType(QWidget* button, const QString& keys, int ms = 15) {
    QStringList each;
    for (QChar c : keys) each << QString(c);
    clickThenTypeKeys(button, each, ms);
}

// What a grid's typing came to: its rows as the user sees them, the totals
// under it and the rows the save stored.
struct TypedRows {
    QStringList rows;
    QStringList totals;
    QStringList stored;
    bool operator==(const TypedRows&) const = default;
    friend void PrintTo(const TypedRows& o, std::ostream* os) {
        *os << (o.rows + o.totals + o.stored).join(u'\n').toStdString();
    }
};

// The rule of the grids, the same keys give the same rows at any speed, as
// one driver for every grid: `typed(ms, got)` opens the page's window,
// types its key sequence at `ms` a key straight after the page's button
// (`clickThenTypeKeys`) and fills `got` with what the user sees and what
// was stored. Five runs of a slow typist (`kSlowTypistMs`: each key once
// the window is idle; the X-server tests type at 300 ms), then five at 12
// ms a key, each equal to the first. Each run checks its rows against the
// rows meant.
constexpr int kRunsAtEachPace = 5;

template <class Typed>
void sameRowsAtEverySpeed(Typed&& typed) {
    std::optional<TypedRows> first;
    for (int run = 0; run < 2 * kRunsAtEachPace; ++run) {
        const int ms = run < kRunsAtEachPace ? kSlowTypistMs : 12;
        SCOPED_TRACE((ms == kSlowTypistMs ? std::string("slowly") : std::to_string(ms) + " ms a key") + ", run " +
                     std::to_string(run % kRunsAtEachPace + 1));
        TypedRows got;
        typed(ms, got);
        if (::testing::Test::HasFailure()) return;
        if (!first) first = std::move(got);
        else EXPECT_EQ(got, *first);
        if (::testing::Test::HasFailure()) return;
    }
}

// `n` pick lists (or boxes) the typed keys open and close themselves: each
// is waited for until it has gone.
inline void listsClosedByTheirKeys(int n) {
    for (int list = 0; list < n; ++list)
        tds::ui::DialogScript::answerModal(
            [](QDialog& d) { (void)QTest::qWaitFor([&d] { return !d.isVisible(); }, 20000); });
}

// The kinds of challan rows, typed as one sequence into a challan grid from
// its first empty row's first entry cell: each row's `mode` first (a
// correction's update mode from its list, nothing in a statement), the
// serial, the section picked from its list by `section` (its first
// letters, in small letters where it has any), the tax, the amounts up to
// the cheque left, the BSR code, the date and the challan number "0001"
// and the serial; Down and Home go on to the next row.
//  1 a plain row, its lists left by Tab; 2 a challan date refused
//  ("Invalid Date", answered) and
//  typed again; 3 row 1 copied by F3, pasted by F4 into the next row and
//  given its own serial; 4 F5 on row 2 and a challan typed into the new
//  row at once; 5 Shift+Delete of the row under it (answered Yes).
// Meant, with serials counted from `first` (s): serials s, s+3, s+2 with
// tax 9000, 7000, 9000, dated 07/07/2024, 08/07/2024, 07/07/2024, challans
// "0001" and s, s+3, s.
inline QString challanRowKinds(const QString& section, const QString& mode = {}, int first = 1) {
    auto row = [&](int serial, const char* tax, const char* date) {
        const QString s = QString::number(first + serial - 1);
        // Row 1 leaves its lists (the mode's too) by Tab.
        const QString leaveList = serial == 1 ? QStringLiteral("{Tab}") : QStringLiteral("\r");
        const QString m = serial == 1 && mode.endsWith(u'\r') ? mode.chopped(1) + leaveList : mode;
        return m + s + u'\r' + section + leaveList + QLatin1String(tax) + QStringLiteral("\r\r\r\r\r\r\r0510001\r") +
               QLatin1String(date) + QStringLiteral("\r0001") + s + u'\r';
    };
    const QString next = QStringLiteral("{Down}{Home}");
    return row(1, "9000", "07072024") + next + row(2, "5000", "31042024\r\b\b\b\b\b\b\b\b\b\b07072024") + next +
           QStringLiteral("{Up}{Up}{F3}{Down}{Down}") + mode + QStringLiteral("{F4}") + QString::number(first + 2) +
           QStringLiteral("\r{Up}{F5}") + row(4, "7000", "08072024") + QStringLiteral("{Down}{S+Del}");
}

// The answers `challanRowKinds` meets, queued before its keys: the section
// lists of rows 1 and 2 (closed by their keys), OK to the refused date, row
// 4's list, Yes to Shift+Delete's question.
inline void answerChallanRowKinds() {
    listsClosedByTheirKeys(2);
    tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::OK);
    listsClosedByTheirKeys(1);
    tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::Yes);
}

// The rows of `g` whose `keyCol` holds something, each the text of `cols`
// joined by spaces (a blank first cell left out).
inline QStringList filledRows(const tds::ui::FlexGrid& g, int keyCol, std::initializer_list<int> cols) {
    QStringList rows;
    for (int r = 1; r < g.Rows(); ++r) {
        if (g.TextMatrix(r, keyCol).isEmpty()) continue;
        QStringList cells;
        for (int c : cols) cells << g.TextMatrix(r, c);
        rows << cells.join(u' ').trimmed();
    }
    return rows;
}

// The rows of a grid as the user sees them: each row's shown cells, joined.
inline QStringList shownRows(const tds::ui::FlexGrid& g) {
    QStringList rows;
    for (int r = 1; r < g.Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.Cols(); ++c)
            if (!g.ColHidden(c)) cells << g.TextMatrix(r, c);
        rows << cells.join(u'|');
    }
    return rows;
}

// A key pressed on a grid through its window, with its modifiers and the
// name a failure reports it by.
struct NamedKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* name;
};

// The keys that change any correction row but for its mode: a digit
// typed, Delete, F4 (paste a copied row) and F5 (insert a row).
inline const std::vector<NamedKey>& rowChangingKeys() {
    static const std::vector<NamedKey> keys = {{Qt::Key_5, Qt::NoModifier, "5"},
                                               {Qt::Key_Delete, Qt::NoModifier, "Delete"},
                                               {Qt::Key_F4, Qt::NoModifier, "F4"},
                                               {Qt::Key_F5, Qt::NoModifier, "F5"}};
    return keys;
}

// The keys `keys` that would change a correction row whose mode is still
// blank, each pressed on the cell (`row`, `col`) through the window. Each
// leaves the row's cells and the grid's rows as they were, opens no
// editor (the grid keeps the keyboard) and shows `tip` (a label in the tip
// panel) with `text`; the panel is hidden before each key.
inline void keysWaitForTheRowsMode(tds::ui::FlexGrid& g, int row, int col, QLabel* tip, const QString& text,
                                   const std::vector<NamedKey>& keys = rowChangingKeys()) {
    auto cells = [&g, row] {
        QStringList r;
        for (int c = 0; c < g.Cols(); ++c) r << g.TextMatrix(row, c);
        return r;
    };
    for (const auto& [key, modifiers, name] : keys) {
        SCOPED_TRACE(std::string(name) + " on column " + std::to_string(col));
        const QStringList before = cells();
        const int rows = g.Rows();
        tip->parentWidget()->hide();
        clickCell(g, row, col);
        if (key == Qt::Key_5) typeOnWindow(&g, QStringLiteral("5"));
        else pressOnWindow(&g, key, modifiers);
        EXPECT_EQ(g.Rows(), rows);
        EXPECT_EQ(cells(), before);
        EXPECT_EQ(QApplication::focusWidget(), &g);
        EXPECT_TRUE(tip->isVisible());
        EXPECT_EQ(tip->text(), text);
    }
}

// The message box `ask` opens, shown as to the user (the scripted answers
// off meanwhile, and begun afresh after it): its button `button` clicked
// with the mouse, or, with a `key`, that key pressed on the box once it
// takes keys. Then `typed` goes to `window` at 15 ms a key, while the code
// that asked still runs.
inline void answerShownBox(const std::function<void()>& ask, const QString& button, Qt::Key key = Qt::Key_unknown,
                           QWindow* window = nullptr, const QString& typed = QString()) {
    tds::ui::DialogScript::end();
    bool shown = false;
    QObject answering;   // a box that never came takes no answer later
    // Looked for again while `ask` runs: work before the box (a key the
    // grid handles after the one before it) may turn the event loop first.
    // A second box shown by the same call fails the test and is closed.
    QPointer<QWidget> answered;
    std::function<void()> answer = [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || box == answered) {
            QTimer::singleShot(10, &answering, answer);
            return;
        }
        if (shown) {
            auto* second = qobject_cast<QMessageBox*>(box);
            ADD_FAILURE() << "a second box showed: " << (second ? second->text() : box->windowTitle()).toStdString();
            if (auto* d = qobject_cast<QDialog*>(box)) d->reject();
            QTimer::singleShot(10, &answering, answer);
            return;
        }
        shown = true;
        answered = box;
        if (key != Qt::Key_unknown) {
            QTest::qWait(tds::ui::kMessageKeyGuardMs + 50);
            QTest::keyClick(box->windowHandle(), key);
        } else if (QAbstractButton* b = tds::ui::uitest::findButton(box, button)) {
            QTest::mouseClick(b, Qt::LeftButton);
        }
        for (QChar ch : typed) {
            QTest::qWait(15);
            QTest::keyClick(window, ch.toLatin1());
        }
        // Never a test left waiting on a box the answer missed.
        if (box->isVisible()) QTimer::singleShot(500, box, [box] { box->close(); });
        QTimer::singleShot(10, &answering, answer);
    };
    QTimer::singleShot(0, &answering, answer);
    ask();
    tds::ui::DialogScript::begin();
    EXPECT_TRUE(shown) << "no box showed";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box stayed open";
}

// From the resting cell (`row`, `col`) of `g`, `tabs` Tabs pressed on its
// window go along its Enter order; as many Shift+Tabs then go back over
// the same cells, one by one, to the cell the first Tab left.
inline void shiftTabRetracesTab(tds::ui::FlexGrid& g, int row, int col, int tabs) {
    QWindow* window = windowOf(&g);
    ASSERT_NE(window, nullptr);
    g.setFocus();
    g.select(row, col);
    std::vector<int> path{col};
    for (int i = 0; i < tabs; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        ASSERT_EQ(g.Row(), row) << "Tab " << i + 1 << " from column " << path.back();
        path.push_back(g.Col());
    }
    for (int i = tabs; i > 0; --i) {
        QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(g.Row(), row);
        EXPECT_EQ(g.Col(), path[size_t(i - 1)]) << "Shift+Tab from column " << path[size_t(i)];
        if (g.Col() != path[size_t(i - 1)]) return;
    }
    EXPECT_EQ(QApplication::focusWidget(), &g);
}

// "1234" typed into the cell (`row`, `col`) of `g` (its editor `editor`
// open), then Shift+Delete pressed on the window, the question answered
// Yes: the row goes as from a resting cell, and its editor with it (closed,
// the grid with the keyboard); the rows below move up. The row must hold
// something in `col` of the row below it, told apart by `keyCol`.
inline void shiftDeleteWithTheEditorOpen(tds::ui::FlexGrid& g, tds::ui::CellEditor& editor, int row, int col,
                                         int keyCol) {
    const QString below = g.TextMatrix(row + 1, keyCol);
    ASSERT_NE(below, g.TextMatrix(row, keyCol));
    clickCell(g, row, col);
    typeOnWindow(&g, QStringLiteral("1234"));
    ASSERT_TRUE(editor.isOpen());
    tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::Yes);
    pressOnWindow(&g, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(tds::ui::DialogScript::pending(), 0) << "no question asked";
    EXPECT_FALSE(editor.isOpen());
    EXPECT_FALSE(editor.widget()->isVisible());
    EXPECT_EQ(g.TextMatrix(row, keyCol), below);
    EXPECT_EQ(QApplication::focusWidget(), &g);
}

// A box shown over a grid and answered as the user does, then a cell typed
// into: F4's question over a filled row answered Yes, a date the cell
// refuses told and typed again, Shift+Delete's question answered No.
enum class BoxFirst { PasteYes, RefusedDate, DeleteNo };
// How the cell typed into is left.
enum class LeaveBy { Up, Down, Click };

// The grid the cases run on: rows `a` and `b` (b just below a), both taking
// F4's paste and both filled, with an amount column and a date column; the
// dates typed (refused, then valid) and the valid one as stored; the
// figure under the grid that follows the amounts, before, with "1234" in
// row b's amount, and once row b is deleted.
struct BoxThenTypeGrid {
    tds::ui::FlexGrid* grid = nullptr;
    tds::ui::CellEditor* editor = nullptr;
    int a = 0, b = 0, amount = 0, date = 0;
    QString refusedDate, validDate, storedDate;
    std::function<std::string()> total;
    std::string totalBefore, totalTyped, totalDeleted;
};

// Every box with the ways its cell is left.
inline const std::vector<std::pair<BoxFirst, LeaveBy>>& boxThenTypeCases() {
    static const std::vector<std::pair<BoxFirst, LeaveBy>> cases = {
        {BoxFirst::PasteYes, LeaveBy::Up},    {BoxFirst::PasteYes, LeaveBy::Down},
        {BoxFirst::PasteYes, LeaveBy::Click}, {BoxFirst::RefusedDate, LeaveBy::Up},
        {BoxFirst::RefusedDate, LeaveBy::Click}, {BoxFirst::DeleteNo, LeaveBy::Up},
        {BoxFirst::DeleteNo, LeaveBy::Click}};
    return cases;
}

// The box shown, answered, the cell typed into and left as `leave` says:
// the editor is closed, the cell holds what was typed, the total follows;
// then row b deleted (its question answered Yes by the script) leaves no
// editor and the total without it.
inline void typeAfterABox(const BoxThenTypeGrid& k, BoxFirst box, LeaveBy leave) {
    SCOPED_TRACE("box " + std::to_string(int(box)) + ", leave " + std::to_string(int(leave)));
    tds::ui::FlexGrid& g = *k.grid;
    QWindow* window = windowOf(&g);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(k.total(), k.totalBefore);
    const int col = box == BoxFirst::RefusedDate ? k.date : k.amount;
    const QString before = g.TextMatrix(k.b, k.amount);
    clickCell(g, k.b, col);
    switch (box) {
    case BoxFirst::PasteYes:
        clickCell(g, k.a, col);
        QTest::keyClick(window, Qt::Key_F3);
        clickCell(g, k.b, col);
        answerShownBox([window] { QTest::keyClick(window, Qt::Key_F4); }, QStringLiteral("Yes"));
        typeOnWindow(&g, QStringLiteral("1234"));
        break;
    case BoxFirst::RefusedDate:
        typeOnWindow(&g, k.refusedDate);
        answerShownBox([window] { QTest::keyClick(window, Qt::Key_Return); }, QStringLiteral("OK"));
        ASSERT_TRUE(k.editor->isOpen());
        for (int i = 0; i < 10; ++i) QTest::keyClick(window, Qt::Key_Backspace);
        typeOnWindow(&g, k.validDate);
        break;
    case BoxFirst::DeleteNo:
        answerShownBox([window] { QTest::keyClick(window, Qt::Key_Delete, Qt::ShiftModifier); }, QStringLiteral("No"));
        ASSERT_EQ(g.TextMatrix(k.b, k.amount), before);
        typeOnWindow(&g, QStringLiteral("1234"));
        break;
    }
    ASSERT_TRUE(k.editor->isOpen());
    switch (leave) {
    case LeaveBy::Up: QTest::keyClick(window, Qt::Key_Up); break;
    case LeaveBy::Down: QTest::keyClick(window, Qt::Key_Down); break;
    case LeaveBy::Click: clickCell(g, k.a, k.amount); break;
    }
    EXPECT_FALSE(k.editor->isOpen());
    if (box == BoxFirst::RefusedDate) {
        EXPECT_EQ(g.TextMatrix(k.b, col), k.storedDate);
        EXPECT_EQ(k.total(), k.totalBefore);
    } else {
        EXPECT_EQ(g.TextMatrix(k.b, col), QStringLiteral("1234.00"));
        EXPECT_EQ(k.total(), k.totalTyped);
    }
    tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::Yes);
    clickCell(g, k.b, k.amount);
    QTest::keyClick(window, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_FALSE(k.editor->isOpen());
    EXPECT_EQ(k.total(), k.totalDeleted);
    EXPECT_EQ(tds::ui::DialogScript::pending(), 0);
}

} // namespace tds::test
