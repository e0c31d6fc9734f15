// The bill form's entry logic without a window: the order of its sorted
// lists, which editor each cell opens in each stage, the drop-down lists and
// their commits, the batch-expiry warning, the party information and the
// numbers proposed.
#include "billform_fixture.h"

#include "core/appstate.h"
#include "entry/bills/form/listboxorder.h"

using namespace korvana;
using namespace korvana::testing;

namespace {

// Turns plain UTF-8 literals into a QStringList, so that an expected list can be written in
// braces. An empty literal stays in the list as an empty entry, which the batch and account lists
// below rely on.
QStringList L(std::initializer_list<const char*> s)
{
    QStringList out;
    for (const char* t : s)
        out << QString::fromUtf8(t);
    return out;
}

} // namespace

// ------------------------------------------------------------ list order

TEST(ListBoxOrder, PunctuationThenDigitsThenLettersWithoutCase)
{
    // Digits are compared character by character, not by value: "10 Kg Bag" comes before "2 Ltr"
    // because 1 sorts before 2. "apple" and "APPLE" count as equal and come out in the order they
    // went in, so the sort has to keep the order of equal entries.
    EXPECT_EQ(ListBoxSorted(L({"apple", "10 Kg Bag", "<EOF>", "Zinc", "(Box)", "Banana", "2 Ltr", "APPLE"})),
              L({"(Box)", "<EOF>", "10 Kg Bag", "2 Ltr", "apple", "APPLE", "Banana", "Zinc"}));
    // The pairs pin down the comparison itself. A hyphen counts as a character of its own, so
    // "a-b" sorts before "ab"; "Rice" and "rice" are not less than each other in either direction,
    // which makes them equal to the sort; a text sorts before a longer one it begins, and the
    // empty text before "<EOF>".
    const struct {
        const char *a, *b;
        bool less;
    } cases[] = {
        {"<EOF>", "0", true},   {"<EOF>", "a", true},   {"9", "A", true},     {"a-b", "ab", true},
        {"ab", "a-b", false},   {"Rice", "rice", false}, {"rice", "Rice", false}, {"Ric", "rice", true},
        {"", "<EOF>", true},    {"z", "(", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListBoxLess(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.less) << c.a << " < " << c.b;
    // The search ignores case but needs the whole entry: "kg" finds "Kg" at index 1, while "Kgs"
    // finds nothing although "Kg" begins it. The -1 for a miss is the same value the drop-down
    // lists use for nothing selected.
    EXPECT_EQ(ListBoxFind(L({"Bag", "Kg"}), QStringLiteral("kg")), 1);
    EXPECT_EQ(ListBoxFind(L({"Bag", "Kg"}), QStringLiteral("Kgs")), -1);
}

// ----------------------------------------------------------------- load

TEST_F(BillFormLogicTest, LoadFillsThePickListsInListOrder)
{
    {
        // The first controller loads before the test adds items or taxes, so its lists show what
        // load puts in by itself. Its own block ends it before the data is added.
        BillFormController c(BillKind::Sale);
        c.load(false);
        EXPECT_EQ(c.list1(), L({"<EOF>"}));
        EXPECT_EQ(c.list2(), L({"<EOF>"})) << "both tax lists hold the end marker without any tax type";
        EXPECT_EQ(c.list3(), L({"<EOF>"}));
    }
    // The items are added out of order and in mixed case, so an unsorted list or one sorted by
    // character code would fail. The flag given to tax decides the list: true puts the tax into
    // list2, false into list3.
    item(QStringLiteral("Rice"), QStringLiteral("Kg"));
    item(QStringLiteral("almond"), QStringLiteral("Kg"));
    item(QStringLiteral("10 Kg Bag"), QStringLiteral("Bag"));
    tax(QStringLiteral("VAT 5%"), true);
    tax(QStringLiteral("CST"), true);
    tax(QStringLiteral("Freight"), false);
    BillFormController c(BillKind::Purchase);
    c.load(false);
    EXPECT_EQ(c.stage(), BillEntryStage::ItemEntry);
    // In the item list the end marker is sorted along with the items and comes first as
    // punctuation, ahead of "10 Kg Bag". The two tax lists below are built the other way, with the
    // marker appended after the sorted names.
    EXPECT_EQ(c.list1(), L({"<EOF>", "10 Kg Bag", "almond", "Rice"}));
    EXPECT_EQ(c.list2(), L({"CST", "VAT 5%", "<EOF>"})) << "the taxes first, the end marker after them";
    EXPECT_EQ(c.list3(), L({"Freight", "<EOF>"}));
}

// ------------------------------------------------------ choosing the editor

class EditorChoice : public BillFormLogicTest {
protected:
    // The controller is a member and is constructed before SetUp runs, so it is loaded here, once
    // the base fixture is set up and the item, the taxes and the ShowOtherTax switch are in place.
    // Loading it earlier would leave the pick lists without them.
    void SetUp() override
    {
        BillFormLogicTest::SetUp();
        rice = item(QStringLiteral("Rice"), QStringLiteral("Kg"), {}, QStringLiteral("Bag"));
        tax(QStringLiteral("VAT 5%"), true);
        tax(QStringLiteral("Freight"), false);
        App().ShowOtherTax = 1;
        c.load(false);
        // One row of each kind, which the tests address by number: 0 is the item line, 1 its tax,
        // 2 a bill tax and 3 the blank row. The item tax is 5 percent of 80.00, that is 4.00.
        setRows(c.grid(), {{ItemLine, {QString::number(rice), "Rice", "2", "Kg", "", "", "", "40", "80.00"}},
                           {ItemTaxLine, {"", "", "", "VAT 5%", "", "Add", "Percentage", "5", "4.00"}},
                           {BillTaxLine, {"", "", "", "Freight", "", "Subtract", "Fixed", "10", "-10.00"}},
                           {Blank, {}}});
    }
    // Sets the stage before the cell and then lets the grid take the focus, as a user's click
    // would. gridGotFocus may change both stage and column, so callers compare the controller's
    // state afterwards and not just the opening returned.
    EditorOpening focusAt(int row, int col, BillEntryStage stage)
    {
        c.setStage(stage);
        c.setGridCell(row, col);
        return c.gridGotFocus();
    }
    BillFormController c{BillKind::Sale};
    int rice = 0;
};

TEST_F(EditorChoice, EachCellOpensTheEditorOfItsLineAndColumn)
{
    using S = BillEntryStage;
    using E = BillEditor;
    // Each case gives the cell and the stage in force before, then the editor, stage and column
    // expected after. On a row with a kind the kind overrides the stage: cell (0, 1) entered in
    // BillTaxEntry opens List1 and puts the stage back to ItemEntry. colAfter differs from col
    // where a tax line sends columns 0 to 2 on to its tax name in column 3.
    const struct {
        int row, col;
        S before;
        E editor;
        S after;
        int colAfter;
    } cases[] = {
        // An item line, whatever the stage was: its own kind.
        {0, 0, S::ItemEntry, E::Text1, S::ItemEntry, 0},
        {0, 1, S::BillTaxEntry, E::List1, S::ItemEntry, 1},
        {0, 2, S::NarrationEntry, E::Text1, S::ItemEntry, 2},
        {0, 3, S::ItemEntry, E::Combo1, S::ItemEntry, 3},
        {0, 4, S::ItemEntry, E::Text1, S::ItemEntry, 4},
        {0, 5, S::ItemEntry, E::Text1, S::ItemEntry, 5},
        {0, 6, S::ItemEntry, E::Combo2, S::ItemEntry, 6},
        {0, 7, S::ItemEntry, E::Text1, S::ItemEntry, 7},
        {0, 8, S::ItemTaxEntry, E::Text1, S::ItemEntry, 8},
        // An item-tax line: columns 0 to 2 move to its tax name.
        {1, 1, S::ItemEntry, E::List2, S::ItemTaxEntry, 3},
        {1, 3, S::ItemEntry, E::List2, S::ItemTaxEntry, 3},
        {1, 4, S::ItemEntry, E::None, S::ItemTaxEntry, 4},
        {1, 5, S::ItemEntry, E::Combo2, S::ItemTaxEntry, 5},
        {1, 6, S::ItemEntry, E::Combo1, S::ItemTaxEntry, 6},
        {1, 7, S::ItemEntry, E::Text1, S::ItemTaxEntry, 7},
        {1, 8, S::ItemEntry, E::Text1, S::ItemTaxEntry, 8},
        // A bill-tax line.
        {2, 0, S::ItemEntry, E::List3, S::BillTaxEntry, 3},
        {2, 5, S::ItemEntry, E::Combo2, S::BillTaxEntry, 5},
        {2, 6, S::ItemEntry, E::Combo1, S::BillTaxEntry, 6},
        {2, 8, S::ItemEntry, E::Text1, S::BillTaxEntry, 8},
        // A Blank row: the stage in force decides, the column stays.
        {3, 0, S::ItemEntry, E::Text1, S::ItemEntry, 0},
        {3, 1, S::ItemEntry, E::List1, S::ItemEntry, 1},
        {3, 0, S::BillTaxEntry, E::None, S::BillTaxEntry, 0},
        {3, 3, S::ItemTaxEntry, E::List2, S::ItemTaxEntry, 3},
        {3, 3, S::BillTaxEntry, E::List3, S::BillTaxEntry, 3},
        {3, 7, S::NarrationEntry, E::None, S::NarrationEntry, 7},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << "row " << k.row << " col " << k.col << " stage " << int(k.before));
        const EditorOpening op = focusAt(k.row, k.col, k.before);
        EXPECT_EQ(op.editor, k.editor);
        EXPECT_EQ(c.stage(), k.after);
        EXPECT_EQ(c.gridCol(), k.colAfter);
        // The cell being edited (CurRow, CurCol), the grid's own position and the opening returned
        // must all name the same cell after a column was moved. If they came apart, a commit could
        // write to a cell other than the one shown.
        EXPECT_EQ(c.CurRow(), k.row);
        EXPECT_EQ(c.CurCol(), k.colAfter);
        EXPECT_EQ(op.row, k.row);
        EXPECT_EQ(op.col, k.colAfter);
    }
    // Text1 and the lists bring the cell's text.
    EXPECT_EQ(focusAt(0, 7, S::ItemEntry).text, QStringLiteral("40"));
    // Column 0 of the tax line is empty, but the focus moves on to column 3, and the text returned
    // is that of the cell reached.
    EXPECT_EQ(focusAt(1, 0, S::ItemEntry).text, QStringLiteral("VAT 5%"));
}

// The order of the calls matters here. The description and the tax value open left-aligned on a
// fresh form; the quantity then switches Text1 to the right, and the same description cell opens
// right-aligned from there on. Calling the quantity first would fail the first two checks.
TEST_F(EditorChoice, Text1StaysRightAlignedOnceARightAlignedCellOpenedIt)
{
    EXPECT_FALSE(focusAt(0, 4, BillEntryStage::ItemEntry).rightAligned) << "a fresh form shows the description left";
    EXPECT_FALSE(focusAt(1, 7, BillEntryStage::ItemEntry).rightAligned);
    EXPECT_TRUE(focusAt(0, 2, BillEntryStage::ItemEntry).rightAligned);
    EXPECT_TRUE(focusAt(0, 4, BillEntryStage::ItemEntry).rightAligned);
    EXPECT_TRUE(focusAt(1, 8, BillEntryStage::ItemEntry).rightAligned);
    // Loading clears the alignment that was carried over. The grid gets a row again after it, so
    // that cell (0, 5) lies on an item line.
    c.load(false);
    setRows(c.grid(), {{ItemLine, {"1", "Rice"}}});
    EXPECT_FALSE(focusAt(0, 5, BillEntryStage::ItemEntry).rightAligned) << "until the form loads again";
}

// The narration takes over in two situations: bill taxes are switched off, or they are switched on
// but list3 holds nothing besides the end marker. In both the stage moves to NarrationEntry along
// with the editor.
TEST_F(EditorChoice, TheBillTaxNameGoesToTheNarrationWhenNoBillTaxIsOffered)
{
    App().ShowOtherTax = 0;
    EXPECT_EQ(focusAt(3, 3, BillEntryStage::BillTaxEntry).editor, BillEditor::Narration);
    EXPECT_EQ(c.stage(), BillEntryStage::NarrationEntry);
    EXPECT_EQ(c.grid().rows(), 4) << "the rows stay, the Blank row at the end included";
    // Once the stage is NarrationEntry, the same blank cell opens nothing, so the hand-over to the
    // narration happens one time and is not repeated at each focus.
    EXPECT_EQ(focusAt(3, 3, BillEntryStage::NarrationEntry).editor, BillEditor::None);

    // Bill taxes on, but none defined besides the end marker.
    App().ShowOtherTax = 1;
    // OnItem = 0 marks the bill taxes, so this removes Freight and leaves the item tax alone. The
    // lists were filled at load and do not follow the table by themselves, hence the call to
    // FillTaxLists before the next focus.
    db().execute(QStringLiteral("DELETE FROM TAXTYPE WHERE OnItem = 0"));
    c.FillTaxLists();
    EXPECT_EQ(focusAt(3, 3, BillEntryStage::BillTaxEntry).editor, BillEditor::Narration);
    EXPECT_EQ(c.stage(), BillEntryStage::NarrationEntry);
}

TEST_F(EditorChoice, AMissingRowOpensNothing)
{
    // The grid has four rows, so 4 is the first row past the end, 40 is far beyond it and -1 lies
    // before the first.
    for (int row : {4, 40, -1}) {
        const EditorOpening op = focusAt(row, 0, BillEntryStage::ItemEntry);
        EXPECT_EQ(op.editor, BillEditor::None) << row;
    }
    c.ClearGridRow(17); // nothing there: nothing happens
    // The current row is still -1 from the loop's last turn. The commit has no cell to write to,
    // yet it reports MovedOn, and the row count below shows that no row was created for it.
    EXPECT_EQ(c.commitCombo(BillEditor::Combo1, 3), CommitResult::MovedOn);
    EXPECT_EQ(c.grid().rows(), 4);
}

// --------------------------------------------------------- drop-down lists

TEST_F(EditorChoice, TheUnitListHoldsTheLinesItemsUnitsInListOrder)
{
    // The item's alternative units sit in separate places, any of which may be empty. Oil has just
    // the last one filled, as Rice has the second, so the list must skip the gaps and not stop at
    // the first.
    const int tin = item(QStringLiteral("Oil"), QStringLiteral("Tin"), {}, {}, QStringLiteral("Can"));
    EXPECT_EQ(focusAt(0, 3, BillEntryStage::ItemEntry).editor, BillEditor::Combo1);
    EXPECT_EQ(c.combo1().entries, L({"Bag", "Kg"})) << "an empty first alternative does not hide the second";
    EXPECT_EQ(c.combo1().selectedText(), QStringLiteral("Kg"));

    // The number as typed: blanks and leading zeros are still the item.
    c.grid().setCell(0, BillCol::ItemNo, QStringLiteral(" 00%1 ").arg(tin));
    // The cell holds "can" while the item's unit is spelled "Can". The selection matches without
    // case and shows the stored spelling.
    c.grid().setCell(0, BillCol::Unit, QStringLiteral("can"));
    focusAt(0, 3, BillEntryStage::ItemEntry);
    EXPECT_EQ(c.combo1().entries, L({"Can", "Tin"}));
    EXPECT_EQ(c.combo1().selectedText(), QStringLiteral("Can"));

    // Numbers no item has, and texts that are no item number: empty, no message.
    for (const char* bad : {"999", "abc", "12.5", "-1", "0", "99999999999999", "1e400"}) {
        c.grid().setCell(0, BillCol::ItemNo, QString::fromLatin1(bad));
        EXPECT_EQ(focusAt(0, 3, BillEntryStage::ItemEntry).editor, BillEditor::Combo1) << bad;
        EXPECT_TRUE(c.combo1().entries.isEmpty()) << bad;
        EXPECT_EQ(c.combo1().selected, -1) << bad;
    }
    EXPECT_TRUE(messages->texts().isEmpty());

    // Without a number the list keeps what it holds; a text that is no entry changes nothing.
    c.combo1().refill(L({"Kg", "Bag"}));
    c.combo1().selectText(QStringLiteral("Bag"));
    c.grid().setCell(0, BillCol::ItemNo, QString());
    c.grid().setCell(0, BillCol::Unit, QStringLiteral("Litre"));
    focusAt(0, 3, BillEntryStage::ItemEntry);
    EXPECT_EQ(c.combo1().entries, L({"Bag", "Kg"}));
    EXPECT_EQ(c.combo1().selectedText(), QStringLiteral("Bag"));
}

// The two drop-down lists are shared between line kinds. On a tax line they hold fixed words for
// the rate kind and the direction; on an item line they hold units and batches. Each focus must
// therefore refill them before the cell's text is selected.
TEST_F(EditorChoice, TaxLinesOfferTheirWordsAndItemLinesTheirOwnItemsBatches)
{
    focusAt(2, 6, BillEntryStage::ItemEntry);
    EXPECT_EQ(c.combo1().entries, L({"Fixed", "Percentage"}));
    EXPECT_EQ(c.combo1().selectedText(), QStringLiteral("Fixed"));
    focusAt(2, 5, BillEntryStage::ItemEntry);
    EXPECT_EQ(c.combo2().entries, L({"Add", "Subtract"}));
    EXPECT_EQ(c.combo2().selectedText(), QStringLiteral("Subtract"));

    // On an item line Combo2 offers the line's own item's batches, whatever
    // a later pick left in it.
    batch(1, rice, QStringLiteral("B2"), QVariant());
    batch(2, rice, QStringLiteral("B1"), QVariant());
    batch(3, rice + 1, QStringLiteral("B9"), QVariant());
    c.combo2().refill(L({"", "X"}));
    c.grid().setCell(0, BillCol::Batch, QStringLiteral("b2"));
    EXPECT_EQ(focusAt(0, 6, BillEntryStage::ItemEntry).editor, BillEditor::Combo2);
    EXPECT_EQ(c.combo2().entries, L({"", "B1", "B2"}));
    EXPECT_EQ(c.combo2().selectedText(), QStringLiteral("B2"));
    c.grid().setCell(0, BillCol::Batch, QString());
    focusAt(0, 6, BillEntryStage::ItemEntry);
    EXPECT_EQ(c.combo2().selectedText(), QString()) << "refilled: nothing chosen for an empty cell";
    // A line without an item offers what the list holds.
    c.grid().setCell(0, BillCol::ItemNo, QString());
    c.combo2().refill(L({"", "X"}));
    focusAt(0, 6, BillEntryStage::ItemEntry);
    EXPECT_EQ(c.combo2().entries, L({"", "X"}));
}

TEST_F(EditorChoice, ADropDownCommitWritesTheCellAndMovesToItsNextColumn)
{
    using E = BillEditor;
    // The cases run one after another on the same grid. The last one commits the unit cell of the
    // first again with nothing selected, so it also shows that the "Bag" written earlier is
    // replaced by an empty text.
    const struct {
        int row, col;
        E combo;
        const char* choose; // "" for nothing selected
        int nextCol;
        E nextEditor;
    } cases[] = {
        {0, 3, E::Combo1, "Bag", 4, E::Text1},         // unit -> description
        {1, 6, E::Combo1, "Percentage", 7, E::Text1},  // rate kind -> value
        {2, 5, E::Combo2, "Add", 6, E::Combo1},        // direction -> rate kind
        {0, 6, E::Combo2, "B1", 7, E::Text1},          // batch -> rate
        {0, 3, E::Combo1, "", 4, E::Text1},            // nothing selected: an empty cell
    };
    batch(1, rice, QStringLiteral("B1"), QVariant());
    for (const auto& k : cases) {
        SCOPED_TRACE(k.choose);
        const EditorOpening op = focusAt(k.row, k.col, BillEntryStage::ItemEntry);
        ASSERT_EQ(op.editor, k.combo);
        // The index has to be looked up after the focus, because the focus refills the list and
        // may change where an entry stands. -1 stands for a list with nothing selected.
        PickCombo& box = k.combo == E::Combo1 ? c.combo1() : c.combo2();
        const int selected = *k.choose ? int(ListBoxFind(box.entries, QString::fromLatin1(k.choose))) : -1;
        EXPECT_EQ(c.commitCombo(k.combo, selected), CommitResult::MovedOn);
        EXPECT_EQ(c.grid().cell(k.row, k.col), QString::fromLatin1(k.choose));
        EXPECT_EQ(c.gridRow(), k.row);
        EXPECT_EQ(c.gridCol(), k.nextCol);
        // Focusing the grid once more shows that the column reached opens an editor that fits the
        // line: after the direction of a tax line comes Combo1 for its rate kind, after an item's
        // batch Text1 for the rate.
        EXPECT_EQ(c.gridGotFocus().editor, k.nextEditor);
    }
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(BillFormLogicTest, OnlyTheSaleFormWarnsOfAnExpiredBatch)
{
    const int rice = item(QStringLiteral("Rice"), QStringLiteral("Kg"));
    // The bill date is the limit. A batch that expired on 9 June warns on a bill of 10 June, one
    // that expires on 10 June does not, and one without a date does not either. "OTHER" expired
    // long ago but belongs to a different item, so its name on a rice line gives no warning.
    const QDate billDate(2026, 6, 10);
    batch(1, rice, QStringLiteral("OLD"), QDate(2026, 6, 9));
    batch(2, rice, QStringLiteral("TODAY"), billDate);
    batch(3, rice, QStringLiteral("NOEXPIRY"), QVariant());
    batch(4, rice + 1, QStringLiteral("OTHER"), QDate(2020, 1, 1));
    // itemCell replaces the item number of the line; nullptr means rice's own number. An empty
    // cell and the non-numeric "x'1", apostrophe included, find no batch and so give no warning.
    const struct {
        BillKind kind;
        const char* batchName;
        const char* itemCell;
        bool warns;
    } cases[] = {
        {BillKind::Sale, "OLD", nullptr, true},       {BillKind::Sale, "old", nullptr, true},
        {BillKind::Sale, "TODAY", nullptr, false},    {BillKind::Sale, "NOEXPIRY", nullptr, false},
        {BillKind::Sale, "OTHER", nullptr, false},    {BillKind::Sale, "OLD", "", false},
        {BillKind::Sale, "OLD", "x'1", false},        {BillKind::Purchase, "OLD", nullptr, false},
        {BillKind::SaleReturn, "OLD", nullptr, false}, {BillKind::PurchaseReturn, "OLD", nullptr, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << int(k.kind) << " " << k.batchName);
        // The log is emptied for each case, since texts() is compared as a whole and a warning
        // from the case before would count as one of this case.
        Messages::clearLog();
        BillFormController c(k.kind);
        c.load(false);
        c.setBillDate(billDate);
        const QString itemCell = k.itemCell ? QString::fromLatin1(k.itemCell) : QString::number(rice);
        setRows(c.grid(), {{ItemLine, {itemCell, "Rice", "1", "Kg"}}});
        c.combo2().refill({QString(), QString::fromLatin1(k.batchName)});
        c.setGridCell(0, BillCol::Batch);
        c.gridGotFocus();
        // The typed name stands for the batch chosen (the line's list offers
        // its own item's batches, by their stored names).
        c.combo2().refill({QString(), QString::fromLatin1(k.batchName)});
        // Index 1 is the batch name, because the list was just filled with an empty entry followed
        // by it. Without the refill after the focus, the list would hold rice's own batches and
        // the index could mean another one.
        EXPECT_EQ(c.commitCombo(BillEditor::Combo2, 1), CommitResult::MovedOn);
        EXPECT_EQ(messages->texts(), k.warns ? QStringList{QStringLiteral("Batch Expired")} : QStringList{});
        EXPECT_EQ(c.grid().cell(0, BillCol::Batch), QString::fromLatin1(k.batchName)) << "written whatever the answer";
        EXPECT_EQ(c.gridCol(), BillCol::Rate);
    }
}

// The row keeps its kind and its place, and the current cell at (2, 5) does not move. A caller
// that wants the row gone or turned blank has to do that separately.
TEST_F(EditorChoice, ClearGridRowEmptiesTheCellsOnly)
{
    c.setGridCell(2, 5);
    c.ClearGridRow(1);
    EXPECT_EQ(c.grid().row(1).cells, BillRow{}.cells);
    EXPECT_EQ(c.grid().kind(1), ItemTaxLine);
    EXPECT_EQ(c.grid().rows(), 4);
    EXPECT_EQ(c.grid().cell(0, BillCol::Name), QStringLiteral("Rice"));
    EXPECT_EQ(c.gridRow(), 2);
    EXPECT_EQ(c.gridCol(), 5);
}

// Ctrl+Delete removes the current cell's line: an item line with its item
// taxes, a tax line alone, a blank row but the last; the bill taxes whose base
// held it follow, and the current cell stays on the row that took its place.
TEST_F(EditorChoice, RemovingTheCurrentLineTakesItsTaxesAndTheBasesFollow)
{
    // The discount is 2 percent, deducted, and calculated on items and item taxes together: 80 + 4
    // + 20 = 104 gives -2.08. Freight is a fixed 10, so the bill starts at a net of 104 - 2.08 +
    // 10 = 111.92.
    tax(QStringLiteral("Discount"), false, 2, false, false);
    const std::vector<TestRow> bill{
        {ItemLine, {QString::number(rice), "Rice", "2", "Kg", "", "", "", "40", "80.00"}},
        {ItemTaxLine, {"", "", "", "VAT 5%", "", "Add", "Percentage", "5", "4.00"}},
        {ItemLine, {QString::number(rice), "Rice", "1", "Kg", "", "", "", "20", "20.00"}},
        {Blank, {}},
        {BillTaxLine, {"", "", "", "Discount", "", "Subtract", "Percentage", "2", "-2.08"}},
        {BillTaxLine, {"", "", "", "Freight", "", "Add", "Fixed", "10", "10.00"}},
        {Blank, {}}};
    // Removing row 0 also takes its VAT line, which leaves 20.00: the discount becomes -0.40 and
    // the net 29.6. Removing the VAT line alone leaves a base of 100 and a net of 108. The blank
    // row at the end cannot be removed and the grid stays as it was.
    const struct {
        int row, col;
        CommitResult result;
        std::vector<const char*> names; // column 1 or 3 of each row left ("" for a blank row)
        const char* discount;           // its amount afterwards
        const char* net;
        int currentRow;
    } cases[] = {
        {0, 2, CommitResult::MovedOn, {"Rice", "", "Discount", "Freight", ""}, "-0.40", "29.6", 0},
        {1, 3, CommitResult::MovedOn, {"Rice", "Rice", "", "Discount", "Freight", ""}, "-2.00", "108", 1},
        {2, 8, CommitResult::MovedOn, {"Rice", "VAT 5%", "", "Discount", "Freight", ""}, "-1.68", "92.32", 2},
        {3, 0, CommitResult::MovedOn, {"Rice", "VAT 5%", "Rice", "Discount", "Freight", ""}, "-2.08", "111.92", 3},
        {4, 5, CommitResult::MovedOn, {"Rice", "VAT 5%", "Rice", "", "Freight", ""}, nullptr, "114", 4},
        {6, 0, CommitResult::ClosedWithoutMove, {"Rice", "VAT 5%", "Rice", "", "Discount", "Freight", ""}, "-2.08",
         "111.92", 6},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << "row " << k.row);
        setRows(c.grid(), bill);
        // The grid is set afresh for each case and its totals are computed before the removal, so
        // each case starts from the same 111.92 and the figures checked afterwards come from the
        // removal alone.
        c.calculator().ComputeBillTotals();
        focusAt(k.row, k.col, BillEntryStage::ItemEntry);
        EXPECT_EQ(c.RemoveCurrentLine(), k.result);
        QStringList names;
        for (int r = 0; r < c.grid().rows(); ++r)
            names << c.grid().cell(r, c.grid().kind(r) == ItemLine ? BillCol::Name : BillCol::TaxName);
        QStringList want;
        for (const char* n : k.names)
            want << QString::fromLatin1(n);
        EXPECT_EQ(names, want);
        // A removed discount leaves no row to match here, so the null amount of that case is not
        // read.
        for (int r = 0; r < c.grid().rows(); ++r)
            if (c.grid().cell(r, BillCol::TaxName) == u"Discount")
                EXPECT_EQ(c.grid().cell(r, BillCol::TaxAmount), QString::fromLatin1(k.discount));
        EXPECT_EQ(c.calculator().totals().netAmount, money(k.net))
            << c.calculator().totals().netAmount.toPlainString().toStdString();
        EXPECT_EQ(c.gridRow(), k.currentRow);
    }
    // The last line of a grid without a blank row: one blank row is left.
    setRows(c.grid(), {{ItemLine, {QString::number(rice), "Rice", "2", "Kg", "", "", "", "40", "80.00"}}});
    focusAt(0, 0, BillEntryStage::ItemEntry);
    EXPECT_EQ(c.RemoveCurrentLine(), CommitResult::MovedOn);
    EXPECT_EQ(c.grid().rows(), 1);
    EXPECT_EQ(c.grid().kind(0), Blank);
    // Moving a row up or down stops at either end.
    setRows(c.grid(), bill);
    c.setGridCell(0, 2);
    // moveRow tells by its result whether it moved. Row 0 has nothing above and row 6 is the last
    // of seven. The column is kept even when the new row is a tax line, where column 2 is no entry
    // cell; moving on to the tax name is left to the focus.
    EXPECT_FALSE(c.moveRow(-1));
    EXPECT_TRUE(c.moveRow(1));
    EXPECT_EQ(c.gridRow(), 1);
    EXPECT_EQ(c.gridCol(), 2);
    c.setGridCell(6, 0);
    EXPECT_FALSE(c.moveRow(1));
}

// Starts from the far end of a bill-tax line, so that row, column and stage all have to be reset.
// A stage left at BillTaxEntry would keep a blank first row from opening the item number.
TEST_F(EditorChoice, TheHeaderHandsOverAtTheFirstCellInItemEntry)
{
    focusAt(2, 8, BillEntryStage::BillTaxEntry);
    c.headerToGrid();
    EXPECT_EQ(c.gridRow(), 0);
    EXPECT_EQ(c.gridCol(), 0);
    EXPECT_EQ(c.stage(), BillEntryStage::ItemEntry);
    EXPECT_EQ(c.gridGotFocus().editor, BillEditor::Text1);
}

// The commits of Text1 and the pick lists go to the line entry installed.
TEST_F(EditorChoice, TextAndListCommitsGoToTheLineEntry)
{
    // Without a line entry the controller can write nothing, so a commit just closes the editor.
    // An empty choice is refused even then, which shows that the controller checks it itself
    // before asking the line entry.
    EXPECT_EQ(c.commitText(QStringLiteral("5")), CommitResult::ClosedWithoutMove) << "none installed";
    EXPECT_EQ(c.choose(BillEditor::List1, QString()), CommitResult::Refused);
    EXPECT_EQ(c.choose(BillEditor::List1, QStringLiteral("Rice")), CommitResult::ClosedWithoutMove);

    // Stands in for the line entry and notes what reaches it. Its results, Refused and
    // ToNarration, differ from what the controller answers on its own for these calls, so the test
    // can tell that they are passed back unchanged.
    struct Recorder : BillLineEntry {
        QStringList seen;
        CommitResult commitText(BillFormController& f, const QString& text) override
        {
            seen << QStringLiteral("text %1,%2 %3").arg(f.CurRow()).arg(f.CurCol()).arg(text);
            return CommitResult::Refused;
        }
        CommitResult choose(BillFormController&, BillEditor list, const QString& entry) override
        {
            seen << QStringLiteral("list %1 %2").arg(int(list)).arg(entry);
            return CommitResult::ToNarration;
        }
        void afterNewBatch(BillFormController&) override { seen << QStringLiteral("batch"); }
    };
    auto rec = std::make_unique<Recorder>();
    // The controller takes ownership of the recorder below, so a plain pointer is kept to read it.
    // It stays valid as long as this line entry is installed.
    Recorder* r = rec.get();
    c.setLineEntry(std::move(rec));
    focusAt(0, 2, BillEntryStage::ItemEntry);
    EXPECT_EQ(c.commitText(QStringLiteral("abc")), CommitResult::Refused);
    EXPECT_EQ(c.choose(BillEditor::List3, QStringLiteral("<EOF>")), CommitResult::ToNarration);
    c.afterNewBatch();
    EXPECT_EQ(r->seen, QStringList({QStringLiteral("text 0,2 abc"), QStringLiteral("list %1 <EOF>").arg(int(BillEditor::List3)),
                                    QStringLiteral("batch")}));
}

// ------------------------------------------------------------------ header

class HeaderLogic : public BillFormLogicTest {
protected:
    // A stored bill of `type` with its number and, for sales and purchase
    // returns, its bill type.
    int bill(int type, int vNo, int billType = BillTypeCode::Retail)
    {
        // The bill number is kept on the voucher row added next, not on the transaction. The bill
        // type goes into the detail row, which is written here for sales and purchase returns; the
        // other kinds have a number alone.
        const int t = transaction(type, QDate(2026, 4, 10));
        EXPECT_TRUE(modAccount::AddVoucherRow({}, t, Currency::fromRupees(1), vNo));
        if (type == TransTypeCode::Sale)
            detail("SaleDetail", t, 1, 2, billType);
        else if (type == TransTypeCode::PurchaseReturn)
            detail("PurchaseRtnDetail", t, 1, 3, billType);
        return t;
    }
    // Adds a customer under Sundry Debtors with an optional opening balance. A CST number makes
    // the sale form treat the party as a VAT buyer; left empty, the party gets a retail invoice.
    int party(const QString& name, const QString& cst = {}, Currency debit = {}, Currency credit = {})
    {
        LedgerFields f;
        f.name = f.name1 = name;
        f.cst = cst;
        f.phone = QStringLiteral("98140 12345");
        f.address1 = QStringLiteral("Mall Road");
        f.debit = debit;
        f.credit = credit;
        const int id = modTransaction::AddLedgerWithOpening(f, QStringLiteral("Sundry Debtors"), QString());
        EXPECT_GT(id, 0) << modTransaction::ErrorText().toStdString();
        return id;
    }
};

TEST_F(HeaderLogic, LeavingThePartyShowsItsInformationAndBalanceOnTheBillDate)
{
    // An opening credit of 100 and the receipt of 150.50 on 20 April make 250.50 Cr on 30 April.
    // The receipt of 1 May is dated after the bill and stays out of it.
    const int anil = party(QStringLiteral("Anil's Store"), {}, {}, money("100"));
    party(QStringLiteral("Even"));
    const int bank = ledger(QStringLiteral("Bank"), QStringLiteral("Bank Accounts"));
    voucher(TransTypeCode::Receipt, 1, bank, anil, QDate(2026, 4, 20), money("150.50"));
    voucher(TransTypeCode::Receipt, 2, bank, anil, QDate(2026, 5, 1), money("1000")); // after the bill date
    BillFormController c(BillKind::Purchase);
    c.load(false);

    EXPECT_FALSE(c.partyLeft(QString(), QDate(2026, 4, 30))) << "an empty party box changes nothing";
    // The name is typed in lower case and contains an apostrophe, and the ledger has to be found
    // all the same.
    auto out = c.partyLeft(QStringLiteral("anil's store"), QDate(2026, 4, 30));
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->info.found);
    EXPECT_EQ(out->info.balance, QStringLiteral("250.50 Cr"));
    EXPECT_EQ(out->info.phone, QStringLiteral("Phone 98140 12345"));
    EXPECT_EQ(out->info.address, QStringLiteral("Mall Road"));
    EXPECT_EQ(out->info.area, QString());
    EXPECT_EQ(out->info.group, QStringLiteral("Sundry Debtors"));
    EXPECT_FALSE(out->invoiceType) << "only the sale form decides a bill type";
    EXPECT_FALSE(out->billNumber);

    // A balance of zero is shown on the debit side, and an unknown party gets the same text. The
    // found flag is what tells the two apart.
    EXPECT_EQ(c.partyLeft(QStringLiteral("Even"), QDate(2026, 4, 30))->info.balance, QStringLiteral("0.00 Dr"));
    // A name no ledger has (renamed meanwhile): no line at all.
    out = c.partyLeft(QStringLiteral("Nobody"), QDate(2026, 4, 30));
    EXPECT_FALSE(out->info.found);
    EXPECT_EQ(out->info.balance, QStringLiteral("0.00 Dr"));
}

