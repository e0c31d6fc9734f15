// A failure that escapes a slot of a real window ends at the top: one message
// box with its text, any save still open beneath it undone, and the event
// loop and the window go on.
#include "core/appstate.h"
#include "core/ui/application.h"
#include "core/ui/frm_lockscreen.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/saveguard.h"
#include "support/fixture.h"
#include "support/ui/windows.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace korvana;
using namespace korvana::testing;

namespace {

const QString kStopped =
    QStringLiteral("\n\nWhat was being done has stopped; anything it had not finished saving was undone.");

class EscapedFailures : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        App().ScreenUnlockPassword = QStringLiteral("secret"); // the clicks below never unlock
        window = std::make_unique<frmLockScreen>();
        window->show();
        ok = window->findChild<QPushButton*>();
        box = window->findChild<QLineEdit*>(QStringLiteral("txtPassword"));
        ASSERT_TRUE(ok && box);
    }
    void TearDown() override
    {
        window.reset();
        CompanyTest::TearDown();
    }
    static qint64 areas() { return DataEnv().Connection1().scalar(QStringLiteral("SELECT count(*) FROM Area")).toLongLong(); }
    // True when a timer started now still fires: the event loop runs.
    static bool loopRuns()
    {
        bool fired = false;
        QTimer::singleShot(10, [&] { fired = true; });
        return QTest::qWaitFor([&] { return fired; }, kWaitLimitMs);
    }
    // The window still takes keys.
    void typeStillWorks()
    {
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, QStringLiteral("abc"));
        EXPECT_EQ(box->text(), QStringLiteral("abc"));
    }

    std::unique_ptr<frmLockScreen> window;
    QPushButton* ok = nullptr;
    QLineEdit* box = nullptr;
};

TEST_F(EscapedFailures, AFailureFromASlotIsShownOnceAndTheProgramGoesOn)
{
    int clicks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] {
        ++clicks;
        throw DbError(QStringLiteral("The ledger 'Cash' could not be read."));
    });
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("The ledger 'Cash' could not be read.") + kStopped});
    ASSERT_EQ(messages->asked().size(), 1);
    EXPECT_EQ(messages->asked()[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(loopRuns());
    typeStillWorks();

    // A second failure later is shown as well; one that is no error of ours has a text of its own.
    QObject::disconnect(ok, &QPushButton::clicked, nullptr, nullptr);
    QObject::connect(ok, &QPushButton::clicked, [] { throw 42; });
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(messages->texts().value(1), QStringLiteral("An unexpected error occurred.") + kStopped);
    EXPECT_TRUE(loopRuns());
}

TEST_F(EscapedFailures, ASaveStillOpenBeneathTheFailureIsUndoneAndCannotCommit)
{
    const qint64 before = areas();
    QString commitRefused;
    QObject::connect(ok, &QPushButton::clicked, [&] {
        Connection& c = DataEnv().Connection1();
        SaveGuard g(c);
        c.execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES (901, 'Khanna')"));
        // A window the save waits on (as a question box would) meets a failure.
        QEventLoop waiting;
        QTimer::singleShot(0, [] { throw DbError(QStringLiteral("The disk went away.")); });
        QTimer::singleShot(20, &waiting, &QEventLoop::quit);
        waiting.exec();
        try {
            c.execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES (902, 'Moga')"));
            g.commit();
        } catch (const DbError& e) {
            commitRefused = e.text();
        }
    });
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("The disk went away.") + kStopped});
    EXPECT_TRUE(commitRefused.contains(QStringLiteral("The disk went away."))) << commitRefused.toStdString();
    EXPECT_EQ(areas(), before); // neither row: the first undone, the second refused
    EXPECT_TRUE(DataEnv().Connection1().autocommit());
    EXPECT_EQ(DataEnv().Connection1().guardDepth(), 0);
    // The next save works as ever.
    {
        SaveGuard g(DataEnv().Connection1());
        DataEnv().Connection1().execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES (903, 'Ropar')"));
        g.commit();
    }
    EXPECT_EQ(areas(), before + 1);
    EXPECT_TRUE(loopRuns());
}

TEST_F(EscapedFailures, TheRealMessageBoxShowsTheFailureAndEnterClosesIt)
{
    messages.reset(); // the real box
    QStringList texts;
    WindowHelpers::whenModal<QMessageBox>([&](QMessageBox* box) {
        texts << box->text();
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        WindowHelpers::screenshot(box, QStringLiteral("escaped-failure"));
        QTest::keyClick(box, Qt::Key_Return);
    });
    QObject::connect(ok, &QPushButton::clicked, [] { throw DbError(QStringLiteral("The item 'Rice' is locked.")); });
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(texts, QStringList{QStringLiteral("The item 'Rice' is locked.") + kStopped});
    EXPECT_EQ(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()), nullptr);
    EXPECT_TRUE(loopRuns());
    typeStillWorks();
}

} // namespace
