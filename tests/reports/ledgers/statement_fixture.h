#pragma once
// Tests of the ledger statement: the account masters' company (a stand-in
// main window, the shipped layouts, previews saved as PDF) with a small set of
// books on one party: a sale with transport, two items (one with a batch and
// free goods), item taxes, a bill tax and a rounding amount; a purchase with a
// surcharge; a sale return; a purchase return; a receipt with a long
// narration; a journal line whose debit is null; a sale without its detail
// row; a document without a voucher row. Rows are read back as text, money
// in plain decimals, exact.
#include "masters/accounts/accounts_fixture.h"
#include "core/converters.h"
#include "platform/db/connection.h"
#include "platform/db/pagedmodel.h"
#include "reports/ledgers/statementlines.h"

#include <QDate>

namespace korvana::testing {

class StatementTest : public AccountsTest {
public:
    static inline const QString kLongNarration =
        QStringLiteral("Cheque 004512 of Punjab National Bank, Mall Road, against bills 7 and 8");

protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        App().PeriodFrom = QDate(2026, 4, 1);
        App().PeriodTo = QDate(2027, 3, 31);
        kapoor = ledger(QStringLiteral("Kapoor & Sons"), QStringLiteral("Sundry Debtors"), money("1500.25"));
        db().execute(QStringLiteral("UPDATE Ledger SET Phone = '98140-12345' WHERE Ledger_ID = ?"), {kapoor});
        gupta = ledger(QStringLiteral("Gupta's Wholesale"), QStringLiteral("Sundry Creditors"), {}, money("800"));
        vat = ledger(QStringLiteral("Output VAT 4%"), QStringLiteral("Duties & Taxes"));
        freight = ledger(QStringLiteral("Freight Collected"), QStringLiteral("Indirect Incomes"));
        roundOff = ledger(QStringLiteral("Round Off"), QStringLiteral("Indirect Expenses"));
        surcharge = ledger(QStringLiteral("Surcharge on VAT"), QStringLiteral("Duties & Taxes"));
        rice = item(QStringLiteral("Basmati Rice"));
        dal = item(QStringLiteral("Moong Dal"));
        db().execute(QStringLiteral("INSERT INTO Batch (ID, ItemId, Name) VALUES (17, ?, 'B-17')"), {rice});
        db().execute(QStringLiteral(R"(INSERT INTO TAXTYPE (ID, Name, "Value", Fixed, OnItem, Mode, LedgerSale, LedgerPurchase, TaxPayable)
                                       VALUES (1, 'VAT 4%', 4, 0, 1, 1, ?, ?, 1), (2, 'Freight', 0, 1, 0, 1, ?, ?, 0))"),
                     {vat, vat, freight, freight});

        // A sale of 08-May-26: 10 + 2 Rice (batch B-17) at 50 and 2.5 Dal at
        // 200, 4% on each, freight 81, rounding -0.40: 1120.60 to Kapoor.
        sale = document(TransTypeCode::Sale, QDate(2026, 5, 8), 7, money("1120.60"), QStringLiteral("Bill 7"));
        line(kapoor, sale, money("1120.60"), {});
        line(2, sale, {}, money("1000"));
        line(vat, sale, {}, money("40"));
        line(freight, sale, {}, money("81"));
        line(roundOff, sale, money("0.40"), {});
        stock("Consumption", sale, rice, QStringLiteral("Long grain"), 10, 2, money("50"), money("500"), 1, 17);
        stock("Consumption", sale, dal, QString(), 2.5, 0, money("200"), money("500"), 2, -1);
        tax(sale, 1, money("20"), 1);
        tax(sale, 1, money("20"), 2);
        db().execute(QStringLiteral("INSERT INTO OtherTax (T_ID, Amount, ID, Mode, Fixed, \"Value\") VALUES (?, ?, 2, 1, 1, 81)"),
                     {sale, QVariant::fromValue(money("81"))});
        db().execute(QStringLiteral(R"(INSERT INTO SaleDetail (T_ID, DrID, CrID, BillType, Transporter, LRRR, Vehicle, "Desc",
                                       SURCHARGE, ROUNDOFF) VALUES (?, ?, 2, 0, 'Sharma Roadways', 'LR-55', 'PB10-1234',
                                       'two cartons', 0, ?))"),
                     {sale, kapoor, QVariant::fromValue(-money("0.40"))});

