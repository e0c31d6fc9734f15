// The account books: the daily cash statement to the paisa, and the cash
// book, day book and ledger runs printed straight to the printer, read back
// print by print from their PDFs with their running page numbers.
#include "accountbooks_fixture.h"

#include "reports/accountbooks/bookruns.h"
#include "reports/accountbooks/dailycashbook.h"
#include "reports/registers/accountbooks.h"

namespace korvana::testing {
namespace {

class AccountBooksTest : public CashBookTest {
protected:
    static inline const QDate kFourth{2026, 8, 13}, kSixth{2026, 8, 15};

    // ReportCashBook in order, a row as DGroup|DGAmount|DName|DAmount|CGroup|CGAmount|CName|CAmount
    // (amounts to the paisa, "" for none).
    static QStringList cashStatement()
    {
        QStringList out;
        auto st = db().prepare(QStringLiteral("SELECT DGroup, DGAmount, DName, DAmount, CGroup, CGAmount, CName, CAmount "
                                              "FROM temp.%1 ORDER BY rowid")
                                   .arg(StatementTableName(StatementTable::CashBook)));
        st->bindAll({});
        while (st->step()) {
            QStringList cells;
            for (int i = 0; i < 8; ++i) {
                const QVariant v = st->value(i, i % 2 ? ColumnKind::Money : ColumnKind::Plain);
                cells << (v.isNull() ? QString() : i % 2 ? v.value<Currency>().toString2() : v.toString());
            }
            out << cells.join(u'|');
        }
        st->reset();
        return out;
    }

    // On the 13th, with the cash overdrawn by 900.25: a cash receipt and a
    // cash payment of Kapoor, a bank receipt from Gupta that does not touch
    // cash, a sale bill and a journal; on the 14th a receipt that brings the
    // cash to nil; on the 15th a receipt of 5 from the rent account.
    void storeLaterDays()
    {
        bank = ledger(QStringLiteral("Punjab National Bank"), QStringLiteral("Sundry Debtors"));
        store({.tId = 610, .type = 2, .date = kFourth, .vNo = 51, .amount = "300",
               .postings = {{1, "300", "0"}, {kapoor, "0", "300", "R1"}}});
        store({.tId = 611, .type = 3, .date = kFourth, .vNo = 52, .amount = "200",
               .postings = {{kapoor, "200", "0", "P1"}, {1, "0", "200"}}});
        store({.tId = 612, .type = 2, .date = kFourth, .vNo = 53, .amount = "700",
               .postings = {{bank, "700", "0", "Cheque"}, {gupta, "0", "700", "Cleared"}}});
        store({.tId = 613, .type = 1, .date = kFourth, .vNo = 54, .amount = "50", .dr = kapoor, .cr = 2});
        store({.tId = 614, .type = 4, .date = kFourth, .vNo = 55, .amount = "10",
               .postings = {{rent, "10", "0"}, {kapoor, "0", "10", "Journal"}}});
        store({.tId = 615, .type = 2, .date = kFourth.addDays(1), .vNo = 56, .amount = "800.25",
               .postings = {{1, "800.25", "0"}, {gupta, "0", "800.25"}}});
        store({.tId = 616, .type = 2, .date = kSixth, .vNo = 57, .amount = "5",
               .postings = {{1, "5", "0"}, {rent, "0", "5", "Refund"}}});
    }

