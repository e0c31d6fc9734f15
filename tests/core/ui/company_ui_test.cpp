// The company list and the company dialog, driven by keys: create, open,
// log in (accepted, refused, left), modify, delete, restore, and the files
// that cannot be read or opened.
#include "core/appstate.h"
#include "core/companyfiles.h"
#include "core/companyload.h"
#include "core/startup.h"
#include "core/ui/filedialogs.h"
#include "core/ui/frm_login.h"
#include "core/ui/frm_new_company.h"
#include "core/ui/frm_select_company.h"
#include "core/users.h"
#include "platform/appfolder.h"
#include "platform/db/dataenvironment.h"
#include "platform/longwork.h"
#include "ui_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QGlyphRun>
#include <QInputMethodEvent>
#include <QRawFont>
#include <QTextLayout>
#include <gtest/gtest.h>

using namespace korvana;
using namespace korvana::testing;

namespace {

// Steps shared by the tests. Most tests press a key or button and then compare three things: what
// the windows show, what App() holds in memory, and what the company file holds on disk.
class CompanyWindows : public CoreWindowTest {
protected:
    // The rows come back in the order shown, so comparing the result also checks the sorting of
    // the list.
    QStringList listed(frm_Select_Company& list)
    {
        QStringList out;
        auto* l = child<QListWidget>(&list, "txtName");
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
    void select(frm_Select_Company& list, const QString& text)
    {
        auto* l = child<QListWidget>(&list, "txtName");
        const auto items = l->findItems(text, Qt::MatchExactly);
        // A failed ASSERT leaves only this helper, not the test that called it; the test then goes
        // on with whatever row was current before.
        ASSERT_FALSE(items.isEmpty()) << text.toStdString();
        l->setCurrentItem(items.constFirst());
    }
    void clickAction(frm_Select_Company& list, const char* name)
    {
        QTest::mouseClick(child<QPushButton>(&list, name), Qt::LeftButton);
    }
    // Reads the setting from the file and not from App(), so that a value changed only in memory
    // can be told from a saved one. A missing key gives an empty string.
    QString stored(const QString& path, const QString& key)
    {
        const QStringList r = rowsOf(path, QStringLiteral("SELECT Value FROM GenVar WHERE Name = '%1'").arg(key));
        return r.isEmpty() ? QString() : r.constFirst();
    }
};

// Types a field and presses Enter, which moves to the next field.
void typeAndEnter(QWidget* w, const QString& text)
{
    // With an empty text the field keeps what it holds and is only stepped over.
    if (!text.isEmpty())
        QTest::keyClicks(w, text);
    // The key goes to the given widget whether or not it has the focus, so tests that care about
    // the field order check focusWidget() themselves.
    QTest::keyClick(w, Qt::Key_Return);
}

} // namespace

TEST_F(CompanyWindows, CreateACompanyByKeysThenOpenItFromTheList)
{
    frm_Select_Company list;
    activate(&list);
    EXPECT_TRUE(listed(list).isEmpty());
    EXPECT_EQ(child<QLabel>(&list, "lblFileName")->text(), QString());

    // What to do in the dialog has to be set up before the click below, because that click comes
    // back only once the dialog has closed.
    whenModal<frm_New_Company>([this](frm_New_Company* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("New Company"));
        auto* name = child<QLineEdit>(d, "txtName");
        auto* alias = child<QLineEdit>(d, "txtAlias");
        auto* date = child<QDateEdit>(d, "txtDate");
        // The proposed date follows today's year, so the test types fixed dates before it checks
        // anything stored.
        EXPECT_EQ(date->date(), QDate(QDate::currentDate().year(), 4, 1));
        // Entering a field puts its tip into lblMsg, the same label that shows the errors of a
        // refused save.
        name->setFocus();
        EXPECT_TRUE(child<QLabel>(d, "lblMsg")->text().startsWith(QStringLiteral("Tip: Enter the name of Company.")));
        typeAndEnter(name, QStringLiteral("Sharma Cloth House"));
        EXPECT_EQ(d->focusWidget(), alias);
        EXPECT_EQ(alias->text(), QStringLiteral("Sharma Cloth House")); // the print name followed
        // The print name already holds a copy of the name, so Enter alone accepts it.
        typeAndEnter(alias, QString());
        typeAndEnter(child<QLineEdit>(d, "txtFileName"), QStringLiteral("sharma"));
        EXPECT_EQ(d->focusWidget(), date);
        // Digits typed after End or Home are a date from its day, as every
        // date box reads them: 31 June is refused, never 25-Apr-3106.
        const QDate proposed = date->date();
        // 310625 splits into day 31, month 06 and year 25. June has 30 days, so Enter does not
        // move on and the box goes back to the date it held.
        QTest::keyClick(date, Qt::Key_End);
        typeAndEnter(date, QStringLiteral("310625"));
        EXPECT_EQ(d->focusWidget(), date);
        EXPECT_EQ(date->date(), proposed);
        // Six digits carry a two-digit year: 02, 04 and 26 make 2 April 2026. The date is set with
        // the last digit, before any Enter.
        QTest::keyClick(date, Qt::Key_End);
        QTest::keyClicks(date, QStringLiteral("020426"));
        EXPECT_EQ(date->date(), QDate(2026, 4, 2));
        // Eight digits carry the whole year: 01, 04 and 2026.
        QTest::keyClick(date, Qt::Key_Home);
        QTest::keyClicks(date, QStringLiteral("01042026"));
        EXPECT_EQ(date->date(), QDate(2026, 4, 1));
        // Books from 1 April 2027: the year section, one step up.
        date->setCurrentSection(QDateTimeEdit::YearSection);
        // This turns 2026 into 2027. The question about the refused date, the stored BooksFrom and
        // the moved period below all rest on this step.
        QTest::keyClick(date, Qt::Key_Up);
        typeAndEnter(date, QString());
        typeAndEnter(child<QLineEdit>(d, "txtITN"), QStringLiteral("AAAPS1234C"));
        typeAndEnter(child<QLineEdit>(d, "txtVAT"), QStringLiteral("03123456789"));
        for (const char* f : {"txtSTN", "txtTOT", "txtLicense", "txtLicenseDate"})
            typeAndEnter(child<QLineEdit>(d, f), QString());
        typeAndEnter(child<QLineEdit>(d, "txtAddress1"), QStringLiteral("Chaura Bazar"));
        typeAndEnter(child<QLineEdit>(d, "txtAddress2"), QStringLiteral("Ludhiana"));
        auto* state = child<QComboBox>(d, "txtAddress3");
        EXPECT_EQ(state->currentIndex(), -1);
        // One letter picks a state by its initial; the row read from the file further down shows
        // that it was PUNJAB.
        QTest::keyClicks(state, QStringLiteral("P"));
        typeAndEnter(state, QString());
        // Only the mobile number gets a text; the other fields are passed by Enter and stay as
        // they are.
        for (const char* f : {"txtPin", "txtContactPerson", "txtPhone", "txtMobile", "txtFax", "txtEMail"})
            typeAndEnter(child<QLineEdit>(d, f), f == QLatin1String("txtMobile") ? QStringLiteral("9814000000") : QString());
        // Enter in the last field ends on the Save button, which closes the chain of fields.
        EXPECT_EQ(d->focusWidget(), child<QPushButton>(d, "cmdOK"));
        screenshot(d, QStringLiteral("new-company"));
        // OK after the refused date asks about it first: Yes goes on.
        messages->push(MsgAnswer::Yes);
        // The answer is pushed before this key press because the question comes up, and is
        // answered, while the press is still being handled.
        QTest::keyClick(d->focusWidget(), Qt::Key_Space);
    });
    clickAction(list, "lblCreateCompany");
    // The refusal is remembered although valid dates were typed after it, so the question quotes
    // both the refused text and the date held in the end. value(0) gives an empty entry if nothing
    // was asked, which makes the check fail without reading past the end.
    EXPECT_TRUE(messages->asked().value(0).text.contains(QStringLiteral("\"310625\" was refused; it now holds 01-Apr-2027")))
        << messages->asked().value(0).text.toStdString();

