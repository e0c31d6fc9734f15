// The entry of item and tax lines without the window: typed cells checked,
// written and followed by their computations and the next cell; the item,
// item-tax and bill-tax lists; units, batches, stock and price hints; the
// warnings and questions of the four kinds; the last sale price.
#include "billform_fixture.h"

#include "core/appstate.h"
#include "core/converters.h"
#include "entry/bills/form/billlinecommits.h"
#include "masters/inventory/inventorycommands.h"
#include "posting/inventory.h"

using namespace korvana;
using namespace korvana::testing;

namespace {

using S = BillEntryStage;
using R = CommitResult;

// Base of the line-entry tests: a database with two items and four taxes, and helpers that go
// through the controller the way the window does, by stage, cell, focus and then commit.
class LineEntry : public BillFormLogicTest {
protected:
    void SetUp() override
    {
        BillFormLogicTest::SetUp();
        RegisterInventoryCommands();
        // The switches live in the application state, not in the form, so they are given known
        // values here and each test changes those it is about. Several of them decide which cell
        // or row comes next, and a value left over from another test would change the path.
        AppState& a = App();
        a.PeriodFrom = QDate(2026, 4, 1);
        a.PeriodTo = QDate(2027, 3, 31);
        a.UseTaxOnItem = 1;
        a.EnableFreeItems = 0;
        a.UseBatchNumber = 0;
        a.AutoApplyTax = 0;
        a.AutoPopulateRate = 1;
        a.ShowOtherTax = 1;
        a.UseTaxOnTax = 0;
        a.UseSurcharge = 0;
        a.UseRoundOff = 0;
        // Rice: kept in Kg, sold by the Bag of 2 Kg too; 5 Kg in stock.
        rice = PostingTest::item(QStringLiteral("Rice"), QStringLiteral("Kg"), QStringLiteral("Bag"), 2,
                                 Currency::fromRupees(10), 5);
        sugar = PostingTest::item(QStringLiteral("Sugar"), QStringLiteral("Kg"), {}, 0, money("12.5"));
        // VAT and Cess are item taxes, Freight and Packing bill taxes. Between them they cover a
        // percentage (VAT 5, Packing 10), a fixed amount (Cess 2, Freight 50) and a deduction
        // (Cess).
        vat = tax(QStringLiteral("VAT 5%"), true, 5);
        tax(QStringLiteral("Cess"), true, 2, true, false);
        tax(QStringLiteral("Freight"), false, 50, true);
        tax(QStringLiteral("Packing"), false, 10);
    }

    // A loaded form of the kind whose attribute editor notes what it shows.
    std::unique_ptr<BillFormController> form(BillKind kind = BillKind::Sale)
    {
        auto c = std::make_unique<BillFormController>(kind);
        // The bill date is set after load, as the tests that load a form a second time also do.
        // Stock figures depend on this date.
        c->load(false);
        c->setBillDate(kDate);
        // The function given to BillLineCommits takes the place of the attribute window. It notes
        // the number of attributes at each opening, so the size of `edited` is the number of
        // openings, and it fills the first slot with "Red" to show that values typed there reach
        // the grid.
        c->setLineEntry(std::make_unique<BillLineCommits>([this](LineAttributes& line) {
            edited << QString::number(line.count());
            if (line.count() > 0)
                line.slot(0).value = QStringLiteral("Red");
        }));
        return c;
    }
    // Text1 opened on (row, col) in `stage` and `text` committed.
    static R commit(BillFormController& c, int row, int col, const QString& text, S stage = S::ItemEntry)
    {
        // Stage, cell and focus in this order, because the focus reads the first two and sets the
        // cell that commitText writes to. The check on the editor catches a case that would
        // otherwise commit to a cell where Text1 does not open.
        c.setStage(stage);
        c.setGridCell(row, col);
        const EditorOpening op = c.gridGotFocus();
        EXPECT_EQ(op.editor, BillEditor::Text1) << "row " << row << " col " << col;
        return c.commitText(text);
    }
    // A pick list opened on (row, 1 or 3) in `stage` and `entry` chosen.
    static R choose(BillFormController& c, int row, BillEditor list, const QString& entry, S stage)
    {
        c.setStage(stage);
        // List1 belongs to the name column and the two tax lists to the tax-name column, so the
        // list alone decides the column. `stage` matters on a blank row, where it decides which
        // list opens.
        c.setGridCell(row, list == BillEditor::List1 ? BillCol::Name : BillCol::TaxName);
        const EditorOpening op = c.gridGotFocus();
        EXPECT_EQ(op.editor, list) << "row " << row;
        return c.choose(list, entry);
    }
    static QStringList rowText(const BillGrid& g, int r)
    {
        // Puts the row kind in front of the cells, so one comparison covers both: "1" is an item
        // line, "2" an item tax, "3" a bill tax and "0" a blank row, followed by the nine columns.
        QStringList out{QString::number(g.kind(r))};
        for (int c = 0; c < BillCol::Count; ++c)
            out << g.cell(r, c);
        return out;
    }
    static QStringList kinds(const BillGrid& g)
    {
        QStringList out;
        for (int r = 0; r < g.rows(); ++r)
            out << QString::number(g.kind(r));
        return out;
    }
    static void sql(const QString& text, const QVariantList& params = {})
    {
        // The statement goes past the program's own commands, so refresh() follows each one and
        // callers need not think of it.
        db().execute(text, params);
        refresh();
    }
    // A stock line of the item in its primary unit, on a transaction of its own.
    static int stockLine(const char* table, int item, double qty, const QDate& date, const QString& description = {})
    {
        // The table name decides the direction: Production is stock coming in, Consumption stock
        // going out, and the transaction gets the matching type. The quantity is written twice, as
        // the line's own and as that in the primary unit, because the two are the same here.
        const bool in = QLatin1String(table) == QLatin1String("Production");
        const int t = transaction(in ? TransTypeCode::Production : TransTypeCode::Consumption, date);
        // A table name cannot be bound as a parameter, so it is put into the text; the values are
        // bound. A description that was not given is stored as NULL and not as an empty text.
        sql(QStringLiteral("INSERT INTO %1 (Item_No, T_ID, Quantity, PQuantity, SN, Description) VALUES (?, ?, ?, ?, 1, ?)")
                .arg(QLatin1String(table)),
            {item, t, qty, qty, description.isNull() ? QVariant() : description});
        return t;
    }
    // A rice line of `qty` at `rate` on row 0, its amount left to compute.
    static void riceLine(BillFormController& c, int rice, const char* qty = "2", const char* rate = "40")
    {
        setRows(c.grid(), {{ItemLine, {QString::number(rice), "Rice", QString::fromLatin1(qty), "Kg", "", "", "",
                                       QString::fromLatin1(rate), ""}}});
    }

    // Lies inside the period set in SetUp, with room for the stock lines that the tests date some
    // days before and after it.
    static inline const QDate kDate{2026, 5, 4};
    int rice = 0, sugar = 0, vat = 0;
    QStringList edited;
};

} // namespace

// ------------------------------------------------------------- the item number

