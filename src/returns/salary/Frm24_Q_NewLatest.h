#pragma once
// Frm24_Q_NewLatest: the editor of one quarterly salary statement (Form 24Q)
// of one deductor, year end and quarter; ribbon command 4009.
//
// Pages (one showing at a time; the window changes them itself, its tab strip
// is never shown):
//   0 "Deductor Details"            deductor, responsible person, year, quarter
//   1 "Deductee Details"            employee deduction grid flx (editor TxtGrd)
//   2 "Challan Details"             challan grid Flx1 (editor TxtGrd1)
//   3 "Form No. 27A Details"        Form 27A boxes; print, e-file, validate
//   4 "Perquisite Details"          grid Flx2 (editor TxtGrd2); never shown
//   5 "Error Checking Result"       grid flxerr; never shown
//   6 "Salary Details (Financial Year)"  grid flxSal (editor txtGrd3)
// "C&hallan" leads from the deductor page to the challans, "&Deductee" from
// there to the employee deductions, then "Form 2&7A Details" (quarters 1 to
// 3) or "Sa&lary" (quarter 4). Every page is checked and stored when left;
// a check or save that fails keeps the page.
//
// This window holds the deductor and Form 27A pages and their row in
// DEDUCTOR_TRANS, the workbook import, paste and export of the grids and the
// prints of Form 27A and the ITNS 281 challan.
//
// HOOKS FOR THE GRID PAGES. The grids' layouts, loaders, savers, checks and
// totals live with the grid pages and plug in through `hooks` (Frm24Hooks
// below); the window calls them where its navigation, import and prints need
// them. A page installs itself on every new window with
//
//     Frm24_Q_NewLatest::addExtension([](Frm24_Q_NewLatest& w) {
//         w.hooks.LoadDeducteeDetails = [&w] { ... fill w.flx ... };
//         w.hooks.SaveDeducteeDetails = [&w] { ...; return true; };
//         QObject::connect(w.flx, &tds::ui::FlexGrid::keyPress, ...);
//     });
//
// An extension runs in the window's constructor, after the controls exist
// and before the window loads (so its layout hooks lay the grids out). A
// hook left empty does nothing (a check or save left empty passes); the
// layout hooks start with plain layouts that give each grid its columns and
// captions (see Frm24Columns.h). The controls are public members under their
// form names, for the pages to reach. The statement being edited is in
// DeductorCode, GroupCode, PrevYear and QuarterNo, set when the deductor
// page is left.
#include <array>
#include <functional>
#include <QComboBox>
#include <QPointer>
#include <QString>
#include <QWidget>
#include "platform/report/reporthost.h"
#include "returns/common/GridImport.h"
#include "shell/UnsavedChanges.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QProgressBar;
class QPushButton;
class QGridLayout;
class QBoxLayout;

namespace tds::ui {
class FlexGrid;
class CellEditor;
class TabDialog;
} // namespace tds::ui

namespace tds::salary {

// A drop-down list that tells when its list opens (the quarter list forgets
// the chosen deductor then).
class DropDownCombo : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
signals:
    void dropDown();
};

// The two editions of the window. The quarterly editor (command 4009) keeps
// the salary details of the year on a page of their own; the older editor
// `Frm24_Q` (the workspace's "&New") prepares quarters 1 to 3 only and keeps
// the salary figures in hidden columns of the deduction rows (48 columns)
// beside a 20-column challan grid. Both share every procedure of this
// window; what differs is said by the edition and the column numbers below.
enum class Frm24Edition { Quarterly, Older };

// The grid columns the window itself addresses (navigation checks, prints,
// exports); -1 where the edition's grid has no such column.
struct Frm24WindowColumns {
    int dedCount, dedChSrNo, dedPayDate, dedDedDate, dedAmtPaid, dedTotTaxDed;
    int chlCount, chlSrNo, chlSecCode, chlTDS, chlSurcharge, chlCess, chlInterest, chlFee, chlOthers,
        chlTotDeposit, chlChqNo, chlBankName, chlChqDate, chlDepDate, chlMinorHeadCode, chlTaxAppl,
        chlInternalSrNo;
    static const Frm24WindowColumns& quarterly();
    static const Frm24WindowColumns& older();
};

