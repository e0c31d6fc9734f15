#include "keydelivery.h"

#include "ownaccord.h"
#include "paceclock.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace korvana {

namespace {

PaceClock& paceClock()
{
    static PaceClock c;
    return c;
}

qint64 nowMs() { return paceClock().now(); }

// As the toolkit blocks windows: a modal window blocks every window but
// itself and those it opened; a window modal only to its own parents blocks
// those. Pop-ups and tooltips are never blocked.
bool blockedByModal(const QWindow* window)
{
    const QWindow* top = window;
    while (top->parent())
        top = top->parent();
    if (top->type() == Qt::Popup || top->type() == Qt::ToolTip)
        return false;
    const QWindow* modal = QGuiApplication::modalWindow();
    if (!modal || modal == top || modal->isAncestorOf(top, QWindow::IncludeTransients))
        return false;
    if (modal->modality() == Qt::WindowModal)
        return top->isAncestorOf(modal, QWindow::IncludeTransients);
    return true;
}

// The window a key goes to: the one that has the keyboard in the program;
// where none has it, the window the key was addressed to, when it can take it.
QWindow* targetOf(QWindow* addressed)
{
    if (QWindow* keyboard = KeyboardWindow())
        return keyboard;
    return TakesKeys(addressed) ? addressed : nullptr;
}

} // namespace

bool TakesKeys(const QWindow* window) { return window && window->isVisible() && !blockedByModal(window); }

QWindow* KeyboardWindow()
{
    QWidget* w = QApplication::activeModalWidget();
    if (!w)
        w = QApplication::activeWindow();
    QWindow* h = w ? w->windowHandle() : QGuiApplication::focusWindow();
    // The active window closed (the window system has not said yet which
    // window has the keyboard now): the window it was opened over.
    while (h && !h->isVisible())
        h = h->transientParent();
    return h;
}

void SetKeyDeliveryClockForTests(std::function<qint64()> msecs) { paceClock().setForTests(std::move(msecs)); }

// ---------------------------------------------------------------- delivery

KeyDelivery::KeyDelivery(KeySender& sender, QObject* parent) : QObject(parent), sender_(sender) {}

KeyDelivery::~KeyDelivery() = default;

bool KeyDelivery::busy() const { return !waiting_.empty() || onItsWay_.has_value(); }

bool KeyDelivery::waitedOut(const Wait& wait) const
{
    return nowMs() - wait.since > kLongestWaitMs && wait.looks >= kMostLooks;
}

bool KeyDelivery::take(QWindow* addressed, bool again, const QByteArray& key)
{
    Wait wait{nowMs(), 0};
    if (again && onItsWay_) {
        wait = *onItsWay_;
        onItsWay_.reset();
    }
    // A key made after keys that wait waits behind them. The one coming back
    // was made before all that wait (one is on its way at a time).
    const bool behind = !again && busy();
    // The toolkit hands a key to the window that has its focus, else to the
    // window the key is addressed to; it lands where it belongs when that is
    // the window that has the keyboard and the toolkit's focus is on it.
    QWindow* focus = sender_.focusWindow();
    QWindow* target = targetOf(addressed);
    const bool lands = target && focus == target;
    const bool waitedTooLong = waitedOut(wait);
    if (!behind && !passed_ && (lands || waitedTooLong)) {
        // The toolkit routes every key of a batch before it handles one: the
        // next key goes on once this one has been handled, from the event loop.
        passed_ = true;
        QTimer::singleShot(0, this, [this] {
            passed_ = false;
            sendSoon(0);
        });
        return false;
    }
    const Waiting w{key, addressed, wait};
    if (again) {
        waiting_.push_front(w);
        // Handed over to a window that still did not take it: again a
        // moment later, until the wait runs out.
        sendSoon(passed_ ? 0 : 5);
    } else {
        waiting_.push_back(w);
        sendSoon(0);
    }
    return true;
}

void KeyDelivery::sendSoon(int ms)
{
    if (sendQueued_)
        return;
    sendQueued_ = true;
    QTimer::singleShot(ms, this, [this] { sendNext(); });
}

void KeyDelivery::sendNext()
{
    sendQueued_ = false;
    // The key that went on is handled first; the key on its way comes back first.
    if (waiting_.empty() || onItsWay_ || passed_)
        return;
    // A turn of the event loop in which every key waiting looked for its window.
    for (Waiting& k : waiting_)
        ++k.wait.looks;
    const Waiting& w = waiting_.front();
    QWindow* to = targetOf(w.addressed);
    if (!to && !waitedOut(w.wait)) {
        sendSoon(5); // no window takes the keyboard yet
        return;
    }
    // The toolkit's focus follows the window that has the keyboard in the
    // program, not the window system's focus, which may never follow.
    if (to && sender_.focusWindow() != to)
        sender_.giveKeyboardTo(to);
    // One at a time: it comes back by itself, and goes on once the one
    // before has been handled.
    const QByteArray key = w.key;
    onItsWay_ = w.wait;
    waiting_.pop_front();
    sender_.sendAgain(key, to);
}