TEST_F(HeaderLogic, TheSalePartyDecidesTheBillTypeAndItsNumber)
{
    // Two number series are set up, retail ending at 7 and VAT at 35, so the number proposed shows
    // which series was used: 8 for retail, 36 for VAT.
    bill(TransTypeCode::Sale, 7, BillTypeCode::Retail);
    bill(TransTypeCode::Sale, 35, BillTypeCode::VAT);
    party(QStringLiteral("Retail Buyer"));
    party(QStringLiteral("VAT Buyer"), QStringLiteral("03AB1234"));
    App().AutoPopulateVNoInSale = 1;
    BillFormController c(BillKind::Sale);
    c.load(false);
    EXPECT_EQ(c.numberAtLoad(false), QStringLiteral("8")) << "the retail series before any party";

    auto out = c.partyLeft(QStringLiteral("VAT Buyer"), QDate(2026, 4, 30));
    EXPECT_EQ(out->invoiceType, QStringLiteral("VAT Invoice"));
    EXPECT_EQ(out->billNumber, QStringLiteral("36"));
    // The bill type chosen is kept in the memory of the form kind, outside the controller. That is
    // why the second controller created below starts with 36 without having seen a party.
    EXPECT_EQ(FormMemory(BillKind::Sale).SaleBillType, BillTypeCode::VAT);
    {
        // The next new sale starts in the series of the last party chosen.
        BillFormController next(BillKind::Sale);
        next.load(false);
        EXPECT_EQ(next.numberAtLoad(false), QStringLiteral("36"));
    }
    out = c.partyLeft(QStringLiteral("Retail Buyer"), QDate(2026, 4, 30));
    EXPECT_EQ(out->invoiceType, QStringLiteral("Retail Invoice"));
    EXPECT_EQ(out->billNumber, QStringLiteral("8"));

    // Switching the automatic numbers off stops the proposal but not the decision on the bill
    // type. The memory is updated as well, which leaves VAT in it for the check on the unknown
    // party at the end.
    App().AutoPopulateVNoInSale = 0;
    out = c.partyLeft(QStringLiteral("VAT Buyer"), QDate(2026, 4, 30));
    EXPECT_EQ(out->invoiceType, QStringLiteral("VAT Invoice"));
    EXPECT_FALSE(out->billNumber);
    EXPECT_EQ(c.numberAtLoad(false), QString());

    // A party no ledger has leaves the bill type and the number alone.
    App().AutoPopulateVNoInSale = 1;
    out = c.partyLeft(QStringLiteral("Nobody"), QDate(2026, 4, 30));
    EXPECT_FALSE(out->invoiceType);
    EXPECT_FALSE(out->billNumber);
    EXPECT_EQ(FormMemory(BillKind::Sale).SaleBillType, BillTypeCode::VAT);
}

