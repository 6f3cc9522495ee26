#include "transfer/CopyEngine.h"
#include "transfer/DataTables.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstring>
#include <functional>
#include <mutex>
#include <new>
#include <numeric>
#include <optional>
#include <set>
#include <unordered_map>
#include <sqlite3.h>
#include <QRegularExpression>
#include "platform/core/values.h"
#include "platform/db/dbutil.h"
#include "platform/db/sealedtemp.h"

namespace tds::transfer {

using db::Connection;
using db::DbError;
using db::Params;
using db::quoteName;

namespace {

// round_half_even(x): the whole number nearest to x, a half going to the
// even neighbour; NULL stays NULL, a text without a number counts as 0.
void roundHalfEven(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const double x = sqlite3_value_double(argv[0]);
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(std::nearbyint(x)));   // default mode: to even
}

// leading_number(x): the number a text begins with, by the value rules
// (" 12abc" 12, "1 0" 10, no number 0); a number stays itself, NULL is 0.
void leadingNumber(sqlite3_context* ctx, int, sqlite3_value** argv) {
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: sqlite3_result_int(ctx, 0); return;
    case SQLITE_INTEGER: sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0])); return;
    case SQLITE_FLOAT: sqlite3_result_double(ctx, sqlite3_value_double(argv[0])); return;
    default: break;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int n = sqlite3_value_bytes(argv[0]);
    // Digits alone (the usual employee serial) need no text of the program.
    if (n > 0 && n <= 15 && std::all_of(text, text + n, [](char c) { return c >= '0' && c <= '9'; })) {
        sqlite3_int64 v = 0;
        for (int i = 0; i < n; ++i) v = v * 10 + (text[i] - '0');
        sqlite3_result_int64(ctx, v);
        return;
    }
    // No exception may cross SQLite: memory the text cannot be given ends
    // the statement as SQLite's own shortage does.
    try {
        sqlite3_result_double(ctx, values::numericValueDouble(QString::fromUtf8(text, n)));
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    }
}

} // namespace

namespace {

bool listed(const QStringList& list, const QString& name) { return list.contains(name, Qt::CaseInsensitive); }

const Condition* findFixed(const std::vector<Condition>& fixed, const QString& name) {
    for (const Condition& f : fixed)
        if (f.column.compare(name, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

// `stored`: no test may lead to an index, so the table is read in its
// stored order (a copy that takes most of it). A list of values is kept in
// a temporary table of `c` (one per condition), never bound value by value.
QString conditions(Connection& c, const std::vector<Condition>& where, const QString& alias, Params& params, bool stored = false) {
    QStringList parts;
    int list = 0;
    for (const Condition& w : where) {
        if (w.anyOf.empty()) {
            parts << QStringLiteral("%1%2.%3 = ?").arg(stored ? QStringLiteral("+") : QString(), alias, quoteName(w.column));
            params.push_back(w.value);
            continue;
        }
        const QString values = db::keepValues(c, QStringLiteral("copy_any_%1").arg(++list), w.anyOf);
        // A list stands for most of a table (a backup's deductors): the
        // table is read in its stored order rather than through an index
        // and sorted back.
        parts << QStringLiteral("+%1.%2 IN (%3)").arg(alias, quoteName(w.column), values);
    }
    return parts.join(QStringLiteral(" AND "));
}

// The rows of a numbered copy in their new order when the program worked it
// out (see orderInProgram): the insert reads them from the table
// copy_engine_rows (seq, rid, parent), a virtual table over this list, in
// seq order, as it reads temp.copy_order otherwise.
struct OrderedRows {
    std::vector<std::int64_t> rid;
    std::vector<std::int64_t> parent;
    std::vector<char> parentNull;
};

// One per connection: the list its current copy reads (none between copies).
struct RowsHolder {
    const OrderedRows* rows = nullptr;
};

std::mutex& holdersMutex() {
    static std::mutex m;
    return m;
}
std::map<sqlite3*, RowsHolder*>& holders() {
    static std::map<sqlite3*, RowsHolder*> m;
    return m;
}

// Called by SQLite when the connection closes.
void dropHolder(void* p) {
    std::lock_guard<std::mutex> lock(holdersMutex());
    auto& m = holders();
    for (auto it = m.begin(); it != m.end();) it = it->second == p ? m.erase(it) : std::next(it);
    delete static_cast<RowsHolder*>(p);
}

struct RowsTable {
    sqlite3_vtab base;
    RowsHolder* holder;
};
struct RowsCursor {
    sqlite3_vtab_cursor base;
    RowsHolder* holder;
    std::size_t at;
};

int rowsConnect(sqlite3* db, void* aux, int, const char* const*, sqlite3_vtab** out, char**) {
    const int rc = sqlite3_declare_vtab(db, "CREATE TABLE x(seq INTEGER, rid INTEGER, parent)");
    if (rc != SQLITE_OK) return rc;
    auto* t = new RowsTable{};
    t->holder = static_cast<RowsHolder*>(aux);
    *out = &t->base;
    return SQLITE_OK;
}
int rowsDisconnect(sqlite3_vtab* v) {
    delete reinterpret_cast<RowsTable*>(v);
    return SQLITE_OK;
}
int rowsBestIndex(sqlite3_vtab*, sqlite3_index_info* info) {
    // The rows come in seq order: an ORDER BY seq needs no sort.
    if (info->nOrderBy == 1 && info->aOrderBy[0].iColumn == 0 && !info->aOrderBy[0].desc) info->orderByConsumed = 1;
    info->estimatedCost = 1e6;
    return SQLITE_OK;
}
int rowsOpen(sqlite3_vtab* v, sqlite3_vtab_cursor** out) {
    auto* c = new RowsCursor{};
    c->holder = reinterpret_cast<RowsTable*>(v)->holder;
    *out = &c->base;
    return SQLITE_OK;
}
int rowsClose(sqlite3_vtab_cursor* c) {
    delete reinterpret_cast<RowsCursor*>(c);
    return SQLITE_OK;
}
int rowsFilter(sqlite3_vtab_cursor* c, int, const char*, int, sqlite3_value**) {
    reinterpret_cast<RowsCursor*>(c)->at = 0;
    return SQLITE_OK;
}
int rowsNext(sqlite3_vtab_cursor* c) {
    ++reinterpret_cast<RowsCursor*>(c)->at;
    return SQLITE_OK;
}
int rowsEof(sqlite3_vtab_cursor* c) {
    const auto* r = reinterpret_cast<RowsCursor*>(c);
    return !r->holder->rows || r->at >= r->holder->rows->rid.size();
}
int rowsColumn(sqlite3_vtab_cursor* c, sqlite3_context* ctx, int column) {
    const auto* r = reinterpret_cast<RowsCursor*>(c);
    const OrderedRows& rows = *r->holder->rows;
    switch (column) {
    case 0: sqlite3_result_int64(ctx, sqlite3_int64(r->at + 1)); break;
    case 1: sqlite3_result_int64(ctx, rows.rid[r->at]); break;
    default:
        if (rows.parentNull[r->at]) sqlite3_result_null(ctx);
        else sqlite3_result_int64(ctx, rows.parent[r->at]);
    }
    return SQLITE_OK;
}
int rowsRowid(sqlite3_vtab_cursor* c, sqlite3_int64* id) {
    *id = sqlite3_int64(reinterpret_cast<RowsCursor*>(c)->at + 1);
    return SQLITE_OK;
}

// No CREATE VIRTUAL TABLE (no xCreate): the table is the module's own.
sqlite3_module makeRowsModule() {
    sqlite3_module m{};
    m.xConnect = rowsConnect;
    m.xBestIndex = rowsBestIndex;
    m.xDisconnect = rowsDisconnect;
    m.xDestroy = rowsDisconnect;
    m.xOpen = rowsOpen;
    m.xClose = rowsClose;
    m.xFilter = rowsFilter;
    m.xNext = rowsNext;
    m.xEof = rowsEof;
    m.xColumn = rowsColumn;
    m.xRowid = rowsRowid;
    return m;
}
sqlite3_module rowsModule = makeRowsModule();

// The connection's holder, the table made on first use.
RowsHolder* rowsHolder(sqlite3* db) {
    std::lock_guard<std::mutex> lock(holdersMutex());
    auto& m = holders();
    if (auto it = m.find(db); it != m.end()) return it->second;
    auto* h = new RowsHolder;
    if (sqlite3_create_module_v2(db, "copy_engine_rows", &rowsModule, h, &dropHolder) != SQLITE_OK) {
        delete h;
        return nullptr;
    }
    m.emplace(db, h);
    return h;
}

// Whether a declared type gives a column numeric affinity (SQLite's rules:
// INT, then the text kinds, then BLOB or none, then everything else numeric).
bool numericAffinity(const QString& declared) {
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("INT"))) return true;
    for (const char* k : {"CHAR", "CLOB", "TEXT", "BLOB"})
        if (t.contains(QLatin1String(k))) return false;
    return !t.isEmpty();
}

// An order key as SQL compares it: NULL first, then numbers by value (two
// whole numbers exactly, otherwise as reals).
struct OrderKey {
    enum : char { Null, Int, Real } kind = Null;
    std::int64_t i = 0;
    double d = 0;
};
int compareKeys(const OrderKey& a, const OrderKey& b) {
    if (a.kind == OrderKey::Null || b.kind == OrderKey::Null) return int(b.kind == OrderKey::Null) - int(a.kind == OrderKey::Null);
    if (a.kind == OrderKey::Int && b.kind == OrderKey::Int) return a.i < b.i ? -1 : a.i > b.i;
    const double x = a.kind == OrderKey::Int ? double(a.i) : a.d;
    const double y = b.kind == OrderKey::Int ? double(b.i) : b.d;
    return x < y ? -1 : x > y;
}

// as_stored(rowid, base, serial, owner low, owner high, owner, parent low,
// parent high, parent, keys, key...), an aggregate over a source table read
// in its stored order: whether the numbered, ordered copy of its rows into
// an empty table would give each row where it stands, with the numbers it
// holds (see copyAsStored). The rows must have rowids 1, 2, 3 ... in turn;
// a serial (base not NULL) the base, base + 1 ... in turn; an owner (and a
// parent, low not NULL) a whole number between low and high; the order keys
// must not fall from one row to the next (numbers or NULL). Gives "" when
// every row holds, NULL when one fails.
struct StoredScan {
    std::int64_t rows = 0;
    bool failed = false;
    std::vector<OrderKey> last;
};

bool wholeIn(sqlite3_value* v, sqlite3_value* low, sqlite3_value* high) {
    if (sqlite3_value_type(v) != SQLITE_INTEGER) return false;
    const sqlite3_int64 x = sqlite3_value_int64(v);
    return x >= sqlite3_value_int64(low) && x <= sqlite3_value_int64(high);
}

bool sameStored(sqlite3_value* a, sqlite3_value* b) {
    const int type = sqlite3_value_type(a);
    if (type != sqlite3_value_type(b)) return false;
    switch (type) {
    case SQLITE_NULL: return true;
    case SQLITE_INTEGER: return sqlite3_value_int64(a) == sqlite3_value_int64(b);
    case SQLITE_FLOAT: return sqlite3_value_double(a) == sqlite3_value_double(b);
    default: {
        const void* x = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(a)) : sqlite3_value_blob(a);
        const void* y = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(b)) : sqlite3_value_blob(b);
        const int n = sqlite3_value_bytes(a);
        return n == sqlite3_value_bytes(b) && (n == 0 || std::memcmp(x, y, std::size_t(n)) == 0);
    }
    }
}

