// Batches, item attributes and the attribute values of bill lines without
// their windows: the batch save with its refusals and the batch list, the
// look-ups of attributes and lists of values, the attribute configuration of
// an item, the entries of the lists, a line's attributes, and the serial
// numbers of an item still in stock with the values they came in with.
#include "masters/inventory/batches.h"
#include "masters/inventory/inventorycommands.h"
#include "masters/inventory/itemattributes.h"
#include "masters/inventory/lineattributes.h"
#include "posting/posting_fixture.h"

#include <map>

namespace korvana::testing {
namespace {

// Drives the inventory functions directly on the fixture's database and checks each result twice
// where it can: by what the call returns and by the rows that plain SQL then reads. The helpers
// seed attributes and lists, print configuration rows as text and post stock lines as whole
// documents. Attributes and lists exist in a test only after names() has run, and an item's
// configuration must be saved before a line can load it. Steps within a test build on the rows
// left by earlier ones, so their order matters.
class AttributesTest : public PostingTest {
protected:
    // Overriding SetUp replaces the base version, so PostingTest's own must be called, and it
    // comes first so that the registration runs on a finished fixture.
    void SetUp() override
    {
        PostingTest::SetUp();
        RegisterInventoryCommands();
    }
    // Attributes and lists of values; the first list is not the one items use.
    static void names()
    {
        // The IDs are given explicitly because tests compare against them. The doubled quote is
        // one apostrophe in SQL, so the third name is stored as Model's Year and exercises names
        // that contain a quote.
        db().execute(QStringLiteral("INSERT INTO Attributes (ID, Name) VALUES (1, 'IMEI'), (2, 'Colour'), (3, 'Model''s Year')"));
        db().execute(QStringLiteral("INSERT INTO LOVCode (LOVID, Name) VALUES (1, 'Sizes'), (2, 'Colours')"));
        db().execute(QStringLiteral("INSERT INTO LOVData (LOVID, Code, Meaning) VALUES "
                                    "(1, 'S', 'Small'), (1, 'L', 'Large'), (2, 'B', 'Black'), (2, 'W', 'White')"));
        // The rows above went in by plain SQL, so the refresh has to follow them and precede the
        // first look-up.
        refresh();
    }
    // Gives one string per row with the columns joined by a bar, in insertion order: Field2|2|1|2
    // is column Field2, attribute 2, a list required, list 2.
    static QStringList configRows(int itemNo)
    {
        return rowsOf(db(), QStringLiteral("SELECT ColumnName, AttributeID, LOVRequired, LOVID FROM ItemConfig "
                                           "WHERE Item_No = %1 ORDER BY rowid").arg(itemNo));
    }
    static AttributeSetting row(const char* attribute, const char* required, const char* lov = "")
    {
        return {QString::fromUtf8(attribute), QString::fromUtf8(required), QString::fromUtf8(lov)};
    }
    // One stock line of a new document of `type` (goods in or out by its table).
    static void stockLine(int type, bool in, int itemNo, const QString& description, double quantity,
                          const QString& unit = {})
    {
        // The line needs the transaction number of an open document, so the document is opened and
        // checked first and committed last. A failing ASSERT returns from this helper only: the
        // calling test is marked as failed but runs on with the stock line missing.
        modTransaction::DocumentSave doc(QDate(2026, 5, 4), QDate(2026, 5, 4), type);
        ASSERT_TRUE(doc.ok());
        // Goods in are written to Production and goods out to Consumption, chosen by the flag
        // alone. The caller must pass a flag that suits the document type, as nothing here
        // compares the two.
        const bool ok = in ? modInventory::AddProductionLine(itemNo, unit, description, doc.tid(), money("100"), quantity,
                                                             money("100"), 0, 0, 1)
                           : modInventory::AddConsumptionLine(itemNo, unit, description, doc.tid(), money("100"),
                                                              quantity, money("100"), 0, 0, 1);
        ASSERT_TRUE(ok) << modInventory::ErrorText().toStdString();
        ASSERT_TRUE(doc.commit());
    }
};

// ------------------------------------------------------------------ batches

TEST_F(AttributesTest, BatchesAreAddedOncePerItemAndNumber)
{
    const int rice = item(QStringLiteral("Rice"));
    const int dal = item(QStringLiteral("Dal"));
    using Field = BatchSaveResult::Field;
    struct Case {
        const char* item;
        const char* number;
        QString message;
        Field field;
        int id;
    };
    // The cases run in order on one database. "b-01" is refused because the row before it stored
    // "B-01" for Rice and case is ignored, while Dal may use the same number. Refusals return -1
    // and use up no ID, so the three saved batches get 1, 2 and 3.
    const Case cases[] = {
        {"", "B-01", QStringLiteral("Select Item from List"), Field::Item, -1},
        {"Rice", "   ", QStringLiteral("Batch No can't be Null"), Field::BatchNo, -1},
        {"Rice", "B-01", QStringLiteral("Batch No Added"), Field::None, 1},
        {"Rice", "b-01", QStringLiteral("Can't add batch. Batch with same no may be present"), Field::BatchNo, -1},
        {"Dal", "B-01", QStringLiteral("Batch No Added"), Field::None, 2},
        {"Rice", " B-02 ", QStringLiteral("Batch No Added"), Field::None, 3},
        {"Sago", "B-09", QStringLiteral("Select Item from List"), Field::Item, -1},
    };
    for (const Case& c : cases) {
        const BatchSaveResult r =
            SaveBatch({QString::fromLatin1(c.item), QString::fromLatin1(c.number), QDate(2027, 6, 30)});
        EXPECT_EQ(r.message, c.message) << c.item << " " << c.number;
        EXPECT_EQ(r.field, c.field) << c.number;
        EXPECT_EQ(r.id, c.id) << c.number;
    }
    // A number of blanks only is refused, yet the blanks around B-02 are stored as typed.
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT ID, ItemId, Name, Expiry FROM Batch ORDER BY ID")),
              (QStringList{QStringLiteral("1|%1|B-01|2027-06-30").arg(rice), QStringLiteral("2|%1|B-01|2027-06-30").arg(dal),
                           QStringLiteral("3|%1| B-02 |2027-06-30").arg(rice)}));
    // The bills find each item's own batch by its number.
    EXPECT_EQ(modInventory::GetBatchId(dal, QStringLiteral("B-01")), 2);
    // The default is a fixed date that does not depend on the day the test runs.
    EXPECT_EQ(DefaultBatchExpiry(), QDate(2007, 3, 17));

