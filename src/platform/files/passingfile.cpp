#include "platform/files/passingfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <QFile>
#include <QTemporaryFile>

namespace tds::files {

PassingFile::PassingFile(const QFileInfo& target, const QString& stem, const QString& suffix) : target_(target) {
    QTemporaryFile tmp(target.absolutePath() + QStringLiteral("/.") + stem + QStringLiteral(".XXXXXX") + suffix);
    if (tmp.open()) name_ = tmp.fileName();
    else error_ = tmp.errorString();
}

PassingFile::~PassingFile() {
    if (!placed_ && !name_.isEmpty()) QFile::remove(name_);
}

QString PassingFile::replaceTarget() {
    if (std::rename(QFile::encodeName(name_).constData(), QFile::encodeName(target_.absoluteFilePath()).constData()) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    placed_ = true;
    return {};
}

} // namespace tds::files
