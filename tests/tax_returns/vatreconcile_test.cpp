// The VAT returns against the sale and purchase registers of the same
// period, bill by bill. Every document is saved the way its window saves it
// (bills, a quotation, account-only bills, returns) on books with parties of
// the three types, items of the three kinds, payable and other item and bill
// taxes, a line with two taxes, surcharge and round-off. Each bill lies on a
// day of its own, so a return run for that day shows what it counts of that
// bill alone; the register shows the bill's total, goods and taxes. What the
// return counts plus the bill's charges (freight, discount, surcharge,
// round-off), the taxes it leaves out and the goods it leaves out is the
// register's total to the paisa; a bill outside a return's scope leaves out
// all of its goods and taxes. The quarter's return is the sum of its bills'
// counts and the quotation's, which no register lists.
#include "documents/quotation_fixture.h"
#include "entry/bills/billstore_fixture.h"

#include "entry/vouchers/vouchers.h"
#include "reports/registers/billregister.h"
#include "tax_returns/vatreturns.h"

#include <map>

namespace korvana::testing {
namespace {

Currency m(const char* s) { return *Currency::parse(QString::fromLatin1(s)); }
QString s2(Currency c) { return c.toString2(); }

// What a return counts of one document (or of the whole period).
struct Counted {
    const char* goods = "0";  // VAT 23, 24: the four or eight value columns; VAT 16: Import + InterState + IntraState
    const char* tax = "0";    // VAT 23, 24: TaxAmount; VAT 16: Vat
    const char* leftGoods = "0"; // goods of the bill it does not count
    const char* leftTax = "0";   // payable taxes of the bill it does not count
    const char* twice = "0";     // VAT 16: goods counted again for a line's second payable tax
};

// One document as the register lists it and as each return counts it.
struct BillCase {
    const char* label;
    BillBook book;
    // The register: the bill's total, its goods, its payable taxes (item and
    // bill), its charges (freight, discount as bill taxes that are not
    // payable; surcharge and round-off as its detail row keeps them) and its
    // item taxes that are not payable.
    const char* total;
    const char* goods;
    const char* payable;
    const char* charges;
    const char* otherTax;
    Counted vat23, vat24, vat16;
    // An account-only bill: its amount, with no goods or taxes to split it.
    const char* unsplit = "0";
};

// A bill's figures read back from a register: the summary row's amount,
// its item rows' amounts and its tax rows by their tax type.
struct RegisterBill {
    Currency total, goods, payable, billCharges, otherTax;
};

class VatReconcile : public BillStoreTest {
protected:
    int salt = 0, oil = 0, soap = 0;
    int gupta = 0, nullTin = 0, delhi = 0, global = 0;
    std::map<QString, int> tIds;  // by label
    std::map<QString, QDate> days; // by label

    void SetUp() override
    {
        BillStoreTest::SetUp();
        AppState& a = App();
        a.UseSurcharge = 1;
        a.SurchargeValue = 10;
        a.UseRoundOff = 1;
        a.ShowItemInSalereport = a.ShowTaxInSaleReport = 1;
        a.ShowItemInPurchasereport = a.ShowTaxInPurchaseReport = 1;
        a.ShowBatchInSaleReport = a.ShowFreeInSaleReport = a.ShowTransportInSaleReport = 0;
        a.ShowBatchInPurchaseReport = a.ShowFreeInPurchaseReport = a.ShowTransportInPurchaseReport = 0;

        // A second payable item tax, a payable bill tax (the fixture has VAT
        // payable, Cess not, Discount and Freight on the bill, not payable).
        addTax("SAT", 1, false, true, true, -1, -1, 1);
        addTax("Addl Tax", 2, false, false, true, -1, -1, 1);

        // Rice (the fixture's) is tax free.
        salt = itemOfKind("Salt", 1);
        oil = itemOfKind("Oil", 2);
        soap = itemOfKind("Soap", 2);

        db().execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES (1, 'Ludhiana')"));
        gupta = party("Gupta Traders", "03123", 0, "Ludhiana");
        nullTin = party("Null Tin Co", "", 0, "");
        db().execute(QStringLiteral("UPDATE Ledger SET CST = NULL WHERE Ledger_ID = ?"), {nullTin});
        delhi = party("Delhi Agencies", "07999", 1, "");
        global = party("Global Imports", "", 2, "");
        refresh();
        saveBooks();
    }

