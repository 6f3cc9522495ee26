#include <thread>
#include <gtest/gtest.h>
#include "qtprint.h"
#include <functional>
#include <QApplication>
#include <QPaintEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include "platform/core/values.h"
#include "platform/ui/grid.h"
#include "platform/ui/pagefocus.h"
#include "platform/ui/units.h"

using tds::ui::CellEditor;
using tds::ui::FlexGrid;

namespace {

void fill(FlexGrid& g, int rows, int cols) {
    g.setCols(cols);
    g.setRows(rows);
    for (int c = 0; c < cols; ++c) g.setTextMatrix(0, c, QStringLiteral("H%1").arg(c));
    for (int r = 1; r < rows; ++r)
        for (int c = 0; c < cols; ++c) g.setTextMatrix(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
}

QString shown(const FlexGrid& g, int row, int col, int role = Qt::DisplayRole) {
    if (row == 0) return g.model()->headerData(col, Qt::Horizontal, role).toString();
    return g.model()->index(row - 1, col).data(role).toString();
}

} // namespace

TEST(FlexGrid, CellsRowsAndColumns) {
    FlexGrid g;
    fill(g, 5, 4);
    EXPECT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.Cols(), 4);
    EXPECT_EQ(g.model()->rowCount(), 4);          // the header row is the table's header
    EXPECT_EQ(shown(g, 0, 2), QStringLiteral("H2"));
    EXPECT_EQ(shown(g, 3, 1), QStringLiteral("3,1"));
    EXPECT_EQ(g.TextMatrix(9, 9), QString());
    g.setTextMatrix(9, 9, QStringLiteral("x"));   // outside: ignored
    EXPECT_EQ(g.Rows(), 5);

    g.addItem(QStringLiteral("a\tb\tc"), 2);
    g.addItem(QStringLiteral("z"));
    EXPECT_EQ(g.Rows(), 7);
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("b"));
    EXPECT_EQ(g.TextMatrix(2, 3), QString());
    EXPECT_EQ(g.TextMatrix(3, 0), QStringLiteral("2,0"));
    EXPECT_EQ(g.TextMatrix(6, 0), QStringLiteral("z"));
    g.removeItem(2);
    EXPECT_EQ(g.TextMatrix(2, 0), QStringLiteral("2,0"));

    g.setCols(2);
    EXPECT_EQ(g.TextMatrix(1, 3), QString());
    g.setCols(4);
    EXPECT_EQ(g.TextMatrix(1, 3), QString());    // narrowing drops the cells
    g.setRows(3);
    EXPECT_EQ(g.TextMatrix(3, 0), QString());

    g.setTextMatrix(1, 1, QStringLiteral("1500.50abc"));
    EXPECT_DOUBLE_EQ(g.ValueMatrix(1, 1), 1500.5);
    EXPECT_DOUBLE_EQ(g.ValueMatrix(1, 0), 1.0);

    g.clear();
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(0, 1), QString());
    EXPECT_EQ(g.TextMatrix(1, 1), QString());

    std::vector<QStringList> rows{{"p", "q", "r", "s", "dropped"}, {"t"}};
    g.setData(std::move(rows));
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(1, 3), QStringLiteral("s"));
    EXPECT_EQ(g.TextMatrix(1, 4), QString());
    EXPECT_EQ(g.TextMatrix(2, 0), QStringLiteral("t"));
}

