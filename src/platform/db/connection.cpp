#include "platform/db/connection.h"

#include <sqlite3.h>
#include <cerrno>
#include <cstring>
#include <string>
#include <deque>
#include <unordered_map>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <unistd.h>
#include "platform/core/protect.h"
#include "platform/db/sealedtemp.h"
#include <QUrl>
#include <QRegularExpression>

namespace tds::db {

// ---------------------------------------------------------------- Recordset

Recordset::Recordset(QStringList names, std::vector<std::vector<Value>> rows)
    : names_(std::move(names)), rows_(std::move(rows)) {}

int Recordset::indexOf(const QString& name) const {
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

const Value& Recordset::field(const QString& name) const {
    int i = indexOf(name);
    if (i < 0) throw DbError(QStringLiteral("Item cannot be found in the collection: field %1.").arg(name));
    return field(i);
}

const Value& Recordset::field(int index) const {
    if (pos_ < 0 || pos_ >= int(rows_.size()))
        throw DbError(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    if (index < 0 || index >= int(names_.size()))
        throw DbError(QStringLiteral("Item cannot be found in the collection: field %1.").arg(index));
    return rows_[size_t(pos_)][size_t(index)];
}

// --------------------------------------------------------------- Statement

namespace {

// The UTF-8 texts of a run's parameters, one after another in one buffer,
// bound without a copy: held until the statement is reset (the buffer is
// the statement lease's). One buffer a run, not one allocation a text: a
// grid save binds some fifty texts a row.
using BoundTexts = std::string;

void bindAll(sqlite3_stmt* s, const Params& params, sqlite3* db, const QString& path, BoundTexts& texts) {
    int expected = sqlite3_bind_parameter_count(s);
    if (expected != int(params.size()))
        throw DbError(QStringLiteral("%1: the statement takes %2 values, %3 were given.")
                          .arg(QFileInfo(path).fileName()).arg(expected).arg(params.size()));
    // Room for every text at its longest (three bytes a UTF-16 unit), made
    // once, so that no bound text moves.
    size_t room = 0;
    for (const Value& v : params)
        if (const QString* t = v.textIf()) room += size_t(t->size()) * 3;
    // Every byte bound is written below first: no need to clear the buffer.
    if (texts.size() < room) texts.resize(room);
    size_t used = 0;
    for (int i = 0; i < int(params.size()); ++i) {
        const Value& v = params[size_t(i)];
        int rc = SQLITE_OK;
        switch (v.type()) {
        case Value::Type::Null: rc = sqlite3_bind_null(s, i + 1); break;
        case Value::Type::Integer: rc = sqlite3_bind_int64(s, i + 1, v.toInt64()); break;
        case Value::Type::Real: rc = sqlite3_bind_double(s, i + 1, v.toDouble()); break;
        case Value::Type::Text: {
            const QString& t = *v.textIf();
            char* const out = texts.data() + used;
            qsizetype n = 0;
            const QChar* u = t.constData();
            while (n < t.size() && u[n].unicode() < 0x80) {
                out[n] = char(u[n].unicode());
                ++n;
            }
            if (n < t.size()) {   // beyond ASCII: Qt's own conversion
                const QByteArray b = t.toUtf8();
                std::memcpy(out, b.constData(), size_t(b.size()));
                n = b.size();
            }
            used += size_t(n);
            rc = sqlite3_bind_text(s, i + 1, out, int(n), SQLITE_STATIC);
            break;
        }
        case Value::Type::Blob: {
            QByteArray b = v.toBlob();
            rc = sqlite3_bind_blob(s, i + 1, b.constData(), b.size(), SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK)
            throw DbError(QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), QString::fromUtf8(sqlite3_errmsg(db))), rc);
    }
}

Value columnValue(sqlite3_stmt* s, int i) {
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER: return Value((long long)sqlite3_column_int64(s, i));
    case SQLITE_FLOAT: return Value(sqlite3_column_double(s, i));
    case SQLITE_TEXT:
        return Value(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                                       sqlite3_column_bytes(s, i)));
    case SQLITE_BLOB:
        return Value::blob(QByteArray(static_cast<const char*>(sqlite3_column_blob(s, i)),
                                      sqlite3_column_bytes(s, i)));
    default: return Value();
    }
}

} // namespace

// A connection is used by one thread at a time (its statement cache is its
// own), so SQLite need not lock the connection around every call: a grid's
// load and save make a dozen calls per cell.
constexpr int kThreading = SQLITE_OPEN_NOMUTEX;

// ---------------------------------------------------------- statement cache

struct Connection::StatementCache {
    struct Entry {
        sqlite3_stmt* stmt = nullptr;
        bool busy = false;
    };
    static constexpr size_t kMax = 256;
    std::unordered_map<QByteArray, Entry> entries;
    // The texts a save passes again for every grid row, known by their
    // storage: a text held here can be neither changed nor freed, so the
    // same storage and length are the same statement. Spares converting and
    // hashing a long statement for every row.
    struct Known {
        QString sql;
        Entry* entry;
    };
    std::unordered_map<const QChar*, Known> byText;

