// The account statement window driven by keys, offscreen: the statement of a
// ledger chosen in its box, the name and date checks, Modify, Delete and Print
// Invoice on the selected row, Print with its first page number, the
// new-document keys; stored rows and printed pages checked afterwards.
#include "reports/ledgers/statement_fixture.h"
#include "platform/ui/linerefusal.h"
#include "platform/ui/refusalmarks.h"

#include "entry/vouchers/ui/frmvoucher.h"
#include "entry/vouchers/vouchercommands.h"
#include "entry/vouchers/ui/voucherwindows.h"
#include "reports/registers/accountbooks.h"
#include "reports/ledgers/ui/frmaccountdetail.h"
#include "reports/ledgers/ui/ledgerwindows.h"
#include "shell/ui/frmmain.h"
#include "core/windowcatalogue.h"
#include "support/ui/windows.h"
#include "support/refusals.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>
#include <string_view>

namespace korvana::testing {
namespace {

class AccountDetailWindow : public WithWindows<StatementTest> {
protected:
    void SetUp() override
    {
        WithWindows<StatementTest>::SetUp();
        RegisterVoucherCommands();
        QApplication::setKeyboardInputInterval(80);
        w = std::make_unique<frmAccountDetail>();
        Ui::activate(w.get());
    }
    void TearDown() override
    {
        w.reset();
        for (Window o : openersSet)
            DetachWindowOpener(o);
        WithWindows<StatementTest>::TearDown();
    }

    template <class T> T* child(const char* name) { return Ui::child<T>(w.get(), name); }
    QComboBox* nameBox() { return child<QComboBox>("txtName"); }
    QTableView* list() { return child<QTableView>("lvDetail"); }
    QString label(const char* name) { return child<QLabel>(name)->text(); }
    static QString focusName()
    {
        QWidget* f = QApplication::focusWidget();
        while (f && (f->objectName().isEmpty() || f->objectName().startsWith(QLatin1String("qt_"))))
            f = f->parentWidget();
        return f ? f->objectName() : QString();
    }
    // Chooses a ledger by typing the first letters of its name, as a user does.
    void choose(const QString& keys)
    {
        typeNewName(nameBox(), keys);
    }
    // Alt + the letter, and the wait for the click of the button it names.
    void press(Qt::Key letter, const char* button) { pressByKey(w.get(), child<QPushButton>(button), letter); }
    void dates(const QString& from, const QString& to)
    {
        typeInto(child<QLineEdit>("txtDateFrom"), from);
        typeInto(child<QLineEdit>("txtDateTo"), to);
    }
    // A cell of the list as shown.
    QString cell(int row, int column) { return list()->model()->index(row, column).data().toString(); }
    QStringList shownRow(int row)
    {
        QStringList out;
        for (int c = 0; c < list()->model()->columnCount(); ++c)
            out << cell(row, c);
        return out;
    }
    int rowCount() { return list()->model()->rowCount(); }
    // Selects the first row whose columns hold `vType` and `date`.
    void select(const QString& vType, const QString& date = {})
    {
        for (int r = 0; r < rowCount(); ++r)
            if (cell(r, 1) == vType && (date.isNull() || cell(r, 0) == date)) {
                list()->setCurrentIndex(list()->model()->index(r, 0));
                return;
            }
        ADD_FAILURE() << "no row " << vType.toStdString();
    }
    // Records the calls of the opener of `window`.
    QList<QVariant>& record(Window window)
    {
        auto& calls = openerCalls[window];
        openersSet << window;
        AttachWindowOpener(window, [&calls](QWidget*, const QVariant& arg) { calls << arg; });
        return calls;
    }

