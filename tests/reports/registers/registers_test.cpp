// The register builder on documents of all four books: the work-table rows
// as tables of expected rows, amounts to the paisa, and each switch of the
// registers as a table of cases; the production and consumption registers.
#include "registers_fixture.h"

#include "platform/db/dataenvironment.h"
#include "platform/db/pagedmodel.h"
#include "reports/registers/registertexts.h"
#include "reports/registers/stockhistory.h"

namespace korvana::testing {
namespace {

// Builds registers from stored documents and compares what comes out, cell by cell, with rows
// written as text. For bills, a build fills a work table and stamps it with its book and days; the
// tests read the rows back from that table and the stamp from the data environment. The sale and
// sale-return books share one table and the two purchase books the other, so what a table holds
// depends on which build ran last. Stock entries go another way: they are saved through the entry
// functions and read straight from a query through a paged model. Cells are joined by a bar, and
// the expected rows tell a tilde from a cell that is merely empty.
class BillRegisters : public RegisterTest {
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        storeBooks();
    }

    // Builds, then reads the whole work table back, so the rows of an earlier build would show up
    // as extra ones. A failed build is reported without stopping the test. The default type of -1
    // takes the bills of every type, and those without one.
    static QStringList built(BillBook book, const QDate& from, const QDate& to, int typeId = -1)
    {
        const RegisterStatus s = BuildBillRegister(book, from, to, typeId);
        EXPECT_TRUE(s.ok) << s.error.toStdString();
        // The book's traits decide which table is read: sales and sale returns name tblReportSale,
        // and any other name is read as the purchase table.
        return workTableRows(BookTraits(book).workTableCommand == QLatin1String("tblReportSale") ? "ReportSale"
                                                                                                 : "ReportPurchase");
    }
    // The register the work table of `command` holds now, as its stamp says.
    static std::optional<RegisterBuild> held(const char* command)
    {
        // A table without a stamp gives nullopt, which is how the tests see that a build failed or
        // that the company was opened anew.
        const std::optional<WorkTableBuild> b = DataEnv().workTableBuild(QString::fromLatin1(command));
        if (!b)
            return std::nullopt;
        return RegisterOf(*b);
    }
};

// The first sale (T_ID 101) with every switch on, row by row.
const QString kSaleSummary = QStringLiteral("101|1|7|2026-08-10|Diwali order|Sales A/c|869|Kapoor & Sons|03451234");
// Rows below the summary fill the fifth and sixth cells and leave the other seven at the tilde,
// the T_ID among them; a row belongs to the summary above it by position alone.
const QString kTransport = QStringLiteral("~|~|~|~|Ram Roadways LR-77|PB10-1234 2 cartons|~|~|~");
// Quantity, free quantity and rate, then the amount after two blanks. The free 2 are not charged:
// 10 * 55.5 = 555, not 12 * 55.5 = 666.
const QString kRice = QStringLiteral("~|~|~|~|Basmati Rice B-12|10 + 2 * 55.5  555|~|~|~");
// An item's tax follows its item: 4% of 555 is 22.2.
const QString kRiceTax = QStringLiteral("~|~|~|~|VAT 4%|22.2|~|~|~");
// The blank before the bar is what remains of the batch when a line has none; with the batch
// switch off the blank goes too.
const QString kKetchup = QStringLiteral("~|~|~|~|Kissan's Tomato Ketchup |2.5 * 100  250|~|~|~");
// Freight and discount belong to the bill, not to an item, and so come after the last item. A
// deduction keeps its minus sign.
const QString kFreight = QStringLiteral("~|~|~|~|Freight|50|~|~|~");
const QString kDiscount = QStringLiteral("~|~|~|~|Discount|-10.5|~|~|~");

TEST_F(BillRegisters, TheSaleRegisterListsEveryDocumentOfTheDaysInOrderWithItsRows)
{
    // Days come first, then T_ID within the day: on the 12th document 100 precedes 104 although
    // their voucher numbers are 12 and 11. In 104 the first ledger line's 1180 is matched by the
    // two rows below it, 1000 + 180.
    EXPECT_EQ(built(BillBook::Sale, kFirst, kThird),
              (QStringList{
                  kSaleSummary, kTransport, kRice, kRiceTax, kKetchup, kFreight, kDiscount,
                  // Without its detail row the bill still lists, with no party.
                  QStringLiteral("102|1|8|2026-08-11|~|~|300|~|~"),
                  QStringLiteral("~|~|~|~|Kissan's Tomato Ketchup |3 * 100  300|~|~|~"),
                  // Two ledger lines, the credited one first: its credit is the amount.
                  QStringLiteral("103|14|9|2026-08-11|Cash sale|Sales A/c|500|Cash|"),
                  // A vehicle alone makes a transport row; a line without a batch ends in a blank.
                  QStringLiteral("110|1|10|2026-08-11||Sales A/c|120.75|Kapoor & Sons|03451234"),
                  QStringLiteral("~|~|~|~| |PB08-5 |~|~|~"),
                  QStringLiteral("~|~|~|~|Basmati Rice |1.5 * 80.5  120.75|~|~|~"),
                  // A sale account that is gone leaves Desc2 empty; bill taxes list without items.
                  QStringLiteral("100|1|12|2026-08-12|Gone account|~|55|Kapoor & Sons|03451234"),
                  QStringLiteral("~|~|~|~|Freight|55|~|~|~"),
                  // Three ledger lines: the first line's ledger and amount, then the others.
                  QStringLiteral("104|14|11|2026-08-12|Credit sale|~|1180|Kapoor & Sons|~"),
                  QStringLiteral("~|~|~|~|Sales A/c|1000 Cr|~|~|~"),
                  QStringLiteral("~|~|~|~|VAT Payable|180 Cr|~|~|~"),
              }));
    // The stamp must carry the book and both days, since the rows alone do not tell which range
    // was asked for.
    const auto last = held("tblReportSale");
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->book, BillBook::Sale);
    EXPECT_EQ(last->from, kFirst);
    EXPECT_EQ(last->to, kThird);
}

