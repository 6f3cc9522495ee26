#include "returns/common/TipPanel.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>

namespace tds::returns {

QFrame* MakeTipPanel(QWidget* owner, QLabel*& label, std::optional<QColor> back) {
    auto* tip = new QFrame(owner);
    tip->setObjectName(QStringLiteral("picTip"));
    tip->setFrameShape(QFrame::Box);
    tip->setAutoFillBackground(true);
    if (back) {
        QPalette palette = tip->palette();
        palette.setColor(QPalette::Window, *back);
        tip->setPalette(palette);
    }
    label = new QLabel(tip);
    label->setObjectName(QStringLiteral("lblTip"));
    label->setWordWrap(true);
    tip->hide();
    return tip;
}

} // namespace tds::returns
