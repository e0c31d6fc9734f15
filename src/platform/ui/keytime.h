#pragma once
// When a key was typed, and when a window came on screen, on one clock: a
// key can then be judged as typed before a person could have read what the
// window says, however late a busy program gets round to it.
// - On X, the server's own time: every key and click carries the moment it
//   was made, and the moment a window came on screen is asked of the server
//   once it has mapped the window (a change of one of its properties comes
//   back with the server's time). Milliseconds, on a clock that wraps.
// - Elsewhere (offscreen, a test's keys sent straight to a control) no key
//   carries a time: the program's clock as the key is handled, which tests
//   set in its place.
#include <QtGlobal>
#include <functional>
#include <optional>

class QInputEvent;
class QKeyEvent;
class QWidget;

namespace korvana {

// The moment `e` (a key, or a press of the pointer) was made. A key the
// program hands on itself carries no time of its own: it was made with the
// last key that came from the window system.
quint32 TypedAt(const QInputEvent* e);
// The same where the window system gives keys their time (X); elsewhere
// nothing, and the caller's own clock stands in.
std::optional<quint32> TimeFromWindowSystem(const QInputEvent* e);

// A modifier pressed alone (Shift for a capital, Alt or Ctrl held for the
// next key, a lock): no key typed of its own.
bool ModifierAlone(int key);

// Whether `at` comes `ms` or more after `since` on the wrapping clock.
bool AtLeastAfter(quint32 at, quint32 since, qint64 ms);

// Learns when `window` comes on screen: told once, as soon as it is known
// (on X a moment after the window is first exposed; for a window that waited
// for the user in another program, once it is shown again as the user comes
// back). Nothing is told when the window is gone first.
void WhenOnScreen(QWidget* window, std::function<void(quint32)> told);

// The keys pressed in the program, anywhere in it, kept by when they were
// typed (TypedAt): whether the hand that made an event had stopped before
// it. Noted from InstallKeyRecord on: as each key reaches the program, and on
// X as the server hands it over too, before the program routes, holds or
// takes it (a window that takes a key for itself may do so before the
// program-wide filter sees it). A key the program hands on again counts with
// its own time. A modifier pressed alone (Shift for a capital, Alt or Ctrl
// held for the next key) is no key typed of its own (ModifierAlone).
void InstallKeyRecord();
// Notes `k`, a key press taken by a filter that stands in front of the record.
void NoteKeyPress(const QKeyEvent* k);
// A key was pressed less than `ms` before `at` (a key at `at` itself is the
// one being judged, or made with it).
bool KeyTypedWithin(quint32 at, qint64 ms);

// Tests: the clock of keys that carry no time (nullptr: the real one). The
// keys noted on the clock before are forgotten.
void SetKeyClockForTests(std::function<qint64()> msecs);

} // namespace korvana
