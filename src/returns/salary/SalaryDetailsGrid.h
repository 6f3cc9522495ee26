#pragma once
// The salary details page of the salary statement editor (Annexure II of the
// last quarter): the 130-column grid `flxSal` with its headings and column
// tips, its keys (copy and paste of cells and rows, insert, clear, delete,
// Enter walking the entry columns, the employee pick list, Ctrl+F1 tax), its
// floating cell editor `txtGrd3` with the entry rules of each column, the
// recomputation of a row after every entry, "Clear Entries", the SD record
// number check and the save.
//
// The page is self-contained: it takes the grid and its controls, and asks
// the window for the statement key, the connection and the window's own
// services through SalaryDetailsHost, so that it runs (and is tested) without
// the window. SalaryDetailsPlugin.cpp installs it on every editor window.
#include <functional>
#include <vector>
#include <QObject>
#include <QPointer>
#include <QString>
#include "returns/salary/Grid24EditKeys.h"
#include "returns/salary/SalaryDetailsData.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>

class QAbstractButton;
class QKeyEvent;

namespace tds::ui {
class CellEditor;
class FlexGrid;
} // namespace tds::ui

namespace tds::salary {

// What the page needs of the window around it. Only statement() must be
// given; the rest default to doing without.
class SalaryDetailsHost {
public:
    virtual ~SalaryDetailsHost() = default;
    // The statement being edited (deductor, year end, quarter).
    virtual StatementKey statement() const = 0;
    // The shared connection (DIZO_Main's by default).
    virtual db::Connection& connection();
    // The year end the tax tables are chosen by: the program's selected year
    // (DIZO_Main::PrevEnd), else the statement's.
    virtual QString taxYear() const;
    // Tips show only while the salary page is the one showing.
    virtual bool salaryPageShowing() const { return true; }
    // The employee pick list at a screen position in twips: the chosen
    // employee's DeCode, or "" when cancelled.
    virtual QString pickEmployee(int leftTwips, int topTwips) { return {}; }
    // Enter on an empty name moves on to "Form 27A Details".
    virtual void focusForm27AButton() {}
    // Shading of the computed columns of the window's grids.
    virtual void shadeGrids() {}
    // "Loading..." / "Saving..." in the status label; "" hides it and the
    // progress bar.
    virtual void showStatus(const QString& caption) {}
    virtual void showProgress(int value, int maximum) {}
    // The window's find window over the grid (F12, Ctrl+F).
    virtual void showFind();
    // The window's one-cell copy buffer, shared by its grids.
    virtual QString& copiedCellText();

