#include "currency.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <optional>

namespace korvana {

namespace {
std::int64_t checkedAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t r;
    if (__builtin_add_overflow(a, b, &r))
        throw CurrencyOverflow("Overflow");
    return r;
}
std::int64_t checkedMul(std::int64_t a, std::int64_t b)
{
    std::int64_t r;
    if (__builtin_mul_overflow(a, b, &r))
        throw CurrencyOverflow("Overflow");
    return r;
}

// The four-place rounding of `value` when its scaled value lies plainly clear
// of the point where the rule turns (a half for the halving rules, a whole
// for the others): then its ten-decimal text, which lies within 5e-7 of it in
// ten-thousandths, rounds the same, and the text need not be made. Nothing
// when it lies near that point or is too large to split exactly.
std::optional<std::int64_t> roundedClearOfTheTurn(double value, Rounding rounding)
{
    const double scale = double(Currency::kScale);
    const double hi = value * scale;
    if (!(std::fabs(hi) < 0x1p52))
        return std::nullopt;
    const double lo = std::fma(value, scale, -hi); // the scaled value is exactly hi + lo
    const double whole = std::floor(hi);
    const double fraction = (hi - whole) + lo;
    constexpr double kClear = 1e-6;
    bool up = false;
    switch (rounding) {
    case Rounding::HalfEven:
    case Rounding::HalfUp:
        if (std::fabs(fraction - 0.5) <= kClear)
            return std::nullopt;
        up = fraction > 0.5;
        break;
    case Rounding::TowardZero:
    case Rounding::Floor:
    case Rounding::Ceiling:
        if (fraction <= kClear || fraction >= 1 - kClear)
            return std::nullopt;
        up = rounding == Rounding::Ceiling || (rounding == Rounding::TowardZero && value < 0);
        break;
    }
    return std::int64_t(whole) + (up ? 1 : 0);
}
} // namespace

std::int64_t divideRounded(std::int64_t num, std::int64_t den, Rounding rounding)
{
    std::int64_t q = num / den;
    std::int64_t r = num % den; // same sign as num
    if (r == 0)
        return q;
    const bool neg = num < 0;
    const std::int64_t twice = (r < 0 ? -r : r) * 2; // r < den, no overflow for den < 2^62
    switch (rounding) {
    case Rounding::TowardZero:
        return q;
    case Rounding::Floor:
        return neg ? q - 1 : q;
    case Rounding::Ceiling:
        return neg ? q : q + 1;
    case Rounding::HalfUp:
        if (twice >= den)
            return neg ? q - 1 : q + 1;
        return q;
    case Rounding::HalfEven:
        if (twice > den || (twice == den && (q % 2 != 0)))
            return neg ? q - 1 : q + 1;
        return q;
    }
    return q;
}

Currency Currency::fromRupees(std::int64_t rupees) { return Currency(checkedMul(rupees, kScale)); }
Currency Currency::fromPaise(std::int64_t paise) { return Currency(checkedMul(paise, 100)); }

std::optional<Currency> Currency::parse(QStringView text, Rounding rounding, bool* outOfRange)
{
    if (outOfRange)
        *outOfRange = false;
    QStringView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool neg = false;
    if (t.front() == u'-' || t.front() == u'+') {
        neg = t.front() == u'-';
        t = t.mid(1);
    }
    // Whole part, then up to 18 decimals; anything else refuses. The digits
    // are added up wider than the type, so that a value out of its range is
    // told apart and the smallest amount (whose size the positive side
    // cannot hold) still reads.
    constexpr __int128 kCap = __int128(1) << 100; // far beyond the type; digits past it only keep it out of range
    __int128 whole = 0;
    qsizetype i = 0;
    bool digits = false;
    for (; i < t.size() && t[i].isDigit(); ++i) {
        if (whole < kCap)
            whole = whole * 10 + t[i].digitValue();
        digits = true;
    }
    std::int64_t frac = 0; // in units of 10^-fracDigits
    int fracDigits = 0;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        for (; i < t.size() && t[i].isDigit(); ++i) {
            // digits past the 18th cannot move a four-place rounding
            if (fracDigits < 18) {
                frac = frac * 10 + t[i].digitValue();
                ++fracDigits;
            }
            digits = true;
        }
    }
    if (!digits || i != t.size())
        return std::nullopt;
    std::int64_t scaledFrac;
    if (fracDigits <= 4) {
        scaledFrac = frac;
        for (int k = fracDigits; k < 4; ++k)
            scaledFrac *= 10;
    } else {
        std::int64_t den = 1;
        for (int k = 4; k < fracDigits; ++k)
            den *= 10;
        // sign applied before rounding so halves go the right way
        scaledFrac = divideRounded(neg ? -frac : frac, den, rounding);
        if (neg)
            scaledFrac = -scaledFrac;
    }
    const __int128 size = whole * kScale + scaledFrac;
    const __int128 v = neg ? -size : size;
    if (v > std::numeric_limits<std::int64_t>::max() || v < std::numeric_limits<std::int64_t>::min()) {
        if (outOfRange)
            *outOfRange = true;
        return std::nullopt;
    }
    return Currency(std::int64_t(v));
}

