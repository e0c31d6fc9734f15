/*
 * Checks that money amounts stay exact to four decimal places. An amount is a signed 64-bit count
 * of ten-thousandths, so the tests compare raw counts where the stored value matters and printed
 * text where the display does. Most amounts enter through parse, which answers bad text with an
 * empty optional, while arithmetic and fromDouble throw CurrencyOverflow when a result does not
 * fit. Rounding is checked against tables of worked cases and, for doubles, by comparing two
 * independent routes to the same amount.
 */
#include "platform/currency.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

using korvana::Currency;
using korvana::CurrencyOverflow;
using korvana::Rounding;

TEST(CurrencyParse, ReadsAndRefusesText)
{
    struct Case {
        const char* text;
        bool ok;
        // Expected count of ten-thousandths: 123.45 is 1234500. It is ignored when ok is false.
        std::int64_t raw;
    } cases[] = {
        {"0", true, 0},          {"123.45", true, 1234500},   {"-0.5", true, -5000},
        {" +12.30 ", true, 123000}, {"1234.5678", true, 12345678}, {".75", true, 7500},
        {"1.23455", true, 12346}, // five decimals: halves to even at four
        {"1.23445", true, 12344},  {"-1.23455", true, -12346},   {"", false, 0},
        {"abc", false, 0},       {"1.2.3", false, 0},         {"12a", false, 0},
        {"-", false, 0},         {"922337203685477.5807", true, INT64_MAX},
        // The smallest amount reads, though its size has no positive twin.
        {"-922337203685477.5808", true, INT64_MIN},
        {"-922337203685477.58075", true, INT64_MIN}, // rounds onto it
        {"1e5", false, 0},       {"inf", false, 0},           {"nan", false, 0},
    };
    for (const auto& c : cases) {
        // Starts true so that the check below proves parse clears it. Malformed text such as "abc"
        // must clear it too, since it is refused for its form and not for its size.
        bool outOfRange = true;
        const auto got = Currency::parse(QString::fromLatin1(c.text), Rounding::HalfEven, &outOfRange);
        EXPECT_EQ(got.has_value(), c.ok) << c.text;
        EXPECT_FALSE(outOfRange) << c.text;
        // EXPECT_EQ does not stop the test on failure, so this guard keeps an empty optional from
        // being dereferenced.
        if (got && c.ok) {
            EXPECT_EQ(got->raw(), c.raw) << c.text;
        }
    }
}

TEST(CurrencyParse, NumbersOutsideTheRangeGiveNoValueAndSaySo)
{
    // These lie just past either end, after rounding where needed. -922337203685477.58086 rounds
    // to .5809, one step below the minimum, whereas .58075 in the test above is a tie that goes to
    // the even .5808 and still fits. The last has far more digits than 64 bits can hold.
    const char* const outside[] = {"922337203685477.5808", "922337203685478", "-922337203685477.5809",
                                   "-922337203685477.58086", "99999999999999999999999999999999999999999999.5"};
    for (const char* text : outside) {
        bool outOfRange = false;
        std::optional<Currency> got;
        // Parsing reports range trouble through the flag and the empty result, not by the
        // exception that arithmetic uses.
        EXPECT_NO_THROW(got = Currency::parse(QString::fromLatin1(text), Rounding::HalfEven, &outOfRange)) << text;
        EXPECT_FALSE(got.has_value()) << text;
        EXPECT_TRUE(outOfRange) << text;
    }
}

TEST(CurrencyArithmetic, SumsOfPaiseStayExact)
{
    // The sum relies on a default-constructed amount being zero.
    Currency total;
    // One paisa is 100 raw units, so a million of them make 100000000 raw, or 10000 rupees.
    const Currency paisa = Currency::fromPaise(1);
    for (int i = 0; i < 1000000; ++i)
        total += paisa;
    EXPECT_EQ(total, Currency::fromRupees(10000));
    EXPECT_EQ(total.toString2(), QStringLiteral("10000.00"));

    // 0.1 + 0.2 is exactly 0.3 here, unlike binary floating point.
    EXPECT_EQ(*Currency::parse(u"0.1") + *Currency::parse(u"0.2"), *Currency::parse(u"0.3"));
    // The whole part of the result is zero, so the minus sign has to come from the amount itself
    // and not from its rupees.
    EXPECT_EQ((*Currency::parse(u"100.05") - *Currency::parse(u"100.06")).toString2(), QStringLiteral("-0.01"));
}

