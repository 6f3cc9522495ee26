#pragma once
// The pop-up menu of the salary statement editor's grids and its commands,
// which act on the grid of the page showing: the employee deductions (1),
// the challans (2) or the salary details (6). "Delete Rows" deletes each
// selected row's stored row at once and empties the grid rows whose stored
// row went; "Clear" and "Fill" write the selection's cells; "Find..." and
// "Series..." open their windows over the grid; "Round" turns amounts into
// whole rupees; "Verify PAN" opens the tax department's jurisdiction page.
// "Print Challan" and "Paste from Excel" are the window's own items, placed
// in the menu among these.
#include <functional>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include "platform/ui/grid.h"
#include "returns/salary/Grid24Host.h"

class QAction;

namespace tds::salary::grid24 {

class Grid24Challans;
class Grid24Deductees;

// What differs between the editors that share the menu.
struct Grid24MenuOptions {
    // "Functions" ("Round") and "Verify PAN" in the menu.
    bool functions = true;
    // The window named in the error log.
    QString windowName = QLatin1String(Grid24Page::kWindowName);
    // "Delete Rows" for one row: its stored row (true when it went, or the
    // row had none; false with the reason). When empty the pages delete.
    std::function<bool(tds::ui::FlexGrid& grid, int row, QString* error)> deleteRow;
    // Columns of a grid that "&Clear" and "&Down" leave as they are (the
    // rows' keys); none when empty.
    std::function<bool(const tds::ui::FlexGrid& grid, int col)> keptColumn;
};

class Grid24Menu : public QObject {
    Q_OBJECT
public:
    Grid24Menu(Grid24Host& host, const Grid24Controls& controls, Grid24Deductees* deductees, Grid24Challans* challans,
               QObject* parent = nullptr, Grid24MenuOptions options = {});

    // Builds the commands into `menu` and orders its items: "Print Challan",
    // "F&ill" ("&Down", "&Series..."), "&Delete Rows", "&Clear", "&Find...",
    // "Paste from Excel", then, with the options' functions, "Functions"
    // ("Round") and "Verify PAN". The window's items may be null; a
    // separator of its own is made where none is given.
    void attach(QMenu* menu, QAction* printChallan = nullptr, QAction* pasteExcel = nullptr,
                QAction* verifySeparator = nullptr, QAction* verifyPan = nullptr);
    QMenu* menu() const { return menu_; }

    // A right press on a grid's data rows (or below them): the items the
    // grid offers, then the menu at the pointer.
    void mouseDown(tds::ui::FlexGrid* grid, Qt::MouseButton button, int x, int y);
    // The grid the commands act on: that of the page showing, or, when the
    // pages stand alone, the one the menu was last opened over.
    tds::ui::FlexGrid* commandGrid() const;
    void setCommandGrid(tds::ui::FlexGrid* grid) { lastGrid_ = grid; }

    void mnuClear_Click();
    void mnuDelRows_Click();
    void mnuFill_Down_Click();
    void mnuFill_Series_Click();
    void mnuFind_Click();
    void mnufuncRound_Click();
    void mnuVerifyPan_Click();

    QAction* mnuFill_Down = nullptr;
    QAction* mnuFill_Series = nullptr;
    QAction* mnuDelRows = nullptr;
    QAction* mnuClear = nullptr;
    QAction* mnuFind = nullptr;
    QAction* mnufuncRound = nullptr;
    QAction* mnuPrintChallan = nullptr;
    QAction* mnuPasteExcel = nullptr;
    QAction* mnuSep4 = nullptr;
    QAction* mnuVerifyPan = nullptr;

private:
    bool deleteStoredRow(tds::ui::FlexGrid& grid, int row, QString* error);
    QWidget* owner(tds::ui::FlexGrid* grid) const;
    std::function<bool(int col)> kept(const tds::ui::FlexGrid& grid) const;

    Grid24Host& host_;
    Grid24Controls c_;
    Grid24MenuOptions options_;
    QPointer<Grid24Deductees> deductees_;
    QPointer<Grid24Challans> challans_;
    QPointer<QMenu> menu_;
    QPointer<tds::ui::FlexGrid> lastGrid_;
};

} // namespace tds::salary::grid24
