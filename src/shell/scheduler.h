#pragma once
// The reminder notes of the open company (table Scheduler: Sdate, Desc):
// adding a note, finding the note due in a minute, deleting a shown note.
// No window here; frmScheduler and frmReminder call these.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace korvana::modScheduler {

// Adds a note through the shared record set rstblScheduler: Sdate = `when`
// with its seconds set to 0, Desc = `description`. Throws DbError when the
// row cannot be stored.
void AddReminder(const QDateTime& when, const QString& description);

// The Desc of the first note (in table order) due in the minute written in
// `whenText` ("dd-MM-yyyy hh:mm"); "-1" when the text is no date and time,
// when no note is due, or on any error. `rowId`, when given, receives the
// row of the note found, so that its window deletes that note and no other.
QString FindReminder(const QString& whenText, qint64* rowId = nullptr);
// The text FindReminder is called with for a moment: "dd-MM-yyyy hh:mm".
QString ReminderSearchText(const QDateTime& now);

// Deletes the note stored in `rowId` (nothing when it is gone already) and
// closes rstblScheduler so that its next user reads the table again.
void DeleteReminder(qint64 rowId);

// The moment of a note typed as a date, an hour and a minute (one or two
// digits each, 0-23 and 0-59); nothing when they are not a time of day.
std::optional<QDateTime> ReminderTime(const QDate& date, const QString& hour, const QString& minute);

inline const QString kEnterDescription = QStringLiteral("Enter Description.");
inline const QString kCheckDateTime = QStringLiteral("Check Date and Time");

} // namespace korvana::modScheduler