TEST(CurrencyArithmetic, OverflowIsDetected)
{
    const Currency big = Currency::fromRaw(INT64_MAX);
    EXPECT_THROW(big + Currency::fromRaw(1), CurrencyOverflow);
    EXPECT_THROW(Currency::fromRaw(INT64_MIN) - Currency::fromRaw(1), CurrencyOverflow);
    // The minimum has no positive counterpart: its negation would be one more than INT64_MAX.
    EXPECT_THROW(-Currency::fromRaw(INT64_MIN), CurrencyOverflow);
    EXPECT_THROW(big * 2, CurrencyOverflow);
    EXPECT_THROW(Currency::fromDouble(1e300), CurrencyOverflow);
}

// A double is rounded to four places as its ten-decimal text is, whatever
// the rule: far from a turning point, on one (an exact half, 0.1 * 3 style
// noise next to a half or a whole), on both sides of zero and at every size.
TEST(CurrencyRounding, ADoubleRoundsAsItsTenDecimalText)
{
    std::vector<double> values{0.0, -0.0, 2.345, -2.345, 0.1 * 3, 0.00005, -0.00005, 0.00015, 1.23455, 0.7 + 0.1 + 0.2,
                               4503599627.37, -4503599627.3705, 922337203685477.0};
    // A fixed seed makes the engine give the same sequence on each run, so a failure can be
    // repeated.
    std::mt19937_64 rng(20251213);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int k = 0; k < 20000; ++k) {
        // Draws the exponent evenly, giving sizes from 0.001 up to 10^11, so small amounts are
        // covered as densely as large ones.
        const double size = std::pow(10.0, -3 + 14 * unit(rng));
        const double v = (unit(rng) - 0.5) * size;
        values.push_back(v);
        // Next to the halves and wholes of the fourth place, a few steps either side.
        const double half = (std::floor(v * 10000) + 0.5) / 10000, whole = std::floor(v * 10000) / 10000;
        for (double at : {half, whole}) {
            double x = at;
            for (int step = 0; step < 3; ++step)
                x = std::nextafter(x, 1e300);
            // Having climbed three steps, x now walks down through six neighbouring doubles: three
            // above the point, the point itself and two below.
            for (int step = 0; step < 6; ++step, x = std::nextafter(x, -1e300))
                values.push_back(x);
            // For small amounts, 4e-11 vanishes when the text is cut to ten decimals, so the value
            // must count as the half or whole itself. An offset of 2e-10 survives in the text and
            // must decide the rounding.
            values.push_back(at + 4e-11);
            values.push_back(at - 4e-11);
            values.push_back(at + 2e-10);
            values.push_back(at - 2e-10);
        }
    }
    for (const Rounding r : {Rounding::HalfEven, Rounding::HalfUp, Rounding::TowardZero, Rounding::Floor, Rounding::Ceiling}) {
        int wrong = 0;
        for (const double v : values) {
            const auto text = Currency::parse(QString::number(v, 'f', 10), r);
            // ASSERT leaves the test here, because the optional is dereferenced just below.
            ASSERT_TRUE(text.has_value()) << v;
            // Each mismatch is counted, but only the first five per rule are printed. Seventeen
            // significant digits are enough to identify the exact double.
            if (Currency::fromDouble(v, r) != *text && ++wrong <= 5)
                ADD_FAILURE() << QString::number(v, 'g', 17).toStdString() << " by rule " << int(r) << ": "
                              << Currency::fromDouble(v, r).raw() << " for " << text->raw();
        }
        EXPECT_EQ(wrong, 0) << "by rule " << int(r);
    }
    EXPECT_EQ(Currency::fromDouble(2.345, Rounding::HalfEven).raw(), 23450);
    EXPECT_EQ(Currency::fromDouble(1.23455, Rounding::HalfEven).raw(), 12346);
    // 0.00005 is half a raw unit: the even neighbour is 0, while HalfUp gives 1. Below, -0.00015
    // is -1.5 units and goes to the even -2.
    EXPECT_EQ(Currency::fromDouble(0.00005, Rounding::HalfEven).raw(), 0);
    EXPECT_EQ(Currency::fromDouble(0.00005, Rounding::HalfUp).raw(), 1);
    EXPECT_EQ(Currency::fromDouble(-0.00015, Rounding::HalfEven).raw(), -2);
}

