#include "platform/core/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>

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

bool ensureInstallation(QString* error) {
    const QString file = installationFile();
    QSettings s(file, QSettings::IniFormat);
    if (!s.value(kPasswordKey).toString().isEmpty()) return true;
    static const char alphabet[] =
        "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString pw;
    auto* rng = QRandomGenerator::system();
    for (int i = 0; i < 17; ++i) pw += QChar(alphabet[rng->bounded(int(sizeof alphabet - 1))]);
    s.setValue(kPasswordKey, pw);
    s.sync();
    if (s.status() != QSettings::NoError) {
        if (error) *error = QStringLiteral("The installation settings file %1 cannot be written.").arg(file);
        return false;
    }
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

QString databasePassword() {
    QSettings s(installationFile(), QSettings::IniFormat);
    return s.value(kPasswordKey).toString();
}

QString installationValue(const QString& key) {
    QSettings s(installationFile(), QSettings::IniFormat);
    return s.value(key).toString();
}

void setInstallationValue(const QString& key, const QString& value) {
    QSettings s(installationFile(), QSettings::IniFormat);
    s.setValue(key, value);
    s.sync();
    QFile::setPermissions(installationFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString regRead(const QString& name) {
    QSettings s(programPath(QStringLiteral("registry.ini")), QSettings::IniFormat);
    s.beginGroup(kRegistryGroup);
    if (!s.contains(name)) return QStringLiteral("ERROR");
    return s.value(name).toString();
}

bool regWrite(const QString& name, const QString& value) {
    QSettings s(programPath(QStringLiteral("registry.ini")), QSettings::IniFormat);
    s.beginGroup(kRegistryGroup);
    s.setValue(name, value);
    s.endGroup();
    s.sync();
    return s.status() == QSettings::NoError;
}

} // namespace tds::settings
