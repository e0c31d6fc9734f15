// The bill prints on the shipped layouts: bills posted through the posting
// engine, printed to PDF and read back.
#include "billprint_fixture.h"
#include "printing/forms/billprints.h"

#include "platform/db/dataenvironment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>

using namespace korvana;
using namespace korvana::testing;

namespace {

// Roll paper is cut after what was printed: one page, no longer than its
// text, the page footer and the bottom margin (of the margin settings) need.
void expectRollEndsAfterItsLastLine(const QString& pdf)
{
    // Word positions are measured from the top of the page, so the largest yMax is the lower edge
    // of the last printed word and the page height minus it is the blank paper left below.
    const PdfInfo info = pdfInfo(pdf);
    EXPECT_EQ(info.pages, 1);
    double lastText = 0;
    for (const PdfWord& w : pdfWords(pdf))
        lastText = std::max(lastText, w.yMax);
    // An A4 page is about 841 points high. Four fifths of that, 672.8 points, is well above what
    // the short test bills need, so a roll that was not cut shows up here.
    EXPECT_LT(info.heightPt, 841.0 * 0.8) << "the roll runs on to A4 length";
    EXPECT_GT(info.heightPt, lastText);
    // The margin setting is in twips, 20 to the point. Six points more are allowed for the space
    // between the lower edge of the last word and the start of the margin.
    EXPECT_LT(info.heightPt - lastText, App().vexBottomMargin / 20.0 + 6) << info.heightPt << " " << lastText;
}

// How many times a word is printed.
int printedTimes(const QString& pdf, const QString& word)
{
    // A word counts only when its whole text is equal, so the same letters inside a longer word,
    // or with a comma attached, add nothing.
    int n = 0;
    for (const PdfWord& w : pdfWords(pdf))
        n += w.text == word ? 1 : 0;
    return n;
}

// Every line of the fixture's sale bill with its amount (and, on layouts with
// a tax column, its first tax), the buyer, the item taxes by name, the bill
// taxes, the goods value, the tax on items and the total to the paisa.
void expectSaleBillBody(const QString& pdf, bool withLineTax)
{
    // Both readings are needed: the single lines prove that a name and its amount stand side by
    // side, while the flat text finds names and amounts in words even when they wrap.
    const QStringList lines = linesOf(pdf);
    const QString all = flat(pdf);
    // The tax is the line's first one. The shirt has 125.00 VAT and 10.00 cess, and 125.00 is what
    // its row has to show.
    struct Row {
        const char* item;
        const char* amount;
        const char* tax;
    } rows[] = {{"Basmati Rice", "855.00", "34.20"}, {"Kissan's Tomato Ketchup", "360.00", "45.00"},
                {"Cotton Shirt", "999.98", "125.00"}};
    for (const auto& r : rows) {
        QStringList want{QString::fromUtf8(r.item), QString::fromLatin1(r.amount)};
        // The roll layout has no tax column, so callers pass false for it and only name and amount
        // are looked for.
        if (withLineTax)
            want << QString::fromLatin1(r.tax);
        EXPECT_FALSE(lineWith(lines, want).isEmpty()) << r.item << "\n" << all.toStdString();
    }
    EXPECT_TRUE(all.contains(QStringLiteral("O'Brien & Sons"))) << all.toStdString();
    // Taxes are added up by type over the lines: VAT 12.5% is 45.00 + 125.00 = 170.00. The tax on
    // items is 34.20 + 45.00 + 125.00 + 10.00 = 214.20.
    const std::pair<const char*, const char*> amounts[] = {
        {"VAT 12.5%", "170.00"}, {"VAT 4%", "34.20"}, {"Cess 1%", "10.00"}, {"Freight", "50.00"}, {"Discount", "-20.00"},
        {"Goods Value", "2214.98"}, {"Tax on Items", "214.20"}, {"Surcharge", "5.00"}};
    for (const auto& [caption, amount] : amounts)
        EXPECT_FALSE(lineWith(lines, {QString::fromUtf8(caption), QString::fromLatin1(amount)}).isEmpty())
            << caption << "\n" << all.toStdString();
    // Only the figure is asked for, with no caption beside it, so the check does not depend on
    // what a layout calls its total.
    EXPECT_FALSE(lineWith(lines, {QStringLiteral("2464.18")}).isEmpty()) << all.toStdString();
    EXPECT_TRUE(all.contains(AmountInWords(money("2464.18")))) << all.toStdString();
}

} // namespace

// ------------------------------------------------------------------ sale bill

