#pragma once
// What a box of figures takes, and how the characters typed or pasted into
// it are read, one after another as keys: the rules alone, without a window.
//
// A figure kind says four things a box declares where a window makes it:
// - whether a minus means something there (a place in an order may be
//   negative; a quantity, a rate, an amount, a percentage or a number of
//   days may not: a side, a direction or a return says it instead);
// - how many decimals the figure keeps (money keeps ten-thousandths, whole
//   numbers none): a digit past them would be dropped by the books, so it is
//   refused as it is typed;
// - whether a comma separates groups of figures (amounts and quantities:
//   1,00,000.00 or 100,000.00) or is no part of a number (percentages, whole
//   numbers: "1,5" must not become 15);
// - the largest figure it takes: what the books can add up and multiply
//   without losing a figure, what no rate can be above (999.99 %), or what
//   the box itself names (an hour: 23). A digit that would pass it is
//   refused as it is typed, naming it.
// Digits of the Indian scripts are the digits they stand for (digits.h).
#include <QString>
#include <QtGlobal>
#include <optional>

namespace korvana {

class FigureKind {
public:
    // Money: an amount, a price, a balance, a charge (four decimals, commas
    // between groups; up to 999,999,999,999.9999).
    static const FigureKind Amount;
    // A quantity of goods, or units of one unit in another (four decimals,
    // as the bills and the stock journal work them; commas between groups;
    // up to 999,999,999,999.9999).
    static const FigureKind Quantity;
    // A rate in percent (four decimals, no comma; up to 999.99).
    static const FigureKind Percentage;
    // A tax's value, which is a rate in percent or, for a fixed tax, an
    // amount (four decimals, no comma; up to the largest amount): where the
    // tax's type is not known as it is typed. Where it is, a percentage
    // takes the rate's range.
    static const FigureKind TaxValue;
    // A gross profit in percent: a loss is negative (up to 999.99 either way).
    static const FigureKind Margin;
    // A whole number of days, pages or vouchers, or twips of a margin (up to
    // 2,147,483,647, what the counters of the books hold).
    static const FigureKind Whole;
    // A place in an order: a whole number, a negative one before 0 (as large
    // as a whole number either way).
    static const FigureKind Order;

    bool negative() const { return negative_; }
    int decimals() const { return decimals_; }
    bool groups() const { return groups_; }
    // The largest figure the kind takes (its size, the minus aside), in units
    // of its last decimal: 99999 for 9.9999.
    qint64 largest() const { return largest_; }
    // A rate in percent (a percentage, a margin).
    bool percent() const { return percent_; }
    // The same kind taking figures up to `largest` (in units of its last
    // decimal): a box whose own range is narrower, as an hour's.
    constexpr FigureKind upTo(qint64 largest) const { return FigureKind(negative_, decimals_, groups_, largest, percent_); }
    bool operator==(const FigureKind&) const = default;

private:
    constexpr FigureKind(bool negative, int decimals, bool groups, qint64 largest, bool percent = false)
        : negative_(negative), decimals_(decimals), groups_(groups), largest_(largest), percent_(percent)
    {
    }
    bool negative_;
    int decimals_;
    bool groups_;
    qint64 largest_;
    bool percent_;
};

inline const FigureKind FigureKind::Amount{false, 4, true, 9999999999999999};
inline const FigureKind FigureKind::Quantity{false, 4, true, 9999999999999999};
inline const FigureKind FigureKind::Percentage{false, 4, false, 9999900, true};
inline const FigureKind FigureKind::TaxValue{false, 4, false, 9999999999999999};
inline const FigureKind FigureKind::Margin{true, 4, false, 9999900, true};
inline const FigureKind FigureKind::Whole{false, 0, false, 2147483647};
inline const FigureKind FigureKind::Order{true, 0, false, 2147483647};

// Why a character typed into a box of figures is refused.
enum class FigureRefusal {
    None,
    NotAFigure,  // a letter, a blank, a sign of money: no part of a number
    Minus,       // a minus where a negative means nothing
    MinusPlace,  // a minus anywhere but before the figures
    WholeOnly,   // a decimal point where whole numbers are kept
    SecondPoint, // a second decimal point
    Decimals,    // a digit past the decimals the box keeps
    Comma,       // a comma where a comma is no part of a number
    Groups,      // a comma that stands where no group of thousands ends
    Range,       // a digit that takes the figure past the largest its box takes
};

// What typing a text into a box of figures comes to: the box's new text and
// cursor were every character judged alone, the first refusal (where the
// text stopped being what was typed), and the characters refused.
struct FiguresTyped {
    QString text;
    qsizetype cursor = 0;
    FigureRefusal refusal = FigureRefusal::None;
    QString refused;
};

// Types `typed` into `text` at `at`, a character after another as keys
// would: each is judged by the text it would make and taken or refused. A
// digit of an Indian script is taken as its ASCII digit.
FiguresTyped TypeFigures(const QString& text, qsizetype at, const QString& typed, FigureKind kind);

// `text` without the commas between its groups of figures when they stand
// where groups end (1,00,000.50 or 100,000.50), `text` itself when it has no
// comma; nothing when a comma stands elsewhere ("1,5").
std::optional<QString> WithoutGroups(const QString& text);

// Whether the figure `text` (figures, a point, a sign, commas between
// groups) is larger than the largest figure of `kind`.
bool PastTheLargest(const QString& text, FigureKind kind);
// The largest figure of `kind` as the program writes figures: groups of
// three, the decimals the kind keeps ("999.99" for a rate, trailing zeros
// of the decimals left out).
QString LargestFigureText(FigureKind kind);
// What is said of a figure past the largest of its box, named `box`:
// "Rate takes rates up to 999.99 %." for a percentage, "Qnty takes figures
// up to 999,999,999,999.9999." for others.
QString PastTheLargestMessage(const QString& box, FigureKind kind);

} // namespace korvana
