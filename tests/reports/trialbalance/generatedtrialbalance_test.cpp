// The trial balance on a generated company (fixed seed): ledgers in many
// groups with opening balances, balanced documents of two to four lines on
// random days over three years, then some deleted and some moved to another
// day. On many dates and in every mode each group row, ledger row and
// movement equals plain SQL over the ledger lines; the ledger rows sum to
// their group; the totals agree.
#include "trialbalance_fixture.h"

#include <algorithm>
#include <map>
#include <random>

namespace korvana::testing {
namespace {

class GeneratedTrialBalance : public GeneratedBooksTest {
protected:
    // Each ledger's balance on `day` and movement over from..to (plain SQL over the lines).
    struct LedgerSum {
        QString name, group;
        int groupId;
        qint64 balance, movement;
    };
    static std::map<int, LedgerSum> ledgerSums(const QDate& day, const QDate& from, const QDate& to)
    {
        std::map<int, LedgerSum> out;
        auto st = db().prepare(QStringLiteral(R"(
            SELECT L.Ledger_ID, L.Name, G.Name, G.Group_ID,
                   sum(CASE WHEN T.Date1 <= ?1 THEN ifnull(D.Debit, 0) - ifnull(D.Credit, 0) ELSE 0 END),
                   sum(CASE WHEN T.Date1 BETWEEN ?2 AND ?3 THEN ifnull(D.Debit, 0) - ifnull(D.Credit, 0) ELSE 0 END)
            FROM Ledger_detail D JOIN "Transaction" T ON T.T_ID = D.T_ID JOIN Ledger L ON L.Ledger_ID = D.Ledger_ID
                 JOIN Group1 G ON G.Group_ID = L.Group_ID
            WHERE T.Date1 <= ?1
            GROUP BY L.Ledger_ID)"));
        st->bindAll({day, from, to});
        while (st->step())
            out[int(st->int64(0))] = {st->value(1).toString(), st->value(2).toString(), int(st->int64(3)), st->int64(4),
                                      st->int64(5)};
        st->reset();
        return out;
    }

    static QString amount(qint64 raw) { return Currency::fromRaw(raw).toString2(); }

    // The rows the trial balance should list, in the same text as rows().
    static QStringList expected(const TrialBalanceOptions& o)
    {
        const QDate day = TrialBalanceDate(o);
        const bool interval = o.mode == TrialBalanceMode::Interval;
        const std::map<int, LedgerSum> sums = ledgerSums(day, o.from, o.to);
        struct Group {
            QString name;
            int id;
            qint64 net = 0;
            bool held = false;
            std::vector<std::pair<int, LedgerSum>> ledgers;
        };
        std::map<int, Group> groups;
        for (const auto& [id, s] : sums) {
            Group& g = groups[s.groupId];
            g.name = s.group;
            g.id = s.groupId;
            g.net += s.balance;
            g.held = g.held || s.balance != 0;
            g.ledgers.push_back({id, s});
        }
        std::vector<Group> listed;
        for (auto& [id, g] : groups)
            if (g.net != 0 || g.held)
                listed.push_back(g);
        auto before = [](const QString& a, int ia, const QString& b, int ib) {
            const int c = a.compare(b, Qt::CaseInsensitive);
            return c != 0 ? c < 0 : (a != b ? a < b : ia < ib);
        };
        std::sort(listed.begin(), listed.end(), [&](const Group& a, const Group& b) { return before(a.name, a.id, b.name, b.id); });
        QStringList out;
        for (Group& g : listed) {
            out << QStringLiteral("1|%1|%2|%3||").arg(g.name, amount(std::max<qint64>(g.net, 0)), amount(std::max<qint64>(-g.net, 0)));
            std::sort(g.ledgers.begin(), g.ledgers.end(),
                      [&](const auto& a, const auto& b) { return before(a.second.name, a.first, b.second.name, b.first); });
            for (const auto& [id, s] : g.ledgers) {
                const qint64 m = o.from <= o.to ? s.movement : 0;
                out << QStringLiteral("0|%1|%2|%3|%4|%5")
                           .arg(s.name, amount(std::max<qint64>(s.balance, 0)), amount(std::max<qint64>(-s.balance, 0)),
                                interval && m > 0 ? amount(m) : QString(), interval && m <= 0 ? amount(-m) : QString());
            }
        }
        return out;
    }
};

TEST_F(GeneratedTrialBalance, EveryRowEqualsTheSumsOfTheLinesAndTheTotalsAgree)
{
    std::mt19937 rng(77);
    std::vector<std::pair<QDate, QDate>> ranges = {
        {{2025, 4, 1}, {2026, 3, 31}}, {{2026, 4, 1}, {2026, 4, 30}}, {{2027, 1, 1}, {2027, 1, 1}},
        {{2026, 5, 31}, {2026, 6, 1}}, {{2028, 6, 1}, {2028, 12, 31}}, {{1901, 1, 1}, {1901, 1, 1}},
        {{2026, 9, 15}, {2025, 9, 15}},
    };
    for (int i = 0; i < 5; ++i) {
        const QDate a = QDate(2025, 4, 1).addDays(std::uniform_int_distribution<int>(0, 3 * 365)(rng));
        ranges.push_back({a, a.addDays(std::uniform_int_distribution<int>(0, 200)(rng))});
    }
    for (const auto& [from, to] : ranges)
        for (TrialBalanceMode mode : {TrialBalanceMode::Opening, TrialBalanceMode::Closing, TrialBalanceMode::Interval}) {
            TrialBalanceOptions o;
            o.mode = mode;
            o.from = from;
            o.to = to;
            SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(int(mode)).arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate)).toStdString());
            const TrialBalance tb = BuildTrialBalance(o);
            ASSERT_TRUE(tb.ok) << tb.error.toStdString();
            QStringList listed = TrialBalanceRows();
            // The difference pair closes it (no stock here): the totals agree.
            if (tb.openingDifference && *tb.openingDifference != Currency())
                listed = listed.mid(0, listed.size() - 2);
            EXPECT_EQ(listed, expected(o));
            // The difference counts the opening entries on every date; their
            // balances count from 1 January 1901 on.
            if (TrialBalanceDate(o) >= QDate(1901, 1, 1)) {
                EXPECT_EQ(tb.debitTotal, tb.creditTotal);
            }

            // The ledger rows of each group sum to its row.
            qint64 groupNet = 0, ledgerNet = 0;
            bool open = false;
            auto closeGroup = [&] {
                if (open) {
                    EXPECT_EQ(ledgerNet, groupNet);
                }
            };
            for (const QString& r : listed) {
                const QStringList c = r.split(u'|');
                const qint64 net = money(c[2].toLatin1().constData()).raw() - money(c[3].toLatin1().constData()).raw();
                if (c[0] == u"1") {
                    closeGroup();
                    open = true;
                    groupNet = net;
                    ledgerNet = 0;
                } else {
                    ledgerNet += net;
                }
            }
            closeGroup();
        }
}

} // namespace
} // namespace korvana::testing