    // A batch whose item is gone is not listed.
    db().execute(QStringLiteral("INSERT INTO Batch (ID, ItemId, Name) VALUES (4, 99, 'Orphan')"));
    std::vector<QString> listed; // item, id, number, expiry
    // The list follows the batch IDs and is not grouped by item: Rice's second batch comes after
    // Dal's.
    for (const QVariantList& b : pagedRows(db(), BatchListQuery(), 2))
        listed.push_back(QStringLiteral("%1|%2|%3|%4").arg(b[0].toString()).arg(b[1].toInt()).arg(b[2].toString(), b[3].toDate().toString(Qt::ISODate)));
    EXPECT_EQ(listed, (std::vector<QString>{QStringLiteral("Rice|1|B-01|2027-06-30"), QStringLiteral("Dal|2|B-01|2027-06-30"),
                                            QStringLiteral("Rice|3| B-02 |2027-06-30")}));
    // Names come sorted, not in order of creation, since Rice was created first; it also appears
    // once despite its two batches.
    EXPECT_EQ(BatchItemNames(), (QStringList{QStringLiteral("Dal"), QStringLiteral("Rice")}));
}

// ------------------------------------------------------------- look-ups

TEST_F(AttributesTest, AttributesAndListsAreFoundByName)
{
    // These checks must come before names(), while the tables are still empty. An empty table and
    // an unknown name both give -1, so only the error text tells them apart.
    EXPECT_EQ(modLOV::GetAttributeId(QStringLiteral("IMEI")), -1);
    EXPECT_EQ(modLOV::ErrorText(), QStringLiteral("No Group"));
    EXPECT_EQ(modLOV::GetLOVId(QStringLiteral("Sizes")), -1);
    EXPECT_EQ(modLOV::ErrorText(), QStringLiteral("No Group"));
    names();
    // Names match regardless of case: "colour" finds Colour, ID 2.
    EXPECT_EQ(modLOV::GetAttributeId(QStringLiteral("colour")), 2);
    EXPECT_EQ(modLOV::GetAttributeId(QStringLiteral("Model's Year")), 3);
    EXPECT_EQ(modLOV::GetAttributeId(QStringLiteral("Weight")), -1);
    EXPECT_EQ(modLOV::ErrorText(), QStringLiteral("No Such Attribute"));
    EXPECT_EQ(modLOV::GetLOVId(QStringLiteral("Colours")), 2);
    EXPECT_EQ(modLOV::GetLOVId(QStringLiteral("Shapes")), -1);
    EXPECT_EQ(modLOV::ErrorText(), QStringLiteral("No Such LOV"));
    // The result holds the meanings, not the codes B and W, and an unknown list gives an empty
    // result.
    EXPECT_EQ(modLOV::GetLOVMeanings(2), (QStringList{QStringLiteral("Black"), QStringLiteral("White")}));
    EXPECT_TRUE(modLOV::GetLOVMeanings(7).isEmpty());
}

// --------------------------------------------------- attribute configuration

TEST_F(AttributesTest, AnItemsConfigurationIsSavedAsTheGridShowsIt)
{
    names();
    const int phone = item(QStringLiteral("Phone"));
    const int other = item(QStringLiteral("Other"));
    // A row of another item, written directly as attribute 1 in Field9. It must survive the saves
    // for the phone, which shows that a save replaces the rows of its own item only.
    db().execute(QStringLiteral("INSERT INTO ItemConfig VALUES (?, 0, 0, 'Field9', 1)"), {other});
    EXPECT_EQ(LoadItemAttributeConfig(phone)[0].attribute, QString());

    // The grid position gives the column: index 0 is stored as Field1 and index 29 as Field30.
    // Positions left blank produce no row.
    AttributeSettings grid;
    grid[0] = row("IMEI", "No", "Colours");  // "No" stores list 0 whatever the LOV cell says
    grid[1] = row("Colour", "Yes", "Colours");
    grid[2] = row("Model's Year", "Yes");     // "Yes" without a list: -1
    grid[4] = row("Colour", "");              // no Yes or No: not saved
    grid[6] = row("Weight", "No");            // an unknown attribute: -1
    grid[29] = row("IMEI", "Yes", "Shapes");  // an unknown list: -1
    ASSERT_TRUE(SaveItemAttributeConfig(phone, grid).saved);
    const QStringList saved{QStringLiteral("Field1|1|0|0"), QStringLiteral("Field2|2|1|2"), QStringLiteral("Field3|3|1|-1"),
                            QStringLiteral("Field7|-1|0|0"), QStringLiteral("Field30|1|1|-1")};
    EXPECT_EQ(configRows(phone), saved);
    // A save replaces the item's rows; if it only added to them, this second call would leave ten
    // rows instead of five.
    ASSERT_TRUE(SaveItemAttributeConfig(phone, grid).saved);
    EXPECT_EQ(configRows(phone), saved) << "saving again gives the same rows";
    EXPECT_EQ(configRows(other), QStringList{QStringLiteral("Field9|1|0|0")});

    // Loading turns the stored IDs back into names. A list ID of 0 or -1 has no name, so the list
    // cell comes back blank, even for IMEI in position 0, which was entered with Colours.
    const AttributeSettings shown = LoadItemAttributeConfig(phone);
    auto text = [](const AttributeSetting& s) { return s.attribute + u'|' + s.lovRequired + u'|' + s.lov; };
    EXPECT_EQ(text(shown[0]), QStringLiteral("IMEI|No|"));
    EXPECT_EQ(text(shown[1]), QStringLiteral("Colour|Yes|Colours"));
    EXPECT_EQ(text(shown[2]), QStringLiteral("Model's Year|Yes|"));
    EXPECT_EQ(text(shown[4]), QStringLiteral("||"));
    EXPECT_EQ(text(shown[6]), QStringLiteral("||")) << "its attribute does not exist";
    EXPECT_EQ(text(shown[29]), QStringLiteral("IMEI|Yes|"));

    // A deleted attribute's rows are not shown, and the next save drops them.
    db().execute(QStringLiteral("DELETE FROM Attributes WHERE ID = 3"));
    AttributeSettings again = LoadItemAttributeConfig(phone);
    EXPECT_EQ(again[2].attribute, QString());
    // Only what the load showed is written back. Position 2 lost its attribute and position 6
    // never had a known one, so both Field3 and Field7 disappear. Field30 was loaded as Yes with a
    // blank list and is stored as -1 again.
    ASSERT_TRUE(SaveItemAttributeConfig(phone, again).saved);
    EXPECT_EQ(configRows(phone), (QStringList{QStringLiteral("Field1|1|0|0"), QStringLiteral("Field2|2|1|2"),
                                              QStringLiteral("Field30|1|1|-1")}));
}

TEST_F(AttributesTest, AConfigurationSaveIsAllOrNothing)
{
    names();
    const int phone = item(QStringLiteral("Phone"));
    AttributeSettings grid;
    grid[0] = row("IMEI", "No");
    ASSERT_TRUE(SaveItemAttributeConfig(phone, grid).saved);

    grid[1] = row("Colour", "Yes", "Colours");
    grid[2] = row("IMEI", "No");
    // The insert fails at the third column, when the old row has been replaced and Field1 and
    // Field2 are already written. ABORT undoes only the failing statement, so finding the single
    // earlier row afterwards proves that the whole save was rolled back.
    db().execute(QStringLiteral(R"(CREATE TEMP TRIGGER full BEFORE INSERT ON ItemConfig WHEN NEW.ColumnName = 'Field3'
                                   BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END)"));
    const AttributeSaveResult r = SaveItemAttributeConfig(phone, grid);
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.message, QStringLiteral("The attributes could not be saved: database or disk is full"));
    EXPECT_EQ(configRows(phone), QStringList{QStringLiteral("Field1|1|0|0")}) << "the earlier rows stay";

    // Neither a missing item nor an item number that does not exist may write anything; the row
    // count below confirms it.
    EXPECT_FALSE(SaveItemAttributeConfig(std::nullopt, grid).saved);
    EXPECT_FALSE(SaveItemAttributeConfig(99, grid).saved);
    EXPECT_EQ(allRows("ItemConfig"), 1);
}

// ------------------------------------------------------- lists of values

TEST_F(AttributesTest, EntriesAreKnownByTheirText)
{
    names();
    // An empty optional means that no error occurred, not that an entry was added: the blank text
    // also returns it but leaves no row. The same text may be added twice.
    EXPECT_EQ(AddLOVEntry(2, QStringLiteral("Red")), std::nullopt);
    EXPECT_EQ(AddLOVEntry(2, QStringLiteral("Red")), std::nullopt);
    EXPECT_EQ(AddLOVEntry(2, QStringLiteral("   ")), std::nullopt);
    EXPECT_EQ(AddLOVEntry(2, QStringLiteral("Rani's Pink")), std::nullopt);
    EXPECT_EQ(modLOV::GetLOVMeanings(2), (QStringList{QStringLiteral("Black"), QStringLiteral("White"), QStringLiteral("Red"),
                                                      QStringLiteral("Red"), QStringLiteral("Rani's Pink")}));
    // Entries are matched by their meaning, so both Red rows change together. The code of an added
    // entry is its first text and stays as it was, which gives Red|Crimson.
    EXPECT_EQ(ModifyLOVEntry(2, QStringLiteral("Red"), QStringLiteral("Crimson")), std::nullopt);
    EXPECT_EQ(ModifyLOVEntry(2, QStringLiteral("Black"), QString()), std::nullopt) << "an empty text changes nothing";
    EXPECT_EQ(ModifyLOVEntry(2, QStringLiteral("Rani's Pink"), QStringLiteral("Rani")), std::nullopt);
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Code, Meaning FROM LOVData WHERE LOVID = 2 ORDER BY rowid")),
              (QStringList{QStringLiteral("B|Black"), QStringLiteral("W|White"), QStringLiteral("Red|Crimson"),
                           QStringLiteral("Red|Crimson"), QStringLiteral("Rani's Pink|Rani")}));
    // Deleting goes by the current meaning as well and removes both Crimson rows.
    EXPECT_EQ(DeleteLOVEntry(2, QStringLiteral("Crimson")), std::nullopt);
    EXPECT_EQ(modLOV::GetLOVMeanings(2), (QStringList{QStringLiteral("Black"), QStringLiteral("White"), QStringLiteral("Rani")}));
    EXPECT_EQ(modLOV::GetLOVMeanings(1).size(), 2) << "other lists are untouched";
}