    void remember(const QString& sql, Entry* e) {
        if (byText.size() >= kMax) byText.clear();
        byText[sql.constData()] = {sql, e};
    }
    // Makes room for new statements: the idle ones go, a statement still
    // running (an outer read whose rows run statements of their own) stays.
    void evictIdle() {
        byText.clear();
        for (auto it = entries.begin(); it != entries.end();) {
            if (it->second.busy) {
                ++it;
                continue;
            }
            sqlite3_finalize(it->second.stmt);
            it = entries.erase(it);
        }
    }
    void clear() {
        byText.clear();
        for (auto& [sql, e] : entries) sqlite3_finalize(e.stmt);
        entries.clear();
    }
    ~StatementCache() { clear(); }

    // The bound-text buffers of the runs under way, one per level of
    // nesting (a run inside another's rows takes the next), kept for the
    // next runs so that a save's rows reuse their memory. A deque: a buffer
    // added for a deeper run moves none of those the outer runs are bound
    // from (a short text lives inside its string).
    std::deque<BoundTexts> texts;
    size_t textsInUse = 0;
};

// A prepared statement for one run: taken from the cache (or prepared and
// kept there), reset and unbound when the run ends, failed or not.
class StatementLease {
public:
    StatementLease(Connection& c, const QString& sql, const QString& what) : c_(c) {
        if (!c_.cache_) c_.cache_ = std::make_unique<Connection::StatementCache>();
        auto& cache = *c_.cache_;
        const auto known = cache.byText.find(sql.constData());
        if (known != cache.byText.end() && known->second.sql.size() == sql.size() && !known->second.entry->busy) {
            take(known->second.entry);
            return;
        }
        QByteArray q = sql.toUtf8();
        auto& entries = cache.entries;
        auto it = entries.find(q);
        if (it != entries.end() && !it->second.busy) {
            take(&it->second);
            cache.remember(sql, entry_);
            return;
        }
        int rc = sqlite3_prepare_v2(c_.db_, q.constData(), int(q.size()), &s, nullptr);
        if (rc != SQLITE_OK) {
            if (s) sqlite3_finalize(s);
            s = nullptr;
            c_.fail(what, rc);
        }
        if (!s || it != entries.end()) return;   // empty statement, or the cached one is in use: run uncached
        if (entries.size() >= Connection::StatementCache::kMax) cache.evictIdle();
        entry_ = &entries.emplace(std::move(q), Connection::StatementCache::Entry{s, true}).first->second;
        cache.remember(sql, entry_);
    }
    ~StatementLease() {
        if (s) {
            if (entry_) {
                sqlite3_reset(s);
                sqlite3_clear_bindings(s);
                entry_->busy = false;
            } else {
                sqlite3_finalize(s);
            }
        }
        // The statement no longer points into the buffer.
        if (texts_) --c_.cache_->textsInUse;
    }
    StatementLease(const StatementLease&) = delete;
    StatementLease& operator=(const StatementLease&) = delete;
    sqlite3_stmt* s = nullptr;

    // The buffer this run's texts are bound from, until the lease ends.
    BoundTexts& texts() {
        if (!texts_) {
            auto& cache = *c_.cache_;
            if (cache.texts.size() <= cache.textsInUse) cache.texts.resize(cache.textsInUse + 1);
            texts_ = &cache.texts[cache.textsInUse++];
        }
        return *texts_;
    }

private:
    void take(Connection::StatementCache::Entry* e) {
        entry_ = e;
        entry_->busy = true;
        s = entry_->stmt;
    }
    Connection& c_;
    Connection::StatementCache::Entry* entry_ = nullptr;
    BoundTexts* texts_ = nullptr;
};

// -------------------------------------------------------------- Connection

Connection::Connection() = default;
Connection::~Connection() { close(); }

Connection::Connection(Connection&& o) noexcept
    : db_(o.db_), path_(std::move(o.path_)), cache_(std::move(o.cache_)) {
    o.db_ = nullptr;
}

Connection& Connection::operator=(Connection&& o) noexcept {
    if (this != &o) {
        close();
        db_ = o.db_;
        path_ = std::move(o.path_);
        cache_ = std::move(o.cache_);
        o.db_ = nullptr;
    }
    return *this;
}

// A write needs the folder as well as the file: the journal is made beside
// the file. SQLite says only "unable to open database file" (or "attempt to
// write a readonly database"), which a user cannot act on.
QString unwritableDataText(const QString& path) {
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    QTemporaryFile probe(folder + QStringLiteral("/.write-test-XXXXXX"));
    if (!probe.open())
        return QStringLiteral("The data folder %1 cannot be written, so the database file %2 cannot be changed "
                              "(its journal is made beside it). Let this user write to the folder, not only to the file.")
            .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(path));
    if (file.exists() && !file.isWritable())
        return QStringLiteral("The database file %1 cannot be written: it is read-only. Let this user write to it.")
            .arg(QDir::toNativeSeparators(path));
    return QString();
}

namespace {

// Throws the message above for a failed write to a folder or file that
// cannot be written; returns for every other failure.
void throwIfUnwritable(const QString& path, const QString& what, int rc, const QString& msg) {
    const int primary = rc & 0xFF;
    if ((primary != SQLITE_CANTOPEN && primary != SQLITE_READONLY) || path.isEmpty() || path == u":memory:") return;
    const QString why = unwritableDataText(path);
    if (!why.isEmpty()) throw DbError(QStringLiteral("%1 (%2: %3)").arg(why, what, msg), rc);
}

} // namespace

