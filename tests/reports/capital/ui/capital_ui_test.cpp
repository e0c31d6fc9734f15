// The capital account window driven by keys, offscreen: its opening state,
// OK with the grid and its grand total, Enter from box to box, bad dates,
// Print of the last OK under its own dates (pdftotext) and before any OK,
// with the real message boxes on the main path, and its menu entry.
#include "reports/statements/statements_fixture.h"

#include "core/windowcatalogue.h"
#include "platform/db/pagedmodel.h"
#include "platform/messages.h"
#include "reports/capital/ui/capitalwindows.h"
#include "reports/capital/ui/frmcapitalaccount.h"
#include "support/ui/windows.h"
#include "support/refusals.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

namespace korvana::testing {
namespace {

// Drives frmCapitalAccount through its own widgets and checks what a user would see: grid text,
// focus, messages and the text of printed PDFs. SetUp posts the ledgers, then creates and
// activates the window. A test types dates, presses OK to build the account and Print to preview
// it; printed() reads the latest saved preview. Print shows the last build, not the dates typed
// since. TearDown destroys the window before the base fixture is taken down.
class CapitalWindow : public WithWindows<StatementsTest> {
protected:
    // The base goes first because the ledgers and lines are posted into the company it sets up.
    // The apostrophe in the second name checks that such a name comes through the grid and the
    // print unchanged.
    void SetUp() override
    {
        WithWindows<StatementsTest>::SetUp();
        a = ledger(QStringLiteral("Partner A"), QStringLiteral("Capital Account"), {}, money("10000"));
        b = ledger(QStringLiteral("Partner B's Share"), QStringLiteral("Capital Account"));
        c = ledger(QStringLiteral("Partner C"), QStringLiteral("Capital Account"), money("300"), {});
        postLine(a, money("-2500"), QDate(2026, 4, 1));
        postLine(a, money("500"), QDate(2027, 3, 31));
        postLine(c, money("-50.25"), QDate(2026, 6, 1));
        w = std::make_unique<frmCapitalAccount>();
        Ui::activate(w.get());
    }
    void TearDown() override
    {
        w.reset();
        WithWindows<StatementsTest>::TearDown();
    }

    template <class T> T* child(const char* name) { return Ui::child<T>(w.get(), name); }
    QTableView* grid() { return child<QTableView>("FGrid"); }
    // Walks up from the focused widget past parts that have no name or a Qt internal one, such as
    // qt_scrollarea_viewport, to the nearest named parent, so focus inside a compound widget reads
    // as that widget. The result is empty when nothing has the focus.
    static QString focusName()
    {
        QWidget* f = QApplication::focusWidget();
        while (f && (f->objectName().isEmpty() || f->objectName().startsWith(QLatin1String("qt_"))))
            f = f->parentWidget();
        return f ? f->objectName() : QString();
    }
    void press(Qt::Key letter, const char* button) { pressByKey(w.get(), child<QPushButton>(button), letter); }
    void dates(const QString& from, const QString& to)
    {
        typeInto(child<QLineEdit>("txtDateFrom"), from);
        typeInto(child<QLineEdit>("txtDateTo"), to);
    }
    // Without a preview this is an empty text, because last() must not be called on an empty list.
    QString printed() const { return previewPdfs.isEmpty() ? QString() : pdfLines(pdfText(previewPdfs.last())).join(u'\n'); }

