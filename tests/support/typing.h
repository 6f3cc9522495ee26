#pragma once
// Typing into a window's grids as the user does, key by key: a cell that
// opens a pick list, one with the grid's own drop-down list, and a text
// cell with its floating editor.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>
#include <functional>
#include <iterator>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>
#include "masters/PickListWindow.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"

namespace tds::test {

// One key as an X server hands it to the program: its modifiers pressed,
// the key pressed and released, the modifiers released, one after the
// other, none of them between the events of another key. (QTest's
// keyClick turns the event loop after each of them: a typist's next key,
// due there on a busy machine, would come between a modifier's press and
// its key's, Up between Ctrl and F1.) The key's text is its character, as
// QTest gives it, unless `text` is given.
inline void keyClickAsTyped(QWindow* window, Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier,
                            const QString& given = QString()) {
    const char ascii = QTest::keyToAscii(key);
    const QString text = !given.isEmpty() ? given : ascii ? QString(QChar::fromLatin1(ascii)) : QString();
    struct Modifier {
        Qt::KeyboardModifier flag;
        Qt::Key key;
    };
    static const Modifier modifiers[] = {{Qt::ShiftModifier, Qt::Key_Shift},
                                         {Qt::ControlModifier, Qt::Key_Control},
                                         {Qt::AltModifier, Qt::Key_Alt}};
    const QPointer<QWindow> to(window);
    Qt::KeyboardModifiers held;
    for (const Modifier& mod : modifiers)
        if (m & mod.flag) {
            qt_handleKeyEvent(window, QEvent::KeyPress, mod.key, held);
            held |= mod.flag;
            if (!to) return;
        }
    qt_handleKeyEvent(window, QEvent::KeyPress, key, m, text);
    if (!to) return;
    qt_handleKeyEvent(window, QEvent::KeyRelease, key, m, text);
    for (auto it = std::rbegin(modifiers); it != std::rend(modifiers) && to; ++it)
        if (m & it->flag) {
            qt_handleKeyEvent(window, QEvent::KeyRelease, it->key, held);
            held &= ~it->flag;
        }
}

// A key as the window system sends it to `window`, the window that has the
// keyboard: its character, or Enter for "\r".
inline void keyToWindow(QWindow* window, QChar ch) {
    if (ch == u'\r') QTest::keyClick(window, Qt::Key_Return);
    else QTest::keyClick(window, ch.toLatin1());
}

// Keys typed at a typist's speed into the window that has the keyboard,
// each addressed to it as the window system does: the first opens a pick
// list, the rest, pressed while the list comes up, are still addressed to
// that window; they must reach the list's find box in order. `findText`
// gets the find box's text after the last key (before Enter), `chosen` is
// pressed (Enter, to the same window) when true. A list that stays open is
// told and closed. Returns whether a list showed.
inline bool typeAheadIntoPickList(QWindow* window, const QString& typed, QString* findText = nullptr,
                                  bool enter = true) {
    bool shown = false;
    tds::ui::DialogScript::answerModal([&shown, window, typed, findText, enter](QDialog& d) {
        auto* list = dynamic_cast<tds::masters::PickListWindow*>(&d);
        ASSERT_NE(list, nullptr) << d.windowTitle().toStdString();
        shown = true;
        for (QChar ch : typed.mid(1)) keyToWindow(window, ch);
        if (findText) *findText = list->findBox()->text();
        if (enter) keyToWindow(window, u'\r');
        if (list->isVisible() && enter) {
            ADD_FAILURE() << "the list stayed open after Enter, its find box holding \""
                          << list->findBox()->text().toStdString() << '"';
            list->reject();
        }
    });
    keyToWindow(window, typed.at(0));
    return shown;
}

// The first key on the cell opens its pick list, which shows it in its find
// box; the rest follow as typed, addressed to the grid's window while the
// list is open, then Enter. A value the list refuses is told (answered OK)
// and the list is closed with Esc. Returns whether the list showed.
inline bool typeIntoPickList(tds::ui::FlexGrid& g, int row, int col, const QString& typed, bool refused = false) {
    bool shown = false;
    QWindow* window = g.window()->windowHandle();
    tds::ui::DialogScript::answerModal([&shown, typed, refused, window](QDialog& d) {
        auto* list = dynamic_cast<tds::masters::PickListWindow*>(&d);
        ASSERT_NE(list, nullptr) << d.windowTitle().toStdString();
        shown = true;
        EXPECT_TRUE(list->findBox()->text().startsWith(typed.left(1).toUpper())) << list->findBox()->text().toStdString();
        for (QChar ch : typed.mid(1)) keyToWindow(window, ch);
        if (refused) tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::OK);
        keyToWindow(window, u'\r');
        if (list->isVisible()) QTest::keyClick(list->findBox(), Qt::Key_Escape);
    });
    g.setFocus();
    g.select(row, col);
    if (window) keyToWindow(window, typed.at(0));
    else QTest::keyClicks(&g, typed.left(1));
    return shown;
}