TEST_F(BillRegisters, TheOtherBooksNameTheirOwnSidesAndTakeTheirOwnDocuments)
{
    // The purchase adds up from its rows: 100 * 50 = 5000, 4% tax of 200 and freight of 120 make
    // 5320. In the returns that have both sides, the party stands in the sixth cell and the
    // account in the eighth, the reverse of sales and purchases.
    EXPECT_EQ(built(BillBook::Purchase, kFirst, kThird),
              (QStringList{
                  QStringLiteral("201|5|31|2026-08-10|Stock in|Purchase A/c|5320|Gupta's Wholesale|03987654"),
                  QStringLiteral("~|~|~|~|Gati | |~|~|~"),
                  QStringLiteral("~|~|~|~|Basmati Rice B-12|100 + 5 * 50  5000|~|~|~"),
                  QStringLiteral("~|~|~|~|VAT 4%|200|~|~|~"),
                  QStringLiteral("~|~|~|~|Freight|120|~|~|~"),
                  // Two lines, the debited first: the credited ledger names the purchase.
                  QStringLiteral("202|15|32|2026-08-11|Cash purchase|Purchase A/c|800|Gupta's Wholesale|03987654"),
              }));
    EXPECT_EQ(built(BillBook::SaleReturn, kFirst, kThird),
              (QStringList{
                  QStringLiteral("301|9|3|2026-08-10|Damaged|Kapoor & Sons|55.5|Sales A/c|SA-1"),
                  QStringLiteral("~|~|~|~|Basmati Rice |1 * 55.5  55.5|~|~|~"),
                  QStringLiteral("302|16|4|2026-08-11|Returned|Kapoor & Sons|100|Sales A/c|SA-1"),
              }));
    EXPECT_EQ(built(BillBook::PurchaseReturn, kFirst, kThird),
              (QStringList{
                  QStringLiteral("401|10|5|2026-08-10|Short supply|Gupta's Wholesale|250|Purchase A/c|03987654"),
                  QStringLiteral("~|~|~|~|Basmati Rice |5 * 50  250|~|~|~"),
                  // One ledger line: its ledger and amount, nothing after it.
                  QStringLiteral("402|17|6|2026-08-11|Adjust|~|75|Gupta's Wholesale|~"),
              }));
    // The sale-return register replaced the sale register's rows, and says so.
    const auto last = held("tblReportPurchase");
    // This is the purchase table: of its two books the purchase return was built last, so its
    // stamp has taken the place of the purchase register's.
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->book, BillBook::PurchaseReturn);
}

