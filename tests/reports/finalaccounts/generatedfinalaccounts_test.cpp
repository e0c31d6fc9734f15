// The final accounts on the trial balance's generated company: over several
// periods each side's group and ledger entries, in order, equal plain SQL
// over the ledger lines (movements of the period for the profit and loss
// account, balances up to To for the balance sheet), and the sides agree:
// the profit and loss account's with both settings at 1, the horizontal
// balance sheet's totals and the vertical one's two "Total" rows, but for
// the balances of ledgers kept in the primary groups, which no side lists.
#include "finalaccounts_fixture.h"

#include <algorithm>
#include <map>

namespace korvana::testing {
namespace {

class GeneratedFinalAccounts : public GeneratedBooksTest {
protected:
    struct Ledger {
        int id;
        QString name;
        qint64 amount;
    };
    struct Group {
        int id = 0;
        QString name;
        int priority = 0;
        int type = 0;
        qint64 net = 0;
        std::vector<Ledger> ledgers;
    };

    // Every group's ledgers with lines in from..to and their sums there, by plain SQL over the lines.
    static std::map<int, Group> groupsOver(const QDate& from, const QDate& to)
    {
        std::map<int, Group> out;
        auto st = db().prepare(QStringLiteral(R"(
            SELECT G.Group_ID, G.Name, G.Priority, G.GroupType, L.Ledger_ID, L.Name,
                   sum(ifnull(D.Debit, 0) - ifnull(D.Credit, 0))
            FROM Ledger_detail D JOIN "Transaction" T ON T.T_ID = D.T_ID JOIN Ledger L ON L.Ledger_ID = D.Ledger_ID
                 JOIN Group1 G ON G.Group_ID = L.Group_ID
            WHERE T.Date1 BETWEEN ?1 AND ?2
            GROUP BY L.Ledger_ID)"));
        st->bindAll({from, to});
        while (st->step()) {
            Group& g = out[int(st->int64(0))];
            g.id = int(st->int64(0));
            g.name = st->value(1).toString();
            g.priority = int(st->int64(2));
            g.type = int(st->int64(3));
            g.net += st->int64(6);
            g.ledgers.push_back({int(st->int64(4)), st->value(5).toString(), st->int64(6)});
        }
        st->reset();
        return out;
    }

    // One side's entries as "G name amount" and "L name amount", in order:
    // groups of the types whose net times `sign` is above 0, by priority,
    // name and id, each with its ledgers not at 0, by name and id.
    static QStringList side(std::map<int, Group> groups, std::initializer_list<int> types, int sign)
    {
        std::vector<Group> listed;
        for (auto& [id, g] : groups)
            if (std::find(types.begin(), types.end(), g.type) != types.end() && sign * g.net > 0)
                listed.push_back(g);
        auto before = [](const QString& a, int ia, const QString& b, int ib) {
            const int c = a.compare(b, Qt::CaseInsensitive);
            return c != 0 ? c < 0 : (a != b ? a < b : ia < ib);
        };
        std::sort(listed.begin(), listed.end(), [&](const Group& a, const Group& b) {
            return a.priority != b.priority ? a.priority < b.priority : before(a.name, a.id, b.name, b.id);
        });
        QStringList out;
        for (Group& g : listed) {
            out << QStringLiteral("G %1 %2").arg(g.name, Currency::fromRaw(sign * g.net).toString2());
            std::sort(g.ledgers.begin(), g.ledgers.end(), [&](const Ledger& a, const Ledger& b) { return before(a.name, a.id, b.name, b.id); });
            for (const Ledger& l : g.ledgers)
                if (l.amount != 0)
                    out << QStringLiteral("L %1 %2").arg(l.name, Currency::fromRaw(sign * l.amount).toString2());
        }
        return out;
    }

    // The work table's entries of one side (D or C), the first `rows` rows.
    static QStringList listed(StatementTable t, QChar s, qint64 rows)
    {
        QStringList out;
        auto st = db().prepare(QStringLiteral(R"(SELECT %1Group, %1GAmount, %1Name, %1Amount FROM temp."%2" WHERE rowid <= ?1 ORDER BY rowid)")
                                   .arg(s)
                                   .arg(StatementTableName(t)));
        st->bindAll({rows});
        while (st->step()) {
            if (!st->value(0).isNull())
                out << QStringLiteral("G %1 %2").arg(st->value(0).toString(), st->value(1, ColumnKind::Money).value<Currency>().toString2());
            else if (!st->value(2).isNull())
                out << QStringLiteral("L %1 %2").arg(st->value(2).toString(), st->value(3, ColumnKind::Money).value<Currency>().toString2());
        }
        st->reset();
        return out;
    }
    static qint64 rowsOf(StatementTable t)
    {
        return count(QStringLiteral(R"(SELECT count(*) FROM temp."%1")").arg(StatementTableName(t)));
    }
};

TEST_F(GeneratedFinalAccounts, EntriesEqualTheSumsOfTheLinesAndTheSidesAgree)
{
    const std::vector<std::pair<QDate, QDate>> periods = {
        {{2025, 4, 1}, {2026, 3, 31}}, {{2026, 4, 1}, {2027, 3, 31}}, {{2026, 5, 31}, {2026, 6, 1}}, {{2027, 1, 1}, {2027, 1, 1}},
        {{2025, 9, 15}, {2028, 6, 30}},
    };
    FinalAccountSettings s;
    s.stockInProfitLoss = 1;
    s.showSalePurchase = 1;
    for (const auto& [from, to] : periods) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate)).toStdString());
        // The profit and loss account: the entries, then the stock and net rows.
        const std::map<int, Group> period = groupsOver(from, to);
        FinalAccount a = ComputeProfitAndLoss(from, to, true, s);
        ASSERT_TRUE(a.ok) << a.error.toStdString();
        qint64 entries = rowsOf(StatementTable::ProfitLoss) - 2;
        EXPECT_EQ(listed(StatementTable::ProfitLoss, u'D', entries), side(period, {3, 4}, 1));
        EXPECT_EQ(listed(StatementTable::ProfitLoss, u'C', entries), side(period, {3, 4}, -1));
        StatementSideTotals t = SideTotals(StatementTable::ProfitLoss);
        EXPECT_EQ(t.debit, t.credit);

