#pragma once
namespace korvana {
// Makes the setup dialogs reachable from the main window's Setup menu.
void RegisterSetupWindows();
} // namespace korvana
