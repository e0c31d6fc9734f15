// Times the account analyses that read balances through the program's own
// code path against the cheapest way SQLite gives the same answer on the same
// file (the floor), by turns:
//   korvana_bench_analyses <company.sdb>
//   BENCH area_balance       the balances of the busiest area's ledgers on the books' last day, as its window lists them
//   BENCH collection_report  the collection report of the busiest group of debtors on the books' last day, the
//                            period being the books' last year: both work tables filled
#include "benchsupport.h"
#include "core/appstate.h"
#include "core/converters.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/recordset.h"
#include "reports/ledgers/analyses.h"
#include "reports/ledgers/collection.h"

#include <QGuiApplication>
#include <cstdio>
#include <string>

using namespace korvana;

namespace {

using bench::Fingerprint;

// ------------------------------------------------------------------ area balances

// The rows of ReportAreaBalance as the window lists them: name, debit, credit.
QString areaRowText(const QString& name, qint64 dbt, qint64 cdt)
{
    return name + u'|' + FormatAmountText(QVariant::fromValue(Currency::fromRaw(dbt))) + u'|' +
           FormatAmountText(QVariant::fromValue(Currency::fromRaw(cdt)));
}

// Every ledger line of the area's ledgers up to the day, summed by ledger.
const char* kAreaFromLines = R"(
    SELECT max(sum(D.Debit) - sum(D.Credit), 0), max(sum(D.Credit) - sum(D.Debit), 0), L.Name
    FROM Ledger L JOIN Ledger_detail D ON D.Ledger_ID = L.Ledger_ID JOIN "Transaction" T ON T.T_ID = D.T_ID
    WHERE L.Area = ?2 AND T.Date1 <= ?1
    GROUP BY L.Ledger_ID HAVING sum(D.Debit) <> sum(D.Credit)
    ORDER BY L.Name COLLATE NOCASE, L.Name, L.Ledger_ID)";

// Each ledger of the area from the area's index, its balance from its month
// and day totals by two indexed sums.
const char* kAreaPerLedger = R"(
    SELECT max(B, 0), max(-B, 0), Name FROM (
        SELECT L.Ledger_ID, L.Name,
               (SELECT ifnull(sum(Debit - Credit), 0) FROM LedgerMonthTotal M
                WHERE M.Ledger_ID = L.Ledger_ID AND M.Date1 < substr(?1, 1, 7) || '-01') +
               (SELECT ifnull(sum(Debit - Credit), 0) FROM LedgerDayTotal D
                WHERE D.Ledger_ID = L.Ledger_ID AND D.Date1 >= substr(?1, 1, 7) || '-01' AND D.Date1 <= ?1) AS B
        FROM Ledger L WHERE L.Area = ?2)
    WHERE B <> 0
    ORDER BY Name COLLATE NOCASE, Name, Ledger_ID)";

// ------------------------------------------------------------------ collection report

// The nil days worked out another way: each ledger's running balance over all
// its days with lines before the as-on day, from its first line on. ?1 as-on
// day, ?2 group, ?3 look-back day, ?4 the day before the as-on day.
const char* kSpansByHistory = R"(WITH
    P AS (SELECT Ledger_ID, Name1 FROM Ledger WHERE Group_ID = ?2),
    N AS (SELECT P.Ledger_ID, P.Name1,
                 (SELECT ifnull(sum(Debit - Credit), 0) FROM LedgerMonthTotal M
                  WHERE M.Ledger_ID = P.Ledger_ID AND M.Date1 < substr(?1, 1, 7) || '-01') +
                 (SELECT ifnull(sum(Debit - Credit), 0) FROM LedgerDayTotal D
                  WHERE D.Ledger_ID = P.Ledger_ID AND D.Date1 >= substr(?1, 1, 7) || '-01' AND D.Date1 <= ?1) AS Net
          FROM P),
    Z AS (SELECT D.Ledger_ID, sum(D.Debit - D.Credit) OVER w AS Run, lead(D.Date1) OVER w AS NextDay
          FROM N JOIN LedgerDayTotal D ON D.Ledger_ID = N.Ledger_ID WHERE N.Net <> 0 AND D.Date1 <= ?4
          WINDOW w AS (PARTITION BY D.Ledger_ID ORDER BY D.Date1)),
    Nil AS (SELECT Ledger_ID, max(ifnull(date(NextDay, '-1 day'), ?4)) AS Through FROM Z WHERE Run = 0 GROUP BY Ledger_ID),
    Span AS MATERIALIZED (SELECT N.Ledger_ID, N.Name1, N.Net, max(?3, ifnull(Nil.Through, ?3)) AS NilDay
             FROM N LEFT JOIN Nil ON Nil.Ledger_ID = N.Ledger_ID WHERE N.Net <> 0)
)";