        // The horizontal balance sheet: the entries, then stock, net result
        // (with its breakdown) and the opening difference; the sides agree.
        const std::map<int, Group> upTo = groupsOver(QDate(1901, 1, 1), to);
        s.verticalBalanceSheet = 0;
        a = ComputeBalanceSheet(from, to, true, s);
        ASSERT_TRUE(a.ok) << a.error.toStdString();
        const QStringList assets = side(upTo, {1, 2}, 1), liabilities = side(upTo, {1, 2}, -1);
        entries = std::max(assets.size(), liabilities.size());
        EXPECT_EQ(listed(StatementTable::BalanceSheet, u'D', entries), assets);
        EXPECT_EQ(listed(StatementTable::BalanceSheet, u'C', entries), liabilities);
        // Ledgers of the primary groups (type 5) other than the profit
        // transfer ledger stand nowhere: by their balance the sides differ.
        const Currency primary = moneyOf(QStringLiteral(R"(
            SELECT ifnull(sum(ifnull(D.Debit, 0) - ifnull(D.Credit, 0)), 0)
            FROM Ledger_detail D JOIN "Transaction" T ON T.T_ID = D.T_ID JOIN Ledger L ON L.Ledger_ID = D.Ledger_ID
                 JOIN Group1 G ON G.Group_ID = L.Group_ID
            WHERE T.Date1 <= ?1 AND G.GroupType NOT IN (1, 2, 3, 4) AND L.Ledger_ID <> 4)"),
                                          {to});
        t = SideTotals(StatementTable::BalanceSheet);
        EXPECT_EQ(t.debit - t.credit, -primary);
        EXPECT_NE(t.debit, Currency());

        // The vertical one: the same groups in two halves whose totals agree.
        s.verticalBalanceSheet = 1;
        a = ComputeBalanceSheet(from, to, false, s);
        ASSERT_TRUE(a.ok) << a.error.toStdString();
        const QStringList totals = db().texts(QStringLiteral(R"(SELECT DGAmount FROM temp."%1" WHERE DGroup = 'Total' ORDER BY rowid)")
                                                  .arg(StatementTableName(StatementTable::BalanceSheet)));
        ASSERT_EQ(totals.size(), 2);
        EXPECT_EQ(Currency::fromRaw(totals[1].toLongLong()) - Currency::fromRaw(totals[0].toLongLong()), -primary);
        QStringList groupsOnly;
        for (const QString& e : liabilities + assets)
            if (e.startsWith(u'G'))
                groupsOnly << e.mid(2);
        QStringList vertical;
        for (const QString& e : listed(StatementTable::BalanceSheet, u'D', rowsOf(StatementTable::BalanceSheet)))
            if (groupsOnly.contains(e.mid(2)))
                vertical << e.mid(2);
        EXPECT_EQ(vertical, groupsOnly);
    }
}

} // namespace
} // namespace korvana::testing
