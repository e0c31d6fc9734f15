// The small windows of an open company, driven by keys: the working date,
// the period, the change of the own log-in, the screen lock, the skin, and
// the plain main window that hosts them.
#include "core/appstate.h"
#include "core/companyload.h"
#include "core/settings.h"
#include "core/skin.h"
#include "core/ui/frm_date.h"
#include "core/ui/frm_lockscreen.h"
#include "core/ui/frm_login.h"
#include "core/ui/placeholdermainwindow.h"
#include "core/ui/skinui.h"
#include "core/workingdate.h"
#include "platform/appfolder.h"
#include "platform/db/dataenvironment.h"
#include "ui_fixture.h"
#include "support/refusals.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace korvana;
using namespace korvana::testing;

namespace {
// Checks the small company windows end to end: keys go into a dialog, and the result is read back
// from the App() state, from the GenVar or User table and from the main window's title or message
// line. Each test starts with a freshly made Demo.sdb already open, so what one test stores is not
// there for the next. Settings a window depends on are put into App() before the window is built.
// Answers to questions are queued in messages before the key or click that raises the question,
// because the test waits inside that call. The last test swaps the fixture's window for a real
// main window and reopens the company under it.
class OpenCompanyWindows : public CoreWindowTest {
protected:
    void SetUp() override
    {
        CoreWindowTest::SetUp();
        path = makeCompany(QStringLiteral("Demo.sdb"), QStringLiteral("Demo Traders"), QStringLiteral("2026-04-01"));
        OpenCompany(QStringLiteral("Demo.sdb")); // period 01-Apr-2026 to 31-Mar-2027
    }
    QString stored(const QString& key)
    {
        // Asks the open database instead of App(), so a check made through it proves that the
        // value was written and not just held in memory.
        return DataEnv().Connection1().scalar(QStringLiteral("SELECT Value FROM GenVar WHERE Name = ?"), {key}).toString();
    }
    QString path;
};
} // namespace

