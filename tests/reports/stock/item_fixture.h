#pragma once
// The stock fixture (support/stock_fixture.h) with the parties of its bills:
// every sale, purchase and return gets its header row naming its party
// ("Ravi Traders" buys and returns, "Mehta Supplies" sells to us and takes
// back), the quotation a sale header too (never listed), and item taxes on
// some lines and a bill tax, for the daily stock flow (each bill its voucher
// row, so that it opens for change):
//
//   document          line of             item tax rows     bill tax
//   purchase (5th)    Basmati Rice        84.00             30.00
//   sale (10th)       Basmati Rice        82.50, -10.00     12.00
//   second sale       Basmati Rice        2.75
//   production        Wheat Flour         5.60
#include "support/stock_fixture.h"

namespace korvana::testing {

class ItemBooksTest : public StockBooksTest {
protected:
    void SetUp() override
    {
        StockBooksTest::SetUp();
        customer = ledger(QStringLiteral("Ravi Traders"));
        supplier = ledger(QStringLiteral("Mehta Supplies"), QStringLiteral("Sundry Creditors"));
        // Each bill's other side stands in for its sale or purchase account.
        detail("PurchaseDetail", documents.purchase, customer, supplier);
        for (int t : {documents.sale, documents.secondSale, documents.lateSale, documents.quotation})
            detail("SaleDetail", t, customer, supplier);
        detail("SaleRtnDetail", documents.saleReturn, supplier, customer);
        int vNo = 0;
        for (int t : {documents.purchase, documents.sale, documents.secondSale, documents.lateSale, documents.saleReturn,
                      documents.purchaseReturn})
            db().execute(QStringLiteral("INSERT INTO Voucher (T_ID, \"Desc\", Amount, VNo) VALUES (?, '', 0, ?)"), {t, ++vNo});
        detail("PurchaseRtnDetail", documents.purchaseReturn, supplier, customer);
        tax(documents.purchase, 1, "84");
        tax(documents.sale, 1, "82.5");
        tax(documents.sale, 1, "-10");
        tax(documents.secondSale, 1, "2.75");
        tax(documents.production, 1, "5.6");
        billTax(documents.purchase, "30");
        billTax(documents.sale, "12");
        refresh();
    }

    static void tax(int tId, int sn, const char* amount)
    {
        db().execute(QStringLiteral("INSERT INTO Tax (T_ID, ID, Amount, SN, Mode, Fixed, \"Value\") VALUES (?, NULL, ?, ?, 1, 0, 5)"),
                     {tId, QVariant::fromValue(money(amount)), sn});
    }
    static void billTax(int tId, const char* amount)
    {
        db().execute(QStringLiteral("INSERT INTO OtherTax (T_ID, Amount, ID, Mode, Fixed, \"Value\") VALUES (?, ?, NULL, 1, 1, ?)"),
                     {tId, QVariant::fromValue(money(amount)), QVariant::fromValue(money(amount))});
    }

    int customer = 0, supplier = 0;
};

} // namespace korvana::testing
