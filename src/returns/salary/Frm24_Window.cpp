// The window shell of the salary statement editor: its pages and controls,
// loading, the navigation between the pages with the checks and saves that
// run before a page is left, the keys, the floating cell editor and the tip
// panel.
#include "returns/salary/Frm24_Q_NewLatest.h"

#include <algorithm>
#include <QCloseEvent>
#include <QAction>
#include <QMdiArea>
#include <QResizeEvent>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QVBoxLayout>

#include "returns/common/GridImport.h"
#include "returns/common/GridTransfer.h"
#include "platform/core/values.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "platform/ui/pagefocus.h"
#include "platform/ui/tabdialog.h"
#include "platform/ui/units.h"
#include "platform/ui/typinglimit.h"
#include "returns/salary/Frm24Columns.h"
#include "returns/salary/Grid24EditKeys.h"
#include "shell/Color_Schemes.h"
#include "shell/DIZO_Input.h"
#include "shell/DIZO_Lookups.h"
#include "shell/DIZO_Main.h"
#include "shell/DIZO_Validators.h"
#include "shell/UnsavedChanges.h"
#include "platform/ui/freedmemory.h"
#include "shell/WindowHelpers.h"
#include "shell/frmMain.h"
#include "shell/modError.h"

namespace tds::salary {

namespace {

// The QPointer turns null by itself when the window is destroyed, so a closed editor needs no
// reset here. The reference returned lets ShowEditor and the constructor assign through it.
QPointer<Frm24_Q_NewLatest>& theWindow() {
    static QPointer<Frm24_Q_NewLatest> w;
    return w;
}

// A separate slot from theWindow(), so an older and a quarterly editor can be open side by side,
// with neither replacing the other's pointer.
QPointer<Frm24_Q_NewLatest>& theOlderWindow() {
    static QPointer<Frm24_Q_NewLatest> w;
    return w;
}

QPointer<Frm24_Q_NewLatest>& windowOf(Frm24Edition e) {
    return e == Frm24Edition::Older ? theOlderWindow() : theWindow();
}

// The caption left of a field of a form page.
QLabel* captionOf(QGridLayout* g, QWidget* field) {
    // indexOf looks at the grid's own items. A box nested in a container, as the telephone boxes
    // are, gives -1 and so no caption; pass the container instead.
    const int i = g->indexOf(field);
    if (i < 0) return nullptr;
    int row = 0, col = 0, rs = 0, cs = 0;
    g->getItemPosition(i, &row, &col, &rs, &cs);
    // Captions sit one column left of their fields: a field in column 3 has its caption in column
    // 2. A field in column 0 has nothing to its left.
    if (col == 0) return nullptr;
    QLayoutItem* item = g->itemAtPosition(row, col - 1);
    return item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
}

// Hides a field of a form page together with its caption.
void hideField(QGridLayout* g, QWidget* field) {
    field->hide();
    if (QLabel* l = captionOf(g, field)) l->hide();
}

// The list is made on the first call, so an extension can be registered before a window exists.
// The constructor reads it, so a change affects windows made later and not those already open.
std::vector<Frm24_Q_NewLatest::Extension>& extensions() {
    static std::vector<Frm24_Q_NewLatest::Extension> e;
    return e;
}

// Runs whatever events are waiting, which can include other handlers of this window. Code that
// follows a call should read the page or control state afterwards and not rely on values taken
// before it.
void pumpEvents() { QCoreApplication::processEvents(); }

// Pale green background that Set_Text gives the cell editor, so the cell being edited stands out
// from the grid.
const QColor kEditorBack(192, 255, 192);

QLabel* caption(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QComboBox* list(const QStringList& items, const char* name, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    // A combo box selects its first entry when an empty list is filled. Going back to -1 leaves
    // the box blank, so nothing looks chosen until the user or the loading code picks an entry.
    c->setCurrentIndex(-1);
    return c;
}

// A form page: its heading centred above the rows, and its boxes, each
// named after its array and index.
template <size_t N>
QVBoxLayout* formPage(QWidget* page, const QString& heading, const char* headingName,
                      std::array<QLineEdit*, N>& boxes, const char* boxName) {
    // The boxes are created here but not laid out. The calling page has to give each one a row or
    // hide it, because an unplaced box would lie over the page's top left corner. Names follow the
    // array index, for example "Text1_14".
    auto* v = new QVBoxLayout(page);
    auto* head = new QLabel(heading, page);
    head->setObjectName(QLatin1String(headingName));
    head->setAlignment(Qt::AlignCenter);
    v->addWidget(head);
    for (size_t i = 0; i < N; ++i) {
        auto* box = new QLineEdit(page);
        box->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(boxName)).arg(i));
        boxes[i] = box;
    }
    return v;
}

// The rows of a form page: a caption and its field, and a second pair to
// the right. A caption with an access key moves the focus to its field.
class FormRows {
public:
    // One call of the object makes one grid row: columns 0 and 1 hold the first caption and field,
    // columns 2 and 3 the optional second pair. captionOf relies on this arrangement.
    FormRows(QGridLayout* g, QWidget* page) : g_(g), page_(page) {}
    // The second caption, when there is one.
    QLabel* operator()(const QString& label, QWidget* field, const QString& label2 = QString(),
                       QWidget* field2 = nullptr) {
        add(label, field, 0);
        // Without a second field the right half of the row stays empty and the call returns null,
        // so a result is worth keeping only for rows with two pairs.
        QLabel* second = field2 ? add(label2, field2, 2) : nullptr;
        // The row moves on once per call and not per pair, which keeps both pairs on the same
        // line.
        ++row_;
        return second;
    }

private:
    QLabel* add(const QString& label, QWidget* field, int col) {
        QLabel* l = caption(label, page_);
        // A label passes its access key on only to its buddy. With "&PAN", Alt+P therefore puts
        // the focus in Text1[17]; without the buddy the underlined letter would do nothing.
        if (label.contains(QLatin1Char('&'))) l->setBuddy(field);
        g_->addWidget(l, row_, col);
        g_->addWidget(field, row_, col + 1);
        return l;
    }

    QGridLayout* g_;
    QWidget* page_;
    int row_ = 0;
};

// Key filter that turns the typed letter into upper or lower case.
void installCase(QLineEdit* box, bool upper) {
    // The filter gets the key by reference and changes it before the box takes it, so the box
    // never shows the other case. For upper case, "a" (97) becomes "A" (65).
    DIZO_Main::InstallKeyFilter(box, [upper](QLineEdit*, int& key) {
        // Codes below 32 are control keys such as Backspace (8). They pass unchanged, since they
        // carry no letter to convert.
        if (key < 32) return;
        const QString c = upper ? QString(QChar(key)).toUpper() : QString(QChar(key)).toLower();
        key = c.at(0).unicode();
    });
}

} // namespace

// The signal goes out before the list opens, so a connected slot can still change the entries the
// user is about to see.
void DropDownCombo::showPopup() {
    emit dropDown();
    QComboBox::showPopup();
}

// ---------------------------------------------------------------- making

void Frm24_Q_NewLatest::addExtension(Extension extension) { extensions().push_back(std::move(extension)); }
// Empties the list for windows made from now on; an open window keeps what its extensions have
// already set up.
void Frm24_Q_NewLatest::clearExtensions() { extensions().clear(); }

// Returns null when no quarterly editor is open. The pointer is not owned by the caller and
// becomes invalid once the window is destroyed, so ask again instead of storing it.
Frm24_Q_NewLatest* Frm24_Q_NewLatest::openWindow() { return theWindow().data(); }
Frm24_Q_NewLatest* Frm24_Q_NewLatest::openOlderWindow() { return theOlderWindow().data(); }

// The values are given by position, so their order must match the fields of the struct and the
// list in older(). The object is static because each window keeps a pointer to it in cols_ for its
// whole life.
const Frm24WindowColumns& Frm24WindowColumns::quarterly() {
    static const Frm24WindowColumns c{DedCol::Count,   DedCol::ChSrNo,    DedCol::DtPayCredit, DedCol::DtDeduction,
                                      DedCol::AmtPaid, DedCol::TotTaxDeducted,
                                      ChlCol::Count,   ChlCol::SrNo,      ChlCol::SecCode,     ChlCol::TDS,
                                      ChlCol::Surcharge, ChlCol::Cess,    ChlCol::Interest,    ChlCol::Fee,
                                      ChlCol::Others,  ChlCol::TotDeposit, ChlCol::ChqNo,      ChlCol::BankName,
                                      ChlCol::ChqDate, ChlCol::DtDeposit, ChlCol::MinorHeadCode, ChlCol::TaxAppl,
                                      ChlCol::InternalSrNo};
    return c;
}

// Same positions as in quarterly(), with -1 for a column the older grid lacks. Such a value must
// be tested before it is used as a column number. As an example, the deduction date is column 11
// here, and validateGridDates receives that number through cols().
const Frm24WindowColumns& Frm24WindowColumns::older() {
    // The older grids: 48 deduction columns, 20 challan columns (no fee,
    // bank name, cheque date, minor head or type of tax).
    static const Frm24WindowColumns c{48, 0, 4, 11, 5, 9, 20, 0, 1, 2, 3, 4, 5, -1, 6, 7, 8, -1, -1, 10, -1, -1, 19};
    return c;
}

// Serves both as the object name and as the first part of each logged error, so entries of the two
// editions can be told apart in the log.
QString Frm24_Q_NewLatest::windowName() const { return QLatin1String(older() ? kOlderName : kName); }

