// The four bill forms as they open: captions, sizes, what the settings show
// and hide, the lists and boxes filled, the dates, the account chosen and the
// number proposed; their menu entries; and pictures of the four for looking at.
#include "billform_windows.h"

#include "core/appstate.h"
#include "entry/bills/ui/billformwindows.h"
#include "shell/ui/frmmain.h"
#include "core/windowcatalogue.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace korvana;
using namespace korvana::testing;

namespace {

// Three tests open real bill forms over a small seeded company and read their widgets by object
// name. SetUp runs before each test, so each one starts from the same goods, taxes, narrations,
// vehicle and party. A test puts its App() settings in place before it opens a form or the main
// window, so what it checks is the state reached on loading. The forms share most object names,
// which is why one loop body can serve the four kinds.
class BillFormLayout : public BillFormWindowTest {
protected:
    void SetUp() override
    {
        BillFormWindowTest::SetUp();
        rice = addGoodsAndTaxes();
        // By name "By cheque" would come first; giving "Cash sale" the lower ID lets the tests
        // tell table order from sorted order.
        sql(QStringLiteral("INSERT INTO Narration (ID, Name) VALUES (1, 'Cash sale'), (2, 'By cheque')"));
        sql(QStringLiteral("INSERT INTO Vehicle (ID, Name) VALUES (1, 'PB10 AB 1234')"));
        // Leaves a single purchase type, which the first test relies on when it counts two entries
        // in that box.
        sql(QStringLiteral("DELETE FROM PurchaseType WHERE ID > 1"));
        addLedger(10, QStringLiteral("Anil Traders"), QStringLiteral("Anil Traders"));
    }
    int rice = 0;
};

// Blank entries are kept as empty strings, so a comparison also proves whether a list starts with
// one.
QStringList itemsOf(QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}
QStringList itemsOf(QListWidget* l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

} // namespace

TEST_F(BillFormLayout, EachKindOpensWithItsCaptionListsAndDefaults)
{
    App().UseTransportDetail = 1;
    App().ShowFormType = 1;
    // With this at 0 the sale is expected to open with an empty number, while the purchase return
    // still proposes 1.
    App().AutoPopulateVNoInSale = 0;
    App().DeductTaxFromAmount = 1;
    // A QDateEdit holds its date within its minimum and maximum, so this day has to lie between
    // PeriodFrom and PeriodTo or the date checks below would fail.
    App().WorkingDate = QDate(2026, 5, 4);
    const struct {
        BillKind kind;
        const char *name, *caption, *accountLabel, *typeBox;
        QStringList accounts;
        const char* account; // chosen at load
        const char* number;
        bool vatBox;
    } cases[] = {
        {BillKind::Sale, "frmSale", "Sale", "Sale &A/C", "txtSaleType", {"Sales A/c"}, "Sales A/c", "", false},
        {BillKind::Purchase, "frmPurchase", "Purchase", "Purchase &A/C", "txtPurchaseType", {"", "Purchase A/c"},
         "Purchase A/c", "", false},
        {BillKind::SaleReturn, "frmSaleReturn", "Sale Return", "Sale &A/C", "txtSaleType", {"", "Sales A/c"}, "Sales A/c",
         "", false},
        {BillKind::PurchaseReturn, "frmPurchaseReturn", "Purchase Return", "Purchase &A/C", "txtPurchaseType",
         {"Purchase A/c"}, "Purchase A/c", "1", true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // open() also makes the form the one that w() and grid() look into; the next test drops
        // the returned pointer and relies on that alone.
        frmBill* f = open(k.kind);
        EXPECT_EQ(f->objectName(), QString::fromLatin1(k.name));
        EXPECT_EQ(f->windowTitle(), QString::fromLatin1(k.caption));
        EXPECT_EQ(w<QLabel>("Label6")->text(), QString::fromLatin1(k.accountLabel));
        EXPECT_EQ(itemsOf(w<QComboBox>("txtBy")), k.accounts);
        EXPECT_EQ(w<QComboBox>("txtBy")->currentText(), QString::fromLatin1(k.account));
        auto* type = w<QComboBox>(k.typeBox);
        EXPECT_TRUE(type->isVisible());
        EXPECT_EQ(type->itemText(0), QString()) << "the type box begins with an empty entry";
        // The blank entry is counted: five sale types make 6, and the one purchase type left by
        // SetUp makes 2.
        EXPECT_EQ(type->count(), k.kind == BillKind::Sale || k.kind == BillKind::SaleReturn ? 6 : 2);
        EXPECT_EQ(type->itemText(1), QStringLiteral("VAT 47")) << "in table order";
        EXPECT_EQ(itemsOf(w<QListWidget>("List1")), QStringList({"<EOF>", "Basmati Rice", "Sugar"}));
        EXPECT_EQ(itemsOf(w<QListWidget>("List2")), QStringList({"VAT 5%", "<EOF>"}));
        EXPECT_EQ(itemsOf(w<QListWidget>("List3")), QStringList({"Freight", "<EOF>"}));
        EXPECT_EQ(itemsOf(w<QComboBox>("txtDesc")), QStringList({"Cash sale", "By cheque"})) << "table order";
        EXPECT_EQ(itemsOf(w<QComboBox>("txtVDesc")), QStringList({"Cash sale", "By cheque"}));
        EXPECT_EQ(itemsOf(w<QComboBox>("txtVehicle")), QStringList({"PB10 AB 1234"}));
        EXPECT_EQ(w<QComboBox>("txtName")->itemText(0), QString());
        // An index of -1 means that nothing is chosen, which differs from the blank entry at index
        // 0 being chosen.
        EXPECT_EQ(w<QComboBox>("txtName")->currentIndex(), -1);
        EXPECT_EQ(w<QLineEdit>("txtBILL")->text(), QString::fromLatin1(k.number));
        EXPECT_TRUE(w<QLineEdit>("txtBILL")->hasFocus());
        // Both dates on the working date (the sale return too), bounded by the period.
        for (const char* d : {"txtdate", "txtIDate"}) {
            EXPECT_EQ(w<QDateEdit>(d)->date(), QDate(2026, 5, 4)) << d;
            EXPECT_EQ(w<QDateEdit>(d)->minimumDate(), App().PeriodFrom) << d;
            EXPECT_EQ(w<QDateEdit>(d)->maximumDate(), App().PeriodTo) << d;
            EXPECT_EQ(w<QDateEdit>(d)->displayFormat(), QStringLiteral("dd-MMM-yyyy"));
        }
        EXPECT_TRUE(w<QCheckBox>("chkDeductTaxFromAmount")->isChecked());
        // These checks are about existence, not visibility: findChild gives null where a kind has
        // no such widget, and that is compared with what the kind should have.
        EXPECT_EQ(f->findChild<QCheckBox*>(QStringLiteral("chkVatInvoice")) != nullptr, k.vatBox);
        EXPECT_EQ(f->findChild<QLabel*>(QStringLiteral("lblInvoiceType")) != nullptr, k.kind == BillKind::Sale);
        EXPECT_EQ(f->findChild<QCheckBox*>(QStringLiteral("chkChangeQty")) != nullptr, k.kind == BillKind::Sale);
        EXPECT_EQ(f->findChild<QLabel*>(QStringLiteral("lblRoundOff")) != nullptr,
                  k.kind == BillKind::Sale || k.kind == BillKind::Purchase);
        EXPECT_EQ(w<QLabel>("Label14")->text().contains(QStringLiteral("Ctrl B")), k.kind == BillKind::Purchase);
        EXPECT_EQ(w<QLabel>("lblNetAmount")->text(), QStringLiteral("0.00"));
        EXPECT_EQ(w<QLabel>("lblVAT")->text(), QStringLiteral("Vat 36 No"));
        EXPECT_TRUE(w<QGroupBox>("FrameTransport")->isVisible());
        // The cell editors and pick lists exist from the start but stay hidden until a cell is
        // entered.
        for (const char* e : {"Text1", "List1", "List2", "List3", "Combo1", "Combo2"})
            EXPECT_FALSE(w(e)->isVisible()) << e;
        EXPECT_EQ(grid()->model()->rowCount(), 1);
        EXPECT_EQ(grid()->model()->columnCount(), 9);
        EXPECT_FALSE(w<QPushButton>("cmdSave")->isEnabled()) << "no bill save installed";
    }
}

TEST_F(BillFormLayout, SettingsHideHeadingsFramesAndDates)
{
    App().EnableFreeItems = 0;
    App().UseBatchNumber = 0;
    App().UseTransportDetail = 0;
    App().ShowFormType = 0;
    // The two sides get opposite values, so a form reading the other side's setting is caught. The
    // value 1 hides the second date and its label, and 0 leaves them shown.
    App().InterestDateSale = 1;
    App().InterestDatePurchase = 0;
    // The state code changes the VAT form caption: with 6 it differs by side, while the first
    // test, which leaves the code alone, expects "Vat 36 No" on all four.
    App().CompanyStateCode = 6;
    for (BillKind kind : {BillKind::Sale, BillKind::Purchase, BillKind::SaleReturn, BillKind::PurchaseReturn}) {
        SCOPED_TRACE(int(kind));
        open(kind);
        const bool saleSide = kind == BillKind::Sale || kind == BillKind::SaleReturn;
        EXPECT_FALSE(w("lblFree")->isVisible());
        EXPECT_FALSE(w("lblBatch")->isVisible());
        EXPECT_TRUE(w("Label20")->isVisible());
        // Only the headings go; the columns keep their widths, so those after them do not shift.
        EXPECT_EQ(grid()->columnWidth(5), 53) << "the Free column keeps its width";
        EXPECT_EQ(grid()->columnWidth(6), 87);
        EXPECT_FALSE(w("FrameTransport")->isVisible());
        EXPECT_FALSE(w(saleSide ? "txtSaleType" : "txtPurchaseType")->isVisible());
        EXPECT_EQ(w("txtIDate")->isVisible(), !saleSide);
        EXPECT_EQ(w("lblIDate")->isVisible(), !saleSide);
        EXPECT_EQ(w<QLabel>("lblVAT")->text(), saleSide ? QStringLiteral("VAT 49 No.") : QStringLiteral("VAT 47 No."));
    }
}

TEST_F(BillFormLayout, MenuEntriesAndKeysOpenTheFormsWhileInventoryIsKept)
{
    RegisterBillForms();
    App().UseInventory = 1;
    frmMain main;
    const struct {
        const char* entry;
        Window window;
    } cases[] = {{"Sale", Window::frmSale},
                 {"Purchase", Window::frmPurchase},
                 {"mnuSaleReturn", Window::frmSaleReturn},
                 {"mnuPurchaseReturn", Window::frmPurchaseReturn}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.entry);
        QAction* a = main.menuEntry(QString::fromLatin1(k.entry));
        ASSERT_TRUE(a);
        // Brings the entries in line with UseInventory before they are checked; a disabled QAction
        // would ignore trigger().
        main.refreshMenuStates();
        EXPECT_TRUE(a->isEnabled());
        QString opened;
        // This must be set up before trigger(), which does not return until the modal form closes.
        // The callback notes the form's name and presses its exit button with Space; if no form
        // opens, the name stays empty and the comparison fails.
        whenModal<QDialog>([&opened](QDialog* d) {
            opened = d->objectName();
            QTest::keyClick(d->findChild<QPushButton*>(QStringLiteral("cmdExit")), Qt::Key_Space);
        });
        a->trigger();
        EXPECT_EQ(opened, WindowName(k.window));
    }
    EXPECT_EQ(main.menuEntry(QStringLiteral("Sale"))->shortcut(), QKeySequence(Qt::Key_F8));
    EXPECT_EQ(main.menuEntry(QStringLiteral("Purchase"))->shortcut(), QKeySequence(Qt::Key_F9));
    // Without inventory the entries ask for the account-only vouchers instead.
    App().UseInventory = 0;
    EXPECT_NE(main.targetOf(QStringLiteral("Sale")).window, Window::frmSale);
    // Takes out the openers registered at the start of the test, so that they do not carry over to
    // later tests.
    for (const auto& k : cases)
        DetachWindowOpener(k.window);
}

// Pictures of the four forms with a bill under way (KORVANA_SCREENSHOTS).
TEST_F(BillFormLayout, PicturesOfTheFourForms)
{
    App().UseTransportDetail = 1;
    App().ShowFormType = 1;
    App().UseBatchNumber = 1;
    for (BillKind kind : {BillKind::Sale, BillKind::Purchase, BillKind::SaleReturn, BillKind::PurchaseReturn}) {
        frmBill* f = open(kind);
        pick(w<QComboBox>("txtName"), QStringLiteral("Anil Traders"));
        key(Qt::Key_Return);
        // The rows are written straight into the grid, past the cell editors, so nothing is
        // totalled until the calculator is called. Goods are 2 x 40 = 80.00, VAT is 5% of that,
        // 4.00, and freight a fixed 50.00: taxes 54.00, net 134.00.
        setRows(f->controller().grid(),
                {{ItemLine, {QString::number(rice), "Basmati Rice", "2", "Bag", "", "", "", "40", "80.00"}},
                 {ItemTaxLine, {"", "", "", "VAT 5%", "", "Add", "Percentage", "5", "4.00"}},
                 {BillTaxLine, {"", "", "", "Freight", "", "Add", "Fixed", "50", "50.00"}},
                 {Blank, {}}});
        ASSERT_TRUE(f->controller().calculator().ComputeBillTotals().ok);
        // Computing the totals and showing them are separate steps; the labels are read only after
        // this one.
        f->showTotals();
        EXPECT_EQ(w<QLabel>("lblGAmount")->text(), QStringLiteral("80.00"));
        EXPECT_EQ(w<QLabel>("lblTaxes")->text(), QStringLiteral("54.00"));
        EXPECT_EQ(w<QLabel>("lblNetAmount")->text(), QStringLiteral("134.00"));
        grid()->setFocus();
        settle();
        // Row 3 is the blank line that ends the rows set above, where a new item would be picked.
        clickCell(3, 1); // the item list
        screenshot(f, QString::fromLatin1(Traits(kind).form().formName));
        clickCell(0, 3);
        // The suffix keeps this picture, with the first line's unit cell open, from overwriting
        // the one before it.
        screenshot(f, QString::fromLatin1(Traits(kind).form().formName) + QStringLiteral("-unit"));
    }
}
