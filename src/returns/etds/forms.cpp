#include "returns/etds/forms.h"

#include <algorithm>
#include <iterator>

#include "platform/core/values.h"
#include "returns/etds/statementfile.h"

namespace tds::etds {

using tds::values::numericValue;

namespace {
// The value with `decimals` decimals (rounded half away), or with as few as
// it needs when `shortest`: the same text as Decimal::toString and
// toShortString, built without temporary strings (a statement formats
// millions of these).
QString formatDecimal(Decimal value, int decimals, bool shortest) {
    // Most amounts of a statement are 0: no string is made for them.
    if (value.isZero() && decimals == 2 && !shortest) return QStringLiteral("0.00");
    // An amount already in whole paise (what a grid holds) needs no rounding.
    static constexpr std::int64_t kSteps[] = {10000, 1000, 100, 10, 1};
    const std::int64_t step = kSteps[std::clamp(decimals, 0, int(Decimal::kScale))];
    std::int64_t u = value.units() % step == 0 ? value.units() : value.roundHalfAway(decimals).units();
    const bool negative = u < 0;
    std::uint64_t a = negative ? std::uint64_t(0) - std::uint64_t(u) : std::uint64_t(u);
    std::uint64_t whole = a / std::uint64_t(Decimal::kUnit);
    std::uint64_t frac = a % std::uint64_t(Decimal::kUnit);
    for (int i = decimals; i < Decimal::kScale; ++i) frac /= 10;
    char buf[48];
    char* end = buf + sizeof buf;
    char* p = end;
    int digits = decimals;
    if (shortest)
        while (digits > 0 && frac % 10 == 0) frac /= 10, --digits;
    for (int i = 0; i < digits; ++i) *--p = char('0' + frac % 10), frac /= 10;
    if (digits > 0) *--p = '.';
    do *--p = char('0' + whole % 10), whole /= 10; while (whole);
    if (negative && u != 0) *--p = '-';
    return QString::fromLatin1(p, end - p);
}

// What a grid cell nearly always holds, read for the short paths below: the
// number of decimals of a text of ASCII digits without a leading zero (up
// to 14), perhaps followed by a point and one or more digits; -1 for any
// other text. Such a text is what formatDecimal writes once it has the
// decimals the field wants.
int plainDecimals(const QString& text) {
    const char16_t* u = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = u + text.size();
    const char16_t* const first = u;
    while (u != end && *u >= u'0' && *u <= u'9') ++u;
    const qsizetype whole = u - first;
    if (whole == 0 || whole > 14 || (whole > 1 && *first == u'0')) return -1;
    if (u == end) return 0;
    if (*u != u'.' || end - u < 2) return -1;
    for (const char16_t* d = u + 1; d != end; ++d)
        if (*d < u'0' || *d > u'9') return -1;
    return int(end - u - 1);
}

// The text of `have` decimals (see plainDecimals) given `want`, have <=
// want: the text as it stands, or one string with the point and zeros added.
QString withDecimals(const QString& text, int have, int want) {
    if (have == want) return text;
    const qsizetype n = text.size();
    QString out(n + (have == 0 ? 1 : 0) + (want - have), Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    std::copy_n(reinterpret_cast<const char16_t*>(text.constData()), n, o);
    o += n;
    if (have == 0) *o++ = u'.';
    std::fill_n(o, want - have, u'0');
    return out;
}
} // namespace

QString amountField(const QString& text) {
    if (text.isEmpty()) return QStringLiteral("0.00");
    const int have = plainDecimals(text);
    return have >= 0 && have <= 2 ? withDecimals(text, have, 2) : amountField(QStringView(text));
}
QString amountField(Decimal value) { return formatDecimal(value, 2, false); }
QString amountField(QStringView text) { return formatDecimal(numericValue(text), 2, false); }
QString wholeRupeeField(const QString& text) {
    return formatDecimal(tds::values::cutRupees(numericValue(text)), 2, false);
}
QString plainNumberField(const QString& text) {
    return plainDecimals(text) == 0 ? text : formatDecimal(numericValue(text), 4, true);
}

QString cellDateField(const QString& text) { return cellDateField(QStringView(text)); }

QString cellDateField(QStringView text) {
    if (text.isEmpty()) return QString();
    // One pass into a buffer on the stack (a date cell is ten characters).
    char16_t buf[32];
    if (text.size() > qsizetype(std::size(buf))) {
        QString out = text.toString();
        out.remove(u'/');
        return out;
    }
    qsizetype n = 0;
    for (QChar c : text)
        if (c != u'/') buf[n++] = c.unicode();
    return QString(reinterpret_cast<const QChar*>(buf), n);
}

QString dateField(const QDate& date) { return date.isValid() ? date.toString(QStringLiteral("ddMMyyyy")) : QString(); }

QString rateField(const QString& text) {
    if (text.isEmpty()) return text;
    if (const int have = plainDecimals(text); have >= 0 && have <= 4) return withDecimals(text, have, 4);
    // A plain number reads the same strictly: no trimmed copy, no parse.
    if (Decimal plain; tds::values::plainNumberValue(text, plain)) return formatDecimal(plain, 4, false);
    const auto d = Decimal::parse(text.trimmed());
    return d ? formatDecimal(*d, 4, false) : text;
}

QString stdCodeField(const QString& text) {
    if (text.isEmpty()) return text;
    for (QChar ch : text)
        if (ch < u'0' || ch > u'9') return text;
    qsizetype zeros = 0;
    while (zeros + 1 < text.size() && text[zeros] == u'0') ++zeros;
    return zeros == 0 ? text : text.mid(zeros);
}

QString twoDigitField(const QString& text) {
    if (text.isEmpty()) return text;
    // What the grids hold: two digits, written as they stand.
    if (text.size() == 2 && text[0].isDigit() && text[1].isDigit() && text[0].unicode() < 0x80 &&
        text[1].unicode() < 0x80)
        return text;
    // A plain digit (the 27Q and 27EQ grids hold "1" to "9") takes its zero
    // without a number being parsed: the writers call this for every row.
    if (text.size() == 1 && text[0] >= u'0' && text[0] <= u'9') {
        static const QString zero = QStringLiteral("0");
        return zero + text;
    }
    const auto d = Decimal::parse(text.trimmed());
    if (!d) return text;
    const Decimal whole = d->roundHalfAway(0);
    const QString digits = Decimal(whole.isNegative() ? -whole : whole).toString(0).rightJustified(2, u'0');
    return whole.isNegative() ? u'-' + digits : digits;
}

QString upperField(const QString& text) {
    const char16_t* u = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    qsizetype firstLower = -1;
    for (qsizetype i = 0; i < n; ++i) {
        if (u[i] >= 0x80) return text.toUpper();
        if (firstLower < 0 && u[i] >= u'a' && u[i] <= u'z') firstLower = i;
    }
    if (firstLower < 0) return text;
    QString out(n, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < n; ++i) o[i] = u[i] >= u'a' && u[i] <= u'z' ? char16_t(u[i] - 32) : u[i];
    return out;
}

QString firstLetterField(const QString& text) { return text.left(1).toUpper(); }

QString quarterField(int quarterIndex, bool emptyWhenNone) {
    if (quarterIndex >= 0 && quarterIndex <= 3) return u'Q' + QString::number(quarterIndex + 1);
    return emptyWhenNone ? QString() : QStringLiteral("Q1");
}

QString assessmentYearField(const QString& text) {
    QString out = text;
    out.remove(u'-');
    return out;
}

QString financialYearField(const QString& assessmentYear) {
    const QString first = assessmentYear.left(4);
    const Decimal year = numericValue(first) - Decimal(1);
    return year.toShortString() + first.mid(2, 2);
}

int yearNumber(const QString& yearEnd) { return int(numericValue(yearEnd).truncate(0).units() / Decimal::kUnit); }

QString leftCut(const QString& text, int max) { return max > 0 ? text.left(max) : text; }

QString padRight(const QString& text, int width) { return text.left(width).leftJustified(width, u' '); }

namespace {
// The text of `have` decimals (see plainDecimals) with `want`, have <=
// want, written into the line as withDecimals gives it.
void setWithDecimals(LineFields& line, int field, const QString& text, int have, int want) {
    line.set(field, text);
    if (have == want) return;
    static constexpr char kZeros[] = ".0000";
    if (have == 0) line.appendLatin1(kZeros, 1 + want);
    else line.appendLatin1(kZeros + 1, want - have);
}
} // namespace

void setAmountField(Record& record, int field, const QString& text) { record.set(field, amountField(text)); }
void setAmountField(LineFields& line, int field, const QString& text) {
    if (text.isEmpty()) return line.set(field, u"0.00");
    const int have = plainDecimals(text);
    if (have >= 0 && have <= 2) return setWithDecimals(line, field, text, have, 2);
    line.set(field, amountField(QStringView(text)));
}

void setPlainNumberField(Record& record, int field, const QString& text) { record.set(field, plainNumberField(text)); }
void setPlainNumberField(LineFields& line, int field, const QString& text) {
    if (plainDecimals(text) == 0) return line.set(field, text);
    line.set(field, plainNumberField(text));
}

void setCellDateField(Record& record, int field, const QString& text, const QString& origin) {
    record.set(field, cellDateField(text), origin);
}
void setCellDateField(LineFields& line, int field, const QString& text, QStringView origin) {
    // The text without its "/"s, through a buffer on the stack (a date cell
    // is ten characters).
    char16_t buf[32];
    if (text.size() > qsizetype(std::size(buf))) return line.set(field, cellDateField(text), origin);
    qsizetype n = 0;
    for (QChar c : text)
        if (c != u'/') buf[n++] = c.unicode();
    line.set(field, QStringView(buf, n), origin);
}

void setRateField(Record& record, int field, const QString& text, const QString& origin) {
    record.set(field, rateField(text), origin);
}
void setRateField(LineFields& line, int field, const QString& text, QStringView origin) {
    if (const int have = plainDecimals(text); have >= 0 && have <= 4) return setWithDecimals(line, field, text, have, 4);
    line.set(field, rateField(text), origin);
}

void setUpperField(Record& record, int field, const QString& text, const QString& origin) {
    record.set(field, upperField(text), origin);
}
void setUpperField(LineFields& line, int field, const QString& text, QStringView origin) {
    for (QChar c : text)
        if (c.unicode() >= 0x80) return line.set(field, text.toUpper(), origin);
    line.setAsciiUpper(field, text, origin);
}

} // namespace tds::etds
