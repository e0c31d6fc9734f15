#pragma once
// A company ready for quotations: a party (with an apostrophe in its name),
// tax ledgers, taxes on items and on the bill with and without a sale ledger,
// items with an alternative unit and opening stock; quotation lines typed
// into the editor as the keys of the window do; the stored rows of a
// quotation read back in the order they were written.
#include "core/appstate.h"
#include "documents/quotationeditor.h"
#include "documents/quotationsave.h"
#include "masters/inventory/inventorycommands.h"
#include "masters/inventory/taxes.h"
#include "posting/posting_fixture.h"

#include <vector>

namespace korvana::testing {

inline QString q(const char* s) { return QString::fromUtf8(s); }

// A row of the quotation grid: kind and cells 0 to 5.
inline QuotationRow QRow(int kind, const char* c0, const char* c1, const char* c2, const char* c3, const char* c4,
                         const char* c5)
{
    QuotationRow r;
    r.kind = kind;
    const char* cells[] = {c0, c1, c2, c3, c4, c5};
    for (int i = 0; i < QuotationCol::Count; ++i)
        r.cells[size_t(i)] = q(cells[i]);
    return r;
}
inline QuotationRow QLine(const char* name, const char* qty, const char* rate, const char* amount,
                          const char* desc = "", const char* discount = "")
{
    return QRow(ItemLine, name, desc, qty, rate, discount, amount);
}
inline QuotationRow QTax(int kind, const char* name, const char* dir, const char* rateKind, const char* value,
                         const char* amount)
{
    return QRow(kind, "", name, dir, rateKind, value, amount);
}

// One grid row as text: its kind, then its six cells, joined by '|'.
inline QString rowText(const QuotationGrid& g, int r)
{
    QStringList parts{QString::number(g.kind(r))};
    for (int c = 0; c < QuotationCol::Count; ++c)
        parts << g.cell(r, c);
    return parts.join(u'|');
}
inline QStringList gridText(const QuotationGrid& g)
{
    QStringList out;
    for (int r = 1; r <= g.lastRow(); ++r)
        out << rowText(g, r);
    return out;
}
// The three totals as the labels show them.
inline QString labels(const QuotationEditor& e)
{
    const QuotationTotals& t = e.totals();
    return t.gross.toString2() + u'|' + t.taxes.toString2() + u'|' + t.net.toString2();
}

// The books of a firm that keeps quotations, for the logic tests and the
// window tests alike: its settings, ledgers, taxes and items, and the
// quotation helpers below.
class QuotationBooks {
public:
    int party = 0, outputVat = 0, discountLedger = 0, vatId = 0, cessId = 0, freightId = 0, discountId = 0;
    int widget = 0, rice = 0;
    static constexpr int kSales = 2; // the template's sale account

    // On the open company: the settings, a party, a tax ledger and a
    // discount ledger, item taxes (VAT to its ledger, Cess without one), bill
    // taxes (Freight without a ledger, Discount subtracted to its ledger) and
    // two items with a second unit and opening stock.
    void makeBooks()
    {
        RegisterPostingCommands();
        RegisterInventoryCommands();
        AppState& a = App();
        a.PeriodFrom = QDate(2026, 4, 1);
        a.PeriodTo = QDate(2027, 3, 31);
        a.WorkingDate = QDate(2026, 5, 4); // a Monday
        a.PrintAfterVoucherEntry = 0;
        a.AllowDuplicateBillNo = 0;
        a.AllowDuplicateBillsAcrossPeriod = 0;
        a.UseSeparateBooksForRetailAndVAT = 1;
        a.InterestDateSale = 0;
        a.UseTaxOnTax = 0;
        a.DeductTaxFromAmount = 0;
        a.UseTransportDetail = 0;
        a.ShowFormType = 0;
        party = makeLedger(QStringLiteral("O'Brien & Sons"));
        outputVat = makeLedger(QStringLiteral("Output VAT"), QStringLiteral("Duties & Taxes"));
        discountLedger = makeLedger(QStringLiteral("Discount Allowed"), QStringLiteral("Indirect Expenses"));
        vatId = makeTax("VAT 5%", 5, false, true, true, outputVat);
        cessId = makeTax("Cess", 1, false, true, true, -1);
        freightId = makeTax("Freight", 50, true, false, true, -1);
        discountId = makeTax("Discount", 2, false, false, false, discountLedger);
        widget = makeItem(QStringLiteral("Widget"), QStringLiteral("Nos"), QStringLiteral("Box of 10"), 10, 100);
        rice = makeItem(QStringLiteral("Basmati Rice"), QStringLiteral("Kg"), QStringLiteral("Bag"), 50, 500);
        DataEnv().closeAllRecordsets();
    }

