// The bill-wise settlement on a small company: the worked example and its
// variants, partial and whole settlements, a credit above all open debits,
// an exactly equal one, 0/0 lines, a credit opening, SN with and without an
// opening row, and the rows stored.
#include "interest_fixture.h"

namespace korvana::testing {
namespace {

QDate d(int y, int m, int day) { return QDate(y, m, day); }

void expectInterest(const std::vector<double>& got, const std::vector<double>& want, const char* name)
{
    ASSERT_EQ(got.size(), want.size()) << name;
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9) << name << " row " << i;
}

// Sharma Stores brings 10,000 into April; a receipt of 4,000 on 15 April, a
// sale billed on 8 May with interest from 10 May, a receipt of 10,000 on
// 20 May and a sale of 2,500 on 5 June.
class BillwiseTest : public InterestTest {
protected:
    void SetUp() override
    {
        InterestTest::SetUp();
        sharma = ledger(QStringLiteral("Sharma Stores"), QStringLiteral("Sundry Debtors"), money("10000"));
        receipt(sharma, d(2024, 4, 15), "4000");
        sale(sharma, d(2024, 5, 8), d(2024, 5, 10), "3000");
        receipt(sharma, d(2024, 5, 20), "10000");
        sale(sharma, d(2024, 6, 5), d(2024, 6, 5), "2500");
    }
    int sharma = 0;
};

TEST_F(BillwiseTest, WorkedExampleAndItsVariants)
{
    const struct {
        const char* name;
        YearDays year;
        double grace;
        GraceOn on;
        QStringList rows; // SN|IDate|TDate|Debit|Credit|Days|IntAmount
        std::vector<double> interest;
    } cases[] = {
        {"365", YearDays::Days365, 0, GraceOn::Dr,
         {"1|2024-04-01|2024-04-01|10000|0|0|0", "2|2024-04-15|2024-04-15|0|4000|14|4000",
          "2|2024-05-10|2024-05-08|3000|0|0|0", "2|2024-05-20|2024-05-20|0|10000|49|6000",
          "2|2024-05-20|2024-05-20|-|-|10|3000", "2|2024-06-05|2024-06-05|2500|0|16|-1000",
          "2|2024-06-30|2024-06-30|0|0|25|1500"},
         {0, 18.410958904110, 0, 96.657534246575, 9.863013698630, -5.260273972603, 12.328767123288}},
        {"360", YearDays::Days360, 0, GraceOn::Dr,
         {"1|2024-04-01|2024-04-01|10000|0|0|0", "2|2024-04-15|2024-04-15|0|4000|14|4000",
          "2|2024-05-10|2024-05-08|3000|0|0|0", "2|2024-05-20|2024-05-20|0|10000|49|6000",
          "2|2024-05-20|2024-05-20|-|-|10|3000", "2|2024-06-05|2024-06-05|2500|0|15|-1000",
          "2|2024-06-30|2024-06-30|0|0|25|1500"},
         {0, 18.666666666667, 0, 98, 10, -5, 12.5}},
        {"grace 10 on Dr: the credit item keeps its days", YearDays::Days365, 10, GraceOn::Dr,
         {"1|2024-04-01|2024-04-01|10000|0|0|0", "2|2024-04-15|2024-04-15|0|4000|4|4000",
          "2|2024-05-10|2024-05-08|3000|0|0|0", "2|2024-05-20|2024-05-20|0|10000|39|6000",
          "2|2024-05-20|2024-05-20|-|-|0|3000", "2|2024-06-05|2024-06-05|2500|0|16|-1000",
          "2|2024-06-30|2024-06-30|0|0|15|1500"},
         {0, 5.260273972603, 0, 76.931506849315, 0, -5.260273972603, 7.397260273973}},
        {"grace 10 on Cr", YearDays::Days365, 10, GraceOn::Cr,
         {"1|2024-04-01|2024-04-01|10000|0|0|0", "2|2024-04-15|2024-04-15|0|4000|14|4000",
          "2|2024-05-10|2024-05-08|3000|0|0|0", "2|2024-05-20|2024-05-20|0|10000|49|6000",
          "2|2024-05-20|2024-05-20|-|-|10|3000", "2|2024-06-05|2024-06-05|2500|0|6|-1000",
          "2|2024-06-30|2024-06-30|0|0|25|1500"},
         {0, 18.410958904110, 0, 96.657534246575, 9.863013698630, -1.972602739726, 12.328767123288}},
        {"grace 15 on both: inside the grace the interest turns round", YearDays::Days365, 15, GraceOn::Both,
         {"1|2024-04-01|2024-04-01|10000|0|0|0", "2|2024-04-15|2024-04-15|0|4000|-1|4000",
          "2|2024-05-10|2024-05-08|3000|0|0|0", "2|2024-05-20|2024-05-20|0|10000|34|6000",
          "2|2024-05-20|2024-05-20|-|-|-5|3000", "2|2024-06-05|2024-06-05|2500|0|1|-1000",
          "2|2024-06-30|2024-06-30|0|0|10|1500"},
         {0, -1.315068493151, 0, 67.068493150685, -4.931506849315, -0.328767123288, 4.931506849315}},
    };
    for (const auto& c : cases) {
        const BillwiseInterest r = billwise(params(sharma, d(2024, 4, 1), d(2024, 6, 30), {}, c.year, c.grace, c.on));
        std::vector<double> interest;
        EXPECT_EQ(settlementText(r, &interest), c.rows) << c.name;
        expectInterest(interest, c.interest, c.name);
        EXPECT_EQ(r.postings, 4) << c.name;
    }
    // The Part's figures to four decimals add up to 132.
    double sum = 0;
    for (const SettlementRow& x : billwise(params(sharma, d(2024, 4, 1), d(2024, 6, 30))).rows)
        sum += x.interest;
    EXPECT_NEAR(sum, 132.0, 1e-9);
}

TEST_F(BillwiseTest, RunStoresTheRowsInTheirOrder)
{
    InterestParameters p = params(sharma, d(2024, 4, 1), d(2024, 6, 30));
    p.method = InterestMethod::Cross;
    const InterestRunResult run = RunInterest(db(), p);
    ASSERT_EQ(run.outcome, InterestRunResult::Outcome::Done) << run.message.toStdString();
    EXPECT_TRUE(run.hasReport());
    std::vector<double> stored, computed;
    EXPECT_EQ(storedSettlements(&stored), settlementText(run.billwise, &computed));
    EXPECT_EQ(stored, computed);
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT count(*) FROM CInterest WHERE Debit IS NULL AND Credit IS NULL")),
              QStringList{"1"});
}

