#pragma once
// What a user would see wrong in a shown window: a window that is not wholly
// on the screen, a control outside its window or frame, two visible controls
// of one frame over each other, a caption cut short, a label that shows its
// access key's '&'.
#include <QString>
#include <QStringList>

class QWidget;

namespace layoutcheck {

// The faults of one shown top-level window (or of the window a child
// control lives in), one line each, naming the controls by their object
// names. Controls inside a scrolled area are measured against the scrolled
// canvas, not the part that shows.
QStringList faultsOf(QWidget* window);

} // namespace layoutcheck
