// The 24Q correction window: its tabs and moves, the deductor and Form 27A
// tabs over DEDUCTOR_TRANS_CORR (seeded from the filed header until a
// correction of it is saved), the clear boxes, the exports and the grid menu.
#include "revised/Frm24CorrWindow.h"

#include "revised/CorrMarks.h"
#include "revised/Corr24Import.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <map>
#include <set>

#include "masters/deductee/FrmDedtee.h"
#include "platform/core/settings.h"
#include "platform/files/workbook.h"
#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "platform/ui/typinglimit.h"
#include "platform/ui/units.h"
#include "returns/common/EditorNames.h"
#include "returns/common/GridMenu.h"
#include "returns/common/GridTransfer.h"
#include "returns/nonsalary/EditorServices.h"
#include "revised/CorrHeader.h"
#include "revised/CorrWindowParts.h"
#include "revised/CorrectionWindows.h"
#include "revised/Frm24CorrPages.h"
#include "revised/Frm24qData.h"
#include "revised/RevisedServices.h"
#include "revised/RevisedState.h"
#include "shell/DIZO_Input.h"
#include "shell/DIZO_Lookups.h"
#include "shell/DIZO_Validators.h"
#include "shell/frmFind.h"
#include "shell/frmSeries.h"
#include "shell/WindowHelpers.h"
#include "shell/modError.h"
#include "shell/modetds.h"


