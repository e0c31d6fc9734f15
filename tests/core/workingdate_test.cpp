// The working date and the period: what is proposed, accepted and stored.
#include "core/appstate.h"
#include "core/workingdate.h"
#include "core_fixture.h"
#include "platform/db/dataenvironment.h"

#include <gtest/gtest.h>

using namespace korvana;
using namespace korvana::testing;

namespace {
// Each test starts from the same company: books and period begin on 1 April 2008, the period ends
// on 31 March 2009 and the working date is 31 December 2008. The tests then call the save
// functions directly and compare the state in App(), the row in GenVar and the texts that reach
// the recording window, so a refusal has to leave them as they were.
class WorkingDates : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        App().BooksFrom = QDate(2008, 4, 1);
        App().PeriodFrom = QDate(2008, 4, 1);
        App().PeriodTo = QDate(2009, 3, 31);
        App().WorkingDate = QDate(2008, 12, 31);
    }
    QString stored(const QString& key)
    {
        return DataEnv().Connection1().scalar(QStringLiteral("SELECT Value FROM GenVar WHERE Name = ?"), {key}).toString();
    }
    RecordingMainWindow window;
};
} // namespace

TEST_F(WorkingDates, TheProposalFollowsAutoIncrementDate)
{
    App().AutoIncrementDate = 1;
    // One day on from 31 December 2008 also crosses the year end.
    EXPECT_EQ(ProposedWorkingDate(), QDate(2009, 1, 1));
    App().AutoIncrementDate = 0;
    EXPECT_EQ(ProposedWorkingDate(), QDate(2008, 12, 31));
}

TEST_F(WorkingDates, OnlyADateInsideThePeriodIsStored)
{
    const QString before = stored(QStringLiteral("Date1"));
    // The first two are real dates one day outside the period, after its end and before its start.
    // The others are not dates: a day 32, an empty mask and letters.
    for (const char* bad : {"01/04/09", "31/03/08", "32/01/09", "  /  /  ", "abc"}) {
        EXPECT_FALSE(SaveWorkingDate(QLatin1String(bad))) << bad;
        EXPECT_EQ(App().WorkingDate, QDate(2008, 12, 31));
    }
    EXPECT_EQ(stored(QStringLiteral("Date1")), before);
    EXPECT_TRUE(window.titleText.isEmpty());

    EXPECT_TRUE(SaveWorkingDate(QStringLiteral("05/01/09")));
    EXPECT_EQ(App().WorkingDate, QDate(2009, 1, 5));
    EXPECT_EQ(stored(QStringLiteral("Date1")), QStringLiteral("05/Jan/2009"));
    // The title writes the date with dashes, while GenVar holds the same date with slashes.
    EXPECT_EQ(window.titleText, QStringLiteral("Korvana") + QString(70, u' ') + QStringLiteral("05-Jan-2009"));
    // Both ends of the period are inside it.
    EXPECT_TRUE(SaveWorkingDate(QStringLiteral("01/04/08")));
    EXPECT_TRUE(SaveWorkingDate(QStringLiteral("31/03/09")));
}

TEST_F(WorkingDates, PeriodBoundsAndStorage)
{
    EXPECT_TRUE(IsPeriodDateAcceptable(QStringLiteral("01/04/08")));
    EXPECT_FALSE(IsPeriodDateAcceptable(QStringLiteral("31/03/08"))); // a day before the books
    EXPECT_FALSE(IsPeriodDateAcceptable(QStringLiteral("31/02/09")));

    // The range runs backwards, so neither the period nor the caption may change.
    EXPECT_FALSE(SavePeriod(QDate(2009, 5, 1), QDate(2009, 4, 15)));
    EXPECT_EQ(App().PeriodFrom, QDate(2008, 4, 1));
    EXPECT_TRUE(window.periodCaption.isEmpty());

    EXPECT_TRUE(SavePeriod(QDate(2009, 4, 15), QDate(2010, 3, 1)));
    EXPECT_EQ(App().PeriodFrom, QDate(2009, 4, 15));
    EXPECT_EQ(App().PeriodTo, QDate(2010, 3, 1));
    EXPECT_EQ(stored(QStringLiteral("PeriodFrom")), QStringLiteral("15-Apr-2009"));
    EXPECT_EQ(stored(QStringLiteral("PeriodTo")), QStringLiteral("01-Mar-2010"));
    EXPECT_EQ(window.periodCaption, QStringLiteral("15-Apr-2009 - 01-Mar-2010"));
    // The working date is not moved into the new period.
    EXPECT_EQ(App().WorkingDate, QDate(2008, 12, 31));
    // A period of a single day is accepted, since the start may equal the end.
    EXPECT_TRUE(SavePeriod(QDate(2009, 6, 1), QDate(2009, 6, 1)));
    // The shared record set of the settings sees the stored values.
    Recordset& r = DataEnv().table(QStringLiteral("GenVar"));
    // The search starts from the first row, and the value expected is that of the last SavePeriod
    // call.
    r.MoveFirst();
    ASSERT_TRUE(r.Find(u"Name", QStringLiteral("PeriodTo")));
    EXPECT_EQ(r.value(u"Value").toString(), QStringLiteral("01-Jun-2009"));
}