    int bank = 0;
};

TEST_F(AccountBooksTest, DailyCashStatementPairsTheTwoSidesToThePaisa)
{
    storeLaterDays();
    const struct {
        const char* what;
        QDate day;
        QStringList rows;
    } cases[] = {
        {"no receipt or payment", kSecond, {"||||Opening Cash|1099.75||"}},
        {"no cash line before the day", QDate(1901, 1, 1), {"||||Opening Cash|||"}},
        {"receipt and payment, the opening on the credit side",
         kFirst,
         {"||||Opening Cash|100.00||", "Gupta's Wholesale|400.25|||Kapoor & Sons|500.00||", "|||400.25|||Bill 7|500.00"}},
        {"overdrawn, one ledger on both sides, a bank receipt without cash, a bill and a journal left out",
         kFourth,
         {"Opening Cash|900.25|||Gupta's Wholesale|700.00||", "Kapoor & Sons|200.00|||||Cleared|700.00",
          "||P1|200.00|Kapoor & Sons|300.00||", "Punjab National Bank|700.00|||||R1|300.00", "||Cheque|700.00||||"}},
        {"a nil opening", kSixth, {"||||Opening Cash|0.00||", "||||Rent A/c|5.00||", "||||||Refund|5.00"}},
    };
    for (const auto& c : cases) {
        const StatementResult r = ComputeDailyCashBook(c.day);
        ASSERT_TRUE(r.ok) << c.what << ": " << r.error.toStdString();
        EXPECT_EQ(cashStatement(), c.rows) << c.what;
    }
}

TEST_F(AccountBooksTest, CashBookRunPrintsEveryDayWithItsOwnRowsNumberedOn)
{
    PrintCatcher catcher;
    std::int32_t counter = *PagesBeforeFirst(QStringLiteral("12"));
    ASSERT_EQ(counter, 11);
    const PrintResult r = PrintCashBooksForPeriod(kFirst, kThird, counter);
    ASSERT_TRUE(r.ok) << r.message().toStdString();
    ASSERT_EQ(catcher.printed.size(), 3); // the empty 11th too
    const QList<QStringList> pages = catcher.pages();
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(counter, 14);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pageNumberOf(pages[i]), 12 + i) << pages[i].join(u'\n').toStdString();
        pagesAsPng(catcher.printed[i], QStringLiteral("CashBookRun-%1").arg(i + 1));
    }
    const QString first = pages[0].join(u'\n'), second = pages[1].join(u'\n'), third = pages[2].join(u'\n');
    EXPECT_TRUE(first.contains(QStringLiteral("10-Aug-26"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Kapoor & Sons"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("400.25"))) << first.toStdString();
    EXPECT_FALSE(first.contains(QStringLiteral("2000.00"))) << first.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("11-Aug-26"))) << second.toStdString();
    EXPECT_FALSE(second.contains(QStringLiteral("Kapoor & Sons"))) << second.toStdString();
    EXPECT_TRUE(third.contains(QStringLiteral("12-Aug-26"))) << third.toStdString();
    EXPECT_TRUE(third.contains(QStringLiteral("2000.00"))) << third.toStdString();
    EXPECT_FALSE(third.contains(QStringLiteral("Kapoor & Sons"))) << third.toStdString();
    EXPECT_TRUE(previews.isEmpty());
}

TEST_F(AccountBooksTest, DayBookRunSkipsEmptyDaysAndCarriesEachDaysCash)
{
    PrintCatcher catcher;
    const PrintResult r = PrintDayBooksForPeriod(kFirst, kThird, 4);
    ASSERT_TRUE(r.ok) << r.message().toStdString();
    ASSERT_EQ(catcher.printed.size(), 2); // the 11th has no documents
    const QList<QStringList> pages = catcher.pages();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pageNumberOf(pages[0]), 5);
    EXPECT_EQ(pageNumberOf(pages[1]), 6);
    const QString first = pages[0].join(u'\n'), second = pages[1].join(u'\n');
    for (const char* want : {"10-Aug-26", "Opening Cash 100.00 Dr", "Closing Cash 1099.75 Dr", "Kapoor & Sons"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(want))) << want << "\n" << first.toStdString();
    for (const char* want : {"12-Aug-26", "Opening Cash 1099.75 Dr", "Closing Cash 900.25 Cr", "Rent A/c"})
        EXPECT_TRUE(second.contains(QString::fromUtf8(want))) << want << "\n" << second.toStdString();
    EXPECT_FALSE(second.contains(QStringLiteral("Kapoor & Sons"))) << second.toStdString();
    for (int i = 0; i < catcher.printed.size(); ++i)
        pagesAsPng(catcher.printed[i], QStringLiteral("DayBookRun-%1").arg(i + 1));
}

