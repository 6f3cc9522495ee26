#include "revised/StoredCellTexts.h"

#include "platform/core/values.h"

namespace tds::revised {

QString AmountTexts::of(Decimal amount) {
    auto it = texts_.find(amount.units());
    if (it == texts_.end()) it = texts_.emplace(amount.units(), tds::values::formatAmount(amount)).first;
    return it->second;
}

} // namespace tds::revised
