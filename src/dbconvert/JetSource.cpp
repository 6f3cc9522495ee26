#include "dbconvert/JetSource.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mdbtools.h>

#include "platform/core/decimal.h"
#include "platform/db/valuecheck.h"

namespace tds::dbconvert {

namespace {

// The longest memo or text value a column is read with.
constexpr size_t kBindSize = 256 * 1024;

QString declaredTypeOf(int jetType) {
    switch (jetType) {
    case MDB_BOOL: return QStringLiteral("YESNO");
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT: return QStringLiteral("INTEGER");
    case MDB_MONEY:
    case MDB_NUMERIC: return QStringLiteral("NUMERIC");
    case MDB_FLOAT: return QStringLiteral("REAL");
    case MDB_DOUBLE: return QStringLiteral("DOUBLE");
    case MDB_DATETIME: return QStringLiteral("DATETIME");
    case MDB_TEXT:
    case MDB_MEMO: return QStringLiteral("TEXT");
    default: return QStringLiteral("BLOB");
    }
}

// A bound value as libmdb gives it (text), typed by its Jet type. A value
// that is no number of its type, or one the program cannot hold (a currency
// beyond the decimals, a double that is not finite), sets `fault` and is
// never read as another number.
db::Value typed(int jetType, const char* text, int len, db::ValueFault& fault) {
    const QString t = QString::fromUtf8(text, len);
    const QString number = t.trimmed();
    fault = db::ValueFault::None;
    switch (jetType) {
    case MDB_BOOL: return db::Value(number == QLatin1String("1") ? 1 : 0);
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT: {
        if (number.isEmpty()) return db::Value();
        bool ok = false;
        const qlonglong v = number.toLongLong(&ok);
        if (!ok) fault = db::ValueFault::TextForNumber;
        return db::Value(v);
    }
    case MDB_MONEY:
    case MDB_NUMERIC: {
        if (number.isEmpty()) return db::Value();
        // Currency is a count of ten-thousandths: read exactly, or refused.
        const std::optional<Decimal> d = Decimal::parse(number);
        if (d) return db::Value(*d);
        bool ok = false;
        number.toDouble(&ok);
        fault = ok ? db::ValueFault::TooLarge : db::ValueFault::TextForNumber;
        return db::Value();
    }
    case MDB_FLOAT:
    case MDB_DOUBLE: {
        if (number.isEmpty()) return db::Value();
        bool ok = false;
        const double v = number.toDouble(&ok);
        if (!ok) fault = number.contains(QLatin1String("nan"), Qt::CaseInsensitive) ||
                                 number.contains(QLatin1String("inf"), Qt::CaseInsensitive)
                             ? db::ValueFault::NotFinite
                             : db::ValueFault::TextForNumber;
        else if (!std::isfinite(v)) fault = db::ValueFault::NotFinite;
        return db::Value(v);
    }
    case MDB_DATETIME: {
        if (number.isEmpty()) return db::Value();
        const QDateTime dt = QDateTime::fromString(number, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid()) return db::Value(t);
        if (dt.time() == QTime(0, 0)) return db::Value(dt.date().toString(Qt::ISODate));
        return db::Value(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }
    case MDB_TEXT:
    case MDB_MEMO: return db::Value(t);
    default: return db::Value();   // OLE objects and binary columns are not carried over
    }
}

} // namespace

struct JetSource::Handle {
    MdbHandle* mdb = nullptr;
    QString path;
    qint64 pages = 0;   // whole pages the file holds
    QStringList tables;
    ~Handle() {
        if (mdb) mdb_close(mdb);
    }
};

namespace {

struct Table {
    MdbTableDef* def = nullptr;
    ~Table() {
        if (def) mdb_free_tabledef(def);
    }
};

// libmdb ends a table quietly at a page it cannot read, so a table is read
// only when every page its usage map names lies in the file, and it has
// been read only when its rows number what its definition says. Each gives
// what is wrong, or "".
QString pageMissing(const JetSource::Handle& h, const Table& t) {
    for (gint32 pg = mdb_map_find_next(h.mdb, t.def->usage_map, unsigned(t.def->map_sz), 0); pg > 0;
         pg = mdb_map_find_next(h.mdb, t.def->usage_map, unsigned(t.def->map_sz), guint32(pg)))
        if (pg >= h.pages)
            return QStringLiteral("its page %1 lies beyond the end of the file (%2 pages), which is cut off")
                .arg(pg).arg(h.pages);
    return QString();
}

QString rowsMissing(const Table& t, unsigned long long read) {
    if (read >= t.def->num_rows) return QString();
    return QStringLiteral("%1 of its %2 rows were read, the others are on missing or damaged pages")
        .arg(read).arg(t.def->num_rows);
}

} // namespace

std::unique_ptr<JetSource> JetSource::open(const QString& path, QString* error) {
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return std::unique_ptr<JetSource>();
    };
    auto h = std::make_unique<Handle>();
    h->path = QDir::toNativeSeparators(path);
    h->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!h->mdb) return fail(QStringLiteral("its first page is not that of a readable Jet file"));
    const qint64 size = QFileInfo(path).size();
    const qint64 page = qint64(h->mdb->fmt->pg_size);
    if (page <= 0 || size % page != 0)
        return fail(QStringLiteral("it is cut off inside a page (%1 bytes, pages of %2)").arg(size).arg(page));
    h->pages = size / page;
    mdb_set_date_fmt(h->mdb, "%Y-%m-%d %H:%M:%S");
    mdb_set_bind_size(h->mdb, kBindSize);
    // The catalogue is itself a table (MSysObjects, defined on page 2): read
    // whole, or the file lists fewer tables than it holds.
    {
        MdbCatalogEntry entry{};
        entry.mdb = h->mdb;
        std::strcpy(entry.object_name, "MSysObjects");
        entry.object_type = MDB_TABLE;
        entry.table_pg = 2;
        Table t;
        if (h->pages <= 2 || !(t.def = mdb_read_table(&entry)) || !mdb_read_columns(t.def))
            return fail(QStringLiteral("its catalogue cannot be read"));
        QString why = pageMissing(*h, t);
        if (why.isEmpty()) {
            mdb_rewind_table(t.def);
            unsigned long long n = 0;
            while (mdb_fetch_row(t.def)) ++n;
            why = rowsMissing(t, n);
        }
        if (!why.isEmpty()) return fail(QStringLiteral("its catalogue cannot be read: ") + why);
    }
    if (!mdb_read_catalog(h->mdb, MDB_TABLE)) return fail(QStringLiteral("its catalogue cannot be read"));
    for (unsigned i = 0; i < h->mdb->num_catalog; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(h->mdb->catalog, i));
        if (e->object_type != MDB_TABLE || mdb_is_system_table(e)) continue;
        h->tables << QString::fromUtf8(e->object_name);
    }
    std::unique_ptr<JetSource> s(new JetSource);
    s->h_ = std::move(h);
    return s;
}

