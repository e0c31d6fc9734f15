#include "tradingaccount.h"

#include "core/appstate.h"
#include "platform/db/dataenvironment.h"
#include "posting/balances.h"
#include "posting/stocktotals.h"
#include "reports/statements/stockvaluation.h"

namespace korvana {

namespace {

constexpr int kSaleGroup = 15;
constexpr int kPurchaseGroup = 16;

QString refused(const QDate& from, const QDate& to)
{
    if (!from.isValid() || !to.isValid())
        return QStringLiteral("A trading account needs a valid From and To date.");
    if (to < from)
        return QStringLiteral("The To date is before the From date.");
    return {};
}

// ------------------------------------------------------------------ by groups

// The accounts of `group` with a line dated ?1 (From) to ?2 (To), each with
// Net, its debits less its credits in the period, from the kept totals up to
// To less those before From.
QString accountsSql(int group)
{
    const QString filter = QStringLiteral("Ledger_ID IN (SELECT Ledger_ID FROM Ledger WHERE Group_ID = %1)").arg(group);
    return QStringLiteral(R"(WITH U AS (%1), B AS (%2),
        M AS (SELECT L.Ledger_ID AS Ledger_ID, L.Name AS Name, (U.Debit - U.Credit) - ifnull(B.Debit - B.Credit, 0) AS Net
              FROM U JOIN Ledger L ON L.Ledger_ID = U.Ledger_ID LEFT JOIN B ON B.Ledger_ID = U.Ledger_ID
              WHERE U.Lines > ifnull(B.Lines, 0)))")
        .arg(LedgerTotalsSql(QStringLiteral("substr(?2, 1, 7) || '-01'"), QStringLiteral("?2"), filter),
             LedgerTotalsSql(QStringLiteral("substr(?1, 1, 7) || '-01'"), QStringLiteral("?1"), filter, false));
}

const char* const kByName = "row_number() OVER (ORDER BY Name COLLATE NOCASE, Name, Ledger_ID)";

// The C side: ?3 is the opening stock.
QString purchaseSideSql()
{
    return accountsSql(kPurchaseGroup) + QStringLiteral(R"(
        SELECT 'To Opening Stock' AS "Group", ?3 AS GAmount, NULL AS Name, NULL AS Amount, 0 AS Seq
        UNION ALL SELECT 'To Purchase', NULL, NULL, NULL, 1
        UNION ALL SELECT NULL, NULL, Name, Net, 1 + %1 FROM M
        UNION ALL SELECT NULL, (SELECT ifnull(sum(Net), 0) FROM M), NULL, NULL, 1000000000)")
                                             .arg(QLatin1String(kByName));
}

// The D side: ?4 is the closing stock.
QString saleSideSql()
{
    return accountsSql(kSaleGroup) + QStringLiteral(R"(
        SELECT 'To Sale' AS "Group", NULL AS GAmount, NULL AS Name, NULL AS Amount, 0 AS Seq
        UNION ALL SELECT NULL, NULL, Name, -Net, %1 FROM M
        UNION ALL SELECT NULL, (SELECT ifnull(-sum(Net), 0) FROM M), NULL, NULL, 1000000000
        UNION ALL SELECT 'To Closing Stock', ?4, NULL, NULL, 1000000001)")
                                         .arg(QLatin1String(kByName));
}

} // namespace

QString TradingSideSql(bool sale)
{
    return sale ? saleSideSql() : purchaseSideSql();
}

namespace {

Currency valued(const QDate& date, bool opening)
{
    const StockValuationStatus s = ComputeStockValuation(date, opening);
    if (!s.ok)
        throw DbError(s.error);
    return App().ClosingStockValue;
}

// ------------------------------------------------------------------ by item

const QString kFigures = QStringLiteral("temp.\"TradingItemFigures\"");

// The lines of one direction dated From to To, by item: their amount, and
// the quantity and amount of the production (in) or consumption (out) entries.
QString periodLinesSql(bool in)
{
    return QStringLiteral(R"(SELECT L.Item_No AS Item_No, sum(L.Amount) AS Amt,
               total(CASE WHEN T.Trans_Type = %2 THEN L.PQuantity END) AS KQ,
               sum(CASE WHEN T.Trans_Type = %2 THEN L.Amount END) AS KAmt
        FROM "Transaction" T JOIN "%1" L ON L.T_ID = T.T_ID
        WHERE T.Date1 >= ?5 AND T.Date1 <= ?4
        GROUP BY L.Item_No)")
        .arg(in ? QStringLiteral("Production") : QStringLiteral("Consumption"))
        .arg(in ? 6 : 7);
}

} // namespace

QString TradingItemFiguresTableSql()
{
    return QStringLiteral(R"(CREATE TEMP TABLE IF NOT EXISTS "TradingItemFigures" (
        RowNo INTEGER PRIMARY KEY, Item_No INTEGER, Name TEXT, InQ0 REAL, OutQ0 REAL, InQ1 REAL, OutQ1 REAL,
        InAmt MONEY, OutAmt MONEY, ProdQ REAL, ProdAmt MONEY, ConsQ REAL, ConsAmt MONEY))");
}