        // A purchase of 10-May-26 from Gupta, bought on Kapoor's account:
        // 20 Rice at 40, 4% VAT, surcharge 3.20.
        purchase = document(TransTypeCode::Purchase, QDate(2026, 5, 10), 3, money("835.20"), {});
        line(3, purchase, money("800"), {});
        line(vat, purchase, money("32"), {});
        line(surcharge, purchase, money("3.20"), {});
        line(kapoor, purchase, {}, money("835.20"));
        stock("Production", purchase, rice, QString(), 20, 0, money("40"), money("800"), 1, -1);
        tax(purchase, 1, money("32"), 1);
        db().execute(QStringLiteral(R"(INSERT INTO PurchaseDetail (T_ID, DrID, CrID, SURCHARGE, ROUNDOFF) VALUES (?, 3, ?, ?, 0))"),
                     {purchase, kapoor, QVariant::fromValue(money("3.20"))});

        // A sale return of 12-May-26: 0.5 Dal at 200, 4%, transport by vehicle only.
        saleReturn = document(TransTypeCode::SaleReturn, QDate(2026, 5, 12), 1, money("104"), {});
        line(2, saleReturn, money("100"), {});
        line(vat, saleReturn, money("4"), {});
        line(kapoor, saleReturn, {}, money("104"));
        stock("Production", saleReturn, dal, QString(), 0.5, 0, money("200"), money("100"), 1, -1);
        tax(saleReturn, 1, money("4"), 1);
        db().execute(QStringLiteral(R"(INSERT INTO SaleRtnDetail (T_ID, DrID, CrID, Vehicle) VALUES (?, 2, ?, 'PB10-9'))"),
                     {saleReturn, kapoor});

        // A purchase return of 14-May-26 to Kapoor: 1 Rice at 40.
        purchaseReturn = document(TransTypeCode::PurchaseReturn, QDate(2026, 5, 14), 1, money("40"), {});
        line(kapoor, purchaseReturn, money("40"), {});
        line(3, purchaseReturn, {}, money("40"));
        stock("Consumption", purchaseReturn, rice, QString(), 1, 0, money("40"), money("40"), 1, -1);
        db().execute(QStringLiteral(R"(INSERT INTO PurchaseRtnDetail (T_ID, DrID, CrID, BillType) VALUES (?, ?, 3, 0))"),
                     {purchaseReturn, kapoor});

        // A receipt of 16-May-26 with a narration longer than 50 characters.
        receipt = document(TransTypeCode::Receipt, QDate(2026, 5, 16), 12, money("500"), {});
        line(1, receipt, money("500"), {});
        line(kapoor, receipt, {}, money("500"), kLongNarration);

        // A journal of 16-May-26 (numbered lower, so it stands first that day) whose debit is null.
        journal = document(TransTypeCode::Journal, QDate(2026, 5, 16), 2, money("25"), {});
        db().execute(QStringLiteral("INSERT INTO Ledger_detail (Ledger_ID, T_ID, Debit, Credit) VALUES (?, ?, NULL, 250000), (1, ?, 250000, 0)"),
                     {kapoor, journal, journal});

        // A sale of 18-May-26 whose detail row is missing: its item only.
        bareSale = document(TransTypeCode::Sale, QDate(2026, 5, 18), 8, money("50"), {});
        line(kapoor, bareSale, money("50"), {});
        line(2, bareSale, {}, money("50"));
        stock("Consumption", bareSale, dal, QString(), 0.25, 0, money("200"), money("50"), 1, -1);

