// The attribute windows driven by keys, offscreen: an item's attribute
// columns configured with a list of values, the entries of a list, a bill
// line's values typed in the line-attribute editor, and a sale line's serial
// number picked from those in stock with the values it came in with.
#include "inventory_windows.h"
#include "masters/inventory/ui/frmitemattributesetup.h"
#include "masters/inventory/ui/frmlistavailableitems.h"
#include "masters/inventory/ui/frmlovdata.h"
#include "masters/inventory/ui/frmsaleitem.h"
#include "masters/inventory/itemattributes.h"
#include "platform/db/dataenvironment.h"
#include "platform/ui/refusalmarks.h"
#include "posting/transaction.h"
#include "core/windowcatalogue.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <map>

namespace korvana::testing {
namespace {

// Opens the attribute windows as modal dialogs, drives them with key presses and checks the
// widgets, the line object and the stored rows. A test first hands whenModal the steps to run,
// then makes the call that opens the window; the steps end with a key that closes it, and the call
// returns. The fixture stores two attributes, two lists of values and two items, and the tests for
// bill lines first configure the phone, so that IMEI is free text in Field1 and Colour comes from
// a list in Field3.
class AttributeWindowTest : public InventoryWindowTest {
protected:
    void SetUp() override
    {
        InventoryWindowTest::SetUp();
        // The first list is not the one the phone's colour takes.
        sql(QStringLiteral("INSERT INTO ItemGroup (ID, Name) VALUES (1, 'General')"));
        // The ids run against the alphabet on purpose of the checks: IMEI is 1 and Colour is 2, so
        // the order of the editor's entries tells id order from name order.
        sql(QStringLiteral("INSERT INTO Attributes (ID, Name) VALUES (1, 'IMEI'), (2, 'Colour')"));
        sql(QStringLiteral("INSERT INTO LOVCode (LOVID, Name) VALUES (1, 'Sizes'), (2, 'Colours')"));
        sql(QStringLiteral("INSERT INTO LOVData (LOVID, Code, Meaning) VALUES "
                           "(1, 'S', 'Small'), (1, 'L', 'Large'), (2, 'B', 'Black'), (2, 'W', 'White')"));
        // Added after the group "General" is stored, since addItem names that group. Phone comes
        // before Charger, so the sorted item list below differs from the order of adding.
        phone = addItem(QStringLiteral("Phone"));
        charger = addItem(QStringLiteral("Charger"));
    }
    static Connection& db() { return DataEnv().Connection1(); }
    // Returns the item number the store gave, which the tests use as the key in ItemConfig and in
    // the stock lines. A failure is reported here, but the test goes on.
    static int addItem(const QString& name)
    {
        ItemFields f;
        f.name = name;
        f.unit = QStringLiteral("Pcs");
        const int no = modTransaction::AddItemWithOpeningStock(f, QStringLiteral("General"));
        EXPECT_GT(no, 0) << modTransaction::ErrorText().toStdString();
        return no;
    }
    // The phone's IMEI typed into Field1 and its colour from "Colours" in Field3.
    void configurePhone()
    {
        // The index is the column number less one: grid[0] is Field1 and grid[2] is Field3. Field2
        // stays empty, so the tests notice code that takes the second attribute to be in the
        // second column.
        AttributeSettings grid;
        grid[0] = {QStringLiteral("IMEI"), kNo, {}};
        grid[2] = {QStringLiteral("Colour"), kYes, QStringLiteral("Colours")};
        // A failed ASSERT leaves just this helper, not the test that called it; what follows in
        // the test would then run without the configuration.
        ASSERT_TRUE(SaveItemAttributeConfig(phone, grid).saved);
    }
    // A goods-in or goods-out line of a new document with attribute values.
    static void stockLine(int type, bool in, int itemNo, const QString& serial, const QString& imei = {},
                          const QString& colour = {})
    {
        // A document of its own for the one line, so the update by T_ID below touches that line
        // alone.
        modTransaction::DocumentSave doc(QDate(2026, 5, 4), QDate(2026, 5, 4), type);
        const Currency rate = Currency::fromRupees(9000);
        ASSERT_TRUE(in ? modInventory::AddProductionLine(itemNo, {}, serial, doc.tid(), rate, 1, rate, 0, 0, 1)
                       : modInventory::AddConsumptionLine(itemNo, {}, serial, doc.tid(), rate, 1, rate, 0, 0, 1));
        // The attribute values are written straight into the Production row, before the commit. A
        // goods-out line takes none, so imei and colour are ignored when in is false.
        if (in)
            db().execute(QStringLiteral("UPDATE Production SET Field1 = ?, Field3 = ? WHERE T_ID = ?"), {imei, colour, doc.tid()});
        ASSERT_TRUE(doc.commit());
    }
    // A cell without an item reads as an empty string, so expected rows need not tell a missing
    // item from a blank one.
    static QStringList cells(QTableWidget* grid, int row)
    {
        QStringList out;
        for (int c = 0; c < grid->columnCount(); ++c)
            out << (grid->item(row, c) ? grid->item(row, c)->text() : QString());
        return out;
    }
    static QStringList entries(QComboBox* c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
    // Shift with an arrow moves from cell to cell; a plain arrow in a combo box would change its
    // entry instead.
    static void shift(QWidget* w, Qt::Key key) { QTest::keyClick(w, key, Qt::ShiftModifier); }
    int phone = 0, charger = 0;
};

// --------------------------------------------------- attribute configuration

TEST_F(AttributeWindowTest, AnItemsAttributeColumnsAreConfiguredByKeys)
{
    // Set at the end of the steps. A failed ASSERT inside the lambda leaves the lambda alone, so
    // the check after the window has closed is what stops the test from passing on half the steps.
    bool ran = false;
    whenModal<frmItemAttributeSetup>([&](frmItemAttributeSetup* d) {
        auto* item = child<QComboBox>(d, "txtItem");
        auto* grid = child<QTableWidget>(d, "FGrid");
        auto* editor = child<QComboBox>(d, "txtCombo");
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Item Attributes"));
        // Sorted by name, and with nothing chosen at first.
        EXPECT_EQ(entries(item), (QStringList{QStringLiteral("Charger"), QStringLiteral("Phone")}));
        EXPECT_EQ(item->currentIndex(), -1);
        EXPECT_EQ(grid->rowCount(), 30);
        // Row 11 counted from zero is Field12; the first column is the fixed name of the database
        // column, the other three are filled by the user.
        EXPECT_EQ(cells(grid, 11), (QStringList{QStringLiteral("Field12"), {}, {}, {}}));
        choose(item, QStringLiteral("Phone"));
        QTest::keyClick(item, Qt::Key_Tab); // into the grid: its first attribute cell
        ASSERT_TRUE(editor->isVisible() && editor->hasFocus());
        EXPECT_EQ(grid->currentRow(), 0);
        EXPECT_EQ(grid->currentColumn(), 1);
        // A blank entry comes first, so an attribute can be taken out again.
        EXPECT_EQ(entries(editor), (QStringList{QString(), QStringLiteral("IMEI"), QStringLiteral("Colour")}));

        // Row 1: IMEI, typed freely.
        choose(editor, QStringLiteral("IMEI"));
        // One combo box serves the whole grid. Moving it to another column must load that column's
        // choices, here Yes and No in place of the attributes.
        shift(editor, Qt::Key_Right);
        EXPECT_EQ(entries(editor), (QStringList{QString(), kYes, kNo}));
        choose(editor, kNo);
        // Row 3: Colour from the list "Colours".
        shift(editor, Qt::Key_Down);
        shift(editor, Qt::Key_Down);
        // The editor was still in the Yes/No column of row 1, so after two steps down it must go
        // one column left to reach the attribute of row 3.
        shift(editor, Qt::Key_Left);
        choose(editor, QStringLiteral("Colour"));
        shift(editor, Qt::Key_Right);
        choose(editor, kYes);
        shift(editor, Qt::Key_Right);
        // The names of the lists, again after a blank one and in the order of their ids.
        EXPECT_EQ(entries(editor), (QStringList{QString(), QStringLiteral("Sizes"), QStringLiteral("Colours")}));
        choose(editor, QStringLiteral("Colours"));
        EXPECT_EQ(cells(grid, 2), (QStringList{QStringLiteral("Field3"), QStringLiteral("Colour"), kYes, QStringLiteral("Colours")}));
        // The edges wrap: right of the list is the attribute, above row 1 is row 30.
        shift(editor, Qt::Key_Right);
        // The wrap skips column 0, whose field names are not for editing.
        EXPECT_EQ(grid->currentColumn(), 1);
        // Starting at row index 2, two steps up reach row 0 and the third wraps to 29.
        shift(editor, Qt::Key_Up);
        shift(editor, Qt::Key_Up);
        shift(editor, Qt::Key_Up);
        EXPECT_EQ(grid->currentRow(), 29);
        // An attribute without Yes or No is not saved.
        choose(editor, QStringLiteral("Colour"));
        screenshot(d, QStringLiteral("frmItemAttributeSetup"));
        // A first row in ItemConfig is the sign that the save went through.
        ASSERT_TRUE(altKey(editor, Qt::Key_S, [] {
            return !DataEnv().Connection1().scalar(QStringLiteral("SELECT 1 FROM ItemConfig")).isNull();
        }));
        // Saving skips the incomplete row but does not wipe it from the window, so the user can
        // still finish it.
        EXPECT_EQ(cells(grid, 29)[1], QStringLiteral("Colour")) << "the grid stays as it is";

        // Another item shows its own (empty) configuration; the phone's comes back.
        choose(item, QStringLiteral("Charger"));
        EXPECT_EQ(cells(grid, 2)[1], QString());
        choose(item, QStringLiteral("Phone"));
        EXPECT_EQ(cells(grid, 0), (QStringList{QStringLiteral("Field1"), QStringLiteral("IMEI"), kNo, QString()}));
        // The phone's grid was loaded anew from the store, where the unfinished row 30 was not
        // written, so its colour is gone now.
        EXPECT_EQ(cells(grid, 29)[1], QString());
        ran = true;
        QTest::keyClick(d, Qt::Key_Escape);
    });
    ASSERT_TRUE(OpenWindow(Window::frmItemAttributeSetup, nullptr));
    ASSERT_TRUE(ran);
    // The columns are item, field, attribute id, list wanted and list id. Free text gives 0 and 0;
    // Colour gives 1 and the id 2 of "Colours". Two rows and no third show that Field30 was left
    // out.
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Item_No, ColumnName, AttributeID, LOVRequired, LOVID FROM ItemConfig ORDER BY rowid")),
              (QStringList{QStringLiteral("%1|Field1|1|0|0").arg(phone), QStringLiteral("%1|Field3|2|1|2").arg(phone)}));
}

// A name no entry begins with, typed into the grid's editor, is named in
// the question by the cell's column and line, and No goes back to that cell.
TEST_F(AttributeWindowTest, ANameRefusedInTheGridIsNamedByItsColumnAndLine)
{
    bool ran = false;
    whenModal<frmItemAttributeSetup>([&](frmItemAttributeSetup* d) {
        auto* grid = child<QTableWidget>(d, "FGrid");
        auto* editor = child<QComboBox>(d, "txtCombo");
        choose(child<QComboBox>(d, "txtItem"), QStringLiteral("Phone"));
        QTest::keyClick(child<QComboBox>(d, "txtItem"), Qt::Key_Tab);
        // Goes to the second line first, so that the line number in the message cannot be right by
        // chance with a zero-based index.
        shift(editor, Qt::Key_Down);
        QTest::keyClicks(editor, QStringLiteral("q"));
        // Leaving the cell is what has the typed text checked; while the key is being typed no
        // entry is refused yet.
        shift(editor, Qt::Key_Right);
        EXPECT_EQ(RefusalMarkLines(d), QStringList{QStringLiteral("Attribute, line 2: \"q\" was refused; it now holds nothing")});
        EXPECT_FALSE(GoOnAfterRefusals(d));
        // The current cell must again be the attribute of that line, with the editor open on it
        // and focused, ready for another name.
        EXPECT_EQ(grid->currentRow(), 1);
        EXPECT_EQ(grid->currentColumn(), 1);
        EXPECT_TRUE(editor->isVisible() && editor->hasFocus());
        ran = true;
        QTest::keyClick(d, Qt::Key_Escape);
    });
    ASSERT_TRUE(OpenWindow(Window::frmItemAttributeSetup, nullptr));
    ASSERT_TRUE(ran);
}

// ------------------------------------------------------- lists of values

TEST_F(AttributeWindowTest, TheEntriesOfAListAreAddedChangedAndDeletedByKeys)
{
    bool ran = false;
    whenModal<frmLOVData>([&](frmLOVData* d) {
        auto* list = child<QComboBox>(d, "txtLOVCode");
        auto* text = child<QLineEdit>(d, "txtMeaning");
        auto* shown = child<QListWidget>(d, "lvDetail");
        // Reads the texts from the list widget afresh on each call, so one helper serves the
        // checks before and after a change.
        auto meanings = [shown] {
            QStringList out;
            for (int i = 0; i < shown->count(); ++i)
                out << shown->item(i)->text();
            return out;
        };
        EXPECT_EQ(d->windowTitle(), QStringLiteral("LOV Data"));
        EXPECT_EQ(list->currentIndex(), -1);
        choose(list, QStringLiteral("Colours"));
        // Entries stand in the order they were stored, and a new one goes to the end.
        EXPECT_EQ(meanings(), (QStringList{QStringLiteral("Black"), QStringLiteral("White")}));
        typeInto(text, QStringLiteral("Red"));
        QTest::keyClick(text, Qt::Key_Return);
        // A text of blanks must add nothing, yet the box is emptied all the same, as the two
        // checks below show.
        typeInto(text, QStringLiteral("   "));
        QTest::keyClick(text, Qt::Key_Return);
        EXPECT_EQ(meanings(), (QStringList{QStringLiteral("Black"), QStringLiteral("White"), QStringLiteral("Red")}));
        EXPECT_TRUE(text->text().isEmpty());

        shown->setFocus();
        // End makes the last entry, Red, the current one that Alt+M will change.
        QTest::keyClick(shown, Qt::Key_End);
        QTest::keyClick(d, Qt::Key_M, Qt::AltModifier);
        // The shortcut may take effect only after events have run, so the test waits for the
        // modifying state before it reads the text.
        ASSERT_TRUE(QTest::qWaitFor([&] { return d->modifying(); }, kWaitLimitMs));
        EXPECT_EQ(text->text(), QStringLiteral("Red"));
        typeInto(text, QStringLiteral("Crimson"));
        QTest::keyClick(text, Qt::Key_Return);
        // Return stores the change and ends the modifying state. Were it left on, the next text
        // typed would overwrite an entry and not add one.
        EXPECT_FALSE(d->modifying());
        EXPECT_EQ(meanings(), (QStringList{QStringLiteral("Black"), QStringLiteral("White"), QStringLiteral("Crimson")}));

        shown->setFocus();
        // Home makes Black the current entry, which Delete then removes.
        QTest::keyClick(shown, Qt::Key_Home);
        QTest::keyClick(shown, Qt::Key_Delete);
        EXPECT_EQ(meanings(), (QStringList{QStringLiteral("White"), QStringLiteral("Crimson")}));
        screenshot(d, QStringLiteral("frmLOVData"));
        // Another list shows its own entries.
        choose(list, QStringLiteral("Sizes"));
        EXPECT_EQ(meanings(), (QStringList{QStringLiteral("Small"), QStringLiteral("Large")}));
        // Its current entry, not selected (a click elsewhere can leave it so),
        // is the one Delete takes.
        text->setFocus();
        // Reaches the list by Tab as a user would, in at most three steps, so a broken tab order
        // fails at the check below and does not loop for ever.
        for (int i = 0; i < 3 && QApplication::focusWidget() != shown; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), shown);
        // Clearing the selection leaves the current row in place. With nothing selected and row 0
        // current, Delete must go by the current row and remove Small.
        shown->clearSelection();
        ASSERT_EQ(shown->currentRow(), 0);
        QTest::keyClick(shown, Qt::Key_Delete);
        EXPECT_EQ(meanings(), QStringList{QStringLiteral("Large")});
        ran = true;
        QTest::keyClick(d, Qt::Key_Escape);
    });
    ASSERT_TRUE(OpenWindow(Window::frmLOVData, nullptr));
    ASSERT_TRUE(ran);
    // The code of an added entry is taken from its first meaning and stays when the meaning
    // changes: Red was added, then renamed, and is stored as Red with the meaning Crimson.
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Code, Meaning FROM LOVData WHERE LOVID = 2 ORDER BY rowid")),
              (QStringList{QStringLiteral("W|White"), QStringLiteral("Red|Crimson")}));
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Meaning FROM LOVData WHERE LOVID = 1 ORDER BY rowid")),
              QStringList{QStringLiteral("Large")});
}

