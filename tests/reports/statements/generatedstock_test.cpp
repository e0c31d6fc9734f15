// A generated company: items in several groups (one whose group is gone),
// stock documents of every kind on random days, entered out of date order,
// with free goods, then random modifications, deletions and changes made in
// place (fixed seed). For every pricing method the stock valuation's rows and
// total (and the statements' total alone) equal what plain SQL over the
// stock lines gives, each item's rate asked of the per-item price commands.
#include "statements_fixture.h"

#include "core/converters.h"

#include <map>
#include <random>

namespace korvana::testing {
namespace {

class GeneratedStock : public StatementsTest {
protected:
    // The summary as plain SQL over the lines: Name, Item_No, QIn, QOut of
    // every item with a line up to the day whose group exists, in name order.
    struct Item {
        QString name;
        int no;
        double in, out;
    };
    static std::vector<Item> referenceSummary(const QDate& day)
    {
        std::vector<Item> out;
        auto st = db().prepare(QStringLiteral(R"(SELECT I.Name, I.Item_No, total(S.QIn), total(S.QOut) FROM (
                SELECT P.Item_No, P.PQuantity AS QIn, 0 AS QOut FROM Production P JOIN "Transaction" T ON T.T_ID = P.T_ID WHERE T.Date1 <= ?1
                UNION ALL
                SELECT C.Item_No, 0, C.PQuantity FROM Consumption C JOIN "Transaction" T ON T.T_ID = C.T_ID WHERE T.Date1 <= ?1) S
            JOIN Item I ON I.Item_No = S.Item_No JOIN ItemGroup G ON G.ID = I.GroupID
            GROUP BY I.Item_No ORDER BY I.Name COLLATE NOCASE, I.Item_No)"));
        st->bindAll({day});
        while (st->step())
            out.push_back({st->value(0).toString(), int(st->int64(1)), st->value(2).toDouble(), st->value(3).toDouble()});
        st->reset();
        return out;
    }

    // A price command's Rate for the item on the day: the first row's (the
    // aggregates), or the last row's (the ordered lists); nothing for no row
    // or a Null rate.
    static std::optional<Currency> commandRate(const char* command, int item, const QDate& day, bool lastRow = false)
    {
        Recordset& rs = DataEnv().run(QString::fromLatin1(command), {item, day});
        if (rs.RecordCount() == 0)
            return std::nullopt;
        lastRow ? rs.MoveLast() : rs.MoveFirst();
        const QVariant v = rs.value(u"Rate");
        return v.isNull() ? std::nullopt : std::optional<Currency>(v.value<Currency>());
    }
    // A mean of line rates as money: the plain mean, halves to even.
    static std::optional<Currency> meanRate(const QString& lines, int item, const QDate& day)
    {
        auto st = db().prepare(QStringLiteral("SELECT sum(X.PRate), count(X.PRate) FROM %1").arg(lines));
        st->bindAll({item, day});
        std::optional<Currency> out;
        if (st->step() && st->int64(1) > 0)
            out = Currency::fromRaw(divideRounded(st->int64(0), st->int64(1), Rounding::HalfEven));
        st->reset();
        return out;
    }
    static double meanRateAsDouble(const QString& lines, int item, const QDate& day)
    {
        return value(QStringLiteral("SELECT ifnull(avg(X.PRate), 0) / 10000.0 FROM %1").arg(lines), {item, day}).toDouble();
    }

