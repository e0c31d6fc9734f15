#pragma once
namespace korvana {
// Makes voucher entry reachable: the Transaction menu's receipts, payments,
// journal, debit and credit notes and (without inventory) the account-only
// bills in frmVoucher, Group Entry, Production and Consumption.
void RegisterVoucherWindows();
} // namespace korvana
