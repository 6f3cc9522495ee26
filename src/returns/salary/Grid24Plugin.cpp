// The employee deduction, challan and perquisite pages inside the salary
// statement editor.
#include "returns/salary/Grid24Plugin.h"

#include <QLabel>
#include <QPushButton>
#include "masters/deductee/FrmDedtee.h"
#include "returns/salary/Frm24Columns.h"
#include "returns/salary/Frm24_Q_NewLatest.h"
#include "returns/salary/Grid24Columns.h"
#include "returns/salary/Grid24Pages.h"
#include "returns/salary/SalaryDetailsGrid.h"

namespace tds::salary {

// The window addresses the same cells through its own column numbers.
static_assert(DedCol::Count == grid24::Ded::Count && DedCol::ChSrNo == grid24::Ded::ChSrNo &&
              DedCol::DtPayCredit == grid24::Ded::DtPayCredit && DedCol::DtDeduction == grid24::Ded::DtDeduction &&
              DedCol::AmtPaid == grid24::Ded::AmtPaid && DedCol::TotTaxDeducted == grid24::Ded::TotDeducted &&
              DedCol::HiddenDecode == grid24::Ded::HiddenDecode && DedCol::InternalSrNo == grid24::Ded::InternalSrNo &&
              DedCol::DDRecNo == grid24::Ded::DDRecNo);

namespace {

class WindowHost : public grid24::Grid24Host {
public:
    explicit WindowHost(Frm24_Q_NewLatest& w) : w_(w) {}

    grid24::Statement statement() const override {
        return {w_.DeductorCode, w_.PrevYear, w_.QuarterNo, w_.FormTag};
    }
    int currentPage() const override { return w_.currentPage(); }
    QWidget* window() const override { return &w_; }
    void showStatus(const QString& caption) override { w_.showStatus(caption); }
    void showProgress(int value, int maximum) override { w_.showProgress(value, maximum); }
    void openEditor(tds::ui::FlexGrid& grid, grid24::CellEditor& editor, int keyAscii, bool rightAligned) override {
        w_.Set_Text(&grid, &editor, keyAscii, rightAligned);
    }
    bool deleteSalaryRow(tds::ui::FlexGrid& flxSal, int row) override {
        // The salary page deletes a row with the employee's rows that hang on it.
        if (auto* page = w_.findChild<SalaryDetailsGrid*>()) return page->DeleteSalary(row);
        return Grid24Host::deleteSalaryRow(flxSal, row);
    }

private:
    Frm24_Q_NewLatest& w_;
};

// Lives as long as the window: the host and the pages.
class Grid24Instance : public QObject {
public:
    explicit Grid24Instance(Frm24_Q_NewLatest& w) : QObject(&w), host(w) {
        grid24::Grid24Controls c;
        c.flx = w.flx;
        c.TxtGrd = w.TxtGrd;
        c.Flx1 = w.Flx1;
        c.TxtGrd1 = w.TxtGrd1;
        c.Flx2 = w.Flx2;
        c.flxSal = w.flxSal;
        c.picTip = w.picTip;
        c.lblTip = w.lblTip;
        c.lblDedAmtPaid = w.lblDedAmtPaid;
        c.lblTotTDS = w.lblTotTDS;
        c.lblTotSurcharge = w.lblTotSurcharge;
        c.lblTotEdCess = w.lblTotEdCess;
        c.lblTDSTot = w.lblTDSTot;
        c.lblTotChallan = w.lblTotChallan;
        c.lblChTDSTot = w.lblChTDSTot;
        c.lblChTotDed = w.lblChTotDed;
        pages = new grid24::Grid24Pages(host, c, this);
    }
    WindowHost host;
    grid24::Grid24Pages* pages = nullptr;
};

} // namespace

void InstallGrid24Pages() {
    // "New &Deductee..." opens the deductee master over the editor.
    grid24::Grid24Host::setEmployeeMasterOpener(
        [](long drCode, QWidget* owner, long deCode) { FrmDedtee::ShowForm(drCode, owner, deCode); });
    Frm24_Q_NewLatest::addExtension([](Frm24_Q_NewLatest& w) {
        if (w.older()) return;   // the older editor has pages of its own
        if (!w.flx || !w.Flx1) return;
        auto* instance = new Grid24Instance(w);
        grid24::Grid24Deductees* d = instance->pages->deductees();
        grid24::Grid24Challans* c = instance->pages->challans();
        grid24::Grid24Perqs* p = instance->pages->perqs();
        grid24::Grid24Menu* m = instance->pages->menu();
        w.hooks.SetGrdCols = [d] { d->SetGrdCols(); };
        w.hooks.SetChlCols = [c] { c->SetChlCols(); };
        if (p) w.hooks.SetPerqCols = [p] { p->SetPerqCols(); };
        w.hooks.SetGrdColor = [d] { d->SetGrdColor(); };
        w.hooks.LoadDeducteeDetails = [d] { d->LoadDeducteeDetails(); };
        w.hooks.LoadChallanDetails = [c] { c->LoadChallanDetails(); };
        w.hooks.SaveDeducteeDetails = [d] { return d->SaveDeducteeDetails(); };
        w.hooks.SaveChallanDetails = [c] { return c->SaveChallanDetails(); };
        w.hooks.CheckDupDDRecNo = [d] { return d->CheckDupDDRecNo(); };
        w.hooks.CheckDupChSrNo = [c] { return c->CheckDupChSrNo(); };
        w.hooks.SetTotals = [d] { d->SetTotals(); };
        w.hooks.SetTotals_Challan = [c] { c->SetTotals_Challan(); };
        w.hooks.SetChlDedTotals = [c] { c->SetChlDedTotals(); };
        w.hooks.CmdNewD_Click = [d] { d->CmdNewD_Click(); };
        w.hooks.mnuVerifyPAN_Click = [m] { m->mnuVerifyPan_Click(); };
        if (w.mnuShort) m->attach(w.mnuShort, w.mnuPrintChallan, w.mnuPasteExcel, w.mnuVerifySeparator, w.mnuVerifyPAN);
    });
}

} // namespace tds::salary
