#include "dbconvert/Conversion.h"

#include <optional>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>
#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include "dbconvert/JetSource.h"
#include "dbconvert/SourceKind.h"
#include "platform/core/protect.h"
#include "platform/core/settings.h"
#include "platform/db/connection.h"
#include "platform/db/datafolder.h"
#include "platform/db/valuecheck.h"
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

// The name with each character outside printable ASCII written as <U+XXXX>.
QString shownName(const QString& name) {
    QString out;
    for (QChar c : name) {
        if (c.unicode() >= 0x20 && c.unicode() <= 0x7e) out += c;
        else out += QStringLiteral("<U+%1>").arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0'));
    }
    return out;
}

bool printableAscii(const QString& name) {
    for (QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
    return !name.isEmpty();
}

// Every table and column of a data file of this program, and of the Jet
// files it was first kept in, is named in printable ASCII. A name holding
// anything else is a damaged byte of the file: taken as it stands, the
// column would be added to the new file as another column and the real one
// left empty. Gives the refusal, or "" when every name is sound.
QString damagedName(const QString& file, const QStringList& tables,
                    const std::function<QStringList(const QString&)>& columnsOf) {
    for (const QString& t : tables) {
        if (!printableAscii(t))
            return QStringLiteral("The data file %1 is damaged: it holds a table named \"%2\", and the name of a "
                                  "table of a data file is letters, digits, blanks and punctuation only. It cannot be converted.")
                .arg(native(file), shownName(t));
        for (const QString& c : columnsOf(t))
            if (!printableAscii(c))
                return QStringLiteral("The data file %1 is damaged: its table %2 holds a column named \"%3\", and "
                                      "the name of a column of a data file is letters, digits, blanks and punctuation only. It "
                                      "cannot be converted.")
                    .arg(native(file), t, shownName(c));
    }
    return QString();
}

// The refusal of a run that found no room on the disk of the Data folder:
// what could not be written, and the room there is and the old file needs.
QString noRoomText(const QString& oldPath, const QString& what) {
    const QString folder = QFileInfo(oldPath).absolutePath();
    QStorageInfo disk(folder);
    disk.refresh();
    return QStringLiteral("The disk that holds the folder %1 is full: %2 could not be written. Only %3 KB are free "
                          "there, and the conversion writes the converted data file and a backup of %4 (%5 KB) "
                          "beside it. Free some space on that disk and run Dbconvert again.")
        .arg(native(folder), what)
        .arg(std::max<qint64>(0, disk.bytesAvailable()) / 1024)
        .arg(native(oldPath))
        .arg((QFileInfo(oldPath).size() + 1023) / 1024);
}

bool noRoom(int err) { return err == ENOSPC || err == EDQUOT; }

void syncPath(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Writes a copy of `from` as `to`, which must not be there: written under a
// name of its own in the same folder, readable by the owner only (a plain
// copy of the user's data), synced to disk, and then given its name, so
// `to` is whole or absent whatever happens. 0, or the errno of the failure.
int keepCopy(const QString& from, const QString& to) {
    const QString part = db::conversionKeepCopyPath();
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    const int out = protect::createOwnerOnly(part);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        return err;
    }
    std::vector<char> buffer(1 << 20);
    int err = 0;
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n < 0) err = errno;
            break;
        }
        for (ssize_t done = 0; done < n && !err;) {
            const ssize_t w = ::write(out, buffer.data() + done, size_t(n - done));
            if (w < 0 && errno != EINTR) err = errno;
            else if (w > 0) done += w;
        }
        if (err) break;
    }
    if (!err && ::fsync(out) != 0) err = errno;
    if (::close(out) != 0 && !err) err = errno;
    ::close(in);
    // An earlier backup of the name is never replaced: a file system that
    // cannot rename without replacing takes a second link instead.
    const QByteArray partName = QFile::encodeName(part), name = QFile::encodeName(to);
    if (!err && ::renameat2(AT_FDCWD, partName.constData(), AT_FDCWD, name.constData(), RENAME_NOREPLACE) != 0) {
        err = errno;
        if (err == EINVAL && ::link(partName.constData(), name.constData()) == 0) err = 0;
        else if (err == EINVAL) err = errno;
    }
    ::unlink(partName.constData());
    return err;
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
    const QString oldPath = settings::mainDatabasePath();
    if (lock.state() == process::SingleInstance::State::Failed) {
        // Even the lock file's few bytes find no room on a full disk.
        if (QStorageInfo(settings::programDir()).bytesAvailable() == 0)
            return failed(noRoomText(oldPath, native(lock.lockPath())) + QStringLiteral(" No file has been changed."));
        return failed(lock.error() + QStringLiteral(" No file has been changed."));
    }

    const QString newPath = settings::newDatabasePath();
    const QString key = settings::databasePassword();
    // What a killed run left (its staging file, rows in the new file) goes
    // before this one starts.
    db::tidyDataFolder(key);
    // Until the converted file takes the old one's place, a killed run is
    // told at the next start as a conversion undone.
    std::optional<db::JobMark> mark;
    mark.emplace(QStringLiteral("conversion"));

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
        try {
            const QString damaged = damagedName(oldPath, src->tables(), [&](const QString& t) {
                QStringList names;
                for (const JetColumn& c : src->columns(t)) names << c.name;
                return names;
            });
            if (!damaged.isEmpty()) return failed(damaged + QStringLiteral(" No file has been changed."));
        } catch (const std::exception& e) {
            return failed(QString::fromUtf8(e.what()) + QStringLiteral(". %1 is as it was.").arg(native(oldPath)));
        }
        stage = settings::conversionStagePath();
        try {
            stageJetFile(*src, stage, key);
        } catch (const db::DbError& e) {
            if (e.diskFull())
                return failed(noRoomText(oldPath, QStringLiteral("the rows read from %1 (into %2)")
                                                      .arg(native(oldPath), native(stage))) +
                              QStringLiteral(" %1 is as it was.").arg(native(oldPath)));
            return failed(e.message() + QStringLiteral(" %1 is as it was.").arg(native(oldPath)));
        } catch (const std::exception& e) {
            return failed(QString::fromUtf8(e.what()) + QStringLiteral(". %1 is as it was.").arg(native(oldPath)));
        }
        source = stage;
    } else {
        QString damaged;
        try {
            db::Connection old;
            old.open(oldPath, key);
            // Nothing is read from a file whose pages do not hold together.
            damaged = db::fileDamage(old, QStringLiteral("main"), oldPath);
            if (damaged.isEmpty())
                damaged = damagedName(oldPath, old.tableNames(), [&](const QString& t) { return old.columnNames(t); });
        } catch (const db::DbError& e) {
            damaged = e.message();
        }
        if (!damaged.isEmpty()) return failed(damaged + QStringLiteral(" No file has been changed."));
    }

    CopySummary copy;
    try {
        db::Connection target;
        target.open(newPath, key);
        copy = TransferData(target, source, key, oldPath, progress);
        target.close();
    } catch (const db::DbError& e) {
        // The copy is one transaction: the new file is as it was.
        if (e.diskFull())
            return failed(noRoomText(oldPath, QStringLiteral("the converted rows (%1)").arg(native(newPath))) +
                              QStringLiteral(" %1 is as it was.").arg(native(oldPath)),
                          copy);
        return failed(e.message() + QStringLiteral(" %1 is as it was.").arg(native(oldPath)), copy);
    }

    // The backup first, checked complete before anything is replaced.
    const QString dataDir = QFileInfo(oldPath).absolutePath();
    const QString backup = freeBackupPath(dataDir, today);
    const qint64 oldSize = QFileInfo(oldPath).size();
    if (const int err = keepCopy(oldPath, backup)) {
        const QString left = QStringLiteral(" %1 is as it was; the converted file stays as %2.")
                                 .arg(native(oldPath), native(newPath));
        if (noRoom(err)) return failed(noRoomText(oldPath, QStringLiteral("the backup ") + native(backup)) + left, copy);
        return failed(QStringLiteral("The backup %1 could not be written (%2).").arg(native(backup),
                                                                                     QString::fromLocal8Bit(std::strerror(err))) +
                          left,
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

    // The backup and the converted file are on the disk, and so is the
    // folder's entry of the backup, before the swap: a power cut after it
    // finds both whole, never an empty backup.
    syncPath(newPath, 0);
    syncPath(dataDir, O_DIRECTORY);
    // One step in the same folder: the old file is replaced whole or not at all.
    mark.reset();
    if (std::rename(QFile::encodeName(newPath).constData(), QFile::encodeName(oldPath).constData()) != 0)
        return failed(QStringLiteral("%1 could not be put in place of %2. %2 is as it was, its backup is %3 and the "
                                     "converted file stays as %1.").arg(native(newPath), native(oldPath), native(backup)),
                      copy, backup);
    syncPath(dataDir, O_DIRECTORY);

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
