// The date boxes of each kind the windows have, typed into by keys: the
// masked "dd/MM/yy" boxes (the reports' and entry windows' MaskedDateBox, and
// the plain masked box of the working-date, period and interest windows) and
// the date pickers ("dd-MMM-yyyy", the one format the pickers show), free and
// bounded to the period. Six and eight digits, with and without separators,
// two-digit years of each half of the century: the date meant, or a refusal
// and its reason, said on the message line as it is typed or by the windows'
// refusal as they read the box.
#include "masters/accounts/accounts_fixture.h"
#include "core/appstate.h"
#include "core/converters.h"
#include "core/dates.h"
#include "core/workingdate.h"
#include "entry/vouchers/ui/entrycontrols.h"
#include "entry/vouchers/ui/maskeddatebox.h"
#include "platform/ui/datetyping.h"
#include "support/ui/windows.h"

#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <span>

namespace korvana::testing {
namespace {

// A window with one date box of each kind, as the windows make them.
class DateBoxes : public QDialog {
public:
    DateBoxes()
    {
        auto* l = new QVBoxLayout(this);
        masked = new MaskedDateBox("masked", this);
        plain = new QLineEdit(this);
        plain->setObjectName(QStringLiteral("plain"));
        plain->setInputMask(QStringLiteral("99/99/99;_"));
        picker = DatePicker("picker", this);
        inPeriod = DatePicker("inPeriod", this);
        inPeriod->setDateRange(App().PeriodFrom, App().PeriodTo);
        other = new QLineEdit(this); // where the focus goes on
        for (QWidget* w : std::initializer_list<QWidget*>{masked, plain, picker, inPeriod, other})
            l->addWidget(w);
    }
    MaskedDateBox* masked;
    QLineEdit* plain;
    QDateEdit* picker;
    QDateEdit* inPeriod;
    QLineEdit* other;
};

class DateBoxTyping : public WithWindows<AccountsTest> {
protected:
    void SetUp() override
    {
        WithWindows<AccountsTest>::SetUp();
        App().PeriodFrom = QDate(2026, 4, 1);
        App().PeriodTo = QDate(2027, 3, 31);
        boxes = std::make_unique<DateBoxes>();
        boxes->show();
        activate(boxes.get());
    }
    void TearDown() override
    {
        boxes.reset();
        WithWindows<AccountsTest>::TearDown();
    }

    // What a refused date says: the message line when the typing refused it,
    // otherwise the reason the windows give for the box's text.
    QString reason(const QString& text, const std::optional<QDate>& read)
    {
        if (!status().isEmpty())
            return status();
        return read ? QString() : Dates::whyNoDate(text);
    }

