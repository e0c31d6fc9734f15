// Another program on the tests' X server, standing for an xterm or a
// browser beside the program: a window of its own that takes the X input
// focus when told, as a program does when the user clicks into it, and says
// every key the X server gives it.
//   otherprogram_x
// It says when the user gave it the keyboard (_NET_WM_USER_TIME), as an
// xterm clicked into does: not at each key. Where a window manager runs, it
// is given the keyboard as a click into it under that manager gives it: the
// manager is asked too, and the program counts as focused once the manager
// has done so (told by WM_TAKE_FOCUS), so that nothing the manager had still
// to do from before (late, on a busy machine) comes after it.
// Prints, one a line:
//   window <id>   once its window is on screen
//   focused       once it has taken the focus (told "focus" on its input)
//   key <symbol>  each key pressed while it has the focus (its X key symbol, in hex)
//   lost          each time the focus leaves it
// Reads "focus" lines on its standard input; ends when the input closes.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

void say(const char* what, unsigned long n = 0, bool number = false)
{
    if (number)
        std::printf("%s %lx\n", what, n);
    else
        std::printf("%s\n", what);
    std::fflush(stdout);
}

class Other {
public:
    explicit Other(Display* d) : d_(d)
    {
        const Window root = DefaultRootWindow(d);
        w_ = XCreateSimpleWindow(d, root, 900, 500, 300, 160, 0, 0, 0xffffff);
        XStoreName(d, w_, "other program");
        XWMHints hints{};
        hints.flags = InputHint;
        hints.input = True;
        XSetWMHints(d, w_, &hints);
        long pid = long(getpid());
        XChangeProperty(d, w_, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&pid), 1);
        userTime_ = XInternAtom(d, "_NET_WM_USER_TIME", False);
        protocols_ = XInternAtom(d, "WM_PROTOCOLS", False);
        takeFocus_ = XInternAtom(d, "WM_TAKE_FOCUS", False);
        XSetWMProtocols(d, w_, &takeFocus_, 1);
        XSelectInput(d, w_, KeyPressMask | FocusChangeMask | PropertyChangeMask | StructureNotifyMask);
        XMapWindow(d, w_);
        XFlush(d);
    }

    // The X server's time now: a property of its own window changed.
    Time serverTime()
    {
        XChangeProperty(d_, w_, XA_WM_NAME, XA_STRING, 8, PropModeAppend, nullptr, 0);
        XEvent e;
        do
            XWindowEvent(d_, w_, PropertyChangeMask, &e);
        while (e.xproperty.atom != XA_WM_NAME);
        return e.xproperty.time;
    }

    // As a program the user clicks into takes the keyboard: at the time it
    // was given, which no earlier request of anyone can undo.
    void takeFocus()
    {
        wantsFocus_ = true;
        const Time t = serverTime();
        usedAt(t);
        XSetInputFocus(d_, w_, RevertToParent, t);
        managed_ = managerRuns();
        if (managed_) {
            XEvent m{};
            m.xclient.type = ClientMessage;
            m.xclient.window = w_;
            m.xclient.message_type = XInternAtom(d_, "_NET_ACTIVE_WINDOW", False);
            m.xclient.format = 32;
            m.xclient.data.l[0] = 2; // the user's own doing
            m.xclient.data.l[1] = long(t);
            XSendEvent(d_, DefaultRootWindow(d_), False, SubstructureRedirectMask | SubstructureNotifyMask, &m);
        }
        XFlush(d_);
        tellWhenFocused();
    }

    void handle()
    {
        while (XPending(d_)) {
            XEvent e;
            XNextEvent(d_, &e);
            switch (e.type) {
            case MapNotify:
                if (!shown_) {
                    shown_ = true;
                    say("window", w_, true);
                }
                break;
            case KeyPress: say("key", XLookupKeysym(&e.xkey, 0), true); break;
            case ClientMessage:
                if (e.xclient.message_type == protocols_ && Atom(e.xclient.data.l[0]) == takeFocus_ && managed_) {
                    managed_ = false; // the manager has come to it
                    tellWhenFocused();
                }
                break;
            case FocusIn:
                if (e.xfocus.detail != NotifyPointer)
                    tellWhenFocused();
                break;
            case FocusOut:
                if (e.xfocus.detail != NotifyPointer && e.xfocus.detail != NotifyInferior) {
                    say("lost");
                    focused_ = false;
                }
                break;
            default: break;
            }
        }
    }

private:
    // When the user gave it the keyboard, for a window manager that keeps
    // other programs from taking it with an older request.
    void usedAt(Time t)
    {
        long at = long(t);
        XChangeProperty(d_, w_, userTime_, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&at), 1);
    }

    // A window manager runs: it names its own window on the root window.
    bool managerRuns()
    {
        Atom type;
        int format;
        unsigned long n = 0, left = 0;
        unsigned char* data = nullptr;
        const bool runs = XGetWindowProperty(d_, DefaultRootWindow(d_), XInternAtom(d_, "_NET_SUPPORTING_WM_CHECK", False), 0,
                                             1, False, XA_WINDOW, &type, &format, &n, &left, &data) == Success &&
                          data && n == 1;
        if (data)
            XFree(data);
        return runs;
    }

    void tellWhenFocused()
    {
        Window f = None;
        int revert = 0;
        XGetInputFocus(d_, &f, &revert);
        if (f == w_ && wantsFocus_ && !focused_ && !managed_) {
            focused_ = true;
            say("focused");
        }
    }

    Display* d_;
    Window w_;
    Atom userTime_, protocols_, takeFocus_;
    bool managed_ = false; // asked a window manager for the keyboard, which has not come to it yet
    bool shown_ = false;
    bool wantsFocus_ = false;
    bool focused_ = false;
};

} // namespace

int main()
{
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return 2;
    XSetErrorHandler(ignoreErrors);
    Other other(d);
    std::string line;
    for (;;) {
        other.handle();
        pollfd p[2] = {{ConnectionNumber(d), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        if (poll(p, 2, 100) < 0)
            continue;
        if (p[1].revents & (POLLIN | POLLHUP)) {
            char buf[256];
            const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
            if (n <= 0)
                return 0;
            line.append(buf, std::size_t(n));
            for (std::size_t at; (at = line.find('\n')) != std::string::npos; line.erase(0, at + 1))
                if (line.compare(0, at, "focus") == 0)
                    other.takeFocus();
        }
    }
}
