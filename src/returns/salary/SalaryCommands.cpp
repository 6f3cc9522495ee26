#include "returns/salary/SalaryCommands.h"

#include "returns/salary/EFile24Command.h"
#include "returns/salary/Frm24_Q_NewLatest.h"
#include "returns/salary/GenEFile24Older.h"
#include "returns/salary/Grid24OlderPlugin.h"
#include "returns/salary/Grid24Plugin.h"
#include "returns/salary/SalaryDetailsPlugin.h"
#include "shell/Dispatcher.h"

namespace tds::salary {

void RegisterSalaryCommands() {
    using tds::shell::Dispatcher;
    InstallSalaryDetails();
    InstallGrid24Pages();
    InstallOlderGridPages();
    RegisterOlderEFileCommand();
    RegisterEFile24Commands();
    // The shell's row of 4009 gives the form tag and caption.
    Dispatcher::registerEditor(Dispatcher::Editor::Salary, [](const tds::shell::EditorRequest& r) {
        Frm24_Q_NewLatest::ShowEditor(r.tag, r.caption);
    });
    Dispatcher::registerEditor(Dispatcher::Editor::OlderSalary, [](const tds::shell::EditorRequest& r) {
        Frm24_Q_NewLatest::ShowOlderEditor(r.tag, r.caption);
    });
}

} // namespace tds::salary
