#pragma once
// Every conversion between dates and text, in one place. Month names are the
// English abbreviations whatever the machine's locale. A two-digit year is
// 2000-2068 for 00-68 and 1969-1999 for 69-99.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace korvana::Dates {

int expandTwoDigitYear(int yy);
QString monthAbbrev(int month); // 1..12 -> "Jan".."Dec"
QString monthName(int month);   // 1..12 -> "January".."December"

// Reads the forms the program writes and the user types: "dd-MMM-yyyy",
// "dd/MMM/yyyy", "dd MMM yyyy", "dd/MM/yy", "dd/MM/yyyy", "dd-MM-yyyy",
// "yyyy-MM-dd" (day and month may have one digit; MMM in any case), with an
// optional time "hh:mm[:ss]" [AM|PM] after a blank. Invalid dates give nothing.
std::optional<QDateTime> parseDateTime(QStringView text);
std::optional<QDate> parseDate(QStringView text); // the time of day, if any, is dropped
// Exactly "dd/MM/yy" as a masked date box holds it: two digits each, day
// first; a day the month lacks, or any other form, gives nothing.
std::optional<QDate> parseShortDate(QStringView text);

// Why a text typed into a date box is no date, as a sentence to show after a
// refusal ("February 2026 has no day 30."); empty when parseDate reads it.
QString whyNoDate(QStringView text);

QString formatDdMmmYyyy(const QDate& d);   // "01-Apr-2026" (settings, display)
QString formatDdMmmYy(const QDate& d);     // "01-Apr-26"   (report captions)
QString formatWorkingDate(const QDate& d); // "01/Apr/2026" (the stored working date)
QString formatShort(const QDate& d);       // "01/04/26"    (masked date boxes)
QString formatDayMonthYear(const QDate& d); // "1. April 2026" (daily summaries)
QString formatDdMonthYyyy(const QDate& d);  // "01-April-2026"
QString formatBackupStamp(const QDateTime& dt); // "01-Apr-2026 14 05 09"
QString weekdayName(const QDate& d);       // "Sunday"

// Whether a masked "dd/MM/yy" box can hold the date: its two-digit years
// stand for 1969 to 2068.
bool fitsShortDate(const QDate& d);
// The dates a date picker offers where nothing narrower bounds it (the
// pickers' own range): 14 September 1752 to 31 December 9999.
QDate earliestPickerDate();
QDate latestPickerDate();
bool fitsDatePicker(const QDate& d);

// The date 1 January 1901, on which opening entries stand.
inline QDate openingEntryDate() { return QDate(1901, 1, 1); }

} // namespace korvana::Dates
