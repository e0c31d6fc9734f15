#pragma once
// The openers of the four bill forms, under the forms' names (frmSale,
// frmPurchase, frmSaleReturn, frmPurchaseReturn), and the opening of any
// stored document for change by its transaction id.
#include <cstdint>

class QWidget;

namespace korvana {

// Registers the bill forms' openers (the main window's entries open them for
// a new bill while the company keeps its inventory), installs the bill save
// and the loading of stored bills, and registers "ShowTransactionForEdit".
void RegisterBillForms();

// The Modify command of the windows that list stored documents: opens stored
// document `tId` for change in the entry form of its type, modally, and
// returns when the form has closed. Sales, purchases and their returns open
// in their bill forms; receipts, payments, journals, debit and credit notes
// and the account-only bills (types 14 to 17) in the voucher form; any other
// type, or a transaction that is gone, opens nothing. False only when the
// document was refused: a ledger of its lines or an item of its stock lines
// is locked ("Either Ledger or Item is Locked."), or the lock could not be
// tested (its cause shown). The caller reads its list again afterwards: a
// saved change stores the document under a new transaction id.
//
// Reached also through the window openers, as "ShowTransactionForEdit" with
// the transaction id as its argument.
bool ShowTransactionForEdit(QWidget* parent, std::int32_t tId);

} // namespace korvana
