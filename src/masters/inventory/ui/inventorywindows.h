#pragma once
namespace korvana {
// Makes the inventory and tax master windows reachable from the main
// window's Master menu (Item, Item Attribute Setting, Batch, Tax, Sale Type,
// Purchase Type, LOV Data) and from other windows (frmItem for a new item,
// frmTax from the item form's new-tax button).
void RegisterInventoryWindows();
} // namespace korvana