// -------------------------------------------------------------------- X11

namespace {

// Events handed over again carry this in a byte the protocol leaves unused,
// and come back marked as sent by a client (ours).
constexpr std::uint8_t kAgainMark = 0xA5;

class XKeys : public QObject, public QAbstractNativeEventFilter, public KeySender {
public:
    explicit XKeys(xcb_connection_t* connection)
        : connection_(connection), root_(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root), delivery_(*this)
    {
    }

    // A window that hides (closes) while the X server's focus is in the
    // program (on one of its windows, or fallen to none) hands it to the
    // window it was opened over, in the same batch of requests as its own
    // unmapping. Left to the X server, a focus on the window going goes to no
    // window of the program until someone gives it back (a window manager,
    // late), and the keys made meanwhile go to whatever window is under the
    // pointer, or nowhere. Not only when the window has the focus now: a
    // window manager gives a window the focus as it shows it, late on a busy
    // desktop, by when a burst may have opened the window and be closing it;
    // a focus it gives between this look and the unmapping would be left on
    // the window as it goes. Handed over with the unmapping, it is the
    // window manager's that comes first (and is moved on) or after (and
    // finds the window gone).
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->isWindowType() && !static_cast<QWindow*>(o)->parent())
            connect(static_cast<QWindow*>(o), &QWindow::visibleChanged, this, &XKeys::visibleChanged, Qt::UniqueConnection);
        return false;
    }

    // Told as the window hides, before the toolkit unmaps it.
    void visibleChanged(bool visible)
    {
        auto* w = qobject_cast<QWindow*>(sender());
        // Pop-ups and tooltips pass the window manager by: it never gives
        // them the focus. A window still waiting for the user to come back
        // from another program has no keyboard to hand on.
        if (visible || !w || !w->handle() || w->type() == Qt::Popup || w->type() == Qt::ToolTip || standsUnder(w) ||
            w->property(kWaitsForTheUser).toBool())
            return;
        QWindow* beneath = w->transientParent();
        while (beneath && !beneath->isVisible())
            beneath = beneath->transientParent();
        if (!beneath || !beneath->handle())
            return;
        // Not sent yet: it goes with the unmapping, which follows at once.
        handTo(beneath, false);
    }

    // Gives the X server's focus to `to` only while it is in the program: on
    // one of its windows (or the frame a window manager put one in), or
    // fallen to none (to the root window, or to the window manager's own
    // window, where a manager puts it while no window has it). A focus the
    // user gave another program (an xterm clicked into while a message
    // stood on screen) stays there. `now`: asked of the toolkit at once (a
    // window manager is asked, where one runs); else set with the next
    // requests sent (the unmapping of a window that hides).
    bool handTo(QWindow* to, bool now)
    {
        if (!inTheProgram(xFocusNow()))
            return false; // another program's window has it
        if (now)
            to->requestActivate();
        else
            xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, xcb_window_t(to->winId()), XCB_CURRENT_TIME);
        return true;
    }

    bool keyboardElsewhere() const { return !inTheProgram(xFocusNow()); }

    bool inTheProgram(xcb_window_t focus) const
    {
        return focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT || focus == root_ || windowOf(focus) ||
               focus == managersOwnWindow() || frameOfOurs(focus);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const std::uint8_t kind = event->response_type & 0x7f;
        if (kind == XCB_FOCUS_IN || kind == XCB_FOCUS_OUT) {
            followFocus(static_cast<const xcb_focus_in_event_t*>(message), kind == XCB_FOCUS_IN);
            return false;
        }
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        auto* key = static_cast<xcb_key_press_event_t*>(message);
        const bool again = (event->response_type & 0x80) && key->pad0 == kAgainMark;
        QWindow* addressed = windowOf(key->event);
        if (delivery_.take(addressed, again, QByteArray(static_cast<const char*>(message), sizeof *key)))
            return true;
        // The toolkit drops a key whose own window is gone, wherever its
        // focus is: it goes to the window that has the focus.
        if (!addressed)
            if (QWindow* focus = windowOf(focus_))
                key->event = xcb_window_t(focus->winId());
        return false;
    }

    void sendAgain(const QByteArray& key, QWindow* to) override
    {
        xcb_key_press_event_t e;
        std::memcpy(&e, key.constData(), sizeof e);
        e.response_type &= 0x7f;
        if (to)
            e.event = xcb_window_t(to->winId());
        else if (!windowOf(e.event))
            return dropped(key);
        e.child = XCB_NONE;
        e.pad0 = kAgainMark;
        send(e.event, reinterpret_cast<const char*>(&e));
    }

    QWindow* focusWindow() const override { return windowOf(focus_); }

    void giveKeyboardTo(QWindow* to) override
    {
        // What the X server sends when its focus comes to the window: the
        // toolkit routes the keys after it there and makes it active.
        xcb_focus_in_event_t e{};
        e.response_type = XCB_FOCUS_IN;
        e.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
        e.event = xcb_window_t(to->winId());
        e.mode = XCB_NOTIFY_MODE_NORMAL;
        send(e.event, reinterpret_cast<const char*>(&e));
    }

    bool busy() const { return delivery_.busy(); }

