#pragma once
namespace korvana {
// Makes the repair desk's windows reachable from the main window's
// "Repair/Replacement" menu (which stays hidden).
void RegisterRepairWindows();
} // namespace korvana