Currency Currency::fromDouble(double value, Rounding rounding)
{
    if (!std::isfinite(value))
        throw CurrencyOverflow("Overflow");
    const long double scaled = static_cast<long double>(value) * kScale;
    if (scaled > static_cast<long double>(std::numeric_limits<std::int64_t>::max()) ||
        scaled < static_cast<long double>(std::numeric_limits<std::int64_t>::min()))
        throw CurrencyOverflow("Overflow");
    if (const auto raw = roundedClearOfTheTurn(value, rounding))
        return Currency(*raw);
    // Go through the shortest decimal text of the double so 0.1 * 3 style noise
    // in the 17th digit does not decide a half.
    const QString text = QString::number(value, 'f', 10);
    if (auto c = parse(text, rounding))
        return *c;
    throw CurrencyOverflow("Overflow");
}

Currency Currency::operator+(Currency o) const { return Currency(checkedAdd(v_, o.v_)); }
Currency Currency::operator-(Currency o) const
{
    std::int64_t r;
    if (__builtin_sub_overflow(v_, o.v_, &r))
        throw CurrencyOverflow("Overflow");
    return Currency(r);
}
Currency Currency::operator-() const
{
    if (v_ == std::numeric_limits<std::int64_t>::min())
        throw CurrencyOverflow("Overflow");
    return Currency(-v_);
}
Currency Currency::operator*(std::int64_t n) const { return Currency(checkedMul(v_, n)); }

Currency Currency::times(double factor, Rounding rounding) const
{
    if (!std::isfinite(factor))
        throw CurrencyOverflow("Overflow");
    // Exact product in long double (64-bit mantissa) of the raw count, then one rounding.
    const long double p = static_cast<long double>(v_) * static_cast<long double>(factor);
    if (p > 9.2e18L || p < -9.2e18L)
        throw CurrencyOverflow("Overflow");
    const long double fl = std::floor(p);
    const long double frac = p - fl;
    std::int64_t base = static_cast<std::int64_t>(fl);
    const long double eps = 1e-6L; // noise of the factor's binary form
    auto up = [&] { return base + 1; };
    switch (rounding) {
    case Rounding::Floor:
        return Currency(frac > 1 - eps ? up() : base);
    case Rounding::Ceiling:
        return Currency(frac > eps ? up() : base);
    case Rounding::TowardZero:
        if (p >= 0)
            return Currency(frac > 1 - eps ? up() : base);
        return Currency(frac > eps ? up() : base);
    case Rounding::HalfUp:
        if (std::fabs(frac - 0.5L) < eps)
            return Currency(p >= 0 ? up() : base);
        return Currency(frac > 0.5L ? up() : base);
    case Rounding::HalfEven:
        if (std::fabs(frac - 0.5L) < eps)
            return Currency(base % 2 == 0 ? base : up());
        return Currency(frac > 0.5L ? up() : base);
    }
    return Currency(base);
}

Currency Currency::rounded(int decimals, Rounding rounding) const
{
    if (decimals >= 4)
        return *this;
    std::int64_t den = 1;
    for (int k = decimals; k < 4; ++k)
        den *= 10;
    return Currency(checkedMul(divideRounded(v_, den, rounding), den));
}

QString Currency::toString2() const
{
    const std::int64_t cents = divideRounded(v_, 100, Rounding::HalfEven);
    const bool neg = cents < 0;
    const std::uint64_t a = neg ? std::uint64_t(0) - std::uint64_t(cents) : std::uint64_t(cents);
    QString s = QString::number(a / 100) + u'.' + QStringLiteral("%1").arg(a % 100, 2, 10, QChar(u'0'));
    return neg ? u'-' + s : s;
}

QString Currency::toPlainString() const
{
    // Written into one buffer from the right: statements write it for every amount of a bill's rows.
    const bool neg = v_ < 0;
    std::uint64_t a = neg ? std::uint64_t(0) - std::uint64_t(v_) : std::uint64_t(v_);
    char16_t text[32];
    char16_t* end = text + std::size(text);
    char16_t* p = end;
    unsigned fraction = unsigned(a % kScale);
    a /= kScale;
    if (fraction) {
        int digits = 4;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        for (int i = 0; i < digits; ++i, fraction /= 10)
            *--p = char16_t(u'0' + fraction % 10);
        *--p = u'.';
    }
    do {
        *--p = char16_t(u'0' + a % 10);
        a /= 10;
    } while (a);
    if (neg)
        *--p = u'-';
    return QString(reinterpret_cast<const QChar*>(p), qsizetype(end - p));
}

} // namespace korvana
