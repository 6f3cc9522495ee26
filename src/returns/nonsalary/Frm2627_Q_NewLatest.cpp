// The editor window itself: its controls, loading, layout and captions by
// form, the page switching and navigation buttons, the window's keys and
// the command slots of the neighbouring parts.
#include "returns/nonsalary/Frm2627_Q_NewLatest.h"
#include "returns/common/GridImport.h"
#include "returns/common/GridTransfer.h"
#include "returns/common/TipPanel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <map>

#include "platform/core/settings.h"
#include "platform/core/values.h"
#include "platform/ui/grid.h"
#include "platform/ui/pagefocus.h"
#include "platform/ui/units.h"
#include "platform/ui/typinglimit.h"
#include "returns/nonsalary/DeducteeRows.h"
#include "returns/nonsalary/EditorServices.h"
#include "shell/PartyWords.h"
#include "shell/Color_Schemes.h"
#include "shell/DIZO_Input.h"
#include "shell/DIZO_Lookups.h"
#include "shell/DIZO_Main.h"
#include "shell/Dispatcher.h"
#include "shell/UnsavedChanges.h"
#include "platform/ui/freedmemory.h"
#include "shell/WindowHelpers.h"
#include "shell/frmMain.h"
#include "shell/modError.h"
#include "shell/modetds.h"

using tds::ui::CellEditor;
using tds::ui::FlexGrid;

namespace tds::nonsalary {

// The signal goes out before the base class opens the list, so a directly connected slot finishes
// while the list is still closed and the items it adds or removes are the ones shown. Emitting
// after the base call would show the old items first.
void DropDownCombo::showPopup() {
    emit droppedDown();
    QComboBox::showPopup();
}

// Tab leaves the box instead of putting a tab character into the text, so the multi-line boxes
// take part in the page's tab order like the single-line ones.
MultiLineBox::MultiLineBox(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void MultiLineBox::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->ignore();   // no line break: the window moves the focus on
        return;
    }
    const QString t = e->text();
    // True only for a single printable character typed without Ctrl. Backspace, the arrow keys and
    // shortcuts carry an empty or unprintable text, so they skip the limit and the casing below
    // and still work in a full box.
    const bool types = t.size() == 1 && t.at(0).isPrint() && !(e->modifiers() & Qt::ControlModifier);
    // A full box drops the character unless a selection is there to be replaced. With a limit of
    // 200 and 200 characters in the box, a key is dropped when nothing is selected and goes
    // through when one character is. A limit of 0 means no limit.
    if (types && maxLength_ > 0 && !textCursor().hasSelection() && toPlainText().size() >= maxLength_) return;
    // ProperCaseKey gets the text before the cursor and may change the key in place. A changed
    // character is inserted here, replacing the selection if there is one, and the base class must
    // not see the key as well or the character would appear twice. An unchanged key falls through
    // to the base class.
    if (types && property("properCase").toBool()) {
        const QString before = toPlainText().left(textCursor().position());
        int key = t.at(0).unicode();
        DIZO_Main::ProperCaseKey(before, key);
        if (key != t.at(0).unicode()) {
            insertPlainText(QString(QChar(key)));
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(e);
}

// Pasted and dropped text doesn't pass through keyPressEvent, so the rules on line breaks and
// length are applied again here. Carriage returns go first, so a CR LF pair becomes one space and
// not two.
void MultiLineBox::insertFromMimeData(const QMimeData* source) {
    QString t = source->text();
    t.remove(u'\r');
    t.replace(u'\n', u' ');
    if (maxLength_ > 0) {
        // The selected text is about to be replaced, so its length counts as free room: limit 200,
        // 190 characters in the box and 20 of them selected leave 200 - 190 + 20 = 30. The room is
        // held at 0 or more because QString::left returns the whole string for a negative count,
        // which would let a paste into an overfull box through uncut.
        const int room = maxLength_ - int(toPlainText().size()) + int(textCursor().selectedText().size());
        t = t.left(qMax(0, room));
    }
    insertPlainText(t);
}

} // namespace tds::nonsalary

using tds::nonsalary::DropDownCombo;
using tds::nonsalary::MultiLineBox;

namespace {

// The QPointer turns null by itself when the window is destroyed, which an accepted close does
// through WA_DeleteOnClose. ShowEditor then finds no window and builds a new one instead of using
// a dead pointer.
QPointer<Frm2627_Q_NewLatest>& theInstance() {
    static QPointer<Frm2627_Q_NewLatest> w;
    return w;
}

// Holds an empty function until SetDeducteeTabFactory fills it. As a local static it is built on
// first use, so it can be registered at start-up without depending on the order in which other
// statics are built.
Frm2627_Q_NewLatest::DeducteeTabFactory& deducteeFactory() {
    static Frm2627_Q_NewLatest::DeducteeTabFactory f;
    return f;
}

// Keyed by the command's integer value. A command without an entry has no handler, which
// cmd27ANew_Click relies on when it counts entries to choose between a handler and the window's
// own steps.
std::map<int, Frm2627_Q_NewLatest::CommandHandler>& commandHandlers() {
    static std::map<int, Frm2627_Q_NewLatest::CommandHandler> m;
    return m;
}

// ---- positions and sizes in twips, kept on the control so that later
// rules read what earlier ones assigned (pixels would round them)
const char* kL = "twLeft";
const char* kT = "twTop";
const char* kW = "twWidth";
const char* kH = "twHeight";

// A property never set reads as 0, so a control that has been given a size but no place yet lies
// at the top left corner of its parent.
double L(const QWidget* w) { return w->property(kL).toDouble(); }
double T(const QWidget* w) { return w->property(kT).toDouble(); }
double W(const QWidget* w) { return w->property(kW).toDouble(); }
double H(const QWidget* w) { return w->property(kH).toDouble(); }
double bottom(const QWidget* w) { return T(w) + H(w); }
double right(const QWidget* w) { return L(w) + W(w); }

// Converts the four stored twip values together, so a change to one of them also applies the other
// three again. Layout sums can yield a negative width or height, and those are cut to 0 pixels
// while the stored value stays as computed.
void apply(QWidget* w) {
    w->setGeometry(tds::ui::pixelsFromTwips(L(w), w, Qt::Horizontal), tds::ui::pixelsFromTwips(T(w), w, Qt::Vertical),
                   qMax(0, tds::ui::pixelsFromTwips(W(w), w, Qt::Horizontal)),
                   qMax(0, tds::ui::pixelsFromTwips(H(w), w, Qt::Vertical)));
}
void setL(QWidget* w, double v) { w->setProperty(kL, v); apply(w); }
void setT(QWidget* w, double v) { w->setProperty(kT, v); apply(w); }
void setW(QWidget* w, double v) { w->setProperty(kW, v); apply(w); }
// Sets only the size. The place stays as stored, so a control can be resized before or after it is
// positioned.
void design(QWidget* w, double width, double height) {
    w->setProperty(kW, width);
    w->setProperty(kH, height);
    apply(w);
}
// A label or button sized to its caption (at least `minWidth` twips).
void fitCaption(QWidget* w, double minWidth = 0, double height = 0) {
    // The size hint follows the font and caption the control has at this moment, so call this
    // again after either changes, and before the width is used to place a neighbour. The 30 twips
    // are a margin. Without a given height the control keeps its own, raised to 240 if lower.
    const double width = tds::ui::twipsFromPixels(w->sizeHint().width(), w, Qt::Horizontal) + 30;
    design(w, qMax(minWidth, width), height > 0 ? height : qMax(H(w), 240.0));
}

QLabel* makeLabel(QWidget* parent, const QString& caption) {
    auto* l = new QLabel(caption, parent);
    l->setTextFormat(Qt::PlainText);
    fitCaption(l, 0, 240);
    return l;
}

// A page's heading: bold, sized to its caption.
QLabel* makeHeading(QWidget* page, const QString& caption) {
    // makeLabel measures the caption in the normal font. Bold text is wider, so the heading is
    // measured a second time after the font is set; otherwise its end could be cut off.
    QLabel* l = makeLabel(page, caption);
    QFont heading = l->font();
    heading.setBold(true);
    l->setFont(heading);
    fitCaption(l, 0, 300);
    return l;
}

// A page's captions by their index, each named "<prefix>_<index>".
template <size_t N, size_t M>
void makeNumberedLabels(QWidget* page, std::array<QLabel*, N>& labels, const char* prefix,
                        const std::pair<int, const char*> (&captions)[M]) {
    // The indexes may have gaps, and a slot that isn't listed is left untouched. A page that later
    // walks the whole array has to fill such slots itself, as the deductor page does for 1, 2, 6
    // and 27.
    for (const auto& [i, caption] : captions) {
        labels[size_t(i)] = makeLabel(page, QString::fromLatin1(caption));
        labels[size_t(i)]->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(i));
    }
}

// A page's grid and its floating cell editor.
FlexGrid* makeGrid(QWidget* page, const QString& name, int cols, int rows, CellEditor*& editor,
                   const QString& editorName) {
    // The editor is handed back through the reference, so the caller's member is set as soon as
    // the grid is made. Rows and columns here are only starting values: Form_Load has the headings
    // and columns set afterwards.
    auto* g = new FlexGrid(page);
    g->setObjectName(name);
    g->setCols(cols);
    g->setRows(rows);
    editor = new CellEditor(g);
    editor->widget()->setObjectName(editorName);
    return g;
}

// The control, named as the member that keeps it.
template <typename W>
W* named(W* control, const char* name) {
    control->setObjectName(QLatin1String(name));
    return control;
}

QPushButton* makeButton(QWidget* parent, const QString& caption, double minWidth = 1300) {
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    fitCaption(b, minWidth, 375);
    return b;
}

// Width is in twips. A maxLength of 0 installs no typing limit.
QLineEdit* makeBox(QWidget* parent, const QString& name, double width, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0) tds::ui::setTypingLimit(e, maxLength);
    design(e, width, 300);
    return e;
}

bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

} // namespace

// ---------------------------------------------------------------------------
// One instance

Frm2627_Q_NewLatest* Frm2627_Q_NewLatest::instance() { return theInstance().data(); }

// Read once, in the window's constructor. A factory set while a window is open takes effect with
// the next window that is built.
void Frm2627_Q_NewLatest::SetDeducteeTabFactory(DeducteeTabFactory factory) { deducteeFactory() = std::move(factory); }

// An empty handler removes the entry instead of storing an empty function, so a key found in the
// map stands for something that can be called.
void Frm2627_Q_NewLatest::SetCommandHandler(Command command, CommandHandler handler) {
    if (handler) commandHandlers()[int(command)] = std::move(handler);
    else commandHandlers().erase(int(command));
}

