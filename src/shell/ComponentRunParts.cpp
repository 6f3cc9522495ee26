/*
 * The parts of a component's run that need no template: opening its connection, telling why no
 * window opens, and reading a true-or-false setting.
 */
#include "shell/ComponentRunParts.h"

#include <stdexcept>

#include "platform/core/settings.h"
#include "platform/ui/dialogs.h"

namespace tds::shell {

void PasswordLink::open(const QString& path) { connection_.open(path, tds::settings::databasePassword()); }

void TellUnopenedData(const QString& failure, const QString& title) {
    // An empty failure means the last attempt to open left no message, or none was made.
    const QString why = failure.isEmpty() ? QStringLiteral("No database file was given to open.") : failure;
    tds::ui::msgBox(why, tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Critical, title);
}

bool ParseOSHigherXP(const QString& text) {
    const QString t = text.trimmed();
    bool isNumber = false;
    const double n = t.toDouble(&isNumber);
    // "-1" is True like "1"; blank text is neither number nor word and throws.
    if (isNumber) return n != 0;
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    throw std::invalid_argument("Type mismatch: OSHigherXP takes True or False");
}

} // namespace tds::shell
