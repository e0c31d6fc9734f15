/*
 * Checks how amounts, dates, registry values and loose text are turned into one another. The
 * table-driven tests send each row through one function and print the input that failed, so a new
 * case is one more row. Their EXPECT checks let the remaining rows, and any restoring at the end
 * of a test, still run. Some state reaches beyond a single test: the default locale is switched
 * and put back, and registry values are written after a temporary application folder is set up.
 */
#include "core/appstate.h"
#include "core/converters.h"
#include "core/dates.h"
#include "platform/registry.h"
#include "support/fixture.h"

#include <QLocale>
#include <limits>
#include <gtest/gtest.h>

using namespace korvana;

namespace {
// The text must be one that parse accepts, because its result is dereferenced unchecked. The
// variant holds a Currency, not a double or a text, so the converters are given that type itself.
QVariant money(const char* t) { return QVariant::fromValue(*Currency::parse(QString::fromLatin1(t))); }
}

TEST(FormatAmountText, BlankForNullAndZeroElseTwoDecimals)
{
    // Only an exact zero is blank: 0.004 is not zero, so it shows as 0.00. Halves go to the even
    // digit, which keeps 12.345 at 12.34 but lifts 2.355 to 2.36. Text that is no number comes
    // back unchanged.
    struct Case {
        QVariant in;
        const char* out;
    } cases[] = {
        {QVariant(), ""},          {money("0"), ""},           {QVariant(0), ""},
        {money("0.004"), "0.00"},  {QVariant(0.004), "0.00"},  {money("-12.5"), "-12.50"},
        {QVariant(QStringLiteral("abc")), "abc"}, {QVariant(QStringLiteral("12.345")), "12.34"},
        {money("2.355"), "2.36"},  {QVariant(qint64(7)), "7.00"}, {QVariant(QString()), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatAmountText(c.in), QString::fromUtf8(c.out)) << c.in.toString().toStdString();
}

TEST(FormatDrCr, SignDecidesTheSide)
{
    // The side is taken from the amount before rounding: -0.001 prints as 0.00 and is still Cr,
    // while a plain zero is Dr. The figure carries neither a minus sign nor group separators.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"-150.756", "150.76 Cr"}, {"0", "0.00 Dr"}, {"2.345", "2.34 Dr"}, {"-0.001", "0.00 Cr"}, {"1000000", "1000000.00 Dr"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatDrCr(*Currency::parse(QString::fromLatin1(c.in))), QString::fromLatin1(c.out)) << c.in;
}

TEST(AmountInWords, IndianGroupingSpeltRight)
{
    // The whole part is cut into crores, lakhs, thousands and the rest: 123456789.50 gives 12, 34,
    // 56 and 789, then 50 paisa. The sign is dropped, and a part that is zero is left out along
    // with its unit.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"0", ""},
        {"1", "Rs One Only"},
        {"99.99", "Rs Ninety Nine Paisa Ninety Nine Only"},
        {"100000", "Rs One Lakh Only"},
        {"123456789.50", "Rs Twelve Crore Thirty Four Lakh Fifty Six Thousand Seven Hundred Eighty Nine Paisa Fifty Only"},
        {"-45", "Rs Forty Five Only"},
        {"10.05", "Rs Ten Paisa Five Only"},
        {"0.05", "Paisa Five Only"},
        {"0.5", "Paisa Fifty Only"},
        {"125.50", "Rs One Hundred Twenty Five Paisa Fifty Only"},
        {"10000000", "Rs One Crore Only"},
        {"1234567", "Rs Twelve Lakh Thirty Four Thousand Five Hundred Sixty Seven Only"},
        {"19", "Rs Nineteen Only"},
        {"90", "Rs Ninety Only"},
        {"1000", "Rs One Thousand Only"},
        {"2147483647", "Rs Two Hundred Fourteen Crore Seventy Four Lakh Eighty Three Thousand Six Hundred Forty Seven Only"},
        {"4.995", "Rs Five Only"},       // a rounded-up paisa carries into the rupees
        {"0.005", ""},                   // half a paisa rounds to even: nothing to say
        {"0.015", "Paisa Two Only"},
    };
    for (const auto& c : cases) {
        // Words end with a blank each; compare with the blanks folded.
        const QString got = AmountInWords(*Currency::parse(QString::fromLatin1(c.in))).simplified();
        EXPECT_EQ(got, QString::fromLatin1(c.out)) << c.in;
    }
    // Compared without folding, since simplified() above would hide a doubled blank between words
    // or one left at the end.
    EXPECT_EQ(AmountInWords(Currency::fromRupees(12)), QStringLiteral("Rs Twelve Only"));
    EXPECT_EQ(AmountInWords(Currency::fromRupees(45)), QStringLiteral("Rs Forty Five Only")); // one blank after Forty
    // Past 2^31 rupees the crores go on counting, up to the largest amount.
    EXPECT_EQ(AmountInWords(Currency::fromRupees(2147483648LL)).simplified(),
              QStringLiteral("Rs Two Hundred Fourteen Crore Seventy Four Lakh Eighty Three Thousand Six Hundred Forty Eight Only"));
    EXPECT_EQ(AmountInWords(*Currency::parse(u"-100000000000000.50")).simplified(),
              QStringLiteral("Rs One Crore Crore Paisa Fifty Only"));
    // At the largest raw value there is no room left to round upwards. The words are not compared,
    // only that no exception leaves the call.
    EXPECT_NO_THROW(AmountInWords(Currency::fromRaw(std::numeric_limits<std::int64_t>::max())));
    // Crores go on counting past 99 crore.
    EXPECT_EQ(NumberToWords(1234567890).simplified(),
              QStringLiteral("One Hundred Twenty Three Crore Forty Five Lakh Sixty Seven Thousand Eight Hundred Ninety"));
}