// The handler is copied before the call because it may register or remove a handler for its own
// command while it runs, which would destroy the function being executed. A command nobody
// registered does nothing and gives no message.
void Frm2627_Q_NewLatest::runCommand(Command command) {
    auto it = commandHandlers().find(int(command));
    if (it == commandHandlers().end() || !it->second) return;
    CommandHandler h = it->second;
    h(*this);
}

// A new window is stored as the instance before it is shown and loaded, so code called from there
// already finds it through instance(). In the workspace it is shown before Form_Load, which reads
// the height the window has there. Form_Load runs before applyRequest sets the tag, so what it
// calls takes the form from DIZO_Main::FormNo, which the caller must have set. An open window with
// the same tag isn't reloaded and keeps what was typed.
Frm2627_Q_NewLatest* Frm2627_Q_NewLatest::ShowEditor(const tds::shell::EditorRequest& request) {
    Frm2627_Q_NewLatest* w = instance();
    const bool inWorkspace = frmMain::exists();
    if (!w) {
        w = new Frm2627_Q_NewLatest;
        theInstance() = w;
        if (inWorkspace) frmMain::instance()->showChild(w);
        w->Form_Load();
    } else if (w->Tag() != request.tag) {
        // The grids, captions and quarter code belong to the form the window
        // was loaded for: another form loads it afresh.
        w->Form_Load();
    }
    w->applyRequest(request);
    if (inWorkspace) frmMain::instance()->showChild(w);
    else {
        w->show();
        w->raise();
        w->activateWindow();
    }
    if (request.captionAfterShow) w->setWindowTitle(request.caption);
    return w;
}

// The title is set here or at the end of ShowEditor, depending on captionAfterShow, but not in
// both. The two print buttons share one place on the Form 27A page, so exactly one of them may be
// visible: print27 chooses which.
void Frm2627_Q_NewLatest::applyRequest(const tds::shell::EditorRequest& r) {
    setTag(r.tag);
    if (!r.captionAfterShow) setWindowTitle(r.caption);
    if (r.showQuarterBox) {
        Label2[5]->setVisible(true);
        Combo1[3]->setVisible(true);
    }
    CmdPrint26->setVisible(!r.print27);
    CmdPrint27->setVisible(r.print27);
}

// The controls are built before the hooks are created, because the factory and attach() receive a
// window whose controls must exist. If there is no factory, or it returns null, a plain
// DeducteeTabHooks object takes its place, so deducteeTab_ can be used without a null check
// throughout the window.
Frm2627_Q_NewLatest::Frm2627_Q_NewLatest(QWidget* parent) : QWidget(parent) {
    setObjectName(kName);
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    if (deducteeFactory()) deducteeTab_ = deducteeFactory()(*this);
    if (!deducteeTab_) deducteeTab_ = std::make_unique<DeducteeTabHooks>();
    deducteeTab_->attach();
    // The deductee page's Save: its check and store, and the page then kept
    // as stored.
    connect(CmdSaveDed, &QPushButton::clicked, this, [this] {
        // When the check or the store refuses, the page isn't marked as kept, so its edits still
        // count as unsaved and leaving the page asks about them again.
        if (!saveDeducteePage()) return;
        keepShownPage();
        tds::returns::tellRowsSaved(*flx, [this](int r) { return tds::nonsalary::IsStoredDeducteeRow(*flx, r); },
                                    tds::shell::wordsOfForm(Tag()).reword(QStringLiteral("deductee")));
    });
}

// This body runs while the child controls still exist, since the base class destructor deletes
// them later. That is why the hooks have to be released here and not left to a later stage.
Frm2627_Q_NewLatest::~Frm2627_Q_NewLatest() {
    // The hooks may refer to the controls: they go first.
    deducteeTab_.reset();
    // The statement's rows go with the window, and their memory with them.
    tds::ui::giveFreedMemoryBack();
}

static void copyStatementKey(Frm2627_Q_NewLatest& w);

// Ignoring the event keeps the window open with its data. Accepting it destroys the window,
// because of WA_DeleteOnClose, so pointers to it must not be used after a successful close.
void Frm2627_Q_NewLatest::closeEvent(QCloseEvent* event) {
    // Edits of the page showing that were not saved are asked about.
    if (!leaveShownPage()) {
        event->ignore();
        return;
    }
    event->accept();
    RepaintCovered();
}

// This name goes into LeavePage when a page with unsaved edits is left. It follows the tag, not
// DIZO_Main::FormNo, so it fits the form this window was opened for even if the program's current
// form has changed since.
QString Frm2627_Q_NewLatest::shownPageName() const {
    const bool tcs = tag_ == QLatin1String("27E");
    switch (SSTab->currentIndex()) {
    case 0: return tcs ? QStringLiteral("Seller") : QStringLiteral("Deductor");
    case 1: return tcs ? QStringLiteral("Buyer") : QStringLiteral("Deductee");
    case 2: return QStringLiteral("Challan");
    case 3: return tcs ? QStringLiteral("Form 27B") : QStringLiteral("Form 27A");
    default: return QStringLiteral("Error Checking");
    }
}

// Records the shown page as its unedited state. Call it after a page was loaded or stored, once
// the values are in the controls; called earlier, the values loaded afterwards would count as the
// user's edits.
void Frm2627_Q_NewLatest::keepShownPage() { keptPage_.keep(SSTab->currentWidget()); }

// Returns true when the page may be left. On the deductor page the statement key is copied only
// after the check passes, so a refused page leaves the current deductor, year and quarter as they
// were, and it is copied before the save. On the Form 27A page wrong dates stop the save. The
// error page has nothing to store.
bool Frm2627_Q_NewLatest::saveShownPage() {
    switch (SSTab->currentIndex()) {
    case 0:
        if (!CheckDeductor()) return false;
        copyStatementKey(*this);
        return SaveDeductorDetails();
    case 1: return saveDeducteePage();
    case 2: return saveChallanPage();
    case 3: return CheckForm27ADates() && Update27ADetails();
    default: return true;
    }
}

// The duplicate check comes first and stops the chain, so nothing is stored while it fails. The
// Save button, the page change to the challans, the Form 27A page and the FVU command all go
// through here.
bool Frm2627_Q_NewLatest::saveDeducteePage() {
    return deducteeTab_->CheckDupDDRecNo() && deducteeTab_->SaveDeducteeDetails();
}

// LeavePage gets the kept state to compare with and a callback that saves the page if needed.
// After a true result the kept state is forgotten, so whoever opens the next page has to call
// keepShownPage once it is filled. After a false result the caller must stay on the page.
bool Frm2627_Q_NewLatest::leaveShownPage() {
    if (!DIZO_Main::LeavePage(this, keptPage_, SSTab->currentWidget(), shownPageName(), [this] { return saveShownPage(); }))
        return false;
    keptPage_.forget();
    return true;
}

void Frm2627_Q_NewLatest::RepaintCovered() {
    // Some window systems leave what the grids' rows drew beyond the editor
    // (over the ribbon and the title bar) until the window under it paints
    // again: the whole window the editor lives in is painted afresh.
    if (QWidget* top = window()) top->update();
}

// ---------------------------------------------------------------------------
// Controls

void Frm2627_Q_NewLatest::buildControls() {
    // The pages keep their designed places; a window smaller than the
    // design scrolls instead of squeezing them.
    canvas_ = new QWidget;
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidget(canvas_);
    // The canvas keeps the size SetControlSize gives it. If the scroll area resized it to the
    // view, the twip positions would no longer match its edges and a small window couldn't scroll
    // to the buttons.
    scroll_->setWidgetResizable(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);
    // This is the starting size outside the workspace. Its height of 11400 twips lies within the
    // 8000 to 32000 that Form_Load accepts, so it is used unchanged unless the window is resized
    // first.
    resize(tds::ui::pixelsFromTwips(16800, this, Qt::Horizontal), tds::ui::pixelsFromTwips(11400, this, Qt::Vertical));

    SSTab = new QTabWidget(canvas_);
    SSTab->setObjectName(QStringLiteral("SSTab"));
    SSTab->tabBar()->hide();   // pages change only through the buttons
    SSTab->setDocumentMode(true);
    const char* pageNames[5] = {"Deductor Details", "Deductee Entries", "Challan Details", "Form 27A Details",
                                "Error Checking Result"};
    for (int i = 0; i < 5; ++i) {
        auto* page = new QWidget;
        Frame[size_t(i)] = new QGroupBox(page);
        Frame[size_t(i)]->setObjectName(QStringLiteral("Frame%1").arg(i));
        Frame[size_t(i)]->setFlat(true);
        Frame[size_t(i)]->setProperty(kL, 0.0);
        Frame[size_t(i)]->setProperty(kT, 0.0);
        SSTab->addTab(page, QString::fromLatin1(pageNames[i]));
    }

    buildDeductorPage();
    buildDeducteePage();
    buildChallanPage();
    buildForm27APage();
    buildErrorPage();

    // The names of these buttons don't tell where they lead: CmdPrevious opens the challan page
    // and CmdNext the deductee page. cmdDeductorDet goes back to the first page. Places and
    // captions by form follow in SetControlSize.
    cmdDeductorDet = makeButton(canvas_, QStringLiteral("D&eductor"), 1200);
    CmdPrevious = makeButton(canvas_, QStringLiteral("C&hallan"), 1200);
    CmdNext = makeButton(canvas_, QStringLiteral("&Deductee"), 1200);
    CmdDone = makeButton(canvas_, QStringLiteral("&Close"), 1200);
    cmdValidation = makeButton(canvas_, QStringLiteral("&Validation"), 1200);
    cmdValidation->hide();
    for (QPushButton* b : {cmdDeductorDet, CmdPrevious, CmdNext, CmdDone}) b->setObjectName(b->text().remove(u'&'));
    cmdDeductorDet->setObjectName(QStringLiteral("cmdDeductorDet"));
    CmdPrevious->setObjectName(QStringLiteral("CmdPrevious"));
    CmdNext->setObjectName(QStringLiteral("CmdNext"));
    CmdDone->setObjectName(QStringLiteral("CmdDone"));

    pbr = new QProgressBar(canvas_);
    pbr->setObjectName(QStringLiteral("pbr"));
    pbr->setTextVisible(false);
    pbr->setProperty(kL, 150.0);
    design(pbr, 3000, 230);
    pbr->hide();
    lblStat = new QLabel(QStringLiteral("##"), canvas_);
    lblStat->setObjectName(QStringLiteral("lblStat"));
    lblStat->setProperty(kL, 3300.0);
    design(lblStat, 2500, 240);
    lblStat->hide();

    picTip = tds::returns::MakeTipPanel(canvas_, lblTip, QColor(255, 255, 225));
    lblTip->setTextFormat(Qt::PlainText);
    lblTip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    design(picTip, 4200, 1500);
    lblTip->setProperty(kL, 60.0);
    lblTip->setProperty(kT, 45.0);
    design(lblTip, 4080, 1410);
    // Both are watched because the label covers nearly the whole panel, 4080 by 1410 of 4200 by
    // 1500 twips, so most mouse events arrive at the label. Watching the panel alone would let it
    // be dragged only by its thin edge.
    picTip->installEventFilter(this);
    lblTip->installEventFilter(this);

    buildMenu();

    connect(CmdNext, &QPushButton::clicked, this, [this] { CmdNext_Click(); });
    connect(CmdPrevious, &QPushButton::clicked, this, [this] { CmdPrevious_Click(); });
    connect(cmdDeductorDet, &QPushButton::clicked, this, [this] { cmdDeductorDet_Click(); });
    connect(CmdDone, &QPushButton::clicked, this, [this] { CmdDone_Click(); });

    // Has to come last: it installs the filter on the controls that exist at this moment. Qt calls
    // the filter installed last first, so the window also sees a key before filters put on the
    // same control earlier.
    installKeyPreview();
}

