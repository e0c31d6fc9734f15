// Times the lists and prints that read many rows, through the program's own
// code (the day-book source, the paged model, the report engine; the ledger
// statement has its own program, bench/statement), against the cheapest way SQLite or QPainter gives the same answer
// on the same file in the same run (the floor); ours and the floor by turns:
//   korvana_bench_views <company.sdb> [name]   (only the benchmarks whose name holds `name`)
//   BENCH daybook_day        one busy day's documents
//   BENCH report_100k        a 100,000-row list to PDF (and its peak memory growth)
#include "benchsupport.h"
#include "printfloor.h"
#include "core/commands.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/pagedmodel.h"
#include "printing/report.h"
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

    // The books' last year.
    const QDate last = c.scalar(QStringLiteral(R"(SELECT max(Date1) FROM "Transaction")")).toDate();
    const QDate from(last.month() >= 4 ? last.year() : last.year() - 1, 4, 1);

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
