#include "returns/common/GridRows.h"

#include <algorithm>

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

} // namespace tds::returns
