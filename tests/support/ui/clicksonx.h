#pragma once
// Clicks a test makes with a real X server's pointer (support/xkeys.h),
// aimed where the X server shows a control and followed into the program.
// A window's place as the toolkit keeps it is where it last asked for it:
// under a window manager the window stands there only once the manager has
// done the move and told it, and on a busy machine that is late. So a click
// is aimed only once the server itself says where the window is (a round
// trip on the toolkit's own connection, after every request it made), that
// place is the toolkit's, the window is exposed and no other window covers
// the point; and it counts as done only once the program has handed the
// press and the release to its widgets. Every wait ends on what it waits
// for; its limit only turns a click that never lands into a failure.
// For programs run on an X server of their own; they link xcb.
#include "support/xkeys.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <xcb/xcb.h>

namespace korvana::testing {

// How long a control must stand in one place on the screen before a click
// is aimed at it.
inline constexpr int kStillMs = 300;

namespace clicksonx_detail {

inline xcb_connection_t* toolkitConnection()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

inline xcb_window_t rootOf(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

// Where (x, y) of `from` stands in `to`, and the child of `to` there (the
// one on top): asked of the server.
struct Translated {
    bool ok = false;
    QPoint at;
    xcb_window_t child = XCB_NONE;
};
inline Translated translate(xcb_connection_t* c, xcb_window_t from, xcb_window_t to, int x, int y)
{
    Translated t;
    auto* r = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, from, to, static_cast<int16_t>(x), static_cast<int16_t>(y)), nullptr);
    if (!r)
        return t;
    t.ok = r->same_screen;
    t.at = QPoint(r->dst_x, r->dst_y);
    t.child = r->child;
    std::free(r);
    return t;
}

inline xcb_window_t parentOf(xcb_connection_t* c, xcb_window_t w)
{
    auto* r = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
    if (!r)
        return XCB_NONE;
    const xcb_window_t parent = r->parent;
    std::free(r);
    return parent;
}

} // namespace clicksonx_detail

// Where `at` of `w` stands on the X server's screen, once the server shows
// it there: `w` visible, its window exposed, the window's place on the
// server the one the toolkit maps through (no move still on its way to or
// from the window manager), the point inside the window and on no other
// window. Empty until then; `why` then says what is not so yet.
inline std::optional<QPoint> ShownOnXScreen(QWidget* w, const QPoint& at, std::string* why = nullptr)
{
    using namespace clicksonx_detail;
    const auto text = [](const QPoint& p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); };
    const auto notYet = [why](const std::string& what) {
        if (why)
            *why = what;
        return std::optional<QPoint>();
    };
    QWidget* top = w->window();
    QWindow* handle = top->windowHandle();
    xcb_connection_t* c = toolkitConnection();
    if (!c || !w->isVisible() || !handle || !handle->isExposed())
        return notYet("not shown, or its window not exposed");
    const xcb_window_t win = xcb_window_t(top->winId());
    const xcb_window_t root = rootOf(c);
    // A round trip: the server has done each request the toolkit made before.
    const Translated placed = translate(c, win, root, 0, 0);
    const QPoint kept = top->mapToGlobal(QPoint(0, 0));
    if (!placed.ok || placed.at != kept)
        return notYet("its window stands at " + text(placed.at) + " on the server, at " + text(kept) +
                      " for the toolkit");
    const QPoint inTop = w->mapTo(top, at);
    if (!top->rect().contains(inTop))
        return notYet("the point " + text(inTop) + " is outside its window");
    const QPoint onScreen = placed.at + inTop;
    // The window on top there is this one, or the frame a window manager put it in.
    const xcb_window_t onTop = translate(c, root, root, onScreen.x(), onScreen.y()).child;
    for (xcb_window_t x = win; x != XCB_NONE && x != root; x = parentOf(c, x))
        if (x == onTop)
            return onScreen;
    return notYet("another window (" + std::to_string(onTop) + ") is on top of its window (" + std::to_string(win) +
                  ") there");
}

