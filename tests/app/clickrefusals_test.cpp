// Clicks with the mouse on Save or OK after each refusal, on a real X server
// under the tests' window manager (it gives each window the keyboard late):
// clickrefusals_x, run on an Xvfb of its own, one window a run.
#include "support/xserver.h"

#include <gtest/gtest.h>

using namespace korvana::testing;

namespace {

void clickedOnX(const char* test)
{
    const XRun run = RunOnOwnXServer(QStringLiteral(KORVANA_CLICKREFUSALS_X),
                                     {QStringLiteral("--gtest_filter=%1").arg(QLatin1String(test))}, 100000,
                                     XFocus::LateByWm);
    EXPECT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << run.output.toStdString();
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
