// The item and batch windows driven by keys, offscreen, opened the way the
// main window's entries open them: the item form, the item list with its
// sorting, change and delete, and the two batch windows; what they store and
// what the message line says.
#include "inventory_windows.h"
#include "masters/inventory/ui/frmbatch.h"
#include "masters/inventory/ui/frmitem.h"
#include "masters/inventory/ui/frmlistitem.h"
#include "masters/inventory/taxes.h"
#include "platform/db/dataenvironment.h"
#include "posting/transaction.h"
#include "core/windowcatalogue.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QHeaderView>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace korvana::testing {
namespace {

// Company for the tests below: two groups, a tax offered on items and one that is not. Each window
// test first hands whenModal what to do inside the window, then opens it; the opening call comes
// back once the window has closed, so the stored rows and the message line are checked after it.
// Where a test calls messages.reset(), real boxes appear instead of the recorded ones, and they
// need an armed answer too.
class ItemWindowTest : public InventoryWindowTest {
protected:
    // The base fixture goes first: the rows and taxes added here need its open company.
    void SetUp() override
    {
        InventoryWindowTest::SetUp();
        // The numbers are fixed because tests compare the stored GroupID: "Grains" must come back
        // as 2. "General" is the group addItem uses.
        sql(QStringLiteral("INSERT INTO ItemGroup (ID, Name) VALUES (1, 'General'), (2, 'Grains')"));
        TaxTypeFields vat;
        vat.name = QStringLiteral("VAT 5%");
        vat.value = 5;
        vat.onItem = true;
        // Kept because the number is given by the engine; the expected Item rows put it in their
        // Tax column through arg(vatId).
        vatId = modTax::AddTaxType(vat);
        TaxTypeFields freight; // on the bill total: not offered for items
        freight.name = QStringLiteral("Freight");
        modTax::AddTaxType(freight);
    }
    // The same connection the engine calls above write through, so the row checks see what the
    // windows stored.
    static Connection& db() { return DataEnv().Connection1(); }
    // An item with its opening stock, made through the posting engine.
    static int addItem(const QString& name, const QString& price = QStringLiteral("10"), double opening = 0)
    {
        // Fields not set here keep their defaults, so an item made this way has no brand, tax or
        // second unit.
        ItemFields f;
        f.name = name;
        f.unit = QStringLiteral("Kg");
        // The price must be text that parses as an amount: the result is taken out without a
        // check.
        f.price = *Currency::parse(price);
        f.openingStock = opening;
        // Numbers are given in the order of the calls, from 1 in an empty company, and tests count
        // on it: the second item added is opened as ItemID 2. A failure is reported with the
        // engine's own text, yet the number is still returned.
        const int no = modTransaction::AddItemWithOpeningStock(f, QStringLiteral("General"));
        EXPECT_GT(no, 0) << modTransaction::ErrorText().toStdString();
        return no;
    }
    // The texts of one column, top to bottom, in the order shown. It covers the rows the model
    // holds at the moment; a long list reads by pages, so this is meant for the short ones.
    static QStringList column(QTableView* list, int c)
    {
        QStringList out;
        for (int r = 0; r < list->model()->rowCount(); ++r)
            out << list->model()->index(r, c).data().toString();
        return out;
    }
    // Clicks a column's header as the mouse would. The point lies 5 pixels inside the section's
    // left edge at half height, and the position comes from the viewport, so a list scrolled
    // sideways is still hit in the right column. The section must be in view.
    static void clickHeader(QTableView* list, int section)
    {
        QHeaderView* h = list->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(section) + 5, h->height() / 2));
    }
    // Answers the coming message boxes in turn with `keys`, recording their
    // texts; each next one once the one before has closed.
    void answerBoxes(QStringList& texts, QList<Qt::Key> keys)
    {
        // Ends the chain: with no keys left nothing more is armed, and a further box would find no
        // answer waiting.
        if (keys.isEmpty())
            return;
        // The list is a copy, so taking its first key leaves the caller's list alone; what remains
        // is captured by value for the next box. The texts are captured by reference and must
        // outlive the last box.
        const Qt::Key key = keys.takeFirst();
        whenModal<QMessageBox>([this, &texts, key, keys](QMessageBox* box) {
            texts << box->text();
            // Connected before the key is sent, since the key closes the box and a later
            // connection would miss its finish. With {Y, Return} the first box gets Y, and its
            // closing arms Return for the second.
            QObject::connect(box, &QDialog::finished, [this, &texts, keys] { answerBoxes(texts, keys); });
            QTest::keyClick(box, key);
        });
    }
    // Number of "VAT 5%", set in SetUp.
    int vatId = 0;
};

// ------------------------------------------------------------ the item form