void Connection::fail(const QString& what, int rc) const {
    QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
    throwIfUnwritable(path_, what, rc, msg);
    throw DbError(QStringLiteral("%1 (%2): %3").arg(what, path_, msg), rc, path_);
}

// The page cache a connection may fill: 32 MiB. A statement of a few
// thousand rows and its indexes outgrow SQLite's 2 MB, and a save that
// rewrites rows in the grid's order (not the table's) then writes a page out
// and reads and decrypts it again several times within one transaction.
static void keepPagesInMemory(sqlite3* db) {
    sqlite3_exec(db, "PRAGMA cache_size = -32768;", nullptr, nullptr, nullptr);
}

// How long a statement waits for another program's lock on the file
// before it gives up: the same for opening as for every later statement.
constexpr int kBusyWaitMs = 5000;

// A file that another program holds locked (a write under way) cannot be
// read, so its key cannot be proved: that is not a wrong password, and a
// user told it is might restore a backup over good data.
static QString inUseText(const QString& path) {
    return QStringLiteral("The database file %1 cannot be opened: it is in use by another program, which has held "
                          "it locked for longer than %2 seconds. Close the other program (or let it finish its work) "
                          "and try again.").arg(path).arg(kBusyWaitMs / 1000);
}

static bool lockedByAnother(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// A file read only (to restore or merge from) with changes lying beside it
// that were never written into it: a write-ahead log (another program's
// changes, not yet in the file) or a journal (a change under way, or one a
// stopped program never finished). Read with them, the file would take them
// in and lose them from beside it; read without them, it would give rows it
// does not hold, or half a change. Such a file is not read at all. A log is
// looked for before the file is read; a journal once SQLite, reading the
// file, has found it unfinished (`unfinishedJournal`): the journal of a
// file another program is changing now is waited for, as its lock is.
static void refuseChangesBeside(const QString& path, bool unfinishedJournal) {
    const QString wal = path + QStringLiteral("-wal"), journal = path + QStringLiteral("-journal");
    QString beside, what;
    if (QFileInfo(wal).size() > 0) {
        beside = wal;
        what = QStringLiteral("changes that another program made to it and has not yet written into it. They are not "
                              "applied here: nothing has been changed, neither the database nor these two files. Let the "
                              "program that made the changes finish with the file (it then writes them into it), or "
                              "choose another file.");
    } else if (unfinishedJournal && QFileInfo(journal).size() > 0) {
        beside = journal;
        what = QStringLiteral("the journal of a change to it that was never finished (the program changing it was "
                              "stopped). The change is neither finished nor undone here: nothing has been changed, "
                              "neither the database nor these two files. Open the file once in the installation that "
                              "made it (which undoes the unfinished change), or choose another file.");
    } else {
        return;
    }
    throw DbError(QStringLiteral("The data file %1 cannot be read as it stands: beside it lies %2, %3")
                      .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(beside), what),
                  SQLITE_READONLY_ROLLBACK, path);
}

bool DbError::changesBeside() const { return code_ == SQLITE_READONLY_ROLLBACK; }

bool DbError::diskFull() const { return (code_ & 0xFF) == SQLITE_FULL; }

bool DbError::lockedByAnother() const { return tds::db::lockedByAnother(code_); }

QString DbError::plainText(const QString& consequence) const {
    const QString file = QDir::toNativeSeparators(path_);
    if (diskFull()) {
        const QString folder =
            path_.isEmpty() ? QString() : u' ' + QDir::toNativeSeparators(QFileInfo(path_).absolutePath());
        return QStringLiteral("The disk that holds the Data folder%1 is full: %2\n\n"
                              "Free some space on that disk and try again.").arg(folder, consequence);
    }
    if (lockedByAnother()) {
        // A lock met on opening is told as such already.
        if (path_.isEmpty()) return message_;
        return QStringLiteral("The data file %1 is in use by another program (another copy of this program saving, "
                              "perhaps), which has held it locked for longer than %2 seconds: %3\n\n"
                              "Let the other program finish its work (or close it) and try again.")
            .arg(file).arg(kBusyWaitMs / 1000).arg(consequence);
    }
    return QString();
}

static void applyKey(sqlite3* db, const QString& key) {
    QByteArray k = key.toUtf8();
    sqlite3_key(db, k.constData(), k.size());
    // The key is copied by the library; wipe ours.
    k.fill('\0');
}

// The name SQLite is given for a file: as it is, but never taken for a URI
// (the connections read URIs, for the read-only attachment).
static QByteArray fileName(const QString& path) {
    if (path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) return QFile::encodeName(QFileInfo(path).absoluteFilePath());
    return path.toUtf8();
}

// ------------------------------------------------------- files read only
//
// A file read only (a backup or another installation's data file) is never
// changed, nor is anything made beside it. Two kinds need more than a
// read-only open:
// - a file whose header says it keeps a write-ahead log: SQLite would make
//   the log and its index (-wal, -shm) beside it to read it, and leave them
//   there. Such a file is read through a file layer that never makes a log
//   (the first read then fails with SQLITE_CANTOPEN), and then read as
//   immutable, the file alone (a log with changes in it is refused before,
//   see refuseChangesBeside);
// - a file of another page size (an installation set up with one): it does
//   not open with the default, which looks like another password. The
//   page sizes the file's length allows are tried in turn.

