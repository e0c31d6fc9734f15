// Long work under its window: work of a moment shows nothing, longer work a
// window that says what is done and how far it has come, takes every key
// and click away from the other windows, cannot be closed, and hands back
// what the work threw.
#include "platform/db/connection.h"
#include "platform/longwork.h"
#include "platform/ui/longworkwindow.h"
#include "support/ui/windows.h"
#include "support/xserver.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <condition_variable>
#include <mutex>
#include <sqlite3.h>
#include <thread>

using namespace korvana;
using namespace korvana::testing;

namespace {

class LongWorkWindow : public WindowTest {
protected:
    void TearDown() override { HoldLongWorkForTests(false); }
    // The window of long work, when it is up.
    static QWidget* workWindow()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmLongWork") && w->isVisible())
                return w;
        return nullptr;
    }
};

// A gate the work waits at until the test opens it.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    void pass()
    {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [this] { return open; });
    }
    void release()
    {
        {
            std::lock_guard<std::mutex> lock(m);
            open = true;
        }
        cv.notify_all();
    }
};

} // namespace

TEST_F(LongWorkWindow, WorkRunsOnAThreadOfItsOwnAndLeavesNoWindowBehind)
{
    std::thread::id ranOn;
    RunLongWork(QStringLiteral("Quick work"), [&](WorkProgress& progress) {
        ranOn = std::this_thread::get_id();
        progress.step(QStringLiteral("the only step"), 0, 1);
    });
    EXPECT_NE(ranOn, std::thread::id());
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(LongWorkWindow, LongWorkTellsItsStepsTakesNoKeyElsewhereAndCannotBeClosed)
{
    QDialog other;
    auto* box = new QLineEdit(&other);
    box->setObjectName(QStringLiteral("txtOther"));
    (new QVBoxLayout(&other))->addWidget(box);
    other.show();
    activate(&other);
    box->setFocus();

    Gate first, second;
    struct Seen {
        QString title, step;
        int value = -1, maximum = -1;
    };
    std::vector<Seen> seen;
    bool stillUp = false;
    auto look = [&](QWidget* w) {
        seen.push_back({child<QLabel>(w, "lblWork")->text(), child<QLabel>(w, "lblStep")->text(),
                        child<QProgressBar>(w, "prgWork")->value(), child<QProgressBar>(w, "prgWork")->maximum()});
    };
    QTimer::singleShot(0, [&] {
        // However this ends, the work goes on to its end.
        struct Released {
            Gate &a, &b;
            ~Released()
            {
                a.release();
                b.release();
            }
        } released{first, second};
        // Comes once the work has lasted a moment, and stays while it runs.
        ASSERT_TRUE(QTest::qWaitFor([] { return workWindow() != nullptr; }, kWaitLimitMs));
        QWidget* w = workWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return child<QLabel>(w, "lblStep")->text().startsWith(u"Adding up"); },
                                    kWaitLimitMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == w->windowHandle(); }, kWaitLimitMs));
        look(w);
        screenshot(w, QStringLiteral("long-work"));
        // Keys typed meanwhile (the window system hands them to the window
        // that has the keyboard: the work's) and clicks on the window behind
        // reach nothing there while the work runs.
        for (const char c : {'a', 'b', 'c'})
            QTest::keyClick(QGuiApplication::focusWindow(), c);
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
        QTest::keyClick(other.windowHandle(), 'd');
        QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, box->geometry().center());
        // Escape and closing leave the work's window up.
        QTest::keyClick(w->windowHandle(), Qt::Key_Escape);
        w->close();
        QApplication::processEvents();
        stillUp = workWindow() == w;
        EXPECT_EQ(box->text(), QString());
        first.release();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return child<QLabel>(w, "lblStep")->text().startsWith(u"Indexing"); }, kWaitLimitMs));
        look(w);
        second.release();
    });
    RunLongWork(QStringLiteral("Making the kept totals"), [&](WorkProgress& progress) {
        progress.step(QStringLiteral("Adding up the days"), 0, 2);
        first.pass();
        progress.step(QStringLiteral("Indexing them"), 1, 2);
        second.pass();
    });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].title, QStringLiteral("Making the kept totals"));
    EXPECT_EQ(seen[0].step, QStringLiteral("Adding up the days"));
    EXPECT_EQ(seen[0].value, 0);
    EXPECT_EQ(seen[0].maximum, 2);
    EXPECT_EQ(seen[1].step, QStringLiteral("Indexing them"));
    EXPECT_EQ(seen[1].value, 1);
    EXPECT_TRUE(stillUp);
    // Gone once the work has ended; the window behind takes the keys typed
    // meanwhile, then the keys again.
    EXPECT_EQ(workWindow(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return box->text() == QStringLiteral("abc"); }, kWaitLimitMs))
        << box->text().toStdString();
    QTest::keyClicks(box, QStringLiteral("x"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return box->text() == QStringLiteral("abcx"); }, kWaitLimitMs))
        << box->text().toStdString();
}

