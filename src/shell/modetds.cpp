#include "shell/modetds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include "platform/core/settings.h"
#include "platform/process/process.h"

namespace modetds {

namespace {
ShellError& lastError() {
    static ShellError e;
    return e;
}
} // namespace

QString PadText(const QString& text, int width, const QString& fill, int alignment) {
    if (width < 0) width = 0;
    const int len = int(text.size());
    if (len > width) return text.left(width);
    if (len == width) return text;
    const int gap = width - len;
    auto pad = [&fill](int n) { return QString(n, u' ').replace(u' ', fill); };
    switch (alignment) {
    case PadLeft: return text + pad(gap);
    case PadRight: return pad(gap) + text;
    case PadCentre: return pad(gap / 2) + text + pad(gap - gap / 2);
    default: return QString();
    }
}

QString GetShortPath(const QString& path) {
    if (path.isEmpty()) return QString();
    QFileInfo fi(path);
    if (!fi.exists()) return QString();
    return fi.absoluteFilePath();
}

QString RegRead(const QString& name) { return tds::settings::regRead(name); }

void RegWrite(const QString& name, const QString& data) { tds::settings::regWrite(name, data); }

ShellError LastShellError() { return lastError(); }

namespace {
constexpr int kShellBase = -2147220456;   // 0x80040418

// Records a failure the way the callers may read it: shell result -> error.
bool fail(int shellResult) {
    ShellError e;
    switch (shellResult) {
    case 2: e = {53, QStringLiteral("File not found"), {}}; break;
    case 3: e = {76, QStringLiteral("Path not found"), {}}; break;
    case 5: e = {75, QStringLiteral("Path/file access error"), {}}; break;
    case 31: e = {kShellBase + 31, QStringLiteral("No application is associated with this file type."), {}}; break;
    default:
        e = {kShellBase + shellResult,
             QStringLiteral("An error occurred occurred whilst trying to open or print the selected file."), {}};
    }
    e.source = QStringLiteral("Tdsdesk.GShell");
    lastError() = e;
    return false;
}

bool isWebAddress(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}
} // namespace

bool StartProgram(const QString& program, const QStringList& arguments, const QString& folder) {
    const QFileInfo fi(program);
    if (!fi.isFile() || !fi.isExecutable()) return false;
    const QString dir = folder.isEmpty() ? fi.absolutePath() : folder;
    return tds::process::startDetached(fi.absoluteFilePath(), arguments, dir);
}

bool ShellOpen(const QString& file, int showMode, const QString& parameters, const QString& folder,
               const QString& verb, QWidget* parent) {
    Q_UNUSED(showMode);
    Q_UNUSED(verb);
    Q_UNUSED(parent);
    lastError() = ShellError();
    const QString target = file.trimmed();
    if (target.isEmpty()) return fail(2);
    if (isWebAddress(target)) {
        if (!tds::process::openUrl(QUrl(target))) return fail(31);
        return true;
    }
    const QFileInfo fi(target);
    if (!fi.exists()) return fail(fi.absoluteDir().exists() ? 2 : 3);
    if (!folder.isEmpty() && !QFileInfo(folder).isDir()) return fail(3);
    if (fi.isFile() && fi.isExecutable()) {
        if (!StartProgram(target, QProcess::splitCommand(parameters), folder)) return fail(5);
        return true;
    }
    if (fi.isDir()) return tds::process::openFolder(fi.absoluteFilePath()) || fail(31);
    if (!tds::process::openDocument(fi.absoluteFilePath())) return fail(31);
    return true;
}

std::optional<QString> GenTDSFileHashCode(const QString& path, QString* error) {
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("The consolidated statement file %1 cannot be read: %2")
                         .arg(QDir::toNativeSeparators(path), f.errorString());
        return std::nullopt;
    }
    // Only the first line counts; a line end of either kind ends it.
    QByteArray line = f.readLine(1 << 20);
    if (line.isEmpty() && f.error() != QFileDevice::NoError) {
        if (error) *error = QStringLiteral("The consolidated statement file %1 cannot be read: %2")
                                .arg(QDir::toNativeSeparators(path), f.errorString());
        return std::nullopt;
    }
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    const QList<QByteArray> fields = line.split('^');
    return fields.size() >= 15 ? QString::fromLatin1(fields.at(14)) : QString();
}

} // namespace modetds