// edition_ and cols_ are set in the initialiser list because the steps below already ask older()
// or cols(). The order of those steps matters: controls are built, adapted to the edition, handed
// to the extensions, wired, and then loaded.
Frm24_Q_NewLatest::Frm24_Q_NewLatest(QWidget* parent, Frm24Edition edition)
    : QWidget(parent), edition_(edition),
      cols_(edition == Frm24Edition::Older ? &Frm24WindowColumns::older() : &Frm24WindowColumns::quarterly()) {
    setObjectName(windowName());
    setWindowTitle(QStringLiteral(" Form No 24Q"));
    buildPages();
    if (older()) applyOlderEdition();
    installDefaultLayouts();
    // The extensions find the finished controls, yet run before wireControls and Form_Load. What
    // they set up is thus in place when Form_Load makes its first hook calls, and controls they
    // add also get the window's event filter.
    for (const Extension& e : extensions())
        if (e) e(*this);
    wireControls();
    Form_Load();
    // Registers the window only when its edition's slot is empty, so a further window made
    // directly does not push out the one already known.
    if (!windowOf(edition_)) windowOf(edition_) = this;
}

Frm24_Q_NewLatest::~Frm24_Q_NewLatest() {
    // The statement's rows go with the window, and their memory with them.
    tds::ui::giveFreedMemoryBack();
}

// An older editor that is already open is brought to the front with its page and entries
// untouched; only the tag and title change. Otherwise a new window is made, registered and placed
// in the main window.
Frm24_Q_NewLatest* Frm24_Q_NewLatest::ShowOlderEditor(const QString& tag, const QString& caption) {
    Frm24_Q_NewLatest* w = openOlderWindow();
    if (w) {
        w->FormTag = tag;
        w->setWindowTitle(caption);
        // Inside the workspace the parent is the frame window, and that is what the workspace
        // activates. With another parent or none the cast gives null and only raise() acts.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
            if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
        }
        w->raise();
        return w;
    }
    w = new Frm24_Q_NewLatest(nullptr, Frm24Edition::Older);
    theOlderWindow() = w;
    showInMainWindow(w, tag, caption);
    return w;
}

// Needs the controls of buildPages and must come before wireControls and Form_Load. It hides boxes
// instead of deleting them, so code that goes through Text1 or txtF27 by index still finds each
// one.
void Frm24_Q_NewLatest::applyOlderEdition() {
    // Quarters 1 to 3 only.
    cmbQuarter->removeItem(3);
    // The deductor states its status here (not from the deductor master).
    Combo1[1]->clear();
    Combo1[1]->addItems({QStringLiteral("Central / State Govt."), QStringLiteral("Others")});
    Combo1[1]->setCurrentIndex(-1);
    // Boxes of the later statement layout the older one has no place for.
    for (int i : {17, 19, 23}) hideField(deductorRows_, Text1[size_t(i)]);
    hideField(deductorRows_, Text1[22]);
    // This box shares one grid cell with Text1[21] inside a container. The grid knows only the
    // container, so hiding that takes away both boxes and lets captionOf find their caption.
    hideField(deductorRows_, Text1[20]->parentWidget());
    for (int i : {8, 9, 10, 11}) hideField(form27ARows_, txtF27[size_t(i)]);
    hideField(form27ARows_, cmbRetrnFiledEarlier);
    // No pointer to this caption is kept when the page is built, so it is looked up through the
    // grid position of its field.
    if (QLabel* l = captionOf(form27ARows_, txtFileAck)) l->setText(QStringLiteral("Acknowledgement No.:"));
    CmdSalary->hide();
    cmdValidate->hide();
    // "Generate FV&U..." of the deduction page stores the rows and writes the file.
    cmdDedGenFVU->setVisible(true);
}

// Reuses the open quarterly window if there is one and shows it through the same path as a new
// one. The window is not loaded again: the page and entries of an open editor stay, and only its
// tag, title and place are renewed.
Frm24_Q_NewLatest* Frm24_Q_NewLatest::ShowEditor(const QString& tag, const QString& caption) {
    Frm24_Q_NewLatest* w = openWindow();
    if (!w) w = new Frm24_Q_NewLatest;
    theWindow() = w;
    showInMainWindow(w, tag, caption);
    return w;
}

void Frm24_Q_NewLatest::showInMainWindow(Frm24_Q_NewLatest* w, const QString& tag, const QString& caption) {
    // The tag is set after construction because Form_Load puts "24" into it. In the quarterly
    // edition a tag other than "24" reduces CmdPrevious_Click and CmdNext_Click to refreshing
    // totals.
    w->FormTag = tag;
    w->setWindowTitle(caption);
    frmMain* main = frmMain::instance();
    if (QMdiSubWindow* sub = main->showChild(w)) {
        // No control box: within the window only "&Close" closes it.
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        // Qt hides a widget when its window flags are changed, so the frame has to be shown again
        // after the line above.
        sub->show();
    }
    DIZO_Main::PlaceUnderRibbon(w);
    w->raise();
}

// A text shows the status label and leaves the progress bar as it is. An empty text ends the
// display: it hides the label and the bar together, so a finished job needs just this one call.
void Frm24_Q_NewLatest::showStatus(const QString& caption) {
    if (lblStat) {
        if (!caption.isEmpty()) lblStat->setText(caption);
        lblStat->setVisible(!caption.isEmpty());
    }
    if (pbr && caption.isEmpty()) pbr->hide();
}

void Frm24_Q_NewLatest::showProgress(int value, int maximum) {
    if (!pbr) return;
    // A negative maximum counts as 0, which also keeps the limits of the clamp below in order.
    // With a range of 0 to 0 Qt draws a busy bar instead of a share done. For a value of 12 and a
    // maximum of 10 the bar stands at 10.
    pbr->setRange(0, std::max(maximum, 0));
    pbr->setValue(std::clamp(value, 0, std::max(maximum, 0)));
    pbr->show();
}

// The page number is used throughout the window: it is the tab index, the index into Frame and the
// digit in the frame's name. Changing the order of pages here would break the switches on
// currentPage().
void Frm24_Q_NewLatest::buildPages() {
    auto* outer = new QVBoxLayout(this);
    SSTab = new tds::ui::TabDialog(this);
    SSTab->setObjectName(QStringLiteral("SSTab"));
    // The window changes its pages itself: the strip is never shown.
    SSTab->tabBar()->hide();
    outer->addWidget(SSTab, 1);

    for (int page = 0; page < 7; ++page) {
        QWidget* frame = page == 0 ? buildDeductorPage() : page == 3 ? buildForm27APage() : buildGridPage(page);
        // FrameEnable finds the pages by this name and reads the page number from its last
        // character, so the numbers must stay single digits.
        frame->setObjectName(QStringLiteral("Frame%1").arg(page));
        Frame[size_t(page)] = frame;
        SSTab->addTab(QStringLiteral("Tab %1").arg(page), frame);
    }

    // The navigation row under the pages.
    auto* nav = new QHBoxLayout;
    cmdDeductorDet = button(QStringLiteral("D&eductor"), "cmdDeductorDet", this);
    CmdPrevious = button(QStringLiteral("C&hallan"), "CmdPrevious", this);
    CmdNext = button(QStringLiteral("&Deductee"), "CmdNext", this);
    CmdSalary = button(QStringLiteral("Sa&lary"), "CmdSalary", this);
    CmdDone = button(QStringLiteral("&Close"), "CmdDone", this);
    pbr = new QProgressBar(this);
    pbr->setObjectName(QStringLiteral("pbr"));
    pbr->hide();
    lblStat = new QLabel(this);
    lblStat->setObjectName(QStringLiteral("lblStat"));
    lblStat->hide();
    nav->addWidget(lblStat);
    nav->addWidget(pbr);
    nav->addStretch(1);
    for (QPushButton* b : {cmdDeductorDet, CmdPrevious, CmdNext, CmdSalary, CmdDone}) nav->addWidget(b);
    nav->addStretch(1);
    outer->addLayout(nav);

    // The tip panel the grid pages fill; it floats over the pages.
    picTip = grid24::MakeTipPanel(this, lblTip);

    // The grids' pop-up menu.
    mnuShort = new QMenu(QStringLiteral("Shortcuts"), this);
    mnuShort->setObjectName(QStringLiteral("mnuShort"));
    mnuPasteExcel = mnuShort->addAction(QStringLiteral("Paste from Excel"));
    mnuPasteExcel->setObjectName(QStringLiteral("mnuPasteExcel"));
    mnuPrintChallan = mnuShort->addAction(QStringLiteral("Print Challan"));
    mnuPrintChallan->setObjectName(QStringLiteral("mnuPrintChallan"));
    // Kept as a member because showShortcutMenu hides it together with "Verify PAN"; otherwise the
    // challan menu would end in a bare line.
    mnuVerifySeparator = mnuShort->addSeparator();
    mnuVerifyPAN = mnuShort->addAction(QStringLiteral("Verify PAN"));
    // These menus and actions exist only in the older edition. wireControls connects them under
    // the same test, and other code must not touch the pointers without it.
    if (older()) {
        mun_Download = new QMenu(QStringLiteral("&Download"), this);
        mun_Download->setObjectName(QStringLiteral("mun_Download"));
        mum_Excel = mun_Download->addAction(QStringLiteral("from &Excel"));
        mum_Excel->setObjectName(QStringLiteral("mum_Excel"));
        // Beside the import: a workbook of the layout it reads, to fill in.
        mum_Layout = mun_Download->addAction(tds::returns::layoutWorkbookCommand());
        mum_Layout->setObjectName(QStringLiteral("mum_Layout"));
        mun_Download->addSeparator()->setObjectName(QStringLiteral("mun_Sp1"));
        mun_DBF = mun_Download->addAction(QStringLiteral("from &Database File (DBF)"));
        mun_DBF->setObjectName(QStringLiteral("mun_DBF"));
    }
    mnuVerifyPAN->setObjectName(QStringLiteral("mnuVerifyPAN"));
}

