/*
 * Works out the figures the interest runs are built from, with no state of its own. For each row a
 * run takes InterestDays, shortens the count with GracedDays, then has WholeInterestDays round it
 * for ComputeInterestAmount. NextPeriodEnd moves the product method from period to period.
 */
#include "interest.h"

#include <cmath>
#include <limits>

namespace korvana {

GraceOn GraceOnFromText(const QString& text)
{
    if (text == QLatin1String("Dr"))
        return GraceOn::Dr;
    if (text == QLatin1String("Cr"))
        return GraceOn::Cr;
    return GraceOn::Both;
}

std::int32_t InterestDays(const QDate& d, const QDate& e, YearDays year)
{
    if (year == YearDays::Days360)
        return 30 * (12 * (e.year() - d.year()) + e.month() - d.month()) + e.day() - d.day();
    return std::int32_t(d.daysTo(e));
}

double GracedDays(double days, double amount, GraceOn on, double graceDays)
{
    switch (on) {
    // An amount of exactly 0 is on neither side, so Dr or Cr leaves its days whole.
    case GraceOn::Dr: return amount > 0 ? days - graceDays : days;
    case GraceOn::Cr: return amount < 0 ? days - graceDays : days;
    case GraceOn::Both: break;
    }
    return days - graceDays;
}

std::int32_t WholeInterestDays(double days)
{
    double whole = std::floor(days);
    const double fraction = days - whole;
    // Holds below zero too: -2.5 gives whole -3 and fraction 0.5, and as -3 is odd the result is
    // -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0))
        whole += 1;
    // Must come before the cast, which is undefined out of range; NaN fails both comparisons, so
    // isfinite catches it.
    if (!std::isfinite(whole) || whole < double(std::numeric_limits<std::int32_t>::min()) ||
        whole > double(std::numeric_limits<std::int32_t>::max()))
        throw InterestError(QStringLiteral("Overflow: %1 days do not fit a whole number of days.").arg(days));
    return std::int32_t(whole);
}

double ComputeInterestAmount(double amount, std::int32_t days, double ratePercent, double daysInYear)
{
    return double(days) * amount / daysInYear * ratePercent / 100;
}

QDate NextPeriodEnd(const QDate& previousEnd, CompoundingPeriod period, const QDate& to)
{
    QDate candidate;
    switch (period) {
    case CompoundingPeriod::Simple: return to;
    case CompoundingPeriod::OneMonth: candidate = previousEnd.addMonths(1); break;
    case CompoundingPeriod::ThreeMonth: candidate = previousEnd.addMonths(3); break;
    case CompoundingPeriod::SixMonth: candidate = previousEnd.addMonths(6); break;
    case CompoundingPeriod::OneYear: candidate = previousEnd.addYears(1); break;
    }
    // The cut to `to` makes a shorter last period and ends the caller's loop.
    return !candidate.isValid() || candidate > to ? to : candidate;
}

} // namespace korvana