TEST(NullToCurrency, NumbersAndTexts)
{
    // Null and text that is no number both come out as zero, so a caller who must tell them from a
    // real zero has to ask IsNumericValue.
    EXPECT_EQ(NullToCurrency(QVariant()), Currency());
    EXPECT_EQ(NullToCurrency(QStringLiteral("abc")), Currency());
    EXPECT_EQ(NullToCurrency(QStringLiteral(" 1,234.56 ")), *Currency::parse(u"1234.56"));
    EXPECT_EQ(NullToCurrency(QVariant(2.00005)), *Currency::parse(u"2")); // four places, halves to even
    EXPECT_EQ(NullToCurrency(money("3.1416")), *Currency::parse(u"3.1416"));
    EXPECT_THROW(NullToCurrency(QVariant(1e300)), CurrencyOverflow);
    EXPECT_TRUE(IsNumericValue(QStringLiteral(" -1.5e3 ")));
    EXPECT_FALSE(IsNumericValue(QStringLiteral("")));
    EXPECT_FALSE(IsNumericValue(QVariant()));
}

// A text as money, or nothing when it is not a number; the same texts
// IsNumericValue accepts, whichever way they are read.
TEST(CurrencyFromText, NumbersOnlyAsIsNumericValueSees)
{
    const struct {
        const char* text;
        const char* money; // nullptr: not a number
    } cases[] = {{" 12.5 ", "12.5"},   {"-0.00005", "0"},    {"1,234.56", "1234.56"}, {"+.5", "0.5"},
                 {"5.", "5"},          {"-1.5e3", "-1500"}, {"", nullptr},          {"  ", nullptr},
                 {"12 kg", nullptr},   {"abc", nullptr},    {"\u0967\u0968", nullptr}};
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        const std::optional<Currency> m = CurrencyFromText(text);
        EXPECT_EQ(m.has_value(), IsNumericValue(text));
        if (c.money)
            EXPECT_EQ(m, Currency::parse(QString::fromLatin1(c.money)));
        else
            EXPECT_FALSE(m);
    }
    // Twenty nines are a number, only too large. The throw keeps an empty result meaning "not a
    // number" and nothing else.
    EXPECT_THROW(CurrencyFromText(QStringLiteral("99999999999999999999")), CurrencyOverflow);
}