    int a = 0, b = 0, c = 0;
    std::unique_ptr<frmCapitalAccount> w;
};

TEST_F(CapitalWindow, OpensOnThePeriodWithAnEmptyGrid)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Capital Account"));
    // From has the focus, so it shows the date as it is typed.
    EXPECT_EQ(child<QLineEdit>("txtDateFrom")->text(), QStringLiteral("01/04/26"));
    EXPECT_EQ(child<QLineEdit>("txtDateTo")->text(), QStringLiteral("31/Mar/2027"));
    EXPECT_EQ(grid()->model()->rowCount(), 0);
    EXPECT_EQ(focusName(), QStringLiteral("txtDateFrom"));
    // built() has no value until OK has run, which is how a test tells an unbuilt window from an
    // account without rows.
    EXPECT_FALSE(w->built());
}

// The main path by keys: Enter from From to To to OK, OK, the grid, Print;
// the real message boxes (none comes up).
TEST_F(CapitalWindow, BuildsListsAndPrintsByKeysWithRealMessageBoxes)
{
    messages.reset();
    RealMessageBoxes boxes;
    child<QLineEdit>("txtDateFrom")->setFocus();
    QTest::keyClick(child<QLineEdit>("txtDateFrom"), Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("txtDateTo"));
    QTest::keyClick(child<QLineEdit>("txtDateTo"), Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("cmdOK"));
    // Space clicks the focused button, so this also depends on Enter having moved the focus to OK.
    QTest::keyClick(child<QPushButton>("cmdOK"), Qt::Key_Space);
    ASSERT_TRUE(w->built().has_value());
    Ui::screenshot(w.get(), QStringLiteral("frmCapitalAccount"));
    // Zero amounts are blank in the grid. Partner C's opening debit lowers the total: 10000 - 300
    // = 9700, and 9700 + 2550.25 - 500 = 11750.25.
    EXPECT_EQ(allRowsShown(grid()), (QStringList{"Partner A|10000.00|2500.00|500.00|12000.00", "Partner B's Share||||",
                                                 "Partner C|-300.00|50.25||-249.75",
                                                 "Grand Total|9700.00|2550.25|500.00|11750.25"}));
    QStringList titles;
    for (int col = 0; col < grid()->model()->columnCount(); ++col)
        titles << grid()->model()->headerData(col, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"Particulars", "Op. Bal.", "Additions", "Withdrawal", "Current Bal."}));
    // Row 3 is the grand total, which follows the three partners.
    EXPECT_TRUE(grid()->model()->index(3, 0).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(grid()->model()->index(3, 1).data(Qt::TextAlignmentRole).value<int>() & Qt::AlignRight);

    press(Qt::Key_P, "cmdPrint");
    ASSERT_EQ(previews, QStringList{QStringLiteral("CapitalAccount.rpt")});
    const QString text = printed();
    // Unlike the grid, the print writes zeros out as 0.00.
    for (const char* t : {"Capital Account", "for the period 01-Apr-26 to 31-Mar-27", "Partner A 10000.00 2500.00 500.00 12000.00",
                          "Partner B's Share 0.00 0.00 0.00 0.00", "Partner C -300.00 50.25 0.00 -249.75",
                          "Total 9700.00 2550.25 500.00 11750.25"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();
    pagesAsPng(previewPdfs.last(), QStringLiteral("CapitalAccount"));
    EXPECT_TRUE(boxes.allAnswered());
    EXPECT_EQ(boxes.texts, QStringList());
}

TEST_F(CapitalWindow, BadDatesSayEnterValidDatesAndKeepTheGrid)
{
    // A good build comes first, so that the refusals below have rows to leave alone: three
    // partners and the grand total.
    press(Qt::Key_O, "cmdOK");
    ASSERT_EQ(grid()->model()->rowCount(), 4);
    // In turn: an end before its start, a day 32, and a start with only day and month.
    const struct {
        const char *from, *to;
    } bad[] = {{"010426", "310326"}, {"320426", "310327"}, {"0104", "310327"}};
    for (const auto& d : bad) {
        dates(QString::fromLatin1(d.from), QString::fromLatin1(d.to));
        for (const char* button : {"cmdOK", "cmdPrint"}) {
            // The log is emptied before each press, so exactly one message has to come from this
            // button; a refusal left over from the previous one would not count.
            Messages::clearLog();
            press(button == QLatin1String("cmdOK") ? Qt::Key_O : Qt::Key_P, button);
            ASSERT_EQ(messages->asked().size(), 1) << d.from << " " << button;
            EXPECT_EQ(Refusal(messages->asked()[0].text), QStringLiteral("Enter Valid Dates"));
        }
        EXPECT_EQ(grid()->model()->rowCount(), 4);
    }
    EXPECT_TRUE(previews.isEmpty());
    // One day is a period.
    dates(QStringLiteral("010426"), QStringLiteral("010426"));
    press(Qt::Key_O, "cmdOK");
    // The withdrawal of 31 Mar 2027 lies outside the single day, so its cell is blank and the
    // balance is 10000 + 2500 = 12500.
    EXPECT_EQ(allRowsShown(grid()).first(), QStringLiteral("Partner A|10000.00|2500.00||12500.00"));
}

TEST_F(CapitalWindow, PrintShowsTheLastOkUnderItsDatesOrAnEmptyAccount)
{
    // Print before any OK still gives a page: it carries the period in the boxes but lists no
    // ledger.
    press(Qt::Key_P, "cmdPrint");
    ASSERT_EQ(previews.size(), 1);
    EXPECT_TRUE(printed().contains(QStringLiteral("for the period 01-Apr-26 to 31-Mar-27"))) << printed().toStdString();
    EXPECT_FALSE(printed().contains(QStringLiteral("Partner A"))) << printed().toStdString();

    // The next year's account, the period of two years (the boxes take the period's dates).
    App().PeriodTo = QDate(2028, 3, 31);
    dates(QStringLiteral("010427"), QStringLiteral("310328"));
    press(Qt::Key_O, "cmdOK");
    // Valid dates of another year are typed but not confirmed with OK, so the print below must
    // keep the year that was built.
    dates(QStringLiteral("010426"), QStringLiteral("310327"));
    press(Qt::Key_P, "cmdPrint");
    EXPECT_TRUE(printed().contains(QStringLiteral("for the period 01-Apr-27 to 31-Mar-28"))) << printed().toStdString();
    // The opening is the earlier year's close, 10000 + 2500 - 500 = 12000; the withdrawal on 31
    // Mar 2027 falls just before this period.
    EXPECT_TRUE(printed().contains(QStringLiteral("Partner A 12000.00 0.00 0.00 12000.00"))) << printed().toStdString();
}

TEST_F(CapitalWindow, NoCapitalLedgerShowsTheGrandTotalAlone)
{
    // Moving the ledgers to another group leaves their lines in place, so only the group decides
    // that they are not listed.
    db().execute(QStringLiteral("UPDATE Ledger SET Group_ID = 9 WHERE Group_ID = 3"));
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(allRowsShown(grid()), QStringList{QStringLiteral("Grand Total||||")});
}

TEST_F(CapitalWindow, OpensFromItsMenuEntry)
{
    // The fixture's own window goes first, as the menu entry creates another.
    w.reset();
    RegisterCapitalWindows();
    EXPECT_TRUE(HasWindowOpener(Window::frmCapitalAccount));
    bool opened = false;
    // The handler has to be set before OpenWindow, which does not return until the modal window
    // closes; Escape closes it, and the flag proves that the handler ran.
    whenModal<frmCapitalAccount>([&](frmCapitalAccount* f) {
        opened = true;
        QTest::keyClick(f, Qt::Key_Escape);
    });
    EXPECT_TRUE(OpenWindow(Window::frmCapitalAccount, nullptr));
    EXPECT_TRUE(opened);
    // Takes the opener out again, so the registration does not reach later tests in the same
    // process.
    DetachWindowOpener(Window::frmCapitalAccount);
}

} // namespace
} // namespace korvana::testing
