#pragma once
// Where the installation lives and what it is set to.
//  - The program folder: the executables' folder, with Data/, Report/ and
//    Styles/ beside them. TDS_PROGRAM_DIR overrides it (tests, tools).
//  - Installation settings (installation.ini in the program folder, readable
//    by its owner only): the database password, web addresses and the like.
//  - Registry values: the small key/value store that stands in for the
//    "SOFTWARE\Vavav\Apps" key (registry.ini in the program folder).
#include <QString>

namespace tds::settings {

QString programDir();
void setProgramDir(const QString& dir);       // for tests and tools
// programDir() + "/" + relative, with any Windows back-slashes turned into
// the platform's separators: "\Data\VDB.mdb" -> <dir>/Data/VDB.mdb.
QString programPath(const QString& relative);
QString dataDir();                             // programDir()/Data
QString mainDatabasePath();                    // Data/VDB.mdb
QString blankDatabasePath();                   // Data/BlankVDB: the template of backups
QString newDatabasePath();                     // Data/NewVDB.mdb
QString backupWorkingCopyPath();               // Data/BlankVDB.mdb: the backup under way
QString conversionStagePath();                 // Data/NewVDB.jet.tmp: an old Jet file's rows while they are converted
QString bankDatabasePath();                    // Data/bsrcode.mdb

QString installationFile();                    // installation.ini
// Creates installation.ini with a random 17-character database password
// when it is absent (mode 0600). Returns false with a message on failure.
bool ensureInstallation(QString* error = nullptr);
// The database password; empty when the installation has none.
QString databasePassword();
// Other installation values (web addresses, program names...): "" when unset.
QString installationValue(const QString& key);
void setInstallationValue(const QString& key, const QString& value);

// Registry stand-in under the application key.
QString regRead(const QString& name);          // "ERROR" when missing
bool regWrite(const QString& name, const QString& value);

} // namespace tds::settings
