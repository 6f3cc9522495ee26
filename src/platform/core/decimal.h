#pragma once
// Exact decimal amounts. Rupee amounts and rates are kept as a whole number
// of ten-thousandths so that sums of paise never drift the way binary
// floating point does.
#include <cstdint>
#include <compare>
#include <optional>
#include <stdexcept>
#include <QString>

namespace tds {

// A number the decimal cannot hold (beyond about 9.2 * 10^14, not finite)
// was to be made one. Thrown rather than wrapped round into another number:
// the checks of what comes from outside refuse such numbers first.
class DecimalOverflow : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

class Decimal {
public:
    static constexpr int kScale = 4;
    static constexpr std::int64_t kUnit = 10000;

    // The largest whole number the decimal holds (with its four decimals).
    static constexpr std::int64_t kMaxWhole = INT64_MAX / kUnit;   // 922337203685477

    constexpr Decimal() = default;
    constexpr Decimal(int v) : units_(std::int64_t(v) * kUnit) {}
    constexpr Decimal(long long v) : units_(wholeUnits(v)) {}
    constexpr Decimal(long v) : units_(wholeUnits(v)) {}

    static constexpr Decimal fromUnits(std::int64_t u) { Decimal d; d.units_ = u; return d; }
    // A whole number; nullopt when the decimal cannot hold it.
    static constexpr std::optional<Decimal> fromWhole(std::int64_t v) {
        if (v > kMaxWhole || v < -kMaxWhole) return std::nullopt;
        return fromUnits(v * kUnit);
    }
    // From a double as stored by the database: the shortest decimal text that
    // reads back as the same double, so 12.1 gives exactly 12.1000. Throws
    // DecimalOverflow for a double the decimal cannot hold.
    static Decimal fromDouble(double v);
    // The same, nullopt for a double the decimal cannot hold (not finite
    // among them).
    static std::optional<Decimal> tryFromDouble(double v);
    // Strict parse of a plain decimal text ("-12.5", "0.25"); nullopt if it is
    // anything else. Digits beyond the fourth decimal are rounded half away.
    static std::optional<Decimal> parse(const QString& text);

    constexpr std::int64_t units() const { return units_; }
    double toDouble() const { return double(units_) / double(kUnit); }
    bool isZero() const { return units_ == 0; }
    bool isNegative() const { return units_ < 0; }

    // Rounding to a number of decimals (0..4).
    Decimal roundHalfAway(int decimals) const;   // 2.345 -> 2.35, -2.345 -> -2.35
    Decimal roundHalfEven(int decimals) const;   // 1234.5 -> 1234, 1235.5 -> 1236
    Decimal floor(int decimals = 0) const;       // towards minus infinity
    Decimal truncate(int decimals = 0) const;    // towards zero

    // Fixed text with the given number of decimals (rounded half away).
    QString toString(int decimals) const;
    // Shortest text: 11, 2.5, 0.125
    QString toShortString() const;

    Decimal operator-() const { return fromUnits(-units_); }
    Decimal& operator+=(Decimal o) { units_ += o.units_; return *this; }
    Decimal& operator-=(Decimal o) { units_ -= o.units_; return *this; }
    friend Decimal operator+(Decimal a, Decimal b) { return fromUnits(a.units_ + b.units_); }
    friend Decimal operator-(Decimal a, Decimal b) { return fromUnits(a.units_ - b.units_); }
    // Product and quotient are rounded half away to four decimals.
    friend Decimal operator*(Decimal a, Decimal b);
    friend Decimal operator/(Decimal a, Decimal b);   // b == 0 gives 0
    friend constexpr auto operator<=>(Decimal a, Decimal b) = default;
    friend constexpr bool operator==(Decimal a, Decimal b) = default;

private:
    static constexpr std::int64_t wholeUnits(long long v) {
        if (v > kMaxWhole || v < -kMaxWhole) throw DecimalOverflow("a whole number beyond what an amount can hold");
        return std::int64_t(v) * kUnit;
    }
    std::int64_t units_ = 0;
};

} // namespace tds
