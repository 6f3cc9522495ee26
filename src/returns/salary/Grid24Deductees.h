#pragma once
// The employee deduction page of the salary statement editor: the grid
// `flx` of the statement's deduction rows, each tied to a challan of the
// statement by its serial. Typing in a cell either opens a pick list that
// fills the row (challan, section, employee, reason) or the floating editor
// `TxtGrd`, which filters the keys by column and, when it loses the focus,
// checks and formats its text into the cell, recomputes the row's tax total
// (and the section 80C group of the older salary columns) and refreshes the
// totals under the grid. Its keys give the rates of the row's challan
// (Ctrl+F1), row deletion (Shift+Delete, at once in the table), cell copy
// and paste, row copy, paste and insertion and the find window.
//
// The page loads and saves through Grid24Data; the host gives it the
// statement, the connection and the window's services.
#include "returns/salary/Grid24EditPage.h"

class QKeyEvent;

namespace tds::salary::grid24 {

class Grid24Deductees : public Grid24EditPage {
    Q_OBJECT
public:
    Grid24Deductees(Grid24Host& host, const Grid24Controls& controls, QObject* parent = nullptr);

    // ---- layout, load, save
    void SetGrdCols();
    // Loads the statement's rows; a failure is logged (rows loaded so far
    // stay).
    void LoadDeducteeDetails();
    // Stores the grid; false (after the logger told the user) when the save
    // was rolled back. Then the challans' sums of their rows.
    bool SaveDeducteeDetails();
    // False (after its message, with the cursor on the first row of the
    // pair) when two rows of a challan share a DD record number.
    bool CheckDupDDRecNo();
    // "&Save": the check, then the save.
    bool CmdSaveDed_Click();
    // "New &Deductee...": the employee master for the current row's
    // employee, or for a new one.
    void CmdNewD_Click();

    // ---- rows
    // Shift+Delete after its question: the stored row goes in a
    // transaction of its own; false (told) when it could not go, and then
    // the grid row stays.
    bool DeleteCurrentDeducteeRow();
    // "Delete Rows" for one row: its stored row; false (told by the
    // caller) on failure.
    bool DeleteDeductee(int row, QString* error = nullptr);
    void SetDedDetRecNo(long long challanSerial);

    // ---- tips
    QString TipText(int col, int row) const;
    void SetToolTipDed_Flx(int col, bool show);

    // ---- handlers (connected to the grid and its editor; the rest are
    // Grid24EditPage's)
    void flx_KeyPress(QKeyEvent* event);
    void typed(int keyAscii) override;
    void TxtGrd_GotFocus();

protected:
    EditRule ruleOf(int col) const override;
    bool storeTyped(int row, int col, const QString& text) override;
    void refreshTotals() override { SetTotals(); }
    void showCellTip() override;
    void shiftDelete() override;
    bool pageKey(int key, Qt::KeyboardModifiers modifiers) override;
    void afterEditorEnter() override;

private:
    void enterMove();
    // Each look-up: whether an entry was chosen.
    bool challanLookup();
    bool employeeLookup();
    // The section or reason list for the column, on a row whose row above
    // has its challan.
    bool listLookup(int col, QString (Grid24Host::*pick)(int left, int top));
    void growAfterWrite();
    void taxAmountsFromRates();
    void copyRow();
    void pasteRow();
    bool rowAboveHasChallan(int row) const;
};

} // namespace tds::salary::grid24
