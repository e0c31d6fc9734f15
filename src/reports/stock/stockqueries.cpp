#include "stockqueries.h"

#include "platform/db/dataenvironment.h"
#include "reports/registers/registertexts.h"
#include "reports/statements/statementcommands.h"

#include <charconv>
#include <cmath>

namespace korvana {

namespace {

const QString kNetStock = QStringLiteral("GetNetStock");
const QString kItemDaily = QStringLiteral("rptItemDaily");
const QString kSummaryDate = QStringLiteral("StockSummaryDate");

// The kept totals of the item K.<item> up to the day K.<day>: its months
// before the day's month and its days of that month up to the day, each read
// by the item's key; `sum` is what is summed of each row.
QString keptUpTo(const char* sum, const char* item, const char* day)
{
    return QStringLiteral(R"(((SELECT %1 FROM ItemMonthTotal M WHERE M.Item_No = K.%2 AND M.Date1 < date(K.%3, 'start of month'))
         + (SELECT %1 FROM ItemDayTotal D WHERE D.Item_No = K.%2 AND D.Date1 >= date(K.%3, 'start of month') AND D.Date1 <= K.%3)))")
        .arg(QLatin1String(sum), QLatin1String(item), QLatin1String(day));
}

QString netStockSql()
{
    // Goods in of the first item up to the first day less goods out of the
    // second up to the second, with the first item's unit; a row only when
    // either has a line up to its day. Every caller asks for one item and
    // one day: both are then read in one pass over its kept totals, and its
    // first day with a line either way gives the row.
    return QStringLiteral(R"(WITH K AS MATERIALIZED (SELECT *, OutItem IS InItem AND OutDay IS InDay AS Same
                                  FROM (SELECT ? AS InItem, ? AS InDay, ? AS OutItem, ? AS OutDay))
        SELECT CASE WHEN K.Same THEN %1 ELSE %2 - %3 END AS Total, I.Unit AS Unit
        FROM K JOIN Item I ON I.Item_No = K.InItem
        WHERE EXISTS (SELECT 1 FROM ItemDayTotal D WHERE D.Item_No = K.InItem AND D.Date1 <= K.InDay
                                                      AND (D.InLines > 0 OR (K.Same AND D.OutLines > 0)))
           OR EXISTS (SELECT 1 FROM ItemDayTotal D WHERE D.Item_No = K.OutItem AND D.Date1 <= K.OutDay AND D.OutLines > 0))")
        .arg(keptUpTo("total(InQty) - total(OutQty)", "InItem", "InDay"), keptUpTo("total(InQty)", "InItem", "InDay"),
             keptUpTo("total(OutQty)", "OutItem", "OutDay"));
}

QString itemDailySql()
{
    // The kept day totals of the items of the name (letter case aside, as
    // names are looked up everywhere), goods out by the first name and goods
    // in by the second.
    const QString sale = QStringLiteral("total(D.OutQty)");
    const QString purchase = QStringLiteral("total(D.InQty)");
    return QStringLiteral(R"(WITH K AS MATERIALIZED (SELECT ? AS OutName, ? AS InName, ? AS First, ? AS Last)
        SELECT D.Date1 AS Date1, D.Name AS Name, %1 AS Sale, %2 AS Purchase,
               %3 || ' ' || ifnull(D.Unit, '') AS USALE, %4 || ' ' || ifnull(D.Unit, '') AS UPURCHASE
        FROM (SELECT T.Date1 AS Date1, I.Name AS Name, I.Unit AS Unit, T.OutQty AS OutQty, 0.0 AS InQty
              FROM K JOIN Item I ON I.Name = K.OutName COLLATE NOCASE
                   JOIN ItemDayTotal T ON T.Item_No = I.Item_No AND T.Date1 >= K.First AND T.Date1 <= K.Last
              WHERE T.OutLines > 0
              UNION ALL
              SELECT T.Date1, I.Name, I.Unit, 0.0, T.InQty
              FROM K JOIN Item I ON I.Name = K.InName COLLATE NOCASE
                   JOIN ItemDayTotal T ON T.Item_No = I.Item_No AND T.Date1 >= K.First AND T.Date1 <= K.Last
              WHERE T.InLines > 0) D
        GROUP BY D.Date1, D.Name, D.Unit
        ORDER BY D.Date1, D.Name, D.Unit)")
        .arg(sale, purchase, SqlQuantityText(sale), SqlQuantityText(purchase));
}

void addStockCommands(DataEnvironment& env)
{
    if (!env.hasCommand(kNetStock))
        env.addCommand({kNetStock, CommandKind::Query, netStockSql(), 4, {}, {}});
    if (!env.hasCommand(kItemDaily))
        env.addCommand({kItemDaily, CommandKind::Query, itemDailySql(), 4, {{QStringLiteral("Date1"), ColumnKind::Date}}, {}});
    if (!env.hasCommand(kSummaryDate))
        env.addCommand({kSummaryDate, CommandKind::Query, StockSummaryDateSql(), 4,
                        {{QStringLiteral("Amount"), ColumnKind::Money}}, {}});
}

void requireDate(const QDate& d)
{
    if (!d.isValid())
        throw DbError(QStringLiteral("The stock is read for a valid date."));
}

} // namespace

void RegisterStockCommands()
{
    StatementData(); // StockSummary, which the stock valuation runs
    CommandRegistry::add(&addStockCommands);
    DataEnv();
}

DataEnvironment& StockData()
{
    static const bool registered = (RegisterStockCommands(), true);
    (void)registered;
    return DataEnv();
}

// ---------------------------------------------------------------- texts

