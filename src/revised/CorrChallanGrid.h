#pragma once
// The challan grid of the correction windows over CHALLAN_TRANS_CORR, one
// challan a row with its update mode ("Add" / "Update") and the filed values
// in the "Last" columns, for every form: the 24Q correction window and the
// 26Q/27Q/27EQ correction window lay their grids out differently and give
// their column numbers (CorrChallanColumns) and their few differences
// (CorrChallanOptions); the reading, storing, totals and deletes are these
// functions. The typing into the grid is the statements' challan grid editor
// (tds::nonsalary::ChallanGridEditor), given the window's columns.
//
// The data functions work on a grid and a connection without a window, so
// tests and benchmarks drive them directly; they throw on failure
// (tds::db::DbError) and leave the grid as it was.
#include <functional>
#include <vector>
#include <QString>
#include <QStringList>
#include "returns/common/CorrectionModes.h"
#include "platform/core/decimal.h"
#include "platform/db/connection.h"
#include "returns/nonsalary/ChallanGridEditor.h"


namespace tds::ui { class FlexGrid; }

namespace tds::revised {

// The column numbers of a correction challan grid; -1 for a column the
// grid does not have.
struct CorrChallanColumns {
    int mode = -1, srNo = -1, secCode = -1, tdsCode = -1, tds = -1, surcharge = -1, cess = -1, interest = -1,
        fee = -1, others = -1, totDeposit = -1, chqNo = -1, bsr = -1, dtTrans = -1, chNo = -1, bookEntry = -1,
        recNo24G = -1, ddoSeqNo = -1, minorHead = -1, minorHeadCode = -1, remarks = -1, chqDt = -1, bankName = -1,
        taxAppl = -1, dedInterest = -1, dedOthers = -1, dedTotTaxDep = -1, dedIncomeTax = -1, dedSurcharge = -1,
        dedCess = -1, internalSrNo = -1, lastTotTaxDep = -1, lastBsr = -1, lastDtTrans = -1, lastChNo = -1,
        lastRecNo24G = -1, lastDdoSeqNo = -1, corrTotTaxDep = -1, corrIncomeTax = -1, corrSurcharge = -1,
        corrCess = -1;
    int count = 0;
    // The last column that typing, Delete and Ctrl+V reach ("Type of Tax
    // Applicable").
    int lastEntryColumn() const { return taxAppl; }
    bool isAmount(int col) const {
        return col >= 0 && (col == tds || col == surcharge || col == cess || col == interest || col == fee ||
                            col == others);
    }
};

// The columns the statements' shared challan-grid typing knows, taken from
// a correction grid's: the section's code column is the TDS code column
// (none in the 24Q correction).
tds::nonsalary::ChallanEntryColumns EntryColumnsOf(const CorrChallanColumns& c);

// The statement a grid's rows belong to.
struct CorrStatementKey {
    int drCode = 0;
    QString prevYear;
    QString quarter;      // the text quarter ("Y", "Q1"...), part of the key when not empty
    QString formTag;      // FMNO: "24", "26", "27", "27E"
    int fQuarter = 0;     // 1 to 4
};

// The differences between the windows' grids.
struct CorrChallanOptions {
    // A row is stored when this column holds more than blanks.
    int storedWhenFilled = -1;
    // Where the annexure sums stored with a correction row are shown: the
    // "in Correction" columns (and blank when zero) or the plain ones.
    bool storedSumsInCorrColumns = false;
    // Whether the loader fills "TDS Interest Amount" and "TDS Others Amount".
    bool loadsDedInterestOthers = true;
    // Whether QUARTER and CollCode are stored (the non-salary statements).
    bool storesQuarterAndCollCode = false;
    // The walk of the totals stops at the first row whose column is empty
    // (exactly empty when `totalsStopExact`, else blank after trimming).
    int totalsStopColumn = -1;
    bool totalsStopExact = true;
};

// The rows the loader found and whether they came from the correction table.
struct CorrChallanRows {
    std::vector<QStringList> rows;
    bool fromCorrection = false;
};

// The statement's rows of CHALLAN_TRANS_CORR (ordered by CHSRNO) or, when
// there are none, those of the filed CHALLAN_TRANS (through the run's
// data-access object), as grid rows: the filed rows without mode and key,
// their six filed values repeated in the "Last" columns; dates shown
// dd/mm/yyyy; amounts "#0.00", NULL empty; the minor head name and code from
// the stored code. `complete` may finish each row (the TDS code of a
// section). Throws on failure.
CorrChallanRows ReadCorrChallanRows(db::Connection& c, const CorrStatementKey& key, const CorrChallanColumns& cols,
                                    const CorrChallanOptions& options,
                                    const std::function<void(QStringList&)>& complete = {});
// The rows into a laid-out grid: 19 data rows, or one empty row below the
// last one.
void PutCorrRows(tds::ui::FlexGrid& grid, std::vector<QStringList>&& rows, int cols);

// Stores every row whose `storedWhenFilled` column is filled, in one
// transaction: rows without a key are inserted under the table's next SRNO,
// the others update their own row of the statement (a key naming no row of
// the statement fails the save, naming the row). Amount cells must read as
// amounts (a number not below zero with at most two decimals) or the save
// fails naming the row and column. The new keys reach the grid after the
// commit only. Throws on failure, with nothing stored and the grid as it was.
void SaveCorrChallanRows(db::Connection& c, const CorrStatementKey& key, const CorrChallanColumns& cols,
                         const CorrChallanOptions& options, tds::ui::FlexGrid& grid,
                         const std::function<void(int value, int maximum)>& progress = {});

// Each row's "Total Tax Deposit" (the six amounts) down to the first row
// whose stop column is empty; returns the sum of those totals.
Decimal SetChallanDepositTotals(tds::ui::FlexGrid& grid, const CorrChallanColumns& cols,
                                const CorrChallanOptions& options);

// The deductee grid's columns that the challan totals by mode read.
struct CorrModeColumns {
    int mode = -1, chSrNo = -1, totTaxDep = -1, tds = -1, surcharge = -1, cess = -1;
};
// A row marked Delete counts in none of the statement's totals, the
// deductee pages' and the challans' alike (returns/common/CorrectionModes.h).
using tds::returns::MarkedDelete;

// For every challan row: the sums of its deductee rows (deposited, TDS,
// surcharge, cess), rows marked Delete left out, and the same sums over the
// rows a correction batch carries as deductee records ("A", "U" and "D":
// the challan record's totals in correction, never below zero), "#0.00",
// blank when zero.
void SetChallanTotalsByMode(const tds::ui::FlexGrid& deductees, const CorrModeColumns& dcols,
                            tds::ui::FlexGrid& challans, const CorrChallanColumns& ccols);

// Back colour 201, 201, 228 over the data rows of the columns (-1 skipped).
void ShadeCorrColumns(tds::ui::FlexGrid& grid, std::initializer_list<int> columns);

// Deletes one stored row of a correction table by its SRNO (the numeric
// value of the key cell; 0 deletes nothing) and the statement's key columns
// (`where` and its parameters, may be empty), in a transaction of its own.
// Returns the rows deleted; throws with everything rolled back.
int DeleteCorrRow(db::Connection& c, const QString& table, const QString& key, const QString& where = {},
                  const db::Params& whereParams = {});

} // namespace tds::revised