TEST(NullToText, EveryKindOfValue)
{
    EXPECT_EQ(NullToText(QVariant()), QString());
    EXPECT_EQ(NullToText(QVariant(true)), QStringLiteral("True"));
    EXPECT_EQ(NullToText(QDate(2026, 4, 1)), QStringLiteral("01/04/26"));
    EXPECT_EQ(NullToText(money("12.50")), QStringLiteral("12.5"));
    EXPECT_EQ(NullToText(QVariant(qint64(42))), QStringLiteral("42"));
}

TEST(Dates, ParsingIsLocaleFreeWithTheTwoDigitYearRule)
{
    // The default locale belongs to the whole process, so it is kept here and set again on the
    // last line. German has Mai for May and Sonntag for Sunday, so a function that followed the
    // default would fail below.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Two-digit years split between 68 and 69: 68 becomes 2068 and 69 becomes 1969. A month may be
    // a number, three letters or the full name, so Aprl is refused. An empty {} stands for no
    // date.
    struct Case {
        const char* in;
        QDate out;
    } cases[] = {
        {"01-Apr-2026", {2026, 4, 1}}, {"1/apr/2026", {2026, 4, 1}}, {"01/04/26", {2026, 4, 1}},
        {"31/12/68", {2068, 12, 31}},  {"01/01/69", {1969, 1, 1}},   {"2026-04-01", {2026, 4, 1}},
        {"15 Aug 1947", {1947, 8, 15}}, {"01-April-2026", {2026, 4, 1}}, {"29/02/24", {2024, 2, 29}},
        {"29/02/23", {}}, {"32-Jan-2026", {}}, {"01-Foo-2026", {}}, {"", {}}, {"Aprily", {}}, {"01-Aprl-2026", {}},
    };
    for (const auto& c : cases) {
        const auto got = Dates::parseDate(QString::fromLatin1(c.in));
        EXPECT_EQ(got.value_or(QDate()), c.out) << c.in;
    }
    EXPECT_EQ(Dates::formatDdMmmYyyy(QDate(2026, 5, 3)), QStringLiteral("03-May-2026"));
    EXPECT_EQ(Dates::formatWorkingDate(QDate(2026, 5, 3)), QStringLiteral("03/May/2026"));
    EXPECT_EQ(Dates::formatShort(QDate(2026, 5, 3)), QStringLiteral("03/05/26"));
    EXPECT_EQ(Dates::formatDayMonthYear(QDate(2026, 9, 3)), QStringLiteral("3. September 2026"));
    EXPECT_EQ(Dates::formatDdMonthYyyy(QDate(2026, 5, 3)), QStringLiteral("03-May-2026"));
    EXPECT_EQ(Dates::formatDdMonthYyyy(QDate(2026, 2, 13)), QStringLiteral("13-February-2026"));
    EXPECT_EQ(Dates::formatBackupStamp(QDateTime(QDate(2026, 5, 3), QTime(14, 5, 9))), QStringLiteral("03-May-2026 14 05 09"));
    EXPECT_EQ(Dates::weekdayName(QDate(2026, 12, 13)), QStringLiteral("Sunday"));
    QLocale::setDefault(saved);
}

