// A window manager for tests on an X server of their own, as far as the
// keyboard goes. It says it runs (so a program asks it to give a window the
// keyboard instead of taking it itself) and manages the program's windows as
// a reparenting window manager (openbox) does: each in a frame of its own
// (drawn with no border), shown and configured only by it, a window hidden
// again before it came to it never shown. It moves the X input focus the way
// one of two kinds of window manager does:
//   windowmanager_x late MS   handles what the program asks (a window shown,
//                             hidden, moved, given the keyboard) in the order
//                             asked, at once or, now and then, after a pause
//                             of up to MS ms (a busy machine); gives the
//                             keyboard to each window it shows and to a window
//                             the program asks for (to its modal window when
//                             it has one up), in the way that lets it fall to
//                             no window when that window goes; once it has
//                             fallen, to its own window first, then to the
//                             window the lost one was opened over, or to the
//                             one used last;
//   windowmanager_x keeps     gives it to the first window and never moves it
//                             again (one that refuses to let a window take
//                             the keyboard from another).
//   windowmanager_x late MS guarded
//                             the same, and, as real ones do, it never lets
//                             a program take the keyboard from another
//                             program that has it, unless the program's
//                             request is newer than that program's last use
//                             of it (its _NET_WM_USER_TIME): a request with no
//                             time, or an older one, to give a window the
//                             keyboard is refused, and a window shown
//                             meanwhile with an older time of use is shown
//                             without it.
// Under either, a window the program asks to minimize (WM_CHANGE_STATE) is
// iconified with the windows opened over it, as openbox does: their frames
// and the windows themselves unmapped, WM_STATE Iconic; the program showing
// the window again (mapping it) brings them all back.
// Prints "ready" once a program started after it sees it; runs until killed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <vector>

namespace {

long long nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A window gone between two requests is no error of ours.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

struct Client {
    Window frame;
    bool input;     // the program lets the window manager give the window the keyboard
    bool takeFocus; // and is told when it does (WM_TAKE_FOCUS)
    bool iconic = false;
    int unmapsOfOurs = 0; // the window unmapped by us as it was iconified, not by the program
};

class Manager {
public:
    Manager(Display* d, bool keeps, long long lateMs, bool guarded)
        : d_(d), root_(DefaultRootWindow(d)), keeps_(keeps), guarded_(guarded), lateMs_(lateMs), random_(std::random_device{}())
    {
        own_ = XCreateSimpleWindow(d, root_, -10, -10, 1, 1, 0, 0, 0);
        XSelectInput(d, own_, PropertyChangeMask);
        const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
        active_ = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
        protocols_ = XInternAtom(d, "WM_PROTOCOLS", False);
        takeFocus_ = XInternAtom(d, "WM_TAKE_FOCUS", False);
        wmState_ = XInternAtom(d, "WM_STATE", False);
        netState_ = XInternAtom(d, "_NET_WM_STATE", False);
        modal_ = XInternAtom(d, "_NET_WM_STATE_MODAL", False);
        userTime_ = XInternAtom(d, "_NET_WM_USER_TIME", False);
        pid_ = XInternAtom(d, "_NET_WM_PID", False);
        changeState_ = XInternAtom(d, "WM_CHANGE_STATE", False);
        // The marks of a running window manager: its own window named on the
        // root window, the requests it takes, and the root's redirection.
        XChangeProperty(d, own_, check, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&own_), 1);
        XChangeProperty(d, root_, check, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&own_), 1);
        Atom taken[] = {active_, check};
        XChangeProperty(d, root_, XInternAtom(d, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(taken), 2);
        XSelectInput(d, root_, SubstructureRedirectMask | SubstructureNotifyMask | FocusChangeMask);
        XSync(d, False);
    }

