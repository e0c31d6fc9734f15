// Times the program's reads of large books (named commands, the balance
// functions, record sets) against the cheapest correct way SQLite gives the
// same answer on the same file, interleaved in the same run:
//   korvana_bench_core <company.sdb>
//   BENCH ledger_balance   the whole balance of ledgers 1 to 20 (GetBalance)
//   BENCH trial_balance    every ledger's debits and credits up to a late date
//   BENCH tb_asof          the same on a date mid-way through the books
//   BENCH ledger_lines     the busiest ledger's lines with a running balance, read whole into a record set
//   BENCH open_tblLedger   opening the ledger table's record set
#include "benchsupport.h"
#include "core/commands.h"
#include "platform/currency.h"
#include "platform/db/dataenvironment.h"
#include "posting/balances.h"
#include "posting/postingcommands.h"

#include <QCoreApplication>
#include <cstdio>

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
    const std::string d = date.toString(Qt::ISODate).toStdString();
    const std::string m = QDate(date.year(), date.month(), 1).toString(Qt::ISODate).toStdString();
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
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <company.sdb>\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    RegisterCoreCommands();
    RegisterPostingCommands();
    DataEnvironment& env = DataEnv();
    env.openCompany(path);
    Connection& c = env.Connection1();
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
            first = QDate::fromString(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))), Qt::ISODate);
            last = QDate::fromString(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1))), Qt::ISODate);
        });
        trialBalance("tb_asof", c, raw, first.addDays(first.daysTo(last) / 2));
    }

    // The busiest ledger's lines in date order with a running balance, read
    // whole into a record set, against stepping the same rows with the
    // balance summed by SQL or while stepping.
    {
        const char* statement =
            "SELECT T.Date1, LD.T_ID, LD.Debit, LD.Credit, LD.Description, "
            "sum(LD.Debit - LD.Credit) OVER (ORDER BY T.Date1, LD.T_ID, LD.rowid ROWS UNBOUNDED PRECEDING) AS Balance "
            "FROM Ledger_detail LD JOIN \"Transaction\" T ON T.T_ID = LD.T_ID "
            "WHERE LD.Ledger_ID = ? ORDER BY T.Date1, LD.T_ID, LD.rowid";
        const long long busiest = c.scalar(QStringLiteral(
            "SELECT Ledger_ID FROM LedgerMonthTotal GROUP BY Ledger_ID ORDER BY sum(Lines) DESC LIMIT 1")).toLongLong();
        bench::RawQuery windowed(raw, statement);
        bench::RawQuery ordered(raw, "SELECT T.Date1, LD.T_ID, LD.Debit, LD.Credit, LD.Description "
                                     "FROM Ledger_detail LD JOIN \"Transaction\" T ON T.T_ID = LD.T_ID "
                                     "WHERE LD.Ledger_ID = ? ORDER BY T.Date1, LD.T_ID, LD.rowid");
        auto ours = [&] {
            Recordset rs;
            rs.openQuery(c, QString::fromLatin1(statement), {busiest}, LockMode::ReadOnly,
                         {{QStringLiteral("Balance"), ColumnKind::Money}});
            rs.MoveLast();
            return std::pair<long long, long long>{rs.RecordCount(), rs.value(u"Balance").value<Currency>().raw()};
        };
        auto runningSum = [&] {
            long long balance = 0;
            const long long n = ordered.run({busiest}, [&](sqlite3_stmt* s) {
                balance += sqlite3_column_int64(s, 2) - sqlite3_column_int64(s, 3);
                sqlite3_column_text(s, 0);
                sqlite3_column_text(s, 4);
            });
            return std::pair<long long, long long>{n, balance};
        };
        const auto mine = ours();
        if (runningSum() != mine || windowed.run({busiest}) != mine.first)
            bench::mismatch("ledger_lines", QStringLiteral("the busiest ledger's lines"));
        const auto t = bench::interleaved(7, ours, {[&] { windowed.run({busiest}); }, runningSum});
        bench::report("ledger_lines", t, {"window sum", "running sum while stepping"});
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
    sqlite3_close(raw);
    env.closeCompany();
    return 0;
}
