#include "billkind.h"

#include <array>

namespace korvana {

namespace {
// clang-format off
constexpr std::array<BillKindTraits, 4> kTraits{{
    //                         caption            type  tax side                  sur&RO deci2 dedSur remain typedAmt carve-out
    {BillKind::Sale,           "Sale",            1,    BillSide::Sale,           true,  true,  true,  true,  true,  BillTaxCarveOut::Always},
    {BillKind::Purchase,       "Purchase",        5,    BillSide::Purchase,       true,  false, true,  false, true,  BillTaxCarveOut::OnRow2},
    {BillKind::SaleReturn,     "Sale Return",     9,    BillSide::SaleReturn,     false, false, false, false, false, BillTaxCarveOut::Never},
    {BillKind::PurchaseReturn, "Purchase Return", 10,   BillSide::PurchaseReturn, false, false, false, false, false, BillTaxCarveOut::Never},
}};
// clang-format on
static_assert(kTraits[0].kind == BillKind::Sale && kTraits[1].kind == BillKind::Purchase &&
              kTraits[2].kind == BillKind::SaleReturn && kTraits[3].kind == BillKind::PurchaseReturn);
} // namespace

const BillKindTraits& Traits(BillKind kind)
{
    return kTraits[static_cast<std::size_t>(kind)];
}

// ------------------------------------------------------------ the bill form

namespace {
constexpr const char* kHint = "Ctrl L--> New Ledger   Ctrl I--> New Item";
constexpr const char* kHintWithBatch = "Ctrl L--> New Ledger   Ctrl I--> New Item   Ctrl B --> New Batch";
// clang-format off
constexpr std::array<BillFormTraits, 4> kFormTraits{{
    // name               size (w x h)   sale   emptyAc account at load               number at load                           tab order                             hint            ^B     expiry party  vatBox chgQty grid (w x h)   List1 List2 List3
    {"frmSale",           12015, 8175,   true,  false, AccountAtLoad::FirstWhenAny,  NumberAtLoad::NextSaleWhenAutoPopulated, HeaderTabOrder::DatesFirst,           kHint,          false, true,  true,  false, true,  11775, 3255,   9000, 9000, 9000},
    {"frmPurchase",       11775, 7935,   false, true,  AccountAtLoad::SecondWhenTwo, NumberAtLoad::Empty,                     HeaderTabOrder::DatesLast,            kHintWithBatch, true,  false, false, false, false, 11655, 3375,   8400, 8640, 8520},
    {"frmSaleReturn",     11775, 7305,   true,  true,  AccountAtLoad::SecondWhenTwo, NumberAtLoad::Empty,                     HeaderTabOrder::DatesLast,            kHint,          false, false, false, false, false, 11655, 3375,   8400, 8640, 8520},
    {"frmPurchaseReturn", 11910, 7305,   false, false, AccountAtLoad::FirstUntested, NumberAtLoad::NextPurchaseReturn,      HeaderTabOrder::TransportLastReverse, kHint,          false, false, false, true,  false, 11775, 3255,   9000, 9000, 9000},
}};
// clang-format on
} // namespace

const BillFormTraits& BillKindTraits::form() const
{
    return kFormTraits[static_cast<std::size_t>(kind)];
}

} // namespace korvana