void Frm2627_Q_NewLatest::buildDeductorPage() {
    QWidget* f = Frame[0];
    Label1 = makeHeading(f, QStringLiteral("Deductor Details"));

    // Width is in twips, and a maxLength of 0 means no limit: {8, 1500, 10} makes box 8 1500 twips
    // wide with room for 10 characters. The indexes 0 to 25 each occur once, which matters because
    // later loops use every element of Text1 without a null check.
    struct BoxDef { int index; double width; int maxLength; };
    const BoxDef boxes[] = {{0, 4200, 0},  {1, 800, 7},    {2, 800, 0},   {3, 700, 4},    {4, 4200, 25},
                            {5, 4200, 25}, {6, 4200, 25},  {7, 1000, 6},  {8, 1500, 10},  {9, 2000, 20},
                            {10, 3000, 75}, {11, 3000, 20}, {12, 4200, 25}, {13, 4200, 25}, {14, 4200, 75},
                            {15, 2000, 20}, {16, 3000, 75}, {17, 2700, 75}, {18, 700, 5},   {19, 2000, 20},
                            {20, 1600, 10}, {21, 700, 5},   {22, 1500, 10}, {23, 800, 0},  {24, 3000, 75},
                            {25, 1500, 10}};
    for (const BoxDef& b : boxes) {
        QWidget* parent = (b.index == 2 || b.index == 23) ? static_cast<QWidget*>(Frame[1]) : f;
        Text1[size_t(b.index)] = makeBox(parent, QStringLiteral("Text1_%1").arg(b.index), b.width, b.maxLength);
    }
    // Boxes 2 and 23 (and list 2) lie on the deductee page and take no part.
    Text1[2]->hide();
    Text1[23]->hide();
    Text1[1]->hide();   // the assessment year is kept but not shown
    Text1[3]->setReadOnly(true);
    Text1[15]->setReadOnly(true);
    Text1[19]->setReadOnly(true);
    // The tag of box 0 carries the deductor's code as text, and copyStatementKey reads it from
    // there. It starts empty, as no deductor has been chosen yet.
    setText1Tag(3, QString());
    setText1Tag(0, QString());

    const double comboWidths[6] = {900, 4200, 800, 1500, 3000, 900};
    for (int i = 0; i < 6; ++i) {
        auto* c = new DropDownCombo(i == 2 ? static_cast<QWidget*>(Frame[1]) : f);
        c->setObjectName(QStringLiteral("Combo1_%1").arg(i));
        design(c, comboWidths[i], 315);
        Combo1[size_t(i)] = c;
    }
    Combo1[2]->hide();
    for (int i : {0, 5}) Combo1[size_t(i)]->addItems({QStringLiteral("Yes"), QStringLiteral("No")});
    // The order is part of the data: the list index plus 1 is the quarter number stored in
    // CurFQuarter, so "Jan - Mar" at index 3 is quarter 4. The index also goes to GetQtrEndDate.
    Combo1[3]->addItems({QStringLiteral("Apr - Jun"), QStringLiteral("Jul - Sep"), QStringLiteral("Oct - Dec"),
                         QStringLiteral("Jan - Mar")});
    // A combo box selects its first item when items are added to an empty list. Setting -1 shows
    // that nothing was chosen, so a preset "Yes" isn't mistaken for the user's answer.
    for (auto* c : Combo1) c->setCurrentIndex(-1);

    const std::pair<int, const char*> labels[] = {
        {0, "Name of Company / Person"},
        {3, "Previous Year Ended on 31-03-"},
        {4, "Father's Name of the Person responsible for Deduction"},
        {5, "Select Quarter"},
        {7, "Telephone"},
        {8, "Town / District / City"},
        {9, "Pin Code"},
        {10, "Change of Address of TAN since last Return"},
        {11, "Status of Deductor"},
        {12, "Name of the Person responsible for Deduction"},
        {13, "Designation of the Person Responsible for Deduction"},
        {14, "Fax"},
        {15, "State"},
        {16, "Area / Locality"},
        {17, "Road / Street / Lane"},
        {18, "Name of Premises / Building"},
        {19, "Address  :  Flat / Door / Block No"},
        {20, "TAN"},
        {21, "e-Mail ID"},
        {22, "Branch / Division (if any)"},
        {23, "Change of Address of Responsible Person since last Return"},
        {24, "&PAN"},
        {25, "Mobile"},
        {26, "Alternate Telephone"},
        {28, "Alternate e-Mail ID "},
        {29, "Responsible Person PAN"},
    };
    makeNumberedLabels(f, Label2, "Label2", labels);
    // Captions with an access key move the focus to their box.
    Label2[24]->setBuddy(Text1[19]);
    // The heading has an access key only in the 27E caption "S&eller Details", where Alt+E then
    // moves to box 0. In the other caption the buddy has no effect.
    Label1->setBuddy(Text1[0]);
    // Fills the indexes the list above leaves out with hidden, empty labels, so that every index
    // from 0 to 29 holds a label.
    for (int i : {1, 2, 6, 27}) {
        Label2[size_t(i)] = makeLabel(f, QString());
        Label2[size_t(i)]->hide();
    }

    CmdAdd = makeButton(f, QStringLiteral("New Deductor..."), 1500);
    CmdAdd->setObjectName(QStringLiteral("CmdAdd"));
    connect(CmdAdd, &QPushButton::clicked, this, [this] { CmdAdd_Click(); });

    // Tab order of the page.
    const QList<QWidget*> order = {Text1[3],  Combo1[3], Text1[0],  Text1[15], Combo1[0], Text1[17], Combo1[1],
                                   Text1[10], Combo1[5], Text1[14], Text1[11], Text1[25], Text1[13], Text1[4],
                                   Text1[5],  Text1[6],  Text1[12], Combo1[4], Text1[7],  Text1[18], Text1[8],
                                   Text1[21], Text1[22], Text1[9],  Text1[16], Text1[24], Text1[20], Text1[19]};
    // Links neighbours in pairs: 28 controls give 27 links. Enter moves on through focusNextChild,
    // so this order decides where Enter goes as well as Tab. A control added to the page belongs
    // in the list too.
    for (int i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);

    // Key filters of the boxes.
    for (int i : {3, 7, 8, 18, 20, 21, 22}) DIZO_Main::InstallNumericKey(Text1[size_t(i)], 0);
    for (int i : {4, 5, 6, 10, 11, 12, 13, 14}) DIZO_Main::InstallProperCase(Text1[size_t(i)]);
    // Boxes 16 and 24, the e-mail boxes by their captions, take lower case only. Keys up to 31 are
    // control characters such as Backspace (8) and must stay as they are.
    for (int i : {16, 24})
        DIZO_Main::InstallKeyFilter(Text1[size_t(i)], [](QLineEdit*, int& key) {
            if (key > 31) key = QChar(key).toLower().unicode();
        });
    DIZO_Main::InstallKeyFilter(Text1[25], [](QLineEdit*, int& key) {
        if (key > 31) key = QChar(key).toUpper().unicode();
    });
    // Box 0 is left out because its keys are not typed into it: eventFilter hands them to
    // Text1_KeyDown.
    for (QLineEdit* box : Text1) {
        if (box == Text1[0]) continue;
        DIZO_Main::InstallSelectOnFocus(box);
    }

    // The activated signal comes only from a choice by the user. Form_Load and clearDeductorPage
    // set the index from code, and QuarterChosen must not run for those changes.
    connect(Combo1[3], &QComboBox::activated, this, [this](int) { QuarterChosen(); });
}

void Frm2627_Q_NewLatest::buildDeducteePage() {
    QWidget* f = Frame[1];
    Label3[0] = makeHeading(f, QStringLiteral("Deductee Entries"));
    flx = makeGrid(f, QStringLiteral("flx"), kDeducteeCols, 15, TxtGrd, QStringLiteral("TxtGrd"));

    lblDedAmtPaid = named(makeLabel(f, QStringLiteral("Total Amount Paid / Credited :")), "lblDedAmtPaid");
    lbltotTDS = makeLabel(f, QStringLiteral("Total TDS : "));
    lbltotSurcharge = makeLabel(f, QStringLiteral("Total Surcharge : "));
    lblDedTaxDed = makeLabel(f, QStringLiteral("Total Tax Deducted : "));
    lbltotEdCess = makeLabel(f, QStringLiteral("Total Education Cess : "));
    lblTotChallan = named(makeLabel(f, QStringLiteral("Total Challan Deposited : ")), "lblTotChallan");
    // These captions get amounts added later, so their width is fixed at 4200 twips and not fitted
    // to the text they have now. The layout also uses the width to place the second column.
    for (QLabel* l : {lblDedAmtPaid, lbltotTDS, lbltotSurcharge, lblDedTaxDed, lbltotEdCess, lblTotChallan})
        design(l, 4200, 240);

    CmdNewD = named(makeButton(f, QStringLiteral("&New Deductee..."), 1500), "CmdNewD");
    CmdSaveDed = named(makeButton(f, QStringLiteral("&Save")), "CmdSaveDed");
    cmd27ANew = named(makeButton(f, QStringLiteral("Form 2&7A Details"), 1700), "cmd27ANew");
    cmdDeducteeImport = named(makeButton(f, QStringLiteral("&Import")), "cmdDeducteeImport");
    cmdGenFVU = named(makeButton(f, QStringLiteral("Generate FV&U..."), 1700), "cmdGenFVU");
    cmdExportDeductee = named(makeButton(f, QStringLiteral("Export to E&xcel"), 1500), "cmdExportDeductee");
    // Beside the import: a workbook of the layout it reads, to fill in.
    cmdDeducteeLayout = named(makeButton(f, tds::returns::layoutWorkbookCommand(), 1500), "cmdDeducteeLayout");
    Label6[0] = makeLabel(f, QString());
    Label6[0]->hide();

    connect(cmd27ANew, &QPushButton::clicked, this, [this] { cmd27ANew_Click(); });
    connect(cmdGenFVU, &QPushButton::clicked, this, [this] { cmdGenFVU_Click(); });
    // Import, export and layout workbook are carried out by handlers that other parts register.
    // Until that happens a click on these buttons has no effect. The page's Save button is
    // connected in the constructor.
    connect(cmdDeducteeImport, &QPushButton::clicked, this, [this] { runCommand(Command::DeducteeImport); });
    connect(cmdExportDeductee, &QPushButton::clicked, this, [this] { runCommand(Command::DeducteeExport); });
    connect(cmdDeducteeLayout, &QPushButton::clicked, this, [this] { runCommand(Command::DeducteeLayout); });
}