struct Frm24Hooks {
    // Grid layouts: run when the window loads (and by the pages' own loaders).
    std::function<void()> SetGrdCols, SetChlCols, SetPerqCols, SetSal_GrdCols;
    // Shading of the computed columns of the deductee, challan and salary grids.
    std::function<void()> SetGrdColor;

    // Loads of the pages the navigation shows.
    std::function<void()> LoadDeducteeDetails;   // flx from 24_DEDUCTEE_TRANS
    std::function<void()> LoadChallanDetails;    // Flx1 from CHALLAN_TRANS (FMNO "24")
    // The salary page's filling, run by "Sa&lary" after SetSal_GrdCols and
    // before the page shows (employees seeded, stored rows loaded).
    std::function<void()> LoadSalaryPage;

    // Saves of a page: true when stored; false (after the save told the
    // user) keeps the page showing.
    std::function<bool()> SaveDeducteeDetails, SaveChallanDetails, SaveSalaryDetails;
    // Checks that show their own message and place the cursor; false keeps
    // the page.
    std::function<bool()> CheckDupDDRecNo, CheckDupChSrNo, CheckDupSDRecNo;

    // Totals.
    std::function<void()> SetTotals;             // deductee rows and total labels
    std::function<void()> SetTotals_Challan;     // challan "Total Tax Deposit" and its label
    std::function<void()> SetChlDedTotals;       // per-challan sums of the deductee rows
    std::function<void(int row)> SetTotals_Salary;   // -1: every salary row

    // Commands of the statement file and the grids' own commands.
    std::function<void()> cmdEFile_Click, cmdValidate_Click;   // Form 27A page
    std::function<void()> CmdNewD_Click;                       // "New &Deductee..."
    std::function<void()> mnuVerifyPAN_Click;                  // pop-up "Verify PAN"
};

