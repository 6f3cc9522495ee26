#include "platform/core/decimal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tds {

namespace {
constexpr std::int64_t pow10(int n) {
    std::int64_t r = 1;
    for (int i = 0; i < n; ++i) r *= 10;
    return r;
}

// Divides by d rounding half away from zero.
std::int64_t divRoundHalfAway(__int128 n, __int128 d) {
    if (d < 0) { n = -n; d = -d; }
    __int128 q = n / d, r = n % d;
    if (r < 0) r = -r;
    if (2 * r >= d) q += (n < 0 ? -1 : 1);
    return std::int64_t(q);
}
} // namespace

std::optional<Decimal> Decimal::tryFromDouble(double v) {
    if (!std::isfinite(v) || std::fabs(v) >= double(kMaxWhole) + 1) return std::nullopt;
    // A whole number below 9 * 10^14 prints as its digits: taken as it is (loads
    // read thousands of stored whole amounts).
    if (std::fabs(v) < 9e14 && v == std::trunc(v)) return fromUnits(static_cast<std::int64_t>(v) * kUnit);
    char buf[64];
    // 15 significant digits always read back to the value that was typed.
    std::snprintf(buf, sizeof buf, "%.15g", v);
    if (auto d = parse(QString::fromLatin1(buf))) return d;
    const double units = std::round(v * double(kUnit));
    if (std::fabs(units) >= 9.2233720368547758e18) return std::nullopt;
    return fromUnits(static_cast<std::int64_t>(units));
}

Decimal Decimal::fromDouble(double v) {
    if (auto d = tryFromDouble(v)) return *d;
    // NaN and infinities were always read as 0; a finite number beyond the
    // decimal is no amount at all.
    if (!std::isfinite(v)) return Decimal();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    throw DecimalOverflow(std::string("the number ") + buf + " is beyond what an amount can hold");
}

std::optional<Decimal> Decimal::parse(const QString& textIn) {
    QString text = textIn.trimmed();
    if (text.isEmpty()) return std::nullopt;
    int i = 0;
    bool neg = false;
    if (text[0] == u'-' || text[0] == u'+') { neg = text[0] == u'-'; ++i; }
    __int128 whole = 0;
    int digits = 0;
    for (; i < text.size() && text[i].isDigit(); ++i, ++digits) {
        whole = whole * 10 + (text[i].unicode() - '0');
        if (whole > (__int128)922337203685477LL) return std::nullopt;
    }
    __int128 frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        for (; i < text.size() && text[i].isDigit(); ++i, ++digits) {
            int dgt = text[i].unicode() - '0';
            if (fracDigits < kScale) { frac = frac * 10 + dgt; ++fracDigits; }
            else if (fracDigits == kScale) { roundUp = dgt >= 5; ++fracDigits; }
        }
    }
    // Exponent form, as a double may print ("1e+15").
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        bool ok = false;
        double dv = text.toDouble(&ok);
        if (!ok || !std::isfinite(dv)) return std::nullopt;
        const double units = std::round(dv * double(kUnit));
        if (std::fabs(units) >= 9.2233720368547758e18) return std::nullopt;
        return fromUnits(static_cast<std::int64_t>(units));
    }
    if (i != text.size() || digits == 0) return std::nullopt;
    while (fracDigits < kScale) { frac *= 10; ++fracDigits; }
    __int128 units = whole * kUnit + frac + (roundUp ? 1 : 0);
    if (units > (__int128)INT64_MAX) return std::nullopt;   // 922337203685477.9999 and the like
    return fromUnits(std::int64_t(neg ? -units : units));
}

Decimal Decimal::roundHalfAway(int decimals) const {
    const std::int64_t step = pow10(kScale - decimals);
    return fromUnits(divRoundHalfAway(units_, step) * step);
}

Decimal Decimal::roundHalfEven(int decimals) const {
    const std::int64_t step = pow10(kScale - decimals);
    std::int64_t q = units_ / step, r = units_ % step;
    if (r < 0) { r += step; q -= 1; }           // floor division
    if (2 * r > step || (2 * r == step && (q % 2 != 0))) q += 1;
    return fromUnits(q * step);
}

Decimal Decimal::floor(int decimals) const {
    const std::int64_t step = pow10(kScale - decimals);
    std::int64_t q = units_ / step, r = units_ % step;
    if (r < 0) q -= 1;
    return fromUnits(q * step);
}

Decimal Decimal::truncate(int decimals) const {
    const std::int64_t step = pow10(kScale - decimals);
    return fromUnits(units_ / step * step);
}

QString Decimal::toString(int decimals) const {
    Decimal r = roundHalfAway(decimals);
    std::int64_t u = r.units_;
    bool neg = u < 0;
    if (neg) u = -u;
    std::int64_t whole = u / kUnit;
    std::int64_t frac = (u % kUnit) / pow10(kScale - decimals);
    // Written into one buffer from the right: grids format many thousands
    // of amounts per load.
    char buf[48];
    char* p = buf + sizeof buf;
    for (int i = 0; i < decimals; ++i) {
        *--p = char('0' + frac % 10);
        frac /= 10;
    }
    if (decimals > 0) *--p = '.';
    do {
        *--p = char('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    if (neg && r.units_ != 0) *--p = '-';
    return QString::fromLatin1(p, int(buf + sizeof buf - p));
}

QString Decimal::toShortString() const {
    QString s = toString(kScale);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    return s;
}

Decimal operator*(Decimal a, Decimal b) {
    return Decimal::fromUnits(divRoundHalfAway((__int128)a.units_ * b.units_, Decimal::kUnit));
}

Decimal operator/(Decimal a, Decimal b) {
    if (b.units_ == 0) return Decimal();
    return Decimal::fromUnits(divRoundHalfAway((__int128)a.units_ * Decimal::kUnit, b.units_));
}

} // namespace tds