TEST_F(OpenCompanyWindows, WorkingDateDialogStoresADateInsideThePeriod)
{
    App().WorkingDate = QDate(2026, 6, 14);
    // Set before the dialog is built: the box then offers 14 June plus one day, while
    // App().WorkingDate stays at 14 June until a date is accepted.
    App().AutoIncrementDate = 1;
    frm_Date d;
    activate(&d);
    auto* box = child<QLineEdit>(&d, "txtDate");
    EXPECT_EQ(box->text(), QStringLiteral("15/06/26")); // the day after
    screenshot(&d, QStringLiteral("date"));
    box->selectAll();
    // Just the digits are typed and the slashes come from the box. 01/04/27 is one day past the
    // period's last day, 31-Mar-2027, so this tests the edge.
    QTest::keyClicks(box, QStringLiteral("010427")); // outside the period
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(Refusals(messages->texts()), QStringList{kEnterValidDateMessage});
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(App().WorkingDate, QDate(2026, 6, 14));
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("050127"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(App().WorkingDate, QDate(2027, 1, 5));
    // Date1 is stored with slashes, unlike the hyphens of the title below and of the stored
    // PeriodFrom and PeriodTo; the formats are not interchangeable.
    EXPECT_EQ(stored(QStringLiteral("Date1")), QStringLiteral("05/Jan/2027"));
    EXPECT_EQ(window->titleText, QStringLiteral("Korvana") + QString(70, u' ') + QStringLiteral("05-Jan-2027"));

    // Esc leaves without a change.
    frm_Date again;
    activate(&again);
    QTest::keyClick(child<QLineEdit>(&again, "txtDate"), Qt::Key_Escape);
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(stored(QStringLiteral("Date1")), QStringLiteral("05/Jan/2027"));
}

TEST_F(OpenCompanyWindows, PeriodDialogKeepsTheFocusOnABadDateAndChecksTheOrder)
{
    frm_Period d;
    activate(&d);
    auto* from = child<QLineEdit>(&d, "txtPeriodFrom");
    EXPECT_EQ(QApplication::focusWidget(), from); // it opens in its first box
    auto* to = child<QLineEdit>(&d, "txtPeriodTo");
    auto* ok = child<QPushButton>(&d, "cmdOK");
    EXPECT_EQ(from->text(), QStringLiteral("01/04/26"));
    EXPECT_EQ(to->text(), QStringLiteral("31/03/27"));
    screenshot(&d, QStringLiteral("period"));
    from->setFocus();
    // A day that does not exist: its reason stays on the message line through
    // Enter and Tab, which go nowhere, and leaves it as soon as the box holds
    // a date it takes, typed over the refused one.
    from->selectAll();
    QTest::keyClicks(from, QStringLiteral("320126"));
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Tab}) {
        QTest::keyClick(from, k);
        // The dialog's own focusWidget() is asked, which names its focus child even when the
        // window is not the active one.
        EXPECT_EQ(d.focusWidget(), from);
        // value(1) gives an empty string when that panel holds nothing, so a missing message fails
        // the comparison instead of reading out of range.
        EXPECT_EQ(window->panels.value(1), QStringLiteral("January 2026 has no day 32."));
        EXPECT_EQ(from->text(), QStringLiteral("32/01/26"));
    }
    // Another day typed over it that does not exist says its own reason.
    QTest::keyClicks(from, QStringLiteral("310226"));
    QTest::keyClick(from, Qt::Key_Return);
    EXPECT_EQ(d.focusWidget(), from);
    EXPECT_EQ(window->panels.value(1), QStringLiteral("February 2026 has no day 31."));
    // No selectAll() comes first: the digits must replace the refused 31/02/26 by themselves. The
    // message has to go before Enter is pressed.
    QTest::keyClicks(from, QStringLiteral("010426"));
    EXPECT_EQ(from->text(), QStringLiteral("01/04/26"));
    EXPECT_EQ(window->panels.value(1), QString());
    // A day before the books: Enter and Tab go nowhere, OK does nothing.
    from->selectAll();
    // 31/03/26 is a real day, but one day before the company's start on 01-Apr-2026, so the
    // refusal comes from the range and not from the calendar.
    QTest::keyClicks(from, QStringLiteral("310326"));
    QTest::keyClick(from, Qt::Key_Return);
    EXPECT_EQ(d.focusWidget(), from);
    QTest::keyClick(from, Qt::Key_Tab);
    EXPECT_EQ(d.focusWidget(), from);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.focusWidget(), from);

    // Start after end: "Check Date" in the status bar, nothing stored.
    // Enter goes From, To, then OK, and presses OK there.
    from->selectAll();
    // 1 May 2027 is acceptable to the From box although it lies after the To date, 31/03/27. The
    // boxes check their own date; the order of the two is checked when OK is pressed.
    QTest::keyClicks(from, QStringLiteral("010527"));
    QTest::keyClick(from, Qt::Key_Return);
    EXPECT_EQ(d.focusWidget(), to);
    QTest::keyClick(to, Qt::Key_Return);
    EXPECT_EQ(d.focusWidget(), ok);
    // OK after the refusals above asks about them first: Yes goes on.
    messages->push(MsgAnswer::Yes);
    QTest::keyClick(ok, Qt::Key_Return);
    ASSERT_TRUE(messages->asked().constLast().readFirst);
    // The question quotes the first refused entry, 32/01/26, although 31/02/26 and 31/03/26 were
    // refused after it, and sets it against what the box holds now.
    EXPECT_TRUE(messages->asked().constLast().text.contains(QStringLiteral("From: \"32/01/26\" was refused; it now holds 01/05/27")))
        << messages->asked().constLast().text.toStdString();
    // Yes answers just the question about refusals; the order check still runs after it and stops
    // the save.
    EXPECT_EQ(window->panels.value(1), kCheckDateMessage);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(stored(QStringLiteral("PeriodFrom")), QStringLiteral("01-Apr-2026"));

    to->setFocus();
    to->selectAll();
    // 1 March 2028 is after the 1 May 2027 still standing in From, so the same OK now goes
    // through.
    QTest::keyClicks(to, QStringLiteral("010328"));
    QTest::keyClick(to, Qt::Key_Return);
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(App().PeriodFrom, QDate(2027, 5, 1));
    EXPECT_EQ(App().PeriodTo, QDate(2028, 3, 1));
    EXPECT_EQ(stored(QStringLiteral("PeriodFrom")), QStringLiteral("01-May-2027"));
    EXPECT_EQ(stored(QStringLiteral("PeriodTo")), QStringLiteral("01-Mar-2028"));
    EXPECT_EQ(window->periodCaption, QStringLiteral("01-May-2027 - 01-Mar-2028"));

    // Escape leaves as E&XIT does: nothing changes.
    frm_Period again;
    activate(&again);
    // 01/06/27 is a date the box would take, so the unchanged period below is due to Escape and
    // not to a refusal.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("010627"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(App().PeriodFrom, QDate(2027, 5, 1));
    EXPECT_EQ(stored(QStringLiteral("PeriodFrom")), QStringLiteral("01-May-2027"));
}