// The detail rows of the spans, the documents found from a ledger's lines or
// from the days.
std::string detailSelect(bool byDays)
{
    const std::string from = byDays ? R"(FROM "Transaction" T CROSS JOIN Ledger_detail LD ON LD.T_ID = T.T_ID
                                             JOIN Span S ON S.Ledger_ID = LD.Ledger_ID JOIN Voucher V ON V.T_ID = T.T_ID
                                         WHERE T.Date1 > ?3 AND T.Date1 > S.NilDay AND T.Date1 <= ?1)"
                                    : R"(FROM Span S CROSS JOIN Ledger_detail LD ON LD.Ledger_ID = S.Ledger_ID
                                             CROSS JOIN "Transaction" T ON T.T_ID = LD.T_ID JOIN Voucher V ON V.T_ID = T.T_ID
                                         WHERE T.Date1 > S.NilDay AND T.Date1 <= ?1)";
    return R"(, M AS MATERIALIZED (SELECT S.Ledger_ID, T.Date1, T.Trans_Type, T.T_ID, V.VNo, ifnull(LD.Debit, 0) AS Debit,
                                      ifnull(LD.Credit, 0) AS Credit, LD.rowid AS Line )" +
           from + R"()
        SELECT Ledger_ID, Date1, VNo, Dr, Cr FROM (
            SELECT M.Ledger_ID, M.Date1, M.VNo, M.Debit AS Dr, 0 AS Cr, 1 AS Kind, M.T_ID, M.Line
            FROM M JOIN SaleDetail H ON H.T_ID = M.T_ID AND +H.DrID = M.Ledger_ID
            UNION ALL
            SELECT M.Ledger_ID, M.Date1, M.VNo, 0, M.Credit, 2, M.T_ID, M.Line
            FROM M JOIN PurchaseDetail H ON H.T_ID = M.T_ID AND +H.CrID = M.Ledger_ID
            UNION ALL
            SELECT Ledger_ID, Date1, VNo, Debit, Credit, 3, T_ID, Line FROM M WHERE Trans_Type IN (2, 3, 4, 11, 12))
        ORDER BY Ledger_ID, Kind, Date1, T_ID, Line)";
}

