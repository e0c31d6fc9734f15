// The two-sided statement window base, driven by keys offscreen through a
// window of this test whose build writes fixed rows into ProfitLoss: the
// Enter chain, OK listing the rows with blue headings, a bold grid and the
// side totals of heading amounts only, the detail switch passed to the next
// build, date refusals on OK and Print with the real message box, Print of
// the last OK under its dates (an empty statement before one), a failed
// build, and Exit emptying the work table.
#include "reports/statements/statements_fixture.h"

#include "platform/db/pagedmodel.h"
#include "reports/statements/ui/twosidedwindow.h"
#include "support/ui/windows.h"
#include "support/refusals.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

namespace korvana::testing {
namespace {

// Stands in for a real statement window: the base calls compute() on OK, lists the rows by
// columns() and hands the built statement to print(). The test sets fail and reads builds to steer
// and count the builds.
class FixedRowsWindow : public TwoSidedStatementWindow {
public:
    FixedRowsWindow()
        : TwoSidedStatementWindow({"frmFixedRows", QStringLiteral("Fixed Rows"), StatementTable::ProfitLoss,
                                   QStringLiteral("&Show Detail"), QStringLiteral("&Hide Detail"),
                                   QStringLiteral("The rows could not be built.")},
                                  nullptr)
    {
    }
    QList<bool> builds; // the detail switch of each build
    bool fail = false;

protected:
    StatementResult compute(const StatementDates&, BuiltStatement&) override
    {
        // Recorded before any work, so a build that fails counts as well.
        builds << detail();
        // Copied into locals so that the lambda holds plain values and needs no pointer to the
        // window.
        const bool withLedgers = detail(), failing = fail;
        // No dates are passed and compute() ignores its arguments, so the dates found later in
        // built() are those the base window read from its boxes.
        return RefillStatement(StatementTable::ProfitLoss, {}, {}, [withLedgers, failing](StatementRows& rows) {
            // With the switch on, two ledger lines follow the heading and add up to it: 120.00 +
            // 30.00 = 150.00. Without it the query leaves out the Name and Amount columns
            // altogether.
            rows.addTwoSided(withLedgers ? QStringLiteral(R"(SELECT 'Indirect Expenses' AS "Group", 1500000 AS GAmount, NULL AS Name, NULL AS Amount, 1 AS Seq
                                               UNION ALL SELECT NULL, NULL, 'Rent A/c', 1200000, 2
                                               UNION ALL SELECT NULL, NULL, 'Kapoor''s Canteen', 300000, 3)")
                                         : QStringLiteral(R"(SELECT 'Indirect Expenses' AS "Group", 1500000 AS GAmount, 1 AS Seq)"),
                             QStringLiteral(R"(SELECT 'Sales Accounts' AS "Group", 9000000 AS GAmount, 1 AS Seq)"));
            // The balancing line: 900.00 of sales less 150.00 of expenses leaves 750.00.
            rows.append(QStringLiteral(R"(SELECT 'Net Profit' AS DGroup, 7500000 AS DGAmount, 1 AS Seq)"));
            // Thrown after the rows were added, so the failure test covers a build that breaks off
            // with work already done.
            if (failing)
                throw DbError(QStringLiteral("disk full"));
        });
    }
    // The income caption comes first because that side is listed on the left.
    std::vector<TwoSidedColumn> columns() const override { return StandardTwoSidedColumns("Income", "Expenses"); }
    PrintResult print(const BuiltStatement& s) override { return PrintProfitAndLoss(s); }
};

class TwoSidedWindow : public WithWindows<StatementsTest> {
protected:
    void SetUp() override
    {
        WithWindows<StatementsTest>::SetUp();
        // The period must be set before the window is made, since its date boxes propose it: the
        // test finds 31/Mar/2027 in the second box.
        App().PeriodFrom = QDate(2026, 4, 1);
        App().PeriodTo = QDate(2027, 3, 31);
        w = std::make_unique<FixedRowsWindow>();
        w->show();
        Ui::activate(w.get());
    }
    void TearDown() override
    {
        // The window goes first, while the fixture it was opened under still stands.
        w.reset();
        WithWindows<StatementsTest>::TearDown();
    }
    template <class T> T* child(const char* name) { return Ui::child<T>(w.get(), name); }
    QString label(const char* name) { return child<QLabel>(name)->text(); }
    // The letter must fit the button's present caption: cmdShowDetail answers to S while it reads
    // Show Detail and to H once it reads Hide Detail.
    void press(Qt::Key letter, const char* button) { pressByKey(w.get(), child<QPushButton>(button), letter); }
    // Ligatures are not undone here, so texts looked for in it should have no fi, ff or fl; "Net
    // Profit" might not be found.
    QString printed() const { return previewPdfs.isEmpty() ? QString() : pdfLines(pdfText(previewPdfs.last())).join(u'\n'); }

