// Items without their windows: the checks and the one-transaction save of a
// new or changed item with its opening stock, the form's opening-stock
// arithmetic, the delete with its refusals, the item records of document
// forms, the rows of the item list and its print.
#include "core/appstate.h"
#include "core/converters.h"
#include "masters/inventory/inventorycommands.h"
#include "masters/inventory/itemform.h"
#include "masters/inventory/listprints.h"
#include "masters/inventory/itemrecords.h"
#include "masters/inventory/taxes.h"
#include "platform/appfolder.h"
#include "posting/posting_fixture.h"
#include "printing/pdftools.h"
#include "printing/report.h"

#include <QTemporaryDir>
#include <functional>

namespace korvana::testing {
namespace {

// Runs the item commands against a fixture database and compares what they return with the rows
// they leave in Item, Production and "Transaction". Several tests start from the filled form of
// rice(), change a few fields, pass it to SaveItem() and read the tables back as text through
// itemRows() and openingOf(). SetUp() has to come first, because the forms refer to the groups and
// the tax type it creates. Item numbers and group ids follow from the order of creation within a
// test, so an item or group added earlier in a test shifts the numbers that its expected rows
// contain.
class ItemsTest : public PostingTest {
protected:
    // The base fixture goes first because the groups and the tax type are written to the database
    // behind it. Grains is created second, and stored rows are later compared with its id: an item
    // of rice() shows GroupID 2. A failed assertion here keeps the test body from running, so no
    // test works with a tax id of 0 or less.
    void SetUp() override
    {
        PostingTest::SetUp();
        RegisterInventoryCommands();
        itemGroup(QStringLiteral("General"));
        itemGroup(QStringLiteral("Grains"));
        TaxTypeFields vat;
        vat.name = QStringLiteral("VAT 5%");
        vat.value = 5;
        vat.onItem = true;
        vatId = modTax::AddTaxType(vat);
        ASSERT_GT(vatId, 0);
    }
    // A complete form of a new item, as a user fills it.
    static ItemForm rice()
    {
        // The third factor "abc" is accepted only because the third alternative unit is empty;
        // naming that unit is enough to have the save refused. Rate and MRP hold the same text but
        // are stored as 1250 and 1. Saving this form creates an item, so a test that saves it
        // twice must change the name in between or meet the duplicate check.
        ItemForm f;
        f.name = QStringLiteral("  Basmati Rice ");
        f.brand = QStringLiteral("India Gate");
        f.groupId = itemGroup(QStringLiteral("Grains"));
        f.openStock = QStringLiteral("12.5");
        f.unit = QStringLiteral("Kg");
        f.rate = QStringLiteral("1,250");
        f.gp = QString();
        f.itemType = 2;
        f.openStockRate = QStringLiteral("45.5 per kg");
        f.closStockRate = QStringLiteral("x");
        f.locked = true;
        f.descLabel = QStringLiteral("Lot");
        f.packing = QStringLiteral("25 Kg bag");
        f.mrp = QStringLiteral("1,250");
        f.altUnit = {QStringLiteral("Bag"), QStringLiteral("Lb"), QString()};
        f.convFactor = {QStringLiteral("25"), QStringLiteral("0.45359237"), QStringLiteral("abc")};
        return f;
    }
    // One text per item with its columns joined by "|", used both for exact comparison and as a
    // before-and-after snapshot. The order of the columns is part of the expected strings, so a
    // column added or moved here has to be added or moved there too.
    static QStringList itemRows()
    {
        return rowsOf(db(), QStringLiteral(
                                R"(SELECT Item_No, Name, GroupID, Description, Price, Unit, AltUnit1, ConvUnit1, AltUnit2,
                                          ConvUnit2, AltUnit3, ConvUnit3, OpeningStock, GP, Tax, ItemType,
                                          OpenStockPrice, ClosStockPrice, Locked, DescLabel, Packing, MRP
                                   FROM Item ORDER BY Item_No)"));
    }
    // The item's opening-stock transactions with their lines.
    static QStringList openingOf(int itemNo)
    {
        // The query does not filter on Trans_Type but returns it as the first column. Any other
        // Production line of the item would therefore appear as an extra row and fail the
        // comparison, which is how the tests see that there is exactly one line. The item number
        // is put into the text in place of the question mark, so the query can hold no second one.
        return rowsOf(db(), QStringLiteral(R"(SELECT T.Trans_Type, T.Date1, P.Description, P.Unit, P.Quantity, P.Rate,
                                                     P.Amount, P.Free, P.Batch
                                              FROM Production P JOIN "Transaction" T ON T.T_ID = P.T_ID
                                              WHERE P.Item_No = ? ORDER BY P.rowid)")
                                .replace(u'?', QString::number(itemNo)));
    }
    // Id of the "VAT 5%" type made in SetUp(). An item without a tax stores -1 instead.
    int vatId = 0;
};

// ----------------------------------------------------------------- checks

TEST_F(ItemsTest, RefusalsComeInTheFormsOrderAndStoreNothing)
{
    // Gives the "taken name" case something to collide with. It also brings one opening line into
    // Production, which is the single row counted at the end.
    ASSERT_GT(item(QStringLiteral("Wheat")), 0);
    using Field = ItemSaveResult::Field;
    // Each case gets its own fresh rice() and spoils it through change, so no case sees the edits
    // of another. The text in what only labels a failure.
    struct Case {
        const char* what;
        std::function<void(ItemForm&)> change;
        QString message;
        Field field;
    };
    // Two cases break two rules at once to pin the order of the checks: a blank name is reported
    // before a missing unit, and factor 1 before factor 2. An empty or lettered factor counts as
    // not numeric, while "0" and "-2" are numbers and get the other message. " wheat" collides
    // with "Wheat" because blanks around the name and the case of its letters are ignored. "1e30"
    // does read as a number and is refused for its size. Only name and unit refusals point to a
    // field.
    const Case cases[] = {
        {"blank name", [](ItemForm& f) { f.name = QStringLiteral("   "); }, QStringLiteral("Please Enter The Name"), Field::Name},
        {"no unit", [](ItemForm& f) { f.unit.clear(); }, QStringLiteral("Please Enter The Unit"), Field::Unit},
        {"name before unit", [](ItemForm& f) { f.name.clear(); f.unit.clear(); }, QStringLiteral("Please Enter The Name"), Field::Name},
        {"letters in GP", [](ItemForm& f) { f.gp = QStringLiteral("four"); }, QStringLiteral("GP is Not Numeric"), Field::None},
        {"empty factor", [](ItemForm& f) { f.convFactor[0].clear(); },
         QStringLiteral("Conv Factor For Alt Unit1 Must be Numeric"), Field::None},
        {"zero factor", [](ItemForm& f) { f.convFactor[0] = QStringLiteral("0"); },
         QStringLiteral("Conv Factor for Unit 1 must be greater than Zero."), Field::None},
        {"row 1 before row 2", [](ItemForm& f) { f.convFactor[0] = QStringLiteral("x"); f.convFactor[1] = QStringLiteral("-2"); },
         QStringLiteral("Conv Factor For Alt Unit1 Must be Numeric"), Field::None},
        {"negative factor 2", [](ItemForm& f) { f.convFactor[1] = QStringLiteral("-2"); },
         QStringLiteral("Conv Factor for Unit 2 must be greater than Zero."), Field::None},
        {"letters factor 3", [](ItemForm& f) { f.altUnit[2] = QStringLiteral("Quintal"); },
         QStringLiteral("Conv Factor For Alt Unit3 Must be Numeric"), Field::None},
        {"no group", [](ItemForm& f) { f.groupId = -1; }, QStringLiteral("No Such Group"), Field::None},
        {"a group that is gone", [](ItemForm& f) { f.groupId = 99; }, QStringLiteral("No Such Group"), Field::None},
        {"taken name", [](ItemForm& f) { f.name = QStringLiteral(" wheat"); }, QStringLiteral("Duplicate Name"), Field::None},
        {"rate too large", [](ItemForm& f) { f.rate = QStringLiteral("1e30"); },
         QStringLiteral("An amount of the item is too large."), Field::None},
    };
    // Taken after Wheat is stored and before the first refused save, so anything a refusal left
    // behind would show as a difference.
    const QStringList items = itemRows();
    const qint64 transactions = allRows("\"Transaction\"");
    for (const Case& c : cases) {
        ItemForm f = rice();
        c.change(f);
        const ItemSaveResult r = SaveItem(f);
        EXPECT_FALSE(r.saved) << c.what;
        EXPECT_EQ(r.message, c.message) << c.what;
        EXPECT_EQ(r.field, c.field) << c.what;
    }
    EXPECT_EQ(itemRows(), items);
    EXPECT_EQ(allRows("\"Transaction\""), transactions);
    // The one line is Wheat's own opening stock.
    EXPECT_EQ(allRows("Production"), 1);
}

// ------------------------------------------------------------- new items

TEST_F(ItemsTest, ANewItemStoresItsColumnsAndItsOpeningStockTogether)
{
    // The table is empty before this save, hence item number 1. The opening line repeats values of
    // the form: the brand becomes its description, unit, quantity and rate are carried over, and
    // the amount is 12.5 x 1250 = 15625, stored as 156250000.
    const ItemSaveResult r = SaveItem(rice());
    ASSERT_TRUE(r.saved) << r.message.toStdString();
    EXPECT_EQ(r.message, QStringLiteral("Item Created"));
    EXPECT_EQ(r.itemNo, 1);
    // Trimmed name; Rate read whole (1,250 is 1250), the other amounts by
    // their leading number (MRP 1,250 is 1); an unused unit's factor is 0;
    // an empty GP is 0. Money as stored, in ten-thousandths.
    EXPECT_EQ(itemRows(), QStringList{QStringLiteral("1|Basmati Rice|2|India Gate|12500000|Kg|Bag|25|Lb|0.45359237||0|12.5|0|-1|2|"
                                                     "455000|0|1|Lot|25 Kg bag|10000")});
    // The opening stock is the one dated goods-in line of its own transaction.
    EXPECT_EQ(openingOf(1), QStringList{QStringLiteral("13|1901-01-01|India Gate|Kg|12.5|12500000|156250000|0|0")});

    // The tax chosen and a rate whose total does not divide evenly.
    ItemForm oil = rice();
    // A new name is needed because rice() has already been saved under its own. 3 x 33.33 must
    // give exactly 99.99 as money, with no rounding up to 100.
    oil.name = QStringLiteral("Mustard Oil");
    oil.tax = vatId;
    oil.rate = QStringLiteral("33.33");
    oil.openStock = QStringLiteral("3");
    oil.locked = false;
    const ItemSaveResult second = SaveItem(oil);
    ASSERT_TRUE(second.saved) << second.message.toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT Tax FROM Item WHERE Item_No = 2")).toInt(), vatId);
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT Amount FROM Production WHERE Item_No = 2")), money("99.99"));
    EXPECT_EQ(value(QStringLiteral("SELECT Locked FROM Item WHERE Item_No = 2")).toInt(), 0);
}

TEST_F(ItemsTest, AFailingOpeningStockLeavesNoItem)
{
    // A temporary trigger belongs to the connection that creates it, so the save has to run on
    // this same connection to meet it. It lets the Item row be written but stops the Production
    // line. The save must then undo whatever it had already stored and pass on the text of the
    // database error.
    db().execute(QStringLiteral(R"(CREATE TEMP TRIGGER no_stock BEFORE INSERT ON Production
                                   BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END)"));
    const qint64 transactions = allRows("\"Transaction\"");
    const ItemSaveResult r = SaveItem(rice());
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.message, QStringLiteral("disk I/O error"));
    EXPECT_EQ(allRows("Item"), 0);
    EXPECT_EQ(allRows("\"Transaction\""), transactions);
}

// ---------------------------------------------------------------- changes

TEST_F(ItemsTest, AChangeKeepsLockedUnitsAndRewritesItsOpeningStockInPlace)
{
    // Built from fields instead of a form so that the factor has more decimals than the form
    // shows. That makes it visible later whether a save writes back the stored factor or the
    // shortened text.
    ItemFields f;
    f.name = QStringLiteral("Sugar");
    f.unit = QStringLiteral("Kg");
    f.altUnit1 = QStringLiteral("Lb");
    f.convUnit1 = 0.45359237;
    f.price = money("40");
    f.openingStock = 5;
    const int sugar = modTransaction::AddItemWithOpeningStock(f, QStringLiteral("General"));
    ASSERT_GT(sugar, 0);
    // Salt is the other item whose name is tried at the end of the test.
    ASSERT_GT(item(QStringLiteral("Salt")), 0);
    // Remembered to prove that a change edits the existing opening transaction; deleting it and
    // adding a new one could leave the same values under another id.
    const QVariant openingTid = value(QStringLiteral("SELECT T_ID FROM Production WHERE Item_No = ?"), {sugar});

    // Amounts come back as texts: 40 as "40.00", and the total as 5 x 40 = "200". A unit that is
    // already filled in is locked, so of the three alternative units only the first is.
    const auto shown = LoadItemForm(sugar);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->form.name, QStringLiteral("Sugar"));
    EXPECT_EQ(shown->form.groupId, itemGroup(QStringLiteral("General")));
    EXPECT_EQ(shown->form.rate, QStringLiteral("40.00"));
    EXPECT_EQ(shown->form.openStock, QStringLiteral("5"));
    EXPECT_EQ(shown->form.totalPrice, QStringLiteral("200"));
    EXPECT_EQ(shown->form.convFactor[0], QStringLiteral("0.45")) << "shown to two decimals";
    EXPECT_EQ(shown->form.convFactor[1], QString()) << "blank for 0";
    EXPECT_EQ(shown->form.mrp, QStringLiteral("0"));
    EXPECT_EQ(shown->form.tax, -1);
    EXPECT_EQ(shown->altLocked, (std::array<bool, 3>{true, false, false}));
    EXPECT_FALSE(LoadItemForm(99));

