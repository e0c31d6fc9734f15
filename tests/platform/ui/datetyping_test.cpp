// Dates typed as digits: the typing itself as a table, then the same texts
// typed into real date boxes by keys, as every window of the program has them.
#include "platform/ui/datetyping.h"
#include "platform/ui/dialogkeys.h"
#include "platform/messages.h"
#include "support/waits.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace korvana;

namespace {

const std::vector<DatePart> kDayMonthYear{DatePart::Day, DatePart::Month, DatePart::Year};

QDate typed(const QString& keys, const QDate& start = QDate(2026, 4, 14))
{
    TypedDate t(start, kDayMonthYear);
    for (QChar c : keys)
        t.type(c);
    return t.date();
}

// Types `keys` one by one as a keyboard does, whatever their script.
void typeKeys(QWidget* box, const QString& keys)
{
    for (const QChar c : keys) {
        const auto key = c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode()) : Qt::Key(c.unicode());
        QTest::sendKeyEvent(QTest::Click, box, key, QString(c), Qt::NoModifier);
    }
}

struct Case {
    const char* keys;
    QDate expected; // the date shown while it is typed
    const char* why = ""; // why the date typed, ended, is no date: the box refuses it
};

// Typed into a box showing 14 April 2026, from its day: two digits of the
// day, two of the month, two of the year or four, as a masked box takes them.
const Case kCases[] = {
    {"07122026", QDate(2026, 12, 7)},
    {"071226", QDate(2026, 12, 7)},
    {"07/12/2026", QDate(2026, 12, 7)},
    {"7-12-26", QDate(2026, 12, 7)},     // a separator ends a day or month of one digit
    {"7.12.2026", QDate(2026, 12, 7)},
    {"07 12 26", QDate(2026, 12, 7)},
    {"1/4/27", QDate(2027, 4, 1)},
    {"310625", QDate(2025, 6, 30), "June 2025 has no day 31."}, // never 25-Jun-3106
    {"7122026", QDate(2026, 12, 31), "There is no month 22."},  // a day takes two digits
    {"15-8", QDate(2026, 8, 15), "The year has not been typed."},
    {"3", QDate(2026, 4, 3), "The month has not been typed."},
    {"150420", QDate(2020, 4, 15)},      // a year of two digits, ended so
    {"1504202", QDate(2026, 4, 15), "The year is typed with two digits or four."},
    {"31022027", QDate(2027, 2, 28), "February 2027 has no day 31."}, // its month's last day meanwhile
    {"29022028", QDate(2028, 2, 29)},
    {"00132026", QDate(2026, 12, 1), "There is no month 13."},
    {"010430", QDate(2030, 4, 1)},       // two digits: 00-68 the 2000s,
    {"010468", QDate(2068, 4, 1)},
    {"010469", QDate(1969, 4, 1)},       // 69-99 the 1900s, whatever the year shown
    {"010499", QDate(1999, 4, 1)},
    {"०१०४२६", QDate(2026, 4, 1)},      // Devanagari digits are the digits they stand for
    {"१-४-२०२६", QDate(2026, 4, 1)},
};

} // namespace

TEST(DateTyping, DigitsAndSeparatorsGiveTheDate)
{
    for (const Case& c : kCases) {
        EXPECT_EQ(typed(QString::fromUtf8(c.keys)), c.expected) << c.keys;
        TypedDate t(QDate(2026, 4, 14), kDayMonthYear);
        for (QChar k : QString::fromUtf8(c.keys))
            t.type(k);
        EXPECT_EQ(t.whyNotEnded(), QString::fromLatin1(c.why)) << c.keys;
    }
    // A character taken back is typed again: "31062" back to "3106", then "25".
    TypedDate back(QDate(2026, 4, 14), kDayMonthYear);
    for (QChar c : QStringLiteral("3106209"))
        back.type(c);
    back.takeBack();
    back.takeBack();
    back.type(u'6');
    EXPECT_EQ(back.date(), QDate(2026, 6, 30));
    EXPECT_EQ(back.whyNotEnded(), QStringLiteral("June 2026 has no day 31."));
    // The box's own order of parts is followed.
    TypedDate us(QDate(2026, 4, 14), {DatePart::Month, DatePart::Day, DatePart::Year});
    for (QChar c : QStringLiteral("12072026"))
        us.type(c);
    EXPECT_EQ(us.date(), QDate(2026, 12, 7));
    EXPECT_TRUE(us.complete());
    EXPECT_FALSE(us.type(u'1')) << "a complete date takes no more digits";
}

