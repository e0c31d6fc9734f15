// Times the interest runs through the program's own code path (RunInterest:
// the opening from the kept totals, the postings in one ordered read, the
// rows computed and stored in one transaction) against the cheapest way
// SQLite gives the same stored rows on the same file, by turns:
//   korvana_bench_interest <company.sdb>
//   BENCH interest_product_year   the product method with monthly periods on the busiest party ledger
//                                 for the books' last year: Interest and InterestDetail refilled
//   BENCH interest_billwise_year  the bill-wise settlement on the same ledger and year: CInterest refilled
//   BENCH interest_first_page     the interest window's OK on the same ledger and year, monthly periods,
//                                 to the first page of "Interest.rpt" laid out: the checks, the run, its
//                                 rows stored, the report file opened and given the rows and texts
// The floor reads the same opening and lines with the sqlite3 library and
// writes the same rows, handed to it ready: computing them costs nothing next
// to the reads and writes, so the floor is the least any run can take. Its
// ways: the lines ordered by the engine or sorted in memory, the rows written
// one to a statement or many; the quickest is the floor.
// The first page's floor is the product floor's reads and writes, then the
// rows that page shows read back.
// On stderr: the ledger and its rows, and one large credit settling many
// small debits at three sizes, to show the settlement stays linear.
#include "benchsupport.h"
#include "core/dates.h"
#include "interest/interestruns.h"
#include "interest/postingsource.h"
#include "interest/ui/frminterest.h"
#include "interest/ui/interestparameterform.h"
#include "platform/appfolder.h"
#include "platform/db/connection.h"
#include "platform/messages.h"
#include "printing/printframe.h"
#include "printing/reportrender.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>

using namespace korvana;

namespace {

using bench::Fingerprint;
using bench::RawQuery;

// A row to write as the floor writes it: every value already in its stored form.
struct RawValue {
    enum { Null, Int, Real, Text } kind = Null;
    long long i = 0;
    double d = 0;
    std::string s;
};
using RawRow = std::vector<RawValue>;

RawValue rawInt(long long v) { return {RawValue::Int, v, 0, {}}; }
RawValue rawReal(double v) { return {RawValue::Real, 0, v, {}}; }
RawValue rawText(const QString& v) { return {RawValue::Text, 0, 0, v.toStdString()}; }
RawValue rawDate(const QDate& v) { return {RawValue::Text, 0, 0, bench::isoText(v)}; }
RawValue rawMoney(const std::optional<Currency>& v) { return v ? rawInt(v->raw()) : RawValue{}; }

void bindRow(sqlite3_stmt* st, int first, const RawRow& row)
{
    for (int k = 0; k < int(row.size()); ++k) {
        const RawValue& v = row[size_t(k)];
        const int at = first + k;
        switch (v.kind) {
        case RawValue::Null: sqlite3_bind_null(st, at); break;
        case RawValue::Int: sqlite3_bind_int64(st, at, v.i); break;
        case RawValue::Real: sqlite3_bind_double(st, at, v.d); break;
        case RawValue::Text: sqlite3_bind_text(st, at, v.s.c_str(), int(v.s.size()), SQLITE_STATIC); break;
        }
    }
}

void insert(RawQuery& q, const RawRow& row)
{
    sqlite3_stmt* st = q.bind({});
    bindRow(st, 1, row);
    if (sqlite3_step(st) != SQLITE_DONE)
        bench::mismatch("interest", QStringLiteral("a floor insert failed"));
    sqlite3_reset(st);
}

// The same rows written many to a statement: one INSERT of kBatch rows, the
// last rows by one of their own.
// "(?, ?, ?)": the marks of one row of `width` values.
std::string rowMarks(int width)
{
    std::string one = "(?";
    for (int k = 1; k < width; ++k)
        one += ", ?";
    return one + ")";
}

class BatchInsert {
public:
    static constexpr int kBatch = 64;
    BatchInsert(sqlite3* db, const std::string& head, int width)
        : db_(db), head_(head), width_(width), full_(db, sql(kBatch).c_str())
    {
    }
    void run(const std::vector<RawRow>& rows)
    {
        size_t at = 0;
        for (; at + kBatch <= rows.size(); at += kBatch)
            write(full_, rows, at, kBatch);
        if (const int rest = int(rows.size() - at)) {
            auto& q = rest_[rest];
            if (!q)
                q = std::make_unique<RawQuery>(db_, sql(rest).c_str());
            write(*q, rows, at, rest);
        }
    }

private:
    std::string sql(int rows) const
    {
        const std::string one = rowMarks(width_);
        std::string s = head_ + " VALUES " + one;
        for (int r = 1; r < rows; ++r)
            s += ", " + one;
        return s;
    }
    void write(RawQuery& q, const std::vector<RawRow>& rows, size_t from, int n)
    {
        sqlite3_stmt* st = q.bind({});
        for (int r = 0; r < n; ++r)
            bindRow(st, 1 + r * width_, rows[from + size_t(r)]);
        if (sqlite3_step(st) != SQLITE_DONE)
            bench::mismatch("interest", QStringLiteral("a floor insert failed"));
        sqlite3_reset(st);
    }
    sqlite3* db_;
    std::string head_;
    int width_;
    RawQuery full_;
    std::map<int, std::unique_ptr<RawQuery>> rest_;
};

// The floor's two ways to read the ledger's lines of the range in their
// order (interest date, T_ID, line): sorted by the engine, or read as the
// index gives them and sorted in memory. The interest date is compared as
// the text it is stored as (as the column's numeric kind, the engine would
// try each date as a number first).
const char* const kLinesOrdered = R"(
    SELECT T.IDate, T.Date1, T.Trans_Type, L.Debit, L.Credit
    FROM Ledger_detail L CROSS JOIN "Transaction" T ON T.T_ID = L.T_ID
    WHERE L.Ledger_ID = ?1 AND CAST(T.IDate AS TEXT) BETWEEN ?2 AND ?3
    ORDER BY T.IDate, T.T_ID, L.rowid)";
