// Items with their opening stock, item groups, batches, stock lines in the
// primary unit, and the single-item stock entries.
#include "posting_fixture.h"

#include "core/appstate.h"
#include "core/converters.h"

#include <functional>

using namespace korvana;
using namespace korvana::testing;

// Fixture for items and their lookups. fields() builds a completely filled item and openingOf()
// finds the stock entry made for it, so a test can follow one item through the Item, Transaction
// and Production tables.
class Items : public PostingTest {
protected:
    // The defaults give round sums to check: 8 Kg at 12.50 is an opening amount of 100.00. The
    // four prices (12.50, 11.25, 13.75, 15.99) all differ, so a value stored in the wrong column
    // shows up.
    static ItemFields fields(const QString& name, Currency price = money("12.50"), double opening = 8)
    {
        ItemFields f;
        f.name = name;
        f.unit = QStringLiteral("Kg");
        f.description = QStringLiteral("Brand X");
        f.price = price;
        f.openingStock = opening;
        f.altUnit1 = QStringLiteral("Bag");
        f.convUnit1 = 50;
        f.gp = 4.5;
        f.itemType = 2;
        // -1 means no tax. GetItemTaxId also answers -1 for an unknown item, so there only
        // ErrorText tells the two apart.
        f.tax = -1;
        f.openStockPrice = money("11.25");
        f.closStockPrice = money("13.75");
        f.descLabel = QStringLiteral("Lot");
        f.packing = QStringLiteral("50 Kg bag");
        f.mrp = money("15.99");
        return f;
    }
    // Gives the T_ID of the item's opening entry. Tests keep this number to see whether a later
    // update rewrote that entry or made another.
    static int openingOf(int itemNo)
    {
        // Production also holds other goods-in lines, such as those of SaveProductionEntry with
        // type 6, so the join on the transaction narrows the search to type 13, the opening stock.
        return value(QStringLiteral(R"(SELECT P.T_ID FROM Production P JOIN "Transaction" T ON T.T_ID = P.T_ID
                                       WHERE T.Trans_Type = 13 AND P.Item_No = ?)"),
                     {itemNo})
            .toInt();
    }
};

// Follows one item from its adding to a change of its stock, reading both tables with plain SQL so
// that the lookups under test elsewhere play no part in the checks.
TEST_F(Items, NewItemCarriesItsOpeningStockAsADatedGoodsInLine)
{
    itemGroup(QStringLiteral("Grains"));
    // The group was made as "Grains" and is asked for as "grains": the name is matched without
    // regard to letter case.
    const int no = modTransaction::AddItemWithOpeningStock(fields(QStringLiteral("Basmati")), QStringLiteral("grains"));
    // The first item of an empty table gets number 1. The queries below write that number out,
    // hence an ASSERT here.
    ASSERT_EQ(no, 1);
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT Price FROM Item WHERE Item_No = 1")), money("12.50"));
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT MRP FROM Item WHERE Item_No = 1")), money("15.99"));
    EXPECT_EQ(value(QStringLiteral("SELECT Packing FROM Item WHERE Item_No = 1")).toString(), QStringLiteral("50 Kg bag"));
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT OpeningStock FROM Item WHERE Item_No = 1")).toDouble(), 8);
    const int t = openingOf(no);
    // The opening entry has a fixed date of 1 January 1901, not the day of entry, which puts it
    // ahead of any present-day document in date order.
    EXPECT_EQ(value(QStringLiteral(R"(SELECT Date1 FROM "Transaction" WHERE T_ID = ?)"), {t}).toDate(), QDate(1901, 1, 1));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Production WHERE T_ID = ?"), {t}), 1);
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT Rate FROM Production WHERE T_ID = ?"), {t}), money("12.50"));
    // The amount is worked out from price and opening stock, 12.50 x 8 = 100.00, since ItemFields
    // is given no amount here.
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT Amount FROM Production WHERE T_ID = ?"), {t}), money("100.00"));
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Quantity FROM Production WHERE T_ID = ?"), {t}).toDouble(), 8);
    // Kg is the item's primary unit, so the quantity in that unit equals the one entered.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT PQuantity FROM Production WHERE T_ID = ?"), {t}).toDouble(), 8);
    EXPECT_EQ(value(QStringLiteral("SELECT Description FROM Production WHERE T_ID = ?"), {t}).toString(), QStringLiteral("Brand X"));
    EXPECT_EQ(value(QStringLiteral("SELECT Unit FROM Production WHERE T_ID = ?"), {t}).toString(), QStringLiteral("Kg"));
    EXPECT_EQ(value(QStringLiteral("SELECT Batch FROM Production WHERE T_ID = ?"), {t}).toInt(), 0);
    // The opening line has serial number 0, while the lines that the StockLines tests add are
    // numbered from 1.
    EXPECT_EQ(value(QStringLiteral("SELECT SN FROM Production WHERE T_ID = ?"), {t}).toInt(), 0);

    // Changing the stock rewrites the same line.
    ItemFields f = fields(QStringLiteral("Basmati"));
    f.openingStock = 10;
    ASSERT_TRUE(modTransaction::UpdateItemWithOpeningStock(no, QStringLiteral("Grains"), f));
    // The same T_ID as before: the entry is updated in place, not deleted and made again, and its
    // amount follows the new stock, 12.50 x 10 = 125.00.
    EXPECT_EQ(openingOf(no), t);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Quantity FROM Production WHERE T_ID = ?"), {t}).toDouble(), 10);
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT Amount FROM Production WHERE T_ID = ?"), {t}), money("125.00"));
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT OpeningStock FROM Item WHERE Item_No = ?"), {no}).toDouble(), 10);
    // Every item has a stock line, also with no opening stock.
    const int zero = modTransaction::AddItemWithOpeningStock(fields(QStringLiteral("Empty"), money("3"), 0), QStringLiteral("Grains"));
    // The line is needed even for a stock of 0, because UpdateItemWithOpeningStock returns false
    // for an item that has none; without it, stock could not be entered later.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Production WHERE Item_No = ?"), {zero}), 1);
}