    static int itemOfKind(const char* name, int kind)
    {
        itemGroup();
        ItemFields f;
        f.name = text(name);
        f.unit = QStringLiteral("Kg");
        f.price = Currency::fromRupees(10);
        f.itemType = kind;
        const int no = modTransaction::AddItemWithOpeningStock(f, QStringLiteral("General"));
        EXPECT_GT(no, 0) << modTransaction::ErrorText().toStdString();
        return no;
    }
    static int party(const char* name, const char* tin, int type, const char* area)
    {
        LedgerFields f;
        f.name = f.name1 = text(name);
        f.cst = text(tin);
        f.type = type;
        const int id = modTransaction::AddLedgerWithOpening(f, QStringLiteral("Sundry Debtors"), text(area));
        EXPECT_GT(id, 0) << modTransaction::ErrorText().toStdString();
        return id;
    }

    // A bill of the kind saved through the bill save, as the bill window saves it.
    void saveBill(const char* label, BillKind k, const QDate& day, int partyId, const char* number,
                  std::vector<BillRow> rows)
    {
        auto b = bill(k, std::move(rows), number);
        b->header.date = day;
        b->header.interestDate = day;
        b->header.party = nameOf(partyId);
        b->calculator().ComputeBillTotals();
        const int tId = save(*b);
        ASSERT_GT(tId, 0) << label;
        tIds[text(label)] = tId;
        days[text(label)] = day;
    }
    // A stored bill loaded into a bill form and saved over itself.
    void resave(const char* label, BillKind k)
    {
        BillDocument edit(k);
        const BillLoadResult loaded = LoadBillForModify(edit, tIds.at(text(label)));
        ASSERT_TRUE(loaded.complete) << label << ": " << loaded.failure.toStdString();
        const BillSaveResult r = SaveBill(edit);
        ASSERT_TRUE(r.saved()) << label << ": " << r.message.toStdString();
        EXPECT_TRUE(r.closeForm);
        EXPECT_EQ(count(QStringLiteral(R"(SELECT count(*) FROM "Transaction" WHERE T_ID = ?)"), {tIds.at(text(label))}), 0);
        tIds[text(label)] = r.tId;
    }
    // An account-only bill through the voucher save.
    void saveVoucher(const char* label, int vType, const QDate& day, int debit, int credit, const char* amount)
    {
        VoucherForm f;
        f.vType = vType;
        f.vNo = QStringLiteral("1");
        f.date = f.iDate = day;
        f.lines = {{nameOf(debit), QString(), text(amount), QString()}, {nameOf(credit), QString(), QString(), text(amount)}};
        const VoucherSaveResult r = SaveVoucher(f);
        ASSERT_TRUE(r.saved()) << r.message.toStdString() << " " << r.cause.toStdString();
        tIds[text(label)] = r.tId;
        days[text(label)] = day;
    }

