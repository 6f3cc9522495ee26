#pragma once
// Stored values as the non-salary statements' grids show them, the same in
// the regular editor and in the correction windows, and a cell's number.
#include <QString>

#include "platform/core/decimal.h"
#include "platform/db/value.h"

namespace tds::ui { class FlexGrid; }

namespace tds::nonsalary {

// The number a grid cell reads as (0 for none).
Decimal CellNumber(const tds::ui::FlexGrid& grid, int row, int col);

// An amount: "#0.00"; empty for NULL (and, with `emptyWhenZero`, for 0).
QString AmountCell(const tds::db::Value& v, bool emptyWhenZero = false);
// A stored serial or key: empty for 0 (and NULL), else as stored.
QString SerialCell(const tds::db::Value& v);
// A stored date: an ISO date as dd/mm/yyyy, an older text as it stands
// (trimmed).
QString ShownDate(const tds::db::Value& v);

} // namespace tds::nonsalary
