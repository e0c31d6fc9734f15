// Item stock on a date from the item totals the file keeps: the kept day and
// month rows stay equal to what the stock lines give after saves,
// modifications, deletions and changes made in place or by plain SQL, and
// stock on a date is read from them, never from every line.
#include "posting_fixture.h"

#include "core/derivedtables.h"
#include "platform/db/saveguard.h"
#include "posting/stocktotals.h"

#include <functional>
#include <random>

using namespace korvana;
using namespace korvana::testing;

namespace {

// The tests compare kept item totals with figures worked out afresh from the Production and
// Consumption rows. kLines and figures build that second calculation in SQL, and
// expectKeptEqualToLines sets it against the day, month and year tables and against ItemStocksOn
// and ItemStockOn. A test changes documents through the engine or by plain SQL, closes the shared
// record sets where it wrote behind them, and then calls that check. Rows are compared as joined
// text, so the column order and the number format of both sides must agree.
std::string text(const QStringList& rows) { return rows.join(u'\n').toStdString(); }

// Every stock line as the totals count it, written out here on its own:
// direction, quantities, rate, amount, type and day.
const char* const kLines = R"(WITH L AS (
    SELECT P.Item_No, P.T_ID, P.rowid AS Line, 1 AS Inward, P.PQuantity, P.Quantity, P.PRate, P.Amount, T.Trans_Type,
           ifnull(T.Date1, '9999-12-31') AS Day
    FROM Production P JOIN "Transaction" T ON T.T_ID = P.T_ID
    UNION ALL
    SELECT C.Item_No, C.T_ID, C.rowid, 0, C.PQuantity, C.Quantity, C.PRate, C.Amount, T.Trans_Type, ifnull(T.Date1, '9999-12-31')
    FROM Consumption C JOIN "Transaction" T ON T.T_ID = C.T_ID))";

// The figures of a group of lines G (grouped by Item_No and `key`), the last
// line of each side found by a query of its own.
QString figures(const QString& key)
{
    // The order of these columns must follow the kept tables, since they are read with SELECT *
    // and compared as text. total() gives a real 0.0 for no rows, while ifnull(sum()) gives an
    // integer 0, and the two print differently. Lowest, highest and last rates stay NULL when the
    // group has no such line. The general rate counts skip lines with Quantity 0, but the counts
    // for types 5 and 1 do not. The last line is the one with the highest T_ID, then the highest
    // rowid; arg() puts the key into both subqueries.
    return QStringLiteral(R"(total(CASE WHEN Inward = 1 THEN PQuantity END), total(CASE WHEN Inward = 0 THEN PQuantity END),
        sum(Inward), sum(1 - Inward),
        sum(Inward = 1 AND PRate IS NOT NULL AND Quantity <> 0), ifnull(sum(CASE WHEN Inward = 1 AND Quantity <> 0 THEN PRate END), 0),
        sum(Inward = 0 AND PRate IS NOT NULL AND Quantity <> 0), ifnull(sum(CASE WHEN Inward = 0 AND Quantity <> 0 THEN PRate END), 0),
        sum(Inward = 1 AND Trans_Type = 5 AND PRate IS NOT NULL), ifnull(sum(CASE WHEN Inward = 1 AND Trans_Type = 5 THEN PRate END), 0),
        min(CASE WHEN Inward = 1 AND Trans_Type = 5 THEN PRate END), max(CASE WHEN Inward = 1 AND Trans_Type = 5 THEN PRate END),
        sum(Inward = 0 AND Trans_Type = 1 AND PRate IS NOT NULL), ifnull(sum(CASE WHEN Inward = 0 AND Trans_Type = 1 THEN PRate END), 0),
        min(CASE WHEN Inward = 0 AND Trans_Type = 1 THEN PRate END), max(CASE WHEN Inward = 0 AND Trans_Type = 1 THEN PRate END),
        max(CASE WHEN Inward = 1 THEN T_ID END),
        (SELECT X.PRate FROM L X WHERE X.Item_No = G.Item_No AND %1 AND X.Inward = 1 ORDER BY X.T_ID DESC, X.Line DESC LIMIT 1),
        max(CASE WHEN Inward = 0 THEN T_ID END),
        (SELECT X.PRate FROM L X WHERE X.Item_No = G.Item_No AND %1 AND X.Inward = 0 ORDER BY X.T_ID DESC, X.Line DESC LIMIT 1),
        ifnull(sum(CASE WHEN Inward = 1 THEN Amount END), 0), ifnull(sum(CASE WHEN Inward = 0 THEN Amount END), 0),
        total(CASE WHEN Inward = 1 AND Trans_Type = 6 THEN PQuantity END), ifnull(sum(CASE WHEN Inward = 1 AND Trans_Type = 6 THEN Amount END), 0),
        total(CASE WHEN Inward = 0 AND Trans_Type = 7 THEN PQuantity END), ifnull(sum(CASE WHEN Inward = 0 AND Trans_Type = 7 THEN Amount END), 0))")
        .arg(key);
}

} // namespace