    // Only sharma was typed; the dialog added the ending and put the file in the company folder.
    const QString path = AppFolder::companyPath(QStringLiteral("sharma.sdb"));
    // rowsOf joins the columns of a row with a bar, so one string checks them all. The print name
    // equals the name because it was never edited.
    EXPECT_EQ(rowsOf(path, QStringLiteral(R"(SELECT Name, CompanyAlias, Address1, Address2, Address3, ITN, VAT, Mobile, BooksFrom FROM "Company")")),
              QStringList{"Sharma Cloth House|Sharma Cloth House|Chaura Bazar|Ludhiana|PUNJAB|AAAPS1234C|03123456789|9814000000|2027-04-01"});
    EXPECT_EQ(listed(list), QStringList{"Sharma Cloth House"});
    EXPECT_EQ(child<QLabel>(&list, "lblFileName")->text(), QStringLiteral("Filename: sharma.sdb"));
    screenshot(&list, QStringLiteral("company-list"));

    // Enter in the list opens it; a new company needs no log-in.
    QTest::keyClick(child<QListWidget>(&list, "txtName"), Qt::Key_Return);
    EXPECT_TRUE(list.companyOpened());
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(App().CompanyFileName, QStringLiteral("sharma.sdb"));
    // User 1 becomes the current user without a log-in window.
    EXPECT_EQ(App().CurrentUserID, 1);
    // The scheduler is not loaded when a company opens without a log-in; the log-in test below
    // expects one load instead.
    EXPECT_EQ(window->schedulerLoads, 0);
    EXPECT_EQ(window->shown, 1);
    EXPECT_EQ(window->titleText, QStringLiteral("Korvana") + QString(49, u' ') + QStringLiteral("Sharma Cloth House"));
    EXPECT_EQ(App().CompanyStateCode, 5);
    // The template's period began before these books: moved and saved.
    EXPECT_EQ(App().PeriodFrom, QDate(2027, 4, 1));
    // The period is a full year from the first day of the books: 1 April 2027 to 31 March 2028.
    EXPECT_EQ(App().PeriodTo, QDate(2028, 3, 31));
    // With the company closed, the values read next can come only from the file. App() keeps its
    // own values after the close, as the check of WorkingDate shows.
    DataEnv().closeCompany();
    EXPECT_EQ(stored(path, QStringLiteral("PeriodFrom")), QStringLiteral("01-Apr-2027"));
    EXPECT_EQ(stored(path, QStringLiteral("PeriodTo")), QStringLiteral("31-Mar-2028"));
    // The working date was raised in memory only.
    EXPECT_EQ(App().WorkingDate, QDate(2027, 4, 1));
    EXPECT_EQ(stored(path, QStringLiteral("Date1")), QStringLiteral("01/Apr/2026"));
}