// Whether a value of the source is written otherwise, by its rule: n the
// null rule (NULL changes), d not copied (a value changes: it takes NULL),
// t trimmed (a value that is no text, or a text with an outer blank), r
// rounded (a value that is no whole number), T and R the same with the null
// rule; e any other: the value stored, then the value written, compared.
bool changedValue(char rule, sqlite3_value** v) {
    const int type = sqlite3_value_type(v[0]);
    switch (rule) {
    case 'n': return type == SQLITE_NULL;
    case 'd': return type != SQLITE_NULL;
    case 't':
    case 'T': {
        if (type == SQLITE_NULL) return rule == 'T';
        if (type != SQLITE_TEXT) return true;
        const auto* text = sqlite3_value_text(v[0]);
        const int n = sqlite3_value_bytes(v[0]);
        return n > 0 && (text[0] == ' ' || text[n - 1] == ' ');
    }
    case 'r': return type != SQLITE_NULL && type != SQLITE_INTEGER;
    case 'R': return type != SQLITE_INTEGER;
    default: return !sameStored(v[0], v[1]);
    }
}

// as_changed(rules, value ...): 1 when some value is written otherwise
// than stored, by the rules (a text, one letter a value, see changedValue),
// 0 when none is.
void anyChanged(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const auto* rules = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int n = sqlite3_value_bytes(argv[0]);
    for (int i = 0, at = 1; i < n && at < argc; at += rules[i] == 'e' ? 2 : 1, ++i)
        if (changedValue(rules[i], argv + at)) {
            sqlite3_result_int(ctx, 1);
            return;
        }
    sqlite3_result_int(ctx, 0);
}

void storedStep(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    auto** slot = static_cast<StoredScan**>(sqlite3_aggregate_context(ctx, sizeof(StoredScan*)));
    if (!slot) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    try {
        if (!*slot) *slot = new StoredScan;
        StoredScan& s = **slot;
        if (s.failed) return;
        const int keys = sqlite3_value_int(argv[9]);
        const std::int64_t at = s.rows++;
        bool fits = sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_int64(argv[0]) == at + 1;
        if (sqlite3_value_type(argv[1]) != SQLITE_NULL)
            fits = fits && sqlite3_value_type(argv[2]) == SQLITE_INTEGER && sqlite3_value_int64(argv[2]) == sqlite3_value_int64(argv[1]) + at;
        fits = fits && wholeIn(argv[5], argv[3], argv[4]);
        if (sqlite3_value_type(argv[6]) != SQLITE_NULL) fits = fits && wholeIn(argv[8], argv[6], argv[7]);
        std::vector<OrderKey> key(std::size_t(std::max(keys, 0)));
        for (int i = 0; fits && i < keys; ++i) {
            sqlite3_value* v = argv[10 + i];
            switch (sqlite3_value_type(v)) {
            case SQLITE_NULL: break;
            case SQLITE_INTEGER: key[std::size_t(i)].kind = OrderKey::Int; key[std::size_t(i)].i = sqlite3_value_int64(v); break;
            case SQLITE_FLOAT: key[std::size_t(i)].kind = OrderKey::Real; key[std::size_t(i)].d = sqlite3_value_double(v); break;
            default: fits = false;
            }
        }
        if (fits && !s.last.empty())
            for (std::size_t i = 0; i < key.size(); ++i)
                if (const int d = compareKeys(s.last[i], key[i])) {
                    fits = d < 0;
                    break;
                }
        if (!fits) {
            s.failed = true;
            return;
        }
        s.last.swap(key);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    }
}

