/*
 * Stores reminder notes by the minute and finds them by exact equality of time. AddReminder and
 * FindReminder both pass times through toMinute, so they meet on the same value. The row id
 * FindReminder hands out is what DeleteReminder takes.
 */
#include "scheduler.h"

#include "core/dates.h"
#include "platform/db/dataenvironment.h"

#include <QRegularExpression>

namespace korvana::modScheduler {

namespace {
const QString kTable = QStringLiteral("tblScheduler");

// Drops seconds and milliseconds: 14:30:45 becomes 14:30:00.
QDateTime toMinute(const QDateTime& t) { return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), 0)); }
} // namespace

void AddReminder(const QDateTime& when, const QString& description)
{
    Recordset& rs = DataEnv().table(kTable);
    rs.AddNew();
    rs.setValue(u"Sdate", toMinute(when));
    rs.setValue(u"Desc", description);
    try {
        rs.Update();
    } catch (...) {
        // The record set is shared, so the unfinished row is cancelled before the error goes on to
        // the caller.
        if (rs.editing())
            rs.CancelUpdate();
        throw;
    }
}

QString ReminderSearchText(const QDateTime& now) { return now.toString(QStringLiteral("dd-MM-yyyy hh:mm")); }

// rowId is written only when a note is found.
QString FindReminder(const QString& whenText, qint64* rowId)
{
    try {
        const auto when = Dates::parseDateTime(whenText);
        if (!when)
            return QStringLiteral("-1");
        Connection& c = DataEnv().Connection1();
        if (!c.isOpen())
            return QStringLiteral("-1");
        auto st = c.prepare(QStringLiteral(R"(SELECT rowid, "Desc" FROM "Scheduler" WHERE Sdate = ? ORDER BY rowid LIMIT 1)"));
        st->bindAll({toMinute(*when)});
        if (!st->step()) {
            st->reset();
            return QStringLiteral("-1");
        }
        const qint64 id = st->int64(0);
        // A note without a description is still found, with empty text.
        const QString text = st->isNull(1) ? QString() : st->value(1).toString();
        st->reset();
        if (rowId)
            *rowId = id;
        return text;
    } catch (...) {
        return QStringLiteral("-1");
    }
}

void DeleteReminder(qint64 rowId)
{
    DataEnv().Connection1().execute(QStringLiteral(R"(DELETE FROM "Scheduler" WHERE rowid = ?)"), {rowId});
}

std::optional<QDateTime> ReminderTime(const QDate& date, const QString& hour, const QString& minute)
{
    // Rules out signs and empty text but allows surrounding spaces. "24" passes here and is
    // refused by the QTime check below; "9" and "05" give 09:05.
    static const QRegularExpression twoDigits(QStringLiteral(R"(^\s*\d{1,2}\s*$)"));
    if (!date.isValid() || !twoDigits.match(hour).hasMatch() || !twoDigits.match(minute).hasMatch())
        return std::nullopt;
    const QTime t(hour.trimmed().toInt(), minute.trimmed().toInt(), 0);
    if (!t.isValid())
        return std::nullopt;
    return QDateTime(date, t);
}

} // namespace korvana::modScheduler
