#pragma once
// What the salary statement editors' floating cell editors let a column
// take: the key filter of each kind of column (amounts, whole numbers,
// dd/mm/yyyy dates, capitals), and the checks a typed text must pass before
// it goes into its cell. The grids keep their own tables of which column
// has which rule; the filtering and the checks are these, once. Also the
// tip panel the grids show a column's tip in.
#include <QString>

class QFrame;
class QLabel;
class QWidget;

namespace tds::ui { class CellEditor; }

namespace tds::salary::grid24 {

enum class EditKeys {
    Free,     // any key
    Amount,   // digits, one "." and one "-"
    Whole,    // digits and "-"
    Date,     // the dd/mm/yyyy typing mask
    Upper,    // any key, typed in capitals
    Proper,   // a capital at the start of each word
};

// Runs one typed character code (8 Backspace or the character; Enter and
// Esc are the caller's) through the filter in the open editor: a key the
// filter drops is cancelled, one it changes is typed in its place, one it
// passes goes on to the box as usual.
void FilterEditorKey(tds::ui::CellEditor& editor, EditKeys keys, int code);

// The check of a typed date: "Enter Date in dd/mm/yyyy format" for a text
// shorter than 10 characters, "Invalid Date " for one that is no date,
// else empty.
QString DateRefusal(const QString& text);

// The check of a "Y"/"N" column: "Enter Y or N" for any other text
// (blanks and letter case aside), else empty.
QString YesNoRefusal(const QString& text);

// A hidden tip panel "picTip" over `owner` with its word-wrapping label
// "lblTip", given back in `label`.
QFrame* MakeTipPanel(QWidget* owner, QLabel*& label);

} // namespace tds::salary::grid24
