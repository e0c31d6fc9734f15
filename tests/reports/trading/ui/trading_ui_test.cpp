// The trading account window driven by keys, offscreen, on the stock
// fixture with a sale and a purchase account moving in April 2026: its
// opening state, both modes listed with their totals, the tax numbers
// chosen when Print is pressed (pdftotext), the last OK's rows and dates on
// the print, bad dates, the real message boxes on the main path, and its
// menu entry.
#include "reports/trading/trading_fixture.h"
#include "support/stock_fixture.h"

#include "core/windowcatalogue.h"
#include "platform/db/pagedmodel.h"
#include "platform/messages.h"
#include "reports/trading/ui/frmtradingaccount.h"
#include "reports/trading/ui/tradingwindows.h"
#include "support/ui/windows.h"
#include "support/refusals.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <memory>

namespace korvana::testing {
namespace {

// Drives one trading account window by keys and reads back what it shows. SetUp posts two ledger
// lines on top of the stock books before it creates the window, so each test starts with the same
// April movements and an account that is not built yet. Tests type the dates, pick options and
// press OK to fill the grid, then press Print, which adds a preview PDF that printed() turns back
// into text. The window lives in w and has to go before the base fixture takes down the books
// under it.
class TradingWindow : public WithWindows<StockBooksTest> {
protected:
    void SetUp() override
    {
        WithWindows<StockBooksTest>::SetUp();
        // A positive amount is a debit and a negative one a credit, so -2500 comes out as 2500.00
        // of sales on the credit side. Both days lie inside April, and the one-day test relies on
        // the sale falling on the 10th and the purchase on the 5th.
        postLine(3, money("2100"), april(5));   // Purchase A/c
        postLine(2, money("-2500"), april(10)); // Sales A/c
        w = std::make_unique<frmTradingAccount>();
        Ui::activate(w.get());
    }
    void TearDown() override
    {
        // Derived state goes first: the window is destroyed while everything the base SetUp made
        // still exists. A test that has already reset w passes here with a null pointer, which
        // does nothing.
        w.reset();
        WithWindows<StockBooksTest>::TearDown();
    }

    template <class T> T* child(const char* name) { return Ui::child<T>(w.get(), name); }
    QTableView* grid() { return child<QTableView>("FGrid"); }
    void press(Qt::Key letter, const char* button) { pressByKey(w.get(), child<QPushButton>(button), letter); }
    void choose(Qt::Key letter, const char* option)
    {
        QTest::keyClick(w.get(), letter, Qt::AltModifier);
        // The wait runs the event loop until the Alt key has taken effect, so an OK or Print that
        // follows sees the new choice. EXPECT only records a timeout and names the option; the
        // test goes on.
        EXPECT_TRUE(QTest::qWaitFor([&] { return child<QRadioButton>(option)->isChecked(); }, kWaitLimitMs)) << option;
    }
    void dates(const QString& from, const QString& to)
    {
        // Dates are typed as six digits, day, month, year: "010426" comes out on the print as
        // 01-Apr-26.
        typeInto(child<QLineEdit>("txtDateFrom"), from);
        typeInto(child<QLineEdit>("txtDateTo"), to);
    }
    // The last preview's lines, the font's ligatures (ff, fi) undone.
    QString printed() const
    {
        // Without a preview the text is empty, so a check for expected words fails instead of
        // last() being called on an empty list.
        if (previewPdfs.isEmpty())
            return {};
        // Without the replacements a search for "Net Profit" would miss text in which the font
        // drew "fi" as one character.
        return pdfLines(pdfText(previewPdfs.last()))
            .join(u'\n')
            .replace(QChar(0xFB00), QLatin1String("ff"))
            .replace(QChar(0xFB01), QLatin1String("fi"));
    }