TEST(FlexGrid, WidthsInTwipsAndHiddenColumns) {
    FlexGrid g;
    fill(g, 3, 4);
    const int dpi = tds::ui::logicalDpi(&g);
    const int widths[] = {1000, 1500, 2500};
    for (int w : widths) {
        g.setColWidth(1, w);
        EXPECT_EQ(g.ColWidth(1), w);
        EXPECT_EQ(g.columnWidth(1), qRound(w * dpi / 1440.0)) << w;
    }
    EXPECT_FALSE(g.ColHidden(1));

    g.setColWidth(2, 0);
    EXPECT_TRUE(g.ColHidden(2));
    EXPECT_TRUE(g.isColumnHidden(2));
    EXPECT_EQ(g.ColWidth(2), 0);
    g.setColWidth(2, 1200);
    EXPECT_FALSE(g.isColumnHidden(2));

    g.setColHidden(3, true);
    EXPECT_TRUE(g.isColumnHidden(3));
    EXPECT_GT(g.ColWidth(3), 0);                 // its width is kept for when it shows again
    g.setColHidden(3, false);
    EXPECT_FALSE(g.isColumnHidden(3));

    g.setRowHeight(0, 950);
    EXPECT_EQ(g.RowHeight(0), 950);
    EXPECT_EQ(g.horizontalHeader()->height(), qRound(950 * tds::ui::logicalDpi(&g, Qt::Vertical) / 1440.0));

    g.setColAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(g.model()->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(g.FixedAlignment(1), Qt::AlignCenter);
}

TEST(FlexGrid, ColoursOfCellsAndBlocksFollowTheirRows) {
    FlexGrid g;
    fill(g, 200, 6);
    const QColor grey(230, 230, 230), red(192, 0, 0), yellow(255, 255, 0);
    g.setCellBackColor(1, 2, g.Rows() - 1, 2, grey);   // a shaded column
    g.setCellBackColor(5, 2, yellow);                   // one cell over it
    g.setCellForeColor(0, 0, 0, g.Cols() - 1, red);     // the header row
    g.setCellFontBold(3, 1, true);

    EXPECT_EQ(g.CellBackColor(100, 2), grey);
    EXPECT_EQ(g.CellBackColor(5, 2), yellow);
    EXPECT_FALSE(g.CellBackColor(5, 3).isValid());
    EXPECT_EQ(g.model()->index(99, 2).data(Qt::BackgroundRole).value<QBrush>().color(), grey);
    EXPECT_EQ(g.model()->headerData(4, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(), red);
    EXPECT_TRUE(g.CellFontBold(3, 1));
    EXPECT_TRUE(g.model()->index(2, 1).data(Qt::FontRole).value<QFont>().bold());

    // A block set later covers the single cell; rows removed and inserted
    // carry their formatting with them.
    g.removeItem(4);
    EXPECT_EQ(g.CellBackColor(4, 2), yellow);
    g.addItem(QStringLiteral("new"), 2);
    EXPECT_EQ(g.CellBackColor(5, 2), yellow);
    EXPECT_TRUE(g.CellFontBold(4, 1));
    EXPECT_EQ(g.CellBackColor(2, 2), grey);            // inside the shaded block
    g.setCellBackColor(1, 0, g.Rows() - 1, g.Cols() - 1, QColor());
    EXPECT_FALSE(g.CellBackColor(5, 2).isValid());
    g.clearStyles();
    EXPECT_FALSE(g.CellForeColor(0, 4).isValid());
}

TEST(FlexGrid, CursorSelectionAndCellEvents) {
    FlexGrid g;
    fill(g, 10, 5);
    g.setFixedCols(1);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 1);

    QStringList events;
    QObject::connect(&g, &FlexGrid::leaveCell, [&] { events << QStringLiteral("leave %1,%2").arg(g.Row()).arg(g.Col()); });
    QObject::connect(&g, &FlexGrid::rowColChange, [&] { events << QStringLiteral("change"); });
    QObject::connect(&g, &FlexGrid::enterCell, [&] { events << QStringLiteral("enter %1,%2").arg(g.Row()).arg(g.Col()); });

    g.setCol(3);
    g.setRow(4);
    g.setRow(4);                                    // no move, no events
    EXPECT_EQ(events, (QStringList{"leave 1,1", "change", "enter 1,3", "leave 1,3", "change", "enter 4,3"}));

    events.clear();
    g.addItem(QStringLiteral("x"), 2);               // shape changes raise nothing
    g.removeItem(2);
    g.setRows(12);
    EXPECT_TRUE(events.isEmpty());

    g.setCol(0);                                    // a fixed column never becomes current
    EXPECT_EQ(g.Col(), 3);

    g.select(2, 1, 5, 3);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.RowSel(), 5);
    EXPECT_EQ(g.ColSel(), 3);
    const auto s = g.selectedRange();
    EXPECT_EQ((std::array<int, 4>{s.row1, s.col1, s.row2, s.col2}), (std::array<int, 4>{2, 1, 5, 3}));
    g.select(6, 4, 3, 2);                           // from the bottom right up
    const auto t = g.selectedRange();
    EXPECT_EQ((std::array<int, 4>{t.row1, t.col1, t.row2, t.col2}), (std::array<int, 4>{3, 2, 6, 4}));
    EXPECT_EQ(g.RowSel(), 3);
    g.setRow(7);
    EXPECT_EQ(g.RowSel(), 7);

    g.setTopRow(1);
    EXPECT_EQ(g.TopRow(), 1);
}

namespace {

// A window with a grid whose amount column (1) is typed through a floating
// cell editor, the way the statement editors work: a typed key opens the
// editor over the cell, Enter moves right and hands the focus back, which
// stores the text as an amount; column 3 is edited through its own list.
struct EditorWindow {
    QWidget window;
    FlexGrid* grid = new FlexGrid;
    QPushButton* other = new QPushButton(QStringLiteral("Other"));
    CellEditor* editor = nullptr;
    QList<std::pair<int, int>> changed;

    // Shown and the active window, as the user finds it.
    bool showActive() {
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }

