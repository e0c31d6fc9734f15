#include "keydelivery.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstring>
#include <xcb/xcb.h>

namespace korvana {

namespace {

// How long keys wait for a window to take them (the window system's focus to
// follow a window the program opened) before they go as the toolkit sends
// them all the same: a window system whose focus never follows does not hold
// the keyboard for ever.
constexpr qint64 kLongestWaitMs = 1000;

qint64 nowMs()
{
    static QElapsedTimer since = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return since.elapsed();
}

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

} // namespace

bool TakesKeys(const QWindow* window) { return window && window->isVisible() && !blockedByModal(window); }

QWindow* KeyboardWindow()
{
    QWidget* w = QApplication::activeModalWidget();
    if (!w)
        w = QApplication::activeWindow();
    if (w)
        if (QWindow* h = w->windowHandle(); h && h->isVisible())
            return h;
    QWindow* f = QGuiApplication::focusWindow();
    return f && f->isVisible() ? f : nullptr;
}

// ---------------------------------------------------------------- delivery

KeyDelivery::KeyDelivery(KeySender& sender, QObject* parent) : QObject(parent), sender_(sender) {}

KeyDelivery::~KeyDelivery() = default;

bool KeyDelivery::busy() const { return !waiting_.empty() || onTheirWay_ > 0; }

bool KeyDelivery::take(QWindow* reaches, bool again, const QByteArray& key)
{
    if (again && onTheirWay_ > 0)
        --onTheirWay_;
    // A key made after keys that wait waits behind them. A key coming back is
    // the first of those on their way, those waiting were made after it: it
    // waits only when one before it was called back.
    const bool behind = again ? calledBack_ : busy();
    const bool stuck = again && stuckSince_ >= 0 && nowMs() - stuckSince_ > kLongestWaitMs;
    if (!behind && !passed_ && (TakesKeys(reaches) || stuck)) {
        // The toolkit routes every key of a batch before it handles one: the
        // next key goes on once this one has been handled, from the event loop.
        passed_ = true;
        stuckSince_ = -1;
        QTimer::singleShot(0, this, [this] {
            passed_ = false;
            sendSoon(0);
        });
        return false;
    }
    if (again) {
        if (!TakesKeys(reaches) && stuckSince_ < 0)
            stuckSince_ = nowMs();
        // It waits in front of the keys that came since; those on their way
        // after it, made after it, come back to wait behind it.
        if (!calledBack_) {
            calledBack_ = true;
            calledBackAt_ = 0;
        }
        waiting_.insert(waiting_.begin() + std::ptrdiff_t(calledBackAt_++), key);
    } else {
        waiting_.push_back(key);
    }
    if (onTheirWay_ == 0)
        calledBack_ = false;
    sendSoon(0);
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
    // The key that went on is handled first; the keys on their way come back first.
    if (waiting_.empty() || onTheirWay_ > 0 || passed_)
        return;
    QWindow* to = KeyboardWindow();
    const bool ready = to && sender_.readyFor(to);
    if (ready || !to) {
        unreadySince_ = -1;
    } else if (unreadySince_ < 0) {
        unreadySince_ = nowMs();
    }
    if (!to || (!ready && nowMs() - unreadySince_ <= kLongestWaitMs)) {
        sendSoon(5);
        return;
    }
    // One at a time: each comes back by itself, and goes on once the one
    // before has been handled.
    const QByteArray key = waiting_.front();
    waiting_.pop_front();
    ++onTheirWay_;
    sender_.sendAgain(key, to);
}

// -------------------------------------------------------------------- X11

namespace {

// Keys handed over again carry this in the byte the protocol leaves unused,
// and come back marked as sent by a client (ours).
constexpr std::uint8_t kAgainMark = 0xA5;

class XKeys : public QAbstractNativeEventFilter, public KeySender {
public:
    explicit XKeys(xcb_connection_t* connection) : connection_(connection), delivery_(*this) {}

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
        // The toolkit hands a key to the window that has its focus, else to
        // the window the key is addressed to.
        QWindow* addressed = windowOf(key->event);
        QWindow* focus = windowOf(focus_);
        QWindow* reaches = focus ? focus : addressed;
        if (delivery_.take(reaches, again, QByteArray(static_cast<const char*>(message), sizeof *key))) {
            return true;
        }
        // It also drops a key whose own window is gone, wherever its focus is.
        if (!addressed && reaches)
            key->event = xcb_window_t(reaches->winId());
        return false;
    }

    void sendAgain(const QByteArray& key, QWindow* to) override
    {
        xcb_key_press_event_t e;
        std::memcpy(&e, key.constData(), sizeof e);
        e.response_type &= 0x7f;
        e.event = xcb_window_t(to->winId());
        e.child = XCB_NONE;
        e.pad0 = kAgainMark;
        // With no event mask the event goes to the client that made the window: this program.
        xcb_send_event(connection_, false, e.event, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
        xcb_flush(connection_);
    }

    bool readyFor(QWindow*) const override
    {
        QWindow* focus = windowOf(focus_);
        return !focus || TakesKeys(focus);
    }

private:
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
    xcb_window_t focus_ = XCB_NONE;
};

} // namespace

void InstallKeyDelivery()
{
    static XKeys* keys = nullptr;
    if (keys || !qApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    keys = new XKeys(x11->connection());
    qApp->installNativeEventFilter(keys);
}

} // namespace korvana
