#pragma once
// The most of a sheet or dBase table the imports take: the size of an
// Excel 97-2003 sheet. A file using more is refused by its reader before it
// is held in memory, so that a small file cannot ask for gigabytes.
#include <QString>

namespace tds::files {

inline constexpr int kMaxImportRows = 65536;
inline constexpr int kMaxImportColumns = 256;

// "65536 rows and 256 columns", for the messages that refuse a file.
inline QString importBoundText() {
    return QStringLiteral("%1 rows and %2 columns").arg(kMaxImportRows).arg(kMaxImportColumns);
}

// Column letters of a 0-based column: 0 -> "A", 255 -> "IV", 16383 -> "XFD".
inline QString columnLetters(int column) {
    QString out;
    for (int c = column + 1; c > 0; c = (c - 1) / 26) out.prepend(QChar(u'A' + (c - 1) % 26));
    return out;
}

} // namespace tds::files