TEST_F(ItemWindowTest, TheItemFormCreatesItemsByKeys)
{
    // An ASSERT that fails inside the handler leaves the handler alone, not the test. This flag is
    // set at the handler's end, so the check after the window has closed tells whether the whole
    // sequence ran.
    bool ran = false;
    whenModal<frmItem>([&](frmItem* d) {
        auto* tabs = child<QTabWidget>(d, "SSTab1");
        auto* name = child<QLineEdit>(d, "txtName");
        auto* group = child<QComboBox>(d, "txtItemGroup");
        auto* stock = child<QLineEdit>(d, "txtOpenStock");
        auto* unit = child<QLineEdit>(d, "txtUnit");
        auto* rate = child<QLineEdit>(d, "txtPrice");
        auto* total = child<QLineEdit>(d, "txtTotalPrice");
        auto* gp = child<QLineEdit>(d, "txtGP");
        auto* type = child<QComboBox>(d, "cmbItemType");
        auto* tax = child<QComboBox>(d, "cmbTax");
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Item"));
        EXPECT_FALSE(d->FlagModify);
        EXPECT_EQ(tabs->currentIndex(), 0);
        EXPECT_TRUE(name->hasFocus());
        // No group is chosen for the user: -1 is a list without a choice, unlike the tax list
        // below, which has an empty entry of its own.
        EXPECT_EQ(group->currentIndex(), -1);
        EXPECT_EQ(type->currentText(), QStringLiteral("Tax Free"));
        EXPECT_EQ(tax->count(), 2) << "the empty entry and the one tax on items";
        EXPECT_EQ(tax->currentText(), QString());

        typeInto(name, QStringLiteral("Basmati Rice"));
        // The brand box is reached by Tab and typed into through the focus, which checks the tab
        // order as well: the text must end up in Description.
        QTest::keyClick(name, Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("India Gate"));
        choose(group, QStringLiteral("Grains"));
        typeInto(stock, QStringLiteral("12.5"));
        typeInto(unit, QStringLiteral("Kg"));
        typeInto(rate, QStringLiteral("40"));
        // The total is worked out when the box loses the focus, not while typing: 12.5 x 40 = 500.
        QTest::keyClick(rate, Qt::Key_Tab); // leaving Rate works out the total
        EXPECT_EQ(total->text(), QStringLiteral("500"));
        // The other way round, the rate follows the total: 520 / 12.5 = 41.60. This replaces the
        // 40 typed above, so 41.60 is the rate that gets stored.
        typeInto(total, QStringLiteral("520"));
        QTest::keyClick(total, Qt::Key_Tab); // and leaving the total the rate
        EXPECT_EQ(rate->text(), QStringLiteral("41.60"));
        typeInto(gp, QStringLiteral("4"));
        choose(type, QStringLiteral("Taxable"));
        choose(tax, QStringLiteral("VAT"));
        typeInto(child<QLineEdit>(d, "txtOpnStockPrice"), QStringLiteral("38"));
        typeInto(child<QLineEdit>(d, "txtClosStockPrice"), QStringLiteral("42"));
        // Ticked here so that the stored 1 and the box cleared after the save can both be checked.
        press(child<QCheckBox>(d, "chkLocked"));
        typeInto(child<QLineEdit>(d, "txtDescLabel"), QStringLiteral("Lot"));
        typeInto(child<QLineEdit>(d, "txtPacking"), QStringLiteral("25 Kg bag"));
        typeInto(child<QLineEdit>(d, "txtMRP"), QStringLiteral("55"));
        screenshot(d, QStringLiteral("frmItem-name"));
        // The second unit and its conversion are on the second page, and Ctrl+Tab is the key that
        // turns to it.
        QTest::keyClick(tabs, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(tabs->currentIndex(), 1);
        typeInto(child<QLineEdit>(d, "AltUnit1"), QStringLiteral("Bag"));
        typeInto(child<QLineEdit>(d, "UnitConv1"), QStringLiteral("25"));
        screenshot(d, QStringLiteral("frmItem-units"));
        // save() empties the message line first and waits for new text, so the text compared next
        // belongs to this save and not to an earlier message.
        ASSERT_TRUE(save(d));
        EXPECT_EQ(status(), QStringLiteral("Item Created"));
        // Ready for the next item: group, GP, type and tax stay.
        EXPECT_EQ(tabs->currentIndex(), 0);
        EXPECT_TRUE(name->hasFocus());
        EXPECT_TRUE(name->text().isEmpty() && rate->text().isEmpty() && total->text().isEmpty());
        EXPECT_TRUE(child<QLineEdit>(d, "AltUnit1")->text().isEmpty());
        EXPECT_FALSE(child<QCheckBox>(d, "chkLocked")->isChecked());
        // What tends to repeat from one item to the next is kept, while name, rate, total, second
        // unit and lock were cleared above.
        EXPECT_EQ(group->currentText(), QStringLiteral("Grains"));
        EXPECT_EQ(gp->text(), QStringLiteral("4"));
        EXPECT_EQ(type->currentText(), QStringLiteral("Taxable"));
        EXPECT_EQ(tax->currentText(), QStringLiteral("VAT 5%"));

        // Refusals keep the entries; the unit's and the stock's move the focus.
        typeInto(name, QStringLiteral("Salt"));
        ASSERT_TRUE(save(d));
        EXPECT_EQ(status(), QStringLiteral("Please Enter The Unit"));
        EXPECT_TRUE(unit->hasFocus());
        // The letters are refused one by one and the box stays empty, but the refusal is
        // remembered: the save further down asks about it, quoting the "t".
        typeInto(stock, QStringLiteral("ten"));
        EXPECT_EQ(stock->text(), QString()) << "letters in a box of figures";
        // A negative stock means nothing: its minus is refused as it is
        // typed, saying so, and the figure after it is taken.
        typeInto(stock, QStringLiteral("-3"));
        EXPECT_EQ(stock->text(), QStringLiteral("3"));
        EXPECT_EQ(status(), QStringLiteral("Opn Stock takes no negative figure: a minus means nothing here."));
        // A point alone passes as a key, since a figure such as .5 may follow; it is judged when
        // the box is left.
        typeInto(stock, QStringLiteral("."));
        QTest::keyClick(stock, Qt::Key_Tab);
        EXPECT_EQ(status(), QStringLiteral("Stock must be in numbers"));
        // The focus comes back a moment after Tab has moved it on, so it is waited for.
        EXPECT_TRUE(QTest::qWaitFor([&] { return stock->hasFocus(); }, kWaitLimitMs));
        typeInto(stock, QStringLiteral("3"));
        typeInto(unit, QStringLiteral("Kg"));
        // Differs from the stored name in letter case alone and still counts as a duplicate.
        typeInto(name, QStringLiteral("basmati rice"));
        messages->push(MsgAnswer::Yes); // the save asks about the refusals first
        ASSERT_TRUE(save(d));
        // The question names what was refused first and what the box holds now, so the user sees
        // both: "t" from "ten", and the 3 typed at the end.
        EXPECT_TRUE(messages->asked().constLast().text.contains(QStringLiteral("Opn Stock: \"t\" was refused; it now holds 3")))
            << messages->asked().constLast().text.toStdString();
        EXPECT_EQ(status(), QStringLiteral("Duplicate Name"));
        EXPECT_EQ(name->text(), QStringLiteral("basmati rice"));
        // Set before Alt+X, which closes the window and lets the opening call below return.
        ran = true;
        QTest::keyClick(d, Qt::Key_X, Qt::AltModifier);
    });
    ASSERT_TRUE(OpenWindow(Window::frmItem, nullptr));
    ASSERT_TRUE(ran);
    EXPECT_TRUE(status().isEmpty()) << "closing empties the message line";
    // One row: neither "Salt" nor the duplicate was stored. Amounts are kept in ten-thousandths,
    // so 41.60 is 416000, 38 is 380000 and 55 is 550000; the conversion 25 and the stock 12.5 are
    // plain figures. "Taxable" is stored as 2.
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Name, GroupID, Description, Price, Unit, AltUnit1, ConvUnit1, OpeningStock, "
                                          "GP, Tax, ItemType, OpenStockPrice, ClosStockPrice, Locked, DescLabel, Packing, MRP "
                                          "FROM Item")),
              QStringList{QStringLiteral("Basmati Rice|2|India Gate|416000|Kg|Bag|25|12.5|4|%1|2|380000|420000|1|Lot|"
                                         "25 Kg bag|550000")
                              .arg(vatId)});
    // Its opening stock: 12.5 at 41.60 is 520.00.
    EXPECT_EQ(rowsOf(db(), QStringLiteral(R"(SELECT T.Trans_Type, T.Date1, P.Quantity, P.Amount FROM Production P
                                            JOIN "Transaction" T ON T.T_ID = P.T_ID)")),
              QStringList{QStringLiteral("13|1901-01-01|12.5|5200000")});
}