    EditorWindow() {
        auto* lay = new QVBoxLayout(&window);
        lay->addWidget(grid);
        lay->addWidget(other);
        window.resize(600, 400);
        fill(*grid, 6, 4);
        grid->setColComboList(3, QStringLiteral("Y|N"));
        editor = new CellEditor(grid);
        QObject::connect(grid, &FlexGrid::cellChanged, [this](int r, int c) { changed.append({r, c}); });
        QObject::connect(grid, &FlexGrid::leaveCell, [this] {
            if (grid->Col() != 3) grid->setEditable(false);
        });
        QObject::connect(grid, &FlexGrid::keyDown, [this](int key, Qt::KeyboardModifiers m) {
            if (key == Qt::Key_Delete && m == Qt::NoModifier) {
                grid->setText(QString());
                grid->cancelKey();
            }
        });
        QObject::connect(grid, &FlexGrid::keyPress, [this](QKeyEvent* e) {
            if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Escape) return;
            grid->setEditable(false);
            if (grid->Col() == 1) {
                editor->open(grid->Row(), 1, QString(), Qt::AlignRight | Qt::AlignVCenter, QColor(251, 200, 79));
                editor->setText(QString());
                if (e->text() != QLatin1String(" ")) editor->typeKey(e->text());
                e->accept();
            } else if (grid->Col() == 3) {
                grid->setEditable(true);           // the key opens the column's own list
            } else {
                grid->cancelKey();
            }
        });
        QObject::connect(editor, &CellEditor::keyPress, [this](QKeyEvent* e) {
            if (e->key() == Qt::Key_Escape) {
                editor->hide();
                grid->setFocus();
                e->accept();
            } else if (e->key() == Qt::Key_Return) {
                grid->setCol(2);
                grid->setFocus();
                e->accept();
            } else if (!e->text().isEmpty() && !QStringLiteral("0123456789.-").contains(e->text())) {
                editor->cancelKey();               // letters never reach an amount
            }
        });
        // The text goes into the cell the editor was opened on, whichever way
        // it loses the focus (Enter, a click on another cell, another control).
        QObject::connect(editor, &CellEditor::lostFocus, [this] {
            if (QApplication::focusWidget() == editor->lineEdit()) return;
            if (editor->isOpen()) {
                const QString t = editor->text();
                grid->setTextMatrix(editor->row(), editor->col(), t.isEmpty() ? t : tds::values::formatAmount(t));
            }
            editor->hide();
        });
    }
};

} // namespace

TEST(FlexGrid, TypedThroughItsCellEditorByKeys) {
    EditorWindow w;
    FlexGrid& g = *w.grid;
    ASSERT_TRUE(w.showActive());
    g.setFocus();
    g.select(2, 1);

    QTest::keyClicks(&g, QStringLiteral("1"));
    ASSERT_TRUE(w.editor->isOpen());
    EXPECT_EQ(w.editor->widget()->geometry(), QRect(g.viewport()->mapFrom(&g, g.cellRect(2, 1).topLeft()),
                                                    g.cellRect(2, 1).size()));
    QTest::keyClicks(w.editor->lineEdit(), QStringLiteral("5x0.5"));
    EXPECT_EQ(w.editor->text(), QStringLiteral("150.5"));
    QTest::keyClick(w.editor->lineEdit(), Qt::Key_Return);
    EXPECT_FALSE(w.editor->isOpen());
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("150.50"));
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(g.Row(), 2);

    // Esc leaves the cell as it was.
    g.select(3, 1);
    QTest::keyClicks(&g, QStringLiteral("9"));
    QTest::keyClick(w.editor->lineEdit(), Qt::Key_Escape);
    EXPECT_EQ(g.TextMatrix(3, 1), QStringLiteral("3,1"));
    EXPECT_FALSE(w.editor->isOpen());

    // A click on another cell stores into the cell being edited.
    QTest::keyClicks(&g, QStringLiteral("7"));
    const QRect target = g.cellRect(5, 2);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.viewport()->mapFrom(&g, target.center()));
    EXPECT_EQ(g.TextMatrix(3, 1), QStringLiteral("7.00"));
    EXPECT_EQ(g.Row(), 5);
    EXPECT_EQ(g.Col(), 2);

    // Focus going to another control of the window stores too.
    g.select(4, 1);
    QTest::keyClicks(&g, QStringLiteral("2"));
    w.other->setFocus();
    EXPECT_EQ(g.TextMatrix(4, 1), QStringLiteral("2.00"));

    // Keys the window takes never reach the grid's own handling.
    g.setFocus();
    g.select(5, 2);
    QTest::keyClicks(&g, QStringLiteral("q"));
    EXPECT_EQ(g.TextMatrix(5, 2), QStringLiteral("5,2"));
    QTest::keyClick(&g, Qt::Key_Delete);
    EXPECT_EQ(g.TextMatrix(5, 2), QString());

    // The grid's own editing through a column's drop-down list.
    g.select(1, 3);
    w.changed.clear();
    QTest::keyClicks(&g, QStringLiteral("N"));
    auto* combo = g.viewport()->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), QStringLiteral("N"));
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(g.TextMatrix(1, 3), QStringLiteral("N"));
    EXPECT_EQ(w.changed, (QList<std::pair<int, int>>{{1, 3}}));
}

