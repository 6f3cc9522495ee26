// The derived Form 16 row of an employee's salary figures.
#include "returns/salary/DerivedForm16.h"

#include <QStringList>
#include "platform/core/values.h"
#include "platform/db/dbutil.h"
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

DerivedForm16Result WriteDerivedForm16(db::Connection& c, const DerivedForm16Row& row, long long* srNoOut) {
    Params where;
    const QString cond = whereOf(row.key, where);
    const db::Recordset found =
        c.query(QStringLiteral("SELECT SRNO FROM ") + row.table + QStringLiteral(" WHERE ") + cond +
                    QStringLiteral(" ORDER BY SRNO LIMIT 1"),
                where);
    long long srNo = 0;
    DerivedForm16Result result = DerivedForm16Result::Updated;
    if (found.eof()) {
        if (!row.mayInsert) {
            if (srNoOut) *srNoOut = 0;
            return DerivedForm16Result::Skipped;
        }
        srNo = wholeOf(Value(db::getNextNo(c, QStringLiteral("SRNO"), row.table)));
        QStringList names{QStringLiteral("SRNO")};
        Params p{Value(srNo)};
        auto add = [&](const QString& name, const Value& v) {
            names << name;
            p.push_back(v);
        };
        for (const auto& k : row.key) add(k.column, k.value);
        for (const auto& f : row.insertOnly) add(f.column, f.value);
        for (const auto& f : row.onInsert) add(f.column, f.value);
        c.execute(InsertStatement(row.table, names), p);
        result = DerivedForm16Result::Inserted;
    } else {
        srNo = wholeOf(found.field(QStringLiteral("SRNO")));
        if (!row.onUpdate.empty()) {
            QStringList names;
            Params p;
            for (const auto& f : row.onUpdate) {
                names << f.column;
                p.push_back(f.value);
            }
            p.push_back(Value(srNo));
            c.execute(UpdateStatement(row.table, names, QStringLiteral("SRNO = ?")), p);
        }
    }
    if (row.rebates && !row.rebateTable.isEmpty()) {
        c.execute(QStringLiteral("DELETE FROM ") + row.rebateTable + QStringLiteral(" WHERE SRNO = ?"), {Value(srNo)});
        int rno = 1;
        for (const auto& r : *row.rebates)
            c.execute(QStringLiteral("INSERT INTO ") + row.rebateTable +
                          QStringLiteral(" (SRNO, RNO, DESCR, AMT) VALUES (?, ?, ?, ?)"),
                      {Value(srNo), Value(rno++), Value(r.column), r.value});
    }
    if (srNoOut) *srNoOut = srNo;
    return result;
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