// A stray letter in the rate, and every field after it typed straight on:
// the letter is left out, saying so, and the rest lands where it was meant;
// the save asks about the refusal before the item is stored.
TEST_F(ItemWindowTest, AStrayLetterInTheRateIsLeftOutAndTheSaveAsksAboutIt)
{
    bool ran = false;
    whenModal<frmItem>([&](frmItem* d) {
        // The typing below goes wherever the focus is, so it must start in the name or every entry
        // lands one box off.
        ASSERT_TRUE(child<QLineEdit>(d, "txtName")->hasFocus());
        // Name, brand, group, stock, unit; the rate with a stray letter; then
        // the total, GP, type, tax and opening stock rate, typed straight on.
        TypeAtFocus(QStringLiteral("Basmati Rice\r\rGrains\r10\rKg\r18z"));
        auto* rate = child<QLineEdit>(d, "txtPrice");
        EXPECT_EQ(rate->text(), QStringLiteral("18"));
        EXPECT_EQ(status(), QStringLiteral("Rate takes figures only: \"z\" is left out."));
        // Follows straight on from the 18 left in the rate: "00" makes it 1800, then three Enters
        // leave the rate, the total and the GP, and the type comes next. The total is 10 x 1800 =
        // 18000.
        TypeAtFocus(QStringLiteral("00\r\r\rTaxable\rVAT 5%\r1800"));
        EXPECT_EQ(child<QLineEdit>(d, "txtTotalPrice")->text(), QStringLiteral("18000"));
        EXPECT_EQ(child<QComboBox>(d, "cmbItemType")->currentText(), QStringLiteral("Taxable"));
        EXPECT_EQ(child<QComboBox>(d, "cmbTax")->currentText(), QStringLiteral("VAT 5%"));
        EXPECT_EQ(child<QLineEdit>(d, "txtOpnStockPrice")->text(), QStringLiteral("1800"));
        // Leaving the total worked the rate out again from it.
        EXPECT_EQ(rate->text(), QStringLiteral("1800.00"));
        screenshot(d, QStringLiteral("frmItem-typed-ahead"));
        // Figures that make no number: the save names the box, the focus on
        // it, once the question about the letter is answered Yes.
        typeInto(child<QLineEdit>(d, "txtMRP"), QStringLiteral("."));
        messages->push(MsgAnswer::Yes);
        ASSERT_TRUE(save(d));
        // Yes answers the question about the letter alone; the save then goes on to its own checks
        // and stops at MRP.
        EXPECT_TRUE(messages->asked().constLast().text.contains(QStringLiteral("Rate: \"18z\" was refused; it now holds 1800.00")))
            << messages->asked().constLast().text.toStdString();
        EXPECT_EQ(status(), QStringLiteral("MRP takes figures only: \".\" is not a number."));
        EXPECT_TRUE(child<QLineEdit>(d, "txtMRP")->hasFocus());
        // A refused save leaves nothing behind, not even a part of the item.
        EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT count(*) FROM Item")), QStringList{QStringLiteral("0")});
        // The figures replace the point the save stopped at: MRP becomes 25 and is stored as
        // 250000.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("25"));
        messages->push(MsgAnswer::Yes); // and about the save's own refusal
        ASSERT_TRUE(save(d));
        EXPECT_TRUE(messages->asked().constLast().text.contains(QStringLiteral("MRP: \".\" was refused; it now holds 25")))
            << messages->asked().constLast().text.toStdString();
        EXPECT_EQ(status(), QStringLiteral("Item Created"));
        ran = true;
        QTest::keyClick(d, Qt::Key_X, Qt::AltModifier);
    });
    ASSERT_TRUE(OpenWindow(Window::frmItem, nullptr));
    ASSERT_TRUE(ran);
    // The letter left no trace: 1800 is stored as 18000000, and the stock as 10.
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Name, Price, Unit, OpeningStock, Tax, ItemType, OpenStockPrice, MRP FROM Item")),
              QStringList{QStringLiteral("Basmati Rice|18000000|Kg|10|%1|2|18000000|250000").arg(vatId)});
}