        // A journal of 20-May-26 without a voucher row.
        noVoucher = transaction(TransTypeCode::Journal, QDate(2026, 5, 20));
        line(kapoor, noVoucher, money("10"), {});
        line(1, noVoucher, {}, money("10"));
        refresh();
    }

    static int document(int type, const QDate& date, int vNo, Currency amount, const QString& narration)
    {
        const int t = transaction(type, date);
        EXPECT_TRUE(modAccount::AddVoucherRow(narration, t, amount, vNo));
        return t;
    }
    static void line(int ledgerId, int tId, Currency debit, Currency credit, const QString& text = {})
    {
        EXPECT_TRUE(modAccount::AddLedgerEntry(ledgerId, text, debit, credit, tId)) << modAccount::ErrorText().toStdString();
    }
    static void stock(const char* table, int tId, int itemNo, const QString& description, double quantity, double free,
                      Currency rate, Currency amount, int sn, int batch)
    {
        db().execute(QStringLiteral("INSERT INTO %1 (Item_No, Description, T_ID, Rate, Amount, Quantity, Free, Batch, Unit, SN) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'Kg', ?)")
                         .arg(QLatin1String(table)),
                     {itemNo, description, tId, QVariant::fromValue(rate), QVariant::fromValue(amount), quantity, free,
                      batch < 0 ? QVariant() : QVariant(batch), sn});
    }
    static void tax(int tId, int taxId, Currency amount, int sn)
    {
        db().execute(QStringLiteral("INSERT INTO Tax (T_ID, ID, Amount, SN, Mode, Fixed, \"Value\") VALUES (?, ?, ?, ?, 1, 0, 40000)"),
                     {tId, taxId, QVariant::fromValue(amount), sn});
    }

    // Every row of a statement as "Date|VType|Desc|VNo|Debit|Credit|Balance",
    // money in plain decimals, "-" for an empty cell. Small pages cross every
    // border; with few rows kept, pages dropped are read again as the rows are read.
    // From the end: the last page first (Ctrl+End), then the pages before it
    // read back one by one, as a view scrolled up reads them.
    static QStringList statementRows(const LedgerStatement& s, int pageRows = 7, int rowsKept = PagedTableModel::kRowsKept,
                                     bool fromTheEnd = false)
    {
        PagedTableModel m;
        m.setRowsKept(rowsKept);
        m.setQuery(db(), s.rows, pageRows);
        if (fromTheEnd) {
            EXPECT_TRUE(m.readLast());
            while (m.canFetchBefore())
                m.fetchBefore();
        }
        while (m.canFetchMore({}))
            m.fetchMore({});
        QStringList out;
        auto cell = [](const QVariant& v) {
            if (v.isNull())
                return QStringLiteral("-");
            if (v.typeId() == qMetaTypeId<Currency>())
                return v.value<Currency>().toPlainString();
            if (v.typeId() == QMetaType::QDate)
                return v.toDate().toString(Qt::ISODate);
            return v.toString();
        };
        for (int r = 0; r < m.rowCount(); ++r) {
            QStringList row;
            for (const char* c : {"Date", "VType", "Desc", "VNo", "Debit", "Credit", "Balance"})
                row << cell(m.value(r, QString::fromLatin1(c)));
            out << row.join(u'|');
        }
        return out;
    }
    static LedgerStatement statementOf(int ledgerId, const StatementSwitches& show = {},
                                       const QDate& from = QDate(2026, 4, 1), const QDate& to = QDate(2027, 3, 31))
    {
        return BuildLedgerStatement(db(), ledgerId, from, to, show);
    }

    int kapoor = 0, gupta = 0, vat = 0, freight = 0, roundOff = 0, surcharge = 0, rice = 0, dal = 0;
    int sale = 0, purchase = 0, saleReturn = 0, purchaseReturn = 0, receipt = 0, journal = 0, bareSale = 0, noVoucher = 0;
};

} // namespace korvana::testing