TEST_F(LineEntry, ATypedItemNumberFillsTheLineOrOpensTheItemList)
{
    // A number is kept as it was typed, blanks and zeros included, and read by value: " 2.0 " is
    // item 2. Whatever names no item empties the number cell and moves to the name column, where
    // the item list opens, and the row stays Blank.
    const struct {
        const char* typed;
        const char* cell;  // column 0 afterwards
        const char* name;  // column 1 afterwards
        int nextCol;
        int kind;
    } cases[] = {
        {"", "", "old name", BillCol::Name, Blank},       // nothing typed: the item list
        {"abc", "", "old name", BillCol::Name, Blank},    // words
        {"99", "", "old name", BillCol::Name, Blank},     // no such item
        {"99999999999", "", "old name", BillCol::Name, Blank},
        {"001", "001", "Rice", BillCol::Quantity, ItemLine}, // found: kept as typed
        {" 2.0 ", " 2.0 ", "Sugar", BillCol::Quantity, ItemLine},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed);
        auto c = form();
        // The row starts with a name, a quantity, a rate and an amount, so the case shows what a
        // miss and a hit leave alone. A hit replaces the name but does not compute the amount
        // again.
        setRows(c->grid(), {{Blank, {"", "old name", "3", "", "", "", "", "7", "21.00"}}});
        EXPECT_EQ(commit(*c, 0, 0, QString::fromLatin1(k.typed)), R::MovedOn);
        const BillGrid& g = c->grid();
        EXPECT_EQ(g.cell(0, BillCol::ItemNo), QString::fromLatin1(k.cell));
        EXPECT_EQ(g.cell(0, BillCol::Name), QString::fromLatin1(k.name));
        EXPECT_EQ(g.kind(0), k.kind);
        EXPECT_EQ(c->gridCol(), k.nextCol);
        EXPECT_EQ(g.cell(0, BillCol::Quantity), QStringLiteral("3")) << "the rest of the line stays";
        EXPECT_EQ(g.cell(0, BillCol::Amount), QStringLiteral("21.00"));
    }
    // The list that opens after a miss, and an empty item table.
    auto c = form();
    EXPECT_EQ(commit(*c, 0, 0, QStringLiteral("99")), R::MovedOn);
    EXPECT_EQ(c->gridGotFocus().editor, BillEditor::List1);
    sql(QStringLiteral("DELETE FROM \"Transaction\""));
    sql(QStringLiteral("DELETE FROM Item"));
    // With no item in the table a number has nothing to match and the item list nothing to offer,
    // so the editor closes without a move. A text that is no number does not get as far as that
    // check and moves to the list as before.
    EXPECT_EQ(commit(*c, 0, 0, QStringLiteral("1")), R::ClosedWithoutMove);
    EXPECT_EQ(commit(*c, 0, 0, QStringLiteral("x")), R::MovedOn) << "not a number: the list, items or not";
}

// What a line shows of its item: units, the unit cell, its stock on the bill
// date in the line's unit, the price in an empty rate, its batches.
TEST_F(LineEntry, AnItemShowsItsUnitsStockPriceAndBatches)
{
    // The batches are added out of order, and one belongs to Sugar. Rice's list must come out
    // sorted and without it.
    batch(1, rice, QStringLiteral("R-2"), QVariant());
    batch(2, rice, QStringLiteral("R-1"), QVariant());
    batch(3, sugar, QStringLiteral("S-1"), QVariant());
    // 5 Kg at the start, 12 in and 4 out on the bill date, more the day after: 13 Kg, 6.5 bags.
    stockLine("Production", rice, 12, kDate);
    stockLine("Consumption", rice, 4, kDate);
    stockLine("Production", rice, 100, kDate.addDays(1));

    auto c = form();
    ASSERT_EQ(choose(*c, 0, BillEditor::List1, QStringLiteral("Rice"), S::ItemEntry), R::MovedOn);
    const BillGrid& g = c->grid();
    EXPECT_EQ(rowText(g, 0), QStringList({"1", QString::number(rice), "Rice", "", "Bag", "", "", "", "10", ""}))
        << "the first unit in list order; the price as plain text";
    EXPECT_EQ(c->gridCol(), BillCol::Quantity);
    EXPECT_EQ(c->combo1().entries, QStringList({"Bag", "Kg"}));
    EXPECT_EQ(c->combo2().entries, QStringList({"", "R-1", "R-2"}));
    EXPECT_EQ(c->stockHint().value_or(QStringLiteral("none")), QStringLiteral("Today Rice Stock ->>6.5 Bag"));

    // Sugar on the next line: its own lists; no stock; a rate already typed stays.
    c->grid().insertRow(1);
    // The rate is typed before the item is chosen. Sugar has a price of 12.5, so the 9 that
    // remains shows that a price is proposed for an empty rate and does not replace one already
    // there.
    c->grid().setCell(1, BillCol::Rate, QStringLiteral("9"));
    ASSERT_EQ(commit(*c, 1, 0, QString::number(sugar)), R::MovedOn);
    EXPECT_EQ(g.cell(1, BillCol::Rate), QStringLiteral("9"));
    EXPECT_EQ(g.cell(1, BillCol::Unit), QStringLiteral("Kg"));
    EXPECT_EQ(c->stockHint().value_or(QStringLiteral("none")), QStringLiteral("Today Sugar Stock ->>0 Kg"));
    // Back on the rice line the lists are rice's again.
    c->setStage(S::ItemEntry);
    c->setGridCell(0, BillCol::Batch);
    c->gridGotFocus();
    EXPECT_EQ(c->combo2().entries, QStringList({"", "R-1", "R-2"}));
    c->setGridCell(0, BillCol::Unit);
    c->gridGotFocus();
    EXPECT_EQ(c->combo1().entries, QStringList({"Bag", "Kg"}));

    // No price proposed while a stored bill is changed, nor with AutoPopulateRate 0.
    for (bool modify : {true, false}) {
        App().AutoPopulateRate = modify ? 1 : 0;
        BillFormController m(BillKind::Purchase);
        m.load(modify, 5);
        m.setLineEntry(std::make_unique<BillLineCommits>());
        ASSERT_EQ(choose(m, 0, BillEditor::List1, QStringLiteral("Sugar"), S::ItemEntry), R::MovedOn);
        EXPECT_EQ(m.grid().cell(0, BillCol::Rate), QString());
    }
}

// Another item on a line keeps its batch only when the new item has one of
// that name, and forgets the old item's attributes.
TEST_F(LineEntry, AnotherItemOnALineTakesItsOwnBatchAndAttributes)
{
    // Sugar's batch is spelled "b-1" and the line's "B-1". They match without case, and the line
    // keeps its own spelling. "ONLY-RICE" has no counterpart and is emptied, since a batch that
    // stayed behind would belong to another item.
    batch(1, rice, QStringLiteral("B-1"), QVariant());
    batch(2, sugar, QStringLiteral("b-1"), QVariant());
    batch(3, rice, QStringLiteral("ONLY-RICE"), QVariant());
    auto c = form();
    for (const char* kept : {"B-1", "ONLY-RICE"}) {
        SCOPED_TRACE(kept);
        setRows(c->grid(), {{ItemLine, {QString::number(rice), "Rice", "2", "Kg", "", "", kept, "40", "80.00"}}});
        c->grid().setAttributes(0, LineAttributeList{{QStringLiteral("Colour"), QStringLiteral("0"), QStringLiteral("Red"),
                                                      QStringLiteral("Field1")}});
        ASSERT_EQ(choose(*c, 0, BillEditor::List1, QStringLiteral("Sugar"), S::ItemEntry), R::MovedOn);
        const bool sugarHasIt = QLatin1String(kept) == QLatin1String("B-1");
        EXPECT_EQ(c->grid().cell(0, BillCol::Batch), sugarHasIt ? QString::fromLatin1(kept) : QString());
        EXPECT_FALSE(c->grid().attributes(0).has_value());
        EXPECT_EQ(c->grid().cell(0, BillCol::Quantity), QStringLiteral("2")) << "quantity, rate and amount stay";
        EXPECT_EQ(c->grid().cell(0, BillCol::Amount), QStringLiteral("80.00"));
    }
    // The same item again keeps both.
    setRows(c->grid(), {{ItemLine, {QString::number(rice), "Rice", "2", "Kg", "", "", "ONLY-RICE"}}});
    // An empty attribute list is stored on purpose: has_value() can then tell a list that was kept
    // from one that was dropped, which the values alone would not show.
    c->grid().setAttributes(0, LineAttributeList{});
    ASSERT_EQ(commit(*c, 0, 0, QString::number(rice)), R::MovedOn);
    EXPECT_EQ(c->grid().cell(0, BillCol::Batch), QStringLiteral("ONLY-RICE"));
    EXPECT_TRUE(c->grid().attributes(0).has_value());
    EXPECT_EQ(c->grid().cell(0, BillCol::Unit), QStringLiteral("Kg")) << "its quantity and rate are in its unit";
    // A unit the new item does not have gives way to the new item's first.
    c->grid().setCell(0, BillCol::Unit, QStringLiteral("Bag"));
    ASSERT_EQ(commit(*c, 0, 0, QString::number(sugar)), R::MovedOn);
    EXPECT_EQ(c->grid().cell(0, BillCol::Unit), QStringLiteral("Kg"));
}

