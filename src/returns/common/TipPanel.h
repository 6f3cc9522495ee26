#pragma once
// The tip panel of the editors' grids and boxes: a boxed panel ("picTip")
// holding one wrapped label ("lblTip"), hidden until a column or box with
// a tip takes the cursor. Each window places it its own way (a layout or
// its design positions).
#include <optional>
#include <QColor>

class QFrame;
class QLabel;
class QWidget;

namespace tds::returns {

// Makes the panel on `owner`, hidden, its background `back` when given;
// `label` is its label.
QFrame* MakeTipPanel(QWidget* owner, QLabel*& label, std::optional<QColor> back = std::nullopt);

} // namespace tds::returns
