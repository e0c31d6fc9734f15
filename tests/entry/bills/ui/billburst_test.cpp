// Whole bills typed on a real X server by its own keyboard, in one burst and
// a few milliseconds a key: billburst_x, run on an Xvfb of its own, one kind
// of bill a run. The sale under a window manager that gives each window the
// keyboard at once or late (the keys of a burst come long before), the
// purchase under one that keeps the X server's focus on the main window
// whatever opens; and the sale typed again and again, alone and two back to
// back, under the one that gives each window the keyboard at once or late.
// A slip in a figure box with the keys meant for the boxes after it typed
// straight on, at 60 ms a key and in one burst, under the late window
// manager: slipburst_x, one window a run.
#include "support/xserver.h"

#include <gtest/gtest.h>

using namespace korvana::testing;

namespace {

void typedOnX(const char* test, XFocus focus)
{
    ExpectTestsPassOnX(QStringLiteral(KORVANA_BILLBURST_X), QStringLiteral("BillsOnX.%1").arg(QLatin1String(test)), 1,
                       110000, focus);
}

TEST(BillsTypedOnX, ASaleTypedAtAnySpeedStoresWhatItsKeysSay)
{
    typedOnX("ASaleTypedAtAnySpeedStoresWhatItsKeysSay", XFocus::LateByWm);
}

TEST(BillsTypedOnX, ASaleTypedAgainAndAgainStoresWhatItsKeysSayEveryTime)
{
    typedOnX("ASaleTypedAgainAndAgainStoresWhatItsKeysSayEveryTime", XFocus::LateByWm);
}

TEST(BillsTypedOnX, APurchaseTypedAtAnySpeedStoresWhatItsKeysSay)
{
    typedOnX("APurchaseTypedAtAnySpeedStoresWhatItsKeysSay", XFocus::KeptByWm);
}

void slipTypedOnX(const char* test)
{
    ExpectTestsPassOnX(QStringLiteral(KORVANA_SLIPBURST_X), QStringLiteral("*SlipsOnX.%1/*").arg(QLatin1String(test)), 2,
                       100000, XFocus::LateByWm);
}

TEST(SlipsTypedOnX, TheItemFormStoresNoSlipAndTheItemRetypedOnceItIsRead)
{
    slipTypedOnX("TheItemFormStoresNoSlipAndTheItemRetypedOnceItIsRead");
}

TEST(SlipsTypedOnX, ASalesQuantityCellStoresNoSlipAndTheBillRetypedOnceItIsRead)
{
    slipTypedOnX("ASalesQuantityCellStoresNoSlipAndTheBillRetypedOnceItIsRead");
}

TEST(SlipsTypedOnX, AJournalsDebitStoresNoSlipAndTheJournalRetypedOnceItIsRead)
{
    slipTypedOnX("AJournalsDebitStoresNoSlipAndTheJournalRetypedOnceItIsRead");
}

} // namespace
