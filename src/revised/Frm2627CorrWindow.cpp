// The non-salary correction window: its pages and moves, the deductor and
// Form 27A pages over DEDUCTOR_TRANS_CORR, and the challan grid over
// CHALLAN_TRANS_CORR, each seeded from the filed statement until a
// correction of it is saved.
#include "revised/Frm2627CorrWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <map>
#include <set>

#include "platform/core/settings.h"
#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "platform/ui/typinglimit.h"
#include "platform/ui/units.h"
#include "returns/common/EditorNames.h"
#include "returns/common/GridMenu.h"
#include "returns/common/TipPanel.h"
#include "returns/nonsalary/ChallanGridEditor.h"
#include "returns/nonsalary/ChallanHeadings.h"
#include "returns/nonsalary/EditorServices.h"
#include "returns/nonsalary/Frm2627_Q_NewLatest.h"
#include "revised/CorrChallanGrid.h"
#include "revised/CorrectionFile.h"
#include "revised/CorrHeader.h"
#include "revised/CorrWindowParts.h"
#include "revised/CorrectionWindows.h"
#include "revised/Corr2627Prints.h"
#include "revised/Frm2627CorrDeductees.h"
#include "revised/RevisedState.h"
#include "shell/DIZO_Input.h"
#include "shell/DIZO_Lookups.h"
#include "shell/DIZO_Validators.h"
#include "shell/frmFind.h"
#include "shell/frmSeries.h"
#include "shell/modError.h"
#include "shell/modetds.h"