// An item's rate and opening stock as a person reads them: a negative rate
// and a fifth decimal are refused at their keys, the save kept from them; a
// rate pasted as 1,250.75 is 1250.75 and 10 typed on a Hindi keyboard
// layout is 10; the opening stock's line is worth their product, to the paisa.
TEST_F(ItemWindowTest, AnItemsRateAndOpeningStockAreStoredAsAPersonReadsThem)
{
    bool ran = false;
    whenModal<frmItem>([&](frmItem* d) {
        auto* rate = child<QLineEdit>(d, "txtPrice");
        auto* stock = child<QLineEdit>(d, "txtOpenStock");
        typeInto(child<QLineEdit>(d, "txtName"), QStringLiteral("Basmati Rice"));
        choose(child<QComboBox>(d, "txtItemGroup"), QStringLiteral("Grains"));
        typeInto(child<QLineEdit>(d, "txtUnit"), QStringLiteral("Kg"));
        // Each case is what is typed, the message it brings and what the box holds afterwards. In
        // "-5" the minus is refused and the 5 taken; in "0.00005" four decimals are taken and the
        // fifth is refused, leaving "0.0000".
        for (const auto& [typed, why, held] :
             {std::tuple{"-5", "Rate takes no negative figure: a minus means nothing here.", "5"},
              std::tuple{"0.00005", "Rate keeps 4 decimals: a figure past them would be lost.", "0.0000"}}) {
            SCOPED_TRACE(typed);
            typeInto(rate, QString::fromLatin1(typed));
            settle();
            EXPECT_EQ(status(), QLatin1String(why));
            EXPECT_EQ(rate->text(), QLatin1String(held));
            // Empties the log, so that the size checked below counts this round's question alone.
            Messages::clearLog();
            // Sent as a plain key and not through save(): the question is what is looked for here,
            // and save() would wait for a message. No answer is pushed, and the item stays
            // unstored.
            QTest::keyClick(rate, Qt::Key_S, Qt::AltModifier); // SAVE, typed where the focus is
            settle();
            ASSERT_EQ(messages->asked().size(), 1) << "saved without a question";
            // The minus is quoted in the second round too: it was the rate's first refusal and has
            // not been answered with Yes, so the later one does not take its place. The figure
            // held is the current one, 5 and then 0.0000.
            EXPECT_TRUE(messages->asked().constLast().text.contains(
                QStringLiteral("Rate: \"-\" was refused; it now holds %1").arg(QLatin1String(held))))
                << messages->asked().constLast().text.toStdString();
            EXPECT_TRUE(rate->hasFocus());
            EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT count(*) FROM Item")), QStringList{QStringLiteral("0")});
        }
        // The paste has to replace the "0.0000" still in the box, not join it.
        rate->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("1,250.75"));
        // Pasted text goes through the clipboard key, so the comma is taken as a thousands
        // separator and is gone once Tab has left the box.
        QTest::keyClick(rate, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(rate, Qt::Key_Tab);
        EXPECT_EQ(rate->text(), QStringLiteral("1250.75"));
        stock->setFocus();
        // Each event carries the Devanagari character itself as its text, the way such a layout
        // delivers it; the box turns the two digits into "10".
        for (const QChar c : QString::fromUtf8("१०"))
            QTest::sendKeyEvent(QTest::Click, stock, Qt::Key(c.unicode()), QString(c), Qt::NoModifier);
        EXPECT_EQ(stock->text(), QStringLiteral("10"));
        // The refused minus is still open, so the save asks once more; Yes lets the 1250.75 now in
        // the box through.
        messages->push(MsgAnswer::Yes);
        ASSERT_TRUE(save(d));
        EXPECT_EQ(status(), QStringLiteral("Item Created"));
        ran = true;
        QTest::keyClick(d, Qt::Key_X, Qt::AltModifier);
    });
    ASSERT_TRUE(OpenWindow(Window::frmItem, nullptr));
    ASSERT_TRUE(ran);
    // 1250.75 in ten-thousandths is 12507500; ten of them make 12507.50, stored as 125075000.
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Price, OpeningStock FROM Item")), QStringList{QStringLiteral("12507500|10")});
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Quantity, Rate, Amount FROM Production")),
              QStringList{QStringLiteral("10|12507500|125075000")});
}

// "1,5" typed for 1.5 in Opening Stock, then Alt+R and the rate typed
// straight on, and Alt+S: the comma is refused as Alt+R leaves the box, the
// box kept with its slip selected, so the rate's figures replace it; the
// save asks about the slip before anything is stored, and No goes back to
// it. Typed again, the item is stored as meant. A thirteenth figure is
// refused naming the largest figure a box takes, and a stock and rate each
// in range whose value the books cannot keep are refused naming that value's
// largest, never "Overflow".
TEST_F(ItemWindowTest, ASlipInTheOpeningStockIsNeverStoredWithoutAQuestion)
{
    bool ran = false;
    whenModal<frmItem>([&](frmItem* d) {
        auto* stock = child<QLineEdit>(d, "txtOpenStock");
        auto* rate = child<QLineEdit>(d, "txtPrice");
        // Ends with the group left by Enter; the keys below then go to their boxes by access key
        // instead of in order.
        TypeAtFocus(QStringLiteral("Basmati Rice\r\rGrains\r"));
        // Looks up the focus anew at each press, because the presses before it may have moved the
        // focus, or been kept from moving it.
        const auto alt = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k, Qt::AltModifier); };
        alt(Qt::Key_U);
        TypeAtFocus(QStringLiteral("Kg"));
        alt(Qt::Key_O);
        TypeAtFocus(QStringLiteral("1,5"));
        // Alt+R should go to the rate, but the comma makes the entry no amount, so the focus stays
        // in the stock.
        alt(Qt::Key_R);
        EXPECT_TRUE(status().startsWith(QStringLiteral("Opn Stock: \"1,5\" is no amount."))) << status().toStdString();
        EXPECT_EQ(stock->selectedText(), QStringLiteral("1,5"));
        // Typed as if the focus were in the rate. The slip is selected, so 50 replaces it in the
        // stock: a wrong figure that looks right, which is why the save must ask.
        TypeAtFocus(QStringLiteral("50"));
        // No answer is pushed, and the save acts as for No: nothing is stored and the focus is
        // back in the stock with its 50 selected.
        alt(Qt::Key_S);
        settle();
        ASSERT_EQ(messages->asked().size(), 1);
        EXPECT_TRUE(messages->asked().constLast().text.contains(QStringLiteral("Opn Stock: \"1,5\" was refused; it now holds 50")))
            << messages->asked().constLast().text.toStdString();
        EXPECT_EQ(stock->text(), QStringLiteral("50"));
        EXPECT_EQ(stock->selectedText(), QStringLiteral("50"));
        EXPECT_EQ(rate->text(), QString());
        EXPECT_TRUE(stock->hasFocus());
        EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT count(*) FROM Item")), QStringList{QStringLiteral("0")});
        // Replaces the selected 50. This is a proper amount, so Alt+R now reaches the rate.
        TypeAtFocus(QStringLiteral("1.5"));
        alt(Qt::Key_R);
        // Thirteen nines: twelve are taken and the thirteenth is refused, so the box keeps
        // 999999999999.
        TypeAtFocus(QStringLiteral("9999999999999"));
        EXPECT_EQ(rate->text(), QStringLiteral("999999999999"));
        EXPECT_EQ(status(), QStringLiteral("Rate takes figures up to 999,999,999,999.9999."));
        alt(Qt::Key_S);
        settle();
        // The second question of the test. Both the stock and the rate now have a refusal, and No
        // leads back to the earlier one.
        EXPECT_EQ(messages->asked().size(), 2);
        EXPECT_TRUE(stock->hasFocus()) << "not taken back to the first slip";
        // Twelve nines are within what either box takes, but their product is close to 10 to the
        // power 24, far beyond the largest amount, so the check has to look at the product too.
        typeInto(stock, QStringLiteral("999999999999"));
        typeInto(rate, QStringLiteral("999999999999"));
        messages->push(MsgAnswer::Yes);
        ASSERT_TRUE(save(d));
        EXPECT_EQ(status(), QStringLiteral("The opening stock's value (Opn Stock x Rate) is beyond the largest amount that "
                                           "can be kept (922337203685477.58)."));
        typeInto(stock, QStringLiteral("1.5"));
        typeInto(rate, QStringLiteral("50"));
        // No answer is pushed here: the Yes before has settled the slips, and the refusal of the
        // value leaves no question of its own.
        ASSERT_TRUE(save(d));
        EXPECT_EQ(status(), QStringLiteral("Item Created"));
        ran = true;
        QTest::keyClick(d, Qt::Key_X, Qt::AltModifier);
    });
    ASSERT_TRUE(OpenWindow(Window::frmItem, nullptr));
    ASSERT_TRUE(ran);
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Name, OpeningStock, Price FROM Item")),
              QStringList{QStringLiteral("Basmati Rice|1.5|500000")});
    // 1.5 x 50 = 75, stored as 750000; neither the 50 first taken for the stock nor the huge
    // figures left a line.
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Quantity, Amount FROM Production")), QStringList{QStringLiteral("1.5|750000")});
}

