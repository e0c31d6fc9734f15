/*
 * Proposes, reads and checks the period of a statement window, moves Enter along its boxes and
 * words a failed build. Reading alone is silent, while the validating read adds the
 * accounting-period check and shows one message naming the first reason found.
 */
#include "statementwindows.h"

#include "core/appstate.h"
#include "core/converters.h"
#include "platform/messages.h"

#include <QWidget>

namespace korvana {

void ProposePeriod(MaskedDateBox* from, MaskedDateBox* to)
{
    from->setDate(App().PeriodFrom);
    to->setDate(App().PeriodTo);
}

std::optional<StatementDates> ReadDates(const MaskedDateBox* from, const MaskedDateBox* to, bool ordered)
{
    const std::optional<QDate> f = from->date(), t = to->date();
    if (!f || !t || (ordered && *t < *f))
        return std::nullopt;
    return StatementDates{*f, *t};
}

std::optional<StatementDates> ReadValidDates(const MaskedDateBox* from, const MaskedDateBox* to, bool ordered)
{
    // Read unordered, so that a To before its From still yields dates and gets its own reason
    // below instead of passing for a missing date. Equal dates are accepted as a one-day range.
    auto d = ReadDates(from, to, false);
    QString why;
    if (!d)
        why = WhyNoDates(from->text(), to->text());
    else if (!IsDateInPeriod(d->from) || !IsDateInPeriod(d->to))
        why = WhyNotInPeriod(from->text(), to->text()); // as every report's period boxes
    else if (ordered && d->to < d->from)
        why = QStringLiteral("To lies before From.");
    if (why.isEmpty())
        return d;
    Messages::show(WithReason(QStringLiteral("Enter Valid Dates"), why));
    return std::nullopt;
}

bool StepDatesOnEnter(const QObject* o, MaskedDateBox* from, MaskedDateBox* to, QWidget* ok)
{
    // The button is the end of the chain: it takes the focus here but is not clicked.
    QWidget* next = o == from ? static_cast<QWidget*>(to) : o == to ? ok : nullptr;
    if (!next)
        return false;
    next->setFocus(Qt::TabFocusReason);
    return true;
}

void ShowStatementFailure(const QString& caption, const QString& cause)
{
    Messages::show(caption + u'\n' + cause, MsgButtons::Ok, MsgIcon::Critical);
}

} // namespace korvana
