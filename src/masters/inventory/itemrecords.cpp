/*
 * Reads rows of the Item table into CItem records, either one item by key or all of them. Both
 * loaders put their own tail on one shared SELECT and build each record through fromRow. LoadItem
 * turns a failure into an empty result with its text in ErrorText, while LoadAllItems lets it pass
 * to the caller.
 */
#include "itemrecords.h"

#include "core/converters.h"
#include "inventorycommands.h"
#include "platform/db/connection.h"

namespace korvana::modItem {

namespace {

// fromRow reads these columns by position, so a column added, dropped or moved here needs the same
// change there. The closing blank lets a WHERE or ORDER BY tail follow directly.
const QString kSelect = QStringLiteral(
    R"(SELECT Item_No, Name, Description, GroupID, Price, OpeningStock, Unit, AltUnit1, ConvUnit1, AltUnit2,
              ConvUnit2, AltUnit3, ConvUnit3, ItemType, Tax, OpenStockPrice, ClosStockPrice, Locked, DescLabel,
              Packing, MRP, Bonus, Unloading, Sorting, Dammi, Tulai, Stitching, VAT, Market, RDF, PIDF, VM, VMMode,
              GS, GSMode, Labour FROM Item )");

CItem fromRow(const Statement& st)
{
    // Each helper reads column i and steps past it, null or not, so a skipped or reordered call
    // below would shift every later member.
    int i = 0;
    auto text = [&] { return NullToText(st.value(i++)); };
    auto real = [&] { return st.isNull(i) ? (++i, 0.0) : st.value(i++).toDouble(); };
    auto whole = [&] { return st.isNull(i) ? (++i, qint64(0)) : st.int64(i++); };
    auto money = [&] { return NullToCurrency(st.value(i++)); };
    CItem c;
    c.ItemID = std::int16_t(whole());
    c.ItemName = text();
    c.Desc = text();
    c.GroupID = std::int32_t(whole());
    c.Price = money();
    c.Quantity = real();
    c.Unit = text();
    c.AltUnit1 = text();
    c.UnitConv1 = real();
    c.AltUnit2 = text();
    c.UnitConv2 = real();
    c.AltUnit3 = text();
    c.UnitConv3 = real();
    c.ItemType = std::int32_t(whole());
    c.TaxID = std::int32_t(whole());
    c.OpenStockPrice = money();
    c.ClosStockPrice = money();
    c.Locked = std::int16_t(whole());
    c.DescLabel = text();
    c.Packing = text();
    c.MRP = money();
    // Eleven neighbouring columns, Bonus to VM, in the order of the SELECT.
    for (double* d : {&c.Bonus, &c.Unloading, &c.Sorting, &c.Dammi, &c.Tulai, &c.Stitching, &c.VAT, &c.Market, &c.RDF,
                      &c.PIDF, &c.VM})
        *d = real();
    c.VMMode = std::int32_t(whole());
    c.GS = real();
    c.GSMode = std::int32_t(whole());
    c.Labour = real();
    return c;
}

} // namespace

QString& ErrorText()
{
    static QString text;
    return text;
}

std::optional<CItem> LoadItem(const QVariant& key, std::int16_t kind)
{
    try {
        QString where;
        QVariant bound;
        if (kind == ByNumber) {
            bool ok = false;
            // The key goes through text, so the number 12 and a typed " 12 " find the same item.
            bound = key.toString().trimmed().toLongLong(&ok);
            if (!ok)
                throw DbError(QStringLiteral("Type mismatch: \"%1\" is not an item number.").arg(key.toString()));
            where = QStringLiteral("WHERE Item_No = ?");
        } else if (kind == ByName) {
            // Where several items share a name apart from letter case, the one with the lowest
            // number is taken.
            bound = key.toString();
            where = QStringLiteral("WHERE Name = ? COLLATE NOCASE ORDER BY Item_No LIMIT 1");
        } else {
            throw DbError(QStringLiteral("There is no item key of kind %1.").arg(kind));
        }
        auto st = InventoryDb().prepare(kSelect + where);
        st->bindAll({bound});
        std::optional<CItem> out;
        if (st->step())
            out = fromRow(*st);
        st->reset();
        return out;
    } catch (const std::exception& e) {
        ErrorText() = DescribeFailure(e);
        return std::nullopt;
    }
}

std::vector<CItem> LoadAllItems()
{
    std::vector<CItem> out;
    auto st = InventoryDb().prepare(kSelect + QStringLiteral("ORDER BY Item_No"));
    while (st->step())
        out.push_back(fromRow(*st));
    st->reset();
    return out;
}

} // namespace korvana::modItem
