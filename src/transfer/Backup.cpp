#include "transfer/Backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "platform/core/settings.h"
#include "platform/db/connection.h"
#include "shell/Startup.h"
#include "transfer/CopyEngine.h"

namespace tds::transfer {

using db::Connection;
using db::DbError;

namespace {

std::function<QDateTime()>& clock() {
    static std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    return now;
}

bool sameName(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

QString stamp(const QDateTime& t) { return t.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")); }

// The rates are the user's own: the backup carries them whole.
const char* const kRates = "Rates_Master";

} // namespace

void SetBackupClock(std::function<QDateTime()> now) {
    clock() = now ? std::move(now) : [] { return QDateTime::currentDateTime(); };
}

QString TemplatePath() { return settings::blankDatabasePath(); }
QString WorkingCopyPath() { return settings::programPath(QStringLiteral("Data/BlankVDB.mdb")); }

QString BackupFileName(const QDateTime& finished, int quarter, int yearEnd) {
    const QDate d = finished.date();
    QString name = QStringLiteral("eBackUp_%1_%2_%3_%4_").arg(d.day()).arg(d.month()).arg(d.year()).arg(finished.time().second());
    name += quarter == 0 ? QStringLiteral("AllQtrs") : QStringLiteral("Qtr_%1").arg(quarter);
    name += yearEnd == 0 ? QStringLiteral("_AllYears") : QStringLiteral("_Yr_%1").arg(yearEnd);
    return name + QStringLiteral(".mdb");
}

QString FreeBackupPath(const QString& folder, const QString& name) {
    const QDir dir(folder);
    QString path = dir.filePath(name);
    const QString stem = name.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive) ? name.left(name.size() - 4) : name;
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = dir.filePath(QStringLiteral("%1_%2.mdb").arg(stem).arg(n));
    return path;
}

bool IsGeneralTable(const QString& table) {
    for (const char* t : {"Deductor_Master", "Deductee_Master", "Form_12BA", "NTR_PAY_Master", "Rates_Master",
                          "DeductorMinistry_Master", "DeductorType_Master", "GroupMaster", "eBackUp"})
        if (sameName(table, t)) return false;
    return true;
}

BackupRun::BackupRun(QString mainPath, QString key, Hooks hooks)
    : hooks_(std::move(hooks)), mainPath_(std::move(mainPath)), key_(std::move(key)) {}

void BackupRun::status(StatusLine line) {
    if (line.warning) ++out_.warnings;
    if (hooks_.status) hooks_.status(line);
}

BackupRun::Outcome BackupRun::run(const BackupSelection& sel, const QString& destinationFolder) {
    out_ = Outcome();
    const QString tmpl = TemplatePath();
    const QString work = WorkingCopyPath();
    if (!QFileInfo::exists(tmpl)) {
        out_.error = QStringLiteral("Designation Database (Blank) does not exist.");
        return out_;
    }
    // A working copy left by an interrupted backup is replaced, never reused.
    QFile::remove(work);
    if (!QFile::copy(tmpl, work)) {
        out_.error = QStringLiteral("Could not establish the Database connection.\nThe working copy %1 cannot be made.")
                         .arg(QDir::toNativeSeparators(work));
        return out_;
    }
    QFile(work).setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    Connection target;
    try {
        target.open(work, key_);
        // The working copy is thrown away when the backup does not finish.
        target.execute(QStringLiteral("PRAGMA synchronous = OFF"));
        target.query(QStringLiteral("PRAGMA journal_mode = MEMORY"));
    } catch (const DbError& e) {
        QFile::remove(work);
        out_.error = QStringLiteral("Could not establish the Database connection.\n") + e.message();
        return out_;
    }
    out_.started = true;

    auto yield = [&] { if (hooks_.yield) hooks_.yield(); };
    auto failed = [&](const QString& table, const QString& why) {
        ++out_.failures;
        status({table, QStringLiteral("Error"), why, StatusLine::Colour::Red, true});
        if (hooks_.failureBox) hooks_.failureBox(why);
    };

    try {
        CopySession session(target, mainPath_, key_);
        QStringList tables = target.tableNames();
        tables.removeIf([](const QString& t) { return sameName(t, "eBackUp"); });

        status({stamp(clock()()) + QStringLiteral(" Starts.."), QStringLiteral("Catching Tables.."),
                QStringLiteral("Backing up the Data of %1 Deductor(s)").arg(sel.deductors.size())});

        // One table of one deductor: one transaction of the working copy.
        // With progress lines it is the replace of the old row job, without
        // them the copy when absent.
        auto job = [&](const QString& table, std::vector<Condition> where, bool withProgress) {
            yield();
            if (!session.sourceHasTable(table)) {
                if (withProgress) failed(table, QStringLiteral("The table is not in the database %1.").arg(QDir::toNativeSeparators(mainPath_)));
                return;
            }
            CopySpec spec;
            spec.table = table;
            spec.where = std::move(where);
            spec.mode = withProgress ? CopySpec::Mode::Replace : CopySpec::Mode::WhenAbsent;
            try {
                db::Transaction t(target);
                const long long n = session.copy(spec);
                t.commit();
                if (!withProgress) return;
                if (n == 0) {
                    status({table, QStringLiteral("Failed."), QStringLiteral("There are no records found, which to be written!"),
                            StatusLine::Colour::Red, true});
                    return;
                }
                status({table, QStringLiteral("Record : %1").arg(n), QStringLiteral("Collecting Records....")});
                status({table, QStringLiteral("Taken..."), QStringLiteral("Written Successfully.."), StatusLine::Colour::Blue});
            } catch (const DbError& e) {
                failed(table, e.message());
            }
        };

        // The user's rates, whole.
        for (const QString& t : tables)
            if (sameName(t, kRates)) job(t, {}, true);

        // Pass 1: groups and deductors; pass 2: deductees and Form 12BA.
        auto masterFilter = [](const BackupDeductor& d) {
            return d.gCode > 0 ? std::vector<Condition>{{QStringLiteral("GCode"), d.gCode}}
                               : std::vector<Condition>{{QStringLiteral("DrCode"), d.drCode}};
        };
        for (const BackupDeductor& d : sel.deductors) {
            if (d.gCode > 0) job(QStringLiteral("GroupMaster"), {{QStringLiteral("GCode"), d.gCode}}, false);
            job(QStringLiteral("Deductor_Master"), masterFilter(d), false);
        }
        for (const BackupDeductor& d : sel.deductors) {
            job(QStringLiteral("Deductee_Master"), masterFilter(d), false);
            job(QStringLiteral("Form_12BA"), {{QStringLiteral("DrCode"), d.drCode}}, false);
        }

        // Pass 3: every other table, by the deductor, year and quarter
        // columns it has: the rows of all chosen deductors in one statement
        // per table (a table without a deductor column holds the same rows
        // for every deductor).
        std::vector<db::Value> codes;
        for (const BackupDeductor& d : sel.deductors) codes.push_back(d.drCode);
        QStringList general;
        for (const QString& t : tables)
            if (IsGeneralTable(t)) general << t;
        int done = 0;
        for (const QString& t : general) {
            const QStringList cols = session.sourceColumns(t);
            std::vector<Condition> where;
            if (cols.contains(QStringLiteral("DrCode"), Qt::CaseInsensitive)) {
                if (codes.empty()) continue;
                where.push_back({QStringLiteral("DrCode"), {}, codes});
            }
            if (sel.yearEnd != 0 && cols.contains(QStringLiteral("Prev_Year"), Qt::CaseInsensitive))
                where.push_back({QStringLiteral("Prev_Year"), QString::number(sel.yearEnd)});
            if (sel.quarter != 0 && cols.contains(QStringLiteral("FQuarter"), Qt::CaseInsensitive))
                where.push_back({QStringLiteral("FQuarter"), sel.quarter});
            job(t, std::move(where), true);
            if (hooks_.progress) hooks_.progress(++done, int(general.size()));
        }

        QString closing = QStringLiteral("BackUp has been taken successfully.");
        if (out_.failures > 0)
            closing = QStringLiteral("BackUp has been taken, but %1 table(s) could not be copied (%2 warning(s)); see the status details.")
                          .arg(out_.failures).arg(out_.warnings);
        else if (out_.warnings > 0)
            closing = QStringLiteral("BackUp has been taken with %1 warning(s); see the status details.").arg(out_.warnings);
        status({stamp(clock()()) + QStringLiteral(" Ends.."), QStringLiteral("Ending Process"), closing});
    } catch (const DbError& e) {
        target.close();
        QFile::remove(work);
        out_.error = e.message();
        return out_;
    }

    // The marker table, then the file goes to its folder under a name of
    // its own.
    const QDateTime finished = clock()();
    try {
        QFile f(QStringLiteral(":/schema/backup_01.sql"));
        if (!f.open(QIODevice::ReadOnly)) throw DbError(QStringLiteral("The layout of eBackUp is missing."));
        db::Transaction t(target);
        target.executeScript(QString::fromUtf8(f.readAll()));
        target.execute(QStringLiteral("INSERT INTO eBackUp (BDate, BTime, BQrt, BYear, BProperty, Version) VALUES (?,?,?,?,?,?)"),
                       {finished.toString(QStringLiteral("dd/MM/yyyy")), finished.toString(QStringLiteral("hh:mm:ss")),
                        sel.quarter == 0 ? QStringLiteral("All Quarters") : QStringLiteral("Quarter %1").arg(sel.quarter),
                        QString::number(finished.date().year()), QStringLiteral("VLR"), DIZO_Main::ProgramVersion()});
        t.commit();
        target.close();
    } catch (const DbError& e) {
        target.close();
        QFile::remove(work);
        out_.error = QStringLiteral("The backup could not be finished: ") + e.message();
        return out_;
    }
    if (!QFileInfo(destinationFolder).isDir()) {
        QFile::remove(work);
        out_.error = QStringLiteral("The backup could not be finished: the folder %1 does not exist.")
                         .arg(QDir::toNativeSeparators(destinationFolder));
        return out_;
    }
    const QString dest = FreeBackupPath(destinationFolder, BackupFileName(finished, sel.quarter, sel.yearEnd));
    // rename never replaces an existing file.
    if (!QFile::rename(work, dest)) {
        QFile::remove(work);
        out_.error = QStringLiteral("The backup could not be finished: it cannot be written as %1.").arg(QDir::toNativeSeparators(dest));
        return out_;
    }
    out_.finished = true;
    out_.file = dest;
    return out_;
}

} // namespace tds::transfer
