// The item-wise trading account on the stock fixture (support/stock_fixture.h)
// for April 2026, to the paisa and to the unit: every kind of stock line,
// free goods, production and consumption entries, negative stock, an item
// whose group row is gone, an item without lines, labels from the settings,
// the custom method asked once per item and valuation, and no items at all.
// Both methods take the master's prices: the opening stock its opening
// price, the closing stock its closing price.
#include "support/stock_fixture.h"
#include "trading_fixture.h"

namespace korvana::testing {
namespace {

const QDate kFrom(2026, 4, 1), kTo(2026, 4, 30);

// Every item's block in name order, then the grand rows.
const QStringList kApril = {
    "Basmati Rice | ",
    // opening 100 at 40; out: sales 30 + 2 free and 1, purchase return 5, quotation 4
    "To Opening Stock 100 4000.00 | Sale 42 2139.00",
    // in: purchase 50 and sale return 3; 111 at 45
    "Purchase 53 2265.00 | To Closing Stock 111 4995.00",
    "Gross Profit 869.00 | ",
    "Total 153 7134.00 | Total 153 7134.00",
    "Cardamom | ",
    "To Opening Stock 0 0.00 | Sale 0.3 750.00",
    "Purchase 0.3 620.00 | To Closing Stock 0 0.00",
    "Gross Profit 130.00 | ",
    "Total 0.3 750.00 | Total 0.3 750.00",
    // its group row is gone, yet it is listed and valued
    "Jaggery | ",
    "To Opening Stock 10 450.00 | Sale 2 100.00",
    "Purchase 0 0.00 | To Closing Stock 8 384.00",
    "Gross Profit 34.00 | ",
    "Total 10 484.00 | Total 10 484.00",
    // no line in the period
    "Sugar | ",
    "To Opening Stock 25 900.00 | Sale 0 0.00",
    "Purchase 0 0.00 | To Closing Stock 25 962.50",
    "Gross Profit 62.50 | ",
    "Total 25 962.50 | Total 25 962.50",
    // produced 20, consumed 8, sold 15: -3 at 30
    "Wheat Flour | ",
    "To Opening Stock 0 0.00 | Sale 15 525.00",
    "Purchase 0 0.00 | To Closing Stock -3 -90.00",
    "Production 20 560.00 | Consumption 8 224.00",
    "Gross Profit 99.00 | ",
    "Total 20 659.00 | Total 20 659.00",
    "Grand Profit 1194.50 | ",
    "Total Opening Stock 5350.00 | Total Closing Stock 6251.50",
};

class TradingItems : public StockBooksTest {
protected:
    static TradingAccount built(const QDate& from = kFrom, const QDate& to = kTo)
    {
        TradingAccount t = ComputeItemTradingAccount(from, to);
        EXPECT_TRUE(t.ok) << t.error.toStdString();
        return t;
    }
};

TEST_F(TradingItems, EachItemsBlockAddsUpOnBothSides)
{
    const TradingAccount t = built();
    EXPECT_EQ(TradingRows(), kApril);
    EXPECT_EQ(t.openingStock, money("5350"));
    EXPECT_EQ(t.closingStock, money("6251.50"));
    EXPECT_EQ(t.result, money("1194.50"));
    // No heading amounts by item: the window's totals read "Total " alone.
    EXPECT_EQ(t.totals.debit, Currency());
    EXPECT_EQ(t.totals.credit, Currency());
    EXPECT_TRUE(DataEnv().holds(t.rows));
}

TEST_F(TradingItems, TheLabelsOfProductionAndConsumptionComeFromTheSettings)
{
    App().ProductionLabelInTradingAccount = QStringLiteral("Manufactured");
    App().ConsumptionLabelInTradingAccount = QStringLiteral("Issued to floor");
    built();
    EXPECT_TRUE(TradingRows().contains(QStringLiteral("Manufactured 20 560.00 | Issued to floor 8 224.00")));
}

TEST_F(TradingItems, OnlyProductionOrOnlyConsumptionShowsItsOwnSide)
{
    // Only the production entries of the 10th for flour; only a consumption
    // of sugar on the 12th.
    stockDocument(7, april(12), {{items.sugar, 5, "36"}});
    built(april(10), april(10));
    const QStringList onTenth = TradingRows();
    EXPECT_TRUE(onTenth.contains(QStringLiteral("Production 20 560.00 | Consumption 8 224.00")));
    built(april(11), april(12));
    const QStringList rows = TradingRows();
    const qsizetype sugar = rows.indexOf(QStringLiteral("Sugar | "));
    ASSERT_GE(sugar, 0);
    EXPECT_EQ(rows.mid(sugar, 6),
              (QStringList{"Sugar | ", "To Opening Stock 25 900.00 | Sale 0 0.00", "Purchase 0 0.00 | To Closing Stock 20 770.00",
                           " | Consumption 5 180.00", "Gross Profit 50.00 | ", "Total 25 950.00 | Total 25 950.00"}));

    stockDocument(6, april(12), {{items.cardamom, 1, "2000"}});
    built(april(12), april(12));
    const QStringList withProduction = TradingRows();
    const qsizetype cardamom = withProduction.indexOf(QStringLiteral("Cardamom | "));
    ASSERT_GE(cardamom, 0);
    EXPECT_EQ(withProduction[cardamom + 3], QStringLiteral("Production 1 2000.00 | "));
}

TEST_F(TradingItems, AnItemWithoutStockOrMovementIsALossOfNothing)
{
    stockItem(QStringLiteral("Saffron"), 0, "0", "0", "0", QStringLiteral("Nuts 'n' Spices"));
    built();
    const QStringList rows = TradingRows();
    const qsizetype saffron = rows.indexOf(QStringLiteral("Saffron | "));
    ASSERT_GE(saffron, 0);
    EXPECT_EQ(rows.mid(saffron, 5), (QStringList{"Saffron | ", "To Opening Stock 0 0.00 | Sale 0 0.00",
                                                 "Purchase 0 0.00 | To Closing Stock 0 0.00", " | Gross Loss 0.00",
                                                 "Total 0 0.00 | Total 0 0.00"}));
}

TEST_F(TradingItems, OpeningStockEntriesArePurchasesOfAPeriodThatHoldsTheirDay)
{
    built(QDate(1901, 1, 1), QDate(2026, 3, 31));
    const LineSums rice = linesUpTo(items.rice, QDate(2026, 3, 31));
    const QStringList rows = TradingRows();
    EXPECT_EQ(rows[2], QStringLiteral("Purchase 100 %1 | To Closing Stock 100 4500.00").arg(rice.amountIn.toString2()));
    EXPECT_EQ(rows[1], QStringLiteral("To Opening Stock 0 0.00 | Sale 0 0.00"));
}

TEST_F(TradingItems, TheCustomMethodAsksOncePerItemForEachValuation)
{
    setMethods(9, 9);
    for (int i = 0; i < 10; ++i)
        messages->push(MsgAnswer::Ok, QStringLiteral("1"));
    built();
    QStringList asked;
    for (const MessageRequest& r : messages->asked())
        asked << r.text;
    const QStringList names = {"Basmati Rice", "Cardamom", "Jaggery", "Sugar", "Wheat Flour"};
    QStringList expected;
    for (int pass = 0; pass < 2; ++pass)
        for (const QString& n : names)
            expected << QStringLiteral("Enter Rate For ") + n;
    EXPECT_EQ(asked, expected);
    // At a rate of 1 the values are the quantities.
    EXPECT_TRUE(TradingRows().contains(QStringLiteral("Purchase 53 2265.00 | To Closing Stock 111 111.00")));
}

TEST_F(TradingItems, NoItemsNoRows)
{
    db().execute(QStringLiteral("DELETE FROM Production"));
    db().execute(QStringLiteral("DELETE FROM Consumption"));
    db().execute(QStringLiteral("DELETE FROM Item"));
    refresh();
    const TradingAccount t = built();
    EXPECT_TRUE(TradingRows().isEmpty());
    EXPECT_EQ(t.result, Currency());

    // One item without a line: a grand result of exactly 0 is a loss of 0.
    // Its name holds an apostrophe; it is valued by its number.
    stockItem(QStringLiteral("Kissan's Jam"), 0, "0", "10", "12");
    built();
    EXPECT_EQ(TradingRows(), (QStringList{"Kissan's Jam | ", "To Opening Stock 0 0.00 | Sale 0 0.00",
                                          "Purchase 0 0.00 | To Closing Stock 0 0.00", " | Gross Loss 0.00",
                                          "Total 0 0.00 | Total 0 0.00", " | Grand Loss 0.00",
                                          "Total Opening Stock 0.00 | Total Closing Stock 0.00"}));
}

TEST_F(TradingItems, ANameWithAnApostropheIsValuedByItsNumber)
{
    const int jam = stockItem(QStringLiteral("Kissan's Jam"), 4, "0", "10", "12");
    stockDocument(1, april(15), {{jam, 1, "15"}});
    built();
    const QStringList rows = TradingRows();
    const qsizetype at = rows.indexOf(QStringLiteral("Kissan's Jam | "));
    ASSERT_GE(at, 0);
    EXPECT_EQ(rows.mid(at + 1, 2), (QStringList{"To Opening Stock 4 40.00 | Sale 1 15.00",
                                                "Purchase 0 0.00 | To Closing Stock 3 36.00"}));
}

} // namespace
} // namespace korvana::testing
