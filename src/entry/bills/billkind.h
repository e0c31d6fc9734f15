#pragma once
// The four kinds of bill and everything their arithmetic does differently,
// in one table, so that the bill procedures run one code path for all four.
#include "masters/inventory/taxes.h"

#include <QString>
#include <cstdint>

namespace korvana {

enum class BillKind { Sale, Purchase, SaleReturn, PurchaseReturn };

// Where the deduction of an included bill tax ("Deduct Tax From Amount")
// applies on a kind of bill.
enum class BillTaxCarveOut {
    Always,    // every bill-tax row
    OnRow2,    // only the bill-tax row on grid row 2 (rows counted from 0)
    Never,
};

struct BillKindTraits {
    BillKind kind;
    const char* caption;     // the form's caption: "Sale", "Purchase", ...
    std::int32_t transType;  // Trans_Type of its transaction
    BillSide taxSide;        // the tax ledger column and sides of its tax lines

    // Totals: payable taxes form a surcharge base; surcharge and round-off
    // (and their labels) exist only on these kinds.
    bool surchargeAndRoundOff;
    // The surcharge is rounded to two places (sale); otherwise its four
    // decimals stay in the net amount (purchase).
    bool surchargeToPaise;
    // An included item tax that is payable is taken out together with its
    // surcharge while surcharge is in use.
    bool deductWithSurcharge;
    // That deduction puts the paisa lost by its check parts into the tax.
    bool deductRemainderIntoTax;
    // A retyped item-tax amount moves the difference into the item line; the
    // screen keeps the row's previous amount for it.
    bool deductAfterTypedAmount;
    BillTaxCarveOut billTaxCarveOut;
};

const BillKindTraits& Traits(BillKind kind);

} // namespace korvana
