// Times the lists and prints that read many rows, through the program's own
// code (the statement and day-book sources, the paged model, the report
// engine), against the cheapest way SQLite or QPainter gives the same answer
// on the same file in the same run (the floor); ours and the floor by turns:
//   korvana_bench_views <company.sdb> [name]   (only the benchmarks whose name holds `name`)
//   BENCH statement_first_screen  the busiest ledger's statement for the books' last year, every switch on:
//                                 its opening and closing balances and first screen of rows (bill rows under
//                                 the lines)
//   BENCH statement_last_screen   the same statement's Ctrl+End: its last screen of rows, read back from the
//                                 end with the balances counted back from the closing one
//   BENCH ledger_first_page       the same statement's opening balance and its first 100 lines with the
//                                 rows under them, through the paged model as the window reads them
//   BENCH ledger_scroll_end       that model scrolled to its last row
//   memory ledger_scroll_end      (not a BENCH line) the peak memory growth of that scroll
//   memory statement_scroll_end   (not a BENCH line) the same growth, and the scroll's time per 1000 rows
//                                 for one and for two years
//   BENCH daybook_day        one busy day's documents
//   BENCH report_100k        a 100,000-row list to PDF (and its peak memory growth)
#include "benchsupport.h"
#include "printfloor.h"
#include "platform/currency.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/pagedmodel.h"
#include "printing/report.h"
#include "reports/ledgers/statementlines.h"
#include "reports/registers/daybook.h"

#include <QGuiApplication>
#include <QStringBuilder>
#include <QTemporaryDir>
#include <charconv>
#include <cstdio>
#include <functional>

using namespace korvana;

namespace {

using bench::showRows;
constexpr int kScreen = bench::kScreenRows;

// One statement row as both sides write it, to check they agree.
QString rowText(const QString& vType, const QString& desc, const QVariant& debit, const QVariant& credit, const QVariant& balance)
{
    auto money = [](const QVariant& v) {
        return v.isNull() ? QStringLiteral("-") : QString::number(v.value<Currency>().raw());
    };
    return QStringList{vType, desc, money(debit), money(credit), money(balance)}.join(u'|');
}

QStringList oursRows(PagedTableModel& m, int rows, int first = 0)
{
    QStringList out;
    for (int r = first; r < first + rows && r < m.rowCount(); ++r)
        out << rowText(m.value(r, u"VType").toString(), m.value(r, u"Desc").toString(), m.value(r, u"Debit"),
                       m.value(r, u"Credit"), m.value(r, u"Balance"));
    return out;
}

// ------------------------------------------------------------------ the floor

using bench::columnText;

QString plainMoney(sqlite3_stmt* s, int i)
{
    return sqlite3_column_type(s, i) == SQLITE_NULL ? QString() : Currency::fromRaw(sqlite3_column_int64(s, i)).toPlainString();
}
QString plainNumber(sqlite3_stmt* s, int i)
{
    if (sqlite3_column_type(s, i) == SQLITE_NULL)
        return {};
    char out[32];
    const auto end = std::to_chars(out, out + sizeof out, sqlite3_column_double(s, i), std::chars_format::general, 15).ptr;
    return QString::fromLatin1(out, qsizetype(end - out));
}

// The rows of the first `limit` of the statement: the lines by days, and under
// each bill line its detail rows from a few prepared look-ups, with every
// switch on (the books' settings), stopping once the page is full.
struct Floor {
    explicit Floor(sqlite3* db)
        : opening(db, bench::kOpeningBalanceSql),
          lines(db, R"(SELECT LD.T_ID, T.Trans_Type, TT.Value, LD.Debit, LD.Credit, LD.Description
            FROM LedgerLineOrder O CROSS JOIN Ledger_detail LD ON LD.rowid = O.Line CROSS JOIN "Transaction" T ON T.T_ID = O.T_ID
                 LEFT JOIN TransactionType TT ON TT.ID = T.Trans_Type
            WHERE O.Ledger_ID = ?1 AND O.Date1 BETWEEN ?2 AND ?3 ORDER BY O.Date1, O.VNo, O.T_ID, O.Line)"),
          closingBalance(db, bench::kOpeningBalanceSql),
          lastLines(db, R"(SELECT LD.T_ID, T.Trans_Type, TT.Value, LD.Debit, LD.Credit, LD.Description
            FROM LedgerLineOrder O CROSS JOIN Ledger_detail LD ON LD.rowid = O.Line CROSS JOIN "Transaction" T ON T.T_ID = O.T_ID
                 LEFT JOIN TransactionType TT ON TT.ID = T.Trans_Type
            WHERE O.Ledger_ID = ?1 AND O.Date1 BETWEEN ?2 AND ?3 ORDER BY O.Date1 DESC, O.VNo DESC, O.T_ID DESC, O.Line DESC)"),
          saleDetail(db, R"(SELECT Transporter, LRRR, Vehicle, "Desc", SURCHARGE, ROUNDOFF FROM SaleDetail WHERE T_ID = ? ORDER BY rowid LIMIT 1)"),
          purchaseDetail(db, R"(SELECT Transporter, LRRR, Vehicle, "Desc", SURCHARGE, ROUNDOFF FROM PurchaseDetail WHERE T_ID = ? ORDER BY rowid LIMIT 1)"),
          saleRtnDetail(db, R"(SELECT Transporter, LRRR, Vehicle, "Desc", NULL, NULL FROM SaleRtnDetail WHERE T_ID = ? ORDER BY rowid LIMIT 1)"),
          purchaseRtnDetail(db, R"(SELECT Transporter, LRRR, Vehicle, "Desc", NULL, NULL FROM PurchaseRtnDetail WHERE T_ID = ? ORDER BY rowid LIMIT 1)"),
          consumption(db, R"(SELECT I.Name, C.Description, B.Name, C.Quantity, C.Free, C.Rate, C.Amount, C.SN FROM Consumption C
            LEFT JOIN Item I ON I.Item_No = C.Item_No LEFT JOIN Batch B ON B.ID = C.Batch WHERE C.T_ID = ? ORDER BY C.rowid)"),
          production(db, R"(SELECT I.Name, C.Description, B.Name, C.Quantity, C.Free, C.Rate, C.Amount, C.SN FROM Production C
            LEFT JOIN Item I ON I.Item_No = C.Item_No LEFT JOIN Batch B ON B.ID = C.Batch WHERE C.T_ID = ? ORDER BY C.rowid)"),
          itemTaxes(db, "SELECT Y.Name, X.Amount FROM Tax X LEFT JOIN TAXTYPE Y ON Y.ID = X.ID WHERE X.T_ID = ? AND X.SN = ? ORDER BY X.rowid"),
          billTaxes(db, "SELECT Y.Name, O.Amount FROM OtherTax O LEFT JOIN TAXTYPE Y ON Y.ID = O.ID WHERE O.T_ID = ? ORDER BY O.SN")
    {
    }

