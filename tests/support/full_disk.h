#pragma once
// A disk that fills up, for the tests of what a full disk does to a save.
#include <csignal>
#include <sys/resource.h>
#include <sqlite3.h>
#include <QByteArray>

namespace tds::test {

// A disk that fills up: files whose name ends in `suffix` take no write
// beyond `room` bytes (SQLITE_FULL, as a full file system answers), others
// are written as usual. Installed as the default file layer while it lives.
class FullDisk {
public:
    FullDisk(const char* suffix, sqlite3_int64 room) {
        self() = this;
        suffix_ = suffix;
        room_ = room;
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "full_disk";
        vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
        vfs_.xOpen = &open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FullDisk() {
        sqlite3_vfs_register(real_, 1);
        sqlite3_vfs_unregister(&vfs_);
        self() = nullptr;
    }
    int refused = 0;   // writes refused

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        bool limited;
    };
    static FullDisk*& self() {
        static FullDisk* d = nullptr;
        return d;
    }
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
    static int open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* out) {
        FullDisk* d = self();
        auto* file = reinterpret_cast<File*>(f);
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        file->limited = name && QByteArray(name).endsWith(d->suffix_);
        const int rc = d->real_->xOpen(d->real_, name, file->real, flags, out);
        if (rc != SQLITE_OK || !file->real->pMethods) {
            f->pMethods = nullptr;
            return rc;
        }
        d->methods_ = *file->real->pMethods;
        d->methods_.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
        d->methods_.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 at) { return real(f)->pMethods->xRead(real(f), b, n, at); };
        d->methods_.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
            if (reinterpret_cast<File*>(f)->limited && at + n > self()->room_) {
                ++self()->refused;
                return SQLITE_FULL;
            }
            return real(f)->pMethods->xWrite(real(f), b, n, at);
        };
        d->methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return real(f)->pMethods->xTruncate(real(f), n); };
        d->methods_.xSync = [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); };
        d->methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return real(f)->pMethods->xFileSize(real(f), n); };
        d->methods_.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
        d->methods_.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
        d->methods_.xCheckReservedLock = [](sqlite3_file* f, int* r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); };
        d->methods_.xFileControl = [](sqlite3_file* f, int op, void* a) { return real(f)->pMethods->xFileControl(real(f), op, a); };
        d->methods_.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
        d->methods_.xDeviceCharacteristics = [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); };
        // No shared memory or memory-mapped pages through this layer.
        d->methods_.iVersion = 1;
        f->pMethods = &d->methods_;
        return rc;
    }
    QByteArray suffix_;
    sqlite3_int64 room_ = 0;
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
};

// A disk with `room` bytes left for any file the program writes, while it
// lives: a write past them is taken only in part, as a full file system
// takes it (the process's file-size limit; its signal ignored).
class DiskRoom {
public:
    explicit DiskRoom(rlim_t room) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = room;
        ok_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~DiskRoom() { setrlimit(RLIMIT_FSIZE, &old_); }
    DiskRoom(const DiskRoom&) = delete;
    bool ok() const { return ok_; }

private:
    rlimit old_{};
    bool ok_ = false;
};

} // namespace tds::test
