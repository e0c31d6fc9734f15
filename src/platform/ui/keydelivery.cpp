#include "keydelivery.h"

#include "keytime.h"
#include "paceclock.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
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

bool KeyDelivery::take(QWindow* addressed, bool again, const QByteArray& key)
{
    qint64 since = nowMs();
    if (again && onItsWay_) {
        since = *onItsWay_;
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
    const bool waitedTooLong = nowMs() - since > kLongestWaitMs;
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
    const Waiting w{key, addressed, since};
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
    const Waiting& w = waiting_.front();
    QWindow* to = targetOf(w.addressed);
    if (!to && nowMs() - w.since <= kLongestWaitMs) {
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
    onItsWay_ = w.since;
    waiting_.pop_front();
    sender_.sendAgain(key, to);
}

// -------------------------------------------------------------------- X11

namespace {

// The X library's own function `name`, which the gate below stands in for.
template <typename F> F* realOne(const char* name) { return reinterpret_cast<F*>(dlsym(RTLD_NEXT, name)); }

xcb_void_cookie_t setInputFocusPastGate(xcb_connection_t* c, uint8_t revertTo, xcb_window_t focus, xcb_timestamp_t time)
{
    static auto* real = realOne<xcb_void_cookie_t(xcb_connection_t*, uint8_t, xcb_window_t, xcb_timestamp_t)>("xcb_set_input_focus");
    return real(c, revertTo, focus, time);
}

// Events handed over again carry this in a byte the protocol leaves unused,
// and come back marked as sent by a client (ours).
constexpr std::uint8_t kAgainMark = 0xA5;

class XKeys : public QObject, public QAbstractNativeEventFilter, public KeySender {
public:
    explicit XKeys(xcb_connection_t* connection)
        : connection_(connection), delivery_(*this)
    {
    }

    // A window that hides (closes) while the X server's focus is in the
    // program (on one of its windows, or fallen to none) hands it to the
    // window it was opened over, and is withdrawn, in one step with the
    // server held: what has the focus is looked at, the focus given at the
    // server's time and the window unmapped, no request of another program
    // between them. A focus another program has stays there. Left to the X
    // server, a focus on the window going goes to no window of the program
    // until someone gives it back (a window manager, late), and the keys made
    // meanwhile go to whatever window is under the pointer, or nowhere. Not
    // only when the window has the focus now: a window manager gives a
    // window the focus as it shows it, late on a busy desktop, by when a
    // burst may have opened the window and be closing it; a focus it gives
    // after this step finds the window gone.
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
        // Pop-ups and tooltips pass the window manager by: it never gives them the focus.
        if (visible || !w || !w->handle() || w->type() == Qt::Popup || w->type() == Qt::ToolTip || standsUnder(w))
            return;
        QWindow* beneath = w->transientParent();
        while (beneath && !beneath->isVisible())
            beneath = beneath->transientParent();
        if (beneath && beneath->handle())
            handOverAsItGoes(w, beneath);
    }

    void handOverAsItGoes(QWindow* going, QWindow* beneath)
    {
        // Asked before the server is held: it is asked on a connection of the
        // program's own, which waits while another holds the server.
        const std::optional<quint32> now = ServerTimeNow();
        if (!now)
            return;
        xcb_connection_t* c = connection_;
        xcb_grab_server(c);
        if (inProgram(c)) {
            setInputFocusPastGate(c, XCB_INPUT_FOCUS_PARENT, xcb_window_t(beneath->winId()), *now);
            // The toolkit unmaps it again next, which changes nothing.
            xcb_unmap_window(c, xcb_window_t(going->winId()));
        }
        xcb_ungrab_server(c);
        xcb_flush(c);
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
        if (kind == XCB_BUTTON_PRESS)
            userActedAt_ = reinterpret_cast<const xcb_button_press_event_t*>(event)->time;
        // The toolkit reads the pointer through the X input extension: its
        // press (event 4) carries its time after the device.
        if (kind == XCB_GE_GENERIC && reinterpret_cast<const xcb_ge_generic_event_t*>(event)->event_type == 4)
            std::memcpy(&userActedAt_, reinterpret_cast<const char*>(event) + 12, sizeof userActedAt_);
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        if (kind == XCB_KEY_PRESS && !(event->response_type & 0x80))
            userActedAt_ = reinterpret_cast<const xcb_key_press_event_t*>(event)->time;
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

    xcb_connection_t* toolkitConnection() const { return connection_; }
    // A request of the toolkit's at `time` answers the user's own press of a
    // key or a button in the program (a window clicked into), made at that time.
    bool answersUser(xcb_timestamp_t time) const { return time != XCB_CURRENT_TIME && time == userActedAt_; }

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

public:
    // The X server's focus is on a window of the program's, or fell to none
    // (the window that had it went), as `c` sees it now.
    static bool inProgram(xcb_connection_t* c)
    {
        xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
        if (!r)
            return false;
        const xcb_window_t focus = r->focus;
        std::free(r);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        return focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT || focus == root || windowOf(focus);
    }

private:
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
    KeyDelivery delivery_;
    xcb_window_t focus_ = XCB_NONE; // as the toolkit was told
    xcb_timestamp_t userActedAt_ = XCB_CURRENT_TIME; // the last key or button the user pressed in the program
};

XKeys* installed = nullptr;

// The atom of a request to a window manager to give a window the keyboard.
xcb_atom_t activeWindowAtom(xcb_connection_t* c)
{
    static const xcb_atom_t atom = [c] {
        static const char name[] = "_NET_ACTIVE_WINDOW";
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, false, std::strlen(name), name), nullptr);
        const xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
        std::free(r);
        return a;
    }();
    return atom;
}

// A connection of the toolkit's X plugin, whose requests the gate below judges.
bool toolkitsOwn(xcb_connection_t* c) { return installed && c == installed->toolkitConnection(); }

// A request of the toolkit's that gives a window of the program the
// keyboard: made as asked when it answers the user's own press in the
// program (the X server itself then refuses it where another program was
// given the keyboard since); otherwise only while the keyboard is in the
// program, looked at and made in one step with the server held, at the
// server's time. `ask` makes it on the connection and with the time it is
// given. False when the request is not the gate's to judge.
bool passesGate(xcb_connection_t* c, xcb_timestamp_t time, const std::function<void(xcb_connection_t*, xcb_timestamp_t)>& ask)
{
    if (!toolkitsOwn(c) || installed->answersUser(time))
        return false;
    HoldingXServer([&](xcb_connection_t* own, quint32 now) {
        if (XKeys::inProgram(own))
            ask(own, now);
    });
    return true;
}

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

} // namespace korvana