// -------------------------------------------------------- the line's cells

TEST_F(LineEntry, TypedCellsAreCheckedWrittenAndPriced)
{
    // A refusal leaves all three cells as they were, with the amount still empty. An accepted text
    // is written as typed, so " 3 " keeps its blanks and is priced as 3 x 40 = 120.00. A free
    // quantity does not change the price, yet its commit still computes 2 x 40 = 80.00. A nextCol
    // of -1 means that the case does not check the column.
    const struct {
        int col;
        const char* typed;
        R result;
        const char* qty;
        const char* rate;
        const char* amount;
        int nextCol;
        const char* says = nullptr; // the refusal's message, where one is given
    } cases[] = {
        {BillCol::Quantity, "", R::Refused, "2", "40", "", -1},
        {BillCol::Quantity, "two", R::Refused, "2", "40", "", -1},
        {BillCol::Quantity, " 3 ", R::MovedOn, " 3 ", "40", "120.00", BillCol::Unit},
        {BillCol::Quantity, "-1", R::MovedOn, "-1", "40", "-40.00", BillCol::Unit},
        {BillCol::Rate, "abc", R::Refused, "2", "40", "", -1},
        {BillCol::Rate, "", R::MovedOn, "2", "", "0.00", BillCol::Amount},     // no rate: nothing to pay
        {BillCol::Rate, "0.125", R::MovedOn, "2", "0.125", "0.25", BillCol::Amount},
        {BillCol::Free, "lots", R::Refused, "2", "40", "", -1}, // never priced, but never words read as 0
        {BillCol::Free, "", R::MovedOn, "2", "40", "80.00", BillCol::Rate}, // none
        {BillCol::Amount, "", R::Refused, "2", "40", "", -1},
        {BillCol::Amount, "100", R::MovedOn, "2", "50.00", "100", -1},         // the rate worked back
        {BillCol::Amount, "10", R::MovedOn, "3", "3.33", "10", -1},
        // No infinity or NaN, and nothing larger than a bill can hold.
        {BillCol::Quantity, "inf", R::Refused, "2", "40", "", -1},
        {BillCol::Quantity, "nan", R::Refused, "2", "40", "", -1},
        {BillCol::Quantity, "1e400", R::Refused, "2", "40", "", -1},
        {BillCol::Quantity, "1e18", R::Refused, "2", "40", "", -1,
         "The quantity must be a number below 1,000,000,000,000,000,000."},
        {BillCol::Quantity, "-1e18", R::Refused, "2", "40", "", -1,
         "The quantity must be a number below 1,000,000,000,000,000,000."},
        {BillCol::Free, "1e18", R::Refused, "2", "40", "", -1,
         "The free quantity must be a number below 1,000,000,000,000,000,000."},
        {BillCol::Rate, "-inf", R::Refused, "2", "40", "", -1},
        {BillCol::Rate, "1e18", R::Refused, "2", "40", "", -1,
         "The rate is beyond the largest amount that can be kept (922337203685477.58)."},
        {BillCol::Amount, "1e300", R::Refused, "2", "40", "", -1,
         "The amount is beyond the largest amount that can be kept (922337203685477.58)."},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.col << " '" << k.typed << "'");
        auto c = form();
        // The expected quantity also serves as the starting one for the amount cases. With 3 on
        // the line a typed amount of 10 gives a rate of 10 / 3 = 3.33; with 2 an amount of 100
        // gives 50.00.
        riceLine(*c, rice, k.col == BillCol::Amount && QLatin1String(k.qty) == QLatin1String("3") ? "3" : "2");
        Messages::clearLog();
        EXPECT_EQ(commit(*c, 0, k.col, QString::fromLatin1(k.typed)), k.result);
        // The message is compared where the case names one. The other refusals are checked by
        // their result and the unchanged cells alone.
        if (k.says) {
            ASSERT_FALSE(Messages::log().isEmpty());
            EXPECT_EQ(Messages::log().last().text, QString::fromLatin1(k.says));
        }
        const BillGrid& g = c->grid();
        EXPECT_EQ(g.cell(0, BillCol::Quantity), QString::fromLatin1(k.qty));
        EXPECT_EQ(g.cell(0, BillCol::Rate), QString::fromLatin1(k.rate));
        EXPECT_EQ(g.cell(0, BillCol::Amount), QString::fromLatin1(k.amount));
        if (k.nextCol >= 0) {
            EXPECT_EQ(c->gridCol(), k.nextCol);
        }
        if (k.result == R::MovedOn) {
            // The line is the only one on the bill, so the gross total must equal its amount. This
            // shows that each accepted cell also brought the totals up to date.
            EXPECT_EQ(c->calculator().totals().grossAmount, NullToCurrency(QVariant(g.cell(0, BillCol::Amount))));
        }
    }
}

TEST_F(LineEntry, AmountsRoundToThePaisaHalvesToEven)
{
    // An exact half goes to the even digit: 0.125 becomes 0.12, 0.135 becomes 0.14, and 0.001 x 5
    // = 0.005 becomes 0.00. 1.5 x 33.333 = 49.9995 is no half at two decimals and rounds up to
    // 50.00.
    const struct {
        const char *qty, *rate, *amount;
    } cases[] = {{"1", "0.125", "0.12"}, {"1", "0.135", "0.14"}, {"3", "2.5", "7.50"}, {"1.5", "33.333", "50.00"},
                 {"0.001", "5", "0.00"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.rate);
        auto c = form(BillKind::Purchase);
        riceLine(*c, rice, k.qty, "");
        ASSERT_EQ(commit(*c, 0, BillCol::Rate, QString::fromLatin1(k.rate)), R::MovedOn);
        EXPECT_EQ(c->grid().cell(0, BillCol::Amount), QString::fromLatin1(k.amount));
    }
    // A typed amount changes the quantity instead while "Change Quantity with Amt" is ticked (sale).
    auto c = form();
    // With this switch an amount of 10 at a rate of 2.5 gives a quantity of 4.00. The quantity was
    // already 4, so the two decimals show that it was worked out and written anew.
    c->switches().changeQuantity = true;
    riceLine(*c, rice, "4", "2.5");
    ASSERT_EQ(commit(*c, 0, BillCol::Amount, QStringLiteral("10")), R::MovedOn);
    EXPECT_EQ(c->grid().cell(0, BillCol::Quantity), QStringLiteral("4.00"));
    EXPECT_EQ(c->grid().cell(0, BillCol::Rate), QStringLiteral("2.5"));
    // Without a rate there is nothing to divide by, so the quantity keeps its text "4", without
    // decimals, and the commit still moves on.
    riceLine(*c, rice, "4", "");
    ASSERT_EQ(commit(*c, 0, BillCol::Amount, QStringLiteral("10")), R::MovedOn);
    EXPECT_EQ(c->grid().cell(0, BillCol::Quantity), QStringLiteral("4")) << "no rate to divide by";
}