// Starts every test with three items, two of them with opening stock, and offers the means to
// change documents and to check the totals afterwards.
class StockTotals : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        // A bag is 50 kilograms, so a line of 2 bags moves the stock by 100. The opening stock is
        // 100 kilograms.
        rice = item(QStringLiteral("Rice"), QStringLiteral("Kg"), QStringLiteral("Bag"), 50, money("40"), 100);
        oil = item(QStringLiteral("Mustard Oil"), QStringLiteral("Ltr"), {}, 0, money("120"), 0);
        soap = item(QStringLiteral("Soap's Best"), QStringLiteral("Pcs"), {}, 0, money("25.5"), 12);
        items = {rice, oil, soap};
    }

    // Quantity is in the given unit, and an empty unit counts in the item's main one. Free goods
    // add to the stock but not to the amount. The rate is text for money(), which dereferences the
    // parse result, so it must be a readable number.
    struct Line {
        int item;
        double quantity;
        double free;
        const char* rate;
        QString unit = {};
    };
    // A stock document of the type on the date (goods in for purchases, sale
    // returns, production and opening stock); with replaced > 0 it replaces
    // that document (a modification).
    static int document(int type, const QDate& date, const std::vector<Line>& lines, int replaced = -1)
    {
        // These types write to Production; any other type, such as 1, 7, 10 or 21, writes to
        // Consumption.
        const bool in = type == 5 || type == 9 || type == 6 || type == 13;
        modTransaction::DocumentSave doc(date, date, type, replaced);
        EXPECT_TRUE(doc.ok());
        int sn = 0;
        for (const Line& l : lines) {
            const Currency rate = money(l.rate);
            // Free goods are left out here. A rate of 40.0001 times 0.5 is 20.00005 and is stored
            // as 20.00.
            const Currency amount = rate.times(l.quantity).rounded(2, Rounding::HalfEven);
            const bool ok = in ? modInventory::AddProductionLine(l.item, l.unit, QString(), doc.tid(), rate, l.quantity, amount,
                                                                 l.free, 0, ++sn)
                               : modInventory::AddConsumptionLine(l.item, l.unit, QString(), doc.tid(), rate, l.quantity,
                                                                  amount, l.free, 0, ++sn);
            EXPECT_TRUE(ok) << modInventory::ErrorText().toStdString();
        }
        // Without the commit the document is dropped when doc goes out of scope, and the id
        // returned below would belong to nothing.
        EXPECT_TRUE(doc.commit());
        return doc.tid();
    }

    static QList<QDate> probeDates()
    {
        // The opening stock is dated 1901-01-01, so these two days show it absent and then
        // present.
        QList<QDate> dates{QDate(1900, 12, 31), QDate(1901, 1, 1)};
        for (const QString& d : rowsOf(db(), QStringLiteral(R"(SELECT DISTINCT Date1 FROM "Transaction" WHERE Date1 IS NOT NULL)"))) {
            const QDate day = QDate::fromString(d, Qt::ISODate);
            // Around each document day come the days where day, month and year rows take over from
            // one another. For 2026-05-20 these are 19 May, 20 May, 31 May, 31 December and 1
            // January 2027. Duplicates just repeat a check.
            dates << day.addDays(-1) << day << QDate(day.year(), day.month(), 1).addMonths(1).addDays(-1)
                  << QDate(day.year(), 12, 31) << QDate(day.year() + 1, 1, 1);
        }
        return dates;
    }

    // The kept rows, exactly as the lines group by day, month and year, and the
    // stock asked through them on every date worth asking about.
    void expectKeptEqualToLines(const QString& when)
    {
        SCOPED_TRACE(when.toStdString());
        // An item without lines on a day forms no group in the query, so a kept row left behind
        // with zeros would fail here. The day rows also carry the lowest and highest T_ID, which
        // the month and year rows do not.
        EXPECT_EQ(text(rowsOf(db(), QStringLiteral("SELECT * FROM ItemDayTotal ORDER BY Item_No, Date1"))),
                  text(rowsOf(db(), QString::fromLatin1(kLines) +
                                        QStringLiteral(" SELECT Item_No, Day, min(T_ID), max(T_ID), %1 FROM L G "
                                                       "GROUP BY Item_No, Day ORDER BY Item_No, Day")
                                            .arg(figures(QStringLiteral("X.Day = G.Day"))))));
        // A month is keyed by its first day: 2026-05-31 gives 2026-05-01. Lines without a date
        // fall under 9999-12-01.
        EXPECT_EQ(text(rowsOf(db(), QStringLiteral("SELECT * FROM ItemMonthTotal ORDER BY Item_No, Date1"))),
                  text(rowsOf(db(), QString::fromLatin1(kLines) +
                                        QStringLiteral(" SELECT Item_No, substr(Day, 1, 7) || '-01' AS M, %1 FROM L G "
                                                       "GROUP BY Item_No, M ORDER BY Item_No, M")
                                            .arg(figures(QStringLiteral("substr(X.Day, 1, 7) = substr(G.Day, 1, 7)"))))));
        // A year is keyed by its first of January, so lines without a date fall under 9999-01-01.
        EXPECT_EQ(text(rowsOf(db(), QStringLiteral("SELECT * FROM ItemYearTotal ORDER BY Item_No, Date1"))),
                  text(rowsOf(db(), QString::fromLatin1(kLines) +
                                        QStringLiteral(" SELECT Item_No, substr(Day, 1, 4) || '-01-01' AS Y, %1 FROM L G "
                                                       "GROUP BY Item_No, Y ORDER BY Item_No, Y")
                                            .arg(figures(QStringLiteral("substr(X.Day, 1, 4) = substr(G.Day, 1, 4)"))))));
        for (const QDate& d : probeDates()) {
            const QString raw = QString::fromLatin1(kLines) + QStringLiteral(R"( SELECT Item_No, total(CASE WHEN Inward THEN PQuantity END),
                total(CASE WHEN NOT Inward THEN PQuantity END), count(*) FROM L WHERE Day <= '%1' GROUP BY Item_No ORDER BY Item_No)")
                                                                 .arg(d.toString(Qt::ISODate));
            QStringList kept;
            // Four decimals on both sides hide the tiny differences that come from adding doubles
            // in another order.
            for (const ItemStock& s : ItemStocksOn(db(), d))
                kept << QStringLiteral("%1|%2|%3|%4").arg(s.itemNo).arg(s.in, 0, 'f', 4).arg(s.out, 0, 'f', 4).arg(s.lines);
            QStringList expected;
            for (const QString& r : rowsOf(db(), raw)) {
                // rowsOf joins the columns with a bar: item, quantity in, quantity out, number of
                // lines.
                const QStringList c = r.split(u'|');
                expected << QStringLiteral("%1|%2|%3|%4").arg(c[0]).arg(c[1].toDouble(), 0, 'f', 4).arg(c[2].toDouble(), 0, 'f', 4).arg(c[3]);
            }
            EXPECT_EQ(text(kept), text(expected)) << d.toString(Qt::ISODate).toStdString();
            for (int i : items) {
                const ItemStock one = ItemStockOn(db(), i, d);
                // An item with no line up to the date has no row here, and its stock must then be
                // 0. The whole first field is compared, so item 1 does not match item 10.
                const auto it = std::find_if(expected.begin(), expected.end(), [&](const QString& r) { return r.section(u'|', 0, 0) == QString::number(i); });
                EXPECT_DOUBLE_EQ(one.quantity(), it == expected.end() ? 0 : it->section(u'|', 1, 1).toDouble() - it->section(u'|', 2, 2).toDouble());
            }
        }
    }

    int rice = 0, oil = 0, soap = 0;
    std::vector<int> items;
};

