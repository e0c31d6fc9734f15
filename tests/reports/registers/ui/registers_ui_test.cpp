// The register windows driven by keys, offscreen: the days, the type list,
// OK, Modify opening the row's document, Delete under its rules, Print to PDF.
#include "register_windows.h"
#include "reports/registers/registers_fixture.h"

#include "entry/vouchers/ui/frmstockentry.h"
#include "entry/vouchers/ui/frmvoucher.h"
#include "platform/db/pagedmodel.h"
#include "reports/registers/ui/frmregister.h"
#include "support/refusals.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableView>

namespace korvana::testing {
namespace {

class RegisterWindows : public RegisterWindowsOf<RegisterTest> {
protected:
    void SetUp() override
    {
        RegisterWindowsOf<RegisterTest>::SetUp();
        RegisterRegisterWindows();
        storeBooks();
    }
    void TearDown() override
    {
        for (Window w : {Window::frmSaleDetail, Window::frmPurchaseDetail, Window::frmSaleRtnDetail,
                         Window::frmPurchaseRtnDetail, Window::frmProductionDetail, Window::frmConsumptionDetail})
            DetachWindowOpener(w);
        DetachWindowOpener(kStoredBillOpener);
        RegisterWindowsOf<RegisterTest>::TearDown();
    }

    static std::function<void()> opening(Window window)
    {
        return [window] { ASSERT_TRUE(OpenWindow(window, nullptr)); };
    }
    // Types a day into a date box reached by Tab, as a user does: the box
    // selects its text and takes the digits under its mask.
    static void typeDay(QWidget* w, const char* box, const QString& digits)
    {
        auto* e = child<QLineEdit>(w, box);
        list(w)->setFocus(Qt::TabFocusReason);
        e->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(e, digits);
    }
    // Lists the days (dd/mm/yy as digits) with OK pressed by its key.
    static void listDays(QWidget* w, const QString& from, const QString& to)
    {
        typeDay(w, "txtDateFrom", from);
        typeDay(w, "txtDateTo", to);
        press(w, Qt::Key_O, "cmdOK");
    }
    // Modify on a row of an account-only document: the voucher form's number,
    // read when it is up; closed by Escape.
    QString voucherOpenedFrom(QWidget* w, int row)
    {
        selectRow(w, row);
        QString number;
        ui.whenModal<frmVoucher>([&](frmVoucher* v) {
            number = child<QLineEdit>(v, "txtVNo")->text();
            QTest::keyClick(v, Qt::Key_Escape);
        });
        press(w, Qt::Key_M, "cmdModify");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !number.isNull(); }, kWaitLimitMs));
        Ui::activate(w);
        return number;
    }
    static bool printEnabled(QWidget* w) { return child<QPushButton>(w, "cmdPrint")->isEnabled(); }
    QString lastPdfText() const { return previewPdfs.isEmpty() ? QString() : pdfLines(pdfText(previewPdfs.last())).join(u'\n'); }
};

