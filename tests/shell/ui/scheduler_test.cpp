// Reminders: the notes, the note due in a minute, the entry of a note, the
// reminder window over a modal window, and the scheduler's life with its
// company.
#include "mainwindow_fixture.h"

#include "core/ui/frm_select_company.h"
#include "platform/db/dataenvironment.h"
#include "shell/ui/frmscheduler.h"
#include "shell/scheduler.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace korvana::testing {
namespace {

// Each test runs with the company Test.sdb open in the main window. Notes are added through
// modScheduler or the scheduler window and read back from the table, while a fixed due time and a
// replaceable clock keep the reminder tests off the real time.
class SchedulerTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        makeCompany(QStringLiteral("Test.sdb"), QStringLiteral("Alpha Traders"));
        openInWindow(QStringLiteral("Test.sdb"));
    }
    // One "date|text" string per note, in the order they were added. Desc is quoted because it is
    // an SQL keyword.
    QStringList notes()
    {
        return rows(db(), QStringLiteral(R"(SELECT Sdate, "Desc" FROM "Scheduler" ORDER BY rowid)"));
    }
    // A whole minute, so tests can add seconds to it and know whether they stay within the minute.
    const QDateTime due{QDate(2026, 6, 15), QTime(10, 30, 0)};
};

TEST_F(SchedulerTest, TheNoteDueIsFoundForItsWholeMinuteOnly)
{
    // The 42 seconds are dropped on storing, which puts this note in the same minute as the next
    // one.
    modScheduler::AddReminder(QDateTime(due.date(), QTime(10, 30, 42)), QStringLiteral("Call the bank"));
    modScheduler::AddReminder(due, QStringLiteral("Pay the rent"));
    // "-1" is also what FindReminder answers when nothing is due, so this note looks the same as
    // none.
    modScheduler::AddReminder(due.addSecs(60), QStringLiteral("-1"));
    EXPECT_EQ(notes().first(), QStringLiteral("2026-06-15 10:30:00|Call the bank"));

    struct Case {
        const char* when;
        const char* found;
    };
    const Case cases[] = {
        {"15-06-2026 10:30", "Call the bank"}, // the first of two in table order
        {"15-06-2026 10:29", "-1"},
        {"15-06-2026 10:31", "-1"}, // a note whose text is -1 never shows
        {"16-06-2026 10:30", "-1"},
        {"not a date", "-1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modScheduler::FindReminder(QString::fromLatin1(c.when)), QString::fromLatin1(c.found)) << c.when;
    // Seconds are cut, not rounded: 10:30:59 still searches for 10:30, so a tick anywhere in the
    // minute finds the note.
    EXPECT_EQ(modScheduler::ReminderSearchText(QDateTime(due.date(), QTime(10, 30, 59))), QStringLiteral("15-06-2026 10:30"));

    // Once the first is deleted, the second shows in the same minute.
    qint64 row = 0;
    // The row returned here says which note to delete; the time alone would not, as two notes
    // share it.
    modScheduler::FindReminder(QStringLiteral("15-06-2026 10:30"), &row);
    modScheduler::DeleteReminder(row);
    EXPECT_EQ(modScheduler::FindReminder(QStringLiteral("15-06-2026 10:30")), QStringLiteral("Pay the rent"));
}

TEST_F(SchedulerTest, AddingANoteChecksItsTextDateAndTime)
{
    window->loadScheduler();
    frmScheduler* s = window->scheduler();
    ASSERT_TRUE(s);
    auto* date = child<QDateEdit>(s, "txtDate");
    auto* hour = child<QLineEdit>(s, "txtHour");
    auto* minute = child<QLineEdit>(s, "txtMinute");
    auto* desc = child<QLineEdit>(s, "txtDesc");
    EXPECT_EQ(date->date(), QDate::currentDate());
    EXPECT_EQ(date->displayFormat(), QStringLiteral("dd-MMM-yyyy"));
    EXPECT_EQ(hour->maxLength(), 2);
    date->setDate(due.date());

    struct Case {
        const char* hour;
        const char* minute;
        const char* desc;
        const char* message;
    };
    // One reason for refusal per row: no description, hour past 23, empty minute, a letter in the
    // hour, minute past 59.
    const Case refused[] = {
        {"10", "30", "", "Enter Description."},
        {"25", "00", "Stock count", "Check Date and Time"},
        {"10", "", "Stock count", "Check Date and Time"},
        {"1a", "05", "Stock count", "Check Date and Time"},
        {"9", "60", "Stock count", "Check Date and Time"},
    };
    for (const Case& c : refused) {
        // The old message script is gone before the next is made, so two never exist at once and
        // each case sees only its own message.
        messages.reset();
        messages = std::make_unique<ScriptedMessages>();
        hour->setText(QString::fromLatin1(c.hour));
        minute->setText(QString::fromLatin1(c.minute));
        desc->setText(QString::fromLatin1(c.desc));
        QTest::mouseClick(child<QPushButton>(s, "cmdAdd"), Qt::LeftButton);
        EXPECT_EQ(messages->texts(), QStringList{QString::fromLatin1(c.message)}) << c.hour << ":" << c.minute;
    }
    // None of the refused entries reached the table.
    EXPECT_TRUE(notes().isEmpty());

    // Single digits are accepted and padded when stored: 9 and 5 become 09:05:00.
    hour->setText(QStringLiteral("9"));
    minute->setText(QStringLiteral("5"));
    desc->setText(QStringLiteral("Stock count"));
    QTest::mouseClick(child<QPushButton>(s, "cmdAdd"), Qt::LeftButton);
    EXPECT_EQ(notes(), QStringList{QStringLiteral("2026-06-15 09:05:00|Stock count")});
    // A note that was added clears the entry boxes, unlike the grid, which now lists it.
    EXPECT_TRUE(hour->text().isEmpty() && minute->text().isEmpty() && desc->text().isEmpty());
    auto* grid = child<QTableView>(s, "DataGrid1");
    ASSERT_EQ(grid->model()->rowCount(), 1);
    // The grid shows the date in its own short form, without padding or seconds.
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("15/6/26 9:05"));
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QStringLiteral("Stock count"));
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Date"));
    screenshot(s, QStringLiteral("frmScheduler"));
}

