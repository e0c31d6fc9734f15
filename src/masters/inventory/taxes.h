#pragma once
// The tax module: the tax types a company defines (TAXTYPE) and the taxes a
// bill stores, one Tax row per tax on an item line and one OtherTax row per
// tax on the whole bill, with the ledger line each posts to its tax ledger.
//
// Names are matched as whole texts without regard to letter case (as the
// table's unique index compares them), always bound, so a name holding an
// apostrophe is found like any other. Every writer runs under a save guard:
// alone a transaction of its own, inside a bill save a savepoint of it.
#include "platform/currency.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace korvana {

// The words with which the windows and bill grids show the yes/no columns.
namespace TaxWords {
inline const QString Fixed = QStringLiteral("Fixed");
inline const QString Percentage = QStringLiteral("Percentage");
inline const QString Item = QStringLiteral("Item");
inline const QString Total = QStringLiteral("Total");
inline const QString Add = QStringLiteral("Add");
inline const QString Subtract = QStringLiteral("Subtract");
} // namespace TaxWords

// The columns of a tax type that its writers store (ID is set apart).
struct TaxTypeFields {
    QString name;                     // stored as typed, blanks included
    double value = 0;                 // percent, or the fixed amount per bill row
    bool fixed = false;               // true: a fixed amount; false: a percentage
    bool onItem = false;              // true: item lines (Tax); false: the bill total (OtherTax)
    bool add = true;                  // Mode: true adds, false subtracts
    std::int32_t ledgerSale = -1;     // Ledger_ID of the sale side, -1 for none
    std::int32_t ledgerPurchase = -1; // Ledger_ID of the purchase side, -1 for none
    std::int32_t taxPayable = 0;      // 1: payable tax (VAT returns, surcharge base)
};

struct TaxType : TaxTypeFields {
    std::int32_t id = 0;
};

// One tax applied on a bill, as the bill computed it.
struct TaxRow {
    std::int32_t taxTypeId = 0;
    Currency amount; // negative for a subtracted tax
    bool add = true; // as applied: Add / Subtract
    bool fixed = false;
    Currency value;  // as applied: the rate in percent or the fixed amount
};

// The side of a bill, which decides the tax ledger and the direction of its
// ledger line. Quotations post as sales.
enum class BillSide { Sale, SaleReturn, Purchase, PurchaseReturn };

// A tax row of a bill's grid: the tax named as the grid shows it.
struct BillTax {
    QString name;
    Currency amount; // negative for a subtracted tax
    bool add = true;
    bool fixed = false;
    Currency value;
};

namespace modTax {

// The module's last failure; nothing clears it.
QString& ErrorText();

// ---------------------------------------------------------------- tax types

// A new tax type (ID = largest + 1). -1 with nothing stored and ErrorText
// "Invalid Name" (blank after trimming), "Duplicate Name" (a tax type has the
// name) or the store's failure.
std::int32_t AddTaxType(const TaxTypeFields& f);
// Rewrites every column of tax type `id` (a tax type may keep its own name).
// False with nothing changed and "Invalid Name", "Duplicate Entry" (another
// tax type has the name), "No tax type has the id N." or the store's failure.
bool UpdateTaxType(std::int32_t id, const TaxTypeFields& f);

// Look-ups; none sets ErrorText unless the store itself fails.
std::optional<TaxType> FindTaxType(const QString& name);
std::optional<TaxType> GetTaxType(std::int32_t id);
// -1 when no tax type has the name.
std::int32_t GetTaxTypeId(const QString& name);
// True only when the tax type of that name has TaxPayable 1.
bool IsTaxPayable(const QString& name);
// Every tax type by id. A failing read throws DbError.
std::vector<TaxType> AllTaxTypes();
// "" when no tax type has the id (an item without tax has -1).
QString GetTaxTypeName(std::int32_t id);

// Why tax type `id` cannot be deleted (bills or items use it), or nothing.
// A failing read throws DbError.
std::optional<QString> TaxTypeInUse(std::int32_t id);
// Deletes a tax type that nothing uses; false with nothing changed and the
// reason in ErrorText (in use, no such tax type, the store's failure).
bool DeleteTaxType(std::int32_t id);

// ----------------------------------------------------------------- tax rows

// The Tax row of tax `r` on item line `sn` of transaction `tId` (the line
// number its stock line carries). False with no row stored and the failure in
// ErrorText: a tax type id that names no tax type, a missing transaction, the
// store's failure.
bool AddLineTax(std::int32_t tId, std::int32_t sn, const TaxRow& r);
// The OtherTax row of a tax on the whole bill; the store numbers the rows of
// a bill (SN) in the order they are written. Fails as AddLineTax does.
bool AddBillOtherTax(std::int32_t tId, const TaxRow& r);

// A tax row of a bill's grid as a bill save stores it: the tax type found by
// name, its Tax row (with `sn`, the item line above it) or OtherTax row (no
// sn), and, when the tax type has a ledger on the bill's side, one ledger
// line with the tax's name and the amount's absolute value: an added tax is
// credited on sales and purchase returns and debited on purchases and sale
// returns, a subtracted tax the other way round. All or nothing.
enum class BillTaxPosting { Posted, UnknownTax, Failed };
// UnknownTax (ErrorText names the tax) when no tax type has the name; Failed
// with the failure in ErrorText. Either way nothing of the row is stored and
// the caller decides about its bill. `postedToLedger`, when given, tells
// whether a ledger line was written: the amount of a tax without one stays
// with the bill's account line.
BillTaxPosting PostBillTax(BillSide side, std::int32_t tId, std::optional<std::int32_t> sn, const BillTax& tax,
                           bool* postedToLedger = nullptr);

} // namespace modTax
} // namespace korvana
