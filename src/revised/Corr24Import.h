#pragma once
// The workbook import of the 24Q correction window: the worksheet
// "deductee", "challan" or "salary" of a chosen workbook (.xls or .xlsx)
// becomes rows of the deductee, challan or salary grid, at the grid's first
// empty row; the rows wait for their tab's save like typed ones.
//
// Each sheet column lands in the grid column its heading names (the
// grid's caption, or the field number of a salary column; blanks and case
// aside); columns that name none, and the grids' keys, are left out.
// Employees are found by PAN among the statement's deductor's employees (an
// empty PAN matches nobody), or added to DEDUCTEE_MASTER: inside one
// transaction, so a failed import leaves neither master rows nor grid rows.
#include <memory>
#include <vector>
#include <QString>
#include <QStringList>
#include "returns/common/GridImport.h"

namespace tds::files {
struct Sheet;
}
namespace tds::ui {
class FlexGrid;
}

namespace tds::revised {

class Frm24_Q_NewLatest;

struct Corr24ImportContext {
    int kind = 1;   // 1 deductee sheet, 2 challan sheet, 3 salary sheet
    int drCode = 0;
    int groupCode = 0;
    QStringList headings;   // the grid's headings (row 0), by column
};

// The sheet name and the columns that make a grid row empty, by kind.
QString Corr24ImportSheet(int kind);
std::vector<int> Corr24ImportKeyColumns(int kind);

// The grid column of each sheet column (-1: none), by the sheet's heading
// row, and the kind each column so placed takes.
std::vector<int> Corr24ImportColumns(const Corr24ImportContext& ctx, const tds::files::Sheet& sheet);
std::vector<tds::returns::SheetColumn> Corr24ImportKinds(const Corr24ImportContext& ctx, const tds::files::Sheet& sheet);

// The sheet of a kind as the import reads it (its name, the grid's key
// columns, each column placed and of its kind by its heading).
tds::returns::SheetImport Corr24SheetImport(const Corr24ImportContext& ctx);
// The grid's rows holding entries as the tab's "Export to Excel" writes
// them, for the import to take back row for row: each grid column but the
// keys under a heading the import places back into it (a salary row's
// category as its letter). A column holding entries that no heading would
// bring back is refused (std::runtime_error) rather than lost.
tds::files::Sheet Corr24ExportedSheet(const Corr24ImportContext& ctx, const tds::ui::FlexGrid& grid);

// The grid rows of one import, built row by row inside the import's
// transaction (tds::returns::buildSheetRows).
class Corr24ImportRows {
public:
    explicit Corr24ImportRows(Corr24ImportContext context);
    ~Corr24ImportRows();
    QStringList operator()(const tds::files::Sheet& sheet, int row);
    // The grid column of each sheet column (-1: none), by the heading row.
    const std::vector<int>& columns() const { return columns_; }

private:
    Corr24ImportContext ctx_;
    std::vector<int> columns_;
    std::unique_ptr<tds::returns::DeducteeIndex> employees_;
};

// "&Import Excel" of a tab: asks for the workbook and imports its sheet into
// the tab's grid, then recomputes the totals and colours. A failure is told
// with nothing changed; false when nothing was imported.
bool ImportCorr24FromExcel(Frm24_Q_NewLatest& w, int kind);

// "Empty Workbook" beside a tab's import: a workbook of the sheet the
// import reads, its columns those the tab's grid shows (the keys left out),
// each headed by its caption, over an example row the import takes back
// (its dates `date`, a row the correction adds: "Add").
tds::returns::LayoutWorkbook Corr24LayoutWorkbook(int kind, const tds::ui::FlexGrid& grid, const QDate& date);
void WriteCorr24LayoutWorkbook(Frm24_Q_NewLatest& w, int kind);

// Tips shown before a deductee or challan import: none in this window.
void ShowCorr24ImportTips(Frm24_Q_NewLatest& w);

// The window's three "&Import Excel" commands (RegisterSalaryCorrectionWindow
// calls it).
void RegisterSalaryCorrectionImports();

} // namespace tds::revised
