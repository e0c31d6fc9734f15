// A window manager for tests on an X server of their own, as far as the
// keyboard goes: it says it runs (so a program asks it to give a window the
// keyboard instead of taking it itself), draws no frames, and moves the X
// input focus the way one of two kinds of window manager does:
//   windowmanager_x late MS   gives the keyboard to each new window, back to
//                             the window beneath when one closes, and to a
//                             window the program asks for, each MS ms late
//                             (a busy desktop, or one that animates);
//   windowmanager_x keeps     gives it to the first window and never moves it
//                             again (one that refuses to let a window take
//                             the keyboard from another).
// Prints "ready" once a program started after it sees it; runs until killed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

long long nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A window gone between two requests is no error of ours.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

} // namespace

int main(int argc, char** argv)
{
    const bool keeps = argc > 1 && std::strcmp(argv[1], "keeps") == 0;
    const bool late = argc > 2 && std::strcmp(argv[1], "late") == 0;
    if (!keeps && !late) {
        std::fputs("windowmanager_x late MS | keeps\n", stderr);
        return 2;
    }
    const long long lateMs = late ? std::atoll(argv[2]) : 0;
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return 2;
    XSetErrorHandler(ignoreErrors);
    const Window root = DefaultRootWindow(d);

    // The marks of a running window manager: its own window named on the
    // root window, and the requests it takes.
    Window own = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    const Atom supported = XInternAtom(d, "_NET_SUPPORTED", False);
    const Atom active = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    XChangeProperty(d, own, check, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&own), 1);
    XChangeProperty(d, root, check, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&own), 1);
    Atom taken[] = {active, check};
    XChangeProperty(d, root, supported, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(taken), 2);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);
    std::puts("ready");
    std::fflush(stdout);

    std::vector<Window> shown; // the top-level windows, the newest last
    bool gaveFirst = false;
    Window due = None;
    long long dueAt = 0;
    for (;;) {
        while (!XPending(d)) {
            if (due != None && nowMs() >= dueAt) {
                XSetInputFocus(d, due, RevertToParent, CurrentTime);
                XSync(d, False);
                due = None;
            }
            pollfd p{ConnectionNumber(d), POLLIN, 0};
            poll(&p, 1, due != None ? 1 : 100);
        }
        XEvent e;
        XNextEvent(d, &e);
        Window give = None;
        if (e.type == MapNotify) {
            XWindowAttributes a;
            if (e.xmap.override_redirect || !XGetWindowAttributes(d, e.xmap.window, &a))
                continue;
            shown.push_back(e.xmap.window);
            if (!gaveFirst || !keeps)
                give = e.xmap.window;
            gaveFirst = true;
        } else if (e.type == UnmapNotify || e.type == DestroyNotify) {
            const Window gone = e.type == UnmapNotify ? e.xunmap.window : e.xdestroywindow.window;
            const auto at = std::find(shown.begin(), shown.end(), gone);
            if (at == shown.end())
                continue;
            shown.erase(at);
            if (!keeps && !shown.empty())
                give = shown.back();
        } else if (e.type == ClientMessage && e.xclient.message_type == active && !keeps) {
            give = e.xclient.window;
        }
        if (give != None) {
            due = give;
            dueAt = nowMs() + lateMs;
        }
    }
}
