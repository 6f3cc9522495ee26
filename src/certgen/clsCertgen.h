#pragma once
// The certificate generator's one way in, made by the main program for each
// of its two certificate commands (4019 "Form &16 Certificate", 5007 "Form
// &16AA Certificate"): the properties in their order, then StartF16 (see
// tds::shell::ComponentRunFor). Each object is a fresh run.
#include "certgen/CertgenState.h"
#include "shell/ComponentRunParts.h"

namespace tds::certgen {

// StartF16: for FormName exactly "16" or "16AA" the generator window,
// modally, returning when it is closed; any other name opens nothing.
struct clsCertgen : tds::shell::ComponentRunFor<Run> {
    void StartF16() { start(); }
};

} // namespace tds::certgen
