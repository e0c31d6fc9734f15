/*
 * Holds the attributes configured for a line's item with their values, and looks up descriptions
 * in stock. loadFor takes names and columns from the item's configuration and leaves the values
 * empty; TakeStockInValues can then fill them from a Production row, and columnValues pairs each
 * value with its column for saving.
 */
#include "lineattributes.h"

#include "core/converters.h"
#include "inventorycommands.h"
#include "platform/db/dataenvironment.h"
#include "posting/inventory.h"

#include <QRegularExpression>

namespace korvana {

namespace {
// The configured column's name as it is stored ("Field7"), or "" for one
// that names no attribute column, so that nothing else reaches the SQL.
QString attributeColumn(const QString& name)
{
    // Accepts Field1 to Field30 in any letter case: " field7 " gives "Field7", while "Field0",
    // "Field07" and "Field31" give an empty string.
    static const QRegularExpression re(QStringLiteral("^field([1-9]|[12][0-9]|30)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(name.trimmed());
    return m.hasMatch() ? QStringLiteral("Field") + m.captured(1) : QString();
}
} // namespace

void LineAttributes::clear()
{
    loaded_ = false;
    itemNo_ = 0;
    slots_.clear();
}

void LineAttributes::assign(std::int32_t itemNo, std::vector<LineAttribute> attributes)
{
    slots_ = std::move(attributes);
    itemNo_ = itemNo;
    loaded_ = true;
}

void LineAttributes::loadFor(std::int32_t itemNo)
{
    if (loaded_ && itemNo_ == itemNo)
        return;
    InventoryData();
    // Rows are gathered in a local list first, so a read that throws leaves the line's former item
    // and values as they were.
    std::vector<LineAttribute> read;
    const auto rs = modInventory::OpenItemAttributeConfig(itemNo);
    for (rs->MoveFirst(); !rs->isEOF(); rs->MoveNext()) {
        LineAttribute a;
        a.name = NullToText(rs->value(u"Name"));
        a.lovRequired = NullToText(rs->value(u"LOVRequired"));
        a.column = NullToText(rs->value(u"ColumnName"));
        a.lovId = rs->isNull(u"LOVID") ? 0 : rs->value(u"LOVID").toInt();
        read.push_back(std::move(a));
    }
    slots_ = std::move(read);
    itemNo_ = itemNo;
    loaded_ = true;
}

std::vector<std::pair<QString, QString>> LineAttributes::columnValues() const
{
    std::vector<std::pair<QString, QString>> out;
    for (const LineAttribute& a : slots_)
        out.emplace_back(a.column, a.value);
    return out;
}

bool TakeStockInValues(LineAttributes& line, std::int32_t itemNo, const QString& description)
{
    line.loadFor(itemNo);
    Recordset rs(QStringLiteral("StockInLine"));
    // When several stock-in rows carry the same description, the one with the lowest rowid counts.
    rs.openQuery(InventoryDb(),
                 QStringLiteral("SELECT * FROM Production WHERE Item_No = ? AND Description = ? ORDER BY rowid LIMIT 1"),
                 {itemNo, description});
    if (rs.isEOF())
        return false;
    for (int i = 0; i < line.count(); ++i) {
        LineAttribute& a = line.slot(i);
        const QString column = attributeColumn(a.column);
        // An attribute whose column name is not accepted gets an empty value, so nothing typed
        // earlier stays behind in it.
        a.value = column.isEmpty() ? QString() : NullToText(rs.value(column));
    }
    return true;
}

std::vector<AvailableDescription> AvailableDescriptions(std::int32_t itemNo)
{
    // The command takes two parameters, and both are the item number.
    Recordset& rs = InventoryData().run(QStringLiteral("GetAvailableItems"), {itemNo, itemNo});
    std::vector<AvailableDescription> out;
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
        out.push_back({NullToText(rs.value(u"description")), rs.value(u"tqty").toDouble()});
    rs.Close();
    return out;
}

} // namespace korvana