    // Handles each event once it is due; returns how long until the next is.
    long long run()
    {
        readIn();
        while (!due_.empty() && due_.front().at <= nowMs()) {
            const XEvent e = due_.front().event;
            due_.pop_front();
            handle(e);
            XFlush(d_);
            readIn();
        }
        return due_.empty() ? 100 : std::max(0LL, due_.front().at - nowMs());
    }

private:
    struct Due {
        long long at;
        XEvent event;
    };

    // Each event is due when the window manager comes to it: at once, or,
    // one time in two that it has nothing to do when the event comes, after
    // a pause of up to MS ms (a busy machine), never before one that came
    // earlier.
    void readIn()
    {
        while (XPending(d_)) {
            long long at = nowMs();
            if (!due_.empty())
                at = std::max(at, due_.back().at);
            else if (std::uniform_int_distribution<int>(0, 1)(random_))
                at += std::uniform_int_distribution<long long>(0, lateMs_)(random_);
            Due w{at, {}};
            XNextEvent(d_, &w.event);
            due_.push_back(w);
        }
    }

    // An event that came after the one handled now (as far as the X server
    // has sent them) is as `is` says.
    template <typename Is>
    bool comesAfter(Is is)
    {
        XSync(d_, False);
        readIn();
        return std::any_of(due_.begin(), due_.end(), [&](const Due& w) { return is(w.event); });
    }

    void handle(const XEvent& e)
    {
        switch (e.type) {
        case MapRequest:
            if (clients_.count(e.xmaprequest.window) && clients_[e.xmaprequest.window].iconic)
                deiconify(e.xmaprequest.window);
            else
                manage(e.xmaprequest.window);
            break;
        case ConfigureRequest: configure(e.xconfigurerequest); break;
        case UnmapNotify:
            // The program's own (the window unmapped inside its frame), or the
            // one it sends the root window as it withdraws a window.
            if (clients_.count(e.xunmap.window) && e.xunmap.event != clients_[e.xunmap.window].frame) {
                if (clients_[e.xunmap.window].unmapsOfOurs > 0)
                    --clients_[e.xunmap.window].unmapsOfOurs;
                else
                    unmanage(e.xunmap.window, false);
            }
            break;
        case DestroyNotify:
            if (clients_.count(e.xdestroywindow.window))
                unmanage(e.xdestroywindow.window, true);
            break;
        case ClientMessage:
            if (e.xclient.message_type == changeState_ && e.xclient.data.l[0] == IconicState && clients_.count(e.xclient.window)) {
                iconify(e.xclient.window);
                break;
            }
            // Asked by a program (source 1, or 0 of an old one), not by the user through a pager (2).
            if (e.xclient.message_type == active_ && clients_.count(e.xclient.window) && !keeps_ &&
                (e.xclient.data.l[0] == 2 || !keptFrom(e.xclient.window, Time(e.xclient.data.l[1]))))
                focus(modalOver(e.xclient.window));
            break;
        case FocusIn: focusCame(e.xfocus); break;
        default: break;
        }
    }

    // As openbox does, with the X server held: no request of the program
    // comes between what is looked at and what is done.
    void manage(Window w)
    {
        XGrabServer(d_);
        manageHeld(w);
        XUngrabServer(d_);
    }

