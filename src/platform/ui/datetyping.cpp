#include "datetyping.h"

#include "linerefusal.h"
#include "platform/digits.h"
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

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A key that types a date: a digit (of any Indian script too) or a separator.
bool typesDate(QChar c) { return isAsciiDigit(AsciiDigit(c)) || isSeparator(c); }

// The widest a part is typed.
int widthOf(DatePart p) { return p == DatePart::Year ? 4 : 2; }

// A part is full when it has its width: a day and a month take two digits,
// a year four (a year of two is ended by the typing's end or a separator),
// as the masked boxes take them.
bool full(DatePart p, const QString& digits) { return digits.size() >= widthOf(p); }

} // namespace

TypedDate::TypedDate(const QDate& start, std::vector<DatePart> order)
    : start_(start.isValid() ? start : QDate::currentDate()), order_(std::move(order))
{
}

void TypedDate::moveOn(bool byItself)
{
    movedByItself_ = byItself;
    if (at_ + 1 < int(order_.size()))
        ++at_;
    else
        complete_ = true;
}

bool TypedDate::type(QChar typed)
{
    const QChar c = AsciiDigit(typed);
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
    at_ = 0;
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
    if (!isAsciiDigit(c) || complete_)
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
    for (int i = 0; i < int(order_.size()); ++i) {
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
    const QString refused = t->typed->keys();
    t->typed.reset();
    box->setDate(t->before);
    // The date is typed again from its first part, not into the part the
    // refused typing ended on.
    if (box->sectionCount() > 0 && box->hasFocus()) {
        box->setCurrentSectionIndex(0);
        box->setSelectedSection(box->sectionAt(0));
    }
    HoldRefusal(box, why, {}, AfterRefusal::CursorKept, refused);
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
        DropDateTyping(box);
        return false;
    }
    const QString text = key->text();
    const bool typing = mods == Qt::NoModifier && text.size() == 1 && typesDate(text[0]);
    const bool tabWithin = (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && !LeavesDateBox(box, key);
    if (tabWithin && key->key() == Qt::Key_Tab && t->typed && !t->typed->complete()) {
        // Tab to the next part while a date is typed separates its parts as
        // "/" does: "1", Tab, "4", Tab, "26" is 1 April 2026.
        t->typed->type(u'/');
        const QDateTimeEdit::Section next = sectionOf(t->typed->part());
        box->setCurrentSection(next);
        box->setSelectedSection(next);
        return true;
    }
    if (!typing || box->isReadOnly()) {
        // Any other key (an arrow, Home, End, Tab to another part) ends the
        // typing; the digits typed next are a new date, from its day.
        ForgetDateTyping(box, LeavesDateBox(box, key) ? DateTypingEnd::Leaving : DateTypingEnd::WithinBox);
        return false;
    }
    const auto order = partsOf(box);
    if (!order)
        return false;
    // A new date begins on the box's first part, wherever the box stands
    // (a part clicked, End, Home): read as every date box reads its digits.
    if (!t->typed || (t->typed->complete() && !isSeparator(text[0]))) {
        t->typed.emplace(box->date(), *order);
        t->before = box->date();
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

void DropDateTyping(QDateTimeEdit* box)
{
    Typing* t = typingOf(box, false);
    if (!t || !t->typed)
        return;
    const QDate before = t->before;
    t->typed.reset();
    box->setDate(before);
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

// ------------------------------------------------------------ masked boxes

namespace {

const QString kShortDateMask = QStringLiteral("99/99/99;_");
const std::vector<DatePart> kDayMonthYear{DatePart::Day, DatePart::Month, DatePart::Year};

// The date being typed into one masked box, kept on the box, with the text
// the box had before it.
class MaskedTyping : public QObject {
public:
    explicit MaskedTyping(QLineEdit* box) : QObject(box) { setObjectName(QStringLiteral("korvanaMaskedTyping")); }
    std::optional<TypedDate> typed;
    QString before;
};

MaskedTyping* maskedTypingOf(QLineEdit* box, bool make)
{
    auto* t = box->findChild<MaskedTyping*>(QStringLiteral("korvanaMaskedTyping"), Qt::FindDirectChildrenOnly);
    return t || !make ? t : new MaskedTyping(box);
}

// A masked box's text ("31/03/26", "3/3/26" without its blanks) as typed
// from its day; none where a character is no part of a date.
std::optional<TypedDate> typedFrom(const QString& text)
{
    TypedDate typed(QDate::currentDate(), kDayMonthYear);
    for (QChar c : text)
        if (!typed.type(c))
            return std::nullopt;
    return typed;
}

// The typed date as the mask shows it: a part ended by a separator with its
// leading 0 ("3/" is "03/"), blanks where nothing is typed yet, a year of
// four digits by its last two, and none while its third waits for its fourth.
void showTyped(QLineEdit* box, const TypedDate& typed)
{
    QString text;
    int cursor = 0;
    for (const DatePart p : kDayMonthYear) {
        QString digits = typed.digitsOf(p);
        const bool ended = typed.complete() || p < typed.part();
        if (p == DatePart::Year)
            digits = digits.size() == 4 ? digits.right(2) : digits.size() == 3 ? QString() : digits;
        else if (ended)
            digits = digits.rightJustified(2, u'0');
        if (p == typed.part() && !typed.complete())
            cursor = int(text.size() + digits.size());
        text += digits.leftJustified(2, u'_');
        if (p != DatePart::Year)
            text += u'/';
    }
    box->setText(text);
    box->setCursorPosition(typed.complete() ? int(text.size()) : cursor);
    emit box->textEdited(box->text()); // typed, as a window that follows the box's typing sees it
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
    switch (key->key()) {
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_AltGr: case Qt::Key_Meta:
        return false; // typing a digit on some keyboards
    default: break;
    }
    const bool typing = mods == Qt::NoModifier && text.size() == 1 && typesDate(text[0]) && !box->isReadOnly();
    MaskedTyping* t = maskedTypingOf(box, typing);
    if (t && t->typed && key->key() == Qt::Key_Backspace && mods == Qt::NoModifier) {
        // Takes back the last character typed; none left, the box's text back.
        if (t->typed->takeBack() && !t->typed->empty()) {
            showTyped(box, *t->typed);
        } else {
            t->typed.reset();
            box->setText(t->before);
            box->selectAll();
            emit box->textEdited(box->text());
        }
        return true;
    }
    if (!typing) {
        ForgetMaskedDateTyping(box); // a date typed after any other key begins anew
        return false;
    }
    if (!t->typed && isSeparator(text[0]))
        return true; // no part typed for it to end: the box keeps its date
    // A date begins on its day wherever the cursor stood (Home, End, a
    // Backspace, a click on its year), over what the box held, as it does in
    // every date box; a digit after a whole date begins the next one.
    if (!t->typed || (t->typed->complete() && !isSeparator(text[0]))) {
        t->typed.emplace(QDate::currentDate(), kDayMonthYear);
        t->before = box->text();
    }
    if (!t->typed->type(text[0]))
        return true; // a separator after a whole date: nothing to separate
    const QString year = t->typed->digitsOf(DatePart::Year);
    if (year.size() == 4 && (year.toInt() < kFirstTwoDigitYear || year.toInt() > kLastTwoDigitYear)) {
        // The box cannot show it: its year blank, typed again.
        const QString refused = t->typed->keys();
        for (int i = 0; i < 4; ++i)
            t->typed->takeBack();
        RefuseOnMessageLine(QStringLiteral("The year %1 is not taken here: this box takes the years %2 to %3.")
                                .arg(year)
                                .arg(kFirstTwoDigitYear)
                                .arg(kLastTwoDigitYear),
                            box, refused);
    }
    showTyped(box, *t->typed);
    return true;
}

void ForgetMaskedDateTyping(QLineEdit* box)
{
    if (MaskedTyping* t = maskedTypingOf(box, false))
        t->typed.reset();
}

QString WhyMaskedDateRefused(const QLineEdit* box)
{
    // The date being typed, whose year of three digits the box cannot show.
    if (MaskedTyping* t = maskedTypingOf(const_cast<QLineEdit*>(box), false); t && t->typed)
        return t->typed->whyNotEnded();
    // The box's text without its blanks ("3/3/26" of "3_/3_/26"), read as
    // if typed into a picker from its day.
    const QString text = box->text();
    if (!std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        return {}; // a blank box: the window says what it makes of it
    const std::optional<TypedDate> typed = typedFrom(text);
    if (!typed)
        return QStringLiteral("\"%1\" is no date: a date is typed as dd/mm/yy or dd/mm/yyyy.").arg(text);
    return typed->whyNotEnded();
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

// ------------------------------------------------------------ ranges

namespace {

const QString kFrom = QStringLiteral("From");
const QString kTo = QStringLiteral("To");
constexpr const char* kOwnRangeOrder = "korvanaOwnRangeOrder";

QDate shownDate(const QLineEdit* box)
{
    return QLocale::c().toDate(box->text().trimmed(), QStringLiteral("dd/MMM/yyyy"));
}

// A picker, a masked box, or a masked box between its typings ("01/Apr/2026").
bool isDateBox(QWidget* w)
{
    auto* line = qobject_cast<QLineEdit*>(w);
    return qobject_cast<QDateTimeEdit*>(w) || MaskedDateBoxOf(w) || (line && shownDate(line).isValid());
}

// The date a box of either kind holds: a picker's; a masked box's while it
// is typed into ("dd/MM/yy") or as it shows it between ("dd/MMM/yyyy");
// none for a box that holds no whole date.
std::optional<QDate> dateIn(QWidget* w)
{
    if (auto* picker = qobject_cast<QDateTimeEdit*>(w))
        return picker->date();
    auto* line = qobject_cast<QLineEdit*>(w);
    if (!line)
        return std::nullopt;
    if (const QDate shown = shownDate(line); shown.isValid())
        return shown;
    const QString text = line->text().trimmed();
    if (!WhyMaskedDateRefused(line).isEmpty() || !std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    const std::optional<TypedDate> typed = typedFrom(text);
    return typed ? std::optional(typed->date()) : std::nullopt;
}

} // namespace

void RefusesItsOwnRangeOrder(QWidget* window) { window->setProperty(kOwnRangeOrder, true); }

QWidget* OtherEndOf(QWidget* box, bool* isFrom)
{
    if (!box || !isDateBox(box) || box->window()->property(kOwnRangeOrder).toBool())
        return nullptr;
    // A From is named for its To, or is its To's name without "To".
    const QString name = box->objectName();
    const bool to = name.endsWith(kTo);
    const QString stem = to ? name.chopped(kTo.size()) : name.endsWith(kFrom) ? name.chopped(kFrom.size()) : name;
    const QStringList others = to ? QStringList{stem + kFrom, stem} : QStringList{stem + kTo};
    for (const QString& other : others)
        for (QWidget* w : box->window()->findChildren<QWidget*>(other))
            if (w != box && isDateBox(w) && w->isVisible() && w->isEnabled() && w->window() == box->window()) {
                if (isFrom)
                    *isFrom = !to;
                return w;
            }
    return nullptr;
}

QString WhyRangeRefused(QWidget* box)
{
    bool from = false;
    QWidget* other = OtherEndOf(box, &from);
    if (!other)
        return {};
    const auto first = dateIn(from ? box : other), last = dateIn(from ? other : box);
    if (!first || !last || *first <= *last)
        return {};
    return QStringLiteral("The From date %1 is later than the To date %2.").arg(dayText(*first), dayText(*last));
}

} // namespace korvana
