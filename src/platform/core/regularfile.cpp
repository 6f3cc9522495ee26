#include "platform/core/regularfile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>

namespace tds {

namespace {
QString kindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return QStringLiteral("a named pipe (FIFO)");
    if (S_ISCHR(mode)) return QStringLiteral("a character device");
    if (S_ISBLK(mode)) return QStringLiteral("a block device");
    if (S_ISDIR(mode)) return QStringLiteral("a folder");
    if (S_ISSOCK(mode)) return QStringLiteral("a socket");
    return QStringLiteral("a special file");
}
} // namespace

int openRegularFile(const QString& path, QString* why, bool* special) {
    if (special) *special = false;
    auto fail = [&](const QString& reason) {
        if (why) *why = reason;
        return -1;
    };
    if (path.isEmpty()) return fail(QStringLiteral("no file is named"));
    // Without O_NONBLOCK the open of a pipe waits for a writer; the flag is
    // cleared again once the descriptor is known to be a regular file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        return fail(QString::fromLocal8Bit(std::strerror(e)));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        if (special) *special = true;
        return fail(QStringLiteral("it is %1, not a regular file").arg(kindOf(st.st_mode)));
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        const int e = errno;
        ::close(fd);
        return fail(QString::fromLocal8Bit(std::strerror(e)));
    }
    if (why) why->clear();
    return fd;
}

} // namespace tds