namespace korvana {
// A dialog of the program's own with two date boxes as the windows make them.
class DateBoxDialog : public QDialog {
public:
    DateBoxDialog()
    {
        auto* l = new QVBoxLayout(this);
        for (QDateEdit** d : {&date, &other}) {
            *d = new QDateEdit(this);
            (*d)->setLocale(QLocale::c());
            (*d)->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
            (*d)->setCalendarPopup(true);
            (*d)->setDate(QDate(2026, 4, 14));
            l->addWidget(*d);
        }
        other->setDateRange(QDate(2026, 4, 1), QDate(2027, 3, 31));
    }
    QDateEdit* date;
    QDateEdit* other;
};
} // namespace korvana

TEST(DateTyping, ADateBoxTakesTheDigitsTypedIntoIt)
{
    InstallDialogKeys();
    DateBoxDialog d;
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d, korvana::testing::kWaitLimitMs));
    for (const Case& c : kCases) {
        d.date->setDate(QDate(2026, 4, 14));
        d.other->setFocus(Qt::TabFocusReason);
        d.date->setFocus(Qt::TabFocusReason); // into the box afresh, on its day
        ASSERT_EQ(QApplication::focusWidget(), d.date);
        typeKeys(d.date, QString::fromUtf8(c.keys));
        QTest::keyClick(d.date, Qt::Key_Return); // the typing ends, the box left
        // A date that does not exist is refused: the box keeps its own.
        EXPECT_EQ(d.date->date(), *c.why ? QDate(2026, 4, 14) : c.expected) << c.keys;
    }
    // The parts move on as they fill: after the day the month is highlighted.
    d.date->setDate(QDate(2026, 4, 14));
    d.other->setFocus(Qt::TabFocusReason);
    d.date->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(d.date, QStringLiteral("07"));
    EXPECT_EQ(d.date->currentSection(), QDateTimeEdit::MonthSection);
    EXPECT_EQ(d.date->findChild<QLineEdit*>()->selectedText(), QStringLiteral("Apr"));
    QTest::keyClicks(d.date, QStringLiteral("12"));
    EXPECT_EQ(d.date->currentSection(), QDateTimeEdit::YearSection);
    QTest::keyClicks(d.date, QStringLiteral("2026"));
    EXPECT_EQ(d.date->text(), QStringLiteral("07-Dec-2026"));
    // A digit after a complete date begins the next one.
    QTest::keyClicks(d.date, QStringLiteral("01012027"));
    EXPECT_EQ(d.date->date(), QDate(2027, 1, 1));
    // A box bounded to the period: the typed date within it is taken whole,
    // though a year of two digits passed outside on the way.
    d.other->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(d.other, QStringLiteral("07122026"));
    EXPECT_EQ(d.other->date(), QDate(2026, 12, 7));
    // A key of another kind ends the typing: the next digits are a new
    // date, from its day, whatever part the box stands on.
    d.other->setFocus(Qt::TabFocusReason);
    d.date->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(d.date, QStringLiteral("07122026"));
    QTest::keyClick(d.date, Qt::Key_Left);
    EXPECT_EQ(d.date->currentSection(), QDateTimeEdit::MonthSection);
    QTest::keyClicks(d.date, QStringLiteral("030527"));
    EXPECT_EQ(d.date->date(), QDate(2027, 5, 3));
    // A click on the year, End, Home: the date typed after begins on its day.
    auto* text = d.date->findChild<QLineEdit*>();
    const auto onYear = [&] {
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(text->width() - 8, text->height() / 2));
        EXPECT_EQ(d.date->currentSection(), QDateTimeEdit::YearSection);
    };
    const auto key = [&](Qt::Key k) { return [&d, k] { QTest::keyClick(d.date, k); }; };
    const std::pair<const char*, std::function<void()>> befores[] = {
        {"a click on the year", onYear}, {"End", key(Qt::Key_End)}, {"Home", key(Qt::Key_Home)}};
    for (const auto& [name, before] : befores) {
        SCOPED_TRACE(name);
        d.date->setDate(QDate(2026, 4, 14));
        before();
        QTest::keyClicks(d.date, QStringLiteral("020426"));
        QTest::keyClick(d.date, Qt::Key_Return);
        EXPECT_EQ(d.date->date(), QDate(2026, 4, 2));
    }
}