void storedFinal(sqlite3_context* ctx) {
    auto** slot = static_cast<StoredScan**>(sqlite3_aggregate_context(ctx, 0));
    StoredScan* s = slot ? *slot : nullptr;
    if (!s) sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);   // no row
    else if (s->failed) sqlite3_result_null(ctx);
    else sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
    delete s;
}
} // namespace

CopySession::CopySession(Connection& target, const QString& sourcePath, const QString& key, const QString& schema)
    : target_(target), schema_(schema) {
    target_.attach(sourcePath, key, schema_);
    try {
        prepare();
    } catch (...) {
        // A session that does not start leaves the source detached.
        try {
            target_.detach(schema_);
        } catch (...) {
        }
        throw;
    }
}

void CopySession::prepare() {
    // The memory of a copy is its page caches, whatever the rows: the
    // target's own (the connection's), the source's and that of the work
    // in temporary files, each bounded; nothing else grows with the rows.
    // The target's cache, in bytes.
    const long long size = target_.scalar(QStringLiteral("PRAGMA main.cache_size")).toInt64();
    cacheBytes_ = size < 0 ? -size * 1024 : size * target_.scalar(QStringLiteral("PRAGMA main.page_size")).toInt64();
    // A copy in another order than the source's reads its pages more than
    // once: twice the target's room keeps them for the session (64 MB), so
    // each is read and decrypted once.
    target_.execute(QStringLiteral("PRAGMA %1.cache_size = %2").arg(schema_).arg(-2 * cacheBytes_ / 1024));
    sqlite3_create_function(target_.handle(), "round_half_even", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                            &roundHalfEven, nullptr, nullptr);
    sqlite3_create_function(target_.handle(), "leading_number", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                            &leadingNumber, nullptr, nullptr);
    sqlite3_create_function(target_.handle(), "as_stored", -1, SQLITE_UTF8, nullptr, nullptr, &storedStep, &storedFinal);
    sqlite3_create_function(target_.handle(), "as_changed", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &anyChanged, nullptr, nullptr);
    db::installValueCheck(target_);
    // The session's work tables (the order of a copy, kept serials) and
    // its sorts grow with the rows: they go to temporary files once past
    // their caches, files sealed with a key of their own (sealedtemp.h),
    // so no taxpayer's row lies on disk as plain text.
    db::sealTemporaryFiles();
    target_.execute(QStringLiteral("PRAGMA temp_store = FILE"));
    target_.execute(QStringLiteral("PRAGMA temp.cache_size = %1").arg(-cacheBytes_ / 1024 / 4));
    // copy_order: the source rows of a numbered copy in their new order,
    // with the new value of the parent they hang on (child rows).
    target_.execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS copy_order (seq INTEGER PRIMARY KEY, rid INTEGER, parent)"));
}

CopySession::~CopySession() {
    try {
        for (const QString& k : kept_) target_.execute(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(keptTable(k)));
        target_.execute(QStringLiteral("DROP TABLE IF EXISTS temp.copy_order"));
    } catch (...) {
    }
    try {
        target_.detach(schema_);
    } catch (...) {
    }
}

namespace {
QString keptName(const QString& name) {
    QString n = name;
    for (QChar& ch : n)
        if (!ch.isLetterOrNumber()) ch = u'_';
    return QStringLiteral("serials_") + n;
}
} // namespace

QString CopySession::keptTable(const QString& name) const { return quoteName(keptName(name)); }

void CopySession::makeKept(const QString& name) {
    spans_.erase(keptTable(name));
    const QString kept = keptTable(name);
    target_.execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (old, new)").arg(kept));
    target_.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS temp.%1 ON %2 (old)").arg(quoteName(QStringLiteral("ix_") + keptName(name)), kept));
    target_.execute(QStringLiteral("DELETE FROM temp.%1").arg(kept));
    if (!kept_.contains(name)) kept_ << name;
    keepPairSql_.emplace(name, QStringLiteral("INSERT INTO temp.%1 (old, new) SELECT ?, ? WHERE NOT EXISTS "
                                              "(SELECT 1 FROM temp.%1 WHERE old = ?)").arg(kept));
}

QStringList CopySession::addMissingColumns(const QString& table) {
    QStringList added;
    if (!sourceHasTable(table) || !targetHasTable(table)) return added;
    const QStringList have = targetColumns(table);
    for (const auto& c : columns(schema_, table)) {
        if (have.contains(c.name, Qt::CaseInsensitive)) continue;
        try {
            target_.execute(QStringLiteral("ALTER TABLE main.%1 ADD COLUMN %2 %3").arg(quoteName(table), quoteName(c.name), c.type.toUpper()));
        } catch (const DbError& e) {
            throw DbError(QStringLiteral("%1: %2").arg(table, e.message()), e.code(), e.path());
        }
        added << c.name;
    }
    if (!added.isEmpty()) columns_.erase((QStringLiteral("main.") + table).toLower());
    return added;
}

long long CopySession::clearHanging(const QString& table, const QString& column, const QString& pairs,
                                   const std::vector<Condition>& where) {
    if (!targetHasTable(table) || !kept_.contains(pairs)) return 0;
    Params p;
    QString cond = conditions(target_, where, QStringLiteral("t"), p);
    cond.replace(QStringLiteral("t.["), QStringLiteral("["));
    try {
        return target_.execute(QStringLiteral("DELETE FROM main.%1 WHERE %2 IN (SELECT new FROM temp.%3)%4")
                                   .arg(quoteName(table), quoteName(column), keptTable(pairs),
                                        cond.isEmpty() ? QString() : QStringLiteral(" AND ") + cond),
                               p);
    } catch (const DbError& e) {
        throw DbError(QStringLiteral("%1: %2").arg(table, e.message()), e.code(), e.path());
    }
}

void CopySession::startPairs(const QString& name) { makeKept(name); }

void CopySession::keepPair(const QString& name, const db::Value& old, const db::Value& now) {
    spans_.erase(keptTable(name));
    if (!kept_.contains(name)) makeKept(name);
    target_.execute(keepPairSql_.at(name), {old, now, old});
}

void CopySession::keepPairs(const QString& name, const std::vector<std::pair<db::Value, db::Value>>& pairs) {
    spans_.erase(keptTable(name));
    if (!kept_.contains(name)) makeKept(name);
    // Up to 200 pairs a statement. Its rows are checked against the pairs
    // kept before it, so a pair whose old value may equal one earlier in
    // the statement (numbers by value) begins the next: the first stays.
    constexpr std::size_t kRows = 200;
    std::size_t from = 0;
    while (from < pairs.size()) {
        std::set<QString> olds;
        std::size_t to = from;
        for (; to < pairs.size() && to - from < kRows; ++to) {
            const db::Value& old = pairs[to].first;
            const db::Value::Type type = old.type();
            if (type == db::Value::Type::Null) continue;
            const QString k = type == db::Value::Type::Integer || type == db::Value::Type::Real
                                  ? QStringLiteral("n") + QString::number(old.toDouble(), 'g', 17)
                                  : (type == db::Value::Type::Text ? QStringLiteral("t") : QStringLiteral("b")) + old.toText();
            if (!olds.insert(k).second) break;
        }
        Params p;
        QStringList rows;
        for (std::size_t i = from; i < to; ++i) {
            rows << (i == from ? QStringLiteral("SELECT ? AS o, ? AS n") : QStringLiteral("SELECT ?, ?"));
            p.push_back(pairs[i].first);
            p.push_back(pairs[i].second);
        }
        target_.execute(QStringLiteral("INSERT INTO temp.%1 (old, new) SELECT o, n FROM (%2) "
                                       "WHERE NOT EXISTS (SELECT 1 FROM temp.%1 WHERE old = o)")
                            .arg(keptTable(name), rows.join(QStringLiteral(" UNION ALL "))),
                        p);
        from = to;
    }
}

