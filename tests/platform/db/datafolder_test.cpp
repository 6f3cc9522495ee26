// The Data folder: what a killed backup or conversion left goes at the next
// start, and the data files, their journals and the folder are their
// owner's only whatever the umask.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "platform/core/settings.h"
#include "platform/db/connection.h"
#include "platform/db/datafolder.h"
#include "platform/db/schema.h"
#include "support/testsupport.h"

using namespace tds;

namespace {

QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void addDeductor(db::Connection& c, int code) {
    c.execute("INSERT INTO DEDUCTOR_MASTER (DrCode, DName, PAN) VALUES (?, 'Alpha Ltd', 'AAAAA1111A')", {code});
}

} // namespace

// Every data file the program makes or writes, and the journal beside it
// while it is written, is 0600; a file opened only to be read keeps its
// mode.
TEST(DataFolder, EveryDataFileIsItsOwnersOnly) {
    const test::UsualUmask umask;
    test::TempProgramDir dir;
    settings::ensureInstallation();
    const QString key = settings::databasePassword();
    ASSERT_TRUE(QDir().mkpath(settings::dataDir()));
    struct Case {
        QString path;
        db::schema::Kind kind;
    } cases[] = {
        {settings::mainDatabasePath(), db::schema::Kind::Main},
        {settings::blankDatabasePath(), db::schema::Kind::Main},
        {settings::newDatabasePath(), db::schema::Kind::Main},
        {settings::bankDatabasePath(), db::schema::Kind::Bank},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        db::schema::createDatabase(c.path, key, c.kind);
        EXPECT_EQ(test::fileMode(c.path), 0600);
        db::Connection w;
        w.open(c.path, key);
        w.beginTrans();
        w.execute("CREATE TABLE written (A INTEGER)");
        w.execute("INSERT INTO written VALUES (1)");
        EXPECT_EQ(test::fileMode(c.path + "-journal"), 0600);
        w.rollbackTrans();
    }
    // A file made before, as the umask gave it: made owner-only when it is
    // opened to be written, left as it is when opened to be read.
    const QString older = settings::mainDatabasePath();
    ASSERT_EQ(::chmod(QFile::encodeName(older).constData(), 0644), 0);
    db::Connection r;
    r.open(older, key, db::Connection::Access::ReadOnly);
    r.close();
    EXPECT_EQ(test::fileMode(older), 0644);
    r.open(older, key);
    EXPECT_EQ(test::fileMode(older), 0600);
}

// A backup killed half way left its working copy, a conversion killed
// before the swap its staging file and the converted rows in the empty
// database of the current layout; all made as the umask gave them. The
// next start removes the first two, makes the third empty again, leaves
// the data file and the backup template as they were, and makes the folder
// and every file in it owner-only.
TEST(DataFolder, WhatAKilledRunLeftGoesAtTheNextStart) {
    const test::UsualUmask umask;
    test::TempProgramDir dir;
    dir.makeDatabases();
    const QString key = settings::databasePassword();
    const QString data = settings::dataDir();
    db::schema::createDatabase(settings::blankDatabasePath(), key, db::schema::Kind::Main);
    db::schema::createDatabase(settings::newDatabasePath(), key, db::schema::Kind::Main);
    db::Connection c;
    c.open(settings::mainDatabasePath(), key);
    addDeductor(c, 1);
    const QStringList rows = test::everyRow(c);
    c.close();
    ASSERT_TRUE(QFile::copy(settings::mainDatabasePath(), settings::backupWorkingCopyPath()));
    ASSERT_TRUE(QFile::copy(settings::mainDatabasePath(), settings::conversionStagePath()));
    ASSERT_TRUE(QFile::copy(settings::mainDatabasePath(), settings::conversionStagePath() + "-journal"));
    // The part copy of the data file that a killed conversion was keeping.
    ASSERT_TRUE(QFile::copy(settings::mainDatabasePath(), db::conversionKeepCopyPath()));
    c.open(settings::newDatabasePath(), key);
    addDeductor(c, 7);
    c.close();
    const QByteArray blank = bytes(settings::blankDatabasePath());
    for (const QString& f : QDir(data).entryList(QDir::Files)) ASSERT_EQ(::chmod(QFile::encodeName(data + "/" + f).constData(), 0644), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), 0755), 0);

    const QStringList gone = db::tidyDataFolder(key);
    EXPECT_EQ(gone, (QStringList{settings::backupWorkingCopyPath(), settings::conversionStagePath(),
                                 settings::conversionStagePath() + "-journal", db::conversionKeepCopyPath(),
                                 settings::newDatabasePath()}));
    for (const QString& f : {settings::backupWorkingCopyPath(), settings::conversionStagePath(), settings::conversionStagePath() + "-journal",
                             db::conversionKeepCopyPath()})
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    c.open(settings::newDatabasePath(), key);
    EXPECT_NO_THROW(db::schema::requireLayout(c, db::schema::Kind::Main));
    EXPECT_EQ(c.scalar("SELECT count(*) FROM DEDUCTOR_MASTER").toInt(), 0);
    c.close();
    c.open(settings::mainDatabasePath(), key);
    EXPECT_EQ(test::everyRow(c), rows);
    c.close();
    EXPECT_TRUE(bytes(settings::blankDatabasePath()) == blank);
    EXPECT_EQ(test::fileMode(data), 0700);
    for (const QString& f : QDir(data).entryList(QDir::Files)) EXPECT_EQ(test::fileMode(data + "/" + f), 0600) << f.toStdString();
    // Nothing is left the second time.
    EXPECT_EQ(db::tidyDataFolder(key), QStringList());
}
