// The profit and loss and balance sheet windows driven by keys, offscreen,
// on the final accounts' company: the Enter chain to OK, the grid and side
// totals, Show/Hide Detail, date refusals, Setup switching the layout for
// the next OK (the real features dialog), and Print to PDF through both
// balance-sheet layouts (pdftotext).
#include "reports/finalaccounts/finalaccounts_fixture.h"

#include "core/windowcatalogue.h"
#include "platform/db/pagedmodel.h"
#include "reports/finalaccounts/ui/finalaccountswindows.h"
#include "reports/finalaccounts/ui/frmbalancesheet.h"
#include "reports/finalaccounts/ui/frmprofitloss.h"
#include "setup/ui/setupwindows.h"
#include "support/ui/windows.h"
#include "support/refusals.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

namespace korvana::testing {
namespace {

// Fixture for driving the statement windows through their keys and buttons. SetUp puts known
// settings into App() and registers the window openers. The open helper builds one window at a
// time into w, the child, label, press and shown helpers act on that window, and printed reads
// back the newest PDF that Print produced.
class FinalAccountWindows : public WithWindows<FinalAccountsTest> {
protected:
    void SetUp() override
    {
        WithWindows<FinalAccountsTest>::SetUp();
        // The tests change some of these, directly or through the Setup dialog, so each one starts
        // again from the same values: the year from 1 April 2026 to 31 March 2027, no stock rows,
        // and the horizontal balance sheet.
        App().PeriodFrom = QDate(2026, 4, 1);
        App().PeriodTo = QDate(2027, 3, 31);
        App().StockInProfitLoss = 0;
        App().ShowSalePurchaseInProfitLoss = 1;
        App().VerticalBalanceSheet = 0;
        App().ShowProfitDetailInBalanceSheet = 1;
        App().MaxNoInBalanceSheet = 0;
        // The Setup button opens the features dialog, so its opener has to be registered as well
        // as those of the two statement windows.
        RegisterSetupWindows();
        RegisterFinalAccountWindows();
    }
    void TearDown() override
    {
        // The window must go while the base fixture is still set up. Left to the destructor, it
        // would outlive the base TearDown called below.
        w.reset();
        for (Window id : {Window::frmSetup, Window::frmProfitLoss, Window::frmBalanceSheet})
            DetachWindowOpener(id);
        WithWindows<FinalAccountsTest>::TearDown();
    }
    // The new window is built before the assignment destroys the one w held, so a pointer from an
    // earlier call is dead after the next one. The cast back to W is sound because w has just been
    // given a W.
    template <class W> W* open()
    {
        w = std::make_unique<W>();
        w->show();
        Ui::activate(w.get());
        return static_cast<W*>(w.get());
    }
    template <class T> T* child(const char* name) { return Ui::child<T>(w.get(), name); }
    QString label(const char* name) { return child<QLabel>(name)->text(); }
    void press(Qt::Key letter, const char* button) { pressByKey(w.get(), child<QPushButton>(button), letter); }
    QStringList shown() { return allRowsShown(w->grid()); }
    // Gives an empty text when nothing has been printed, so a caller's expectation fails instead
    // of last() being called on an empty list. The single-glyph ligatures a PDF font may use for
    // ff and fi are spelled out again, or "Net Profit" would not be found.
    QString printed() const
    {
        if (previewPdfs.isEmpty())
            return {};
        return pdfLines(pdfText(previewPdfs.last()))
            .join(u'\n')
            .replace(QChar(0xFB00), QLatin1String("ff"))
            .replace(QChar(0xFB01), QLatin1String("fi"));
    }
    // The lines are joined by newlines, so an expected text holding both sides of a row is found
    // only if both stand on one printed line, in that order.
    void expectPrinted(std::initializer_list<const char*> texts) const
    {
        const QString text = printed();
        for (const char* t : texts)
            EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();
    }