TEST_F(LineEntry, TheDescriptionLeadsToFreeQuantityBatchOrRate)
{
    // The description skips the columns that are switched off. With both switches on the path is
    // free quantity, batch, rate; with free items alone the batch is left out. afterFree is -1
    // where the free column is not visited.
    const struct {
        int free, batch, next, afterFree;
    } cases[] = {{0, 0, BillCol::Rate, -1},
                 {1, 1, BillCol::Free, BillCol::Batch},
                 {0, 1, BillCol::Batch, -1},
                 {1, 0, BillCol::Free, BillCol::Rate}};
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.free << k.batch);
        App().EnableFreeItems = k.free;
        App().UseBatchNumber = k.batch;
        auto c = form(BillKind::SaleReturn);
        riceLine(*c, rice);
        ASSERT_EQ(commit(*c, 0, BillCol::Description, QStringLiteral("anything")), R::MovedOn);
        EXPECT_EQ(c->gridCol(), k.next);
        if (k.afterFree >= 0) {
            ASSERT_EQ(commit(*c, 0, BillCol::Free, QStringLiteral("1")), R::MovedOn);
            EXPECT_EQ(c->gridCol(), k.afterFree);
        }
    }
}

// -------------------------------------------------------- stock and serials

// The stock hint is the item's stock on the bill date, in the line's unit, on
// every kind of bill: opening stock, purchases, sales and both returns up to
// that day (the sale earlier that day too), none after it. (It once showed
// the bill date's movements alone: "-10 Bag" after a sale of 10 that day.)
TEST_F(LineEntry, TheStockHintIsTheStockOnTheBillDateInTheLinesUnit)
{
    // Wheat: kept in bags, also sold by the quintal of 2 bags; 100 bags at the start.
    const int wheat = PostingTest::item(QStringLiteral("Wheat"), QStringLiteral("Bag"), QStringLiteral("Qtl"), 2,
                                        Currency::fromRupees(900), 100);
    // Stores a one-line document through the same writers as the program, so that the quantity in
    // the primary unit is worked out by them and not by the test. The kind's goodsOut picks the
    // table, and the transaction number is returned for the case that opens the sale again.
    const auto moved = [&](BillKind k, double qty, const char* unit, QDate date) {
        const BillKindTraits& t = Traits(k);
        modTransaction::DocumentSave doc(date, date, t.transType);
        const auto writer = t.goodsOut ? &modInventory::AddConsumptionLine : &modInventory::AddProductionLine;
        EXPECT_TRUE(writer(wheat, QString::fromLatin1(unit), {}, doc.tid(), Currency::fromRupees(900), qty,
                           Currency::fromRupees(900), 0, 0, 1, {}));
        // The document has to be committed before a form is opened, because the stock hint counts
        // what is stored.
        EXPECT_TRUE(doc.commit());
        return doc.tid();
    };
    moved(BillKind::Purchase, 50, "Bag", kDate.addDays(-10));
    moved(BillKind::SaleReturn, 5, "Bag", kDate.addDays(-5));
    moved(BillKind::PurchaseReturn, 3, "Bag", kDate.addDays(-3));
    moved(BillKind::Sale, 1, "Qtl", kDate.addDays(-1)); // 2 bags
    const int earlierToday = moved(BillKind::Sale, 10, "Bag", kDate);
    moved(BillKind::Purchase, 40, "Bag", kDate.addDays(1)); // after the bill date
    // 100 + 50 + 5 - 3 - 2 - 10 = 140 bags, 70 quintals.

    const struct {
        // A form that changes a stored sale must not count that sale's own lines, since saving
        // will replace them: 140 + 10 = 150 bags, or 75 quintals. A new bill on the same day sees
        // the sale as stock already gone.
        BillKind kind;
        bool changingTheSale; // the sale of that day opened for change: its own lines left out
        const char* inBags;
        const char* inQuintals;
    } cases[] = {
        {BillKind::Sale, false, "140", "70"},          {BillKind::Purchase, false, "140", "70"},
        {BillKind::SaleReturn, false, "140", "70"},    {BillKind::PurchaseReturn, false, "140", "70"},
        {BillKind::Sale, true, "150", "75"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << Traits(k.kind).caption << (k.changingTheSale ? ", changing" : ""));
        auto c = form(k.kind);
        if (k.changingTheSale) {
            // form() has already loaded a new bill, so the stored one is loaded over it and the
            // bill date is set again.
            c->load(true, earlierToday);
            c->setBillDate(kDate);
        }
        ASSERT_EQ(commit(*c, 0, 0, QString::number(wheat)), R::MovedOn);
        EXPECT_EQ(c->grid().cell(0, BillCol::Unit), QStringLiteral("Bag"));
        EXPECT_EQ(c->stockHint().value_or(QString()), QStringLiteral("Today Wheat Stock ->>%1 Bag").arg(QLatin1String(k.inBags)));
        // The line sold by the quintal: the hint in quintals.
        c->setStage(S::ItemEntry);
        c->setGridCell(0, BillCol::Unit);
        ASSERT_EQ(c->gridGotFocus().editor, BillEditor::Combo1);
        // The index is looked up in the list just filled by the focus. The hint is computed again
        // when the unit is committed, without the item being chosen a second time.
        EXPECT_EQ(c->commitCombo(BillEditor::Combo1, int(c->combo1().entries.indexOf(QStringLiteral("Qtl")))), R::MovedOn);
        EXPECT_EQ(c->stockHint().value_or(QString()),
                  QStringLiteral("Today Wheat Stock ->>%1 Qtl").arg(QLatin1String(k.inQuintals)));
    }
}


TEST_F(LineEntry, OutwardFormsWarnOfNegativeStockInThePrimaryUnit)
{
    // There are 5 Kg of rice. Selling 5 leaves exactly none and does not warn, 6 does. In bags the
    // quantity is converted first: 2 bags are 4 Kg and pass, 3 bags are 6 Kg and warn. The inward
    // kinds add to the stock, so 60 passes there.
    const struct {
        BillKind kind;
        const char* qty;
        const char* unit;
        bool warns;
    } cases[] = {
        {BillKind::Sale, "5", "Kg", false},      {BillKind::Sale, "6", "Kg", true},
        {BillKind::Sale, "2", "Bag", false},     {BillKind::Sale, "3", "Bag", true}, // 6 Kg
        {BillKind::PurchaseReturn, "6", "Kg", true}, {BillKind::Purchase, "60", "Kg", false},
        {BillKind::SaleReturn, "60", "Kg", false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << int(k.kind) << " " << k.qty << " " << k.unit);
        auto c = form(k.kind);
        setRows(c->grid(), {{ItemLine, {QString::number(rice), "Rice", "", QString::fromLatin1(k.unit)}}});
        Messages::clearLog();
        // The warning is a message and not a refusal: the quantity is written and the cursor goes
        // on to the unit in both cases.
        EXPECT_EQ(commit(*c, 0, BillCol::Quantity, QString::fromLatin1(k.qty)), R::MovedOn);
        EXPECT_EQ(messages->texts(), k.warns ? QStringList{QStringLiteral("-Ve Stock")} : QStringList{});
        EXPECT_EQ(c->gridCol(), BillCol::Unit) << "entry goes on";
    }
    // Lines after the bill date do not count; a stored bill being changed does
    // not count its own lines, which it replaces.
    stockLine("Production", rice, 10, kDate.addDays(1));
    // 5 Kg less the 4 of this line leave 1 on the bill date, and the 10 that come in a day later
    // do not help. Changing the stored bill leaves its own 4 out, so 5 can be entered again; a new
    // bill warns at 2.
    const int stored = stockLine("Consumption", rice, 4, kDate);
    BillFormController m(BillKind::Sale);
    m.load(true, stored);
    m.setBillDate(kDate);
    m.setLineEntry(std::make_unique<BillLineCommits>());
    setRows(m.grid(), {{ItemLine, {QString::number(rice), "Rice", "", "Kg"}}});
    Messages::clearLog();
    EXPECT_EQ(commit(m, 0, BillCol::Quantity, QStringLiteral("5")), R::MovedOn);
    EXPECT_TRUE(messages->texts().isEmpty());
    auto c = form();
    setRows(c->grid(), {{ItemLine, {QString::number(rice), "Rice", "", "Kg"}}});
    EXPECT_EQ(commit(*c, 0, BillCol::Quantity, QStringLiteral("2")), R::MovedOn);
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("-Ve Stock")}) << "1 Kg left on the bill date";
}

