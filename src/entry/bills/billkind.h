#pragma once
// The four kinds of bill and everything their arithmetic, save and reload do
// differently, in one table, so that the bill procedures run one code path
// for all four.
#include "masters/inventory/taxes.h"

#include <QString>
#include <cstdint>

namespace korvana {

struct PrintResult;

enum class BillKind { Sale, Purchase, SaleReturn, PurchaseReturn };

// Where the deduction of an included bill tax ("Deduct Tax From Amount")
// applies on a kind of bill.
enum class BillTaxCarveOut {
    Always,    // every bill-tax row
    OnRow2,    // only the bill-tax row on grid row 2 (rows counted from 0)
    Never,
};

// Which stored bills a new bill's number must not repeat.
enum class BillNumberCheck {
    None,
    SaleBills,           // sales, unless AllowDuplicateBillNo is set; per bill type with separate books
    PurchaseReturnBills, // purchase returns, always, per bill type
};

// The bill number a new bill leaves in the form after it was saved.
enum class NumberAfterSave {
    NextWhileAutoPopulate, // the next number of its bill type while AutoPopulateVNoInSale is 1, else the saved one
    Empty,
    Next,                  // always the next number of its bill type
};

struct BillKindTraits {
    BillKind kind;
    const char* caption;     // the form's caption: "Sale", "Purchase", ...
    std::int32_t transType;  // Trans_Type of its transaction
    BillSide taxSide;        // the tax ledger column and sides of its tax lines

    // ---- totals
    // Payable taxes form a surcharge base; surcharge and round-off (their
    // labels, ledger lines and detail columns) exist only on these kinds.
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

    // ---- save
    // Both the bill date and the interest date must lie in the period.
    bool datesInPeriod;
    BillNumberCheck numberCheck;
    // The interest date is the bill date while InterestDateSale (true) or
    // InterestDatePurchase (false) is 1.
    bool interestDateBySaleSetting;
    // Its stock lines send goods out (Consumption) or take them in (Production).
    bool goodsOut;
    // An item line's rate must be a number (a blank or text fails the save);
    // otherwise the number the cell starts with counts, 0 for none.
    bool strictRate;
    // Its stock lines keep the item attributes of their grid rows.
    bool lineAttributes;
    // The party is debited (and the account credited), or the other way round.
    bool partyDebited;
    const char* detailTable;   // the bill's detail row: SaleDetail, ...
    const char* detailCommand; // that table's shared record set
    // The detail row keeps the bill type (sale: the party's, purchase return:
    // "VAT Invoice").
    bool storesBillType;
    // Its type comes from SaleType (true) or PurchaseType (false).
    bool saleTypes;
    NumberAfterSave numberAfterSave;
    // The account list of the form starts with a blank entry, which a saved
    // bill leaves selected; otherwise the first account of the list is.
    bool accountListHasBlank;
    // The total captions after a saved bill: "0.00" or "0".
    const char* zeroTotalsCaption;
    // Prints a stored bill of this kind at once (no preview), in every copy
    // the settings ask for.
    PrintResult (*printBill)(std::int32_t tId);

    // ---- reload
    // The stored interest date must lie in the period too (the bill date must on every kind).
    bool interestDateInPeriod;
    // The second line of the message when a list refuses a stored name.
    const char* listRefusalHint;

    // "Sale Added", ...
    QString addedText() const { return QString::fromLatin1(caption) + QStringLiteral(" Added"); }
};

const BillKindTraits& Traits(BillKind kind);

} // namespace korvana