void Frm2627_Q_NewLatest::buildChallanPage() {
    QWidget* f = Frame[2];
    Label3[1] = makeHeading(f, QStringLiteral("Challan Details"));
    Flx1 = makeGrid(f, QStringLiteral("Flx1"), kChallanCols, 20, TxtGrd1, QStringLiteral("TxtGrd1"));

    lblChAmtDed = named(makeLabel(f, QStringLiteral("Total Amount Deducted as per Challan Details :")), "lblChAmtDed");
    lblChTotTaxDed = named(makeLabel(f, QStringLiteral("Total Tax Deducted as per Deductee Details :")), "lblChTotTaxDed");
    design(lblChAmtDed, 5500, 240);
    design(lblChTotTaxDed, 5500, 240);

    CmdSaveChl = named(makeButton(f, QStringLiteral("&Save")), "CmdSaveChl");
    cmdExportChallan = named(makeButton(f, QStringLiteral("Export to E&xcel"), 1500), "cmdExportChallan");
    cmdChallanImport = named(makeButton(f, QStringLiteral("&Import")), "cmdChallanImport");
    // Beside the import: a workbook of the layout it reads, to fill in.
    cmdChallanLayout = named(makeButton(f, tds::returns::layoutWorkbookCommand(), 1500), "cmdChallanLayout");
    Label6[1] = makeLabel(f, QStringLiteral("F3 - Copy Row, F4 - Paste Row, F5 - Insert Row, Shift + Delete - Delete Row"));

    connect(CmdSaveChl, &QPushButton::clicked, this, [this] { cmdSaveChl_Click(); });
    connect(cmdExportChallan, &QPushButton::clicked, this, [this] { runCommand(Command::ChallanExport); });
    connect(cmdChallanImport, &QPushButton::clicked, this, [this] { runCommand(Command::ChallanImport); });
    connect(cmdChallanLayout, &QPushButton::clicked, this, [this] { runCommand(Command::ChallanLayout); });
    // Comes after the grid, its editor and the labels have been made, since the connections
    // concern the grid built above.
    connectChallanGrid();
}

void Frm2627_Q_NewLatest::buildForm27APage() {
    QWidget* f = Frame[3];
    Label5 = makeHeading(f, QStringLiteral("Form 27A Details"));

    const std::pair<int, const char*> labels[] = {
        {0, "Period Ending Date"},
        {1, "Previous Statement Token No"},
        {2, "Type of Return"},
        {3, "Media Used"},
        {4, "No. of Media"},
        {5, "Whether existing TDS Assessee"},
        {6, "Assessing Officer Code"},
        {7, "Place"},
        {8, "Date"},
        {9, "Revised Statement Token No"},
        {10, "Other Information "},
        {11, "Receipt No"},
        {12, "CIT(TDS) Address"},
        {13, "CIT(TDS) City"},
        {14, "CIT(TDS) Pin"},
        {15, "Token No"},
        {16, "Whether regular statement for Form 26Q filed for earlier period:"},
        {17, "Token no. of previous regular statement"},
    };
    makeNumberedLabels(f, Label4, "Label4", labels);

    auto combo = [f](const QString& name, const QStringList& items, double width) {
        auto* c = new QComboBox(f);
        c->setObjectName(name);
        c->addItems(items);
        c->setCurrentIndex(-1);
        design(c, width, 315);
        return c;
    };
    const QStringList yesNo = {QStringLiteral("Yes"), QStringLiteral("No")};
    cmbMedia = combo(QStringLiteral("cmbMedia"),
                     {QStringLiteral("CD-ROM"), QStringLiteral("Floppy"), QStringLiteral("DVD")}, 1500);
    cmbTDSAsse = combo(QStringLiteral("cmbTDSAsse"), yesNo, 900);
    // Index 0 is the regular return, which clearForm27APage and Form_Load select as the starting
    // value. A new entry placed before it would change that default.
    cmbTypeReturn = combo(QStringLiteral("cmbTypeReturn"), {QStringLiteral("Regular"), QStringLiteral("Revised Return")},
                          1800);
    cmbTypeReturn->setEnabled(false);   // only code selects the type
    cmbRetrnFiledEarlier = combo(QStringLiteral("cmbRetrnFiledEarlier"), yesNo, 900);

    struct BoxDef { int index; double width; int maxLength; };
    const BoxDef boxes[] = {{0, 1300, 10}, {1, 1800, 15}, {2, 1800, 15}, {3, 900, 0},    {4, 1800, 0},
                            {5, 3000, 50}, {6, 1300, 10}, {7, 5000, 0},  {8, 5000, 200}, {9, 3000, 100},
                            {10, 1000, 7}, {11, 1800, 15}, {12, 1800, 15}};
    for (const BoxDef& b : boxes) {
        // Boxes 7 and 8 are multi-line, the others single-line, so txtF27 keeps plain widget
        // pointers. Read and write them through F27 and setF27, which deal with both kinds.
        if (b.index == 7 || b.index == 8) {
            auto* m = new MultiLineBox(f);
            m->setObjectName(QStringLiteral("txtF27_%1").arg(b.index));
            m->setMaxLength(b.maxLength);
            m->setProperty("properCase", true);
            design(m, b.width, 600);
            txtF27[size_t(b.index)] = m;
        } else {
            txtF27[size_t(b.index)] = makeBox(f, QStringLiteral("txtF27_%1").arg(b.index), b.width, b.maxLength);
        }
    }
    txtAckQtr = makeBox(f, QStringLiteral("txtAckQtr"), 1800, 15);

    // Gives null for boxes 7 and 8, which are not line edits, so use it only with the indexes of
    // single-line boxes, as the loops below do.
    auto box = [this](int i) { return qobject_cast<QLineEdit*>(txtF27[size_t(i)]); };
    for (int i : {0, 6}) DIZO_Main::InstallDateMask(box(i));
    for (int i : {2, 11, 12}) DIZO_Main::InstallNumericKey(box(i), 0);
    for (int i : {5, 9}) DIZO_Main::InstallProperCase(box(i));
    DIZO_Main::InstallKeyFilter(txtAckQtr, [](QLineEdit*, int& key) {
        if (key > 31) key = QChar(key).toUpper().unicode();
    });

    // Each hidden pair of label and box belongs to the combo it is placed beside: 9 and 2 to the
    // type of return, 17 and 12 to the question about an earlier statement.
    Label4[9]->hide();
    txtF27[2]->hide();
    Label4[17]->hide();
    txtF27[12]->hide();

    cmdPrint16A = makeButton(f, QStringLiteral("Print &Form 16A"), 1500);
    cmdPrint27A = makeButton(f, QStringLiteral("Print &Form 27A"), 1500);
    cmdEFile = named(makeButton(f, QStringLiteral("&Generate FVU..."), 1500), "cmdEFile");
    cmdValidate = named(makeButton(f, QStringLiteral("&Validate e-File..."), 1500), "cmdValidate");
    CmdPrint26 = makeButton(f, QStringLiteral("Print Form 2&6Q"), 1500);
    CmdPrint27 = makeButton(f, QStringLiteral("Print Form 2&7Q"), 1500);
    CmdPrint27->hide();
    lblFileLog = makeLabel(f, QStringLiteral("Generated File Log (F12)"));
    lblFileLog->setCursor(Qt::PointingHandCursor);
    lblFileLog->installEventFilter(this);

    // This signal also comes when code changes the index, unlike activated, so clearing or loading
    // the page runs these handlers too. The connections are made after the lists were filled and
    // set to -1, so building the page doesn't trigger them.
    connect(cmbTypeReturn, &QComboBox::currentIndexChanged, this, [this] { cmbTypeReturn_Click(); });
    connect(cmbRetrnFiledEarlier, &QComboBox::currentIndexChanged, this, [this] { cmbRetrnFiledEarlier_Click(); });
    connect(cmdEFile, &QPushButton::clicked, this, [this] { cmdEFile_Click(); });
    connect(cmdValidate, &QPushButton::clicked, this, [this] { runCommand(Command::Validate); });
    connect(cmdPrint16A, &QPushButton::clicked, this, [this] { runCommand(Command::Print16A); });
    connect(cmdPrint27A, &QPushButton::clicked, this, [this] { runCommand(Command::Print27A); });
    // Both print buttons run the same command. The handler gets the window and has to tell from it
    // which statement to print.
    connect(CmdPrint26, &QPushButton::clicked, this, [this] { runCommand(Command::PrintStatement); });
    connect(CmdPrint27, &QPushButton::clicked, this, [this] { runCommand(Command::PrintStatement); });

    const QList<QWidget*> order = {cmbMedia,   txtF27[3], cmbTDSAsse, txtF27[4],  txtF27[5],
                                   txtF27[6],  txtF27[0], cmbTypeReturn, txtF27[2], txtAckQtr,
                                   txtF27[11], txtF27[1], cmbRetrnFiledEarlier, txtF27[12], txtF27[7],
                                   txtF27[8],  txtF27[9], txtF27[10]};
    for (int i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
}

void Frm2627_Q_NewLatest::buildErrorPage() {
    QWidget* f = Frame[4];
    Label8 = makeLabel(f, QStringLiteral("Error Checking Result"));
    // This page's label and grid get their final places here, because SetControlSize only sizes
    // the frame around them. The label's position is written straight into the properties, so
    // apply is needed to move it.
    Label8->setProperty(kL, 200.0);
    Label8->setProperty(kT, 150.0);
    apply(Label8);
    flxerr = new FlexGrid(f);
    flxerr->setObjectName(QStringLiteral("flxerr"));
    flxerr->setProperty(kL, 200.0);
    flxerr->setProperty(kT, 500.0);
    design(flxerr, 14000, 6000);
}

void Frm2627_Q_NewLatest::buildMenu() {
    mnuShort = new QMenu(this);
    mnuShort->setObjectName(QStringLiteral("mnuShort"));
    mnuPrintChallan = mnuShort->addAction(QStringLiteral("Print Challan"));
    mnuFill = mnuShort->addMenu(QStringLiteral("F&ill"));
    mnuFill_Down = mnuFill->addAction(QStringLiteral("&Down"));
    mnuFill_Series = mnuFill->addAction(QStringLiteral("&Series..."));
    mnuShort->addSeparator();
    mnuDelRows = mnuShort->addAction(QStringLiteral("&Delete Rows"));
    mnuClear = mnuShort->addAction(QStringLiteral("&Clear"));
    mnuShort->addSeparator();
    mnuFind = mnuShort->addAction(QStringLiteral("&Find..."));
    mnuShort->addSeparator();
    mnuPasteExcel = mnuShort->addAction(QStringLiteral("Paste from Excel"));
    mnuSep4 = mnuShort->addSeparator();
    mnuFunc = mnuShort->addAction(QStringLiteral("Functions"));
    mnuVerifyPan = mnuShort->addAction(QStringLiteral("Verify PAN"));
    connect(mnuPrintChallan, &QAction::triggered, this, [this] { mnuPrintChallan_Click(); });
    connectGridMenu(this, kName, mnuFill_Down, mnuFill_Series, mnuDelRows, mnuClear, mnuFind, mnuPasteExcel);
}

// The window sees keys before its controls: Enter moves the focus on
// (except in the grids and their editors), F11 opens the folder of the last
// statement file. The deductor box and the boxes with checks on leaving are
// watched here too.
void Frm2627_Q_NewLatest::installKeyPreview() {
    // Searches the canvas at every depth but filters only controls that take the keyboard.
    // Controls added to the canvas later, for example by the deductee hooks in attach(), are not
    // covered and need the filter installed on their own.
    const auto widgets = canvas_->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QPushButton*>(w) ||
            qobject_cast<QPlainTextEdit*>(w) || qobject_cast<FlexGrid*>(w))
            w->installEventFilter(this);
    }
}