// Every item in name order with its quantities in and out up to the day
// before From (?1 its month's first day, ?2 the day) and up to To (?3, ?4),
// from the kept totals, and its lines' amounts in the period (?5 From, ?4
// To), production and consumption entries apart.
QString TradingItemFiguresSql()
{
    const std::vector<ItemTotalColumn> cols{{QStringLiteral("InQty")}, {QStringLiteral("OutQty")}};
    return QStringLiteral(R"(INSERT INTO %1 (RowNo, Item_No, Name, InQ0, OutQ0, InQ1, OutQ1, InAmt, OutAmt, ProdQ, ProdAmt, ConsQ, ConsAmt)
        SELECT row_number() OVER (ORDER BY I.Name COLLATE NOCASE, I.Name, I.Item_No), I.Item_No, I.Name,
               round(ifnull(B.InQty, 0), 4), round(ifnull(B.OutQty, 0), 4), round(ifnull(U.InQty, 0), 4), round(ifnull(U.OutQty, 0), 4),
               ifnull(PI.Amt, 0), ifnull(PO.Amt, 0), round(ifnull(PI.KQ, 0), 4), ifnull(PI.KAmt, 0), round(ifnull(PO.KQ, 0), 4), ifnull(PO.KAmt, 0)
        FROM Item I
        LEFT JOIN (%2) B ON B.Item_No = I.Item_No
        LEFT JOIN (%3) U ON U.Item_No = I.Item_No
        LEFT JOIN (%4) PI ON PI.Item_No = I.Item_No
        LEFT JOIN (%5) PO ON PO.Item_No = I.Item_No)")
        .arg(kFigures, ItemTotalsSql(cols, QStringLiteral("?1"), QStringLiteral("?2")),
             ItemTotalsSql(cols, QStringLiteral("?3"), QStringLiteral("?4")), periodLinesSql(true), periodLinesSql(false));
}

namespace {

void makeFigures(Connection& c)
{
    c.execute(TradingItemFiguresTableSql());
    c.execute(QStringLiteral("DELETE FROM ") + kFigures);
}

// The rows of every item's block and the two closing rows: ?1 the stock
// values as a JSON array of [opening, closing] raw amounts in RowNo order,
// ?2 and ?3 the production and consumption labels.
} // namespace

