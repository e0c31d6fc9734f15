#pragma once
// A date typed as digits into any date box of the program, read by one rule
// whatever the box: two digits of the day, two of the month, then two of the
// year or four ("310326" and "31032026" are 31 March 2026). A separator ("/",
// "-", ".", " ") ends the part being typed ("7-12-26", "3/3/2026"); in a
// picker, Tab to its next part while a date is typed does the same. Digits of
// the Indian scripts are the digits they stand for. A year of two digits is
// read by the program's one rule (platform/years.h). A date typed begins on
// its day wherever the box's cursor stood (after End, Home, Backspace, an
// arrow, a click on one of a picker's parts): the box's parts change one at a
// time only by its arrows Up and Down. Backspace takes back the last
// character typed; Escape drops the typing, the box's date back. Every date
// box of the program takes dates this way: the dialog keys
// (InstallDialogKeys) hand it the digits typed into any of them.
// A typed date that does not exist (31 February), that lies outside the
// dates a box takes, or that is not typed whole (no year, a year of three
// digits) as the box is left, is refused, never moved to the nearest one that would do: the
// refusal sound, the reason on the message line, and the box keeps the focus
// until a date it takes is typed (linerefusal.h). A date picker keeps the
// date it had (it cannot show one that does not exist); a masked box keeps
// the text typed, for correction.
//
// The masked date boxes (mask 99/99/99, "dd/MM/yy") show the date typed as
// their mask holds it: a part ended by a separator with its leading 0, a year
// of four digits by its last two, the year blank while its third digit waits
// for the fourth. A year the two digits cannot stand for (before 1969, after
// 2068) is refused as above, the box's year left blank to be typed again.
#include <QDate>
#include <QString>
#include <vector>

class QDateTimeEdit;
class QKeyEvent;
class QLineEdit;
class QWidget;

namespace korvana {

enum class DatePart { Day, Month, Year };

// What has been typed into a date box since the typing began.
class TypedDate {
public:
    // Typing begins on the first part of a box that shows `start`, whose
    // parts stand in `order` (the parts it does not show keep `start`'s).
    TypedDate(const QDate& start, std::vector<DatePart> order);

    // One typed character: a digit or a separator ("/", "-", ".", " "). False
    // for any other character, and for digits after the year is complete.
    bool type(QChar c);
    // Takes back the last character typed; false when none is left.
    bool takeBack();
    // Nothing typed yet.
    bool empty() const { return keys_.isEmpty(); }
    // Every character typed, as typed ("31/02/26").
    const QString& keys() const { return keys_; }

    // The date typed so far: parts not typed yet keep the start's; a day
    // beyond its month's end is the month's last day; a year of two digits is
    // read by the program's rule, a year of one or three is the start's.
    QDate date() const;
    // Why the typed day or month does not exist ("There is no month 13.",
    // "February 2027 has no day 31."); empty when they do. date() shows the
    // nearest that does while the typing goes on.
    QString whyNoDate() const;
    // Why the typing, ended now, is no date: whyNoDate(), or a part not typed
    // ("The year has not been typed.", a year of one or three digits). A
    // typing ended is a whole date or none.
    QString whyNotEnded() const;
    // The digits typed of a part.
    const QString& digitsOf(DatePart p) const { return digits(p); }
    // The part the next digit fills.
    DatePart part() const { return order_[size_t(at_)]; }
    // The last part was filled: a further digit begins a new date.
    bool complete() const { return complete_; }

private:
    void moveOn(bool byItself);
    bool typeOne(QChar c);
    QString& digits(DatePart p) { return typed_[int(p)]; }
    const QString& digits(DatePart p) const { return typed_[int(p)]; }

    QDate start_;
    std::vector<DatePart> order_;
    int at_ = 0;
    QString typed_[3];
    QString keys_; // every character taken, for taking one back
    bool movedByItself_ = false;
    bool complete_ = false;
};

// Gives a digit or separator typed into `box` (shown as day, month and year
// only) to its typing, sets the box's date and highlights the part that comes
// next. False when the key is not one a date is typed with; the box's typing
// then begins anew, as it does when the box gains or loses the focus.
bool TypeIntoDateBox(QDateTimeEdit* box, const QKeyEvent* key);
// How a typing ends: by leaving the box (Enter, Tab past its last part, a
// key with Alt, a click elsewhere, the focus gone), or by a key or click
// within it (an arrow, Home, End, a click on one of its parts).
enum class DateTypingEnd { Leaving, WithinBox };
// Ends the typing into `box`: a date typed that does not exist or lies
// outside the dates the box takes is refused then, and, as the box is left,
// one not typed whole; a typing ended within the box keeps the parts typed
// (the others the box's own). The next digits begin a new date. True when
// the typing ended on a refusal.
bool ForgetDateTyping(QDateTimeEdit* box, DateTypingEnd end = DateTypingEnd::Leaving);
// Drops the typing into `box`, refusing nothing: the box's date back as it
// was before it (Escape, the window left by its Exit).
void DropDateTyping(QDateTimeEdit* box);
// Whether `key` typed into `box` leaves it: Enter, a key with Alt, and Tab
// (Shift+Tab) on its last (first) part; Tab elsewhere goes to its next part.
bool LeavesDateBox(const QDateTimeEdit* box, const QKeyEvent* key);
// The masked date box a widget is ("dd/MM/yy" under the mask 99/99/99).
QLineEdit* MaskedDateBoxOf(QWidget* w);
// Takes a digit or separator typed into a masked date box, and Backspace
// while a date is typed. False for every other key, which the box takes as
// its mask does (and which ends the typing).
bool TypeIntoMaskedDateBox(QLineEdit* box, const QKeyEvent* key);
// Ends the typing of a date into a masked box (focus in or out, a click).
void ForgetMaskedDateTyping(QLineEdit* box);
// Why the masked box's text, all its digits typed, is no date ("June 2025
// has no day 31."), read by the same rule as a date typed into a picker;
// empty when it is one, or while a part is still blank (what the window
// makes of a blank box is its own).
QString WhyMaskedDateRefused(const QLineEdit* box);
// As the box is left by a key (Enter, Tab, a key with Alt) or a click: a whole
// date that does not exist is refused (see above). True when it was.
bool RefuseMaskedDateOnLeaving(QLineEdit* box);

// Two date boxes of one window named alike but for their ends ("txtDateFrom"
// and "txtDateTo", or "txtDate" and "txtDateTo") are a range the window takes: a From later than its To is
// refused as either box is left for anything but the other end (its window's
// OK, another box), saying why, the box keeping the focus.
// The other end of the range `box` is one end of, whether `box` is its From;
// none for a box that is no end of a range.
QWidget* OtherEndOf(QWidget* box, bool* isFrom = nullptr);
// A window that refuses its range's order itself, in its own words, when
// its range is taken (the period dialog's "Check Date"): its ends are left
// freely.
void RefusesItsOwnRangeOrder(QWidget* window);
// Why the range `box` is an end of cannot stand ("The From date 15-May-2026
// is later than the To date 01-May-2026."); empty when it can, or while an
// end holds no whole date (the box's own refusal says why).
QString WhyRangeRefused(QWidget* box);

} // namespace korvana