TEST_F(HeaderLogic, AStoredSaleKeepsItsNumberWhileItsPartyKeepsItsSeries)
{
    const int stored = bill(TransTypeCode::Sale, 7, BillTypeCode::Retail);
    bill(TransTypeCode::Sale, 35, BillTypeCode::VAT);
    party(QStringLiteral("Retail Buyer"));
    party(QStringLiteral("Other Retail"));
    party(QStringLiteral("VAT Buyer"), QStringLiteral("03AB1234"));
    App().AutoPopulateVNoInSale = 1;
    BillFormController c(BillKind::Sale);
    c.load(true, stored);
    // The type has to be in the memory before noteLoadedBill is called, so that the controller
    // knows the stored number 7 belongs to the retail series. Another retail party then proposes
    // no number, while a VAT party moves the bill to the other series and gets 36.
    FormMemory(BillKind::Sale).SaleBillType = BillTypeCode::Retail; // as the loader of the stored sale sets it
    c.noteLoadedBill();
    EXPECT_FALSE(c.partyLeft(QStringLiteral("Other Retail"), QDate(2026, 4, 30))->billNumber);
    EXPECT_EQ(c.partyLeft(QStringLiteral("VAT Buyer"), QDate(2026, 4, 30))->billNumber, QStringLiteral("36"));
}

