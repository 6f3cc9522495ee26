#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include "platform/ui/grid.h"
#include "services_support.h"
#include "shell/frmFind.h"
#include "shell/frmSeries.h"
#include "support/window_keys.h"

namespace {

using services_test::Dialogs;
using tds::ui::DialogScript;
using tds::ui::FlexGrid;

// Opens the dialog through its Show function and drives it while it is up.
template <class Dialog>
void whileOpen(std::function<void(Dialog&)> drive) {
    DialogScript::answerModal([drive](QDialog& d) {
        auto* dialog = dynamic_cast<Dialog*>(&d);
        ASSERT_NE(dialog, nullptr);
        drive(*dialog);
        d.reject();
    });
}

void fillGrid(FlexGrid& g, int rows, int cols, const std::vector<std::tuple<int, int, QString>>& cells) {
    g.setCols(cols);
    g.setRows(rows);
    for (const auto& [r, c, t] : cells) g.setTextMatrix(r, c, t);
}

void typeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

TEST(FindDialog, StepsThroughMatchesCellByCell) {
    Dialogs d;
    QWidget owner;
    FlexGrid grid(&owner);
    fillGrid(grid, 5, 3,
             {{0, 0, "ab header"}, {1, 0, "xx"}, {1, 1, "ABC"}, {1, 2, "cab"}, {2, 2, "zAb"}, {4, 0, "ab "}});
    std::vector<std::pair<int, int>> visits;
    whileOpen<frmFind>([&](frmFind& f) {
        EXPECT_EQ(f.windowTitle(), "Find");
        EXPECT_FALSE(f.cmdFind->isEnabled());
        typeInto(f.txtFind, "aB");
        ASSERT_TRUE(f.cmdFind->isEnabled());
        for (int i = 0; i < 4; ++i) {
            tds::test::mousePress(f.cmdFind);
            visits.push_back({grid.Row(), grid.Col()});
        }
        EXPECT_EQ(f.currentRow(), 4);
        EXPECT_EQ(f.currentCol(), 1);
        // Nothing more: the box once, and the next step starts at row 1.
        d.expectMessage();
        tds::test::mousePress(f.cmdFind);
        EXPECT_EQ(d.messages(), QStringList{"Finished search."});
        EXPECT_EQ(f.currentRow(), 1);
        QTest::keyClick(f.txtFind, Qt::Key_Return);   // Enter acts as Find
        EXPECT_EQ(grid.Row(), 1);
        EXPECT_EQ(grid.Col(), 1);
    });
    frmFind::ShowFindWindow(&owner, &grid);
    // Two matches in row 1, the last-column match in row 2, then column 0 of
    // row 4; the header row is never searched.
    EXPECT_EQ(visits, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {2, 2}, {4, 0}}));
    EXPECT_EQ(DialogScript::pending(), 0);
}

TEST(FindDialog, TrailingBlankAndBlanksOnly) {
    Dialogs d;
    QWidget owner;
    FlexGrid grid(&owner);
    fillGrid(grid, 4, 2, {{1, 0, "ab"}, {2, 1, "ab c"}});
    whileOpen<frmFind>([&](frmFind& f) {
        typeInto(f.txtFind, "   ");
        EXPECT_FALSE(f.cmdFind->isEnabled());
        QTest::keyClick(f.txtFind, Qt::Key_Return);   // nothing: no box, no move
        EXPECT_EQ(f.currentRow(), 1);
        typeInto(f.txtFind, "ab ");
        tds::test::mousePress(f.cmdFind);
        EXPECT_EQ(grid.Row(), 2);   // "ab" alone lacks the blank
        EXPECT_EQ(grid.Col(), 1);
    });
    frmFind::ShowFindWindow(&owner, &grid);
    EXPECT_TRUE(d.messages().isEmpty());
}

TEST(FindDialog, EscapeCloses) {
    Dialogs d;
    QWidget owner;
    FlexGrid grid(&owner);
    fillGrid(grid, 2, 1, {});
    DialogScript::answerModal([](QDialog& dialog) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    });
    frmFind::ShowFindWindow(&owner, &grid);
}

