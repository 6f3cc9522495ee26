#include "dbconvert/TableCopy.h"

#include <QDir>
#include "transfer/CopyEngine.h"
#include "transfer/DataTables.h"

namespace tds::dbconvert {

QString GetTableName(int position) {
    const QStringList tables = tableList();
    if (position < 1 || position > tables.size()) return QString();
    return tables.at(position - 1);
}

QStringList requiredTables() { return transfer::TablesWith(transfer::InEveryFile); }

QStringList tableList() {
    // The one list of a data file's tables, as the backup and the restore
    // check read it.
    static const QStringList tables = transfer::TablesWith(transfer::Converted);
    return tables;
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
        // The values are checked as the merge checks them.
        copy.checked = true;
        session.clear(newName, {});
        long long rows = 0;
        try {
            rows = session.copyWhole(copy);
        } catch (const transfer::ValueRefused& e) {
            throw db::DbError(QStringLiteral("The data file %1 cannot be converted: %2. Nothing has been changed.")
                                  .arg(QDir::toNativeSeparators(shownSource), e.message()));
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
