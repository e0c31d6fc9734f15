// Whole bills typed on a real X server by its own keyboard, in one burst and
// a few milliseconds a key: billburst_x, run on an Xvfb of its own, one kind
// of bill a run. The sale under a window manager that gives each window the
// keyboard at once or late (the keys of a burst come long before), the
// purchase under one that keeps the X server's focus on the main window
// whatever opens; and the sale typed again and again, alone and two back to
// back, under the one that gives each window the keyboard at once or late.
// A slip in a figure box with the keys meant for the boxes after it typed
// straight on without looking, the question after it answered by the X
// keyboard, under the late window manager: slipburst_x, one test a run; the
// question answered only once the hand has stopped, and a mark kept while
// the main window is minimized, under that window manager and with none.
#include "support/xserver.h"

#include <gtest/gtest.h>

using namespace korvana::testing;

namespace {

void typedOnX(const char* test, XFocus focus)
{
    ExpectTestsPassOnX(QStringLiteral(KORVANA_BILLBURST_X), QStringLiteral("BillsOnX.%1").arg(QLatin1String(test)), 1,
                       kXRunLimitMs, focus);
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

void slipTypedOnX(const char* test, int passed = 1)
{
    ExpectTestsPassOnX(QStringLiteral(KORVANA_SLIPBURST_X), QStringLiteral("*OnX.%1*").arg(QLatin1String(test)), passed,
                       kXRunLimitMs, XFocus::LateByWm);
}

TEST(SlipsTypedOnX, TheItemFormStoresNothingTypedOnAfterASlipWithoutAYes)
{
    slipTypedOnX("TheItemFormStoresNothingTypedOnAfterASlipWithoutAYes", 2);
}

TEST(SlipsTypedOnX, ASlowTypistsSlipIsStoredOnlyAsShownOnceTheQuestionIsAnsweredYes)
{
    slipTypedOnX("ASlowTypistsSlipIsStoredOnlyAsShownOnceTheQuestionIsAnsweredYes");
}

TEST(SlipsTypedOnX, AFigureRetypedOnceTheRefusalIsReadIsStoredAfterYes)
{
    slipTypedOnX("AFigureRetypedOnceTheRefusalIsReadIsStoredAfterYes", 3);
}

TEST(SlipsTypedOnX, ATwoLineSaleTypedOnAfterASlipIsStoredOnlyAsTheGridShowsAfterYes)
{
    slipTypedOnX("ATwoLineSaleTypedOnAfterASlipIsStoredOnlyAsTheGridShowsAfterYes");
}

TEST(SlipsTypedOnX, AJournalTypedOnAfterASlipStoresNothingWithoutAYes)
{
    slipTypedOnX("AJournalTypedOnAfterASlipStoresNothingWithoutAYes");
}

TEST(SlipsTypedOnX, AJournalTypedWithNoSlipIsStoredAndNeverAsked)
{
    slipTypedOnX("AJournalTypedWithNoSlipIsStoredAndNeverAsked");
}

TEST(SlipsTypedOnX, ALedgersOpeningTypedWithALetterIsStoredAsShownAfterYes)
{
    slipTypedOnX("ALedgersOpeningTypedWithALetterIsStoredAsShownAfterYes");
}

// The question after a refusal answered only by a hand that has stopped,
// and a mark that outlives the main window minimized: under the late window
// manager and with none.
void questionOnX(const char* test, XFocus focus, int passed = 1)
{
    ExpectTestsPassOnX(QStringLiteral(KORVANA_SLIPBURST_X), QStringLiteral("*OnX.%1*").arg(QLatin1String(test)), passed,
                       kXRunLimitMs, focus);
}

TEST(QuestionsAnsweredOnX, NoKeyTypedOnThroughTheQuestionAnswersItUnderAWindowManager)
{
    questionOnX("NoKeyTypedOnThroughTheQuestionAnswersItAndAYesAfterAPauseStoresWhatItNamed", XFocus::LateByWm, 2);
}

TEST(QuestionsAnsweredOnX, NoKeyTypedOnThroughTheQuestionAnswersItWithNoWindowManager)
{
    questionOnX("NoKeyTypedOnThroughTheQuestionAnswersItAndAYesAfterAPauseStoresWhatItNamed", XFocus::ByProgram, 2);
}

TEST(QuestionsAnsweredOnX, AMarkOutlivesTheMainWindowMinimizedUnderAWindowManager)
{
    questionOnX("AMarkOutlivesTheMainWindowMinimizedAndBroughtBack", XFocus::LateByWm);
}

TEST(QuestionsAnsweredOnX, AMarkOutlivesTheMainWindowMinimizedWithNoWindowManager)
{
    questionOnX("AMarkOutlivesTheMainWindowMinimizedAndBroughtBack", XFocus::ByProgram);
}

} // namespace