    // The shown texts come back with changes; locked boxes cannot change what is stored.
    ItemForm changed = shown->form;
    // Unit and the first alternative unit get new texts although they are locked, and the save is
    // expected to succeed and ignore them. The second alternative unit was empty, so it may still
    // be filled in.
    changed.name = QStringLiteral("Sugar (fine)");
    changed.unit = QStringLiteral("Gram");
    changed.altUnit[0] = QStringLiteral("Pound");
    changed.altUnit[1] = QStringLiteral("Quintal");
    changed.convFactor[1] = QStringLiteral("100");
    changed.rate = QStringLiteral("42.5");
    changed.openStock = QStringLiteral("8");
    changed.tax = vatId;
    const ItemSaveResult r = SaveItem(changed);
    ASSERT_TRUE(r.saved) << r.message.toStdString();
    EXPECT_EQ(r.message, QStringLiteral("Item Modified"));
    // Kg, Lb and 0.45359237 are still the stored values, although the form came back with "Gram",
    // "Pound" and "0.45". Writing the shown factor back would have lost its precision.
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Name, Unit, AltUnit1, ConvUnit1, AltUnit2, ConvUnit2, Price, Tax "
                                          "FROM Item WHERE Item_No = 1")),
              QStringList{QStringLiteral("Sugar (fine)|Kg|Lb|0.45359237|Quintal|100|425000|%1").arg(vatId)});
    // Still one line, now 8 x 42.5 = 340, stored as 3400000. The description is empty because
    // Sugar was made without a brand.
    EXPECT_EQ(openingOf(sugar), QStringList{QStringLiteral("13|1901-01-01||Kg|8|425000|3400000|0|0")});
    EXPECT_EQ(value(QStringLiteral("SELECT T_ID FROM Production WHERE Item_No = ?"), {sugar}), openingTid);

    // Another item's name is refused and nothing changes.
    changed.name = QStringLiteral("SALT");
    // Taken after the successful change, so it holds the new values that the refused save must
    // leave alone.
    const QStringList before = itemRows();
    const ItemSaveResult taken = SaveItem(changed);
    EXPECT_FALSE(taken.saved);
    EXPECT_EQ(taken.message, QStringLiteral("Duplicate Name"));
    EXPECT_EQ(itemRows(), before);
    // Its own name in other letters is its own.
    changed.name = QStringLiteral("SUGAR (FINE)");
    // The duplicate check ignores letter case, so it has to leave out the item being saved, or no
    // item could be saved again under its own name.
    EXPECT_TRUE(SaveItem(changed).saved);
}

