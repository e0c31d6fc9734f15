/*
 * Handles the production and consumption entries of a single item, with the kind choosing titles,
 * transaction type, load query and posting call. Item names lead to an item's units and batches,
 * and quantity and rate texts lead to an amount for display. A stored entry is loaded back as the
 * texts to be edited. Saving checks the form field by field, works out the amount again from
 * quantity and rate instead of taking one from the form, and hands over to the posting module,
 * passing the old transaction's id when an entry is modified.
 */
#include "stockentry.h"

#include "core/converters.h"
#include "platform/currency.h"
#include "platform/db/dataenvironment.h"
#include "posting/posting.h"

#include <QLocale>

namespace korvana {

QString StockEntryTitle(StockEntryKind kind)
{
    return kind == StockEntryKind::Production ? QStringLiteral("Production") : QStringLiteral("Consumption");
}

std::int32_t StockEntryTransType(StockEntryKind kind)
{
    return kind == StockEntryKind::Production ? TransTypeCode::Production : TransTypeCode::Consumption;
}

QString StockEntryDoneMessage(StockEntryKind kind, bool modified)
{
    return StockEntryTitle(kind) + (modified ? QStringLiteral(" Modified") : QStringLiteral(" Done"));
}

// ------------------------------------------------------------ the item lists

namespace {
Connection& db() { return DataEnv().Connection1(); }

QStringList names(const QString& sql, const QVariantList& params = {}) { return db().texts(sql, params); }
} // namespace

QStringList ItemNames()
{
    return names(QStringLiteral("SELECT Name FROM Item ORDER BY Name COLLATE NOCASE, Item_No"));
}

// Gives nothing when the name is unknown or the item has no units row. The main unit always comes
// first in the list, followed by those alternate units that are not blank, so a caller can rely on
// at least one entry. Batches are fetched only after the units recordset is closed.
std::optional<ItemChoice> LoadItemChoice(const QString& itemName)
{
    const std::int32_t itemNo = modInventory::GetItemNo(itemName);
    if (itemNo == -1)
        return std::nullopt;
    ItemChoice c;
    c.itemNo = itemNo;
    Recordset& units = DataEnv().run(QStringLiteral("GetItemUnits"), {itemNo});
    if (units.isEOF()) {
        units.Close();
        return std::nullopt;
    }
    c.units << NullToText(units.value(u"Unit"));
    for (const char16_t* alt : {u"AltUnit1", u"AltUnit2", u"AltUnit3"}) {
        const QString unit = NullToText(units.value(QStringView(alt)));
        if (!unit.isEmpty())
            c.units << unit;
    }
    units.Close();
    c.batches = names(QStringLiteral("SELECT Name FROM Batch WHERE ItemId = ? ORDER BY Name COLLATE NOCASE, ID"), {itemNo});
    return c;
}

namespace {
// The product of two amounts of four decimals, rounded half to even to four
// decimals; nothing beyond what an amount holds.
std::optional<Currency> exactProduct(Currency a, Currency b)
{
    // Each raw value carries the scale once, so their product carries it twice and may not fit 64
    // bits. Dividing by the scale once brings it back: 1.5 times 2.25 is 15000 * 22500 =
    // 337500000, then 33750, which is 3.3750.
    const __int128 p = __int128(a.raw()) * b.raw();
    const __int128 scale = Currency::kScale;
    __int128 q = p / scale;
    const __int128 rest = p % scale; // the sign of p
    const __int128 twice = (rest < 0 ? -rest : rest) * 2;
    // Division truncates toward zero, so rounding moves away from zero, by the sign of p since q
    // may be 0. On an exact half only an odd q moves: 0.0001 * 0.5 leaves q at 0, while 0.0003 *
    // 0.5 takes q from 1 to 2, giving 0.0002.
    if (twice > scale || (twice == scale && (q % 2 != 0)))
        q += p < 0 ? -1 : 1;
    if (q > std::numeric_limits<std::int64_t>::max() || q < std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    return Currency::fromRaw(std::int64_t(q));
}

// The amount of a text that IsNumericValue accepts; nothing beyond the money range.
std::optional<Currency> amountOf(const QString& text)
{
    try {
        return NullToCurrency(text);
    } catch (const CurrencyOverflow&) {
        return std::nullopt;
    }
}
} // namespace

// Gives nothing, instead of an error, when either text is not numeric or when a factor or the
// product is out of range.
std::optional<QString> StockEntryAmountText(const QString& quantity, const QString& rate)
{
    if (!IsNumericValue(quantity) || !IsNumericValue(rate))
        return std::nullopt;
    const auto q = amountOf(quantity), r = amountOf(rate);
    if (!q || !r)
        return std::nullopt;
    const auto product = exactProduct(*q, *r);
    if (!product)
        return std::nullopt;
    return product->toPlainString();
}

// ------------------------------------------------------------------ loading

std::optional<StoredStockEntry> LoadStockEntryForModify(StockEntryKind kind, std::int32_t tId)
{
    const QString command = kind == StockEntryKind::Production ? QStringLiteral("GetProductionDetail")
                                                               : QStringLiteral("GetConsumptionDetail");
    Recordset& rs = DataEnv().run(command, {tId});
    if (rs.isEOF()) {
        rs.Close();
        return std::nullopt;
    }
    StoredStockEntry e;
    e.itemName = NullToText(rs.value(u"Name"));
    // Fifteen significant digits hide binary noise, so a stored 0.1 + 0.2 shows as 0.3, and the C
    // locale keeps the decimal point the same on every machine.
    e.quantity = QLocale::c().toString(rs.value(u"Quantity").toDouble(), 'g', 15);
    e.rate = NullToCurrency(rs.value(u"Rate")).toPlainString();
    e.amount = NullToCurrency(rs.value(u"Amount")).toPlainString();
    e.unit = NullToText(rs.value(u"Unit"));
    const std::int32_t batch = rs.value(u"Batch").toInt();
    rs.Close();
    // Batch 0 stands for no batch and becomes an empty text, matching the save, where an empty
    // batch text is stored as 0.
    e.batch = batch == 0 ? QString() : modInventory::GetBatchName(batch);
    e.date = db().scalar(QStringLiteral(R"(SELECT Date1 FROM "Transaction" WHERE T_ID = ?)"), {tId}).toDate();
    return e;
}

// ------------------------------------------------------------------- saving

namespace {
StockEntrySaveResult refused(const QString& message, StockEntryField focus)
{
    return {SaveOutcome::Refused, message, {}, focus};
}
StockEntrySaveResult notSaved(StockEntryKind kind, const QString& cause)
{
    return {SaveOutcome::Failed, StockEntryTitle(kind) + QStringLiteral(" Not Saved"), cause};
}
} // namespace

// The checks run in a fixed order and the first failure decides the message and the field to
// focus. The form is taken by reference because an empty rate is written back as "0", which the
// caller then sees.
StockEntrySaveResult SaveStockEntry(StockEntryForm& f)
{
    if (f.itemName.isEmpty())
        return refused(kSelectNameFromListMessage, StockEntryField::Item);
    std::int32_t batch = 0;
    try {
        if (!f.batch.isEmpty()) {
            // A batch is looked up within the chosen item, so a name belonging only to another
            // item is refused. The lookup may throw DbError, reported as not saved.
            batch = modInventory::GetBatchId(modInventory::GetItemNo(f.itemName), f.batch);
            if (batch == 0)
                return refused(kInvalidBatchMessage, StockEntryField::Batch);
        }
    } catch (const DbError& e) {
        return notSaved(f.kind, e.text());
    }
    if (f.rate.isEmpty())
        f.rate = QStringLiteral("0");
    else if (!IsNumericValue(f.rate))
        return refused(kRateNotNumericMessage, StockEntryField::None);
    if (f.quantity.isEmpty())
        return refused(kEnterQuantityMessage, StockEntryField::Quantity);
    if (!IsNumericValue(f.quantity))
        return refused(kQuantityNotNumericMessage, StockEntryField::None);

    const std::optional<Currency> rate = amountOf(f.rate);
    const double quantity = NumberFromText(f.quantity);
    std::optional<Currency> amount;
    // A rate beyond the money range leaves amount empty, just as an overflowing product does, so
    // both end in the refusal below. Past that check rate is known to hold a value, which the
    // posting calls rely on.
    if (rate) {
        try {
            amount = Currency::fromDouble(quantity * rate->toDouble(), Rounding::HalfEven);
        } catch (const std::exception&) {
        }
    }
    if (!amount)
        return refused(QStringLiteral("The amount is beyond what an amount can hold."), StockEntryField::Rate);

    // Minus one tells the posting call that there is no earlier transaction to replace.
    const std::int32_t replaced = f.modify ? f.oldTid : -1;
    // Production takes the batch as a number, consumption as text in a later position, so the two
    // argument lists must not be aligned by habit.
    const bool stored =
        f.kind == StockEntryKind::Production
            ? modTransaction::SaveProductionEntry(f.date, f.itemName, f.unit, QString(), *rate, quantity, *amount, batch,
                                                  0, replaced)
            : modTransaction::SaveConsumptionEntry(f.date, f.itemName, f.unit, QString(), *rate, quantity, *amount, 0,
                                                   QString::number(batch), 0, replaced);
    if (!stored)
        return notSaved(f.kind, modTransaction::ErrorText());
    return {SaveOutcome::Saved, StockEntryDoneMessage(f.kind, f.modify)};
}

} // namespace korvana
