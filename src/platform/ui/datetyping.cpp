#include "datetyping.h"

#include "linerefusal.h"
#include "platform/messages.h"
#include "platform/years.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <algorithm>
#include <optional>

namespace korvana {

namespace {

bool isSeparator(QChar c) { return c == u'/' || c == u'-' || c == u'.' || c == u' '; }

// The widest a part is typed.
int widthOf(DatePart p) { return p == DatePart::Year ? 4 : 2; }

// A part is full when it has its width: a day and a month take two digits,
// a year four (a year of two is ended by the typing's end or a separator),
// as the masked boxes take them.
bool full(DatePart p, const QString& digits) { return digits.size() >= widthOf(p); }

} // namespace

TypedDate::TypedDate(const QDate& start, std::vector<DatePart> order, DatePart first)
    : start_(start.isValid() ? start : QDate::currentDate()), order_(std::move(order))
{
    const auto it = std::find(order_.begin(), order_.end(), first);
    at_ = first_ = it == order_.end() ? 0 : int(it - order_.begin());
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
    if (!typeOne(c))
        return false;
    keys_ += c;
    return true;
}

bool TypedDate::takeBack()
{
    if (keys_.isEmpty())
        return false;
    const QString keys = keys_.chopped(1);
    for (QString& t : typed_)
        t.clear();
    keys_.clear();
    at_ = first_;
    movedByItself_ = complete_ = false;
    for (QChar c : keys)
        type(c);
    return true;
}

bool TypedDate::typeOne(QChar c)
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
    if (yearText.size() == 4)
        year = std::max(1, yearText.toInt());
    else if (yearText.size() == 2)
        year = ExpandTwoDigitYear(yearText.toInt());
    const int month = monthText.isEmpty() ? start_.month() : std::clamp(monthText.toInt(), 1, 12);
    const int lastDay = QDate(year, month, 1).daysInMonth();
    const int day = dayText.isEmpty() ? std::min(start_.day(), lastDay) : std::clamp(dayText.toInt(), 1, lastDay);
    return QDate(year, month, day);
}

QString TypedDate::whyNoDate() const
{
    const QString& dayText = digits(DatePart::Day);
    const QString& monthText = digits(DatePart::Month);
    if (!monthText.isEmpty() && (monthText.toInt() < 1 || monthText.toInt() > 12))
        return QStringLiteral("There is no month %1.").arg(monthText);
    if (dayText.isEmpty())
        return {};
    const QDate d = date();
    if (dayText.toInt() < 1 || dayText.toInt() > d.daysInMonth())
        return QStringLiteral("%1 %2 has no day %3.").arg(QLocale::c().monthName(d.month())).arg(d.year()).arg(dayText.toInt());
    return {};
}

QString TypedDate::whyNotEnded() const
{
    if (QString why = whyNoDate(); !why.isEmpty())
        return why;
    // Begun on the first part: every part is typed. (Begun later, the parts
    // before are the box's own.)
    for (int i = first_ == 0 ? 0 : int(order_.size()); i < int(order_.size()); ++i) {
        if (!digits(order_[size_t(i)]).isEmpty())
            continue;
        switch (order_[size_t(i)]) {
        case DatePart::Day: return QStringLiteral("The day has not been typed.");
        case DatePart::Month: return QStringLiteral("The month has not been typed.");
        case DatePart::Year: return QStringLiteral("The year has not been typed.");
        }
    }
    if (const qsizetype year = digits(DatePart::Year).size(); year == 1 || year == 3)
        return QStringLiteral("The year is typed with two digits or four.");
    return {};
}

// ------------------------------------------------------------ the date boxes

