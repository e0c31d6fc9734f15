// Times the batch, free-quantity and item-analysis reports through the
// program's own code path against the cheapest way SQLite gives the same
// rows on the same file (the floor), by turns:
//   korvana_bench_batchreports <company.sdb>
//   BENCH batch_all           the batch print of every item and batch: its rows read and every page laid
//                             out, as the report viewer does before it shows the first
//   BENCH free_report_year    the free report of every item over the books' last whole year, run and
//                             every page of RptFree laid out, as its preview does
//   BENCH item_analysis_year  the item analysis of the item with the most lines over that year, as its
//                             window runs it
#include "benchsupport.h"
#include "core/appstate.h"
#include "platform/appfolder.h"
#include "platform/db/connection.h"
#include "platform/db/dataenvironment.h"
#include "printing/printframe.h"
#include "posting/transaction.h"
#include "printing/report.h"
#include "reports/batch/batchreports.h"
#include "reports/itemanalysis/itemanalysis.h"
#include "reports/registers/registerprints.h"
#include "reports/stock/stockqueries.h"

#include <QGuiApplication>
#include <cmath>
#include <cstdio>
#include <string>

using namespace korvana;

namespace {

using bench::columnText;

// Every row of a record set as text, in order.
QStringList rowsOf(Recordset& rs)
{
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rs.fieldCount(); ++c) {
            const QVariant v = rs.valueAt(r, c);
            cells << (v.typeId() == QMetaType::Double ? QuantityText(v.toDouble()) : v.toString());
        }
        out << cells.join(u'|');
    }
    return out;
}

// Every row a floor statement gives, its number columns written as ours.
QStringList floorRows(bench::RawQuery& q, const std::vector<bench::RawQuery::Value>& params)
{
    QStringList out;
    q.run(params, [&](sqlite3_stmt* st) {
        QStringList cells;
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            cells << (sqlite3_column_type(st, i) == SQLITE_FLOAT || sqlite3_column_type(st, i) == SQLITE_INTEGER
                          ? QuantityText(sqlite3_column_double(st, i))
                          : columnText(st, i));
        out << cells.join(u'|');
    });
    return out;
}

// ------------------------------------------------------------------ batch_all

// The lines summed by their item, batch and type numbers first, the names
// joined to the few sums after.
const char* kBatchFloor = R"(
    SELECT B.Name, I.Name, TT."Value", sum(G.Q), I.Unit
    FROM (SELECT S.Item_No, S.Batch, T.Trans_Type, sum(S.PQuantity) AS Q
          FROM Consumption S JOIN "Transaction" T ON T.T_ID = S.T_ID GROUP BY 1, 2, 3
          UNION ALL
          SELECT S.Item_No, S.Batch, T.Trans_Type, sum(S.PQuantity)
          FROM Production S JOIN "Transaction" T ON T.T_ID = S.T_ID GROUP BY 1, 2, 3) G
    LEFT JOIN Item I ON I.Item_No = G.Item_No LEFT JOIN Batch B ON B.ID = G.Batch
    JOIN TransactionType TT ON TT.ID = G.Trans_Type
    GROUP BY B.Name, I.Name, TT."Value", I.Unit
    ORDER BY 2, 1, 3)";

// The same, every line read in the order saved, so that their documents come in order too.
const char* kBatchFloorInOrder = R"(
    SELECT B.Name, I.Name, TT."Value", sum(G.Q), I.Unit
    FROM (SELECT S.Item_No, S.Batch, T.Trans_Type, sum(S.PQuantity) AS Q
          FROM Consumption S NOT INDEXED JOIN "Transaction" T ON T.T_ID = S.T_ID GROUP BY 1, 2, 3
          UNION ALL
          SELECT S.Item_No, S.Batch, T.Trans_Type, sum(S.PQuantity)
          FROM Production S NOT INDEXED JOIN "Transaction" T ON T.T_ID = S.T_ID GROUP BY 1, 2, 3) G
    LEFT JOIN Item I ON I.Item_No = G.Item_No LEFT JOIN Batch B ON B.ID = G.Batch
    JOIN TransactionType TT ON TT.ID = G.Trans_Type
    GROUP BY B.Name, I.Name, TT."Value", I.Unit
    ORDER BY 2, 1, 3)";

// ------------------------------------------------------------------ free_report_year

