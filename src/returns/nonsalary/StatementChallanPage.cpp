#include "returns/nonsalary/StatementChallanPage.h"

namespace tds::nonsalary {

void StatementChallanPage::Flx1_KeyDown(int key, Qt::KeyboardModifiers modifiers, bool* swallowed) {
    challanGrid_->keyDown(key, modifiers, swallowed);
}

bool StatementChallanPage::CheckDupChSrNo() { return challanGrid_->checkDuplicateSerials(); }

void StatementChallanPage::startChallanGrid(ChallanGridSetup setup, QObject* parent) {
    setup.rowClipboard = &challanRowCopy_;
    setup.leftRow = &challanLeftRow_;
    setup.leftCol = &challanLeftCol_;
    setup.totals = [this] { SetTotals_Challan(); };
    setup.colours = [this] { SetGrdColor(); };
    setup.deleteRow = [this](int row) { return DeleteChallan(row); };
    setup.find = [this] { mnuFind_Click(); };
    window_ = setup.window;
    challans_ = setup.grid;
    challanGrid_ = new ChallanGridEditor(std::move(setup), parent);
    challanGrid_->connectSignals();
}

bool StatementChallanPage::saveChallanPage() {
    return CheckDupChSrNo() && SaveChallanDetails();
}

StatementGridMenuSetup StatementChallanPage::challanMenuSetup() {
    StatementGridMenuSetup s;
    s.window = window_;
    s.challans = challans_;
    s.challanEditor = challanGrid_;
    s.deleteChallanRows = [this](const std::vector<int>& rows) {
        return DeleteRowsInTurn(rows, [this](int row) { return DeleteChallan(row); });
    };
    s.challanTotals = [this] { SetTotals_Challan(); };
    s.totalsAfterDelete = true;
    return s;
}

} // namespace tds::nonsalary