namespace {

// What has been typed into one box, kept on the box itself, with the date
// the box had when the typing began.
class Typing : public QObject {
public:
    explicit Typing(QDateTimeEdit* box) : QObject(box)
    {
        setObjectName(QStringLiteral("korvanaDateTyping"));
        // A date the box takes by other means than typing (its arrows, its
        // calendar) answers a refusal of a typed one.
        connect(box, &QDateTimeEdit::dateChanged, this, [this, box] {
            if (!typed)
                AnswerRefusal(box);
        });
    }
    std::optional<TypedDate> typed;
    QDate before;
    // The user went to a part of the box: the next date typed begins there.
    bool placed = false;
};

QString dayText(const QDate& d) { return d.toString(QStringLiteral("dd-MMM-yyyy")); }


// The dates `box` takes, in words: "01-Apr-2026 to 31-Mar-2027", or the one
// end that bounds it.
QString rangeOf(const QDateTimeEdit* box)
{
    const QDate first = box->minimumDate(), last = box->maximumDate();
    const bool fromStart = first <= QDate(1752, 9, 14), toEnd = last >= QDate(9999, 12, 31);
    if (fromStart)
        return QStringLiteral("up to %1").arg(dayText(last));
    if (toEnd)
        return QStringLiteral("from %1 on").arg(dayText(first));
    return QStringLiteral("%1 to %2").arg(dayText(first), dayText(last));
}

bool takes(const QDateTimeEdit* box, const QDate& d)
{
    return d.isValid() && d >= box->minimumDate() && d <= box->maximumDate();
}

// Why the date typed into `box` cannot stand: a day or month that does not
// exist, or a date the box does not take; empty when it can.
QString whyRefused(const QDateTimeEdit* box, const TypedDate& typed, bool ended)
{
    if (QString why = ended ? typed.whyNotEnded() : typed.whyNoDate(); !why.isEmpty())
        return why;
    if (!takes(box, typed.date()))
        return QStringLiteral("%1 is not taken here: this box takes the dates %2.").arg(dayText(typed.date()), rangeOf(box));
    return {};
}

// A typed date that cannot stand: the box goes back to the date it had
// before the typing, says why, and keeps the focus until a date it takes is
// typed.
void refuseTyped(QDateTimeEdit* box, Typing* t, const QString& why)
{
    t->typed.reset();
    t->placed = false;
    box->setDate(t->before);
    // The date is typed again from its first part, not into the part the
    // refused typing ended on.
    if (box->sectionCount() > 0 && box->hasFocus()) {
        box->setCurrentSectionIndex(0);
        box->setSelectedSection(box->sectionAt(0));
    }
    HoldRefusal(box, why);
}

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
    switch (key->key()) {
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_AltGr: case Qt::Key_Meta:
        return false; // typing a separator on some keyboards
    default: break;
    }
    Typing* t = typingOf(box, true);
    if (key->key() == Qt::Key_Backspace && mods == Qt::NoModifier && t->typed && !box->isReadOnly()) {
        // Takes back the last character typed, not the box's own part.
        if (!t->typed->takeBack()) {
            t->typed.reset();
            box->setDate(t->before);
        } else if (takes(box, t->typed->date())) {
            box->setDate(t->typed->date());
        }
        const QDateTimeEdit::Section at = sectionOf(t->typed ? t->typed->part() : partOf(box->sectionAt(0)).value_or(DatePart::Day));
        box->setCurrentSection(at);
        box->setSelectedSection(at);
        return true;
    }
    if (key->key() == Qt::Key_Escape && t->typed) {
        // The typing is dropped, the box's own date back: nothing refused.
        const QDate before = t->before;
        t->typed.reset();
        box->setDate(before);
        return false;
    }
    const QString text = key->text();
    const bool typing = mods == Qt::NoModifier && text.size() == 1 && (text[0].isDigit() || isSeparator(text[0]));
    if (!typing || box->isReadOnly()) {
        if (LeavesDateBox(box, key)) {
            ForgetDateTyping(box, DateTypingEnd::Leaving);
        } else {
            // A key within the box (an arrow, Tab to its next part): the
            // digits typed next go to the part it then stands on.
            ForgetDateTyping(box, DateTypingEnd::WithinBox);
            t->placed = true;
        }
        return false;
    }
    const auto order = partsOf(box);
    if (!order)
        return false;
    // A new date begins on the box's first part, after a complete one too;
    // on the part the box stands on only where the user went to it.
    if (!t->typed || (t->typed->complete() && text[0].isDigit())) {
        const auto current = partOf(box->currentSection());
        const bool there = t->placed && current && !t->typed;
        t->typed.emplace(box->date(), *order, there ? *current : order->front());
        t->before = box->date();
        t->placed = false;
    }
    if (!t->typed->type(text[0]))
        return true; // swallowed: no digit of the box's own goes past the typing
    const QDate typed = t->typed->date();
    const QDateTimeEdit::Section next = sectionOf(t->typed->part());
    if (t->typed->complete()) {
        if (const QString why = whyRefused(box, *t->typed, true); !why.isEmpty()) {
            refuseTyped(box, t, why);
            return true;
        }
    }
    if (takes(box, typed))
        box->setDate(typed);
    // (A date outside on the way, "20" of "2026", is not shown: the box
    // would show the nearest date it takes.)
    box->setCurrentSection(next);
    box->setSelectedSection(next);
    if (t->typed->complete())
        AnswerRefusal(box); // a whole date it takes
    return true;
}