TEST_F(LineEntry, SerialNumbersAreCheckedWhereTheKindChecksThem)
{
    // The serial is longer than what is stored of it: the stock line below keeps the first 250
    // characters. The full text must still be found on a sale, so the check has to shorten it in
    // the same way.
    const QString longSerial = QStringLiteral("S").repeated(300);
    stockLine("Production", rice, 1, kDate, QStringLiteral("SN-1"));
    stockLine("Production", rice, 1, kDate, QStringLiteral("SN-2"));
    stockLine("Consumption", rice, 1, kDate, QStringLiteral("SN-2"));
    stockLine("Production", rice, 1, kDate, longSerial.left(250));
    const QString exists = QStringLiteral("Sr/No does not exist. Do you want to continue?");
    const QString duplicate = QStringLiteral("Duplicate Sr/No. Do you want to continue");
    // SN-1 came in and is still there, SN-2 came in and went out again, SN-9 was not stored at
    // all. A new sale asks about both the unknown and the sold serial; a purchase return asks
    // about the sold one alone. The inward kinds and an empty description ask nothing.
    const struct {
        BillKind kind;
        bool modify;
        QString typed;
        std::vector<MsgAnswer> answers;
        QStringList asked;
        bool written;
    } cases[] = {
        {BillKind::Sale, false, QStringLiteral("SN-1"), {}, {}, true},
        {BillKind::Sale, false, QStringLiteral("SN-9"), {MsgAnswer::No}, {exists}, false},
        {BillKind::Sale, false, QStringLiteral("SN-9"), {MsgAnswer::Yes}, {exists}, true},
        {BillKind::Sale, false, QStringLiteral("SN-2"), {MsgAnswer::No}, {duplicate}, false},
        {BillKind::Sale, true, QStringLiteral("SN-2"), {}, {}, true}, // a stored bill: no duplicate question
        {BillKind::Sale, false, longSerial, {}, {}, true},             // its first 250 characters came in
        {BillKind::Sale, false, QString(), {}, {}, true},
        {BillKind::PurchaseReturn, false, QStringLiteral("SN-9"), {}, {}, true},
        {BillKind::PurchaseReturn, false, QStringLiteral("SN-2"), {MsgAnswer::No}, {duplicate}, false},
        {BillKind::Purchase, false, QStringLiteral("SN-2"), {}, {}, true},
        {BillKind::SaleReturn, false, QStringLiteral("SN-9"), {}, {}, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << int(k.kind) << " " << k.typed.left(10).toStdString());
        BillFormController c(k.kind);
        c.load(k.modify, 999);
        c.setLineEntry(std::make_unique<BillLineCommits>());
        riceLine(c, rice);
        // A text put there beforehand shows what a refusal leaves: after the answer No the cell
        // must still read "before".
        c.grid().setCell(0, BillCol::Description, QStringLiteral("before"));
        // The answers are queued before the commit, because the question is asked and answered
        // inside it.
        for (MsgAnswer a : k.answers)
            messages->push(a);
        Messages::clearLog();
        EXPECT_EQ(commit(c, 0, BillCol::Description, k.typed), k.written ? R::MovedOn : R::Refused);
        EXPECT_EQ(messages->texts(), k.asked);
        EXPECT_EQ(c.grid().cell(0, BillCol::Description), k.written ? k.typed : QStringLiteral("before"));
    }
}

// ------------------------------------------------------------ attributes

TEST_F(LineEntry, LinesKeepTheirItemAttributes)
{
    sql(QStringLiteral("INSERT INTO Attributes (ID, Name) VALUES (1, 'Colour'), (2, 'Size')"));
    // Rice gets two attributes, kept in the columns Field3 and Field4, and Sugar none. The number
    // 2 noted by the attribute function is this count.
    sql(QStringLiteral("INSERT INTO ItemConfig (Item_No, LOVRequired, LOVID, ColumnName, AttributeID) "
                       "VALUES (?, 0, 0, 'Field3', 1), (?, 0, 0, 'Field4', 2)"),
        {rice, rice});
    // The purchase: the editor opens at every description on the line of an
    // item with attributes, never for an empty one; its values stay with the row.
    auto p = form(BillKind::Purchase);
    setRows(p->grid(), {{ItemLine, {QString::number(sugar), "Sugar", "1", "Kg"}},
                        {ItemLine, {QString::number(rice), "Rice", "1", "Kg"}}});
    // Neither of these two commits opens the editor: the first because Sugar has no attributes,
    // the second because the description is empty. The same serial typed twice on the rice line
    // does open it twice.
    EXPECT_EQ(commit(*p, 0, BillCol::Description, QStringLiteral("x")), R::MovedOn);
    EXPECT_EQ(commit(*p, 1, BillCol::Description, QString()), R::MovedOn);
    EXPECT_TRUE(edited.isEmpty());
    EXPECT_EQ(commit(*p, 1, BillCol::Description, QStringLiteral("SN-7")), R::MovedOn);
    EXPECT_EQ(commit(*p, 1, BillCol::Description, QStringLiteral("SN-7")), R::MovedOn);
    EXPECT_EQ(edited, QStringList({"2", "2"}));
    ASSERT_TRUE(p->grid().attributes(1).has_value());
    EXPECT_EQ(p->grid().attributes(1)->at(0).value, QStringLiteral("Red"));
    EXPECT_EQ(p->grid().attributes(1)->at(1).column, QStringLiteral("Field4"));
    // The fallback is a list with one entry, so the check passes only if the Sugar row really
    // holds a list and that list is empty. A row without a list would fail it.
    EXPECT_TRUE(p->grid().attributes(0).value_or(LineAttributeList{{}}).empty()) << "sugar has none";
    // A row put in above moves the line with its attributes.
    p->grid().insertRow(0);
    EXPECT_EQ(p->grid().attributes(2)->at(0).value, QStringLiteral("Red"));

    // The sale: the configuration at each quantity, values kept for the same item.
    auto s = form();
    riceLine(*s, rice);
    EXPECT_EQ(commit(*s, 0, BillCol::Quantity, QStringLiteral("1")), R::MovedOn);
    ASSERT_TRUE(s->grid().attributes(0).has_value());
    EXPECT_EQ(s->grid().attributes(0)->size(), 2u);
    // lineAttributes returns a line that is changed here and handed back through
    // setLineAttributes. The second quantity commit reads the configuration again and must carry
    // "XL" over, because the item is still the same.
    LineAttributes line = s->lineAttributes(0);
    line.slot(1).value = QStringLiteral("XL");
    s->setLineAttributes(0, line);
    EXPECT_EQ(commit(*s, 0, BillCol::Quantity, QStringLiteral("2")), R::MovedOn);
    EXPECT_EQ(s->grid().attributes(0)->at(1).value, QStringLiteral("XL"));
    // The two openings are those of the purchase above. The sale read its attributes at the
    // quantity without adding one.
    EXPECT_TRUE(edited.size() == 2) << "the sale never opens the editor";

    // The returns keep none.
    auto r = form(BillKind::SaleReturn);
    riceLine(*r, rice);
    EXPECT_EQ(commit(*r, 0, BillCol::Quantity, QStringLiteral("1")), R::MovedOn);
    EXPECT_EQ(commit(*r, 0, BillCol::Description, QStringLiteral("SN-7")), R::MovedOn);
    EXPECT_FALSE(r->grid().attributes(0).has_value());
}

