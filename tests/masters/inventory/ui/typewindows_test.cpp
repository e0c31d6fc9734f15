// The sale type and purchase type windows driven by keys, offscreen, opened
// the way the main window's entries open them.
#include "inventory_windows.h"
#include "masters/inventory/ui/frmtypemaster.h"
#include "platform/db/dataenvironment.h"
#include "core/windowcatalogue.h"

#include <QAction>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace korvana::testing {
namespace {

// Drives one form class, frmTypeMaster, in its two roles: opened as the sale type window or the
// purchase type window, each with its own table. Each window test queues its steps with whenModal
// before OpenWindow, which runs them while the window is up; the steps type keys, then read the
// fields, the grid and the status text. Once the window has closed, the tables themselves are
// read, to show that the right one changed and the other did not.
class TypeWindowTest : public InventoryWindowTest {
protected:
    // Joins the first two columns of each row as name|form, for example "Dealer's Local|VAT 47".
    static QStringList gridRows(QTableView* grid)
    {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->model()->index(r, 0).data().toString() + u'|' + grid->model()->index(r, 1).data().toString();
        return out;
    }
    // The stock types hold the IDs up to 5, so what comes back is only what a test added, the
    // first as ID 6.
    static QStringList typeRows(const char* table)
    {
        return rowsOf(DataEnv().Connection1(),
                      QStringLiteral("SELECT * FROM %1 WHERE ID > 5 ORDER BY ID").arg(QLatin1String(table)));
    }
    // Moves the grid's current row to `row` by keys.
    static void gridRow(QTableView* grid, int row)
    {
        grid->setFocus();
        // Ctrl+Home gives a known start whatever row was current; row 0 then needs no Down, and
        // row 5 takes five to reach the sixth row.
        QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < row; ++i)
            QTest::keyClick(grid, Qt::Key_Down);
    }
};

TEST_F(TypeWindowTest, TheMasterMenuEntriesOpenTheirWindows)
{
    expectMenuEntriesOpen({{"mnuTax", "frmTax"}, {"mnuSaleType", "frmSaleType"}, {"mnuPurchaseType", "frmPurchaseType"}});
}

TEST_F(TypeWindowTest, SaleTypesAreAddedAndChangedByKeys)
{
    bool ran = false;
    // A failed ASSERT inside these steps leaves only the lambda, not the test, so `ran` is set at
    // their end and checked after the window closes.
    whenModal<frmTypeMaster>([&](frmTypeMaster* d) {
        auto* name = child<QLineEdit>(d, "txtName");
        auto* form = child<QComboBox>(d, "txtForm");
        auto* grid = child<QTableView>(d, "DataGrid1");
        EXPECT_EQ(d->objectName(), QStringLiteral("frmSaleType"));
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Sale Type"));
        QStringList forms;
        for (int i = 0; i < form->count(); ++i)
            forms << form->itemText(i);
        EXPECT_EQ(forms, (QStringList{QStringLiteral("C - Form"), QStringLiteral("F - Form"), QStringLiteral("H - Form"),
                                      QStringLiteral("VAT 47"), QStringLiteral("VAT 49")}));
        EXPECT_EQ(form->currentText(), QStringLiteral("C - Form"));
        EXPECT_EQ(gridRows(grid).size(), 5);
        EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Type"));
        EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Frm"));
        screenshot(d, QStringLiteral("frmSaleType"));

        // An empty name: only the focus moves.
        child<QPushButton>(d, "cmdSave")->setFocus();
        QTest::keyClick(d, Qt::Key_S, Qt::AltModifier);
        // The focus was put on the button first, so finding it in the name field proves the
        // refused save moved it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return name->hasFocus(); }, kWaitLimitMs));
        EXPECT_TRUE(status().isEmpty());

        typeInto(name, QStringLiteral("Dealer's Local"));
        // The text fits both "VAT 47" and "VAT 49"; the first in the list is expected, as the new
        // grid row shows.
        choose(form, QStringLiteral("VAT 4"));
        ASSERT_TRUE(save(d));
        EXPECT_EQ(status(), QStringLiteral("Sale Type Added"));
        EXPECT_TRUE(name->text().isEmpty());
        EXPECT_EQ(form->currentText(), QStringLiteral("C - Form"));
        EXPECT_EQ(gridRows(grid).last(), QStringLiteral("Dealer's Local|VAT 47"));

        // Differs from the stored name by case alone, and must still count as a duplicate.
        typeInto(name, QStringLiteral("dealer's local"));
        // The helper succeeds for a refused save too; the status text tells how the save ended.
        ASSERT_TRUE(save(d));
        EXPECT_EQ(status(), QStringLiteral("Duplicate Entry"));
        typeInto(name, QStringLiteral("  "));
        ASSERT_TRUE(save(d));
        EXPECT_EQ(status(), QStringLiteral("Invalid Name"));

        // Modify the new type: to another's name is refused and the window
        // stays on the same type, which then saves under a new name.
        gridRow(grid, 5);
        ASSERT_TRUE(altKey(d, Qt::Key_M, [&] { return name->text() == u"Dealer's Local"; }));
        EXPECT_EQ(form->currentText(), QStringLiteral("VAT 47"));
        typeInto(name, QStringLiteral("VAT 49"));
        ASSERT_TRUE(save(d));
        EXPECT_EQ(status(), QStringLiteral("Duplicate Entry"));
        EXPECT_EQ(name->text(), QStringLiteral("VAT 49"));
        typeInto(name, QStringLiteral("Dealer's Local Sale"));
        choose(form, QStringLiteral("F"));
        ASSERT_TRUE(save(d));
        // A change reports the same words as an addition, so the count of six rows is what shows
        // that no second row was made.
        EXPECT_EQ(status(), QStringLiteral("Sale Type Added"));
        EXPECT_EQ(gridRows(grid).size(), 6);
        // Under its own name again (the test ignores the row itself).
        gridRow(grid, 5);
        // Nothing is typed before the save that follows, so the name it saves has to come from the
        // row Return loads.
        QTest::keyClick(grid, Qt::Key_Return);
        ASSERT_TRUE(save(d));
        EXPECT_EQ(status(), QStringLiteral("Sale Type Added"));
        ran = true;
        QTest::keyClick(d, Qt::Key_Escape);
    });
    ASSERT_TRUE(OpenWindow(Window::frmSaleType, nullptr));
    ASSERT_TRUE(ran);
    EXPECT_TRUE(status().isEmpty());
    // The form is stored by a number that is not its place in the list: "F - Form" is second there
    // and stored as 4.
    EXPECT_EQ(typeRows("SaleType"), QStringList{QStringLiteral("6|Dealer's Local Sale|4")});
    EXPECT_TRUE(typeRows("PurchaseType").isEmpty());
}