TEST_F(ItemsTest, AChangeWhoseGroupOrOpeningEntryIsGoneIsRefusedWithItsReason)
{
    const int salt = item(QStringLiteral("Salt"));
    // Points the item at a group that does not exist. This goes straight to the table, so
    // refresh() follows before the form is loaded. The form then shows -1 for the group in place
    // of 77, and saving it untouched is refused.
    db().execute(QStringLiteral("UPDATE Item SET GroupID = 77 WHERE Item_No = ?"), {salt});
    refresh();
    auto shown = LoadItemForm(salt);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->form.groupId, -1);
    ItemSaveResult r = SaveItem(shown->form);
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.message, QStringLiteral("No Such Group"));

    // With a valid group again, the next refusal can only come from the missing opening entry. The
    // change expects that entry to exist and does not create a new one in its place.
    shown->form.groupId = itemGroup(QStringLiteral("General"));
    db().execute(QStringLiteral(R"(DELETE FROM "Transaction" WHERE Trans_Type = 13)"));
    refresh();
    r = SaveItem(shown->form);
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.message, QStringLiteral("The item has no opening stock entry to change."));
}

// ------------------------------------------------ opening-stock arithmetic

TEST_F(ItemsTest, TheFormsOpeningStockArithmetic)
{
    // An empty optional means there is no total to show, as when either text is blank or not a
    // number.
    struct Total {
        const char *rate, *stock;
        std::optional<QString> total;
    };
    // "1,250" is read whole here, as the save reads the rate, so two of them make 2500.
    for (const Total& t : {Total{"10", "3", QStringLiteral("30")}, Total{"33.33", "3", QStringLiteral("99.99")},
                           Total{"1,250", "2", QStringLiteral("2500")}, Total{"12.5", "0.5", QStringLiteral("6.25")},
                           Total{"abc", "3", std::nullopt}, Total{"10", "", std::nullopt}})
        EXPECT_EQ(TotalPriceOf(QString::fromLatin1(t.rate), QString::fromLatin1(t.stock)), t.total) << t.rate << " " << t.stock;

    // Three outcomes are told apart: a new rate, an empty optional when none can be worked out,
    // and an empty text for a total of 0.
    struct Rate {
        const char *total, *rate, *stock;
        std::optional<QString> result;
    };
    // A blank rate gives no result even where total and stock would allow one, and a stock of 0 is
    // turned away before it can be divided by. 100 / 3 gives "33.33", which multiplied back is
    // 99.99, so total and rate do not always round-trip. "2,000" is read as 2000 and gives 2000 /
    // 8 = "250.00".
    for (const Rate& r : {Rate{"100", "10", "3", QStringLiteral("33.33")}, Rate{"100", "", "3", std::nullopt},
                          Rate{"100", "10", "0", std::nullopt}, Rate{"100", "10", "x", std::nullopt},
                          Rate{"0", "10", "3", QString()}, Rate{"2,000", "1", "8", QStringLiteral("250.00")}})
        EXPECT_EQ(RateFromTotal(QString::fromLatin1(r.total), QString::fromLatin1(r.rate), QString::fromLatin1(r.stock)),
                  r.result)
            << r.total << " " << r.stock;
}

