#include "dbconvert/TableCopy.h"

#include <QDir>
#include "transfer/CopyEngine.h"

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

} // namespace

QString GetTableName(int position) {
    constexpr int n = int(sizeof(kTables) / sizeof(kTables[0]));
    if (position < 1 || position > n) return QString();
    return QString::fromLatin1(kTables[position - 1]);
}

QStringList requiredTables() {
    return {QStringLiteral("Deductor_Master"), QStringLiteral("Deductor_Trans"), QStringLiteral("Challan_Trans"),
            QStringLiteral("Deductee_Trans")};
}

QStringList tableList() {
    QStringList out;
    for (int i = 1; !GetTableName(i).isEmpty(); ++i) out << GetTableName(i);
    return out;
}

CopySummary TransferData(db::Connection& target, const QString& sourcePath, const QString& key,
                         const QString& shownSource, const CopyProgress& progress) {
    CopySummary sum;
    // The old file beside the new one; a wrong key fails before anything is
    // written, and the old file is detached whatever happens.
    transfer::CopySession session(target, sourcePath, key, QStringLiteral("old"));

    // A file without the deductor master or the statement's tables would
    // leave the user with an empty data file.
    QStringList lacking;
    for (const QString& t : requiredTables())
        if (session.sourceTableName(t).isEmpty()) lacking << t.toUpper();
    if (!lacking.isEmpty())
        throw db::DbError(QStringLiteral("The data file %1 lacks the tables %2 that every data file has: it is "
                                         "damaged or not a data file of this program or a Jet (.mdb) data file, "
                                         "and cannot be converted.")
                              .arg(QDir::toNativeSeparators(shownSource), lacking.join(QStringLiteral(", "))));

    db::Transaction tx(target);
    for (const QString& listed : tableList()) {
        const QString newName = session.targetTableName(listed);
        if (session.sourceTableName(listed).isEmpty() || newName.isEmpty()) {
            sum.skippedTables << listed;
            continue;
        }
        const QString upper = listed.toUpper();
        if (progress.table) progress.table(QStringLiteral("Updating %1...").arg(upper));

        // Every column of the old table by name (letter case ignored), the
        // ones the new table lacks added to it; the null rule by the old
        // column's declared type (numbers and yes/no 0, text "", dates and
        // anything else as stored); the new table's other columns keep
        // their defaults.
        for (const QString& c : session.addMissingColumns(newName)) sum.addedColumns << QStringLiteral("%1.%2").arg(newName, c);
        transfer::CopySpec copy;
        copy.table = newName;
        copy.nullDefaults = true;
        copy.nullBySourceType = true;
        session.clear(newName, {});
        long long rows = 0;
        try {
            rows = session.copyWhole(copy);
        } catch (const transfer::RowRefused& e) {
            // A refusal no single row explains is told on the last row.
            throw db::DbError(QStringLiteral("The table %1 could not be copied: row %2 of %3 was refused (%4). "
                                             "Nothing has been changed.")
                                  .arg(upper).arg(e.row ? e.row : e.rows).arg(e.rows).arg(e.why),
                              e.code());
        }
        if (progress.row) progress.row(QStringLiteral("%1 of %2 record updated").arg(rows).arg(rows));
        ++sum.tables;
        sum.rows += rows;
        sum.tableRows.emplace_back(upper, rows);
    }
    tx.commit();
    return sum;
}

} // namespace tds::dbconvert
