// Start-up through its windows: the splash, the short-date check, the master
// log-in (accepted, refused, changed), the main window and the company list.
#include "core/appstate.h"
#include "core/startup.h"
#include "core/ui/frm_login.h"
#include "core/ui/frm_splash.h"
#include "core/ui/startup_ui.h"
#include "core/users.h"
#include "platform/registry.h"
#include "ui_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace korvana;
using namespace korvana::testing;

class StartupWindows : public CoreWindowTest {};

TEST_F(StartupWindows, SplashClosesOnceAtTheFirstTypingKeyOrAfterItsDelay)
{
    // The delay has to outlast the checks up to the Escape key: were the 150 ms over sooner, the
    // timer would close the splash and the zero count after Shift would fail.
    frm_Splash splash(150);
    QSignalSpy closed(&splash, &frm_Splash::closedOnce);
    activate(&splash);
    EXPECT_EQ(child<QLabel>(&splash, "lblEdition")->text(), QStringLiteral("Personal Edition 3.2.18"));
    screenshot(&splash, QStringLiteral("splash"));
    QTest::keyClick(&splash, Qt::Key_Shift); // types nothing
    EXPECT_EQ(closed.count(), 0);
    QTest::keyClick(&splash, Qt::Key_Escape);
    EXPECT_EQ(closed.count(), 1);
    QTest::keyClick(&splash, Qt::Key_A);
    QTest::qWait(300); // past the delay: the timer does not run start-up again
    EXPECT_EQ(closed.count(), 1);

    // This splash gets no key, so only its own 30 ms timer can close it. The wait returns as soon
    // as the signal arrives; 2000 ms is just the upper bound for a slow machine.
    frm_Splash timed(30);
    QSignalSpy timedOut(&timed, &frm_Splash::closedOnce);
    timed.show();
    EXPECT_TRUE(timedOut.wait(2000));
    EXPECT_EQ(timedOut.count(), 1);
}

TEST_F(StartupWindows, AnotherShortDateFormatEndsTheProgramBeforeAnyLogIn)
{
    // Written before start-up runs, because the four-digit year must already differ from the
    // dd/MM/yy that start-up accepts.
    Registry::setValue(Registry::Root::CurrentUser, Registry::kInternationalKey, Registry::kShortDateValue,
                       QStringLiteral("dd/MM/yyyy"));
    EXPECT_FALSE(ContinueStartup(nullptr));
    EXPECT_EQ(messages->texts(), QStringList{kShortDateMessage});
    // A single entry of 0 means the end was requested exactly once, with exit code 0; the two zero
    // counters below show that start-up went no further.
    EXPECT_EQ(end->codes, QList<int>{0});
    EXPECT_EQ(window->shown, 0);
    EXPECT_EQ(window->selects, 0);
}

TEST_F(StartupWindows, WithoutAMasterLogInTheMainWindowAndCompanyListFollow)
{
    // No master log-in is set in the fresh folder, so no handler is armed for a log-in window.
    EXPECT_TRUE(ContinueStartup(nullptr));
    // A fresh install is seeded with the short-date format it needs.
    EXPECT_EQ(Registry::value(Registry::Root::CurrentUser, Registry::kInternationalKey, Registry::kShortDateValue),
              std::optional<QString>(QStringLiteral("dd/MM/yy")));
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_EQ(window->shown, 1);
    EXPECT_EQ(window->selects, 1);
    EXPECT_FALSE(end->ended());
}

