// The voucher prints and the print of a stored document by its type.
#include "billprint_fixture.h"
#include "printing/forms/billprints.h"
#include "printing/forms/voucherprints.h"

using namespace korvana;
using namespace korvana::testing;

// The voucher is posted, printed straight to the file that printed names, and read back as text,
// so the checks look at what reaches paper and not at the report's fields.
TEST_F(BillPrintTest, JournalVoucherPrintsItsLinesNumberDateAndNarration)
{
    const int rent = ledger(QStringLiteral("Rent A/c"), QStringLiteral("Indirect Expenses"));
    // Each row gives ledger, debit, credit and its own narration, and empty braces leave that side
    // without an amount. The voucher balances: 1200.00 + 300.00 debit against 1500.00 credit. Rent
    // is posted before VAT although it must print after it, so the order check below cannot pass
    // on posting order alone.
    const int t = postVoucher(4, 12, QStringLiteral("Rent for April, O'Brien's shop"),
                              {{buyer, {}, money("1500.00"), QStringLiteral("Adjusted against rent")},
                               {rent, money("1200.00"), {}, QStringLiteral("April")},
                               {vatLedger, money("300.00"), {}, QString()}});
    // False asks for the printer and not the preview, which is why the result is read from
    // printed.
    const PrintResult r = PrintJournalVoucher(t, false);
    ASSERT_TRUE(r.ok) << r.message().toStdString();
    EXPECT_EQ(ViewerReportName(), QStringLiteral("Journal.rpt"));
    pagesAsPng(printed, QStringLiteral("Journal"));
    const QStringList lines = linesOf(printed);
    const QString all = flat(printed);
    for (const char* text : {"Sharma's Traders", "Journal", "Voucher No.: 12", "06-May-2026",
                             "Rent for April, O'Brien's shop", "Adjusted against rent"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(text))) << text << "\n" << all.toStdString();
    // Debits in ascending order: the credit line (no debit) first.
    const int buyerAt = lines.indexOf(lineWith(lines, {QStringLiteral("O'Brien & Sons"), QStringLiteral("1500.00")}));
    const int vatAt = lines.indexOf(lineWith(lines, {QStringLiteral("VAT Payable"), QStringLiteral("300.00")}));
    const int rentAt = lines.indexOf(lineWith(lines, {QStringLiteral("Rent A/c"), QStringLiteral("1200.00")}));
    // One check against -1 covers all three lines: indexOf gives -1 for a line it does not find,
    // and the two strict comparisons that follow then fail for VAT or rent as well.
    ASSERT_GE(buyerAt, 0) << all.toStdString();
    EXPECT_LT(buyerAt, vatAt);
    EXPECT_LT(vatAt, rentAt);
    // Both sides come to the same sum: 1200.00 + 300.00 of debits and the single credit of
    // 1500.00.
    EXPECT_FALSE(lineWith(lines, {QStringLiteral("Total"), QStringLiteral("1500.00"), QStringLiteral("1500.00")}).isEmpty());
    // The number prints whatever the voucher-number setting says.
    App().ShowBillNoInReport = 0;
    ASSERT_TRUE(PrintJournalVoucher(t, false).ok);
    EXPECT_TRUE(flat(printed).contains(QStringLiteral("Voucher No.: 12")));
}

