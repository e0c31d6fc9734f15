#pragma once
// The bill road's company, as the window tests of whole bills by keys use
// it: a buyer and a supplier, their tax ledgers, three stocked items (rice
// by the bag too, with a batch), an item tax (VAT 5%) and a bill tax
// (freight); the main window that opens the bill forms; what a whole bill
// stores, read back.
#include "billform_windows.h"

#include "platform/appfolder.h"
#include "platform/ui/nulrefusal.h"
#include "core/appstate.h"
#include "entry/bills/ui/billformwindows.h"
#include "entry/vouchers/ui/voucherwindows.h"
#include "masters/inventory/ui/frmlistavailableitems.h"
#include "printing/pdftools.h"
#include "printing/printframe.h"
#include "printing/reportengine.h"
#include "shell/ui/frmmain.h"
#include "shell/tools.h"
#include "core/windowcatalogue.h"

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

namespace korvana::testing {

// Answers every window of the units in stock (a sale's description) with
// Enter, as a user who types the description keeps it.
class AvailableItemsAnswered {
public:
    AvailableItemsAnswered()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* w = qobject_cast<frmListAvailableItems*>(QApplication::activeModalWidget());
            if (!w || w == answered_)
                return;
            answered_ = w;
            ++count;
            w->activateWindow();
            QApplication::setActiveWindow(w);
            (void)QTest::qWaitForWindowActive(w, kWaitLimitMs);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Return);
        });
        timer_.start(5);
    }
    int count = 0;

private:
    QTimer timer_;
    QPointer<QWidget> answered_;
};

class BillRoad : public BillFormWindowTest {
protected:
    void SetUp() override
    {
        BillFormWindowTest::SetUp();
        RegisterBillForms();
        RegisterVoucherWindows();
        AppState& a = App();
        a.UseInventory = 1;
        a.PeriodFrom = QDate(2026, 4, 1);
        a.PeriodTo = QDate(2027, 3, 31);
        a.WorkingDate = QDate(2026, 5, 4); // a Monday
        a.UseTaxOnItem = 1;
        a.EnableFreeItems = 1;
        a.UseBatchNumber = 1;
        a.ShowOtherTax = 1;
        a.AutoApplyTax = 0;
        a.AutoPopulateRate = 1;
        a.AutoPopulateVNoInSale = 0;
        a.PrintAfterVoucherEntry = 1;
        a.UseTransportDetail = 0;
        a.ShowFormType = 0;
        a.InterestDateSale = 0;
        a.InterestDatePurchase = 0;
        a.UseSurcharge = 0;
        a.UseRoundOff = 0;
        a.UseTaxOnTax = 0;
        a.DeductTaxFromAmount = 0;
        a.AllowDuplicateBillNo = 0;
        a.AllowDuplicateBillsAcrossPeriod = 0;

        buyer = ledger(QStringLiteral("Anil Traders"), QStringLiteral("Sundry Debtors"));
        supplier = ledger(QStringLiteral("Gupta Wholesale"), QStringLiteral("Sundry Creditors"));
        outputVat = ledger(QStringLiteral("Output VAT"), QStringLiteral("Duties & Taxes"));
        inputVat = ledger(QStringLiteral("Input VAT"), QStringLiteral("Duties & Taxes"));
        rice = stockedItem(QStringLiteral("Basmati Rice"), QStringLiteral("Kg"), QStringLiteral("Bag"), 2, 10);
        sugar = stockedItem(QStringLiteral("Sugar"), QStringLiteral("Kg"), {}, 0, 40);
        oil = stockedItem(QStringLiteral("Mustard Oil"), QStringLiteral("Ltr"), {}, 0, 150);
        batch(1, rice, QStringLiteral("B1"), QDate(2027, 12, 31));
        TaxTypeFields vat;
        vat.name = QStringLiteral("VAT 5%");
        vat.value = 5;
        vat.onItem = true;
        vat.ledgerSale = outputVat;
        vat.ledgerPurchase = inputVat;
        vatId = modTax::AddTaxType(vat);
        ASSERT_GT(vatId, 0);
        freightId = tax(QStringLiteral("Freight"), false, 50, true);
        DataEnv().closeAllRecordsets();

        // The bill layouts, and print-outs into a PDF.
        const QDir built(builtAppFolder() + QStringLiteral("/Reports"));
        for (const QString& f : built.entryList({QStringLiteral("*.rpt")}, QDir::Files))
            QFile::copy(built.filePath(f), AppFolder::reportsDir() + u'/' + f);
        printed = out.filePath(QStringLiteral("printed.pdf"));
        SetDirectPrintFileForTests(printed);
    }
    void TearDown() override
    {
        SetDirectPrintFileForTests({});
        CurrentReport().reset();
        SetBillDocumentHooks(nullptr);
        for (Window w : {Window::frmSale, Window::frmPurchase, Window::frmSaleReturn, Window::frmPurchaseReturn,
                         Window::ShowTransactionForEdit, Window::frmVoucher, Window::frmGroupEntry,
                         Window::frmProduction, Window::frmConsumption})
            DetachWindowOpener(w);
        BillFormWindowTest::TearDown();
    }

