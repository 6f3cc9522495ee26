/*
 * Shows, checks and edits deductor records in one widget with two layouts: a short one placed in a
 * modal dialog and a full one that is a window of its own. Construction runs build(), which
 * creates the controls both layouts share, then load(), which fills the lists and leaves the
 * fields disabled. From then on the button captions are the state: New and Edit become Save and
 * Update, Close becomes Cancel, and the handlers read their captions to decide what to do. A
 * record travels from ReadDeductor through ShowDetails() into the boxes, and back through
 * WindowRecord() to the checks and the insert or update. An event filter adds Enter, F2, the
 * floating tips and the checks made on leaving a box.
 */
#include "masters/FrmDedtr.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QVBoxLayout>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include "masters/frmLister.h"
#include "platform/core/values.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/openingkey.h"
#include "platform/ui/units.h"
#include "platform/ui/typinglimit.h"
#include "shell/Color_Schemes.h"
#include "shell/DIZO_Input.h"
#include "shell/DIZO_Lookups.h"
#include "shell/DIZO_Main.h"
#include "shell/DIZO_Validators.h"
#include "shell/PartyWords.h"
#include "shell/Startup.h"
#include "shell/WindowHelpers.h"
#include "shell/modError.h"

namespace tds::masters {

namespace {

tds::db::Connection& db() { return DIZO_Main::Connection(); }

// Name of the dynamic property that ties a box to a database key. On box 0 it holds the number of
// the deductor on screen, and empty means that none is loaded; on box 12 it holds the code of the
// group whose name is displayed. Edit, Delete and WindowRecord() rely on it, so it must change
// together with the text.
const char* kTag = "Tag";

// What a box does to a typed character. AsTyped boxes get no key filter at all, while Nothing
// refuses every character and Backspace too.
enum class Typing { Upper, Lower, Numeric, Nothing, AsTyped };

// The short layout returns from its own switch in every case, so the second switch speaks for the
// full layout alone. The same box can differ between them: box 13 is lower-cased in the full
// layout and left as typed in the short one, and box 10 takes numeric keys only in the full one.
Typing typingOf(int index, DeductorLayout layout) {
    if (layout == DeductorLayout::Short) {
        switch (index) {
        case 0: case 1: case 2: case 3: case 4: case 5: case 8: case 9: return Typing::Upper;
        case 12: return Typing::Nothing;
        default: return Typing::AsTyped;
        }
    }
    switch (index) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 8: case 9: case 17: case 18: case 19: case 21: case 24:
    case 28: case 29:
        return Typing::Upper;
    case 13: case 27:
        return Typing::Lower;
    case 10: case 15: case 20: case 25: case 26:
        return Typing::Numeric;
    case 12:
        return Typing::Nothing;
    default:
        return Typing::AsTyped;
    }
}

// Typing limit by box number, where 0 means no limit and is used for box 16 alone. The table is
// read without a range test, so the index must be 0 to 29; for example, box 7 takes 6 characters
// and box 8 takes 10.
int maxLengthOf(int index) {
    static const int lengths[30] = {75, 25, 25, 25, 25, 25, 2,  6,  10, 10, 10, 20, 75, 75, 20,
                                    5,  0,  20, 20, 150, 7, 10, 30, 30, 12, 5,  10, 75, 7,  15};
    return lengths[index];
}

// A key that types a character (no Ctrl or Alt with it, nor a control
// character).
bool typesCharacter(const QKeyEvent& k) {
    // Shift is left out of the mask on purpose, since a capital letter is still a typed character.
    if (k.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString t = k.text();
    // F2 and the arrow keys carry no text, and Backspace carries a control character, so they give
    // false here and go on to the box's other handling. A space is printable and counts as typing.
    return !t.isEmpty() && t.front().isPrint();
}

// The entry whose number is `code`; -1 when there is none.
int indexOfCode(const QComboBox* combo, int code) {
    // The first match wins if two entries share a number. An entry whose data is no number reads
    // as 0, which is why ShowDetails() rules out codes of 0 and below before it asks for a type or
    // a ministry.
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemData(i).toInt() == code) return i;
    return -1;
}

// No selection gives -1, the same value indexOfCode() returns for a missing entry. WindowRecord()
// passes that -1 on as it is, and ministryRule() tests for it.
int codeOf(const QComboBox* combo) {
    return combo->currentIndex() < 0 ? -1 : combo->itemData(combo->currentIndex()).toInt();
}

void tell(const QString& text, tds::ui::MsgIcon icon = tds::ui::MsgIcon::None) {
    tds::ui::msgBox(text, tds::ui::MsgButtons::OK, icon);
}
void tell(const char* text, tds::ui::MsgIcon icon = tds::ui::MsgIcon::None) { tell(QString::fromUtf8(text), icon); }

// The jurisdiction page for an identifier of the right shape; otherwise the
// shape is told and the box takes the focus again.
void verifyOnPortal(bool valid, const char* shape, QLineEdit* box) {
    // The identifier itself is not handed to the page; it only decides whether the page opens.
    if (valid) {
        DIZO_Main::OpenJurisdictionPage();
        return;
    }
    tell(shape);
    box->setFocus();
}

// The full window serves every form of the program: its words are the
// shared ones.
const tds::shell::PartyWords& words() { return tds::shell::sharedWords(); }

// Screen positions are worked out in pixels, but the frmLister windows are given theirs in twips,
// so each coordinate is converted along its own axis.
int twipsX(int px) { return tds::ui::twipsFromPixels(px, nullptr, Qt::Horizontal); }
int twipsY(int px) { return tds::ui::twipsFromPixels(px, nullptr, Qt::Vertical); }

} // namespace

// The window flag follows the layout: Short is a plain child widget that needs a host, Full is a
// top-level window even when it has an owner. build() has to run before load(), because load()
// fills and disables controls that build() creates.
FrmDedtr::FrmDedtr(QWidget* owner, DeductorLayout layout)
    : QWidget(owner, layout == DeductorLayout::Short ? Qt::Widget : Qt::Window), layout_(layout) {
    setObjectName(QStringLiteral("FrmDedtr"));
    setWindowTitle(layout == DeductorLayout::Short ? QStringLiteral("Deductor/Seller Master")
                                                   : words().reword(QStringLiteral("Deductor Master")));
    build();
    load();
}

// Runs the short layout in a dialog and returns that dialog's modal result. The dialog lives on
// the stack and the form is its child, so the form is destroyed with it when this returns; no
// pointer to the form may be kept beyond the call.
int FrmDedtr::ShowShortModal(QWidget* owner, const std::function<void(QWidget&)>& prepare) {
    QDialog host(owner);
    host.setObjectName(QStringLiteral("FrmDedtrWindow"));
    host.setWindowTitle(QStringLiteral("Deductor/Seller Master"));
    host.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* form = new FrmDedtr(&host, DeductorLayout::Short);
    auto* box = new QVBoxLayout(&host);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(form);
    host.adjustSize();
    // The size is frozen once the form is in the layout, since only then does the size hint cover
    // its controls.
    host.setFixedSize(host.sizeHint());
    DIZO_Main::CenterForm(&host);
    // The caller's hook gets the finished, placed dialog just before it is shown, and an empty
    // function is allowed.
    if (prepare) prepare(host);
    return tds::ui::showModal(host);
}

