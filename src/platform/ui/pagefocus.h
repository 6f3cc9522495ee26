#pragma once
// Where the typing goes on a page of a window just shown: a user who moves
// to a page types at once, so the keyboard focus is put there, never left on
// the button that moved or on no control at all.
class QWidget;

namespace tds::ui {

// Puts the focus on the page's first entry control: its first grid (shown,
// enabled, taking the focus), whose current cell becomes the first entry
// cell (the first row under the headings, the first column shown after the
// fixed ones) unless it already stands on an entry cell; else the first
// control of the page, in the tab order, that takes typing (shown, enabled,
// a box not read-only). Once the move's own loads are done (the next turn of
// the event loop) it looks again, and acts only if the focus has left the
// page or lies on none of its entry controls, so a control the move chose on
// purpose keeps it.
void focusPageEntry(QWidget* page);

} // namespace tds::ui