// ------------------------------------------------------- a line's attributes

TEST_F(AttributesTest, ALinesAttributesFollowItsItem)
{
    names();
    const int phone = item(QStringLiteral("Phone"));
    const int shirt = item(QStringLiteral("Shirt"));
    AttributeSettings grid;
    grid[2] = row("Colour", "Yes", "Colours");
    grid[0] = row("IMEI", "No");
    ASSERT_TRUE(SaveItemAttributeConfig(phone, grid).saved);

    LineAttributes line;
    // A line that was never loaded counts -2, which keeps it distinct from a loaded item without
    // attributes, whose count is 0.
    EXPECT_EQ(line.count(), -2);
    EXPECT_TRUE(line.columnValues().empty());
    line.loadFor(phone);
    ASSERT_EQ(line.count(), 2);
    // Collected by name so that these checks do not depend on the order of the slots.
    std::map<QString, LineAttribute> byName;
    for (const LineAttribute& a : line.all())
        byName[a.name] = a;
    EXPECT_EQ(byName[QStringLiteral("Colour")].column, QStringLiteral("Field3"));
    EXPECT_EQ(byName[QStringLiteral("Colour")].lovId, 2) << "the list configured for it";
    EXPECT_TRUE(byName[QStringLiteral("Colour")].fromList());
    EXPECT_FALSE(byName[QStringLiteral("IMEI")].fromList());
    line.slot(0).value = QStringLiteral("first");
    line.slot(1).value = QStringLiteral("second");
    line.loadFor(phone);
    EXPECT_EQ(line.slot(0).value, QStringLiteral("first")) << "the same item keeps its values";
    // Each pair is a stock table column and the value for it, in slot order.
    const auto values = line.columnValues();
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0], std::make_pair(line.slot(0).column, QStringLiteral("first")));
    line.loadFor(shirt);
    EXPECT_EQ(line.count(), 0) << "another item drops them";
    // Going back to the phone reads its configuration afresh; the values typed before the change
    // of item are not restored.
    line.loadFor(phone);
    EXPECT_EQ(line.slot(0).value, QString());
    line.clear();
    EXPECT_FALSE(line.isLoaded());
}

