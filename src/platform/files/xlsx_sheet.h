#pragma once
// One sheet part of an .xlsx workbook read on its own, as readXlsx reads
// it: the sheet scanner for the common shape of sheet XML, the XML reader
// for everything else. For the tests that hold the two to the same cells.
#include <vector>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include "platform/files/workbook.h"

namespace tds::files {

// `scanner` false: the XML reader alone. Returns the reason the part is
// refused, or an empty text with `sheet` filled; `scanned` tells whether
// the scanner read it.
QString readXlsxSheetPart(const QByteArray& xml, const QString& name, const QStringList& shared,
                          const std::vector<bool>& dateStyles, bool epoch1904, bool scanner, Sheet& sheet,
                          bool* scanned = nullptr);

} // namespace tds::files
