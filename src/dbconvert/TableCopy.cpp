#include "dbconvert/TableCopy.h"

#include <QDir>
#include <QHash>
#include "platform/db/value.h"

namespace tds::dbconvert {

namespace {

const char* const kTables[] = {
    "GroupMaster", "Deductor_Master", "Deductee_Master", "Deductor_Trans", "Challan_Trans", "Deductee_Trans",
    "16AA_Manul_Dedun_Trans", "16AA_Manul_Empr_Master", "16AA_Manul_Emyee_Master", "16AA_Manul_Rebate_Trans",
    "16AA_Manul_TaxDeposit_Trans", "16AA_Manul_Trans", "24_Deductee_Trans", "24_Deductee_Trans_CORR",
    "24_Salary_Trans", "24_Salary_Trans_CORR", "24_Perq_Trans", "24_Perq_Trans_CORR", "26QA", "ChallanDets",
    "Challan_Trans_Corr", "ChalMan", "ChalMan1", "Collection_Code", "Deductee_Trans_Corr", "Deductor_Trans_Annual",
    "Deductor_Trans_Corr", "SysParam", "Form_12BA", "F12BA_Grd", "F16AA_Grd", "F16AA_Grd_Annual", "F16AA_Grd_CORR",
    "F16_Grd1", "F16_Grd1_Annual", "F16_Grd1_CORR", "FileLog", "Form_16", "Form_16A", "Form_16A_Annual",
    "Form_16A_CORR", "Form_16_Annual", "Form_16_CORR", "Form_16_Deduct_Annual", "Form_16_Deduct_Others_Annual",
    "Form_16_GridDet_Annual", "Form_16_Reb", "Form_16_Reb_Annual", "Form_16_Reb_CORR", "ITNS281", "Rates_Master",
    "SalaryDet", "transaction_26QA", "XLInfo",
};

struct Column {
    QString name;
    QString type;   // declared type, upper case
};

// Columns of `schema`.`table` in their order, with their declared types.
QList<Column> columnsOf(db::Connection& c, const QString& schema, const QString& table) {
    QList<Column> out;
    // `table` is a name of the fixed list, as the file spells it.
    db::Recordset rs = c.query(QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, db::quoteName(table)));
    for (; !rs.eof(); rs.moveNext()) out.push_back({rs.text(QStringLiteral("name")), rs.text(QStringLiteral("type")).toUpper()});
    return out;
}

// The name as the file spells it, or "" when `schema` has no such table.
QString tableIn(db::Connection& c, const QString& schema, const QString& table) {
    return c.scalar(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE")
                        .arg(schema),
                    {db::Value(table)})
        .toText();
}

// The null rule, by the declared type of the old column: numbers and yes/no
// take 0, text takes empty text; dates (and anything else) stay NULL, so the
// new column keeps no made-up date.
QString valueExpr(const Column& col) {
    const QString q = db::quoteName(col.name);
    const QString& t = col.type;
    static const char* const numeric[] = {"INT", "NUM", "REAL", "DOUB", "FLOA", "DEC", "BOOL", "BIT", "BYTE", "SINGLE", "YESNO"};
    for (const char* n : numeric)
        if (t.contains(QLatin1String(n))) return QStringLiteral("COALESCE(o.%1, 0)").arg(q);
    if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME")) || t.contains(QLatin1String("BLOB")))
        return QStringLiteral("o.%1").arg(q);
    if (t.isEmpty() || t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT")) ||
        t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("MEMO")))
        return QStringLiteral("COALESCE(o.%1, '')").arg(q);
    return QStringLiteral("o.%1").arg(q);
}

// Detaches the old file whatever happens.
struct Attached {
    db::Connection& c;
    ~Attached() { try { c.execute(QStringLiteral("DETACH DATABASE old")); } catch (...) {} }
};

} // namespace

