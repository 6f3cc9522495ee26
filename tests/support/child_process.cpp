#include "support/child_process.h"

#include <csignal>
#include <cstdio>
#include <thread>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

namespace tds::test {

namespace {
// The line a child writes when its work starts.
const QByteArray kStarted = QByteArrayLiteral("@@ child work starts @@");
}

ChildEnd runChild(const QString& test, const QMap<QString, QString>& env, std::chrono::milliseconds killAfter) {
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (auto it = env.begin(); it != env.end(); ++it) e.insert(it.key(), it.value());
    p.setProcessEnvironment(e);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
    if (!p.waitForStarted(30000)) return ChildEnd::Hung;
    if (killAfter.count() >= 0) {
        QByteArray seen;
        while (!seen.contains(kStarted) && p.state() == QProcess::Running) {
            p.waitForReadyRead(100);
            seen += p.readAll();
        }
        if (p.state() == QProcess::Running) {
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < killAfter.count() && p.state() == QProcess::Running)
                p.waitForFinished(int(std::max<qint64>(1, killAfter.count() - t.elapsed())));
            if (p.state() == QProcess::Running) p.kill();   // SIGKILL
        }
    }
    // (A process already ended is not waited for: it would count as a timeout.)
    if (p.state() != QProcess::NotRunning && !p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return ChildEnd::Hung;
    }
    if (p.exitStatus() == QProcess::CrashExit) return ChildEnd::Killed;
    const QByteArray out = p.readAll();
    // A child that ran no test (or skipped it) has not done the work.
    if (p.exitCode() != 0 || !out.contains("[  PASSED  ] 1 test")) {
        std::fprintf(stderr, "%s\n", out.constData());
        return ChildEnd::Failed;
    }
    return ChildEnd::Passed;
}

QString childSetting(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

void childStarted() {
    std::fprintf(stdout, "\n%s\n", kStarted.constData());
    std::fflush(stdout);
}

void killSelf() {
    std::raise(SIGKILL);
    std::abort();
}

void killWhen(std::function<bool()> ready) {
    std::thread([ready = std::move(ready)] {
        while (!ready()) std::this_thread::sleep_for(std::chrono::microseconds(20));
        killSelf();
    }).detach();
}

} // namespace tds::test