const char* const kLinesByIndex = R"(
    SELECT T.IDate, T.Date1, T.Trans_Type, L.Debit, L.Credit, T.T_ID, L.rowid
    FROM Ledger_detail L CROSS JOIN "Transaction" T ON T.T_ID = L.T_ID
    WHERE L.Ledger_ID = ?1 AND CAST(T.IDate AS TEXT) BETWEEN ?2 AND ?3)";

struct RawLine {
    std::string iDate, tDate;
    long long type, debit, credit, tId, line;
    bool operator<(const RawLine& o) const { return std::tie(iDate, tId, line) < std::tie(o.iDate, o.tId, o.line); }
};

// A table the floor fills with its rows, handed to it ready: one row to a
// statement, or many (BatchInsert).
struct FloorTable {
    FloorTable(sqlite3* db, const std::string& head, int width, const std::vector<RawRow>& rows)
        : single(db, (head + " VALUES " + rowMarks(width)).c_str()), batched(db, head, width), rows(rows)
    {
    }
    RawQuery single;
    BatchInsert batched;
    const std::vector<RawRow>& rows;
};

// The floor's ways to read and write: the lines ordered by the engine or
// sorted here, the rows written one or many to a statement.
enum class FloorWay { EngineOrdered, SortedHere, SortedHereBatched };
const FloorWay kFloorWays[] = {FloorWay::EngineOrdered, FloorWay::SortedHere, FloorWay::SortedHereBatched};
const std::vector<const char*> kFloorWayLabels{"lines ordered by the engine", "lines by the index, sorted here",
                                               "sorted here, rows written 64 to a statement"};

// A floor run each way, as the candidates of the floor.
std::vector<std::function<void()>> eachWay(const std::function<void(FloorWay)>& run)
{
    std::vector<std::function<void()>> out;
    for (FloorWay way : kFloorWays)
        out.push_back([run, way] { run(way); });
    return out;
}

