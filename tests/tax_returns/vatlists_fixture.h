#pragma once
// The VAT returns' books (vatreturns_fixture.h) made whole for the lists
// read bill by bill: every sale and purchase with its voucher row (number
// and amount) and its bill type, form numbers and transport, a second party
// outside the state with an area, a bill without lines, two bills of one
// day, and a retail sale to a buyer with a TIN.
#include "vatreturns_fixture.h"

#include "core/appstate.h"

namespace korvana::testing {

class VatListBooks : public VatBooks {
public:
    enum { Jaipur = 16 };

    static void copyListReportFiles()
    {
        copyReportFiles();
        for (const char* f : {"Vat24Punjab.rpt", "Vat18.rpt", "Vat19.rpt", "VatRJ7.rpt", "VatRJ7New.rpt", "VatRJ8.rpt", "VatRJ9.rpt"})
            QFile::copy(builtAppFolder() + QStringLiteral("/Reports/") + QLatin1String(f),
                        AppFolder::reportsDir() + u'/' + QLatin1String(f));
    }
    static void voucher(int tId, int vno, const char* amount)
    {
        db().execute(QStringLiteral(R"(INSERT INTO Voucher (T_ID, VNo, Amount) VALUES (?, ?, ?))"),
                     {tId, vno, QVariant::fromValue(money(amount))});
    }
    static void listBooks()
    {
        books();
        Connection& c = db();
        c.execute(QStringLiteral(R"(INSERT INTO Ledger (Ledger_ID, Name, Name1, Group_ID, CST, Area, "Type")
                                    VALUES (16, 'Jaipur Mills', 'Jaipur Mills', 9, '08111', 1, 1))"));
        // Sales: bill numbers, amounts and bill types (0 retail, 1 VAT invoice).
        struct Bill {
            int tId, vno;
            const char* amount;
            int billType;
        };
        for (const Bill& b : {Bill{101, 11, "3122.50", 0}, Bill{102, 12, "6787.56", 1}, Bill{103, 13, "900", 0},
                              Bill{104, 14, "750", 1}, Bill{105, 15, "5100", 1}, Bill{106, 16, "1712.50", 1},
                              Bill{107, 1, "112.50", 0}, Bill{108, 9, "10000", 1}, Bill{109, 17, "30", 0}}) {
            voucher(b.tId, b.vno, b.amount);
            c.execute(QStringLiteral("UPDATE SaleDetail SET BillType = ? WHERE T_ID = ?"), {b.billType, b.tId});
        }
        c.execute(QStringLiteral(R"(UPDATE SaleDetail SET Vat36 = 'V36/7', FormC = 'C-901', Transporter = 'Punjab Roadways',
                                    LRRR = 'LR-55' WHERE T_ID = 105)"));
        // A bill without lines, on the day of bill 103 and numbered before it.
        sale(111, {2026, 5, 10}, Sharma);
        voucher(111, 3, "0");
        // A retail sale to a buyer outside the state with a TIN: two lines and
        // one whose item is gone; on the period's last day.
        sale(112, {2026, 6, 30}, Jaipur);
        voucher(112, 18, "300");
        c.execute(QStringLiteral("UPDATE SaleDetail SET BillType = 0 WHERE T_ID IN (111, 112)"));
        line("Consumption", 112, 1, Rice, "100");
        line("Consumption", 112, 2, Salt, "200");
        line("Consumption", 112, 3, Gone, "50");

        for (const Bill& b : {Bill{201, 21, "6740", 0}, Bill{202, 22, "1125", 0}, Bill{203, 23, "2830", 0},
                              Bill{204, 24, "2620", 0}, Bill{205, 25, "50", 0}})
            voucher(b.tId, b.vno, b.amount);
        c.execute(QStringLiteral(R"(UPDATE PurchaseDetail SET FormC = 'C-77', Transporter = 'Delhi Goods',
                                    LRRR = 'RR-9' WHERE T_ID = 203)"));
        // A purchase from outside the state on the period's first day.
        purchase(207, {2026, 4, 1}, Jaipur);
        voucher(207, 20, "1525");
        line("Production", 207, 1, Rice, "400");
        line("Production", 207, 2, Oil, "1000", {{Vat, "125"}});
    }
};

} // namespace korvana::testing