QString GetTableName(int position) {
    constexpr int n = int(sizeof(kTables) / sizeof(kTables[0]));
    if (position < 1 || position > n) return QString();
    return QString::fromLatin1(kTables[position - 1]);
}

QStringList tableList() {
    QStringList out;
    for (int i = 1; !GetTableName(i).isEmpty(); ++i) out << GetTableName(i);
    return out;
}

CopySummary TransferData(db::Connection& target, const QString& sourcePath, const QString& key,
                         const CopyProgress& progress) {
    CopySummary sum;
    target.execute(QStringLiteral("ATTACH DATABASE ? AS old KEY ?"), {db::Value(sourcePath), db::Value(key)});
    Attached detach{target};
    // Proves the key on the attached file before anything is written.
    target.scalar(QStringLiteral("SELECT count(*) FROM old.sqlite_master"));

    db::Transaction tx(target);
    for (const QString& listed : tableList()) {
        const QString oldName = tableIn(target, QStringLiteral("old"), listed);
        const QString newName = tableIn(target, QStringLiteral("main"), listed);
        if (oldName.isEmpty() || newName.isEmpty()) {
            sum.skippedTables << listed;
            continue;
        }
        const QString upper = listed.toUpper();
        if (progress.table) progress.table(QStringLiteral("Updating %1...").arg(upper));

        const QList<Column> src = columnsOf(target, QStringLiteral("old"), oldName);
        QHash<QString, QString> have;   // lower-case name -> the new file's spelling
        for (const Column& c : columnsOf(target, QStringLiteral("main"), newName)) have.insert(c.name.toLower(), c.name);
        QStringList into, from;
        for (const Column& c : src) {
            auto it = have.constFind(c.name.toLower());
            if (it == have.constEnd()) {
                target.execute(QStringLiteral("ALTER TABLE main.%1 ADD COLUMN %2 %3")
                                   .arg(db::quoteName(newName), db::quoteName(c.name), c.type));
                sum.addedColumns << QStringLiteral("%1.%2").arg(newName, c.name);
                have.insert(c.name.toLower(), c.name);
                it = have.constFind(c.name.toLower());
            }
            into << db::quoteName(*it);
            from << valueExpr(c);
        }
        target.execute(QStringLiteral("DELETE FROM main.%1").arg(db::quoteName(newName)));
        const long long total = target.scalar(QStringLiteral("SELECT count(*) FROM old.%1").arg(db::quoteName(oldName))).toInt64();
        const QString insert = QStringLiteral("INSERT INTO main.%1 (%2) SELECT %3 FROM old.%4 AS o")
                                   .arg(db::quoteName(newName), into.join(u','), from.join(u','), db::quoteName(oldName));
        target.execute(QStringLiteral("SAVEPOINT tbl"));
        try {
            target.execute(insert);
            target.execute(QStringLiteral("RELEASE tbl"));
        } catch (const db::DbError& e) {
            // Find the row that failed, one at a time, so the message can
            // name it; the whole copy is then given up.
            target.execute(QStringLiteral("ROLLBACK TO tbl"));
            db::Recordset ids = target.query(QStringLiteral("SELECT rowid FROM old.%1").arg(db::quoteName(oldName)));
            long long n = 0;
            QString why = e.message();
            for (; !ids.eof(); ids.moveNext()) {
                ++n;
                try {
                    target.execute(insert + QStringLiteral(" WHERE o.rowid = ?"), {ids.field(0)});
                } catch (const db::DbError& rowError) {
                    why = rowError.message();
                    break;
                }
            }
            throw db::DbError(QStringLiteral("The table %1 could not be copied: row %2 of %3 was refused (%4). "
                                             "Nothing has been changed.")
                                  .arg(upper).arg(n).arg(total).arg(why),
                              e.code());
        }
        if (progress.row) progress.row(QStringLiteral("%1 of %2 record updated").arg(total).arg(total));
        ++sum.tables;
        sum.rows += total;
    }
    tx.commit();
    return sum;
}

} // namespace tds::dbconvert
