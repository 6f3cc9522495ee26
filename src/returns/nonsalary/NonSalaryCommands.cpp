#include "returns/nonsalary/NonSalaryCommands.h"

#include <QDialog>
#include <QEvent>
#include <QVBoxLayout>

#include "masters/FrmDedtr.h"
#include "masters/frmBSR.h"
#include "masters/frmLister.h"
#include "platform/ui/dialogs.h"
#include "returns/nonsalary/DeducteeTab.h"
#include "returns/nonsalary/EditorServices.h"
#include "returns/nonsalary/ImportExportPrint.h"
#include "returns/nonsalary/Frm2627_Q_NewLatest.h"
#include "shell/Dispatcher.h"

namespace {

// Ends the dialog that holds the deductor master when the master closes
// itself (its Close button).
class CloseWatcher : public QObject {
public:
    CloseWatcher(QWidget* watched, QDialog* dialog) : QObject(dialog), dialog_(dialog) { watched->installEventFilter(this); }
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) dialog_->accept();
        return QObject::eventFilter(watched, event);
    }
private:
    QDialog* dialog_;
};

// The deductor master shown modally over the editor; a deductor made there
// can then be chosen in the deductor box.
void showDeductorMasterModal(QWidget* owner) {
    QDialog dialog(owner);
    auto* master = new tds::masters::FrmDedtr(&dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(master);
    dialog.setWindowTitle(master->windowTitle());
    dialog.resize(master->sizeHint().expandedTo(master->size()));
    new CloseWatcher(master, &dialog);
    tds::ui::showModal(dialog);
}

} // namespace

void RegisterNonSalaryCommands() {
    using tds::shell::Dispatcher;
    auto& s = tds::nonsalary::editorServices();
    s.showDeductors = [](int left, int top, bool byName) {
        return tds::masters::frmLister::ShowDeductors(left, top, byName);
    };
    s.showSection = [](int left, int top, const QString& yearEnd, const QString& form) {
        return tds::masters::frmLister::ShowSection(left, top, yearEnd, form);
    };
    s.showBanks = [](int left, int top, bool nameFlag) { return tds::masters::frmBSR::ShowBanks(left, top, nameFlag); };
    s.showBranches = [](int left, int top, bool byName, long bankCode) {
        return tds::masters::frmBSR::ShowBranches(left, top, byName, int(bankCode));
    };
    s.showDeductorMaster = showDeductorMasterModal;
    tds::nonsalary::RegisterDeducteeTab();
    tds::nonsalary::RegisterImportExportPrintCommands();
    Dispatcher::registerEditor(Dispatcher::Editor::NonSalary, [](const tds::shell::EditorRequest& request) {
        Frm2627_Q_NewLatest::ShowEditor(request);
    });
}
