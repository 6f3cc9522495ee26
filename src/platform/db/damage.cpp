#include "platform/db/damage.h"

#include <fcntl.h>
#include <unistd.h>
#include <sqlite3.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "platform/core/settings.h"
#include "platform/db/valuecheck.h"

namespace tds::db {

namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

quint32 be32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}

bool powerOfTwo(quint32 v) { return v != 0 && (v & (v - 1)) == 0; }

// Whether another process holds the data file's write lock (a save under
// way there, whose journal is still being written): SQLite's own test of
// whether a journal is left over, on the byte it locks for a writer.
bool writerHoldsLock(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0x40000000 + 1;   // SQLite's reserved byte
    lock.l_len = 1;
    const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

// What is wrong with a rollback journal as SQLite would play it back; ""
// when it would be played back whole (or not at all, as nothing of its save
// reached the data file yet).
QString journalFault(const QByteArray& j) {
    static const char magic[8] = {char(0xd9), char(0xd5), char(0x05), char(0xf9), char(0x20), char(0xa1), char(0x63), char(0xd7)};
    constexpr qsizetype kHeader = 28;
    if (j.size() < kHeader) return QStringLiteral("it is cut short (%1 bytes, less than its header)").arg(j.size());
    const quint32 sectorSize = be32(j.constData() + 20), pageSize = be32(j.constData() + 24);
    if (!powerOfTwo(sectorSize) || sectorSize < 32 || sectorSize > 65536 || !powerOfTwo(pageSize) || pageSize < 512 ||
        pageSize > 65536)
        return QStringLiteral("its header is gone (overwritten or zeroed)");
    const bool magicAt0 = std::equal(magic, magic + 8, j.constData());
    if (!magicAt0) {
        // A save stopped before its journal was written out leaves the
        // first twelve bytes empty: nothing of it reached the data file.
        if (be32(j.constData()) == 0 && be32(j.constData() + 4) == 0 && be32(j.constData() + 8) == 0) return QString();
        return QStringLiteral("its header is changed");
    }
    const qsizetype record = qsizetype(pageSize) + 8;
    qsizetype at = 0;
    int segment = 0;
    while (at + kHeader <= j.size()) {
        if (!std::equal(magic, magic + 8, j.constData() + at)) {
            if (segment == 0) return QStringLiteral("its header is changed");
            // The header of pages not yet written out (nothing of them
            // reached the data file) ends what is played back; anything
            // else there stops the play-back short.
            const char* h = j.constData() + at;
            if (be32(h) == 0 && be32(h + 4) == 0 && be32(h + 8) == 0 && be32(h + 20) == sectorSize && be32(h + 24) == pageSize)
                break;
            return QStringLiteral("the header of its part %1 is changed").arg(segment + 1);
        }
        quint32 nRec = be32(j.constData() + at + 8);
        const quint32 cksumInit = be32(j.constData() + at + 12);
        qsizetype off = at + qsizetype(sectorSize);
        if (nRec == 0xffffffffu) nRec = quint32(std::max<qsizetype>(0, (j.size() - off) / record));
        for (quint32 r = 0; r < nRec; ++r, off += record) {
            if (off + record > j.size())
                return QStringLiteral("it is cut short: it ends inside page %1 of the %2 it holds").arg(r + 1).arg(nRec);
            const char* rec = j.constData() + off;
            const quint32 pgno = be32(rec);
            if (pgno == 0) return QStringLiteral("the record of page %1 of the %2 it holds is changed").arg(r + 1).arg(nRec);
            quint32 sum = cksumInit;
            for (qsizetype i = qsizetype(pageSize) - 200; i > 0; i -= 200) sum += quint32(static_cast<unsigned char>(rec[4 + i]));
            if (sum != be32(rec + 4 + pageSize))
                return QStringLiteral("the record of page %1 of the %2 it holds is changed (its checksum does not match)")
                    .arg(r + 1).arg(nRec);
        }
        ++segment;
        at = off == 0 ? qsizetype(sectorSize) : ((off + sectorSize - 1) / sectorSize) * sectorSize;
    }
    return QString();
}

} // namespace

