// The period of a VAT return as its dialog checks it: inside the accounting
// period at both ends, the end not before the start.
#include "support/fixture.h"
#include "tax_returns/returnperiod.h"

#include "core/appstate.h"
#include "support/refusals.h"

namespace korvana::testing {
namespace {

TEST(ReturnPeriod, BothDatesInsideThePeriodAndInOrder)
{
    App().PeriodFrom = QDate(2026, 4, 1);
    App().PeriodTo = QDate(2027, 3, 31);
    struct Case {
        const char* from;
        const char* to;
        const char* message; // "" when accepted
    };
    const Case cases[] = {
        {"01/04/26", "31/03/27", ""},
        {"10/04/26", "10/04/26", ""},                  // one day
        {"01/Apr/2026", "30/Jun/2026", ""},             // as the boxes show dates
        {"31/03/26", "30/06/26", "Enter Valid Date"},   // a day before the period
        {"01/04/26", "01/04/27", "Enter Valid Date"},   // a day after it
        {"01/04/26", "1_/06/26", "Enter Valid Date"},   // half typed
        {"__/__/__", "30/06/26", "Enter Valid Date"},
        {"31/02/27", "31/03/27", "Enter Valid Date"},   // no such day
        {"10/04/26", "01/04/26", "Check Date"},
        {"01/05/26", "30/04/26", "Check Date"},
    };
    for (const Case& c : cases) {
        const ReturnPeriod p = CheckReturnPeriod(QString::fromLatin1(c.from), QString::fromLatin1(c.to));
        EXPECT_EQ(p.ok, QByteArray(c.message).isEmpty()) << c.from << " " << c.to;
        EXPECT_EQ(Refusal(p.message), QString::fromLatin1(c.message)) << c.from << " " << c.to;
    }
    const ReturnPeriod p = CheckReturnPeriod(QStringLiteral("01/04/26"), QStringLiteral("30/06/26"));
    EXPECT_EQ(p.from, QDate(2026, 4, 1));
    EXPECT_EQ(p.to, QDate(2026, 6, 30));
}

} // namespace
} // namespace korvana::testing
