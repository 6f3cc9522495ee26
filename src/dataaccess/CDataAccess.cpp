#include "dataaccess/CDataAccess.h"

#include <atomic>
#include <QStringList>
#include "platform/core/settings.h"

namespace DatagateLib {

namespace {

std::atomic<int> g_open{0};

// The run time's error for a member that needs an object the instance does
// not hold (no cached or transaction connection, no recordset).
constexpr int kNoObject = 91;
const char* kNoObjectText = "Object variable or With block variable not set";

[[noreturn]] void raiseNoObject() { throw DataAccessError(kNoObject, QString::fromUtf8(kNoObjectText)); }

// Raises the failure again under the class's source, keeping its number
// and description.
[[noreturn]] void raiseAgain(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const DataAccessError&) {
        throw;
    } catch (const tds::db::DbError& d) {
        throw DataAccessError(d.code(), d.message());
    } catch (const std::exception& x) {
        throw DataAccessError(0, QString::fromUtf8(x.what()));
    } catch (...) {
        throw DataAccessError(0, QStringLiteral("Unknown failure."));
    }
}

void closeConn(DaConnection& c) {
    if (c.db.isOpen()) {
        c.db.close();
        --g_open;
    }
    c.depth = 0;
}

void beginOn(DaConnection& c) {
    if (c.depth == 0) {
        c.db.beginTrans();
    } else {
        c.db.execute(QStringLiteral("SAVEPOINT datagate_%1").arg(c.depth));
    }
    ++c.depth;
}

void endOn(DaConnection& c, bool commit) {
    if (c.depth <= 1) {
        // The layer's own statements, so that ending with no transaction in
        // progress fails with the layer's error.
        c.db.execute(commit ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
        c.depth = 0;
        return;
    }
    const QString name = QStringLiteral("datagate_%1").arg(c.depth - 1);
    if (!commit) c.db.execute(QStringLiteral("ROLLBACK TO ") + name);
    c.db.execute(QStringLiteral("RELEASE ") + name);
    --c.depth;
}

} // namespace

DaConnection::DaConnection() = default;
DaConnection::~DaConnection() { closeConn(*this); }

// ------------------------------------------------------------- Recordset

void Recordset::close() {
    rows_ = tds::db::Recordset();
    connection_.reset();
    open_ = false;
}

const tds::db::Value& Recordset::field(const QString& name) const {
    if (!open_) throw tds::db::DbError(QStringLiteral("Operation is not allowed when the object is closed."), 3704);
    return rows_.field(name);
}

bool Recordset::hasOpenConnection() const { return connection_ && connection_->db.isOpen(); }

// ------------------------------------------------------------ CDataAccess

CDataAccess::~CDataAccess() {
    // No caller can receive a failure here; the connections go in any case.
    try {
        if (cached_ && !cachedShared_) closeConn(*cached_);
    } catch (...) {
    }
    cached_.reset();
    trans_.reset();
}

int CDataAccess::OpenConnections() { return g_open.load(); }

CDataAccess::ConnectInfo CDataAccess::ParseConnect(const QString& connect) {
    ConnectInfo info;
    const QStringList parts = connect.split(u';', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const int eq = part.indexOf(u'=');
        if (eq < 0) continue;
        const QString name = part.left(eq).trimmed();
        QString value = part.mid(eq + 1).trimmed();
        if (value.size() >= 2 && ((value.startsWith(u'"') && value.endsWith(u'"')) ||
                                  (value.startsWith(u'\'') && value.endsWith(u'\''))))
            value = value.mid(1, value.size() - 2);
        if (name.compare(QLatin1String("Data Source"), Qt::CaseInsensitive) == 0) {
            info.dataSource = value;
        } else if (name.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0 ||
                   name.compare(QLatin1String("Pwd"), Qt::CaseInsensitive) == 0 ||
                   name.compare(QLatin1String("Jet OLEDB:Database Password"), Qt::CaseInsensitive) == 0) {
            info.key = value;
            info.hasKey = true;
        }
    }
    return info;
}

void CDataAccess::openOn(DaConnection& c, const QString& connect) {
    const ConnectInfo info = ParseConnect(connect);
    if (info.dataSource.isEmpty())
        throw DataAccessError(14, QStringLiteral("The connection string names no data source."));
    c.db.open(info.dataSource, info.hasKey ? info.key : tds::settings::databasePassword());
    ++g_open;
    c.depth = 0;
}

std::shared_ptr<DaConnection> CDataAccess::openConnection(const QString& connect) {
    auto c = std::make_shared<DaConnection>();
    openOn(*c, connect);
    return c;
}

std::shared_ptr<DaConnection> CDataAccess::callConnection(const QString& connect, bool& openedForCall) {
    openedForCall = !connect.isEmpty();
    if (openedForCall) return openConnection(connect);
    return cached_;   // whatever state it is in; none when none is cached
}

// 1
bool CDataAccess::BeginTrans(const QString& connect) {
    try {
        if (!connect.isEmpty()) {
            if (trans_) {
                closeConn(*trans_);   // without commit or rollback
                trans_.reset();
            }
            // Held before it is opened: a failed open keeps the new, unopened
            // connection as the transaction connection.
            trans_ = std::make_shared<DaConnection>();
            openOn(*trans_, connect);
        } else {
            trans_ = cached_;
        }
        if (!trans_) raiseNoObject();
        beginOn(*trans_);
        inTransaction_ = true;
        return true;
    } catch (...) {
        raiseAgain(std::current_exception());
    }
}

// 2
bool CDataAccess::CacheConnection(const QString& connect) {
    try {
        if (cached_) {
            if (!cachedShared_) closeConn(*cached_);
            cached_.reset();
            cachedShared_ = false;
        }
        if (!connect.isEmpty()) cached_ = openConnection(connect);
        return true;
    } catch (...) {
        cached_.reset();
        cachedShared_ = false;
        raiseAgain(std::current_exception());
    }
}

bool CDataAccess::ShareConnection(std::shared_ptr<DaConnection> connection) {
    try {
        if (cached_ && !cachedShared_) closeConn(*cached_);
        cached_ = std::move(connection);
        cachedShared_ = bool(cached_);
        return true;
    } catch (...) {
        cached_.reset();
        cachedShared_ = false;
        raiseAgain(std::current_exception());
    }
}

std::shared_ptr<DaConnection> CDataAccess::OpenShared(const QString& connect) {
    try {
        auto c = std::make_shared<DaConnection>();
        openOn(*c, connect);
        return c;
    } catch (...) {
        raiseAgain(std::current_exception());
    }
}

void CDataAccess::endTrans(bool commit, TRANSTYPES keepOpen) {
    if (!trans_) raiseNoObject();
    endOn(*trans_, commit);
    if (keepOpen == TT_DropConnection) {
        if (!(cachedShared_ && trans_ == cached_)) closeConn(*trans_);
        trans_.reset();
    }
    inTransaction_ = false;
}

// 3
bool CDataAccess::CommitTrans(TRANSTYPES keepOpen) {
    try {
        endTrans(true, keepOpen);
        return true;
    } catch (...) {
        raiseAgain(std::current_exception());
    }
}

// 4
bool CDataAccess::ExecQuery(const QString& connect, const QString& sqlQuery, const tds::db::Params& params) {
    std::shared_ptr<DaConnection> c;
    bool forCall = false;
    try {
        c = callConnection(connect, forCall);
        if (!c) raiseNoObject();
        recordsAffected_ = c->db.execute(sqlQuery, params);
        if (forCall) closeConn(*c);
        return true;
    } catch (...) {
        if (forCall && c) {
            try { closeConn(*c); } catch (...) {}
        }
        raiseAgain(std::current_exception());
    }
}

// 5
bool CDataAccess::GetRecordset(const QString& connect, const QString& sqlQuery, RecordsetRef& recordset,
                               const tds::db::Params& params) {
    std::shared_ptr<DaConnection> c;
    bool forCall = false;
    try {
        c = callConnection(connect, forCall);
        recordset = std::make_shared<Recordset>();   // the caller's object is let go, not closed
        if (!c) raiseNoObject();
        recordset->rows_ = c->db.query(sqlQuery, params);
        recordset->connection_ = c;
        recordset->open_ = true;
        recordset->cursorType_ = CT_Keyset;
        recordset->lockType_ = LT_BatchOptimistic;
        recordset->options_ = OO_UseDefault;
        recordset->source_ = sqlQuery;
        if (recordset->recordCount() != 0) recordset->moveFirst();
        return true;
    } catch (...) {
        recordset.reset();
        if (forCall && c) {
            try { closeConn(*c); } catch (...) {}
        }
        raiseAgain(std::current_exception());
    }
}

// 8
bool CDataAccess::OpenTRecordset(const QString& sqlQuery, RecordsetRef& recordset, int lockType,
                                 OPENTRECORDSETOPTIONS options, const tds::db::Params& params) {
    try {
        if (lockType == 0) lockType = LT_BatchOptimistic;
        recordset = std::make_shared<Recordset>();
        recordset->connection_ = trans_;
        recordset->cursorType_ = CT_Keyset;
        recordset->lockType_ = LOCKTYPES(lockType);
        recordset->options_ = options;
        if (!trans_) raiseNoObject();
        recordset->rows_ = trans_->db.query(sqlQuery, params);
        recordset->open_ = true;
        recordset->source_ = sqlQuery;
        if (recordset->recordCount() != 0) recordset->moveFirst();
        return true;
    } catch (...) {
        recordset.reset();
        raiseAgain(std::current_exception());
    }
}

// 9
bool CDataAccess::PutRecordset(const QString& connect, RecordsetRef& recordset) {
    std::shared_ptr<DaConnection> c;
    bool forCall = false;
    try {
        c = callConnection(connect, forCall);
        if (!c || !recordset) raiseNoObject();
        throw DataAccessError(3251, QStringLiteral("Batch writing is not supported: recordsets are read-only "
                                                   "and hold no changes to write."));
    } catch (...) {
        if (forCall && c) {
            try { closeConn(*c); } catch (...) {}
        }
        raiseAgain(std::current_exception());
    }
}

// 10
bool CDataAccess::CloseTRecordset(RecordsetRef& recordset) {
    try {
        if (!recordset) raiseNoObject();
        if (!recordset->isOpen())
            throw DataAccessError(3704, QStringLiteral("Operation is not allowed when the object is closed."));
        recordset->close();
        return true;
    } catch (...) {
        raiseAgain(std::current_exception());
    }
}

// 11
bool CDataAccess::RollbackTrans(TRANSTYPES keepOpen) {
    try {
        endTrans(false, keepOpen);
        return true;
    } catch (...) {
        raiseAgain(std::current_exception());
    }
}

// 12
bool CDataAccess::DataComponentsInstalled(const QString& connect) {
    try {
        if (!connect.isEmpty()) {
            DaConnection c;
            openOn(c, connect);
            closeConn(c);
        }
        return true;
    } catch (...) {
        raiseAgain(std::current_exception());
    }
}

} // namespace DatagateLib
