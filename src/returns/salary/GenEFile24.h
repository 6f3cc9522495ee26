#pragma once
// The quarterly statement file of Form 24Q (file type "SL1"), written from
// what the salary editor shows: its deductor and Form 27A pages, its challan
// grid, its employee deduction grid and, in the last quarter, its salary
// details grid, with the deductor's master row and each employee's category
// from the deductee master.
//
// The writer works on a plain copy of those values (StatementFile24Input),
// which StatementFile24InputFromWindow takes from the window and a test or a
// benchmark can fill directly. It writes FH and BH; per challan row with a
// serial its CD record and the DD records of the deduction rows of that
// serial; in quarter 4 per named salary row its SD record with the S16 and
// C6A records behind it. Nothing is written unless the whole file can be:
//  - an employee whose deductee code has no deductee master row is refused
//    by name (the category cannot be known);
//  - a value holding "^", a carriage return or a line feed is refused, with
//    the row and the value named;
//  - a file that cannot be written completely is removed (an existing file
//    of that name stays as it was).
#include <span>
#include <vector>
#include <QDate>
#include <QString>
#include <QStringList>

#include <map>
#include "platform/core/decimal.h"
#include "returns/etds/masters.h"
#include "returns/etds/salary.h"

namespace tds::db { class Connection; }

namespace tds::salary {

class Frm24_Q_NewLatest;

struct StatementFile24Input {
    QString yearEnd;                  // the statement's year end (four digits)
    int quarterNo = 0;                // the statement's quarter, 1..4
    int quarterIndex = -1;            // cmbQuarter: 0..3, -1 none
    // Deductor page
    QString deductorName;             // Text1(0)
    QString assessmentYear;           // Text1(1), e.g. 2024-25
    QString branch;                   // Text1(16)
    int addressChangedIndex = -1;     // Combo1(0): 0 "Yes", 1 "No", -1 none
    tds::etds::ResponsiblePerson responsible;
    // Form 27A page
    int filedEarlierIndex = -1;       // cmbRetrnFiledEarlier: 0 "Yes", 1 "No", -1 unanswered
    QString previousToken;            // txtF27(12)
    // The deductor's category (after SetDeductorCategory)
    QString typeCode;
    int isOtherDeductor = 1;
    tds::etds::DeductorMaster master;
    // The grids' data rows (row 1 onwards), every cell as text, addressed
    // by the editor's column numbers; a short row reads as empty cells.
    std::vector<QStringList> challanRows;    // Flx1
    std::vector<QStringList> deducteeRows;   // flx
    std::vector<QStringList> salaryRows;     // flxSal
    QDate created;                    // the file's creation date
};

// The window's values, with the master row of its deductor (read on the
// shared connection) and the category globals. Throws tds::db::DbError.
StatementFile24Input StatementFile24InputFromWindow(Frm24_Q_NewLatest& w);

struct StatementFile24Result {
    enum class Outcome { Written, Refused, Failed };
    Outcome outcome = Outcome::Failed;
    QString message;   // why it was refused or failed ("" when written)
    qint64 lines = 0;
    qint64 bytes = 0;
    bool written() const { return outcome == Outcome::Written; }
};

// Writes the file at `path`. In quarter 4 reads the employees' Ded_Category
// from DEDUCTEE_MASTER on `db`. Never throws.
StatementFile24Result WriteStatementFile24(const StatementFile24Input& in, const QString& path,
                                           tds::db::Connection& db);

// A cell of a record's values and the grid column that gives it. The
// salary statement's writer and its older correction's take a record's
// values from a grid row through a table of these.
template <class Cells> struct CellColumn {
    QString Cells::*cell;
    int col;
};
// The values of a grid row into `cells`: each the text of its column (empty
// for a column the row is too short for).
template <class Cells> void TakeCells(Cells& cells, const QStringList& row, std::span<const CellColumn<Cells>> columns) {
    for (const CellColumn<Cells>& c : columns) cells.*(c.cell) = row.value(c.col);
}

// The salary details of a salary grid row in the editor's layout (SD::) as
// the row's figures count them in the year end (CountedCells: a blank
// standard deduction or deductible amount states what it counts); the
// regime as the row's figures take it ("Yes", else "No").
tds::etds::SalaryCells SalaryCellsOfRow(const QStringList& row, int yearEnd);
// Ded_Category of the given deductee codes, by their units; a code without a
// master row is missing from the map. Throws tds::db::DbError.
std::map<std::int64_t, QString> ReadEmployeeCategories(tds::db::Connection& db, const std::vector<Decimal>& codes);
// The refusal of salary row `rowNumber` (from 1; SD:: layout) when it holds
// a cell its regime counts at less than entered (LimitedCells): the file
// would state what the employee cannot claim. "" when every cell counts.
QString RegimeRefusal(const QStringList& row, int rowNumber, int yearEnd);
// The refusal naming the employees (one line each) without a master row.
QString MissingEmployeesMessage(const QStringList& missing);

// The editor's writer: takes the window's values, writes the file and tells
// the user: "File generated - " and the path when it is written, the reason
// when it is refused, the failure through the error logger otherwise.
// True only when the file was written completely.
bool GenEFile24(Frm24_Q_NewLatest& w, const QString& path);

} // namespace tds::salary