// Walks rice through its changes: 100 opening, plus 2 bags is 200 on 30 April, less 30 is 170 on 1
// May, plus 2.5 returned is 172.5 on 20 May.
TEST_F(StockTotals, StockOnADateFromTheTotals)
{
    document(5, QDate(2026, 4, 30), {{rice, 2, 0, "2000", QStringLiteral("Bag")}, {oil, 10, 1, "110"}});
    document(1, QDate(2026, 5, 1), {{rice, 30, 0, "45"}, {oil, 4.5, 0, "130"}});
    document(9, QDate(2026, 5, 20), {{rice, 2.5, 0, "45"}});

    // Opening stock counts from its own day on; bags count in kilograms.
    EXPECT_DOUBLE_EQ(ItemStockOn(db(), rice, QDate(1900, 12, 31)).quantity(), 0);
    EXPECT_DOUBLE_EQ(ItemStockOn(db(), rice, QDate(1901, 1, 1)).quantity(), 100);
    EXPECT_DOUBLE_EQ(ItemStockOn(db(), rice, QDate(2026, 4, 30)).quantity(), 200);
    EXPECT_DOUBLE_EQ(ItemStockOn(db(), rice, QDate(2026, 5, 19)).quantity(), 170);
    EXPECT_DOUBLE_EQ(ItemStockOn(db(), rice, QDate(2026, 5, 20)).quantity(), 172.5);
    // The purchase brings 10 and 1 free, which makes 11 in; the sale takes 4.5 out.
    const ItemStock o = ItemStockOn(db(), oil, QDate(2026, 12, 31));
    EXPECT_DOUBLE_EQ(o.in, 11); // free goods count
    EXPECT_DOUBLE_EQ(o.out, 4.5);
    EXPECT_EQ(o.lines, 3); // the opening line (0) too
    // An item number that does not exist gives an empty stock, while an invalid date is an error.
    EXPECT_EQ(ItemStockOn(db(), 999, QDate(2026, 5, 1)).lines, 0);
    EXPECT_THROW(ItemStockOn(db(), rice, QDate()), DbError);

    const auto all = ItemStocksOn(db(), QDate(2026, 5, 1));
    // Soap has no document of its own here and is listed through its opening line.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].itemNo, rice);
    EXPECT_DOUBLE_EQ(all[0].quantity(), 170);
    expectKeptEqualToLines(QStringLiteral("three documents"));
}

