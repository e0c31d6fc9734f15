#pragma once
// A refusal stands between the keyboard and the books until it has been seen.
//
// Every refusal said of a box (a figure or a date it cannot take, a name no
// entry of a list begins with, a range that runs backwards; at a key, as the
// box is left, at a click) marks the box with what was refused. The keys
// typed after it go on as typed, so a person who did not look may have made
// the box hold another figure by the time anything is saved. While any box of
// a window is marked, the window's next act that stores, posts, deletes, runs
// or prints (a button or action declared an act where it was made, acts.h:
// its press by a click, its Alt key, Enter or Space on it, Enter for its
// default button, its menu entry or key; a key the window handles itself)
// stops and asks one question naming each marked box, what was refused in it
// and what it holds now. Its default answer, and Return, Enter and Escape, go
// back to the first marked box with its text selected; only Yes, by its letter
// alone or a click on it, goes on and clears the marks. Only a hand that has
// stopped answers it: no key typed before the question was on screen, nor
// within a person's reaction time after it came, nor within that time after
// any other key, answers it; keys are judged by when they were typed
// (keytime.h), not by when the program got round to them. Where no refusal
// was shown nothing is asked. A window's marks go with it when it closes, and
// only then: minimized, hidden by the window manager or covered, it keeps
// them.
#include <QString>
#include <functional>

class QAbstractButton;
class QAbstractItemView;
class QModelIndex;
class QWidget;

namespace korvana {

// Where a refusal was made, as the question names it: a control that edits
// the cells of a grid in turn says which cell it edits now, so that the
// question reads that cell, not what the control holds for another one.
struct RefusalPlace {
    QString name;                  // "Qnty, line 2"
    std::function<QString()> holds; // what the place holds now
    std::function<void()> goBack;   // takes the user back to it, its text selected
};
// `box` says where it stands as a refusal is marked on it (nullptr: it
// stands for itself).
void SetRefusalPlace(QWidget* box, std::function<RefusalPlace()> place);

// A grid's cell as the window shows it: its column's caption and its line,
// counted from one ("Rate, line 2"); "Line 2" where no caption stands over
// its column.
QString GridCellName(const QString& caption, int row);
// The cell `cell` of `grid` as a place, named `name`: what it holds is read
// from the cell, wherever the editor has gone since; going back to it makes
// it the grid's current cell and gives the grid the focus, as a click on it
// does (the grid's window opens its editor then).
RefusalPlace GridCellPlace(QAbstractItemView* grid, const QModelIndex& cell, const QString& name);

// Marks `box` with a refusal of `refused` (empty: its text now). The first
// refusal of a place is kept: it is where what was typed left the user's
// intent.
void MarkRefusal(QWidget* box, const QString& refused = {});
// A refusal is marked in `window` (a window, or any control in it).
bool RefusalsMarked(const QWidget* window);
// The marks of `window`, as the question lists them ("Opng Stock: "1,5" was
// refused; it now holds 50").
QStringList RefusalMarkLines(const QWidget* window);
// The window's act is about to run: true when it goes on (no refusal is
// marked, or Yes was answered; the marks are cleared then). False after any
// other answer: the user is back at the first marked box.
bool GoOnAfterRefusals(QWidget* window);

// What the question says of `lines` (RefusalMarkLines).
QString RefusalQuestion(const QStringList& lines);

// Takes the user back to `box`: shown (the page of every tab widget it
// stands on turned to), with the focus and its text selected, to be typed over.
void ShowAndSelect(QWidget* box);

// What the window calls `box`: the caption it stands beside ("&Rate:" gives
// "Rate"), else its name; a figure box its own name (amountboxes.h).
QString CaptionOf(const QWidget* box);

} // namespace korvana
