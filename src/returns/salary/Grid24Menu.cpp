/*
 * Builds the pop-up menu that the salary grids share and carries out its commands on whichever
 * grid is current. attach() has to run first: it orders the items, keeps pointers to them and
 * connects the ones it makes. mouseDown() then remembers the pressed grid, sets the items to suit
 * it and opens the menu. Each command asks commandGrid() for its grid and does nothing when that
 * is null. "Clear", "Down" and "Delete Rows" work through shared tds::returns helpers, and a
 * deletion reaches the stored row through deleteStoredRow().
 */
#include "returns/salary/Grid24Menu.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include "platform/core/values.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "returns/salary/Grid24Challans.h"
#include "returns/salary/Grid24Deductees.h"
#include "returns/common/GridMenu.h"
#include "shell/DIZO_Lookups.h"
#include "shell/frmFind.h"
#include "shell/frmSeries.h"
#include "shell/modError.h"

namespace tds::salary::grid24 {

using tds::ui::FlexGrid;
using tds::ui::MsgButtons;
using tds::ui::MsgIcon;
using tds::ui::MsgResult;

// The controls are copied, but the host is held by reference and must outlive the menu. The two
// pages sit in QPointers, so a page already destroyed tests as null in deleteStoredRow().
Grid24Menu::Grid24Menu(Grid24Host& host, const Grid24Controls& controls, Grid24Deductees* deductees,
                       Grid24Challans* challans, QObject* parent, Grid24MenuOptions options)
    : QObject(parent), host_(host), c_(controls), options_(std::move(options)), deductees_(deductees),
      challans_(challans) {}

void Grid24Menu::attach(QMenu* menu, QAction* printChallan, QAction* pasteExcel, QAction* verifySeparator,
                        QAction* verifyPan) {
    // actions() returns a list of its own, so removing items while walking it is harmless.
    // removeAction() does not delete them, which lets the window's items be added again below.
    menu_ = menu;
    // The window's items are taken out and put back in the menu's order.
    for (QAction* a : menu->actions()) menu->removeAction(a);
    const auto named = [](QAction* a, const char* name) {
        a->setObjectName(QLatin1String(name));
        return a;
    };
    mnuPrintChallan = printChallan;
    if (printChallan) menu->addAction(printChallan);
    QMenu* fill = menu->addMenu(QStringLiteral("F&ill"));
    fill->menuAction()->setObjectName(QStringLiteral("mnuFill"));
    mnuFill_Down = named(fill->addAction(QStringLiteral("&Down")), "mnuFill_Down");
    mnuFill_Series = named(fill->addAction(QStringLiteral("&Series...")), "mnuFill_Series");
    named(menu->addSeparator(), "mnuSep1");
    mnuDelRows = named(menu->addAction(QStringLiteral("&Delete Rows")), "mnuDelRows");
    mnuClear = named(menu->addAction(QStringLiteral("&Clear")), "mnuClear");
    named(menu->addSeparator(), "mnuSep2");
    mnuFind = named(menu->addAction(QStringLiteral("&Find...")), "mnuFind");
    named(menu->addSeparator(), "mnuSep3");
    mnuPasteExcel = pasteExcel;
    if (pasteExcel) menu->addAction(pasteExcel);
    // Without the functions mnuSep4, mnuVerifyPan and mnufuncRound stay null, which is why
    // mouseDown() tests the first two before using them.
    if (options_.functions) {
        QMenu* functions = menu->addMenu(QStringLiteral("Functions"));
        functions->menuAction()->setObjectName(QStringLiteral("mnuFunc"));
        mnufuncRound = named(functions->addAction(QStringLiteral("Round")), "mnufuncRound");
        connect(mnufuncRound, &QAction::triggered, this, &Grid24Menu::mnufuncRound_Click);
        if (verifySeparator) menu->addAction(verifySeparator);
        else verifySeparator = named(menu->addSeparator(), "mnuSep4");
        mnuSep4 = verifySeparator;
        mnuVerifyPan = verifyPan;
        if (verifyPan) menu->addAction(verifyPan);
    }

    // Only the items made here are connected; the window's own items keep the connections their
    // owner gave them.
    connect(mnuFill_Down, &QAction::triggered, this, &Grid24Menu::mnuFill_Down_Click);
    connect(mnuFill_Series, &QAction::triggered, this, &Grid24Menu::mnuFill_Series_Click);
    connect(mnuDelRows, &QAction::triggered, this, &Grid24Menu::mnuDelRows_Click);
    connect(mnuClear, &QAction::triggered, this, &Grid24Menu::mnuClear_Click);
    connect(mnuFind, &QAction::triggered, this, &Grid24Menu::mnuFind_Click);
}

void Grid24Menu::mouseDown(FlexGrid* grid, Qt::MouseButton button, int x, int y) {
    try {
        // Row 0 is the caption row, where no command applies.
        if (button != Qt::RightButton || !grid || grid->MouseRow() == 0) return;
        // Remembered before the menu is tested, so commandGrid() can answer with this grid even
        // when there is no menu to open.
        lastGrid_ = grid;
        if (!menu_) return;
        const QClipboard* cb = QGuiApplication::clipboard();
        if (mnuPasteExcel) mnuPasteExcel->setEnabled(cb && !cb->text().isEmpty());
        const bool challan = grid == c_.Flx1;
        if (mnuPrintChallan) mnuPrintChallan->setVisible(challan);
        if (mnuSep4) mnuSep4->setVisible(!challan);
        if (mnuVerifyPan) mnuVerifyPan->setVisible(!challan);
        menu_->popup(grid->mapToGlobal(QPoint(x, y)));
    } catch (...) {
        // No menu then.
    }
}

// Page -1 means the pages stand alone, so the last pressed grid answers; being a QPointer it turns
// null when that grid is destroyed. A page without a grid of this menu gives null, and the command
// then does nothing.
FlexGrid* Grid24Menu::commandGrid() const {
    switch (host_.currentPage()) {
    case -1: return lastGrid_;
    case 1: return c_.flx;
    case 2: return c_.Flx1;
    case 6: return c_.flxSal;
    default: return nullptr;
    }
}

// The returned function holds the grid by reference and this object by pointer, so it may be used
// only while both live. An empty function means that no column is kept.
tds::returns::KeptColumn Grid24Menu::kept(const FlexGrid& grid) const {
    if (!options_.keptColumn) return {};
    return [this, &grid](int col) { return options_.keptColumn(grid, col); };
}

QWidget* Grid24Menu::owner(FlexGrid* grid) const { return host_.window() ? host_.window() : grid->window(); }

void Grid24Menu::mnuClear_Click() {
    FlexGrid* g = commandGrid();
    if (g) tds::returns::menuClearSelection(host_.window(), *g, kept(*g));
}

// The options' own deletion goes first and, when set, answers for all grids; the pages are asked
// only without it. The salary page gives no error text, so a row it refuses is kept without a
// reason.
bool Grid24Menu::deleteStoredRow(FlexGrid& grid, int row, QString* error) {
    if (options_.deleteRow) return options_.deleteRow(grid, row, error);
    if (&grid == c_.flx && deductees_) return deductees_->DeleteDeductee(row, error);
    if (&grid == c_.Flx1 && challans_) return challans_->DeleteChallan(row, error);
    if (&grid == c_.flxSal) return host_.deleteSalaryRow(grid, row);
    return true;
}

void Grid24Menu::mnuDelRows_Click() {
    FlexGrid* g = commandGrid();
    if (!g) return;
    // A row whose stored row is still there keeps its cells, so that the
    // grid never hides a row the table still has.
    QStringList kept;
    QString firstError;
    // The callback's answer decides each row by itself. If rows 3, 4 and 5 are selected and only 4
    // fails, 4 is kept and the log text ends with "(rows kept: 4)", after the first reason found.
    tds::returns::menuDeleteRowsEach(host_.window(), *g, [&](int row) {
        QString error;
        if (deleteStoredRow(*g, row, &error)) return true;
        kept << QString::number(row);
        if (firstError.isEmpty()) firstError = error;
        return false;
    });
    if (!kept.isEmpty() && !firstError.isEmpty())
        modError::LogError(firstError + QStringLiteral(" (rows kept: ") + kept.join(QStringLiteral(", ")) +
                               QStringLiteral(")"),
                           options_.windowName + QStringLiteral(" - mnuDelRows_Click"), 0);
}

void Grid24Menu::mnuFill_Down_Click() {
    FlexGrid* g = commandGrid();
    if (g) tds::returns::menuFillDown(*g, {}, kept(*g));
}

void Grid24Menu::mnuFill_Series_Click() {
    FlexGrid* g = commandGrid();
    if (g) frmSeries::ShowSeriesWindow(owner(g), g);
}

void Grid24Menu::mnuFind_Click() {
    try {
        FlexGrid* g = commandGrid();
        if (g) frmFind::ShowFindWindow(owner(g), g);
    } catch (...) {
    }
}

void Grid24Menu::mnufuncRound_Click() {
    FlexGrid* g = commandGrid();
    if (!g || g == c_.Flx1) return;   // challan amounts stay as deposited
    // Each cell of the selection is rewritten, so 1250.60 becomes 1251.
    const FlexGrid::Range r = g->selectedRange();
    for (int row = r.row1; row <= r.row2; ++row)
        for (int col = r.col1; col <= r.col2; ++col)
            g->setTextMatrix(row, col,
                             tds::values::roundRupees(tds::values::numericValue(g->TextMatrix(row, col))).toShortString());
}

void Grid24Menu::mnuVerifyPan_Click() {
    FlexGrid* g = commandGrid();
    if (!g || (g != c_.flx && g != c_.flxSal)) return;
    if (g->Row() >= 1) DIZO_Main::OpenJurisdictionPage();
}

} // namespace tds::salary::grid24
