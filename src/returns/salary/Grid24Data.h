#pragma once
// The employee deduction, challan and perquisite grids of the salary
// statement editor without the window: their layouts, loading from and
// saving to 24_DEDUCTEE_TRANS, CHALLAN_TRANS (FMNO "24") and 24_PERQ_TRANS,
// the row totals and the totals shown under the grids, each challan's sums
// of its deduction rows, DD record numbering, the duplicate checks, the
// rate look-up, row deletion and the shading of computed columns.
//
// Everything works on the grids' cells and a connection, so that tests and
// the benchmark drive it without a window. Database failures are thrown as
// tds::db::DbError (other failures as std::exception); the caller reports
// them. A save runs in one transaction and writes the keys it gives (the
// stored rows' numbers, the DD record numbers) into the grid only once the
// transaction is committed: a save that fails leaves the grid as it was.
#include <functional>
#include <memory>
#include <vector>
#include <QString>
#include <QStringList>
#include "platform/core/decimal.h"
#include "platform/db/connection.h"

namespace tds::ui { class FlexGrid; }

namespace tds::salary::grid24 {

using tds::ui::FlexGrid;

// The statement the grids belong to.
struct Statement {
    int drCode = 0;            // DrCode of the deductor
    QString prevYear;          // year end as typed ("2025")
    int quarter = 0;           // 1 to 4
    QString formTag = QStringLiteral("24");   // FMNO of the statement's challans
};

// Called as a load or save walks its rows: (value, maximum).
using Progress = std::function<void(int value, int maximum)>;

// ---- cell values

// The number a cell's text begins with (0 for none).
Decimal cellNumber(const FlexGrid& g, int row, int col);
// "#0.00" of a text that reads as a number; "" stays ""; any other text is
// returned unchanged.
QString amountText(const QString& text);
// Whether the trimmed text is blank.
bool isBlank(const QString& text);

// ---- values between the tables and the grids

// A typed date as stored: ISO text for a dd/mm/yyyy date, NULL when blank,
// anything else as typed.
db::Value storedDate(const QString& cellText);
// A stored date as the grids show it (dd/mm/yyyy); other text as stored.
QString shownDate(const db::Value& v);
// An amount from the table as a cell shows it: empty for NULL, "#0.00".
QString shownAmount(const db::Value& v);
QStringList emptyRow(int cols);
// The loaded rows with the empty rows a grid keeps: 19 data rows, or one
// empty row below the last loaded one.
void putRows(FlexGrid& g, std::vector<QStringList>&& rows, int cols);
// Empties a grid for its layout: the caption row `headerTwips` high with
// wrapped captions, `cols` columns and 19 empty data rows.
void resetGrid(FlexGrid& g, int cols, int headerTwips);

// A grid column as a layout lays it: its caption, width in twips and
// alignment.
struct ColumnLayout {
    const char* caption;
    int width;
    Qt::Alignment align;
};
// Lays `count` columns from column 0: row 0's captions (centred), widths
// and alignments.
void layColumns(FlexGrid& g, const ColumnLayout* columns, int count);

// A caption of a grid's row 0.
struct ColumnCaption {
    int col;
    const char* text;
};

// ---- layouts (the grid is emptied: captions and 19 empty data rows)

void SetGrdCols(FlexGrid& flx);
void SetChlCols(FlexGrid& flx1);
void SetPerqCols(FlexGrid& flx2);
// The deduction grid's captions (the columns without one have none); the
// challan grid's columns, all Chl::Count of them.
const std::vector<ColumnCaption>& DeducteeCaptions();
const ColumnLayout* ChallanColumns();

// ---- the employee deduction grid

// The deduction grid's words for a master's category code ("Woman",
// "Senior Citizen", "Others"), the same after a load and a pick.
QString deductionCategoryText(const QString& code);

// Replaces the grid's rows by the statement's stored rows (those with a
// challan serial), ordered by challan serial, DD record number and row
// number, completed from the employee master and, for a blank section, the
// row's challan. The grid keeps 19 data rows, or one empty row below the
// last loaded one.
void LoadDeducteeDetails(db::Connection& c, const Statement& s, FlexGrid& flx, const Progress& progress = {});

// Stores every row with a challan serial: rows without a key and with an
// employee are inserted under new row numbers, rows with a key update their
// own row of the statement (a key that names no row of the statement fails
// the save). Rows without a DD record number get the next free one of their
// challan, above both the challan's stored numbers and those in the grid.
// Each row carries its challan's number, date, BSR code, interest, others
// and fee; the employee master takes the row's PAN reference number and
// certificate number. Throws on failure, with nothing stored and the grid
// unchanged.
void SaveDeducteeDetails(db::Connection& c, const Statement& s, FlexGrid& flx, const Progress& progress = {});

// The employee master's PAN reference and certificate numbers brought in
// line with a row's (compared trimmed, without regard to case); nothing is
// written when both agree. Inside a transaction it keeps to a savepoint of
// its own. Throws on failure.
void UpdateEmployeeReference(db::Connection& c, const QString& deCode, const QString& refNo, const QString& certNo);

// The same for the many rows of a save: the master's numbers of the
// employees read once (`read`), then each row's brought in line (`update`,
// nothing for code 0). A failure of one update is told through the logger
// and undoes that update alone; the save goes on.
class EmployeeReferences {
public:
    EmployeeReferences();
    ~EmployeeReferences();
    void read(db::Connection& c, const std::vector<Decimal>& codes);
    void update(db::Connection& c, Decimal deCode, const QString& refNo, const QString& certNo);
    // Whether update would write (and so might tell a failure).
    bool differs(Decimal deCode, const QString& refNo, const QString& certNo) const;

private:
    struct Stored;
    std::unique_ptr<Stored> s_;
};

// The row that repeats a DD record number of its challan (every pair of the
// challan's rows is compared; 0 and blank numbers and rows without a
// challan are left out): of the number whose first row is topmost, the next
// row carrying it, as the challan serial check finds its row; 0 when there
// is none.
int FindDuplicateDDRecNo(const FlexGrid& flx);
// The same over any grid's challan serial and DD record number columns.
int FindDuplicateDDRecNo(const FlexGrid& flx, int chSrNoCol, int ddRecNoCol);

// Renumbers the DD record numbers of one challan's rows 1, 2, 3 ... in grid
// order; a row numbered 0 or blank keeps that but takes its place.
void SetDedDetRecNo(FlexGrid& flx, long long challanSerial);

// Deletes the statement's stored row with that number (the numeric value of
// a key cell; 0 deletes nothing). Returns the rows deleted; throws on failure.
int DeleteDeductee(db::Connection& c, const Statement& s, const QString& key);


// The statement's stored challan-less row of an employee that no grid row
// stands for yet ("" when there is none).
QString FindChallanlessRow(db::Connection& c, const Statement& s, long long deCode, const FlexGrid& flx);

// The totals shown under the grids. SetTotals rewrites each deduction row's
// total tax deducted (from the first row down to the row before the first
// one without a challan serial) and sums those rows; the challan figures are
// summed over the rows that have a serial, each rounded to whole rupees.
struct Totals {
    Decimal amountPaid, tds, surcharge, cess, totalDeducted;
    Decimal challanTotal, challanTds, challanSurcharge, challanCess;
    QString lblDedAmtPaid, lblTotTDS, lblTotSurcharge, lblTotEdCess, lblTDSTot, lblChTDSTot, lblTotChallan;
};
Totals SetTotals(FlexGrid& flx, const FlexGrid& flx1);
// The challan half of the totals (each challan's figures rounded to whole
// rupees, over the rows the map's rule counts) and the labels of both
// halves, once the deduction half is summed into `t`.
struct ChallanGridMap;
void SumChallansAndLabel(Totals& t, const FlexGrid& flx1, const ChallanGridMap& map);

// "TDS Rs" ... rates of the challan that a deduction row names: the key
// column of the first row of `grid` whose value equals the key gives the
// section code (cells that are no number are passed over), whose rates for
// the year are returned as "tax;surcharge;cess" ("#" when the challan or
// its rates are not found).
QString GetTDSRates(db::Connection& c, const QString& year, const FlexGrid& grid, int keyCol, int valueCol,
                    long long key);

// ---- the challan grid

// Replaces the grid's rows by the statement's challans ordered by serial.
void LoadChallanDetails(db::Connection& c, const Statement& s, FlexGrid& flx1, const Progress& progress = {});
// Stores every row with a serial: rows without a key are inserted, others
// update their own row of the statement (a key that names none fails the
// save). Throws on failure, with nothing stored and the grid unchanged.
void SaveChallanDetails(db::Connection& c, const Statement& s, FlexGrid& flx1, const Progress& progress = {});
// The later row of the first pair of rows with the same non-zero serial; 0
// when there is none.
int FindDuplicateChSrNo(const FlexGrid& flx1);
// The same over any grid's serial column.
int FindDuplicateChSrNo(const FlexGrid& flx1, int srNoCol);
// "Total Tax Deposit" of every row with a serial; returns the label text
// "Total Amount Deposited as per Challan Details : " with their sum.
QString SetTotals_Challan(FlexGrid& flx1);
// Each challan row's sums of the deduction rows that name its serial.
void SetChlDedTotals(FlexGrid& flx1, const FlexGrid& flx);
// Deletes the statement's stored challan with that number. Returns the rows
// deleted; throws on failure.
int DeleteChallan(db::Connection& c, const Statement& s, const QString& key);

// ---- the challan grid of either edition of the editor
// The quarterly and the older editor keep their challans in one table and
// their grids differ only in their columns; these procedures take the
// edition's column map (the ones above run with the quarterly map).

// How a CHALLAN_TRANS column goes between the table and its cell.
enum class ChallanValue {
    Text,          // shown as stored; stored trimmed
    Raw,           // shown as stored; stored as the cell holds it
    Serial,        // shown as stored; stored as its number
    Amount,        // shown "#0.00" (NULL empty); stored as its number
    TextAmount,    // shown "#0.00"; stored as the trimmed text, NULL when blank
    Date,          // shown dd/mm/yyyy; stored as ISO text, NULL when blank
    StoredAmount,  // not shown (the map's completeRow may); stored as its number
    StoredText,    // not shown (likewise); stored trimmed
};
struct ChallanField {
    const char* column;
    int col;
    ChallanValue value;
};

struct ChallanGridMap {
    int count = 0;   // the grid's columns
    // The challan grid's columns the totals address (-1: the edition has none).
    int srNo = -1, secCode = -1, tds = -1, surcharge = -1, cess = -1, interest = -1, fee = -1, others = -1,
        totDeposit = -1;
    int dedTotTaxDep = -1, dedIncomeTax = -1, dedSurcharge = -1, dedCess = -1, internalSrNo = -1;
    // The deduction grid's columns each challan sums.
    int rowChSrNo = -1, rowTotDeposited = -1, rowTds = -1, rowSurcharge = -1, rowCess = -1;
    // The stored columns and their cells.
    std::vector<ChallanField> fields;
    // "Total Tax Deposit" of the rows down to the first with an empty "TDS
    // Rs" (else of every row with a serial).
    bool totalsStopAtEmptyTds = false;
    // The totals under the grids count the challans down to the first row
    // with an empty "Section Code" (else every row with a serial).
    bool challansStopAtEmptySection = false;
    // The statement's year end compared trimmed.
    bool yearTrimmed = false;
    // A table without one of the shown columns fails the load (else the
    // cell stays empty).
    bool missingColumnFails = true;
    // The save refuses two rows with one serial.
    bool refuseDuplicates = false;
    // The layout run before a load, and the tint after it (also over a
    // grid that loaded nothing when `tintEmpty`).
    void (*layout)(FlexGrid& flx1) = nullptr;
    void (*tint)(FlexGrid& flx1) = nullptr;
    bool tintEmpty = true;
    // Cells of a loaded row made from its stored values.
    void (*completeRow)(QStringList& cells, const db::Recordset& rs, const std::vector<db::Value>& row) = nullptr;

    static const ChallanGridMap& quarterly();
};

void LoadChallanDetails(db::Connection& c, const Statement& s, FlexGrid& flx1, const ChallanGridMap& map,
                        const Progress& progress = {});
void SaveChallanDetails(db::Connection& c, const Statement& s, FlexGrid& flx1, const ChallanGridMap& map,
                        const Progress& progress = {});
QString SetTotals_Challan(FlexGrid& flx1, const ChallanGridMap& map);
void SetChlDedTotals(FlexGrid& flx1, const FlexGrid& flx, const ChallanGridMap& map);

// ---- the perquisite grid

// The statement's stored perquisite rows, ordered by challan serial and
// row number, for showing.
void LoadPerqDetails(db::Connection& c, const Statement& s, FlexGrid& flx2);

// ---- shading

// Tints the computed and read-only columns of the grids given (any may be
// null) over their data rows.
void SetGrdColor(FlexGrid* flx, FlexGrid* flxSal, FlexGrid* flx1);

} // namespace tds::salary::grid24