    std::unique_ptr<frmTradingAccount> w;
};

// April by sale group: the opening stock of 31 March (4900.00; Jaggery's
// group row is gone, so the whole-stock valuation leaves it out), the closing
// stock of 30 April (5867.50), purchases 2100.00, sales 2500.00.
const QStringList kByGroups = {
    "To Opening Stock||||4900.00|To Sale||||",
    "To Purchase||||||Sales A/c||2500.00|",
    "|Purchase A/c||2100.00||||||2500.00",
    "||||2100.00|To Closing Stock||||5867.50",
    "Net Profit||||1367.50|||||",
};

TEST_F(TradingWindow, OpensBySaleGroupWithTheVatNumberOverThePeriod)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Trading Account"));
    EXPECT_TRUE(child<QRadioButton>("OpnSaleGroup")->isChecked());
    EXPECT_FALSE(child<QRadioButton>("OpnByItem")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("OpnVAT")->isChecked());
    // The ampersand only marks the shortcut letter in a caption, so it is taken out before the
    // texts are compared.
    const QStringList captions = {child<QRadioButton>("OpnSaleGroup")->text().remove(u'&'),
                                  child<QRadioButton>("OpnByItem")->text().remove(u'&'),
                                  child<QRadioButton>("OpnVAT")->text().remove(u'&'),
                                  child<QRadioButton>("OpnTIN")->text().remove(u'&'),
                                  child<QRadioButton>("OpnBOTH")->text().remove(u'&')};
    EXPECT_EQ(captions, (QStringList{"By Sale Group", "By Item", "Show VAT in Print", "Show PAN in Print", "Show Both"}));
    EXPECT_EQ(child<QLineEdit>("txtDateTo")->text(), QStringLiteral("31/Mar/2027"));
    EXPECT_EQ(grid()->model()->rowCount(), 0);
    EXPECT_EQ(w->debitTotalText(), QString());
    // built() holds a value only after OK, which is why the main path test can wait on it.
    EXPECT_FALSE(w->built());
}

// The main path by keys: Enter from From to To to OK, the account by sale
// group, Print with the VAT number; the real message boxes (none comes up).
TEST_F(TradingWindow, BuildsBySaleGroupAndPrintsByKeysWithRealMessageBoxes)
{
    // The recorder that other tests read through messages->asked() is dropped first, so that the
    // real boxes come up in its place.
    messages.reset();
    RealMessageBoxes boxes;
    // It has to exist before OK is pressed, because it collects the titles of long work while the
    // account is being built.
    LongWorkTitles works;
    dates(QStringLiteral("010426"), QStringLiteral("300426"));
    child<QLineEdit>("txtDateFrom")->setFocus();
    QTest::keyClick(child<QLineEdit>("txtDateFrom"), Qt::Key_Return);
    QTest::keyClick(child<QLineEdit>("txtDateTo"), Qt::Key_Return);
    QTest::keyClick(child<QPushButton>("cmdOK"), Qt::Key_Return);
    // ASSERT and not EXPECT: everything below reads the finished account and would only add
    // misleading failures without it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->built().has_value(); }, kWaitLimitMs));
    // Both ends' stock: one wait on big books.
    EXPECT_EQ(works.take(), QStringList{QStringLiteral("Adding up the stock for the period")});
    Ui::screenshot(w.get(), QStringLiteral("frmTradingAccount"));
    EXPECT_EQ(allRowsShown(grid()), kByGroups);
    QStringList titles;
    for (int c = 0; c < grid()->model()->columnCount(); ++c)
        titles << grid()->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"Liabilities", "", "", "", "Assets", "", "", "", "", ""}));
    // Both sides close at the same sum: 2500.00 sales and 5867.50 closing stock on the credit
    // side; 4900.00 opening stock, 2100.00 purchases and 1367.50 net profit on the debit side. The
    // profit is the amount that makes them equal.
    EXPECT_EQ(w->creditTotalText(), QStringLiteral("Total 8367.50"));
    EXPECT_EQ(w->debitTotalText(), QStringLiteral("Total 8367.50"));

    press(Qt::Key_P, "cmdPrint");
    // The exact list also proves that one key press made one preview. It stops the test on failure
    // because previewPdfs.last() is used further down.
    ASSERT_EQ(previews, QStringList{QStringLiteral("TradingAccount.rpt")});
    const QString text = printed();
    for (const char* t : {"Trading Account", "for the period 01-Apr-26 to 30-Apr-26", "VAT No: 03123456789",
                          "To Opening Stock 4900.00", "Sales A/c 2500.00", "Purchase A/c 2100.00", "To Closing Stock 5867.50",
                          "Net Profit 1367.50", "Total 8367.50 Total 8367.50"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("PAN No"))) << text.toStdString();
    pagesAsPng(previewPdfs.last(), QStringLiteral("TradingAccount"));
    EXPECT_TRUE(boxes.allAnswered());
    EXPECT_EQ(boxes.texts, QStringList());
}

TEST_F(TradingWindow, ByItemListsQuantitiesAndNoGroupTotals)
{
    LongWorkTitles works;
    dates(QStringLiteral("010426"), QStringLiteral("300426"));
    choose(Qt::Key_I, "OpnByItem");
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(works.take(), QStringList{QStringLiteral("Adding up each item's stock for the period")});
    Ui::screenshot(w.get(), QStringLiteral("frmTradingAccountByItem"));
    const QStringList rows = allRowsShown(grid());
    ASSERT_EQ(rows.size(), 28);
    // Each item balances in quantity and in value. Rice has 100 + 53 = 153 in and 42 + 111 = 153
    // out; 4000.00 + 2265.00 leaves 869.00 of gross profit to reach 7134.00, which is 2139.00 +
    // 4995.00. The profit row has no quantity.
    EXPECT_EQ(rows.mid(0, 5), (QStringList{"Basmati Rice|||||||||",
                                           "|To Opening Stock|100.00|4000.00|||Sale|42.00|2139.00|",
                                           "|Purchase|53.00|2265.00|||To Closing Stock|111.00|4995.00|",
                                           "|Gross Profit||869.00||||||",
                                           "|Total|153.00|7134.00|||Total|153.00|7134.00|"}));
    // Production stands with the incoming quantities and consumption with the outgoing ones, here
    // both at 28.00 a unit (560.00 / 20 and 224.00 / 8).
    EXPECT_EQ(rows[23], QStringLiteral("|Production|20.00|560.00|||Consumption|8.00|224.00|"));
    // These stock totals are higher than the 4900.00 and 5867.50 by sale group, so the two modes
    // must not be expected to agree on them.
    EXPECT_EQ(rows.last(), QStringLiteral("|Total Opening Stock||5350.00|||Total Closing Stock||6251.50|"));
    // The label stays but no amount follows it, since this mode has no total for the whole
    // account.
    EXPECT_EQ(w->creditTotalText(), QStringLiteral("Total "));
    EXPECT_EQ(w->debitTotalText(), QStringLiteral("Total "));
    ASSERT_TRUE(w->trading());
    EXPECT_EQ(w->trading()->mode, TradingMode::ByItem);

    // Pressing OK again replaces the rows; back by sale group.
    choose(Qt::Key_S, "OpnSaleGroup");
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(allRowsShown(grid()), kByGroups);
}

