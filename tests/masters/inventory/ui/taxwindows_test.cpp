// The tax windows driven by keys, offscreen: the tax master form, the tax
// list with its layout dialog and the tax wizard page by page; what they
// store and what the message line says.
#include "inventory_windows.h"
#include "masters/inventory/ui/frmtax.h"
#include "masters/inventory/ui/frmtaxnew.h"
#include "masters/inventory/ui/frmtaxwizard.h"
#include "masters/inventory/taxes.h"
#include "platform/db/dataenvironment.h"
#include "posting/transaction.h"
#include "shell/ui/frmconfiglistview.h"
#include "core/windowcatalogue.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTreeWidget>

namespace korvana::testing {
namespace {

// Fixture for the tax window tests. A test arms a callback with whenModal, opens the window
// through a call that returns once it is closed, and lets the callback type, save and press
// Escape. Results are then read from the TAXTYPE table, from the window's grid or list, and from
// status(). The helpers flatten table rows and list rows into strings with | between the cells, so
// one comparison covers a whole row.
class TaxWindowTest : public InventoryWindowTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, as the ledgers below are added to what it prepares.
        InventoryWindowTest::SetUp();
        // Shown names differ from look-up names: the lists show look-up
        // names and carry ids.
        addLedger(5, QStringLiteral("VAT Output"), QStringLiteral("VAT Output A/c"));
        // Ids 5, 6 and 7 turn up again in the expected rows: a tax posting sales to VAT Output and
        // purchases to VAT Input is stored with 5 and 6 in its ledger columns.
        addLedger(6, QStringLiteral("VAT Input"), QStringLiteral("VAT Input A/c"));
        addLedger(7, QStringLiteral("Freight"), QStringLiteral("Freight Collected"));
    }
    // A tax type made through the store; its id.
    static int addTax(const QString& name, double value = 0, bool fixed = false)
    {
        // Fields not set here keep their defaults, which a later test reads back as
        // 0|0|0|1|-1|-1|0 after the name: value 0, a percentage, on the total, added, no ledger on
        // either side, not payable.
        TaxTypeFields f;
        f.name = name;
        f.value = value;
        f.fixed = fixed;
        const int id = modTax::AddTaxType(f);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. Callers that depend on the id assert it themselves.
        EXPECT_GT(id, 0) << modTax::ErrorText().toStdString();
        return id;
    }
    // Rows come back in id order with the cells id, name, value, fixed, on item, added, sale
    // ledger, purchase ledger, payable. So 2|Freight|0|1|0|0|7|-1|0 is a fixed charge of 0 on the
    // total, subtracted, with sale ledger 7 and no purchase ledger. The query selects every
    // column, so a column added to the table changes the expected strings.
    static QStringList taxTypes()
    {
        return rowsOf(DataEnv().Connection1(), QStringLiteral("SELECT * FROM TAXTYPE ORDER BY ID"));
    }
    // Reads column 0 of the model, not what is painted, so rows scrolled out of sight count too.
    // An empty grid gives an empty list.
    static QStringList gridNames(QTableView* grid)
    {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->model()->index(r, 0).data().toString();
        return out;
    }
    // Walks the top-level items over the full column count, so a column hidden by the layout still
    // has its cell in the string.
    static QStringList listRows(QTreeWidget* list)
    {
        QStringList out;
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c)
                cells << list->topLevelItem(r)->text(c);
            out << cells.join(u'|');
        }
        return out;
    }
    // The entry of a menu bar's menu reached by Alt+`top`, then `keys`.
    static void menuKeys(QWidget* w, Qt::Key top, std::initializer_list<Qt::Key> keys)
    {
        // Alt with the letter opens the menu from the menu bar; the keys that follow belong to the
        // popup and not to the window.
        QTest::keyClick(w, top, Qt::AltModifier);
        for (Qt::Key k : keys) {
            // The popup is looked up afresh for each key, so a key meant for a submenu goes to
            // whichever popup is active by then. A failed wait leaves this helper only, not the
            // test that called it; callers notice through what the menu should have opened.
            ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, kWaitLimitMs));
            QTest::keyClick(QApplication::activePopupWidget(), k);
        }
    }
};

// ------------------------------------------------------------ the master form