TEST_F(StockTotals, KeptEqualToTheLinesAfterEachKindOfChange)
{
    // The last day of one month and the first of the next, so a move by one day changes both the
    // day rows and the month rows.
    const QDate may(2026, 5, 31), june(2026, 6, 1);
    // The name goes into the failure trace, and the change runs inside a guard that undoes it.
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a sale and a purchase saved", [&] {
             // Two rice lines in one document share a T_ID, so the rowid has to decide which of
             // them is the last.
             document(1, may, {{rice, 3, 1, "48.5"}, {rice, 2, 0, "47"}, {oil, 1, 0, "130"}});
             document(5, may, {{rice, 1, 0, "40"}, {soap, 24, 2, "20"}});
         }},
        {"a modification moves the document to another day, month and item", [&] {
             const int old = document(1, may, {{rice, 3, 0, "48.5"}});
             // The rice must leave the May rows and the oil must appear in the June rows, all in
             // one save.
             document(1, june, {{oil, 2, 0, "125"}}, old);
         }},
        {"the lowest, highest and last lines deleted with their documents", [&] {
             // The sales at 30 and 90 set the lowest and highest rate. Once they are gone both
             // must be 50, which cannot be had by subtraction and needs the remaining lines. The
             // purchase is the day's last line inward, so its rate must go as well.
             const int low = document(1, may, {{rice, 1, 0, "30"}});
             document(1, may, {{rice, 1, 0, "50"}});
             const int high = document(1, may, {{rice, 1, 0, "90"}});
             const int last = document(5, may, {{rice, 4, 0, "41"}});
             for (int t : {low, high, last})
                 EXPECT_TRUE(modVoucher::DeleteTransaction(t));
         }},
        {"one line of two deleted alone", [&] {
             const int t = document(1, may, {{rice, 1, 0, "30"}, {rice, 2, 0, "60"}});
             // The highest rowid is the line at 60. The document stays the last one of the day,
             // but the last rate must fall back to 30.
             db().execute(QStringLiteral("DELETE FROM Consumption WHERE rowid = (SELECT max(rowid) FROM Consumption WHERE T_ID = ?)"), {t});
         }},
        {"a line's rate, quantity and item changed in place", [&] {
             const int t = document(5, may, {{rice, 5, 0, "40"}, {oil, 1, 0, "100"}});
             // Rates are stored in ten-thousandths, so 9999 is 0.9999. PQuantity changes while
             // Quantity stays at 5, so the stock moves and the rate still counts.
             db().execute(QStringLiteral("UPDATE Production SET PRate = 9999, PQuantity = 7.25 WHERE T_ID = ? AND Item_No = ?"), {t, rice});
             // This was the only oil line of the day, so oil's day row must vanish and soap must
             // gain one.
             db().execute(QStringLiteral("UPDATE Production SET Item_No = ? WHERE T_ID = ? AND Item_No = ?"), {soap, t, oil});
         }},
        {"production and consumption entries, an amount changed in place and one cleared", [&] {
             const int made = document(6, may, {{rice, 4, 0, "41"}, {soap, 2, 0, "19.5"}});
             const int used = document(7, june, {{rice, 1.5, 0, "43"}});
             // Types 6 and 7 have quantity and amount columns of their own besides the general
             // ones, and both must follow. A cleared amount adds nothing to the sums.
             db().execute(QStringLiteral("UPDATE Production SET Amount = 1234567 WHERE T_ID = ? AND Item_No = ?"), {made, rice});
             db().execute(QStringLiteral("UPDATE Consumption SET Amount = NULL WHERE T_ID = ?"), {used});
         }},
        {"a line moved to a document of another day", [&] {
             const int t = document(1, may, {{rice, 1, 0, "30"}, {oil, 2, 0, "60"}});
             const int other = document(1, june, {{soap, 1, 0, "26"}});
             // The line changes day through its T_ID alone; neither transaction row is touched.
             db().execute(QStringLiteral("UPDATE Consumption SET T_ID = ? WHERE T_ID = ? AND Item_No = ?"), {other, t, oil});
         }},
        {"documents moved across a year end, the year's last line deleted", [&] {
             const QDate december(2026, 12, 31), january(2027, 1, 2);
             document(1, december, {{rice, 1, 0, "30"}});
             const int late = document(5, december, {{rice, 2, 0, "41"}});
             const int moved = document(1, january, {{rice, 1, 0, "31"}, {oil, 1, 0, "120"}});
             // Takes the document from January 2027 back to November 2026, so rows of two years
             // change at once.
             db().execute(QStringLiteral(R"(UPDATE "Transaction" SET Date1 = '2026-11-30' WHERE T_ID = ?)"), {moved});
             EXPECT_TRUE(modVoucher::DeleteTransaction(late));
             // Replaces the document just moved, so its November rows must go and soap must appear
             // in January.
             document(7, january, {{soap, 3, 0, "21"}}, moved);
         }},
        {"a transaction's date and type changed in place", [&] {
             const int t = document(1, may, {{rice, 3, 0, "48"}, {rice, 1, 0, "44"}});
             document(1, june, {{rice, 1, 0, "46"}});
             db().execute(QStringLiteral(R"(UPDATE "Transaction" SET Date1 = '2026-06-01' WHERE T_ID = ?)"), {t});
             // The lines stay in Consumption, so the direction holds. The sale rates lose them and
             // the type 7 quantity and amount gain them.
             db().execute(QStringLiteral(R"(UPDATE "Transaction" SET Trans_Type = 7 WHERE T_ID = ?)"), {t});
         }},
        {"an item's opening stock rewritten in place", [&] {
             ItemFields f;
             f.name = QStringLiteral("Rice");
             f.unit = QStringLiteral("Kg");
             f.altUnit1 = QStringLiteral("Bag");
             f.convUnit1 = 50;
             f.price = money("42");
             // The opening falls from 100 to 75, and the price goes from 40 to 42 in the same
             // call.
             f.openingStock = 75;
             EXPECT_TRUE(modTransaction::UpdateItemWithOpeningStock(rice, QStringLiteral("General"), f));
         }},
        {"a save rolled back", [&] {
             // doc leaves the scope without a commit, so neither its line nor any trace of it in
             // the totals may stay.
             modTransaction::DocumentSave doc(may, may, 1);
             EXPECT_TRUE(modInventory::AddConsumptionLine(rice, QString(), QString(), doc.tid(), money("50"), 3, money("150"), 0, 0, 1));
         }},
        {"every document deleted but the openings", [&] {
             document(1, may, {{rice, 3, 0, "48"}});
             document(5, june, {{oil, 3, 0, "100"}});
             modTransaction::DeleteAllTransactions(false);
         }},
        {"a transaction without a date counts over all dates only", [&] {
             const int t = document(5, may, {{rice, 1, 0, "40"}});
             // The line moves to the 9999 rows, where the stock on the probed dates does not see
             // it.
             db().execute(QStringLiteral(R"(UPDATE "Transaction" SET Date1 = NULL WHERE T_ID = ?)"), {t});
         }},
        {"lines without a rate, without a quantity, free goods alone", [&] {
             const int t = document(1, may, {{rice, 2, 0, "50"}, {oil, 0, 3, "0"}});
             // The quantity still counts, but the line drops out of the rate counts and sums. The
             // oil line has quantity 0 and 3 free: it adds 3 to the stock out and is skipped by
             // the general rate count, yet counts as a sale at rate 0.
             db().execute(QStringLiteral("UPDATE Consumption SET PRate = NULL WHERE T_ID = ? AND Item_No = ?"), {t, rice});
             document(5, may, {{oil, 0, 2, "0"}});
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The saves made by a case nest inside this guard, so its rollback undoes them even after
        // their own commit.
        SaveGuard g(db()); // each case on the same books, undone afterwards
        k.change();
        refresh();
        expectKeptEqualToLines(QString::fromLatin1(k.what));
        g.rollback();
        // The shared record sets may still hold rows of the case just undone, so they are closed
        // again before the next one.
        refresh();
    }
    // The kept rows must have gone back together with the lines they were made from.
    expectKeptEqualToLines(QStringLiteral("all cases undone"));
}

