#pragma once
// A refusal said in passing, on the message line rather than in a box: a
// list box's text that no entry begins with, a date that does not exist or
// that a box does not take. The refusal sounds and the reason stands on the
// message line.
// - A refusal in passing (RefuseOnMessageLine: a list box's) stands until the
//   user moves on: the next key typed that is taken (a key refused again says
//   its own reason), or another window opening or closing.
// - A refusal that holds its box (HoldRefusal: a date or a figure the box
//   cannot keep) stands until it is answered: the box keeps the focus (Enter,
//   Tab, a key with Alt, a window's command with Ctrl and a click elsewhere
//   in its window only sound again and say the reason again) until it holds
//   a value it takes, and the
//   reason leaves the message line then, or when the box's window closes.
//   Escape still closes a window that Escape closes, and the window's own
//   Exit (its button clicked or its Alt key) and close still leave it.
// - A refusal of a figure box (KeysAfterRefusal::HeldBack) also holds back
//   the keys typed before the user could have seen it: those already typed
//   and waiting, and those that follow within a person's reaction time
//   (kRefusalReadingMs), go nowhere, neither into the box nor to any other
//   control or window, so nothing typed ahead completes the slip into
//   another figure or saves it. The box's text is selected, so that what
//   is typed once the refusal has been seen replaces it. Said again (a key
//   that would leave the box, after that time), it holds the keys back again.
//   A refusal answered in a message box holds back nothing: what is typed
//   after the box is answered was typed after it was seen.
// What a window writes on the line meanwhile is its own: it stays.
#include <QString>
#include <QtGlobal>
#include <functional>

class QEvent;
class QKeyEvent;
class QObject;
class QWidget;

namespace korvana {

void RefuseOnMessageLine(const QString& why);

// What the keys typed after a refusal that holds its box do.
enum class KeysAfterRefusal {
    GoOn,     // they go on as typed, into the box while it keeps the focus
    HeldBack, // those typed before the user could have seen it go nowhere
};

// How long after a refusal is said a key typed was typed before the user
// could have seen it: a person's reaction time.
inline constexpr qint64 kRefusalReadingMs = 500;

// The refusal of what `box` holds, held until it is answered. `answered`
// tells whether the box holds a value it takes now; it is asked as the text
// of a line-edit box changes and as the user tries to leave the box. Without
// it the refusal is answered only by AnswerRefusal. A second refusal
// replaces the first.
void HoldRefusal(QWidget* box, const QString& why, std::function<bool()> answered = {},
                 KeysAfterRefusal keys = KeysAfterRefusal::GoOn);
// The box holds a value it takes: its refusal (if any) ends, and with it the
// keys held back after it.
void AnswerRefusal(QWidget* box);
// A refusal of `box` is held.
bool RefusalHolds(const QWidget* box);

// The user moving on, as the dialog keys (InstallDialogKeys) see every
// event: the refusal in passing still on the message line is taken off, and
// a held refusal ends with its window.
void EndRefusalOnMessageLine(const QObject* receiver, const QEvent* e);
// What a held refusal keeps from its box, seen before any other handling of
// the event: true when `e` must go no further (a key that would leave the
// box).
bool KeptByRefusal(const QObject* receiver, QEvent* e);
// A click on `target` while `focus` has the focus, judged before the click
// moves it (the dialog keys' gate for clicks): true when a held refusal of
// the box with the focus keeps the click from going on, said again.
bool ClickKeptByRefusal(const QWidget* focus, const QWidget* target);
// A key the user typed (`e`: its press, release or shortcut override, as
// it reaches `receiver`, or as the type-ahead types a held key again) before
// the refusal said last could have been seen: true when it must go no
// further (KeysAfterRefusal::HeldBack).
bool TypedBeforeRefusalSeen(const QObject* receiver, QEvent* e);
// A key that would leave a box: Enter, Tab, a key with Alt (a button's or a
// caption's letter), a window's command with Ctrl that is no editing of the box.
bool LeavesTheBox(const QKeyEvent* k);

// Tests: the clock a person's reaction time is measured on, in
// milliseconds (nullptr: the real one).
void SetRefusalClockForTests(std::function<qint64()> msecs);

} // namespace korvana