TEST_F(TaxWindowTest, TheTaxFormAddsChangesAndRefusesByKeys)
{
    // An ASSERT inside the callback returns from the callback alone. The flag is set as its last
    // step but one, so the test fails afterwards if the callback stopped early or never ran.
    bool ran = false;
    // Armed before the window is opened, because the opening call does not return until the window
    // is closed again.
    whenModal<frmTax>([&](frmTax* d) {
        auto* name = child<QLineEdit>(d, "txtName");
        auto* value = child<QLineEdit>(d, "txtValue");
        auto* sale = child<QComboBox>(d, "txtSale");
        auto* purchase = child<QComboBox>(d, "txtPurchase");
        auto* type = child<QComboBox>(d, "txtType");
        auto* useOn = child<QComboBox>(d, "txtUseOn");
        auto* mode = child<QComboBox>(d, "txtMode");
        auto* payable = child<QCheckBox>(d, "chkUseInPayTax");
        auto* grid = child<QTableView>(d, "DataGrid1");
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Tax"));
        // A fresh form has no entry chosen at all (-1), which differs from the empty entry at row
        // 0 that the box goes back to after a save.
        EXPECT_EQ(sale->currentIndex(), -1);
        EXPECT_EQ(sale->itemText(0), QString());
        EXPECT_EQ(sale->findText(QStringLiteral("VAT Output A/c")), 7) << "sorted after the empty entry";
        EXPECT_EQ(type->currentText(), QStringLiteral("Fixed"));
        EXPECT_EQ(useOn->currentText(), QStringLiteral("Total"));
        EXPECT_EQ(mode->currentText(), QStringLiteral("Add"));
        // No opener is attached for the ledger window in this test, so the button is off; the test
        // that attaches one finds it enabled.
        EXPECT_FALSE(child<QWidget>(d, "cmdNewLedger")->isEnabled()) << "no ledger form to open";

        // A new tax type, every field by keys.
        typeInto(name, QStringLiteral("VAT 12.5%"));
        typeInto(value, QStringLiteral("12.5"));
        // The typed text has to reach the fifth character: VAT Output A/c and VAT Input A/c share
        // the first four.
        choose(sale, QStringLiteral("VAT O"));
        choose(purchase, QStringLiteral("VAT I"));
        choose(type, QStringLiteral("P"));
        choose(useOn, QStringLiteral("I"));
        press(payable);
        screenshot(d, QStringLiteral("frmTax-filled"));
        ASSERT_TRUE(save(d));
        EXPECT_EQ(status(), QStringLiteral("Tax Added"));
        EXPECT_TRUE(name->text().isEmpty() && value->text().isEmpty());
        EXPECT_EQ(sale->currentIndex(), 0);
        EXPECT_EQ(purchase->currentIndex(), 0);
        // The kind, use and payable flag stay for the next tax type.
        EXPECT_EQ(type->currentText(), QStringLiteral("Percentage"));
        EXPECT_EQ(useOn->currentText(), QStringLiteral("Item"));
        EXPECT_TRUE(payable->isChecked());
        EXPECT_EQ(gridNames(grid), QStringList{QStringLiteral("VAT 12.5%")});
        EXPECT_TRUE(name->hasFocus());

        // Refusals: the fields stay for a correction.
        typeInto(name, QStringLiteral("vat 12.5%"));
        ASSERT_TRUE(save(d));
        EXPECT_EQ(status(), QStringLiteral("Duplicate Name"));
        EXPECT_EQ(name->text(), QStringLiteral("vat 12.5%"));
        // Blanks and an empty box are told apart: three spaces give Invalid Name, nothing at all
        // gives Enter Name.
        typeInto(name, QStringLiteral("   "));
        ASSERT_TRUE(save(d));
        EXPECT_EQ(status(), QStringLiteral("Invalid Name"));
        typeInto(name, QString());
        ASSERT_TRUE(save(d));
        EXPECT_EQ(status(), QStringLiteral("Enter Name"));
        EXPECT_TRUE(name->hasFocus());

        // A freight charge on the total, subtracted, a value typed in letters:
        // the box refuses them, and an empty value is 0.
        typeInto(name, QStringLiteral("Freight"));
        typeInto(value, QStringLiteral("forty"));
        EXPECT_EQ(value->text(), QString());
        choose(sale, QStringLiteral("Fr"));
        choose(type, QStringLiteral("F"));
        choose(useOn, QStringLiteral("T"));
        choose(mode, QStringLiteral("S"));
        // The tick was kept from the first tax type, so this press clears it; that is the 0 at the
        // end of the stored Freight row.
        press(payable);
        // Queued before the save, since the question comes up while the save is running.
        messages->push(MsgAnswer::Yes); // the save asks about the letters first
        ASSERT_TRUE(save(d));
        EXPECT_TRUE(messages->asked().constLast().text.contains(QStringLiteral("Value: \"f\" was refused; it now holds nothing")))
            << messages->asked().constLast().text.toStdString();
        EXPECT_EQ(status(), QStringLiteral("Tax Added"));
        EXPECT_EQ(gridNames(grid), (QStringList{QStringLiteral("VAT 12.5%"), QStringLiteral("Freight")}));

        // Modify the first: its ledgers are found by id.
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
        // Waits for the name to be filled before the fields are compared, so the checks do not run
        // ahead of the loading.
        ASSERT_TRUE(altKey(d, Qt::Key_M, [&] { return !name->text().isEmpty(); }));
        EXPECT_EQ(name->text(), QStringLiteral("VAT 12.5%"));
        EXPECT_EQ(value->text(), QStringLiteral("12.5"));
        EXPECT_EQ(sale->currentText(), QStringLiteral("VAT Output A/c"));
        EXPECT_EQ(purchase->currentText(), QStringLiteral("VAT Input A/c"));
        EXPECT_EQ(type->currentText(), QStringLiteral("Percentage"));
        EXPECT_EQ(useOn->currentText(), QStringLiteral("Item"));
        EXPECT_EQ(mode->currentText(), QStringLiteral("Add"));
        EXPECT_TRUE(payable->isChecked());
        screenshot(d, QStringLiteral("frmTax-modify"));
        // Renaming onto another tax type's name is refused as well, but with a different text from
        // the one shown when adding: Duplicate Entry against Duplicate Name.
        typeInto(name, QStringLiteral("Freight"));
        ASSERT_TRUE(save(d));
        EXPECT_EQ(status(), QStringLiteral("Duplicate Entry"));
        typeInto(name, QStringLiteral("VAT 13.5%"));
        typeInto(value, QStringLiteral("13.5"));
        ASSERT_TRUE(save(d));
        // A change reports the same text as an addition, so the grid is what tells them apart:
        // still two rows, the first one renamed.
        EXPECT_EQ(status(), QStringLiteral("Tax Added"));
        EXPECT_EQ(gridNames(grid), (QStringList{QStringLiteral("VAT 13.5%"), QStringLiteral("Freight")}));
        // Back in adding mode: the next save adds.
        typeInto(name, QStringLiteral("Cess"));
        ASSERT_TRUE(save(d));
        EXPECT_EQ(gridNames(grid).size(), 3);
        ran = true;
        QTest::keyClick(d, Qt::Key_Escape);
    });
    window->panels[1] = QStringLiteral("old");
    ASSERT_TRUE(OpenWindow(Window::frmTax, nullptr));
    ASSERT_TRUE(ran);
    EXPECT_TRUE(status().isEmpty()) << "closing empties the message line";
    // The modified tax type keeps id 1. Cess was given nothing but a name, so its 0|1|1 and final
    // 1 are the kind, use, mode and payable tick left from the save before it, while both ledgers
    // went back to none (-1).
    EXPECT_EQ(taxTypes(), (QStringList{QStringLiteral("1|VAT 13.5%|13.5|0|1|1|5|6|1"),
                                       QStringLiteral("2|Freight|0|1|0|0|7|-1|0"),
                                       QStringLiteral("3|Cess|0|0|1|1|-1|-1|1")}));
}

