#include "platform/db/datafolder.h"

#include <cstdio>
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

} // namespace

QStringList tidyDataFolder(const QString& key) {
    QStringList out;
    const QString data = settings::dataDir();
    if (!QFileInfo(data).isDir()) return out;
    protect::ownerOnly(data);
    for (const QString& left : {settings::backupWorkingCopyPath(), settings::conversionStagePath()})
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
