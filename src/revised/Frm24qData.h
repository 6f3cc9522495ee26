#pragma once
// The rows of the older 24Q correction window (Frm24_q, quarters 1 to 3):
// the layouts of its three grids, the deductee rows (with the employee's
// annual salary figures "330" to "352") over 24_Deductee_Trans_CORR seeded
// from the filed 24_DEDUCTEE_TRANS, the challan rows (the correction
// challan grid of CorrChallanGrid.h with this window's columns), the grid
// totals, the challan totals by update mode, the Form 16 correction rows
// derived from a saved deductee row, and the deletes of stored rows.
//
// Everything works on the grids and a connection without the window, so
// tests and the benchmark drive it directly; failures are thrown
// (tds::db::DbError), a save runs in one transaction and puts its new keys
// into the grid only after the commit.
#include <functional>
#include <vector>
#include <QString>
#include <QStringList>
#include "platform/core/decimal.h"
#include "platform/db/connection.h"
#include "revised/CorrChallanGrid.h"
#include "revised/Frm24qColumns.h"
#include "returns/salary/Grid24Data.h"

namespace tds::ui { class FlexGrid; }

namespace tds::revised::frm24q {

using tds::ui::FlexGrid;

// The statement under correction.
struct Key {
    int drCode = 0;         // DRCODE (32-bit: codes above 32767 exist)
    QString prevYear;       // year end as typed ("2008")
    int fQuarter = 0;       // 1 to 3
    tds::salary::grid24::Statement statement() const;
    CorrStatementKey challanKey() const;
};

// ---- layouts: the grid is emptied and gets its captions and 19 empty rows
void SetGrdCols(FlexGrid& flx);
void SetChlCols(FlexGrid& flx1);
void SetPerqCols(FlexGrid& flx2);
// Back colour 201, 201, 228 on the computed columns (a null grid is skipped).
void SetGrdColor(FlexGrid* flx, FlexGrid* flx1);

// ---- deductee rows

struct DeducteeRows {
    std::vector<QStringList> rows;   // Ded::Count cells each
    bool fromCorrection = false;
};
// The statement's correction rows (by SRNO), else its filed rows (by
// challan serial and row number) seeded as new correction rows: no mode,
// no key, the filed values in the "Last" columns ("Last Total Tax Deducted"
// = TDS + surcharge + TotIncDed). The employee's PAN and name come from the
// master. A NULL loads as an empty cell; amounts "#0.00"; dates dd/mm/yyyy.
DeducteeRows ReadDeducteeRows(db::Connection& c, const Key& key);

// Stores the rows whose "Hidden Decode" is not 0: a row without
// "InternalSrNo" is inserted under the table's next SRNO, any other updates
// its own row of the statement (finding none fails the save, naming the
// row). TotIncDed and EducationCess both take "Education Cess". Each stored
// row writes the employee's FORM_16_CORR row of the quarter (inserted, or
// its derived figures refreshed) with its 88B/88C/88D rebate rows. One
// transaction; throws with nothing stored and the grid unchanged.
void SaveDeducteeRows(db::Connection& c, const Key& key, FlexGrid& flx,
                      const std::function<void(int value, int maximum)>& progress = {});

// The FORM_16_CORR row derived from one deductee row (inside the caller's
// transaction). Columns: f1a = 331 + 332 + 334, f9a3 = 340, f9b3 = 341,
// f12 = 345, f13a3 = 346, f132a = 347 + 348 + 349, f16 = 351 (relief under
// section 89), Surchrg = 350(1), IncSChg = "Surcharge", IncEdCess = 350(2),
// IncTot = 350(3), TDSEdCess = "Education Cess"; PERFROM / PERTO = 330 /
// 330(1) on insert.
void WriteForm16Corr(db::Connection& c, const Key& key, const FlexGrid& flx, int row);

// ---- totals (each a full pass that stops at the first row without its key cell)

// Every deductee row's derived cells; returns the total tax deducted.
Decimal SetTotals(FlexGrid& flx);
// Every perquisite row's derived cells (356 to 362).
void SetTotals_Perq(FlexGrid& flx2);
// Every challan row's "Total Tax Deposit"; returns their sum.
Decimal SetTotals_Challan(FlexGrid& flx1);
// The challans' annexure sums and their net change by update mode.
void SetChallanTotalsByMode(const FlexGrid& flx, FlexGrid& flx1);

// ---- challan rows (CorrChallanGrid with this window's columns)
CorrChallanColumns ChallanColumns();
CorrChallanOptions ChallanOptions();
CorrModeColumns ModeColumns();

// ---- the statement header (deductor and Form 27A tabs)

// The statement's row of DEDUCTOR_TRANS_CORR (FMNO "24"), else its filed
// DEDUCTOR_TRANS row; `rs` is empty when neither has one.
struct HeaderRow {
    db::Recordset rs;
    bool fromCorrection = false;
};
HeaderRow ReadHeaderRow(db::Connection& c, const Key& key);
// Stores the header's columns: a new row under the table's next SRNO when
// `srno` is 0, else the statement's row of that SRNO (finding none fails).
// One transaction; returns the row's SRNO; throws with nothing stored.
qint64 StoreHeaderRow(db::Connection& c, const Key& key, qint64 srno,
                      const std::vector<std::pair<QString, db::Value>>& columns);

// ---- helpers

// The quarter list's index 0 to 3: "30/06/", "30/09/", "31/12/" with the
// year end minus one, "31/03/" with the year end; "" for another index or
// a year end that is no year.
QString GetQtrEndDate(const QString& yearEnd, int quarterIndex);
// The row of the second occurrence of the topmost challan serial that
// repeats (by numeric value, so 01 repeats 1); 0 when none repeats.
int FindDuplicateChSrNo(const FlexGrid& flx1);

// The stored deductee row (numeric value of its key; 0 deletes nothing)
// and, when the employee has no other row in the quarter, his FORM_16_CORR
// row of the quarter with its rebate rows. One transaction; returns the
// deductee rows deleted; throws with nothing deleted.
int DeleteDeducteeCorr(db::Connection& c, const Key& key, const QString& srno, long long deCode);
int DeleteChallanCorr(db::Connection& c, const Key& key, const QString& srno);
int DeletePerqCorr(db::Connection& c, const Key& key, const QString& srno);

} // namespace tds::revised::frm24q