TEST_F(ItemWindowTest, ANewGroupFromARealInputBoxAndANewTaxFromTheTaxForm)
{
    // Stands in for the tax window: it adds a tax at once and shows nothing, so the form's button
    // can be tested without that window. onItem must be set, or the item form would not offer the
    // new tax.
    AttachWindowOpener(Window::frmTax, [](QWidget*, const QVariant&) {
        TaxTypeFields cess;
        cess.name = QStringLiteral("Cess 1%");
        cess.onItem = true;
        modTax::AddTaxType(cess);
    });
    messages.reset(); // the real input box from here on
    bool ran = false;
    whenModal<frmItem>([&](frmItem* d) {
        auto* group = child<QComboBox>(d, "txtItemGroup");
        auto* tax = child<QComboBox>(d, "cmbTax");
        // A tax is chosen first, so that the empty entry found after the new tax shows that the
        // choice was taken back.
        choose(tax, QStringLiteral("VAT"));
        // Armed before the button is pressed, because the press does not return until the input
        // box has closed. The blank before "Pulses" is deliberate: it must survive into the stored
        // name.
        whenModal<QInputDialog>([](QInputDialog* box) {
            EXPECT_EQ(box->labelText(), QStringLiteral("Enter the Group Name"));
            EXPECT_EQ(box->windowTitle(), QStringLiteral("New Group"));
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" Pulses"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        press(child<QWidget>(d, "cmdNewGroup"));
        // General, Grains and the new group.
        EXPECT_EQ(group->count(), 3);
        EXPECT_EQ(group->currentIndex(), -1) << "the group is chosen again";
        EXPECT_NE(group->findText(QStringLiteral(" Pulses")), -1) << "stored as typed";

        ASSERT_TRUE(child<QWidget>(d, "cmdNewTax")->isEnabled());
        press(child<QWidget>(d, "cmdNewTax"));
        // The empty entry, "VAT 5%" and "Cess 1%".
        EXPECT_EQ(tax->count(), 3);
        EXPECT_EQ(tax->currentIndex(), 0) << "the tax is chosen again";
        ran = true;
        // Other windows have been open in between, and access keys work in the active window, so
        // the form is made active before Alt+X.
        activate(d);
        QTest::keyClick(d, Qt::Key_X, Qt::AltModifier);
    });
    ShowNewItemForm(nullptr);
    DetachWindowOpener(Window::frmTax);
    ASSERT_TRUE(ran);
}

// ------------------------------------------------------------ the item list

TEST_F(ItemWindowTest, TheGroupChosenIsTheOneStoredOfTwoOfOneName)
{
    // Two groups that read alike and differ by number alone, so a form that looked the group up by
    // its name would store the wrong one.
    sql(QStringLiteral("INSERT INTO ItemGroup (ID, Name) VALUES (3, 'Grains')"));
    // The group went in by plain SQL, so the open recordsets are closed before the form opens and
    // has to show all three.
    DataEnv().closeAllRecordsets();
    // A new item in the second "Grains", chosen by keys.
    bool ran = false;
    whenModal<frmItem>([&](frmItem* d) {
        auto* group = child<QComboBox>(d, "txtItemGroup");
        EXPECT_EQ(group->count(), 3);
        typeInto(child<QLineEdit>(d, "txtName"), QStringLiteral("Bajra"));
        group->setFocus();
        // End reaches the last entry, number 3; typing "Grains" would stop at the first of the
        // two.
        QTest::keyClick(group, Qt::Key_End);
        EXPECT_EQ(group->currentText(), QStringLiteral("Grains"));
        typeInto(child<QLineEdit>(d, "txtUnit"), QStringLiteral("Kg"));
        ASSERT_TRUE(save(d));
        EXPECT_EQ(status(), QStringLiteral("Item Created"));
        ran = true;
        QTest::keyClick(d, Qt::Key_X, Qt::AltModifier);
    });
    ASSERT_TRUE(OpenWindow(Window::frmItem, nullptr));
    ASSERT_TRUE(ran);
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Name, GroupID FROM Item")), QStringList{QStringLiteral("Bajra|3")});
    // Opened for change it shows that one, and moved to the first "Grains" by keys it keeps the choice.
    ran = false;
    whenModal<frmItem>([&](frmItem* d) {
        auto* group = child<QComboBox>(d, "txtItemGroup");
        // The entries are General, Grains (2) and Grains (3), so index 2 is the group stored
        // above. Going by name would have shown index 1.
        EXPECT_EQ(group->currentIndex(), 2);
        group->setFocus();
        QTest::keyClick(group, Qt::Key_Up);
        // Both entries have the same text, so the number kept with the entry is what is compared.
        EXPECT_EQ(group->currentData().toInt(), 2);
        // No closing key follows: a form opened for a change closes by itself once it has saved.
        // Its message therefore stays and is checked after the call.
        ASSERT_TRUE(save(d));
        ran = true;
    });
    ShowItemForm(nullptr, 1);
    ASSERT_TRUE(ran);
    EXPECT_EQ(status(), QStringLiteral("Item Modified"));
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Name, GroupID FROM Item")), QStringList{QStringLiteral("Bajra|2")});
}

TEST_F(ItemWindowTest, TheListSortsByNameAndChangesAnItemInTheForm)
{
    // Added out of alphabetical order, so that the order by number (Zinc, Alum, Mica) and the
    // order by name differ.
    addItem(QStringLiteral("Zinc"));
    addItem(QStringLiteral("Alum"), QStringLiteral("12.5"), 4);
    addItem(QStringLiteral("Mica"));
    bool ran = false;
    whenModal<frmListItem>([&](frmListItem* d) {
        auto* list = child<QTableView>(d, "lvDetail");
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Items"));
        EXPECT_EQ(column(list, 0), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
        EXPECT_EQ(column(list, 1), (QStringList{QStringLiteral("Zinc"), QStringLiteral("Alum"), QStringLiteral("Mica")}));
        EXPECT_EQ(list->model()->index(1, 4).data().toString(), QStringLiteral("12.5")) << "plain, not 12.50";
        EXPECT_EQ(list->model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Opening Stock Price"));
        clickHeader(list, 4);
        EXPECT_EQ(column(list, 1).first(), QStringLiteral("Zinc")) << "only Name sorts";
        // The second click must not turn the order round: the names still run from A to Z.
        clickHeader(list, 1);
        clickHeader(list, 1);
        EXPECT_EQ(column(list, 1), (QStringList{QStringLiteral("Alum"), QStringLiteral("Mica"), QStringLiteral("Zinc")}));
        screenshot(d, QStringLiteral("frmListItem"));

        // Enter changes the item of the row.
        whenModal<frmItem>([&](frmItem* f) {
            EXPECT_TRUE(f->FlagModify);
            EXPECT_EQ(f->ItemID, 2);
            auto* name = child<QLineEdit>(f, "txtName");
            EXPECT_EQ(name->text(), QStringLiteral("Alum"));
            EXPECT_EQ(child<QLineEdit>(f, "txtPrice")->text(), QStringLiteral("12.50"));
            // Worked out as the form opens: 4 in stock x 12.50 = 50.
            EXPECT_EQ(child<QLineEdit>(f, "txtTotalPrice")->text(), QStringLiteral("50"));
            EXPECT_TRUE(child<QLineEdit>(f, "txtUnit")->isReadOnly());
            EXPECT_FALSE(child<QLineEdit>(f, "AltUnit1")->isReadOnly()) << "an unused unit can still be named";
            screenshot(f, QStringLiteral("frmItem-modify"));
            typeInto(name, QStringLiteral("Potash Alum"));
            // The save closes this form and gives control back to the list, so the result is
            // checked there.
            QTest::keyClick(f, Qt::Key_S, Qt::AltModifier);
        });
        list->setFocus();
        // Ctrl+Home puts the choice on the first row, Alum, whichever row the sorting had left
        // chosen.
        QTest::keyClick(list, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(status(), QStringLiteral("Item Modified"));
        // The new name moves the item from the first row to the second; the list keeps its order
        // by name, and the choice follows the item.
        EXPECT_EQ(column(list, 1), (QStringList{QStringLiteral("Mica"), QStringLiteral("Potash Alum"), QStringLiteral("Zinc")}));
        EXPECT_EQ(list->currentIndex().row(), 1) << "the changed item stays chosen";

        // New reloads the list also when nothing was saved.
        sql(QStringLiteral("UPDATE Item SET Name = 'Borax' WHERE Item_No = 3"));
        whenModal<frmItem>([](frmItem* f) { QTest::keyClick(f, Qt::Key_X, Qt::AltModifier); });
        activate(d);
        QTest::keyClick(d, Qt::Key_F, Qt::AltModifier);
        // The menu opens a moment after Alt+F, and N has to go to the popup itself, so the popup
        // is waited for.
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, kWaitLimitMs));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_N);
        EXPECT_TRUE(QTest::qWaitFor([&] { return column(list, 1).first() == QStringLiteral("Borax"); }, kWaitLimitMs));
        ran = true;
        QTest::keyClick(d, Qt::Key_Escape);
    });
    ASSERT_TRUE(OpenWindow(Window::frmListItem, nullptr));
    ASSERT_TRUE(ran);
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Name FROM Item ORDER BY Item_No")),
              (QStringList{QStringLiteral("Zinc"), QStringLiteral("Potash Alum"), QStringLiteral("Borax")}));
}

TEST_F(ItemWindowTest, AnItemHoldingAStoredInfinityOpensAsAMessageAndTheListGoesOn)
{
    addItem(QStringLiteral("Alum"));
    addItem(QStringLiteral("Mica"));
    // 9e999 is beyond what a double can hold, so the column stores infinity, a value the form
    // cannot show.
    sql(QStringLiteral("UPDATE Item SET AltUnit1 = 'Bag', ConvUnit1 = 9e999 WHERE Item_No = 1"));
    QStringList texts;
    bool ran = false;
    whenModal<frmListItem>([&](frmListItem* d) {
        auto* list = child<QTableView>(d, "lvDetail");
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Home, Qt::ControlModifier);
        // No window is armed for this Enter: the form must not open, and the message goes to the
        // recorder.
        QTest::keyClick(list, Qt::Key_Return); // Alum: its message instead of its form
        // Copied here, before anything else can add to the messages, and compared once the list
        // has closed.
        texts = messages->texts();
        EXPECT_TRUE(d->isVisible());
        // The next item still opens.
        whenModal<frmItem>([](frmItem* f) {
            EXPECT_EQ(child<QLineEdit>(f, "txtName")->text(), QStringLiteral("Mica"));
            QTest::keyClick(f, Qt::Key_X, Qt::AltModifier);
        });
        // The list is still in order of number, so Down goes from Alum to Mica.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        ran = true;
        QTest::keyClick(d, Qt::Key_Escape);
    });
    ASSERT_TRUE(OpenWindow(Window::frmListItem, nullptr));
    ASSERT_TRUE(ran);
    EXPECT_EQ(texts, QStringList{QStringLiteral("The value stored in ConvUnit1 cannot be read: it is not a number (Inf).")});
}

