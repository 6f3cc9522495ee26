#include "certgen/clsCertgen.h"

#include <stdexcept>
#include "certgen/frm_16_Generator.h"
#include "platform/ui/dialogs.h"
#include "shell/modError.h"

namespace tds::certgen {

void clsCertgen::setDataPath(const QString& path) {
    openFailure_.clear();
    try {
        run_.OpenDataPath(path);
    } catch (const tds::db::DbError& e) {
        // The message names the file (never the password).
        openFailure_ = e.message();
        throw;
    }
}

void clsCertgen::setClientApp(int clientApp) {
    run_.state.ClientApp = clientApp;
    run_.state.QuoteChar = QStringLiteral("\"");
}

void clsCertgen::setOSHigherXP(const QString& text) {
    const QString t = text.trimmed();
    bool isNumber = false;
    const double n = t.toDouble(&isNumber);
    if (isNumber) {
        run_.state.OSHigherXP = n != 0;
    } else if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        run_.state.OSHigherXP = true;
    } else if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        run_.state.OSHigherXP = false;
    } else {
        throw std::invalid_argument("Type mismatch: OSHigherXP takes True or False");
    }
}

void clsCertgen::StartF16() {
    const QString& name = run_.state.FormName;
    if (name != QLatin1String("16") && name != QLatin1String("16AA")) return;
    if (!run_.IsOpen()) {
        // Told once, here: the window would fail at its first read.
        const QString why = openFailure_.isEmpty() ? QStringLiteral("No database file was given to open.") : openFailure_;
        tds::ui::msgBox(why, tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Critical, kTitle);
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
