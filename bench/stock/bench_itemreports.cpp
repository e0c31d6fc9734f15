// Times the item reports' reads through the program's own code path against
// the cheapest way SQLite gives the same answer on the same file (the
// floor), by turns, for the item with the most stock lines:
//   korvana_bench_itemreports <company.sdb>
//   BENCH stock_register_year       the item's register over the books' last financial year, as the
//                                   window runs it: built into the work table, its first screen listed
//   BENCH item_detail_first_screen  the item's detail over that year, both sides: the opening and
//                                   closing stock from the kept totals, the first 100 rows of the paged
//                                   list with the running net (the first days of the year only)
//   BENCH stock_flow_day            the flow of the busiest trading day (most stock lines; the opening
//                                   stock day aside): built, first screen listed
#include "benchsupport.h"
#include "core/appstate.h"
#include "platform/db/connection.h"
#include "platform/db/pagedmodel.h"
#include "reports/stock/itemreports.h"
#include "reports/stock/stockflow.h"
#include "reports/stock/stockqueries.h"
#include "reports/stock/stockregister.h"

#include <QGuiApplication>
#include <cmath>
#include <cstdio>

using namespace korvana;

namespace {

using bench::columnText;
using bench::showRows;

// The item's stock before a day from its kept totals (?1 the item, ?2 the day).
const char* kOpening = R"(
    SELECT (SELECT total(InQty) - total(OutQty) FROM ItemMonthTotal WHERE Item_No = ?1 AND Date1 < date(?2, 'start of month'))
         + (SELECT total(InQty) - total(OutQty) FROM ItemDayTotal
            WHERE Item_No = ?1 AND Date1 >= date(?2, 'start of month') AND Date1 < ?2))";

// Its stock up to and including a day.
const char* kClosing = R"(
    SELECT (SELECT total(InQty) - total(OutQty) FROM ItemMonthTotal WHERE Item_No = ?1 AND Date1 < date(?2, 'start of month'))
         + (SELECT total(InQty) - total(OutQty) FROM ItemDayTotal
            WHERE Item_No = ?1 AND Date1 >= date(?2, 'start of month') AND Date1 <= ?2),
           (SELECT Unit FROM Item WHERE Item_No = ?1))";

// The register: the item's kept days of the year with a running sum from
// the opening (?4).
const char* kRegisterFloor = R"(
    SELECT Date1, ?4 + ifnull(sum(InQty - OutQty) OVER (ORDER BY Date1 ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0),
           InQty, OutQty, ?4 + sum(InQty - OutQty) OVER (ORDER BY Date1 ROWS UNBOUNDED PRECEDING)
    FROM ItemDayTotal WHERE Item_No = ?1 AND Date1 BETWEEN ?2 AND ?3 ORDER BY Date1)";

// The detail's first rows: the item's kept days of the year in order, under
// each its lines by the item's index within the day's range of transactions,
// a day's lines ordered by transaction, side and line; party bills with their
// party. Only the first days are read.
const char* kDetailFloor = R"(
    SELECT D.Date1,
           CASE T.Trans_Type WHEN 1 THEN (SELECT N.Name FROM SaleDetail H JOIN Ledger N ON N.Ledger_ID = H.DrID WHERE H.T_ID = T.T_ID)
                             WHEN 5 THEN (SELECT N.Name FROM PurchaseDetail H JOIN Ledger N ON N.Ledger_ID = H.CrID WHERE H.T_ID = T.T_ID)
                             WHEN 10 THEN (SELECT N.Name FROM PurchaseRtnDetail H JOIN Ledger N ON N.Ledger_ID = H.DrID WHERE H.T_ID = T.T_ID)
                             WHEN 9 THEN (SELECT N.Name FROM SaleRtnDetail H JOIN Ledger N ON N.Ledger_ID = H.CrID WHERE H.T_ID = T.T_ID)
                             ELSE ' ' END,
           T.Trans_Type, ifnull(C.PQuantity, 0.0) AS Cons, ifnull(P.PQuantity, 0.0) AS Purc,
           CASE S.Side WHEN 0 THEN C.Amount WHEN T.Trans_Type IN (5, 9) THEN -P.Amount ELSE P.Amount END,
           ifnull(C.Description, P.Description), T.T_ID
    FROM ItemDayTotal D CROSS JOIN (SELECT 0 AS Side UNION ALL SELECT 1) S
         LEFT JOIN Consumption C ON S.Side = 0 AND C.Item_No = D.Item_No AND C.T_ID BETWEEN D.LowT_ID AND D.HighT_ID
         LEFT JOIN Production P ON S.Side = 1 AND P.Item_No = D.Item_No AND P.T_ID BETWEEN D.LowT_ID AND D.HighT_ID
         JOIN "Transaction" T ON T.T_ID = ifnull(C.T_ID, P.T_ID) AND +T.Date1 = D.Date1
    WHERE D.Item_No = ?1 AND D.Date1 BETWEEN ?2 AND ?3
      AND CASE S.Side WHEN 0 THEN T.Trans_Type IN (1, 7, 10) ELSE T.Trans_Type IN (5, 6, 9) END
    ORDER BY D.Date1, T.T_ID, S.Side, ifnull(C.SN, P.SN), ifnull(C.rowid, P.rowid) LIMIT 100)";

