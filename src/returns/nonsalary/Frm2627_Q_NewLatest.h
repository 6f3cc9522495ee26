#pragma once
// The quarterly non-salary statement editor: one window for Form 26Q (form
// code "26"), Form 27Q ("27") and Form 27EQ ("27E", tax collected at source,
// where the deductor is the seller and the deductee the buyer). It edits one
// statement at a time, the one of a deductor, year end and quarter, on five
// pages of which exactly one is enabled: deductor, deductee entries,
// challans, Form 27A (27B) details and the error-check result. The user
// moves between pages only with the buttons under them; each move checks and
// saves the page left and loads the page entered.
//
// The statement's data procedures are public so that tests (and the
// neighbouring parts of the editor) can call them; they read and write the
// window's boxes and grids, as the navigation does.
//
// Hooks for the parts that plug in later:
//
//  * The deductee tab. SetDeducteeTabFactory() registers a factory of
//    DeducteeTabHooks (see DeducteeTabHooks.h); every window makes one
//    object from it and calls it where the navigation needs the deductee
//    grid: SetGrdCols while loading, LoadDeducteeDetails (which copies
//    the challan grid's cells into the rows) / SetTotals_Deductee when the
//    deductee tab is entered, CheckDupDDRecNo + SaveDeducteeDetails when it is left with
//    "Challan" or "Form 27A Details", SetTotals_Deductee / SetChlDedTotals /
//    SetGrdColor after every "Deductee" click, DeleteRow for the pop-up
//    menu's "Delete Rows" on that tab. The page, the grid `flx` (52 columns,
//    15 rows until SetGrdCols lays it out), its cell editor `TxtGrd`, the
//    totals labels and the buttons are the window's members below.
//
//  * Commands of other parts. SetCommandHandler() registers what a button
//    runs: Command::EFile is the Form 27A tab's "&Generate FVU..." button
//    `cmdEFile` (the window first stores the Form 27A tab with
//    Update27ADetails, then calls the handler); Command::Form27ADetails, when
//    registered, replaces the window's own "Form 27A Details" sequence
//    (deductee checks and save, then EnableTab(3) and Load27ADetails); the
//    others are the print, import, export and validate buttons and the
//    pop-up menu's "Print Challan" (after its question). A command with no
//    handler does nothing.
#include <array>
#include <functional>
#include <memory>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "returns/common/StatementPrints.h"
#include "returns/nonsalary/DeducteeTabHooks.h"
#include "returns/nonsalary/StatementChallanPage.h"
#include "shell/UnsavedChanges.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTabWidget;

namespace tds::shell { struct EditorRequest; }
namespace tds::nonsalary {
class ChallanGridEditor;
struct ChallanEntryColumns;
}
namespace tds::ui {
class CellEditor;
class FlexGrid;
}

namespace tds::nonsalary {

// A list box that reports the opening of its list (the quarter list clears
// the chosen deductor when it is dropped down).
class DropDownCombo : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
signals:
    void droppedDown();
};

// A box of several lines with a length limit; Enter adds no line break (the
// window turns it into a move to the next control).
class MultiLineBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MultiLineBox(QWidget* parent = nullptr);
    QString text() const { return toPlainText(); }
    void setText(const QString& t) { setPlainText(t); }
    void setMaxLength(int n) { maxLength_ = n; }
    int maxLength() const { return maxLength_; }
protected:
    void keyPressEvent(QKeyEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;
private:
    int maxLength_ = 0;   // 0: no limit
};

} // namespace tds::nonsalary

class Frm2627_Q_NewLatest : public QWidget, public tds::nonsalary::StatementChallanPage {
    Q_OBJECT
public:
    // The window's name, the first part of every place passed to the logger.
    static inline const QString kName = QStringLiteral("Frm2627_Q_NewLatest");

    // ---- one instance
    // Opens the editor for a request of the dispatcher (DIZO_Main::FormNo
    // already set): makes and loads the window the first time, assigns the
    // form code and the caption, and shows it (inside the main window's
    // workspace when there is one). When the window is open for another
    // form, it is loaded afresh for the new one first.
    static Frm2627_Q_NewLatest* ShowEditor(const tds::shell::EditorRequest& request);
    static Frm2627_Q_NewLatest* instance();

    explicit Frm2627_Q_NewLatest(QWidget* parent = nullptr);
    ~Frm2627_Q_NewLatest() override;