void CopySession::keepPairsFrom(const QString& name, const QString& select, const Params& params) {
    spans_.erase(keptTable(name));
    if (!kept_.contains(name)) makeKept(name);
    target_.execute(QStringLiteral("INSERT INTO temp.%1 (old, new) %2").arg(keptTable(name), select), params);
}

const std::vector<Connection::Column>& CopySession::columns(const QString& schema, const QString& table) {
    const QString k = (schema + u'.' + table).toLower();
    auto it = columns_.find(k);
    if (it == columns_.end()) {
        // A view under a table's name is no table: nothing is read from it.
        std::vector<Connection::Column> cols;
        if (!tableName(schema, table).isEmpty()) cols = target_.tableColumns(table, schema);
        it = columns_.emplace(k, std::move(cols)).first;
    }
    return it->second;
}

QStringList CopySession::sourceColumns(const QString& table) {
    QStringList out;
    for (const auto& c : columns(schema_, table)) out << c.name;
    return out;
}

QStringList CopySession::targetColumns(const QString& table) {
    QStringList out;
    for (const auto& c : columns(QStringLiteral("main"), table)) out << c.name;
    return out;
}

QString CopySession::tableName(const QString& schema, const QString& table) {
    return target_.scalar(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE")
                              .arg(quoteName(schema)),
                          {db::Value(table)})
        .toText();
}

QString CopySession::sourceTableName(const QString& table) { return tableName(schema_, table); }
QString CopySession::targetTableName(const QString& table) { return tableName(QStringLiteral("main"), table); }

bool CopySession::sourceHasTable(const QString& table) { return !columns(schema_, table).empty(); }
bool CopySession::targetHasTable(const QString& table) { return !columns(QStringLiteral("main"), table).empty(); }

QString CopySession::sourceTable(const QString& table) const { return schema_ + u'.' + quoteName(table); }

long long CopySession::clear(const QString& table, const std::vector<Condition>& where) {
    if (!targetHasTable(table)) return 0;
    Params p;
    const QString cond = conditions(target_, where, QStringLiteral("t"), p);
    // DELETE takes no alias: the conditions name the table itself.
    QString sql = QStringLiteral("DELETE FROM main.%1").arg(quoteName(table));
    if (!cond.isEmpty()) {
        QString c = cond;
        c.replace(QStringLiteral("t.["), QStringLiteral("["));
        sql += QStringLiteral(" WHERE ") + c;
    }
    try {
        return target_.execute(sql, p);
    } catch (const DbError& e) {
        throw DbError(QStringLiteral("%1: %2").arg(table, e.message()), e.code(), e.path());
    }
}

namespace {

// Works out the new order of a numbered copy's rows in the program, for a
// copy that takes most of the source table (CopySpec::storedOrder): the rows
// are read in one pass in their stored order, their pairs looked up in
// memory and the rows sorted here, rather than joined through an index and
// sorted by SQL. It gives what the SQL order gives or declines (false): it
// takes whole-number pairs on a numeric column and order keys that are
// numbers or NULL; a text or binary value, a descending or collated order,
// or an order by the pairs other than their own order leave it to SQL; so
// do more rows or pairs than `most` (the order would hold them all in
// memory, where SQL sorts in steps through its temporary files).
bool orderInProgram(Connection& c, const CopySpec& spec, const QString& from, const QString& kept, const QString& parentType,
                    const QString& whereSql, const Params& whereParams, std::size_t most, OrderedRows& out) {
    const bool withPairs = !spec.parentColumn.isEmpty();
    QString rest = spec.order;
    bool pairsFirst = false;
    if (withPairs && (rest == QLatin1String("k.rowid") || rest.startsWith(QLatin1String("k.rowid, ")))) {
        pairsFirst = true;
        rest = rest.mid(int(std::strlen("k.rowid, "))).trimmed();   // "" after "k.rowid" alone
    }
    const QString lower = rest.toLower();
    if (lower.contains(QLatin1String("k.")) || lower.contains(QLatin1String("desc")) || lower.contains(QLatin1String("collate")))
        return false;
    if (withPairs && !numericAffinity(parentType)) return false;

    // The source rows the conditions take, with the whole number their
    // parent column holds (a real that is one counts; NULL, a text or a
    // fraction matches no pair) and their order keys.
    const int first = withPairs ? 2 : 1;   // the first order key's column
    std::vector<std::int64_t> rid, parent;
    std::vector<char> hasParent;
    std::vector<OrderKey> keys;
    int nKeys = -1;
    bool fits = true;
    QString sql = QStringLiteral("SELECT s.rowid");
    if (withPairs) sql += QStringLiteral(", s.") + quoteName(spec.parentColumn);
    if (!rest.isEmpty()) sql += QStringLiteral(", ") + rest;
    c.forEachRow(sql + QStringLiteral(" FROM %1 s%2").arg(from, whereSql), whereParams, [&](const db::RowView& r) {
        if (!fits) return;
        if (rid.size() >= most) {
            fits = false;
            return;
        }
        if (nKeys < 0) nKeys = r.count() - first;
        std::int64_t p = 0;
        bool whole = false;
        if (withPairs) {
            const db::Value v = r.value(1);
            if (v.type() == db::Value::Type::Integer) {
                p = v.toInt64();
                whole = true;
            } else if (v.type() == db::Value::Type::Real) {
                const double d = v.toDouble();
                whole = d == std::floor(d) && std::fabs(d) < 9e15;
                p = whole ? std::int64_t(d) : 0;
            }
        }
        for (int i = 0; i < nKeys; ++i) {
            const db::Value v = r.value(first + i);
            OrderKey k;
            switch (v.type()) {
            case db::Value::Type::Null: break;
            case db::Value::Type::Integer: k.kind = OrderKey::Int; k.i = v.toInt64(); break;
            case db::Value::Type::Real: k.kind = OrderKey::Real; k.d = v.toDouble(); break;
            default: fits = false; return;
            }
            keys.push_back(k);
        }
        rid.push_back(r.toInt64(0));
        parent.push_back(p);
        hasParent.push_back(whole);
    });
    if (!fits) {
        // What was read goes before SQL's order is worked out.
        std::vector<std::int64_t>().swap(rid);
        std::vector<std::int64_t>().swap(parent);
        std::vector<char>().swap(hasParent);
        std::vector<OrderKey>().swap(keys);
        return false;
    }
    if (nKeys < 0) nKeys = 0;

    // The pairs (old, new) with their place, read only when rows came: the
    // join keeps the pairs whose old value is neither NULL nor 0.
    struct Pair {
        std::int64_t place, now;
        bool nowNull;
    };
    std::unordered_map<std::int64_t, Pair> pairs;
    if (withPairs && !rid.empty()) {
        c.forEachRow(QStringLiteral("SELECT rowid, old, new FROM temp.%1").arg(kept), {}, [&](const db::RowView& r) {
            const db::Value old = r.value(1), now = r.value(2);
            if (old.isNull() || !fits) return;
            if (old.type() != db::Value::Type::Integer || (now.type() != db::Value::Type::Integer && !now.isNull())) {
                fits = false;
                return;
            }
            if (old.toInt64() == 0) return;
            if (pairs.size() >= most) {
                fits = false;
                return;
            }
            if (!pairs.emplace(old.toInt64(), Pair{r.toInt64(0), now.toInt64(), now.isNull()}).second) fits = false;
        });
        if (!fits) return false;
    }

    // The sort compares the pair's place and the first key held in the row
    // itself, further keys (rare) where they were read.
    struct Row {
        std::int64_t place;
        OrderKey key;
        std::int64_t rid;
        std::size_t at;
        const Pair* pair;
    };
    std::vector<Row> rows;
    rows.reserve(rid.size());
    for (std::size_t i = 0; i < rid.size(); ++i) {
        const Pair* pair = nullptr;
        if (withPairs) {
            if (!hasParent[i]) continue;
            const auto it = pairs.find(parent[i]);
            if (it == pairs.end()) continue;
            pair = &it->second;
        }
        rows.push_back({pairsFirst ? pair->place : 0, nKeys > 0 ? keys[i * nKeys] : OrderKey{}, rid[i], i, pair});
    }
    auto byKeys = [&](const Row& a, const Row& b) {
        if (const int d = compareKeys(a.key, b.key)) return d < 0;
        for (int i = 1; i < nKeys; ++i)
            if (const int d = compareKeys(keys[a.at * nKeys + i], keys[b.at * nKeys + i])) return d < 0;
        return a.rid < b.rid;
    };
    // By the pairs' places first: their rowids, few and close together, so
    // the rows are dealt out by place and each place's few rows sorted.
    std::int64_t low = 0, high = -1;
    for (const Row& r : rows) {
        low = high < low ? r.place : std::min(low, r.place);
        high = std::max(high, r.place);
    }
    if (pairsFirst && !rows.empty() && std::uint64_t(high - low) < 4 * rows.size() + 1024) {
        std::vector<std::size_t> start(std::size_t(high - low) + 2, 0);
        for (const Row& r : rows) ++start[std::size_t(r.place - low) + 1];
        for (std::size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
        std::vector<Row> dealt(rows.size());
        std::vector<std::size_t> next(start.begin(), start.end() - 1);
        for (const Row& r : rows) dealt[next[std::size_t(r.place - low)]++] = r;
        for (std::size_t i = 0; i + 1 < start.size(); ++i)
            std::sort(dealt.begin() + std::ptrdiff_t(start[i]), dealt.begin() + std::ptrdiff_t(start[i + 1]), byKeys);
        rows.swap(dealt);
    } else {
        std::sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
            return a.place != b.place ? a.place < b.place : byKeys(a, b);
        });
    }
    out.rid.resize(rows.size());
    out.parent.assign(rows.size(), 0);
    out.parentNull.assign(rows.size(), 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        out.rid[i] = rows[i].rid;
        if (rows[i].pair && !rows[i].pair->nowNull) {
            out.parent[i] = rows[i].pair->now;
            out.parentNull[i] = 0;
        }
    }
    return true;
}

} // namespace