namespace tds::revised {

using namespace tds::editornames;

using namespace corrwin;

namespace {

const QColor kShade(201, 201, 228);   // 14993865

const QString kHint = QStringLiteral("F3 - Copy Row, F4 - Paste Row, F5 - Insert Row, Shift + Delete - Delete Row");

// The statement's key and LastDedType are written once, by the insert; an
// update touches only this statement's row.
CorrHeaderSave headerSave(const Frm24_Q_NewLatest& w) {
    // prevYear and keyYear differ only while CurPrevYear is empty: prevYear then falls back to the
    // year typed in Text1[3], so that a new row still gets a year, while keyYear stays empty. Both
    // SaveDeductorDetails and Update27ADetails pass this description on, so a change here reaches
    // both ways of writing the header.
    return {.formTag = w.Tag(),
            .quarter = QStringLiteral("Y"),
            .fQuarter = w.CurFQuarter,
            .drCode = w.CurDrCode,
            .prevYear = w.CurPrevYear.isEmpty() ? w.Text1[3]->text() : w.CurPrevYear,
            .keyedUpdate = true,
            .keyYear = w.CurPrevYear};
}

} // namespace

// ---------------------------------------------------------------------------

template class CorrCommandsOf<Frm24_Q_NewLatest, Corr24Command>;
// Both explicit instantiations compile the template members whose definitions are visible here for
// this window, so that other source files can link to them.
template class CorrPlugIns<Frm24_Q_NewLatest, Corr24Command, Corr24PageHooks>;

Frm24_Q_NewLatest::Frm24_Q_NewLatest(QWidget* parent)
    // A filed row's lists are matched as they stand, a NULL count of media
    // alone shows 0, and a correction keeps its type of return.
    : CorrStatementWindow(parent, Frame, kCorr24HeaderLayout, {.tan = 14, .lastTan = 17, .pan = 20},
                         {.filed = {.trimLists = false, .zeroForEmptyMedia = false, .typeFromRow = true},
                          .corrected = {.trimLists = true, .zeroForEmptyMedia = false, .typeFromRow = true}}) {
    setObjectName(kName);
    tag_ = QStringLiteral("24");
    revisedTakesFocus = true;
    // The order of the calls from here on matters: buildControls makes the grids and boxes,
    // makeHooks then attaches the page code that works on them, and Form_Load comes last because
    // it goes through hooks_ without checking it for null.
    buildControls();
    receiptBox = txtAckQtr;
    makeHooks(*this, [] { return std::make_unique<Corr24PageHooks>(); });
    Form_Load();
}

// ---------------------------------------------------------------------------
// Controls

void Frm24_Q_NewLatest::buildControls() {
    QVBoxLayout* outer = startFrame();
    lblMsgRevised = new QLabel(this);
    outer->addWidget(lblMsgRevised);
    // The place of a caption in this list is the tab number used in the whole class: 0 deductor, 1
    // deductees, 2 challans, 3 Form 27A, 4 perquisites, 5 errors, 6 salary. The pages returned
    // below must keep the same order. A tab put in the middle would shift the numbers in
    // currentGrid, the move handlers and each EnableTab call.
    const std::vector<QLabel*> headings =
        addTabs(outer, Frame,
                {"Deductor Details", "Deductee Entries", "Challan Details", "Form No. 27A Details",
                 "Perquisite Details", "Error Checking Result", "Salary Details (Financial Year)"},
                true, [this] {
                    // Nothing is placed on this page here, but it has to exist: it holds number 4,
                    // which keeps the error tab at 5 and the salary tab at 6.
                    auto* perq = new QWidget;
                    new QVBoxLayout(perq);
                    auto* errPage = new QWidget;
                    auto* el = new QVBoxLayout(errPage);
                    flxerr = new FlexGrid(errPage);
                    flxerr->setObjectName(QStringLiteral("flxerr"));
                    el->addWidget(flxerr);
                    return std::vector<QWidget*>{buildDeductorPage(), buildDeducteePage(), buildChallanPage(),
                                                 buildForm27A(), perq, errPage, buildSalaryPage()};
                });
    // Heading 5 is that of the error tab, so this index follows the caption list above as well.
    Label9 = headings[5];

    // Hidden at first because the deductor tab has no grid to click on; CmdPrevious_Click shows it
    // on its way to the challan tab.
    Label6_3 = new QLabel(QStringLiteral("Right Click on the Entry Area to get more Options"), this);
    Label6_3->hide();
    addStatusLine(outer, Label6_3);
    // The captions name the tab a button leads to, not a direction: CmdPrevious_Click ends on the
    // challan tab from each tab it handles, and CmdNext_Click on the deductee tab.
    addMoveButtons(outer, QStringLiteral("C&hallan"), QStringLiteral("&Deductee"), false,
                   {{&cmdDeductorDet, QStringLiteral("D&eductor"), [this] { cmdDeductorDet_Click(); }}},
                   {{&CmdSalary, QStringLiteral("&Salary"), [this] { CmdSalary_Click(); }},
                    {&cmdValidation, QStringLiteral("&Validation"), [this] { runCommand(Command::Validation); }}});
    buildMenu();
}

QWidget* Frm24_Q_NewLatest::buildDeductorPage() {
    auto* page = new QWidget;
    QGridLayout* g = nullptr;
    QWidget* inner = ScrolledPage(page, g);

    // Combo1 has no boxes at 3 and 4 on this page, so loops over the combos name their indexes one
    // by one instead of running through the range.
    BuildCorrDeductorBoxes(Text1, Combo1, {0, 1, 2, 5, 6, 7},
                           {0, 7, 25, 4, 25, 25, 25, 6, 10, 20, 0, 0, 25, 0, 10, 75, 0, 10, 5, 10, 10, 10, 5, 10, 75, 10},
                           inner, this);
    // An index of -1 means not answered yet, which is what CheckDeductor tests for. Combo1[6] gets
    // its starting answer later, in Form_Load.
    for (int i : {0, 5, 6}) Combo1[size_t(i)]->setCurrentIndex(-1);
    cmbQuarter = combo(inner, {QStringLiteral("Apr - Jun"), QStringLiteral("Jul - Sep"), QStringLiteral("Oct - Dec"),
                               QStringLiteral("Jan - Mar")});
    cmbQuarter->setObjectName(QStringLiteral("cmbQuarter"));
    cmbQuarter->installEventFilter(this);
    quarterList = cmbQuarter;
    Text1[3]->setReadOnly(true);
    Text1[1]->setReadOnly(true);
    Text1[1]->hide();
    // Last TAN and last PAN are there to be read; the current TAN and PAN have their own boxes,
    // Text1[14] and Text1[20].
    Text1[17]->setReadOnly(true);
    Text1[19]->setReadOnly(true);
    ChkDedrClear = new QCheckBox(QStringLiteral("Clear Entry"), inner);
    ChkDedrClear->setObjectName(QStringLiteral("ChkDedrClear"));
    CmdAdd = button(inner, QStringLiteral("&Add New..."));
    CmdAdd->setObjectName(QStringLiteral("CmdAdd"));

    int row = 0;
    auto add = [&](const QString& caption, QWidget* w, QWidget* w2 = nullptr) { addCaptionRow(g, inner, row, caption, w, w2); };
    add(QStringLiteral("Previous Year Ended on 31-03-"), Text1[3]);
    add(QStringLiteral("Select Quarter"), cmbQuarter);
    add(QStringLiteral("Name of Company / Person"), Text1[0], CmdAdd);
    add(QStringLiteral("Changes in Deductor or Responsible Person's Details"), Combo1[6]);
    add(QStringLiteral("TAN No"), Text1[14]);
    add(QStringLiteral("Last TAN Number"), Text1[17]);
    add(QStringLiteral("PAN"), Text1[20]);
    add(QStringLiteral("Last PAN "), Text1[19]);
    add(QStringLiteral("Change of Address of TAN since last Return"), Combo1[0]);
    add(QStringLiteral("Branch/ Division"), Text1[16]);
    add(QStringLiteral("Status of Deductor"), Combo1[1]);
    add(QStringLiteral("Last Status of Deductor"), Combo1[7]);
    add(QStringLiteral("Change of Address of Responsible Person since last Return"), Combo1[5]);
    add(QStringLiteral("Name of the Person responsible for paying salary"), Text1[10]);
    add(QStringLiteral("Father's Name of the responsible Person"), Text1[13]);
    add(QStringLiteral("Designation of the person"), Text1[11]);
    add(QStringLiteral("Responsible Person PAN"), Text1[25]);
    addAddressRows(g, inner, row, {.flat = 2, .stateList = 2, .stdCode = 18, .email = 15, .mobile = 21}, QString());
    // The hidden box still gets a place in the layout, in the row below the address block, beside
    // the clear box.
    g->addWidget(Text1[1], row, 1);
    g->addWidget(ChkDedrClear, row, 2);

    // A quarter chosen in any way clears the chosen deductor, so that the
    // header shown is always the one of the quarter on screen.
    connect(cmbQuarter, &QComboBox::currentIndexChanged, this, [this](int) { quarterChosen(); });
    for (int i : {5, 6}) {
        Combo1[size_t(i)]->installEventFilter(this);
        // currentIndexChanged also fires when code sets the index, so Form_Load and
        // ClearDeductorDetails bring the locks up to date just as a choice by the user does.
        connect(Combo1[size_t(i)], &QComboBox::currentIndexChanged, this, [this](int) { LockDeductorFields(); });
    }
    // clicked is sent for the user's click but not for setChecked, so code may tick or untick the
    // box without starting another clearing. The clear boxes of the grid tabs are connected the
    // same way.
    connect(ChkDedrClear, &QCheckBox::clicked, this, [this] { ChkDedrClear_Click(); });
    connect(CmdAdd, &QPushButton::clicked, this, [this] { CmdAdd_Click(); });
    orderDeductorPage({ChkDedrClear, CmdAdd});
    return page;
}

// The deductee and the salary tabs: a grid of employees' rows, its totals,
// and the same row of buttons over the tab's own rows.
QWidget* Frm24_Q_NewLatest::buildEntryPage(const EntryPage& p) {
    // The fields of EntryPage written below refer to the window's own pointers: p is const, yet an
    // assignment such as p.save = ... sets CmdSaveDed or cmdSaveSalary. The two callers list those
    // members by position, so a new field in EntryPage has to be added to both lists at the same
    // place.
    QVBoxLayout* l = nullptr;
    QWidget* page = GridPage(l, p.grid, QString::fromLatin1(p.gridName), p.editor, 1);
    // Taken after GridPage, which fills in p.grid. The handlers below capture this pointer and
    // copies of the other fields but not p itself, because the EntryPage is a temporary of the
    // caller and is gone when the buttons are pressed.
    FlexGrid* grid = p.grid;
    l->addWidget(new QLabel(kHint, page));
    auto* totals = new QHBoxLayout;
    // Each total's label carries its own caption before the figure (the
    // totals are written "Total TDS : 66000.00"), so no caption stands beside it.
    for (const auto& [caption, label] : p.totals) {
        *label = new QLabel(QString::fromLatin1(caption), page);
        (*label)->setObjectName(QStringLiteral("total%1").arg(totals->count()));
        // The label's name was built from count() before this line adds it, so the numbers start
        // at 0: on the salary tab lbltotalsalary is total0 and lbltottax is total1.
        totals->addWidget(*label);
    }
    totals->addStretch(1);
    l->addLayout(totals);
    auto* b = new QHBoxLayout;
    p.clear = new QCheckBox(QStringLiteral("Clear Entries"), page);
    p.import = button(page, QStringLiteral("&Import Excel"));
    // Beside the import: a workbook of the layout it reads, to fill in.
    p.layout = button(page, tds::returns::layoutWorkbookCommand());
    p.newDeductee = button(page, QStringLiteral("New &Deductee..."));
    p.save = button(page, QStringLiteral("&Save"));
    p.form27A = button(page, QStringLiteral("Form 2&7A Details"));
    p.eFile = button(page, QStringLiteral("Generate FV&U..."));
    p.exportRows = button(page, QStringLiteral("Export to E&xcel"));
    b->addWidget(p.clear);
    for (QPushButton* w : {p.import, p.layout, p.newDeductee, p.save, p.form27A, p.eFile, p.exportRows}) b->addWidget(w);
    l->addLayout(b);
    connect(p.clear, &QCheckBox::clicked, this, p.clearClick);
    connect(p.import, &QPushButton::clicked, this, [this, c = p.importCommand] { runCommand(c); });
    // The kind picks the workbook layout: 1 for deductees, 3 for salary. The challan page passes
    // 2, and exportRows numbers its grids the same way, so the three places must stay in step.
    connect(p.layout, &QPushButton::clicked, this, [this, kind = p.importCommand == Command::ImportDeductee ? 1 : 3] {
        WriteCorr24LayoutWorkbook(*this, kind);
    });
    // The deductee master opens on the employee of the current row, whose code is read from column
    // p.deCodeCol. With the heading row current (row 0), or a code that is not above zero, it is
    // opened with code 0 instead.
    connect(p.newDeductee, &QPushButton::clicked, this, [this, grid, col = p.deCodeCol, place = p.newPlace] {
        try {
            const long deCode = grid->Row() >= 1 ? long(whole(grid->TextMatrix(grid->Row(), col))) : 0;
            FrmDedtee::ShowForm(CurDrCode, this, deCode > 0 ? deCode : 0);
        } catch (const std::exception& e) {
            modError::LogError(modError::ErrorText(e), kName + QStringLiteral(" - ") + QString::fromLatin1(place));
        }
    });
    // place is only the name written to the log if saving throws; the string is a literal, so the
    // captured pointer stays valid as long as the window does.
    connect(p.save, &QPushButton::clicked, this, [this, grid, place = p.savePlace] { saveGrid(grid, place); });
    connect(p.form27A, &QPushButton::clicked, this, p.form27AClick);
    // "Generate FV&U...": the rows are stored first, the file written only
    // when they were.
    connect(p.eFile, &QPushButton::clicked, this, [this, grid] {
        if (!storeGrid(grid)) return;
        gridsLoaded();
        Update27ADetails();
        runCommand(Command::EFile);
    });
    connect(p.exportRows, &QPushButton::clicked, this, p.exportClick);
    watchGrid(grid);
    return page;
}

QWidget* Frm24_Q_NewLatest::buildDeducteePage() {
    // The list follows the field order of EntryPage. The 57 is the column of Flx that holds the
    // deductee code for the New Deductee button; it is a plain number, so it has to be changed by
    // hand if columns of that grid are moved.
    return buildEntryPage({Flx, "Flx", TxtGrd, {{"Total TDS :", &lblTDSTot}}, ChkDedClear, cmdImport, cmdDeducteeLayout, CmdNewD,
                           CmdSaveDed, cmd27ADed, cmdEFileDed, cmdExportDeductee, 57, "CmdNewD_Click",
                           "CmdSaveDed_Click", Command::ImportDeductee, [this] { ChkDedClear_Click(); },
                           [this] { cmd27ADed_Click(); }, [this] { cmdExportDeductee_Click(); }});
}

// Built by hand and not through buildEntryPage, because this tab has no buttons for a new
// deductee, Form 27A or the FVU file. Saving and change tracking are the same as on the other grid
// tabs, through saveGrid and watchGrid.
QWidget* Frm24_Q_NewLatest::buildChallanPage() {
    QVBoxLayout* l = nullptr;
    QWidget* page = GridPage(l, Flx1, QStringLiteral("Flx1"), TxtGrd1, 1);
    l->addWidget(new QLabel(kHint, page));
    auto* totals = new QVBoxLayout;
    lblChTDSTot = new QLabel(QStringLiteral("Total Amount of TDS as per Deductee Details : "), page);
    lblChTDSTot->setObjectName(QStringLiteral("lblChTDSTot"));
    totals->addWidget(lblChTDSTot);
    lblChTotDed = new QLabel(QStringLiteral("Total Amount Deposited as per Challan Details : "), page);
    lblChTotDed->setObjectName(QStringLiteral("lblChTotDed"));
    totals->addWidget(lblChTotDed);
    l->addLayout(totals);
    auto* b = new QHBoxLayout;
    ChkChallanClear = new QCheckBox(QStringLiteral("Clear Entries"), page);
    cmdImportChallan = button(page, QStringLiteral("&Import Excel"));
    cmdChallanLayout = button(page, tds::returns::layoutWorkbookCommand());
    CmdSaveChl = button(page, QStringLiteral("&Save"));
    cmdExportChallan = button(page, QStringLiteral("Export to E&xcel"));
    b->addWidget(ChkChallanClear);
    for (QPushButton* p : {cmdImportChallan, cmdChallanLayout, CmdSaveChl, cmdExportChallan}) b->addWidget(p);
    b->addStretch(1);
    l->addLayout(b);
    connect(ChkChallanClear, &QCheckBox::clicked, this, [this] { ChkChallanClear_Click(); });
    connect(cmdImportChallan, &QPushButton::clicked, this, [this] { runCommand(Command::ImportChallan); });
    // Kind 2 is the challan layout, next to 1 and 3 in buildEntryPage.
    connect(cmdChallanLayout, &QPushButton::clicked, this, [this] { WriteCorr24LayoutWorkbook(*this, 2); });
    connect(CmdSaveChl, &QPushButton::clicked, this, [this] { saveGrid(Flx1, "CmdSaveChl_Click"); });
    connect(cmdExportChallan, &QPushButton::clicked, this, [this] { cmdExportChallan_Click(); });
    watchGrid(Flx1);
    return page;
}

QWidget* Frm24_Q_NewLatest::buildForm27A() {
    // The tab is stored before a Form 16 window opens, a print or a file.
    auto stored = [this](Command c) { return storedFirst([this, c] { runCommand(c); }); };
    // The buttons are created inside the callback, while buildForm27APage runs. The connects must
    // therefore stay after this call, when cmdCertgen and the others point to real buttons.
    QWidget* page = buildForm27APage(
        {{10, 15, 15, 0, 0, 0, 10, 0, 15, 100, 7, 200, 15},
         Corr27ACaptions::Salary,
         {"Note: First time Correction please specify original Token and Previous Accepted Token must be same.",
          "Not First Time Correction then check last accepted token no from NSDL site"},
         [this, stored](QWidget* page) {
             cmdCertgen = button(page, QStringLiteral("Form No &16..."));
             cmdCertgenAA = button(page, QStringLiteral("Form No 16&AA"));
             CmdPrintForm24 = button(page, QStringLiteral("Prin&t Form No 24Q"));
             // This call has to come before the list is returned, since the list takes cmdPrint27A
             // and cmdEFile and no other line here sets them. Both get their command wrapped in
             // stored, so the tab's boxes are written before the print or the file reads them.
             addFileButtons(page, stored(Command::Print27A), stored(Command::EFile));
             cmdValidate = button(page, QStringLiteral("&Validate e-File..."));
             return std::vector<QPushButton*>{cmdCertgen, cmdCertgenAA, CmdPrintForm24, cmdPrint27A, cmdEFile, cmdValidate};
         },
         true});
    lblTokenLink->setStyleSheet(QStringLiteral("color: blue"));
    connect(cmdCertgen, &QPushButton::clicked, this, stored(Command::Form16));
    connect(cmdCertgenAA, &QPushButton::clicked, this, stored(Command::Form16AA));
    connect(CmdPrintForm24, &QPushButton::clicked, this, [this] { runCommand(Command::PrintForm24); });
    connect(cmdValidate, &QPushButton::clicked, this, [this] { runCommand(Command::Validate); });
    return page;
}

QWidget* Frm24_Q_NewLatest::buildSalaryPage() {
    // Same field order as on the deductee tab, but with two totals. The deductee code stands in
    // column 96 of flxSal, again a fixed number that must follow the grid's layout.
    return buildEntryPage({flxSal, "flxSal", txtGrd3,
                           {{"Total Salary :", &lbltotalsalary}, {"Total Taxable Amount :", &lbltottax}},
                           ChkSalaryClear, cmdImportSalary, cmdSalaryLayout, CmdNewSD, cmdSaveSalary, cmd27ANew, cmdGenFVU,
                           cmdExportSalary, 96, "CmdNewSD_Click", "CmdSaveSalary_Click", Command::ImportSalary,
                           [this] { ChkSalaryClear_Click(); }, [this] { cmd27ANew_Click(); },
                           [this] { cmdExportSalary_Click(); }});
}

void Frm24_Q_NewLatest::watchGrid(FlexGrid* grid) {
    // Row 0 is the heading, and a change in a grid whose tab is not showing does not count as
    // typing. CmdNext_Click relies on this: LoadDeducteeDetails fills Flx while the challan tab is
    // still current, so the fill does not set gridDirty_ and no question about unsaved changes
    // follows from it.
    connect(grid, &FlexGrid::cellChanged, this, [this, grid](int row, int) {
        if (row >= 1 && grid == currentGrid()) gridDirty_ = true;
    });
    // One menu serves all three grids, so the grid it was opened on is kept in menuGrid_, where
    // the menu handlers look it up. When PopupCorrGridMenu returns false, the grid remembered
    // before stays.
    connect(grid, &FlexGrid::mouseDown, this, [this, grid](Qt::MouseButton b, int x, int y) {
        if (PopupCorrGridMenu(mnuShort, mnuPasteExcel, *grid, b, x, y)) menuGrid_ = grid;
    });
}

void Frm24_Q_NewLatest::buildMenu() {
    // The handlers pair with the menu entries by position: mnuShort is the menu itself, and the
    // six entries after it match the six functions in order. A new entry needs its handler at the
    // same place.
    BuildCorrGridMenu({mnuShort, mnuFillDown, mnuFillSeries, mnuDelRows, mnuClear, mnuFind, mnuPasteExcel}, this,
                      QStringLiteral("Shortcuts"),
                      {[this] { mnuFillDown_Click(); }, [this] { mnuFillSeries_Click(); }, [this] { mnuDelRows_Click(); },
                       [this] { mnuClear_Click(); }, [this] { mnuFind_Click(); }, [this] { mnuPasteExcel_Click(); }});
}

// ---------------------------------------------------------------------------
// Opening, tabs and moves

void Frm24_Q_NewLatest::Form_Load() {
    // FromSalaryReturn is set for as long as the window is worked in; ResetEntryFlags takes it
    // back when the window is left through CmdDone_Click. A failure in this block is logged and
    // the grids are still laid out below.
    try {
        State().FromSalaryReturn = true;
        EnableTab(0);
        Text1[3]->setText(State().PrevEnd);
        // The tag of the year box holds the SRNO of the statement's row in DEDUCTOR_TRANS_CORR,
        // which is how Load27ADetails finds it. "0" stands for no saved correction.
        setText1Tag(3, QStringLiteral("0"));
        Text1_Validate(3);
        FillCorrHeaderLists(headerBoxes());
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), kName + QStringLiteral(" - Form_Load"));
    }
    // The columns are set before SetGrdColor runs, so that the colouring meets grids of their
    // final size.
    hooks_->SetGrdCols();
    SetChlCols();
    hooks_->SetSal_GrdCols();
    SetErrGrdCols();
    hooks_->SetGrdColor();
    cmbTypeReturn->setCurrentIndex(1);
    {
        // Without the blocker a change of index would reach quarterChosen, which clears the chosen
        // deductor, while the window is still being set up.
        const QSignalBlocker b(cmbQuarter);
        cmbQuarter->setCurrentIndex(0);
    }
    lblMsgRevised->setText(DIZO_Main::GetCorrTypeText(State().CorrType));
    // Index 1 is the answer that no header details change: with it CheckDeductor lets an open
    // Combo1[0] pass, where index 0 makes that answer compulsory.
    Combo1[6]->setCurrentIndex(1);
    // Both stay off until there are challan rows to move on from. CmdPrevious_Click turns CmdNext
    // on after loading them, and CmdNext_Click turns CmdSalary on for the fourth quarter.
    CmdNext->setEnabled(false);
    CmdSalary->setEnabled(false);
    try {
        // A state is preselected only when the list has entries. This step and the colours are not
        // essential: if one of them throws, the window opens all the same.
        if (Combo1[2]->count() > 0) Combo1[2]->setCurrentIndex(0);
        LockDeductorFields();
        ApplyColorScheme(this);
    } catch (...) {
    }
    gridDirty_ = false;
}

