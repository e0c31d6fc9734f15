/*
 * Proposes, checks and stores the working date and the accounting period. Typed text is checked
 * and parsed first; an accepted value then goes to three places in a fixed order: its GenVar row,
 * the shared App() state, and the main window's title or caption. Because storing comes first, an
 * exception thrown there leaves App() and the window with the old values.
 */
#include "workingdate.h"

#include "appstate.h"
#include "converters.h"
#include "dates.h"
#include "mainwindowmenus.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/saveguard.h"

namespace korvana {

namespace {
// Writes one settings row through the shared record set of GenVar, so that a
// window holding that record set sees the new value.
void storeThroughGenVar(const QString& key, const QString& value)
{
    Recordset& r = DataEnv().table(QStringLiteral("GenVar"));
    if (r.RecordCount() > 0) {
        r.MoveFirst();
        if (r.Find(u"Name", key)) {
            r.setValue(u"Value", value);
            r.Update();
            return;
        }
    }
    // Reached for an empty table as well as for a key without a row, so the first save of a
    // setting creates its row.
    r.AddNew();
    r.setValue(u"Name", key);
    r.setValue(u"Value", value);
    r.Update();
}
} // namespace

QDate ProposedWorkingDate()
{
    const AppState& s = App();
    return s.AutoIncrementDate == 1 ? s.WorkingDate.addDays(1) : s.WorkingDate;
}

QString WorkingDateTitle(const QDate& d) { return QStringLiteral("Korvana") + QString(70, u' ') + Dates::formatDdMmmYyyy(d); }

bool SaveWorkingDate(const QString& text)
{
    if (!IsDateInPeriod(text))
        return false;
    const auto d = Dates::parseDate(text);
    if (!d)
        return false;
    storeThroughGenVar(QStringLiteral("Date1"), Dates::formatWorkingDate(*d));
    App().WorkingDate = *d;
    MainWindow().setTitle(WorkingDateTitle(*d));
    return true;
}

bool IsPeriodDateAcceptable(const QString& text)
{
    const auto d = Dates::parseDate(text);
    return d && d->isValid() && *d >= App().BooksFrom;
}

QString WhyPeriodDateRefused(const QString& text)
{
    if (IsPeriodDateAcceptable(text))
        return {};
    if (const QString why = Dates::whyNoDate(text); !why.isEmpty())
        return why;
    return QStringLiteral("%1 lies before the books' start, %2.")
        .arg(Dates::formatDdMmmYyyy(*Dates::parseDate(text)), Dates::formatDdMmmYyyy(App().BooksFrom));
}

bool SavePeriod(const QDate& from, const QDate& to)
{
    // Equal dates pass: a period may be a single day.
    if (!from.isValid() || !to.isValid() || from > to)
        return false;
    {
        // Both boundaries are committed together, and the guard's life ends before App() and the
        // caption take the new period.
        SaveGuard guard(DataEnv().Connection1());
        storeThroughGenVar(QStringLiteral("PeriodFrom"), Dates::formatDdMmmYyyy(from));
        storeThroughGenVar(QStringLiteral("PeriodTo"), Dates::formatDdMmmYyyy(to));
        guard.commit();
    }
    App().PeriodFrom = from;
    App().PeriodTo = to;
    MainWindow().setPeriodCaption(Dates::formatDdMmmYyyy(from) + QStringLiteral(" - ") + Dates::formatDdMmmYyyy(to));
    return true;
}

} // namespace korvana
