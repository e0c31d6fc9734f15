// What a user types into the date boxes of every window, by
// keys, on a company with stock and bills whose period is April and May 2026:
// - every date box, masked or a picker, gives the same verdicts: a date that
//   does not exist (310625, 310226) is refused with its reason on the message
//   line, and Enter, Tab and the window's OK by its key do not leave the box
//   (a masked box keeps the text typed); the date typed after it (15042026)
//   is taken and the refusal leaves the message line;
// - a report's period box refuses a date outside the period, naming it, and
//   that refusal leaves the message line when its window closes.
#include "programbooks_fixture.h"
#include "entry/vouchers/ui/maskeddatebox.h"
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

class EveryDateBox : public TypedFields, public ::testing::WithParamInterface<Window> {};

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
    openAndLook(w.id, argumentOf(w), [&](QDialog* d) {
        // What a window asks for before its dates: the account of the interest.
        if (w.id == Window::frmInterest && !choose(d, "txtName=Kap"))
            return;
        QAbstractButton* ok = okOf(d);
        QList<QWidget*> dateBoxes;
        for (QLineEdit* box : d->findChildren<QLineEdit*>())
            if ((MaskedDateBoxOf(box) || dynamic_cast<MaskedDateBox*>(box)) && box->isVisible() && box->isEnabled() &&
                !box->isReadOnly())
                dateBoxes << box;
        for (QDateEdit* picker : d->findChildren<QDateEdit*>())
            if (picker->isVisible() && picker->isEnabled() && !picker->isReadOnly() && picker->window() == d &&
                picker->displayFormat().contains(u'd'))
                dateBoxes << picker;
        for (QWidget* box : dateBoxes) {
            SCOPED_TRACE(box->objectName().toStdString());
            ++boxes;
            auto* masked = qobject_cast<QLineEdit*>(box);
            auto* picker = qobject_cast<QDateEdit*>(box);
            const QDate before = picker ? picker->date() : QDate();
            const auto inBox = [&] {
                QWidget* f = QApplication::focusWidget();
                return f == box || box->isAncestorOf(f);
            };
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
                for (const QKeySequence& k : leaving) {
                    SCOPED_TRACE(k.toString().toStdString());
                    press(k);
                    ASSERT_TRUE(d->isVisible());
                    EXPECT_TRUE(inBox()) << QApplication::focusWidget()->objectName().toStdString();
                    EXPECT_EQ(status(), QString::fromLatin1(v.why));
                    if (masked)
                        EXPECT_EQ(held(masked), QString::fromLatin1(v.kept));
                    else
                        EXPECT_EQ(picker->date(), had);
                }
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
            EXPECT_FALSE(inBox());
            if (picker)
                picker->setDate(before);
            screenshot(d, QStringLiteral("datebox-%1-%2").arg(QString::fromLatin1(w.name), box->objectName()));
        }
    });
    RecordProperty("boxes", boxes);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryDateBox, ::testing::ValuesIn(CatalogueWindowsOnScreen()),
                         [](const ::testing::TestParamInfo<Window>& p) { return WindowName(p.param).toStdString(); });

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
    for (const auto& c : cases) {
        SCOPED_TRACE(WindowName(c.window).toStdString() + " " + c.box);
        openAndLook(c.window, argumentOf(WindowInfoOf(c.window)), [&](QDialog* d) {
            auto* box = d->findChild<QLineEdit*>(QLatin1String(c.box));
            QAbstractButton* ok = okOf(d);
            ASSERT_TRUE(box && ok);
            for (const char* date : {"010425", "010626"}) {
                typeDate(box, QString::fromLatin1(date));
                Messages::clearLog();
                window.panels.remove(1);
                press(keyOf(ok));
                EXPECT_TRUE(said(status()).contains(period)) << date << ": " << said(status()).toStdString();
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
