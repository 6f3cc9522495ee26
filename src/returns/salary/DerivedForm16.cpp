// The derived Form 16 row of an employee's salary figures.
#include "returns/salary/DerivedForm16.h"

#include <map>
#include <QStringList>
#include "platform/core/values.h"
#include "platform/db/dbutil.h"
#include "returns/common/StoredRowUpdate.h"
#include "returns/salary/RowStatements.h"

namespace tds::salary {

using db::Params;
using db::Value;

namespace {

QString whereOf(const std::vector<DerivedForm16Row::Key>& key, Params& p) {
    QStringList terms;
    for (const auto& k : key) {
        terms << (k.trimmed ? QStringLiteral("TRIM(%1) = ?").arg(k.column) : k.column + QStringLiteral(" = ?"));
        p.push_back(k.value);
    }
    return terms.join(QStringLiteral(" AND "));
}

long long wholeOf(const Value& v) {
    return tds::values::numericValue(v.toText()).roundHalfEven(0).units() / Decimal::kUnit;
}

} // namespace

// The texts and state kept for rows of one shape (table, key columns and
// the columns written).
struct DerivedForm16Writer::Kept {
    QStringList keyNames, insertNames, updateNames;
    QString table, lookup, insert;
    std::unique_ptr<tds::returns::StoredRowUpdate> update;
    std::map<QString, long long> nextSrNo;   // by table
    bool onlyDiffering = true;
};

DerivedForm16Writer::DerivedForm16Writer(db::Connection& c, bool onlyDiffering)
    : c_(c), kept_(std::make_unique<Kept>()) {
    kept_->onlyDiffering = onlyDiffering;
}
DerivedForm16Writer::~DerivedForm16Writer() = default;

DerivedForm16Result DerivedForm16Writer::write(const DerivedForm16Row& row, long long* srNoOut) {
    Kept& k = *kept_;
    Params where;
    QStringList keyNames;
    for (const auto& key : row.key) keyNames << (key.trimmed ? u'~' + key.column : key.column);
    if (row.table != k.table || keyNames != k.keyNames) {
        k.table = row.table;
        k.keyNames = keyNames;
        k.lookup = QStringLiteral("SELECT SRNO FROM ") + row.table + QStringLiteral(" WHERE ") + whereOf(row.key, where) +
                   QStringLiteral(" ORDER BY SRNO LIMIT 1");
        k.insertNames.clear();
        k.updateNames.clear();
        k.update.reset();
    }
    where.clear();
    for (const auto& key : row.key) where.push_back(key.value);
    long long srNo = 0;
    DerivedForm16Result result = DerivedForm16Result::Updated;
    bool found = false;
    c_.forEachRow(k.lookup, where, [&](const db::RowView& r) {
        found = true;
        srNo = wholeOf(r.value(0));
    });
    if (!found) {
        if (!row.mayInsert) {
            if (srNoOut) *srNoOut = 0;
            return DerivedForm16Result::Skipped;
        }
        auto next = k.nextSrNo.find(row.table);
        if (next == k.nextSrNo.end())
            next = k.nextSrNo.emplace(row.table, wholeOf(Value(db::getNextNo(c_, QStringLiteral("SRNO"), row.table)))).first;
        srNo = next->second++;
        QStringList names{QStringLiteral("SRNO")};
        Params p{Value(srNo)};
        auto add = [&](const QString& name, const Value& v) {
            names << name;
            p.push_back(v);
        };
        for (const auto& key : row.key) add(key.column, key.value);
        for (const auto& f : row.insertOnly) add(f.column, f.value);
        for (const auto& f : row.onInsert) add(f.column, f.value);
        if (names != k.insertNames) {
            k.insertNames = names;
            k.insert = InsertStatement(row.table, names);
        }
        c_.execute(k.insert, p);
        result = DerivedForm16Result::Inserted;
    } else if (!row.onUpdate.empty()) {
        QStringList names;
        Params p;
        for (const auto& f : row.onUpdate) {
            names << f.column;
            p.push_back(f.value);
        }
        if (!k.onlyDiffering) {
            p.push_back(Value(srNo));
            c_.execute(UpdateStatement(row.table, names, QStringLiteral("SRNO = ?")), p);
        } else {
            if (!k.update || names != k.updateNames) {
                k.updateNames = names;
                k.update = std::make_unique<tds::returns::StoredRowUpdate>(c_, row.table, names, QStringLiteral("SRNO = ?"));
            }
            k.update->update(p, {Value(srNo)});
        }
    }
    if (row.rebates && !row.rebateTable.isEmpty()) {
        c_.execute(QStringLiteral("DELETE FROM ") + row.rebateTable + QStringLiteral(" WHERE SRNO = ?"), {Value(srNo)});
        int rno = 1;
        for (const auto& r : *row.rebates)
            c_.execute(QStringLiteral("INSERT INTO ") + row.rebateTable +
                           QStringLiteral(" (SRNO, RNO, DESCR, AMT) VALUES (?, ?, ?, ?)"),
                       {Value(srNo), Value(rno++), Value(r.column), r.value});
    }
    if (srNoOut) *srNoOut = srNo;
    return result;
}

DerivedForm16Result WriteDerivedForm16(db::Connection& c, const DerivedForm16Row& row, long long* srNoOut) {
    // One row: the found row's figures written as they are, without the
    // comparison's set-up.
    return DerivedForm16Writer(c, false).write(row, srNoOut);
}

void DeleteDerivedForm16(db::Connection& c, const QString& table, const std::vector<DerivedForm16Row::Key>& key,
                         const QString& rebateTable) {
    Params where;
    const QString cond = whereOf(key, where);
    if (!rebateTable.isEmpty())
        c.execute(QStringLiteral("DELETE FROM ") + rebateTable + QStringLiteral(" WHERE SRNO IN (SELECT SRNO FROM ") +
                      table + QStringLiteral(" WHERE ") + cond + u')',
                  where);
    c.execute(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + cond, where);
}

} // namespace tds::salary
