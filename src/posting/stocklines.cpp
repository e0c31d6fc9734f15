/*
 * Stores the stock lines of a document, goods in to Production and goods out to Consumption,
 * together with their quantity and rate in the item's primary unit. Both adding functions end in
 * one shared routine that converts the units, checks the quantity limits, places the attribute
 * values and inserts the row under a guard. The updating function repeats the conversion and the
 * limits but rewrites an existing Production row and leaves its attribute columns alone.
 * Conversion and limit errors are thrown as exceptions, and the adding and updating functions run
 * inside reporting(), with false as their failure result.
 */
#include "core/converters.h"
#include "internal.h"
#include "inventory.h"
#include "platform/db/saveguard.h"

#include <QRegularExpression>
#include <cmath>
#include <map>

namespace korvana::modInventory {

using namespace posting_detail;

namespace {


// The stock-line column an attribute value goes to; anything but
// Field1..Field30 is refused, so no other text ever reaches the SQL.
QString attributeColumn(const QString& name)
{
    // The canonical spelling comes back, not the caller's text, because the result is used to
    // build a column name in the SQL.
    const std::optional<QString> column = AttributeColumn(name);
    if (!column)
        throw DbError(QStringLiteral("Item '%1' cannot be found in the collection corresponding to the requested name or ordinal.")
                          .arg(name));
    return *column;
}

// Refuses (DbError, the limit said) a line whose quantity, free quantity or
// quantity in the primary unit the books cannot count: the one quantity
// limit of every document that stores stock lines, whatever window or
// caller made it.
void requireQuantitiesInRange(double quantity, double free, double pQuantity)
{
    if (!IsQuantityInRange(quantity))
        throw DbError(QuantityRangeMessage(QStringLiteral("quantity")));
    if (!IsQuantityInRange(free))
        throw DbError(QuantityRangeMessage(QStringLiteral("free quantity")));
    if (!IsQuantityInRange(pQuantity))
        throw DbError(QuantityRangeMessage(QStringLiteral("quantity in the item's primary unit")));
}

// The table name is pasted into the statement, since SQL cannot bind it as a parameter; the
// callers here pass only the two fixed names.
bool addLine(const char* table, std::int32_t itemNo, const QString& unit,
             const QString& description, std::int32_t tId, Currency rate, double quantity, Currency amount,
             double free, std::int32_t batch, std::int32_t sn, const LineAttributeList& attributeList)
{
    return reporting(ErrorText(), false, [&] {
        if (attributeList.size() > size_t(kMaxLineAttributes))
            throw DbError(QStringLiteral("A stock line keeps at most %1 attributes; this line has %2.")
                              .arg(kMaxLineAttributes)
                              .arg(attributeList.size()));
        Currency pRate;
        double pQuantity = 0;
        // The limits are checked after the conversion because the primary quantity is a product: 2
        // units at a large factor may pass the limit although 2 itself does not.
        ConvertToPrimaryUnit(itemNo, unit, free, rate, quantity, pRate, pQuantity);
        requireQuantitiesInRange(quantity, free, pQuantity);

        // The key is the number after "Field", so "Field12" is kept under 12 and sorts after 2.
        // Names that differ only in case or outer blanks, such as "field3" and " Field3", meet at
        // the same key and are refused as duplicates.
        std::map<int, QString> attributes; // by field number, so the columns come in order
        for (const LineAttribute& a : attributeList) {
            const QString column = attributeColumn(a.column);
            // Two values for one column: one of them would be lost.
            if (!attributes.emplace(column.mid(5).toInt(), a.value).second)
                throw DbError(QStringLiteral("Two attributes of the line are kept in the column %1.").arg(column));
        }

        // Column names, marks and values are matched by position. A column added here needs its
        // mark and its value at the same place in the other two, ahead of the attributes appended
        // below.
        QString cols = QStringLiteral("Item_No, Description, T_ID, Rate, Amount, Quantity, Free, Batch, Unit, PRate, PQuantity, SN");
        QString marks = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?");
        // Only a goods-out description is cut to 250 characters; a Production description is
        // stored as given.
        const bool goodsOut = qstrcmp(table, "Consumption") == 0;
        QVariantList values{itemNo,
                            goodsOut ? CutToWidth(description, 250) : description,
                            tId,
                            QVariant::fromValue(rate),
                            QVariant::fromValue(amount),
                            quantity,
                            free,
                            batch,
                            unit,
                            QVariant::fromValue(pRate),
                            pQuantity,
                            sn};
        // Empty values are skipped only here, after the duplicate check, so an empty and a filled
        // value for one column are still refused.
        for (const auto& [n, value] : attributes) {
            if (value.isEmpty())
                continue; // no value given: the column stays empty (Null), as on a line without attributes
            cols += QStringLiteral(", Field%1").arg(n);
            marks += QStringLiteral(", ?");
            values << value;
        }
        Connection& c = db();
        SaveGuard g(c);
        c.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(QLatin1String(table), cols, marks), values);
        g.commit();
        return true;
    });
}

// rate x quantity / pQuantity in ten-thousandths, halves to even.
Currency perPrimaryUnit(Currency rate, double quantity, double pQuantity)
{
    // With no goods to spread the price over, the rate is zero rather than a division by zero.
    if (pQuantity == 0)
        return {};
    // The price is paid for the quantity but spread over the free goods too. Two boxes of 12 at
    // 120.00 give 1200000 x 2 / 24 = 100000, that is 10.0000 each; with one more box free the
    // divisor is 36 and the result 66667, or 6.6667.
    const double raw = double(rate.raw()) * quantity / pQuantity;
    // The bound lies a little under the largest 64-bit integer (about 9.22e18), so llrint never
    // gets a value it cannot represent.
    if (!std::isfinite(raw) || std::fabs(raw) > 9.0e18)
        throw CurrencyOverflow("Overflow");
    return Currency::fromRaw(std::llrint(raw)); // the default rounding mode: halves to even
}

} // namespace

