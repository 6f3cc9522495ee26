#pragma once
// Small shared helpers around a connection: next free numbers, quoting for
// the few statements that must be built as text, and the SYSPARAM settings.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>
#include <QString>
#include "platform/db/connection.h"

namespace tds::db {

// Next free number of a key or serial column: maximum plus one, "1" when the
// column holds no value. The maximum is read as text and its leading number
// taken ("12A" -> 13, "ABC" -> 1, 2.5 -> 3.5). `field` and `table` are the
// program's own SQL names; the condition's values are bound parameters.
QString getNextNo(Connection& c, const QString& field, const QString& table);
QString getNextNoWhere(Connection& c, const QString& field, const QString& table,
                       const QString& condition, const Params& params = {});

// Trims, doubles single quotes, trims again. For the rare SQL text that
// cannot take parameters; values from input are bound instead.
QString sqlQuote(const QString& text);

// SYSPARAM: "" when the code has no row or a NULL value. Throws DbError.
QString getParameter(Connection& c, const QString& code);
// Replaces the setting's row; the delete and insert run as one unit, so a
// failure keeps the old value. Throws DbError.
void setParameter(Connection& c, const QString& code, const QString& value, const QString& description);

// Reads the rows whose whole-number key column holds one of `keys`, each
// handed to `row` as it is read: keys that fill most of the range they span
// in one pass over that range, in key order; scattered keys in batches of
// bound keys. `select` is the query up to its WHERE ("SELECT DECODE, PAN FROM
// DEDUCTEE_MASTER"); `keyColumn` the program's own SQL name of the key. In a
// range pass `row` also sees the rows of keys between those asked for: it
// looks each row's key up, as it must for batches too. Throws DbError.
// Keeps `values` in the temporary table temp.<name> (one column v; what it
// held before goes), a few hundred to a statement, and gives the query that
// reads them back: "SELECT v FROM temp.[name]", for a condition such as
// "DrCode IN (...)". A list of rows the user chose may be of any length, so
// no statement binds a parameter for each of them. `name` is the program's
// own (letters, digits and "_"). Throws DbError.
QString keepValues(Connection& c, const QString& name, const std::vector<Value>& values);

void forEachRowOfKeys(Connection& c, const QString& select, const QString& keyColumn,
                      std::vector<std::int64_t> keys, const std::function<void(const RowView&)>& row);

// Where each row of a read goes, its order worked out over its keys alone:
// an ORDER BY of wide rows makes SQLite copy every column of every row into
// its sort before the first row comes back. `read` takes the rowids in
// order (a select whose first column is the rowid; each row also goes to
// `also`); the rows themselves are then read unordered and each put at
// placeOf(its rowid). Both reads belong in one ReadTransaction, so that
// they see the same rows; a row the order did not see would go after the
// ordered ones, in the order asked.
class RowPlaces {
public:
    void read(Connection& c, const QString& orderedRowids, const Params& params,
              const std::function<void(const RowView&)>& also = {});
    size_t count() const { return ordered_; }
    size_t placeOf(std::int64_t rowid);

private:
    std::unordered_map<std::int64_t, size_t> places_;
    size_t ordered_ = 0;
    size_t next_ = 0;   // the place of a row the order did not see
};

} // namespace tds::db