    // ---- plug-ins (see the top of this file)
    using DeducteeTabFactory = std::function<std::unique_ptr<DeducteeTabHooks>(Frm2627_Q_NewLatest&)>;
    static void SetDeducteeTabFactory(DeducteeTabFactory factory);
    enum class Command {
        EFile,            // cmdEFile "&Generate FVU..."
        Form27ADetails,   // cmd27ANew (replaces the window's own sequence)
        Validate,         // cmdValidate "&Validate e-File..."
        PrintStatement,   // CmdPrint26 / CmdPrint27 (the one shown)
        Print27A,         // cmdPrint27A
        Print16A,         // cmdPrint16A
        PrintChallan,     // the pop-up menu's "Print Challan", after its question
        ChallanImport,    // cmdChallanImport
        ChallanExport,    // cmdExportChallan
        ChallanLayout,    // cmdChallanLayout "Empty Workbook"
        DeducteeImport,   // cmdDeducteeImport
        DeducteeLayout,   // cmdDeducteeLayout "Empty Workbook"
        DeducteeExport,   // cmdExportDeductee
        FileLog,          // lblFileLog
    };
    using CommandHandler = std::function<void(Frm2627_Q_NewLatest&)>;
    static void SetCommandHandler(Command command, CommandHandler handler);
    DeducteeTabHooks& deducteeTab() { return *deducteeTab_; }

    // ---- the form code: DIZO_Main::FormNo while the window loads, then this
    QString Tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    // ---- window state (zero or empty every time the window is opened)
    int CurDrCode = 0;
    int CurGCode = 0;
    QString CurPrevYear;
    short CurFQuarter = 0;
    QString CurQuarterCode;
    short FormHeight = 0;
    // The year end of the statement in hand, as the file writer reads it.
    QString YearEnd() const { return CurPrevYear; }
    // The folder of the last statement file written from this window
    // (with its trailing separator); set by the e-file command.
    QString LastGenPath;
    // Where the window's prints go: the preview window unless told.
    tds::returns::ReportOutput ReportTarget;

    // ---- challan grid column numbers (set by SetChlCols)
    short ChlColSrNo = 0, ChlColSection = 1, ChlColSectionCode = 2, ChlColTax = 3, ChlColSurcharge = 4,
          ChlColCess = 5, ChlColInterest = 6, ChlColFee = 7, ChlColOthers = 8, ChlColTotal = 9,
          ChlColChequeNo = 10, ChlColBSRCode = 11, ChlColChallanDate = 12, ChlColChallanNo = 13,
          ChlColBookEntry = 14, ChlColReceipt24G = 15, ChlColDDOSeqNo = 16, ChlColMinorHead = 17,
          ChlColMinorHeadCode = 18, ChlColRemarks = 19, ChlColChequeDate = 20, ChlColBankName = 21,
          ChlColTaxAppl = 22, ChlColInterestAmt = 23, ChlColOthersAmt = 24, ChlColDedTotal = 25,
          ChlColDedIncomeTax = 26, ChlColDedSurcharge = 27, ChlColDedCess = 28, ChlColRowId = 29;
    static constexpr int kChallanCols = 30;
    static constexpr int kDeducteeCols = 52;
    // The one-cell clipboard that both grids share (Ctrl+C / Ctrl+V).
    QString GridCellClipboard;

    // ---- controls outside the pages
    QTabWidget* SSTab = nullptr;
    std::array<QGroupBox*, 5> Frame{};
    QPushButton* cmdDeductorDet = nullptr;
    QPushButton* CmdPrevious = nullptr;
    QPushButton* CmdNext = nullptr;
    QPushButton* CmdDone = nullptr;
    QPushButton* cmdValidation = nullptr;   // never shown
    QFrame* picTip = nullptr;
    QLabel* lblTip = nullptr;
    QLabel* lblStat = nullptr;
    QProgressBar* pbr = nullptr;

    // ---- deductor page (Frame0)
    QLabel* Label1 = nullptr;
    std::array<QLabel*, 30> Label2{};
    std::array<QLineEdit*, 26> Text1{};
    std::array<tds::nonsalary::DropDownCombo*, 6> Combo1{};
    QPushButton* CmdAdd = nullptr;

