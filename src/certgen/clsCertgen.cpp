#include "certgen/clsCertgen.h"

#include <stdexcept>
#include "certgen/frm_16_Generator.h"
#include "platform/ui/dialogs.h"
#include "shell/ComponentRunParts.h"
#include "shell/modError.h"

namespace tds::certgen {

void clsCertgen::setDataPath(const QString& path) {
    tds::shell::OpenDataPathRemembering(run_, path, openFailure_);
}

void clsCertgen::setClientApp(int clientApp) {
    run_.state.ClientApp = clientApp;
    run_.state.QuoteChar = QStringLiteral("\"");
}

void clsCertgen::setOSHigherXP(const QString& text) {
    run_.state.OSHigherXP = tds::shell::ParseOSHigherXP(text);
}

void clsCertgen::StartF16() {
    const QString& name = run_.state.FormName;
    if (name != QLatin1String("16") && name != QLatin1String("16AA")) return;
    if (!run_.IsOpen()) {
        // Told once, here: the window would fail at its first read.
        tds::shell::TellUnopenedData(openFailure_, kTitle);
        return;
    }
    RunScope scope(run_);
    try {
        frm_16_Generator::ShowGenerator(name);
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), QStringLiteral("clsCertgen - StartF16"), 0);
    }
}

} // namespace tds::certgen