    void saveBooks()
    {
        using K = BillKind;
        // Sales. Cash: a tax-free line, a line with two payable taxes, freight.
        saveBill("S1 cash", K::Sale, {2026, 4, 2}, 1, "1",
                 {ItemRow(rice, "Basmati Rice", "1", "Kg", "1000", "1000.00"),
                  ItemRow(oil, "Oil", "10", "Kg", "200.05", "2000.50"), ItemTaxRow("VAT", "Add", "Percentage", "4", "80.02"),
                  ItemTaxRow("SAT", "Add", "Percentage", "1", "20.01"), BillTaxRow("Freight", "Add", "Fixed", "7", "7.00")});
        // A registered buyer: exempted goods, a taxable line with a tax that
        // is not payable, a payable bill tax, a discount.
        saveBill("S2 registered", K::Sale, {2026, 4, 10}, gupta, "2",
                 {ItemRow(salt, "Salt", "5", "Kg", "100", "500.00"),
                  ItemRow(oil, "Oil", "20", "Kg", "150", "3000.00"), ItemTaxRow("VAT", "Add", "Percentage", "4", "120.00"),
                  ItemRow(soap, "Soap", "10", "Kg", "50", "500.00"), ItemTaxRow("Cess", "Add", "Percentage", "1", "5.00"),
                  BillTaxRow("Addl Tax", "Add", "Percentage", "2", "82.50"),
                  BillTaxRow("Discount", "Subtract", "Fixed", "50", "-50.00")});
        // An unregistered buyer, VAT charged on a tax-free line too.
        saveBill("S3 retail", K::Sale, {2026, 4, 20}, buyer, "3",
                 {ItemRow(oil, "Oil", "4", "Kg", "100", "400.00"), ItemTaxRow("VAT", "Add", "Percentage", "4", "16.00"),
                  ItemRow(rice, "Basmati Rice", "2", "Kg", "30", "60.00"), ItemTaxRow("VAT", "Add", "Percentage", "4", "2.40")});
        saveBill("S4 null TIN", K::Sale, {2026, 5, 5}, nullTin, "4",
                 {ItemRow(oil, "Oil", "1", "Kg", "500", "500.00"), ItemTaxRow("VAT", "Add", "Percentage", "4", "20.00")});
        saveBill("S5 other state", K::Sale, {2026, 5, 12}, delhi, "5",
                 {ItemRow(oil, "Oil", "10", "Kg", "100", "1000.00"), ItemTaxRow("VAT", "Add", "Percentage", "4", "40.00")});
        saveBill("S6 importer", K::Sale, {2026, 5, 20}, global, "6",
                 {ItemRow(rice, "Basmati Rice", "3", "Kg", "100", "300.00"),
                  ItemRow(oil, "Oil", "2", "Kg", "100", "200.00"), ItemTaxRow("VAT", "Add", "Percentage", "4", "8.00")});
        saveVoucher("S7 account-only", 14, {2026, 6, 5}, buyer, kSales, "250");
        saveBill("S8 sale return", K::SaleReturn, {2026, 6, 10}, buyer, "",
                 {ItemRow(oil, "Oil", "1", "Kg", "100", "100.00"), ItemTaxRow("VAT", "Add", "Percentage", "4", "4.00")});

        // Purchases.
        saveBill("P1 within state", K::Purchase, {2026, 4, 3}, supplier, "11",
                 {ItemRow(rice, "Basmati Rice", "10", "Kg", "100", "1000.00"),
                  ItemRow(salt, "Salt", "10", "Kg", "50", "500.00"),
                  ItemRow(oil, "Oil", "10", "Kg", "250", "2500.00"), ItemTaxRow("VAT", "Add", "Percentage", "4", "100.00"),
                  ItemTaxRow("SAT", "Add", "Percentage", "1", "25.00"), BillTaxRow("Freight", "Add", "Fixed", "7", "7.00")});
        saveBill("P2 other state", K::Purchase, {2026, 4, 25}, delhi, "12",
                 {ItemRow(rice, "Basmati Rice", "5", "Kg", "100", "500.00"),
                  ItemRow(salt, "Salt", "2", "Kg", "100", "200.00"),
                  ItemRow(oil, "Oil", "5", "Kg", "200", "1000.00"), ItemTaxRow("VAT", "Add", "Percentage", "4", "40.00"),
                  BillTaxRow("Addl Tax", "Add", "Percentage", "2", "34.80")});
        saveBill("P3 importer", K::Purchase, {2026, 5, 15}, global, "13",
                 {ItemRow(rice, "Basmati Rice", "2", "Kg", "100", "200.00"),
                  ItemRow(oil, "Oil", "10", "Kg", "100", "1000.00"), ItemTaxRow("VAT", "Add", "Percentage", "4", "40.00"),
                  ItemRow(salt, "Salt", "1", "Kg", "50", "50.00"),
                  BillTaxRow("Discount", "Subtract", "Fixed", "25", "-25.00")});
        // Cash, a surcharge of four decimals.
        saveBill("P4 cash", K::Purchase, {2026, 5, 25}, 1, "14",
                 {ItemRow(soap, "Soap", "1", "Kg", "100.25", "100.25"), ItemTaxRow("VAT", "Add", "Percentage", "4", "4.01")});
        saveVoucher("P5 account-only", 15, {2026, 6, 12}, kPurchases, supplier, "400");
        saveBill("P6 purchase return", K::PurchaseReturn, {2026, 6, 15}, supplier, "1",
                 {ItemRow(oil, "Oil", "1", "Kg", "250", "250.00"), ItemTaxRow("VAT", "Add", "Percentage", "4", "10.00")});

        // Three bills opened again and saved as they stand, as the bill
        // window modifies a bill: each stands once, as it was.
        resave("S1 cash", K::Sale);
        resave("S2 registered", K::Sale);
        resave("P1 within state", K::Purchase);

        // The quotation, through the quotation save.
        QuotationEditor e;
        QuotationBooks::setRows(e, {QLine("Oil", "1 Kg", "300.00", "300.00"),
                                    QTax(ItemTaxLine, "VAT", "Add", "Percent", "4", "12")});
        QuotationHeader h;
        h.number = QStringLiteral("1");
        h.date = h.interestDate = QDate(2026, 6, 1);
        h.party = buyer;
        h.saleAccount = kSales;
        const QuotationSaveResult r = SaveQuotation(h, e);
        ASSERT_TRUE(r.saved()) << r.message.toStdString() << " " << r.cause.toStdString();
        tIds[QStringLiteral("Q quotation")] = r.tId;
        days[QStringLiteral("Q quotation")] = h.date;
    }