    static int ledger(const QString& name, const QString& group)
    {
        LedgerFields f;
        f.name = f.name1 = name;
        const int id = modTransaction::AddLedgerWithOpening(f, group, QString());
        EXPECT_GT(id, 0) << modTransaction::ErrorText().toStdString();
        return id;
    }
    // An item with 100 of its primary unit in stock.
    static int stockedItem(const QString& name, const QString& unit, const QString& alt, double conv, int price)
    {
        ItemFields f;
        f.name = name;
        f.unit = unit;
        f.altUnit1 = alt;
        f.convUnit1 = conv;
        f.price = Currency::fromRupees(price);
        f.openingStock = 100;
        return item(f);
    }
    static Connection& db() { return DataEnv().Connection1(); }
    static QStringList rows(const QString& sql, int tId) { return rowsOf(db(), QString(sql).replace(u'?', QString::number(tId))); }
    static QString money(const QVariant& raw) { return Currency::fromRaw(raw.toLongLong()).toString2(); }
    // The rows a document keeps in the tables hanging off its transaction.
    static int rowsOfDocumentCount(int tId)
    {
        int n = 0;
        for (const char* t : {"\"Transaction\"", "Voucher", "Ledger_detail", "Production", "Consumption", "Tax",
                              "OtherTax", "SaleDetail", "PurchaseDetail", "SaleRtnDetail", "PurchaseRtnDetail"})
            n += db().scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE T_ID = ?").arg(QLatin1String(t)), {tId}).toInt();
        return n;
    }

