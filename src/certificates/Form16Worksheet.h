#pragma once
// The Form 16 worksheet: one engine for every window that shows an
// employee's salary certificate line by line (the last quarter's worksheet
// of the 24Q editor, the quarterly worksheet and Form 16AA, the correction
// worksheet, the certificate generator's annual worksheet).
//
// A window is this class given a WorksheetParams: the line layout as data
// (rows, captions, markers, open cells, the stored column behind each cell),
// the arithmetic as ordered formula steps, the take-over of the caller's
// figures, the tables it reads and writes (with a fallback family to load
// from), the rebate presets, the tax-deposited columns, its modality,
// message title and print. The caller's employees come through an
// EmployeeSource, read afresh whenever the list is filled or an employee is
// chosen, so the window never holds a pointer into the caller's grid.
//
// Behaviour common to all:
// - amounts are read by their leading number ("Rs", "Rs." and blanks are 0)
//   and written "#0.00"; a NULL amount loads as 0;
// - every formula step runs after every edit, so no derived line is stale;
// - a figure the caller gives is taken over by the split or copy rule; a
//   figure nobody gives leaves the cell as loaded;
// - the TDS box is the caller's TDS less line 18(b);
// - Save, Print and Next store the worksheet row, its rebate lines and its
//   tax-deposited rows in one transaction; a failure leaves the tables and
//   the window as they were, tells the user, and clears, prints or opens
//   nothing;
// - the worksheet row is rewritten from the stored row with the
//   worksheet's columns laid over it, so columns other writers fill (the
//   80C group, the Form 16AA particulars) keep their values.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>
#include <QDialog>
#include <QString>
#include <QStringList>

#include "platform/core/decimal.h"
#include "returns/common/StatementPrints.h"
#include "shell/UnsavedChanges.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QKeyEvent;

namespace tds::db { class Connection; }
namespace tds::salary { struct SalaryPartB; }
namespace tds::ui {
class FlexGrid;
class CellEditor;
} // namespace tds::ui