// Random saves, modifications, deletions and in-place changes (dates, types,
// lines) over three months around a year end, checked as they go.
TEST_F(StockTotals, KeptEqualToTheLinesThroughARandomRun)
{
    // The fixed seed makes a failing run repeatable with the same toolchain; another standard
    // library may draw other numbers.
    std::mt19937 rng(3302);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Days from 2026-11-25 to 2027-02-03, as both ends of uniform can be drawn.
    auto date = [&] { return QDate(2026, 11, 25).addDays(uniform(0, 70)); };
    // 40.0001 and 40.0002 are one stored unit apart, so a lowest or highest rate that lost
    // precision would show.
    const char* rates[] = {"10", "12.5", "40.0001", "40.0002", "99.99", "7"};
    auto documents = [&] {
        // Type 13 is the opening stock, so no random step picks an opening document to change or
        // delete.
        return rowsOf(db(), QStringLiteral(R"(SELECT T_ID FROM "Transaction" WHERE Trans_Type NOT IN (8, 13))"));
    };
    auto anyDocument = [&]() -> int {
        const QStringList docs = documents();
        return docs.isEmpty() ? -1 : docs[uniform(0, int(docs.size()) - 1)].toInt();
    };
    auto randomDocument = [&](int replaced) {
        std::vector<Line> lines;
        // One to four lines with quantities from 0 to 4 in halves, and one free unit in about a
        // quarter of them. A quantity of 0 is wanted, because such lines count differently for the
        // rates.
        for (int n = uniform(1, 4); n > 0; --n)
            lines.push_back({items[size_t(uniform(0, 2))], uniform(0, 8) * 0.5, uniform(0, 3) == 0 ? 1.0 : 0.0,
                             rates[uniform(0, 5)]});
        const int types[] = {1, 5, 9, 10, 6, 7, 21};
        document(types[uniform(0, 6)], date(), lines, replaced);
    };
    for (int step = 1; step <= 250; ++step) {
        // Eleven outcomes, of which 0 to 3 save a new document. The same happens when there is no
        // document to change, so the branches below can rely on a valid id.
        const int op = uniform(0, 10);
        const int doc = anyDocument();
        if (op <= 3 || doc < 0) {
            randomDocument(-1);
        } else if (op == 4) {
            randomDocument(doc);
        } else if (op == 5) {
            EXPECT_TRUE(modVoucher::DeleteTransaction(doc));
        } else if (op == 6) {
            db().execute(QStringLiteral(R"(UPDATE "Transaction" SET Date1 = ? WHERE T_ID = ?)"), {date(), doc});
        } else if (op == 7) {
            // Swaps 1 with 7 and 5 with 6, so the type changes while the lines keep their
            // direction. Other types stay as they are.
            db().execute(QStringLiteral(R"(UPDATE "Transaction" SET Trans_Type = CASE Trans_Type WHEN 1 THEN 7 WHEN 7 THEN 1
                                           WHEN 5 THEN 6 WHEN 6 THEN 5 ELSE Trans_Type END WHERE T_ID = ?)"),
                         {doc});
        } else if (op == 8) {
            const char* table = uniform(0, 1) ? "Production" : "Consumption";
            // If the document has no line in the chosen table, min(rowid) is NULL and nothing is
            // updated. Rates from 1 to 900000 are 0.0001 to 90.
            db().execute(QStringLiteral("UPDATE %1 SET PRate = ?, Item_No = ? WHERE rowid = (SELECT min(rowid) FROM %1 WHERE T_ID = ?)")
                             .arg(QLatin1String(table)),
                         {uniform(1, 900000), items[size_t(uniform(0, 2))], doc});
        } else if (op == 9) {
            const char* table = uniform(0, 1) ? "Production" : "Consumption";
            // Takes the last line, which is the one whose rate the totals keep. A document may be
            // left without lines.
            db().execute(QStringLiteral("DELETE FROM %1 WHERE rowid = (SELECT max(rowid) FROM %1 WHERE T_ID = ?)").arg(QLatin1String(table)),
                         {doc});
        } else {
            modTransaction::DocumentSave dropped(date(), date(), 1); // never committed
            EXPECT_TRUE(modInventory::AddConsumptionLine(rice, QString(), QString(), dropped.tid(), money("5"), 1, money("5"), 0, 0, 1));
        }
        refresh();
        // The full check is slow to repeat at each step. It runs ten times, and the last one at
        // step 250 covers the final state.
        if (step % 25 == 0)
            expectKeptEqualToLines(QStringLiteral("step %1").arg(step));
    }
    // Makes sure that the run did not end on nearly empty books, where the comparisons would prove
    // little.
    EXPECT_GT(documents().size(), 20);
}