// Work a user may leave, asked for by a window's default button: a Return,
// a Space and letters typed while it runs leave nothing; the work ends as
// it would have, and what was typed lands where it was typed for, in the
// order typed, once it has (the Return presses the window's default button
// again, as it would have after the work). Escape, or the Cancel button's
// own letter, leaves the work, and nothing typed beside them is lost.
TEST_F(LongWorkWindow, KeysTypedDuringWorkWaitForTheWindowTheyWereTypedFor)
{
    struct Case {
        const char* what;
        QList<QKeyCombination> keys; // typed while the work's window is up
        bool left;
        const char* box;
        int works; // how many times the default button ran the work
    } cases[] = {
        {"Return and letters", {Qt::Key_Return, Qt::Key_A, Qt::Key_B}, false, "ab", 2},
        {"letters, Space and Return", {Qt::Key_A, Qt::Key_Space, Qt::Key_B, Qt::Key_Return}, false, "a b", 2},
        {"Escape among letters", {Qt::Key_A, Qt::Key_Escape, Qt::Key_B}, true, "ab", 1},
        {"the Cancel button's letter", {Qt::Key_A, Qt::AltModifier | Qt::Key_C}, true, "a", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDialog form;
        auto* box = new QLineEdit(&form);
        box->setObjectName(QStringLiteral("txtName"));
        auto* ok = new QPushButton(QStringLiteral("&OK"), &form);
        ok->setDefault(true);
        auto* lay = new QVBoxLayout(&form);
        lay->addWidget(box);
        lay->addWidget(ok);
        int works = 0, left = 0, ended = 0;
        bool first = true;
        QObject::connect(ok, &QPushButton::clicked, [&] {
            ++works;
            const bool hold = std::exchange(first, false);
            HoldLongWorkForTests(hold);
            if (hold)
                QTimer::singleShot(0, [&] {
                    struct Released {
                        ~Released() { HoldLongWorkForTests(false); }
                    } released;
                    ASSERT_TRUE(QTest::qWaitFor([] {
                        return workWindow() && QGuiApplication::focusWindow() == workWindow()->windowHandle() &&
                               LongWorkWaitingForTests() > 0;
                    }, kWaitLimitMs));
                    for (const QKeyCombination k : c.keys)
                        QTest::keyClick(QGuiApplication::focusWindow(), k.key(), k.keyboardModifiers());
                });
            try {
                RunLongWork(QStringLiteral("Reading the books"), [](WorkProgress&) {}, Leaving::Allowed);
                ++ended;
            } catch (const WorkLeft&) {
                ++left;
            }
        });
        form.show();
        activate(&form);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return box->text() == QLatin1String(c.box) && works == c.works; }, kWaitLimitMs))
            << box->text().toStdString() << " " << works;
        QApplication::processEvents();
        EXPECT_EQ(works, c.works);
        EXPECT_EQ(left, c.left ? 1 : 0);
        EXPECT_EQ(ended, c.works - left);
        EXPECT_EQ(box->text(), QLatin1String(c.box));
        EXPECT_EQ(workWindow(), nullptr);
    }
}

TEST_F(LongWorkWindow, WhatTheWorkThrowsComesBackToTheCaller)
{
    for (const bool held : {false, true}) {
        // Held, the work outlasts the moment and its window comes first.
        HoldLongWorkForTests(held);
        if (held)
            QTimer::singleShot(0, [] {
                EXPECT_TRUE(QTest::qWaitFor([] { return workWindow() != nullptr; }, kWaitLimitMs));
                HoldLongWorkForTests(false);
            });
        try {
            RunLongWork(QStringLiteral("Failing work"), [](WorkProgress&) { throw DbError(QStringLiteral("The disk is full")); });
            ADD_FAILURE() << "nothing was thrown";
        } catch (const DbError& e) {
            EXPECT_EQ(e.text(), QStringLiteral("The disk is full"));
        }
        EXPECT_EQ(workWindow(), nullptr);
    }
}