TEST_F(BillRegisters, BuildingOneRegisterOfATableReplacesTheOther)
{
    built(BillBook::Sale, kFirst, kThird);
    // Only the first day is asked for, so document 302 of the 11th must be missing along with all
    // the sales.
    EXPECT_EQ(built(BillBook::SaleReturn, kFirst, kFirst),
              (QStringList{QStringLiteral("301|9|3|2026-08-10|Damaged|Kapoor & Sons|55.5|Sales A/c|SA-1"),
                           QStringLiteral("~|~|~|~|Basmati Rice |1 * 55.5  55.5|~|~|~")}));
    EXPECT_EQ(held("tblReportSale")->book, BillBook::SaleReturn);
    // Days without documents, and a last day before the first: an empty register.
    EXPECT_EQ(built(BillBook::Sale, QDate(2026, 9, 1), QDate(2026, 9, 30)), QStringList());
    // A reversed range counts as a successful build, because built() also expects an ok status.
    EXPECT_EQ(built(BillBook::Sale, kThird, kFirst), QStringList());
}

TEST_F(BillRegisters, ATypeKeepsOnlyTheBillsOfThatType)
{
    struct Case {
        BillBook book;
        int typeId;
        QList<int> documents; // T_IDs of the summary rows
    } cases[] = {
        {BillBook::Sale, -1, {101, 102, 103, 110, 100, 104}},
        {BillBook::Sale, 1, {101}},         // account-only sales and bills without detail have no type
        {BillBook::Sale, 6, {110, 100}},
        {BillBook::Sale, 2, {}},
        {BillBook::Purchase, 1, {201}},
        {BillBook::Purchase, -1, {201, 202}},
        {BillBook::SaleReturn, 1, {}},      // no return carries a type
    };
    for (const Case& c : cases) {
        QList<int> documents;
        // A summary row starts with its T_ID and the others with a tilde, so the first cell picks
        // out the documents. They are compared as a list, which checks their order as well.
        for (const QString& row : built(c.book, kFirst, kThird, c.typeId))
            if (!row.startsWith(u'~'))
                documents << row.section(u'|', 0, 0).toInt();
        EXPECT_EQ(documents, c.documents) << "book " << int(c.book) << " type " << c.typeId;
    }
}