FlexGrid* Frm24_Q_NewLatest::currentGrid() const {
    // Null means that the tab has no grid with rows to store. askDiscard then lets the user go on
    // without a question, and watchGrid marks nothing as changed.
    switch (SSTab->currentIndex()) {
    case 1: return Flx;
    case 2: return Flx1;
    case 6: return flxSal;
    default: return nullptr;
    }
}

// The grid's rows checked and stored (false when refused or failed, told).
bool Frm24_Q_NewLatest::storeGrid(FlexGrid* grid) {
    // The check for duplicate numbers runs first, and && skips the save when it fails, so rows
    // with a repeated number are not written. A grid other than Flx and Flx1 is taken to be the
    // salary grid, so do not pass null here.
    if (grid == Flx) return hooks_->CheckDupDDRecNo() && hooks_->SaveDeducteeDetails();
    if (grid == Flx1) return hooks_->CheckDupChSrNo() && hooks_->SaveChallanDetails();
    return hooks_->CheckDupSDRecNo() && hooks_->SaveSalaryDetails();
}

// A grid tab's Save button.
void Frm24_Q_NewLatest::saveGrid(FlexGrid* grid, const char* place) {
    try {
        // No message is needed at this point: storeGrid has already told the user why the rows
        // were refused.
        if (!storeGrid(grid)) return;
        gridsLoaded();
        const QString called = grid == Flx ? QStringLiteral("deductee")
                               : grid == Flx1 ? QStringLiteral("challan")
                                              : QStringLiteral("salary");
        // StoredRow is asked row by row, so that the message can tell stored rows from those that
        // are not.
        tds::returns::tellRowsSaved(*grid, [this, grid](int r) { return hooks_->StoredRow(*grid, r); }, called);
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), kName + QStringLiteral("- ") + QString::fromLatin1(place));
    }
}

