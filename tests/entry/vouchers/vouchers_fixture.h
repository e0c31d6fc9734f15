#pragma once
// Tests of voucher entry: the account masters' company with a stand-in main
// window and the shipped layouts, the voucher commands, a few parties and
// items, and the stored rows of a document read back as text, money exact.
#include "masters/accounts/accounts_fixture.h"
#include "core/converters.h"
#include "entry/vouchers/vouchercommands.h"
#include "entry/vouchers/ui/voucherwindows.h"
#include "platform/db/connection.h"
#include "shell/ui/windowopeners.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>

namespace korvana::testing {

class VoucherTest : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        RegisterVoucherCommands();
        QApplication::setKeyboardInputInterval(80); // the pause between two searches of a list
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
    // Types the first letters of an entry into a drop-down list after a pause,
    // as a user does: letters typed within the keyboard interval of the last
    // search would go on with it.
    static void search(QWidget* list, const QString& keys)
    {
        QTest::qWait(QApplication::keyboardInputInterval() + 30);
        QTest::keyClicks(list, keys);
    }

    int kapoor = 0, gupta = 0, rent = 0;
};

// The windows of voucher entry, opened through the main window's openers and
// driven by keys.
class VoucherWindowTest : public VoucherTest {
protected:
    void SetUp() override
    {
        VoucherTest::SetUp();
        RegisterVoucherWindows();
    }
    void TearDown() override
    {
        for (const char* w : {"frmVoucher", "frmGroupEntry", "frmProduction", "frmConsumption"})
            RegisterWindowOpener(QString::fromLatin1(w), {});
        VoucherTest::TearDown();
    }

    template <class T> static T* child(QWidget* w, const char* name) { return Ui::child<T>(w, name); }
    static QWidget* focusWidget() { return QApplication::focusWidget(); }
    static void enter() { QTest::keyClick(focusWidget(), Qt::Key_Return); }
    // The control that has the keyboard, by name: a combo box or date picker
    // for its own line edit.
    static QString where()
    {
        QWidget* f = QApplication::focusWidget();
        while (f && (f->objectName().isEmpty() || f->objectName().startsWith(QLatin1String("qt_"))))
            f = f->parentWidget();
        return f ? f->objectName() : QString();
    }
    // Alt + the letter, and the wait for the click of the button it names.
    static void press(QWidget* w, Qt::Key letter, const char* buttonName)
    {
        auto* b = child<QPushButton>(w, buttonName);
        ASSERT_NE(b, nullptr);
        QSignalSpy clicked(b, &QPushButton::clicked);
        QTest::keyClick(w, letter, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return clicked.count() > 0; }, 5000)) << buttonName;
    }
    // Runs `act` in the next window of class T that `open` shows; Escape
    // closes it afterwards when it is still open.
    template <class T> void withWindow(const std::function<void(T*)>& act, const std::function<void()>& open)
    {
        bool ran = false;
        ui.whenModal<T>([&](T* w) {
            act(w);
            ran = true;
            if (w->isVisible())
                QTest::keyClick(w, Qt::Key_Escape);
        });
        open();
        EXPECT_TRUE(ran);
    }
};

} // namespace korvana::testing
