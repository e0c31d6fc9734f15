#pragma once
// Keys that every dialog of the program answers alike, so that a user
// reaches everything without a mouse:
// - Enter on a focused push button or tool button presses it;
// - in the program's own dialogs, Enter that no field used moves to the next
//   field in tab order, as Tab does (passing over the small buttons beside a
//   field, "..." or a picture alone, which Tab reaches), unless the dialog has a default button
//   of its own to press; buttons are pressed by Enter only while they have
//   the focus, never by Enter in a field;
// - a dialog that opens with the focus nowhere gets it in its first field;
// - when a dialog closes, the window it was over takes the keyboard back
//   (a bare X server without a window manager does not do it), with the
//   focus on the control that had it when the dialog opened, unless the
//   window put it somewhere of its own since; only while the keyboard is in
//   the program: one the user gave another program stays there;
// - an Alt key never types its letter into a box: a key with Alt that no
//   control claims still reaches the box's window and its parents, but
//   without its text, so no box takes a letter (nor a list's choice) from it;
// - a button's Alt key presses the button at once, not a moment later as Qt
//   does, so the keys typed after it land where the press has put them (the
//   page that Next has turned to), not where the focus stood before.
// - Ctrl+End (and End in a list that is not a table) in a list that reads
//   its rows as the view scrolls goes to the end of the list, not only of
//   the rows read so far: a paged list shows its last screen read from its
//   end, without the rows before it; Up or Page Up on its first row, or a
//   scroll to the top, reads back the rows above. The scroll bar's Bottom
//   does as Ctrl+End does.
// - a date box takes a date typed as digits ("07122026", "7-12-26"), and a
//   masked one a year typed with four digits ("31/03/2026"; see datetyping.h);
//   a date refused keeps the focus in its box until a date it takes is
//   typed, before any window's own handling of the key (linerefusal.h).
// - a click is judged as it comes to its window, before Qt moves the focus
//   to the control clicked: a click on another control of the window (a
//   box, Save, OK, Show, Print) leaves the box with the focus as a key does
//   and goes no further where a key would not, nor does a turn of the wheel
//   that would take the focus; the window's Exit (clicked, or by its Alt
//   key), Escape and its close always leave it, a date half typed dropped.
// - every text box refuses the character NUL (see nulrefusal.h), and a
//   figure box every character its kind of figures does not take; a figure
//   box that is left (by Enter, Tab, a key with Alt, a window's command with
//   Ctrl, a click) loses the commas between its groups of figures, or
//   refuses a comma that stands where no group ends (amountboxes.h);
// - after a refusal in a window, a press of its button declared an act (one
//   that stores, runs or prints; acts.h) by a click, its Alt key, Enter or
//   Space on it, or Enter for its default button, asks about the refusal
//   first (refusalmarks.h).
// Escape closes a dialog as its Cancel or Exit does (QDialog's own rule).
// Installed once on the application, by main() and by every test program.
#include <QObject>

class QWidget;

namespace korvana {

// A dialog whose own key handling uses Enter at the dialog level sets this
// property to true; Enter then reaches it untouched.
inline constexpr char kOwnEnterKey[] = "korvanaOwnEnterKey";

void InstallDialogKeys();

// The first control inside `within` (a window, or a page of one) that Tab
// would reach: enabled, shown and taking the focus by Tab; nullptr when none.
QWidget* FirstField(QWidget* within);

} // namespace korvana
