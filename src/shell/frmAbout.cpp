#include "shell/frmAbout.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "platform/core/settings.h"
#include "platform/ui/dialogs.h"
#include "shell/Color_Schemes.h"
#include "shell/DIZO_Main.h"
#include "shell/Startup.h"
#include "shell/WindowHelpers.h"
#include "shell/frmMain.h"
#include "shell/modetds.h"

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frm_About"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(8.25);
    setFont(f);
    setFixedSize(DIZO_Main::TwipsToPixelsX(6795), DIZO_Main::TwipsToPixelsY(3675));
    setWindowTitle(QStringLiteral("About ") + DIZO_Main::ProductName);

    auto* picture = new QFrame(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setAutoFillBackground(true);
    picture->setFixedHeight(DIZO_Main::TwipsToPixelsY(3180));

    auto heading = [&](double size) {
        auto* l = new QLabel(picture);
        QFont hf(QStringLiteral("Tahoma"));
        hf.setPointSizeF(size);
        hf.setBold(true);
        l->setFont(hf);
        l->setAlignment(Qt::AlignCenter);
        l->setProperty("Tag", QStringLiteral("N"));
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::blue);
        l->setPalette(p);
        return l;
    };
    lblSoftComp[1] = heading(11.25);
    lblSoftComp[0] = heading(8.25);
    lbl_AppName = new QLabel(DIZO_Main::ProductName, picture);
    QFont bold = lbl_AppName->font();
    bold.setBold(true);
    lbl_AppName->setFont(bold);
    lbl_Des = new QLabel(QStringLiteral("TDS Return e-Filing"), picture);
    lbl_Version = new QLabel(QStringLiteral("Version : ") + DIZO_Main::ProgramVersion(), picture);
    const QFileInfo program(tds::settings::programPath(QStringLiteral("Tdsdesk")));
    Lbl_Release = new QLabel(QStringLiteral("Release : ") +
                                 (program.exists() ? DIZO_Main::FormatGeneralDate(program.lastModified()) : QString()),
                             picture);
    Lbl_Release->setObjectName(QStringLiteral("Lbl_Release"));
    LBL_CopyRight = new QLabel(tds::settings::installationValue(kLegalNoticeSetting), picture);
    LBL_CopyRight->setWordWrap(true);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(DIZO_Main::TwipsToPixelsX(1710) - 12, 0, 12, 0);
    for (QLabel* l : {lbl_AppName, lbl_Des, lbl_Version, Lbl_Release, LBL_CopyRight}) texts->addWidget(l);
    auto* pictureLayout = new QVBoxLayout(picture);
    pictureLayout->addWidget(lblSoftComp[1]);
    pictureLayout->addWidget(lblSoftComp[0]);
    auto* line = new QFrame(picture);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #E0E0E0"));
    pictureLayout->addSpacing(8);
    pictureLayout->addLayout(texts);
    pictureLayout->addStretch(1);
    pictureLayout->addWidget(line);

    CMD_SysInfo = new QPushButton(QStringLiteral("&System Info"), this);
    CMD_OK = new QPushButton(QStringLiteral("&OK"), this);
    for (QPushButton* b : {CMD_SysInfo, CMD_OK})
        b->setFixedSize(DIZO_Main::TwipsToPixelsX(1335), DIZO_Main::TwipsToPixelsY(375));
    CMD_OK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CMD_SysInfo);
    buttons->addWidget(CMD_OK);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 6, 6);
    outer->addWidget(picture);
    outer->addLayout(buttons);

    DIZO_Main::ApplySkin(this);

    connect(CMD_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(CMD_SysInfo, &QPushButton::clicked, this, [this] {
        QCoreApplication::processEvents();
        StartSysInfo();
        QCoreApplication::processEvents();
    });
}

QString frmAbout::SystemInfoProgram() {
    const QString configured = tds::settings::installationValue(kSystemInfoSetting).trimmed();
    if (!configured.isEmpty()) return configured;
    static const char* known[] = {"hardinfo", "gnome-system-monitor", "kinfocenter", "xfce4-taskmanager"};
    for (const char* name : known) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty()) return found;
    }
    return QString();
}

void frmAbout::StartSysInfo() {
    const QString program = SystemInfoProgram();
    if (!program.isEmpty() && modetds::StartProgram(program, {}, QString())) return;
    tds::ui::msgBox(QStringLiteral("System Information Is Unavailable At This Time"), tds::ui::MsgButtons::OK,
                    tds::ui::MsgIcon::None, QString(), this);
}

void frmAbout::ShowForm(const QString& title, const QString& subtitle) {
    QWidget* owner = frmMain::existing();
    frmAbout box(owner);
    box.lblSoftComp[1]->setText(title);
    box.lblSoftComp[0]->setText(subtitle);
    DIZO_Main::CenterForm(&box);
    tds::ui::showModal(box);
}