// The Text1 indices do not follow the order on screen, so the rows below and the tab order each
// spell out which box comes where. When a box is moved, both lists need the change.
QWidget* Frm24_Q_NewLatest::buildDeductorPage() {
    auto* page = new QWidget;
    QVBoxLayout* v = formPage(page, QStringLiteral("Deductor Details"), "Label1", Text1, "Text1");
    Combo1[0] = list({QStringLiteral("Yes"), QStringLiteral("No")}, "Combo1_0", page);
    // Made empty here. Form_Load fills the states, and the deductor types too unless
    // applyOlderEdition has already supplied its own two entries.
    Combo1[1] = list({}, "Combo1_1", page);
    Combo1[2] = list({}, "Combo1_2", page);
    Combo1[5] = list({QStringLiteral("Yes"), QStringLiteral("No")}, "Combo1_5", page);
    cmbQuarter = new DropDownCombo(page);
    cmbQuarter->setObjectName(QStringLiteral("cmbQuarter"));
    // The order is fixed by its use elsewhere: takeStatementFromDeductorPage makes QuarterNo from
    // the index plus one, so "Jan - Mar" at index 3 becomes quarter 4, the one that opens the
    // salary page.
    cmbQuarter->addItems({QStringLiteral("Apr - Jun"), QStringLiteral("Jul - Sep"), QStringLiteral("Oct - Dec"),
                          QStringLiteral("Jan - Mar")});

    auto* g = new QGridLayout;
    // Kept beyond this method because fitRowGaps sets its spacing and applyOlderEdition searches
    // it for captions.
    deductorRows_ = g;
    FormRows line(g, page);
    // Puts two boxes into one grid cell, the second twice as wide as the first. The boxes become
    // children of the container, so the grid no longer finds them directly.
    auto pair = [page](QLineEdit* a, QLineEdit* b) {
        auto* w = new QWidget(page);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(a, 1);
        h->addWidget(b, 2);
        return w;
    };
    line(QStringLiteral("Previous Year Ended on 31-03-  "), Text1[3], QStringLiteral("Select Quarter:"), cmbQuarter);
    line(QStringLiteral("Name of Company / Person  "), Text1[0]);
    line(QStringLiteral("TAN  "), Text1[14], QStringLiteral("&PAN"), Text1[17]);
    line(QStringLiteral("Change of Address of TAN since last Return  "), Combo1[0], QStringLiteral("Branch/ Division :"),
         Text1[16]);
    line(QStringLiteral("Status of Deductor  "), Combo1[1]);
    line(QStringLiteral("Name of the Person responsible for paying salary  "), Text1[10],
         QStringLiteral("Change of Address of Responsible Person since last Return:"), Combo1[5]);
    line(QStringLiteral("Father's Name of the responsible Person  "), Text1[13]);
    line(QStringLiteral("Designation of the person  "), Text1[11], QStringLiteral("Responsible Person PAN"), Text1[23]);
    line(QStringLiteral("Address  :  Flat / Door / Block No.  "), Text1[2]);
    line(QStringLiteral("Name of Premises / Building  "), Text1[4]);
    line(QStringLiteral("Road / Street / Lane  "), Text1[5]);
    line(QStringLiteral("Area / Locality  "), Text1[6]);
    line(QStringLiteral("Town / District / City.  "), Text1[12]);
    line(QStringLiteral("State  "), Combo1[2], QStringLiteral("Pin Code"), Text1[7]);
    line(QStringLiteral("Telephone  "), pair(Text1[18], Text1[8]), QStringLiteral("Alternate Telephone  "),
         pair(Text1[20], Text1[21]));
    line(QStringLiteral("Fax  "), Text1[9]);
    line(QStringLiteral("e-Mail ID  "), Text1[15], QStringLiteral("Alternate e-Mail ID  "), Text1[22]);
    line(QStringLiteral("Mobile  "), Text1[19]);
    v->addLayout(g);
    v->addWidget(new QLabel(QStringLiteral("Note : Do not enter TAN APPLIED, APPLIED FOR, NOT APPLIED etc. "), page));
    v->addStretch(1);

    // The assessment year is derived and kept hidden, as its captions.
    Text1[1]->setParent(page);
    Text1[1]->hide();

    // Tab (and Enter) walk the page in the order of its rows.
    const std::vector<QWidget*> order = {
        Text1[3],  cmbQuarter, Text1[1],  Text1[0],  Text1[14], Text1[17], Combo1[0], Text1[16], Combo1[1], Text1[10],
        Combo1[5], Text1[13],  Text1[11], Text1[23], Text1[2],  Text1[4],  Text1[5],  Text1[6],  Text1[12], Combo1[2],
        Text1[7],  Text1[18],  Text1[8],  Text1[20], Text1[21], Text1[9],  Text1[15], Text1[22], Text1[19]};
    // Each call links one box to the next, so the chain must be built from front to back.
    // Form_KeyDown uses focusNextChild for Enter and thus follows the same chain; hidden or
    // disabled boxes are passed over.
    for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    return page;
}

QWidget* Frm24_Q_NewLatest::buildForm27APage() {
    auto* page = new QWidget;
    QVBoxLayout* v = formPage(page, QStringLiteral("Form No. 27A Details"), "Label5", txtF27, "txtF27");
    cmbMedia = list({QStringLiteral("CD-ROM"), QStringLiteral("Floppy"), QStringLiteral("DVD")}, "cmbMedia", page);
    cmbTDSAsse = list({QStringLiteral("Yes"), QStringLiteral("No")}, "cmbTDSAsse", page);
    cmbTypeReturn = list({QStringLiteral("Regular"), QStringLiteral("Revised Return")}, "cmbTypeReturn", page);
    cmbRetrnFiledEarlier = list({QStringLiteral("Yes"), QStringLiteral("No")}, "cmbRetrnFiledEarlier", page);
    txtFileAck = new QLineEdit(page);
    txtFileAck->setObjectName(QStringLiteral("txtFileAck"));

    auto* g = new QGridLayout;
    // Kept for the same uses as deductorRows_: the row spacing and the lookup of captions.
    form27ARows_ = g;
    FormRows line(g, page);
    line(QStringLiteral("Media Used:"), cmbMedia);
    line(QStringLiteral("No. of Media:"), txtF27[3]);
    line(QStringLiteral("Whether existing TDS Assessee:"), cmbTDSAsse);
    line(QStringLiteral("Assessing Officer Code:"), txtF27[4]);
    line(QStringLiteral("Place:"), txtF27[5]);
    line(QStringLiteral("Date:"), txtF27[6]);
    line(QStringLiteral("Period Ending Date:"), txtF27[0]);
    // The type of return and the revised statement's token are kept with
    // the statement but never shown: no row of captions without boxes.
    txtF27[2]->hide();
    cmbTypeReturn->hide();
    line(QStringLiteral("Receipt No:"), txtFileAck, QStringLiteral("Token No:"), txtF27[11]);
    line(QStringLiteral("Previous Statement Token No:"), txtF27[1]);
    // The caption of the right pair is kept so that it can be shown and hidden together with
    // txtF27[12]. Both start hidden, as the answer in the list decides whether they are wanted.
    lblTokenEarlier = line(QStringLiteral("Whether regular statement for Form 24Q filed for earlier period:"),
                           cmbRetrnFiledEarlier, QStringLiteral("Token no. of previous regular statement"), txtF27[12]);
    lblTokenEarlier->setObjectName(QStringLiteral("Label4_17"));
    lblTokenEarlier->hide();
    txtF27[12]->hide();
    line(QStringLiteral("Other Information:"), txtF27[7]);
    line(QStringLiteral("CIT(TDS) Address :"), txtF27[8]);
    line(QStringLiteral("CIT(TDS) City :"), txtF27[9]);
    line(QStringLiteral("CIT(TDS) Pin :"), txtF27[10]);
    v->addLayout(g);
    v->addStretch(1);

    auto* buttons = new QHBoxLayout;
    cmdPrint27A = button(QStringLiteral("P&rint Form 27A"), "cmdPrint27A", page);
    cmdEFile = button(QStringLiteral("&Generate e-File..."), "cmdEFile", page);
    cmdValidate = button(QStringLiteral("&Validate e-File..."), "cmdValidate", page);
    buttons->addStretch(1);
    buttons->addWidget(cmdPrint27A);
    buttons->addWidget(cmdEFile);
    buttons->addWidget(cmdValidate);
    buttons->addStretch(1);
    v->addLayout(buttons);
    return page;
}