TEST_F(SchedulerTest, ADueNoteShowsOnTopWhileAModalWindowIsOpen)
{
    // The clock stands 17 seconds into the due minute, so the match must ignore seconds.
    frmScheduler::setClockForTests([this] { return due.addSecs(17); });
    modScheduler::AddReminder(due, QStringLiteral("Pay the rent"));
    modScheduler::AddReminder(due, QStringLiteral("Call the bank"));
    window->loadScheduler();

    QDialog other(window.get());
    other.setObjectName(QStringLiteral("frmOther"));
    QString shown;
    bool onTop = false;
    // Set up before exec(), which blocks until the dialog is closed; the handler answers the
    // reminder from inside that wait.
    whenModal<frmReminder>([&](frmReminder* r) {
        shown = child<QLabel>(r, "Label1")->text();
        onTop = r->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        screenshot(r, QStringLiteral("frmReminder"));
        // The shared record set moving on must not change which note goes.
        Recordset& rs = DataEnv().table(QStringLiteral("tblScheduler"));
        // This leaves the shared record set on "Call the bank", while the reminder on screen is
        // for "Pay the rent".
        rs.MoveLast();
        QTest::mouseClick(child<QPushButton>(r, "cmdDelete"), Qt::LeftButton);
        // Queued rather than called at once, so this handler returns before the window beneath is
        // closed.
        QTimer::singleShot(0, &other, [&other] { other.done(QDialog::Accepted); });
    });
    // Ends the wait with Rejected, so the test fails instead of hanging. With the dialog as
    // context, the timer dies with it.
    QTimer::singleShot(kWaitLimitMs, &other, [&other] { other.done(QDialog::Rejected); }); // the reminder never came
    EXPECT_EQ(other.exec(), QDialog::Accepted);
    EXPECT_EQ(shown, QStringLiteral("Pay the rent"));
    EXPECT_TRUE(onTop);
    EXPECT_EQ(notes(), QStringList{QStringLiteral("2026-06-15 10:30:00|Call the bank")});
}

