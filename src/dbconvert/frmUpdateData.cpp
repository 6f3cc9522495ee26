#include "dbconvert/frmUpdateData.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include "platform/ui/dialogs.h"

namespace tds::dbconvert {

frmUpdateData::frmUpdateData(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmUpdateData"));
    setWindowTitle(QStringLiteral("Updating Database..."));
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(8.25);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(pal);
    setAutoFillBackground(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    auto* fraMain = new QFrame(this);
    fraMain->setObjectName(QStringLiteral("fraMain"));
    fraMain->setFrameShape(QFrame::StyledPanel);
    outer->addWidget(fraMain);
    auto* lay = new QVBoxLayout(fraMain);
    lblStatus_ = new QLabel(QStringLiteral("Processing Data..."), fraMain);
    lblStatus_->setObjectName(QStringLiteral("lblStatus"));
    lblRow_ = new QLabel(QStringLiteral("   "), fraMain);
    lblRow_->setObjectName(QStringLiteral("lblRow"));
    for (QLabel* l : {lblStatus_, lblRow_}) {
        l->setAlignment(Qt::AlignCenter);
        lay->addWidget(l);
    }
    // 5850 by 1305 twips.
    setFixedSize(390, 87);

    today_ = QDate::currentDate();
    tmrUpd_ = new QTimer(this);
    tmrUpd_->setObjectName(QStringLiteral("tmrUpd"));
    tmrUpd_->setInterval(1);
    tmrUpd_->setSingleShot(true);
    connect(tmrUpd_, &QTimer::timeout, this, &frmUpdateData::tmrUpd_Timer);
}

void frmUpdateData::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!ran_) tmrUpd_->start();
}

void frmUpdateData::tmrUpd_Timer() {
    tmrUpd_->stop();
    if (ran_) return;
    ran_ = true;
    CopyProgress progress;
    progress.table = [this](const QString& s) {
        lblStatus_->setText(s);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    progress.row = [this](const QString& s) {
        lblRow_->setText(s);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    result_ = runConversion(today_, progress);
    if (result_.ok)
        ui::msgBox(result_.message, ui::MsgButtons::OK, ui::MsgIcon::Information, windowTitle(), this);
    else
        ui::msgBox(QStringLiteral("Error : ") + result_.message, ui::MsgButtons::OK, ui::MsgIcon::Critical,
                   QStringLiteral("Serious Error"), this);
    accept();
}

} // namespace tds::dbconvert
