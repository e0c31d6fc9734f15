#include "stockvaluation.h"

#include "core/appstate.h"
#include "core/converters.h"
#include "core/dates.h"
#include "platform/db/dataenvironment.h"
#include "platform/messages.h"
#include "posting/balances.h"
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
    bool fallback = false, lastIn = false, lastOut = false, master = false;
    const char* lines = nullptr; // methods 1 to 6: "Sale" or "Buy", whose
    bool lowest = false, highest = false, mean = false; // lowest, highest or mean rate
};

Needs needsOf(int method)
{
    Needs n;
    n.fallback = valued(method);
    if (method >= 1 && method <= 6) {
        n.lines = method <= 3 ? "Sale" : "Buy";
        n.lowest = method == 1 || method == 4;
        n.highest = method == 2 || method == 5;
        n.mean = method == 3 || method == 6;
    }
    n.lastOut = method == int(Method::LastSalePrice);
    n.lastIn = method == int(Method::LastPurchasePrice);
    n.master = method == int(Method::GivenInMaster);
    return n;
}

// The kept columns a method's rate is made of, each named `prefix` and its
// own name.
std::vector<ItemTotalColumn> rateColumns(const Needs& n, const QString& prefix)
{
    using C = ItemTotalColumn;
    std::vector<C> cols;
    auto add = [&](const QString& column, C::Kind kind = C::Sum, const QString& tid = {}) {
        cols.push_back({column, kind, tid, prefix + column});
    };
    if (n.fallback)
        for (const char* c : {"InRates", "InRateSum", "OutRates", "OutRateSum"})
            add(QString::fromLatin1(c));
    if (n.lines) {
        const QString p = QString::fromLatin1(n.lines);
        if (n.mean) {
            add(p + QStringLiteral("Rates"));
            add(p + QStringLiteral("RateSum"));
        }
        if (n.lowest)
            add(p + QStringLiteral("RateMin"), C::Min);
        if (n.highest)
            add(p + QStringLiteral("RateMax"), C::Max);
    }
    if (n.lastIn)
        add(QStringLiteral("LastInRate"), C::Last, QStringLiteral("LastInT_ID"));
    if (n.lastOut)
        add(QStringLiteral("LastOutRate"), C::Last, QStringLiteral("LastOutT_ID"));
    return cols;
}

