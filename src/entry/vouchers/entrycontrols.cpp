/*
 * Creates a push button and a calendar date box whose Qt parent owns them and whose object names
 * let them be looked up, and tells a focus change between controls from one caused by a popup or a
 * window switch.
 */
#include "entrycontrols.h"

#include <QDateEdit>
#include <QFocusEvent>
#include <QPushButton>

namespace korvana {

QPushButton* EntryButton(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // A button in a QDialog is auto-default unless told otherwise, and Enter in another field
    // could then press it.
    b->setAutoDefault(false);
    return b;
}

QDateEdit* EntryDatePicker(const char* name, QWidget* parent)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setLocale(QLocale::c()); // English month names whatever the machine says
    d->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    d->setCalendarPopup(true);
    d->setMinimumWidth(130);
    return d;
}

bool MovesBetweenControls(const QEvent* focusEvent)
{
    const auto reason = static_cast<const QFocusEvent*>(focusEvent)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

} // namespace korvana