    static Connection& books() { return DataEnv().Connection1(); }
    static int makeLedger(const QString& name, const QString& group = QStringLiteral("Sundry Debtors"))
    {
        LedgerFields f;
        f.name = f.name1 = name;
        const int id = modTransaction::AddLedgerWithOpening(f, group, QString());
        EXPECT_GT(id, 0) << modTransaction::ErrorText().toStdString();
        DataEnv().closeAllRecordsets();
        return id;
    }
    // An item of the group "General" at 10 a unit, with its opening stock.
    static int makeItem(const QString& name, const QString& unit, const QString& alt = {}, double conv = 0,
                       double opening = 0)
    {
        if (books().scalar(QStringLiteral("SELECT count(*) FROM ItemGroup WHERE Name = 'General'")).toInt() == 0)
            modInventory::AddItemGroup(QStringLiteral("General"));
        ItemFields f;
        f.name = name;
        f.unit = unit;
        f.altUnit1 = alt;
        f.convUnit1 = conv;
        f.price = Currency::fromRupees(10);
        f.openingStock = opening;
        const int no = modTransaction::AddItemWithOpeningStock(f, QStringLiteral("General"));
        EXPECT_GT(no, 0) << modTransaction::ErrorText().toStdString();
        DataEnv().closeAllRecordsets();
        return no;
    }
    static int makeTax(const char* name, double value, bool fixed, bool onItem, bool add, int ledgerSale)
    {
        TaxTypeFields f;
        f.name = q(name);
        f.value = value;
        f.fixed = fixed;
        f.onItem = onItem;
        f.add = add;
        f.ledgerSale = ledgerSale;
        const int id = modTax::AddTaxType(f);
        EXPECT_GT(id, 0) << modTax::ErrorText().toStdString();
        return id;
    }

    // An editor as the window opens it: the stored items and taxes in its lists.
    static void load(QuotationEditor& e)
    {
        e.FillItemList();
        e.FillTaxLists();
    }
    static void setRows(QuotationEditor& e, std::vector<QuotationRow> rows)
    {
        e.grid().setAllRows(std::move(rows));
        e.ComputeQuotationTotals();
    }

    // ---- the keys of the window, action by action

    struct LineKeys {
        const char* item;
        const char* description;
        const char* quantity;
        const char* unit;
        const char* rate;
        const char* discount = "";
        const char* amount = nullptr; // typed over the amount worked out; nullptr: kept
    };
    // Types a line from the item picker to Enter in the amount; returns where
    // the commit sends the focus. `shown`: the amount field before the commit.
    static QuotationField typeLine(QuotationEditor& e, const LineKeys& k, QString* shown = nullptr)
    {
        QuotationFields& f = e.fields();
        e.ItemNameFocused();
        f.item = int(e.itemNames().indexOf(q(k.item)));
        EXPECT_EQ(e.AcceptPickedItem(), QuotationField::ItemDescription) << k.item;
        f.description = q(k.description);
        EXPECT_EQ(e.QuantityFocused(), QuotationField::Quantity);
        f.pickedQuantity = q(k.quantity);
        f.unit = int(e.units().indexOf(q(k.unit)));
        EXPECT_EQ(e.AcceptQuantity(), QuotationField::Rate);
        f.rate = q(k.rate);
        EXPECT_EQ(e.RateEntered(), QuotationField::Discount);
        f.discount = q(k.discount);
        EXPECT_EQ(e.DiscountEntered(), QuotationField::Amount);
        if (k.amount)
            f.amount = q(k.amount);
        if (shown)
            *shown = f.amount;
        return e.CommitLine();
    }
    static QuotationField typeItemTax(QuotationEditor& e, const char* tax, const char* dir, const char* kind,
                                      const char* value)
    {
        QuotationTaxFields& t = e.fields().itemTax;
        t.tax = int(e.itemTaxes().indexOf(q(tax)));
        EXPECT_EQ(e.ItemTaxEntered(), QuotationField::ItemTaxDirection);
        t.direction = q(dir);
        t.kind = q(kind);
        t.value = q(value);
        return e.CommitItemTax();
    }
    static QuotationField typeBillTax(QuotationEditor& e, const char* tax, const char* dir, const char* kind,
                                      const char* value)
    {
        QuotationTaxFields& t = e.fields().billTax;
        t.tax = int(e.billTaxes().indexOf(q(tax)));
        EXPECT_EQ(e.TotalTaxEntered(), QuotationField::TotalTaxDirection);
        t.direction = q(dir);
        t.kind = q(kind);
        t.value = q(value);
        return e.CommitBillTax();
    }
    // "<END>" in each list.
    static QuotationField endItems(QuotationEditor& e)
    {
        e.ItemNameFocused();
        e.fields().item = 0;
        return e.AcceptPickedItem();
    }
    static QuotationField endItemTaxes(QuotationEditor& e)
    {
        e.fields().itemTax.tax = 0;
        return e.ItemTaxEntered();
    }
    static QuotationField endBillTaxes(QuotationEditor& e)
    {
        e.fields().billTax.tax = 0;
        return e.TotalTaxEntered();
    }

