#pragma once
// The checks of a database file that comes from outside (a backup to
// restore or merge, an older data file to convert) before the program takes
// anything from it:
//
// - the file itself: SQLite's own check of its pages (fileDamage), before
//   anything is read from it;
// - each value it gives, for the kind of the column it goes into: a number
//   the program's decimals hold where a number belongs, an amount of the
//   statements' field (at most two decimals, not below zero unless the
//   column may honestly be) where an amount belongs, a date where a date
//   belongs, no control character in a text and no binary data anywhere
//   (valueFault). The copy
//   between two files checks every value as it copies it, with the SQL
//   function of installValueCheck, so each row is read once.
//
// Both serve every way such a file comes in: the merge, the restore and the
// conversion.
#include <QString>
#include "platform/db/connection.h"

namespace tds::db {

// "" when the file attached (or opened) under `schema` passes SQLite's quick
// check of its pages; otherwise the refusal, naming the file as `shown` and
// what the check found first. A file whose pages cannot even be read is
// refused the same way.
QString fileDamage(Connection& c, const QString& schema, const QString& shown);
// What SQLite's quick check of the file under `schema` found first ("" when
// its pages hold together), cut to a line. `noMemory` is set when the check
// could not be given the memory it needed: that says nothing of the file.
QString pageFault(Connection& c, const QString& schema, bool* noMemory);
// The refusal of a file whose check could not be given memory.
QString noMemoryForCheck(const QString& shown);

// The kind of value a column's declared type holds: numbers (yes/no among
// them), texts, dates, and binary or unknown kinds (which are not checked).
// Amounts are numbers the caller knows to be amounts (declaredKind never
// gives them): at most two decimals, and not below zero unless signed.
enum class ValueKind { Number, Text, Date, Other, Amount, SignedAmount };
ValueKind declaredKind(const QString& declared);

// What is wrong with a value for its column's kind (None: nothing).
enum class ValueFault {
    None = 0, TextForNumber, Binary, NoDate, NumberForDate, NotFinite, ControlCharacter,
    TooLarge,          // beyond what the program's decimals hold
    TooManyDecimals,   // an amount with more than two decimals
    Negative,          // an amount below zero where none is
};
ValueFault valueFault(ValueKind kind, const Value& v);
// "holds the text "lots" where a number belongs" and the like; `shown` is
// the value as text (cut to 40 characters here).
QString faultText(ValueFault fault, QString shown);

// Registers on the connection the SQL function
//   tds_checked(first, kinds, rowid, v1, ..., vn, result)
// which gives `result` when every v is fine for its kind (`kinds` one letter
// a value: N number, A amount, S signed amount, D date, T text) and otherwise fails the statement,
// keeping the refused value for takeRefusedValue: the rowid given, the
// column's place (`first` + its place among the v, from 0) and the fault.
// A row's values are checked by a few calls (a function takes a limited
// number of arguments: checkedArguments() values at most).
void installValueCheck(Connection& c);
int checkedArguments();
// The letter of a kind in `kinds` (Other: none, the value is not checked).
QChar kindLetter(ValueKind kind);

struct RefusedValue {
    bool refused = false;
    long long rowid = 0;
    int column = 0;
    ValueFault fault = ValueFault::None;
    QString shown;   // the value as text
};
// The value the last failed statement of this thread refused (and forgets
// it); `refused` false when no check failed.
RefusedValue takeRefusedValue();

} // namespace tds::db