private:
    // With no event mask an event goes to the client that made the window: this program.
    void send(xcb_window_t to, const char* event)
    {
        xcb_send_event(connection_, false, to, XCB_EVENT_MASK_NO_EVENT, event);
        xcb_flush(connection_);
    }

    // Another window of the program, opened over `w`, is up: the keyboard is its.
    static bool standsUnder(const QWindow* w)
    {
        for (QWindow* other : QGuiApplication::topLevelWindows())
            if (other != w && other->isVisible() && w->isAncestorOf(other, QWindow::IncludeTransients))
                return true;
        return false;
    }

    // The window that has the X server's own focus now (a focus it has
    // given may not have been told to the program yet).
    xcb_window_t xFocusNow() const
    {
        xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
        const xcb_window_t w = r ? r->focus : XCB_NONE;
        std::free(r);
        return w;
    }

    // `w` is the frame a window manager put one of the program's windows in
    // (the focus falls to it when the window inside unmaps itself).
    bool frameOfOurs(xcb_window_t w) const
    {
        for (QWindow* top : QGuiApplication::topLevelWindows()) {
            if (!top->handle())
                continue;
            xcb_query_tree_reply_t* r =
                xcb_query_tree_reply(connection_, xcb_query_tree(connection_, xcb_window_t(top->winId())), nullptr);
            const bool framed = r && r->parent == w;
            std::free(r);
            if (framed)
                return true;
        }
        return false;
    }

    // The window a window manager names as its own on the root window
    // (which some managers give the focus while no window has it); none
    // without a manager.
    xcb_window_t managersOwnWindow() const
    {
        static const xcb_atom_t check = [this] {
            static const char name[] = "_NET_SUPPORTING_WM_CHECK";
            xcb_intern_atom_reply_t* r =
                xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, false, sizeof name - 1, name), nullptr);
            const xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
            std::free(r);
            return a;
        }();
        if (check == XCB_ATOM_NONE)
            return XCB_NONE;
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, false, root_, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
        xcb_window_t w = XCB_NONE;
        if (r && r->format == 32 && xcb_get_property_value_length(r) >= 4)
            w = *static_cast<const xcb_window_t*>(xcb_get_property_value(r));
        std::free(r);
        return w;
    }

    // A key for a window that is gone, which no window took within the wait:
    // it comes back as if handed over, and goes nowhere.
    void dropped(const QByteArray& key) { QTimer::singleShot(0, this, [this, key] { delivery_.take(nullptr, true, key); }); }

    static QWindow* windowOf(xcb_window_t id)
    {
        if (id == XCB_NONE)
            return nullptr;
        for (QWindow* w : QGuiApplication::allWindows())
            if (w->handle() && xcb_window_t(w->winId()) == id)
                return w;
        return nullptr;
    }

    // The window the toolkit's own focus is on, followed as the toolkit
    // follows it: focus that only follows the pointer aside, and a window a
    // modal window blocks passing its focus on to that window.
    void followFocus(const xcb_focus_in_event_t* e, bool in)
    {
        if (e->detail == XCB_NOTIFY_DETAIL_POINTER)
            return;
        if (!in) {
            focus_ = XCB_NONE;
            return;
        }
        QWindow* w = windowOf(e->event);
        const QWindow* modal = QGuiApplication::modalWindow();
        if (w && blockedByModal(w) && modal && modal->isExposed())
            return;
        focus_ = e->event;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_; // of the program's screen
    KeyDelivery delivery_;
    xcb_window_t focus_ = XCB_NONE; // as the toolkit was told
};

XKeys* installed = nullptr;

} // namespace

void InstallKeyDelivery()
{
    if (installed || !qApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    installed = new XKeys(x11->connection());
    qApp->installNativeEventFilter(installed);
    qApp->installEventFilter(installed);
}

bool KeysOnTheirWay() { return installed && installed->busy(); }

bool KeyboardInAnotherProgram() { return installed && installed->keyboardElsewhere(); }

void HandKeyboardTo(QWindow* to)
{
    if (!to || !to->isVisible())
        return;
    if (installed)
        installed->handTo(to, true);
    else
        to->requestActivate();
}

} // namespace korvana