TEST_F(SchedulerTest, OkKeepsTheNoteAndItShowsAgainAtTheNextTickUntilDeleted)
{
    // The clock stands still, so every tick below falls in the due minute.
    frmScheduler::setClockForTests([this] { return due; });
    modScheduler::AddReminder(due, QStringLiteral("Pay the rent"));
    modScheduler::AddReminder(due, QStringLiteral("Call the bank"));
    window->loadScheduler();
    frmScheduler* s = window->scheduler();
    ASSERT_TRUE(s);
    // Four ticks of the same minute, each answered: OK, Delete, OK, OK. The
    // first note comes back after OK and goes only by Delete; the second
    // shows only once the first is gone, and comes back after OK as well.
    const char* answers[] = {"cmdOK", "cmdDelete", "cmdOK", "cmdOK"};
    QStringList shown;
    for (const char* button : answers) {
        // The answer is prepared before the tick that opens the reminder. It refers to this
        // round's button, so it has to run before the round ends.
        whenModal<frmReminder>([&](frmReminder* r) {
            shown << child<QLabel>(r, "Label1")->text();
            if (qstrcmp(button, "cmdOK") == 0) {
                // It opens on OK, and Enter presses it.
                EXPECT_EQ(QApplication::focusWidget(), child<QPushButton>(r, "cmdOK"));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            } else {
                QTest::mouseClick(child<QPushButton>(r, button), Qt::LeftButton);
            }
        });
        // The tick is called directly, so the test need not wait for the real timer.
        s->Timer1_Timer();
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Pay the rent"), QStringLiteral("Pay the rent"),
                                  QStringLiteral("Call the bank"), QStringLiteral("Call the bank")}));
    EXPECT_EQ(notes(), QStringList{QStringLiteral("2026-06-15 10:30:00|Call the bank")}); // OK deletes nothing
    // "Call the bank" is still stored. Moving the clock on to 10:31 means that a later tick finds
    // nothing due and opens no reminder while the test winds down.
    frmScheduler::setClockForTests([this] { return due.addSecs(60); });
}

TEST_F(SchedulerTest, CloseButtonUnloadsExitOnlyHides)
{
    window->loadScheduler();
    // The handler must be waiting before the menu click, since the click shows the scheduler as a
    // modal window.
    whenModal<frmScheduler>([](frmScheduler* s) { QTest::mouseClick(child<QPushButton>(s, "cmdExit"), Qt::LeftButton); });
    window->mnuScheduler_Click();
    EXPECT_TRUE(window->scheduler());
    // After cmdExit the window still exists, only out of sight.
    EXPECT_FALSE(window->scheduler()->isVisible());

    // Closing the window itself unloads it, so scheduler() gives null afterwards.
    whenModal<frmScheduler>([](frmScheduler* s) { s->close(); });
    window->mnuScheduler_Click();
    EXPECT_EQ(window->scheduler(), nullptr);

    // "Reminder" loads it again when it is not loaded.
    whenModal<frmScheduler>([](frmScheduler* s) { s->done(QDialog::Rejected); });
    window->mnuScheduler_Click();
    // Ending the dialog with done() keeps it loaded, as cmdExit does.
    EXPECT_TRUE(window->scheduler());
}

TEST_F(SchedulerTest, ChoosingACompanyAgainUnloadsTheScheduler)
{
    window->loadScheduler();
    ASSERT_TRUE(window->scheduler());
    // The company list is dismissed without a choice, and the scheduler is unloaded all the same.
    whenModal<frm_Select_Company>([](frm_Select_Company* list) { list->done(QDialog::Rejected); });
    window->mnuSelectCompany_Click();
    EXPECT_EQ(window->scheduler(), nullptr);
}

} // namespace
} // namespace korvana::testing
