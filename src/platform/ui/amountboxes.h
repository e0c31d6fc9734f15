#pragma once
// An amount box takes figures only: digits, the decimal point and a minus
// sign. Any other character typed into it (a letter of a name typed a box too
// far) is refused with the refusal sound, the box unchanged. Keys with Ctrl
// or Alt go their way; a text the program sets is its own. The dialog keys
// (InstallDialogKeys) hand it every key typed into a box so marked.
class QKeyEvent;
class QLineEdit;
class QWidget;

namespace korvana {

void TakeFiguresOnly(QLineEdit* box);

// True when `w` is an amount box and refuses `key` (the key goes no further).
bool RefusedByAmountBox(QWidget* w, const QKeyEvent* key);

} // namespace korvana