namespace {

sqlite3_vfs* baseVfs = nullptr;

int openWithoutLog(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    if (flags & SQLITE_OPEN_WAL) {
        file->pMethods = nullptr;
        return SQLITE_CANTOPEN;
    }
    return baseVfs->xOpen(baseVfs, name, file, flags, outFlags);
}

// The system's own file layer but for its open, which refuses to open (and
// so to make) a write-ahead log. (The system's by name: a layer set as the
// default for a while, as tests set one, may be gone when a file opens.)
const char* noLogVfs() {
    static sqlite3_vfs vfs;
    static const bool registered = [] {
        baseVfs = sqlite3_vfs_find("unix");
        if (!baseVfs) baseVfs = sqlite3_vfs_find(nullptr);
        if (!baseVfs) return false;
        vfs = *baseVfs;
        vfs.zName = "tds_nolog";
        vfs.pNext = nullptr;
        vfs.xOpen = &openWithoutLog;
        return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    }();
    return registered ? vfs.zName : nullptr;
}

// SQLCipher's page size unless one is set.
constexpr int kDefaultPageSize = 1024;

} // namespace

// How a file read only is opened: its page size (0: the default) and
// whether it is read as immutable.
struct ReadOnlyPlan {
    int pageSize = 0;
    bool immutable = false;
};

// The file as a URI opened read-only, by the plan.
static QString readOnlyUri(const QString& path, const ReadOnlyPlan& plan) {
    QString uri = QString::fromLatin1(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded());
    if (plan.immutable) return uri + QStringLiteral("?mode=ro&immutable=1");
    uri += QStringLiteral("?mode=ro");
    if (const char* vfs = noLogVfs()) uri += QStringLiteral("&vfs=") + QLatin1String(vfs);
    return uri;
}

// The page sizes a file of `size` bytes may have besides the default, the
// usual ones first.
static std::vector<int> otherPageSizes(qint64 size) {
    std::vector<int> out;
    for (int s : {4096, 8192, 16384, 32768, 65536, 2048, 512})
        if (size > 0 && size % s == 0) out.push_back(s);
    return out;
}

