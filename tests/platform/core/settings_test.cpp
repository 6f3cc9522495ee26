#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include "platform/core/settings.h"

using namespace tds;

TEST(Settings, InstallationPasswordIsDrawnOnceAndPrivate) {
    QTemporaryDir dir;
    settings::setProgramDir(dir.path());
    ASSERT_TRUE(settings::ensureInstallation());
    const QString pw = settings::databasePassword();
    EXPECT_EQ(pw.size(), 17);
    ASSERT_TRUE(settings::ensureInstallation());
    EXPECT_EQ(settings::databasePassword(), pw);   // never redrawn
    auto perms = QFile::permissions(settings::installationFile());
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
    settings::setProgramDir(QString());
}

TEST(Settings, PathsAndRegistry) {
    QTemporaryDir dir;
    settings::setProgramDir(dir.path());
    EXPECT_EQ(settings::programPath("\\Data\\VDB.mdb"), dir.path() + "/Data/VDB.mdb");
    EXPECT_EQ(settings::mainDatabasePath(), dir.path() + "/Data/VDB.mdb");
    EXPECT_EQ(settings::regRead("Version"), "ERROR");
    EXPECT_TRUE(settings::regWrite("Version", "16.3.0"));
    EXPECT_EQ(settings::regRead("Version"), "16.3.0");
    settings::setProgramDir(QString());
}

// ----------------------------------------------------------- installation.ini

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <sys/stat.h>
#include "support/child_process.h"
#include "support/testsupport.h"

namespace {

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What another user of the machine could read of the folder `dir`: the
// files whose mode lets others read them, in folders they may enter.
void readAsAnotherUser(const QString& dir, QSet<QByteArray>* passwords, int* seen) {
    const QByteArray d = QFile::encodeName(dir);
    for (const QString& name : QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString path = dir + u'/' + name;
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            if (st.st_mode & S_IXOTH) readAsAnotherUser(path, passwords, seen);
            continue;
        }
        if (!S_ISREG(st.st_mode)) continue;
        if (name.startsWith(QLatin1String("installation.ini"))) ++*seen;
        if (!(st.st_mode & S_IROTH)) continue;
        for (const QByteArray& line : fileBytes(path).split('\n'))
            if (line.startsWith("Password=") && line.size() > 9) passwords->insert(line.mid(9));
    }
    (void)d;
}

} // namespace

// The child's side: another user polling the program folder while
// installations are made in it, until the parent says stop.
TEST(SettingsChild, ReadsTheProgramFolderAsAnotherUser) {
    const QString dir = test::childSetting("TDS_POLL_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "run by Settings.TheInstallationFileIsNeverReadableByAnotherUserWhileItIsMade";
    QSet<QByteArray> passwords;
    int seen = 0;
    QFile(dir + "/../polling").open(QIODevice::WriteOnly);
    while (!QFileInfo::exists(dir + "/../stop")) readAsAnotherUser(dir, &passwords, &seen);
    QFile out(dir + "/../polled");
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QByteArray::number(seen) + '\n');
    for (const QByteArray& p : passwords) out.write(p + '\n');
}

// A second process reading the folder while installation.ini is made a
// hundred times finds it, but never a password in it: the file is its
// owner's only from its first byte.
TEST(Settings, TheInstallationFileIsNeverReadableByAnotherUserWhileItIsMade) {
    test::UsualUmask umask;
    QTemporaryDir root;
    const QString dir = root.filePath("program");
    ASSERT_TRUE(QDir().mkpath(dir));
    ASSERT_TRUE(QFile::setPermissions(dir, QFileDevice::Permissions(0x7755)));   // a program folder others may enter
    settings::setProgramDir(dir);
    QProcess poller;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TDS_POLL_DIR", dir);
    poller.setProcessEnvironment(env);
    poller.setProcessChannelMode(QProcess::ForwardedChannels);
    poller.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SettingsChild.ReadsTheProgramFolderAsAnotherUser"});
    ASSERT_TRUE(poller.waitForStarted(30000));
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(root.filePath("polling")) && waited.elapsed() < 30000) QThread::msleep(5);
    QSet<QByteArray> made;
    for (int i = 0; i < 100; ++i) {
        QFile::remove(settings::installationFile());
        ASSERT_TRUE(settings::ensureInstallation());
        made.insert(settings::databasePassword().toLatin1());
        settings::setInstallationValue("Web/Home", QString("https://example.org/%1").arg(i));
        QThread::usleep(200);
    }
    QFile(root.filePath("stop")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(poller.waitForFinished(60000));
    const QList<QByteArray> lines = fileBytes(root.filePath("polled")).split('\n');
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_GT(lines[0].toInt(), 0) << "the second process never saw the file";
    int leaked = 0;
    for (const QByteArray& l : lines.mid(1)) leaked += made.contains(l) ? 1 : 0;
    EXPECT_EQ(leaked, 0) << "passwords another user read, of " << made.size();
    EXPECT_EQ(test::fileMode(settings::installationFile()), 0600);
    settings::setProgramDir(QString());
}

// A damaged installation.ini is the user's to put back: never written over
// with a new password, nor read by its last line when it holds two.
TEST(Settings, ADamagedInstallationFileIsNeverWrittenOver) {
    QTemporaryDir dir;
    settings::setProgramDir(dir.path());
    const QString ini = settings::installationFile();
    auto write = [&](const QByteArray& b) {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"twice", "[Database]\nPassword=FirstKey123456789\n[Database]\nPassword=SecondKey12345678\n", "twice (lines 2 and 4)"},
        {"binary", QByteArray("\x01\x02\xff\xfe[Database]\nPassword=x\n"), "bytes that are not text"},
        {"not settings", "this is not\na settings file\n", "line 1 is neither a [section] nor a setting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.bytes);
        QString error;
        EXPECT_FALSE(settings::ensureInstallation(&error));
        EXPECT_TRUE(error.startsWith("The installation settings file " + ini)) << error.toStdString();
        EXPECT_TRUE(error.contains(c.why)) << error.toStdString();
        EXPECT_EQ(settings::databasePassword(), QString());
        EXPECT_EQ(settings::installationFault(), error);
        EXPECT_EQ(fileBytes(ini), c.bytes);
    }
    // An empty file beside a data file keyed with the lost password: a new
    // password would not open it.
    ASSERT_TRUE(QDir().mkpath(settings::dataDir()));
    write(QByteArray());
    {
        QFile data(settings::mainDatabasePath());
        ASSERT_TRUE(data.open(QIODevice::WriteOnly));
        data.write(QByteArray(4096, 'x'));
    }
    QString error;
    EXPECT_FALSE(settings::ensureInstallation(&error));
    EXPECT_TRUE(error.contains("is empty")) << error.toStdString();
    EXPECT_EQ(fileBytes(ini), QByteArray());
    // Without a data file, an empty one is made anew.
    QFile::remove(settings::mainDatabasePath());
    EXPECT_TRUE(settings::ensureInstallation());
    EXPECT_EQ(settings::databasePassword().size(), 17);
    settings::setProgramDir(QString());
}