// ------------------------------------------------- serial numbers in stock

TEST_F(AttributesTest, TheSerialNumbersInStockEqualAnIndependentSumOfTheStockLines)
{
    const int phone = item(QStringLiteral("Phone"), QStringLiteral("Pcs"), QStringLiteral("Box"), 10, money("100"), 0);
    const int other = item(QStringLiteral("Other"), QStringLiteral("Pcs"), {}, 0, money("1"), 0);
    // The phone's sums in pieces: SN1 1 - 1 = 0, SN2 1, SN3 10 - 3 = 7, SN4 2 - 2 = 0, SN5 1 - 1 =
    // 0. The quotation's line counts as goods out like a sale's, and the other item's sale of SN2
    // does not touch the phone's.
    stockLine(TransTypeCode::Purchase, true, phone, QStringLiteral("SN1"), 1);
    stockLine(TransTypeCode::Purchase, true, phone, QStringLiteral("SN2"), 1);
    stockLine(TransTypeCode::Purchase, true, phone, QStringLiteral("SN3"), 1, QStringLiteral("Box")); // 10 pieces
    stockLine(TransTypeCode::Purchase, true, phone, QStringLiteral("SN4"), 2);
    stockLine(TransTypeCode::Purchase, true, phone, QString(), 5);
    stockLine(TransTypeCode::Purchase, true, other, QStringLiteral("SN9"), 1);
    stockLine(TransTypeCode::Sale, false, phone, QStringLiteral("SN1"), 1);
    stockLine(TransTypeCode::Sale, false, phone, QStringLiteral("SN3"), 3);
    stockLine(TransTypeCode::Sale, false, phone, QStringLiteral("SN4"), 2);
    stockLine(TransTypeCode::Sale, false, other, QStringLiteral("SN2"), 1);
    stockLine(TransTypeCode::Production, true, phone, QStringLiteral("SN5"), 1);
    stockLine(TransTypeCode::Quotation, false, phone, QStringLiteral("SN5"), 1);

    auto available = [&](int itemNo) {
        std::map<QString, double> out;
        for (const AvailableDescription& d : AvailableDescriptions(itemNo))
            out[d.description] = d.quantity;
        return out;
    };
    // Works out the same stock by plain SQL, with goods in as plus and goods out as minus. Lines
    // without a description are left out, and so are sums of zero or less, such as the other
    // item's SN2 at -1.
    auto independent = [&](int itemNo) {
        std::map<QString, double> out;
        auto st = db().prepare(QStringLiteral(
            R"(SELECT d, sum(q) FROM (SELECT Description AS d, PQuantity AS q FROM Production WHERE Item_No = ?1
                                      UNION ALL SELECT Description, -PQuantity FROM Consumption WHERE Item_No = ?1)
               WHERE d <> '' GROUP BY d HAVING sum(q) > 0)"));
        st->bindAll({itemNo});
        while (st->step())
            out[st->value(0).toString()] = st->value(1).toDouble();
        st->reset();
        return out;
    };
    EXPECT_EQ(available(phone), independent(phone));
    EXPECT_EQ(available(phone), (std::map<QString, double>{{QStringLiteral("SN2"), 1}, {QStringLiteral("SN3"), 7}}));
    EXPECT_EQ(available(other), independent(other));

    // A sale return brings SN1 back, after the others in the order things came in.
    stockLine(TransTypeCode::SaleReturn, true, phone, QStringLiteral("SN1"), 1);
    EXPECT_EQ(available(phone), independent(phone));
    // The maps above sort by key and hide the order, so it is checked separately. SN1 is expected
    // first although its return was posted last.
    std::vector<QString> order;
    for (const AvailableDescription& d : AvailableDescriptions(phone))
        order.push_back(d.description);
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("SN1"), QStringLiteral("SN2"), QStringLiteral("SN3")}));
}

