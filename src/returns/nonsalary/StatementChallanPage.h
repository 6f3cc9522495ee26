#pragma once
// The challan page of a non-salary statement window, as the regular editor
// (over CHALLAN_TRANS) and the correction window (over CHALLAN_TRANS_CORR)
// both have it: the grid's keys, typing and cell editor are one
// ChallanGridEditor, completed here with the window's own routines (its
// totals, shading and delete of a stored challan, over its tables), and the
// serial check and the save button run the same way. The grids' pop-up menu
// comes with it (StatementGridMenuEntries).
#include <Qt>

#include "returns/nonsalary/ChallanGridEditor.h"
#include "returns/nonsalary/StatementGridMenu.h"

class QObject;
class QWidget;

namespace tds::nonsalary {

class StatementChallanPage : public StatementGridMenuEntries {
public:
    // ---- the window's own, over its tables
    // False when it failed (told, logged): nothing moves on.
    virtual bool SaveChallanDetails() = 0;
    virtual void SetTotals_Challan() = 0;
    virtual void SetGrdColor() = 0;
    // Shift+Delete of a challan row, after its question: its stored row
    // deleted; false when refused (entries name it) or failed, told, and
    // the row stays.
    virtual bool DeleteChallan(int row) = 0;

    // ---- shared
    void Flx1_KeyDown(int key, Qt::KeyboardModifiers modifiers, bool* swallowed = nullptr);
    // False (after its message, cursor on the repeated row) when two
    // challans share a serial.
    bool CheckDupChSrNo();
    ChallanGridEditor& challanGrid() { return *challanGrid_; }

protected:
    // Runs the challan grid given the window's grid, columns and one-cell
    // clipboard in `setup`; its totals, shading, stored-row delete and find
    // are the routines above, its row copy and cell left the page's own.
    void startChallanGrid(ChallanGridSetup setup, QObject* parent);
    // The save button: the serial check, then the save.
    bool saveChallanPage();
    // The grid menu's setup with the challan page's part filled in: the
    // window, the challan grid and its amount check, the totals, and the
    // challans' delete row by row (DeleteChallan) with the totals after it.
    // The window adds its deductee grid and the grid of the page showing.
    StatementGridMenuSetup challanMenuSetup();

    ChallanGridEditor* challanGrid_ = nullptr;
    // The challan grid's own state: the row copied with F3, the cell last
    // left.
    QStringList challanRowCopy_;
    int challanLeftRow_ = -1, challanLeftCol_ = -1;

private:
    QWidget* window_ = nullptr;
    tds::ui::FlexGrid* challans_ = nullptr;
};

} // namespace tds::nonsalary
