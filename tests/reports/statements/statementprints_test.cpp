// The statement prints, with rows made here as each statement's builder will
// make them, read back from the PDF of their previews: the rows, the heading,
// formula fields 9 to 12, both layout variants, the tax-number texts, and an
// empty statement where the work table holds no rows of the build.
#include "statements_fixture.h"

#include "printing/reportrender.h"
#include "reports/statements/statementprints.h"

#include <QFile>

namespace korvana::testing {
namespace {

// The period built() gives both to RefillStatement and to the statement it returns, so headings
// read 01-Apr-26 to 31-Mar-27. The test without a build uses May 2026 instead, so a printed
// heading shows which dates were taken.
const QDate kFrom(2026, 4, 1), kTo(2027, 3, 31);

// The usual path of a test: built() fills a work table and returns a BuiltStatement, a Print
// function turns that into a preview, and expectPrinted searches the text of the newest PDF in
// previewPdfs. A check therefore has to come after the print it is about and before the next one.
class StatementPrints : public StatementsTest {
protected:
    // The previews kept for looking at, when KORVANA_SCREENSHOTS names a folder.
    void TearDown() override
    {
        const QString keep = qEnvironmentVariable("KORVANA_SCREENSHOTS");
        if (!keep.isEmpty()) {
            const QString test = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
            for (int i = 0; i < previewPdfs.size(); ++i) {
                // Previews are numbered from 1 within a test, so the second one becomes the test's
                // name followed by _2.pdf.
                const QString to = QStringLiteral("%1/%2_%3.pdf").arg(keep, test).arg(i + 1);
                // QFile::copy does not overwrite, so without this removal a second run would leave
                // the PDFs of the earlier run in the folder.
                QFile::remove(to);
                QFile::copy(previewPdfs[i], to);
            }
        }
        StatementsTest::TearDown();
    }
    // The last preview's lines, blanks squeezed and the font's ligatures (fi, ff) undone.
    QString printed() const
    {
        // With no preview yet the text is empty: expectPrinted then fails but expectNotPrinted
        // passes, so a check for absence needs another beside it that the print took place.
        if (previewPdfs.isEmpty())
            return {};
        // A ligature comes out of the PDF as one character, so "Net Profit" would not be found
        // while its "fi" is U+FB01. Joining with newlines keeps an expected text from matching
        // across two printed lines.
        return pdfLines(pdfText(previewPdfs.last()))
            .join(u'\n')
            .replace(QChar(0xFB01), QLatin1String("fi"))
            .replace(QChar(0xFB00), QLatin1String("ff"))
            .replace(QChar(0xFB02), QLatin1String("fl"));
    }
    void expectPrinted(std::initializer_list<const char*> texts) const
    {
        // A text matches only inside one printed line, so "Sales Accounts 900.00 Indirect Expenses
        // 150.00" also proves that the two sides stand next to each other.
        const QString text = printed();
        for (const char* t : texts)
            EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();
    }
    void expectNotPrinted(std::initializer_list<const char*> texts) const
    {
        const QString text = printed();
        for (const char* t : texts)
            EXPECT_FALSE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();
    }