TEST_F(BillPrintTest, SaleBillPrintsHeadingPartyLinesTaxesAndTotal)
{
    const Bill b = saleBill(buyer);
    const int t = post(b);
    // The printed figures further down are written out as texts, so a change to the fixture's
    // amounts stops the test here, before it can look like a printing error.
    ASSERT_EQ(b.total(), money("2464.18"));
    App().BillText = QStringLiteral("Goods once sold will not be taken back.");

    // The two flags are preview and all copies. With both false, one copy goes straight to the PDF
    // that SetDirectPrintFileForTests() was given.
    const PrintResult r = PrintSaleBill(t, false, false);
    ASSERT_TRUE(r.ok) << r.message().toStdString();
    EXPECT_EQ(ViewerReportName(), QStringLiteral("Sale.rpt"));
    pagesAsPng(printed, QStringLiteral("Sale"));
    EXPECT_EQ(pdfInfo(printed).pages, 1);
    expectSaleBillBody(printed, true);
    const QString all = flat(printed);
    // The expected texts come from three places: the company settings made in SetUp(), the buyer's
    // ledger and area, and the Bill itself, whose default date of 4 May 2026 prints as
    // 04-May-2026.
    for (const char* text : {"Sharma's Traders", "12, Mall Road", "TIN: 03123456789", "RETAIL INVOICE", "Original Copy",
                             "14, Civil Lines", "Model Town", "PB-10-AB-1234", "Invoice No.: 17", "04-May-2026",
                             "Goods once sold will not be taken back.", "For Sharma's Traders"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(text))) << text << "\n" << all.toStdString();
    // A retail bill hides the buyer's TIN; no balance lines unless asked for.
    EXPECT_FALSE(all.contains(QStringLiteral("Buyer's TIN"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Balance:")));
    // The described item and the shirt's attributes are labelled on the print only.
    EXPECT_TRUE(all.contains(QStringLiteral("Brand : 1 kg bottle")));
    EXPECT_TRUE(all.contains(QStringLiteral("Colour : Red")));
    // The shirt's size was posted as an empty text, and its label still prints with nothing after
    // it.
    EXPECT_TRUE(all.contains(QStringLiteral("Size :")));
    EXPECT_EQ(value(QStringLiteral("SELECT Description FROM Consumption WHERE T_ID = ? AND SN = 2"), {t}).toString(),
              QStringLiteral("1 kg bottle"));
    EXPECT_EQ(value(QStringLiteral("SELECT Field1 FROM Consumption WHERE T_ID = ? AND SN = 3"), {t}).toString(),
              QStringLiteral("Red"));
    EXPECT_TRUE(value(QStringLiteral("SELECT Field2 FROM Consumption WHERE T_ID = ? AND SN = 3"), {t}).toString().isEmpty());

    // Printed again, the labels are applied to fresh rows: once each.
    ASSERT_TRUE(PrintSaleBill(t, false, false).ok);
    // If the labels were added to rows that already carry them, the second print would show "Brand
    // : Brand : 1 kg bottle"; the two checks for doubled labels catch that.
    const QString again = flat(printed);
    EXPECT_TRUE(again.contains(QStringLiteral("Brand : 1 kg bottle")));
    EXPECT_FALSE(again.contains(QStringLiteral("Brand : Brand")));
    EXPECT_FALSE(again.contains(QStringLiteral("Colour : Colour")));
}

TEST_F(BillPrintTest, SaleBillDotMatrixAndRollLayouts)
{
    // One posted bill serves all the layouts, since only settings change between the prints and
    // the document itself is not touched.
    const int t = post(saleBill(buyer));
    struct Case {
        // The roll setting wins over the printer type: with both set to 1 the bill prints on
        // RSale.rpt and not on dSale.rpt.
        int printerType, roll;
        const char* file;
        bool lineTax;    // the layout has a tax column on its lines
        // In points: 595.3 is the width of A4, and 226.8 is paper 80 mm wide.
        double widthPt;  // the paper's width
    } cases[] = {{1, 0, "dSale.rpt", true, 595.3}, {0, 1, "RSale.rpt", false, 226.8}, {1, 1, "RSale.rpt", false, 226.8}};
    for (const auto& c : cases) {
        App().PrinterType = c.printerType;
        App().PrintBillOnRoll = c.roll;
        QFile::remove(printed);
        const PrintResult r = PrintSaleBill(t, false, false);
        ASSERT_TRUE(r.ok) << r.message().toStdString();
        EXPECT_EQ(ViewerReportName(), QLatin1String(c.file));
        // Dropping the last four characters takes ".rpt" off the layout name, so the pictures are
        // called dSale and RSale. The two roll cases share one name.
        pagesAsPng(printed, QString::fromLatin1(c.file).chopped(4));
        expectSaleBillBody(printed, c.lineTax);
        const QString all = flat(printed);
        EXPECT_TRUE(all.contains(QStringLiteral("Sharma's Traders")));
        EXPECT_TRUE(all.contains(QStringLiteral("Original Copy")));
        EXPECT_TRUE(all.contains(QStringLiteral("Brand : 1 kg bottle")));
        const PdfInfo info = pdfInfo(printed);
        EXPECT_NEAR(info.widthPt, c.widthPt, 1) << c.file;
        EXPECT_EQ(info.pages, 1) << c.file;
        if (c.roll) {
            // The buyer's second address line under the company's, and paper cut after the last printed line.
            EXPECT_EQ(printedTimes(printed, QStringLiteral("Ludhiana")), 2) << all.toStdString();
            expectRollEndsAfterItsLastLine(printed);
        }
    }
    // The dot-matrix layout prints in the fixed-pitch font.
    App().PrinterType = 1;
    // Roll printing has to be switched off again after the loop, because it would take precedence
    // over the dot-matrix layout whose font is checked here.
    App().PrintBillOnRoll = 0;
    ASSERT_TRUE(PrintSaleBill(t, false, false).ok);
    EXPECT_TRUE(pdfFonts(printed).join(u' ').contains(QStringLiteral("DejaVuSansMono"))) << pdfFonts(printed).join(u' ').toStdString();
}

TEST_F(BillPrintTest, SaleBillCaptionsAndWhatTheSettingsHide)
{
    // Two bills are posted, a VAT invoice and a retail one, and each case prints one of them under
    // one changed setting. What the bill type decides can thus be told from what the setting
    // decides.
    Bill vat = saleBill(buyer);
    vat.billType = 1;
    const int vatBill = post(vat);
    Bill plain = saleBill(buyer);
    // The second bill gets its own number. The case that hides the number looks for " 17 " on the
    // VAT bill, which keeps the fixture's number.
    plain.vNo = 18;
    // The surcharge is taken off and an equal 5.00 is added as freight, so this bill also comes to
    // 2464.18 but has no surcharge to show.
    plain.surcharge = Currency();
    plain.otherTaxes.push_back({Freight, money("5.00")}); // the same total without a surcharge
    const int retailBill = post(plain);

    struct Case {
        const char* what;
        int tId;
        // Changes the settings for one case. It gets the live settings object after that has been
        // put back to the saved state.
        std::function<void(AppState&)> set;
        QStringList present, absent;
    } cases[] = {
        {"VAT invoice", vatBill, [](AppState&) {},
         {QStringLiteral("VAT INVOICE"), QStringLiteral("Buyer's TIN: 03987654321"), QStringLiteral("Surcharge 5.00")}, {}},
        {"retail, no bill type shown", retailBill, [](AppState& a) { a.ShowBillTypeInSalebill = 0; },
         {QStringLiteral("INVOICE")}, {QStringLiteral("RETAIL INVOICE"), QStringLiteral("Buyer's TIN")}},
        {"VAT, no bill type shown", vatBill, [](AppState& a) { a.ShowBillTypeInSalebill = 0; },
         {QStringLiteral("INVOICE"), QStringLiteral("Buyer's TIN")}, {QStringLiteral("VAT INVOICE")}},
        {"no bill number", vatBill, [](AppState& a) { a.ShowBillNoInReport = 0; }, {QStringLiteral("04-May-2026")},
         {QStringLiteral("Invoice No."), QStringLiteral(" 17 ")}},
        {"no date", vatBill, [](AppState& a) { a.ShowDateInSaleInvoice = 0; }, {QStringLiteral("Invoice No.: 17")},
         {QStringLiteral("04-May-2026"), QStringLiteral("Date:")}},
        {"no surcharge", retailBill, [](AppState&) {}, {QStringLiteral("RETAIL INVOICE")}, {QStringLiteral("Surcharge")}},
        {"surcharge always shown", retailBill, [](AppState& a) { a.UseSurcharge = 1; }, {QStringLiteral("Surcharge")}, {}},
        {"summary by item group", retailBill, [](AppState& a) { a.ShowSaleSummaryInBill = 1; },
         {QStringLiteral("Summary by Item Group"), QStringLiteral("General"), QStringLiteral("Amount 2214.98"),
          QStringLiteral("VAT 12.5% 170.00")},
         {}},
        {"no registration number", retailBill, [](AppState& a) { a.CompanyVAT = QStringLiteral("  "); },
         {QStringLiteral("Sharma's Traders")}, {QStringLiteral("TIN: 03123456789")}},
        {"CST number after a blank VAT number", retailBill,
         [](AppState& a) {
             // The sales tax number only takes the heading line when the VAT number is blank, so
             // the first is cleared before the second is set.
             a.CompanyVAT.clear();
             a.CompanySTN = QStringLiteral("CST/55/2026");
         },
         {QStringLiteral("CST: CST/55/2026")}, {QStringLiteral("TIN:")}},
    };
    // A full copy taken once, after both bills are posted. Each case starts from it, so a setting
    // switched off in one case is on again in the next.
    const AppState saved = App();
    for (const auto& c : cases) {
        App() = saved;
        c.set(App());
        const PrintResult r = PrintSaleBill(c.tId, false, false);
        ASSERT_TRUE(r.ok) << c.what << ": " << r.message().toStdString();
        // The added blanks let a search text with blanks around it, such as " 17 ", match at the
        // very start or end of the print too.
        const QString all = u' ' + flat(printed) + u' ';
        for (const QString& p : c.present)
            EXPECT_TRUE(all.contains(p)) << c.what << ": " << p.toStdString() << "\n" << all.toStdString();
        // A text that must be missing is searched in the whole print, so it may not turn up
        // anywhere else on the bill either. That is why "17" is given with blanks, as it could be
        // part of a larger number.
        for (const QString& a : c.absent)
            EXPECT_FALSE(all.contains(a)) << c.what << ": " << a.toStdString() << "\n" << all.toStdString();
        if (QLatin1String(c.what) == QLatin1String("VAT invoice"))
            pagesAsPng(printed, QStringLiteral("Sale-VAT"));
        if (QLatin1String(c.what) == QLatin1String("summary by item group"))
            pagesAsPng(printed, QStringLiteral("Sale-Summary"));
    }
}

TEST_F(BillPrintTest, SaleBillCopiesFollowBillPrintType)
{
    // The copies are previewed, because each preview is kept in a file of its own, while direct
    // prints all go to the same path.
    const int t = post(saleBill(buyer));
    struct Case {
        // Type 2 gives three copies and type 1 two. Other values, shown here by 0, 3 and -1, give
        // the original only, and so does any type when all copies are not asked for.
        int billPrintType;
        bool allCopies;
        QStringList captions;
    } cases[] = {
        {2, true, {QStringLiteral("Original Copy"), QStringLiteral("Second Copy"), QStringLiteral("Consignee Copy")}},
        {1, true, {QStringLiteral("Original Copy"), QStringLiteral("Second Copy")}},
        {0, true, {QStringLiteral("Original Copy")}},
        {3, true, {QStringLiteral("Original Copy")}},
        {-1, true, {QStringLiteral("Original Copy")}},
        {2, false, {QStringLiteral("Original Copy")}},
    };
    for (const auto& c : cases) {
        App().BillPrintType = c.billPrintType;
        // Both lists are emptied for each case so that their indexes line up with the expected
        // captions. The preview files are numbered from 1 again and replaced.
        previews.clear();
        previewPdfs.clear();
        ASSERT_TRUE(PrintSaleBill(t, true, c.allCopies).ok);
        // This has to stop the test on a difference, since the loop below uses the same index for
        // the previews and for the captions.
        ASSERT_EQ(previews.size(), c.captions.size()) << c.billPrintType << "/" << c.allCopies;
        for (int i = 0; i < previews.size(); ++i) {
            EXPECT_EQ(previews[i], QStringLiteral("Sale.rpt"));
            const QString all = flat(previewPdfs[i]);
            EXPECT_TRUE(all.contains(c.captions[i])) << i;
            EXPECT_TRUE(all.contains(QStringLiteral("2464.18"))) << i;
        }
    }
    // No test step before this prints directly, so a file at this path would mean that a preview
    // had also gone to the printer.
    EXPECT_FALSE(QFile::exists(printed)); // previews only
}

TEST_F(BillPrintTest, SaleBillBalanceLinesCountEveryLineOfTheBuyer)
{
    // The buyer's ledger holds 2464.18 Dr from the bill and 464.18 Cr from the receipt, so the net
    // balance is 2000.00 Dr. The previous balance is the net one without this bill: 2000.00 -
    // 2464.18 = -464.18, printed as 464.18 Cr.
    App().ShowOldBalanceSale = 1;
    const int t = post(saleBill(buyer));
    // A later receipt counts too: the balance is the buyer's over all dates.
    postVoucher(2, 1, QStringLiteral("Received"),
                {{1, money("464.18"), {}, QString()}, {buyer, {}, money("464.18"), QString()}}, QDate(2026, 6, 1));
    ASSERT_TRUE(PrintSaleBill(t, false, false).ok);
    const QString all = flat(printed);
    EXPECT_TRUE(all.contains(QStringLiteral("Previous Balance: 464.18 Cr"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Net Balance: 2000.00 Dr"))) << all.toStdString();
    EXPECT_TRUE(all.contains(AmountInWords(money("2000.00")))) << all.toStdString();
    // With balances shown, the words belong to the net balance, so the bill's own amount in words
    // must not appear as well.
    EXPECT_FALSE(all.contains(AmountInWords(money("2464.18"))));
    // The words are the balance's, and the caption says so.
    EXPECT_TRUE(all.contains(QStringLiteral("Net Balance in words: ") + AmountInWords(money("2000.00")).trimmed()))
        << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Amount in words:")));
    pagesAsPng(printed, QStringLiteral("Sale-Balance"));

    // A cash sale never shows balances; the words are the bill's.
    const int cashSale = post(saleBill(1));
    ASSERT_TRUE(PrintSaleBill(cashSale, false, false).ok);
    const QString cash = flat(printed);
    EXPECT_FALSE(cash.contains(QStringLiteral("Balance:"))) << cash.toStdString();
    EXPECT_TRUE(cash.contains(AmountInWords(money("2464.18"))));
    EXPECT_TRUE(cash.contains(QStringLiteral("Amount in words:")));
    EXPECT_FALSE(cash.contains(QStringLiteral("Net Balance in words")));
    EXPECT_TRUE(cash.contains(QStringLiteral("Cash")));
}

TEST_F(BillPrintTest, QuotationPrintsOnTheSaleBill)
{
    Bill q = saleBill(buyer);
    // A quotation is posted with the same stock, tax and ledger lines as a sale and also gets a
    // SaleDetail row, which is what lets the sale bill print it with the same body.
    q.type = 21;
    const int t = post(q);
    ASSERT_TRUE(PrintSaleBill(t, false, false).ok);
    expectSaleBillBody(printed, true);
}

// ------------------------------------------------------------- purchase bill

namespace {
// A free function, so the ledger and item numbers come in as arguments; the fixture keeps them as
// protected members.
Bill purchaseBill(int supplier, int rice, int ketchup)
{
    Bill b;
    b.type = 5;
    b.vNo = 7;
    b.party = supplier;
    b.narration = QStringLiteral("Supplier's bill 4471");
    b.lines = {{rice, QStringLiteral("Kg"), QStringLiteral("Sona masoori"), money("40.00"), 20, money("800.00"), 0, 0,
                {{Vat4, money("32.00")}}, {}},
               {ketchup, QStringLiteral("Btl"), QStringLiteral("Catering pack"), money("90.00"), 5, money("450.00"), 0, 0,
                {{Vat125, money("56.25")}}, {}}};
    b.otherTaxes = {{Freight, money("25.50")}};
    return b; // 800 + 450 + 32 + 56.25 + 25.50 = 1363.75
}
} // namespace

TEST_F(BillPrintTest, PurchaseBillPlainAndRoll)
{
    App().ShowOldBalancePurchase = 1;
    // The earlier bill gives the supplier a balance of 636.25 before the one that is printed.
    // Together they make a round figure: 636.25 + 1363.75 = 2000.00 Cr.
    Bill earlier = purchaseBill(supplier, rice, ketchup);
    earlier.vNo = 6;
    earlier.date = QDate(2026, 4, 20);
    // Only the rice line stays, with 604.09 and 32.16 tax. The quantity and rate still say 800.00,
    // which does not matter because amounts are posted as given.
    earlier.lines.pop_back();
    earlier.otherTaxes.clear();
    earlier.lines[0].amount = money("604.09");
    earlier.lines[0].taxes = {{Vat4, money("32.16")}}; // 636.25
    post(earlier);
    const Bill b = purchaseBill(supplier, rice, ketchup);
    ASSERT_EQ(b.total(), money("1363.75"));
    const int t = post(b);

    // The roll print comes second and must show the same supplier, lines, taxes and balances as
    // the full page; only paper length and the repeated town are checked for the roll alone.
    for (int roll : {0, 1}) {
        App().PrintBillOnRoll = roll;
        App().PrinterType = 1; // no dot-matrix layout for purchases
        const PrintResult r = PrintPurchaseBill(t, false);
        ASSERT_TRUE(r.ok) << r.message().toStdString();
        // The name depends on the roll setting alone. The printer type stays at dot matrix in both
        // rounds and must make no difference.
        const QString file = roll ? QStringLiteral("RPurchase.rpt") : QStringLiteral("Purchase.rpt");
        EXPECT_EQ(ViewerReportName(), file);
        pagesAsPng(printed, file.chopped(4));
        const QStringList lines = linesOf(printed);
        const QString all = flat(printed);
        EXPECT_TRUE(all.contains(QStringLiteral("Gupta's Wholesale"))) << all.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("PURCHASE BILL")));
        EXPECT_FALSE(lineWith(lines, {QStringLiteral("Basmati Rice"), QStringLiteral("800.00")}).isEmpty()) << all.toStdString();
        EXPECT_FALSE(lineWith(lines, {QStringLiteral("Kissan's Tomato Ketchup"), QStringLiteral("450.00")}).isEmpty());
        EXPECT_TRUE(all.contains(QStringLiteral("Brand : Catering pack")));
        EXPECT_FALSE(lineWith(lines, {QStringLiteral("VAT 4%"), QStringLiteral("32.00")}).isEmpty());
        EXPECT_FALSE(lineWith(lines, {QStringLiteral("VAT 12.5%"), QStringLiteral("56.25")}).isEmpty());
        EXPECT_FALSE(lineWith(lines, {QStringLiteral("Freight"), QStringLiteral("25.50")}).isEmpty());
        EXPECT_FALSE(lineWith(lines, {QStringLiteral("1363.75")}).isEmpty());
        // The supplier is credited: the previous balance adds the bill back.
        EXPECT_TRUE(all.contains(QStringLiteral("Previous Balance: 636.25 Cr"))) << all.toStdString();
        // The bill is already posted when it prints, so the ledger's balance is the net one, and
        // the previous balance has to be found by taking the bill out: 2000.00 - 1363.75 = 636.25
        // Cr.
        EXPECT_TRUE(all.contains(QStringLiteral("Net Balance: 2000.00 Cr")));
        EXPECT_TRUE(all.contains(AmountInWords(money("2000.00"))));
        EXPECT_TRUE(all.contains(QStringLiteral("Net Balance in words:")));
        if (roll) {
            EXPECT_EQ(printedTimes(printed, QStringLiteral("Ludhiana")), 2) << all.toStdString();
            expectRollEndsAfterItsLastLine(printed);
        }
    }
    // Without the setting: no balance lines and the bill's amount in words.
    App().ShowOldBalancePurchase = 0;
    App().PrintBillOnRoll = 0;
    ASSERT_TRUE(PrintPurchaseBill(t, false).ok);
    EXPECT_FALSE(flat(printed).contains(QStringLiteral("Balance:")));
    // Checked after switching the setting off on the same posted bill, so the change from 2000.00
    // to 1363.75 in words comes from the setting alone.
    EXPECT_TRUE(flat(printed).contains(AmountInWords(money("1363.75"))));
    EXPECT_EQ(value(QStringLiteral("SELECT Description FROM Production WHERE T_ID = ? AND SN = 2"), {t}).toString(),
              QStringLiteral("Catering pack"));
}

// --------------------------------------------------------------- return bills

TEST_F(BillPrintTest, PurchaseReturnPrintsCaptionBalanceAndSummary)
{
    // The setting for sale balances also governs purchase returns; the one for purchases is not
    // touched in this test.
    App().ShowOldBalanceSale = 1;
    App().ShowSaleSummaryInBill = 1;
    // The supplier was paid 100.00 in advance; the return debits 50.00 more.
    postVoucher(3, 1, QStringLiteral("Advance"), {{supplier, money("100.00"), {}, QString()}, {1, {}, money("100.00"), QString()}});
    // The return is made of 44.44 goods and 5.56 tax, which is 12.5% or 5.555 rounded up, so 50.00
    // is debited to the supplier. With the advance of 100.00 Dr the net balance becomes 150.00 Dr.
    Bill b;
    b.type = 10;
    b.vNo = 3;
    b.party = supplier;
    b.billType = 1;
    b.lines = {{ketchup, QStringLiteral("Btl"), QStringLiteral("Damaged"), money("44.44"), 1, money("44.44"), 0, 0,
                {{Vat125, money("5.56")}}, {}}};
    ASSERT_EQ(b.total(), money("50.00"));
    const int t = post(b);

    for (int printerType : {0, 1}) {
        App().PrinterType = printerType;
        // Left on in both rounds: the expected layout depends on the printer type only, so a roll
        // setting made for sales must not change it.
        App().PrintBillOnRoll = 1; // returns have no roll layout
        const PrintResult r = PrintPurchaseReturnBill(t, false);
        ASSERT_TRUE(r.ok) << r.message().toStdString();
        const QString file = printerType ? QStringLiteral("dPurchaseRtn.rpt") : QStringLiteral("PurchaseRtn.rpt");
        EXPECT_EQ(ViewerReportName(), file);
        pagesAsPng(printed, file.chopped(4));
        const QStringList lines = linesOf(printed);
        const QString all = flat(printed);
        // "VAT INVOICE" comes from the bill type 1 given above, and the summary from its setting.
        // Both are switched the other way further down.
        for (const char* text : {"PURCHASE RETURN", "VAT INVOICE", "Gupta's Wholesale", "Return No.: 3",
                                 "Previous Balance: 100.00 Dr", "Net Balance: 150.00 Dr", "Summary by Item Group"})
            EXPECT_TRUE(all.contains(QString::fromUtf8(text))) << text << "\n" << all.toStdString();
        EXPECT_TRUE(all.contains(AmountInWords(money("150.00"))));
        EXPECT_FALSE(lineWith(lines, {QStringLiteral("Kissan's Tomato Ketchup"), QStringLiteral("44.44"), QStringLiteral("5.56")}).isEmpty())
            << all.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("Damaged"))); // printed as stored, no label
        // The same item prints with its "Brand" label on sale and purchase bills. On this layout
        // the description stands alone.
        EXPECT_FALSE(all.contains(QStringLiteral("Brand :")));
        EXPECT_FALSE(lineWith(lines, {QStringLiteral("Net Amount"), QStringLiteral("50.00")}).isEmpty());
        EXPECT_FALSE(lineWith(lines, {QStringLiteral("Amount"), QStringLiteral("44.44")}).isEmpty());
    }
    // A retail return, the voucher number hidden, no summary.
    db().execute(QStringLiteral("UPDATE PurchaseRtnDetail SET BillType = NULL WHERE T_ID = ?"), {t});
    // The bill type was changed by a direct statement, so the data is refreshed before the next
    // print reads it. An empty bill type counts as retail.
    refresh();
    App().PrinterType = 0;
    // Hides the return's number as well, although the setting is the one used for bill numbers on
    // sales.
    App().ShowBillNoInReport = 0;
    App().ShowSaleSummaryInBill = 0;
    ASSERT_TRUE(PrintPurchaseReturnBill(t, false).ok);
    const QString all = flat(printed);
    EXPECT_TRUE(all.contains(QStringLiteral("RETAIL INVOICE")));
    EXPECT_FALSE(all.contains(QStringLiteral("Return No.")));
    EXPECT_FALSE(all.contains(QStringLiteral("Summary by Item Group")));
}

TEST_F(BillPrintTest, SaleReturnPrintsItsGoodsInLinesAndTheirSummary)
{
    App().ShowOldBalanceSale = 1;
    App().ShowSaleSummaryInBill = 1;
    // The customer owes 150.00 from a sale; the return credits 50.00.
    postVoucher(4, 1, QStringLiteral("Sale on account"), {{buyer, money("150.00"), {}, QString()}, {2, {}, money("150.00"), QString()}});
    // The lines come to 30.00 + 1.20 + 17.60 + 1.20 = 50.00. The cess of 1.20 is not 1% of 17.60;
    // it is a chosen amount and is posted as it stands.
    Bill b;
    b.type = 9;
    b.vNo = 2;
    b.party = buyer;
    b.lines = {{rice, QStringLiteral("Kg"), QStringLiteral("Returned unopened"), money("20.00"), 1.5, money("30.00"), 0, 0,
                {{Vat4, money("1.20")}}, {}},
               {shirt, QStringLiteral("Pcs"), QString(), money("17.60"), 1, money("17.60"), 0, 0, {{Cess1, money("1.20")}},
                {{QStringLiteral("Field1"), QStringLiteral("Blue")}}}};
    ASSERT_EQ(b.total(), money("50.00"));
    const int t = post(b);

    for (int printerType : {0, 1}) {
        // Only the printer type changes. Both layouts have to show the same balances, lines and
        // taxes, so the checks are shared and only the file name differs.
        App().PrinterType = printerType;
        const PrintResult r = PrintSaleReturnBill(t, false);
        ASSERT_TRUE(r.ok) << r.message().toStdString();
        const QString file = printerType ? QStringLiteral("dSaleRtn.rpt") : QStringLiteral("SaleRtn.rpt");
        EXPECT_EQ(ViewerReportName(), file);
        pagesAsPng(printed, file.chopped(4));
        const QStringList lines = linesOf(printed);
        const QString all = flat(printed);
        // The return credits the customer, so the balance falls: 150.00 Dr before it and 100.00 Dr
        // after. On a purchase return the same steps raise the supplier's debit.
        for (const char* text : {"SALE RETURN", "RETAIL INVOICE", "O'Brien & Sons", "Previous Balance: 150.00 Dr",
                                 "Net Balance: 100.00 Dr", "Returned unopened"})
            EXPECT_TRUE(all.contains(QString::fromUtf8(text))) << text << "\n" << all.toStdString();
        EXPECT_TRUE(all.contains(AmountInWords(money("100.00"))));
        EXPECT_FALSE(lineWith(lines, {QStringLiteral("Basmati Rice"), QStringLiteral("30.00"), QStringLiteral("1.20")}).isEmpty())
            << all.toStdString();
        EXPECT_FALSE(lineWith(lines, {QStringLiteral("Cotton Shirt"), QStringLiteral("17.60")}).isEmpty());
        EXPECT_FALSE(lineWith(lines, {QStringLiteral("VAT 4%"), QStringLiteral("1.20")}).isEmpty());
        EXPECT_FALSE(lineWith(lines, {QStringLiteral("Cess 1%"), QStringLiteral("1.20")}).isEmpty());
        EXPECT_FALSE(lineWith(lines, {QStringLiteral("Net Amount"), QStringLiteral("50.00")}).isEmpty());
        // The summary sums the return's own goods-in lines and their taxes.
        EXPECT_FALSE(lineWith(lines, {QStringLiteral("Amount"), QStringLiteral("47.60")}).isEmpty()) << all.toStdString();
    }
    // The summary rows themselves: per group the amount, then each tax.
    Recordset& summary = DataEnv().rs(QStringLiteral("GetSaleRtnItemGroupAmount"));
    // Both items are in the group General, so there is one row for the goods and one for each of
    // the two taxes. The count is asserted first because the loop reads three rows by index.
    ASSERT_EQ(summary.RecordCount(), 3);
    // Goods come first and the taxes follow by name, so cess stands before VAT although the rice
    // line, which has the VAT, was posted first.
    const QStringList types = {QStringLiteral("Amount"), QStringLiteral("Cess 1%"), QStringLiteral("VAT 4%")};
    // 47.60 is 30.00 + 17.60, the goods without tax. The two taxes are equal, so the type names
    // above are what tells their rows apart.
    const Currency sums[] = {money("47.60"), money("1.20"), money("1.20")};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(summary.valueAt(i, summary.fieldIndex(u"Name")).toString(), QStringLiteral("General"));
        EXPECT_EQ(summary.valueAt(i, summary.fieldIndex(u"Type")).toString(), types[i]);
        EXPECT_EQ(summary.valueAt(i, summary.fieldIndex(u"Amount")).value<Currency>(), sums[i]) << i;
    }
}

// --------------------------------------------------------------- release memo

TEST_F(BillPrintTest, ReleaseMemoPrintsTitleNotesAndLines)
{
    // Both notes are plain settings, and the memo has to print them word for word next to the
    // lines of the bill.
    App().stReleaseMemo = QStringLiteral("Goods released against payment in full.");
    App().stReleaseMemoText3 = QStringLiteral("Subject to Ludhiana jurisdiction.");
    const int retail = post(saleBill(buyer));
    // The second bill differs in number and bill type only. What changes between the two memos is
    // therefore due to the bill type and to the number setting changed before the second print.
    Bill vat = saleBill(buyer);
    vat.vNo = 19;
    vat.billType = 1;
    const int vatBill = post(vat);

    ASSERT_TRUE(PrintReleaseMemo(retail, false).ok);
    EXPECT_EQ(ViewerReportName(), QStringLiteral("ReleaseMemo.rpt"));
    pagesAsPng(printed, QStringLiteral("ReleaseMemo"));
    {
        const QStringList lines = linesOf(printed);
        const QString all = flat(printed);
        // Upper and lower case count in these searches: the retail memo is titled "Release Memo",
        // while the VAT bill further down must show "RELEASE MEMO".
        for (const char* text : {"Release Memo", "O'Brien & Sons", "Memo No.: 17", "Goods released against payment in full.",
                                 "Subject to Ludhiana jurisdiction.", "Brand : 1 kg bottle", "Colour : Red"})
            EXPECT_TRUE(all.contains(QString::fromUtf8(text))) << text << "\n" << all.toStdString();
        EXPECT_FALSE(all.contains(QStringLiteral("Buyer's TIN")));
        // The memo has a tax column too: the rice row must hold its amount and its 4% tax of 34.20
        // on one line.
        EXPECT_FALSE(lineWith(lines, {QStringLiteral("Basmati Rice"), QStringLiteral("855.00"), QStringLiteral("34.20")}).isEmpty());
        EXPECT_FALSE(lineWith(lines, {QStringLiteral("Kissan's Tomato Ketchup"), QStringLiteral("360.00")}).isEmpty());
        EXPECT_FALSE(lineWith(lines, {QStringLiteral("Cotton Shirt"), QStringLiteral("999.98")}).isEmpty());
        EXPECT_FALSE(lineWith(lines, {QStringLiteral("VAT 12.5%"), QStringLiteral("170.00")}).isEmpty());
        EXPECT_FALSE(lineWith(lines, {QStringLiteral("Invoice Amount"), QStringLiteral("2464.18")}).isEmpty());
    }
    // A VAT bill keeps the layout's own title and shows the buyer's TIN.
    App().ShowBillNoInReport = 0;
    ASSERT_TRUE(PrintReleaseMemo(vatBill, false).ok);
    const QString all = flat(printed);
    EXPECT_TRUE(all.contains(QStringLiteral("RELEASE MEMO"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Buyer's TIN: 03987654321")));
    EXPECT_FALSE(all.contains(QStringLiteral("Memo No.")));
    EXPECT_TRUE(all.contains(QStringLiteral("04-May-2026")));
}

// A company address in Hindi and in Punjabi prints in the Noto fonts of
// those scripts, on the sale bill and on the half-page pharmacy bill.
TEST_F(BillPrintTest, AddressesInIndianScriptsPrint)
{
    // Set before the print and not before the posting for any reason of data: the heading is taken
    // from the settings, and the bill's own rows do not hold the address.
    App().CompanyAddress1 = kHindiAddress;
    App().CompanyAddress2 = kPunjabiAddress;
    const int t = post(saleBill(buyer));
    struct Case {
        const char* layout;
        std::function<PrintResult()> print;
    } cases[] = {
        {"Sale.rpt", [t] { return PrintSaleBill(t, false, false); }},
        {"SaleMedicalNotFullPage.rpt", [t] { App().MedicalBillNotFullPage = 1; return PrintMedicalSaleBill(t, false); }},
    };
    // The pharmacy layout prints the same ordinary sale bill here, so its items need no batch or
    // pack. The second print function sets the half-page switch itself just before it prints.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.layout);
        ASSERT_TRUE(printsAs(k.layout, k.print, QStringLiteral("Indian-") + QString::fromLatin1(k.layout).chopped(4)));
        // The helper returns the scripts it did not find in the PDF, so an empty text means that
        // both addresses are there.
        EXPECT_EQ(missingIndianScripts(printed), QString());
        EXPECT_TRUE(flat(printed).contains(QStringLiteral("Sharma's Traders")));
    }
}

// ---------------------------------------------------------- pharmacy sale bill

class MedicalBillTest : public BillPrintTest {
protected:
    void SetUp() override
    {
        // The base fixture opens the company and adds the tax types and parties first; the
        // medicines are then added to it.
        BillPrintTest::SetUp();
        para = item(QStringLiteral("Paracetamol 500mg"), QStringLiteral("Strip"));
        vitamin = item(QStringLiteral("Vitamin C Chewable"), QStringLiteral("Strip"));
        syrup = item(QStringLiteral("D'Cold Cough Syrup"), QStringLiteral("Btl"));
        glucose = item(QStringLiteral("Glucose-D"), QStringLiteral("Pkt"));
        // Item, description, pack and maximum price. Glucose has an empty description, and the
        // other three texts differ from the item names, so a mixed-up column would show.
        const std::tuple<int, const char*, const char*, const char*> details[] = {
            {para, "Crocin", "10x10", "25.00"}, {vitamin, "Limcee", "15 tab", "45.00"},
            {syrup, "Cold relief", "100 ml", "80.00"}, {glucose, "", "500 g", "65.00"}};
        for (const auto& [no, desc, packing, mrp] : details)
            db().execute(QStringLiteral("UPDATE Item SET Description = ?, Packing = ?, MRP = ? WHERE Item_No = ?"),
                         {QString::fromUtf8(desc), QString::fromUtf8(packing), QVariant::fromValue(money(mrp)), no});
        // The batch belongs to the paracetamol, and its number 1 is the one that pharmacyBill()
        // puts on that item's line. The other lines use 0, which means no batch.
        db().execute(QStringLiteral("INSERT INTO Batch (ID, ItemId, Name, Expiry) VALUES (1, ?, 'B2231', '2027-03-31')"),
                     {para});
        refresh();
    }

    // Tax free, first payable type, second payable type, and a type that is not payable.
    Bill pharmacyBill(int party) const
    {
        // One line for each place a line can go: VAT 4%, no tax, VAT 12.5% with cess, and cess
        // alone. The paracetamol also has one free strip and a batch, so those columns are filled
        // on one line only.
        Bill b;
        b.type = 1;
        b.vNo = 31;
        b.party = party;
        b.lines = {{para, QStringLiteral("Strip"), QString(), money("18.50"), 2, money("37.00"), 1, 1, {{Vat4, money("1.48")}}, {}},
                   {vitamin, QStringLiteral("Strip"), QString(), money("45.00"), 1, money("45.00"), 0, 0, {}, {}},
                   {syrup, QStringLiteral("Btl"), QString(), money("72.00"), 1, money("72.00"), 0, 0,
                    {{Vat125, money("9.00")}, {Cess1, money("0.72")}}, {}},
                   {glucose, QStringLiteral("Pkt"), QString(), money("60.00"), 1, money("60.00"), 0, 0, {{Cess1, money("0.60")}}, {}}};
        return b; // 214.00 goods, 11.80 tax: 225.80
    }

    // The four lines twice, with freight, a discount, a surcharge and a
    // round-off on the bill: 486.00.
    Bill eightLineBill(int party) const
    {
        Bill b = pharmacyBill(party);
        // The lines are copied first, because inserting a vector's own elements into itself can
        // leave the source iterators invalid while it grows.
        const std::vector<BillLine> four = b.lines;
        b.lines.insert(b.lines.end(), four.begin(), four.end());
        // Twice 225.80 is 451.60; with 50.00 freight, -20.00 discount, 5.00 surcharge and -0.60
        // round-off that makes 486.00.
        b.otherTaxes = {{Freight, money("50.00")}, {Discount, money("-20.00")}};
        b.surcharge = money("5.00");
        b.roundOff = money("-0.60");
        return b;
    }

    int para = 0, vitamin = 0, syrup = 0, glucose = 0;
};

// Checks the pharmacy bill twice: first the rows of the work table that the layout reads, where an
// empty column can be told from a zero, and then the printed page with its totals.
TEST_F(MedicalBillTest, LinesGoToTheirTaxColumnsWithColumnTaxTotals)
{
    App().BillText = QStringLiteral("Medicines once sold are not taken back.");
    const Bill b = pharmacyBill(buyer);
    ASSERT_EQ(b.total(), money("225.80"));
    const int t = post(b);

    const PrintResult r = PrintMedicalSaleBill(t, false);
    ASSERT_TRUE(r.ok) << r.message().toStdString();
    EXPECT_EQ(ViewerReportName(), QStringLiteral("SaleMedical.rpt"));
    pagesAsPng(printed, QStringLiteral("SaleMedical"));

    // The work table: one row per line, the amount in exactly one column.
    Recordset& work = DataEnv().rs(QStringLiteral("ReportTemplate"));
    ASSERT_EQ(work.RecordCount(), 4);
    // Reads one cell of the work table by row, counted from 0, and by column name.
    auto at = [&](int row, const char* col) { return work.valueAt(row, work.fieldIndex(QString::fromLatin1(col))); };
    const char* amountColumns[] = {"NField6", "NField7", "NField8", "NField9"};
    // Indexes into `amountColumns`: 0 is tax free, 1 the first payable type, 2 the second and 3
    // all others. The paracetamol with VAT 4% therefore lands in NField8, and the glucose with
    // cess only in NField9.
    const int expectedColumn[] = {2, 0, 1, 3}; // VAT 4% is the second payable type, VAT 12.5% the first
    const double amounts[] = {37.00, 45.00, 72.00, 60.00};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(at(row, "NField1").toInt(), row + 1);
        for (int c = 0; c < 4; ++c) {
            // The other three columns have to be null and not zero, so that nothing is printed in
            // them.
            if (c == expectedColumn[row])
                EXPECT_DOUBLE_EQ(at(row, amountColumns[c]).toDouble(), amounts[row]) << row;
            else
                EXPECT_TRUE(at(row, amountColumns[c]).isNull()) << row << " " << amountColumns[c];
        }
    }
    EXPECT_EQ(at(0, "SField1").toString(), QStringLiteral("Crocin"));
    EXPECT_EQ(at(0, "SField3").toString(), QStringLiteral("10x10"));
    EXPECT_EQ(at(0, "SField4").toString(), QStringLiteral("B2231"));
    // 25.00 is the maximum price from the item, not the rate of 18.50 at which it was sold. The
    // check after it is for the one free strip.
    EXPECT_DOUBLE_EQ(at(0, "NField4").toDouble(), 25.00);
    EXPECT_DOUBLE_EQ(at(0, "NField3").toDouble(), 1);
    // A line in the last column carries its rate as a mark, here 1 for the cess of 1%, because
    // that column has no single rate in its caption.
    EXPECT_EQ(at(3, "SField5").toString(), QStringLiteral("'@1"));
    EXPECT_TRUE(at(1, "SField4").toString().isEmpty());

    const QStringList lines = linesOf(printed);
    const QString all = flat(printed);
    // The formula itself has two blanks on each side of the text. They are squeezed to one in
    // `flat`, so the print is searched for "= VAT/RETAIL INVOICE =".
    EXPECT_EQ(CurrentReport()->formulaText(QStringLiteral("VoucherType")), QStringLiteral("=  VAT/RETAIL INVOICE  ="));
    for (const char* text : {"= VAT/RETAIL INVOICE =", "O'Brien & Sons", "14, Civil Lines", "03987654321", "Bill No.: 31",
                             "04/05/26", "TAXFREE", "VAT 12.5%", "VAT 4%", "Other", "Medicines once sold are not taken back."})
        EXPECT_TRUE(all.contains(QString::fromUtf8(text))) << text << "\n" << all.toStdString();
    EXPECT_FALSE(lineWith(lines, {QStringLiteral("Paracetamol 500mg"), QStringLiteral("10x10"), QStringLiteral("B2231"),
                                  QStringLiteral("25.00"), QStringLiteral("18.50"), QStringLiteral("37.00")})
                     .isEmpty())
        << all.toStdString();
    EXPECT_FALSE(lineWith(lines, {QStringLiteral("Vitamin C Chewable"), QStringLiteral("45.00")}).isEmpty());
    EXPECT_FALSE(lineWith(lines, {QStringLiteral("D'Cold Cough Syrup"), QStringLiteral("72.00")}).isEmpty());
    EXPECT_FALSE(lineWith(lines, {QStringLiteral("Glucose-D"), QStringLiteral("60.00")}).isEmpty());
    // Column totals, the tax of each column (a line's first tax chooses its
    // column; its further taxes count with the other taxes), the bill amount.
    EXPECT_FALSE(lineWith(lines, {QStringLiteral("Total"), QStringLiteral("45.00"), QStringLiteral("72.00"),
                                  QStringLiteral("37.00"), QStringLiteral("60.00")})
                     .isEmpty())
        << all.toStdString();
    // The last figure is 0.72 + 0.60 = 1.32: the syrup's cess counts with the other taxes although
    // its 72.00 stands in the VAT 12.5% column. 9.00 + 1.48 + 1.32 gives the whole tax of 11.80.
    EXPECT_FALSE(lineWith(lines, {QStringLiteral("Tax"), QStringLiteral("9.00"), QStringLiteral("1.48"), QStringLiteral("1.32")}).isEmpty())
        << all.toStdString();
    EXPECT_FALSE(lineWith(lines, {QStringLiteral("Bill Amount"), QStringLiteral("225.80")}).isEmpty());
    EXPECT_TRUE(all.contains(AmountInWords(money("225.80"))));
}

TEST_F(MedicalBillTest, ShortPageBalanceAndDateSettings)
{
    // The settings are made before the posting, but they only matter for the print. The full-page
    // test leaves them at their defaults, so the two tests cover both sides.
    App().MedicalBillNotFullPage = 1;
    App().ShowOldBalanceSale = 1;
    App().ShowDateInSaleInvoice = 0;
    // Only one payable tax type: the second column keeps the layout's caption.
    db().execute(QStringLiteral("UPDATE TAXTYPE SET TaxPayable = 0 WHERE ID = ?"), {int(Vat4)});
    const int t = post(pharmacyBill(buyer));
    // Something fills the shared work table first; the bill empties it.
    Recordset& work = DataEnv().table(QStringLiteral("ReportTemplate"));
    // This row stands for what another report may have left behind. If the bill did not empty the
    // table, the row count after the print would be 5 and the row would print as a medicine.
    work.AddNew();
    work.setValue(u"SField1", QStringLiteral("day book row"));
    work.Update();

    ASSERT_TRUE(PrintMedicalSaleBill(t, false).ok);
    EXPECT_EQ(ViewerReportName(), QStringLiteral("SaleMedicalNotFullPage.rpt"));
    pagesAsPng(printed, QStringLiteral("SaleMedicalNotFullPage"));
    EXPECT_EQ(DataEnv().rs(QStringLiteral("ReportTemplate")).RecordCount(), 4);
    const PdfInfo info = pdfInfo(printed);
    // The height is given in twips, 20 to the point: 8419 / 20 is 420.95 points, half the height
    // of an A4 page.
    EXPECT_NEAR(info.heightPt, 8419 / 20.0, 1);
    EXPECT_EQ(info.pages, 1);
    const QStringList lines = linesOf(printed);
    const QString all = flat(printed);
    EXPECT_FALSE(all.contains(QStringLiteral("04/05/26")));
    EXPECT_TRUE(all.contains(QStringLiteral("Tax II"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Previous Balance: 0.00 Dr")));
    // The bill is the buyer's only entry, so the net balance equals the bill and the previous one
    // is 225.80 - 225.80 = 0.00, which still prints with "Dr".
    EXPECT_TRUE(all.contains(QStringLiteral("Net Balance: 225.80 Dr")));
    EXPECT_TRUE(all.contains(AmountInWords(money("225.80"))));
    EXPECT_TRUE(all.contains(QStringLiteral("Net Balance in words:")));
    // The VAT 4% line now falls into the other column with its rate; the
    // syrup's cess counts there too.
    EXPECT_FALSE(lineWith(lines, {QStringLiteral("Tax"), QStringLiteral("9.00"), QStringLiteral("2.80")}).isEmpty())
        << all.toStdString();
    // The mark shows the rate of 4% because the line has lost its own column. The tax of the last
    // column is now 1.48 + 0.72 + 0.60 = 2.80.
    EXPECT_TRUE(all.contains(QStringLiteral("'@4"))) << all.toStdString();
    EXPECT_FALSE(lineWith(lines, {QStringLiteral("Bill Amount"), QStringLiteral("225.80")}).isEmpty());
}

// ----------------------------------------------------------------- failures

TEST_F(BillPrintTest, FailuresStopThePrintWithAMessage)
{
    // All cases use this one document, and the damage adds up from case to case: a layout, a row
    // and a table are lost in turn. A new case has to fit what the earlier ones have already
    // broken.
    const int t = post(saleBill(buyer));
    struct Case {
        const char* what;
        // Breaks one thing that the print needs. It does nothing in the second case, where the
        // transaction number itself is the wrong part.
        std::function<void()> spoil;
        std::function<PrintResult()> print;
        // The start of the message. The failing query gives only the part up to the colon, because
        // the rest is the text of the database error.
        const char* message;
    } cases[] = {
        {"missing layout", [] { QFile::remove(AppFolder::reportsDir() + QStringLiteral("/Sale.rpt")); },
         [t] { return PrintSaleBill(t, false, true); }, "Cannot print \"Sale.rpt\": the report file does not exist."},
        {"no such document", [] {}, [] { return PrintPurchaseBill(999, false); },
         "Cannot print \"Purchase.rpt\": there is no document with transaction 999."},
        {"no detail row", [t] { DataEnv().Connection1().execute(QStringLiteral("DELETE FROM SaleDetail WHERE T_ID = ?"), {t}); },
         [t] { return PrintReleaseMemo(t, false); }, "Cannot print \"ReleaseMemo.rpt\": the document has no SaleDetail row."},
        {"failing query",
         [] { DataEnv().Connection1().execute(QStringLiteral("ALTER TABLE OtherTax RENAME TO OtherTaxGone")); },
         [t] { return PrintMedicalSaleBill(t, false); }, "Cannot print \"SaleMedical.rpt\": "},
    };
    for (const auto& c : cases) {
        QFile::remove(printed);
        // Emptied for each case so that the count below covers this print alone.
        Messages::clearLog();
        c.spoil();
        refresh();
        const PrintResult r = c.print();
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_TRUE(r.message().startsWith(QString::fromUtf8(c.message))) << c.what << ": " << r.message().toStdString();
        // One failure gives exactly one message, even in the first case, which asks for all
        // copies. The text shown to the user is the same as the one in the result.
        ASSERT_EQ(messages->texts().size(), 1) << c.what;
        EXPECT_EQ(messages->texts().first(), r.message()) << c.what;
        // The old file was removed before the print, so a PDF found here would have been written
        // by the print that failed.
        EXPECT_FALSE(QFile::exists(printed)) << c.what;
    }
}

TEST_F(BillPrintTest, NamedFieldsMissingFromALayoutAreSkippedButNumberedOnesStop)
{
    // The test edits the layout as JSON and prints the same bill twice: first without two named
    // formulas, which must go unnoticed, and then without objects that the print code addresses by
    // number, which must stop it.
    const int t = post(saleBill(buyer));
    const QString path = AppFolder::reportsDir() + QStringLiteral("/Sale.rpt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray layout = f.readAll();
    f.close();

    // Without the Area and copy caption formulas and the objects showing them.
    QJsonObject root = QJsonDocument::fromJson(layout).object();
    QJsonArray formulas;
    for (const QJsonValue& v : root.value(QStringLiteral("formulas")).toArray()) {
        // An entry of the list may be an object with a name or a plain string that is the name
        // itself, and both forms are handled.
        const QString name = v.isObject() ? v.toObject().value(QStringLiteral("name")).toString() : v.toString();
        if (name != QStringLiteral("Area") && name != QStringLiteral("InvoiceCopyType"))
            formulas.append(v);
    }
    // Makes sure that both formulas were found and dropped. If a layout renamed one, the rest of
    // the test would prove nothing.
    ASSERT_EQ(formulas.size(), root.value(QStringLiteral("formulas")).toArray().size() - 2);
    root.insert(QStringLiteral("formulas"), formulas);
    QJsonArray sections = root.value(QStringLiteral("sections")).toArray();
    for (int i = 0; i < sections.size(); ++i) {
        // Qt's JSON objects are values, so this is a copy. The changed section has to be written
        // back into the array, and the array into the root, before it is saved.
        QJsonObject s = sections[i].toObject();
        QJsonArray kept;
        for (const QJsonValue& o : s.value(QStringLiteral("objects")).toArray())
            if (o.toObject().value(QStringLiteral("name")) != QStringLiteral("fmlArea") &&
                o.toObject().value(QStringLiteral("name")) != QStringLiteral("fmlCopyType"))
                kept.append(o);
        s.insert(QStringLiteral("objects"), kept);
        sections[i] = s;
    }
    root.insert(QStringLiteral("sections"), sections);
    // An ASSERT inside the lambda only leaves the lambda. The test itself goes on and would then
    // print the layout as it was before.
    auto save = [&](const QJsonObject& o) {
        QFile w(path);
        ASSERT_TRUE(w.open(QIODevice::WriteOnly | QIODevice::Truncate));
        w.write(QJsonDocument(o).toJson());
    };
    save(root);
    const PrintResult quiet = PrintSaleBill(t, false, false);
    ASSERT_TRUE(quiet.ok) << quiet.message().toStdString();
    // A field that is missing by name must be passed over silently: the print succeeds and no
    // message is logged either.
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_TRUE(flat(printed).contains(QStringLiteral("2464.18")));

    // A retail bill hides objects 1 and 2 of section 12: a layout without them stops.
    QJsonObject s12 = sections[11].toObject();
    s12.insert(QStringLiteral("objects"), QJsonArray());
    // Sections are counted from 1 in the print code and from 0 in the array, so index 11 is
    // section 12. It stays in the layout but has no objects left.
    sections[11] = s12;
    root.insert(QStringLiteral("sections"), sections);
    save(root);
    QFile::remove(printed);
    const PrintResult stopped = PrintSaleBill(t, false, false);
    EXPECT_FALSE(stopped.ok);
    EXPECT_TRUE(stopped.message().contains(QStringLiteral("has no object 1"))) << stopped.message().toStdString();
    // The message appears once and matches the result, and the removed PDF is not written again.
    EXPECT_EQ(messages->texts(), QStringList{stopped.message()});
    EXPECT_FALSE(QFile::exists(printed));
}

TEST_F(BillPrintTest, LongBillRepeatsNumberAndCaptionsOnEveryPage)
{
    App().billoptional1 = QStringLiteral("Subject to Ludhiana jurisdiction");
    App().billoptional3 = QStringLiteral("Deals in rice, pulses & spices");
    Bill b = saleBill(buyer);
    b.lines.clear();
    b.otherTaxes.clear();
    b.surcharge = Currency();
    // Seventy lines of 10.01 with 0.40 tax each make 700.70 + 28.00 = 728.70, and they are too
    // many for one page. The bill's other taxes and surcharge are cleared so that nothing else
    // counts.
    for (int i = 1; i <= 70; ++i)
        b.lines.push_back({rice, QStringLiteral("Kg"), QStringLiteral("Lot %1").arg(i), money("10.01"), 1, money("10.01"), 0, 0,
                           {{Vat4, money("0.40")}}, {}});
    const int t = post(b);
    ASSERT_TRUE(PrintSaleBill(t, false, false).ok);
    pagesAsPng(printed, QStringLiteral("Sale-Long"));
    const QStringList pages = pdfPages(printed);
    // The exact number of pages is left open, as it depends on the layout's row height. What
    // matters is that there is a second page.
    ASSERT_GE(pages.size(), 2);
    for (int p = 0; p < pages.size(); ++p) {
        const QString page = pages[p].simplified();
        EXPECT_TRUE(page.contains(QStringLiteral("Invoice No.: 17"))) << p;
        // The whole caption row is matched as one text, so the order of the columns is checked
        // along with their presence.
        EXPECT_TRUE(page.contains(QStringLiteral("S.No Particulars Qty Unit Rate Amount Tax Tax Amt"))) << p << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages.size()))) << p;
    }
    const QString first = pages.first().simplified();
    EXPECT_TRUE(first.contains(QStringLiteral("Subject to Ludhiana jurisdiction")));
    EXPECT_TRUE(first.contains(QStringLiteral("Deals in rice, pulses & spices")));
    // The optional heading lines belong to the first page only, whereas number and column captions
    // are repeated.
    EXPECT_FALSE(pages.last().simplified().contains(QStringLiteral("Subject to Ludhiana")));
    const QString all = flat(printed);
    for (int i = 1; i <= 70; ++i)
        EXPECT_TRUE(all.contains(QStringLiteral("Lot %1 ").arg(i))) << i;
    // The totals belong at the end of the bill, so they are looked for on the last page and not in
    // the whole text.
    EXPECT_TRUE(pages.last().simplified().contains(QStringLiteral("Goods Value 700.70")));
    EXPECT_TRUE(pages.last().simplified().contains(QStringLiteral("Net Amount 728.70")));
    EXPECT_TRUE(all.contains(AmountInWords(money("728.70"))));
}

// ------------------------------------------------------ printed figures add up

// The amounts printed after a caption on its line (the first line that has it).
std::vector<Currency> amountsAfter(const QStringList& lines, const QString& caption)
{
    // Matches a figure with exactly two decimals. The signs around it rule out the tail of a
    // longer number and a rate such as 12.50%, so "VAT 12.5% 170.00" yields 170.00 only.
    static const QRegularExpression amount(QStringLiteral("(?<![\\d.])-?\\d+\\.\\d\\d(?![\\d%])"));
    // The caption has to stand between blanks or at an end of the line, so "Total" is not found
    // inside "Subtotal". Escaping it lets a caption contain characters that mean something in a
    // pattern.
    const QRegularExpression at(QStringLiteral("(^|\\s)") + QRegularExpression::escape(caption) + QStringLiteral("(\\s|$)"));
    for (const QString& l : lines) {
        const auto m = at.match(l);
        if (!m.hasMatch())
            continue;
        std::vector<Currency> out;
        // Up to the next caption of words: the amounts of this caption only.
        const QString rest = l.mid(m.capturedEnd());
        for (auto it = amount.globalMatch(rest); it.hasNext();) {
            const auto a = it.next();
            // For a line "Freight 50.00 Discount -20.00" and the caption Freight, letters stand
            // before the second figure, so only 50.00 is returned. "Tax 9.00 1.48 1.32" has none
            // in between and returns all three.
            if (rest.left(a.capturedStart()).contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
                break;
            out.push_back(*Currency::parse(a.captured()));
        }
        // Only the first line with the caption is used, even if it holds no amount. The result is
        // empty then, as it is when the caption is not found at all.
        return out;
    }
    return {};
}

// A pharmacy bill of eight lines with freight, a discount, a surcharge and a
// round-off prints every amount its total is made of, on each layout that
// prints it, so that the printed figures add up to the printed bill amount;
// the half-page layout holds it on one half page.
TEST_F(MedicalBillTest, PrintedFiguresAddUpToTheBillAmount)
{
    const Bill b = eightLineBill(buyer);
    ASSERT_EQ(b.total(), money("486.00"));
    const int t = post(b);

    // The captions that make up a pharmacy bill. The columns of Total give 90.00 + 144.00 + 74.00
    // + 120.00 = 428.00 and those of Tax 18.00 + 2.96 + 2.64 = 23.60.
    const QStringList medical{QStringLiteral("Total"),   QStringLiteral("Tax"),       QStringLiteral("Freight"),
                              QStringLiteral("Discount"), QStringLiteral("Surcharge"), QStringLiteral("Round Off")};
    // The other two layouts print goods and item taxes as single figures, 428.00 and 23.60. This
    // local name hides the fixture's saleBill() for the rest of the test.
    const QStringList saleBill{QStringLiteral("Goods Value"), QStringLiteral("Tax on Items"), QStringLiteral("Freight"),
                               QStringLiteral("Discount"),    QStringLiteral("Surcharge"),    QStringLiteral("Round Off")};
    struct Case {
        const char* layout;
        // The pharmacy cases set the half-page switch themselves, so the outcome does not depend
        // on the order of the cases.
        std::function<PrintResult()> print;
        QStringList parts; // captions whose amounts make up the total
        const char* total;
        bool halfPage;
    } cases[] = {
        {"SaleMedical.rpt", [&] { App().MedicalBillNotFullPage = 0; return PrintMedicalSaleBill(t, false); }, medical,
         "Bill Amount", false},
        {"SaleMedicalNotFullPage.rpt", [&] { App().MedicalBillNotFullPage = 1; return PrintMedicalSaleBill(t, false); },
         medical, "Bill Amount", true},
        {"ReleaseMemo.rpt", [&] { return PrintReleaseMemo(t, false); }, saleBill, "Invoice Amount", false},
        {"Sale.rpt", [&] { return PrintSaleBill(t, false, false); }, saleBill, "Net Amount", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.layout);
        ASSERT_TRUE(printsAs(k.layout, k.print, QStringLiteral("AddsUp-") + QString::fromLatin1(k.layout).chopped(4)));
        // Compatibility forms: the printed "ff" of "Round Off" is one ligature.
        const QStringList lines = linesOf(printed).join(u'\n').normalized(QString::NormalizationForm_KC).split(u'\n');
        const QString all = lines.join(u'\n');
        // Comparing with a list of one amount also fails when the figure is printed twice after
        // the caption or is missing.
        for (const auto& [caption, amount] : {std::pair{"Freight", "50.00"}, {"Discount", "-20.00"}, {"Surcharge", "5.00"},
                                              {"Round Off", "-0.60"}})
            EXPECT_EQ(amountsAfter(lines, QString::fromLatin1(caption)), std::vector<Currency>{money(amount)})
                << caption << "\n" << all.toStdString();
        Currency sum;
        for (const QString& part : k.parts) {
            const std::vector<Currency> amounts = amountsAfter(lines, part);
            // An empty result would add nothing to the sum. Reporting the missing caption here
            // explains a wrong sum further down.
            EXPECT_FALSE(amounts.empty()) << part.toStdString() << "\n" << all.toStdString();
            for (Currency a : amounts)
                sum += a;
        }
        EXPECT_EQ(amountsAfter(lines, QString::fromLatin1(k.total)), std::vector<Currency>{money("486.00")}) << all.toStdString();
        // 428.00 + 23.60 + 50.00 - 20.00 + 5.00 - 0.60 = 486.00, added up from the printed figures
        // and not from the Bill.
        EXPECT_EQ(sum, money("486.00")) << sum.toString2().toStdString() << "\n" << all.toStdString();
        const PdfInfo info = pdfInfo(printed);
        EXPECT_EQ(info.pages, 1);
        if (k.halfPage)
            EXPECT_NEAR(info.heightPt, 8419 / 20.0, 1);
        // The bill's own amounts follow one another: no blank row between
        // the last bill tax and the surcharge.
        const std::vector<PdfWord> words = pdfWords(printed);
        const PdfWord discount = findWord(words, QStringLiteral("Discount"));
        const PdfWord surcharge = findWord(words, QStringLiteral("Surcharge"));
        // A page number of 0 counts as a word that was not found, and comparing positions would
        // then mean nothing, so the test stops.
        ASSERT_GT(discount.page, 0);
        ASSERT_GT(surcharge.page, 0);
        EXPECT_GT(surcharge.yMin, discount.yMin);
        // The gap between the two words has to be smaller than the height of one word; an empty
        // row between them would make it larger.
        EXPECT_LT(surcharge.yMin - discount.yMax, discount.yMax - discount.yMin) << "a blank row after Discount";
    }
}

// The half-page bill of eight lines keeps to one half page with each of its
// optional parts on and with all of them; a pack text prints whole.
TEST_F(MedicalBillTest, HalfPageBillFitsOneHalfPageWithEachSetting)
{
    db().execute(QStringLiteral("UPDATE Item SET Packing = '200 g tub' WHERE Item_No = ?"), {glucose});
    db().execute(QStringLiteral("UPDATE Item SET Packing = '25 kg bag' WHERE Item_No = ?"), {vitamin});
    refresh();
    // Posted once, since the cases below change settings only. Without optional parts the page
    // already holds eight lines, the bill taxes, the surcharge and the round-off.
    const int t = post(eightLineBill(buyer));
    App().MedicalBillNotFullPage = 1;

    struct Case {
        const char* setting;
        // Each optional part is tried alone and then all of them together, so a failure in one
        // case tells which part takes too much room.
        bool heading, summary, balance, terms;
    } cases[] = {
        {"none", false, false, false, false},         {"heading lines", true, false, false, false},
        {"item summary", false, true, false, false},  {"balance lines", false, false, true, false},
        {"terms", false, false, false, true},         {"all", true, true, true, true},
    };
    const QString heading[] = {QStringLiteral("D.L. No. 20B/PB/1234, 21B/PB/1235"), QStringLiteral("GSTIN 03ABCDE1234F1Z5"),
                               QStringLiteral("Open 9 am to 9 pm, Sundays closed"), QStringLiteral("Free home delivery in Model Town")};
    const QString terms = QStringLiteral("Medicines once sold are not taken back. Subject to Ludhiana jurisdiction.");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.setting);
        // Each case sets all of these, also those it leaves off, so nothing carries over from the
        // case before.
        App().billoptional1 = k.heading ? heading[0] : QString();
        App().billoptional2 = k.heading ? heading[1] : QString();
        App().billoptional3 = k.heading ? heading[2] : QString();
        App().billoptional4 = k.heading ? heading[3] : QString();
        App().ShowSaleSummaryInBill = k.summary ? 1 : 0;
        App().ShowOldBalanceSale = k.balance ? 1 : 0;
        App().BillText = k.terms ? terms : QString();
        QFile::remove(printed);
        const PrintResult r = PrintMedicalSaleBill(t, false);
        ASSERT_TRUE(r.ok) << r.message().toStdString();
        pagesAsPng(printed, QStringLiteral("HalfPage-") + QString::fromLatin1(k.setting).replace(u' ', u'-'));
        const PdfInfo info = pdfInfo(printed);
        EXPECT_EQ(info.pages, 1);
        EXPECT_NEAR(info.heightPt, 8419 / 20.0, 1);
        const QStringList lines = linesOf(printed);
        const QString all = lines.join(u'\n');
        EXPECT_FALSE(lineWith(lines, {QStringLiteral("Bill Amount"), QStringLiteral("486.00")}).isEmpty()) << all.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("Authorised Signatory"))) << all.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("Page 1 of 1"))) << all.toStdString();
        // These comparisons work both ways: the part must be there when its setting is on and must
        // be gone when it is off. The last heading line is the one most likely to be pushed out,
        // so it is the one looked for.
        EXPECT_EQ(all.contains(heading[3]), k.heading) << all.toStdString();
        EXPECT_EQ(all.contains(QStringLiteral("Summary by Item Group")), k.summary) << all.toStdString();
        EXPECT_EQ(all.contains(QStringLiteral("Net Balance: 486.00 Dr")), k.balance) << all.toStdString();
        // The terms are long enough to wrap, so they are searched in the flat text and not in the
        // text with line breaks.
        EXPECT_EQ(flat(printed).contains(terms), k.terms) << all.toStdString();
        // The pack has to stand complete on the same line as its item and amount; a text that was
        // cut off or wrapped would not be found there.
        EXPECT_FALSE(lineWith(lines, {QStringLiteral("Glucose-D"), QStringLiteral("200 g tub"), QStringLiteral("60.00")}).isEmpty())
            << all.toStdString();
        EXPECT_FALSE(lineWith(lines, {QStringLiteral("Vitamin C Chewable"), QStringLiteral("25 kg bag"), QStringLiteral("45.00")})
                         .isEmpty())
            << all.toStdString();
    }
    // The full-page layout prints the packs whole too.
    App().MedicalBillNotFullPage = 0;
    QFile::remove(printed);
    ASSERT_TRUE(PrintMedicalSaleBill(t, false).ok);
    const QStringList lines = linesOf(printed);
    EXPECT_FALSE(lineWith(lines, {QStringLiteral("Glucose-D"), QStringLiteral("200 g tub")}).isEmpty());
    EXPECT_FALSE(lineWith(lines, {QStringLiteral("Vitamin C Chewable"), QStringLiteral("25 kg bag")}).isEmpty());
}

