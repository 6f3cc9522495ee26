#include "returns/common/GridRows.h"

#include <algorithm>

#include "platform/core/values.h"
#include "platform/ui/grid.h"

namespace tds::returns {

std::vector<QStringList> gridDataRows(const tds::ui::FlexGrid& grid) {
    std::vector<QStringList> out;
    out.reserve(std::size_t(std::max(0, grid.Rows() - 1)));
    for (int r = 1; r < grid.Rows(); ++r) {
        QStringList row;
        row.reserve(grid.Cols());
        for (int c = 0; c < grid.Cols(); ++c) row << grid.TextMatrix(r, c);
        out.push_back(std::move(row));
    }
    return out;
}

void freeRepeatedRecordNumber(tds::ui::FlexGrid& grid, int row, int serialCol, int recordCol) {
    const auto number = [&grid](int r, int c) { return tds::values::numericValue(grid.TextMatrix(r, c)); };
    const tds::Decimal serial = number(row, serialCol), record = number(row, recordCol);
    if (record.isZero()) return;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        if (r != row && number(r, serialCol) == serial && number(r, recordCol) == record) {
            grid.setTextMatrix(row, recordCol, QString());
            return;
        }
}

} // namespace tds::returns