// With no printer installed, the prints meant for the printer (a bill right
// after its save, a journal voucher) open the preview, from which they can be
// exported as PDF, instead of failing; nothing is sent to a printer.
TEST_F(BillPrintTest, WithoutAPrinterTheStraightPrintsArePreviewed)
{
    // The setting holds for every print from here until it is switched back near the end of the
    // test.
    SetNoPrinterForTests(true);
    const int sale = post(saleBill(buyer));
    Bill purchase = saleBill(supplier);
    // The bill starts as a copy of the sale layout of data, made out to the supplier; type 5 is
    // what turns it into the purchase that PrintPurchaseBill is given below.
    purchase.type = 5;
    purchase.vNo = 2231;
    const int bought = post(purchase);
    const int rent = ledger(QStringLiteral("Rent A/c"), QStringLiteral("Indirect Expenses"));
    const int journal = postVoucher(4, 12, QStringLiteral("Rent for April"),
                                    {{buyer, {}, money("1500.00"), QString()}, {rent, money("1500.00"), {}, QString()}});
    // Each case pairs a print with the layout it must open and a text that must be found in its
    // preview. The lambdas take the ids by reference, which is sound because they run only inside
    // this test body.
    struct Case {
        const char* file;
        std::function<PrintResult()> print;
        const char* text;
    } cases[] = {
        {"Sale.rpt", [&] { return PrintSaleBill(sale, false, false); }, "Net Amount"},
        {"Purchase.rpt", [&] { return PrintPurchaseBill(bought, false); }, "Gupta's Wholesale"},
        {"Journal.rpt", [&] { return PrintJournalVoucher(journal, false); }, "Rent for April"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The lists would otherwise keep the previews of earlier rounds, and the checks below want
        // exactly one. Removing the file makes its absence at the end of the round speak for this
        // print alone.
        previews.clear();
        previewPdfs.clear();
        QFile::remove(printed);
        const PrintResult r = c.print();
        ASSERT_TRUE(r.ok) << r.message().toStdString();
        EXPECT_EQ(previews, QStringList{QString::fromLatin1(c.file)});
        // This must stop the test on a mismatch, since the next line reads element 0 and an empty
        // list has none.
        ASSERT_EQ(previewPdfs.size(), 1);
        EXPECT_TRUE(flat(previewPdfs[0]).contains(QString::fromUtf8(c.text))) << flat(previewPdfs[0]).toStdString();
        EXPECT_FALSE(QFile::exists(printed));
    }
    // Asked to print at once all the same, the report still says why it cannot.
    Report& r = OpenPrintReport(QStringLiteral("Journal.rpt"));
    // PrintOut is called on the report itself, so neither the change to a preview nor the turning
    // of errors into a PrintResult comes into play, and the ReportError arrives here. ADD_FAILURE
    // is reached only when nothing was thrown.
    try {
        r.PrintOut();
        ADD_FAILURE() << "printed without a printer";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("no printer is installed"));
    }
    // With a printer the same print goes to it without a preview.
    SetNoPrinterForTests(false);
    // The last round left Journal.rpt in the list, which would hide whether this print opened a
    // preview.
    previews.clear();
    ASSERT_TRUE(PrintJournalVoucher(journal, false).ok);
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_TRUE(flat(printed).contains(QStringLiteral("Rent for April")));
}

// Neither print takes a preview argument. The test therefore expects the viewer even though no
// missing printer is simulated here, and the print file must not appear.
TEST_F(BillPrintTest, ReceiptAndPaymentAreAlwaysPreviewedWithTheAmountInWords)
{
    // Account 1 is debited and the buyer credited by the same 2464.18; the payment below turns
    // this round, debiting the supplier and crediting account 1.
    const int receipt = postVoucher(2, 5, QStringLiteral("Cheque 004512"),
                                    {{1, money("2464.18"), {}, QString()}, {buyer, {}, money("2464.18"), QStringLiteral("Bill 17")}});
    const int payment = postVoucher(3, 9, QStringLiteral("Paid in cash"),
                                    {{supplier, money("999.99"), {}, QString()}, {1, {}, money("999.99"), QString()}});
    struct Case {
        std::function<PrintResult()> print;
        const char* file;
        // The words are worked out by AmountInWords from the posted amount, so these cases prove
        // that the layout carries its result, not that the wording itself is right.
        QStringList texts;
    } cases[] = {
        {[&] { return PrintReceiptVoucher(receipt); }, "Reciept.rpt",
         {QStringLiteral("RECEIPT VOUCHER"), QStringLiteral("Receipt No.: 5"), QStringLiteral("O'Brien & Sons"),
          QStringLiteral("Cheque 004512"), AmountInWords(money("2464.18"))}},
        {[&] { return PrintPaymentVoucher(payment); }, "Payment.rpt",
         {QStringLiteral("PAYMENT VOUCHER"), QStringLiteral("Payment No.: 9"), QStringLiteral("Gupta's Wholesale"),
          QStringLiteral("Paid in cash"), AmountInWords(money("999.99"))}},
    };
    for (const auto& c : cases) {
        previews.clear();
        previewPdfs.clear();
        const PrintResult r = c.print();
        ASSERT_TRUE(r.ok) << r.message().toStdString();
        ASSERT_EQ(previews, QStringList{QString::fromLatin1(c.file)});
        // Chopping four characters drops the extension, so "Payment.rpt" gives pages named
        // "Payment".
        pagesAsPng(previewPdfs.first(), QString::fromLatin1(c.file).chopped(4));
        const QString all = flat(previewPdfs.first());
        for (const QString& text : c.texts)
            EXPECT_TRUE(all.contains(text)) << c.file << ": " << text.toStdString() << "\n" << all.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("Cash")));
        EXPECT_TRUE(all.contains(QStringLiteral("Sharma's Traders")));
    }
    // The list is emptied at the start of each round, so after the loop it still holds the
    // payment, the last case. Name and amount must stand on one line there.
    EXPECT_FALSE(lineWith(linesOf(previewPdfs.first()), {QStringLiteral("Gupta's Wholesale"), QStringLiteral("999.99")}).isEmpty());
    EXPECT_FALSE(QFile::exists(printed));

    // Without the voucher number, and a receipt of nothing has no words.
    App().ShowBillNoInReport = 0;
    // Both rows have neither debit nor credit, which makes the voucher's total zero.
    const int nothing = postVoucher(2, 6, QStringLiteral("Nil"), {{1, {}, {}, QString()}, {buyer, {}, {}, QString()}});
    previewPdfs.clear();
    ASSERT_TRUE(PrintReceiptVoucher(nothing).ok);
    // The words are checked in the formula field itself, because an empty text would leave nothing
    // to look for in the PDF.
    EXPECT_EQ(CurrentReport()->FormulaFields(9).text, QString());
    const QString all = flat(previewPdfs.first());
    EXPECT_FALSE(all.contains(QStringLiteral("Receipt No."))) << all.toStdString();
    // Hiding the number must not take the date away with it.
    EXPECT_TRUE(all.contains(QStringLiteral("Date:")));
}

