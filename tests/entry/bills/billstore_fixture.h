#pragma once
// A company ready for bills of every kind: a buyer and a supplier, tax,
// discount, surcharge and round-off ledgers, taxes with and without a
// ledger, items with an alternative unit, a batch and item attributes; bill
// documents built row by row; and the stored rows of a bill read back.
#include "core/appstate.h"
#include "entry/bills/billdocument.h"
#include "entry/bills/billreload.h"
#include "entry/bills/billsave.h"
#include "masters/inventory/inventorycommands.h"
#include "posting/posting_fixture.h"

#include <memory>
#include <vector>

namespace korvana::testing {

inline constexpr BillKind kBillKinds[] = {BillKind::Sale, BillKind::Purchase, BillKind::SaleReturn,
                                          BillKind::PurchaseReturn};

inline QString text(const char* s) { return QString::fromUtf8(s); }

// An item line: item number, name, quantity, unit, rate, amount; then free
// quantity, batch name and description.
inline BillRow ItemRow(int item, const char* name, const char* qty, const char* unit, const char* rate,
                       const char* amount, const char* free = "", const char* batch = "", const char* desc = "")
{
    BillRow r;
    r.kind = ItemLine;
    r.cells[BillCol::ItemNo] = QString::number(item);
    r.cells[BillCol::Name] = text(name);
    r.cells[BillCol::Quantity] = text(qty);
    r.cells[BillCol::Unit] = text(unit);
    r.cells[BillCol::Description] = text(desc);
    r.cells[BillCol::Free] = text(free);
    r.cells[BillCol::Batch] = text(batch);
    r.cells[BillCol::Rate] = text(rate);
    r.cells[BillCol::Amount] = text(amount);
    return r;
}
inline BillRow TaxRowOf(int kind, const char* name, const char* direction, const char* rateKind, const char* value,
                        const char* amount)
{
    BillRow r;
    r.kind = kind;
    r.cells[BillCol::TaxName] = text(name);
    r.cells[BillCol::Direction] = text(direction);
    r.cells[BillCol::RateKind] = text(rateKind);
    r.cells[BillCol::TaxValue] = text(value);
    r.cells[BillCol::TaxAmount] = text(amount);
    return r;
}
inline BillRow ItemTaxRow(const char* name, const char* dir, const char* rateKind, const char* value, const char* amount)
{
    return TaxRowOf(ItemTaxLine, name, dir, rateKind, value, amount);
}
inline BillRow BillTaxRow(const char* name, const char* dir, const char* rateKind, const char* value, const char* amount)
{
    return TaxRowOf(BillTaxLine, name, dir, rateKind, value, amount);
}
inline BillRow WithAttributes(BillRow r, LineAttributeList a)
{
    r.attributes = std::move(a);
    return r;
}

class BillStoreTest : public PostingTest {
protected:
    // Ledgers
    int buyer = 0, supplier = 0, outputVat = 0, inputVat = 0, discountLedger = 0, surchargeLedger = 0,
        roundOffLedger = 0;
    static constexpr int kSales = 2, kPurchases = 3; // the template's sale and purchase accounts
    // Items and the batch of rice
    int rice = 0, shirt = 0;
    static constexpr int kBatch = 7;

