#include "transfer/CopyEngine.h"

#include <algorithm>
#include <cmath>
#include <sqlite3.h>
#include "platform/core/values.h"
#include "platform/db/dbutil.h"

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
    sqlite3_result_double(ctx, values::numericValueDouble(QString::fromUtf8(text, n)));
}

// The kind of value a declared column type holds, for the null rule:
// numbers and yes/no take 0, texts take "", dates, binary and unknown kinds
// keep NULL (no made-up date).
enum class Kind { Number, Text, Other };
Kind kindOf(const QString& declared) {
    const QString t = declared.toUpper();
    for (const char* k : {"INT", "NUM", "REAL", "DOUB", "FLOA", "DEC", "MONEY", "CURR", "BIT", "BOOL", "BYTE", "SINGLE", "YESNO"})
        if (t.contains(QLatin1String(k))) return Kind::Number;
    for (const char* k : {"DATE", "TIME", "BLOB"})
        if (t.contains(QLatin1String(k))) return Kind::Other;
    if (t.isEmpty()) return Kind::Text;
    for (const char* k : {"CHAR", "TEXT", "CLOB", "MEMO"})
        if (t.contains(QLatin1String(k))) return Kind::Text;
    return Kind::Other;
}

bool listed(const QStringList& list, const QString& name) { return list.contains(name, Qt::CaseInsensitive); }

