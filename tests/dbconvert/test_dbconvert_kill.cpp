// A conversion killed (kill -9) at any point: in the table copy, once the
// backup is there, just before and just after the files are swapped, and
// at a sweep of moments (the backup's writing among them). Data/VDB.mdb is then the old file byte for byte
// (and a new run converts it) or the complete converted one, never a half
// file.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "dbconvert/Conversion.h"
#include "platform/core/settings.h"
#include "platform/db/connection.h"
#include "platform/db/datafolder.h"
#include "platform/db/schema.h"
#include "support/child_process.h"
#include "support/testsupport.h"
#include "dbconvert_files.h"

using namespace tds;
using dbconvertfiles::readAll;
using dbconvertfiles::writeAll;

// The swap is one rename; no callback of the run reaches it, so the test
// program takes the C library's rename itself: a child asked to ("rename",
// "renamed") is killed just before or just after it. Any other process of
// the test program renames as ever.
extern "C" int rename(const char* from, const char* to) {
    using Fn = int (*)(const char*, const char*);
    static const Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "rename"));
    static const QByteArray at = qgetenv("TDS_CONVERT_KILL_AT");
    // "backup": the watch on the backup kills the child before the swap.
    if (at == "backup") for (;;) ::pause();
    if (at == "rename") test::killSelf();
    const int rc = real(from, to);
    if (at == "renamed") test::killSelf();
    return rc;
}

namespace {

const QDate kDay(2026, 12, 19);

QString data(const QString& name) { return QDir(settings::dataDir()).filePath(name); }

} // namespace

