// The trading account on a generated company (fixed seed): sale and purchase
// accounts with lines over three years, items with opening stock and stock
// documents of every kind on random days, some deleted and some moved. For
// many periods: each account's amount and the two sums equal plain SQL over
// the ledger lines; by item, each item's opening and closing quantities and
// its sale, purchase, production and consumption figures equal plain SQL over
// its stock lines, both sides of
// each block agree in money and in quantity, and the total stock values are
// the statements' own.
#include "trading_fixture.h"

#include <deque>
#include <map>
#include <random>

namespace korvana::testing {
namespace {

// Fills the books once for each test and checks the trading account against figures added up a
// second way from the same tables. SetUp posts the documents, deletes and redates some, then draws
// the periods; each test walks those periods, builds the account, reads the work table back and
// compares it with its own SQL. No expected figure is written down, so no comparison depends on
// particular draws.
class GeneratedTrading : public StatementsTest {
protected:
    void SetUp() override
    {
        StatementsTest::SetUp();
        setMethods(6, 11);
        std::mt19937 rng(3636);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        // Accounts 2 and 3 are the ready-made sales and purchase accounts. The loop adds three to
        // each group, odd numbers to sales and even ones to purchases, so each side has four.
        std::vector<int> accounts{2, 3};
        for (int i = 0; i < 6; ++i)
            accounts.push_back(ledger(QStringLiteral("Trade %1").arg(i), i % 2 ? QStringLiteral("Sales Accounts")
                                                                               : QStringLiteral("Purchase Accounts")));
        const QDate first(2025, 4, 1);
        std::vector<int> documents;
        // Amounts run from -4000.00 to 4000.00, so accounts also get lines against their usual
        // side. The latest day is 1095 days after 1 April 2025, which is 31 March 2028.
        for (int i = 0; i < 160; ++i)
            documents.push_back(postLine(accounts[size_t(pick(0, int(accounts.size()) - 1))],
                                         Currency::fromPaise(pick(-400000, 400000)), first.addDays(pick(0, 3 * 365))));
        for (int i = 0; i < 8; ++i) {
            // The part after the point is drawn from 10 to 99, so it has two digits and the text
            // runs from 5.10 to 90.99. An item gets the same text for its three prices.
            const std::string price = std::to_string(pick(5, 90)) + "." + std::to_string(pick(10, 99));
            items.push_back(stockItem(QStringLiteral("Item %1").arg(i, 2, 10, QChar(u'0')), pick(0, 40), price.c_str(),
                                      price.c_str(), price.c_str()));
        }
        const int types[] = {1, 5, 6, 7, 9, 10};
        for (int d = 0; d < 160; ++d) {
            std::vector<Line> lines;
            for (int l = pick(1, 3); l > 0; --l) {
                const std::string rate = std::to_string(pick(1, 120)) + "." + std::to_string(pick(0, 9));
                // A line keeps only a pointer to its rate text. Appending to a deque leaves the
                // elements already in it where they are; a vector could move the strings when it
                // grows and leave earlier lines with dangling pointers.
                rates.push_back(rate);
                // Quarters from 0.25 to 100 are exact in binary, so adding these quantities brings
                // no rounding. The last field is 1 for about one line in four, else 0.
                lines.push_back({items[size_t(pick(0, 7))], pick(1, 400) / 4.0, rates.back().c_str(), double(pick(0, 3) == 0)});
            }
            documents.push_back(stockDocument(types[pick(0, 5)], first.addDays(pick(0, 3 * 365)), lines));
        }
        // The draw is from ledger and stock documents alike and may hit the same one twice, so 15
        // is the upper limit of what goes.
        for (int i = 0; i < 15; ++i)
            modVoucher::DeleteTransaction(documents[size_t(pick(0, int(documents.size()) - 1))]);
        // The date is changed by plain SQL, so the lines move to another day with nothing else
        // about them touched. A number whose row is gone changes nothing.
        for (int i = 0; i < 15; ++i)
            db().execute(QStringLiteral(R"(UPDATE "Transaction" SET Date1 = ? WHERE T_ID = ?)"),
                         {first.addDays(pick(0, 3 * 365)), documents[size_t(pick(0, int(documents.size()) - 1))]});
        refresh();
        // A period starts between 20 days before the first document day and the last one, and
        // covers 1 to 421 days, so some may begin before the trade or run past its end.
        for (int t = 0; t < 6; ++t) {
            const QDate from = first.addDays(pick(-20, 3 * 365));
            periods.push_back({from, from.addDays(pick(0, 420))});
        }
    }

