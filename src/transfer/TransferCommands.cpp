#include "transfer/TransferCommands.h"

#include "shell/Dispatcher.h"
#include "shell/frmMain.h"
#include "transfer/frmUpdateDataBase.h"
#include "transfer/frm_BackRestMain.h"

namespace tds::transfer {

void RegisterTransferCommands() {
    using tds::shell::Dispatcher;
    Dispatcher::registerCommand(kBackupCommand, [] { frm_BackRestMain::ShowBackUpRestore(frmMain::existing()); });
    Dispatcher::registerCommand(kRestoreCommand, [] { frmUpdateDataBase::ShowWindow(frmMain::existing()); });
}

} // namespace tds::transfer