// Goes through the refusals in turn: no group at all, an unknown group, a name in use, and a stock
// line the database rejects. Each gives -1 with its reason in ErrorText and leaves no row behind.
TEST_F(Items, RefusedNewItemLeavesNothing)
{
    EXPECT_EQ(modTransaction::AddItemWithOpeningStock(fields(QStringLiteral("Rice")), QStringLiteral("General")), -1);
    // With an empty group table the message is "No Group"; once a group exists, an unknown name
    // gives "No Such Group".
    EXPECT_EQ(modTransaction::ErrorText(), QStringLiteral("No Group"));
    itemGroup(QStringLiteral("General"));
    EXPECT_EQ(modTransaction::AddItemWithOpeningStock(fields(QStringLiteral("Rice")), QStringLiteral("Pulses")), -1);
    EXPECT_EQ(modTransaction::ErrorText(), QStringLiteral("No Such Group"));
    // The number is 1, so the two refusals before it used none up.
    ASSERT_EQ(modTransaction::AddItemWithOpeningStock(fields(QStringLiteral("Rice")), QStringLiteral("General")), 1);
    // Counted after the one good item, so that the same three figures serve as the mark for both
    // refusals that follow.
    const qint64 items = allRows("Item"), trans = allRows("\"Transaction\""), lines = allRows("Production");
    // "RICE" counts as a duplicate of "Rice": names in use are compared without regard to letter
    // case.
    EXPECT_EQ(modTransaction::AddItemWithOpeningStock(fields(QStringLiteral("RICE")), QStringLiteral("General")), -1);
    EXPECT_EQ(modTransaction::ErrorText(), QStringLiteral("Duplicate Name"));
    // The opening-stock line refused: no item without its line.
    db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Production BEGIN SELECT RAISE(ABORT, 'no lines today'); END"));
    // The trigger blocks only inserts into Production, so the Item and Transaction rows could be
    // stored by themselves. The unchanged counts below show that item, entry and line are stored
    // together or not at all.
    EXPECT_EQ(modTransaction::AddItemWithOpeningStock(fields(QStringLiteral("Wheat")), QStringLiteral("General")), -1);
    // The text raised inside the database reaches the caller. It is searched for, not compared
    // whole, so that words put around it do not matter.
    EXPECT_TRUE(modTransaction::ErrorText().contains(QStringLiteral("no lines today")));
    EXPECT_EQ(allRows("Item"), items);
    EXPECT_EQ(allRows("\"Transaction\""), trans);
    EXPECT_EQ(allRows("Production"), lines);
    EXPECT_EQ(modInventory::GetItemNo(QStringLiteral("Wheat")), -1);
}

// The opening stock is kept twice, in Item.OpeningStock and in the Production line. If one changed
// without the other, the item and its stock would disagree, so a failed update must leave both as
// they were.
TEST_F(Items, AnItemUpdateNeverLeavesRowAndOpeningLineApart)
{
    itemGroup();
    const int no = modTransaction::AddItemWithOpeningStock(fields(QStringLiteral("Rice")), QStringLiteral("General"));
    ItemFields f = fields(QStringLiteral("Rice"));
    f.openingStock = 20;
    // Only updates of Production are blocked. The change to the Item row would succeed alone, so
    // the 8 read below, not 20, shows that it was not kept.
    db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Production BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_FALSE(modTransaction::UpdateItemWithOpeningStock(no, QStringLiteral("General"), f));
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT OpeningStock FROM Item WHERE Item_No = ?"), {no}).toDouble(), 8);
    // Dropped before the next case, so that its refusal can come only from the missing line.
    db().execute(QStringLiteral("DROP TRIGGER refuse"));
    // Without an opening-stock entry: false, unchanged.
    db().execute(QStringLiteral("DELETE FROM Production WHERE Item_No = ?"), {no});
    EXPECT_FALSE(modTransaction::UpdateItemWithOpeningStock(no, QStringLiteral("General"), f));
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT OpeningStock FROM Item WHERE Item_No = ?"), {no}).toDouble(), 8);
    // An SQL UPDATE that matches no row is not an error in itself, so an unknown item number has
    // to be noticed and reported by UpdateItemRecord.
    EXPECT_FALSE(modInventory::UpdateItemRecord(999, 1, f));
    EXPECT_FALSE(modInventory::ErrorText().isEmpty());
    // An update may give an item the name of another.
    modTransaction::AddItemWithOpeningStock(fields(QStringLiteral("Wheat")), QStringLiteral("General"));
    // The check for a name in use belongs to adding. After this update two items are called
    // "Wheat", so code that looks items up by name cannot count on names being unique.
    EXPECT_TRUE(modInventory::UpdateItemRecord(no, 1, fields(QStringLiteral("Wheat"))));
}

