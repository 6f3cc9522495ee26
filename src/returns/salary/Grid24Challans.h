#pragma once
// The challan page of the salary statement editor: the grid `Flx1` of the
// statement's challans (CHALLAN_TRANS rows of form "24"), one challan a row,
// typed through the floating editor `TxtGrd1` (amounts, dates, numbers, the
// bank and branch lists on F2) or through the grid's own lists ("TDS
// deposited by Book Entry", "Minor Head of Challan", "Type of Tax
// Applicable"); its keys delete a row at once in the table (Shift+Delete),
// copy, paste and insert rows and open the find window. The rows are loaded
// and stored through Grid24Data.
#include "returns/salary/Grid24EditPage.h"

class QKeyEvent;

namespace tds::salary::grid24 {

class Grid24Challans : public Grid24EditPage {
    Q_OBJECT
public:
    Grid24Challans(Grid24Host& host, const Grid24Controls& controls, QObject* parent = nullptr);

    // ---- layout, load, save, totals
    void SetChlCols();
    // Loads the statement's challans; a failure is logged.
    void LoadChallanDetails();
    // Stores the grid; false (after the logger told the user) when the save
    // was rolled back.
    bool SaveChallanDetails();
    // False (after its message, with the cursor on the later row) when two
    // challans share a serial.
    bool CheckDupChSrNo();
    // "&Save": the check, then the save.
    bool CmdSaveChl_Click();
    // Each row's "Total Tax Deposit" and the label under the grid.
    void SetTotals_Challan();
    // Each challan's sums of the deduction rows that name it.
    void SetChlDedTotals();

    // ---- rows
    // "Delete Rows" for one row: its stored challan; false on failure.
    bool DeleteChallan(int row, QString* error = nullptr);

    // ---- tips
    QString TipText(int col, int row) const;
    void SetToolTip1_Flx1();

    // ---- handlers (the rest are Grid24EditPage's)
    void Flx1_KeyPress(QKeyEvent* event);
    void typed(int keyAscii) override;
    void Flx1_LeaveCell();
    void Flx1_CellChanged(int row, int col);
    void TxtGrd1_GotFocus();
    void TxtGrd1_KeyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    EditRule ruleOf(int col) const override;
    bool storeTyped(int row, int col, const QString& text) override;
    void refreshTotals() override { SetTotals_Challan(); }
    void showCellTip() override { SetToolTip1_Flx1(); }
    void shiftDelete() override;
    bool pageKey(int key, Qt::KeyboardModifiers modifiers) override;

private:
    void enterMove();
    bool sectionLookup();   // false: nothing chosen
    // The bank, then its branch: the BSR code; or the bank's name.
    QString pickBsr();
    QString pickBankName();
};

} // namespace tds::salary::grid24
