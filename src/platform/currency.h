#pragma once
// Money: a signed 64-bit count of ten-thousandths of a rupee. Sums and
// differences are exact; every rounding names its rule; overflow throws.
#include <QMetaType>
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace korvana {

class CurrencyOverflow : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

enum class Rounding {
    HalfEven,   // banker's rounding: 2.345 -> 2.34, 2.355 -> 2.36
    HalfUp,     // halves away from zero
    TowardZero, // cut the fraction off
    Floor,
    Ceiling,
};

class Currency {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(std::int64_t tenThousandths) { return Currency(tenThousandths); }
    static Currency fromRupees(std::int64_t rupees);
    static Currency fromPaise(std::int64_t paise);
    // Reads "123", "-0.5", "1234.5678", " +12.30 "; more than four decimals are
    // rounded with `rounding`. Returns nothing for text that is not a number
    // and for a number outside the type's range (then `outOfRange`, when
    // given, is set); the smallest amount, -922337203685477.5808, reads.
    static std::optional<Currency> parse(QStringView text, Rounding rounding = Rounding::HalfEven,
                                         bool* outOfRange = nullptr);
    // A floating value from outside money code (a quantity product, a rate):
    // rounded to four decimals by `rounding`. Throws on overflow or NaN.
    static Currency fromDouble(double value, Rounding rounding = Rounding::HalfEven);

    constexpr std::int64_t raw() const { return v_; }
    bool isZero() const { return v_ == 0; }
    bool isNegative() const { return v_ < 0; }

    Currency operator+(Currency o) const;
    Currency operator-(Currency o) const;
    Currency operator-() const;
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }
    Currency operator*(std::int64_t n) const;
    Currency abs() const { return v_ < 0 ? -*this : *this; }

    // Amount times a floating factor (quantity, percent / 100), rounded to four decimals.
    Currency times(double factor, Rounding rounding = Rounding::HalfEven) const;
    // Rounded to `decimals` places (0..4) by the named rule.
    Currency rounded(int decimals, Rounding rounding) const;

    std::int64_t wholeRupees() const { return v_ / kScale; } // fraction cut off
    double toDouble() const { return double(v_) / kScale; } // for display maths only

    // "#0.00": at least one digit, exactly two decimals, halves to even, no grouping.
    QString toString2() const;
    // Every significant decimal, "0" for zero, "12.5", "-0.0001".
    QString toPlainString() const;

    auto operator<=>(const Currency&) const = default;
    bool operator==(const Currency&) const = default;

private:
    constexpr explicit Currency(std::int64_t v) : v_(v) {}
    std::int64_t v_ = 0;
};

// Divides with the named rounding; den > 0.
std::int64_t divideRounded(std::int64_t num, std::int64_t den, Rounding rounding);

} // namespace korvana

Q_DECLARE_METATYPE(korvana::Currency)
