#pragma once
// Keys as the window system hands them over, before the toolkit routes them.
//
// The window system addresses a key to the window that had its input focus
// when the key was made, and the program reads keys in batches, long after a
// fast typist or a scanner made them. Meanwhile the program may have opened a
// modal window (a pick list's window, a message) or closed one. The toolkit
// then drops, before anything of ours sees it, a key addressed to a window
// that a modal window blocks, or to a window that is gone, and hands one
// addressed to a window just hidden to that hidden window's control. It also
// routes every key of a batch before any of them is handled, so a key that
// opens a modal window has the keys after it in the batch dropped.
//
// So the keys are let through one at a time: a key goes on only when the
// window it reaches can take it and the key before it has been handled; every
// other key waits, in the order made, and is handed over again, one by one,
// addressed to the window that takes the keyboard then. What the held keys of
// the type-ahead do with them after that is theirs.
#include <QByteArray>
#include <QObject>
#include <deque>

class QWindow;

namespace korvana {

// The window system's side: how a key handed over is handed over again.
class KeySender {
public:
    virtual ~KeySender() = default;
    // Hands `key` (as this window system keeps one) over again, addressed to
    // `to`; it comes back through KeyDelivery::take with `again` set.
    virtual void sendAgain(const QByteArray& key, QWindow* to) = 0;
    // A key addressed to `to` now would reach a window that can take it
    // (the window system's own focus has followed the program's).
    virtual bool readyFor(QWindow* to) const = 0;
};

// The keys of one window system, let through one at a time.
class KeyDelivery : public QObject {
public:
    explicit KeyDelivery(KeySender& sender, QObject* parent = nullptr);
    ~KeyDelivery() override;

    // Given every key event the window system hands over, before the toolkit
    // routes it: `reaches` the window the toolkit would hand it to (nullptr:
    // one that is gone), `again` when it is one handed over again. False
    // lets it go on; true when it waits (it is handed over again later).
    bool take(QWindow* reaches, bool again, const QByteArray& key);

    // Keys waiting or on their way back.
    bool busy() const;

private:
    void sendNext();
    void sendSoon(int ms);

    KeySender& sender_;
    std::deque<QByteArray> waiting_; // in the order made
    int onTheirWay_ = 0;             // handed over again, not back yet
    bool calledBack_ = false;        // the keys coming back wait too (see take)
    std::size_t calledBackAt_ = 0;   // where the next of them goes in waiting_
    bool passed_ = false;            // a key went on this turn of the event loop
    bool sendQueued_ = false;
    qint64 unreadySince_ = -1; // since when the window system's focus has not followed
    qint64 stuckSince_ = -1;   // since when keys coming back have found no window to take them
};

// The window that takes the keyboard now: the modal window on top, else the
// active window.
QWindow* KeyboardWindow();

// A key reaching `window` is handled there: it is shown, and no modal window
// blocks it.
bool TakesKeys(const QWindow* window);

// Installs the delivery over the program's window system (X11); elsewhere
// the toolkit's own routing stays.
void InstallKeyDelivery();

} // namespace korvana
