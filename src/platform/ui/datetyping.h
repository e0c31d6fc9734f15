#pragma once
// A date typed as digits into any date box of the program: "07122026",
// "07/12/2026" and "7-12-26" all give 7 December 2026. The day, month and
// year move on as they fill (a day of two digits or one above 3, a month of
// two digits or one above 1, a year of four digits), and a separator ends
// the part being typed; a month is typed by its number even where the box
// shows its name. Every date box of the program takes dates this way: the
// dialog keys (InstallDialogKeys) hand it the digits typed into any of them.
#include <QDate>
#include <vector>

class QDateTimeEdit;
class QKeyEvent;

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
    // the one nearest the start's year, a year of one or three the start's.
    QDate date() const;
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
// Forgets what was typed into `box` (focus in or out, a click).
void ForgetDateTyping(QDateTimeEdit* box);

} // namespace korvana
