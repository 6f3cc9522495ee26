/*
 * Connects the return window with the deductee grid's logic, which reaches the window's widgets,
 * column numbers and statement only through this class. Registration hands the window a factory;
 * the tab it makes builds its grid object at once but wires buttons and menus only in attach. User
 * commands then go from the window's signals to the grid object, while status, totals, tips and
 * progress come back through the methods here. Many of the window's widgets are optional and are
 * tested before use.
 */
#include "returns/nonsalary/DeducteeTab.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include "masters/deductee/FrmDedtee.h"
#include "platform/ui/grid.h"
#include "returns/nonsalary/Frm2627_Q_NewLatest.h"
#include "shell/WindowHelpers.h"

namespace tds::nonsalary {

DeducteeTab::DeducteeTab(Frm2627_Q_NewLatest& window)
    : w_(window), grid_(std::make_unique<DeducteeGrid>(*this)) {}

DeducteeTab::~DeducteeTab() = default;

// Call once, when the window's widgets exist: a second call would connect the commands twice and
// add a second Round entry. The grid object is the context of the connections, so they end when it
// is destroyed.
void DeducteeTab::attach() {
    grid_->attach();
    QObject::connect(w_.CmdNewD, &QPushButton::clicked, grid_.get(), [this] { grid_->CmdNewD_Click(); });
    if (w_.mnuVerifyPan)
        QObject::connect(w_.mnuVerifyPan, &QAction::triggered, grid_.get(), [this] { grid_->mnuVerifyPan_Click(); });
    if (w_.mnuFunc) {
        // "Functions" carries the deductee grid's own commands.
        QMenu* functions = w_.mnuFunc->menu();
        if (!functions) {
            // The window is made the parent because setMenu does not take ownership of the menu.
            functions = new QMenu(&w_);
            w_.mnuFunc->setMenu(functions);
        }
        mnufuncRound_ = functions->addAction(QStringLiteral("Round"));
        mnufuncRound_->setObjectName(QStringLiteral("mnufuncRound"));
        QObject::connect(mnufuncRound_, &QAction::triggered, grid_.get(), [this] { grid_->mnufuncRound_Click(); });
    }
    if (w_.Label6[0])
        w_.Label6[0]->setText(QStringLiteral("F3 - Copy Row, F4 - Paste Row, F5 - Insert Row, Shift + Delete - Delete Row"));
}

void DeducteeTab::SetGrdCols() {
    grid_->SetGrdCols();
    // The key hint goes under the totals, once the window has laid them out.
    if (QLabel* hint = w_.Label6[0]; hint && w_.lblDedTaxDed) {
        hint->adjustSize();
        // bottom() is the last pixel row inside the label: a label at y 100 with height 20 has
        // bottom 119, which puts the hint at 127.
        hint->move(w_.lblDedAmtPaid->x(), w_.lblDedTaxDed->geometry().bottom() + 8);
        hint->show();
    }
}

QWidget* DeducteeTab::window() { return &w_; }
// flx is the deductee grid and Flx1, returned by challanGrid below, the challan grid.
tds::ui::FlexGrid* DeducteeTab::grid() { return w_.flx; }
tds::ui::CellEditor* DeducteeTab::editor() { return w_.TxtGrd; }
tds::ui::FlexGrid* DeducteeTab::challanGrid() { return w_.Flx1; }

// Read from the window at each call, so the result matches the challan grid's layout at that
// moment. The annex fields are the cells that SetChlDedTotals writes; the others are the challan's
// own data.
ChallanGridColumns DeducteeTab::challanColumns() const {
    ChallanGridColumns c;
    c.srNo = w_.ChlColSrNo;
    c.section = w_.ChlColSection;
    c.sectionCode = w_.ChlColSectionCode;
    c.tds = w_.ChlColTax;
    c.surcharge = w_.ChlColSurcharge;
    c.cess = w_.ChlColCess;
    c.interest = w_.ChlColInterest;
    c.fee = w_.ChlColFee;
    c.others = w_.ChlColOthers;
    c.totalDeposit = w_.ChlColTotal;
    c.bankBranchCode = w_.ChlColBSRCode;
    c.depositDate = w_.ChlColChallanDate;
    c.challanNo = w_.ChlColChallanNo;
    c.minorHeadCode = w_.ChlColMinorHeadCode;
    c.annexTotal = w_.ChlColDedTotal;
    c.annexTds = w_.ChlColDedIncomeTax;
    c.annexSurcharge = w_.ChlColDedSurcharge;
    c.annexCess = w_.ChlColDedCess;
    c.internalSrNo = w_.ChlColRowId;
    return c;
}

// A copy of the window's current selection; it does not follow a later change of deductor, year or
// quarter.
DeducteeStatement DeducteeTab::statement() const {
    DeducteeStatement s;
    s.drCode = w_.CurDrCode;
    s.prevYear = w_.CurPrevYear;
    s.formTag = w_.Tag();
    s.quarter = w_.CurQuarterCode;
    s.fQuarter = w_.CurFQuarter;
    return s;
}

// Answers 1 when the window has no tab widget.
int DeducteeTab::currentTab() const { return w_.SSTab ? w_.SSTab->currentIndex() : 1; }

// A reference to the window's own string, so what the caller assigns is kept there.
QString& DeducteeTab::cellClipboard() { return w_.GridCellClipboard; }

// The callbacks hold this object and must not be used after it is gone. begin handles all pending
// events, so the status is painted before the work starts; yield leaves out user input, which Qt
// keeps and delivers later.
DeducteeProgress DeducteeTab::progress() {
    DeducteeProgress p;
    p.begin = [this](const QString& status, int maximum) {
        w_.InitProgress(status, maximum);
        QCoreApplication::processEvents();
    };
    p.step = [this] { w_.StepProgress(); };
    p.end = [this] { w_.EndProgress(); };
    // The window repaints; the user's keys and clicks wait for the load's
    // end (it reads the statement's rows as it goes).
    p.yield = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    return p;
}

// An empty text hides the label.
void DeducteeTab::showStatus(const QString& text) {
    if (!w_.lblStat) return;
    w_.lblStat->setText(text);
    w_.lblStat->adjustSize();
    w_.lblStat->setVisible(!text.isEmpty());
}

void DeducteeTab::showTotals(const DeducteeTotalsCaptions& c) {
    const auto set = [](QLabel* l, const QString& t) {
        if (!l) return;
        l->setText(t);
        l->adjustSize();
    };
    set(w_.lblDedAmtPaid, c.dedAmtPaid);
    set(w_.lblDedTaxDed, c.dedTaxDed);
    set(w_.lbltotTDS, c.totTDS);
    set(w_.lbltotSurcharge, c.totSurcharge);
    set(w_.lbltotEdCess, c.totEdCess);
    set(w_.lblChTotTaxDed, c.chTotTaxDed);
    set(w_.lblTotChallan, c.totChallan);
}

void DeducteeTab::showTip(const QString& text, const QRect& cell) {
    if (!w_.picTip || !w_.lblTip) return;
    // A rectangle without width or height stands for a cell that is not in view.
    if (cell.isEmpty()) {
        w_.picTip->hide();   // a cell out of view: no tip of another cell stays
        return;
    }
    // On the deductee page, in its free room nearest the cell: over no cell
    // and no other control.
    QWidget* page = w_.Frame[1];
    // Reparented only when needed, since setParent hides the widget. The tip must be a child of
    // the page because the cell is given in the page's coordinates below.
    if (w_.picTip->parentWidget() != page) w_.picTip->setParent(page);
    DIZO_Main::ShowTip(w_.picTip, text, QRect(w_.flx->mapTo(page, cell.topLeft()), cell.size()));
}

void DeducteeTab::hideTip() {
    if (w_.picTip) w_.picTip->hide();
}

// The entries are set each time, so that the menu suits this grid whatever state it was left in.
// The position is in the grid's coordinates, and popup returns before the user has chosen.
void DeducteeTab::showMenu(const QPoint& at) {
    if (!w_.mnuShort) return;
    const QString clip = QApplication::clipboard() ? QApplication::clipboard()->text() : QString();
    if (w_.mnuPasteExcel) w_.mnuPasteExcel->setEnabled(!clip.isEmpty());
    if (w_.mnuFunc) w_.mnuFunc->setVisible(true);
    if (w_.mnuPrintChallan) w_.mnuPrintChallan->setVisible(false);
    if (w_.mnuSep4) w_.mnuSep4->setVisible(true);
    if (w_.mnuVerifyPan) w_.mnuVerifyPan->setVisible(true);
    w_.mnuShort->popup(w_.flx->mapToGlobal(at));
}

// Must run before a window asks for its deductee tab, as this supplies the factory.
void RegisterDeducteeTab() {
    deducteePickLists().showDeducteeMaster = [](long drCode, QWidget* owner, long deCode, const QString& formTag) {
        FrmDedtee::ShowForm(drCode, owner, deCode, formTag);
    };
    // The window receives ownership of the tab, which keeps a reference to the window and so must
    // not outlive it.
    Frm2627_Q_NewLatest::SetDeducteeTabFactory(
        [](Frm2627_Q_NewLatest& w) -> std::unique_ptr<DeducteeTabHooks> { return std::make_unique<DeducteeTab>(w); });
}

} // namespace tds::nonsalary
