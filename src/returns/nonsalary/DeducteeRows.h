#pragma once
// What the deductee grid's rows mean, as functions on the grids and the
// connection so that they run (and are tested) without the editor window:
//
//  * the rows of Deductee_Trans into the grid and back (load, save, delete);
//  * the tax of a row from the rate table (RATES_MASTER) and the chain
//    TDS -> surcharge -> cess -> total that every edit of an amount reruns;
//  * the links with the challan grid: each challan's data copied into its
//    rows, each challan's sums over its rows written back into its annexure
//    cells, the DD record numbers renumbered and checked per challan;
//  * the totals captions of the deductee tab and the shade of the computed
//    columns.
//
// Cells are read by their numeric value where the rules say "number": the
// number the text begins with, 0 when there is none. Amounts are written
// "#0.00"; whole-rupee rounding sends a half to the even rupee.
//
// The database functions run on the program's shared connection
// (DIZO_Main::Connection()): the save's update of the deductee master goes
// through the shell's routine, which works on that connection.
#include <functional>
#include <optional>
#include <utility>
#include <vector>
#include <QColor>
#include <QString>

#include "platform/core/decimal.h"
#include "platform/db/connection.h"
#include "returns/nonsalary/DeducteeColumns.h"
#include "returns/nonsalary/DeducteeSums.h"

namespace tds::ui { class FlexGrid; }

