#pragma once
// Windows driven as on a user's desktop: an X server of the test's own
// (Xvfb, no window manager), the test program run again in it as a child
// on the xcb platform, and keys and clicks sent through the X server's test
// extension (xdotool), each reaching the window the X server gives it to,
// with the pointer where the user left it.
#include <QPoint>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "support/child_process.h"

class QProcess;
class QWidget;

namespace tds::test {

// An Xvfb of its own for the life of the object, on a display it chose
// (-displayfd, never a fixed number). `display()` is empty when Xvfb or
// xdotool is missing or the server did not start; the test then skips.
class OwnXServer {
public:
    // With `windowManager` an openbox runs on the server too (title bars,
    // frames, maximising as on a user's desktop); `display()` is then empty
    // also when openbox is missing.
    explicit OwnXServer(bool windowManager = false);
    ~OwnXServer();
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;
    QString display() const { return display_; }

private:
    std::unique_ptr<QProcess> server_;
    std::unique_ptr<QProcess> manager_;
    QString display_;
};

// The environment a child needs to run in that server: DISPLAY, the xcb
// platform, and `setting` set to "1" for the child to know it runs there.
QMap<QString, QString> xChildEnvironment(const OwnXServer& x, const char* setting);

// The parent's side in one call: the one child test `test` run in an X
// server of its own, `setting` telling it so. Nothing (the caller skips)
// when Xvfb or xdotool is missing or the server did not start.
std::optional<ChildEnd> runChildOnX(const QString& test, const char* setting);
// The same under a window manager (openbox); nothing when it is missing.
std::optional<ChildEnd> runChildOnXWithWindowManager(const QString& test, const char* setting);

// In the child: the pointer moved over the middle of `w`, a left click
// there, then each of `keys` (xdotool key names: "1", "a", "Return",
// "shift+Delete") pressed `ms` apart, the first straight after the click,
// the way a typist does it. The X server sends them to the window that has
// its input focus. Returns once every key was sent and the window has
// handled what came (the event loop runs meanwhile).
void clickAndTypeOnX(QWidget* w, const QStringList& keys, int ms);
// The same with the click at `at`, in `w`'s own pixels (a cell of a grid).
void clickAndTypeOnX(QWidget* w, const QPoint& at, const QStringList& keys, int ms);

// Any other xdotool command line (a double click, a click at a point of the
// screen), run the same way: the window handles what came before it returns.
void xdotoolOnX(const QStringList& args, int ms = 12);

// The xdotool key names of `text`: "\r" is Return, "\t" Tab, other
// characters their own names.
QStringList xKeysOf(const QString& text);

} // namespace tds::test