    tds::ui::FlexGrid* grid = nullptr;   // set by the page

private:
    QString copied_;
};

// The controls of the page. The grid is required; an editor and a tip box
// are made when not given; the check box and the button are optional (the
// window may run its own Save button through the hooks).
struct SalaryDetailsControls {
    tds::ui::FlexGrid* grid = nullptr;       // flxSal
    tds::ui::CellEditor* editor = nullptr;   // txtGrd3
    QFrame* tip = nullptr;                   // picTip
    QLabel* tipLabel = nullptr;              // lblTip
    QCheckBox* clearEntries = nullptr;       // ChkSalClear "Clear Entries"
    QAbstractButton* save = nullptr;         // cmdSaveSalary "&Save"
    // The totals under the grid (optional): lbltotalsalary "Total Salary :"
    // and lbltottax "Total Taxable Amount :".
    QLabel* totalSalary = nullptr;
    QLabel* totalTaxable = nullptr;
};

// What a typed character does in a column, and the cell editor's rules.
enum class SalaryEntry { None, Text, Amount, List, Lookup };
using SalaryKeys = grid24::EditKeys;
// OptionalPan: a PAN the row may go without (a landlord's, a lender's): an
// emptied cell is stored empty, anything typed is checked as PanCheck does.
enum class SalaryCommit { Formatted, AsTyped, DateCheck, PanCheck, OptionalPan, Cap80CCG };
struct SalaryEntryRule {
    SalaryKeys keys = SalaryKeys::Free;
    int maxLength = 0;   // 0: no limit
    SalaryCommit commit = SalaryCommit::AsTyped;
    QString refusal;     // the PAN check's message when not the usual one
    bool refusalIcon = true;
};
// The rule of these keys, length and commit, with the usual PAN refusal.
SalaryEntryRule SalaryRule(SalaryKeys keys, int maxLength, SalaryCommit commit);

// The salary grid's layout as its keys and editor see it: the tables of
// the entry (what a key opens, where Enter goes, the editor's rules) and the
// columns with a part in them. regular() is the main editor's salary
// details; the 24Q correction gives its own tables to the same page.
struct SalaryEntryLayout {
    int columns = SD::Count;
    SalaryArithmetic arithmetic = SalaryArithmetic::regular();
    SalaryTaxColumns tax = SalaryTaxColumns::regular();
    std::function<SalaryEntry(int col)> entry;
    // Enter in the grid: the next column, -1 for none.
    std::function<int(int col)> gridNext;
    // Enter on these columns with an empty cell leaves the grid for the
    // "Form 27A" button (where a row being entered has an empty employee,
    // Enter opens the list instead, as a Space does); Enter on
    // `nextRowCols` goes to `nextRowCol` of the next row.
    std::vector<int> leaveWhenEmpty, nextRowCols;
    int nextRowCol = SD::Name;
    // Enter in the editor: the next column, -1 where the editor stays open.
    std::function<int(int col)> editorNext;
    std::function<SalaryEntryRule(int col)> rule;
    std::vector<int> copiedColumns;    // F3 / F4
    std::vector<int> noSelectOnFocus;  // the editor keeps the caret there
    // Commit follow-ups: the 80C family recomputed (the 80CCC column,
    // `arithmetic.ccc80`, first held to the year's rule, Deduction80CCC), a
    // date copied, the salary total of the current and previous employers,
    // the columns after which the row moves down.
    std::vector<int> family80C;
    int dateFrom = -1, dateTo = -1;
    int salaryTotalAfter = -1, salaryTotal = -1, salaryCurrent = -1, salaryPrevious = -1;
    std::vector<int> rowStepCols;
    // The update mode: a row whose mode is empty takes nothing but its mode
    // (-1: the grid has none); the columns Ctrl+V and Delete leave alone; F4
    // pastes only into rows of `pasteMode` (case ignored; "" any row) and
    // on the last row keeps an empty row below.
    int modeCol = -1;
    std::vector<int> keptCols;
    QString pasteMode;
    bool pasteKeepsEmptyRow = false;
    // The modes a filed row's list offers ("a|b"), named by the tip that a
    // row's mode comes first.
    QString filedModes;
    // Before a list column is edited (the mode list of a row).
    std::function<void(tds::ui::FlexGrid&, int row, int col)> beforeListEdit;
    // The employee chosen in a row (the look-up).
    std::function<bool(db::Connection&, const StatementKey&, QStringList&, long long deCode)> fillEmployee;
    // Shift+Delete: the stored row behind a grid row (throws when it cannot
    // go), and whether the SD numbers are renumbered after.
    std::function<void(db::Connection&, const StatementKey&, const QStringList&)> deleteStored;
    bool renumberAfterDelete = true;
    // Tips: whether a column's tip shows when its cell is entered, its text.
    std::function<bool(int col)> tipShown;
    std::function<QString(int col)> tipText;

    static SalaryEntryLayout regular();
};

class SalaryDetailsGrid : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kWindowName = "Frm24_Q_NewLatest";

    SalaryDetailsGrid(SalaryDetailsHost& host, const SalaryDetailsControls& controls, QObject* parent = nullptr);
    SalaryDetailsGrid(SalaryDetailsHost& host, const SalaryDetailsControls& controls, SalaryEntryLayout layout,
                      QObject* parent = nullptr);
    const SalaryEntryLayout& layout() const { return layout_; }
    ~SalaryDetailsGrid() override;

    tds::ui::FlexGrid* grid() const { return grid_; }
    tds::ui::CellEditor* editor() const { return editor_; }
    QFrame* tipBox() const { return tip_; }
    QLabel* tipLabel() const { return tipLabel_; }

    // ---- layout and loading
    // Empties the grid and lays out its 130 columns and 20 rows.
    void SetSal_GrdCols();
    // Fills the laid-out grid: the deductor's employees, then the stored
    // rows, or the quarter's deduction rows. Stored rows come with their
    // derived columns and looks worked as SetTotals_Salary works them (in
    // one pass over the rows before they go into the grid): the next
    // SetTotals_Salary(-1) works only the rows written since. A failure is thrown (the rows filled so far stay), so
    // that the caller can stop entering the page.
    void LoadSalaryPage();

    // ---- rows
    SalaryRows rows() const;
    void setRows(SalaryRows rows);
    SalaryRow rowAt(int row) const;
    // Writes the cells of a row that differ.
    void writeRow(int row, const SalaryRow& cells);

    // ---- computation
    // Brings the derived columns of a row up to date, with the looks of the
    // cells its regime counts at less than entered or counts left blank;
    // -1 every row, 0 none; then the totals under the grid.
    void SetTotals_Salary(int row);
    // The totals under the grid, of every row as it stands: the total
    // salary and the total taxable income.
    void ShowSalaryTotals();
    // The row's income tax, surcharge and cess. For a year end the tax
    // module has no table the user is told so (on demand every time, after
    // an entry once) and nothing is written; returns false then.
    bool CalculateTax(int row, bool onDemand);
    // Whether the row's tax is the program's own (TaxIsComputed of the data):
    // recomputed when an input of the row changes. One typed by hand stays
    // until Ctrl+F1, which works from any column of the row.
    bool TaxIsComputed(int row) const;
    // After a change to a row: its derived columns, then, where its tax was
    // the program's before the change, the tax again and the totals with it.
    // Every way a row changes (an entry, Delete, Ctrl+V, a list, the
    // employee's pick, F4) ends here.
    // A tax typed by hand stays, and the surcharge, rebate and cess that
    // followed the tax before the change follow the tax shown.
    struct TaxBefore {
        bool computed = false;
        std::vector<int> following;
    };
    // The row's tax before a change; an entry into a tax cell (`enteredCol`)
    // makes that cell typed.
    TaxBefore taxBefore(int row, int enteredCol = -1) const;
    void RowChanged(int row, const TaxBefore& before);