FrmDedtr* FrmDedtr::ShowWindow(QWidget* owner) {
    // At most one full window made here exists at a time. Closing it deletes it through
    // WA_DeleteOnClose, and the QPointer then turns null by itself, so the next call builds a
    // fresh one. While it is open, a further call brings the same window to the front and its
    // owner argument has no effect.
    static QPointer<FrmDedtr> window;
    if (!window) {
        window = new FrmDedtr(owner);
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    DIZO_Main::ShowInFront(window);
    return window;
}

// Gives access to a box by number; a number outside 0 to 29 gives null, which callers have to
// expect.
QLineEdit* FrmDedtr::Text1(int index) const { return index >= 0 && index < 30 ? text_[index] : nullptr; }

void FrmDedtr::logFailure(const QString& label, const std::exception& e) const {
    // The label is appended directly to the class name, so "- Form_Load" is logged as "FrmDedtr-
    // Form_Load".
    modError::LogError(modError::ErrorText(e), QStringLiteral("FrmDedtr") + label, 0);
}

// Reads a key kept in a box's property as an integer. The index is not tested here, and only boxes
// 0 and 12 carry such a key.
int FrmDedtr::tagNumber(int index) const {
    return int(tds::values::numericValueDouble(text_[index]->property(kTag).toString()));
}

// ------------------------------------------------------------------ build

void FrmDedtr::build() {
    // All thirty boxes are created for both layouts, and a layout merely hides those it does not
    // use. That lets ShowDetails(), WindowRecord() and the rules address any box by number without
    // asking which layout is running.
    for (int i = 0; i < 30; ++i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("Text1_%1").arg(i));
        if (maxLengthOf(i) > 0) tds::ui::setTypingLimit(e, maxLengthOf(i));
        text_[i] = e;
        const Typing typing = typingOf(i, layout_);
        if (typing != Typing::AsTyped) {
            // The filter may change the key it is given: it replaces it with the upper or lower
            // case form, or sets it to 0 where the box accepts nothing. The typing kind is
            // captured by value because the loop variable is gone by the time a key arrives.
            DIZO_Main::InstallKeyFilter(e, [typing](QLineEdit* box, int& key) {
                // Backspace (8), Enter (13) and Escape (27) bypass the case and digit rules, which
                // are meant for characters. The exception is Backspace in a box that takes
                // nothing: it would shorten the group name while the group's code stayed behind in
                // the property.
                if (key == 8 || key == 13 || key == 27) {
                    if (typing == Typing::Nothing && key == 8) key = 0;
                    return;
                }
                switch (typing) {
                case Typing::Upper: key = QChar(key).toUpper().unicode(); break;
                case Typing::Lower: key = QChar(key).toLower().unicode(); break;
                case Typing::Numeric: DIZO_Main::NumericKey(key, 0, box->text()); break;
                case Typing::Nothing: key = 0; break;
                case Typing::AsTyped: break;
                }
            });
        }
        DIZO_Main::InstallSelectOnFocus(e);
    }
    // Box 6 is never seen by the user but still matters: combo1Chosen() writes the chosen state's
    // code into it, and WindowRecord() reads the state from it.
    text_[6]->hide();
    text_[16]->hide();
    text_[23]->setEchoMode(QLineEdit::Password);
    // 42 is the character code of the asterisk, which is drawn in place of each password
    // character.
    text_[23]->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));

    auto combo = [this](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromUtf8(name));
        c->setEditable(false);
        return c;
    };
    combo1_ = combo("Combo1");
    cmbDedType_ = combo("cmbDedType");
    cmbStName_ = combo("cmbStName");
    cmbMinistryName_ = combo("cmbMinistryName");

    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        // A push button inside a QDialog is an auto-default button, so Enter pressed in a field
        // could click it. The short layout sits in such a dialog, and there Enter is meant to move
        // to the next field.
        b->setAutoDefault(false);
        return b;
    };
    cmdNew_ = button("cmdNew", "&New");
    cmdEdit_ = button("cmdEdit", "&Edit");
    cmdDelete_ = button("CmdDelete", "&Delete");
    cmdClose_ = button("CmdClose", "&Close");
    cmdTanVerify_ = button("cmdTanVerify", "&TAN Verify");
    cmdPanVerify_ = button("cmdPanVerify", "&PAN Verify");

    picGrpTip_ = new QLabel(QStringLiteral("Press F2 to list the Groups"), this);
    picGrpTip_->setObjectName(QStringLiteral("picGrpTip"));
    // Its lines wrap at a width that finds room beside the boxes: a tip
    // laid over the boxes below would hide what it tells behind them.
    picGrpTip_->setWordWrap(true);
    picGrpTip_->setFrameShape(QFrame::Box);
    picGrpTip_->setAutoFillBackground(true);
    // This limit is also the starting width that floatTip() works from, so changing it changes how
    // the tip is laid out.
    picGrpTip_->setMaximumWidth(tds::ui::pixelsFromTwips(3200));
    picGrpTip_->hide();
    picTAN_ = new QLabel(QStringLiteral("TAN No is required. Don't type as NOTAPPLIED, NIL etc...  If applied for TAN "
                                        "please enter TANAPPLIED and specify the Acknowledge No. "),
                         this);
    picTAN_->setObjectName(QStringLiteral("picTAN"));
    picTAN_->setWordWrap(true);
    picTAN_->setFrameShape(QFrame::Box);
    picTAN_->setAutoFillBackground(true);
    picTAN_->setMaximumWidth(tds::ui::pixelsFromTwips(3200));
    picTAN_->hide();

    // Has to follow the creation of every box, list, button and tip, because the layout functions
    // place, hide and chain those objects.
    if (layout_ == DeductorLayout::Short) layoutShort();
    else layoutFull();

    connect(cmdNew_, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(cmdEdit_, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdDelete_, &QPushButton::clicked, this, [this] { CmdDelete_Click(); });
    connect(cmdClose_, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdTanVerify_, &QPushButton::clicked, this, [this] { cmdTanVerify_Click(); });
    connect(cmdPanVerify_, &QPushButton::clicked, this, [this] { cmdPanVerify_Click(); });
    // The signal also comes when code changes the selection, so ClearControls() and load() set off
    // the rule as well; ShowDetails() blocks it. typeRule() queries the database, and its
    // exceptions are caught here because they must not travel out through Qt's signal delivery.
    connect(cmbDedType_, &QComboBox::currentIndexChanged, this, [this] {
        try {
            typeRule();
        } catch (const std::exception& e) {
            logFailure(QStringLiteral("- cmbDedType_Click"), e);
        }
    });
    connect(cmbMinistryName_, &QComboBox::currentIndexChanged, this, [this] { ministryRule(); });
    connect(combo1_, &QComboBox::currentIndexChanged, this, [this] {
        try {
            combo1Chosen();
        } catch (...) {
        }
    });
}

