#pragma once
// Twips: the measure of window placement and column widths that the windows
// are laid out in (1440 to the inch), turned into pixels at the screen's
// logical resolution and back.
#include <Qt>
#include <QPoint>

class QWidget;

namespace tds::ui {

inline constexpr int kTwipsPerInch = 1440;

// Logical dots per inch of the widget's screen (of the primary screen when
// the widget is null).
int logicalDpi(const QWidget* widget = nullptr, Qt::Orientation o = Qt::Horizontal);
int pixelsFromTwips(double twips, const QWidget* widget = nullptr, Qt::Orientation o = Qt::Horizontal);
int twipsFromPixels(int pixels, const QWidget* widget = nullptr, Qt::Orientation o = Qt::Horizontal);

// Where a pick list opened from `box` shows: its left edge at the box's, its
// top just under the box, so the box and what is typed into it stay in
// sight. In screen pixels, and in twips (what the lists are placed by).
QPoint screenPointUnder(const QWidget* box);
struct TwipsPoint {
    int left = 0;
    int top = 0;
};
TwipsPoint twipsPointUnder(const QWidget* box);

} // namespace tds::ui
