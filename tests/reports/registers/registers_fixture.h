/*
 * Puts a small set of books with known figures straight into the tables, so that register, list
 * and print tests can compare against amounts worked out by hand. The set-up makes the ledgers,
 * tax types, items and batch and keeps their ids in members; the storing methods put those ids
 * into document descriptions. Each description passes through one routine that spreads it over the
 * transaction, voucher, detail, stock, tax and ledger tables and commits it whole. A filled work
 * table can be read back as text lines for comparison. The ids are 0 until the set-up has run, so
 * no document may be stored before it.
 */
#pragma once
// Tests of the registers: the voucher tests' company (a stand-in main window,
// the shipped layouts, previews saved as PDF) with tax types, batches, sale
// and purchase types, and documents of all four books stored row by row as
// the bill save writes them: bills with transport, item taxes, bill taxes,
// surcharge and round-off, a bill without its detail row, account-only
// bills of one, two and three ledger lines. The window tests' part is in
// ui/register_windows.h.
#include "entry/vouchers/vouchers_fixture.h"

#include "core/appstate.h"
#include "platform/currency.h"
#include "platform/db/pagedmodel.h"
#include "platform/db/saveguard.h"
#include "reports/registers/billregister.h"

#include <QDate>
#include <utility>
#include <vector>

namespace korvana::testing {

// The set-up stores no documents. A test calls storeBooks, storeDays or store for those it needs,
// and adds its own under T_IDs not yet taken.
class RegisterTest : public VoucherTest {
protected:
    // The id is that of a TAXTYPE row made in SetUp. Amounts are text throughout, so that a figure
    // such as 22.2 reaches money() without passing through a double.
    struct Tax {
        int id;
        const char* amount;
    };
    // One item row of a bill. Its place in the list, counted from 1, becomes the serial number
    // that ties its taxes to it.
    struct Line {
        int item;
        double quantity;
        // Goods given on top of quantity; they add to the stock quantity but not to the amount.
        double free;
        const char* rate;
        const char* amount;
        // 0 is stored as it stands, not as NULL, for a line without a batch.
        int batch = 0;
        std::vector<Tax> taxes = {};
    };
    struct Posting {
        int ledger;
        const char* debit;
        const char* credit;
        // A null pointer is stored as NULL.
        const char* description = nullptr;
    };
    // Filled with designated initializers, which must follow the order of these members; a new
    // member needs a default so that the existing documents still read the same.
    struct Document {
        int tId = 0;
        // 1, 5, 9 and 10 are sale, purchase, sale return and purchase return bills; 14 to 17 are
        // the account-only documents of the same books in the same order. 2 is a receipt.
        int type = 0;
        QDate date = {};
        QVariant vNo = {};
        // A null string becomes NULL in the voucher and an empty one stays empty; storeBooks has a
        // sale of each sort, T_ID 102 and 110.
        QString narration = {};
        // Taken as given: store() does not add up the parts, so they have to be made to agree by
        // hand. In sale 101 they do: 555 + 250 + 22.2 + 50 - 10.5 + 2.22 + 0.08 = 869.
        const char* amount = "0";
        // False leaves out the detail row of a bill and, with it, the ledger lines of party and
        // account. Its item lines are still stored.
        bool withDetail = true;
        // Ledger ids to debit and to credit. They are used for bills with a detail row; other
        // documents name their ledgers in postings.
        int dr = 0, cr = 0;
        // The last of these goes to the Desc column of the detail row, apart from the voucher's
        // narration.
        QString transporter = {}, lrrr = {}, vehicle = {}, transport = {};
        QVariant billType = {}; // the sale or purchase type (Type)
        std::vector<Line> lines = {};
        std::vector<Tax> billTaxes = {};
        std::vector<Posting> postings = {}; // account-only documents; bills post party and account
        // Written for sales and purchases alone; on a return bill this and the round-off are
        // ignored.
        const char* surcharge = "0";
        const char* roundOff = "0";
    };

