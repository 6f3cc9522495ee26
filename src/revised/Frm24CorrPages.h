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
#include "revised/Corr24Columns.h"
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

// The 24Q correction's challan grid: its columns (as the window's
// SetChlCols lays them out), its differences, and the deductee columns the
// challan totals by mode read.
CorrChallanColumns Corr24ChallanColumns();
CorrChallanOptions Corr24ChallanOptions();
CorrModeColumns Corr24ModeColumns();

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
