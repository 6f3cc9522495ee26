#pragma once
// A folder or file no one may write to, root included (root passes over the
// mode bits, not over the immutable flag), as on a read-only disk; undone
// when the object ends. ok() is false where the file system keeps no such
// flag (the test then skips).
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace tds::test {

class Unwritable {
public:
    explicit Unwritable(const QString& path) : path_(QFile::encodeName(path)), dir_(QFileInfo(path).isDir()) {
        if (::geteuid() != 0) {
            ok_ = ::chmod(path_.constData(), dir_ ? 0555 : 0444) == 0;
            return;
        }
        immutable_ = setFlag(true);
        ok_ = immutable_;
    }
    ~Unwritable() {
        if (immutable_) setFlag(false);
        else ::chmod(path_.constData(), dir_ ? 0755 : 0644);
    }
    Unwritable(const Unwritable&) = delete;
    Unwritable& operator=(const Unwritable&) = delete;
    bool ok() const { return ok_; }

private:
    bool setFlag(bool on) {
        const int fd = ::open(path_.constData(), O_RDONLY | (dir_ ? O_DIRECTORY : 0));
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }
    QByteArray path_;
    bool dir_ = false;
    bool ok_ = false;
    bool immutable_ = false;
};

} // namespace tds::test