TEST_F(TaxWindowTest, TheValueTakesFiguresOnlyAndIsNeverSavedAsZero)
{
    bool ran = false;
    whenModal<frmTax>([&](frmTax* d) {
        auto* name = child<QLineEdit>(d, "txtName");
        auto* value = child<QLineEdit>(d, "txtValue");
        typeInto(name, QStringLiteral("VAT 12.5%"));
        // The stray letter is refused as it is typed, saying so; the figures
        // typed after it go on.
        typeInto(value, QStringLiteral("12.x5"));
        EXPECT_EQ(value->text(), QStringLiteral("12.5"));
        EXPECT_TRUE(value->hasFocus());
        EXPECT_EQ(status(), QStringLiteral("Value takes figures only: \"x\" is left out."));
        // Pasted over it, the text is refused whole.
        value->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("7.x5"));
        QTest::keyClick(value, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(value->text(), QStringLiteral("12.5"));
        EXPECT_EQ(status(), QStringLiteral("Value takes figures only: \"7.x5\" is not a number."));
        // What would change the figure is refused at its key, and the save
        // asks about it before anything is stored (answered No here).
        const struct {
            const char* typed;
            const char* shown;
            const char* why;
        } refused[] = {
            {"-5", "5", "Value takes no negative figure: a minus means nothing here."},
            {"0.00005", "0.0000", "Value keeps 4 decimals: a figure past them would be lost."},
            {"1.2.5", "1.25", "Value takes one decimal point."},
            {"1,5", "15", "Value takes no comma: write it with one decimal point and no commas, as 1.5."},
            {"9999999999999", "999999999999", "Value takes figures up to 999,999,999,999.9999."},
        };
        for (const auto& r : refused) {
            SCOPED_TRACE(r.typed);
            value->clear();
            typeInto(value, QString::fromLatin1(r.typed));
            settle();
            EXPECT_EQ(value->text(), QLatin1String(r.shown));
            EXPECT_EQ(status(), QLatin1String(r.why));
            // Emptied on each round so that the count of one below belongs to this save alone.
            Messages::clearLog();
            QTest::keyClick(value, Qt::Key_S, Qt::AltModifier); // typed where the focus is
            settle();
            ASSERT_EQ(messages->asked().size(), 1);
            // The question names the first refusal of this entry, 12.x, in all five rounds,
            // although other keys were refused since. A No answer leaves it standing; the second
            // half of the text follows what the box holds now.
            EXPECT_TRUE(messages->asked().constLast().text.contains(
                QStringLiteral("Value: \"12.x\" was refused; it now holds %1").arg(QLatin1String(r.shown))))
                << messages->asked().constLast().text.toStdString();
            EXPECT_TRUE(value->hasFocus());
            EXPECT_TRUE(taxTypes().isEmpty()) << "saved without a Yes";
        }
        // Figures that make no number are refused by the save, naming the box.
        typeInto(value, QStringLiteral("."));
        messages->push(MsgAnswer::Yes);
        ASSERT_TRUE(save(d));
        EXPECT_EQ(status(), QStringLiteral("Value takes figures only: \".\" is not a number."));
        EXPECT_TRUE(value->hasFocus());
        // The refused text is left selected, so the next key typed replaces it; the Hindi figures
        // below rely on this.
        EXPECT_EQ(value->selectedText(), QStringLiteral("."));
        EXPECT_TRUE(taxTypes().isEmpty()) << "saved as 0";
        screenshot(d, QStringLiteral("frmTax-value-refused"));
        // Sent as key events carrying their own text, since these digits are outside the plain
        // characters that a key click takes. The box turns them into 12.5 in Latin figures.
        for (const QChar c : QString::fromUtf8("१२.५")) // over the refused text, on a Hindi layout
            QTest::sendKeyEvent(QTest::Click, value, Qt::Key(c.unicode()), QString(c), Qt::NoModifier);
        EXPECT_EQ(value->text(), QStringLiteral("12.5"));
        messages->push(MsgAnswer::Yes);
        ASSERT_TRUE(save(d));
        EXPECT_EQ(status(), QStringLiteral("Tax Added"));
        ran = true;
        QTest::keyClick(d, Qt::Key_Escape);
    });
    ASSERT_TRUE(OpenWindow(Window::frmTax, nullptr));
    ASSERT_TRUE(ran);
    EXPECT_EQ(rowsOf(DataEnv().Connection1(), QStringLiteral("SELECT Name, Value FROM TAXTYPE")),
              QStringList{QStringLiteral("VAT 12.5%|12.5")});
}