    void SetUp() override
    {
        // Opens the way for the rest: kapoor and gupta, used just below, are ids from the base
        // fixture.
        VoucherTest::SetUp();
        App().WorkingDate = QDate(2026, 8, 11);
        db().execute(QStringLiteral("UPDATE Ledger SET CST = '03451234' WHERE Ledger_ID = ?"), {kapoor});
        db().execute(QStringLiteral("UPDATE Ledger SET CST = '03987654' WHERE Ledger_ID = ?"), {gupta});
        db().execute(QStringLiteral("UPDATE Ledger SET CST = 'SA-1' WHERE Ledger_ID = 2")); // Sales A/c
        // Made before the tax types, which bind its id as ?1 for both their sale and purchase
        // ledgers.
        vat = ledger(QStringLiteral("VAT Payable"), QStringLiteral("Duties & Taxes"));
        db().execute(QStringLiteral(R"(INSERT INTO TAXTYPE (ID, Name, "Value", Fixed, OnItem, Mode, LedgerSale, LedgerPurchase, TaxPayable)
            VALUES (1, 'VAT 4%', 4, 0, 1, 1, ?1, ?1, 1), (2, 'VAT 12.5%', 12.5, 0, 1, 1, ?1, ?1, 1),
                   (3, 'Freight', 50, 1, 0, 1, ?1, ?1, 0), (4, 'Discount', 2, 0, 0, 0, ?1, ?1, 0))"),
                     {vat});
        // The template's types 1 to 5 are named after the forms ("VAT 47", ...).
        db().execute(QStringLiteral("INSERT INTO SaleType (ID, Name, Form) VALUES (6, 'Kapoor''s Special', -1)"));
        rice = item(QStringLiteral("Basmati Rice"), QStringLiteral("Kg"));
        ketchup = item(QStringLiteral("Kissan's Tomato Ketchup"), QStringLiteral("Btl"));
        // The batch needs the id of the rice, so the item is made first. Its own id is fixed at
        // 12, the number storeBooks gives in its lines.
        db().execute(QStringLiteral("INSERT INTO Batch (ID, ItemId, Name) VALUES (12, ?, 'B-12')"), {rice});
        refresh();
    }

    // Three days running. storeBooks also has a sale on the day before and one on the day after,
    // so a period that takes in one day too many shows in the rows.
    static inline const QDate kFirst{2026, 8, 10}, kSecond{2026, 8, 11}, kThird{2026, 8, 12};

    // Documents of the four books, most of them from kFirst to kThird.
    void storeBooks()
    {
        // Sales, not in T_ID order within a day or across days.
        store({.tId = 101, .type = 1, .date = kFirst, .vNo = 7, .narration = "Diwali order", .amount = "869",
               .dr = kapoor, .cr = 2, .transporter = "Ram Roadways", .lrrr = "LR-77", .vehicle = "PB10-1234",
               .transport = "2 cartons", .billType = 1,
               .lines = {{rice, 10, 2, "55.5", "555", 12, {{1, "22.2"}}}, {ketchup, 2.5, 0, "100", "250"}},
               .billTaxes = {{3, "50"}, {4, "-10.5"}}, .surcharge = "2.22", .roundOff = "0.08"});
        // The amount stands in the voucher alone: without a detail row there is no party, no
        // account and no ledger line to take a name from.
        store({.tId = 102, .type = 1, .date = kSecond, .vNo = 8, .narration = {}, .amount = "300", .withDetail = false,
               .lines = {{ketchup, 3, 0, "100", "300"}}});
        // The credit line is given first, so the order of the ledger lines differs from that of
        // the bills.
        store({.tId = 103, .type = 14, .date = kSecond, .vNo = 9, .narration = "Cash sale", .amount = "500",
               .postings = {{2, "0", "500"}, {1, "500", "0"}}});
        store({.tId = 110, .type = 1, .date = kSecond, .vNo = 10, .narration = "", .amount = "120.75", .dr = kapoor,
               .cr = 2, .vehicle = "PB08-5", .billType = 6, .lines = {{rice, 1.5, 0, "80.5", "120.75"}}});
        // A lower T_ID than the sales of the earlier days, so sorting by id and sorting by date
        // give different lists. No ledger 999 is made here, and the bill has no item lines, just a
        // bill tax.
        store({.tId = 100, .type = 1, .date = kThird, .vNo = 12, .narration = "Gone account", .amount = "55",
               .dr = kapoor, .cr = 999, .billType = 6, .billTaxes = {{3, "55"}}});
        // Three ledger lines: 1180 debited against 1000 and 180 credited.
        store({.tId = 104, .type = 14, .date = kThird, .vNo = 11, .narration = "Credit sale", .amount = "1180",
               .postings = {{kapoor, "1180", "0"}, {2, "0", "1000"}, {vat, "0", "180"}}});
        store({.tId = 99, .type = 1, .date = QDate(2026, 8, 9), .vNo = 6, .narration = "Before", .amount = "10",
               .dr = kapoor, .cr = 2});
        store({.tId = 120, .type = 14, .date = QDate(2026, 8, 13), .vNo = 13, .narration = "After", .amount = "10",
               .postings = {{1, "10", "0"}, {2, "0", "10"}}});
        // Purchases.
        store({.tId = 201, .type = 5, .date = kFirst, .vNo = 31, .narration = "Stock in", .amount = "5320", .dr = 3,
               .cr = gupta, .transporter = "Gati", .billType = 1,
               .lines = {{rice, 100, 5, "50", "5000", 12, {{1, "200"}}}}, .billTaxes = {{3, "120"}}});
        store({.tId = 202, .type = 15, .date = kSecond, .vNo = 32, .narration = "Cash purchase", .amount = "800",
               .postings = {{3, "800", "0"}, {gupta, "0", "800"}}});
        // Sale returns and purchase returns.
        store({.tId = 301, .type = 9, .date = kFirst, .vNo = 3, .narration = "Damaged", .amount = "55.5", .dr = 2,
               .cr = kapoor, .lines = {{rice, 1, 0, "55.5", "55.5"}}});
        store({.tId = 302, .type = 16, .date = kSecond, .vNo = 4, .narration = "Returned", .amount = "100",
               .postings = {{2, "100", "0"}, {kapoor, "0", "100"}}});
        store({.tId = 401, .type = 10, .date = kFirst, .vNo = 5, .narration = "Short supply", .amount = "250",
               .dr = gupta, .cr = 3, .lines = {{rice, 5, 0, "50", "250"}}});
        // A single ledger line, with no second one to supply the other name. The document is left
        // unbalanced, which store() does not check.
        store({.tId = 402, .type = 17, .date = kSecond, .vNo = 6, .narration = "Adjust", .amount = "75",
               .postings = {{gupta, "75", "0"}}});
    }