// The one gate of the keyboard (keydelivery.h). Every request of the
// toolkit's that gives a window of the program the X server's keyboard
// passes here: the toolkit asks for it as it shows a modal window, as a
// window is activated (the window beneath a dialog that closed, the window
// the user was in once long work has ended), as a window it holds blocked by
// a modal one gets the focus, and with the time of the last event it read,
// which a change of a property of its own windows makes newer than another
// program's taking of the keyboard. Defined in the program and called by the
// toolkit's X plugin in place of the X library's own (the program exports
// them: src/platform/ui/CMakeLists.txt).
extern "C" xcb_void_cookie_t xcb_set_input_focus(xcb_connection_t* c, uint8_t revertTo, xcb_window_t focus, xcb_timestamp_t time)
{
    static auto* real = korvana::realOne<xcb_void_cookie_t(xcb_connection_t*, uint8_t, xcb_window_t, xcb_timestamp_t)>("xcb_set_input_focus");
    if (korvana::passesGate(c, time, [&](xcb_connection_t* own, xcb_timestamp_t now) { real(own, revertTo, focus, now); }))
        return {0};
    return real(c, revertTo, focus, time);
}

extern "C" xcb_void_cookie_t xcb_send_event(xcb_connection_t* c, uint8_t propagate, xcb_window_t destination, uint32_t mask,
                                            const char* event)
{
    static auto* real = korvana::realOne<xcb_void_cookie_t(xcb_connection_t*, uint8_t, xcb_window_t, uint32_t, const char*)>("xcb_send_event");
    const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
    if ((message->response_type & 0x7f) != XCB_CLIENT_MESSAGE || !korvana::toolkitsOwn(c) ||
        message->type != korvana::activeWindowAtom(c))
        return real(c, propagate, destination, mask, event);
    const auto ask = [&](xcb_connection_t* own, xcb_timestamp_t now) {
        xcb_client_message_event_t m = *message;
        m.data.data32[1] = now;
        real(own, propagate, destination, mask, reinterpret_cast<const char*>(&m));
    };
    if (korvana::passesGate(c, message->data.data32[1], ask))
        return {0};
    return real(c, propagate, destination, mask, event);
}
