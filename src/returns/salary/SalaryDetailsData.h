#pragma once
// The salary details of the last quarter (Annexure II) as rows of cell
// texts: how they are seeded from the deductor's employees and the quarter's
// deduction rows, loaded from and saved to 24_Salary_Trans with the
// employee's annual Form 16 rows, deleted, renumbered, and how a row's
// derived columns and income tax are computed.
//
// Everything here works on the rows and a connection, without the window:
// the salary page (SalaryDetailsGrid) copies the grid's rows in and out.
// Database failures are thrown as tds::db::DbError; the caller reports them.
#include <functional>
#include <optional>
#include <vector>
#include <QString>
#include <QStringList>
#include "platform/core/decimal.h"
#include "masters/DeducteeCategories.h"
#include "platform/db/connection.h"
#include "returns/salary/SalaryDetailsColumns.h"

namespace tds::salary {

// One grid row: SD::Count texts, indexed by the SD:: column constants.
using SalaryRow = QStringList;
// The data rows of the grid: element 0 is grid row 1.
using SalaryRows = std::vector<SalaryRow>;

SalaryRow emptySalaryRow();
// What the layout leaves: 19 empty data rows (20 grid rows with the headings).
SalaryRows freshSalaryRows();
inline constexpr int kFreshDataRows = 19;

// The statement the rows belong to.
struct StatementKey {
    int drCode = 0;
    QString prevYear;   // year end as typed ("2025" for the year ending 31/03/2025)
    int quarter = 0;    // 1 to 4
    int yearNumber() const;
};

// Called as a load or save walks its rows: (value, maximum).
using Progress = std::function<void(int value, int maximum)>;

// ---- values of cells

// The number a cell's text begins with (0 for none).
Decimal cellValue(const SalaryRow& row, int col);
// A number in its shortest form ("0", "1250", "12.5"), for the hidden cells
// that keep a figure for the program only.
QString plainNumber(Decimal v);
// The one text of a figure the salary page shows, typed, worked or read
// from a file: two decimals, "60000.00", a nil figure "0.00". A figure the
// row gives nothing to work from is left blank by its caller.
QString FigureText(Decimal v);

// The salary grid's words for a master's category code, and the code of a
// salary grid's words (either grid's), from the one category table
// (masters/DeducteeCategories.h).
QString categoryText(const QString& code);
QString categoryCode(const QString& text);

// ---- whole-year figures of an employee over the four quarters' deduction
// rows of the statement's deductor and year end (0 for code 0; a NULL amount
// counts 0).
Decimal GetYearTDS(db::Connection& c, const StatementKey& key, long long deCode);
Decimal GetYearAmtPaid(db::Connection& c, const StatementKey& key, long long deCode);

// ---- loading

// Seeds the rows with the deductor's employees (of its group when it has
// one) of the categories W, WS, M, MS and ABV80, ordered by name, unless the
// statement already has stored salary rows, or, for year ends up to 2009,
// deduction rows carrying a salary. Returns whether it seeded.
bool LoadSalaryEmployees(db::Connection& c, const StatementKey& key, SalaryRows& rows);

enum class SalarySource {
    Stored,          // the statement's 24_Salary_Trans rows
    DeductionRows,   // the quarter's deduction rows that carry a salary
    Seeded,          // the seeded employees, completed from their deduction rows
};
// The stored rows' cells as the page wrote them before they were stored: an
// amount nobody entered (a stored zero) blank, the tax in whole rupees.
void ShowAsThePageWroteThem(SalaryRows& rows, const QString& yearEnd);
// The same, one row at a time (a load does it to each row as it comes).
class PageWrittenCells {
public:
    explicit PageWrittenCells(const QString& yearEnd);
    void apply(SalaryRow& row) const;

private:
    std::vector<int> entries_, worked_, tax_;
};
// Fills the rows from the stored salary rows (in the order the page stored
// them), or hands over to
// LoadDeducteeDetails_Salary, or completes the seeded rows. A failure of the
// deduction-row load goes to `deductionRowFailure` when given (the rows
// loaded so far stay) and is thrown otherwise. `storedRow`, when given, is
// called once with each stored row (and its index) when the row holds its
// stored cells, the rows taken in no set order, and every call has returned
// before the master cells (PAN, name, category) and the year's tax
// deducted (column 100) are filled in. For a large load the calls run on
// a thread of their own while the rows after are read: `storedRow` touches
// nothing but the row and what it alone owns. Its failure is thrown.
SalarySource LoadSalaryDetails(db::Connection& c, const StatementKey& key, SalaryRows& rows,
                               const Progress& progress = {},
                               const std::function<void(const std::exception&)>& deductionRowFailure = {},
                               const std::function<void(int index, SalaryRow& row)>& storedRow = {});
// Replaces the rows by the quarter's deduction rows whose salary is not 0,
// in challan order.
void LoadDeducteeDetails_Salary(db::Connection& c, const StatementKey& key, SalaryRows& rows,
                                const Progress& progress = {});

// ---- stored rows into the cells of another layout

// Where a salary grid of another layout keeps a column of SD:: (-1 for a
// column it lacks, which is then neither filled nor stored).
using TargetColumn = std::function<int(int sdCol)>;

// The cells a stored row fills, as the loaders of this page place them:
// every salary column of a 24_Salary_Trans row (or of its correction twin),
// or the salary columns a deduction row of 24_DEDUCTEE_TRANS carries.
// Columns are resolved once for a result's field names; fields the result
// lacks are left alone. Amounts show "#0.00" (NULL an empty cell), the
// landlord and lender counts and the superannuation figures blank when 0.
class StoredSalaryCells {
public:
    enum class Source { SalaryRow, DeductionRow };
    StoredSalaryCells(Source source, const QStringList& fieldNames, const TargetColumn& target);
    // The fields the cells are filled from (indices into the field names),
    // ascending: a load may select these alone.
    std::vector<int> fields() const;
    void fill(const std::vector<db::Value>& values, QStringList& row) const;
    // What the rows of one walk repeat: a cell of the same text or whole
    // amount as the last row's in its column shares that row's string
    // instead of making its own (most of a page's texts and many of its
    // amounts repeat from employee to employee).
    class Repeats {
        friend class StoredSalaryCells;
        std::vector<QString> cells;
        std::vector<long long> wholes;
        std::vector<char> known;   // whether wholes[i] holds the amount of cells[i]
    };
    // The same straight from a result's row, reading only those fields;
    // with `repeats`, kept for the rows of one walk, a repeated cell shares
    // the string of the row before.
    void fill(const db::RowView& values, QStringList& row, Repeats* repeats = nullptr) const;

private:
    struct Step {
        size_t field;
        int col;
        int conv;
    };
    std::vector<Step> steps_;
};

// The columns the salary save writes, in the order of its insert, with the
// grid column of another layout (columns it lacks are left out). A value is
// the cell's text (`Text`, `Trimmed`) or number (`Number`), or one of the
// statement's own (`SrNo`, `Year`, `DrCode`, `Quarter`, the grid row,
// the category code, an empty text); the key and statement columns are
// written by the insert only.
struct StoredSalaryColumn {
    enum class Form { Number, Text, Trimmed, SrNo, Year, DrCode, Empty, Quarter, RowNo, Category };
    QString column;
    Form form;
    int col;
    bool insertOnly() const;
};
std::vector<StoredSalaryColumn> StoredSalaryColumns(const TargetColumn& target);
db::Value StoredSalaryValue(const StoredSalaryColumn& m, const QStringList& row, const StatementKey& key,
                            long long srNo, int gridRow, const QString& categoryCode);

// The employee chosen in a row: serial number, name, PAN, category, the
// period of the whole year, whole-year TDS (columns 92 and 100) and amount
// paid (column 17). False when the employee has no master row (then the
// name, PAN, category and code stay as they were).
bool FillEmployee(db::Connection& c, const StatementKey& key, SalaryRow& row, long long deCode);
// The same for another layout: its columns, the tables whose rows of the
// statement give the serial number first (before the deduction rows), the
// grid's words for the category, and whether the amount paid is filled.
struct EmployeeFill {
    TargetColumn target;
    QStringList serialTables{QStringLiteral("[24_Salary_Trans]")};
    tds::masters::CategoryWords categoryWords = tds::masters::CategoryWords::Salary;
    bool amountPaid = true;
};
bool FillEmployee(db::Connection& c, const StatementKey& key, QStringList& row, long long deCode,
                  const EmployeeFill& fill);

// "Clear Entries": columns 20, 100 and 92 of each row refilled with the
// employee's whole-year amount paid and TDS. Throws on the first failure,
// rows refilled before it keep their figures.
void RefillWholeYear(db::Connection& c, const StatementKey& key, SalaryRows& rows);

// ---- row arithmetic

// Column 55 = the 80C family (46, 48, 50, 52, 54); column 56 the same
// limited to 150000.
void Set80C_Deduction(SalaryRow& row);
// The 80CCC deduction as a year end allows it on its own: up to the year end
// 2005 its own limit of 10000; from 2006 it sits within the 80CCE aggregate
// of the 80C family (Set80C_Deduction) and stays as typed. The one rule of
// every 24Q salary grid.
Decimal Deduction80CCC(const Decimal& typed, int yearEnd);
// Every derived column of the row from the entered ones, by the rules of the
// year end; never the income tax, surcharge and cess (80, 86, 87).
void SetTotal_SalaryDetails(SalaryRow& row, int yearEnd);

// The columns the row arithmetic reads and writes, for a salary grid of
// another layout (the correction's); -1 for a column the grid lacks, which
// then counts 0. With no `saf` answer column the gross total including the
// superannuation repayment is always worked out.
struct SalaryArithmetic {
    int sal17_1, perq17_2, profit17_3, currEmplrSal, prevEmplrSal, totalSalary;
    int travel10_5, gratuity10_10, pension10_10A, leave10_10AA, hra10_13A, special10_14, other10, sec10Total;
    int ded16_2, ded16_3, ded16_ia, ded16Total, incomeSalary, incomeOther, incomeOtherSrc, grossTotal;
    int c80, ccc80, ccd80, cch80, cch1_80, cce80, c80Family, ccf80, ccg80, ccd1b80, ccd2_80, d80, e80, g80, tta80, via,
        viaTotal, taxableIncome;
    int incomeTax, surcharge, cess, taxPayable, rebate87A, relief89, netTax, tdsYear, prevEmplrTDS, safTax, totalTDS,
        shortfall, saf, safRepaid, grossInclSAF;
    // The regime answer (-1: the new regime's rule is not applied), and
    // where the grid keeps the SD:: columns the rule names (empty: SD::).
    int regime = -1;
    TargetColumn target;
    // The main editor's salary details grid (SD::).
    static SalaryArithmetic regular();
};
void Set80C_Deduction(SalaryRow& row, const SalaryArithmetic& cols);
void SetTotal_SalaryDetails(SalaryRow& row, int yearEnd, const SalaryArithmetic& cols);
struct LimitedCell;
// The same, giving back the row's LimitedCells (empty where `cols` has no
// regime): the totals write none of the cells those are worked from, so
// they hold of the worked row as of the row before.
void SetTotal_SalaryDetails(SalaryRow& row, int yearEnd, const SalaryArithmetic& cols, std::vector<LimitedCell>& limited);

// ---- the regime's rules over a row

// The regime flag every rule of a row takes (modTax's): 1 for the answer
// "Yes" in cell `regimeCol`, else 0. A blank cell is so the year's default:
// the new regime from the year end 2024, the old one before.
int RegimeFlag(const QStringList& row, int regimeCol);

// A cell the row's regime counts at less than entered: 0 for an exemption,
// deduction or chapter VI-A amount (gross and deductible) the new tax regime
// does not allow, or a loss from house property under it; the most the
// year and regime allow, or the salary where it is less, for a larger
// standard deduction (section 16(ia)).
//
// Or (`blank`) a cell left blank that the law fills: the standard deduction
// of the year and regime, never more than the salary; a chapter VI-A
// deductible amount whose gross amount is entered, that gross (or
// qualifying) amount within the limit the Act fixes in figures. A zero
// counts as blank, as the stored rows keep a blank amount as zero.
struct LimitedCell {
    int col;
    Decimal counted;
    bool blank = false;
};
// Those cells of a row for its regime (cell `target(SD::Regime)`, read by
// RegimeFlag) in the year end; SD:: columns placed by `target` (empty:
// SD::), in that layout's numbers.
std::vector<LimitedCell> LimitedCells(const QStringList& row, int yearEnd, const TargetColumn& target = {});
// The columns of those entered and counted at less (never the blank ones).
std::vector<int> NotCountedCells(const QStringList& row, int yearEnd, const TargetColumn& target = {});
// The tip of a blank cell: what it counts and why, or why a blank counts
// nothing (a chapter VI-A deductible whose limit hangs on what the row does
// not hold); "" for a cell that is not blank or has nothing to say.
QString BlankCellReason(const QStringList& row, int col, int yearEnd, const TargetColumn& target = {});
// The refusal of an entry that leaves a chapter VI-A deductible (or
// qualifying) amount of the row above its gross amount, naming both
// figures; "" when the row's amounts agree. `col` is the cell entered
// (layout's numbers): the deductible, qualifying or gross amount.
QString DeductibleAboveGross(const QStringList& row, int col, const TargetColumn& target = {});
// The regime column's words on the rule of the year end (from 2024): the
// fields of the row that take no value under the new regime.
QString NewRegimeFieldsText(int yearEnd);
// Every cell the rule looks at, in the layout's numbers.
std::vector<int> ClaimedCells(const TargetColumn& target = {});
// Why a cell of the row is not counted in full; "" when it counts.
QString NotCountedReason(const QStringList& row, int col, int yearEnd, const TargetColumn& target = {});
// The row with those cells at what they count (emptied where nothing):
// what its income, its certificate and its stored Form 16 figures take.
QStringList CountedCells(QStringList row, int yearEnd, const TargetColumn& target = {});

// Whether the tax module has a slab table for the year end.
bool HasTaxTable(const QString& yearEnd);
// The cells the tax of a row reads and writes.
struct SalaryTaxColumns {
    int category, regime, taxableIncome, incomeTax, surcharge, cess;
    // The rebate under section 87A, written where the year's tables give it
    // (-1: the grid has none to write, the cess is then on tax and surcharge).
    int rebate = -1;
    static SalaryTaxColumns regular();
};
bool CalculateTax(SalaryRow& row, const QString& yearEnd, const SalaryTaxColumns& cols);
// Income tax, surcharge and cess of the row into columns 80, 86 and 87 from
// its taxable income (79), category (14) and regime (3); where the year's
// tables give the rebate under section 87A, it goes into column 89 and the
// cess is on the tax less it. False, with nothing written, for a year end
// without a slab table.
bool CalculateTax(SalaryRow& row, const QString& yearEnd);
// Which of the cells after the income tax (surcharge, the rebate where the
// year's tables give it, cess) hold what the tax shown gives them, each
// from the cells before it: those follow a tax typed by hand; the others
// were typed too.
std::vector<int> CellsFollowingTax(const SalaryRow& row, const QString& yearEnd, const SalaryTaxColumns& cols);
// Those of the cells named in `following` worked out again from the tax
// shown: the surcharge with its marginal relief, the rebate, the cess.
void FollowTax(SalaryRow& row, const QString& yearEnd, const SalaryTaxColumns& cols, const std::vector<int>& following);
// The categories whose tax is computed by itself after an entry.
bool isAutoTaxCategory(const QString& categoryText);
// The cells CalculateTax writes in the year end: income tax, surcharge,
// cess and, where the year's tables give it, the rebate under section 87A.
std::vector<int> TaxCells(const QString& yearEnd, const SalaryTaxColumns& cols);
// Whether the row's tax is the program's own, to be computed again when an
// input of the row changes: its tax cells hold what CalculateTax gives for
// the row as it stands; where they all read zero (no tax yet), when the
// category is one taxed by itself after an entry. A tax that differs (typed
// by hand) is not, nor the empty tax of another category (left to Ctrl+F1
// or the user), nor any tax in a year without a slab table.
bool TaxIsComputed(const SalaryRow& row, const QString& yearEnd, const SalaryTaxColumns& cols);

// ---- record numbers and checks

// Renumbers the SD record numbers of the named rows 1, 2, 3 ...; an empty
// or 0 number stays (the save gives it one) but is counted.
void SetSalDetRecNo(SalaryRows& rows);
// The first duplicate of an SD record number: (row index, duplicate index);
// nullopt when there is none. A row is looked at when it is named and its
// number is not 0; the duplicate needs neither.
std::optional<std::pair<int, int>> FindDuplicateSDRecNo(const SalaryRows& rows);
// The same over another layout's name and SD record number columns.
std::optional<std::pair<int, int>> FindDuplicateSDRecNo(const SalaryRows& rows, int nameCol, int sdCol);
// The SD record number of row `index` just filled from an employee: the
// number it came with when no other row holds it, else the next after the
// highest the rows hold.
void NumberFilledRow(SalaryRows& rows, int index);
// The refusal of a duplicate, naming the two grid rows, the column and the
// number they share.
QString DuplicateSDRecNoMessage(int firstRow, int secondRow, const QString& number);
// Index of the first named row without an employee code, -1 when none.
int FirstRowWithoutEmployee(const SalaryRows& rows);

// ---- saving

// The deduction amounts of a row as the annual Form 16 rows store them: the
// 80C, 80CCC and 80CCD(1) amounts within the 150000 limit of section 80CCE
// in that order, 80CCF, 80TTA and 80CCG within their caps.
struct ChapterVIA {
    Decimal c80, ccc80, ccd80, cch80, cch1_80;
    Decimal ccd1b80, ccd2_80, ccf80, ccg80, d80, e80, g80, tta80;
};
ChapterVIA PrepareChapterVIA(const SalaryRow& row);

// The employee's annual Form 16 row (FORM_16_Annual) of a salary row: each
// column with its value as the salary save writes it; `insertOnly` columns
// are the row's key and the certificate's own fields, kept by an update.
// The certificates of the 24Q editor and of a correction print these
// values, so every window states the row the save stores.
struct AnnualForm16Field {
    const char* column;
    db::Value value;
    bool insertOnly = false;
};
std::vector<AnnualForm16Field> AnnualForm16Fields(const StatementKey& key, const SalaryRow& row);

// Stores every named row in one transaction: 24_Salary_Trans (inserted under
// a new SRNO written back into column 99, or updated), the employee's annual
// FORM_16_Annual row and, for year ends before 2019, the other chapter VI-A
// rows (for 2019 those of 80CCF, 80TTA and 80CCG are removed). Rows without
// an SD record number get the next one (column 129).
//
// Refuses before writing anything when a named row has no employee code:
// returns that row's index (the rows are unchanged). Returns -1 when saved.
// A database failure rolls everything back, puts columns 99 and 129 back as
// they were, and is thrown.
int SaveSalaryDetails(db::Connection& c, const StatementKey& key, SalaryRows& rows,
                      const Progress& progress = {});

// What the save stores beside each salary row, inside the caller's
// transaction: the employee's annual FORM_16_Annual row from the figures
// the row's regime counts and, for year ends before 2019, the other chapter
// VI-A rows (for 2019 those of 80CCF, 80TTA and 80CCG are removed). The one
// routine of the salary page's save and of a statement file's import.
void SaveAnnualForm16(db::Connection& c, const StatementKey& key, const SalaryRow& row);
// The same for every stored salary row of the statement, each loaded as the
// salary page shows it: what a save of the page unchanged would store.
// Returns the rows it stored them for (0 for a statement without salary rows).
int SaveStoredAnnualForm16(db::Connection& c, const StatementKey& key);

// For year ends up to 2009 (run by the save inside its transaction): the
// salary columns of the quarter's deduction rows of a challan are emptied,
// deduction rows of no challan deleted.
void ClearDedSalaryCols(db::Connection& c, const StatementKey& key);

// Deletes a stored salary row and the employee's dependent rows (perquisites,
// Form 16 rows of the quarter and of the year, the worksheet's deduction and
// grid rows) in one transaction; nothing for a row never stored. Throws (with
// everything rolled back) on a failure.
void DeleteSalaryRow(db::Connection& c, const StatementKey& key, const SalaryRow& row);
// The employee's dependent rows, inside the caller's transaction.
void DeleteEmployeeRows(db::Connection& c, const StatementKey& key, long long deCode);

} // namespace tds::salary