// Builds the frame that the grid pages share: heading, grid, key hints and a footer with totals on
// the left and buttons on the right. The switch then assigns the member pointers and adds what is
// particular to the page. Page 1, 2, 4, 5 and 6 come here.
QWidget* Frm24_Q_NewLatest::buildGridPage(int pageNo) {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    // Indexed by page number. Entries 0 and 3 are blank because those two pages are forms with
    // builders of their own.
    static const char* const heads[7] = {"", "Deductee Details", "Challan Details", "", "Perquisite Details",
                                         "Error Checking Result", "Salary Details (Financial Year)"};
    auto* head = new QLabel(QString::fromLatin1(heads[pageNo]), page);
    head->setAlignment(Qt::AlignCenter);
    v->addWidget(head);

    auto* grid = new tds::ui::FlexGrid(page);
    v->addWidget(grid, 3);
    auto* keys = new QLabel(QStringLiteral("F3 - Copy Row, F4 - Paste Row, F5 - Insert Row, Shift + Delete - Delete Row"), page);
    auto* foot = new QHBoxLayout;
    auto* totals = new QVBoxLayout;
    auto* rightSide = new QVBoxLayout;
    foot->addLayout(totals, 1);
    foot->addLayout(rightSide);
    auto label = [&](const QString& text, const char* name) {
        auto* l = new QLabel(text, page);
        l->setObjectName(QLatin1String(name));
        totals->addWidget(l);
        return l;
    };
    // Adds a row of buttons pushed to the right and returns its layout, so that the deductee page
    // can keep its rows and fill them later.
    auto row = [&](std::initializer_list<QPushButton*> bs) {
        auto* h = new QHBoxLayout;
        h->addStretch(1);
        for (QPushButton* b : bs) h->addWidget(b);
        rightSide->addLayout(h);
        return h;
    };

    switch (pageNo) {
    case 1:
        grid->setObjectName(QStringLiteral("flx"));
        flx = grid;
        // An editable grid gets its own floating editor. The error list of page 5 has none.
        TxtGrd = new tds::ui::CellEditor(grid);
        CmdNewD = button(QStringLiteral("New &Deductee..."), "CmdNewD", page);
        // Position 1 lies between the heading and the grid, which were added before the switch.
        v->insertWidget(1, CmdNewD, 0, Qt::AlignRight);
        lblDedAmtPaid = label(QStringLiteral("Total Amount Paid / Credited :"), "lblDedAmtPaid");
        lblTotTDS = label(QStringLiteral("Total TDS :"), "lblTotTDS");
        lblTotSurcharge = label(QStringLiteral("Total Surcharge :"), "lblTotSurcharge");
        lblTotEdCess = label(QStringLiteral("Total EdCess :"), "lblTotEdCess");
        lblTDSTot = label(QStringLiteral("Total Tax Deducted :"), "lblTDSTot");
        lblTotChallan = label(QStringLiteral("Total Challan Deposited :"), "lblTotChallan");
        CmdSaveDed = button(QStringLiteral("&Save"), "CmdSaveDed", page);
        cmdDed27ANew = button(QStringLiteral("Form 2&7A Details"), "cmdDed27ANew", page);
        cmdDeducteeExportExcel = button(QStringLiteral("Export E&xcel"), "cmdDeducteeExportExcel", page);
        cmdDedGenFVU = button(QStringLiteral("Generate FV&U..."), "cmdDedGenFVU", page);
        cmdDedGenFVU->hide();
        cmdImport = button(QStringLiteral("&Import"), "cmdImport", page);
        cmdDeducteeLayout = button(tds::returns::layoutWorkbookCommand(), "cmdDeducteeLayout", page);
        // Both rows are made empty first, because arrangeDeducteeButtons moves the buttons into
        // them and needs the two layouts to exist.
        dedButtons1_ = row({});
        dedButtons2_ = row({});
        arrangeDeducteeButtons();
        break;
    case 2:
        grid->setObjectName(QStringLiteral("Flx1"));
        Flx1 = grid;
        TxtGrd1 = new tds::ui::CellEditor(grid);
        lblChTotDed = label(QStringLiteral("Total Amount Deposited as per Challan Details"), "lblChTotDed");
        lblChTDSTot = label(QStringLiteral("Total Amount of TDS as per Deductee Details"), "lblChTDSTot");
        CmdSavechl = button(QStringLiteral("&Save"), "CmdSavechl", page);
        cmdChallanExport = button(QStringLiteral("Export E&xcel"), "cmdChallanExport", page);
        cmdImportChallan = button(QStringLiteral("&Import"), "cmdImportChallan", page);
        cmdChallanLayout = button(tds::returns::layoutWorkbookCommand(), "cmdChallanLayout", page);
        row({CmdSavechl, cmdChallanExport, cmdImportChallan, cmdChallanLayout});
        break;
    case 4:
        grid->setObjectName(QStringLiteral("Flx2"));
        Flx2 = grid;
        TxtGrd2 = new tds::ui::CellEditor(grid);
        break;
    case 5:
        grid->setObjectName(QStringLiteral("flxerr"));
        flxerr = grid;
        // The hints are left out of the layout for this page further down. Without hiding, the
        // label would still be a child of the page and show in its corner.
        keys->hide();
        break;
    case 6: {
        grid->setObjectName(QStringLiteral("flxSal"));
        flxSal = grid;
        txtGrd3 = new tds::ui::CellEditor(grid);
        auto* top = new QHBoxLayout;
        ChkSalClear = new QCheckBox(QStringLiteral("Clear Entries"), page);
        ChkSalClear->setObjectName(QStringLiteral("ChkSalClear"));
        LblHelp = new QLabel(QStringLiteral("Press Ctrl + F1 to Calculate Tax"), page);
        LblHelp->setObjectName(QStringLiteral("LblHelp"));
        top->addWidget(ChkSalClear);
        top->addStretch(1);
        top->addWidget(LblHelp);
        // Inserted at position 1, so that the check box and the tax hint stand above the grid.
        v->insertLayout(1, top);
        lbltotalsalary = label(QStringLiteral("Total Salary :"), "lbltotalsalary");
        lbltottax = label(QStringLiteral("Total Taxable Amount :"), "lbltottax");
        cmdSaveSalary = button(QStringLiteral("&Save"), "cmdSaveSalary", page);
        cmd27ANew = button(QStringLiteral("Form 2&7A Details"), "cmd27ANew", page);
        cmdSalExportExcel = button(QStringLiteral("Export E&xcel"), "cmdSalExportExcel", page);
        cmdGenFVU = button(QStringLiteral("Generate FV&U..."), "cmdGenFVU", page);
        cmdGenFVU->hide();
        cmdImportSalary = button(QStringLiteral("&Import"), "cmdImportSalary", page);
        cmdSalaryLayout = button(tds::returns::layoutWorkbookCommand(), "cmdSalaryLayout", page);
        row({cmdSaveSalary, cmd27ANew, cmdSalExportExcel});
        row({cmdGenFVU, cmdImportSalary, cmdSalaryLayout});
        break;
    }
    default:
        break;
    }
    totals->addStretch(1);
    if (pageNo != 5) v->addWidget(keys);
    v->addLayout(foot, 1);
    return page;
}

void Frm24_Q_NewLatest::arrangeDeducteeButtons() {
    // One arrangement in every quarter, so that a button stays under the
    // pointer: the Form 27A button keeps its place between Save and the
    // export (quarter 4 leads on to the salary page and greys it).
    for (QPushButton* b : {CmdSaveDed, cmdDed27ANew, cmdDeducteeExportExcel, cmdDedGenFVU, cmdImport, cmdDeducteeLayout}) {
        // Taking the buttons out of both rows first lets this method run again without entering a
        // button twice. Removing a widget from a layout that does not hold it changes nothing.
        dedButtons1_->removeWidget(b);
        dedButtons2_->removeWidget(b);
    }
    cmdDed27ANew->show();
    // "Empty Workbook" stands over "&Import", leaving the room beside the
    // import free for the tip panel.
    for (QPushButton* b : {CmdSaveDed, cmdDed27ANew, cmdDeducteeExportExcel, cmdDeducteeLayout}) dedButtons1_->addWidget(b);
    dedButtons2_->addWidget(cmdDedGenFVU);
    dedButtons2_->addWidget(cmdImport);
    // Visibility follows the edition and is set on each run, which overrides the hiding done when
    // the page was built.
    cmdDedGenFVU->setVisible(older());
    // The older editor's import menu has the command beside "from &Excel".
    cmdDeducteeLayout->setVisible(!older());
}

// Steps by screen height with the limits included: 600 gives 40, 768 gives 150, and 769 or 1080
// gives 250.
int Frm24_Q_NewLatest::rowGapTwips(int pixels) {
    if (pixels <= 600) return 40;
    if (pixels <= 768) return 150;
    return 250;
}

void Frm24_Q_NewLatest::SetControlSize() {
    try {
        // The pages follow the window through their layouts; what remains
        // is the row gap of the two form pages by the screen's height.
        const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        const int pixels = s ? s->size().height() : 768;
        rowGapPixels_ = tds::ui::pixelsFromTwips(rowGapTwips(pixels), this, Qt::Vertical);
        fitRowGaps();
    } catch (const std::exception& e) {
        logError(e, " - SetControlSize");
    }
}

void Frm24_Q_NewLatest::fitRowGaps() {
    // A resize can arrive before both form pages are built, hence the tests for null. The flag
    // stops a loop: setGeometry below resizes this window, and resizeEvent calls this method
    // again.
    if (!deductorRows_ || !form27ARows_ || !layout() || fittingRows_) return;
    fittingRows_ = true;
    // The gap is the screen's, the same on every visit of the two pages,
    // whatever page, quarter or deductor shows: a gap measured against the
    // page showing would lay each visit out anew.
    deductorRows_->setVerticalSpacing(rowGapPixels_);
    form27ARows_->setVerticalSpacing(rowGapPixels_ + tds::ui::pixelsFromTwips(5, this, Qt::Vertical));
    // A child window held at its old, taller size takes the workspace again.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* workspace = sub ? sub->mdiArea() : nullptr;
    // Acts only when the frame is taller than the visible workspace. A frame that fits keeps its
    // size, and a window outside a workspace is left alone.
    if (workspace && isVisible() && sub->height() > workspace->viewport()->height())
        sub->setGeometry(workspace->viewport()->rect());
    fittingRows_ = false;
}

void Frm24_Q_NewLatest::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitRowGaps();
}

