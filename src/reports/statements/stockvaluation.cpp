#include "stockvaluation.h"

#include "core/appstate.h"
#include "core/converters.h"
#include "core/dates.h"
#include "platform/db/dataenvironment.h"
#include "platform/messages.h"
#include "posting/inventory.h"
#include "posting/stocktotals.h"
#include "statementcommands.h"

#include <functional>
#include <limits>
#include <optional>
#include <unordered_map>

namespace korvana {

namespace {

using Method = StockValuationMethod;

int methodOf(StockSide side)
{
    return side == StockSide::Opening ? App().OpeningStockEvaluation : App().ClosingStockEvaluation;
}

bool valued(int method) { return method >= 1 && method <= 12; }

// The figures a method's rate is made of; which of them a run reads.
struct Needs {
    bool fallback = false, sale = false, buy = false, lastIn = false, lastOut = false, master = false;
};

Needs needsOf(int method)
{
    Needs n;
    n.fallback = valued(method);
    n.sale = method >= 1 && method <= 3;
    n.buy = method >= 4 && method <= 6;
    n.lastOut = method == int(Method::LastSalePrice);
    n.lastIn = method == int(Method::LastPurchasePrice);
    n.master = method == int(Method::GivenInMaster);
    return n;
}

std::vector<ItemTotalColumn> columnsFor(const Needs& n)
{
    using C = ItemTotalColumn;
    std::vector<C> cols{{QStringLiteral("InQty"), C::Sum, {}, QStringLiteral("QIn")},
                        {QStringLiteral("OutQty"), C::Sum, {}, QStringLiteral("QOut")}};
    if (n.fallback)
        for (const char* c : {"InRates", "InRateSum", "OutRates", "OutRateSum"})
            cols.push_back({QString::fromLatin1(c)});
    for (const auto& [wanted, prefix] : {std::pair{n.sale, "Sale"}, std::pair{n.buy, "Buy"}}) {
        if (!wanted)
            continue;
        const QString p = QString::fromLatin1(prefix);
        cols.push_back({p + QStringLiteral("Rates")});
        cols.push_back({p + QStringLiteral("RateSum")});
        cols.push_back({p + QStringLiteral("RateMin"), C::Min});
        cols.push_back({p + QStringLiteral("RateMax"), C::Max});
    }
    if (n.lastIn)
        cols.push_back({QStringLiteral("LastInRate"), C::Last, QStringLiteral("LastInT_ID")});
    if (n.lastOut)
        cols.push_back({QStringLiteral("LastOutRate"), C::Last, QStringLiteral("LastOutT_ID")});
    return cols;
}

// The figure columns the outer query passes on from the totals S.
QString figureColumns(const std::vector<ItemTotalColumn>& cols)
{
    QString out;
    for (size_t i = 2; i < cols.size(); ++i) // QIn, QOut are placed by the caller
        out += QStringLiteral(", S.") + (cols[i].as.isEmpty() ? cols[i].column : cols[i].as);
    return out;
}

QString masterColumn(StockSide side, const Needs& n)
{
    if (!n.master)
        return {};
    return side == StockSide::Opening ? QStringLiteral(", I.OpenStockPrice AS MasterPrice")
                                      : QStringLiteral(", I.ClosStockPrice AS MasterPrice");
}

// The stock summary: parameters the date twice. Items whose group row is
// missing are left out, as the summary always did.
QString summarySql(const Needs& n, StockSide side)
{
    const auto cols = columnsFor(n);
    return QStringLiteral(R"(WITH P AS MATERIALIZED (SELECT ? AS Upto, date(?, 'start of month') AS Month)
        SELECT I.Name AS Name, I.Unit AS Unit, S.QIn AS QIn, S.QOut AS QOut, S.QIn - S.QOut AS Quantity, 1 AS Amount,
               I.Item_No AS Item_No, G.Name AS GroupName%1%2
        FROM (%3) S JOIN Item I ON I.Item_No = S.Item_No JOIN ItemGroup G ON G.ID = I.GroupID
        ORDER BY I.Name COLLATE NOCASE, I.Unit COLLATE NOCASE, I.Item_No, G.Name COLLATE NOCASE)")
        .arg(figureColumns(cols), masterColumn(side, n),
             ItemTotalsSql(cols, QStringLiteral("P.Month"), QStringLiteral("P.Upto"), {}, QStringLiteral("P")));
}

// Every item (oneItem: the item ?3) with its figures up to the day ?2 (?1 the
// first of its month); an item without lines has Null figures.
QString itemsSql(const Needs& n, StockSide side, bool oneItem)
{
    const auto cols = columnsFor(n);
    return QStringLiteral(R"(SELECT I.Item_No AS Item_No, I.Name AS Name, S.QIn AS QIn, S.QOut AS QOut%1%2
        FROM Item I LEFT JOIN (%3) S ON S.Item_No = I.Item_No%4)")
        .arg(figureColumns(cols), masterColumn(side, n),
             ItemTotalsSql(cols, QStringLiteral("?1"), QStringLiteral("?2"), oneItem ? QStringLiteral("Item_No = ?3") : QString()),
             oneItem ? QStringLiteral(" WHERE I.Item_No = ?3") : QString());
}

QVariantList dateParams(const QDate& date)
{
    if (!date.isValid())
        throw DbError(QStringLiteral("Stock is valued on a valid date."));
    return {QDate(date.year(), date.month(), 1), date};
}

// ------------------------------------------------------------------ figures

std::int64_t rawOf(const QVariant& v)
{
    if (v.typeId() == qMetaTypeId<Currency>())
        return v.value<Currency>().raw();
    return v.toLongLong();
}

std::optional<Currency> moneyOf(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return Currency::fromRaw(rawOf(v));
}

struct Figures {
    std::int64_t inRates = 0, inRateSum = 0, outRates = 0, outRateSum = 0;
    std::int64_t rates = 0, rateSum = 0;      // the sale or purchase lines of methods 1-6
    std::optional<Currency> lowest, highest;  // their lowest and highest rate
    std::optional<Currency> last;             // methods 7 and 8
    Currency master;                          // method 12 (Null reads 0)
};

using Reader = std::function<QVariant(const QString& column)>;

Figures figuresOf(const Reader& value, const Needs& n)
{
    Figures f;
    if (n.fallback) {
        f.inRates = rawOf(value(QStringLiteral("InRates")));
        f.inRateSum = rawOf(value(QStringLiteral("InRateSum")));
        f.outRates = rawOf(value(QStringLiteral("OutRates")));
        f.outRateSum = rawOf(value(QStringLiteral("OutRateSum")));
    }
    if (n.sale || n.buy) {
        const QString p = n.sale ? QStringLiteral("Sale") : QStringLiteral("Buy");
        f.rates = rawOf(value(p + QStringLiteral("Rates")));
        f.rateSum = rawOf(value(p + QStringLiteral("RateSum")));
        f.lowest = moneyOf(value(p + QStringLiteral("RateMin")));
        f.highest = moneyOf(value(p + QStringLiteral("RateMax")));
    }
    if (n.lastIn)
        f.last = moneyOf(value(QStringLiteral("LastInRate")));
    if (n.lastOut)
        f.last = moneyOf(value(QStringLiteral("LastOutRate")));
    if (n.master)
        f.master = moneyOf(value(QStringLiteral("MasterPrice"))).value_or(Currency());
    return f;
}

// sum / count as money, halves to even; nothing when there is no line.
std::optional<Currency> mean(std::int64_t sum, std::int64_t count)
{
    if (count <= 0)
        return std::nullopt;
    return Currency::fromRaw(divideRounded(sum, count, Rounding::HalfEven));
}

std::int64_t checkedRaw(__int128 v)
{
    if (v > std::numeric_limits<std::int64_t>::max() || v < std::numeric_limits<std::int64_t>::min())
        throw CurrencyOverflow("Overflow");
    return std::int64_t(v);
}

// The fallback: the outward mean c (unrounded) and the inward mean p (as
// money) of the lines with an entered quantity.
Currency fallbackRate(const Figures& f)
{
    const Currency p = mean(f.inRateSum, f.inRates).value_or(Currency());
    const bool noC = f.outRates <= 0 || f.outRateSum == 0;
    if (noC)
        return p;
    if (p.isZero())
        return *mean(f.outRateSum, f.outRates);
    // (c + p) / 2 = (outRateSum + p * outRates) / (2 * outRates), rounded once.
    const __int128 num = __int128(f.outRateSum) + __int128(p.raw()) * f.outRates;
    const __int128 den = __int128(2) * f.outRates;
    __int128 q = num / den, r = num % den;
    if (r != 0) {
        const __int128 twice = (r < 0 ? -r : r) * 2;
        if (twice > den || (twice == den && q % 2 != 0))
            q += num < 0 ? -1 : 1;
    }
    return Currency::fromRaw(checkedRaw(q));
}

// The rate of one item by `method` (1 to 12).
Currency rateOf(int method, const Figures& f, const QString& itemName)
{
    auto orFallback = [&](const std::optional<Currency>& r) { return r ? *r : fallbackRate(f); };
    switch (Method(method)) {
    case Method::MinSalePrice:
    case Method::MinPurchasePrice: return orFallback(f.lowest);
    case Method::MaxSalePrice:
    case Method::MaxPurchasePrice: return orFallback(f.highest);
    case Method::AvgSalePrice:
    case Method::AvgPurchasePrice: return orFallback(mean(f.rateSum, f.rates));
    case Method::LastSalePrice:
    case Method::LastPurchasePrice: return orFallback(f.last);
    case Method::Custom: {
        const std::optional<QString> answer = Messages::input(QStringLiteral("Enter Rate For ") + itemName);
        if (answer)
            if (const std::optional<Currency> typed = CurrencyFromText(*answer))
                return *typed;
        return fallbackRate(f);
    }
    case Method::Default: return fallbackRate(f);
    case Method::GP: return orFallback(mean(f.inRateSum, f.inRates));
    case Method::GivenInMaster: return f.master.isZero() ? fallbackRate(f) : f.master;
    }
    return {};
}

DataEnvironment& env() { return StatementData(); }

// Values the given items (each by its number) by the side's method, reading
// the figures of `items` (oneItem: just that item) in one query.
std::vector<Currency> valueItems(StockSide side, const QDate& date, const std::vector<ItemQuantity>& items,
                                 bool oneItem)
{
    const int method = methodOf(side);
    std::vector<Currency> out(items.size());
    if (!valued(method) || items.empty())
        return out; // nothing to value: no rate is read
    const Needs n = needsOf(method);
    QVariantList params = dateParams(date);
    if (oneItem)
        params << items.front().itemNo;
    Connection& c = env().Connection1();
    auto st = c.prepare(itemsSql(n, side, oneItem));
    st->bindAll(params);
    QHash<QString, int> index;
    for (int i = 0; i < st->columnCount(); ++i)
        index.insert(st->columnName(i), i);
    struct Row {
        QString name;
        Figures figures;
    };
    std::unordered_map<std::int32_t, Row> rows;
    while (st->step()) {
        const Reader read = [&](const QString& col) {
            return st->value(index.value(col), col == u"MasterPrice" ? ColumnKind::Money : ColumnKind::Plain);
        };
        rows[std::int32_t(st->int64(index.value(QStringLiteral("Item_No"))))] = {read(QStringLiteral("Name")).toString(),
                                                                                 figuresOf(read, n)};
    }
    st->reset();
    for (size_t i = 0; i < items.size(); ++i) {
        const auto it = rows.find(items[i].itemNo);
        const Row row = it == rows.end() ? Row{} : it->second; // an unknown item: no figures
        out[i] = StockAmount(rateOf(method, row.figures, row.name), items[i].quantity);
    }
    return out;
}

Currency valueNamed(StockSide side, const QString& itemName, double quantity, const QDate& date)
{
    if (!valued(methodOf(side)))
        return {};
    env();
    const std::int32_t itemNo = modInventory::GetItemNo(itemName);
    if (itemNo == -1) {
        // No such item: no figures; method 9 still asks by the name given.
        const int method = methodOf(side);
        return StockAmount(rateOf(method, Figures{}, itemName), quantity);
    }
    return valueItems(side, date, {{itemNo, quantity}}, true).front();
}

} // namespace

Currency StockAmount(Currency rate, double quantity)
{
    return rate.times(quantity, Rounding::HalfEven).rounded(2, Rounding::HalfEven);
}

QString StockSummarySql() { return summarySql(Needs{}, StockSide::Closing); }

StockValuationStatus ComputeStockValuation(const QDate& date, bool opening)
{
    const StockSide side = opening ? StockSide::Opening : StockSide::Closing;
    AppState& a = App();
    Recordset& rs = env().rs(QStringLiteral("StockSummary"));
    rs.Close();
    a.ClosingStockValue = {};
    Connection& c = env().Connection1();
    try {
        if (!c.isOpen())
            throw DbError(QStringLiteral("No company is open."));
        if (!date.isValid())
            throw DbError(QStringLiteral("Stock is valued on a valid date."));
        const int method = methodOf(side);
        const Needs n = needsOf(method);
        rs.openQuery(c, summarySql(n, side), {date, date}, LockMode::BatchOptimistic,
                     {{QStringLiteral("Amount"), ColumnKind::Money}});
        Currency total;
        if (rs.RecordCount() > 0) {
            const Reader read = [&](const QString& col) { return rs.value(col); };
            for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
                const Currency rate = valued(method) ? rateOf(method, figuresOf(read, n), rs.value(u"Name").toString())
                                                     : Currency();
                const Currency amount = StockAmount(rate, rs.value(u"Quantity").toDouble());
                rs.setValue(u"Amount", QVariant::fromValue(amount));
                rs.Update();
                total += amount;
            }
        }
        a.ClosingStockValue = total;
        return {};
    } catch (const std::exception& e) {
        rs.Close();
        a.ClosingStockValue = {};
        const QString cause = dynamic_cast<const DbError*>(&e)          ? static_cast<const DbError&>(e).text()
                              : dynamic_cast<const CurrencyOverflow*>(&e) ? QStringLiteral("an amount is beyond the largest amount that can be kept (Overflow)")
                                                                          : QString::fromUtf8(e.what());
        return {false, QStringLiteral("The stock could not be valued on %1: %2").arg(Dates::formatDdMmmYyyy(date), cause)};
    }
}

Currency ValueStockAtClosing(const QString& itemName, double quantity, const QDate& date)
{
    return valueNamed(StockSide::Closing, itemName, quantity, date);
}

Currency ValueStockAtOpening(const QString& itemName, double quantity, const QDate& date)
{
    return valueNamed(StockSide::Opening, itemName, quantity, date);
}

Currency GetAverageStockRate(std::int32_t itemNo, const QDate& date)
{
    QVariantList params = dateParams(date);
    params << itemNo;
    Needs n;
    n.fallback = true;
    auto st = env().Connection1().prepare(itemsSql(n, StockSide::Closing, true));
    st->bindAll(params);
    Figures f;
    if (st->step()) {
        QHash<QString, int> index;
        for (int i = 0; i < st->columnCount(); ++i)
            index.insert(st->columnName(i), i);
        f = figuresOf([&](const QString& col) { return st->value(index.value(col)); }, n);
    }
    st->reset();
    return fallbackRate(f);
}

std::vector<Currency> ValueStocks(StockSide side, const QDate& date, const std::vector<ItemQuantity>& items)
{
    return valueItems(side, date, items, false);
}

} // namespace korvana
