#include "platform/core/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>
#include <unistd.h>
#include "platform/core/protect.h"

namespace tds::settings {

namespace {
QString& dirOverride() {
    static QString d;
    return d;
}
const char* kPasswordKey = "Database/Password";
const char* kRegistryGroup = "SOFTWARE/Vavav/Apps";
}

QString programDir() {
    if (!dirOverride().isEmpty()) return dirOverride();
    QByteArray env = qgetenv("TDS_PROGRAM_DIR");
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void setProgramDir(const QString& dir) { dirOverride() = dir; }

QString programPath(const QString& relative) {
    QString rel = relative;
    rel.replace(u'\\', u'/');
    while (rel.startsWith(u'/')) rel.remove(0, 1);
    return QDir::cleanPath(programDir() + u'/' + rel);
}

QString dataDir() { return programPath(QStringLiteral("Data")); }
QString mainDatabasePath() { return programPath(QStringLiteral("Data/VDB.mdb")); }
QString blankDatabasePath() { return programPath(QStringLiteral("Data/BlankVDB")); }
QString newDatabasePath() { return programPath(QStringLiteral("Data/NewVDB.mdb")); }
QString backupWorkingCopyPath() { return programPath(QStringLiteral("Data/BlankVDB.mdb")); }
QString conversionStagePath() { return programPath(QStringLiteral("Data/NewVDB.jet.tmp")); }
QString bankDatabasePath() { return programPath(QStringLiteral("Data/bsrcode.mdb")); }
QString installationFile() { return programPath(QStringLiteral("installation.ini")); }

namespace {

// installation.ini as it is written: a copy made in a folder of its owner's
// only beside it (so no other user can reach it while it is written), given
// mode 0600, then renamed over the old file in one step. Another user never
// finds the file, whole or in part, readable: not even between its making
// and a later change of its mode.
bool rewriteInstallation(const std::function<void(QSettings&)>& change, QString* error) {
    const QString file = installationFile();
    auto failed = [&](const QString& why) {
        if (error) *error = QStringLiteral("The installation settings file %1 cannot be written: %2.").arg(QDir::toNativeSeparators(file), why);
        return false;
    };
    QTemporaryDir staging(programPath(QStringLiteral(".installation-XXXXXX")));
    if (!staging.isValid()) return failed(staging.errorString());
    const QString staged = staging.filePath(QStringLiteral("installation.ini"));
    {
        const int fd = protect::createOwnerOnly(staged, true);
        if (fd < 0) return failed(QString::fromLocal8Bit(std::strerror(errno)));
        QFile out;
        bool ok = out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
        if (ok && QFileInfo(file).isFile()) {
            QFile in(file);
            ok = in.open(QIODevice::ReadOnly) && out.write(in.readAll()) >= 0;
        }
        if (!ok) {
            if (!out.isOpen()) ::close(fd);
            return failed(QStringLiteral("its old text cannot be read"));
        }
    }
    {
        QSettings s(staged, QSettings::IniFormat);
        change(s);
        s.sync();
        if (s.status() != QSettings::NoError) return failed(QStringLiteral("the new text cannot be written"));
    }
    protect::ownerOnly(staged);
    if (std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(file).constData()) != 0)
        return failed(QString::fromLocal8Bit(std::strerror(errno)));
    return true;
}

// What makes `bytes` no settings file: bytes that are not text, or a line
// that is neither a [section], a name=value setting, a remark nor blank.
// "" when it is one; `setting` is given each setting (its section, its
// name, its line).
QString iniTextFault(const QByteArray& bytes, const std::function<void(const QString&, const QString&, int)>& setting) {
    const QString notText = QStringLiteral("it holds bytes that are not text");
    const bool text = std::all_of(bytes.begin(), bytes.end(), [](char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        return u >= 0x20 || c == '\n' || c == '\r' || c == '\t';
    });
    if (!text) return notText;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(bytes);
    if (utf8.hasError()) return notText;
    QString group = QStringLiteral("General");
    int lineNo = 0;
    for (QString line : decoded.split(u'\n')) {
        ++lineNo;
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
        const QString neither = QStringLiteral("line %1 is neither a [section] nor a setting").arg(lineNo);
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']')) return neither;
            group = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0) return neither;
        if (setting) setting(group, line.left(eq).trimmed(), lineNo);
    }
    return QString();
}

QString& registryResetNote() {
    static QString note;
    return note;
}

QString registryFile() { return programPath(QStringLiteral("registry.ini")); }

// A registry.ini that is no settings file is put aside (kept beside it as
// registry.ini.damaged) before anything reads or writes it, and the reset
// is told: QSettings would read nothing from it and write a fresh one over
// it without a word.
void putAsideDamagedRegistry() {
    const QString file = registryFile();
    if (!QFileInfo(file).isFile()) return;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return;
    const QString fault = iniTextFault(f.readAll(), nullptr);
    f.close();
    if (fault.isEmpty()) return;
    const QString kept = file + QStringLiteral(".damaged");
    QFile::remove(kept);
    if (!QFile::rename(file, kept)) return;
    registryResetNote() = QStringLiteral("The program's settings file %1 was damaged (%2): the settings it kept (the "
                                         "look, the last choices made) are reset to their first values. The damaged "
                                         "file is kept as %3.")
                              .arg(QDir::toNativeSeparators(file), fault, QDir::toNativeSeparators(kept));
}

