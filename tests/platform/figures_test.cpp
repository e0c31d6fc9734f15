// Typing into a box of figures, a character after another: what each kind
// takes, what it refuses and why, and the commas between groups read out.
#include "platform/figures.h"

#include <gtest/gtest.h>

namespace korvana {
namespace {

// One row of typing: the text already in the box, the place of the cursor, what is typed there,
// and the text and refusal expected. A refused character is left out and the rest of the typing
// goes on, so "1,5.2" loses its point after the short group and ends as "1,52".
struct TypingCase {
    const char* what;
    FigureKind kind;
    QString before;
    qsizetype at; // -1: at the end
    QString typed;
    QString after;
    // The first refusal met when several characters are refused: "-x1" expects Minus, although the
    // x is refused too.
    FigureRefusal refusal;
};

// Runs the rows through one call of TypeFigures each, with no state kept between them. A character
// is judged against the text as it stands around the cursor, not only at its end: a 7 typed into
// "12.3456" at 2 lands before the point and is taken, at 4 it would make a fifth decimal and is
// refused.
TEST(TypeFigures, TakesWhatItsKindTakesAndSaysWhyItRefusesTheRest)
{
    using R = FigureRefusal;
    // The kinds used by many rows get short names. An upper limit is put on a kind where a row
    // needs it: whole.upTo(23) takes the 2 of "24" and refuses the 4 with Range, while the
    // constant itself is left as it was.
    const FigureKind amount = FigureKind::Amount, percent = FigureKind::Percentage, whole = FigureKind::Whole;
    // One refused comma can cause more refusals: in "1,00,000,00" the third comma is refused
    // because groups of three end the figure, and the two zeros after it would then make the last
    // group too long, so "1,00,000" remains. Range goes by value, not by length: sixteen
    // characters pass when the first four are zeros, but a thirteenth figure that counts does not.
    const TypingCase cases[] = {
        {"a minus before an amount", amount, "", -1, "-5", "5", R::Minus},
        {"a fifth decimal of money", amount, "", -1, "0.00005", "0.0000", R::Decimals},
        {"four decimals of money", amount, "", -1, "0.0005", "0.0005", R::None},
        {"groups the Indian way", amount, "", -1, "1,00,000.00", "1,00,000.00", R::None},
        {"groups of three", amount, "", -1, "100,000.50", "100,000.50", R::None},
        {"a comma still to be followed by its group", amount, "", -1, "1,5", "1,5", R::None},
        {"a point after a short group", amount, "", -1, "1,5.2", "1,52", R::Groups},
        {"a first group of four", amount, "", -1, "1234,5", "12345", R::Groups},
        {"groups of two then three then two", amount, "", -1, "1,00,000,00", "1,00,000", R::Groups},
        {"a group of two after a first of three", amount, "", -1, "123,45,6", "123,456", R::Groups},
        {"a fourth figure in the last group", amount, "1,000", -1, "0", "1,000", R::Groups},
        {"a comma among the decimals", amount, "12.5", -1, ",", "12.5", R::Groups},
        {"a comma first", amount, "", -1, ",5", "5", R::Groups},
        {"a unit after the figure", amount, "", -1, "12 kg", "12", R::NotAFigure},
        {"the first refusal is the one said", amount, "", -1, "-x1", "1", R::Minus},
        {"a letter before a minus", FigureKind::Order, "", -1, "x-1", "-1", R::NotAFigure},
        {"Devanagari digits", amount, "", -1, QString::fromUtf8("१२३.५"), "123.5", R::None},
        {"Bengali and Tamil digits", amount, "", -1, QString::fromUtf8("৪௭"), "47", R::None},
        {"a digit before the point of four decimals", amount, "12.3456", 2, "7", "127.3456", R::None},
        {"a fifth decimal typed within them", amount, "12.3456", 4, "7", "12.3456", R::Decimals},
        {"a point that leaves four decimals after it", amount, "123456", 2, ".", "12.3456", R::None},
        {"a point that leaves five decimals after it", amount, "1234567", 2, ".", "1234567", R::Decimals},
        {"a comma in a percentage", percent, "", -1, "1,5", "15", R::Comma},
        {"a second decimal point", percent, "", -1, "1.2.3", "1.23", R::SecondPoint},
        {"a point in a whole number", whole, "", -1, "0.5", "05", R::WholeOnly},
        {"a comma in a whole number", whole, "", -1, "1,500", "1500", R::Comma},
        {"a minus in a number of days", whole, "", -1, "-5", "5", R::Minus},
        {"a negative place in an order", FigureKind::Order, "", -1, "-5", "-5", R::None},
        {"a minus within the figures", FigureKind::Order, "", -1, "5-1", "51", R::MinusPlace},
        {"a figure before the minus", FigureKind::Order, "-5", 0, "1", "-5", R::MinusPlace},
        {"a loss", FigureKind::Margin, "", -1, "-12.5", "-12.5", R::None},
        {"a letter between the digits", amount, "", -1, "1e3", "13", R::NotAFigure},
        {"a blank between the digits", amount, "", -1, " 5 5 ", "55", R::NotAFigure},
        {"a second point in an amount", amount, "", -1, "1.5.0", "1.50", R::SecondPoint},
        {"a comma then four figures", amount, "", -1, "1,5000", "1,500", R::Groups},
        {"twelve figures of money", amount, "", -1, "999,999,999,999.9999", "999,999,999,999.9999", R::None},
        {"a thirteenth figure of money", amount, "", -1, "9999999999999", "999999999999", R::Range},
        {"a thirteenth figure typed in front", amount, "999999999999", 0, "1", "999999999999", R::Range},
        {"zeros in front take no place", amount, "", -1, "0000999999999999", "0000999999999999", R::None},
        {"the largest rate", percent, "", -1, "999.99", "999.99", R::None},
        {"a rate past it by a decimal", percent, "", -1, "999.991", "999.99", R::Range},
        {"a rate of a thousand", percent, "", -1, "1000", "100", R::Range},
        {"a loss past the largest margin", FigureKind::Margin, "", -1, "-1000", "-100", R::Range},
        {"an hour", whole.upTo(23), "", -1, "23", "23", R::None},
        {"an hour past the day", whole.upTo(23), "", -1, "24", "2", R::Range},
        {"a tax's value may be an amount", FigureKind::TaxValue, "", -1, "1500", "1500", R::None},
    };
    for (const TypingCase& c : cases) {
        // Names the row in a failure, since all rows share the same two checks.
        SCOPED_TRACE(c.what);
        // The -1 of a row becomes the length of its text, which is 0 for an empty box.
        const FiguresTyped t = TypeFigures(c.before, c.at < 0 ? c.before.size() : c.at, c.typed, c.kind);
        EXPECT_EQ(t.text, c.after);
        EXPECT_EQ(t.refusal, c.refusal);
    }
}

// Types into the middle of a text, where the cursor and the refused characters can be checked
// apart from the text itself.
TEST(TypeFigures, KeepsTheCursorAfterWhatWasTakenAndNamesWhatWasRefused)
{
    // Of the six characters typed between the 1 and the 9, the 2 and the 3 are taken; the blank,
    // the letters and the comma are not.
    const FiguresTyped t = TypeFigures(QStringLiteral("19"), 1, QStringLiteral("2 kg,3"), FigureKind::TaxValue);
    EXPECT_EQ(t.text, QStringLiteral("1239"));
    // The cursor moves only past what was taken: from 1 by two characters to 3, just before the 9.
    EXPECT_EQ(t.cursor, 3);
    // Refused characters are kept in the order typed, joined across the 3 or any other character
    // taken between them.
    EXPECT_EQ(t.refused, QStringLiteral(" kg,"));
    EXPECT_EQ(t.refusal, FigureRefusal::NotAFigure); // the first refused, the blank
}

// Judges a finished text, so it is stricter than typing: "1,5" may stand in the box while its
// group is being typed, but here it has no plain reading and gives nullopt. The last group needs
// three figures, and "123,45,678" fails because a group of two follows a first group of three.
TEST(WithoutGroups, ReadsCommasOutOnlyWhereGroupsEnd)
{
    const struct {
        QString text;
        std::optional<QString> plain;
    } cases[] = {
        {"1,00,000.50", QStringLiteral("100000.50")}, {"100,000", QStringLiteral("100000")},
        {"12,345", QStringLiteral("12345")},           {"-1,000", QStringLiteral("-1000")},
        {"5", QStringLiteral("5")},                    {"1,5", std::nullopt},
        {"1,000,00", std::nullopt},                    {"1,000.5,0", std::nullopt},
        {"1,,000", std::nullopt},                      {"123,45,678", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(WithoutGroups(c.text), c.plain);
    }
}

// Checks the limit as shown to the user and as compared. The limit itself is still allowed, and
// trailing zeros do not pass it: "999.9900" is within 999.99, "999.9901" is past it.
TEST(LargestFigure, IsNamedAsTheProgramWritesFiguresAndComparedToTheLastDecimal)
{
    EXPECT_EQ(LargestFigureText(FigureKind::Amount), QStringLiteral("999,999,999,999.9999"));
    EXPECT_EQ(LargestFigureText(FigureKind::Percentage), QStringLiteral("999.99"));
    EXPECT_EQ(LargestFigureText(FigureKind::Whole), QStringLiteral("2,147,483,647"));
    EXPECT_EQ(LargestFigureText(FigureKind::Whole.upTo(59)), QStringLiteral("59"));
    // A percentage gets its own wording, with the sign and a reason; an amount is only told its
    // largest figure.
    EXPECT_EQ(PastTheLargestMessage(QStringLiteral("Value"), FigureKind::Percentage),
              QStringLiteral("Value takes rates up to 999.99 %: no rate is higher."));
    EXPECT_EQ(PastTheLargestMessage(QStringLiteral("Rate"), FigureKind::Amount),
              QStringLiteral("Rate takes figures up to 999,999,999,999.9999."));
    // Rows at the edges of the comparison: "999.99000001" differs from the limit only in its
    // eighth decimal, so rounding would miss it, and the long run of nines does not fit a 64-bit
    // integer. Commas and zeros in front do not count, and an empty text is not past any limit.
    const struct {
        const char* text;
        FigureKind kind;
        bool past;
    } cases[] = {
        {"999.99", FigureKind::Percentage, false},    {"999.9900", FigureKind::Percentage, false},
        {"999.9901", FigureKind::Percentage, true},   {"999.99000001", FigureKind::Percentage, true},
        {"1000", FigureKind::Percentage, true},       {"-999.99", FigureKind::Margin, false},
        {"1,000", FigureKind::Amount, false},         {"999,999,999,999.9999", FigureKind::Amount, false},
        {"1,000,000,000,000", FigureKind::Amount, true}, {"99999999999999999999999", FigureKind::Amount, true},
        {"0023", FigureKind::Whole.upTo(23), false},  {".5", FigureKind::Percentage, false},
        {"", FigureKind::Whole, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PastTheLargest(QString::fromLatin1(c.text), c.kind), c.past);
    }
}

} // namespace
} // namespace korvana
