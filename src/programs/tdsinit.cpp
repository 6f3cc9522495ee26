// Prepares a program folder: the installation settings (database password
// drawn once at random) and the shipped database files that are missing.
// An existing data file is never replaced.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "platform/core/protect.h"
#include "platform/core/settings.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"

using namespace tds;

int main(int argc, char** argv) {
    // Before anything else: a core file would hold the database key.
    tds::protect::noCoreDumps();
    QCoreApplication app(argc, argv);
    if (argc > 1) settings::setProgramDir(QString::fromLocal8Bit(argv[1]));
    QString err;
    if (!settings::ensureInstallation(&err)) {
        std::fprintf(stderr, "%s\n", qPrintable(err));
        return 1;
    }
    QDir().mkpath(settings::dataDir());
    tds::protect::ownerOnly(settings::dataDir());
    const QString key = settings::databasePassword();
    struct File { QString path; db::schema::Kind kind; };
    const File files[] = {
        {settings::mainDatabasePath(), db::schema::Kind::Main},
        {settings::blankDatabasePath(), db::schema::Kind::Main},
        {settings::newDatabasePath(), db::schema::Kind::Main},
        {settings::bankDatabasePath(), db::schema::Kind::Bank},
    };
    int rc = 0;
    for (const File& f : files) {
        try {
            if (QFileInfo::exists(f.path)) {
                // Existing files keep every row; only what a newer layout
                // adds is added. An empty file, or one holding none of the
                // tables, is damaged: it is left for the user to restore,
                // never filled as if it were new.
                db::Connection c;
                c.open(f.path, key);
                if (c.tableNames().isEmpty()) db::schema::requireLayout(c, f.kind);
                for (const QString& what : db::schema::upgradeDatabase(c, f.kind))
                    std::printf("%s: added %s\n", qPrintable(QDir::toNativeSeparators(f.path)), qPrintable(what));
                continue;
            }
            db::schema::createDatabase(f.path, key, f.kind);
            std::printf("made %s\n", qPrintable(QDir::toNativeSeparators(f.path)));
        } catch (const db::DbError& e) {
            // The other files are still made.
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
            rc = 1;
        }
    }
    return rc;
}
