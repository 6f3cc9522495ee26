#pragma once
// The deductee (buyer) page of the non-salary correction window: the grid
// `Flx` of 60 columns (`Col*`), its rows with their update modes ("Add",
// "Update", "Delete", "PAN Update") stored in Deductee_Trans_CORR and seeded
// from the filed Deductee_Trans rows, the challan values copied into the
// rows, the totals, the shading and the challan totals by mode.
//
// It plugs into the window as its CorrectionDeducteeHooks; the window
// installs it by default (RegisterNonSalaryCorrectionWindow).
#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>
#include "returns/nonsalary/DeducteeLookups.h"
#include "returns/nonsalary/DeducteeRows.h"
#include "revised/Frm2627CorrWindow.h"

class QKeyEvent;

namespace tds::revised {

class CorrectionDeducteePage : public CorrectionDeducteeHooks {
public:
    explicit CorrectionDeducteePage(Frm2627_Q_NewLatest& window);

    // ---- columns (SetGrdCols)
    int ColUpdtMode = 0, ColChSrNo = 1, ColBSRCode = 2, ColDtTaxDep = 3, ColChNo = 4, ColSecCode = 5, ColTdsCode = 6,
        ColTotAlloc = 7, ColInterest = 8, ColFee = 9, ColOthers = 10, ColTotal = 11, ColSrNo = 12, ColDeName = 13,
        ColDeCode = 14, ColDeRefNo = 15, ColDeducteeCode = 16, ColPurchaseValue = 17, ColAmtPaid = 18, ColDtPaid = 19,
        ColBookEntry = 20, ColRate = 21, ColTDS = 22, ColSurcharge = 23, ColCess = 24, ColTotTaxDed = 25,
        ColTotTaxDep = 26, ColDtTaxDed = 27, ColDtDepGovt = 28, ColDtCertFurnished = 29, ColSecID = 30, ColCertNo = 31,
        ColGrossingUp = 32, ColRemark = 33, ColResident = 34, ColPermEstablishment = 35, ColCert197No = 36,
        ColInternalSrNo = 37, ColRateAct = 38, ColRemitName = 39, ColAck15CA = 40, ColCountryName = 41,
        ColCash194N = 42, ColCash194N_a = 43, ColCash194N_b = 44, ColCash194N_Coop = 45, ColCash194N_Coop_a = 46,
        ColCash194N_Coop_b = 47, ColOpt115BAC = 48, ColRemitCode = 49, ColCountryCode = 50, ColPAN = 51,
        ColLastDeRefNo = 52, ColLastPAN = 53, ColLastTotTaxDed = 54, ColLastTotTaxDep = 55, ColLastTDS = 56,
        ColLastSurcharge = 57, ColLastCess = 58, ColDDRecNo = 59;
    static constexpr int kCols = 60;
    int CurCol = -1, CurRow = -1;

    void attach() override;
    void SetGrdCols() override;
    bool LoadDeducteeDetails() override;
    bool SaveDeducteeDetails() override;
    bool StoredRow(int row) const override;
    bool CheckDupDDRecNo() override;
    void CopyChallanToDeductees() override;
    void SetTotals_Deductee() override;
    void SetChallanTotalsByMode() override;
    void SetGrdColor() override;
    int RowsOfChallan(const QString& challanSerial) const override;
    int DeleteRows(const std::vector<int>& rows) override;

    // The grid holds the rows of the window's statement as last loaded (the
    // challan totals by mode are computed from it only then).
    bool loadedForCurrentStatement() const;

    void Flx_BeforeEdit(int row, int col);
    void Flx_EnterCell();
    QString ColumnTip(int col) const override;
    void Flx_KeyPress(int& keyAscii);
    // The tip by the cell: a row whose mode is blank takes its mode first.
    void showModeComesFirst(int row, int col);
    // Whether a key typed into the cell opens its pick list there (and so
    // Enter on it when it is empty).
    bool listOpens(int row, int col) const;
    // The grid's keys (Shift+Delete, Ctrl+F, F12, F3, Ctrl+C, Ctrl+V and, on
    // a row with a mode, F7, F8, Delete, F4, F5); `keyCode` 0 when consumed.
    void Flx_KeyDown(int& keyCode, int shift);
    // "&Add New Deductee...": the deductee master, on the current row's
    // deductee when it has one, else for a new deductee of the deductor.
    void CmdNewD_Click();
    // The columns F3 copies and F4 pastes, in their order (48).
    const std::vector<int>& CarriedColumns() const;
    QStringList CopiedRow;   // the row F3 copied
    void Flx_LeaveCell();
    bool commitEditor();
    // The tax chain of an edited row from a step (1 TDS, 2 surcharge, 3
    // cess, 4 total), with the row's own percentages; the total deposited
    // follows the total deducted.
    void RunTaxChain(int row, int fromStep);
    // A changed deductee code: a row of a known section without a rate
    // takes the rate table's rate and its tax.
    void RefreshRate(int row);
    tds::nonsalary::TaxChainColumns taxColumns() const;
    tds::nonsalary::DeducteeLookupColumns lookupColumns() const;
    tds::nonsalary::DeducteeLookupContext lookupContext();
    // Enter: the next entry column of the row, in the grid's entry order.
    void moveOnEnter(int row, int col);
    int editorLength(int col) const;
    // Enter in the cell editor: the column it goes to by the window's form
    // (-1: none, the editor stays open).
    int editorEnterColumn(int col) const;
    bool rowStepAfterCommit(int col) const;

private:
    QString statementKey() const;
    // The statement's rows into the grid (throws: the load then lays the
    // grid out again); returns how many name a deductee no longer in the
    // master.
    int readRows();
    // Stores the grid's rows in one transaction, the numbers into the grid
    // after the commit (throws with nothing stored).
    void storeRows();
    void editorKey(QKeyEvent* e);
    bool isAmountColumn(int col) const;

    Frm2627_Q_NewLatest& w_;
    // The context of the page's connections to the window's widgets.
    QObject connections_;
    QString loadedKey_;
    // The statement whose rows without a master were last told of: a load
    // of the same statement again tells nothing.
    QString orphansToldKey_;
    bool committing_ = false;
    mutable std::vector<int> carried_;
};

} // namespace tds::revised