// A date typed afresh begins on the box's day wherever the box stood (a
// window gave it the focus back with its cursor on the year): "310625" is
// 31 June 2025, refused, never 25 June 3106. The refusal holds the box: Enter
// and Tab do not leave it and the reason stays on the message line until a
// date it takes is typed; Backspace takes back a digit typed.
TEST(DateTyping, ADateTypedAfreshBeginsOnTheDayAndItsRefusalHoldsTheBox)
{
    InstallDialogKeys();
    QString line;
    Messages::setMessageLine([&](const QString& text) { line = text; }, [&] { return line; });
    DateBoxDialog d;
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d, korvana::testing::kWaitLimitMs));
    for (const Qt::FocusReason reason : {Qt::BacktabFocusReason, Qt::ActiveWindowFocusReason, Qt::OtherFocusReason}) {
        SCOPED_TRACE(int(reason));
        d.date->setDate(QDate(2026, 4, 14));
        d.other->setFocus(Qt::TabFocusReason);
        d.date->setFocus(reason);
        d.date->setCurrentSection(QDateTimeEdit::YearSection);
        QTest::keyClicks(d.date, QStringLiteral("310625"));
        for (Qt::Key k : {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Return}) {
            QTest::keyClick(d.date, k);
            EXPECT_EQ(QApplication::focusWidget(), d.date);
            EXPECT_EQ(line, QStringLiteral("June 2025 has no day 31."));
            EXPECT_EQ(d.date->date(), QDate(2026, 4, 14));
        }
        QTest::keyClicks(d.date, QStringLiteral("1504202"));
        QTest::keyClick(d.date, Qt::Key_Backspace);
        QTest::keyClicks(d.date, QStringLiteral("26"));
        EXPECT_EQ(d.date->date(), QDate(2026, 4, 15));
        EXPECT_EQ(line, QString()) << "the refusal outlived the date that answered it";
        QTest::keyClick(d.date, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), d.other);
    }
    // Tab within the box, while a date is typed, separates its parts as "/"
    // does: "1", Tab, "4", Tab, "27".
    d.date->setDate(QDate(2026, 4, 14));
    d.other->setFocus(Qt::TabFocusReason);
    d.date->setFocus(Qt::TabFocusReason);
    for (const char* part : {"1", "4"}) {
        QTest::keyClicks(d.date, QString::fromLatin1(part));
        QTest::keyClick(d.date, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), d.date);
    }
    QTest::keyClicks(d.date, QStringLiteral("27"));
    QTest::keyClick(d.date, Qt::Key_Return);
    EXPECT_EQ(d.date->date(), QDate(2027, 4, 1));
    EXPECT_EQ(line, QString());
    // Outside the dates a box takes: refused as its year is typed whole.
    d.other->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(d.other, QStringLiteral("15042028"));
    EXPECT_EQ(line, QStringLiteral("15-Apr-2028 is not taken here: this box takes the dates 01-Apr-2026 to 31-Mar-2027."));
    QTest::keyClick(d.other, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), d.other);
    // The window closed, the refusal leaves the message line with it.
    d.hide();
    EXPECT_EQ(line, QString());
    Messages::setMessageLine({});
}