namespace tds::revised {

using namespace tds::editornames;

using namespace corrwin;

namespace {


Frm2627_Q_NewLatest::DeducteeHooksFactory& hooksFactory() {
    static Frm2627_Q_NewLatest::DeducteeHooksFactory f;
    return f;
}
CommandHandlers<Frm2627_Q_NewLatest, Frm2627_Q_NewLatest::Command>& handlers() {
    static CommandHandlers<Frm2627_Q_NewLatest, Frm2627_Q_NewLatest::Command> m;
    return m;
}

CorrHeaderBoxes headerBoxes(const Frm2627_Q_NewLatest& w) {
    return {w.Text1, w.Combo1, w.txtF27, w.txtAckQtr, w.cmbMedia, w.cmbTDSAsse, w.cmbTypeReturn, kCorr2627HeaderLayout};
}

} // namespace

// ---------------------------------------------------------------------------

int FindDuplicateDDRecNo(const FlexGrid& grid, int chSrNoCol, int ddRecNoCol) {
    std::set<std::pair<qint64, Decimal>> seen;
    for (int r = 1; r < grid.Rows(); ++r) {
        const qint64 serial = whole(grid.TextMatrix(r, chSrNoCol));
        const Decimal dd = numericValue(grid.TextMatrix(r, ddRecNoCol));
        if (serial == 0 || dd.isZero()) continue;
        if (!seen.emplace(serial, dd).second) return r;
    }
    return 0;
}

void Frm2627_Q_NewLatest::SetDeducteeHooksFactory(DeducteeHooksFactory factory) { hooksFactory() = std::move(factory); }

void Frm2627_Q_NewLatest::SetCommandHandler(Command command, CommandHandler handler) {
    handlers().set(command, std::move(handler));
}

void Frm2627_Q_NewLatest::runCommand(Command c) { handlers().run(c, *this); }

Frm2627_Q_NewLatest::Frm2627_Q_NewLatest(QWidget* parent) : CorrWindowFrame(parent, Text1, BoxKeys::NextBox) {
    setObjectName(kName);
    tag_ = State().FormNo;
    buildControls();
    hooks_ = hooksFactory() ? hooksFactory()(*this) : nullptr;
    if (!hooks_) hooks_ = std::make_unique<CorrectionDeducteePage>(*this);
    hooks_->attach();
    Form_Load();
}

Frm2627_Q_NewLatest::~Frm2627_Q_NewLatest() = default;

// ---------------------------------------------------------------------------
// Controls

void Frm2627_Q_NewLatest::buildControls() {
    QVBoxLayout* outer = startFrame();
    addTabs(outer, Frame,
            {"Deductor Details", "Deductee Entries", "Challan Details", "Form No 27A Details", "Error Checking Result"},
            false, [this] {
                std::vector<QWidget*> pages{buildDeductorPage(), buildDeducteePage(), buildChallanPage(),
                                            buildForm27APage()};
                auto* errPage = new QWidget;
                auto* el = new QVBoxLayout(errPage);
                flxerr = new FlexGrid(errPage);
                el->addWidget(flxerr);
                pages.push_back(errPage);
                return pages;
            });
    addStatusLine(outer);
    addMoveButtons(outer, QStringLiteral("C&hallan"), QStringLiteral("&Deductee"), false,
                   {{&cmdDeductorDet, QStringLiteral("D&eductor"), [this] { cmdDeductorDet_Click(); }}}, {});

    // The tip panel of the grids' columns, shown on the page of its grid.
    picTip = tds::returns::MakeTipPanel(this, lblTip, QColor(255, 255, 225));
    auto* tipLayout = new QVBoxLayout(picTip);
    tipLayout->setContentsMargins(4, 4, 4, 4);
    tipLayout->addWidget(lblTip);
    buildMenu();
    connect(Flx, &FlexGrid::mouseDown, this, [this](Qt::MouseButton b, int x, int y) { GridMouseDown(Flx, b, x, y); });
}

QWidget* Frm2627_Q_NewLatest::buildDeductorPage() {
    auto* page = new QWidget;
    QGridLayout* g = nullptr;
    QWidget* inner = ScrolledPage(page, g);

    BuildCorrDeductorBoxes(Text1, Combo1, {0, 1, 2, 3, 4, 5, 6, 7},
                           {0, 7, 10, 4, 25, 25, 25, 6, 10, 20, 75, 25, 25, 25, 75, 10, 75, 75, 10, 5, 10, 10, 5, 10, 75, 10},
                           inner, this);
    Combo1[2]->addItems({QStringLiteral("1 - For Companies"), QStringLiteral("2 - Other Then Companies.")});
    Combo1[2]->hide();
    for (QComboBox* c : Combo1) c->setCurrentIndex(-1);   // a filled list starts on no answer
    Combo1[3]->addItems({QStringLiteral("Apr - Jun"), QStringLiteral("Jul - Sep"), QStringLiteral("Oct - Dec"),
                         QStringLiteral("Jan - Mar")});
    Text1[3]->setReadOnly(true);
    Text1[1]->hide();
    Text1[18]->setReadOnly(true);
    Text1[21]->setReadOnly(true);

    int row = 0;
    auto add = [&](const QString& caption, QWidget* w, QWidget* w2 = nullptr) { addCaptionRow(g, inner, row, caption, w, w2); };
    add(QStringLiteral("Previous Year Ended on 31-03- "), Text1[3]);
    add(QStringLiteral("Select Quarter "), Combo1[3]);
    add(QStringLiteral("Name of Company / Person "), Text1[0]);
    add(QStringLiteral("Changes in Deductor or Responsible Person's Details "), Combo1[6]);
    add(QStringLiteral("TAN "), Text1[15]);
    add(QStringLiteral("Last TAN "), Text1[18]);
    add(QStringLiteral("PAN "), Text1[20]);
    add(QStringLiteral("Last PAN "), Text1[21]);
    add(QStringLiteral("Change of Address of TAN since last Return "), Combo1[0]);
    add(QStringLiteral("Branch / Division (if any) "), Text1[17]);
    addCaptionRow(g, inner, row, QStringLiteral("Status of Deductor "), Combo1[1], Combo1[7], QStringLiteral("Last :"));
    add(QStringLiteral("Change of Address of Responsible  Person's since last Return "), Combo1[5]);
    add(QStringLiteral("Name of the Person responsible for deduction "), Text1[10]);
    add(QStringLiteral("Father's Name of the Person responsible for deduction "), Text1[14]);
    add(QStringLiteral("Designation of the Person Responsible for Deduction "), Text1[11]);
    add(QStringLiteral("Responsible Person PAN"), Text1[25]);
    add(QStringLiteral("Address  :  Flat / Door / Block No "), Text1[13]);
    add(QStringLiteral("Name of Premises / Building "), Text1[4]);
    add(QStringLiteral("Road / Street / Lane "), Text1[5]);
    add(QStringLiteral("Area / Locality "), Text1[6]);
    add(QStringLiteral("Town / District / City "), Text1[12]);
    add(QStringLiteral("State "), Combo1[4]);
    add(QStringLiteral("Pin Code "), Text1[7]);
    add(QStringLiteral("Telephone "), Text1[19], Text1[8]);
    add(QStringLiteral("Alternate Telephone "), Text1[22], Text1[23]);
    add(QStringLiteral("Fax "), Text1[9]);
    add(QStringLiteral("e-Mail "), Text1[16]);
    add(QStringLiteral("Alternate e-Mail "), Text1[24]);
    add(QStringLiteral("Mobile"), Text1[2]);
    g->addWidget(Text1[1], row, 1);
    ChkDedrClear = new QCheckBox(QStringLiteral("Clear Entry"), inner);
    ChkDedrClear->setObjectName(QStringLiteral("ChkDedrClear"));
    g->addWidget(ChkDedrClear, ++row, 1);
    connect(ChkDedrClear, &QCheckBox::clicked, this, [this] { ChkDedrClear_Click(); });

    // The quarter list clears the chosen deductor, so that the statement of
    // the new quarter is looked up again.
    connect(Combo1[3], QOverload<int>::of(&QComboBox::activated), this, [this](int) { QuarterChanged(); });
    connect(Combo1[3], &QComboBox::currentIndexChanged, this, [this](int) { QuarterChanged(); });
    for (int i : {5, 6}) {
        Combo1[size_t(i)]->installEventFilter(this);
    }
    return page;
}

QWidget* Frm2627_Q_NewLatest::buildGridPage(FlexGrid*& grid, const QString& gridName, CellEditor*& editor,
                                            std::array<QLabel**, 2> totals,
                                            std::initializer_list<std::pair<QPushButton**, const char*>> buttons,
                                            QCheckBox*& clear, const QString& clearName, void (Frm2627_Q_NewLatest::*onClear)(),
                                            bool stretch) {
    QVBoxLayout* l = nullptr;
    QWidget* page = GridPage(l, grid, gridName, editor, 1);
    auto* totalsLine = new QHBoxLayout;
    for (QLabel** t : totals) {
        *t = new QLabel(page);
        totalsLine->addWidget(*t);
    }
    l->addLayout(totalsLine);
    auto* b = new QHBoxLayout;
    for (const auto& [p, caption] : buttons) {
        *p = button(page, QString::fromLatin1(caption));
        b->addWidget(*p);
    }
    clear = new QCheckBox(QStringLiteral("Clear Entries"), page);
    clear->setObjectName(clearName);
    b->addWidget(clear);
    if (stretch) b->addStretch(1);
    connect(clear, &QCheckBox::clicked, this, [this, onClear] { (this->*onClear)(); });
    l->addLayout(b);
    return page;
}

QWidget* Frm2627_Q_NewLatest::buildDeducteePage() {
    QWidget* page = buildGridPage(Flx, QStringLiteral("Flx"), TxtGrd, {&lblDedAmtPaid, &lblDedTaxDed},
                                  {{&CmdNewD, "&Add New Deductee..."},
                                   {&CmdSaveDed, "&Save"},
                                   {&cmd27ANew, "Form 2&7A Details"},
                                   {&cmdExportDeductee, "Export to E&xcel"}},
                                  ChkDedClear, QStringLiteral("ChkDedClear"), &Frm2627_Q_NewLatest::ChkDedClear_Click, false);
    connect(cmd27ANew, &QPushButton::clicked, this, [this] { cmd27ANew_Click(); });
    connect(CmdSaveDed, &QPushButton::clicked, this, [this] {
        if (hooks_->CheckDupDDRecNo()) hooks_->SaveDeducteeDetails();
    });
    connect(cmdExportDeductee, &QPushButton::clicked, this, [this] { runCommand(Command::ExportDeductee); });
    return page;
}

QWidget* Frm2627_Q_NewLatest::buildForm27APage() {
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    int row = 0;
    lblToken = BuildCorr27ABoxes({txtF27, txtAckQtr, cmbMedia, cmbTDSAsse, cmbTypeReturn}, page, g, this,
                                 {10, 15, 15, 0, 0, 50, 10, 0, 15, 100, 7, 200, 15},
                                 {{"Media Used", kCorr27AMedia},
                                  {"No. of Media", 3},
                                  {"Whether existing TDS Assessee", kCorr27AAssessee},
                                  {"Assessing Officer Code", 4},
                                  {"Place", 5},
                                  {"Date", 6},
                                  {"Period Ending Date", 0},
                                  {"Receipt No", kCorr27AAck},
                                  {"Token No", 12},
                                  {"Type of Return", kCorr27AType},
                                  {"Token No of Original Statement", 2},
                                  {"Token No of Previous Accepted Statement:", 1},
                                  {"Other Information ", 7},
                                  {"CIT(TDS) Address", 11},
                                  {"CIT(TDS) City", 9},
                                  {"CIT(TDS) Pin", 10},
                                  {nullptr, 8, true}},
                                 row);
    cmbTypeReturn->setEnabled(false);
    auto* note = new QLabel(QStringLiteral("Note: If you are doing first time Correction please specify original Token "
                                           "and Previous Accepted Token must be same."),
                            page);
    note->setWordWrap(true);
    g->addWidget(note, row++, 0, 1, 2);
    lblTokenLink = new QLabel(QStringLiteral("Click here to Check your last accepted Token No from NSDL site"), page);
    lblTokenLink->setCursor(Qt::UpArrowCursor);
    lblTokenLink->installEventFilter(this);
    g->addWidget(lblTokenLink, row++, 0, 1, 2);
    auto* b = new QHBoxLayout;
    cmdPrint27A = button(page, QStringLiteral("P&rint Form 27A"));
    cmdEFile = button(page, QStringLiteral("&Generate e-File..."));
    CmdPrint26 = button(page, QStringLiteral("Print Form 2&6Q"));
    CmdPrint27 = button(page, QStringLiteral("Print Form 2&7Q"));
    CmdPrint27E = button(page, QStringLiteral("Print Form 27&EQ"));
    for (QPushButton* p : {cmdPrint27A, cmdEFile, CmdPrint26, CmdPrint27, CmdPrint27E}) b->addWidget(p);
    g->addLayout(b, row, 0, 1, 2);
    connect(cmbTypeReturn, &QComboBox::currentIndexChanged, this, [this](int) { cmbTypeReturn_Click(); });
    connect(cmdPrint27A, &QPushButton::clicked, this, [this] { runCommand(Command::Print27A); });
    connect(cmdEFile, &QPushButton::clicked, this, [this] {
        Update27ADetails();
        runCommand(Command::EFile);
    });
    for (QPushButton* p : {CmdPrint26, CmdPrint27, CmdPrint27E})
        connect(p, &QPushButton::clicked, this, [this] { runCommand(Command::PrintStatement); });
    return page;
}

// ---------------------------------------------------------------------------
// Opening, pages and moves

void Frm2627_Q_NewLatest::Form_Load() {
    EnableTab(0);
    const bool f26 = tag_ == QLatin1String("26"), f27 = tag_ == QLatin1String("27"), f27e = tag_ == QLatin1String("27E");
    CmdPrint26->setVisible(f26);
    CmdPrint27->setVisible(f27);
    CmdPrint27E->setVisible(f27e);
    {
        const QSignalBlocker b(Combo1[3]);
        Combo1[3]->setCurrentIndex(0);
    }
    CurQtr = (f26 || f27e) ? QStringLiteral("Y") : QString();
    Text1[3]->setText(State().PrevEnd);
    setText1Tag(3, QStringLiteral("0"));
    Text1_Validate(3);
    try {
        FillCorrHeaderLists(headerBoxes(*this));
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), kName + QStringLiteral("- Form_Load"));
    }
    hooks_->SetGrdCols();
    SetChlCols();
    SetErrGrdCols();
    cmbTypeReturn->setCurrentIndex(1);
    Combo1[6]->setCurrentIndex(1);
    CmdNext->setEnabled(false);
    SetGrdColor();
    if (Combo1[4]->count() > 0) Combo1[4]->setCurrentIndex(0);
    SetChangeLocks();
    ChCopiedRow = QStringList(kChallanCols, QString());
}