TEST_F(ItemWindowTest, TheListShowsThousandsOfItemsAsTheBooksHoldThem)
{
    // 3000 items: names that repeat up to letter case (ties broken by
    // number), missing descriptions, units and prices, prices in paise.
    sql(QStringLiteral(R"(
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)
        INSERT INTO Item (Item_No, Name, Description, Unit, Price, OpeningStock, OpenStockPrice, ClosStockPrice)
        SELECT i, CASE i % 3 WHEN 0 THEN 'rice ' WHEN 1 THEN 'Rice ' ELSE 'RICE ' END || (i * 7919 % 1000),
               CASE WHEN i % 4 = 0 THEN 'Brand ' || i END, CASE WHEN i % 5 <> 0 THEN 'Kg' END,
               CASE WHEN i % 6 <> 0 THEN i * 1250 END, i % 9 * 0.5, i * 100, CASE WHEN i % 2 = 0 THEN i * 300 END FROM n)"));
    // The columns stand in the order of the list's own, so whole rows can be compared as text; the
    // two queries below differ in their ORDER BY alone.
    const QString columns = QStringLiteral(
        "SELECT Item_No, Name, Description, Unit, Price, OpeningStock, OpenStockPrice, ClosStockPrice FROM Item ");
    bool ran = false;
    whenModal<frmListItem>([&](frmListItem* d) {
        QTableView* list = d->listView();
        EXPECT_LT(list->model()->rowCount(), 3000) << "the list reads a page at a time";
        // Read straight from the table as the measure for the list: a row lost or doubled where
        // two pages meet would show as a difference.
        const QStringList byNumber = textRowsOf(db(), columns + QStringLiteral("ORDER BY Item_No"));
        ASSERT_EQ(byNumber.size(), 3000);
        EXPECT_EQ(allRowsShown(list), byNumber);

        clickHeader(list, 1);
        // The ties are real: items 1, 1001 and 2001 are "Rice 919", "RICE 919" and "rice 919",
        // equal without letter case, so their number decides. Without it the order between pages
        // would not be fixed.
        const QStringList byName = textRowsOf(db(), columns + QStringLiteral("ORDER BY Name COLLATE NOCASE, Item_No"));
        EXPECT_EQ(allRowsShown(list), byName);
        // The last item by name changes in the form; the list reads afresh
        // and reads on to it, still chosen.
        const QString last = byName.last().section(u'|', 1, 1);
        whenModal<frmItem>([&](frmItem* f) {
            EXPECT_EQ(child<QLineEdit>(f, "txtName")->text(), last);
            QTest::keyClick(f, Qt::Key_X, Qt::AltModifier);
        });
        // No row is chosen first: reading the list to its end has left the last row current, and
        // Enter opens that one.
        QTest::keyClick(list, Qt::Key_Return);
        activate(d);
        // Row 2999 is the last of 3000, so the list must have read on through its pages to find
        // the item again; the first page would not hold it.
        EXPECT_EQ(list->currentIndex().row(), 2999);
        EXPECT_EQ(list->currentIndex().siblingAtColumn(1).data().toString(), last);
        ran = true;
        QTest::keyClick(d, Qt::Key_Escape);
    });
    ShowItemList(nullptr);
    ASSERT_TRUE(ran);
}