    // ---- deductee page (Frame1)
    std::array<QLabel*, 2> Label3{};        // page headings of the deductee and challan pages
    tds::ui::FlexGrid* flx = nullptr;
    tds::ui::CellEditor* TxtGrd = nullptr;
    QLabel *lblDedAmtPaid = nullptr, *lbltotTDS = nullptr, *lbltotSurcharge = nullptr, *lblDedTaxDed = nullptr,
           *lbltotEdCess = nullptr, *lblTotChallan = nullptr;
    QPushButton *CmdNewD = nullptr, *CmdSaveDed = nullptr, *cmd27ANew = nullptr, *cmdDeducteeImport = nullptr,
                *cmdGenFVU = nullptr, *cmdExportDeductee = nullptr, *cmdDeducteeLayout = nullptr;
    std::array<QLabel*, 2> Label6{};        // key hints under the grids

    // ---- challan page (Frame2)
    tds::ui::FlexGrid* Flx1 = nullptr;
    tds::ui::CellEditor* TxtGrd1 = nullptr;
    QLabel *lblChAmtDed = nullptr, *lblChTotTaxDed = nullptr;
    QPushButton *CmdSaveChl = nullptr, *cmdExportChallan = nullptr, *cmdChallanImport = nullptr, *cmdChallanLayout = nullptr;

    // ---- Form 27A page (Frame3)
    QLabel* Label5 = nullptr;
    std::array<QLabel*, 18> Label4{};
    QComboBox *cmbMedia = nullptr, *cmbTDSAsse = nullptr, *cmbTypeReturn = nullptr, *cmbRetrnFiledEarlier = nullptr;
    // txtF27(7) and txtF27(8) take several lines; use F27()/setF27() to read
    // and write any of the thirteen.
    std::array<QWidget*, 13> txtF27{};
    QLineEdit* txtAckQtr = nullptr;
    QPushButton *cmdPrint16A = nullptr, *cmdPrint27A = nullptr, *cmdEFile = nullptr, *cmdValidate = nullptr,
                *CmdPrint26 = nullptr, *CmdPrint27 = nullptr;
    QLabel* lblFileLog = nullptr;
    QString F27(int index) const;
    void setF27(int index, const QString& text);

    // ---- error page (Frame4)
    QLabel* Label8 = nullptr;
    tds::ui::FlexGrid* flxerr = nullptr;

    // ---- pop-up menu of both grids
    QMenu* mnuShort = nullptr;
    QAction *mnuPrintChallan = nullptr, *mnuFill_Down = nullptr, *mnuFill_Series = nullptr, *mnuDelRows = nullptr,
            *mnuClear = nullptr, *mnuFind = nullptr, *mnuPasteExcel = nullptr, *mnuFunc = nullptr,
            *mnuVerifyPan = nullptr, *mnuSep4 = nullptr;
    QMenu* mnuFill = nullptr;

    // ---- the tag of a box: the chosen deductor's code on Text1(0), the
    // statement's DEDUCTOR_TRANS SRNO on Text1(3) ("0" while it has none)
    QString Text1Tag(int index) const;
    void setText1Tag(int index, const QString& tag);

    // ---- window and navigation
    void Form_Load();
    void EnableTab(short tab);
    void FrameEnable(short tab);
    void SetControlSize();
    void CmdNext_Click();
    void CmdPrevious_Click();
    void cmdDeductorDet_Click();
    void CmdDone_Click();
    void CmdAdd_Click();
    void cmd27ANew_Click();
    void cmdGenFVU_Click();
    void cmdEFile_Click();
    void CancelOrClose();
    void lblOpenFolder_Click();
    void SetErrGrdCols();
    void SetGrdColor() override;
    // Shows "Loading..." or "Saving..." with the progress bar from 0.
    void InitProgress(const QString& status, int maximum);
    void StepProgress();
    void EndProgress();

    // ---- deductor and Form 27A pages
    bool CheckDeductor();
    bool CheckEntry();
    void SetQuarterValues();
    // The pick list of the deductor box and what choosing loads; `key` is
    // the Qt key pressed (Delete empties the name only).
    void Text1_KeyDown(int index, int key);
    void ChooseDeductor(const QString& code);
    void Text1_LostFocus(int index);
    bool Text1_Validate(int index);
    void UpdateCaption();
    // The quarter list's choice: the statement of the new quarter, the title.
    void QuarterChosen();
    void cmbTypeReturn_Click();
    void cmbRetrnFiledEarlier_Click();
    // A Form 27A date box (0 or 6): false, with the message and the focus put
    // back, when it holds text that is no dd/mm/yyyy date.
    bool txtF27_CheckDate(int index);
    bool CheckForm27ADates();
    void txtAckQtr_LostFocus();
    static QString GetQtrEndDate(int quarterIndex);

