#include "masters/MasterCommands.h"

#include "masters/FrmDedtr.h"
#include "masters/frmMasterGroup.h"
#include "shell/Dispatcher.h"
#include "shell/frmMain.h"

namespace tds::masters {

void RegisterMasterCommands() {
    using tds::shell::Dispatcher;
    Dispatcher::registerCommand(kGroupsCommand, [] { frmMasterGroup::ShowModeless(frmMain::existing()); });
    Dispatcher::registerCommand(kDeductorsCommand, [] { FrmDedtr::ShowWindow(frmMain::existing()); });
}

} // namespace tds::masters
