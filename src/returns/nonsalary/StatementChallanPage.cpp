#include "returns/nonsalary/StatementChallanPage.h"

namespace tds::nonsalary {

void StatementChallanPage::Flx1_KeyDown(int key, Qt::KeyboardModifiers modifiers, bool* swallowed) {
    challanGrid_->keyDown(key, modifiers, swallowed);
}

bool StatementChallanPage::CheckDupChSrNo() { return challanGrid_->checkDuplicateSerials(); }

void StatementChallanPage::startChallanGrid(ChallanGridSetup setup, QObject* parent) {
    setup.totals = [this] { SetTotals_Challan(); };
    setup.colours = [this] { SetGrdColor(); };
    setup.deleteRow = [this](int row) { return DeleteChallan(row); };
    setup.find = [this] { mnuFind_Click(); };
    challanGrid_ = new ChallanGridEditor(std::move(setup), parent);
    challanGrid_->connectSignals();
}

void StatementChallanPage::saveChallanPage() {
    if (!CheckDupChSrNo()) return;
    SaveChallanDetails();
}

} // namespace tds::nonsalary
