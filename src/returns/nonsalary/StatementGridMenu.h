#pragma once
// The pop-up menu of the non-salary statement windows' two grids, the
// deductee and the challan grid, as the regular editor and the correction
// window both run it: "Fill &Down", "Fill &Series", "&Clear", "&Delete Rows",
// "&Find" and "Paste from Excel" act on the grid of the page showing (none
// on the other pages). An amount column of the challan grid takes only
// amounts. Each window gives how its stored rows are deleted.
#include <array>
#include <functional>
#include <vector>
#include <QString>

class QAction;
class QObject;
class QWidget;
namespace tds::ui { class FlexGrid; }

namespace tds::nonsalary {

class ChallanGridEditor;

struct StatementGridMenuSetup {
    QWidget* window = nullptr;   // owner of the questions and the find window
    tds::ui::FlexGrid* deductees = nullptr;
    tds::ui::FlexGrid* challans = nullptr;
    ChallanGridEditor* challanEditor = nullptr;   // its amount check
    std::function<tds::ui::FlexGrid*()> currentGrid;
    // "&Delete Rows" after its question: deletes the stored rows of the
    // given grid rows; returns how many of them, from the first, are gone
    // (their grid rows are then emptied).
    std::function<int(const std::vector<int>& rows)> deleteDeducteeRows;
    std::function<int(const std::vector<int>& rows)> deleteChallanRows;
    // The challan totals, after "&Clear" on the challan grid and, when
    // `totalsAfterDelete`, after its "&Delete Rows".
    std::function<void()> challanTotals;
    bool totalsAfterDelete = false;
};

// Each row in turn until one is refused or fails (told by `deleteRow`):
// how many went, from the first.
int DeleteRowsInTurn(const std::vector<int>& rows, const std::function<bool(int row)>& deleteRow);

class StatementGridMenu {
public:
    explicit StatementGridMenu(StatementGridMenuSetup setup);

    void fillDown();
    void fillSeries();
    void clear();
    void deleteRows();
    void find();
    void pasteExcel();

private:
    // False (after the message) when an amount column of the challan grid
    // is given a text that is no amount.
    bool accepts(const tds::ui::FlexGrid* grid, int col, const QString& text) const;

    StatementGridMenuSetup s_;
};

// The menu's entry points, named once for every window with the two grids:
// the window gives its menu (`gridMenu`), and connectGridMenu wires its
// actions to them.
class StatementGridMenuEntries {
public:
    virtual ~StatementGridMenuEntries() = default;

    void mnuFill_Down_Click() { gridMenu().fillDown(); }
    void mnuFill_Series_Click() { gridMenu().fillSeries(); }
    void mnuClear_Click() { gridMenu().clear(); }
    void mnuDelRows_Click() { gridMenu().deleteRows(); }
    void mnuFind_Click() { gridMenu().find(); }
    void mnuPasteExcel_Click() { gridMenu().pasteExcel(); }

protected:
    virtual StatementGridMenu gridMenu() = 0;
    // The entries as the menu's actions run them: Fill Down, Fill Series,
    // Delete Rows, Clear, Find, Paste from Excel; a failure is logged under
    // the window's name and the entry's ("Frm2627_Q_NewLatest- mnuClear_Click").
    std::array<std::function<void()>, 6> gridMenuCommands(const QString& logName);
    // Each action runs its entry (gridMenuCommands).
    void connectGridMenu(QObject* context, const QString& logName, QAction* fillDown, QAction* fillSeries,
                         QAction* delRows, QAction* clear, QAction* find, QAction* pasteExcel);
};

} // namespace tds::nonsalary
