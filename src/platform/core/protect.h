#pragma once
// What keeps the database key and the taxpayers' data from leaking out of
// the program's files: no core file is ever written (a crash would put the
// key, which is in memory while a data file is open, into it), and the files
// that hold taxpayers' data are readable by their owner only.
#include <QString>

namespace tds::protect {

// Turns core dumps off for this process for good: its core file limit is
// set to 0, soft and hard (so nothing it starts can raise it again), and the
// process is marked as not to be dumped. The first call of every program's
// main, before any data file is opened.
void noCoreDumps();

// Mode 0600 (read and write for the owner only) for the file open as `fd`,
// whatever the umask gave it and whatever mode an earlier file of the name
// had. Called before the first byte is written. False when the file system
// keeps no modes (a FAT stick) or refuses the change; the file is then
// written as that file system allows.
bool ownerOnly(int fd);

// Mode 0600 for the file at `path`, 0700 for a folder (files and folders
// made before they were made owner-only). False as ownerOnly; a link is
// not followed.
bool ownerOnly(const QString& path);

// Creates `path` anew (emptied when it is there) for writing, mode 0600 from
// the first moment. The descriptor, or -1 with errno set.
int createOwnerOnly(const QString& path, bool mustBeNew = false);

} // namespace tds::protect
