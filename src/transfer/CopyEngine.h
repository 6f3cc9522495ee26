#pragma once
// The one way rows move between two data files of the system: the backup,
// the merge of another data file and the conversion of an older one
// (Dbconvert's table copy).
//
// A CopySession attaches the other file (the source) to a connection whose
// own file is the target; each CopySpec then moves one table's rows with a
// set statement (INSERT ... SELECT), so values keep their stored types and
// a large table is not carried row by row through the program. The column
// list is what both files' tables share, read from their schemas, so a
// file of an older layout copies what it has.
//
//   CopySession s(target, sourcePath, key);   // attaches the source as "src"
//   CopySpec c;
//   c.table = "CHALLAN_TRANS";
//   c.where = {{"DrCode", oldCode}};
//   c.fixed = {{"DrCode", newCode}};
//   c.serial = "SrNo";                        // numbered above the target's highest
//   c.order = "SrNo";
//   s.copy(c);                                // rows inserted; throws DbError
//
// Nothing here opens a transaction: the caller decides what is one unit
// (the backup a table, the merge the whole merge). copyWhole makes one
// table's copy a unit of its own inside the caller's transaction and names
// the row a refusal came from.
#include <utility>
#include <map>
#include <optional>
#include <vector>
#include <QString>
#include <QStringList>
#include "platform/db/connection.h"
#include "platform/db/valuecheck.h"

namespace tds::transfer {

// The kind of value a column's declared type holds: numbers (yes/no among
// them), texts, dates, and binary or unknown kinds.
using ColumnKind = db::ValueKind;
inline ColumnKind DeclaredKind(const QString& declared) { return db::declaredKind(declared); }

// One equality test on a column of the source (and, for the Replace and
// WhenAbsent modes, of the target). The value is bound.
struct Condition {
    QString column;
    db::Value value;
    // When given: the column holds one of these (of any number: they are
    // kept in a temporary table, never bound one by one).
    std::vector<db::Value> anyOf = {};
};

struct CopySpec {
    enum class Mode {
        Append,      // insert the source rows
        Replace,     // first delete the target rows that satisfy `where` (child
                     // rows: that hang on one of the parents' new serials)
        WhenAbsent,  // insert only when the target holds no row satisfying `where`
    };

    QString table;                       // the same name in both files
    Mode mode = Mode::Append;
    std::vector<Condition> where;        // all must hold; none: every row
    // Source order, in the program's own SQL over the source row `s` and,
    // for child rows, the pair `k` they hang on ("s.SrNo",
    // "k.rowid, leading_number(s.EmpSrNo)": the pairs in the order they were
    // kept, then the number an employee serial begins with, by the value
    // rules); "" keeps the order in which the file stores the rows.
    QString order;
    // Target columns given one value in every copied row (the new codes);
    // written also when the source lacks the column.
    std::vector<Condition> fixed;
    // A serial column renumbered from the target's next free number
    // upwards, in source order ("" for none).
    QString serial;
    // With a serial: keep the pairs (source serial, new serial) of this copy
    // under this name, for the child rows that hang on the serial.
    QString keepSerialsAs;
    // Child rows: the column holds a parent's serial (or code), replaced by
    // the parent's new one from the pairs kept under `parentSerials` (by a
    // copy's keepSerialsAs or by keepPair); rows whose serial has no pair
    // (NULL or 0 among them) are not copied.
    QString parentColumn;
    QString parentSerials;
    // The rows of several owners in one copy (the merge's deductors): only
    // the source rows whose `ownerColumn` holds an old value of the pairs
    // kept under `ownerPairs` are copied, and that column takes the pair's
    // new value. Each old owner is kept once. `order` may name the owner's
    // pair `o` ("o.rowid": the owners in the order they were kept). Such a
    // copy reads the source table once, in its stored order, and compares
    // the owner's (and the parent's) value as stored: a code stored as
    // another kind (the text "5" for 5) finds no pair, so the caller counts
    // the rows it expects. It works its order out in SQL (storedOrder does
    // not apply). Into an empty table, where each owner, parent and serial
    // of the source is its own (the pairs map each to itself) and the rows
    // stand in the copy's order, the rows are read in their stored order
    // as they are written, and copied as stored (the records as they are)
    // where both tables have one layout and no value would be written
    // otherwise; the rows, their values and row ids are the same.
    QString ownerColumn;
    QString ownerPairs;
    QStringList dropped;                 // columns never copied
    QStringList trimmed;                 // text stored without outer blanks
    QStringList rounded;                 // whole numbers, a half to the even neighbour
    // NULL becomes the column's default kind of value: 0 in a numeric
    // (or yes/no) column, "" in a text column; a date, binary or unknown
    // column keeps NULL (no made-up date); a column the source lacks counts
    // as NULL. Without it values are copied exactly as stored, NULL included.
    bool nullDefaults = false;
    // With nullDefaults: the source column's declared type gives the kind,
    // and a target column the source lacks keeps the target's default (the
    // conversion of an older file).
    bool nullBySourceType = false;
    // The conditions take most of the source table (a file that holds little
    // else): a numbered copy reads the table once in its stored order and
    // the program sorts the rows, rather than reaching them through an index
    // and sorting them in SQL. The rows, their order and their numbers are
    // the same.
    bool storedOrder = false;
    // Every value the copy takes from the source is checked, as it is
    // copied, for the kind of the column it goes into (db::valueFault over
    // CheckedKind: a number the decimals hold, an amount of the statements'
    // field, a date, a text without control characters, no binary data);
    // the first that fails ends the copy with ValueRefused. A column of
    // another kind (binary or unknown) is not checked.
    bool checked = false;
    // A slice of the source rows: those whose rowid is above rowidAfter and
    // at most rowidThrough (both 0: every row). A copy without a serial can
    // so be taken in turns (the first Replace, the others Append), with the
    // window painted between them.
    long long rowidAfter = 0, rowidThrough = 0;
};

// A checked copy met a value its column cannot take: the table, the row of
// the source (counted from 1 in the table's stored order), the column (as
// the target names it) and why. message() is "table T, row n, column C
// holds ...".
class ValueRefused : public db::DbError {
public:
    ValueRefused(const QString& table, long long row, const QString& column, const QString& why);
    QString table;
    long long row = 0;
    QString column;
    QString why;
};

// A copyWhole refused: the row of the source (counted from 1 in source order
// among the rows the copy takes) that the target would not take, and why.
// message() is "TABLE: row n of m was refused (why)".
class RowRefused : public db::DbError {
public:
    RowRefused(const QString& table, long long row, long long rows, const QString& why, int code);
    QString table;
    long long row = 0;    // 0 when no single row is refused (the copy as a whole was)
    long long rows = 0;   // the rows the copy takes
    QString why;          // the target's reason, without the table's name
};

class CopySession {
public:
    // Attaches `sourcePath` to `target` under `schema` (see
    // Connection::attach; a wrong key throws DbError naming the file).
    CopySession(db::Connection& target, const QString& sourcePath, const QString& key,
                const QString& schema = QStringLiteral("src"));
    ~CopySession();   // drops the kept serials and detaches the source
    CopySession(const CopySession&) = delete;
    CopySession& operator=(const CopySession&) = delete;

