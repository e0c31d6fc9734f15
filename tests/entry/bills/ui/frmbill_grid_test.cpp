// The bill grid of the real form, offscreen: clicking a cell opens the
// editor of its line and column over it (or a pick list at its place), the
// keys of each editor (Return commits, Escape does what each one's rule
// says), a commit that refuses keeps the focus when another control is
// clicked or tabbed to, and the main path once with real message boxes.
#include "billform_windows.h"

#include "core/appstate.h"
#include "entry/bills/form/billlinecommits.h"
#include "platform/ui/refusalmarks.h"

#include <QLabel>
#include <QMessageBox>

using namespace korvana;
using namespace korvana::testing;

namespace {

class BillFormGrid : public BillFormWindowTest {
protected:
    void SetUp() override
    {
        BillFormWindowTest::SetUp();
        rice = addGoodsAndTaxes();
        App().ShowOtherTax = 1;
    }
    // A sale with an item line, its tax, a bill tax and the Blank row, and
    // a line entry that writes and steps on.
    frmBill* openWithLines(BillKind kind = BillKind::Sale)
    {
        frmBill* f = open(kind);
        setRows(f->controller().grid(),
                {{ItemLine, {QString::number(rice), "Basmati Rice", "2", "Kg", "", "", "", "40", "80.00"}},
                 {ItemTaxLine, {"", "", "", "VAT 5%", "", "Add", "Percentage", "5", "4.00"}},
                 {BillTaxLine, {"", "", "", "Freight", "", "Add", "Fixed", "50", "50.00"}},
                 {Blank, {}}});
        auto entry = std::make_unique<StepEntry>();
        lines = entry.get();
        f->controller().setLineEntry(std::move(entry));
        return f;
    }
    QStringList entriesOf(QComboBox* c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
    int rice = 0;
    StepEntry* lines = nullptr;
};

} // namespace

TEST_F(BillFormGrid, ClickingACellOpensTheEditorOfItsLineAndColumn)
{
    // (A purchase: the sale's description cell first offers the units in stock.)
    frmBill* f = openWithLines(BillKind::Purchase);
    const struct {
        int row, col;
        const char* editor; // nullptr: none, the grid keeps the focus
        int openCol;        // the column the editor opened on
        const char* text;   // Text1's text, a list's or a drop-down's selection
    } cases[] = {
        {0, 0, "Text1", 0, "1"},
        {0, 1, "List1", 1, "Basmati Rice"},
        {0, 2, "Text1", 2, "2"},
        {0, 3, "Combo1", 3, "Kg"},
        {0, 4, "Text1", 4, ""},
        {0, 5, "Text1", 5, ""},
        {0, 6, "Combo2", 6, ""},
        {0, 7, "Text1", 7, "40"},
        {0, 8, "Text1", 8, "80.00"},
        {1, 0, "List2", 3, "VAT 5%"}, // a tax line starts at its tax name
        {1, 4, nullptr, 4, ""},
        {1, 5, "Combo2", 5, "Add"},
        {1, 6, "Combo1", 6, "Percentage"},
        {1, 7, "Text1", 7, "5"},
        {2, 8, "Text1", 8, "50.00"},
        {2, 3, "List3", 3, "Freight"}, // (a list stands over the grid's right side while it is open)
        {3, 0, nullptr, 0, ""}, // a Blank row: bill-tax entry, in force since row 2, opens nothing here
        {0, 5, "Text1", 5, ""},
        {3, 0, "Text1", 0, ""}, // and in item entry the item number
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << "row " << k.row << " col " << k.col);
        clickCell(k.row, k.col);
        QWidget* open = f->openEditor();
        if (!k.editor) {
            EXPECT_EQ(open, nullptr);
            EXPECT_EQ(focus(), grid());
            continue;
        }
        ASSERT_TRUE(open);
        EXPECT_EQ(open->objectName(), QString::fromLatin1(k.editor));
        EXPECT_EQ(focus(), open);
        EXPECT_EQ(f->controller().CurCol(), k.openCol);
        EXPECT_EQ(f->controller().CurRow(), k.row);
        for (const char* other : {"Text1", "List1", "List2", "List3", "Combo1", "Combo2"})
            if (QLatin1String(other) != QLatin1String(k.editor)) {
                EXPECT_FALSE(w(other)->isVisible()) << other;
            }
        const QRect cell = cellOnForm(k.row, k.openCol);
        if (auto* t = qobject_cast<QLineEdit*>(open)) {
            EXPECT_EQ(t->geometry(), cell) << "Text1 covers the cell";
            EXPECT_EQ(t->text(), QString::fromLatin1(k.text));
        } else if (auto* c = qobject_cast<QComboBox*>(open)) {
            EXPECT_EQ(c->geometry().topLeft(), cell.topLeft());
            EXPECT_EQ(c->width(), cell.width());
            EXPECT_EQ(c->currentText(), QString::fromLatin1(k.text));
        } else if (auto* l = qobject_cast<QListWidget*>(open)) {
            // The lists stand at their own places, as tall as the grid.
            EXPECT_EQ(l->y(), grid()->y());
            EXPECT_EQ(l->height(), grid()->height());
            EXPECT_EQ(l->currentItem() ? l->currentItem()->text() : QString(), QString::fromLatin1(k.text));
        }
    }
    // The drop-downs' entries: the line item's units, the tax words.
    clickCell(0, 3);
    EXPECT_EQ(entriesOf(w<QComboBox>("Combo1")), QStringList({"Bag", "Kg"}));
    clickCell(1, 5);
    EXPECT_EQ(entriesOf(w<QComboBox>("Combo2")), QStringList({"Add", "Subtract"}));
    clickCell(2, 6);
    EXPECT_EQ(entriesOf(w<QComboBox>("Combo1")), QStringList({"Fixed", "Percentage"}));
    EXPECT_TRUE(lines->calls.isEmpty()) << "a click into the grid commits nothing";
}

