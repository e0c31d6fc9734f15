// Times the lists and prints that read many rows, through the program's own
// code (the statement and day-book sources, the paged model, the report
// engine), against the cheapest way SQLite or QPainter gives the same answer
// on the same file in the same run (the floor); ours and the floor by turns:
//   korvana_bench_views <company.sdb> [name]   (only the benchmarks whose name holds `name`)
//   BENCH ledger_first_page  the busiest ledger's opening balance and first 100 statement lines
//   BENCH ledger_scroll_end  its whole statement scrolled to its last line (peak memory growth, time per line)
//   BENCH daybook_day        one busy day's documents
//   BENCH report_100k        a 100,000-row list to PDF (and its peak memory growth)
#include "benchsupport.h"
#include "printfloor.h"
#include "core/commands.h"
#include "platform/currency.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/pagedmodel.h"
#include "posting/balances.h"
#include "printing/report.h"
#include "reports/ledgers/statementlines.h"
#include "reports/registers/daybook.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace korvana;

namespace {

// Every cell of the rows as a view shows them.
qint64 showRows(PagedTableModel& m, int first, int last)
{
    qint64 chars = 0;
    for (int r = first; r <= last && r < m.rowCount(); ++r)
        for (int c = 0; c < m.columnCount(); ++c)
            chars += m.data(m.index(r, c)).toString().size();
    return chars;
}

// The statement's lines read straight from SQLite, the running balance added
// up as they come: from the days' index, or from the ledger's own lines sorted
// (whichever is faster is the floor).
const char* kStatementByDays = R"(SELECT LD.T_ID, T.Trans_Type, V.VNo, T.Date1, TT.Value, LD.Debit, LD.Credit, LD.Description
    FROM "Transaction" T CROSS JOIN Ledger_detail LD ON LD.T_ID = T.T_ID JOIN Voucher V ON V.T_ID = T.T_ID
         JOIN TransactionType TT ON TT.ID = T.Trans_Type
    WHERE LD.Ledger_ID = ?1 AND T.Date1 BETWEEN ?2 AND ?3
    ORDER BY T.Date1, V.VNo, LD.T_ID, LD.rowid LIMIT ?4)";
const char* kStatementByLines = R"(SELECT LD.T_ID, T.Trans_Type, V.VNo, T.Date1, TT.Value, LD.Debit, LD.Credit, LD.Description
    FROM Ledger_detail LD JOIN "Transaction" T ON T.T_ID = LD.T_ID JOIN Voucher V ON V.T_ID = T.T_ID
         JOIN TransactionType TT ON TT.ID = T.Trans_Type
    WHERE LD.Ledger_ID = ?1 AND T.Date1 BETWEEN ?2 AND ?3
    ORDER BY T.Date1, V.VNo, LD.T_ID, LD.rowid LIMIT ?4)";
// The balance before the first day from the ledger totals the file keeps:
// whole months before the day's month, then that month's days before it.
const char* kOpening = R"(SELECT
    (SELECT ifnull(sum(Debit - Credit), 0) FROM LedgerMonthTotal WHERE Ledger_ID = ?1 AND Date1 < substr(?2, 1, 7) || '-01') +
    (SELECT ifnull(sum(Debit - Credit), 0) FROM LedgerDayTotal WHERE Ledger_ID = ?1 AND Date1 >= substr(?2, 1, 7) || '-01' AND Date1 < ?2))";

struct StatementSeen {
    long long lines = 0;
    long long balance = 0; // after the last line, in ten-thousandths
};

StatementSeen floorStatement(bench::RawQuery& opening, bench::RawQuery& lines, long long ledger, const std::string& from,
                         const std::string& to, long long limit)
{
    StatementSeen s;
    s.balance = opening.scalar({ledger, from});
    s.lines = lines.run({ledger, from, to, limit}, [&](sqlite3_stmt* st) {
        s.balance += sqlite3_column_int64(st, 5) - sqlite3_column_int64(st, 6);
        for (int i = 0; i < 8; ++i)
            sqlite3_column_bytes(st, i);
    });
    return s;
}

// What the model shows of the same statement: its lines and the balance after the last.
StatementSeen shown(const PagedTableModel& m)
{
    return {m.rowCount(), m.rowCount() > 0 ? m.value(m.rowCount() - 1, u"Balance").value<Currency>().raw() : 0};
}

