// Times the data layer on large books against SQLite's own answer on the same
// file in the same run (the floor):
//   korvana_bench_core <company.sdb>
#include "benchsupport.h"
#include "core/commands.h"
#include "platform/currency.h"
#include "platform/db/dataenvironment.h"

#include <QCoreApplication>
#include <cstdio>

using namespace korvana;

namespace {
const char* kTrialBalance =
    "SELECT LD.Ledger_ID, sum(LD.Debit) AS Debit, sum(LD.Credit) AS Credit "
    "FROM Ledger_detail LD JOIN \"Transaction\" T ON T.T_ID = LD.T_ID "
    "WHERE T.Date1 <= ? GROUP BY LD.Ledger_ID";
const char* kLedgerLines =
    "SELECT T.Date1, LD.T_ID, LD.Debit, LD.Credit, LD.Description, "
    "sum(LD.Debit - LD.Credit) OVER (ORDER BY T.Date1, LD.T_ID, LD.rowid ROWS UNBOUNDED PRECEDING) AS Balance "
    "FROM Ledger_detail LD JOIN \"Transaction\" T ON T.T_ID = LD.T_ID "
    "WHERE LD.Ledger_ID = ? ORDER BY T.Date1, LD.T_ID, LD.rowid";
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
    DataEnvironment& env = DataEnv();
    env.openCompany(path);
    Connection& c = env.Connection1();
    sqlite3* raw = bench::openRaw(path);

    // A ledger's balance, for 20 ledgers.
    {
        const double ours = bench::medianMs(7, [&] {
            Currency sum;
            for (int id = 1; id <= 20; ++id) {
                Recordset& rs = env.run(QStringLiteral("GetBalance"), {id});
                if (!rs.isEOF())
                    sum += rs.value(u"bal").value<Currency>();
            }
        });
        const QByteArray sql = env.command(QStringLiteral("GetBalance")).source.toUtf8();
        const double floor = bench::medianMs(7, [&] {
            for (int id = 1; id <= 20; ++id)
                bench::stepAll(raw, sql.constData(), {id});
        });
        bench::report("ledger_balance", ours, floor);
    }
    // Debits and credits of every ledger up to a date.
    {
        const QString date = QStringLiteral("2025-09-30");
        const double ours = bench::medianMs(5, [&] {
            Recordset rs;
            rs.openQuery(c, QString::fromLatin1(kTrialBalance), {QDate(2025, 9, 30)}, LockMode::ReadOnly,
                         {{QStringLiteral("Debit"), ColumnKind::Money}, {QStringLiteral("Credit"), ColumnKind::Money}});
            Currency d;
            for (; !rs.isEOF(); rs.MoveNext())
                d += rs.value(1).value<Currency>();
        });
        const double floor = bench::medianMs(5, [&] { bench::stepAll(raw, kTrialBalance, {}, {date.toStdString()}); });
        bench::report("trial_balance", ours, floor);
    }
    // The busiest ledger's lines with a running balance.
    {
        const long long busiest = c.scalar(QStringLiteral(
            "SELECT Ledger_ID FROM Ledger_detail GROUP BY Ledger_ID ORDER BY count(*) DESC LIMIT 1")).toLongLong();
        const double ours = bench::medianMs(7, [&] {
            Recordset rs;
            rs.openQuery(c, QString::fromLatin1(kLedgerLines), {busiest}, LockMode::ReadOnly,
                         {{QStringLiteral("Balance"), ColumnKind::Money}});
            rs.MoveLast();
        });
        const double floor = bench::medianMs(7, [&] { bench::stepAll(raw, kLedgerLines, {busiest}); });
        bench::report("ledger_lines", ours, floor);
    }
    // Opening the ledger table's record set.
    {
        const double ours = bench::medianMs(15, [&] {
            env.rs(QStringLiteral("tblLedger")).Close();
            env.table(QStringLiteral("tblLedger"));
        });
        const double floor = bench::medianMs(15, [&] { bench::stepAll(raw, "SELECT rowid, * FROM Ledger"); });
        bench::report("open_tblLedger", ours, floor);
    }
    sqlite3_close(raw);
    env.closeCompany();
    return 0;
}
