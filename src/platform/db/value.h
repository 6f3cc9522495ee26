#pragma once
// One database value: NULL, a whole number, a real number or a text.
// NULL and the empty text stay distinct.
#include <cstdint>
#include <variant>
#include <QDate>
#include <QString>
#include "platform/core/decimal.h"

namespace tds::db {

class Value {
public:
    enum class Type { Null, Integer, Real, Text, Blob };

    Value() = default;                                   // NULL
    Value(std::nullptr_t) {}
    Value(int v) : v_(std::int64_t(v)) {}
    Value(long v) : v_(std::int64_t(v)) {}
    Value(long long v) : v_(std::int64_t(v)) {}
    Value(bool v) : v_(std::int64_t(v ? 1 : 0)) {}
    Value(double v) : v_(v) {}
    // A decimal goes in as a whole number when it is one, otherwise as the
    // real whose shortest text is the decimal (read back exactly by toDecimal).
    Value(Decimal d);
    Value(const QString& s) : v_(s) {}
    Value(QString&& s) : v_(std::move(s)) {}
    Value(const char* s) : v_(QString::fromUtf8(s)) {}
    // Dates are stored as ISO text; a null date is NULL.
    Value(const QDate& d);
    static Value blob(const QByteArray& b) { Value v; v.v_ = b; return v; }

    Type type() const;
    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }

    // Text of the value: "" for NULL; numbers in their shortest form
    // (11, not 11.0).
    QString toText() const;
    // The text itself where the value is one (no copy), otherwise null.
    const QString* textIf() const { return std::get_if<QString>(&v_); }
    std::int64_t toInt64() const;     // 0 for NULL or a text without a number
    int toInt() const { return int(toInt64()); }
    double toDouble() const;
    // Exact for what was stored as a decimal; throws DecimalOverflow for a
    // number the decimal cannot hold (NULL, a text without a number, NaN: 0).
    Decimal toDecimal() const;
    QDate toDate() const;             // from ISO text; null when not a date
    QByteArray toBlob() const;

    bool operator==(const Value& o) const = default;

private:
    std::variant<std::monostate, std::int64_t, double, QString, QByteArray> v_;
};

} // namespace tds::db
