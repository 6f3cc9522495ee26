#include "certificates/CertificateCommands.h"

#include "certificates/frm12BA.h"
#include "certificates/frmAckDetails.h"
#include "shell/Dispatcher.h"
#include "shell/frmMain.h"

namespace tds::certificates {

void RegisterCertificateCommands() {
    using tds::shell::Dispatcher;
    Dispatcher::registerCommand(kAcknowledgementCommand, [] {
        frmAckDetails::ShowWindow(frmMain::exists() ? frmMain::instance() : nullptr);
    });
    Dispatcher::registerCommand(kForm12BACommand, [] {
        frm12BA::ShowF12BA(frmMain::exists() ? frmMain::instance() : nullptr);
    });
}

} // namespace tds::certificates
