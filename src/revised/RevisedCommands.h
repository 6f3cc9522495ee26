#pragma once
// Registers the revised-returns component with the program's dispatcher:
// the four Correction commands then make a clsDIZO each.
namespace tds::revised {
void RegisterRevisedCommands();
} // namespace tds::revised
