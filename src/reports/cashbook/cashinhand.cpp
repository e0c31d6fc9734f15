#include "cashinhand.h"

#include "reports/cashbook/cashbook.h"

#include "platform/db/dataenvironment.h"

#include <cstdint>
#include <cstdio>
#include <sqlite3.h>

namespace korvana {

namespace {

// korvana_drcr(x): FormatDrCr of a whole amount in ten-thousandths: the
// absolute amount rounded to paise, a half to the even paisa, as "#0.00",
// then " Dr" (zero or more) or " Cr".
void drCr(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const std::int64_t v = sqlite3_value_int64(argv[0]);
    const std::uint64_t a = v < 0 ? std::uint64_t(0) - std::uint64_t(v) : std::uint64_t(v);
    std::uint64_t paise = a / 100;
    const std::uint64_t rest = a % 100;
    if (rest > 50 || (rest == 50 && paise % 2 == 1))
        ++paise;
    char text[40];
    const int n = std::snprintf(text, sizeof text, "%llu.%02llu %s", static_cast<unsigned long long>(paise / 100),
                                static_cast<unsigned long long>(paise % 100), v >= 0 ? "Dr" : "Cr");
    sqlite3_result_text(ctx, text, n, SQLITE_TRANSIENT);
}

constexpr char kDrCr[] = "korvana_drcr";

void ensureDrCr(Connection& c) { c.ensureFunctions(kDrCr, &InstallCashInHandFunctions); }

} // namespace

void InstallCashInHandFunctions(sqlite3* db)
{
    sqlite3_create_function_v2(db, kDrCr, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr, &drCr, nullptr, nullptr,
                               nullptr);
}

// The opening: the cash ledger's month totals before the first day's month
// and its day totals of that month before the first day. The days are then
// walked by a recursive query carrying the balance from one day to the next:
// rows come out in date order with no sort, each day's totals found by the
// kept day totals' key.
QString CashInHandFillSql()
{
    return QStringLiteral(R"(WITH RECURSIVE
        Opening(b) AS (SELECT ifnull(sum(Debit), 0) - ifnull(sum(Credit), 0) FROM (
            SELECT Debit, Credit FROM LedgerMonthTotal WHERE Ledger_ID = %1 AND Date1 < ?3
            UNION ALL
            SELECT Debit, Credit FROM LedgerDayTotal WHERE Ledger_ID = %1 AND Date1 >= ?3 AND Date1 < date(?1))),
        Run(d, Op, Dr, Cr) AS (
            SELECT date(?1), b,
                   ifnull((SELECT Debit FROM LedgerDayTotal WHERE Ledger_ID = %1 AND Date1 = date(?1)), 0),
                   ifnull((SELECT Credit FROM LedgerDayTotal WHERE Ledger_ID = %1 AND Date1 = date(?1)), 0)
            FROM Opening WHERE date(?1) <= date(?2)
            UNION ALL
            SELECT date(d, '+1 day'), Op + Dr - Cr,
                   ifnull((SELECT Debit FROM LedgerDayTotal WHERE Ledger_ID = %1 AND Date1 = date(d, '+1 day')), 0),
                   ifnull((SELECT Credit FROM LedgerDayTotal WHERE Ledger_ID = %1 AND Date1 = date(d, '+1 day')), 0)
            FROM Run WHERE d < date(?2))
        SELECT %2(Op) AS OpeningBal, d AS "Date", Dr AS Debit, Cr AS Credit, %2(Op + Dr - Cr) AS ClosingBal,
               Op + Dr - Cr AS ClBal
        FROM Run)")
        .arg(kCashLedger)
        .arg(QString::fromLatin1(kDrCr));
}

StatementResult BuildCashInHand(const QDate& from, const QDate& to)
{
    return RefillStatement(StatementTable::CashInHand, from, to, [&](StatementRows& rows) {
        if (!from.isValid() || !to.isValid())
            throw DbError(QStringLiteral("Invalid Date"));
        ensureDrCr(DataEnv().Connection1());
        rows.appendAsGiven(CashInHandFillSql(), {from, to, QDate(from.year(), from.month(), 1)});
    });
}

std::vector<DayCash> CashByDay(const QDate& from, const QDate& to)
{
    if (!from.isValid() || !to.isValid())
        throw DbError(QStringLiteral("Invalid Date"));
    Connection& c = DataEnv().Connection1();
    ensureDrCr(c);
    auto st = c.prepare(QStringLiteral("SELECT \"Date\", OpeningBal, ClosingBal FROM (%1) ORDER BY \"Date\"").arg(CashInHandFillSql()));
    st->bindAll({from, to, QDate(from.year(), from.month(), 1)});
    std::vector<DayCash> days;
    while (st->step())
        days.push_back({st->value(0).toDate(), st->value(1).toString(), st->value(2).toString()});
    st->reset();
    return days;
}

PagedQuerySpec CashInHandRows()
{
    PagedQuerySpec s;
    s.sql = QStringLiteral(R"(SELECT rowid AS RowNo, "Date", OpeningBal, Debit, Credit, Debit - Credit AS TodayBal,
               ClosingBal, ClBal FROM temp.%1)")
                .arg(u'"' + StatementTableName(StatementTable::CashInHand) + u'"');
    s.unique = {QStringLiteral("RowNo")};
    s.hidden = {QStringLiteral("RowNo"), QStringLiteral("ClBal")};
    s.kinds = {{QStringLiteral("TodayBal"), ColumnKind::Money}};
    return s;
}

} // namespace korvana