TEST(FlexGrid, MouseDownReportsTheCellUnderTheMouse) {
    FlexGrid g;
    fill(g, 4, 3);
    g.resize(400, 300);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    QList<Qt::MouseButton> buttons;
    QObject::connect(&g, &FlexGrid::mouseDown, [&](Qt::MouseButton b, int, int) { buttons << b; });

    const QRect header = g.cellRect(0, 1);
    QTest::mousePress(g.horizontalHeader()->viewport(), Qt::RightButton, {},
                      g.horizontalHeader()->viewport()->mapFrom(&g, header.center()));
    EXPECT_EQ(g.MouseRow(), 0);
    EXPECT_EQ(g.MouseCol(), 1);

    g.select(1, 0);
    const QRect cell = g.cellRect(3, 2);
    QTest::mousePress(g.viewport(), Qt::RightButton, {}, g.viewport()->mapFrom(&g, cell.center()));
    EXPECT_EQ(g.MouseRow(), 3);
    EXPECT_EQ(g.MouseCol(), 2);
    EXPECT_EQ(g.Row(), 1);                          // the right button leaves the cursor
    QTest::mousePress(g.viewport(), Qt::RightButton, {}, QPoint(5, g.viewport()->height() - 2));
    EXPECT_EQ(g.MouseRow(), -1);                    // below the last row
    EXPECT_EQ(buttons.size(), 3);
}

TEST(FlexGrid, ScrollingAndAComboCellEditor) {
    FlexGrid g;
    fill(g, 300, 30);
    for (int c = 0; c < 30; ++c) g.setColWidth(c, 1500);
    g.resize(500, 300);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    int scrolls = 0;
    QObject::connect(&g, &FlexGrid::scrolled, [&] { ++scrolls; });

    EXPECT_TRUE(g.ColIsVisible(0));
    EXPECT_FALSE(g.ColIsVisible(20));
    g.setLeftCol(20);
    EXPECT_EQ(g.LeftCol(), 20);
    EXPECT_TRUE(g.ColIsVisible(20));
    g.setTopRow(150);
    EXPECT_EQ(g.TopRow(), 150);
    EXPECT_TRUE(g.RowIsVisible(150));
    EXPECT_FALSE(g.RowIsVisible(1));
    EXPECT_GE(scrolls, 2);
    g.setColWidth(25, 0);
    EXPECT_TRUE(g.cellRect(150, 25).isEmpty());

    // A combo box laid over a cell, moving with it when the grid scrolls.
    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("Y"), QStringLiteral("N")});
    CellEditor ed(&g, combo);
    QList<int> keys;
    QObject::connect(&ed, &CellEditor::keyDown, [&](int key, Qt::KeyboardModifiers) {
        keys << key;
        if (key == Qt::Key_F2) ed.cancelKey();
    });
    ed.open(152, 21, QStringLiteral("N"));
    EXPECT_EQ(ed.text(), QStringLiteral("N"));
    EXPECT_EQ(ed.comboBox(), combo);
    EXPECT_EQ(ed.lineEdit(), nullptr);
    const int y = combo->y();
    QTest::keyClick(combo, Qt::Key_F2);
    QTest::keyClick(combo, Qt::Key_Up);
    EXPECT_EQ(keys, (QList<int>{Qt::Key_F2, Qt::Key_Up}));
    EXPECT_EQ(ed.text(), QStringLiteral("Y"));
    g.setTopRow(151);
    EXPECT_EQ(combo->y(), y - g.rowHeight(0));
}