// Every document is stored first, one for each type number, and then printed through
// PrintVoucherByType, with the opened previews compared to a table.
TEST_F(BillPrintTest, PrintByTypeHandsEachDocumentToItsPrint)
{
    // With the value 1 the plain sale below is expected as two copies.
    App().BillPrintType = 1;
    const int sale = post(saleBill(buyer));
    Bill purchase = saleBill(supplier);
    purchase.type = 5;
    const int purchaseId = post(purchase);
    Bill purchaseReturn = saleBill(supplier);
    purchaseReturn.type = 10;
    const int purchaseReturnId = post(purchaseReturn);
    Bill saleReturn = saleBill(buyer);
    saleReturn.type = 9;
    const int saleReturnId = post(saleReturn);
    Bill quotation = saleBill(buyer);
    quotation.type = 21;
    const int quotationId = post(quotation);
    const int receipt = postVoucher(2, 1, QStringLiteral("r"), {{1, money("10"), {}, QString()}, {buyer, {}, money("10"), QString()}});
    const int payment = postVoucher(3, 1, QStringLiteral("p"), {{supplier, money("10"), {}, QString()}, {1, {}, money("10"), QString()}});
    const int journal = postVoucher(4, 1, QStringLiteral("j"), {{buyer, money("10"), {}, QString()}, {2, {}, money("10"), QString()}});
    const int debitNote = postVoucher(11, 1, QStringLiteral("d"), {{buyer, money("10"), {}, QString()}, {2, {}, money("10"), QString()}});
    const int creditNote = postVoucher(12, 1, QStringLiteral("c"), {{2, money("10"), {}, QString()}, {buyer, {}, money("10"), QString()}});
    const int accountSale = postVoucher(14, 1, QStringLiteral("s"), {{buyer, money("10"), {}, QString()}, {2, {}, money("10"), QString()}});

    // The previews must match in number and order, so a missing or extra copy fails. An empty list
    // means that the type opens nothing and still counts as success; the last row tries this with
    // type 6 and a sale's id.
    struct Case {
        int type, tId, medical;
        QStringList previewed;
    } cases[] = {
        {1, sale, 0, {QStringLiteral("Sale.rpt"), QStringLiteral("Sale.rpt")}}, // every copy BillPrintType asks for
        {1, sale, 1, {QStringLiteral("SaleMedical.rpt")}},
        {2, receipt, 0, {QStringLiteral("Reciept.rpt")}},
        {3, payment, 0, {QStringLiteral("Payment.rpt")}},
        {4, journal, 0, {QStringLiteral("Journal.rpt")}},
        {5, purchaseId, 0, {QStringLiteral("Purchase.rpt")}},
        {10, purchaseReturnId, 0, {QStringLiteral("PurchaseRtn.rpt")}},
        {9, saleReturnId, 0, {}},
        {11, debitNote, 0, {}},
        {12, creditNote, 0, {}},
        {14, accountSale, 0, {}},
        {21, quotationId, 0, {}},
        {6, sale, 0, {}},
    };
    for (const auto& c : cases) {
        // The setting has to be in place before the call, as it decides the layout: the same sale
        // opens Sale.rpt twice with 0 and SaleMedical.rpt once with 1.
        App().MedicalBill = c.medical;
        previews.clear();
        previewPdfs.clear();
        const PrintResult r = PrintVoucherByType(c.type, c.tId);
        EXPECT_TRUE(r.ok) << c.type << ": " << r.message().toStdString();
        EXPECT_EQ(previews, c.previewed) << "type " << c.type;
    }
    EXPECT_FALSE(QFile::exists(printed)); // everything through the table is previewed
    // Types without a print must stay silent too. The empty list is also the starting point for
    // the failure check below, which expects exactly one message.
    EXPECT_TRUE(messages->texts().isEmpty());

    // The failure of the print it hands to comes back, shown once.
    App().MedicalBill = 0;
    // No voucher has this id. The test does not show the failure itself, so the single message
    // must come from within PrintVoucherByType, and the result must still report the failure to
    // the caller.
    const PrintResult missing = PrintVoucherByType(4, 424242);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Cannot print \"Journal.rpt\": there is no voucher with transaction 424242.")});
}