// Runs once, after the extensions. Most slots forward to a named method, and the choice between
// the editions is made either here or inside that method.
void Frm24_Q_NewLatest::wireControls() {
    using DIZO_Main::InstallNumericKey;
    using DIZO_Main::InstallProperCase;
    // Deductor page: limits and typing rules.
    Text1[3]->setReadOnly(true);
    tds::ui::setTypingLimit(Text1[3], 4);
    Text1[1]->setReadOnly(true);
    tds::ui::setTypingLimit(Text1[1], 7);
    Text1[0]->setReadOnly(true);   // keys open the pick list
    for (int i : {14, 17}) {
        Text1[size_t(i)]->setReadOnly(true);
        tds::ui::setTypingLimit(Text1[size_t(i)], 20);
    }
    for (int i : {16, 10, 13, 11, 2, 4, 5, 6, 12}) InstallProperCase(Text1[size_t(i)]);
    for (int i : {2, 4, 5, 6, 12}) tds::ui::setTypingLimit(Text1[size_t(i)], 25);
    tds::ui::setTypingLimit(Text1[23], 10);
    installCase(Text1[23], true);
    // Pairs of box index and greatest length: {7, 6} limits the pin code to 6 digits and {19, 10}
    // the mobile number to 10. These boxes take the numeric key filter as well.
    const std::pair<int, int> numeric[] = {{7, 6}, {18, 5}, {8, 10}, {20, 5}, {21, 10}, {19, 10}};
    for (auto [i, len] : numeric) {
        InstallNumericKey(Text1[size_t(i)], 0);
        tds::ui::setTypingLimit(Text1[size_t(i)], len);
    }
    tds::ui::setTypingLimit(Text1[9], 20);
    for (int i : {15, 22}) {
        tds::ui::setTypingLimit(Text1[size_t(i)], 75);
        installCase(Text1[size_t(i)], false);
    }
    for (QLineEdit* box : Text1) DIZO_Main::InstallSelectOnFocus(box);
    // activated is sent only when the user picks an entry, so setting the quarter from code does
    // not run QuarterChosen. The connection below uses currentIndexChanged, which covers both
    // ways.
    connect(cmbQuarter, &QComboBox::activated, this, [this](int) { QuarterChosen(); });
    // The title names the quarter chosen, however it was chosen.
    connect(cmbQuarter, &QComboBox::currentIndexChanged, this, [this](int) { UpdateCaption(); });

    // Form 27A page.
    InstallProperCase(txtF27[5]);
    InstallProperCase(txtF27[7]);
    InstallProperCase(txtF27[8]);
    InstallProperCase(txtF27[9]);
    DIZO_Main::InstallDateMask(txtF27[6]);
    DIZO_Main::InstallDateMask(txtF27[0]);
    InstallNumericKey(txtF27[11], 0);
    for (int i : {0, 6}) tds::ui::setTypingLimit(txtF27[size_t(i)], 10);
    for (int i : {1, 2, 11, 12}) tds::ui::setTypingLimit(txtF27[size_t(i)], 15);
    tds::ui::setTypingLimit(txtF27[8], 200);
    tds::ui::setTypingLimit(txtF27[9], 100);
    tds::ui::setTypingLimit(txtF27[10], 7);
    tds::ui::setTypingLimit(txtFileAck, 15);
    installCase(txtFileAck, true);
    connect(cmbRetrnFiledEarlier, &QComboBox::currentIndexChanged, this, [this] { cmbRetrnFiledEarlier_Click(); });

    // Navigation.
    connect(CmdPrevious, &QPushButton::clicked, this, [this] { CmdPrevious_Click(); });
    connect(CmdNext, &QPushButton::clicked, this, [this] { CmdNext_Click(); });
    connect(CmdSalary, &QPushButton::clicked, this, [this] { CmdSalary_Click(); });
    connect(cmdDeductorDet, &QPushButton::clicked, this, [this] { cmdDeductorDet_Click(); });
    connect(CmdDone, &QPushButton::clicked, this, [this] { CmdDone_Click(); });
    connect(cmdDed27ANew, &QPushButton::clicked, this, [this] { cmdDed27ANew_Click(); });
    connect(cmd27ANew, &QPushButton::clicked, this, [this] { cmd27ANew_Click(); });

    // The pages' own Save buttons check and store without moving.
    connect(CmdSaveDed, &QPushButton::clicked, this, [this] {
        // The duplicate check comes first and a failure of either step returns at once. The page
        // then keeps its old saved state, so the edits still count as unsaved.
        if (!check(hooks.CheckDupDDRecNo) || !check(hooks.SaveDeducteeDetails)) return;
        // Taken after a successful save, so that leaving the page does not ask about rows just
        // stored.
        keepShownPage();
        tds::returns::tellRowsSaved(*flx, tds::returns::anyFilled(*flx, {cols().dedChSrNo}),
                                    QStringLiteral("deductee"));
    });
    connect(CmdSavechl, &QPushButton::clicked, this, [this] {
        // Same sequence as for the deductees: check, store, then note the new state. The row count
        // in the message looks at the serial number column.
        if (!check(hooks.CheckDupChSrNo) || !check(hooks.SaveChallanDetails)) return;
        keepShownPage();
        tds::returns::tellRowsSaved(*Flx1, tds::returns::anyFilled(*Flx1, {cols().chlSrNo}), QStringLiteral("challan"));
    });
    connect(cmdSaveSalary, &QPushButton::clicked, this, [this] {
        if (!check(hooks.CheckDupSDRecNo) || !check(hooks.SaveSalaryDetails)) return;
        keepShownPage();
        // Rows are counted by the name column here, where the other two pages count by serial
        // number.
        tds::returns::tellRowsSaved(*flxSal, tds::returns::anyFilled(*flxSal, {SalCol::Name}),
                                    QStringLiteral("salary"));
    });
    connect(CmdNewD, &QPushButton::clicked, this, [this] { call(hooks.CmdNewD_Click); });
    connect(cmdEFile, &QPushButton::clicked, this, [this] { call(hooks.cmdEFile_Click); });
    connect(cmdValidate, &QPushButton::clicked, this, [this] { call(hooks.cmdValidate_Click); });
    connect(cmdDedGenFVU, &QPushButton::clicked, this, [this] { cmdDedGenFVU_Click(); });

    // Imports, exports and prints.
    if (older()) {
        connect(cmdImport, &QPushButton::clicked, this, [this] { cmdImportOlder_Click(1); });
        connect(cmdImportChallan, &QPushButton::clicked, this, [this] { cmdImportOlder_Click(2); });
        // The older layouts have the command in their import menu.
        cmdChallanLayout->hide();
        // The actions connected here were made under the same older() test in buildPages; in the
        // other edition there is nothing to connect.
        connect(mum_Excel, &QAction::triggered, this, [this] { mum_Excel_Click(); });
        connect(mum_Layout, &QAction::triggered, this, [this] { mum_Layout_Click(); });
        connect(mun_DBF, &QAction::triggered, this, [this] { mun_DBF_Click(); });
    } else {
        connect(cmdImport, &QPushButton::clicked, this, [this] { ImportFromExcel(flx, 1); });
        connect(cmdImportChallan, &QPushButton::clicked, this, [this] { ImportFromExcel(Flx1, 2); });
        connect(cmdDeducteeLayout, &QPushButton::clicked, this, [this] { cmdLayout_Click(1); });
        connect(cmdChallanLayout, &QPushButton::clicked, this, [this] { cmdLayout_Click(2); });
    }
    // The import and layout commands number the grids 1, 2 and 3, with 3 for salary. exportGrid
    // below takes the page number instead, so salary is 6 there. The two numberings agree for
    // deductees and challans only.
    connect(cmdImportSalary, &QPushButton::clicked, this, [this] { ImportFromExcel(flxSal, 3); });
    connect(cmdSalaryLayout, &QPushButton::clicked, this, [this] { cmdLayout_Click(3); });
    connect(cmdDeducteeExportExcel, &QPushButton::clicked, this, [this] { exportGrid(1); });
    connect(cmdChallanExport, &QPushButton::clicked, this, [this] { exportGrid(2); });
    connect(cmdSalExportExcel, &QPushButton::clicked, this, [this] { exportGrid(6); });
    connect(cmdPrint27A, &QPushButton::clicked, this, [this] { cmdPrint27A_Click(); });
    connect(mnuPasteExcel, &QAction::triggered, this, [this] { mnuPasteExcel_Click(); });
    connect(mnuPrintChallan, &QAction::triggered, this, [this] { mnuPrintChallan_Click(); });
    connect(mnuVerifyPAN, &QAction::triggered, this, [this] { call(hooks.mnuVerifyPAN_Click); });
    // The error list is left out and so has no pop-up menu. The grid is captured by value, so one
    // handler serves the four of them.
    for (tds::ui::FlexGrid* g : {flx, Flx1, Flx2, flxSal})
        connect(g, &tds::ui::FlexGrid::mouseDown, this, [this, g](Qt::MouseButton b, int x, int y) {
            if (b == Qt::RightButton) showShortcutMenu(g, x, y);
        });

    // Every key and focus change of the window passes here first.
    installEventFilter(this);
    // Reaches the controls that exist at this moment. A control created later has to be given the
    // filter separately, or its Enter key and focus changes will bypass the window.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// Puts a new window into its starting state: first page, year, lists, grid columns, first quarter.
// The hooks called here must already be set, which the constructor ensures by running the
// extensions earlier.
void Frm24_Q_NewLatest::Form_Load() {
    try {
        DIZO_Main::SetFormFont(this, QString());
        DIZO_Main::FormLoadHook(this);
        loadHeight_ = height();
        SetControlSize();
        EnableTab(0);
        // The starting value; showInMainWindow replaces it with the tag of the caller after
        // construction.
        FormTag = QStringLiteral("24");
        Text1[3]->setText(DIZO_Main::PrevEnd);
        Text1[3]->setProperty("Tag", QStringLiteral("0"));
        Text1_Validate();
        DIZO_Main::FillStateCombo(Combo1[2], 0);
        // The older edition has its own two entries by now, and they are to stay. The line after
        // clears the selection that filling a list makes.
        if (!older()) DIZO_Main::FillDeductorTypeCombo(Combo1[1]);
        Combo1[1]->setCurrentIndex(-1);
        call(hooks.SetGrdCols);
        call(hooks.SetChlCols);
        call(hooks.SetPerqCols);
        call(hooks.SetSal_GrdCols);
        call(hooks.SetGrdColor);
        cmbTypeReturn->setCurrentIndex(0);
        cmbQuarter->setCurrentIndex(0);
        // Both stay off until a deductor is stored: the way on from the first page is the challan
        // button, and CmdPrevious_Click enables this one once the store succeeds.
        CmdNext->setEnabled(false);
        CmdSalary->setEnabled(false);
    } catch (const std::exception& e) {
        logError(e, " - Form_Load");
    }
    // From here on failures are of no consequence.
    try {
        Color_Schemes::ApplyColorScheme(this, false, false);
        DIZO_Main::ApplySkin(this);
    } catch (...) {
    }
    // Comes last, so that the defaults set above form the state to compare with and do not count
    // as edits of the user.
    keepShownPage();
}

// ---------------------------------------------------------------- pages

int Frm24_Q_NewLatest::currentPage() const { return SSTab->Tab(); }

void Frm24_Q_NewLatest::EnableTab(int page) {
    try {
        // The page to show first, then the others closed, so that the
        // strip never moves on to another page by itself.
        SSTab->setTabEnabled(page, true);
        SSTab->setTab(page);
        for (int i = 0; i < SSTab->Tabs(); ++i)
            if (i != page) SSTab->setTabEnabled(i, false);
        // The tab index is changed first; this then disables the other pages, so their controls
        // cannot take keys or focus while they are out of sight.
        FrameEnable(page);
        // Must follow FrameEnable, since a disabled control cannot take the focus. Callers that
        // open a grid page move it on to a cell afterwards.
        tds::ui::focusPageEntry(SSTab->page(page));
    } catch (const std::exception& e) {
        logError(e, " - EnableTab");
    }
}

void Frm24_Q_NewLatest::FrameEnable(int page) {
    try {
        for (QWidget* w : findChildren<QWidget*>()) {
            const QString name = w->objectName();
            // Picks the pages by name: "Frame6" gives 6. Another control whose name starts with
            // "Frame" would be caught as well, and without a final digit it would count as page 0,
            // so new controls should avoid that prefix.
            if (!name.startsWith(QLatin1String("Frame")) || name.isEmpty()) continue;
            w->setEnabled(name.right(1).toInt() == page);
        }
    } catch (const std::exception& e) {
        logError(e, " - FrameEnable");
    }
}

void Frm24_Q_NewLatest::takeStatementFromDeductorPage() {
    // The box shows the name, while its Tag property holds the deductor's code. Code that changes
    // the deductor has to set both.
    DeductorCode = int(tds::values::numericValueDouble(Text1[0]->property("Tag").toString()));
    PrevYear = Text1[3]->text();
    // The list counts from 0 and quarters from 1, so "Oct - Dec" at index 2 becomes 3. With
    // nothing selected the result is 0.
    QuarterNo = cmbQuarter->currentIndex() + 1;
}

bool Frm24_Q_NewLatest::storeDeductorPage() {
    // The check comes before the statement's fields are taken over, so a page that is refused
    // leaves the previous deductor, year and quarter in force.
    if (!CheckDeductor()) return false;
    takeStatementFromDeductorPage();
    // A header that could not be stored keeps the deductor page: the grids
    // would otherwise be stored under a statement without one.
    return SaveDeductorDetails();
}

bool Frm24_Q_NewLatest::storeDeducteePage() {
    // The steps run from left to right and stop at the first that fails: dates, duplicates, store.
    // Nothing is stored after a failed check. The columns come from cols() because they differ
    // between the editions.
    return validateGridDates(flx, {cols().dedPayDate, cols().dedDedDate, 0}) && check(hooks.CheckDupDDRecNo) &&
           check(hooks.SaveDeducteeDetails);
}

bool Frm24_Q_NewLatest::storeSalaryPage() {
    // Works like the deductee page. SalCol is used directly because the older edition, with its
    // salary button hidden, has no column set of its own for this grid.
    return validateGridDates(flxSal, {SalCol::EmpFrom, SalCol::EmpTo, 0}) && check(hooks.CheckDupSDRecNo) &&
           check(hooks.SaveSalaryDetails);
}

void Frm24_Q_NewLatest::loadForm27APage() {
    // GetQtrEndDate is given the list index, which counts from 0, and not QuarterNo, which is one
    // higher.
    txtF27[0]->setText(GetQtrEndDate(cmbQuarter->currentIndex()));
    Load27ADetails();
}

void Frm24_Q_NewLatest::focusGrid(tds::ui::FlexGrid* grid, int col) {
    grid->setFocus();
    // A current row below 1 means the heading row or none, so the first data row is taken if there
    // is one. A row chosen earlier is kept, and the user returns to the same place.
    if (grid->Row() < 1 && grid->Rows() > 1) grid->setRow(1);
    grid->setCol(col);
}

bool Frm24_Q_NewLatest::validateGridDates(tds::ui::FlexGrid* grid, const QList<int>& columns) {
    // PrevEnd is the year in which the financial year ends. With 2024 the message names 2023 and
    // 2024 as the limits.
    const int year = int(tds::values::numericValueDouble(DIZO_Main::PrevEnd));
    if (MOD_Validator::ValidateGridDates(1, year, *grid, columns)) return true;
    tds::ui::msgBox(QStringLiteral("Invalid date reference(s) found. Please check Red Coloured Date reference(s).") +
                        QLatin1Char('\n') +
                        QStringLiteral("Date should be between Year %1 and %2.").arg(year - 1).arg(year),
                    tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Critical,
                    DIZO_Main::ProductName + QStringLiteral(" : Validator"), this);
    return false;
}

// The handler of the button labelled "C&hallan". It stores the page being left, then opens the
// challans. Each refusal returns before EnableTab, so the user stays on the page that needs
// correcting.
void Frm24_Q_NewLatest::CmdPrevious_Click() {
    tds::ui::PageOpening opening(this);
    pumpEvents();
    try {
        if (older()) {
            olderPrevious();
            return;
        }
        if (FormTag != QLatin1String("24")) {
            call(hooks.SetChlDedTotals);
            return;
        }
        // Read after the waiting events have run, because one of them may have changed the page.
        // It is also needed after EnableTab, when currentPage() no longer tells where the move
        // began.
        const int from = currentPage();
        switch (from) {
        case 0:
            if (!storeDeductorPage()) return;
            // The statement's header is stored now, so the deductees may be opened from here on.
            CmdNext->setEnabled(true);
            break;
        case 1:
            if (!storeDeducteePage()) return;
            // The salary page is reached again through the challans: CmdNext_Click turns this
            // button on after storing them in quarter 4.
            CmdSalary->setEnabled(false);
            break;
        case 3:
            if (!Update27ADetails()) return;
            CmdSalary->setEnabled(false);
            break;
        case 6:
            if (!storeSalaryPage()) return;
            CmdSalary->setEnabled(false);
            break;
        // On the challan page itself, and on the pages without a store of their own, the button
        // only refreshes the totals.
        default:
            call(hooks.SetChlDedTotals);
            return;
        }
        EnableTab(2);
        call(hooks.LoadChallanDetails);
        // From the deductor page the statement may be another quarter's:
        // the challans' sums and the totals are of its own deduction rows.
        if (from == 0) call(hooks.LoadDeducteeDetails);
        call(hooks.SetTotals_Challan);
        focusGrid(Flx1, ChlCol::SrNo);
        opening.startOn(Flx1, ChlCol::SrNo);
        call(hooks.SetChlDedTotals);
        call(hooks.SetTotals);
        // Comes after loading and totals, so that the figures worked out by the program belong to
        // the saved state and only later entries count as changes.
        keepShownPage();
    } catch (const std::exception& e) {
        logError(e, " - CmdPrevious_Click");
    }
}

// The handler of the button labelled "&Deductee". It follows the same pattern as
// CmdPrevious_Click: store the page left, load, show, total, and note the state.
void Frm24_Q_NewLatest::CmdNext_Click() {
    tds::ui::PageOpening opening(this);
    pumpEvents();
    try {
        if (older()) {
            olderNext();
            return;
        }
        if (FormTag != QLatin1String("24")) {
            call(hooks.SetChlDedTotals);
            call(hooks.SetTotals);
            return;
        }
        switch (currentPage()) {
        case 0:
            if (!storeDeductorPage()) return;
            break;
        case 2: {
            if (!check(hooks.CheckDupChSrNo)) return;
            // The button's state is remembered and the button switched off while the challans are
            // stored. A failed store gives it back exactly as it was, since the move did not take
            // place.
            const bool was = cmdDed27ANew->isEnabled();
            cmdDed27ANew->setEnabled(false);
            if (!check(hooks.SaveChallanDetails)) {
                cmdDed27ANew->setEnabled(was);
                return;
            }
            // The two buttons exclude each other. In quarter 4 the way leads on to the salary page
            // and Form 27A is greyed; in quarter 2, for example, salary is greyed and Form 27A
            // open.
            CmdSalary->setEnabled(QuarterNo == 4);
            cmdDed27ANew->setEnabled(QuarterNo != 4);
            break;
        }
        case 3:
            if (!Update27ADetails()) return;
            break;
        case 6:
            if (!storeSalaryPage()) return;
            break;
        default:
            call(hooks.SetChlDedTotals);
            call(hooks.SetTotals);
            return;
        }
        // The rows are read before the page is shown, and the colours and totals follow, as they
        // work on the loaded rows.
        call(hooks.LoadDeducteeDetails);
        EnableTab(1);
        call(hooks.SetGrdColor);
        focusGrid(flx, DedCol::ChSrNo);
        opening.startOn(flx, DedCol::ChSrNo);
        call(hooks.SetChlDedTotals);
        call(hooks.SetTotals);
        keepShownPage();
    } catch (const std::exception& e) {
        logError(e, " - CmdNext_Click");
    }
}

// The older editor's "C&hallan": from the deductor page after its check and
// store; from the deductees without storing them; from Form 27A after
// storing it (the challans are not read again then).
void Frm24_Q_NewLatest::olderPrevious() {
    const int page = currentPage();
    switch (page) {
    case 0:
        if (!storeDeductorPage()) return;
        CmdNext->setEnabled(true);
        break;
    case 1:
        // The deductees are not stored by this move: their unsaved edits
        // are asked about.
        if (!leaveShownPage()) return;
        break;
    case 3:
        if (!Update27ADetails()) return;
        break;
    default:
        return;
    }
    EnableTab(2);
    // Form 27A is opened from pages that follow the challans, so its way back keeps the rows
    // already in the grid.
    if (page != 3) call(hooks.LoadChallanDetails);
    // As in the quarterly edition, the statement's own deduction rows.
    if (page == 0) call(hooks.LoadDeducteeDetails);
    call(hooks.SetTotals_Challan);
    if (page == 0) {
        call(hooks.SetChlDedTotals);
        call(hooks.SetTotals);
    }
    focusGrid(Flx1, cols().chlSrNo);
    // Waiting events run before the state is noted, so that what they still change on the page is
    // included in it.
    pumpEvents();
    keepShownPage();
}

// Shows the page without reading rows. The caller must have loaded them, or, coming from Form 27A,
// rely on those still in the grid.
void Frm24_Q_NewLatest::showOlderDeductees() {
    EnableTab(1);
    call(hooks.SetGrdColor);
    focusGrid(flx, cols().dedChSrNo);
    call(hooks.SetChlDedTotals);
    call(hooks.SetTotals);
}

// The older editor's "&Deductee": on the deductees it stores them and stays;
// from the challans it stores them and shows the deductees with the Form
// 27A page filled; from Form 27A it stores that page.
void Frm24_Q_NewLatest::olderNext() {
    switch (currentPage()) {
    case 1:
        if (!validateGridDates(flx, {cols().dedPayDate, cols().dedDedDate, 0})) return;
        pumpEvents();
        if (!check(hooks.SaveDeducteeDetails)) return;
        call(hooks.SetTotals);
        call(hooks.SetChlDedTotals);
        break;
    case 2:
        if (!check(hooks.CheckDupChSrNo)) return;
        if (!validateGridDates(Flx1, {cols().chlDepDate, 0})) return;
        pumpEvents();
        if (!check(hooks.SaveChallanDetails)) return;
        call(hooks.LoadDeducteeDetails);
        EnableTab(1);
        call(hooks.SetGrdColor);
        // Fills Form 27A while the deductees are on show, so that its details are ready for the
        // quarter chosen before the user goes there.
        loadForm27APage();
        showOlderDeductees();
        break;
    case 3:
        if (!Update27ADetails()) return;
        showOlderDeductees();
        break;
    // Returns without noting a new state, because nothing was stored and unsaved edits must still
    // be recognised.
    default:
        pumpEvents();
        return;
    }
    pumpEvents();
    keepShownPage();
}

// "Generate FV&U..." of the older deduction page: the rows are stored
// first; the file is written only from stored rows.
void Frm24_Q_NewLatest::cmdDedGenFVU_Click() {
    try {
        // Dates are checked before the store. A failure at either step ends the command, and no
        // file is begun.
        if (!validateGridDates(flx, {cols().dedPayDate, cols().dedDedDate, 0})) return;
        if (!check(hooks.SaveDeducteeDetails)) return;
        call(hooks.cmdEFile_Click);
    } catch (const std::exception& e) {
        logError(e, " - cmdGenFVU_Click");
    }
}

// Stores the page left and opens the salary rows. Called while the salary page is showing, it
// stores and loads nothing and only works out the totals again.
void Frm24_Q_NewLatest::CmdSalary_Click() {
    tds::ui::PageOpening opening(this);
    pumpEvents();
    try {
        const int from = currentPage();
        switch (from) {
        case 0:
            if (!storeDeductorPage()) return;
            break;
        case 1:
            // This is the Form 27A button of the salary page being opened. It stays off until the
            // page is loaded, so that it cannot start a second move halfway; success and failure
            // both turn it on again.
            cmd27ANew->setEnabled(false);
            pumpEvents();
            if (!check(hooks.CheckDupDDRecNo) || !check(hooks.SaveDeducteeDetails)) {
                // A move that stops gives the button back.
                cmd27ANew->setEnabled(true);
                return;
            }
            break;
        case 2:
            if (!check(hooks.CheckDupChSrNo)) return;
            pumpEvents();
            if (!check(hooks.SaveChallanDetails)) return;
            break;
        case 3:
            pumpEvents();
            if (!Update27ADetails()) return;
            break;
        default:
            break;
        }
        // Pages 0 to 3 are the ones the user can come from, and each has been stored by now. The
        // columns are set before the rows are loaded into them.
        if (from <= 3) {
            call(hooks.SetSal_GrdCols);
            call(hooks.LoadSalaryPage);
            EnableTab(6);
            call(hooks.SetGrdColor);
            if (from == 1) loadForm27APage();
            flxSal->setFocus();
            flxSal->setCol(SalCol::Name);
            if (from == 1) cmd27ANew->setEnabled(true);
        }
        // Tested first because calling an empty std::function throws. This hook takes an argument
        // and is called directly.
        if (hooks.SetTotals_Salary) hooks.SetTotals_Salary(-1);
        // The page as loaded is what its totals and figures make of the
        // stored rows: kept once they are worked out, so that only an
        // entry differs from it.
        if (from <= 3) keepShownPage();
        // The grid's rows laid out before the page first paints: a layout
        // still pending when the grid paints is done in that paint and
        // marks the whole grid to be painted once more.
        flxSal->doItemsLayout();
        pumpEvents();
    } catch (const std::exception& e) {
        logError(e, " - CmdSalary_Click");
    }
}

void Frm24_Q_NewLatest::cmdDeductorDet_Click() {
    tds::ui::PageOpening opening(this);
    const int page = currentPage();
    // The button has no effect on the deductor page itself or on the pages without a way back.
    if (page != 1 && page != 2 && page != 3 && page != 6) return;
    // The page left is stored only when the user says so.
    if (!leaveShownPage()) return;
    EnableTab(0);
    // The page shows the deductor chosen, whole: the moves on from it stay
    // as they follow from it (the deductor page is checked and stored again
    // when it is left).
    const bool chosen = DeductorCode != 0 && !Text1[0]->property("Tag").toString().isEmpty();
    // With no deductor chosen, both ways on stay closed. The older edition keeps them closed even
    // with one, because there the move to the challans opens the deductees. Salary also needs
    // quarter 4.
    CmdNext->setEnabled(chosen && !older());
    CmdSalary->setEnabled(chosen && QuarterNo == 4 && !older());
    keepShownPage();
}

void Frm24_Q_NewLatest::cmdDed27ANew_Click() {
    // The page left decides how it is stored: from the deductees their rows are checked and saved,
    // from the salary page its own.
    showForm27APage(&Frm24_Q_NewLatest::storeDeducteePage, " - cmdDed27ANew_Click");
}

void Frm24_Q_NewLatest::cmd27ANew_Click() {
    showForm27APage(&Frm24_Q_NewLatest::storeSalaryPage, " - cmd27ANew_Click");
}

// Common path of the two Form 27A buttons. The member pointer names the store for the page being
// left, and place is the text added to the window's name if an error is logged.
void Frm24_Q_NewLatest::showForm27APage(bool (Frm24_Q_NewLatest::*store)(), const char* place) {
    tds::ui::PageOpening opening(this);
    try {
        // The store runs while the old page is still showing. When it fails the method returns and
        // that page stays in front.
        if (!(this->*store)()) return;
        EnableTab(3);
        loadForm27APage();
        keepShownPage();
    } catch (const std::exception& e) {
        logError(e, place);
    }
}

void Frm24_Q_NewLatest::CmdDone_Click() {
    try {
        // The window goes whole, with its frame in the workspace; the
        // unsaved edits of the page showing are asked about first.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            // Closing the frame also closes the widget in it, so closeEvent runs and can refuse,
            // just as with the direct close() below.
            sub->close();
        } else if (close()) {
            // Deleted later and not at once, because this method is running on behalf of a button
            // that belongs to the window. close() returns false when closeEvent refuses, and then
            // the window stays.
            deleteLater();
        }
    } catch (const std::exception& e) {
        logError(e, " - CmdDone_Click");
    }
}

