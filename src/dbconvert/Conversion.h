#pragma once
// The conversion run: the user's Data/VDB.mdb (an older layout) is copied
// into Data/NewVDB.mdb (the current layout), a dated backup of the old file
// is written and checked, and NewVDB.mdb is renamed onto VDB.mdb. The old
// file is never lost: any failure stops the run before the next step, and
// says which step failed.
#include <QDate>
#include <QString>
#include "dbconvert/TableCopy.h"

namespace tds::dbconvert {

struct ConversionResult {
    bool ok = false;
    QString message;       // the summary, or what failed and what was left as it was
    QString backupPath;    // the backup written ("" when none was)
    CopySummary copy;
};

// "UpdBKUP" + dd-MM-yyyy + ".MDB" in `dataDir`; when taken (an earlier run
// of the same day), the first free "UpdBKUP<date>_<n>.MDB", n from 2.
QString freeBackupPath(const QString& dataDir, const QDate& day);

// The whole run on the program folder of tds::settings. `today` names the
// backup. Refuses to start while Tdsdesk holds its lock (and holds that lock
// itself for the run, so Tdsdesk cannot start meanwhile).
ConversionResult runConversion(const QDate& today, const CopyProgress& progress = {});

} // namespace tds::dbconvert
