// The salary details page inside the salary statement editor.
#include "returns/salary/SalaryDetailsPlugin.h"

#include <memory>
#include <QLabel>
#include <QPushButton>
#include "masters/frmLister.h"
#include "returns/salary/Frm24Columns.h"
#include "returns/salary/Frm24_Q_NewLatest.h"
#include "returns/salary/SalaryDetailsGrid.h"

namespace tds::salary {

static_assert(SalCol::Count == SD::Count && SalCol::Name == SD::Name && SalCol::Regime == SD::Regime &&
              SalCol::Category == SD::Category && SalCol::HiddenDecode == SD::HiddenDecode &&
              SalCol::InternalSrNo == SD::InternalSrNo && SalCol::SDRecNo == SD::SDRecNo &&
              SalCol::EmpFrom == SD::EmpFrom && SalCol::EmpTo == SD::EmpTo);

namespace {

class WindowHost : public SalaryDetailsHost {
public:
    explicit WindowHost(Frm24_Q_NewLatest& w) : w_(w) {}

    StatementKey statement() const override { return {w_.DeductorCode, w_.PrevYear, w_.QuarterNo}; }
    bool salaryPageShowing() const override { return w_.currentPage() == 6; }
    QString pickEmployee(int left, int top) override {
        return tds::masters::frmLister::ShowDeductees(left, top, true, w_.DeductorCode);
    }
    void focusForm27AButton() override {
        if (w_.cmd27ANew) w_.cmd27ANew->setFocus();
    }
    void shadeGrids() override {
        if (w_.hooks.SetGrdColor) w_.hooks.SetGrdColor();
    }
    void showStatus(const QString& caption) override { w_.showStatus(caption); }
    void showProgress(int value, int maximum) override { w_.showProgress(value, maximum); }

private:
    Frm24_Q_NewLatest& w_;
};

// Lives as long as the window: the host and the page.
class SalaryDetailsInstance : public QObject {
    Q_OBJECT
public:
    explicit SalaryDetailsInstance(Frm24_Q_NewLatest& w) : QObject(&w), host(w) {
        SalaryDetailsControls controls;
        controls.grid = w.flxSal;
        controls.editor = w.txtGrd3;
        controls.tip = w.picTip;
        controls.tipLabel = w.lblTip;
        controls.clearEntries = w.ChkSalClear;   // the window runs its own Save button through the hooks
        controls.totalSalary = w.lbltotalsalary;
        controls.totalTaxable = w.lbltottax;
        page = new SalaryDetailsGrid(host, controls, this);
    }
    WindowHost host;
    SalaryDetailsGrid* page = nullptr;
};

} // namespace

void InstallSalaryDetails() {
    Frm24_Q_NewLatest::addExtension([](Frm24_Q_NewLatest& w) {
        if (w.older()) return;   // the older editor has pages of its own
        // One page a window, however often the page was installed.
        if (!w.flxSal || w.findChild<SalaryDetailsInstance*>(QString(), Qt::FindDirectChildrenOnly)) return;
        auto* instance = new SalaryDetailsInstance(w);
        SalaryDetailsGrid* page = instance->page;
        w.hooks.SetSal_GrdCols = [page] { page->SetSal_GrdCols(); };
        w.hooks.LoadSalaryPage = [page] { page->LoadSalaryPage(); };
        w.hooks.SetTotals_Salary = [page](int row) { page->SetTotals_Salary(row); };
        w.hooks.CheckDupSDRecNo = [page] { return page->CheckDupSDRecNo(); };
        w.hooks.SaveSalaryDetails = [page] { return page->SaveSalaryDetails(); };
    });
}

} // namespace tds::salary

#include "SalaryDetailsPlugin.moc"