struct CollectionFloor {
    CollectionFloor(sqlite3* db, const std::string& spans, bool byDays)
        : ledgers(db, (spans + "SELECT Name1, Ledger_ID, Net FROM Span ORDER BY Ledger_ID").c_str()),
          detail(db, (spans + detailSelect(byDays)).c_str())
    {
    }
    std::pair<Fingerprint, Fingerprint> run(const std::vector<bench::RawQuery::Value>& params)
    {
        std::pair<Fingerprint, Fingerprint> f;
        ledgers.run(params, [&](sqlite3_stmt* st) { f.first.addRow(st); });
        detail.run(params, [&](sqlite3_stmt* st) { f.second.addRow(st); });
        return f;
    }
    bench::RawQuery ledgers, detail;
};

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessAsked();
    QGuiApplication app(argc, argv);
    const QString path = bench::booksPath(argc, argv);
    Connection& c = bench::openBooks(path, {RegisterAnalysisCommands});
    DataEnvironment& env = DataEnv();
    sqlite3* raw = bench::openRaw(path);

    const QDate last = bench::lastDay(c);
    const QDate periodFrom = bench::yearStart(last);
    const std::string lastText = bench::isoText(last);

    // ---- area_balance: the area whose ledgers have the most lines.
    const int area = c.scalar(QStringLiteral(R"(SELECT L.Area FROM Ledger L JOIN LedgerMonthTotal M ON M.Ledger_ID = L.Ledger_ID
                                                WHERE L.Area > 0 GROUP BY L.Area ORDER BY sum(M.Lines) DESC LIMIT 1)"))
                         .toInt();
    QStringList listed;
    auto oursArea = [&] {
        listed.clear();
        Recordset& rs = RunAreaBalance(last, area);
        const int name = rs.fieldIndex(u"Name"), dbt = rs.fieldIndex(u"Dbt"), cdt = rs.fieldIndex(u"Cdt");
        for (int r = 0; r < rs.rowCount(); ++r)
            listed << NullToText(rs.valueAt(r, name)) + u'|' + FormatAmountText(rs.valueAt(r, dbt)) + u'|' +
                          FormatAmountText(rs.valueAt(r, cdt));
    };
    auto areaFloor = [&](const char* sql) {
        auto q = std::make_shared<bench::RawQuery>(raw, sql);
        auto rows = std::make_shared<QStringList>();
        return std::make_pair(
            [q, rows, &lastText, area] {
                rows->clear();
                q->run({lastText, (long long)area}, [&](sqlite3_stmt* st) {
                    *rows << areaRowText(bench::columnText(st, 2), sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1));
                });
            },
            rows);
    };
    // Our statement on the bare handle, with its four parameters.
    auto oursOnRaw = std::make_shared<bench::RawQuery>(raw, AreaBalanceSql().toUtf8().constData());
    auto oursOnRawRows = std::make_shared<QStringList>();
    auto floorSameSql = [&] {
        oursOnRawRows->clear();
        oursOnRaw->run({lastText, (long long)area, lastText, (long long)area}, [&](sqlite3_stmt* st) {
            *oursOnRawRows << areaRowText(bench::columnText(st, 2), sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1));
        });
    };
    auto [floorLines, linesRows] = areaFloor(kAreaFromLines);
    auto [floorPerLedger, perLedgerRows] = areaFloor(kAreaPerLedger);
    oursArea();
    floorLines();
    floorPerLedger();
    floorSameSql();
    if (listed.isEmpty() || *linesRows != listed || *perLedgerRows != listed || *oursOnRawRows != listed)
        bench::mismatch("area_balance", QStringLiteral("%1 rows against the floors' %2, %3, %4")
                                            .arg(listed.size())
                                            .arg(linesRows->size())
                                            .arg(perLedgerRows->size())
                                            .arg(oursOnRawRows->size()));
    // A millisecond each: many rounds, so that a busy moment of the machine does not decide.
    bench::report("area_balance", bench::interleaved(31, oursArea, {floorLines, floorPerLedger, floorSameSql}),
                  {"from the lines", "per ledger from its totals", "one statement over the totals"});
    std::fprintf(stderr, "  area_balance: area %d, %lld ledgers listed on %s\n", area, (long long)listed.size(), lastText.c_str());
    env.rs(QStringLiteral("ReportAreaBalance")).Close();

    // ---- collection_report: the debtors' group with the most lines.
    const int group = c.scalar(QStringLiteral(R"(SELECT L.Group_ID FROM Ledger L JOIN Group1 G ON G.Group_ID = L.Group_ID
                                                     JOIN LedgerMonthTotal M ON M.Ledger_ID = L.Ledger_ID
                                                 WHERE G.Name LIKE 'Debtors%' GROUP BY L.Group_ID ORDER BY sum(M.Lines) DESC LIMIT 1)"))
                          .toInt();
    const QDate lookBack = std::min(last, periodFrom.addDays(-1));
    const std::vector<bench::RawQuery::Value> params{lastText, (long long)group, bench::isoText(lookBack),
                                                     bench::isoText(last.addDays(-1))};
    auto oursCollection = [&] { BuildCollectionReport(last, group, periodFrom); };
    CollectionFloor byLines(raw, CollectionSpansSql().toStdString(), false);
    CollectionFloor byDaysOurs(raw, CollectionSpansSql().toStdString(), true);
    CollectionFloor byHistory(raw, kSpansByHistory, false);
    oursCollection();
    std::pair<Fingerprint, Fingerprint> mine;
    bench::RawQuery(c.handle(), "SELECT LedgerName, Ledger_ID, Net FROM temp.Ugrahi ORDER BY rowid").run({}, [&](sqlite3_stmt* st) {
        mine.first.addRow(st);
    });
    bench::RawQuery(c.handle(), "SELECT Ledger_ID, TDate, BillNo, Dr, Cr FROM temp.UgrahiDetail ORDER BY rowid")
        .run({}, [&](sqlite3_stmt* st) { mine.second.addRow(st); });
    const char* labels[] = {"our spans, ledgers' lines", "our spans, documents by day", "running balances from the first line"};
    CollectionFloor* floors[] = {&byLines, &byDaysOurs, &byHistory};
    for (int i = 0; i < 3; ++i)
        if (floors[i]->run(params) != mine || mine.first.rows == 0)
            bench::mismatch("collection_report", QStringLiteral("%1: not our %2 ledgers and %3 documents")
                                                     .arg(QLatin1String(labels[i]))
                                                     .arg(mine.first.rows)
                                                     .arg(mine.second.rows));
    bench::report("collection_report",
                  bench::interleaved(7, oursCollection,
                                     {[&] { byLines.run(params); }, [&] { byDaysOurs.run(params); },
                                      [&] { byHistory.run(params); }}),
                  {labels[0], labels[1], labels[2]});
    std::fprintf(stderr, "  collection_report: group %d, %lld ledgers and %lld documents as on %s\n", group, mine.first.rows,
                 mine.second.rows, lastText.c_str());

    bench::closeBooks(raw);
    return 0;
}
