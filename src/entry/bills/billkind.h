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

struct BillFormTraits;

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
    // The interest date must lie in the period even where the bill takes the
    // bill date instead (every kind holds the dates it stores to the period).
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

    // What differs on the bill form of this kind (the block below).
    const BillFormTraits& form() const;
};

const BillKindTraits& Traits(BillKind kind);

// ------------------------------------------------------------ the bill form
// What the four bill forms show and do differently, kept apart from the
// arithmetic above. Sizes and places are in twips (15 to a pixel at 96 dpi).

// Which account the account box holds when the form opens.
enum class AccountAtLoad {
    FirstWhenAny,   // the first entry, when the list has one
    SecondWhenTwo,  // the first account after the empty entry, when there are two entries
    FirstUntested,  // the first entry, whatever the list holds
};

// The bill number a new bill opens with.
enum class NumberAtLoad {
    NextSaleWhenAutoPopulated, // the next sale of the bill type in force, while AutoPopulateVNoInSale is 1
    Empty,
    NextPurchaseReturn,        // always the next purchase-return number
};

// The order Tab walks the header in.
enum class HeaderTabOrder {
    DatesFirst,          // number, dates, type, party, account, form numbers, transport, then the rest
    DatesLast,           // the dates come last of all
    TransportLastReverse,// the transport fields last, from the description back to the transporter
};

// The checks of a line's description, read as a serial number of its item.
enum class SerialNumberCheck {
    None,
    InStockAndNotSold, // came in ("Sr/No does not exist"), and, on a new bill, not sold yet; its first 250 characters
    NotSold,           // on a new bill, not sent out yet ("Duplicate Sr/No"); the whole text
};

// How a line gets its item attributes.
enum class LineAttributeEntry {
    None,
    FromStock, // the configuration at each quantity, the values of the unit chosen from the stock
    Edited,    // typed in the attribute editor after a description
};

struct BillFormTraits {
    const char* formName;  // "frmSale": the window's name and the opener's
    int widthTwips, heightTwips;
    // Sale side: sale types, accounts of group 15, InterestDateSale, "VAT 49 No.";
    // purchase side: purchase types, group 16, InterestDatePurchase, "VAT 47 No.".
    bool saleSide;
    bool emptyAccountEntry; // the account list begins with an empty entry
    AccountAtLoad accountAtLoad;
    NumberAtLoad numberAtLoad;
    HeaderTabOrder tabOrder;
    const char* shortcutHint; // Label14
    bool newBatchKey;         // Ctrl+B opens the new-batch window
    bool batchExpiryWarning;  // "Batch Expired" when a batch is committed
    // Leaving the party box decides the bill type (lblInvoiceType) and proposes its number.
    bool partyDecidesBillType;
    bool vatInvoiceBox;       // chkVatInvoice "VAT Invoice"
    bool changeQuantityBox;   // chkChangeQty and the hint lblHint
    int gridWidthTwips, gridHeightTwips;
    int list1Left, list2Left, list3Left; // the pick lists' left edges on the form
    // ---- the entry of lines
    bool negativeStockWarning; // "-Ve Stock" when a quantity is more than the stock
    SerialNumberCheck serialNumberCheck;
    LineAttributeEntry attributeEntry;
    bool autoApplyTax;  // the item's own tax line under it, while AutoApplyTax is 1
    bool lastSalePrice; // F11 on a rate and its hint
};

inline constexpr int kAccountGroupSales = 15, kAccountGroupPurchases = 16;

} // namespace korvana
