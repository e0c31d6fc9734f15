// Keys made in one burst reach the program in the order made, each to the
// window that has the keyboard in the program when it is handled, whatever
// the window system's focus: a key that opens a modal window has the keys
// after it go to that window, not dropped as keys for a blocked window; a
// key for a window that is gone goes to the window that has the keyboard;
// the toolkit's focus follows that window where the window system's stays
// behind; and no key waits longer than the delivery's limit.
//
// The window system's side is played here: each key is a byte, handed to the
// delivery as the window system hands keys over (a whole batch before any of
// them is handled), and a key the delivery lets through is handled by the
// window the toolkit routes it to: the one its focus is on, else the one the
// key is addressed to.
#include "platform/ui/keydelivery.h"
#include "support/waits.h"
#include "support/xserver.h"

#include <QApplication>
#include <QProcess>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace korvana {
namespace {

struct Handled {
    char key;
    QWindow* by;
    bool operator==(const Handled&) const = default;
};

class FakeWindowSystem : public KeySender {
public:
    explicit FakeWindowSystem(QWindow* focused) : focus(focused), delivery(*this) {}

    // A batch of keys made while `to` had the window system's focus, routed
    // before any is handled.
    void make(const QByteArray& keys, QWindow* to)
    {
        std::vector<std::pair<char, QWindow*>> through;
        for (char k : keys)
            if (!delivery.take(to, false, QByteArray(1, k)))
                through.push_back({k, routed(to)});
        for (auto [k, by] : through)
            handle(k, by);
    }

    void sendAgain(const QByteArray& key, QWindow* to) override
    {
        // It comes back in a later batch; whatever has happened to `to` by then.
        QPointer<QWindow> addressed = to;
        QTimer::singleShot(0, [this, key, addressed] {
            QWindow* reaches = addressed && addressed->isVisible() ? addressed.data() : nullptr;
            if (!delivery.take(reaches, true, key))
                handle(key[0], routed(reaches));
        });
    }

    QWindow* focusWindow() const override { return focus; }
    void giveKeyboardTo(QWindow* to) override
    {
        if (toolkitFollows && ++told > lateBy)
            focus = to;
    }

    QWindow* routed(QWindow* addressed) const { return focus ? focus.data() : addressed; }

    void handle(char key, QWindow* by)
    {
        handled.push_back({key, by});
        if (onKey)
            onKey(key);
    }

    QPointer<QWindow> focus;   // the toolkit's focus, as the window system told it
    bool toolkitFollows = true; // the toolkit takes the focus it is given
    int lateBy = 0;             // only once told this many times before (round trips of a loaded machine)
    int told = 0;
    std::function<void(char)> onKey;
    std::vector<Handled> handled;
    KeyDelivery delivery;
};

class KeyDeliveryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        main.resize(300, 200);
        main.show();
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main, korvana::testing::kWaitLimitMs));
        picker.setWindowModality(Qt::ApplicationModal);
        picker.resize(200, 100);
    }
    void TearDown() override { picker.hide(); }

    // Waits until every key has been handled or the delivery gives up.
    void settle(FakeWindowSystem& ws, std::size_t keys)
    {
        (void)QTest::qWaitFor([&] { return ws.handled.size() >= keys && !ws.delivery.busy(); },
                              korvana::testing::kWaitLimitMs);
    }

    QWindow* mainWindow() { return main.windowHandle(); }
    QWindow* pickerWindow() { return picker.windowHandle(); }

    QWidget main;
    QDialog picker{&main}; // as the program's pick lists, a window of the window they serve
};

TEST_F(KeyDeliveryTest, KeysAfterOneThatOpensAModalWindowGoToItInTheOrderMade)
{
    FakeWindowSystem ws(mainWindow());
    // Enter ('\r') opens the pick list on the main window and closes it on the pick list.
    ws.onKey = [&](char k) {
        if (k != '\r')
            return;
        if (picker.isVisible())
            picker.hide();
        else
            picker.show();
    };
    ws.make("ab\rxy\rc\rz", mainWindow());
    settle(ws, 9);
    QWindow* m = mainWindow();
    QWindow* p = pickerWindow();
    const std::vector<Handled> expected{{'a', m}, {'b', m}, {'\r', m}, {'x', p}, {'y', p},
                                        {'\r', p}, {'c', m}, {'\r', m}, {'z', p}};
    EXPECT_EQ(ws.handled, expected);
}

TEST_F(KeyDeliveryTest, AKeyForAWindowThatIsGoneGoesToTheWindowThatHasTheKeyboard)
{
    FakeWindowSystem ws(mainWindow());
    ws.make("q", nullptr);
    settle(ws, 1);
    ASSERT_EQ(ws.handled.size(), 1u);
    EXPECT_EQ(ws.handled[0], (Handled{'q', mainWindow()}));
}