void Frm2627_Q_NewLatest::EnableTab(int tab) { showOnlyTab(SSTab, Frame, tab); }

void Frm2627_Q_NewLatest::FrameEnable(int tab) { enableOnlyFrame(Frame, tab); }

void Frm2627_Q_NewLatest::SetErrGrdCols() { SetCorrErrorGridCols(*flxerr); }

bool Frm2627_Q_NewLatest::CheckDeductor() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const bool seller = tag_ == QLatin1String("27E");
    auto fail = [this](const QString& text, MsgIcon icon, QWidget* focus) { return refuse(this, text, icon, focus); };
    if (!CheckCorrYears(this, Text1)) return false;
    const QString status = seller ? QStringLiteral("Select Status of Seller. (Change Seller Status from Deductor Master)")
                                  : QStringLiteral("Select Status of Deductor. (Change Deductor Status from Deductor Master)");
    if (CurDrCode != 0) {
        if (Combo1[0]->currentIndex() < 0) return fail(QStringLiteral("Select Yes or No"), MsgIcon::Information, Combo1[0]);
        if (Combo1[1]->currentIndex() < 0) return fail(status, MsgIcon::Information, nullptr);
        if (Combo1[7]->currentIndex() < 0) return fail(status, MsgIcon::Information, nullptr);
        if (Combo1[4]->currentIndex() < 0)
            return fail(QStringLiteral("Select State of Responsible person."), MsgIcon::Information, Combo1[4]);
        if (Combo1[5]->currentIndex() < 0) return fail(QStringLiteral("Select Yes or No"), MsgIcon::Information, Combo1[5]);
        if (Combo1[6]->currentIndex() < 0) return fail(QStringLiteral("Select Yes or No"), MsgIcon::Information, Combo1[6]);
    } else if (!Text1Tag(0).isEmpty()) {
        CurDrCode = int(whole(Text1Tag(0)));
    } else {
        return fail(seller ? QStringLiteral("Select the Seller.") : QStringLiteral("Select the Deductor."),
                    MsgIcon::Exclamation, Text1[0]);
    }
    if (Combo1[3]->currentIndex() < 0) return fail(QStringLiteral("Select the Quarter."), MsgIcon::Information, Combo1[3]);
    return true;
}

