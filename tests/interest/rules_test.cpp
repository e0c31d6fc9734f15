// The pieces both runs are made of: day counts, the grace rule, the rounding
// of days, the interest formula and the period stepper.
#include "interest/interest.h"

#include <gtest/gtest.h>

using namespace korvana;

namespace {

// Pins the arithmetic of interest against results worked out beforehand, calling free functions
// directly with no database or fixture. Tables of cases are looped over with non-stopping checks,
// so one wrong figure doesn't hide the ones after it. Amounts are signed, debit above zero and
// credit below, and that sign picks the side grace applies to and carries through to the interest.
// No test shares state with another, so their order doesn't matter.
QDate d(int y, int m, int day) { return QDate(y, m, day); }

// The 360-day figure is 360 x years + 30 x months + days, taken from the date parts as they stand.
// For 31 December 2024 to 1 January 2025 that is 360 - 330 - 30 = 0, while the 365-day figure is
// the plain calendar difference, 1.
TEST(InterestRules, DayCountsOfBothYears)
{
    const struct {
        QDate from, to;
        int days360, days365;
    } cases[] = {
        {d(2024, 1, 15), d(2024, 3, 31), 76, 76},  // 75 calendar days in a leap year
        {d(2023, 1, 15), d(2023, 3, 31), 76, 75},
        {d(2024, 1, 31), d(2024, 2, 28), 27, 28},
        {d(2024, 1, 31), d(2024, 2, 29), 28, 29},
        {d(2024, 5, 20), d(2024, 6, 5), 15, 16},
        {d(2024, 4, 1), d(2024, 6, 30), 89, 90},
        {d(2024, 12, 31), d(2025, 1, 1), 0, 1},   // the raw formula: a 31st to the next 1st is 0
        {d(2024, 3, 31), d(2024, 4, 30), 29, 30},  // the raw formula: not 30/360's end-of-month rule
        {d(2024, 2, 29), d(2025, 2, 28), 359, 365},
        {d(2023, 4, 1), d(2024, 4, 1), 360, 366}, // "365" counts the leap day as it falls
        {d(2024, 6, 30), d(2024, 6, 30), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InterestDays(c.from, c.to, YearDays::Days360), c.days360) << c.from.toString().toStdString();
        EXPECT_EQ(InterestDays(c.from, c.to, YearDays::Days365), c.days365) << c.from.toString().toStdString();
    }
}

// With 30 days and 10 of grace, a debit of 100 under Dr gives 20 and a credit of 100 keeps its 30.
// A zero amount is on neither side, so only Both shortens it.
TEST(InterestRules, GraceShortensTheChosenSide)
{
    const struct {
        GraceOn on;
        double amount, expected;
    } cases[] = {
        {GraceOn::Dr, 100, 20},  {GraceOn::Dr, -100, 30},  {GraceOn::Dr, 0, 30},
        {GraceOn::Cr, 100, 30},  {GraceOn::Cr, -100, 20},  {GraceOn::Cr, 0, 30},
        {GraceOn::Both, 100, 20}, {GraceOn::Both, -100, 20}, {GraceOn::Both, 0, 20},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GracedDays(30, c.amount, c.on, 10), c.expected) << int(c.on) << " " << c.amount;
    // Not floored at 0, and a fraction stays.
    EXPECT_EQ(GracedDays(5, 100, GraceOn::Dr, 12.5), -7.5);
    // The match is exact and case-sensitive: "dr" and "CR" fall through to Both instead of being
    // refused.
    EXPECT_EQ(GraceOnFromText(QStringLiteral("Dr")), GraceOn::Dr);
    EXPECT_EQ(GraceOnFromText(QStringLiteral("Cr")), GraceOn::Cr);
    for (const char* other : {"Both", "dr", "", "CR"})
        EXPECT_EQ(GraceOnFromText(QString::fromLatin1(other)), GraceOn::Both) << other;
}

TEST(InterestRules, DaysRoundHalvesToEven)
{
    const struct {
        double days;
        int whole;
    } cases[] = {{87.5, 88}, {88.5, 88}, {86.5, 86}, {-2.5, -2}, {-3.5, -4}, {0.49, 0}, {0.51, 1}, {-0.5, 0}, {12, 12}};
    for (const auto& c : cases)
        EXPECT_EQ(WholeInterestDays(c.days), c.whole) << c.days;
    // 3e9 lies above 2147483647, the top of a 32-bit int, and NaN has no whole value; both must
    // throw rather than reach a cast whose result is undefined.
    EXPECT_THROW(WholeInterestDays(3e9), InterestError);
    EXPECT_THROW(WholeInterestDays(std::nan("")), InterestError);
}

TEST(InterestRules, InterestFormulaLeftToRight)
{
    // Days times amount, over the year, times rate, over 100: 10000 x 90 / 365 x 12 / 100 =
    // 295.89.
    EXPECT_NEAR(ComputeInterestAmount(10000, 90, 12, 365), 295.890410958904, 1e-9);
    EXPECT_NEAR(ComputeInterestAmount(10000, 89, 12, 360), 296.666666666667, 1e-9);
    EXPECT_NEAR(ComputeInterestAmount(-8000, 20, 12, 365), -52.602739726027, 1e-9);
    // Negative days, as a long grace leaves them, turn the sign of the interest.
    EXPECT_NEAR(ComputeInterestAmount(1000, -5, 12, 365), -1.643835616438, 1e-9);
    EXPECT_EQ(ComputeInterestAmount(5000, 0, 12, 365), 0);
    // The order of the operations decides the last bits: days x amount first.
    EXPECT_EQ(ComputeInterestAmount(0.1, 3, 7, 360), 3 * 0.1 / 360 * 7 / 100);
}

TEST(InterestRules, PeriodsStepFromThePreviousEnd)
{
    const struct {
        CompoundingPeriod period;
        QDate from, to;
        std::vector<QDate> ends;
    } cases[] = {
        {CompoundingPeriod::Simple, d(2020, 1, 1), d(2024, 6, 30), {d(2024, 6, 30)}},
        {CompoundingPeriod::ThreeMonth, d(2024, 4, 1), d(2024, 6, 30), {d(2024, 6, 30)}},
        {CompoundingPeriod::ThreeMonth, d(2024, 4, 1), d(2024, 12, 31), {d(2024, 7, 1), d(2024, 10, 1), d(2024, 12, 31)}},
        {CompoundingPeriod::OneMonth, d(2024, 1, 31), d(2024, 5, 15),
         {d(2024, 2, 29), d(2024, 3, 29), d(2024, 4, 29), d(2024, 5, 15)}},
        {CompoundingPeriod::OneMonth, d(2023, 1, 31), d(2023, 4, 30), {d(2023, 2, 28), d(2023, 3, 28), d(2023, 4, 28), d(2023, 4, 30)}},
        {CompoundingPeriod::SixMonth, d(2024, 8, 31), d(2025, 12, 31), {d(2025, 2, 28), d(2025, 8, 28), d(2025, 12, 31)}},
        {CompoundingPeriod::OneYear, d(2024, 2, 29), d(2026, 3, 31), {d(2025, 2, 28), d(2026, 2, 28), d(2026, 3, 31)}},
        {CompoundingPeriod::OneMonth, d(2024, 4, 1), d(2024, 5, 1), {d(2024, 5, 1)}},
    };
    for (const auto& c : cases) {
        std::vector<QDate> ends;
        // Both updates read the old end, so start has to be set first. A period thus begins on the
        // day the last one ended, and a clamped day is not recovered: 31 January steps to 29
        // February, then to 29 March. A step past the closing date is cut back to it, which ends
        // the loop.
        for (QDate start = c.from, end = NextPeriodEnd(c.from, c.period, c.to); start < c.to;
             start = end, end = NextPeriodEnd(end, c.period, c.to))
            ends.push_back(end);
        EXPECT_EQ(ends, c.ends) << int(c.period) << " from " << c.from.toString().toStdString();
    }
}

} // namespace