// New numbers come from the largest in the table, not from the first gap, and must fit a signed
// 16-bit integer.
TEST_F(Items, NumbersAreTheLargestPlusOneAndStopAt32767)
{
    itemGroup();
    db().execute(QStringLiteral("INSERT INTO Item (Item_No, Name) VALUES (40, 'Forty')"));
    // 40 is the largest number, so the next is 41, although 1 to 39 are free.
    EXPECT_EQ(modInventory::AddItemRecord(fields(QStringLiteral("A")), 1), 41);
    db().execute(QStringLiteral("INSERT INTO Item (Item_No, Name) VALUES (32767, 'Last')"));
    const qint64 trans = allRows("\"Transaction\"");
    // The next number would be 32768, so the item is refused, though many smaller numbers are
    // unused.
    EXPECT_EQ(modTransaction::AddItemWithOpeningStock(fields(QStringLiteral("B")), QStringLiteral("General")), -1);
    EXPECT_TRUE(modTransaction::ErrorText().startsWith(QStringLiteral("Overflow")));
    // The refused item leaves no opening-stock transaction either.
    EXPECT_EQ(allRows("\"Transaction\""), trans);

    db().execute(QStringLiteral("INSERT INTO ItemGroup (ID, Name) VALUES (32767, 'Last')"));
    // Groups are numbered by the same rule and stop at the same limit.
    EXPECT_EQ(modInventory::AddItemGroup(QStringLiteral("More")), -1);
    EXPECT_TRUE(modInventory::ErrorText().startsWith(QStringLiteral("Overflow")));
}

// Adding groups and finding them by name and by ID, with the message each failed lookup leaves.
TEST_F(Items, ItemGroups)
{
    EXPECT_EQ(modInventory::GetItemGroupId(QStringLiteral("Any")), -1);
    EXPECT_EQ(modInventory::ErrorText(), QStringLiteral("No Group"));
    EXPECT_EQ(modInventory::AddItemGroup(QStringLiteral("Spices")), 1);
    EXPECT_EQ(modInventory::AddItemGroup(QStringLiteral("Spices")), 2); // names may repeat
    // Two groups now have this name; the lookup ignores letter case and gives the lower ID.
    EXPECT_EQ(modInventory::GetItemGroupId(QStringLiteral("SPICES")), 1);
    EXPECT_EQ(modInventory::GetItemGroupId(QStringLiteral("Oils")), -1);
    EXPECT_EQ(modInventory::ErrorText(), QStringLiteral("No Such Group"));
    EXPECT_EQ(modInventory::AddItemGroup(QStringLiteral("Farmer's Choice")), 3);
    // An apostrophe in a name must not end the text in the lookup, and letter case is ignored here
    // as well.
    EXPECT_EQ(modInventory::GetItemGroupId(QStringLiteral("farmer's choice")), 3);
    EXPECT_EQ(modInventory::GetItemGroupName(3), QStringLiteral("Farmer's Choice"));
    // ErrorText keeps the text of an earlier failure, "No Such Group" here. Clearing it proves
    // that the next message comes from the call under test.
    modInventory::ErrorText().clear();
    // A failed name lookup answers with the text "-1", not an empty string, so callers must
    // compare with that before they show the result.
    EXPECT_EQ(modInventory::GetItemGroupName(9), QStringLiteral("-1"));
    EXPECT_EQ(modInventory::ErrorText(), QStringLiteral("No Such ID"));
}