TEST_F(TypeWindowTest, PurchaseTypesKeepTheirOwnTableAndRefuseADeleteInUse)
{
    sql(QStringLiteral(R"(INSERT INTO "Transaction" (T_ID, Trans_Type, Date1, IDate) VALUES (900, 5, '2026-05-04', '2026-05-04'))"));
    // Type 2 is the ID of "VAT 49", the grid's second row; this bill line is what blocks its
    // deletion below.
    sql(QStringLiteral(R"(INSERT INTO PurchaseDetail (T_ID, DrID, CrID, "Type") VALUES (900, 3, 1, 2))"));
    bool ran = false;
    whenModal<frmTypeMaster>([&](frmTypeMaster* d) {
        auto* name = child<QLineEdit>(d, "txtName");
        auto* grid = child<QTableView>(d, "DataGrid1");
        EXPECT_EQ(d->objectName(), QStringLiteral("frmPurchaseType"));
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Purchase Type"));
        typeInto(name, QStringLiteral("Local"));
        choose(child<QComboBox>(d, "txtForm"), QStringLiteral("H"));
        ASSERT_TRUE(save(d));
        EXPECT_EQ(status(), QStringLiteral("Purchase Type Added"));
        screenshot(d, QStringLiteral("frmPurchaseType"));

        // "VAT 49" is named by a purchase bill: refused.
        gridRow(grid, 1);
        QTest::keyClick(grid, Qt::Key_Delete);
        // The whole list is compared, so this also shows that no delete question came before the
        // refusal.
        EXPECT_EQ(messages->texts(),
                  QStringList{QStringLiteral("The purchase type \"VAT 49\" is used by stored bills and cannot be deleted.")});
        // "VAT 47" is free: asked, and deleted on Yes only.
        gridRow(grid, 0);
        // The answer must be queued before the key, since the question is asked and answered while
        // the key is handled.
        messages->push(MsgAnswer::No);
        QTest::keyClick(grid, Qt::Key_Delete);
        // Five stock types and "Local": the No deleted nothing, and the current row is still "VAT
        // 47" for the next Delete.
        EXPECT_EQ(gridRows(grid).size(), 6);
        messages->push(MsgAnswer::Yes);
        QTest::keyClick(grid, Qt::Key_Delete);
        EXPECT_EQ(messages->texts().last(), QStringLiteral("Delete the purchase type \"VAT 47\"?"));
        EXPECT_EQ(gridRows(grid).size(), 5);
        EXPECT_EQ(status(), QStringLiteral("Purchase Type Deleted"));
        ran = true;
        QTest::keyClick(d, Qt::Key_Escape);
    });
    ASSERT_TRUE(OpenWindow(Window::frmPurchaseType, nullptr));
    ASSERT_TRUE(ran);
    EXPECT_EQ(typeRows("PurchaseType"), QStringList{QStringLiteral("6|Local|3")});
    EXPECT_TRUE(typeRows("SaleType").isEmpty());
    // Only ID 1, "VAT 47", is gone; the type in use, ID 2, stays.
    EXPECT_EQ(rowsOf(DataEnv().Connection1(), QStringLiteral("SELECT ID FROM PurchaseType WHERE ID <= 5")),
              (QStringList{"2", "3", "4", "5"}));
}

} // namespace
} // namespace korvana::testing
