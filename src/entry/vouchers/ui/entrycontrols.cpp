/*
 * Builds the controls that the entry windows share, each under the object name its caller passes,
 * and answers two questions event filters ask about focus moves and the Enter key. What the makers
 * return is a child of the given parent, so Qt deletes it with that parent and callers may keep
 * plain pointers. The special makers build on the plain ones, so a change to DatePicker or
 * EntryLabel also reaches EntryDatePicker, EntryAmountLabel and the transport captions.
 */
#include "entrycontrols.h"

#include "core/dates.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace korvana {

QPushButton* EntryButton(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Inside a QDialog a push button is auto-default unless told otherwise, and Enter typed in a
    // text box could then press it.
    b->setAutoDefault(false);
    return b;
}

QDateEdit* DatePicker(const char* name, QWidget* parent)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setLocale(QLocale::c()); // English month names whatever the machine says
    d->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    d->setCalendarPopup(true);
    // The range the savers of the documents it dates hold them to.
    d->setDateRange(Dates::earliestPickerDate(), Dates::latestPickerDate());
    return d;
}

QDateEdit* EntryDatePicker(const char* name, QWidget* parent)
{
    QDateEdit* d = DatePicker(name, parent);
    d->setMinimumWidth(130);
    return d;
}

bool MovesBetweenControls(const QEvent* focusEvent)
{
    // The cast is unchecked, so the caller must already know that the event is a FocusIn or
    // FocusOut.
    const auto reason = static_cast<const QFocusEvent*>(focusEvent)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

bool IsPlainEnter(const QKeyEvent* k)
{
    // The keypad's Enter carries KeypadModifier, so that flag is masked off before the comparison
    // with NoModifier.
    const auto mods = k->modifiers() & ~Qt::KeypadModifier;
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
}

QLabel* EntryLabel(QWidget* parent, const char* name, const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

QLineEdit* EntryTextBox(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QComboBox* EntryDropDown(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(false);
    return c;
}

QComboBox* EntryTypingCombo(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QLabel* EntryAmountLabel(QWidget* parent, const char* name)
{
    QLabel* l = EntryLabel(parent, name, QStringLiteral("0.00"));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

TransportFields AddTransportFields(QWidget* frame)
{
    // The initialisers follow the member order of TransportFields. Members of the same type could
    // be swapped here without an error from the compiler.
    TransportFields f{EntryTextBox(frame, "txtTransporter"), EntryTypingCombo(frame, "txtVehicle"),
                      EntryTextBox(frame, "txtLRRR"), EntryTypingCombo(frame, "txtVDesc")};
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setVerticalSpacing(2);
    // The fields exist before their captions because each caption takes its field as buddy.
    const std::pair<QLabel*, QWidget*> rows[] = {
        {EntryLabel(frame, "Label8", QStringLiteral("Transporter"), f.transporter), f.transporter},
        {EntryLabel(frame, "Label9", QStringLiteral("Vehicle"), f.vehicle), f.vehicle},
        {EntryLabel(frame, "Label10", QStringLiteral("&LR/RR"), f.lrrr), f.lrrr},
        {EntryLabel(frame, "Label3", QStringLiteral("Desc"), f.description), f.description}};
    int r = 0;
    for (const auto& [caption, field] : rows) {
        grid->addWidget(caption, r, 0);
        // The row number advances only here, so a caption and its field share a row.
        grid->addWidget(field, r++, 1);
    }
    grid->setColumnStretch(1, 1);
    return f;
}

} // namespace korvana