// ------------------------------------------------------------------ delete

TEST_F(ItemsTest, AnUnusedItemGoesWithItsOpeningStockConfigurationAndBatches)
{
    // Ink gets the same kinds of rows as Pens, so a delete that reached beyond its own item would
    // be noticed in each table checked below.
    const int pens = item(QStringLiteral("Pens"), QStringLiteral("Pcs"), {}, 0, money("10"), 50);
    const int ink = item(QStringLiteral("Ink"), QStringLiteral("Btl"), {}, 0, money("60"), 4);
    db().execute(QStringLiteral("INSERT INTO ItemConfig (Item_No, LOVRequired, LOVID, ColumnName, AttributeID) "
                                "VALUES (?1, 0, 0, 'Field1', 1), (?2, 0, 0, 'Field1', 1)"),
                 {pens, ink});
    db().execute(QStringLiteral("INSERT INTO Batch (ID, ItemId, Name) VALUES (1, ?1, 'P1'), (2, ?2, 'I1')"), {pens, ink});
    refresh();
    // Noted before the delete, so that the one opening transaction left can be identified as that
    // of Ink.
    const int inkTid = value(QStringLiteral("SELECT T_ID FROM Production WHERE Item_No = ?"), {ink}).toInt();

    // An empty optional means the item was deleted; otherwise it carries the reason. Pens has a
    // Production line of its own, the opening stock, so having such a line does not by itself
    // count as being in use.
    EXPECT_EQ(DeleteItem(pens), std::nullopt);
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Item_No FROM Item")), QStringList{QString::number(ink)});
    EXPECT_EQ(rowsOf(db(), QStringLiteral(R"(SELECT T_ID FROM "Transaction" WHERE Trans_Type = 13)")),
              QStringList{QString::number(inkTid)});
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Item_No FROM Production")), QStringList{QString::number(ink)});
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Item_No FROM ItemConfig")), QStringList{QString::number(ink)});
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Name FROM Batch")), QStringList{QStringLiteral("I1")});
    EXPECT_EQ(modInventory::GetItemNo(QStringLiteral("Pens")), -1) << "the shared item rows are read again";
}