    static Currency referenceRate(int method, bool opening, int item, const QDate& day)
    {
        const QString join = QStringLiteral(R"(JOIN "Transaction" T ON T.T_ID = X.T_ID WHERE X.Item_No = ? AND T.Date1 <= ?)");
        const QString sales = QStringLiteral("Consumption X ") + join + QStringLiteral(" AND T.Trans_Type = 1");
        const QString purchases = QStringLiteral("Production X ") + join + QStringLiteral(" AND T.Trans_Type = 5");
        const QString outQ = QStringLiteral("Consumption X ") + join + QStringLiteral(" AND X.Quantity <> 0");
        const QString inQ = QStringLiteral("Production X ") + join + QStringLiteral(" AND X.Quantity <> 0");
        // The fallback as written: c unrounded, p as money, (c + p) / 2 as money.
        const double c = meanRateAsDouble(outQ, item, day);
        const Currency p = Currency::fromDouble(meanRateAsDouble(inQ, item, day));
        const Currency fallback = c != 0 && !p.isZero() ? Currency::fromDouble((c + p.toDouble()) / 2)
                                  : c == 0              ? p
                                                        : Currency::fromDouble(c);
        auto orFallback = [&](std::optional<Currency> r) { return r ? *r : fallback; };
        switch (method) {
        case 1: return orFallback(commandRate("MinSalePrice", item, day));
        case 2: return orFallback(commandRate("MaxSalePrice", item, day));
        case 3: return orFallback(meanRate(sales, item, day));
        case 4: return orFallback(commandRate("MinPurchasePrice", item, day));
        case 5: return orFallback(commandRate("MaxPurchasePrice", item, day));
        case 6: return orFallback(meanRate(purchases, item, day));
        case 7: return orFallback(commandRate("LastSalePrice", item, day, true));
        case 8: return orFallback(commandRate("LastPurchasePrice", item, day, true));
        case 9:
        case 10: return fallback;
        case 11: return orFallback(meanRate(inQ, item, day));
        case 12: {
            const Currency price = NullToCurrency(value(
                QStringLiteral("SELECT %1 FROM Item WHERE Item_No = ?").arg(opening ? "OpenStockPrice" : "ClosStockPrice"), {item}));
            return price.isZero() ? fallback : price;
        }
        default: return {};
        }
    }
};

TEST_F(GeneratedStock, EveryMethodEqualsPlainSqlOverTheLines)
{
    std::mt19937 rng(3321);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<int> items;
    const char* groups[] = {"Grains", "Oils", "Spices"};
    const char* prices[] = {"0", "12.5", "40", "99.99"};
    for (int i = 0; i < 12; ++i)
        items.push_back(stockItem(QStringLiteral("Item %1'%2").arg(QChar(u'A' + (i * 7) % 12)).arg(i), uniform(0, 3) * 10.0,
                                  prices[uniform(0, 3)], prices[uniform(0, 3)], prices[uniform(0, 3)],
                                  QString::fromLatin1(groups[i % 3])));
    // One item's group row goes: it is left out.
    db().execute(QStringLiteral("UPDATE Item SET GroupID = 999 WHERE Item_No = ?"), {items[5]});

    const char* rates[] = {"10", "12.5", "40.0001", "40.0002", "99.99", "7", "0.3333"};
    const int types[] = {1, 1, 5, 5, 9, 10, 6, 7, 21};
    auto randomDate = [&] { return QDate(2026, 1, 1).addDays(uniform(0, 540)); };
    std::vector<int> documents;
    for (int n = 0; n < 300; ++n) {
        std::vector<Line> lines;
        for (int k = uniform(1, 4); k > 0; --k)
            lines.push_back({items[size_t(uniform(0, 11))], uniform(0, 20) * 0.5, rates[uniform(0, 6)],
                             uniform(0, 5) == 0 ? 1.0 : 0.0});
        documents.push_back(stockDocument(types[uniform(0, 8)], randomDate(), lines));
    }
    // Changes afterwards: deletions, new dates, rates and quantities in place.
    for (int n = 0; n < 60; ++n) {
        const int doc = documents[size_t(uniform(0, int(documents.size()) - 1))];
        switch (uniform(0, 3)) {
        case 0: modVoucher::DeleteTransaction(doc); break;
        case 1: db().execute(QStringLiteral(R"(UPDATE "Transaction" SET Date1 = ? WHERE T_ID = ?)"), {randomDate(), doc}); break;
        case 2:
            db().execute(QStringLiteral("UPDATE Consumption SET PRate = ?, PQuantity = PQuantity + 1 WHERE T_ID = ?"),
                         {uniform(1, 900000), doc});
            break;
        default:
            db().execute(QStringLiteral("UPDATE Production SET PRate = ?, Quantity = 0 WHERE T_ID = ?"), {uniform(1, 900000), doc});
            break;
        }
    }
    refresh();

    // Within a month, at a year's end and the next day, at a month's end.
    for (const QDate& day : {QDate(2026, 9, 17), QDate(2026, 12, 31), QDate(2027, 1, 1), QDate(2027, 6, 30)}) {
        const std::vector<Item> summary = referenceSummary(day);
        ASSERT_GT(summary.size(), 8u);
        for (int method = 0; method <= 13; ++method) {
            for (bool opening : {false, true}) {
                SCOPED_TRACE(QStringLiteral("method %1 %2 on %3").arg(method).arg(opening ? "opening" : "closing",
                                                                                  day.toString(Qt::ISODate))
                                 .toStdString());
                setMethods(opening ? 1 : method, opening ? method : 1);
                messages->fallback = MsgAnswer::Cancel; // method 9: every item falls back
                ASSERT_TRUE(ComputeStockValuation(day, opening).ok);
                QStringList expected;
                Currency total;
                for (const Item& it : summary) {
                    const double quantity = it.in - it.out;
                    const Currency amount =
                        method >= 1 && method <= 12 ? StockAmount(referenceRate(method, opening, it.no, day), quantity) : Currency();
                    total += amount;
                    expected << QStringLiteral("%1|%2|%3").arg(it.name, QString::number(quantity), amount.toString2());
                }
                EXPECT_EQ(summaryRows(), expected);
                EXPECT_EQ(App().ClosingStockValue, total);
                // The statements' valuation, without the rows: the same total.
                App().ClosingStockValue = Currency();
                ASSERT_TRUE(ValueWholeStock(day, opening).ok);
                EXPECT_EQ(App().ClosingStockValue, total);
            }
        }
    }
}

} // namespace
} // namespace korvana::testing