JetSource::~JetSource() = default;

QStringList JetSource::tables() const { return h_->tables; }

namespace {

[[noreturn]] void tableUnreadable(const JetSource::Handle& h, const QString& name, const QString& why) {
    throw std::runtime_error(QStringLiteral("The table %1 of the Jet file %2 cannot be read%3")
                                 .arg(name, h.path, why.isEmpty() ? QString() : QStringLiteral(": ") + why)
                                 .toStdString());
}

void readTable(const JetSource::Handle& h, const QString& name, Table& t) {
    MdbCatalogEntry* e = mdb_get_catalogentry_by_name(h.mdb, name.toUtf8().constData());
    if (e && qint64(e->table_pg) >= h.pages)
        tableUnreadable(h, name, QStringLiteral("its definition (page %1) lies beyond the end of the file (%2 pages), "
                                                "which is cut off").arg(e->table_pg).arg(h.pages));
    if (!e || !(t.def = mdb_read_table(e)) || !mdb_read_columns(t.def)) tableUnreadable(h, name, QString());
    const QString why = pageMissing(h, t);
    if (!why.isEmpty()) tableUnreadable(h, name, why);
}

} // namespace

std::vector<JetColumn> JetSource::columns(const QString& table) const {
    Table t;
    readTable(*h_, table, t);
    std::vector<JetColumn> out;
    for (unsigned i = 0; i < t.def->num_cols; ++i) {
        auto* c = static_cast<MdbColumn*>(g_ptr_array_index(t.def->columns, i));
        out.push_back({QString::fromUtf8(c->name), c->col_type, declaredTypeOf(c->col_type)});
    }
    return out;
}