TEST_F(ItemWindowTest, DeletingFromTheListAsksAndRefusesAnItemInUseWithRealMessageBoxes)
{
    // Its number is kept for the sale line below, which is what makes this item one in use.
    const int sold = addItem(QStringLiteral("Sold"));
    addItem(QStringLiteral("Spare"), QStringLiteral("5"), 10);
    {
        // The block ends the document before the list opens; the sale is committed by then, so the
        // delete finds it.
        modTransaction::DocumentSave doc(QDate(2026, 5, 4), QDate(2026, 5, 4), TransTypeCode::Sale);
        ASSERT_TRUE(modInventory::AddConsumptionLine(sold, {}, {}, doc.tid(), {}, 1, {}, 0, 0, 1));
        ASSERT_TRUE(doc.commit());
    }
    messages.reset(); // real message boxes from here on
    QStringList boxes;
    bool ran = false;
    whenModal<frmListItem>([&](frmListItem* d) {
        auto* list = child<QTableView>(d, "lvDetail");
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Home, Qt::ControlModifier);
        // Two boxes come for "Sold": the question, answered with Y, and then the refusal, closed
        // with Enter. They are armed before Delete, which does not return until both have closed.
        answerBoxes(boxes, {Qt::Key_Y, Qt::Key_Return});
        QTest::keyClick(list, Qt::Key_Delete);
        EXPECT_EQ(column(list, 1).size(), 2);
        QTest::keyClick(list, Qt::Key_Down);
        answerBoxes(boxes, {Qt::Key_N});
        QTest::keyClick(list, Qt::Key_Delete);
        EXPECT_EQ(column(list, 1).size(), 2) << "No keeps it";
        // The choice is still on "Spare" after the No, so the same key asks about it again.
        answerBoxes(boxes, {Qt::Key_Y});
        QTest::keyClick(list, Qt::Key_Delete);
        EXPECT_EQ(column(list, 1), QStringList{QStringLiteral("Sold")});
        ran = true;
        QTest::keyClick(d, Qt::Key_Escape);
    });
    ShowItemList(nullptr);
    ASSERT_TRUE(ran);
    // Two boxes for "Sold" and one for each try at "Spare". An ASSERT, because the texts are taken
    // by index below.
    ASSERT_EQ(boxes.size(), 4);
    EXPECT_EQ(boxes[0], QStringLiteral("You want to delete item Sold"));
    EXPECT_TRUE(boxes[1].startsWith(QStringLiteral("Sorry Can't delete!"))) << boxes[1].toStdString();
    EXPECT_EQ(boxes[2], QStringLiteral("You want to delete item Spare"));
    EXPECT_EQ(boxes[3], QStringLiteral("You want to delete item Spare"));
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Name FROM Item")), QStringList{QStringLiteral("Sold")});
    EXPECT_EQ(rowsOf(db(), QStringLiteral(R"(SELECT count(*) FROM "Transaction" WHERE Trans_Type = 13)")),
              QStringList{QStringLiteral("1")});
}

