#include "platform/ui/typedkeys.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace tds::ui {

namespace {

std::unique_ptr<QKeyEvent> copyOf(const QKeyEvent& k) {
    return std::make_unique<QKeyEvent>(k.type(), k.key(), k.modifiers(), k.nativeScanCode(), k.nativeVirtualKey(),
                                       k.nativeModifiers(), k.text(), k.isAutoRepeat(), k.count());
}

QWidget* widgetOf(const QWindow* w) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == w) return top;
    return nullptr;
}

bool shown(const QWindow* w) {
    if (!w || !w->isVisible()) return false;
    const QWidget* top = widgetOf(w);
    return !top || top->isVisible();
}

// The window a closed one's keys go on to: the one that opened it (a list
// gives the keyboard back to the control it was opened from), else the
// window that has the keyboard now.
// The window that had the keyboard as each window showed.
std::map<const QWindow*, QPointer<QWindow>>& openedFrom() {
    static std::map<const QWindow*, QPointer<QWindow>> windows;
    return windows;
}

// The shown window the last key went to, typed or handed on.
QPointer<QWindow>& lastKeysWindow() {
    static QPointer<QWindow> window;
    return window;
}

// The window that has the keyboard, `except` aside: the active one, else
// the window system's focus window. Just after a window of ours closed the
// window system may tell neither yet (without a window manager the X
// server gives the keyboard back only after a round trip), while keys
// still come: then the window the last key went to, which is where the
// next ones go.
QWindow* keyboardWindow(const QWindow* except = nullptr) {
    if (QWidget* active = QApplication::activeWindow(); active && active->windowHandle() != except)
        return active->windowHandle();
    if (QWindow* focus = QGuiApplication::focusWindow(); shown(focus) && focus != except) return focus;
    if (QWindow* last = lastKeysWindow(); shown(last) && last != except) return last;
    return nullptr;
}

QWindow* openerOf(QWindow* w) {
    for (int guard = 0; w && !shown(w) && guard < 16; ++guard) {
        QWidget* top = widgetOf(w);
        QWidget* parent = top ? top->parentWidget() : nullptr;
        const auto noted = openedFrom().find(w);
        if (parent) w = parent->window()->windowHandle();
        else if (noted != openedFrom().end() && noted->second) w = noted->second;
        else w = w->transientParent();
    }
    if (shown(w)) return w;
    return keyboardWindow();
}

// The window `w` was opened from, shown or not (none for a main window).
QWindow* openerNoted(QWindow* w) {
    if (!w) return nullptr;
    QWidget* top = widgetOf(w);
    if (QWidget* parent = top ? top->parentWidget() : nullptr) return parent->window()->windowHandle();
    const auto noted = openedFrom().find(w);
    if (noted != openedFrom().end() && noted->second) return noted->second;
    return w->transientParent();
}

// The window that takes the keyboard when the one a key was for is gone:
// the active one, else one shown (a main window whose activation the
// window system has not told yet).
QWindow* anyWindow() {
    if (QWidget* active = QApplication::activeWindow()) return active->windowHandle();
    if (shown(QGuiApplication::focusWindow())) return QGuiApplication::focusWindow();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowHandle() && !(top->windowType() == Qt::ToolTip || top->windowType() == Qt::Popup))
            return top->windowHandle();
    return nullptr;
}

// A modal box is up and `w` lies below it: its keys wait for the box to go.
bool blockedByBox(const QWindow* w) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !w) return false;
    for (QWidget* p = widgetOf(w); p; p = p->parentWidget())
        if (p->window() == modal) return false;
    return true;
}

// The window system's own key events, on an X server: a key typed as a list
// closes was addressed to the list's window, which may be gone by the time
// the event is read (its Qt window destroyed, the event dropped unseen).
// Such a key is readdressed to the window the closed one was opened from.
// The layout is the X protocol's key event (the window at byte 12).
struct XKeyEvent {
    quint8 responseType;
    quint8 detail;
    quint16 sequence;
    quint32 time;
    quint32 root;
    quint32 event;
};