// The flow of a day: its lines by item and side, with their item taxes.
const char* kFlowFloor = R"(
    WITH L AS MATERIALIZED (
        SELECT C.Item_No, 0 AS Side, C.PQuantity AS Q, C.Amount AS A, C.T_ID, C.SN
        FROM "Transaction" T JOIN Consumption C ON C.T_ID = T.T_ID WHERE T.Date1 = ?1
        UNION ALL
        SELECT P.Item_No, 1, P.PQuantity, P.Amount, P.T_ID, P.SN
        FROM "Transaction" T JOIN Production P ON P.T_ID = T.T_ID WHERE T.Date1 = ?1)
    SELECT I.Name, Q.QIn, Q.AIn, X.TaxIn, Q.QOut, Q.AOut, X.TaxOut
    FROM (SELECT Item_No, total(CASE WHEN Side = 1 THEN Q END) AS QIn, ifnull(sum(CASE WHEN Side = 1 THEN A END), 0) AS AIn,
                 total(CASE WHEN Side = 0 THEN Q END) AS QOut, ifnull(sum(CASE WHEN Side = 0 THEN A END), 0) AS AOut
          FROM L GROUP BY Item_No) Q
    JOIN Item I ON I.Item_No = Q.Item_No
    LEFT JOIN (SELECT L.Item_No, sum(CASE WHEN L.Side = 0 THEN X.Amount END) AS TaxOut,
                      sum(CASE WHEN L.Side = 1 THEN X.Amount END) AS TaxIn
               FROM L JOIN Tax X ON X.T_ID = L.T_ID AND X.SN = L.SN GROUP BY L.Item_No) X ON X.Item_No = Q.Item_No
    ORDER BY I.Name COLLATE NOCASE, I.Item_No)";

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessAsked();
    QGuiApplication app(argc, argv);
    const QString path = bench::booksPath(argc, argv);
    Connection& c = bench::openBooks(path, {RegisterItemReportCommands});
    sqlite3* raw = bench::openRaw(path);

    const int item = c.scalar(QStringLiteral(
        "SELECT Item_No FROM ItemMonthTotal GROUP BY Item_No ORDER BY sum(InLines + OutLines) DESC, Item_No LIMIT 1")).toInt();
    const QDate last = bench::lastDay(c);
    const QDate from = bench::yearStart(last), to = from.addYears(1).addDays(-1);
    const std::string fromText = bench::isoText(from), toText = bench::isoText(to);
    PagedTableModel model;

    // ---- stock_register_year
    auto oursRegister = [&] {
        BuildStockRegister({item, from, to});
        model.setQuery(c, StockRegisterRows());
        showRows(model, 0, bench::kScreenRows - 1);
    };
    bench::RawQuery opening(raw, kOpening);
    bench::RawQuery registerFloor(raw, kRegisterFloor);
    double floorClosing = 0;
    long long floorDays = 0;
    auto floorRegister = [&] {
        double open = 0;
        opening.run({(long long)item, fromText}, [&](sqlite3_stmt* st) { open = sqlite3_column_double(st, 0); });
        open = std::nearbyint(open * 10000) / 10000;
        floorDays = registerFloor.run({(long long)item, fromText, toText, std::to_string(open)},
                                      [&](sqlite3_stmt* st) { floorClosing = sqlite3_column_double(st, 4); });
    };
    oursRegister();
    floorRegister();
    const long long ourDays = c.scalar(QStringLiteral("SELECT count(*) FROM temp.ReportTemplate")).toLongLong();
    const double ourClosing = c.scalar(QStringLiteral("SELECT NField4 FROM temp.ReportTemplate ORDER BY rowid DESC LIMIT 1")).toDouble();
    if (ourDays == 0 || ourDays != floorDays || std::abs(ourClosing - floorClosing) > 1e-6 ||
        std::abs(ourClosing - GetNetStock(item, to)->total) > 1e-4)
        bench::mismatch("stock_register_year", QStringLiteral("ours %1 days closing %2; the floor's %3 days closing %4")
                                                   .arg(ourDays).arg(ourClosing).arg(floorDays).arg(floorClosing));
    bench::report("stock_register_year", bench::interleaved(15, oursRegister, {floorRegister}),
                  {"kept days with a running window sum"});
    std::fprintf(stderr, "  stock_register_year: item %d, %s to %s, %lld days\n", item, fromText.c_str(), toText.c_str(), ourDays);

    // ---- item_detail_first_screen
    QString openingText, closingText;
    double ourOpening = 0;
    auto oursDetail = [&] {
        const ItemStock open = ItemStockOn(item, from.addDays(-1));
        ourOpening = open.total;
        openingText = open.text;
        closingText = ClosingStockText(item, to);
        model.setQuery(c, ItemDetailListRows(item, ItemDetailSide::Both, from, to, open.total));
        showRows(model, 0, 99);
    };
    bench::RawQuery detailFloor(raw, kDetailFloor);
    bench::RawQuery closing(raw, kClosing);
    long long floorRows = 0, floorLastT_ID = 0;
    double floorOpening = 0, floorNet = 0;
    auto floorDetail = [&] {
        opening.run({(long long)item, fromText}, [&](sqlite3_stmt* st) { floorOpening = sqlite3_column_double(st, 0); });
        closing.run({(long long)item, toText});
        floorNet = floorOpening;
        floorRows = detailFloor.run({(long long)item, fromText, toText}, [&](sqlite3_stmt* st) {
            floorNet += sqlite3_column_double(st, 4) - sqlite3_column_double(st, 3);
            floorLastT_ID = sqlite3_column_int64(st, 7);
        });
    };
    oursDetail();
    floorDetail();
    // The same rows: the 100th row's document and running net agree.
    const double ourNet = model.rowCount() < 100 ? 0 : model.value(99, u"Net").toDouble();
    const long long ourLastT_ID = model.rowCount() < 100 ? 0 : model.value(99, u"TID").toLongLong();
    if (model.rowCount() < 100 || floorRows != 100 || ourLastT_ID != floorLastT_ID ||
        std::abs(ourOpening - floorOpening) > 1e-6 || std::abs(ourNet - floorNet) > 1e-6)
        bench::mismatch("item_detail_first_screen", QStringLiteral("ours %1 rows to T_ID %2, net %3; the floor's %4 to %5, net %6")
                                                        .arg(model.rowCount()).arg(ourLastT_ID).arg(ourNet)
                                                        .arg(floorRows).arg(floorLastT_ID).arg(floorNet));
    bench::report("item_detail_first_screen", bench::interleaved(15, oursDetail, {floorDetail}),
                  {"the item's kept days in order, each day's lines by its index, 100 rows"});
    std::fprintf(stderr, "  item_detail_first_screen: %s .. %s\n", qPrintable(openingText), qPrintable(closingText));

    // ---- stock_flow_day: the day with the most stock lines.
    const QDate day = QDate::fromString(
        c.scalar(QStringLiteral("SELECT Date1 FROM ItemDayTotal WHERE Date1 > '1901-01-01' AND Date1 < '9999-12-31' GROUP BY Date1 "
                                "ORDER BY sum(InLines + OutLines) DESC LIMIT 1")).toString(),
        Qt::ISODate);
    const std::string dayText = bench::isoText(day);
    int ourItems = 0;
    auto oursFlow = [&] {
        ourItems = BuildStockFlow(day).rows;
        model.setQuery(c, StockFlowListRows());
        showRows(model, 0, bench::kScreenRows - 1);
    };
    bench::RawQuery flowFloor(raw, kFlowFloor);
    long long floorItems = 0;
    auto floorFlow = [&] { floorItems = flowFloor.run({dayText}); };
    oursFlow();
    floorFlow();
    if (ourItems == 0 || ourItems != floorItems)
        bench::mismatch("stock_flow_day", QStringLiteral("ours %1 items, the floor's %2").arg(ourItems).arg(floorItems));
    bench::report("stock_flow_day", bench::interleaved(15, oursFlow, {floorFlow}), {"the day's lines grouped, taxes joined"});
    std::fprintf(stderr, "  stock_flow_day: %s, %d items\n", dayText.c_str(), ourItems);

    bench::closeBooks(raw);
    return 0;
}
