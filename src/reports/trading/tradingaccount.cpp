/*
 * Works out the trading account of a period in two forms: by account groups, with one net profit
 * or loss, and by item, with a balanced block for each item and a grand result. Both refuse a bad
 * period first, then fill the same statement table inside a RefillStatement callback that also
 * sets the amounts of the returned account. An error there comes back as an account with ok false
 * and the error text, never with half-set amounts. The print functions turn an account, or just a
 * period, into a statement ready for printing.
 */
#include "tradingaccount.h"

#include "core/appstate.h"
#include "platform/db/dataenvironment.h"
#include "posting/balances.h"
#include "posting/stocktotals.h"
#include "reports/statements/stockvaluation.h"

#include <QHash>
#include <tuple>

namespace korvana {

namespace {

constexpr int kSaleGroup = 15;
constexpr int kPurchaseGroup = 16;

// An empty string means the period is good; From and To on the same day are accepted.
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
    // An account is listed when it has more lines up to To than before From: 12 against 9 means
    // three lines in the period, so it appears even if they cancel out to a Net of 0, while 9
    // against 9 leaves it out. The substr expressions give the first day of the month in which
    // each reading ends, 2024-03-01 for 2024-03-15. The false in the second reading keeps From's
    // own lines out of B, so they count in the period.
    const QString filter = QStringLiteral("Ledger_ID IN (SELECT Ledger_ID FROM Ledger WHERE Group_ID = %1)").arg(group);
    return QStringLiteral(R"(WITH U AS (%1), B AS (%2),
        M AS (SELECT L.Ledger_ID AS Ledger_ID, L.Name AS Name, (U.Debit - U.Credit) - ifnull(B.Debit - B.Credit, 0) AS Net
              FROM U JOIN Ledger L ON L.Ledger_ID = U.Ledger_ID LEFT JOIN B ON B.Ledger_ID = U.Ledger_ID
              WHERE U.Lines > ifnull(B.Lines, 0)))")
        .arg(LedgerTotalsSql(QStringLiteral("substr(?2, 1, 7) || '-01'"), QStringLiteral("?2"), filter),
             LedgerTotalsSql(QStringLiteral("substr(?1, 1, 7) || '-01'"), QStringLiteral("?1"), filter, false));
}

// Names are ordered without regard to case; the exact name and then the Ledger_ID settle ties, so
// each account gets a number of its own.
const char* const kByName = "row_number() OVER (ORDER BY Name COLLATE NOCASE, Name, Ledger_ID)";

// The C side: ?3 is the opening stock.
QString purchaseSideSql()
{
    // Seq sets the order of the rows: the opening stock is 0, the purchase heading 1, three
    // accounts would be 2, 3 and 4, and the sum comes last under a number far above any account's.
    // Without accounts the sum is 0, not null.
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
    // Net is debits less credits, so sales are negated to print as positive: credits of 500 and
    // debits of 20 give a Net of -480 and an amount of 480. Here the accounts start at 1, and the
    // closing stock follows the sum.
    return accountsSql(kSaleGroup) + QStringLiteral(R"(
        SELECT 'To Sale' AS "Group", NULL AS GAmount, NULL AS Name, NULL AS Amount, 0 AS Seq
        UNION ALL SELECT NULL, NULL, Name, -Net, %1 FROM M
        UNION ALL SELECT NULL, (SELECT ifnull(-sum(Net), 0) FROM M), NULL, NULL, 1000000000
        UNION ALL SELECT 'To Closing Stock', ?4, NULL, NULL, 1000000001)")
                                         .arg(QLatin1String(kByName));
}

// The amount is picked up from App().ClosingStockValue, which both ends of the period share, so it
// must be copied before the other end is valued. A failed valuation becomes a DbError, which ends
// the refill's callback at once.
Currency valued(WholeStockReading& reading)
{
    const StockValuationStatus s = reading.value();
    if (!s.ok)
        throw DbError(s.error);
    return App().ClosingStockValue;
}

// ------------------------------------------------------------------ by item

const QString kFigures = QStringLiteral("temp.\"TradingItemFigures\"");

// What an item's block reads of its kept totals at each end of the period:
// its quantities and amounts in and out, its production and consumption
// entries.
const char* const kBlockSums[] = {"InQty", "OutQty", "InAmt", "OutAmt", "ProdQty", "ProdAmt", "ConsQty", "ConsAmt"};

// One column of the figures table: its name and what fills it.
struct FigureColumn {
    QString name;
    QString value;
};

// Every item in name order (RowNo) with its quantities in and out through the
// day before From (B, ?1) and through To (U, ?2), its amounts and its
// production and consumption entries of the period (U less B), and what each
// valuation's method reads of it at its end of the period (named O_... and
// C_...): each end of the kept totals read once.
std::vector<FigureColumn> figureColumns(const StockRateFigures& opening, const StockRateFigures& closing,
                                        std::vector<ItemTotalColumn>& before, std::vector<ItemTotalColumn>& upTo)
{
    // The same sums are asked for at both ends, because each figure of the period is the later one
    // less the earlier.
    for (const char* k : kBlockSums) {
        before.push_back({QString::fromLatin1(k)});
        upTo.push_back({QString::fromLatin1(k)});
    }
    // B or U has no row for an item that has not moved by that end, hence the ifnull to 0. With 40
    // taken in before From and 100 up to To, InQ0 is 40 and InQ1 is 100, and the period's 60 is
    // worked out in itemRowsSql. Quantities are rounded to four places so that floating-point
    // remainders do not pass for stock; amounts are left unrounded.
    std::vector<FigureColumn> cols{
        {QStringLiteral("Item_No"), QStringLiteral("I.Item_No")},
        {QStringLiteral("Name"), QStringLiteral("I.Name")},
        {QStringLiteral("InQ0"), QStringLiteral("round(ifnull(B.InQty, 0), 4)")},
        {QStringLiteral("OutQ0"), QStringLiteral("round(ifnull(B.OutQty, 0), 4)")},
        {QStringLiteral("InQ1"), QStringLiteral("round(ifnull(U.InQty, 0), 4)")},
        {QStringLiteral("OutQ1"), QStringLiteral("round(ifnull(U.OutQty, 0), 4)")},
        {QStringLiteral("InAmt"), QStringLiteral("ifnull(U.InAmt, 0) - ifnull(B.InAmt, 0)")},
        {QStringLiteral("OutAmt"), QStringLiteral("ifnull(U.OutAmt, 0) - ifnull(B.OutAmt, 0)")},
        {QStringLiteral("ProdQ"), QStringLiteral("round(ifnull(U.ProdQty, 0) - ifnull(B.ProdQty, 0), 4)")},
        {QStringLiteral("ProdAmt"), QStringLiteral("ifnull(U.ProdAmt, 0) - ifnull(B.ProdAmt, 0)")},
        {QStringLiteral("ConsQ"), QStringLiteral("round(ifnull(U.ConsQty, 0) - ifnull(B.ConsQty, 0), 4)")},
        {QStringLiteral("ConsAmt"), QStringLiteral("ifnull(U.ConsAmt, 0) - ifnull(B.ConsAmt, 0)")},
    };
    // The opening method reads from B and the closing method from U. The prefixes keep their
    // columns apart when both methods need a figure of the same name.
    for (const auto& [rates, prefix, alias, totals] :
         {std::tuple{&opening, QStringLiteral("O_"), QStringLiteral("B"), &before},
          std::tuple{&closing, QStringLiteral("C_"), QStringLiteral("U"), &upTo}}) {
        // The name is copied into cols before the column is moved into totals; the other way round
        // it could already be empty.
        for (ItemTotalColumn& c : rates->totalColumns(prefix)) {
            cols.push_back({c.as, alias + u'.' + c.as});
            totals->push_back(std::move(c));
        }
        // A method that reads no price from the item itself gets no MasterPrice column, and
        // looking that figure up later gives a null value.
        if (const QString master = rates->itemColumn(); !master.isEmpty())
            cols.push_back({prefix + QStringLiteral("MasterPrice"), QStringLiteral("I.") + master});
    }
    return cols;
}

// Makes the figures table anew (its columns follow the valuation methods)
// and fills it: ?1 the day before From, ?2 To, ?3 and ?4 the first days of the
// months their totals are read by days from.
void fillFigures(Connection& c, const std::vector<FigureColumn>& cols, const std::vector<ItemTotalColumn>& before,
                 const std::vector<ItemTotalColumn>& upTo, const QDate& dayBefore, const QDate& to)
{
    QStringList names, values;
    for (const FigureColumn& f : cols) {
        names << f.name;
        values << f.value;
    }
    c.execute(QStringLiteral("DROP TABLE IF EXISTS ") + kFigures);
    c.execute(QStringLiteral("CREATE TEMP TABLE \"TradingItemFigures\" (RowNo INTEGER PRIMARY KEY, %1)").arg(names.join(u", ")));
    // Every item's kept totals at both ends: long work on big books.
    PeriodReading reading(c);
    // Starting from Item keeps the items that never moved. RowNo runs from 1 without gaps, with
    // Item_No settling equal names, and itemRowsSql relies on this to match the stock values by
    // position.
    reading.fill(QStringLiteral("Each item's figures at both ends of the period"),
                 QStringLiteral(R"(INSERT INTO %1 (RowNo, %2)
        SELECT row_number() OVER (ORDER BY I.Name COLLATE NOCASE, I.Name, I.Item_No), %3
        FROM Item I LEFT JOIN (%4) B ON B.Item_No = I.Item_No LEFT JOIN (%5) U ON U.Item_No = I.Item_No)")
                     .arg(kFigures, names.join(u", "), values.join(u", "),
                          ItemTotalsSql(before, QStringLiteral("?3"), QStringLiteral("?1")),
                          ItemTotalsSql(upTo, QStringLiteral("?4"), QStringLiteral("?2"))),
                 {dayBefore, to, TotalsMonthStart(dayBefore), TotalsMonthStart(to)});
    reading.read(QStringLiteral("Adding up each item's stock for the period"));
}

// The rows of every item's block and the two closing rows: ?1 the stock
// values as a JSON array of [opening, closing] raw amounts in RowNo order,
// ?2 and ?3 the production and consumption labels.
QString itemRowsSql()
{
    // JSON array keys start at 0, so key + 1 is the RowNo. Each item has eight Seq places and uses
    // up to six: item 1 takes 9 to 14, item 2 takes 17 to 22, and after two items the closing rows
    // are 25 and 26. With opening stock 100, goods in 500, goods out 700 and closing stock 150,
    // Gross is 700 - 500 + 150 - 100 = 250, and both totals are 850: 100 + 500 + 250 and 700 +
    // 150. A loss is added to the sale side instead, and a result of 0 takes the loss label.
    return QStringLiteral(R"(WITH V AS (SELECT key + 1 AS RowNo, json_extract(value, '$[0]') AS OpenV, json_extract(value, '$[1]') AS CloseV
                   FROM json_each(?1)),
        X AS (SELECT F.RowNo AS RowNo, F.Name AS Name,
                     round(F.InQ0 - F.OutQ0, 4) AS OpenQ, round(F.InQ1 - F.OutQ1, 4) AS CloseQ,
                     round(F.InQ1 - F.InQ0, 4) AS InQ, round(F.OutQ1 - F.OutQ0, 4) AS OutQ,
                     F.InAmt AS InAmt, F.OutAmt AS OutAmt, F.ProdQ AS ProdQ, F.ProdAmt AS ProdAmt, F.ConsQ AS ConsQ,
                     F.ConsAmt AS ConsAmt, V.OpenV AS OpenV, V.CloseV AS CloseV
              FROM V JOIN %1 F ON F.RowNo = V.RowNo),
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

} // namespace

namespace {

// Starts from a fresh account, so amounts set before the error are not passed on; the mode and the
// period stay with the error text.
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

TradingAccount ComputeTradingAccount(const QDate& from, const QDate& to)
{
    // Refused before the refill begins, so a bad period does not touch the statement table.
    if (const QString why = refused(from, to); !why.isEmpty())
        return failed(TradingMode::ByGroups, from, to, why);
    TradingAccount t;
    t.mode = TradingMode::ByGroups;
    t.from = from;
    t.to = to;
    const StatementResult r = RefillStatement(StatementTable::TradingAccount, from, to, [&](StatementRows& rows) {
        // Cleared first, so a valuation that fails cannot leave an earlier run's amount behind.
        App().ClosingStockValue = {};
        // Both ends' stock read as one long work, valued after.
        PeriodReading reading(DataEnv().Connection1());
        // The opening stock is the stock at the end of the day before From: for a period from 1
        // April it is read through 31 March.
        WholeStockReading opening(from.addDays(-1), true), closing(to, false);
        reading.stock(QStringLiteral("The opening stock"), opening);
        reading.stock(QStringLiteral("The closing stock"), closing);
        reading.read(QStringLiteral("Adding up the stock for the period"));
        // Taking the closing value last also leaves the closing stock, not the opening one, in
        // App().ClosingStockValue.
        t.openingStock = valued(opening);
        t.closingStock = valued(closing);
        // Both sides share one list of values: ?1 and ?2 are the period, ?3 the opening stock and
        // ?4 the closing stock.
        rows.addTwoSided(saleSideSql(), purchaseSideSql(),
                         {from, to, QVariant::fromValue(t.openingStock), QVariant::fromValue(t.closingStock)});
        // Must be read before the result row is added, or the profit would count as purchases. The
        // sides include the stock: a credit side of 600 with an opening stock of 100 means
        // purchases of 500, a debit side of 850 with a closing stock of 150 means sales of 700,
        // and the result is 150 + 700 - 500 - 100 = 250.
        const StatementSideTotals sides = SideTotals(StatementTable::TradingAccount);
        t.purchases = sides.credit - t.openingStock;
        t.sales = sides.debit - t.closingStock;
        t.result = t.closingStock + t.sales - t.purchases - t.openingStock;
        const Currency zero;
        const bool profit = t.result > zero;
        // A profit fills the C columns and a loss, as a positive amount, the D columns; the other
        // pair stays null. A result of exactly 0 is written as a net loss of 0.
        rows.append(QStringLiteral(R"(SELECT ?1 AS CGroup, ?2 AS CGAmount, ?3 AS DGroup, ?4 AS DGAmount, 1 AS Seq)"),
                    {profit ? QVariant(QStringLiteral("Net Profit")) : QVariant(),
                     profit ? QVariant::fromValue(t.result) : QVariant(),
                     profit ? QVariant() : QVariant(QStringLiteral("Net Loss")),
                     profit ? QVariant() : QVariant::fromValue(-t.result)});
        // The result is added to the smaller side, so both totals agree: 600 + 250 on the credit
        // side against 850 on the debit side.
        t.totals = sides;
        (profit ? t.totals.credit : t.totals.debit) += profit ? t.result : -t.result;
    });
    if (!r.ok)
        return failed(TradingMode::ByGroups, from, to, r.error);
    t.rows = r.rows;
    return t;
}

// Sets the rows, both stock values and the result; purchases, sales and totals keep their default
// values in this mode.
TradingAccount ComputeItemTradingAccount(const QDate& from, const QDate& to)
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
        const StockRateFigures opening(StockSide::Opening), closing(StockSide::Closing);
        std::vector<ItemTotalColumn> beforeSums, upToSums;
        // Also fills beforeSums and upToSums, which fillFigures needs to read the same columns, so
        // it has to run first.
        const std::vector<FigureColumn> cols = figureColumns(opening, closing, beforeSums, upToSums);
        fillFigures(c, cols, beforeSums, upToSums, before, to);

