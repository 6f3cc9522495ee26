// Every program of the folder turns core dumps off as it starts (the
// database key is in its memory while a data file is open): the core file
// limit read back from each started program is 0, soft and hard, although it
// was started with the limit raised.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include "platform/core/settings.h"
#include "platform/db/connection.h"
#include "support/testsupport.h"

using namespace tds;

namespace {

// "soft hard" of the core file limit of a running process; "" when it has
// ended.
QString coreLimit(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/limits").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("Max core file size")) {
            const QStringList parts = QString::fromLatin1(line.mid(18)).split(QRegularExpression(QStringLiteral("\\s+")),
                                                                              Qt::SkipEmptyParts);
            return parts.size() >= 2 ? parts[0] + u' ' + parts[1] : QString();
        }
    return QString();
}

// Starts `program` with the core file limit raised to its hard limit and
// reads the limit back until it is "0 0" or the program ends (or `waitMs`
// pass); gives the last limit read. The program is then ended.
QString limitOfStarted(const QString& program, const QStringList& args, const QString& programDir, int waitMs = 20000) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TDS_PROGRAM_DIR"), programDir);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setChildProcessModifier([] {
        rlimit lim{};
        ::getrlimit(RLIMIT_CORE, &lim);
        lim.rlim_cur = lim.rlim_max;
        ::setrlimit(RLIMIT_CORE, &lim);
    });
    p.start(program, args);
    if (!p.waitForStarted(30000)) return QStringLiteral("not started: ") + p.errorString();
    QString last;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < waitMs) {
        const QString now = coreLimit(p.processId());
        if (now.isEmpty() || p.state() != QProcess::Running) break;
        last = now;
        if (last == QLatin1String("0 0")) break;
        QThread::msleep(5);
    }
    p.kill();
    p.waitForFinished(10000);
    return last;
}

} // namespace

TEST(NoCoreDumps, EveryProgramOfTheFolderStartsWithoutThem) {
    rlimit lim{};
    ASSERT_EQ(::getrlimit(RLIMIT_CORE, &lim), 0);
    if (lim.rlim_max == 0) GTEST_SKIP() << "the core file limit cannot be raised here";
    const QString built = test::builtProgramDir();
    if (!QFileInfo::exists(built + QStringLiteral("/Tdsdesk"))) GTEST_SKIP() << "no built programs at " << built.toStdString();

    // The control: a program of the system that does not turn them off
    // keeps the raised limit.
    test::TempProgramDir dir;
    dir.makeDatabases();
    const QString sleep = QStringLiteral("/bin/sleep");
    if (QFileInfo::exists(sleep)) {
        EXPECT_NE(limitOfStarted(sleep, {QStringLiteral("30")}, dir.path(), 500).toStdString(), "0 0");
    }

    struct Case { const char* program; QStringList args; bool lockData; };
    const Case cases[] = {
        {"Tdsdesk", {}, false},
        {"Retcheck", {}, false},
        // Its data file cannot be found here: it waits on its error box.
        {"Dbconvert", {}, false},
        // Ends at once unless its data file is held: it then waits for the
        // lock before it goes on.
        {"tdsinit", {dir.path()}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.program);
        db::Connection holder;
        if (k.lockData) {
            holder.open(settings::mainDatabasePath(), settings::databasePassword());
            holder.execute(QStringLiteral("BEGIN EXCLUSIVE"));
        }
        EXPECT_EQ(limitOfStarted(built + u'/' + QString::fromLatin1(k.program), k.args, dir.path()).toStdString(), "0 0");
    }
}
