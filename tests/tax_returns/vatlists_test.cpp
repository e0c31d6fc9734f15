// VAT 24 Punjab, the Rajasthan lists and the inter-state registers VAT 18 and
// 19 on a small company: each as the rows it must hold to the paisa (an
// empty column shown as "-", apart from 0), for each way the setups can
// choose their taxes; the prints read back from their PDFs; the setups' save.
#include "vatlists_fixture.h"

#include "core/settings.h"
#include "core/upgrade.h"
#include "printing/pdftools.h"
#include "printing/reportpresenter.h"
#include "tax_returns/punjabvat.h"
#include "tax_returns/rajasthanvat.h"
#include "tax_returns/vatsetup.h"
#include "reports/registers/billregister.h"

#include <QTemporaryDir>

namespace korvana::testing {
namespace {

// A column of ReportTemplate as text: "-" when empty, amounts to the paisa.
QString num(int n) { return QStringLiteral("CASE WHEN NField%1 IS NULL THEN '-' ELSE printf('%.2f', NField%1) END").arg(n); }
QString text(const char* col) { return QStringLiteral("ifnull(%1, '-')").arg(QLatin1String(col)); }

QStringList templateRows(const QStringList& columns)
{
    return textRowsOf(DataEnv().Connection1(), QStringLiteral(R"(SELECT %1 FROM temp."%2" ORDER BY rowid)")
                                                  .arg(columns.join(QStringLiteral(" || '|' || ")),
                                                       DataEnv().workTable(QStringLiteral("ReportTemplate"))));
}

// SField1 | SField2 | NField1 .. NField12
QStringList punjabRows()
{
    QStringList cols = {text("SField1"), text("SField2")};
    for (int n = 1; n <= 12; ++n)
        cols << num(n);
    return templateRows(cols);
}

// NField1 | VNo | date | party | TIN | NField2 .. NField10 (layout B) or NField2 .. NField5 (layout A)
QStringList rajasthanRows(int lastField = 10)
{
    QStringList cols = {QStringLiteral("printf('%d', NField1)"), text("SField1"), text("DField1"), text("SField2"), text("SField3")};
    for (int n = 2; n <= lastField; ++n)
        cols << num(n);
    return templateRows(cols);
}

QStringList registerRows(const ReportQuery& q)
{
    auto st = q.connection->prepare(QStringLiteral(R"(SELECT Date1 || '|' || VNo || '|' || ifnull(Vat36, '') || '|' || ifnull(FormC, '')
            || '|' || Name || '|' || Quantity || '|' || printf('%.2f', Amount / 10000.0) || '|' || LedgerName || '|' || CST
            || '|' || ifnull(Transporter, '') || '|' || ifnull(LRRR, '') || '|' || AreaName FROM ()") + q.sql + u')');
    st->bindAll(q.params);
    QStringList out;
    while (st->step())
        out << st->text(0);
    return out;
}

class VatListsTest : public CompanyTest, public VatListBooks {
protected:
    const QDate from{2026, 4, 1}, to{2026, 6, 30};
    void SetUp() override
    {
        CompanyTest::SetUp();
        copyListReportFiles();
        listBooks();
    }
    static void punjabTaxes(int a, int b, int c)
    {
        App().stVAT1stTax = a;
        App().stVAT2ndTax = b;
        App().stVAT3rdTax = c;
    }
    static void rajasthanTaxes(int a, int b)
    {
        App().stVATRJ1stTax = a;
        App().stVATRJ2ndTax = b;
    }
};

TEST_F(VatListsTest, Vat24PunjabSplitsLocalPurchasesByTheChosenTaxes)
{
    struct Case {
        const char* what;
        int first, second, third;
        QStringList rows;
    };
    const Case cases[] = {
        {"the defaults: the third is a tax that is not payable, its columns stay empty", 1, 2, 3,
         {// two taxes on one line: its value under each; the surcharge is chosen by none
          "Gupta Traders Ludhiana|03123|2000.00|1000.00|3000.00|375.00|3000.00|300.00|-|-|0.00|0.00|0.00|0.00",
          // a Null area reads as no area; the cash purchase's untaxed taxable line counts nowhere: no row
          "Null Tin Co ||0.00|0.00|1000.00|125.00|0.00|0.00|-|-|0.00|0.00|0.00|0.00",
          // outside the state: tax free and taxable only, the exempted goods nowhere
          "Delhi Agencies |07999|0.00|0.00|0.00|0.00|0.00|0.00|-|-|0.00|0.00|600.00|1500.00",
          "Global Imports ||0.00|0.00|0.00|0.00|0.00|0.00|-|-|100.00|2500.00|0.00|0.00",
          "Jaipur Mills Ludhiana|08111|0.00|0.00|0.00|0.00|0.00|0.00|-|-|0.00|0.00|400.00|1000.00"}},
        {"two settings naming one tax fill the earlier slot only", 1, 1, 2,
         {"Gupta Traders Ludhiana|03123|2000.00|1000.00|3000.00|375.00|-|-|3000.00|300.00|0.00|0.00|0.00|0.00",
          "Null Tin Co ||0.00|0.00|1000.00|125.00|-|-|0.00|0.00|0.00|0.00|0.00|0.00",
          "Delhi Agencies |07999|0.00|0.00|0.00|0.00|-|-|0.00|0.00|0.00|0.00|600.00|1500.00",
          "Global Imports ||0.00|0.00|0.00|0.00|-|-|0.00|0.00|100.00|2500.00|0.00|0.00",
          "Jaipur Mills Ludhiana|08111|0.00|0.00|0.00|0.00|-|-|0.00|0.00|0.00|0.00|400.00|1000.00"}},
        {"a bill tax without lines of its type; a type not payable and one of no tax type", 4, 5, 99,
         {"Gupta Traders Ludhiana|03123|2000.00|1000.00|0.00|15.00|-|-|-|-|0.00|0.00|0.00|0.00",
          // its amounts add up to 0: no row
          "Delhi Agencies |07999|0.00|0.00|0.00|0.00|-|-|-|-|0.00|0.00|600.00|1500.00",
          "Global Imports ||0.00|0.00|0.00|0.00|-|-|-|-|100.00|2500.00|0.00|0.00",
          "Jaipur Mills Ludhiana|08111|0.00|0.00|0.00|0.00|-|-|-|-|0.00|0.00|400.00|1000.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        punjabTaxes(c.first, c.second, c.third);
        ComputeVat24Punjab(from, to);
        EXPECT_EQ(punjabRows(), c.rows);
    }
    // Without any payable tax type every slot is empty.
    db().execute(QStringLiteral("UPDATE TAXTYPE SET TaxPayable = 0"));
    punjabTaxes(1, 2, 3);
    ComputeVat24Punjab(from, to);
    EXPECT_EQ(punjabRows().first(), QStringLiteral("Gupta Traders Ludhiana|03123|2000.00|1000.00|-|-|-|-|-|-|0.00|0.00|0.00|0.00"));
    // A day's run holds that day's bills only (both ends included), a second run only its own rows.
    db().execute(QStringLiteral("UPDATE TAXTYPE SET TaxPayable = 1 WHERE ID IN (1, 2, 4)"));
    ComputeVat24Punjab({2026, 4, 2}, {2026, 4, 2});
    EXPECT_EQ(punjabRows(), QStringList{"Gupta Traders Ludhiana|03123|2000.00|1000.00|3000.00|375.00|3000.00|300.00|-|-|0.00|0.00|0.00|0.00"});
    ComputeVat24Punjab({2027, 1, 1}, {2027, 1, 1});
    EXPECT_TRUE(punjabRows().isEmpty());
}

// With every payable type chosen, each seller's row holds VAT 24's figures:
// its goods and taxes alike, its taxable goods once per payable tax on a
// line (and not at all on a line without one).
TEST_F(VatListsTest, Vat24PunjabReconcilesWithVat24WhenEveryPayableTaxIsChosen)
{
    punjabTaxes(1, 2, 4);
    ComputeVat24Punjab(from, to);
    ComputeVat24(from, to);
    const QString both = QStringLiteral(R"(SELECT P.SField1, V.TaxFree, V.Exempted, V.Taxable, V.TaxAmount,
            V.imTaxFree + V.imTaxable + V.otTaxFree + V.otTaxable,
            round(P.NField1 * 10000), round(P.NField2 * 10000), round((P.NField3 + P.NField5 + P.NField7) * 10000),
            round((P.NField4 + P.NField6 + P.NField8) * 10000), round((P.NField9 + P.NField10 + P.NField11 + P.NField12) * 10000)
        FROM temp."%1" P JOIN temp."%2" V ON V.Name = P.SField1)")
                             .arg(DataEnv().workTable(QStringLiteral("ReportTemplate")), Vat24Table());
    auto st = db().prepare(both);
    st->bindAll({});
    int matched = 0;
    while (st->step()) {
        ++matched;
        const QString name = st->text(0);
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(st->int64(1), st->int64(6));
        EXPECT_EQ(st->int64(2), st->int64(7));
        EXPECT_EQ(st->int64(4), st->int64(9));
        EXPECT_EQ(st->int64(5), st->int64(10));
        // Gupta's oil line bears two payable taxes: its 3000 counts twice.
        const qint64 twice = name.startsWith(QStringLiteral("Gupta")) ? 30000000 : 0;
        EXPECT_EQ(st->int64(3), st->int64(8) - twice);
    }
    EXPECT_EQ(matched, 5);
    // The one VAT 24 row it lacks: the cash purchase, a taxable line without tax.
    EXPECT_EQ(textRowsOf(db(), QStringLiteral(R"(SELECT Name, Taxable FROM temp."%1" WHERE Name NOT IN (SELECT SField1 FROM temp."%2"))")
                                   .arg(Vat24Table(), DataEnv().workTable(QStringLiteral("ReportTemplate")))),
              QStringList{"Cash |50"});
}

TEST_F(VatListsTest, RajasthanListsHoldEachBillInDateAndNumberOrder)
{
    struct Case {
        RajasthanList list;
        int lastField;
        QStringList rows;
    };
    const Case cases[] = {
        {RajasthanList::Vat7, 5,
         {// goods, payable line and bill taxes (not the freight), the bill amount; nothing after
          "1|20|2026-04-01|Jaipur Mills|08111|1400.00|125.00|1525.00|-",
          "2|21|2026-04-02|Gupta Traders|03123|6000.00|690.00|6740.00|-",
          "3|22|2026-04-03|Null Tin Co|-|1000.00|125.00|1125.00|-",
          "4|23|2026-05-03|Delhi Agencies|07999|2800.00|30.00|2830.00|-",
          "5|24|2026-05-04|Global Imports||2600.00|20.00|2620.00|-",
          "6|25|2026-06-30|Cash||50.00|0.00|50.00|-"}},
        {RajasthanList::Vat7New, 10,
         {"1|20|2026-04-01|Jaipur Mills|08111|1400.00|400.00|0.00|1000.00|125.00|0.00|0.00|0.00|0.00",
          // a line of two taxes under each, the surcharge (a bill tax) over the whole goods: negative tax free
          "2|21|2026-04-02|Gupta Traders|03123|6000.00|-6000.00|0.00|3000.00|375.00|3000.00|300.00|6000.00|15.00",
          "3|22|2026-04-03|Null Tin Co|-|1000.00|0.00|0.00|1000.00|125.00|0.00|0.00|0.00|0.00",
          "4|23|2026-05-03|Delhi Agencies|07999|2800.00|1300.00|0.00|1500.00|30.00|0.00|0.00|0.00|0.00",
          "5|24|2026-05-04|Global Imports||2600.00|100.00|0.00|2500.00|20.00|0.00|0.00|0.00|0.00",
          "6|25|2026-06-30|Cash||50.00|50.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00"}},
        {RajasthanList::Vat8, 10,
         {// buyers with an empty TIN, retail or not; not the quotation, not the Null TIN
          "1|11|2026-04-01|Cash||3000.00|-4000.00|0.00|2000.00|250.00|2000.00|200.00|3000.00|22.50",
          "2|16|2026-05-06|Global Imports||1600.00|700.00|0.00|900.00|112.50|0.00|0.00|0.00|0.00",
          // two bills of one day by number; a bill without lines is all 0
          "3|3|2026-05-10|Sharma Stores||0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00",
          "4|13|2026-05-10|Sharma Stores||800.00|0.00|0.00|800.00|100.00|0.00|0.00|0.00|0.00"}},
        {RajasthanList::Vat9, 10,
         {// VAT invoices to buyers with a TIN: the gone item's line counts, the cess does not;
          // the retail sales to Mehta and Jaipur and the Null TIN are in neither sale list
          "1|12|2026-04-15|Gupta Traders|03123|6277.50|1500.00|0.00|4777.50|510.06|0.00|0.00|0.00|0.00",
          "2|15|2026-05-05|Delhi Agencies|07999|5000.00|0.00|0.00|5000.00|100.00|0.00|0.00|0.00|0.00"}},
    };
    rajasthanTaxes(1, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.list));
        PrepareVatRJ(c.list, from, to);
        EXPECT_EQ(rajasthanRows(c.lastField), c.rows);
    }
    // A period without bills leaves the table empty, whatever it held.
    PrepareVatRJ8({2027, 1, 1}, {2027, 1, 1});
    EXPECT_TRUE(rajasthanRows().isEmpty());
}

TEST_F(VatListsTest, RajasthanSplitFollowsTheChosenTaxes)
{
    struct Case {
        const char* what;
        int first, second;
        const char* row; // the cash bill of VAT 8: vat, sat and the payable surcharge
    };
    const Case cases[] = {
        {"both the same payable type: the second stays empty", 4, 4,
         "1|11|2026-04-01|Cash||3000.00|-4000.00|0.00|3000.00|22.50|-|0.00|4000.00|450.00"},
        {"a first tax that is not payable", 3, 2, "1|11|2026-04-01|Cash||3000.00|-4000.00|0.00|-|0.00|2000.00|200.00|5000.00|272.50"},
        {"a first tax of no tax type", 99, 1, "1|11|2026-04-01|Cash||3000.00|-4000.00|0.00|-|0.00|2000.00|250.00|5000.00|222.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rajasthanTaxes(c.first, c.second);
        PrepareVatRJ8(from, to);
        EXPECT_EQ(rajasthanRows().value(0), QString::fromLatin1(c.row));
    }
    db().execute(QStringLiteral("UPDATE TAXTYPE SET TaxPayable = 0"));
    rajasthanTaxes(1, 2);
    PrepareVatRJ8(from, to);
    EXPECT_EQ(rajasthanRows().value(0), QStringLiteral("1|11|2026-04-01|Cash||3000.00|3000.00|0.00|-|0.00|-|0.00|0.00|0.00"));
    PrepareVatRJ7(from, to);
    EXPECT_EQ(rajasthanRows(5).value(1), QStringLiteral("2|21|2026-04-02|Gupta Traders|03123|6000.00|0.00|6740.00|-"));
}

TEST_F(VatListsTest, TheSerialNumberRunsPastThe16BitLimit)
{
    // 32,770 more purchase bills over the quarter, numbered from 1001. The
    // kept tables a new document's triggers feed are not read here; filling
    // them bill by bill would take most of a minute.
    db().executeScript(QStringLiteral(R"(DROP TRIGGER "trg_Transaction_insert_totals"; DROP TRIGGER "trg_Transaction_insert_numbers";
        DROP TRIGGER "trg_Transaction_insert_items"; DROP TRIGGER "trg_Transaction_insert_books")"));
    db().execute(QStringLiteral(R"(WITH RECURSIVE N(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM N WHERE k < 32770)
        INSERT INTO "Transaction" (T_ID, Trans_Type, Date1) SELECT 100000 + k, 5, date('2026-04-01', '+' || (k % 91) || ' days') FROM N)"));
    db().execute(QStringLiteral(R"(INSERT INTO PurchaseDetail (T_ID, CrID) SELECT T_ID, 10 FROM "Transaction" WHERE T_ID > 100000)"));
    db().execute(QStringLiteral(R"(INSERT INTO Voucher (T_ID, VNo, Amount) SELECT T_ID, T_ID - 99000, 0 FROM "Transaction" WHERE T_ID > 100000)"));
    PrepareVatRJ7(from, to);
    EXPECT_EQ(textRowsOf(db(), QStringLiteral(R"(SELECT count(*), max(NField1), min(NField1), count(DISTINCT NField1) FROM temp."%1")")
                                   .arg(DataEnv().workTable(QStringLiteral("ReportTemplate")))),
              QStringList{"32776|32776|1|32776"});
    EXPECT_EQ(rajasthanRows(2).last(), QStringLiteral("32776|33759|2026-06-30|Gupta Traders|03123|0.00"));
}

TEST_F(VatListsTest, Vat18And19ListEachLineOfPartiesOutsideTheState)
{
    EXPECT_EQ(registerRows(Vat18Rows(from, to)),
              (QStringList{// a party whose area is no area row: the name empty
                           "2026-05-05|15|V36/7|C-901|Oil|1.0|5000.00|Delhi Agencies|07999|Punjab Roadways|LR-55|",
                           // the last day counts; the line of a gone item does not
                           "2026-06-30|18|||Rice|1.0|100.00|Jaipur Mills|08111|||Ludhiana",
                           "2026-06-30|18|||Salt|1.0|200.00|Jaipur Mills|08111|||Ludhiana"}));
    EXPECT_EQ(registerRows(Vat19Rows(from, to)),
              (QStringList{"2026-04-01|20|||Rice|1.0|400.00|Jaipur Mills|08111|||Ludhiana",
                           "2026-04-01|20|||Oil|1.0|1000.00|Jaipur Mills|08111|||Ludhiana",
                           "2026-05-03|23||C-77|Rice|1.0|600.00|Delhi Agencies|07999|Delhi Goods|RR-9|",
                           "2026-05-03|23||C-77|Salt|1.0|700.00|Delhi Agencies|07999|Delhi Goods|RR-9|",
                           "2026-05-03|23||C-77|Oil|1.0|1500.00|Delhi Agencies|07999|Delhi Goods|RR-9|"}));
    // A party without an area keeps its bills; a quotation to a party outside
    // the state counts as a sale.
    db().execute(QStringLiteral("UPDATE Ledger SET Area = NULL WHERE Ledger_ID = 16"));
    db().execute(QStringLiteral(R"(UPDATE Ledger SET "Type" = 1 WHERE Ledger_ID = 11)"));
    EXPECT_EQ(registerRows(Vat18Rows({2026, 6, 1}, {2026, 6, 30})),
              (QStringList{"2026-06-01|1|||Oil|1.0|100.00|Sharma Stores||||Ludhiana",
                           "2026-06-30|18|||Rice|1.0|100.00|Jaipur Mills|08111|||",
                           "2026-06-30|18|||Salt|1.0|200.00|Jaipur Mills|08111|||"}));
}

TEST_F(VatListsTest, AnEarlierFilesLedgerAreaIsMadeAnewSoPartiesWithoutAnAreaStay)
{
    // A file of version 3.2.17 whose view dropped the parties without an area.
    db().executeScript(QStringLiteral(R"(DROP VIEW "LedgerArea";
        CREATE VIEW "LedgerArea" AS SELECT L.*, A.Name AS AreaName FROM "Ledger" L JOIN "Area" A ON A.ID = L.Area)"));
    EXPECT_EQ(registerRows(Vat18Rows(from, to)).size(), 2);
    AppState s;
    s.CompanyDBVersion = QStringLiteral("3.2.17");
    EXPECT_EQ(UpgradeCompanyDatabase(db(), s), 1);
    EXPECT_EQ(registerRows(Vat18Rows(from, to)).size(), 3);
    // Without the view at all, the step makes it.
    db().execute(QStringLiteral(R"(DROP VIEW "LedgerArea")"));
    s.CompanyDBVersion = QStringLiteral("3.2.17");
    EXPECT_EQ(UpgradeCompanyDatabase(db(), s), 1);
    EXPECT_EQ(registerRows(Vat18Rows(from, to)).size(), 3);
}

TEST_F(VatListsTest, SetupSaveStoresEveryChoiceOrNone)
{
    const VatSetupKind& punjab = VatSetupOf(Window::frmVATSetup);
    const VatSetupKind& rajasthan = VatSetupOf(Window::frmVATRJSetup);
    ASSERT_EQ(punjab.lists.size(), 3u);
    ASSERT_EQ(rajasthan.lists.size(), 2u);
    punjabTaxes(1, 2, 3);
    struct Case {
        std::vector<std::optional<int>> chosen;
        int faultyList; // -1: saved
    };
    for (const Case& c : {Case{{std::nullopt, 2, 3}, 0}, Case{{5, std::nullopt, std::nullopt}, 1}, Case{{5, 5, std::nullopt}, 2}}) {
        const VatSetupSaved r = SaveVatSetup(punjab, c.chosen);
        EXPECT_FALSE(r.saved);
        EXPECT_EQ(r.message, kSelectTax);
        EXPECT_EQ(r.list, c.faultyList);
        EXPECT_EQ(App().stVAT1stTax, 1);
        EXPECT_EQ(GetCompanySetting(QStringLiteral("stVAT1stTax"), QStringLiteral("?")), QStringLiteral("1"));
    }
    // One type in every list, and one that is not payable, are saved as chosen.
    EXPECT_TRUE(SaveVatSetup(punjab, {5, 5, 3}).saved);
    EXPECT_EQ((std::array<int, 3>{App().stVAT1stTax, App().stVAT2ndTax, App().stVAT3rdTax}), (std::array<int, 3>{5, 5, 3}));
    EXPECT_EQ(GetCompanySetting(QStringLiteral("stVAT2ndTax"), QStringLiteral("?")), QStringLiteral("5"));
    EXPECT_TRUE(SaveVatSetup(rajasthan, {4, 2}).saved);
    EXPECT_EQ(App().stVATRJ1stTax, 4);
    EXPECT_EQ(GetCompanySetting(QStringLiteral("stVATRJ1stTax"), QStringLiteral("?")), QStringLiteral("4"));
    EXPECT_EQ(App().stVAT1stTax, 5);
}

// ------------------------------------------------------------------ prints

class VatListPrints : public VatListsTest {
protected:
    void SetUp() override
    {
        VatListsTest::SetUp();
        App().CompanyName = QStringLiteral("Bansal's Traders");
        App().CompanyAddress1 = QStringLiteral("12, Mall Road");
        App().CompanyAddress2 = QStringLiteral("Ludhiana");
        App().CompanySTN = QStringLiteral("03991234567");
        db().execute(QStringLiteral("INSERT INTO Company (Name, Address1, Address2, STN) VALUES (?, ?, ?, ?)"),
                     {App().CompanyName, App().CompanyAddress1, App().CompanyAddress2, App().CompanySTN});
    }
    static void expectText(const QString& text, std::initializer_list<const char*> wanted)
    {
        for (const char* w : wanted)
            EXPECT_TRUE(text.contains(QString::fromUtf8(w))) << w << "\n" << text.toStdString();
    }
    QTemporaryDir pdfs;
};

TEST_F(VatListPrints, Vat24PunjabPrintsTheChosenTaxesCaptionsLandscapeOnA4)
{
    RecordingReportPresenter presenter(pdfs.path());
    punjabTaxes(1, 2, 3);
    const WorkTableBuild punjab = ComputeVat24Punjab(from, to);
    PrintVat24Punjab(punjab);
    ASSERT_EQ(presenter.reports().size(), 1u);
    const PresentedReport& p = presenter.reports().front();
    EXPECT_EQ(p.reportName, QStringLiteral("Vat24Punjab.rpt"));
    pagesAsPng(p.pdf, QStringLiteral("Vat24Punjab"));
    const PdfInfo info = pdfInfo(p.pdf);
    EXPECT_NEAR(info.widthPt, 842, 1);
    EXPECT_NEAR(info.heightPt, 595, 1);
    const QString text = pdfText(p.pdf).simplified();
    // The third tax is not payable: its caption is the file's.
    expectText(text, {"FORM VAT 24", "Bansal's Traders", "12, Mall Road", "03991234567", "01-Apr-26", "30-Jun-26",
                      "VAT 12.5%", "SAT 10%", "Third tax",
                      "Gupta Traders Ludhiana 03123 2000.00 1000.00 3000.00 375.00 3000.00 300.00 0.00 0.00 0.00 0.00",
                      "Global Imports 0.00 0.00 0.00 0.00 0.00 0.00 100.00 2500.00 0.00 0.00",
                      "Total 2000.00 1000.00 4000.00 500.00 3000.00 300.00"});
    EXPECT_FALSE(text.contains(QStringLiteral("First tax")));
    // Once another report has refilled the work table, the print shows none of its rows.
    PrepareVatRJ8(from, to);
    PrintVat24Punjab(punjab);
    ASSERT_EQ(presenter.reports().size(), 2u);
    const QString second = pdfText(presenter.reports().back().pdf);
    EXPECT_TRUE(second.contains(QStringLiteral("FORM VAT 24")));
    EXPECT_FALSE(second.contains(QStringLiteral("Gupta")));
    EXPECT_FALSE(second.contains(QStringLiteral("Cash")));
}

TEST_F(VatListPrints, RajasthanPrintsTheirRowsCaptionsAndPaper)
{
    rajasthanTaxes(1, 1);
    struct Case {
        RajasthanList list;
        const char* file;
        bool landscape;
        std::vector<const char*> wanted;
    };
    const Case cases[] = {
        {RajasthanList::Vat7, "VatRJ7.rpt", false,
         {"VAT 7", "List of purchases", "Bansal's Traders", "03991234567",
          "2 21 02-Apr-26 Gupta Traders 03123 6000.00 690.00 6740.00", "Total 13850.00 990.00 14890.00"}},
        {RajasthanList::Vat7New, "VatRJ7New.rpt", true,
         {"VAT 7 (2)", "Tax Free",
          "2 21 02-Apr-26 Gupta Traders 03123 6000.00 -6000.00 3000.00 375.00 0.00 9000.00 315.00"}},
        {RajasthanList::Vat8, "VatRJ8.rpt", true,
         {"VAT 8", "1 11 01-Apr-26 Cash 3000.00 -4000.00 2000.00 250.00 0.00 5000.00 222.50",
          "Total 5400.00 -3300.00 3700.00 462.50 0.00 0.00 5000.00 222.50"}},
        {RajasthanList::Vat9, "VatRJ9.rpt", true, {"VAT 9", "Tax Free", "Gupta Traders 03123 6277.50 1500.00 4777.50 510.06"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        RecordingReportPresenter presenter(pdfs.path());
        PrintVatRJ(c.list, PrepareVatRJ(c.list, from, to));
        ASSERT_EQ(presenter.reports().size(), 1u);
        const PresentedReport& p = presenter.reports().front();
        EXPECT_EQ(p.reportName, QString::fromLatin1(c.file));
        pagesAsPng(p.pdf, QString::fromLatin1(c.file).chopped(4));
        const PdfInfo info = pdfInfo(p.pdf);
        EXPECT_EQ(info.widthPt > info.heightPt, c.landscape);
        const QString text = pdfText(p.pdf).simplified();
        for (const char* w : c.wanted)
            EXPECT_TRUE(text.contains(QString::fromUtf8(w))) << w << "\n" << text.toStdString();
        // Both settings name one tax: both its captions show its name, VAT 7 shows none.
        EXPECT_EQ(text.count(QStringLiteral("VAT 12.5%")), c.list == RajasthanList::Vat7 ? 0 : 2);
    }
    // Without a payable type VAT 9 keeps the file's tax-free caption, VAT 8 says "Tax Free".
    db().execute(QStringLiteral("UPDATE TAXTYPE SET TaxPayable = 0"));
    for (const auto& [list, caption] : {std::pair{RajasthanList::Vat9, "Goods without tax"}, std::pair{RajasthanList::Vat8, "Tax Free"}}) {
        RecordingReportPresenter presenter(pdfs.path());
        PrintVatRJ(list, PrepareVatRJ(list, from, to));
        ASSERT_EQ(presenter.reports().size(), 1u);
        const QString text = pdfText(presenter.reports().front().pdf).simplified();
        EXPECT_TRUE(text.contains(QString::fromLatin1(caption))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("First tax"))) << text.toStdString();
    }
    // A print after another list's build shows no rows.
    RecordingReportPresenter presenter(pdfs.path());
    const WorkTableBuild vat8 = PrepareVatRJ8(from, to);
    PrepareVatRJ9(from, to);
    PrintVatRJ8(vat8);
    EXPECT_FALSE(pdfText(presenter.reports().front().pdf).contains(QStringLiteral("Gupta")));
}

TEST_F(VatListPrints, Vat18And19PrintTheirLinesThePeriodAndTheCompany)
{
    for (const auto& [load, print, file, wanted] :
         {std::tuple{&LoadVat18Data, &PrintVat18, "Vat18.rpt",
                     std::vector<const char*>{"FORM VAT 18", "05-May-26 15 V36/7 C-901 Delhi Agencies 07999 Oil 1.000 5000.00 Punjab Roadways LR-55",
                                              "Jaipur Mills 08111 Ludhiana Salt 1.000 200.00", "Total 5300.00"}},
          std::tuple{&LoadVat19Data, &PrintVat19, "Vat19.rpt",
                     std::vector<const char*>{"FORM VAT 19", "Delhi Agencies 07999 Oil 1.000 1500.00 Delhi Goods RR-9", "Total 4200.00"}}}) {
        SCOPED_TRACE(file);
        RecordingReportPresenter presenter(pdfs.path());
        load(from, to);
        print(from, to);
        ASSERT_EQ(presenter.reports().size(), 1u);
        const PresentedReport& p = presenter.reports().front();
        EXPECT_EQ(p.reportName, QString::fromLatin1(file));
        EXPECT_EQ(p.formula(1), QStringLiteral("01-Apr-26 TO 30-Jun-26"));
        pagesAsPng(p.pdf, QString::fromLatin1(file).chopped(4));
        const PdfInfo info = pdfInfo(p.pdf);
        EXPECT_GT(info.widthPt, info.heightPt);
        const QString text = pdfText(p.pdf).simplified();
        expectText(text, {"Bansal's Traders", "03991234567", "01-Apr-26 TO 30-Jun-26"});
        for (const char* w : wanted)
            EXPECT_TRUE(text.contains(QString::fromUtf8(w))) << w << "\n" << text.toStdString();
    }
}

} // namespace
} // namespace korvana::testing

namespace korvana::testing {
namespace {

// The registers' bills of the period ("name|date|amount" of their summary
// rows of a transaction type), for the lists to be held against.
QStringList registerBills(const char* table, int transType, const char* where = "1")
{
    return textRowsOf(DataEnv().Connection1(),
                      QStringLiteral(R"(SELECT R.Name || '|' || R."Date" || '|' || printf('%.2f', R.Amount / 10000.0) FROM temp."%1" R
                                        LEFT JOIN Ledger L ON L.Name = R.Name
                                        WHERE R.T_ID IS NOT NULL AND R.Trans_Type = %2 AND %3 ORDER BY 1)")
                          .arg(DataEnv().workTable(QLatin1String(table)))
                          .arg(transType)
                          .arg(QLatin1String(where)));
}

QStringList listBills(const char* amount)
{
    return textRowsOf(DataEnv().Connection1(), QStringLiteral(R"(SELECT SField2 || '|' || DField1 || '|' || printf('%.2f', %1)
                                                                 FROM temp."%2" ORDER BY 1)")
                                                   .arg(QLatin1String(amount), DataEnv().workTable(QStringLiteral("ReportTemplate"))));
}

// The lists and the registers of the same period: VAT 7 holds every bill of
// the purchase register at its amount; VAT 8 and 9 together hold the sale
// register's bills but the retail sales to buyers with a TIN and the buyer
// whose TIN is Null; VAT 18 and 19 hold the registers' bills of parties
// outside the state.
TEST_F(VatListsTest, ListsReconcileWithTheRegisters)
{
    ASSERT_TRUE(BuildPurchaseRegister(from, to, -1).ok);
    PrepareVatRJ7(from, to);
    const QStringList purchases = registerBills("tblReportPurchase", 5);
    EXPECT_EQ(purchases.size(), 6);
    EXPECT_EQ(listBills("NField4"), purchases);

    ASSERT_TRUE(BuildSaleRegister(from, to, -1).ok);
    QStringList listed;
    PrepareVatRJ8(from, to);
    listed << listBills("0");
    PrepareVatRJ9(from, to);
    listed << listBills("0");
    QStringList sales = registerBills("tblReportSale", 1);
    QStringList left;
    for (const QString& bill : sales) {
        const QString key = bill.section(u'|', 0, 1) + QStringLiteral("|0.00");
        if (!listed.removeOne(key))
            left << bill.section(u'|', 0, 1);
    }
    EXPECT_TRUE(listed.isEmpty()) << listed.join(u' ').toStdString();
    EXPECT_EQ(left, (QStringList{"Jaipur Mills|2026-06-30", "Mehta & Co's|2026-05-20", "Null Tin Co|2026-06-30"}));

    // The registers' bills of parties outside the state, as the inter-state registers list them.
    auto interStateBills = [](const ReportQuery& q) {
        QStringList out;
        for (const QString& r : registerRows(q)) {
            const QString bill = r.section(u'|', 7, 7) + u'|' + r.section(u'|', 0, 0);
            if (!out.contains(bill))
                out << bill;
        }
        out.sort();
        return out;
    };
    auto registerInterState = [](const char* table, int type) {
        QStringList out;
        for (const QString& b : registerBills(table, type, R"(L."Type" = 1)"))
            out << b.section(u'|', 0, 1);
        return out;
    };
    EXPECT_EQ(interStateBills(Vat18Rows(from, to)), registerInterState("tblReportSale", 1));
    EXPECT_EQ(interStateBills(Vat19Rows(from, to)), registerInterState("tblReportPurchase", 5));
    EXPECT_EQ(registerInterState("tblReportSale", 1).size(), 2);
}

} // namespace
} // namespace korvana::testing

namespace korvana::testing {
namespace {

// A report file, or the subreport VAT 7 puts its rows in, that is not there
// fails the print with a ReportError naming the file; nothing is shown.
TEST_F(VatListsTest, AMissingReportFileOrSubreportIsAnError)
{
    QTemporaryDir pdfs;
    RecordingReportPresenter presenter(pdfs.path());
    QFile::remove(AppFolder::reportsDir() + QStringLiteral("/Vat24Punjab.rpt"));
    const WorkTableBuild punjab = ComputeVat24Punjab(from, to);
    try {
        PrintVat24Punjab(punjab);
        ADD_FAILURE() << "no error";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("Vat24Punjab.rpt"))) << e.text().toStdString();
    }
    QFile f(AppFolder::reportsDir() + QStringLiteral("/VatRJ7.rpt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray json = f.readAll();
    f.close();
    json.replace("\"Subreport1\"", "\"Other\"");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(json);
    f.close();
    EXPECT_THROW(PrintVatRJ7(PrepareVatRJ7(from, to)), ReportError);
    QFile::remove(AppFolder::reportsDir() + QStringLiteral("/Vat18.rpt"));
    LoadVat18Data(from, to);
    EXPECT_THROW(PrintVat18(from, to), ReportError);
    EXPECT_TRUE(presenter.reports().empty());
}

} // namespace
} // namespace korvana::testing