    // A statement built from rows made here.
    static BuiltStatement built(StatementTable table, const std::function<void(StatementRows&)>& steps)
    {
        // EXPECT_TRUE and not ASSERT_TRUE, because the ASSERT macros return without a value and do
        // not compile in a function that returns one.
        const StatementResult r = RefillStatement(table, kFrom, kTo, steps);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        BuiltStatement s;
        // These rows stand for this one build of the table; a later build of the same table makes
        // them out of date. The layout, tax-number choice, mode and totals stay at their defaults
        // until a test sets them.
        s.rows = r.rows;
        s.from = kFrom;
        s.to = kTo;
        return s;
    }
    static BuiltStatement profitAndLoss()
    {
        return built(StatementTable::ProfitLoss, [](StatementRows& rows) {
            // Amounts are whole ten-thousandths, so 1500000 prints as 150.00. The first query is
            // the expenses side and the second the income side, which prints on the left. Rent
            // 120.00 and canteen 30.00 only break down the heading's 150.00. "Group" is quoted
            // because it is an SQL keyword.
            rows.addTwoSided(QStringLiteral(R"(SELECT 'Indirect Expenses' AS "Group", 1500000 AS GAmount, NULL AS Name, NULL AS Amount, 1 AS Seq
                                               UNION ALL SELECT NULL, NULL, 'Rent A/c', 1200000, 2
                                               UNION ALL SELECT NULL, NULL, 'Kapoor''s Canteen', 300000, 3)"),
                             QStringLiteral(R"(SELECT 'Sales Accounts' AS "Group", 9000000 AS GAmount, 1 AS Seq)"));
            // append takes a finished line naming the columns of both sides, D for expenses and C
            // for income, so the two stocks share one printed line.
            rows.append(QStringLiteral(R"(SELECT 'Opening Stock' AS DGroup, 250000 AS DGAmount, 'Closing Stock' AS CGroup,
                                                 300000 AS CGAmount, 1 AS Seq)"));
            // The profit balances the sides: income is 900.00 + 30.00 = 930.00, expenses are
            // 150.00 + 25.00 + 755.00 = 930.00. The income columns are left out of the query and
            // print blank.
            rows.append(QStringLiteral(R"(SELECT 'Net Profit' AS DGroup, 7550000 AS DGAmount, 1 AS Seq)"));
        });
    }
};

TEST_F(StatementPrints, TheProfitAndLossAccountPrintsItsRowsUnderItsDates)
{
    BuiltStatement s = profitAndLoss();
    EXPECT_TRUE(PrintProfitAndLoss(s).ok);
    EXPECT_EQ(previews.last(), QStringLiteral("ProfitLoss.rpt"));
    // Both totals are 930.00 because they add the heading amounts alone; with the two ledger lines
    // the expenses would come to 1080.00.
    expectPrinted({"Sharma's Traders", "12, Mall Road", "Profit & Loss Account", "for the period 01-Apr-26 to 31-Mar-27",
                   "Income Amount Expenses Amount", "Sales Accounts 900.00 Indirect Expenses 150.00", "Rent A/c 120.00",
                   "Kapoor's Canteen 30.00", "Closing Stock 30.00 Opening Stock 25.00", "Net Profit 755.00",
                   "Total 930.00 Total 930.00"});
    pagesAsPng(previewPdfs.last(), QStringLiteral("ProfitLoss"));

    // The dates are the build's, whatever the boxes hold now; another build
    // since, or another opening of the company, leaves an empty statement.
    profitAndLoss();
    // The build just made wrote the very same rows into the same table, yet s still stands for the
    // build before it, so equal content does not bring the rows back.
    EXPECT_TRUE(PrintProfitAndLoss(s).ok);
    // Without rows the column headings and the word Total still print, with no figure after either
    // Total.
    expectPrinted({"for the period 01-Apr-26 to 31-Mar-27", "Income Amount Expenses Amount", "Total Total"});
    expectNotPrinted({"Sales Accounts"});
    s = profitAndLoss();
    // s was rebuilt on the line before, so it is the reopening alone, even of the same company
    // file, that parts it from its rows.
    DataEnv().openCompany(companyPath);
    EXPECT_TRUE(PrintProfitAndLoss(s).ok);
    expectNotPrinted({"Sales Accounts"});
}

TEST_F(StatementPrints, BeforeAnyBuildAnEmptyStatementUnderTheBoxDates)
{
    profitAndLoss(); // another window's rows in another table
    struct Case {
        StatementPrint print;
        const char* file;
        const char* heading;
    } cases[] = {
        {StatementPrint::ProfitAndLoss, "ProfitLoss.rpt", "for the period 01-May-26 to 31-May-26"},
        {StatementPrint::BalanceSheet, "BalanceSheet.rpt", "as on 31-May-26"},
        {StatementPrint::TradingAccount, "TradingAccount.rpt", "for the period 01-May-26 to 31-May-26"},
        {StatementPrint::CapitalAccount, "CapitalAccount.rpt", "for the period 01-May-26 to 31-May-26"},
        {StatementPrint::CashInHand, "CashInHand.rpt", "for the period 01-May-26 to 31-May-26"},
        {StatementPrint::TrialBalance, "TrialBalance.rpt", "Closing Balance On 31-May-26"},
    };
    for (const Case& c : cases) {
        BuiltStatement boxes;
        boxes.from = QDate(2026, 5, 1);
        boxes.to = QDate(2026, 5, 31);
        // ProfitLoss does hold the rows of profitAndLoss() at this point, so the absence of "Sales
        // Accounts" below shows that naming the table is not enough: the rows must also carry the
        // stamp of a build.
        boxes.rows = {StatementReport(StatementTable::ProfitLoss), boxes.from, boxes.to, {}}; // unstamped: no build's rows
        EXPECT_TRUE(PrintStatement(c.print, boxes).ok) << c.file;
        EXPECT_EQ(previews.last(), QLatin1String(c.file));
        // The balance sheet and the trial balance put only the end date in their headings. The
        // mode is left at its default here, which gives the closing heading.
        expectPrinted({"Sharma's Traders", c.heading});
        expectNotPrinted({"Sales Accounts", "Net Profit"});
        // An empty statement is still one page with its heading, not a document without pages.
        EXPECT_EQ(pdfInfo(previewPdfs.last()).pages, 1);
    }
}

TEST_F(StatementPrints, TheBalanceSheetTakesTheLayoutOfItsBuild)
{
    BuiltStatement s = built(StatementTable::BalanceSheet, [](StatementRows& rows) {
        // The assets are the first query and the liabilities the second, and the print puts the
        // second on the left, as with income in the profit and loss account.
        rows.addTwoSided(QStringLiteral(R"(SELECT 'Current Assets' AS "Group", 4000000 AS GAmount, 1 AS Seq)"),
                         QStringLiteral(R"(SELECT 'Capital Account' AS "Group", 4000000 AS GAmount, NULL AS Name, NULL AS Amount, 1 AS Seq
                                           UNION ALL SELECT NULL, NULL, 'Capital A/c Partner A', 4000000, 2)"));
    });
    EXPECT_TRUE(PrintBalanceSheet(s).ok);
    EXPECT_EQ(previews.last(), QStringLiteral("BalanceSheet.rpt"));
    expectPrinted({"Balance Sheet", "as on 31-Mar-27", "Liabilities Amount Assets Amount",
                   "Capital Account 400.00 Current Assets 400.00", "Capital A/c Partner A 400.00", "Total 400.00 Total 400.00"});
    pagesAsPng(previewPdfs.last(), QStringLiteral("BalanceSheet"));

    App().VerticalBalanceSheet = 1; // the setting now: the build's layout stands
    // s.vertical is still false from built(), and that field, not the setting in App(), picks the
    // layout file.
    EXPECT_TRUE(PrintBalanceSheet(s).ok);
    EXPECT_EQ(previews.last(), QStringLiteral("BalanceSheet.rpt"));

    s = built(StatementTable::BalanceSheet, [](StatementRows& rows) {
        // The vertical form uses one side only, the D columns. Its Total is an ordinary row
        // written by the build, not a sum made by the layout.
        rows.append(QStringLiteral(R"(SELECT 'Sources of Funds' AS DGroup, NULL AS DGAmount, NULL AS DName, NULL AS DAmount, 1 AS Seq
                                      UNION ALL SELECT NULL, NULL, 'Capital A/c Partner A', 4000000, 2
                                      UNION ALL SELECT 'Total', 4000000, NULL, NULL, 3)"));
    });
    // built() does not set this field, so the test marks the rows as vertical itself; otherwise
    // they would go to the two-sided layout.
    s.vertical = true;
    EXPECT_TRUE(PrintBalanceSheet(s).ok);
    EXPECT_EQ(previews.last(), QStringLiteral("VBalanceSheet.rpt"));
    expectPrinted({"Balance Sheet", "as on 31-Mar-27", "Particulars Amount", "Sources of Funds", "Capital A/c Partner A 400.00",
                   "Total 400.00"});
    pagesAsPng(previewPdfs.last(), QStringLiteral("VBalanceSheet"));
}

TEST_F(StatementPrints, TheTradingAccountPrintsItsQuantitiesAndTheTaxNumbersChosen)
{
    BuiltStatement s = built(StatementTable::TradingAccount, [](StatementRows& rows) {
        // Only the second line of each side carries a quantity, which prints with three decimals:
        // 10.5 as 10.500 and 12.25 as 12.250.
        rows.addTwoSided(QStringLiteral(R"(SELECT 'Opening Stock' AS "Group", 250000 AS GAmount, NULL AS Name, NULL AS Amount,
                                                  NULL AS Quantity, 1 AS Seq
                                           UNION ALL SELECT NULL, NULL, 'Purchase', 420000, 10.5, 2)"),
                         QStringLiteral(R"(SELECT 'Basmati Rice' AS "Group", NULL AS GAmount, NULL AS Name, NULL AS Amount,
                                                  NULL AS Quantity, 1 AS Seq
                                           UNION ALL SELECT NULL, NULL, 'Sale', 600000, 12.25, 2)"));
    });
    // None prints the same line as Both. The line for Pan alone has no space after its colon,
    // while the combined line has one, so the expected texts differ there on purpose of the exact
    // comparison below.
    struct Case {
        TaxNumberChoice choice;
        const char* stn;
        const char* line;
    } cases[] = {
        {TaxNumberChoice::Vat, "03123456789", "VAT No: 03123456789"},
        {TaxNumberChoice::Pan, "03123456789", "PAN No:AAAPS1234C"},
        {TaxNumberChoice::Both, "03123456789", "VAT No: 03123456789 PAN No: AAAPS1234C"},
        {TaxNumberChoice::None, "03123456789", "VAT No: 03123456789 PAN No: AAAPS1234C"},
        {TaxNumberChoice::Vat, "", "VAT No:"},
    };
    for (const Case& c : cases) {
        // The numbers are read from App() when printing: the same built rows serve every case,
        // with only the setting and the choice changed between prints.
        App().CompanySTN = QString::fromLatin1(c.stn);
        s.taxNumbers = c.choice;
        EXPECT_TRUE(PrintTradingAccount(s).ok);
        EXPECT_EQ(previews.last(), QStringLiteral("TradingAccount.rpt"));
        // Whole lines are compared, because a substring search for the VAT line would also accept
        // the line that holds both numbers.
        const QStringList lines = printed().split(u'\n');
        EXPECT_TRUE(lines.contains(QString::fromLatin1(c.line))) << c.line << "\n" << printed().toStdString();
    }
    // Totals add heading amounts only. The credit heading Basmati Rice has no amount, so that side
    // gives 0.00 although its Sale line shows 60.00; the debit side gives the 25.00 of Opening
    // Stock.
    expectPrinted({"Trading Account", "for the period 01-Apr-26 to 31-Mar-27", "Credit Quantity Amount Debit Quantity Amount",
                   "Basmati Rice Opening Stock 25.00", "Sale 12.250 60.00 Purchase 10.500 42.00",
                   "Total 0.00 Total 25.00"});
    pagesAsPng(previewPdfs.last(), QStringLiteral("TradingAccount"));
}

TEST_F(StatementPrints, TheTrialBalancePrintsItsTotalsHeadingAndDifference)
{
    BuiltStatement s = built(StatementTable::TrialBalance, [](StatementRows& rows) {
        // Group is 1 for a group line and 0 for a ledger. DebitInt and CreditInt print under Debit
        // and Credit, while Debit and Credit print under the balance columns: Kapoor & Sons shows
        // 2.00, then 15.00.
        rows.append(QStringLiteral(R"(SELECT 1 AS "Group", 'Sundry Debtors' AS Name, 150025 AS Debit, 0 AS Credit,
                                             NULL AS DebitInt, NULL AS CreditInt, 1 AS Seq
                                      UNION ALL SELECT 0, 'Kapoor & Sons', 150025, 0, 20000, 0, 2
                                      UNION ALL SELECT 0, 'Sundry Advances', 0, 0, 0, 0, 3
                                      UNION ALL SELECT 1, 'Opening Stock', 0, 0, NULL, NULL, 4)"));
    });
    // The printed total comes from these fields and not from the rows: the group's debit is
    // 15.0025, which prints as 15.00, while the total line shows 15.02.
    s.debitTotal = money("15.025");
    s.creditTotal = money("0");
    s.openingDifference = QStringLiteral("Difference in Opening Balances 3.00 Cr");
    struct Case {
        TrialBalanceMode mode;
        const char* heading;
    } cases[] = {
        {TrialBalanceMode::Opening, "Opening Balance On 01-Apr-26"},
        {TrialBalanceMode::Closing, "Closing Balance On 31-Mar-27"},
        {TrialBalanceMode::Interval, "01-Apr-26 - 31-Mar-27"},
    };
    for (const Case& c : cases) {
        s.mode = c.mode;
        EXPECT_TRUE(PrintTrialBalance(s).ok);
        expectPrinted({c.heading});
    }
    // From here to the bold check the preview read is that of the last case, Interval, whose
    // heading has dates but no "Balance On".
    EXPECT_EQ(previews.last(), QStringLiteral("TrialBalance.rpt"));
    // Totals through FormatAmountText: 0 is blank; halves to even.
    expectPrinted({"Trial Balance", "Particulars Debit Credit Balance Dr Balance Cr", "Sundry Debtors 15.00",
                   "Kapoor & Sons 2.00 15.00", "Opening Stock", "Total 15.02", "Difference in Opening Balances 3.00 Cr"});
    expectNotPrinted({"Total 15.02 0.00", "Balance On"});
    pagesAsPng(previewPdfs.last(), QStringLiteral("TrialBalance"));
    // The group lines stand apart from the ledger lines as in the window: in
    // bold, so that the same word and the same figure print wider.
    auto groupWider = [](const QString& pdf) {
        std::vector<PdfWord> sundry, amount;
        for (const PdfWord& w : pdfWords(pdf)) {
            if (w.text == QLatin1String("Sundry"))
                sundry.push_back(w);
            // The total prints as 15.02, so it is not picked up as a third match.
            if (w.text == QLatin1String("15.00"))
                amount.push_back(w);
        }
        EXPECT_EQ(sundry.size(), 2u); // Sundry Debtors (a group), Sundry Advances (a ledger)
        EXPECT_EQ(amount.size(), 2u); // the group's debit, then its ledger's
        // EXPECT_EQ lets the function go on after a failure, so this return guards the indexing
        // below.
        if (sundry.size() != 2 || amount.size() != 2)
            return;
        // The group line comes first in the rows, so index 0 is the bold word. The margin of 0.5
        // keeps a tiny difference in measured width from passing as bold.
        EXPECT_GT(sundry[0].xMax - sundry[0].xMin, sundry[1].xMax - sundry[1].xMin + 0.5);
        EXPECT_GT(amount[0].xMax - amount[0].xMin, amount[1].xMax - amount[1].xMin + 0.5);
    };
    groupWider(previewPdfs.last());
    // The value 3 is none of the three modes tried above, and the print still succeeds, with none
    // of their headings.
    s.mode = TrialBalanceMode(3); // the layout's own heading
    EXPECT_TRUE(PrintTrialBalance(s).ok);
    expectNotPrinted({"Balance On", "01-Apr-26 -"});

    App().PrinterType = 1; // the dot-matrix layout
    s.mode = TrialBalanceMode::Closing;
    EXPECT_TRUE(PrintTrialBalance(s).ok);
    EXPECT_EQ(previews.last(), QStringLiteral("dTrialBalance.rpt"));
    expectPrinted({"Closing Balance On 31-Mar-27", "Kapoor & Sons 2.00 15.00"});
    EXPECT_TRUE(pdfFonts(previewPdfs.last()).join(u' ').contains(QStringLiteral("DejaVuSansMono")));
    // Its letters are all one width: the lines as laid out, bold and plain.
    const ReportLayout layout = layOutReport(*CurrentReport());
    QStringList bold, plain;
    for (const DrawItem& it : layout.pages.front().items)
        if (it.type == DrawItem::Text && (it.text.startsWith(QLatin1String("Sundry")) || it.text.startsWith(QLatin1String("Kapoor"))))
            (layout.fonts[size_t(it.font)].bold() ? bold : plain) << it.text;
    EXPECT_EQ(bold, QStringList{QStringLiteral("Sundry Debtors")});
    EXPECT_EQ(plain, (QStringList{QStringLiteral("Kapoor & Sons"), QStringLiteral("Sundry Advances")}));
    pagesAsPng(previewPdfs.last(), QStringLiteral("dTrialBalance"));
}

TEST_F(StatementPrints, CashInHandCapitalAccountAndTheGraph)
{
    BuiltStatement cash = built(StatementTable::CashInHand, [](StatementRows& rows) {
        // Each day's closing balance follows from its line: 100.00 + 5.00 - 2.00 = 103.00 Dr, then
        // 103.00 - 206.00 = -103.00, shown as 103.00 Cr. ClBal holds the same balance as a signed
        // number, negative for Cr.
        rows.append(QStringLiteral(R"(SELECT '100.00 Dr' AS OpeningBal, '2026-04-01' AS "Date", 50000 AS Debit, 20000 AS Credit,
                                             '103.00 Dr' AS ClosingBal, 1030000 AS ClBal, 1 AS Seq
                                      UNION ALL SELECT '103.00 Dr', '2026-04-02', 0, 2060000, '103.00 Cr', -1030000, 2)"));
    });
    // The same rows go through both layouts, chosen by PrinterType at the time of printing, and
    // must give the same lines. The second day's zero debit prints blank.
    for (int printerType : {0, 1}) {
        App().PrinterType = printerType;
        EXPECT_TRUE(PrintCashInHand(cash).ok);
        EXPECT_EQ(previews.last(), printerType ? QStringLiteral("dCashInHand.rpt") : QStringLiteral("CashInHand.rpt"));
        expectPrinted({"Cash In Hand", "for the period 01-Apr-26 to 31-Mar-27", "01-Apr-2026 100.00 Dr 5.00 2.00 103.00 Dr",
                       "02-Apr-2026 103.00 Dr 206.00 103.00 Cr", "Total 5.00 208.00"});
        pagesAsPng(previewPdfs.last(), printerType ? QStringLiteral("dCashInHand") : QStringLiteral("CashInHand"));
    }
    // PrinterType is still 1 from the loop, and the graph keeps its one layout file all the same.
    EXPECT_TRUE(PrintCashInHandGraph(cash).ok);
    EXPECT_EQ(previews.last(), QStringLiteral("CashInHandGraph.rpt"));
    expectPrinted({"01-Apr-2026 103.00 Dr", "02-Apr-2026 103.00 Cr"});
    expectNotPrinted({"Sharma's Traders"});

    const BuiltStatement capital = built(StatementTable::CapitalAccount, [](StatementRows& rows) {
        // Partner A's balance is 100.00 + 25.00 - 5.00 = 120.00. Partner B's zeros print as 0.00
        // here, unlike the zero debit in the cash statement.
        rows.append(QStringLiteral(R"(SELECT 'Capital A/c Partner A' AS Name, 1000000 AS OpenBal, 250000 AS Addition,
                                             50000 AS Withdraw, 1200000 AS Balance, 1 AS Seq
                                      UNION ALL SELECT 'Capital A/c Partner B', 0, 0, 0, 0, 2)"));
    });
    EXPECT_TRUE(PrintCapitalAccount(capital).ok);
    EXPECT_EQ(previews.last(), QStringLiteral("CapitalAccount.rpt"));
    expectPrinted({"Capital Account", "for the period 01-Apr-26 to 31-Mar-27", "Name Opening Addition Withdrawal Balance",
                   "Capital A/c Partner A 100.00 25.00 5.00 120.00", "Capital A/c Partner B 0.00 0.00 0.00 0.00",
                   "Total 100.00 25.00 5.00 120.00"});
    pagesAsPng(previewPdfs.last(), QStringLiteral("CapitalAccount"));
}

TEST_F(StatementPrints, AMissingLayoutIsSaidAndPrintsNothing)
{
    const BuiltStatement s = profitAndLoss();
    // The rows are built before the layout goes, so the failure below belongs to the print and not
    // to the build.
    QFile::remove(AppFolder::reportsDir() + QStringLiteral("/ProfitLoss.rpt"));
    const PrintResult r = PrintProfitAndLoss(s);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(previews.isEmpty());
    // ASSERT_FALSE stops the test here, because last() must not be called on an empty list.
    ASSERT_FALSE(messages->texts().isEmpty());
    EXPECT_TRUE(messages->texts().last().contains(QStringLiteral("ProfitLoss.rpt")));
}

} // namespace
} // namespace korvana::testing
