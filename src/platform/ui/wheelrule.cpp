#include "platform/ui/wheelrule.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QWheelEvent>

namespace tds::ui {

namespace {

class ComboWheelRule : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish) {
            // Qt's own policy for a combo lets the wheel give it the focus,
            // and with the focus the wheel.
            if (auto* combo = qobject_cast<QComboBox*>(watched); combo && combo->focusPolicy() == Qt::WheelFocus)
                combo->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        if (event->type() != QEvent::Wheel) return false;
        auto* combo = qobject_cast<QComboBox*>(watched);
        if (!combo || combo->hasFocus()) return false;
        // The widgets under the combo, nearest first, are offered the turn
        // until one takes it (a scrolled page does), as Qt does with a turn
        // no widget takes.
        const auto* wheel = static_cast<QWheelEvent*>(event);
        QPointF at = wheel->position();
        for (QWidget* w = combo; !w->isWindow() && w->parentWidget();) {
            at += w->pos();
            w = w->parentWidget();
            QWheelEvent handed(at, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                               wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source(),
                               wheel->pointingDevice());
            QCoreApplication::sendEvent(w, &handed);
            if (handed.isAccepted()) break;
        }
        return true;   // never the combo's
    }
};

} // namespace

void installComboWheelRule() {
    static ComboWheelRule* rule = nullptr;
    if (rule || !qApp) return;
    rule = new ComboWheelRule(qApp);
    qApp->installEventFilter(rule);
}

} // namespace tds::ui
