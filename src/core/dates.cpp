/*
 * Turns typed or stored text into dates, explains why a text is no date, and writes dates out
 * again with English month names. parseDateTime is the broad reader and parseDate keeps only its
 * day, while parseShortDate is a separate, stricter path for two-digit dd/MM/yy. whyNoDate first
 * asks parseDate and takes the text apart itself only after a refusal, so a change to the accepted
 * forms has to be made in both. Two-digit years go through one expansion in all readers. Nothing
 * is shared between calls but constant tables and patterns built on first use.
 */
#include "dates.h"

#include "platform/years.h"

#include <QRegularExpression>
#include <QStringList>

namespace korvana::Dates {

namespace {
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// Looks only at the first three letters, in any case, so "Sept" gives 9 as "September" does; a
// caller that cares about the full spelling must check it. 0 means no such month.
int monthOfName(QStringView name)
{
    if (name.size() < 3)
        return 0;
    for (int i = 0; i < 12; ++i)
        if (name.left(3).compare(QLatin1String(kMonths[i]), Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

// The number of digits decides, not the value: "26" becomes 2026, but "0026" stays the year 26.
int yearOf(QStringView digits)
{
    const int y = digits.toInt();
    return digits.size() <= 2 ? expandTwoDigitYear(y) : y;
}
} // namespace

int expandTwoDigitYear(int yy) { return ExpandTwoDigitYear(yy); }

// formatShort writes only the last two digits of the year, so a date outside this range would read
// back in another century: 1926 is written "26" and read as 2026.
bool fitsShortDate(const QDate& d)
{
    return d.isValid() && d.year() >= kFirstTwoDigitYear && d.year() <= kLastTwoDigitYear;
}

QDate earliestPickerDate() { return QDate(1752, 9, 14); }
QDate latestPickerDate() { return QDate(9999, 12, 31); }
bool fitsDatePicker(const QDate& d) { return d.isValid() && d >= earliestPickerDate() && d <= latestPickerDate(); }

QString monthAbbrev(int month) { return (month >= 1 && month <= 12) ? QLatin1String(kMonths[month - 1]) : QString(); }

QString monthName(int month)
{
    static const char* const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
    return (month >= 1 && month <= 12) ? QLatin1String(names[month - 1]) : QString();
}

std::optional<QDateTime> parseDateTime(QStringView text)
{
    // Day comes before month: "03/04/26" is 3 April 2026. An ISO text cannot match here, since at
    // most two digits may precede the first separator, so trying this pattern first is
    // unambiguous.
    static const QRegularExpression dmy(
        QStringLiteral(R"(^\s*(\d{1,2})[-/ .]([A-Za-z]{3,9}|\d{1,2})[-/ .](\d{4}|\d{2})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?)?\s*$)"));
    static const QRegularExpression ymd(
        QStringLiteral(R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:[T ](\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
    int d = 0, m = 0, y = 0, hh = 0, mi = 0, ss = 0;
    QString ampm;
    auto mt = dmy.match(text.toString());
    if (mt.hasMatch()) {
        d = mt.capturedView(1).toInt();
        const QStringView mon = mt.capturedView(2);
        // An unknown three-letter name leaves m at 0, which the validity test of the finished date
        // refuses.
        m = mon.front().isDigit() ? mon.toInt() : monthOfName(mon);
        if (!mon.front().isDigit() && mon.size() > 3) {
            // a full month name must be spelt right, not just start right
            static const char* const full[] = {"january", "february", "march", "april", "may", "june", "july",
                                               "august", "september", "october", "november", "december"};
            // The test for 0 must come first, as m - 1 indexes the table. Shortened forms longer
            // than three letters, such as "Sept", are refused here.
            if (m == 0 || mon.toString().toLower() != QLatin1String(full[m - 1]))
                return std::nullopt;
        }
        y = yearOf(mt.capturedView(3));
        // Without a time the hour, minute and second stay 0, so the result is midnight.
        if (mt.hasCaptured(4)) {
            hh = mt.capturedView(4).toInt();
            mi = mt.capturedView(5).toInt();
            ss = mt.hasCaptured(6) ? mt.capturedView(6).toInt() : 0;
            ampm = mt.captured(7).toUpper();
        }
    } else {
        mt = ymd.match(text.toString());
        if (!mt.hasMatch())
            return std::nullopt;
        y = mt.capturedView(1).toInt();
        m = mt.capturedView(2).toInt();
        d = mt.capturedView(3).toInt();
        if (mt.hasCaptured(4)) {
            hh = mt.capturedView(4).toInt();
            mi = mt.capturedView(5).toInt();
            ss = mt.hasCaptured(6) ? mt.capturedView(6).toInt() : 0;
        }
    }
    // Twelve-hour clock: 12:30 AM becomes 0:30, 12:30 PM stays 12:30 and 2:05 PM becomes 14:05;
    // 13:00 PM is refused.
    if (!ampm.isEmpty()) {
        if (hh < 1 || hh > 12)
            return std::nullopt;
        if (ampm == u"AM" && hh == 12)
            hh = 0;
        else if (ampm == u"PM" && hh != 12)
            hh += 12;
    }
    // The patterns check only the count of digits; ranges are settled here, so month 13, 31 April,
    // hour 24 and minute 60 all give nothing.
    const QDate date(y, m, d);
    const QTime time(hh, mi, ss);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

std::optional<QDate> parseDate(QStringView text)
{
    // A bad time spoils the date too: "01/04/26 25:00" gives nothing.
    if (auto dt = parseDateTime(text))
        return dt->date();
    return std::nullopt;
}

std::optional<QDate> parseShortDate(QStringView text)
{
    static const QRegularExpression shortDate(QStringLiteral(R"(^([0-9]{2})/([0-9]{2})/([0-9]{2})$)"));
    const auto m = shortDate.match(text.toString());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(expandTwoDigitYear(m.capturedView(3).toInt()), m.capturedView(2).toInt(), m.capturedView(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QString whyNoDate(QStringView text)
{
    if (parseDate(text))
        return {};
    const QString t = text.toString().trimmed();
    if (t.isEmpty() || t == u"//") // a masked box left blank
        return QStringLiteral("No date has been typed.");
    const QString asTyped = QStringLiteral("\"%1\" is no date: a date is typed as dd/mm/yy or dd/mm/yyyy.").arg(t);
    // Its parts, some perhaps left blank ("31/03/" of a masked box).
    static const QRegularExpression parts(QStringLiteral(R"(^(\d{0,2})[-/ .](\d{0,2}|[A-Za-z]{3,9})[-/ .](\d*)$)"));
    const auto m = parts.match(t);
    if (!m.hasMatch())
        return asTyped;
    const QStringView day = m.capturedView(1), month = m.capturedView(2), year = m.capturedView(3);
    // The parts are tested from left to right, so the first blank one is named. The month must be
    // known to be non-empty before its first character is looked at below.
    if (day.isEmpty())
        return QStringLiteral("The day has not been typed.");
    if (month.isEmpty())
        return QStringLiteral("The month has not been typed.");
    if (year.isEmpty())
        return QStringLiteral("The year has not been typed.");
    const int monthNumber = month.front().isDigit() ? month.toInt() : monthOfName(month);
    if (month.front().isDigit() && (monthNumber < 1 || monthNumber > 12))
        return QStringLiteral("There is no month %1.").arg(month.toString());
    if (year.size() != 2 && year.size() != 4)
        return QStringLiteral("The year is typed with two digits or four.");
    if (monthNumber < 1)
        return asTyped;
    const int y = yearOf(year);
    // QDate has no year 0, so "01/01/0000" would otherwise be blamed on its day.
    if (y < 1)
        return asTyped;
    // The year is expanded beforehand because February depends on it: "29/02/25" gives "February
    // 2025 has no day 29."
    if (!QDate(y, monthNumber, day.toInt()).isValid())
        return QStringLiteral("%1 %2 has no day %3.").arg(monthName(monthNumber)).arg(y).arg(day.toInt());
    // Reached when the parts make a real date that parseDate still refuses, as with "1/Sept/26".
    return asTyped;
}

QString formatDdMmmYyyy(const QDate& d)
{
    if (!d.isValid())
        return {};
    return QStringLiteral("%1-%2-%3").arg(d.day(), 2, 10, QChar(u'0')).arg(monthAbbrev(d.month())).arg(d.year(), 4, 10, QChar(u'0'));
}

QString formatDdMmmYy(const QDate& d)
{
    if (!d.isValid())
        return {};
    return QStringLiteral("%1-%2-%3").arg(d.day(), 2, 10, QChar(u'0')).arg(monthAbbrev(d.month())).arg(d.year() % 100, 2, 10, QChar(u'0'));
}

QString formatWorkingDate(const QDate& d)
{
    if (!d.isValid())
        return {};
    return QStringLiteral("%1/%2/%3").arg(d.day(), 2, 10, QChar(u'0')).arg(monthAbbrev(d.month())).arg(d.year(), 4, 10, QChar(u'0'));
}

QString formatDayMonthYear(const QDate& d)
{
    if (!d.isValid())
        return {};
    // For display only: parseDateTime takes a single separator between day and month, and here a
    // full stop and a blank stand there.
    return QStringLiteral("%1. %2 %3").arg(d.day()).arg(monthName(d.month())).arg(d.year(), 4, 10, QChar(u'0'));
}

QString formatDdMonthYyyy(const QDate& d)
{
    if (!d.isValid())
        return {};
    return QStringLiteral("%1-%2-%3").arg(d.day(), 2, 10, QChar(u'0')).arg(monthName(d.month())).arg(d.year(), 4, 10, QChar(u'0'));
}

QString formatShort(const QDate& d)
{
    if (!d.isValid())
        return {};
    return QStringLiteral("%1/%2/%3").arg(d.day(), 2, 10, QChar(u'0')).arg(d.month(), 2, 10, QChar(u'0')).arg(d.year() % 100, 2, 10, QChar(u'0'));
}

QString formatBackupStamp(const QDateTime& dt)
{
    return formatDdMmmYyyy(dt.date()) + QStringLiteral(" %1 %2 %3")
                                            .arg(dt.time().hour(), 2, 10, QChar(u'0'))
                                            .arg(dt.time().minute(), 2, 10, QChar(u'0'))
                                            .arg(dt.time().second(), 2, 10, QChar(u'0'));
}

// Qt counts weekdays from Monday = 1 to Sunday = 7, the order of kDays; an invalid date gives 0
// and must not reach the index.
QString weekdayName(const QDate& d) { return d.isValid() ? QLatin1String(kDays[d.dayOfWeek() - 1]) : QString(); }

} // namespace korvana::Dates
