// Keys made in one burst reach the program in the order made, each to the
// window that takes the keyboard when it is handled: a key that opens a modal
// window has the keys after it go to that window, not dropped as keys for a
// blocked window; a key for a window that is gone goes to the window that
// has the keyboard; and keys do not wait for ever on a window system whose
// focus never follows the program's.
//
// The window system's side is played here: each key is a byte, handed to the
// delivery as the window system hands keys over (a whole batch before any of
// them is handled), and a key the delivery lets through is handled by the
// window it reached.
#include "platform/ui/keydelivery.h"
#include "onxvfb.h"

#include <QApplication>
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
    FakeWindowSystem() : delivery(*this) {}

    // A batch of keys made while `to` had the keyboard, routed before any is handled.
    void make(const QByteArray& keys, QWindow* to)
    {
        std::vector<char> through;
        for (char k : keys)
            if (!delivery.take(to, false, QByteArray(1, k)))
                through.push_back(k);
        for (char k : through)
            handle(k, to);
    }

    void sendAgain(const QByteArray& key, QWindow* to) override
    {
        // It comes back in a later batch; whatever has happened to `to` by then.
        QPointer<QWindow> addressed = to;
        QTimer::singleShot(0, [this, key, addressed] {
            QWindow* reaches = addressed && addressed->isVisible() ? addressed.data() : nullptr;
            if (!delivery.take(reaches, true, key))
                handle(key[0], reaches);
        });
    }

    bool readyFor(QWindow*) const override { return focusFollows; }

    void handle(char key, QWindow* by)
    {
        handled.push_back({key, by});
        if (onKey)
            onKey(key);
    }

    bool focusFollows = true;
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
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        picker.setWindowModality(Qt::ApplicationModal);
        picker.resize(200, 100);
    }
    void TearDown() override { picker.hide(); }

    // Waits until every key has been handled or the delivery gives up.
    void settle(FakeWindowSystem& ws, std::size_t keys)
    {
        (void)QTest::qWaitFor([&] { return ws.handled.size() >= keys && !ws.delivery.busy(); }, 5000);
    }

    QWindow* mainWindow() { return main.windowHandle(); }
    QWindow* pickerWindow() { return picker.windowHandle(); }

    QWidget main;
    QDialog picker{&main}; // as the program's pick lists, a window of the window they serve
};

TEST_F(KeyDeliveryTest, KeysAfterOneThatOpensAModalWindowGoToItInTheOrderMade)
{
    FakeWindowSystem ws;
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
    FakeWindowSystem ws;
    ws.make("q", nullptr);
    settle(ws, 1);
    ASSERT_EQ(ws.handled.size(), 1u);
    EXPECT_EQ(ws.handled[0], (Handled{'q', mainWindow()}));
}

TEST_F(KeyDeliveryTest, KeysComingBackToAWindowNowBlockedWaitForTheModalWindow)
{
    FakeWindowSystem ws;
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

TEST_F(KeyDeliveryTest, KeysDoNotWaitForEverWhereTheWindowSystemsFocusNeverFollows)
{
    FakeWindowSystem ws;
    ws.focusFollows = false;
    ws.make("abc", mainWindow());
    settle(ws, 3);
    std::string order;
    for (const Handled& h : ws.handled)
        order += h.key;
    EXPECT_EQ(order, "abc");
    EXPECT_FALSE(ws.delivery.busy());
}

} // namespace
} // namespace korvana

namespace korvana {
namespace {

// The whole road on a real X server: keys made in one burst by the server's
// own keyboard, through a modal pick list that the keys themselves open and
// close, each land where it would have landed typed key by key.
TEST(KeyDeliveryOnX, ABurstThroughModalPickListsLandsAsTypedKeyByKey)
{
    const testing::XvfbRun run = testing::RunOnXvfb(QStringLiteral(KORVANA_KEYBURST_X));
    ASSERT_TRUE(run.failure.isEmpty()) << run.failure.toStdString();
    const QString& out = run.output;
    EXPECT_EQ(run.exitCode, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("main=abc picks=xy,z"))) << out.toStdString();
}

} // namespace
} // namespace korvana
