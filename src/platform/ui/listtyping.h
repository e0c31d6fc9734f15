#pragma once
// What is typed into a list box (a drop-down list that takes no free text)
// chooses the entry it names, at whatever speed it is typed. The characters
// typed one after another, spaces among them, make one name, and the box
// chooses the entry equal to it, else the first entry that begins with it
// (letter case aside), whether its list is open or not. Leaving the box, or
// any key that is not typing (an arrow, Enter, Tab), ends the name.
// - A key typed more than a pause after the one before goes on with the name
//   while the longer text still begins an entry ("Indirect", a pause,
//   " Incomes"), and begins a new name where it does not.
// - Space opens the list while nothing has been typed (or after a pause, where
//   the name cannot go on with a space); within a name it is a space of the
//   name ("Sundry Debtors"). F4 and Alt+Down open it always.
// - Backspace takes back the last character typed; with all of them taken
//   back the box shows what it showed before the typing began.
// - A name no entry begins with chooses nothing: the box goes back to the
//   entry it showed before the name began, the refusal sounds and the message
//   line says so. Backspace over the wrong characters goes on; a name typed
//   again after the refusal, at once or after a pause, is a new name: the
//   key after the refused one, a word begun since ("...OutwardSundry
//   Debtors") or a key after a pause begins it, the first of them whose text
//   begins an entry.
// The dialog keys (InstallDialogKeys) hand the keys of every list box of the
// program to it, and those of its open list.
#include <QString>
#include <functional>

class QAbstractItemView;
class QComboBox;
class QEvent;
class QKeyEvent;
class QWidget;

namespace korvana {

// The pause after which a key begins a new name unless the name goes on with
// it: long enough for a person who types slowly, a second between keys.
inline constexpr int kListTypingPauseMs = 1500;

// What the message line says of a text no entry of the list begins with.
QString ListTypingRefusal(const QString& typed);

// The list box whose typing `w`'s keys belong to: `w` itself when it is a
// list box, the box whose open list `w` is (or is in); nullptr otherwise.
QComboBox* ListBoxOf(QWidget* w);

// Gives a key pressed in `box` or in its open list to its typing: true when
// the typing used it (the key goes no further).
bool TypeIntoListBox(QComboBox* box, const QKeyEvent* key);
// Forgets what was typed into `box` (it gained or lost the focus, a click).
void ForgetListTyping(QComboBox* box);

// A pick list (a list view) opened anew for another line: the letters typed
// into it begin a new name, not more of the name typed at its last opening.
// Typed fast (a whole bill in one burst) the letters of two lines come
// within the view's own pause between two searches, and "Sugar" then
// "Mustard Oil" would look for "SugarMustard Oil". Its current entry and
// choice stay as they are.
void BeginNewSearch(QAbstractItemView* view);

// Tests: the clock the pauses between keys are measured on, in
// milliseconds (nullptr: the real one).
void SetListTypingClockForTests(std::function<qint64()> msecs);

} // namespace korvana
