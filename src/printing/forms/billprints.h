#pragma once
// The prints of stored bills: the sale bill (plain, dot-matrix or roll paper,
// with up to three copies), the pharmacy sale bill, the release memo, the
// purchase bill and the sale- and purchase-return bills. Each reads the
// document through the named commands, opens its layout from Reports/, fills
// it and previews it in the report viewer or prints it at once.
//
// A failed open, a failed query, a missing document or a layout without a
// numbered formula, section or object the print needs stops the print: the
// message is shown and comes back in the result. A formula field the routine
// sets by name and the layout does not have is skipped quietly. The stored
// document is never changed.
#include "printing/printframe.h"

#include <cstdint>

namespace korvana {

// A sale (type 1) or a quotation (type 21) on "Sale.rpt", "dSale.rpt"
// (PrinterType 1) or "RSale.rpt" (PrintBillOnRoll 1). With allCopies the
// setting BillPrintType gives one to three copies ("Original Copy",
// "Second Copy", "Consignee Copy"); each is previewed in turn or printed.
PrintResult PrintSaleBill(std::int32_t tId, bool preview, bool allCopies);
// A sale on "SaleMedical.rpt" ("SaleMedicalNotFullPage.rpt" when
// MedicalBillNotFullPage is 1): its lines go to the work table ReportTemplate
// (emptied first) with the amount in the tax-free, first, second or other
// tax column by the payable tax types (a line's first tax row decides; its
// further taxes count with the other taxes). The bill taxes, surcharge and
// round-off print too, so that the figures add up to the bill amount.
PrintResult PrintMedicalSaleBill(std::int32_t tId, bool preview);
// A sale on "ReleaseMemo.rpt", with the release-memo notes and title, and the
// bill taxes, surcharge and round-off that make up its amount.
PrintResult PrintReleaseMemo(std::int32_t tId, bool preview);
// A purchase (type 5) on "Purchase.rpt" or "RPurchase.rpt" (PrintBillOnRoll 1).
PrintResult PrintPurchaseBill(std::int32_t tId, bool preview);
// A purchase return (type 10) on "PurchaseRtn.rpt" or "dPurchaseRtn.rpt".
PrintResult PrintPurchaseReturnBill(std::int32_t tId, bool preview);
// A sale return (type 9) on "SaleRtn.rpt" or "dSaleRtn.rpt".
PrintResult PrintSaleReturnBill(std::int32_t tId, bool preview);

} // namespace korvana