void Frm24_Q_NewLatest::closeEvent(QCloseEvent* event) {
    // A refusal, or a store that failed, ignores the event and keeps the window open with its
    // entries.
    if (!leaveShownPage()) {
        event->ignore();
        return;
    }
    // Either 24Q editor's close ends what the workspace's "&New" began.
    DIZO_Main::FromSalaryReturn = false;
    TxtGrd->widget()->setEnabled(true);
    event->accept();
}

QString Frm24_Q_NewLatest::shownPageName() const {
    switch (currentPage()) {
    case 0: return QStringLiteral("Deductor");
    case 1: return QStringLiteral("Deductee");
    case 2: return QStringLiteral("Challan");
    case 3: return QStringLiteral("Form 27A");
    case 6: return QStringLiteral("Salary Details");
    default: return QStringLiteral("Perquisite");
    }
}

// Notes the present contents of the page as the saved state that leaveShownPage compares with.
// Call it after a load or a successful store, once totals are worked out.
void Frm24_Q_NewLatest::keepShownPage() { keptPage_.keep(Frame[size_t(currentPage())]); }

bool Frm24_Q_NewLatest::saveShownPage() {
    // Uses the same checks and stores as the buttons that leave a page, so saving by way of the
    // question is no less strict. Pages without a store return true and do not hold the user back.
    switch (currentPage()) {
    case 0: return storeDeductorPage();
    case 1: return storeDeducteePage();
    case 2: return check(hooks.CheckDupChSrNo) && check(hooks.SaveChallanDetails);
    case 3: return Update27ADetails();
    case 6: return storeSalaryPage();
    default: return true;
    }
}

