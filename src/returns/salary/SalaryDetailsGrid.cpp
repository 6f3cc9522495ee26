// The salary details page: layout, keys, cell editor, recomputation, tax,
// clearing, checks, save and deletion of the salary grid.
#include "returns/salary/SalaryDetailsGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>
#include "returns/common/CorrectionModes.h"
#include "platform/core/values.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "platform/ui/units.h"
#include "platform/ui/typinglimit.h"
#include "returns/salary/Grid24EditKeys.h"
#include "shell/WindowHelpers.h"
#include "shell/DIZO_Input.h"
#include "shell/DIZO_Main.h"
#include "shell/DIZO_Validators.h"
#include "shell/frmFind.h"
#include "shell/modError.h"

namespace tds::salary {

using tds::ui::MsgButtons;
using tds::ui::MsgIcon;
using tds::ui::MsgResult;
namespace V = tds::values;

namespace {

const QColor kEditorBack(192, 255, 192);
const QColor kHeadingText(192, 0, 0);
// The text of a cell the row's tax regime does not count.
const QColor kNotCountedText(128, 128, 128);
// What a cell left blank counts (the standard deduction of the year): a look
// of its own, never the grey of a typed figure the regime does not count.
const QColor kCountedBlankText(0, 102, 153);

// Linear search over a short list; an empty list matches nothing. The column tables below are
// built on this and on between.
bool in(int col, std::initializer_list<int> cols) { return std::find(cols.begin(), cols.end(), col) != cols.end(); }
// Both ends belong to the range: between(c, 23, 29) takes 23 and 29 themselves.
bool between(int col, int from, int to) { return col >= from && col <= to; }

using Entry = SalaryEntry;

// The first match decides, so the name column and the Yes/No columns are settled before the text
// and amount lists are read. A column found nowhere is Entry::None: keys typed there open no
// editor, and the constructor's setTypedCells reports it to the grid as not typed. Columns 55 and
// 56, the 80C totals, stand in neither list because Set80C_Deduction works them out. A new entry
// column needs a place here, a rule in ruleOf and a step in both successor functions.
Entry entryOf(int c) {
    if (c == SD::Name) return Entry::Lookup;
    if (SD::isYesNoColumn(c)) return Entry::List;
    if (in(c, {15, 16, 122, 123, 124, 129, 0, 5, 12, 13}) || between(c, 103, 110) || between(c, 113, 120))
        return Entry::Text;
    if (in(c, {17, 18, 19, 21, 36, 37, 38, 42, 43, 75, 76, 77, 80, 86, 87, 89, 90, 92, 93, 102, 112, 125, 126, 127,
               6, 7, 8, 9, 11, 31, 32, 33, 35, 73, 74, 81, 82, 83, 84}) ||
        between(c, 23, 29) || between(c, 45, 54) || between(c, 57, 72))
        return Entry::Amount;
    return Entry::None;
}

// Enter in the grid: the next entry column, -1 for no move. Column 2 and
// 129 are handled by the caller.
int gridSuccessor(int c) {
    // Each step jumps over the worked columns, and a cursor standing on a worked column leaves it
    // for the same place as its entered neighbour: 54, 55 and 56 all lead to 57. Columns 127 and
    // 128 close the circle back to column 2. The row itself is not changed here; enterMove does
    // that for the columns of nextRowCols.
    if (in(c, {3, 4, 14})) return 15;
    if (between(c, 15, 18)) return c + 1;
    if (in(c, {19, 20})) return 21;
    if (in(c, {21, 22})) return 23;
    if (between(c, 23, 28)) return c + 1;
    if (in(c, {29, 30})) return 36;
    if (in(c, {36, 37})) return c + 1;
    if (in(c, {38, 39, 40})) return 42;
    if (c == 42) return 43;
    if (in(c, {43, 44})) return 45;
    if (between(c, 45, 53)) return c + 1;
    if (in(c, {54, 55, 56})) return 57;
    if (between(c, 57, 71)) return c + 1;
    if (c == 72) return 75;
    if (in(c, {75, 76})) return c + 1;
    if (in(c, {77, 78, 79})) return 80;
    if (c == 80) return 86;
    if (c == 86) return 87;
    if (in(c, {87, 88})) return 89;
    if (c == 89) return 90;
    if (in(c, {90, 91})) return 92;
    if (c == 92) return 93;
    if (in(c, {93, 94, 96})) return 97;
    if (c == 97) return 101;
    if (between(c, 101, 126)) return c + 1;
    if (in(c, {127, 128})) return 2;
    return -1;
}

// Enter in the cell editor: the next column, -1 where the editor stays open.
int editorSuccessor(int c) {
    // The walk of the editor is the order of this table: a column leads to the one after it, so 29
    // leads to 36 and 60 to 62. The last one, 97, has no follower and goes on to 101. Columns
    // outside the table are caught by the tests below it, which is how 122 gets to 123 and 128
    // back to 2.
    static const int order[] = {2,  3,  15, 16, 17, 18, 19, 21, 23, 24, 25, 26, 27, 28, 29, 36, 37, 38, 42, 43,
                                45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 57, 58, 59, 60, 62, 63, 64, 65, 66, 67,
                                68, 69, 70, 71, 72, 75, 76, 77, 80, 86, 87, 89, 90, 92, 93, 97};
    if (c == 61) return 62;
    if (c == 44) return 73;
    if (c == 73) return 74;
    if (c == 74) return 77;
    if (c == 129 || c == 128) return 2;
    if (between(c, 101, 127)) return c + 1;
    const int n = int(std::size(order));
    for (int i = 0; i < n; ++i)
        if (order[i] == c) return i + 1 < n ? order[i + 1] : 101;
    // A column neither in the table nor in the tests, such as 0, gives -1: txtGrd3_KeyPress then
    // returns at Enter with the editor still open and nothing stored.
    return -1;
}

// The editor's rules for a column: keys let through, length, and the check
// and further step of the commit.
using Keys = SalaryKeys;
using Commit = SalaryCommit;
using Rule = SalaryEntryRule;

constexpr auto rule = SalaryRule;

Rule ruleOf(int c) {
    // The first matching line wins, so a column with a limit of its own must be tested before the
    // general amount line. Column 62 is kept out of that line's ranges (57 to 61 and 63 to 72) for
    // its 80CCG cap, and 126 takes 7 characters instead of 15.
    if (in(c, {62})) return rule(Keys::Amount, 15, Commit::Cap80CCG);
    if (c == 126) return rule(Keys::Amount, 7, Commit::Formatted);
    if (in(c, {102, 112})) return rule(Keys::Whole, 1, Commit::AsTyped);
    if (c == 129) return rule(Keys::Whole, 10, Commit::AsTyped);
    if (c == 12) return rule(Keys::Date, 10, Commit::AsTyped);
    // The period of employment is a pair of dates of the calendar: one
    // that does not exist (31/04) is told, not stored into the annexure.
    if (in(c, {123, 124, 5, 15, 16})) return rule(Keys::Date, 10, Commit::DateCheck);
    if (in(c, {103, 105, 107, 109, 113, 115, 117, 119})) return rule(Keys::Upper, 10, Commit::OptionalPan);
    if (in(c, {104, 106, 108, 110, 114, 116, 118, 120, 122})) return rule(Keys::Upper, 75, Commit::AsTyped);
    if (c == 13) return rule(Keys::Upper, 1, Commit::AsTyped);
    if (c == 0) return rule(Keys::Amount, 5, Commit::AsTyped);
    // The tax, surcharge, cess and whole-year TDS are amounts like the others.
    if (in(c, {17, 18, 19, 21, 29, 36, 37, 38, 42, 43, 45, 47, 49, 46, 48, 50, 51, 52, 53, 54, 75, 76, 77, 80, 86, 87,
               89, 90, 92, 93, 125, 127, 6, 7, 8, 9, 11, 31, 32, 33, 35, 73, 74, 81, 82, 83, 84}) ||
        between(c, 23, 28) || between(c, 57, 61) || between(c, 63, 72))
        return rule(Keys::Amount, 15, Commit::Formatted);
    // A column without a line above gets the rule's default values. openEditor, the key filter and
    // commit each ask for the rule afresh, so the answer must depend on the column alone.
    return {};
}

bool isNumberText(const QString& t) {
    // The whole text must be one plain number: "12", "12.", ".5" and "-3.25" match, while "1,250",
    // "12abc", a lone "." and an empty text do not. The expression is static so that it is built
    // once and not for each commit.
    static const QRegularExpression re(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    return re.match(t).hasMatch();
}

// "#0.00" for a number; an empty text stays empty, other text as typed.
QString formatted(const QString& t) {
    // "1250" becomes "1250.00", but "1,250" is not a number text here and stays as typed. The
    // empty text must stay empty and not turn into "0.00", since a blank cell may show what the
    // law fills in for it.
    if (t.isEmpty() || !isNumberText(t)) return t;
    return FigureText(V::numericValue(t));
}

// The 35 columns F3 copies and F4 pastes.
const int kCopiedColumns[] = {3,  14, 15, 16, 20, 21, 22, 29, 36, 37, 38, 39, 40, 41, 42, 44, 46, 48,
                              50, 55, 56, 77, 78, 79, 80, 86, 87, 88, 90, 91, 93, 94, 95, 96, 97};

int shiftState(Qt::KeyboardModifiers m) {
    // One number for the modifiers: Shift 1, Ctrl 2, Alt 4, added together. The key handler
    // compares with equality, so Ctrl+C (2) copies, while Ctrl+Shift+C (3) does nothing there.
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// The tip texts separate their lines by carriage returns; the tip panel is given line feeds. The
// parameter is a copy, so the caller's text keeps its own separators.
QString display(QString text) { return text.replace(QLatin1Char('\r'), QLatin1Char('\n')); }

// The editor's typing limit (0: none); a stored text longer than it is
// shown whole.
void setMaxLength(QLineEdit* box, int length) { tds::ui::setTypingLimit(box, length); }

// The tax cell's tip says which tax it holds.
const char* const kTaxComputedTip = "The tax shown is calculated: it follows every change of the row.";
const char* const kTaxTypedTip = "The tax shown was entered by hand: it stays until Ctrl + F1 calculates it.";
const QString kNotCountedTip = QStringLiteral("Not counted in the taxable income: ");

QString noTaxTableMessage(const QString& year) {
    return QStringLiteral("Income tax rates for the year ending on 31 March %1 are not available.\n"
                          "Enter the income tax, surcharge and cess of the employee yourself.")
        .arg(year);
}

} // namespace

// The refusal text and its icon keep their defaults. With an empty refusal text, commit uses its
// own "Invalid PAN Number."; a layout that wants other words can set them on the rule returned.
SalaryEntryRule SalaryRule(SalaryKeys keys, int maxLength, SalaryCommit commit) {
    SalaryEntryRule r;
    r.keys = keys;
    r.maxLength = maxLength;
    r.commit = commit;
    return r;
}

// ---------------------------------------------------------------- host

db::Connection& SalaryDetailsHost::connection() { return DIZO_Main::Connection(); }

QString SalaryDetailsHost::taxYear() const {
    // The year whose tax tables and headings apply: the program's chosen year end, or the
    // statement's own when none is set. The row arithmetic does not use it; it takes
    // key().yearNumber().
    return DIZO_Main::PrevEnd.trimmed().isEmpty() ? statement().prevYear : DIZO_Main::PrevEnd;
}

void SalaryDetailsHost::showFind() {
    // The grid is known to the host only once the page's constructor has set it; before that the
    // find key does nothing.
    if (grid) frmFind::ShowFindWindow(grid->window(), grid);
}

// Given out by reference because Ctrl+C writes the cell's text through it and Ctrl+V reads it
// back. The grid's own handler does not touch the system clipboard.
QString& SalaryDetailsHost::copiedCellText() { return copied_; }

// ---------------------------------------------------------------- layout of the entry

SalaryEntryLayout SalaryEntryLayout::regular() {
    SalaryEntryLayout l;
    l.entry = entryOf;
    // The name column leads to the regime column. It is answered here because gridSuccessor has no
    // step for it; enterMove has by then dealt with an empty name.
    l.gridNext = [](int c) { return c == SD::Name ? SD::Regime : gridSuccessor(c); };
    l.leaveWhenEmpty = {SD::Name};
    l.nextRowCols = {SD::SDRecNo};
    l.nextRowCol = SD::Name;
    l.editorNext = editorSuccessor;
    l.rule = ruleOf;
    l.copiedColumns.assign(std::begin(kCopiedColumns), std::end(kCopiedColumns));
    l.noSelectOnFocus = {5, 15, 16};
    // An entry into one of these columns makes commit work the 80C total and its limited amount at
    // once. The gross columns belong to the list as well as the deductible ones.
    l.family80C = {SD::C80, SD::CCC80, SD::CCD80, SD::CCH80Gross, SD::CCH80, SD::CCH1_80Gross, SD::CCH1_80};
    l.dateFrom = SD::PayDate;
    l.dateTo = SD::DedDate;
    l.salaryTotalAfter = SD::Other10;
    l.salaryTotal = SD::TotalSalary;
    l.salaryCurrent = SD::CurrEmplrSal;
    l.salaryPrevious = SD::PrevEmplrSal;
    // After an entry in one of these columns commit also moves the cursor one row down, while the
    // editor's successor function chooses the column.
    l.rowStepCols = {SD::SAFTax, SD::SDRecNo};
    // A lambda is needed because FillEmployee is overloaded: its bare name could not be assigned
    // to a std::function. It also picks the overload that works in SD:: columns.
    l.fillEmployee = [](db::Connection& c, const StatementKey& k, QStringList& row, long long deCode) {
        return FillEmployee(c, k, row, deCode);
    };
    l.deleteStored = [](db::Connection& c, const StatementKey& k, const QStringList& row) { DeleteSalaryRow(c, k, row); };
    l.tipShown = [](int) { return true; };
    l.tipText = [](int col) { return SD::tipText(col); };
    return l;
}

// ---------------------------------------------------------------- page

SalaryDetailsGrid::SalaryDetailsGrid(SalaryDetailsHost& host, const SalaryDetailsControls& controls, QObject* parent)
    : SalaryDetailsGrid(host, controls, SalaryEntryLayout::regular(), parent) {}

// Members are initialised in the order of their declaration, and claimed_ is worked from layout_,
// so layout_ has to stay declared before it. claimed_ is left empty for a layout without a regime
// column, which switches off the looks in showLooks. Without a parent given, the page belongs to
// the grid and is destroyed with it.
SalaryDetailsGrid::SalaryDetailsGrid(SalaryDetailsHost& host, const SalaryDetailsControls& controls,
                                     SalaryEntryLayout layout, QObject* parent)
    : QObject(parent ? parent : controls.grid), host_(host), layout_(std::move(layout)), grid_(controls.grid),
      editor_(controls.editor),
      tip_(controls.tip), tipLabel_(controls.tipLabel), clearEntries_(controls.clearEntries),
      totalSalary_(controls.totalSalary), totalTaxable_(controls.totalTaxable),
      claimed_(layout_.arithmetic.regime >= 0 ? ClaimedCells(layout_.arithmetic.target) : std::vector<int>{}) {
    host_.grid = grid_;
    // An editor or tip panel the window did not supply is made here, so the code after the
    // constructor can use editor_ without a test.
    if (!editor_) editor_ = new tds::ui::CellEditor(grid_);
    if (!tip_) {
        QWidget* owner = grid_->parentWidget() ? grid_->parentWidget() : grid_;
        QLabel* label = nullptr;
        tip_ = grid24::MakeTipPanel(owner, label);
        tipLabel_ = label;
    }
    if (controls.save)
        connect(controls.save, &QAbstractButton::clicked, this, [this] { CmdSaveSalary_Click(); });
    if (clearEntries_) connect(clearEntries_, &QCheckBox::clicked, this, [this] { ChkSalClear_Click(); });
    // The grid asks this for each cell it wants to know about, so the answer follows the layout's
    // entry function and needs no list of its own.
    grid_->setTypedCells([this](int, int col) { return layout_.entry(col) != Entry::None; });
    connectSignals();
}

SalaryDetailsGrid::~SalaryDetailsGrid() = default;

void SalaryDetailsGrid::connectSignals() {
    using tds::ui::CellEditor;
    using tds::ui::FlexGrid;
    connect(grid_, &FlexGrid::keyDown, this, &SalaryDetailsGrid::flxSal_KeyDown);
    connect(grid_, &FlexGrid::keyPress, this, &SalaryDetailsGrid::flxSal_KeyPress);
    connect(grid_, &FlexGrid::dblClick, this, &SalaryDetailsGrid::flxSal_DblClick);
    connect(grid_, &FlexGrid::leaveCell, this, &SalaryDetailsGrid::flxSal_LeaveCell);
    connect(grid_, &FlexGrid::lostFocus, this, &SalaryDetailsGrid::flxSal_LostFocus);
    connect(grid_, &FlexGrid::enterCell, this, &SalaryDetailsGrid::FlxSal_EnterCell);
    // A mode chosen in a correction row's list (the grid's own editing)
    // moves the row into or out of the totals at once.
    connect(grid_, &FlexGrid::cellChanged, this, [this](int row, int col) {
        if (layout_.modeCol >= 0 && col == layout_.modeCol && row >= 1 && grid_->editable()) ShowSalaryTotals();
    });
    // FlxSal_EnterCell logs standard exceptions itself; this outer catch keeps anything else from
    // passing through Qt's signal delivery, which does not support exceptions.
    connect(grid_, &FlexGrid::gotFocus, this, [this] {
        try {
            FlxSal_EnterCell();
        } catch (...) {
        }
    });
    // Waits for the one change a Yes/No list makes. typed() notes the cell and the state of the
    // row's tax before the list opens; only a change of that very cell, outside a commit, is taken
    // as the user's choice.
    connect(grid_, &FlexGrid::cellChanged, this, [this](int row, int col) {
        if (row != listRow_ || col != listCol_ || committing_) return;
        // Forgotten before the recomputation, because RowChanged writes cells of the same row and
        // those writes raise cellChanged again.
        listRow_ = listCol_ = -1;
        RowChanged(row, listTax_);
    });
    connect(editor_, &CellEditor::gotFocus, this, &SalaryDetailsGrid::txtGrd3_GotFocus);
    connect(editor_, &CellEditor::keyPress, this, &SalaryDetailsGrid::txtGrd3_KeyPress);
    connect(editor_, &CellEditor::lostFocus, this, &SalaryDetailsGrid::txtGrd3_LostFocus);
}

void SalaryDetailsGrid::logError(const QString& message, const char* place) const {
    modError::LogError(message, QLatin1String(kWindowName) + QLatin1String(place), 0);
}

void SalaryDetailsGrid::logError(const std::exception& e, const char* place) const {
    logError(modError::ErrorText(e), place);
}

// ---------------------------------------------------------------- layout

void SalaryDetailsGrid::SetSal_GrdCols() {
    // The cells kept from the last load no longer describe a grid that is about to be emptied.
    worked_.clear();
    try {
        grid_->clear();
        grid_->setFixedCols(0);
        grid_->setCols(SD::Count);
        grid_->setRows(kFreshDataRows + 1);
        // Row 0 holds the headings, so a data row's grid number is its index in SalaryRows plus
        // one. Every conversion between the two in this code rests on that.
        grid_->setFixedRows(1);
        grid_->setRowHeight(0, 2500);
        grid_->setHeaderWordWrap(true);
        const int year = int(V::numericValue(host_.taxYear()).toDouble());
        for (int c = 0; c < SD::Count; ++c) grid_->setTextMatrix(0, c, SD::heading(c, year));
        for (int c = 0; c < SD::Count; ++c) {
            grid_->setFixedAlignment(c, Qt::AlignHCenter | Qt::AlignBottom);
            // 'L' is left, 'C' is centred, and any other letter is right-aligned, as figures are.
            const char a = SD::alignment(c);
            grid_->setColAlignment(c, (a == 'L' ? Qt::AlignLeft : a == 'C' ? Qt::AlignHCenter : Qt::AlignRight) |
                                          Qt::AlignVCenter);
            const int w = SD::width(c);
            // Width 0 means a hidden column. Its cells still hold text, which the load, the save
            // and the arithmetic read and write by column number.
            grid_->setColHidden(c, w == 0);
            grid_->setColWidth(c, w);
            grid_->setColComboList(c, SD::isYesNoColumn(c) ? QStringLiteral("Yes|No") : QString());
        }
    } catch (const std::exception& e) {
        logError(QString::fromUtf8(e.what()), " - SetSal_GrdCols");
    }
}

// ---------------------------------------------------------------- rows

// The row's cells shared with the grid, copied only where the row is not
// of the layout's width (a row the grid has not filled out).
SalaryRow SalaryDetailsGrid::rowAt(int row) const {
    // Qt's lists share their data until one side is written to, so this copy costs little. It also
    // lets writeRow and SetTotals_Salary tell by isSharedWith whether a row was touched. Resizing
    // a row of the wrong width ends that sharing.
    SalaryRow r = grid_->rowCells(row);
    if (r.size() != layout_.columns) r.resize(layout_.columns);
    return r;
}

// Only the cells that differ are written, the view told once for the row;
// a row nothing was written into since rowAt shares its cells with the grid
// and is passed over whole.
void SalaryDetailsGrid::writeRow(int row, const SalaryRow& cells) {
    if (grid_->rowCells(row).isSharedWith(cells)) return;
    // Cells beyond the layout's width are cut off, so a longer row handed in cannot write outside
    // the columns the grid has.
    grid_->setRowCells(row, cells.size() > layout_.columns ? cells.mid(0, layout_.columns) : cells);
}

SalaryRows SalaryDetailsGrid::rows() const {
    SalaryRows out;
    // Blank rows are included too, so that index r - 1 stays tied to grid row r; leaving them out
    // would make writing back by index hit the wrong rows.
    for (int r = 1; r < grid_->Rows(); ++r) out.push_back(rowAt(r));
    return out;
}

void SalaryDetailsGrid::setRows(SalaryRows rows) {
    // The rows worked by an earlier load are dropped before new data comes in. LoadSalaryPage
    // relies on this order and fills worked_ only after calling setRows.
    worked_.clear();
    std::vector<QStringList> data(rows.begin(), rows.end());
    grid_->setData(std::move(data));
}

// ---------------------------------------------------------------- loading

void SalaryDetailsGrid::LoadSalaryPage() {
    const StatementKey k = key();
    db::Connection& c = host_.connection();
    SalaryRows rows = this->rows();
    // The bar moves by steps of half a percent, and at most every 40 ms
    // (it paints itself at once when told): a bar told of every row
    // spends more on working out its own picture than the row takes.
    long long step = -1;
    int range = -1;
    QElapsedTimer shown;
    const Progress progress = [this, &step, &range, &shown](int value, int maximum) {
        // Steps of half a percent: with a maximum of 1000, values 0 to 4 give step 0 and value 5
        // gives step 1. Without a maximum the value itself is the step.
        const long long now = maximum > 0 ? 200LL * value / maximum : value;
        // The first call always passes, as the range still differs, so the timer is never read
        // before it was started. The last one (value equal to maximum) passes too, so the bar
        // reaches its end even within the 40 ms.
        if (maximum == range && value != maximum && (now == step || shown.elapsed() < 40)) return;
        range = maximum;
        step = now;
        shown.start();
        host_.showProgress(value, maximum);
    };
    // Each stored row is shown as the page wrote it and worked as
    // SetTotals_Salary works it while it is still the load's own and in
    // hand, before the grid shares it (neither looks at the master cells
    // the load fills in after): SetTotals_Salary(-1) then passes over every
    // row still as worked here instead of working it again.
    const int year = k.yearNumber();
    const PageWrittenCells written(k.prevYear);
    std::vector<std::vector<LimitedCell>> limited;
    bool worked = true;   // false from a row whose totals failed: left to SetTotals_Salary
    const auto storedRow = [&](int index, SalaryRow& row) {
        // The amounts nobody entered are blanked before the row is worked, because the regime's
        // rules look at the cells as the page shows them. This may run on the load's own thread,
        // so it must not touch the grid, the host or any widget.
        written.apply(row);
        if (!worked) return;
        // The rows come in no set order, so the list grows to fit the index at hand: index 7
        // coming first makes room for eight. The page reads the list only after LoadSalaryDetails
        // has returned, when no call is running any more.
        if (limited.size() <= size_t(index)) limited.resize(size_t(index) + 1);
        try {
            workRow(row, year, limited[size_t(index)]);
        } catch (const std::exception&) {
            // The failure is kept from the load, which goes on and still delivers every row. Later
            // rows are only given their page look, and the unworked result is handed to the grid
            // below.
            worked = false;
        }
    };
    SalarySource source = SalarySource::Seeded;
    try {
        LoadSalaryEmployees(c, k, rows);
        host_.showStatus(QStringLiteral("Loading..."));
        host_.showProgress(0, 0);
        source = LoadSalaryDetails(c, k, rows, progress, [this](const std::exception& e) {
            logError(QString::fromUtf8(e.what()), " - LoadDeducteeDetails_Salary");
        }, storedRow);
    } catch (...) {
        // The loader fills this local copy, so without handing it over the grid would still show
        // the rows from before the load. The exception then goes on to the caller.
        setRows(std::move(rows));   // what was filled stays
        host_.showStatus(QString());
        throw;
    }
    // Rows from deduction rows or seeded employees were not worked here, so they go in without
    // worked_ and a later SetTotals_Salary(-1) works each of them.
    if (source != SalarySource::Stored || !worked) {
        setRows(std::move(rows));
        host_.showStatus(QString());
        return;
    }
    // The rows after the stored ones (blank).
    try {
        // limited.size() is one more than the highest stored index, so this starts at the first
        // row no stored row filled. A blank row is worked as well, so that SetTotals_Salary(-1)
        // can pass over it like the others.
        for (size_t i = limited.size(); i < rows.size(); ++i) {
            limited.emplace_back();
            workRow(rows[i], year, limited.back());
        }
    } catch (const std::exception&) {
        setRows(std::move(rows));
        host_.showStatus(QString());
        return;
    }
    // The grid gets a copy that shares its cells with rows, and worked_ then takes rows itself.
    // Swapping the two lines would lose worked_, which setRows clears.
    setRows(rows);
    worked_ = std::move(rows);
    // The looks come last, because they are set on grid cells that must already hold the new data.
    // Index i belongs to grid row i + 1.
    for (size_t i = 0; i < limited.size(); ++i) showLooks(int(i) + 1, limited[i]);
    host_.showStatus(QString());
}

// ---------------------------------------------------------------- computation

void SalaryDetailsGrid::workRow(SalaryRow& cells, int year, std::vector<LimitedCell>& limited) const {
    // The arithmetic writes cells by index, so a short row is filled up first. The cells limited
    // by the regime come back in `limited`, ready for showLooks without a second reading of the
    // rules.
    if (cells.size() < layout_.columns) cells.resize(layout_.columns);
    SetTotal_SalaryDetails(cells, year, layout_.arithmetic, limited);
}

// A figure typed that the row's regime does not count in full shows in grey;
// what a blank cell counts shows in a look of its own, the cell's text
// staying blank. Each has its tip.
void SalaryDetailsGrid::showLooks(int r, const std::vector<LimitedCell>& limited) {
    if (claimed_.empty()) return;
    // A row without any look has none to take away, so the few limited cells are enough. The
    // longer way below compares each claimed cell instead.
    if (!grid_->RowHasForeOrBlankText(r)) {
        // Every cell plain: only those the regime limits take a look.
        for (const LimitedCell& l : limited) {
            grid_->setCellForeColor(r, l.col, l.blank ? kCountedBlankText : kNotCountedText);
            if (l.blank) grid_->setCellBlankText(r, l.col, FigureText(l.counted));
        }
        return;
    }
    // Walks all cells the rule can touch and not just the limited ones, so that an old look
    // disappears: a deduction greyed under the new regime must turn plain again once the row
    // answers for the old one. Colour and blank text are written only where they differ.
    for (int col : claimed_) {
        auto it = std::find_if(limited.begin(), limited.end(), [&](const LimitedCell& l) { return l.col == col; });
        const bool grey = it != limited.end();
        const QColor look = !grey ? QColor() : it->blank ? kCountedBlankText : kNotCountedText;
        if (grid_->CellForeColor(r, col) != look) grid_->setCellForeColor(r, col, look);
        const QString shown = grey && it->blank ? FigureText(it->counted) : QString();
        if (grid_->CellBlankText(r, col) != shown) grid_->setCellBlankText(r, col, shown);
    }
}

void SalaryDetailsGrid::SetTotals_Salary(int row) {
    // Row 0 is the headings and is refused outright; -1 means all data rows. Any other number
    // outside the grid works no row, but the totals above the grid are still brought up to date.
    if (row == 0) return;
    try {
        const int year = key().yearNumber();
        std::vector<LimitedCell> limited;
        auto one = [&](int r) {
            SalaryRow cells = rowAt(r);
            workRow(cells, year, limited);
            writeRow(r, cells);
            showLooks(r, limited);
        };
        if (row == -1) {
            // A row the load worked and nothing has written since (it still
            // shares its cells with the load's) is as this would work it.
            const std::vector<SalaryRow> worked = std::move(worked_);
            worked_.clear();
            for (int r = 1; r < grid_->Rows(); ++r) {
                // A write to a grid row ends its sharing with the kept copy, and a row that moved
                // to another place is compared with a different one. In both cases the test fails
                // and the row is worked again.
                if (size_t(r - 1) < worked.size() && grid_->rowCells(r).isSharedWith(worked[size_t(r - 1)])) continue;
                one(r);
            }
        } else if (row > 0 && row < grid_->Rows()) {
            one(row);
        }
    } catch (const std::exception& e) {
        logError(QString::fromUtf8(e.what()), " - SetTotals");
    }
    ShowSalaryTotals();
}

void SalaryDetailsGrid::ShowSalaryTotals() {
    // A window may show one of the labels, both or neither; without any the walk over the rows is
    // spared.
    if (!totalSalary_ && !totalTaxable_) return;
    Decimal salary, taxable;
    for (int r = 1; r < grid_->Rows(); ++r) {
        // A correction's row marked Delete is out of the statement.
        if (layout_.modeCol >= 0 && tds::returns::MarkedDelete(grid_->TextMatrix(r, layout_.modeCol))) continue;
        salary += V::numericValue(grid_->TextMatrix(r, layout_.arithmetic.totalSalary));
        taxable += V::numericValue(grid_->TextMatrix(r, layout_.arithmetic.taxableIncome));
    }
    if (totalSalary_) totalSalary_->setText(QStringLiteral("Total Salary : ") + V::formatAmount(salary));
    if (totalTaxable_) totalTaxable_->setText(QStringLiteral("Total Taxable Amount : ") + V::formatAmount(taxable));
}

bool SalaryDetailsGrid::CalculateTax(int row, bool onDemand) {
    const QString year = host_.taxYear();
    // Works on a copy of the row and writes it back only on success, so a year without a slab
    // table leaves the grid as it was.
    SalaryRow cells = rowAt(row);
    if (!tds::salary::CalculateTax(cells, year, layout_.tax)) {
        // Ctrl+F1 is answered each time. The automatic calculation tells the user once for a year
        // and then stays silent, as otherwise the box would come up after every entry.
        if (onDemand || toldNoTaxTable_ != year) {
            toldNoTaxTable_ = year;
            tds::ui::msgBox(noTaxTableMessage(year), MsgButtons::OK, MsgIcon::Information);
        }
        return false;
    }
    writeRow(row, cells);
    return true;
}

bool SalaryDetailsGrid::TaxIsComputed(int row) const {
    if (row < 1 || row >= grid_->Rows()) return false;
    return tds::salary::TaxIsComputed(rowAt(row), host_.taxYear(), layout_.tax);
}

bool SalaryDetailsGrid::isTaxCell(int col) const {
    const std::vector<int> cells = TaxCells(host_.taxYear(), layout_.tax);
    return std::find(cells.begin(), cells.end(), col) != cells.end();
}

// Must be called before the row changes: it compares the tax shown with what the present figures
// give, and after the change that comparison would fail for a tax the program had worked out.
SalaryDetailsGrid::TaxBefore SalaryDetailsGrid::taxBefore(int row, int enteredCol) const {
    TaxBefore b;
    if (row < 1 || row >= grid_->Rows()) return b;
    // An entry into a tax cell is the user's own figure, so it stops the full calculation. Typing
    // the surcharge, for example, leaves the income tax alone, while the cess is still worked
    // again by FollowTax if it had followed the tax before.
    b.computed = TaxIsComputed(row) && !isTaxCell(enteredCol);
    b.following = CellsFollowingTax(rowAt(row), host_.taxYear(), layout_.tax);
    // The cell just typed is taken off the list, or FollowTax would overwrite the very figure the
    // user entered.
    b.following.erase(std::remove(b.following.begin(), b.following.end(), enteredCol), b.following.end());
    return b;
}

void SalaryDetailsGrid::RowChanged(int row, const TaxBefore& before) {
    SetTotals_Salary(row);
    if (row < 1 || row >= grid_->Rows()) return;
    // The totals first, so that the tax works from the taxable income the
    // change has just given; then the totals again with the new tax.
    if (before.computed) {
        if (CalculateTax(row, false)) SetTotals_Salary(row);
        return;
    }
    // Reached when the tax is not the program's own. The income tax stays as typed, and only the
    // cells that agreed with it before the change are worked again; with none, the totals above
    // were enough.
    if (before.following.empty()) return;
    SalaryRow cells = rowAt(row);
    FollowTax(cells, host_.taxYear(), layout_.tax, before.following);
    writeRow(row, cells);
    SetTotals_Salary(row);
}

// ---------------------------------------------------------------- checks and save

bool SalaryDetailsGrid::CheckDupSDRecNo() {
    // The pair holds row indices, so one is added to each for the message and the selection. The
    // cursor is put on the second row of the pair.
    const auto dup = FindDuplicateSDRecNo(rows());
    if (!dup) return true;
    tds::ui::msgBox(DuplicateSDRecNoMessage(dup->first + 1, dup->second + 1,
                                            grid_->TextMatrix(dup->second + 1, SD::SDRecNo)),
                    MsgButtons::OK, MsgIcon::Information);
    grid_->select(dup->second + 1, SD::SDRecNo);
    grid_->setFocus();
    return false;
}

bool SalaryDetailsGrid::SaveSalaryDetails() {
    // The save works on a copy. It writes new serial and record numbers into it, and these reach
    // the grid only after the save has succeeded.
    SalaryRows rows = this->rows();
    host_.showStatus(QStringLiteral("Saving..."));
    // Lets the status text be painted before the save occupies the thread.
    QCoreApplication::processEvents();
    host_.showProgress(0, int(rows.size()) + 1);
    int missing = -1;
    try {
        missing = tds::salary::SaveSalaryDetails(host_.connection(), key(), rows,
                                                 [this](int value, int maximum) { host_.showProgress(value, maximum); });
    } catch (const std::exception& e) {
        host_.showStatus(QString());
        // A database failure is logged with its own code and text, other failures under code 0.
        // The dynamic_cast on the address gives null for another type and does not throw.
        const auto* db = dynamic_cast<const db::DbError*>(&e);
        const QString message = db ? QString::number(db->code()) + QLatin1Char('-') + db->message()
                                   : QStringLiteral("0-") + QString::fromUtf8(e.what());
        logError(message, "- SaveSalaryDetails");
        return false;
    }
    host_.showStatus(QString());
    // The index of a named row without an employee code. Nothing was written in that case, so the
    // user is led to the name cell and can save again.
    if (missing >= 0) {
        const int r = missing + 1;
        tds::ui::msgBox(QStringLiteral("The employee \"%1\" in row %2 was not chosen from the employee list.\n"
                                       "Choose the employee in the Name of Employee column before saving; "
                                       "nothing has been saved.")
                            .arg(rows[size_t(missing)][SD::Name].trimmed())
                            .arg(r),
                        MsgButtons::OK, MsgIcon::Information);
        grid_->select(r, SD::Name);
        grid_->setFocus();
        return false;
    }
    // Only the two columns the save can fill are copied back, and only where they differ. Without
    // the serial number in the grid, the next save would take the row for a new one and insert it
    // again.
    for (int r = 1; r < grid_->Rows() && r <= int(rows.size()); ++r) {
        for (int c : {SD::InternalSrNo, SD::SDRecNo})
            if (grid_->TextMatrix(r, c) != rows[size_t(r - 1)][c]) grid_->setTextMatrix(r, c, rows[size_t(r - 1)][c]);
    }
    return true;
}

bool SalaryDetailsGrid::CmdSaveSalary_Click() {
    try {
        // The duplicate check comes first and stops the save when it fails. The result tells the
        // caller whether everything was stored.
        return CheckDupSDRecNo() && SaveSalaryDetails();
    } catch (const std::exception& e) {
        logError(modError::ErrorText(e), "- CmdSaveSalary_Click");
        return false;
    }
}

void SalaryDetailsGrid::DeleteRow(int row) {
    if (row < 1 || row >= grid_->Rows()) return;
    // The stored row goes first: when it cannot, the grid row stays.
    if (layout_.deleteStored) layout_.deleteStored(host_.connection(), key(), rowAt(row));
    // When the last row goes, a blank one is added first, so the grid keeps a row to type into.
    // The new row has to be there before removeItem runs.
    if (row == grid_->Rows() - 1) grid_->addItem(QString());
    grid_->removeItem(row);
    if (layout_.renumberAfterDelete) SetSalDetRecNo();
    ShowSalaryTotals();
}

bool SalaryDetailsGrid::DeleteSalary(int row) {
    try {
        DeleteSalaryRow(host_.connection(), key(), rowAt(row));
        return true;
    } catch (const std::exception& e) {
        logError(e, " - DeleteSalary");
        return false;
    }
}

void SalaryDetailsGrid::SetSalDetRecNo() {
    try {
        SalaryRows rows = this->rows();
        tds::salary::SetSalDetRecNo(rows);
        // Written back by index and only where the number changed, so an untouched row raises no
        // change signal and keeps sharing its cells.
        for (int r = 1; r < grid_->Rows() && r <= int(rows.size()); ++r)
            if (grid_->TextMatrix(r, SD::SDRecNo) != rows[size_t(r - 1)][SD::SDRecNo])
                grid_->setTextMatrix(r, SD::SDRecNo, rows[size_t(r - 1)][SD::SDRecNo]);
    } catch (const std::exception& e) {
        logError(QString::fromUtf8(e.what()), " - SetSalDetRecNo");
    }
}

void SalaryDetailsGrid::ChkSalClear_Click() {
    // clearing_ keeps a second click from starting another pass while the first is still running.
    if (!clearEntries_ || !clearEntries_->isChecked() || clearing_) return;
    if (tds::ui::msgBox(QStringLiteral("Do you really want to clear all Entries?"), MsgButtons::YesNo,
                        MsgIcon::Question) != MsgResult::Yes)
        return;
    clearing_ = true;
    SalaryRows rows = this->rows();
    try {
        RefillWholeYear(host_.connection(), key(), rows);
    } catch (const std::exception& e) {
        logError(e, " - ChkSalClear_Click");
    }
    // Runs after a failure too: the rows refilled before it keep their new figures, and the others
    // are written back unchanged.
    for (int r = 1; r < grid_->Rows() && r <= int(rows.size()); ++r) writeRow(r, rows[size_t(r - 1)]);
    clearEntries_->setChecked(false);
    clearing_ = false;
    ShowSalaryTotals();
}

// ---------------------------------------------------------------- tips

QString SalaryDetailsGrid::TipText(int col, int row) const {
    // The width SD::Count is the mark of the regular page, the layout in which SD:: constants are
    // column numbers. Another layout must not be read by them, so this test guards each such use,
    // here as in pickEmployee and openEditor.
    if (layout_.columns == SD::Count && col == SD::Shortfall) {
        return QStringList{SD::tipText(col), QString(), QStringLiteral("Col. 50 = ") + grid_->TextMatrix(row, SD::NetTax),
                           QStringLiteral("Col. 53 = ") + grid_->TextMatrix(row, SD::TotalTDS)}
            .join(QLatin1Char('\r'));
    }
    if (col == layout_.tax.regime) {
        const int year = int(V::numericValue(host_.taxYear()).toDouble());
        // The list of fields goes in before the tip's last line: "A\rB" becomes "A\r<fields>\rB".
        // For a tip of a single line lastIndexOf gives -1, so the insertion is at 0, in front of
        // it.
        QString tip = SD::tipText(SD::Regime, year);
        // From 2024 the fields the new regime takes no value in, by its rule.
        if (year >= 2024) tip.insert(tip.lastIndexOf(u'\r') + 1, NewRegimeFieldsText(year) + u'\r');
        return tip;
    }
    QString tip = layout_.tipText ? layout_.tipText(col) : QString();
    const QString why = notCountedReason(row, col);
    if (!why.isEmpty()) tip += (tip.isEmpty() ? QString() : QStringLiteral("\r")) + kNotCountedTip + why;
    const QString blank = blankCellReason(row, col);
    if (!blank.isEmpty()) tip += (tip.isEmpty() ? QString() : QStringLiteral("\r")) + blank;
    if (col == layout_.tax.incomeTax && row >= 1 && row < grid_->Rows())
        tip += QLatin1Char('\r') + (TaxIsComputed(row) ? QString::fromLatin1(kTaxComputedTip)
                                                       : QString::fromLatin1(kTaxTypedTip));
    return tip;
}

QString SalaryDetailsGrid::notCountedReason(int row, int col) const {
    // A layout without a regime column has no such rule, and row 0 or a row outside the grid has
    // no cells to judge. The empty answer means there is nothing to add to the tip.
    if (layout_.arithmetic.regime < 0 || row < 1 || row >= grid_->Rows()) return {};
    return NotCountedReason(rowAt(row), col, key().yearNumber(), layout_.arithmetic.target);
}

QString SalaryDetailsGrid::blankCellReason(int row, int col) const {
    if (layout_.arithmetic.regime < 0 || row < 1 || row >= grid_->Rows()) return {};
    return BlankCellReason(rowAt(row), col, key().yearNumber(), layout_.arithmetic.target);
}

void SalaryDetailsGrid::SetToolTip_Flx(int col, bool visible) {
    if (!host_.salaryPageShowing() || !tip_) return;
    try {
        // Hidden before anything else, so the tip of the cell just left cannot stay when the new
        // cell has none or the rest fails.
        tip_->hide();
        if (!visible) return;
        // On the grid's page, in its free room nearest the cell: over no
        // cell and no other control.
        QWidget* page = grid_->parentWidget();
        if (!page) return;
        if (tip_->parentWidget() != page) tip_->setParent(page);
        // The cell's rectangle is in the grid's coordinates, while the tip lives on the page
        // around the grid; mapTo brings the corner over and the size stays.
        const QRect cell = grid_->cellRect(grid_->Row(), col);
        DIZO_Main::ShowTip(tip_, display(TipText(col, grid_->Row())),
                           QRect(grid_->mapTo(page, cell.topLeft()), cell.size()));
    } catch (const std::exception& e) {
        logError(QString::fromUtf8(e.what()), " - SetToolTip_Flx");
    }
}

void SalaryDetailsGrid::FlxSal_EnterCell() {
    try {
        if (grid_->Rows() > 1)
            SetToolTip_Flx(grid_->Col(), !layout_.tipShown || layout_.tipShown(grid_->Col()) ||
                                             !notCountedReason(grid_->Row(), grid_->Col()).isEmpty() ||
                                             !blankCellReason(grid_->Row(), grid_->Col()).isEmpty());
        if (grid_->Cols() > 0) grid_->setCellForeColor(0, 0, 0, grid_->Cols() - 1, kHeadingText);
    } catch (const std::exception& e) {
        logError(QString::fromUtf8(e.what()), " - FlxSal_EnterCell");
    }
}

void SalaryDetailsGrid::flxSal_LostFocus() {
    // Opening the cell editor also takes the focus from the grid; the tip must stay in that case,
    // as it explains the cell being typed into.
    if (tip_ && !editor_->isOpen()) tip_->hide();
}

void SalaryDetailsGrid::flxSal_LeaveCell() {
    EditCol = grid_->Col();
    EditRow = grid_->Row();
    // typed() made the grid editable for this one list cell. Switching it off on leaving keeps the
    // next cell from being edited by the grid itself instead of by the page's editor.
    if (layout_.entry(EditCol) == Entry::List) grid_->setEditable(false);
}

// ---------------------------------------------------------------- grid keys

bool SalaryDetailsGrid::inList(const std::vector<int>& cols, int col) const {
    return std::find(cols.begin(), cols.end(), col) != cols.end();
}

bool SalaryDetailsGrid::modeEmpty(int row) const {
    return layout_.modeCol >= 0 && grid_->TextMatrix(row, layout_.modeCol).trimmed().isEmpty();
}

bool SalaryDetailsGrid::rowBegun(int row) const {
    // With an update mode column, a row has begun once its mode is set. Without one it needs
    // something in a cell that takes entries; the employee name alone does not count.
    if (layout_.modeCol >= 0) return !modeEmpty(row);
    return tds::returns::RowHoldsEntry(*grid_, row, [this](int c) {
        const Entry e = layout_.entry(c);
        return e != Entry::None && e != Entry::Lookup;
    });
}

void SalaryDetailsGrid::flxSal_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    const int shift = shiftState(modifiers);
    const int row = grid_->Row();
    const int col = grid_->Col();
    // Keys that change a row wait for its update mode.
    const bool noMode = modeEmpty(row);
    try {
        switch (key) {
        case Qt::Key_Delete:
            grid_->cancelKey();
            if (shift == 1) {
                if (tds::ui::msgBox(QStringLiteral("Do you want to delete the row?"), MsgButtons::YesNo,
                                    MsgIcon::Question, QString(), grid_->window(), MsgResult::No) == MsgResult::Yes)
                    DeleteRow(row);
            } else if (!inList(layout_.keptCols, col)) {
                if (noMode) {
                    showModeComesFirst(col);   // the cell keeps its value until the row has its mode
                    break;
                }
                // The state of the tax is taken before the cell is emptied and handed on after;
                // the same order holds for the paste with Ctrl+V.
                const TaxBefore before = taxBefore(row, col);
                grid_->setText(QString());
                RowChanged(row, before);
            }
            break;
        case Qt::Key_C:
            if (shift == 2) {
                host_.copiedCellText() = grid_->Text();
                grid_->cancelKey();
            }
            break;
        case Qt::Key_V:
            if (shift == 2 && !inList(layout_.keptCols, col)) {
                const TaxBefore before = taxBefore(row, col);
                grid_->setText(host_.copiedCellText());
                grid_->cancelKey();
                RowChanged(row, before);
            }
            break;
        case Qt::Key_F1:
            // From any column of the row: the tax is the row's, whichever
            // of its figures the cursor is on.
            if (shift == 2 && !noMode) {
                grid_->cancelKey();
                CalculateTax(row, true);
                SetTotals_Salary(row);
            }
            break;
        case Qt::Key_F3: grid_->cancelKey(); copyRow(); break;
        case Qt::Key_F4:
            grid_->cancelKey();
            if (noMode) {
                showModeComesFirst(col);   // the paste waits for the row's mode
                break;
            }
            // A layout can allow the paste for rows of one update mode only; in a row of another
            // mode F4 does nothing.
            if (!layout_.pasteMode.isEmpty() &&
                grid_->TextMatrix(row, layout_.modeCol).compare(layout_.pasteMode, Qt::CaseInsensitive) != 0)
                break;
            if (!pasteRow()) break;
            if (layout_.pasteKeepsEmptyRow && row == grid_->Rows() - 1) grid_->addItem(QString());
            // The copied row's tax came with its figures: the program's
            // follows them, one typed by hand stays.
            RowChanged(row, copiedTax_);
            host_.shadeGrids();
            break;
        case Qt::Key_F5:
            grid_->cancelKey();
            if (noMode) {
                showModeComesFirst(col);   // the new row waits for the row's mode
                break;
            }
            insertRow();
            host_.shadeGrids();
            break;
        case Qt::Key_F:
            if (shift == 2) {
                grid_->cancelKey();
                host_.showFind();
            }
            break;
        case Qt::Key_F12:
            grid_->cancelKey();
            host_.showFind();
            break;
        default: break;
        }
    } catch (const std::exception& e) {
        logError(e, " - flxSal_KeyDown");
    }
}

void SalaryDetailsGrid::showModeComesFirst(int col) {
    tds::returns::ShowModeComesFirst(tip_, *grid_, grid_->Row(), col, layout_.filedModes);
}

void SalaryDetailsGrid::copyRow() {
    const int r = grid_->Row();
    copiedRow_.clear();
    // The texts are kept in the order of copiedColumns, which is how pasteRow finds them again.
    // The state of the tax is kept with them, because after a paste it is the copied row's tax
    // that counts and not that of the row pasted into.
    for (int c : layout_.copiedColumns) copiedRow_ << grid_->TextMatrix(r, c);
    copiedTax_ = taxBefore(r);
}

bool SalaryDetailsGrid::pasteRow() {
    const int r = grid_->Row();
    if (!tds::ui::confirmRowPaste(*grid_, r, layout_.copiedColumns)) return false;
    int i = 0;
    // copiedRow_ holds no column numbers, so the running index must advance once for each column,
    // in the same order as in copyRow.
    for (int c : layout_.copiedColumns) grid_->setTextMatrix(r, c, copiedRow_.value(i++));
    return true;
}

void SalaryDetailsGrid::insertRow() {
    const int r = grid_->Row();
    if (r < 1) return;
    grid_->insertBlankRow(r, layout_.modeCol >= 0 && !layout_.filedModes.isEmpty() ? layout_.modeCol : -1);
}

void SalaryDetailsGrid::flxSal_KeyPress(QKeyEvent* event) {
    const int code = DIZO_Main::KeyCodeOf(event->key(), event->text(), event->modifiers() & Qt::ControlModifier);
    if (code == 0) return;
    typed(code, event);
}

void SalaryDetailsGrid::flxSal_DblClick() {
    try {
        // A double click is treated as a space: it opens the editor on the cell's text, or the
        // list or the employee choice, without typing a character.
        typed(32, nullptr);
    } catch (const std::exception& e) {
        logError(e, " - flxSal_DblClick");
    }
}

void SalaryDetailsGrid::typed(int code, QKeyEvent* event) {
    // Control codes of Ctrl+C, Ctrl+V and Escape. Copy and paste are done in flxSal_KeyDown;
    // letting their codes through would open the editor on the cell.
    if (code == 3 || code == 22 || code == 27) return;
    code = tds::returns::EnterOnListCell(code, *grid_,
                                         layout_.entry(grid_->Col()) == Entry::Lookup && rowBegun(grid_->Row()));
    if (code == 13) {
        grid_->cancelKey();
        if (event) event->accept();
        enterMove();
        return;
    }
    grid_->setEditable(false);
    const int col = grid_->Col();
    const Entry entry = layout_.entry(col);
    // Enter has been dealt with above, so moving about stays possible in a row without a mode;
    // only keys that would start an entry are held back. The mode column itself is exempt, or no
    // row could ever get its mode.
    if (layout_.modeCol >= 0 && col != layout_.modeCol && modeEmpty(grid_->Row())) {
        grid_->cancelKey();
        if (event) event->accept();
        showModeComesFirst(col);   // a row takes its mode first
        return;
    }
    switch (entry) {
    case Entry::Text:
    case Entry::Amount:
        grid_->cancelKey();
        if (event) event->accept();
        openEditor(code, entry == Entry::Amount);
        break;
    case Entry::List:
        if (layout_.beforeListEdit) layout_.beforeListEdit(*grid_, grid_->Row(), col);
        // What the list puts in the cell is a change of the row (the
        // regime among them): the tax as it stood decides.
        listRow_ = grid_->Row();
        listCol_ = col;
        // Noted before the list opens; the cellChanged handler in connectSignals uses it once the
        // choice is in the cell.
        listTax_ = taxBefore(listRow_, col);
        grid_->setEditable(true);   // the column's own list takes the key
        break;
    case Entry::Lookup:
        grid_->cancelKey();
        if (event) event->accept();
        pickEmployee();
        return;   // recomputed by the pick itself, not at all when cancelled
    case Entry::None:
        grid_->cancelKey();
        if (event) event->accept();
        break;
    }
    SetTotals_Salary(grid_->Row());
}

void SalaryDetailsGrid::enterMove() {
    const int row = grid_->Row();
    const int col = grid_->Col();
    // The tests go from the special to the general: the mode column, then an empty name, which
    // leaves the grid, then the end of the row, and last the layout's own successor.
    if (const int to = tds::returns::EnterFromModeColumn(*grid_, layout_.modeCol, col); to >= 0) {
        grid_->setCol(to);
        return;
    }
    if (inList(layout_.leaveWhenEmpty, col) && grid_->TextMatrix(row, col).trimmed().isEmpty()) {
        host_.focusForm27AButton();
        return;
    }
    if (inList(layout_.nextRowCols, col)) {
        // From the last row there is no next one, so the cursor goes back to the first entry
        // column of the same row.
        grid_->select(row < grid_->Rows() - 1 ? row + 1 : row, layout_.nextRowCol);
        return;
    }
    const int next = layout_.gridNext(col);
    if (next >= 0) grid_->setCol(next);
}

void SalaryDetailsGrid::pickEmployee() {
    const int row = grid_->Row();
    TaxBefore before;
    try {
        const QRect cell = grid_->cellRect(row, grid_->Col());
        const QWidget* window = grid_->window();
        const int left = tds::ui::twipsFromPixels(window->x() + cell.left(), grid_);
        const int top = tds::ui::twipsFromPixels(cell.top(), grid_, Qt::Vertical);
        const QString picked = host_.pickEmployee(left, top).trimmed();
        // A cancelled choice leaves before anything is read or written, so the row is not even
        // recomputed.
        if (picked.isEmpty()) return;
        // Taken after the choice but before the row is filled, while the cells still hold the
        // figures the old tax belongs to.
        before = taxBefore(row);
        SalaryRow cells = rowAt(row);
        layout_.fillEmployee(host_.connection(), key(), cells,
                             V::numericValue(picked).roundHalfEven(0).units() / Decimal::kUnit);
        if (layout_.columns == SD::Count) {
            // The number the employee's deduction row has within its
            // challan is no number of this page's: the row takes one no
            // other row holds.
            SalaryRows all = rows();
            // The number can only be checked against the other rows when the filled row stands
            // among them, so it is put into a copy of all rows, numbered there and taken out
            // again.
            all[size_t(row - 1)] = cells;
            NumberFilledRow(all, row - 1);
            cells = all[size_t(row - 1)];
        }
        writeRow(row, cells);
    } catch (const std::exception& e) {
        logError(e, " - flxSal_KeyPress");
    }
    RowChanged(row, before);
}

// ---------------------------------------------------------------- cell editor

void SalaryDetailsGrid::openEditor(int keyAscii, bool rightAligned) {
    const int row = grid_->Row();
    const int col = grid_->Col();
    QString text = grid_->TextMatrix(row, col);
    // An empty cell is offered the text of the row above, which Enter then stores. Row 1 is left
    // out, as the row above it is the headings.
    if (text.isEmpty() && row != 1) text = grid_->TextMatrix(row - 1, col);
    if (layout_.columns == SD::Count && col == SD::SDRecNo && grid_->TextMatrix(row, col).trimmed().isEmpty()) {
        // An SD record number is offered as the next free one, never the
        // row above's again (which would be a duplicate).
        SalaryRows all = rows();
        NumberFilledRow(all, row - 1);
        text = all[size_t(row - 1)][SD::SDRecNo];
    }
    escaped_ = false;
    // Set for each opening, because one editor serves all columns and would otherwise keep the
    // limit of the column before.
    setMaxLength(editor_->lineEdit(), layout_.rule(col).maxLength);
    editor_->open(row, col, text, (rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, kEditorBack);
    // A space or a double click only opens the editor. Any other key is also its first character,
    // and the cell's own text, not the one offered from the row above, is handed along with it.
    if (keyAscii != 32) {
        editor_->typeOpeningKey(QString(QChar(keyAscii)), grid_->TextMatrix(row, col));
    }
}

void SalaryDetailsGrid::txtGrd3_GotFocus() {
    try {
        if (!inList(layout_.noSelectOnFocus, grid_->Col())) DIZO_Main::SelectText(grid_->window(), editor_->lineEdit());
    } catch (const std::exception& e) {
        logError(QString::fromUtf8(e.what()), " - txtGrd3_GotFocus");
    }
}

void SalaryDetailsGrid::txtGrd3_KeyPress(QKeyEvent* event) {
    try {
        const int code =
            DIZO_Main::KeyCodeOf(event->key(), event->text(), event->modifiers() & Qt::ControlModifier);
        if (code == 0) return;
        QLineEdit* box = editor_->lineEdit();
        if (code == 27) {
            editor_->cancelKey();
            // Set before the editor is hidden, because hiding it can take the focus away and run
            // txtGrd3_LostFocus at once. commit then sees the mark, stores nothing and clears it.
            escaped_ = true;
            editor_->hide();
            grid_->setFocus();
            // A cleared mark shows that the focus change has already run commit; without this test
            // the row would be finished twice.
            if (committing_ || !escaped_) return;
            commit();   // when the focus change did not run it
            return;
        }
        const int col = editor_->col();
        const Rule rule = layout_.rule(col);
        setMaxLength(box, rule.maxLength);
        if (code == 13) {
            editor_->cancelKey();
            const int next = layout_.editorNext(col);
            if (next < 0) return;   // the editor stays open
            // The cursor moves before the entry is stored. That does no harm, as commit takes the
            // cell from the editor and not from the grid; on a refusal it selects the old cell
            // again.
            grid_->setCol(next);
            grid_->setFocus();
            // The window's own focus widget: a refusal told in a box puts
            // the focus back in the editor while no window is the active
            // one yet, when the application has no focus widget at all.
            if (editor_->isOpen() && grid_->window()->focusWidget() != editor_->widget()) commit();
            if (!grid_->ColIsVisible(grid_->Col())) grid_->setLeftCol(grid_->Col());
            SetTotals_Salary(grid_->Row());
            return;
        }
        grid24::FilterEditorKey(*editor_, rule.keys, code);
    } catch (const std::exception& e) {
        logError(QString::fromUtf8(e.what()), " - TxtGrd3_KeyPress");
    }
}

void SalaryDetailsGrid::txtGrd3_LostFocus() {
    if (committing_) return;
    if (QApplication::focusWidget() == editor_->widget()) return;
    // A closed editor still goes on to commit when Escape closed it, since the mark has to be
    // cleared and the row finished.
    if (!editor_->isOpen() && !escaped_) return;   // nothing was being edited
    commit();
}

void SalaryDetailsGrid::commit() {
    // A message box, hiding the editor and setting the focus can each raise lostFocus again while
    // this runs. The flag makes those calls return, and it must be cleared on every way out.
    if (committing_) return;
    committing_ = true;
    const int row = editor_->row();
    const int col = editor_->col();
    EditRow = row;
    EditCol = col;
    // Whether the row's tax was the program's before this entry; an entry
    // into a tax cell itself is a tax typed by hand.
    const TaxBefore before = taxBefore(row, col);
    try {
        // After Escape, or with the editor already closed, the text is skipped, and only the
        // closing steps below are run.
        if (!escaped_ && editor_->isOpen()) {
            const QString text = editor_->text();
            const Rule rule = layout_.rule(col);
            QString value = text;
            QString refusal;
            switch (rule.commit) {
            case Commit::Formatted: value = formatted(text); break;
            case Commit::AsTyped: break;
            case Commit::DateCheck:
                // The length is tested first: "1/4/2024" has 8 characters and gets the format
                // message, as does an empty text. "31/04/2024" is long enough but is no date and
                // gets the second one.
                if (text.size() < 10) refusal = QStringLiteral("Enter Date in dd/mm/yyyy format");
                else if (!V::parseDmy(text)) refusal = QStringLiteral("Invalid Date ");
                break;
            case Commit::OptionalPan:
                if (text.trimmed().isEmpty()) {
                    // Blank is allowed, and a text of spaces is stored as empty. Anything else
                    // falls through to the PAN check.
                    value.clear();
                    break;
                }
                [[fallthrough]];
            case Commit::PanCheck:
                if (!DIZO_Main::IsValidPAN(text))
                    refusal = rule.refusal.isEmpty() ? QStringLiteral("Invalid PAN Number.") : rule.refusal;
                break;
            case Commit::Cap80CCG:
                // The limit itself is accepted: 25000 is stored as "25000.00", and 25001 is
                // refused.
                if (V::numericValue(text) > Decimal(25000))
                    refusal = QStringLiteral("Deduction claimed under Section 80CCG should not be more than Rs. 25,000/-");
                else value = formatted(text);
                break;
            }
            if (refusal.isEmpty() && layout_.arithmetic.regime >= 0) {
                // A deductible amount above its gross amount is no deduction.
                SalaryRow entered = rowAt(row);
                if (col >= 0 && col < entered.size()) entered[col] = value;
                refusal = DeductibleAboveGross(entered, col, layout_.arithmetic.target);
            }
            if (!refusal.isEmpty()) {
                tds::ui::msgBox(refusal, MsgButtons::OK, rule.refusalIcon ? MsgIcon::Information : MsgIcon::None);
                // Back to the refused cell with the editor kept open and its text still there. The
                // return skips finishCommit, so nothing is recomputed for a value that was not
                // stored.
                grid_->select(row, col);
                editor_->keepRefused();
                committing_ = false;
                return;
            }
            grid_->setTextMatrix(row, col, value);
            // Done before the 80C family below, so that its total is built from the allowed
            // amount. For a year end of 2005 a typed 12000 becomes "10000.00"; from 2006 it stays.
            if (col == layout_.arithmetic.ccc80) {
                const Decimal typed = V::numericValue(value);
                const Decimal allowed = Deduction80CCC(typed, key().yearNumber());
                if (allowed != typed) grid_->setTextMatrix(row, col, FigureText(allowed));
            }
            if (col == layout_.salaryTotalAfter) {
                grid_->setTextMatrix(row, layout_.salaryTotal,
                                     FigureText(V::numericValue(grid_->TextMatrix(row, layout_.salaryCurrent)) +
                                                     V::numericValue(grid_->TextMatrix(row, layout_.salaryPrevious))));
            } else if (inList(layout_.family80C, col)) {
                // For example, family amounts of 180000 in all give that total, and 150000 in the
                // limited column.
                SalaryRow cells = rowAt(row);
                Set80C_Deduction(cells, layout_.arithmetic);
                writeRow(row, cells);
            } else if (col == layout_.dateFrom) {
                // The second date takes over the first as soon as that is entered, replacing what
                // it held; it can be changed afterwards.
                grid_->setTextMatrix(row, layout_.dateTo, value);
            }
            // A blank row always follows the last one typed into.
            if (row == grid_->Rows() - 1) grid_->addItem(QString());
            // Comes after the blank row was added, so there is a row to step to: an entry in row
            // 19 of a grid with 20 rows makes 21, and the cursor goes to min(20, 20).
            if (inList(layout_.rowStepCols, col)) grid_->setRow(std::min(grid_->Row() + 1, grid_->Rows() - 1));
        }
        editor_->hide();
        // The limit is lifted with the editor closed, so a longer text put into it later is not
        // cut by the last column's length.
        setMaxLength(editor_->lineEdit(), 0);
        escaped_ = false;
        // Still under committing_, so the focus moving back to the grid and the cells written by
        // the recomputation start no second commit and are not taken for a choice from a list.
        finishCommit(row, before);
    } catch (const std::exception& e) {
        logError(QString::fromUtf8(e.what()), " - TxtGrd3_LostFocus");
    }
    committing_ = false;
}

void SalaryDetailsGrid::finishCommit(int row, const TaxBefore& before) {
    // The totals come first, then the shading, which may have a new row to cover, and last the
    // focus, so that the next key goes to the grid.
    RowChanged(row, before);
    host_.shadeGrids();
    grid_->setFocus();
}

} // namespace tds::salary
