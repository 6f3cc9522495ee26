#pragma once
// Zip archives made on the spot, as an .xlsx producer would leave them.
#include <utility>
#include <vector>
#include <QByteArray>
#include <QString>

namespace tds::test {

using ZipParts = std::vector<std::pair<const char*, QByteArray>>;

// Writes the parts (deflated) to path, replacing a file there; a failure is
// a test failure.
void writeZip(const QString& path, const ZipParts& parts);

} // namespace tds::test