    // Each account of the group with a line in the period: its debits less credits.
    static std::map<QString, qint64> accountSums(int group, const QDate& from, const QDate& to)
    {
        // Debits count as plus, so purchases normally come out positive and sales negative. Both
        // end days belong to the period. An account whose lines cancel stays in the map with 0,
        // while one without lines is absent.
        std::map<QString, qint64> out;
        auto st = db().prepare(QStringLiteral(R"(SELECT L.Name, sum(ifnull(D.Debit, 0) - ifnull(D.Credit, 0))
            FROM Ledger_detail D JOIN "Transaction" T ON T.T_ID = D.T_ID JOIN Ledger L ON L.Ledger_ID = D.Ledger_ID
            WHERE L.Group_ID = ? AND T.Date1 BETWEEN ? AND ? GROUP BY L.Ledger_ID)"));
        st->bindAll({group, from, to});
        while (st->step())
            out[st->value(0).toString()] = st->int64(1);
        st->reset();
        return out;
    }

    std::vector<int> items;
    std::deque<std::string> rates; // the lines point at their texts
    std::vector<std::pair<QDate, QDate>> periods;
};

TEST_F(GeneratedTrading, ByGroupsEachAccountIsItsLinesOfThePeriod)
{
    for (const auto& [from, to] : periods) {
        SCOPED_TRACE(from.toString(Qt::ISODate).toStdString() + " " + to.toString(Qt::ISODate).toStdString());
        const TradingAccount t = ComputeTradingAccount(from, to);
        ASSERT_TRUE(t.ok) << t.error.toStdString();
        // Group 16 holds the purchase accounts and group 15 the sale accounts.
        const auto purchases = accountSums(16, from, to), sales = accountSums(15, from, to);
        qint64 p = 0, s = 0;
        std::map<QString, qint64> listedP, listedS;
        auto st = db().prepare(QStringLiteral(R"(SELECT CName, CAmount, DName, DAmount FROM temp."%1" ORDER BY rowid)")
                                   .arg(StatementTableName(StatementTable::TradingAccount)));
        st->bindAll({});
        while (st->step()) {
            // One row can carry a purchase account on the C side and an unrelated sale account on
            // the D side, so each side is tested by itself. Rows with a Null name, such as
            // headings, are passed over.
            if (!st->value(0).isNull())
                listedP[st->value(0).toString()] = st->int64(1);
            // The D side shows credits as positive; the sign is turned back to match accountSums,
            // so a sale shown as 1500.00 compares with -1500.00.
            if (!st->value(2).isNull())
                listedS[st->value(2).toString()] = -st->int64(3);
        }
        st->reset();
        for (const auto& [name, sum] : purchases)
            p += sum;
        for (const auto& [name, sum] : sales)
            s -= sum;
        EXPECT_EQ(listedP, purchases);
        EXPECT_EQ(listedS, sales);
        EXPECT_EQ(t.purchases, Currency::fromRaw(p));
        EXPECT_EQ(t.sales, Currency::fromRaw(s));
        // The opening stock is the stock at the end of the day before the period. Each valuation
        // replaces App().ClosingStockValue, so it must be compared before the next call.
        ASSERT_TRUE(ComputeStockValuation(from.addDays(-1), true).ok);
        EXPECT_EQ(t.openingStock, App().ClosingStockValue);
        ASSERT_TRUE(ComputeStockValuation(to, false).ok);
        EXPECT_EQ(t.closingStock, App().ClosingStockValue);
        EXPECT_EQ(t.result, t.closingStock + t.sales - t.purchases - t.openingStock);
        EXPECT_EQ(t.totals.debit, t.totals.credit);
    }
}

TEST_F(GeneratedTrading, ByItemEachBlockIsItsLinesAndBothSidesAgree)
{
    for (const auto& [from, to] : periods) {
        SCOPED_TRACE(from.toString(Qt::ISODate).toStdString() + " " + to.toString(Qt::ISODate).toStdString());
        const TradingAccount t = ComputeItemTradingAccount(from, to);
        ASSERT_TRUE(t.ok) << t.error.toStdString();
        // The item's blocks: name, opening, purchase/closing, [production/consumption], gross, total.
        auto st = db().prepare(QStringLiteral(
            R"(SELECT CGroup, CName, CAmount, CQuantity, DName, DAmount, DQuantity FROM temp."%1" ORDER BY rowid)")
                                   .arg(StatementTableName(StatementTable::TradingAccount)));
        st->bindAll({});
        struct Block {
            QString item;
            qint64 c = 0, d = 0;       // the sides' amounts above the totals
            double cq = 0, dq = 0;     // the sides' quantities above the totals
            qint64 total = 0;
            double totalCq = 0, totalDq = 0;
            std::map<QString, std::pair<double, qint64>> figures; // caption: quantity, amount
        };
        std::vector<Block> blocks;
        qint64 grand = 0, opening = 0, closing = 0;
        while (st->step()) {
            // A group name appears only on the row that opens an item's block; the rows after it
            // belong to that block until the next such row, which is why the query must keep rowid
            // order.
            if (!st->value(0).isNull()) {
                blocks.push_back({st->value(0).toString()});
                continue;
            }
            const QString cName = st->value(1).toString(), dName = st->value(4).toString();
            // The grand rows and the total stock row follow the last item. They have to be caught
            // before blocks.back() is used, or their amounts would be added to that item.
            if (cName == u"Grand Profit" || dName == u"Grand Loss") {
                grand = cName == u"Grand Profit" ? st->int64(2) : -st->int64(5);
                continue;
            }
            if (cName == u"Total Opening Stock") {
                opening = st->int64(2);
                closing = st->int64(5);
                continue;
            }
            Block& b = blocks.back();
            // Taken out before the figures are added, otherwise the total would be counted into
            // the very sums it is checked against.
            if (cName == u"Total") {
                EXPECT_EQ(st->int64(2), st->int64(5));
                b.total = st->int64(2);
                b.totalCq = st->value(3).toDouble();
                b.totalDq = st->value(6).toDouble();
                continue;
            }
            // The captions of the two sides differ, so one map can hold both. Gross Profit stands
            // on the C side and Gross Loss on the D side, and each counts towards its side's sum.
            if (!cName.isEmpty()) {
                b.c += st->int64(2);
                b.cq += st->value(3).toDouble();
                b.figures[cName] = {st->value(3).toDouble(), st->int64(2)};
            }
            if (!dName.isEmpty()) {
                b.d += st->int64(5);
                b.dq += st->value(6).toDouble();
                b.figures[dName] = {st->value(6).toDouble(), st->int64(5)};
            }
        }
        st->reset();
        ASSERT_EQ(blocks.size(), items.size());
        qint64 grossSum = 0;
        for (const Block& b : blocks) {
            SCOPED_TRACE(b.item.toStdString());
            // The gross result is what makes the sides meet: 4000.00 opening, 2265.00 purchases
            // and 869.00 profit equal 2139.00 sales and 4995.00 closing, both 7134.00.
            EXPECT_EQ(b.c, b.total);
            EXPECT_EQ(b.d, b.total);
            EXPECT_NEAR(b.totalCq, b.totalDq, 1e-6);
            // Plain SQL over the item's lines: of the period, and its stock
            // before and at its end.
            auto sums = db().prepare(QStringLiteral(R"(
                SELECT total(CASE WHEN In1 AND Trans_Type <> 6 AND Date1 >= ?2 THEN PQuantity END),
                       ifnull(sum(CASE WHEN In1 AND Trans_Type <> 6 AND Date1 >= ?2 THEN Amount END), 0),
                       total(CASE WHEN NOT In1 AND Trans_Type <> 7 AND Date1 >= ?2 THEN PQuantity END),
                       ifnull(sum(CASE WHEN NOT In1 AND Trans_Type <> 7 AND Date1 >= ?2 THEN Amount END), 0),
                       total(CASE WHEN In1 AND Trans_Type = 6 AND Date1 >= ?2 THEN PQuantity END),
                       ifnull(sum(CASE WHEN In1 AND Trans_Type = 6 AND Date1 >= ?2 THEN Amount END), 0),
                       total(CASE WHEN NOT In1 AND Trans_Type = 7 AND Date1 >= ?2 THEN PQuantity END),
                       ifnull(sum(CASE WHEN NOT In1 AND Trans_Type = 7 AND Date1 >= ?2 THEN Amount END), 0),
                       total(CASE WHEN Date1 < ?2 THEN (2 * In1 - 1) * PQuantity END), total((2 * In1 - 1) * PQuantity)
                FROM (SELECT 1 AS In1, P.PQuantity, P.Amount, T.Trans_Type, T.Date1 FROM Production P JOIN "Transaction" T ON T.T_ID = P.T_ID
                      JOIN Item I ON I.Item_No = P.Item_No WHERE I.Name = ?1
                      UNION ALL
                      SELECT 0, C.PQuantity, C.Amount, T.Trans_Type, T.Date1 FROM Consumption C JOIN "Transaction" T ON T.T_ID = C.T_ID
                      JOIN Item I ON I.Item_No = C.Item_No WHERE I.Name = ?1)
                WHERE Date1 <= ?3)"));
            // The query keeps lines from before the period as well: column 8 adds only those for
            // the opening quantity, column 9 adds all up to the end for the closing one. 2 * In1 -
            // 1 is +1 for a Production row and -1 for a Consumption row, so 20 in and 23 out give
            // -3.
            sums->bindAll({b.item, from, to});
            ASSERT_TRUE(sums->step());
            EXPECT_NEAR(b.figures.at(QStringLiteral("Purchase")).first, sums->value(0).toDouble(), 1e-4);
            EXPECT_EQ(b.figures.at(QStringLiteral("Purchase")).second, sums->int64(1));
            EXPECT_NEAR(b.figures.at(QStringLiteral("Sale")).first, sums->value(2).toDouble(), 1e-4);
            EXPECT_EQ(b.figures.at(QStringLiteral("Sale")).second, sums->int64(3));
            // Production and consumption entries, each shown when it moved.
            for (const auto& [caption, column] : {std::pair{"Production", 4}, std::pair{"Consumption", 6}}) {
                const auto shown = b.figures.find(QString::fromLatin1(caption));
                const double quantity = sums->value(column).toDouble();
                // Fails both when a figure is missing and when one is shown without movement. The
                // column holds the quantity and the next one the amount.
                ASSERT_EQ(shown != b.figures.end(), quantity > 1e-9) << caption;
                if (shown == b.figures.end())
                    continue;
                EXPECT_NEAR(shown->second.first, quantity, 1e-4) << caption;
                EXPECT_EQ(shown->second.second, sums->int64(column + 1)) << caption;
            }
            EXPECT_NEAR(b.figures.at(QStringLiteral("To Opening Stock")).first, sums->value(8).toDouble(), 1e-4);
            EXPECT_NEAR(b.figures.at(QStringLiteral("To Closing Stock")).first, sums->value(9).toDouble(), 1e-4);
            sums->reset();
            // A block has either a profit or a loss; at() throws if it has neither. A loss is
            // shown positive, so it is subtracted here.
            const auto profit = b.figures.find(QStringLiteral("Gross Profit"));
            grossSum += profit != b.figures.end() ? profit->second.second : -b.figures.at(QStringLiteral("Gross Loss")).second;
        }
        EXPECT_EQ(grand, grossSum);
        EXPECT_EQ(t.result, Currency::fromRaw(grand));
        // Every item has its group: the totals are the statements' stock values.
        ASSERT_TRUE(ComputeStockValuation(from.addDays(-1), true).ok);
        // The same two valuations as for the account by groups, each read before the next one
        // replaces it.
        EXPECT_EQ(Currency::fromRaw(opening), App().ClosingStockValue);
        ASSERT_TRUE(ComputeStockValuation(to, false).ok);
        EXPECT_EQ(Currency::fromRaw(closing), App().ClosingStockValue);
    }
}

} // namespace
} // namespace korvana::testing