QString TradingItemRowsSql()
{
    return QStringLiteral(R"(WITH V AS (SELECT key + 1 AS RowNo, json_extract(value, '$[0]') AS OpenV, json_extract(value, '$[1]') AS CloseV
                   FROM json_each(?1)),
        X AS (SELECT F.RowNo AS RowNo, F.Name AS Name,
                     round(F.InQ0 - F.OutQ0, 4) AS OpenQ, round(F.InQ1 - F.OutQ1, 4) AS CloseQ,
                     round(F.InQ1 - F.InQ0, 4) AS InQ, round(F.OutQ1 - F.OutQ0, 4) AS OutQ,
                     F.InAmt AS InAmt, F.OutAmt AS OutAmt, F.ProdQ AS ProdQ, F.ProdAmt AS ProdAmt, F.ConsQ AS ConsQ,
                     F.ConsAmt AS ConsAmt, V.OpenV AS OpenV, V.CloseV AS CloseV
              FROM %1 F JOIN V ON V.RowNo = F.RowNo),
        Y AS (SELECT *, OutAmt - InAmt + CloseV - OpenV AS Gross, OutAmt - ConsAmt AS SaleAmt, InAmt - ProdAmt AS BuyAmt,
                     round(OutQ - ConsQ, 4) AS SaleQ, round(InQ - ProdQ, 4) AS BuyQ FROM X),
        Z AS MATERIALIZED (SELECT *, SaleAmt + CloseV + CASE WHEN ConsQ > 0 THEN ConsAmt ELSE 0 END
                                     + CASE WHEN Gross <= 0 THEN -Gross ELSE 0 END AS ItemTotal FROM Y),
        G AS MATERIALIZED (SELECT sum(Gross) AS Grand, sum(OpenV) AS Opening, sum(CloseV) AS Closing, max(RowNo) AS Last FROM Z)
        SELECT Name AS CGroup, NULL AS CName, NULL AS CAmount, NULL AS CQuantity, NULL AS DName, NULL AS DAmount,
               NULL AS DQuantity, RowNo * 8 + 1 AS Seq FROM Z
        UNION ALL SELECT NULL, 'To Opening Stock', OpenV, OpenQ, 'Sale', SaleAmt, SaleQ, RowNo * 8 + 2 FROM Z
        UNION ALL SELECT NULL, 'Purchase', BuyAmt, BuyQ, 'To Closing Stock', CloseV, CloseQ, RowNo * 8 + 3 FROM Z
        UNION ALL SELECT NULL, CASE WHEN ProdQ > 0 THEN ?2 END, CASE WHEN ProdQ > 0 THEN ProdAmt END, CASE WHEN ProdQ > 0 THEN ProdQ END,
                         CASE WHEN ConsQ > 0 THEN ?3 END, CASE WHEN ConsQ > 0 THEN ConsAmt END, CASE WHEN ConsQ > 0 THEN ConsQ END,
                         RowNo * 8 + 4 FROM Z WHERE ProdQ > 0 OR ConsQ > 0
        UNION ALL SELECT NULL, CASE WHEN Gross > 0 THEN 'Gross Profit' END, CASE WHEN Gross > 0 THEN Gross END, NULL,
                         CASE WHEN Gross <= 0 THEN 'Gross Loss' END, CASE WHEN Gross <= 0 THEN -Gross END, NULL, RowNo * 8 + 5 FROM Z
        UNION ALL SELECT NULL, 'Total', ItemTotal, round(OpenQ + InQ, 4), 'Total', ItemTotal, round(OutQ + CloseQ, 4), RowNo * 8 + 6 FROM Z
        UNION ALL SELECT NULL, CASE WHEN Grand > 0 THEN 'Grand Profit' END, CASE WHEN Grand > 0 THEN Grand END, NULL,
                         CASE WHEN Grand <= 0 THEN 'Grand Loss' END, CASE WHEN Grand <= 0 THEN -Grand END, NULL, Last * 8 + 9
                  FROM G WHERE Last IS NOT NULL
        UNION ALL SELECT NULL, 'Total Opening Stock', Opening, NULL, 'Total Closing Stock', Closing, NULL, Last * 8 + 10
                  FROM G WHERE Last IS NOT NULL)")
        .arg(kFigures);
}

namespace {

TradingAccount failed(TradingMode mode, const QDate& from, const QDate& to, const QString& error)
{
    TradingAccount t;
    t.ok = false;
    t.error = error;
    t.mode = mode;
    t.from = from;
    t.to = to;
    return t;
}

} // namespace

TradingAccount ComputeTradingAccount(const QDate& from, const QDate& to, const TradingStockValues& stock)
{
    if (const QString why = refused(from, to); !why.isEmpty())
        return failed(TradingMode::ByGroups, from, to, why);
    TradingAccount t;
    t.mode = TradingMode::ByGroups;
    t.from = from;
    t.to = to;
    const StatementResult r = RefillStatement(StatementTable::TradingAccount, from, to, [&](StatementRows& rows) {
        App().ClosingStockValue = {};
        auto whole = [&](const QDate& day, bool opening) { return stock.whole ? stock.whole(day, opening) : valued(day, opening); };
        t.openingStock = whole(from.addDays(-1), true);
        t.closingStock = whole(to, false);
        rows.addTwoSided(TradingSideSql(true), TradingSideSql(false),
                         {from, to, QVariant::fromValue(t.openingStock), QVariant::fromValue(t.closingStock)});
        const StatementSideTotals sides = SideTotals(StatementTable::TradingAccount);
        t.purchases = sides.credit - t.openingStock;
        t.sales = sides.debit - t.closingStock;
        t.result = t.closingStock + t.sales - t.purchases - t.openingStock;
        const Currency zero;
        const bool profit = t.result > zero;
        rows.append(QStringLiteral(R"(SELECT ?1 AS CGroup, ?2 AS CGAmount, ?3 AS DGroup, ?4 AS DGAmount, 1 AS Seq)"),
                    {profit ? QVariant(QStringLiteral("Net Profit")) : QVariant(),
                     profit ? QVariant::fromValue(t.result) : QVariant(),
                     profit ? QVariant() : QVariant(QStringLiteral("Net Loss")),
                     profit ? QVariant() : QVariant::fromValue(-t.result)});
        t.totals = sides;
        (profit ? t.totals.credit : t.totals.debit) += profit ? t.result : -t.result;
    });
    if (!r.ok)
        return failed(TradingMode::ByGroups, from, to, r.error);
    t.rows = r.rows;
    return t;
}

