#include "masters/frmMasterGroup.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include "masters/GroupRecord.h"
#include "masters/frmLister.h"
#include "platform/core/values.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/units.h"
#include "platform/ui/typinglimit.h"
#include "shell/Color_Schemes.h"
#include "shell/DIZO_Input.h"
#include "shell/DIZO_Lookups.h"
#include "shell/DIZO_Main.h"
#include "shell/WindowHelpers.h"
#include "shell/modError.h"

namespace tds::masters {

namespace {
int px(int twips) { return tds::ui::pixelsFromTwips(twips, nullptr, Qt::Horizontal); }
int py(int twips) { return tds::ui::pixelsFromTwips(twips, nullptr, Qt::Vertical); }
tds::db::Connection& db() { return DIZO_Main::Connection(); }
void warn(const QString& text) { tds::ui::msgBox(text, tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Exclamation); }
}

frmMasterGroup::frmMasterGroup(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmMasterGroup"));
    setWindowTitle(QStringLiteral("Group Master"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(px(5985), py(3180));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(pal);

    struct Box {
        int index, top;
        const char* label;
    } boxes[] = {{0, 600, "Code      :"}, {2, 900, "Name     :"}, {3, 1200, "Address  :"}, {4, 1500, ""}, {5, 1800, ""}};
    for (const Box& b : boxes) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Text1_%1").arg(b.index));
        edit->setGeometry(px(1425), py(b.top), px(b.index == 0 ? 960 : 4020), py(285));
        text_[b.index] = edit;
        if (*b.label) {
            auto* label = new QLabel(QString::fromUtf8(b.label), this);
            label->setGeometry(px(300), py(b.top), px(1100), py(285));
            label->setVisible(b.index != 0);
        }
        DIZO_Main::InstallSelectOnFocus(edit);
        edit->installEventFilter(this);
    }
    text_[0]->setReadOnly(true);
    tds::ui::setTypingLimit(text_[0], 5);
    text_[0]->hide();
    tds::ui::setTypingLimit(text_[2], 100);

    struct Button {
        int index, left;
        const char* caption;
    } buttons[] = {{1, 165, "&New"}, {0, 1605, "&Edit"}, {3, 3030, "&Delete"}, {2, 4455, "&Close"}};
    for (const Button& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
        button->setObjectName(QStringLiteral("Command1_%1").arg(b.index));
        button->setGeometry(px(b.left), py(2745), px(1365), py(390));
        button->setAutoDefault(false);
        button->installEventFilter(this);
        command_[b.index] = button;
        const int index = b.index;
        connect(button, &QPushButton::clicked, this, [this, index] { command1Click(index); });
    }
    setTabOrder(text_[2], text_[3]);
    setTabOrder(text_[3], text_[4]);
    setTabOrder(text_[4], text_[5]);
    setTabOrder(text_[5], command_[1]);
    setTabOrder(command_[1], command_[0]);
    setTabOrder(command_[0], command_[3]);
    setTabOrder(command_[3], command_[2]);

    try {
        DIZO_Main::SetFormFont(this, QString());
        Color_Schemes::ApplyColorScheme(this, false, false);
        DIZO_Main::ApplySkin(this);
        DIZO_Main::CenterForm(this);
        EnableFields(false);
    } catch (const std::exception& e) {
        logFailure(QStringLiteral("Form_Load"), e);
    }
}

frmMasterGroup* frmMasterGroup::ShowModeless(QWidget* owner) {
    static QPointer<frmMasterGroup> window;
    if (!window) {
        window = new frmMasterGroup(owner);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setModal(false);
    }
    DIZO_Main::ShowInFront(window);
    return window;
}

QLineEdit* frmMasterGroup::Text1(int index) const { return index >= 0 && index < 6 ? text_[index] : nullptr; }
QPushButton* frmMasterGroup::Command1(int index) const { return index >= 0 && index < 4 ? command_[index] : nullptr; }

void frmMasterGroup::logFailure(const QString& procedure, const std::exception& e) const {
    modError::LogError(modError::ErrorText(e), QStringLiteral("frmMasterGroup - ") + procedure, 0);
}

void frmMasterGroup::ClearFields() {
    for (QLineEdit* e : text_)
        if (e) e->clear();
}

void frmMasterGroup::EnableFields(bool enabled) {
    for (QLineEdit* e : text_)
        if (e) e->setEnabled(enabled);
}

void frmMasterGroup::SetMode(const QString& mode) {
    if (mode == QLatin1String("CANCEL")) {
        command_[1]->setText(QStringLiteral("&New"));
        command_[0]->setText(QStringLiteral("&Edit"));
        command_[1]->setEnabled(true);
        command_[0]->setEnabled(true);
        command_[3]->setEnabled(true);
        command_[2]->setText(QStringLiteral("&Close"));
        EnableFields(false);
        ClearFields();
    } else if (mode == QLatin1String("NEW")) {
        command_[1]->setText(QStringLiteral("&Save"));
        command_[0]->setEnabled(false);
        command_[3]->setEnabled(false);
        command_[2]->setText(QStringLiteral("&Cancel"));
        ClearFields();
        EnableFields(true);
        text_[2]->setFocus();
    } else if (mode == QLatin1String("EDIT")) {
        command_[1]->setEnabled(false);
        command_[2]->setText(QStringLiteral("&Cancel"));
        command_[0]->setText(QStringLiteral("&Update"));
        EnableFields(true);
    }
}

bool frmMasterGroup::ValidateGroup(int ownCode) {
    const QString message = CheckGroupName(db(), text_[2]->text(), ownCode);
    if (message.isEmpty()) return true;
    warn(message);
    text_[2]->setFocus();
    return false;
}

void frmMasterGroup::SaveGroup() {
    GroupRecord g{0, text_[2]->text(), text_[3]->text(), text_[4]->text(), text_[5]->text()};
    const int code = InsertGroup(db(), g);
    text_[0]->setText(QString::number(code));
    DIZO_Main::TellDone(QStringLiteral("Group \"%1\" saved.").arg(g.gname.trimmed()));
}

void frmMasterGroup::LoadGroup(const QString& code) {
    tds::db::Recordset rs = db().query(QStringLiteral("select * from groupmaster where gcode = ?"),
                                       {int(tds::values::numericValueDouble(code))});
    if (rs.eof()) return;
    text_[0]->setText(rs.text(QStringLiteral("gcode")));
    text_[2]->setText(rs.text(QStringLiteral("gname")));
    text_[3]->setText(rs.text(QStringLiteral("gaddress")));
    text_[4]->setText(rs.text(QStringLiteral("gaddress1")));
    text_[5]->setText(rs.text(QStringLiteral("gaddress2")));
}

void frmMasterGroup::UpdateGroup() {
    if (text_[0]->text().trimmed().isEmpty()) return;
    GroupRecord g{int(tds::values::numericValueDouble(text_[0]->text())), text_[2]->text(), text_[3]->text(),
                  text_[4]->text(), text_[5]->text()};
    if (tds::masters::UpdateGroup(db(), g) > 0)
        DIZO_Main::TellDone(QStringLiteral("Group \"%1\" updated.").arg(g.gname.trimmed()));
}

void frmMasterGroup::DeleteGroup() {
    const QString question = QStringLiteral("Are you sure you want to Delete the group '") +
                             DIZO_Main::ProperCase(text_[2]->text()) + QStringLiteral("'");
    if (tds::ui::msgBox(question, tds::ui::MsgButtons::YesNo, tds::ui::MsgIcon::Question, QString(), this,
                        tds::ui::MsgResult::No) != tds::ui::MsgResult::Yes)
        return;
    const int code = int(tds::values::numericValueDouble(text_[0]->text()));
    const QString refusal = GroupDeleteRefusal(db(), code);
    if (!refusal.isEmpty()) {
        tds::ui::msgBox(refusal, tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Critical, QStringLiteral("Delete"));
        return;
    }
    if (tds::masters::DeleteGroup(db(), code) == 0) return;
    tds::ui::msgBox(QStringLiteral("Group Deleted."), tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Information);
    ClearFields();
    SetMode(QStringLiteral("CANCEL"));
}

void frmMasterGroup::command1Click(int index) {
    const QString caption = command_[index]->text();
    try {
        if (index == 1 && caption == QLatin1String("&New")) {
            SetMode(QStringLiteral("NEW"));
            text_[0]->setText(DIZO_Main::GetNextNo(QStringLiteral("gcode"), QStringLiteral("groupmaster")));
        } else if (index == 1 && caption == QLatin1String("&Save")) {
            if (ValidateGroup()) {
                SaveGroup();
                SetMode(QStringLiteral("CANCEL"));
            }
        } else if (index == 0 && caption == QLatin1String("&Edit")) {
            const QPoint at = mapToGlobal(text_[0]->geometry().topRight());
            const QString code = frmLister::ShowGroups(tds::ui::twipsFromPixels(at.x(), nullptr, Qt::Horizontal),
                                                       tds::ui::twipsFromPixels(at.y(), nullptr, Qt::Vertical));
            if (!code.isEmpty()) {
                LoadGroup(code);
                SetMode(QStringLiteral("EDIT"));
            }
        } else if (index == 0 && caption == QLatin1String("&Update")) {
            // An edited name passes the same checks as a new one, measured
            // against the other groups.
            if (ValidateGroup(int(tds::values::numericValueDouble(text_[0]->text())))) {
                UpdateGroup();
                SetMode(QStringLiteral("CANCEL"));
            }
        } else if (index == 2 && caption == QLatin1String("&Close")) {
            close();
        } else if (index == 2 && caption == QLatin1String("&Cancel")) {
            SetMode(QStringLiteral("CANCEL"));
        } else if (index == 3) {
            if (!text_[0]->text().isEmpty()) DeleteGroup();
        }
    } catch (const std::exception& e) {
        logFailure(QStringLiteral("Command1_Click"), e);
    }
}

bool frmMasterGroup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter moves on as Tab does.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmMasterGroup::closeEvent(QCloseEvent* event) {
    QDialog::closeEvent(event);
    if (event->isAccepted()) {
        if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr) main->activateWindow();
    }
}

} // namespace tds::masters
