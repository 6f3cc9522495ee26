#pragma once
// The length limit of a text box, applied to what the user types, pastes or
// drops, never to a text the program sets. A stored value longer than its
// box's limit is shown and kept whole: the user may shorten it but not make
// it longer. Qt's own QLineEdit::setMaxLength cuts a text set by code and
// drops the selection whenever it is set; the system's boxes use this instead.
class QLineEdit;

namespace tds::ui {

// Limits typing into `box` to `length` characters; 0 (or less) lifts the
// limit. Setting the limit leaves the text, the caret and the selection as
// they are, so it may be set again at any time.
void setTypingLimit(QLineEdit* box, int length);

// The box's typing limit; 0 when it has none.
int typingLimit(const QLineEdit* box);

} // namespace tds::ui