// ---------------------------------------------------------------- batches

TEST_F(ItemWindowTest, BatchesAreAddedByKeysAndListed)
{
    addItem(QStringLiteral("Rice"));
    addItem(QStringLiteral("Dal"));
    bool ran = false;
    whenModal<frm_NewBatch>([&](frm_NewBatch* d) {
        auto* item = child<QComboBox>(d, "txtItem");
        auto* number = child<QLineEdit>(d, "txtBatchNo");
        auto* expiry = child<QDateEdit>(d, "txtDate");
        EXPECT_EQ(item->currentIndex(), -1);
        EXPECT_EQ(item->count(), 2);
        // The starting date is fixed, and the steps below count from it: three times up from March
        // is June.
        EXPECT_EQ(expiry->date(), QDate(2007, 3, 17));
        EXPECT_TRUE(item->hasFocus());
        // With nothing filled in the item is asked for first; the number is asked for once an item
        // is chosen.
        ASSERT_TRUE(save(d));
        EXPECT_EQ(status(), QStringLiteral("Select Item from List"));
        choose(item, QStringLiteral("Rice"));
        ASSERT_TRUE(save(d));
        EXPECT_EQ(status(), QStringLiteral("Batch No can't be Null"));
        EXPECT_TRUE(number->hasFocus());
        typeInto(number, QStringLiteral("B-01"));
        // Day, month, year in turn: a whole day moves on to the month by
        // itself, the arrows step the month; digits typed on are a date
        // from its day, wherever the picker stands.
        QTest::keyClick(number, Qt::Key_Tab);
        // The figures fill the day, and the section has moved on to the month by the time the
        // arrows are pressed.
        QTest::keyClicks(expiry, QStringLiteral("30"));
        EXPECT_EQ(expiry->currentSection(), QDateTimeEdit::MonthSection);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(expiry, Qt::Key_Up);
        EXPECT_EQ(expiry->date().month(), 6);
        QTest::keyClick(expiry, Qt::Key_Tab);
        // Typed with the picker past the month. Eight figures are read as day, month and year, 30
        // 06 2027, and not as a year.
        QTest::keyClicks(expiry, QStringLiteral("30062027"));
        EXPECT_EQ(expiry->date(), QDate(2027, 6, 30));
        screenshot(d, QStringLiteral("frm_NewBatch"));
        ASSERT_TRUE(save(d));
        EXPECT_EQ(status(), QStringLiteral("Batch No Added"));
        EXPECT_TRUE(number->text().isEmpty());
        EXPECT_EQ(item->currentText(), QStringLiteral("Rice"));
        EXPECT_TRUE(item->hasFocus());
        // Differs from "B-01" in letter case alone and is refused as the same number; the entry is
        // kept for correcting.
        typeInto(number, QStringLiteral("b-01"));
        ASSERT_TRUE(save(d));
        EXPECT_EQ(status(), QStringLiteral("Can't add batch. Batch with same no may be present"));
        EXPECT_EQ(number->text(), QStringLiteral("b-01"));
        // The blank in front is part of the number and is stored with it, as the row check below
        // shows.
        typeInto(number, QStringLiteral(" B-02"));
        ASSERT_TRUE(save(d));
        EXPECT_EQ(status(), QStringLiteral("Batch No Added"));
        ran = true;
        QTest::keyClick(d, Qt::Key_X, Qt::AltModifier);
    });
    ASSERT_TRUE(OpenWindow(Window::frm_NewBatch, nullptr));
    ASSERT_TRUE(ran);
    EXPECT_EQ(status(), QString()) << "closed by a key of its own, the window took its message with it";
    // The second batch has the date of the first though it was not typed again: the expiry stays
    // in the window after a save, like the item.
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT ID, ItemId, Name, Expiry FROM Batch ORDER BY ID")),
              (QStringList{QStringLiteral("1|1|B-01|2027-06-30"), QStringLiteral("2|1| B-02|2027-06-30")}));

    ran = false;
    whenModal<frm_ListBatch>([&](frm_ListBatch* d) {
        auto* grid = child<QTableView>(d, "DataGrid1");
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Batch"));
        EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Expiry Date"));
        // The list shows the item's name where the table holds its number, and the rows keep the
        // order in which they were added.
        EXPECT_EQ(column(grid, 0), (QStringList{QStringLiteral("Rice"), QStringLiteral("Rice")}));
        EXPECT_EQ(column(grid, 1), (QStringList{QStringLiteral("B-01"), QStringLiteral(" B-02")}));
        EXPECT_EQ(column(grid, 2).first(), QStringLiteral("30-Jun-2027"));
        screenshot(d, QStringLiteral("frm_ListBatch"));
        ran = true;
        QTest::keyClick(d, Qt::Key_Escape);
    });
    ASSERT_TRUE(OpenWindow(Window::frm_ListBatch, nullptr));
    ASSERT_TRUE(ran);
}

TEST_F(ItemWindowTest, TheMasterMenuOpensTheItemWindows)
{
    // Pairs of menu action and the window it must open. The item entry leads to the list, not to
    // the form.
    expectMenuEntriesOpen({{"mnuItem", "frmListItem"}, {"mnuItemAttributeSetting", "frmItemAttributeSetup"},
                           {"mnuNewBatch", "frm_NewBatch"}, {"mnuListBatch", "frm_ListBatch"}, {"mnuLOVData", "frmLOVData"}});
}

} // namespace
} // namespace korvana::testing
