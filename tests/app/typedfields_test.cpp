// What a user types into the date boxes of every window, by
// keys, on a company with stock and bills whose period is April and May 2026:
// - every masked date box holding a date that does not exist (31/02/26,
//   32/01/26, 99/99/99) keeps it through Tab and through the window's OK
//   pressed by its key, and the window's refusal says what is wrong with it,
//   not that no date was typed;
// - the date typed again after that refusal, with the cursor where the
//   refusal left it or after the box's own letter, is taken as the first was;
// - a date picker refuses such a date as it is typed, on the message line,
//   and takes the date typed at once after it, the refusal gone;
// - a report's period box refuses a date outside the period, naming it.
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

// The caption whose letter takes the focus to `box`.
QKeySequence letterOf(QDialog* d, QWidget* box)
{
    for (QLabel* l : d->findChildren<QLabel*>())
        if (l->buddy() == box && !QKeySequence::mnemonic(l->text()).isEmpty())
            return QKeySequence::mnemonic(l->text());
    return {};
}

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

struct Refused {
    const char* keys;
    const char* shown; // what the box keeps
    const char* why;   // the reason the window gives
};
const Refused kNoDates[] = {
    {"310226", "31/02/26", "February 2026 has no day 31."},
    {"320126", "32/01/26", "January 2026 has no day 32."},
    {"999999", "99/99/99", "There is no month 99."},
};

TEST_P(EveryDateBox, KeepsAnImpossibleDateWithItsReasonAndTakesTheDateTypedAgain)
{
    const WindowInfo& w = WindowInfoOf(GetParam());
    int boxes = 0;
    openAndLook(w.id, argumentOf(w), [&](QDialog* d) {
        // What a window asks for before its dates: the account of the interest.
        if (w.id == Window::frmInterest && !choose(d, "txtName=Kap"))
            return;
        QAbstractButton* ok = okOf(d);
        for (QLineEdit* box : d->findChildren<QLineEdit*>()) {
            if (!MaskedDateBoxOf(box) && !dynamic_cast<MaskedDateBox*>(box))
                continue;
            if (!box->isVisible() || !box->isEnabled() || box->isReadOnly() || !ok)
                continue;
            SCOPED_TRACE(box->objectName().toStdString());
            ++boxes;
            for (const Refused& c : kNoDates) {
                SCOPED_TRACE(c.keys);
                // Left by Tab, then OK by its key: the box keeps the date, the
                // refusal names what is wrong with it.
                typeDate(box, QString::fromLatin1(c.keys));
                QTest::keyClick(box, Qt::Key_Tab);
                settle();
                EXPECT_TRUE(held(box).startsWith(QString::fromLatin1(c.shown))) << held(box).toStdString();
                Messages::clearLog();
                window.panels.remove(1);
                press(keyOf(ok));
                EXPECT_TRUE(said(status()).contains(QString::fromLatin1(c.why))) << said(status()).toStdString();
                EXPECT_FALSE(said(status()).contains(u"No date has been typed")) << said(status()).toStdString();
                EXPECT_TRUE(held(box).startsWith(QString::fromLatin1(c.shown))) << held(box).toStdString();
            }
            // Typed into the box and refused by OK without leaving it: the
            // date typed again where the cursor stands, or after the box's
            // own letter, is taken.
            for (const bool byLetter : {false, true}) {
                const QKeySequence letter = letterOf(d, box);
                if (byLetter && letter.isEmpty())
                    continue;
                SCOPED_TRACE(byLetter ? "after its letter" : "where the cursor stands");
                typeDate(box, QStringLiteral("310226"));
                press(keyOf(ok));
                if (QApplication::focusWidget() != box || byLetter) {
                    if (!letter.isEmpty())
                        press(letter);
                    else
                        box->setFocus(Qt::OtherFocusReason);
                }
                ASSERT_EQ(QApplication::focusWidget(), box);
                QTest::keyClicks(box, QStringLiteral("150426"));
                EXPECT_EQ(held(box), QStringLiteral("15/04/26"));
            }
            screenshot(d, QStringLiteral("datebox-%1-%2").arg(QString::fromLatin1(w.name), box->objectName()));
        }
        // The date pickers refuse the date once it is typed whole, on the
        // message line, and take the date typed at once after it from its day.
        for (QDateEdit* picker : d->findChildren<QDateEdit*>()) {
            if (!picker->isVisible() || !picker->isEnabled() || picker->isReadOnly() || picker->window() != d ||
                !picker->displayFormat().contains(u'd'))
                continue;
            SCOPED_TRACE(picker->objectName().toStdString());
            ++boxes;
            const QDate before = picker->date();
            window.panels.remove(1);
            picker->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(picker, QStringLiteral("31022026"));
            EXPECT_EQ(status(), QStringLiteral("February 2026 has no day 31."));
            EXPECT_EQ(picker->date(), before);
            QTest::keyClicks(picker, QStringLiteral("15042026"));
            EXPECT_EQ(picker->date(), QDate(2026, 4, 15));
            EXPECT_EQ(status(), QString()) << "the refusal outlived the date typed after it";
            picker->setDate(before);
        }
    });
    RecordProperty("boxes", boxes);
}

std::vector<Window> windowsWithDates()
{
    std::vector<Window> out;
    for (const WindowInfo& w : CatalogueWindows())
        if (w.id != Window::PrintLedgerList)
            out.push_back(w.id);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryDateBox, ::testing::ValuesIn(windowsWithDates()),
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

} // namespace
} // namespace korvana::testing
