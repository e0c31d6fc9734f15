#pragma once
// A figure box (an amount, a rate, a percentage, a quantity, a number of
// days) takes figures only: digits, the decimal point and a minus sign. Any
// other character typed into it (a letter of a name typed a box too far), or
// pasted into it with a key, is refused with the refusal sound, the box
// unchanged; the keys after it go on into the box while it keeps the focus.
// Keys with Ctrl or Alt go their way; a text the program sets is its own.
// The dialog keys (InstallDialogKeys) hand it every key typed into a box so
// marked.
//
// A window marks its figure boxes where it makes them, and nowhere else:
// what it marks is what its save checks (RefuseBoxWithoutFigure), so that no
// save reads a box that holds no number as 0.
#include <QString>
#include <functional>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace korvana {

// Marks `box` as a figure box. `name` is what a refusal calls it; without
// one, the caption whose buddy the box is ("&Value" gives "Value").
void TakeFiguresOnly(QLineEdit* box, const QString& name = {});
// For one editor that serves cells of figures and of words in turn (a
// grid's floating editor): a figure box while `figures` holds, named `name`.
void SetFiguresOnly(QLineEdit* box, bool figures, const QString& name = {});
bool TakesFiguresOnly(const QWidget* w);
// What refusals call the figure box `box`.
QString FigureBoxName(const QLineEdit* box);

// True when `w` is a figure box and refuses `key` (the key goes no further).
bool RefusedByAmountBox(QWidget* w, const QKeyEvent* key);

// A proposal a window put into a figure box (the cash line a receipt
// proposes, its amount selected) is a line the user may give to another
// ledger by typing its name: while it stands, a letter typed into `box` goes
// to `to` (the line's ledger box) with the focus, as if typed there, instead
// of being refused. A figure typed into the box ends it (the amount is being
// changed), so does the letter that went on; nullptr ends it too.
void SendLettersTo(QLineEdit* box, QWidget* to);

// Whether a figure box's text is a number: figures with at most one decimal
// point and a sign before them (blanks around them aside). A blank text
// holds none, which is no refusal: a window reads it as it always has.
bool IsFigureText(const QString& text);

// The first figure box within `within` (a window, or a part of one), in the
// order Tab walks them, that can be typed into and holds a text that is no
// number; nullptr when there is none.
QLineEdit* BoxWithoutFigure(QWidget* within);
// Before a save: when a figure box within `within` holds no number, `say` tells
// it, naming the box (NotAFigureMessage), the box is shown (its page of a tab
// widget turned to) and takes the focus, its text selected for the
// correction; the save is then refused (true). False when every figure box
// holds a number or nothing.
bool RefuseBoxWithoutFigure(QWidget* within, const std::function<void(const QString&)>& say);
// Shows `box` (its tab widget's page) and puts the focus on it, its text selected.
void FocusFigureBox(QLineEdit* box);

} // namespace korvana
