/*
 * Keeps one constant table with a row of traits for each of the four bill books and answers
 * lookups from it, by book or by transaction type. The rows hold pointers to members of AppState,
 * not values, so a reader applies them to the current settings (App().*sw) and a changed switch
 * counts at the next read without the table being touched. Nothing here is written after start, so
 * the lookups need no order of calls.
 */
#include "billbooks.h"

#include "posting/transaction.h"

namespace korvana {

namespace {
// The entries are matched to RegisterSwitches by position alone. All eight have the same type, so
// two swapped ones would still compile and turn on the wrong rows. Sales and sale returns share
// this set.
constexpr RegisterSwitches kSaleSwitches{
    &AppState::ShowVNoInSaleReport,       &AppState::ShowNarrationInSaleReport, &AppState::ShowSaleAccountInSaleReport,
    &AppState::ShowTransportInSaleReport, &AppState::ShowItemInSalereport,      &AppState::ShowBatchInSaleReport,
    &AppState::ShowFreeInSaleReport,      &AppState::ShowTaxInSaleReport};
constexpr RegisterSwitches kPurchaseSwitches{
    &AppState::ShowVNoInPurchaseReport,       &AppState::ShowNarrationInPurchaseReport,
    &AppState::ShowPurchaseAccountInPurchaseReport, &AppState::ShowTransportInPurchaseReport,
    &AppState::ShowItemInPurchasereport,      &AppState::ShowBatchInPurchaseReport,
    &AppState::ShowFreeInPurchaseReport,      &AppState::ShowTaxInPurchaseReport};

// Kept apart from the register's set, so that a row or column can be on in one listing and off in
// the other.
constexpr RegisterSwitches kSaleDayBookSwitches{
    &AppState::ShowVNoInSaleDayBook,       &AppState::ShowNarrationInSaleDayBook, &AppState::ShowSaleAccountInSaleDayBook,
    &AppState::ShowTransportInSaleDayBook, &AppState::ShowItemInSaleDayBook,      &AppState::ShowBatchInSaleDayBook,
    &AppState::ShowFreeInSaleDayBook,      &AppState::ShowTaxInSaleDayBook};
constexpr RegisterSwitches kPurchaseDayBookSwitches{
    &AppState::ShowVNoInPurchaseDayBook,       &AppState::ShowNarrationInPurchaseDayBook,
    &AppState::ShowPurchaseAccountInPurchaseDayBook, &AppState::ShowTransportInPurchaseDayBook,
    &AppState::ShowItemInPurchaseDayBook,      &AppState::ShowBatchInPurchaseDayBook,
    &AppState::ShowFreeInPurchaseDayBook,      &AppState::ShowTaxInPurchaseDayBook};

using D = DetailSide;
// The sale return's register names its sale account (DrID) with that
// ledger's CST, and the customer in Desc2; the purchase return's names its
// purchase account (CrID) with the supplier's (DrID) CST. In the day book a
// sale keeps the first 50 characters of its narration, the others all of it.
const BillBookTraits kBooks[] = {
    {BillBook::Sale, TransTypeCode::Sale, TransTypeCode::SaleVoucher, "SaleDetail", "Consumption", D::Debit, true,
     "SaleType", "Sale Register", "tblReportSale", D::Debit, D::Credit, D::Debit, D::Debit, kSaleSwitches,
     &AppState::ShowSaleInDayBook, kSaleDayBookSwitches, 50, true},
    {BillBook::Purchase, TransTypeCode::Purchase, TransTypeCode::PurchaseVoucher, "PurchaseDetail", "Production",
     D::Credit, false, "PurchaseType", "Purchase Register", "tblReportPurchase", D::Credit, D::Debit, D::Credit,
     D::Credit, kPurchaseSwitches, &AppState::ShowPurchaseInDayBook, kPurchaseDayBookSwitches, 250, true},
    {BillBook::SaleReturn, TransTypeCode::SaleReturn, TransTypeCode::SaleReturnVoucher, "SaleRtnDetail", "Production",
     D::Credit, true, "SaleType", "Sale Return Register", "tblReportSale", D::Debit, D::Credit, D::Debit, D::Debit,
     kSaleSwitches, &AppState::ShowSaleInDayBook, kSaleDayBookSwitches, 250, false},
    {BillBook::PurchaseReturn, TransTypeCode::PurchaseReturn, TransTypeCode::PurchaseReturnVoucher,
     "PurchaseRtnDetail", "Consumption", D::Debit, false, "PurchaseType", "Purchase Return Register",
     "tblReportPurchase", D::Credit, D::Debit, D::Debit, D::Credit, kPurchaseSwitches, &AppState::ShowPurchaseInDayBook,
     kPurchaseDayBookSwitches, 250, false},
};
} // namespace

// The text goes straight into SQL as a column name, so it must stay exactly the column's name.
const char* DetailColumn(DetailSide side) { return side == DetailSide::Debit ? "DrID" : "CrID"; }

// The enum value is the index: the rows of kBooks must stand in the order of BillBook, and a new
// book needs its row at the same place.
const BillBookTraits& BookTraits(BillBook book) { return kBooks[static_cast<int>(book)]; }

// SaleReturnVoucher, for example, matches neither code of the first two rows, then the voucherType
// of the third, and gives SaleReturn.
std::optional<BillBook> BookOfType(std::int32_t transType)
{
    for (const BillBookTraits& t : kBooks)
        if (t.billType == transType || t.voucherType == transType)
            return t.book;
    // A type of no book is an ordinary answer, so callers test the result before passing it to
    // BookTraits.
    return std::nullopt;
}

} // namespace korvana