TEST(FlexGrid, HeaderCaptionsBreakAtCarriageReturns) {
    FlexGrid g;
    g.setCols(3);
    g.setRows(2);
    g.setTextMatrix(0, 0, QStringLiteral("Gross\rSalary"));
    g.setTextMatrix(0, 1, QStringLiteral("Total\r\nTDS"));
    g.setTextMatrix(0, 2, QStringLiteral("Name"));
    auto* m = g.model();
    EXPECT_EQ(m->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Gross\nSalary");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Total\nTDS");
    EXPECT_EQ(m->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Name");
    EXPECT_EQ(g.TextMatrix(0, 0), "Gross\rSalary");   // the cell keeps its text
}

TEST(FlexGrid, CheckBoxColumnsTickWithTheMouseAndSpace) {
    FlexGrid g;
    fill(g, 4, 3);
    g.setColCheckBox(2, true);
    g.setTextMatrix(1, 2, QStringLiteral("True"));
    g.setTextMatrix(2, 2, QString());
    EXPECT_TRUE(g.ColCheckBox(2));
    EXPECT_FALSE(g.ColCheckBox(1));
    auto state = [&g](int row) { return g.model()->index(row - 1, 2).data(Qt::CheckStateRole).toInt(); };
    EXPECT_EQ(state(1), Qt::Checked);
    EXPECT_EQ(state(2), Qt::Unchecked);
    EXPECT_TRUE(shown(g, 1, 2).isEmpty());   // the box, not the text
    EXPECT_EQ(shown(g, 0, 2), QStringLiteral("H2"));
    g.resize(400, 200);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    QList<std::pair<int, int>> changed;
    QObject::connect(&g, &FlexGrid::cellChanged, [&](int r, int c) { changed.push_back({r, c}); });

    // Read-only, a click changes nothing.
    const QPoint box = g.viewport()->mapFrom(&g, g.cellRect(2, 2).center());
    g.setFocus();
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, box);
    EXPECT_EQ(state(2), Qt::Unchecked);

    g.setEditable(true);
    g.select(2, 2);
    QTest::keyClick(&g, Qt::Key_Space);
    EXPECT_EQ(g.TextMatrix(2, 2), QStringLiteral("True"));
    QTest::keyClick(&g, Qt::Key_Space);
    EXPECT_EQ(g.TextMatrix(2, 2), QStringLiteral("False"));
    EXPECT_EQ(changed.size(), 2);
    EXPECT_EQ(changed.front(), std::make_pair(2, 2));
    // Other columns keep their text editing.
    EXPECT_TRUE(g.model()->flags(g.model()->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(g.model()->flags(g.model()->index(0, 2)) & Qt::ItemIsEditable);
}

// Tab on a cell not being edited never walks the window's focus chain: it
// is the grid's Enter (the window's own handling of Enter), Shift+Tab goes
// to the shown column before, and only Ctrl+Tab leaves the grid. The keys
// come as the window system sends them, to the window.
TEST(FlexGrid, TabMovesWithinTheGridAndOnlyCtrlTabLeavesIt) {
    EditorWindow w;
    FlexGrid& g = *w.grid;
    ASSERT_TRUE(w.showActive());
    QWindow* window = w.window.windowHandle();
    QList<int> keys;
    QObject::connect(&g, &FlexGrid::keyDown, [&keys](int key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Shift && key != Qt::Key_Control) keys << key;
    });
    g.setColHidden(1, true);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int fromRow, fromCol;
        int key0;                 // the key the window's handlers hear
        int row, col;             // where the cursor goes
        bool leaves;
    } cases[] = {{Qt::Key_Tab, Qt::NoModifier, 2, 2, Qt::Key_Return, 2, 2, false},
                 {Qt::Key_Backtab, Qt::ShiftModifier, 2, 2, -1, 2, 0, false},
                 {Qt::Key_Backtab, Qt::ShiftModifier, 3, 0, -1, 2, 3, false},
                 {Qt::Key_Tab, Qt::ControlModifier, 2, 2, -1, 2, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + " from " + std::to_string(c.fromRow) + "," + std::to_string(c.fromCol));
        g.setFocus();
        g.select(c.fromRow, c.fromCol);
        keys.clear();
        QTest::keyClick(window, c.key, c.modifiers);
        EXPECT_EQ(QApplication::focusWidget(), c.leaves ? static_cast<QWidget*>(w.other) : &g);
        EXPECT_EQ(keys.isEmpty() ? -1 : keys.front(), c.key0);
        EXPECT_EQ(g.Row(), c.row);
        EXPECT_EQ(g.Col(), c.col);
        EXPECT_FALSE(w.editor->isOpen());
    }
}

// F5's blank row takes the cursor on its first entry cell; an open cell
// editor stays over its own row as rows are inserted or removed above it,
// and closes when its row is removed (its text stored nowhere, the grid
// keeping the keyboard).
TEST(FlexGrid, InsertedRowTakesTheCursorAndAnEditorFollowsItsRow) {
    EditorWindow w;
    FlexGrid& g = *w.grid;
    ASSERT_TRUE(w.showActive());
    g.setColHidden(0, true);
    g.setFocus();
    g.select(3, 2);
    g.insertBlankRow(3);
    EXPECT_EQ(g.Rows(), 7);
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(g.TextMatrix(3, 2), QString());
    EXPECT_EQ(g.TextMatrix(4, 2), QStringLiteral("3,2"));

    QWindow* window = w.window.windowHandle();
    g.select(4, 1);
    QTest::keyClick(window, Qt::Key_7);
    ASSERT_TRUE(w.editor->isOpen());
    g.insertBlankRow(2);
    EXPECT_EQ(w.editor->row(), 5);
    EXPECT_EQ(w.editor->widget()->geometry().topLeft(), g.viewport()->mapFrom(&g, g.cellRect(5, 1).topLeft()));
    g.removeItem(1);
    EXPECT_EQ(w.editor->row(), 4);
    g.removeItem(4);
    EXPECT_FALSE(w.editor->isOpen());
    EXPECT_EQ(QApplication::focusWidget(), &g);
    EXPECT_EQ(g.Rows(), 6);
    for (int row = 1; row < g.Rows(); ++row) EXPECT_FALSE(g.TextMatrix(row, 1).contains(u'7')) << row;
}

