/*
 * Fills a company in a test database, posts whole documents into it and catches what the print
 * code makes of them as PDF. A test builds a Bill and hands it to post(), which writes the stock,
 * tax, ledger and detail rows and returns the transaction number for the print function. Direct
 * prints land in one file, `printed`, and previews in numbered files; linesOf(), flat() and
 * lineWith() read their text back. Because direct prints share one path, printsAs() deletes the
 * old file first. SetUp() installs print hooks that refer to the fixture object, so TearDown() has
 * to take them out again.
 */
#pragma once
// A company with the shipped bill and voucher layouts, tax types, parties and
// items, documents posted through the posting engine the way the bill and
// voucher saves post them, and prints read back from PDF.
#include "core/appstate.h"
#include "core/converters.h"
#include "platform/appfolder.h"
#include "posting/posting_fixture.h"
#include "printing/pdftools.h"
#include "printing/printframe.h"
#include "printing/reportengine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace korvana::testing {

// The text of a print, its lines with blanks squeezed, and the whole of it on one line.
inline QStringList linesOf(const QString& pdf) { return pdfLines(pdfText(pdf)); }
// Squeezing all white space to single blanks lets a test find a text that wrapped over two printed
// lines. Use linesOf() with lineWith() instead when texts have to stand on the same line.
inline QString flat(const QString& pdf) { return pdfText(pdf).simplified(); }
// The first line holding every one of the texts, or "" when none does.
inline QString lineWith(const QStringList& lines, const QStringList& texts)
{
    for (const QString& l : lines) {
        // With an empty list of texts this stays true and the first line is returned. Callers
        // judge the result by isEmpty(), so they need to ask for at least one text that is not
        // blank.
        bool all = true;
        for (const QString& t : texts)
            all = all && l.contains(t);
        if (all)
            return l;
    }
    return {};
}
// Tax types of the fixture (TAXTYPE.ID).
enum FixtureTax { Vat125 = 1, Vat4 = 2, Cess1 = 3, Freight = 4, Discount = 5 };

// Tests fill this by position in brace lists, so a new field belongs at the end, or each list has
// to change. The amount is posted as given and is not worked out from rate and quantity.
struct BillLine {
    int item = 0;
    QString unit;
    QString description;
    Currency rate;
    double quantity = 0;
    Currency amount;
    double free = 0;
    int batch = 0;
    std::vector<std::pair<int, Currency>> taxes; // tax type, amount
    std::vector<std::pair<QString, QString>> attributes; // column (Field1..), value
};

struct Bill {
    // post() chooses tables and ledger sides by this number: 1 is a sale, 5 a purchase, 9 a sale
    // return, 10 a purchase return, and 21 a quotation, which is posted like a sale.
    int type = 1;      // Trans_Type
    int vNo = 1;
    QDate date = QDate(2026, 5, 4);
    int party = 0;     // buyer, supplier or customer
    int billType = 0;  // 0 retail, 1 VAT invoice (sales and purchase returns)
    QString narration = QStringLiteral("Bill");
    std::vector<BillLine> lines;
    // Amounts carry their own sign. A discount is given as a negative amount, because total()
    // simply adds them up.
    std::vector<std::pair<int, Currency>> otherTaxes;
    Currency surcharge;
    Currency roundOff;
    QString vehicle, lrrr, transporter;

    Currency goods() const
    {
        Currency c;
        for (const auto& l : lines)
            c += l.amount;
        return c;
    }
    Currency itemTaxes() const
    {
        Currency c;
        for (const auto& l : lines)
            for (const auto& t : l.taxes)
                c += t.second;
        return c;
    }
    // For saleBill() this is 2214.98 goods + 214.20 item taxes + 5.00 surcharge + 0 round-off +
    // 50.00 freight - 20.00 discount = 2464.18.
    Currency total() const
    {
        Currency c = goods() + itemTaxes() + surcharge + roundOff;
        for (const auto& t : otherTaxes)
            c += t.second;
        return c;
    }
};

class BillPrintTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        // The shipped layouts, as the build copies them into the application folder.
        const QDir built(builtAppFolder() + QStringLiteral("/Reports"));
        // Some tests delete or rewrite a layout, so they work on copies in the reports folder and
        // the built layouts stay as they are.
        for (const QString& f : built.entryList({QStringLiteral("*.rpt")}, QDir::Files))
            QFile::copy(built.filePath(f), AppFolder::reportsDir() + u'/' + f);

        printed = out.filePath(QStringLiteral("printed.pdf"));
        SetDirectPrintFileForTests(printed);
        // The lambda keeps `this` and must not outlive the fixture; TearDown() puts a null
        // previewer in its place.
        SetReportPreviewer([this](const std::shared_ptr<Report>& r, const QString& name) {
            // The number is taken before the name is added, so the first preview is preview1.pdf.
            // A test that clears `previews` starts again at 1 and reuses the earlier file names.
            const QString pdf = out.filePath(QStringLiteral("preview%1.pdf").arg(previews.size() + 1));
            r->ExportPdf(pdf);
            previews << name;
            previewPdfs << pdf;
        });

        App().CompanyName = QStringLiteral("Sharma's Traders");
        App().CompanyAddress1 = QStringLiteral("12, Mall Road");
        App().CompanyAddress2 = QStringLiteral("Ludhiana");
        App().CompanyAddress3 = QStringLiteral("Punjab");
        App().CompanyVAT = QStringLiteral("03123456789");

        db().execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES (1, 'Model Town')"));
        // Created before the tax types, since those charged on items name it as their sale and
        // purchase ledger. Taxes on the whole bill get -1 there.
        vatLedger = ledger(QStringLiteral("VAT Payable"), QStringLiteral("Duties & Taxes"));
        for (const TaxDef& t : taxDefs())
            db().execute(QStringLiteral("INSERT INTO TAXTYPE (ID, Name, \"Value\", Fixed, OnItem, Mode, LedgerSale, "
                                        "LedgerPurchase, TaxPayable) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {t.id, QString::fromUtf8(t.name), t.rate, t.fixed, t.onItem, t.mode, t.onItem ? vatLedger : -1,
                          t.onItem ? vatLedger : -1, t.payable});
        buyer = party(QStringLiteral("O'Brien & Sons"), QStringLiteral("Sundry Debtors"), QStringLiteral("Model Town"));
        supplier = party(QStringLiteral("Gupta's Wholesale"), QStringLiteral("Sundry Creditors"), QString());
        rice = item(QStringLiteral("Basmati Rice"), QStringLiteral("Kg"));
        ketchup = item(QStringLiteral("Kissan's Tomato Ketchup"), QStringLiteral("Btl"));
        shirt = item(QStringLiteral("Cotton Shirt"), QStringLiteral("Pcs"));
        // With this label the ketchup's description "1 kg bottle" prints as "Brand : 1 kg bottle"
        // on a sale bill, while the stored text stays bare.
        db().execute(QStringLiteral("UPDATE Item SET DescLabel = 'Brand' WHERE Item_No = ?"), {ketchup});
        db().execute(QStringLiteral("INSERT INTO Attributes (ID, Name) VALUES (1, 'Colour'), (2, 'Size')"));
        // Ties the stock line columns to attribute names for the shirt: Field1 is Colour and
        // Field2 is Size. BillLine::attributes has to use these column names.
        db().execute(QStringLiteral("INSERT INTO ItemConfig (Item_No, LOVRequired, LOVID, ColumnName, AttributeID) "
                                    "VALUES (?, 0, 0, 'Field1', 1), (?, 0, 0, 'Field2', 2)"),
                     {shirt, shirt});
        refresh();
    }

    // Prints through `print` afresh into the fixture's file, as layout `layout`;
    // the pages are kept as PNG named `png` (see pagesAsPng).
    ::testing::AssertionResult printsAs(const char* layout, const std::function<PrintResult()>& print, const QString& png)
    {
        // Without this a print that wrote nothing would leave the previous PDF in place, and the
        // checks that follow would pass on old pages.
        QFile::remove(printed);
        const PrintResult r = print();
        if (!r.ok)
            return ::testing::AssertionFailure() << r.message().toStdString();
        // A print can succeed on a different layout than the settings were meant to choose, so the
        // name is compared before the pages are kept.
        if (ViewerReportName() != QLatin1String(layout))
            return ::testing::AssertionFailure() << "printed as " << ViewerReportName().toStdString();
        pagesAsPng(printed, png);
        return ::testing::AssertionSuccess();
    }

    // Undoes the process-wide print hooks and drops the current report before the base fixture is
    // taken down, so the next test starts without a file, a previewer or a report from this one.
    void TearDown() override
    {
        SetDirectPrintFileForTests({});
        SetNoPrinterForTests(false);
        SetReportPreviewer(nullptr);
        CurrentReport().reset();
        PostingTest::TearDown();
    }

    struct TaxDef {
        int id;
        const char* name;
        double rate;
        // `onItem` separates line taxes from bill taxes, and `payable` decides which types can get
        // a column of their own on the pharmacy bill. Mode is 0 for the discount alone, whose
        // amounts are passed as negative.
        int fixed, onItem, mode, payable;
    };
    static std::vector<TaxDef> taxDefs()
    {
        return {{Vat125, "VAT 12.5%", 12.5, 0, 1, 1, 1}, {Vat4, "VAT 4%", 4, 0, 1, 1, 1}, {Cess1, "Cess 1%", 1, 0, 1, 1, 0},
                {Freight, "Freight", 0, 1, 0, 1, 0}, {Discount, "Discount", 0, 1, 0, 0, 0}};
    }
    static TaxDef taxDef(int id)
    {
        for (const TaxDef& t : taxDefs())
            if (t.id == id)
                return t;
        // An unknown id yields a zeroed entry whose name is null, so the rows written by
        // addTaxRow() would have rate, mode and flags of 0.
        return {};
    }
    // One tax row of line `sn` (Tax), or of the whole bill (OtherTax) for sn 0, a copy of its type as applied.
    void addTaxRow(int t, int sn, int type, Currency amount)
    {
        const TaxDef d = taxDef(type);
        const QVariant rate = QVariant::fromValue(Currency::fromDouble(d.rate));
        // Line numbers start at 1, which leaves 0 free to mean the whole bill.
        if (sn > 0)
            db().execute(QStringLiteral("INSERT INTO Tax (T_ID, ID, Amount, SN, Mode, Fixed, \"Value\") VALUES (?, ?, ?, ?, ?, ?, ?)"),
                         {t, type, QVariant::fromValue(amount), sn, d.mode, d.fixed, rate});
        else
            db().execute(QStringLiteral("INSERT INTO OtherTax (T_ID, Amount, ID, Mode, Fixed, \"Value\") VALUES (?, ?, ?, ?, ?, ?)"),
                         {t, QVariant::fromValue(amount), type, d.mode, d.fixed, rate});
    }

    int party(const QString& name, const QString& group, const QString& area)
    {
        LedgerFields f;
        f.name = f.name1 = name;
        f.address1 = QStringLiteral("14, Civil Lines");
        f.address2 = QStringLiteral("Ludhiana");
        // This is the number that prints as "Buyer's TIN" on VAT invoices.
        f.cst = QStringLiteral("03987654321");
        const int id = modTransaction::AddLedgerWithOpening(f, group, area);
        EXPECT_GT(id, 0) << modTransaction::ErrorText().toStdString();
        return id;
    }

    // A sale bill of three lines: rice at 4%, ketchup (a described item) at
    // 12.5%, shirts (with colour and size) at 12.5% plus cess; freight,
    // a discount and a surcharge on the bill. Total 2464.18.
    Bill saleBill(int party) const
    {
        // The taxes are rounded to the paisa by hand: 4% of 855.00 is 34.20, 12.5% of 999.98 is
        // 124.9975 and becomes 125.00, and 1% of it is 9.9998 and becomes 10.00.
        Bill b;
        b.type = 1;
        b.vNo = 17;
        b.party = party;
        b.vehicle = QStringLiteral("PB-10-AB-1234");
        b.lrrr = QStringLiteral("LR 5531");
        b.transporter = QStringLiteral("Punjab Roadways");
        b.lines = {
            {rice, QStringLiteral("Kg"), QStringLiteral("Extra long grain"), money("85.50"), 10, money("855.00"), 0, 0,
             {{Vat4, money("34.20")}}, {}},
            {ketchup, QStringLiteral("Btl"), QStringLiteral("1 kg bottle"), money("120.00"), 3, money("360.00"), 0, 0,
             {{Vat125, money("45.00")}}, {}},
            {shirt, QStringLiteral("Pcs"), QString(), money("499.99"), 2, money("999.98"), 0, 0,
             {{Vat125, money("125.00")}, {Cess1, money("10.00")}},
             {{QStringLiteral("Field1"), QStringLiteral("Red")}, {QStringLiteral("Field2"), QString()}}},
        };
        b.otherTaxes = {{Freight, money("50.00")}, {Discount, money("-20.00")}};
        b.surcharge = money("5.00");
        return b;
    }

    // Posts a bill as the bill save does: transaction, voucher row, each line's
    // stock line with its taxes and their ledger lines, the bill taxes,
    // the party and account lines, the detail row last; all or nothing.
    int post(const Bill& b)
    {
        // Goods leave the stock on sales, quotations and purchase returns and are written as
        // consumption; the other types bring goods in and are written as production.
        const bool goodsOut = b.type == 1 || b.type == 10 || b.type == 21;
        modTransaction::DocumentSave doc(b.date, b.date, b.type);
        EXPECT_TRUE(doc.ok());
        const int t = doc.tid();
        EXPECT_TRUE(modAccount::AddVoucherRow(b.narration, t, b.total(), b.vNo));
        // Raised before its first use, so the first line is 1; addTaxRow() would take 0 for a tax
        // on the whole bill.
        int sn = 0;
        for (const BillLine& l : b.lines) {
            ++sn;
            LineAttributeList attributes;
            for (const auto& [column, value] : l.attributes)
                attributes.push_back({{}, {}, value, column});
            const bool ok = goodsOut ? modInventory::AddConsumptionLine(l.item, l.unit, l.description, t, l.rate, l.quantity,
                                                                        l.amount, l.free, l.batch, sn, attributes)
                                     : modInventory::AddProductionLine(l.item, l.unit, l.description, t, l.rate, l.quantity,
                                                                       l.amount, l.free, l.batch, sn, attributes);
            EXPECT_TRUE(ok) << modInventory::ErrorText().toStdString();
            for (const auto& [type, amount] : l.taxes) {
                addTaxRow(t, sn, type, amount);
                postTax(t, b.type, amount);
            }
        }
        // Bill taxes get a row but no ledger line of their own. Their amounts stay inside the
        // account line below, together with surcharge and round-off.
        for (const auto& [type, amount] : b.otherTaxes) {
            addTaxRow(t, 0, type, amount);
        }
        // The party takes the total; the account the rest after the item taxes.
        const Currency account = b.total() - b.itemTaxes();
        // Debits and credits come out equal: for saleBill() the party is debited 2464.18, while
        // the account is credited 2249.98 and the tax ledger 214.20.
        const bool partyDebited = b.type == 1 || b.type == 10 || b.type == 21;
        const int accountLedger = (b.type == 1 || b.type == 9 || b.type == 21) ? 2 : 3;
        if (partyDebited) {
            EXPECT_TRUE(modAccount::AddLedgerEntry(b.party, b.narration, b.total(), {}, t));
            EXPECT_TRUE(modAccount::AddLedgerEntry(accountLedger, b.narration, {}, account, t));
        } else {
            EXPECT_TRUE(modAccount::AddLedgerEntry(b.party, b.narration, {}, b.total(), t));
            EXPECT_TRUE(modAccount::AddLedgerEntry(accountLedger, b.narration, account, {}, t));
        }
        // The detail row names the same two ledgers as the entries above, on the same sides; the
        // item tax ledger does not appear in it.
        const int dr = partyDebited ? b.party : accountLedger;
        const int cr = partyDebited ? accountLedger : b.party;
        const char* table = b.type == 5 ? "PurchaseDetail" : b.type == 9 ? "SaleRtnDetail" : b.type == 10 ? "PurchaseRtnDetail" : "SaleDetail";
        const QVariantList common{t, dr, cr, b.vehicle, b.lrrr, b.transporter};
        // The detail tables differ in their columns: bill type goes with sales and purchase
        // returns, surcharge and round-off with sales and purchases. A sale return gets only the
        // common columns.
        if (b.type == 1 || b.type == 21)
            db().execute(QStringLiteral("INSERT INTO SaleDetail (T_ID, DrID, CrID, Vehicle, LRRR, Transporter, BillType, "
                                        "SURCHARGE, ROUNDOFF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         common + QVariantList{b.billType, QVariant::fromValue(b.surcharge), QVariant::fromValue(b.roundOff)});
        else if (b.type == 5)
            db().execute(QStringLiteral("INSERT INTO PurchaseDetail (T_ID, DrID, CrID, Vehicle, LRRR, Transporter, "
                                        "SURCHARGE, ROUNDOFF) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                         common + QVariantList{QVariant::fromValue(b.surcharge), QVariant::fromValue(b.roundOff)});
        else if (b.type == 10)
            db().execute(QStringLiteral("INSERT INTO PurchaseRtnDetail (T_ID, DrID, CrID, Vehicle, LRRR, Transporter, BillType) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                         common + QVariantList{b.billType});
        else
            db().execute(QStringLiteral("INSERT INTO %1 (T_ID, DrID, CrID, Vehicle, LRRR, Transporter) VALUES (?, ?, ?, ?, ?, ?)")
                             .arg(QLatin1String(table)),
                         common);
        EXPECT_TRUE(doc.commit()) << modTransaction::ErrorText().toStdString();
        refresh();
        return t;
    }

    // A tax's ledger line: credited on sales and purchase returns, debited otherwise.
    void postTax(int t, int type, Currency amount)
    {
        // The side is opposite to the party's, so that the document balances. Each tax type, cess
        // included, goes to the one VAT ledger.
        if (type == 1 || type == 10 || type == 21)
            EXPECT_TRUE(modAccount::AddLedgerEntry(vatLedger, QStringLiteral("Tax"), {}, amount, t));
        else
            EXPECT_TRUE(modAccount::AddLedgerEntry(vatLedger, QStringLiteral("Tax"), amount, {}, t));
    }

    // A voucher with its ledger lines (ledger, debit, credit).
    int postVoucher(int type, int vNo, const QString& narration, const std::vector<std::tuple<int, Currency, Currency, QString>>& lines,
                    const QDate& date = QDate(2026, 5, 6))
    {
        modTransaction::DocumentSave doc(date, date, type);
        EXPECT_TRUE(doc.ok());
        // The voucher amount is the sum of the debits alone. The caller has to pass lines whose
        // credits come to the same sum.
        Currency amount;
        for (const auto& l : lines)
            amount += std::get<1>(l);
        EXPECT_TRUE(modAccount::AddVoucherRow(narration, doc.tid(), amount, vNo));
        for (const auto& [ledgerId, debit, credit, text] : lines)
            EXPECT_TRUE(modAccount::AddLedgerEntry(ledgerId, text, debit, credit, doc.tid()));
        EXPECT_TRUE(doc.commit());
        refresh();
        return doc.tid();
    }

    // The folder and the PDFs in it are removed when the fixture object is destroyed.
    QTemporaryDir out;
    QString printed;
    // Runs in step with `previewPdfs`: entry i of both belongs to the same preview, so clear them
    // together.
    QStringList previews;
    QStringList previewPdfs;
    int vatLedger = 0, buyer = 0, supplier = 0;
    int rice = 0, ketchup = 0, shirt = 0;
};

} // namespace korvana::testing
