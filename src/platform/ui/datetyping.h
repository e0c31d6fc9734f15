#pragma once
// A date typed as digits into any date box of the program: "07122026",
// "07/12/2026" and "7-12-26" all give 7 December 2026. The day, month and
// year move on as they fill (a day of two digits or one above 3, a month of
// two digits or one above 1, a year of four digits), and a separator ends
// the part being typed; a month is typed by its number even where the box
// shows its name. A year of two digits is read by the program's one rule
// (platform/years.h). Every date box of the program takes dates this way: the
// dialog keys (InstallDialogKeys) hand it the digits typed into any of them.
// A typed date that does not exist (31 February), or that lies outside the
// dates a box takes, is refused once typed, not moved to the nearest one
// that would do: the box keeps the date it had, the refusal sound is made
// and the message line says why, naming the dates the box takes.
//
// The masked date boxes (mask 99/99/99, "dd/MM/yy") keep the mask's own
// typing, and take a year typed with four digits where its first two have
// filled the box ("31032026", "31/03/2026"): the box shows the year's last two
// digits ("31/03/26"), its year blank while the third digit waits for the
// fourth. A year the two digits cannot stand for (before 1969, after 2068) is
// refused as above, the box's year left blank.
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
    // Typing begins on `first` of a box that shows `start`, whose parts stand
    // in `order` (the parts it does not show keep `start`'s).
    TypedDate(const QDate& start, std::vector<DatePart> order, DatePart first);

    // One typed character: a digit or a separator ("/", "-", ".", " "). False
    // for any other character, and for digits after the year is complete.
    bool type(QChar c);

    // The date typed so far: parts not typed yet keep the start's; a day
    // beyond its month's end is the month's last day; a year of two digits is
    // read by the program's rule, a year of one or three is the start's.
    QDate date() const;
    // Why the typed day or month does not exist ("There is no month 13.",
    // "February 2027 has no day 31."); empty when they do. date() shows the
    // nearest that does while the typing goes on.
    QString whyNoDate() const;
    // The part the next digit fills.
    DatePart part() const { return order_[size_t(at_)]; }
    // The last part was filled: a further digit begins a new date.
    bool complete() const { return complete_; }

private:
    void moveOn(bool byItself);
    QString& digits(DatePart p) { return typed_[int(p)]; }
    const QString& digits(DatePart p) const { return typed_[int(p)]; }

    QDate start_;
    std::vector<DatePart> order_;
    int at_ = 0;
    QString typed_[3];
    bool movedByItself_ = false;
    bool complete_ = false;
};

// Gives a digit or separator typed into `box` (shown as day, month and year
// only) to its typing, sets the box's date and highlights the part that comes
// next. False when the key is not one a date is typed with; the box's typing
// then begins anew, as it does when the box gains or loses the focus.
bool TypeIntoDateBox(QDateTimeEdit* box, const QKeyEvent* key);
// Ends the typing into `box` (focus in or out, a click): a date typed outside
// the dates the box takes is refused then.
void ForgetDateTyping(QDateTimeEdit* box);

// The masked date box a widget is ("dd/MM/yy" under the mask 99/99/99).
QLineEdit* MaskedDateBoxOf(QWidget* w);
// Takes a key typed into a masked date box that goes past what the mask
// holds: the last two digits of a four-digit year. False for every other
// key, which the box takes as its mask does.
bool TypeIntoMaskedDateBox(QLineEdit* box, const QKeyEvent* key);
// Ends the typing of a year into a masked box (focus in or out, a click).
void ForgetMaskedDateTyping(QLineEdit* box);

} // namespace korvana