    // One row of the statement as it comes: a line (its amounts and the
    // balance after it) or a row under it (texts only).
    struct Row {
        QString vType, desc;
        bool line = false;
        qint64 debit = 0, credit = 0, balance = 0;
        bool debitNull = false, creditNull = false;
        QString text() const
        {
            if (!line)
                return rowText(vType, desc, {}, {}, {});
            auto m = [](bool null, qint64 v) { return null ? QVariant() : QVariant::fromValue(Currency::fromRaw(v)); };
            return rowText(vType, desc, m(debitNull, debit), m(creditNull, credit), QVariant::fromValue(Currency::fromRaw(balance)));
        }
    };

    // A line of the lines query (T_ID, Trans_Type, type name, Debit, Credit, text) with the balance after it.
    static Row lineRow(sqlite3_stmt* l, qint64 balance)
    {
        Row row;
        row.line = true;
        row.vType = columnText(l, 2);
        row.desc = columnText(l, 5).left(50);
        row.debitNull = sqlite3_column_type(l, 3) == SQLITE_NULL;
        row.creditNull = sqlite3_column_type(l, 4) == SQLITE_NULL;
        row.debit = sqlite3_column_int64(l, 3);
        row.credit = sqlite3_column_int64(l, 4);
        row.balance = balance;
        return row;
    }

    // Every row of the statement in order to `sink` until it returns false.
    void each(long long ledger, const std::string& from, const std::string& to, const std::function<bool(const Row&)>& sink)
    {
        sqlite3_stmt* o = opening.bind({ledger, from});
        sqlite3_step(o);
        qint64 balance = sqlite3_column_int64(o, 0);
        sqlite3_stmt* l = lines.bind({ledger, from, to});
        Row row;
        bool more = true;
        auto add = [&](QString vType, QString desc) {
            row.line = false;
            row.vType = std::move(vType);
            row.desc = std::move(desc);
            return sink(row);
        };
        while (more && sqlite3_step(l) == SQLITE_ROW) {
            const long long tId = sqlite3_column_int64(l, 0);
            const int type = sqlite3_column_int(l, 1);
            balance += sqlite3_column_int64(l, 3) - sqlite3_column_int64(l, 4);
            row = lineRow(l, balance);
            more = sink(row);
            if (more)
                more = underLine(tId, type, add);
        }
        settle();
    }

