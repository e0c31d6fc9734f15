#pragma once
// A figure box (an amount, a rate, a percentage, a quantity, a number of
// days) takes the figures its kind takes (figures.h): what is stored is what
// a person reads in what was typed, or the box refuses at the key, saying
// why on the message line.
// - Every character that comes into the box, typed, pasted (Ctrl+V,
//   Shift+Insert, the context menu, the selection under X), dropped or sent
//   by an input method, is read as the same keys typed one by one: each is
//   taken or refused by the text it would make. A digit of an Indian script
//   is the digit it stands for; blanks around a pasted figure are no part of
//   it. A text put in at once is taken whole or refused whole, and it is a
//   complete figure: a comma in it stands between full groups.
// - What no figure holds is refused at the key that makes it: a letter, a
//   blank, a minus where a negative means nothing, a second decimal point,
//   a comma where a comma is no part of the number or where no group can
//   end, a digit past the decimals kept or past the largest figure the box
//   takes. The box keeps what it held, and the cursor, for the next key; it
//   keeps the focus (Enter, Tab, a key with Alt, a window's command with
//   Ctrl, a click elsewhere say it again) only while what it holds is no
//   figure. The refusal is marked on the box (refusalmarks.h): the window's
//   next save asks about it, whatever was typed after it.
// - Commas between groups of thousands stand while the figure is typed and
//   are taken out as the box is left (1,00,000.00 reads 100000.00); a comma
//   where no group ends ("1,5") is refused as the box is left (by a key, a
//   click, a save), the box keeping the focus with its text selected, to be
//   typed over, until it holds a figure.
// Keys with Ctrl or Alt go their way; a text the program sets is its own.
// The dialog keys (InstallDialogKeys) hand this every key typed into a box
// so marked, and tell it when a box is left.
//
// A window marks its figure boxes where it makes them, with their kind, and
// nowhere else: what it marks is what its save checks
// (RefuseBoxWithoutFigure), so that no save reads a box that holds no number
// as 0.
#include "platform/figures.h"

#include <QString>
#include <functional>
#include <optional>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace korvana {

// The words a box's own window has for its refusals, where it has them.
struct FigureWords {
    // What a save says of a text that is no number, in place of the common
    // words (NotAFigureMessage).
    QString notANumber;
    // What is said of a comma where a comma is no part of the number, or of
    // a second decimal point, given the text it would make ("1,5").
    std::function<QString(const QString&)> writing;
};

// Marks `box` as a figure box of `kind`. `name` is what a refusal calls it;
// without one, the caption whose buddy the box is ("&Value" gives "Value").
void TakeFiguresOnly(QLineEdit* box, FigureKind kind, const QString& name = {}, FigureWords words = {});
// For one editor that serves cells of figures and of words in turn (a
// grid's floating editor): a figure box of `kind`, named `name`, while a
// kind is given; a box of words without one.
void SetFiguresOnly(QLineEdit* box, std::optional<FigureKind> kind, const QString& name = {});
bool TakesFiguresOnly(const QWidget* w);
// The kind of the figure box `w`; nothing for any other control.
std::optional<FigureKind> FigureKindOf(const QWidget* w);
// What refusals call the figure box `box`.
QString FigureBoxName(const QLineEdit* box);
// What the box says of a refusal: `text` is the text the refused characters
// would have made, `refused` the characters.
QString FigureRefusalMessage(const QLineEdit* box, FigureRefusal why, const QString& text, const QString& refused);

// True when `w` is a figure box and refuses `key` (the key goes no further).
bool RefusedByAmountBox(QWidget* w, const QKeyEvent* key);
// The box is being left (`refuse`: by a key or click that a refusal may
// keep): commas between groups of figures are taken out of its text. A
// comma that stands where no group ends is refused when `refuse` holds,
// the box kept: false then.
bool LeaveFigureBox(QLineEdit* box, bool refuse = true);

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
// Whether `text` is no number for a box of `kind` (commas between groups
// taken as they stand); a blank text is none.
bool NoFigureIn(const QString& text, std::optional<FigureKind> kind);
// Whether the figure box `box` holds a text that is no number for its kind.
bool HoldsNoFigure(const QLineEdit* box);

// The first figure box within `within` (a window, or a part of one), in the
// order Tab walks them, that can be typed into and holds a text that is no
// number; nullptr when there is none.
QLineEdit* BoxWithoutFigure(QWidget* within);
// Before a save: when a figure box within `within` holds no number, `say` tells
// it, naming the box (NotAFigureMessage, or the box's own words), the box is
// shown (its page of a tab widget turned to) and takes the focus, its text
// selected for the correction; the save is then refused (true). False when
// every figure box holds a number or nothing: their commas between groups
// are then taken out, so that the save reads plain figures.
bool RefuseBoxWithoutFigure(QWidget* within, const std::function<void(const QString&)>& say);
// What a save says of the figure box `box` that holds no number.
QString NoFigureMessage(const QLineEdit* box);
// Shows `box` (its tab widget's page) and puts the focus on it, its text selected.
void FocusFigureBox(QLineEdit* box);

} // namespace korvana
