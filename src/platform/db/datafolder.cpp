#include "platform/db/datafolder.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "platform/core/protect.h"
#include "platform/core/settings.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"

namespace tds::db {

namespace {

// Whether the empty database of the current layout holds a killed
// conversion's rows: any deductor or statement row (its reference tables
// hold rows of their own from the start).
bool holdsConvertedRows(const QString& path, const QString& key) {
    Connection c;
    c.open(path, key);   // a journal left beside it is rolled back here
    for (const char* t : {"Deductor_Master", "Deductee_Master", "Deductor_Trans", "Challan_Trans", "Deductee_Trans"}) {
        const QString table = QString::fromLatin1(t);
        if (c.hasTable(table) && !c.scalar(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(quoteName(table))).isNull()) return true;
    }
    return false;
}

QString markPath(const QString& dataFolder) { return QDir(dataFolder).filePath(QStringLiteral("VDB.job")); }

// Marks made by this process that are still open (a restore's merge is the
// restore's).
int& openMarks() {
    static int n = 0;
    return n;
}

} // namespace

QString conversionKeepCopyPath() { return QDir(settings::dataDir()).filePath(QStringLiteral("VDB.keep.tmp")); }

JobMark::JobMark(const QString& job) {
    if (openMarks()++ > 0) return;
    owner_ = true;
    const QString path = markPath(settings::dataDir());
    const int fd = protect::createOwnerOnly(path);
    if (fd < 0) return;
    const QByteArray name = job.toUtf8();
    qint64 done = 0;
    while (done < name.size()) {
        const ssize_t w = ::write(fd, name.constData() + done, size_t(name.size() - done));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) break;
        done += w;
    }
    ::close(fd);
}

JobMark::~JobMark() {
    --openMarks();
    if (owner_) QFile::remove(markPath(settings::dataDir()));
}

QString interruptedJob(const QString& dataFolder) {
    QFile f(markPath(dataFolder));
    if (!f.exists()) return QString();
    // A mark cut short by the kill still tells that work was undone.
    const QString job = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.read(64)).trimmed() : QString();
    return job.isEmpty() ? QStringLiteral("work") : job;
}

QString interruptedJobWords(const QString& job) {
    static const std::pair<const char*, const char*> words[] = {
        {"merge", "the restore of a backup or the merge of another data file"},
        {"import", "the import of a statement file"},  {"correction save", "the save of a correction statement"},
        {"conversion", "the conversion of the data file"}};
    for (const auto& [name, text] : words)
        if (job == QLatin1String(name)) return QString::fromLatin1(text);
    return QStringLiteral("its work on the data file");
}

void clearInterruptedJob(const QString& dataFolder) { QFile::remove(markPath(dataFolder)); }

QStringList tidyDataFolder(const QString& key) {
    QStringList out;
    const QString data = settings::dataDir();
    if (!QFileInfo(data).isDir()) return out;
    protect::ownerOnly(data);
    for (const QString& left : {settings::backupWorkingCopyPath(), settings::conversionStagePath(), conversionKeepCopyPath()})
        for (const char* beside : {"", "-journal", "-wal", "-shm"}) {
            const QString f = left + QLatin1String(beside);
            if (QFileInfo(f).isFile() && QFile::remove(f)) out << f;
        }
    const QString fresh = settings::newDatabasePath();
    bool filled = false;
    try {
        filled = QFileInfo(fresh).isFile() && holdsConvertedRows(fresh, key);
    } catch (const DbError&) {
        // A damaged or foreign file is not ours to replace.
    }
    if (filled) {
        // Made whole beside it first, then put in its place in one step.
        const QString made = fresh + QStringLiteral(".new");
        QFile::remove(made);
        try {
            schema::createDatabase(made, key, schema::Kind::Main);
            // (A journal left beside it was rolled back on opening; one
            // still there would be taken for the new file's.)
            QFile::remove(fresh + QStringLiteral("-journal"));
            if (std::rename(QFile::encodeName(made).constData(), QFile::encodeName(fresh).constData()) == 0) out << fresh;
        } catch (const DbError&) {
        }
        QFile::remove(made);
    }
    for (const QString& f : QDir(data).entryList(QDir::Files | QDir::Hidden)) protect::ownerOnly(QDir(data).filePath(f));
    return out;
}

} // namespace tds::db