TEST_F(ItemsTest, AnItemInUseOrMissingIsNotDeleted)
{
    const int sold = item(QStringLiteral("Sold"));
    const int bought = item(QStringLiteral("Bought"));
    {
        // Each document has its own block, so the first one is committed and destroyed before the
        // second begins. The sale writes a Consumption line and the purchase a Production line,
        // which covers both tables that can hold an item's movements.
        modTransaction::DocumentSave doc(QDate(2026, 5, 4), QDate(2026, 5, 4), TransTypeCode::Sale);
        ASSERT_TRUE(modInventory::AddConsumptionLine(sold, {}, {}, doc.tid(), money("10"), 1, money("10"), 0, 0, 1));
        ASSERT_TRUE(doc.commit());
    }
    {
        modTransaction::DocumentSave doc(QDate(2026, 5, 4), QDate(2026, 5, 4), TransTypeCode::Purchase);
        ASSERT_TRUE(modInventory::AddProductionLine(bought, {}, {}, doc.tid(), money("10"), 1, money("10"), 0, 0, 1));
        ASSERT_TRUE(doc.commit());
    }
    const QStringList items = itemRows();
    const qint64 lines = allRows("Production") + allRows("Consumption");
    // 99 is not an item at all and is refused with the same opening words. The fatal assertion
    // stops the test if a delete goes through, so the text is never read from an empty optional.
    for (const int no : {sold, bought, 99}) {
        const auto why = DeleteItem(no);
        ASSERT_TRUE(why) << no;
        EXPECT_TRUE(why->startsWith(QStringLiteral("Sorry Can't delete!"))) << why->toStdString();
    }
    // Asking again is harmless, since a refused delete changes nothing. The reason also names the
    // item.
    EXPECT_TRUE(DeleteItem(sold)->contains(QStringLiteral("\"Sold\"")));
    EXPECT_EQ(itemRows(), items);
    EXPECT_EQ(allRows("Production") + allRows("Consumption"), lines);
}

