#pragma once
// The key that opens a pick list counts as the list's first character.
//
// A list opened by a key typed into a box or a grid cell (the deductor
// box, the section cell) starts its find text with that key: the character
// of the key press being handled when the list shows. Every program watches
// its key presses for this from the start; the list takes the key once.
#include <QString>

namespace tds::ui {

// The printable character of the key press now being handled, given once;
// empty when no key is being handled (a click, a key already released) or
// the key types no character.
QString takeOpeningKey();

} // namespace tds::ui