    bool LoadDeductorDetails();
    bool SaveDeductorDetails();
    bool Load27ADetails();
    bool Update27ADetails();

    // ---- challans
    void SetChlCols();
    bool LoadChallanDetails();
    bool SaveChallanDetails() override;
    // Deletes the stored challan of a grid row (by its ChlColRowId) after
    // making sure no deductee entry points to it.
    bool DeleteChallan(int gridRow) override;
    void SetTotals_Challan() override;
    // One field of the NTR_PAY_Master row whose `column` equals the value in
    // capitals ("" when none). Column names are the program's own.
    QString GetNtrPayField(const QString& value, const QString& column, const QString& field);
    // True when the text is empty or an amount the challan grid takes: a
    // number not below zero with at most two decimals.
    static bool IsValidAmountText(const QString& text);
    bool IsAmountColumn(int col) const;

    // `keyAscii` as typed (13 Enter, 27 Esc, 32 Space, ...); set to 0 when
    // the key is taken.
    void Flx1_KeyPress(int& keyAscii);
    void Flx1_DblClick();
    void Flx1_EnterCell();
    void Flx1_LeaveCell();
    void Flx1_LostFocus();
    void Flx1_CellChanged(int row, int col);
    void Flx1_MouseDown(Qt::MouseButton button, int x, int y);
    void cmdSaveChl_Click();
    void SetToolTip1_Flx1();
    // Lays the cell editor over the grid's current cell (see the .cpp).
    void Set_Text(tds::ui::FlexGrid* grid, tds::ui::CellEditor* editor, int keyAscii, bool rightAlign);
    void TxtGrd1_KeyPress(QKeyEvent* e);
    void TxtGrd1_KeyDown(int key);
    // Stores the editor's text into the cell it was opened on; false when a
    // date or amount was refused (the editor stays open).
    bool TxtGrd1_LostFocus();
    // Text of the tip of a challan column.
    QString ChallanTip(int col) const;

    // ---- pop-up menu entries (the grids' own are StatementGridMenuEntries')
    void mnuPrintChallan_Click();

    // The deductee page stored before the window goes on from it (another
    // page, an export, the e-file command): its record number check, then
    // the store. False when either refused or failed (the user was told);
    // the caller then stays where it is, the rows as typed.
    bool saveDeducteePage();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    int progressSteps_ = 0;   // the steps StepProgress was told of since InitProgress
    // Paints the window the editor lives in afresh (after a page change and
    // on closing).
    void RepaintCovered();
    void buildControls();
    void buildDeductorPage();
    void buildDeducteePage();
    void buildChallanPage();
    void buildForm27APage();
    void buildErrorPage();
    void buildMenu();
    void connectChallanGrid();
    void installKeyPreview();
    void resetState();
    // The page showing: its name in the question about unsaved edits, what
    // it shows kept (just loaded or stored), its store as the moves do it
    // (false: a check refused or the store failed, told), and the question
    // before it is left (false: the user stays).
    QString shownPageName() const;
    void keepShownPage();
    bool saveShownPage();
    bool leaveShownPage();
    DIZO_Main::KeptPage keptPage_;
    void clearDeductorPage();
    void clearForm27APage();
    void applyRequest(const tds::shell::EditorRequest& request);
    void runCommand(Command command);
    tds::ui::FlexGrid* currentGrid() const;
    // The grid menu's commands over this window's grids.
    tds::nonsalary::StatementGridMenu gridMenu() override;
    // The navigation buttons leaving the deductor or the Form 27A page for
    // page `tab`: its checks, then the page stored; false (nothing moves)
    // when a check refuses.
    bool leaveDeductorPage(short tab);
    bool leaveForm27APage(short tab);

    void storeChallanRow(int row, const QStringList& texts, int firstCol, int lastCol);
    void moveAfterEnter(int col);
    bool commitChallanEditor();
    bool refuseAmount(const QString& text);
    void openChallanEditor(int keyAscii, bool rightAlign);
    // The most the challan cell editor takes typed into a column; 0: no limit.
    int challanEditorLength(int col) const;

    QString tag_;
    std::unique_ptr<DeducteeTabHooks> deducteeTab_;
    // The challan grid's keys, typing and cell editor.
    tds::nonsalary::ChallanEntryColumns challanEntryColumns() const;
    QScrollArea* scroll_ = nullptr;
    QWidget* canvas_ = nullptr;
    bool loading_ = false;
    bool deductorLoaded_ = false;   // a statement of the chosen deductor is on the tab
};
