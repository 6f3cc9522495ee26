#include "platform/db/value.h"

#include <string>
#include <QLocale>
#include "platform/core/values.h"

namespace tds::db {

Value::Value(Decimal d) {
    const std::int64_t u = d.units();
    constexpr std::int64_t exact = std::int64_t(1) << 53;   // every whole number below it is a double
    if (u % Decimal::kUnit == 0) v_ = std::int64_t(u / Decimal::kUnit);
    // The units and the unit are doubles exactly, and one division rounds
    // their quotient to the double nearest the decimal: the one its shortest
    // text reads as, without making the text (writers store amounts by the
    // hundred thousand).
    else if (u > -exact && u < exact) v_ = double(u) / double(Decimal::kUnit);
    else v_ = d.toShortString().toDouble();
}

Value::Value(const QDate& d) {
    if (d.isValid()) v_ = values::toIso(d);
}

Value::Type Value::type() const {
    switch (v_.index()) {
    case 1: return Type::Integer;
    case 2: return Type::Real;
    case 3: return Type::Text;
    case 4: return Type::Blob;
    default: return Type::Null;
    }
}

QString Value::toText() const {
    switch (v_.index()) {
    case 1: return QString::number(std::get<std::int64_t>(v_));
    case 2: {
        // A real beyond the decimals (no amount) still shows as itself.
        const double d = std::get<double>(v_);
        if (const auto dec = Decimal::tryFromDouble(d)) return dec->toShortString();
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case 3: return std::get<QString>(v_);
    case 4: return QString::fromUtf8(std::get<QByteArray>(v_));
    default: return QString();
    }
}

std::int64_t Value::toInt64() const {
    switch (v_.index()) {
    case 1: return std::get<std::int64_t>(v_);
    case 2: return std::int64_t(std::get<double>(v_));
    case 3: return values::numericValue(std::get<QString>(v_)).truncate().units() / Decimal::kUnit;
    default: return 0;
    }
}

double Value::toDouble() const {
    switch (v_.index()) {
    case 1: return double(std::get<std::int64_t>(v_));
    case 2: return std::get<double>(v_);
    case 3: return values::numericValue(std::get<QString>(v_)).toDouble();
    default: return 0.0;
    }
}

Decimal Value::toDecimal() const {
    switch (v_.index()) {
    case 1: {
        const std::int64_t whole = std::get<std::int64_t>(v_);
        if (const auto d = Decimal::fromWhole(whole)) return *d;
        throw DecimalOverflow("the stored number " + std::to_string(whole) + " is beyond what an amount can hold");
    }
    case 2: return Decimal::fromDouble(std::get<double>(v_));
    case 3: return values::numericValue(std::get<QString>(v_));
    default: return Decimal();
    }
}

QDate Value::toDate() const {
    if (v_.index() != 3) return QDate();
    auto d = values::fromIso(std::get<QString>(v_));
    return d ? *d : QDate();
}

QByteArray Value::toBlob() const {
    if (v_.index() == 4) return std::get<QByteArray>(v_);
    return toText().toUtf8();
}

} // namespace tds::db
