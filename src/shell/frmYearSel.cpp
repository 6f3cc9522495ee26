#include "shell/frmYearSel.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "platform/ui/dialogs.h"
#include "platform/ui/typinglimit.h"
#include "shell/Color_Schemes.h"
#include "shell/DIZO_Input.h"
#include "shell/DIZO_Main.h"
#include "shell/DIZO_Validators.h"
#include "shell/Startup.h"
#include "shell/WindowHelpers.h"
#include "shell/frmMain.h"
#include "shell/modetds.h"

namespace {

// Each step of Done goes on when the one before it fails.
template <typename F>
void step(F&& f) {
    try {
        f();
    } catch (...) {
    }
}

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

} // namespace

frmYearSel::frmYearSel(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmYearSel"));
    setModal(true);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(8.25);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 192, 192));   // &H00C0C0FF&
    setPalette(p);
    setAutoFillBackground(true);
    setFixedSize(DIZO_Main::TwipsToPixelsX(4755), DIZO_Main::TwipsToPixelsY(1920));

    fraMain = new QGroupBox(this);
    fraMain->setObjectName(QStringLiteral("fraMain"));
    lblYear = new QLabel(QStringLiteral("Year &End on 31/03/"), fraMain);
    txtYear = new QLineEdit(fraMain);
    txtYear->setObjectName(QStringLiteral("txtYear"));
    tds::ui::setTypingLimit(txtYear, 4);
    QFont bold = txtYear->font();
    bold.setBold(true);
    txtYear->setFont(bold);
    txtYear->setFixedWidth(DIZO_Main::TwipsToPixelsX(900));
    lblYear->setBuddy(txtYear);
    auto* row = new QHBoxLayout(fraMain);
    row->addStretch(1);
    row->addWidget(lblYear);
    row->addWidget(txtYear);
    row->addStretch(1);

    cmdDone = new QPushButton(QStringLiteral("&Done"), this);
    cmdDone->setObjectName(QStringLiteral("cmdDone"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton* b : {cmdDone, cmdClose}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdDone);
    buttons->addWidget(cmdClose);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(fraMain);
    outer->addLayout(buttons);

    connect(cmdDone, &QPushButton::clicked, this, &frmYearSel::CmdDone_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmYearSel::cmdClose_Click);

    // The year box takes digits and "-" only and selects its text on focus;
    // every key of the window passes here first (Enter and Escape).
    DIZO_Main::InstallNumericKey(txtYear, 0, 0);
    DIZO_Main::InstallSelectOnFocus(txtYear);
    txtYear->installEventFilter(this);
    cmdDone->installEventFilter(this);
    cmdClose->installEventFilter(this);

    txtYear->setText(DIZO_Main::PrevEnd);
    Color_Schemes::ApplyColorScheme(this, false, false);
    DIZO_Main::ApplySkin(this);
}

bool frmYearSel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* ke = static_cast<QKeyEvent*>(event);
    if (ke->key() == Qt::Key_Escape) {
        cmdClose_Click();
        return true;
    }
    if (isEnter(ke->key())) {
        if (watched == txtYear) {
            CmdDone_Click();
            if (isVisible()) focusNextChild();
        } else if (auto* b = qobject_cast<QPushButton*>(watched)) {
            b->click();
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmYearSel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        cmdClose_Click();
        return;
    }
    if (isEnter(event->key())) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmYearSel::CmdDone_Click() {
    bool accepted = false;
    step([&] { accepted = DIZO_Main::IsValidYear(txtYear->text()); });
    if (!accepted) return;
    step([] { modetds::RegWrite(QStringLiteral("CloseBtn"), QStringLiteral("Start")); });
    step([&] { DIZO_Main::PrevEnd = txtYear->text(); });
    step([] {
        frmMain::instance()->setWindowTitle(QStringLiteral(":: Velmar e-TDS ::") + QStringLiteral(" [Year end on 31/03/") +
                                            DIZO_Main::PrevEnd + QStringLiteral("]"));
    });
    step([] {
        frmMain* m = frmMain::instance();
        if (!m->isVisible()) m->showMaximized();
        m->raise();
    });
    step([] {
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    });
    accept();
}

void frmYearSel::cmdClose_Click() {
    if (modetds::RegRead(QStringLiteral("CloseBtn")) != QLatin1String("Stop")) {
        reject();
        return;
    }
    const auto answer = tds::ui::msgBox(QStringLiteral("Do you want to exit ") + DIZO_Main::ProductName + u'.',
                                        tds::ui::MsgButtons::YesNo, tds::ui::MsgIcon::Question,
                                        DIZO_Main::ProductName, this, tds::ui::MsgResult::No);
    if (answer != tds::ui::MsgResult::Yes) return;
    reject();
    DIZO_Main::EndProgram();
}

void frmYearSel::ShowForm() {
    QWidget* owner = nullptr;
    if (frmMain::exists() && frmMain::instance()->isVisible()) owner = frmMain::instance();
    if (DIZO_Main::PrevEnd.isEmpty()) DIZO_Main::PrevEnd = DIZO_Main::GetDefaultYearEnd();
    frmYearSel window(owner);
    window.txtYear->setText(DIZO_Main::PrevEnd);
    DIZO_Main::CenterForm(&window);
    window.txtYear->setFocus();
    tds::ui::showModal(window);
}