// ------------------------------------------------ the bill-line editor

TEST_F(AttributeWindowTest, ALinesValuesAreTypedInTheEditorFromTheConfiguredList)
{
    configurePhone();
    LineAttributes line;
    // Gives the line one slot for each configured attribute and none for the empty columns
    // between: slot 0 is Field1 and slot 1 is Field3.
    line.loadFor(phone);
    ASSERT_EQ(line.count(), 2);
    bool ran = false;
    whenModal<frmSaleItem>([&](frmSaleItem* d) {
        auto* grid = child<QTableWidget>(d, "FGrid");
        // Two editors share the value column: the text box for free values and the combo box for
        // attributes with a list. Which one is visible and has the focus depends on the row.
        auto* text = child<QLineEdit>(d, "Text1");
        auto* list = child<QComboBox>(d, "Combo1");
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Add/Modify Item Detail"));
        EXPECT_EQ(child<QLabel>(d, "Label1")->text(), QStringLiteral("Press Shift + Up/Down to change cell."));
        EXPECT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Attribute Name"));
        EXPECT_EQ(cells(grid, 0), (QStringList{QStringLiteral("IMEI"), QString()}));
        ASSERT_TRUE(text->isVisible() && text->hasFocus());
        QTest::keyClicks(text, QStringLiteral("356938035643809"));
        // The line object is changed while the window is still open, so the values do not wait for
        // a save.
        EXPECT_EQ(line.slot(0).value, QStringLiteral("356938035643809")) << "written through at once";
        // In the text box a plain Down changes the row. In the combo box it picks the next entry,
        // so leaving that row takes Shift.
        QTest::keyClick(text, Qt::Key_Down);
        ASSERT_TRUE(list->isVisible() && list->hasFocus());
        EXPECT_FALSE(text->isVisible());
        EXPECT_EQ(entries(list), (QStringList{QStringLiteral("Black"), QStringLiteral("White")})) << "the colour's own list";
        QTest::keyClick(list, Qt::Key_Down); // moves within the list
        EXPECT_EQ(line.slot(1).value, QStringLiteral("White"));
        // Selected first, so that the typing replaces White and is not added to it.
        list->lineEdit()->selectAll();
        QTest::keyClicks(list, QStringLiteral("Gold")); // a value outside the list is taken too
        EXPECT_EQ(cells(grid, 1)[1], QStringLiteral("Gold"));
        shift(list, Qt::Key_Down); // wraps to the first row
        EXPECT_EQ(grid->currentRow(), 0);
        ASSERT_TRUE(text->hasFocus());
        // Back on the first row, the text box must be filled again from the line's value.
        EXPECT_EQ(text->text(), QStringLiteral("356938035643809"));
        QTest::keyClick(text, Qt::Key_Up); // wraps to the last row
        EXPECT_EQ(grid->currentRow(), 1);
        EXPECT_EQ(list->currentText(), QStringLiteral("Gold"));
        screenshot(d, QStringLiteral("frmSaleItem"));
        ran = true;
        QTest::keyClick(d, Qt::Key_S, Qt::AltModifier);
    });
    EditLineAttributes(nullptr, line);
    ASSERT_TRUE(ran);
    // The values come out under their database column names, so slot 1 is written to Field3 and
    // not to Field2. Copying them into a map makes the comparison independent of their order.
    const auto values = line.columnValues();
    const std::map<QString, QString> stored(values.begin(), values.end());
    EXPECT_EQ(stored, (std::map<QString, QString>{{QStringLiteral("Field1"), QStringLiteral("356938035643809")},
                                          {QStringLiteral("Field3"), QStringLiteral("Gold")}}));

    // Opened again for the same line, it shows the values typed before.
    ran = false;
    whenModal<frmSaleItem>([&](frmSaleItem* d) {
        EXPECT_EQ(cells(child<QTableWidget>(d, "FGrid"), 1)[1], QStringLiteral("Gold"));
        ran = true;
        QTest::keyClick(d, Qt::Key_Escape);
    });
    EditLineAttributes(nullptr, line);
    ASSERT_TRUE(ran);
    // The first window was closed with Alt+S and this one with Escape, and the value stands after
    // both.
    EXPECT_EQ(line.slot(1).value, QStringLiteral("Gold")) << "closing keeps what was typed";
}

