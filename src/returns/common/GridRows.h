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

} // namespace tds::returns
