// The cash book's rows and balances by tables of days, to the paisa, and the
// cash in hand built into its work table: days with and without cash lines,
// a negative day, one day, a generated company against plain sums of the
// cash lines, and the print read back from PDF through both layouts.
#include "cashbook_fixture.h"

#include "core/converters.h"
#include "reports/cashbook/cashinhand.h"
#include "reports/statements/statementprints.h"

#include <random>

namespace korvana::testing {
namespace {

// Checks the cash figures at three levels: the cash book's rows, the balances around a day, and
// the cash in hand table with its print. Rows and balances are queried straight from the fixture's
// documents, while BuildCashInHand has to run before its temp table is read or printed. Cash is
// ledger 1, and a debit to it counts as positive, so a balance below zero reads as Cr. The
// generated test checks the table against a separate sum over the ledger lines.
TEST_F(CashBookTest, RowsOfADayListTheNonCashSideOfEachCashDocument)
{
    struct Case {
        QDate day;
        QStringList rows;
    };
    // Each amount is the other ledger's side: the receipt shows 500 in credit, the payment 400.25
    // in debit. Journal 603 gives two rows, 600 and 300, which together make its 900 in cash, and
    // journal 604 gives none because it has no cash line.
    const Case cases[] = {
        {kFirst,
         {"Kapoor & Sons|Receipt|41|Bill 7|0|500||601||", "Gupta's Wholesale|Payment|42||400.25|0||602||",
          "Kapoor & Sons|Journal|43|first|0|600||603||", "Rent A/c|Journal|43||0|300||603||"}},
        {kSecond, {}},
        {kThird, {"Rent A/c|Payment|45||2000|0||605||"}},
        {QDate(2026, 8, 9), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cashBookRows(c.day, c.day), c.rows) << c.day.toString(Qt::ISODate).toStdString();
    // A range lists its days in order.
    EXPECT_EQ(cashBookRows(kFirst, kThird).size(), 5);
    EXPECT_EQ(cashBookRows(kFirst, kThird).last(), "Rent A/c|Payment|45||2000|0||605||");
}

TEST_F(CashBookTest, BalancesBeforeAndAfterEachDayComeToThePaisa)
{
    struct Case {
        QDate day;
        const char* opening;
        const char* closing;
    };
    // An opening counts the lines before the day, a closing those up to and including it. The 10th
    // gives 100 + 500 - 400.25 + 900 = 1099.75 Dr, and the 12th 1099.75 - 2000 = -900.25, written
    // as 900.25 Cr. Zero is written as Dr.
    const Case cases[] = {
        {QDate(1900, 12, 31), "Opening Balance    0.00 Dr", "Closing Balance    0.00 Dr"}, // no cash line yet
        {QDate(2026, 8, 9), "Opening Balance    100.00 Dr", "Closing Balance    100.00 Dr"},
        {kFirst, "Opening Balance    100.00 Dr", "Closing Balance    1099.75 Dr"},
        {kSecond, "Opening Balance    1099.75 Dr", "Closing Balance    1099.75 Dr"},
        {kThird, "Opening Balance    1099.75 Dr", "Closing Balance    900.25 Cr"},
    };
    for (const Case& c : cases) {
        const CashBookBalances b = CashBookBalancesOf(db(), c.day, c.day);
        EXPECT_EQ(CashBookOpeningText(b.opening), QString::fromUtf8(c.opening)) << c.day.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(CashBookClosingText(b.closing), QString::fromUtf8(c.closing)) << c.day.toString(Qt::ISODate).toStdString();
    }
    EXPECT_EQ(CashBookDaysText(kFirst, kFirst), "10-Aug-2026  To   10-Aug-2026");
}

// Trailing zeros are dropped, so 12.50 reads 12.5. A null value gives an empty cell, which keeps
// it apart from a true zero, shown as 0.
TEST_F(CashBookTest, GridAmountsArePlainNumberText)
{
    EXPECT_EQ(CashBookAmountText(QVariant::fromValue(money("500"))), "500");
    EXPECT_EQ(CashBookAmountText(QVariant::fromValue(money("12.50"))), "12.5");
    EXPECT_EQ(CashBookAmountText(QVariant::fromValue(money("0"))), "0");
    EXPECT_EQ(CashBookAmountText(QVariant()), "");
}

TEST_F(CashBookTest, CashInHandHasADayARowWithEmptyAndNegativeDays)
{
    struct Case {
        QDate from, to;
        QStringList rows;
    };
    // The last column holds the closing balance as a signed number, negative where the text says
    // Cr. The opening document is dated 1 Jan 1901, so on that day its 100.00 appears as a debit
    // and not as an opening balance.
    const Case cases[] = {
        {QDate(2026, 8, 9), kThird,
         {"2026-08-09|100.00 Dr|0.00|0.00|100.00 Dr|100.00", "2026-08-10|100.00 Dr|1400.00|400.25|1099.75 Dr|1099.75",
          "2026-08-11|1099.75 Dr|0.00|0.00|1099.75 Dr|1099.75", "2026-08-12|1099.75 Dr|0.00|2000.00|900.25 Cr|-900.25"}},
        {kSecond, kSecond, {"2026-08-11|1099.75 Dr|0.00|0.00|1099.75 Dr|1099.75"}},
        {QDate(1900, 12, 31), QDate(1901, 1, 1), {"1900-12-31|0.00 Dr|0.00|0.00|0.00 Dr|0.00", "1901-01-01|0.00 Dr|100.00|0.00|100.00 Dr|100.00"}},
        {kThird, kFirst, {}}, // reversed: no day
    };
    for (const Case& c : cases) {
        // The reversed range runs last, after a case that left two rows, so its empty result also
        // shows that a build clears the table first.
        const StatementResult r = BuildCashInHand(c.from, c.to);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(cashInHandTable(), c.rows) << c.from.toString(Qt::ISODate).toStdString();
    }
}

// Rounding touches only the texts, while the exact balance is carried on. From -900.25, adding
// 10.125 gives -890.125, shown as 890.12; adding 10.135 to the exact value gives -879.99. Carrying
// the rounded 890.12 forward would end at 879.985 instead.
TEST_F(CashBookTest, CashInHandRoundsItsBalanceTextsHalfToEven)
{
    // 10.125 and 10.135 in cash on two days: the balances 10.125 and 20.26.
    store({.tId = 700, .type = 2, .date = QDate(2027, 1, 4), .vNo = 71, .amount = "10.125",
           .postings = {{1, "10.125", "0"}, {kapoor, "0", "10.125"}}});
    store({.tId = 701, .type = 2, .date = QDate(2027, 1, 5), .vNo = 72, .amount = "10.135",
           .postings = {{1, "10.135", "0"}, {kapoor, "0", "10.135"}}});
    store({.tId = 702, .type = 3, .date = QDate(2027, 1, 6), .vNo = 73, .amount = "900",
           .postings = {{rent, "900.25", "0"}, {1, "0", "900.25"}}});
    ASSERT_TRUE(BuildCashInHand(QDate(2027, 1, 4), QDate(2027, 1, 6)).ok);
    // Before: -900.25; the 4th closes at -890.125, the 5th at -879.99, the 6th at -1780.24.
    EXPECT_EQ(cashInHandTable(), (QStringList{"2027-01-04|900.25 Cr|10.12|0.00|890.12 Cr|-890.12",
                                              "2027-01-05|890.12 Cr|10.14|0.00|879.99 Cr|-879.99",
                                              "2027-01-06|879.99 Cr|0.00|900.25|1780.24 Cr|-1780.24"}));
}

TEST_F(CashBookTest, OnAGeneratedCompanyEachDayClosesAsThePlainSumOfItsCashLines)
{
    // The fixed seed repeats the same number sequence on every run, so a failure can be
    // reproduced.
    std::mt19937 random(37);
    const QDate start(2026, 3, 20);
    std::vector<int> documents;
    for (int i = 0; i < 160; ++i) {
        const QDate day = start.addDays(int(random() % 60));
        // From -2000.00 to 2999.99 in paise. fromRaw below takes ten-thousandths of a rupee, hence
        // the factor of 100.
        const qint64 paise = qint64(random() % 500000) - 200000; // receipts and payments, to the paisa
        documents.push_back(postLine(i % 3 == 0 ? kapoor : i % 3 == 1 ? gupta : rent, Currency::fromRaw(paise * 100), day));
    }
    // Some deleted, some moved to another day in place.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(modVoucher::DeleteTransaction(documents[size_t(random() % documents.size())]));
    // The date is changed directly in the table, past the voucher code, so the build has to take
    // each line's day from its document as it now stands.
    for (int i = 0; i < 10; ++i)
        db().execute(QStringLiteral(R"(UPDATE "Transaction" SET Date1 = ? WHERE T_ID = ?)"),
                     {start.addDays(int(random() % 60)), documents[size_t(random() % documents.size())]});

    // Documents fall on days 0 to 59 from the start, so the range has at least two empty days
    // before them and three after.
    const QDate from = start.addDays(-2), to = start.addDays(62);
    ASSERT_TRUE(BuildCashInHand(from, to).ok);
    auto st = db().prepare(QStringLiteral(R"(SELECT "Date", OpeningBal, ClosingBal, ClBal FROM temp.%1 ORDER BY rowid)")
                               .arg(StatementTableName(StatementTable::CashInHand)));
    st->bindAll({});
    // Adds up all cash lines through the day afresh, with no running balance that could carry an
    // error along. Without lines sum() is NULL, which ifnull turns into 0.
    auto plain = db().prepare(QStringLiteral(R"(SELECT ifnull(sum(LD.Debit), 0) - ifnull(sum(LD.Credit), 0)
        FROM Ledger_detail LD JOIN "Transaction" T ON T.T_ID = LD.T_ID WHERE LD.Ledger_ID = 1 AND T.Date1 <= ?)"));
    // Seeds the chain: the first day must open with the balance before the range, and each later
    // day with the closing text of the row before it.
    QString lastClosing = FormatDrCr(LedgerBalanceBefore(db(), 1, from));
    int days = 0;
    while (st->step()) {
        const QDate day = st->value(0).toDate();
        // Counting up from the first date catches a missing, repeated or misplaced day.
        EXPECT_EQ(day, from.addDays(days++));
        EXPECT_EQ(st->value(1).toString(), lastClosing) << day.toString(Qt::ISODate).toStdString();
        plain->bindAll({day});
        ASSERT_TRUE(plain->step());
        const Currency sum = plain->value(0, ColumnKind::Money).value<Currency>();
        // The statement has to be reset before the next pass can bind another day to it.
        plain->reset();
        EXPECT_EQ(st->value(3).value<Currency>(), sum) << day.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(st->value(2).toString(), FormatDrCr(sum));
        lastClosing = st->value(2).toString();
    }
    st->reset();
    // Both end days have a row, hence the + 1: 64 days apart makes 65 rows.
    EXPECT_EQ(days, from.daysTo(to) + 1);
}

TEST_F(CashBookTest, CashInHandPrintsItsBuildThroughBothLayouts)
{
    const StatementResult r = BuildCashInHand(kFirst, kThird);
    ASSERT_TRUE(r.ok);
    // One build serves both prints; the dates passed along are those it was made for.
    const BuiltStatement built{r.rows, kFirst, kThird};
    for (int printerType : {0, 1}) {
        // Type 1 selects the layout dCashInHand.rpt and type 0 CashInHand.rpt; the figures must be
        // the same in both.
        App().PrinterType = printerType;
        EXPECT_TRUE(PrintCashInHand(built).ok);
        ASSERT_FALSE(previewPdfs.isEmpty());
        const QString text = pdfText(previewPdfs.last());
        EXPECT_EQ(previews.last(), printerType == 1 ? "dCashInHand.rpt" : "CashInHand.rpt");
        for (const char* shown : {"10-Aug-26", "12-Aug-26", "1099.75 Dr", "900.25 Cr", "1400.00", "400.25", "2000.00",
                                  "Sharma's Traders"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << " in\n" << text.toStdString();
    }
    // The setting belongs to the shared App() object, so it is put back for whatever runs next.
    App().PrinterType = 0;
}

} // namespace
} // namespace korvana::testing
