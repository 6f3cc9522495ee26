#pragma once
// The value forms of the statement-file fields, as the writers of every
// form (24Q, 26Q, 27Q, 27EQ and the corrections) apply them to the texts of
// boxes and grid cells. "Number of a text" is the numeric value of
// tds::values (the number the text begins with; 0 for none).
#include <QDate>
#include <QString>
#include "platform/core/decimal.h"
#include "returns/etds/record.h"

namespace tds::etds {

class LineFields;

// Amount: the number written "#0.00" (1234.5 -> 1234.50; "" -> 0.00).
QString amountField(const QString& text);
QString amountField(Decimal value);
QString amountField(QStringView text);
// Whole-rupee amount: the number cut down to whole rupees, "#0.00"
// (1234.56 -> 1234.00; -0.25 -> -1.00).
QString wholeRupeeField(const QString& text);
// Plain number: the number in its shortest form ("01" -> 1; "" -> 0).
QString plainNumberField(const QString& text);
// Date of a cell: its text with every "/" removed (dd/mm/yyyy -> ddmmyyyy).
QString cellDateField(const QString& text);
QString cellDateField(QStringView text);
// A date taken from the clock: ddmmyyyy.
QString dateField(const QDate& date);
// Rate: "#0.0000" when the text (blanks around it aside) is a number
// (7.5 -> 7.5000); an empty text stays empty, any other text is unchanged.
QString rateField(const QString& text);
// A code in the "00" form: 9 -> 09; an empty text stays empty and a text
// that is not a number is unchanged.
QString twoDigitField(const QString& text);
// An STD code as the number the format's field is, without leading zeros
// (the formats' general note: no leading zero on a number), as the
// deductor master keeps it: "022" -> 22, for the deductor's and the
// responsible person's alike. An empty text stays empty and a text that
// is not all digits is unchanged.
QString stdCodeField(const QString& text);
// The text in capitals, as QString::toUpper gives it (plain ASCII text is
// converted without the Unicode tables).
QString upperField(const QString& text);
// The first character upper-cased ("Yes" -> Y, "No" -> N, "" -> "").
QString firstLetterField(const QString& text);
// Quarter of a quarter list's entry index 0..3: "Q1".."Q4"; for no entry
// (any other index) "Q1", or "" when emptyWhenNone.
QString quarterField(int quarterIndex, bool emptyWhenNone = false);
// Assessment year typed as 2024-25 -> 202425 (every "-" removed).
QString assessmentYearField(const QString& text);
// Financial year from the assessment-year field: the number of its first
// four characters less 1, then the third and fourth of them
// (202425 -> 202324).
QString financialYearField(const QString& assessmentYear);
// The year end compared as a number (not a number: 0).
int yearNumber(const QString& yearEnd);
// The first `max` characters (max <= 0: the whole text).
QString leftCut(const QString& text, int max);
// The text cut or filled with blanks on the right to exactly `width`.
QString padRight(const QString& text, int width);

// The forms above set into a field of a record, or written straight into a
// line (see LineFields: the same bytes, no string made for a value of the
// usual form), so that one builder fills either. The origin is the field's
// (see Record::set).
void setAmountField(Record& record, int field, const QString& text);
void setAmountField(LineFields& line, int field, const QString& text);
void setPlainNumberField(Record& record, int field, const QString& text);
void setPlainNumberField(LineFields& line, int field, const QString& text);
void setCellDateField(Record& record, int field, const QString& text, const QString& origin);
void setCellDateField(LineFields& line, int field, const QString& text, QStringView origin);
void setRateField(Record& record, int field, const QString& text, const QString& origin);
void setRateField(LineFields& line, int field, const QString& text, QStringView origin);
void setUpperField(Record& record, int field, const QString& text, const QString& origin);
void setUpperField(LineFields& line, int field, const QString& text, QStringView origin);

} // namespace tds::etds
