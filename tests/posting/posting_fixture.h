#pragma once
// A fresh company with the posting engine's commands registered, its error
// texts cleared, and small helpers that make masters through the engine and
// read stored rows back.
#include "platform/db/dataenvironment.h"
#include "posting/posting.h"
#include "support/fixture.h"

#include <QDate>
#include <gtest/gtest.h>

namespace korvana::testing {

inline Currency money(const char* text) { return *Currency::parse(QString::fromLatin1(text)); }

class PostingTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        RegisterPostingCommands();
        modTransaction::ErrorText().clear();
        modTransaction::ErrorCode() = 0;
        modAccount::ErrorText().clear();
        modInventory::ErrorText().clear();
    }

    static Connection& db() { return DataEnv().Connection1(); }
    static QVariant value(const QString& sql, const QVariantList& p = {}) { return db().scalar(sql, p); }
    static qint64 count(const QString& sql, const QVariantList& p = {}) { return value(sql, p).toLongLong(); }
    // A money column, or a sum over money columns (raw ten-thousandths).
    static Currency moneyOf(const QString& sql, const QVariantList& p = {})
    {
        const QVariant v = value(sql, p);
        return v.typeId() == qMetaTypeId<Currency>() ? v.value<Currency>() : Currency::fromRaw(v.toLongLong());
    }
    // Closes the shared record sets after rows were written by plain SQL.
    static void refresh() { DataEnv().closeAllRecordsets(); }
    // Rows of every table that hangs off a transaction, for "nothing of it stayed".
    static qint64 rowsOfDocument(int tId)
    {
        qint64 n = 0;
        for (const char* t : {"\"Transaction\"", "Voucher", "Ledger_detail", "Production", "Consumption", "Tax",
                              "OtherTax", "SaleDetail", "PurchaseDetail", "SaleRtnDetail", "PurchaseRtnDetail"})
            n += count(QStringLiteral("SELECT count(*) FROM %1 WHERE T_ID = ?").arg(QLatin1String(t)), {tId});
        return n;
    }
    static qint64 allRows(const char* table)
    {
        return count(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)));
    }
    // The file open on Connection1 checked whole, as a crash writer's sales
    // leave it (crash_writer.cpp): the engine's check, the foreign keys, every
    // sale one voucher row, three stock lines and two balanced ledger lines,
    // and no row of a sale beside none; how many sales it holds.
    static qint64 wholeCrashSales()
    {
        EXPECT_EQ(value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        EXPECT_EQ(value(QStringLiteral("PRAGMA foreign_key_check")).isNull(), true);
        const qint64 sales = count(QStringLiteral(R"(SELECT count(*) FROM "Transaction" WHERE Trans_Type = 1)"));
        EXPECT_EQ(count(QStringLiteral(R"(SELECT count(*) FROM "Transaction" T WHERE T.Trans_Type = 1 AND (
                        (SELECT count(*) FROM Voucher V WHERE V.T_ID = T.T_ID) <> 1 OR
                        (SELECT count(*) FROM Consumption C WHERE C.T_ID = T.T_ID) <> 3 OR
                        (SELECT count(*) FROM Ledger_detail L WHERE L.T_ID = T.T_ID) <> 2 OR
                        (SELECT sum(Debit) - sum(Credit) FROM Ledger_detail L WHERE L.T_ID = T.T_ID) <> 0))")),
                  0);
        EXPECT_EQ(allRows("Voucher"), sales);
        EXPECT_EQ(allRows("Consumption"), 3 * sales);
        return sales;
    }

    // An item group by name, added when missing.
    static int itemGroup(const QString& name = QStringLiteral("General"))
    {
        const QVariant id = value(QStringLiteral("SELECT ID FROM ItemGroup WHERE Name = ?"), {name});
        return id.isNull() ? modInventory::AddItemGroup(name) : id.toInt();
    }
    // An item with its opening stock, made through the engine.
    static int item(const QString& name, const QString& unit = QStringLiteral("Kg"), const QString& alt1 = {},
                    double conv1 = 0, Currency price = Currency::fromRupees(10), double opening = 0)
    {
        itemGroup();
        ItemFields f;
        f.name = name;
        f.unit = unit;
        f.altUnit1 = alt1;
        f.convUnit1 = conv1;
        f.price = price;
        f.openingStock = opening;
        const int no = modTransaction::AddItemWithOpeningStock(f, QStringLiteral("General"));
        EXPECT_GT(no, 0) << modTransaction::ErrorText().toStdString();
        return no;
    }
    // A ledger with its opening balance, made through the engine.
    static int ledger(const QString& name, const QString& group = QStringLiteral("Sundry Debtors"),
                      Currency debit = {}, Currency credit = {})
    {
        LedgerFields f;
        f.name = name;
        f.name1 = name;
        f.debit = debit;
        f.credit = credit;
        const int id = modTransaction::AddLedgerWithOpening(f, group, QString());
        EXPECT_GT(id, 0) << modTransaction::ErrorText().toStdString();
        return id;
    }
    // A bare transaction of a type and date (no rows).
    static int transaction(int type, const QDate& date = QDate(2026, 5, 4))
    {
        const int t = modTransaction::CreateTransaction(date, date, type);
        EXPECT_GT(t, 0);
        return t;
    }
    // A voucher of the type with its number and two lines (debit `dr`, credit `cr`).
    static int voucher(int type, int vNo, int dr, int cr, const QDate& date = QDate(2026, 5, 4),
                       Currency amount = Currency::fromRupees(100))
    {
        modTransaction::DocumentSave doc(date, date, type);
        EXPECT_TRUE(doc.ok());
        EXPECT_TRUE(modAccount::AddVoucherRow(QStringLiteral("v"), doc.tid(), amount, vNo));
        EXPECT_TRUE(modAccount::AddLedgerEntry(dr, QString(), amount, Currency(), doc.tid()));
        EXPECT_TRUE(modAccount::AddLedgerEntry(cr, QString(), Currency(), amount, doc.tid()));
        EXPECT_TRUE(doc.commit());
        return doc.tid();
    }
    // A bill's detail row.
    static void detail(const char* table, int tId, int drId, int crId, int billType = 0)
    {
        const bool hasBillType = QLatin1String(table) == QLatin1String("SaleDetail") ||
                                 QLatin1String(table) == QLatin1String("PurchaseRtnDetail");
        if (hasBillType)
            db().execute(QStringLiteral("INSERT INTO %1 (T_ID, DrID, CrID, BillType) VALUES (?, ?, ?, ?)").arg(QLatin1String(table)),
                         {tId, drId, crId, billType});
        else
            db().execute(QStringLiteral("INSERT INTO %1 (T_ID, DrID, CrID) VALUES (?, ?, ?)").arg(QLatin1String(table)),
                         {tId, drId, crId});
    }
};

} // namespace korvana::testing
