#pragma once
// The installation's Data folder after a run that was killed (power cut,
// kill -9): what the run left goes at the next start of the program and at
// the next run of that job, and the folder and its files are made their
// owner's only.
#include <QString>
#include <QStringList>

namespace tds::db {

// Removes what a killed backup or conversion left in the Data folder: the
// backup's working copy, the conversion's staging file (with their
// journals), and the rows a conversion put into the empty database of the
// current layout that never took the data file's place (that database is
// made empty again; one that cannot be opened is left as it is). Then the
// folder is made owner-only (0700) and every file in it (0600). Returns
// the files removed or made empty again. Only while no other copy of the
// program runs (the single-instance lock is held).
QStringList tidyDataFolder(const QString& key);

} // namespace tds::db