// Opens `path` by the plan on a handle of its own and reads its schema: the
// SQLite result (the handle closed again). A result of SQLITE_CANTOPEN on a
// plan that is not immutable means the file keeps a log.
static int tryReadOnly(const QString& path, const QString& key, const ReadOnlyPlan& plan) {
    sqlite3* h = nullptr;
    const QByteArray uri = readOnlyUri(path, plan).toUtf8();
    int rc = sqlite3_open_v2(uri.constData(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | kThreading, nullptr);
    if (rc == SQLITE_OK) {
        QByteArray k = key.toUtf8();
        sqlite3_key(h, k.constData(), k.size());
        k.fill('\0');
        if (plan.pageSize != 0) {
            const QByteArray pragma = "PRAGMA cipher_page_size = " + QByteArray::number(plan.pageSize) + ";";
            sqlite3_exec(h, pragma.constData(), nullptr, nullptr, nullptr);
        }
        sqlite3_busy_timeout(h, kBusyWaitMs);
        rc = sqlite3_exec(h, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    }
    sqlite3_close(h);
    return rc;
}

// The plan a file read only opens by: the default, or, when that is taken
// for a wrong key, the page size that opens it; a file that keeps a log is
// read immutable. Returns false when no page size opens it.
static bool findReadOnlyPlan(const QString& path, const QString& key, ReadOnlyPlan& plan) {
    for (int size : otherPageSizes(QFileInfo(path).size())) {
        ReadOnlyPlan p{size, false};
        int rc = tryReadOnly(path, key, p);
        if ((rc & 0xFF) == SQLITE_CANTOPEN) {
            p.immutable = true;
            rc = tryReadOnly(path, key, p);
        }
        if (rc == SQLITE_OK) {
            plan = p;
            return true;
        }
        if ((rc & 0xFF) != SQLITE_NOTADB) return false;
    }
    return false;
}

void Connection::open(const QString& path, const QString& key, Access access) {
    sealTemporaryFiles();
    close();
    path_ = path;
    if (!QFileInfo::exists(path))
        throw DbError(QStringLiteral("The database file %1 was not found.").arg(path), SQLITE_CANTOPEN);
    // A file this user may not read proves nothing of its password.
    if (QFileInfo(path).isDir())
        throw DbError(QStringLiteral("The database file %1 cannot be opened: it is a folder, not a file.").arg(path),
                      SQLITE_PERM, path);
    // (Asked of the system, not by opening the file: closing a descriptor
    // of it would drop the locks another connection of this process holds.)
    if (::access(QFile::encodeName(path).constData(), R_OK) != 0)
        throw DbError(QStringLiteral("The database file %1 cannot be opened: this user may not read it (%2). Let this "
                                     "user read it, or open it as the user it belongs to.")
                          .arg(path, QString::fromLocal8Bit(std::strerror(errno))),
                      SQLITE_PERM, path);
    const bool readOnly = access == Access::ReadOnly;
    if (readOnly) refuseChangesBeside(path, false);
    // A data file written here is its owner's only, and so are the journals
    // SQLite makes beside it (they take the file's mode); a file made
    // before that rule is made so now.
    else protect::ownerOnly(path);
    // SQLite takes an empty file for a new database and would make tables in
    // it on the first write: a data file cut to nothing is damaged, not new.
    const qint64 size = QFileInfo(path).size();
    if (size == 0)
        throw DbError(QStringLiteral("The database file %1 cannot be opened: it is empty (0 bytes), so it is damaged. "
                                     "Restore it from a backup.").arg(path), SQLITE_CORRUPT, path);
    // The same for a file shorter than the smallest page (512 bytes): SQLite
    // reads it as a database without tables.
    if (size < 512)
        throw DbError(QStringLiteral("The database file %1 cannot be opened: it holds only %2 bytes, less than one "
                                     "page of a database, so it is damaged. Restore it from a backup.")
                          .arg(path).arg(size), SQLITE_CORRUPT, path);
    // A database is whole pages, each a power of two of at least 512 bytes:
    // a file of another length was cut short (SQLite would read what is
    // left, and find the loss only at a page it lacks).
    if (size % 512 != 0)
        throw DbError(QStringLiteral("The database file %1 cannot be opened: it is cut short (%2 bytes, not a whole "
                                     "number of pages), so it is damaged, or it is not a data file at all. Restore it "
                                     "from a backup.")
                          .arg(path).arg(size), SQLITE_CORRUPT, path);
    // Opens the handle by the plan and reads the schema, which proves the
    // key: a wrong one (or a file that is not a database) fails there. The
    // handle stays open only when the read succeeds.
    auto openBy = [&](const ReadOnlyPlan& plan) {
        const QByteArray p = readOnly ? readOnlyUri(path, plan).toUtf8() : fileName(path);
        int rc = sqlite3_open_v2(p.constData(), &db_,
                                 (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_URI | kThreading, nullptr);
        if (rc != SQLITE_OK) {
            QString msg = QString::fromUtf8(sqlite3_errstr(rc));
            if (db_) { sqlite3_close(db_); db_ = nullptr; }
            throw DbError(QStringLiteral("The database file %1 cannot be opened: %2").arg(path, msg), rc);
        }
        applyKey(db_, key);
        if (plan.pageSize != 0) {
            const QByteArray pragma = "PRAGMA cipher_page_size = " + QByteArray::number(plan.pageSize) + ";";
            sqlite3_exec(db_, pragma.constData(), nullptr, nullptr, nullptr);
        }
        // Another program's lock is waited for here as by every statement.
        sqlite3_busy_timeout(db_, kBusyWaitMs);
        rc = sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
        }
        return rc;
    };
    ReadOnlyPlan plan;
    int rc = openBy(plan);
    if (readOnly && (rc & 0xFF) == SQLITE_CANTOPEN) {
        plan.immutable = true;   // its header says it keeps a log
        rc = openBy(plan);
    } else if (readOnly && (rc & 0xFF) == SQLITE_NOTADB && findReadOnlyPlan(path, key, plan)) {
        rc = openBy(plan);
    }
    if (rc != SQLITE_OK) {
        if (lockedByAnother(rc)) throw DbError(inUseText(path), rc);
        if (readOnly && (rc & 0xFF) == SQLITE_READONLY) refuseChangesBeside(path, true);
        // The key opened the first page, but the pages it leads to do not
        // hold together: the file is damaged, whatever its password.
        if ((rc & 0xFF) == SQLITE_CORRUPT)
            throw DbError(QStringLiteral("The database file %1 cannot be opened: it is damaged (%2). Restore it from a "
                                         "backup.").arg(path, QString::fromUtf8(sqlite3_errstr(rc))),
                          rc, path);
        throw DbError(QStringLiteral("The database file %1 cannot be opened: it is not a data file of this "
                                     "program or its password does not match this installation's.").arg(path),
                      rc, path);
    }
    sqlite3_exec(db_, "PRAGMA foreign_keys = OFF;", nullptr, nullptr, nullptr);
    keepPagesInMemory(db_);
}

void Connection::create(const QString& path, const QString& key) {
    sealTemporaryFiles();
    close();
    path_ = path;
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("The database file %1 already exists.").arg(path), SQLITE_CANTOPEN);
    // Owner-only from its first byte (SQLite would make it as the umask
    // says); SQLite takes the empty file for a new database.
    if (path != u":memory:" && !path.isEmpty()) {
        const int fd = protect::createOwnerOnly(path, true);
        if (fd < 0)
            throw DbError(QStringLiteral("The database file %1 cannot be created: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))),
                          SQLITE_CANTOPEN);
        ::close(fd);
    }
    const QByteArray p = fileName(path);
    int rc = sqlite3_open_v2(p.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | kThreading, nullptr);
    if (rc != SQLITE_OK) {
        QString msg = QString::fromUtf8(sqlite3_errstr(rc));
        if (db_) { sqlite3_close(db_); db_ = nullptr; }
        QFile::remove(path);   // the empty file made above
        throw DbError(QStringLiteral("The database file %1 cannot be created: %2").arg(path, msg), rc);
    }
    applyKey(db_, key);
    sqlite3_busy_timeout(db_, kBusyWaitMs);
    keepPagesInMemory(db_);
}

void Connection::close() {
    if (cache_) cache_->clear();
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

int Connection::execute(const QString& sql, const Params& params) {
    if (!db_) throw DbError(QStringLiteral("The database connection is not open."));
    StatementLease st(*this, sql, QStringLiteral("Statement failed"));
    int rc = SQLITE_OK;
    if (!st.s) return 0;
    bindAll(st.s, params, db_, path_, st.texts());
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE) fail(QStringLiteral("Statement failed"), rc);
    return sqlite3_changes(db_);
}

void Connection::executeScript(const QString& sql) {
    if (!db_) throw DbError(QStringLiteral("The database connection is not open."));
    char* err = nullptr;
    QByteArray q = sql.toUtf8();
    int rc = sqlite3_exec(db_, q.constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        QString msg = err ? QString::fromUtf8(err) : QString();
        sqlite3_free(err);
        throwIfUnwritable(path_, QStringLiteral("Script failed"), rc, msg);
        throw DbError(QStringLiteral("Script failed (%1): %2").arg(path_, msg), rc);
    }
}

Recordset Connection::query(const QString& sql, const Params& params) {
    if (!db_) throw DbError(QStringLiteral("The database connection is not open."));
    StatementLease st(*this, sql, QStringLiteral("Query failed"));
    int rc = SQLITE_OK;
    if (!st.s) return Recordset();
    bindAll(st.s, params, db_, path_, st.texts());
    const int n = sqlite3_column_count(st.s);
    QStringList names;
    for (int i = 0; i < n; ++i) names << QString::fromUtf8(sqlite3_column_name(st.s, i));
    std::vector<std::vector<Value>> rows;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        std::vector<Value> row;
        row.reserve(size_t(n));
        for (int i = 0; i < n; ++i) row.push_back(columnValue(st.s, i));
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) fail(QStringLiteral("Query failed"), rc);
    return Recordset(std::move(names), std::move(rows));
}

void Connection::forEachRow(const QString& sql, const Params& params, const std::function<void(const RowView&)>& row) {
    if (!db_) throw DbError(QStringLiteral("The database connection is not open."));
    StatementLease st(*this, sql, QStringLiteral("Query failed"));
    if (!st.s) return;
    bindAll(st.s, params, db_, path_, st.texts());
    const RowView view(st.s);
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) row(view);
    if (rc != SQLITE_DONE) fail(QStringLiteral("Query failed"), rc);
}

