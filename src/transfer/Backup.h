#pragma once
// The backup: a fresh copy of the empty template "Data/BlankVDB" filled,
// table by table and deductor by deductor, with the rows of the chosen
// deductors (of one year end and quarter, or all), marked with the one-row
// table eBackUp and moved into the chosen folder as
// eBackUp_<d>_<m>_<yyyy>_<s>_<AllQtrs|Qtr_q>_<AllYears|Yr_yyyy>.mdb.
//
// The rows move through the copy engine: the working copy
// "Data/BlankVDB.mdb" is the target and the main database is attached to it
// as the source, so nothing is written into the main database. Each table
// (for all chosen deductors at once) is one transaction of the working copy,
// copied in slices of its rows, each of about a tenth of a second, so that
// the window paints and its progress moves between them; the check of the
// data file's pages before runs aside while the window paints.
// A backup lacking one table's rows is no backup: the first table that
// cannot be copied (a full disk among the causes) ends the run, the working
// copy is removed and nothing is put into the folder. An empty table is
// copied like any other, with 0 rows.
#include <functional>
#include <vector>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tds::transfer {

struct BackupDeductor {
    int drCode = 0;
    int gCode = 0;     // 0: no group
};

struct BackupSelection {
    std::vector<BackupDeductor> deductors;   // in grid order
    int quarter = 0;                         // 0: all quarters, else 1-4
    int yearEnd = 0;                         // 0: all years
};

// One line of the backup window's status grid.
struct StatusLine {
    enum class Colour { Plain, Red, Blue };
    QString action, written, details;
    Colour colour = Colour::Plain;
    bool warning = false;                    // counts towards the warnings
};

// The name of a backup finished at `finished`: no leading zeros anywhere.
QString BackupFileName(const QDateTime& finished, int quarter, int yearEnd);
// `folder`/`name`, or with "_2", "_3"... before ".mdb" when that is taken:
// a finished backup never replaces a file.
QString FreeBackupPath(const QString& folder, const QString& name);

// The tables whose rows the backup takes from the main database deductor by
// deductor in the third pass: all but the masters of the first two passes
// and the reference tables that keep the template's rows (by the one list
// of DataTables.h; names compared without regard to case).
bool IsGeneralTable(const QString& table);

// The template and the working copy in the program folder.
QString TemplatePath();      // Data/BlankVDB
QString WorkingCopyPath();   // Data/BlankVDB.mdb

// The clock of the finishing step (tests set it).
void SetBackupClock(std::function<QDateTime()> now);

class BackupRun {
public:
    struct Hooks {
        std::function<void(const StatusLine&)> status;    // a line for the status grid
        // Steps done of the total: each table of the third pass counts the
        // same number of steps, moved as its slices are copied; the masters
        // of the first two passes count as two such tables, moved deductor
        // by deductor.
        std::function<void(int done, int total)> progress;
        std::function<void()> yield;                     // let the window repaint
    };
    struct Outcome {
        bool started = false;   // the working copy was made and opened
        bool finished = false;  // the file is in its folder
        QString file;           // where it is
        QString error;          // why it did not start or finish: no backup was made
        int warnings = 0;       // warning lines (a failure included)
        int failures = 0;       // 1 when a table could not be copied (the run ended there)
    };

    // `mainPath` and `key`: the main database and the installation's key.
    BackupRun(QString mainPath, QString key, Hooks hooks);
    Outcome run(const BackupSelection& selection, const QString& destinationFolder);

private:
    void status(StatusLine line);
    Hooks hooks_;
    QString mainPath_, key_;
    Outcome out_;
};

} // namespace tds::transfer
