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
#include "returns/salary/SalaryDetailsData.h"
#include "returns/nonsalary/ChallanGridEditor.h"
#include "revised/CorrChallanGrid.h"
#include "revised/Frm24CorrWindow.h"

class QFrame;
class QLabel;

class QKeyEvent;

namespace tds::salary {
class SalaryDetailsGrid;
}

namespace tds::revised {

class Corr24SalaryHost;
class Corr24PerqPage;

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

// Columns of the salary grid `flxSal` (128), whose arithmetic the
// correction shares with the main editor's salary details.
namespace Corr24Sal {
inline constexpr int Updt_Code = 0, Stat313 = 1, EmpSrNo = 2, DNAME = 3, WhthrOptTx_1115BAC = 4, PAN = 5,
                     LastPAN = 6, Stat317 = 7, Stat318 = 8, Stat319 = 9, Stat320 = 10, Stat321 = 11, Stat322 = 12,
                     Stat323 = 13, Stat324 = 14, Stat326 = 15, Ded_Category = 16, DtEmpFrom = 17, DtEmpTo = 18,
                     AmtSal = 19, ValPerq = 20, ProftLieuSalSec17_3 = 21, TaxableCurrEmplr = 22,
                     PrevEmplyrAmtSal = 23, TaxSal = 24, TrvlConcSec10_5 = 25, GratuitySec10_10 = 26,
                     ComutdPensnSec10_10A = 27, LeaveSalEncashmntSec10_10AA = 28, AmtHRA = 29, Exemptus10 = 30,
                     Sec10_Total = 31, SalSpare32 = 32, SalSpare33 = 33, AmtAllow = 34, Tot = 35, Ded16_1 = 36,
                     Ded16_2 = 37, Ded16_3 = 38, Ded16_4 = 39, TotDed = 40, IncChg = 41, FlgOI = 42, IncHP = 43,
                     IncOtherSrcsSec192_2B = 44, GrInc = 45, LastGrInc = 46, Ded_80C_GrossAmt = 47, Ded_80C = 48,
                     Ded_80CCC_GrossAmt = 49, Ded_80CCC = 50, Ded_80CCD_GrossAmt = 51, Ded_80CCD = 52,
                     Ded_80CCE = 53, Ded80_Total = 54, Ded_80CCD_1B_GrossAmt = 55, Ded_80CCD_1B = 56,
                     Ded_80CCD_2_GrossAmt = 57, Ded_80CCD_2 = 58, Ded_80CCF = 59, Ded_80CCG = 60,
                     Ded_80D_GrossAmt = 61, Ded_80D = 62, Ded_80E_GrossAmt = 63, Ded_80E = 64,
                     AmtDed80G_GrossAmt = 65, AmtDed80G_QualAmt = 66, AmtDed80G = 67, Ded_80TTA_GrossAmt = 68,
                     Ded_80TTA_QualAmt = 69, Ded_80TTA = 70, SalSpare71 = 71, AmtDed80GG = 72,
                     AmtDedVIA_GrossAmt = 73, AmtDedVIA_QualAmt = 74, AmtDedVIA = 75, TotAmtDed = 76,
                     TotTaxInc = 77, IncTaxonTot = 78, IncReb88 = 79, IncReb88B = 80, IncReb88C = 81,
                     IncReb88D = 82, TotIncPay = 83, IncSChg = 84, IncEdCess = 85, IncTotal = 86,
                     RebateSec_87A = 87, IncRel89 = 88, NetTax = 89, TDS_WholeYear = 90,
                     PrevEmplyr_TDS_WholeYear = 91, TotTDSCurr_PrevEmplyr_WholeYear = 92, FlgTaxPay = 93,
                     TaxPayRef = 94, TDSDeductHighrRate = 95, DeCode = 96, SRNO = 97, HiddenYearTDS = 98,
                     WhthrAggrRentExcd_1Lac = 99, CntOfPANLanlord = 100, PANOfLandLord1 = 101,
                     NameOfLandLord1 = 102, PANOfLandLord2 = 103, NameOfLandLord2 = 104, PANOfLandLord3 = 105,
                     NameOfLandLord3 = 106, PANOfLandLord4 = 107, NameOfLandLord4 = 108,
                     WhthrIntrPaidLendrIncFrmHsPrpty = 109, CntOfPANLender = 110, PANOfLender1 = 111,
                     NameOfLender1 = 112, PANOfLender2 = 113, NameOfLender2 = 114, PANOfLender3 = 115,
                     NameOfLender3 = 116, PANOfLender4 = 117, NameOfLender4 = 118, WhthrContrPaidToTrustSAF = 119,
                     NameOfSAF = 120, DtFromSAF = 121, DtToSAF = 122, AmntRepdSAF = 123, AvrgRateSAFPrc3yrs = 124,
                     AmtTaxDedSAF = 125, GrsTotalInclSAF = 126, SDRecNo = 127;
inline constexpr int Count = 128;
} // namespace Corr24Sal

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

// The row arithmetic of the salary details over the correction's salary
// grid: no 80CCH columns, the gross total including the superannuation
// repayment without the fund's answer.
tds::salary::SalaryArithmetic Corr24SalaryArithmetic();
// Empties and lays out flxSal: 128 columns, headings of the text, the
// column number and the serial (the regime column's words those of the
// year end, SD::regimeHeading), 19 empty data rows.
void SetCorr24SalaryCols(tds::ui::FlexGrid& flxSal, int yearEnd);
// The first named row whose SD record number another row repeats (0 when
// none); the repeating row in `duplicateRow`.
int FindCorr24DuplicateSDRecNo(const tds::ui::FlexGrid& flxSal, int* duplicateRow = nullptr);
// SetTotal_SalaryDetails on one row of flxSal, or on every row for -1.
void SetCorr24SalaryTotals(tds::ui::FlexGrid& flxSal, int row, int yearEnd);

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
    tds::nonsalary::ChallanGridEditor* challans() const { return challans_.get(); }
    // The salary tab's keys and cell editor (the salary details page over
    // the correction's columns).
    tds::salary::SalaryDetailsGrid* salary() const { return salary_; }
    // The perquisite tab (never shown): Flx2, its editor and its save.
    Corr24PerqPage* perqs() const { return perqs_; }
    // The window's one-cell copy buffer, shared by its grids.
    QString& cellClipboard() { return copied_; }
    // The window's tip panel, shown on the page of the grid it is about.
    QLabel* tipLabel() const { return tipLabel_; }