TEST_F(CompanyWindows, TheCompanyDialogRefusesBadInputAndCreatesNothing)
{
    makeCompany(QStringLiteral("Demo.sdb"), QStringLiteral("Demo"));
    // Taken with Demo.sdb already there, so an equal listing later means that no refused attempt
    // left a file behind.
    const QStringList before = QDir(AppFolder::dataDir()).entryList(QDir::Files);
    // With 0 the dialog makes a new company; with -1, as in later tests, it changes the open one.
    frm_New_Company d(0);
    activate(&d);
    auto* msg = child<QLabel>(&d, "lblMsg");
    auto* save = child<QPushButton>(&d, "cmdOK");
    // Save checks the name before the file name, shows one error at a time and puts the focus in
    // the field to be mended.
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(msg->text(), QStringLiteral("Error: Enter the Company Name"));
    EXPECT_EQ(d.focusWidget(), child<QLineEdit>(&d, "txtName"));
    QTest::keyClicks(child<QLineEdit>(&d, "txtName"), QStringLiteral("Another"));
    QTest::keyClick(child<QLineEdit>(&d, "txtName"), Qt::Key_Return);
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(msg->text(), QStringLiteral("Error: Enter the File Name"));

    // DEMO differs from the existing Demo.sdb only in case and still counts as taken; a/b holds a
    // path separator, and two dots name the parent folder.
    for (const char* bad : {"DEMO", "a/b", ".."}) {
        auto* file = child<QLineEdit>(&d, "txtFileName");
        // Typed keys are added to the text already there, so the last bad name has to go first.
        file->clear();
        QTest::keyClicks(file, QLatin1String(bad));
        QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_TRUE(msg->text().startsWith(QStringLiteral("Error: "))) << bad;
        // A different text shows that the name was read and refused, and not taken for a missing
        // one.
        EXPECT_NE(msg->text(), QStringLiteral("Error: Enter the File Name"));
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(QDir(AppFolder::dataDir()).entryList(QDir::Files), before);
    }
    screenshot(&d, QStringLiteral("new-company-error"));
}

TEST_F(CompanyWindows, ACompanyOpenInAnotherCopyIsRefusedOnTheRealMessageBox)
{
    const QString path = makeCompany(QStringLiteral("Demo.sdb"), QStringLiteral("Demo Traders"));
    // Stands for the second program window and keeps its hold on the file until the test ends, so
    // it must be created before the list tries to open the company.
    OtherCopy other(path);
    messages.reset(); // the real box
    QStringList texts;
    whenModal<QMessageBox>([&](QMessageBox* box) {
        texts << box->text();
        screenshot(box, QStringLiteral("company-in-another-window"));
        QTest::keyClick(box, Qt::Key_Return);
    });
    frm_Select_Company list;
    activate(&list);
    QTest::keyClick(child<QListWidget>(&list, "txtName"), Qt::Key_Return);
    // Exactly one box, and its text names the file and says what to do.
    EXPECT_EQ(texts, QStringList{QStringLiteral(
                              "The company 'Demo.sdb' is open in another Korvana window. Close it there, then open it here.")});
    EXPECT_FALSE(list.companyOpened());
    EXPECT_TRUE(list.isVisible());
    // The refused opening leaves no connection behind, and the list stays up for another choice.
    EXPECT_FALSE(DataEnv().Connection1().isOpen());
    EXPECT_EQ(window->schedulerLoads, 0);
}

TEST_F(CompanyWindows, TheFirstOpeningOfAnOlderFileShowsItsWorkAndTakesNoSecondReturn)
{
    const QString path = makeCompany(QStringLiteral("Older.sdb"), QStringLiteral("Older Books"));
    // The 2000 given here comes back as the number of lines expected in the totals at the end of
    // the test.
    makeOlderCompany(path, 2000, true);
    frm_Select_Company list;
    activate(&list);
    // Held, the work lasts until the test lets it go on.
    HoldLongWorkForTests(true);
    QString title;
    bool stillUp = false;
    // The Return that opens the company does not come back while the work window is up, so the
    // checks on that window have to run from a timer beneath it.
    auto* timer = new QTimer(&list);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [&] {
        // Until the work window is the active modal one, each tick does nothing and the next one
        // looks again.
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w->objectName() != QLatin1String("frmLongWork"))
            return;
        // Stopped first, because the processEvents call below could otherwise let the timer fire
        // again in the middle of this step.
        timer->stop();
        title = child<QLabel>(w, "lblWork")->text();
        screenshot(w, QStringLiteral("first-opening"));
        // A second Return on the list, and Escape on the window, do nothing.
        QTest::keyClick(list.windowHandle(), Qt::Key_Return);
        // Keys sent to a window handle come in as system input does, so the block that a modal
        // window puts on other windows applies to them. Keys sent straight to a widget would go
        // round it.
        QTest::keyClick(w->windowHandle(), Qt::Key_Escape);
        // Delivers both keys while the work is still held; only then does it mean anything that
        // the window is visible.
        QApplication::processEvents();
        stillUp = w->isVisible();
        HoldLongWorkForTests(false);
    });
    timer->start();
    QTest::keyClick(child<QListWidget>(&list, "txtName"), Qt::Key_Return);
    // Lifts the hold even if the timer never met the work window, so that no later test inherits
    // it.
    HoldLongWorkForTests(false);
    EXPECT_EQ(title, QStringLiteral("Preparing the company file for this version (done once)"));
    EXPECT_TRUE(stillUp);
    // Opened once (the second Return reached nothing), its totals made.
    EXPECT_TRUE(list.companyOpened());
    EXPECT_EQ(window->shown, 1);
    EXPECT_EQ(messages->texts(), QStringList());
    // Checks the totals against their sources: quantities in and out must equal those of
    // Production and Consumption together, and the lines must add up to 2000. SQLite's total()
    // gives 0.0 for no rows where sum() gives null.
    EXPECT_EQ(rowsOf(DataEnv().Connection1(), QStringLiteral("SELECT total(InQty) + total(OutQty), sum(InLines + OutLines) FROM ItemYearTotal")),
              rowsOf(DataEnv().Connection1(), QStringLiteral(R"(SELECT (SELECT total(PQuantity) FROM Production) + (SELECT total(PQuantity)
                                                             FROM Consumption), 2000)")));
}