// The half-page bill of eight lines with every part a setting or the bill
// can add: four heading lines, the buyer's balance, the summary by item group
// over four groups, two lines of terms, the date, a third payable tax, bill
// taxes, surcharge and round-off. One half page holds it, every text whole.
TEST_F(MedicalBillTest, EightLinesWithEverySwitchOnFitOneHalfPage)
{
    // Entry i of the names belongs to entry i of the items. Giving each medicine its own group
    // makes the summary as long as this bill allows.
    const char* groups[] = {"Tablets", "Supplements", "Syrups", "Nutrition"};
    const int items[] = {para, vitamin, syrup, glucose};
    for (int g = 0; g < 4; ++g) {
        db().execute(QStringLiteral("INSERT INTO ItemGroup (ID, Name) VALUES (?, ?)"), {100 + g, QString::fromLatin1(groups[g])});
        db().execute(QStringLiteral("UPDATE Item SET GroupID = ? WHERE Item_No = ?"), {100 + g, items[g]});
    }
    // With cess payable there are three payable types for two columns. The third still has to
    // print under "Other", as the caption check below expects.
    db().execute(QStringLiteral("UPDATE TAXTYPE SET TaxPayable = 1 WHERE ID = ?"), {int(Cess1)});
    refresh();
    const Bill b = eightLineBill(buyer);
    const int t = post(b);
    // A reference to the live settings, so the lines below change what the print reads; the same
    // fields are used later as the texts to look for.
    AppState& a = App();
    a.MedicalBillNotFullPage = 1;
    a.billoptional1 = QStringLiteral("D.L. No. 20B/PB/1234, 21B/PB/1235");
    a.billoptional2 = QStringLiteral("GSTIN 03ABCDE1234F1Z5");
    a.billoptional3 = QStringLiteral("Open 9 am to 9 pm, Sundays closed");
    a.billoptional4 = QStringLiteral("Free home delivery in Model Town");
    a.ShowSaleSummaryInBill = 1;
    a.ShowOldBalanceSale = 1;
    a.ShowDateInSaleInvoice = 1;
    a.UseSurcharge = 1;
    a.BillText = QStringLiteral("Medicines once sold are not taken back. Please check the expiry date and the batch "
                                "number before leaving the counter. Subject to Ludhiana jurisdiction.");

    ASSERT_TRUE(printsAs("SaleMedicalNotFullPage.rpt", [t] { return PrintMedicalSaleBill(t, false); },
                         QStringLiteral("HalfPage-every-switch")));
    const PdfInfo info = pdfInfo(printed);
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.heightPt, 8419 / 20.0, 1);
    // Compatibility forms: the printed "ff" of "Round Off" is one ligature.
    const QStringList lines = linesOf(printed).join(u'\n').normalized(QString::NormalizationForm_KC).split(u'\n');
    const QString all = lines.join(u'\n');
    // Long texts such as the terms may wrap and are searched in this form, while `all` keeps the
    // lines for the failure messages and for the counts.
    const QString words = flat(printed);
    for (const QString& text : {a.billoptional1, a.billoptional2, a.billoptional3, a.billoptional4, a.BillText,
                                QStringLiteral("= VAT/RETAIL INVOICE ="), QStringLiteral("Net Balance: 486.00 Dr"),
                                QStringLiteral("Previous Balance: 0.00 Dr"), AmountInWords(money("486.00")),
                                QStringLiteral("For Sharma's Traders"), QStringLiteral("Authorised Signatory"),
                                QStringLiteral("Page 1 of 1")})
        EXPECT_TRUE(words.contains(text)) << text.toStdString() << "\n" << all.toStdString();
    EXPECT_FALSE(lineWith(lines, {QStringLiteral("O'Brien & Sons"), QStringLiteral("Bill No.: 31")}).isEmpty()) << all.toStdString();
    EXPECT_FALSE(lineWith(lines, {QStringLiteral("Date: 04/05/26")}).isEmpty()) << all.toStdString();
    EXPECT_FALSE(lineWith(lines, {QStringLiteral("TIN:"), QStringLiteral("03987654321")}).isEmpty()) << all.toStdString();
    EXPECT_FALSE(lineWith(lines, {QStringLiteral("TAXFREE"), QStringLiteral("VAT 12.5%"), QStringLiteral("VAT 4%"),
                                  QStringLiteral("Other")})
                     .isEmpty())
        << all.toStdString();
    // Every line once, each with its pack, batch and amount.
    for (int n = 1; n <= 8; ++n) {
        const BillLine& l = b.lines[size_t(n - 1)];
        QStringList cells{QString::number(n), modInventory::GetItemName(l.item), l.amount.toString2()};
        EXPECT_FALSE(lineWith(lines, cells).isEmpty()) << cells.join(u' ').toStdString() << "\n" << all.toStdString();
    }
    // The paracetamol is on the bill twice, and it alone has this pack and this batch, so each
    // text must appear exactly two times.
    EXPECT_EQ(all.count(QStringLiteral("10x10")), 2);
    EXPECT_EQ(all.count(QStringLiteral("B2231")), 2);
    // The summary: each group with its amount and its taxes.
    for (const auto& [group, amount] : {std::pair{"Tablets", "74.00"}, {"Supplements", "90.00"}, {"Syrups", "144.00"},
                                        {"Nutrition", "120.00"}})
        EXPECT_FALSE(lineWith(lines, {QString::fromLatin1(group), QStringLiteral("Amount"), QString::fromLatin1(amount)}).isEmpty())
            << group << "\n" << all.toStdString();
    // Each figure is twice the tax of a single line. Cess appears for two groups: 2 x 0.72 = 1.44
    // for the syrup and 2 x 0.60 = 1.20 for the glucose.
    for (const auto& [tax, amount] : {std::pair{"VAT 4%", "2.96"}, {"VAT 12.5%", "18.00"}, {"Cess 1%", "1.44"}, {"Cess 1%", "1.20"}})
        EXPECT_FALSE(lineWith(lines, {QString::fromLatin1(tax), QString::fromLatin1(amount)}).isEmpty())
            << tax << " " << amount << "\n" << all.toStdString();
    // The bill's own amounts, to the paisa.
    for (const auto& [caption, amount] : {std::pair{"Freight", "50.00"}, {"Discount", "-20.00"}, {"Surcharge", "5.00"},
                                          {"Round Off", "-0.60"}, {"Bill Amount", "486.00"}})
        EXPECT_EQ(amountsAfter(lines, QString::fromLatin1(caption)), std::vector<Currency>{money(amount)})
            << caption << "\n" << all.toStdString();
}

