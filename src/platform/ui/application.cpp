#include "platform/ui/application.h"

#include <stdexcept>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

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
// Whether a window of the program holds the keyboard.
bool aWindowHasTheKeys() {
    const QWindow* w = QGuiApplication::focusWindow();
    return w && w->isVisible();
}

// A window that goes (a box answered, a statement window closed) gives the
// keyboard back to the window it was opened over. A window manager does so
// on its own; without one the keyboard would stay with nothing, and a key
// the status line offers (F5) would do nothing until the window is clicked.
void handBackTheKeys(QWidget* gone) {
    if (!gone->isWindow()) return;
    const Qt::WindowType type = gone->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen || type == Qt::Desktop) return;
    QWidget* over = gone->parentWidget() ? gone->parentWidget()->window() : nullptr;
    if (!over && gone->windowHandle() && gone->windowHandle()->transientParent()) {
        const QWindow* below = gone->windowHandle()->transientParent();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == below) over = w;
    }
    if (!over) return;
    const QPointer<QWidget> window(gone);
    const QPointer<QWidget> back(over);
    QTimer::singleShot(0, over, [window, back] {
        if ((window && window->isVisible()) || !back || !back->isVisible() || aWindowHasTheKeys()) return;
        // A box still open over it keeps the keyboard.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != back && modal->isVisible()) return;
        back->activateWindow();
    });
}
} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

void Application::setEscapedErrorHandler(EscapedErrorHandler handler) { escapedErrorHandler() = std::move(handler); }

bool Application::notify(QObject* receiver, QEvent* event) {
    if (event->type() == QEvent::Hide && receiver->isWidgetType()) handBackTheKeys(static_cast<QWidget*>(receiver));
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
