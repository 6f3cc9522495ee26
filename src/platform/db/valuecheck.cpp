#include "platform/db/valuecheck.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>
#include <QDate>
#include <QDir>
#include <sqlite3.h>
#include "platform/core/values.h"

namespace tds::db {

QString pageFault(Connection& c, const QString& schema, bool* noMemory) {
    QString found;
    try {
        // One line is enough to refuse the file; "ok" when its pages hold
        // together.
        found = c.scalar(QStringLiteral("PRAGMA %1.quick_check(1)").arg(quoteName(schema))).toText();
        if (found == QLatin1String("ok")) return QString();
    } catch (const DbError& e) {
        found = e.message();
        if ((e.code() & 0xFF) == SQLITE_NOMEM) found = QStringLiteral("error code=%1").arg(SQLITE_NOMEM);
    }
    // A page the check could not be given memory for says nothing of the
    // file.
    *noMemory = found.contains(QStringLiteral("error code=%1").arg(SQLITE_NOMEM));
    if (found.size() > 120) found = found.left(120) + QStringLiteral("...");
    return found;
}

QString noMemoryForCheck(const QString& shown) {
    return QStringLiteral("The check of the file %1 needs more memory than the computer could give it: the file was not "
                          "taken. Close other programs and try again.")
        .arg(QDir::toNativeSeparators(shown));
}

QString fileDamage(Connection& c, const QString& schema, const QString& shown) {
    bool noMemory = false;
    const QString found = pageFault(c, schema, &noMemory);
    if (found.isEmpty()) return QString();
    if (noMemory) return noMemoryForCheck(shown);
    return QStringLiteral("The file %1 is damaged and cannot be taken: the check of its pages found \"%2\".")
        .arg(QDir::toNativeSeparators(shown), found);
}

ValueKind declaredKind(const QString& declared) {
    const QString t = declared.toUpper();
    for (const char* k : {"INT", "NUM", "REAL", "DOUB", "FLOA", "DEC", "MONEY", "CURR", "BIT", "BOOL", "BYTE", "SINGLE", "YESNO"})
        if (t.contains(QLatin1String(k))) return ValueKind::Number;
    for (const char* k : {"DATE", "TIME"})
        if (t.contains(QLatin1String(k))) return ValueKind::Date;
    if (t.contains(QLatin1String("BLOB"))) return ValueKind::Other;
    if (t.isEmpty()) return ValueKind::Text;
    for (const char* k : {"CHAR", "TEXT", "CLOB", "MEMO"})
        if (t.contains(QLatin1String(k))) return ValueKind::Text;
    return ValueKind::Other;
}

namespace {

bool blankText(const unsigned char* t, int n) {
    return std::all_of(t, t + n, [](unsigned char c) { return c == ' '; });
}

// A number as text (the older layouts' text columns): digits with an
// optional sign, point and exponent, blanks around them.
std::optional<double> numberText(const unsigned char* t, int n) {
    QByteArray b(reinterpret_cast<const char*>(t), n);
    b = b.trimmed();
    if (b.isEmpty()) return std::nullopt;
    const char c = b.at(0);
    if (!(c == '-' || c == '+' || c == '.' || (c >= '0' && c <= '9'))) return std::nullopt;
    bool ok = false;
    const double v = b.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

bool amountKind(ValueKind kind) { return kind == ValueKind::Amount || kind == ValueKind::SignedAmount; }

// A number the decimals hold, and for an amount the statements' field: at
// most two decimals, not below zero unless the column is signed. `d` is
// nullopt for a number the decimals cannot hold.
ValueFault decimalFault(ValueKind kind, std::optional<Decimal> d) {
    if (!d) return ValueFault::TooLarge;
    if (!amountKind(kind)) return ValueFault::None;
    if (d->units() % (Decimal::kUnit / 100) != 0) return ValueFault::TooManyDecimals;
    if (kind == ValueKind::Amount && d->isNegative()) return ValueFault::Negative;
    return ValueFault::None;
}

// An ISO date (a leading "yyyy-mm-dd" with a time part or nothing after
// it) read from the bytes, without a text of the program.
bool isoDate(const unsigned char* t, int n) {
    auto digits = [t](int from, int count) {
        int v = 0;
        for (int i = from; i < from + count; ++i) {
            if (t[i] < '0' || t[i] > '9') return -1;
            v = v * 10 + (t[i] - '0');
        }
        return v;
    };
    if (n < 10 || t[4] != '-' || t[7] != '-' || (n > 10 && t[10] != 'T' && t[10] != ' ')) return false;
    const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
    return y > 0 && m > 0 && d > 0 && QDate::isValid(y, m, d);
}

// A text (UTF-8 bytes) in a column of the kind.
ValueFault textFault(ValueKind kind, const unsigned char* t, int n) {
    for (int i = 0; i < n; ++i) {
        // C0 controls, DEL, and the C1 controls (U+0080-U+009F).
        if (t[i] < 0x20 || t[i] == 0x7f || (t[i] == 0xc2 && i + 1 < n && t[i + 1] >= 0x80 && t[i + 1] <= 0x9f))
            return ValueFault::ControlCharacter;
    }
    if (kind == ValueKind::Text || kind == ValueKind::Other || blankText(t, n)) return ValueFault::None;
    if (kind == ValueKind::Number || amountKind(kind)) {
        const std::optional<double> v = numberText(t, n);
        if (!v) return ValueFault::TextForNumber;
        // A plain text reads exactly; an exponent form as its double.
        const std::optional<Decimal> exact =
            Decimal::parse(QString::fromUtf8(reinterpret_cast<const char*>(t), n));
        return decimalFault(kind, exact ? exact : Decimal::tryFromDouble(*v));
    }
    if (isoDate(t, n)) return ValueFault::None;
    const QString d = QString::fromUtf8(reinterpret_cast<const char*>(t), n).trimmed();
    return values::fromIso(d) || values::parseDmy(d) ? ValueFault::None : ValueFault::NoDate;
}

ValueFault numberFault(ValueKind kind, std::int64_t whole) {
    if (kind == ValueKind::Date) return ValueFault::NumberForDate;
    return decimalFault(kind, Decimal::fromWhole(whole));
}

ValueFault numberFault(ValueKind kind, double d) {
    if (kind == ValueKind::Date) return ValueFault::NumberForDate;
    if (!std::isfinite(d)) return ValueFault::NotFinite;
    // Only an amount needs its decimals read (a copy checks every value).
    if (!amountKind(kind)) return std::fabs(d) < double(Decimal::kMaxWhole) + 1 ? ValueFault::None : ValueFault::TooLarge;
    return decimalFault(kind, Decimal::tryFromDouble(d));
}

// The same for a value of a statement (the SQL function below).
ValueFault valueFault(ValueKind kind, sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return ValueFault::None;
    case SQLITE_BLOB: return ValueFault::Binary;
    case SQLITE_INTEGER: return numberFault(kind, std::int64_t(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return numberFault(kind, sqlite3_value_double(v));
    default: break;
    }
    return textFault(kind, sqlite3_value_text(v), sqlite3_value_bytes(v));
}

} // namespace

ValueFault valueFault(ValueKind kind, const Value& v) {
    switch (v.type()) {
    case Value::Type::Null: return ValueFault::None;
    case Value::Type::Blob: return ValueFault::Binary;
    case Value::Type::Integer: return numberFault(kind, v.toInt64());
    case Value::Type::Real: return numberFault(kind, v.toDouble());
    case Value::Type::Text: break;
    }
    const QByteArray b = v.textIf()->toUtf8();
    return textFault(kind, reinterpret_cast<const unsigned char*>(b.constData()), int(b.size()));
}

QString faultText(ValueFault fault, QString shown) {
    if (shown.size() > 40) shown = shown.left(40) + QStringLiteral("...");
    switch (fault) {
    case ValueFault::TextForNumber: return QStringLiteral("holds the text \"%1\" where a number belongs").arg(shown);
    case ValueFault::Binary: return QStringLiteral("holds binary data where a value belongs");
    case ValueFault::NoDate: return QStringLiteral("holds \"%1\", which is no date").arg(shown);
    case ValueFault::NumberForDate: return QStringLiteral("holds the number %1 where a date belongs").arg(shown);
    case ValueFault::NotFinite: return QStringLiteral("holds no finite number");
    case ValueFault::ControlCharacter: return QStringLiteral("holds a control character (a line feed, tab, NUL or the like)");
    case ValueFault::TooLarge:
        return QStringLiteral("holds %1, a number beyond the largest amount the program holds (%2)")
            .arg(shown, QString::number(Decimal::kMaxWhole));
    case ValueFault::TooManyDecimals: return QStringLiteral("holds %1, an amount with more than two decimals").arg(shown);
    case ValueFault::Negative: return QStringLiteral("holds %1, an amount below zero").arg(shown);
    case ValueFault::None: break;
    }
    return QString();
}

namespace {

// The refused value of the statement that failed last on this thread: the
// function that refuses it and the copy that reports it run on one thread,
// one statement after the other.
thread_local RefusedValue t_refused;

// tds_checked(first, kinds, rowid, v1, ..., vn, result).
void checkedValues(sqlite3_context* ctx, int argc, sqlite3_value** argv);
// No exception may cross SQLite: memory a value's reading cannot be given
// ends the statement as SQLite's own shortage does.
void checked(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    try {
        checkedValues(ctx, argc, argv);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    }
}
void checkedValues(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const int first = sqlite3_value_int(argv[0]);
    const unsigned char* kinds = sqlite3_value_text(argv[1]);
    const int n = sqlite3_value_bytes(argv[1]);
    for (int i = 3; i + 1 < argc && i - 3 < n; ++i) {
        const char k = char(kinds[i - 3]);
        const ValueKind kind = k == 'N'   ? ValueKind::Number
                               : k == 'A' ? ValueKind::Amount
                               : k == 'S' ? ValueKind::SignedAmount
                               : k == 'D' ? ValueKind::Date
                                          : ValueKind::Text;
        const ValueFault fault = valueFault(kind, argv[i]);
        if (fault == ValueFault::None) continue;
        t_refused.refused = true;
        t_refused.rowid = sqlite3_value_int64(argv[2]);
        t_refused.column = first + (i - 3);
        t_refused.fault = fault;
        t_refused.shown = fault == ValueFault::Binary
                              ? QString()
                              : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[i])), sqlite3_value_bytes(argv[i]));
        sqlite3_result_error(ctx, "a value of the file was refused", -1);
        return;
    }
    sqlite3_result_value(ctx, argv[argc - 1]);
}

} // namespace

void installValueCheck(Connection& c) {
    sqlite3_create_function(c.handle(), "tds_checked", -1, SQLITE_UTF8, nullptr, &checked, nullptr, nullptr);
}

int checkedArguments() { return 100; }

QChar kindLetter(ValueKind kind) {
    switch (kind) {
    case ValueKind::Number: return u'N';
    case ValueKind::Amount: return u'A';
    case ValueKind::SignedAmount: return u'S';
    case ValueKind::Date: return u'D';
    case ValueKind::Text: return u'T';
    case ValueKind::Other: break;
    }
    return QChar();
}

RefusedValue takeRefusedValue() {
    RefusedValue out = t_refused;
    t_refused = RefusedValue();
    return out;
}

} // namespace tds::db