// A bill too long for one page goes on with the bill number and the party
// at the head of every later page, on both pharmacy layouts.
TEST_F(MedicalBillTest, EveryPageOfALongBillNamesTheBillAndTheParty)
{
    Bill b = pharmacyBill(buyer);
    // A separate copy, as inserting the vector's own lines into itself is not allowed. The loop
    // adds them 19 times to the first four, which makes 20 x 4 = 80 lines.
    const std::vector<BillLine> four = b.lines;
    for (int i = 0; i < 19; ++i)
        b.lines.insert(b.lines.end(), four.begin(), four.end());
    const int t = post(b); // 80 lines
    // The half page comes first and the full page second. Both must run to at least two pages, or
    // the check on later pages would not test anything.
    for (int halfPage : {1, 0}) {
        SCOPED_TRACE(halfPage);
        App().MedicalBillNotFullPage = halfPage;
        QFile::remove(printed);
        ASSERT_TRUE(PrintMedicalSaleBill(t, false).ok);
        pagesAsPng(printed, QStringLiteral("LongMedical%1").arg(halfPage));
        const QStringList pages = pdfPages(printed);
        ASSERT_GE(pages.size(), 2);
        for (int p = 0; p < pages.size(); ++p) {
            const QString page = pdfLines(pages[p]).join(u'\n');
            // Party and bill number have to be on one printed line of the page, which is stricter
            // than finding both somewhere on it.
            EXPECT_FALSE(lineWith(pdfLines(pages[p]), {QStringLiteral("O'Brien & Sons"), QStringLiteral("Bill No.: 31")}).isEmpty())
                << "page " << p + 1 << "\n" << page.toStdString();
            // The total in "Page 1 of N" is compared with the number of pages actually in the PDF.
            EXPECT_TRUE(page.contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages.size()))) << page.toStdString();
        }
        // Every line printed once, the last page ends with the bill's amount.
        EXPECT_EQ(QString(pages.join(u'\n')).count(QStringLiteral("Paracetamol 500mg")), 20);
        // 20 x 225.80 = 4516.00. It is taken from the Bill, so it follows if the lines in
        // pharmacyBill() change.
        EXPECT_TRUE(pages.last().contains(b.total().toString2()));
    }
}

