#pragma once
// The revised-returns component's one way in, made by the main program for
// every Correction command: the properties in their order, then StartDIZO
// (see tds::shell::ComponentRunFor). Each object is a fresh run.
#include "revised/RevisedState.h"
#include "shell/ComponentRunParts.h"

namespace tds::revised {

// StartDIZO: the window registered for FormName (CorrectionWindows.h),
// returning when it is closed; a name without a window opens nothing.
struct clsDIZO : tds::shell::ComponentRunFor<Run> {
    void StartDIZO() { start(); }
};

} // namespace tds::revised