// A tax's value is a rate or, for a fixed tax, an amount: no rate is above
// 999.99 %, which the save says naming it; a fixed charge of 1,000 is saved.
TEST_F(TaxWindowTest, APercentageAboveAnyRateIsRefusedWithItsReason)
{
    bool ran = false;
    whenModal<frmTax>([&](frmTax* d) {
        auto* name = child<QLineEdit>(d, "txtName");
        auto* value = child<QLineEdit>(d, "txtValue");
        auto* type = child<QComboBox>(d, "txtType");
        // Both figures lie within what the box accepts by key, whose limit is
        // 999,999,999,999.9999, so they get as far as the save and are stopped there by the rate
        // limit.
        for (const char* typed : {"1000", "999999999999.99"}) {
            SCOPED_TRACE(typed);
            typeInto(name, QStringLiteral("Octroi"));
            typeInto(value, QString::fromLatin1(typed));
            choose(type, QStringLiteral("P"));
            ASSERT_TRUE(save(d));
            EXPECT_EQ(status(), QStringLiteral("Value takes rates up to 999.99 %: no rate is higher."));
            EXPECT_TRUE(value->hasFocus());
            EXPECT_TRUE(taxTypes().isEmpty());
        }
        // The highest rate allowed. The name and the Percentage kind are still in place from the
        // refused save, so the value is all that needs typing again.
        typeInto(value, QStringLiteral("999.99"));
        ASSERT_TRUE(save(d));
        EXPECT_EQ(status(), QStringLiteral("Tax Added"));
        typeInto(name, QStringLiteral("Delivery"));
        // Typed while the kind is still Percentage and accepted, because the rate limit is applied
        // at the save, by the kind chosen then. With Fixed chosen next, 1000 is an amount.
        typeInto(value, QStringLiteral("1000"));
        choose(type, QStringLiteral("F"));
        ASSERT_TRUE(save(d));
        EXPECT_EQ(status(), QStringLiteral("Tax Added"));
        ran = true;
        QTest::keyClick(d, Qt::Key_Escape);
    });
    ASSERT_TRUE(OpenWindow(Window::frmTax, nullptr));
    ASSERT_TRUE(ran);
    EXPECT_EQ(rowsOf(DataEnv().Connection1(), QStringLiteral("SELECT Name, Value, Fixed FROM TAXTYPE ORDER BY ID")),
              (QStringList{QStringLiteral("Octroi|999.99|0"), QStringLiteral("Delivery|1000|1")}));
}