// --------------------------------------------------------- the next line

TEST_F(LineEntry, AnItemLinesAmountOpensItsTaxesOrTheNextLine)
{
    const std::vector<TestRow> followedByItem{{ItemLine, {QString::number(rice), "Rice", "2", "Kg", "", "", "", "40"}},
                                              {ItemLine, {QString::number(sugar), "Sugar", "1", "Kg"}}};
    const std::vector<TestRow> followedByItsTax{{ItemLine, {QString::number(rice), "Rice", "2", "Kg", "", "", "", "40"}},
                                                {ItemTaxLine, {"", "", "", "VAT 5%", "", "Add", "Percentage", "5", "4.00"}}};
    const std::vector<TestRow> followedByBlank{{ItemLine, {QString::number(rice), "Rice", "2", "Kg", "", "", "", "40"}},
                                               {Blank, {}}};
    // After the amount the cursor always lands on row 1. With item taxes on, that row is a blank
    // one waiting for a tax; with them off, it waits for the next item. A blank row already there
    // is used and not doubled, and between two items one is inserted.
    const struct {
        const char* name;
        std::vector<TestRow> rows;
        int useTaxOnItem;
        QStringList kindsAfter;
        int col;
        S stage;
        BillEditor next;
    } cases[] = {
        {"last row, taxes", {followedByItem[0]}, 1, {"1", "0"}, BillCol::TaxName, S::ItemTaxEntry, BillEditor::List2},
        {"last row, no taxes", {followedByItem[0]}, 0, {"1", "0"}, BillCol::ItemNo, S::ItemEntry, BillEditor::Text1},
        {"another item below", followedByItem, 1, {"1", "0", "1"}, BillCol::TaxName, S::ItemTaxEntry, BillEditor::List2},
        {"its tax below", followedByItsTax, 0, {"1", "2"}, BillCol::ItemNo, S::ItemEntry, BillEditor::List2},
        {"the blank row", followedByBlank, 1, {"1", "0"}, BillCol::TaxName, S::ItemTaxEntry, BillEditor::List2},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        App().UseTaxOnItem = k.useTaxOnItem;
        // The item's own tax is not added where its line has a tax line already.
        App().AutoApplyTax = k.rows.size() > 1 && k.rows[1].kind == ItemTaxLine ? 1 : 0;
        sql(QStringLiteral("UPDATE Item SET Tax = ?"), {vat});
        auto c = form(BillKind::Sale);
        setRows(c->grid(), k.rows);
        ASSERT_EQ(commit(*c, 0, BillCol::Amount, QStringLiteral("80")), R::MovedOn);
        EXPECT_EQ(kinds(c->grid()), k.kindsAfter);
        EXPECT_EQ(c->gridRow(), 1);
        // Column and stage are compared before the focus is taken, because the focus changes them:
        // on the existing tax line the position is still the item number in ItemEntry, and
        // gridGotFocus turns that into the tax list.
        EXPECT_EQ(c->gridCol(), k.col);
        EXPECT_EQ(c->stage(), k.stage);
        EXPECT_EQ(c->gridGotFocus().editor, k.next);
    }
}

TEST_F(LineEntry, TheItemsOwnTaxComesByItselfOnTheOutwardForms)
{
    App().AutoApplyTax = 1;
    sql(QStringLiteral("UPDATE Item SET Tax = ? WHERE Item_No = ?"), {vat, rice});
    for (BillKind kind : {BillKind::Sale, BillKind::Purchase, BillKind::SaleReturn, BillKind::PurchaseReturn}) {
        SCOPED_TRACE(int(kind));
        auto c = form(kind);
        riceLine(*c, rice);
        ASSERT_EQ(commit(*c, 0, BillCol::Amount, QStringLiteral("80")), R::MovedOn);
        // Which kinds add the tax is read from the kind's traits, so the test follows the table
        // instead of repeating it. A kind without the feature gets just the blank row.
        const bool automatic = Traits(kind).form().autoApplyTax;
        if (!automatic) {
            EXPECT_EQ(rowText(c->grid(), 1), QStringList({"0", "", "", "", "", "", "", "", "", ""}));
            continue;
        }
        // 5 percent of 80.00 is 4.00, computed at once, and the net becomes 84. The cursor goes
        // straight to the tax amount, as direction, rate kind and value are already filled.
        EXPECT_EQ(rowText(c->grid(), 1),
                  QStringList({"2", "", "", "", "VAT 5%", "", "Add", "Percentage", "5.00", "4.00"}));
        EXPECT_EQ(c->CurRow(), 1);
        EXPECT_EQ(c->gridCol(), BillCol::TaxAmount);
        EXPECT_EQ(c->calculator().totals().netAmount, money("84"));
        const EditorOpening op = c->gridGotFocus();
        EXPECT_EQ(op.editor, BillEditor::Text1);
        EXPECT_EQ(op.text, QStringLiteral("4.00"));
        // Its amount confirmed: a blank row under it, for further taxes.
        EXPECT_EQ(c->commitText(op.text), R::MovedOn);
        EXPECT_EQ(kinds(c->grid()), QStringList({"1", "2", "0"}));
        EXPECT_EQ(c->gridRow(), 2);
        EXPECT_EQ(c->gridGotFocus().editor, BillEditor::List2);
    }
    // An item without a tax, or whose tax type is gone, gets none.
    sql(QStringLiteral("UPDATE Item SET Tax = 77 WHERE Item_No = ?"), {rice});
    auto c = form();
    riceLine(*c, rice);
    ASSERT_EQ(commit(*c, 0, BillCol::Amount, QStringLiteral("80")), R::MovedOn);
    EXPECT_EQ(kinds(c->grid()), QStringList({"1", "0"}));
}

// ------------------------------------------------------------ tax lines