bool Frm2627_Q_NewLatest::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w) return QWidget::eventFilter(watched, event);

    // The log caption is a plain label that acts as a link. It has no click signal, so the press
    // is caught here and goes no further.
    if (event->type() == QEvent::MouseButtonPress && watched == lblFileLog) {
        runCommand(Command::FileLog);
        return true;
    }
    if ((watched == picTip || watched == lblTip) && event->type() == QEvent::MouseMove) {
        // The tip panel is dragged with the left button from any point.
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->buttons() & Qt::LeftButton) {
            // The offset stored at the press keeps the grabbed point under the cursor. Pressed at
            // (40, 10) inside the panel, with the cursor now at (300, 200) in its parent, the
            // panel moves to (260, 190). Without the offset its corner would jump to the cursor.
            const QPoint p = picTip->parentWidget()->mapFromGlobal(me->globalPosition().toPoint());
            picTip->move(p - picTip->property("dragOffset").toPoint());
            return true;
        }
        return false;
    }
    if ((watched == picTip || watched == lblTip) && event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        // The cursor's global position is mapped to the panel, not to the watched control, so the
        // offset is right whether the press fell on the panel or on the label inside it.
        picTip->setProperty("dragOffset", picTip->mapFromGlobal(me->globalPosition().toPoint()));
        return false;
    }

    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        try {
            // Tested before the special cases below, so F11 works from every watched control, the
            // grids and the deductor box included.
            if (ke->key() == Qt::Key_F11) {
                lblOpenFolder_Click();
                return true;
            }
            // Box 0 never receives a typed character: apart from F11 above, each key except Tab
            // and Backtab goes to Text1_KeyDown and is then consumed. Its text therefore changes
            // only through code, which keeps it in step with the deductor code in its tag. Tab is
            // let through so that the box can be left.
            if (watched == Text1[0]) {
                const int k = ke->key();
                if (k == Qt::Key_Tab || k == Qt::Key_Backtab) return false;
                Text1_KeyDown(0, k);
                return true;
            }
            // Grids and their editors use Enter themselves, so the key is passed on to them.
            // Elsewhere it moves the focus, on buttons too: Enter on a focused button goes to the
            // next control and doesn't press it. In a combo with its list open, Enter has to reach
            // the list to take the chosen item.
            const bool gridOrEditor = qobject_cast<FlexGrid*>(w) || w == TxtGrd->widget() || w == TxtGrd1->widget();
            if (isEnter(ke) && !gridOrEditor) {
                // Enter moves on like Tab; the box itself never sees it.
                if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->view()->isVisible())
                    return false;
                focusNextChild();
                return true;
            }
        } catch (const std::exception& e) {
            // An error in a key's action is logged and the key is consumed, so the exception
            // doesn't escape into Qt's event loop, which isn't made to carry one.
            modError::LogError(modError::ErrorText(e), kName + QStringLiteral("- Form_KeyDown"));
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        auto* fe = static_cast<QFocusEvent*>(event);
        // Switching to another window or opening a popup takes the focus only for a while, and the
        // user hasn't left the box. Running the checks then could raise a message about a
        // half-typed value. The event is still passed on, so the control updates itself.
        if (fe->reason() == Qt::ActiveWindowFocusReason || fe->reason() == Qt::PopupFocusReason)
            return QWidget::eventFilter(watched, event);
        if (watched == Text1[0]) Text1_LostFocus(0);
        else if (watched == Text1[16]) Text1_LostFocus(16);
        else if (watched == Text1[25]) Text1_LostFocus(25);
        else if (watched == Text1[3]) Text1_Validate(3);
        else if (watched == txtF27[0]) txtF27_CheckDate(0);
        else if (watched == txtF27[6]) txtF27_CheckDate(6);
        else if (watched == txtAckQtr) txtAckQtr_LostFocus();
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Small accessors

QString Frm2627_Q_NewLatest::Text1Tag(int index) const {
    return Text1[size_t(index)]->property("Tag").toString();
}

void Frm2627_Q_NewLatest::setText1Tag(int index, const QString& tag) {
    Text1[size_t(index)]->setProperty("Tag", tag);
}

// Returns an empty text if the widget is neither of the two kinds, and setF27 then changes
// nothing.
QString Frm2627_Q_NewLatest::F27(int index) const {
    QWidget* w = txtF27[size_t(index)];
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* m = qobject_cast<MultiLineBox*>(w)) return m->text();
    return {};
}

void Frm2627_Q_NewLatest::setF27(int index, const QString& text) {
    QWidget* w = txtF27[size_t(index)];
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
    else if (auto* m = qobject_cast<MultiLineBox*>(w)) m->setText(text);
}

// Null on the pages without an editable grid, the error page included, so the caller has to test
// the result.
FlexGrid* Frm2627_Q_NewLatest::currentGrid() const {
    if (SSTab->currentIndex() == 1) return flx;
    if (SSTab->currentIndex() == 2) return Flx1;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Loading

void Frm2627_Q_NewLatest::resetState() {
    CurDrCode = 0;
    CurGCode = 0;
    CurPrevYear.clear();
    CurFQuarter = 0;
    CurQuarterCode.clear();
    // -1 stands for no cell, as rows and columns count from 0.
    challanLeftRow_ = challanLeftCol_ = -1;
    deductorLoaded_ = false;
    // The cell editors float above their grids. Left open, they would keep showing a value of the
    // statement just discarded over cells that are about to be filled anew.
    TxtGrd1->hide();
    TxtGrd->hide();
    picTip->hide();
    clearDeductorPage();
    clearForm27APage();
}

void Frm2627_Q_NewLatest::clearDeductorPage() {
    // The tags are cleared together with the texts. The tag of box 0 is the deductor's code, and
    // if it stayed, the next copyStatementKey would pick up the old deductor behind an empty box.
    for (QLineEdit* e : Text1) e->clear();
    setText1Tag(0, QString());
    setText1Tag(3, QString());
    for (auto* c : Combo1) c->setCurrentIndex(-1);
    Combo1[1]->setEnabled(true);
    Combo1[1]->setFocusPolicy(Qt::StrongFocus);
}

void Frm2627_Q_NewLatest::clearForm27APage() {
    // Covers the boxes 0 to 12. The type of return goes back to index 0 and not to -1, because its
    // combo is disabled and the user couldn't choose a type.
    for (int i = 0; i < 13; ++i) setF27(i, QString());
    txtAckQtr->clear();
    cmbMedia->setCurrentIndex(-1);
    cmbTDSAsse->setCurrentIndex(-1);
    cmbRetrnFiledEarlier->setCurrentIndex(-1);
    cmbTypeReturn->setCurrentIndex(0);
}

// Also runs on an open window when another form is asked for, so it resets whatever depends on the
// form. There are two stages: an error in the first is logged and ends the load, while an error in
// the second, which sets buttons, colours and skin, is passed over and the editor stays usable.
// Both ways out clear loading_; only a completed load keeps the page as its unedited state.
void Frm2627_Q_NewLatest::Form_Load() {
    loading_ = true;
    try {
        resetState();
        DIZO_Main::SetFormFont(this, QString());
        DIZO_Main::FormLoadHook(this);
        DIZO_Main::PlaceUnderRibbon(this);
        // The layout reads the window's height as it stands now, so that the
        // page buttons show without scrolling in the workspace of a 768-line
        // screen; only a window smaller than that scrolls.
        const int heightTwips = tds::ui::twipsFromPixels(height(), this, Qt::Vertical);
        // The upper bound of 32000 keeps the value within a short, which ends at 32767. 11400
        // stays as it is, 7000 becomes 8000, and 40000 becomes 32000.
        FormHeight = short(qBound(8000, heightTwips, 32000));
        EnableTab(0);
        SetControlSize();
        const QString form = DIZO_Main::FormNo;
        if (form == QLatin1String("26") || form == QLatin1String("27") || form == QLatin1String("27E"))
            Combo1[3]->setCurrentIndex(0);
        // The same rule as in copyStatementKey: these two forms use the code "Y" whatever the
        // quarter is, and form 27 gets "Q1" to "Q4" when the deductor page is left.
        if (form == QLatin1String("26") || form == QLatin1String("27E")) CurQuarterCode = QStringLiteral("Y");
        Text1[3]->setText(DIZO_Main::PrevEnd);
        // The assessment year follows the year end whenever the year box
        // passes its check; the box starts checked with the program's year.
        Text1_Validate(3);
        DIZO_Main::FillStateCombo(Combo1[4], 0);
        DIZO_Main::FillDeductorTypeCombo(Combo1[1]);
        // Filling the list can leave its first entry selected, so the selection is removed again
        // and no type appears chosen for a deductor not yet loaded.
        Combo1[1]->setCurrentIndex(-1);
        flx->clear();
        flx->setCols(kDeducteeCols);
        flx->setRows(15);
        deducteeTab_->SetGrdCols();
        SetChlCols();
        SetErrGrdCols();
        cmbTypeReturn->setCurrentIndex(0);
        SetGrdColor();
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), kName + QStringLiteral("- Form_Load"));
        loading_ = false;
        return;
    }
    try {
        cmdExportChallan->setEnabled(true);
        cmdExportChallan->show();
        cmdExportDeductee->setEnabled(true);
        cmdExportDeductee->show();
        // The way to the deductee page opens only after the challan page was reached:
        // CmdPrevious_Click enables this button once the challans are loaded. A reload for another
        // form closes it again.
        CmdNext->setEnabled(false);
        Color_Schemes::ApplyColorScheme(this, false, false);
        DIZO_Main::ApplySkin(this);
    } catch (...) {
    }
    loading_ = false;
    keepShownPage();
}

