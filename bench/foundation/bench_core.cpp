// Times the program's reads of large books (named commands, the balance
// functions, record sets) against the cheapest correct way SQLite gives the
// same answer on the same file, interleaved in the same run:
//   korvana_bench_core <company.sdb>
//   BENCH ledger_balance   the whole balance of ledgers 1 to 20 (GetBalance)
//   BENCH trial_balance    every ledger's debits and credits up to a late date
//   BENCH tb_asof          the same on a date mid-way through the books
//   BENCH ledger_lines     the busiest ledger's whole statement, lines only, read to its end
//                          through the statement's rows as its print reads them
//   BENCH open_tblLedger   opening the ledger table's record set
//   BENCH open_quick_check the whole check of every page a company's opening starts
//   BENCH open_company     Return on the company list to the main window ready: the
//                          company opened, its settings loaded, the window titled
#include "benchsupport.h"
#include "core/companyload.h"
#include "platform/currency.h"
#include "platform/db/dataenvironment.h"
#include "posting/balances.h"
#include "posting/postingcommands.h"
#include "printing/pagedrows.h"
#include "reports/ledgers/statementlines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace korvana;

namespace {

struct Sums {
    long long ledger, debit, credit;
    bool operator==(const Sums&) const = default;
};

std::vector<Sums> readSums(bench::RawQuery& q, const std::string& monthStart, const std::string& date)
{
    std::vector<Sums> out;
    q.run({monthStart, date}, [&](sqlite3_stmt* s) {
        out.push_back({sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1), sqlite3_column_int64(s, 2)});
    });
    return out;
}

