#pragma once
// The value rules every window and file writer of the system shares: the
// numeric value of a typed text, the amount and rate formats, whole-rupee
// cutting and rounding, and dates as users type them (dd/mm/yyyy) and as the
// database stores them (ISO yyyy-mm-dd).
#include <optional>
#include <QDate>
#include <QString>
#include "platform/core/decimal.h"

namespace tds::values {

// The number a text begins with: leading blanks (and blanks between digits)
// are skipped, reading stops at the first character that cannot continue a
// number, no number gives 0. "12abc" -> 12, "12,500" -> 12, " -3.5x" -> -3.5.
Decimal numericValue(const QString& text);
Decimal numericValue(QStringView text);
// True (and `out` set) when the text is a plain number and nothing else: up to
// 14 ASCII digits, perhaps a point and up to four decimals. Such a text reads
// the same strictly (Decimal::parse) as leniently (numericValue).
bool plainNumberValue(QStringView text, Decimal& out);
// The same as a double, for the few places (counts, years) that need one.
double numericValueDouble(const QString& text);

// "#0.00": amounts with two decimals, rounded half away from zero.
QString formatAmount(Decimal v);
QString formatAmount(const QString& text);   // of numericValue(text)
// "#0.0000": rates with four decimals.
QString formatRate(Decimal v);
QString formatRate(const QString& text);

// Whole rupees cut downwards (the fraction dropped towards minus infinity).
Decimal cutRupees(Decimal v);
// Whole rupees rounded with halves sent to the even rupee: 1234.5 -> 1234,
// 1235.5 -> 1236, 1234.51 -> 1235.
Decimal roundRupees(Decimal v);

// Dates as typed and shown: dd/mm/yyyy with digits only in each part and a
// real calendar day. Returns nullopt for anything else.
std::optional<QDate> parseDmy(const QString& text);
QString formatDmy(const QDate& d);                 // "" for a null date
// Dates as stored: ISO yyyy-mm-dd.
QString toIso(const QDate& d);                     // "" for a null date
std::optional<QDate> fromIso(const QString& text); // also accepts a leading date part of "yyyy-mm-ddThh:mm:ss"
// Stored ISO text -> dd/mm/yyyy for display ("" when empty or unreadable).
QString isoToDmy(const QString& iso);
// Typed dd/mm/yyyy -> ISO for storage ("" when empty or invalid).
QString dmyToIso(const QString& dmy);

} // namespace tds::values
