#include "keytime.h"

#include "ownaccord.h"
#include "paceclock.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QInputEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <cstring>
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

} // namespace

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

void SetKeyClockForTests(std::function<qint64()> msecs) { keyClock().setForTests(std::move(msecs)); }

} // namespace korvana
