#pragma once
// Hooks the certificate windows into the main window's command dispatcher:
// "&Acknowledgement Details" (4029) opens frmAckDetails modally over the
// main window, "Form 16&A Certificate" (4020) the one modeless frmCertNo,
// "Form No. 12BA" (5008) the one modeless frm12BA, Print > TDS Forms
// (5004-5006) the statement print selection frmSelDed. The main
// program calls this once, before start-up.

namespace tds::certificates {

inline constexpr int kCertificateNumbersCommand = 4020;
inline constexpr int kAcknowledgementCommand = 4029;
inline constexpr int kForm12BACommand = 5008;
// Print > TDS Forms: the statement reports of Forms 24, 26 and 27.
inline constexpr int kStatementPrint24Command = 5004;
inline constexpr int kStatementPrint26Command = 5005;
inline constexpr int kStatementPrint27Command = 5006;
// Print > TCS Forms (the program started for collectors): Form 27EQ.
inline constexpr int kStatementPrint27ECommand = 5011;

void RegisterCertificateCommands();

} // namespace tds::certificates
