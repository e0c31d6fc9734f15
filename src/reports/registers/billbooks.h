#pragma once
// The four books of bills (sales, purchases, sale returns, purchase returns)
// as one table of what sets them apart: the transaction types, the bill's
// detail and stock-line tables, which ledger of the detail row is the party,
// and how each register lays out its rows. The registers read it; the day
// book's bill rows read the same table.
#include "core/appstate.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace korvana {

enum class BillBook { Sale, Purchase, SaleReturn, PurchaseReturn };
inline constexpr BillBook kBillBooks[] = {BillBook::Sale, BillBook::Purchase, BillBook::SaleReturn,
                                          BillBook::PurchaseReturn};

// A ledger of a bill's detail row: DrID (the debited one) or CrID.
enum class DetailSide { Debit, Credit };
// "DrID" or "CrID".
const char* DetailColumn(DetailSide side);

// The eight switches of a family of bill rows in a register or in the day
// book (company settings, on only at 1).
struct RegisterSwitches {
    std::int32_t AppState::*vNo;       // the bill number on the summary row
    std::int32_t AppState::*narration; // the narration on the summary row
    std::int32_t AppState::*account;   // the other ledger on the summary row
    std::int32_t AppState::*transport; // the transport row
    std::int32_t AppState::*items;     // item rows, and with them every tax row
    std::int32_t AppState::*batch;     // the batch name in item rows
    std::int32_t AppState::*free;      // the free quantity in item rows
    std::int32_t AppState::*taxes;     // item-tax and bill-tax rows
};

struct BillBookTraits {
    BillBook book;

    // -- the documents ------------------------------------------------------------
    std::int32_t billType;    // entered in the bill form: 1, 5, 9, 10
    std::int32_t voucherType; // the same book entered as an account-only voucher: 14 to 17
    const char* detailTable;  // the bill's detail row: SaleDetail, PurchaseDetail, ...
    const char* stockTable;   // its stock lines: Consumption (goods out) or Production (goods in)
    DetailSide partySide;     // the customer or supplier on the detail row
    bool saleSide;            // sales and sale returns (sale switches and sale types)
    const char* typeTable;    // SaleType or PurchaseType: what the detail row's Type names

    // -- the register -------------------------------------------------------------
    const char* registerTitle;    // "Sale Register", ...
    const char* workTableCommand; // tblReportSale or tblReportPurchase
    DetailSide nameSide;          // the ledger a bill's summary row names in Name
    DetailSide otherSide;         // ... and in Desc2 (account switch on)
    DetailSide cstSide;           // the ledger whose CST the summary row carries
    // Account-only documents of two ledger lines name in Name the debited
    // ledger (sales and sale returns) or the credited one (purchases and
    // purchase returns), the other ledger in Desc2.
    DetailSide voucherNameSide;
    RegisterSwitches switches;

    // -- the day book ---------------------------------------------------------------
    // Its bill rows name the party (partySide) and the account (the other
    // side) and put the amount on the party's side; account-only documents
    // of two ledger lines lead with the ledger on the party's side too.
    std::int32_t AppState::*dayBookShown; // ShowSaleInDayBook / ShowPurchaseInDayBook: the book's documents listed
    RegisterSwitches dayBookSwitches;     // its bill rows
    int dayBookNarration;                 // characters of a bill's narration its header row keeps
    bool surchargeRows;                   // its detail row keeps SURCHARGE and ROUNDOFF (sales, purchases)
};

const BillBookTraits& BookTraits(BillBook book);
// The book a transaction type belongs to (its bill or account-only type).
std::optional<BillBook> BookOfType(std::int32_t transType);

} // namespace korvana
