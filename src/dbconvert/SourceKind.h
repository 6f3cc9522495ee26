#pragma once
// What an old data file is, told by its first page (never by its name):
// a Jet (.mdb) data file (Jet 3 or 4), an ACE file, a plain SQLite
// file, or one of our keyed files (which opens with the installation's
// password or does not).
#include <QString>

namespace tds::dbconvert {

enum class SourceKind {
    Missing,        // no such file
    Jet3,           // "Standard Jet DB", version byte 0
    Jet4,           // "Standard Jet DB", version byte 1
    Ace,            // "Standard ACE DB" (Access 2007 and later)
    PlainSqlite,    // an unkeyed SQLite file
    Keyed,          // our keyed file, opened with the password given
    Unreadable,     // empty, damaged, not a database, or another password
};

struct SourceCheck {
    SourceKind kind = SourceKind::Unreadable;
    QString message;   // why it cannot be converted; what it is for Jet; empty for Keyed
};

// Reads the first page of `path`; a file that looks like neither Jet, ACE nor
// plain SQLite is opened with `key` to tell a keyed file from the rest.
SourceCheck detectSourceKind(const QString& path, const QString& key);

} // namespace tds::dbconvert
