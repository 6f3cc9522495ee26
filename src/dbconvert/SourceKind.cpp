#include "dbconvert/SourceKind.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "platform/db/connection.h"

namespace tds::dbconvert {

SourceCheck detectSourceKind(const QString& path, const QString& key) {
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo::exists(path))
        return {SourceKind::Missing, QStringLiteral("The data file %1 was not found.").arg(shown)};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {SourceKind::Unreadable, QStringLiteral("The data file %1 cannot be read.").arg(shown)};
    const QByteArray head = f.read(4096);
    f.close();
    if (head.isEmpty())
        return {SourceKind::Unreadable,
                QStringLiteral("The data file %1 is empty (0 bytes): it is damaged and cannot be converted.").arg(shown)};

    // A Jet/ACE file starts with the page-type bytes 00 01 00 00 and the
    // format's name; the byte at 0x14 is the engine version.
    static const QByteArray jetMagic("\x00\x01\x00\x00", 4);
    if (head.size() >= 0x15 && head.startsWith(jetMagic)) {
        const QByteArray name = head.mid(4, 15);
        const quint8 version = quint8(head.at(0x14));
        if (name == "Standard ACE DB" || (name == "Standard Jet DB" && version >= 2))
            return {SourceKind::Ace,
                    QStringLiteral("The data file %1 is an Access 2007 (ACE) file; only Jet (.mdb) data files "
                                   "(Jet 3 or Jet 4) and those of this program's earlier versions can be converted.")
                        .arg(shown)};
        if (name == "Standard Jet DB") {
            const SourceKind k = version == 0 ? SourceKind::Jet3 : SourceKind::Jet4;
            return {k, QStringLiteral("The data file %1 is a Jet (.mdb) data file (Jet %2).")
                           .arg(shown, k == SourceKind::Jet3 ? QStringLiteral("3") : QStringLiteral("4"))};
        }
    }
    if (head.startsWith(QByteArray("SQLite format 3\0", 16)))
        return {SourceKind::PlainSqlite,
                QStringLiteral("The data file %1 is an SQLite file without this installation's password: it is not a "
                               "data file of this program and cannot be converted.").arg(shown)};
    try {
        db::Connection c;
        c.open(path, key);
        return {SourceKind::Keyed, QString()};
    } catch (const db::DbError& e) {
        return {SourceKind::Unreadable, e.message()};
    }
}

} // namespace tds::dbconvert
