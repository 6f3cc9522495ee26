#pragma once
// Datagate: the data-access class that the statement-file import and the
// revised-returns component read through. One instance keeps one open
// connection for its client (the cached connection), runs statements and
// opens recordsets either on it or on a connection opened for the one call,
// and offers a transaction on a second connection slot that may be the
// cached connection itself.
//
// Connection strings: "Data Source=<database file>", optionally with the
// database key as "Password=<key>" (also "Pwd=" or
// "Jet OLEDB:Database Password="); without one the installation's database
// password is used. Other parts of the string (Provider=..., Persist
// Security Info=...) are accepted and ignored. Neither the string nor the
// key ever appears in an error text.
//
// Every member but the two property reads returns true when it completes
// and raises DataAccessError (source "DataAccessAPI") on any failure, after
// its clean-up; it never returns false by itself.
//
// Recordsets are read into memory: a client tests the end, reads fields by
// name and moves forward. They hold no pending changes, so PutRecordset has
// nothing it could write and raises a clear error instead.
#include <memory>
#include <QString>
#include "platform/db/connection.h"

namespace DatagateLib {

// Values are those of the original database layer's own codes.
enum OPENTRECORDSETOPTIONS {
    OO_UseTable = 2,
    OO_UseText = 1,
    OO_UseStoredProc = 4,
    OO_UseUnknown = 8,
    OO_UseDefault = -1,
};

enum LOCKTYPES {
    LT_ReadOnly = 1,
    LT_Optimistic = 3,
    LT_Pessimistic = 2,
    LT_BatchOptimistic = 4,
};

enum TRANSTYPES {
    TT_DropConnection = 0,
    TT_KeepConnection = 1,
};

// Cursor types as the recordsets record them.
enum CURSORTYPES { CT_Unspecified = -1, CT_ForwardOnly = 0, CT_Keyset = 1 };

// A failure of a member, raised again under the class's source. The number
// and description are those of the database layer (SQLite result codes) or
// of the run time (91 for a member that needs a connection the instance does
// not hold). It is a DbError, so the error logger's text of it is
// "number  description".
class DataAccessError : public tds::db::DbError {
public:
    DataAccessError(int number, const QString& description)
        : tds::db::DbError(description, number) {}
    int number() const { return code(); }
    const QString& description() const { return message(); }
    static QString source() { return QStringLiteral("DataAccessAPI"); }
};

// A connection of the class: the database connection with the depth of the
// transactions begun on it (a transaction begun inside another runs as a
// save point of the outer one).
struct DaConnection {
    DaConnection();
    ~DaConnection();
    DaConnection(const DaConnection&) = delete;
    DaConnection& operator=(const DaConnection&) = delete;
    tds::db::Connection db;
    int depth = 0;
};

// The rows of one query, in memory, with the connection they were read on
// (a connection opened for the call stays with the recordset until it is
// closed and released).
class Recordset {
public:
    bool isOpen() const { return open_; }
    // Closes the recordset: its rows go and its connection is let go (closed
    // when nothing else holds it).
    void close();

    bool eof() const { return rows_.eof(); }
    bool bof() const { return rows_.bof(); }
    void moveFirst() { rows_.moveFirst(); }
    void moveNext() { rows_.moveNext(); }
    int recordCount() const { return rows_.recordCount(); }
    // Field of the current row by name, without regard to case. Throws
    // tds::db::DbError at the end, for an unknown name or when closed.
    const tds::db::Value& field(const QString& name) const;
    QString text(const QString& name) const { return field(name).toText(); }
    const tds::db::Recordset& rows() const { return rows_; }

    LOCKTYPES lockType() const { return lockType_; }
    CURSORTYPES cursorType() const { return cursorType_; }
    OPENTRECORDSETOPTIONS options() const { return options_; }
    const QString& source() const { return source_; }
    // True while the recordset holds a connection that is open.
    bool hasOpenConnection() const;

private:
    friend class CDataAccess;
    tds::db::Recordset rows_;
    std::shared_ptr<DaConnection> connection_;
    bool open_ = false;
    LOCKTYPES lockType_ = LT_BatchOptimistic;
    CURSORTYPES cursorType_ = CT_Keyset;
    OPENTRECORDSETOPTIONS options_ = OO_UseDefault;
    QString source_;
};

// What a member hands back in its recordset argument: a new recordset, or
// none (null) after a failure.
using RecordsetRef = std::shared_ptr<Recordset>;

class CDataAccess {
public:
    CDataAccess() = default;
    // Closes the cached connection; a transaction connection is let go
    // without commit or rollback (a connection that nothing else holds is
    // closed, and an open transaction on it is then rolled back by the
    // database).
    ~CDataAccess();
    CDataAccess(const CDataAccess&) = delete;
    CDataAccess& operator=(const CDataAccess&) = delete;