    std::unique_ptr<frmAccountDetail> w;
    QList<Window> openersSet;
    std::map<Window, QList<QVariant>> openerCalls;
};

TEST_F(AccountDetailWindow, OpensWithNoLedgerThePeriodAndAnEmptyList)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Account Detail"));
    EXPECT_EQ(nameBox()->currentIndex(), -1);
    EXPECT_EQ(nameBox()->currentText(), QString());
    EXPECT_EQ(focusName(), QStringLiteral("txtName"));
    EXPECT_EQ(child<QLineEdit>("txtDateFrom")->text(), QStringLiteral("01/Apr/2026"));
    EXPECT_EQ(child<QLineEdit>("txtDateTo")->text(), QStringLiteral("31/Mar/2027"));
    EXPECT_EQ(rowCount(), 0);
    EXPECT_TRUE(child<QPushButton>("cmdPrint")->isEnabled());
    // Every ledger by name, sorted whatever the case, each carrying its id.
    QStringList names;
    for (int i = 0; i < nameBox()->count(); ++i)
        names << nameBox()->itemText(i);
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(names, sorted);
    EXPECT_EQ(nameBox()->itemData(nameBox()->findText(QStringLiteral("Kapoor & Sons"))).toInt(), kapoor);
    EXPECT_EQ(names.size(), int(count(QStringLiteral("SELECT count(*) FROM Ledger"))));
}

// The main path by keys, with the real message boxes.
TEST_F(AccountDetailWindow, ShowsAStatementDeletesARowAndPrintsItWithRealMessageBoxes)
{
    messages.reset();
    RealMessageBoxes boxes;
    choose(QStringLiteral("kap"));
    EXPECT_EQ(nameBox()->currentText(), QStringLiteral("Kapoor & Sons"));
    QTest::keyClick(nameBox(), Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("txtDateFrom"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("txtDateTo"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("cmdOK"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("lvDetail"));
    EXPECT_EQ(label("lblPhone"), QStringLiteral("Phone 98140-12345"));
    EXPECT_EQ(label("lblOpening"), QStringLiteral("1500.25 Dr"));
    EXPECT_EQ(label("lblClosing"), QStringLiteral("1256.65 Dr"));
    ASSERT_EQ(rowCount(), 23);
    EXPECT_EQ(shownRow(0), (QStringList{"08-May-26", "Sale", "", "7", " 1120.60", " ", "2620.85 Dr"}));
    EXPECT_EQ(shownRow(2), (QStringList{"", "Basmati Rice : Long grain B-17", "10 + 2 * 50  500", "", " ", " ", ""}));
    EXPECT_EQ(shownRow(18), (QStringList{"16-May-26", "Journal", "", "2", " ", " 25.00", "1696.65 Dr"}));
    EXPECT_EQ(list()->currentIndex().row(), 0);
    Ui::screenshot(w.get(), QStringLiteral("frmAccountDetail"));

    // The receipt of 16-May-26, deleted after Yes.
    select(QStringLiteral("Receipt"));
    boxes.answer(Qt::Key_Y, Qt::AltModifier);
    press(Qt::Key_D, "cmdDelete");
    EXPECT_TRUE(boxes.allAnswered());
    Ui::activate(w.get());
    EXPECT_EQ(rowsOfDocument(receipt), 0);
    EXPECT_EQ(rowCount(), 22);
    EXPECT_EQ(label("lblClosing"), QStringLiteral("1756.65 Dr"));
    EXPECT_EQ(cell(21, 6), QStringLiteral("1756.65 Dr"));

    // Printed from page 3.
    typeInto(child<QLineEdit>("txtPageFrom"), QStringLiteral("3"));
    press(Qt::Key_P, "cmdPrint");
    ASSERT_EQ(previews, QStringList{QStringLiteral("ReportLedger.rpt")});
    const QString text = pdfLines(pdfText(previewPdfs[0])).join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Kapoor & Sons From 01-Apr-26 To 31-Mar-27"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Closing Balance 1756.65 Dr")));
    EXPECT_TRUE(text.contains(QStringLiteral("Page 3")));
    EXPECT_FALSE(text.contains(QStringLiteral("Receipt")));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("You want to delete transaction? ")});
}

