#include "billkind.h"

#include "printing/billprints.h"

#include <array>

namespace korvana {

namespace {

PrintResult printSale(std::int32_t tId) { return PrintSaleBill(tId, false, true); }
PrintResult printPurchase(std::int32_t tId) { return PrintPurchaseBill(tId, false); }
PrintResult printSaleReturn(std::int32_t tId) { return PrintSaleReturnBill(tId, false); }
PrintResult printPurchaseReturn(std::int32_t tId) { return PrintPurchaseReturnBill(tId, false); }

constexpr const char* kSaleHint = "Invalid Sale modAccount May be a reason.";
constexpr const char* kPurchaseHint = "Invalid Purchase modAccount May be a reason.";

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

constexpr bool inOrderAndConsistent()
{
    for (std::size_t i = 0; i < kTraits.size(); ++i) {
        const BillKindTraits& t = kTraits[i];
        if (static_cast<std::size_t>(t.kind) != i)
            return false;
        // The party stands opposite an added tax's ledger line.
        const bool creditsAddedTax = t.taxSide == BillSide::Sale || t.taxSide == BillSide::PurchaseReturn;
        if (t.partyDebited != creditsAddedTax)
            return false;
    }
    return true;
}
static_assert(inOrderAndConsistent());

} // namespace

const BillKindTraits& Traits(BillKind kind)
{
    return kTraits[static_cast<std::size_t>(kind)];
}

} // namespace korvana