TEST_F(RegisterWindows, TheSaleRegisterIsListedAndPrintedByKeys)
{
    messages.reset(); // the real boxes
    RealMessageBoxes boxes;
    boxes.answer(Qt::Key_Return);
    withWindow<frmBillRegister>(
        [&](frmBillRegister* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Sale Detail"));
            EXPECT_FALSE(child<QComboBox>(w, "txtSaleType")->isVisible()); // types are not in use
            EXPECT_EQ(where(), QStringLiteral("txtDateFrom"));
            EXPECT_EQ(child<QLineEdit>(w, "txtDateTo")->text(), QStringLiteral("11/Aug/2026")); // the working date
            EXPECT_FALSE(printEnabled(w));
            EXPECT_EQ(list(w)->model()->rowCount(), 0);

            // Typed straight away, the first day replaces the one proposed.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("100826"));
            EXPECT_EQ(child<QLineEdit>(w, "txtDateFrom")->text(), QStringLiteral("10/08/26"));
            typeDay(w, "txtDateFrom", QStringLiteral("110826"));
            // OK on the working date: the day's documents.
            press(w, Qt::Key_O, "cmdOK");
            EXPECT_EQ(shownRows(w).size(), 6);
            EXPECT_TRUE(printEnabled(w));

            listDays(w, QStringLiteral("100826"), QStringLiteral("120826"));
            const QStringList rows = shownRows(w);
            ASSERT_EQ(rows.size(), 18);
            EXPECT_EQ(rows[0], QStringLiteral("10-Aug-26|Kapoor & Sons|Diwali order|Sales A/c|7|03451234|869.00"));
            EXPECT_EQ(rows[1], QStringLiteral("||Ram Roadways LR-77|PB10-1234 2 cartons|||"));
            EXPECT_EQ(rows[2], QStringLiteral("||Basmati Rice B-12|10 + 2 * 55.5  555|||"));
            EXPECT_EQ(rows[7], QStringLiteral("11-Aug-26||||8||300.00")); // a bill without its detail row
            EXPECT_EQ(rows[9], QStringLiteral("11-Aug-26|Cash|Cash sale|Sales A/c|9||500.00"));
            EXPECT_EQ(rows[16], QStringLiteral("||Sales A/c|1000 Cr|||"));
            EXPECT_TRUE(printEnabled(w));
            Ui::screenshot(w, QStringLiteral("frmSaleDetail"));

            press(w, Qt::Key_P, "cmdPrint");
            ASSERT_EQ(previews, QStringList{QStringLiteral("ReportSale.rpt")});
            const QString printed = lastPdfText();
            for (const char* text : {"Sharma's Traders", "Sale Register", "10-Aug-2026 TO 12-Aug-2026",
                                     "10-Aug-26 7 Kapoor & Sons Diwali order Sales A/c 03451234 869.00",
                                     "Basmati Rice B-12 10 + 2 * 55.5 555", "VAT Payable 180 Cr",
                                     "Documents 6 Total 3024.75"})
                EXPECT_TRUE(printed.contains(QString::fromUtf8(text))) << text << "\n" << printed.toStdString();
            pagesAsPng(previewPdfs.last(), QStringLiteral("ReportSale"));

            // A changed day: no print until OK lists it.
            typeDay(w, "txtDateTo", QStringLiteral("090826"));
            EXPECT_FALSE(printEnabled(w));
            press(w, Qt::Key_O, "cmdOK");
            EXPECT_EQ(status(), QStringLiteral("Check Date"));
            EXPECT_EQ(shownRows(w).size(), 18); // the list keeps its rows
            EXPECT_FALSE(printEnabled(w));
            // A day outside the period: the real box, answered by Enter.
            typeDay(w, "txtDateFrom", QStringLiteral("010326"));
            press(w, Qt::Key_O, "cmdOK");
            EXPECT_TRUE(boxes.allAnswered());
            Ui::activate(w);
            EXPECT_EQ(shownRows(w).size(), 18);
            // Equal days list that one day.
            listDays(w, QStringLiteral("120826"), QStringLiteral("120826"));
            EXPECT_EQ(shownRows(w).size(), 5);
            EXPECT_TRUE(printEnabled(w));
        },
        opening(Window::frmSaleDetail));
    EXPECT_EQ(Refusals(boxes.texts), QStringList{QStringLiteral("Enter Valid Date")});
}