    void manageHeld(Window w)
    {
        // A window the program has hidden or destroyed again by now is not shown.
        if (comesAfter([w](const XEvent& e) {
                return (e.type == UnmapNotify && e.xunmap.window == w) || (e.type == DestroyNotify && e.xdestroywindow.window == w);
            }))
            return;
        XWindowAttributes a;
        if (clients_.count(w) || !XGetWindowAttributes(d_, w, &a) || a.override_redirect)
            return;
        Client c{XCreateSimpleWindow(d_, root_, a.x, a.y, unsigned(std::max(a.width, 1)), unsigned(std::max(a.height, 1)), 0, 0, 0),
                 true, false};
        XSelectInput(d_, c.frame, SubstructureRedirectMask | SubstructureNotifyMask | FocusChangeMask);
        if (XWMHints* h = XGetWMHints(d_, w)) {
            if (h->flags & InputHint)
                c.input = h->input;
            XFree(h);
        }
        Atom* p = nullptr;
        int n = 0;
        if (XGetWMProtocols(d_, w, &p, &n)) {
            c.takeFocus = std::find(p, p + n, takeFocus_) != p + n;
            XFree(p);
        }
        XAddToSaveSet(d_, w);
        XSelectInput(d_, w, StructureNotifyMask | PropertyChangeMask | FocusChangeMask);
        XSetWindowBorderWidth(d_, w, 0);
        XReparentWindow(d_, w, c.frame, 0, 0);
        clients_[w] = c;
        setState(w, NormalState);
        XMapWindow(d_, w);
        XMapWindow(d_, c.frame);
        tellGeometry(w, a.x, a.y, a.width, a.height);
        // A window shown with a time of use: as a request of that time.
        const auto used = guarded_ ? cardinal(w, userTime_) : std::nullopt;
        if ((!keeps_ || !gaveFirst_) && !(used && keptFrom(w, Time(*used))))
            focus(w);
        gaveFirst_ = true;
    }

    // `w` and the windows opened over it (transient for it), as far down as they go.
    std::vector<Window> withOpenedOver(Window w)
    {
        std::vector<Window> all{w};
        for (std::size_t i = 0; i < all.size(); ++i)
            for (const auto& [other, c] : clients_) {
                Window parent = None;
                if (XGetTransientForHint(d_, other, &parent) && parent == all[i] &&
                    std::find(all.begin(), all.end(), other) == all.end())
                    all.push_back(other);
            }
        return all;
    }

    void setState(Window w, long state)
    {
        long data[2] = {state, None};
        XChangeProperty(d_, w, wmState_, wmState_, 32, PropModeReplace, reinterpret_cast<unsigned char*>(data), 2);
    }

    void iconify(Window w)
    {
        for (Window each : withOpenedOver(w)) {
            Client& c = clients_[each];
            if (c.iconic)
                continue;
            c.iconic = true;
            ++c.unmapsOfOurs;
            XUnmapWindow(d_, c.frame);
            XUnmapWindow(d_, each);
            setState(each, IconicState);
        }
    }

    void deiconify(Window w)
    {
        for (Window each : withOpenedOver(w)) {
            Client& c = clients_[each];
            if (!c.iconic)
                continue;
            c.iconic = false;
            XMapWindow(d_, each);
            XMapWindow(d_, c.frame);
            setState(each, NormalState);
        }
        if (!keeps_)
            focus(modalOver(w));
    }

    void unmanage(Window w, bool destroyed)
    {
        const Client c = clients_[w];
        clients_.erase(w);
        order_.erase(std::remove(order_.begin(), order_.end(), w), order_.end());
        if (!destroyed) {
            XSelectInput(d_, w, NoEventMask);
            XWindowAttributes a;
            int x = 0, y = 0;
            if (XGetWindowAttributes(d_, c.frame, &a)) {
                x = a.x;
                y = a.y;
            }
            XUnmapWindow(d_, c.frame);
            XReparentWindow(d_, w, root_, x, y);
            XRemoveFromSaveSet(d_, w);
            XDeleteProperty(d_, w, wmState_);
        }
        XDestroyWindow(d_, c.frame);
        // The window the keyboard falls back to: the one this one was opened over.
        Window parent = None;
        if (focused_ == w && !destroyed && XGetTransientForHint(d_, w, &parent) && clients_.count(parent))
            lostTo_ = parent;
        if (focused_ == w)
            focused_ = None;
    }