bool Frm24_Q_NewLatest::leaveShownPage() {
    // The saving function is handed over and not run here, so nothing is stored unless LeavePage
    // calls for it. False means that the page must stay.
    if (!DIZO_Main::LeavePage(this, keptPage_, Frame[size_t(currentPage())], shownPageName(),
                              [this] { return saveShownPage(); }))
        return false;
    // The noted state belongs to the page just left. It is dropped so that it is not compared with
    // the next one, which gets its own through keepShownPage.
    keptPage_.forget();
    return true;
}

// ---------------------------------------------------------------- keys

bool Frm24_Q_NewLatest::isGridOrEditor(QObject* o) const {
    // Going up the parents also catches the inner widgets of a grid, such as its viewport. The
    // walk ends at this window.
    for (QObject* p = o; p; p = p->parent()) {
        if (p == flx || p == Flx1 || p == Flx2 || p == flxSal) return true;
        if (p == this) break;
    }
    // The editors' widgets are compared directly as well, which does not depend on whose children
    // they are.
    for (tds::ui::CellEditor* e : {TxtGrd, TxtGrd1, TxtGrd2, txtGrd3})
        if (e && e->widget() == o) return true;
    return false;
}

void Frm24_Q_NewLatest::Form_KeyDown(QObject* watched, QEvent* event, bool* handled) {
    auto* ke = static_cast<QKeyEvent*>(event);
    if (ke->key() != Qt::Key_Return && ke->key() != Qt::Key_Enter) return;
    // Inside a grid or its editor Enter belongs to the cell being worked on and must not move the
    // focus to another control.
    if (isGridOrEditor(watched)) return;
    if (auto* b = qobject_cast<QPushButton*>(watched)) {
        // Enter on a button presses it.
        if (b->isEnabled()) b->click();
        *handled = true;
        return;
    }
    // Enter moves on to the next box, as Tab does.
    if (qobject_cast<QWidget*>(watched)) {
        // While the list of a combo box is open, Enter has to reach it to accept the highlighted
        // entry.
        if (auto* c = qobject_cast<QComboBox*>(watched); c && c->view() && c->view()->isVisible()) return;
        focusNextChild();
        *handled = true;
    }
}

