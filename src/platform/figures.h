#pragma once
// What a box of figures takes, and how the characters typed or pasted into
// it are read, one after another as keys: the rules alone, without a window.
//
// A figure kind says three things a box declares where a window makes it:
// - whether a minus means something there (a place in an order may be
//   negative; a quantity, a rate, an amount, a percentage or a number of
//   days may not: a side, a direction or a return says it instead);
// - how many decimals the figure keeps (money keeps ten-thousandths, whole
//   numbers none): a digit past them would be dropped by the books, so it is
//   refused as it is typed;
// - whether a comma separates groups of figures (amounts and quantities:
//   1,00,000.00 or 100,000.00) or is no part of a number (percentages, whole
//   numbers: "1,5" must not become 15).
// Digits of the Indian scripts are the digits they stand for (digits.h).
#include <QString>
#include <optional>

namespace korvana {

class FigureKind {
public:
    // Money: an amount, a price, a balance, a charge (four decimals, commas
    // between groups).
    static const FigureKind Amount;
    // A quantity of goods, or units of one unit in another (four decimals,
    // as the bills and the stock journal work them; commas between groups).
    static const FigureKind Quantity;
    // A rate in percent, or a tax's value (four decimals, no comma).
    static const FigureKind Percentage;
    // A gross profit in percent: a loss is negative.
    static const FigureKind Margin;
    // A whole number of days, pages or vouchers, or twips of a margin.
    static const FigureKind Whole;
    // A place in an order: a whole number, a negative one before 0.
    static const FigureKind Order;

    bool negative() const { return negative_; }
    int decimals() const { return decimals_; }
    bool groups() const { return groups_; }
    bool operator==(const FigureKind&) const = default;

private:
    constexpr FigureKind(bool negative, int decimals, bool groups)
        : negative_(negative), decimals_(decimals), groups_(groups)
    {
    }
    bool negative_;
    int decimals_;
    bool groups_;
};

inline const FigureKind FigureKind::Amount{false, 4, true};
inline const FigureKind FigureKind::Quantity{false, 4, true};
inline const FigureKind FigureKind::Percentage{false, 4, false};
inline const FigureKind FigureKind::Margin{true, 4, false};
inline const FigureKind FigureKind::Whole{false, 0, false};
inline const FigureKind FigureKind::Order{true, 0, false};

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
};

// A refusal that changes what a person reads in the figure (its sign, its
// size, its decimals), as a refused letter does not: the box keeps it until
// it is answered.
inline bool ChangesTheFigure(FigureRefusal r) { return r != FigureRefusal::None && r != FigureRefusal::NotAFigure; }

// What typing a text into a box of figures comes to: the box's new text and
// cursor, the last refusal that changes the figure (else the last refusal),
// as the keys one by one would leave it said, and the characters refused.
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

} // namespace korvana