bool uncleanEnd(const QString& dataFolder) {
    const QString file = QDir(dataFolder).filePath(QStringLiteral("VDB.mdb"));
    for (const char* beside : {"-journal", "-wal"})
        if (QFileInfo(file + QLatin1String(beside)).size() > 0) return true;
    return false;
}

QString restoreAdvice(const QString& path) {
    const QString folder = shown(QFileInfo(path).absolutePath());
    return QStringLiteral("To restore it: close the program, move %1 (and any file beside it whose name begins with it) "
                          "out of the folder %2 and keep it; copy NewVDB.mdb, the empty data file in that folder, to "
                          "VDB.mdb; start the program and restore your latest backup (Restore).")
        .arg(shown(path), folder);
}

QString journalDamage(const QString& path) {
    const QString journal = path + QStringLiteral("-journal");
    const QFileInfo info(journal);
    if (!info.isFile() || info.size() == 0) return QString();
    // SQLite takes a journal whose first byte is 0 for none, and leaves a
    // journal a writer holds the lock for alone: neither is played back.
    QFile f(journal);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    const QByteArray bytes = f.readAll();
    f.close();
    if (writerHoldsLock(path)) return QString();
    const QString fault = journalFault(bytes);
    if (fault.isEmpty()) return QString();
    return QStringLiteral("The data file %1 is damaged: a save to it was stopped before it had finished, and the journal "
                          "%2 that would undo that save is damaged (%3), so the file cannot be brought back as it was "
                          "before the save. Neither the data file nor its journal has been opened or changed. %4")
        .arg(shown(path), shown(journal), fault, restoreAdvice(path));
}

QString dataFileDamage(Connection& c, const QString& path, const QString& schema) {
    bool noMemory = false;
    const QString found = pageFault(c, schema, &noMemory);
    if (found.isEmpty()) return QString();
    if (noMemory) return noMemoryForCheck(path) + QStringLiteral(" Nothing has been changed.");
    return QStringLiteral("The data file %1 is damaged: the check of its pages found \"%2\". Nothing has been changed "
                          "in it. %3")
        .arg(shown(path), found, restoreAdvice(path));
}

QString unreadableDataFile(const QString& path, const QString& cause) {
    return QStringLiteral("The data file %1 is damaged: its pages cannot be read (%2), although the installation's "
                          "password is right. Nothing has been changed in it. %3")
        .arg(shown(path), cause, restoreAdvice(path));
}

void openDataFile(Connection& c, const QString& path, const QString& key) {
    if (const QString fault = settings::installationFault(); !fault.isEmpty())
        throw DbError(QStringLiteral("The database file %1 cannot be opened: %2").arg(shown(path), fault), SQLITE_AUTH, path);
    try {
        c.open(path, key);
    } catch (const DbError& e) {
        const int primary = e.code() & 0xFF;
        if (primary == SQLITE_CORRUPT)
            throw DbError(e.message() + QStringLiteral(" Nothing has been changed in it. ") + restoreAdvice(path), e.code(), path);
        if (primary != SQLITE_NOTADB) throw;
        // A first page that does not open with the password may be damaged
        // as well as keyed with another: the same password opening the
        // installation's other files shows it is right.
        QString opened;
        for (const QString& other : {settings::blankDatabasePath(), settings::newDatabasePath(), settings::bankDatabasePath()}) {
            if (!opened.isEmpty() || !QFileInfo(other).isFile() ||
                QFileInfo(other).absoluteFilePath() == QFileInfo(path).absoluteFilePath())
                continue;
            try {
                Connection probe;
                probe.open(other, key, Connection::Access::ReadOnly);
                opened = other;
            } catch (const DbError&) {
            }
        }
        if (opened.isEmpty()) throw;
        throw DbError(unreadableDataFile(path, QStringLiteral("its first page does not open with the password, which "
                                                             "opens the installation's file %1")
                                                  .arg(shown(opened))),
                      SQLITE_CORRUPT, path);
    }
}

} // namespace tds::db