TEST_F(RegisterWindows, ATypeNarrowsTheRegisterAndChangingItKeepsTheLastPrint)
{
    App().ShowFormType = 1;
    withWindow<frmBillRegister>(
        [&](frmBillRegister* w) {
            // The purchase register proposes the whole period.
            EXPECT_EQ(child<QLineEdit>(w, "txtDateFrom")->text(), QStringLiteral("01/Apr/2026"));
            EXPECT_EQ(child<QLineEdit>(w, "txtDateTo")->text(), QStringLiteral("31/Mar/2027"));
            auto* types = child<QComboBox>(w, "txtPurchaseType");
            ASSERT_TRUE(types->isVisible());
            EXPECT_EQ(types->count(), 6); // the empty entry and the five types
            EXPECT_EQ(types->currentText(), QString());
            types->setFocus(Qt::TabFocusReason);
            QTest::keyClick(types, Qt::Key_Down); // the empty entry
            QTest::keyClick(types, Qt::Key_Down); // "VAT 47", type 1
            EXPECT_EQ(types->currentText(), QStringLiteral("VAT 47"));
            press(w, Qt::Key_O, "cmdOK");
            EXPECT_EQ(shownRows(w).size(), 5); // the one purchase bill of type 1 with its rows
            Ui::screenshot(w, QStringLiteral("frmPurchaseDetail"));
            // Another type after the listing leaves Print on the listed register.
            QTest::keyClick(types, Qt::Key_Up);
            EXPECT_TRUE(printEnabled(w));
            press(w, Qt::Key_P, "cmdPrint");
            EXPECT_TRUE(lastPdfText().contains(QStringLiteral("Purchase Register (VAT 47)"))) << lastPdfText().toStdString();
            press(w, Qt::Key_O, "cmdOK");
            EXPECT_EQ(shownRows(w).size(), 6); // every type: the account-only purchase too
        },
        opening(Window::frmPurchaseDetail));
    // A type whose name holds an apostrophe.
    withWindow<frmBillRegister>(
        [&](frmBillRegister* w) {
            auto* types = child<QComboBox>(w, "txtSaleType");
            types->setCurrentIndex(types->findText(QStringLiteral("Kapoor's Special")));
            listDays(w, QStringLiteral("100826"), QStringLiteral("120826"));
            QStringList dates;
            for (const QString& row : shownRows(w))
                if (!row.startsWith(u'|'))
                    dates << row.section(u'|', 0, 1);
            EXPECT_EQ(dates, (QStringList{QStringLiteral("11-Aug-26|Kapoor & Sons"), QStringLiteral("12-Aug-26|Kapoor & Sons")}));
        },
        opening(Window::frmSaleDetail));
}

TEST_F(RegisterWindows, ModifyOpensTheDocumentOfTheSelectedRow)
{
    QList<int> opened;
    AttachWindowOpener(kStoredBillOpener, [&](QWidget*, const QVariant& tId) { opened << tId.toInt(); });
    withWindow<frmBillRegister>(
        [&](frmBillRegister* w) {
            listDays(w, QStringLiteral("100826"), QStringLiteral("120826"));
            selectRow(w, 0);
            press(w, Qt::Key_M, "cmdModify");
            EXPECT_EQ(opened, QList<int>{101});
            EXPECT_EQ(shownRows(w).size(), 18); // listed again
            // A continuation row (the transport row) does nothing at all.
            selectRow(w, 1);
            press(w, Qt::Key_M, "cmdModify");
            EXPECT_EQ(opened, QList<int>{101});
            // An account-only sale opens in the voucher form.
            EXPECT_EQ(voucherOpenedFrom(w, 9), QStringLiteral("9"));
            // A locked item refuses the bill that holds it.
            db().execute(QStringLiteral("UPDATE Item SET Locked = 1 WHERE Item_No = ?"), {rice});
            selectRow(w, 0);
            press(w, Qt::Key_M, "cmdModify");
            EXPECT_EQ(messages->texts().last(), QStringLiteral("Either Ledger or Item is Locked."));
            EXPECT_EQ(opened, QList<int>{101});
            db().execute(QStringLiteral("UPDATE Item SET Locked = 0"));
            // A document deleted behind the list: nothing.
            const int asked = messages->texts().size();
            db().execute(QStringLiteral(R"(DELETE FROM "Transaction" WHERE T_ID = 102)"));
            selectRow(w, 7);
            press(w, Qt::Key_M, "cmdModify");
            EXPECT_EQ(messages->texts().size(), asked);
            // Without a bill form to open: said so, and the list is read again.
            DetachWindowOpener(kStoredBillOpener);
            selectRow(w, 10); // the sale of T_ID 110
            press(w, Qt::Key_M, "cmdModify");
            EXPECT_TRUE(messages->texts().last().contains(QStringLiteral("not available")));
            EXPECT_EQ(shownRows(w).size(), 16);
        },
        opening(Window::frmSaleDetail));
}