TEST_F(StartupWindows, MasterLogInRefusesThenAcceptsAndRemembersByChoice)
{
    // The log-in must exist before start-up, or no log-in window would appear for the handler. An
    // empty result means the change was accepted.
    ASSERT_EQ(MasterLogin().change(QStringLiteral("admin"), QStringLiteral("s3cret")), QString());
    // Armed before ContinueStartup, which does not return until the modal window is closed.
    whenModal<frmCLogin>([](frmCLogin* w) {
        auto* user = child<QLineEdit>(w, "txtUserName");
        auto* pass = child<QLineEdit>(w, "txtPassword");
        screenshot(w, QStringLiteral("master-login"));
        QTest::keyClicks(user, QStringLiteral("Admin"));
        QTest::keyClick(user, Qt::Key_Return); // to the password box
        EXPECT_EQ(w->focusWidget(), pass);
        QTest::keyClicks(pass, QStringLiteral("s3cret"));
        QTest::keyClick(pass, Qt::Key_Return); // refused: the name differs in case
        EXPECT_TRUE(w->isVisible());
        // The refused name is left selected, so the next typing replaces it: the box then holds
        // "admin", not "Adminadmin".
        EXPECT_EQ(user->selectedText(), QStringLiteral("Admin"));
        QTest::keyClicks(user, QStringLiteral("admin"));
        // Only the name is to be remembered: Save Password is checked for being available but left
        // unticked, hence rememberPassword is false below.
        QTest::keyClick(child<QCheckBox>(w, "chkRememberUsername"), Qt::Key_Space);
        EXPECT_TRUE(child<QCheckBox>(w, "chkSavePassword")->isEnabled());
        // The password is not typed again, so this also needs the box to have kept "s3cret"
        // through the refusal.
        QTest::keyClick(pass, Qt::Key_Return);
    });
    EXPECT_TRUE(ContinueStartup(nullptr));
    // Asserted, not just expected, because the next lines index the first message.
    ASSERT_EQ(messages->asked().size(), 1);
    EXPECT_EQ(messages->asked()[0].text, kInvalidLoginMessage);
    EXPECT_EQ(messages->asked()[0].title, QStringLiteral("Login"));
    EXPECT_EQ(window->selects, 1);
    const RememberedLogin r = LoadRememberedLogin(kMasterLoginSection);
    EXPECT_TRUE(r.rememberName);
    EXPECT_EQ(r.userName, QStringLiteral("admin"));
    EXPECT_FALSE(r.rememberPassword);

    // The next run finds the name filled in.
    frmCLogin again(0);
    whenModal<frmCLogin>([](frmCLogin* w) {
        EXPECT_EQ(child<QLineEdit>(w, "txtUserName")->text(), QStringLiteral("admin"));
        EXPECT_TRUE(child<QCheckBox>(w, "chkRememberUsername")->isChecked());
        QTest::keyClick(child<QLineEdit>(w, "txtUserName"), Qt::Key_Escape); // leaving ends the program
    });
    EXPECT_FALSE(again.showModal());
    // The list covers the whole test, so the one 0 comes from Escape and the accepted log-in
    // before it ended nothing.
    EXPECT_EQ(end->codes, QList<int>{0});
}

TEST_F(StartupWindows, ChangingTheMasterLogInRefusesBlanksAndStoresTrimmed)
{
    // Built with 100 the window stores a new master log-in; built with 0, as in the test above, it
    // asks for the existing one.
    frmCLogin change(100);
    whenModal<frmCLogin>([](frmCLogin* w) {
        auto* user = child<QLineEdit>(w, "txtUserName");
        auto* pass = child<QLineEdit>(w, "txtPassword");
        QTest::keyClicks(user, QStringLiteral("  boss "));
        QTest::keyClicks(pass, QStringLiteral("   "));
        QTest::keyClick(pass, Qt::Key_Return);
        EXPECT_TRUE(w->isVisible());
        // Whether or not the three spaces are still in the box, trimming leaves "pw".
        QTest::keyClicks(pass, QStringLiteral("pw"));
        QTest::keyClick(pass, Qt::Key_Return);
    });
    EXPECT_TRUE(change.showModal());
    EXPECT_EQ(messages->texts(), QStringList{kZeroLengthMessage});
    EXPECT_TRUE(MasterLogin().check(QStringLiteral("boss"), QStringLiteral("pw")));
    EXPECT_FALSE(end->ended());
}