TEST_F(CompanyWindows, CompanyLogInRefusesThenAcceptsAndRemembers)
{
    const QString path = makeCompany(QStringLiteral("Demo.sdb"), QStringLiteral("Demo Traders"));
    // A user id and a password written into the file are what make this company ask for a log-in;
    // a fresh one opens without.
    runScript(path, QStringLiteral(R"(UPDATE "User" SET UserID = 'ravi', Password = 'Pass1', Name = 'Ravi Kumar' WHERE ID = 1)"));
    frm_Select_Company list;
    activate(&list);
    whenModal<frmLogin>([](frmLogin* w) {
        auto* user = child<QLineEdit>(w, "txtUserName");
        auto* pass = child<QLineEdit>(w, "txtPassword");
        auto* msg = child<QLabel>(w, "lblMsg");
        EXPECT_EQ(msg->text(), QString());
        screenshot(w, QStringLiteral("company-login"));
        EXPECT_EQ(QApplication::focusWidget(), user);
        typeAndEnter(user, QStringLiteral("ravi"));
        typeAndEnter(pass, QStringLiteral("wrong"));
        // The message does not say which of the two entries was wrong, and the window stays open
        // for another try.
        EXPECT_EQ(msg->text(), kInvalidLoginMessage);
        EXPECT_TRUE(w->isVisible());
        // Back in the user name; Enter keeps it and the refused password is
        // replaced by what is typed next.
        EXPECT_EQ(QApplication::focusWidget(), user);
        QTest::keyClick(user, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), pass);
        // The box still held the refused text; typing replaces it, so the result is Pass and not
        // wrongPass.
        QTest::keyClicks(pass, QStringLiteral("Pass"));
        EXPECT_EQ(pass->text(), QStringLiteral("Pass"));
        user->setFocus(); // entering the box selects its text
        // Lets the event loop run, so that the text is selected before the typing starts and ravi
        // replaces the old name instead of being added to it.
        QTest::qWait(20);
        QTest::keyClicks(user, QStringLiteral("ravi"));
        // Space ticks each box; the remembered name and password checked below come from these
        // two.
        QTest::keyClick(child<QCheckBox>(w, "chkRememberUsername"), Qt::Key_Space);
        QTest::keyClick(child<QCheckBox>(w, "chkSavePassword"), Qt::Key_Space);
        pass->setFocus();
        QTest::qWait(20);
        // Pass is still in the box from above, so it too has to be selected and replaced for the
        // password to be right.
        typeAndEnter(pass, QStringLiteral("Pass1"));
    });
    QTest::keyClick(child<QListWidget>(&list, "txtName"), Qt::Key_Return);
    EXPECT_TRUE(list.companyOpened());
    EXPECT_EQ(App().CurrentUserID, 1);
    // The panel shows the user's Name, Ravi Kumar, and not the id ravi typed at the log-in.
    EXPECT_EQ(window->panels.value(2), QStringLiteral("Ravi Kumar"));
    EXPECT_EQ(window->schedulerLoads, 1);
    // The remembered log-in is looked up by the company's file name.
    const RememberedLogin r = LoadRememberedLogin(QStringLiteral("Demo.sdb"));
    EXPECT_EQ(r.userName, QStringLiteral("ravi"));
    EXPECT_EQ(r.password, QStringLiteral("Pass1"));
    // Never in the company file.
    EXPECT_FALSE(fileBytes(path).contains(ScramblePassword(QStringLiteral("Pass1")).toUtf8()));

    // Leaving the log-in ends the program; the user id says so.
    frmLogin again;
    // A new log-in window for the same company starts with the saved password filled in.
    whenModal<frmLogin>([](frmLogin* w) {
        EXPECT_EQ(child<QLineEdit>(w, "txtPassword")->text(), QStringLiteral("Pass1"));
        QTest::keyClick(child<QLineEdit>(w, "txtUserName"), Qt::Key_Escape);
    });
    EXPECT_FALSE(again.showModal());
    // -1 replaces the 1 left by the accepted log-in, so callers can tell that nobody is logged in
    // any more.
    EXPECT_EQ(App().CurrentUserID, -1);
    EXPECT_EQ(end->codes, QList<int>{0});
}

