#pragma once
// The controls the entry windows of vouchers and stock entries, the bill
// forms and the report windows make alike: named buttons that Enter presses
// only while they have the focus, and date pickers shown "dd-MMM-yyyy" with
// English month names.
#include <QKeySequence>
#include <QString>

class QComboBox;
class QDateEdit;
class QEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace korvana {

QPushButton* EntryButton(const QString& text, const char* name, QWidget* parent);
// The key of the "..." button beside the narration of the vouchers, bills
// and quotations, which opens the list of narrations: Alt+O, a letter none
// of their captions takes.
inline const QKeySequence kNewNarrationKey{Qt::ALT | Qt::Key_O};
// A date picker as DatePicker makes it, at least 130 pixels wide.
QDateEdit* EntryDatePicker(const char* name, QWidget* parent);
// A date picker shown "dd-MMM-yyyy" with English month names whatever the
// machine's language, its calendar a click away.
QDateEdit* DatePicker(const char* name, QWidget* parent);
// A FocusIn or FocusOut that moves between controls: not a list opening over
// its box, nor a message box coming up over the window.
bool MovesBetweenControls(const QEvent* focusEvent);
// Enter (the main key or the keypad's) without Shift, Ctrl or Alt.
bool IsPlainEnter(const QKeyEvent* k);

// Named controls as the entry windows make them: a caption (whose access
// key moves to `buddy` when one is given), a text box, a drop-down list that
// takes no typed text, a box that takes typed text and offers a list (Enter
// never adds the text to the list), and a sunken right-aligned amount showing
// "0.00".
QLabel* EntryLabel(QWidget* parent, const char* name, const QString& text, QWidget* buddy = nullptr);
QLineEdit* EntryTextBox(QWidget* parent, const char* name);
QComboBox* EntryDropDown(QWidget* parent, const char* name);
QComboBox* EntryTypingCombo(QWidget* parent, const char* name);
QLabel* EntryAmountLabel(QWidget* parent, const char* name);

// The transport fields of a sale-like document on `frame`, one under the
// other with their captions: Transporter, Vehicle (offered from a list),
// LR/RR and the transport description (offered from the narrations).
struct TransportFields {
    QLineEdit* transporter;
    QComboBox* vehicle;
    QLineEdit* lrrr;
    QComboBox* description;
};
TransportFields AddTransportFields(QWidget* frame);

} // namespace korvana
