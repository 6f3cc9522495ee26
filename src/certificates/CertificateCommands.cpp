#include "certificates/CertificateCommands.h"

#include "certificates/frm12BA.h"
#include "certificates/frm16A_Q.h"
#include "certificates/frmCertNo.h"
#include "certificates/frmSelDed.h"
#include "certificates/frm16Q.h"
#include "certificates/frm16Q_LastQ.h"
#include "certificates/frmAckDetails.h"
#include "returns/nonsalary/ImportExportPrint.h"
#include "shell/Dispatcher.h"
#include "shell/frmMain.h"

namespace tds::certificates {

void RegisterCertificateCommands() {
    using tds::shell::Dispatcher;
    frm16Q_LastQ::InstallEditorButton();
    frm16Q::InstallEditorButton();
    Dispatcher::registerCommand(kAcknowledgementCommand, [] {
        frmAckDetails::ShowWindow(frmMain::existing());
    });
    // The non-salary editor's certificate button.
    tds::nonsalary::SetCertificateOpener([](int code, const QString& year, const QString& tag, const QString& quarter,
                                            const QString& name, int fQuarter) {
        frm16A_Q::Show_16A(code, year, tag, quarter, name, fQuarter);
    });
    Dispatcher::registerCommand(kCertificateNumbersCommand, [] {
        frmCertNo::ShowWindow(frmMain::existing());
    });
    Dispatcher::registerCommand(kStatementPrint24Command, [] { frmSelDed::ShowForm(QStringLiteral("24")); });
    Dispatcher::registerCommand(kStatementPrint26Command, [] { frmSelDed::ShowForm(QStringLiteral("26")); });
    Dispatcher::registerCommand(kStatementPrint27Command, [] { frmSelDed::ShowForm(QStringLiteral("27")); });
    Dispatcher::registerCommand(kStatementPrint27ECommand, [] { frmSelDed::ShowForm(QStringLiteral("27E")); });
    Dispatcher::registerCommand(kForm12BACommand, [] {
        frm12BA::ShowF12BA(frmMain::existing());
    });
}

} // namespace tds::certificates
