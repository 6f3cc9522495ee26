#include "platform/core/values.h"

#include <algorithm>
#include <cstdint>

namespace tds::values {

namespace {
bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }
}

Decimal numericValue(const QString& text) { return numericValue(QStringView(text)); }

// What a grid cell nearly always holds: digits, perhaps a point and up to
// four decimals, nothing else. False for anything else (the whole reading
// below decides those).
bool plainNumberValue(QStringView text, Decimal& out) {
    const char16_t* u = reinterpret_cast<const char16_t*>(text.data());
    const char16_t* const end = u + text.size();
    std::int64_t whole = 0;
    int digits = 0;
    for (; u != end && *u >= u'0' && *u <= u'9'; ++u, ++digits) whole = whole * 10 + (*u - u'0');
    if (digits == 0 || digits > 14) return false;
    std::int64_t frac = 0;
    int fracDigits = 0;
    if (u != end) {
        if (*u != u'.') return false;
        for (++u; u != end && *u >= u'0' && *u <= u'9'; ++u, ++fracDigits) frac = frac * 10 + (*u - u'0');
        if (u != end || fracDigits > Decimal::kScale) return false;
    }
    for (int i = fracDigits; i < Decimal::kScale; ++i) frac *= 10;
    out = Decimal::fromUnits(whole * Decimal::kUnit + frac);
    return true;
}

Decimal numericValue(QStringView text) {
    if (text.isEmpty()) return Decimal();
    if (Decimal d; plainNumberValue(text, d)) return d;
    // One pass over the text, no temporary strings: this runs for every
    // cell a writer or a total reads.
    bool neg = false, seenSign = false, seenDigit = false, seenDot = false;
    std::int64_t whole = 0, frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    for (QChar c : text) {
        if (isBlank(c)) continue;
        const char16_t u = c.unicode();
        if ((u == u'-' || u == u'+') && !seenSign && !seenDigit && !seenDot) {
            seenSign = true;
            neg = u == u'-';
        } else if (u >= u'0' && u <= u'9') {
            seenDigit = true;
            const int d = int(u - u'0');
            if (!seenDot) {
                whole = whole * 10 + d;
                if (whole > Decimal::kMaxWhole) return Decimal();   // beyond what an amount can hold
            } else if (fracDigits < Decimal::kScale) {
                frac = frac * 10 + d;
                ++fracDigits;
            } else if (fracDigits == Decimal::kScale) {
                roundUp = d >= 5;
                ++fracDigits;
            }
        } else if (u == u'.' && !seenDot) {
            seenDot = true;
        } else {
            break;
        }
    }
    if (!seenDigit) return Decimal();
    for (int i = std::min(fracDigits, int(Decimal::kScale)); i < Decimal::kScale; ++i) frac *= 10;
    // 922337203685477.9999 would pass the largest unit the decimal holds.
    if (whole == Decimal::kMaxWhole && frac + (roundUp ? 1 : 0) > INT64_MAX % Decimal::kUnit) return Decimal();
    std::int64_t units = whole * Decimal::kUnit + frac + (roundUp ? 1 : 0);
    return Decimal::fromUnits(neg ? -units : units);
}

double numericValueDouble(const QString& text) { return numericValue(text).toDouble(); }

QString formatAmount(Decimal v) { return v.toString(2); }
QString formatAmount(const QString& text) { return formatAmount(numericValue(text)); }
QString formatRate(Decimal v) { return v.toString(4); }
QString formatRate(const QString& text) { return formatRate(numericValue(text)); }

Decimal cutRupees(Decimal v) { return v.floor(0); }
Decimal roundRupees(Decimal v) { return v.roundHalfEven(0); }

namespace {
// The number of `count` ASCII digits of `t` from `from`; -1 when one is no digit.
int digitsAt(const QString& t, int from, int count) {
    int n = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t ch = t[i].unicode();
        if (ch < u'0' || ch > u'9') return -1;
        n = n * 10 + (ch - u'0');
    }
    return n;
}
} // namespace

std::optional<QDate> parseDmy(const QString& textIn) {
    // dd/mm/yyyy exactly, read by hand (saves turn thousands of typed dates).
    const QString text = textIn.trimmed();
    if (text.size() != 10 || text[2] != u'/' || text[5] != u'/') return std::nullopt;
    const int day = digitsAt(text, 0, 2), m = digitsAt(text, 3, 2), y = digitsAt(text, 6, 4);
    if (y < 0 || m < 0 || day < 0) return std::nullopt;
    QDate d(y, m, day);
    if (!d.isValid()) return std::nullopt;
    return d;
}

QString formatDmy(const QDate& d) {
    if (!d.isValid() || d.year() < 0 || d.year() > 9999) return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    const int y = d.year(), m = d.month(), day = d.day();
    const char16_t t[10] = {char16_t(u'0' + day / 10), char16_t(u'0' + day % 10), u'/', char16_t(u'0' + m / 10),
                            char16_t(u'0' + m % 10), u'/', char16_t(u'0' + y / 1000), char16_t(u'0' + y / 100 % 10),
                            char16_t(u'0' + y / 10 % 10), char16_t(u'0' + y % 10)};
    return QString(reinterpret_cast<const QChar*>(t), 10);
}
QString toIso(const QDate& d) {
    // Written by hand: saves store thousands of typed dates.
    if (!d.isValid() || d.year() < 0 || d.year() > 9999) return d.isValid() ? d.toString(Qt::ISODate) : QString();
    const int y = d.year(), m = d.month(), day = d.day();
    const char16_t t[10] = {char16_t(u'0' + y / 1000), char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
                            char16_t(u'0' + y % 10), u'-', char16_t(u'0' + m / 10), char16_t(u'0' + m % 10), u'-',
                            char16_t(u'0' + day / 10), char16_t(u'0' + day % 10)};
    return QString(reinterpret_cast<const QChar*>(t), 10);
}

std::optional<QDate> fromIso(const QString& textIn) {
    // yyyy-mm-dd (anything after the tenth character, such as a time, is
    // ignored); read by hand: loads turn thousands of stored dates.
    const QString text = textIn.trimmed().left(10);
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-') return std::nullopt;
    const int y = digitsAt(text, 0, 4), m = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2);
    if (y < 0 || m < 0 || day < 0) return std::nullopt;
    QDate d(y, m, day);
    if (!d.isValid()) return std::nullopt;
    return d;
}

QString isoToDmy(const QString& iso) {
    // A stored date as it nearly always stands, "yyyy-mm-dd" of a real day,
    // turned round by hand: loads show thousands of them.
    if (iso.size() == 10 && iso[4] == u'-' && iso[7] == u'-') {
        const int y = digitsAt(iso, 0, 4), m = digitsAt(iso, 5, 2), day = digitsAt(iso, 8, 2);
        if (y >= 1 && m >= 1 && m <= 12 && day >= 1) {
            static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
            const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
            if (day <= kDays[m - 1] + (m == 2 && leap ? 1 : 0)) {
                const QChar* t = iso.constData();
                const QChar out[10] = {t[8], t[9], u'/', t[5], t[6], u'/', t[0], t[1], t[2], t[3]};
                return QString(out, 10);
            }
        }
    }
    auto d = fromIso(iso);
    return d ? formatDmy(*d) : QString();
}

QString dmyToIso(const QString& dmy) {
    auto d = parseDmy(dmy);
    return d ? toIso(*d) : QString();
}

} // namespace tds::values
