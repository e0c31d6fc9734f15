#pragma once
// Boxes whose text is stored in a column of limited width: more than the
// column holds is refused where it is typed or pasted, the box keeps what it
// held and a message says the limit ("This box takes at most 250
// characters."). Nothing is cut silently, by the box or later by the save.
#include "core/converters.h" // kTextColumnWidth, TextLimitMessage

#include <QString>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace korvana {

// Refuses edits that would make the box's text longer than `width`
// characters (UTF-16 units, as the saves measure them). A text set by the
// program itself (a stored value shown) is never refused.
void LimitText(QLineEdit* box, int width = kTextColumnWidth);
// An editable drop-down list: the same for the text typed into it.
void LimitText(QComboBox* box, int width = kTextColumnWidth);
void LimitText(QPlainTextEdit* box, int width = kTextColumnWidth);

} // namespace korvana
