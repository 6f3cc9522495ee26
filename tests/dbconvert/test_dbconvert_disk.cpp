// A conversion on a disk that is full at each of its steps (the lock file,
// the rows read from a Jet file, the copy into the new file, the backup of
// the old file): the run says that the disk is full and names the folder,
// every file is as it was, no backup or part of one is left, and the run
// converts once room is made. The disk is a small tmpfs that a child of
// the test mounts in a user and mount namespace of its own.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include "dbconvert/Conversion.h"
#include "platform/core/settings.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "support/child_process.h"
#include "support/testsupport.h"
#include "jet_fixture.h"
#include "dbconvert_files.h"

using namespace tds;
using dbconvertfiles::readAll;
using dbconvertfiles::writeAll;

namespace {

const QDate kDay(2026, 12, 19);
// The small disk: room for the old file, the new one and the backup.
constexpr int kDiskKb = 12 * 1024;

QStringList leftOver() {
    return QDir(settings::dataDir()).entryList({"UpdBKUP*", "*.tmp"}, QDir::Files);
}

// Runs the test `test` of this program in a namespace of its own on a
// tmpfs of kDiskKb mounted at `mountPoint`. -1: no namespace could be made.
int runOnSmallDisk(const QString& test, const QString& mountPoint, const QString& which, QString* output) {
    return test::runOnSmallDisk(test, mountPoint, kDiskKb, {{QStringLiteral("TDS_FULL_DIR"), mountPoint},
                                                           {QStringLiteral("TDS_FULL_CASE"), which}}, output);
}

} // namespace

// The child: an installation on the small disk at TDS_FULL_DIR, the disk
// filled until the step named by TDS_FULL_CASE finds no room, the run, and
// the run again once the room is made.
TEST(DbconvertDiskFullChild, ConvertsOnTheSmallDisk) {
    const QString dir = test::childSetting("TDS_FULL_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "started by the full-disk test only";
    const QString which = test::childSetting("TDS_FULL_CASE");
    settings::setProgramDir(dir + QStringLiteral("/program"));
    ASSERT_TRUE(QDir().mkpath(settings::dataDir()));
    settings::ensureInstallation();
    const QString key = settings::databasePassword();
    const QString oldPath = settings::mainDatabasePath(), newPath = settings::newDatabasePath();
    if (which == QLatin1String("jet")) {
        ASSERT_TRUE(writeAll(oldPath, jetfixture::jet4File(jetfixture::conversionTables())));
    } else {
        db::Connection old;
        old.create(oldPath, key);
        old.executeScript(QStringLiteral(
            "CREATE TABLE Deductor_Master (DrCode INTEGER, DName TEXT);"
            "INSERT INTO Deductor_Master VALUES (1, 'Alpha Traders');"
            "CREATE TABLE Deductor_Trans (SrNo INTEGER, DrCode INTEGER);"
            "CREATE TABLE Challan_Trans (SrNo INTEGER, DrCode INTEGER);"
            "CREATE TABLE Deductee_Trans (SrNo INTEGER, DrCode INTEGER, DeCode INTEGER, AmtDed REAL, Pan TEXT);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
            "INSERT INTO Deductee_Trans SELECT i, 1, i % 500, i * 1.25, printf('ABCDE%04dF', i % 10000) FROM n;"));
    }
    db::schema::createDatabase(newPath, key, db::schema::Kind::Main);
    const QByteArray oldBytes = readAll(oldPath), newBytes = readAll(newPath);
    // The new file's rows: a failed save puts its pages back (encrypted
    // afresh, so not byte for byte).
    auto newRows = [&] {
        db::Connection c;
        c.open(newPath, key);
        return test::everyRow(c);
    };
    const QStringList shipped = newRows();

    // The room left: none (not even for the lock file), a few pages, 300 KB,
    // or what the converted file grows by and half the old file: room for
    // the journal of the copy, not for the backup (the growth measured by a
    // run on the roomy disk, whose files are then put back).
    qint64 keepKb = 0;
    if (which == QLatin1String("jet")) keepKb = 8;
    else if (which == QLatin1String("copy")) keepKb = 300;
    else if (which == QLatin1String("backup")) {
        const auto dry = dbconvert::runConversion(kDay);
        ASSERT_TRUE(dry.ok) << dry.message.toStdString();
        const qint64 grown = QFileInfo(oldPath).size() - newBytes.size();
        ASSERT_TRUE(writeAll(oldPath, oldBytes) && writeAll(newPath, newBytes) && QFile::remove(dry.backupPath));
        keepKb = (grown + oldBytes.size() / 2) / 1024;
    }
    const QString filler = dir + QStringLiteral("/filler");
    ASSERT_TRUE(test::fillDisk(dir, keepKb, filler));

    const auto r = dbconvert::runConversion(kDay);
    EXPECT_FALSE(r.ok);
    const QString data = QDir::toNativeSeparators(settings::dataDir());
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("The disk that holds the folder %1 is full: ").arg(data)))
        << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(QStringLiteral("Free some space on that disk and run Dbconvert again.")))
        << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(QStringLiteral("%1 is as it was").arg(QDir::toNativeSeparators(oldPath))) ||
                r.message.contains(QStringLiteral("No file has been changed")))
        << r.message.toStdString();
    EXPECT_EQ(readAll(oldPath), oldBytes);
    // The converted file stays as the new file when only the backup failed.
    if (which != QLatin1String("backup")) {
        EXPECT_EQ(newRows(), shipped);
    }
    EXPECT_EQ(leftOver(), QStringList());

    ASSERT_TRUE(QFile::remove(filler));
    const auto again = dbconvert::runConversion(kDay);
    ASSERT_TRUE(again.ok) << again.message.toStdString();
    EXPECT_EQ(readAll(again.backupPath), oldBytes);
}

TEST(DbconvertRun, AFullDiskIsToldAsFullAndEveryFileStaysAsItWas) {
    QTemporaryDir mountPoint;
    QString output;
    if (runOnSmallDisk(QString(), mountPoint.path(), QString(), &output) != 0)
        GTEST_SKIP() << "no tmpfs can be mounted in a namespace of this test's own: " << output.toStdString();
    for (const char* which : {"lock", "jet", "copy", "backup"}) {
        SCOPED_TRACE(which);
        const int rc = runOnSmallDisk(QStringLiteral("DbconvertDiskFullChild.ConvertsOnTheSmallDisk"), mountPoint.path(),
                                      QString::fromLatin1(which), &output);
        EXPECT_TRUE(rc == 0 && output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    }
}