// A file made before the item totals gets them, filled from its lines.
TEST_F(StockTotals, MadeAndFilledWhenTheFileLacksThem)
{
    document(1, QDate(2026, 5, 2), {{rice, 3, 0, "48"}, {oil, 1, 0, "125"}});
    for (const char* drop : {R"(DROP TABLE "ItemDayTotal")", R"(DROP TABLE "ItemMonthTotal")", R"(DROP TABLE "ItemYearTotal")", R"(DROP VIEW "ItemLineAdd")",
                             R"(DROP VIEW "ItemTotalAdd")", R"(DROP VIEW "ItemTotalRecount")", R"(DROP VIEW "ItemLine")"})
        db().execute(QString::fromLatin1(drop));
    // Triggers left on the stock tables would still write to the dropped objects and make the next
    // save fail. IF EXISTS is needed because SQLite drops a trigger together with its table or
    // view.
    for (const DerivedObject& o : DerivedObjects())
        if (o.type == QLatin1String("trigger"))
            db().execute(QStringLiteral(R"(DROP TRIGGER IF EXISTS "%1")").arg(o.name));
    // No trigger sees this purchase, so its 10 kilograms can reach the totals just by filling them
    // from the lines.
    document(5, QDate(2026, 5, 3), {{rice, 10, 0, "40"}}); // written while they are missing
    EXPECT_TRUE(EnsureDerivedTables(db()));
    expectKeptEqualToLines(QStringLiteral("made on an older file"));
    // The first call reports that it made something; a second finds nothing to do and must say so.
    EXPECT_FALSE(EnsureDerivedTables(db()));
}