TEST_F(RegisterWindows, DeleteAsksRefusesLockedDocumentsAndReportsAFailure)
{
    withWindow<frmBillRegister>(
        [&](frmBillRegister* w) {
            listDays(w, QStringLiteral("100826"), QStringLiteral("120826"));
            selectRow(w, 0);
            messages->push(MsgAnswer::No);
            press(w, Qt::Key_D, "cmdDelete");
            EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("You want to delete Gupta's Wholesale")});
            EXPECT_EQ(messages->asked().last().defaultAnswer, MsgAnswer::No);
            EXPECT_EQ(rowsOfDocument(201), 8);
            // A continuation row: no question.
            selectRow(w, 2);
            press(w, Qt::Key_D, "cmdDelete");
            EXPECT_EQ(messages->texts().size(), 1);
            // A locked party refuses before any question.
            db().execute(QStringLiteral("UPDATE Ledger SET Locked = 1 WHERE Ledger_ID = ?"), {gupta});
            selectRow(w, 0);
            press(w, Qt::Key_D, "cmdDelete");
            EXPECT_EQ(messages->texts().last(), QStringLiteral("Either Ledger or Item is Locked."));
            db().execute(QStringLiteral("UPDATE Ledger SET Locked = 0"));
            // A lock test that cannot be made refuses too, with its cause, before any question.
            db().execute(QStringLiteral("ALTER TABLE Item RENAME TO ItemGone"));
            DataEnv().closeAllRecordsets();
            const int before = messages->texts().size();
            press(w, Qt::Key_D, "cmdDelete");
            ASSERT_EQ(messages->texts().size(), before + 1);
            EXPECT_TRUE(messages->texts().last().contains(QStringLiteral("no such table"))) << messages->texts().last().toStdString();
            EXPECT_EQ(messages->asked().last().icon, MsgIcon::Critical);
            EXPECT_EQ(rowsOfDocument(201), 8);
            db().execute(QStringLiteral("ALTER TABLE ItemGone RENAME TO Item"));
            // A delete the file refuses: said, and the document is listed again.
            refuseDeleting(201);
            messages->push(MsgAnswer::Yes);
            press(w, Qt::Key_D, "cmdDelete");
            EXPECT_TRUE(messages->texts().last().contains(QStringLiteral("could not be deleted")));
            EXPECT_EQ(shownRows(w).size(), 6);
            db().execute(QStringLiteral("DROP TRIGGER keep_old"));
            selectRow(w, 0);
            messages->push(MsgAnswer::Yes);
            press(w, Qt::Key_D, "cmdDelete");
            EXPECT_EQ(rowsOfDocument(201), 0);
            EXPECT_EQ(shownRows(w), QStringList{QStringLiteral("11-Aug-26|Gupta's Wholesale|Cash purchase|Purchase A/c|32|03987654|800.00")});
        },
        opening(Window::frmPurchaseDetail));
    // The sale-return register asks as the posting engine does.
    withWindow<frmBillRegister>(
        [&](frmBillRegister* w) {
            listDays(w, QStringLiteral("100826"), QStringLiteral("120826"));
            selectRow(w, 0);
            messages->push(MsgAnswer::Yes);
            press(w, Qt::Key_D, "cmdDelete");
            EXPECT_EQ(messages->texts().last(), QStringLiteral("You want to delete transaction? "));
            EXPECT_EQ(rowsOfDocument(301), 0);
            EXPECT_EQ(shownRows(w).size(), 1);
        },
        opening(Window::frmSaleRtnDetail));
}

