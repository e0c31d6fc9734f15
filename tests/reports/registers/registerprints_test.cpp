// The prints of the registers, lists and stock reports, read back from the
// PDF of their previews: what each binds, its heading and its totals.
#include "registers_fixture.h"

#include "masters/accounts/listprints.h"
#include "platform/appfolder.h"
#include "platform/db/dataenvironment.h"
#include "reports/ledgers/analysisprints.h"
#include "reports/registers/registerprints.h"

#include <QFile>

namespace korvana::testing {
namespace {

// Each test begins with the documents of storeBooks, calls one print function and then reads the
// text of the newest preview. The expected strings are whole phrases of a printed line, so a
// changed amount in storeBooks changes the totals expected here as well.
class RegisterPrints : public RegisterTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first: storeBooks uses the ledger and item ids that it puts in the
        // members, and these are 0 before it.
        RegisterTest::SetUp();
        storeBooks();
    }
    // The last preview's lines, blanks squeezed.
    QString printed() const { return previewPdfs.isEmpty() ? QString() : pdfLines(pdfText(previewPdfs.last())).join(u'\n'); }
    // Every text has to stand within one printed line, its columns one blank apart, since the
    // lines are joined by line breaks. The order of the texts is not checked. With no preview the
    // printed text is empty and each non-empty text fails.
    void expectPrinted(std::initializer_list<const char*> texts) const
    {
        const QString text = printed();
        for (const char* t : texts)
            EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();
    }
};

TEST_F(RegisterPrints, ARegisterPrintsTheRowsDaysAndNameItIsAskedFor)
{
    // Type 6 leaves two of the stored sales: T_ID 110 of 11 August for 120.75 and T_ID 100 of 12
    // August for 55, together the 175.75 expected below. T_ID 100 counts although its account 999
    // has no ledger made here.
    const RegisterBuild sale{BillBook::Sale, kFirst, kThird, 6};
    // Nothing listed yet: an empty register under the days asked for.
    EXPECT_TRUE(PrintSaleRegister(sale, false).ok);
    expectPrinted({"Sale Register (Kapoor's Special)", "10-Aug-2026 TO 12-Aug-2026"});
    // With false as the second argument the print does not list the documents first, so the
    // heading stands over a register without Kapoor's bills.
    EXPECT_FALSE(printed().contains(QStringLiteral("Kapoor & Sons")));

    EXPECT_TRUE(PrintSaleRegister(sale).ok);
    EXPECT_EQ(previews.last(), QStringLiteral("ReportSale.rpt"));
    expectPrinted({"Sharma's Traders", "12, Mall Road", "Sale Register (Kapoor's Special)", "10-Aug-2026 TO 12-Aug-2026",
                   "11-Aug-26 10 Kapoor & Sons Sales A/c 03451234 120.75", "PB08-5", "Basmati Rice 1.5 * 80.5 120.75",
                   "Documents 2 Total 175.75"});
    // Printed twice, another register built between: the same rows, read from the books.
    const QString first = printed();
    // This build must succeed, or the comparison below would prove nothing about a print made
    // after another register.
    ASSERT_TRUE(BuildSaleReturnRegister(kFirst, kThird, -1).ok);
    PrintSaleRegister(sale);
    EXPECT_EQ(printed(), first);

    // The purchase print serves the returns too, under their own heading. The total is T_ID 401
    // for 250 and the account-only T_ID 402 for 75, which gives 325.
    EXPECT_TRUE(PrintPurchaseRegister({BillBook::PurchaseReturn, kFirst, kSecond, -1}).ok);
    EXPECT_EQ(previews.last(), QStringLiteral("ReportPurchase.rpt"));
    expectPrinted({"Purchase Return Register", "10-Aug-2026 TO 11-Aug-2026",
                   "10-Aug-26 5 Purchase A/c Short supply Gupta's Wholesale 03987654 250.00", "Basmati Rice 5 * 50 250",
                   "Documents 2 Total 325.00"});
}

TEST_F(RegisterPrints, AMissingLayoutIsSaidAndPrintsNothing)
{
    // The layout goes before the print is asked for, so the failure arises in opening it and not
    // in the rows.
    QFile::remove(AppFolder::reportsDir() + QStringLiteral("/ReportSale.rpt"));
    const PrintResult r = PrintSaleRegister({BillBook::Sale, kFirst, kThird, -1});
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(previews.isEmpty());
    // Asserted, as last() must not be called on an empty list.
    ASSERT_FALSE(messages->texts().isEmpty());
    EXPECT_TRUE(messages->texts().last().contains(QStringLiteral("ReportSale.rpt")));
}