// Stock on a date reads the kept totals, never the stock lines.
TEST_F(StockTotals, ReadFromTheTotalsNeverFromEveryLine)
{
    // Purchases and sales alternate every third day from 1 April to 28 May, so the asked range has
    // rows before, in and after it.
    for (int n = 0; n < 20; ++n)
        document(n % 2 ? 1 : 5, QDate(2026, 4, 1).addDays(n * 3), {{rice, 1, 0, "40"}, {oil, 1, 0, "100"}});
    QStringList plans;
    // One statement covers all items and the other a single item, since the condition may lead
    // SQLite to another plan. The dates are passed as SQL text and so carry their own quotes.
    for (const QString& sql :
         {ItemTotalsSql({{QStringLiteral("InQty")}}, QStringLiteral("'2026-05-01'"), QStringLiteral("'2026-05-10'")),
          ItemTotalsSql({{QStringLiteral("InQty")}}, QStringLiteral("'2026-05-01'"), QStringLiteral("'2026-05-10'"),
                        QStringLiteral("Item_No = 1"))})
        plans << rowsOf(db(), QStringLiteral("EXPLAIN QUERY PLAN ") + sql).join(u'\n');
    // EXPLAIN QUERY PLAN names the tables a statement would read without running it. A stock table
    // in that text means lines are read, and USING after ItemDayTotal shows that an index or key
    // is used.
    for (const QString& p : plans) {
        EXPECT_FALSE(p.contains(QStringLiteral("Production"))) << p.toStdString();
        EXPECT_FALSE(p.contains(QStringLiteral("Consumption"))) << p.toStdString();
        EXPECT_TRUE(p.contains(QStringLiteral("ItemDayTotal USING"))) << p.toStdString();
    }
}