TEST(Dates, AShortDateIsReadOnlyAsTwoDigitsEachDayFirst)
{
    // Read as year, day, month, 24/31/12 would be the last day of 2024; with the day first its
    // month is 31, so it is refused.
    struct Case {
        const char* in;
        QDate out;
    } cases[] = {
        {"01/04/26", {2026, 4, 1}}, {"29/02/24", {2024, 2, 29}}, {"31/12/68", {2068, 12, 31}}, {"01/01/69", {1969, 1, 1}},
        // a day the month lacks is no date, and no other field order is tried
        {"31/02/24", {}}, {"29/02/23", {}}, {"00/04/26", {}}, {"01/13/26", {}}, {"24/31/12", {}},
        // what a half-typed masked box holds, and other forms
        {"1/4/26", {}}, {"01/04/2026", {}}, {"01-Apr-2026", {}}, {"2026-04-01", {}}, {" 01/04/26", {}}, {"", {}},
        {"\u0661\u0662/04/26", {}},
    };
    for (const auto& c : cases) {
        const auto got = Dates::parseShortDate(QString::fromUtf8(c.in));
        EXPECT_EQ(got.value_or(QDate()), c.out) << c.in;
    }
}

TEST(IsDateInPeriod, BothEndsIncludedTimeOfDayCounts)
{
    // The period ends as its last day begins: 31-Mar-2027 is inside, the same day at 10:00 is not.
    // Text that is no date is outside rather than an error.
    const QDate from(2026, 4, 1), to(2027, 3, 31);
    struct Case {
        const char* in;
        bool inside;
    } cases[] = {{"01-Apr-2026", true},  {"31-Mar-2027", true},  {"31-Mar-2026", false},
                 {"01-Apr-2027", false}, {"", false},            {"not a date", false},
                 {"31-Mar-2027 10:00", false}, {"01/04/26", true}};
    for (const auto& c : cases)
        EXPECT_EQ(IsDateInPeriod(QString::fromLatin1(c.in), from, to), c.inside) << c.in;
}

TEST(WarnIfSunday, WarnsOnlyOnSunday)
{
    korvana::testing::ScriptedMessages msgs;
    WarnIfSunday(QDate(2026, 12, 12)); // Saturday
    EXPECT_TRUE(msgs.texts().isEmpty());
    WarnIfSunday(QDate(2026, 12, 13));
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Sunday!!")});
}

TEST(ReadRegistryValue, MissingAndOverlongValuesFail)
{
    korvana::testing::TempAppFolder folder;
    // Starts with old text to show that a failed read empties the output. The first read needs the
    // value still unset, so it has to come before setValue.
    QString out = QStringLiteral("stale");
    EXPECT_FALSE(ReadRegistryValue(Registry::Root::CurrentUser, Registry::kInternationalKey, Registry::kShortDateValue, out));
    EXPECT_TRUE(out.isEmpty());
    Registry::setValue(Registry::Root::CurrentUser, Registry::kInternationalKey, Registry::kShortDateValue, QStringLiteral("dd/MM/yy"));
    EXPECT_TRUE(ReadRegistryValue(Registry::Root::CurrentUser, Registry::kInternationalKey, Registry::kShortDateValue, out));
    EXPECT_EQ(out, QStringLiteral("dd/MM/yy"));
    // Too long for the reader, which refuses it whole rather than cutting it short and clears the
    // earlier dd/MM/yy from the output.
    Registry::setValue(Registry::Root::CurrentUser, QStringLiteral("Software\\Test"), QStringLiteral("Long"), QString(1100, u'a'));
    EXPECT_FALSE(ReadRegistryValue(Registry::Root::CurrentUser, QStringLiteral("Software\\Test"), QStringLiteral("Long"), out));
    EXPECT_TRUE(out.isEmpty());
}

TEST(LeadingNumber, ReadsTheNumberATextStartsWith)
{
    // Blanks between digits are skipped, so 7 20 is 720. Reading stops where the number cannot go
    // on: 1.2.3 gives 1.2, and 1e gives 1 because its exponent has no digits. Without a number at
    // the start the result is 0.
    struct Case {
        const char* in;
        double out;
    } cases[] = {{"1000 abc", 1000}, {"7 20", 720}, {"abc", 0}, {" 12.5cm", 12.5}, {"1e3", 1000},
                 {"1e", 1}, {"-2.5", -2.5}, {"", 0}, {".5", 0.5}, {"1.2.3", 1.2}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromLatin1(c.in)), c.out) << c.in;
}