// Covers the form where something is absent: no row to modify, a ledger that has yet to be made,
// and a stored ledger id that no longer has a ledger.
TEST_F(TaxWindowTest, NewLedgerAndModifyWithAnEmptyGridAndAStaleLedger)
{
    int ledgerFormOpened = 0;
    // Takes the place of the ledger window and adds ledger 8 while it is open, as a user would.
    // The sale box must therefore be filled again afterwards for Cess Payable to be found.
    AttachWindowOpener(Window::frmLedger, [&](QWidget*, const QVariant& arg) {
        EXPECT_EQ(arg.toInt(), 0) << "a new ledger";
        ++ledgerFormOpened;
        addLedger(8, QStringLiteral("Cess Payable"), QStringLiteral("Cess Payable"));
    });
    bool ran = false;
    whenModal<frmTax>([&](frmTax* d) {
        auto* name = child<QLineEdit>(d, "txtName");
        auto* sale = child<QComboBox>(d, "txtSale");
        auto* newLedger = child<QWidget>(d, "cmdNewLedger");
        // Modify with nothing listed does nothing.
        d->cmdModify_Click();
        EXPECT_TRUE(name->text().isEmpty());
        typeInto(name, QStringLiteral("Cess"));
        choose(sale, QStringLiteral("VAT O"));
        ASSERT_TRUE(newLedger->isEnabled());
        press(newLedger);
        EXPECT_EQ(ledgerFormOpened, 1);
        EXPECT_EQ(sale->currentIndex(), -1) << "refilled, nothing chosen";
        choose(sale, QStringLiteral("Cess"));
        EXPECT_EQ(sale->currentText(), QStringLiteral("Cess Payable"));
        ASSERT_TRUE(save(d));
        // The value was never typed and is stored as 0; the kind, use and mode are the form's
        // starting choices, Fixed, Total and Add. The 8 is the ledger made a moment ago.
        EXPECT_EQ(taxTypes(), QStringList{QStringLiteral("1|Cess|0|1|0|1|8|-1|0")});
        // A tax type whose ledger is gone shows the empty entry.
        sql(QStringLiteral("UPDATE TAXTYPE SET LedgerSale = 99"));
        auto* grid = child<QTableView>(d, "DataGrid1");
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(name->text(), QStringLiteral("Cess"));
        EXPECT_EQ(sale->currentIndex(), 0);
        EXPECT_TRUE(name->hasFocus());
        ran = true;
        QTest::keyClick(d, Qt::Key_Escape);
    });
    ShowTaxMaster(nullptr);
    // Detached before the assertion that may end the test, because the opener refers to a local
    // counter of this test and must not outlive it.
    DetachWindowOpener(Window::frmLedger);
    ASSERT_TRUE(ran);
    // Loading the tax type and leaving with Escape writes nothing: the 99 is still stored although
    // the box showed the empty entry.
    EXPECT_EQ(taxTypes(), QStringList{QStringLiteral("1|Cess|0|1|0|1|99|-1|0")});
}