// Checks what each item lookup gives for a match, for no match and for NULL columns. The failure
// values differ from one function to another, so a change to any of them affects how its callers
// test the result.
TEST_F(Items, LookUps)
{
    // Unlike the group lookup, a search for an item name that finds nothing sets no error text: -1
    // is an ordinary answer here, not a failure.
    EXPECT_EQ(modInventory::GetItemNo(QStringLiteral("Rice")), -1); // empty table
    EXPECT_TRUE(modInventory::ErrorText().isEmpty());
    itemGroup();
    // The name holds one apostrophe and then two in a row, so a lookup that mishandles quotes
    // would miss it or fail.
    ItemFields f = fields(QStringLiteral("Farmer's Pride 5'' Jar"));
    f.tax = 3;
    const int jar = modTransaction::AddItemWithOpeningStock(f, QStringLiteral("General"));
    const int plain = modTransaction::AddItemWithOpeningStock(fields(QStringLiteral("Plain")), QStringLiteral("General"));
    EXPECT_EQ(modInventory::GetItemNo(QStringLiteral("farmer's pride 5'' jar")), jar);
    // The whole name has to match; the beginning of "Plain" does not find it.
    EXPECT_EQ(modInventory::GetItemNo(QStringLiteral("Plai")), -1);
    EXPECT_TRUE(modInventory::ErrorText().isEmpty());
    // The caller reads further columns of the item found.
    ASSERT_EQ(modInventory::GetItemName(jar), f.name);
    // GetItemName leaves the shared tblItem recordset on the row it found. The column must be read
    // before another lookup can move that recordset.
    EXPECT_EQ(DataEnv().rs(QStringLiteral("tblItem")).value(u"Packing").toString(), QStringLiteral("50 Kg bag"));

    EXPECT_EQ(modInventory::GetItemName(999), QStringLiteral("-1"));
    EXPECT_EQ(modInventory::ErrorText(), QStringLiteral("No Such ID"));
    EXPECT_EQ(modInventory::GetItemTaxId(jar), 3);
    // Needed because -1 is also the answer for an unknown item: an empty text after the call is
    // what marks the item as found but without tax.
    modInventory::ErrorText().clear();
    EXPECT_EQ(modInventory::GetItemTaxId(plain), -1); // stored without tax
    EXPECT_TRUE(modInventory::ErrorText().isEmpty());
    EXPECT_EQ(modInventory::GetItemTaxId(999), -1);
    EXPECT_EQ(modInventory::ErrorText(), QStringLiteral("No Such ID"));
    EXPECT_EQ(modInventory::GetItemDescLabel(jar), QStringLiteral("Lot"));
    EXPECT_EQ(modInventory::GetItemDescLabel(999), QString());

    EXPECT_EQ(modInventory::GetItemOpeningStockPrice(QStringLiteral("Plain")), money("11.25"));
    EXPECT_EQ(modInventory::GetItemClosingStockPrice(QStringLiteral("Plain")), money("13.75"));
    // An unknown name gives minus one rupee, while a known item whose price is NULL gives zero, as
    // checked below.
    EXPECT_EQ(modInventory::GetItemClosingStockPrice(QStringLiteral("Nothing")), Currency::fromRupees(-1));
    db().execute(QStringLiteral("UPDATE Item SET OpenStockPrice = NULL, DescLabel = NULL, Tax = NULL WHERE Item_No = ?"), {plain});
    // The row was changed by direct SQL and not through modInventory, so refresh() comes before
    // the lookups read it.
    refresh();
    EXPECT_EQ(modInventory::GetItemOpeningStockPrice(QStringLiteral("Plain")), Currency());
    EXPECT_EQ(modInventory::GetItemDescLabel(plain), QString());
    // A NULL tax reads as 0, which differs from the -1 stored for an item without tax.
    EXPECT_EQ(modInventory::GetItemTaxId(plain), 0);
}

// A batch name belongs to one item: the same name on another item is a different batch. Where no
// batch fits, the ID is 0 and the name of ID 0 is empty.
TEST_F(Items, BatchesAreTheLineItemsOwn)
{
    const int rice = item(QStringLiteral("Rice")), dal = item(QStringLiteral("Dal"));
    EXPECT_EQ(modInventory::GetBatchId(rice, QStringLiteral("B-1")), 0); // no batch at all
    EXPECT_EQ(modInventory::GetBatchName(0), QString());
    // Batch 1 is Dal's "B-1", batch 2 is Rice's "b-1" and batch 3 is Rice's "Lot'7"; the doubled
    // quote is SQL for one apostrophe.
    db().execute(QStringLiteral("INSERT INTO Batch (ID, ItemId, Name) VALUES (1, ?, 'B-1'), (2, ?, 'b-1'), (3, ?, 'Lot''7')"),
                 {dal, rice, rice});
    refresh();
    // Batch 1 has the exact spelling but belongs to Dal. Rice's own "b-1" is found instead, since
    // the item must match and letter case does not count.
    EXPECT_EQ(modInventory::GetBatchId(rice, QStringLiteral("B-1")), 2);
    EXPECT_EQ(modInventory::GetBatchId(dal, QStringLiteral("B-1")), 1);
    EXPECT_EQ(modInventory::GetBatchId(rice, QStringLiteral("lot'7")), 3);
    EXPECT_EQ(modInventory::GetBatchId(dal, QStringLiteral("Lot'7")), 0); // another item's batch
    EXPECT_EQ(modInventory::GetBatchId(rice, QStringLiteral("B-9")), 0);
    // A name of blanks only counts as no batch.
    EXPECT_EQ(modInventory::GetBatchId(rice, QStringLiteral("  ")), 0);
    EXPECT_EQ(modInventory::GetBatchName(3), QStringLiteral("Lot'7"));
    EXPECT_EQ(modInventory::GetBatchName(0), QString());
    // -1 can stand in a stock line's Batch column (see ValuesAreStoredAsGiven), so its name has to
    // come out empty too.
    EXPECT_EQ(modInventory::GetBatchName(-1), QString());
}

