#pragma once
// The rows of a Jet (.mdb) data file, Jet 3 or Jet 4, read
// through mdbtools' libmdb: its user tables, their columns with their Jet
// types, and their rows as typed values (numbers and currency exact, yes/no
// as 0 and 1, dates as ISO dates, text as UTF-8). A source of rows only: it
// writes nothing, and what becomes of the rows is the caller's.
#include <functional>
#include <memory>
#include <vector>
#include <QString>
#include <QStringList>
#include "platform/db/connection.h"

namespace tds::dbconvert {

struct JetColumn {
    QString name;
    int jetType = 0;          // libmdb's column type (MDB_TEXT, MDB_LONGINT, ...)
    QString declaredType;     // the type a column of our layout takes for it
};

class JetSource {
public:
    // Opens `path`; null, with `error` set, when libmdb cannot read the file
    // or its catalogue, or the file is cut off inside a page, or the
    // catalogue reads fewer rows than it holds.
    static std::unique_ptr<JetSource> open(const QString& path, QString* error);
    ~JetSource();
    JetSource(const JetSource&) = delete;
    JetSource& operator=(const JetSource&) = delete;

    QStringList tables() const;   // user tables, in catalogue order
    // Throws std::runtime_error when the table cannot be read.
    std::vector<JetColumn> columns(const QString& table) const;
    // Each row of `table` in file order, one value per column of columns().
    // A NULL is a NULL value. Throws std::runtime_error naming the file when
    // the table cannot be read whole: a page of it beyond the end of the
    // file, or fewer rows than its definition counts. Every value is read
    // exactly: one that is no number of its column's type or that the
    // program cannot hold (a currency beyond its decimals, a double that is
    // not finite) throws db::DbError naming the file, table, row and column.
    void forEachRow(const QString& table, const std::function<void(const std::vector<db::Value>&)>& row) const;

    struct Handle;   // libmdb's handle and what is known of the file

private:
    JetSource() = default;
    std::unique_ptr<Handle> h_;
};

// Writes every user table of the Jet file `jetPath` into a new keyed file
// `stagePath` (columns with the declared types of JetColumn, values typed),
// in one transaction. Returns the tables written. Throws db::DbError or
// std::runtime_error naming the table (and row) that failed; the staging
// file is then removed.
int stageJetFile(const JetSource& jet, const QString& stagePath, const QString& key);

} // namespace tds::dbconvert