TEST_F(AttributesTest, ASerialNumberBringsTheValuesItCameInWith)
{
    names();
    const int phone = item(QStringLiteral("Phone"), QStringLiteral("Pcs"));
    AttributeSettings grid;
    grid[0] = row("IMEI", "No");
    grid[2] = row("Colour", "Yes", "Colours");
    ASSERT_TRUE(SaveItemAttributeConfig(phone, grid).saved);
    stockLine(TransTypeCode::Purchase, true, phone, QStringLiteral("SN1"), 1);
    stockLine(TransTypeCode::Purchase, true, phone, QStringLiteral("SN1"), 1);
    // Using the rowid gives the two SN1 lines different IMEI values, so the test can tell which
    // line was read. Field1 and Field3 are the columns of grid positions 0 and 2.
    db().execute(QStringLiteral("UPDATE Production SET Field1 = '3569-' || rowid, Field3 = 'Black' WHERE Description = 'SN1'"));
    const QString firstImei = value(QStringLiteral("SELECT Field1 FROM Production WHERE Description = 'SN1' ORDER BY rowid")).toString();

    LineAttributes line; // not loaded yet: the item's configuration is read first
    // With two stock-in lines for one serial number, the values come from the earlier one.
    ASSERT_TRUE(TakeStockInValues(line, phone, QStringLiteral("SN1")));
    ASSERT_EQ(line.count(), 2);
    std::map<QString, QString> values;
    for (const LineAttribute& a : line.all())
        values[a.name] = a.value;
    EXPECT_EQ(values, (std::map<QString, QString>{{QStringLiteral("IMEI"), firstImei}, {QStringLiteral("Colour"), QStringLiteral("Black")}}));
    // A text no stock-in line carries changes nothing.
    EXPECT_FALSE(TakeStockInValues(line, phone, QStringLiteral("SN1'")));
    // Serial numbers must match in case, unlike batch numbers and attribute names.
    EXPECT_FALSE(TakeStockInValues(line, phone, QStringLiteral("sn1")));
    EXPECT_EQ(line.slot(0).value.isEmpty(), false);
}

} // namespace
} // namespace korvana::testing