class TypedKeys : public QObject, public QAbstractNativeEventFilter {
public:
    static TypedKeys& instance() {
        static auto* keys = [] {
            auto* k = new TypedKeys;
            k->setParent(QCoreApplication::instance());
            return k;
        }();
        return *keys;
    }

    void hold(QWidget* window) {
        first();
        if (window && window->windowHandle()) holding_.push_back(window->windowHandle());
    }
    void release(QWidget* window) {
        QWindow* w = window ? window->windowHandle() : nullptr;
        for (auto it = holding_.begin(); it != holding_.end(); ++it)
            if (*it == w) {
                holding_.erase(it);
                break;
            }
        schedule();
    }

    bool later(QWidget* widget, const QKeyEvent& key) {
        const bool handedOn = &key == sending_;
        if (!handedOn && !key.spontaneous()) return false;
        QWindow* w = widget && widget->window() ? widget->window()->windowHandle() : nullptr;
        if (!w) return false;
        first();
        // A key handed on that bounced waits a moment (the widget is busy in
        // a loop of its own); one typed comes at the next turn of the loop.
        if (handedOn) {
            keys_.push_front(keyFor(w, key));
            retry();
        } else {
            keys_.push_back(keyFor(w, key));
            schedule();
        }
        return true;
    }

    bool waiting() const { return !keys_.empty() || !holding_.empty(); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (closed_.empty() || eventType != "xcb_generic_event_t") return false;
        auto* e = static_cast<XKeyEvent*>(message);
        const int type = e->responseType & 0x7f;
        if (type != 2 && type != 3) return false;   // a key press or release
        const auto it = closed_.find(e->event);
        if (it == closed_.end()) return false;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->internalWinId() == WId(e->event)) return false;   // shown again
        QWindow* to = shown(it->second) ? it->second.data() : openerOf(it->second);
        if (to && to->winId()) e->event = quint32(to->winId());
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type t = event->type();
        // First among the filters, before those of a window shown since (a
        // list sends the keys addressed to the window below on to itself).
        if (t == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
            first();
            noteOpened(static_cast<QWidget*>(watched));
        }
        if (t == QEvent::Hide && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) noteClosed(static_cast<QWidget*>(watched));
        if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick)
            return clickLater(watched, static_cast<QMouseEvent*>(event));
        if (t != QEvent::KeyPress && t != QEvent::KeyRelease && t != QEvent::ShortcutOverride) return false;
        if (event == sending_ || !event->spontaneous()) return false;
        QWindow* to = addressed(watched);
        if (!to) return false;
        if (t == QEvent::KeyPress && shown(to)) lastKeysWindow() = to;
        // Taken: a key for a window whose keys are held; one for a window
        // closed since (typed as a list closed); any while keys wait; one
        // for the window still handling a key handed on. A window a key
        // opened (a list, a box) takes its own at once.
        // (Closed: as the window system addresses it, to the window itself;
        // a key a test hands a widget of a hidden window is that widget's.)
        const bool closed = qobject_cast<QWindow*>(watched) && !shown(to);
        const auto* key = static_cast<QKeyEvent*>(event);
        // A list that its own key closes (Escape on a combo box's list is
        // handled as the key's shortcut override, before its press comes)
        // has had that key: its press and release go nowhere else, or the
        // window below would take Escape as well.
        if (t == QEvent::ShortcutOverride && qobject_cast<QWindow*>(watched) && shown(to))
            closingKey_ = {to, key->key(), key->timestamp()};
        if (closed && t != QEvent::ShortcutOverride && closingKey_.window == to && closingKey_.key == key->key() &&
            closingKey_.timestamp == key->timestamp()) {
            if (t == QEvent::KeyRelease) closingKey_ = {};
            return true;
        }
        const bool take = isHeld(to) || closed || !keys_.empty() || (depth_ > 0 && to == sendingTo_);
        if (!take) return false;
        if (t == QEvent::ShortcutOverride) {
            event->accept();   // no shortcut fires meanwhile: the key comes back as typed
            return true;
        }
        if (t == QEvent::KeyPress) {
            // A closed window's key belongs to the window it was opened
            // from, told now, while the closed one is still known.
            if (!shown(to) && openerOf(to)) to = openerOf(to);
            keys_.push_back(keyFor(to, *static_cast<QKeyEvent*>(event)));
            schedule();
        }
        return true;
    }

