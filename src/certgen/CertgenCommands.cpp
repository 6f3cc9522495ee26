#include "certgen/CertgenCommands.h"

#include "certgen/clsCertgen.h"
#include "certgen/frm16_Annual_New.h"
#include "shell/Dispatcher.h"

namespace tds::certgen {

void RegisterCertgenCommands() {
    tds::shell::Dispatcher::registerComponent(tds::shell::Dispatcher::kCertificateGenerator,
                                              [] { return std::make_unique<clsCertgen>(); });
    frm16_Annual_New::Register();
}

} // namespace tds::certgen
