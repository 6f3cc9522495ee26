#pragma once
// The check of a large file's pages is one statement of seconds: run on a
// read-only connection of its own on another thread, while the window's
// thread lets the window paint through `yield` (every 20 ms until the check
// is done), so the backup and the merge windows never stand still on it.
#include <functional>
#include <optional>
#include <QString>
#include "platform/db/connection.h"

namespace tds::transfer {

// What `check` says of the file `path` (opened with `key`, to be read only)
// on a connection of its own, the window let paint through `yield` while
// it runs; nullopt when the file cannot be opened so or `check` fails there,
// and the caller checks on its own connection as before.
std::optional<QString> pagesCheckedAside(const QString& path, const QString& key,
                                         const std::function<QString(db::Connection&)>& check,
                                         const std::function<void()>& yield);

} // namespace tds::transfer