TEST_F(AccountBooksTest, DayBookRunOfADayWithoutCashLinesSaysNilCash)
{
    db().execute(QStringLiteral(R"(DELETE FROM "Transaction" WHERE T_ID = 600)"));
    store({.tId = 620, .type = 4, .date = QDate(2026, 7, 1), .vNo = 60, .amount = "5",
           .postings = {{rent, "5", "0"}, {kapoor, "0", "5"}}});
    PrintCatcher catcher;
    ASSERT_TRUE(PrintDayBooksForPeriod(QDate(2026, 7, 1), QDate(2026, 7, 1), 0).ok);
    ASSERT_EQ(catcher.printed.size(), 1);
    const QString text = pdfText(catcher.printed[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("Opening Cash 0.00 Dr"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Closing Cash 0.00 Dr"))) << text.toStdString();
}

// A run tells before each print which document it is and how far the run
// has come, so that its window can say so while a year's run goes on.
TEST_F(AccountBooksTest, ARunTellsEachDocumentBeforeItPrints)
{
    PrintCatcher catcher;
    QStringList told;
    auto tell = [&](const QString& what) { told << what + QStringLiteral(" printed ") + QString::number(catcher.printed.size()); };
    std::int32_t counter = 0;
    ASSERT_TRUE(PrintCashBooksForPeriod(kFirst, kThird, counter, tell).ok);
    ASSERT_TRUE(PrintDayBooksForPeriod(kFirst, kThird, 0, tell).ok);
    ASSERT_TRUE(PrintLedgersForPeriod({{kapoor, QStringLiteral("Kapoor & Sons")}, {rent, QStringLiteral("Rent A/c")}}, kFirst,
                                      kThird, counter, tell)
                    .ok);
    EXPECT_EQ(told, (QStringList{QStringLiteral("Cash book 10-Aug-26 (1 of 3) printed 0"),
                                 QStringLiteral("Cash book 11-Aug-26 (2 of 3) printed 1"),
                                 QStringLiteral("Cash book 12-Aug-26 (3 of 3) printed 2"),
                                 QStringLiteral("Day book 10-Aug-26 (1 of 2) printed 3"),
                                 QStringLiteral("Day book 12-Aug-26 (2 of 2) printed 4"),
                                 QStringLiteral("Ledger Kapoor & Sons (1 of 2) printed 5"),
                                 QStringLiteral("Ledger Rent A/c (2 of 2) printed 6")}));
    EXPECT_EQ(catcher.printed.size(), 7);
}

// Each ledger prints by its id: the balances and the phone are its own even
// when another ledger has the same name and its look-up name differs.
TEST_F(AccountBooksTest, LedgerRunPrintsEachLedgerByItsIdNumberedOn)
{
    db().execute(QStringLiteral("UPDATE Ledger SET Name = 'Kapoor & Sons', Phone = '0181-222' WHERE Ledger_ID = ?"), {rent});
    db().execute(QStringLiteral("UPDATE Ledger SET Phone = '98140-12345' WHERE Ledger_ID = ?"), {kapoor});
    PrintCatcher catcher;
    std::int32_t counter = 0;
    const PrintResult r = PrintLedgersForPeriod({{kapoor, QStringLiteral("Kapoor & Sons")}, {rent, QStringLiteral("Kapoor & Sons")}},
                                                kFirst, kThird, counter);
    ASSERT_TRUE(r.ok) << r.message().toStdString();
    ASSERT_EQ(catcher.printed.size(), 2);
    const QList<QStringList> pages = catcher.pages();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(pageNumberOf(pages[0]), 1);
    EXPECT_EQ(pageNumberOf(pages[1]), 2);
    const QString first = pages[0].join(u'\n'), second = pages[1].join(u'\n');
    // Kapoor: 1500.25 Dr opening, then credits of 500 and 600 on the 10th (and 50 by the journal).
    for (const char* want : {"Phone 98140-12345", "Opening Balance 1500.25 Dr", "Closing Balance 350.25 Dr"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(want))) << want << "\n" << first.toStdString();
    // The rent account: 300 Cr and 50 Dr on the 10th, 2000 Dr on the 12th.
    for (const char* want : {"Phone 0181-222", "Opening Balance 0.00 Dr", "Closing Balance 1750.00 Dr", "Kapoor & Sons"})
        EXPECT_TRUE(second.contains(QString::fromUtf8(want))) << want << "\n" << second.toStdString();
    for (int i = 0; i < catcher.printed.size(); ++i)
        pagesAsPng(catcher.printed[i], QStringLiteral("LedgerRun-%1").arg(i + 1));
}

} // namespace
} // namespace korvana::testing