void Frm2627_Q_NewLatest::SetErrGrdCols() {
    // The heading row and 19 empty rows, no fixed column.
    flxerr->clear();
    flxerr->setCols(2);
    flxerr->setFixedCols(0);
    // Going down to the heading row first drops the rows of the last check, and the 19 that follow
    // are new. The two columns take 9000 + 4000 = 13000 twips of the grid's 14000, which leaves
    // room for a scroll bar.
    flxerr->setRows(1);
    flxerr->setRows(20);
    flxerr->setTextMatrix(0, 0, QStringLiteral("Error Description"));
    flxerr->setTextMatrix(0, 1, QStringLiteral("Field"));
    flxerr->setColWidth(0, 9000);
    flxerr->setColWidth(1, 4000);
}

// ---------------------------------------------------------------------------
// Layout and captions by form

void Frm2627_Q_NewLatest::SetControlSize() {
    // The steps below build on each other: a position is worked out from the stored places and
    // sizes of controls handled before it. Moving a line up can make it read the values of the
    // last layout, or 0 on the first. Captions are therefore changed first, then fitted, and only
    // then used for placing.
    const QString form = DIZO_Main::FormNo;
    const bool tds = form == QLatin1String("26") || form == QLatin1String("27");
    const bool tcs = form == QLatin1String("27E");
    // A caption by form: the 26Q/27Q one or the 27EQ one; another form
    // keeps the caption it has.
    auto byForm = [tds, tcs](auto* control, const char* tdsCaption, const char* tcsCaption) {
        if (tds) control->setText(QString::fromUtf8(tdsCaption));
        else if (tcs) control->setText(QString::fromUtf8(tcsCaption));
    };

    // 1. Row gap from the screen's height (on a 768-line screen small
    // enough for the deductor page to fit the workspace).
    int screenPixels = 768;
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) screenPixels = s->geometry().height();
    // In twips: 40 up to 600 lines, 100 up to 768 and 250 above that, so a screen of 1080 lines
    // gets the wide gap.
    const short rowGap = screenPixels <= 600 ? 40 : (screenPixels <= 768 ? 100 : 250);

    // The canvas the pages are laid on: at least the designed width.
    const double formWidth = qMax(16800, tds::ui::twipsFromPixels(width(), this, Qt::Horizontal));
    canvas_->resize(tds::ui::pixelsFromTwips(formWidth, this, Qt::Horizontal),
                    tds::ui::pixelsFromTwips(FormHeight, this, Qt::Vertical));

    // 2. The tab control. Its strip of tab headers is not shown, so its top
    // (-720 in the window) is the top of the pages.
    const double Ht = FormHeight - 250;
    // With FormHeight 11400 and the least width of 16800, Ht is 11150 and Wt is 16650, so a page
    // measures 16650 - 45 = 16605 by 11150 - 720 = 10430 twips.
    const double Wt = formWidth - 150;
    const double Tt = -720;
    const double Lt = -45;
    SSTab->setGeometry(0, 0, tds::ui::pixelsFromTwips(Wt + Lt, this, Qt::Horizontal),
                       tds::ui::pixelsFromTwips(Ht + Tt, this, Qt::Vertical));
    // Each page's frame is as large as the page, so that what lies on it
    // is not cut at the page's edges.
    const double pageW = Wt + Lt;
    const double pageH = Ht + Tt;

    // A grid page's grid and its heading above it, centred on the canvas.
    auto placeGrid = [&](FlexGrid* grid, QLabel* heading, double heightLess) {
        // For that size the grid starts at 580 from the top and 155 from the left and is 16400
        // wide. Its height is three quarters of Ht less heightLess: 8362.5 - 580 = 7782.5 on the
        // deductee page. The heading lies at 130, and its left edge at 16800 / 2 - 600 = 7800.
        grid->setProperty(kT, Tt + 1300);
        grid->setProperty(kL, Lt + 200);
        design(grid, Wt - 250, Ht / 2 / 2 + Ht / 2 - heightLess);
        setT(heading, T(grid) - 450);
        setL(heading, formWidth / 2 - 600);
    };

    // 3. Deductee page.
    design(Frame[1], pageW, pageH);
    // 4. Its captions.
    byForm(Label3[0], "Deductee Entries", "Buyer Entries");
    byForm(CmdNewD, "&New Deductee...", "&New Buyer...");
    byForm(cmd27ANew, "Form 2&7A Details", "Form 2&7B Details");
    fitCaption(Label3[0], 0, 300);
    // 5. Its grid, its heading and the rest of the page.
    placeGrid(flx, Label3[0], 580);
    setT(lblDedAmtPaid, bottom(flx) + 80);
    setL(lblDedAmtPaid, L(flx));
    setT(lbltotTDS, bottom(lblDedAmtPaid) + 50);
    setL(lbltotTDS, L(lblDedAmtPaid));
    setT(lbltotSurcharge, bottom(lbltotTDS) + 50);
    setL(lbltotSurcharge, L(lblDedAmtPaid));
    setT(lblDedTaxDed, bottom(lbltotSurcharge) + 50);
    setL(lblDedTaxDed, L(lblDedAmtPaid));
    setT(lbltotEdCess, T(lbltotSurcharge));
    setL(lbltotEdCess, W(flx) / 2 - W(lbltotSurcharge));
    setT(lblTotChallan, bottom(lbltotEdCess) + 100);
    setL(lblTotChallan, L(lbltotEdCess));
    // The captions depend on the form, so the widths are taken again before the buttons are lined
    // up from the grid's right edge. An old width would push the row past that edge or leave a
    // gap.
    fitCaption(CmdNewD, 1500, 375);
    fitCaption(cmd27ANew, 1700, 375);
    setT(CmdNewD, T(Label3[0]));
    setL(CmdNewD, right(flx) - W(CmdNewD));
    setT(CmdSaveDed, T(lblDedAmtPaid));
    // The row is measured from its end: three widths and two gaps of 50 make the import button
    // stop exactly at the grid's right edge. With the least widths and an edge at 16555, Save
    // starts at 16555 - 4400 = 12155, and 12155 + 1300 + 50 + 1700 + 50 + 1300 gives 16555 again.
    setL(CmdSaveDed, right(flx) - (W(cmdDeducteeImport) + W(CmdSaveDed) + W(cmd27ANew) + 100));
    setT(cmd27ANew, T(CmdSaveDed));
    setL(cmd27ANew, right(CmdSaveDed) + 50);
    setT(cmdDeducteeImport, T(CmdSaveDed));
    setL(cmdDeducteeImport, right(cmd27ANew) + 50);
    setT(cmdGenFVU, bottom(cmd27ANew) + 30);
    setT(cmdExportDeductee, T(cmdGenFVU));
    // Ends where the button above it ends (it is the wider of the two).
    setL(cmdExportDeductee, right(cmdDeducteeImport) - W(cmdExportDeductee));
    // Lies under the Form 27A button if there is room, and otherwise moves left until 50 twips
    // separate it from the export button. With the least widths that is the smaller of 13505 and
    // 15055 - 50 - 1700 = 13305, so 13305.
    setL(cmdGenFVU, qMin(L(cmd27ANew), L(cmdExportDeductee) - 50 - W(cmdGenFVU)));
    setT(cmdDeducteeLayout, bottom(cmdExportDeductee) + 30);
    setL(cmdDeducteeLayout, right(cmdDeducteeImport) - W(cmdDeducteeLayout));

    // 6. Challan page.
    design(Frame[2], pageW, pageH);
    placeGrid(Flx1, Label3[1], 150);
    setT(lblChAmtDed, bottom(Flx1) + 80);
    setL(lblChAmtDed, L(Flx1));
    setT(lblChTotTaxDed, bottom(lblChAmtDed) + 100);
    setL(lblChTotTaxDed, L(lblChAmtDed));
    setT(CmdSaveChl, T(lblChAmtDed));
    // The same reckoning from the right edge as on the deductee page, here with export in the
    // middle and import at the end.
    setL(CmdSaveChl, right(Flx1) - (W(cmdExportChallan) + W(cmdChallanImport) + W(CmdSaveChl) + 100));
    setT(cmdExportChallan, T(CmdSaveChl));
    setL(cmdExportChallan, right(CmdSaveChl) + 50);
    setT(cmdChallanImport, T(CmdSaveChl));
    setL(cmdChallanImport, right(cmdExportChallan) + 50);
    setT(cmdChallanLayout, bottom(cmdChallanImport) + 30);
    setL(cmdChallanLayout, right(cmdChallanImport) - W(cmdChallanLayout));
    setT(Label6[1], bottom(lblChTotTaxDed) + 100);
    setL(Label6[1], L(Flx1));

    // 7. Deductor page and its captions.
    design(Frame[0], pageW, pageH);
    byForm(CmdAdd, "New Deductor...", "New Seller...");
    byForm(Label1, "Deductor Details", "S&eller Details");
    byForm(cmdDeductorDet, "D&eductor", "Selle&r");
    byForm(CmdNext, "&Deductee", "Buyer");
    byForm(Label2[11], "Status of Deductor", "Status of Seller");
    byForm(Label2[12], "Name of the Person responsible for Deduction", "Name of the Person responsible for Collection");
    byForm(Label2[4], "Father's Name of the Person responsible for Deduction",
           "Father's Name of the Person responsible for Collection");
    byForm(Label2[13], "Designation of the Person Responsible for Deduction",
           "Designation of the Person Responsible for Collection");
    // Hidden labels are passed over. isVisibleTo asks whether a label would show if its frame did,
    // so the test also works while the window or this page isn't on screen, where isVisible would
    // be false for all of them.
    for (QLabel* l : Label2)
        if (l && l->isVisibleTo(Frame[0]) && l->parentWidget() == Frame[0]) fitCaption(l, 0, 240);
    fitCaption(Label1, 0, 300);
    fitCaption(CmdAdd, 1500, 375);
    // Takes the place of the challan page's heading, which placeGrid has just set, so the challan
    // page has to be laid out before this one. The Form 27A heading follows it in the same way.
    setT(Label1, T(Label3[1]));
    setL(Label1, L(Label3[1]));

    // 8. The bottom row of buttons, the progress bar and the status text.
    fitCaption(cmdDeductorDet, 1200, 375);
    fitCaption(CmdNext, 1200, 375);
    // Tt + Ht equals the page height, so the buttons start 80 twips below the pages. For
    // FormHeight 11400 that is 10510, and with a height of 375 they end at 10885, still on the
    // canvas.
    setT(cmdDeductorDet, Tt + Ht + 80);
    setL(cmdDeductorDet, formWidth / 2 - (W(cmdDeductorDet) + W(CmdNext)));
    setT(CmdPrevious, T(cmdDeductorDet));
    setL(CmdPrevious, right(cmdDeductorDet) + 100);
    setT(CmdNext, T(CmdPrevious));
    setL(CmdNext, right(CmdPrevious) + 100);
    setT(CmdDone, T(CmdNext));
    setL(CmdDone, right(CmdNext) + 100);
    setT(pbr, T(cmdDeductorDet) + 60);
    setT(lblStat, T(pbr) - 25);

    // 9. The deductor page's input rows.
    const double C = L(Label1) - W(Text1[3]);
    QWidget* previous = nullptr;
    // Puts a box in the common column and its label to the left, ending 50 twips before the box.
    // The box goes below the one placed by the last call, so the calls have to follow the page
    // from top to bottom. With the heading ending at 430 and a gap of 250, the first box lies at
    // 530 and, being 300 high, the second at 1080.
    auto row = [&](QWidget* box, QLabel* label) {
        const bool first = previous == nullptr;
        setL(box, C);
        setT(box, first ? bottom(Label1) + 100 : bottom(previous) + rowGap);
        setT(label, T(box) + (first ? 50 : 40));
        setL(label, C - (W(label) + 50));
        previous = box;
    };
    // Adds a second label and box to the right of a row. It reads the places of the row's own box
    // and label, so it has to follow the row call for them.
    auto pair = [&](QWidget* box, QLabel* label, QLabel* rightLabel, QWidget* rightBox) {
        setL(rightLabel, right(box) + 80);
        setT(rightLabel, T(label));
        setL(rightBox, right(rightLabel) + 80);
        setT(rightBox, T(box));
    };
    row(Text1[3], Label2[3]);
    setT(Label2[5], T(Label2[3]));
    // Ends the quarter's label level with the right edge of box 0. Box 0 isn't placed yet, but its
    // column and width are known, and they are what counts here.
    setL(Label2[5], C + W(Text1[0]) - W(Label2[5]));
    setT(Combo1[3], T(Text1[3]));
    setL(Combo1[3], right(Label2[5]) + 50);
    row(Text1[0], Label2[0]);
    setL(CmdAdd, right(Text1[0]) + 50);
    setT(CmdAdd, T(Text1[0]) - 50);
    row(Text1[15], Label2[20]);
    pair(Text1[15], Label2[20], Label2[24], Text1[19]);
    row(Combo1[0], Label2[10]);
    pair(Combo1[0], Label2[10], Label2[22], Text1[17]);
    row(Combo1[1], Label2[11]);
    row(Text1[10], Label2[12]);
    pair(Text1[10], Label2[12], Label2[23], Combo1[5]);
    // pair has set this label level with the row's left label, 40 twips below the top of the box.
    // It is raised to the box's own top, and label 29 below is treated likewise.
    setT(Label2[23], T(Text1[10]));
    row(Text1[14], Label2[4]);
    row(Text1[11], Label2[13]);
    pair(Text1[11], Label2[13], Label2[29], Text1[25]);
    setT(Label2[29], T(Text1[11]));
    row(Text1[13], Label2[19]);
    row(Text1[4], Label2[18]);
    row(Text1[5], Label2[17]);
    row(Text1[6], Label2[16]);
    row(Text1[12], Label2[8]);
    row(Combo1[4], Label2[15]);
    setT(Label2[9], T(Label2[15]));
    // From here on the right-hand controls line up with label 23 and combo 5, which the row of box
    // 10 has placed. That row must stay above these lines.
    setL(Label2[9], L(Label2[23]));
    setT(Text1[7], T(Combo1[4]));
    setL(Text1[7], L(Combo1[5]));
    setL(Text1[18], C);
    setT(Text1[18], bottom(previous) + rowGap);
    // The telephone row holds several boxes and is placed by hand, so the row helper has to be
    // told about it. Without this line the next row call would still measure from combo 4 and put
    // box 9 on top of the telephone row.
    previous = Text1[18];
    setT(Text1[8], T(Text1[18]));
    setL(Text1[8], right(Text1[18]) + 80);
    setT(Label2[7], T(Text1[18]) + 40);
    setL(Label2[7], C - (W(Label2[7]) + 50));
    setT(Label2[26], T(Label2[7]));
    setL(Label2[26], L(Label2[23]));
    setT(Text1[21], T(Text1[18]));
    setL(Text1[21], L(Combo1[5]));
    setT(Text1[22], T(Text1[21]));
    setL(Text1[22], L(Combo1[5]) + W(Text1[21]) + 80);
    row(Text1[9], Label2[14]);
    row(Text1[16], Label2[21]);
    setT(Label2[28], T(Label2[21]));
    setL(Label2[28], L(Label2[26]));
    setT(Text1[24], T(Text1[16]));
    setL(Text1[24], L(Text1[21]));
    // Narrows the box when its column lies far to the right, and keeps 100 twips free at the
    // page's edge. On a page 16605 wide with the box starting at 13800, 2705 of its 3000 twips
    // remain.
    setW(Text1[24], qMin(W(Text1[24]), pageW - L(Text1[24]) - 100));
    row(Text1[20], Label2[25]);

    // 10. Form 27A page: captions, buttons, rows.
    design(Frame[3], pageW, pageH);
    byForm(Label5, "Form 27A Details", "Form 27B Details");
    byForm(Label4[5], "Whether existing TDS Assessee", "Whether existing TCS Assessee");
    byForm(Label4[12], "CIT(TDS) Address", "CIT(TCS) Address");
    byForm(Label4[13], "CIT(TDS) City", "CIT(TCS) City");
    byForm(Label4[14], "CIT(TDS) Pin", "CIT(TCS) Pin");
    byForm(cmdPrint16A, "Print &Form 16A", "Print &Form 27D");
    byForm(cmdPrint27A, "Print &Form 27A", "Print &Form 27B");
    if (tcs) lblDedAmtPaid->setText(tds::shell::wordsOfForm(QStringLiteral("27E")).reword(lblDedAmtPaid->text()));
    fitCaption(Label5, 0, 300);
    setT(Label5, T(Label3[1]));
    setL(Label5, L(Label3[1]));

    const double C2 = L(Label5);
    // The rows with the screen's gap, or a smaller one where the page is too
    // low for all of them and the buttons under them.
    for (short gap27A = short(rowGap + 5);; gap27A = short(qMax(0, gap27A - 20))) {
        // Each pass lays out the whole page again from the top with a gap 20 twips smaller. A
        // screen gap of 250 gives 255, 235, 215 and so on down to 15 and then 0.
        QWidget* previousBox = nullptr;
        auto row27 = [&](QWidget* box, QLabel* label) {
            const bool first = previousBox == nullptr;
            setL(box, C2);
            setT(box, first ? bottom(Label5) + 150 : bottom(previousBox) + gap27A);
            for (QLabel* l : {label}) fitCaption(l, 0, 240);
            // The label was fitted just above, and its left edge is counted back from the column
            // by that width, so the order of the two matters.
            setT(label, T(box) + (first ? 50 : 40));
            setL(label, C2 - (W(label) + 50));
            previousBox = box;
        };
        row27(cmbMedia, Label4[3]);
        row27(txtF27[3], Label4[4]);
        row27(cmbTDSAsse, Label4[5]);
        row27(txtF27[4], Label4[6]);
        row27(txtF27[5], Label4[7]);
        row27(txtF27[6], Label4[8]);
        row27(txtF27[0], Label4[0]);
        row27(cmbTypeReturn, Label4[2]);
        setT(Label4[9], T(Label4[2]));
        setL(Label4[9], right(cmbTypeReturn) + 5);
        setT(txtF27[2], T(cmbTypeReturn));
        setL(txtF27[2], right(Label4[9]));
        row27(txtAckQtr, Label4[11]);
        setT(Label4[15], T(Label4[11]));
        setL(Label4[15], right(txtAckQtr) + 50);
        setT(txtF27[11], T(txtAckQtr));
        setL(txtF27[11], right(Label4[15]) + 50);
        row27(txtF27[1], Label4[1]);
        // The form's number is put into the caption: "26" gives "Form 26Q" and "27E" gives "Form
        // 27EQ". It must be set before the row below, which fits the label to its text and places
        // it by its width.
        Label4[16]->setText(QStringLiteral("Whether regular statement for Form ") + form +
                            QStringLiteral("Q filed for earlier period:"));
        row27(cmbRetrnFiledEarlier, Label4[16]);
        setT(Label4[17], T(Label4[16]));
        setL(Label4[17], right(cmbRetrnFiledEarlier) + 50);
        setT(txtF27[12], T(cmbRetrnFiledEarlier));
        setL(txtF27[12], right(Label4[17]) + 50);
        row27(txtF27[7], Label4[10]);
        row27(txtF27[8], Label4[12]);
        row27(txtF27[9], Label4[13]);
        row27(txtF27[10], Label4[14]);

        // The buttons under the rows: where the design puts them, or lower
        // when a taller row gap brings the last row down to them.
        setT(cmdPrint16A, qMax(Ht / 2 / 2 + Ht / 2 + 500, bottom(txtF27[10]) + 2 * gap27A));
        setL(cmdPrint16A, L(cmdDeductorDet) + W(cmdDeductorDet) / 2);
        QWidget* before = cmdPrint16A;
        for (QPushButton* b : {cmdPrint27A, cmdEFile, cmdValidate, CmdPrint26}) {
            setT(b, T(cmdPrint16A));
            setL(b, right(before) + 100);
            before = b;
        }
        // Lies exactly on top of the other print button. applyRequest shows only one of the two.
        setT(CmdPrint27, T(CmdPrint26));
        setL(CmdPrint27, L(CmdPrint26));
        setT(lblFileLog, bottom(cmdPrint16A) + 100);
        setL(lblFileLog, L(cmdPrint16A));
        // Stops as soon as the log caption and a margin of 100 fit on the page. A gap of 0 is
        // accepted even if they don't, because it can't get smaller and the loop would otherwise
        // never end.
        if (gap27A == 0 || bottom(lblFileLog) + 100 <= pageH) break;
    }

    design(Frame[4], pageW, pageH);
}

