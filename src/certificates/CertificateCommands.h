#pragma once
// Hooks the certificate windows into the main window's command dispatcher:
// "&Acknowledgement Details" (4029) opens frmAckDetails modally over the
// main window. The main program calls this once, before start-up.

namespace tds::certificates {

inline constexpr int kAcknowledgementCommand = 4029;

void RegisterCertificateCommands();

} // namespace tds::certificates