// Every ledger's sums up to a date through the program, against three ways
// SQLite gives them: the kept month and day totals joined, the same totals as
// one union, and the lines themselves through the covering index.
void trialBalance(const char* name, Connection& c, sqlite3* raw, const QDate& date)
{
    const std::string d = bench::isoText(date);
    const std::string m = bench::isoText(QDate(date.year(), date.month(), 1));
    bench::RawQuery joined(raw, R"(
        SELECT M.Ledger_ID,
               sum(CASE WHEN M.Date1 < ?1 THEN M.Debit ELSE ifnull(D.Debit, 0) END),
               sum(CASE WHEN M.Date1 < ?1 THEN M.Credit ELSE ifnull(D.Credit, 0) END),
               sum(CASE WHEN M.Date1 < ?1 THEN M.Lines ELSE ifnull(D.Lines, 0) END) AS n
        FROM LedgerMonthTotal M
        LEFT JOIN LedgerDayTotal D ON D.Ledger_ID = M.Ledger_ID AND M.Date1 = ?1 AND D.Date1 >= ?1 AND D.Date1 <= ?2
        WHERE M.Date1 <= ?1 GROUP BY M.Ledger_ID HAVING n > 0)");
    bench::RawQuery unioned(raw, R"(
        SELECT Ledger_ID, sum(Debit), sum(Credit) FROM (
            SELECT Ledger_ID, Debit, Credit FROM LedgerMonthTotal WHERE Date1 < ?1
            UNION ALL
            SELECT Ledger_ID, Debit, Credit FROM LedgerDayTotal WHERE Date1 >= ?1 AND Date1 <= ?2)
        GROUP BY Ledger_ID)");
    bench::RawQuery lines(raw, R"(
        SELECT LD.Ledger_ID, sum(LD.Debit), sum(LD.Credit)
        FROM Ledger_detail LD JOIN "Transaction" T ON T.T_ID = LD.T_ID
        WHERE ?1 IS NOT NULL AND T.Date1 <= ?2 GROUP BY LD.Ledger_ID ORDER BY LD.Ledger_ID)");

    std::vector<Sums> ours;
    for (const LedgerTotals& t : LedgerBalancesOn(c, date))
        ours.push_back({t.ledgerId, t.debit.raw(), t.credit.raw()});
    for (bench::RawQuery* q : {&joined, &unioned, &lines})
        if (readSums(*q, m, d) != ours)
            bench::mismatch(name, QStringLiteral("ledger sums on %1").arg(date.toString(Qt::ISODate)));

    const auto t = bench::interleaved(
        7, [&] { LedgerBalancesOn(c, date); },
        {[&] { readSums(joined, m, d); }, [&] { readSums(unioned, m, d); }, [&] { readSums(lines, m, d); }});
    bench::report(name, t, {"totals joined", "totals union", "lines"});
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString path = bench::booksPath(argc, argv);
    Connection& c = bench::openBooks(path, {RegisterPostingCommands});
    DataEnvironment& env = DataEnv();
    sqlite3* raw = bench::openRaw(path);

    // A ledger's whole balance, for ledgers 1 to 20 (cash, the sale and
    // purchase accounts, banks and the tax ledgers among them).
    {
        bench::RawQuery months(raw, "SELECT sum(Debit) - sum(Credit) FROM LedgerMonthTotal WHERE Ledger_ID = ?");
        bench::RawQuery lines(raw, "SELECT sum(Debit) - sum(Credit) FROM Ledger_detail WHERE Ledger_ID = ?");
        auto ours = [&] {
            Currency sum;
            for (int id = 1; id <= 20; ++id) {
                Recordset& rs = env.run(QStringLiteral("GetBalance"), {id});
                if (!rs.isEOF())
                    sum += rs.value(u"bal").value<Currency>();
            }
            return sum;
        };
        auto floor = [&](bench::RawQuery& q) {
            long long sum = 0;
            for (long long id = 1; id <= 20; ++id)
                sum += q.scalar({id});
            return sum;
        };
        if (floor(months) != ours().raw() || floor(lines) != ours().raw())
            bench::mismatch("ledger_balance", QStringLiteral("balances of ledgers 1 to 20"));
        const auto t = bench::interleaved(9, ours, {[&] { floor(months); }, [&] { floor(lines); }});
        bench::report("ledger_balance", t, {"month totals", "lines"});
    }

    // Every ledger's sums late in the books, and mid-way through them.
    trialBalance("trial_balance", c, raw, QDate(2025, 9, 30));
    {
        bench::RawQuery span(raw, R"(SELECT min(Date1), max(Date1) FROM "Transaction" WHERE Date1 > '1901-01-01')");
        QDate first, last;
        span.run({}, [&](sqlite3_stmt* s) {
            first = QDate::fromString(bench::columnText(s, 0), Qt::ISODate);
            last = QDate::fromString(bench::columnText(s, 1), Qt::ISODate);
        });
        trialBalance("tb_asof", c, raw, first.addDays(first.daysTo(last) / 2));
    }

    // The busiest ledger's whole statement, lines only, read through to its
    // end as its print reads it (the statement's rows page after page),
    // against stepping the same lines in the same order with the balance
    // summed while stepping: from the days' index, or from the ledger's own
    // lines sorted.
    {
        const std::int32_t busiest = bench::busiestLedger(c);
        const QDate first(1901, 1, 1); // the opening entries' day
        const QDate last = bench::lastDay(c);
        StatementSwitches linesOnly;
        linesOnly.transport = linesOnly.items = false;
        // What both read of a line: its place, date, type, narration, number and amounts.
        struct Seen {
            long long lines = 0, balance = 0, order = 0;
            bool operator==(const Seen&) const = default;
            void add(long long lineId, long long debit, long long credit)
            {
                ++lines;
                balance += debit - credit;
                order = order * 1000003 + lineId; // the lines' order, wrapping
            }
        };
        auto ours = [&] {
            const LedgerStatement s = BuildLedgerStatement(c, busiest, first, last, linesOnly);
            const auto rows = PagedReportRows(c, s.rows);
            const size_t line = size_t(rows->columnIndex(u"LineID")), debit = size_t(rows->columnIndex(u"Debit")),
                         credit = size_t(rows->columnIndex(u"Credit")), balance = size_t(rows->columnIndex(u"Balance"));
            Seen seen;
            seen.balance = s.opening.raw();
            QVariant lastBalance = QVariant::fromValue(s.opening);
            for (auto cursor = rows->open(); cursor->next();) {
                const std::vector<QVariant>& row = cursor->row();
                seen.add(row[line].toLongLong(), row[debit].value<Currency>().raw(), row[credit].value<Currency>().raw());
                lastBalance = row[balance];
            }
            // The statement's own running balance ends where the lines' sum does.
            if (lastBalance.value<Currency>().raw() != seen.balance)
                bench::mismatch("ledger_lines", QStringLiteral("the last running balance"));
            return seen;
        };
        const std::string from = bench::isoText(first), to = bench::isoText(last);
        bench::RawQuery opening(raw, bench::kOpeningBalanceSql);
        const char* columns = R"(SELECT LD.rowid, LD.Debit, LD.Credit, T.Date1, TT.Value, substr(LD.Description, 1, 50), V.VNo, LD.T_ID, T.Trans_Type)";
        bench::RawQuery byDays(raw, (std::string(columns) + R"( FROM "Transaction" T CROSS JOIN Ledger_detail LD ON LD.T_ID = T.T_ID
            LEFT JOIN Voucher V ON V.T_ID = T.T_ID LEFT JOIN TransactionType TT ON TT.ID = T.Trans_Type
            WHERE LD.Ledger_ID = ?1 AND T.Date1 BETWEEN ?2 AND ?3 ORDER BY T.Date1, V.VNo, LD.T_ID, LD.rowid)").c_str());
        bench::RawQuery byLines(raw, (std::string(columns) + R"( FROM Ledger_detail LD JOIN "Transaction" T ON T.T_ID = LD.T_ID
            LEFT JOIN Voucher V ON V.T_ID = T.T_ID LEFT JOIN TransactionType TT ON TT.ID = T.Trans_Type
            WHERE LD.Ledger_ID = ?1 AND T.Date1 BETWEEN ?2 AND ?3 ORDER BY T.Date1, V.VNo, LD.T_ID, LD.rowid)").c_str());
        long long shown = 0; // read, so that the texts are really made
        auto floor = [&](bench::RawQuery& lines) {
            Seen seen;
            seen.balance = opening.scalar({(long long)busiest, from});
            lines.run({(long long)busiest, from, to}, [&](sqlite3_stmt* st) {
                seen.add(sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1), sqlite3_column_int64(st, 2));
                // What a statement shows of the line, in the program's own
                // types: its day, type and narration texts and its number.
                const auto* day = sqlite3_column_text(st, 3);
                auto digits = [day](int at, int n) {
                    int v = 0;
                    for (int k = at; k < at + n; ++k)
                        v = v * 10 + (day[k] - '0');
                    return v;
                };
                const QDate date(digits(0, 4), digits(5, 2), digits(8, 2));
                const QString type = bench::columnText(st, 4), narration = bench::columnText(st, 5);
                const long long number = sqlite3_column_int64(st, 6);
                shown += date.day() + type.size() + narration.size() + number;
            });
            return seen;
        };
        const Seen mine = ours();
        if (floor(byDays) != mine || floor(byLines) != mine)
            bench::mismatch("ledger_lines", QStringLiteral("the busiest ledger's %1 lines").arg(mine.lines));
        const auto t = bench::interleaved(7, ours, {[&] { floor(byDays); }, [&] { floor(byLines); }});
        bench::report("ledger_lines", t, {"by days", "by lines"});
    }

    // Opening the ledger table's record set: every ledger row.
    {
        bench::RawQuery all(raw, "SELECT rowid, * FROM Ledger");
        const auto t = bench::interleaved(
            15,
            [&] {
                env.rs(QStringLiteral("tblLedger")).Close();
                env.table(QStringLiteral("tblLedger"));
            },
            {[&] { all.run(); }});
        bench::report("open_tblLedger", t);
    }

    // The check of every page a company's opening starts (PRAGMA quick_check),
    // whole, as the background check makes it, and on a bare handle. The
    // opening itself never waits for it.
    {
        bench::RawQuery check(raw, "PRAGMA quick_check");
        const auto t = bench::interleaved(5, [&] {
            c.checkIntactInBackground();
            c.awaitIntact();
        }, {[&] {
                                              std::string first;
                                              check.run({}, [&](sqlite3_stmt* st) { first = bench::columnText(st, 0).toStdString(); });
                                              if (first != "ok")
                                                  bench::mismatch("open_quick_check", QStringLiteral("the books are damaged"));
                                          }});
        bench::report("open_quick_check", t);
    }

    // Return on the company list up to the main window ready: the company
    // list's opening of the books, from a Data folder of their own that
    // names them, then the window's title (the log-in is the user's own
    // time). Between rounds the company closes as the user closes it (its
    // check finished, its log moved into the file), untimed.
    // The floor opens the file on a bare handle and reads the company's row
    // and its settings.
    {
        sqlite3_close(raw);
        raw = nullptr;
        DataEnv().closeCompany();
        const QFileInfo books(path);
        const QString home = books.absolutePath() + QStringLiteral("/open-company-home");
        QDir().mkpath(home + QStringLiteral("/Data"));
        const QString listed = home + QStringLiteral("/Data/") + books.fileName();
        QFile::remove(listed);
        if (!QFile::link(books.absoluteFilePath(), listed))
            bench::fail("open_company", QStringLiteral("cannot name the books in %1").arg(home));
        qputenv("KORVANA_HOME", QFile::encodeName(home));
        const QString file = books.fileName();
        const QByteArray native = QFile::encodeName(path);
        long long settings = 0;
        auto floor = [&] {
            sqlite3* db = nullptr;
            if (sqlite3_open_v2(native.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
                bench::fail("open_company", QStringLiteral("the floor cannot open the books"));
            settings = bench::readWhatAnOpeningReads(db);
            sqlite3_close(db);
        };
        auto ours = [&] {
            try {
                OpenCompany(file);
            } catch (const CompanyOpenError& e) {
                bench::fail("open_company", e.text());
            }
            FinishCompanyOpening();
        };
        const auto t = bench::interleaved(9, ours, {floor}, [] { DataEnv().closeCompany(); });
        if (settings < 50)
            bench::mismatch("open_company", QStringLiteral("the books hold %1 settings").arg(settings));
        bench::report("open_company", t);
        // Closed, the books' log is in the file again.
        ours();
        DataEnv().closeCompany();
        QDir(home).removeRecursively();
    }
    bench::closeBooks(raw);
    return 0;
}
