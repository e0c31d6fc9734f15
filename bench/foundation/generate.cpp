// Writes a company file with synthetic books of N ledger lines (default one
// million): about 300 ledgers in 40 groups, four years of daily sales,
// purchases, receipts, payments and journals of 2 to 6 balanced lines each,
// from a fixed seed, through the data layer's bulk path in one transaction.
//   korvana_bench_generate <output.sdb> [lines]
#include "benchsupport.h"
#include "platform/currency.h"
#include "platform/db/connection.h"
#include "platform/db/saveguard.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <cstdio>
#include <random>

using namespace korvana;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output.sdb> [lines]\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const long long target = argc > 2 ? std::atoll(argv[2]) : 1000000;
    QFile::remove(out);
    if (!QFile::copy(bench::templatePath(), out)) {
        std::fprintf(stderr, "cannot copy the template %s\n", qPrintable(bench::templatePath()));
        return 2;
    }
    QFile::setPermissions(out, QFile::ReadOwner | QFile::WriteOwner);

    std::mt19937_64 rng(20260401);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    Connection c(QStringLiteral("generator"));
    c.open(out);
    c.execute(QStringLiteral("PRAGMA journal_mode=MEMORY"));
    c.execute(QStringLiteral("PRAGMA synchronous=OFF")); // a scratch file: speed over durability
    SaveGuard guard(c);

    const int firstGroup = int(c.scalar(QStringLiteral("SELECT max(Group_ID) FROM Group1")).toLongLong()) + 1;
    const int groups = 40;
    auto insGroup = c.prepare(QStringLiteral("INSERT INTO Group1(Group_ID, Name, Description, GroupType, Priority, \"Type\") VALUES (?,?,?,?,?,?)"));
    const char* typeNames[] = {"", "Liability", "Assets", "Expenses", "Income"};
    std::vector<int> groupIds;
    for (int g = firstGroup; g < firstGroup + (groups - (firstGroup - 1)) && g <= groups; ++g) {
        const int type = 1 + (g % 4);
        insGroup->bindAll({g, QStringLiteral("Bench Group %1").arg(g), QString(), type, 50 + g, QString::fromLatin1(typeNames[type])});
        while (insGroup->step()) {
        }
    }
    for (int g = 1; g <= groups; ++g)
        groupIds.push_back(g);

    const int firstLedger = int(c.scalar(QStringLiteral("SELECT max(Ledger_ID) FROM Ledger")).toLongLong()) + 1;
    const int lastLedger = 300;
    auto insLedger = c.prepare(QStringLiteral("INSERT INTO Ledger(Ledger_ID, Name, Name1, Group_ID, Debit, Credit) VALUES (?,?,?,?,0,0)"));
    for (int l = firstLedger; l <= lastLedger; ++l) {
        const QString name = QStringLiteral("Party %1").arg(l, 4, 10, QChar(u'0'));
        insLedger->bindAll({l, name, name, groupIds[size_t(l % groups)]});
        while (insLedger->step()) {
        }
    }

    auto insTrans = c.prepare(QStringLiteral("INSERT INTO \"Transaction\"(T_ID, Trans_Type, Date1, IDate, UserID) VALUES (?,?,?,?,1)"));
    auto insVoucher = c.prepare(QStringLiteral("INSERT INTO Voucher(T_ID, \"Desc\", Amount, VNo) VALUES (?,?,?,?)"));
    auto insLine = c.prepare(QStringLiteral("INSERT INTO Ledger_detail(Ledger_ID, T_ID, Debit, Credit, Description) VALUES (?,?,?,?,?)"));

    long long tid = c.scalar(QStringLiteral("SELECT max(T_ID) FROM \"Transaction\"")).toLongLong();
    const QDate start(2022, 4, 1);
    const int days = 4 * 365 + 1;
    const int types[] = {1, 5, 2, 3, 4};
    long long vno[32] = {};
    long long lines = 0;
    // Transactions per day so that four years hold about `target` lines (4 each on average).
    const double perDay = double(target) / 4.0 / days;
    double carry = 0;
    for (int d = 0; d < days && lines < target; ++d) {
        const QString date = start.addDays(d).toString(Qt::ISODate);
        carry += perDay;
        int today = int(carry);
        carry -= today;
        if (d == days - 1)
            today = int((target - lines + 3) / 4) + 1;
        for (int k = 0; k < today && lines < target; ++k) {
            ++tid;
            const int type = types[uniform(0, 4)];
            insTrans->bindAll({tid, type, date, date});
            while (insTrans->step()) {
            }
            const int n = int(std::min<long long>(uniform(2, 6), std::max<long long>(2, target - lines)));
            // n-1 lines on one side, one balancing line on the other.
            Currency total;
            const bool debitFirst = uniform(0, 1) == 0;
            const int party = uniform(1, lastLedger);
            for (int i = 0; i < n - 1; ++i) {
                const Currency amt = Currency::fromPaise(uniform(100, 5000000));
                total += amt;
                const int led = uniform(1, lastLedger);
                insLine->bindAll({led, tid, QVariant::fromValue(debitFirst ? amt : Currency()),
                                  QVariant::fromValue(debitFirst ? Currency() : amt), QStringLiteral("Line %1").arg(i + 1)});
                while (insLine->step()) {
                }
            }
            insLine->bindAll({party, tid, QVariant::fromValue(debitFirst ? Currency() : total),
                              QVariant::fromValue(debitFirst ? total : Currency()), QStringLiteral("Balance")});
            while (insLine->step()) {
            }
            lines += n;
            insVoucher->bindAll({tid, QStringLiteral("Voucher %1").arg(tid), QVariant::fromValue(total), ++vno[type]});
            while (insVoucher->step()) {
            }
        }
    }
    guard.commit();
    c.execute(QStringLiteral("ANALYZE"));
    c.close();
    std::printf("wrote %lld ledger lines in %lld transactions to %s\n", lines, tid, qPrintable(out));
    return 0;
}