// A refusal in a cell's editor is named as the window shows the cell: by
// its column's caption and its item, or its line, never by the editor's
// name; where no caption stands over the column (free goods and batches not
// in use), by its line alone. The question reads the cell wherever the
// editor has gone since, and No takes the user back to it.
TEST_F(BillFormGrid, ARefusalInACellIsNamedByItsColumnsCaptionAndLine)
{
    const struct {
        bool captionsShown; // Free and Batch in use
        int row, col;
        const char* typed;
        const char* mark;
    } cases[] = {
        {true, 1, 5, "3", "Free, line 2: \"3\" was refused; it now holds Add"},
        {true, 1, 6, "z", "Batch, line 2: \"z\" was refused; it now holds Percentage"},
        {true, 2, 5, "3", "Free, line 3: \"3\" was refused; it now holds Add"},
        {true, 1, 7, "x", "Rate, line 2: \"x\" was refused; it now holds 5"},
        {true, 0, 3, "q", "Unit of Basmati Rice: \"q\" was refused; it now holds Kg"},
        {false, 1, 5, "3", "Line 2: \"3\" was refused; it now holds Add"},
        {false, 1, 6, "z", "Line 2: \"z\" was refused; it now holds Percentage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mark);
        App().EnableFreeItems = App().UseBatchNumber = c.captionsShown ? 1 : 0;
        frmBill* f = openWithLines(BillKind::Purchase);
        clickCell(c.row, c.col);
        QWidget* editor = f->openEditor();
        ASSERT_TRUE(editor);
        type(QString::fromLatin1(c.typed));
        key(Qt::Key_Return);
        EXPECT_NE(f->controller().CurCol(), c.col) << "the editor did not move on";
        EXPECT_EQ(RefusalMarkLines(f), QStringList{QString::fromLatin1(c.mark)});
        EXPECT_FALSE(GoOnAfterRefusals(f));
        ASSERT_FALSE(messages->asked().isEmpty());
        EXPECT_TRUE(messages->asked().constLast().text.contains(QString::fromLatin1(c.mark)));
        settle();
        EXPECT_EQ(f->openEditor(), editor);
        EXPECT_EQ(f->controller().CurRow(), c.row);
        EXPECT_EQ(f->controller().CurCol(), c.col);
    }
}

TEST_F(BillFormGrid, Text1TakesItsAlignmentFromTheCellsThatOpenedIt)
{
    openWithLines(BillKind::SaleReturn);
    clickCell(0, 4);
    EXPECT_EQ(w<QLineEdit>("Text1")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    clickCell(0, 7);
    EXPECT_EQ(w<QLineEdit>("Text1")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    clickCell(0, 4);
    EXPECT_EQ(w<QLineEdit>("Text1")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

TEST_F(BillFormGrid, Text1ReturnCommitsEscapeDoesNothingAndARefusalKeepsTheFocus)
{
    frmBill* f = openWithLines();
    clickCell(3, 0);
    auto* text1 = w<QLineEdit>("Text1");
    type(QStringLiteral("bad"));
    key(Qt::Key_Return);
    EXPECT_EQ(focus(), text1) << "refused: the editor keeps the text and the focus";
    EXPECT_EQ(text1->text(), QStringLiteral("bad"));
    EXPECT_EQ(f->controller().grid().cell(3, 0), QString());
    key(Qt::Key_Escape);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(focus(), text1);
    EXPECT_EQ(text1->text(), QStringLiteral("bad"));
    // Leaving for another control asks the commit first, which refuses again.
    click(w("txtVat36"));
    EXPECT_EQ(focus(), text1);
    key(Qt::Key_Tab);
    EXPECT_EQ(focus(), text1);
    QTest::keyClick(text1, Qt::Key_A, Qt::AltModifier); // the access key of the account box
    settle();
    EXPECT_EQ(focus(), text1);
    EXPECT_EQ(lines->calls, QStringList({"text bad", "text bad", "text bad", "text bad"}));

    // Accepted: the cell is written and the next cell's editor opens after it.
    text1->selectAll();
    type(QStringLiteral("2"));
    key(Qt::Key_Return);
    EXPECT_EQ(f->controller().grid().cell(3, 0), QStringLiteral("2"));
    EXPECT_EQ(f->openEditor(), w("List1")) << "the item list of column 1";
    EXPECT_EQ(focus(), w("List1"));
    key(Qt::Key_Escape); // ends the items: the narration
    EXPECT_EQ(focus(), w("txtDesc"));

    // Leaving by a click on a header field: written, and the field keeps the focus.
    clickCell(0, 7);
    type(QStringLiteral("45"));
    click(w("txtVat36"));
    EXPECT_EQ(f->controller().grid().cell(0, 7), QStringLiteral("45"));
    EXPECT_EQ(focus(), w("txtVat36"));
    EXPECT_EQ(f->openEditor(), nullptr);

    // A click back into the grid abandons the open editor without a commit.
    clickCell(0, 8);
    type(QStringLiteral("999"));
    lines->calls.clear();
    clickCell(0, 2);
    EXPECT_TRUE(lines->calls.isEmpty());
    EXPECT_EQ(f->controller().grid().cell(0, 8), QStringLiteral("80.00"));
    EXPECT_EQ(f->openEditor(), text1);
    EXPECT_EQ(text1->text(), QStringLiteral("2"));
}

TEST_F(BillFormGrid, DropDownsCommitWithReturnAndIgnoreEscape)
{
    frmBill* f = openWithLines(BillKind::PurchaseReturn);
    BillGrid& g = f->controller().grid();
    auto* combo1 = w<QComboBox>("Combo1");
    auto* combo2 = w<QComboBox>("Combo2");

    // The unit of an item line: Escape keeps it open, Return writes it and opens the description.
    clickCell(0, 3);
    key(Qt::Key_Escape);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(focus(), combo1);
    EXPECT_TRUE(combo1->isVisible());
    key(Qt::Key_Up);
    EXPECT_EQ(combo1->currentText(), QStringLiteral("Bag"));
    key(Qt::Key_Return);
    EXPECT_EQ(g.cell(0, 3), QStringLiteral("Bag"));
    EXPECT_FALSE(combo1->isVisible());
    EXPECT_EQ(f->openEditor(), w("Text1"));
    EXPECT_EQ(f->controller().CurCol(), 4);

    // A tax line: direction, then rate kind, then the value.
    clickCell(1, 5);
    key(Qt::Key_Down);
    EXPECT_EQ(combo2->currentText(), QStringLiteral("Subtract"));
    key(Qt::Key_Return);
    EXPECT_EQ(g.cell(1, 5), QStringLiteral("Subtract"));
    EXPECT_EQ(f->openEditor(), combo1);
    EXPECT_EQ(entriesOf(combo1), QStringList({"Fixed", "Percentage"}));
    EXPECT_EQ(combo1->currentText(), QStringLiteral("Percentage"));
    key(Qt::Key_Up);
    key(Qt::Key_Return);
    EXPECT_EQ(g.cell(1, 6), QStringLiteral("Fixed"));
    EXPECT_EQ(f->openEditor(), w("Text1"));
    EXPECT_EQ(f->controller().CurCol(), 7);

    // The batch of an item line: its item's batches; nothing chosen writes nothing.
    batch(1, rice, QStringLiteral("B-12"), QVariant());
    clickCell(0, 6);
    EXPECT_EQ(entriesOf(combo2), QStringList({"", "B-12"}));
    key(Qt::Key_Return);
    EXPECT_EQ(g.cell(0, 6), QString());
    EXPECT_EQ(f->controller().CurCol(), 7);

    // Leaving a drop-down for another control commits it, never refuses.
    clickCell(0, 3);
    key(Qt::Key_Down);
    click(w("txtFormC"));
    EXPECT_EQ(g.cell(0, 3), QStringLiteral("Kg"));
    EXPECT_EQ(focus(), w("txtFormC"));
    EXPECT_FALSE(combo1->isVisible());
    EXPECT_TRUE(lines->calls.isEmpty());
    EXPECT_TRUE(messages->texts().isEmpty()) << "only the sale form checks a batch's expiry";
}

TEST_F(BillFormGrid, PickListsChooseWithReturnAndEndWithEscape)
{
    frmBill* f = openWithLines(BillKind::Purchase);
    auto* list1 = w<QListWidget>("List1");
    clickCell(3, 1);
    EXPECT_EQ(f->openEditor(), list1);
    EXPECT_TRUE(list1->selectedItems().isEmpty());
    key(Qt::Key_Return);
    EXPECT_EQ(focus(), list1) << "nothing chosen: the list stays";
    key(Qt::Key_Down);
    EXPECT_EQ(list1->currentItem()->text(), QStringLiteral("<EOF>")) << "the first entry first";
    key(Qt::Key_Down);
    EXPECT_EQ(list1->toolTip(), QStringLiteral("Basmati Rice"));
    key(Qt::Key_Return);
    EXPECT_EQ(f->controller().grid().cell(3, 1), QStringLiteral("Basmati Rice"));
    EXPECT_FALSE(list1->isVisible());
    EXPECT_EQ(f->openEditor(), w("Text1"));

    // Escape chooses the first entry, the end marker: here the narration comes next.
    clickCell(1, 3);
    auto* list2 = w<QListWidget>("List2");
    EXPECT_EQ(list2->currentItem()->text(), QStringLiteral("VAT 5%"));
    key(Qt::Key_Escape);
    EXPECT_FALSE(list2->isVisible());
    EXPECT_EQ(focus(), w("txtDesc"));
    EXPECT_EQ(lines->calls, QStringList({"choose ", "choose Basmati Rice", "choose <EOF>"}));

    // A list loses the focus to the grid: it hides without a choice.
    clickCell(2, 3);
    EXPECT_EQ(f->openEditor(), w("List3"));
    clickCell(0, 0);
    EXPECT_FALSE(w("List3")->isVisible());
    EXPECT_EQ(lines->calls.size(), 3);
}

// The tax lists open on a tax, the line's own or their first, so Enter takes
// a tax; "<EOF>" stands after the last tax, reached by Escape or by going past
// the last one, and a Down and Enter never ends tax entry unseen.
TEST_F(BillFormGrid, TaxListsOpenOnATaxAndEndByEscapeOrPastTheLast)
{
    tax(QStringLiteral("10% Cess"), true); // sorted ahead of "<EOF>" in list-box order
    frmBill* f = openWithLines(BillKind::Purchase);
    auto* list2 = w<QListWidget>("List2");
    const auto highlighted = [](QListWidget* l) {
        const QListWidgetItem* i = l->currentItem();
        return i && i->isSelected() ? i->text() : QString();
    };
    const auto openItemTaxes = [&] {
        f->controller().setStage(BillEntryStage::ItemTaxEntry);
        clickCell(3, 3);
        EXPECT_EQ(f->openEditor(), list2);
    };
    openItemTaxes();
    EXPECT_EQ(highlighted(list2), QStringLiteral("10% Cess")) << "the first tax";
    screenshot(f, QStringLiteral("bill-item-tax-list"));
    key(Qt::Key_Return);
    EXPECT_EQ(lines->calls.last(), QStringLiteral("choose 10% Cess"));

    openItemTaxes();
    EXPECT_EQ(highlighted(list2), QStringLiteral("10% Cess")) << "the line's own tax";
    key(Qt::Key_Down);
    EXPECT_EQ(highlighted(list2), QStringLiteral("VAT 5%"));
    key(Qt::Key_Down);
    EXPECT_EQ(highlighted(list2), QStringLiteral("<EOF>")) << "past the last tax";
    key(Qt::Key_Down);
    EXPECT_EQ(highlighted(list2), QStringLiteral("<EOF>"));
    key(Qt::Key_Return);
    EXPECT_EQ(lines->calls.last(), QStringLiteral("choose <EOF>"));

    openItemTaxes();
    key(Qt::Key_Escape);
    EXPECT_EQ(lines->calls.last(), QStringLiteral("choose <EOF>")) << "Escape ends the taxes, whatever sorts first";

    // The bill taxes alike: a cell holding no bill tax opens on the first one.
    f->controller().setStage(BillEntryStage::BillTaxEntry);
    clickCell(3, 3);
    auto* list3 = w<QListWidget>("List3");
    EXPECT_EQ(f->openEditor(), list3);
    EXPECT_EQ(highlighted(list3), QStringLiteral("Freight"));
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(lines->calls.last(), QStringLiteral("choose <EOF>"));
}

// No line needs the mouse: the arrows go from line to line (Ctrl with them in
// a list or a drop-down) and Ctrl+Delete removes the current cell's line,
// an item line with its taxes; nothing is committed on the way.
TEST_F(BillFormGrid, LinesAreReachedAndRemovedByKeysAlone)
{
    frmBill* f = openWithLines(BillKind::Purchase);
    BillGrid& g = f->controller().grid();
    f->controller().calculator().ComputeBillTotals();
    w("txtBy")->setFocus();
    key(Qt::Key_Return); // into the grid: the first line's item number
    ASSERT_EQ(f->openEditor(), w("Text1"));
    key(Qt::Key_Down);
    EXPECT_EQ(f->openEditor(), w("List2")) << "the item's tax line, at its tax name";
    EXPECT_EQ(f->controller().CurRow(), 1);
    key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(f->openEditor(), w("List3"));
    EXPECT_EQ(f->controller().CurRow(), 2);
    key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(f->controller().CurRow(), 1);

    key(Qt::Key_Delete, Qt::ControlModifier); // the VAT line goes
    ASSERT_EQ(g.rows(), 3);
    EXPECT_EQ(g.cell(1, BillCol::TaxName), QStringLiteral("Freight"));
    EXPECT_EQ(f->openEditor(), w("List3")) << "the line that took its place";
    EXPECT_EQ(w<QLabel>("lblNetAmount")->text(), QStringLiteral("130.00"));

    key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(f->openEditor(), w("Combo1")) << "the item line's unit, in the column the cursor was in";
    key(Qt::Key_Delete, Qt::ControlModifier); // the item line goes
    ASSERT_EQ(g.rows(), 2);
    EXPECT_EQ(g.kind(0), BillTaxLine);
    EXPECT_EQ(w<QLabel>("lblNetAmount")->text(), QStringLiteral("50.00"));
    EXPECT_EQ(f->openEditor(), w("List3"));
    key(Qt::Key_Down, Qt::ControlModifier);
    key(Qt::Key_Delete, Qt::ControlModifier); // the blank row at the end stays
    EXPECT_EQ(g.rows(), 2);
    EXPECT_TRUE(lines->calls.isEmpty()) << "moving and removing commit nothing";
}

TEST_F(BillFormGrid, BillTaxesEndInTheNarrationWhenNoneIsOffered)
{
    App().ShowOtherTax = 0;
    frmBill* f = openWithLines();
    f->controller().setStage(BillEntryStage::BillTaxEntry);
    clickCell(3, 3);
    EXPECT_EQ(focus(), w("txtDesc"));
    EXPECT_EQ(f->openEditor(), nullptr);
    EXPECT_EQ(f->controller().stage(), BillEntryStage::NarrationEntry);
    clickCell(3, 2);
    EXPECT_EQ(f->openEditor(), nullptr) << "nothing opens on a Blank row once the grid is done";
    clickCell(0, 2);
    EXPECT_EQ(f->openEditor(), w("Text1"));
    EXPECT_EQ(f->controller().stage(), BillEntryStage::ItemEntry);
}

// The sale's main path with the real message boxes, answered by keys.
TEST_F(BillFormGrid, TheSaleMainPathWithRealMessageBoxes)
{
    messages.reset(); // real boxes from here on
    App().WorkingDate = QDate(2026, 4, 5); // a Sunday
    batch(1, rice, QStringLiteral("OLD"), QDate(2026, 4, 4));
    LedgerFields l;
    l.name = l.name1 = QStringLiteral("Walk-in");
    ASSERT_GT(modTransaction::AddLedgerWithOpening(l, QStringLiteral("Sundry Debtors"), QString()), 0);
    frmBill* f = open(BillKind::Sale);
    auto entry = std::make_unique<StepEntry>();
    f->controller().setLineEntry(std::move(entry));
    QStringList boxes;
    auto answerNextBox = [&] {
        whenModal<QMessageBox>([&](QMessageBox* b) {
            boxes << b->text();
            QTest::keyClick(b, Qt::Key_Return);
        });
    };
    key(Qt::Key_Return); // to the date
    answerNextBox();
    key(Qt::Key_Return); // to the party: "Sunday!!"
    EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.size() == 1; }, kWaitLimitMs));
    settle();
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Sunday!!")});
    EXPECT_EQ(focus(), w("txtName"));
    pick(w<QComboBox>("txtName"), QStringLiteral("Walk-in"));
    key(Qt::Key_Return);
    key(Qt::Key_Return); // into the grid
    EXPECT_EQ(f->openEditor(), w("Text1"));
    type(QString::number(rice));
    key(Qt::Key_Return);
    EXPECT_EQ(f->controller().grid().cell(0, 0), QString::number(rice));

    // An expired batch: the warning, then the batch is written and the rate opens.
    f->controller().grid().setKind(0, ItemLine);
    f->controller().combo2().refill({QString(), QStringLiteral("OLD")});
    clickCell(0, 6);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    answerNextBox();
    key(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.size() == 2; }, kWaitLimitMs));
    settle();
    EXPECT_EQ(boxes.value(1), QStringLiteral("Batch Expired"));
    EXPECT_EQ(f->controller().grid().cell(0, 6), QStringLiteral("OLD"));
    EXPECT_EQ(f->openEditor(), w("Text1"));
    EXPECT_EQ(f->controller().CurCol(), 7);
}

