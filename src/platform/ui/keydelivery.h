#pragma once
// Keys as the window system hands them over, before the toolkit routes them.
//
// The window system addresses a key to the window that had its input focus
// when the key was made, and the program reads keys in batches, long after a
// fast typist or a scanner made them. Meanwhile the program may have opened a
// modal window (a pick list's window, a message) or closed one, and the
// window system's focus follows late or not at all: a window manager gives
// the keyboard to a new window a moment after it opens, or never; a window
// that closes leaves the keyboard nowhere until someone gives it back. The
// toolkit routes a key by that focus: it drops a key for a window a modal
// window blocks, hands one for a hidden window to that window's control, and
// one that comes while no window has the focus to a window it holds inactive,
// whose controls then take it as if typed elsewhere. It also routes every key
// of a batch before any of them is handled, so a key that opens a modal
// window has the keys after it in the batch dropped.
//
// So the keys are let through one at a time, each to the window that has
// the keyboard in the program (the modal window on top, else the active
// window) when the key before it has been handled, whatever the window
// system's focus: a key goes on only when the toolkit's focus is on that
// window and the key before has been handled; every other key waits, in the
// order made, and is handed over again, one by one, once the toolkit has
// been told that window has the keyboard. A key waits at most a second, and
// a hundred looks for a window to take it, one a turn of the event loop (on
// a loaded machine a second goes by in a few turns, while the window the key
// is for is still opening): where no window takes it by then it goes as the
// window system addressed it.
// What the held keys of the type-ahead do with them after that is theirs.
//
// Keys the window system makes while its focus is on no window of the
// program never reach it at all; so a window that closes while that focus is
// in the program hands it to the window beneath as it goes, whichever of the
// program's windows has it at that moment: a window manager gives a window
// the focus as it shows it, late on a busy desktop (a burst may have opened
// and closed the window by then), and a focus it gives the window up to its
// going would otherwise fall to no window with it.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QWindow>
#include <deque>
#include <functional>
#include <optional>

namespace korvana {

// The window system's side.
class KeySender {
public:
    virtual ~KeySender() = default;
    // Hands `key` (as this window system keeps one) over again, addressed to
    // `to` (nullptr: as it was addressed); it comes back through
    // KeyDelivery::take with `again` set.
    virtual void sendAgain(const QByteArray& key, QWindow* to) = 0;
    // The window whose focus the toolkit routes keys by, as the window
    // system last told it (nullptr: none; each key then goes to the window
    // it is addressed to).
    virtual QWindow* focusWindow() const = 0;
    // Tells the toolkit that `to` has the keyboard, as the window system
    // would once its focus followed: the keys handed over after this reach
    // `to`, and the toolkit makes it the active window.
    virtual void giveKeyboardTo(QWindow* to) = 0;
};

// The keys of one window system, let through one at a time.
class KeyDelivery : public QObject {
public:
    explicit KeyDelivery(KeySender& sender, QObject* parent = nullptr);
    ~KeyDelivery() override;

    // Given every key event the window system hands over, before the toolkit
    // routes it: `addressed` the window the window system addressed it to
    // (nullptr: one that is gone), `again` when it is one handed over again.
    // False lets it go on; true when it waits (it is handed over again later).
    bool take(QWindow* addressed, bool again, const QByteArray& key);

    // Keys waiting or on their way.
    bool busy() const;

    // How long a key waits at most for a window to take it: both this long
    // and this many looks.
    static constexpr qint64 kLongestWaitMs = 1000;
    static constexpr int kMostLooks = 100;

private:
    // How long a key has waited: since it was first handed over, and the
    // turns of the event loop in which it looked for a window to take it.
    struct Wait {
        qint64 since = 0;
        int looks = 0;
    };
    struct Waiting {
        QByteArray key;
        QPointer<QWindow> addressed;
        Wait wait;
    };
    bool waitedOut(const Wait& wait) const;
    void sendNext();
    void sendSoon(int ms);

    KeySender& sender_;
    std::deque<Waiting> waiting_;      // in the order made
    std::optional<Wait> onItsWay_;     // the one handed over again: how long it has waited
    bool passed_ = false;              // a key went on this turn of the event loop
    bool sendQueued_ = false;
};

// The window that takes the keyboard in the program now: the modal window
// on top, else the active window; a window just closed hands it to the
// window it was opened over. Nullptr when no window of the program has it.
QWindow* KeyboardWindow();

// A key reaching `window` is handled there: it is shown, and no modal window
// blocks it.
bool TakesKeys(const QWindow* window);

// Installs the delivery over the program's window system (X11); elsewhere
// the toolkit's own routing stays.
void InstallKeyDelivery();

// Keys of the installed delivery waiting or on their way (false where none
// is installed).
bool KeysOnTheirWay();

// Gives the keyboard back to `to`, a shown window of the program (nothing
// for none, or one not shown), only while the X server's focus is in the
// program (on one of its windows, or fallen to none): a focus the user gave
// another program meanwhile stays there. Where the toolkit's own routing
// stays (no delivery installed), `to` is made active.
void HandKeyboardTo(QWindow* to);

// Whether the X server's keyboard focus is in another program now: on a
// window that is neither one of the program's, nor the frame a window
// manager put one in, nor none (fallen to the root window or to the window
// manager's own). False where no delivery is installed (no X server).
bool KeyboardInAnotherProgram();

// Tests: the clock the waits are measured on, in milliseconds (nullptr: the
// real one).
void SetKeyDeliveryClockForTests(std::function<qint64()> msecs);

} // namespace korvana
