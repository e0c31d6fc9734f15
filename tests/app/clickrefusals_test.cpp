// Clicks with the mouse on Save or OK after each refusal, on a real X server
// under the tests' window manager (it gives each window the keyboard late):
// clickrefusals_x, run on an Xvfb of its own, one window a run.
#include "support/xserver.h"

#include <gtest/gtest.h>

using namespace korvana::testing;

namespace {

void clickedOnX(const char* test)
{
    ExpectTestsPassOnX(QStringLiteral(KORVANA_CLICKREFUSALS_X), QLatin1String(test), 1, kXRunLimitMs, XFocus::LateByWm);
}

TEST(ClicksOnX, TheInterestRunsAtNoRateTypedWithACommaOrAMinus)
{
    clickedOnX("ClicksOnX.TheInterestRunsAtNoRateTypedWithACommaOrAMinus");
}

TEST(ClicksOnX, AGroupIsStoredWithNoPriorityTypedWithAPoint)
{
    clickedOnX("ClicksOnX.AGroupIsStoredWithNoPriorityTypedWithAPoint");
}

TEST(ClicksOnX, ALedgerIsStoredWithNoOpeningTypedWithAMinusOrAFifthDecimal)
{
    clickedOnX("ClicksOnX.ALedgerIsStoredWithNoOpeningTypedWithAMinusOrAFifthDecimal");
}

TEST(ClicksOnX, TheTrialBalanceListsNothingFromAFromLaterThanItsTo)
{
    clickedOnX("RangesOnX.TheTrialBalanceListsNothingFromAFromLaterThanItsTo");
}

TEST(ClicksOnX, TheStockSummaryListsNothingFromAFromLaterThanItsTo)
{
    clickedOnX("RangesOnX.TheStockSummaryListsNothingFromAFromLaterThanItsTo");
}

TEST(ClicksOnX, NewCompanyIsLeftFromARefusedBooksFromAndMakesNoCompany)
{
    clickedOnX("ClicksOnX.NewCompanyIsLeftFromARefusedBooksFromAndMakesNoCompany");
}

} // namespace
