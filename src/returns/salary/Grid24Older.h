#pragma once
// The grids of the older 24Q editor (Frm24_Q, quarters 1 to 3): the
// employee deduction grid of 48 columns, whose hidden columns 13 to 45 carry
// the employee's salary figures of the year, and the challan grid of 20
// columns. Layouts, loading from and saving to 24_DEDUCTEE_TRANS (with the
// FORM_16 and FORM_16_REB rows derived from the salary figures) and
// CHALLAN_TRANS (FMNO "24"), the totals and each challan's sums of its rows.
//
// Like Grid24Data everything works on the grids and a connection, so tests
// drive it without a window; failures are thrown, a save runs in one
// transaction and writes its new keys into the grid only after the commit.
#include <span>
#include <QString>
#include "platform/core/decimal.h"
#include "platform/db/connection.h"
#include "returns/salary/Grid24Data.h"
#include "returns/salary/Grid24EditKeys.h"

namespace tds::ui { class FlexGrid; }

namespace tds::salary::older {

using tds::ui::FlexGrid;
using grid24::Statement;
using grid24::Progress;

// Deduction grid `flx` (48 columns; 0 to 12 shown).
namespace Ded {
inline constexpr int ChSrNo = 0;        // "Challan SrNo"
inline constexpr int EmpRefNo = 1;      // "Employee Reference Number"
inline constexpr int PAN = 2;           // "Employee PAN Number"
inline constexpr int Name = 3;          // "Employee Name"
inline constexpr int PayDate = 4;       // "Date of Payment / credit"
inline constexpr int AmtPaid = 5;       // "Amount Paid / Credit"
inline constexpr int TDS = 6;           // "TDS"
inline constexpr int Surcharge = 7;     // "Surcharge"
inline constexpr int EdCess = 8;        // "Education Cess"
inline constexpr int TotTaxDed = 9;     // "Total Tax Deducted (TDS + Surcharge +Ed. Cess)"
inline constexpr int TotTaxDep = 10;    // "Total Tax Deposited"
inline constexpr int DedDate = 11;      // "Date of Deduction"
inline constexpr int Reason = 12;       // "Reason for Non-Deduction / Lower Deduction"
inline constexpr int C330 = 13;         // "330" ... the salary figures, hidden
inline constexpr int C330_1 = 14;
inline constexpr int C331 = 15;
inline constexpr int C332 = 16;
inline constexpr int C333 = 17;
inline constexpr int C334 = 18;
inline constexpr int C335 = 19;
inline constexpr int C336_1 = 20;
inline constexpr int C336_2 = 21;
inline constexpr int C336_3 = 22;
inline constexpr int C336 = 23;
inline constexpr int C337 = 24;
inline constexpr int FlagOI = 25;
inline constexpr int C338 = 26;
inline constexpr int C339 = 27;
inline constexpr int C340 = 28;
inline constexpr int C341 = 29;
inline constexpr int C342 = 30;
inline constexpr int C343 = 31;
inline constexpr int C344 = 32;
inline constexpr int C345 = 33;
inline constexpr int C346 = 34;
inline constexpr int C347 = 35;
inline constexpr int C348 = 36;
inline constexpr int C349 = 37;
inline constexpr int C350 = 38;
inline constexpr int C350_1 = 39;
inline constexpr int C350_2 = 40;
inline constexpr int C350_3 = 41;
inline constexpr int C351 = 42;
inline constexpr int C352 = 43;
inline constexpr int FlagTax = 44;
inline constexpr int NetTax = 45;
inline constexpr int DeCode = 46;       // "Hidden Decode"
inline constexpr int SrNo = 47;         // "InternalSrNo": SrNo of the stored row
inline constexpr int Count = 48;
} // namespace Ded

// Challan grid `Flx1` (20 columns).
namespace Chl {
inline constexpr int SrNo = 0;          // "Sr. No."
inline constexpr int Section = 1;       // "Section Code"
inline constexpr int TDS = 2;           // "TDS Rs"
inline constexpr int Surcharge = 3;     // "SurCharge Rs"
inline constexpr int EdCess = 4;        // "Education Cess"
inline constexpr int Interest = 5;      // "Interest"
inline constexpr int Others = 6;        // "Others"
inline constexpr int TotDeposit = 7;    // "Total Tax Deposit"
inline constexpr int ChqNo = 8;         // "Cheque / DD No."
inline constexpr int BSR = 9;           // "BSR Code"
inline constexpr int DepDate = 10;      // "Date on which Tax Deposited"
inline constexpr int ChallanNo = 11;    // "Challan No."
inline constexpr int BookEntry = 12;    // "TDS deposited by Book Entry"
inline constexpr int TDSInterest = 13;  // hidden
inline constexpr int TDSOthers = 14;    // hidden
inline constexpr int DedTotDep = 15;    // "Total Tax Deposit Amount as per Deductee Annexure"
inline constexpr int DedIncomeTax = 16; // "TDS Income Tax"
inline constexpr int DedSurcharge = 17; // "TDS Surcharge"
inline constexpr int DedCess = 18;      // "TDS Cess"
inline constexpr int InternalSrNo = 19; // "Internal SerialNo" (hidden)
inline constexpr int Count = 20;
} // namespace Chl

// A column of 24_DEDUCTEE_TRANS: its name, the deduction grid's column
// that gives it and how its value is kept.
enum class FieldKind { Text, Amount, Date };
struct DedField {
    const char* column;
    int col;
    FieldKind kind;
};
// The columns of 24_DEDUCTEE_TRANS the deduction grid's cells give (loaded
// back into the same cells). The older correction keeps them too, in the
// same order of grid columns.
std::span<const DedField> DeducteeFields();
// A cell's text as its column keeps it: a blank amount or date NULL, an
// amount its number, a dd/mm/yyyy date ISO (other text as typed), a text
// trimmed.
db::Value StoredValue(FieldKind kind, const QString& text);

// ---- layouts (the grid is emptied: captions and 19 empty data rows)
void SetGrdCols(FlexGrid& flx);
void SetChlCols(FlexGrid& flx1);
// Tints the computed columns of either grid (null: left alone).
void SetGrdColor(FlexGrid* flx, FlexGrid* flx1);

// ---- how the cells are entered

// What a typed key starts in a cell, how the cell editor filters the keys
// and how long its text may be, and what its text must pass to go into the
// cell when the editor closes.
enum class Entry { None, ChallanList, EmployeeList, SectionList, Editor };
enum class Commit {
    None,      // the editor never opens here
    AsTyped,   // the text as typed
    Amount,    // "#0.00"
    PayDate,   // a date of 10 characters, also copied into "Date of Deduction"
    Date,      // a date of 10 characters
    YesNo,     // "Y" or "N"
};
struct CellRule {
    Entry entry = Entry::None;
    bool right = false;   // the editor aligned right
    grid24::EditKeys keys = grid24::EditKeys::Free;
    int maxLength = 0;    // 0: no limit
    Commit commit = Commit::None;
};
CellRule DedCellRule(int col);
CellRule ChlCellRule(int col);

// Where Enter goes from a column: the next column along the grid's entry
// order, `wrapped` set when the order starts again (at the row's first
// column, "Challan SrNo" or "Sr. No.", of the next row on the grid); -1
// when Enter does not move from this column.
int DedEnterNext(int col, bool* wrapped = nullptr);
int ChlEnterNext(int col, bool* wrapped = nullptr);

// ---- the deduction grid

// Replaces the grid's rows by the statement's stored rows ordered by
// challan serial and row number, with each employee's PAN and name from the
// master. NULLs load as empty cells, amounts as "#0.00".
void LoadDeducteeDetails(db::Connection& c, const Statement& s, FlexGrid& flx, const Progress& progress = {});

// Stores every row with a challan serial (new rows with an employee are
// inserted, rows with a key update their own row of the statement) with
// its challan's details, and the employee's FORM_16 row of the quarter with
// its FORM_16_REB rebates. A row with a challan serial and no employee is
// refused, naming the row. One transaction; throws with nothing stored and
// the grid unchanged.
void SaveDeducteeDetails(db::Connection& c, const Statement& s, FlexGrid& flx, const Progress& progress = {});

// The employee's quarterly Form 16 row and its 88B/88C/88D rebates, derived
// from one deduction row's salary figures: inserted with the row's period,
// or its figures refreshed. The tables are parameters so the correction
// statement can write its own.
struct Form16Tables {
    QString form16 = QStringLiteral("FORM_16");
    QString rebates = QStringLiteral("FORM_16_REB");
};
// Where the writer finds the row's figures: the editor's own columns, or a
// grid that carries the same columns `shift` places further right (the
// older correction window puts its update mode first). `relief` is the
// column (in the editor's numbering) that gives line 16, the relief under
// section 89.
struct Form16Columns {
    int shift = 0;
    int relief = Ded::C350;
};
void WriteQuarterForm16(db::Connection& c, const Statement& s, const FlexGrid& flx, int row,
                        const Form16Tables& tables = {}, const Form16Columns& cols = {});
// The employee's Form 16 row of the quarter with its rebate rows, inside the
// caller's transaction.
void DeleteQuarterForm16(db::Connection& c, const Statement& s, long long deCode, const Form16Tables& tables = {});

// Shift+Delete of a deduction row: its stored row, and when the employee
// has no other deduction row left in this quarter, the employee's FORM_16
// row of this quarter with its rebates. One transaction; throws on failure.
void DeleteDeducteeRow(db::Connection& c, const Statement& s, const QString& key, long long deCode,
                       const Form16Tables& tables = {});

// The derived columns of every row down to the first without a challan
// serial, and the totals with their labels (the challans counted down to the
// first row without a section code, each figure rounded to whole rupees,
// halves to even).
grid24::Totals SetTotals(FlexGrid& flx, const FlexGrid& flx1);
// The derived cells of one row (total deducted, 335 to 344, 350, 350(3),
// 352 and the net tax), each written "#0.00" and read back by the next
// step; the columns `shift` places right of the editor's. Returns the
// row's total deducted.
Decimal SetRowTotals(FlexGrid& flx, int row, int shift = 0);

// ---- the challan grid

void LoadChallanDetails(db::Connection& c, const Statement& s, FlexGrid& flx1, const Progress& progress = {});
// Stores every row with a serial; refuses two rows with one serial. One
// transaction; throws with nothing stored and the grid unchanged.
void SaveChallanDetails(db::Connection& c, const Statement& s, FlexGrid& flx1, const Progress& progress = {});
// "Total Tax Deposit" of each row down to the first without "TDS Rs"; the
// label text with their sum.
QString SetTotals_Challan(FlexGrid& flx1);
// Each challan's sums of the deduction rows naming its serial.
void SetChlDedTotals(FlexGrid& flx1, const FlexGrid& flx);
// The challan grid's column map for the procedures the quarterly grid shares.
const grid24::ChallanGridMap& challanMap();
// The number of stored deduction rows of the statement naming a challan serial.
int RowsOfChallan(db::Connection& c, const Statement& s, Decimal chSrNo);

} // namespace tds::salary::older