TEST_F(CompanyWindows, ALogInCheckThatFailsAsksAndShowsWhy)
{
    makeCompany(QStringLiteral("Demo.sdb"), QStringLiteral("Demo"));
    OpenCompany(QStringLiteral("Demo.sdb"));
    // The company is opened first and its user table renamed afterwards, so that the opening
    // succeeds and only the log-in check fails.
    DataEnv().Connection1().execute(QStringLiteral(R"(ALTER TABLE "User" RENAME TO "UserGone")"));
    frmLogin login;
    whenModal<frmLogin>([](frmLogin* w) {
        // The reason is shown at once, before anything has been typed.
        EXPECT_FALSE(child<QLabel>(w, "lblMsg")->text().isEmpty());
        // A fresh company's user row is blank, so blank entries are the ones that might match.
        // They must be refused too, as a table that cannot be read proves nothing about the user.
        typeAndEnter(child<QLineEdit>(w, "txtUserName"), QString());
        typeAndEnter(child<QLineEdit>(w, "txtPassword"), QString());
        EXPECT_TRUE(w->isVisible()); // nobody gets in
        EXPECT_EQ(child<QLabel>(w, "lblMsg")->text(), kInvalidLoginMessage);
        QTest::keyClick(child<QLineEdit>(w, "txtUserName"), Qt::Key_Escape);
    });
    EXPECT_FALSE(login.showModal());
    EXPECT_EQ(App().CurrentUserID, -1);
}

