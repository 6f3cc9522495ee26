#pragma once
// The keys of a deductee grid, for every window that has one: the regular
// editor's grid (DeducteeGrid) and the correction window's page both run
// DeducteeGridKeyDown, each giving its own grid, column numbers and routines.
//
//   Shift+Delete   delete the row (after "Do you want to delete the row?")
//   Ctrl+F, F12    the find window
//   F3             copy the row's carried columns into the row buffer
//   Ctrl+C         copy the cell into the window's one-cell buffer
//   Ctrl+V         paste that buffer into the cell
//   Delete         empty the cell (any modifiers but Shift alone); the total
//                  tax deducted follows
//   F4             paste the row buffer
//   F5             insert a blank row
//   Ctrl+F1        the rate of the rate column (when the window gives one)
//   F7, F8         block copy to the clipboard, clipboard lines pasted down
//                  the column (only a grid with an update-mode column)
//
// A grid with an update-mode column (`DeducteeKeyColumns::mode` >= 0) takes
// the correction's rules: Delete, F4, F5, F7 and F8 act only on a row whose
// mode is not blank; F4 pastes only into an "Add" row (the mode upper-cased,
// untrimmed) and, on the last row, adds a blank row after it; Delete and
// Ctrl+V act only up to `lastKeyEditable`.
//
// Key codes are the old virtual-key numbers (Delete 46, F1 112 .. F12 123,
// letters by their capital) and the modifier mask 1 Shift, 2 Ctrl, 4 Alt.
#include <functional>
#include <vector>
#include <QString>
#include <QStringList>
#include <qnamespace.h>

#include "returns/nonsalary/DeducteeColumns.h"

class QWidget;
namespace tds::ui { class FlexGrid; }

namespace tds::nonsalary {

struct DeducteeKeyColumns {
    int mode = -1;              // the correction's update mode; -1 none
    int lastKeyEditable = -1;   // Delete and Ctrl+V stop after it; -1 none
    int rate = ColRate;
    // Delete of a look-up name empties its code too (-1: no such column).
    int remittanceName = ColRemittanceName, remittanceCode = ColRemittanceCode;
    int countryName = ColCountryName, countryCode = ColCountryCode;
    std::vector<int> carried;   // F3 copies and F4 pastes these, in order
    // The challan serial and the record number a pasted row must not repeat.
    int challanSerial = ColChallanSrNo, recordNumber = ColDDRecNo;
};

struct DeducteeKeySetup {
    QWidget* window = nullptr;         // owner of the question and the find window
    tds::ui::FlexGrid* grid = nullptr;
    DeducteeKeyColumns cols;
    QString* cellClipboard = nullptr;  // shared by the window's grids
    QStringList* rowClipboard = nullptr;
    // Shift+Delete after Yes, before the row leaves the grid: deletes its
    // stored row; false (told) keeps the row in the grid.
    std::function<bool(int row)> deleteStored;
    // After a row left the grid (the row now current).
    std::function<void(int row)> afterRowRemoved;
    // Delete of a cell: the row's total tax deducted again.
    std::function<void(int row)> recomputeTotal;
    std::function<void(int row)> rateKey;   // Ctrl+F1 on the rate column
    std::function<void()> totals;
    std::function<void()> colours;
    // Delete, F4 or F5 on a correction's row whose mode is still blank: the
    // page says that the mode comes first (the key waits for it).
    std::function<void(int row)> modeFirst;
    // The totals after every key but Ctrl+C and Ctrl+V (the regular
    // editor), or only after the keys that change amounts (the correction).
    bool totalsAfterEveryKey = true;
};

// Handles one key press on the grid; `keyCode` becomes 0 when the key was
// consumed. Throws on a failed delete or clipboard step (the caller logs).
void DeducteeGridKeyDown(const DeducteeKeySetup& s, int& keyCode, int shift);

// The old key numbers and modifier mask of a Qt key and its modifiers.
int VirtualKeyOf(int qtKey);
int ShiftMaskOf(Qt::KeyboardModifiers m);

} // namespace tds::nonsalary