TEST_F(TradingWindow, EachTaxNumberChoiceIsReadWhenPrintIsPressed)
{
    dates(QStringLiteral("010426"), QStringLiteral("300426"));
    press(Qt::Key_O, "cmdOK");
    // The window opens on OpnVAT, so that option comes last; each key press then really changes
    // the choice. OpnTIN prints the PAN number, and a null absent means that both numbers are
    // expected.
    const struct {
        Qt::Key key;
        const char* option;
        const char* shown;
        const char* absent;
    } choices[] = {
        {Qt::Key_A, "OpnTIN", "PAN No:AAAPS1234C", "VAT No"},
        {Qt::Key_B, "OpnBOTH", "VAT No: 03123456789 PAN No: AAAPS1234C", nullptr},
        {Qt::Key_V, "OpnVAT", "VAT No: 03123456789", "PAN No"},
    };
    for (const auto& c : choices) {
        choose(c.key, c.option);
        press(Qt::Key_P, "cmdPrint");
        const QString text = printed();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.shown))) << c.option << "\n" << text.toStdString();
        if (c.absent)
            EXPECT_FALSE(text.contains(QString::fromLatin1(c.absent))) << c.option << "\n" << text.toStdString();
    }
    // New dates without OK: the last OK's rows and dates still print.
    dates(QStringLiteral("010526"), QStringLiteral("310526"));
    press(Qt::Key_P, "cmdPrint");
    EXPECT_TRUE(printed().contains(QStringLiteral("for the period 01-Apr-26 to 30-Apr-26"))) << printed().toStdString();
    EXPECT_TRUE(printed().contains(QStringLiteral("Net Profit 1367.50"))) << printed().toStdString();
    // Three prints from the loop and the one after the dates were changed.
    EXPECT_EQ(previews.size(), 4);
}

TEST_F(TradingWindow, DatesOutOfOrderAreRefusedAndOneDayIsAPeriod)
{
    dates(QStringLiteral("010426"), QStringLiteral("300426"));
    press(Qt::Key_O, "cmdOK");
    ASSERT_EQ(grid()->model()->rowCount(), 5);
    dates(QStringLiteral("010426"), QStringLiteral("310326"));
    // Print checks the typed dates as well, although it would print the rows and dates of the last
    // OK.
    for (const auto& [key, button] : {std::pair{Qt::Key_O, "cmdOK"}, std::pair{Qt::Key_P, "cmdPrint"}}) {
        // Clearing the log for each button lets the size check below prove that this press alone
        // asked exactly once.
        Messages::clearLog();
        press(key, button);
        ASSERT_EQ(messages->asked().size(), 1) << button;
        EXPECT_EQ(Refusal(messages->asked()[0].text), QStringLiteral("Enter Valid Dates"));
    }
    // The refused presses leave the five rows of the earlier good build in the grid.
    EXPECT_EQ(grid()->model()->rowCount(), 5);
    EXPECT_TRUE(previews.isEmpty());
    // From equal to To is accepted and the day itself counts: the sale of 10 April is listed.
    dates(QStringLiteral("100426"), QStringLiteral("100426"));
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(allRowsShown(grid())[1], QStringLiteral("To Purchase||||||Sales A/c||2500.00|"));
}

TEST_F(TradingWindow, OpensFromItsMenuEntry)
{
    // The fixture's own window goes first, so the only trading window left is the one the menu
    // entry opens.
    w.reset();
    RegisterTradingWindows();
    EXPECT_TRUE(HasWindowOpener(Window::frmTradingAccount));
    bool opened = false;
    // The handler is set up before OpenWindow, because that call returns only once the modal
    // window is closed, and the Escape sent here closes it. The flag proves that the handler ran.
    whenModal<frmTradingAccount>([&](frmTradingAccount* f) {
        opened = true;
        QTest::keyClick(f, Qt::Key_Escape);
    });
    EXPECT_TRUE(OpenWindow(Window::frmTradingAccount, nullptr));
    EXPECT_TRUE(opened);
    // Registered openers outlive the test, so this one is taken out again for the tests that
    // follow.
    DetachWindowOpener(Window::frmTradingAccount);
}

} // namespace
} // namespace korvana::testing