// ---------------------------------------------------------------------------
// Pages

void Frm2627_Q_NewLatest::EnableTab(short tab) {
    try {
        // Only the wanted page stays enabled. Disabling the current page can make the tab control
        // pick another one by itself, so the index is set in the same pass, right after the wanted
        // page was enabled.
        for (int i = 0; i < SSTab->count(); ++i) {
            SSTab->setTabEnabled(i, i == tab);
            if (i == tab) SSTab->setCurrentIndex(i);
        }
        // The frame has to be enabled before the focus is set, since a disabled control can't take
        // it. The tip panels belong to one page each, the window's own to the challans and the
        // other to the deductees, and are closed when a different page opens.
        FrameEnable(tab);
        tds::ui::focusPageEntry(SSTab->widget(tab));
        if (tab != 2) picTip->hide();
        if (tab != 1) deducteeTab_->HideTip();
        RepaintCovered();
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), kName + QStringLiteral("- EnableTab"));
    }
}

void Frm2627_Q_NewLatest::FrameEnable(short tab) {
    for (int i = 0; i < int(Frame.size()); ++i) Frame[size_t(i)]->setEnabled(i == tab);
}

// Copies the statement key from the deductor page when it is left.
static void copyStatementKey(Frm2627_Q_NewLatest& w) {
    // Combo index 2 makes CurFQuarter 3 and, on form 27, the code "Q3"; the other forms get "Y".
    // With no quarter chosen the index is -1 and CurFQuarter becomes 0, the value resetState gives
    // it too. The loads and saves of the pages work on this key, so it has to be current before
    // they run.
    w.CurPrevYear = w.Text1[3]->text();
    w.CurDrCode = int(tds::values::numericValueDouble(w.Text1Tag(0)));
    w.CurFQuarter = short(w.Combo1[3]->currentIndex() + 1);
    w.CurQuarterCode = w.Tag() == QLatin1String("27") ? QStringLiteral("Q%1").arg(w.CurFQuarter)
                                                       : QStringLiteral("Y");
}

