#pragma once
// Opening a file the user picked for reading, only when it is a regular
// file. A named pipe would block the open (or every read) until some other
// program writes to it, and a device such as /dev/zero never ends: neither
// is a file of data, and neither may hang the program that reads it.
#include <QString>

namespace tds {

// A descriptor open for reading on `path` (a link is followed to what it
// names), in blocking mode, closed on exec; the caller closes it. -1 when
// the file cannot be opened or is not a regular file, with `why` set to
// what it is ("it is a named pipe (FIFO), not a regular file") or to the
// system's reason; `special` (when given) tells which of the two it was.
// The open itself never waits on a pipe or device.
int openRegularFile(const QString& path, QString* why = nullptr, bool* special = nullptr);

} // namespace tds