const Condition* findFixed(const std::vector<Condition>& fixed, const QString& name) {
    for (const Condition& f : fixed)
        if (f.column.compare(name, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

QString conditions(const std::vector<Condition>& where, const QString& alias, Params& params) {
    QStringList parts;
    for (const Condition& c : where) {
        if (c.anyOf.empty()) {
            parts << QStringLiteral("%1.%2 = ?").arg(alias, quoteName(c.column));
            params.push_back(c.value);
            continue;
        }
        QStringList marks;
        for (const db::Value& v : c.anyOf) {
            marks << QStringLiteral("?");
            params.push_back(v);
        }
        // A list stands for most of a table (a backup's deductors): the
        // table is read in its stored order rather than through an index
        // and sorted back.
        parts << QStringLiteral("+%1.%2 IN (%3)").arg(alias, quoteName(c.column), marks.join(u','));
    }
    return parts.join(QStringLiteral(" AND "));
}

} // namespace

CopySession::CopySession(Connection& target, const QString& sourcePath, const QString& key, const QString& schema)
    : target_(target), schema_(schema) {
    target_.attach(sourcePath, key, schema_);
    // A copy in another order than the source's reads its pages more than
    // once: they are kept in memory for the session (64 MB at most), so
    // each is read and decrypted once.
    target_.execute(QStringLiteral("PRAGMA %1.cache_size = -65536").arg(schema_));
    sqlite3_create_function(target_.handle(), "round_half_even", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                            &roundHalfEven, nullptr, nullptr);
    sqlite3_create_function(target_.handle(), "leading_number", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                            &leadingNumber, nullptr, nullptr);
    // The session's work tables (the order of a copy, kept serials) are
    // small and live in memory, never in a temporary file on disk.
    target_.execute(QStringLiteral("PRAGMA temp_store = MEMORY"));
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
            throw DbError(QStringLiteral("%1: %2").arg(table, e.message()), e.code());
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
    QString cond = conditions(where, QStringLiteral("t"), p);
    cond.replace(QStringLiteral("t.["), QStringLiteral("["));
    try {
        return target_.execute(QStringLiteral("DELETE FROM main.%1 WHERE %2 IN (SELECT new FROM temp.%3)%4")
                                   .arg(quoteName(table), quoteName(column), keptTable(pairs),
                                        cond.isEmpty() ? QString() : QStringLiteral(" AND ") + cond),
                               p);
    } catch (const DbError& e) {
        throw DbError(QStringLiteral("%1: %2").arg(table, e.message()), e.code());
    }
}

void CopySession::startPairs(const QString& name) { makeKept(name); }

void CopySession::keepPair(const QString& name, const db::Value& old, const db::Value& now) {
    if (!kept_.contains(name)) makeKept(name);
    target_.execute(keepPairSql_.at(name), {old, now, old});
}

const std::vector<Connection::Column>& CopySession::columns(const QString& schema, const QString& table) {
    const QString k = (schema + u'.' + table).toLower();
    auto it = columns_.find(k);
    if (it == columns_.end()) it = columns_.emplace(k, target_.tableColumns(table, schema)).first;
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
    const QString cond = conditions(where, QStringLiteral("t"), p);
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
        throw DbError(QStringLiteral("%1: %2").arg(table, e.message()), e.code());
    }
}

long long CopySession::copy(const CopySpec& spec) {
    const QString table = quoteName(spec.table);
    const QString from = sourceTable(spec.table);
    const auto& src = columns(schema_, spec.table);
    const auto& dst = columns(QStringLiteral("main"), spec.table);
    if (src.empty() || dst.empty()) return 0;

    try {
        if (spec.mode == CopySpec::Mode::Replace && !spec.parentColumn.isEmpty()) {
            // Child rows: those that hang on a new serial go first, so a new
            // parent adopts no row left behind under its number.
            clearHanging(spec.table, spec.parentColumn, spec.parentSerials, spec.where);
        } else if (spec.mode == CopySpec::Mode::Replace) {
            clear(spec.table, spec.where);
        } else if (spec.mode == CopySpec::Mode::WhenAbsent) {
            Params p;
            QString cond = conditions(spec.where, QStringLiteral("t"), p);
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
        if (!spec.parentColumn.isEmpty())
            joins += QStringLiteral(" JOIN temp.%1 k ON k.old = s.%2 AND k.old IS NOT NULL AND k.old <> 0")
                         .arg(keptTable(spec.parentSerials), quoteName(spec.parentColumn));
        QString cond = conditions(spec.where, QStringLiteral("s"), whereParams);
        QString whereSql = cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond;
        QString orderSql = spec.order.isEmpty() ? QStringLiteral("s.rowid") : spec.order + QStringLiteral(", s.rowid");

        // Column list: every target column the copy writes, with the value
        // it takes. A numbered copy takes the parent's new value from the
        // fixed order, where it was settled with the order itself.
        const QString parentValue = withSerial ? QStringLiteral("q.parent") : QStringLiteral("k.new");
        QStringList names, exprs;
        Params valueParams;
        for (const auto& col : dst) {
            if (listed(spec.dropped, col.name)) continue;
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
            } else if (const Condition* f = findFixed(spec.fixed, col.name)) {
                e = QStringLiteral("?");
                valueParams.push_back(f->value);
            } else if (!spec.parentColumn.isEmpty() && col.name.compare(spec.parentColumn, Qt::CaseInsensitive) == 0) {
                e = parentValue;
            } else if (inSource) {
                e = QStringLiteral("s.") + quoteName(col.name);
                if (listed(spec.rounded, col.name)) e = QStringLiteral("round_half_even(%1)").arg(e);
                if (listed(spec.trimmed, col.name)) e = QStringLiteral("trim(%1)").arg(e);
            } else if (!spec.nullDefaults || bySource) {
                continue;   // the target's default
            }
            const Kind kind = kindOf(bySource && inSource ? source->type : col.type);
            if (spec.nullDefaults && !isSerial && kind != Kind::Other) {
                if (e.isEmpty()) e = QStringLiteral("NULL");
                e = QStringLiteral("coalesce(%1, %2)").arg(e, kind == Kind::Number ? QStringLiteral("0") : QStringLiteral("''"));
            }
            if (e.isEmpty()) continue;   // a date the source lacks: none
            names << quoteName(col.name);
            exprs << e;
        }
        if (names.isEmpty()) return 0;

        long long inserted = 0;
        if (withSerial) {
            // The order of the rows is fixed first, with the new value of the
            // parent each hangs on; the insert walks that order (CROSS JOIN
            // keeps it outermost), reaches each source row by its rowid and
            // numbers the rows by their place, so nothing is sorted again.
            target_.execute(QStringLiteral("DELETE FROM temp.copy_order"));
            // A copy that takes no row ends there (most of a merge's
            // tables for one deductor): its insert is not even prepared.
            const long long ordered =
                target_.execute(QStringLiteral("INSERT INTO temp.copy_order (rid, parent) SELECT s.rowid, %1%2%3 ORDER BY %4")
                                    .arg(spec.parentColumn.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("k.new"), joins,
                                         whereSql, orderSql),
                                whereParams);
            if (ordered > 0) {
                const QString sql = QStringLiteral("INSERT INTO main.%1 (%2) SELECT %3 FROM temp.copy_order q CROSS JOIN %4 s "
                                                   "ON s.rowid = q.rid ORDER BY q.seq")
                                        .arg(table, names.join(u','), exprs.join(u','), from);
                inserted = target_.execute(sql, valueParams);
            }
            if (!spec.keepSerialsAs.isEmpty()) {
                makeKept(spec.keepSerialsAs);
                if (ordered > 0)
                    target_.execute(QStringLiteral("INSERT INTO temp.%1 (old, new) SELECT s.%2, ? + q.seq - 1 "
                                                   "FROM temp.copy_order q CROSS JOIN %3 s ON s.rowid = q.rid ORDER BY q.seq")
                                        .arg(keptTable(spec.keepSerialsAs), quoteName(spec.serial), from),
                                    {base});
            }
        } else {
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
        if (e.message().startsWith(spec.table + u':')) throw;
        throw DbError(QStringLiteral("%1: %2").arg(spec.table, e.message()), e.code());
    }
}

RowRefused::RowRefused(const QString& table_, long long row_, long long rows_, const QString& why_, int code)
    : DbError(QStringLiteral("%1: row %2 of %3 was refused (%4)").arg(table_).arg(row_).arg(rows_).arg(why_), code),
      table(table_), row(row_), rows(rows_), why(why_) {}

long long CopySession::copyWhole(const CopySpec& spec) {
    target_.execute(QStringLiteral("SAVEPOINT copy_whole"));
    try {
        const long long n = copy(spec);
        target_.execute(QStringLiteral("RELEASE copy_whole"));
        return n;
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
                const QString cond = conditions(spec.where, QStringLiteral("s"), p);
                db::Recordset ids = target_.query(
                    QStringLiteral("SELECT s.rowid FROM %1 s%2 ORDER BY %3")
                        .arg(sourceTable(spec.table), cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond,
                             spec.order.isEmpty() ? QStringLiteral("s.rowid") : spec.order + QStringLiteral(", s.rowid")),
                    p);
                rows = ids.recordCount();
                CopySpec one = spec;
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
