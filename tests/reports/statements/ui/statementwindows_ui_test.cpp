// The statement windows' date boxes, driven by keys offscreen: proposed as
// the accounting period, typed under the mask, shown as "dd/MMM/yyyy" away
// from the focus, read back as dates; the date check's one message, through
// the real message box answered by Enter.
#include "reports/statements/statements_fixture.h"

#include "reports/statements/ui/statementwindows.h"
#include "support/ui/windows.h"
#include "support/refusals.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QTest>
#include <memory>

namespace korvana::testing {
namespace {

class StatementDateBoxes : public WithWindows<StatementsTest> {
protected:
    void SetUp() override
    {
        WithWindows<StatementsTest>::SetUp();
        App().PeriodFrom = QDate(2026, 4, 1);
        App().PeriodTo = QDate(2027, 3, 31);
        w = std::make_unique<QDialog>();
        auto* row = new QHBoxLayout(w.get());
        from = new MaskedDateBox("txtDateFrom", w.get());
        to = new MaskedDateBox("txtDateTo", w.get());
        row->addWidget(from);
        row->addWidget(to);
        ProposePeriod(from, to);
        w->show();
        activate(w.get());
    }
    void TearDown() override
    {
        w.reset();
        WithWindows<StatementsTest>::TearDown();
    }

    std::unique_ptr<QDialog> w;
    MaskedDateBox *from = nullptr, *to = nullptr;
};

TEST_F(StatementDateBoxes, TypedUnderTheMaskShownAsTheDayAndMonthNameAndReadBack)
{
    // The window opened with the focus in the first box: ready for typing.
    EXPECT_EQ(focusName(), QStringLiteral("txtDateFrom"));
    EXPECT_EQ(to->text(), QStringLiteral("31/Mar/2027"));
    EXPECT_EQ(from->inputMask(), QStringLiteral("99/99/99;_"));
    EXPECT_EQ(from->text(), QStringLiteral("01/04/26"));
    type(QStringLiteral("150826")); // typed over the selected date
    key(Qt::Key_Tab);
    EXPECT_EQ(focusName(), QStringLiteral("txtDateTo"));
    EXPECT_EQ(to->text(), QStringLiteral("31/03/27"));
    EXPECT_EQ(from->text(), QStringLiteral("15/Aug/2026"));
    ASSERT_TRUE(from->date());
    EXPECT_EQ(*from->date(), QDate(2026, 8, 15));
    const auto dates = ReadDates(from, to);
    ASSERT_TRUE(dates);
    EXPECT_EQ(dates->from, QDate(2026, 8, 15));
    EXPECT_EQ(dates->to, QDate(2027, 3, 31));
    screenshot(w.get(), QStringLiteral("statement_date_boxes"));
}

TEST_F(StatementDateBoxes, NoDateOrDatesTheWrongWayRoundAreRefusedWithOneMessage)
{
    struct Case {
        const char* from;
        const char* to;
        bool ordered;
        bool valid;
    } cases[] = {
        {"01/04/26", "31/03/27", true, true},
        {"31/03/27", "01/04/26", true, false}, // to before from
        {"31/03/27", "01/04/26", false, true}, // windows that pass dates unchecked
        {"", "31/03/27", true, false},
        {"31/02/26", "31/03/27", true, false}, // no such day
        {"ab/cd/ef", "31/03/27", true, false},
        {"01/04/26", "01/04/26", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.to);
        from->setDateText(QString::fromLatin1(c.from));
        to->setDateText(QString::fromLatin1(c.to));
        EXPECT_EQ(ReadDates(from, to, c.ordered).has_value(), c.valid);
    }

    // The real box, answered by Enter: one message, nothing read.
    messages.reset();
    RealMessageBoxes boxes;
    boxes.answer(Qt::Key_Return);
    from->setDate(QDate(2026, 5, 1));
    to->setDate(QDate(2026, 4, 1));
    EXPECT_FALSE(ReadValidDates(from, to));
    EXPECT_TRUE(boxes.allAnswered());
    EXPECT_EQ(Refusals(boxes.texts), QStringList{QStringLiteral("Enter Valid Dates")});
}

} // namespace
} // namespace korvana::testing