    // Enter in a drop-down list after moving to `entry` by the arrow keys.
    void comboTo(const QString& entry)
    {
        auto* c = qobject_cast<QComboBox*>(focus());
        ASSERT_TRUE(c) << focusName().toStdString();
        for (int i = 0; i < c->count() + 1 && c->currentText() != entry; ++i)
            key(c->currentIndex() < c->findText(entry) ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(c->currentText(), entry);
        key(Qt::Key_Return);
    }
    // Enter in a pick list after moving to `entry` by the arrow keys.
    void listTo(const QString& entry)
    {
        auto* l = qobject_cast<QListWidget*>(focus());
        ASSERT_TRUE(l) << focusName().toStdString();
        for (int i = 0; i < l->count() + 1 && !(l->currentItem() && l->currentItem()->text() == entry); ++i)
            key(Qt::Key_Down);
        ASSERT_EQ(l->currentItem()->text(), entry);
        key(Qt::Key_Return);
    }
    // Text1 open with `shown`; `typed` replaces it (nothing typed: kept), then Enter.
    void cell(const char* shown, const char* typed = nullptr)
    {
        ASSERT_EQ(focusName(), QStringLiteral("Text1"));
        EXPECT_EQ(w<QLineEdit>("Text1")->text(), QString::fromLatin1(shown));
        if (typed)
            type(QString::fromLatin1(typed));
        key(Qt::Key_Return);
    }

    // A sale numbered `number` to Anil, by keys from its number to the
    // quantity cell of its first line, sugar's.
    void saleToSugarsQuantity(const QString& number)
    {
        key(Qt::Key_A, Qt::ControlModifier);
        type(number);
        key(Qt::Key_Return);
        key(Qt::Key_Return); // the date
        type(QStringLiteral("Anil"));
        key(Qt::Key_Return);
        key(Qt::Key_Return); // the account
        cell("", "2");       // sugar
    }

    // The road by keys in the open bill form `f`, up to the narration typed.
    // strayLetters: the first line's rate typed with a letter among its figures,
    // and once as figures that make no number (refused with its message).
    void enterBill(frmBill* f, const QString& party, bool strayLetters = false)
    {
        // The description: a sale's comes from the units in stock (the window
        // answered with Enter commits it); the others' is typed.
        const auto description = [&] {
            if (f->kind() != BillKind::Sale)
                cell("");
        };
        ASSERT_EQ(focusName(), QStringLiteral("txtBILL"));
        key(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("501"));
        key(Qt::Key_Return);
        ASSERT_EQ(focusName(), QStringLiteral("txtdate"));
        key(Qt::Key_Up); // the next day
        EXPECT_EQ(w<QDateEdit>("txtdate")->date(), QDate(2026, 5, 5));
        key(Qt::Key_Return);
        ASSERT_EQ(focusName(), QStringLiteral("txtName"));
        type(party.left(4));
        EXPECT_EQ(w<QComboBox>("txtName")->currentText(), party);
        key(Qt::Key_Return);
        ASSERT_EQ(focusName(), QStringLiteral("txtBy"));
        key(Qt::Key_Return); // the account the form chose; the grid
        EXPECT_EQ(w<QLabel>("lblPhone")->text(), QStringLiteral("Phone "));

        // Rice by its number: 2 bags, 1 free, batch B1, at 25.
        cell("", "1");
        EXPECT_EQ(f->controller().grid().cell(0, BillCol::Name), QStringLiteral("Basmati Rice"));
        EXPECT_TRUE(w<QLabel>("lblStock")->text().startsWith(QStringLiteral("Today Basmati Rice Stock ->>")) ||
                    w<QLabel>("lblStock")->text().isEmpty());
        cell("", "2");
        comboTo(QStringLiteral("Bag"));
        description();
        cell("", "1");
        comboTo(QStringLiteral("B1"));
        if (strayLetters) {
            ASSERT_EQ(focusName(), QStringLiteral("Text1"));
            EXPECT_EQ(w<QLineEdit>("Text1")->text(), QStringLiteral("10"));
            // A minus would turn the rate round: refused as it is typed,
            // saying so; the figures after it go on (the save asks about it).
            type(QStringLiteral("2-5"));
            EXPECT_EQ(w<QLineEdit>("Text1")->text(), QStringLiteral("25"));
            EXPECT_EQ(Messages::messageLine(), QStringLiteral("Rate takes no negative figure: a minus means nothing here."));
            key(Qt::Key_A, Qt::ControlModifier);
            type(QStringLiteral("."));
            key(Qt::Key_Return);
            // Answered in a message box: what is typed after it lands.
            EXPECT_EQ(messages->texts().value(0), QStringLiteral("Rate takes figures only: \".\" is not a number."));
            ASSERT_EQ(focusName(), QStringLiteral("Text1"));
            EXPECT_EQ(f->controller().CurCol(), BillCol::Rate);
            key(Qt::Key_A, Qt::ControlModifier);
            type(QStringLiteral("2q5"));
            cell("25");
        } else {
            cell("10", "25"); // the item's price proposed
        }
        cell("50.00");
        // Its tax: VAT 5% as the tax master has it.
        ASSERT_EQ(focusName(), QStringLiteral("List2"));
        listTo(QStringLiteral("VAT 5%"));
        comboTo(QStringLiteral("Add"));
        comboTo(QStringLiteral("Percentage"));
        cell("5");
        cell("2.50");
        ASSERT_EQ(focusName(), QStringLiteral("List2"));
        key(Qt::Key_Escape); // no more taxes on rice
        EXPECT_EQ(f->controller().CurRow(), 2);

        // Sugar by its number: 3 Kg at its price.
        cell("", "2");
        cell("", "3");
        comboTo(QStringLiteral("Kg"));
        description();
        cell("");
        comboTo(QString());
        cell("40");
        cell("120.00");
        key(Qt::Key_Escape);

        // Mustard oil by its name: 1.5 Ltr at 160.
        cell(""); // no number: the item list
        ASSERT_EQ(focusName(), QStringLiteral("List1"));
        type(QStringLiteral("M"));
        key(Qt::Key_Return);
        cell("", "1.5");
        comboTo(QStringLiteral("Ltr"));
        description();
        cell("");
        comboTo(QString());
        cell("150", "160");
        cell("240.00");
        key(Qt::Key_Escape);
        // The items end; the bill tax: freight of 50.
        cell("");
        ASSERT_EQ(focusName(), QStringLiteral("List1"));
        key(Qt::Key_Escape);
        ASSERT_EQ(focusName(), QStringLiteral("List3"));
        listTo(QStringLiteral("Freight"));
        comboTo(QStringLiteral("Add"));
        comboTo(QStringLiteral("Fixed"));
        cell("50");
        cell("50.00");
        ASSERT_EQ(focusName(), QStringLiteral("List3"));
        key(Qt::Key_Escape);
        ASSERT_EQ(focusName(), QStringLiteral("txtDesc"));
        type(QStringLiteral("Goods as ordered"));
        EXPECT_EQ(w<QLabel>("lblGAmount")->text(), QStringLiteral("410.00"));
        EXPECT_EQ(w<QLabel>("lblTaxes")->text(), QStringLiteral("52.50"));
        EXPECT_EQ(w<QLabel>("lblNetAmount")->text(), QStringLiteral("462.50"));
    }

    // Every row of the stored bill, to the paisa.
    void expectStored(BillKind kind, int tId)
    {
        const BillKindTraits& t = Traits(kind);
        const bool saleSide = t.saleTypes;
        const int party = saleSide ? buyer : supplier;
        const int account = saleSide ? 2 : 3; // the template's sale and purchase accounts
        const int taxLedger = saleSide ? outputVat : inputVat;
        EXPECT_EQ(rows(QStringLiteral(R"(SELECT Trans_Type, Date1, IDate FROM "Transaction" WHERE T_ID = ?)"), tId),
                  QStringList{QStringLiteral("%1|2026-05-05|2026-05-05").arg(t.transType)});
        EXPECT_EQ(rows(QStringLiteral(R"(SELECT "Desc", Amount, VNo FROM Voucher WHERE T_ID = ?)"), tId),
                  QStringList{QStringLiteral("Goods as ordered|4625000|501")});
        const QString stock = t.goodsOut ? QStringLiteral("Consumption") : QStringLiteral("Production");
        EXPECT_EQ(rows(QStringLiteral("SELECT SN, Item_No, Unit, Quantity, Free, Batch, Rate, Amount, PQuantity, PRate, "
                                      "coalesce(Description, '') FROM %1 WHERE T_ID = ? ORDER BY SN")
                           .arg(stock),
                       tId),
                  QStringList({QStringLiteral("1|%1|Bag|2|1|1|250000|500000|6|83333|").arg(rice),
                               QStringLiteral("2|%1|Kg|3|0|0|400000|1200000|3|400000|").arg(sugar),
                               QStringLiteral("3|%1|Ltr|1.5|0|0|1600000|2400000|1.5|1600000|").arg(oil)}));
        EXPECT_EQ(rows(QStringLiteral(R"(SELECT ID, SN, Amount, Mode, Fixed, "Value" FROM Tax WHERE T_ID = ?)"), tId),
                  QStringList{QStringLiteral("%1|1|25000|1|0|50000").arg(vatId)});
        EXPECT_EQ(rows(QStringLiteral(R"(SELECT ID, Amount, Mode, Fixed, "Value" FROM OtherTax WHERE T_ID = ?)"), tId),
                  QStringList{QStringLiteral("%1|500000|1|1|500000").arg(freightId)});
        // The party takes the net; the tax its ledger; the account the rest
        // (the freight has no ledger of its own).
        auto line = [&](int ledgerId, bool debit, const char* amount) {
            const QString a = QString::fromLatin1(amount);
            return QStringLiteral("%1|%2|%3").arg(ledgerId).arg(debit ? a : QStringLiteral("0.00"), debit ? QStringLiteral("0.00") : a);
        };
        QStringList ledgerRows;
        for (const QString& r : rows(QStringLiteral("SELECT Ledger_ID, Debit, Credit FROM Ledger_detail WHERE T_ID = ? ORDER BY Ledger_ID"), tId)) {
            const QStringList c = r.split(u'|');
            ledgerRows << QStringLiteral("%1|%2|%3").arg(c[0], money(c[1]), money(c[2]));
        }
        QStringList expected{line(party, t.partyDebited, "462.50"), line(account, !t.partyDebited, "460.00"),
                             line(taxLedger, !t.partyDebited, "2.50")};
        std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
            return a.section(u'|', 0, 0).toInt() < b.section(u'|', 0, 0).toInt();
        });
        EXPECT_EQ(ledgerRows, expected);
        EXPECT_EQ(rows(QStringLiteral("SELECT DrID, CrID FROM %1 WHERE T_ID = ?").arg(QLatin1String(t.detailTable)), tId),
                  QStringList{t.partyDebited ? QStringLiteral("%1|%2").arg(party).arg(account)
                                             : QStringLiteral("%1|%2").arg(account).arg(party)});
    }

    int storedBill(BillKind kind, int number)
    {
        return db()
            .scalar(QStringLiteral(R"(SELECT T.T_ID FROM "Transaction" T JOIN Voucher V ON V.T_ID = T.T_ID
                                      WHERE T.Trans_Type = ? AND V.VNo = ?)"),
                    {Traits(kind).transType, number})
            .toInt();
    }

    // Opens the bill form from the main window's entry (the sale by F8) and
    // runs `road` in it.
    void fromMainWindow(BillKind kind, std::function<void(frmBill*)> road)
    {
        SetTipsAtStartup(false); // no tip of the day over the main window
        frmMain main;
        main.refreshMenuStates();
        activate(&main);
        bool ran = false;
        whenModal<frmBill>([&](frmBill* f) {
            ran = true;
            shownForm = f;
            settle();
            road(f);
            // A road that stopped short leaves no window open behind it.
            QPointer<frmBill> left(f);
            settle();
            if (left && left->isVisible())
                left->reject();
        });
        switch (kind) {
        case BillKind::Sale: QTest::keyClick(&main, Qt::Key_F8); break;
        case BillKind::Purchase: main.menuEntry(QStringLiteral("Purchase"))->trigger(); break;
        case BillKind::SaleReturn: main.menuEntry(QStringLiteral("mnuSaleReturn"))->trigger(); break;
        case BillKind::PurchaseReturn: main.menuEntry(QStringLiteral("mnuPurchaseReturn"))->trigger(); break;
        }
        EXPECT_TRUE(ran);
    }

    int buyer = 0, supplier = 0, outputVat = 0, inputVat = 0, rice = 0, sugar = 0, oil = 0, vatId = 0, freightId = 0;
    QTemporaryDir out;
    QString printed;
};


} // namespace korvana::testing