namespace tds::nonsalary {

using tds::ui::FlexGrid;

// ---- progress of a long load or save

struct DeducteeProgress {
    std::function<void(const QString& status, int maximum)> begin;   // "Loading..." / "Saving..."
    std::function<void()> step;
    std::function<void()> end;
    // Lets the window repaint (the load calls it as it goes, while it reads
    // the statement's rows: no user input is to be handled then; the save
    // never calls it once its transaction has begun).
    std::function<void()> yield;
};

// ---- grid layout (DeducteeGrid.cpp)

// Empties the grid and lays out its 52 columns for the form number ("26",
// "27", "27E"): captions, widths (0 hides), alignments, drop-down lists,
// 15 rows with a 1050-twip header row.
void LayOutDeducteeGrid(FlexGrid& grid, const QString& formNo);

// ---- tax computation

// The surcharge and cess percentages that the tax chain applies.
struct TaxPercents {
    Decimal surcharge;
    Decimal cess;
    bool operator==(const TaxPercents&) const = default;
};

// One row of RATES_MASTER for a deductee category.
struct DeducteeRate {
    Decimal rate;
    TaxPercents percents;
};

// True when the deductee code's numeric value is 1 (a company: "1", "01").
bool IsCompanyDeducteeCode(const QString& deducteeCode);

// The rate row of a section id and year end for a category; nullopt when
// there is none. Null columns read as 0; the percentages are rounded to two
// decimals.
std::optional<DeducteeRate> ReadDeducteeRate(tds::db::Connection& c, Decimal secId, const QString& yearEnd,
                                             bool company);

// The cells the tax chain reads and writes; the defaults are the deductee
// grid's, another grid (the correction's) gives its own numbers.
struct TaxChainColumns {
    int amountPaid = ColAmountPaid, rate = ColRate, tds = ColTds, surcharge = ColSurcharge, cess = ColCess,
        totalTaxDeducted = ColTotalTaxDeducted, deducteeCode = ColDeducteeCode, secId = ColSecId,
        totalTaxDeposited = ColTotalTaxDeposited, pan = ColPan, name = ColDeducteeName, remark = ColRemark;
};

// Whether a row's PAN cell names no PAN the deductee (buyer) furnished:
// empty, or one of the words a statement carries in its place, PANNOTAVBL,
// PANAPPLIED and PANINVALID.
bool PanNotFurnished(const QString& pan);

// The rate the Act takes from a deductee or buyer who has furnished no PAN,
// given the rate of his section (`tcs` a collection, `code` the section's
// statement code):
//   tax deducted, section 206AA(1): the highest of the section's rate and
//     20 per cent, 5 per cent in place of 20 for 194-O and 194Q (94O, 94Q);
//   tax collected, section 206CC(1): the higher of twice the section's rate
//     and 5 per cent, 1 per cent for 206C(1H) (6CR), never above 20 per cent.
Decimal HigherRateWithoutPan(bool tcs, const QString& code, Decimal rate);

// Why a rate was taken (for the status line); empty for the section's rate.
struct RateBasis {
    QString text;
};

// The higher rate a row takes for want of its deductee's PAN, with the
// section's own rate: nullopt for a row with a PAN, without a deductee or
// without a rate of its section and year. Throws DbError.
struct HigherRate {
    Decimal rate, sectionRate;
    QString section, pan;
    bool tcs = false;
};
std::optional<HigherRate> RowHigherRate(const FlexGrid& grid, int row, tds::db::Connection& c, const QString& yearEnd,
                                        const TaxChainColumns& cols = {});
// The notice of a rate typed below the higher rate a row without a PAN
// takes; empty where it is not below.
QString LowerRateWithoutPan(const FlexGrid& grid, int row, tds::db::Connection& c, const QString& yearEnd,
                            const TaxChainColumns& cols = {});

// Whether a row takes the rate the rate master gives companies: a company's
// row (deductee code 1), and under a section whose rate for individuals and
// Hindu undivided families is lower than for every other person (194C), the
// row of any person whose PAN names neither (its fourth letter not P or H).
// Throws DbError.
bool TakesCompanyRate(const FlexGrid& grid, int row, tds::db::Connection& c, const TaxChainColumns& cols = {});

// Whole rupees of pct % of base, exactly, halves to the even rupee.
Decimal PercentInRupees(Decimal pct, Decimal base);

// Runs the tax chain of a row from step `fromStep` (1: TDS from rate and
// amount, 2: surcharge from TDS, 3: cess from TDS and surcharge, 4: total
// tax deducted), each step reading the cells the previous one wrote and
// writing "#0.00". Tax deposited is not touched.
void RunTaxChain(FlexGrid& grid, int row, int fromStep, const TaxPercents& percents,
                 const TaxChainColumns& cols = {});

// Fills the row's rate from the rate table (its section id, its category,
// the year end) and runs the whole chain. Without a rate of the section and
// year the rate cell is left empty: a rate is the row's own section's or
// none. Returns the percentages found (both 0 when there is no rate row).
// Throws DbError.
// A deductee (buyer) without a PAN takes the higher rate of the Act
// (RowHigherRate) and the remark "C"; `basis` then says so.
TaxPercents CalcDeducteeTax(FlexGrid& grid, int row, tds::db::Connection& c, const QString& yearEnd,
                            const TaxChainColumns& cols = {}, RateBasis* basis = nullptr);

// The percentages that an edit of the row's amount, rate or tax applies:
// those of the row's own section, category and year end (0 without a rate
// row). Throws DbError.
TaxPercents RowTaxPercents(const FlexGrid& grid, int row, tds::db::Connection& c, const QString& yearEnd,
                           const TaxChainColumns& cols = {});

// ColTotalTaxDeducted := TDS + surcharge + cess, to the paisa.
void RecomputeTotalTaxDeducted(FlexGrid& grid, int row, const TaxChainColumns& cols = {});

// What every change of a row's TDS, surcharge or cess ends in, whatever key
// or command made it: the total tax deducted is the sum of the three again,
// and the total tax deposited goes with it where it followed the deducted
// (blank, or the total the row showed before the change). A deposited figure
// of the user's own, unlike the total before the change, stays.
void RowTaxChanged(FlexGrid& grid, int row, const TaxChainColumns& cols = {});

// The notice of a tax deposited typed unlike the row's tax deducted; empty
// where the two agree (or nothing is deposited yet).
QString DepositedUnlikeDeducted(const FlexGrid& grid, int row, const QString& formTag,
                                const TaxChainColumns& cols = {});

// ---- the purchase of goods (section 194Q)

// Whether a row is one of tax on a purchase of goods (section 194Q, code
// 94Q), whose tax is on the part of the year's purchases from one seller
// above Rs 50 lakh.
bool IsPurchaseRow(const FlexGrid& grid, int row);
// Whether any row of the grid is one.
bool AnyPurchaseRow(const FlexGrid& grid);

// The year's purchases from a row's seller before its own, and the part of
// its own amount that passes Rs 50 lakh with it (section 194Q(1)):
//   typed        the row's "Total Value of Purchases": what was bought from
//                the seller in the year before the program's rows of him;
//   earlier      the amounts of his 194Q rows stored in the statements of
//                the year's earlier quarters (the deductor's, this form);
//   above        the amounts of his 194Q rows of this statement paid or
//                credited before this one (PurchaseBefore), whatever their
//                place in the grid.
struct YearsPurchases {
    Decimal typed, earlier, above, amount, taxable;
    Decimal before() const { return typed + earlier + above; }
};
// Whether purchase row `a` comes before row `b` in the year: by the date of
// payment or credit (an undated row last), then by the serial as stored (a
// row not yet stored after the stored ones), then by the place in the grid.
bool PurchaseBefore(const FlexGrid& grid, int a, int b);
// Throws DbError.
YearsPurchases PurchasesOfTheYear(const FlexGrid& grid, int row, tds::db::Connection& c, const DeducteeStatement& st);
// Every purchase row of one seller in this statement with its purchases of
// the year, in the order of PurchaseBefore (rows without a seller each on
// their own). Throws DbError.
std::vector<std::pair<int, YearsPurchases>> SellerPurchases(const FlexGrid& grid, Decimal seller,
                                                            tds::db::Connection& c, const DeducteeStatement& st);
// How the taxable part of a purchase row was worked, for the status line.
QString PurchasesText(const YearsPurchases& y, Decimal rate);
// The limit of section 194Q(1): Rs 50 lakh in the year from one seller.
Decimal PurchaseThreshold();

// ---- deductee codes

// The deductee code that a deductee of the master's type gets in a row:
// 26Q "01" for a company (type 0 or "C", or 10 the domestic company), "02"
// for every other type; 27Q and 27EQ "1" for type 0 or "C", "10" for type 9
// or "O", else the type plus one (27EQ's domestic company 11; on a 27Q it
// files as the company, 1). A blank type gives no code.
QString DeducteeCodeForType(const QString& deducteeType, const QString& formTag);
// The master's type that gives a row the deductee code `code` again (the
// inverse of DeducteeCodeForType): 26Q "01" "C", "02" "O"; 27Q and 27EQ
// "1" "C", "10" "O", any other code its number less one. A blank code
// gives no type.
QString DeducteeTypeForCode(const QString& code, const QString& formTag);
// A stored code as the grid shows it: for 27Q and 27EQ "01" is "1", "02" is
// "10" and any other code its number; 26Q shows it as stored.
QString ShownDeducteeCode(const QString& stored, const QString& formTag);

// ---- challan links and totals

// Copies each challan row's bank branch, deposit date, challan number (and
// its section and code into rows that have neither), its tax and its
// interest, others and fee into the deductee rows that name its serial;
// recomputes their challan totals.
void SetDedChallanDetails(FlexGrid& deductees, const FlexGrid& challans, const ChallanGridColumns& cc);
// Writes each challan row's sums of its deductee rows (tax deposited, TDS,
// surcharge, cess) into its annexure cells, "#0.00", empty when zero.
void SetChlDedTotals(const FlexGrid& deductees, FlexGrid& challans, const ChallanGridColumns& cc);
// The same from the sums of each challan's rows (KeptDeducteeSums).
void SetChlDedTotals(const DeducteeSumsByChallan& sums, FlexGrid& challans, const ChallanGridColumns& cc);
// Renumbers 1, 2, 3 ... the numbered rows of one challan in grid order; a
// row without a number keeps it blank but takes its place in the count.
void SetDedDetRecNo(FlexGrid& deductees, int challanSerial);
// The first row (from the top) whose DD record number repeats the number of
// any row above it of the same challan; 0 when there is none. Rows whose
// challan serial or DD record number reads 0 take no part.
int FindDuplicateDDRecNo(const FlexGrid& deductees);

struct DeducteeTotalsCaptions {
    QString dedAmtPaid, dedTaxDed, totTDS, totSurcharge, totEdCess, chTotTaxDed, totChallan;
};
DeducteeTotalsCaptions ComputeDeducteeTotals(const FlexGrid& deductees, const FlexGrid& challans,
                                             const ChallanGridColumns& cc, const QString& formTag);
// The same from the statement's sums of the rows (KeptDeducteeSums).
DeducteeTotalsCaptions ComputeDeducteeTotals(const DeducteeStatementSums& sums, const FlexGrid& challans,
                                             const ChallanGridColumns& cc, const QString& formTag);

// Shades the computed columns of the deductee grid; the reference number
// of a row that asks for it (below) looks as the other entry cells do.
void ShadeDeducteeColumns(FlexGrid& deductees);
// The same for one row, with its nature of remittance asked for where the
// row asks for it (ShowDeducteeRemittanceAsked): after a change of the row.
void ShadeDeducteeRow(FlexGrid& deductees, int row, const QString& formTag);

// Whether a row asks for its deductee reference number: its deductee has no
// PAN (the PAN cell holds no ten-character PAN: empty for a deductee chosen,
// or one of the words typed where there is none, PANNOTAVBL and the like),
// and the statement names such a deductee by its reference number.
bool DeducteeRefNoAsked(const FlexGrid& deductees, int row);
// The reference number cell of the row shaded as computed, or as an entry
// cell when the row asks for it.
void ShowDeducteeRefNoAsked(FlexGrid& deductees, int row);

// Whether a nature of remittance code cell names none: empty, or the "0"
// a look-up leaves for a code it does not know.
bool DeducteeRemittanceMissing(const QString& code);
// Whether a row of a 27Q (`formTag` "27") asks for its nature of
// remittance: it has a deductee and no nature of remittance. Every row of
// the statement names one, and the file is not written without it.
bool DeducteeRemittanceAsked(const FlexGrid& deductees, int row, const QString& formTag);
// The nature of remittance cell of the row in the colour of a cell asked
// for while the row asks for it, as the other entry cells otherwise.
void ShowDeducteeRemittanceAsked(FlexGrid& deductees, int row, const QString& formTag);
// The same for every row of the grid.
void ShowDeducteeRemittancesAsked(FlexGrid& deductees, const QString& formTag);
// The colour of a cell asked for.
QColor DeducteeAskedColor();

// Whether `code` (trimmed) is a deductee code of the form: "01" or "02"
// (1 or 2) for 26Q, 1 to 10 for 27Q, 1 to 11 for 27EQ (11 a domestic
// company, masters/DeducteeCategories.h); an empty code is none chosen
// and passes. `shown` gets the code as the form's rows show it ("01", "10").
bool IsDeducteeCodeOfForm(const QString& code, const QString& formTag, QString* shown = nullptr);
// The refusal of a code that is none of the form's: the code typed and the
// codes the cell takes (`codeLines`, the column's tip).
QString DeducteeCodeRefusal(const QString& typed, const QString& codeLines);
// The columns that hold amounts.
bool IsDeducteeAmountColumn(int col);

// The notice given when a surcharge (`surcharge` true) or a cess other
// than zero is typed on a row where none applies: a 26Q
// (`formTag` "26") row, tax deducted from a payment other than salary to a
// resident, of the year 2009-10 (`yearEnd` 2010) or later. Empty where the
// figure may apply. The row keeps what was typed either way.
QString SurchargeCessNotApplied(const QString& formTag, const QString& yearEnd, bool surcharge, const QString& amount);

// ---- rows of Deductee_Trans

// Fills the grid with the statement's stored rows (ordered by challan
// serial, DD record number, grid row at the last save, as SQLite orders
// them, and by internal serial among equals), lays it out afresh
// first and leaves at least one empty row below the last entry; then shades
// it and copies the challans in. Every stored row is shown, a NULL reading
// as empty. The rows are read one at a time into the grid's cells (never
// held whole), and the grid takes the cells only once every row is read, so
// a database failure (thrown) leaves the grid laid out and empty. Marks the
// rows that store as they are shown as unchanged (FlexGrid), for the save.
void LoadDeducteeDetails(FlexGrid& deductees, const FlexGrid& challans, const ChallanGridColumns& cc,
                         tds::db::Connection& c, const DeducteeStatement& st, const QString& formNo,
                         const DeducteeProgress& progress = {});

// Whether the save stores grid row `row`: it has a deductee name.
bool IsStoredDeducteeRow(const FlexGrid& deductees, int row);

// Writes every grid row with a deductee name in one transaction, but the
// rows unchanged since the load or the last save stored them (FlexGrid's
// mark), which it does not visit: a row without a DD record number gets the
// next of its challan, a row without an internal serial is inserted with
// the next SRNO of the table, any other is updated by its SRNO; the
// deductee master of each row written takes the reference and certificate
// numbers of that deductee's last row in the grid. On success the numbers
// stand in the grid and every row is marked as stored. On failure
// everything is rolled back, the grid's internal serials and DD record
// numbers are put back as they were before the save, and the error is
// thrown.
void SaveDeducteeDetails(FlexGrid& deductees, tds::db::Connection& c, const DeducteeStatement& st,
                         const DeducteeProgress& progress = {});

// Deletes the stored row of an internal serial (text); 0 deletes nothing.
// Runs in a transaction of its own. Throws DbError.
void DeleteDeductee(tds::db::Connection& c, const QString& internalSrNo);

// The message of a failure as the saves log it: "number-description".
QString SaveErrorText(const std::exception& e);

} // namespace tds::nonsalary
