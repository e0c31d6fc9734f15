#pragma once
namespace korvana {
// Makes the inventory and tax master windows reachable from the main
// window's Master menu (Item, Batch, Tax, Sale Type, Purchase Type) and from other windows (frmItem for a new item,
// frmTax from the item form's new-tax button).
void RegisterInventoryWindows();
} // namespace korvana
