#pragma once
// Keys typed ahead of a control that is still to open. A window that opens
// its next control (a cell's editor, a pick list, a form) from a queued call,
// once the handler that asked for it has returned, would otherwise lose the
// keys that arrive before that call runs: a fast typist's, or a burst from a
// busy machine, would reach whatever had the focus meanwhile. Those keys are
// held instead, and given to the control that has the keyboard once the
// opening has run (the new editor, list or form), in the order typed, one at
// a time, so that what each key starts (another opening) comes before the
// next key.
#include <deque>
#include <functional>
#include <memory>

class QKeyEvent;
class QObject;
class QWidget;

namespace korvana {

// Runs `open` from the event loop, after the handler now running has
// returned, and holds every key that reaches `window` until it has run; the
// keys held are then typed into whatever has the keyboard. Nothing runs
// when `window` is gone by then.
void OpenWhenHandled(QWidget* window, std::function<void()> open);

// Keys held while the program could take none (long work under way): typed
// into whatever has the keyboard in `window`, in the order typed and ahead
// of any typed since, once the handler now running has returned, as the
// keys of an opening are. Dropped when `window` is gone by then.
void TypeWhenHandled(QWidget* window, std::deque<std::unique_ptr<QKeyEvent>> keys);

// A key as typed, kept to be typed again later.
std::unique_ptr<QKeyEvent> KeptKey(const QKeyEvent& key);

// Keys typed now into the window `receiver` is in are held for an opening
// (one is queued, or keys held wait to be typed): they are not its yet.
bool KeysHeldAhead(const QObject* receiver);

// A key held ahead is being typed now: the user's, typed before.
bool TypingHeldKeys();

} // namespace korvana
