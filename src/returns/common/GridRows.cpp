#include "returns/common/GridRows.h"

#include <algorithm>

#include <QStyle>

#include "platform/core/values.h"
#include "platform/ui/grid.h"
#include "platform/ui/units.h"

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

int cellWidthFor(const tds::ui::FlexGrid& grid, const QString& text) {
    const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    return grid.fontMetrics().horizontalAdvance(text) + 2 * margin + 1;
}

void widenColumnsToTheirTexts(tds::ui::FlexGrid& grid) {
    for (int c = 0; c < grid.Cols(); ++c) {
        if (grid.ColWidth(c) == 0) continue;
        int need = 0;
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            const QString text = grid.TextMatrix(r, c);
            if (!text.isEmpty()) need = std::max(need, cellWidthFor(grid, text));
        }
        // A twip over, so that the pixels the width comes back as hold it.
        if (need > 0 && tds::ui::pixelsFromTwips(grid.ColWidth(c), &grid) < need)
            grid.setColWidth(c, tds::ui::twipsFromPixels(need, &grid) + 15);
    }
}

} // namespace tds::returns