namespace tds::certificates::form16 {

struct Cell {
    int row = 0;
    int col = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
    friend bool operator<(const Cell& a, const Cell& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; }
};

// The boxes of the window that formulas read and rows store.
enum class Box {
    Circle,       // Text1(0): TDS circle
    PeriodFrom,   // Text1(1)
    PeriodTo,     // Text1(2)
    IncomeTax,    // Text2 (tax panel, shown only)
    Surcharge,    // Text3: surcharge on the income tax
    EdCess,       // txtEdCess: education cess on the income tax
    TDS,          // txtTDS
    TDSSurcharge, // txtTDSSChg
    TDSCess,      // txtTDSCess
};

struct Term {
    bool isBox = false;
    Cell cell;
    Box box = Box::TDS;
    int sign = 1;
};
inline Term cellTerm(int row, int col, int sign = 1) { return {false, {row, col}, Box::TDS, sign}; }
inline Term boxTerm(Box b, int sign = 1) { return {true, {}, b, sign}; }

// target = the sum of the terms. With floored > 0 the first `floored`
// terms make D: when D is below 0 the target is 0, else D plus the rest.
// With roundWhole the result is rounded to whole rupees (half to even).
struct FormulaStep {
    Cell target;
    std::vector<Term> terms;
    int floored = 0;
    bool roundWhole = false;
};

// The caller's figures of an employee (the salary annexure's roles).
enum class Figure {
    Perquisites,      // value of perquisites u/s 17(2)
    Allowances,       // allowances exempt u/s 10
    Deductions16,     // deductions u/s 16
    OtherIncome,      // income under other heads
    Ded80G,
    Ded80GG,
    DedOtherVIA,      // other chapter VI-A deductions
    TaxOnIncome,      // tax on total income (the shell's modTax)
    Rebate88,
    Rebate88B,
    Rebate88C,
    Rebate88D,
    Relief89,
};

// A cell the caller's figures reach: split (sub-lines kept, the cell takes
// the rest) or copy. The figures named are added.
struct TakeOver {
    Cell cell;
    std::vector<Figure> figures;
    std::vector<Cell> subLines;
    bool split = false;
};

// A cell filled from the caller's row by the captions of its columns (the
// correction worksheet reads its statement's grid so): the sum of the
// captions' numbers ("#0.00"), the first caption's text as it stands, that
// text through "#0.00" (a blank stays blank), or worksheet cells added and
// taken away. A caption the caller's row lacks counts as blank.
struct CaptionFill {
    enum Kind { Sum, Text, Formatted, Cells };
    Cell cell;
    Kind kind = Sum;
    QStringList captions;
    std::vector<Cell> plus, minus;   // Cells: the sum of plus less the sum of minus
};

// Untrimmed: text stored as typed (leading blanks kept).
enum class Stored { Amount, Text, AsStored, Untrimmed };
// A stored cell: the worksheet column and the cell behind it. A column that
// is not `loaded` is only written; an `insertOnly` one is written when the
// row is new, and keeps its stored value when the shown row is rewritten.
struct CellColumn {
    QString column;
    Cell cell;
    Stored kind = Stored::Amount;
    bool loaded = true;
    bool insertOnly = false;
};
struct BoxColumn {
    QString column;
    Box box;
    Stored kind = Stored::Amount;
};

struct Line {
    int row = 0;
    QString caption;                  // column 0 of the blank layout
    std::array<QString, 5> marks{};   // columns 1..4 (index 0 unused): "Rs.", "Rs" or a heading
    QString open;                     // open columns as digits, e.g. "02"
};

inline constexpr int kEnterStaysInEditor = -1;

struct Layout {
    int rows = 47;
    std::vector<int> colWidths = {5000, 1500, 1500, 1500, 1500};
    std::vector<Line> lines;
    std::vector<FormulaStep> formulas;
    std::vector<CellColumn> cells;
    std::vector<BoxColumn> boxes;
    std::vector<TakeOver> takeOver;
    // Cells written "0.00" after every take-over (a line another form uses
    // for a section the caller has no figure of).
    std::vector<Cell> zeroAfterTakeOver;
    // Filled from the caller's row by caption before the stored worksheet
    // loads over them, and (the second list) once more after it.
    std::vector<CaptionFill> captionFills;
    std::vector<CaptionFill> captionFillsAfterStored;
    // Enter in the cell editor (Enter on `tabOut` leaves the grid) moves by
    // two tables when `enterByTable`, else to the next open cell in reading
    // order: `enterColumns` gives the new current column by the edited cell
    // (absent: the column stays; `kEnterStaysInEditor`: Enter does nothing
    // and the editor keeps the focus); `nextRows` gives the current row that follows the
    // write-back of the edited cell, however the editor lost the focus
    // (absent: the row stays; a hidden row passes on to the next shown one,
    // and with none below the row stays).
    bool enterByTable = false;
    // Enter that lands on the TDS cell opens its panel.
    bool enterOpensTdsPanel = false;
    std::map<Cell, int> enterColumns;
    std::map<Cell, int> nextRows;
    // Enter on the grid itself at this cell moves on to the next control.
    std::optional<Cell> gridEnterTab;
    // Leaving "To" with a valid date makes this the grid's current cell and
    // gives the grid the focus.
    std::optional<Cell> afterPeriodTo;
    Cell firstCell{2, 2};
    Cell rebateCell{38, 4};
    Cell taxPanelCell{41, 4};
    Cell taxCell{28, 4};          // line 12
    Cell rebatesTotalCell{40, 4}; // line 14
    Cell tdsCell{44, 3};          // line 18(a): opens the TDS panel
    Cell employerPaidCell{45, 3}; // line 18(b): subtracted from the TDS box
    Cell line18TotalCell{45, 4};
    Cell tabOut{45, 3};
    // Rows given the height 0 (they keep their cells and take part in the
    // arithmetic).
    std::vector<int> hiddenRows;
    // Row 0 carries the headings "Particulars" and "Rs.".
    bool headingRow = true;
    // The cells painted as entry cells; empty: the open cells of `lines`.
    std::vector<Cell> painted;
    // Columns whose editor takes amounts only (digits, one point, one minus).
    std::vector<int> numericColumns;
    // Open cells whose editor text is not written back (a computed line).
    std::vector<Cell> keepOnCommit;
    // Open cells written as their amount, "0.00" for a blank or a word.
    std::vector<Cell> amountOnCommit;
    // Cells the user may open in the editor (from `lines`).
    bool isOpen(Cell c) const;
};

// A column of the tax-deposited grid.
struct DepositColumn {
    enum Kind { Amount, Total, Text, Date };
    QString caption;
    Kind kind = Text;
    QString column;
    int width = 1500;
    Qt::Alignment align = Qt::AlignLeft;
    int maxLength = 0;
};

struct Tables {
    QString worksheet = QStringLiteral("FORM_16");
    QString rebates = QStringLiteral("FORM_16_REB");
    QString deposits = QStringLiteral("F16_GRD1");
    // Read when the first family holds no row of the employee (the filed
    // worksheet behind a correction); saves always go to the first family.
    QString fallbackWorksheet, fallbackRebates, fallbackDeposits;
    bool keyedByQuarter = true;
    // An annual family (not keyed by quarter): a save updates the shown row
    // in place, else replaces the employee's rows of these quarters by one
    // row of `insertQuarter`, carrying the first employee serial found.
    std::vector<int> replaceQuarters;
    int insertQuarter = 0;
    // Written into the deposit rows' Fquarter when not keyed by quarter.
    std::optional<int> depositQuarter;
};

// One row of the caller's employees.
struct EmployeeEntry {
    long long deCode = 0;
    QString chSrNo;
    std::optional<Decimal> tds;          // the tax deducted, when the caller has it
    Decimal surcharge;
    std::map<Figure, Decimal> figures;   // only the figures the caller gives
    std::map<QString, QString> byCaption; // the row's cells by column caption
    // Cells the caller fills itself, written after the take-over (a
    // caller that gives every line of the certificate, see
    // quarterlyCells).
    std::map<Cell, QString> cells;
    // The window's boxes the caller gives (the surcharge and cess of the
    // income tax, those of the tax deducted), written after the take-over.
    std::map<Box, Decimal> boxes;
    // The tax-deposited rows the caller gives (cells in the order of the
    // deposit columns), shown in place of the stored ones.
    std::optional<std::vector<QStringList>> deposits;
    // An employee the caller lists without a deduction row (no challan
    // serial): listed all the same, where a row without a serial otherwise
    // ends the caller's rows.
    bool withoutChallan = false;
    // Completes the entry of the employee chosen (figures the caller works
    // out only for the one shown, not for every employee listed).
    std::function<void(EmployeeEntry&)> complete;
    // Fills the annual certificate's work tables with the employee's
    // certificate (annual::FillGivenWorkTable) and returns the connection
    // that holds them: given where the certificate prints on the current
    // form (see annual::PrintCurrentForm16), with the TDS circle the
    // window's box holds.
    std::function<tds::db::Connection*(const QString& circle)> fillCertificate;
};
using EmployeeSource = std::function<std::vector<EmployeeEntry>()>;

struct Key {
    QString prevYear;     // year end, "2024"
    int drCode = 0;
    QString drName;
    int quarter = 0;      // 1 to 4 (0 for an annual worksheet)
};

// What a print needs beside the stored rows.
struct PrintFigures {
    Key key;
    long long deCode = 0;
    Decimal amount;       // the certified amount
    QString words;        // ModInWords of it
};

class Worksheet;

// Cells whose key or double-click opens a dialog of the caller's in place
// of the editor; the totals run again afterwards.
struct CellAction {
    std::vector<Cell> cells;
    std::function<void(Worksheet&, Cell)> open;
};

struct WorksheetParams {
    QString windowName;               // the place of logged failures
    QString formNo = QStringLiteral("16");
    QString title = QStringLiteral("Form No. 16 Details");
    QString captionPrefix = QStringLiteral("Form No 16     ");
    QString messageTitle;             // "" for the product name
    // The first header box: its caption and longest text.
    QString circleCaption = QStringLiteral("TDS Circle where annual return / statement u/s 206 is to be filed");
    int circleMaxLength = 250;
    bool modal = false;
    Layout layout;
    Tables tables;
    QStringList rebatePresets;        // written into the rebate list when it opens
    std::vector<DepositColumn> deposits;
    bool showPrint = true;
    bool showNext = false;
    QString reportFile;
    // When set, Print asks "Do you want the plain-text (DOS) layout..." and Yes prints this
    // text-mode layout in place of reportFile.
    QString dosReportFile;
    QString reportTitle;
    std::function<QStringList(const PrintFigures&)> formulas;
    // Run by Next after a successful save (the Form 16AA particulars).
    std::function<void(QWidget* parent, const Key&, long long deCode)> next;