// --------------------------------------------- serial numbers in stock

TEST_F(AttributeWindowTest, ASaleLinePicksASerialNumberInStockWithItsValues)
{
    configurePhone();
    // Four serial numbers come in and one goes out: SN1 is bought and sold, so SN2 and SN3 are
    // left for the phone, and CH1 belongs to the charger. The values of SN2 differ from those of
    // SN3 in both attributes, so a mix-up would show.
    stockLine(TransTypeCode::Purchase, true, phone, QStringLiteral("SN1"), QStringLiteral("111"), QStringLiteral("Black"));
    stockLine(TransTypeCode::Purchase, true, phone, QStringLiteral("SN2"), QStringLiteral("222"), QStringLiteral("White"));
    stockLine(TransTypeCode::Purchase, true, phone, QStringLiteral("SN3"), QStringLiteral("333"), QStringLiteral("Black"));
    stockLine(TransTypeCode::Sale, false, phone, QStringLiteral("SN1"));
    stockLine(TransTypeCode::Purchase, true, charger, QStringLiteral("CH1"));

    // Not loaded for an item here; PickAvailableDescription has to do that, as the item number
    // checked at the end shows.
    LineAttributes line;
    bool ran = false;
    whenModal<frmListAvailableItems>([&](frmListAvailableItems* d) {
        auto* serial = child<QComboBox>(d, "txtSrNo");
        auto* grid = child<QTableWidget>(d, "FGrid");
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Available Items"));
        EXPECT_EQ(child<QLabel>(d, "Label1")->text(), QStringLiteral("Press Enter to Select the option."));
        EXPECT_EQ(entries(serial), (QStringList{QStringLiteral("SN2"), QStringLiteral("SN3")}));
        EXPECT_EQ(serial->currentText(), QStringLiteral("SN")) << "the text the line held";
        // The two configured attributes have their rows even though the text "SN" matches no
        // serial number in full.
        EXPECT_EQ(grid->rowCount(), 2);
        // Puts the cursor behind the "SN" already there, so the next key makes it "SN3".
        QTest::keyClick(serial, Qt::Key_End);
        QTest::keyClicks(serial, QStringLiteral("3"));
        EXPECT_EQ(cells(grid, 0), (QStringList{QStringLiteral("IMEI"), QStringLiteral("333")}));
        EXPECT_EQ(cells(grid, 1), (QStringList{QStringLiteral("Colour"), QStringLiteral("Black")}));
        // Turns "SN3" into "SN" and then into "SN9".
        QTest::keyClick(serial, Qt::Key_Backspace);
        QTest::keyClicks(serial, QStringLiteral("9")); // no such serial: the values stay
        EXPECT_EQ(cells(grid, 0)[1], QStringLiteral("333"));
        // Two steps back from "SN9" leave "S", and typing "N2" gives "SN2", whose values must take
        // the place of those of SN3.
        QTest::keyClick(serial, Qt::Key_Backspace);
        QTest::keyClick(serial, Qt::Key_Backspace);
        QTest::keyClicks(serial, QStringLiteral("N2"));
        EXPECT_EQ(cells(grid, 0)[1], QStringLiteral("222"));
        screenshot(d, QStringLiteral("frmListAvailableItems"));
        ran = true;
        // Return accepts the choice: the call below returns the serial number, and the line takes
        // over its values.
        QTest::keyClick(serial, Qt::Key_Return);
    });
    // The window opens inside this call, so the steps above run before it returns. The "SN" passed
    // in is the text the box starts with.
    EXPECT_EQ(PickAvailableDescription(nullptr, phone, line, QStringLiteral("SN")), QStringLiteral("SN2"));
    ASSERT_TRUE(ran);
    EXPECT_EQ(line.itemNo(), phone);
    // The values of the goods-in row for SN2, not those of SN3 shown earlier in the same window.
    EXPECT_EQ(line.slot(0).value, QStringLiteral("222"));
    EXPECT_EQ(line.slot(1).value, QStringLiteral("White"));

    // Another line's item offers only its own serial numbers.
    LineAttributes other;
    ran = false;
    whenModal<frmListAvailableItems>([&](frmListAvailableItems* d) {
        EXPECT_EQ(entries(child<QComboBox>(d, "txtSrNo")), QStringList{QStringLiteral("CH1")});
        // The charger has no configured attributes, so the grid is empty while its serial number
        // is still offered.
        EXPECT_EQ(child<QTableWidget>(d, "FGrid")->rowCount(), 0);
        ran = true;
        QTest::keyClick(d, Qt::Key_Escape);
    });
    // After Escape the call gives back the text it was handed.
    EXPECT_EQ(PickAvailableDescription(nullptr, charger, other, QStringLiteral("CH1")), QStringLiteral("CH1"));
    ASSERT_TRUE(ran);
}

} // namespace
} // namespace korvana::testing