// The grid's rows read again after its clear box, with its totals.
bool Frm24_Q_NewLatest::reloadGrid(FlexGrid* grid) {
    // The totals and colours are done again even when the read failed, so that they match what the
    // grid now shows. gridsLoaded comes after them, and only for a completed read, so cells they
    // touch do not pass for typing.
    bool loaded = false;
    if (grid == Flx) {
        loaded = hooks_->LoadDeducteeDetails();
        hooks_->Settotals_Deductee();
    } else if (grid == Flx1) {
        loaded = hooks_->LoadChallanDetails();
        hooks_->SetTotals_Challan();
    } else {
        loaded = hooks_->LoadDeducteeDetails_Salary();
        hooks_->SetTotals_Salary(true);
    }
    hooks_->SetGrdColor();
    if (loaded) gridsLoaded();
    return true;
}

// The salary tab left for the tab `to`, its rows stored first; false when
// they were not (told), the move then stops.
bool Frm24_Q_NewLatest::leaveSalaryTab(int to) {
    if (!storeGrid(flxSal)) return false;
    gridsLoaded();
    EnableTab(to);
    return true;
}

// A move between the tabs: `move` says whether it loaded a grid (the totals
// then written are no typing); a failure is logged under `place`.
void Frm24_Q_NewLatest::runMove(const char* place, const std::function<void(bool& loaded)>& move) {
    bool loaded = false;
    try {
        // Pending paints and other events are handled first, but clicks and keys are held back.
        // Otherwise a second click on a move button could start another move inside this one and
        // store or load the same rows twice.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        move(loaded);
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), kName + QStringLiteral(" - ") + QString::fromLatin1(place));
    }
    // Stands outside the try on purpose of order: a move sets loaded as soon as its grid is
    // filled, so this still runs when a later step, such as writing the totals, throws.
    if (loaded) gridsLoaded();
}

void Frm24_Q_NewLatest::LockDeductorFields() { LockCorrHeaderBoxes(headerBoxes()); }

void Frm24_Q_NewLatest::ResetEntryFlags() {
    // Takes back what Form_Load set, and leaves the deductee grid's editor usable.
    State().FromSalaryReturn = false;
    TxtGrd->widget()->setEnabled(true);
}