// A year's settlement rows, written many to a statement, are stored value by
// value as the plain bind of each stores it (Null debits and credits too).
TEST_F(BillwiseTest, AYearsRowsAreStoredAsEachValueIsBound)
{
    InterestParameters p = params(busyParty(), d(2024, 4, 1), d(2025, 3, 31));
    p.method = InterestMethod::Cross;
    const InterestRunResult run = RunInterest(db(), p);
    ASSERT_EQ(run.outcome, InterestRunResult::Outcome::Done) << run.message.toStdString();
    ASSERT_GT(run.billwise.rows.size(), 150u);
    auto money = [](const std::optional<Currency>& m) { return m ? QVariant::fromValue<qint64>(m->raw()) : QVariant(); };
    std::vector<QVariantList> rows;
    for (const SettlementRow& x : run.billwise.rows)
        rows.push_back({int(x.sn), x.iDate, x.tDate, money(x.debit), money(x.credit), x.days, x.interest,
                        money(x.intAmount)});
    expectStoredAsBound(QStringLiteral("CInterest"), {"SN", "IDate", "TDate", "Debit", "Credit", "Days", "Interest", "IntAmount"},
                        rows);
}

TEST_F(BillwiseTest, SettlementsWithoutOpening)
{
    // From an empty list: two debits; a credit above both (the rest opens a
    // credit); a debit above that credit; a credit exactly equal to the open
    // debit; a 0/0 line with nothing open; a debit meeting that zero item; a
    // part payment; a 0/0 line meeting open debits (no row); a line with both
    // sides (a debit of 500).
    const int garg = ledger(QStringLiteral("Garg Provision Store"));
    sale(garg, d(2024, 4, 1), d(2024, 4, 1), "1000");
    sale(garg, d(2024, 4, 8), d(2024, 4, 10), "2000");
    receipt(garg, d(2024, 4, 20), "5000");
    sale(garg, d(2024, 4, 25), d(2024, 4, 25), "2500");
    receipt(garg, d(2024, 4, 30), "500");
    post(garg, d(2024, 5, 5), d(2024, 5, 5), TransTypeCode::Journal, {}, {});
    sale(garg, d(2024, 5, 10), d(2024, 5, 10), "500");
    receipt(garg, d(2024, 5, 12), "200");
    post(garg, d(2024, 5, 15), d(2024, 5, 15), TransTypeCode::Journal, {}, {});
    post(garg, d(2024, 5, 20), d(2024, 5, 20), TransTypeCode::Journal, money("900"), money("400"));
    const BillwiseInterest r = billwise(params(garg, d(2024, 4, 1), d(2024, 5, 31)));
    std::vector<double> interest;
    EXPECT_EQ(settlementText(r, &interest),
              (QStringList{"1|2024-04-01|2024-04-01|1000|0|0|0", "1|2024-04-10|2024-04-08|2000|0|0|0",
                           "1|2024-04-20|2024-04-20|0|5000|19|1000", "1|2024-04-20|2024-04-20|-|-|10|2000",
                           "1|2024-04-25|2024-04-25|2500|0|5|-2000", "1|2024-04-30|2024-04-30|0|500|5|500",
                           "1|2024-05-05|2024-05-05|0|0|0|0", "1|2024-05-10|2024-05-10|500|0|5|0",
                           "1|2024-05-12|2024-05-12|0|200|2|200", "1|2024-05-20|2024-05-20|900|400|0|0",
                           "1|2024-05-31|2024-05-31|0|0|21|300", "1|2024-05-31|2024-05-31|0|0|11|500"}));
    expectInterest(interest,
                   {0, 0, 6.246575342466, 6.575342465753, -3.287671232877, 0.821917808219, 0, 0, 0.131506849315, 0,
                    2.071232876712, 1.808219178082},
                   "without opening");
}

