/*
 * Computes the profit and loss account and the balance sheet for a period and writes their rows to
 * the statement tables. Both work inside a RefillStatement callback: readPeriod fills the
 * temporary table FinalLedgerSums with one row per ledger and values the stock if asked, then the
 * group lists, stock lines and net result are appended in display order. Ledger sums are signed,
 * debit above zero and credit below, and sideSql turns the side it lists positive. FinalLedgerSums
 * must not be queried before readPeriod returns, and each run replaces its contents.
 */
#include "finalaccounts.h"

#include "core/appstate.h"
#include "core/converters.h"
#include "platform/db/dataenvironment.h"
#include "reports/statements/stockvaluation.h"
#include "reports/trialbalance/trialbalance.h"

namespace korvana {

namespace {

constexpr int kSaleGroup = 15;
constexpr int kPurchaseGroup = 16;
constexpr int kProfitTransferLedger = 4;

QVariant money(const Currency& c) { return QVariant::fromValue(c); }

// Which groups the profit and loss account lists, by ShowSalePurchaseInProfitLoss.
QString listedGroups(std::int32_t showSalePurchase)
{
    // Each result is a complete SQL condition: 1 lets all groups through and 0 none.
    // ComputeProfitAndLoss also wraps it in NOT (...) to find the groups left out, so it must stay
    // valid when negated.
    if (showSalePurchase == 1)
        return QStringLiteral("1");
    if (showSalePurchase == 0)
        return QStringLiteral("Group_ID NOT IN (%1, %2)").arg(kSaleGroup).arg(kPurchaseGroup);
    return QStringLiteral("0");
}

// One side's entries over FinalLedgerSums, as StatementRows::addTwoSided
// takes them ("Group", GAmount, Name, Amount, Seq): the groups of the group
// types `types` ("1, 2") whose column `amount` (Bal or Move) sums, times
// `sign` (1 debit, -1 credit), above 0 and that `listed` (an SQL condition
// on Group_ID) lets through, each followed, with ?1, by its ledgers not at
// 0 or, when it has more than ?2 ledgers (?2 not 0), by the line ?3.
// Amounts are times `sign`.
QString sideSql(const char* amount, const char* types, int sign, const QString& listed = QStringLiteral("1"))
{
    // Gr nets each group first, so a group appears on one side at most, and on neither when it
    // nets to 0. Ledgers at 80 and -30 make a debit group of 50, with both listed under it, the
    // second as -30. Ledgers at 0 are not listed but do count towards the limit ?2. In the order,
    // Group_ID stands before Kind so that two groups of the same name do not mix, and Kind puts
    // the heading (0) above its lines (1).
    return QStringLiteral(R"(
        WITH Gr AS (SELECT Group_ID, GroupName, Priority, sum(%1) AS Net, count(*) AS Ledgers,
                           (?2 <> 0 AND count(*) > ?2) AS Long
                    FROM temp.FinalLedgerSums WHERE GroupType IN (%2) AND %4
                    GROUP BY Group_ID HAVING %3 * sum(%1) > 0)
        SELECT "Group", GAmount, Name, Amount,
               row_number() OVER (ORDER BY Priority, GName COLLATE NOCASE, GName, Group_ID, Kind,
                                           LName COLLATE NOCASE, LName, Ledger_ID) AS Seq
        FROM (
            SELECT GroupName AS "Group", %3 * Net AS GAmount, NULL AS Name, NULL AS Amount,
                   Priority, GroupName AS GName, Group_ID, 0 AS Kind, NULL AS LName, NULL AS Ledger_ID
            FROM Gr
            UNION ALL
            SELECT NULL, NULL, S.Name, %3 * S.%1, Gr.Priority, Gr.GroupName, Gr.Group_ID, 1, S.Name, S.Ledger_ID
            FROM Gr JOIN temp.FinalLedgerSums S ON S.Group_ID = Gr.Group_ID
            WHERE ?1 AND NOT Gr.Long AND S.%1 <> 0
            UNION ALL
            SELECT NULL, NULL, ?3, NULL, Priority, GroupName, Group_ID, 1, NULL, NULL
            FROM Gr WHERE ?1 AND Long))")
        .arg(QLatin1String(amount), QLatin1String(types))
        .arg(sign)
        .arg(listed);
}

// A side's entries as the debit columns of appended rows (the vertical layout).
QString asDebitColumns(const QString& side)
{
    // The vertical layout uses one pair of columns for both halves, so credit groups land in the
    // debit columns too. Seq is passed through to keep the side's order.
    return QStringLiteral(R"(SELECT "Group" AS DGroup, GAmount AS DGAmount, Name AS DName, Amount AS DAmount, Seq FROM (%1))")
        .arg(side);
}

// One appended row of given columns (each bound), in the order given.
void appendRow(StatementRows& rows, const QStringList& columns, const QVariantList& values)
{
    // The two lists must be equally long, since value i is bound to ?i+1 under column i. Column
    // names go into the SQL text unbound, so they must be fixed names and not data.
    QStringList select;
    for (int i = 0; i < columns.size(); ++i)
        select << QStringLiteral("?%1 AS %2").arg(i + 1).arg(columns[i]);
    rows.append(QStringLiteral("SELECT %1, 1 AS Seq").arg(select.join(u", ")), values);
}

// Rows of one column pair (caption, amount) each, in order.
void appendPairs(StatementRows& rows, const QString& captionColumn, const QString& amountColumn,
                 const QList<std::pair<QString, QVariant>>& pairs)
{
    QStringList select;
    QVariantList values;
    for (const auto& [caption, amount] : pairs) {
        // Earlier pairs have put two values each into the list, so the second pair becomes ?3 and
        // ?4 with Seq 2. At least one pair is needed, or the joined SQL is empty.
        const int n = int(values.size());
        select << QStringLiteral("SELECT ?%1 AS %3, ?%2 AS %4, %5 AS Seq")
                      .arg(n + 1)
                      .arg(n + 2)
                      .arg(captionColumn, amountColumn)
                      .arg(select.size() + 1);
        values << caption << amount;
    }
    rows.append(select.join(QStringLiteral(" UNION ALL ")), values);
}

// The stock value its reading gives by the opening or closing method.
Currency valueStock(WholeStockReading& reading, bool opening)
{
    const StockValuationStatus valued = reading.value();
    // The exception leaves the whole refill callback, so no statement goes on with a stock figure
    // missing.
    if (!valued.ok)
        throw DbError(QStringLiteral("The %1 stock could not be valued: %2")
                          .arg(opening ? QStringLiteral("opening") : QStringLiteral("closing"), valued.error));
    // The figure comes back through the shared ClosingStockValue, for the opening stock as well,
    // so it has to be copied out before the next valuation replaces it.
    return App().ClosingStockValue;
}

// Fills FinalLedgerSums for the period and, with `stock`, values the stock
// on the day before From (S0) and on To (S1), both read with the ledgers'
// sums as one long work.
void readPeriod(Connection& c, const QDate& from, const QDate& to, bool balances, bool stock, FinalAccountFigures& f)
{
    PeriodReading reading(c);
    FillFinalLedgerSums(reading, c, from, to, balances);
    // Both readings are valued after read() has run, so they are declared here and not inside the
    // block that fills them.
    std::optional<WholeStockReading> opening, closing;
    if (stock) {
        // The opening stock is that at the end of the day before: a period from 1 April takes the
        // stock of 31 March.
        reading.stock(QStringLiteral("The opening stock"), opening.emplace(from.addDays(-1), true));
        reading.stock(QStringLiteral("The closing stock"), closing.emplace(to, false));
    }
    reading.read(QStringLiteral("Adding up the ledgers and the stock for the period"));
    if (stock) {
        // Valuing the closing stock last leaves the shared ClosingStockValue at S1.
        f.S0 = valueStock(*opening, true);
        f.S1 = valueStock(*closing, false);
    }
}

// Net figures with debit above zero: G is the balance and N the period's movement of the ledgers
// in group types 3 and 4, and W is the balance of kProfitTransferLedger. N is empty when none of
// those ledgers moved.
struct Sums {
    Currency G;
    std::optional<Currency> N;
    Currency W;
};

Sums readSums(Connection& c)
{
    // The CASE gives null for ledgers outside its test, which sum passes over, and ifnull covers
    // an empty table. After a fill without balances Bal is 0 in every row, so G and W come out as
    // 0.
    auto st = c.prepare(QStringLiteral(R"(SELECT ifnull(sum(CASE WHEN GroupType IN (3, 4) THEN Bal END), 0),
                                                 ifnull(sum(CASE WHEN GroupType IN (3, 4) THEN Move END), 0),
                                                 ifnull(sum(CASE WHEN GroupType IN (3, 4) THEN MoveLines END), 0),
                                                 ifnull(sum(CASE WHEN Ledger_ID = ?1 THEN Bal END), 0)
                                          FROM temp.FinalLedgerSums)"));
    st->bindAll({kProfitTransferLedger});
    Sums s;
    if (st->step()) {
        s.G = st->money(0);
        // The number of lines decides, not the sum: debits of 50 against credits of 50 give N = 0,
        // while no lines at all leave N empty.
        if (st->int64(2) != 0)
            s.N = st->money(1);
        s.W = st->money(3);
    }
    st->reset();
    return s;
}

// An empty text means the dates can be used. From and To on the same day pass.
QString datesError(const QDate& from, const QDate& to)
{
    if (!from.isValid() || !to.isValid())
        return QStringLiteral("The statement needs a valid From and To date.");
    if (to < from)
        return QStringLiteral("The To date is before the From date.");
    return {};
}

// Starts from a fresh FinalAccount, so figures half filled by a failed run are not handed out with
// the error.
FinalAccount failed(const QString& error)
{
    FinalAccount a;
    a.ok = false;
    a.error = error;
    return a;
}

// The net result's breakdown, caption and amount, in order.
QList<std::pair<QString, QVariant>> breakdown(const FinalAccountFigures& f)
{
    const Currency zero;
    // Opening and Current both need N; without it their captions stay and their amounts are null.
    auto when = [&](auto amount) { return f.N ? money(amount(*f.N)) : QVariant(); };
    // R is debit-positive, so a profit is turned over to show above zero, and R = 0 counts as a
    // profit. With S0 100, S1 120, G -200 and N -50, Opening is 100 - (-200 + 50) = 250 and
    // Current is 120 - 100 + 50 = 70. The loss lines use the opposite signs.
    if (f.R <= zero)
        return {{QStringLiteral("Net Profit"), money(-f.R)},
                {QStringLiteral("Opening"), when([&](Currency n) { return f.S0 - (f.G - n); })},
                {QStringLiteral("Current"), when([&](Currency n) { return f.S1 - f.S0 - n; })},
                {QStringLiteral("Profit Transfered"), money(f.W)}};
    return {{QStringLiteral("Net Loss"), money(f.R)},
            {QStringLiteral("Opening"), when([&](Currency n) { return f.G - n; })},
            {QStringLiteral("Current"), when([&](Currency n) { return f.S0 + n - f.S1; })},
            {QStringLiteral("Less Transfered"), money(-f.W)}};
}

} // namespace

FinalAccountSettings CurrentFinalAccountSettings()
{
    // The values are copied, so a computation that is handed them does not see later changes to
    // the application's settings.
    const AppState& a = App();
    FinalAccountSettings s;
    s.stockInProfitLoss = a.StockInProfitLoss;
    s.showSalePurchase = a.ShowSalePurchaseInProfitLoss;
    s.verticalBalanceSheet = a.VerticalBalanceSheet;
    s.maxLedgers = a.MaxNoInBalanceSheet;
    s.longListMessage = a.MessageInBalanceSheet;
    s.showProfitDetail = a.ShowProfitDetailInBalanceSheet;
    return s;
}

// With balances, the rows are the ledgers that have any line up to To, and those without movement
// in the period get 0 for it. Without balances, only ledgers that moved are stored and Bal is 0. A
// ledger whose group is not found stays in with a null GroupType, so the group lists pass over it
// while a lookup by Ledger_ID still finds it.
void FillFinalLedgerSums(PeriodReading& reading, Connection& c, const QDate& from, const QDate& to, bool balances)
{
    c.execute(QStringLiteral(R"(CREATE TEMP TABLE IF NOT EXISTS FinalLedgerSums (
        Ledger_ID INTEGER PRIMARY KEY, Name TEXT, Group_ID INTEGER, GroupType INTEGER, Priority INTEGER, GroupName TEXT,
        Bal INTEGER, BalLines INTEGER, Move INTEGER, MoveLines INTEGER))"));
    // A temporary table lasts as long as its connection, so the rows of the run before are still
    // there.
    c.execute(QStringLiteral("DELETE FROM temp.FinalLedgerSums"));
    // ?1 the To date, ?2 the day before From.
    const QString movements = LedgerMovementsSql(QStringLiteral("?1"), QStringLiteral("?2"));
    // The INSERT names no columns, so both queries must deliver the table's ten columns in the
    // order of its CREATE statement.
    const QString sums = balances ? QStringLiteral(R"(WITH B AS (%1), P AS (%2)
        SELECT X.Ledger_ID, X.Name, X.Group_ID, G.GroupType, G.Priority, G.Name, B.Net, B.Lines,
               ifnull(P.Net, 0), ifnull(P.Lines, 0)
        FROM B JOIN Ledger X ON X.Ledger_ID = B.Ledger_ID
        LEFT JOIN Group1 G ON G.Group_ID = X.Group_ID
        LEFT JOIN P ON P.Ledger_ID = B.Ledger_ID
        WHERE B.Lines > 0)")
                                              .arg(LedgerSumsSql(QStringLiteral("?1")), movements)
                                  : QStringLiteral(R"(WITH P AS (%1)
        SELECT X.Ledger_ID, X.Name, X.Group_ID, G.GroupType, G.Priority, G.Name, 0, 0, P.Net, P.Lines
        FROM P JOIN Ledger X ON X.Ledger_ID = P.Ledger_ID
        LEFT JOIN Group1 G ON G.Group_ID = X.Group_ID
        WHERE P.Lines > 0)")
                                              .arg(movements);
    reading.fill(QStringLiteral("Each ledger's balance and movements"), QStringLiteral("INSERT INTO temp.FinalLedgerSums ") + sums,
                 {to, from.addDays(-1)});
}

FinalAccount ComputeProfitAndLoss(const QDate& from, const QDate& to, bool withLedgers, const FinalAccountSettings& s)
{
    if (const QString e = datesError(from, to); !e.isEmpty())
        return failed(e);
    FinalAccount a;
    FinalAccountFigures& f = a.figures;
    const StatementResult r = RefillStatement(StatementTable::ProfitLoss, from, to, [&](StatementRows& rows) {
        Connection& c = DataEnv().Connection1();
        // Cleared first, so a run that values no stock does not leave an earlier run's figure
        // behind.
        App().ClosingStockValue = Currency();
        // With any other showSalePurchase no group is listed and no stock is valued, so the result
        // rests on the movements alone.
        const bool stock = s.stockInProfitLoss == 1 && (s.showSalePurchase == 0 || s.showSalePurchase == 1);
        readPeriod(c, from, to, false, stock, f); // the period's movements alone
        const QString listed = listedGroups(s.showSalePurchase);
        // The limit of 0 turns the shortening off: however many ledgers a group has, they are
        // listed when withLedgers is set.
        rows.addTwoSided(sideSql("Move", "3, 4", 1, listed), sideSql("Move", "3, 4", -1, listed), {withLedgers, 0, QString()});

        // Groups left out of the lists: the sale and purchase amounts.
        auto st = c.prepare(QStringLiteral(R"(SELECT ifnull(sum(CASE WHEN Group_ID = ?1 THEN -Move END), 0),
                                                     ifnull(sum(CASE WHEN Group_ID = ?2 THEN Move END), 0)
                                              FROM temp.FinalLedgerSums WHERE GroupType IN (3, 4) AND NOT (%1))")
                                .arg(listed));
        st->bindAll({kSaleGroup, kPurchaseGroup});
        if (st->step()) {
            // Sales are a credit movement, so -500 in the table becomes a sale of 500, while
            // purchases keep their sign. When all groups are listed the negated condition matches
            // nothing and both amounts are 0.
            f.sale = st->money(0);
            f.purchase = st->money(1);
        }
        st->reset();

        if (stock) {
            if (s.showSalePurchase == 0) {
                // Sale 500, closing stock 120, purchase 300 and opening stock 100 give 220, a
                // gross profit on the credit side. With a sale of 200 the result is -80, shown as
                // a gross loss of 80 on the debit side.
                const Currency gross = f.sale + f.S1 - f.purchase - f.S0;
                if (gross < Currency())
                    appendRow(rows, {QStringLiteral("DGroup"), QStringLiteral("DGAmount")}, {QStringLiteral("Gross Loss"), money(-gross)});
                else
                    appendRow(rows, {QStringLiteral("CGroup"), QStringLiteral("CGAmount")}, {QStringLiteral("Gross Profit"), money(gross)});
            } else {
                // Both stocks go into one row, closing on the credit side and opening on the debit
                // side.
                appendRow(rows, {QStringLiteral("CGroup"), QStringLiteral("CGAmount"), QStringLiteral("DGroup"), QStringLiteral("DGAmount")},
                          {QStringLiteral("Closing Stock"), money(f.S1), QStringLiteral("Opening Stock"), money(f.S0)});
            }
        }
        const Sums sums = readSums(c);
        f.G = sums.G;
        f.N = sums.N;
        f.W = sums.W;
        // Opening stock 100, N -50 and closing stock 120 give -70, a net profit of 70. It goes on
        // the debit side here, opposite to its side in the balance sheet. A period without
        // movements counts as N = 0.
        f.R = f.S0 + (f.N.value_or(Currency()) - f.S1);
        if (f.R <= Currency())
            appendRow(rows, {QStringLiteral("DGroup"), QStringLiteral("DGAmount")}, {QStringLiteral("Net Profit"), money(-f.R)});
        else
            appendRow(rows, {QStringLiteral("CGroup"), QStringLiteral("CGAmount")}, {QStringLiteral("Net Loss"), money(f.R)});
    });
    if (!r.ok)
        return failed(r.error);
    a.rows = r.rows;
    return a;
}

FinalAccount ComputeBalanceSheet(const QDate& from, const QDate& to, bool withLedgers, const FinalAccountSettings& s)
{
    if (const QString e = datesError(from, to); !e.isEmpty())
        return failed(e);
    FinalAccount a;
    a.vertical = s.verticalBalanceSheet == 1;
    FinalAccountFigures& f = a.figures;
    const Currency zero;
    const StatementResult r = RefillStatement(StatementTable::BalanceSheet, from, to, [&](StatementRows& rows) {
        Connection& c = DataEnv().Connection1();
        // G, N, W, S0, S1, R and D, the same for both layouts.
        App().ClosingStockValue = zero;
        const bool stock = s.stockInProfitLoss == 1;
        readPeriod(c, from, to, true, stock, f);
        // Bound as ?1 to ?3 of sideSql, so the order matters; both sides and both layouts share
        // the list.
        const QVariantList params{withLedgers, s.maxLedgers, s.longListMessage};
        const Sums sums = readSums(c);
        f.G = sums.G;
        f.N = sums.N;
        f.W = sums.W;
        // This result starts from the balances G, not from the period's movement N. With G -200,
        // S1 120, W 0 and S0 100 it is -220, a net profit of 220.
        f.R = f.G - f.S1 + f.W + f.S0;
        // No opening difference counts as zero. The opening stock is added when stock is used, so
        // a difference of -100 against a stock of 100 leaves D at 0 and no line is shown.
        f.D = GetOpeningBalDiff(c).value_or(zero) + (stock ? f.S0 : zero);
        const bool detail = withLedgers && s.showProfitDetail == 1;

        if (!a.vertical) {
            rows.addTwoSided(sideSql("Bal", "1, 2", 1), sideSql("Bal", "1, 2", -1), params);
            if (stock)
                appendRow(rows, {QStringLiteral("DGroup"), QStringLiteral("DGAmount")}, {QStringLiteral("Closing Stock"), money(f.S1)});
            const bool profit = f.R <= zero;
            // The letter picks the set of columns: C gives CGroup and CGAmount, and for the detail
            // CName and CAmount, so the breakdown stays under its result.
            const QChar side = profit ? u'C' : u'D';
            appendRow(rows, {side + QStringLiteral("Group"), side + QStringLiteral("GAmount")},
                      {profit ? QStringLiteral("Net Profit") : QStringLiteral("Net Loss"), money(profit ? -f.R : f.R)});
            if (detail)
                appendPairs(rows, side + QStringLiteral("Name"), side + QStringLiteral("Amount"), breakdown(f));
            if (f.D > zero)
                appendRow(rows, {QStringLiteral("CGroup"), QStringLiteral("CGAmount")}, {QStringLiteral("Opening Difference"), money(f.D)});
            else if (f.D < zero)
                appendRow(rows, {QStringLiteral("DGroup"), QStringLiteral("DGAmount")}, {QStringLiteral("Opening Difference"), money(-f.D)});
            // The horizontal layout ends here. It shows a result of zero as a net profit of 0,
            // whereas the vertical one below prints no result line for it.
            return;
        }

        // The two halves' group totals, in one read.
        Currency sources, applications;
        {
            // Nets by group before splitting by sign, as sideSql does, so each total matches the
            // headings listed in its half: groups at -70, 30 and -20 give sources of 90 and
            // applications of 30.
            auto st = c.prepare(QStringLiteral(R"(SELECT ifnull(sum(CASE WHEN Net < 0 THEN -Net END), 0),
                                                         ifnull(sum(CASE WHEN Net > 0 THEN Net END), 0)
                                                  FROM (SELECT sum(Bal) AS Net FROM temp.FinalLedgerSums
                                                        WHERE GroupType IN (1, 2) GROUP BY Group_ID))"));
            st->bindAll({});
            if (st->step()) {
                sources = st->money(0);
                applications = st->money(1);
            }
            st->reset();
        }
        const QStringList group{QStringLiteral("DGroup"), QStringLiteral("DGAmount")};
        // Adds the result to the half's total as well as printing it, so it has to run before that
        // half's Total row is appended.
        auto profitLines = [&](Currency& total) {
            const bool profit = f.R < zero;
            appendRow(rows, group, {profit ? QStringLiteral("Net Profit") : QStringLiteral("Net Loss"), money(profit ? -f.R : f.R)});
            total += profit ? -f.R : f.R;
            if (detail)
                appendPairs(rows, QStringLiteral("DName"), QStringLiteral("DAmount"), breakdown(f));
        };
        appendRow(rows, {QStringLiteral("DGroup")}, {QStringLiteral("Sources of Funds")});
        rows.append(asDebitColumns(sideSql("Bal", "1, 2", -1)), params);
        if (f.R < zero)
            profitLines(sources);
        if (f.D > zero) {
            appendRow(rows, group, {QStringLiteral("Opening Difference"), money(f.D)});
            sources += f.D;
        }
        appendRow(rows, group, {QStringLiteral("Total"), money(sources)});
        // Three rows with an empty caption part the halves; Seq keeps them above the second
        // heading.
        rows.append(QStringLiteral("SELECT '' AS DGroup, 1 AS Seq UNION ALL SELECT '', 2 UNION ALL SELECT '', 3 "
                                   "UNION ALL SELECT 'Applications of Funds', 4"));
        rows.append(asDebitColumns(sideSql("Bal", "1, 2", 1)), params);
        if (stock) {
            appendRow(rows, group, {QStringLiteral("Closing Stock"), money(f.S1)});
            applications += f.S1;
        }
        if (f.R > zero)
            profitLines(applications);
        if (f.D < zero) {
            appendRow(rows, group, {QStringLiteral("Opening Difference"), money(-f.D)});
            // D is below zero here, so subtracting it raises the total: -40 adds the same 40 that
            // the line above shows.
            applications -= f.D;
        }
        appendRow(rows, group, {QStringLiteral("Total"), money(applications)});
    });
    if (!r.ok)
        return failed(r.error);
    a.rows = r.rows;
    return a;
}

} // namespace korvana