TEST_F(RegisterPrints, StockEntryDetailsCarryTheirDaysAndTheTradingAccountsCaption)
{
    // The rate, quantity and amount agree, 40.5 for each of 2 Kg making 81; with the 30 of the
    // next entry the total is 111. The sales of storeBooks also write rows to Consumption in this
    // period, yet Entries 2 expects just these two.
    ASSERT_TRUE(modTransaction::SaveConsumptionEntry(kSecond, QStringLiteral("Basmati Rice"), QStringLiteral("Kg"), QString(),
                                                     money("40.5"), 2, money("81"), 0, QStringLiteral("0"), 1));
    ASSERT_TRUE(modTransaction::SaveConsumptionEntry(QDate(2026, 4, 1), QStringLiteral("Kissan's Tomato Ketchup"),
                                                     QStringLiteral("Btl"), QString(), money("30"), 1, money("30"), 0,
                                                     QStringLiteral("0"), 1));
    // The caption is read from the setting when the print is made, so it is set beforehand.
    App().ConsumptionLabelInTradingAccount = QStringLiteral("Raw Material Used");
    EXPECT_TRUE(PrintConsumptionDetail(QDate(2026, 4, 1), QDate(2027, 3, 31)).ok);
    EXPECT_EQ(previews.last(), QStringLiteral("ConsumptionDetail.rpt"));
    expectPrinted({"Raw Material Used", "01-Apr-2026 TO 31-Mar-2027", "01-Apr-26 Kissan's Tomato Ketchup 1.000 Btl 30.00 30.00",
                   "11-Aug-26 Basmati Rice 2.000 Kg 40.50 81.00", "Entries 2 Total 111.00"});
    // The purchase and the sale return of 10 August stand in the Production table, yet the report
    // expects no entries: rows that belong to bills are not production entries.
    EXPECT_TRUE(PrintProductionDetail(kFirst, kThird).ok);
    expectPrinted({"Production", "10-Aug-2026 TO 12-Aug-2026", "Entries 0"});
}

TEST_F(RegisterPrints, TheStockRegisterPrintsTheRowsItsBuilderLeft)
{
    // Rows as the stock register's builder leaves them: a day per row.
    DataEnvironment& env = DataEnv();
    const QString table = env.workTable(QStringLiteral("ReportTemplate"));
    // The table is shared between reports, so it is emptied before the rows go in.
    env.clearWorkTable(QStringLiteral("ReportTemplate"));
    // Each row carries over to the next: 10 + 5 - 2.5 = 12.5, then 12.5 + 0 - 12.5 = 0. The
    // printed totals add the second and third figures, 5 + 0 and 2.5 + 12.5.
    db().execute(QStringLiteral(R"(INSERT INTO temp.%1 (DField1, NField1, NField2, NField3, NField4)
                                   VALUES ('2026-04-03', 10, 5, 2.5, 12.5), ('2026-04-09', 12.5, 0, 12.5, 0))")
                     .arg(table));
    // The stamp is made after the rows are in and is handed to the print. The year in the heading
    // comes from its two dates, as the rows themselves are of 3 and 9 April.
    const WorkTableBuild built = env.stampWorkTable(QStringLiteral("ReportTemplate"),
                                                    {kStockRegisterReport, QDate(2026, 4, 1), QDate(2027, 3, 31), {1}});
    EXPECT_TRUE(PrintStockRegister(QStringLiteral("Basmati Rice"), built).ok);
    EXPECT_EQ(previews.last(), QStringLiteral("StockRegister.rpt"));
    expectPrinted({"Sharma's Traders", "Stock Register", "Basmati Rice", "01-Apr-2026 - TO - 31-Mar-2027",
                   "03-Apr-2026 10.000 5.000 2.500 12.500", "09-Apr-2026 12.500 0.000 12.500 0.000", "Total 5.000 15.000"});
    pagesAsPng(previewPdfs.last(), QStringLiteral("StockRegister"));
}