    // A long period generated from `first`: every day a sale bill of two
    // items to Kapoor and a cash receipt from him, amounts varying by day.
    void storeDays(const QDate& first, int days) const
    {
        // Paid in turn over five days, then from the start again. The first equals the day's bill,
        // and 0.05 is there as a very small amount.
        static const char* const receipts[] = {"200.49", "1500", "75.25", "999.99", "0.05"};
        for (int i = 0; i < days; ++i) {
            const QDate day = first.addDays(i);
            // Bills take the even ids and receipts the odd ones, so day 3 has 10006 and 10007.
            // Starting at 10000 keeps clear of the ids of storeBooks. The bill is the same each
            // day, 100.5 + 99.99 = 200.49.
            store({.tId = 10000 + 2 * i, .type = 1, .date = day, .vNo = 1000 + i, .narration = QStringLiteral("Order %1").arg(i),
                   .amount = "200.49", .dr = kapoor, .cr = 2, .billType = 1,
                   .lines = {{rice, 2, 0, "50.25", "100.5"}, {ketchup, 1, 0, "99.99", "99.99"}}});
            const char* paid = receipts[i % 5];
            store({.tId = 10001 + 2 * i, .type = 2, .date = day, .vNo = 2000 + i, .narration = QStringLiteral("Paid %1").arg(i),
                   .amount = paid, .postings = {{1, paid, "0"}, {kapoor, "0", paid}}});
        }
    }