    // Every bill of a register built for the days, by its transaction: the
    // rows after a summary row are that bill's.
    static std::map<int, RegisterBill> registerBills(BillBook book, const QDate& from, const QDate& to)
    {
        const RegisterStatus st = BuildBillRegister(book, from, to, -1);
        EXPECT_TRUE(st.ok) << st.error.toStdString();
        const QString table = DataEnv().workTable(QString::fromLatin1(BookTraits(book).workTableCommand));
        std::map<int, RegisterBill> out;
        RegisterBill* current = nullptr;
        const QStringList rows = textRowsOf(db(), QStringLiteral(R"(SELECT R.T_ID, R."Desc", R.Desc2, R.Amount, TT.TaxPayable, TT.OnItem <> 0
            FROM temp."%1" R LEFT JOIN TAXTYPE TT ON TT.Name = R."Desc" ORDER BY R.rowid)")
                                                      .arg(table));
        for (const QString& row : rows) {
            const QStringList c = row.split(u'|');
            if (!c[0].isEmpty()) {
                current = &out[c[0].toInt()];
                current->total = m(c[3].toLatin1().constData());
                continue;
            }
            if (!current) {
                ADD_FAILURE() << "a row before any bill: " << row.toStdString();
                continue;
            }
            if (c[2].contains(QLatin1String(" * "))) { // an item: "qty * rate  amount"
                current->goods += m(c[2].section(QStringLiteral("  "), -1).toLatin1().constData());
                continue;
            }
            const Currency amount = m(c[2].toLatin1().constData());
            if (c[4] == QLatin1String("1"))
                current->payable += amount;
            else if (c[5] == QLatin1String("1"))
                current->otherTax += amount;
            else
                current->billCharges += amount;
        }
        return out;
    }
    // The surcharge and round-off a bill's detail row keeps (sales and purchases).
    static Currency surchargeAndRoundOff(BillBook book, int tId)
    {
        const BillBookTraits& t = BookTraits(book);
        if (!t.surchargeRows)
            return {};
        return moneyOf(QStringLiteral(R"(SELECT ifnull(SURCHARGE, 0) + ifnull(ROUNDOFF, 0) FROM "%1" WHERE T_ID = ?)")
                           .arg(QLatin1String(t.detailTable)),
                       {tId});
    }