    std::unique_ptr<FixedRowsWindow> w;
};

TEST_F(TwoSidedWindow, TheEnterChainEndsOnOkWhichListsTheRowsAndSideTotals)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Fixed Rows"));
    EXPECT_EQ(focusName(), QStringLiteral("txtDateFrom"));
    EXPECT_EQ(child<QLineEdit>("txtDateTo")->text(), QStringLiteral("31/Mar/2027"));
    EXPECT_EQ(label("lblDebit"), QString());
    EXPECT_EQ(label("lblCredit"), QString());
    EXPECT_EQ(w->rows()->rowCount(), 0);
    EXPECT_FALSE(w->built());

    type(QStringLiteral("010526"));
    key(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("txtDateTo"));
    type(QStringLiteral("310526"));
    key(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("cmdOK"));
    // Enter in the last date box only moves the focus to OK; it takes a further Enter there to
    // build.
    EXPECT_TRUE(w->builds.isEmpty());
    key(Qt::Key_Return);
    // ASSERT here and on the next line, because the checks after them read through built().
    ASSERT_EQ(w->builds, QList<bool>{false});
    ASSERT_TRUE(w->built());
    EXPECT_EQ(w->built()->from, QDate(2026, 5, 1));
    EXPECT_EQ(w->built()->to, QDate(2026, 5, 31));