// Accepts Field1 to Field30 in either case, ignoring outer blanks: " FIELD7 " gives "Field7",
// while "field07", "field0" and "field31" give nothing.
std::optional<QString> AttributeColumn(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^field([1-9]|[12][0-9]|30)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(name.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    return QStringLiteral("Field") + m.captured(1);
}

// Works out the factor of the line's unit, then the primary quantity, then the rate from that
// quantity. An empty unit, the primary unit or a name matching none of the alternatives keeps the
// factor 1; an unknown item throws.
void ConvertToPrimaryUnit(std::int32_t itemNo, const QString& unit, double free, Currency rate, double quantity,
                          Currency& pRate, double& pQuantity)
{
    db();
    Recordset& rs = DataEnv().run(QStringLiteral("GetItemUnits"), {itemNo});
    if (rs.isEOF())
        throw DbError(QStringLiteral("There is no item numbered %1.").arg(itemNo));
    const double total = quantity + free;
    double factor = 1;
    const QVariant primary = rs.value(u"Unit");
    if (!unit.isEmpty() && !(!primary.isNull() && primary.toString() == unit)) {
        static const char16_t* const alt[] = {u"AltUnit1", u"AltUnit2", u"AltUnit3"};
        static const char16_t* const conv[] = {u"ConvUnit1", u"ConvUnit2", u"ConvUnit3"};
        // The first matching name wins, so an earlier alternative hides a later one of the same
        // name.
        for (int n = 0; n < 3; ++n) {
            const QVariant a = rs.value(QStringView(alt[n]));
            // An alternative unit that is not used (empty name) never matches.
            if (a.isNull() || a.toString().isEmpty() || a.toString() != unit)
                continue;
            const QVariant f = rs.value(QStringView(conv[n]));
            // A missing factor is an error only for the unit the line uses; Nulls beside the other
            // alternatives do no harm.
            if (f.isNull())
                throw DbError(QStringLiteral("Invalid use of Null"));
            factor = f.toDouble();
            break;
        }
    }
    // Must be set before the rate, which divides by it. For 2 boxes and 1 free at a factor of 12
    // it is 36.
    pQuantity = total * factor;
    pRate = perPrimaryUnit(rate, quantity, pQuantity);
}

bool AddProductionLine(std::int32_t itemNo, const QString& unit, const QString& description, std::int32_t tId,
                       Currency rate, double quantity, Currency amount, double free, std::int32_t batch,
                       std::int32_t sn, const LineAttributeList& attributes)
{
    return addLine("Production", itemNo, unit, description, tId, rate, quantity, amount, free, batch,
                   sn, attributes);
}

bool AddConsumptionLine(std::int32_t itemNo, const QString& unit, const QString& description, std::int32_t tId,
                        Currency rate, double quantity, Currency amount, double free, std::int32_t batch,
                        std::int32_t sn, const LineAttributeList& attributes)
{
    return addLine("Consumption", itemNo, unit, description, tId, rate, quantity, amount, free, batch,
                   sn, attributes);
}

// Rewrites the transaction's first Production row, the one with the lowest rowid; further rows of
// the same transaction stay as they are.
bool UpdateProductionLine(std::int32_t itemNo, const QString& unit, const QString& description, std::int32_t tId,
                          Currency rate, double quantity, Currency amount, double free, std::int32_t batch,
                          std::int32_t sn)
{
    return reporting(ErrorText(), false, [&] {
        Currency pRate;
        double pQuantity = 0;
        ConvertToPrimaryUnit(itemNo, unit, free, rate, quantity, pRate, pQuantity);
        requireQuantitiesInRange(quantity, free, pQuantity);
        Connection& c = db();
        SaveGuard g(c);
        const int n = c.execute(
            QStringLiteral("UPDATE Production SET Item_No = ?, Description = ?, Rate = ?, Amount = ?, Quantity = ?, "
                           "Free = ?, Batch = ?, Unit = ?, PRate = ?, PQuantity = ?, SN = ? "
                           "WHERE rowid = (SELECT min(rowid) FROM Production WHERE T_ID = ?)"),
            {itemNo, description, QVariant::fromValue(rate), QVariant::fromValue(amount), quantity, free, batch, unit,
             QVariant::fromValue(pRate), pQuantity, sn, tId});
        // Without a row for the transaction, min(rowid) is Null and the update changes nothing, so
        // the count is checked before the commit.
        requireOneRowChanged(n);
        g.commit();
        return true;
    });
}

} // namespace korvana::modInventory
