#include "revised/StoredCellTexts.h"

#include "platform/core/values.h"

namespace tds::revised {

QString AmountTexts::of(Decimal amount) {
    // The place of an amount: its units spread by a multiplicative hash.
    const std::uint64_t spread = std::uint64_t(amount.units()) * 0x9E3779B97F4A7C15ull;
    Kept& k = kept_[std::size_t(spread >> (64 - kBits))];
    if (k.text.isNull() || k.units != amount.units()) {
        k.text = tds::values::formatAmount(amount);
        k.units = amount.units();
    }
    return k.text;
}

} // namespace tds::revised