int RowView::count() const { return sqlite3_column_count(s_); }
QString RowView::name(int column) const { return QString::fromUtf8(sqlite3_column_name(s_, column)); }
bool RowView::isNull(int column) const { return sqlite3_column_type(s_, column) == SQLITE_NULL; }
Value RowView::value(int column) const { return columnValue(s_, column); }

void RowView::valueInto(int column, Value& v) const {
    const QString* held = v.textIf();
    if (held && sqlite3_column_type(s_, column) == SQLITE_TEXT) {
        const auto* p = reinterpret_cast<const unsigned char*>(sqlite3_column_text(s_, column));
        const int n = sqlite3_column_bytes(s_, column);
        // Compared in place while the bytes are ASCII (one UTF-16 unit each);
        // a text with any other character is made afresh.
        if (p && held->size() == n) {
            const ushort* u = held->utf16();
            int i = 0;
            while (i < n && p[i] < 0x80 && u[i] == p[i]) ++i;
            if (i == n) return;
        }
    }
    v = columnValue(s_, column);
}

QString RowView::text(int column) const {
    switch (sqlite3_column_type(s_, column)) {
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s_, column)),
                                 sqlite3_column_bytes(s_, column));
    case SQLITE_INTEGER: return QString::number(sqlite3_column_int64(s_, column));
    case SQLITE_NULL: return QString();
    default: return columnValue(s_, column).toText();
    }
}

QByteArrayView RowView::textBytes(int column, QByteArray& room) const {
    switch (sqlite3_column_type(s_, column)) {
    case SQLITE_NULL: return {};
    case SQLITE_TEXT:
    // An integer's text as SQLite writes it: its digits, as QString::number gives them.
    case SQLITE_INTEGER: {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, column));
        return QByteArrayView(p, p ? sqlite3_column_bytes(s_, column) : 0);
    }
    default:
        room = text(column).toUtf8();
        return room;
    }
}

std::int64_t RowView::toInt64(int column) const {
    if (sqlite3_column_type(s_, column) == SQLITE_INTEGER) return sqlite3_column_int64(s_, column);
    return columnValue(s_, column).toInt64();
}

Decimal RowView::toDecimal(int column) const { return columnValue(s_, column).toDecimal(); }

void StoredRow::copy(const RowView& row, int columns) {
    columns_.resize(size_t(columns));
    bytes_.clear();
    for (int i = 0; i < columns; ++i) {
        const RowView::Field f = row.field(i);
        Column& c = columns_[size_t(i)];
        c.type = f.type;
        c.integer = f.integer;
        c.real = f.real;
        c.from = bytes_.size();
        c.size = size_t(f.bytes.size());
        bytes_.append(f.bytes.data(), c.size);
    }
}