// The lines of the days through the transactions' date index, those with
// free goods summed by item, type and unit numbers, then named.
const char* kFreeFloor = R"(
    SELECT Name, "Value", Q, Unit FROM (
      SELECT I.Name AS Name, TT."Value" AS "Value", total(G.Q) AS Q, G.Unit AS Unit
      FROM (SELECT S.Item_No, T.Trans_Type, S.Unit, total(S.Free) AS Q
            FROM "Transaction" T JOIN Consumption S ON S.T_ID = T.T_ID
            WHERE T.Date1 BETWEEN ?1 AND ?2 AND S.Free <> 0 GROUP BY 1, 2, 3) G
      LEFT JOIN Item I ON I.Item_No = G.Item_No JOIN TransactionType TT ON TT.ID = G.Trans_Type
      GROUP BY I.Name, TT."Value", G.Unit HAVING total(G.Q) > 0
      UNION
      SELECT I.Name, TT."Value", total(G.Q), G.Unit
      FROM (SELECT S.Item_No, T.Trans_Type, S.Unit, total(S.Free) AS Q
            FROM "Transaction" T JOIN Production S ON S.T_ID = T.T_ID
            WHERE T.Date1 BETWEEN ?1 AND ?2 AND S.Free <> 0 GROUP BY 1, 2, 3) G
      LEFT JOIN Item I ON I.Item_No = G.Item_No JOIN TransactionType TT ON TT.ID = G.Trans_Type
      GROUP BY I.Name, TT."Value", G.Unit HAVING total(G.Q) > 0)
    ORDER BY Name COLLATE NOCASE, Name, "Value" COLLATE NOCASE, Unit COLLATE NOCASE)";

// ------------------------------------------------------------------ item_analysis_year

