/*
 * Turns two typed texts into a checked period, with ok set only after every test has passed.
 */
#include "returnperiod.h"

#include "core/converters.h"
#include "core/dates.h"

namespace korvana {

ReturnPeriod CheckReturnPeriod(const QString& fromText, const QString& toText)
{
    ReturnPeriod p;
    if (!IsDateInPeriod(fromText) || !IsDateInPeriod(toText)) {
        p.message = WithReason(kReturnEnterValidDate, WhyNotInPeriod(fromText, toText));
        return p;
    }
    p.from = Dates::parseDate(fromText).value_or(QDate());
    p.to = Dates::parseDate(toText).value_or(QDate());
    // A single day passes, since equal dates do not come before each other.
    if (p.to < p.from) {
        p.message = kReturnCheckDate;
        return p;
    }
    p.ok = true;
    return p;
}

} // namespace korvana