enum class Fault { None, Missing, NoPassword, Other };

// What is wrong with installation.ini (`why`: in the user's words, naming
// the file).
Fault installationFault(QString* why) {
    const QString file = installationFile();
    const QString shown = QDir::toNativeSeparators(file);
    auto fault = [&](Fault f, const QString& text) {
        if (why) *why = QStringLiteral("The installation settings file %1 %2").arg(shown, text);
        return f;
    };
    const QFileInfo info(file);
    if (!info.exists() && !info.isSymLink())
        return fault(Fault::Missing, QStringLiteral("is missing. It holds the password of the data files, which do not "
                                                    "open without it: put back the copy of it you kept (or the program "
                                                    "folder's backup)."));
    if (info.isDir())
        return fault(Fault::Other, QStringLiteral("is a folder, not a file: the password of the data files cannot be read "
                                                  "from it. Put the file kept from the installation in its place."));
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return fault(Fault::Other, QStringLiteral("cannot be read by this user (%1): the password of the data files is "
                                                  "in it. Let this user read it (it is the owner's only, mode 600).")
                                       .arg(f.errorString()));
    const QByteArray bytes = f.readAll();
    if (bytes.trimmed().isEmpty())
        return fault(Fault::NoPassword, QStringLiteral("is empty: the password of the data files is not in it. Put back the "
                                                       "copy of it you kept."));
    auto damaged = [&](const QString& what) {
        return fault(Fault::Other, QStringLiteral("is damaged: %1, so the password of the data files cannot be read from it. "
                                                  "Put back the copy of it you kept.").arg(what));
    };
    QList<int> passwordLines;
    const QString notSettings = iniTextFault(bytes, [&](const QString& group, const QString& key, int lineNo) {
        if ((group == QLatin1String("Database") && key == QLatin1String("Password")) ||
            (group == QLatin1String("General") && (key == QLatin1String("Database/Password") || key == QLatin1String("Database\\Password"))))
            passwordLines << lineNo;
    });
    if (!notSettings.isEmpty()) return damaged(notSettings);
    if (passwordLines.size() > 1)
        return fault(Fault::Other, QStringLiteral("holds the password of the data files twice (lines %1 and %2): which "
                                                  "one is right cannot be told, so neither is used. Remove the wrong line.")
                                       .arg(passwordLines[0]).arg(passwordLines[1]));
    if (passwordLines.isEmpty())
        return fault(Fault::NoPassword, QStringLiteral("holds no password of the data files (the line Password= under "
                                                       "[Database]). Put back the copy of it you kept."));
    QSettings s(file, QSettings::IniFormat);
    if (s.status() != QSettings::NoError) return damaged(QStringLiteral("it is not a settings file"));
    if (s.value(kPasswordKey).toString().isEmpty())
        return fault(Fault::NoPassword, QStringLiteral("holds an empty password of the data files. Put back the copy of it "
                                                       "you kept."));
    return Fault::None;
}

} // namespace

bool ensureInstallation(QString* error) {
    QString why;
    const Fault fault = installationFault(&why);
    if (fault == Fault::None) return true;
    // A password is drawn only where there is none to lose: a file that is
    // damaged (or one whose password is gone while data files keyed with it
    // are there) is the user's to put back, never written over.
    if (fault == Fault::Other || QFileInfo(mainDatabasePath()).size() > 0) {
        if (error) *error = why;
        return false;
    }
    static const char alphabet[] =
        "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString pw;
    auto* rng = QRandomGenerator::system();
    for (int i = 0; i < 17; ++i) pw += QChar(alphabet[rng->bounded(int(sizeof alphabet - 1))]);
    return rewriteInstallation([&](QSettings& s) { s.setValue(kPasswordKey, pw); }, error);
}

QString installationFault() {
    QString why;
    return installationFault(&why) == Fault::None ? QString() : why;
}

QString databasePassword() {
    if (installationFault(nullptr) != Fault::None) return QString();
    QSettings s(installationFile(), QSettings::IniFormat);
    return s.value(kPasswordKey).toString();
}

QString installationValue(const QString& key) {
    QSettings s(installationFile(), QSettings::IniFormat);
    return s.value(key).toString();
}

void setInstallationValue(const QString& key, const QString& value) {
    rewriteInstallation([&](QSettings& s) { s.setValue(key, value); }, nullptr);
}

QString takeRegistryReset() {
    putAsideDamagedRegistry();
    return std::exchange(registryResetNote(), QString());
}

QString regRead(const QString& name) {
    putAsideDamagedRegistry();
    QSettings s(registryFile(), QSettings::IniFormat);
    s.beginGroup(kRegistryGroup);
    if (!s.contains(name)) return QStringLiteral("ERROR");
    return s.value(name).toString();
}

bool regWrite(const QString& name, const QString& value) {
    putAsideDamagedRegistry();
    QSettings s(registryFile(), QSettings::IniFormat);
    s.beginGroup(kRegistryGroup);
    s.setValue(name, value);
    s.endGroup();
    s.sync();
    return s.status() == QSettings::NoError;
}

} // namespace tds::settings