    db::Connection& target() { return target_; }
    const QString& schema() const { return schema_; }

    // Copies one table; returns the rows inserted. A table missing in either
    // file copies nothing (0). Throws DbError naming the table when a
    // statement fails.
    long long copy(const CopySpec& spec);
    // The same copy as one unit: every row inserted, or none (a savepoint
    // within the caller's transaction). When the target refuses, nothing of
    // the copy is kept and RowRefused is thrown; for a plain append (no
    // parent) the rows are first tried one at a time, in source order, to
    // name the first the target refuses.
    long long copyWhole(const CopySpec& spec);
    // Adds to the target's table every column of the source's that it
    // lacks, with the source's declared type, so a copy leaves nothing of
    // the source behind (the conversion); returns their names.
    QStringList addMissingColumns(const QString& table);
    // Deletes the target rows that satisfy the conditions; returns them.
    long long clear(const QString& table, const std::vector<Condition>& where);

    // Deletes the target rows whose `column` holds a new value of the pairs
    // kept under `pairs` (lines left under a serial just given out again);
    // returns them.
    long long clearHanging(const QString& table, const QString& column, const QString& pairs,
                           const std::vector<Condition>& where = {});

    // Pairs (old, new) kept under `name` by the caller (codes it settled
    // row by row, such as the merge's deductees), for child copies that
    // name them in parentSerials. startPairs empties the set; an old value
    // kept already keeps its first new value. The pairs are kept in order
    // (their rowid), for a child copy's order.
    void startPairs(const QString& name);
    void keepPair(const QString& name, const db::Value& old, const db::Value& now);
    // keepPair for each pair in turn, in a few statements.
    void keepPairs(const QString& name, const std::vector<std::pair<db::Value, db::Value>>& pairs);
    // The pairs a query of the caller's gives (two columns, old and new, in
    // the order they are kept; each old value once, none kept already),
    // kept in one statement: for many pairs the caller settled in work
    // tables of its own rather than in memory.
    void keepPairsFrom(const QString& name, const QString& select, const db::Params& params = {});

    // The table's name as the source's / target's file spells it (letter
    // case ignored in `table`); "" when the file has no such table.
    QString sourceTableName(const QString& table);
    QString targetTableName(const QString& table);
    bool sourceHasTable(const QString& table);
    bool targetHasTable(const QString& table);
    // Column names of the source's / target's table (cached for the session).
    QStringList sourceColumns(const QString& table);
    QStringList targetColumns(const QString& table);
    // The source file's table as SQL text: src.[T].
    QString sourceTable(const QString& table) const;
    // The lowest and highest rowid of the source's table ({0, 0} when it
    // holds no row or is missing): the span a sliced copy walks.
    std::pair<long long, long long> sourceRowids(const QString& table);

private:
    void prepare();   // the session's functions, settings and work tables
    const std::vector<db::Connection::Column>& columns(const QString& schema, const QString& table);
    QString tableName(const QString& schema, const QString& table);
    QString keptTable(const QString& name) const;
    void makeKept(const QString& name);

    db::Connection& target_;
    QString schema_;
    std::map<QString, std::vector<db::Connection::Column>> columns_;   // "schema.table" (lower case)
    QStringList kept_;
    // The target connection's page cache in bytes: the measure of what the
    // session may hold in memory.
    long long cacheBytes_ = 32LL << 20;
    // The statement that keeps one pair, per name: one text for every pair,
    // so the connection finds its prepared statement without reading it.
    std::map<QString, QString> keepPairSql_;
    // Per kept table: the span of its pairs when each is its own number
    // (a copy as stored), worked out once while the pairs stand.
    std::map<QString, std::optional<std::pair<long long, long long>>> spans_;
};

} // namespace tds::transfer
