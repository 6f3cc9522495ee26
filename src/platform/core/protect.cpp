#include "platform/core/protect.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>

namespace tds::protect {

void noCoreDumps() {
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    // Also stops a core handler that ignores the limit (a pipe in
    // core_pattern) and other processes of the user reading this one's
    // memory.
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

bool ownerOnly(int fd) { return fd >= 0 && ::fchmod(fd, S_IRUSR | S_IWUSR) == 0; }

bool ownerOnly(const QString& path) {
    struct stat st {};
    const QByteArray p = QFile::encodeName(path);
    if (::lstat(p.constData(), &st) != 0 || S_ISLNK(st.st_mode)) return false;
    const mode_t want = S_ISDIR(st.st_mode) ? S_IRWXU : (S_IRUSR | S_IWUSR);
    if ((st.st_mode & 07777) == want) return true;
    return ::chmod(p.constData(), want) == 0;
}

int createOwnerOnly(const QString& path, bool mustBeNew) {
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mustBeNew ? O_EXCL : O_TRUNC);
    const int fd = ::open(QFile::encodeName(path).constData(), flags, S_IRUSR | S_IWUSR);
    // A file that was there keeps its old mode through the open.
    if (fd >= 0) ownerOnly(fd);
    return fd;
}

} // namespace tds::protect
