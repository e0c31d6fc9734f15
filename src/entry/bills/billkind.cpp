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

} // namespace korvana