        // Each item's figures, then its opening and its closing quantity
        // valued from them: every item's opening first, as method 9 asks.
        struct Item {
            QString name;
            double openQ = 0, closeQ = 0;
            QVariantList figures;
        };
        std::vector<Item> items;
        QHash<QString, int> column;
        Currency goodsOut, goodsIn;
        {
            // The two quantities come before the table's own columns, so a column's place in
            // item.figures is its place in the statement less 2: Name is statement column 4 and
            // figure 2.
            auto st = c.prepare(QStringLiteral("SELECT round(InQ0 - OutQ0, 4), round(InQ1 - OutQ1, 4), * FROM %1 ORDER BY RowNo").arg(kFigures));
            st->bindAll({});
            for (int i = 2; i < st->columnCount(); ++i)
                column.insert(st->columnName(i), i - 2);
            // The goods in and out, read exactly (an overflowed sum is refused).
            const int inAmt = column.value(QStringLiteral("InAmt")) + 2, outAmt = column.value(QStringLiteral("OutAmt")) + 2;
            while (st->step()) {
                Item item{{}, st->value(0).toDouble(), st->value(1).toDouble(), {}};
                for (int i = 2; i < st->columnCount(); ++i)
                    item.figures << st->value(i);
                item.name = item.figures[column.value(QStringLiteral("Name"))].toString();
                goodsIn += st->money(inAmt);
                goodsOut += st->money(outAmt);
                items.push_back(std::move(item));
            }
            // Ends the read before the table is emptied below and dropped by the next run; SQLite
            // refuses to drop a table that a statement is still reading.
            st->reset();
        }
        if (items.empty())
            return; // no items: no rows at all
        auto values = [&](const StockRateFigures& rates, const QString& prefix, bool open) {
            std::vector<Currency> out;
            out.reserve(items.size());
            for (const Item& item : items) {
                // A valuation method asks for a figure by its plain name, and the prefix picks the
                // opening or the closing column. A figure the table does not have comes back as a
                // null value.
                const auto figure = [&](const QString& name) {
                    const auto at = column.find(prefix + name);
                    return at == column.end() ? QVariant() : item.figures[*at];
                };
                out.push_back(rates.value(figure, item.name, open ? item.openQ : item.closeQ));
            }
            return out;
        };
        const std::vector<Currency> openValues = values(opening, QStringLiteral("O_"), true);
        const std::vector<Currency> closeValues = values(closing, QStringLiteral("C_"), false);
        QString json;
        json.reserve(int(items.size()) * 24);
        json += u'[';
        for (size_t i = 0; i < items.size(); ++i) {
            if (i)
                json += u',';
            // The pairs must stay in the order of items, which was read by RowNo, because only the
            // position links a pair to its item in itemRowsSql.
            json += QStringLiteral("[%1,%2]").arg(openValues[i].raw()).arg(closeValues[i].raw());
            t.openingStock += openValues[i];
            t.closingStock += closeValues[i];
        }
        json += u']';
        rows.append(itemRowsSql(), {json, App().ProductionLabelInTradingAccount, App().ConsumptionLabelInTradingAccount});
        // The grand result: goods out less goods in of every item, plus
        // the closing less the opening stock.
        t.result = goodsOut - goodsIn + t.closingStock - t.openingStock;
        // Has to follow the append, which reads this table. Only the rows go; the next run drops
        // the table and makes it with its own columns.
        c.execute(QStringLiteral("DELETE FROM ") + kFigures);
    });
    if (!r.ok)
        return failed(TradingMode::ByItem, from, to, r.error);
    t.rows = r.rows;
    return t;
}

// Only the rows and the period are taken over, not ok or the error, so a failed account would come
// out as a statement without rows.
BuiltStatement TradingAccountPrint(const TradingAccount& t, TaxNumberChoice taxNumbers)
{
    BuiltStatement s;
    s.rows = t.rows;
    s.from = t.from;
    s.to = t.to;
    s.taxNumbers = taxNumbers;
    return s;
}

// Gives the same statement without computing anything: the period and the tax number choice, with
// no rows.
BuiltStatement EmptyTradingAccountPrint(const QDate& from, const QDate& to, TaxNumberChoice taxNumbers)
{
    BuiltStatement s;
    s.from = from;
    s.to = to;
    s.taxNumbers = taxNumbers;
    return s;
}

} // namespace korvana