// A register that cannot be read is said, shows nothing and leaves Print
// disabled, whatever an earlier OK listed: part of a register never passes
// for the whole of it. Readable again, the next OK lists it in full.
TEST_F(RegisterWindows, AFailedBuildIsShownClearsTheListAndKeepsPrintDisabled)
{
    ASSERT_TRUE(modTransaction::SaveProductionEntry(kFirst, QStringLiteral("Basmati Rice"), QStringLiteral("Kg"), QString(),
                                                    money("40.5"), 2.5, money("101.25"), 0, 1));
    ASSERT_TRUE(modTransaction::SaveConsumptionEntry(kSecond, QStringLiteral("Basmati Rice"), QStringLiteral("Kg"), QString(),
                                                     money("40.5"), 1, money("40.50"), 0, QStringLiteral("1"), 1))
        << modTransaction::ErrorText().toStdString();
    refresh();
    struct Case {
        Window window;
        const char* table; // what its build reads, renamed to make it fail
    } cases[] = {
        {Window::frmSaleDetail, "OtherTax"},        {Window::frmPurchaseDetail, "OtherTax"},
        {Window::frmSaleRtnDetail, "OtherTax"},     {Window::frmPurchaseRtnDetail, "OtherTax"},
        {Window::frmProductionDetail, "Item"},      {Window::frmConsumptionDetail, "Item"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(WindowName(k.window).toStdString());
        withWindow<frmRegister>(
            [&](frmRegister* w) {
                listDays(w, QStringLiteral("100826"), QStringLiteral("120826"));
                ASSERT_GT(shownRows(w).size(), 0);
                EXPECT_TRUE(printEnabled(w));

                db().execute(QStringLiteral("ALTER TABLE \"%1\" RENAME TO Unreadable").arg(QLatin1String(k.table)));
                DataEnv().closeAllRecordsets();
                const int said = messages->texts().size();
                press(w, Qt::Key_O, "cmdOK");
                ASSERT_EQ(messages->texts().size(), said + 1);
                EXPECT_TRUE(messages->texts().last().startsWith(QStringLiteral("The register could not be read:")));
                EXPECT_TRUE(messages->texts().last().contains(QLatin1String(k.table))) << messages->texts().last().toStdString();
                EXPECT_TRUE(shownRows(w).isEmpty());
                EXPECT_FALSE(printEnabled(w));
                previews.clear();
                QTest::keyClick(w, Qt::Key_P, Qt::AltModifier);
                QApplication::processEvents();
                EXPECT_TRUE(previews.isEmpty());
                EXPECT_TRUE(w->isVisible());

                db().execute(QStringLiteral("ALTER TABLE Unreadable RENAME TO \"%1\"").arg(QLatin1String(k.table)));
                DataEnv().closeAllRecordsets();
                press(w, Qt::Key_O, "cmdOK");
                EXPECT_GT(shownRows(w).size(), 0);
                EXPECT_TRUE(printEnabled(w));
            },
            opening(k.window));
    }
    // The settings dialog, where the registers' switches are kept, opens from a failed one too.
    db().execute(QStringLiteral("ALTER TABLE OtherTax RENAME TO OtherTaxGone"));
    withWindow<frmBillRegister>(
        [&](frmBillRegister* w) {
            listDays(w, QStringLiteral("100826"), QStringLiteral("120826"));
            EXPECT_FALSE(printEnabled(w));
            int settingsShown = 0;
            AttachWindowOpener(Window::frmSetup, [&](QWidget* parent, const QVariant&) {
                settingsShown += parent == w;
            });
            press(w, Qt::Key_S, "cmdConfig");
            EXPECT_EQ(settingsShown, 1);
            DetachWindowOpener(Window::frmSetup);
        },
        opening(Window::frmSaleDetail));
}

TEST_F(RegisterWindows, AReturnRegisterPrintsOnlyTheRegisterItBuilt)
{
    withWindow<frmBillRegister>(
        [&](frmBillRegister* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Sale Return Detail"));
            EXPECT_TRUE(printEnabled(w));
            // Nothing listed yet: an empty register under the days proposed.
            press(w, Qt::Key_P, "cmdPrint");
            ASSERT_EQ(previews.size(), 1);
            EXPECT_TRUE(lastPdfText().contains(QStringLiteral("Sale Return Register")));
            EXPECT_TRUE(lastPdfText().contains(QStringLiteral("11-Aug-2026 TO 11-Aug-2026"))) << lastPdfText().toStdString();
            EXPECT_FALSE(lastPdfText().contains(QStringLiteral("Kapoor & Sons")));
            // The sale register built elsewhere into the shared table is not
            // this window's: its print stays an empty sale-return register.
            ASSERT_TRUE(BuildSaleRegister(kFirst, kFirst, -1).ok);
            press(w, Qt::Key_P, "cmdPrint");
            EXPECT_TRUE(lastPdfText().contains(QStringLiteral("Sale Return Register"))) << lastPdfText().toStdString();
            EXPECT_FALSE(lastPdfText().contains(QStringLiteral("Diwali order")));
            listDays(w, QStringLiteral("100826"), QStringLiteral("120826"));
            press(w, Qt::Key_P, "cmdPrint");
            EXPECT_TRUE(lastPdfText().contains(QStringLiteral("Sale Return Register")));
            EXPECT_TRUE(lastPdfText().contains(QStringLiteral("Documents 2 Total 155.50"))) << lastPdfText().toStdString();
            Ui::screenshot(w, QStringLiteral("frmSaleRtnDetail"));
        },
        opening(Window::frmSaleRtnDetail));
    withWindow<frmBillRegister>(
        [&](frmBillRegister* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Purchase Return Detail"));
            listDays(w, QStringLiteral("100826"), QStringLiteral("120826"));
            EXPECT_EQ(shownRows(w), (QStringList{QStringLiteral("10-Aug-26|Purchase A/c|Short supply|Gupta's Wholesale|5|03987654|250.00"),
                                                 QStringLiteral("||Basmati Rice |5 * 50  250|||"),
                                                 QStringLiteral("11-Aug-26|Gupta's Wholesale|Adjust||6||75.00")}));
            Ui::screenshot(w, QStringLiteral("frmPurchaseRtnDetail"));
            // The account-only return opens in the voucher form.
            EXPECT_EQ(voucherOpenedFrom(w, 2), QStringLiteral("6"));
            // The question names the row's Name: here the purchase account.
            selectRow(w, 0);
            messages->push(MsgAnswer::Yes);
            press(w, Qt::Key_D, "cmdDelete");
            EXPECT_EQ(messages->texts().last(), QStringLiteral("You want to delete Purchase A/c"));
            EXPECT_EQ(rowsOfDocument(401), 0);
            EXPECT_EQ(shownRows(w).size(), 1);
        },
        opening(Window::frmPurchaseRtnDetail));
}

TEST_F(RegisterWindows, TheProductionRegisterListsOpensDeletesAndPrintsItsEntries)
{
    const Currency rate = money("40.5");
    ASSERT_TRUE(modTransaction::SaveProductionEntry(kFirst, QStringLiteral("Basmati Rice"), QStringLiteral("Kg"), QString(),
                                                    rate, 2.5, money("101.25"), 0, 1));
    ASSERT_TRUE(modTransaction::SaveProductionEntry(kSecond, QStringLiteral("Kissan's Tomato Ketchup"), QStringLiteral("Btl"),
                                                    QString(), money("30"), 4, money("120"), 0, 1));
    refresh();
    withWindow<frmStockRegister>(
        [&](frmStockRegister* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Production Detail"));
            EXPECT_FALSE(printEnabled(w));
            listDays(w, QStringLiteral("100826"), QStringLiteral("120826"));
            EXPECT_EQ(shownRows(w), (QStringList{QStringLiteral("10-Aug-26|Basmati Rice|2.5|Kg|40.5|101.25"),
                                                 QStringLiteral("11-Aug-26|Kissan's Tomato Ketchup|4|Btl|30|120")}));
            Ui::screenshot(w, QStringLiteral("frmProductionDetail"));
            press(w, Qt::Key_P, "cmdPrint");
            ASSERT_EQ(previews.last(), QStringLiteral("ProductionDetail.rpt"));
            const QString printed = lastPdfText();
            for (const char* text : {"Production", "10-Aug-2026 TO 12-Aug-2026", "10-Aug-26 Basmati Rice 2.500 Kg 40.50 101.25",
                                     "Entries 2 Total 221.25"})
                EXPECT_TRUE(printed.contains(QString::fromUtf8(text))) << text << "\n" << printed.toStdString();
            pagesAsPng(previewPdfs.last(), QStringLiteral("ProductionDetail"));

            // Modify opens the entry in the production form.
            selectRow(w, 1);
            bool formShown = false;
            ui.whenModal<frmProduction>([&](frmProduction* p) {
                formShown = true;
                EXPECT_TRUE(p->FlagModify);
                EXPECT_EQ(child<QComboBox>(p, "txtName")->currentText(), QStringLiteral("Kissan's Tomato Ketchup"));
                QTest::keyClick(p, Qt::Key_Escape);
            });
            press(w, Qt::Key_M, "cmdModify");
            EXPECT_TRUE(QTest::qWaitFor([&] { return formShown; }, kWaitLimitMs));
            Ui::activate(w);

            selectRow(w, 0);
            messages->push(MsgAnswer::Yes);
            press(w, Qt::Key_D, "cmdDelete");
            EXPECT_EQ(messages->texts().last(), QStringLiteral("You want to delete Basmati Rice"));
            EXPECT_EQ(shownRows(w).size(), 1);
        },
        opening(Window::frmProductionDetail));
    withWindow<frmStockRegister>(
        [&](frmStockRegister* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Consumption Detail"));
            listDays(w, QStringLiteral("100826"), QStringLiteral("120826"));
            EXPECT_EQ(shownRows(w), QStringList());
            Ui::screenshot(w, QStringLiteral("frmConsumptionDetail"));
        },
        opening(Window::frmConsumptionDetail));
}

// Ctrl+End over a long period shows the register's last screen at once,
// read from the end: the list never holds more than a screen on the way;
// Up from its first row reads the rows above.
TEST_F(RegisterWindows, CtrlEndShowsTheLastScreenOfALongPeriod)
{
    storeDays(kThird.addDays(1), 150);
    const QDate last = kThird.addDays(150);
    withWindow<frmBillRegister>(
        [&](frmBillRegister* w) {
            listDays(w, QStringLiteral("100826"), last.toString(QStringLiteral("ddMMyy")));
            const QStringList lastScreen = lastScreenByCtrlEnd(w, 40);
            ASSERT_GE(lastScreen.size(), 30);
            const QString lastBill = QStringLiteral("%1|Kapoor & Sons|Order 149|Sales A/c|1149|03451234|200.49")
                                         .arg(last.toString(QStringLiteral("dd-MMM-yy")));
            EXPECT_EQ(lastScreen[lastScreen.size() - 3], lastBill);
            Ui::screenshot(w, QStringLiteral("frmSaleDetail_ctrl_end"));
            // Up past the first row shown reads the rows above it.
            for (int i = 0; i < lastScreen.size() + 3; ++i)
                QTest::keyClick(list(w), Qt::Key_Up);
            const QStringList shown = Ui::rowsShown(list(w));
            EXPECT_GT(shown.size(), lastScreen.size());
            EXPECT_EQ(shown.mid(shown.size() - lastScreen.size()), lastScreen);

            // The same rows end the list read from its start.
            QTest::keyClick(list(w), Qt::Key_Home, Qt::ControlModifier);
            const QStringList all = shownRows(w);
            ASSERT_GT(all.size(), 450);
            EXPECT_EQ(shown, all.mid(all.size() - shown.size()));
        },
        opening(Window::frmSaleDetail));
}

} // namespace
} // namespace korvana::testing
