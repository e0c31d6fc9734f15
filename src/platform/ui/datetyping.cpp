#include "datetyping.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <algorithm>
#include <optional>

namespace korvana {

namespace {

bool isSeparator(QChar c) { return c == u'/' || c == u'-' || c == u'.' || c == u' '; }

// The widest a part is typed.
int widthOf(DatePart p) { return p == DatePart::Year ? 4 : 2; }

// A part is full when it has its width, or one digit that no second digit
// could follow (a day from 4, a month from 2).
bool full(DatePart p, const QString& digits)
{
    if (digits.size() >= widthOf(p))
        return true;
    if (digits.size() == 1 && p == DatePart::Day)
        return digits[0] > u'3';
    if (digits.size() == 1 && p == DatePart::Month)
        return digits[0] > u'1';
    return false;
}

} // namespace

TypedDate::TypedDate(const QDate& start, std::vector<DatePart> order, DatePart first)
    : start_(start.isValid() ? start : QDate::currentDate()), order_(std::move(order))
{
    const auto it = std::find(order_.begin(), order_.end(), first);
    at_ = it == order_.end() ? 0 : int(it - order_.begin());
}

void TypedDate::moveOn(bool byItself)
{
    movedByItself_ = byItself;
    if (at_ + 1 < int(order_.size()))
        ++at_;
    else
        complete_ = true;
}

bool TypedDate::type(QChar c)
{
    if (isSeparator(c)) {
        if (movedByItself_) { // "07/": the day had moved on already
            movedByItself_ = false;
            return true;
        }
        if (!digits(part()).isEmpty() && !complete_)
            moveOn(false);
        return true;
    }
    if (!c.isDigit() || complete_)
        return false;
    movedByItself_ = false;
    QString& d = digits(part());
    d += c;
    if (full(part(), d))
        moveOn(true);
    return true;
}

QDate TypedDate::date() const
{
    const QString& dayText = digits(DatePart::Day);
    const QString& monthText = digits(DatePart::Month);
    const QString& yearText = digits(DatePart::Year);
    int year = start_.year();
    if (yearText.size() == 4) {
        year = std::max(1, yearText.toInt());
    } else if (yearText.size() == 2) {
        // The year ending in the two digits nearest the year shown.
        const int candidate = start_.year() - start_.year() % 100 + yearText.toInt();
        year = candidate;
        for (int other : {candidate - 100, candidate + 100})
            if (std::abs(other - start_.year()) < std::abs(year - start_.year()))
                year = other;
    }
    const int month = monthText.isEmpty() ? start_.month() : std::clamp(monthText.toInt(), 1, 12);
    const int lastDay = QDate(year, month, 1).daysInMonth();
    const int day = dayText.isEmpty() ? std::min(start_.day(), lastDay) : std::clamp(dayText.toInt(), 1, lastDay);
    return QDate(year, month, day);
}

// ------------------------------------------------------------ the date boxes

namespace {

// What has been typed into one box, kept on the box itself.
class Typing : public QObject {
public:
    explicit Typing(QDateTimeEdit* box) : QObject(box) { setObjectName(QStringLiteral("korvanaDateTyping")); }
    std::optional<TypedDate> typed;
};

Typing* typingOf(QDateTimeEdit* box, bool make)
{
    auto* t = box->findChild<Typing*>(QStringLiteral("korvanaDateTyping"), Qt::FindDirectChildrenOnly);
    return t || !make ? t : new Typing(box);
}

std::optional<DatePart> partOf(QDateTimeEdit::Section s)
{
    switch (s) {
    case QDateTimeEdit::DaySection: return DatePart::Day;
    case QDateTimeEdit::MonthSection: return DatePart::Month;
    case QDateTimeEdit::YearSection: return DatePart::Year;
    default: return std::nullopt;
    }
}

QDateTimeEdit::Section sectionOf(DatePart p)
{
    switch (p) {
    case DatePart::Day: return QDateTimeEdit::DaySection;
    case DatePart::Month: return QDateTimeEdit::MonthSection;
    case DatePart::Year: break;
    }
    return QDateTimeEdit::YearSection;
}

// The box's parts in the order it shows them; nothing for a box that shows
// anything besides a day, a month and a year.
std::optional<std::vector<DatePart>> partsOf(const QDateTimeEdit* box)
{
    std::vector<DatePart> order;
    for (int i = 0; i < box->sectionCount(); ++i) {
        const auto p = partOf(box->sectionAt(i));
        if (!p)
            return std::nullopt;
        order.push_back(*p);
    }
    if (order.empty())
        return std::nullopt;
    return order;
}

} // namespace

bool TypeIntoDateBox(QDateTimeEdit* box, const QKeyEvent* key)
{
    const auto mods = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const QString text = key->text();
    const bool typing = mods == Qt::NoModifier && text.size() == 1 && (text[0].isDigit() || isSeparator(text[0]));
    if (!typing || box->isReadOnly()) {
        ForgetDateTyping(box);
        return false;
    }
    const auto order = partsOf(box);
    if (!order)
        return false;
    Typing* t = typingOf(box, true);
    // A new date begins on the part the box stands on (its first when none),
    // and after a complete one.
    if (!t->typed || (t->typed->complete() && text[0].isDigit())) {
        const auto current = partOf(box->currentSection());
        t->typed.emplace(box->date(), *order, current && !t->typed ? *current : order->front());
    }
    if (!t->typed->type(text[0]))
        return true; // swallowed: no digit of the box's own goes past the typing
    box->setDate(t->typed->date());
    const QDateTimeEdit::Section next = sectionOf(t->typed->part());
    box->setCurrentSection(next);
    box->setSelectedSection(next);
    return true;
}

void ForgetDateTyping(QDateTimeEdit* box)
{
    if (Typing* t = typingOf(box, false))
        t->typed.reset();
}

} // namespace korvana