bool ForgetDateTyping(QDateTimeEdit* box, DateTypingEnd end)
{
    Typing* t = typingOf(box, false);
    if (!t || !t->typed)
        return false;
    const bool typedAny = !t->typed->empty();
    const QString why = typedAny ? whyRefused(box, *t->typed, end == DateTypingEnd::Leaving) : QString();
    if (!why.isEmpty()) {
        refuseTyped(box, t, why);
        return true;
    }
    // The date typed is the box's: the date it shows while its year of two
    // digits waited for more.
    if (typedAny && takes(box, t->typed->date()))
        box->setDate(t->typed->date());
    t->typed.reset();
    if (typedAny)
        AnswerRefusal(box);
    return false;
}

bool LeavesDateBox(const QDateTimeEdit* box, const QKeyEvent* key)
{
    const auto mods = key->modifiers() & ~Qt::KeypadModifier;
    switch (key->key()) {
    case Qt::Key_Return: case Qt::Key_Enter: return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        // The box's own rule: Tab goes from part to part, and on from the last.
        const bool back = key->key() == Qt::Key_Backtab || (mods & Qt::ShiftModifier);
        const int at = box->currentSectionIndex();
        return back ? at <= 0 : at >= box->sectionCount() - 1;
    }
    default: break;
    }
    return (mods & Qt::AltModifier) && !(mods & Qt::ControlModifier);
}

void NotePlaceInDateBox(QDateTimeEdit* box) { typingOf(box, true)->placed = true; }

void ForgetPlaceInDateBox(QDateTimeEdit* box)
{
    if (Typing* t = typingOf(box, false))
        t->placed = false;
}

// ------------------------------------------------------------ masked boxes

namespace {

const QString kShortDateMask = QStringLiteral("99/99/99;_");
constexpr int kYearAt = 6; // "dd/MM/" before it
constexpr int kMaskEnd = 8;

// The digits of the year typed into one masked box so far, kept on the box,
// and whether a date is being typed into it now.
class YearTyping : public QObject {
public:
    explicit YearTyping(QLineEdit* box) : QObject(box) { setObjectName(QStringLiteral("korvanaYearTyping")); }
    QString digits;
    // No digit typed since the box took the focus, was clicked or refused a
    // year: a digit typed at its end begins a new date.
    bool afresh = true;
};

YearTyping* yearTypingOf(QLineEdit* box, bool make)
{
    auto* t = box->findChild<YearTyping*>(QStringLiteral("korvanaYearTyping"), Qt::FindDirectChildrenOnly);
    return t || !make ? t : new YearTyping(box);
}

// Puts `year` (two digits, or none for blanks) in the year of the box.
void showYear(QLineEdit* box, const QString& year)
{
    box->setText(box->displayText().left(kYearAt) + year);
    box->setCursorPosition(kMaskEnd);
}

} // namespace

