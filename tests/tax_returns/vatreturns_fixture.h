#pragma once
// A small company for the VAT returns: parties of the three types with their
// TINs set, empty and Null (areas named, unnamed and Null), items of the
// three kinds, payable and other item and bill taxes, a line with two taxes,
// a line whose item is gone, a sale return and a purchase return, a quotation,
// a bill before the period, and bills on both ends of the period.
#include "support/fixture.h"
#include "tax_returns/vatreturns.h"

#include "platform/appfolder.h"
#include "platform/db/connection.h"
#include "platform/db/dataenvironment.h"

#include <QFile>

namespace korvana::testing {

// The books and the report files, on the company that is open.
class VatBooks {
public:
    static void copyReportFiles()
    {
        for (const char* f : {"Vat16.rpt", "Vat23.rpt", "Vat24.rpt"})
            QFile::copy(builtAppFolder() + QStringLiteral("/Reports/") + QLatin1String(f),
                        AppFolder::reportsDir() + u'/' + QLatin1String(f));
    }
    static Connection& db() { return DataEnv().Connection1(); }
    static Currency money(const char* s) { return *Currency::parse(QString::fromLatin1(s)); }

    enum Tax { Vat = 1, Sat = 2, Freight = 3, Surcharge = 4, Cess = 5 };
    enum ItemNo { Rice = 1, Salt = 2, Oil = 3, Soap = 4, Gone = 99 };
    enum Party { Cash = 1, Gupta = 10, Sharma = 11, NullTin = 12, Delhi = 13, Global = 14, Mehta = 15 };

    // A document: its transaction and, by kind, its detail row naming the party.
    static void doc(int tId, int type, const QDate& date, const char* detail, const char* partyColumn, int party)
    {
        db().execute(QStringLiteral(R"(INSERT INTO "Transaction" (T_ID, Trans_Type, Date1) VALUES (?, ?, ?))"), {tId, type, date});
        db().execute(QStringLiteral(R"(INSERT INTO "%1" (T_ID, %2) VALUES (?, ?))").arg(QLatin1String(detail), QLatin1String(partyColumn)),
                     {tId, party});
    }
    // A stock line (Consumption for sales, Production for purchases) with its item taxes.
    static void line(const char* table, int tId, int sn, int item, const char* amount,
                     std::initializer_list<std::pair<int, const char*>> taxes = {})
    {
        db().execute(QStringLiteral(R"(INSERT INTO "%1" (Item_No, T_ID, Amount, Quantity, SN) VALUES (?, ?, ?, 1, ?))")
                         .arg(QLatin1String(table)),
                     {item, tId, QVariant::fromValue(money(amount)), sn});
        for (const auto& [tax, amt] : taxes)
            db().execute(QStringLiteral(R"(INSERT INTO Tax (T_ID, ID, Amount, SN) VALUES (?, ?, ?, ?))"),
                         {tId, tax, QVariant::fromValue(money(amt)), sn});
    }
    static void billTax(int tId, int tax, const char* amount)
    {
        db().execute(QStringLiteral(R"(INSERT INTO OtherTax (T_ID, ID, Amount) VALUES (?, ?, ?))"),
                     {tId, tax, QVariant::fromValue(money(amount))});
    }
    static void sale(int tId, const QDate& d, int party, int type = 1) { doc(tId, type, d, "SaleDetail", "DrID", party); }
    static void purchase(int tId, const QDate& d, int party) { doc(tId, 5, d, "PurchaseDetail", "CrID", party); }

