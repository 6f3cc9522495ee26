#pragma once
// Small Excel 97-2003 (.xls, BIFF8 in a compound file) workbooks made on the
// spot: no tool in the build can write the format, and a fixture made here
// keeps its contents readable in the test.
#include <vector>
#include <QByteArray>
#include <QString>

namespace tds::test {

struct XlsCell {
    enum class Kind { Text, Number, Date, Bool } kind;
    int row;
    int col;
    QString text;     // Text
    double number;    // Number, Date (serial), Bool (0/1)
};

struct XlsSheet {
    QString name;
    std::vector<XlsCell> cells;
    // The size the sheet's DIMENSION record claims; 0 takes it from the cells.
    quint32 claimedRows = 0;
    quint16 claimedCols = 0;
};

QByteArray makeXls(const std::vector<XlsSheet>& sheets);

} // namespace tds::test