TradingAccount ComputeItemTradingAccount(const QDate& from, const QDate& to, const TradingStockValues& stock)
{
    if (const QString why = refused(from, to); !why.isEmpty())
        return failed(TradingMode::ByItem, from, to, why);
    TradingAccount t;
    t.mode = TradingMode::ByItem;
    t.from = from;
    t.to = to;
    const StatementResult r = RefillStatement(StatementTable::TradingAccount, from, to, [&](StatementRows& rows) {
        Connection& c = DataEnv().Connection1();
        const QDate before = from.addDays(-1);
        makeFigures(c);
        c.execute(TradingItemFiguresSql(), {QDate(before.year(), before.month(), 1), before, QDate(to.year(), to.month(), 1), to, from});

        // Each item's opening and closing quantity, valued by its number.
        std::vector<ItemQuantity> opening, closing;
        {
            auto st = c.prepare(QStringLiteral("SELECT Item_No, round(InQ0 - OutQ0, 4), round(InQ1 - OutQ1, 4) FROM %1 ORDER BY RowNo")
                                    .arg(kFigures));
            st->bindAll({});
            while (st->step()) {
                const auto item = std::int32_t(st->int64(0));
                opening.push_back({item, st->value(1).toDouble()});
                closing.push_back({item, st->value(2).toDouble()});
            }
            st->reset();
        }
        if (opening.empty()) {
            c.execute(QStringLiteral("DELETE FROM ") + kFigures);
            return; // no items: no rows at all
        }
        auto value = [&](StockSide side, const QDate& day, const std::vector<ItemQuantity>& items) {
            return stock.items ? stock.items(side, day, items) : ValueStocks(side, day, items);
        };
        const std::vector<Currency> openValues = value(StockSide::Opening, before, opening);
        const std::vector<Currency> closeValues = value(StockSide::Closing, to, closing);
        QString values;
        values.reserve(int(opening.size()) * 24);
        values += u'[';
        for (size_t i = 0; i < opening.size(); ++i) {
            if (i)
                values += u',';
            values += QStringLiteral("[%1,%2]").arg(openValues[i].raw()).arg(closeValues[i].raw());
            t.openingStock += openValues[i];
            t.closingStock += closeValues[i];
        }
        values += u']';
        rows.append(TradingItemRowsSql(), {values, App().ProductionLabelInTradingAccount, App().ConsumptionLabelInTradingAccount});
        // The grand result: goods out less goods in of every item, plus
        // the closing less the opening stock.
        t.result = c.moneyScalar(QStringLiteral("SELECT ifnull(sum(OutAmt), 0) - ifnull(sum(InAmt), 0) FROM ") + kFigures)
                       .value_or(Currency()) +
                   t.closingStock - t.openingStock;
        c.execute(QStringLiteral("DELETE FROM ") + kFigures);
    });
    if (!r.ok)
        return failed(TradingMode::ByItem, from, to, r.error);
    t.rows = r.rows;
    return t;
}

BuiltStatement TradingAccountPrint(const TradingAccount& t, TaxNumberChoice taxNumbers)
{
    BuiltStatement s;
    s.rows = t.rows;
    s.from = t.from;
    s.to = t.to;
    s.taxNumbers = taxNumbers;
    return s;
}

BuiltStatement EmptyTradingAccountPrint(const QDate& from, const QDate& to, TaxNumberChoice taxNumbers)
{
    BuiltStatement s;
    s.from = from;
    s.to = to;
    s.taxNumbers = taxNumbers;
    return s;
}

} // namespace korvana
