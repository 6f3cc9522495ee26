#include "masters/frmNewBSR.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include "masters/BankRecord.h"
#include "platform/core/settings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/units.h"
#include "platform/ui/typinglimit.h"
#include "shell/Color_Schemes.h"
#include "shell/DIZO_Input.h"
#include "shell/WindowHelpers.h"
#include "shell/modError.h"

namespace tds::masters {

namespace {
int px(int twips) { return tds::ui::pixelsFromTwips(twips, nullptr, Qt::Horizontal); }
int py(int twips) { return tds::ui::pixelsFromTwips(twips, nullptr, Qt::Vertical); }
const QString kTitle = QStringLiteral("BSR Code Entry");
}

frmNewBSR::frmNewBSR(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmNewBSR"));
    setWindowTitle(kTitle);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(px(5700), py(1980));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(pal);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("fraMain"));
    frame->setGeometry(px(45), 0, px(5595), py(1425));
    // Captions are given room for a font wider than the one the window was
    // drawn with; the boxes begin after them.
    auto label = [frame](const char* text, int top) {
        auto* l = new QLabel(QString::fromUtf8(text), frame);
        l->setGeometry(px(120), py(top), px(1230), py(285));
        return l;
    };
    QLabel* lb = label("Ban&k Name", 240);
    cmbBank_ = new QComboBox(frame);
    cmbBank_->setObjectName(QStringLiteral("cmbBank"));
    cmbBank_->setEditable(true);
    cmbBank_->setInsertPolicy(QComboBox::NoInsert);
    cmbBank_->setGeometry(px(1380), py(210), px(3030), py(315));
    lb->setBuddy(cmbBank_);
    cmdNewBank_ = new QPushButton(QStringLiteral("&Add"), frame);
    cmdNewBank_->setObjectName(QStringLiteral("cmdNewBank"));
    cmdNewBank_->setGeometry(px(4470), py(195), px(1020), py(330));
    // Clicking it must not take the focus from the bank box first, which
    // would ask the same question twice.
    cmdNewBank_->setFocusPolicy(Qt::NoFocus);
    QLabel* lbr = label("Branc&h Name", 615);
    txtBranch_ = new QLineEdit(frame);
    txtBranch_->setObjectName(QStringLiteral("txtBranch"));
    txtBranch_->setGeometry(px(1380), py(615), px(3030), py(285));
    lbr->setBuddy(txtBranch_);
    QLabel* lbs = label("BS&R Code", 990);
    txtBSR_ = new QLineEdit(frame);
    txtBSR_->setObjectName(QStringLiteral("txtBSR"));
    txtBSR_->setGeometry(px(1380), py(990), px(1575), py(285));
    tds::ui::setTypingLimit(txtBSR_, 7);
    txtBSR_->setToolTip(QStringLiteral("7 digit Code"));
    lbs->setBuddy(txtBSR_);
    cmdSave_ = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave_->setObjectName(QStringLiteral("cmdSave"));
    cmdSave_->setGeometry(px(3135), py(1515), px(1200), py(390));
    cmdClose_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    cmdClose_->setGeometry(px(4425), py(1515), px(1200), py(390));
    for (QPushButton* b : {cmdNewBank_, cmdSave_, cmdClose_}) b->setAutoDefault(false);

    DIZO_Main::InstallNumericKey(txtBSR_, 0);
    for (QWidget* w : {static_cast<QWidget*>(cmbBank_), static_cast<QWidget*>(txtBranch_),
                       static_cast<QWidget*>(txtBSR_), static_cast<QWidget*>(cmdSave_),
                       static_cast<QWidget*>(cmdClose_)})
        w->installEventFilter(this);
    setTabOrder(cmbBank_, txtBranch_);
    setTabOrder(txtBranch_, txtBSR_);
    setTabOrder(txtBSR_, cmdSave_);
    setTabOrder(cmdSave_, cmdClose_);

    connect(cmdSave_, &QPushButton::clicked, this, [this] { Save(); });
    connect(cmdClose_, &QPushButton::clicked, this, [this] { close(); });
    connect(cmdNewBank_, &QPushButton::clicked, this, [this] {
        try {
            CheckBankName();
        } catch (const std::exception& e) {
            logFailure(QStringLiteral("cmdNewBank_Click"), e);
        }
    });

    DIZO_Main::SetFormFont(this, QString());
    SetConn();
    try {
        LoadBanks();
    } catch (const std::exception& e) {
        logFailure(QStringLiteral("LoadBanks"), e);
    }
    Color_Schemes::ApplyColorScheme(this, false, false);
    DIZO_Main::ApplySkin(this);
    DIZO_Main::CenterForm(this);
}