    std::unique_ptr<DateBoxes> boxes;
};

struct Case {
    const char* keys;
    QDate date;        // the date meant; none: refused
    const char* shown; // what the box shows (a masked box's mask, blanks and all; a picker's text)
    const char* why;   // the refusal's reason
};

// Typed over a masked box holding 01/04/26.
const Case kMaskedCases[] = {
    {"310326", {2026, 3, 31}, "31/03/26", ""},
    {"31032026", {2026, 3, 31}, "31/03/26", ""},
    {"31/03/26", {2026, 3, 31}, "31/03/26", ""},
    {"31/03/2026", {2026, 3, 31}, "31/03/26", ""},
    {"3/3/2026", {2026, 3, 3}, "03/03/26", ""},
    {"1-4-26", {2026, 4, 1}, "01/04/26", ""},
    {"1.4.2026", {2026, 4, 1}, "01/04/26", ""},
    {"010169", {1969, 1, 1}, "01/01/69", ""},        // 69-99: the 1900s
    {"01/01/1969", {1969, 1, 1}, "01/01/69", ""},
    {"311268", {2068, 12, 31}, "31/12/68", ""},      // 00-68: the 2000s
    {"31122068", {2068, 12, 31}, "31/12/68", ""},
    {"31121968", {}, "31/12/__", "The year 1968 is not taken here: this box takes the years 1969 to 2068."},
    {"01/01/2069", {}, "01/01/__", "The year 2069 is not taken here: this box takes the years 1969 to 2068."},
    {"3103202", {}, "31/03/__", "The year has not been typed."}, // a year of three digits
    {"3103", {}, "31/03/__", "The year has not been typed."},
    {"310226", {}, "31/02/26", "February 2026 has no day 31."},
    {"31022026", {}, "31/02/26", "February 2026 has no day 31."},
    {"311326", {}, "31/13/26", "There is no month 13."},
};

TEST_F(DateBoxTyping, AMaskedBoxTakesTwoDigitsOfTheYearOrFour)
{
    for (QLineEdit* box : {static_cast<QLineEdit*>(boxes->masked), boxes->plain}) {
        for (const Case& c : kMaskedCases) {
            SCOPED_TRACE(box->objectName().toStdString() + " " + c.keys);
            box->setText(QStringLiteral("01/04/26"));
            window.panels.clear();
            boxes->other->setFocus(Qt::TabFocusReason);
            box->setFocus(Qt::TabFocusReason); // into the box afresh, its date selected
            if (box == boxes->plain)
                box->selectAll(); // as the windows with such a box select it
            EXPECT_EQ(box->selectedText(), box->text());
            QTest::keyClicks(box, QString::fromLatin1(c.keys));
            EXPECT_EQ(box->displayText(), QString::fromLatin1(c.shown));
            const std::optional<QDate> read = Dates::parseDate(box->text());
            EXPECT_EQ(read.value_or(QDate()), c.date);
            EXPECT_EQ(reason(box->text(), read), QString::fromLatin1(c.why));
            if (box == boxes->masked)
                EXPECT_EQ(boxes->masked->date().value_or(QDate()), c.date);
        }
    }
    // Left, the masked box of the reports shows its date whole.
    boxes->masked->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(boxes->masked, QStringLiteral("31032026"));
    boxes->other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(boxes->masked->text(), QStringLiteral("31/Mar/2026"));
    screenshot(boxes.get(), QStringLiteral("dateboxes-masked"));
    // A digit past a four-digit year begins the next date, and digits typed
    // with the year alone selected are a date from its day, as in a picker.
    boxes->plain->setFocus(Qt::TabFocusReason);
    boxes->plain->selectAll();
    QTest::keyClicks(boxes->plain, QStringLiteral("310320269"));
    EXPECT_EQ(boxes->plain->displayText(), QStringLiteral("9_/__/__"));
    QTest::keyClick(boxes->plain, Qt::Key_Backspace);
    EXPECT_EQ(boxes->plain->displayText(), QStringLiteral("31/03/26")) << "Backspace takes back the digit, the date back";
    const auto selectYear = [&] {
        QTest::keyClick(boxes->plain, Qt::Key_End);
        QTest::keyClick(boxes->plain, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(boxes->plain, Qt::Key_Left, Qt::ShiftModifier);
    };
    selectYear();
    EXPECT_EQ(boxes->plain->selectedText(), QStringLiteral("26"));
    QTest::keyClicks(boxes->plain, QStringLiteral("2027"));
    EXPECT_EQ(boxes->plain->displayText(), QStringLiteral("20/27/__"));
    EXPECT_EQ(WhyMaskedDateRefused(boxes->plain), QStringLiteral("There is no month 27."));
    selectYear();
    QTest::keyClicks(boxes->plain, QStringLiteral("31032027"));
    EXPECT_EQ(boxes->plain->displayText(), QStringLiteral("31/03/27"));
}

// Typed into a picker holding 14-Apr-2026 from its day, the typing then
// ended by Tab.
const Case kPickerCases[] = {
    {"310326", {2026, 3, 31}, "31-Mar-2026", ""},
    {"31032026", {2026, 3, 31}, "31-Mar-2026", ""},
    {"31/03/26", {2026, 3, 31}, "31-Mar-2026", ""},
    {"31/03/2026", {2026, 3, 31}, "31-Mar-2026", ""},
    {"31-3-26", {2026, 3, 31}, "31-Mar-2026", ""},
    {"010169", {1969, 1, 1}, "01-Jan-1969", ""},
    {"01011969", {1969, 1, 1}, "01-Jan-1969", ""},
    {"311268", {2068, 12, 31}, "31-Dec-2068", ""},
    {"31122068", {2068, 12, 31}, "31-Dec-2068", ""},
    {"310226", {}, "14-Apr-2026", "February 2026 has no day 31."},
    {"31022027", {}, "14-Apr-2026", "February 2027 has no day 31."},
    {"00132026", {}, "14-Apr-2026", "There is no month 13."},
};

// The same picker bounded to the period, 1 April 2026 to 31 March 2027.
const Case kPeriodPickerCases[] = {
    {"071226", {2026, 12, 7}, "07-Dec-2026", ""},
    {"07122026", {2026, 12, 7}, "07-Dec-2026", ""},
    {"31/03/2027", {2027, 3, 31}, "31-Mar-2027", ""},
    {"010427", {}, "14-Apr-2026", "01-Apr-2027 is not taken here: this box takes the dates 01-Apr-2026 to 31-Mar-2027."},
    {"01042027", {}, "14-Apr-2026", "01-Apr-2027 is not taken here: this box takes the dates 01-Apr-2026 to 31-Mar-2027."},
    {"31/03/2026", {}, "14-Apr-2026", "31-Mar-2026 is not taken here: this box takes the dates 01-Apr-2026 to 31-Mar-2027."},
};

TEST_F(DateBoxTyping, APickerTakesTheDateMeantOrSaysWhyNot)
{
    const std::pair<QDateEdit*, std::span<const Case>> pickers[] = {{boxes->picker, kPickerCases},
                                                                    {boxes->inPeriod, kPeriodPickerCases}};
    for (const auto& [box, cases] : pickers) {
        for (const Case* c = cases.data(); c != cases.data() + cases.size(); ++c) {
            SCOPED_TRACE(box->objectName().toStdString() + " " + c->keys);
            box->setDate(QDate(2026, 4, 14));
            window.panels.clear();
            boxes->other->setFocus(Qt::TabFocusReason);
            box->setFocus(Qt::TabFocusReason); // on its day
            QTest::keyClicks(box, QString::fromLatin1(c->keys));
            // Refused as the date is whole (a year of four digits), or as Tab
            // ends the typing; the key after the refusal takes it off the line.
            const QString whole = status();
            QTest::keyClick(box, Qt::Key_Tab); // the typing ends
            EXPECT_EQ(box->text(), QString::fromLatin1(c->shown));
            EXPECT_EQ(box->date(), c->date.isValid() ? c->date : QDate(2026, 4, 14)) << "a refused date leaves the box's own";
            EXPECT_EQ(status().isEmpty() ? whole : status(), QString::fromLatin1(c->why));
        }
    }
    screenshot(boxes.get(), QStringLiteral("dateboxes-pickers"));
}

// The windows' refusals of a masked box's date, read as they read it: why it
// is no date, or the period it lies outside, named.
TEST_F(DateBoxTyping, AWindowsRefusalSaysWhyAndNamesThePeriod)
{
    const struct {
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {"01/04/26", "31/03/27", "Enter Valid Date"},
        {"01/04/26", "01/04/27", "Enter Valid Date\nTo: 01-Apr-2027 lies outside the period 01-Apr-2026 to 31-Mar-2027."},
        {"31/03/26", "31/03/27", "Enter Valid Date\nFrom: 31-Mar-2026 lies outside the period 01-Apr-2026 to 31-Mar-2027."},
        {"01/04/26", "31/03/", "Enter Valid Date\nTo: The year has not been typed."},
        {"//", "31/03/27", "Enter Valid Date\nFrom: No date has been typed."},
        {"30/02/27", "31/03/27", "Enter Valid Date\nFrom: February 2027 has no day 30."},
        {"01/Apr/2026", "31/Mar/2027", "Enter Valid Date"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithReason(kEnterValidDateMessage, WhyNotInPeriod(QString::fromLatin1(c.from), QString::fromLatin1(c.to))),
                  QString::fromLatin1(c.message))
            << c.from << " " << c.to;
}

} // namespace
} // namespace korvana::testing
