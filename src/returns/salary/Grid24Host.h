#pragma once
// What the employee deduction, challan and perquisite grids of the salary
// statement editor need of the window around them (Grid24Host), the
// controls they work on (Grid24Controls), and what the pages share
// (Grid24Page): the error logging, the totals labels, the shading and the
// tip panel.
//
// The pages run without the window: a test or another window gives them a
// host with the statement and the controls. Everything but statement() has
// a default that does what the editor window does (the shared connection,
// the program's pick lists, the selected year for rates).
#include <functional>
#include <exception>
#include <QObject>
#include <QPointer>
#include <QString>
#include "returns/salary/Grid24Data.h"

class QFrame;
class QLabel;
class QWidget;

namespace tds::ui {
class CellEditor;
class FlexGrid;
} // namespace tds::ui

namespace tds::salary::grid24 {

using tds::ui::CellEditor;

class Grid24Host {
public:
    virtual ~Grid24Host() = default;

    // The statement being edited.
    virtual Statement statement() const = 0;
    // The connection the rows are read and written on (DIZO_Main's).
    virtual db::Connection& connection();
    // The year end whose rates Ctrl+F1 takes: the program's selected one.
    virtual QString ratesYear() const;
    // Whether the statement's deductor is a government deductor (the book
    // entry of a challan whose section is chosen is then "Y").
    virtual bool governmentDeductor() const;

    // The page of the window showing (1 deductees, 2 challans, 4
    // perquisites, 6 salary details); -1 when the pages stand alone, when
    // every page counts as showing.
    virtual int currentPage() const { return -1; }
    bool pageShowing(int page) const {
        const int p = currentPage();
        return p < 0 || p == page;
    }
    // Owner of boxes and lists; the pick lists open at its left edge plus
    // the cell's offset in the grid.
    virtual QWidget* window() const { return nullptr; }

    // "Loading..." / "Saving..." in the status label, "" hides it and the
    // progress bar; the progress bar's value.
    virtual void showStatus(const QString& caption) {}
    virtual void showProgress(int value, int maximum) {}

    // The pick lists (positions in twips); each returns the chosen key, ""
    // when cancelled. The defaults are the program's lists.
    virtual QString pickChallan(int left, int top);
    virtual QString pickEmployee(int left, int top);
    virtual QString pickSection(int left, int top);
    virtual QString pickReason(int left, int top);
    virtual QString pickBank(int left, int top, bool returnName);
    virtual QString pickBranch(int left, int top, int bankCode);
    // "New &Deductee...": the employee master over the window, for the
    // employee (0: a new one of the deductor). The default runs the opener
    // registered with setEmployeeMasterOpener, when there is one.
    virtual void editEmployee(int deCode);

    // Lays a grid's floating editor over its current cell: the cell's text,
    // or the one above when it is empty and the row is not the first; the
    // typed character replaces it unless it is a space.
    virtual void openEditor(tds::ui::FlexGrid& grid, CellEditor& editor, int keyAscii, bool rightAligned);

    // The one-cell copy buffer that the window's grids share.
    virtual QString& copiedCellText() { return copied_; }

    // "Delete Rows" on the salary details grid: the stored row of a grid
    // row and what goes with it; false when it could not be deleted (the
    // user has been told). The default deletes the statement's stored
    // salary row named in the row's "InternalSrNo".
    virtual bool deleteSalaryRow(tds::ui::FlexGrid& flxSal, int row);

    // The deductee master's window, as the program registers it (the
    // editors' library does not carry the masters' windows).
    using EmployeeMasterOpener = std::function<void(long drCode, QWidget* owner, long deCode)>;
    static void setEmployeeMasterOpener(EmployeeMasterOpener opener);

private:
    QString copied_;
};

// The controls of the pages; any may be null where a page does without it
// (the grids of the page itself are required).
struct Grid24Controls {
    tds::ui::FlexGrid* flx = nullptr;       // employee deduction grid
    CellEditor* TxtGrd = nullptr;           // its editor
    tds::ui::FlexGrid* Flx1 = nullptr;      // challan grid
    CellEditor* TxtGrd1 = nullptr;          // its editor
    tds::ui::FlexGrid* Flx2 = nullptr;      // perquisite grid
    tds::ui::FlexGrid* flxSal = nullptr;    // salary details grid (shading, pop-up menu)
    QFrame* picTip = nullptr;               // tip panel
    QLabel* lblTip = nullptr;               // its text
    // Totals under the deduction grid.
    QLabel* lblDedAmtPaid = nullptr;
    QLabel* lblTotTDS = nullptr;
    QLabel* lblTotSurcharge = nullptr;
    QLabel* lblTotEdCess = nullptr;
    QLabel* lblTDSTot = nullptr;
    QLabel* lblTotChallan = nullptr;
    // Totals on the challan page.
    QLabel* lblChTDSTot = nullptr;
    QLabel* lblChTotDed = nullptr;
};

// What the pages share.
class Grid24Page : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kWindowName = "Frm24_Q_NewLatest";

    const Grid24Controls& controls() const { return c_; }
    Grid24Host& host() const { return host_; }

    // The deduction rows' totals and the labels under both grids.
    void SetTotals();
    // Tints the computed columns of the grids.
    void SetGrdColor();

protected:
    Grid24Page(Grid24Host& host, const Grid24Controls& controls, QObject* parent);

    // To the error logger with the window's name before the place.
    void logError(const QString& message, const char* place) const;
    void logError(const std::exception& e, const char* place) const;
    // "number-description", as the savers report.
    static QString saveErrorText(const std::exception& e);

    // The tip panel under a grid's current cell with the text; shifted
    // 1000 twips to the left when it would pass the grid's right edge and
    // `keepInsideGrid` is set.
    void showTip(tds::ui::FlexGrid& grid, const QString& text, bool keepInsideGrid);
    void hideTip();
    // Where a pick list opens for the current cell (twips).
    void listPosition(tds::ui::FlexGrid& grid, int& left, int& top) const;
    // A pick list opened there: `pick` is given the position.
    QString pickAt(tds::ui::FlexGrid& grid, const std::function<QString(int left, int top)>& pick) const;
    // Feeds the host's progress bar while a load or save walks its rows.
    Progress progress();

    Grid24Host& host_;
    Grid24Controls c_;
};

} // namespace tds::salary::grid24