TEST_F(Items, AttributeConfiguration)
{
    const int rice = item(QStringLiteral("Rice"));
    // An item without attributes gives an open recordset with no rows, so a caller can go through
    // it like any other.
    auto none = modInventory::OpenItemAttributeConfig(rice);
    ASSERT_TRUE(none->isOpen());
    EXPECT_EQ(none->RecordCount(), 0);
    db().execute(QStringLiteral("INSERT INTO Attributes (ID, Name) VALUES (1, 'Colour'), (2, 'Size')"));
    // The third row names attribute 99, which has no row in Attributes.
    db().execute(QStringLiteral("INSERT INTO ItemConfig (Item_No, LOVRequired, LOVID, ColumnName, AttributeID) "
                                "VALUES (?, 0, 0, 'Field3', 1), (?, 1, 4, 'Field7', 2), (?, 0, 0, 'Field9', 99)"),
                 {rice, rice, rice});
    auto two = modInventory::OpenItemAttributeConfig(rice);
    ASSERT_EQ(two->RecordCount(), 2); // the one whose attribute is gone is left out
    // The search starts from the first row, so finding "Size" does not depend on where the count
    // left the recordset.
    two->MoveFirst();
    // Name comes from Attributes, while ColumnName and LOVID come from ItemConfig: one row of the
    // result joins both.
    EXPECT_TRUE(two->Find(u"Name", QStringLiteral("Size")));
    EXPECT_EQ(two->value(u"ColumnName").toString(), QStringLiteral("Field7"));
    EXPECT_EQ(two->value(u"LOVID").toInt(), 4);
}

// Fixture for single stock lines: each test gets one purchase transaction, `tid`, and writes lines
// to it directly through modInventory. The helpers find a line by SN alone, so a test that uses
// them must give each line in a table its own SN.
class StockLines : public PostingTest {
protected:
    int tid = 0;
    void SetUp() override
    {
        // The base class goes first, because transaction() writes into the company that it opens.
        PostingTest::SetUp();
        tid = transaction(TransTypeCode::Purchase);
    }
    static double column(const char* table, const char* col, int sn)
    {
        // Table and column names cannot be bound as SQL parameters, so they are put into the text;
        // the serial number is bound.
        return value(QStringLiteral("SELECT %1 FROM %2 WHERE SN = ?").arg(QLatin1String(col), QLatin1String(table)), {sn}).toDouble();
    }
    // Read as Currency, which is exact to four decimals, so rates can be compared with EXPECT_EQ
    // where quantities need a comparison of doubles.
    static Currency pRate(const char* table, int sn)
    {
        return moneyOf(QStringLiteral("SELECT PRate FROM %1 WHERE SN = ?").arg(QLatin1String(table)), {sn});
    }
};

// The quantity in the primary unit is (quantity + free) x conversion, and its rate spreads the
// price paid over all those goods: rate x quantity / PQuantity. For 2 Bags and 1 free at 1000 that
// is 3 x 50 = 150 Kg and 2000 / 150 = 13.3333.
TEST_F(StockLines, QuantityAndRateGoToThePrimaryUnit)
{
    const int kg = item(QStringLiteral("Sugar"), QStringLiteral("Kg"), QStringLiteral("Bag"), 50);
    const int loose = item(QStringLiteral("Loose"), QString(), QString(), 0); // no units at all
    // The second alternative repeats the name of the primary unit: choosing it would turn 12 Kg
    // into 84. The third is empty with factor 0: matching an empty unit to it would make the
    // quantity 0.
    db().execute(QStringLiteral("UPDATE Item SET AltUnit2 = 'Kg', ConvUnit2 = 7, AltUnit3 = '', ConvUnit3 = 0 WHERE Item_No = ?"), {kg});
    // The rows with no goods at all expect a rate of 0, so the division by a zero quantity has to
    // be avoided.
    const struct {
        int item;
        const char* unit;
        const char* rate;
        double quantity, free;
        double pQuantity;
        const char* pRate;
    } cases[] = {
        {kg, "Bag", "1000", 2, 1, 150, "13.3333"},   // alternative unit with free goods
        {kg, "Kg", "50", 10, 2, 12, "41.6667"},      // primary unit wins over an alternative of the same name
        {kg, "Kg", "50", 0, 0, 0, "0"},              // nothing at all
        {kg, "Bag", "50", 0, 0, 0, "0"},
        {kg, "bag", "10", 3, 0, 3, "10"},            // letter case differs: unconverted
        {kg, "Quintal", "10", 3, 1, 4, "7.5"},       // none of its units: unconverted
        {kg, "", "20", 4, 0, 4, "20"},               // empty unit: the primary unit, never the unused third
        {loose, "", "9.99", 5, 0, 5, "9.99"},        // no units at all: still counted
        {kg, "Kg", "0.0001", 1, 1, 2, "0"},          // half a ten-thousandth: to the even 0
        {kg, "Kg", "0.0003", 1, 1, 2, "0.0002"},     // one and a half: to the even 2
    };
    // Counts the cases from 1 and is also the SN of their lines, so a failure message leads
    // straight to its row in the table.
    int sn = 0;
    for (const auto& c : cases) {
        ++sn;
        ASSERT_TRUE(modInventory::AddProductionLine(c.item, QString::fromLatin1(c.unit), {}, tid, money(c.rate), c.quantity,
                                                    Currency(), c.free, 0, sn))
            << sn << modInventory::ErrorText().toStdString();
        ASSERT_TRUE(modInventory::AddConsumptionLine(c.item, QString::fromLatin1(c.unit), {}, tid, money(c.rate), c.quantity,
                                                     Currency(), c.free, 0, sn));
        for (const char* table : {"Production", "Consumption"}) {
            EXPECT_DOUBLE_EQ(column(table, "PQuantity", sn), c.pQuantity) << table << " case " << sn;
            EXPECT_EQ(pRate(table, sn), money(c.pRate)) << table << " case " << sn;
            // The quantity, free goods, rate and unit stay as entered; the converted figures are
            // kept beside them, not in their place.
            EXPECT_DOUBLE_EQ(column(table, "Quantity", sn), c.quantity);
            EXPECT_DOUBLE_EQ(column(table, "Free", sn), c.free);
            EXPECT_EQ(moneyOf(QStringLiteral("SELECT Rate FROM %1 WHERE SN = ?").arg(QLatin1String(table)), {sn}), money(c.rate));
            EXPECT_EQ(value(QStringLiteral("SELECT Unit FROM %1 WHERE SN = ?").arg(QLatin1String(table)), {sn}).toString(),
                      QString::fromLatin1(c.unit));
        }
    }
}