    void SetUp() override
    {
        PostingTest::SetUp();
        RegisterInventoryCommands();
        AppState& a = App();
        a.PeriodFrom = QDate(2026, 4, 1);
        a.PeriodTo = QDate(2027, 3, 31);
        a.PrintAfterVoucherEntry = 0;
        a.AutoPopulateVNoInSale = 1;
        a.AllowDuplicateBillNo = 0;
        a.AllowDuplicateBillsAcrossPeriod = 0;
        a.UseSeparateBooksForRetailAndVAT = 1;
        a.InterestDateSale = 0;
        a.InterestDatePurchase = 0;
        a.UseSurcharge = 0;
        a.SurchargeValue = 10;
        a.UseRoundOff = 0;
        a.UseTaxOnTax = 0;

        buyer = ledger(QStringLiteral("O'Brien & Sons"), QStringLiteral("Sundry Debtors"));
        supplier = ledger(QStringLiteral("Gupta Wholesale"), QStringLiteral("Sundry Creditors"));
        outputVat = ledger(QStringLiteral("Output VAT"), QStringLiteral("Duties & Taxes"));
        inputVat = ledger(QStringLiteral("Input VAT"), QStringLiteral("Duties & Taxes"));
        discountLedger = ledger(QStringLiteral("Discount"), QStringLiteral("Indirect Expenses"));
        surchargeLedger = ledger(QStringLiteral("Surcharge on VAT"), QStringLiteral("Duties & Taxes"));
        roundOffLedger = ledger(QStringLiteral("Round Off"), QStringLiteral("Indirect Expenses"));
        a.SurchargeAccount = surchargeLedger;
        a.RoundOffAccount = roundOffLedger;

        // VAT: payable, to the output or input VAT ledger; Cess: no ledger;
        // Discount: subtracted, to its ledger; Freight: fixed, no ledger.
        addTax("VAT", 4, false, true, true, outputVat, inputVat, 1);
        addTax("Cess", 1, false, true, true, -1, -1, 0);
        addTax("Discount", 5, false, false, false, discountLedger, discountLedger, 0);
        addTax("Freight", 7, true, false, true, -1, -1, 0);

        rice = item(QStringLiteral("Basmati Rice"), QStringLiteral("Kg"), QStringLiteral("Bag"), 50);
        shirt = item(QStringLiteral("Cotton Shirt"), QStringLiteral("Pcs"));
        db().execute(QStringLiteral("INSERT INTO Batch (ID, ItemId, Name) VALUES (?, ?, 'B-7')"), {kBatch, rice});
        db().execute(QStringLiteral("INSERT INTO Attributes (ID, Name) VALUES (1, 'Colour'), (2, 'Size')"));
        db().execute(QStringLiteral("INSERT INTO ItemConfig (Item_No, LOVRequired, LOVID, ColumnName, AttributeID) "
                                    "VALUES (?, 0, 0, 'Field3', 1), (?, 1, 0, 'Field7', 2)"),
                     {shirt, shirt});
        refresh();
    }

    static void addTax(const char* name, double value, bool fixed, bool onItem, bool add, int ledgerSale,
                       int ledgerPurchase, int payable)
    {
        TaxTypeFields f;
        f.name = text(name);
        f.value = value;
        f.fixed = fixed;
        f.onItem = onItem;
        f.add = add;
        f.ledgerSale = ledgerSale;
        f.ledgerPurchase = ledgerPurchase;
        f.taxPayable = payable;
        ASSERT_GT(modTax::AddTaxType(f), 0) << modTax::ErrorText().toStdString();
    }

    static LineAttributeList shirtAttributes(const char* colour, const char* size)
    {
        return {{QStringLiteral("Colour"), QStringLiteral("0"), text(colour), QStringLiteral("Field3")},
                {QStringLiteral("Size"), QStringLiteral("1"), text(size), QStringLiteral("Field7")}};
    }

    int partyOf(BillKind k) const { return Traits(k).saleTypes ? buyer : supplier; }
    static int accountOf(BillKind k) { return Traits(k).saleTypes ? kSales : kPurchases; }
    static QString nameOf(int ledgerId)
    {
        return value(QStringLiteral("SELECT Name1 FROM Ledger WHERE Ledger_ID = ?"), {ledgerId}).toString();
    }

    // A new bill of the kind with its party, account, dates and number, its
    // rows, and its totals computed as the screen keeps them.
    std::unique_ptr<BillDocument> bill(BillKind k, std::vector<BillRow> rows, const char* number = "7")
    {
        auto b = std::make_unique<BillDocument>(k);
        BillHeader& h = b->header;
        h.billNumber = text(number);
        h.date = QDate(2026, 5, 4);
        h.interestDate = QDate(2026, 6, 3);
        h.party = nameOf(partyOf(k));
        h.account = nameOf(accountOf(k));
        h.typeName = QStringLiteral("VAT 47");
        h.narration = QStringLiteral("Goods as per order");
        b->grid().setAllRows(std::move(rows));
        b->calculator().ComputeBillTotals();
        return b;
    }

