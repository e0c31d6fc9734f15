// What a user types into the date boxes of every window, by
// keys, on a company with stock and bills whose period is April and May 2026:
// - every date box, masked or a picker, gives the same verdicts: a date that
//   does not exist (310625, 310226) is refused with its reason on the message
//   line, and Enter, Tab and the window's OK by its key do not leave the box
//   (a masked box keeps the text typed); the date typed after it (15042026)
//   is taken and the refusal leaves the message line;
// - every date box reads what is typed by one rule, whatever came before it
//   (End, Home, Backspace): dd mm yy or dd mm yyyy, "-", "/" and "." between
//   its parts, Indian digits as the digits they are; and the two ends of a
//   window's range refuse a From later than its To as the box is left;
// - a report's period box refuses a date outside the period, naming it, and
//   that refusal leaves the message line when its window closes.
#include "programbooks_fixture.h"
#include "entry/vouchers/ui/maskeddatebox.h"
#include "reports/cashbook/cashinhand.h"
#include "platform/messages.h"
#include "platform/ui/datetyping.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

namespace korvana::testing {
namespace {

// The button that makes a report window's list or its print: its OK.
QAbstractButton* okOf(QDialog* d)
{
    for (const char* name : {"cmdOK", "cmdOk", "cmdShow", "cmdGo", "cmdPrint"})
        if (auto* b = d->findChild<QAbstractButton*>(QLatin1String(name)); b && b->isVisible() && b->isEnabled())
            return b;
    return nullptr;
}

// The key on a button's face (its letter with Alt).
QKeySequence keyOf(const QAbstractButton* b) { return QKeySequence::mnemonic(b->text()); }

// What the box holds, in either of its forms.
QString held(QLineEdit* box) { return box->inputMask().isEmpty() ? box->text() : box->displayText(); }

class TypedFields : public ProgramOnBooks {
protected:
    // Presses a key as the user does, at the control with the focus.
    static void press(const QKeySequence& k)
    {
        QWidget* at = QApplication::focusWidget();
        QTest::keyClick(at, k[0].key(), k[0].keyboardModifiers());
        settle();
    }
    // Into the box by Tab order, its date selected, and `keys` typed.
    static void typeDate(QLineEdit* box, const QString& keys)
    {
        box->setFocus(Qt::TabFocusReason);
        if (box->selectedText() != box->text())
            box->selectAll(); // a plain masked box selects itself on its window's cue
        QTest::keyClicks(box, keys);
    }
};

// Types `keys` one by one as a keyboard does, whatever their script ("\b"
// for Backspace).
void typeKeys(const QString& keys)
{
    for (const QChar c : keys) {
        if (c == u'\b') {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
            continue;
        }
        const auto key = c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode()) : Qt::Key(c.unicode());
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), key, QString(c), Qt::NoModifier);
    }
    WindowHelpers::settle();
}

// The date a box holds, of either kind: none when it holds no whole date.
std::optional<QDate> dateOf(QWidget* box)
{
    if (auto* picker = qobject_cast<QDateEdit*>(box))
        return picker->date();
    if (auto* masked = dynamic_cast<MaskedDateBox*>(box))
        return masked->date();
    const QStringList parts = static_cast<QLineEdit*>(box)->displayText().split(u'/');
    bool d = false, m = false, y = false;
    if (parts.size() != 3)
        return std::nullopt;
    const QDate date(2000 + parts[2].toInt(&y), parts[1].toInt(&m), parts[0].toInt(&d));
    return d && m && y && date.isValid() ? std::optional(date) : std::nullopt;
}

// Puts a date in a box as its window does.
void setDateOf(QWidget* box, const QDate& date)
{
    if (auto* picker = qobject_cast<QDateEdit*>(box))
        picker->setDate(date);
    else if (auto* masked = dynamic_cast<MaskedDateBox*>(box))
        masked->setDate(date);
    else
        static_cast<QLineEdit*>(box)->setText(date.toString(QStringLiteral("dd/MM/yy")));
}