    // ---- what a worksheet seeded from elsewhere adds
    // "Load Existing Entry": unticked, `seed` fills the worksheet (and
    // `seedDeposits` the tax-deposited rows) in place of the stored row.
    bool loadExistingBox = false;
    std::function<void(Worksheet&, long long deCode)> seed;
    std::function<std::vector<QStringList>(const Key&, long long deCode)> seedDeposits;
    // Run after the stored row has been loaded (detail lists, year rules).
    std::function<void(Worksheet&, long long deCode)> afterLoad;
    // Run after the editor wrote a cell (limits on what was typed).
    std::function<void(Worksheet&, Cell)> afterCommit;
    std::vector<CellAction> actions;
    // "Print &Acknowledgement" beside the buttons (ticked at start).
    bool ackBox = false;
    // Print through the caller in place of reportFile; false when it failed.
    std::function<bool(Worksheet&, const PrintFigures&)> print;
    // A successful Save closes the window.
    bool closeAfterSave = false;
};

// ---- the layouts, formulas and columns of the 47-line quarterly worksheet
Layout quarterlyLayout();
std::vector<DepositColumn> quarterlyDeposits();
// The cells of the quarterly worksheet that state a salary row's
// certificate line by line (SalaryPartB.h).
std::map<Cell, QString> quarterlyCells(const tds::salary::SalaryPartB& b, int yearEnd);
// The six formulas of the quarterly Form 16 print.
QStringList quarterlyFormulas(const PrintFigures& f);

// ---- the rules, on plain values (tests call them directly)

// The split rule: S source, T the cell's amount, C the sub-lines' sum; the
// new text, or nullopt to leave the cell.
std::optional<QString> splitRule(Decimal source, Decimal cell, Decimal subLines);
// The copy rule; nullopt leaves the cell (its text too) as it is.
std::optional<QString> copyRule(Decimal source, Decimal cell);
// The TDS box: the caller's TDS less line 18(b), "#0.00".
QString tdsBox(Decimal tds, Decimal employerPaid);
// The certified amount: line 18(a), or the line-18 total when that is 0.
Decimal certifiedAmount(Decimal line18a, Decimal line18Total);

class Worksheet : public QDialog {
    Q_OBJECT
public:
    Worksheet(WorksheetParams params, Key key, EmployeeSource source, QWidget* parent = nullptr);
    ~Worksheet() override;