// Ctrl+End shows the last rows at once, their balances counted back from the
// closing balance; Up on the first row read reads the rows above; Ctrl+Home
// goes back to the first rows: the rows a scroll from the top shows.
TEST_F(AccountDetailWindow, CtrlEndShowsTheLastRowsAtOnceAndUpReadsTheRowsAbove)
{
    // Sixty receipts of June from Kapoor: more rows than a screen.
    for (int i = 0; i < 60; ++i) {
        const int t = document(TransTypeCode::Receipt, QDate(2026, 6, 1).addDays(i % 20), 100 + i, money("10"), {});
        line(1, t, money("10"), {});
        line(kapoor, t, {}, money("10"));
    }
    refresh();
    auto show = [&] {
        choose(QStringLiteral("kap"));
        press(Qt::Key_O, "cmdOK");
        EXPECT_EQ(focusName(), QStringLiteral("lvDetail"));
    };
    show();
    EXPECT_EQ(label("lblClosing"), QStringLiteral("656.65 Dr"));
    auto* model = list()->model();
    while (model->canFetchMore({}))
        model->fetchMore({});
    ASSERT_EQ(rowCount(), 83);
    QStringList scrolled;
    for (int r = 0; r < rowCount(); ++r)
        scrolled << shownRow(r).join(u'|');

    show();
    ASSERT_EQ(rowCount(), kStatementPageRows);
    QTest::keyClick(list(), Qt::Key_End, Qt::ControlModifier);
    ASSERT_EQ(rowCount(), kStatementPageRows); // the last screen only
    EXPECT_EQ(list()->currentIndex().row(), rowCount() - 1);
    EXPECT_EQ(cell(rowCount() - 1, 6), QStringLiteral("656.65 Dr"));
    QStringList last;
    for (int r = 0; r < rowCount(); ++r)
        last << shownRow(r).join(u'|');
    EXPECT_EQ(last, scrolled.mid(scrolled.size() - kStatementPageRows));
    Ui::screenshot(w.get(), QStringLiteral("frmAccountDetail_ctrl_end"));

    // Up to the first row read, and on: the rows above come back.
    for (int i = 0; i < kStatementPageRows + 5; ++i)
        QTest::keyClick(list(), Qt::Key_Up);
    ASSERT_EQ(rowCount(), 83);
    QStringList all;
    for (int r = 0; r < rowCount(); ++r)
        all << shownRow(r).join(u'|');
    EXPECT_EQ(all, scrolled);
    // 39 Ups reach the first row read; the next reads the 43 rows above and
    // moves to the one just above; five more.
    EXPECT_EQ(list()->currentIndex().row(), 43 - 1 - 5);

    // Ctrl+End, then Ctrl+Home: the first rows again.
    show();
    QTest::keyClick(list(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(list(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(list()->currentIndex().row(), 0);
    EXPECT_EQ(shownRow(0).join(u'|'), scrolled.front());
}

// A statement that cannot be built empties the window and disables Print:
// the last ledger's statement is never printed under another ledger's OK.
TEST_F(AccountDetailWindow, AFailedBuildClearsTheStatementAndDisablesPrint)
{
    choose(QStringLiteral("kap"));
    press(Qt::Key_O, "cmdOK");
    ASSERT_EQ(rowCount(), 23);
    EXPECT_TRUE(child<QPushButton>("cmdPrint")->isEnabled());

    db().execute(QStringLiteral("ALTER TABLE Ledger_detail RENAME TO Unreadable"));
    DataEnv().closeAllRecordsets();
    choose(QStringLiteral("gup"));
    ASSERT_EQ(nameBox()->currentText(), QStringLiteral("Gupta's Wholesale"));
    press(Qt::Key_O, "cmdOK");
    ASSERT_FALSE(messages->texts().isEmpty());
    EXPECT_TRUE(messages->texts().last().contains(QStringLiteral("Ledger_detail"))) << messages->texts().last().toStdString();
    EXPECT_EQ(rowCount(), 0);
    EXPECT_EQ(label("lblOpening"), QString());
    EXPECT_EQ(label("lblClosing"), QString());
    EXPECT_EQ(label("lblPhone"), QStringLiteral("Phone"));
    EXPECT_FALSE(child<QPushButton>("cmdPrint")->isEnabled());
    Ui::screenshot(w.get(), QStringLiteral("frmAccountDetail-failed"));
    QTest::keyClick(w.get(), Qt::Key_P, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_TRUE(previews.isEmpty());

    // Readable again: the chosen ledger's statement, and it is what prints.
    db().execute(QStringLiteral("ALTER TABLE Unreadable RENAME TO Ledger_detail"));
    DataEnv().closeAllRecordsets();
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(label("lblOpening"), QStringLiteral("800.00 Cr"));
    press(Qt::Key_P, "cmdPrint");
    ASSERT_EQ(previews, QStringList{QStringLiteral("ReportLedger.rpt")});
    const QString text = pdfLines(pdfText(previewPdfs[0])).join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Gupta's Wholesale From"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Kapoor")));
}

TEST_F(AccountDetailWindow, NameAndDateChecks)
{
    // OK without a ledger: the message line, the focus back to the box.
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(status(), QStringLiteral("Select Name from list."));
    EXPECT_EQ(focusName(), QStringLiteral("txtName"));
    EXPECT_EQ(rowCount(), 0);
    // Print before any statement was built prints nothing.
    press(Qt::Key_P, "cmdPrint");
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_EQ(status(), QStringLiteral("Select Name from list."));

    // A To date before the From date builds nothing; equal dates are one day.
    choose(QStringLiteral("kap"));
    dates(QStringLiteral("170526"), QStringLiteral("160526"));
    window.panels.clear();
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(status(), QStringLiteral("Check Date"));
    EXPECT_EQ(rowCount(), 0);
    dates(QStringLiteral("160526"), QStringLiteral("160526"));
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(rowCount(), 2);
    EXPECT_EQ(label("lblOpening"), QStringLiteral("1721.65 Dr"));
    EXPECT_EQ(label("lblClosing"), QStringLiteral("1196.65 Dr"));

    // A date box that holds no date: the message box, and nothing built.
    dates(QStringLiteral("320526"), QStringLiteral("160526"));
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(Refusals(messages->texts()), QStringList{QStringLiteral("Enter Valid Date")});
    EXPECT_EQ(rowCount(), 2);
    EXPECT_EQ(w->statement()->from, QDate(2026, 5, 16));

    // A ledger deleted since the window opened.
    dates(QStringLiteral("010426"), QStringLiteral("310327"));
    choose(QStringLiteral("sur"));
    ASSERT_EQ(nameBox()->currentText(), QStringLiteral("Surcharge on VAT"));
    db().execute(QStringLiteral("DELETE FROM Ledger_detail WHERE Ledger_ID = ?"), {surcharge});
    db().execute(QStringLiteral("DELETE FROM Ledger WHERE Ledger_ID = ?"), {surcharge});
    child<QPushButton>("cmdOK")->setFocus();
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(status(), QStringLiteral("Name is not valid. Please select from List"));
    EXPECT_EQ(focusName(), QStringLiteral("txtName"));
}

TEST_F(AccountDetailWindow, LedgersAreChosenByTheirIdNotTheirName)
{
    // Two ledgers of one name (their look-up names differ), and a name with an apostrophe.
    const int first = ledger(QStringLiteral("Verma Traders (Ludhiana)"), QStringLiteral("Sundry Debtors"), money("10"));
    const int second = ledger(QStringLiteral("Verma Traders (Jalandhar)"), QStringLiteral("Sundry Debtors"), money("20"));
    db().execute(QStringLiteral("UPDATE Ledger SET Name = 'Verma Traders' WHERE Ledger_ID IN (?, ?)"), {first, second});
    w = std::make_unique<frmAccountDetail>();
    Ui::activate(w.get());
    const int at = nameBox()->findText(QStringLiteral("Verma Traders"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(nameBox()->itemText(at + 1), QStringLiteral("Verma Traders"));
    const struct {
        int index;
        const char* opening;
        int ledger;
    } cases[] = {{at, "10.00 Dr", first}, {at + 1, "20.00 Dr", second}};
    for (const auto& c : cases) {
        nameBox()->setFocus();
        nameBox()->setCurrentIndex(c.index);
        press(Qt::Key_O, "cmdOK");
        EXPECT_EQ(label("lblOpening"), QLatin1String(c.opening));
        EXPECT_EQ(w->statement()->ledgerId, c.ledger);
    }
    choose(QStringLiteral("gup"));
    EXPECT_EQ(nameBox()->currentText(), QStringLiteral("Gupta's Wholesale"));
    press(Qt::Key_O, "cmdOK");
    EXPECT_EQ(label("lblOpening"), QStringLiteral("800.00 Cr"));
    press(Qt::Key_P, "cmdPrint");
    ASSERT_EQ(previews.size(), 1);
    EXPECT_TRUE(pdfText(previewPdfs[0]).contains(QStringLiteral("Gupta's Wholesale")));
}

TEST_F(AccountDetailWindow, PrintIsTheStatementLastBuiltAndWaitsForOkAfterTheLedgerChanges)
{
    choose(QStringLiteral("kap"));
    dates(QStringLiteral("010526"), QStringLiteral("100526"));
    press(Qt::Key_O, "cmdOK");
    // New dates alone keep Print: it prints the statement built, with its own dates.
    dates(QStringLiteral("010426"), QStringLiteral("310327"));
    ASSERT_TRUE(child<QPushButton>("cmdPrint")->isEnabled());
    press(Qt::Key_P, "cmdPrint");
    ASSERT_EQ(previews.size(), 1);
    const QString text = pdfLines(pdfText(previewPdfs[0])).join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Kapoor & Sons From 01-May-26 To 10-May-26"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Closing Balance 1785.65 Dr")));
    EXPECT_FALSE(text.contains(QStringLiteral("Sale Return")));
    // A key in the ledger box: Print waits for the next OK.
    choose(QStringLiteral("gup"));
    EXPECT_FALSE(child<QPushButton>("cmdPrint")->isEnabled());
    press(Qt::Key_O, "cmdOK");
    EXPECT_TRUE(child<QPushButton>("cmdPrint")->isEnabled());
}

TEST_F(AccountDetailWindow, PageNumberFromIsReadAsTheCounterCanHoldIt)
{
    choose(QStringLiteral("gup"));
    press(Qt::Key_O, "cmdOK");
    const struct {
        const char* typed;
        int firstPage;
    } cases[] = {{"5", 5}, {"1", 1}, {"", 1}, {"0", 1}, {"32768", 32768}, {"1000000000", 1000000000},
                 {"2147483647", 2147483647}};
    // A page is a whole number from 1 up to what the counter holds: a minus,
    // a decimal point, a letter or a figure past 2,147,483,647 is refused as
    // it is typed, saying so, and Print asks about it first: answered No,
    // nothing is printed and the user is back in the box.
    for (const char* typed : {"-3", "2.5", "3.5", "-3000000000", "abc", "2147483648"}) {
        previews.clear();
        Messages::clearLog();
        auto* box = child<QLineEdit>("txtPageFrom");
        typeInto(box, QString::fromLatin1(typed));
        EXPECT_FALSE(Messages::messageLine().isEmpty()) << typed;
        if (typed == std::string_view("2147483648"))
            EXPECT_EQ(Messages::messageLine(), QStringLiteral("Page Number From takes figures up to 2,147,483,647."));
        QTest::keyClick(box, Qt::Key_P, Qt::AltModifier);
        settle();
        EXPECT_TRUE(!Messages::log().isEmpty() && Messages::log().constLast().readFirst) << typed;
        EXPECT_TRUE(previews.isEmpty()) << typed;
        EXPECT_TRUE(box->hasFocus()) << typed;
    }
    messages->push(MsgAnswer::Yes); // the first print after them asks once more
    for (const auto& c : cases) {
        previews.clear();
        Messages::clearLog();
        typeInto(child<QLineEdit>("txtPageFrom"), QString::fromLatin1(c.typed));
        press(Qt::Key_P, "cmdPrint");
        ASSERT_EQ(previews.size(), 1) << c.typed;
        EXPECT_TRUE(pdfLines(pdfText(previewPdfs.last())).join(u' ').contains(QStringLiteral("Page %1").arg(c.firstPage))) << c.typed;
    }
}

TEST_F(AccountDetailWindow, RowButtonsActOnTheSelectedLinesDocumentOnly)
{
    QList<QVariant>& bills = record(kStoredBillOpener);
    QList<QVariant>& setup = record(Window::frmSetup);
    choose(QStringLiteral("kap"));
    press(Qt::Key_O, "cmdOK");
    // A detail row (the sale's transport row): nothing happens.
    list()->setCurrentIndex(list()->model()->index(1, 0));
    press(Qt::Key_M, "cmdModify");
    press(Qt::Key_D, "cmdDelete");
    press(Qt::Key_I, "cmdPrintVoucher");
    EXPECT_TRUE(bills.isEmpty());
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_TRUE(previews.isEmpty());

    // Modify on a bill: its form through the opener, with the transaction id; the list is built again.
    select(QStringLiteral("Sale Return"));
    press(Qt::Key_M, "cmdModify");
    EXPECT_EQ(bills, QList<QVariant>{saleReturn});
    EXPECT_EQ(list()->currentIndex().row(), 0);
    DetachWindowOpener(kStoredBillOpener);
    select(QStringLiteral("Sale"), QStringLiteral("08-May-26"));
    press(Qt::Key_M, "cmdModify");
    EXPECT_EQ(messages->texts(), QStringList{kBillFormMissingText});

    // A locked ledger: refused, nothing opened.
    const qint64 storedSale = rowsOfDocument(sale);
    Messages::clearLog();
    bills.clear();
    record(kStoredBillOpener);
    db().execute(QStringLiteral("UPDATE Ledger SET Locked = 1 WHERE Ledger_ID = ?"), {vat});
    select(QStringLiteral("Sale"), QStringLiteral("08-May-26"));
    press(Qt::Key_M, "cmdModify");
    messages->push(MsgAnswer::Yes);
    select(QStringLiteral("Sale"), QStringLiteral("08-May-26"));
    press(Qt::Key_D, "cmdDelete");
    EXPECT_EQ(messages->texts(), (QStringList{"Either Ledger or Item is Locked.", "You want to delete transaction? ",
                                              "Either Ledger or Item is Locked."}));
    EXPECT_TRUE(bills.isEmpty());
    EXPECT_EQ(rowsOfDocument(sale), storedSale);
    db().execute(QStringLiteral("UPDATE Ledger SET Locked = 0 WHERE Ledger_ID = ?"), {vat});

    // Delete answered No: nothing goes, the list is built again.
    Messages::clearLog();
    messages->push(MsgAnswer::No);
    select(QStringLiteral("Purchase Return"));
    press(Qt::Key_D, "cmdDelete");
    EXPECT_EQ(messages->texts(), QStringList{"You want to delete transaction? "});
    EXPECT_GT(rowsOfDocument(purchaseReturn), 0);
    EXPECT_EQ(rowCount(), 23);

    // Print Invoice: the receipt's voucher; a sale return has no print.
    select(QStringLiteral("Receipt"));
    press(Qt::Key_I, "cmdPrintVoucher");
    select(QStringLiteral("Sale Return"));
    press(Qt::Key_I, "cmdPrintVoucher");
    EXPECT_EQ(previews, QStringList{QStringLiteral("Reciept.rpt")});

    press(Qt::Key_S, "cmdConfig");
    EXPECT_EQ(setup.size(), 1);
}

TEST_F(AccountDetailWindow, ModifyOpensAStoredVoucherInTheVoucherForm)
{
    RegisterVoucherWindows();
    openersSet << Window::frmVoucher << Window::frmGroupEntry << Window::frmProduction
               << Window::frmConsumption;
    choose(QStringLiteral("kap"));
    press(Qt::Key_O, "cmdOK");
    select(QStringLiteral("Receipt"));
    bool opened = false;
    Ui::whenModal<frmVoucher>([&](frmVoucher* v) {
        opened = true;
        EXPECT_EQ(Ui::child<QLineEdit>(v, "txtVNo")->text(), QStringLiteral("12"));
        QTest::keyClick(v, Qt::Key_Escape);
    });
    press(Qt::Key_M, "cmdModify");
    EXPECT_TRUE(opened);
    EXPECT_EQ(rowCount(), 23);
}

TEST_F(AccountDetailWindow, FunctionKeysStartNewDocumentsThroughTheMainWindow)
{
    frmMain program;
    SetMainWindow(&program);
    QList<QVariant>& vouchers = record(Window::frmVoucher);
    QList<QVariant>& sales = record(Window::frmSale);
    QList<QVariant>& purchases = record(Window::frmPurchase);
    choose(QStringLiteral("kap"));
    press(Qt::Key_O, "cmdOK");
    const struct {
        QWidget* where;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    } keys[] = {{list(), Qt::Key_F5, Qt::NoModifier},
                {child<QLineEdit>("txtDateFrom"), Qt::Key_F6, Qt::ShiftModifier},
                {child<QLineEdit>("txtPageFrom"), Qt::Key_F7, Qt::ControlModifier},
                {list(), Qt::Key_F8, Qt::NoModifier},
                {list(), Qt::Key_F9, Qt::AltModifier}};
    for (const auto& k : keys) {
        k.where->setFocus();
        QTest::keyClick(k.where, k.key, k.mods);
    }
    EXPECT_EQ(vouchers, (QList<QVariant>{3, 2, 4}));
    EXPECT_EQ(sales, QList<QVariant>{0});
    EXPECT_EQ(purchases, QList<QVariant>{0});
    // Without inventory the sale key starts the account-only sale voucher.
    App().UseInventory = 0;
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_F8);
    EXPECT_EQ(vouchers.last(), QVariant(14));
    // The statement is not built again.
    EXPECT_EQ(rowCount(), 23);
    SetMainWindow(&window);
}

TEST_F(AccountDetailWindow, OpensFromTheMainWindowsMenu)
{
    RegisterLedgerReportWindows();
    openersSet << Window::frmAccountDetail;
    bool opened = false;
    Ui::whenModal<frmAccountDetail>([&](frmAccountDetail* d) {
        opened = true;
        QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_TRUE(OpenWindow(Window::frmAccountDetail, nullptr));
    EXPECT_TRUE(opened);
}

} // namespace
} // namespace korvana::testing