// Single cells' looks kept by row: each follows its row through rows
// removed and inserted, goes with its row or column when the grid shrinks,
// and is the one set last, over a block or another look of the cell.
TEST(FlexGrid, CellLooksKeptByRowFollowTheirRows) {
    FlexGrid g;
    fill(g, 300, 80);
    const QColor red(192, 0, 0), grey(128, 128, 128), blue(0, 102, 153);
    for (int r = 1; r < 250; ++r) g.setCellForeColor(r, r % 80, r % 2 ? grey : blue);
    g.setCellBlankText(7, 3, QStringLiteral("50000.00"));
    const auto lookOf = [](int r) { return r % 2 ? QColor(128, 128, 128) : QColor(0, 102, 153); };
    for (int r = 1; r < 250; ++r) {
        ASSERT_EQ(g.CellForeColor(r, r % 80), lookOf(r)) << r;
        ASSERT_FALSE(g.CellForeColor(r, (r + 1) % 80).isValid()) << r;
    }
    g.removeItem(10);   // rows 11.. move up by one
    EXPECT_EQ(g.CellForeColor(10, 11), lookOf(11));
    EXPECT_EQ(g.CellForeColor(248, 249 % 80), lookOf(249));
    EXPECT_FALSE(g.CellForeColor(249, 250 % 80).isValid());
    g.addItem(QStringLiteral("new"), 5);   // rows 5.. move down by one
    EXPECT_FALSE(g.CellForeColor(5, 5).isValid());
    EXPECT_EQ(g.CellForeColor(6, 5), lookOf(5));
    EXPECT_EQ(g.CellBlankText(8, 3), QStringLiteral("50000.00"));
    EXPECT_EQ(g.model()->index(7, 3).data(Qt::DisplayRole).toString(), QStringLiteral("7,3"));   // its own text
    g.setRows(100);
    g.setRows(300);
    EXPECT_EQ(g.CellForeColor(99, 99 % 80), lookOf(99));       // back at its place
    EXPECT_FALSE(g.CellForeColor(120, 120 % 80).isValid());   // gone with its row
    g.setCols(40);
    g.setCols(80);
    EXPECT_FALSE(g.CellForeColor(51, 51).isValid());          // gone with its column
    EXPECT_EQ(g.CellForeColor(31, 31), lookOf(31));

    g.setCellForeColor(0, 0, 0, g.Cols() - 1, red);   // a heading of 80 columns, a block
    g.setCellForeColor(0, 79, grey);
    g.setCellForeColor(31, 31, blue);
    g.setCellForeColor(1, 0, 40, 79, red);            // a block over rows of single looks
    g.setCellForeColor(20, 20, grey);
    EXPECT_EQ(g.CellForeColor(31, 31), red);
    EXPECT_EQ(g.CellForeColor(20, 20), grey);
    EXPECT_EQ(g.CellForeColor(81, 1), lookOf(81));
    EXPECT_EQ(g.model()->headerData(79, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(), grey);
    EXPECT_EQ(g.model()->headerData(78, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(), red);
    g.removeItem(20);
    EXPECT_EQ(g.CellForeColor(20, 20), red);
    g.clearStyles();
    EXPECT_FALSE(g.CellForeColor(81, 1).isValid());
    EXPECT_TRUE(g.CellBlankText(8, 3).isEmpty());
}

// A row written at once writes only the cells that differ, each told by
// cellChanged in column order; a row written as it stands stays unchanged
// since the last mark.
TEST(FlexGrid, ARowWrittenAtOnceTellsEachCellItChanged) {
    FlexGrid g;
    fill(g, 5, 6);
    g.setTextMatrix(3, 4, QString());
    g.markRowsUnchanged();
    std::vector<std::pair<int, int>> told;
    QObject::connect(&g, &FlexGrid::cellChanged, [&](int r, int c) { told.emplace_back(r, c); });
    g.setRowCells(2, g.rowCells(2));
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(g.rowUnchangedSinceMark(2));

    QStringList cells = g.rowCells(3);
    ASSERT_EQ(cells.size(), 6);
    cells[1] = QStringLiteral("one");
    cells[4] = QStringLiteral("four");
    cells << QStringLiteral("past the last column");
    g.setRowCells(3, cells);
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{3, 1}, {3, 4}}));
    EXPECT_EQ(g.TextMatrix(3, 1), QStringLiteral("one"));
    EXPECT_EQ(g.TextMatrix(3, 4), QStringLiteral("four"));
    EXPECT_EQ(g.TextMatrix(3, 5), QStringLiteral("3,5"));
    EXPECT_EQ(g.rowCells(3).size(), 6);
    EXPECT_FALSE(g.rowUnchangedSinceMark(3));
    EXPECT_TRUE(g.rowUnchangedSinceMark(4));
    told.clear();
    g.setRowCells(4, {QStringLiteral("4,0"), QStringLiteral("x")});   // a shorter list leaves the rest
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{4, 1}}));
    EXPECT_EQ(g.TextMatrix(4, 5), QStringLiteral("4,5"));
    EXPECT_TRUE(g.rowCells(9).isEmpty());
}

