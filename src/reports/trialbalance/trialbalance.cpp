#include "trialbalance.h"

#include "core/appstate.h"
#include "core/converters.h"
#include "platform/db/dataenvironment.h"
#include "posting/balances.h"
#include "reports/statements/stockvaluation.h"

#include <cmath>
#include <limits>
#include <optional>

namespace korvana {

namespace {

const QDate kOpeningEntriesDay(1901, 1, 1);

} // namespace

QString LedgerSumsSql(const QString& day)
{
    // Its month totals before the month read by days, summed in the order
    // of their key (no sort of every month), and its day totals of that month
    // up to the day (none when the day ends its month).
    return QStringLiteral(R"(
        SELECT Ledger_ID, sum(Net) AS Net, sum(Lines) AS Lines FROM (
            SELECT M.Ledger_ID, sum(M.Debit) - sum(M.Credit) AS Net, sum(M.Lines) AS Lines FROM LedgerMonthTotal M
            WHERE M.Date1 < %2 GROUP BY M.Ledger_ID
            UNION ALL
            SELECT D.Ledger_ID, sum(D.Debit) - sum(D.Credit), sum(D.Lines) FROM LedgerDayTotal D
            WHERE D.Date1 >= %2 AND D.Date1 <= %1 GROUP BY D.Ledger_ID)
        GROUP BY Ledger_ID)")
        .arg(day, TotalsMonthStartSql(day));
}

QString LedgerMovementsSql(const QString& day, const QString& before)
{
    // The month totals from the month `before` is read by days up to the
    // month `day` is read by days, the day totals of `day`'s reading, less
    // those of `before`'s: over whole months (a year from its first day to
    // its last) only month totals.
    return QStringLiteral(R"(
        SELECT Ledger_ID, sum(Net) AS Net, sum(Lines) AS Lines FROM (
            SELECT M.Ledger_ID, sum(M.Debit) - sum(M.Credit) AS Net, sum(M.Lines) AS Lines FROM LedgerMonthTotal M
            WHERE M.Date1 >= %4 AND M.Date1 < %3 GROUP BY M.Ledger_ID
            UNION ALL
            SELECT D.Ledger_ID, sum(D.Debit) - sum(D.Credit), sum(D.Lines) FROM LedgerDayTotal D
            WHERE D.Date1 >= %3 AND D.Date1 <= %1 GROUP BY D.Ledger_ID
            UNION ALL
            SELECT D.Ledger_ID, sum(D.Credit) - sum(D.Debit), -sum(D.Lines) FROM LedgerDayTotal D
            WHERE D.Date1 >= %4 AND D.Date1 <= %2 GROUP BY D.Ledger_ID)
        GROUP BY Ledger_ID)")
        .arg(day, before, TotalsMonthStartSql(day), TotalsMonthStartSql(before));
}

std::optional<Currency> GetOpeningBalDiff(Connection& c)
{
    // From the kept day totals of the opening entries' day.
    return c.moneyScalar(QStringLiteral("SELECT sum(Debit) - sum(Credit) FROM LedgerDayTotal WHERE Date1 = ?"),
                         {kOpeningEntriesDay});
}

// The groups and ledgers, one row each, in the listed order (Seq).
QString TrialBalanceRowsSql(bool interval)
{
    return QStringLiteral(R"(WITH B AS (%1)%2,
        L AS (SELECT X.Ledger_ID, X.Name, X.Phone, X.Group_ID, B.Net, %3 AS Mv
              FROM B JOIN Ledger X ON X.Ledger_ID = B.Ledger_ID %4
              WHERE B.Lines > 0),
        G AS (SELECT G.Group_ID, G.Name, sum(L.Net) AS Net, max(L.Net <> 0) AS Held
              FROM L JOIN Group1 G ON G.Group_ID = L.Group_ID
              WHERE ?2 IS NULL OR G.Name = ?2
              GROUP BY G.Group_ID),
        Listed AS (SELECT * FROM G WHERE Net <> 0 OR (?9 AND Held))
        SELECT "Group", Name, Debit, Credit, DebitInt, CreditInt,
               row_number() OVER (ORDER BY GName COLLATE NOCASE, GName, Group_ID, "Group" DESC,
                                           LName COLLATE NOCASE, LName, Ledger_ID) AS Seq
        FROM (
            SELECT 1 AS "Group", Name, max(Net, 0) AS Debit, max(-Net, 0) AS Credit, NULL AS DebitInt, NULL AS CreditInt,
                   Name AS GName, Group_ID, NULL AS LName, NULL AS Ledger_ID
            FROM Listed
            UNION ALL
            SELECT 0, CASE WHEN ?8 THEN substr(ifnull(L.Name, '') || '   ' || ifnull(L.Phone, ''), 1, 50) ELSE L.Name END,
                   max(L.Net, 0), max(-L.Net, 0), %5, %6, G.Name, G.Group_ID, L.Name, L.Ledger_ID
            FROM Listed G JOIN L ON L.Group_ID = G.Group_ID
            WHERE ?9
              AND (?7 OR L.Net <> 0)
              AND (L.Net <= 0 OR ((?3 IS NULL OR L.Net <= ?3) AND (?4 IS NULL OR L.Net >= ?4)))
              AND (L.Net >= 0 OR ((?5 IS NULL OR -L.Net <= ?5) AND (?6 IS NULL OR -L.Net >= ?6)))))")
        .arg(LedgerSumsSql(QStringLiteral("?1")),
             interval ? QStringLiteral(",\n        P AS (%1)").arg(LedgerMovementsSql(QStringLiteral("?1"), QStringLiteral("?10"))) : QString(),
             interval ? QStringLiteral("CASE WHEN ?11 THEN ifnull(P.Net, 0) ELSE 0 END") : QStringLiteral("0"),
             interval ? QStringLiteral("LEFT JOIN P ON P.Ledger_ID = B.Ledger_ID") : QString(),
             interval ? QStringLiteral("CASE WHEN L.Mv > 0 THEN L.Mv END") : QStringLiteral("NULL"),
             interval ? QStringLiteral("CASE WHEN L.Mv <= 0 THEN -L.Mv END") : QStringLiteral("NULL"));
}

namespace {

// A pair of rows named `name` (a heading, then its detail) with `amount` on
// its side: debit when positive, else credit.
void addPair(StatementRows& rows, const QString& name, const Currency& amount)
{
    const Currency zero;
    rows.append(QStringLiteral(R"(SELECT 1 AS "Group", ?1 AS Name, ?2 AS Debit, ?3 AS Credit, 1 AS Seq
                                  UNION ALL SELECT 0, ?1, ?2, ?3, 2)"),
                {name, QVariant::fromValue(amount > zero ? amount : zero),
                 QVariant::fromValue(amount < zero ? -amount : zero)});
}

QVariant limitParam(const QString& text)
{
    const std::optional<Currency> l = TrialBalanceLimit(text);
    return l ? QVariant::fromValue(*l) : QVariant();
}

} // namespace

std::optional<Currency> TrialBalanceLimit(const QString& text)
{
    const double n = LeadingNumber(text);
    if (!(n > 0))
        return std::nullopt;
    // Beyond any amount the books can hold: no balance is above it.
    if (!std::isfinite(n) || n >= double(std::numeric_limits<std::int64_t>::max() / Currency::kScale))
        return std::nullopt;
    return Currency::fromDouble(n);
}

QDate TrialBalanceDate(const TrialBalanceOptions& o)
{
    return o.mode == TrialBalanceMode::Opening ? o.from.addDays(-1) : o.to;
}

TrialBalance BuildTrialBalance(const TrialBalanceOptions& o)
{
    TrialBalance tb;
    tb.options = o;
    if (!o.from.isValid() || !o.to.isValid()) {
        tb.ok = false;
        tb.error = QStringLiteral("A trial balance needs a valid From and To date.");
        return tb;
    }
    tb.balanceDate = TrialBalanceDate(o);
    const bool ledgers = o.detail == TrialBalanceDetail::Ledgers;
    const bool oneGroup = ledgers && !o.group.isEmpty();
    const bool interval = o.mode == TrialBalanceMode::Interval;

    const StatementResult r = RefillStatement(StatementTable::TrialBalance, o.from, o.to, [&](StatementRows& rows) {
        Connection& c = DataEnv().Connection1();
        const QDate before = o.from.addDays(-1);
        QVariantList params{tb.balanceDate,         oneGroup ? QVariant(o.group) : QVariant(),
                            limitParam(o.maxDebit), limitParam(o.minDebit),
                            limitParam(o.maxCredit), limitParam(o.minCredit),
                            o.showNil,              o.showPhone,
                            ledgers};
        if (interval)
            params << before << (o.from <= o.to);
        // The ledgers' balances and the opening stock (a group's balance
        // alone has none) read as one long work.
        PeriodReading reading(c);
        reading.fill(QStringLiteral("Each ledger's balance"), rows.appendSql(TrialBalanceRowsSql(interval)), params);
        std::optional<WholeStockReading> openingStock;
        if (!oneGroup)
            reading.stock(QStringLiteral("The opening stock"), openingStock.emplace(before, true));
        reading.read(QStringLiteral("Adding up the ledgers and the stock for the period"));
        // The totals are the group rows' (a ledger row never adds to them).
        auto st = c.prepare(QStringLiteral(R"(SELECT ifnull(sum(Debit), 0), ifnull(sum(Credit), 0) FROM temp."%1" WHERE "Group" = 1)")
                                .arg(StatementTableName(StatementTable::TrialBalance)));
        st->bindAll({});
        if (st->step()) {
            tb.debitTotal = st->money(0);
            tb.creditTotal = st->money(1);
        }
        st->reset();
        if (oneGroup)
            return; // one group's balance alone: no stock, no difference

        const StockValuationStatus valued = openingStock->value();
        if (!valued.ok)
            throw DbError(QStringLiteral("The opening stock could not be valued: %1").arg(valued.error));
        const Currency zero;
        tb.openingStock = App().ClosingStockValue;
        if (tb.openingStock != zero) {
            addPair(rows, QStringLiteral("Opening Stock"), tb.openingStock);
            if (tb.openingStock > zero)
                tb.debitTotal += tb.openingStock;
            else
                tb.creditTotal -= tb.openingStock;
        }
        tb.openingDifference = GetOpeningBalDiff(c);
        // No opening entry counts as a difference of 0, so the stock still
        // gets its counter-entry and the totals agree.
        const Currency s = tb.openingStock + tb.openingDifference.value_or(zero);
        if (s != zero) {
            // The difference stands against the stock and the entries: on
            // the credit side when they lean to the debit.
            addPair(rows, QStringLiteral("Opening Balance Difference"), -s);
            if (s > zero)
                tb.creditTotal += s;
            else
                tb.debitTotal -= s;
        }
    });
    if (!r.ok) {
        TrialBalance failed;
        failed.ok = false;
        failed.error = r.error;
        failed.options = o;
        failed.balanceDate = tb.balanceDate;
        return failed;
    }
    tb.rows = r.rows;
    return tb;
}

Currency GetLedgerBalanceInPeriod(Connection& c, std::int32_t ledgerId, const QDate& from, const QDate& to)
{
    if (!from.isValid() || !to.isValid())
        throw DbError(QStringLiteral("A balance needs a valid date."));
    if (from > to)
        return {};
    return LedgerBalanceOn(c, ledgerId, to) - LedgerBalanceBefore(c, ledgerId, from);
}

BuiltStatement TrialBalancePrint(const TrialBalance& tb)
{
    BuiltStatement s;
    s.rows = tb.rows;
    s.from = tb.options.from;
    s.to = tb.options.to;
    s.mode = tb.options.mode;
    s.debitTotal = tb.debitTotal;
    s.creditTotal = tb.creditTotal;
    return s;
}

BuiltStatement EmptyTrialBalancePrint(TrialBalanceMode mode, const QDate& from, const QDate& to)
{
    BuiltStatement s;
    s.from = from;
    s.to = to;
    s.mode = mode;
    return s;
}

} // namespace korvana
