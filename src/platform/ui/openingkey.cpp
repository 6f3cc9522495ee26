#include "platform/ui/openingkey.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <utility>

namespace tds::ui {

namespace {

QString& pending() {
    static QString key;
    return key;
}

// Notes the character of every key press as it is handed out, and forgets
// it once the key is released, a mouse button is pressed or the event loop
// has run: a list shows while the key that opens it is being handled.
class KeyWatch : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress: {
            const auto* k = static_cast<const QKeyEvent*>(e);
            const QString t = k->text();
            const bool typed = t.size() == 1 && t.at(0).isPrint() &&
                               !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
            pending() = typed ? t : QString();
            if (typed) QMetaObject::invokeMethod(this, [] { pending().clear(); }, Qt::QueuedConnection);
            break;
        }
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            pending().clear();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, e);
    }
};

void watchKeys() {
    auto* watch = new KeyWatch;
    watch->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watch);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchKeys)

QString takeOpeningKey() { return std::exchange(pending(), QString()); }

} // namespace tds::ui