void FrmDedtr::layoutFull() {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(3);
    int row = 0;
    auto label = [this](const QString& text) { return new QLabel(text, this); };
    // Puts two widgets in one grid cell, with the optional third one between them: pair(text_[15],
    // text_[10], dash) reads as box 15, dash, box 10.
    auto pair = [&](QWidget* a, QWidget* b, QWidget* c = nullptr) {
        auto* h = new QHBoxLayout;
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(a);
        if (c) h->addWidget(c);
        if (b) h->addWidget(b);
        return h;
    };
    // Adds one grid row: caption in column 0, widget in column 1, and an optional second pair in
    // columns 3 and 4, with column 2 left as a gap. The row counter is shared by reference with
    // lineLayout, so the order of the calls below is the order on screen.
    auto line = [&](const QString& caption, QWidget* w, const char* right = nullptr, QWidget* rw = nullptr) {
        grid->addWidget(label(caption), row, 0);
        grid->addWidget(w, row, 1);
        if (right) {
            QLabel* l = label(QString::fromUtf8(right));
            grid->addWidget(l, row, 3);
            grid->addWidget(rw, row, 4);
            // The label beside box 14 is remembered because finishLayout() uses it without a null
            // test, and ClearControls() and lostFocus() hide and show it. lineLayout does not do
            // this, so box 14 has to be placed through this helper.
            if (rw == text_[14]) ackLabel_ = l;
        }
        ++row;
    };
    auto lineLayout = [&](const QString& caption, QLayout* l, const char* right = nullptr, QWidget* rw = nullptr) {
        grid->addWidget(label(caption), row, 0);
        grid->addLayout(l, row, 1);
        if (right) {
            grid->addWidget(label(QString::fromUtf8(right)), row, 3);
            grid->addWidget(rw, row, 4);
        }
        ++row;
    };
    line("Name of the Organisation", text_[0]);
    line(words().reword(QStringLiteral("Deductor Type")), cmbDedType_);
    line("Name of the Group", text_[12]);
    line("Address  :  Flat / Door / Block No.", text_[1]);
    line("Name of Premises / Building.", text_[2]);
    line("Road / Street / Lane", text_[3]);
    line("Area / Locality", text_[4]);
    line("Town / District / City.", text_[5]);
    lineLayout("State", pair(combo1_, text_[6]));
    line("PIN", text_[7], "Acknowledge No", text_[14]);
    lineLayout(words().reword(QStringLiteral("TAN of Deductor")), pair(text_[8], cmdTanVerify_), "GST No", text_[29]);
    line("TAN Registration No", text_[24]);
    lineLayout("PAN Number of TAN", pair(text_[9], cmdPanVerify_));
    lineLayout("State Name", pair(cmbStName_, text_[16]));
    line("PAO Code", text_[17]);
    line("PAO Registration No", text_[20]);
    line("Ministry / Dept Name", cmbMinistryName_);
    line("Other Ministry / Dept Name", text_[19]);
    line("DDO Code", text_[18]);
    line("DDO Registration No", text_[21], "AIN of PAO/TO/CDDO", text_[28]);
    lineLayout("STD Code - Phone No", pair(text_[15], text_[10], label(QStringLiteral("-"))), "User ID", text_[22]);
    lineLayout("Alternate STD Code - Phone No", pair(text_[25], text_[26], label(QStringLiteral("-"))), "Password",
               text_[23]);
    line("Fax", text_[11]);
    line("e-Mail ID", text_[13]);
    line("Alternate e-Mail ID", text_[27]);
    grid->setColumnMinimumWidth(2, 16);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(4, 2);
    // Besides the tab order, this list decides which controls get the event filter. A control left
    // out would lose Enter as a move to the next field, along with its tips and leave checks. The
    // order departs from the rows in places: box 14 stands beside the PIN but is reached after the
    // TAN and GST boxes, where it is needed.
    QWidget* const order[] = {text_[0],  cmbDedType_, text_[12], text_[1],  text_[2],  text_[3],  text_[4],
                        text_[5],  combo1_,     text_[6],  text_[7],  text_[8],  cmdTanVerify_, text_[29],
                        text_[14], text_[24],   text_[9],  cmdPanVerify_, cmbStName_, text_[16], text_[17],
                        text_[20], cmbMinistryName_, text_[19], text_[18], text_[21], text_[28], text_[15],
                        text_[10], text_[25],   text_[26], text_[11], text_[13], text_[27], text_[22],
                        text_[23], cmdNew_,     cmdEdit_,  cmdDelete_, cmdClose_};
    finishLayout(grid, 8, nullptr, order);
}

void FrmDedtr::layoutShort() {
    // The controls of the full layout that this one does not show stay
    // hidden, empty and out of the tab order.
    for (int i : {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29}) text_[i]->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{cmbDedType_, cmbStName_, cmbMinistryName_, cmdTanVerify_,
                                                      cmdPanVerify_})
        w->hide();
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(3);
    int row = 0;
    // Adds one row, with up to two extra widgets sharing the cell with the first; the second extra
    // is used only if the first is given.
    auto line = [&](const char* caption, QWidget* w, QWidget* extra = nullptr, QWidget* extra2 = nullptr) {
        auto* l = new QLabel(QString::fromUtf8(caption), this);
        grid->addWidget(l, row, 0);
        if (extra) {
            auto* h = new QHBoxLayout;
            h->setContentsMargins(0, 0, 0, 0);
            h->addWidget(w);
            h->addWidget(extra);
            if (extra2) h->addWidget(extra2);
            grid->addLayout(h, row, 1);
        } else {
            grid->addWidget(w, row, 1);
        }
        ++row;
        return l;
    };
    line("Name of the Organisation", text_[0]);
    line("Name of the Group", text_[12]);
    line("Address  :  Flat / Door / Block No.", text_[1]);
    line("Name of Premises / Building.", text_[2]);
    line("Road / Street / Lane", text_[3]);
    line("Area / Locality", text_[4]);
    line("Town / District / City.", text_[5]);
    line("State", combo1_, text_[6]);
    line("PIN", text_[7]);
    // Noted before the next call, which moves the row counter on. Nine rows come before it (0 to
    // 8), so the TAN is in row 9, and the acknowledge label and box join it there in columns 2 and
    // 3 although the counter already stands at 10.
    const int tanRow = row;
    line("TAN of Deductor/Seller", text_[8]);
    ackLabel_ = new QLabel(QStringLiteral("Acknowledge No"), this);
    grid->addWidget(ackLabel_, tanRow, 2);
    grid->addWidget(text_[14], tanRow, 3);
    line("PAN Number of TAN", text_[9]);
    line("STD Code - Phone No", text_[15], new QLabel(QStringLiteral("-"), this), text_[10]);
    line("Fax", text_[11]);
    line("E-Mail", text_[13]);
    grid->setColumnStretch(1, 3);
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setProperty("Tag", QStringLiteral("N"));

    // Tab order and event filter list of the short layout. It names only the controls this layout
    // places, so the hidden ones are neither chained nor watched.
    QWidget* const order[] = {text_[0], text_[12], text_[1],  text_[2],  text_[3],  text_[4], text_[5],
                        combo1_,  text_[6],  text_[7],  text_[8],  text_[14], text_[9], text_[15],
                        text_[10], text_[11], text_[13], cmdNew_,  cmdEdit_,  cmdDelete_, cmdClose_};
    finishLayout(grid, 6, separator, order);
}