struct Floor {
    Floor(sqlite3* db, std::vector<const char*> deletes, std::vector<FloorTable*> tables)
        : begin(db, "BEGIN IMMEDIATE"), commit(db, "COMMIT"), opening(db, bench::kOpeningBalanceSql),
          ordered(db, kLinesOrdered), byIndex(db, kLinesByIndex), tables(std::move(tables))
    {
        for (const char* d : deletes)
            empty.push_back(std::make_unique<RawQuery>(db, d));
    }
    // Reads the opening and the lines, then empties the tables and writes
    // their rows in one transaction.
    void run(long long ledger, const std::string& from, const std::string& to, FloorWay way)
    {
        const bool sortHere = way != FloorWay::EngineOrdered;
        begin.run();
        [[maybe_unused]] volatile long long o = opening.scalar({ledger, from});
        lines.clear();
        auto read = [&](sqlite3_stmt* st) {
            lines.push_back({reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                             reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), sqlite3_column_int64(st, 2),
                             sqlite3_column_int64(st, 3), sqlite3_column_int64(st, 4),
                             sortHere ? sqlite3_column_int64(st, 5) : 0, sortHere ? sqlite3_column_int64(st, 6) : 0});
        };
        (sortHere ? byIndex : ordered).run({ledger, from, to}, read);
        if (sortHere)
            std::sort(lines.begin(), lines.end());
        for (auto& e : empty)
            e->run();
        for (FloorTable* t : tables) {
            if (way == FloorWay::SortedHereBatched)
                t->batched.run(t->rows);
            else
                for (const RawRow& r : t->rows)
                    insert(t->single, r);
        }
        commit.run();
    }
    RawQuery begin, commit, opening, ordered, byIndex;
    std::vector<std::unique_ptr<RawQuery>> empty;
    std::vector<FloorTable*> tables;
    std::vector<RawLine> lines;
};

