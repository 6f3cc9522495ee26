#pragma once
// The commands of the statement editors' grid pop-up menu that act on a
// grid's selection, for every window that offers them: "&Clear", "&Delete
// Rows", "Fill &Down" and "Paste from Excel". The window decides which grid
// the command acts on, how a stored row is deleted and which texts a column
// takes.
#include <functional>
#include <QString>
#include <vector>

class QWidget;
namespace tds::ui { class FlexGrid; }

namespace tds::returns {

// Which texts a cell takes (false refuses, after the window's message).
using CellAccept = std::function<bool(int row, int col, const QString& text)>;

// Columns a block command leaves as they are (a row's keys).
using KeptColumn = std::function<bool(int col)>;

// "Sure to Clear the details": on Yes empties the selected cells (the
// database is not touched), but those of the kept columns. True when cleared.
bool menuClearSelection(QWidget* owner, tds::ui::FlexGrid& grid, const KeptColumn& kept = {});

// "Are you sure you want to Delete the contents in selected row(s).": on
// Yes hands the selected data rows to `deleteStored`, which deletes their
// stored rows and returns how many of them, from the first, are gone; only
// those grid rows are emptied (the rows stay). Returns that count.
int menuDeleteRows(QWidget* owner, tds::ui::FlexGrid& grid,
                   const std::function<int(const std::vector<int>& rows)>& deleteStored);

// The same question, then row by row: each selected data row goes to
// `deleteStored` (true when its stored row went, or it had none) and only
// those rows are emptied; a row whose delete failed keeps its cells and the
// rows after it go on. Returns the rows emptied.
int menuDeleteRowsEach(QWidget* owner, tds::ui::FlexGrid& grid, const std::function<bool(int row)>& deleteStored);

// Every cell of the selection takes the text of its first cell, but those
// of the kept columns; nothing when a cell refuses it. True when filled.
bool menuFillDown(tds::ui::FlexGrid& grid, const CellAccept& accept = {}, const KeptColumn& kept = {});

// The clipboard's lines down the current column from the current cell.
bool menuPasteExcel(tds::ui::FlexGrid& grid, const CellAccept& accept = {});

} // namespace tds::returns