// The part both layouts share. It expects ackLabel_ to be set already, installs the outer layout
// on the widget, which takes over the grid, and then wires the tab order and the event filter. The
// separator may be null.
void FrmDedtr::finishLayout(QGridLayout* grid, int spacing, QWidget* separator, std::span<QWidget* const> order) {
    ackLabel_->setObjectName(QStringLiteral("Label2_14"));
    // The Acknowledge No pair keeps its room while hidden, so that showing
    // it for a TAN applied for moves no other box.
    for (QWidget* w : {static_cast<QWidget*>(ackLabel_), static_cast<QWidget*>(text_[14])}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
        w->hide();
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {cmdNew_, cmdEdit_, cmdDelete_, cmdClose_}) buttons->addWidget(b);
    buttons->addStretch();
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addSpacing(spacing);
    if (separator) outer->addWidget(separator);
    outer->addLayout(buttons);

    // Chains neighbours, so n widgets make n - 1 links. Writing the bound as i + 1 < size keeps an
    // empty list from wrapping the unsigned size below zero.
    for (size_t i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
    // Installed last, so the window sees each key before the boxes' own
    // filters do.
    for (QWidget* w : order) w->installEventFilter(this);
}

void FrmDedtr::load() {
    try {
        DIZO_Main::SetFormFont(this, QString());
        DIZO_Main::FormLoadHook(this);
        // First of two calls: a combo box that was empty selects its first entry when filled, and
        // that selection runs the connected rules, which may enable single fields again.
        ControlsEnabled(false);
        for (QComboBox* c : {combo1_, cmbStName_}) DIZO_Main::FillStateCombo(c, 1);
        DIZO_Main::FillDeductorTypeCombo(cmbDedType_);
        DIZO_Main::FillMinistryCombo(cmbMinistryName_);
        // Undoes the first entry each list selected on being filled, so that nothing looks chosen
        // before the user has chosen it.
        for (QComboBox* c : {combo1_, cmbStName_, cmbDedType_, cmbMinistryName_}) c->setCurrentIndex(-1);
        // The lists' own rules are not wanted yet: the fields start disabled.
        ControlsEnabled(false);
        adjustSize();
        DIZO_Main::CenterForm(this);
        Color_Schemes::ApplyColorScheme(this, false, false);
        DIZO_Main::ApplySkin(this);
    } catch (const std::exception& e) {
        logFailure(QStringLiteral("- Form_Load"), e);
    }
}

// ------------------------------------------------------------------ modes

void FrmDedtr::SetControls(const QString& mode) {
    // Accepts "NEW", "EDIT" and "CANCEL"; other words do nothing. In edit mode the focus is set
    // after ButtonEnabled(), because a disabled widget does not take the focus and the name box
    // may still be disabled before that call.
    try {
        if (mode == QLatin1String("NEW") || mode == QLatin1String("CANCEL")) {
            ButtonEnabled(mode);
        } else if (mode == QLatin1String("EDIT")) {
            ButtonEnabled(mode);
            text_[0]->setFocus();
        }
    } catch (const std::exception& e) {
        logFailure(QStringLiteral("- SetControls"), e);
    }
}

// Switches the window between idle ("CANCEL"), new and edit. The captions set here are compared
// letter for letter, ampersand included, in cmdNew_Click(), cmdEdit_Click() and cmdClose_Click(),
// so a changed caption must be changed there too. In new mode only Save leads on, and in edit mode
// New is disabled, so the two modes cannot mix.
void FrmDedtr::ButtonEnabled(const QString& mode) {
    try {
        if (mode == QLatin1String("NEW")) {
            cmdNew_->setText(QStringLiteral("&Save"));
            cmdEdit_->setEnabled(false);
            cmdDelete_->setEnabled(false);
            cmdTanVerify_->setEnabled(true);
            cmdPanVerify_->setEnabled(true);
            cmdClose_->setText(QStringLiteral("&Cancel"));
            // Must come before the enabling below, because ClearControls() ends by disabling every
            // field.
            ClearControls();
            // The state is chosen by the user: a new deductor starts with
            // none, and Save asks for it.
            ControlsEnabled(true);
        } else if (mode == QLatin1String("CANCEL")) {
            cmdNew_->setText(QStringLiteral("&New"));
            cmdNew_->setEnabled(true);
            cmdEdit_->setText(QStringLiteral("&Edit"));
            cmdEdit_->setEnabled(true);
            cmdDelete_->setEnabled(true);
            cmdTanVerify_->setEnabled(false);
            cmdPanVerify_->setEnabled(false);
            cmdClose_->setText(QStringLiteral("&Close"));
            // Clearing also empties the record number on box 0, so the next Edit asks for a
            // deductor from the list instead of reopening the last one.
            ClearControls();
        } else if (mode == QLatin1String("EDIT")) {
            ControlsEnabled(true);
            cmdNew_->setEnabled(false);
            cmdDelete_->setEnabled(true);
            cmdTanVerify_->setEnabled(true);
            cmdPanVerify_->setEnabled(true);
            cmdClose_->setText(QStringLiteral("&Cancel"));
            cmdEdit_->setText(QStringLiteral("&Update"));
        }
        update();
    } catch (const std::exception& e) {
        logFailure(QStringLiteral("- ButtonEnabled"), e);
    }
}

void FrmDedtr::ClearControls() {
    try {
        // Empties the window and forgets which deductor and group were shown. The resets of the
        // lists set off their rules, which may enable or disable fields on the way; the
        // ControlsEnabled(false) at the end settles the result, so it has to stay last.
        for (QLineEdit* e : text_) e->clear();
        for (QComboBox* c : {combo1_, cmbDedType_, cmbStName_, cmbMinistryName_}) c->setCurrentIndex(-1);
        text_[0]->setProperty(kTag, QString());
        text_[12]->setProperty(kTag, QString());
        ackLabel_->hide();
        text_[14]->hide();
        text_[19]->setEnabled(false);
        ControlsEnabled(false);
    } catch (const std::exception& e) {
        logFailure(QStringLiteral("- ClearControls"), e);
    }
}

// Switches every field at once, whatever the deductor type. When it enables, it also opens the
// fields a type would rule out, which is why cmdNew_Click() runs typeRule() and ministryRule()
// afterwards.
void FrmDedtr::ControlsEnabled(bool enabled) {
    for (QLineEdit* e : text_) e->setEnabled(enabled);
    for (QComboBox* c : {combo1_, cmbDedType_, cmbStName_, cmbMinistryName_}) c->setEnabled(enabled);
    cmdTanVerify_->setEnabled(enabled);
    cmdPanVerify_->setEnabled(enabled);
}

// Applies the three groups a type can open: the state name list, the four boxes 17, 18, 20 and 21,
// and the ministry list. A list that is closed is reset first, so that a choice from an earlier
// type is not saved with the new one; the text of the boxes is left alone here.
void FrmDedtr::GovtFieldsEnabled(bool stateName, bool govtBoxes, bool ministry) {
    if (!stateName) cmbStName_->setCurrentIndex(-1);
    cmbStName_->setEnabled(stateName);
    if (!ministry) cmbMinistryName_->setCurrentIndex(-1);
    cmbMinistryName_->setEnabled(ministry);
    text_[17]->setEnabled(govtBoxes);
    text_[18]->setEnabled(govtBoxes);
    // Box 19 follows the chosen ministry and not the type. It is settled after the ministry list
    // may have been reset above, so a ministry that was just dropped no longer keeps it open.
    text_[19]->setEnabled(codeOf(cmbMinistryName_) == kOtherMinistrySrno);
    text_[20]->setEnabled(govtBoxes);
    text_[21]->setEnabled(govtBoxes);
}

void FrmDedtr::typeRule() {
    // With no type chosen the dependent fields are closed and their lists reset, but the boxes
    // keep their text, unlike the last branch below.
    if (cmbDedType_->currentIndex() < 0) {
        GovtFieldsEnabled(false, false, false);
        return;
    }
    // The rules go by the letter stored for the type, not by its number or name. Only a single
    // letter can match a set, so an empty or longer value falls to the last branch. For example,
    // "S" opens the state name and the four boxes but no ministry, "A" opens the boxes and the
    // ministry, and "H" opens all three.
    const QString letter = DeductorTypeLetter(db(), codeOf(cmbDedType_)).toUpper();
    auto is = [&letter](const char* set) { return letter.size() == 1 && QByteArray(set).contains(letter.at(0).toLatin1()); };
    if (is("DAGL")) {
        GovtFieldsEnabled(false, true, true);
    } else if (is("S")) {
        GovtFieldsEnabled(true, true, false);
    } else if (is("EHN")) {
        GovtFieldsEnabled(true, true, true);
    } else {
        cmbMinistryName_->setCurrentIndex(-1);
        // A type outside the three sets uses none of these details, so the boxes are emptied as
        // well as closed; otherwise values typed for an earlier type would still be saved.
        for (int i : {17, 18, 19, 20, 21}) text_[i]->clear();
        GovtFieldsEnabled(false, false, false);
    }
}

void FrmDedtr::ministryRule() {
    // Each step runs whatever the one before did.
    const int code = codeOf(cmbMinistryName_);
    // Settles box 19 from the chosen ministry. Without a choice the box is closed but keeps its
    // text; with the "other" entry it is opened and given the focus; with any listed ministry it
    // is closed and emptied, since a free name would contradict the choice.
    if (code < 0) {
        text_[19]->setEnabled(false);
    } else if (code == kOtherMinistrySrno) {
        text_[19]->setEnabled(true);
        text_[19]->setFocus();
    } else {
        text_[19]->setEnabled(false);
        text_[19]->clear();
    }
}

void FrmDedtr::combo1Chosen() {
    // Copies the chosen state's code into hidden box 6. With no selection it does nothing, so a
    // code that came with a record survives there.
    if (combo1_->currentIndex() >= 0) text_[6]->setText(QString::number(codeOf(combo1_)));
}

// ------------------------------------------------------------------ showing

void FrmDedtr::ShowDetails(const QString& code) {
    // Fills the window from one record, then looks up the group name, then runs the rules. The
    // rules come after the signal blockers have gone out of scope, and typeRule() goes before
    // ministryRule() because it can reset the ministry on which box 19 depends. If no record is
    // found the fields stay as they were and the rules still run.
    try {
        bool passwordOk = true;
        const std::optional<DeductorRecord> found =
            ReadDeductor(db(), int(tds::values::numericValueDouble(code)), &passwordOk);
        QString group;
        if (found) {
            const DeductorRecord& r = *found;
            // The lists' rules run once, after all fields are in.
            const QSignalBlocker b1(cmbDedType_), b2(cmbMinistryName_), b3(combo1_);
            // From here on Update and Delete act on this record, as they take its number from this
            // property and not from anything visible.
            text_[0]->setProperty(kTag, QString::number(r.drCode));
            text_[0]->setText(r.dname);
            text_[8]->setText(r.tan);
            text_[9]->setText(r.pan);
            text_[1]->setText(r.add1);
            text_[2]->setText(r.add2);
            text_[3]->setText(r.add3);
            text_[4]->setText(r.add4);
            text_[5]->setText(r.add5);
            text_[7]->setText(r.pin);
            text_[6]->setText(r.state);
            // A state missing from the list leaves none selected; its code
            // stays until the user chooses another.
            bool numeric = false;
            // The state is stored as text, so it is trimmed and parsed: " 27 " becomes 27 and is
            // looked up, while an empty or non-numeric state leaves the list unselected.
            const int stateCode = r.state.trimmed().toInt(&numeric);
            combo1_->setCurrentIndex(numeric ? indexOfCode(combo1_, stateCode) : -1);
            text_[10]->setText(r.phone);
            text_[11]->setText(r.fax);
            group = QString::number(r.gcode);
            text_[14]->setText(r.ackno);
            text_[13]->setText(r.email);
            text_[15]->setText(r.stdCode);
            // A stored number of 0 or below stands for no choice. WindowRecord() writes -1 when
            // nothing is selected, and this test turns it back into an empty list.
            cmbDedType_->setCurrentIndex(r.dedType > 0 ? indexOfCode(cmbDedType_, r.dedType) : -1);
            const int stCode = int(tds::values::numericValueDouble(r.stCode));
            cmbStName_->setCurrentIndex(stCode > 0 ? indexOfCode(cmbStName_, stCode) : -1);
            cmbMinistryName_->setCurrentIndex(r.mnstryCd > 0 ? indexOfCode(cmbMinistryName_, r.mnstryCd) : -1);
            text_[17]->setText(r.paoCd);
            text_[18]->setText(r.ddoCd);
            text_[19]->setText(r.mnstryOther);
            text_[20]->setText(r.paoReg);
            text_[21]->setText(r.ddoReg);
            text_[22]->setText(r.uid);
            text_[23]->setText(r.upass);
            text_[24]->setText(r.trNumber);
            text_[28]->setText(r.ain);
            text_[25]->setText(r.altStdCode);
            text_[26]->setText(r.altTelPhone);
            text_[27]->setText(r.altEmail);
            text_[29]->setText(r.gstn);
        }
        // The record holds only the group's code, so the name has to be fetched separately. The
        // text is still empty if no record was found, and the call then returns at once.
        ShowDrDetails(group);
        typeRule();
        ministryRule();
    } catch (const std::exception& e) {
        logFailure(QStringLiteral("- ShowDetails"), e);
    }
}

void FrmDedtr::ShowDrDetails(const QString& groupCode) {
    try {
        // Sets the group's code and name together. An empty or unknown code leaves the box and its
        // property as they were.
        if (groupCode.isEmpty()) return;
        tds::db::Recordset rs = db().query(QStringLiteral("SELECT GCODE, GNAME FROM GroupMaster WHERE GCODE = ?"),
                                           {int(tds::values::numericValueDouble(groupCode))});
        if (rs.eof()) return;
        text_[12]->setProperty(kTag, rs.text(QStringLiteral("GCODE")));
        text_[12]->setText(rs.text(QStringLiteral("GNAME")));
    } catch (const std::exception& e) {
        logFailure(QStringLiteral("- ShowDrDetails"), e);
    }
}

DeductorRecord FrmDedtr::WindowRecord() const {
    // Gathers the window into a record without checking anything. Disabled and hidden controls are
    // read too, so a field that should not be saved has to be emptied beforehand, as typeRule()
    // and ministryRule() do.
    DeductorRecord r;
    auto t = [this](int i) { return text_[i]->text(); };
    // For a new deductor the property is empty, because ClearControls() has run on the way into
    // new mode.
    r.drCode = tagNumber(0);
    r.dname = t(0);
    r.tan = t(8);
    r.pan = t(9);
    r.add1 = t(1);
    r.add2 = t(2);
    r.add3 = t(3);
    r.add4 = t(4);
    r.add5 = t(5);
    r.pin = t(7);
    // Box 6 counts only while a state is selected. A code from a record whose state is not in the
    // list may still sit in the box, but it is returned as an empty state.
    r.state = combo1_->currentIndex() >= 0 ? t(6) : QString();
    r.phone = t(10);
    r.fax = t(11);
    // The group is taken from the code behind the box, not from the name in it, which is why the
    // name cannot simply be typed.
    r.gcode = tagNumber(12);
    r.email = t(13);
    r.ackno = t(14);
    r.stdCode = t(15);
    r.dedType = codeOf(cmbDedType_);
    // With nothing selected this is the text "-1", which ShowDetails() reads back as no state
    // name.
    r.stCode = QString::number(codeOf(cmbStName_));
    r.paoCd = t(17);
    r.ddoCd = t(18);
    r.mnstryCd = codeOf(cmbMinistryName_);
    r.mnstryOther = t(19);
    r.paoReg = t(20);
    r.ddoReg = t(21);
    r.uid = t(22);
    r.upass = t(23);
    r.trNumber = t(24);
    r.altStdCode = t(25);
    r.altTelPhone = t(26);
    r.altEmail = t(27);
    r.ain = t(28);
    r.gstn = t(29);
    return r;
}

// ------------------------------------------------------------------ checks and saving

bool FrmDedtr::CheckDetails() {
    // Returns true only if the record may be saved; otherwise it shows the first failure and moves
    // to its field. The short layout tests the name and the state alone, while the full one leaves
    // the decision to CheckDeductor(). An exception also gives false, so a check that could not be
    // completed blocks the save.
    try {
        std::optional<CheckFailure> failure;
        if (layout_ == DeductorLayout::Short) {
            // A name and a state; the rest is stored as typed.
            const DeductorRecord r = WindowRecord();
            if (r.dname.trimmed().isEmpty()) failure = CheckFailure{QStringLiteral("Enter the Organisation Name."), DeductorField::Name};
            else if (combo1_->currentIndex() < 0) failure = CheckFailure{QStringLiteral("Select State."), DeductorField::State};
        } else {
            failure = CheckDeductor(db(), WindowRecord());
        }
        if (!failure) return true;
        tds::ui::msgBox(failure->message, tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Exclamation);
        // The message is shown before the focus is moved, so the user is in the right field once
        // it is dismissed. The pointer stays null for a field without a control in the switch, and
        // the focus is then left alone.
        QWidget* focus = nullptr;
        switch (failure->field) {
        case DeductorField::Name: focus = text_[0]; break;
        case DeductorField::DedType: focus = cmbDedType_; break;
        case DeductorField::State: focus = combo1_; break;
        case DeductorField::Tan: focus = text_[8]; break;
        case DeductorField::Pan: focus = text_[9]; break;
        case DeductorField::StateName: focus = cmbStName_; break;
        case DeductorField::PaoCode: focus = text_[17]; break;
        case DeductorField::DdoCode: focus = text_[18]; break;
        case DeductorField::Ministry: focus = cmbMinistryName_; break;
        case DeductorField::OtherMinistry: focus = text_[19]; break;
        case DeductorField::Email: focus = text_[13]; break;
        }
        if (focus) focus->setFocus();
        return false;
    } catch (const std::exception& e) {
        logFailure(QStringLiteral("- CheckDetails"), e);
        return false;
    }
}

bool FrmDedtr::SaveDetails() {
    try {
        // The function passed along covers a one-second wait with a busy cursor; InsertDeductor()
        // decides when to call it. Override cursors stack in Qt, so each one set needs its
        // matching restore.
        InsertDeductor(db(), WindowRecord(), [this] {
            QApplication::setOverrideCursor(Qt::BusyCursor);
            DIZO_Main::WaitSeconds(1);
            QApplication::restoreOverrideCursor();
        });
        return true;
    } catch (const std::exception& e) {
        // Nothing was stored; the entries stay on screen for another try.
        logFailure(QStringLiteral("- SaveDetails"), e);
        return false;
    }
}

// ------------------------------------------------------------------ buttons

void FrmDedtr::cmdNew_Click() {
    // One button with two jobs, told apart by its caption: "&New" starts an empty record, anything
    // else saves the one on screen.
    if (cmdNew_->text() == QLatin1String("&New")) {
        SetControls(QStringLiteral("NEW"));
        try {
            // New mode has just enabled every field. With no type chosen yet, this closes the ones
            // that depend on a type, and the user's choice then opens them.
            typeRule();
        } catch (...) {
        }
        ministryRule();
        if (text_[0]->isEnabled()) text_[0]->setFocus();
        return;
    }
    if (!CheckDetails()) return;
    // Taken before the save because SetControls("CANCEL") empties the box, and the closing message
    // still needs the name.
    const QString name = text_[0]->text().trimmed();
    // A failed check or save returns before the mode changes, so the caption stays at Save and the
    // entries can be corrected and sent again.
    if (!SaveDetails()) return;
    SetControls(QStringLiteral("CANCEL"));
    DIZO_Main::TellDone(words().reword(QStringLiteral("Deductor \"%1\" saved.")).arg(name));
}

void FrmDedtr::cmdEdit_Click() {
    try {
        const QString caption = cmdEdit_->text();
        if (caption == QLatin1String("&Edit")) {
            // A record already on screen is edited directly; the list of deductors opens only when
            // none is loaded.
            if (!text_[0]->property(kTag).toString().isEmpty()) {
                SetControls(QStringLiteral("EDIT"));
                return;
            }
            // The middle of the name box's top edge in screen coordinates, given to the list as
            // its position.
            const QPoint at = text_[0]->mapToGlobal(QPoint(text_[0]->width() / 2, 0));
            const QString code = frmLister::ShowDeductors(twipsX(at.x()), twipsY(at.y()), true);
            // An empty code means nothing was picked, so the window stays idle.
            if (code.isEmpty()) return;
            ShowDetails(code);
            SetControls(QStringLiteral("EDIT"));
        } else if (caption == QLatin1String("&Update")) {
            if (!CheckDetails()) return;
            // The record is copied before the mode change below clears the boxes, so its name is
            // still at hand for the message.
            const DeductorRecord r = WindowRecord();
            // Zero means that no stored deductor is loaded, so there is no row to update.
            if (r.drCode == 0) return;
            // The short layout passes its own list of columns and the full one an empty list,
            // since the short window shows only part of a deductor's details.
            const UpdateOutcome out =
                UpdateDeductor(db(), r, layout_ == DeductorLayout::Short ? ShortLayoutColumns() : QStringList());
            if (!out.refusal.isEmpty())
                tds::ui::msgBox(out.refusal, tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Critical, QStringLiteral("Edit"));
            else
                DIZO_Main::TellDone(words().reword(QStringLiteral("Deductor \"%1\" updated.")).arg(r.dname.trimmed()));
            // Reached after a success and after a refusal alike: both end edit mode and clear the
            // window. Only a failed check or an exception leaves the entries in place.
            SetControls(QStringLiteral("CANCEL"));
        }
    } catch (const std::exception& e) {
        // Nothing was written; the window keeps its state and entries.
        logFailure(QStringLiteral("- CmdEdit_Click"), e);
    }
}

void FrmDedtr::CmdDelete_Click() {
    try {
        // Without a loaded record there is nothing to delete, and the click passes without a
        // message.
        if (text_[0]->property(kTag).toString().isEmpty()) return;
        const QString question = QStringLiteral("Are you sure you want to delete '") + text_[0]->text().trimmed() +
                                 words().reword(QStringLiteral("'\nAll the related entries to this Deductor will be deleted "
                                                               "(Eg:- Deductees of this Deductor and all the entries)."));
        // Only an explicit Yes goes on; closing the question in another way counts as No.
        if (tds::ui::msgBox(question, tds::ui::MsgButtons::YesNo, tds::ui::MsgIcon::Question, QStringLiteral("Delete")) !=
            tds::ui::MsgResult::Yes)
            return;
        // The message depends on the returned count, so nothing is announced if no deductor was
        // removed. The window goes back to idle in both cases.
        if (DeleteDeductor(db(), tagNumber(0)) > 0) tell(words().reword(QStringLiteral("Selected Deductor deleted.")));
        SetControls(QStringLiteral("CANCEL"));
        ClearControls();
    } catch (const std::exception& e) {
        logFailure(QStringLiteral("- CmdDelete_Click"), e);
    }
}

void FrmDedtr::cmdClose_Click() {
    try {
        // While a record is being entered or edited the button only abandons it and returns to
        // idle; a second click then closes. The short layout has to close window(), its host
        // dialog, because closing the child form alone would leave an empty dialog running.
        if (cmdClose_->text() == QLatin1String("&Cancel"))
            ButtonEnabled(QStringLiteral("CANCEL"));
        else if (layout_ == DeductorLayout::Short)
            window()->close();   // the modal window it sits in
        else
            close();
    } catch (const std::exception& e) {
        logFailure(QStringLiteral("- cmdClose_Click"), e);
    }
}

void FrmDedtr::cmdTanVerify_Click() {
    verifyOnPortal(DIZO_Main::IsValidTAN(text_[8]->text()), "Enter ValID TAN FORMAT XXXX99999X", text_[8]);
}

void FrmDedtr::cmdPanVerify_Click() {
    verifyOnPortal(DIZO_Main::IsValidPAN(text_[9]->text()), "Enter Valid PAN FORMAT XXXXX9999X", text_[9]);
}

// ------------------------------------------------------------------ keys and focus

void FrmDedtr::groupKey() {
    // Lets the user pick a group with F2, the list being placed at the top left corner of the name
    // box. An empty result keeps the present group.
    const QPoint at = text_[0]->mapToGlobal(QPoint(0, 0));
    const QString code = frmLister::ShowGroups(twipsX(at.x()), twipsY(at.y()));
    if (code.isEmpty()) return;
    tds::db::Recordset rs = db().query(QStringLiteral("SELECT GCODE, GNAME FROM GroupMaster WHERE GCODE = ?"),
                                       {int(tds::values::numericValueDouble(code))});
    // The code is looked up again to get its name. If the group is not there, text and code are
    // emptied together, so that no name stands without its code or the reverse, and the user stays
    // in the box.
    if (rs.eof()) {
        text_[12]->clear();
        text_[12]->setProperty(kTag, QString());
        text_[12]->setFocus();
        return;
    }
    text_[12]->setText(rs.text(QStringLiteral("GNAME")));
    text_[12]->setProperty(kTag, rs.text(QStringLiteral("GCODE")));
    // The list may still hold the keyboard: the move below is then no focus
    // change the box hears of, so its tip goes here.
    hideGroupTip();
    focusNextChild();
}

void FrmDedtr::groupTyped() {
    // The box shows a group chosen from the list (which finds groups by
    // their codes): a typed name would be no group at all.
    // The refusal is told in the box's own tip: a box to answer would take
    // the keys typed on for the boxes after this one.
    tds::ui::takeOpeningKey();
    // Counted at each refused key and not once at load, so the tip is right even if groups were
    // added while this window was open.
    if (db().scalar(QStringLiteral("SELECT count(*) FROM GroupMaster")).toInt() > 0)
        picGrpTip_->setText(QStringLiteral("The group is chosen from the list of groups, not typed.\n"
                                           "Press F2 to list the Groups."));
    else
        picGrpTip_->setText(QStringLiteral("No group has been made yet, so there is none to choose from.\n"
                                           "Groups are made under Masters, Group; then press F2 here to choose one."));
    floatTip(picGrpTip_, text_[12], true);
}

void FrmDedtr::hideGroupTip() {
    // The standard text is put back on hiding, so that a refusal shown earlier does not turn up
    // again the next time the box is entered.
    picGrpTip_->hide();
    picGrpTip_->setText(QStringLiteral("Press F2 to list the Groups"));
}

void FrmDedtr::lostFocus(int index) {
    // Handles a real leaving of boxes 8, 9, 12 and 13, the ones eventFilter() sends here. The TAN
    // and group steps serve both layouts; the PAN and e-mail steps are reached only in the full
    // one.
    try {
        if (index == 12) {
            hideGroupTip();
            // An emptied box must also drop the group's code, or WindowRecord() would go on saving
            // the former group; "0" reads back as 0.
            if (text_[12]->text().isEmpty()) text_[12]->setProperty(kTag, QStringLiteral("0"));
        } else if (index == 8) {
            picTAN_->hide();
            const QString tan = text_[8]->text();
            // The whole text has to match, in any case: "tanapplied" shows the acknowledge pair,
            // but a trailing space would not. The word has ten letters and so just fits the box's
            // limit of 10. The focus then jumps to the number that is now asked for.
            if (tan.toUpper() == QLatin1String("TANAPPLIED")) {
                ackLabel_->show();
                text_[14]->show();
                text_[14]->setFocus();
            }
            // An empty TAN may be left without a message, so the user can pass through the box;
            // only text of the wrong shape brings the user back.
            if (layout_ == DeductorLayout::Full && !tan.isEmpty() && !DIZO_Main::IsValidTAN(tan)) {
                tell("Enter Valid TAN FORMAT XXXX99999X");
                text_[8]->setFocus();
            }
        } else if (layout_ == DeductorLayout::Short) {
            // TAN, PAN and e-mail are taken as typed.
        } else if (index == 9) {
            const QString pan = text_[9]->text();
            if (!pan.isEmpty() && !DIZO_Main::IsValidPAN(pan)) {
                tell("Enter Valid PAN FORMAT XXXXX9999X");
                text_[9]->setFocus();
            }
        } else if (index == 13) {
            if (!text_[13]->text().isEmpty()) DIZO_Main::IsValidEmail(text_[13]->text());
        }
    } catch (const std::exception& e) {
        logFailure(QStringLiteral("- Text1_LostFocus"), e);
    }
}

// Sizes a tip and shows it near its box. The starting width is the tip's maximum width if one is
// set, otherwise its size hint; QWIDGETSIZE_MAX is Qt's value for no maximum.
void FrmDedtr::floatTip(QLabel* tip, QWidget* box, bool beside) {
    // A tip floats over the window, in its free room nearest the box: it
    // takes no place in the layout, so no box moves as it shows or hides.
    int width = tip->maximumWidth() < QWIDGETSIZE_MAX ? tip->maximumWidth() : tip->sizeHint().width();
    if (beside && tip->wordWrap()) {
        // The gaps the tip keeps to the box, the window's edge and itself.
        const int gaps = 4 * qMax(3, tds::ui::pixelsFromTwips(60));
        const int room = this->width() - box->mapTo(this, QPoint(box->width(), 0)).x() - gaps;
        // The tip is narrowed to the free strip on the right only if about 16 average characters
        // fit there; a thinner strip would break the text into too many lines. With a window 900
        // wide, a box ending at 700, gaps of 16 and characters of 7, the room is 184, above the
        // 112 needed, so a tip of 213 shrinks to 184. With a room of 90 it stays at 213.
        if (room >= 16 * tip->fontMetrics().averageCharWidth()) width = qMin(width, room);
    }
    // The height must be worked out from the final width, since a narrower tip wraps onto more
    // lines.
    tip->resize(width, tip->wordWrap() ? tip->heightForWidth(width) : tip->sizeHint().height());
    // The box's rectangle is translated into this window's coordinates, because the box may have a
    // different parent.
    DIZO_Main::ShowTip(tip, tip->text(), QRect(box->mapTo(this, QPoint(0, 0)), box->size()));
}

bool FrmDedtr::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Tested first and for every watched control, buttons included: Enter on a button moves on
        // and does not press it. Returning true ends the handling, so neither the control nor a
        // surrounding dialog sees the key.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();   // Enter moves on as Tab does
            return true;
        }
        // Comes before the box's own key filter, which would take the character without a word. F2
        // carries no text and therefore passes on to the test below.
        if (watched == text_[12] && typesCharacter(*key)) {
            // A name typed into the group box is told, not dropped unseen.
            try {
                groupTyped();
            } catch (const std::exception& e) {
                logFailure(QStringLiteral("- Text1_KeyPress"), e);
            }
            return true;
        }
        if (key->key() == Qt::Key_F2 && watched == text_[12]) {
            try {
                groupKey();
            } catch (const std::exception& e) {
                logFailure(QStringLiteral("- Text1_KeyDown"), e);
            }
            return true;
        }
        // Space opens the state list; other keys, letters among them, keep the combo box's own
        // behaviour.
        if (key->key() == Qt::Key_Space && watched == combo1_) {
            DIZO_Main::DropDownCombo(combo1_);
            return true;
        }
        // False hands the key on to the box's own filters, where the case and digit rules are
        // applied.
        return false;
    }
    if (type == QEvent::FocusIn) {
        if (watched == text_[12]) {
            // Entering the box starts with the standard hint, whatever text the tip showed last.
            picGrpTip_->setText(QStringLiteral("Press F2 to list the Groups"));
            floatTip(picGrpTip_, text_[12], true);
        }
        if (watched == text_[8]) floatTip(picTAN_, text_[8]);
        // The event is only observed; the box still has to receive it to draw its cursor and
        // select its text.
        return false;
    }
    if (type == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A box, a list or another window taking the focus for a moment is
        // no leaving of the field.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return false;
        if (watched == cmbDedType_) {
            try {
                // Runs again on leaving although a change already ran it, which brings the
                // dependent fields in line even if the selection was not touched since they were
                // all enabled.
                typeRule();
            } catch (const std::exception& e) {
                logFailure(QStringLiteral("- cmbDedType_LostFocus"), e);
            }
        } else if (watched == cmbMinistryName_) {
            ministryRule();
        } else if (watched == combo1_) {
            try {
                combo1Chosen();
            } catch (const std::exception& e) {
                logFailure(QStringLiteral("- Combo1_lostFocus"), e);
            }
        } else {
            // Only these four boxes have something to do on being left, and at most one of them
            // can be the watched one.
            for (int i : {8, 9, 12, 13})
                if (watched == text_[i]) lostFocus(i);
        }
    }
    return false;
}

} // namespace tds::masters
