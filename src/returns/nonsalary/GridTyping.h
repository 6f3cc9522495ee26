#pragma once
// The plumbing every typed grid of the statements shares: how a grid hands
// its typed keys to the window, how the floating cell editor opens, filters
// a key, hides, reopens on a refused text and commits when the focus leaves
// it, and how a check puts the cursor on the cell it refuses. The challan
// grid editor of this library, the deductee pages of the correction windows
// and the windows' own grids call these; what a key does in a column stays
// each grid's own.
#include <QString>
#include <functional>

class QKeyEvent;
class QLineEdit;
class QObject;
class QColor;
class QWidget;

namespace tds::ui {
class CellEditor;
class FlexGrid;
}

namespace tds::nonsalary {

// The key as the old key-press handlers saw it: 13 Enter, 27 Esc, 8
// Backspace, else the first typed character; 0 for a key that types nothing
// (Ctrl+A, the editor's select-all, among them).
int KeyAsciiOf(const QKeyEvent* e);

// Lays the editor over the grid's current cell with the cell's text (or,
// when that is empty below row 1, the text of the cell above), aligned as
// asked, on the given colour, and gives it the focus; a typed key other than
// Space then replaces the whole text.
void OpenCellEditor(tds::ui::FlexGrid* grid, tds::ui::CellEditor* editor, int keyAscii, bool rightAlign,
                    const QColor& back);

// Hands the grid's typed keys to `keyPress` as their KeyAsciiOf (a key that
// types nothing is not handed on), the key going no further when the handler
// set it to 0, and a double-click as a Space. With `controlLetters` Ctrl with
// a letter is its control character (Ctrl+C 3, Ctrl+V 22), whatever text the
// event carries. `context` ends the connections.
void ConnectGridTyping(tds::ui::FlexGrid* grid, QObject* context, std::function<void(int& keyAscii)> keyPress,
                       bool controlLetters = false);

// Runs `commit` when the editor loses the focus to another control of
// `window`; not while `*busy` is set (the window hides or reopens the editor
// itself), nor when the focus stays on the editor or went to another window
// (a list, a message), where the editor stays as it is. `context` (owner
// of `busy` and of what `commit` calls) ends the connection.
void ConnectEditorLeave(tds::ui::CellEditor* editor, QWidget* window, QObject* context, const bool* busy,
                        std::function<void()> commit);

// Hides the editor without its commit on leaving (`busy` is set meanwhile);
// with `clearLimit` its typing limit is lifted too.
void HideCellEditor(tds::ui::CellEditor* editor, bool& busy, bool clearLimit = true);

// After a refused text: the grid's cursor back on the editor's column, the
// editor shown again with the focus (`busy` set meanwhile). Returns false,
// what a commit that stored nothing answers.
bool ReopenCellEditor(tds::ui::FlexGrid* grid, tds::ui::CellEditor* editor, int col, bool& busy);

// The end of an editor's key filter: a key the filter made 0 goes no
// further; a key it changed (upper case, a date's slash) is typed in place
// of the one pressed.
void TypeFilteredKey(tds::ui::CellEditor* editor, QLineEdit* box, int key, int typed);

// Tells `message` (OK, information) and puts the grid's cursor, with the
// focus, on the refused cell. Returns false.
bool RefuseAtCell(tds::ui::FlexGrid& grid, int row, int col, const QString& message, QWidget* owner);

} // namespace tds::nonsalary