QLineEdit* MaskedDateBoxOf(QWidget* w)
{
    auto* box = qobject_cast<QLineEdit*>(w);
    return box && box->inputMask() == kShortDateMask ? box : nullptr;
}

bool TypeIntoMaskedDateBox(QLineEdit* box, const QKeyEvent* key)
{
    const auto mods = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const QString text = key->text();
    const bool digit = mods == Qt::NoModifier && text.size() == 1 && text[0].isDigit();
    switch (key->key()) {
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_AltGr: case Qt::Key_Meta:
        return false; // typing a digit on some keyboards
    default: break;
    }
    YearTyping* t = yearTypingOf(box, digit);
    if (!digit || box->isReadOnly()) {
        if (t && !(text.size() == 1 && text[0] == u'/')) {
            t->digits.clear();
            t->afresh = true; // a date typed after any other key begins anew
        }
        return false;
    }
    // A date typed anew with the cursor at the end of the box (where a
    // refusal's message box, or Alt and the box's letter, left it) is typed
    // over the date the box holds, as a date typed into the box afresh: the
    // mask alone would drop every digit.
    if (t->afresh && !box->hasSelectedText() && box->cursorPosition() >= kMaskEnd && t->digits.isEmpty())
        box->selectAll();
    t->afresh = false;
    // Where the mask puts the digit: on the first place for one at or after
    // the cursor (or the selection's start), past a separator.
    int at = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
    if (at == 2 || at == 5)
        ++at;
    if (at < kMaskEnd || box->hasSelectedText()) {
        // The mask takes it; only the year's own two places are followed.
        if (at == kYearAt)
            t->digits = text;
        else if (at == kYearAt + 1 && t->digits.size() == 1)
            t->digits += text;
        else
            t->digits.clear();
        return false;
    }
    // Past the end of the box: the third and fourth digit of a year whose
    // first two were typed into it just now. Any other digit the mask drops.
    if (t->digits.size() != 2 && t->digits.size() != 3)
        return false;
    t->digits += text;
    if (t->digits.size() == 3) {
        showYear(box, QString()); // no date while the year is half typed
        return true;
    }
    const int year = t->digits.toInt();
    t->digits.clear();
    if (year >= kFirstTwoDigitYear && year <= kLastTwoDigitYear) {
        showYear(box, QString::number(year % 100).rightJustified(2, u'0'));
    } else {
        showYear(box, QString());
        box->setCursorPosition(kYearAt); // where the year is typed again
        RefuseOnMessageLine(QStringLiteral("The year %1 is not taken here: this box takes the years %2 to %3.")
                   .arg(year)
                   .arg(kFirstTwoDigitYear)
                   .arg(kLastTwoDigitYear));
    }
    return true;
}

void ForgetMaskedDateTyping(QLineEdit* box)
{
    if (YearTyping* t = yearTypingOf(box, false)) {
        t->digits.clear();
        t->afresh = true;
    }
}

QString WhyMaskedDateRefused(const QLineEdit* box)
{
    // The box's text without its blanks ("3/3/26" of "3_/3_/26"), read as
    // if typed into a picker from its day.
    const QString text = box->text();
    if (!std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        return {}; // a blank box: the window says what it makes of it
    TypedDate typed(QDate::currentDate(), {DatePart::Day, DatePart::Month, DatePart::Year}, DatePart::Day);
    for (QChar c : text)
        if (!typed.type(c))
            return QStringLiteral("\"%1\" is no date: a date is typed as dd/mm/yy or dd/mm/yyyy.").arg(text);
    return typed.whyNotEnded();
}

bool RefuseMaskedDateOnLeaving(QLineEdit* box)
{
    const QString why = WhyMaskedDateRefused(box);
    if (why.isEmpty())
        return false;
    // Typed again over the whole date, from its day.
    ForgetMaskedDateTyping(box);
    box->selectAll();
    HoldRefusal(box, why, [box] { return WhyMaskedDateRefused(box).isEmpty(); });
    return true;
}

} // namespace korvana
