#include "revised/clsDIZO.h"

#include <QApplication>
#include <stdexcept>
#include "platform/ui/dialogs.h"
#include "revised/CorrectionWindows.h"
#include "shell/modError.h"

namespace tds::revised {

void clsDIZO::setDataPath(const QString& path) {
    openFailure_.clear();
    try {
        run_.OpenDataPath(path);
    } catch (const tds::db::DbError& e) {
        // The message names the file (never the password).
        openFailure_ = e.message();
        throw;
    }
}

void clsDIZO::setClientApp(int clientApp) {
    run_.state.ClientApp = clientApp != 0;
    run_.state.QuoteChar = QStringLiteral("\"");
}

void clsDIZO::setOSHigherXP(const QString& text) {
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

void clsDIZO::StartDIZO() {
    const auto opening = correctionWindow(run_.state.FormName);
    if (!opening) return;
    if (!run_.IsOpen()) {
        // Told once, here: a window would fail at its first read.
        const QString why = openFailure_.isEmpty() ? QStringLiteral("No database file was given to open.") : openFailure_;
        tds::ui::msgBox(why, tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Critical, kTitle);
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