struct SeriesCase {
    const char* name;
    int rows;                // grid rows
    int top, bottom;         // selected rows
    const char* first;       // first selected cell
    const char* step;
    const char* stop;
    std::vector<const char*> after;   // column 1 of rows 1.. after the fill
};

TEST(SeriesDialog, FillsTheLeftmostSelectedColumn) {
    // The selected rows and the grid's last row start as "o".
    const SeriesCase cases[] = {
        {"rows 3-7 stop 100", 10, 3, 7, "10", "5", "100", {"", "", "10", "15", "20", "25", "30", "", "o"}},
        {"rows 3-7 stop 20", 10, 3, 7, "10", "5", "20", {"", "", "10", "15", "20", "o", "o", "", "o"}},
        {"2.5 starts at 2", 6, 1, 3, "2.5", "1", "100", {"2", "3", "4", "", "o"}},
        {"3.5 starts at 4", 6, 1, 3, "3.5", "1", "100", {"4", "5", "6", "", "o"}},
        {"one cell to the stop row", 20, 2, 2, "1", "1", "10",
         {"", "1", "2", "3", "4", "5", "6", "7", "8", "9", "", "", "", "", "", "", "", "", "o"}},
        {"one cell past the stop row", 20, 12, 12, "1", "1", "10",
         {"", "", "", "", "", "", "", "", "", "", "", "1", "", "", "", "", "", "", "o"}},
        {"never the last row", 6, 4, 4, "7", "1", "100", {"", "", "", "7", "o"}},
        {"negative step", 8, 2, 5, "10", "-3", "50", {"", "10", "7", "4", "1", "", "o"}},
        {"step 0 does nothing", 6, 1, 3, "5", "0", "10", {"5", "o", "o", "", "o"}},
        {"stop 0 does nothing", 6, 1, 3, "5", "1", "0", {"5", "o", "o", "", "o"}},
        {"no number: nothing", 6, 1, 3, "abc", "1", "10", {"abc", "o", "o", "", "o"}},
    };
    for (const SeriesCase& c : cases) {
        SCOPED_TRACE(c.name);
        Dialogs d;
        QWidget owner;
        FlexGrid grid(&owner);
        grid.setCols(3);
        grid.setRows(c.rows);
        for (int r = c.top; r <= c.bottom; ++r) grid.setTextMatrix(r, 1, "o");
        grid.setTextMatrix(c.rows - 1, 1, "o");
        grid.setTextMatrix(c.top, 1, c.first);
        grid.select(c.top, 1, c.bottom, 2);
        whileOpen<frmSeries>([&](frmSeries& s) {
            EXPECT_EQ(s.txtStep->text(), "1");
            typeInto(s.txtStep, c.step);
            typeInto(s.txtStop, c.stop);
            tds::test::mousePress(s.cmdDone);
            EXPECT_TRUE(s.isVisible());   // stays open
        });
        frmSeries::ShowSeriesWindow(&owner, &grid);
        std::vector<QString> got, want;
        for (int r = 1; r < c.rows; ++r) got.push_back(grid.TextMatrix(r, 1));
        for (const char* t : c.after) want.push_back(QString::fromLatin1(t));
        EXPECT_EQ(got, want);
        EXPECT_EQ(grid.TextMatrix(c.top, 2), "");   // only the leftmost column
    }
}

TEST(SeriesDialog, BoxesTakeWholeNumbersOnly) {
    Dialogs d;
    QWidget owner;
    FlexGrid grid(&owner);
    grid.setRows(3);
    whileOpen<frmSeries>([&](frmSeries& s) {
        EXPECT_EQ(s.windowTitle(), "Series");
        typeInto(s.txtStep, "-1.5a");
        EXPECT_EQ(s.txtStep->text(), "-15");
        typeInto(s.txtStop, "20");
        QTest::keyClick(s.txtStop, Qt::Key_Return);   // swallowed, nothing else
        EXPECT_TRUE(s.isVisible());
        EXPECT_EQ(s.txtStop->text(), "20");
        tds::test::mousePress(s.cmdCancel);
        EXPECT_FALSE(s.isVisible());
    });
    frmSeries::ShowSeriesWindow(&owner, &grid);
}

} // namespace
