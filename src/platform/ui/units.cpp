#include "platform/ui/units.h"

#include <cmath>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tds::ui {

int logicalDpi(const QWidget* widget, Qt::Orientation o) {
    if (widget) return o == Qt::Horizontal ? widget->logicalDpiX() : widget->logicalDpiY();
    if (QScreen* s = QGuiApplication::primaryScreen())
        return qRound(o == Qt::Horizontal ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY());
    return 96;
}

int pixelsFromTwips(double twips, const QWidget* widget, Qt::Orientation o) {
    return static_cast<int>(std::lround(twips * logicalDpi(widget, o) / kTwipsPerInch));
}

int twipsFromPixels(int pixels, const QWidget* widget, Qt::Orientation o) {
    const int dpi = logicalDpi(widget, o);
    return dpi > 0 ? static_cast<int>(std::lround(double(pixels) * kTwipsPerInch / dpi)) : 0;
}

QPoint screenPointUnder(const QWidget* box) { return box->mapToGlobal(QPoint(0, box->height())); }

TwipsPoint twipsPointUnder(const QWidget* box) {
    const QPoint p = screenPointUnder(box);
    return {twipsFromPixels(p.x(), box, Qt::Horizontal), twipsFromPixels(p.y(), box, Qt::Vertical)};
}

} // namespace tds::ui
