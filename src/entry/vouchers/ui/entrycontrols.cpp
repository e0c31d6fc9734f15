#include "entrycontrols.h"

#include <QDateEdit>
#include <QFocusEvent>
#include <QPushButton>

namespace korvana {

QPushButton* EntryButton(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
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
    const auto reason = static_cast<const QFocusEvent*>(focusEvent)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

} // namespace korvana