class Frm24_Q_NewLatest : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kName = "Frm24_Q_NewLatest";
    static constexpr const char* kOlderName = "Frm24_Q";

    explicit Frm24_Q_NewLatest(QWidget* parent = nullptr, Frm24Edition edition = Frm24Edition::Quarterly);
    ~Frm24_Q_NewLatest() override;

    Frm24Edition edition() const { return edition_; }
    bool older() const { return edition_ == Frm24Edition::Older; }
    // "Frm24_Q_NewLatest" or "Frm24_Q": the window's name in logged places.
    QString windowName() const;
    // The columns of this edition's grids.
    const Frm24WindowColumns& cols() const { return *cols_; }

    using Extension = std::function<void(Frm24_Q_NewLatest&)>;
    // Runs on every window made after the call (see the header comment).
    static void addExtension(Extension extension);
    static void clearExtensions();   // tests

    // The one open window (of each edition), or nullptr.
    static Frm24_Q_NewLatest* openWindow();
    static Frm24_Q_NewLatest* openOlderWindow();
    // What the workspace's "&New" does: the open older editor (tag and
    // caption given again, brought forward), or a new one shown inside the
    // main window. DIZO_Main::FromSalaryReturn is set by the caller.
    static Frm24_Q_NewLatest* ShowOlderEditor(const QString& tag, const QString& caption);
    // What command 4009 does: the open window, or a new one, shown inside the
    // main window with the form tag and caption given.
    static Frm24_Q_NewLatest* ShowEditor(const QString& tag, const QString& caption);

    // A caption ("Loading...", "Saving...") in the status label; "" hides
    // the label and the progress bar. The progress bar's value, shown.
    void showStatus(const QString& caption);
    void showProgress(int value, int maximum);

    Frm24Hooks hooks;

    // ---- the statement (window state)
    QString FormTag = QStringLiteral("24");   // FMNo of the statement's rows
    int DeductorCode = 0;       // DrCode of the chosen deductor, 0 none
    int GroupCode = 0;          // its GCODE, 0 none
    QString PrevYear;           // year end kept when the deductor page is left
    int QuarterNo = 0;          // 1 to 4 (0 before any quarter was recorded)

    // ---- navigation and shell
    void EnableTab(int page);
    void FrameEnable(int page);
    int currentPage() const;
    void CmdPrevious_Click();   // "C&hallan"
    void CmdNext_Click();       // "&Deductee"
    void CmdSalary_Click();     // "Sa&lary"
    void cmdDeductorDet_Click();// "D&eductor"
    void cmdDed27ANew_Click();  // deductee page "Form 2&7A Details"
    void cmd27ANew_Click();     // salary page "Form 2&7A Details"
    void CmdDone_Click();       // "&Close"
    void cmdDedGenFVU_Click();  // older deductee page "Generate FV&U..."
    // Opens a grid's floating editor over its current cell: the cell's text
    // (or the one above when empty), replaced by the typed character unless
    // it is a space.
    void Set_Text(tds::ui::FlexGrid* grid, tds::ui::CellEditor* editor, int keyAscii, bool rightAligned);
    // The row gap of the form pages by the screen.
    void SetControlSize();
    // Row gap between the fields of the deductor page, in twips, for a
    // screen of that many pixels in height (Form 27A rows take 5 more).
    static int rowGapTwips(int screenHeightPixels);

    // ---- deductor page
    void Text1_KeyDown(int index, int key, Qt::KeyboardModifiers modifiers);
    // The deductor pick list's answer taken ("" = cancelled: nothing).
    void DeductorPicked(const QString& answer);
    void QuarterChosen();
    bool CheckQtrEntry();
    bool CheckDeductor();
    void LoadDeductorDetails();
    // Stores the deductor page with the Form 27A boxes; false (after the
    // logger told the user) when nothing was stored.
    bool SaveDeductorDetails();
    // Text1(1) from the year box; false (with the message) for a year box
    // longer than four characters.
    bool Text1_Validate();
    void UpdateCaption();
    bool checkResponsiblePan();   // Text1(23) on leaving
    // The quarter's last day (position 0 to 3 of cmbQuarter) as dd/mm/yyyy.
    static QString GetQtrEndDate(int quarterIndex);

    // ---- Form 27A page
    void Load27ADetails();
    // Writes the Form 27A boxes into the statement's row; false when a row
    // should have been written and was not.
    bool Update27ADetails();
    void cmbRetrnFiledEarlier_Click();
    void checkDateBox(QLineEdit* box);   // "Period Ending Date:" and "Date:" on leaving

    // ---- workbook import, paste, export (grids: 1 flx, 2 Flx1, 3 flxSal)
    void ImportFromExcel(tds::ui::FlexGrid* grid, int kind);
    // The sheet of a kind as this edition's import reads it (its layout, its
    // period, "Empty Workbook" named in its refusals).
    tds::returns::SheetImport sheetImport(int kind) const;
    // "Empty Workbook" beside the import of a kind: a workbook of its layout
    // with an example row, which the import takes back.
    void cmdLayout_Click(int kind);
    // The older editor's import buttons: the kind (1 deductees, 2 challans),
    // then the "&Download" menu at the pointer; "from &Excel" shows the
    // workbook tips, then imports; "from &Database File (DBF)" only says it
    // is not there yet.
    void cmdImportOlder_Click(int kind);
    void mum_Excel_Click();
    void mum_Layout_Click();   // "Empty Workbook" of the menu's kind
    void mun_DBF_Click();
    // The tips box before a workbook import (kind 0: workbooks).
    void ShowImportTips(int kind);
    void mnuPasteExcel_Click();
    void exportGrid(int page);
    // The grid of a page for paste and export (nullptr for pages without).
    tds::ui::FlexGrid* gridOfPage(int page) const;
    // Opens the grids' pop-up menu for a right click on the grid.
    void showShortcutMenu(tds::ui::FlexGrid* grid, int x, int y);

    // ---- prints
    void cmdPrint27A_Click();
    void mnuPrintChallan_Click();
    void PrintChallan();
    // Where the prints go: the preview (the default), or a PDF file.
    void setReportOutput(tds::report::Destination destination, const QString& pdfPath = QString());

    // ---- controls (form names; the indexes of Text1, Combo1 and txtF27 are
    // the form's control-array indexes)
    tds::ui::TabDialog* SSTab = nullptr;
    std::array<QWidget*, 7> Frame{};
    std::array<QLineEdit*, 24> Text1{};
    std::array<QComboBox*, 6> Combo1{};       // 0, 1, 2 and 5
    DropDownCombo* cmbQuarter = nullptr;
    std::array<QLineEdit*, 13> txtF27{};
    QComboBox* cmbMedia = nullptr;
    QComboBox* cmbTDSAsse = nullptr;
    QComboBox* cmbTypeReturn = nullptr;
    QComboBox* cmbRetrnFiledEarlier = nullptr;
    QLineEdit* txtFileAck = nullptr;
    QLabel* lblTokenEarlier = nullptr;        // "Token no. of previous regular statement"

    tds::ui::FlexGrid* flx = nullptr;
    tds::ui::FlexGrid* Flx1 = nullptr;
    tds::ui::FlexGrid* Flx2 = nullptr;
    tds::ui::FlexGrid* flxerr = nullptr;
    tds::ui::FlexGrid* flxSal = nullptr;
    tds::ui::CellEditor* TxtGrd = nullptr;
    tds::ui::CellEditor* TxtGrd1 = nullptr;
    tds::ui::CellEditor* TxtGrd2 = nullptr;
    tds::ui::CellEditor* txtGrd3 = nullptr;

    QPushButton* cmdDeductorDet = nullptr;
    QPushButton* CmdPrevious = nullptr;
    QPushButton* CmdNext = nullptr;
    QPushButton* CmdSalary = nullptr;
    QPushButton* CmdDone = nullptr;

    QPushButton* CmdNewD = nullptr;
    QPushButton* CmdSaveDed = nullptr;
    QPushButton* cmdDed27ANew = nullptr;
    QPushButton* cmdDedGenFVU = nullptr;      // kept hidden
    QPushButton* cmdDeducteeExportExcel = nullptr;
    QPushButton* cmdImport = nullptr;
    QPushButton* cmdDeducteeLayout = nullptr;
    QLabel* lblDedAmtPaid = nullptr;
    QLabel* lblTotTDS = nullptr;
    QLabel* lblTotSurcharge = nullptr;
    QLabel* lblTDSTot = nullptr;
    QLabel* lblTotEdCess = nullptr;
    QLabel* lblTotChallan = nullptr;

    QPushButton* CmdSavechl = nullptr;
    QPushButton* cmdChallanExport = nullptr;
    QPushButton* cmdImportChallan = nullptr;
    QPushButton* cmdChallanLayout = nullptr;
    QLabel* lblChTotDed = nullptr;
    QLabel* lblChTDSTot = nullptr;

    QPushButton* cmdPrint27A = nullptr;
    QPushButton* cmdEFile = nullptr;
    QPushButton* cmdValidate = nullptr;

    QPushButton* cmdSaveSalary = nullptr;
    QPushButton* cmd27ANew = nullptr;
    QPushButton* cmdGenFVU = nullptr;         // kept hidden
    QPushButton* cmdSalExportExcel = nullptr;
    QPushButton* cmdImportSalary = nullptr;
    QPushButton* cmdSalaryLayout = nullptr;
    QCheckBox* ChkSalClear = nullptr;
    QLabel* LblHelp = nullptr;
    QLabel* lbltotalsalary = nullptr;
    QLabel* lbltottax = nullptr;

    QProgressBar* pbr = nullptr;
    QLabel* lblStat = nullptr;
    QFrame* picTip = nullptr;
    QLabel* lblTip = nullptr;

    QMenu* mnuShort = nullptr;
    QAction* mnuPasteExcel = nullptr;
    QAction* mnuPrintChallan = nullptr;
    QAction* mnuVerifyPAN = nullptr;
    QAction* mnuVerifySeparator = nullptr;
    // The older editor's import menu.
    QMenu* mun_Download = nullptr;
    QAction* mum_Excel = nullptr;
    QAction* mum_Layout = nullptr;   // "Empty Workbook"
    QAction* mun_DBF = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Closing (Close, the workspace's tab, the main window) asks about the
    // unsaved edits of the page showing.
    void closeEvent(QCloseEvent* event) override;

private:
    // The page showing: its name in the question about unsaved edits, what
    // it shows kept (just loaded or stored), its store as the moves do it
    // (false: refused or failed, told), and the question before it is left
    // (false: the user stays).
    QString shownPageName() const;
    void keepShownPage();
    bool saveShownPage();
    bool leaveShownPage();
    DIZO_Main::KeptPage keptPage_;
    // The row gap of the two form pages: the screen's, on every visit.
    void fitRowGaps();
    void buildPages();
    void applyOlderEdition();
    void olderPrevious();
    void olderNext();
    void showOlderDeductees();
    QWidget* buildDeductorPage();
    QWidget* buildGridPage(int page);
    QWidget* buildForm27APage();
    void wireControls();
    void installDefaultLayouts();
    void Form_Load();
    void Form_KeyDown(QObject* watched, QEvent* event, bool* handled);
    bool isGridOrEditor(QObject* o) const;
    void logError(const std::exception& e, const char* place) const;
    void logError(const QString& message, const char* place) const;
    bool validateGridDates(tds::ui::FlexGrid* grid, const QList<int>& columns);
    void takeStatementFromDeductorPage();
    // Leaving a page for another: the deductor page's check and stored
    // header; the deduction or salary page's dates, record numbers and
    // stored rows. False where a step stopped (and said why).
    bool storeDeductorPage();
    bool storeDeducteePage();
    bool storeSalaryPage();
    // Form 27A's quarter end and its stored page.
    void loadForm27APage();
    // "Form 2&7A Details" of a grid page: the page's store, then Form 27A;
    // a failure is logged at `place`.
    void showForm27APage(bool (Frm24_Q_NewLatest::*store)(), const char* place);
    // The focus in a grid, on the first data row when it was on none.
    static void focusGrid(tds::ui::FlexGrid* grid, int col);
    // A new window's tag and caption, shown inside the main window.
    static void showInMainWindow(Frm24_Q_NewLatest* w, const QString& tag, const QString& caption);
    void arrangeDeducteeButtons();
    void clearForm27A();
    void runPrint(const QString& reportFile, const QString& title, const QStringList& formulas,
                  bool reset);

    // hooks called through these, so an empty one does nothing / passes
    void call(const std::function<void()>& f) const { if (f) f(); }
    bool check(const std::function<bool()>& f) const { return f ? f() : true; }

    Frm24Edition edition_ = Frm24Edition::Quarterly;
    const Frm24WindowColumns* cols_ = nullptr;
    int loadHeight_ = 0;
    int importKind_ = 0;          // the older editor's last import button (1 or 2)
    QGridLayout* deductorRows_ = nullptr;
    QGridLayout* form27ARows_ = nullptr;
    int rowGapPixels_ = 0;         // the gap the screen's height asks for
    bool fittingRows_ = false;
    QBoxLayout* dedButtons1_ = nullptr;
    QBoxLayout* dedButtons2_ = nullptr;
    tds::report::Destination output_ = tds::report::Destination::Preview;
    QString pdfPath_;
    QPoint tipDragStart_;
    bool tipDragging_ = false;
};

} // namespace tds::salary