// While "-Ve Stock" is up, the quantity's editor still shows what was typed,
// whether the quantity was left by Enter or by Tab; the quantity is written.
TEST_F(BillFormGrid, TheQuantityStaysInItsEditorWhileNegativeStockIsShown)
{
    messages.reset(); // real boxes
    for (Qt::Key leave : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(leave == Qt::Key_Return ? "Enter" : "Tab");
        frmBill* f = open(BillKind::Sale);
        f->controller().setLineEntry(std::make_unique<BillLineCommits>());
        w("txtBy")->setFocus();
        key(Qt::Key_Return); // into the grid
        ASSERT_EQ(f->openEditor(), w("Text1"));
        type(QString::number(rice));
        key(Qt::Key_Return);
        ASSERT_EQ(f->openEditor(), w("Text1"));
        ASSERT_EQ(f->controller().CurCol(), BillCol::Quantity);
        type(QStringLiteral("7")); // none in stock
        QString shown, box;
        bool visible = false;
        whenModal<QMessageBox>([&](QMessageBox* b) {
            box = b->text();
            shown = w<QLineEdit>("Text1")->text();
            visible = w<QLineEdit>("Text1")->isVisible();
            QTest::keyClick(b, Qt::Key_Return);
        });
        key(leave);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !box.isEmpty(); }, kWaitLimitMs));
        settle();
        EXPECT_EQ(box, QStringLiteral("-Ve Stock"));
        EXPECT_EQ(shown, QStringLiteral("7"));
        EXPECT_TRUE(visible);
        EXPECT_EQ(f->controller().grid().cell(0, BillCol::Quantity), QStringLiteral("7"));
    }
}