// Enter pressed on the cell (`row`, `col`), as the window system sends it,
// where the cell's pick list is to open: the list is closed with Esc, nothing
// chosen. Returns whether it opened with its find box empty (nothing
// typed); the cell and the cursor are the caller's to check.
inline bool enterOpensPickList(tds::ui::FlexGrid& g, int row, int col) {
    bool opened = false;
    QWindow* window = g.window()->windowHandle();
    tds::ui::DialogScript::answerModal([&opened, window](QDialog& d) {
        auto* list = dynamic_cast<tds::masters::PickListWindow*>(&d);
        ASSERT_NE(list, nullptr) << d.windowTitle().toStdString();
        opened = list->findBox()->text().isEmpty();
        QTest::keyClick(window, Qt::Key_Escape);
    });
    g.setFocus();
    g.select(row, col);
    QTest::keyClick(window, Qt::Key_Return);
    return opened;
}

// Enter on a cell of `row` holding `text`: whether it opens the cell's pick
// list (then nothing is chosen and the cursor stays) or moves the cursor on.
struct EnterCase {
    int col;
    const char* text;
    bool opens;
};

inline void enterOnCells(tds::ui::FlexGrid& g, int row, std::initializer_list<EnterCase> cases) {
    for (const EnterCase& k : cases) {
        SCOPED_TRACE(std::to_string(k.col) + " \"" + k.text + '"');
        const QString text = QString::fromLatin1(k.text);
        g.setTextMatrix(row, k.col, text);
        if (k.opens) {
            EXPECT_TRUE(enterOpensPickList(g, row, k.col));
        } else {
            g.setFocus();
            g.select(row, k.col);
            QTest::keyClick(g.window()->windowHandle(), Qt::Key_Return);
        }
        EXPECT_EQ(g.TextMatrix(row, k.col).toStdString(), text.toStdString());
        EXPECT_EQ(g.Row() == row && g.Col() == k.col, k.opens) << "the cursor at " << g.Row() << ", " << g.Col();
        EXPECT_EQ(QApplication::focusWidget(), &g);
    }
}

// A click on a cell, scrolled into view first, as the user points at it.
inline void clickCell(tds::ui::FlexGrid& g, int row, int col) {
    g.showCell(row, col);
    const QRect cell = g.cellRect(row, col);
    ASSERT_FALSE(cell.isEmpty()) << "cell " << row << ", " << col << " is not shown";
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.viewport()->mapFrom(&g, cell.center()));
}

// A cell with the grid's own drop-down list: each key goes where the focus
// is (the grid, then the list it opened), then Enter.
inline void typeIntoDropDown(tds::ui::FlexGrid& g, int row, int col, const QString& typed) {
    g.setFocus();
    g.select(row, col);
    auto at = [&g] {
        QWidget* w = QApplication::focusWidget();
        return w ? w : &g;
    };
    for (QChar ch : typed) QTest::keyClicks(at(), QString(ch));
    QTest::keyClick(at(), Qt::Key_Return);
}

// The mode cell of `row` answered as a user does, every key on the window
// that has the keyboard: `typed` chooses the mode from the cell's list (a
// leading space opens the list first, then its letters pick the entry in
// the list shown), then `key` (Enter or Tab) goes on. The cursor stands on
// `next` of the same row, the grid with the keyboard, the row in `mode`:
// for each way of choosing, with each key.
inline void modeCellGoesOn(tds::ui::FlexGrid& g, int row, int modeCol, int next, const QString& mode,
                           std::initializer_list<const char*> ways) {
    QWindow* window = g.window()->windowHandle();
    ASSERT_NE(window, nullptr);
    for (const char* way : ways) {
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
            SCOPED_TRACE(std::string("\"") + way + "\" then " + (key == Qt::Key_Tab ? "Tab" : "Enter"));
            g.setTextMatrix(row, modeCol, QString());
            clickCell(g, row, modeCol);
            for (const char* c = way; *c; ++c) {
                keyToWindow(window, QLatin1Char(*c));
                QCoreApplication::sendPostedEvents();
            }
            QTest::keyClick(window, key);
            QCoreApplication::sendPostedEvents();
            EXPECT_EQ(g.TextMatrix(row, modeCol).toStdString(), mode.toStdString());
            EXPECT_EQ(g.Row(), row);
            EXPECT_EQ(g.Col(), next);
            EXPECT_EQ(QApplication::focusWidget(), &g);
        }
    }
}

