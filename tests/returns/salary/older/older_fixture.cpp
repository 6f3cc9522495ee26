#include "older_fixture.h"

#include "certificates/CertificateCommands.h"
#include "returns/salary/SalaryCommands.h"

namespace oldertest {

void OlderEditorTest::installPages() {
    static bool done = false;
    if (done) return;
    done = true;
    tds::salary::RegisterSalaryCommands();
    tds::certificates::RegisterCertificateCommands();
}

} // namespace oldertest
