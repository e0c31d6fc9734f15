#pragma once
namespace korvana {
// Makes the inventory and tax master windows reachable from the main
// window's Master menu (Tax, Sale Type, Purchase Type) and from other windows
// (the item form's new-tax button opens frmTax).
void RegisterInventoryWindows();
} // namespace korvana
