#pragma once
// Rows brought into an editor's grid from a worksheet of a workbook (.xls or
// .xlsx) the user picks. Every editor reads its sheet by position: the
// heading row is found among the sheet's first rows (a title may stand
// above it), and every row below it to the sheet's last is read. A wholly
// blank row is passed over; a row with cells filled but none in the column
// every row fills (SheetImport::rowKey, column A of most layouts) is refused
// naming its cells, so that no row is ever left behind in silence.
//
// One import is all or nothing: the master rows its rows need are written
// in one transaction, and the grid receives the rows only after that
// transaction has committed. A failure (a file that is no workbook, a
// missing sheet, a refused insert) leaves the grid and the masters as they
// were.
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>
#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/db/connection.h"
#include "returns/common/StatementRows.h"

class QWidget;

namespace tds::files { struct Sheet; class Cell; }
namespace tds::ui { class FlexGrid; }

namespace tds::returns {

// A cell as the imports take it: its text trimmed, cut to `length`
// characters when one is given.
QString sheetText(const tds::files::Sheet& sheet, int row, int col, int length = -1);
// A PAN cell as the imports take it into the grid and the master: its
// trimmed capitals, cut to ten characters.
QString sheetPan(const tds::files::Sheet& sheet, int row, int col);

// The first row from row 1 whose cells in `keyColumns` are all empty; the
// grid's row count when there is none.
int firstEmptyRow(const tds::ui::FlexGrid* grid, const std::vector<int>& keyColumns);

// Inserts `rows` (one text per grid column) at `at`; the rows there and
// below move down. With `keepBlankRow`, a grid whose rows were all filled
// gets one empty row at its end for typing.
void insertRows(tds::ui::FlexGrid* grid, int at, const std::vector<QStringList>& rows, bool keepBlankRow);

// What a column of an import layout holds: every column an import reads
// has one, and a cell of another kind is refused, naming the cell, before
// anything is built. Every kind but a name may be left empty. Every text
// cell of the rows read is also checked for control characters whatever its
// column.
enum class CellRule {
    Text,          // any text: names of places and banks, references, free remarks
    Name,          // any text, not empty
    Amount,        // a number not below zero (digits, perhaps a point)
    SignedAmount,  // a number of either sign: an income that may be a loss, a tax due or refunded
    Date,          // a date cell, or a text dd/mm/yyyy of a real day
    Rate,          // a percentage from 0 to 100
    Serial,        // a whole number from 1 (a text of digits may keep its leading zeros)
    Code,          // letters and digits, perhaps joined by - / ( ): a section, a BSR code, a
                   // cheque or challan number; a number cell only a whole one not below zero
    Flag,          // Y, N, Yes or No, in any case
    Pan,           // a PAN read as its trimmed capitals: AAAAA9999A or a PAN status word
    Pin,           // a PIN code of six digits
    WholeRupees,   // an amount not below zero in whole rupees: what a bank challan and the
                   // statement file's challan record carry
};

// A column of an import layout: its heading as a refusal names it, the
// words one of which its heading cell must hold (compared on letters and
// digits alone, without regard to case; none: the heading is not checked),
// and what its cells must hold.
struct SheetColumn {
    int column = 0;                // 0 for column A
    QString heading;
    QStringList words;
    CellRule rule = CellRule::Text;
    // The columns this one is the sum of (a challan's total of its parts):
    // a filled cell that is not their sum is refused, as the windows and
    // the statement file show the sum. None: no such rule.
    std::vector<int> sumOf;
};
// A column from a heading and its words separated by "|".
SheetColumn sheetColumn(int column, const char* heading, const char* words, CellRule rule = CellRule::Text);

// Columns `from` to `to` - 1 (headings not checked), each of the kind
// `kindOf` gives it.
std::vector<SheetColumn> kindColumns(int from, int to, const std::function<CellRule(int column)>& kindOf);

// The five address columns of a deductee sheet from `first` on.
std::vector<SheetColumn> addressSheetColumns(int first);

// The challan sheet the statement editors read, columns A to U: serial
// number, section, the six amounts and their total, then the cheque, bank
// and challan columns.
const std::vector<SheetColumn>& challanSheetColumns();

struct SheetImport {
    QString sheetName;             // found by name, then ignoring case and blanks
    // The layout: the heading row is held against it before any row is
    // taken (a sheet of another layout is refused), and the rows' cells
    // against its rules.
    std::vector<SheetColumn> columns;
    // The columns whose place or kind the sheet itself settles (the columns
    // past a fixed layout, as wide as the sheet; columns found by their
    // headings), added to `columns` once the sheet is read; may be empty.
    std::function<std::vector<SheetColumn>(const tds::files::Sheet& sheet)> sheetColumns;
    std::vector<int> keyColumns;   // a row with these cells empty takes the rows
    // The window has the command "Empty Workbook" beside this import: its
    // refusals of a missing sheet or another layout name it.
    bool layoutCommand = false;
    // The sheet column every row of the sheet fills (the challan's serial
    // number, the employee's name): a row with cells filled but none here
    // is refused naming its cells.
    int rowKey = 0;
    bool keepBlankRow = false;
    // Called after each sheet row with the rows done and the rows in the
    // sheet (less its heading row); may be empty.
    std::function<void(int done, int total)> progress;
    // Called once the workbook is chosen, before it is read (a large one
    // takes a while); may be empty.
    std::function<void()> reading;
    // The statement the grid's rows belong to and what its rows are called
    // ("challan", "deduction", "salary detail"): when the grid holds rows
    // already, the import asks before it adds the sheet's to them, and No
    // leaves everything as it was. Without a statement it does not ask.
    std::optional<StatementName> statement;
    QString rowsCalled;
    // Called once the sheet is checked and the user has agreed, before the
    // first row is built (the deductee page stores its grid then); false
    // ends the import there, the hook having told why. May be empty.
    std::function<bool()> beforeAdding;
    // The dates the statement's period bounds: a row with a date of these
    // columns before `from` or after `to` is named in a question before
    // anything is added, and No leaves everything as it was. No columns:
    // no such question.
    struct Period {
        QDate from, to;
        QString called;              // "the 2nd Quarter of 2025-26"
        std::vector<int> columns;
    } period;
};

// The period of a quarter's statement (1 to 4 of the year ending in
// `yearEnd`) for the dates of `columns`. A payment, credit or deduction
// falls within the quarter; a deposit (`deposits`) may come up to the end of
// the month after it, when the quarter's last tax falls due.
SheetImport::Period statementPeriod(int yearEnd, int quarterNo, std::vector<int> columns, bool deposits);

// What the check of a sheet found: the heading row, the rows to take (in
// sheet order), and how many rows below the headings it held and how many
// of them were wholly blank and passed over.
struct SheetRows {
    int headingRow = 0;
    std::vector<int> rows;
    int held = 0;
    int blank = 0;
};

// How an import of `taken` rows tells what it did: "120 deduction rows
// imported from q2.xlsx." followed, when the sheet held blank rows, by
// what it held and passed over.
QString importedText(const SheetRows& found, const QString& rowsCalled, const QString& fileName);

// The grid rows holding entries: those whose cells in `keyColumns` are not
// all empty.
int rowsHeld(const tds::ui::FlexGrid* grid, const std::vector<int>& keyColumns);

// The rows of a sheet, built inside one transaction on `conn` (committed
// when every row is built; a throw rolls everything back): the data part of
// importSheetRows, for callers that hold the sheet already. While it runs,
// the windows are repainted now and then (user input waits), so a long
// import neither freezes nor can be started twice. First the heading row is
// held against import.columns and every cell of the rows to be read is
// checked: a heading of another layout, a number or date no column takes
// (NaN, infinity, 10^15 or more, a date serial before 1900 or after 9999), a
// control character, or a cell that breaks its column's rule throws
// std::runtime_error naming `file`, the sheet, the row and the column,
// before anything is built or written.
std::vector<QStringList> buildSheetRows(tds::db::Connection& conn, const tds::files::Sheet& sheet,
                                        const SheetImport& import,
                                        const std::function<QStringList(const tds::files::Sheet& sheet, int row)>& buildRow,
                                        const QString& file = QString());

// Asks for the workbook, reads and checks the sheet (as buildSheetRows),
// asks before adding to rows the grid holds (SheetImport::statement), builds
// one grid row per sheet row with `buildRow` (which may write master rows:
// it runs inside the import's transaction), then inserts the rows at the
// first empty row. Returns the number of rows imported, or -1 when the user
// cancelled (the file dialog, or No to the question).
// Throws std::exception on failure, with nothing changed.
int importSheetRows(QWidget* parent, tds::ui::FlexGrid* grid, const SheetImport& import,
                    const std::function<QStringList(const tds::files::Sheet& sheet, int row)>& buildRow);

// A grid cell as an export in an import's layout writes it for a column of
// `rule`: an amount as a number, a date as a date cell, any other text as
// exportedCell() gives it (a text a spreadsheet would take for a formula
// after an apostrophe, which the import takes off again).
tds::files::Cell exportedSheetCell(const QString& text, CellRule rule);
// The rule of column `column` of a layout (Text for one it does not name).
CellRule ruleOf(const std::vector<SheetColumn>& columns, int column);
// The heading row of a sheet `width` columns wide in the layout of
// `import`: each column headed as the layout names it, a column past those
// by its letters.
std::vector<tds::files::Cell> layoutHeadingRow(const SheetImport& import, int width);

// Where an export in an import's layout takes each sheet column from: the
// one sheet builder of every window's "Export Excel", each window's layout
// its parameters.
struct GridSheetPlan {
    // The sheet column each grid column fills (sheet column, grid column),
    // and the sheet's width.
    std::vector<std::pair<int, int>> placed;
    int width = 0;
    // The kind a sheet column's cells are written as; empty: the layout's
    // rule (import.columns, then the columns import.sheetColumns gives a
    // sheet of this width).
    std::function<CellRule(int sheetColumn)> ruleAt;
    // The heading of every sheet column, where the import finds its columns
    // by their headings; empty: layoutHeadingRow, a column the layout does
    // not head by its grid column's heading.
    std::vector<QString> headings;
    // What a row takes from elsewhere (the master's address of the row's
    // deductee) or writes otherwise than its grid cell (a category's
    // letter): called after the placed cells with `put` (sheet column, text).
    std::function<void(int gridRow, const std::function<void(int sheetColumn, const QString& text)>& put)> more;
};
// The sheet of `grid` in the layout of `import` as exportSheet writes it:
// the heading row, then every grid row holding entries (a cell of
// import.keyColumns filled), each cell as exportedSheetCell gives it for its
// column's kind.
tds::files::Sheet gridSheet(const tds::ui::FlexGrid& grid, const SheetImport& import, const GridSheetPlan& plan);

// Writes `sheet` (its heading row first) as a workbook of one sheet, named
// as `import` reads it, that the import takes back row for row: asks where
// (the program folder and `defaultName` offered, the name given the .xlsx
// ending), checks the sheet as the import checks a workbook (a cell the
// import would refuse is named and nothing is written), writes it whole or
// not at all, for its owner only, reads it back and compares every cell,
// and opens it with the desktop's program for it. A failure is told.
// Returns the path written, "" when cancelled or refused.
QString exportSheet(QWidget* parent, const QString& defaultName, const tds::files::Sheet& sheet, const SheetImport& import,
                    const QString& doneText = QString());

// The command beside every workbook import that writes an empty workbook
// of the import's layout, as its button names it, and the words the
// import's layout refusals end with, naming it.
QString layoutWorkbookCommand();
QString layoutWorkbookAdvice();

// What the workbook "Empty Workbook" writes for an import holds beyond
// what the import's layout says of itself: one parameter of the one command
// every import has.
struct LayoutWorkbook {
    QString fileName;   // the name the save dialog offers
    int width = 0;      // the sheet's columns
    // The heading of a column the layout heads by no name of its own (a
    // column whose place or kind the sheet settles, headed as the grid
    // heads the column it fills).
    std::map<int, QString> headings;
    // A column's example text where the import looks its value up or the
    // kind's own example would mislead (a section, a BSR code, a category
    // letter, an update mode); "" leaves the column empty.
    std::map<int, QString> example;
    // The day the example's dates give: the first of the import's period
    // when not given.
    QDate date;
};

// The workbook of `import`'s layout a user can learn it from and fill in:
// its sheet named as the import reads it, the heading row as
// layoutHeadingRow writes it (`layout.headings` heading the columns the
// layout does not), and one example row of the cell kinds the columns take,
// those the sheet settles (SheetImport::sheetColumns) included: an amount
// as a number, a date as a date cell, a total as the sum of its parts,
// `layout.example` where given. The import takes the example row back.
tds::files::Sheet layoutSheet(const SheetImport& import, const LayoutWorkbook& layout);
// Writes layoutSheet as exportSheet writes a grid (asked where, checked as
// the import checks, read back). Returns the path written, "" when
// cancelled or refused.
QString writeLayoutWorkbook(QWidget* parent, const SheetImport& import, const LayoutWorkbook& layout);

// The deductee of an imported row in DEDUCTEE_MASTER: of the statement's
// deductor, or of the deductor's group when it has one (groupCode not 0 and
// `includeGroup`), by PAN, and by name too when `byName`; both without
// regard to case. An empty PAN names nobody, and neither does a PAN status
// word (PANNOTAVBL and the like) without the name.
struct DeducteeMatch {
    int drCode = 0;
    int groupCode = 0;
    bool includeGroup = false;
    QString pan;
    QString name;
    bool byName = false;
};
struct FoundDeductee {
    long long code = 0;   // 0: none
    QString category;     // Ded_Category of the row found
};
FoundDeductee findDeductee(tds::db::Connection& conn, const DeducteeMatch& match);

// findDeductee for many rows of one import: the deductor's (and, when
// asked, its group's) deductees are read once, and each look-up gives what
// findDeductee would give at that moment, provided every master row the
// import adds or re-categorises is told to the index (added, setCategory).
class DeducteeIndex {
public:
    DeducteeIndex(tds::db::Connection& conn, int drCode, int groupCode, bool includeGroup);
    // The match's drCode, groupCode and includeGroup must be the index's.
    FoundDeductee find(const DeducteeMatch& match) const;
    void added(long long code, const QString& pan, const QString& name, int drCode, int groupCode,
               const QString& category);
    void setCategory(long long code, const QString& category);

private:
    struct Entry {
        long long code;
        QString name;   // its stored name trimmed of blanks, in capitals
        bool own;       // of the deductor itself (not only of its group)
        QString category;
    };
    void add(const QString& pan, Entry e);
    int drCode_, groupCode_;
    bool includeGroup_;
    std::vector<Entry> entries_;
    std::unordered_map<QString, std::vector<std::size_t>> byPan_;   // by the stored PAN in capitals
    std::unordered_map<long long, std::size_t> byCode_;
};

// A new DEDUCTEE_MASTER row with the next free code and the given columns
// (names as the table spells them); returns the code.
long long addDeductee(tds::db::Connection& conn, const std::vector<std::pair<QString, tds::db::Value>>& columns);

} // namespace tds::returns