// Sees the events of the window and its controls before they do. Returning true ends the event
// here; false lets the control handle it as usual.
bool Frm24_Q_NewLatest::eventFilter(QObject* watched, QEvent* event) {
    try {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* ke = static_cast<QKeyEvent*>(event);
            // The name box is read-only and its keys go to Text1_KeyDown. They are used up
            // afterwards, except those needed to leave the box or reach a button.
            if (watched == Text1[0]) {
                Text1_KeyDown(0, ke->key(), ke->modifiers());
                // Tab and Alt keys go on; everything else was the pick's.
                if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab ||
                    ke->modifiers() == Qt::AltModifier)
                    return false;
                return true;
            }
            // A key a control leaves unused travels on to its parents: only
            // the focused control's own key is the window's to turn.
            if (watched != QApplication::focusWidget()) return false;
            bool handled = false;
            Form_KeyDown(watched, event, &handled);
            return handled;
        }
        case QEvent::FocusOut: {
            // Another window or a pop-up taking the focus is no leaving of
            // the box (a message box of the check itself among them).
            const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
            if (why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason) return false;
            if (watched == Text1[0]) UpdateCaption();
            else if (watched == Text1[23]) checkResponsiblePan();
            else if (watched == Text1[3]) {
                if (!Text1_Validate()) Text1[3]->setFocus();
            } else if (watched == txtF27[0] || watched == txtF27[6]) {
                checkDateBox(static_cast<QLineEdit*>(watched));
            } else if (watched == txtFileAck) {
                // Leaving the box stores the Form 27A page at once. The result is not used here,
                // so the focus moves on either way.
                Update27ADetails();
            }
            // The checks run alongside the event and do not replace it: the control still has to
            // learn that it lost the focus.
            return false;
        }
        case QEvent::MouseButtonPress:
            if (watched == picTip || watched == lblTip) {
                auto* me = static_cast<QMouseEvent*>(event);
                if (me->button() == Qt::LeftButton) {
                    tipDragging_ = true;
                    // Keeps the distance from the panel's corner to the pointer. With the pointer
                    // at (500, 400) and the panel at (300, 350) it is (200, 50); when the pointer
                    // moves to (520, 410) the panel goes to (320, 360).
                    tipDragStart_ = me->globalPosition().toPoint() - picTip->pos();
                }
                return true;
            }
            return false;
        case QEvent::MouseMove:
            if ((watched == picTip || watched == lblTip) && tipDragging_) {
                auto* me = static_cast<QMouseEvent*>(event);
                // Moves the panel only while the left button is really down, in case the release
                // was not seen here.
                if (me->buttons() & Qt::LeftButton) picTip->move(me->globalPosition().toPoint() - tipDragStart_);
                return true;
            }
            return false;
        case QEvent::MouseButtonRelease:
            if (watched == picTip || watched == lblTip) tipDragging_ = false;
            return false;
        default:
            return false;
        }
    } catch (const std::exception& e) {
        // An exception must not pass through Qt's event handling. It is logged, and the event goes
        // on to its control as if not filtered.
        logError(e, " - Form_KeyDown");
        return false;
    }
}

void Frm24_Q_NewLatest::Set_Text(tds::ui::FlexGrid* grid, tds::ui::CellEditor* editor, int keyAscii,
                                 bool rightAligned) {
    try {
        const int row = grid->Row();
        const int col = grid->Col();
        QString text = grid->TextMatrix(row, col);
        // An empty cell offers the text of the cell above, which saves typing repeated values:
        // with row 5 empty and "Delhi" in row 4 the editor opens with "Delhi". Row 1 is excluded
        // because only the heading lies above it.
        if (text.isEmpty() && row != 1) text = grid->TextMatrix(row - 1, col);
        const Qt::Alignment align = (rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        editor->open(row, col, text, align, kEditorBack);
        // Space (32) opens the editor with the text ready to be changed. For another character the
        // cell's own text is passed along, and not the text borrowed from the row above.
        if (keyAscii != 32) {
            // The typed character replaces the whole text.
            editor->typeOpeningKey(QString(QChar(keyAscii)), grid->TextMatrix(row, col));
        }
    } catch (const std::exception& e) {
        logError(e, " - Set_Text");
    }
}

// ---------------------------------------------------------------- grids' menu

void Frm24_Q_NewLatest::showShortcutMenu(tds::ui::FlexGrid* grid, int x, int y) {
    if (grid->MouseRow() == 0) return;   // not on the heading row
    const QClipboard* cb = QGuiApplication::clipboard();
    // Looked up each time the menu opens, as the clipboard may have changed since. Without text on
    // it there is nothing to paste.
    mnuPasteExcel->setEnabled(cb && !cb->text().isEmpty());
    // The grids share one menu, so all three settings are made on each opening. Challans offer
    // printing; the others offer the PAN check with its separator.
    const bool challan = grid == Flx1;
    mnuPrintChallan->setVisible(challan);
    mnuVerifyPAN->setVisible(!challan);
    mnuVerifySeparator->setVisible(!challan);
    // The click position is relative to the grid, while the menu needs screen coordinates. popup()
    // returns at once, and the chosen action arrives later through its own connection.
    mnuShort->popup(grid->mapToGlobal(QPoint(x, y)));
}

// Returns null for pages without a grid to import or paste into, the perquisite page among them,
// so the caller has to test the result.
tds::ui::FlexGrid* Frm24_Q_NewLatest::gridOfPage(int page) const {
    switch (page) {
    case 1: return flx;
    case 2: return Flx1;
    case 6: return flxSal;
    default: return nullptr;
    }
}

// ---------------------------------------------------------------- logging

void Frm24_Q_NewLatest::logError(const std::exception& e, const char* place) const {
    // The place texts start with " - ", so an entry reads as the window's name, a dash and the
    // method.
    modError::LogError(modError::ErrorText(e), windowName() + QLatin1String(place), 0);
}

void Frm24_Q_NewLatest::logError(const QString& message, const char* place) const {
    // For failures reported as plain text, with no exception at hand; the entry has the same form
    // as the one above.
    modError::LogError(message, windowName() + QLatin1String(place), 0);
}

void Frm24_Q_NewLatest::setReportOutput(tds::report::Destination destination, const QString& pdfPath) {
    // Only remembers the choice and prints nothing itself. The values stay in force until the next
    // call replaces them.
    output_ = destination;
    pdfPath_ = pdfPath;
}

} // namespace tds::salary