    QTableView* grid = w->grid();
    // A row is eight cells, four to a side: heading, ledger name, ledger amount, heading amount.
    // Net Profit has nothing opposite it, so its first four cells are empty.
    EXPECT_EQ(allRowsShown(grid), (QStringList{QStringLiteral("Sales Accounts|||900.00|Indirect Expenses|||150.00"),
                                               QStringLiteral("||||Net Profit|||750.00")}));
    QAbstractItemModel* m = grid->model();
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Income"));
    EXPECT_EQ(m->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Expenses"));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QString());
    EXPECT_EQ(m->headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));
    EXPECT_EQ(m->headerData(4, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));
    // A column without a caption gives no colour of its own; the blue belongs to the two captioned
    // ones.
    EXPECT_FALSE(m->headerData(3, Qt::Horizontal, Qt::ForegroundRole).isValid());
    EXPECT_TRUE(grid->font().bold());
    // The sides agree: 900.00 of sales against 150.00 + 750.00.
    EXPECT_EQ(label("lblDebit"), QStringLiteral("Total 900.00"));
    EXPECT_EQ(label("lblCredit"), QStringLiteral("Total 900.00"));
    screenshot(w.get(), QStringLiteral("twosided_base"));
}

TEST_F(TwoSidedWindow, ShowDetailTogglesTheSwitchForTheNextOkOnlyAndTotalsLeaveDetailOut)
{
    QPushButton* detail = child<QPushButton>("cmdShowDetail");
    press(Qt::Key_O, "cmdOK");
    const QStringList before = allRowsShown(w->grid());
    press(Qt::Key_S, "cmdShowDetail");
    EXPECT_EQ(detail->text(), QStringLiteral("&Hide Detail"));
    EXPECT_TRUE(w->detail());
    EXPECT_EQ(allRowsShown(w->grid()), before); // nothing recomputed
    press(Qt::Key_O, "cmdOK");
    // Two presses of OK made two builds, and the switch pressed between them made none.
    EXPECT_EQ(w->builds, (QList<bool>{false, true}));
    EXPECT_EQ(allRowsShown(w->grid()), (QStringList{QStringLiteral("Sales Accounts|||900.00|Indirect Expenses|||150.00"),
                                                    QStringLiteral("|||||Rent A/c|120.00|"),
                                                    QStringLiteral("|||||Kapoor's Canteen|30.00|"),
                                                    QStringLiteral("||||Net Profit|||750.00")}));
    // The expenses side is 150.00 + 750.00 = 900.00; counting the ledger lines of 120.00 and 30.00
    // as well would give 1050.00.
    EXPECT_EQ(label("lblDebit"), QStringLiteral("Total 900.00"));
    press(Qt::Key_H, "cmdShowDetail");
    EXPECT_EQ(detail->text(), QStringLiteral("&Show Detail"));
    EXPECT_FALSE(w->detail());
}

TEST_F(TwoSidedWindow, BadDatesAreRefusedOnOkAndPrintWithTheRealMessageBox)
{
    // One good build first, so that the refusals have a listing and a build count they must leave
    // alone.
    press(Qt::Key_O, "cmdOK");
    const QStringList listed = allRowsShown(w->grid());
    const int printsBefore = int(previews.size());
    messages.reset(); // the real message boxes
    // The first pair runs from 31 May back to 1 May, and the last starts on 31 February, which
    // does not exist.
    for (const auto& [from, to] : {std::pair{"310526", "010526"}, std::pair{"", "310526"}, std::pair{"310226", "310526"}}) {
        SCOPED_TRACE(from);
        typeInto(child<QLineEdit>("txtDateFrom"), QString::fromLatin1(from));
        typeInto(child<QLineEdit>("txtDateTo"), QString::fromLatin1(to));
        QWidget* at = w->focusWidget();
        RealMessageBoxes boxes;
        // Both answers are queued before the clicks, one for OK and one for Print, because a
        // message box holds up the call that opened it until it is answered.
        boxes.answer(Qt::Key_Return);
        boxes.answer(Qt::Key_Return);
        // The handlers are called directly, so no key press has a part in where the focus is, and
        // the last check shows that a refusal leaves it in place.
        w->cmdOK_Click();
        w->cmdPrint_Click();
        EXPECT_TRUE(boxes.allAnswered());
        EXPECT_EQ(Refusals(boxes.texts), (QStringList{QStringLiteral("Enter Valid Dates"), QStringLiteral("Enter Valid Dates")}));
        EXPECT_EQ(w->focusWidget(), at);
    }
    Ui::activate(w.get());
    EXPECT_EQ(w->builds.size(), 1);
    EXPECT_EQ(allRowsShown(w->grid()), listed);
    EXPECT_EQ(int(previews.size()), printsBefore);
    // Equal dates are one day's statement.
    typeInto(child<QLineEdit>("txtDateFrom"), QStringLiteral("150626"));
    typeInto(child<QLineEdit>("txtDateTo"), QStringLiteral("150626"));
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(w->builds.size(), 2);
}

TEST_F(TwoSidedWindow, PrintTakesTheLastOkUnderItsDatesAndBeforeOneAnEmptyStatement)
{
    typeInto(child<QLineEdit>("txtDateFrom"), QStringLiteral("010526"));
    typeInto(child<QLineEdit>("txtDateTo"), QStringLiteral("310526"));
    // Nothing has been built yet, so the heading takes the dates from the boxes.
    press(Qt::Key_P, "cmdPrint");
    EXPECT_TRUE(printed().contains(QStringLiteral("for the period 01-May-26 to 31-May-26"))) << printed().toStdString();
    EXPECT_FALSE(printed().contains(QStringLiteral("Sales Accounts")));

    press(Qt::Key_O, "cmdOK");
    // The boxes now say June, but the print below must still carry the dates of May, under which
    // its rows were built.
    typeInto(child<QLineEdit>("txtDateFrom"), QStringLiteral("010626"));
    typeInto(child<QLineEdit>("txtDateTo"), QStringLiteral("300626"));
    press(Qt::Key_P, "cmdPrint");
    const QString text = printed();
    EXPECT_TRUE(text.contains(QStringLiteral("for the period 01-May-26 to 31-May-26"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Sales Accounts 900.00 Indirect Expenses 150.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Total 900.00 Total 900.00"))) << text.toStdString();
}

TEST_F(TwoSidedWindow, AFailedBuildShowsOneMessageAndNothingListedOrPrinted)
{
    press(Qt::Key_O, "cmdOK");
    w->fail = true;
    // Messages from before this point are cut off, so that the size check counts those of the
    // failed build alone.
    const qsizetype asked = messages->texts().size();
    w->cmdOK_Click();
    const QStringList texts = messages->texts().mid(asked);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("The rows could not be built.\n")));
    EXPECT_TRUE(texts[0].contains(QStringLiteral("disk full")));
    // The rows of the good build before it are gone too, so an old listing cannot be taken for the
    // result of this OK.
    EXPECT_EQ(w->rows()->rowCount(), 0);
    EXPECT_EQ(label("lblDebit"), QString());
    EXPECT_FALSE(w->built());
    // With built() empty, Print falls back to an empty statement, as before the first OK.
    w->cmdPrint_Click();
    EXPECT_FALSE(printed().contains(QStringLiteral("Sales Accounts")));
    // The window stays usable.
    w->fail = false;
    w->cmdOK_Click();
    // Two grid rows: Sales Accounts beside Indirect Expenses, then Net Profit.
    EXPECT_EQ(w->rows()->rowCount(), 2);
}

TEST_F(TwoSidedWindow, ExitClosesTheWindowAndEmptiesTheWorkTable)
{
    press(Qt::Key_O, "cmdOK");
    // Copied by value, so the test can still ask about this build's rows after Exit, whatever
    // becomes of the window's own statement.
    const BuiltStatement s = *w->built();
    EXPECT_TRUE(DataEnv().holds(s.rows));
    press(Qt::Key_X, "cmdExit");
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(DataEnv().holds(s.rows));
    // The count is taken from the temp table itself, so the table is still there after Exit and
    // only its rows are gone.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM temp.\"%1\"").arg(StatementTableName(StatementTable::ProfitLoss))), 0);
}

} // namespace
} // namespace korvana::testing
