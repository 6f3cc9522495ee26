#pragma once
// Small Excel 97-2003 (.xls, BIFF8 in a compound file) workbooks made on the
// spot: no tool in the build can write the format, and a fixture made here
// keeps its contents readable in the test.
#include <algorithm>
#include <vector>
#include <QByteArray>
#include <QDate>
#include <QString>
#include "platform/files/workbook.h"

namespace tds::test {

struct XlsCell {
    // Blank: a formatted empty cell. Error: an error constant, Formula: a
    // formula whose kept result is an error (`number` the error's code:
    // 0x07 #DIV/0!, 0x2A #N/A).
    enum class Kind { Text, Number, Date, Bool, Blank, Error, Formula } kind;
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
    // A ROW record for each row with cells, before the cells, as Excel
    // writes them.
    bool rowRecords = false;
};

QByteArray makeXls(const std::vector<XlsSheet>& sheets);

// The cells and sheets of the workbooks the import tests read.
namespace sheets {

using tds::files::Cell;
using Row = std::vector<Cell>;

inline Cell t(const char* s) { return Cell::text(QString::fromUtf8(s)); }
inline Cell n(double v) { return Cell::number(v); }
inline Cell d(int y, int m, int day) { return Cell::date(QDate(y, m, day)); }

// A sheet: `head` over `rows`.
inline tds::files::Sheet sheet(const char* name, Row head, std::vector<Row> rows) {
    tds::files::Sheet s;
    s.name = QString::fromLatin1(name);
    s.rows.push_back(std::move(head));
    for (Row& r : rows) s.rows.push_back(std::move(r));
    return s;
}
// A sheet with a heading row as wide as its widest row ("<prefix>0",
// "<prefix>1", ...) over `rows`.
inline tds::files::Sheet headedSheet(const char* name, std::vector<Row> rows, const QString& prefix) {
    size_t width = 0;
    for (const Row& r : rows) width = std::max(width, r.size());
    Row head;
    for (size_t i = 0; i < width; ++i) head.push_back(Cell::text(prefix + QString::number(i)));
    return sheet(name, std::move(head), std::move(rows));
}

// The layouts the editors' imports read, with the headings a workbook made
// for them gives its columns (worded as a user's template words them, not
// as the import spells them).
enum class Layout {
    Deductee26,    // the non-salary "DEDUCTEEDETAILS" of Form 26Q
    Deductee27,    // of Form 27Q
    Deductee27E,   // of Form 27EQ
    Challan,       // the "CHALLAN" / "challan" sheet of every editor
    Deductee24,    // the salary editor's "deductee" sheet
    Salary24,      // its "salary" sheet
};
// The heading row of a layout, `width` cells wide ("Column 24" and so on
// past the columns the layout names).
Row headings(Layout layout, size_t width);
// A sheet of a layout: its heading row, as wide as the widest row, over
// `rows`.
tds::files::Sheet layoutSheet(const char* name, Layout layout, std::vector<Row> rows);

} // namespace sheets

} // namespace tds::test