// A statement of seconds run as long work: the window says what it does, the
// connection refuses any other call meanwhile, the rows it writes are there
// after it, and an engine failure comes back as the statement's own error,
// nothing of it kept and the connection usable after it.
TEST_F(LongWorkWindow, AStatementRunAsLongWorkWritesItsRowsOrFailsAsExecuteWould)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("work.sdb"));
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, "CREATE TABLE T (N INTEGER PRIMARY KEY)", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    }
    Connection c;
    c.open(path);
    HoldLongWorkForTests(true);
    QString shown;
    bool refused = false;
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(QTest::qWaitFor([] { return workWindow() != nullptr; }, kWaitLimitMs));
        if (QWidget* w = workWindow())
            shown = w->findChild<QLabel*>(QStringLiteral("lblWork"))->text();
        try {
            c.scalar(QStringLiteral("SELECT count(*) FROM T"));
        } catch (const DbError&) {
            refused = true;
        }
        HoldLongWorkForTests(false);
    });
    const QString thousand = QStringLiteral(
        "WITH RECURSIVE K(N) AS (SELECT ?1 UNION ALL SELECT N + 1 FROM K WHERE N < 1000) INSERT INTO T SELECT N FROM K");
    EXPECT_EQ(c.executeAsLongWork(QStringLiteral("Counting to a thousand"), thousand, {1}), 1000);
    EXPECT_EQ(shown, QStringLiteral("Counting to a thousand"));
    EXPECT_TRUE(refused);
    EXPECT_EQ(workWindow(), nullptr);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM T")).toInt(), 1000);

    EXPECT_THROW(c.executeAsLongWork(QStringLiteral("Counting again"), thousand, {500}), DbError);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM T")).toInt(), 1000);
    EXPECT_EQ(c.executeAsLongWork(QStringLiteral("Counting on"), thousand, {1001}), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT max(N) FROM T")).toInt(), 1001);
}

// A connection lent to long work takes the work's own calls on the work's
// thread (a print reads its rows through it there), and refuses every call
// of the windows' thread meanwhile; lent again from the work, the inner work
// runs within it, and the connection is the caller's again only once the
// outer work has ended.
TEST_F(LongWorkWindow, ALentConnectionTakesTheWorksOwnCallsAndNoOthers)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lent.sdb"));
    Connection c;
    c.create(path);
    c.execute(QStringLiteral("CREATE TABLE T (N INTEGER PRIMARY KEY)"));
    c.execute(QStringLiteral("INSERT INTO T VALUES (1), (2), (3)"));
    HoldLongWorkForTests(true);
    bool refusedHere = false;
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(QTest::qWaitFor([] { return workWindow() != nullptr; }, kWaitLimitMs));
        try {
            c.scalar(QStringLiteral("SELECT count(*) FROM T"));
        } catch (const DbError&) {
            refusedHere = true;
        }
        HoldLongWorkForTests(false);
    });
    int sum = -1, inner = -1, afterInner = -1;
    std::thread::id outerOn, innerOn;
    c.lendToLongWork(QStringLiteral("Reading what is lent"), [&](sqlite3*, WorkProgress&) {
        outerOn = std::this_thread::get_id();
        sum = c.scalar(QStringLiteral("SELECT sum(N) FROM T")).toInt();
        c.lendToLongWork(QStringLiteral("Reading within"), [&](sqlite3*, WorkProgress&) {
            innerOn = std::this_thread::get_id();
            inner = c.scalar(QStringLiteral("SELECT max(N) FROM T")).toInt();
        }, false, Leaving::Allowed);
        afterInner = c.scalar(QStringLiteral("SELECT min(N) FROM T")).toInt();
    }, false, Leaving::Allowed);
    EXPECT_TRUE(refusedHere);
    EXPECT_NE(outerOn, std::this_thread::get_id());
    EXPECT_EQ(innerOn, outerOn);
    EXPECT_EQ(sum, 6);
    EXPECT_EQ(inner, 3);
    EXPECT_EQ(afterInner, 1); // still lent to the work after the inner lending
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM T")).toInt(), 3);
}

// Under X, typed by the X server's own keyboard (longwork_x): the Return
// and letters made in one burst with the key that starts the work, before
// its window comes, and those made once it is up, leave nothing; each lands
// where it was typed for once the work has ended, whichever way the X
// server's focus moves.
TEST(LongWorkUnderX, KeysMadeBeforeAndWhileTheWorksWindowIsUpLeaveNothing)
{
    for (const auto& [focus, name] : {std::pair{XFocus::ByProgram, "no window manager"},
                                      std::pair{XFocus::LateByWm, "a late window manager"},
                                      std::pair{XFocus::KeptByWm, "the focus kept on the first window"}}) {
        SCOPED_TRACE(name);
        const XRun run = RunOnOwnXServer(QStringLiteral(KORVANA_LONGWORK_X), {}, kXRunLimitMs, focus);
        EXPECT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QStringLiteral("box=abcd works=3 left=0 window=came"))) << run.output.toStdString();
    }
}
