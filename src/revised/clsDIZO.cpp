#include "revised/clsDIZO.h"

#include <QApplication>
#include <stdexcept>
#include "platform/ui/dialogs.h"
#include "revised/CorrectionWindows.h"
#include "shell/ComponentRunParts.h"
#include "shell/modError.h"

namespace tds::revised {

void clsDIZO::setDataPath(const QString& path) {
    tds::shell::OpenDataPathRemembering(run_, path, openFailure_);
}

void clsDIZO::setClientApp(int clientApp) {
    run_.state.ClientApp = clientApp != 0;
    run_.state.QuoteChar = QStringLiteral("\"");
}

void clsDIZO::setOSHigherXP(const QString& text) {
    run_.state.OSHigherXP = tds::shell::ParseOSHigherXP(text);
}

void clsDIZO::StartDIZO() {
    const auto opening = correctionWindow(run_.state.FormName);
    if (!opening) return;
    if (!run_.IsOpen()) {
        // Told once, here: a window would fail at its first read.
        tds::shell::TellUnopenedData(openFailure_, kTitle);
        return;
    }
    RunScope scope(run_);
    try {
        if (opening->beforeLoad && !opening->beforeLoad()) return;
        std::unique_ptr<QDialog> window = opening->factory(QApplication::activeWindow());
        if (!window) return;
        window->setProperty("Tag", opening->tag);
        window->setWindowTitle(opening->caption);
        tds::ui::showModal(*window);
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), QStringLiteral("clsDIZO - StartDIZO"), 0);
    }
}

} // namespace tds::revised