// The busiest ledger of a party: a debtor or creditor.
std::int32_t busiestParty(Connection& c)
{
    return std::int32_t(c.scalar(QStringLiteral(R"(
        SELECT M.Ledger_ID FROM LedgerMonthTotal M JOIN Ledger L ON L.Ledger_ID = M.Ledger_ID
            JOIN Group1 G ON G.Group_ID = L.Group_ID
        WHERE G.Name LIKE 'Debtors%' OR G.Name LIKE 'Creditors%' OR G.Name IN ('Sundry Debtors', 'Sundry Creditors')
        GROUP BY M.Ledger_ID ORDER BY sum(M.Lines) DESC LIMIT 1)")).toLongLong());
}

void mustBeDone(const InterestRunResult& r, const char* name)
{
    if (r.outcome != InterestRunResult::Outcome::Done)
        bench::mismatch(name, r.message);
}

// One credit settling `n` small debits, from a list: the run's own time.
double settleMany(int n)
{
    std::vector<InterestPosting> postings;
    postings.reserve(size_t(n) + 1);
    const QDate start(2025, 4, 1);
    for (int k = 0; k < n; ++k)
        postings.push_back({start.addDays(k % 300), start.addDays(k % 300), QString(), Currency::fromRupees(10), {}});
    postings.push_back({start.addDays(330), start.addDays(330), QString(), {}, Currency::fromRupees(10) * n});
    ListedPostings source(std::move(postings));
    InterestParameters p;
    p.from = start;
    p.to = QDate(2026, 3, 31);
    p.rate = 18;
    p.daysInYear = YearDays::Days365;
    std::size_t rows = 0;
    double ms = 0;
    for (int round = 0; round < 3; ++round) { // the quickest of three: a busy moment of the machine does not decide
        const double t = bench::timeMs([&] { rows = BillwiseSettlementInterest(source, p).rows.size(); });
        ms = round == 0 ? t : std::min(ms, t);
    }
    if (rows != std::size_t(2 * n))
        bench::mismatch("settlement", QStringLiteral("%1 rows for %2 debits").arg(rows).arg(n));
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreenUnlessAsked();
    QApplication app(argc, argv);
    AppFolder::setProgramPathForTests(QStringLiteral(KORVANA_BUILD_APP_DIR)); // the shipped report layouts
    const QString path = bench::booksPath(argc, argv);
    Connection& c = bench::openBooks(path);
    sqlite3* raw = bench::openRaw(path);

    const QDate to = bench::lastDay(c);
    const QDate from = bench::yearStart(to);
    const std::int32_t party = busiestParty(c);
    const std::string fromText = bench::isoText(from), toText = bench::isoText(to);

    InterestParameters p;
    p.account = {InterestBook::Ledger, party};
    p.from = from;
    p.to = to;
    p.rate = 18;
    p.period = CompoundingPeriod::OneMonth;
    p.graceDays = 15;
    p.graceOn = GraceOn::Dr;
    p.daysInYear = YearDays::Days365;

    // ---- interest_product_year
    p.method = InterestMethod::Normal;
    InterestRunResult product;
    auto oursProduct = [&] {
        product = RunInterest(c, p);
        mustBeDone(product, "interest_product_year");
    };
    oursProduct();
    const char* productRowsSql = "SELECT SN, Date1, TDate, Voucher, Amount, Days, Interest FROM InterestDetail ORDER BY rowid";
    const char* periodRowsSql = "SELECT SN, DateFrom, DateTo FROM Interest ORDER BY rowid";
    const Fingerprint productRows = bench::fingerprint(raw, productRowsSql), periodRows = bench::fingerprint(raw, periodRowsSql);
    std::vector<RawRow> periods, details;
    for (const InterestPeriod& x : product.product.periods)
        periods.push_back({rawInt(x.sn), rawDate(x.dateFrom), rawDate(x.dateTo)});
    for (const InterestDetailRow& x : product.product.rows)
        details.push_back({rawInt(x.sn), rawDate(x.date1), rawDate(x.tDate), rawText(x.voucher), rawInt(x.amount.raw()),
                           rawReal(x.days), rawReal(x.interest)});
    FloorTable periodTable(raw, R"(INSERT INTO "Interest" (SN, DateFrom, DateTo))", 3, periods);
    FloorTable detailTable(raw, R"(INSERT INTO "InterestDetail" (SN, Date1, TDate, Voucher, Amount, Days, Interest))", 7,
                           details);
    Floor productFloor(raw, {R"(DELETE FROM "InterestDetail")", R"(DELETE FROM "Interest")"}, {&periodTable, &detailTable});
    auto productFloorRun = [&](FloorWay way) { productFloor.run(party, fromText, toText, way); };
    for (FloorWay way : kFloorWays) {
        productFloorRun(way);
        if (bench::fingerprint(raw, productRowsSql) != productRows || bench::fingerprint(raw, periodRowsSql) != periodRows ||
            productFloor.lines.size() + product.product.periods.size() != product.product.rows.size())
            bench::mismatch("interest_product_year", QStringLiteral("the floor wrote other rows"));
    }
    bench::report("interest_product_year",
                  bench::interleaved(9, oursProduct, eachWay(productFloorRun)), kFloorWayLabels);
    std::fprintf(stderr, "  interest_product_year: ledger %d, %s to %s, %zu periods, %zu rows\n", party, fromText.c_str(),
                 toText.c_str(), product.product.periods.size(), product.product.rows.size());

    // ---- interest_billwise_year
    p.method = InterestMethod::Cross;
    InterestRunResult billwise;
    auto oursBillwise = [&] {
        billwise = RunInterest(c, p);
        mustBeDone(billwise, "interest_billwise_year");
    };
    oursBillwise();
    const char* settlementSql = "SELECT SN, IDate, TDate, Debit, Credit, Days, Interest, IntAmount FROM CInterest ORDER BY rowid";
    const Fingerprint settlementRows = bench::fingerprint(raw, settlementSql);
    std::vector<RawRow> settlements;
    for (const SettlementRow& x : billwise.billwise.rows)
        settlements.push_back({rawInt(x.sn), rawDate(x.iDate), rawDate(x.tDate), rawMoney(x.debit), rawMoney(x.credit),
                               rawReal(x.days), rawReal(x.interest), rawInt(x.intAmount.raw())});
    FloorTable settlementTable(
        raw, R"(INSERT INTO "CInterest" (SN, IDate, TDate, Debit, Credit, Days, Interest, IntAmount))", 8, settlements);
    Floor billwiseFloor(raw, {R"(DELETE FROM "CInterest")"}, {&settlementTable});
    auto billwiseFloorRun = [&](FloorWay way) { billwiseFloor.run(party, fromText, toText, way); };
    for (FloorWay way : kFloorWays) {
        billwiseFloorRun(way);
        if (bench::fingerprint(raw, settlementSql) != settlementRows ||
            std::int64_t(billwiseFloor.lines.size()) != billwise.billwise.postings)
            bench::mismatch("interest_billwise_year", QStringLiteral("the floor wrote other rows"));
    }
    bench::report("interest_billwise_year",
                  bench::interleaved(9, oursBillwise, eachWay(billwiseFloorRun)), kFloorWayLabels);
    std::fprintf(stderr, "  interest_billwise_year: %lld postings, %zu rows\n", (long long)billwise.billwise.postings,
                 billwise.billwise.rows.size());

    // ---- interest_first_page
    {
        // The window as a user leaves it before OK: the ledger, 18%, monthly
        // periods, the year, 15 days' grace on debits, 365 days.
        frmInterest window;
        InterestParameterForm& form = *window.form();
        window.txtName->setCurrentIndex(window.txtName->findData(party));
        if (window.txtName->currentIndex() < 0)
            bench::mismatch("interest_first_page", QStringLiteral("the ledger is not in the window's list"));
        form.txtRate->setText(QStringLiteral("18"));
        form.txtCIP->setCurrentIndex(int(CompoundingPeriod::OneMonth));
        window.txtDateFrom->setText(Dates::formatShort(from));
        window.txtDateTo->setText(Dates::formatShort(to));
        form.txtGrace->setText(QStringLiteral("15"));
        form.txtDays->setCurrentIndex(form.txtDays->findText(QStringLiteral("365")));
        QString said;
        Messages::setResponder([&](const MessageRequest& r) {
            said = r.text;
            return MessageReply{};
        });
        // The viewer's place: the first page laid out, and the rows it shows counted.
        int firstPageRows = 0;
        SetReportPreviewer([&](const std::shared_ptr<Report>& report, const QString&) {
            ReportPageStream pages(*report);
            if (!pages.next())
                bench::mismatch("interest_first_page", QStringLiteral("the report has no page"));
            // A row's first cell is its date, at the left margin.
            firstPageRows = 0;
            for (const DrawItem& item : pages.page().items)
                if (item.type == DrawItem::Text && qRound(item.rect.left()) == report->LeftMargin &&
                    Dates::parseDate(item.text))
                    ++firstPageRows;
        });
        auto oursFirstPage = [&] {
            form.cmdOK->click();
            if (!said.isEmpty() || !form.lastOutcome().reported)
                bench::mismatch("interest_first_page", QStringLiteral("the run showed no report: %1").arg(said));
        };
        oursFirstPage();
        if (bench::fingerprint(raw, productRowsSql) != productRows || bench::fingerprint(raw, periodRowsSql) != periodRows)
            bench::mismatch("interest_first_page", QStringLiteral("the window stored other rows than the run"));
        RawQuery firstRows(raw, "SELECT P.SN, P.DateFrom, P.DateTo, D.Date1, D.TDate, D.Voucher, D.Amount, D.Days, D.Interest "
                                "FROM InterestDetail D JOIN Interest P ON P.SN = D.SN ORDER BY D.rowid LIMIT ?");
        auto floorFirstPage = [&](FloorWay way) {
            productFloorRun(way);
            if (firstRows.run({(long long)std::max(firstPageRows, 1)}) == 0)
                bench::mismatch("interest_first_page", QStringLiteral("the floor read no row"));
        };
        bench::report("interest_first_page",
                      bench::interleaved(9, oursFirstPage, eachWay(floorFirstPage)), kFloorWayLabels);
        std::fprintf(stderr, "  interest_first_page: %d rows on the first page\n", firstPageRows);
        SetReportPreviewer(nullptr);
        Messages::setResponder(nullptr);
    }

    // ---- one credit settling many small debits
    std::fprintf(stderr, "  one credit settling many debits:");
    settleMany(200000); // warm: the heap grows once
    for (int n : {50000, 100000, 200000})
        std::fprintf(stderr, " %d in %.1f ms;", n, settleMany(n));
    std::fprintf(stderr, "\n");

    bench::closeBooks(raw);
    return 0;
}
