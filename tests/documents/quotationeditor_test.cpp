// The quotation's line editor without its window: the arithmetic of a line,
// where commits write, "<END>", the five buttons, item and bill tax amounts
// with the tax-inclusive split, and the totals. Cells and labels are checked
// exactly as the window shows them.
#include "core/converters.h"
#include "quotation_fixture.h"

namespace korvana::testing {
namespace {

// Gives each test one editor, e, already loaded. Tests that walk through a table of cases mostly
// build a fresh editor per case instead, because rows left by one case would count in the totals
// of the next.
class QuotationEditorTest : public QuotationTest {
protected:
    void SetUp() override
    {
        // Overriding SetUp hides the base's version, so it has to be called by name, and before
        // load(e), so that the books are set up when the editor is loaded.
        QuotationTest::SetUp();
        load(e);
    }
    QuotationEditor e;
};

// ------------------------------------------------------------------ a line

TEST_F(QuotationEditorTest, ALineIsWorkedOutFromQuantityRateAndDiscount)
{
    // The keys are item, description, quantity, unit, rate, discount and, where given, a typed
    // amount. The amount is quantity times rate less the discount, which is a sum of money and not
    // a percentage: 3 x 10 - 5 = 25. Where the amount is typed, the rate is worked back from it:
    // 100.123 for 1 gives a rate cell of 100.12.
    const struct {
        const char* name;
        // The second case shows which rate is multiplied. 4 x 10.125 is 40.50, while the rounded
        // cell text 10.12 would have given 40.48, so rounding touches the rate's display and not
        // the amount.
        LineKeys keys;
        const char* shown;  // the amount field before Enter commits the line
        // A row's text starts with its type: 0 Blank, 1 an item line, 2 an item tax, 3 a bill tax.
        // A line then shows item, description, quantity with unit, rate, discount and amount. A
        // tax leaves the first cell empty and shows name, direction, kind, value and amount.
        const char* row;    // the committed row
        const char* labels; // gross, taxes, net
        const char* net;    // NetAmount, four decimals kept
    } cases[] = {
        {"2 Nos at 59", {"Widget", "Blue", "2", "Nos", "59"}, "118.00", "1|Widget|Blue|2 Nos|59.00||118.00",
         "118.00|0.00|118.00", "118"},
        {"a rate rounded half to even", {"Widget", "", "4", "Nos", "10.125"}, "40.50", "1|Widget||4 Nos|10.12||40.50",
         "40.50|0.00|40.50", "40.5"},
        {"a typed amount counts", {"Widget", "", "1", "Nos", "", "", "100.123"}, "100.123",
         "1|Widget||1 Nos|100.12||100.123", "100.12|0.00|100.12", "100.123"},
        {"a discount", {"Widget", "", "3", "Nos", "10", "5"}, "25.00", "1|Widget||3 Nos|10.00|5|25.00",
         "25.00|0.00|25.00", "25"},
        {"a quantity in letters is 1", {"Widget", "", "abc", "Nos", "7"}, "7.00", "1|Widget||1 Nos|7.00||7.00",
         "7.00|0.00|7.00", "7"},
        {"quantity 0", {"Widget", "", "0", "Nos", "10", "2"}, "-2.00", "1|Widget||0 Nos|0.00|2|-2.00",
         "-2.00|0.00|-2.00", "-2"},
        {"the second unit", {"Basmati Rice", "", "2", "Bag", "1000"}, "2000.00", "1|Basmati Rice||2 Bag|1000.00||2000.00",
         "2000.00|0.00|2000.00", "2000"},
        {"rate and discount not numbers", {"Widget", "", "2", "Nos", "ten", "x"}, "0.00", "1|Widget||2 Nos|0.00|x|0.00",
         "0.00|0.00|0.00", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new editor keeps the expected grid at a single row and LineRow at 1 for every case.
        QuotationEditor ed;
        load(ed);
        QString shown;
        EXPECT_EQ(typeLine(ed, c.keys, &shown), QuotationField::ItemTax) << "the line's taxes come next";
        EXPECT_EQ(shown, q(c.shown));
        EXPECT_EQ(gridText(ed.grid()), QStringList{q(c.row)});
        EXPECT_EQ(labels(ed), q(c.labels));
        // The label rounds to two decimals and the total does not: a typed 100.123 reads 100.12 in
        // the label and stays 100.123 here. Comparing the label alone would miss a loss of the
        // last digits.
        EXPECT_EQ(ed.totals().net.toPlainString(), q(c.net));
        EXPECT_EQ(ed.panel(), QuotationPanel::ItemTax);
        EXPECT_EQ(ed.LineRow(), 1);
    }
}

// The cell is split at its first blank, the number before it and the unit after it, so "2 Box of
// 10" keeps the unit "Box of 10". A leading blank leaves no number: " 2 Kg" gives 0 and "2 Kg".
// The number is read as far as it makes sense, so "3.5.2" is 3.5. Letters count as 0 here, whereas
// the line editor turns a typed "abc" into 1.
TEST(QuotationQuantityText, QuantityAndUnitOfACell)
{
    const struct {
        const char* text;
        double quantity;
        const char* unit;
    } cases[] = {{"2 Box of 10", 2, "Box of 10"}, {"12.5 Kg", 12.5, "Kg"}, {"Nos", 0, "Nos"}, {"abc Nos", 0, "Nos"},
                 {"1e2 Kg", 100, "Kg"},           {"3.5.2 Kg", 3.5, "Kg"}, {" 2 Kg", 0, "2 Kg"}, {"2 ", 2, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GetLineQuantity(q(c.text)), c.quantity);
        EXPECT_EQ(GetLineUnit(q(c.text)), q(c.unit));
    }
}

TEST_F(QuotationEditorTest, TheItemPickerTakesANumberOrAName)
{
    // By number: the item's line goes on with its description.
    e.ItemNameFocused();
    EXPECT_TRUE(e.itemPickerOpen());
    e.fields().itemId = QString::number(rice);
    // A number that belongs to an item does the whole pick in one step: it closes the picker,
    // writes the name and fills the units in the order that the unit index later refers to.
    EXPECT_EQ(e.ItemIdEntered(), QuotationField::ItemDescription);
    EXPECT_FALSE(e.itemPickerOpen());
    EXPECT_EQ(e.fields().itemName, QStringLiteral("Basmati Rice"));
    EXPECT_EQ(e.units(), (QStringList{QStringLiteral("Kg"), QStringLiteral("Bag")}));

    // A number no item has, or no number: the list, the number emptied, the picker open.
    for (const char* typed : {"999", "abc", "1.5"}) {
        SCOPED_TRACE(typed);
        e.ItemNameFocused();
        e.fields().itemId = q(typed);
        EXPECT_EQ(e.ItemIdEntered(), QuotationField::ItemList);
        EXPECT_TRUE(e.fields().itemId.isEmpty());
        EXPECT_TRUE(e.itemPickerOpen());
    }
    // Leaving the list shows the entry's number; the line's own item is chosen again.
    e.fields().item = int(e.itemNames().indexOf(QStringLiteral("Widget")));
    e.ItemListLeft();
    EXPECT_EQ(e.fields().itemId, QString::number(widget));
    // Widget was highlighted but not accepted, so the line still holds Basmati Rice. Opening the
    // picker again goes by the line's name and drops the highlight.
    EXPECT_EQ(e.ItemNameFocused(), QuotationField::ItemList);
    EXPECT_EQ(e.fields().itemId, QString()) << "the number is emptied when the picker opens";
    EXPECT_EQ(e.itemNames().at(e.fields().item), QStringLiteral("Basmati Rice"));

    // An item with an apostrophe is found like any other; one no longer stored is not taken.
    const int tea = item(QStringLiteral("O'Brien Tea"), QStringLiteral("Pkt"));
    // The item was stored after the editor had been loaded, so the list is filled again before the
    // name is looked up in it.
    e.FillItemList();
    e.fields().item = int(e.itemNames().indexOf(QStringLiteral("O'Brien Tea")));
    EXPECT_EQ(e.AcceptPickedItem(), QuotationField::ItemDescription);
    EXPECT_EQ(e.fields().itemName, QStringLiteral("O'Brien Tea"));
    // The row goes while the list in memory still offers the name. Accepting it must therefore
    // look at the stored items and not rely on the list.
    db().execute(QStringLiteral("DELETE FROM Item WHERE Item_No = ?"), {tea});
    e.ItemNameFocused();
    // Emptied beforehand so that an empty name after the refusal proves that nothing was written
    // to the field.
    e.fields().itemName.clear();
    EXPECT_EQ(e.AcceptPickedItem(), QuotationField::ItemList);
    EXPECT_TRUE(e.itemPickerOpen()) << "the picker stays open";
    EXPECT_TRUE(e.fields().itemName.isEmpty());
}

TEST_F(QuotationEditorTest, TheQuantityPickerReadsTheFieldAndOffersTheItemsUnits)
{
    // No item picked yet: no unit, and the accepted text ends with its blank.
    EXPECT_EQ(e.QuantityFocused(), QuotationField::Quantity);
    EXPECT_EQ(e.fields().unit, -1);
    // The typed text is trimmed before the blank and the unit are added. Left as it was, the
    // leading blank would be taken for the separator and the quantity would read back as 0.
    e.fields().pickedQuantity = QStringLiteral(" 3 ");
    e.AcceptQuantity();
    EXPECT_EQ(e.fields().quantity, QStringLiteral("3 "));
    EXPECT_FALSE(e.quantityPickerOpen());

    // A unit with blanks and a digit in it makes the round trip: written to the grid as "2 Box of
    // 10", brought back by ModifySelected, then split again into quantity 2 and the matching entry
    // of the units.
    typeLine(e, {"Widget", "", "2", "Box of 10", "100"});
    e.setSelectedRow(1);
    e.ModifySelected();
    e.ItemNameFocused();
    e.AcceptPickedItem();
    e.QuantityFocused();
    EXPECT_EQ(e.fields().pickedQuantity, QStringLiteral("2"));
    EXPECT_EQ(e.units().at(e.fields().unit), QStringLiteral("Box of 10"));
    // A unit the item does not have: the first unit.
    e.fields().quantity = QStringLiteral("5 Crate");
    // An unknown unit falls back to index 0, which differs from the -1 above: -1 stands for an
    // item without units to choose from, as when no item is picked.
    e.QuantityFocused();
    EXPECT_EQ(e.fields().unit, 0);
}

// A refusal leaves the picker open, the line's quantity empty and the focus on the quantity, and
// gives one message per attempt, hence three equal texts for three tries.
TEST_F(QuotationEditorTest, AQuantityTheBooksCannotCountIsRefusedWhereTyped)
{
    e.QuantityFocused();
    for (const char* typed : {"1e18", "-1e18", "1e20"}) {
        SCOPED_TRACE(typed);
        e.fields().pickedQuantity = q(typed);
        EXPECT_EQ(e.AcceptQuantity(), QuotationField::Quantity);
        EXPECT_TRUE(e.quantityPickerOpen());
        EXPECT_TRUE(e.fields().quantity.isEmpty());
    }
    EXPECT_EQ(messages->texts(), QStringList(3, QuantityRangeMessage(QStringLiteral("quantity"))));
    // The nearest double below 1e18, since doubles of this size lie 128 apart. It passes while
    // 1e18 itself is refused, so the bound is exclusive. The field keeps the digits as typed, with
    // the trailing blank of a quantity without a unit.
    e.fields().pickedQuantity = QStringLiteral("999999999999999872");
    EXPECT_EQ(e.AcceptQuantity(), QuotationField::Rate);
    EXPECT_EQ(e.fields().quantity, QStringLiteral("999999999999999872 "));
}

// ---------------------------------------------------------------- placing

TEST_F(QuotationEditorTest, AddItemPutsTheNewLineAboveTheBillTaxes)
{
    // Each helper returns the field that takes the focus next, so the expectations follow the
    // keyboard path: line, item taxes, next line, bill taxes, narration.
    EXPECT_EQ(typeLine(e, {"Widget", "", "1", "Nos", "100"}), QuotationField::ItemTax);
    EXPECT_EQ(endItemTaxes(e), QuotationField::ItemName);
    EXPECT_EQ(e.panel(), QuotationPanel::ItemLine);
    typeLine(e, {"Widget", "", "1", "Nos", "50"});
    endItemTaxes(e);
    EXPECT_EQ(endItems(e), QuotationField::TotalTax);
    EXPECT_EQ(e.panel(), QuotationPanel::BillTax);
    EXPECT_EQ(typeBillTax(e, "Freight", "Add", "Fixed", "10"), QuotationField::TotalTax);
    EXPECT_EQ(endBillTaxes(e), QuotationField::Narration);
    EXPECT_EQ(e.panel(), QuotationPanel::None);

    EXPECT_EQ(e.AddItem(), QuotationField::ItemName);
    // Rows count from 1 because row 0 holds the titles. Two lines and the freight stand in the
    // grid, so the new row takes place 3 and the freight moves to 4.
    EXPECT_EQ(e.selectedRow(), 3);
    EXPECT_TRUE(e.EditSelectedRow());
    EXPECT_EQ(e.panel(), QuotationPanel::ItemLine);
    EXPECT_EQ(typeLine(e, {"Basmati Rice", "", "1", "Kg", "40"}), QuotationField::Grid)
        << "a line written above other rows opens no item-tax panel";
    EXPECT_EQ(e.panel(), QuotationPanel::None);
    EXPECT_EQ(gridText(e.grid()), (QStringList{"1|Widget||1 Nos|100.00||100.00", "1|Widget||1 Nos|50.00||50.00",
                                               "1|Basmati Rice||1 Kg|40.00||40.00", "3||Freight|Add|Fixed|10|10"}));
    // The inserted line is in the sums as soon as it is committed: 100 + 50 + 40 = 190, plus the
    // fixed freight of 10.
    EXPECT_EQ(labels(e), QStringLiteral("190.00|10.00|200.00"));
    EXPECT_EQ(e.LineRow(), 3);
    EXPECT_FALSE(e.EditSelectedRow());
}

TEST_F(QuotationEditorTest, EndInAFreshItemPickerGoesToTheBillTaxesAndTheFirstLineBelowThem)
{
    // The first row is still Blank when the lines are ended, so the freight takes row 1 and the
    // grid starts with a bill tax. A line added after that is appended below it.
    EXPECT_EQ(endItems(e), QuotationField::TotalTax);
    EXPECT_FALSE(e.itemPickerOpen());
    EXPECT_EQ(typeBillTax(e, "Freight", "Add", "Fixed", "10"), QuotationField::TotalTax);
    EXPECT_EQ(e.AddItem(), QuotationField::ItemName);
    EXPECT_FALSE(e.EditSelectedRow()) << "with one row nothing is inserted";
    EXPECT_EQ(typeLine(e, {"Widget", "", "1", "Nos", "100"}), QuotationField::ItemTax);
    EXPECT_EQ(gridText(e.grid()), (QStringList{"3||Freight|Add|Fixed|10|10", "1|Widget||1 Nos|100.00||100.00"}));
}

// What "<END>" does depends on EditSelectedRow(). While a row is being modified it deletes that
// row and goes to the narration; otherwise it closes the current stage and moves on to the next
// panel.
TEST_F(QuotationEditorTest, EndWhileModifyingDeletesTheRowBeingModified)
{
    typeLine(e, {"Widget", "", "1", "Nos", "100"});
    typeItemTax(e, "VAT 5%", "Add", "Percent", "5");
    EXPECT_EQ(typeItemTax(e, "Cess", "Add", "Percent", "1"), QuotationField::ItemTax);
    endItemTaxes(e);
    typeLine(e, {"Basmati Rice", "", "1", "Kg", "40"});
    endItemTaxes(e);
    EXPECT_EQ(gridText(e.grid()), (QStringList{"1|Widget||1 Nos|100.00||100.00", "2||VAT 5%|Add|Percent|5|5",
                                               "2||Cess|Add|Percent|1|1", "1|Basmati Rice||1 Kg|40.00||40.00"}));

    // A tax: its panel with its choices, then "<END>" removes it.
    e.setSelectedRow(3);
    EXPECT_EQ(e.ModifySelected(), QuotationField::ItemTax);
    EXPECT_EQ(e.panel(), QuotationPanel::ItemTax);
    // The tax is kept as an index into itemTaxes(), so the test turns it back into a name to see
    // that the stored row was matched to the right entry.
    EXPECT_EQ(e.itemTaxes().at(e.fields().itemTax.tax), QStringLiteral("Cess"));
    EXPECT_EQ(e.fields().itemTax.kind, QStringLiteral("Percent"));
    EXPECT_EQ(e.fields().itemTax.value, QStringLiteral("1"));
    EXPECT_EQ(endItemTaxes(e), QuotationField::Narration);
    EXPECT_EQ(e.panel(), QuotationPanel::None);
    EXPECT_FALSE(e.EditSelectedRow());
    // The cess of 1 is gone and the 5 of VAT stays: 140 + 5 = 145.
    EXPECT_EQ(labels(e), QStringLiteral("140.00|5.00|145.00"));

    // A line: its six cells in the fields, then "<END>" in the item picker removes it with its taxes.
    e.setSelectedRow(1);
    EXPECT_EQ(e.ModifySelected(), QuotationField::ItemName);
    EXPECT_EQ(e.fields().amount, QStringLiteral("100.00"));
    EXPECT_EQ(e.fields().quantity, QStringLiteral("1 Nos"));
    EXPECT_EQ(e.ItemNameFocused(), QuotationField::ItemList) << "the picker opens on the line's item";
    EXPECT_EQ(e.itemNames().at(e.fields().item), QStringLiteral("Widget"));
    // Entry 0 of the item list is "<END>". The picker had opened on Widget, so the index has to be
    // moved by hand.
    e.fields().item = 0;
    EXPECT_EQ(e.AcceptPickedItem(), QuotationField::Narration);
    EXPECT_EQ(gridText(e.grid()), QStringList{"1|Basmati Rice||1 Kg|40.00||40.00"});
    EXPECT_EQ(labels(e), QStringLiteral("40.00|0.00|40.00"));
}

// Here the row came from AddItem and not from ModifySelected, and "<END>" ends the edit without
// removing it. The Blank row must then neither stop the walk up the grid nor add to it: 10 percent
// of 1000 is 100, with the freight of 10 outside the base. The tax called "Discount" is added,
// because the direction decides and not the name.
TEST_F(QuotationEditorTest, EndAfterAddItemLeavesTheInsertedRowBlankAndEverySumPassesOverIt)
{
    typeLine(e, {"Widget", "", "1", "Nos", "1000"});
    endItemTaxes(e);
    endItems(e);
    typeBillTax(e, "Freight", "Add", "Fixed", "10");
    endBillTaxes(e);
    EXPECT_EQ(e.AddItem(), QuotationField::ItemName);
    EXPECT_EQ(e.selectedRow(), 2);
    EXPECT_EQ(endItems(e), QuotationField::Narration);
    EXPECT_FALSE(e.EditSelectedRow());
    EXPECT_EQ(e.AddTotalTax(), QuotationField::TotalTax);
    EXPECT_EQ(typeBillTax(e, "Discount", "Add", "Percent", "10"), QuotationField::TotalTax);
    EXPECT_EQ(gridText(e.grid()), (QStringList{"1|Widget||1 Nos|1000.00||1000.00", "0||||||",
                                               "3||Freight|Add|Fixed|10|10", "3||Discount|Add|Percent|10|100"}));
    EXPECT_EQ(labels(e), QStringLiteral("1000.00|110.00|1110.00"));
}

TEST_F(QuotationEditorTest, DeleteSelectedTakesALineWithItsTaxesAndNeverTheLastRow)
{
    typeLine(e, {"Widget", "", "1", "Nos", "100"});
    typeItemTax(e, "VAT 5%", "Add", "Percent", "5");
    typeItemTax(e, "Cess", "Add", "Percent", "1");
    endItemTaxes(e);
    typeLine(e, {"Basmati Rice", "", "1", "Kg", "40"});
    EXPECT_EQ(labels(e), QStringLiteral("140.00|6.00|146.00"));
    // Read before the deletion, because the number is compared afterwards although the grid has
    // shrunk from four rows to one.
    const int lineRow = e.LineRow();

    e.setSelectedRow(1);
    EXPECT_EQ(e.DeleteSelected(), QuotationField::Stay);
    EXPECT_EQ(gridText(e.grid()), QStringList{"1|Basmati Rice||1 Kg|40.00||40.00"});
    EXPECT_EQ(labels(e), QStringLiteral("40.00|0.00|40.00")) << "the labels change at once";
    EXPECT_EQ(e.LineRow(), lineRow) << "LineRow does not follow deleted rows";

    // The only row: emptied and Blank, never removed. A Blank row: nothing.
    e.DeleteSelected();
    // The grid keeps at least one row below the titles, so deleting the only row turns it into a
    // Blank one. On a Blank row, deleting and modifying both change nothing.
    EXPECT_EQ(gridText(e.grid()), QStringList{"0||||||"});
    EXPECT_EQ(labels(e), QStringLiteral("0.00|0.00|0.00"));
    e.DeleteSelected();
    EXPECT_EQ(e.ModifySelected(), QuotationField::Stay);
    EXPECT_EQ(gridText(e.grid()), QStringList{"0||||||"});
}

TEST_F(QuotationEditorTest, WithoutItemTaxesACommittedLineLeavesThePanelInPlace)
{
    // With no item taxes to offer, the commit goes to Amount instead of ItemTax. The fields must
    // still be emptied, or the next line would start with the values of this one.
    e.setTaxLists({}, {QStringLiteral("Freight")});
    EXPECT_EQ(typeLine(e, {"Widget", "Blue", "2", "Nos", "59"}), QuotationField::Amount);
    EXPECT_EQ(e.panel(), QuotationPanel::ItemLine);
    const QuotationFields& f = e.fields();
    for (const QString& field : {f.itemName, f.description, f.quantity, f.rate, f.discount, f.amount})
        EXPECT_TRUE(field.isEmpty()) << field.toStdString();
    EXPECT_EQ(endItemTaxes(e), QuotationField::ItemName) << "an empty tax list is <END> alone";
}

// ModifySelected remembers its row in editRow(), and the commit goes by that number and not by the
// selection, which can move while the edit is open.
TEST_F(QuotationEditorTest, AnEditWritesTheRowItBeganOn)
{
    typeLine(e, {"Widget", "", "1", "Nos", "100"});
    endItemTaxes(e);
    typeLine(e, {"Basmati Rice", "", "1", "Kg", "40"});
    endItemTaxes(e);

    // Another row selected while the edit is open: the edit still writes its own.
    e.setSelectedRow(1);
    e.ModifySelected();
    e.setSelectedRow(2);
    // A typed amount overrules the old rate: the amount cell keeps the text "150" and the rate is
    // worked back to 150.00 for quantity 1.
    e.fields().amount = QStringLiteral("150");
    EXPECT_EQ(e.CommitLine(), QuotationField::Grid);
    EXPECT_EQ(gridText(e.grid()),
              (QStringList{"1|Widget||1 Nos|150.00||150", "1|Basmati Rice||1 Kg|40.00||40.00"}));
    EXPECT_EQ(e.LineRow(), 1);

    // The row being edited deleted: the edit ends, and the next line is appended.
    e.setSelectedRow(1);
    e.ModifySelected();
    // Deleting the row under edit sets editRow() to 0, the title row, which stands for no edit.
    // Kept at 1, it would let the next commit overwrite Basmati Rice, which has moved up into that
    // row.
    e.DeleteSelected();
    EXPECT_FALSE(e.EditSelectedRow());
    EXPECT_EQ(e.editRow(), 0);
    typeLine(e, {"Widget", "", "2", "Nos", "10"});
    EXPECT_EQ(gridText(e.grid()), (QStringList{"1|Basmati Rice||1 Kg|40.00||40.00", "1|Widget||2 Nos|10.00||20.00"}));

    // Rows inserted above the row being edited move it along.
    e.setSelectedRow(2);
    e.ModifySelected();
    EXPECT_EQ(e.editRow(), 2);
}

TEST_F(QuotationEditorTest, AnAppendNeverOverwritesARowThatHoldsALineOrATax)
{
    typeLine(e, {"Widget", "", "1", "Nos", "100"});
    endItemTaxes(e);
    endItems(e);
    typeBillTax(e, "Freight", "Add", "Fixed", "10");
    endBillTaxes(e);
    // The freight stands in row 2 and is counted by LineRow. The inserted row below pushes it to 3
    // without changing LineRow, so LineRow + 1 then points at a filled row.
    EXPECT_EQ(e.LineRow(), 2);
    // "Add Item Tax" on the line inserts a row; refused on that Blank row, it ends the edit.
    e.setSelectedRow(1);
    EXPECT_EQ(e.AddItemTax(), QuotationField::ItemTax);
    EXPECT_EQ(e.selectedRow(), 2);
    EXPECT_TRUE(e.EditSelectedRow());
    // An item tax needs a line or a tax to stand under, and the selected row is now the Blank one.
    // The refusal closes the edit but leaves that row in the grid.
    EXPECT_EQ(e.AddItemTax(), QuotationField::Stay);
    EXPECT_FALSE(e.EditSelectedRow());
    // The tax goes after LineRow, where the freight now stands: a row is put in before it.
    EXPECT_EQ(typeItemTax(e, "VAT 5%", "Add", "Percent", "5"), QuotationField::Grid);
    EXPECT_EQ(gridText(e.grid()), (QStringList{"1|Widget||1 Nos|100.00||100.00", "0||||||",
                                               "2||VAT 5%|Add|Percent|5|5", "3||Freight|Add|Fixed|10|10"}));
    EXPECT_EQ(e.LineRow(), 3);
    EXPECT_EQ(e.panel(), QuotationPanel::None);
}

// ------------------------------------------------------------------- taxes

TEST_F(QuotationEditorTest, AnItemTaxIsSignedByItsDirectionAlone)
{
    // The sign of the typed value is dropped: -10 percent added to 200 gives 20. Text that is no
    // number counts as 0, both in the value and in the line. The last case fixes the rounding at
    // four decimals, half to even: 33.33 x 12.5 percent = 4.16625 becomes 4.1662.
    const struct {
        const char* line;  // the amount of the line above
        const char* direction;
        const char* kind;
        const char* value;
        const char* amount;
    } cases[] = {{"80", "Add", "Percent", "12.5", "10"},     {"80", "Subtract", "Percent", "12.5", "-10"},
                 {"200", "Add", "Percent", "-10", "20"},     {"80", "Subtract", "Fixed", "5.5", "-5.5"},
                 {"80", "Add", "Percent", "abc", "0"},       {"x", "Add", "Percent", "10", "0"},
                 {"33.33", "Add", "Percent", "12.5", "4.1662"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " " + c.direction + " " + c.kind + " " + c.value);
        setRows(e, {QLine("Widget", "1 Nos", c.line, c.line), QTax(ItemTaxLine, "VAT 5%", "", "", "", "")});
        // The tax is worked out for row 2, looking upwards from there. The leading 1 is the
        // position of the tax in the list, while the percentage comes from the typed value and not
        // from the name.
        const ItemTaxAmount t = e.ComputeItemTaxAmount(false, 2, {1, q(c.direction), q(c.kind), q(c.value)});
        EXPECT_EQ(t.amount.toPlainString(), q(c.amount));
        EXPECT_FALSE(t.deducted);
    }
    // No line above: the walk ends at the title row with nothing.
    setRows(e, {QTax(BillTaxLine, "Freight", "Add", "Fixed", "10", "10"), QRow(Blank, "", "", "", "", "", "")});
    EXPECT_EQ(e.ComputeItemTaxAmount(true, 2, {1, q("Add"), q("Percent"), q("5")}).amount, Currency());
    EXPECT_FALSE(e.ComputeItemTaxAmount(true, 2, {1, q("Add"), q("Fixed"), q("3")}).deducted);
}

TEST_F(QuotationEditorTest, TaxOnTaxCountsTheTaxesAboveInTheBase)
{
    // With tax on tax the base is 1000 + 100 = 1100 and 2 percent of it is 22; without it the base
    // is 1000 and the tax 20. The same editor gives both, so the setting is read at each call.
    setRows(e, {QLine("Widget", "1 Nos", "1000", "1000"), QTax(ItemTaxLine, "VAT 5%", "Add", "Percent", "10", "100"),
                QTax(ItemTaxLine, "Cess", "", "", "", "")});
    const QuotationTaxFields twoPercent{2, q("Add"), q("Percent"), q("2")};
    App().UseTaxOnTax = 1;
    EXPECT_EQ(e.ComputeItemTaxAmount(false, 3, twoPercent).amount, Currency::fromRupees(22));
    App().UseTaxOnTax = 0;
    EXPECT_EQ(e.ComputeItemTaxAmount(false, 3, twoPercent).amount, Currency::fromRupees(20));
}

// The typed line amount is taken to include its first tax. For a percentage p the tax is amount x
// p / (100 + p): 118 x 18 / 118 = 18, leaving 100 and a rate of 50. At -100 percent the divisor
// would be 0, so the line stays whole and 118 is added. A discount goes back in before the rate is
// worked out: (100 + 8) / 2 = 54.
TEST_F(QuotationEditorTest, DeductTaxFromAmountSplitsTheLineAboveItsFirstTax)
{
    struct Tax {
        const char* dir;
        const char* kind;
        const char* value;
    };
    const struct {
        const char* name;
        LineKeys line;
        std::vector<Tax> taxes;
        QStringList rows;
        const char* labels;
    } cases[] = {
        {"18 percent in 118", {"Widget", "", "2", "Nos", "59"}, {{"Add", "Percent", "18"}},
         {"1|Widget||2 Nos|50||100", "2||VAT 5%|Add|Percent|18|18"}, "100.00|18.00|118.00"},
        {"5 percent in 30, with rounding", {"Widget", "", "3", "Nos", "10"}, {{"Add", "Percent", "5"}},
         {"1|Widget||3 Nos|9.5238||28.5714", "2||VAT 5%|Add|Percent|5|1.4286"}, "28.57|1.43|30.00"},
        {"a fixed tax", {"Widget", "", "2", "Nos", "59"}, {{"Add", "Fixed", "5"}},
         {"1|Widget||2 Nos|56.5||113", "2||VAT 5%|Add|Fixed|5|5"}, "113.00|5.00|118.00"},
        {"the second tax is not split", {"Widget", "", "2", "Nos", "59"}, {{"Add", "Percent", "18"}, {"Add", "Percent", "2"}},
         {"1|Widget||2 Nos|50||100", "2||VAT 5%|Add|Percent|18|18", "2||VAT 5%|Add|Percent|2|2"}, "100.00|20.00|120.00"},
        {"minus 100 percent has no tax-exclusive part", {"Widget", "", "2", "Nos", "59"}, {{"Add", "Percent", "-100"}},
         {"1|Widget||2 Nos|59.00||118.00", "2||VAT 5%|Add|Percent|-100|118"}, "118.00|118.00|236.00"},
        {"with a discount on the line", {"Widget", "", "2", "Nos", "59", "8"}, {{"Add", "Percent", "10"}},
         {"1|Widget||2 Nos|54|8|100", "2||VAT 5%|Add|Percent|10|10"}, "100.00|10.00|110.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QuotationEditor ed;
        load(ed);
        // Set before the tax is committed, since the commit is what splits the line. A second tax
        // finds a tax already under the line and is worked out on the reduced amount: 2 percent of
        // 100.
        ed.deductTaxFromAmount = true;
        typeLine(ed, c.line);
        for (const Tax& t : c.taxes)
            EXPECT_EQ(typeItemTax(ed, "VAT 5%", t.dir, t.kind, t.value), QuotationField::ItemTax);
        EXPECT_EQ(gridText(ed.grid()), c.rows);
        EXPECT_EQ(labels(ed), q(c.labels));
    }
}

// Committing a split tax again first adds its old amount back to the line, 100 + 18 = 118, and
// splits that. Without this step each commit would shrink the line further.
TEST_F(QuotationEditorTest, ASplitTaxCommittedAgainFirstGivesItsAmountBack)
{
    e.deductTaxFromAmount = true;
    typeLine(e, {"Widget", "", "2", "Nos", "59"});
    typeItemTax(e, "VAT 5%", "Add", "Percent", "18");
    endItemTaxes(e);
    // The same tax committed again: nothing drifts.
    for (int i = 0; i < 2; ++i) {
        e.setSelectedRow(2);
        EXPECT_EQ(e.ModifySelected(), QuotationField::ItemTax);
        e.CommitItemTax();
        EXPECT_EQ(gridText(e.grid()), (QStringList{"1|Widget||2 Nos|50||100", "2||VAT 5%|Add|Percent|18|18"}));
    }
    // Another rate: split from the whole 118 again.
    e.setSelectedRow(2);
    e.ModifySelected();
    // 118 x 10 / 110 = 10.7273, which leaves 107.2727 and a rate of 53.63635. Splitting the
    // already reduced 100 would have given 9.0909.
    e.fields().itemTax.value = QStringLiteral("10");
    e.CommitItemTax();
    EXPECT_EQ(gridText(e.grid()), (QStringList{"1|Widget||2 Nos|53.63635||107.2727", "2||VAT 5%|Add|Percent|10|10.7273"}));
    EXPECT_EQ(labels(e), QStringLiteral("107.27|10.73|118.00"));
    // Without the box: the amount given back, the tax on the whole line.
    e.deductTaxFromAmount = false;
    e.setSelectedRow(2);
    e.ModifySelected();
    e.CommitItemTax();
    EXPECT_EQ(gridText(e.grid()), (QStringList{"1|Widget||2 Nos|59||118", "2||VAT 5%|Add|Percent|10|11.8"}));
    // Deleting a split tax leaves the line as it stands.
    e.deductTaxFromAmount = true;
    e.ModifySelected();
    e.CommitItemTax();
    e.setSelectedRow(2);
    e.DeleteSelected();
    EXPECT_EQ(gridText(e.grid()), QStringList{"1|Widget||2 Nos|53.63635||107.2727"});
}

TEST_F(QuotationEditorTest, ABillTaxIsWorkedOutOnTheRowsAboveIt)
{
    // The base of a bill tax takes in the line and its item tax: 500 + 25 = 525, and 2 percent is
    // 10.5. A bill tax above joins the base only with tax on tax: 535 gives 10.7. The taxes label
    // for that case is 25 + 10 - 10.7 = 24.30.
    const struct {
        int taxOnTax;
        bool freightFirst;
        const char* discount; // the 2 percent subtracted bill tax
        const char* labels;
    } cases[] = {{0, false, "-10.5", "500.00|14.50|514.50"},
                 {1, true, "-10.7", "500.00|24.30|524.30"},
                 {0, true, "-10.5", "500.00|24.50|524.50"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.taxOnTax);
        App().UseTaxOnTax = c.taxOnTax;
        QuotationEditor ed;
        load(ed);
        typeLine(ed, {"Widget", "", "1", "Nos", "500"});
        typeItemTax(ed, "Cess", "Add", "Fixed", "25");
        endItemTaxes(ed);
        EXPECT_EQ(endItems(ed), QuotationField::TotalTax);
        if (c.freightFirst)
            typeBillTax(ed, "Freight", "Add", "Fixed", "10");
        EXPECT_EQ(typeBillTax(ed, "Discount", "Subtract", "Percent", "2"), QuotationField::TotalTax);
        EXPECT_EQ(ed.grid().cell(ed.grid().lastRow(), QuotationCol::TaxAmount), q(c.discount));
        EXPECT_EQ(labels(ed), q(c.labels));
    }
}

TEST_F(QuotationEditorTest, AddTotalTaxNeedsALastRowThatIsNotBlank)
{
    // A second editor takes the refusal, so that e starts the next part with its panels and
    // LineRow untouched.
    QuotationEditor fresh;
    load(fresh);
    EXPECT_EQ(fresh.AddTotalTax(), QuotationField::Stay);
    EXPECT_EQ(messages->texts(), QStringList{kNoItemMessage});
    EXPECT_EQ(fresh.panel(), QuotationPanel::ItemLine) << "the panels stay";
    EXPECT_EQ(fresh.LineRow(), 1) << "LineRow is the last row all the same";

    // A bill tax modified in the middle of the grid sends the focus to Save.
    typeLine(e, {"Widget", "", "1", "Nos", "100"});
    endItemTaxes(e);
    endItems(e);
    typeBillTax(e, "Freight", "Add", "Fixed", "10");
    typeBillTax(e, "Discount", "Subtract", "Fixed", "3");
    e.setSelectedRow(2);
    EXPECT_EQ(e.ModifySelected(), QuotationField::TotalTax);
    EXPECT_EQ(e.panel(), QuotationPanel::BillTax);
    // The value is 10 as stored and 20 as committed, so the taxes become 20 - 3 = 17. Committing
    // in the middle of the grid ends the work on bill taxes instead of offering another one.
    e.fields().billTax.value = QStringLiteral("20");
    EXPECT_EQ(e.CommitBillTax(), QuotationField::Save);
    EXPECT_EQ(e.panel(), QuotationPanel::None);
    EXPECT_EQ(labels(e), QStringLiteral("100.00|17.00|117.00"));
}

TEST_F(QuotationEditorTest, AfterASaveTheCellsAreEmptyAndTheRowsKeepTheirPlaces)
{
    typeLine(e, {"Widget", "", "1", "Nos", "100"});
    typeItemTax(e, "VAT 5%", "Add", "Percent", "5");
    endItemTaxes(e);
    endItems(e);
    typeBillTax(e, "Freight", "Add", "Fixed", "10");
    endBillTaxes(e);
    // The cells are emptied but each row keeps its type, which is why the text still starts with
    // 1, 2 and 3. Empty cells add nothing, so the labels read zero.
    e.ClearAfterSave();
    EXPECT_EQ(gridText(e.grid()), (QStringList{"1||||||", "2||||||", "3||||||"}));
    EXPECT_EQ(e.grid().cell(0, QuotationCol::Amount), QStringLiteral("Amount")) << "the titles stay";
    EXPECT_EQ(labels(e), QStringLiteral("0.00|0.00|0.00"));
    EXPECT_EQ(e.LineRow(), 3);
    // The next quotation: a line added goes above the emptied bill tax; the
    // bill tax after it is written over that emptied row.
    EXPECT_EQ(e.AddItem(), QuotationField::ItemName);
    EXPECT_EQ(typeLine(e, {"Widget", "", "2", "Nos", "10"}), QuotationField::Grid);
    EXPECT_EQ(endItems(e), QuotationField::TotalTax);
    EXPECT_EQ(typeBillTax(e, "Freight", "Add", "Fixed", "10"), QuotationField::TotalTax);
    EXPECT_EQ(gridText(e.grid()),
              (QStringList{"1||||||", "2||||||", "1|Widget||2 Nos|10.00||20.00", "3||Freight|Add|Fixed|10|10"}));
    EXPECT_EQ(labels(e), QStringLiteral("20.00|10.00|30.00"));
}

TEST_F(QuotationEditorTest, AmountsTooLargeToAddUpAreToldApart)
{
    // A Currency is a 64-bit count of ten-thousandths, with its limit near 922 million million.
    // One amount of 900 million million fits and two do not. The labels then read zero, the same
    // as for an empty quotation, so the overflow flag is what tells them apart and what the save
    // must heed.
    setRows(e, {QLine("Widget", "1 Nos", "1", "900000000000000"), QLine("Widget", "1 Nos", "1", "900000000000000")});
    EXPECT_TRUE(e.totals().overflow);
    EXPECT_EQ(labels(e), QStringLiteral("0.00|0.00|0.00"));
    const qint64 before = quotationRows();
    const QuotationSaveResult r = SaveQuotation(header(), e);
    EXPECT_EQ(r.outcome, SaveOutcome::Refused);
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_EQ(quotationRows(), before);
}

} // namespace
} // namespace korvana::testing
