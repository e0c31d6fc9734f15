/*
 * Turns the text of one grid cell into a number, a whole number or money. The three strict
 * readings throw when a cell fails, so a caller that gets a value back need not test it.
 * wholeNumber builds on number and so refuses whatever that refuses. The two lenient readings give
 * 0 for text without a number.
 */
#include "billcells.h"

#include "core/converters.h"

#include <cmath>
#include <limits>

namespace korvana {

void BillCells::notANumber(int col, const QString& what) const
{
    const QString& text = row_.cells[size_t(col)];
    throw BillError(text.trimmed().isEmpty()
                            ? QStringLiteral("Row %1: the %2 is blank.").arg(rowIndex_ + 1).arg(what)
                            : QStringLiteral("Row %1: the %2 \"%3\" is not a number.").arg(rowIndex_ + 1).arg(what, text));
}

double BillCells::number(int col, const QString& what) const
{
    const QString& text = row_.cells[size_t(col)];
    if (!IsNumericValue(QVariant(text)))
        notANumber(col, what);
    const double n = NumberFromText(text);
    if (!std::isfinite(n))
        notANumber(col, what);
    return n;
}

std::int32_t BillCells::wholeNumber(int col, const QString& what) const
{
    const double n = std::nearbyint(number(col, what)); // the default rounding: halves to even
    // Tested after rounding and before the cast, which is undefined out of range: 2147483647.4
    // rounds to 2147483647 and passes, 2147483647.5 rounds to 2147483648 and fails.
    if (n > std::numeric_limits<std::int32_t>::max() || n < std::numeric_limits<std::int32_t>::min())
        throw BillError(QStringLiteral("Row %1: the %2 %3 is too large.").arg(rowIndex_ + 1).arg(what, row_.cells[size_t(col)]));
    return std::int32_t(n);
}

Currency BillCells::money(int col, const QString& what) const
{
    const std::optional<Currency> m = CurrencyFromText(row_.cells[size_t(col)]); // too large throws CurrencyOverflow
    if (!m)
        notANumber(col, what);
    return *m;
}

double BillCells::numberOrZero(int col) const
{
    const double n = NumberFromText(row_.cells[size_t(col)]);
    return std::isfinite(n) ? n : 0;
}

Currency BillCells::leadingMoney(int col) const
{
    return Currency::fromDouble(LeadingNumber(row_.cells[size_t(col)]));
}

} // namespace korvana
