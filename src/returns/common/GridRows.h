#pragma once
// A grid's rows as the statement file writers take them: a plain copy of
// the window's grid, so that the writing runs without the window.
#include <vector>
#include <QStringList>

namespace tds::ui { class FlexGrid; }

namespace tds::returns {

// The rows below the heading row, the empty ones at the end included, each
// the cells' texts in column order.
std::vector<QStringList> gridDataRows(const tds::ui::FlexGrid& grid);

// After F4 pasted a row over `row`: a record number the row kept that
// another row of the same challan (serial column `serialCol`) holds is
// emptied, so that the save gives the row the next free one (an empty
// number is a new row's, never a duplicate).
void freeRepeatedRecordNumber(tds::ui::FlexGrid& grid, int row, int serialCol, int recordCol);

// The pixels a cell of `grid` needs to show `text` whole: the text and the
// margins the grid draws it within.
int cellWidthFor(const tds::ui::FlexGrid& grid, const QString& text);

// Widens each shown column of `grid` to the widest text of its data rows,
// where that is wider than the column (a date or a PAN shows whole, never
// cut short); no column is narrowed and a hidden one stays hidden.
void widenColumnsToTheirTexts(tds::ui::FlexGrid& grid);

} // namespace tds::returns
