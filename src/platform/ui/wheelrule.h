#pragma once
// The mouse wheel and combo boxes, for every window of a program: a combo
// box takes the wheel only while it has the focus (a click or Tab gives it;
// the wheel itself does not). Over a combo the user has not chosen, the
// wheel goes to what lies under it, so the page scrolls and the value stays.

namespace tds::ui {

// Installs the rule on the running application, once; every program calls
// it at start, before its first window.
void installComboWheelRule();

} // namespace tds::ui