TEST_F(StockLines, ValuesAreStoredAsGiven)
{
    const int kg = item(QStringLiteral("Sugar"));
    // At 300 characters the text is longer than Consumption keeps: goods out cut it to 250, while
    // goods in store it whole.
    const QString text(300, u'd');
    ASSERT_TRUE(modInventory::AddProductionLine(kg, QStringLiteral("Kg"), text, tid, money("5.5"), 2, money("11.01"), 0, 7, 1));
    ASSERT_TRUE(modInventory::AddConsumptionLine(kg, QStringLiteral("Kg"), text, tid, money("5.5"), 2, money("11.01"), 0, -1, 1));
    EXPECT_EQ(value(QStringLiteral("SELECT length(Description) FROM Production WHERE T_ID = ? AND SN = 1"), {tid}).toInt(), 300);
    EXPECT_EQ(value(QStringLiteral("SELECT length(Description) FROM Consumption WHERE T_ID = ?"), {tid}).toInt(), 250);
    // 2 x 5.5 is 11.00, so 11.01 shows that the amount is stored as passed in and not worked out
    // again.
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT Amount FROM Consumption WHERE T_ID = ?"), {tid}), money("11.01"));
    EXPECT_EQ(value(QStringLiteral("SELECT Batch FROM Production WHERE T_ID = ? AND SN = 1"), {tid}).toInt(), 7);
    EXPECT_EQ(value(QStringLiteral("SELECT Batch FROM Consumption WHERE T_ID = ?"), {tid}).toInt(), -1);
}

// Each case must fail for goods in and goods out alike, with a reason given and no row stored.
TEST_F(StockLines, RefusedLinesStoreNothing)
{
    const int kg = item(QStringLiteral("Sugar"), QStringLiteral("Kg"), QStringLiteral("Bag"), 50);
    // Bag is now a unit of the item without a factor, so its lines are refused, whereas a unit the
    // item does not have is stored unconverted. Kg needs no factor, so the cases in Kg fail by
    // their attributes alone.
    db().execute(QStringLiteral("UPDATE Item SET ConvUnit1 = NULL WHERE Item_No = ?"), {kg});
    LineAttributeList tooMany; // one more than a line can hold
    // std::min gives the extra entry the last column again, so that no entry names a column beyond
    // the limit.
    for (int i = 1; i <= kMaxLineAttributes + 1; ++i)
        tooMany.push_back({{}, {}, QStringLiteral("x"), QStringLiteral("Field%1").arg(std::min(i, kMaxLineAttributes))});
    // The column name begins with a valid one but goes on; it has to be refused as a whole.
    const LineAttributeList injected{{{}, {}, QStringLiteral("Red"), QStringLiteral("Field1; DROP TABLE Item")}};
    // SQLite ignores letter case in column names, so Field2 and field2 are one column, which
    // cannot take two values.
    const LineAttributeList twiceInOneColumn{{{}, {}, QStringLiteral("Red"), QStringLiteral("Field2")},
                                          {{}, {}, QStringLiteral("Blue"), QStringLiteral("field2")}};
    const struct {
        int item;
        const char* unit;
        LineAttributeList attributes;
    } cases[] = {{999, "Kg", {}}, {kg, "Bag", {}}, {kg, "Kg", tooMany}, {kg, "Kg", injected}, {kg, "Kg", twiceInOneColumn}};
    for (const auto& c : cases) {
        // Cleared for each case, so that a reason left by the one before cannot pass for this
        // one's.
        modInventory::ErrorText().clear();
        EXPECT_FALSE(modInventory::AddConsumptionLine(c.item, QString::fromLatin1(c.unit), {}, tid, money("1"), 1, {}, 0, 0, 1, c.attributes));
        EXPECT_FALSE(modInventory::AddProductionLine(c.item, QString::fromLatin1(c.unit), {}, tid, money("1"), 1, {}, 0, 0, 1, c.attributes));
        EXPECT_FALSE(modInventory::ErrorText().isEmpty());
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Consumption WHERE T_ID = ?"), {tid}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Production WHERE T_ID = ?"), {tid}), 0);
    EXPECT_EQ(allRows("Item"), 1);
}