// Enter pressed on the window, from the cursor's cell on, until the cursor
// leaves its row (at most `most` times): the columns it stood on, in order,
// the row's last included.
inline std::vector<int> enterWalk(tds::ui::FlexGrid& g, int most = 80) {
    QWindow* window = g.window()->windowHandle();
    std::vector<int> cols{g.Col()};
    const int row = g.Row();
    for (int i = 0; i < most && g.Row() == row; ++i) {
        QTest::keyClick(window, Qt::Key_Return);
        QCoreApplication::sendPostedEvents();
        if (g.Row() == row) cols.push_back(g.Col());
    }
    return cols;
}

// A text cell: the first key on the grid opens its editor, the rest go into
// it, then Enter. Returns whether the editor opened.
inline bool typeIntoCell(tds::ui::FlexGrid& g, tds::ui::CellEditor& e, int row, int col, const QString& typed) {
    g.setFocus();
    g.select(row, col);
    QTest::keyClicks(&g, typed.left(1));
    if (!e.isOpen()) return false;
    QTest::keyClicks(e.lineEdit(), typed.mid(1));
    QTest::keyClick(e.lineEdit(), Qt::Key_Return);
    return true;
}

// Dates of `monthYear` ("07/2023") typed key by key into each of `cols` of
// `row`, each over what the cell holds: with the slashes, without them, and
// with a slash and a digit past the tenth character.
inline void typeDatesIntoCells(tds::ui::FlexGrid& g, tds::ui::CellEditor& e, int row, std::initializer_list<int> cols,
                               const QString& monthYear) {
    const QString digits = QString(monthYear).remove(u'/');
    const QString day16 = QStringLiteral("16/") + monthYear, day18 = QStringLiteral("18/") + monthYear;
    const std::pair<QString, QString> dates[] = {{day16, day16},
                                                 {QStringLiteral("17") + digits, QStringLiteral("17/") + monthYear},
                                                 {day18 + QStringLiteral("/1"), day18}};
    for (int col : cols) {
        for (const auto& [typed, stored] : dates) {
            SCOPED_TRACE(std::to_string(col) + " " + typed.toStdString());
            ASSERT_TRUE(typeIntoCell(g, e, row, col, typed));
            EXPECT_FALSE(e.isOpen());
            EXPECT_EQ(g.TextMatrix(row, col).toStdString(), stored.toStdString());
        }
    }
}

// A value typed into a pick-list cell and what the cell holds after it
// (nullptr: the value begins no entry, is told, and the cell keeps its text).
struct TypedChoice {
    int col;
    const char* typed;
    const char* stored;
};

inline void typeChoicesIntoPickLists(tds::ui::FlexGrid& g, int row, std::initializer_list<TypedChoice> choices) {
    for (const TypedChoice& k : choices) {
        SCOPED_TRACE(std::to_string(k.col) + " " + k.typed);
        const std::string before = g.TextMatrix(row, k.col).toStdString();
        const qsizetype told = tds::ui::DialogScript::messages().size();
        EXPECT_TRUE(typeIntoPickList(g, row, k.col, QString::fromLatin1(k.typed), !k.stored));
        EXPECT_EQ(g.TextMatrix(row, k.col).toStdString(), k.stored ? std::string(k.stored) : before);
        EXPECT_EQ(tds::ui::DialogScript::messages().size(), told + (k.stored ? 0 : 1));
        if (!k.stored && tds::ui::DialogScript::messages().size() > told) {
            EXPECT_TRUE(tds::ui::DialogScript::messages().last().contains(u'"' + QString::fromLatin1(k.typed).toUpper() + u'"'))
                << tds::ui::DialogScript::messages().last().toStdString();
        }
    }
}

// A date box typed key by key over what it holds (clicked, Ctrl+A): with
// the slashes, without them, past the tenth character. Leaves the last
// date, `last`, in the box.
inline void typeDatesIntoBox(QLineEdit* box, const char* last = "18/05/2024") {
    const std::pair<const char*, const char*> dates[] = {
        {"15/05/2024", "15/05/2024"}, {"16052024", "16/05/2024"}, {"170520249", "17/05/2024"}};
    auto typeOver = [box](const QString& typed) {
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, typed);
    };
    for (const auto& [typed, shown] : dates) {
        SCOPED_TRACE(std::string(typed) + " over " + box->text().toStdString());
        typeOver(QString::fromLatin1(typed));
        EXPECT_EQ(box->text().toStdString(), shown);
    }
    SCOPED_TRACE(std::string(last) + "/9 over " + box->text().toStdString());
    typeOver(QString::fromLatin1(last) + QStringLiteral("/9"));
    EXPECT_EQ(box->text().toStdString(), last);
}

