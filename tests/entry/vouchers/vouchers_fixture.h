#pragma once
// Tests of voucher entry: the account masters' company with a stand-in main
// window and the shipped layouts, the voucher commands, a few parties and
// items, and the stored rows of a document read back as text, money exact.
// The window tests' part is in ui/voucher_windows.h.
#include "core/converters.h"
#include "entry/vouchers/vouchercommands.h"
#include "masters/accounts/accounts_fixture.h"
#include "platform/db/connection.h"

namespace korvana::testing {

class VoucherTest : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        RegisterVoucherCommands();
        App().WorkingDate = QDate(2026, 8, 14); // a Friday within the period
        kapoor = ledger(QStringLiteral("Kapoor & Sons"), QStringLiteral("Sundry Debtors"), money("1500.25"));
        gupta = ledger(QStringLiteral("Gupta's Wholesale"), QStringLiteral("Sundry Creditors"), {}, money("800"));
        rent = ledger(QStringLiteral("Rent A/c"), QStringLiteral("Indirect Expenses"));
    }

    // Name1|Debit|Credit|Description of each ledger line of a transaction, in
    // the order written; amounts with every decimal they hold.
    static QStringList linesOf(int tId)
    {
        QStringList out;
        auto st = db().prepare(QStringLiteral("SELECT L.Name1, D.Debit, D.Credit, D.Description FROM Ledger_detail D "
                                              "JOIN Ledger L USING (Ledger_ID) WHERE D.T_ID = ? ORDER BY D.rowid"));
        st->bindAll({tId});
        while (st->step())
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(st->value(0).toString(), NullToCurrency(st->value(1)).toPlainString(),
                            NullToCurrency(st->value(2)).toPlainString(), st->value(3).toString());
        st->reset();
        return out;
    }
    // Trans_Type|Date1|IDate|VNo|Amount|Desc of a voucher.
    static QString voucherOf(int tId)
    {
        auto st = db().prepare(QStringLiteral(R"(SELECT T.Trans_Type, T.Date1, T.IDate, V.VNo, V.Amount, V."Desc"
                                                 FROM "Transaction" T LEFT JOIN Voucher V USING (T_ID) WHERE T.T_ID = ?)"));
        st->bindAll({tId});
        QString out;
        if (st->step())
            out = QStringLiteral("%1|%2|%3|%4|%5|%6")
                      .arg(st->value(0).toString(), st->value(1).toDate().toString(Qt::ISODate),
                           st->value(2).toDate().toString(Qt::ISODate), st->value(3).toString(),
                           NullToCurrency(st->value(4)).toPlainString(), st->value(5).toString());
        st->reset();
        return out;
    }
    // The transactions of a type, in T_ID order.
    static QList<int> documents(int type)
    {
        QList<int> out;
        for (const QString& r : rowsOf(db(), QStringLiteral(R"(SELECT T_ID FROM "Transaction" WHERE Trans_Type = %1 ORDER BY T_ID)")
                                                 .arg(type)))
            out << r.toInt();
        return out;
    }
    static int lastTid() { return value(QStringLiteral(R"(SELECT max(T_ID) FROM "Transaction")")).toInt(); }
    // A trigger that refuses deleting the transaction `tId`, as a failing disk would.
    static void refuseDeleting(int tId)
    {
        db().execute(QStringLiteral(R"(CREATE TRIGGER keep_old BEFORE DELETE ON "Transaction" WHEN OLD.T_ID = %1
                                       BEGIN SELECT RAISE(ABORT, 'the old document is held'); END)")
                         .arg(tId));
    }

    // Item_No|Unit|Quantity|Rate|Amount|PQuantity|PRate|Batch|Free|SN|Description
    // of the stock line of a transaction in `table`.
    static QString stockLineOf(const char* table, int tId)
    {
        auto st = db().prepare(QStringLiteral("SELECT Item_No, Unit, Quantity, Rate, Amount, PQuantity, PRate, Batch, Free, SN, "
                                              "Description FROM %1 WHERE T_ID = ?")
                                   .arg(QLatin1String(table)));
        st->bindAll({tId});
        QString out;
        if (st->step())
            out = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11")
                      .arg(st->value(0).toString(), st->value(1).toString(), st->value(2).toString(),
                           NullToCurrency(st->value(3)).toPlainString(), NullToCurrency(st->value(4)).toPlainString(),
                           st->value(5).toString(), NullToCurrency(st->value(6)).toPlainString(), st->value(7).toString(),
                           st->value(8).toString(), st->value(9).toString(), st->value(10).toString());
        st->reset();
        return out;
    }

    int kapoor = 0, gupta = 0, rent = 0;
};

} // namespace korvana::testing