    // Owns the one open window through the base both statement windows share. It is empty until a
    // test calls open.
    std::unique_ptr<TwoSidedStatementWindow> w;
};

TEST_F(FinalAccountWindows, ProfitAndLossByKeysWithDetailAndPrint)
{
    open<frmProfitLoss>();
    EXPECT_EQ(w->objectName(), QStringLiteral("frmProfitLoss"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Profit Loss"));
    EXPECT_EQ(child<QPushButton>("cmdShowDetail")->text(), QStringLiteral("&Show Detail"));
    EXPECT_EQ(focusName(), QStringLiteral("txtDateFrom"));
    // Each Enter moves one step along the chain, so two lead from the From date to OK and the
    // third presses it.
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("cmdOK"));
    key(Qt::Key_Return);
    // A row is eight cells, four a side: group, ledger, ledger amount, group amount. Income is
    // 3000.00 + 230.50 = 3230.50 and expenses are 1800.00 + 1300.00 = 3100.00, so the net profit
    // of 130.50 stands on the expenses side and brings both totals to 3230.50.
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Sales Accounts|||3000.00|Purchase Accounts|||1800.00"),
                                    QStringLiteral("Indirect Incomes|||230.50|Indirect Expenses|||1300.00"),
                                    QStringLiteral("||||Net Profit|||130.50")}));
    EXPECT_EQ(w->grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Income"));
    EXPECT_EQ(w->grid()->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Expenses"));
    EXPECT_EQ(label("lblCredit"), QStringLiteral("Total 3230.50"));
    EXPECT_EQ(label("lblDebit"), QStringLiteral("Total 3230.50"));
    screenshot(w.get(), QStringLiteral("profitloss"));

    // Show Detail: nothing rebuilt until OK; then the ledgers, same totals.
    child<QPushButton>("cmdShowDetail")->setFocus();
    key(Qt::Key_Space);
    EXPECT_EQ(child<QPushButton>("cmdShowDetail")->text(), QStringLiteral("&Hide Detail"));
    EXPECT_EQ(shown().size(), 3);
    press(Qt::Key_O, "cmdOK");
    // A ledger running against its group's side is listed there with a minus: 250.50 - 20.00 gives
    // the 230.50 of Indirect Incomes. Each side fills its own cells downwards, so the right half
    // stays blank beside Discount Back.
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Sales Accounts|||3000.00|Purchase Accounts|||1800.00"),
                                    QStringLiteral("|Sales A/c|3000.00|||Purchase A/c|1800.00|"),
                                    QStringLiteral("Indirect Incomes|||230.50|Indirect Expenses|||1300.00"),
                                    QStringLiteral("|Commission Received|250.50|||Rent A/c|1300.00|"),
                                    QStringLiteral("|Discount Back|-20.00|||||"), QStringLiteral("||||Net Profit|||130.50")}));
    EXPECT_EQ(label("lblDebit"), QStringLiteral("Total 3230.50"));
    screenshot(w.get(), QStringLiteral("profitloss_detail"));

    // Print: the last OK's rows under its dates, whatever the boxes say now.
    typeInto(child<QLineEdit>("txtDateFrom"), QStringLiteral("010526"));
    press(Qt::Key_P, "cmdPrint");
    EXPECT_EQ(previews.last(), QStringLiteral("ProfitLoss.rpt"));
    // The From box now reads 1 May 2026, yet the page must still carry 1 April, the date of the
    // last OK.
    expectPrinted({"for the period 01-Apr-26 to 31-Mar-27", "Sales Accounts 3000.00 Purchase Accounts 1800.00",
                   "Discount Back -20.00", "Net Profit 130.50", "Total 3230.50 Total 3230.50"});
    pagesAsPng(previewPdfs.last(), QStringLiteral("profitloss_print"));

    // A bad date: the real message box, nothing rebuilt or printed.
    const int printsBefore = int(previews.size());
    // 31 March 2026 lies before the From date typed above, which makes the period invalid.
    typeInto(child<QLineEdit>("txtDateTo"), QStringLiteral("310326"));
    messages.reset();
    RealMessageBoxes boxes;
    // Both answers are queued before the clicks, because a modal box holds up the call that raised
    // it. One is for OK and one for Print.
    boxes.answer(Qt::Key_Return);
    boxes.answer(Qt::Key_Return);
    w->cmdOK_Click();
    w->cmdPrint_Click();
    EXPECT_TRUE(boxes.allAnswered());
    EXPECT_EQ(Refusals(boxes.texts), (QStringList{QStringLiteral("Enter Valid Dates"), QStringLiteral("Enter Valid Dates")}));
    EXPECT_EQ(int(previews.size()), printsBefore);
    // The six rows of the detailed build are still in the grid after the refused OK.
    EXPECT_EQ(shown().size(), 6);
}