    // Saves and expects it stored.
    static int save(BillDocument& b, const BillSaveAnswers& answers = {})
    {
        const BillSaveResult r = SaveBill(b, answers);
        EXPECT_TRUE(r.saved()) << r.message.toStdString();
        return r.tId;
    }

    // Every row of a stored bill but its transaction id (and the bill taxes'
    // own row key), table by table, in the order they were written.
    static QStringList documentRows(int tId)
    {
        QStringList out;
        const char* queries[] = {
            R"(SELECT Trans_Type, Date1, IDate, UserID FROM "Transaction" WHERE T_ID = ?)",
            R"(SELECT "Desc", Amount, VNo FROM Voucher WHERE T_ID = ?)",
            "SELECT Ledger_ID, Debit, Credit, Description FROM Ledger_detail WHERE T_ID = ? ORDER BY rowid",
            "SELECT Item_No, Description, Rate, Amount, Quantity, Free, Batch, Unit, PRate, PQuantity, SN, Field3, "
            "Field7 FROM Production WHERE T_ID = ? ORDER BY rowid",
            "SELECT Item_No, Description, Rate, Amount, Quantity, Free, Batch, Unit, PRate, PQuantity, SN, Field3, "
            "Field7 FROM Consumption WHERE T_ID = ? ORDER BY rowid",
            R"(SELECT ID, Amount, SN, Mode, Fixed, "Value" FROM Tax WHERE T_ID = ? ORDER BY rowid)",
            R"(SELECT ID, Amount, Mode, Fixed, "Value" FROM OtherTax WHERE T_ID = ? ORDER BY SN)",
            R"(SELECT DrID, CrID, Vehicle, "Desc", LRRR, BillType, Transporter, Vat36, FormC, SURCHARGE, ROUNDOFF, "Type" FROM SaleDetail WHERE T_ID = ?)",
            R"(SELECT DrID, CrID, Vehicle, "Desc", LRRR, Transporter, Vat36, FormC, SURCHARGE, ROUNDOFF, "Type" FROM PurchaseDetail WHERE T_ID = ?)",
            R"(SELECT DrID, CrID, Vehicle, "Desc", LRRR, Transporter, Vat36, FormC, "Type" FROM SaleRtnDetail WHERE T_ID = ?)",
            R"(SELECT DrID, CrID, Vehicle, "Desc", LRRR, BillType, Transporter, Vat36, FormC, "Type" FROM PurchaseRtnDetail WHERE T_ID = ?)",
        };
        for (const char* q : queries)
            out << rowsOf(db(), text(q).replace(u'?', QString::number(tId))).join(u';');
        return out;
    }

    // One ledger's line of a bill as "debit/credit" to the paisa ("" when none).
    static QString lineOf(int tId, int ledgerId)
    {
        const QStringList rows = rowsOf(db(), QStringLiteral("SELECT Debit, Credit FROM Ledger_detail WHERE T_ID = %1 AND "
                                                             "Ledger_ID = %2 ORDER BY rowid")
                                                  .arg(tId)
                                                  .arg(ledgerId));
        QStringList out;
        for (const QString& r : rows) {
            const QStringList dc = r.split(u'|');
            out << Currency::fromRaw(dc[0].toLongLong()).toString2() + u'/' + Currency::fromRaw(dc[1].toLongLong()).toString2();
        }
        return out.join(u';');
    }
    // "debit/credit" as a bill's party or account line reads on a kind: the
    // amount on the side given.
    static QString side(bool debit, const char* amount)
    {
        return debit ? text(amount) + QStringLiteral("/0.00") : QStringLiteral("0.00/") + text(amount);
    }

    static Currency sumOf(const char* column, int tId)
    {
        return moneyOf(QStringLiteral("SELECT sum(%1) FROM Ledger_detail WHERE T_ID = ?").arg(QLatin1String(column)), {tId});
    }
    // Rows of every table a bill writes, all bills together.
    static qint64 billRows()
    {
        qint64 n = 0;
        for (const char* t : {"\"Transaction\"", "Voucher", "Ledger_detail", "Production", "Consumption", "Tax",
                              "OtherTax", "SaleDetail", "PurchaseDetail", "SaleRtnDetail", "PurchaseRtnDetail"})
            n += allRows(t);
        return n;
    }
};

} // namespace korvana::testing
