#pragma once
// What a control does to the books is said where the control is made, never
// guessed from its caption's words. A button, an action or a key that
// stores, posts, deletes, runs (a report, a list filled from the books on
// command, interest) or prints, previews or exports is an act; one that only
// moves the focus or a page, opens another window, leaves or helps is not.
// After a refusal in a window (refusalmarks.h) an act asks about the refusal
// before it goes on, and nothing else asks:
// - a button declared an act is asked about at every press the dialogs'
//   keys know (a click, its Alt key, Enter or Space on it, Enter for it as
//   the default button; dialogkeys.h);
// - an action declared with its act runs that act only once the question
//   has been answered Yes, however it was triggered (a menu, a tool bar, its
//   key, a call); its tool bar's button is an act as the action is;
// - a key that a window handles itself (keyPressEvent, a filter) calls
//   GoOnAfterRefusals at that key, before the act.
#include <QString>
#include <functional>

class QAbstractButton;
class QAction;
class QObject;
class QWidget;

namespace korvana {

// Declares `button` an act; returns it, so that it reads where it is made:
// cmdSave = DeclareAct(EntryButton(...)).
QAbstractButton* DeclareActOn(QAbstractButton* button);
template <class Button> Button* DeclareAct(Button* button)
{
    DeclareActOn(button);
    return button;
}

// Declares `action` an act that runs `act` each time it is triggered, once
// the refusals marked in `context`'s window are answered Yes (none marked:
// at once). `context` also ends the connection when it goes.
QAction* DeclareAct(QAction* action, QWidget* context, std::function<void()> act);

// Whether `control` (a button or an action) was declared an act; a tool
// button whose action was.
bool IsDeclaredAct(const QObject* control);

} // namespace korvana