private:
    // A key and the window it goes to; `from`, the window that one was
    // opened from, takes it when that one has closed (and may be gone).
    // A click (`click`, for `clicked`, a widget or the window itself)
    // waits in the same queue as a key, behind the keys typed before it.
    struct Key {
        QPointer<QWindow> to;
        std::unique_ptr<QKeyEvent> key;
        QPointer<QWindow> from;
        std::unique_ptr<QMouseEvent> click;
        QPointer<QObject> clicked;
    };
    static Key keyFor(QWindow* to, const QKeyEvent& k) { return {to, copyOf(k), openerNoted(to), nullptr, nullptr}; }

    // A mouse button the user pressed or let go in a window that keys typed
    // before it still wait for: it comes after them, as the window system
    // sent it (a click on another cell after an amount typed ahead leaves
    // the cell with the whole amount in it). Returns whether taken.
    bool clickLater(QObject* watched, QMouseEvent* e) {
        if (clicking_ > 0 || e == sending_ || !e->spontaneous() || keys_.empty()) return false;
        QWindow* to = addressed(watched);
        if (!to) return false;
        const bool waitsForKeys =
            std::any_of(keys_.begin(), keys_.end(), [&](const Key& k) { return k.to == to || targetOf(k) == to; });
        if (!waitsForKeys) return false;
        Key k{to, nullptr, openerNoted(to), std::unique_ptr<QMouseEvent>(static_cast<QMouseEvent*>(e->clone())),
              watched};
        keys_.push_back(std::move(k));
        schedule();
        return true;
    }

    // The top-level window a key the window system sent is addressed to.
    static QWindow* addressed(QObject* watched) {
        if (auto* w = qobject_cast<QWindow*>(watched)) return w->isTopLevel() ? w : nullptr;
        if (auto* w = qobject_cast<QWidget*>(watched)) return w->window()->windowHandle();
        return nullptr;
    }

    void first() {
        QCoreApplication::instance()->installEventFilter(this);
        if (!nativeInstalled_) {
            nativeInstalled_ = true;
            QCoreApplication::instance()->installNativeEventFilter(this);
        }
    }

    void noteOpened(QWidget* top) {
        QWindow* w = top->windowHandle();
        if (!w) return;
        // A focus window that has closed is noted too: its own opener is
        // found through it.
        QWidget* active = QApplication::activeWindow();
        QWindow* focus = QGuiApplication::focusWindow();
        QWindow* from = active && active != top ? active->windowHandle() : focus && focus != w ? focus : keyboardWindow(w);
        if (!from) return;
        auto& noted = openedFrom();
        for (auto it = noted.begin(); it != noted.end();)
            it = it->second ? std::next(it) : noted.erase(it);
        if (noted.size() > 64) noted.clear();
        if (noted.find(w) == noted.end())
            connect(w, &QObject::destroyed, this, [w] { openedFrom().erase(w); });
        noted[w] = from;
    }

    // Where the keys typed into a window closing go.
    void noteClosed(QWidget* top) {
        const WId id = top->internalWinId();
        QWindow* opener = top->windowHandle() ? openerOf(top->windowHandle()) : nullptr;
        if (!id || !opener || opener == top->windowHandle()) return;
        if (closed_.size() > 64) closed_.clear();
        closed_[quint32(id)] = opener;
    }

    // The next key's turn: as soon as the event loop turns (a posted call,
    // which the loop of a list or box that opens takes too), or, while it
    // has to wait, a moment later.
    void schedule() {
        if (posted_) return;
        posted_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                posted_ = false;
                next();
            },
            Qt::QueuedConnection);
    }
    void retry() {
        if (timed_) return;
        timed_ = true;
        QTimer::singleShot(1, this, [this] {
            timed_ = false;
            next();
        });
    }

    // A window of its own that the key being handled opened (a list or a
    // box) and that waits for the keys after it.
    bool windowOpenedMeanwhile() const {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && qobject_cast<QDialog*>(w) && w->windowHandle() != sendingTo_) return true;
        return false;
    }

    bool isHeld(const QWindow* w) const { return std::find(holding_.begin(), holding_.end(), w) != holding_.end(); }

    static QWindow* targetOf(const Key& k) {
        if (shown(k.to)) return k.to;
        if (QWindow* w = k.to ? openerOf(k.to) : nullptr) return w;
        if (shown(k.from)) return k.from;
        if (QWindow* w = k.from ? openerOf(k.from) : nullptr) return w;
        return anyWindow();
    }

    void next() {
        if (keys_.empty()) return;
        if (!targetOf(keys_.front())) {
            keys_.pop_front();
            return schedule();
        }
        if (depth_ > 0 && !windowOpenedMeanwhile()) return retry();
        // In the order typed; keys for a window below a box wait for it to
        // go, and those typed into the box go on meanwhile.
        auto at = keys_.begin();
        while (at != keys_.end() && targetOf(*at) && blockedByBox(targetOf(*at))) ++at;
        if (at == keys_.end() || !targetOf(*at) || isHeld(targetOf(*at))) return retry();
        QWindow* to = targetOf(*at);
        Key k = std::move(*at);
        keys_.erase(at);
        if (k.click) {
            // A click goes where it was sent, while that is still shown.
            QObject* clicked = k.clicked.data();
            const auto* widget = qobject_cast<QWidget*>(clicked);
            if (!clicked || (widget ? !widget->isVisible() : !shown(qobject_cast<QWindow*>(clicked)))) return schedule();
            schedule();
            QWindow* outerTo = sendingTo_;
            QEvent* outer = sending_;
            ++depth_;
            ++clicking_;
            sending_ = k.click.get();
            sendingTo_ = to;
            QCoreApplication::sendEvent(clicked, k.click.get());
            sending_ = outer;
            sendingTo_ = outerTo;
            --clicking_;
            --depth_;
            return;
        }
        // The next one's turn first: a key that opens a list waits in the
        // list's own loop for the keys after it.
        schedule();
        QWindow* outerTo = sendingTo_;
        QEvent* outer = sending_;
        ++depth_;
        sending_ = k.key.get();
        sendingTo_ = to;
        if (shown(to)) lastKeysWindow() = to;
        QCoreApplication::sendEvent(to, k.key.get());
        QKeyEvent release(QEvent::KeyRelease, k.key->key(), k.key->modifiers(), k.key->nativeScanCode(),
                          k.key->nativeVirtualKey(), k.key->nativeModifiers(), k.key->text());
        if (shown(to)) {
            sending_ = &release;
            QCoreApplication::sendEvent(to, &release);
        }
        sending_ = outer;
        sendingTo_ = outerTo;
        --depth_;
    }

    // The key whose shortcut override reached a shown window last.
    struct ClosingKey {
        QPointer<QWindow> window;
        int key = 0;
        quint64 timestamp = 0;
    } closingKey_;
    std::deque<Key> keys_;
    std::vector<QPointer<QWindow>> holding_;
    int depth_ = 0;
    int clicking_ = 0;   // a click handed on: the widgets' own copies of it pass
    QEvent* sending_ = nullptr;
    QWindow* sendingTo_ = nullptr;
    bool posted_ = false, timed_ = false;
    bool nativeInstalled_ = false;
    std::map<quint32, QPointer<QWindow>> closed_;
};

void startTypedKeys() { TypedKeys::instance().hold(nullptr); }

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startTypedKeys)

void holdTypedKeys(QWidget* window) { TypedKeys::instance().hold(window ? window->window() : nullptr); }
void releaseTypedKeys(QWidget* window) { TypedKeys::instance().release(window ? window->window() : nullptr); }
bool typeLater(QWidget* widget, const QKeyEvent& key) { return TypedKeys::instance().later(widget, key); }
void takeKeysOfClosedWindow() { QCoreApplication::processEvents(QEventLoop::AllEvents); }
bool typedKeysWaiting() { return TypedKeys::instance().waiting(); }

} // namespace tds::ui