    // 1. Begins a transaction: on a new connection opened on `connect`, or
    //    with an empty `connect` on the cached connection itself.
    bool BeginTrans(const QString& connect = QString());
    // 2. Closes the cached connection, then caches a new one opened on
    //    `connect` (an empty `connect` only drops the cached one).
    bool CacheConnection(const QString& connect = QString());
    // 2b. Caches a connection the client keeps itself (see OpenShared):
    //     calls with an empty connection text run on it, so the client's
    //     statements and the instance's see each other's rows. Dropping it
    //     (a later CacheConnection or ShareConnection, the instance's end)
    //     lets it go without closing it.
    bool ShareConnection(std::shared_ptr<DaConnection> connection);
    // Opens a connection on `connect` for a client that keeps it and hands
    // it to instances with ShareConnection. Raises DataAccessError.
    static std::shared_ptr<DaConnection> OpenShared(const QString& connect);
    // 3. Commits the transaction; TT_DropConnection closes and lets go the
    //    transaction connection.
    bool CommitTrans(TRANSTYPES keepOpen = TT_DropConnection);
    // 4. Runs one statement on the call connection (see GetRecordset); the
    //    rows it changed become RecordsAffected. Values from input go in
    //    `params`, bound to the statement's "?" placeholders.
    bool ExecQuery(const QString& connect, const QString& sqlQuery, const tds::db::Params& params = {});
    // 5. Puts a new recordset into `recordset`, open on the rows of
    //    `sqlQuery` and on its first row (at the end when there are none).
    //    The call connection: a connection opened on `connect` for this call
    //    (it stays with the recordset), or the cached connection when
    //    `connect` is empty.
    bool GetRecordset(const QString& connect, const QString& sqlQuery, RecordsetRef& recordset,
                      const tds::db::Params& params = {});
    // 6. Whether a transaction was begun and not yet ended (no count).
    bool IsInTransaction() const { return inTransaction_; }
    // 7. Rows changed by the last ExecQuery that completed (0 before any).
    int RecordsAffected() const { return recordsAffected_; }
    // 8. A new recordset on the transaction connection. LockType 0 means
    //    LT_BatchOptimistic.
    bool OpenTRecordset(const QString& sqlQuery, RecordsetRef& recordset, int lockType = LT_Optimistic,
                        OPENTRECORDSETOPTIONS options = OO_UseDefault, const tds::db::Params& params = {});
    // 9. Batch writing of a recordset's pending changes. The recordsets of
    //    this layer are read-only and hold none: after taking the call
    //    connection this raises an error that says so.
    bool PutRecordset(const QString& connect, RecordsetRef& recordset);
    // 10. Closes the recordset; the caller's reference stays.
    bool CloseTRecordset(RecordsetRef& recordset);
    // 11. Rolls back the transaction; TT_DropConnection as in CommitTrans.
    bool RollbackTrans(TRANSTYPES keepOpen = TT_DropConnection);
    // 12. Opens and closes a connection on `connect` to prove the database
    //     can be reached; an empty `connect` opens nothing.
    bool DataComponentsInstalled(const QString& connect = QString());

    // ---- for tests and diagnostics
    bool HasCachedConnection() const { return bool(cached_); }
    bool CachedConnectionOpen() const { return cached_ && cached_->db.isOpen(); }
    bool HasTransConnection() const { return bool(trans_); }
    bool TransIsCached() const { return trans_ && trans_ == cached_; }
    // Connections of this class open in the process right now.
    static int OpenConnections();

    // The database file and key of a connection string ("" when absent).
    struct ConnectInfo {
        QString dataSource;
        QString key;
        bool hasKey = false;
    };
    static ConnectInfo ParseConnect(const QString& connect);

private:
    std::shared_ptr<DaConnection> openConnection(const QString& connect);
    static void openOn(DaConnection& c, const QString& connect);
    std::shared_ptr<DaConnection> callConnection(const QString& connect, bool& openedForCall);
    void endTrans(bool commit, TRANSTYPES keepOpen);

    std::shared_ptr<DaConnection> cached_;
    bool cachedShared_ = false;   // the client's own: never closed here
    std::shared_ptr<DaConnection> trans_;
    bool inTransaction_ = false;
    int recordsAffected_ = 0;
};

} // namespace DatagateLib