    static void books()
    {
        Connection& c = db();
        c.execute(QStringLiteral(R"(INSERT INTO Area (ID, Name) VALUES (1, 'Ludhiana'), (2, ''))"));
        c.execute(QStringLiteral(R"(INSERT INTO TAXTYPE (ID, Name, TaxPayable) VALUES
            (1, 'VAT 12.5%', 1), (2, 'SAT 10%', 1), (3, 'Freight', 0), (4, 'Surcharge', 1), (5, 'Cess', 0))"));
        c.execute(QStringLiteral(R"(INSERT INTO Item (Item_No, Name, ItemType) VALUES
            (1, 'Rice', 0), (2, 'Salt', 1), (3, 'Oil', 2), (4, 'Soap', 2))"));
        const char* ledgers = R"(INSERT INTO Ledger (Ledger_ID, Name, Name1, Group_ID, CST, Area, "Type") VALUES
            (10, 'Gupta Traders', 'Gupta Traders', 9, '03123', 1, 0),
            (11, 'Sharma Stores', 'Sharma Stores', 9, '', 1, 0),
            (12, 'Null Tin Co', 'Null Tin Co', 9, NULL, NULL, 0),
            (13, 'Delhi Agencies', 'Delhi Agencies', 9, '07999', -1, 1),
            (14, 'Global Imports', 'Global Imports', 9, '', 2, 2),
            (15, 'Mehta & Co''s', 'Mehta & Co''s', 9, '03555', NULL, 0))";
        c.execute(QString::fromLatin1(ledgers));

        // Sales: cash with a line of two taxes and a payable and another bill tax.
        sale(101, {2026, 4, 1}, Cash);
        line("Consumption", 101, 1, Rice, "1000");
        line("Consumption", 101, 2, Oil, "2000", {{Vat, "250"}, {Sat, "200"}});
        billTax(101, Surcharge, "22.50");
        billTax(101, Freight, "100");
        // A registered buyer: an exempted line, a taxable line, one with a tax
        // that is not payable, one whose item is gone.
        sale(102, {2026, 4, 15}, Gupta);
        line("Consumption", 102, 1, Salt, "500");
        line("Consumption", 102, 2, Oil, "4000.50", {{Vat, "500.06"}});
        line("Consumption", 102, 3, Soap, "1000", {{Cess, "10"}});
        line("Consumption", 102, 4, Gone, "777", {{Vat, "10"}});
        sale(103, {2026, 5, 10}, Sharma);
        line("Consumption", 103, 1, Oil, "800", {{Vat, "100"}});
        sale(104, {2026, 6, 30}, NullTin);
        line("Consumption", 104, 1, Rice, "300");
        line("Consumption", 104, 2, Oil, "400", {{Vat, "50"}});
        sale(105, {2026, 5, 5}, Delhi);
        line("Consumption", 105, 1, Oil, "5000", {{Vat, "100"}});
        sale(106, {2026, 5, 6}, Global);
        line("Consumption", 106, 1, Rice, "700");
        line("Consumption", 106, 2, Oil, "900", {{Vat, "112.50"}});
        sale(107, {2026, 6, 1}, Sharma, 21); // a quotation
        line("Consumption", 107, 1, Oil, "100", {{Vat, "12.50"}});
        sale(108, {2026, 3, 31}, Gupta); // before the period
        line("Consumption", 108, 1, Oil, "9999", {{Vat, "1"}});
        sale(109, {2026, 5, 20}, Mehta); // only a payable bill tax
        line("Consumption", 109, 1, Rice, "0");
        billTax(109, Surcharge, "30");
        doc(110, 9, {2026, 5, 1}, "SaleRtnDetail", "CrID", Gupta); // a sale return
        line("Production", 110, 1, Oil, "400", {{Vat, "50"}});

        // Purchases.
        purchase(201, {2026, 4, 2}, Gupta);
        line("Production", 201, 1, Rice, "2000");
        line("Production", 201, 2, Salt, "1000");
        line("Production", 201, 3, Oil, "3000", {{Vat, "375"}, {Sat, "300"}});
        billTax(201, Surcharge, "15");
        billTax(201, Freight, "50");
        purchase(202, {2026, 4, 3}, NullTin);
        line("Production", 202, 1, Oil, "1000", {{Vat, "125"}});
        purchase(203, {2026, 5, 3}, Delhi);
        line("Production", 203, 1, Rice, "600");
        line("Production", 203, 2, Salt, "700");
        line("Production", 203, 3, Oil, "1500", {{Vat, "30"}});
        purchase(204, {2026, 5, 4}, Global);
        line("Production", 204, 1, Oil, "2500", {{Vat, "20"}});
        line("Production", 204, 2, Rice, "100");
        purchase(205, {2026, 6, 30}, Cash);
        line("Production", 205, 1, Soap, "50");
        doc(206, 10, {2026, 5, 2}, "PurchaseRtnDetail", "DrID", Gupta); // a purchase return
        line("Consumption", 206, 1, Oil, "300", {{Vat, "37.50"}});
    }
};

class VatReturnsTest : public CompanyTest, public VatBooks {
protected:
    // The period of the fixture's return: a quarter.
    const QDate from{2026, 4, 1}, to{2026, 6, 30};

    void SetUp() override
    {
        CompanyTest::SetUp();
        copyReportFiles();
        books();
    }
};

} // namespace korvana::testing