bool Frm24_Q_NewLatest::CheckDeductor() {
    // The checks stop at the first one that fails, show its message and put the focus on the box
    // concerned. CurDrCode may already have been taken from the name box's tag by then, and it
    // keeps that value even if a later check refuses. An exception counts as a refusal.
    try {
        auto fail = [this](const QString& text, MsgIcon icon, QWidget* focus) { return refuse(this, text, icon, focus); };
        if (!CheckCorrYears(this, Text1)) return false;
        if (CurDrCode == 0) {
            // A deductor picked in the name box carries its code: take it and
            // go on with the checks rather than refuse without a word.
            if (whole(Text1Tag(0)) == 0)
                return fail(QStringLiteral("Select the Deductor."), MsgIcon::Exclamation, Text1[0]);
            CurDrCode = int(whole(Text1Tag(0)));
        }
        const QString tan = Text1[14]->text().trimmed();
        // With no TAN, or with TANAPPLIED in its place, the answers below are not asked for and
        // the header passes.
        if (tan.isEmpty() || tan == QLatin1String("TANAPPLIED")) return true;
        // An open Combo1[0] stops the user only when Combo1[6] is at 0, that is when changed
        // details were declared. With Combo1[6] at 1 and Combo1[0] at -1 the method returns true
        // here, and status, state and the other answers are not looked at.
        if (Combo1[0]->currentIndex() < 0) {
            if (Combo1[6]->currentIndex() == 0)
                return fail(DIZO_Main::SelectYesOrNo(Combo1[0]), MsgIcon::Information, Combo1[0]);
            return true;
        }
        const QString status = QStringLiteral("Select Status of Deductor.");
        if (Combo1[1]->currentIndex() < 0) return fail(status, MsgIcon::Information, Combo1[1]);
        if (Combo1[2]->currentIndex() < 0)
            return fail(QStringLiteral("Select State of Responsible person."), MsgIcon::Information, Combo1[2]);
        if (Combo1[5]->currentIndex() < 0) return fail(DIZO_Main::SelectYesOrNo(Combo1[5]), MsgIcon::Information, Combo1[5]);
        if (Combo1[6]->currentIndex() < 0) return fail(DIZO_Main::SelectYesOrNo(Combo1[6]), MsgIcon::Information, Combo1[6]);
        if (Combo1[7]->currentIndex() < 0) return fail(status, MsgIcon::Information, Combo1[7]);
        return true;
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), kName + QStringLiteral(" - CheckDeductor"));
        return false;
    }
}

void Frm24_Q_NewLatest::CmdNext_Click() {
    runMove("CmdNext_Click", [this](bool& loaded) {
        // Each way out of a tab stores that tab first. An early return leaves the user on the same
        // tab and also skips the challan totals at the end.
        const int tab = SSTab->currentIndex();
        if (tab == 2) {
            if (!hooks_->CheckDupChSrNo()) return;
            // Switched off while rows are stored and read, so that Form 27A cannot be opened on a
            // half-filled deductee grid. Both ways out below set it again: on for quarter indexes
            // 0 to 2, off for 3.
            cmd27ADed->setEnabled(false);
            // A grid that could not be stored or read stops the move, so
            // that nothing half-loaded is saved later.
            if (!hooks_->SaveChallanDetails() || !hooks_->LoadDeducteeDetails()) {
                cmd27ADed->setEnabled(cmbQuarter->currentIndex() != 3);
                return;
            }
            gridsLoaded();
            // Set before the totals and colours are written, so that runMove calls gridsLoaded
            // once more after them.
            loaded = true;
            EnableTab(1);
            hooks_->SetGrdColor();
            Flx->setFocus();
            Flx->select(1, 1);
            hooks_->Settotals_Deductee();
            // Index 3 is Jan - Mar. Only in that quarter does the way lead from the deductees to
            // the salary tab; in the other three it goes straight to Form 27A, so one of the two
            // buttons is on and the other off.
            const bool q4 = cmbQuarter->currentIndex() == 3;
            CmdSalary->setEnabled(q4);
            cmd27ADed->setEnabled(!q4);
        } else if (tab == 3) {
            // From Form 27A the grid is shown as last loaded, without reading the rows again.
            // Update27ADetails returns true when no deductor is chosen, so that case does not
            // block the move.
            if (!Update27ADetails()) return;
            EnableTab(1);
            Flx->setFocus();
        } else if (tab == 6) {
            // The assignment inside the condition is meant: loaded becomes true only when the
            // salary rows were stored and the tab was changed, and a refused store ends the move.
            if (!(loaded = leaveSalaryTab(1))) return;
        }
        hooks_->SetChallanTotalsByMode();
    });
}

void Frm24_Q_NewLatest::CmdPrevious_Click() {
    runMove("CmdPrevious_Click", [this](bool& loaded) {
        const int tab = SSTab->currentIndex();
        // Shared by the ways from the deductor and deductee tabs. The first challan row is
        // selected at its serial number, so row 1 has to exist; SetChlCols starts the grid with 20
        // rows.
        auto toChallans = [this] {
            Label6_3->show();
            EnableTab(2);
            Flx1->setFocus();
            Flx1->select(1, ChSrNo);
        };
        // The four steps of the condition run from left to right and stop at the first that fails,
        // with the deductor tab still showing. The marks are looked up with CurDrCode, CurPrevYear
        // and CurFQuarter only after leaveDeductorPage has succeeded, and the rows are read only
        // after the marks have been dealt with.
        if (tab == 0) {
            // The statement's deduction rows too: the challan tab's totals
            // are theirs, not those of a quarter shown before or of none.
            if (!leaveDeductorPage() ||
                !OfferToTakeInWrittenMarks(Salary24CorrMarks(CurDrCode, CurPrevYear, Tag(), CurFQuarter), kName, this,
                                           kName + QStringLiteral(" - CmdPrevious_Click")) ||
                !hooks_->LoadChallanDetails() || !hooks_->LoadDeducteeDetails())
                return;
            gridsLoaded();
            loaded = true;
            hooks_->SetTotals_Challan();
            hooks_->SetGrdColor();
            toChallans();
            // The challan rows are now loaded, so the way on to the deductees is opened.
            CmdNext->setEnabled(true);
        } else if (tab == 1) {
            // The deductee rows are stored before the challans are read, so the challan tab does
            // not open on top of unsaved deductions.
            if (!storeGrid(Flx) || !hooks_->LoadChallanDetails()) return;
            gridsLoaded();
            loaded = true;
            hooks_->SetTotals_Challan();
            // CmdNext_Click decides on this button afresh when the user comes back to the deductee
            // tab.
            CmdSalary->setEnabled(false);
            toChallans();
        } else if (tab == 3) {
            if (!Update27ADetails()) return;
            EnableTab(2);
            hooks_->SetTotals_Challan();
            Flx1->setFocus();
        } else if (tab == 6) {
            if (!(loaded = leaveSalaryTab(2))) return;
            CmdSalary->setEnabled(false);
        }
        // Reached by the moves that were not stopped: the deductee totals are worked out before
        // the challan totals that depend on the chosen mode are set.
        hooks_->Settotals_Deductee();
        hooks_->SetChallanTotalsByMode();
    });
}

void Frm24_Q_NewLatest::CmdSalary_Click() {
    runMove("CmdSalary_Click", [this](bool& loaded) {
        const int tab = SSTab->currentIndex();
        auto toSalary = [this] {
            EnableTab(6);
            flxSal->setFocus();
        };
        if (tab == 1 || tab == 2) {
            // The tab's rows stored, then the salary rows read.
            if (tab == 1) cmd27ANew->setEnabled(false);
            // The outcome is kept in ok instead of returning at once, so that cmd27ANew is turned
            // on again whether or not the rows could be stored and read.
            const bool ok = storeGrid(tab == 1 ? Flx : Flx1) && hooks_->LoadDeducteeDetails_Salary();
            if (tab == 1) cmd27ANew->setEnabled(true);
            if (!ok) return;
            gridsLoaded();
            loaded = true;
            hooks_->SetGrdColor();
            toSalary();
            hooks_->SetTotals_Salary(true);
            if (tab == 1) hooks_->SetChallanTotalsByMode();
            // The grid's rows laid out before the page first paints: a
            // layout still pending when the grid paints is done in that
            // paint and marks the whole grid to be painted once more.
            flxSal->doItemsLayout();
        } else if (tab == 3) {
            if (!Update27ADetails()) return;
            toSalary();   // the salary rows as they were last loaded
        }
    });
}

