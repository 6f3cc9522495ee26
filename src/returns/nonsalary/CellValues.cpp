#include "returns/nonsalary/CellValues.h"

#include "platform/core/values.h"
#include "platform/ui/grid.h"

namespace tds::nonsalary {

Decimal CellNumber(const tds::ui::FlexGrid& grid, int row, int col) {
    return tds::values::numericValue(grid.cellText(row, col));
}

QString AmountCell(const tds::db::Value& v, bool emptyWhenZero) {
    if (v.isNull()) return QString();
    const Decimal d = v.toDecimal();
    if (emptyWhenZero && d.isZero()) return QString();
    return tds::values::formatAmount(d);
}

QString SerialCell(const tds::db::Value& v) { return v.toDecimal().isZero() ? QString() : v.toText(); }

QString ShownDate(const tds::db::Value& v) {
    const QString t = v.toText().trimmed();
    const QString dmy = tds::values::isoToDmy(t);
    return dmy.isEmpty() ? t : dmy;
}

} // namespace tds::nonsalary
