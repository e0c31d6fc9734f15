#include "keytime.h"

#include "ownaccord.h"
#include "paceclock.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QInputEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>
#include <xcb/xcb.h>

namespace korvana {

namespace {

PaceClock& keyClock()
{
    static PaceClock c;
    return c;
}

quint32 clockNow() { return quint32(keyClock().now()); }

bool onX() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// The X server's time, asked by changing a property of one of the
// program's windows (appending nothing to a property of its own): the
// server tells the change with its time.
class ServerTime : public QObject, public QAbstractNativeEventFilter {
public:
    static ServerTime* instance()
    {
        static ServerTime* t = [] {
            auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
            if (!x11 || !x11->connection())
                return static_cast<ServerTime*>(nullptr);
            auto* made = new ServerTime(x11->connection());
            qApp->installNativeEventFilter(made);
            return made;
        }();
        return t;
    }

    void ask(QWindow* window, std::function<void(quint32)> told)
    {
        const auto id = xcb_window_t(window->winId());
        asked_.push_back({id, window, std::move(told)});
        xcb_change_property(connection_, XCB_PROP_MODE_APPEND, id, atom_, XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(connection_);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t" || asked_.empty())
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* p = static_cast<const xcb_property_notify_event_t*>(message);
        if (p->atom != atom_)
            return false;
        for (auto it = asked_.begin(); it != asked_.end(); ++it)
            if (it->window == p->window) {
                Asked a = std::move(*it);
                asked_.erase(it);
                if (a.guard)
                    a.told(p->time);
                break;
            }
        return true;
    }

private:
    explicit ServerTime(xcb_connection_t* c) : QObject(qApp), connection_(c)
    {
        static const char name[] = "_KORVANA_SERVER_TIME";
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, false, std::strlen(name), name), nullptr);
        atom_ = r ? r->atom : XCB_ATOM_NONE;
        std::free(r);
    }

    struct Asked {
        xcb_window_t window;
        QPointer<QWindow> guard;
        std::function<void(quint32)> told;
    };
    xcb_connection_t* connection_;
    xcb_atom_t atom_ = XCB_ATOM_NONE;
    std::vector<Asked> asked_;
};

// Waits for the window to be exposed (mapped, under a window manager only
// once the manager has shown it), then learns the time. A window shown while
// the user was in another program is on screen for the user once it is
// shown again as the user comes back (ownaccord.h).
class OnScreen : public QObject {
public:
    OnScreen(QWindow* window, std::function<void(quint32)> told) : QObject(window), told_(std::move(told))
    {
        window->installEventFilter(this);
        if (seen(window))
            tell(window);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Expose && seen(static_cast<QWindow*>(o)))
            tell(static_cast<QWindow*>(o));
        return false;
    }

private:
    static bool seen(const QWindow* window) { return window->isExposed() && !window->property(kWaitsForTheUser).toBool(); }

    void tell(QWindow* window)
    {
        if (!told_)
            return;
        auto told = std::exchange(told_, nullptr);
        window->removeEventFilter(this);
        deleteLater();
        ServerTime* server = onX() ? ServerTime::instance() : nullptr;
        if (server)
            server->ask(window, std::move(told));
        else
            told(clockNow());
    }

    std::function<void(quint32)> told_;
};

// The times of the keys pressed lately, in the order noted (a key the
// program hands on again comes after keys typed later than it).
class KeyRecord : public QObject, public QAbstractNativeEventFilter {
public:
    static KeyRecord& instance()
    {
        static KeyRecord* r = new KeyRecord;
        return *r;
    }

    void install()
    {
        if (installed_)
            return;
        installed_ = true;
        qApp->installEventFilter(this);
        if (auto* x11 = onX() ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
            x11 && x11->connection()) {
            connection_ = x11->connection();
            readModifiers();
            qApp->installNativeEventFilter(this);
        }
    }

    void note(quint32 at)
    {
        if (!times_.empty() && times_.back() == at)
            return; // the same key seen again on its way
        times_.push_back(at);
        if (times_.size() == 1 || qint32(at - latest_) > 0)
            latest_ = at;
        // What can still stand within a reading time of a key judged now.
        while (times_.size() > kMostKept || qint32(latest_ - times_.front()) > kKeptMs)
            times_.pop_front();
    }

    bool within(quint32 at, qint64 ms) const
    {
        return std::any_of(times_.begin(), times_.end(), [&](quint32 t) {
            const qint64 before = qint32(at - t);
            return before > 0 && before < ms;
        });
    }

    void forget() { times_.clear(); }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress)
            NoteKeyPress(static_cast<QKeyEvent*>(e));
        return false;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const std::uint8_t kind = event->response_type & 0x7f;
        if (kind == XCB_MAPPING_NOTIFY) {
            if (static_cast<const xcb_mapping_notify_event_t*>(message)->request == XCB_MAPPING_MODIFIER)
                readModifiers();
        } else if (kind == XCB_KEY_PRESS) {
            const auto* k = static_cast<const xcb_key_press_event_t*>(message);
            if (std::find(modifiers_.begin(), modifiers_.end(), k->detail) == modifiers_.end())
                note(k->time);
        }
        return false;
    }

private:
    KeyRecord() : QObject(qApp) {}

    // The keys the server holds as modifiers now (Shift, Lock, Control, Mod1 to Mod5).
    void readModifiers()
    {
        modifiers_.clear();
        xcb_get_modifier_mapping_reply_t* r =
            xcb_get_modifier_mapping_reply(connection_, xcb_get_modifier_mapping(connection_), nullptr);
        if (!r)
            return;
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(r);
        for (int i = 0, n = xcb_get_modifier_mapping_keycodes_length(r); i < n; ++i)
            if (codes[i] != 0)
                modifiers_.push_back(codes[i]);
        std::free(r);
    }

    static constexpr qint64 kKeptMs = 60000;
    static constexpr std::size_t kMostKept = 4096;
    bool installed_ = false;
    xcb_connection_t* connection_ = nullptr;
    std::vector<xcb_keycode_t> modifiers_;
    std::deque<quint32> times_;
    quint32 latest_ = 0;
};

} // namespace

bool ModifierAlone(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock: return true;
    default: return false;
    }
}

void InstallKeyRecord() { KeyRecord::instance().install(); }

void NoteKeyPress(const QKeyEvent* k)
{
    if (k->type() == QEvent::KeyPress && !ModifierAlone(k->key()))
        KeyRecord::instance().note(TypedAt(k));
}

bool KeyTypedWithin(quint32 at, qint64 ms) { return KeyRecord::instance().within(at, ms); }

std::optional<quint32> TimeFromWindowSystem(const QInputEvent* e)
{
    if (!onX())
        return std::nullopt;
    static quint32 last = 0; // of the last event that carried one
    if (e->timestamp() != 0)
        last = quint32(e->timestamp());
    return last;
}

quint32 TypedAt(const QInputEvent* e)
{
    if (const auto t = TimeFromWindowSystem(e))
        return *t;
    return clockNow();
}

bool AtLeastAfter(quint32 at, quint32 since, qint64 ms) { return qint64(qint32(at - since)) >= ms; }

void WhenOnScreen(QWidget* window, std::function<void(quint32)> told)
{
    window->winId(); // its window on the window system, made now where it is not yet
    new OnScreen(window->windowHandle(), std::move(told));
}

void SetKeyClockForTests(std::function<qint64()> msecs)
{
    keyClock().setForTests(std::move(msecs));
    KeyRecord::instance().forget(); // noted on the clock before
}

} // namespace korvana