// The quantities in and out, then the rate's columns.
std::vector<ItemTotalColumn> columnsFor(const Needs& n)
{
    using C = ItemTotalColumn;
    std::vector<C> cols{{QStringLiteral("InQty"), C::Sum, {}, QStringLiteral("QIn")},
                        {QStringLiteral("OutQty"), C::Sum, {}, QStringLiteral("QOut")}};
    for (C& c : rateColumns(n, {}))
        cols.push_back(std::move(c));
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

// The Item column of the side's master price (method 12).
QString masterPrice(StockSide side)
{
    return side == StockSide::Opening ? QStringLiteral("OpenStockPrice") : QStringLiteral("ClosStockPrice");
}

QString masterColumn(StockSide side, const Needs& n)
{
    return n.master ? QStringLiteral(", I.%1 AS MasterPrice").arg(masterPrice(side)) : QString();
}

// The stock summary. Items whose group row is missing are left out, as the
// summary always did; in name order unless `unordered` (a total alone). Its
// parameters: the day and the first day of the month read by days
// (dayParams); as the command (command), the day twice.
QString summarySql(const Needs& n, StockSide side, bool command = false, bool unordered = false)
{
    const auto cols = columnsFor(n);
    return QStringLiteral(R"(%4
        SELECT I.Name AS Name, I.Unit AS Unit, S.QIn AS QIn, S.QOut AS QOut, S.QIn - S.QOut AS Quantity, 1 AS Amount,
               I.Item_No AS Item_No, G.Name AS GroupName%1%2
        FROM (%3) S JOIN Item I ON I.Item_No = S.Item_No JOIN ItemGroup G ON G.ID = I.GroupID%5)")
        .arg(figureColumns(cols), masterColumn(side, n),
             command ? ItemTotalsSql(cols, QStringLiteral("(SELECT Month FROM P)"), QStringLiteral("(SELECT Upto FROM P)"))
                     : ItemTotalsSql(cols, QStringLiteral("?2"), QStringLiteral("?1")),
             command ? QStringLiteral("WITH D AS MATERIALIZED (SELECT ? AS Upto, ? AS Day), P AS MATERIALIZED (SELECT Upto, %1 AS Month FROM D)")
                           .arg(TotalsMonthStartSql(QStringLiteral("Day")))
                     : QString(),
             unordered ? QString()
                       : QStringLiteral("\n        ORDER BY I.Name COLLATE NOCASE, I.Unit COLLATE NOCASE, I.Item_No, G.Name COLLATE NOCASE"));
}

// Every item (oneItem: the item ?3) with its figures up to the day (the
// dayParams); an item without lines has Null figures.
QString itemsSql(const Needs& n, StockSide side, bool oneItem)
{
    const auto cols = columnsFor(n);
    return QStringLiteral(R"(SELECT I.Item_No AS Item_No, I.Name AS Name, S.QIn AS QIn, S.QOut AS QOut%1%2
        FROM Item I LEFT JOIN (%3) S ON S.Item_No = I.Item_No%4)")
        .arg(figureColumns(cols), masterColumn(side, n),
             ItemTotalsSql(cols, QStringLiteral("?2"), QStringLiteral("?1"), oneItem ? QStringLiteral("Item_No = ?3") : QString()),
             oneItem ? QStringLiteral(" WHERE I.Item_No = ?3") : QString());
}

// ?1 the day, ?2 the first day of the month its totals are read by days from.
QVariantList dateParams(const QDate& date)
{
    if (!date.isValid())
        throw DbError(QStringLiteral("Stock is valued on a valid date."));
    return {date, TotalsMonthStart(date)};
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
    if (n.lines) {
        const QString p = QString::fromLatin1(n.lines);
        if (n.mean) {
            f.rates = rawOf(value(p + QStringLiteral("Rates")));
            f.rateSum = rawOf(value(p + QStringLiteral("RateSum")));
        }
        if (n.lowest)
            f.lowest = moneyOf(value(p + QStringLiteral("RateMin")));
        if (n.highest)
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

namespace {

// What a failed valuation on `date` says of its cause.
StockValuationStatus failedOn(const QDate& date, const std::exception& e)
{
    const QString cause = dynamic_cast<const DbError*>(&e)          ? static_cast<const DbError&>(e).text()
                          : dynamic_cast<const CurrencyOverflow*>(&e) ? QStringLiteral("an amount is beyond the largest amount that can be kept (Overflow)")
                                                                      : QString::fromUtf8(e.what());
    return {false, QStringLiteral("The stock could not be valued on %1: %2").arg(Dates::formatDdMmmYyyy(date), cause)};
}

// The shared connection, open, and a valid day to value the stock on.
Connection& valuationConnection(const QDate& date)
{
    Connection& c = env().Connection1();
    if (!c.isOpen())
        throw DbError(QStringLiteral("No company is open."));
    if (!date.isValid())
        throw DbError(QStringLiteral("Stock is valued on a valid date."));
    return c;
}

} // namespace

QString StockSummarySql() { return summarySql(Needs{}, StockSide::Closing, true); }

// The whole stock's items, each with what its value is made of, read first
// and valued after.
struct WholeStockReading::Data {
    QDate date;
    int method = 0;
    Needs needs;
    std::shared_ptr<Statement> query;
    QHash<QString, int> index;
    struct Item {
        QString name;
        Figures figures;
        double quantity = 0;
    };
    std::vector<Item> items;
    std::optional<StockValuationStatus> failed;
};

WholeStockReading::WholeStockReading(const QDate& date, bool opening) : d_(std::make_unique<Data>())
{
    d_->date = date;
    try {
        Connection& c = valuationConnection(date);
        d_->method = methodOf(opening ? StockSide::Opening : StockSide::Closing);
        d_->needs = needsOf(d_->method);
        // The total does not depend on the order; the questions of method 9
        // come in the summary's.
        d_->query = c.prepare(summarySql(d_->needs, opening ? StockSide::Opening : StockSide::Closing, false,
                                         d_->method != int(Method::Custom)));
        d_->query->bindAll(dateParams(date));
        for (int i = 0; i < d_->query->columnCount(); ++i)
            d_->index.insert(d_->query->columnName(i), i);
    } catch (const std::exception& e) {
        d_->failed = failedOn(date, e);
    }
}

WholeStockReading::~WholeStockReading() = default;

void WholeStockReading::read(bool lent)
{
    if (d_->failed)
        return;
    Statement& st = *d_->query;
    const Reader read = [&](const QString& col) { return st.value(d_->index.value(col)); };
    try {
        while (lent ? st.stepWhileLent() : st.step())
            d_->items.push_back({read(QStringLiteral("Name")).toString(),
                                 valued(d_->method) ? figuresOf(read, d_->needs) : Figures{},
                                 read(QStringLiteral("Quantity")).toDouble()});
        st.reset();
    } catch (const std::exception& e) {
        st.reset();
        d_->items.clear();
        d_->failed = failedOn(d_->date, e);
    }
}

StockValuationStatus WholeStockReading::value()
{
    AppState& a = App();
    a.ClosingStockValue = {};
    if (d_->failed)
        return *d_->failed;
    try {
        Currency total;
        for (const Data::Item& item : d_->items) {
            const Currency rate = valued(d_->method) ? rateOf(d_->method, item.figures, item.name) : Currency();
            total += StockAmount(rate, item.quantity);
        }
        a.ClosingStockValue = total;
        return {};
    } catch (const std::exception& e) {
        return failedOn(d_->date, e);
    }
}

StockValuationStatus ComputeStockValuation(const QDate& date, bool opening)
{
    const StockSide side = opening ? StockSide::Opening : StockSide::Closing;
    AppState& a = App();
    Recordset& rows = env().rs(QStringLiteral("StockSummary"));
    rows.Close();
    a.ClosingStockValue = {};
    try {
        Connection& c = valuationConnection(date);
        const int method = methodOf(side);
        const Needs n = needsOf(method);
        // Every item's kept totals up to the day: read from the file at a
        // first look on big books, longer than a window may stand still.
        rows.openQuery(c, summarySql(n, side), dateParams(date), LockMode::BatchOptimistic,
                       {{QStringLiteral("Amount"), ColumnKind::Money}}, QStringLiteral("Adding up each item's stock"));
        Currency total;
        if (rows.RecordCount() > 0) {
            const Reader read = [&](const QString& col) { return rows.value(col); };
            for (rows.MoveFirst(); !rows.isEOF(); rows.MoveNext()) {
                const Currency rate = valued(method) ? rateOf(method, figuresOf(read, n), read(QStringLiteral("Name")).toString())
                                                     : Currency();
                const Currency amount = StockAmount(rate, read(QStringLiteral("Quantity")).toDouble());
                rows.setValue(u"Amount", QVariant::fromValue(amount));
                rows.Update();
                total += amount;
            }
        }
        a.ClosingStockValue = total;
        return {};
    } catch (const std::exception& e) {
        rows.Close();
        a.ClosingStockValue = {};
        return failedOn(date, e);
    }
}

StockValuationStatus ValueWholeStock(const QDate& date, bool opening)
{
    WholeStockReading reading(date, opening);
    reading.read(false);
    return reading.value();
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

StockRateFigures::StockRateFigures(StockSide side) : side_(side), method_(methodOf(side)) {}

std::vector<ItemTotalColumn> StockRateFigures::totalColumns(const QString& prefix) const
{
    return rateColumns(needsOf(method_), prefix);
}

QString StockRateFigures::itemColumn() const
{
    return needsOf(method_).master ? masterPrice(side_) : QString();
}

Currency StockRateFigures::value(const std::function<QVariant(const QString& name)>& figure, const QString& itemName,
                                 double quantity) const
{
    if (!valued(method_))
        return {};
    return StockAmount(rateOf(method_, figuresOf(figure, needsOf(method_)), itemName), quantity);
}

} // namespace korvana