bool Frm24_Q_NewLatest::askDiscard() {
    // Returns true when the caller may go on. Staying, or choosing to save when storeGrid refuses,
    // gives false, and gridDirty_ then stays set so that the question comes again next time.
    if (!gridDirty_) return true;
    FlexGrid* grid = currentGrid();
    if (!grid) return true;
    switch (DIZO_Main::AskToSaveChanges(this, SSTab->tabText(SSTab->currentIndex()).remove(u'&'))) {
    case DIZO_Main::UnsavedAnswer::Stay: return false;
    // Only the mark is dropped here; the typed cells stay in the grid until it is loaded again, as
    // CmdPrevious_Click does for challans and deductees when the deductor tab is left.
    case DIZO_Main::UnsavedAnswer::Discard: gridDirty_ = false; return true;
    case DIZO_Main::UnsavedAnswer::Save: break;
    }
    const bool ok = storeGrid(grid);
    if (ok) gridDirty_ = false;
    return ok;
}

void Frm24_Q_NewLatest::cmdDeductorDet_Click() {
    const int tab = SSTab->currentIndex();
    // On the deductor tab itself there is nowhere to go, and the perquisite and error tabs are
    // left out of the moves.
    if (tab == 0 || tab == 4 || tab == 5) return;
    if (!askDiscard()) return;
    EnableTab(0);
    // Back to the state after opening: the challan rows must be loaded again before the other
    // moves are open, since the user may now pick another deductor or quarter.
    CmdNext->setEnabled(false);
    CmdSalary->setEnabled(false);
}

void Frm24_Q_NewLatest::CmdDone_Click() {
    runStep(kName + QStringLiteral(" - CmdDone_Click"), modError::ErrorText, [&] {
        // A refused question leaves the window open with its flags untouched. closeWindow is the
        // last call, so no member is used once the window has been told to close.
        if (!askDiscard()) return;
        ResetEntryFlags();
        closeWindow();
    });
}

void Frm24_Q_NewLatest::CmdAdd_Click() {
    runStep(kName + QStringLiteral(" - CmdAdd_Click"), modError::ErrorText, [&] {
        tds::nonsalary::ShowDeductorMaster(this);
    });
}

QString Frm24_Q_NewLatest::GetQtrEndDate(int quarterIndex) const {
    return frm24q::GetQtrEndDate(State().PrevEnd, quarterIndex);
}

// The Form 27A tab from a grid tab, its rows stored first.
void Frm24_Q_NewLatest::toForm27A(FlexGrid* grid, const char* place) {
    runStep(kName + QStringLiteral(" - ") + QString::fromLatin1(place), modError::ErrorText, [&] {
        // The steps depend on each other: the rows are stored first, so that a refusal keeps the
        // user on the grid tab, then the tab is changed and its boxes filled.
        if (!storeGrid(grid)) return;
        gridsLoaded();
        if (grid == Flx) hooks_->SetChallanTotalsByMode();
        EnableTab(3);
        Load27ADetails();
        // Written after Load27ADetails, so the date for the chosen quarter stands in the box even
        // if the row that was read put another one there.
        txtF27[0]->setText(GetQtrEndDate(cmbQuarter->currentIndex()));
    });
}

void Frm24_Q_NewLatest::cmd27ADed_Click() { toForm27A(Flx, "cmd27ADed_Click"); }

void Frm24_Q_NewLatest::cmd27ANew_Click() { toForm27A(flxSal, "cmd27ANew_Click"); }



std::vector<const QWidget*> Frm24_Q_NewLatest::gridParts() const {
    return {Flx, Flx1, flxSal, TxtGrd->widget(), TxtGrd1->widget(), txtGrd3->widget()};
}

// t1 is the box's index in Text1 and f27 its index in txtF27. The first matching branch changes k
// in place, and a box in none of them takes the key as typed. So m typed into the TAN box (14)
// arrives as M, and M typed into the e-mail box (15) arrives as m. A renumbered box must be moved
// in these sets too.
void Frm24_Q_NewLatest::filterBoxKey(QLineEdit* le, int t1, int f27, int& k) {
    static const std::set<int> digits1{3, 7, 18, 21};
    static const std::set<int> proper1{2, 4, 5, 6, 10, 11, 12, 16};
    static const std::set<int> upper1{14, 17, 20, 25};
    static const std::set<int> digitsF{1, 2, 12};
    if (digits1.count(t1)) DIZO_Main::NumericKey(k, 0, le->text());
    else if (proper1.count(t1)) DIZO_Main::ProperCaseKey(le->text().left(le->cursorPosition()), k);
    else if (upper1.count(t1) || le == txtAckQtr) k = QChar(k).toUpper().unicode();
    else if (t1 == 15) k = QChar(k).toLower().unicode();
    else if (t1 == 1) DIZO_Main::DateMaskKeyDash(le, k);
    else if (digitsF.count(f27)) DIZO_Main::NumericKey(k, 0, le->text());
    else if (f27 == 0 || f27 == 6) DIZO_Main::DateMaskKey(le, k);
}

void Frm24_Q_NewLatest::showCaption() {
    // The year box holds the year in which the financial year ends, so the start is one less: 2024
    // in the box gives "F.Y. - 2023-2024" in the title.
    setWindowTitle(QStringLiteral("Form No 24Q     ") + Text1[0]->text() + QStringLiteral("           F.Y. - ") +
                   QString::number(whole(Text1[3]->text()) - 1) + u'-' + Text1[3]->text() +
                   QStringLiteral(" [ Quarter ") + cmbQuarter->currentText() + QStringLiteral(" ]"));
}

// Leaving the quarter box can only turn the salary button off. Turning it on is left to
// CmdNext_Click, which has stored the challans and loaded the deductees by then.
void Frm24_Q_NewLatest::boxLeft(QWidget* box) {
    // The salary tab is the fourth quarter's alone.
    if (box == cmbQuarter && cmbQuarter->currentIndex() != 3) CmdSalary->setEnabled(false);
}

bool Frm24_Q_NewLatest::Text1_Validate(int index) {
    // Only the year box is checked on leaving; each other index passes without a look.
    return index != 3 || CheckCorrYearEnd(this, Text1, false);
}

// ---------------------------------------------------------------------------
// The statement header

void Frm24_Q_NewLatest::ClearDeductorDetails() {
    // Text1 boxes 0, 1, 3, 14, 17 and 20 are left out of the list below, so the name, the year,
    // the TAN, the last TAN and the PAN survive the clearing. The last PAN, box 19, is emptied.
    for (int i : {0, 1, 2, 5, 7}) Combo1[size_t(i)]->setCurrentIndex(-1);
    Combo1[6]->setCurrentIndex(1);
    cmbMedia->setCurrentIndex(-1);
    cmbTDSAsse->setCurrentIndex(-1);
    for (int i : {2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 18, 19, 21, 22, 23, 24, 25}) Text1[size_t(i)]->clear();
    for (QLineEdit* e : txtF27) e->clear();
    txtAckQtr->clear();
    // With the tag back at "0", Load27ADetails no longer finds the former statement's correction
    // by its SRNO and looks for the filed header.
    setText1Tag(3, QStringLiteral("0"));
}

// The master's status (put there by the pick) stays.
void Frm24_Q_NewLatest::emptyHeaderBoxes(bool) {
    // Remembered around the call, because ClearDeductorDetails sets this combo to -1 with the
    // others.
    const int status = Combo1[1]->currentIndex();
    ClearDeductorDetails();
    Combo1[1]->setCurrentIndex(status);
}

bool Frm24_Q_NewLatest::SaveDeductorDetails() {
    return SaveCorrHeader(headerBoxes(), headerSave(*this), kName + QStringLiteral("- SaveDeductorDetails"));
}