    void configure(const XConfigureRequestEvent& r)
    {
        XWindowChanges ch{};
        ch.x = r.x;
        ch.y = r.y;
        ch.width = r.width;
        ch.height = r.height;
        ch.sibling = r.above;
        ch.stack_mode = r.detail;
        const auto c = clients_.find(r.window);
        if (c == clients_.end()) {
            XConfigureWindow(d_, r.window, unsigned(r.value_mask), &ch);
            return;
        }
        // A raise or lower (a modal window put back over another) restacks
        // the frame, over or under the frame of the sibling named.
        unsigned long mask = r.value_mask & (CWX | CWY | CWWidth | CWHeight | CWStackMode);
        if ((r.value_mask & CWSibling) && (r.value_mask & CWStackMode)) {
            const auto sibling = clients_.find(r.above);
            if (sibling != clients_.end()) {
                ch.sibling = sibling->second.frame;
                mask |= CWSibling;
            }
        }
        XConfigureWindow(d_, c->second.frame, unsigned(mask), &ch);
        XResizeWindow(d_, r.window, unsigned(std::max(r.width, 1)), unsigned(std::max(r.height, 1)));
        XWindowAttributes f;
        if (XGetWindowAttributes(d_, c->second.frame, &f))
            tellGeometry(r.window, f.x, f.y, f.width, f.height);
    }

    // Where the window stands on the screen, as a reparenting window manager tells it.
    void tellGeometry(Window w, int x, int y, int width, int height)
    {
        XEvent ce{};
        ce.xconfigure.type = ConfigureNotify;
        ce.xconfigure.event = w;
        ce.xconfigure.window = w;
        ce.xconfigure.x = x;
        ce.xconfigure.y = y;
        ce.xconfigure.width = width;
        ce.xconfigure.height = height;
        ce.xconfigure.above = None;
        XSendEvent(d_, w, False, StructureNotifyMask, &ce);
    }

    // The window a request for `w` gives the keyboard: its modal window, when it has one up.
    Window modalOver(Window w)
    {
        for (const auto& [other, c] : clients_) {
            Window parent = None;
            if (other == w || !XGetTransientForHint(d_, other, &parent) || parent != w)
                continue;
            Atom type;
            int format;
            unsigned long n = 0, left = 0;
            unsigned char* data = nullptr;
            bool modal = false;
            if (XGetWindowProperty(d_, other, netState_, 0, 32, False, XA_ATOM, &type, &format, &n, &left, &data) == Success &&
                data) {
                const Atom* s = reinterpret_cast<const Atom*>(data);
                modal = std::find(s, s + n, modal_) != s + n;
            }
            if (data)
                XFree(data);
            if (modal)
                return modalOver(other);
        }
        return w;
    }

    // A property of one number (a time, a process); nothing where the window has none.
    std::optional<unsigned long> cardinal(Window w, Atom property)
    {
        Atom type;
        int format;
        unsigned long n = 0, left = 0;
        unsigned char* data = nullptr;
        std::optional<unsigned long> value;
        if (XGetWindowProperty(d_, w, property, 0, 1, False, XA_CARDINAL, &type, &format, &n, &left, &data) == Success &&
            data && n == 1 && format == 32)
            value = *reinterpret_cast<unsigned long*>(data);
        if (data)
            XFree(data);
        return value;
    }

    // The client whose window (or frame) `w` is; None for any other window.
    Window clientOf(Window w) const
    {
        if (clients_.count(w))
            return w;
        for (const auto& [client, c] : clients_)
            if (c.frame == w)
                return client;
        return None;
    }

    // Another program than the one of `w` has the keyboard, and a request at
    // `t` for `w` is no newer than its last use (no time is older than any).
    // A program that tells no time of use keeps it from no one.
    bool keptFrom(Window w, Time t)
    {
        if (!guarded_)
            return false;
        Window focus = None;
        int revert = 0;
        XGetInputFocus(d_, &focus, &revert);
        const Window holder = clientOf(focus);
        if (holder == None || holder == w)
            return false;
        const auto holderPid = cardinal(holder, pid_), pid = cardinal(w, pid_);
        if (holderPid && pid && *holderPid == *pid)
            return false; // the program moves it between windows of its own
        const auto used = cardinal(holder, userTime_);
        return used && (t == CurrentTime || int(unsigned(t) - unsigned(*used)) <= 0);
    }

