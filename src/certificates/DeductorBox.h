#pragma once
// The deductor box of the certificate and print windows: nothing typed
// reaches it; every key opens the deductor pick list, and the chosen
// deductor's name fills the box with its code in the box's "Tag".
#include <functional>
#include <initializer_list>
#include <QString>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace tds::certificates {

// The pick list (frmLister.ShowDeductors unless replaced, as tests do):
// the chosen DRCODE, "" for none. One list serves every window here.
using DeductorList = std::function<QString(int left, int top, bool byName)>;
DeductorList& deductorPickList();

enum class DeductorPick {
    Unchanged,   // the list was cancelled: box and tag as they were
    Cleared,     // the code has no master row: box and tag emptied
    Chosen       // box shows DNAME, tag holds DRCODE
};
// Opens the list under `box` (by name) and fills the box.
// Throws database errors.
DeductorPick pickDeductorInto(QLineEdit* box);

// Whether a key pressed in the box opens the list: F2 (as every box taking
// its value from a list), one that types or deletes; Tab and Backtab move
// on. Enter and Esc move on too, but open the list in a window whose box
// takes them so (`alsoOpening`, e.g. {Qt::Key_Return, Qt::Key_Enter}).
bool keyOpensDeductorList(const QKeyEvent* key, std::initializer_list<int> alsoOpening = {});

} // namespace tds::certificates