bool Frm24_Q_NewLatest::Load27ADetails() {
    return runStep(kName + QStringLiteral(" - Load27ADetails"), modError::ErrorText, [&] {
        // The saved correction is looked up by its SRNO and wins over the filed header, which is
        // searched by year, deductor, form and quarter. If neither row exists, the boxes stay as
        // they are. From there on rs holds whichever row was found, and corr tells the lines below
        // which kind it is.
        OpenRecordset(QStringLiteral("SELECT * FROM DEDUCTOR_TRANS_CORR WHERE SRNO = ?"), {Value(whole(Text1Tag(3)))});
        tds::db::Recordset rs = Recordset();
        const bool corr = !rs.eof();
        if (!corr) {
            DatagateLib::RecordsetRef filed;
            DataAccess().GetRecordset(
                QString(),
                QStringLiteral("SELECT * FROM DEDUCTOR_TRANS WHERE PREV_YEAR = ? AND DRCODE = ? AND FMNO = ? AND FQUARTER = ?"),
                filed, {CurPrevYear, CurDrCode, Tag(), CurFQuarter});
            if (!filed || filed->eof()) return;
            rs = filed->rows();
        }
        auto t = [&rs](const char* name) { return rs.text(QString::fromLatin1(name)); };
        selectText(cmbMedia, t("MEDIAUSED"), !corr);
        // A filed row whose NOMEDIA is NULL shows 0, while a correction shows the field's text as
        // it is.
        txtF27[3]->setText(!corr && rs.field(QStringLiteral("NOMEDIA")).isNull() ? QStringLiteral("0") : t("NOMEDIA"));
        selectText(cmbTDSAsse, t("ETDSASS"), !corr);
        showForm27ARow(rs, cmbTypeReturn);
        // For a correction the number is filled up with zeros to 15 characters; a filed number is
        // shown as it was stored.
        txtF27[2]->setText(corr ? modetds::PadText(t("RRRNum"), 15, QStringLiteral("0"), 1) : t("RRRNum"));
        // These two fields are taken from a correction only. For a filed row the boxes keep what
        // they had, since its own number already went into txtF27[2] as the original.
        if (corr) {
            txtF27[8]->setText(t("LastRRRNum"));
            txtAckQtr->setText(t("QtrAckNo"));
        }
        txtF27[11]->setText(t("CITAddr"));
        txtF27[9]->setText(t("CITCity"));
        txtF27[10]->setText(t("CITPin"));
    });
}

bool Frm24_Q_NewLatest::Update27ADetails() {
    // With no deductor or no year there is no statement to write to. That counts as success, so
    // that the moves which store this tab first are not blocked.
    if (CurDrCode == 0 || whole(CurPrevYear) == 0) return true;
    return UpdateCorr27A(headerBoxes(), headerSave(*this), {.trimLists = true, .withDIZOAss = true},
                         kName + QStringLiteral(" - Update27ADetails"));
}

// ---------------------------------------------------------------------------
// Clear boxes

bool Frm24_Q_NewLatest::clearRows(const QString& table, bool byForm, const char* place) {
    // The rows of one deductor, year and quarter are cleared. byForm adds the form tag to the key:
    // it is given for DEDUCTOR_TRANS_CORR and CHALLAN_TRANS_CORR, and left out for the two tables
    // whose names begin with 24_.
    return ClearCorrRows(table, {CurDrCode, CurPrevYear, byForm ? std::optional(Tag()) : std::nullopt, std::nullopt, CurFQuarter},
                         kName + QStringLiteral(" - ") + QString::fromLatin1(place));
}

bool Frm24_Q_NewLatest::ClearDeductorCorr() {
    // clearRows takes its year from CurPrevYear, so the year in the box is put there for this one
    // call and the former value is restored whether or not the delete succeeded.
    const QString saved = CurPrevYear;
    CurPrevYear = QString::number(whole(Text1[3]->text()));
    const bool ok = clearRows(QStringLiteral("DEDUCTOR_TRANS_CORR"), true, "ClearDeductorCorr");
    CurPrevYear = saved;
    return ok;
}
bool Frm24_Q_NewLatest::ClearDeducteeCorr() {
    return clearRows(QStringLiteral("24_DEDUCTEE_TRANS_CORR"), false, "ClearDeducteeCorr");
}
bool Frm24_Q_NewLatest::ClearChallanCorr() { return clearRows(QStringLiteral("CHALLAN_TRANS_CORR"), true, "ClearChallanCorr"); }
bool Frm24_Q_NewLatest::ClearSalaryCorr() {
    return clearRows(QStringLiteral("24_SALARY_TRANS_CORR"), false, "ClearSalaryCorr");
}

void Frm24_Q_NewLatest::ChkDedrClear_Click() {
    // Two steps are handed over: the delete of the saved correction, and the emptying of the boxes
    // that showed it.
    clearDeductorPage(ChkDedrClear, QStringLiteral("DIZO"), [this] { return ClearDeductorCorr(); },
                      [this] { ClearDeductorDetails(); });
}

// A grid tab's clear box: the tab's filed rows shown again.
// A grid tab's clear box: the tab's filed rows shown again.
void Frm24_Q_NewLatest::clearGridTab(QCheckBox* box, const std::function<bool()>& clear, FlexGrid* grid) {
    clearPage(box, clearQuestion(), QStringLiteral("DIZO"), clear, [this, grid] { return reloadGrid(grid); }, grid);
}

void Frm24_Q_NewLatest::ChkDedClear_Click() { clearGridTab(ChkDedClear, [this] { return ClearDeducteeCorr(); }, Flx); }

void Frm24_Q_NewLatest::ChkChallanClear_Click() {
    clearGridTab(ChkChallanClear, [this] { return ClearChallanCorr(); }, Flx1);
}

void Frm24_Q_NewLatest::ChkSalaryClear_Click() {
    clearGridTab(ChkSalaryClear, [this] { return ClearSalaryCorr(); }, flxSal);
}

// ---------------------------------------------------------------------------
// Challan grid layout

