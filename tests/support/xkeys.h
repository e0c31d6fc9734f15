#pragma once
// Keys made by an X server's own keyboard (the XTest extension), as a person
// or a barcode scanner makes them: the server addresses each to the window
// that has its input focus when the key is made, whatever the program is
// doing. Typed in one burst, every key is made before the program reads the
// first; typed a few milliseconds apart, they keep coming while the program
// is busy with the earlier ones. Clicks of the server's own pointer go to
// the window under it.
#include "support/waits.h"

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace korvana::testing {

// How long a test on an X server waits for what it waits on (a window
// shown, a key or a click handled, a window closed) before it tells it as
// never come: twice the limit of a test's other waits (waits.h), as the X
// server and the window manager share the loaded machine with the program.
// Each such wait ends on its event; this limit only ends one that never comes.
constexpr int kXWaitLimitMs = 2 * kWaitLimitMs;

// A point of the X server's screen.
struct ScreenPoint {
    int x = 0;
    int y = 0;
};

struct XKey {
    unsigned long sym; // an X key symbol: XK_Return, 'a', ...
    bool ctrl = false;
    bool alt = false;
};

// A typist's keys in the order made.
class XKeys {
public:
    // The characters of `text` (digits, letters, space, '.', '-', '/'),
    // each by its key; a capital letter with Shift.
    XKeys& text(const std::string& text);
    XKeys& key(unsigned long sym, bool ctrl = false, bool alt = false);
    XKeys& enter();
    XKeys& escape();
    XKeys& then(const XKeys& more);
    const std::vector<XKey>& list() const { return keys_; }
    std::size_t size() const { return keys_.size(); }

private:
    std::vector<XKey> keys_;
};

// Makes `keys` on the keyboard of the X server that DISPLAY names, from a
// thread of its own (the program's own thread goes on reading them): all at
// once, or `msApart` milliseconds apart as the server makes them. The
// destructor waits until every key has been made.
class XTyping {
public:
    XTyping(const XKeys& keys, int msApart);
    // A click of the pointer at (x, y) of the screen first (a person who
    // clicks into a window and types), the first key `msApart` after it.
    XTyping(ScreenPoint clickAt, const XKeys& keys, int msApart);
    ~XTyping();
    XTyping(const XTyping&) = delete;
    XTyping& operator=(const XTyping&) = delete;

    // Every key has been made (and the click before them).
    bool made() const { return made_; }

private:
    XTyping(std::optional<ScreenPoint> clickAt, const XKeys& keys, int msApart);
    std::atomic<bool> made_{false};
    std::thread thread_;
};

// Makes one key and returns once the X server has made it.
void TypeOnXKeyboard(const XKey& key);

// The X window that has the X server's input focus now (0: none).
unsigned long XInputFocus();

// Gives the X server's focus to the window `w` as a window manager does for
// a click into it: at the server's time then.
void GiveXFocusTo(unsigned long w);

// Moves the X server's pointer to (x, y) of its screen.
void MoveXPointerTo(int x, int y);

// A person's click with the X server's own pointer: moved to (x, y) of the
// screen, its button pressed and let go, `times` in a row (2: a double
// click). Buttons 4 and 5 turn the wheel up and down a step.
void ClickOnXScreen(int x, int y, unsigned button = 1, int times = 1);

} // namespace korvana::testing