    // Every statement ended, as a program ends its reads between screens: a
    // statement left stepping would keep the file read (and other writers
    // out) from one screen to the next.
    void settle()
    {
        for (bench::RawQuery* q : {&opening, &lines, &closingBalance, &lastLines, &saleDetail, &purchaseDetail, &saleRtnDetail,
                                   &purchaseRtnDetail, &consumption, &production, &itemTaxes, &billTaxes})
            q->reset();
    }

    // The closing balance: the balance before the day after the last.
    qint64 closing(long long ledger, const std::string& dayAfter)
    {
        sqlite3_stmt* o = closingBalance.bind({ledger, dayAfter});
        sqlite3_step(o);
        const qint64 balance = sqlite3_column_int64(o, 0);
        closingBalance.reset();
        return balance;
    }

    // The rows under a bill's line, each to `add` while it returns true;
    // false when `add` stopped.
    bool underLine(long long tId, int type, const std::function<bool(QString, QString)>& add)
    {
        bool more = true;
        auto put = [&](QString vType, QString desc) { more = add(std::move(vType), std::move(desc)); };
        bench::RawQuery* detail = type == 1 ? &saleDetail : type == 5 ? &purchaseDetail : type == 9 ? &saleRtnDetail : type == 10 ? &purchaseRtnDetail : nullptr;
        if (!detail)
            return true;
        sqlite3_stmt* d = detail->bind({tId});
        const bool hasDetail = sqlite3_step(d) == SQLITE_ROW;
        if (hasDetail && (!columnText(d, 0).isEmpty() || !columnText(d, 1).isEmpty() || !columnText(d, 2).isEmpty() || !columnText(d, 3).isEmpty()))
            put(columnText(d, 0) % u' ' % columnText(d, 1), columnText(d, 2) % u' ' % columnText(d, 3));
        const bool sale = type == 1;
        sqlite3_stmt* c = (type == 1 || type == 10 ? consumption : production).bind({tId});
        while (more && sqlite3_step(c) == SQLITE_ROW) {
            QString item = sale ? QString(columnText(c, 0) % QLatin1String(" : ") % columnText(c, 1)).left(50) : columnText(c, 0);
            item = item % u' ' % columnText(c, 2);
            if (sale)
                item.truncate(50);
            const bool free = sqlite3_column_double(c, 4) != 0;
            put(item, plainNumber(c, 3) % (free ? QString(QLatin1String(" + ") % plainNumber(c, 4)) : QString()) %
                          QLatin1String(" * ") % plainMoney(c, 5) % QLatin1String("  ") % plainMoney(c, 6));
            if (sqlite3_column_type(c, 7) != SQLITE_NULL) {
                sqlite3_stmt* x = itemTaxes.bind({tId, sqlite3_column_int64(c, 7)});
                while (more && sqlite3_step(x) == SQLITE_ROW)
                    put(columnText(x, 0), plainMoney(x, 1));
            }
        }
        sqlite3_stmt* b = billTaxes.bind({tId});
        while (more && sqlite3_step(b) == SQLITE_ROW)
            put(columnText(b, 0), plainMoney(b, 1));
        if (more && hasDetail && sqlite3_column_int64(d, 4) > 0)
            put(QStringLiteral("Surcharge"), plainMoney(d, 4));
        if (more && hasDetail && sqlite3_column_int64(d, 5) != 0)
            put(QStringLiteral("RoundOff"), plainMoney(d, 5));
        return more;
    }

    // The last `limit` rows as text, as Ctrl+End shows them: the closing
    // balance from the kept totals, the lines read back from the end, each
    // with the rows under it, until the screen is full; the balances counted
    // back from the closing one.
    QStringList lastRows(long long ledger, const std::string& from, const std::string& to, const std::string& dayAfter, int limit)
    {
        qint64 balance = closing(ledger, dayAfter);
        sqlite3_stmt* l = lastLines.bind({ledger, from, to});
        std::vector<Row> rows; // last first
        std::vector<Row> group;
        while (int(rows.size()) < limit && sqlite3_step(l) == SQLITE_ROW) {
            const Row line = lineRow(l, balance);
            balance -= line.debit - line.credit;
            group.clear();
            group.push_back(line);
            underLine(sqlite3_column_int64(l, 0), sqlite3_column_int(l, 1), [&](QString vType, QString desc) {
                Row r;
                r.vType = std::move(vType);
                r.desc = std::move(desc);
                group.push_back(std::move(r));
                return true;
            });
            rows.insert(rows.end(), group.rbegin(), group.rend());
        }
        settle();
        QStringList out;
        for (int i = std::min(int(rows.size()), limit) - 1; i >= 0; --i)
            out << rows[size_t(i)].text();
        return out;
    }

