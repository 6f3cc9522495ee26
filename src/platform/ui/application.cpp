#include "platform/ui/application.h"

#include <stdexcept>
#include <QPointer>
#include <QWidget>

namespace tds::ui {

namespace {
Application::EscapedErrorHandler& escapedErrorHandler() {
    static Application::EscapedErrorHandler handler;
    return handler;
}

// The window of a widget, else the object itself; nullptr for an object
// the failed handler deleted.
const QObject* windowOf(const QPointer<QObject>& receiver) {
    if (const auto* w = qobject_cast<const QWidget*>(receiver.data())) return w->window();
    return receiver.data();
}
} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

void Application::setEscapedErrorHandler(EscapedErrorHandler handler) { escapedErrorHandler() = std::move(handler); }

bool Application::notify(QObject* receiver, QEvent* event) {
    if (!escapedErrorHandler()) return QApplication::notify(receiver, event);
    // The handler is copied: telling the failure runs a nested event loop
    // (its message box), in which the handler may be replaced.
    const QPointer<QObject> target(receiver);
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        const EscapedErrorHandler handler = escapedErrorHandler();
        if (handler) handler(e, windowOf(target));
    } catch (...) {
        const EscapedErrorHandler handler = escapedErrorHandler();
        if (handler) handler(std::runtime_error("a failure of an unknown kind"), windowOf(target));
    }
    return true;
}

} // namespace tds::ui