TEST_F(BillRegisters, EachSwitchTakesItsPartOutOnlyWhenNotOne)
{
    using Member = std::int32_t AppState::*;
    struct Case {
        const char* name;
        // A pointer to a member lets one table aim at a different switch in each case; nullptr
        // means that no switch is changed.
        Member setting;
        // The case with 2 shows that the number is listed for exactly 1, not for any value other
        // than zero.
        std::int32_t value;
        QStringList rows; // of the first sale
    } cases[] = {
        {"all on", nullptr, 1, {kSaleSummary, kTransport, kRice, kRiceTax, kKetchup, kFreight, kDiscount}},
        {"no number", &AppState::ShowVNoInSaleReport, 0,
         {QStringLiteral("101|1|~|2026-08-10|Diwali order|Sales A/c|869|Kapoor & Sons|03451234"), kTransport, kRice,
          kRiceTax, kKetchup, kFreight, kDiscount}},
        {"number at 2", &AppState::ShowVNoInSaleReport, 2,
         {QStringLiteral("101|1|~|2026-08-10|Diwali order|Sales A/c|869|Kapoor & Sons|03451234"), kTransport, kRice,
          kRiceTax, kKetchup, kFreight, kDiscount}},
        {"no narration", &AppState::ShowNarrationInSaleReport, 0,
         {QStringLiteral("101|1|7|2026-08-10|~|Sales A/c|869|Kapoor & Sons|03451234"), kTransport, kRice, kRiceTax,
          kKetchup, kFreight, kDiscount}},
        {"no account", &AppState::ShowSaleAccountInSaleReport, 0,
         {QStringLiteral("101|1|7|2026-08-10|Diwali order|~|869|Kapoor & Sons|03451234"), kTransport, kRice, kRiceTax,
          kKetchup, kFreight, kDiscount}},
        {"no transport", &AppState::ShowTransportInSaleReport, 0,
         {kSaleSummary, kRice, kRiceTax, kKetchup, kFreight, kDiscount}},
        {"no items: no taxes either", &AppState::ShowItemInSalereport, 0, {kSaleSummary, kTransport}},
        {"no batch", &AppState::ShowBatchInSaleReport, 0,
         {kSaleSummary, kTransport, QStringLiteral("~|~|~|~|Basmati Rice|10 + 2 * 55.5  555|~|~|~"), kRiceTax,
          QStringLiteral("~|~|~|~|Kissan's Tomato Ketchup|2.5 * 100  250|~|~|~"), kFreight, kDiscount}},
        {"no free", &AppState::ShowFreeInSaleReport, 0,
         {kSaleSummary, kTransport, QStringLiteral("~|~|~|~|Basmati Rice B-12|10 * 55.5  555|~|~|~"), kRiceTax,
          kKetchup, kFreight, kDiscount}},
        {"no taxes", &AppState::ShowTaxInSaleReport, 0, {kSaleSummary, kTransport, kRice, kKetchup}},
        // The purchase switches leave sales alone.
        {"purchase items off", &AppState::ShowItemInPurchasereport, 0,
         {kSaleSummary, kTransport, kRice, kRiceTax, kKetchup, kFreight, kDiscount}},
    };
    for (const Case& c : cases) {
        // The settings outlive a case, so the switches of the books are put back to 1 first;
        // otherwise a part turned off by one case would be missing in the next.
        for (BillBook b : kBillBooks) {
            const RegisterSwitches& sw = BookTraits(b).switches;
            for (Member m : {sw.vNo, sw.narration, sw.account, sw.transport, sw.items, sw.batch, sw.free, sw.taxes})
                App().*m = 1;
        }
        // Using a null member pointer is undefined behaviour, hence the test. The expression reads
        // as App().*(c.setting), since the dot binds tighter.
        if (c.setting)
            App().*c.setting = c.value;
        // The first day has a single sale, 101, so the whole table can be compared with that
        // bill's rows.
        EXPECT_EQ(built(BillBook::Sale, kFirst, kFirst), c.rows) << c.name;
    }
}

TEST_F(BillRegisters, ThePurchaseSwitchesActOnPurchasesAndPurchaseReturns)
{
    using Member = std::int32_t AppState::*;
    const QString summary = QStringLiteral("201|5|31|2026-08-10|Stock in|Purchase A/c|5320|Gupta's Wholesale|03987654");
    const QString transport = QStringLiteral("~|~|~|~|Gati | |~|~|~");
    const QString item = QStringLiteral("~|~|~|~|Basmati Rice B-12|100 + 5 * 50  5000|~|~|~");
    const QString tax = QStringLiteral("~|~|~|~|VAT 4%|200|~|~|~");
    const QString freight = QStringLiteral("~|~|~|~|Freight|120|~|~|~");
    struct Case {
        Member setting;
        QStringList rows; // of the purchase bill
    } cases[] = {
        {&AppState::ShowVNoInPurchaseReport,
         {QStringLiteral("201|5|~|2026-08-10|Stock in|Purchase A/c|5320|Gupta's Wholesale|03987654"), transport, item, tax, freight}},
        {&AppState::ShowNarrationInPurchaseReport,
         {QStringLiteral("201|5|31|2026-08-10|~|Purchase A/c|5320|Gupta's Wholesale|03987654"), transport, item, tax, freight}},
        {&AppState::ShowPurchaseAccountInPurchaseReport,
         {QStringLiteral("201|5|31|2026-08-10|Stock in|~|5320|Gupta's Wholesale|03987654"), transport, item, tax, freight}},
        {&AppState::ShowTransportInPurchaseReport, {summary, item, tax, freight}},
        {&AppState::ShowItemInPurchasereport, {summary, transport}},
        {&AppState::ShowBatchInPurchaseReport,
         {summary, transport, QStringLiteral("~|~|~|~|Basmati Rice|100 + 5 * 50  5000|~|~|~"), tax, freight}},
        {&AppState::ShowFreeInPurchaseReport,
         {summary, transport, QStringLiteral("~|~|~|~|Basmati Rice B-12|100 * 50  5000|~|~|~"), tax, freight}},
        {&AppState::ShowTaxInPurchaseReport, {summary, transport, item}},
        {&AppState::ShowTaxInSaleReport, {summary, transport, item, tax, freight}}, // a sale switch
    };
    for (const Case& c : cases) {
        // One switch is off at a time and goes back to 1 below. There is no reset before the loop,
        // so the cases count on all the purchase switches starting at 1.
        App().*c.setting = 0;
        EXPECT_EQ(built(BillBook::Purchase, kFirst, kFirst), c.rows);
        App().*c.setting = 1;
    }
    // The purchase return reads the same keys.
    App().ShowVNoInPurchaseReport = 0;
    // value(0) gives an empty string when nothing was built, so the comparison fails instead of
    // reading past the end of the list.
    EXPECT_EQ(built(BillBook::PurchaseReturn, kFirst, kFirst).value(0),
              QStringLiteral("401|10|~|2026-08-10|Short supply|Gupta's Wholesale|250|Purchase A/c|03987654"));
}