    // The first `limit` rows as text.
    QStringList rows(long long ledger, const std::string& from, const std::string& to, int limit)
    {
        QStringList out;
        each(ledger, from, to, [&](const Row& r) {
            out << r.text();
            return out.size() < limit;
        });
        return out;
    }

    bench::RawQuery opening, lines, closingBalance, lastLines, saleDetail, purchaseDetail, saleRtnDetail, purchaseRtnDetail, consumption, production, itemTaxes, billTaxes;
};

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
    bench::offscreenUnlessAsked();
    QGuiApplication app(argc, argv);
    const QString path = bench::booksPath(argc, argv);
    const QByteArray only = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    auto wanted = [&](const char* name) { return only.isEmpty() || QByteArray(name).contains(only); };
    Connection& c = bench::openBooks(path);
    DataEnvironment& env = DataEnv();
    sqlite3* raw = bench::openRaw(path);

    // The books' last year; the busiest ledger's statement of it, every switch on.
    const QDate last = bench::lastDay(c);
    const QDate from = bench::yearStart(last);
    const std::string fromText = bench::isoText(from), toText = bench::isoText(last);
    const std::int32_t ledger = bench::busiestLedger(c);
    const StatementSwitches all;

    Floor floor(raw);
    if (wanted("statement_first_screen")) {
        // Ours: the statement built and its first page read as the window
        // does, a screen of it shown. The floor: a screen's rows, no more.
        PagedTableModel m;
        auto ours = [&] {
            const LedgerStatement s = BuildLedgerStatement(c, ledger, from, last, all);
            ListStatement(m, c, s);
            showRows(m, 0, kScreen - 1);
        };
        ours();
        const QStringList mine = oursRows(m, kScreen), theirs = floor.rows(ledger, fromText, toText, kScreen);
        if (mine != theirs)
            bench::mismatch("statement_first_screen", QStringLiteral("first rows differ:\n%1\nagainst\n%2")
                                                          .arg(mine.join(u'\n'), theirs.join(u'\n')));
        // The window shows the closing balance beside its first screen.
        const std::string dayAfter = bench::isoText(last.addDays(1));
        bench::report("statement_first_screen", bench::interleaved(9, ours, {[&] {
                                                    floor.rows(ledger, fromText, toText, kScreen);
                                                    floor.closing(ledger, dayAfter);
                                                }}));
    }
    if (wanted("statement_last_screen")) {
        // Ctrl+End in the same statement, listed as the window lists it: its
        // last screen read back from the end and shown (the closing balance
        // is the window's already). The floor: the closing balance and the
        // last screen's rows, no more.
        PagedTableModel m;
        ListStatement(m, c, BuildLedgerStatement(c, ledger, from, last, all));
        auto ours = [&] {
            m.readLast();
            showRows(m, std::max(0, m.rowCount() - kScreen), m.rowCount() - 1);
        };
        const std::string dayAfter = bench::isoText(last.addDays(1));
        ours();
        const QStringList mine = oursRows(m, kScreen, std::max(0, m.rowCount() - kScreen)),
                          theirs = floor.lastRows(ledger, fromText, toText, dayAfter, kScreen);
        if (mine != theirs)
            bench::mismatch("statement_last_screen", QStringLiteral("last rows differ:\n%1\nagainst\n%2")
                                                         .arg(mine.join(u'\n'), theirs.join(u'\n')));
        bench::report("statement_last_screen",
                      bench::interleaved(9, ours, {[&] { floor.lastRows(ledger, fromText, toText, dayAfter, kScreen); }}));
    }
    if (wanted("ledger_first_page")) {
        // The statement's opening balance and its first 100 lines, each with
        // the rows under it, as the window reads them: its first page, then
        // longer pages as the view scrolls on to the 100th line, a screen
        // shown. The floor reads the same rows and stops.
        constexpr int kLines = 100;
        PagedTableModel m;
        int rows = 0;
        auto ours = [&] {
            ListStatement(m, c, BuildLedgerStatement(c, ledger, from, last, all));
            // The rows of the first kLines lines: up to the line after them.
            int lines = 0;
            for (rows = 0;; ++rows) {
                if (rows == m.rowCount()) {
                    if (!m.canFetchMore({}))
                        break;
                    m.fetchMore({});
                }
                if (!m.value(rows, u"Trans_Type").isNull() && ++lines > kLines)
                    break;
            }
            showRows(m, 0, kScreen - 1);
        };
        auto floorRows = [&] {
            QStringList out;
            int lines = 0;
            floor.each(ledger, fromText, toText, [&](const Floor::Row& r) {
                if (r.line && ++lines > kLines)
                    return false;
                out << r.text();
                return true;
            });
            return out;
        };
        ours();
        const QStringList mine = oursRows(m, rows), theirs = floorRows();
        if (mine != theirs)
            bench::mismatch("ledger_first_page", QStringLiteral("%1 rows against %2").arg(mine.size()).arg(theirs.size()));
        bench::report("ledger_first_page", bench::interleaved(9, ours, {floorRows}));
    }
    if (wanted("ledger_scroll_end") || wanted("statement_scroll_end")) {
        // The whole statement scrolled to its end, page after page as the
        // view asks for them, the last screen shown. The floor reads every
        // row in order too (a view passes every row on its way to the end),
        // keeping the last screen. The memory and the time per 1000 rows for
        // the last year and for the last two show that the time grows with
        // the rows, no faster, and the memory not at all.
        auto scroll = [&](const QDate& start, QStringList* lastScreen = nullptr) {
            PagedTableModel m;
            ListStatement(m, c, BuildLedgerStatement(c, ledger, start, last, all));
            while (m.canFetchMore({}))
                m.fetchMore({});
            showRows(m, m.rowCount() - kScreen, m.rowCount() - 1);
            if (lastScreen) {
                lastScreen->clear();
                for (int r = std::max(0, m.rowCount() - kScreen); r < m.rowCount(); ++r)
                    *lastScreen << rowText(m.value(r, u"VType").toString(), m.value(r, u"Desc").toString(), m.value(r, u"Debit"),
                                           m.value(r, u"Credit"), m.value(r, u"Balance"));
            }
            return m.rowCount();
        };
        auto floorScroll = [&](QStringList* lastScreen = nullptr) {
            std::vector<Floor::Row> ring(kScreen);
            int n = 0;
            floor.each(ledger, fromText, toText, [&](const Floor::Row& r) {
                ring[size_t(n++ % kScreen)] = r;
                return true;
            });
            if (lastScreen) {
                lastScreen->clear();
                for (int i = std::max(0, n - kScreen); i < n; ++i)
                    *lastScreen << ring[size_t(i % kScreen)].text();
            }
            return n;
        };
        auto cacheMb = [&] {
            int used = 0, highest = 0;
            sqlite3_db_status(c.handle(), SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0);
            return used / 1048576.0;
        };
        // Memory first, on a cold run of the year: nothing read earlier can hide what it needs.
        int rows1 = 0, rows2 = 0;
        double one = 0;
        QStringList mine, theirs;
        const double cacheBefore = cacheMb();
        const double growth = bench::peakGrowthMb([&] { one = bench::timeMs([&] { rows1 = scroll(from, &mine); }); });
        const double cacheGrowth = cacheMb() - cacheBefore;
        const int floorRows = floorScroll(&theirs);
        if (rows1 != floorRows || mine != theirs)
            bench::mismatch("ledger_scroll_end", QStringLiteral("%1 rows against %2, last rows:\n%3\nagainst\n%4")
                                                     .arg(rows1).arg(floorRows).arg(mine.join(u'\n'), theirs.join(u'\n')));
        const bench::Medians t = bench::interleaved(5, [&] { scroll(from); }, {[&] { floorScroll(); }});
        const double two = bench::timeMs([&] { rows2 = scroll(from.addYears(-1)); });
        bench::report("ledger_scroll_end", t);
        // The growth includes the connection's page cache filling as the books are read (64 MB at the most).
        std::printf("memory ledger_scroll_end rows=%d peak_growth_mb=%.1f (of it the connection's page cache %.1f)\n", rows1,
                    growth, cacheGrowth);
        std::printf("memory statement_scroll_end ledger=%d peak_growth_mb=%.1f (of it the connection's page cache %.1f); "
                    "ms per 1000 rows: last year %.2f (%d rows, %.0f ms), last two years %.2f (%d rows, %.0f ms)\n",
                    ledger, growth, cacheGrowth, one * 1000 / rows1, rows1, one, two * 1000 / rows2, rows2, two);
    }

    if (wanted("daybook_day")) {
        // The busiest day of the last year.
        const QDate day = c.scalar(QStringLiteral(R"(SELECT Date1 FROM "Transaction" WHERE Date1 >= ? GROUP BY Date1
                                                     ORDER BY count(*) DESC LIMIT 1)"),
                                   {from})
                              .toDate();
        const std::string dayText = bench::isoText(day);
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
    bench::closeBooks(raw);
    return 0;
}