void Frm2627_Q_NewLatest::leavePageZero() {
    CurPrevYear = Text1[3]->text();
    CurDrCode = int(whole(Text1Tag(0)));
    CurFQuarter = Combo1[3]->currentIndex() + 1;
    CurQtr = tag_ == QLatin1String("27") ? QStringLiteral("Q%1").arg(CurFQuarter) : QStringLiteral("Y");
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Frm2627_Q_NewLatest::CmdPrevious_Click() {
    runStep(kName + QStringLiteral("- CmdPrevious_Click"), modError::ErrorText, [&] {
        const int page = SSTab->currentIndex();
        if (page == 0) {
            if (!CheckDeductor()) return;
            leavePageZero();
            // A header that could not be stored, or challans that could not
            // be read, stop the move: nothing half-loaded is saved later.
            if (!SaveDeductorDetails()) return;
            if (!LoadChallanDetails()) return;
            CmdNext->setEnabled(true);
            SetTotals_Challan();
            SetGrdColor();
            EnableTab(2);
            Flx1->setFocus();
            Flx1->select(1, ChColSrNo);
        } else if (page == 1) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            if (!hooks_->CheckDupDDRecNo()) return;
            if (!hooks_->SaveDeducteeDetails()) return;
            if (!LoadChallanDetails()) return;
            SetTotals_Challan();
            SetGrdColor();
            EnableTab(2);
        } else if (page == 3) {
            Update27ADetails();
            SetTotals_Challan();
            EnableTab(2);
        } else {
            SetTotals_Challan();
        }
        hooks_->SetTotals_Deductee();
        hooks_->SetChallanTotalsByMode();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
}

void Frm2627_Q_NewLatest::CmdNext_Click() {
    runStep(kName + QStringLiteral("- CmdNext_Click"), modError::ErrorText, [&] {
        const int page = SSTab->currentIndex();
        if (page == 2) {
            if (!CheckDupChSrNo()) return;
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            cmd27ANew->setEnabled(false);
            if (!SaveChallanDetails()) {
                cmd27ANew->setEnabled(true);
                return;
            }
            if (!hooks_->LoadDeducteeDetails()) {
                cmd27ANew->setEnabled(true);
                return;   // nothing half read is saved over the correction rows later
            }
            hooks_->CopyChallanToDeductees();
            hooks_->SetTotals_Deductee();
            cmd27ANew->setEnabled(true);
            EnableTab(1);
            Flx->setFocus();
        } else if (page == 3) {
            Update27ADetails();
            EnableTab(1);
        }
        hooks_->SetTotals_Deductee();
        SetTotals_Challan();
        hooks_->SetChallanTotalsByMode();
        SetGrdColor();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
}

void Frm2627_Q_NewLatest::cmd27ANew_Click() {
    runStep(kName + QStringLiteral("- cmd27ANew_Click"), modError::ErrorText, [&] {
        if (SSTab->currentIndex() != 1) return;
        if (!hooks_->CheckDupDDRecNo()) return;
        if (!hooks_->SaveDeducteeDetails()) return;
        EnableTab(3);
        Load27ADetails();
    });
}

void Frm2627_Q_NewLatest::cmdDeductorDet_Click() {
    const int page = SSTab->currentIndex();
    if (page < 1 || page > 3) return;
    EnableTab(0);
    CmdNext->setEnabled(false);
}

void Frm2627_Q_NewLatest::CmdDone_Click() { CancelOrClose(); }

void Frm2627_Q_NewLatest::CancelOrClose() {
    if (CmdDone->text() != QLatin1String("&Close")) return;
    closing_ = true;
    QDialog::reject();
}

void Frm2627_Q_NewLatest::reject() {
    // Esc and the window's close box close as the button does; nothing is
    // saved.
    if (!closing_) CancelOrClose();
}

std::vector<const QWidget*> Frm2627_Q_NewLatest::gridParts() const {
    return {Flx, Flx1, TxtGrd->widget(), TxtGrd1->widget()};
}

bool Frm2627_Q_NewLatest::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    const int t1 = int(std::find(Text1.begin(), Text1.end(), w) - Text1.begin());
    const int f27 = int(std::find(txtF27.begin(), txtF27.end(), w) - txtF27.begin());
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (t1 == 0) return DeductorBoxKeyPress(ke, false, [this](int key) { Text1_KeyDown(0, key); });
        auto* le = qobject_cast<QLineEdit*>(w);
        if (le && (t1 < 26 || f27 < 13 || w == txtAckQtr)) {
            // As the editor's boxes take keys: a Ctrl shortcut (select all,
            // copy, paste) or Tab is the box's own, never a typed character.
            int k = DIZO_Main::KeyCodeOf(ke);
            if (k == 13) {   // the window's Enter: on to the next box
                focusNextChild();
                return true;
            }
            if (k == 27 && f27 < 13) return true;
            if (k == 0 || k == 8) return false;
            static const std::set<int> digits1{2, 3, 7, 8, 19, 22, 23};
            static const std::set<int> proper1{4, 5, 6, 10, 11, 12, 13, 14};
            static const std::set<int> digitsF{1, 2, 12};
            static const std::set<int> properF{5, 9, 10, 11};
            const int typed = k;
            if ((t1 < 26 && digits1.count(t1)) || (f27 < 13 && digitsF.count(f27))) {
                DIZO_Main::NumericKey(k, 0, le->text());
            } else if ((t1 < 26 && proper1.count(t1)) || (f27 < 13 && properF.count(f27))) {
                DIZO_Main::ProperCaseKey(le->text().left(le->cursorPosition()), k);
            } else if (t1 == 16 || t1 == 24) {
                k = QChar(k).toLower().unicode();
            } else if (t1 == 25 || w == txtAckQtr) {
                k = QChar(k).toUpper().unicode();
            } else if (f27 == 0 || f27 == 6) {
                DIZO_Main::DateMaskKey(le, k);
            }
            if (k == 0) return true;
            if (k != typed) {
                DIZO_Main::TypeKey(le, k);
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut) {
        if (t1 < 26) {
            if (t1 == 3) Text1_Validate(3);
            Text1_LostFocus(t1);
        } else if (f27 < 13) {
            txtF27_LostFocus(f27);
        } else if (w == txtAckQtr) {
            txtAckQtr_LostFocus();
        } else if (w == Combo1[5] || w == Combo1[6]) {
            SetChangeLocks();
        }
    } else if (event->type() == QEvent::MouseButtonPress && w == lblTokenLink) {
        Label4_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Deductor page


void Frm2627_Q_NewLatest::ChooseDeductor(const QString& code) {
    const tds::db::Recordset rs = Connection().query(
        QStringLiteral("SELECT DRCODE, DNAME, GCODE, Tan, pan, DedType FROM DEDUCTOR_MASTER WHERE DRCODE = ?"),
        {Value(whole(code))});
    if (!rs.eof()) {
        Text1[0]->setText(rs.text(QStringLiteral("DNAME")));
        setText1Tag(0, rs.text(QStringLiteral("DRCODE")));
        CurDrCode = rs.field(QStringLiteral("DRCODE")).toInt();
        CurGCode = int(whole(rs.text(QStringLiteral("GCODE"))));
        Text1[15]->setText(rs.text(QStringLiteral("Tan")));
        Text1[18]->setText(rs.text(QStringLiteral("Tan")));
        Text1[20]->setText(rs.text(QStringLiteral("pan")));
        const int dedType = int(whole(rs.text(QStringLiteral("DedType"))));
        Combo1[1]->setCurrentIndex(dedType > 0 ? Combo1[1]->findData(dedType) : -1);
        if (Text1[0]->hasFocus()) QTimer::singleShot(0, this, [this] { focusNextChild(); });
    } else {
        Text1[0]->clear();
        setText1Tag(0, QString());
        CurDrCode = 0;
        CurGCode = 0;
        for (int i : {15, 18, 20}) Text1[size_t(i)]->clear();
        Combo1[7]->setCurrentIndex(-1);
        Text1[0]->setFocus();
    }
    if (!CheckQtrEntry()) return;
    SetQtrValues();
    LoadDeductorDetails();
    for (int i : {1, 7}) {
        Combo1[size_t(i)]->setEnabled(false);
        Combo1[size_t(i)]->setFocusPolicy(Qt::NoFocus);
    }
    SetDeductorCategory(CurDrCode);
    UpdateCaption();
}

bool Frm2627_Q_NewLatest::CheckQtrEntry() {
    if (Combo1[3]->currentIndex() >= 0) return true;
    msgBox(QStringLiteral("Select Quarter"), MsgButtons::OK, MsgIcon::Critical, QStringLiteral("Quarter"), this);
    Combo1[3]->setFocus();
    return false;
}

void Frm2627_Q_NewLatest::SetQtrValues() {
    CurFQuarter = Combo1[3]->currentIndex() + 1;
    CurQtr = tag_ == QLatin1String("27") ? QStringLiteral("Q%1").arg(CurFQuarter) : QStringLiteral("Y");
}

void Frm2627_Q_NewLatest::QuarterChanged() {
    Text1[0]->clear();
    setText1Tag(0, QString());
    CurDrCode = 0;
    CurGCode = 0;
}

void Frm2627_Q_NewLatest::SetChangeLocks() { LockCorrHeaderBoxes(headerBoxes(*this)); }

bool Frm2627_Q_NewLatest::Text1_Validate(int index) {
    return index != 3 || CheckCorrYearEnd(this, Text1, true);
}

void Frm2627_Q_NewLatest::Text1_LostFocus(int index) {
    if (index == 0) {
        UpdateCaption();
    } else if (index == 25) {
        const QString pan = Text1[25]->text();
        if (!pan.isEmpty() && !DIZO_Main::IsValidPAN(pan)) {
            msgBox(QStringLiteral("Enter Valid PAN FORMAT XXXXX9999X"), MsgButtons::OK, MsgIcon::None, QString(), this);
            QTimer::singleShot(0, Text1[25], [b = Text1[25]] { b->setFocus(); });
        }
    }
}

void Frm2627_Q_NewLatest::UpdateCaption() {
    setWindowTitle(QStringLiteral("Form No ") + tag_ + QStringLiteral("Q     ") + Text1[0]->text() +
                   QStringLiteral("           F.Y. - ") + QString::number(whole(Text1[3]->text()) - 1) + u'-' +
                   Text1[3]->text() + QStringLiteral("  [") + Combo1[3]->currentText() + u']');
}

void Frm2627_Q_NewLatest::cmbTypeReturn_Click() {
    const bool revised = cmbTypeReturn->currentIndex() == 1;
    lblToken->setVisible(revised);
    txtF27[2]->setVisible(revised);
}

void Frm2627_Q_NewLatest::Label4_Click() {
    // The page's address is the installation's; the result is not looked at.
    const QString address = tds::settings::installationValue(QStringLiteral("Web/LastTokenPage"));
    if (!address.isEmpty()) modetds::ShellOpen(address, 1);
}

void Frm2627_Q_NewLatest::txtF27_LostFocus(int index) {
    if (index != 0 && index != 6) return;
    if (!isVisible() || SSTab->currentIndex() != 3) return;
    const QString text = txtF27[size_t(index)]->text();
    if (text.size() > 10)
        msgBox(QStringLiteral("Enter Date in dd/mm/yyyy format"), MsgButtons::OK, MsgIcon::Information, QString(), this);
    else if (!tds::values::parseDmy(text.trimmed()))
        msgBox(QStringLiteral("Invalid Date"), MsgButtons::OK, MsgIcon::Information, QStringLiteral("Invalid Date"), this);
}

void Frm2627_Q_NewLatest::txtAckQtr_LostFocus() {
    if (SSTab->currentIndex() == 3) Update27ADetails();
}

// ---------------------------------------------------------------------------
// The statement header

void Frm2627_Q_NewLatest::ClearDeductorDetails() {
    for (int i : {0, 1, 2, 5, 7}) Combo1[size_t(i)]->setCurrentIndex(-1);
    cmbMedia->setCurrentIndex(-1);
    cmbTDSAsse->setCurrentIndex(-1);
    cmbTypeReturn->setCurrentIndex(-1);
    for (int i : {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 21, 25}) Text1[size_t(i)]->clear();
    for (int i : {0, 1, 2, 4, 5, 6, 7, 9, 10, 11, 12}) txtF27[size_t(i)]->clear();
    txtAckQtr->clear();
    setText1Tag(3, QStringLiteral("0"));
}

bool Frm2627_Q_NewLatest::LoadDeductorDetails() {
    if (Text1[3]->text().trimmed().isEmpty()) return true;
    cmdDeductorDet->setEnabled(true);
    CmdPrevious->setEnabled(true);
    return runStep(kName + QStringLiteral("- LoadDeductorDetails"), modError::ErrorText, [&] {
        const CorrHeaderRow row = ReadCorrHeader({Text1[3]->text(), CurDrCode, tag_, CurQtr, CurFQuarter});
        if (row.rs.eof()) {
            msgBox(QStringLiteral("Regular Entries Not Found for %1 Quarter").arg(CurFQuarter), MsgButtons::OK,
                   MsgIcon::None, QString(), this);
            ClearDeductorDetails();
            cmdDeductorDet->setEnabled(false);
            CmdPrevious->setEnabled(false);
            return;
        }
        // Every box the statement fills starts empty, so that nothing of the
        // statement shown before is saved into this one; the deductor
        // master's TAN and status, put there by the look-up, stay.
        const QString tan = Text1[15]->text();
        const int status = Combo1[1]->currentIndex();
        ClearDeductorDetails();
        Text1[15]->setText(tan);
        Combo1[1]->setCurrentIndex(status);
        Combo1[6]->setCurrentIndex(1);
        txtF27[8]->clear();
        txtF27[3]->clear();
        for (int i : {2, 17, 22, 23, 24}) Text1[size_t(i)]->clear();
        const CorrHeaderBoxes boxes = headerBoxes(*this);
        FillCorrDeductorBoxes(boxes, row.rs, row.corr);
        FillCorr27ABoxes(boxes, row.rs, row.corr, {});
    });
}

bool Frm2627_Q_NewLatest::SaveDeductorDetails() {
    return SaveCorrHeader(headerBoxes(*this),
                          {.formTag = tag_,
                           .quarter = tag_ == QLatin1String("27") ? CurQtr : QStringLiteral("Y"),
                           .fQuarter = CurFQuarter,
                           .drCode = whole(Text1Tag(0)),
                           .prevYear = Text1[3]->text().trimmed()},
                          kName + QStringLiteral("- SaveDeductorDetails"));
}

bool Frm2627_Q_NewLatest::Load27ADetails() {
    return runStep(kName + QStringLiteral("- Load27ADetails"), modError::ErrorText, [&] {
        const CorrHeaderRow row = ReadCorrHeader({Text1[3]->text(), CurDrCode, tag_, CurQtr, CurFQuarter});
        if (row.rs.eof()) return;
        cmbMedia->setCurrentIndex(-1);
        cmbTDSAsse->setCurrentIndex(-1);
        for (QLineEdit* e : txtF27) e->clear();
        txtAckQtr->clear();
        FillCorr27ABoxes(headerBoxes(*this), row.rs, row.corr, {});
    });
}

bool Frm2627_Q_NewLatest::Update27ADetails() {
    if (CurDrCode == 0 || CurPrevYear.trimmed().isEmpty()) return true;
    if (cmbTypeReturn->currentIndex() < 0) cmbTypeReturn->setCurrentIndex(0);
    // Found by SRNO alone; the lists' texts as they stand, ETDSASS alone.
    return UpdateCorr27A(headerBoxes(*this), {}, {}, kName + QStringLiteral("- Update27ADetails"));
}

// ---------------------------------------------------------------------------
// Clearing a page's correction rows: the filed statement shows again. A box
// acts only when a click leaves it ticked; it is unticked when the clear is
// done and stays ticked when the user says No or the clear fails.

bool Frm2627_Q_NewLatest::clearStatementRows(const QString& table, const QString& yearEnd, const char* place) {
    return ClearCorrRows(table, {CurDrCode, yearEnd, tag_, CurQtr, CurFQuarter}, kName + QString::fromLatin1(place));
}

bool Frm2627_Q_NewLatest::ClearChallanCorr() {
    return clearStatementRows(QStringLiteral("CHALLAN_TRANS_CORR"), CurPrevYear, "- ClearChallanCorr");
}

bool Frm2627_Q_NewLatest::ClearDeducteeCorr() {
    return clearStatementRows(QStringLiteral("Deductee_Trans_CORR"), CurPrevYear, "- ClearDeducteeCorr");
}

bool Frm2627_Q_NewLatest::ClearDeductorCorr() {
    return clearStatementRows(QStringLiteral("DEDUCTOR_TRANS_CORR"),
                              QString::number(whole(Text1[3]->text())), "- ClearDeductorCorr");
}

void Frm2627_Q_NewLatest::ChkChallanClear_Click() {
    if (!ChkChallanClear->isChecked()) return;
    if (msgBox(QStringLiteral("Do you have Transfered Revised Entries to Regular Entries?"), MsgButtons::YesNo,
               MsgIcon::Question, QString(), this) != MsgResult::Yes)
        return;
    if (!ClearChallanCorr()) return;
    LoadChallanDetails();
    SetTotals_Challan();
    SetGrdColor();
    ChkChallanClear->setChecked(false);
    Flx1->setFocus();
}

void Frm2627_Q_NewLatest::ChkDedClear_Click() {
    if (!ChkDedClear->isChecked()) return;
    if (msgBox(QStringLiteral("Do you have Transfered Revised Entries to Regular Entries?"), MsgButtons::YesNo,
               MsgIcon::Question, QString(), this) != MsgResult::Yes)
        return;
    if (!ClearDeducteeCorr()) return;
    hooks_->LoadDeducteeDetails();
    hooks_->CopyChallanToDeductees();
    hooks_->SetTotals_Deductee();
    ChkDedClear->setChecked(false);
    Flx->setFocus();
}

void Frm2627_Q_NewLatest::ChkDedrClear_Click() {
    if (!ChkDedrClear->isChecked() || CurDrCode <= 0) return;
    if (msgBox(QStringLiteral("Do you want to Clear the Deductior Details?"), MsgButtons::YesNo, MsgIcon::Question,
               QString(), this) != MsgResult::Yes)
        return;
    if (!ClearDeductorCorr()) return;
    ClearDeductorDetails();
    // The deductor as the master has it, then its filed header.
    ChooseDeductor(QString::number(CurDrCode));
    if (Combo1[3]->currentIndex() < 0) return;   // "Select Quarter" was told: the box stays ticked
    ChkDedrClear->setChecked(false);
}

// ---------------------------------------------------------------------------

void RegisterNonSalaryCorrectionWindow() {
    using C = Frm2627_Q_NewLatest::Command;
    const std::pair<C, Frm2627_Q_NewLatest::CommandHandler> commands[] = {
        {C::EFile, [](Frm2627_Q_NewLatest& w) { GenerateCorrectionFile(w); }},
        {C::ExportChallan, &ExportCorrectionChallans},
        {C::ExportDeductee, &ExportCorrectionDeductees},
        {C::PrintStatement, &CmdPrintStatement},
        {C::Print27A, &cmdPrint27A}};
    for (const auto& [c, h] : commands)
        if (!handlers().has(c)) Frm2627_Q_NewLatest::SetCommandHandler(c, h);
    for (const char* name : {"FORM26Q", "FORM27Q", "FORM27EQ"})
        registerCorrectionWindow(QString::fromLatin1(name),
                                 [](QWidget* parent) { return std::make_unique<Frm2627_Q_NewLatest>(parent); });
}

} // namespace tds::revised
