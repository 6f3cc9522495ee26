#include "dbconvert/Conversion.h"

#include <cstdio>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "dbconvert/JetSource.h"
#include "dbconvert/SourceKind.h"
#include "platform/core/settings.h"
#include "platform/db/connection.h"
#include "platform/process/process.h"

namespace tds::dbconvert {

namespace {

QString native(const QString& p) { return QDir::toNativeSeparators(p); }

ConversionResult failed(const QString& message, const CopySummary& copy = {}, const QString& backup = {}) {
    ConversionResult r;
    r.message = message;
    r.copy = copy;
    r.backupPath = backup;
    return r;
}

} // namespace

QString freeBackupPath(const QString& dataDir, const QDate& day) {
    const QString stem = QStringLiteral("UpdBKUP") + day.toString(QStringLiteral("dd-MM-yyyy"));
    QDir d(dataDir);
    // Letter case never tells two files apart here: an existing "updbkup..."
    // counts as taken.
    const QStringList present = d.entryList(QDir::Files);
    auto taken = [&](const QString& name) {
        for (const QString& p : present)
            if (p.compare(name, Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    QString name = stem + QStringLiteral(".MDB");
    for (int n = 2; taken(name); ++n) name = QStringLiteral("%1_%2.MDB").arg(stem).arg(n);
    return d.filePath(name);
}

ConversionResult runConversion(const QDate& today, const CopyProgress& progress) {
    process::SingleInstance lock(QStringLiteral("Tdsdesk"));
    if (lock.anotherInstanceRunning())
        return failed(QStringLiteral("Tdsdesk is running, so the database is in use. Close Tdsdesk and run "
                                     "Dbconvert again. No file has been changed."));
    if (lock.state() == process::SingleInstance::State::Failed)
        return failed(lock.error() + QStringLiteral(" No file has been changed."));

    const QString oldPath = settings::mainDatabasePath();
    const QString newPath = settings::newDatabasePath();
    const QString key = settings::databasePassword();

    const SourceCheck kind = detectSourceKind(oldPath, key);
    const bool jet = kind.kind == SourceKind::Jet3 || kind.kind == SourceKind::Jet4;
    if (kind.kind != SourceKind::Keyed && !jet) return failed(kind.message + QStringLiteral(" No file has been changed."));

    // A Jet file's rows are first read into a keyed file of their own, which
    // the copy then takes like an older file of ours; it goes when the copy
    // is done.
    QString source = oldPath;
    QString stage;
    struct RemoveStage {
        const QString& path;
        ~RemoveStage() { if (!path.isEmpty()) QFile::remove(path); }
    } removeStage{stage};
    if (jet) {
        QString why;
        const std::unique_ptr<JetSource> src = JetSource::open(oldPath, &why);
        if (!src)
            return failed(kind.message + QStringLiteral(" It cannot be read (%1): it is damaged or not a Jet file this "
                                                        "program can read. No file has been changed.").arg(why));
        stage = QFileInfo(newPath).absolutePath() + QStringLiteral("/NewVDB.jet.tmp");
        try {
            stageJetFile(*src, stage, key);
        } catch (const db::DbError& e) {
            return failed(e.message() + QStringLiteral(" %1 is as it was.").arg(native(oldPath)));
        } catch (const std::exception& e) {
            return failed(QString::fromUtf8(e.what()) + QStringLiteral(". %1 is as it was.").arg(native(oldPath)));
        }
        source = stage;
    }

    CopySummary copy;
    try {
        db::Connection target;
        target.open(newPath, key);
        copy = TransferData(target, source, key, oldPath, progress);
        target.close();
    } catch (const db::DbError& e) {
        return failed(e.message() + QStringLiteral(" %1 is as it was.").arg(native(oldPath)), copy);
    }

    // The backup first, checked complete before anything is replaced.
    const QString backup = freeBackupPath(QFileInfo(oldPath).absolutePath(), today);
    const qint64 oldSize = QFileInfo(oldPath).size();
    if (!QFile::copy(oldPath, backup)) {
        QFile::remove(backup);
        return failed(QStringLiteral("The backup %1 could not be written. %2 is as it was; the converted file "
                                     "stays as %3.").arg(native(backup), native(oldPath), native(newPath)),
                      copy);
    }
    {
        QString why;
        if (QFileInfo(backup).size() != oldSize) {
            why = QStringLiteral("it is not as large as the data file");
        } else {
            if (jet) {
                if (!JetSource::open(backup, &why)) why = QStringLiteral("it cannot be read: ") + why;
            } else {
                try {
                    db::Connection check;
                    check.open(backup, key);
                    check.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
                } catch (const db::DbError& e) {
                    why = e.message();
                }
            }
        }
        if (!why.isEmpty())
            return failed(QStringLiteral("The backup %1 is not complete (%2). %3 is as it was; the converted file "
                                         "stays as %4.").arg(native(backup), why, native(oldPath), native(newPath)),
                          copy, backup);
    }

    // One step in the same folder: the old file is replaced whole or not at all.
    if (std::rename(QFile::encodeName(newPath).constData(), QFile::encodeName(oldPath).constData()) != 0)
        return failed(QStringLiteral("%1 could not be put in place of %2. %2 is as it was, its backup is %3 and the "
                                     "converted file stays as %1.").arg(native(newPath), native(oldPath), native(backup)),
                      copy, backup);

    ConversionResult r;
    r.ok = true;
    r.copy = copy;
    r.backupPath = backup;
    QString text = QStringLiteral("The data file has been converted: %1 tables and %2 rows copied.")
                       .arg(copy.tables).arg(copy.rows);
    QStringList perTable;
    for (const auto& [table, rows] : copy.tableRows) perTable << QStringLiteral("%1 %2").arg(table).arg(rows);
    if (!perTable.isEmpty()) text += QStringLiteral("\nRows copied: %1.").arg(perTable.join(QStringLiteral(", ")));
    if (!copy.addedColumns.isEmpty())
        text += QStringLiteral("\nColumns added: %1.").arg(copy.addedColumns.join(QStringLiteral(", ")));
    text += QStringLiteral("\nThe old data file is kept as %1.").arg(native(backup));
    r.message = text;
    return r;
}

} // namespace tds::dbconvert
