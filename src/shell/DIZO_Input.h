#pragma once
// The common keyboard and focus behaviour of text and combo boxes: key
// filters for numbers and amounts, typing masks for dates (dd/mm/yyyy) and
// dashed values (2024-25), capitals at the start of each word, select-all on
// focus, re-formatting of an amount box and opening a combo's list.
//
// The key routines work like a key-press handler: `key` is the character
// code of the typed key (8 Backspace, 13 Enter, 27 Esc, else the character).
// On return 0 means the key is cancelled (or was already typed by the
// routine); any other code is then typed into the box as usual (TypeKey).
// A window either calls them from its own event filter or installs the ready
// filters below.
#include <functional>
#include <QString>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QObject;
class QWidget;

namespace tds::ui { class FlexGrid; }

namespace DIZO_Main {

// Digits, Esc, Enter and Backspace pass. Plain mode (amount == 0): "-" passes
// always, "." never. Amount mode: "-" passes unless noMinus != 0 or the text
// already holds one; "." passes unless the text already holds one. Any other
// key is cancelled.
void NumericKey(int& key, int amount, const QString& text, int noMinus = 0);

// Date typing mask: digits overwrite the character after the caret and the
// "/" after day and month is typed with the digit; a "/" typed where the mask
// puts one is taken as that slash and is cancelled anywhere else; the date
// takes at most its ten characters. Off (every key passes) under OSHigherXP.
bool DateMaskKey(QLineEdit* box, int& key);

// Mask of groups of four characters joined by dashes ("2024-25"): the dash
// is typed after the fourth character of a group, only one "-" may be typed
// by hand, and Backspace right after a dash at the end removes the dash and
// the character before it.
bool DateMaskKeyDash(QLineEdit* box, int& key);

// Upper-cases the typed character when the text is empty or ends in a blank.
void ProperCaseKey(const QString& text, int& key);

// Got-focus routine: selects the whole text (not under OSHigherXP).
void SelectText(QWidget* window, QLineEdit* box);

// Lost-focus routine: the text's leading number written as "#0.00".
void FormatAmountBox(QLineEdit* box);

// Opens the combo box's list.
void DropDownCombo(QComboBox* combo);

// Kept for the statement editors, which call it after filling a grid; the
// grids draw their own row shading, so it changes nothing.
void ShadeGridRows(tds::ui::FlexGrid* grid);

// Types a key code into the box the way the box itself would: Backspace
// deletes the selection or the character before the caret, Enter and Esc
// type nothing, any other code replaces the selection with its character.
void TypeKey(QLineEdit* box, int key);

// The key code of a key press as the routines above take it (8, 13, 27 or
// the typed character); 0 for keys that type nothing (arrows, Delete,
// function keys, Ctrl shortcuts), which never reach the routines.
int KeyCodeOf(int qtKey, const QString& text, bool controlHeld);
int KeyCodeOf(const QKeyEvent* event);

// ---- ready event filters (owned by the box)

using KeyRoutine = std::function<void(QLineEdit* box, int& key)>;
// Runs `routine` on every character key typed into the box; a cancelled key
// is swallowed, a changed one is typed in its place, an unchanged one goes
// to the box as usual.
QObject* InstallKeyFilter(QLineEdit* box, KeyRoutine routine);
QObject* InstallNumericKey(QLineEdit* box, int amount, int noMinus = 0);
QObject* InstallDateMask(QLineEdit* box);
QObject* InstallDateMaskDash(QLineEdit* box);
QObject* InstallProperCase(QLineEdit* box);
// SelectText on every focus-in of the box.
QObject* InstallSelectOnFocus(QLineEdit* box);

} // namespace DIZO_Main