    const WorksheetParams& params() const { return p_; }
    const Key& key() const { return key_; }
    // A new reference to the caller's rows (the same statement opened again).
    void setEmployeeSource(EmployeeSource source) { source_ = std::move(source); }

    // ---- controls (the window's form names)
    QLabel* lblTitle = nullptr;
    std::array<QLineEdit*, 3> Text1{};   // circle, period from, period to
    QComboBox* cmbDeductee = nullptr;
    QLabel* Label2 = nullptr;            // challan serial of the row used
    tds::ui::FlexGrid* flx = nullptr;
    tds::ui::CellEditor* TxtGrd = nullptr;
    QFrame* Picschrg = nullptr;
    QLineEdit *Text2 = nullptr, *Text3 = nullptr, *txtEdCess = nullptr;
    QFrame* picTDS = nullptr;
    QLineEdit *txtTDS = nullptr, *txtTDSSChg = nullptr, *txtTDSCess = nullptr;
    QFrame* fraRebate = nullptr;
    tds::ui::FlexGrid* flxReb = nullptr;
    QLineEdit* txtRebTot = nullptr;
    QPushButton* cmdRebDone = nullptr;
    tds::ui::FlexGrid* Flx1 = nullptr;
    tds::ui::CellEditor* TxtGrd1 = nullptr;
    QPushButton *cmdSave = nullptr, *cmdPrint = nullptr, *CmdNext = nullptr, *cmdClose = nullptr;
    QCheckBox* ChkExisting = nullptr;        // "Load Existing Entry" (loadExistingBox)
    QCheckBox* chkPrnAcknwoledge = nullptr;  // "Print &Acknowledgement" (ackBox)
    tds::returns::ReportOutput ReportTarget;
    // The SRNO of the stored row the worksheet shows (annual families), 0
    // when it shows none.
    long long shownSrNo() const { return shownSrNo_; }