TEST_F(BillwiseTest, CreditOpeningIsShownButNeverSettles)
{
    const int mill = ledger(QStringLiteral("Jindal Flour Mills"), QStringLiteral("Sundry Creditors"), {}, money("5000"));
    sale(mill, d(2024, 4, 10), d(2024, 4, 10), "2000");
    const BillwiseInterest r =
        billwise(params(mill, d(2024, 4, 1), d(2024, 5, 31), {}, YearDays::Days365, 5, GraceOn::Both));
    std::vector<double> interest;
    EXPECT_EQ(settlementText(r, &interest),
              (QStringList{"1|2024-04-01|2024-04-01|0|5000|0|0", "2|2024-04-10|2024-04-10|2000|0|0|0",
                           "2|2024-05-31|2024-05-31|0|0|46|2000"}));
    expectInterest(interest, {0, 0, 30.246575342466}, "credit opening");
    EXPECT_EQ(r.opening, -money("5000"));
}

TEST_F(BillwiseTest, NoPostingsInTheRangeLeavesOnlyTheOpening)
{
    InterestParameters p = params(sharma, d(2024, 7, 1), d(2024, 9, 30));
    p.method = InterestMethod::Cross;
    const InterestRunResult run = RunInterest(db(), p);
    ASSERT_EQ(run.outcome, InterestRunResult::Outcome::Done);
    EXPECT_FALSE(run.hasReport());
    EXPECT_EQ(storedSettlements(), QStringList{"1|2024-07-01|2024-07-01|1500|0|0|0"});
    // An account with no line at all: nothing stored.
    p.account.id = 4711;
    const InterestRunResult none = RunInterest(db(), p);
    ASSERT_EQ(none.outcome, InterestRunResult::Outcome::Done);
    EXPECT_FALSE(none.hasReport());
    EXPECT_TRUE(storedSettlements().isEmpty());
}

TEST_F(BillwiseTest, FromEqualToTo)
{
    // On 5 June the lines before it by document date leave 1,000 of credit:
    // shown, never settled. The sale of that day stands open for 0 days.
    const BillwiseInterest r = billwise(params(sharma, d(2024, 6, 5), d(2024, 6, 5)));
    EXPECT_EQ(settlementText(r),
              (QStringList{"1|2024-06-05|2024-06-05|0|1000|0|0", "2|2024-06-05|2024-06-05|2500|0|0|0",
                           "2|2024-06-05|2024-06-05|0|0|0|2500"}));
}

} // namespace
} // namespace korvana::testing
