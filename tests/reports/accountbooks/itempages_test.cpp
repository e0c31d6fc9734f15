// The item pages of the book printing, printed straight to the printer and
// read back from their PDFs: the detail between its opening and closing
// stock, the daily summary, the trading account's labels, an item named
// with an apostrophe, an item without any line up to the period, "No Data"
// for a period without movements, and an item number that is no item.
#include "reports/stock/item_fixture.h"
#include "accountbooks_fixture.h"

#include "reports/accountbooks/bookruns.h"

#include <algorithm>

namespace korvana::testing {
namespace {

class ItemPages : public ItemBooksTest {
protected:
    // Whether some line of the pages ends with `want`.
    static bool printed(const QList<QStringList>& pages, const char* want)
    {
        for (const QStringList& page : pages)
            if (std::any_of(page.begin(), page.end(), [&](const QString& l) { return l.endsWith(QString::fromUtf8(want)); }))
                return true;
        return false;
    }
    static QString all(const QList<QStringList>& pages)
    {
        QStringList out;
        for (const QStringList& p : pages)
            out << p.join(u'\n');
        return out.join(QStringLiteral("\n--\n"));
    }
};

TEST_F(ItemPages, DetailAndDailySummaryOfAnItemPrintStraightToThePrinter)
{
    // Named with an apostrophe: the page still finds it by its number.
    db().execute(QStringLiteral("UPDATE Item SET Name = 'Kissan''s Basmati' WHERE Item_No = ?"), {items.rice});
    PrintCatcher catcher;
    ASSERT_TRUE(PrintItemLedger(items.rice, QStringLiteral("Kissan's Basmati"), april(1), april(30)).ok);
    ASSERT_TRUE(PrintItemDailySummary(items.rice, QStringLiteral("Kissan's Basmati"), april(1), april(30)).ok);
    ASSERT_EQ(catcher.printed.size(), 2);
    EXPECT_TRUE(previews.isEmpty());
    const QList<QStringList> detail{catcher.pages().first()};
    for (const char* want : {"Kissan's Basmati", "01-Apr-2026 To 30-Apr-2026", "Opening Stock 100 Kg",
                             "05-Apr-2026 Mehta Supplies Purchase 50 Kg -2100.00", "10-Apr-2026 Ravi Traders Sale 32 Kg 1650.00",
                             "12-Apr-2026 Ravi Traders Sale Return 3 Kg -165.00", "Total 53 38 -350.00", "Closing Stock 111 Kg"})
        EXPECT_TRUE(printed(detail, want)) << want << "\n" << all(detail).toStdString();
    const QList<QStringList> daily{pdfLines(pdfText(catcher.printed[1]))};
    for (const char* want : {"Kissan's Basmati", "01-Apr-2026 To 30-Apr-2026", "05-Apr-2026 50 Kg 0 Kg", "10-Apr-2026 0 Kg 33 Kg",
                             "TOTAL 53 42"})
        EXPECT_TRUE(printed(daily, want)) << want << "\n" << all(daily).toStdString();
    pagesAsPng(catcher.printed[0], QStringLiteral("BookItemDetail"));
    pagesAsPng(catcher.printed[1], QStringLiteral("BookItemDaily"));
}

TEST_F(ItemPages, ProductionAndConsumptionCarryTheTradingAccountsLabels)
{
    App().ProductionLabelInTradingAccount = QStringLiteral("Manufactured");
    App().ConsumptionLabelInTradingAccount = QStringLiteral("Used");
    PrintCatcher catcher;
    ASSERT_TRUE(PrintItemLedger(items.flour, QStringLiteral("Wheat Flour"), april(1), april(30)).ok);
    ASSERT_EQ(catcher.printed.size(), 1);
    const QList<QStringList> pages = catcher.pages();
    for (const char* want : {"Opening Stock 0 Kg", "10-Apr-2026 Manufactured 20 Kg 560.00", "10-Apr-2026 Used 8 Kg 224.00",
                             "Closing Stock -3 Kg"})
        EXPECT_TRUE(printed(pages, want)) << want << "\n" << all(pages).toStdString();
}

// An item made without any stock line (no opening line either) whose first
// movement falls inside the period: its opening stock is "0 <unit>".
TEST_F(ItemPages, AnItemWithoutALineBeforeThePeriodOpensAtNought)
{
    db().execute(QStringLiteral("INSERT INTO Item (Item_No, Name, Unit, GroupId) SELECT max(Item_No) + 1, 'Loose Tea', 'Pkt', "
                                "GroupId FROM Item"));
    const int tea = db().scalar(QStringLiteral("SELECT Item_No FROM Item WHERE Name = 'Loose Tea'")).toInt();
    stockDocument(6, april(7), {{tea, 12, "80"}}); // production: no party needed
    PrintCatcher catcher;
    ASSERT_TRUE(PrintItemLedger(tea, QStringLiteral("Loose Tea"), april(1), april(30)).ok);
    ASSERT_EQ(catcher.printed.size(), 1);
    const QList<QStringList> pages = catcher.pages();
    EXPECT_TRUE(printed(pages, "Opening Stock 0 Pkt")) << all(pages).toStdString();
    EXPECT_TRUE(printed(pages, "Closing Stock 12 Pkt")) << all(pages).toStdString();
}

TEST_F(ItemPages, APeriodWithoutMovementsSaysNoDataAndAMissingItemNothing)
{
    PrintCatcher catcher;
    for (auto print : {&PrintItemLedger, &PrintItemDailySummary}) {
        window.panels.clear();
        EXPECT_TRUE(print(items.sugar, QStringLiteral("Sugar"), april(1), april(30)).ok);
        EXPECT_EQ(status(), QStringLiteral("No Data"));
        window.panels.clear();
        EXPECT_TRUE(print(30000, QStringLiteral("Sugar"), april(1), april(30)).ok);
        EXPECT_EQ(status(), QString());
    }
    EXPECT_TRUE(catcher.printed.isEmpty());
    EXPECT_TRUE(previews.isEmpty());
}

} // namespace
} // namespace korvana::testing
