#pragma once
// The statement-file commands of the salary editor's Form 27A page, plugged
// into the window's hooks (cmdEFile_Click, cmdValidate_Click) of every new
// window by RegisterEFile24Commands():
//
//  - "&Generate e-File...": stores the Form 27A page, sets the deductor's
//    category, insists on the earlier-statement answer and on verified
//    challans, asks for the challan status file (.csi, taken as picked) and
//    the output file (named by DIZO_Main::StatementFileName), writes the statement file, and only when it was written
//    completely records it in FILELOG and hands it to the validation
//    utility;
//  - "&Validate e-File...": starts the validation utility by itself.
//
// Each traps its own failures and hands them to the error logger.
#include <QString>

namespace tds::salary {

class Frm24_Q_NewLatest;

// Adds the window extension that sets the two hooks. Call once, before the
// editor is first opened (with the editor's other registrations).
void RegisterEFile24Commands();

void cmdEFile24(Frm24_Q_NewLatest& w);
void cmdValidate24(Frm24_Q_NewLatest& w);

} // namespace tds::salary
