#pragma once
// What every statement window does alike: its From and To boxes (the masked
// date boxes, proposed as the accounting period), the check of its dates
// before a build or print, and the one message of a failed build.
#include "entry/vouchers/ui/maskeddatebox.h"

#include <QDate>
#include <QString>
#include <optional>

namespace korvana {

struct StatementDates {
    QDate from, to;
};

// Fills the boxes with the accounting period (PeriodFrom, PeriodTo), written
// "dd/MM/yy".
void ProposePeriod(MaskedDateBox* from, MaskedDateBox* to);

// The boxes' dates, or nothing when either holds no date. With `ordered`,
// also nothing when the to date is before the from date.
std::optional<StatementDates> ReadDates(const MaskedDateBox* from, const MaskedDateBox* to, bool ordered = true);

// ReadDates, showing "Enter Valid Dates" and why when it gives nothing; a
// date outside the accounting period is refused too, the period named.
std::optional<StatementDates> ReadValidDates(const MaskedDateBox* from, const MaskedDateBox* to, bool ordered = true);

// The Enter chain of the date boxes: Enter in `from` moves to `to`, in `to`
// to `ok`. True when `o` was one of the boxes and the focus moved; the
// caller has judged the key an Enter.
bool StepDatesOnEnter(const QObject* o, MaskedDateBox* from, MaskedDateBox* to, QWidget* ok);

// A failed build's one message: the cause under the statement's caption
// (say "The trial balance could not be built."). The window then shows no
// rows and no totals; RefillStatement has already emptied its work table.
void ShowStatementFailure(const QString& caption, const QString& cause);

} // namespace korvana