TEST_F(BillRegisters, AccountOnlyDocumentsIgnoreTheSwitches)
{
    for (auto member : {&AppState::ShowVNoInSaleReport, &AppState::ShowNarrationInSaleReport,
                        &AppState::ShowSaleAccountInSaleReport, &AppState::ShowItemInSalereport})
        App().*member = 0;
    // The two returns show the contrast under the same settings: 301 loses its number, narration,
    // party and item row, while the account-only 302 keeps every cell.
    const QStringList rows = built(BillBook::SaleReturn, kFirst, kThird);
    EXPECT_EQ(rows, (QStringList{QStringLiteral("301|9|~|2026-08-10|~|~|55.5|Sales A/c|SA-1"),
                                 QStringLiteral("302|16|4|2026-08-11|Returned|Kapoor & Sons|100|Sales A/c|SA-1")}));
}

TEST_F(BillRegisters, AFailingBuildSaysWhyAndKeepsWhatItWrote)
{
    // Renaming a table that the build reads makes its statement fail, and the error then names the
    // missing table.
    db().execute(QStringLiteral("ALTER TABLE OtherTax RENAME TO OtherTaxGone"));
    // Called directly because built() would report the failure that is wanted here.
    const RegisterStatus s = BuildBillRegister(BillBook::Sale, kFirst, kThird, -1);
    EXPECT_FALSE(s.ok);
    EXPECT_TRUE(s.error.contains(QStringLiteral("OtherTax"))) << s.error.toStdString();
    EXPECT_EQ(workTableRows("ReportSale"), QStringList()); // one statement: nothing half-written
    // Nothing is stamped: no print shows the table as a register.
    EXPECT_FALSE(held("tblReportSale").has_value());
    EXPECT_FALSE(DataEnv().holds(s.rows));
}

TEST_F(BillRegisters, NothingIsBuiltOnANewOpeningOfTheCompany)
{
    const RegisterStatus s = BuildBillRegister(BillBook::Sale, kFirst, kThird, -1);
    // Stamp and rows are checked before the company is reopened, so that their absence afterwards
    // can only come from the reopening.
    ASSERT_TRUE(held("tblReportSale").has_value());
    EXPECT_TRUE(DataEnv().holds(s.rows));
    // The same file is opened again, yet a status kept from the earlier opening no longer counts
    // as held.
    DataEnv().openCompany(companyPath);
    EXPECT_FALSE(held("tblReportSale").has_value());
    EXPECT_FALSE(DataEnv().holds(s.rows));
}