void StoredRow::valueInto(int column, Value& v) const {
    const Column& c = columns_.at(size_t(column));
    const char* p = bytes_.data() + c.from;
    switch (c.type) {
    case Value::Type::Integer: v = Value((long long)c.integer); return;
    case Value::Type::Real: v = Value(c.real); return;
    case Value::Type::Blob: v = Value::blob(QByteArray(p, qsizetype(c.size))); return;
    case Value::Type::Null: v = Value(); return;
    case Value::Type::Text: break;
    }
    // Compared in place while the bytes are ASCII (one UTF-16 unit each), as
    // RowView::valueInto does; a text with any other character is made afresh.
    if (const QString* held = v.textIf(); held && held->size() == qsizetype(c.size)) {
        const ushort* u = held->utf16();
        size_t i = 0;
        while (i < c.size && static_cast<unsigned char>(p[i]) < 0x80 && u[i] == static_cast<unsigned char>(p[i])) ++i;
        if (i == c.size) return;
    }
    v = Value(QString::fromUtf8(p, qsizetype(c.size)));
}

RowView::Field RowView::field(int column) const {
    // The result's own value, read straight (a connection is used by one
    // thread at a time, which is what reading it this way asks).
    sqlite3_value* v = sqlite3_column_value(s_, column);
    Field f;
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        f.type = Value::Type::Integer;
        f.integer = sqlite3_value_int64(v);
        break;
    case SQLITE_FLOAT:
        f.type = Value::Type::Real;
        f.real = sqlite3_value_double(v);
        break;
    case SQLITE_TEXT: {
        f.type = Value::Type::Text;
        const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        f.bytes = QByteArrayView(p, p ? sqlite3_value_bytes(v) : 0);
        break;
    }
    case SQLITE_BLOB: {
        f.type = Value::Type::Blob;
        const char* p = static_cast<const char*>(sqlite3_value_blob(v));
        f.bytes = QByteArrayView(p, p ? sqlite3_value_bytes(v) : 0);
        break;
    }
    default: break;
    }
    return f;
}

Value RowView::Field::value() const {
    switch (type) {
    case Value::Type::Integer: return Value((long long)integer);
    case Value::Type::Real: return Value(real);
    case Value::Type::Text: return Value(QString::fromUtf8(bytes));
    case Value::Type::Blob: return Value::blob(QByteArray(bytes.data(), bytes.size()));
    default: return Value();
    }
}

QString RowView::Field::text() const {
    switch (type) {
    case Value::Type::Text: return QString::fromUtf8(bytes);
    case Value::Type::Integer: return QString::number(integer);
    case Value::Type::Null: return QString();
    default: return value().toText();
    }
}

QByteArrayView RowView::Field::textBytes(QByteArray& room) const {
    switch (type) {
    case Value::Type::Null: return {};
    case Value::Type::Text: return bytes;
    // An integer's digits, as SQLite writes them.
    case Value::Type::Integer: room = QByteArray::number(qlonglong(integer)); return room;
    default:
        room = text().toUtf8();
        return room;
    }
}

Value Connection::scalar(const QString& sql, const Params& params) {
    Recordset rs = query(sql, params);
    if (rs.eof() || rs.fieldCount() == 0) return Value();
    return rs.field(0);
}

void Connection::beginTrans() { execute(QStringLiteral("BEGIN")); }
namespace {
struct CommitStamp {
    QString path;   // absolute
    qint32 stamp = 0;
};
CommitStamp& commitStamp() {
    static CommitStamp s;
    return s;
}
} // namespace

void setCommitStamp(const QString& path, qint32 stamp) {
    commitStamp().path = stamp == 0 ? QString() : QFileInfo(path).absoluteFilePath();
    commitStamp().stamp = stamp;
}

qint32 commitStampOf(Connection& c) { return qint32(c.scalar(QStringLiteral("PRAGMA main.application_id")).toInt64()); }

void Connection::commitTrans() {
    const CommitStamp& s = commitStamp();
    if (s.stamp != 0 && inTransaction() && QFileInfo(path_).absoluteFilePath() == s.path)
        execute(QStringLiteral("PRAGMA main.application_id = %1").arg(s.stamp));
    execute(QStringLiteral("COMMIT"));
}
void Connection::rollbackTrans() {
    if (db_ && !sqlite3_get_autocommit(db_)) execute(QStringLiteral("ROLLBACK"));
}
bool Connection::inTransaction() const { return db_ && !sqlite3_get_autocommit(db_); }

static QString checkedSchema(const QString& schema) {
    static const QRegularExpression ok(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!ok.match(schema).hasMatch()) throw DbError(QStringLiteral("%1 is not a database name.").arg(schema));
    return schema;
}

QStringList Connection::tableNames(const QString& schema) {
    QStringList out;
    Recordset rs = query(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name")
                             .arg(checkedSchema(schema)));
    for (; !rs.eof(); rs.moveNext()) out << rs.text(QStringLiteral("name"));
    return out;
}

QStringList Connection::columnNames(const QString& table) {
    QStringList out;
    // The bundled SQLite predates table-valued pragmas; the name is quoted.
    Recordset rs = query(QStringLiteral("PRAGMA table_info(%1)").arg(quoteName(table)));
    for (; !rs.eof(); rs.moveNext()) out << rs.text(QStringLiteral("name"));
    return out;
}