TEST_F(OpenCompanyWindows, ChangePasswordRewritesTheCurrentUser)
{
    // Selects the User row that SAVE rewrites; the dialog itself never asks for the ID.
    App().CurrentUserID = 1;
    frm_Access d;
    activate(&d);
    // By keys: it opens in the name, Enter goes to the password, then to
    // SAVE, and presses SAVE there.
    EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(&d, "txtName"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("meena"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(&d, "txtPassword"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("m33na"));
    screenshot(&d, QStringLiteral("access"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // An ASSERT, because the next Enter goes to whichever widget has the focus and would prove
    // nothing if that were not SAVE.
    ASSERT_EQ(QApplication::focusWidget(), child<QPushButton>(&d, "cmdOK"));
    EXPECT_TRUE(d.isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(window->panels.value(1), QStringLiteral("UserID/Password Changed"));
    // rowsOf joins the columns of a row with a bar, hence "meena|m33na".
    EXPECT_EQ(rowsOf(DataEnv().Connection1(), QStringLiteral(R"(SELECT UserID, Password FROM "User" WHERE ID = 1)")),
              QStringList{"meena|m33na"});

    // No User row has this ID, so there is nothing to rewrite and the window must stay open and
    // say so.
    App().CurrentUserID = 42;
    frm_Access missing;
    activate(&missing);
    QTest::mouseClick(child<QPushButton>(&missing, "cmdOK"), Qt::LeftButton);
    EXPECT_TRUE(missing.isVisible());
    EXPECT_EQ(window->panels.value(1), QStringLiteral("No such Userid"));
}

TEST_F(OpenCompanyWindows, TheScreenLockOpensOnlyForTheExactKey)
{
    App().ScreenUnlockPassword = QStringLiteral("Key 1");
    frmLockScreen lock;
    activate(&lock);
    auto* box = child<QLineEdit>(&lock, "txtPassword");
    screenshot(&lock, QStringLiteral("lock"));
    // One differs in case, one by a trailing space, and one is empty: the comparison may neither
    // fold case nor trim.
    for (const char* wrong : {"key 1", "Key 1 ", ""}) {
        // Needed for the empty case, where keyClicks types nothing and the previous "Key 1 " would
        // otherwise remain.
        box->clear();
        QTest::keyClicks(box, QLatin1String(wrong));
        QTest::mouseClick(child<QPushButton>(&lock, "cmdOK"), Qt::LeftButton);
        EXPECT_TRUE(lock.isVisible()) << wrong;
        // A refused entry is left selected, so the next typing replaces it.
        EXPECT_EQ(box->selectedText(), QLatin1String(wrong));
    }
    QTest::keyClick(box, Qt::Key_Escape); // no way out
    lock.close();
    EXPECT_TRUE(lock.isVisible());
    box->clear();
    QTest::keyClicks(box, QStringLiteral("Key 1"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(lock.isVisible());
}

TEST_F(OpenCompanyWindows, TheSkinDressesAWindowOnlyWhenSwitchedOn)
{
    frm_Date plain;
    auto* box = plain.findChild<QLabel*>(QStringLiteral("lblHeading"));
    const QFont before = box->font();
    App().stUseSkin = 0;
    ApplySkin(&plain);
    EXPECT_EQ(box->font(), before);

    // The order matters: save the settings, load them with LoadSkinSettings(), switch the skin on,
    // and only then build the window.
    SaveCompanySetting(QStringLiteral("Label2.FontSize"), QStringLiteral("14"));
    SaveCompanySetting(QStringLiteral("Label2.FontBold"), QStringLiteral("True"));
    SaveCompanySetting(QStringLiteral("Command.BackColor"), QStringLiteral("255")); // red, as &H000000FF
    // The bytes run blue, green, red from high to low: FF, FF, 00 gives QColor(0, 255, 255), just
    // as 255 above is red alone.
    SaveCompanySetting(QStringLiteral("Form.BackColor"), QStringLiteral("&H00FFFF00&"));
    LoadSkinSettings();
    App().stUseSkin = 1;
    frm_Date dressed; // applies the skin as it loads
    auto* heading = dressed.findChild<QLabel*>(QStringLiteral("lblHeading"));
    EXPECT_EQ(heading->font().pointSizeF(), 14.0);
    EXPECT_TRUE(heading->font().bold());
    // The label paints no background of its own, so the form's colour shows behind the heading.
    EXPECT_FALSE(heading->autoFillBackground());
    EXPECT_EQ(child<QPushButton>(&dressed, "cmdOK")->palette().color(QPalette::Button), QColor(255, 0, 0));
    EXPECT_EQ(dressed.palette().color(QPalette::Window), QColor(0, 255, 255));
    // A masked box keeps its look.
    EXPECT_NE(child<QLineEdit>(&dressed, "txtDate")->font().pointSizeF(), 14.0);
    screenshot(&dressed, QStringLiteral("date-skinned"));
}

TEST_F(OpenCompanyWindows, ThePlainMainWindowHostsTheMenusAndAsksBeforeExit)
{
    window.reset(); // the placeholder takes the main window's place
    PlaceholderMainWindow main;
    SetMainWindow(&main);
    // The script changes the file by its path, and the menus follow UseInventory as the company
    // opens, so it is closed first and reopened after.
    DataEnv().closeCompany();
    runScript(path, QStringLiteral("UPDATE GenVar SET Value = '0' WHERE Name = 'UseInventory'"));
    OpenCompany(QStringLiteral("Demo.sdb"));
    for (const char* m : {"mnuItem", "mnuBatch", "mnuStockReports", "mnuVehicle"})
        EXPECT_FALSE(main.isMenuVisible(QLatin1String(m))) << m;
    EXPECT_TRUE(main.isMenuVisible(QStringLiteral("mnuVATPunjab")));
    EXPECT_FALSE(main.isMenuVisible(QStringLiteral("mnuVATRajasthan")));
    EXPECT_FALSE(main.isMenuVisible(QStringLiteral("mnuLockScreenMissing")));
    FinishCompanyOpening();
    EXPECT_TRUE(main.windowTitle().endsWith(QStringLiteral("Demo Traders")));

    App().AutoBackup = 1;
    App().BackUpPrefix = QStringLiteral("Demo ");
    messages->push(MsgAnswer::Cancel);
    // Cancel must refuse the close event itself: the program has not ended and the company is
    // still open.
    EXPECT_FALSE(main.close());
    EXPECT_FALSE(end->ended());
    EXPECT_TRUE(DataEnv().Connection1().isOpen());
    // constLast() on an empty list is undefined, so the test stops here if no question was asked.
    ASSERT_FALSE(messages->asked().isEmpty());
    EXPECT_EQ(messages->asked().constLast().text, QStringLiteral("You Want to Exit?"));
    EXPECT_EQ(messages->asked().constLast().title, QStringLiteral("Exit..."));
    messages->push(MsgAnswer::Ok);
    main.menuEntry(QStringLiteral("Exit"))->trigger();
    // Comparing the whole list shows that the program ended exactly once, with code 0.
    EXPECT_EQ(end->codes, QList<int>{0});
    EXPECT_FALSE(DataEnv().Connection1().isOpen());
    // One backup after both attempts, named with BackUpPrefix.
    EXPECT_EQ(QDir(AppFolder::backupDir()).entryList({QStringLiteral("Demo *.sdb")}, QDir::Files).size(), 1);
    // main is a local object, so it is unregistered before it is destroyed; otherwise the program
    // would keep a pointer to a dead window.
    SetMainWindow(nullptr);
}
