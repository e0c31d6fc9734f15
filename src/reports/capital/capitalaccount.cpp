/*
 * Builds the capital account of a period in a work table, then sums it or hands it on for
 * printing. ComputeCapitalAccount checks the dates and has RefillStatement fill the table from the
 * SELECT of CapitalAccountRowsSql; its result carries a stamp of the rows, not the rows
 * themselves. CapitalAccountTotals therefore reads the table again, and only while it still holds
 * the rows of that stamp.
 */
#include "capitalaccount.h"

#include "platform/db/dataenvironment.h"
#include "posting/balances.h"

namespace korvana {

namespace {

constexpr int kCapitalGroup = 3;

} // namespace

// U holds each ledger's totals to the end of To and B those before From, so the period's movement
// is their difference. With B at credit 1000 and debit 200, and U at credit 1500 and debit 300,
// OpenBal is 800, Addition 500, Withdraw 100 and Balance 1200. The left joins keep a ledger
// without totals, at 0.
QString CapitalAccountRowsSql()
{
    const QString filter = QStringLiteral("Ledger_ID IN (SELECT Ledger_ID FROM Ledger WHERE Group_ID = ?3)");
    return QStringLiteral(R"(WITH U AS (%1), B AS (%2)
        SELECT L.Name AS Name, ifnull(B.Credit, 0) - ifnull(B.Debit, 0) AS OpenBal,
               ifnull(U.Credit, 0) - ifnull(B.Credit, 0) AS Addition, ifnull(U.Debit, 0) - ifnull(B.Debit, 0) AS Withdraw,
               ifnull(U.Credit, 0) - ifnull(U.Debit, 0) AS Balance, L.Ledger_ID AS Seq
        FROM Ledger L LEFT JOIN U ON U.Ledger_ID = L.Ledger_ID LEFT JOIN B ON B.Ledger_ID = L.Ledger_ID
        WHERE L.Group_ID = ?3)")
        .arg(LedgerTotalsSql(QStringLiteral("substr(?2, 1, 7) || '-01'"), QStringLiteral("?2"), filter),
             LedgerTotalsSql(QStringLiteral("substr(?1, 1, 7) || '-01'"), QStringLiteral("?1"), filter, false));
}

namespace {

CapitalAccount failed(const QDate& from, const QDate& to, const QString& error)
{
    CapitalAccount c;
    c.ok = false;
    c.error = error;
    c.from = from;
    c.to = to;
    return c;
}

} // namespace

CapitalAccount ComputeCapitalAccount(const QDate& from, const QDate& to)
{
    if (!from.isValid() || !to.isValid())
        return failed(from, to, QStringLiteral("A capital account needs a valid From and To date."));
    // Equal dates pass and give the account of a single day.
    if (to < from)
        return failed(from, to, QStringLiteral("The To date is before the From date."));
    CapitalAccount out;
    out.from = from;
    out.to = to;
    const StatementResult r = RefillStatement(StatementTable::CapitalAccount, from, to, [&](StatementRows& rows) {
        rows.append(CapitalAccountRowsSql(), {from, to, kCapitalGroup});
    });
    if (!r.ok)
        return failed(from, to, r.error);
    out.rows = r.rows;
    return out;
}

CapitalTotals CapitalAccountTotals(const CapitalAccount& k)
{
    CapitalTotals t;
    if (!DataEnv().holds(k.rows))
        return t;
    // In SQL a sum over no rows is NULL; ifnull makes an empty table total 0.
    auto st = DataEnv().Connection1().prepare(
        QStringLiteral(R"(SELECT ifnull(sum(OpenBal), 0), ifnull(sum(Addition), 0), ifnull(sum(Withdraw), 0),
                                 ifnull(sum(Balance), 0) FROM temp."%1")")
            .arg(StatementTableName(StatementTable::CapitalAccount)));
    st->bindAll({});
    if (st->step())
        t = {st->money(0), st->money(1), st->money(2), st->money(3)};
    st->reset();
    return t;
}

BuiltStatement CapitalAccountPrint(const CapitalAccount& c)
{
    BuiltStatement s;
    s.rows = c.rows;
    s.from = c.from;
    s.to = c.to;
    return s;
}

BuiltStatement EmptyCapitalAccountPrint(const QDate& from, const QDate& to)
{
    BuiltStatement s;
    s.from = from;
    s.to = to;
    return s;
}

} // namespace korvana
