#pragma once
// The ribbon command of the salary statement editor: 4009 (Forms > Salary >
// "Form No. 24Q") opens Frm24_Q_NewLatest inside the main window with the
// form tag "24" and the caption " Form No 24Q"; given again while the window
// is open, it shows the same window. The main window workspace's right-click
// "&New" opens the older editor (Frm24_Q_NewLatest in its Older edition,
// window name "Frm24_Q") the same way.
namespace tds::salary {

inline constexpr int kCmdForm24Q = 4009;

// Registers the editor with the main window's command dispatcher.
void RegisterSalaryCommands();

} // namespace tds::salary