TEST_F(KeyDeliveryTest, KeysComingBackToAWindowNowBlockedWaitForTheModalWindow)
{
    FakeWindowSystem ws(mainWindow());
    // The pick list opens from outside the keys (a window the program opens
    // by itself) while the second key is on its way back to the main window.
    bool opened = false;
    ws.onKey = [&](char k) {
        if (k == 'a' && !opened) {
            opened = true;
            QTimer::singleShot(0, [&] { picker.show(); });
        }
    };
    ws.make("abc", mainWindow());
    settle(ws, 3);
    ASSERT_EQ(ws.handled.size(), 3u);
    EXPECT_EQ(ws.handled[0], (Handled{'a', mainWindow()}));
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(ws.handled[i].key, "abc"[i]);
        EXPECT_NE(ws.handled[i].by, mainWindow()) << "a key for a blocked window is never dropped there";
    }
}

TEST_F(KeyDeliveryTest, NoKeyWaitsLongerThanTheLimitWhereTheToolkitsFocusCannotFollow)
{
    // The pick list is up; the toolkit's focus stays on the main window
    // beneath it whatever it is told. The keys wait, in their order, until
    // they have waited the limit, and then go as the toolkit routes them.
    qint64 now = 0;
    SetKeyDeliveryClockForTests([&] { return now; });
    FakeWindowSystem ws(mainWindow());
    ws.toolkitFollows = false;
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker, korvana::testing::kWaitLimitMs));
    ws.make("abc", mainWindow());
    QTest::qWait(50);
    EXPECT_TRUE(ws.handled.empty()) << "within the limit the keys wait for the pick list";
    EXPECT_TRUE(ws.delivery.busy());
    now = KeyDelivery::kLongestWaitMs + 1;
    settle(ws, 3);
    SetKeyDeliveryClockForTests(nullptr);
    std::string order;
    for (const Handled& h : ws.handled)
        order += h.key;
    EXPECT_EQ(order, "abc");
    EXPECT_FALSE(ws.delivery.busy());
}

TEST_F(KeyDeliveryTest, KeysWaitForAWindowWhoseFocusIsOnItsWayHoweverLongTheMachineTakes)
{
    // The pick list is up and the toolkit's focus follows it a few round
    // trips late, while more than the limit has gone by on the clock: a
    // machine loaded far beyond its cores turns its event loop a few times a
    // second. Every key still lands in the pick list, none in the window
    // beneath.
    qint64 now = 0;
    SetKeyDeliveryClockForTests([&] { return now; });
    FakeWindowSystem ws(mainWindow());
    ws.lateBy = 3;
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker, korvana::testing::kWaitLimitMs));
    ws.make("abc", mainWindow());
    now = KeyDelivery::kLongestWaitMs + 1;
    settle(ws, 3);
    SetKeyDeliveryClockForTests(nullptr);
    const std::vector<Handled> expected{{'a', pickerWindow()}, {'b', pickerWindow()}, {'c', pickerWindow()}};
    EXPECT_EQ(ws.handled, expected);
}

} // namespace
} // namespace korvana

namespace korvana {
namespace {

using namespace korvana::testing;

// keyburst_x run on an X server of its own: every key where it was typed
// for, the main window with the X server's focus after each pick list.
void burstLandsAsTyped(const QStringList& args, XFocus focus)
{
    const XRun run = RunOnOwnXServer(QStringLiteral(KORVANA_KEYBURST_X), args, kXRunLimitMs, focus);
    EXPECT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("main=abc picks=xy,z focus=main,main fell=no"))) << run.output.toStdString();
}

// The whole road on a real X server: keys made in one burst by the server's
// own keyboard, through a modal pick list that the keys themselves open and
// close, each land where it would have landed typed key by key: with no
// window manager, with one that gives the pick list the keyboard at once or
// late, and with one that keeps the X server's focus on the main window
// while the pick list is up (every key lands there too, none left waiting).
// And a pick list that closes gives the X server's focus back to the main
// window as it goes, not a moment later as a window manager would: a key
// made then goes to the main window, not to whatever is under the pointer;
// the focus never falls to no window.
TEST(KeyDeliveryOnX, ABurstThroughModalPickListsLandsAsTypedKeyByKey)
{
    for (const auto& [focus, name] : {std::pair{XFocus::ByProgram, "no window manager"},
                                      std::pair{XFocus::LateByWm, "a late window manager"},
                                      std::pair{XFocus::KeptByWm, "the focus kept on the main window"}}) {
        SCOPED_TRACE(name);
        burstLandsAsTyped({}, focus);
    }
}

// A window manager may give a window the X server's focus at any moment
// until the window is gone: one that shows a window late gives it the focus
// late, by when a burst may have had the program close it. Played here by a
// stand-in that gives each pick list the focus as the program hides it,
// after the program has looked where the focus is: the main window has it
// once each pick list is gone all the same, and it never falls to no window
// (where the keys made meanwhile would reach no program).
TEST(KeyDeliveryOnX, APickListGivenTheFocusAsItClosesLeavesItToTheWindowBeneath)
{
    for (const auto& [focus, name] : {std::pair{XFocus::ByProgram, "no window manager"},
                                      std::pair{XFocus::KeptByWm, "the focus kept on the main window"}}) {
        SCOPED_TRACE(name);
        burstLandsAsTyped({QStringLiteral("--focus-as-it-hides")}, focus);
    }
}

} // namespace
} // namespace korvana