bool Frm2627_Q_NewLatest::leaveDeductorPage(short tab) {
    // False means the check refused: the key and the page are unchanged, and the caller has to
    // stop. The key is copied before the save and before the caller loads rows for the next page.
    if (!CheckDeductor()) return false;
    copyStatementKey(*this);
    EnableTab(tab);
    SaveDeductorDetails();
    return true;
}

bool Frm2627_Q_NewLatest::leaveForm27APage(short tab) {
    // Works like leaveDeductorPage: wrong dates keep the page open, and the details are stored
    // before the page changes.
    if (!CheckForm27ADates()) return false;
    Update27ADetails();
    EnableTab(tab);
    return true;
}

// Between the steps of a page's opening over a large statement (each a pass
// over its rows) the window paints; the keys and clicks wait for the page.
static void paintBetweenSteps() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

// Opens the deductee page, saving the page it comes from first. When a check refuses, the method
// returns at once and skips the totals, the colours and the keeping of the page. Pressed on the
// deductee page itself, it stores and loads nothing and only works out the totals again.
void Frm2627_Q_NewLatest::CmdNext_Click() {
    tds::ui::PageOpening opening(this);
    try {
        QCoreApplication::processEvents();
        const int from = SSTab->currentIndex();
        switch (from) {
        case 0:
            if (!leaveDeductorPage(1)) return;
            // The challans the rows link to are the statement's: the
            // deductor page may have changed the deductor or the quarter.
            LoadChallanDetails();
            // The load copies the challans' cells into the rows it reads,
            // from this challan grid: no second pass over the rows.
            deducteeTab_->LoadDeducteeDetails();
            deducteeTab_->SetTotals_Deductee();
            flx->setFocus();
            opening.startOn(flx);
            break;
        case 2:
            // Duplicate serial numbers are refused before anything is stored. The Form 27A button
            // is off while the rows load, so that page can't be opened on half a statement.
            if (!CheckDupChSrNo()) return;
            SaveChallanDetails();
            EnableTab(1);
            cmd27ANew->setEnabled(false);
            opening.startOn(flx);
            // The rows show the challans just saved: the load copies
            // their cells from this challan grid.
            deducteeTab_->LoadDeducteeDetails();
            paintBetweenSteps();
            deducteeTab_->SetTotals_Deductee();
            cmd27ANew->setEnabled(true);
            // The period ending date follows from the quarter chosen on the deductor page, so the
            // box is filled here without the Form 27A page being opened.
            setF27(0, GetQtrEndDate(Combo1[3]->currentIndex()));
            break;
        case 3:
            if (!leaveForm27APage(1)) return;
            break;
        default:
            break;
        }
        deducteeTab_->SetTotals_Deductee();
        SetTotals_Challan();
        deducteeTab_->SetChlDedTotals();
        paintBetweenSteps();
        SetGrdColor();
        QCoreApplication::processEvents();
        // A page entered is kept as loaded; the deductee page's own edits
        // stay edits when the button only refreshed its totals.
        if (from != 1) keepShownPage();
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), kName + QStringLiteral("- CmdNext_Click"));
    }
}

// Opens the challan page. From the deductor page both grids are loaded anew. From the deductee
// page the rows are saved first, and the challans are read only if the grid is empty. On the
// challan page itself nothing is loaded, and its edits go on counting as edits.
void Frm2627_Q_NewLatest::CmdPrevious_Click() {
    tds::ui::PageOpening opening(this);
    try {
        QCoreApplication::processEvents();
        const int from = SSTab->currentIndex();
        switch (from) {
        case 0:
            if (!leaveDeductorPage(2)) return;
            opening.startOn(Flx1, ChlColSrNo);
            LoadChallanDetails();
            // The challans' deductee sums are this statement's: the grid
            // may hold another quarter's rows, or rows saved since the
            // challans were.
            // The load copies the challans' cells into the rows from the
            // challan grid just loaded.
            deducteeTab_->LoadDeducteeDetails();
            paintBetweenSteps();
            deducteeTab_->SetChlDedTotals();
            SetTotals_Challan();
            // The first arrival at the challans opens the direct way from the deductor page to the
            // deductee page, which Form_Load had closed.
            CmdNext->setEnabled(true);
            paintBetweenSteps();
            SetGrdColor();
            // Failing to set the focus or the column is of no consequence for the data, so it is
            // passed over and the page still counts as opened and is kept below.
            try {
                Flx1->setFocus();
                Flx1->setCol(ChlColSrNo);
            } catch (...) {
            }
            break;
        case 1:
            if (!saveDeducteePage()) return;
            // Row 0 is the heading. A serial number of 0 in row 1 means that no challans are in
            // the grid yet. Otherwise the loaded challans stay, and only their sums are renewed
            // from the rows just saved.
            if (Flx1->ValueMatrix(1, ChlColSrNo) == 0) LoadChallanDetails();
            deducteeTab_->SetChlDedTotals();
            SetTotals_Challan();
            EnableTab(2);
            break;
        case 3:
            if (!leaveForm27APage(2)) return;
            break;
        default:
            break;
        }
        QCoreApplication::processEvents();
        if (from != 2) keepShownPage();
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), kName + QStringLiteral("- CmdPrevious_Click"));
    }
}

void Frm2627_Q_NewLatest::cmdDeductorDet_Click() {
    tds::ui::PageOpening opening(this);
    if (SSTab->currentIndex() == 0) return;
    // The page left is saved only when the user says so: its unsaved edits
    // are asked about.
    if (!leaveShownPage()) return;
    // The challan grid's cell editor floats over its grid and is closed before the page changes,
    // so it isn't still open when the user comes back.
    TxtGrd1->hide();
    EnableTab(0);
    // The deductee page's button stays as it was: once the challans were
    // reached, the way on from this page is either button.
    keepShownPage();
}

void Frm2627_Q_NewLatest::CmdDone_Click() {
    try {
        CancelOrClose();
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), kName + QStringLiteral("- CmdDone_Click"));
    }
}

void Frm2627_Q_NewLatest::CancelOrClose() {
    // The test includes the ampersand, so the button closes the window only while it carries
    // exactly this caption. A changed caption turns this into a method that does nothing. close()
    // still goes through closeEvent, where the user can stay.
    if (QString(CmdDone->text()) == QLatin1String("&Close")) close();
}

void Frm2627_Q_NewLatest::CmdAdd_Click() {
    try {
        tds::nonsalary::ShowDeductorMaster(this);
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), kName + QStringLiteral("- CmdAdd_Click"));
    }
}

void Frm2627_Q_NewLatest::cmd27ANew_Click() {
    tds::ui::PageOpening opening(this);
    // A registered handler replaces the steps below entirely, the saving of the deductee page
    // included, so it has to take care of that itself. Without one, the rows are saved, the page
    // is opened and filled, and only then kept as unedited.
    if (commandHandlers().count(int(Command::Form27ADetails))) {
        runCommand(Command::Form27ADetails);
        keepShownPage();
        return;
    }
    if (!saveDeducteePage()) return;
    EnableTab(3);
    Load27ADetails();
    keepShownPage();
}

void Frm2627_Q_NewLatest::cmdGenFVU_Click() {
    // Generates the file straight from the deductee page. The Form 27A boxes are loaded although
    // their page isn't shown, because cmdEFile_Click checks the dates in them and stores them.
    // Without the load it would work on old or empty boxes.
    if (!saveDeducteePage()) return;
    Load27ADetails();
    cmdEFile_Click();
}

void Frm2627_Q_NewLatest::cmdEFile_Click() {
    // The handler runs only with dates that passed the check and after the details on the page
    // were stored. The hidden way through cmdGenFVU_Click passes the same check.
    if (!CheckForm27ADates()) return;
    Update27ADetails();
    runCommand(Command::EFile);
}

void Frm2627_Q_NewLatest::lblOpenFolder_Click() {
    try {
        // Until a file has been generated there is no path, and F11 does nothing.
        if (LastGenPath.trimmed().isEmpty()) return;
        modetds::ShellOpen(LastGenPath, 1, QString(), tds::settings::programDir(), QStringLiteral("open"), this);
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), kName + QStringLiteral(" - lblOpenFolder_Click"));
    }
}

void Frm2627_Q_NewLatest::InitProgress(const QString& status, int maximum) {
    lblStat->setText(status);
    lblStat->show();
    // The maximum is at least 1 because QProgressBar takes a range of 0 to 0 as a busy display
    // without an end, which an empty statement would otherwise cause.
    pbr->setRange(0, qMax(1, maximum));
    pbr->setValue(0);
    progressSteps_ = 0;
    pbr->show();
}

void Frm2627_Q_NewLatest::StepProgress() {
    // The bar moves by half a percent at a time: a bar told of every row
    // works out its picture and its text more often than a row takes.
    const int maximum = pbr->maximum();
    // Extra calls after the end are ignored. With 1000 steps the bar is told of every fifth, as
    // 1000 / 200 = 5. With 150 the division gives 0, which is raised to 1 so the remainder can be
    // taken, and every step shows. The last step is drawn in any case, so the bar ends full.
    if (progressSteps_ >= maximum) return;
    ++progressSteps_;
    if (progressSteps_ % qMax(1, maximum / 200) == 0 || progressSteps_ == maximum) pbr->setValue(progressSteps_);
}

// Pairs with InitProgress. Work that ends early has to call it too, or the bar and its text stay
// on the window.
void Frm2627_Q_NewLatest::EndProgress() {
    pbr->hide();
    lblStat->hide();
}
