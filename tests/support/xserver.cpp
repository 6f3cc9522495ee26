#include "support/xserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

namespace tds::test {

OwnXServer::OwnXServer(bool windowManager) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) return;
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (windowManager && openbox.isEmpty()) return;
    server_ = std::make_unique<QProcess>();
    server_->setProcessChannelMode(QProcess::SeparateChannels);
    // The server writes the display it took to its standard output.
    server_->start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                          QStringLiteral("0"), QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"),
                          QStringLiteral("tcp")});
    if (!server_->waitForStarted(10000)) return;
    QByteArray out;
    QElapsedTimer t;
    t.start();
    while (!out.contains('\n') && t.elapsed() < 10000 && server_->state() == QProcess::Running) {
        server_->waitForReadyRead(200);
        out += server_->readAllStandardOutput();
    }
    bool ok = false;
    const int n = out.trimmed().toInt(&ok);
    if (!ok) return;
    const QString display = QStringLiteral(":%1").arg(n);
    if (windowManager) {
        manager_ = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        manager_->setProcessEnvironment(env);
        manager_->setProcessChannelMode(QProcess::SeparateChannels);
        manager_->start(openbox, {QStringLiteral("--sm-disable")});
        if (!manager_->waitForStarted(10000)) return;
        // The manager takes the screen in a moment, on a busy machine in
        // more: the child starts once it has (it then names the desktops
        // on the root window), so that its windows map under the manager.
        // A child that needs its frames waits for them on its window too.
        const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        QElapsedTimer taken;
        taken.start();
        bool managed = false;
        while (!managed && taken.elapsed() < 20000 && manager_->state() == QProcess::Running) {
            QProcess ask;
            ask.setProcessEnvironment(env);
            ask.start(xdotool, {QStringLiteral("get_num_desktops")});
            managed = ask.waitForFinished(5000) && ask.exitStatus() == QProcess::NormalExit && ask.exitCode() == 0;
            if (!managed) QTest::qWait(50);
        }
        if (!managed || manager_->state() != QProcess::Running) return;
    }
    display_ = display;
}

OwnXServer::~OwnXServer() {
    if (manager_) {
        manager_->terminate();
        if (!manager_->waitForFinished(5000)) {
            manager_->kill();
            manager_->waitForFinished(5000);
        }
    }
    if (!server_) return;
    server_->terminate();
    if (!server_->waitForFinished(5000)) {
        server_->kill();
        server_->waitForFinished(5000);
    }
}

QMap<QString, QString> xChildEnvironment(const OwnXServer& x, const char* setting) {
    return {{QStringLiteral("DISPLAY"), x.display()},
            {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
            {QString::fromLatin1(setting), QStringLiteral("1")}};
}

std::optional<ChildEnd> runChildOnX(const QString& test, const char* setting) {
    OwnXServer x;
    if (x.display().isEmpty()) return std::nullopt;
    return runChild(test, xChildEnvironment(x, setting));
}

std::optional<ChildEnd> runChildOnXWithWindowManager(const QString& test, const char* setting) {
    OwnXServer x(true);
    if (x.display().isEmpty()) return std::nullopt;
    return runChild(test, xChildEnvironment(x, setting));
}

QStringList xKeysOf(const QString& text) {
    QStringList keys;
    for (QChar c : text) {
        if (c == u'\r') keys << QStringLiteral("Return");
        else if (c == u'\t') keys << QStringLiteral("Tab");
        else if (c == u' ') keys << QStringLiteral("space");
        else if (c == u'/') keys << QStringLiteral("slash");
        else if (c == u'.') keys << QStringLiteral("period");
        else keys << QString(c);
    }
    return keys;
}

void clickAndTypeOnX(QWidget* w, const QStringList& keys, int ms) { clickAndTypeOnX(w, w->rect().center(), keys, ms); }

void clickAndTypeOnX(QWidget* w, const QPoint& point, const QStringList& keys, int ms) {
    const QPoint at = w->mapToGlobal(point);
    QStringList args{QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                     QStringLiteral("click"), QStringLiteral("1")};
    if (!keys.isEmpty()) args << QStringLiteral("key") << QStringLiteral("--delay") << QString::number(ms) << keys;
    xdotoolOnX(args, ms);
}

void xdotoolOnX(const QStringList& args, int ms) {
    QProcess typist;
    typist.setProcessChannelMode(QProcess::ForwardedChannels);
    typist.start(QStringLiteral("xdotool"), args);
    typist.waitForStarted(10000);
    // The program's own loop runs while the keys come, as it does for a user.
    QTest::qWaitFor([&typist] { return typist.state() == QProcess::NotRunning; }, 60000);
    QTest::qWait(300 + 4 * ms);
}

} // namespace tds::test