// Three presses of Delete meet three boxes: a refusal for the tax type in use, then the same
// question twice for the other one, answered No and then Yes.
TEST_F(TaxWindowTest, DeletingInTheGridAsksAndRefusesATaxInUseWithRealMessageBoxes)
{
    ASSERT_EQ(addTax(QStringLiteral("VAT 4%")), 1);
    ASSERT_EQ(addTax(QStringLiteral("Octroi")), 2);
    {
        // Stores a sale whose line carries tax type 1, which is what makes VAT 4% undeletable. The
        // block ends the document save before the form is opened.
        modTransaction::DocumentSave doc(QDate(2026, 5, 4), QDate(2026, 5, 4), TransTypeCode::Sale);
        ASSERT_TRUE(modTax::AddLineTax(doc.tid(), 1, {1, Currency::fromRupees(4), true, false, Currency::fromRupees(4)}));
        ASSERT_TRUE(doc.commit());
    }
    // Drops the scripted answers the other tests use, so that real QMessageBox windows open and
    // can be found and driven by key.
    messages.reset(); // real message boxes from here on

    QStringList boxes;
    // Has to be called before the key that opens the box, since that key press does not return
    // until the box is closed. The key is captured by value because the inner callback runs after
    // this lambda has returned.
    auto answer = [&](Qt::Key key) {
        whenModal<QMessageBox>([&boxes, key](QMessageBox* box) {
            boxes << box->text();
            QTest::keyClick(box, key);
        });
    };
    bool ran = false;
    whenModal<frmTax>([&](frmTax* d) {
        auto* grid = child<QTableView>(d, "DataGrid1");
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
        answer(Qt::Key_Return);
        QTest::keyClick(grid, Qt::Key_Delete);
        QTest::keyClick(grid, Qt::Key_Down);
        answer(Qt::Key_N); // No keeps it
        QTest::keyClick(grid, Qt::Key_Delete);
        EXPECT_EQ(gridNames(grid).size(), 2);
        // The answer No left both the row and the grid position as they were, so the same tax type
        // is asked about again.
        answer(Qt::Key_Y);
        QTest::keyClick(grid, Qt::Key_Delete);
        EXPECT_EQ(gridNames(grid), QStringList{QStringLiteral("VAT 4%")});
        EXPECT_EQ(status(), QStringLiteral("Tax Deleted"));
        ran = true;
        QTest::keyClick(d, Qt::Key_Escape);
    });
    ShowTaxMaster(nullptr);
    ASSERT_TRUE(ran);
    EXPECT_EQ(boxes, (QStringList{QStringLiteral("The tax type \"VAT 4%\" is used by stored bills and cannot be deleted."),
                                  QStringLiteral("Delete the tax type \"Octroi\"?"),
                                  QStringLiteral("Delete the tax type \"Octroi\"?")}));
    EXPECT_EQ(taxTypes(), QStringList{QStringLiteral("1|VAT 4%|0|0|0|1|-1|-1|0")});
}

// ------------------------------------------------------ the list and the wizard

TEST_F(TaxWindowTest, TheWizardStartedFromTheListAddsATaxOnItemPageByPage)
{
    ASSERT_EQ(addTax(QStringLiteral("Freight"), 40, true), 1);

    bool listRan = false, wizardRan = false;
    whenModal<frmTaxNew>([&](frmTaxNew* list) {
        auto* lv = child<QTreeWidget>(list, "lvDetail");
        ASSERT_EQ(lv->columnCount(), 9);
        EXPECT_EQ(lv->headerItem()->text(1), QStringLiteral("Name"));
        // The list writes fixed, on item and added as True or False but the payable flag as a
        // number, here 0, unlike the table rows, which hold 0 and 1 throughout.
        EXPECT_EQ(listRows(lv), QStringList{QStringLiteral("1|Freight|40|True|False|True|-1|-1|0")});
        EXPECT_FALSE(list->findChild<QAction*>(QStringLiteral("mnuModify"))->isEnabled());
        EXPECT_FALSE(list->findChild<QAction*>(QStringLiteral("mnuDelete"))->isEnabled());
        screenshot(list, QStringLiteral("frmTaxNew"));

        // Armed inside the list's callback, before the menu keys further down open the wizard; the
        // wizard then runs to its end within that menuKeys call.
        whenModal<frmTaxWizard>([&](frmTaxWizard* w) {
            auto* pages = child<QStackedWidget>(w, "Pages");
            auto* back = child<QPushButton>(w, "cmdBack");
            auto* next = child<QPushButton>(w, "cmdNext");
            auto* name = child<QLineEdit>(w, "txtName");
            // Makes the condition that altKey waits on. The page number is copied into it because
            // it is checked after this lambda has returned.
            auto onPage = [&](int p) { return [pages, p] { return pages->currentIndex() == p; }; };
            EXPECT_EQ(child<QLabel>(w, "lblOnItem")->text(), QStringLiteral("Item"));
            EXPECT_EQ(pages->currentIndex(), 0);
            EXPECT_FALSE(back->isEnabled());
            EXPECT_TRUE(name->hasFocus());
            typeInto(name, QStringLiteral("Sales Tax 4%"));
            screenshot(w, QStringLiteral("frmTaxWizard-1-name"));
            ASSERT_TRUE(altKey(w, Qt::Key_N, onPage(1)));
            EXPECT_TRUE(back->isEnabled() && next->isEnabled());
            choose(child<QComboBox>(w, "txtType"), QStringLiteral("P"));
            typeInto(child<QLineEdit>(w, "txtValue"), QStringLiteral("4"));
            screenshot(w, QStringLiteral("frmTaxWizard-2-calculation"));
            ASSERT_TRUE(altKey(w, Qt::Key_N, onPage(2)));
            choose(child<QComboBox>(w, "txtSale"), QStringLiteral("VAT O"));
            choose(child<QComboBox>(w, "txtPurchase"), QStringLiteral("VAT I"));
            screenshot(w, QStringLiteral("frmTaxWizard-3-transfer"));
            ASSERT_TRUE(altKey(w, Qt::Key_N, onPage(3)));
            EXPECT_FALSE(next->isEnabled());
            press(child<QCheckBox>(w, "chkUseInPayTax"));
            screenshot(w, QStringLiteral("frmTaxWizard-4-payable"));
            // Saved from the last page: every page's values go.
            ASSERT_TRUE(save(w));
            EXPECT_EQ(status(), QStringLiteral("Tax Added"));
            EXPECT_EQ(pages->currentIndex(), 0);
            EXPECT_TRUE(name->text().isEmpty());
            EXPECT_EQ(child<QComboBox>(w, "txtSale")->currentIndex(), 0);
            EXPECT_EQ(child<QComboBox>(w, "txtType")->currentText(), QStringLiteral("Percentage"));
            EXPECT_TRUE(child<QCheckBox>(w, "chkUseInPayTax")->isChecked());
            // The same name again.
            typeInto(name, QStringLiteral("sales tax 4%"));
            // Next lets the repeated name pass. It is compared with the stored ones at the save,
            // which then turns back to page 0, where the name is.
            ASSERT_TRUE(altKey(w, Qt::Key_N, onPage(1)));
            ASSERT_TRUE(save(w));
            EXPECT_EQ(status(), QStringLiteral("Duplicate Name"));
            EXPECT_EQ(pages->currentIndex(), 0) << "the name at fault is shown";
            EXPECT_TRUE(name->hasFocus());
            wizardRan = true;
            QTest::keyClick(w, Qt::Key_Escape);
        });
        // Returns after the wizard has been closed, so the flag and the refreshed list can be
        // checked straight away.
        menuKeys(list, Qt::Key_O, {Qt::Key_N, Qt::Key_I});
        ASSERT_TRUE(wizardRan);
        // The list shows what the wizard added.
        EXPECT_EQ(listRows(lv), (QStringList{QStringLiteral("1|Freight|40|True|False|True|-1|-1|0"),
                                             QStringLiteral("2|Sales Tax 4%|4|False|True|True|5|6|1")}));
        listRan = true;
        QTest::keyClick(list, Qt::Key_Escape);
    });
    ShowTaxList(nullptr);
    ASSERT_TRUE(listRan);
}