// ------------------------------------------------------------ item records

TEST_F(ItemsTest, ItemRecordsByNumberByNameAndAll)
{
    // Becomes item 1, so the row inserted next can take number 2.
    ASSERT_TRUE(SaveItem(rice()).saved);
    // An item of an older file: Description, Packing and MRP missing, charges filled.
    db().execute(QStringLiteral(R"(INSERT INTO Item (Item_No, Name, GroupID, Unit, ConvUnit1, AltUnit1, OpeningStock,
                                                     Price, Bonus, VMMode, Labour, Tax, ItemType, Locked)
                                   VALUES (2, 'Baker''s Flour', 1, 'Kg', 2.123456, 'Bag', 7, 125000, 1.5, 2, 3.25, -1, 0, 0))"));
    refresh();

    // Quantity carries the opening stock from the OpeningStock column, while the member called
    // OpeningStock stays 0. Code that needs the stock has to read Quantity. MRP is 1 because the
    // form's "1,250" was stored by its leading number.
    const auto one = modItem::LoadItem(1, modItem::ByNumber);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->ItemID, 1);
    EXPECT_EQ(one->ItemName, QStringLiteral("Basmati Rice"));
    EXPECT_EQ(one->Desc, QStringLiteral("India Gate"));
    EXPECT_EQ(one->GroupID, 2);
    EXPECT_EQ(one->Price, money("1250"));
    EXPECT_DOUBLE_EQ(one->Quantity, 12.5);
    EXPECT_DOUBLE_EQ(one->OpeningStock, 0) << "never filled";
    EXPECT_EQ(one->Unit, QStringLiteral("Kg"));
    EXPECT_EQ(one->AltUnit2, QStringLiteral("Lb"));
    EXPECT_DOUBLE_EQ(one->UnitConv2, 0.45359237);
    EXPECT_EQ(one->ItemType, 2);
    EXPECT_EQ(one->TaxID, -1);
    EXPECT_EQ(one->OpenStockPrice, money("45.5"));
    EXPECT_EQ(one->Locked, 1);
    EXPECT_EQ(one->Packing, QStringLiteral("25 Kg bag"));
    EXPECT_EQ(one->MRP, money("1"));

    // A marker text: if it is still there after a load, that load reported no failure.
    modItem::ErrorText() = QStringLiteral("earlier");
    // The name is found regardless of letter case, and its apostrophe must not disturb the query.
    // Columns that are NULL in the row come back as empty texts and zero money.
    const auto flour = modItem::LoadItem(QStringLiteral("baker's flour"), modItem::ByName);
    ASSERT_TRUE(flour);
    EXPECT_EQ(flour->ItemID, 2);
    EXPECT_EQ(flour->Desc, QString());
    EXPECT_EQ(flour->Packing, QString());
    EXPECT_EQ(flour->MRP, Currency());
    EXPECT_DOUBLE_EQ(flour->UnitConv1, 2.123456);
    EXPECT_DOUBLE_EQ(flour->Bonus, 1.5);
    EXPECT_EQ(flour->VMMode, 2);
    EXPECT_DOUBLE_EQ(flour->Labour, 3.25);
    EXPECT_FALSE(modItem::LoadItem(QStringLiteral("Sago"), modItem::ByName));
    EXPECT_FALSE(modItem::LoadItem(9, modItem::ByNumber));
    EXPECT_EQ(modItem::ErrorText(), QStringLiteral("earlier")) << "a missing item is no failure";
    // This second argument is neither of the two ways to load, so unlike a missing item it counts
    // as a failure and replaces the marker text.
    EXPECT_FALSE(modItem::LoadItem(1, 2));
    EXPECT_NE(modItem::ErrorText(), QStringLiteral("earlier"));
    EXPECT_FALSE(modItem::LoadItem(QStringLiteral("one"), modItem::ByNumber));

    // The single load and the load of all items must agree: the factor keeps its six decimals and
    // the NULL description is an empty text in both.
    const std::vector<CItem> all = modItem::LoadAllItems();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].ItemName, QStringLiteral("Basmati Rice"));
    EXPECT_DOUBLE_EQ(all[1].UnitConv1, 2.123456) << "the same values as one item's load";
    EXPECT_EQ(all[1].Desc, QString());
    // No refresh() comes in between, yet the next load must already find nothing.
    db().execute(QStringLiteral("DELETE FROM Item"));
    EXPECT_TRUE(modItem::LoadAllItems().empty());
}