// A block of cells changed shows on the screen as it stands: the rows of
// it in view are painted again (the grid paints no more than those), and
// rows changed out of view show their change once scrolled to.
TEST(FlexGrid, ABlockChangedIsPaintedWhereItIsInView) {
    FlexGrid g;
    fill(g, 400, 12);
    g.resize(600, 300);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    QApplication::processEvents();
    // What the view paints after a change, in the view's pixels.
    struct Painted : QObject {
        QRegion region;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    } painted;
    g.viewport()->installEventFilter(&painted);
    const auto paintedAfter = [&](const std::function<void()>& change) {
        QApplication::processEvents();
        painted.region = QRegion();
        change();
        QApplication::processEvents();
        return painted.region;
    };
    const auto inView = [&](int row, int col) {
        return g.cellRect(row, col).translated(-g.viewport()->mapTo(&g, QPoint(0, 0))).adjusted(1, 1, -1, -1);
    };
    const QColor yellow(255, 255, 0), green(0, 160, 0);
    ASSERT_TRUE(g.ColIsVisible(4));
    QRegion r = paintedAfter([&] { g.setCellBackColor(3, 2, 5, 9, yellow); });
    for (int row = 3; row <= 5; ++row)
        for (const int col : {2, 3, 4}) EXPECT_TRUE(r.contains(inView(row, col))) << row << "," << col;
    EXPECT_FALSE(r.intersects(inView(8, 3)));
    r = paintedAfter([&] { g.setCellBackColor(300, 0, 310, 11, green); });   // out of view
    EXPECT_FALSE(r.intersects(inView(8, 3)));
    g.setTopRow(299);
    QApplication::processEvents();
    EXPECT_EQ(g.model()->index(304, 1).data(Qt::BackgroundRole).value<QBrush>().color(), green);
    // A whole column shaded while scrolled sideways and down; a row written
    // at once.
    g.setLeftCol(6);
    ASSERT_TRUE(g.ColIsVisible(8));
    r = paintedAfter([&] { g.setCellBackColor(1, 8, g.Rows() - 1, 8, yellow); });
    for (const int row : {299, 305, 310}) EXPECT_TRUE(r.contains(inView(row, 8))) << row;
    r = paintedAfter([&] {
        QStringList cells = g.rowCells(302);
        cells[7] = QStringLiteral("seven");
        cells[9] = QStringLiteral("nine");
        g.setRowCells(302, cells);
    });
    for (const int col : {7, 8, 9}) EXPECT_TRUE(r.contains(inView(302, col))) << col;
    EXPECT_FALSE(r.intersects(inView(304, 7)));
}

// A pass over a large grid read in chunks at once meets every row once, and
// its chunks come back in row order; cellText reads a cell as TextMatrix
// does, "" outside the grid; a chunk's exception is thrown to the caller.
TEST(FlexGrid, ARowsPassReadAsideMeetsEveryRowOnceInRowOrder) {
    FlexGrid g;
    g.setCols(3);
    const int rows = 20001;
    std::vector<QStringList> data;
    for (int r = 1; r < rows; ++r) data.push_back({QString::number(r), r % 3 ? QStringLiteral("x") : QString()});
    g.setData(std::move(data));
    ASSERT_EQ(g.Rows(), rows);
    EXPECT_EQ(g.cellText(7, 0), g.TextMatrix(7, 0));
    EXPECT_EQ(g.cellText(7, 2), QString());     // past the row's cells
    EXPECT_EQ(g.cellText(rows, 0), QString());  // outside the grid
    EXPECT_EQ(g.cellText(7, 3), QString());

    const auto parts = g.readRowsAside<std::vector<int>>(1, rows - 1, [&](int first, int last) {
        std::vector<int> met;
        for (int r = first; r <= last; ++r)
            if (g.cellText(r, 0) == QString::number(r) && g.cellText(r, 1).isEmpty() == (r % 3 == 0)) met.push_back(r);
        return met;
    });
    // A grid this large is read in several chunks where there are cores for them.
    if (std::thread::hardware_concurrency() > 1) EXPECT_GT(parts.size(), 1u);
    std::vector<int> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    ASSERT_EQ(all.size(), size_t(rows - 1));
    for (int r = 1; r < rows; ++r) ASSERT_EQ(all[size_t(r - 1)], r);

    // A few rows: one chunk; none: no chunk.
    EXPECT_EQ(g.readRowsAside<int>(5, 9, [](int a, int b) { return b - a + 1; }), std::vector<int>{5});
    EXPECT_TRUE(g.readRowsAside<int>(9, 5, [](int, int) { return 1; }).empty());

    EXPECT_THROW(g.readRowsAside<int>(1, rows - 1, [](int first, int last) {
        if (first <= 15000 && 15000 <= last) throw std::runtime_error("row 15000");
        return 0;
    }), std::runtime_error);

    // A pass started from each chunk of another (the threads it would take
    // are busy with that one) reads every row as well.
    FlexGrid large;
    large.setCols(1);
    large.setData(std::vector<QStringList>(40000, QStringList{QStringLiteral("x")}));
    int chunksWithin = 0, nestedRows = 0;
    for (const std::vector<int>& parts : large.readRowsAside<std::vector<int>>(1, 40000, [&](int first, int last) {
             return large.readRowsAside<int>(first, last, [&](int a, int b) {
                 int n = 0;
                 for (int r = a; r <= b; ++r) n += large.cellText(r, 0) == QLatin1String("x");
                 return n;
             });
         })) {
        chunksWithin += int(parts.size());
        for (const int n : parts) nestedRows += n;
    }
    if (std::thread::hardware_concurrency() > 1) EXPECT_GT(chunksWithin, 4);
    EXPECT_EQ(nestedRows, 40000);
}

