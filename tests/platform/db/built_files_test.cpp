// The data files the build puts in the program folder: keyed with the
// installation's password, holding the whole layout.
#include <gtest/gtest.h>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QDir>
#include <QTemporaryDir>
#include <QSettings>
#include "platform/db/connection.h"
#include "support/testsupport.h"

using namespace tds;

TEST(BuiltProgramFolder, DataFilesOpenOnlyWithTheInstallationPassword) {
    const QString dir = test::builtProgramDir();
    const QString ini = dir + "/installation.ini";
    if (!QFileInfo::exists(ini)) GTEST_SKIP() << "no built program folder at " << dir.toStdString();
    const QString key = QSettings(ini, QSettings::IniFormat).value("Database/Password").toString();
    ASSERT_EQ(key.size(), 17);
    for (const char* f : {"VDB.mdb", "BlankVDB", "NewVDB.mdb", "bsrcode.mdb"}) {
        const QString path = dir + "/Data/" + f;
        ASSERT_TRUE(QFileInfo::exists(path)) << f;
        db::Connection c;
        EXPECT_THROW(c.open(path, QString()), db::DbError) << f;
        EXPECT_THROW(c.open(path, "not-the-password1"), db::DbError) << f;
        c.open(path, key);
        EXPECT_GT(c.tableNames().size(), 1) << f;
    }
    // The main file holds the same tables as a database made from the schema now.
    db::Connection built, fresh;
    built.open(dir + "/Data/VDB.mdb", key);
    QTemporaryDir tmp;
    test::makeDatabase(fresh, tmp.filePath("fresh.mdb"));
    for (const QString& t : fresh.tableNames()) EXPECT_TRUE(built.hasTable(t)) << t.toStdString();
    EXPECT_GE(fresh.tableNames().size(), 69);
}

TEST(BuiltProgramFolder, TheBuildNeverFillsAnEmptyDataFile) {
    const QString tdsinit = test::builtProgramDir() + "/tdsinit";
    if (!QFileInfo::exists(tdsinit)) GTEST_SKIP() << "no built tdsinit at " << tdsinit.toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("Data")));
    const QString cut = dir.filePath("Data/VDB.mdb");
    { QFile f(cut); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); }
    QProcess p;
    p.start(tdsinit, {dir.path()});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_NE(p.exitCode(), 0);
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_TRUE(err.contains(QDir::toNativeSeparators(cut)) || err.contains(cut)) << err.toStdString();
    EXPECT_EQ(QFileInfo(cut).size(), 0);
    // The missing files are still made.
    for (const char* f : {"BlankVDB", "NewVDB.mdb", "bsrcode.mdb"})
        EXPECT_GT(QFileInfo(dir.filePath(QString("Data/") + f)).size(), 0) << f;
}

// Starting the program builds only what its folder needs: the programs and
// their libraries and the prepared data files, not the test programs and
// benchmarks (hundreds of targets on a first start).
TEST(BuiltProgramFolder, TheProgramTargetLeavesOutTestsAndBenchmarks) {
    const QString build = QFileInfo(test::builtProgramDir()).absolutePath();
    const QString ninja = QStandardPaths::findExecutable("ninja");
    if (ninja.isEmpty() || !QFileInfo::exists(build + "/build.ninja")) GTEST_SKIP() << "no Ninja build at " << build.toStdString();
    QProcess p;
    p.start(ninja, {"-C", build, "-t", "commands", "program"});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString commands = QString::fromLocal8Bit(p.readAllStandardOutput());
    for (const char* made : {"program/Tdsdesk", "program/tdsinit", "copy_directory"})
        EXPECT_TRUE(commands.contains(QLatin1String(made))) << made;
    for (const char* left : {"tests-bin/", "bench-bin/"}) EXPECT_FALSE(commands.contains(QLatin1String(left))) << left;
}