TEST_F(HeaderLogic, NumbersProposedWhenANewBillOpens)
{
    bill(TransTypeCode::Sale, 7);
    bill(TransTypeCode::Purchase, 12);
    bill(TransTypeCode::SaleReturn, 3);
    // The purchase returns have 4 in retail and 9 in VAT. The number proposed is one above the
    // highest of both, 10, whichever type is asked for. Purchases and sale returns propose nothing
    // although 12 and 3 are stored.
    bill(TransTypeCode::PurchaseReturn, 4, BillTypeCode::Retail);
    bill(TransTypeCode::PurchaseReturn, 9, BillTypeCode::VAT);
    App().AutoPopulateVNoInSale = 1;
    const struct {
        BillKind kind;
        bool vatInvoice;
        const char* number;
    } cases[] = {
        {BillKind::Sale, false, "8"},           {BillKind::Purchase, false, ""},
        {BillKind::SaleReturn, false, ""},      {BillKind::PurchaseReturn, false, "10"},
        {BillKind::PurchaseReturn, true, "10"}, // one series for both bill types
    };
    for (const auto& k : cases) {
        BillFormController c(k.kind);
        c.load(false);
        EXPECT_EQ(c.numberAtLoad(k.vatInvoice), QString::fromLatin1(k.number)) << int(k.kind);
        if (k.kind == BillKind::PurchaseReturn) {
            // Changing the bill type on an open purchase return asks for the number again, and it
            // must stay the same because the series is shared.
            EXPECT_EQ(c.numberForVatInvoice(!k.vatInvoice), QString::fromLatin1(k.number));
        }
    }
}