bool Connection::hasTable(const QString& table) {
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name = ? COLLATE NOCASE"),
                  {table}).toInt() > 0;
}

bool Connection::hasTable(const QString& table, const QString& schema) {
    return scalar(QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE type='table' AND name = ? COLLATE NOCASE")
                      .arg(checkedSchema(schema)),
                  {table}).toInt() > 0;
}

std::vector<Connection::Column> Connection::tableColumns(const QString& table, const QString& schema) {
    std::vector<Column> out;
    Recordset rs = query(QStringLiteral("PRAGMA %1.table_info(%2)").arg(checkedSchema(schema), quoteName(table)));
    for (; !rs.eof(); rs.moveNext()) out.push_back({rs.text(QStringLiteral("name")), rs.text(QStringLiteral("type"))});
    return out;
}

bool Connection::isAttached(const QString& schema) {
    Recordset rs = query(QStringLiteral("PRAGMA database_list"));
    for (; !rs.eof(); rs.moveNext())
        if (rs.text(QStringLiteral("name")).compare(schema, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// An attached file whose key opened it but whose pages do not hold
// together is damaged: told as that file's damage, with SQLite's words
// (not as the failure of the connection's own file, whose statement read
// it).
static void refuseDamagedAttachment(const DbError& e, const QString& path, const QString& ownPath) {
    if ((e.code() & 0xFF) != SQLITE_CORRUPT && !e.message().contains(QLatin1String("malformed database schema"))) return;
    QString cause = e.message();
    const QString own = QStringLiteral("(%1): ").arg(ownPath);
    if (const qsizetype at = cause.indexOf(own); at >= 0) cause = cause.mid(at + own.size());
    throw DbError(QStringLiteral("The database file %1 cannot be opened: it is damaged (%2). Restore it from a backup.")
                      .arg(path, cause),
                  SQLITE_CORRUPT, path);
}

void Connection::attach(const QString& path, const QString& key, const QString& schema) {
    if (!db_) throw DbError(QStringLiteral("The database connection is not open."));
    checkedSchema(schema);
    if (!QFileInfo::exists(path))
        throw DbError(QStringLiteral("The database file %1 was not found.").arg(path), SQLITE_CANTOPEN);
    refuseChangesBeside(path, false);
    auto attachBy = [&](const ReadOnlyPlan& plan) {
        // An attached file takes SQLCipher's default page size: it is the
        // file's own only while it is attached.
        auto pageSize = [&](int size) { execute(QStringLiteral("PRAGMA cipher_default_page_size = %1").arg(size)); };
        if (plan.pageSize != 0) pageSize(plan.pageSize);
        try {
            execute(QStringLiteral("ATTACH DATABASE ? AS %1 KEY ?").arg(schema), {readOnlyUri(path, plan), key});
        } catch (const DbError&) {
            if (plan.pageSize != 0) pageSize(kDefaultPageSize);
            throw;
        }
        if (plan.pageSize != 0) pageSize(kDefaultPageSize);
    };
    try {
        ReadOnlyPlan plan;
        try {
            attachBy(plan);
        } catch (const DbError& e) {
            if ((e.code() & 0xFF) == SQLITE_CANTOPEN) {
                plan.immutable = true;   // its header says it keeps a log
                attachBy(plan);
            } else if ((e.code() & 0xFF) == SQLITE_NOTADB && findReadOnlyPlan(path, key, plan)) {
                attachBy(plan);
            } else {
                throw;
            }
        }
    } catch (const DbError& e) {
        if (lockedByAnother(e.code())) throw DbError(inUseText(path), e.code());
        if ((e.code() & 0xFF) == SQLITE_READONLY) refuseChangesBeside(path, true);
        refuseDamagedAttachment(e, path, path_);
        throw DbError(QStringLiteral("The database file %1 cannot be opened: %2").arg(path, e.message()), e.code());
    }
    // Reading its schema proves the key, as on opening.
    try {
        scalar(QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(schema));
    } catch (const DbError& e) {
        try { detach(schema); } catch (...) {}
        if (lockedByAnother(e.code())) throw DbError(inUseText(path), e.code());
        if ((e.code() & 0xFF) == SQLITE_READONLY) refuseChangesBeside(path, true);
        refuseDamagedAttachment(e, path, path_);
        throw DbError(QStringLiteral("The database file %1 cannot be opened: it is not a data file of this "
                                     "program or its password does not match this installation's.").arg(path),
                      e.code(), path);
    }
}

void Connection::detach(const QString& schema) {
    // Kept statements may read the attached file; they go first.
    if (cache_) cache_->clear();
    execute(QStringLiteral("DETACH DATABASE %1").arg(checkedSchema(schema)));
}

void Connection::rekey(const QString& newKey) {
    if (!db_) throw DbError(QStringLiteral("The database connection is not open."));
    QByteArray k = newKey.toUtf8();
    int rc = sqlite3_rekey(db_, k.constData(), k.size());
    k.fill('\0');
    if (rc != SQLITE_OK) fail(QStringLiteral("Re-keying failed"), rc);
}

QString quoteName(const QString& name) {
    QString n = name;
    n.remove(u'[').remove(u']');
    return u'[' + n + u']';
}

} // namespace tds::db