TEST_F(LineEntry, AnItemTaxIsChosenComputedAndFollowedByABlankRow)
{
    auto c = form(BillKind::Purchase);
    c->switches().deductTaxFromAmount = false;
    // The blank row lies between two items, which shows that the tax is put on the row where it
    // was chosen, is computed on the item above it and leaves Sugar's line in place.
    setRows(c->grid(), {{ItemLine, {QString::number(rice), "Rice", "2", "Kg", "", "", "", "40", "80.00"}},
                        {Blank, {}},
                        {ItemLine, {QString::number(sugar), "Sugar", "1", "Kg", "", "", "", "10", "10.00"}}});
    EXPECT_EQ(choose(*c, 1, BillEditor::List2, QString(), S::ItemTaxEntry), R::Refused);
    ASSERT_EQ(choose(*c, 1, BillEditor::List2, QStringLiteral("VAT 5%"), S::ItemTaxEntry), R::MovedOn);
    // The choice fills the row from the tax type but leaves the amount empty. It is computed when
    // the value or the amount is committed.
    EXPECT_EQ(rowText(c->grid(), 1), QStringList({"2", "", "", "", "VAT 5%", "", "Add", "Percentage", "5", ""}));
    EXPECT_EQ(c->gridCol(), BillCol::Direction);
    EXPECT_EQ(c->gridGotFocus().editor, BillEditor::Combo2);

    EXPECT_EQ(commit(*c, 1, BillCol::TaxValue, QStringLiteral("x"), S::ItemTaxEntry), R::Refused);
    // The typed 12.5 percent replaces the 5 from the tax type: 12.5 percent of 80.00 is 10.00.
    ASSERT_EQ(commit(*c, 1, BillCol::TaxValue, QStringLiteral("12.5"), S::ItemTaxEntry), R::MovedOn);
    EXPECT_EQ(c->grid().cell(1, BillCol::TaxAmount), QStringLiteral("10.00"));
    EXPECT_EQ(c->gridCol(), BillCol::TaxAmount);
    // A typed amount works the rate back: 12 of 80.00 is 15.00 percent. The old 10 is kept in the
    // memory of the form, and the net is 80 + 12 + 10 = 102.
    ASSERT_EQ(commit(*c, 1, BillCol::TaxAmount, QStringLiteral("12"), S::ItemTaxEntry), R::MovedOn);
    EXPECT_EQ(c->memory().OldTaxAmount, money("10")) << "what the amount held before";
    EXPECT_EQ(c->grid().cell(1, BillCol::TaxValue), QStringLiteral("15.00"));
    EXPECT_EQ(kinds(c->grid()), QStringList({"1", "2", "0", "1"})) << "a blank row right under it";
    EXPECT_EQ(c->gridRow(), 2);
    EXPECT_EQ(c->stage(), S::ItemTaxEntry);
    EXPECT_EQ(c->calculator().totals().netAmount, money("102"));

    // The same tax chosen again keeps what was changed on its line; another replaces it.
    c->grid().setCell(1, BillCol::Direction, TaxWords::Subtract);
    // The controller tells a repeated choice from a new one by the name on the line. The same name
    // keeps the changed direction; Cess replaces direction, rate kind and value, while the amount
    // still shows the 12.00 of the tax before.
    ASSERT_EQ(choose(*c, 1, BillEditor::List2, QStringLiteral("VAT 5%"), S::ItemTaxEntry), R::MovedOn);
    EXPECT_EQ(c->grid().cell(1, BillCol::Direction), TaxWords::Subtract);
    ASSERT_EQ(choose(*c, 1, BillEditor::List2, QStringLiteral("Cess"), S::ItemTaxEntry), R::MovedOn);
    EXPECT_EQ(rowText(c->grid(), 1), QStringList({"2", "", "", "", "Cess", "", "Subtract", "Fixed", "2", "12.00"}))
        << "the amount waits for the value or amount";
    // A tax gone since the list was filled leaves the line as it was.
    sql(QStringLiteral("DELETE FROM TAXTYPE WHERE Name = 'VAT 5%'"));
    EXPECT_EQ(choose(*c, 1, BillEditor::List2, QStringLiteral("VAT 5%"), S::ItemTaxEntry), R::Refused);
    EXPECT_EQ(c->grid().cell(1, BillCol::TaxName), QStringLiteral("Cess"));
}

TEST_F(LineEntry, EndingAnItemsTaxesGoesOnToTheNextItemNeverBetweenAnItemAndItsTax)
{
    const TestRow item{ItemLine, {QString::number(rice), "Rice", "2", "Kg", "", "", "", "40", "80.00"}};
    const TestRow tax{ItemTaxLine, {"", "", "", "VAT 5%", "", "Add", "Percentage", "5", "4.00"}};
    const TestRow cess{ItemTaxLine, {"", "", "", "Cess", "", "Add", "Fixed", "2", "2.00"}};
    const TestRow freight{BillTaxLine, {"", "", "", "Freight", "", "Add", "Fixed", "50", "50.00"}};
    const TestRow packing{BillTaxLine, {"", "", "", "Packing", "", "Add", "Percentage", "10", "8.00"}};
    const TestRow blank{Blank, {}};
    // `at` is the row where the end marker is chosen. On a blank last row the marker leaves that
    // row for the next item and adds a blank one after it. A blank row in front of bill taxes is
    // used as it is, without another being added.
    const struct {
        const char* name;
        std::vector<TestRow> rows;
        int at;
        QStringList kindsAfter;
        int nextRow;
        BillEditor next;
    } cases[] = {
        {"the first line's taxes", {item, blank}, 1, {"1", "0", "0"}, 1, BillEditor::Text1},
        {"after one tax", {item, tax, blank}, 2, {"1", "2", "0", "0"}, 2, BillEditor::Text1},
        {"a tax in the middle", {item, tax, cess, blank}, 1, {"1", "2", "0"}, 1, BillEditor::List2},
        {"before one bill tax", {item, tax, blank, freight, blank}, 2, {"1", "2", "0", "3", "0"}, 2, BillEditor::Text1},
        {"before two bill taxes", {item, tax, blank, freight, packing, blank}, 2, {"1", "2", "0", "3", "3", "0"}, 2,
         BillEditor::Text1},
        {"the last tax before bill taxes", {item, tax, freight, blank}, 1, {"1", "0", "3", "0"}, 1, BillEditor::Text1},
    };
    for (const auto& k : cases) {
        // Two cases choose the marker on a filled tax line. If another tax of the same item
        // follows, the line is taken out and the next tax moves up, since a blank row there would
        // part the item from its tax. If a bill tax follows, a blank row takes the line's place
        // for the next item.
        SCOPED_TRACE(k.name);
        auto c = form(BillKind::SaleReturn);
        setRows(c->grid(), k.rows);
        ASSERT_EQ(choose(*c, k.at, BillEditor::List2, kEndMarker, S::ItemTaxEntry), R::MovedOn);
        EXPECT_EQ(kinds(c->grid()), k.kindsAfter);
        EXPECT_EQ(c->gridRow(), k.nextRow);
        EXPECT_EQ(c->gridCol(), BillCol::ItemNo);
        EXPECT_EQ(c->gridGotFocus().editor, k.next);
        c->calculator().ComputeBillTotals();
    }
}