TEST(CurrencyRounding, NamedRulesToTwoPlaces)
{
    // HalfUp sends ties away from zero, so -2.345 becomes -2.35. Floor and Ceiling follow the sign
    // of the number line, not its size: -2.341 goes down to -2.35. 2.3451 is past the half, so
    // HalfEven has no tie to settle.
    struct Case {
        const char* in;
        Rounding r;
        const char* out;
    } cases[] = {
        {"2.345", Rounding::HalfEven, "2.34"}, {"2.355", Rounding::HalfEven, "2.36"},
        {"-2.345", Rounding::HalfEven, "-2.34"}, {"2.345", Rounding::HalfUp, "2.35"},
        {"-2.345", Rounding::HalfUp, "-2.35"}, {"2.349", Rounding::TowardZero, "2.34"},
        {"-2.349", Rounding::TowardZero, "-2.34"}, {"-2.341", Rounding::Floor, "-2.35"},
        {"2.341", Rounding::Ceiling, "2.35"},   {"2.3451", Rounding::HalfEven, "2.35"},
    };
    // No input has more than four decimals, so parse itself rounds nothing and only rounded
    // decides the result.
    for (const auto& c : cases)
        EXPECT_EQ(Currency::parse(QString::fromLatin1(c.in))->rounded(2, c.r).toPlainString(), QString::fromLatin1(c.out)) << c.in;
}

TEST(CurrencyFormat, TwoDecimalsHalvesToEven)
{
    // -0.004 rounds to zero and must print without a minus sign.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"0", "0.00"},        {"0.004", "0.00"},    {"-12.5", "-12.50"}, {"2.345", "2.34"},
                 {"2.355", "2.36"},    {"-0.004", "0.00"},   {"1234567.891", "1234567.89"},
                 {"0.005", "0.00"},    {"0.015", "0.02"},    {"-150.756", "-150.76"}};
    for (const auto& c : cases)
        EXPECT_EQ(Currency::parse(QString::fromLatin1(c.in))->toString2(), QString::fromLatin1(c.out)) << c.in;
}

TEST(CurrencyFormat, PlainKeepsEveryDecimalAndNoMore)
{
    // Trailing zeros go, and so does the point when nothing follows it, but inner zeros stay, as
    // in 1.01. The minimum must print although it cannot be negated in 64 bits.
    const struct {
        std::int64_t raw;
        const char* out;
    } cases[] = {{0, "0"},
                 {5000000, "500"},
                 {125000, "12.5"},
                 {-4000, "-0.4"},
                 {-5, "-0.0005"},
                 {10100, "1.01"},
                 {1234567890123, "123456789.0123"},
                 {std::numeric_limits<std::int64_t>::max(), "922337203685477.5807"},
                 {std::numeric_limits<std::int64_t>::min(), "-922337203685477.5808"}};
    for (const auto& c : cases)
        EXPECT_EQ(Currency::fromRaw(c.raw).toPlainString(), QString::fromLatin1(c.out)) << c.raw;
}

TEST(CurrencyTimes, QuantityProductsRoundOnce)
{
    // 3 x 33.3333 = 99.9999; 0.1 x 3 as factors carry binary noise that must not decide a half.
    EXPECT_EQ(Currency::parse(u"33.3333")->times(3).toPlainString(), QStringLiteral("99.9999"));
    // 0.1 * 3 is slightly more than 0.3 as a double, yet the product must come out as exactly 3.
    EXPECT_EQ(Currency::parse(u"10")->times(0.1 * 3).toPlainString(), QStringLiteral("3"));
    EXPECT_EQ(Currency::parse(u"0.0001")->times(0.5, Rounding::HalfEven).raw(), 0);
    // The product is 1.5 raw units, a tie that goes to the even 2; the 0.5 units of the line
    // before go to 0.
    EXPECT_EQ(Currency::parse(u"0.0003")->times(0.5, Rounding::HalfEven).raw(), 2);
    EXPECT_EQ(Currency::parse(u"0.0001")->times(0.5, Rounding::HalfUp).raw(), 1);
    EXPECT_EQ(Currency::parse(u"-0.0001")->times(0.5, Rounding::HalfUp).raw(), -1);
}
