#pragma once
// The controls the entry windows of vouchers and stock entries, the bill
// forms and the report windows make alike: named buttons that Enter presses
// only while they have the focus, and date pickers shown "dd-MMM-yyyy" with
// English month names.
#include <QString>

class QDateEdit;
class QEvent;
class QPushButton;
class QWidget;

namespace korvana {

QPushButton* EntryButton(const QString& text, const char* name, QWidget* parent);
// A date picker as DatePicker makes it, at least 130 pixels wide.
QDateEdit* EntryDatePicker(const char* name, QWidget* parent);
// A date picker shown "dd-MMM-yyyy" with English month names whatever the
// machine's language, its calendar a click away.
QDateEdit* DatePicker(const char* name, QWidget* parent);
// A FocusIn or FocusOut that moves between controls: not a list opening over
// its box, nor a message box coming up over the window.
bool MovesBetweenControls(const QEvent* focusEvent);

} // namespace korvana
