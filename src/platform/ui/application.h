#pragma once
// The application object of every program with windows. An exception that
// leaves an event handler (a click, a key, a timer) would otherwise end the
// program, throwing away the unsaved rows of every other open window: once
// a program has said how to tell such a failure (setEscapedErrorHandler),
// the application catches it where Qt hands the event over, tells it, and
// the event loop goes on.
#include <QApplication>
#include <exception>
#include <functional>

namespace tds::ui {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    // Told of each failure an event handler let out, with the window (or
    // the object, when it is none) the event was for; it must not throw.
    // Empty (the default): nothing is caught, as with a plain
    // QApplication.
    using EscapedErrorHandler = std::function<void(const std::exception& e, const QObject* receiver)>;
    static void setEscapedErrorHandler(EscapedErrorHandler handler);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace tds::ui