    // Stores a document as the saves write it, in one transaction.
    static void store(const Document& d)
    {
        Connection& c = db();
        SaveGuard g(c);
        c.execute(QStringLiteral(R"(INSERT INTO "Transaction" (T_ID, Trans_Type, Date1, IDate, UserID) VALUES (?, ?, ?, ?, 1))"),
                  {d.tId, d.type, d.date, d.date});
        // A null narration is turned into a null QVariant here, so that NULL and empty text stay
        // apart in the books.
        c.execute(QStringLiteral(R"(INSERT INTO Voucher (T_ID, "Desc", Amount, VNo) VALUES (?, ?, ?, ?))"),
                  {d.tId, d.narration.isNull() ? QVariant() : QVariant(d.narration), moneyValue(d.amount), d.vNo});
        const bool sale = d.type == 1, purchase = d.type == 5, saleReturn = d.type == 9;
        // The account-only types are not bills: they get no detail row and post just what their
        // postings say.
        const bool bill = sale || purchase || saleReturn || d.type == 10;
        if (bill && d.withDetail) {
            // The last choice needs no test of its own, as a bill that is none of the first three
            // is of type 10.
            const QString table = sale ? QStringLiteral("SaleDetail") : purchase ? QStringLiteral("PurchaseDetail")
                                  : saleReturn ? QStringLiteral("SaleRtnDetail") : QStringLiteral("PurchaseRtnDetail");
            c.execute(QStringLiteral(R"(INSERT INTO %1 (T_ID, DrID, CrID, Transporter, LRRR, Vehicle, "Desc", "Type")
                                       VALUES (?, ?, ?, ?, ?, ?, ?, ?))")
                          .arg(table),
                      {d.tId, d.dr, d.cr, text(d.transporter), text(d.lrrr), text(d.vehicle), text(d.transport), d.billType});
            if (sale || purchase)
                c.execute(QStringLiteral("UPDATE %1 SET SURCHARGE = ?, ROUNDOFF = ? WHERE T_ID = ?").arg(table),
                          {moneyValue(d.surcharge), moneyValue(d.roundOff), d.tId});
        }
        // Sales and purchase returns take goods out and are written to Consumption; any other
        // type's lines go to Production.
        const bool goodsOut = d.type == 1 || d.type == 10;
        int sn = 0;
        for (const Line& l : d.lines) {
            ++sn;
            // PQuantity holds the goods moved, paid and free together: 10 + 2 = 12 for the rice of
            // sale 101. The rate is written twice, as Rate and as PRate.
            c.execute(QStringLiteral(R"(INSERT INTO %1 (Item_No, Description, T_ID, Rate, Amount, Quantity, Free, Batch, Unit,
                                                        PRate, PQuantity, SN) VALUES (?, '', ?, ?, ?, ?, ?, ?, '', ?, ?, ?))")
                          .arg(goodsOut ? QStringLiteral("Consumption") : QStringLiteral("Production")),
                      {l.item, d.tId, moneyValue(l.rate), moneyValue(l.amount), l.quantity, l.free, l.batch,
                       moneyValue(l.rate), l.quantity + l.free, sn});
            // Mode, Fixed and Value are the same constants whatever tax the id names. A test that
            // depends on them has to change this statement, not just the TAXTYPE rows.
            for (const Tax& t : l.taxes)
                c.execute(QStringLiteral(R"(INSERT INTO Tax (T_ID, ID, Amount, SN, Mode, Fixed, "Value") VALUES (?, ?, ?, ?, 1, 0, 4))"),
                          {d.tId, t.id, moneyValue(t.amount), sn});
        }
        // A deduction is a negative amount, like the -10.5 of sale 101, and is stored with the
        // same constants as a charge.
        for (const Tax& t : d.billTaxes)
            c.execute(QStringLiteral(R"(INSERT INTO OtherTax (T_ID, Amount, ID, Mode, Fixed, "Value") VALUES (?, ?, ?, 1, 1, 0))"),
                      {d.tId, moneyValue(t.amount), t.id});
        // Not limited to account-only types: a bill given postings as well would have these lines
        // besides the two below.
        for (const Posting& p : d.postings)
            c.execute(QStringLiteral("INSERT INTO Ledger_detail (Ledger_ID, T_ID, Debit, Credit, Description) VALUES (?, ?, ?, ?, ?)"),
                      {p.ledger, d.tId, moneyValue(p.debit), moneyValue(p.credit),
                       p.description ? QVariant(QString::fromUtf8(p.description)) : QVariant()});
        if (bill && d.withDetail) {
            // The party and the account, as the bill posts them.
            const QVariant amount = moneyValue(d.amount);
            // The whole amount is posted on both sides, taxes included, so sale 101 debits Kapoor
            // 869 and credits ledger 2 with 869.
            c.execute(QStringLiteral("INSERT INTO Ledger_detail (Ledger_ID, T_ID, Debit, Credit) VALUES (?, ?, ?, 0), (?, ?, 0, ?)"),
                      {d.dr, d.tId, amount, d.cr, d.tId, amount});
        }
        // Committed before the refresh, when every row of the document is in place.
        g.commit();
        refresh();
    }

    // The work table's rows in order: T_ID|Trans_Type|VNo|Date|Desc|Desc2|Amount|Name|CST,
    // amounts in rupees with every decimal they hold.
    static QStringList workTableRows(const char* table)
    {
        QStringList out;
        // The order of the row ids is the order in which the fill wrote the rows, so a fill in the
        // wrong order is noticed. The table's name is put into the text because SQL cannot bind a
        // name.
        auto st = db().prepare(QStringLiteral(R"(SELECT T_ID, Trans_Type, VNo, "Date", "Desc", Desc2, Amount, Name, CST
                                                 FROM temp.%1 ORDER BY rowid)")
                                   .arg(QLatin1String(table)));
        st->bindAll({});
        while (st->step()) {
            QStringList cells;
            for (int i = 0; i < 9; ++i) {
                const QVariant v = st->value(i);
                // A tilde marks NULL and keeps it apart from an empty text. The numbers 6 and 3
                // are the places of Amount and Date in the SELECT and must move with them.
                cells << (v.isNull() ? QStringLiteral("~")
                          : i == 6   ? v.value<Currency>().toPlainString()
                          : i == 3   ? v.toDate().toString(Qt::ISODate)
                                     : v.toString());
            }
            out << cells.join(u'|');
        }
        st->reset();
        return out;
    }

    static QVariant moneyValue(const char* text) { return text ? QVariant::fromValue(money(text)) : QVariant(); }
    // Tests for null and not for empty, so "" is stored as an empty text.
    static QVariant text(const QString& s) { return s.isNull() ? QVariant() : QVariant(s); }

    int vat = 0, rice = 0, ketchup = 0;
};

} // namespace korvana::testing