namespace {

// What a target column of a copy takes: the value the file stores, a
// number of the copy's (serial, owner, parent), or another value (its SQL
// over the source row `s` and its parameters; "" for the target's default).
struct Taken {
    enum Kind { AsStored, Number, Other } kind = AsStored;
    QString column, value;
    Params params;
    // How an Other value differs from the value stored (see as_stored).
    char rule = 'e';
};

// The span of kept pairs (old, new) that are each their own number: whole
// numbers low, low + 1 ... high in the order they were kept, old and new
// alike; none otherwise.
std::optional<std::pair<long long, long long>> ownSpan(Connection& c, const QString& kept) {
    if (c.scalar(QStringLiteral("SELECT count(*) FROM sqlite_temp_master WHERE type = 'table' AND name = ?"), {kept.mid(1, kept.size() - 2)})
            .toInt64() == 0)
        return std::nullopt;
    // (Whole numbers that rise by one from pair to pair, as the rowids do,
    // stand each one above the other: old - rowid the same throughout.)
    db::Recordset rs = c.query(QStringLiteral("SELECT count(*), min(old), max(old), min(rowid), max(rowid), min(old - rowid), "
                                              "max(old - rowid), sum(typeof(old) <> 'integer' OR typeof(new) <> 'integer' OR old <> new) "
                                              "FROM temp.%1")
                                   .arg(kept));
    const long long n = rs.field(0).toInt64();
    if (n == 0 || rs.field(7).toInt64() != 0 || rs.field(5).toInt64() != rs.field(6).toInt64()) return std::nullopt;
    const long long low = rs.field(1).toInt64(), high = rs.field(2).toInt64();
    if (high - low + 1 != n || rs.field(4).toInt64() - rs.field(3).toInt64() + 1 != n) return std::nullopt;
    return std::make_pair(low, high);
}

// The table and its indexes as the file's schema names them; none when a
// trigger is on the table.
std::optional<QStringList> layoutOf(Connection& c, const QString& schema, const QString& table) {
    QStringList out;
    for (db::Recordset rs = c.query(QStringLiteral("SELECT type, name, sql FROM %1.sqlite_master WHERE tbl_name = ? COLLATE NOCASE "
                                                   "ORDER BY type, name").arg(quoteName(schema)),
                                    {table});
         !rs.eof(); rs.moveNext()) {
        if (rs.field(0).toText() == QLatin1String("trigger")) return std::nullopt;
        out << rs.field(0).toText() + u'\n' + rs.field(1).toText() + u'\n' + rs.field(2).toText();
    }
    return out;
}

// CopySession::copy's copy as stored (see there), for an owned copy into
// `dst` of `spec.table`: the rows inserted, or none when the copy must go
// the usual way (nothing written then).
using Span = std::optional<std::pair<long long, long long>>;
std::optional<long long> copyAsStored(Connection& c, const CopySpec& spec, const QString& schema, const QString& owners,
                                      const QString& parents, const std::function<Span(const QString&)>& spanOf, bool withSerial,
                                      long long base, const std::vector<Taken>& taken, const QStringList& checkValues,
                                      const QString& checkKinds) {
    const QString table = quoteName(spec.table);
    const QString from = schema + u'.' + table;
    // (A table without rows is copied the usual way: at no cost.)
    if (!c.query(QStringLiteral("SELECT 1 FROM main.%1 LIMIT 1").arg(table)).eof() ||
        c.query(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(from)).eof())
        return std::nullopt;
    const Span ownerSpan = spanOf(owners);
    if (!ownerSpan) return std::nullopt;
    Span parentSpan;
    if (!parents.isEmpty()) {
        parentSpan = spanOf(parents);
        if (!parentSpan || parentSpan->first <= 0) return std::nullopt;
    }
    // The rows go in as stored only between the same table, columns,
    // types, collations and indexes in both files (their schema's text),
    // with no trigger on the target's; otherwise they are written one by
    // one, each value as the copy writes it.
    const auto mine = layoutOf(c, QStringLiteral("main"), spec.table);
    const auto theirs = layoutOf(c, schema, spec.table);
    bool asStored = mine && theirs && *mine == *theirs && !mine->isEmpty() &&
                    c.scalar(QStringLiteral("SELECT count(*) FROM sqlite_temp_master WHERE type = 'trigger' AND tbl_name = ? COLLATE NOCASE"),
                             {spec.table}).toInt64() == 0;
    // A column not copied takes the target's default: as stored, only a
    // NULL one.
    std::set<QString> withDefault;
    for (db::Recordset rs = c.query(QStringLiteral("PRAGMA main.table_info(%1)").arg(table)); !rs.eof(); rs.moveNext())
        if (!rs.field(QStringLiteral("dflt_value")).isNull()) withDefault.insert(rs.text(QStringLiteral("name")).toLower());

    // The order: the owners' and parents' own order is their number's.
    const QString owner = QStringLiteral("s.") + quoteName(spec.ownerColumn);
    const QString parent = spec.parentColumn.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("s.") + quoteName(spec.parentColumn);
    QStringList keys;
    static const QRegularExpression plainKey(QStringLiteral(R"(^(s\.\[?[A-Za-z0-9_]+\]?|leading_number\(s\.\[?[A-Za-z0-9_]+\]?\))$)"));
    for (const QString& piece : spec.order.split(u',', Qt::SkipEmptyParts)) {
        const QString k = piece.trimmed();
        if (k == QLatin1String("o.rowid")) keys << owner;
        else if (k == QLatin1String("k.rowid") && !parents.isEmpty()) keys << parent;
        else if (plainKey.match(k).hasMatch()) keys << k;
        else return std::nullopt;
    }
    const QString serial = withSerial ? QStringLiteral("s.") + quoteName(spec.serial) : QStringLiteral("NULL");

    // The pass over the rows: their numbers and order (as_stored).
    Params p{withSerial ? db::Value(base) : db::Value(), ownerSpan->first, ownerSpan->second,
             parentSpan ? db::Value(parentSpan->first) : db::Value(), parentSpan ? db::Value(parentSpan->second) : db::Value(),
             static_cast<long long>(keys.size())};
    QStringList args = {QStringLiteral("s.rowid"), QStringLiteral("?"), serial, QStringLiteral("?"), QStringLiteral("?"), owner,
                        QStringLiteral("?"), QStringLiteral("?"), parent, QStringLiteral("?")};
    args << keys;
    // (The stored order: the table itself, never an index.)
    if (c.scalar(QStringLiteral("SELECT as_stored(%1) FROM %2 AS s NOT INDEXED").arg(args.join(u','), from), p).isNull()) return std::nullopt;

    // As stored only when no row would take a value changed (the null
    // rule, trimmed, rounded, fixed, not copied), each column by its rule
    // (as_changed): the first such row ends the search.
    if (asStored) {
        const QString sourceColumns = QStringLiteral(" ") + [&] {
            QStringList names;
            for (const auto& col : c.tableColumns(spec.table, schema)) names << col.name.toLower();
            return names.join(u' ');
        }() + u' ';
        // A function takes at most 127 arguments: the columns past one
        // call's room go to the next.
        constexpr int kArguments = 127;
        QStringList calls, values;
        QString rules;
        Params changeParams;
        auto endCall = [&] {
            if (!rules.isEmpty()) calls << QStringLiteral("as_changed('%1',%2)").arg(rules, values.join(u','));
            rules.clear();
            values.clear();
        };
        for (const Taken& t : taken) {
            if (t.kind != Taken::Other) continue;
            // (A column only the target has, or one whose default is not
            // NULL, is written.)
            if (!sourceColumns.contains(u' ' + t.column.toLower() + u' ') || (t.value.isEmpty() && withDefault.count(t.column.toLower()))) {
                asStored = false;
                break;
            }
            const char rule = t.value.isEmpty() ? 'd' : t.rule;
            if (1 + values.size() + (rule == 'e' ? 2 : 1) > kArguments) endCall();
            rules += QLatin1Char(rule);
            values << QStringLiteral("s.") + quoteName(t.column);
            if (rule == 'e') {
                values << t.value;
                changeParams.insert(changeParams.end(), t.params.begin(), t.params.end());
            }
        }
        endCall();
        if (asStored && !calls.isEmpty() &&
            !c.query(QStringLiteral("SELECT 1 FROM %1 AS s NOT INDEXED WHERE %2 LIMIT 1").arg(from, calls.join(QStringLiteral(" OR "))), changeParams).eof())
            asStored = false;
    }

    // Every checked value is checked, by the calls of the copy: as stored,
    // in a pass of their own before the rows go in; otherwise as they are
    // written, each call wrapping one written value.
    const int perCall = db::checkedArguments();
    auto checks = [&](int first, const QString& result) {
        return QStringLiteral("tds_checked(%1, '%2', s.rowid, %3, %4)")
            .arg(first)
            .arg(checkKinds.mid(first, perCall), checkValues.mid(first, perCall).join(u','), result);
    };
    if (asStored) {
        QString all = QStringLiteral("s.rowid");
        for (int first = 0; first < checkValues.size(); first += perCall) all = checks(first, all);
        if (!checkValues.isEmpty())
            c.forEachRow(QStringLiteral("SELECT max(%1) FROM %2 AS s NOT INDEXED").arg(all, from), {}, [](const db::RowView&) {});
        return c.execute(QStringLiteral("INSERT INTO main.%1 SELECT * FROM %2").arg(table, from));
    }
    QStringList names, exprs;
    Params params;
    std::vector<Params> exprParams;
    for (const Taken& t : taken) {
        if (t.kind != Taken::Other) {
            names << quoteName(t.column);
            exprs << QStringLiteral("s.") + quoteName(t.column);
            exprParams.emplace_back();
        } else if (!t.value.isEmpty()) {
            names << quoteName(t.column);
            exprs << t.value;
            exprParams.push_back(t.params);
        }
    }
    for (int first = 0, at = 0; first < checkValues.size() && at < exprs.size(); first += perCall, ++at)
        exprs[at] = checks(first, exprs[at]);
    for (const Params& e : exprParams) params.insert(params.end(), e.begin(), e.end());
    return c.execute(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %3 FROM %4 AS s NOT INDEXED").arg(table, names.join(u','), exprs.join(u','), from),
                     params);
}

} // namespace

