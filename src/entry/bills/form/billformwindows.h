#pragma once
// The openers of the four bill forms, under the forms' names (frmSale,
// frmPurchase, frmSaleReturn, frmPurchaseReturn): the main window's entries
// open them for a new bill while the company keeps its inventory.
namespace korvana {
void RegisterBillForms();
}
