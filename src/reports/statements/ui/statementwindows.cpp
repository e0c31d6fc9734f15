#include "statementwindows.h"

#include "core/appstate.h"
#include "platform/messages.h"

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
    auto d = ReadDates(from, to, ordered);
    if (!d)
        Messages::show(QStringLiteral("Enter Valid Dates"));
    return d;
}

void ShowStatementFailure(const QString& caption, const QString& cause)
{
    Messages::show(caption + u'\n' + cause, MsgButtons::Ok, MsgIcon::Critical);
}

} // namespace korvana
