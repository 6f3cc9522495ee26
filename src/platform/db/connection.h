#pragma once
// The database layer: a keyed (encrypted) SQLite file behind a small
// connection / recordset interface. Values from input only ever enter a
// statement as bound parameters ("?" placeholders).
//
// Table names that begin with a digit must be quoted in SQL text:
// [24_DEDUCTEE_TRANS] (see quoteName).
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include "platform/db/value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tds::db {

using Params = std::vector<Value>;

// A database failure. The message names the file and the statement's error;
// it never holds the password.
class DbError : public std::runtime_error {
public:
    DbError(const QString& message, int code = 0, const QString& path = {})
        : std::runtime_error(message.toStdString()), message_(message), code_(code), path_(path) {}
    const QString& message() const { return message_; }
    int code() const { return code_; }
    // The data file of the connection that failed ("" when not known).
    const QString& path() const { return path_; }
    // The file system holding the file (or its journal) had no room left.
    bool diskFull() const;
    // Another program (another copy of this one among them) held the file
    // locked for longer than a statement waits.
    bool lockedByAnother() const;
    // A file opened only to be read has changes lying beside it that were
    // never written into it (a write-ahead log or an unfinished change's
    // journal): it was not read, and neither it nor they were changed.
    bool changesBeside() const;
    // A failure the user can mend himself, in his words: the cause, then
    // `consequence` ("nothing was saved."), then what to do. "" for a
    // failure of any other kind.
    QString plainText(const QString& consequence) const;
private:
    QString message_;
    int code_;
    QString path_;
};

// The rows of a query, held in memory. Fields are found by name without
// regard to case. A fresh recordset stands on its first row (or at EOF when
// empty).
class Recordset {
public:
    Recordset() = default;
    Recordset(QStringList names, std::vector<std::vector<Value>> rows);

    bool eof() const { return pos_ >= int(rows_.size()); }
    bool bof() const { return pos_ < 0 || rows_.empty(); }
    void moveFirst() { pos_ = 0; }
    void moveLast() { pos_ = int(rows_.size()) - 1; }
    void moveNext() { if (pos_ < int(rows_.size())) ++pos_; }
    void movePrevious() { if (pos_ >= 0) --pos_; }
    void move(int row) { pos_ = row; }
    int position() const { return pos_; }
    int recordCount() const { return int(rows_.size()); }

    int fieldCount() const { return int(names_.size()); }
    QString fieldName(int i) const { return names_.value(i); }
    const QStringList& fieldNames() const { return names_; }
    bool hasField(const QString& name) const { return indexOf(name) >= 0; }
    int indexOf(const QString& name) const;

    // Field of the current row; throws DbError at EOF/BOF or for an unknown
    // field name.
    const Value& field(const QString& name) const;
    const Value& field(int index) const;
    const Value& operator[](const QString& name) const { return field(name); }
    // Shorthands: text ("" for NULL) of a field of the current row.
    QString text(const QString& name) const { return field(name).toText(); }

    const std::vector<std::vector<Value>>& rows() const { return rows_; }

private:
    QStringList names_;
    std::vector<std::vector<Value>> rows_;
    int pos_ = 0;
};

// One row of a forward-only read (Connection::forEachRow), valid only inside
// the call that receives it. Columns by index, from 0.
class RowView {
public:
    int count() const;
    // The column's name as the query gives it.
    QString name(int column) const;
    bool isNull(int column) const;
    // The value as a recordset would hold it.
    Value value(int column) const;
    // The same value into v, which keeps its own string where it already
    // holds the column's text: a walk that reads each row into the same
    // values makes one string for a text repeated from row to row, shared by
    // whatever took copies of it.
    void valueInto(int column, Value& v) const;
    // Its text: what value(column).toText() gives, without the Value.
    QString text(int column) const;
    // The same text as UTF-8 bytes, for a reader that makes the QString on
    // another thread: a null view for NULL (text() is a null string), else
    // the bytes, valid until the row moves on (kept in `room` for a value
    // SQLite does not hold as text or an integer).
    QByteArrayView textBytes(int column, QByteArray& room) const;
    std::int64_t toInt64(int column) const;   // value(column).toInt64()
    Decimal toDecimal(int column) const;      // value(column).toDecimal()

    // A column looked up once for all that is read of it (isNull, value
    // and textBytes each look it up again: a walk of many wide rows spends
    // much of its time on those look-ups). Its bytes are valid until the
    // row moves on.
    struct Field {
        Value::Type type = Value::Type::Null;
        std::int64_t integer = 0;
        double real = 0;
        QByteArrayView bytes;   // a text's UTF-8, a blob's bytes
        bool isNull() const { return type == Value::Type::Null; }
        Value value() const;                                  // as RowView::value
        QString text() const;                                 // as RowView::text
        QByteArrayView textBytes(QByteArray& room) const;     // as RowView::textBytes
    };
    Field field(int column) const;

private:
    friend class Connection;
    explicit RowView(sqlite3_stmt* s) : s_(s) {}
    sqlite3_stmt* s_;
};