TEST_F(LineEntry, BillTaxesAreChosenComputedAndEnded)
{
    // The path of a bill tax on a sale: choose it on the blank row, confirm its value and its
    // amount, and a further blank row opens for another. Packing is 10 percent of the 80.00 above
    // it, so 8.00.
    auto c = form();
    setRows(c->grid(), {{ItemLine, {QString::number(rice), "Rice", "2", "Kg", "", "", "", "40", "80.00"}},
                        {Blank, {}}});
    ASSERT_EQ(choose(*c, 1, BillEditor::List3, QStringLiteral("Packing"), S::BillTaxEntry), R::MovedOn);
    EXPECT_EQ(rowText(c->grid(), 1), QStringList({"3", "", "", "", "Packing", "", "Add", "Percentage", "10", ""}));
    ASSERT_EQ(commit(*c, 1, BillCol::TaxValue, QStringLiteral("10"), S::BillTaxEntry), R::MovedOn);
    EXPECT_EQ(c->grid().cell(1, BillCol::TaxAmount), QStringLiteral("8.00"));
    ASSERT_EQ(commit(*c, 1, BillCol::TaxAmount, QStringLiteral("8.00"), S::BillTaxEntry), R::MovedOn);
    EXPECT_EQ(kinds(c->grid()), QStringList({"1", "3", "0"}));
    EXPECT_EQ(c->gridRow(), 2);
    EXPECT_EQ(c->gridCol(), BillCol::TaxName);
    // A bill tax chosen again starts from the tax master.
    c->grid().setCell(1, BillCol::TaxValue, QStringLiteral("20"));
    ASSERT_EQ(choose(*c, 1, BillEditor::List3, QStringLiteral("Packing"), S::BillTaxEntry), R::MovedOn);
    EXPECT_EQ(c->grid().cell(1, BillCol::TaxValue), QStringLiteral("10"));
    // The amount of a bill tax followed by another adds no row.
    setRows(c->grid(), {{ItemLine, {QString::number(rice), "Rice", "2", "Kg", "", "", "", "40", "80.00"}},
                        {BillTaxLine, {"", "", "", "Freight", "", "Add", "Fixed", "50", "50.00"}},
                        {BillTaxLine, {"", "", "", "Packing", "", "Add", "Percentage", "10", "8.00"}}});
    // The typed 60 replaces Freight's 50. The next row already holds a bill tax, so the cursor
    // goes there and no row is put in between. Packing stays at 8.00, and the net is 80 + 60 + 8 =
    // 148.
    ASSERT_EQ(commit(*c, 1, BillCol::TaxAmount, QStringLiteral("60"), S::BillTaxEntry), R::MovedOn);
    EXPECT_EQ(c->grid().rows(), 3);
    EXPECT_EQ(c->gridGotFocus().editor, BillEditor::List3);
    EXPECT_EQ(c->calculator().totals().netAmount, money("148"));
    // "<EOF>" on the first bill tax empties it and those below (rows and kinds
    // stay), never an item line; the narration follows.
    setRows(c->grid(), {{ItemLine, {QString::number(rice), "Rice", "2", "Kg", "", "", "", "40", "80.00"}},
                        {BillTaxLine, {"", "", "", "Freight", "", "Add", "Fixed", "50", "50.00"}},
                        {ItemLine, {QString::number(sugar), "Sugar", "1", "Kg", "", "", "", "10", "10.00"}},
                        {BillTaxLine, {"", "", "", "Packing", "", "Add", "Percentage", "10", "8.00"}}});
    EXPECT_EQ(choose(*c, 1, BillEditor::List3, kEndMarker, S::BillTaxEntry), R::ToNarration);
    EXPECT_EQ(c->stage(), S::NarrationEntry);
    EXPECT_EQ(kinds(c->grid()), QStringList({"1", "3", "1", "3"}));
    EXPECT_EQ(rowText(c->grid(), 1), QStringList({"3", "", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(c->grid().cell(2, BillCol::Amount), QStringLiteral("10.00"));
    EXPECT_EQ(c->grid().cell(3, BillCol::TaxName), QString());
    EXPECT_EQ(c->calculator().totals().netAmount, money("90"));
}

// ---------------------------------------------------------- ending the items

TEST_F(LineEntry, EndingTheItemsGoesOnToTheBillTaxes)
{
    const TestRow riceRow{ItemLine, {QString::number(rice), "Rice", "2", "Kg", "", "", "", "40", "80.00"}};
    const TestRow sugarRow{ItemLine, {QString::number(sugar), "Sugar", "1", "Kg", "", "", "", "10", "10.00"}};
    const TestRow tax{ItemTaxLine, {"", "", "", "VAT 5%", "", "Add", "Percentage", "5", "0.50"}};
    // Choosing the end marker on an item line below the first removes that line and its tax, which
    // leaves the rice at 80. On row 0 the item is kept: the cursor goes to column 3 of that row,
    // which is the unit on an item line, and so Combo1 opens there.
    const struct {
        const char* name;
        std::vector<TestRow> rows;
        int at;
        QStringList kindsAfter;
        const char* net;
        BillEditor next;
    } cases[] = {
        {"the blank row at the end", {riceRow, {Blank, {}}}, 1, {"1", "0"}, "80", BillEditor::List3},
        {"row 0 of an empty grid", {{Blank, {}}}, 0, {"0"}, "0", BillEditor::List3},
        {"row 0 holding an item", {riceRow, {Blank, {}}}, 0, {"1", "0"}, "80", BillEditor::Combo1},
        {"an item line with its tax goes with it", {riceRow, sugarRow, tax, {Blank, {}}}, 1, {"1", "0"}, "80",
         BillEditor::List3},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = form();
        setRows(c->grid(), k.rows);
        ASSERT_EQ(choose(*c, k.at, BillEditor::List1, kEndMarker, S::ItemEntry), R::MovedOn);
        EXPECT_EQ(kinds(c->grid()), k.kindsAfter);
        EXPECT_EQ(c->calculator().totals().netAmount, money(k.net));
        EXPECT_EQ(c->gridGotFocus().editor, k.next);
    }
    // Bill taxes off: the narration.
    App().ShowOtherTax = 0;
    auto c = form();
    setRows(c->grid(), {riceRow, {Blank, {}}});
    ASSERT_EQ(choose(*c, 1, BillEditor::List1, kEndMarker, S::ItemEntry), R::MovedOn);
    EXPECT_EQ(c->gridGotFocus().editor, BillEditor::Narration);
    EXPECT_EQ(c->stage(), S::NarrationEntry);
}

// ----------------------------------------------------------- last sale price

TEST_F(LineEntry, F11ProposesThePartysLastPrice)
{
    const int party = ledger(QStringLiteral("Anil Traders"));
    const int other = ledger(QStringLiteral("Other Party"));
    auto c = form();
    riceLine(*c, rice);
    // The rate cell is made the current one first, because the price looked up is that of the item
    // on the current line.
    c->setGridCell(0, BillCol::Rate);
    c->gridGotFocus();
    EXPECT_EQ(c->lastSalePrice(party), std::nullopt) << "never sold to the party";

    // Sales to the party: the latest holding rice wins; a later one without it does not count.
    auto sale = [&](int to, const char* pRate, double pQty, std::optional<TaxRow> tax, int item) {
        const int t = transaction(TransTypeCode::Sale);
        detail("SaleDetail", t, to, 2);
        sql(QStringLiteral("INSERT INTO Consumption (Item_No, T_ID, PRate, PQuantity, SN) VALUES (?, ?, ?, ?, 1)"),
            {item, t, QVariant::fromValue(money(pRate)), pQty});
        if (tax) {
            EXPECT_TRUE(modTax::AddLineTax(t, 1, *tax));
        }
        return t;
    };
    sale(party, "11", 1, std::nullopt, rice);
    // This is the sale to be found. The two after it are newer, but one sold sugar and the other
    // went to another party, so neither 99 nor 77 may be proposed.
    sale(party, "12.5", 4, TaxRow{vat, money("10"), true, false, money("5")}, rice);
    sale(party, "99", 1, std::nullopt, sugar);
    sale(other, "77", 1, std::nullopt, rice);
    EXPECT_EQ(c->lastSalePrice(party), QStringLiteral("12.50"));
    const struct {
        bool add, fixed;
        const char* price;
    } taxes[] = {{true, false, "15.00"}, {true, true, "22.50"}, {false, false, "10.00"}, {false, true, "2.50"}};
    // With the switch on, the tax of that line changes the price: by 2.50 as a percentage and by
    // the whole 10 as a fixed tax. Added, this gives 15.00 and 22.50; deducted, 10.00 and 2.50.
    c->switches().deductTaxFromAmount = true;
    for (const auto& k : taxes) {
        SCOPED_TRACE(k.price);
        sql(QStringLiteral("UPDATE Tax SET Mode = ?, Fixed = ?"), {k.add ? 1 : 0, k.fixed ? 1 : 0});
        EXPECT_EQ(c->lastSalePrice(party), QString::fromLatin1(k.price));
    }
    // No tax on the line, or a return as the latest bill: what the rules say.
    sql(QStringLiteral("DELETE FROM Tax"));
    EXPECT_EQ(c->lastSalePrice(party), QStringLiteral("12.50"));
    // The bill is stored as a sale and then turned into another type. As it is now the latest one
    // with rice, the result is no price at all; the search does not go back to the sale before it.
    const int ret = sale(party, "1", 1, std::nullopt, rice);
    sql(QStringLiteral("UPDATE \"Transaction\" SET Trans_Type = 9 WHERE T_ID = ?"), {ret});
    EXPECT_EQ(c->lastSalePrice(party), std::nullopt);
    sql(QStringLiteral("UPDATE Consumption SET PRate = 0"));
    // Back as a sale, the bill is found again, but at a price of 0. The result is then an empty
    // text, which clears the editor, and not the missing value that stands for nothing found.
    sql(QStringLiteral("UPDATE \"Transaction\" SET Trans_Type = 1 WHERE T_ID = ?"), {ret});
    EXPECT_EQ(c->lastSalePrice(party), QString()) << "a price of 0 empties the editor";
}