void check(const char* name, const StatementSeen& ours, const StatementSeen& floor)
{
    if (ours.lines != floor.lines || ours.balance != floor.balance)
        bench::mismatch(name, QStringLiteral("%1 lines, balance %2 against %3 lines, balance %4")
                                  .arg(ours.lines).arg(ours.balance).arg(floor.lines).arg(floor.balance));
}

// A list of 100,000 lines by month: captions on every page, a month total,
// a grand total and "Page N of M" at every foot.
const char* kList = R"({
  "format": "korvana-report/1",
  "paper": 9,
  "margins": {"left": 720, "right": 720, "top": 720, "bottom": 720},
  "font": {"name": "DejaVu Sans", "size": 9},
  "tables": ["ReportTemplate"],
  "groups": ["SField3"],
  "formulas": ["CompanyName"],
  "sections": [
    {"name": "ReportHeader", "kind": "reportHeader", "height": 500, "objects": [
      {"name": "fmlCompany", "kind": "formula", "formula": "CompanyName", "left": 0, "top": 0, "width": 10000, "height": 400,
       "font": {"size": 14, "bold": true}, "valign": "center"}]},
    {"name": "PageHeader", "kind": "pageHeader", "height": 400, "objects": [
      {"name": "lblDate", "kind": "text", "text": "Date", "left": 0, "top": 0, "width": 1500, "height": 300, "font": {"bold": true}, "valign": "center"},
      {"name": "lblNo", "kind": "text", "text": "No", "left": 1600, "top": 0, "width": 900, "height": 300, "font": {"bold": true}, "align": "right", "valign": "center"},
      {"name": "lblLedger", "kind": "text", "text": "Ledger", "left": 2700, "top": 0, "width": 3000, "height": 300, "font": {"bold": true}, "valign": "center"},
      {"name": "lblNarration", "kind": "text", "text": "Narration", "left": 5800, "top": 0, "width": 2600, "height": 300, "font": {"bold": true}, "valign": "center"},
      {"name": "lblAmount", "kind": "text", "text": "Amount", "left": 8500, "top": 0, "width": 1900, "height": 300, "font": {"bold": true}, "align": "right", "valign": "center"},
      {"name": "linHeader", "kind": "line", "left": 0, "top": 350, "width": 10400, "height": 0}]},
    {"name": "Details", "kind": "details", "height": 260, "objects": [
      {"name": "fldDate", "kind": "field", "field": "DField1", "left": 0, "top": 0, "width": 1500, "height": 260, "valign": "center"},
      {"name": "fldNo", "kind": "field", "field": "NField1", "format": "number", "decimals": 0, "left": 1600, "top": 0, "width": 900, "height": 260, "align": "right", "valign": "center"},
      {"name": "fldLedger", "kind": "field", "field": "SField1", "left": 2700, "top": 0, "width": 3000, "height": 260, "valign": "center"},
      {"name": "fldNarration", "kind": "field", "field": "SField2", "left": 5800, "top": 0, "width": 2600, "height": 260, "valign": "center"},
      {"name": "fldAmount", "kind": "field", "field": "NField2", "format": "money", "left": 8500, "top": 0, "width": 1900, "height": 260, "align": "right", "valign": "center"}]},
    {"name": "MonthFooter", "kind": "groupFooter", "group": 1, "height": 340, "objects": [
      {"name": "fldMonth", "kind": "field", "field": "SField3", "left": 2700, "top": 20, "width": 3000, "height": 300, "valign": "center"},
      {"name": "lblMonth", "kind": "text", "text": "Month Total", "left": 5800, "top": 20, "width": 2600, "height": 300, "valign": "center"},
      {"name": "sumMonth", "kind": "field", "field": "NField2", "summary": "sum", "format": "money", "left": 8500, "top": 20, "width": 1900, "height": 300, "align": "right", "valign": "center"}]},
    {"name": "ReportFooter", "kind": "reportFooter", "height": 400, "objects": [
      {"name": "lblGrand", "kind": "text", "text": "Grand Total", "left": 5800, "top": 50, "width": 2600, "height": 300, "font": {"bold": true}, "valign": "center"},
      {"name": "sumGrand", "kind": "field", "field": "NField2", "summary": "sum", "format": "money", "left": 8500, "top": 50, "width": 1900, "height": 300, "align": "right", "valign": "center", "font": {"bold": true}}]},
    {"name": "PageFooter", "kind": "pageFooter", "height": 300, "objects": [
      {"name": "spcPage", "kind": "special", "special": "pageNofM", "left": 7400, "top": 0, "width": 3000, "height": 300, "align": "right", "valign": "center"}]}
  ]
})";

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <company.sdb>\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QByteArray only = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    auto wanted = [&](const char* name) { return only.isEmpty() || QByteArray(name).contains(only); };
    RegisterCoreCommands();
    DataEnvironment& env = DataEnv();
    env.openCompany(path);
    Connection& c = env.Connection1();
    sqlite3* raw = bench::openRaw(path);

    // The busiest ledger's statement for the books' last year.
    const qint64 ledger = c.scalar(QStringLiteral(
        "SELECT Ledger_ID FROM Ledger_detail GROUP BY Ledger_ID ORDER BY count(*) DESC LIMIT 1")).toLongLong();
    const QDate last = c.scalar(QStringLiteral(R"(SELECT max(Date1) FROM "Transaction")")).toDate();
    const QDate from(last.month() >= 4 ? last.year() : last.year() - 1, 4, 1);
    const std::string fromText = from.toString(Qt::ISODate).toStdString(), toText = last.toString(Qt::ISODate).toStdString();

    bench::RawQuery opening(raw, kOpening), byDays(raw, kStatementByDays), byLines(raw, kStatementByLines);
    if (wanted("ledger_first_page")) {
        PagedTableModel m;
        auto ours = [&] {
            const Currency balance = LedgerBalanceBefore(c, std::int32_t(ledger), from);
            m.setQuery(c, LedgerStatementLines(c, std::int32_t(ledger), from, last, balance), 100);
            showRows(m, 0, 39); // a window's first screen of them
        };
        ours();
        check("ledger_first_page", shown(m), floorStatement(opening, byDays, ledger, fromText, toText, 100));
        check("ledger_first_page", shown(m), floorStatement(opening, byLines, ledger, fromText, toText, 100));
        // Reading the ledger's own lines and sorting them all is no way to its
        // first page (a hundred times slower, checked above), so only the days are timed.
        bench::report("ledger_first_page",
                      bench::interleaved(7, ours, {[&] { floorStatement(opening, byDays, ledger, fromText, toText, 100); }}));
    }
    if (wanted("ledger_scroll_end")) {
        // The busiest ledger's whole statement, from the books' first day,
        // scrolled to its end: page after page as the view asks for them, the
        // last screen shown. Its last year alone shows that the time grows
        // with the lines, no faster.
        const QDate first = c.scalar(QStringLiteral(R"(SELECT min(Date1) FROM "Transaction" WHERE Date1 > '1901-01-01')")).toDate();
        const std::string firstText = first.toString(Qt::ISODate).toStdString();
        auto scroll = [&](const QDate& start) {
            PagedTableModel m;
            m.setQuery(c, LedgerStatementLines(c, std::int32_t(ledger), start, last, LedgerBalanceBefore(c, std::int32_t(ledger), start)),
                       100);
            while (m.canFetchMore({}))
                m.fetchMore({});
            showRows(m, m.rowCount() - 40, m.rowCount() - 1);
            return shown(m);
        };
        auto cacheMb = [&] {
            int used = 0, highest = 0;
            sqlite3_db_status(c.handle(), SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0);
            return used / 1048576.0;
        };
        StatementSeen all;
        const double cacheBefore = cacheMb();
        const double growth = bench::peakGrowthMb([&] { all = scroll(first); });
        const double cacheGrowth = cacheMb() - cacheBefore;
        check("ledger_scroll_end", all, floorStatement(opening, byDays, ledger, firstText, toText, -1));
        check("ledger_scroll_end", all, floorStatement(opening, byLines, ledger, firstText, toText, -1));
        const auto t = bench::interleaved(5, [&] { scroll(first); },
                                          {[&] { floorStatement(opening, byDays, ledger, firstText, toText, -1); },
                                           [&] { floorStatement(opening, byLines, ledger, firstText, toText, -1); }});
        bench::report("ledger_scroll_end", t, {"by days", "by lines"});
        StatementSeen year;
        const auto y = bench::interleaved(5, [&] { year = scroll(from); },
                                          {[&] { floorStatement(opening, byDays, ledger, fromText, toText, -1); }});
        // The growth includes the connection's page cache filling as the lines are read (64 MB at the most).
        std::printf("memory ledger_scroll_end lines=%lld peak_growth_mb=%.1f (of it the connection's page cache %.1f); "
                    "ms per 1000 lines: all books %.2f, last year %.2f (%lld lines)\n",
                    all.lines, growth, cacheGrowth, t.ours * 1000 / double(all.lines), y.ours * 1000 / double(year.lines),
                    year.lines);
    }
    if (wanted("daybook_day")) {
        // The busiest day of the last year.
        const QDate day = c.scalar(QStringLiteral(R"(SELECT Date1 FROM "Transaction" WHERE Date1 >= ? GROUP BY Date1
                                                     ORDER BY count(*) DESC LIMIT 1)"),
                                   {from})
                              .toDate();
        const std::string dayText = day.toString(Qt::ISODate).toStdString();
        bench::RawQuery documents(raw, R"(SELECT T.T_ID, V.VNo, V."Desc", V.Amount, V.LedgerDebit, V.LedgerCredit, T.Date1, T.Trans_Type, TT.Value
            FROM "Transaction" T JOIN Voucher V ON V.T_ID = T.T_ID JOIN TransactionType TT ON TT.ID = T.Trans_Type
            WHERE T.Date1 BETWEEN ?1 AND ?2 ORDER BY T.Date1, T.T_ID)");
        // The day's documents read into the model, a window's first screen of them shown.
        int rows = 0;
        auto ours = [&] {
            PagedTableModel m;
            m.setQuery(c, DayBookDocuments(day, day), 100);
            while (m.canFetchMore({}))
                m.fetchMore({});
            showRows(m, 0, 39);
            rows = m.rowCount();
        };
        ours();
        const long long floorRows = documents.run({dayText, dayText});
        if (rows != floorRows)
            bench::mismatch("daybook_day", QStringLiteral("%1 documents against %2").arg(rows).arg(floorRows));
        bench::report("daybook_day", bench::interleaved(9, ours, {[&] { documents.run({dayText, dayText}); }}));
    }
    if (wanted("report_100k")) {
        // 100,000 ledger lines in the work table, as a builder leaves it; the
        // print copies it and lays out and paints every page.
        const QString table = env.workTable(QStringLiteral("ReportTemplate"));
        env.clearWorkTable(QStringLiteral("ReportTemplate"));
        c.execute(QStringLiteral(R"(INSERT INTO %1 (DField1, NField1, SField1, SField2, NField2, SField3)
            SELECT T.Date1, V.VNo, L.Name, LD.Description, (LD.Debit - LD.Credit) / 10000.0, substr(T.Date1, 1, 7)
            FROM "Transaction" T JOIN Ledger_detail LD ON LD.T_ID = T.T_ID JOIN Ledger L ON L.Ledger_ID = LD.Ledger_ID
                 LEFT JOIN Voucher V ON V.T_ID = T.T_ID
            WHERE T.Date1 >= '2000-01-01' ORDER BY T.Date1, LD.T_ID, LD.rowid LIMIT 100000)")
                      .arg(table));
        QTemporaryDir dir;
        auto print = [&](const QString& name) {
            auto r = Report::fromJson(QByteArray(kList), QStringLiteral("List.rpt"));
            r->SetWorkTable(1, c, table);
            r->SetFormula(QStringLiteral("CompanyName"), QStringLiteral("Sharma's Traders"));
            r->ExportPdf(dir.filePath(name));
            return r;
        };
        // Memory first, on a cold run: nothing freed earlier can hide what it needs.
        const double growth = bench::peakGrowthMb([&] { print(QStringLiteral("cold.pdf")); });
        ReportLayout layout;
        {
            auto r = print(QStringLiteral("model.pdf"));
            layout = bench::resolvedLayout(*r);
        }
        bench::report("report_100k", bench::interleaved(5, [&] { print(QStringLiteral("ours.pdf")); },
                                                        {[&] { bench::drawLayout(layout, dir.filePath(QStringLiteral("floor.pdf"))); }}));
        std::printf("memory report_100k rows=%lld pages=%d peak_growth_mb=%.1f\n",
                    c.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong(), int(layout.pages.size()), growth);
        env.clearWorkTable(QStringLiteral("ReportTemplate"));
    }
    sqlite3_close(raw);
    env.closeCompany();
    return 0;
}