// A row's columns as SQLite gives them, copied out of the statement (a
// text's or blob's bytes into room of its own, used again row after row),
// so that another thread than the read's can make their values while the
// read moves on to the rows after it.
class StoredRow {
public:
    void copy(const RowView& row, int columns);   // columns 0 to columns - 1
    int count() const { return int(columns_.size()); }
    // The column's value into v, as RowView::valueInto makes it: v keeps
    // its own string where it already holds the column's text.
    void valueInto(int column, Value& v) const;

private:
    struct Column {
        Value::Type type = Value::Type::Null;
        std::int64_t integer = 0;
        double real = 0;
        size_t from = 0, size = 0;   // its bytes in bytes_
    };
    std::vector<Column> columns_;
    std::string bytes_;
};

// A connection is used by one thread at a time.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& o) noexcept;
    Connection& operator=(Connection&& o) noexcept;

    // How a file is opened. A file opened to be read only (another
    // installation's data file or a backup, to restore or merge from) is
    // never changed, nor anything beside it: it opens from a read-only disk,
    // and one with changes beside it that were never written into it (see
    // changesBeside) is refused rather than read with them applied.
    enum class Access { ReadWrite, ReadOnly };

    // Opens an existing database file with its key. A missing file, a wrong
    // key or a file that is not a database throw a DbError naming the file.
    void open(const QString& path, const QString& key, Access access = Access::ReadWrite);
    // Makes a new, empty database file keyed with `key` (fails if it exists).
    void create(const QString& path, const QString& key);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    const QString& path() const { return path_; }

    // Runs one statement; returns the number of rows it changed.
    int execute(const QString& sql, const Params& params = {});
    // Runs several statements of a script (no parameters): schema files.
    void executeScript(const QString& sql);
    Recordset query(const QString& sql, const Params& params = {});
    // Runs a query and hands each row to `row` as it is read, holding none:
    // for reads of many rows that are used once (statement files, imports).
    // Column names are not looked up; `row` addresses columns by position.
    void forEachRow(const QString& sql, const Params& params, const std::function<void(const RowView&)>& row);
    // First column of the first row, NULL when there is no row.
    Value scalar(const QString& sql, const Params& params = {});

    void beginTrans();
    void commitTrans();
    void rollbackTrans();
    bool inTransaction() const;

    QStringList tableNames(const QString& schema = QStringLiteral("main"));
    QStringList columnNames(const QString& table);
    bool hasTable(const QString& table);
    bool hasTable(const QString& table, const QString& schema);
    // The columns of a table with their declared types, in table order;
    // empty when the table is not there. `schema` is "main" or the name
    // under which a file is attached.
    struct Column {
        QString name;
        QString type;
    };
    std::vector<Column> tableColumns(const QString& table, const QString& schema = QStringLiteral("main"));

    // Attaches another keyed database file under `schema` (letters, digits
    // and "_"), so one statement can read one file and write the other. The
    // attached file is read only, as Access::ReadOnly opens it (it is never
    // changed; one with changes beside it is refused). The path and the key
    // are bound values, never SQL text; a wrong key or a file that is not a
    // database fail with a DbError naming the file, and the file is not left
    // attached. Not inside a transaction.
    void attach(const QString& path, const QString& key, const QString& schema);
    void detach(const QString& schema);
    bool isAttached(const QString& schema);

    // Re-keys the open database (used when a data file moves between
    // installations with different passwords).
    void rekey(const QString& newKey);

    sqlite3* handle() const { return db_; }

private:
    [[noreturn]] void fail(const QString& what, int rc) const;
    friend class StatementLease;
    // Prepared statements kept by their SQL text: windows and writers run
    // the same few statements row after row.
    struct StatementCache;
    sqlite3* db_ = nullptr;
    QString path_;
    std::unique_ptr<StatementCache> cache_;
};

// While `stamp` is not 0, every commit into the database file `path` (by
// any connection of this process) first writes `stamp` into the file's
// header (SQLite's application_id), in the commit's own transaction: the
// file itself then shows whether a commit was made since the stamp was set
// (commitStampOf). A job's mark sets it (datafolder.h).
void setCommitStamp(const QString& path, qint32 stamp);
// The stamp the last commit wrote into the file open as `c`.
qint32 commitStampOf(Connection& c);

// Rolls back on destruction unless commit() was called: a save that throws
// half way leaves nothing half-written.
class Transaction {
public:
    explicit Transaction(Connection& c) : c_(c) { c_.beginTrans(); }
    ~Transaction() { if (!done_) { try { c_.rollbackTrans(); } catch (...) {} } }
    void commit() { c_.commitTrans(); done_ = true; }
    void rollback() { c_.rollbackTrans(); done_ = true; }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
private:
    Connection& c_;
    bool done_ = false;
};

// The statements of a connection read one state of its file until this
// ends: another program's commit in between is not seen, so reads that
// must agree (an order worked out over some columns, then the rows it
// orders) do. It writes nothing and ends by rolling back. Inside a
// transaction already open it does nothing (that one holds the state).
class ReadTransaction {
public:
    explicit ReadTransaction(Connection& c) : c_(c), own_(!c.inTransaction()) {
        if (own_) c_.beginTrans();
    }
    ~ReadTransaction() { end(); }
    void end() {
        if (!own_) return;
        own_ = false;
        try {
            c_.rollbackTrans();
        } catch (...) {
            // Nothing was written: a failed end loses nothing.
        }
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    Connection& c_;
    bool own_;
};

// Why the database file at `path` cannot be changed, in the user's words:
// its folder, where the journal is made, or the file itself cannot be
// written. "" when both can.
QString unwritableDataText(const QString& path);

// "[name]" for use in SQL text (names beginning with a digit need it).
QString quoteName(const QString& name);

} // namespace tds::db
