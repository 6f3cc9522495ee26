#pragma once
// The challan and employee deduction tabs of the 24Q correction window: the
// rows of CHALLAN_TRANS_CORR (through the correction windows' challan grid,
// CorrChallanGrid) and of 24_Deductee_Trans_CORR, seeded from the filed
// statement with its values in the "Last" columns, each row with its update
// mode ("Add", "Update", "Delete", "PAN Update"); the totals, the challan
// totals by mode, the shading and the stored-row deletes.
//
// Corr24Pages is the window's Corr24PageHooks (installed by
// RegisterSalaryCorrectionWindow). The loaders, the save, the checks and the
// totals are also free functions over a grid and a connection.
#include <functional>
#include <memory>
#include <vector>
#include <QObject>
#include <QString>
#include <QStringList>
#include "platform/core/decimal.h"
#include "platform/db/connection.h"
#include "revised/CorrChallanGrid.h"
#include "revised/Frm24CorrWindow.h"

class QKeyEvent;

namespace tds::revised {

// Columns of the deductee grid `Flx` (68; 17 to 59 hidden).
namespace Corr24Ded {
inline constexpr int Updt_Code = 0, ChSrNo = 1, SecCode = 2, DNAME = 3, EmpSrNo = 4, PAN = 5, DeRefNo = 6,
                     DtPayCredit = 7, AmtPayCredit = 8, TDSITax = 9, TDSSChg = 10, EducationCess = 11,
                     TotIncDed = 12, TotTaxDep = 13, DtDeduct = 14, Remark = 15, CertNoIssuedAssngOffc = 16,
                     Ded_Category = 17, DtEmpFrom = 18, DtEmpTo = 19, AmtSal = 20, AmtHRA = 21, ValPerq = 22,
                     AmtAllow = 23, Tot = 24, Ded16_1 = 25, Ded16_2 = 26, Ded16_3 = 27, TotDed = 28, IncChg = 29,
                     FlgOI = 30, IncHP = 31, GrInc = 32, Ded_80C = 33, Ded_80CCC = 34, Ded_80CCD = 35,
                     Ded_80CCE = 36, Ded80_Total = 37, AmtDed80G = 38, AmtDed80GG = 39, AmtDedVIA = 40,
                     TotAmtDed = 41, TotTaxInc = 42, IncTaxonTot = 43, IncReb88 = 44, IncReb88B = 45,
                     IncReb88C = 46, IncReb88D = 47, TotIncPay = 48, IncSChg = 49, IncEdCess = 50, IncTotal = 51,
                     IncRel89 = 52, NetTax = 53, TDS_WholeYear = 54, FlgTaxPay = 55, TaxPayRef = 56, DeCode = 57,
                     SRNO = 58, YearTDS = 59, LastPAN = 60, LastDeRefNo = 61, LasttotDed = 62, LasttotDep = 63,
                     LastTDSITax = 64, LastTDSSChg = 65, LastEducationCess = 66, DDRecNo = 67;
inline constexpr int Count = 68;
} // namespace Corr24Ded

// The statement of the correction (24_Deductee_Trans_CORR has no form column).
struct Corr24Key {
    int drCode = 0;
    QString prevYear;
    int fQuarter = 0;
    CorrStatementKey challanKey() const { return {drCode, prevYear, QString(), QStringLiteral("24"), fQuarter}; }
};

// The 24Q correction's challan grid: its columns (as the window's
// SetChlCols lays them out), its differences, and the deductee columns the
// challan totals by mode read.
CorrChallanColumns Corr24ChallanColumns();
CorrChallanOptions Corr24ChallanOptions();
CorrModeColumns Corr24ModeColumns();

// ---- the deductee grid without the window

// Empties and lays out `Flx`: 68 columns, 19 empty data rows.
void SetCorr24DeducteeCols(tds::ui::FlexGrid& flx);

struct Corr24DeducteeRows {
    std::vector<QStringList> rows;
    bool fromCorrection = false;
    int removed = 0;   // correction rows without challan and salary, deleted
};
// The statement's rows of 24_Deductee_Trans_CORR (by RowNo) or, when there
// are none, of the filed 24_DEDUCTEE_TRANS (by challan, DD record number and
// row), those with a challan serial, completed from each employee's master
// row (read once per load): name, category, the master's PAN for a short
// one, the master's reference number where it has one. Filed rows come
// without mode and key, their values in the "Last" columns. Correction rows
// with neither challan nor salary are deleted, in one transaction, once
// every row is read. Throws on failure (nothing deleted).
Corr24DeducteeRows ReadCorr24DeducteeRows(db::Connection& c, const Corr24Key& key);

// Stores every row with a challan serial in one transaction (see the
// source): inserted under the next SRNO when it has an employee and no key,
// else updated by its key within the statement; the challan's values from
// the statement's CHALLAN_TRANS_CORR row (a row of no stored challan fails
// the save, naming it); a DD record number above the challan's stored and
// grid numbers for a row without one; the employee master's reference and
// certificate numbers brought in line. Keys and numbers reach the grid after
// the commit only. Throws on failure with tables and grid as they were.
void SaveCorr24DeducteeRows(db::Connection& c, const Corr24Key& key, tds::ui::FlexGrid& flx,
                            const std::function<void(int, int)>& progress = {});

// Each row's "Total Tax Deducted" (TDS + surcharge + cess, blank when zero)
// down to the first row without a challan serial; returns their sum.
Decimal SetCorr24DeducteeTotals(tds::ui::FlexGrid& flx);

// The first row of a pair of rows of one challan sharing a DD record number
// (0 when none), and the later row of the first pair of challans sharing a
// serial.
int FindCorr24DuplicateDDRecNo(const tds::ui::FlexGrid& flx);
int FindCorr24DuplicateChSrNo(const tds::ui::FlexGrid& flx1);

// The hidden 337 group of a deductee row after one of its cells 33, 34 or 35
// was typed: the cell capped (150000, 10000), 37 their sum, 36 and 37 held
// to 150000 with the typed cell lowered so that the three make 150000. Only
// that row changes.
void CapDeductionLimits(tds::ui::FlexGrid& flx, int row, int col);

// ---- the tabs in the window

class Corr24Pages : public QObject, public Corr24PageHooks {
    Q_OBJECT
public:
    explicit Corr24Pages(Frm24_Q_NewLatest& window);
    ~Corr24Pages() override;