long long CopySession::copy(const CopySpec& spec) {
    const QString table = quoteName(spec.table);
    const QString from = sourceTable(spec.table);
    const auto& src = columns(schema_, spec.table);
    const auto& dst = columns(QStringLiteral("main"), spec.table);
    if (src.empty() || dst.empty()) return 0;

    QStringList checkNames;   // the checked columns, as the target names them
    try {
        if (spec.mode == CopySpec::Mode::Replace && !spec.parentColumn.isEmpty()) {
            // Child rows: those that hang on a new serial go first, so a new
            // parent adopts no row left behind under its number.
            clearHanging(spec.table, spec.parentColumn, spec.parentSerials, spec.where);
        } else if (spec.mode == CopySpec::Mode::Replace) {
            clear(spec.table, spec.where);
        } else if (spec.mode == CopySpec::Mode::WhenAbsent) {
            Params p;
            QString cond = conditions(target_, spec.where, QStringLiteral("t"), p);
            QString sql = QStringLiteral("SELECT 1 FROM main.%1 t").arg(table);
            if (!cond.isEmpty()) sql += QStringLiteral(" WHERE ") + cond;
            if (!target_.query(sql + QStringLiteral(" LIMIT 1"), p).eof()) return 0;
        }

        const bool withSerial = !spec.serial.isEmpty();
        long long base = 0;
        if (withSerial) {
            const QString next = db::getNextNo(target_, quoteName(spec.serial), QStringLiteral("main.") + table);
            base = static_cast<long long>(std::floor(next.toDouble()));
        }

        // The select of the source rows: their table, the parent's kept
        // serials when they are child rows, the conditions and the order.
        Params whereParams;
        QString joins = QStringLiteral(" FROM %1 s").arg(from);
        // A copy of several owners reads the source table once in its stored
        // order, finding each row's owner and parent among the pairs by their
        // index (CROSS JOIN keeps the source outermost: a walk of the pairs
        // reaching the rows through an index of the file would read its
        // table once for each owner); its values are compared as stored
        // (+), which the pairs' index takes. The insert of a numbered copy
        // finds each row's owner again after its row.
        const bool owned = !spec.ownerColumn.isEmpty();
        const QString ownerJoin =
            owned ? QStringLiteral(" CROSS JOIN temp.%1 o ON o.old = +s.%2").arg(keptTable(spec.ownerPairs), quoteName(spec.ownerColumn)) : QString();
        joins += ownerJoin;
        if (!spec.parentColumn.isEmpty())
            joins += QStringLiteral("%1 JOIN temp.%2 k ON k.old = %3s.%4 AND k.old IS NOT NULL AND k.old <> 0")
                         .arg(owned ? QStringLiteral(" CROSS") : QString(), keptTable(spec.parentSerials),
                              owned ? QStringLiteral("+") : QString(), quoteName(spec.parentColumn));
        QString cond = conditions(target_, spec.where, QStringLiteral("s"), whereParams);
        if (spec.rowidAfter != 0 || spec.rowidThrough != 0) {
            if (withSerial) throw DbError(QStringLiteral("%1: a numbered copy is not taken in slices.").arg(spec.table));
            if (!cond.isEmpty()) cond += QStringLiteral(" AND ");
            cond += QStringLiteral("s.rowid > ? AND s.rowid <= ?");
            whereParams.push_back(spec.rowidAfter);
            whereParams.push_back(spec.rowidThrough);
        }
        QString whereSql = cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond;
        QString orderSql = spec.order.isEmpty() ? QStringLiteral("s.rowid") : spec.order + QStringLiteral(", s.rowid");

        // Column list: every target column the copy writes, with the value
        // it takes. A numbered copy takes the parent's new value from the
        // fixed order, where it was settled with the order itself.
        const QString parentValue = withSerial ? QStringLiteral("q.parent") : QStringLiteral("k.new");
        QStringList names, exprs;
        Params valueParams;
        // The checked values: the source's own, each by its column's kind.
        QStringList checkValues;
        QString checkKinds;
        std::vector<Taken> taken;   // what each target column takes
        bool built = false;
        // Built only for a copy that takes rows (most of a merge's copies
        // for one deductor take none).
        auto build = [&] {
            if (built) return;
            built = true;
            for (const auto& col : dst) {
                if (listed(spec.dropped, col.name)) {
                    taken.push_back({Taken::Other, col.name, {}, {}, 'd'});
                    continue;
                }
                Taken t{Taken::Other, col.name, {}, {}, 'e'};
                const auto source = std::find_if(src.begin(), src.end(), [&](const auto& c) {
                    return c.name.compare(col.name, Qt::CaseInsensitive) == 0;
                });
                const bool inSource = source != src.end();
                // Whose declared type the null rule reads: the target's, or for
                // a conversion the source's (its columns alone are written).
                const bool bySource = spec.nullDefaults && spec.nullBySourceType;
                QString e;
                const bool isSerial = withSerial && col.name.compare(spec.serial, Qt::CaseInsensitive) == 0;
                if (isSerial) {
                    e = QStringLiteral("(? + q.seq - 1)");
                    valueParams.push_back(base);
                    t.kind = Taken::Number;
                } else if (owned && col.name.compare(spec.ownerColumn, Qt::CaseInsensitive) == 0) {
                    e = QStringLiteral("o.new");
                    t.kind = Taken::Number;
                } else if (const Condition* f = findFixed(spec.fixed, col.name)) {
                    e = QStringLiteral("?");
                    valueParams.push_back(f->value);
                    t.params.push_back(f->value);
                } else if (!spec.parentColumn.isEmpty() && col.name.compare(spec.parentColumn, Qt::CaseInsensitive) == 0) {
                    e = parentValue;
                    t.kind = Taken::Number;
                } else if (inSource) {
                    e = QStringLiteral("s.") + quoteName(col.name);
                    if (spec.checked) {
                        const QChar letter = db::kindLetter(CheckedKind(spec.table, col.name, col.type));
                        if (!letter.isNull()) {
                            checkNames << col.name;
                            checkValues << e;
                            checkKinds += letter;
                        }
                    }
                    const bool rounded = listed(spec.rounded, col.name), trimmed = listed(spec.trimmed, col.name);
                    if (rounded) e = QStringLiteral("round_half_even(%1)").arg(e);
                    if (trimmed) e = QStringLiteral("trim(%1)").arg(e);
                    t.rule = rounded && trimmed ? 'e' : rounded ? 'r' : trimmed ? 't' : 'n';
                } else if (!spec.nullDefaults || bySource) {
                    t.rule = 'd';
                    taken.push_back(t);
                    continue;   // the target's default
                }
                // The null rule: numbers and yes/no take 0, texts "", dates,
                // binary and unknown kinds keep NULL (no made-up date).
                const ColumnKind kind = DeclaredKind(bySource && inSource ? source->type : col.type);
                if (spec.nullDefaults && !isSerial && (kind == ColumnKind::Number || kind == ColumnKind::Text)) {
                    if (e.isEmpty()) e = QStringLiteral("NULL");
                    e = QStringLiteral("coalesce(%1, %2)").arg(e, kind == ColumnKind::Number ? QStringLiteral("0") : QStringLiteral("''"));
                    if (t.rule == 'r' || t.rule == 't') t.rule = char(std::toupper(t.rule));
                } else if (t.rule == 'n') {
                    t.rule = 'e';   // (plain: taken as stored below)
                }
                if (e.isEmpty()) {
                    t.rule = 'd';
                    taken.push_back(t);
                    continue;   // a date the source lacks: none
                }
                t.value = e;
                if (t.kind == Taken::Other && inSource && e == QStringLiteral("s.") + quoteName(col.name)) t.kind = Taken::AsStored;
                taken.push_back(t);
                names << quoteName(col.name);
                exprs << e;
            }
            // The check rides on the values written: a few calls a row, each
            // wrapping one written value, so a row is read once and a refused
            // value ends the statement.
            const int perCall = db::checkedArguments();
            for (int first = 0, at = 0; first < checkValues.size() && at < exprs.size(); first += perCall, ++at)
                exprs[at] = QStringLiteral("tds_checked(%1, '%2', s.rowid, %3, %4)")
                                .arg(first)
                                .arg(checkKinds.mid(first, perCall), checkValues.mid(first, perCall).join(u','), exprs[at]);
        };
        db::takeRefusedValue();

        // The rows of several owners that would come in exactly as the file
        // stores them (a restore into an empty table of the same layout,
        // each code and serial its own) are copied as stored: one
        // INSERT ... SELECT *, which the database copies record by record
        // and index entry by index entry. Before it, one pass over the
        // source rows checks every value the copy checks (a refusal is the
        // copy's), that the copy would take every row, in their stored
        // order, under the numbers they hold, and which columns some row
        // would take changed (the null rule, trimmed, rounded, fixed, not
        // copied); those are then set in the rows that change, as the copy
        // would have written them. Anything else is copied the usual way.
        if (owned && spec.mode == CopySpec::Mode::Append && spec.where.empty() && spec.rowidAfter == 0 &&
            spec.rowidThrough == 0 && spec.keepSerialsAs.isEmpty()) {
            build();
            const QString parents = spec.parentColumn.isEmpty() ? QString() : keptTable(spec.parentSerials);
            const auto spanOf = [this](const QString& kept) {
                auto it = spans_.find(kept);
                if (it == spans_.end()) it = spans_.emplace(kept, ownSpan(target_, kept)).first;
                return it->second;
            };
            if (const std::optional<long long> n = copyAsStored(target_, spec, schema_, keptTable(spec.ownerPairs), parents, spanOf,
                                                                withSerial, base, taken, checkValues, checkKinds))
                return *n;
        }

        long long inserted = 0;
        if (withSerial) {
            // The order of the rows is fixed first, with the new value of the
            // parent each hangs on; the insert walks that order (CROSS JOIN
            // keeps it outermost), reaches each source row by its rowid and
            // numbers the rows by their place, so nothing is sorted again.
            // For a copy of most of the source table the program works the
            // order out (the table copy_engine_rows); otherwise, or when it
            // declines, SQL fixes it in temp.copy_order.
            OrderedRows inProgram;
            RowsHolder* holder = rowsHolder(target_.handle());
            QString parentType;
            for (const auto& col : src)
                if (col.name.compare(spec.parentColumn, Qt::CaseInsensitive) == 0) parentType = col.type;
            bool byProgram = false;
            if (spec.storedOrder && holder && !owned) {
                Params storedParams;
                const QString stored = conditions(target_, spec.where, QStringLiteral("s"), storedParams, true);
                // About 256 bytes a row: no more than the target's cache.
                byProgram = orderInProgram(target_, spec, from, keptTable(spec.parentSerials), parentType,
                                           stored.isEmpty() ? QString() : QStringLiteral(" WHERE ") + stored, storedParams,
                                           std::size_t(cacheBytes_ / 256), inProgram);
            }
            struct Release {
                RowsHolder* h;
                ~Release() { if (h) h->rows = nullptr; }
            } release{byProgram ? holder : nullptr};
            long long ordered = 0;
            QString rows;
            if (byProgram) {
                holder->rows = &inProgram;
                ordered = static_cast<long long>(inProgram.rid.size());
                rows = QStringLiteral("copy_engine_rows");
            } else {
                target_.execute(QStringLiteral("DELETE FROM temp.copy_order"));
                // A copy that takes no row ends there (most of a merge's
                // tables for one deductor): its insert is not even prepared.
                ordered = target_.execute(
                    QStringLiteral("INSERT INTO temp.copy_order (rid, parent) SELECT s.rowid, %1%2%3 ORDER BY %4")
                        .arg(spec.parentColumn.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("k.new"), joins, whereSql,
                             orderSql),
                    whereParams);
                rows = QStringLiteral("temp.copy_order");
            }
            if (ordered > 0) build();
            if (ordered > 0 && !names.isEmpty()) {
                const QString sql = QStringLiteral("INSERT INTO main.%1 (%2) SELECT %3 FROM %4 q CROSS JOIN %5 s "
                                                   "ON s.rowid = q.rid%6 ORDER BY q.seq")
                                        .arg(table, names.join(u','), exprs.join(u','), rows, from, ownerJoin);
                inserted = target_.execute(sql, valueParams);
            }
            if (!spec.keepSerialsAs.isEmpty()) {
                makeKept(spec.keepSerialsAs);
                if (ordered > 0)
                    target_.execute(QStringLiteral("INSERT INTO temp.%1 (old, new) SELECT s.%2, ? + q.seq - 1 "
                                                   "FROM %3 q CROSS JOIN %4 s ON s.rowid = q.rid ORDER BY q.seq")
                                        .arg(keptTable(spec.keepSerialsAs), quoteName(spec.serial), rows, from),
                                    {base});
            }
        } else {
            build();
            if (names.isEmpty()) return 0;
            Params all = valueParams;
            all.insert(all.end(), whereParams.begin(), whereParams.end());
            // In the source's order: rows arrive in the order the target
            // stores them best, whatever index the conditions use.
            QString sql = QStringLiteral("INSERT INTO main.%1 (%2) SELECT %3%4%5 ORDER BY %6")
                              .arg(table, names.join(u','), exprs.join(u','), joins, whereSql, orderSql);
            inserted = target_.execute(sql, all);
        }
        return inserted;
    } catch (const DbError& e) {
        if (const db::RefusedValue v = db::takeRefusedValue(); v.refused) {
            // Where the row stands in the source table, as the user's own
            // tools count its rows.
            long long row = 0;
            try {
                row = target_.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE rowid <= ?").arg(from), {v.rowid}).toInt64();
            } catch (const DbError&) {
            }
            throw ValueRefused(spec.table, row, checkNames.value(v.column), db::faultText(v.fault, v.shown));
        }
        if (e.message().startsWith(spec.table + u':')) throw;
        throw DbError(QStringLiteral("%1: %2").arg(spec.table, e.message()), e.code(), e.path());
    }
}