class EveryDateBox : public TypedFields, public ::testing::WithParamInterface<Window> {
protected:
    // Opens the window of the test and looks at each of its date boxes in
    // turn (the interest window's after the account it asks for first).
    void eachDateBox(const std::function<void(QDialog*, QWidget*)>& look)
    {
        const WindowInfo& w = WindowInfoOf(GetParam());
        openAndLook(w.id, argumentOf(w), [&](QDialog* d) {
            if (w.id == Window::frmInterest && !choose(d, "txtName=Kap"))
                return;
            for (QWidget* box : DateBoxesOf(d)) {
                SCOPED_TRACE(box->objectName().toStdString());
                look(d, box);
            }
        });
    }
    // The focus is in the box (or the text box of a picker).
    static bool inBox(const QWidget* box)
    {
        QWidget* f = QApplication::focusWidget();
        return f == box || box->isAncestorOf(f);
    }
    // Into the box by Tab order, its date selected, nothing typed yet.
    static void into(QWidget* box)
    {
        if (auto* masked = qobject_cast<QLineEdit*>(box))
            typeDate(masked, {});
        else
            box->setFocus(Qt::TabFocusReason);
    }
    // None of the keys `leaving` leaves the box: the window stays, the box
    // keeps the focus, `why` stands on the message line, and `also` holds.
    void expectKept(QDialog* d, QWidget* box, const QList<QKeySequence>& leaving, const QString& why,
                    const std::function<void()>& also = [] {})
    {
        for (const QKeySequence& k : leaving) {
            SCOPED_TRACE(k.toString().toStdString());
            press(k);
            ASSERT_TRUE(d->isVisible());
            EXPECT_TRUE(inBox(box)) << QApplication::focusWidget()->objectName().toStdString();
            EXPECT_EQ(status(), why);
            also();
        }
    }
    // The other end of the box's range, if any, set to `asFrom` where it is
    // the From, `asTo` where it is the To.
    static void setOtherEnd(QWidget* box, const QDate& asFrom, const QDate& asTo)
    {
        bool isFrom = false;
        if (QWidget* other = OtherEndOf(box, &isFrom))
            setDateOf(other, isFrom ? asTo : asFrom);
    }
};

// The verdicts every date box gives, of either kind: the masked box's.
struct Verdict {
    const char* keys;
    const char* why; // the reason on the message line
    const char* kept; // what a masked box keeps, for correction
};
const Verdict kRefused[] = {
    {"310625", "June 2025 has no day 31.", "31/06/25"},
    {"310226", "February 2026 has no day 31.", "31/02/26"},
};

TEST_P(EveryDateBox, RefusesAnImpossibleDateKeepingTheFocusAndTakesTheDateTypedAfter)
{
    const WindowInfo& w = WindowInfoOf(GetParam());
    int boxes = 0;
    eachDateBox([&](QDialog* d, QWidget* box) {
        QAbstractButton* ok = okOf(d);
        ++boxes;
        auto* masked = qobject_cast<QLineEdit*>(box);
        auto* picker = qobject_cast<QDateEdit*>(box);
        const QDate before = picker ? picker->date() : QDate();
        // The other end of a range, wide enough for the date typed.
        setOtherEnd(box, QDate(2026, 4, 1), QDate(2026, 5, 31));
        for (const Verdict& v : kRefused) {
            SCOPED_TRACE(v.keys);
            const QDate had = picker ? picker->date() : QDate();
            if (masked) {
                typeDate(masked, QString::fromLatin1(v.keys));
            } else {
                picker->setFocus(Qt::TabFocusReason);
                QTest::keyClicks(picker, QString::fromLatin1(v.keys));
            }
            // Enter, Tab and the window's OK by its key: none leaves the
            // box, the reason stays, the box keeps what it kept.
            QList<QKeySequence> leaving{QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Tab)};
            if (ok)
                leaving << keyOf(ok);
            expectKept(d, box, leaving, QString::fromLatin1(v.why), [&] {
                if (masked)
                    EXPECT_EQ(held(masked), QString::fromLatin1(v.kept));
                else
                    EXPECT_EQ(picker->date(), had);
            });
            // The date typed again is taken, and the refusal is gone.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("15042026"));
            if (masked)
                EXPECT_EQ(held(masked), QStringLiteral("15/04/26"));
            else
                EXPECT_EQ(picker->date(), QDate(2026, 4, 15));
            EXPECT_EQ(status(), QString()) << "the refusal outlived the date that answered it";
        }
        // Answered, Tab leaves the box.
        press(QKeySequence(Qt::Key_Tab));
        EXPECT_FALSE(inBox(box));
        if (picker)
            picker->setDate(before);
        screenshot(d, QStringLiteral("datebox-%1-%2").arg(QString::fromLatin1(w.name), box->objectName()));
    });
    RecordProperty("boxes", boxes);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryDateBox, ::testing::ValuesIn(CatalogueWindowsOnScreen()),
                         [](const ::testing::TestParamInfo<Window>& p) { return WindowName(p.param).toStdString(); });