// The item's lines through its index, each bill's party from its voucher row
// or detail row, summed by party id and then named.
const char* kAnalysisFloor = R"(
    WITH L AS (
      SELECT CASE T.Trans_Type WHEN 1 THEN coalesce(V.LedgerDebit, (SELECT D.DrID FROM SaleDetail D WHERE D.T_ID = T.T_ID))
                               ELSE coalesce(V.LedgerDebit, (SELECT D.DrID FROM PurchaseRtnDetail D WHERE D.T_ID = T.T_ID)) END AS Party,
             S.PQuantity AS O, 0.0 AS N
      FROM Consumption S JOIN "Transaction" T ON T.T_ID = S.T_ID JOIN Voucher V ON V.T_ID = T.T_ID
      WHERE S.Item_No = ?1 AND T.Trans_Type IN (1, 10) AND T.Date1 BETWEEN ?2 AND ?3
      UNION ALL
      SELECT CASE T.Trans_Type WHEN 5 THEN coalesce(V.LedgerCredit, (SELECT D.CrID FROM PurchaseDetail D WHERE D.T_ID = T.T_ID))
                               ELSE coalesce(V.LedgerCredit, (SELECT D.CrID FROM SaleRtnDetail D WHERE D.T_ID = T.T_ID)) END,
             0.0, S.PQuantity
      FROM Production S JOIN "Transaction" T ON T.T_ID = S.T_ID JOIN Voucher V ON V.T_ID = T.T_ID
      WHERE S.Item_No = ?1 AND T.Trans_Type IN (5, 9) AND T.Date1 BETWEEN ?2 AND ?3)
    SELECT G.NAME, P.Name, total(S.O), total(S.N)
    FROM (SELECT Party, total(O) AS O, total(N) AS N FROM L GROUP BY Party) S
    JOIN Ledger P ON P.Ledger_ID = S.Party JOIN Group1 G ON G.Group_ID = P.Group_ID
    GROUP BY P.Name, G.NAME
    ORDER BY G.NAME COLLATE NOCASE, G.NAME, P.Name COLLATE NOCASE, P.Name)";

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessAsked();
    QGuiApplication app(argc, argv);
    const QString path = bench::booksPath(argc, argv);
    Connection& c = bench::openBooks(path, {RegisterStockCommands, RegisterBatchReportCommands, RegisterItemAnalysisCommands});
    sqlite3* raw = bench::openRaw(path);
    // The layouts the program ships, beside the program built.
    if (qEnvironmentVariableIsEmpty("KORVANA_HOME"))
        AppFolder::setProgramPathForTests(QStringLiteral(KORVANA_BUILD_APP_DIR));
    // The report viewer lays every page out to count them before it shows the first.
    int pages = 0;
    SetReportPreviewer([&pages](const std::shared_ptr<Report>& report, const QString&) { pages = report->pageCount(); });

    // ---- batch_all: every item and every batch.
    const QString all = kAllChoice;
    auto oursBatch = [&] {
        if (!PrintBatchReport(all, all, QDate(), QDate()))
            bench::fail("batch_all", modTransaction::ErrorText());
    };
    bench::RawQuery batchFloor(raw, kBatchFloor);
    bench::RawQuery batchSame(raw, BatchReportSql().toUtf8().constData());
    bench::RawQuery batchInOrder(raw, kBatchFloorInOrder);
    {
        Recordset ours;
        ours.openQuery(c, BatchReportSql(), {all, 1, all, 1});
        const QStringList mine = rowsOf(ours);
        const QStringList floor = floorRows(batchFloor, {});
        if (mine.isEmpty() || mine != floor || floorRows(batchInOrder, {}) != floor)
            bench::mismatch("batch_all", QStringLiteral("ours %1 rows, the floor's %2").arg(mine.size()).arg(floor.size()));
        std::fprintf(stderr, "  batch_all: %d rows, %lld with a batch\n", int(mine.size()),
                     c.scalar(QStringLiteral("SELECT count(*) FROM Consumption WHERE Batch > 0")).toLongLong() +
                         c.scalar(QStringLiteral("SELECT count(*) FROM Production WHERE Batch > 0")).toLongLong());
    }
    oursBatch();
    std::fprintf(stderr, "  batch_all: %d pages\n", pages);
    bench::report("batch_all",
                  bench::interleaved(5, oursBatch,
                                     {[&] { batchFloor.run(); },
                                      [&] { batchSame.run({std::string("<All>"), 1LL, std::string("<All>"), 1LL}); },
                                      [&] { batchInOrder.run(); }}),
                  {"sums by numbers, then named", "the print's own query", "sums by numbers, lines in the order saved"});

    // ---- free_report_year: every item over the last whole financial year.
    const QDate last = bench::lastDay(c);
    const QDate from = bench::yearStart(last).addYears(-1), to = bench::yearStart(last).addDays(-1);
    const std::string fromText = bench::isoText(from), toText = bench::isoText(to);
    auto oursFree = [&] {
        RunFreeReport(from, to, all);
        if (!ShowFreeReport(from, to).ok)
            bench::fail("free_report_year", QStringLiteral("the preview failed"));
    };
    bench::RawQuery freeFloor(raw, kFreeFloor);
    {
        const QStringList mine = rowsOf(RunFreeReport(from, to, all));
        const QStringList floor = floorRows(freeFloor, {fromText, toText});
        if (mine.isEmpty() || mine != floor)
            bench::mismatch("free_report_year", QStringLiteral("ours %1 rows, the floor's %2\n%3\n--\n%4")
                                                    .arg(mine.size())
                                                    .arg(floor.size())
                                                    .arg(mine.mid(0, 3).join(u'\n'), floor.mid(0, 3).join(u'\n')));
        std::fprintf(stderr, "  free_report_year: %s to %s, %d rows\n", fromText.c_str(), toText.c_str(), int(mine.size()));
    }
    bench::report("free_report_year",
                  bench::interleaved(7, oursFree, {[&] { freeFloor.run({fromText, toText}); }}),
                  {"free lines by numbers, then named"});

    // ---- item_analysis_year: the item with the most lines over that year.
    const int item = c.scalar(QStringLiteral(
        "SELECT Item_No FROM ItemMonthTotal GROUP BY Item_No ORDER BY sum(InLines + OutLines) DESC, Item_No LIMIT 1")).toInt();
    const QString itemName = c.scalar(QStringLiteral("SELECT Name FROM Item WHERE Item_No = ?"), {item}).toString();
    auto oursAnalysis = [&] { RunItemAnalysis(from, to, itemName); };
    bench::RawQuery analysisFloor(raw, kAnalysisFloor);
    {
        Recordset& rs = RunItemAnalysis(from, to, itemName);
        QStringList mine;
        for (int r = 0; r < rs.rowCount(); ++r)
            mine << QStringList{rs.valueAt(r, rs.fieldIndex(u"GNAME")).toString(), rs.valueAt(r, rs.fieldIndex(u"Name")).toString(),
                                QuantityText(rs.valueAt(r, rs.fieldIndex(u"totalSale")).toDouble()),
                                QuantityText(rs.valueAt(r, rs.fieldIndex(u"totalpurchase")).toDouble())}
                        .join(u'|');
        const QStringList floor = floorRows(analysisFloor, {(long long)item, fromText, toText});
        if (mine.isEmpty() || mine != floor)
            bench::mismatch("item_analysis_year", QStringLiteral("ours %1 rows, the floor's %2\n%3\n--\n%4")
                                                      .arg(mine.size())
                                                      .arg(floor.size())
                                                      .arg(mine.mid(0, 3).join(u'\n'), floor.mid(0, 3).join(u'\n')));
        std::fprintf(stderr, "  item_analysis_year: %s, %d parties\n", qPrintable(itemName), int(mine.size()));
    }
    bench::report("item_analysis_year",
                  bench::interleaved(15, oursAnalysis, {[&] { analysisFloor.run({(long long)item, fromText, toText}); }}),
                  {"the item's lines by party id, then named"});

    SetReportPreviewer({});
    bench::closeBooks(raw);
    return 0;
}
