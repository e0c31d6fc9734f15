/*
 * Turns a list of key symbols into XTest events on an X server. XKeys collects the symbols, and
 * XTyping copies them into a thread that plays them, after an optional click. The free functions
 * do single actions from the calling thread. Each thread of typing opens its own display
 * connection, and the senders end with XSync, so the server has handled the events before they go
 * on.
 */
#include "xkeys.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace korvana::testing {

namespace {

Display* openDisplay()
{
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fputs("no X display to type on\n", stderr);
        std::abort();
    }
    return d;
}

// Presses and lets go of one key, with its modifiers around it; the first
// event waits `delayMs` after the one before, as the server counts.
void make(Display* d, const XKey& k, unsigned long delayMs)
{
    const KeyCode code = XKeysymToKeycode(d, KeySym(k.sym));
    // A symbol that is not the key's first (a capital letter) needs Shift.
    const bool shift = XkbKeycodeToKeysym(d, code, 0, 0) != KeySym(k.sym);
    std::vector<KeyCode> mods;
    if (k.ctrl)
        mods.push_back(XKeysymToKeycode(d, XK_Control_L));
    if (k.alt)
        mods.push_back(XKeysymToKeycode(d, XK_Alt_L));
    if (shift)
        mods.push_back(XKeysymToKeycode(d, XK_Shift_L));
    // Only the first event carries the delay: Ctrl+A at 20 ms is Ctrl down after 20 ms, then A
    // down, A up and Ctrl up with no wait between them.
    unsigned long delay = delayMs;
    for (KeyCode m : mods) {
        XTestFakeKeyEvent(d, m, True, delay);
        delay = 0;
    }
    XTestFakeKeyEvent(d, code, True, delay);
    XTestFakeKeyEvent(d, code, False, 0);
    // Modifiers are let go in reverse order, after the key, so that it is made while all of them
    // are held.
    for (auto m = mods.rbegin(); m != mods.rend(); ++m)
        XTestFakeKeyEvent(d, *m, False, 0);
}

} // namespace

XKeys& XKeys::text(const std::string& text)
{
    for (char c : text) {
        // Latin-1 characters are their own key symbols.
        keys_.push_back({static_cast<unsigned char>(c)});
    }
    return *this;
}

XKeys& XKeys::key(unsigned long sym, bool ctrl, bool alt)
{
    keys_.push_back({sym, ctrl, alt});
    return *this;
}

XKeys& XKeys::enter() { return key(XK_Return); }
XKeys& XKeys::escape() { return key(XK_Escape); }

XKeys& XKeys::then(const XKeys& more)
{
    keys_.insert(keys_.end(), more.keys_.begin(), more.keys_.end());
    return *this;
}

XTyping::XTyping(const XKeys& keys, int msApart) : XTyping(std::nullopt, keys, msApart) {}

XTyping::XTyping(ScreenPoint clickAt, const XKeys& keys, int msApart) : XTyping(std::optional<ScreenPoint>(clickAt), keys, msApart) {}

// The thread starts in the initializer list, so made_ must stay declared before thread_: it is
// then set to false before the thread can set it to true. The list is captured by value, and the
// caller's XKeys may go away while the typing runs.
XTyping::XTyping(std::optional<ScreenPoint> clickAt, const XKeys& keys, int msApart)
    : thread_([this, clickAt, list = keys.list(), msApart] {
          Display* d = openDisplay();
          if (clickAt) {
              XTestFakeMotionEvent(d, -1, clickAt->x, clickAt->y, 0);
              XTestFakeButtonEvent(d, 1, True, 0);
              XTestFakeButtonEvent(d, 1, False, 0);
          }
          for (const XKey& k : list)
              make(d, k, static_cast<unsigned long>(msApart));
          // XSync returns once the server has processed the requests, delays included, so made()
          // turns true only after the last key.
          XSync(d, False);
          XCloseDisplay(d);
          made_ = true;
      })
{
}

XTyping::~XTyping() { thread_.join(); }

void TypeOnXKeyboard(const XKey& key)
{
    // Opened at the first call and kept for later ones, unlike the connections below that are
    // closed after each action.
    static Display* d = openDisplay();
    make(d, key, 0);
    XSync(d, False);
}

unsigned long XInputFocus()
{
    static Display* d = openDisplay();
    Window focus = None;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    // PointerRoot means that focus follows the pointer and is no window's id, so it is reported as
    // 0 too.
    return focus == PointerRoot ? None : focus;
}

void GiveXFocusTo(unsigned long w)
{
    Display* d = openDisplay();
    XSetInputFocus(d, Window(w), RevertToParent, CurrentTime);
    XSync(d, False);
    XCloseDisplay(d);
}

void MoveXPointerTo(int x, int y)
{
    Display* d = openDisplay();
    XTestFakeMotionEvent(d, -1, x, y, 0);
    XSync(d, False);
    XCloseDisplay(d);
}

void ClickOnXScreen(int x, int y, unsigned button, int times)
{
    Display* d = openDisplay();
    XTestFakeMotionEvent(d, -1, x, y, 0);
    for (int i = 0; i < times; ++i) {
        XTestFakeButtonEvent(d, button, True, 0);
        XTestFakeButtonEvent(d, button, False, 0);
    }
    XSync(d, False);
    XCloseDisplay(d);
}

} // namespace korvana::testing
