#pragma once
// Where Enter in the cell editor of the quarterly Form 16 worksheet leaves
// the grid's cursor: the column steps by the edited cell's column (and row),
// then the write-back steps the row. Shared by the tests of the two windows
// that show this worksheet.
#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>
#include <vector>
#include "certificates/Form16Worksheet.h"
#include "platform/ui/grid.h"

namespace worksheet_moves {

struct Move {
    int row, col;          // the cell typed into
    int toRow, toCol;      // the current cell after Enter
    bool tdsPanel = false; // the TDS panel opens with the focus in its first box
    bool leavesGrid = false;
};

inline const std::vector<Move>& enterMoves() {
    static const std::vector<Move> moves = {
        {7, 0, 7, 1},    {24, 0, 24, 1},  {11, 1, 12, 2},  {12, 1, 13, 2},  {13, 1, 17, 2},  {22, 1, 22, 2},
        {33, 1, 33, 2},  {2, 2, 2, 3},    {3, 2, 3, 3},    {22, 2, 22, 3},  {32, 2, 32, 3},  {4, 2, 6, 3},
        {7, 2, 8, 3},    {17, 2, 18, 3},  {8, 2, 11, 1},   {18, 2, 22, 1},  {33, 2, 34, 0},  {34, 2, 35, 0},
        {35, 2, 36, 0},  {24, 3, 25, 0},  {25, 3, 32, 0},  {32, 3, 33, 0},  {45, 3, 45, 3, false, true},
        {36, 2, 44, 3, true},
    };
    return moves;
}

// Types "1" into each cell through the grid and its editor, ends it with
// Enter and checks where the cursor and the focus went.
inline void checkEnterMoves(tds::certificates::form16::Worksheet& w) {
    for (const Move& m : enterMoves()) {
        const std::string at = std::to_string(m.row) + "," + std::to_string(m.col);
        w.flx->select(m.row, m.col);
        w.flx->setFocus();
        QTest::keyClick(w.flx, '1');
        QWidget* editor = w.TxtGrd->widget();
        ASSERT_TRUE(editor->isVisible()) << at;
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(w.flx->Row(), m.toRow) << "Enter on " << at;
        EXPECT_EQ(w.flx->Col(), m.toCol) << "Enter on " << at;
        QWidget* focus = QApplication::focusWidget();
        if (m.tdsPanel) EXPECT_EQ(focus, w.txtTDS) << "Enter on " << at;
        else if (m.leavesGrid) EXPECT_TRUE(focus != w.flx && focus != editor) << "Enter on " << at;
        else EXPECT_EQ(focus, w.flx) << "Enter on " << at;
    }
}

} // namespace worksheet_moves
