#pragma once
// Joins PDF files that this program's PDF writer made (one per block of a
// long report, written on worker threads) into one file: their pages in
// order, under one page tree, with the first file's document information.
// Each file's objects are renumbered and copied as they are (streams
// byte for byte), so every page prints exactly as it did in its own file.
#include <vector>
#include <QByteArray>

namespace tds::report {

// Throws ReportError when a file is not one the writer made (no cross
// reference table, no page tree).
QByteArray mergePdfFiles(const std::vector<QByteArray>& files);

} // namespace tds::report