void Frm24_Q_NewLatest::SetChlCols() {
    runStep(kName + QStringLiteral("- SetChlCols"), modError::ErrorText, [&] {
        TxtGrd1->hide();
        Flx1->clear();
        Flx1->clearStyles();
        // These members are the column numbers that the rest of the class uses, as in
        // Flx1->select(1, ChSrNo). They run from 0 to 39 and must match the order of the cols
        // table below: a column put in the middle means renumbering the ones after it and adding
        // its entry at the same place.
        Updt_Code = 0; ChSrNo = 1; SecCode = 2; AmtDed = 3; SurChg = 4; Cess = 5; Interest = 6; Fee = 7; Others = 8;
        TotDeposit = 9; ChqNo = 10; BBC = 11; DtTrans = 12; ChNo = 13; BookEntry = 14; RecNo24G = 15; DDOSeqNo = 16;
        TypPay = 17; MinorHeadofChln = 18; Remarks = 19; ChqDt = 20; BankName = 21; TaxAppl = 22; TDSINTERESTAMT = 23;
        TDSOTHERSAMT = 24; TDSTotTaxDepo = 25; TDSIncomeTax = 26; TDSSurCharge = 27; TDSCess = 28; ChlSRNO = 29;
        LastTotTaxDep = 30; LastBSRCode = 31; LastDateTaxDepo = 32; LastTrChNo = 33; LastRecNo24G = 34;
        LastDDOSeqNo = 35; CorrTotTaxDepo = 36; CorrIncomeTax = 37; CorrSurcharge = 38; CorrCess = 39;
        // Row 0 is the heading, so 20 rows leave 19 for entries.
        Flx1->setRows(20);
        Flx1->setCols(kChallanCols);
        Flx1->setRowHeight(0, 850);
        Flx1->setHeaderWordWrap(true);
        Flx1->setEditable(false);
        for (int c = 0; c < Flx1->Cols(); ++c) Flx1->setFixedAlignment(c, Qt::AlignCenter);
        const Qt::Alignment C = Qt::AlignCenter, R = Qt::AlignRight | Qt::AlignVCenter, L = Qt::AlignLeft | Qt::AlignVCenter,
                            G = Qt::AlignVCenter;
        struct Col { const char* heading; int width; Qt::Alignment align; };
        // The place in the table is the column number: the tenth entry, "Total Tax Deposit",
        // belongs to TotDeposit = 9. A width of 0 hides a column whose value the code still needs,
        // as with "Internal SerialNo" in ChlSRNO = 29.
        const Col cols[kChallanCols] = {
            {"Updation Mode for Challan (Add/Update)", 1400, C}, {"Sr. No.", 1000, C}, {"Section Code", 1200, C},
            {"TDS Rs", 1500, R}, {"SurCharge Rs", 1500, R}, {"Education Cess", 1500, R}, {"Interest", 1500, R},
            {"Fee", 1500, R}, {"Others", 1500, R}, {"Total Tax Deposit", 1500, R}, {"Cheque / DD No.", 1000, L},
            {"BSR Code", 1200, L}, {"Date on which Tax Deposited", 1300, L}, {"Challan No.", 1200, L},
            {"TDS deposited by Book Entry", 1500, C}, {"Receipt No of  24G", 1500, L}, {"DDO Sequence No", 1500, L},
            {"Minor Head of Challan", 3000, L}, {"Minor Head of Challan Code", 1200, C}, {"Remarks", 2500, L},
            {"Bank Cheque Date", 1300, L}, {"Bank Name", 2500, L}, {"Type of Tax Applicable", 2500, L},
            {"TDS Interest Amount", 0, R}, {"TDS Others Amount", 0, R},
            {"Total Tax Deposit Amount as per Deductee Annexure", 1800, R}, {"TDS Income Tax", 1800, R},
            {"TDS Surcharge", 1400, R}, {"TDS Cess", 1500, R}, {"Internal SerialNo", 0, G},
            {"Last Total Tax Deposited", 1500, R}, {"Last Bank-Branch Code", 1200, C},
            {"Last Date of Bank Challan / Transfer Voucher", 1300, C}, {"Last Transfer Voucher No", 1200, C},
            {"Last Receipt No of  24G", 1500, L}, {"Last DDO Sequence No", 1500, L},
            {"Total Tax Deposit Amount as per Deductee Annexure in Correction", 1800, G},
            {"TDS Income Tax in Correction", 1800, G}, {"TDS Surcharge in Correction", 1500, G},
            {"TDS Cess in Correction", 1500, G},
        };
        for (int c = 0; c < kChallanCols; ++c) {
            Flx1->setTextMatrix(0, c, QString::fromLatin1(cols[c].heading));
            Flx1->setColAlignment(c, cols[c].align);
            Flx1->setColWidth(c, cols[c].width);
        }
        // The lists offer fixed texts for these columns, so code that compares a cell with one of
        // them has to use the same spelling.
        Flx1->setColComboList(Updt_Code, QStringLiteral("Add|Update"));
        Flx1->setColComboList(BookEntry, QStringLiteral("Y|N"));
        Flx1->setColComboList(TaxAppl, QStringLiteral("Company Deductees|Non Company Deductees"));
        DIZO_Main::SetMinorHeadList(*Flx1, TypPay);
    });
}

// ---------------------------------------------------------------------------
// Exports

// A grid's rows into a workbook in the layout of its tab's import, which
// reads it back (the grid tabs' rows stored first); the file written, ""
// when none was.
QString Frm24_Q_NewLatest::exportRows(FlexGrid* grid, const char* file, const char* place) {
    try {
        if (grid != Flx1) {
            if (!storeGrid(grid)) return QString();
            gridsLoaded();
        }
        // The same context describes the sheet to be written and the import layout handed over
        // with it. The headings come from row 0 of the grid, so a heading changed there changes
        // the file and its layout together.
        Corr24ImportContext ctx;
        ctx.kind = grid == Flx ? 1 : grid == Flx1 ? 2 : 3;
        ctx.drCode = CurDrCode;
        for (int col = 0; col < grid->Cols(); ++col) ctx.headings << grid->TextMatrix(0, col);
        return tds::returns::exportSheet(this, QString::fromLatin1(file), Corr24ExportedSheet(ctx, *grid),
                                         Corr24SheetImport(ctx));
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), kName + QStringLiteral(" - ") + QString::fromLatin1(place));
        return QString();
    }
}

QString Frm24_Q_NewLatest::cmdExportDeductee_Click() {
    return exportRows(Flx, "Form24DedRevExport.xlsx", "cmdExportDeductee_Click");
}

// The row keys stay out of the file.
QString Frm24_Q_NewLatest::cmdExportChallan_Click() {
    return exportRows(Flx1, "Form24ChRevExport.xlsx", "cmdExportChallan_Click");
}

QString Frm24_Q_NewLatest::cmdExportSalary_Click() {
    return exportRows(flxSal, "Form24SalRevExport.xlsx", "cmdExportSalary_Click");
}

// ---------------------------------------------------------------------------
// Grid menu

void Frm24_Q_NewLatest::mnuFillDown_Click() {
    // menuGrid_ is null until the menu has been opened on a grid, and the handlers then do
    // nothing.
    runStep(kName + QStringLiteral(" - mnuFill_Down_Click"), modError::ErrorText, [&] {
        if (menuGrid_) tds::returns::menuFillDown(*menuGrid_);
    });
}

void Frm24_Q_NewLatest::mnuFillSeries_Click() {
    runStep(kName + QStringLiteral(" - mnuFill_Series_Click"), modError::ErrorText, [&] {
        if (menuGrid_) frmSeries::ShowSeriesWindow(this, menuGrid_);
    });
}

void Frm24_Q_NewLatest::mnuFind_Click() {
    runStep(kName + QStringLiteral(" - mnuFind_Click"), modError::ErrorText, [&] {
        if (menuGrid_) frmFind::ShowFindWindow(this, menuGrid_);
    });
}

void Frm24_Q_NewLatest::mnuClear_Click() {
    runStep(kName + QStringLiteral(" - mnuClear_Click"), modError::ErrorText, [&] {
        if (menuGrid_) tds::returns::menuClearSelection(this, *menuGrid_);
    });
}

void Frm24_Q_NewLatest::mnuDelRows_Click() {
    runStep(kName + QStringLiteral(" - mnuDelRows_Click"), modError::ErrorText, [&] {
        // Held in a local, so that all the selected rows are deleted from the grid the menu was
        // opened on, and the captured pointer does not depend on menuGrid_ while the deletes run.
        FlexGrid* g = menuGrid_;
        if (!g) return;
        // A row is emptied only when its delete succeeded; the routine told
        // the user why the others stay.
        tds::returns::menuDeleteRowsEach(this, *g, [this, g](int row) { return hooks_->DeleteStoredRow(*g, row); });
    });
}

void Frm24_Q_NewLatest::mnuPasteExcel_Click() {
    try {
        // The first column of the copied block down the current column.
        if (menuGrid_) tds::returns::menuPasteExcel(*menuGrid_);
    } catch (...) {
    }
}

void RegisterSalaryCorrectionWindow() {
    // The challan and deductee tabs, unless another set was installed.
    if (!Frm24_Q_NewLatest::HasHooksFactory())
        Frm24_Q_NewLatest::SetHooksFactory([](Frm24_Q_NewLatest& w) { return std::make_unique<Corr24Pages>(w); });
    // The hooks factory is set before the window is registered, because the constructor makes its
    // hooks at once. A factory installed earlier is kept, so a different set of pages has to be
    // installed before this function runs.
    RegisterSalaryCorrectionImports();
    registerCorrectionWindow(QStringLiteral("FORM24Q4"),
                             [](QWidget* parent) { return std::make_unique<Frm24_Q_NewLatest>(parent); });
}

} // namespace tds::revised
