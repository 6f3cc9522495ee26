#pragma once
// Hooks the backup and the merge into the main window's dispatcher: the
// ribbon's Backup command (4025) opens the backup window modeless, its
// Restore command (4026) the merge window modally. The main program calls
// this once, before start-up.

namespace tds::transfer {

inline constexpr int kBackupCommand = 4025;
inline constexpr int kRestoreCommand = 4026;

void RegisterTransferCommands();

} // namespace tds::transfer
