/*
 * Gathers the component's start-up registrations in one call: the dispatcher receives a factory
 * for the component's object, and the windows and file commands then add themselves through their
 * own register functions.
 */
#include "revised/RevisedCommands.h"

#include "revised/Corr24FileCommands.h"
#include "revised/Frm16QCorr.h"
#include "revised/Frm24CorrWindow.h"
#include "revised/Frm24qFile.h"
#include "revised/Frm24qWindow.h"
#include "revised/Frm2627CorrWindow.h"
#include "revised/clsDIZO.h"
#include "shell/Dispatcher.h"

namespace tds::revised {

void RegisterRevisedCommands() {
    // The dispatcher is handed a factory, not a ready object, so no clsDIZO has to outlive this
    // call.
    tds::shell::Dispatcher::registerComponent(tds::shell::Dispatcher::kRevisedReturns,
                                              [] { return std::make_unique<clsDIZO>(); });
    RegisterNonSalaryCorrectionWindow();
    RegisterSalaryCorrectionWindow();
    RegisterOlderSalaryCorrectionWindow();
    frm24q::RegisterEFileCommand();
    frm16QCorr::Register();
    RegisterSalaryCorrectionCommands();
}

} // namespace tds::revised