    // What each return counts over the days: goods and payable tax.
    struct ReturnTotals {
        Currency goods, tax;
    };
    static ReturnTotals sumOf(const QString& table, const char* goods, const char* tax)
    {
        const QStringList r = rowsOf(db(), QStringLiteral(R"(SELECT ifnull(sum(%2), 0), ifnull(sum(%3), 0) FROM temp."%1")")
                                               .arg(table, QLatin1String(goods), QLatin1String(tax)));
        const QStringList c = r.front().split(u'|');
        return {Currency::fromRaw(c[0].toLongLong()), Currency::fromRaw(c[1].toLongLong())};
    }
    static ReturnTotals vat23(const QDate& from, const QDate& to)
    {
        ComputeVat23(from, to);
        return sumOf(Vat23Table(), "TaxFree + Exempted + Taxable", "TaxAmount");
    }
    static ReturnTotals vat24(const QDate& from, const QDate& to)
    {
        ComputeVat24(from, to);
        return sumOf(Vat24Table(), "TaxFree + Exempted + Taxable + imTaxFree + imTaxable + otTaxFree + otTaxable",
                     "TaxAmount");
    }
    static ReturnTotals vat16(const QDate& from, const QDate& to)
    {
        ComputeVat16(from, to);
        const ReturnTotals s = sumOf(Vat16SaleTable(), "Import + InterState + IntraState", "Vat");
        const ReturnTotals p = sumOf(Vat16PurchaseTable(), "Import + InterState + IntraState", "Vat");
        return {s.goods + p.goods, s.tax + p.tax};
    }
};

// The books, bill by bill. VAT 23 counts the sales to buyers inside the
// state with a TIN or an empty one, VAT 24 every purchase, VAT 16 the goods
// of lines with payable item taxes (once per tax) and the item taxes of
// parties inside the state.
const BillCase kBills[] = {
    // payable 100.03, surcharge 10.00, 3117.53 rounded up by 0.47
    {"S1 cash", BillBook::Sale, "3118", "3000.50", "100.03", "17.47", "0",
     {"3000.50", "100.03"}, {}, {"4001.00", "100.03", "1000", "0", "2000.50"}},
    // surcharge 20.25 on 120 + 82.50, discount 50, 4177.75 rounded up by 0.25
    {"S2 registered", BillBook::Sale, "4178", "4000", "202.50", "-29.50", "5",
     {"4000", "202.50"}, {}, {"3000", "120", "1000", "82.50"}},
    // VAT on the tax-free line is no VAT 23 tax; surcharge 1.84, 480.24 rounded down by 0.24
    {"S3 retail", BillBook::Sale, "480", "460", "18.40", "1.60", "0",
     {"460", "16", "0", "2.40"}, {}, {"460", "18.40"}},
    {"S4 null TIN", BillBook::Sale, "522", "500", "20", "2", "0",
     {"0", "0", "500", "20"}, {}, {"500", "20"}},
    {"S5 other state", BillBook::Sale, "1044", "1000", "40", "4", "0",
     {"0", "0", "1000", "40"}, {}, {"1000", "0", "0", "40"}},
    // surcharge 0.80, 508.80 rounded up by 0.20
    {"S6 importer", BillBook::Sale, "509", "500", "8", "1", "0",
     {"0", "0", "500", "8"}, {}, {"200", "0", "300", "8"}},
    {"S7 account-only", BillBook::Sale, "250", "0", "0", "0", "0", {}, {}, {}, "250"},
    {"S8 sale return", BillBook::SaleReturn, "104", "100", "4", "0", "0",
     {"0", "0", "100", "4"}, {}, {"0", "0", "100", "4"}},
    // surcharge 12.50, 4144.50 rounded to even 4144
    {"P1 within state", BillBook::Purchase, "4144", "4000", "125", "19", "0",
     {}, {"4000", "125"}, {"5000", "125", "1500", "0", "2500"}},
    // exempted goods and the taxes of a seller outside the state are no
    // VAT 24 figures; surcharge 7.48, 1782.28 rounded down by 0.28
    {"P2 other state", BillBook::Purchase, "1782", "1700", "74.80", "7.20", "0",
     {}, {"1500", "0", "200", "74.80"}, {"1000", "0", "700", "74.80"}},
    // surcharge 4.00, discount 25
    {"P3 importer", BillBook::Purchase, "1269", "1250", "40", "-21", "0",
     {}, {"1200", "0", "50", "40"}, {"1000", "0", "250", "40"}},
    // surcharge 0.401 and round-off 0.339 kept as 0.40 and 0.34
    {"P4 cash", BillBook::Purchase, "105", "100.25", "4.01", "0.74", "0",
     {}, {"100.25", "4.01"}, {"100.25", "4.01"}},
    {"P5 account-only", BillBook::Purchase, "400", "0", "0", "0", "0", {}, {}, {}, "400"},
    {"P6 purchase return", BillBook::PurchaseReturn, "260", "250", "10", "0", "0",
     {}, {"0", "0", "250", "10"}, {"0", "0", "250", "10"}},
};

TEST_F(VatReconcile, EachReturnReconcilesWithTheRegistersBillByBill)
{
    const QDate from(2026, 4, 1), to(2026, 6, 30);
    std::map<BillBook, std::map<int, RegisterBill>> registers;
    for (BillBook b : kBillBooks)
        registers[b] = registerBills(b, from, to);

    for (const BillCase& c : kBills) {
        SCOPED_TRACE(c.label);
        const int tId = tIds.at(text(c.label));
        const QDate day = days.at(text(c.label));
        // The register: the bill's figures, and the rest of its total is its
        // charges and the taxes that are not payable.
        const auto& book = registers.at(c.book);
        ASSERT_TRUE(book.count(tId));
        const RegisterBill& r = book.at(tId);
        EXPECT_EQ(s2(r.total), s2(m(c.total)));
        EXPECT_EQ(s2(r.goods), s2(m(c.goods)));
        EXPECT_EQ(s2(r.payable), s2(m(c.payable)));
        EXPECT_EQ(s2(r.otherTax), s2(m(c.otherTax)));
        EXPECT_EQ(s2(r.billCharges + surchargeAndRoundOff(c.book, tId)), s2(m(c.charges)));
        EXPECT_EQ(s2(r.total), s2(r.goods + r.payable + m(c.charges) + r.otherTax + m(c.unsplit)));

        // Each return over the bill's day counts only this bill.
        const struct {
            const char* name;
            ReturnTotals got;
            const Counted& want;
        } returns[] = {{"VAT 23", vat23(day, day), c.vat23}, {"VAT 24", vat24(day, day), c.vat24}, {"VAT 16", vat16(day, day), c.vat16}};
        for (const auto& ret : returns) {
            SCOPED_TRACE(ret.name);
            EXPECT_EQ(s2(ret.got.goods), s2(m(ret.want.goods)));
            EXPECT_EQ(s2(ret.got.tax), s2(m(ret.want.tax)));
            // Of the returns' own book only (a VAT 23 leaves every purchase out).
            const bool ownBook = QByteArray(ret.name) == "VAT 16" ||
                                 (QByteArray(ret.name) == "VAT 23") == BookTraits(c.book).saleSide;
            if (!ownBook)
                continue;
            // What it counts and what it leaves out make up the register's total.
            EXPECT_EQ(s2(ret.got.goods - m(ret.want.twice) + m(ret.want.leftGoods)), s2(r.goods));
            EXPECT_EQ(s2(ret.got.tax + m(ret.want.leftTax)), s2(r.payable));
            EXPECT_EQ(s2(ret.got.goods - m(ret.want.twice) + ret.got.tax + m(c.charges) + r.otherTax +
                         m(ret.want.leftGoods) + m(ret.want.leftTax) + m(c.unsplit)),
                      s2(r.total));
        }
    }

    // No register lists the quotation; the returns count it as a sale.
    const int quotation = tIds.at(QStringLiteral("Q quotation"));
    for (BillBook b : kBillBooks)
        EXPECT_FALSE(registers.at(b).count(quotation));
    const QDate qDay = days.at(QStringLiteral("Q quotation"));
    const ReturnTotals q23 = vat23(qDay, qDay), q24 = vat24(qDay, qDay), q16 = vat16(qDay, qDay);
    EXPECT_EQ(s2(q23.goods) + u'/' + s2(q23.tax), QStringLiteral("300.00/12.00"));
    EXPECT_EQ(s2(q24.goods) + u'/' + s2(q24.tax), QStringLiteral("0.00/0.00"));
    EXPECT_EQ(s2(q16.goods) + u'/' + s2(q16.tax), QStringLiteral("300.00/12.00"));

    // The quarter: each return is the sum of its bills' counts and the quotation's.
    Currency g23 = q23.goods, t23 = q23.tax, g24, t24, g16 = q16.goods, t16 = q16.tax;
    for (const BillCase& c : kBills) {
        g23 += m(c.vat23.goods), t23 += m(c.vat23.tax);
        g24 += m(c.vat24.goods), t24 += m(c.vat24.tax);
        g16 += m(c.vat16.goods), t16 += m(c.vat16.tax);
    }
    const ReturnTotals a23 = vat23(from, to), a24 = vat24(from, to), a16 = vat16(from, to);
    EXPECT_EQ(s2(a23.goods) + u'/' + s2(a23.tax), s2(g23) + u'/' + s2(t23));
    EXPECT_EQ(s2(a24.goods) + u'/' + s2(a24.tax), s2(g24) + u'/' + s2(t24));
    EXPECT_EQ(s2(a16.goods) + u'/' + s2(a16.tax), s2(g16) + u'/' + s2(t16));
}

} // namespace
} // namespace korvana::testing
