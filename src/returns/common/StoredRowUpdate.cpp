#include "returns/common/StoredRowUpdate.h"

#include <algorithm>
#include <cstdint>

namespace tds::returns {

namespace {

// Whether a column of this declared type has no type affinity, so that a
// value keeps its own type when stored (SQLite's rules: a type naming INT,
// CHAR, CLOB, TEXT, REAL, FLOA or DOUB has one; BLOB or none has none; any
// other type is NUMERIC).
bool keepsValueType(const QString& declared) {
    const QString t = declared.toUpper();
    for (const char* s : {"INT", "CHAR", "CLOB", "TEXT"})
        if (t.contains(QLatin1String(s))) return false;
    if (t.isEmpty() || t.contains(QLatin1String("BLOB"))) return true;
    return false;
}

// Past this many sets of columns in one save, a row that differs in yet
// another way gets the UPDATE of every column, so that a save of rows
// changed in many ways keeps a few statements.
constexpr size_t kMaxColumnSets = 32;

constexpr int kBitsPerMask = 62;

// The rows compared before the save's rows are judged.
constexpr int kRowsToJudge = 64;

} // namespace

StoredRowUpdate::StoredRowUpdate(db::Connection& c, const QString& table, const QStringList& columns,
                                 const QString& where, Selects selects)
    : c_(c), table_(table), columns_(columns), where_(where), selects_(selects),
      everDiffered_(size_t(columns.size()), false) {
    QStringList untyped, same;
    for (const db::Connection::Column& col : c_.tableColumns(table_))
        if (keepsValueType(col.type)) untyped << col.name;
    // One whole number of bits per kBitsPerMask columns: bit i set when
    // column i stores as it stands.
    QStringList masks, bits, sets;
    for (int i = 0; i < columns_.size(); ++i) {
        const QString& name = columns_[i];
        const QString mark = QStringLiteral("?%1").arg(i + 1);
        QString test = name + QStringLiteral(" IS ") + mark + QStringLiteral(" COLLATE BINARY");
        if (untyped.contains(name, Qt::CaseInsensitive))
            test += QStringLiteral(" AND typeof(") + name + QStringLiteral(") = typeof(") + mark + u')';
        tests_ << test;
        bits << QStringLiteral("((%1) << %2)").arg(test).arg(i % kBitsPerMask);
        if (bits.size() == kBitsPerMask || i + 1 == columns_.size()) {
            masks << bits.join(QStringLiteral(" | "));
            bits.clear();
        }
        sets << name + QStringLiteral(" = ?");
    }
    if (masks.isEmpty()) masks << QStringLiteral("0");
    same = masks;
    // The marks of `where` follow the numbered ones: SQLite numbers a bare
    // "?" one above the largest number before it.
    compare_ = QStringLiteral("SELECT ") + same.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + table_ +
               QStringLiteral(" WHERE ") + where_;
    fullUpdate_ = QStringLiteral("UPDATE ") + table_ + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
                  QStringLiteral(" WHERE ") + where_;
}

const QString& StoredRowUpdate::updateFor(const std::vector<bool>& differs) {
    auto it = updates_.find(differs);
    if (it != updates_.end()) return it->second;
    if (updates_.size() >= kMaxColumnSets) return fullUpdate_;
    QStringList sets;
    for (size_t i = 0; i < differs.size(); ++i)
        if (differs[i]) sets << columns_[qsizetype(i)] + QStringLiteral(" = ?");
    const QString sql = QStringLiteral("UPDATE ") + table_ + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
                        QStringLiteral(" WHERE ") + where_;
    return updates_.emplace(differs, sql).first->second;
}

int StoredRowUpdate::writeUncompared(const db::Params& p) {
    if (selects_ == Selects::SeveralRows) return c_.execute(fullUpdate_, p);
    if (!conditionalBuilt_) {
        conditionalBuilt_ = true;
        // Setting a column of an index rewrites the row's entry in it; a
        // column that stores as it stands needs no setting. So the indexed
        // columns that no compared row changed are left out of the SET list
        // and put in the condition instead (the other columns cost no more
        // set than tested). Every column's mark comes before the bare marks
        // of `where`, so that those number on from the last column's as in
        // the comparison.
        const auto names = [&](const QString& pragma, const QString& of) {
            QStringList out;
            // The bundled SQLite predates table-valued pragmas; the name is quoted.
            db::Recordset rs = c_.query(QStringLiteral("PRAGMA %1(%2)").arg(pragma, db::quoteName(of)));
            for (; !rs.eof(); rs.moveNext()) out << rs.text(QStringLiteral("name"));
            return out;
        };
        QStringList indexed;
        for (const QString& index : names(QStringLiteral("index_list"), table_))
            indexed << names(QStringLiteral("index_info"), index);
        QStringList sets, same;
        for (int i = 0; i < columns_.size(); ++i) {
            if (everDiffered_[size_t(i)] || !indexed.contains(columns_[i], Qt::CaseInsensitive))
                sets << columns_[i] + QStringLiteral(" = ?") + QString::number(i + 1);
            else
                same << u'(' + tests_[i] + u')';
        }
        if (!sets.isEmpty() && !same.isEmpty())
            conditional_ = QStringLiteral("UPDATE ") + table_ + QStringLiteral(" SET ") +
                           sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
                           same.join(QStringLiteral(" AND ")) + QStringLiteral(" AND (") + where_ + u')';
    }
    if (conditional_.isEmpty() || (conditionalTried_ >= kRowsToJudge && conditionalFailed_ * 4 > conditionalTried_))
        return c_.execute(fullUpdate_, p);
    ++conditionalTried_;
    // The one row either stores the other columns as they stand, so that
    // setting the differing ones leaves it as the full update would, or is
    // not selected by the condition and gets the full update.
    const int rows = c_.execute(conditional_, p);
    if (rows > 0) return rows;
    ++conditionalFailed_;
    return c_.execute(fullUpdate_, p);
}

int StoredRowUpdate::update(db::Params values, const db::Params& whereParams) {
    const size_t n = size_t(columns_.size());
    if (values.size() != n)
        throw db::DbError(QStringLiteral("%1: the update sets %2 columns, %3 values were given.")
                              .arg(table_)
                              .arg(n)
                              .arg(values.size()));
    // A save whose rows nearly all differ gains nothing by comparing them
    // first: past the first rows it writes every column, as the UPDATE of
    // every column would.
    if (compared_ >= kRowsToJudge && unchanged_ * 4 < compared_) {
        values.insert(values.end(), whereParams.begin(), whereParams.end());
        return writeUncompared(values);
    }
    db::Params p = values;
    p.insert(p.end(), whereParams.begin(), whereParams.end());
    ++compared_;
    int rows = 0;
    std::vector<bool> differs(n, false);
    bool any = false;
    c_.forEachRow(compare_, p, [&](const db::RowView& row) {
        ++rows;
        for (size_t m = 0; m * kBitsPerMask < n; ++m) {
            const std::int64_t same = row.toInt64(int(m));
            const size_t count = std::min<size_t>(kBitsPerMask, n - m * kBitsPerMask);
            if (same == (std::int64_t(1) << count) - 1) continue;
            any = true;
            for (size_t b = 0; b < count; ++b)
                if (!(same >> b & 1)) differs[m * kBitsPerMask + b] = true;
        }
    });
    if (rows > 0 && !any) ++unchanged_;
    for (size_t i = 0; i < n; ++i)
        if (differs[i]) everDiffered_[i] = true;
    if (rows == 0 || !any) return rows;
    // Several rows selected: each may differ in its own way.
    if (rows > 1) return c_.execute(fullUpdate_, p);
    const QString& sql = updateFor(differs);
    if (&sql == &fullUpdate_) {
        c_.execute(fullUpdate_, p);
        return rows;
    }
    db::Params q;
    q.reserve(n + whereParams.size());
    for (size_t i = 0; i < n; ++i)
        if (differs[i]) q.push_back(values[i]);
    q.insert(q.end(), whereParams.begin(), whereParams.end());
    c_.execute(sql, q);
    return rows;
}

} // namespace tds::returns
