#include "transfer/TransferCommands.h"

#include "shell/Dispatcher.h"
#include "shell/frmMain.h"
#include "transfer/frmUpdateDataBase.h"
#include "transfer/frm_BackRestMain.h"

namespace tds::transfer {

namespace {
QWidget* mainWindow() { return frmMain::exists() ? frmMain::instance() : nullptr; }
}

void RegisterTransferCommands() {
    using tds::shell::Dispatcher;
    Dispatcher::registerCommand(kBackupCommand, [] { frm_BackRestMain::ShowBackUpRestore(mainWindow()); });
    Dispatcher::registerCommand(kRestoreCommand, [] { frmUpdateDataBase::ShowWindow(mainWindow()); });
}

} // namespace tds::transfer