    // ---- the save

    QuotationHeader header(const char* number = "7") const
    {
        QuotationHeader h;
        h.number = q(number);
        h.date = QDate(2026, 5, 4);
        h.interestDate = QDate(2026, 6, 3);
        h.party = party;
        h.saleAccount = kSales;
        h.narration = QStringLiteral("Rates valid for a month");
        return h;
    }
    // Saves and expects it stored.
    static int save(const QuotationHeader& h, const QuotationEditor& e, int replaced = -1)
    {
        const QuotationSaveResult r = SaveQuotation(h, e, replaced);
        EXPECT_TRUE(r.saved()) << r.message.toStdString();
        return r.tId;
    }

    // Every row of a stored quotation but its transaction id, table by table
    // in the order they are written, rows in the order they were written.
    static QStringList documentRows(int tId)
    {
        QStringList out;
        const char* queries[] = {
            R"(SELECT Trans_Type, Date1, IDate FROM "Transaction" WHERE T_ID = ?)",
            R"(SELECT "Desc", Amount, VNo FROM Voucher WHERE T_ID = ?)",
            "SELECT Item_No, Description, Rate, Amount, Quantity, Free, Batch, Unit, PRate, PQuantity, SN "
            "FROM Consumption WHERE T_ID = ? ORDER BY rowid",
            R"(SELECT ID, Amount, SN, Mode, Fixed, "Value" FROM Tax WHERE T_ID = ? ORDER BY rowid)",
            R"(SELECT ID, Amount, Mode, Fixed, "Value" FROM OtherTax WHERE T_ID = ? ORDER BY rowid)",
            "SELECT Ledger_ID, Debit, Credit, Description FROM Ledger_detail WHERE T_ID = ? ORDER BY rowid",
            R"(SELECT DrID, CrID, Vehicle, "Desc", LRRR, BillType, Transporter, Vat36, FormC, SURCHARGE, ROUNDOFF,
                      "Type" FROM SaleDetail WHERE T_ID = ?)",
        };
        for (const char* sql : queries)
            out << rowsOf(books(), q(sql).replace(u'?', QString::number(tId))).join(u';');
        return out;
    }
    // The ledger lines of a quotation as "ledger:debit/credit" to the paisa, in write order.
    static QString ledgerLines(int tId)
    {
        QStringList out;
        for (const QString& r : rowsOf(books(), QStringLiteral("SELECT Ledger_ID, Debit, Credit FROM Ledger_detail "
                                                             "WHERE T_ID = %1 ORDER BY rowid")
                                                  .arg(tId))) {
            const QStringList c = r.split(u'|');
            out << c[0] + u':' + Currency::fromRaw(c[1].toLongLong()).toString2() + u'/' +
                       Currency::fromRaw(c[2].toLongLong()).toString2();
        }
        return out.join(u' ');
    }
    static qint64 quotationRows()
    {
        qint64 n = 0;
        for (const char* t : {"\"Transaction\"", "Voucher", "Ledger_detail", "Consumption", "Tax", "OtherTax", "SaleDetail"})
            n += books().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(t))).toLongLong();
        return n;
    }
    // Stock in hand of an item in its primary unit.
    static double stockOf(int itemNo)
    {
        return books()
            .scalar(QStringLiteral("SELECT coalesce((SELECT sum(PQuantity) FROM Production WHERE Item_No = ?1), 0) - "
                                    "coalesce((SELECT sum(PQuantity) FROM Consumption WHERE Item_No = ?1), 0)"),
                     {itemNo})
            .toDouble();
    }
    static Currency balanceOf(int ledgerId)
    {
        return Currency::fromRaw(books()
                                     .scalar(QStringLiteral("SELECT coalesce(sum(Debit), 0) - coalesce(sum(Credit), 0) "
                                                            "FROM Ledger_detail WHERE Ledger_ID = ?"),
                                             {ledgerId})
                                     .toLongLong());
    }
};

class QuotationTest : public PostingTest, public QuotationBooks {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        makeBooks();
    }
};

} // namespace korvana::testing