// The child of the test below: this program started again on the program
// folder given in its environment; it converts the data file and kills
// itself (SIGKILL, as kill -9) at the point asked: "table N" (when the Nth
// table starts), "row N" (when the Nth table is copied), "backup" (as soon
// as the backup file is there, before the swap), "rename", "renamed"; or it
// is killed by the parent, or ends.
TEST(DbconvertKillChild, ConvertsAndIsKilledAtThePointAsked) {
    const QString dir = test::childSetting("TDS_CONVERT_KILL_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "started by the kill test only";
    settings::setProgramDir(dir);
    const QString at = test::childSetting("TDS_CONVERT_KILL_AT");
    int started = 0, copied = 0;
    dbconvert::CopyProgress progress;
    progress.table = [&](const QString&) {
        if (at == QStringLiteral("table %1").arg(++started)) test::killSelf();
    };
    progress.row = [&](const QString&) {
        if (at == QStringLiteral("row %1").arg(++copied)) test::killSelf();
    };
    if (at == QLatin1String("backup")) {
        const QByteArray backup = QFile::encodeName(dbconvert::freeBackupPath(settings::dataDir(), kDay));
        test::killWhen([backup] { return ::access(backup.constData(), F_OK) == 0; });
    }
    test::childStarted();
    const auto r = dbconvert::runConversion(kDay, progress);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
}

TEST(DbconvertKill, AConversionKilledAtAnyPointLeavesTheOldFileOrTheCompleteConvertedOne) {
    test::TempProgramDir dir;
    settings::ensureInstallation();
    const QString key = settings::databasePassword();
    {
        // An older layout with enough rows that the copy and the backup take
        // a while.
        db::Connection old;
        old.create(settings::mainDatabasePath(), key);
        old.executeScript(QStringLiteral(
            "CREATE TABLE GroupMaster (GCode INTEGER, GName TEXT, OldFax TEXT);"
            "INSERT INTO GroupMaster VALUES (1, 'Alpha', '022-1');"
            "CREATE TABLE Deductor_Master (DrCode INTEGER, DName TEXT);"
            "INSERT INTO Deductor_Master VALUES (1, 'Alpha Traders'), (2, 'Beta Traders');"
            "CREATE TABLE Deductor_Trans (SrNo INTEGER, DrCode INTEGER, Place TEXT);"
            "INSERT INTO Deductor_Trans VALUES (7, 1, 'Pune');"
            "CREATE TABLE Challan_Trans (SrNo INTEGER, DrCode INTEGER, TotDeposit REAL);"
            "CREATE TABLE Deductee_Trans (SrNo INTEGER, DrCode INTEGER, DeCode INTEGER, AmtDed REAL, Pan TEXT);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
            "INSERT INTO Challan_Trans SELECT i, 1 + i % 2, i * 10.5 FROM n;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
            "INSERT INTO Deductee_Trans SELECT i, 1 + i % 2, i % 500, i * 1.25, printf('ABCDE%04dF', i % 10000) FROM n;"));
        old.close();
        db::schema::createDatabase(settings::newDatabasePath(), key, db::schema::Kind::Main);
    }
    const QString oldPath = settings::mainDatabasePath(), newPath = settings::newDatabasePath();
    const QByteArray oldBytes = readAll(oldPath), newBytes = readAll(newPath);
    // The data folder as it was before any run: the two files, no backup,
    // journal or staging file.
    auto reset = [&] {
        for (const QString& f : QDir(settings::dataDir()).entryList({"UpdBKUP*", "*-journal", "*.tmp", "VDB.job"}, QDir::Files))
            QFile::remove(data(f));
        return writeAll(oldPath, oldBytes) && writeAll(newPath, newBytes);
    };
    auto rowsOf = [&](const QString& path) {
        db::Connection c;
        c.open(path, key);
        db::schema::requireLayout(c, db::schema::Kind::Main);   // Tdsdesk opens it
        return test::everyRow(c);
    };

    // The complete conversion, once here.
    const auto whole = dbconvert::runConversion(kDay);
    ASSERT_TRUE(whole.ok) << whole.message.toStdString();
    const QStringList converted = rowsOf(oldPath);
    ASSERT_GT(converted.size(), 4500);
    const int tables = whole.copy.tables;
    ASSERT_GE(tables, 5);

    // What a kill left: the old file byte for byte, which a new run then
    // converts whole (`again`), or the complete converted file.
    int leftOld = 0, leftNew = 0;
    auto check = [&](const QString& what, bool again = true) {
        SCOPED_TRACE(what.toStdString());
        // A backup is there whole or not at all.
        for (const QString& f : QDir(settings::dataDir()).entryList({"UpdBKUP*"}, QDir::Files))
            EXPECT_TRUE(readAll(data(f)) == oldBytes) << f.toStdString();
        if (readAll(oldPath) == oldBytes) {
            ++leftOld;
            if (!again) {
                EXPECT_TRUE(reset());
                return;
            }
            const auto r = dbconvert::runConversion(kDay);
            EXPECT_TRUE(r.ok) << r.message.toStdString();
        } else {
            ++leftNew;
            EXPECT_FALSE(QFileInfo::exists(newPath));
        }
        EXPECT_EQ(rowsOf(oldPath), converted);
        ASSERT_TRUE(reset());
    };
    auto child = [&](const QString& at, std::chrono::milliseconds after = std::chrono::milliseconds(-1)) {
        return test::runChild(QStringLiteral("DbconvertKillChild.ConvertsAndIsKilledAtThePointAsked"),
                              {{QStringLiteral("TDS_CONVERT_KILL_DIR"), dir.path()}, {QStringLiteral("TDS_CONVERT_KILL_AT"), at}},
                              after);
    };
    ASSERT_TRUE(reset());

    // Points before the swap leave the old file; the one after it the new.
    const QStringList before = {QStringLiteral("table 1"), QStringLiteral("table %1").arg(tables / 2),
                                QStringLiteral("row %1").arg(tables), QStringLiteral("backup"), QStringLiteral("rename")};
    // While it copies, the run's mark tells the next start of the conversion
    // undone; once the backup is kept and the swap is next there is none to
    // tell (the kill "backup" comes as the backup appears: either).
    for (const QString& at : before) {
        ASSERT_EQ(child(at), test::ChildEnd::Killed) << at.toStdString();
        EXPECT_EQ(readAll(oldPath), oldBytes) << at.toStdString();
        const QString job = db::interruptedJob(settings::dataDir());
        if (at == QLatin1String("backup")) EXPECT_TRUE(job.isEmpty() || job == "conversion") << job.toStdString();
        else EXPECT_EQ(job, at == QLatin1String("rename") ? "" : "conversion") << at.toStdString();
        db::clearInterruptedJob(settings::dataDir());
        check(at);
    }
    ASSERT_EQ(child(QStringLiteral("renamed")), test::ChildEnd::Killed);
    EXPECT_EQ(db::interruptedJob(settings::dataDir()), "");
    EXPECT_NE(readAll(oldPath), oldBytes);
    check(QStringLiteral("renamed"));
    EXPECT_EQ(leftOld, 5);
    EXPECT_EQ(leftNew, 1);

    // Killed by the parent at a sweep of moments of the run.
    for (int ms : {0, 20, 60, 120, 200, 300}) {
        const auto end = child(QString(), std::chrono::milliseconds(ms));
        ASSERT_TRUE(end == test::ChildEnd::Killed || end == test::ChildEnd::Passed) << ms;
        check(QStringLiteral("killed after %1 ms").arg(ms), false);
    }

    // Left to end, the child converts the file whole.
    ASSERT_EQ(child(QString()), test::ChildEnd::Passed);
    EXPECT_NE(readAll(oldPath), oldBytes);
    check(QStringLiteral("ended"));
}
