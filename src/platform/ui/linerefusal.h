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
// - The keys typed after any refusal go on as typed: into the box while it
//   keeps the focus, and on from it once it holds a value it takes. No clock
//   can tell a key typed without looking from one typed after reading the
//   refusal, so none is dropped for its time: every refusal marks its box
//   instead (refusalmarks.h), and the window's next Save, OK, Show or Print
//   asks before it goes on. A refusal as the box is left selects the box's
//   text, so that what is typed once it is read replaces it; a key refused
//   leaves the text and the cursor as they were, for the next key.
// What a window writes on the line meanwhile is its own: it stays.
#include <QString>
#include <QtGlobal>
#include <functional>

class QEvent;
class QKeyEvent;
class QObject;
class QWidget;

namespace korvana {

// Said of `box` (where one is given) it marks the box too, with what was
// refused in it (`refused`; empty: its text as it is now).
void RefuseOnMessageLine(const QString& why, QWidget* box = nullptr, const QString& refused = {});

// What becomes of the box's text as a refusal is said.
enum class AfterRefusal {
    CursorKept,   // a key refused: the text and the cursor stay for the next key
    TextSelected, // refused as the box is left: what is typed next replaces it
};

// A person's reaction time: a key typed sooner after a question came on
// screen was typed before it could be read, and one typed sooner after the
// key before it by a hand that had not stopped to read.
inline constexpr qint64 kRefusalReadingMs = 500;

// The refusal of what `box` holds, said on the message line and marked on
// the box (`refused`: what was refused; empty: the box's text as it is
// now), held until it is answered. `answered` tells whether the box holds a
// value it takes now; it is asked as the text of a line-edit box changes and
// as the user tries to leave the box. Without it the refusal is answered
// only by AnswerRefusal. A second refusal replaces the first.
void HoldRefusal(QWidget* box, const QString& why, std::function<bool()> answered = {},
                 AfterRefusal after = AfterRefusal::CursorKept, const QString& refused = {});
// A key refused in `box`, which still holds a value it takes (the figure
// before the key): said in passing, standing while keys are typed into the
// box, and marked on it (`refused`: the text the key would have made).
void RefuseKeyInPassing(QWidget* box, const QString& why, const QString& refused);
// The box holds a value it takes: its refusal (if any) ends; its mark stays.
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
// A key that would leave a box: Enter, Tab, a key with Alt (a button's or a
// caption's letter), a window's command with Ctrl that is no editing of the box.
bool LeavesTheBox(const QKeyEvent* k);

} // namespace korvana
