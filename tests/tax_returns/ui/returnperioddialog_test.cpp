// The return period dialog by keys, offscreen: proposed as the accounting
// period, the refusals with the focus and the dates kept, equal dates, a run
// for each OK with that OK's dates, a failing run that says why and leaves
// the dialog usable, Esc; once with the real message boxes answered by keys.
#include "support/fixture.h"
#include "returndialogkeys.h"

#include "core/appstate.h"
#include "entry/vouchers/ui/maskeddatebox.h"
#include "platform/db/connection.h"
#include "support/refusals.h"

#include <QPushButton>
#include <QSignalSpy>
#include <memory>

namespace korvana::testing {
namespace {

class ReturnDialog : public WithWindows<CompanyTest> {
protected:
    void SetUp() override
    {
        WithWindows<CompanyTest>::SetUp();
        App().PeriodFrom = QDate(2026, 4, 1);
        App().PeriodTo = QDate(2027, 3, 31);
        member = {Window::frmVat23, QStringLiteral("VAT 23"), "mnuVat23", nullptr, [this](const QDate& f, const QDate& t) {
                      if (failNext) {
                          failNext = false;
                          throw DbError(QStringLiteral("no such table: Vat23"));
                      }
                      runs << f.toString(Qt::ISODate) + u'~' + t.toString(Qt::ISODate);
                  }};
    }
    void TearDown() override
    {
        dialog.reset();
        WithWindows<CompanyTest>::TearDown();
    }
    ReturnPeriodDialog* open()
    {
        dialog = std::make_unique<ReturnPeriodDialog>(member);
        activate(dialog.get());
        return dialog.get();
    }
    void typeDate(Qt::Key access, const QString& digits) { typeReturnDate(dialog.get(), access, digits); }
    void ok() { pressReturnOk(dialog.get()); }

    ReturnMember member;
    QStringList runs;
    bool failNext = false;
    std::unique_ptr<ReturnPeriodDialog> dialog;
};

TEST_F(ReturnDialog, ChecksItsDatesAndRunsTheReturnForEachOk)
{
    open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("VAT 23"));
    EXPECT_EQ(QApplication::focusWidget(), dialog->txtDateFrom);
    EXPECT_EQ(dialog->txtDateFrom->date(), QDate(2026, 4, 1));
    EXPECT_EQ(dialog->txtDateTo->date(), QDate(2027, 3, 31));

    struct Step {
        const char* from; // digits typed over the box, "" to leave it
        const char* to;
        const char* message;
        const char* run;
    };
    const Step steps[] = {
        {"", "", "", "2026-04-01~2027-03-31"},
        {"310326", "", "Enter Valid Date", ""},    // a day before the period
        {"010426", "010427", "Enter Valid Date", ""}, // a day after it
        {"", "0106", "Enter Valid Date", ""},      // half typed
        {"100426", "010426", "Check Date", ""},
        {"100426", "100426", "", "2026-04-10~2026-04-10"},
        {"010726", "300926", "", "2026-07-01~2026-09-30"},
    };
    for (const Step& s : steps) {
        messages->fallback = MsgAnswer::Ok;
        const qsizetype before = messages->texts().size();
        runs.clear();
        if (*s.from)
            typeDate(Qt::Key_F, QString::fromLatin1(s.from));
        if (*s.to)
            typeDate(Qt::Key_T, QString::fromLatin1(s.to));
        QWidget* focused = QApplication::focusWidget();
        ok();
        const QStringList said = messages->texts().mid(before);
        EXPECT_EQ(Refusals(said).join(u'|'), QString::fromLatin1(s.message)) << s.from << " " << s.to;
        EXPECT_EQ(runs.join(u'|'), QString::fromLatin1(s.run)) << s.from << " " << s.to;
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), focused); // the dialog leaves the focus where it was
        if (!*s.run && *s.message && QByteArray(s.message) != "Check Date") {
            // Put the boxes back in the period for the next step.
            typeDate(Qt::Key_F, QStringLiteral("010426"));
            typeDate(Qt::Key_T, QStringLiteral("310327"));
        }
    }

    // A run that fails says why; the next OK runs again.
    failNext = true;
    runs.clear();
    ok();
    EXPECT_TRUE(messages->texts().last().contains(QStringLiteral("no such table: Vat23")));
    EXPECT_TRUE(runs.isEmpty());
    ok();
    EXPECT_EQ(runs, QStringList{"2026-07-01~2026-09-30"});

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(ReturnDialog, AReturnNotBuiltYetOffersNoOk)
{
    member.run = {};
    open();
    EXPECT_FALSE(dialog->cmdOK->isEnabled());
    QTest::keyClick(dialog.get(), Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(messages->texts().isEmpty());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(ReturnDialog, WithTheRealMessageBoxes)
{
    messages.reset();
    open();
    RealMessageBoxes boxes;
    boxes.answer(Qt::Key_Return);
    boxes.answer(Qt::Key_Return);
    typeDate(Qt::Key_F, QStringLiteral("300626"));
    typeDate(Qt::Key_T, QStringLiteral("010626"));
    ok();
    typeDate(Qt::Key_F, QStringLiteral("010327"));
    typeDate(Qt::Key_T, QStringLiteral("010427"));
    ok();
    EXPECT_TRUE(boxes.allAnswered());
    EXPECT_EQ(Refusals(boxes.texts), (QStringList{"Check Date", "Enter Valid Date"}));
    typeDate(Qt::Key_T, QStringLiteral("310327"));
    ok();
    EXPECT_EQ(runs, QStringList{"2027-03-01~2027-03-31"});
    screenshot(dialog.get(), QStringLiteral("frmVat23"));
}

} // namespace
} // namespace korvana::testing