    // ---- checks, save, deletion
    // False (after its message, with the cursor on the repeated number)
    // when two rows share an SD record number.
    bool CheckDupSDRecNo();
    // Stores the grid; false when nothing was stored (the user has been
    // told: a row without an employee, or the failure logged).
    bool SaveSalaryDetails();
    // The Save button: the SD record number check, then the save.
    bool CmdSaveSalary_Click();
    // Shift+Delete after the question: the stored row and the employee's
    // dependent rows go in one transaction, then the grid row.
    void DeleteRow(int row);
    // "Delete Rows" of the pop-up menu for one row: the stored row and the
    // employee's dependent rows; false (logged) when they could not go.
    bool DeleteSalary(int row);
    void SetSalDetRecNo();
    // "Clear Entries".
    void ChkSalClear_Click();

    // ---- tips
    // The tip of a column for a row (column 96 shows the row's net tax and
    // total TDS).
    QString TipText(int col, int row) const;
    void SetToolTip_Flx(int col, bool visible);
    // Why the row's regime does not count the cell ("" when it counts).
    QString notCountedReason(int row, int col) const;
    QString blankCellReason(int row, int col) const;

    // ---- event handlers (connected to the grid and the editor)
    void flxSal_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void flxSal_KeyPress(QKeyEvent* event);
    void flxSal_DblClick();
    void flxSal_LeaveCell();
    void flxSal_LostFocus();
    void FlxSal_EnterCell();
    void txtGrd3_GotFocus();
    void txtGrd3_KeyPress(QKeyEvent* event);
    void txtGrd3_LostFocus();

    // The cell last left (written by the cell-leave handler).
    int EditCol = 0;
    int EditRow = 0;

private:
    void connectSignals();
    void typed(int keyAscii, QKeyEvent* event);
    void enterMove();
    void pickEmployee();
    void openEditor(int keyAscii, bool rightAligned);
    void commit();
    void finishCommit(int row, const TaxBefore& before);
    bool isTaxCell(int col) const;
    void copyRow();
    bool pasteRow();   // false: the user kept the row as it was
    void insertRow();
    void logError(const QString& message, const char* place) const;
    void logError(const std::exception& e, const char* place) const;
    StatementKey key() const { return host_.statement(); }
    // What SetTotals_Salary does to a row, in two halves: its derived
    // columns worked (giving back what its regime counts of its claimed
    // cells), and those cells' looks and blank figures shown in grid row r.
    // A load works its rows before they go into the grid, then shows them.
    void workRow(SalaryRow& cells, int year, std::vector<LimitedCell>& limited) const;
    void showLooks(int r, const std::vector<LimitedCell>& limited);

    bool modeEmpty(int row) const;
    // A row being entered: with its mode where the grid has modes, else one
    // holding an entry. Enter on its empty employee opens the list; on a
    // blank row's it goes on (out of the grid).
    bool rowBegun(int row) const;
    // The tip by the cell: a row whose mode is blank takes its mode first.
    void showModeComesFirst(int col);
    bool inList(const std::vector<int>& cols, int col) const;

    SalaryDetailsHost& host_;
    SalaryEntryLayout layout_;
    tds::ui::FlexGrid* grid_;
    tds::ui::CellEditor* editor_;
    QPointer<QFrame> tip_;
    QPointer<QLabel> tipLabel_;
    QPointer<QCheckBox> clearEntries_;
    QPointer<QLabel> totalSalary_, totalTaxable_;
    // The cells the regime's rule looks at (none where the layout has no
    // regime): the cells whose looks showLooks sets.
    const std::vector<int> claimed_;
    // The rows as the load worked them, sharing their cells with the grid's
    // until one is written; given up by the next SetTotals_Salary(-1) and
    // by any new layout or rows.
    std::vector<SalaryRow> worked_;
    QStringList copiedRow_;
    TaxBefore copiedTax_;
    int listRow_ = -1, listCol_ = -1;   // the cell a list is editing
    TaxBefore listTax_;
    bool escaped_ = false;
    bool committing_ = false;
    bool clearing_ = false;
    QString toldNoTaxTable_;   // the year end already told about after an entry
};

} // namespace tds::salary
