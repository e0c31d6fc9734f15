/*
 * Runs SELECTs on the item, ledger, tax, batch and stock tables and turns their rows into plain
 * lists and structs that no longer depend on a statement. The functions keep no state of their own
 * and share only the connection, which is fetched again for each query. Where a statement is
 * stepped by hand, its values are copied out and it is reset before the next lookup starts.
 * ReadItemInfo builds on ItemUnits, and its result feeds StockHint, which divides NetStockOn by
 * UnitFactor.
 */
#include "billformdata.h"

#include "core/converters.h"
#include "listboxorder.h"
#include "platform/db/dataenvironment.h"
#include "posting/account.h"
#include "posting/balances.h"
#include "posting/inventory.h"

#include <cmath>

namespace korvana {

namespace {

Connection& db() { return DataEnv().Connection1(); }

QStringList column(const QString& sql, const QVariantList& params = {}) { return db().texts(sql, params); }

// The marker goes in before the sort, so it lands wherever list-box order puts it among the names;
// the tax lists append it after their sort instead.
QStringList withEndMarker(QStringList names)
{
    names << kEndMarker;
    return ListBoxSorted(std::move(names));
}

} // namespace

QStringList ItemListEntries()
{
    return withEndMarker(column(QStringLiteral("SELECT Name FROM Item ORDER BY rowid")));
}

TaxListEntries ReadTaxListEntries()
{
    QStringList onItem, onBill;
    auto st = db().prepare(QStringLiteral("SELECT Name, coalesce(OnItem, 0) FROM TAXTYPE ORDER BY rowid"));
    st->bindAll({});
    // The coalesce in the query turns a Null OnItem into 0, so such a tax goes to the bill list;
    // any value but 0 goes to the item list.
    while (st->step())
        (st->int64(1) != 0 ? onItem : onBill) << NullToText(st->value(0));
    st->reset();
    // The taxes first, so that the list opens on a tax; the end marker last,
    // reached by going past the last tax.
    return {ListBoxSorted(std::move(onItem)) << kEndMarker, ListBoxSorted(std::move(onBill)) << kEndMarker};
}

QStringList NarrationNames() { return column(QStringLiteral("SELECT Name FROM Narration ORDER BY rowid")); }

QStringList TypeBoxEntries(bool saleSide)
{
    // This list is not sorted, so the empty entry stays at index 0 and the first type in the table
    // is at index 1.
    QStringList out{QString()};
    out << column(saleSide ? QStringLiteral("SELECT Name FROM SaleType ORDER BY rowid")
                           : QStringLiteral("SELECT Name FROM PurchaseType ORDER BY rowid"));
    return out;
}

QStringList VehicleNames() { return column(QStringLiteral("SELECT Name FROM Vehicle ORDER BY rowid")); }

LedgerBoxes ReadLedgerBoxes(BillKind kind)
{
    const BillFormTraits& f = Traits(kind).form();
    const int accountGroup = f.saleSide ? kAccountGroupSales : kAccountGroupPurchases;
    LedgerBoxes out;
    out.parties.push_back({QString(), 0});
    if (f.emptyAccountEntry)
        out.accounts << QString();
    auto st = db().prepare(QStringLiteral("SELECT Name1, Ledger_ID, Group_ID FROM Ledger ORDER BY rowid"));
    st->bindAll({});
    while (st->step()) {
        const QString name1 = NullToText(st->value(0));
        // Every ledger becomes a party entry whatever its group, so a sales or purchase account is
        // offered in both boxes.
        out.parties.push_back({name1, std::int32_t(st->int64(1))});
        if (!st->isNull(2) && st->int64(2) == accountGroup)
            out.accounts << name1;
    }
    st->reset();
    // Name and id are sorted as a pair, so each id stays with its ledger. The stable sort leaves
    // ledgers that compare equal in table order.
    std::stable_sort(out.parties.begin(), out.parties.end(),
                     [](const LedgerEntry& a, const LedgerEntry& b) { return ListBoxLess(a.name1, b.name1); });
    out.accounts = ListBoxSorted(out.accounts);
    return out;
}

std::optional<QStringList> ItemUnits(std::int32_t itemNo)
{
    auto st = db().prepare(QStringLiteral("SELECT Unit, AltUnit1, AltUnit2, AltUnit3 FROM Item WHERE Item_No = ?"));
    st->bindAll({itemNo});
    std::optional<QStringList> out;
    if (st->step()) {
        // The main unit as it is; each alternative unit by itself, when it has a name.
        out = QStringList{NullToText(st->value(0))};
        // Gaps close up: Unit "Pcs" with AltUnit1 "Box", AltUnit2 Null and AltUnit3 "Case" gives
        // Pcs, Box, Case. Only index 0 has a fixed meaning, the main unit, and it is there even
        // when its text is empty.
        for (int i = 1; i <= 3; ++i)
            if (const QString alt = NullToText(st->value(i)); !alt.isEmpty())
                *out << alt;
    }
    st->reset();
    return out;
}

std::optional<ItemInfo> ReadItemInfo(std::int32_t itemNo)
{
    // An unknown item number ends here, before the second query. An item without units of its own
    // still passes, since its list holds one empty text.
    const std::optional<QStringList> units = ItemUnits(itemNo);
    if (!units)
        return std::nullopt;
    auto st = db().prepare(QStringLiteral("SELECT Name, Unit, Price FROM Item WHERE Item_No = ?"));
    st->bindAll({itemNo});
    std::optional<ItemInfo> out;
    if (st->step()) {
        ItemInfo i;
        i.itemNo = itemNo;
        i.name = NullToText(st->value(0));
        i.unit = NullToText(st->value(1));
        i.units = *units;
        // The price as it is kept: money in ten-thousandths, written plainly.
        i.price = st->isNull(2) ? QString() : Currency::fromRaw(st->int64(2)).toPlainString();
        out = std::move(i);
    }
    st->reset();
    return out;
}

std::optional<std::int32_t> ItemNumberByName(const QString& name)
{
    // COLLATE BINARY makes letter case count, so "Soap" does not find "soap". Among equal names
    // the lowest rowid wins.
    auto st = db().prepare(QStringLiteral("SELECT Item_No FROM Item WHERE Name = ? COLLATE BINARY ORDER BY rowid LIMIT 1"));
    st->bindAll({name});
    std::optional<std::int32_t> out;
    if (st->step())
        out = std::int32_t(st->int64(0));
    st->reset();
    return out;
}

bool NoItems() { return db().scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Item)")).toInt() == 0; }

QStringList BatchNames(std::int32_t itemNo)
{
    return column(QStringLiteral("SELECT Name FROM Batch WHERE ItemId = ? ORDER BY rowid"), {itemNo});
}

// Goods in and goods out are summed apart, each falling back to 0, because a Null on either side
// would make the whole difference Null. With 100 in and 30 out up to the date, 10 of those out on
// exceptTid, the result is 100 - 20 = 80. It can be negative.
double NetStockOn(std::int32_t itemNo, const QDate& date, std::int32_t exceptTid)
{
    // The item's lines through its index, each dated by its transaction.
    const QVariant v = db().scalar(QStringLiteral(R"(
        SELECT coalesce((SELECT sum(P.PQuantity) FROM Production P JOIN "Transaction" T ON T.T_ID = P.T_ID
                         WHERE P.Item_No = ?1 AND T.Date1 <= ?2 AND P.T_ID <> ?3), 0)
             - coalesce((SELECT sum(C.PQuantity) FROM Consumption C JOIN "Transaction" T ON T.T_ID = C.T_ID
                         WHERE C.Item_No = ?1 AND T.Date1 <= ?2 AND C.T_ID <> ?3), 0))"),
                                   {itemNo, date, exceptTid});
    return v.toDouble();
}

double UnitFactor(std::int32_t itemNo, const QString& unit)
{
    Currency pRate;
    double factor = 1;
    // Only the factor is wanted; the converted rate in pRate is dropped. A DbError raised by the
    // conversion stops here and does not reach the caller.
    try {
        modInventory::ConvertToPrimaryUnit(itemNo, unit, 0, Currency(), 1, pRate, factor);
    } catch (const DbError&) {
        factor = 1; // a unit without its factor: counted as the primary unit
    }
    // Zero, negative, infinite and NaN factors become 1, which lets StockHint divide by the result
    // without a check.
    return std::isfinite(factor) && factor > 0 ? factor : 1;
}

QString StockHint(const ItemInfo& item, const QString& unit, const QDate& date, std::int32_t exceptTid)
{
    // The match is case-sensitive: "box" is not the unit "Box". An unmatched unit leaves the stock
    // undivided and shows the item's own unit beside it.
    const bool known = item.units.contains(unit);
    const double factor = known ? UnitFactor(item.itemNo, unit) : 1;
    // Four places at most, as quantities are typed; never "-0".
    double stock = std::round(NetStockOn(item.itemNo, date, exceptTid) / factor * 10000) / 10000;
    // Negative zero compares equal to 0, so this assignment replaces it: -0.00003 rounds to -0 and
    // becomes 0. For ordinary values, 250 at a factor of 12 shows as 20.8333.
    if (stock == 0)
        stock = 0;
    return QStringLiteral("Today ") + item.name + QStringLiteral(" Stock ->>") + NullToText(QVariant(stock)) + u' ' +
           (known ? unit : item.unit);
}

namespace {
// A table name cannot be bound as a parameter, so it is placed in the SQL text. Pass only fixed
// literals as `table`, as the two callers below do; the item and description are bound.
bool hasDescription(const char* table, std::int32_t itemNo, const QString& description)
{
    return db().scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE Item_No = ? AND Description = ?)")
                           .arg(QLatin1String(table)),
                       {itemNo, description})
               .toInt() != 0;
}
} // namespace