// What is typed into a date box, after the keys that came before it.
struct Typing {
    const char* name;
    QList<Qt::Key> before;
    const char* keys; // UTF-8
    QDate taken; // none: refused, saying `why`
    const char* why = "";
};
const Typing kTypings[] = {
    {"after End", {Qt::Key_End}, "020426", QDate(2026, 4, 2)},
    {"after End, impossible", {Qt::Key_End}, "310625", {}, "June 2025 has no day 31."},
    {"after Home", {Qt::Key_Home}, "020426", QDate(2026, 4, 2)},
    {"after Backspace", {Qt::Key_Backspace}, "020426", QDate(2026, 4, 2)},
    {"after End and Backspace", {Qt::Key_End, Qt::Key_Backspace}, "02042026", QDate(2026, 4, 2)},
    {"emptied by Backspace", {Qt::Key_End, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace}, "020426", QDate(2026, 4, 2)},
    {"a digit taken back", {}, "0304207\b26", QDate(2026, 4, 3)},
    {"after Right", {Qt::Key_Right, Qt::Key_Right}, "010526", QDate(2026, 5, 1)},
    {"dashes", {}, "1-4-26", QDate(2026, 4, 1)},
    {"slashes", {}, "1/4/26", QDate(2026, 4, 1)},
    {"dots", {}, "1.4.26", QDate(2026, 4, 1)},
    {"dashes, four-digit year", {}, "1-4-2026", QDate(2026, 4, 1)},
    {"dots, four-digit year", {}, "2.5.2026", QDate(2026, 5, 2)},
    {"Devanagari", {}, "०२०४२६", QDate(2026, 4, 2)},
    {"Devanagari with dashes", {}, "३-५-२०२६", QDate(2026, 5, 3)},
};

// Every date box reads what is typed into it by one rule, whatever keys came
// before: the date taken as the box is left by Tab, or refused with its reason.
TEST_P(EveryDateBox, ReadsTheDateTypedAlikeWhateverCameBefore)
{
    eachDateBox([&](QDialog* d, QWidget* box) {
        const std::optional<QDate> before = dateOf(box);
        // The other end of a range, wide enough for every date typed here.
        setOtherEnd(box, QDate(2026, 4, 1), QDate(2026, 5, 31));
        for (const Typing& t : kTypings) {
            SCOPED_TRACE(t.name);
            const std::optional<QDate> had = dateOf(box);
            into(box);
            for (const Qt::Key k : t.before)
                press(QKeySequence(k));
            typeKeys(QString::fromUtf8(t.keys));
            press(QKeySequence(Qt::Key_Tab));
            ASSERT_TRUE(d->isVisible());
            if (t.taken.isValid()) {
                EXPECT_FALSE(inBox(box)) << "not left: " << status().toStdString();
                EXPECT_EQ(dateOf(box), std::optional(t.taken));
                continue;
            }
            EXPECT_TRUE(inBox(box));
            EXPECT_EQ(status(), QString::fromLatin1(t.why));
            if (qobject_cast<QDateEdit*>(box)) {
                EXPECT_EQ(dateOf(box), had);
            }
            // Answered, the box is left.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("020426"));
            press(QKeySequence(Qt::Key_Tab));
            EXPECT_FALSE(inBox(box));
            EXPECT_EQ(status(), QString());
        }
        if (before)
            setDateOf(box, *before);
    });
}

