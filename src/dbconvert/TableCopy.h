#pragma once
// The table copy of the conversion: every table of a fixed list is emptied in
// the file of the current layout and filled with the same table's rows of the
// old file, columns matched by name (letter case ignored), in one
// transaction. A column of the old table that the new one lacks is added to
// the new table first, so nothing of the old file is left behind.
#include <functional>
#include <utility>
#include <vector>
#include <QString>
#include <QStringList>
#include "platform/db/connection.h"

namespace tds::dbconvert {

// The tables carried over, in order (1-based positions; "" past the end).
QString GetTableName(int position);
QStringList tableList();

// The tables every data file of this program or Jet (.mdb) data file has:
// the deductor master and the statement's tables. A file lacking one is not
// converted.
QStringList requiredTables();

struct CopySummary {
    int tables = 0;              // tables copied
    long long rows = 0;          // rows copied
    std::vector<std::pair<QString, long long>> tableRows;   // per table copied: its name in capitals, its rows
    QStringList addedColumns;    // "TABLE.Column" added to the new file
    QStringList skippedTables;   // listed tables missing from either file
};

// Called before each table ("Updating NAME...") and after it with the rows
// copied of the total.
struct CopyProgress {
    std::function<void(const QString& status)> table;
    std::function<void(const QString& row)> row;
};

// Copies from the keyed file `sourcePath` (opened with `key`, read only)
// into `target`. Throws db::DbError naming the table and the row when a
// table, row or value fails, and naming `shownSource` (the user's file the
// source was read from) when the source lacks one of requiredTables(); the
// target is then as it was.
CopySummary TransferData(db::Connection& target, const QString& sourcePath, const QString& key,
                         const QString& shownSource, const CopyProgress& progress = {});

} // namespace tds::dbconvert
