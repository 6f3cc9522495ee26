#pragma once
// A grid's cells as the workbook exports write them, and text from the
// clipboard pasted into a grid.
#include <functional>
#include <set>
#include <vector>
#include <QString>

class QWidget;

namespace tds::ui { class FlexGrid; }

namespace tds::returns {

// A cell's text as the export writes it: a text a spreadsheet would take
// for a formula (beginning with =, +, -, @, a tab or a carriage return) is
// written after an apostrophe, so that it opens as the text it is, and so is
// a text that begins with an apostrophe; a number ("-12.50", "+5") stays a
// number.
QString exportedCell(const QString& text);
// A workbook cell's text as the grid imports take it: the apostrophe the
// export put before such a text comes off again (an export opened, saved
// as a workbook and imported gives the grid's texts back), any other text
// stays as it is.
QString importedCell(const QString& text);

// `path` with the ending `ending` ("xlsx"), kept as typed in any case: the
// ending of another spreadsheet or text format (".xls", ".csv", ".txt", ...)
// is replaced, any other name gains it.
QString withEnding(const QString& path, const QString& ending);

// Tells in the main window's status line how many rows a page's Save
// stored: "3 deductee rows saved.", "1 challan row saved." (`called` as the
// page names its rows, in its form's words). The grid's rows below the
// headings are counted for which `stored` holds, the test the page's save
// chooses a row by: the empty rows kept for typing are not counted. No box
// asks to be answered.
void tellRowsSaved(const tds::ui::FlexGrid& grid, const std::function<bool(int row)>& stored, const QString& called);
// The test of a save that stores every row with any of `keyColumns` filled
// (blanks aside).
std::function<bool(int row)> anyFilled(const tds::ui::FlexGrid& grid, std::vector<int> keyColumns);

// Pastes a spreadsheet's copy (lines ended by CR LF, cells separated by
// tabs; blanks around the whole text dropped) at the grid's current cell:
// one empty row is added at the grid's end for every line break, the block
// from the current row down one row per line break is selected in the
// current column, and each line's cells go across from the current column
// (cells beyond the last column are dropped), or, without `acrossColumns`,
// only each line's first cell into the current column. The empty remainder after a
// closing line break leaves its row as it was. When `accept` is given, every
// cell is offered to it first (row, column, text) and a refusal pastes
// nothing. Returns false when nothing was pasted.
bool pasteIntoGrid(tds::ui::FlexGrid* grid, const QString& clipboardText, bool acrossColumns = true,
                   const std::function<bool(int row, int col, const QString& text)>& accept = {});

} // namespace tds::returns