    QLineEdit* box(Box b) const;
    QString cell(int row, int col) const;
    Decimal amountAt(Cell c) const;
    long long chosenEmployee() const;   // 0 when none is chosen
    void setCell(Cell c, const QString& text);
    int yearEnd() const;                // the key's year as a number

    // ---- procedures
    void SetGrdCols();        // blank worksheet and rebate list
    void SetGrdCols1();       // empty tax-deposited grid
    void MarkCells();
    void LoadDeducteesFromGrid();
    void cmbDeductee_Click();
    void SetTotals();         // every formula step, in order
    void SetGrd1Totals();
    void SetRebateTotal();
    void OpenRebateList();
    void CloseRebateList();   // "D&one"
    void OpenTaxPanel();
    void OpenTDSPanel();
    // Stores the worksheet, its rebate lines and deposit rows in one
    // transaction; false (the user told) leaves tables and window as they were.
    bool SaveAll();
    void ClearDetails();
    bool ReportPrint();
    // The worksheet's own layout (reportFile) with its formulas; throws.
    void PrintWorksheetLayout(const PrintFigures& f);
    // The entry of the employee chosen, completed; none without a choice.
    std::optional<EmployeeEntry> chosenEntry() const { return entryOf(chosenEmployee()); }
    void CmdSave_Click();
    void cmdPrint_Click();
    void CmdNext_Click();
    void cmdClose_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void logFailure(const std::exception& e, const char* place) const;
    void loadStored(long long deCode);
    void seedWorksheet(long long deCode);
    // The window's own boxes (TDS circle, period from, period to): what the
    // user typed there stays when another employee is chosen; what the
    // window wrote there for the employee before is replaced.
    void setOwnBox(int i, const QString& text);
    bool typedIntoOwnBox(int i) const;
    void defaultOwnBox(int i, const QString& text) {
        if (!typedIntoOwnBox(i)) setOwnBox(i, text);
    }
    bool runAction(Cell at);
    void takeOver(const EmployeeEntry* entry);
    void fillByCaption(const EmployeeEntry& entry, const std::vector<CaptionFill>& fills);
    std::optional<EmployeeEntry> entryOf(long long deCode) const;
    bool chooseRequired();
    // worksheet grid and its editor
    void flx_KeyPress(QKeyEvent* event);
    void openEditor(int keyAscii);
    void TxtGrd_KeyPress(QKeyEvent* event);
    void commitEditor();
    Cell nextCell(Cell from) const;
    bool isHidden(int row) const;
    // The row the grid moves to after writing back `edited` (by `nextRows`).
    int rowAfterCommit(Cell edited) const;
    // tax-deposited grid
    void Flx1_KeyPress(QKeyEvent* event);
    void Flx1_KeyDown(int key, Qt::KeyboardModifiers mods);
    void TxtGrd1_KeyPress(QKeyEvent* event);
    bool commitDeposit();
    // rebate list
    void flxReb_KeyDown(int key, Qt::KeyboardModifiers mods);
    void taxPanelEnter(QLineEdit* from);
    void tdsPanelKey(QLineEdit* from, QKeyEvent* event, bool* handled);

    WorksheetParams p_;
    Key key_;
    EmployeeSource source_;
    std::vector<long long> listed_;
    long long shown_ = 0;     // the employee on the worksheet
    DIZO_Main::KeptPage kept_;   // the worksheet as last loaded or saved
    long long shownSrNo_ = 0;
    double incTot_ = 0;
    bool committing_ = false;
    bool committingDeposit_ = false;
    std::array<QString, 3> copyBuffer_{};
    std::array<QString, 3> ownBoxSet_{};   // what the window last wrote into Text1[0..2]
};

} // namespace tds::certificates::form16