// Runs the wizard twice without the list: first to add a tax on the total, then to change the
// stored one. The choices a caller makes are set as fields before exec().
TEST_F(TaxWindowTest, TheWizardForATaxOnTotalMovesByItsLabelsAndChangesATaxType)
{
    bool ran = false;
    whenModal<frmTaxWizard>([&](frmTaxWizard* w) {
        auto* pages = child<QStackedWidget>(w, "Pages");
        EXPECT_EQ(child<QLabel>(w, "lblOnItem")->text(), QStringLiteral("Total"));
        // The order jumps about on purpose: from page 0 to 3, back to 2, to 0 and on to 1. Pages
        // can thus be reached in either direction without passing through those between.
        const char* labels[] = {"lblPayable", "lblTransfer", "lblName", "lblCalculation"};
        const int expected[] = {3, 2, 0, 1};
        for (int i = 0; i < 4; ++i) {
            QTest::mouseClick(child<QLabel>(w, labels[i]), Qt::LeftButton);
            EXPECT_EQ(pages->currentIndex(), expected[i]) << labels[i];
        }
        EXPECT_TRUE(child<QPushButton>(w, "cmdBack")->isEnabled());
        // An empty name, saved from another page, sends the user to it.
        QTest::mouseClick(child<QLabel>(w, "lblPayable"), Qt::LeftButton);
        ASSERT_TRUE(save(w));
        EXPECT_EQ(status(), QStringLiteral("Enter Name"));
        EXPECT_EQ(pages->currentIndex(), 0);
        EXPECT_TRUE(child<QLineEdit>(w, "txtName")->hasFocus());
        typeInto(child<QLineEdit>(w, "txtName"), QStringLiteral("Rebate"));
        choose(child<QComboBox>(w, "txtMode"), QStringLiteral("S"));
        ASSERT_TRUE(save(w));
        EXPECT_EQ(status(), QStringLiteral("Tax Added"));
        ran = true;
        QTest::keyClick(w, Qt::Key_Escape);
    });
    {
        frmTaxWizard w;
        w.UseOnItem = false;
        w.exec();
    }
    ASSERT_TRUE(ran);
    EXPECT_EQ(taxTypes(), QStringList{QStringLiteral("1|Rebate|0|1|0|0|-1|-1|0")});

    // Changing: loaded by id; saved twice, the same tax type changes twice.
    sql(QStringLiteral("UPDATE TAXTYPE SET LedgerSale = 5, LedgerPurchase = 99 WHERE ID = 1"));
    ran = false;
    whenModal<frmTaxWizard>([&](frmTaxWizard* w) {
        EXPECT_EQ(child<QLineEdit>(w, "txtName")->text(), QStringLiteral("Rebate"));
        EXPECT_EQ(child<QComboBox>(w, "txtSale")->currentText(), QStringLiteral("VAT Output A/c"));
        EXPECT_EQ(child<QComboBox>(w, "txtPurchase")->currentIndex(), 0) << "a ledger that is gone";
        EXPECT_EQ(child<QComboBox>(w, "txtMode")->currentText(), QStringLiteral("Subtract"));
        EXPECT_EQ(child<QLabel>(w, "lblOnItem")->text(), QStringLiteral("Total"));
        typeInto(child<QLineEdit>(w, "txtValue"), QStringLiteral("2.5"));
        ASSERT_TRUE(save(w));
        EXPECT_EQ(status(), QStringLiteral("Tax Added"));
        // The first save emptied the name, so it is typed again. The wizard is still changing id
        // 1, and a second row in the table would mean that it had gone over to adding.
        typeInto(child<QLineEdit>(w, "txtName"), QStringLiteral("Cash Rebate"));
        typeInto(child<QLineEdit>(w, "txtValue"), QStringLiteral("3"));
        ASSERT_TRUE(save(w));
        ran = true;
        QTest::keyClick(w, Qt::Key_Escape);
    });
    {
        frmTaxWizard w;
        w.FlagModify = true;
        w.ID = 1;
        // Set against the stored row, whose on item cell is 0. The label reading Total shows that
        // loading the tax type overrides the caller's choice.
        w.UseOnItem = true; // the stored tax type decides
        w.exec();
    }
    ASSERT_TRUE(ran);
    // Still one row, with the name and value of the second save. Both ledgers are -1 because the
    // ledger boxes return to the empty entry after a save and were not chosen again before the
    // next.
    EXPECT_EQ(taxTypes(), QStringList{QStringLiteral("1|Cash Rebate|3|1|0|0|-1|-1|0")});
}