// The two ends of a window's range: a From later than its To is refused as
// the box is left for anything but the other end (Tab on from the To, the
// window's OK by its key), the box keeping the focus; in order, it is left.
// A window that refuses the order itself as its range is taken does so in
// its own words.
TEST_P(EveryDateBox, RefusesAFromLaterThanItsTo)
{
    int ranges = 0;
    eachDateBox([&](QDialog* d, QWidget* box) {
        // The To of a From, by its name: a date in it, so that the two are a range.
        const QString name = box->objectName();
        QWidget* to = nullptr;
        for (QWidget* b : DateBoxesOf(d))
            if (name.endsWith(u"From") && b->objectName() == name.chopped(4) + QStringLiteral("To"))
                to = b;
        const std::optional<QDate> toBefore = to ? dateOf(to) : std::nullopt;
        if (to && !toBefore)
            setDateOf(to, QDate(2026, 5, 31));
        bool isFrom = false;
        QWidget* other = OtherEndOf(box, &isFrom);
        if (!other) {
            QAbstractButton* ok = okOf(d);
            if (!to || !ok)
                return;
            ++ranges;
            const std::optional<QDate> before = dateOf(box);
            setDateOf(to, QDate(2026, 4, 1));
            into(box);
            typeKeys(QStringLiteral("15042026"));
            Messages::clearLog();
            window.panels.remove(1);
            press(keyOf(ok));
            const QString shown = said(status());
            EXPECT_TRUE(shown.contains(QStringLiteral("Check Date")) || shown.contains(QStringLiteral("Enter Valid Dates")) ||
                        shown.contains(kFromAfterToText) || shown.contains(QStringLiteral("The To date is before the From date.")))
                << shown.toStdString();
            while (QWidget* m = QApplication::activeModalWidget()) {
                if (m == d)
                    break;
                m->close();
                settle();
            }
            if (before)
                setDateOf(box, *before);
            if (toBefore)
                setDateOf(to, *toBefore);
            return;
        }
        ++ranges;
        const std::optional<QDate> before = dateOf(box), otherBefore = dateOf(other);
        setOtherEnd(box, QDate(2026, 4, 15), QDate(2026, 4, 1));
        into(box);
        typeKeys(QString::fromLatin1(isFrom ? "15042026" : "01042026"));
        QList<QKeySequence> leaving;
        if (!isFrom)
            leaving << QKeySequence(Qt::Key_Tab);
        if (QAbstractButton* ok = okOf(d))
            leaving << keyOf(ok);
        expectKept(d, box, leaving, QStringLiteral("The From date 15-Apr-2026 is later than the To date 01-Apr-2026."));
        if (!isFrom) { // a To on or after the From is left
            typeKeys(QStringLiteral("15042026"));
            press(QKeySequence(Qt::Key_Tab));
            EXPECT_FALSE(inBox(box));
            EXPECT_EQ(dateOf(box), std::optional(QDate(2026, 4, 15)));
        }
        if (before)
            setDateOf(box, *before);
        if (otherBefore)
            setDateOf(other, *otherBefore);
    });
    RecordProperty("ranges", ranges);
}

