#pragma once
// Workbooks: the import sheets the editors read (.xls, Excel 97-2003, and
// .xlsx) and the workbooks they export (.xlsx).
//
// A workbook is read whole: read() gives every sheet with every row, or
// throws a FileError naming the file; nothing half-read comes back. Rows are
// the sheet's rows from its first (the heading row included: the imports
// skip it themselves) to its last with a value, each as long as its own last
// cell with a value; Sheet::cell reads every other place as empty. A sheet
// with a value beyond the bound of importbounds.h is refused, and so is an
// .xls sheet that ends before the rows it declares (a damaged record).
#include <vector>
#include <QDate>
#include <QString>
#include <QStringList>
#include "platform/files/fileerror.h"

namespace tds::files {

class Cell {
public:
    // A date is a number (days since the workbook's epoch, the fraction the
    // time of day) shown in a date format. An error is a formula's error
    // result (#DIV/0!, #N/A) or a formula whose result the file does not
    // keep: no value at all, which the imports refuse rather than read as
    // empty.
    enum class Type { Empty, Text, Number, Date, Bool, Error };

    Cell() = default;
    static Cell text(const QString& s) { Cell c; c.type_ = Type::Text; c.text_ = s; return c; }
    static Cell number(double v) { Cell c; c.type_ = Type::Number; c.number_ = v; return c; }
    static Cell boolean(bool v) { Cell c; c.type_ = Type::Bool; c.number_ = v ? 1 : 0; return c; }
    // `shown` is the error as the spreadsheet shows it ("#DIV/0!"), "" for
    // a formula without a kept result.
    static Cell error(const QString& shown) { Cell c; c.type_ = Type::Error; c.text_ = shown; return c; }
    // The error as shown, "" for none or a formula without a kept result.
    QString errorText() const { return type_ == Type::Error ? text_ : QString(); }
    // From a calendar date (1900 date system).
    static Cell date(const QDate& d);
    static Cell dateSerial(double serial, bool epoch1904 = false) {
        Cell c; c.type_ = Type::Date; c.number_ = serial; c.epoch1904_ = epoch1904; return c;
    }

    Type type() const { return type_; }
    bool isEmpty() const { return type_ == Type::Empty; }
    // The number of a Number, Date (its serial) or Bool (1/0) cell; 0 else.
    double toNumber() const { return number_; }
    bool toBool() const { return number_ != 0; }
    // The calendar day of a Date cell (null for other cells).
    QDate toDate() const;
    // The cell as the imports take it: "" for empty, the text of a text
    // cell, a number in plain decimal form ("1500.5", "100", no exponent),
    // a date as dd/mm/yyyy, a Bool as "True"/"False", "" for an error.
    QString toText() const;

    bool operator==(const Cell& o) const = default;

private:
    Type type_ = Type::Empty;
    QString text_;
    double number_ = 0;
    bool epoch1904_ = false;
};

struct Sheet {
    QString name;
    std::vector<std::vector<Cell>> rows;

    int rowCount() const { return int(rows.size()); }
    int columnCount() const;
    // An empty cell for a place outside the rows.
    const Cell& cell(int row, int column) const;
};

class Workbook {
public:
    // Reads a .xls or .xlsx workbook (chosen by its content, not its name).
    static Workbook read(const QString& path);

    const QString& path() const { return path_; }
    QStringList sheetNames() const;
    const std::vector<Sheet>& sheets() const { return sheets_; }
    // Sheet by name: exact first, then without regard to case and blanks
    // around it; nullptr when the workbook has none of that name.
    const Sheet* sheet(const QString& name) const;
    // The same, throwing a FileError naming the file and the sheet.
    const Sheet& requireSheet(const QString& name) const;

private:
    QString path_;
    std::vector<Sheet> sheets_;
    friend Workbook readXls(const QString&);
    friend Workbook readXlsx(const QString&);
};

// The two readers behind Workbook::read.
Workbook readXls(const QString& path);
Workbook readXlsx(const QString& path);

// Writes an .xlsx workbook with the given sheets (dates in dd/mm/yyyy). The
// file appears whole or not at all; throws FileError.
void writeXlsx(const QString& path, const std::vector<Sheet>& sheets);

} // namespace tds::files