    void attach() override;
    void SetGrdCols() override;
    void SetSal_GrdCols() override;
    bool LoadDeducteeDetails_Salary() override;
    bool SaveSalaryDetails() override;
    bool StoredRow(const tds::ui::FlexGrid& grid, int row) const override;
    bool CheckDupSDRecNo() override;
    bool LoadDeducteeDetails() override;
    bool SaveDeducteeDetails() override;
    bool LoadChallanDetails() override;
    bool SaveChallanDetails() override;
    bool CheckDupChSrNo() override;
    bool CheckDupDDRecNo() override;
    void Settotals_Deductee() override;
    void SetTotals_Challan() override;
    void SetChallanTotalsByMode() override;
    void SetTotals_Salary(bool wholeGrid) override;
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
    // False when nothing was chosen.
    bool challanLookup(int row);
    bool employeeLookup(int row);
    bool rowAboveHasChallan(int row) const;
    bool deleteRow(tds::ui::FlexGrid& grid, int row, const char* place);
    void listAt(int row, int col, int& left, int& top) const;
    // Whether a key typed into the deductee grid's cell opens its pick list
    // there (and so Enter on it when it is empty).
    bool listOpens(int row, int col) const;

    Frm24_Q_NewLatest& w_;
    std::unique_ptr<tds::nonsalary::ChallanGridEditor> challans_;
    QStringList challanRowBuffer_;
    int challanRow_ = -1, challanCol_ = -1;
    QStringList rowBuffer_;
    QString copied_;
    bool committing_ = false;
    QString loadedKey_;   // the statement whose rows the deductee grid holds
    std::unique_ptr<Corr24SalaryHost> salaryHost_;
    tds::salary::SalaryDetailsGrid* salary_ = nullptr;   // a child of this object
    Corr24PerqPage* perqs_ = nullptr;                      // a child of this object
    QFrame* tip_ = nullptr;                                // picTip, a child of the window
    QLabel* tipLabel_ = nullptr;
};

} // namespace tds::revised