// Every report's period boxes refuse a date outside the period alike,
// naming the period.
TEST_F(TypedFields, EveryReportsPeriodBoxRefusesADateOutsideThePeriod)
{
    const struct {
        Window window;
        const char* box;
    } cases[] = {
        {Window::frmBalanceSheet, "txtDateFrom"},  {Window::frmBalanceSheet, "txtDateTo"},
        {Window::frmProfitLoss, "txtDateFrom"},    {Window::frmTradingAccount, "txtDateFrom"},
        {Window::frmCapitalAccount, "txtDateFrom"}, {Window::frmCapitalAccount, "txtDateTo"},
        {Window::frmTrialBalance, "txtDateFrom"},  {Window::frmTrialBalance, "txtDateTo"},
        {Window::frmSaleDetail, "txtDateFrom"},    {Window::frmSaleDaily, "txtDateFrom"},
        {Window::frmVat23, "txtDateFrom"},         {Window::frmVat24, "txtDateTo"},
    };
    const QString period = QStringLiteral("outside the period 01-Apr-2026 to 31-May-2026");
    // OK after the first date's refusal asks about it first: Yes goes on.
    messages->fallback = MsgAnswer::Yes;
    for (const auto& c : cases) {
        SCOPED_TRACE(WindowName(c.window).toStdString() + " " + c.box);
        openAndLook(c.window, argumentOf(WindowInfoOf(c.window)), [&](QDialog* d) {
            auto* box = d->findChild<QLineEdit*>(QLatin1String(c.box));
            QAbstractButton* ok = okOf(d);
            ASSERT_TRUE(box && ok);
            bool isFrom = false;
            const bool ranged = OtherEndOf(box, &isFrom);
            for (const char* date : {"010425", "010626"}) {
                typeDate(box, QString::fromLatin1(date));
                Messages::clearLog();
                window.panels.remove(1);
                press(keyOf(ok));
                // A From after the period is later than its To, a To before
                // it earlier than its From: refused as such as the box is
                // left, where the box holds no refusal of its own.
                const bool reversed = ranged && (isFrom ? date[5] == '6' : date[5] == '5');
                const QString shown = said(status());
                EXPECT_TRUE(shown.contains(period) || (reversed && shown.contains(QStringLiteral("is later than the To date"))))
                    << date << ": " << shown.toStdString();
            }
        });
    }
}

// A refusal held on the message line leaves it with its window: a picker's
// (the Day Book's From) and a report's own of a date outside the period (the
// trial balance's); answered, it leaves at once.
TEST_F(TypedFields, ARefusalLeavesTheMessageLineWhenItsWindowCloses)
{
    window.panels.remove(1);
    openAndLook(Window::frmDayBook, {}, [&](QDialog* d) {
        auto* from = d->findChild<QDateEdit*>(QStringLiteral("txtDateFrom"));
        ASSERT_TRUE(from);
        from->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(from, QStringLiteral("310625"));
        press(QKeySequence(Qt::Key_Return));
        EXPECT_EQ(status(), QStringLiteral("June 2025 has no day 31."));
        EXPECT_EQ(QApplication::focusWidget(), from);
        EXPECT_EQ(from->date(), may(5)) << "never 25-Jun-3106";
    });
    EXPECT_EQ(status(), QString()) << "the Day Book's refusal outlived the Day Book";

    const QString outside = QStringLiteral("01-Apr-2025 lies outside the period 01-Apr-2026 to 31-May-2026");
    for (const bool answered : {false, true}) {
        SCOPED_TRACE(answered ? "answered" : "left with its window");
        openAndLook(Window::frmTrialBalance, {}, [&](QDialog* d) {
            auto* box = d->findChild<QLineEdit*>(QStringLiteral("txtDateFrom"));
            QAbstractButton* ok = okOf(d);
            ASSERT_TRUE(box && ok);
            typeDate(box, QStringLiteral("010425"));
            press(keyOf(ok));
            EXPECT_TRUE(status().contains(outside)) << status().toStdString();
            press(QKeySequence(Qt::Key_Tab));
            EXPECT_EQ(QApplication::focusWidget(), box) << "Tab left the refused date";
            EXPECT_TRUE(status().contains(outside)) << status().toStdString();
            if (answered) {
                box->selectAll();
                QTest::keyClicks(box, QStringLiteral("010426"));
                EXPECT_EQ(status(), QString());
                press(QKeySequence(Qt::Key_Tab));
                EXPECT_NE(QApplication::focusWidget(), box);
            }
        });
        EXPECT_EQ(status(), QString()) << "the trial balance's refusal outlived the trial balance";
    }
}

} // namespace
} // namespace korvana::testing
