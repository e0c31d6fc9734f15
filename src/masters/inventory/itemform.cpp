/*
 * Carries an item between the text boxes of its form and the database, and does the form's price
 * arithmetic. LoadItemForm turns the stored row into text; SaveItem checks that text, converts it
 * to ItemFields and hands it to modTransaction, which writes the item together with its opening
 * stock. TotalPriceOf and RateFromTotal work on text alone, and the list functions supply the
 * choices and the query of the item list. SaveItem and DeleteItem each work under one SaveGuard
 * and report refusals as text instead of throwing.
 */
#include "itemform.h"

#include "core/converters.h"
#include "inventorycommands.h"
#include "platform/db/connection.h"
#include "platform/db/saveguard.h"
#include "posting/transaction.h"
#include "taxes.h"

#include <algorithm>
#include <cmath>

namespace korvana {

namespace {

const char* const kAltUnit[] = {"AltUnit1", "AltUnit2", "AltUnit3"};
const char* const kConvUnit[] = {"ConvUnit1", "ConvUnit2", "ConvUnit3"};

// A box's text read as a whole as a number (thousands separators allowed),
// 0 for text that is not one.
double numberOf(const QString& text) { return NumberFromText(text); }

// Money read from the whole text (1,250 is 1250); 0 for text that is not a number.
Currency wholeMoney(const QString& text) { return NullToCurrency(QVariant(text)); }
// Money of the number the text starts with (1,250 is 1).
Currency leadingMoney(const QString& text) { return Currency::fromDouble(LeadingNumber(text), Rounding::HalfEven); }

// An item's units as the table holds them. SaveItem copies these factors back instead of the
// form's, whose text has been through FormatAmountText. They stay QVariant so that a null can be
// told from a value.
struct StoredUnits {
    QString unit;
    std::array<QVariant, 3> alt, conv;
};

std::optional<StoredUnits> storedUnits(Connection& c, std::int32_t itemNo)
{
    auto st = c.prepare(QStringLiteral(
        "SELECT Unit, AltUnit1, ConvUnit1, AltUnit2, ConvUnit2, AltUnit3, ConvUnit3 FROM Item WHERE Item_No = ?"));
    st->bindAll({itemNo});
    if (!st->step()) {
        st->reset();
        return std::nullopt;
    }
    StoredUnits u;
    u.unit = st->value(0).toString();
    for (int n = 0; n < 3; ++n) {
        // After Unit in column 0, units and factors alternate: n = 1 reads AltUnit2 from column 3
        // and ConvUnit2 from column 4.
        u.alt[size_t(n)] = st->value(1 + 2 * n);
        u.conv[size_t(n)] = st->value(2 + 2 * n);
    }
    st->reset();
    return u;
}

} // namespace

// Needed beside numberOf, which answers 0 both for "0" and for text that is no number.
bool IsNumberText(const QString& text) { return IsNumericValue(QVariant(text)); }

// ---------------------------------------------------------------- loading

std::optional<ItemShown> LoadItemForm(std::int32_t itemNo)
{
    Connection& c = InventoryDb();
    // G.ID is read instead of I.GroupID, so a group number without a group arrives as null, and
    // the left join still finds the item. The values below are fetched by position, so a column
    // added in the middle shifts all the later ones.
    auto st = c.prepare(QStringLiteral(
        R"(SELECT I.Name, I.Description, I.Price, I.OpenStockPrice, I.ClosStockPrice, I.OpeningStock, G.ID,
                  I.Unit, I.Packing, I.MRP, I.AltUnit1, I.AltUnit2, I.AltUnit3, I.ConvUnit1, I.ConvUnit2,
                  I.ConvUnit3, I.Locked, I.DescLabel, I.GP, I.ItemType, I.Tax
           FROM Item I LEFT JOIN ItemGroup G ON G.ID = I.GroupID WHERE I.Item_No = ?)"));
    st->bindAll({itemNo});
    if (!st->step()) {
        st->reset();
        return std::nullopt;
    }
    ItemShown s;
    ItemForm& f = s.form;
    f.itemNo = itemNo;
    f.name = NullToText(st->value(0));
    f.brand = NullToText(st->value(1));
    f.rate = FormatAmountText(st->value(2));
    f.openStockRate = FormatAmountText(st->value(3));
    f.closStockRate = FormatAmountText(st->value(4));
    // A null stock counts as 0 in the total, while the stock box gets whatever NullToText makes of
    // the null.
    const double stock = st->isNull(5) ? 0 : st->value(5).toDouble();
    f.openStock = NullToText(st->value(5));
    // The total is not stored but worked out from price and stock: 12.50 with a stock of 4 comes
    // to 50.
    f.totalPrice = NullToCurrency(st->value(2)).times(stock, Rounding::HalfEven).toPlainString();
    f.groupId = st->isNull(6) ? -1 : std::int32_t(st->int64(6)); // none when its group is gone
    f.unit = NullToText(st->value(7));
    f.packing = NullToText(st->value(8));
    f.mrp = NullToCurrency(st->value(9)).toPlainString();
    // Here the three units come first (columns 10 to 12) and then the three factors (13 to 15),
    // unlike in storedUnits. A slot that already has a unit is marked locked, which matches
    // SaveItem keeping the stored pair.
    for (int n = 0; n < 3; ++n) {
        f.altUnit[size_t(n)] = NullToText(st->value(10 + n));
        f.convFactor[size_t(n)] = FormatAmountText(st->value(13 + n));
        s.altLocked[size_t(n)] = !f.altUnit[size_t(n)].isEmpty();
    }
    f.locked = !st->isNull(16) && st->int64(16) == 1;
    f.descLabel = NullToText(st->value(17));
    f.gp = NullToText(st->value(18));
    // Keeps the type within 0 to 2 whatever is stored: a null gives 0, and a 7 would give 2.
    f.itemType = std::clamp(int(st->isNull(19) ? 0 : st->int64(19)), 0, 2);
    f.tax = st->isNull(20) ? -1 : std::int32_t(st->int64(20));
    st->reset();
    return s;
}

// ---------------------------------------------------------------- saving

ItemSaveResult SaveItem(const ItemForm& form)
{
    using Field = ItemSaveResult::Field;
    // ---- every check first, in the order the form reports them
    if (form.name.trimmed().isEmpty())
        return {false, QStringLiteral("Please Enter The Name"), Field::Name};
    if (form.unit.isEmpty())
        return {false, QStringLiteral("Please Enter The Unit"), Field::Unit};
    // GP may be left empty and is then stored as 0; only text that is present has to be a number.
    if (!form.gp.isEmpty() && !IsNumberText(form.gp))
        return {false, QStringLiteral("GP is Not Numeric")};
    // A factor is checked only beside a unit that is filled in, since the others are stored as 0
    // anyway. The number test comes before the size tests because numberOf would turn wrong text
    // into 0 and so bring up the wrong message.
    for (int n = 0; n < 3; ++n) {
        if (form.altUnit[size_t(n)].isEmpty())
            continue;
        const QString& factor = form.convFactor[size_t(n)];
        if (!IsNumberText(factor))
            return {false, QStringLiteral("Conv Factor For Alt Unit%1 Must be Numeric").arg(n + 1)};
        // Written as a negated comparison so that a NaN would be refused too.
        if (!(numberOf(factor) > 0))
            return {false, QStringLiteral("Conv Factor for Unit %1 must be greater than Zero.").arg(n + 1)};
        if (!IsQuantityInRange(numberOf(factor)))
            return {false, QuantityRangeMessage(QStringLiteral("conversion factor for Alt Unit%1").arg(n + 1))};
    }
    if (!IsQuantityInRange(numberOf(form.openStock)))
        return {false, QuantityRangeMessage(QStringLiteral("opening stock"))};

    ItemFields f;
    f.name = form.name.trimmed();
    f.unit = form.unit;
    f.description = form.brand;
    f.openingStock = numberOf(form.openStock);
    f.gp = numberOf(form.gp);
    f.itemType = form.itemType;
    f.tax = form.tax;
    f.locked = form.locked ? 1 : 0;
    f.descLabel = form.descLabel;
    f.packing = form.packing;
    // These arrays point into f, so the three unit pairs can be handled by index. The change
    // branch below writes through them again to put stored units back.
    QString* alt[] = {&f.altUnit1, &f.altUnit2, &f.altUnit3};
    double* conv[] = {&f.convUnit1, &f.convUnit2, &f.convUnit3};
    for (int n = 0; n < 3; ++n) {
        *alt[n] = form.altUnit[size_t(n)];
        // A factor beside an unused unit means nothing: it is stored as 0.
        *conv[n] = alt[n]->isEmpty() ? 0 : numberOf(form.convFactor[size_t(n)]);
    }
    // Amounts are converted before the database is touched, so one that is too large gets its own
    // message and needs nothing undone.
    try {
        f.price = wholeMoney(form.rate);
        f.openStockPrice = leadingMoney(form.openStockRate);
        f.closStockPrice = leadingMoney(form.closStockRate);
        f.mrp = leadingMoney(form.mrp);
    } catch (const CurrencyOverflow&) {
        return {false, QStringLiteral("An amount of the item is too large.")};
    }
    // The opening stock's line keeps its value: a stock and a rate each in
    // range may still make one the books cannot keep.
    try {
        (void)f.price.times(f.openingStock, Rounding::HalfEven);
    } catch (const CurrencyOverflow&) {
        return {false, AmountRangeMessage(QStringLiteral("opening stock's value (Opn Stock x Rate)"))};
    }

    // The text is shared and outlives a call. Without clearing it, a failure that sets no text
    // would be reported with the reason of an earlier one, and the test for an empty text below
    // would miss its case.
    modTransaction::ErrorText().clear();
    try {
        Connection& c = InventoryDb();
        // Every return before commit() leaves the guard uncommitted, so a refused save keeps
        // nothing, even if part of it was already written.
        SaveGuard g(c);
        std::int32_t itemNo = -1;
        // A form with an item number changes that item; one without a number adds a new item.
        if (form.itemNo) {
            itemNo = *form.itemNo;
            const auto stored = storedUnits(c, itemNo);
            if (!stored)
                return {false, QStringLiteral("No item has the number %1.").arg(itemNo)};
            // The units the form locks keep what is stored, factors to the last decimal.
            f.unit = stored->unit;
            // A slot that is empty in the table takes the unit and factor from the form. A slot in
            // use gets its stored pair back, whatever the form holds, so a unit once saved cannot
            // be changed this way.
            for (int n = 0; n < 3; ++n) {
                const QVariant& a = stored->alt[size_t(n)];
                if (a.isNull() || a.toString().isEmpty())
                    continue;
                *alt[n] = a.toString();
                *conv[n] = stored->conv[size_t(n)].isNull() ? 0 : stored->conv[size_t(n)].toDouble();
            }
            // The item itself is left out of the search, so it can be saved under its own name or
            // with only the letter case changed.
            if (!c.scalar(QStringLiteral("SELECT 1 FROM Item WHERE Name = ? COLLATE NOCASE AND Item_No <> ? LIMIT 1"),
                          {f.name, itemNo})
                     .isNull())
                return {false, QStringLiteral("Duplicate Name")};
            // A false result with no text set is taken to mean that there was no opening stock
            // entry.
            if (!modTransaction::UpdateItemWithOpeningStockInGroup(itemNo, form.groupId, f)) {
                const QString why = modTransaction::ErrorText();
                return {false, why.isEmpty() ? QStringLiteral("The item has no opening stock entry to change.") : why};
            }
        } else {
            // An add reports failure as -1, with the reason in ErrorText(); otherwise the result
            // is the new item's number, which goes back to the caller.
            itemNo = modTransaction::AddItemWithOpeningStockInGroup(f, form.groupId);
            if (itemNo == -1)
                return {false, modTransaction::ErrorText()};
        }
        g.commit();
        return {true, form.itemNo ? kItemModifiedMessage : kItemCreatedMessage, Field::None, itemNo};
    } catch (const std::exception& e) {
        return {false, DescribeFailure(e)};
    }
}

// ------------------------------------------------ opening-stock arithmetic

std::optional<QString> TotalPriceOf(const QString& rate, const QString& openStock)
{
    // No value means there is no total to show, either because a box holds no number or because
    // the product is too large.
    if (!IsNumberText(rate) || !IsNumberText(openStock))
        return std::nullopt;
    try {
        return wholeMoney(rate).times(numberOf(openStock), Rounding::HalfEven).toPlainString();
    } catch (const CurrencyOverflow&) {
        return std::nullopt;
    }
}

std::optional<QString> RateFromTotal(const QString& totalPrice, const QString& rate, const QString& openStock)
{
    // The rate's text is only tested for being present; its value plays no part in the result.
    if (rate.isEmpty() || !IsNumberText(openStock) || !IsNumberText(totalPrice))
        return std::nullopt;
    const double stock = numberOf(openStock);
    // Keeps the division below from a stock of zero, and refuses a negative one.
    if (!(stock > 0))
        return std::nullopt;
    try {
        // Rounding to two decimals means the way back need not meet the same total: 100 over a
        // stock of 3 gives 33.33, and TotalPriceOf makes 99.99 of that.
        const Currency perUnit = Currency::fromDouble(wholeMoney(totalPrice).toDouble() / stock, Rounding::HalfEven);
        return FormatAmountText(QVariant::fromValue(perUnit.rounded(2, Rounding::HalfEven)));
    } catch (const CurrencyOverflow&) {
        return std::nullopt;
    }
}

// ------------------------------------------------------------------ lists

std::vector<NamedId> ItemGroupChoices()
{
    std::vector<NamedId> out;
    auto st = InventoryDb().prepare(QStringLiteral("SELECT Name, ID FROM ItemGroup WHERE Name IS NOT NULL AND ID IS NOT NULL ORDER BY ID"));
    while (st->step())
        out.push_back({st->value(0).toString(), std::int32_t(st->int64(1))});
    st->reset();
    // The rows arrive by ID and the sort is stable, so groups whose names differ only in letter
    // case stay in ID order.
    std::stable_sort(out.begin(), out.end(),
                     [](const NamedId& a, const NamedId& b) { return a.name.compare(b.name, Qt::CaseInsensitive) < 0; });
    return out;
}

std::vector<TaxChoice> ItemTaxChoices()
{
    std::vector<TaxChoice> out;
    // Only tax types marked for use on an item are offered, in the order AllTaxTypes gives them.
    for (const TaxType& t : modTax::AllTaxTypes())
        if (t.onItem)
            out.push_back({t.name, t.id});
    return out;
}

PagedQuerySpec ItemListQuery()
{
    // Nothing is read here; the function only describes the query for whoever pages through it.
    // The NOCASE on Name is there so that an order by that column ignores letter case.
    PagedQuerySpec s;
    s.sql = QStringLiteral(R"(SELECT Item_No, Name COLLATE NOCASE AS Name, Description, Unit, Price, OpeningStock,
                                     OpenStockPrice, ClosStockPrice FROM Item)");
    s.order = {{QStringLiteral("Item_No"), true}};
    s.unique = {QStringLiteral("Item_No")};
    return s;
}

// ------------------------------------------------------------------ delete

std::optional<QString> DeleteItem(std::int32_t itemNo)
{
    // Every refusal starts with the same sentence, followed by a blank line and the reason.
    auto refused = [](const QString& why) { return kCannotDeleteItemMessage + QStringLiteral("\n\n") + why; };
    try {
        Connection& c = InventoryDb();
        SaveGuard g(c);
        const QVariant name = c.scalar(QStringLiteral("SELECT Name FROM Item WHERE Item_No = ?"), {itemNo});
        if (name.isNull())
            return refused(QStringLiteral("No item has the number %1.").arg(itemNo));
        // Opening stock lines (type 13) do not count as use, because they are removed along with
        // the item. A line on another type of transaction, or one in Consumption, blocks the
        // delete. Both halves of the query use the same bound number through ?1.
        const bool used = !c.scalar(QStringLiteral(
                                        R"(SELECT 1 FROM Production P JOIN "Transaction" T ON T.T_ID = P.T_ID
                                           WHERE P.Item_No = ?1 AND T.Trans_Type <> 13
                                           UNION ALL SELECT 1 FROM Consumption WHERE Item_No = ?1 LIMIT 1)"),
                                        {itemNo})
                               .isNull();
        if (used)
            return refused(QStringLiteral("Stored documents have lines of the item \"%1\".").arg(name.toString()));
        // The opening stock: the item's lines on opening-stock transactions,
        // then each such transaction that holds nothing else.
        QVariantList opening;
        {
            // The numbers are collected before anything is deleted, so that the query is not
            // stepping through Production while its rows disappear. DISTINCT lists a transaction
            // once even if it has several lines of the item.
            auto st = c.prepare(QStringLiteral(
                R"(SELECT DISTINCT P.T_ID FROM Production P JOIN "Transaction" T ON T.T_ID = P.T_ID
                   WHERE P.Item_No = ? AND T.Trans_Type = 13)"));
            st->bindAll({itemNo});
            while (st->step())
                opening << st->int64(0);
            st->reset();
        }
        for (const QVariant& tId : opening) {
            // The lines must go before the transaction, whose delete checks that no lines are
            // left. A transaction that also holds another item's line therefore stays, with that
            // line.
            c.execute(QStringLiteral("DELETE FROM Production WHERE T_ID = ? AND Item_No = ?"), {tId, itemNo});
            c.execute(QStringLiteral(R"(DELETE FROM "Transaction" WHERE T_ID = ?1
                                        AND NOT EXISTS (SELECT 1 FROM Production WHERE T_ID = ?1)
                                        AND NOT EXISTS (SELECT 1 FROM Consumption WHERE T_ID = ?1))"),
                      {tId});
        }
        c.execute(QStringLiteral("DELETE FROM ItemConfig WHERE Item_No = ?"), {itemNo});
        // Unused batches would otherwise pass to the next item given this number.
        c.execute(QStringLiteral("DELETE FROM Batch WHERE ItemId = ?"), {itemNo});
        c.execute(QStringLiteral("DELETE FROM Item WHERE Item_No = ?"), {itemNo});
        g.commit();
        return std::nullopt;
    } catch (const std::exception& e) {
        return refused(DescribeFailure(e));
    }
}

} // namespace korvana