TEST_F(RegisterPrints, TheBatchReportKeepsTheItemAndBatchAskedFor)
{
    // The quantities include the free goods: the sale of batch 12 is 10 + 2 = 12, the purchase 100
    // + 5 = 105. The other rice lines of storeBooks carry no batch and so do not add to the B-12
    // figures.
    struct Case {
        const char* item;
        const char* batch;
        QStringList shown;   // lines that must print
        QStringList notShown;
    } cases[] = {
        {"<All>", "<All>", {"Basmati Rice", "B-12 Sale 12.000 Kg", "B-12 Purchase 105.000 Kg", "Kissan's Tomato Ketchup"}, {}},
        {"Basmati Rice", "<All>", {"Basmati Rice", "B-12 Purchase 105.000 Kg"}, {"Kissan's Tomato Ketchup"}},
        {"Basmati Rice", "B-12", {"B-12 Sale 12.000 Kg"}, {"Opening Stock"}},
        {"<all>", "<All>", {"Batch Report"}, {"Basmati Rice"}}, // the word in other letters is a name
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(PrintBatchReport(QString::fromUtf8(c.item), QString::fromUtf8(c.batch), kFirst, kThird)) << c.item;
        const QString text = printed();
        for (const QString& s : c.shown)
            EXPECT_TRUE(text.contains(s)) << c.item << " / " << c.batch << ": " << s.toStdString() << "\n" << text.toStdString();
        for (const QString& s : c.notShown)
            EXPECT_FALSE(text.contains(s)) << c.item << " / " << c.batch << ": " << s.toStdString();
    }
    // The first preview is that of the first case, with all items and all batches.
    pagesAsPng(previewPdfs.first(), QStringLiteral("Batch"));
    // A missing layout: false, with the cause in the error text, nothing shown.
    QFile::remove(AppFolder::reportsDir() + QStringLiteral("/Batch.rpt"));
    // Counted before the failing call, because the loop has already left a preview for each case.
    const int shown = previews.size();
    EXPECT_FALSE(PrintBatchReport(QStringLiteral("<All>"), QStringLiteral("<All>"), kFirst, kThird));
    // Here the cause is looked for in the error text, while the sale register's missing layout is
    // looked for among the messages.
    EXPECT_TRUE(modTransaction::ErrorText().contains(QStringLiteral("Batch.rpt")));
    EXPECT_EQ(previews.size(), shown);
}

TEST_F(RegisterPrints, TheOpeningBalancesListEveryLedgerWithItsGroup)
{
    EXPECT_TRUE(PrintOpeningBalanceList().ok);
    EXPECT_EQ(previews.last(), QStringLiteral("OpeningBal.rpt"));
    // Storing the books has posted to both ledgers, but the amounts expected are the opening ones.
    // The totals equal these two ledgers, so no other ledger adds to either column.
    expectPrinted({"Sharma's Traders", "Opening Balances", "Kapoor & Sons Sundry Debtors 1500.25",
                   "Gupta's Wholesale Sundry Creditors 800.00", "Total 1500.25 800.00"});
    pagesAsPng(previewPdfs.last(), QStringLiteral("OpeningBal"));
}

TEST_F(RegisterPrints, AnAreaPrintsTheBalancesItsWindowListed)
{
    // The print does not run the query itself. Before the window's query has run it has nothing to
    // show and reports failure.
    EXPECT_FALSE(PrintAreaBalance(kThird, QStringLiteral("Model Town")).ok); // nothing listed
    // The area-balance query, as its window runs it.
    db().execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES (1, 'Model Town')"));
    db().execute(QStringLiteral("UPDATE Ledger SET Area = 1 WHERE Ledger_ID IN (?, ?)"), {kapoor, gupta});
    DataEnvironment& env = DataEnv();
    // The command is added just when the environment lacks it, so the test works whether or not
    // something else has registered it.
    if (!env.hasCommand(QStringLiteral("ReportAreaBalance")))
        env.addCommand({QStringLiteral("ReportAreaBalance"), CommandKind::Query,
                        QStringLiteral(R"(SELECT L.Name, L.Ledger_ID AS ledger_id, L.Group_ID AS group_id,
                                 CASE WHEN sum(D.Debit - D.Credit) > 0 THEN sum(D.Debit - D.Credit) END AS Dbt,
                                 CASE WHEN sum(D.Debit - D.Credit) < 0 THEN sum(D.Credit - D.Debit) END AS Cdt
                          FROM Ledger L JOIN Ledger_detail D ON D.Ledger_ID = L.Ledger_ID JOIN "Transaction" T ON T.T_ID = D.T_ID
                          WHERE T.Date1 <= ? AND L.Area = ? AND T.Date1 <= ? AND L.Area = ?
                          GROUP BY L.Ledger_ID HAVING sum(D.Debit - D.Credit) <> 0 ORDER BY L.Name)"),
                        4,
                        {{QStringLiteral("Dbt"), ColumnKind::Money}, {QStringLiteral("Cdt"), ColumnKind::Money}},
                        {}});
    // The date and the area are each given twice, for the four placeholders in their order. A
    // balance goes to Dbt or Cdt by its sign and a zero one is dropped. From storeBooks alone
    // Gupta has 5320 + 800 credited and 250 + 75 debited, so 5795 in Cdt.
    env.run(QStringLiteral("ReportAreaBalance"), {kThird, 1, kThird, 1});
    // Printer type 1 picks the layout whose name starts with d, as the file name below shows.
    App().PrinterType = 1;
    EXPECT_TRUE(PrintAreaBalance(kThird, QStringLiteral("Model Town")).ok);
    EXPECT_EQ(previews.last(), QStringLiteral("dReportAreaBalance.rpt"));
    expectPrinted({"Model Town", "12-Aug-26", "Gupta's Wholesale", "Kapoor & Sons", "Total"});
    pagesAsPng(previewPdfs.last(), QStringLiteral("dReportAreaBalance"));
}

} // namespace
} // namespace korvana::testing