// Follows a column title from the layout dialog into GenVar and back to the open list. The keys
// there are built from window, list, column and property, as in frmTaxNew.TaxList.Name.Title.
TEST_F(TaxWindowTest, AColumnRetitledInTheLayoutDialogIsStoredAndShown)
{
    ASSERT_EQ(addTax(QStringLiteral("VAT 4%")), 1);
    // Written before the list is opened, so that it opens with the ID column hidden, at width 0.
    // The column keeps its place, which is why Name is still column 1 below.
    sql(QStringLiteral("INSERT INTO GenVar (Name, \"Value\") VALUES ('frmTaxNew.TaxList.ID.Visible', '0')"));
    bool ran = false;
    whenModal<frmTaxNew>([&](frmTaxNew* list) {
        auto* lv = child<QTreeWidget>(list, "lvDetail");
        EXPECT_EQ(lv->header()->sectionSize(0), 0) << "a hidden column";
        whenModal<frmConfigListView>([&](frmConfigListView* c) {
            auto* fields = child<QListWidget>(c, "lstFields");
            fields->setFocus();
            QTest::keyClick(fields, Qt::Key_Home);
            QTest::keyClick(fields, Qt::Key_Down); // Name
            ASSERT_EQ(fields->currentItem()->text(), QStringLiteral("Name"));
            typeInto(child<QLineEdit>(c, "txtTitle"), QStringLiteral("Tax Name"));
            screenshot(c, QStringLiteral("frmTaxNew-config"));
            QTest::keyClick(c, Qt::Key_S, Qt::AltModifier);
            // Waits for the title to reach the table before the dialog is closed with Alt+X.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return stored(QStringLiteral("frmTaxNew.TaxList.Name.Title")) == u"Tax Name"; }, kWaitLimitMs));
            QTest::keyClick(c, Qt::Key_X, Qt::AltModifier);
        });
        menuKeys(list, Qt::Key_O, {Qt::Key_C});
        // The heading has changed in the list that was open all along, with no need to open it
        // again.
        EXPECT_EQ(lv->headerItem()->text(1), QStringLiteral("Tax Name"));
        ran = true;
        QTest::keyClick(list, Qt::Key_Escape);
    });
    ShowTaxList(nullptr);
    ASSERT_TRUE(ran);
    EXPECT_EQ(stored(QStringLiteral("frmTaxNew.TaxList.Name.Title")), QStringLiteral("Tax Name"));
}

} // namespace
} // namespace korvana::testing