void JetSource::forEachRow(const QString& table, const std::function<void(const std::vector<db::Value>&)>& row) const {
    Table t;
    readTable(*h_, table, t);
    const unsigned n = t.def->num_cols;
    std::vector<std::vector<char>> buffers(n, std::vector<char>(kBindSize + 1));
    std::vector<int> lengths(n, 0);
    std::vector<int> types(n, 0);
    for (unsigned i = 0; i < n; ++i) {
        types[i] = static_cast<MdbColumn*>(g_ptr_array_index(t.def->columns, i))->col_type;
        mdb_bind_column(t.def, int(i) + 1, buffers[i].data(), &lengths[i]);
    }
    mdb_rewind_table(t.def);
    std::vector<db::Value> values(n);
    unsigned long long read = 0;
    db::ValueFault fault = db::ValueFault::None;
    while (mdb_fetch_row(t.def)) {
        ++read;
        for (unsigned i = 0; i < n; ++i) {
            values[i] = typed(types[i], buffers[i].data(), lengths[i], fault);
            if (fault == db::ValueFault::None) continue;
            const QString name = QString::fromUtf8(static_cast<MdbColumn*>(g_ptr_array_index(t.def->columns, i))->name);
            throw db::DbError(QStringLiteral("The data file %1 cannot be converted: table %2, row %3, column %4 %5.")
                                  .arg(h_->path, table.toUpper())
                                  .arg(read)
                                  .arg(name, db::faultText(fault, QString::fromUtf8(buffers[i].data(), lengths[i]).trimmed())));
        }
        row(values);
    }
    const QString why = rowsMissing(t, read);
    if (!why.isEmpty()) tableUnreadable(*h_, table, why);
}

int stageJetFile(const JetSource& jet, const QString& stagePath, const QString& key) {
    QFile::remove(stagePath);
    int tables = 0;
    try {
        db::Connection c;
        c.create(stagePath, key);
        db::Transaction tx(c);
        for (const QString& table : jet.tables()) {
            const std::vector<JetColumn> cols = jet.columns(table);
            if (cols.empty()) continue;
            QStringList defs, marks;
            for (const JetColumn& col : cols) {
                defs << db::quoteName(col.name) + u' ' + col.declaredType;
                marks << QStringLiteral("?");
            }
            c.execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(db::quoteName(table), defs.join(QStringLiteral(", "))));
            const QString insert =
                QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(db::quoteName(table), marks.join(u','));
            long long n = 0;
            jet.forEachRow(table, [&](const std::vector<db::Value>& values) {
                ++n;
                try {
                    c.execute(insert, db::Params(values.begin(), values.end()));
                } catch (const db::DbError& e) {
                    throw db::DbError(QStringLiteral("Row %1 of the table %2 of the Jet file could not be read (%3).")
                                          .arg(n).arg(table, e.message()),
                                      e.code());
                }
            });
            ++tables;
        }
        tx.commit();
    } catch (...) {
        QFile::remove(stagePath);
        throw;
    }
    return tables;
}

} // namespace tds::dbconvert