void frmNewBSR::logFailure(const QString& procedure, const std::exception& e) const {
    modError::LogError(modError::ErrorText(e), QStringLiteral("frmNewBSR - ") + procedure, 0);
}

void frmNewBSR::ShowForm(const QString& tag, int bankCode, QWidget* parent) {
    frmNewBSR w(parent);
    w.setProperty("Tag", tag);
    if (bankCode > 0) w.selectBank(bankCode);
    tds::ui::showModal(w);
}

void frmNewBSR::selectBank(int bankCode) {
    for (int i = 0; i < cmbBank_->count(); ++i) {
        if (cmbBank_->itemData(i).toInt() == bankCode) {
            cmbBank_->setCurrentIndex(i);
            cmbBank_->setEnabled(false);   // chosen and fixed
            return;
        }
    }
}

void frmNewBSR::SetConn() {
    try {
        conn_.close();
        conn_.open(tds::settings::bankDatabasePath(), tds::settings::databasePassword());
    } catch (const std::exception& e) {
        logFailure(QStringLiteral("SetConn"), e);
    }
}

void frmNewBSR::LoadBanks() {
    cmbBank_->clear();
    cmbBank_->setEditText(QString());
    tds::db::Recordset rs = conn_.query(QStringLiteral("SELECT * FROM BANKMASTER"));
    for (; !rs.eof(); rs.moveNext())
        cmbBank_->addItem(rs.text(QStringLiteral("BANKNAME")), rs.field(QStringLiteral("BCODE")).toInt());
    cmbBank_->setCurrentIndex(-1);
    cmbBank_->setEditText(QString());
}

int frmNewBSR::GetNextBankCode() { return NextBankCode(conn_); }

void frmNewBSR::CheckBankName() {
    const QString typed = cmbBank_->currentText();
    // An empty box is no bank to add.
    if (typed.trimmed().isEmpty()) return;
    for (int i = 0; i < cmbBank_->count(); ++i)
        if (cmbBank_->itemText(i).toUpper() == typed.toUpper()) return;
    const QString question = QStringLiteral("Bank Name is not found.\nDo you want to Add '") + typed +
                             QStringLiteral("' to the list");
    if (tds::ui::msgBox(question, tds::ui::MsgButtons::YesNo, tds::ui::MsgIcon::Question, QStringLiteral("BSR Entry")) !=
        tds::ui::MsgResult::Yes)
        return;
    AddBank(conn_, typed);   // one transaction: a failure adds nothing
    LoadBanks();
}

int frmNewBSR::chosenBank() const {
    const int i = cmbBank_->findText(cmbBank_->currentText().trimmed(), Qt::MatchFixedString);
    return i < 0 ? -1 : cmbBank_->itemData(i).toInt();
}

bool frmNewBSR::ValidateEntry() {
    auto fail = [](const char* text, QWidget* focus) {
        tds::ui::msgBox(QString::fromUtf8(text), tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Exclamation, kTitle);
        focus->setFocus();
        return false;
    };
    if (cmbBank_->currentText().trimmed().isEmpty()) return fail("Please enter Bank Name", cmbBank_);
    if (txtBranch_->text().trimmed().isEmpty()) return fail("Please enter Branch Name", txtBranch_);
    if (txtBSR_->text().trimmed().isEmpty()) return fail("Enter BSR Code", txtBSR_);
    if (chosenBank() < 0) return fail("Please select the bank.", cmbBank_);
    return true;
}

bool frmNewBSR::CheckBSRCode() {
    const BsrCheck check = CheckBsrCode(conn_, txtBSR_->text());
    if (check.message.isEmpty()) return true;
    tds::ui::msgBox(check.message, tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Exclamation, check.title);
    txtBSR_->setFocus();
    return false;
}

void frmNewBSR::Save() {
    try {
        if (!ValidateEntry() || !CheckBSRCode()) return;
        if (AddBranch(conn_, chosenBank(), txtBSR_->text(), txtBranch_->text()) > 0)
            DIZO_Main::TellDone(QStringLiteral("BSR Code %1 added.").arg(txtBSR_->text().trimmed()));
        txtBranch_->clear();
        txtBSR_->clear();
    } catch (const std::exception& e) {
        // The entries stay for another try.
        logFailure(QStringLiteral("cmdSave_Click"), e);
    }
}

bool frmNewBSR::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && watched == cmbBank_) {
        auto* focus = static_cast<QFocusEvent*>(event);
        if (focus->reason() != Qt::PopupFocusReason && focus->reason() != Qt::ActiveWindowFocusReason) {
            try {
                CheckBankName();
            } catch (const std::exception& e) {
                logFailure(QStringLiteral("cmbBank_LostFocus"), e);
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tds::masters
