#pragma once
// The working date (setting Date1) and the accounting period (PeriodFrom,
// PeriodTo) of the open company: what their dialogs propose, accept and store.
#include <QDate>
#include <QString>

namespace korvana {

// The date the date dialog proposes: the working date, or the day after it
// while AutoIncrementDate is 1.
QDate ProposedWorkingDate();

// Stores the typed date ("dd/MM/yy" and the other forms dates are read in) as
// the working date, in memory and in Date1, and writes the main window's
// title; false, changing nothing, when it is no date or lies outside the
// period.
bool SaveWorkingDate(const QString& text);
inline const QString kEnterValidDateMessage = QStringLiteral("Enter Valid Date");
// "Korvana", 70 blanks and the date as "dd-MMM-yyyy".
QString WorkingDateTitle(const QDate& d);

// A period boundary the period dialog lets the user leave its box with: a date
// on or after the books' start.
bool IsPeriodDateAcceptable(const QString& text);
// Why IsPeriodDateAcceptable refuses `text`; empty when it does not.
QString WhyPeriodDateRefused(const QString& text);

// Stores the period in memory and in PeriodFrom and PeriodTo (one change) and
// writes the period caption of the main window; false, changing nothing, when
// the start lies after the end.
bool SavePeriod(const QDate& from, const QDate& to);
inline const QString kCheckDateMessage = QStringLiteral("Check Date");

} // namespace korvana