bool StockInHasDescription(std::int32_t itemNo, const QString& description)
{
    return hasDescription("Production", itemNo, description);
}
bool StockOutHasDescription(std::int32_t itemNo, const QString& description)
{
    return hasDescription("Consumption", itemNo, description);
}

std::optional<LastSale> ReadLastSale(std::int32_t partyLedgerId, std::int32_t itemNo)
{
    // The subquery picks the highest T_ID first and the type is tested afterwards. If the party
    // has the item on sale 40 and on bill 52 of another type, the result is nothing, not sale 40.
    auto st = db().prepare(QStringLiteral(R"(
        SELECT C.PRate, C.PQuantity, C.T_ID, C.SN FROM Consumption C JOIN "Transaction" T ON T.T_ID = C.T_ID
        WHERE C.Item_No = ?2 AND T.Trans_Type = 1
          AND C.T_ID = (SELECT max(S.T_ID) FROM SaleDetail S
                        WHERE S.DrID = ?1 AND EXISTS (SELECT 1 FROM Consumption X WHERE X.T_ID = S.T_ID AND X.Item_No = ?2))
        ORDER BY C.rowid LIMIT 1)"));
    st->bindAll({partyLedgerId, itemNo});
    std::optional<LastSale> out;
    // The keys of the line found are kept outside the loop of the first statement, because the tax
    // lookup needs them after that statement is reset.
    QVariant tId, sn;
    if (st->step()) {
        LastSale s;
        s.pRate = st->isNull(0) ? Currency() : Currency::fromRaw(st->int64(0));
        s.pQuantity = st->value(1).toDouble();
        tId = st->value(2);
        sn = st->value(3);
        out = s;
    }
    st->reset();
    if (!out)
        return out;
    // The join passes over tax rows whose type is not in TAXTYPE. A line with no remaining tax row
    // still returns its rate and quantity, with firstTax empty.
    auto tax = db().prepare(QStringLiteral(
        R"(SELECT T.Amount, T.Mode, T.Fixed FROM Tax T JOIN TAXTYPE TT ON TT.ID = T.ID WHERE T.T_ID = ? AND T.SN = ? ORDER BY T.rowid LIMIT 1)"));
    tax->bindAll({tId, sn});
    if (tax->step()) {
        LastSale::Tax t;
        t.amount = tax->isNull(0) ? Currency() : Currency::fromRaw(tax->int64(0));
        t.add = tax->isNull(1) || tax->int64(1) != 0;
        // The Null tests differ on purpose of the defaults: an empty Mode counts as added, an
        // empty Fixed as not fixed.
        t.fixed = !tax->isNull(2) && tax->int64(2) != 0;
        out->firstTax = t;
    }
    tax->reset();
    return out;
}

std::optional<std::int32_t> ItemNumberOfCell(const QString& text)
{
    if (!IsNumericValue(text))
        return std::nullopt;
    // Rounded as the save reads the cell: halves to the even neighbour.
    const double d = std::nearbyint(NumberFromText(text));
    // The range is tested after rounding and before the cast, which is undefined for a double that
    // does not fit. So 0.5 rounds to 0 and is refused, 0.6 becomes item 1, and 32767.5 rounds to
    // 32768 and is refused.
    if (!std::isfinite(d) || d < 1 || d > 32767)
        return std::nullopt;
    return std::int32_t(d);
}

std::optional<QDate> BatchExpiry(std::int32_t itemNo, const QString& batchName)
{
    auto st = db().prepare(
        QStringLiteral("SELECT Expiry FROM Batch WHERE ItemId = ? AND Name = ? COLLATE NOCASE ORDER BY rowid LIMIT 1"));
    st->bindAll({itemNo, batchName});
    std::optional<QDate> out;
    // Only the first matching batch is looked at; if its expiry is Null, a later batch of the same
    // name is not tried.
    if (st->step() && !st->isNull(0)) {
        const QVariant v = st->value(0);
        // The column can arrive as a date with a time or as a date alone; the time is dropped so
        // that whole days are compared.
        const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
        if (d.isValid())
            out = d;
    }
    st->reset();
    return out;
}

PartyInfo ReadPartyInfo(const QString& party, const QDate& billDate)
{
    PartyInfo info;
    auto st = db().prepare(QStringLiteral(
        "SELECT Ledger_ID, Phone, Address1, Area, Group_ID, CST FROM Ledger WHERE Name1 = ? COLLATE NOCASE ORDER BY rowid LIMIT 1"));
    st->bindAll({party});
    // -1 stands for no ledger, area or group. An id left at -1 gives a zero balance below, without
    // a balance query.
    std::int32_t id = -1, area = -1, group = -1;
    if (st->step()) {
        info.found = true;
        id = std::int32_t(st->int64(0));
        info.phone = QStringLiteral("Phone ") + NullToText(st->value(1));
        info.address = NullToText(st->value(2));
        area = st->isNull(3) ? -1 : std::int32_t(st->int64(3));
        group = st->isNull(4) ? -1 : std::int32_t(st->int64(4));
        info.hasCst = !NullToText(st->value(5)).isEmpty();
    }
    st->reset();
    // A party no ledger has, or one without lines up to the date, stands at nothing.
    info.balance = FormatDrCr(id > 0 ? LedgerBalanceOn(db(), id, billDate) : Currency());
    if (info.found) {
        info.area = modAccount::GetAreaName(area);
        info.group = modAccount::GetGroupName(group);
    }
    return info;
}

} // namespace korvana