// ------------------------------------------------------ the list and its print

TEST_F(ItemsTest, TheListShowsPlainValuesByNumber)
{
    // Inserted with 5 before 3, so the order of the list has to come from the query. Neither row
    // has a group, and both must still be listed.
    db().execute(QStringLiteral(R"(INSERT INTO Item (Item_No, Name, Unit, Price, OpeningStock) VALUES
                                   (5, 'Zinc', 'Kg', 125000, 2.5), (3, 'Alum', NULL, NULL, NULL))"));
    QStringList rows; // as the list writes them
    for (const QVariantList& r : pagedRows(db(), ItemListQuery(), 1)) {
        QStringList cells;
        for (const QVariant& v : r)
            cells << NullToText(v);
        rows << cells.join(u'|');
    }
    // The price 125000 appears as 12.5, without trailing zeros, and NULL appears as an empty cell.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("3|Alum||||||"), QStringLiteral("5|Zinc||Kg|12.5|2.5||")}));
}

TEST_F(ItemsTest, ThePrintedListNamesEveryItemWithItsGroup)
{
    ASSERT_TRUE(SaveItem(rice()).saved);
    ItemForm pens = rice();
    pens.name = QStringLiteral("Gel Pens");
    pens.groupId = itemGroup(QStringLiteral("General"));
    pens.rate = QStringLiteral("12.5");
    ASSERT_TRUE(SaveItem(pens).saved);
    App().CompanyName = QStringLiteral("Sharma Traders");

    // Removed together with the PDF when the test ends.
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("items.pdf"));
    QString shownAs;
    // Stands in for the preview window: it notes the layout's name and exports the report to a PDF
    // that can be read back. It holds references to local variables, so it must not stay installed
    // after the test.
    SetReportPreviewer([&](const std::shared_ptr<Report>& r, const QString& name) {
        shownAs = name;
        r->ExportPdf(pdf);
    });
    // The layouts come from the build's application folder.
    for (const char* f : {"ItemList.rpt", "dItemList.rpt"})
        QFile::copy(builtAppFolder() + QStringLiteral("/Reports/") + QLatin1String(f),
                    AppFolder::reportsDir() + u'/' + QLatin1String(f));
    const PrintResult r = PrintItemList();
    // Taken out before the result is asserted, because a failed ASSERT_TRUE leaves the test at
    // once and would keep a previewer with dangling references.
    SetReportPreviewer(nullptr);
    ASSERT_TRUE(r.ok) << r.message().toStdString();
    EXPECT_EQ(shownAs, QStringLiteral("ItemList.rpt"));
    if (const QString shots = qEnvironmentVariable("KORVANA_SCREENSHOTS"); !shots.isEmpty())
        QFile::copy(pdf, shots + QStringLiteral("/ItemList.pdf")); // for looking at
    const QStringList lines = pdfLines(pdfText(pdf));
    EXPECT_TRUE(lines.contains(QStringLiteral("Sharma Traders")));
    EXPECT_TRUE(lines.contains(QStringLiteral("No. Name Brand Group Unit Rate Opn Stock"))) << lines.join(u'\n').toStdString();
    // In print the rate has two decimals, 1250.00, while the stock stays 12.5 as entered.
    EXPECT_TRUE(lines.contains(QStringLiteral("1 Basmati Rice India Gate Grains Kg 1250.00 12.5"))) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("2 Gel Pens India Gate General Kg 12.50 12.5")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Items: 2")));

    // This setting selects the other layout, dItemList.rpt. Only the name of the layout matters
    // here, so the second previewer exports nothing.
    App().PrinterType = 1;
    SetReportPreviewer([&](const std::shared_ptr<Report>&, const QString& name) { shownAs = name; });
    EXPECT_TRUE(PrintItemList().ok);
    SetReportPreviewer(nullptr);
    EXPECT_EQ(shownAs, QStringLiteral("dItemList.rpt"));
}

} // namespace
} // namespace korvana::testing
