#pragma once
// Windows the program shows of its own accord: a message at the end of long
// work or of a backup, a watch's message about the company file, a timer's
// reminder, the long work's own window. Every such window is shown through
// here. Where the keyboard is in another program as it comes (the user went
// on working there: the X server's focus is on a window of that program),
// the window does not take it: it is shown inactive (a window manager is
// told the user never used it, and nothing of the program gives it the
// focus), asks for attention (the window manager's urgency hint), and waits
// there, taking no key and no click, while every key typed into the other
// program stays there. Once the user comes to the program (the X server's
// focus comes to any of its windows: a click into one, or a window manager
// giving one the keyboard) the window is shown again as it would have been,
// modal where it is, and takes the keyboard; what it holds counts as on
// screen from then on (keytime.h's WhenOnScreen), so a key typed before the
// user could see it answers nothing. Where the keyboard is in the program (a
// message answering what the user just did) the window is shown as any
// window is. Off X, shown as any window.
#include <QEvent>

class QDialog;
class QWidget;

namespace korvana {

// Shows `dialog` modal and waits for it to close, as exec() does; its result.
// A dialog that deletes itself on close is not for this.
int ExecOfOwnAccord(QDialog* dialog);

// Shows `window` as show() does (modal where its modality says so).
void ShowOfOwnAccord(QWidget* window);

// A key, a click or a turn of the wheel: what the user does to a window, and
// what a window that keeps the user's hand off the others (a modal one, a
// waiting one, the long work's) keeps from them.
bool IsUserInput(QEvent::Type type);

// A window of the program shown while the keyboard is in another program
// carries this property (true) on its window-system window until the user
// comes back: it never had the keyboard, and its going gives it to no window.
inline constexpr char kWaitsForTheUser[] = "korvanaWaitsForTheUser";

} // namespace korvana