// A grid cleared shows no cell at once, whatever its size; the cells it held
// are freed, a large grid's as the event loop turns (the window painting
// meanwhile), or with the grid when it goes first; a text still held
// elsewhere stays.
TEST(FlexGrid, TheCellsClearedAreFreedWhateverTheGridsSize) {
    const auto filled = [](FlexGrid& g, int rows) {
        g.setCols(3);
        std::vector<QStringList> data;
        for (int r = 1; r < rows; ++r) data.push_back({QStringLiteral("%1,0").arg(r), QStringLiteral("%1,1").arg(r)});
        g.setData(std::move(data));
        g.markRowsUnchanged();
        return g.TextMatrix(rows / 2, 1);
    };
    for (const int rows : {100, 20000}) {
        SCOPED_TRACE(rows);
        FlexGrid g;
        QString kept = filled(g, rows);
        ASSERT_FALSE(kept.isDetached());   // shared with the grid
        g.clear();
        EXPECT_EQ(g.Rows(), rows);
        int shownCells = 0;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 3; ++c) shownCells += !g.TextMatrix(r, c).isEmpty() || !g.cellText(r, c).isEmpty();
        EXPECT_EQ(shownCells, 0);
        EXPECT_TRUE(g.rowCells(rows / 2).isEmpty());
        EXPECT_FALSE(g.rowUnchangedSinceMark(rows / 2));
        EXPECT_TRUE(QTest::qWaitFor([&] { return kept.isDetached(); }, 5000));
        EXPECT_EQ(kept, QStringLiteral("%1,1").arg(rows / 2));
    }
    // Freed at once when asked, before the event loop turns.
    {
        FlexGrid g;
        QString kept = filled(g, 20000);
        g.clear();
        while (g.freeClearedCells(1)) {
        }
        EXPECT_TRUE(kept.isDetached());
        EXPECT_FALSE(g.freeClearedCells(1));
    }
    auto* g = new FlexGrid;
    QString kept = filled(*g, 20000);
    g->clear();
    delete g;
    EXPECT_TRUE(kept.isDetached());
    EXPECT_EQ(kept, QStringLiteral("10000,1"));
}

// The row a page's typing starts on: the first whose shown cells are all
// blank (spaces count as blank, a hidden column's text does not count),
// the last row when every row holds something, in a grid of any size.
TEST(FlexGrid, TheFirstEmptyRowIsTheFirstWhoseShownCellsAreBlank) {
    struct Case {
        const char* what;
        int rows;
        std::vector<int> blank;   // rows left blank
        int first;
    } const cases[] = {
        {"a few rows", 10, {3, 7}, 3},
        {"none blank", 20000, {}, 19999},
        {"one late in a large grid", 20000, {15000}, 15000},
        {"two, the earlier in another chunk", 20000, {15000, 12000}, 12000},
        {"the first data row", 20000, {1, 19000}, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        FlexGrid g;
        g.setCols(4);
        g.setColHidden(2, true);
        std::vector<QStringList> data;
        for (int r = 1; r < k.rows; ++r) {
            const bool blank = std::find(k.blank.begin(), k.blank.end(), r) != k.blank.end();
            data.push_back(blank ? QStringList{QStringLiteral("  "), QString(), QStringLiteral("hidden"), QString()}
                                 : QStringList{QString(), QString(), QString(), QString::number(r)});
        }
        g.setData(std::move(data));
        EXPECT_EQ(tds::ui::firstEmptyRow(g), k.first);
    }
}
