#pragma once
// The layout of the system's database files and the rows shipped in them.
//
// data/schema/sNN_<owner>.sql  CREATE TABLE statements of the main database,
//                              one file per owner subsystem.
// data/schema/bank_*.sql       tables of the bank-code database.
// data/refdata/<TABLE>.tsv     shipped rows of a reference table: '#' lines
//                              are comments, the first other line names the
//                              columns, then one row per line, tab-separated;
//                              a cell "\N" is NULL.
// All of it is compiled into the library.
#include <QString>
#include <QStringList>
#include "platform/db/connection.h"

namespace tds::db::schema {

enum class Kind { Main, Bank };

QStringList schemaFiles(Kind kind);                // resource paths, in order
void createTables(Connection& c, Kind kind);
// Fills every reference table of `c` that has a file under data/refdata.
// Returns the number of rows inserted.
int loadReferenceData(Connection& c);
// Makes a new keyed database file with its tables and shipped rows, in one
// transaction. Throws DbError (the file is removed again on failure).
void createDatabase(const QString& path, const QString& key, Kind kind);
// Brings an existing file up to the current layout without touching its
// rows: missing tables (with their shipped rows), columns and indexes are
// added. Returns what was added ("table X", "column X.Y", "index Z").
QStringList upgradeDatabase(Connection& c, Kind kind);
// Tables of the current layout that `c` lacks (compared without regard to
// case), in name order.
QStringList missingTables(Connection& c, Kind kind);
// Refuses a file that does not hold the whole current layout (a foreign or
// damaged file, or one the build has not brought up to date): throws
// DbError naming the file and the first tables it lacks.
void requireLayout(Connection& c, Kind kind);

} // namespace tds::db::schema
