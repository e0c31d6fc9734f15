// The product method on a small company: the worked example of a party
// ledger and its variants (year lengths, grace on each side, fractional and
// oversized grace, periods), boundaries, credit balances, and the rows the run
// stores.
#include "interest_fixture.h"

namespace korvana::testing {
namespace {

QDate d(int y, int m, int day) { return QDate(y, m, day); }

// The expected form of one InterestDetailRow. expectRows turns amount and balance into money.
// Amounts carry their side as a sign: debits are positive, credits negative, as with the sale
// "5000" and the receipt "-8000" below.
struct Row {
    int sn;
    // date1 is the day interest counts from, tDate the day of the document: the sale billed on 12
    // May has date1 15 May. An opening row carries the first day of its period in both.
    QDate date1, tDate;
    const char* voucher;
    const char* amount;
    // A double because grace may be fractional: 90 days less 2.5 leaves 87.5. It can also fall
    // below zero when grace exceeds the days.
    double days;
    double interest;
    const char* balance; // the running balance after the row
};

// Compares row by row, in order. Dates, amounts, days and balances must match exactly, while
// interest is allowed 1e-9 because the expected figures are written out to twelve decimals.
void expectRows(const std::vector<InterestDetailRow>& got, const std::vector<Row>& want, const char* name)
{
    // A wrong size ends this helper before the loop could index past the end of got. It does not
    // end the calling test, which goes on to its next check.
    ASSERT_EQ(got.size(), want.size()) << name;
    for (size_t i = 0; i < want.size(); ++i) {
        const InterestDetailRow& g = got[i];
        const Row& w = want[i];
        EXPECT_EQ(g.sn, w.sn) << name << " row " << i;
        EXPECT_EQ(g.date1, w.date1) << name << " row " << i;
        EXPECT_EQ(g.tDate, w.tDate) << name << " row " << i;
        EXPECT_EQ(g.voucher, QString::fromLatin1(w.voucher)) << name << " row " << i;
        EXPECT_EQ(g.amount, money(w.amount)) << name << " row " << i;
        EXPECT_EQ(g.days, w.days) << name << " row " << i;
        EXPECT_NEAR(g.interest, w.interest, 1e-9) << name << " row " << i;
        EXPECT_EQ(g.balance, money(w.balance)) << name << " row " << i;
    }
}

// Kapoor & Sons: 6,000 opening and a sale of 4,000 in March make the 10,000
// brought into April; a sale of 5,000 billed on 12 May with interest from
// 15 May; a receipt of 8,000 on 10 June; a sale after the range.
class ProductTest : public InterestTest {
protected:
    void SetUp() override
    {
        InterestTest::SetUp();
        kapoor = kapoorExample();
        sale(kapoor, d(2024, 7, 5), d(2024, 7, 5), "700");
    }
    int kapoor = 0;
};

// At 12% from 1 April to 30 June the opening row has 90 days: 10000 × 0.12 × 90 / 365 = 295.8904,
// balance 10295.8904. The sale adds 5000 and 75.6164 for its 46 days, making 15371.5068; the
// receipt takes off 8000 and 52.6027 for 20 days, leaving 7318.9041. A row's interest rests on its
// own amount, not on the running balance.
TEST_F(ProductTest, WorkedExampleAndItsVariants)
{
    const QDate apr1 = d(2024, 4, 1), may1 = d(2024, 5, 1), jun1 = d(2024, 6, 1);
    const QDate may12 = d(2024, 5, 12), may15 = d(2024, 5, 15), jun10 = d(2024, 6, 10);
    // With Days360 a month counts 30 days, so the opening row has 89 days and 10000 × 0.12 × 89 /
    // 360 = 296.6667. Grace comes off the days of the rows on its side. A half stays in the row's
    // days but not in the formula: 87.5 and 88.5 both count as 88 there, which is why grace 2.5
    // and grace 1.5 give the same 289.3151.
    const struct {
        const char* name;
        CompoundingPeriod period;
        YearDays year;
        double grace;
        GraceOn on;
        // Rows of one period share its sn. With monthly periods, the balance at the end of one
        // period, interest included, is the opening amount of the next: 10000 and April's 98.6301
        // make the 10098.6301 of 1 May, which earns 102.9230 in its turn. Three such periods close
        // at 7322.0974 against 7318.9041 for the single one.
        std::vector<Row> rows;
    } cases[] = {
        {"three months, 365",
         CompoundingPeriod::ThreeMonth, YearDays::Days365, 0, GraceOn::Dr,
         {{1, apr1, apr1, "OpeningBal", "10000", 90, 295.890410958904, "10295.8904"},
          {1, may15, may12, "Sale", "5000", 46, 75.616438356164, "15371.5068"},
          {1, jun10, jun10, "Receipt", "-8000", 20, -52.602739726027, "7318.9041"}}},
        {"simple interest gives the same single period",
         CompoundingPeriod::Simple, YearDays::Days365, 0, GraceOn::Dr,
         {{1, apr1, apr1, "OpeningBal", "10000", 90, 295.890410958904, "10295.8904"},
          {1, may15, may12, "Sale", "5000", 46, 75.616438356164, "15371.5068"},
          {1, jun10, jun10, "Receipt", "-8000", 20, -52.602739726027, "7318.9041"}}},
        {"360",
         CompoundingPeriod::ThreeMonth, YearDays::Days360, 0, GraceOn::Dr,
         {{1, apr1, apr1, "OpeningBal", "10000", 89, 296.666666666667, "10296.6667"},
          {1, may15, may12, "Sale", "5000", 45, 75, "15371.6667"},
          {1, jun10, jun10, "Receipt", "-8000", 20, -53.333333333333, "7318.3334"}}},
        {"grace 10 on Dr leaves the credit row",
         CompoundingPeriod::ThreeMonth, YearDays::Days365, 10, GraceOn::Dr,
         {{1, apr1, apr1, "OpeningBal", "10000", 80, 263.013698630137, "10263.0137"},
          {1, may15, may12, "Sale", "5000", 36, 59.178082191781, "15322.1918"},
          {1, jun10, jun10, "Receipt", "-8000", 20, -52.602739726027, "7269.5891"}}},
        {"grace 10 on Cr shortens only the credit row",
         CompoundingPeriod::ThreeMonth, YearDays::Days365, 10, GraceOn::Cr,
         {{1, apr1, apr1, "OpeningBal", "10000", 90, 295.890410958904, "10295.8904"},
          {1, may15, may12, "Sale", "5000", 46, 75.616438356164, "15371.5068"},
          {1, jun10, jun10, "Receipt", "-8000", 10, -26.301369863014, "7345.2054"}}},
        {"grace 10 on both",
         CompoundingPeriod::ThreeMonth, YearDays::Days365, 10, GraceOn::Both,
         {{1, apr1, apr1, "OpeningBal", "10000", 80, 263.013698630137, "10263.0137"},
          {1, may15, may12, "Sale", "5000", 36, 59.178082191781, "15322.1918"},
          {1, jun10, jun10, "Receipt", "-8000", 10, -26.301369863014, "7295.8904"}}},
        {"grace 2.5: the days keep the half, the formula rounds it to even (up)",
         CompoundingPeriod::ThreeMonth, YearDays::Days365, 2.5, GraceOn::Both,
         {{1, apr1, apr1, "OpeningBal", "10000", 87.5, 289.315068493151, "10289.3151"},
          {1, may15, may12, "Sale", "5000", 43.5, 72.328767123288, "15361.6439"},
          {1, jun10, jun10, "Receipt", "-8000", 17.5, -47.342465753425, "7314.3014"}}},
        {"grace 1.5: halves to even (down)",
         CompoundingPeriod::ThreeMonth, YearDays::Days365, 1.5, GraceOn::Both,
         {{1, apr1, apr1, "OpeningBal", "10000", 88.5, 289.315068493151, "10289.3151"},
          {1, may15, may12, "Sale", "5000", 44.5, 72.328767123288, "15361.6439"},
          {1, jun10, jun10, "Receipt", "-8000", 18.5, -47.342465753425, "7314.3014"}}},
        {"grace beyond the rows' days turns the interest round",
         CompoundingPeriod::ThreeMonth, YearDays::Days365, 95, GraceOn::Both,
         {{1, apr1, apr1, "OpeningBal", "10000", -5, -16.438356164384, "9983.5616"},
          {1, may15, may12, "Sale", "5000", -49, -80.547945205479, "14903.0137"},
          {1, jun10, jun10, "Receipt", "-8000", -75, 197.260273972603, "7100.274"}}},
        {"one month: the interest compounds at each month's end",
         CompoundingPeriod::OneMonth, YearDays::Days365, 0, GraceOn::Dr,
         {{1, apr1, apr1, "OpeningBal", "10000", 30, 98.630136986301, "10098.6301"},
          {2, may1, may1, "OpeningBal", "10098.6301", 31, 102.923024580822, "10201.5531"},
          {2, may15, may12, "Sale", "5000", 17, 27.945205479452, "15229.4983"},
          {3, jun1, jun1, "OpeningBal", "15229.4983", 29, 145.201792010959, "15374.7001"},
          {3, jun10, jun10, "Receipt", "-8000", 20, -52.602739726027, "7322.0974"}}},
    };
    for (const auto& c : cases) {
        const ProductInterest r = product(params(kapoor, apr1, d(2024, 6, 30), c.period, c.year, c.grace, c.on));
        expectRows(r.rows, c.rows, c.name);
        // The opening is the same 10000 in all cases, since period, year length and grace act on
        // the interest alone. The closing is the last row's running balance, interest included.
        EXPECT_EQ(r.opening, money("10000")) << c.name;
        EXPECT_EQ(r.closing, money(c.rows.back().balance)) << c.name;
    }
}

TEST_F(ProductTest, RunStoresThePeriodsAndRowsInOneGo)
{
    InterestParameters p = params(kapoor, d(2024, 4, 1), d(2024, 6, 30), CompoundingPeriod::OneMonth);
    const InterestRunResult run = RunInterest(db(), p);
    ASSERT_EQ(run.outcome, InterestRunResult::Outcome::Done) << run.message.toStdString();
    EXPECT_TRUE(run.hasReport());
    // Neighbouring periods share a date, the end of one being the start of the next. The last is
    // cut at To, 30 June, where a whole month would have run to 1 July.
    EXPECT_EQ(storedPeriods(), (QStringList{"1|2024-04-01|2024-05-01", "2|2024-05-01|2024-06-01", "3|2024-06-01|2024-06-30"}));
    const std::vector<InterestDetailRow> stored = storedDetail();
    ASSERT_EQ(stored.size(), run.product.rows.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        const InterestDetailRow& a = stored[i];
        const InterestDetailRow& b = run.product.rows[i];
        // The tie compares doubles exactly, so days and interest must come back from the table
        // unchanged. The running balance is left out, as it is not among the InterestDetail
        // columns listed in the next test.
        EXPECT_EQ(std::tie(a.sn, a.date1, a.tDate, a.voucher, a.amount, a.days, a.interest),
                  std::tie(b.sn, b.date1, b.tDate, b.voucher, b.amount, b.days, b.interest))
            << "row " << i;
    }
    // The next run of either window replaces them; a bill-wise run leaves them.
    p.method = InterestMethod::Cross;
    ASSERT_EQ(RunInterest(db(), p).outcome, InterestRunResult::Outcome::Done);
    EXPECT_EQ(storedDetail().size(), stored.size());
    p.method = InterestMethod::Normal;
    p.period = CompoundingPeriod::Simple;
    ASSERT_EQ(RunInterest(db(), p).outcome, InterestRunResult::Outcome::Done);
    EXPECT_EQ(storedPeriods(), QStringList{"1|2024-04-01|2024-06-30"});
    // The opening, the sale and the receipt of a single period. Had the new rows been added to the
    // five monthly ones, there would be eight.
    EXPECT_EQ(storedDetail().size(), 3u);
}

// A year's rows, written many to a statement, are stored value by value as
// the plain bind of each stores it: a ledger's (type names) and a manual
// account's (narrations, none, empty).
TEST_F(ProductTest, AYearsRowsAreStoredAsEachValueIsBound)
{
    // The ASSERT macros return from the lambda alone, so a failed first run does not keep the
    // manual account below from being tried.
    auto expectStored = [](const InterestRunResult& run) {
        ASSERT_EQ(run.outcome, InterestRunResult::Outcome::Done) << run.message.toStdString();
        // Guards the premise of the test: a run of a few rows would say little about statements
        // that carry many.
        ASSERT_GT(run.product.rows.size(), 150u);
        std::vector<QVariantList> periods, rows;
        for (const InterestPeriod& x : run.product.periods)
            periods.push_back({int(x.sn), x.dateFrom, x.dateTo});
        // The amount is compared as its raw 64-bit integer and sn as an int, the types the
        // expected values are bound with.
        for (const InterestDetailRow& x : run.product.rows)
            rows.push_back({int(x.sn), x.date1, x.tDate, x.voucher, QVariant::fromValue<qint64>(x.amount.raw()), x.days,
                            x.interest});
        expectStoredAsBound(QStringLiteral("Interest"), {"SN", "DateFrom", "DateTo"}, periods);
        expectStoredAsBound(QStringLiteral("InterestDetail"), {"SN", "Date1", "TDate", "Voucher", "Amount", "Days", "Interest"},
                            rows);
    };
    InterestParameters p = params(busyParty(), d(2024, 4, 1), d(2025, 3, 31), CompoundingPeriod::OneMonth,
                                  YearDays::Days365, 15, GraceOn::Dr, 18);
    expectStored(RunInterest(db(), p));

    db().execute(QStringLiteral("INSERT INTO mLedger (ID, Name) VALUES (1, 'Loan to Verma')"));
    // Entry k lies 2k days after 1 April, the last one on 24 January 2025, so all 150 are in
    // range; twelve monthly opening rows bring the run to 162, above the 150 asked for. k % 3
    // makes the narration null, empty or "Note k" in turn and k % 2 picks debit or credit, so both
    // sides meet all three kinds.
    for (int k = 0; k < 150; ++k)
        db().execute(QStringLiteral(R"(INSERT INTO mInterest (TID, TDate, "Desc", Debit, Credit, LID) VALUES (?, ?, ?, ?, ?, 1))"),
                     {k + 1, d(2024, 4, 1).addDays(2 * k),
                      k % 3 == 0 ? QVariant() : k % 3 == 1 ? QVariant(QStringLiteral("")) : QVariant(QStringLiteral("Note %1").arg(k)),
                      QVariant::fromValue(money(k % 2 ? "0" : "500.25")), QVariant::fromValue(money(k % 2 ? "120" : "0"))});
    // Range, rate, grace and monthly periods carry over from the ledger run; the account alone
    // changes.
    p.account = {InterestBook::Manual, 1};
    expectStored(RunInterest(db(), p));
}

TEST_F(ProductTest, PeriodsOfTheRun)
{
    const struct {
        CompoundingPeriod period;
        QDate from, to;
        // A boundary is one month after the boundary before it, not a number of months after From.
        // Once 31 January has become 29 February, the next steps start from the 29th.
        QStringList periods;
        // One opening row per period plus the postings in range. The quarters have 3 and the May,
        // June and July postings, 6 in all; the monthly case has 4, the March sale and the May
        // sale, whose interest date is To itself; the five years have 1 and four postings.
        size_t rows;
    } cases[] = {
        // Quarters past To: the last one ends on To.
        {CompoundingPeriod::ThreeMonth, d(2024, 4, 1), d(2024, 12, 31),
         {"1|2024-04-01|2024-07-01", "2|2024-07-01|2024-10-01", "3|2024-10-01|2024-12-31"}, 6},
        // Monthly from the 31st across a leap February: never the 31st again.
        {CompoundingPeriod::OneMonth, d(2024, 1, 31), d(2024, 5, 15),
         {"1|2024-01-31|2024-02-29", "2|2024-02-29|2024-03-29", "3|2024-03-29|2024-04-29", "4|2024-04-29|2024-05-15"}, 6},
        // Simple interest: one period however long.
        {CompoundingPeriod::Simple, d(2020, 1, 1), d(2024, 12, 31), {"1|2020-01-01|2024-12-31"}, 5},
        // From = To: no period and no row.
        {CompoundingPeriod::OneMonth, d(2024, 5, 15), d(2024, 5, 15), {}, 0},
    };
    // Nothing is cleared between cases, so the last one also shows that a run without periods
    // removes the rows of the run before. It yields no row even though the May sale has 15 May as
    // its interest date, and it still counts as having a report.
    for (const auto& c : cases) {
        const InterestRunResult run = RunInterest(db(), params(kapoor, c.from, c.to, c.period));
        ASSERT_EQ(run.outcome, InterestRunResult::Outcome::Done);
        EXPECT_EQ(storedPeriods(), c.periods) << c.from.toString().toStdString();
        EXPECT_EQ(storedDetail().size(), c.rows) << c.from.toString().toStdString();
        EXPECT_TRUE(run.hasReport());
    }
}

TEST_F(ProductTest, BoundaryPostingsAndZeroBalances)
{
    // No opening: a sale on the 1 May boundary of monthly periods and one
    // whose interest date is To; grace 5 on Dr leaves the zero rows whole.
    const int gupta = ledger(QStringLiteral("Gupta Traders"));
    // 1 May ends the first period and starts the second; the sale belongs to the second, after its
    // opening row. It has 31 days less 5 of grace: 3000 × 0.12 × 26 / 365 = 25.6438.
    sale(gupta, d(2024, 4, 28), d(2024, 5, 1), "3000");
    // From To to To is 0 days, and grace makes that -5, so the interest is -1.6438 and the run
    // closes at 3049.5174 + 1000 - 1.6438 = 4047.8736.
    sale(gupta, d(2024, 6, 28), d(2024, 6, 30), "1000");
    const QDate apr1 = d(2024, 4, 1), may1 = d(2024, 5, 1), jun1 = d(2024, 6, 1), jun30 = d(2024, 6, 30);
    const ProductInterest r =
        product(params(gupta, apr1, jun30, CompoundingPeriod::OneMonth, YearDays::Days365, 5, GraceOn::Dr));
    // Grace comes off again when a debit is carried into a new period: June's opening row has 29 -
    // 5 = 24 days, though the sale in it already lost 5 in May.
    expectRows(r.rows,
               {{1, apr1, apr1, "OpeningBal", "0", 30, 0, "0"},
                {2, may1, may1, "OpeningBal", "0", 31, 0, "0"},
                {2, may1, d(2024, 4, 28), "Sale", "3000", 26, 25.643835616438, "3025.6438"},
                {3, jun1, jun1, "OpeningBal", "3025.6438", 24, 23.873572997260, "3049.5174"},
                {3, jun30, d(2024, 6, 28), "Sale", "1000", -5, -1.643835616438, "4047.8736"}},
               "boundary");
}

TEST_F(ProductTest, CreditBalanceEarnsNegativeInterest)
{
    const int mill = ledger(QStringLiteral("Punjab Oil Mills"), QStringLiteral("Sundry Creditors"), {}, money("20000"));
    post(mill, d(2024, 5, 10), d(2024, 5, 10), TransTypeCode::Purchase, {}, money("5000"));
    post(mill, d(2024, 6, 20), d(2024, 6, 20), TransTypeCode::Payment, money("3000"), {});
    const QDate apr1 = d(2024, 4, 1);
    const ProductInterest r = product(params(mill, apr1, d(2024, 6, 30)));
    // The formula is the same with the sign kept: -20000 × 0.12 × 90 / 365 = -591.7808. The
    // purchase deepens the credit, and the payment, a debit, earns 9.8630 for its 10 days, leaving
    // -22665.7534.
    expectRows(r.rows,
               {{1, apr1, apr1, "OpeningBal", "-20000", 90, -591.780821917808, "-20591.7808"},
                {1, d(2024, 5, 10), d(2024, 5, 10), "Purchase", "-5000", 51, -83.835616438356, "-25675.6164"},
                {1, d(2024, 6, 20), d(2024, 6, 20), "Payment", "3000", 10, 9.863013698630, "-22665.7534"}},
               "credit");
}

TEST_F(ProductTest, OpeningByDocumentDatePostingsByInterestDate)
{
    // Billed in March with interest from April: in the opening and again
    // among the postings. Billed in April with interest from March: in neither.
    const int bansal = ledger(QStringLiteral("Bansal Stores"));
    sale(bansal, d(2024, 3, 25), d(2024, 4, 5), "1000");
    sale(bansal, d(2024, 4, 3), d(2024, 3, 28), "200");
    const ProductInterest r = product(params(bansal, d(2024, 4, 1), d(2024, 6, 30)));
    // The opening takes postings whose document date is before From, whatever their interest date;
    // the rows take those whose interest date falls in the range, whatever their document date.
    EXPECT_EQ(r.opening, money("1000"));
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[1].date1, d(2024, 4, 5));
    EXPECT_EQ(r.rows[1].amount, money("1000"));
}

} // namespace
} // namespace korvana::testing
