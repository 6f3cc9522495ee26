#include "revised/clsDIZO.h"

#include <QApplication>
#include "platform/ui/dialogs.h"
#include "revised/CorrectionWindows.h"

namespace tds::revised {

QString Run::startPlace() { return QStringLiteral("clsDIZO - StartDIZO"); }

// The registered window: its check before the load, its factory (the load),
// its tag and caption, shown modally.
std::function<void()> Run::windowFor(const QString& formName) {
    auto opening = correctionWindow(formName);
    if (!opening) return {};
    return [opening = std::move(*opening)] {
        if (opening.beforeLoad && !opening.beforeLoad()) return;
        std::unique_ptr<QDialog> window = opening.factory(QApplication::activeWindow());
        if (!window) return;
        window->setProperty("Tag", opening.tag);
        window->setWindowTitle(opening.caption);
        tds::ui::showModal(*window);
    };
}

} // namespace tds::revised