// Quantity, free quantity and their sum in the primary unit must each stay below 10^18 in size,
// whichever function writes the line. The refusal names the figure that went over.
TEST_F(StockLines, EveryWriterKeepsQuantitiesBelowTheLimit)
{
    const int kg = item(QStringLiteral("Sugar"), QStringLiteral("Kg"), QStringLiteral("Bag"), 50);
    ASSERT_TRUE(modInventory::AddProductionLine(kg, QStringLiteral("Kg"), {}, tid, {}, 1, {}, 0, 0, 1)); // to rewrite
    // Doubles just below 10^18 lie 128 apart, so the first case is 10^18 - 128. For bags the
    // factor decides: 1.9e16 x 50 = 9.5e17 is stored, 2e16 x 50 = 1e18 is refused. In the last
    // case each 6e17 is allowed alone, but together they make 1.2e18.
    const struct {
        const char* unit;
        double quantity, free;
        const char* refusal; // what the limit is said of; nullptr: stored
    } cases[] = {
        {"Kg", 999999999999999872.0, 0, nullptr}, // the largest double below 10^18
        {"Kg", 1e18, 0, "quantity"},
        {"Kg", -1e18, 0, "quantity"},
        {"Kg", 1, 1e18, "free quantity"},
        {"Kg", 1, -1e20, "free quantity"},
        {"Bag", 1.9e16, 0, nullptr},                                  // 9.5e17 Kg
        {"Bag", 2e16, 0, "quantity in the item's primary unit"},     // 1e18 Kg
        {"Kg", 6e17, 6e17, "quantity in the item's primary unit"},   // the two together
    };
    // Takes the full rows and not their count, since a rewrite that went through by mistake would
    // change a line without adding one.
    const auto stockLines = [] {
        return rowsOf(db(), QStringLiteral("SELECT * FROM Production")) + rowsOf(db(), QStringLiteral("SELECT * FROM Consumption"));
    };
    using Writer = std::function<bool(const QString&, double, double)>;
    // Gives the three functions one signature so that the same cases run through each. The first
    // two add lines with SN 2; the third rewrites the line stored above with SN 1.
    const std::pair<const char*, Writer> writers[] = {
        {"goods in", [&](const QString& u, double q, double f) { return modInventory::AddProductionLine(kg, u, {}, tid, {}, q, {}, f, 0, 2); }},
        {"goods out", [&](const QString& u, double q, double f) { return modInventory::AddConsumptionLine(kg, u, {}, tid, {}, q, {}, f, 0, 2); }},
        {"opening line rewritten", [&](const QString& u, double q, double f) {
             return modInventory::UpdateProductionLine(kg, u, {}, tid, {}, q, {}, f, 0, 1);
         }},
    };
    for (const auto& [what, write] : writers)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(what) + " " + c.unit + " " + std::to_string(c.quantity) + " + " + std::to_string(c.free));
            // Taken anew for each case, because the accepted ones change the tables.
            const QStringList before = stockLines();
            const bool stored = write(QString::fromLatin1(c.unit), c.quantity, c.free);
            if (!c.refusal) {
                EXPECT_TRUE(stored) << modInventory::ErrorText().toStdString();
                continue;
            }
            EXPECT_FALSE(stored);
            EXPECT_EQ(modInventory::ErrorText(), QuantityRangeMessage(QString::fromLatin1(c.refusal)));
            EXPECT_EQ(stockLines(), before);
        }
}

// In each attribute the third text is the value and the fourth the column it goes to; columns that
// no attribute names stay NULL.
TEST_F(StockLines, AttributeValuesGoToTheColumnsTheyName)
{
    const int kg = item(QStringLiteral("Shirt"));
    // "field30" in small letters still reaches the column Field30.
    const LineAttributeList colourAndSize{{QStringLiteral("Colour"), QStringLiteral("0"), QStringLiteral("Blue"), QStringLiteral("Field3")},
                                       {QStringLiteral("Size"), QStringLiteral("1"), QStringLiteral("XL"), QStringLiteral("field30")}};
    ASSERT_TRUE(modInventory::AddConsumptionLine(kg, {}, {}, tid, {}, 1, {}, 0, 0, 1, colourAndSize));
    ASSERT_TRUE(modInventory::AddConsumptionLine(kg, {}, {}, tid, {}, 1, {}, 0, 0, 2));
    ASSERT_TRUE(modInventory::AddProductionLine(kg, {}, {}, tid, {}, 1, {}, 0, 0, 3, {}));
    EXPECT_EQ(value(QStringLiteral("SELECT Field3 FROM Consumption WHERE SN = 1")).toString(), QStringLiteral("Blue"));
    EXPECT_EQ(value(QStringLiteral("SELECT Field30 FROM Consumption WHERE SN = 1")).toString(), QStringLiteral("XL"));
    // coalesce gives NULL only if all its columns are NULL, so this also rules out empty strings
    // stored in their place.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Consumption WHERE SN = 2 AND coalesce(Field3, Field30, Field1) IS NULL")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Production WHERE SN = 3 AND coalesce(Field3, Field30) IS NULL")), 1);
}