TEST_F(RegisterTest, NumbersInTextsAreWrittenPlain)
{
    // Money is stored in ten-thousandths: 25000 gives 2.5 and 1 gives 0.0001. NULL becomes an
    // empty text, not a zero.
    struct Case {
        const char* sql;
        const char* text;
    } cases[] = {
        {"5550000", "555"}, {"25000", "2.5"}, {"-105000", "-10.5"}, {"-5000", "-0.5"},
        {"1", "0.0001"},    {"0", "0"},       {"NULL", ""},          {"123456789012", "12345678.9012"},
        {"25000.0", "2.5"}, // a money column holding a floating value
    };
    Connection& c = db();
    EnsureRegisterTextFunctions(c);
    for (const Case& k : cases)
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT ") + SqlMoneyText(QString::fromLatin1(k.sql))).toString(),
                  QString::fromLatin1(k.text))
            << k.sql;
    // These are ordinary numbers, not scaled like money. The sum 0.1 + 0.2 is slightly above 0.3
    // in binary floating point and must still be written 0.3; a very large value falls back to an
    // exponent.
    struct Number {
        const char* sql;
        const char* text;
    } numbers[] = {{"10.0", "10"},   {"2.5", "2.5"}, {"0.1", "0.1"},   {"12.125", "12.125"},
                   {"NULL", ""},     {"-3", "-3"},   {"0.1 + 0.2", "0.3"}, {"1e20", "1e+20"}};
    for (const Number& n : numbers)
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT ") + SqlNumberText(QString::fromLatin1(n.sql))).toString(),
                  QString::fromLatin1(n.text))
            << n.sql;
}

// ---------------------------------------------------------------- stock entries

class StockRegisters : public RegisterTest {
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        const Currency rate = money("40.5");
        // The amount is worked out from rate and quantity, as in 40.5 * 2.5 = 101.25, and rounded
        // to two places with halves going to the even digit.
        auto entry = [&](bool production, const QDate& d, const QString& name, double qty) {
            const Currency amount = money("40.5").times(qty).rounded(2, Rounding::HalfEven);
            const bool ok = production ? modTransaction::SaveProductionEntry(d, name, QStringLiteral("Kg"), QString(), rate, qty,
                                                                             amount, 0, 1)
                                       : modTransaction::SaveConsumptionEntry(d, name, QStringLiteral("Kg"), QString(), rate,
                                                                              qty, amount, 0, QStringLiteral("0"), 1);
            EXPECT_TRUE(ok) << modTransaction::ErrorText().toStdString();
        };
        // The entry of the 11th is saved before that of the 10th, so a list in order of saving
        // would fail the test of date order.
        entry(true, kSecond, QStringLiteral("Basmati Rice"), 2.5);
        entry(true, kFirst, QStringLiteral("Kissan's Tomato Ketchup"), 4);
        // The same item is also consumed, on a day with a production entry, so a register that
        // mixed the two books would show a row too many.
        entry(false, kFirst, QStringLiteral("Basmati Rice"), 1);
        // Lies one day past the last day the tests ask for, and so must not be listed.
        entry(true, QDate(2026, 8, 13), QStringLiteral("Basmati Rice"), 9);
    }

    static QStringList listed(StockBook book, const QDate& from, const QDate& to)
    {
        PagedTableModel m;
        // The query runs through the paged model, so the cells compared are those the model hands
        // out.
        m.setQuery(db(), StockHistoryRows(book, from, to));
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m.columnCount(); ++c)
                cells << NullToText(m.data(m.index(r, c), Qt::EditRole));
            out << cells.join(u'|');
        }
        return out;
    }
};

TEST_F(StockRegisters, EachRegisterListsItsOwnEntriesOfTheDaysInDateOrder)
{
    EXPECT_EQ(listed(StockBook::Production, kFirst, kThird),
              (QStringList{QStringLiteral("10/08/26|Kissan's Tomato Ketchup|4|Kg|40.5|162"),
                           QStringLiteral("11/08/26|Basmati Rice|2.5|Kg|40.5|101.25")}));
    EXPECT_EQ(listed(StockBook::Consumption, kFirst, kThird), (QStringList{QStringLiteral("10/08/26|Basmati Rice|1|Kg|40.5|40.5")}));
    // With the same day at both ends that day is still listed: both bounds are included.
    EXPECT_EQ(listed(StockBook::Production, kSecond, kSecond), (QStringList{QStringLiteral("11/08/26|Basmati Rice|2.5|Kg|40.5|101.25")}));
    // Bills' stock lines and opening stock are no production entries.
    EXPECT_EQ(listed(StockBook::Production, QDate(1901, 1, 1), kFirst).size(), 1);
}

} // namespace
} // namespace korvana::testing