// What a click of the X server's pointer did in the program while it
// lives: the button events the server handed it (as the toolkit reads
// them), and the presses and releases the toolkit handed its windows, where
// the program's own filters meet them (a refusal may take a press there,
// before any control sees it).
class ClickFollowed : public QObject, public QAbstractNativeEventFilter {
public:
    ClickFollowed()
    {
        qApp->installNativeEventFilter(this);
        qApp->installEventFilter(this); // the last installed: sees each event before the program's own filters
    }
    ~ClickFollowed() override
    {
        qApp->removeEventFilter(this);
        qApp->removeNativeEventFilter(this);
    }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if (type != "xcb_generic_event_t" || (e->response_type & 0x80))
            return false;
        const std::uint8_t kind = e->response_type & 0x7f;
        // The toolkit reads the pointer through the X input extension (its
        // event 5), a server without it as a core event.
        releasesFromServer += kind == XCB_BUTTON_RELEASE ||
                              (kind == XCB_GE_GENERIC && reinterpret_cast<const xcb_ge_generic_event_t*>(e)->event_type == 5);
        return false;
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!o->isWindowType() || !e->spontaneous())
            return false;
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
            pressedIn = static_cast<QWindow*>(o);
            pressedAt = static_cast<QMouseEvent*>(e)->position().toPoint();
        } else if (e->type() == QEvent::MouseButtonRelease) {
            ++releasedInWindows;
        }
        return false;
    }
    int releasesFromServer = 0;
    QPointer<QWindow> pressedIn;
    QPoint pressedAt;
    int releasedInWindows = 0;
};

// A click of the X server's pointer at `at` of `w` once the server shows it
// there (ShownOnXScreen): `button` 1 handed to the program's window, pressed
// on `w` and let go; the wheel's steps 4 and 5 read by the program. `at` is
// asked anew at each look, as a control's place within `w` (a list's row)
// may change until its window is laid out. A click that cannot be aimed,
// lands elsewhere or is never handled is a failure; false then.
inline bool ClickShownOnX(QWidget* w, const std::function<QPoint()>& at, unsigned button = 1)
{
    const QPointer<QWidget> target = w;
    const std::string name = w->objectName().toStdString();
    std::optional<QPoint> onScreen;
    std::string why = "it is gone";
    // A person clicks on what has stood still: a window manager may still
    // move or size the window, and its layout move the control, after a
    // first look found it in place (late on a loaded machine).
    struct Place {
        QPoint point;
        QRect window, control;
        bool operator==(const Place&) const = default;
    };
    std::optional<Place> seen;
    QElapsedTimer still;
    const auto standsStill = [&] {
        if (!target || !(onScreen = ShownOnXScreen(target, at(), &why))) {
            seen.reset();
            return false;
        }
        QWidget* top = target->window();
        const Place now{*onScreen, top->geometry(), QRect(target->mapTo(top, QPoint(0, 0)), target->size())};
        if (seen != now) {
            seen = now;
            still.start();
            why = "it still moved";
            return false;
        }
        return still.elapsed() >= kStillMs;
    };
    if (!QTest::qWaitFor(standsStill, kXWaitLimitMs)) {
        ADD_FAILURE() << name << " was never shown where a click could reach it: " << why;
        return false;
    }
    ClickFollowed followed;
    ClickOnXScreen(onScreen->x(), onScreen->y(), button);
    const bool wheel = button == 4 || button == 5;
    if (!QTest::qWaitFor([&] { return followed.releasesFromServer >= 1 && (wheel || followed.releasedInWindows >= 1); },
                         kXWaitLimitMs)) {
        ADD_FAILURE() << "a click on " << name << " made and never handled";
        return false;
    }
    if (wheel)
        return true;
    QWidget* top = target ? target->window() : nullptr;
    const bool onTarget = top && followed.pressedIn == top->windowHandle() &&
                          target->rect().contains(target->mapFrom(top, followed.pressedAt));
    if (!onTarget)
        ADD_FAILURE() << "the click aimed at " << name << " was pressed elsewhere: "
                      << (followed.pressedIn ? followed.pressedIn->objectName().toStdString() : "in no window") << " at "
                      << followed.pressedAt.x() << "," << followed.pressedAt.y();
    return onTarget;
}

} // namespace korvana::testing
