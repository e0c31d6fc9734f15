#pragma once
// Text boxes refuse the character NUL, wherever it would come from: typed,
// pasted, dropped or sent by an input method. A text holding it could be
// stored but never searched for, printed or read back by other programs as
// typed. A line box keeps what it held; a box of several lines drops the
// NULs of what was put into it; both say so.
//
// The dialog keys (dialogkeys.h) apply it to every text box of the program
// as the box is first shown, so that no window needs to ask for it.
#include <QString>

class QWidget;

namespace korvana {

inline const QString kNulRefusedMessage = QStringLiteral("This box cannot hold the character NUL");

// Makes `w` refuse NUL when it is a text box: a line box (also the one of an
// editable list) or a plain or rich text box. Other widgets, the text of a
// date or number box (whose own check refuses it) and a box refusing it
// already are left as they are. A check the box has (a validator) is still
// asked after this one; one set on the box later is wrapped again the next
// time the box takes the focus.
void RefuseNul(QWidget* w);

} // namespace korvana