TEST_F(CompanyWindows, UnreadableAndFailingCompaniesShowWhyAndTheListStays)
{
    makeCompany(QStringLiteral("Good.sdb"), QStringLiteral("Good Company"));
    const QString bad = makeCompany(QStringLiteral("Bad.sdb"), QStringLiteral("Bad Company"));
    // The file stays a sound database and its company name can still be listed; it fails only on
    // opening, where never is no date.
    runScript(bad, QStringLiteral("UPDATE GenVar SET Value = 'never' WHERE Name = 'PeriodFrom'"));
    QFile garbage(AppFolder::companyPath(QStringLiteral("Broken.sdb")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // These bytes are no database at all, so not even a company name can be read from the file.
    garbage.write(QByteArray(4096, '\x13'));
    garbage.close();

    frm_Select_Company list;
    activate(&list);
    // A file whose name cannot be read is listed by its file name with a mark, while Bad Company
    // looks like the others until it is opened.
    EXPECT_EQ(listed(list), (QStringList{"Bad Company", "Broken.sdb (unreadable)", "Good Company"}));
    select(list, QStringLiteral("Broken.sdb (unreadable)"));
    QTest::keyClick(child<QListWidget>(&list, "txtName"), Qt::Key_Return);
    select(list, QStringLiteral("Bad Company"));
    // Taken before the attempt; the comparison further down shows that a failed opening changes no
    // byte of the file.
    const QByteArray before = fileBytes(bad);
    QTest::keyClick(child<QListWidget>(&list, "txtName"), Qt::Key_Return);
    // ASSERT and not EXPECT, because the next two checks index into the list.
    ASSERT_EQ(messages->texts().size(), 2);
    EXPECT_TRUE(messages->texts()[0].contains(QStringLiteral("Broken.sdb")));
    EXPECT_TRUE(messages->texts()[1].startsWith(QStringLiteral("The company 'Bad.sdb' could not be opened")));
    EXPECT_FALSE(list.companyOpened());
    EXPECT_TRUE(list.isVisible());
    EXPECT_FALSE(DataEnv().Connection1().isOpen());
    // The file name in App() stays empty, so nothing takes the failed company for the open one.
    EXPECT_EQ(App().CompanyFileName, QString());
    EXPECT_EQ(fileBytes(bad), before);
    EXPECT_EQ(window->shown, 0);

    // The good one still opens.
    select(list, QStringLiteral("Good Company"));
    // Opening a sound company after two failures shows that neither left a connection or state in
    // the way.
    QTest::keyClick(child<QListWidget>(&list, "txtName"), Qt::Key_Return);
    EXPECT_TRUE(list.companyOpened());
    EXPECT_EQ(App().CompanyName, QStringLiteral("Good Company"));
}

TEST_F(CompanyWindows, ModifyTheOpenCompany)
{
    const QString path = makeCompany(QStringLiteral("Demo.sdb"), QStringLiteral("Demo Traders"));
    OpenCompany(QStringLiteral("Demo.sdb"));
    frm_New_Company d(-1);
    activate(&d);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Modify Company"));
    EXPECT_EQ(child<QLineEdit>(&d, "txtName")->text(), QStringLiteral("Demo Traders"));
    // The box shows the file name without its ending.
    EXPECT_EQ(child<QLineEdit>(&d, "txtFileName")->text(), QStringLiteral("Demo"));
    auto* state = child<QComboBox>(&d, "txtAddress3");
    EXPECT_EQ(state->count(), 9); // the states of the company's own table
    EXPECT_EQ(state->currentText(), QStringLiteral("PUNJAB"));
    auto* address = child<QLineEdit>(&d, "txtAddress1");
    // Selected first, so that the typing replaces the old address.
    address->selectAll();
    QTest::keyClicks(address, QStringLiteral("G.T. Road"));
    // The letter moves the choice from PUNJAB to RAJASTHAN.
    QTest::keyClicks(state, QStringLiteral("R"));
    EXPECT_EQ(state->currentText(), QStringLiteral("RAJASTHAN"));
    QTest::mouseClick(child<QPushButton>(&d, "cmdOK"), Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(rowsOf(path, QStringLiteral(R"(SELECT Name, Address1, Address3 FROM "Company")")),
              QStringList{"Demo Traders|G.T. Road|RAJASTHAN"});
    // The state code in memory follows the saved state, from 5 for Punjab to 6 for Rajasthan, and
    // the VAT menus below change with it without reopening the company.
    EXPECT_EQ(App().CompanyStateCode, 6);
    EXPECT_EQ(App().CompanyAddress1, QStringLiteral("G.T. Road"));
    EXPECT_TRUE(window->menus.value(QStringLiteral("mnuVATRajasthan")));
    EXPECT_FALSE(window->menus.value(QStringLiteral("mnuVATPunjab")));
    // The change was written into the same file; no second company file came of it.
    EXPECT_EQ(QDir(AppFolder::dataDir()).entryList({QStringLiteral("*.sdb")}, QDir::Files), QStringList{"Demo.sdb"});
}

// An address typed in Hindi and in Punjabi is stored as typed and shows in
// its box in the Noto fonts of those scripts, every character a glyph
// (no empty boxes).
TEST_F(CompanyWindows, AddressInIndianScriptsIsStoredAndShown)
{
    const QString hindi = QStringLiteral("दुकान नं. 12, माल रोड, लुधियाना");
    const QString punjabi = QStringLiteral("ਮਾਲ ਰੋਡ, ਲੁਧਿਆਣਾ");
    const QString path = makeCompany(QStringLiteral("Demo.sdb"), QStringLiteral("Demo Traders"));
    OpenCompany(QStringLiteral("Demo.sdb"));
    {
        // This dialog lives only inside the block, so the one made later has to load the texts
        // from the company.
        frm_New_Company d(-1);
        activate(&d);
        for (const auto& [box, text] : {std::pair{"txtAddress1", hindi}, {"txtAddress2", punjabi}}) {
            auto* e = child<QLineEdit>(&d, box);
            e->setFocus();
            e->selectAll();
            // Such text comes through the keyboard's input method, word by word.
            const QStringList words = text.split(u' ');
            for (qsizetype i = 0; i < words.size(); ++i) {
                QInputMethodEvent typed;
                // Each word after the first brings its leading space with it, so the committed
                // pieces join up to exactly the original text.
                typed.setCommitString(i == 0 ? words[i] : u' ' + words[i]);
                QApplication::sendEvent(e, &typed);
            }
            EXPECT_EQ(e->text(), text);
        }
        QTest::mouseClick(child<QPushButton>(&d, "cmdOK"), Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
    }
    EXPECT_EQ(rowsOf(path, QStringLiteral(R"(SELECT Address1, Address2 FROM "Company")")), QStringList{hindi + u'|' + punjabi});

    frm_New_Company d(-1);
    activate(&d);
    screenshot(&d, QStringLiteral("company-indian-address"));
    for (const auto& [box, text, script] : {std::tuple{"txtAddress1", hindi, "Noto Sans Devanagari"},
                                           {"txtAddress2", punjabi, "Noto Sans Gurmukhi"}}) {
        auto* e = child<QLineEdit>(&d, box);
        EXPECT_EQ(e->text(), text);
        // The box's text laid out in the box's font: which fonts draw it, and
        // whether any character found no glyph.
        QTextLayout layout(text, e->font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        QStringList families;
        int missing = 0;
        for (const QGlyphRun& run : layout.glyphRuns()) {
            families << run.rawFont().familyName();
            // Glyph 0 is a font's sign for a character it does not have, drawn as an empty box.
            for (quint32 glyph : run.glyphIndexes())
                missing += glyph == 0 ? 1 : 0;
        }
        EXPECT_EQ(missing, 0) << box;
        // Digits and commas may be drawn by another font, so the script's font only has to be
        // among the families.
        EXPECT_TRUE(families.contains(QLatin1String(script), Qt::CaseInsensitive)) << box << ": " << families.join(u',').toStdString();
    }
}

TEST_F(CompanyWindows, DeleteAndRestoreFromTheList)
{
    makeCompany(QStringLiteral("Demo.sdb"), QStringLiteral("Demo"));
    OpenCompany(QStringLiteral("Demo.sdb"));
    const QString backup = AppFolder::backupDir() + QStringLiteral("/Demo 01-Apr-2026.sdb");
    // The backup is made from the open company, so the company is opened for it and closed again
    // before the list works on the file.
    BackupCompanyTo(backup);
    DataEnv().closeCompany();

    frm_Select_Company list;
    activate(&list);
    messages->push(MsgAnswer::No);
    clickAction(list, "lblDeleteCompany");
    EXPECT_EQ(listed(list), QStringList{"Demo"});
    EXPECT_EQ(messages->asked().constLast().defaultAnswer, MsgAnswer::No); // Enter never deletes
    messages->push(MsgAnswer::Yes);
    clickAction(list, "lblDeleteCompany");
    EXPECT_TRUE(listed(list).isEmpty());
    // The deleted company is still on disk under the added ending .del, which takes it out of the
    // list.
    EXPECT_TRUE(QFile::exists(AppFolder::companyPath(QStringLiteral("Demo.sdb.del"))));

    // Not a company database: said, nothing restored.
    const QString noCompany = AppFolder::backupDir() + QStringLiteral("/no company.sdb");
    // Makes a valid but empty database. The connection is a temporary and is gone at the end of
    // this line, before the restore looks at the file.
    Connection(QStringLiteral("empty")).create(noCompany);
    QString chosen = noCompany;
    // The responder holds chosen by reference, so a later change of that variable alone decides
    // what the next dialog returns.
    SetFileDialogResponder([&](const FileDialogRequest& r) {
        EXPECT_EQ(r.title, QStringLiteral("Restore"));
        EXPECT_EQ(r.folder, AppFolder::backupDir());
        return chosen;
    });
    clickAction(list, "lblRestoreCompany");
    EXPECT_TRUE(listed(list).isEmpty());
    EXPECT_TRUE(messages->texts().constLast().contains(QStringLiteral("is not a Korvana company database")));
    // The company register is not even opened to be looked at.
    chosen = AppFolder::masterPath();
    clickAction(list, "lblRestoreCompany");
    EXPECT_TRUE(listed(list).isEmpty());
    EXPECT_TRUE(messages->texts().constLast().startsWith(QStringLiteral("\"comp.akr\" is the company register")))
        << messages->texts().constLast().toStdString();

    // The backup comes back under its company's name; again, it asks first.
    SetFileDialogResponder([&](const FileDialogRequest&) { return backup; });
    clickAction(list, "lblRestoreCompany");
    // The file Demo 01-Apr-2026.sdb is restored as Demo.sdb, without the date in its name.
    EXPECT_EQ(listed(list), QStringList{"Demo"});
    EXPECT_TRUE(QFile::exists(AppFolder::companyPath(QStringLiteral("Demo.sdb"))));
    // Counted just before the second restore, so that exactly one new question can be shown.
    const int asked = int(messages->asked().size());
    messages->push(MsgAnswer::No);
    clickAction(list, "lblRestoreCompany");
    ASSERT_EQ(messages->asked().size(), asked + 1);
    EXPECT_EQ(messages->asked().constLast().text, QStringLiteral("Do you want to overwrite existing file?"));
    EXPECT_EQ(messages->asked().constLast().defaultAnswer, MsgAnswer::No);

    // Cancelling the file dialog does nothing.
    SetFileDialogResponder([](const FileDialogRequest&) { return QString(); });
    // An empty path means that the dialog was cancelled; the count of questions stays the same.
    clickAction(list, "lblRestoreCompany");
    EXPECT_EQ(messages->asked().size(), asked + 1);
}

// Restore Existing Company while a company is open (the list reached from
// its main window): its own file chosen is refused in words without closing
// it; a backup of it asks first, and No leaves it open; Yes replaces it.
TEST_F(CompanyWindows, RestoreOverTheOpenCompanyAsksBeforeClosingIt)
{
    const QString demo = makeCompany(QStringLiteral("Demo.sdb"), QStringLiteral("Demo"));
    OpenCompany(QStringLiteral("Demo.sdb"));
    const QString backup = AppFolder::backupDir() + QStringLiteral("/Demo 01-Apr-2026.sdb");
    BackupCompanyTo(backup);
    // Gives the backup an address of its own: Mall Road then means the old file is still in place,
    // and Restored Road that the backup has replaced it.
    runScript(backup, QStringLiteral("UPDATE \"Company\" SET Address1 = 'Restored Road'"));

    frm_Select_Company list;
    activate(&list);
    QString chosen = demo;
    SetFileDialogResponder([&](const FileDialogRequest&) { return chosen; });
    clickAction(list, "lblRestoreCompany");
    // One box and no more: the open file is recognised before the question about overwriting is
    // reached.
    ASSERT_EQ(messages->asked().size(), 1);
    EXPECT_TRUE(messages->texts()[0].startsWith(QStringLiteral("\"Demo.sdb\" is the company file open in this Korvana window")))
        << messages->texts()[0].toStdString();
    EXPECT_EQ(messages->asked()[0].buttons, MsgButtons::Ok); // refused, not asked
    EXPECT_TRUE(DataEnv().Connection1().isOpen());

    chosen = backup;
    messages->push(MsgAnswer::No);
    clickAction(list, "lblRestoreCompany");
    ASSERT_EQ(messages->asked().size(), 2);
    EXPECT_EQ(messages->asked()[1].text, QStringLiteral("Do you want to overwrite existing file?"));
    EXPECT_TRUE(DataEnv().Connection1().isOpen());
    // After No the company is still open and its file unchanged.
    EXPECT_EQ(rowsOf(demo, QStringLiteral("SELECT Address1 FROM \"Company\"")), QStringList{"Mall Road"});

    messages->push(MsgAnswer::Yes);
    clickAction(list, "lblRestoreCompany");
    EXPECT_EQ(messages->asked().size(), 3);
    // Yes closes the open company, as its file is replaced beneath it.
    EXPECT_FALSE(DataEnv().Connection1().isOpen());
    EXPECT_EQ(rowsOf(demo, QStringLiteral("SELECT Address1 FROM \"Company\"")), QStringList{"Restored Road"});
}

TEST_F(CompanyWindows, NothingSelectedAndLeavingTheList)
{
    frm_Select_Company list;
    activate(&list);
    // The list is empty here, so Open has no row to work on and only says so.
    clickAction(list, "lblOpenCompany");
    EXPECT_EQ(messages->texts(), QStringList{"Select Company from the List"});
    EXPECT_FALSE(end->ended());
    // Escape asks first: Cancel stays, OK leaves.
    messages->push(MsgAnswer::Cancel);
    QTest::keyClick(child<QListWidget>(&list, "txtName"), Qt::Key_Escape);
    EXPECT_EQ(messages->asked().constLast().text, kExitQuestion);
    EXPECT_EQ(messages->asked().constLast().buttons, MsgButtons::OkCancel);
    EXPECT_FALSE(end->ended());
    EXPECT_TRUE(list.isVisible());
    messages->push(MsgAnswer::Ok);
    QTest::keyClick(child<QListWidget>(&list, "txtName"), Qt::Key_Escape);
    // Just one end with code 0 is recorded, although Escape was pressed twice.
    EXPECT_EQ(end->codes, QList<int>{0});
}

TEST_F(CompanyWindows, TheListIsWorkedByKeysAlone)
{
    makeCompany(QStringLiteral("Demo.sdb"), QStringLiteral("Demo Traders"));
    frm_Select_Company list;
    activate(&list);
    auto* names = child<QListWidget>(&list, "txtName");
    EXPECT_EQ(QApplication::focusWidget(), names);

    // Tab reaches every action in turn, and each has its Alt key.
    const char* order[] = {"lblCreateCompany", "lblOpenCompany", "lblDeleteCompany", "lblRestoreCompany", "lblExit"};
    const QString keys[] = {QStringLiteral("&Create"), QStringLiteral("&Open"), QStringLiteral("&Delete"),
                            QStringLiteral("&Restore"), QStringLiteral("E&xit")};
    for (int i = 0; i < 5; ++i) {
        // Each Tab goes to the widget that has the focus now, so the loop follows the real order
        // and a wrong stop shows at its own step.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto* action = child<QPushButton>(&list, order[i]);
        EXPECT_EQ(QApplication::focusWidget(), action) << order[i];
        // The ampersand marks the Alt letter; Exit uses x. Only the start is compared, as the
        // button text may go on.
        EXPECT_TRUE(action->text().startsWith(keys[i])) << order[i];
    }

    // Alt+C: the company dialog opens in its first field; it is filled and
    // saved by keys alone, Enter on the focused Save button saving it.
    whenModal<frm_New_Company>([](frm_New_Company* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("New Company"));
        EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(d, "txtName"));
        // From here the keys go to the focused widget and not to a named field, so a wrong field
        // order would put the text in the wrong place.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Verma Agencies"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // the print name followed the name
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("verma"));
        // The file name was typed without Enter, so the first of the 17 presses leaves that box;
        // the other 16 pass the fields from the date to the e-mail address.
        for (int field = 0; field < 17; ++field) // Books From to Email, as they are
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), child<QPushButton>(d, "cmdOK"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(d->isVisible());
    });
    // An access key presses its button a moment later, as a click shows.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    // The key press returns before the dialog has run, so the test waits for the second company to
    // be listed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return listed(list).size() == 2; }, kWaitLimitMs));
    EXPECT_EQ(listed(list), (QStringList{"Demo Traders", "Verma Agencies"}));
    // The keyboard is back in the list.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == names; }, kWaitLimitMs));

    // Down to the new company, Enter opens it.
    QTest::keyClick(names, Qt::Key_Down);
    EXPECT_EQ(child<QLabel>(&list, "lblFileName")->text(), QStringLiteral("Filename: verma.sdb"));
    QTest::keyClick(names, Qt::Key_Return);
    EXPECT_TRUE(list.companyOpened());
    EXPECT_EQ(App().CompanyFileName, QStringLiteral("verma.sdb"));
    EXPECT_EQ(App().CompanyName, QStringLiteral("Verma Agencies"));
    EXPECT_TRUE(messages->asked().isEmpty());
}

TEST_F(CompanyWindows, DeletingFromTheListNamesTheCompanyAndEscapeAsksWithARealBox)
{
    makeCompany(QStringLiteral("Demo.sdb"), QStringLiteral("Demo Traders"));
    frm_Select_Company list;
    activate(&list);
    messages.reset(); // the real boxes, answered by keys
    QString question;
    // The key is captured by value because the inner step runs after this lambda has returned;
    // question outlives it and is captured by reference.
    auto answer = [&question](Qt::Key key) {
        whenModal<QMessageBox>([&question, key](QMessageBox* box) {
            question = box->text();
            QTest::keyClick(QApplication::focusWidget(), key);
        });
    };
    answer(Qt::Key_N);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
    // Alt+D takes effect a moment later, so the wait needs both signs: the question has been read,
    // and no modal window is left.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !question.isEmpty() && !QApplication::activeModalWidget(); }, kWaitLimitMs));
    EXPECT_EQ(question, QStringLiteral("You want to delete company?\n\nDemo Traders (Demo.sdb)"));
    EXPECT_EQ(listed(list), QStringList{"Demo Traders"});

    // question still holds the text about deleting, so finding the exit question below proves that
    // a new box came up. Escape answers it like Cancel, and the program goes on.
    answer(Qt::Key_Escape);
    QTest::keyClick(child<QListWidget>(&list, "txtName"), Qt::Key_Escape);
    EXPECT_EQ(question, kExitQuestion);
    EXPECT_FALSE(end->ended());
    // Return takes the box's default button, which here is the one that leaves.
    answer(Qt::Key_Return);
    QTest::keyClick(child<QListWidget>(&list, "txtName"), Qt::Key_Escape);
    EXPECT_EQ(end->codes, QList<int>{0});
}