ValueRefused::ValueRefused(const QString& table_, long long row_, const QString& column_, const QString& why_)
    : DbError(QStringLiteral("table %1, row %2, column %3 %4").arg(table_.toUpper()).arg(row_).arg(column_, why_)),
      table(table_), row(row_), column(column_), why(why_) {}

RowRefused::RowRefused(const QString& table_, long long row_, long long rows_, const QString& why_, int code)
    : DbError(QStringLiteral("%1: row %2 of %3 was refused (%4)").arg(table_).arg(row_).arg(rows_).arg(why_), code),
      table(table_), row(row_), rows(rows_), why(why_) {}

std::pair<long long, long long> CopySession::sourceRowids(const QString& table) {
    if (!sourceHasTable(table)) return {0, 0};
    db::Recordset rs = target_.query(QStringLiteral("SELECT min(rowid), max(rowid) FROM %1").arg(sourceTable(table)));
    if (rs.eof() || rs.field(0).isNull()) return {0, 0};
    return {rs.field(0).toInt64(), rs.field(1).toInt64()};
}

long long CopySession::copyWhole(const CopySpec& spec) {
    target_.execute(QStringLiteral("SAVEPOINT copy_whole"));
    try {
        const long long n = copy(spec);
        target_.execute(QStringLiteral("RELEASE copy_whole"));
        return n;
    } catch (const ValueRefused&) {
        target_.execute(QStringLiteral("ROLLBACK TO copy_whole"));
        target_.execute(QStringLiteral("RELEASE copy_whole"));
        throw;
    } catch (const DbError& e) {
        target_.execute(QStringLiteral("ROLLBACK TO copy_whole"));
        // The engine's messages name the table; RowRefused keeps it apart.
        const QString prefix = spec.table + QStringLiteral(": ");
        auto bare = [&](const QString& m) { return m.startsWith(prefix) ? m.mid(prefix.size()) : m; };
        long long row = 0, rows = 0;
        QString why = bare(e.message());
        // Rows are tried alone for a plain append; a replace or a child copy
        // is told as a whole.
        if (spec.mode == CopySpec::Mode::Append && spec.parentColumn.isEmpty()) {
            try {
                Params p;
                const QString cond = conditions(target_, spec.where, QStringLiteral("s"), p);
                db::Recordset ids = target_.query(
                    QStringLiteral("SELECT s.rowid FROM %1 s%2 ORDER BY %3")
                        .arg(sourceTable(spec.table), cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond,
                             spec.order.isEmpty() ? QStringLiteral("s.rowid") : spec.order + QStringLiteral(", s.rowid")),
                    p);
                rows = ids.recordCount();
                CopySpec one = spec;
                one.storedOrder = false;   // one row, found by its rowid
                one.where.push_back({QStringLiteral("rowid"), db::Value()});
                for (long long n = 1; !ids.eof() && row == 0; ids.moveNext(), ++n) {
                    one.where.back().value = ids.field(0);
                    try {
                        copy(one);
                    } catch (const DbError& rowError) {
                        row = n;
                        why = bare(rowError.message());
                    }
                }
            } catch (const DbError&) {
                // The search is only for the message: the first failure stands.
            }
            target_.execute(QStringLiteral("ROLLBACK TO copy_whole"));
        }
        target_.execute(QStringLiteral("RELEASE copy_whole"));
        throw RowRefused(spec.table, row, rows, why, e.code());
    }
}

} // namespace tds::transfer
