// The VAT 23 dialog by keys with the real message boxes, answered by keys:
// the period's two ends print, a box with prompts left, a day before the
// period and an end before the start are each refused in a box with the
// dialog, its dates and its focus kept, and equal dates print that day.
#include "../vatreturns_fixture.h"
#include "returndialogkeys.h"

#include "core/appstate.h"
#include "printing/pdftools.h"
#include "printing/reportpresenter.h"
#include "support/refusals.h"

#include <QTemporaryDir>
#include <memory>

namespace korvana::testing {
namespace {

class ReturnPeriodBoxes : public WithWindows<CompanyTest>, public VatBooks {
protected:
    void SetUp() override
    {
        WithWindows<CompanyTest>::SetUp();
        copyReportFiles();
        books();
        App().PeriodFrom = QDate(2026, 4, 1);
        App().PeriodTo = QDate(2027, 3, 31);
        messages.reset();
    }
    void TearDown() override
    {
        dialog.reset();
        WithWindows<CompanyTest>::TearDown();
    }
    std::unique_ptr<ReturnPeriodDialog> dialog;
    QTemporaryDir pdfs;
};

TEST_F(ReturnPeriodBoxes, RefusalsInRealBoxesAndRunsForTheEndsAndEqualDates)
{
    const ReturnMember* vat23 = nullptr;
    for (const ReturnMember& m : ReturnMembers())
        if (qstrcmp(m.menuEntry, "mnuVat23") == 0)
            vat23 = &m;
    ASSERT_NE(vat23, nullptr);
    RecordingReportPresenter presenter(pdfs.path());
    dialog = std::make_unique<ReturnPeriodDialog>(*vat23);
    activate(dialog.get());

    struct Step {
        const char* from; // digits typed over the box; "" leaves it
        const char* to;
        const char* box;  // the box's text; "" when the return prints
        const char* line; // a line of the print
    };
    const Step steps[] = {
        // the proposed dates are the period's ends
        {"", "", "", "Retail Sale 0.00 0.00 900.00 112.50"},
        {"0106", "", "Enter Valid Date", ""},   // prompts left in the From box
        {"310326", "", "Enter Valid Date", ""}, // a day before the period
        {"300626", "010626", "Check Date", ""},
        {"010426", "010426", "", "Cash Sale 1000.00 0.00 2000.00 472.50"},
        {"010426", "310327", "", "Gupta Traders Ludhiana 03123 0.00 500.00 5000.50 500.06"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.from) + " " + s.to);
        RealMessageBoxes boxes;
        if (*s.box)
            boxes.answer(Qt::Key_Return);
        const size_t printed = presenter.reports().size();
        if (*s.from)
            typeReturnDate(dialog.get(), Qt::Key_F, QString::fromLatin1(s.from));
        if (*s.to)
            typeReturnDate(dialog.get(), Qt::Key_T, QString::fromLatin1(s.to));
        const QString fromText = dialog->txtDateFrom->text(), toText = dialog->txtDateTo->text();
        QWidget* focused = QApplication::focusWidget();
        pressReturnOk(dialog.get());
        EXPECT_TRUE(boxes.allAnswered());
        EXPECT_EQ(Refusals(boxes.texts).join(u'|'), QString::fromLatin1(s.box));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog.get(); }, kWaitLimitMs));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), focused);
        EXPECT_EQ(dialog->txtDateFrom->text(), fromText);
        EXPECT_EQ(dialog->txtDateTo->text(), toText);
        if (*s.box) {
            EXPECT_EQ(presenter.reports().size(), printed);
            continue;
        }
        ASSERT_EQ(presenter.reports().size(), printed + 1);
        const QString text = pdfText(presenter.reports().back().pdf).simplified();
        EXPECT_TRUE(text.contains(QString::fromLatin1(s.line))) << text.toStdString();
    }
    // Equal dates print that day alone.
    const QString oneDay = pdfText(presenter.reports().at(1).pdf).simplified();
    EXPECT_TRUE(oneDay.contains(QStringLiteral("01-Apr-26")));
    EXPECT_FALSE(oneDay.contains(QStringLiteral("Retail Sale"))) << oneDay.toStdString();
    screenshot(dialog.get(), QStringLiteral("frmVat23_boxes"));
}

} // namespace
} // namespace korvana::testing
