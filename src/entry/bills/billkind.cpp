/*
 * Holds what differs between the four kinds of bill as two constant tables, one for the rules of
 * calculating, saving and printing and one for the entry form. Code that handles a bill asks
 * Traits for the row of its kind and reads fields from it instead of branching on the kind; form()
 * leads from that row to the matching form row. Both tables are indexed by the numeric value of
 * BillKind, so the order of their rows matters. A check at compile time ties the first table to
 * that order.
 */
#include "billkind.h"

#include "printing/forms/billprints.h"

#include <array>

namespace korvana {

namespace {

// The print functions take different numbers of arguments. These wrappers fix the extra ones and
// leave a single signature taking the transaction id, so that one function pointer field in
// kTraits serves all four kinds. They stand before the table because its initializer takes their
// addresses.
PrintResult printSale(std::int32_t tId) { return PrintSaleBill(tId, false, true); }
PrintResult printPurchase(std::int32_t tId) { return PrintPurchaseBill(tId, false); }
PrintResult printSaleReturn(std::int32_t tId) { return PrintSaleReturnBill(tId, false); }
PrintResult printPurchaseReturn(std::int32_t tId) { return PrintPurchaseReturnBill(tId, false); }

// Shared by a kind and its return: Sale and Sale Return point to this text, Purchase and Purchase
// Return to the next one.
constexpr const char* kSaleHint = "Invalid Sale modAccount May be a reason.";
constexpr const char* kPurchaseHint = "Invalid Purchase modAccount May be a reason.";

// One row for each kind, in the order of BillKind. Designated initializers must follow the order
// in which the struct declares its fields, and a field left out would silently take its default,
// so each row spells out the same full list. The two return kinds switch off surcharge, round-off
// and every deduction setting together. Sale and Purchase both have them, but differ in details:
// only Sale has surchargeToPaise and deductRemainderIntoTax, and their billTaxCarveOut values are
// Always and OnRow2.
constexpr std::array<BillKindTraits, 4> kTraits{{
    {
        .kind = BillKind::Sale,
        .caption = "Sale",
        .transType = 1,
        .taxSide = BillSide::Sale,
        .surchargeAndRoundOff = true,
        .surchargeToPaise = true,
        .deductWithSurcharge = true,
        .deductRemainderIntoTax = true,
        .deductAfterTypedAmount = true,
        .billTaxCarveOut = BillTaxCarveOut::Always,
        .datesInPeriod = false,
        .numberCheck = BillNumberCheck::SaleBills,
        .interestDateBySaleSetting = true,
        .goodsOut = true,
        .strictRate = false,
        .lineAttributes = true,
        .partyDebited = true,
        .detailTable = "SaleDetail",
        .detailCommand = "tblSaleDetail",
        .storesBillType = true,
        .saleTypes = true,
        .numberAfterSave = NumberAfterSave::NextWhileAutoPopulate,
        .accountListHasBlank = false,
        .zeroTotalsCaption = "0.00",
        .printBill = printSale,
        .interestDateInPeriod = true,
        .listRefusalHint = kSaleHint,
    },
    {
        .kind = BillKind::Purchase,
        .caption = "Purchase",
        .transType = 5,
        .taxSide = BillSide::Purchase,
        .surchargeAndRoundOff = true,
        .surchargeToPaise = false,
        .deductWithSurcharge = true,
        .deductRemainderIntoTax = false,
        .deductAfterTypedAmount = true,
        .billTaxCarveOut = BillTaxCarveOut::OnRow2,
        .datesInPeriod = true,
        .numberCheck = BillNumberCheck::None,
        .interestDateBySaleSetting = false,
        .goodsOut = false,
        .strictRate = true,
        .lineAttributes = true,
        .partyDebited = false,
        .detailTable = "PurchaseDetail",
        .detailCommand = "tblPurchaseDetail",
        .storesBillType = false,
        .saleTypes = false,
        .numberAfterSave = NumberAfterSave::Empty,
        .accountListHasBlank = true,
        .zeroTotalsCaption = "0.00",
        .printBill = printPurchase,
        .interestDateInPeriod = false,
        .listRefusalHint = kPurchaseHint,
    },
    {
        .kind = BillKind::SaleReturn,
        .caption = "Sale Return",
        .transType = 9,
        .taxSide = BillSide::SaleReturn,
        .surchargeAndRoundOff = false,
        .surchargeToPaise = false,
        .deductWithSurcharge = false,
        .deductRemainderIntoTax = false,
        .deductAfterTypedAmount = false,
        .billTaxCarveOut = BillTaxCarveOut::Never,
        .datesInPeriod = true,
        .numberCheck = BillNumberCheck::None,
        .interestDateBySaleSetting = true,
        .goodsOut = false,
        .strictRate = true,
        .lineAttributes = false,
        .partyDebited = false,
        .detailTable = "SaleRtnDetail",
        .detailCommand = "TblSaleRtnDetail",
        .storesBillType = false,
        .saleTypes = true,
        .numberAfterSave = NumberAfterSave::Empty,
        .accountListHasBlank = true,
        .zeroTotalsCaption = "0",
        .printBill = printSaleReturn,
        .interestDateInPeriod = false,
        .listRefusalHint = kSaleHint,
    },
    {
        .kind = BillKind::PurchaseReturn,
        .caption = "Purchase Return",
        .transType = 10,
        .taxSide = BillSide::PurchaseReturn,
        .surchargeAndRoundOff = false,
        .surchargeToPaise = false,
        .deductWithSurcharge = false,
        .deductRemainderIntoTax = false,
        .deductAfterTypedAmount = false,
        .billTaxCarveOut = BillTaxCarveOut::Never,
        .datesInPeriod = false,
        .numberCheck = BillNumberCheck::PurchaseReturnBills,
        .interestDateBySaleSetting = false,
        .goodsOut = true,
        .strictRate = false,
        .lineAttributes = false,
        .partyDebited = true,
        .detailTable = "PurchaseRtnDetail",
        .detailCommand = "TblPurchaseRtnDetail",
        .storesBillType = true,
        .saleTypes = false,
        .numberAfterSave = NumberAfterSave::Next,
        .accountListHasBlank = false,
        .zeroTotalsCaption = "0",
        .printBill = printPurchaseReturn,
        .interestDateInPeriod = false,
        .listRefusalHint = kPurchaseHint,
    },
}};

// Tests what the table's types cannot express: that each row sits at the index of its own kind,
// and that partyDebited agrees with taxSide. It is constexpr so that the assertion below can run
// it during the build.
constexpr bool inOrderAndConsistent()
{
    for (std::size_t i = 0; i < kTraits.size(); ++i) {
        const BillKindTraits& t = kTraits[i];
        // With the Purchase and Sale Return rows swapped, index 1 would hold kind 2 and the test
        // would fail; otherwise Traits would hand a purchase the rules of a sale return.
        if (static_cast<std::size_t>(t.kind) != i)
            return false;
        // The party stands opposite an added tax's ledger line.
        const bool creditsAddedTax = t.taxSide == BillSide::Sale || t.taxSide == BillSide::PurchaseReturn;
        // Sale and Purchase Return must debit the party, the other two must not. A Purchase row
        // has taxSide Purchase, which makes creditsAddedTax false, so its partyDebited has to be
        // false as well.
        if (t.partyDebited != creditsAddedTax)
            return false;
    }
    return true;
}
// A row out of order or a contradictory pair stops the build here, so nothing has to be tested
// while the program runs. It reads kTraits alone; the order of kFormTraits has to be kept by hand.
static_assert(inOrderAndConsistent());

} // namespace

// The reference points into a table with static lifetime, so it can be kept for as long as the
// program runs, as BillCalculator does with its traits_ member.
const BillKindTraits& Traits(BillKind kind)
{
    // The index is not checked, so kind must be one of the four enumerators; a number cast to
    // BillKind has to be tested before it gets here.
    return kTraits[static_cast<std::size_t>(kind)];
}

// ------------------------------------------------------------ the bill form

namespace {
constexpr const char* kHint = "Ctrl L--> New Ledger   Ctrl I--> New Item";
// Used by the Purchase form alone, the one row whose ^B column is true. The text and that column
// have to be changed together, or the hint and the setting disagree.
constexpr const char* kHintWithBatch = "Ctrl L--> New Ledger   Ctrl I--> New Item   Ctrl B --> New Batch";
// clang-format off
constexpr std::array<BillFormTraits, 4> kFormTraits{{
    // name               size (w x h)   sale   emptyAc account at load               number at load                           tab order                             hint            ^B     expiry party  vatBox chgQty grid (w x h)   List1 List2 List3  -Ve    serial numbers                        attributes                      autoTax F11
    {"frmSale",           12015, 8175,   true,  false, AccountAtLoad::FirstWhenAny,  NumberAtLoad::NextSaleWhenAutoPopulated, HeaderTabOrder::DatesFirst,           kHint,          false, true,  true,  false, true,  11775, 3255,   9000, 9000, 9000,  true,  SerialNumberCheck::InStockAndNotSold, LineAttributeEntry::FromStock,  true,   true},
    {"frmPurchase",       11775, 7935,   false, true,  AccountAtLoad::SecondWhenTwo, NumberAtLoad::Empty,                     HeaderTabOrder::DatesLast,            kHintWithBatch, true,  false, false, false, false, 11655, 3375,   8400, 8640, 8520,  false, SerialNumberCheck::None,              LineAttributeEntry::Edited,     false,  false},
    {"frmSaleReturn",     11775, 7305,   true,  true,  AccountAtLoad::SecondWhenTwo, NumberAtLoad::Empty,                     HeaderTabOrder::DatesLast,            kHint,          false, false, false, false, false, 11655, 3375,   8400, 8640, 8520,  false, SerialNumberCheck::None,              LineAttributeEntry::None,       false,  false},
    {"frmPurchaseReturn", 11910, 7305,   false, false, AccountAtLoad::FirstUntested, NumberAtLoad::NextPurchaseReturn,      HeaderTabOrder::TransportLastReverse, kHint,          false, false, false, true,  false, 11775, 3255,   9000, 9000, 9000,  true,  SerialNumberCheck::NotSold,           LineAttributeEntry::None,       true,   false},
}};
// clang-format on
} // namespace

// Finds the form row from this row's own kind, so the two tables need no pointers to each other.
// The rows of kFormTraits are filled by position, not by field name: two neighbouring flags
// exchanged there would still compile, so a new field needs its value in the same place in all
// four rows.
const BillFormTraits& BillKindTraits::form() const
{
    return kFormTraits[static_cast<std::size_t>(kind)];
}

} // namespace korvana