TEST_F(StockLines, OpeningLineRewriteNeedsALine)
{
    const int kg = item(QStringLiteral("Sugar"));
    // The transaction has no line with SN 0. The update would change nothing, and that must come
    // back as a failure with a reason.
    EXPECT_FALSE(modInventory::UpdateProductionLine(kg, QStringLiteral("Kg"), {}, tid, {}, 1, {}, 0, 0, 0));
    EXPECT_FALSE(modInventory::ErrorText().isEmpty());
}

// Needs no transaction from the fixture, since each entry makes its own along with its line.
class StockEntries : public PostingTest {};

// Checks refused entries first, then one entry of goods in and one of goods out, and last an entry
// whose line fails after valid input.
TEST_F(StockEntries, SingleItemEntries)
{
    item(QStringLiteral("Sugar"), QStringLiteral("Kg"), QStringLiteral("Bag"), 50);
    const qint64 trans = allRows("\"Transaction\"");
    EXPECT_FALSE(modTransaction::SaveConsumptionEntry(QDate(2026, 5, 5), QStringLiteral("Salt"), QStringLiteral("Kg"), {},
                                                      money("1"), 1, money("1"), 0, QStringLiteral("0"), 0));
    EXPECT_FALSE(modTransaction::SaveProductionEntry(QDate(2026, 5, 5), QStringLiteral("Salt"), QStringLiteral("Kg"), {},
                                                     money("1"), 1, money("1"), 0, 0));
    // Goods out take the batch as text: "B-1" is refused here, while "12" is stored as the number
    // 12 further down. Goods in take a number.
    EXPECT_FALSE(modTransaction::SaveConsumptionEntry(QDate(2026, 5, 5), QStringLiteral("Sugar"), QStringLiteral("Kg"), {},
                                                      money("1"), 1, money("1"), 0, QStringLiteral("B-1"), 0));
    EXPECT_EQ(allRows("\"Transaction\""), trans);

    // The item is found as "sugar" too. The description passed here is not kept: the stored one is
    // empty, as checked below.
    ASSERT_TRUE(modTransaction::SaveProductionEntry(QDate(2026, 5, 5), QStringLiteral("sugar"), QStringLiteral("Bag"),
                                                    QStringLiteral("ignored"), money("1500"), 2, money("3000"), 4, 0));
    // The entry gives back only true or false, so its transaction is found as the one with the
    // highest T_ID.
    const int p = value(QStringLiteral(R"(SELECT max(T_ID) FROM "Transaction")")).toInt();
    EXPECT_EQ(value(QStringLiteral(R"(SELECT Trans_Type FROM "Transaction" WHERE T_ID = ?)"), {p}).toInt(), 6);
    EXPECT_EQ(value(QStringLiteral(R"(SELECT IDate FROM "Transaction" WHERE T_ID = ?)"), {p}).toDate(), QDate(2026, 5, 5));
    EXPECT_EQ(value(QStringLiteral("SELECT Description FROM Production WHERE T_ID = ?"), {p}).toString(), QString());
    // 2 Bags of 50 Kg make 100.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT PQuantity FROM Production WHERE T_ID = ?"), {p}).toDouble(), 100);
    EXPECT_EQ(value(QStringLiteral("SELECT Batch FROM Production WHERE T_ID = ?"), {p}).toInt(), 4);
    EXPECT_EQ(rowsOfDocument(p), 2); // no voucher row, no ledger lines

    ASSERT_TRUE(modTransaction::SaveConsumptionEntry(QDate(2026, 5, 6), QStringLiteral("Sugar"), QStringLiteral("Kg"),
                                                     QStringLiteral("to kitchen"), money("30"), 5, money("150"), 1,
                                                     QStringLiteral("12"), 0));
    const int c = value(QStringLiteral(R"(SELECT max(T_ID) FROM "Transaction")")).toInt();
    EXPECT_EQ(value(QStringLiteral(R"(SELECT Trans_Type FROM "Transaction" WHERE T_ID = ?)"), {c}).toInt(), 7);
    EXPECT_EQ(value(QStringLiteral("SELECT Description FROM Consumption WHERE T_ID = ?"), {c}).toString(), QStringLiteral("to kitchen"));
    EXPECT_EQ(value(QStringLiteral("SELECT Batch FROM Consumption WHERE T_ID = ?"), {c}).toInt(), 12);
    // 5 Kg and 1 free make 6, and the 150 paid for them gives a rate of 25 per Kg.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT PQuantity FROM Consumption WHERE T_ID = ?"), {c}).toDouble(), 6);
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT PRate FROM Consumption WHERE T_ID = ?"), {c}), money("25"));

    // A line that cannot be stored leaves no transaction behind.
    db().execute(QStringLiteral("UPDATE Item SET ConvUnit1 = NULL"));
    const qint64 now = allRows("\"Transaction\"");
    // The item and the date are valid; only the conversion of Bag fails, now that its factor is
    // NULL. The unchanged count shows that the transaction is not kept without its line.
    EXPECT_FALSE(modTransaction::SaveConsumptionEntry(QDate(2026, 5, 6), QStringLiteral("Sugar"), QStringLiteral("Bag"), {},
                                                      money("30"), 5, money("150"), 0, QStringLiteral("0"), 0));
    EXPECT_EQ(allRows("\"Transaction\""), now);
}