TEST_F(FinalAccountWindows, BalanceSheetHorizontalThenVerticalThroughSetup)
{
    open<frmBalanceSheet>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Balance Sheet"));
    EXPECT_EQ(child<QPushButton>("cmdConfig")->text(), QStringLiteral("Set&up"));
    press(Qt::Key_O, "cmdOK");
    // Both sides come to 6890.10: 1150.25 + 5689.85 + 50.00 for the liabilities, and 1520.60 +
    // 5000.00 + 369.50 for the assets. The opening difference is the entry that makes them meet.
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Sundry Creditors|||1150.25|Sundry Debtors|||1520.60"),
                                    QStringLiteral("Cash-in-Hand|||5689.85|Bank Accounts|||5000.00"),
                                    QStringLiteral("||||Net Loss|||369.50"), QStringLiteral("Opening Difference|||50.00||||")}));
    EXPECT_EQ(w->grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Liabilities"));
    EXPECT_EQ(w->grid()->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Assets"));
    EXPECT_EQ(label("lblCredit"), QStringLiteral("Total 6890.10"));
    EXPECT_EQ(label("lblDebit"), QStringLiteral("Total 6890.10"));
    screenshot(w.get(), QStringLiteral("balancesheet"));

    // Setup: the features dialog, the vertical layout switched on and saved.
    bool saw = false;
    // Set up before the button is pressed, since the key press does not return until the modal
    // dialog has closed.
    whenModal<QDialog>([&](QDialog* setup) {
        saw = setup->objectName() == QStringLiteral("frmSetup");
        if (auto* vertical = setup->findChild<QCheckBox*>(QStringLiteral("chkVerticalBalanceSheet")))
            vertical->setChecked(true);
        if (auto* save = setup->findChild<QPushButton*>(QStringLiteral("cmdOK")))
            save->click();
        // If saving did not close the dialog, it is rejected here, so the test goes on to a failed
        // expectation instead of hanging in the dialog.
        if (setup->isVisible())
            setup->reject();
    });
    child<QPushButton>("cmdConfig")->setFocus();
    key(Qt::Key_Return);
    EXPECT_TRUE(saw);
    EXPECT_EQ(App().VerticalBalanceSheet, 1);
    // Nothing rebuilt: the grid and Print keep the horizontal build.
    EXPECT_EQ(shown().size(), 4);
    press(Qt::Key_P, "cmdPrint");
    EXPECT_EQ(previews.last(), QStringLiteral("BalanceSheet.rpt"));
    expectPrinted({"Sundry Creditors 1150.25 Sundry Debtors 1520.60", "Total 6890.10 Total 6890.10"});
    pagesAsPng(previewPdfs.last(), QStringLiteral("balancesheet_print"));

    // The next OK lays it out vertically, with ledgers; no side totals.
    press(Qt::Key_S, "cmdShowDetail");
    EXPECT_EQ(child<QPushButton>("cmdShowDetail")->text(), QStringLiteral("&Hide Detail"));
    press(Qt::Key_O, "cmdOK");
    // Four cells now instead of eight, as both halves stand one below the other.
    EXPECT_EQ(w->rows()->columnCount(), 4);
    const QStringList rows = shown();
    // Stops the test on a short result, because last() below needs a list that is not empty.
    ASSERT_GE(rows.size(), 5);
    EXPECT_EQ(rows.mid(0, 5), (QStringList{QStringLiteral("Sources of Funds|||"), QStringLiteral("Sundry Creditors|||1150.25"),
                                           QStringLiteral("|Gupta's Wholesale|1150.25|"), QStringLiteral("Cash-in-Hand|||5689.85"),
                                           QStringLiteral("|Cash|5689.85|")}));
    EXPECT_EQ(rows.last(), QStringLiteral("Total|||6890.10"));
    // The same window showed 6890.10 in both labels after the horizontal build, so this OK has to
    // clear them.
    EXPECT_EQ(label("lblCredit"), QString());
    EXPECT_EQ(label("lblDebit"), QString());
    screenshot(w.get(), QStringLiteral("balancesheet_vertical"));
    press(Qt::Key_P, "cmdPrint");
    EXPECT_EQ(previews.last(), QStringLiteral("VBalanceSheet.rpt"));
    expectPrinted({"Sources of Funds", "Applications of Funds", "Gupta's Wholesale 1150.25", "Net Loss 369.50"});
    pagesAsPng(previewPdfs.last(), QStringLiteral("balancesheet_vertical_print"));

    // Exit closes the window and drops the rows.
    const BuiltStatement last = *w->built();
    press(Qt::Key_X, "cmdExit");
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(DataEnv().holds(last.rows));
}

// On big books the period's kept totals, read from the file at a first
// look, take longer than a window may stand still: each OK adds up the
// ledgers and both ends' stock as one long work, whose window stands while
// they are read (one wait, not one after another, each too short for its
// window); the sums it lists are the same, to the paisa.
TEST_F(FinalAccountWindows, EachOkAddsUpTheLedgersAndTheStockAsOneLongWork)
{
    // Set before OK, so that the build takes in the stock.
    App().StockInProfitLoss = 1;
    LongWorkTitles works;
    const QString title = QStringLiteral("Adding up the ledgers and the stock for the period");

    open<frmBalanceSheet>();
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(works.take(), QStringList{title});
    // Against the same sheet without stock, the closing stock adds 220.00 to the assets, the loss
    // falls by 220.00 - 200.00 = 20.00 to 349.50, and the opening difference grows by the opening
    // stock of 200.00 to 250.00.
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Sundry Creditors|||1150.25|Sundry Debtors|||1520.60"),
                                    QStringLiteral("Cash-in-Hand|||5689.85|Bank Accounts|||5000.00"),
                                    QStringLiteral("||||Closing Stock|||220.00"), QStringLiteral("||||Net Loss|||349.50"),
                                    QStringLiteral("Opening Difference|||250.00||||")}));
    EXPECT_EQ(label("lblCredit"), QStringLiteral("Total 7090.10"));
    EXPECT_EQ(label("lblDebit"), QStringLiteral("Total 7090.10"));

    open<frmProfitLoss>();
    press(Qt::Key_O, "cmdOK");
    // Again exactly one title, so the second window's OK starts one long work of its own.
    EXPECT_EQ(works.take(), QStringList{title});
    // Income of 3450.50 less expenses of 3300.00, both with their stock row, leaves 150.50, which
    // is 20.00 more than without stock.
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Sales Accounts|||3000.00|Purchase Accounts|||1800.00"),
                                    QStringLiteral("Indirect Incomes|||230.50|Indirect Expenses|||1300.00"),
                                    QStringLiteral("Closing Stock|||220.00|Opening Stock|||200.00"),
                                    QStringLiteral("||||Net Profit|||150.50")}));
}

TEST_F(FinalAccountWindows, BothMenuWindowsOpenThroughTheCatalogue)
{
    for (Window id : {Window::frmProfitLoss, Window::frmBalanceSheet}) {
        QString opened;
        // The handler has to be waiting before OpenWindow runs, as the window opens modally. It
        // notes the name, then sends Alt+X to close the window so that OpenWindow can return. The
        // name starts empty on each pass, so the second window cannot pass on the first one's.
        whenModal<TwoSidedStatementWindow>([&](TwoSidedStatementWindow* s) {
            opened = s->objectName();
            QTest::keyClick(s, Qt::Key_X, Qt::AltModifier);
        });
        EXPECT_TRUE(OpenWindow(id, nullptr));
        EXPECT_EQ(opened, WindowName(id));
    }
}

} // namespace
} // namespace korvana::testing
