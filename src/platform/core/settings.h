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
// when it is absent (or holds none while there is no data file keyed with
// one), owner-only (0600) from its first byte. A file that is damaged, a
// folder, unreadable, or holds the password twice is left as it is.
// Returns false with a message naming the file and its fault.
bool ensureInstallation(QString* error = nullptr);
// What is wrong with installation.ini, naming it: missing, empty, not text,
// a folder, unreadable, without the password or with it twice. "" when the
// password can be read from it.
QString installationFault();
// The database password; empty when the installation has none (or its file
// has a fault: installationFault).
QString databasePassword();
// Other installation values (web addresses, program names...): "" when unset.
QString installationValue(const QString& key);
// Written as ensureInstallation writes the file: never readable by another
// user, not even while it is written.
void setInstallationValue(const QString& key, const QString& value);

// Registry stand-in under the application key. A registry.ini that is no
// settings file (garbled) is put aside as registry.ini.damaged and a fresh
// one begins; takeRegistryReset gives (once) the sentence that tells the
// user so, "" when nothing was reset.
QString takeRegistryReset();
QString regRead(const QString& name);          // "ERROR" when missing
bool regWrite(const QString& name, const QString& value);

} // namespace tds::settings
