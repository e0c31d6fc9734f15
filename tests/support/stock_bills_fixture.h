#pragma once
// The stock fixture (stock_fixture.h) with batches, free goods and the
// parties of bills, for the batch, free-quantity and item-analysis reports.
// On top of April's documents (no batch, no voucher row, one sale of Basmati
// Rice with 2 free in the item's unit): Moong Dal (Kg, a Bag of 25 Kg),
// three batches (Basmati Rice's R-1 and B-7, Moong Dal's B-7: one batch name
// shared by two items), three parties in two account groups and bills of May
// 2026 with their voucher rows and detail rows:
//
//   day  bill              party       lines (quantity + free, unit, batch)         primary qty
//   5th  sale              Kapoor      Rice 10 + 2 Kg R-1; Dal 2 + 1 Bag B-7         12; 75
//   5th  sale              Mehta       Rice 4 + 1 Kg B-7; Dal 5 + 0.5 Kg             5; 5.5
//   8th  purchase          Gupta       Rice 50 + 5 Kg R-1; Dal 10 Bag B-7            55; 250
//   8th  production        (voucher)   Rice 7 Kg                                     7
//   8th  quotation         Kapoor      Rice 6 Kg                                     6
//   10th sale return       Kapoor      Rice 2 Kg R-1                                 2
//   12th purchase return   Gupta       Rice 3 Kg B-7                                 3
//   15th purchase          Kapoor      Dal 4 Kg                                      4
//   20th sale              Kapoor on its detail row, Mehta on its voucher row:
//                                      Dal 1 Kg                                      1
#include "support/stock_fixture.h"

#include "posting/inventory.h"
#include "posting/transaction.h"

#include <optional>

namespace korvana::testing {

class StockBillsTest : public StockBooksTest {
protected:
    void SetUp() override
    {
        StockBooksTest::SetUp();
        makeBills();
    }

    struct BillLine {
        int item;
        double quantity;
        double free;
        const char* unit;
        int batch = 0;
    };

    int dal = 0;
    int kapoor = 0, mehta = 0, gupta = 0;
    int riceR1 = 1, riceB7 = 2, dalB7 = 3;
    int s1 = 0, s2 = 0, p1 = 0, made = 0, quote = 0, sr1 = 0, pr1 = 0, p2 = 0, s3 = 0;

    static QDate may(int day) { return QDate(2026, 5, day); }

    void makeBills()
    {
        dal = stockItem(QStringLiteral("Moong Dal"), 0, "80", "70", "75", QStringLiteral("Pulses"), QStringLiteral("Kg"),
                        QStringLiteral("Bag"), 25);
        db().execute(QStringLiteral("INSERT INTO Batch (ID, ItemId, Name) VALUES (?, ?, 'R-1'), (?, ?, 'B-7'), (?, ?, 'B-7')"),
                     {riceR1, items.rice, riceB7, items.rice, dalB7, dal});
        kapoor = ledger(QStringLiteral("Kapoor & Sons"), QStringLiteral("Sundry Debtors"));
        mehta = ledger(QStringLiteral("Mehta Stores"), QStringLiteral("Sundry Debtors"));
        gupta = ledger(QStringLiteral("Gupta's Wholesale"), QStringLiteral("Sundry Creditors"));
        refresh();

        s1 = bill(1, may(5), kapoor, {{items.rice, 10, 2, "Kg", riceR1}, {dal, 2, 1, "Bag", dalB7}});
        s2 = bill(1, may(5), mehta, {{items.rice, 4, 1, "Kg", riceB7}, {dal, 5, 0.5, "Kg"}});
        p1 = bill(5, may(8), gupta, {{items.rice, 50, 5, "Kg", riceR1}, {dal, 10, 0, "Bag", dalB7}});
        // A production with a voucher row and a quotation with its detail
        // row: neither is a bill of the four books.
        made = bill(6, may(8), 0, {{items.rice, 7, 0, "Kg"}});
        quote = bill(21, may(8), kapoor, {{items.rice, 6, 0, "Kg"}});
        sr1 = bill(9, may(10), kapoor, {{items.rice, 2, 0, "Kg", riceR1}});
        pr1 = bill(10, may(12), gupta, {{items.rice, 3, 0, "Kg", riceB7}});
        p2 = bill(5, may(15), kapoor, {{dal, 4, 0, "Kg"}});
        s3 = bill(1, may(20), kapoor, {{dal, 1, 0, "Kg"}}, mehta);
    }

    // A document of `type` with its voucher row (its party column set to
    // `voucherParty` when given), its stock lines and, for the bills and
    // quotations, its detail row naming `party` (the other side the sales or
    // purchase account).
    static int bill(int type, const QDate& date, int party, std::initializer_list<BillLine> lines,
                    std::optional<int> voucherParty = std::nullopt)
    {
        const bool in = type == 5 || type == 9 || type == 6;
        modTransaction::DocumentSave doc(date, date, type);
        EXPECT_TRUE(doc.ok());
        const int t = doc.tid();
        EXPECT_TRUE(modAccount::AddVoucherRow(QString(), t, Currency::fromRupees(100), t));
        int sn = 0;
        for (const BillLine& l : lines) {
            const Currency rate = Currency::fromRupees(10);
            const Currency amount = rate.times(l.quantity).rounded(2, Rounding::HalfEven);
            const QString unit = QString::fromLatin1(l.unit);
            const bool ok = in ? modInventory::AddProductionLine(l.item, unit, QString(), t, rate, l.quantity, amount, l.free,
                                                                 l.batch, ++sn)
                               : modInventory::AddConsumptionLine(l.item, unit, QString(), t, rate, l.quantity, amount,
                                                                  l.free, l.batch, ++sn);
            EXPECT_TRUE(ok) << modInventory::ErrorText().toStdString();
        }
        if (voucherParty)
            db().execute(QStringLiteral("UPDATE Voucher SET %1 = ? WHERE T_ID = ?")
                             .arg(in ? QStringLiteral("LedgerCredit") : QStringLiteral("LedgerDebit")),
                         {*voucherParty, t});
        // Sales and quotations debit the party, purchase returns too; the
        // others credit it.
        const char* table = type == 1 || type == 21 ? "SaleDetail" : type == 5 ? "PurchaseDetail"
                          : type == 9               ? "SaleRtnDetail"
                          : type == 10              ? "PurchaseRtnDetail"
                                                    : nullptr;
        if (table) {
            const bool debited = type == 1 || type == 21 || type == 10;
            const int account = type == 1 || type == 21 || type == 9 ? 2 : 3;
            detail(table, t, debited ? party : account, debited ? account : party);
        }
        EXPECT_TRUE(doc.commit());
        return t;
    }
};

} // namespace korvana::testing