QString QuantityText(double quantity)
{
    // As the SQL below writes it: rounded to nine decimals, 15 significant digits.
    double q = std::round(quantity * 1e9) / 1e9 + 0.0;
    if (!std::isfinite(q))
        q = quantity;
    char text[40];
    const auto r = std::to_chars(text, text + sizeof text, q, std::chars_format::general, 15);
    return QString::fromLatin1(text, int(r.ptr - text));
}

QString SqlKeptQuantity(const QString& expr) { return QStringLiteral("(round(%1, 9) + 0.0)").arg(expr); }

QString SqlQuantityText(const QString& expr) { return SqlNumberText(SqlKeptQuantity(expr)); }

QString AmountText(const Currency& amount) { return amount.toPlainString(); }

QString SqlAmountText(const QString& expr) { return SqlMoneyText(expr); }

void EnsureStockTextFunctions(Connection& c) { EnsureRegisterTextFunctions(c); }

// ---------------------------------------------------------------- GetNetStock

std::optional<NetStock> GetNetStock(std::int32_t itemNo, const QDate& date)
{
    requireDate(date);
    auto st = StockData().Connection1().prepare(StockData().command(kNetStock).source);
    st->bindAll({itemNo, date, itemNo, date});
    std::optional<NetStock> out;
    if (st->step())
        out = NetStock{st->value(0, ColumnKind::Plain).toDouble(), st->value(1, ColumnKind::Plain).toString()};
    st->reset();
    return out;
}

Recordset& RunNetStock(std::int32_t itemNo, const QDate& date)
{
    requireDate(date);
    return StockData().run(kNetStock, {itemNo, date, itemNo, date});
}

// ---------------------------------------------------------------- rptItemDaily

Recordset& RunItemDaily(const QString& itemName, const QDate& from, const QDate& to)
{
    requireDate(from);
    requireDate(to);
    DataEnvironment& env = StockData();
    EnsureStockTextFunctions(env.Connection1());
    return env.run(kItemDaily, {itemName, itemName, from, to});
}

// ---------------------------------------------------------------- summaries

QString StockSummaryDateSql()
{
    // The kept totals of the range: the whole months inside it by month,
    // the days before and after them by day (a range within one month by
    // day alone), each read through its date index, summed by item; an item
    // counts on a side only where it has lines on that side. Amounts stay
    // whole ten-thousandths.
    const QString side = QStringLiteral(R"(
                    SELECT M.Item_No AS Item_No, %2 AS QIn, %3 AS QOut, %4 AS AIn, %5 AS AOut
                    FROM R JOIN ItemMonthTotal M ON M.Date1 >= R.%1Months AND M.Date1 < R.%1MonthsEnd
                    WHERE M.%1Lines > 0
                    UNION ALL
                    SELECT M.Item_No, %2, %3, %4, %5
                    FROM R JOIN ItemDayTotal M ON M.Date1 >= R.%1First AND M.Date1 < R.%1Months AND M.Date1 <= R.%1Last
                    WHERE M.%1Lines > 0
                    UNION ALL
                    SELECT M.Item_No, %2, %3, %4, %5
                    FROM R JOIN ItemDayTotal M ON M.Date1 >= R.%1DaysAfter AND M.Date1 <= R.%1Last
                    WHERE M.%1Lines > 0)");
    const QString out = side.arg(QStringLiteral("Out"), QStringLiteral("0.0"), QStringLiteral("M.OutQty"), QStringLiteral("0"),
                                 QStringLiteral("M.OutAmt"));
    const QString in = side.arg(QStringLiteral("In"), QStringLiteral("M.InQty"), QStringLiteral("0.0"), QStringLiteral("M.InAmt"),
                                QStringLiteral("0"));
    return QStringLiteral(R"(WITH K AS MATERIALIZED (SELECT ?1 AS OutFirst, ?2 AS OutLast, ?3 AS InFirst, ?4 AS InLast),
        B AS MATERIALIZED (
            SELECT OutFirst, OutLast, InFirst, InLast,
                   CASE WHEN substr(OutFirst, 9, 2) = '01' THEN OutFirst ELSE date(OutFirst, 'start of month', '+1 month') END
                       AS OutMonths,
                   date(OutLast, '+1 day', 'start of month') AS OutMonthsEnd,
                   CASE WHEN substr(InFirst, 9, 2) = '01' THEN InFirst ELSE date(InFirst, 'start of month', '+1 month') END
                       AS InMonths,
                   date(InLast, '+1 day', 'start of month') AS InMonthsEnd
            FROM K),
        -- the days after the whole months (none when there are none: the days before them are all)
        R AS MATERIALIZED (SELECT *, max(OutMonths, OutMonthsEnd) AS OutDaysAfter, max(InMonths, InMonthsEnd) AS InDaysAfter FROM B)
        SELECT I.Name AS Name, I.Unit AS Unit, S.Qin AS Qin, S.Qout AS Qout, S.Qin - S.Qout AS Quantity,
               S.AmountIn - S.AmountOut AS Amount, I.Item_No AS Item_No, G.Name AS GroupName
        FROM (SELECT Item_No, total(QIn) AS Qin, total(QOut) AS Qout, ifnull(sum(AIn), 0) AS AmountIn,
                     ifnull(sum(AOut), 0) AS AmountOut
              FROM (%1
                    UNION ALL%2)
              GROUP BY Item_No) S
        JOIN Item I ON I.Item_No = S.Item_No JOIN ItemGroup G ON G.ID = I.GroupID
        ORDER BY I.Name COLLATE NOCASE, I.Item_No)")
        .arg(out, in);
}

Recordset& RunStockSummaryDate(const QDate& from, const QDate& to)
{
    requireDate(from);
    requireDate(to);
    return StockData().run(kSummaryDate, {from, to, from, to});
}

} // namespace korvana