    // The X server's time now: a property of our own window changed, as openbox takes it.
    Time serverTime()
    {
        XChangeProperty(d_, own_, XA_WM_NAME, XA_STRING, 8, PropModeAppend, nullptr, 0);
        XEvent e;
        XWindowEvent(d_, own_, PropertyChangeMask, &e);
        return e.xproperty.time;
    }

    void focus(Window w)
    {
        const auto c = clients_.find(w);
        if (c == clients_.end())
            return;
        const Time t = serverTime();
        if (c->second.input)
            XSetInputFocus(d_, w, RevertToPointerRoot, t);
        if (c->second.takeFocus) {
            XEvent m{};
            m.xclient.type = ClientMessage;
            m.xclient.window = w;
            m.xclient.message_type = protocols_;
            m.xclient.format = 32;
            m.xclient.data.l[0] = long(takeFocus_);
            m.xclient.data.l[1] = long(t);
            XSendEvent(d_, w, False, NoEventMask, &m);
        }
    }

    // The focus came to a window of a program (that one has the keyboard), or
    // fell to no window.
    static bool cameToWindow(const XFocusChangeEvent& f)
    {
        return f.detail == NotifyNonlinear || f.detail == NotifyAncestor || f.detail == NotifyInferior;
    }

    void focusCame(const XFocusChangeEvent& f)
    {
        if (f.detail == NotifyPointer || f.window == own_)
            return;
        if (clients_.count(f.window) && cameToWindow(f)) {
            focused_ = f.window;
            order_.erase(std::remove(order_.begin(), order_.end(), f.window), order_.end());
            order_.push_back(f.window);
            return;
        }
        // The focus fell to the root window (the window that had it went) or
        // to a frame (the window inside it unmapped itself). Once no other
        // window has taken it meanwhile, it goes to our own window, then to
        // the window the lost one was opened over, or the one used last.
        const bool fell = (f.window == root_ && (f.detail == NotifyPointerRoot || f.detail == NotifyDetailNone)) ||
                          (f.window != root_ && !clients_.count(f.window) && f.detail == NotifyInferior);
        if (!fell || keeps_ || comesAfter([this](const XEvent& e) {
                return e.type == FocusIn && e.xfocus.window != root_ && e.xfocus.window != own_ && clients_.count(e.xfocus.window) &&
                       cameToWindow(e.xfocus);
            }))
            return;
        XSetInputFocus(d_, own_, RevertToPointerRoot, serverTime());
        Window to = lostTo_ != None && clients_.count(lostTo_) ? lostTo_ : order_.empty() ? None : order_.back();
        lostTo_ = None;
        if (to != None)
            focus(modalOver(to));
    }

    Display* d_;
    Window root_;
    Window own_ = None;
    bool keeps_;
    bool guarded_; // keeps one program from taking the keyboard from another
    bool gaveFirst_ = false;
    Atom active_, protocols_, takeFocus_, wmState_, netState_, modal_, userTime_, pid_, changeState_;
    long long lateMs_;
    std::mt19937 random_;
    std::deque<Due> due_;
    std::map<Window, Client> clients_;
    std::vector<Window> order_; // the windows that had the keyboard, the last one last
    Window focused_ = None;
    Window lostTo_ = None;
};

} // namespace

int main(int argc, char** argv)
{
    const bool keeps = argc > 1 && std::strcmp(argv[1], "keeps") == 0;
    const bool late = argc > 2 && std::strcmp(argv[1], "late") == 0;
    if (!keeps && !late) {
        std::fputs("windowmanager_x late MS [guarded] | keeps\n", stderr);
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return 2;
    XSetErrorHandler(ignoreErrors);
    Manager manager(d, keeps, late ? std::atoll(argv[2]) : 0, late && argc > 3 && std::strcmp(argv[3], "guarded") == 0);
    std::puts("ready");
    std::fflush(stdout);
    for (;;) {
        const long long wait = manager.run();
        if (XPending(d))
            continue;
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, int(std::min(wait, 100LL)));
    }
}