TEST_F(HeaderLogic, LedgerBoxesAndTheAccountChosenAtLoad)
{
    const int export_ = ledger(QStringLiteral("export sales"), QStringLiteral("Sales Accounts"));
    ledger(QStringLiteral("Zen Traders"));
    ledger(QStringLiteral("[Old] Party"));
    const LedgerBoxes sale = ReadLedgerBoxes(BillKind::Sale);
    // Asserted, not just expected, because the second entry is read by its index below. The first
    // entry is an empty name with ledger 0, which lets the box stand for no party.
    ASSERT_GE(sale.parties.size(), 2u);
    EXPECT_EQ(sale.parties.front().name1, QString());
    EXPECT_EQ(sale.parties.front().ledgerId, 0);
    EXPECT_EQ(sale.parties[1].name1, QStringLiteral("[Old] Party")) << "punctuation sorts first";
    const auto exportEntry = std::find_if(sale.parties.begin(), sale.parties.end(),
                                          [](const LedgerEntry& e) { return e.name1 == u"export sales"; });
    ASSERT_NE(exportEntry, sale.parties.end());
    EXPECT_EQ(exportEntry->ledgerId, export_);
    // The account box of a sale or a purchase return holds accounts alone, while that of a
    // purchase or a sale return starts with an empty entry. The names are sorted without case,
    // which puts "export sales" before "Sales A/c".
    EXPECT_EQ(sale.accounts, L({"export sales", "Sales A/c"}));
    EXPECT_EQ(ReadLedgerBoxes(BillKind::SaleReturn).accounts, L({"", "export sales", "Sales A/c"}));
    EXPECT_EQ(ReadLedgerBoxes(BillKind::Purchase).accounts, L({"", "Purchase A/c"}));
    EXPECT_EQ(ReadLedgerBoxes(BillKind::PurchaseReturn).accounts, L({"Purchase A/c"}));

    // The default account is the first real one: index 0 where the box has no empty entry, index 1
    // where it has. A purchase box with one entry holds just the empty one, so nothing is chosen.
    const struct {
        BillKind kind;
        int entries;
        std::optional<int> chosen;
    } cases[] = {
        {BillKind::Sale, 2, 0},           {BillKind::Sale, 0, std::nullopt},
        {BillKind::Purchase, 2, 1},       {BillKind::Purchase, 1, std::nullopt},
        {BillKind::SaleReturn, 3, 1},     {BillKind::PurchaseReturn, 1, 0},
        {BillKind::PurchaseReturn, 0, std::nullopt},
    };
    for (const auto& k : cases)
        EXPECT_EQ(BillFormController(k.kind).defaultAccountIndex(k.entries), k.chosen) << int(k.kind) << " " << k.entries;
}

TEST_F(HeaderLogic, TheVatNumberCaptionFollowsTheStateAndTheSide)
{
    // With state 5 the sale and the purchase return share one caption. With state 6 the caption
    // depends on the side, and a return goes with the document it returns: the sale return with
    // the sale, the purchase return with the purchase.
    const struct {
        int state;
        BillKind kind;
        const char* caption;
    } cases[] = {
        {5, BillKind::Sale, "Vat 36 No"},        {5, BillKind::PurchaseReturn, "Vat 36 No"},
        {6, BillKind::Sale, "VAT 49 No."},       {6, BillKind::SaleReturn, "VAT 49 No."},
        {6, BillKind::Purchase, "VAT 47 No."},   {6, BillKind::PurchaseReturn, "VAT 47 No."},
    };
    for (const auto& k : cases) {
        App().CompanyStateCode = k.state;
        EXPECT_EQ(BillFormController(k.kind).vatCaption(), QString::fromLatin1(k.caption));
    }
}
