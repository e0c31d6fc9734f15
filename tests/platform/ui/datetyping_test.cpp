// Dates typed as digits: the typing itself as a table, then the same texts
// typed into real date boxes by keys, as every window of the program has them.
#include "platform/ui/datetyping.h"
#include "platform/ui/dialogkeys.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace korvana;

namespace {

const std::vector<DatePart> kDayMonthYear{DatePart::Day, DatePart::Month, DatePart::Year};

QDate typed(const QString& keys, const QDate& start = QDate(2026, 4, 14), DatePart first = DatePart::Day)
{
    TypedDate t(start, kDayMonthYear, first);
    for (QChar c : keys)
        t.type(c);
    return t.date();
}

struct Case {
    const char* keys;
    QDate expected;
    const char* why = ""; // why the date typed does not exist: the box refuses it
};

// Typed into a box showing 14 April 2026, from its day.
const Case kCases[] = {
    {"07122026", QDate(2026, 12, 7)},
    {"07/12/2026", QDate(2026, 12, 7)},
    {"7-12-26", QDate(2026, 12, 7)},
    {"7122026", QDate(2026, 12, 7)},    // a day from 4 needs no second digit
    {"7.12.2026", QDate(2026, 12, 7)},
    {"07 12 26", QDate(2026, 12, 7)},
    {"1/4/27", QDate(2027, 4, 1)},       // a separator ends a day or month of one digit
    {"15-8", QDate(2026, 8, 15)},        // the year not typed stays
    {"3", QDate(2026, 4, 3)},            // a day of one digit so far
    {"31022027", QDate(2027, 2, 28), "February 2027 has no day 31."}, // shown as its month's last day meanwhile
    {"29022028", QDate(2028, 2, 29)},
    {"00132026", QDate(2026, 12, 1), "There is no month 13."},
    {"010430", QDate(2030, 4, 1)},       // two digits: 00-68 the 2000s,
    {"010468", QDate(2068, 4, 1)},
    {"010469", QDate(1969, 4, 1)},       // 69-99 the 1900s, whatever the year shown
    {"010499", QDate(1999, 4, 1)},
};

} // namespace

TEST(DateTyping, DigitsAndSeparatorsGiveTheDate)
{
    for (const Case& c : kCases) {
        EXPECT_EQ(typed(QString::fromLatin1(c.keys)), c.expected) << c.keys;
        TypedDate t(QDate(2026, 4, 14), kDayMonthYear, DatePart::Day);
        for (QChar k : QString::fromLatin1(c.keys))
            t.type(k);
        EXPECT_EQ(t.whyNoDate(), QString::fromLatin1(c.why)) << c.keys;
    }
    // Typing that begins on the month or the year fills that part first.
    EXPECT_EQ(typed(QStringLiteral("122026"), QDate(2026, 4, 14), DatePart::Month), QDate(2026, 12, 14));
    EXPECT_EQ(typed(QStringLiteral("2027"), QDate(2026, 4, 14), DatePart::Year), QDate(2027, 4, 14));
    // The box's own order of parts is followed.
    TypedDate us(QDate(2026, 4, 14), {DatePart::Month, DatePart::Day, DatePart::Year}, DatePart::Month);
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
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    for (const Case& c : kCases) {
        d.date->setDate(QDate(2026, 4, 14));
        d.other->setFocus(Qt::TabFocusReason);
        d.date->setFocus(Qt::TabFocusReason); // into the box afresh, on its day
        ASSERT_EQ(QApplication::focusWidget(), d.date);
        QTest::keyClicks(d.date, QString::fromLatin1(c.keys));
        QTest::keyClick(d.date, Qt::Key_Tab); // the typing ends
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
    // A key of another kind ends the typing: the next digit begins on the
    // part the box stands on.
    d.other->setFocus(Qt::TabFocusReason);
    d.date->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(d.date, QStringLiteral("07122026"));
    QTest::keyClick(d.date, Qt::Key_Left);
    EXPECT_EQ(d.date->currentSection(), QDateTimeEdit::MonthSection);
    QTest::keyClicks(d.date, QStringLiteral("3"));
    EXPECT_EQ(d.date->date(), QDate(2026, 3, 7));
}