    Corr24Key key() const;
    // The deductee grid holds the rows of the window's statement (the
    // challan totals by mode are taken from it only then).
    bool deducteesLoaded() const;
    CorrChallanGrid* challans() const { return challans_.get(); }

    void attach() override;
    void SetGrdCols() override;
    bool LoadDeducteeDetails() override;
    bool SaveDeducteeDetails() override;
    bool LoadChallanDetails() override;
    bool SaveChallanDetails() override;
    bool CheckDupChSrNo() override;
    bool CheckDupDDRecNo() override;
    void Settotals_Deductee() override;
    void SetTotals_Challan() override;
    void SetChallanTotalsByMode() override;
    void SetGrdColor() override;
    bool DeleteStoredRow(tds::ui::FlexGrid& grid, int row) override;

    // The employee's tax deducted over the four quarters of the filed
    // statements of the deductor and year.
    Decimal GetYearTDS(long long deCode) const;

    // ---- the deductee grid's typing
    void Flx_BeforeEdit(int row, int col);
    bool Flx_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void Flx_KeyPress(int& keyAscii);
    void Flx_LeaveCell();
    bool TxtGrd_Commit();
    QStringList& deducteeRowBuffer() { return rowBuffer_; }

private:
    void enterMove(int col, bool fromEditor);
    void openEditor(int keyAscii, bool rightAlign);
    void editorKey(QKeyEvent* e);
    void challanLookup(int row);
    void employeeLookup(int row);
    bool rowAboveHasChallan(int row) const;
    bool deleteRow(tds::ui::FlexGrid& grid, int row, const char* place);
    void listAt(int row, int col, int& left, int& top) const;

    Frm24_Q_NewLatest& w_;
    std::unique_ptr<CorrChallanGrid> challans_;
    QStringList rowBuffer_;
    QString copied_;
    bool committing_ = false;
    int editRow_ = -1, editCol_ = -1;
    QString loadedKey_;   // the statement whose rows the deductee grid holds
};

} // namespace tds::revised