// A key as an X server sends it, with the text it types (Delete "\x7f",
// Backspace "\b", Enter "\r", Esc "\x1b", a character itself), pressed and
// released on the widget that has the focus (`fallback` when none has).
inline void pressAsTyped(QWidget* fallback, Qt::Key key, const QString& text,
                         Qt::KeyboardModifiers m = Qt::NoModifier) {
    QWidget* w = QApplication::focusWidget() ? QApplication::focusWidget() : fallback;
    QTest::sendKeyEvent(QTest::Press, w, key, text, m);
    w = QApplication::focusWidget() ? QApplication::focusWidget() : fallback;
    QTest::sendKeyEvent(QTest::Release, w, key, text, m);
}

// Delete, Backspace, a digit and a letter on every shown data column of
// `row`, each on the cell chosen with the grid holding the focus, as an X
// server sends them; Esc after each closes what the key opened. Before each
// key the row holds what it held at the start, an empty cell `filled`;
// `afterDelete(col)` checks what Delete left. Meant for a child process (child_process.h), where a key that ends
// the program is reported: the boxes and lists the keys open, asked for by
// no script, take their neutral answers unreported.
inline void pressKeysOnEveryColumn(tds::ui::FlexGrid& g, int row, const QString& filled = QStringLiteral("12"),
                                   const std::function<void(int col)>& afterDelete = {}) {
    tds::ui::DialogScript::setFailureHandler([](const QString&) {});
    const std::pair<Qt::Key, QString> keys[] = {{Qt::Key_Backspace, QStringLiteral("\b")},
                                                {Qt::Key_1, QStringLiteral("1")},
                                                {Qt::Key_A, QStringLiteral("a")}};
    auto choose = [&](int col) {
        g.setFocus();
        if (g.Row() != row || g.Col() != col) g.select(row, col);
        g.setFocus();
    };
    auto escape = [&] {
        if (QApplication::focusWidget() && QApplication::focusWidget() != &g)
            pressAsTyped(&g, Qt::Key_Escape, QStringLiteral("\x1b"));
        QCoreApplication::sendPostedEvents();
    };
    QStringList cells;
    for (int col = 0; col < g.Cols(); ++col) cells << g.TextMatrix(row, col);
    auto restore = [&] {
        for (int col = 0; col < g.Cols(); ++col) g.setTextMatrix(row, col, cells.at(col));
    };
    for (int col = g.FixedCols(); col < g.Cols(); ++col) {
        if (g.ColHidden(col) || row >= g.Rows()) continue;
        SCOPED_TRACE("column " + std::to_string(col));
        restore();
        choose(col);
        if (g.TextMatrix(row, col).isEmpty()) g.setTextMatrix(row, col, filled);
        pressAsTyped(&g, Qt::Key_Delete, QStringLiteral("\x7f"));
        if (afterDelete) afterDelete(col);
        escape();
        for (const auto& [key, text] : keys) {
            restore();
            choose(col);
            pressAsTyped(&g, key, text);
            escape();
        }
    }
}

// The next pick list that opens is answered by choosing its third entry, by
// the mouse (a click on it, then Enter in the find box) or by the arrow keys
// (down from the second, then Enter); `chosen` gets the entry's text.
inline void chooseThirdEntry(bool mouse, QString* chosen) {
    tds::ui::DialogScript::answerModal([mouse, chosen](QDialog& d) {
        auto* list = dynamic_cast<tds::masters::PickListWindow*>(&d);
        ASSERT_NE(list, nullptr);
        QTreeWidget* entries = list->list();
        ASSERT_GT(entries->topLevelItemCount(), 2);
        QTreeWidgetItem* item = entries->topLevelItem(2);
        *chosen = item->text(0);
        if (mouse) {
            QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, entries->visualItemRect(item).center());
            QTest::keyClick(list->findBox(), Qt::Key_Return);
        } else {
            QTest::keyClick(list->findBox(), Qt::Key_Down);
            entries->setCurrentItem(entries->topLevelItem(1));
            QTest::keyClick(entries, Qt::Key_Down);
            QTest::keyClick(entries, Qt::Key_Return);
        }
    });
}

} // namespace tds::test
