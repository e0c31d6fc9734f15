// The production and consumption dialogs driven by keys alone, offscreen,
// with the stock lines checked in the chosen and the primary unit.
#include "voucher_windows.h"

#include "entry/vouchers/ui/frmstockentry.h"

#include <QDateEdit>
#include <QLabel>

namespace korvana::testing {
namespace {

// Types entries into frmProduction and frmConsumption through whichever control has the focus, so
// the tests check the tab order as well as the result. In each test withWindow gets two functions:
// the second opens the dialog, the first works in it. The checks that follow read the stock line
// through lineOf() to see what was really stored. A new entry leaves the dialog open for the next
// one; a modification closes it when it succeeds and keeps it open when it fails.
class StockWindows : public VoucherWindowTest {
protected:
    void SetUp() override
    {
        VoucherWindowTest::SetUp();
        // A Bag is 50 Kg; the primary quantities expected below follow from this.
        sugar = item(QStringLiteral("Sugar"), QStringLiteral("Kg"), QStringLiteral("Bag"), 50);
        // A second item that also begins with S, so the search for "sug" has something to tell
        // Sugar from.
        item(QStringLiteral("Salt"), QStringLiteral("Kg"));
        // Here the ids run with the names: S-1 is stored as 1 and S-2 as 2 in the last field of
        // lineOf().
        db().execute(QStringLiteral("INSERT INTO Batch (ID, ItemId, Name) VALUES (1, ?, 'S-1'), (2, ?, 'S-2')"),
                     {sugar, sugar});
        refresh();
    }
    // Item_No|Unit|Quantity|Rate|Amount|PQuantity|PRate|Batch of the stock line.
    static QString lineOf(const char* table, int tId) { return stockLineOf(table, tId).section(u'|', 0, 7); }
    int sugar = 0;
};

TEST_F(StockWindows, AProductionIsEnteredByKeysInAnAlternateUnit)
{
    withWindow<frmProduction>(
        [&](frmProduction* p) {
            EXPECT_EQ(child<QLabel>(p, "lblTitle")->text(), QStringLiteral("Production"));
            EXPECT_FALSE(child<QComboBox>(p, "txtBatch")->isVisible()); // batches are not in use
            EXPECT_EQ(child<QDateEdit>(p, "txtDate")->date(), QDate(2026, 8, 14));
            // A production is bounded by this last day, while the consumption dialog in the next
            // test has no such bound.
            EXPECT_EQ(child<QDateEdit>(p, "txtDate")->maximumDate(), QDate(2027, 3, 31));
            EXPECT_EQ(where(), QStringLiteral("txtItemNo"));
            // Typed into the focused control and not into a named one, so a wrong starting focus
            // would make the item lookup below fail.
            QTest::keyClicks(focusWidget(), QString::number(sugar));
            enter();
            EXPECT_EQ(child<QComboBox>(p, "txtName")->currentText(), QStringLiteral("Sugar"));
            EXPECT_EQ(where(), QStringLiteral("txtName"));
            enter();
            EXPECT_EQ(status(), QString()); // the item has batches
            EXPECT_EQ(where(), QStringLiteral("txtQuantity"));
            QTest::keyClicks(focusWidget(), QStringLiteral("2"));
            enter();
            EXPECT_EQ(where(), QStringLiteral("txtUnit"));
            // The list starts on the primary unit, Kg; one step down reaches Bag.
            QTest::keyClick(focusWidget(), Qt::Key_Down);
            EXPECT_EQ(child<QComboBox>(p, "txtUnit")->currentText(), QStringLiteral("Bag"));
            enter();
            EXPECT_EQ(where(), QStringLiteral("txtRate"));
            QTest::keyClicks(focusWidget(), QStringLiteral("1500.50"));
            enter();
            // The amount, 2 x 1500.50 = 3001, is already shown on leaving the rate, before
            // anything is saved.
            EXPECT_EQ(child<QLineEdit>(p, "txtAmount")->text(), QStringLiteral("3001"));
            EXPECT_EQ(where(), QStringLiteral("cmdOK"));
            Ui::screenshot(p, QStringLiteral("frmProduction"));
            // The focus is on cmdOK, so this Enter is the save.
            enter();
            EXPECT_EQ(status(), QStringLiteral("Production Done"));
            // Ready for the next entry: the item number and date stay, the rest is blank.
            EXPECT_TRUE(p->isVisible());
            EXPECT_EQ(child<QComboBox>(p, "txtName")->currentText(), QString());
            EXPECT_EQ(child<QLineEdit>(p, "txtItemNo")->text(), QString::number(sugar));
            // The units belong to the chosen item, so they go with its name even though the item
            // number stays.
            EXPECT_EQ(child<QComboBox>(p, "txtUnit")->count(), 0);
            EXPECT_EQ(child<QLineEdit>(p, "txtQuantity")->text(), QString());
            EXPECT_EQ(child<QLineEdit>(p, "txtRate")->text(), QString());
            EXPECT_EQ(child<QLineEdit>(p, "txtAmount")->text(), QString());
            EXPECT_EQ(where(), QStringLiteral("txtName"));
            // Saving the blank item: the message line says so, nothing else happens.
            press(p, Qt::Key_S, "cmdOK");
            EXPECT_EQ(status(), kSelectNameFromListMessage);
            EXPECT_EQ(where(), QStringLiteral("txtName"));
        },
        [] { ASSERT_TRUE(OpenRegisteredWindow(QStringLiteral("frmProduction"), nullptr, 0)); });
    EXPECT_EQ(status(), QString()); // leaving empties the message line
    const QList<int> made = documents(TransTypeCode::Production);
    // Exactly one: the attempt with the blank item stored nothing.
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(voucherOf(made[0]), QStringLiteral("6|2026-08-14|2026-08-14||0|"));
    // 2 Bag are 100 Kg, so the primary rate is 3001 / 100 = 30.01. The batch is 0, as its box was
    // hidden.
    EXPECT_EQ(lineOf("Production", made[0]), QStringLiteral("%1|Bag|2|1500.5|3001|100|30.01|0").arg(sugar));
}

// The consumption's main path with the real message boxes, answered by keys.
TEST_F(StockWindows, AConsumptionWithABatchIsEnteredByKeys)
{
    // Set before the dialog is opened; in the production test above, without it, the batch box is
    // not visible.
    App().UseBatchNumber = 1;
    messages.reset(); // the real boxes from here on
    RealMessageBoxes boxes;
    // The answer has to be arranged beforehand, because a message box holds up the code that
    // opened it until a key closes it.
    boxes.answer(Qt::Key_Return);
    withWindow<frmConsumption>(
        [&](frmConsumption* c) {
            EXPECT_EQ(child<QDateEdit>(c, "txtDate")->maximumDate(), QDate(9999, 12, 31)); // no upper bound
            // Saving without an item: a message box here.
            press(c, Qt::Key_S, "cmdOK");
            EXPECT_TRUE(boxes.allAnswered());
            // The message box took the activation, so the dialog is made active again before its
            // focus is read.
            Ui::activate(c);
            EXPECT_EQ(where(), QStringLiteral("txtName"));
            search(focusWidget(), QStringLiteral("sug"));
            enter();
            EXPECT_EQ(child<QLineEdit>(c, "txtItemNo")->text(), QString::number(sugar));
            EXPECT_EQ(child<QComboBox>(c, "txtBatch")->count(), 3); // blank, S-1, S-2
            // The Enter after the search has already moved the focus from the name to the
            // quantity, as the batch box being reached two Enters later shows.
            QTest::keyClicks(focusWidget(), QStringLiteral("12.5"));
            enter();
            enter(); // the primary unit
            EXPECT_EQ(where(), QStringLiteral("txtBatch"));
            search(focusWidget(), QStringLiteral("S-2"));
            EXPECT_EQ(child<QComboBox>(c, "txtBatch")->currentText(), QStringLiteral("S-2"));
            enter();
            // The first Enter leaves the batch and this one the rate, which stays empty and is
            // stored as 0.
            enter(); // a blank rate
            EXPECT_EQ(where(), QStringLiteral("cmdOK"));
            Ui::screenshot(c, QStringLiteral("frmConsumption"));
            enter();
            EXPECT_EQ(status(), QStringLiteral("Consumption Done"));
            // After this save the focus goes back to the item number, whereas the production
            // dialog goes to the name.
            EXPECT_EQ(where(), QStringLiteral("txtItemNo"));
        },
        [] { ASSERT_TRUE(OpenRegisteredWindow(QStringLiteral("frmConsumption"), nullptr, 0)); });
    // One box in the whole run, for the missing item. The finished save is told on the message
    // line and opens none.
    EXPECT_EQ(boxes.texts, QStringList{kSelectNameFromListMessage});
    const QList<int> used = documents(TransTypeCode::Consumption);
    ASSERT_EQ(used.size(), 1);
    // Kg is the primary unit, so both quantities are 12.5; the blank rate makes both rates and the
    // amount 0, and the final 2 is the id of S-2.
    EXPECT_EQ(lineOf("Consumption", used[0]), QStringLiteral("%1|Kg|12.5|0|0|12.5|0|2").arg(sugar));
}

TEST_F(StockWindows, AStoredConsumptionIsChangedKeepingItsDate)
{
    // The entry to be changed is stored without a window, so this test depends on the dialog only
    // for the modification.
    StockEntryForm f;
    f.kind = StockEntryKind::Consumption;
    // Another day than the 14 August a new production starts with, so a dialog that put in its
    // starting date would be noticed.
    f.date = QDate(2026, 7, 1);
    f.itemName = QStringLiteral("Sugar");
    f.unit = QStringLiteral("Bag");
    f.batch = QStringLiteral("S-1");
    f.quantity = QStringLiteral("4");
    f.rate = QStringLiteral("41.25");
    ASSERT_TRUE(SaveStockEntry(f).saved());
    const int old = lastTid();
    App().UseBatchNumber = 1;

    // The old entry cannot be deleted: nothing changes and the message line says why.
    refuseDeleting(old);
    withWindow<frmConsumption>(
        [&](frmConsumption* c) {
            EXPECT_EQ(child<QComboBox>(c, "txtName")->currentText(), QStringLiteral("Sugar"));
            EXPECT_EQ(child<QLineEdit>(c, "txtQuantity")->text(), QStringLiteral("4"));
            EXPECT_EQ(child<QLineEdit>(c, "txtRate")->text(), QStringLiteral("41.25"));
            EXPECT_EQ(child<QLineEdit>(c, "txtAmount")->text(), QStringLiteral("165"));
            EXPECT_EQ(child<QComboBox>(c, "txtUnit")->currentText(), QStringLiteral("Bag"));
            EXPECT_EQ(child<QComboBox>(c, "txtBatch")->currentText(), QStringLiteral("S-1"));
            EXPECT_EQ(child<QDateEdit>(c, "txtDate")->date(), QDate(2026, 7, 1));
            Ui::screenshot(c, QStringLiteral("frmConsumption-Modify"));
            press(c, Qt::Key_S, "cmdOK");
            // The text after the colon is the cause, which is not compared; only the fixed
            // beginning is.
            EXPECT_TRUE(status().startsWith(QStringLiteral("Consumption Not Saved: "))) << status().toStdString();
            // The dialog stays open after a failure, so what was typed is not lost.
            EXPECT_TRUE(c->isVisible());
        },
        [&] { ShowStockEntry(StockEntryKind::Consumption, nullptr, true, old); });
    // The list holds the old id alone: the new entry was taken back together with the failed
    // deletion.
    EXPECT_EQ(documents(TransTypeCode::Consumption), QList<int>{old});

    // Removes the trigger that kept the old entry, so that the same modification can now go
    // through.
    db().execute(QStringLiteral("DROP TRIGGER keep_old"));
    // The dialog is opened anew on the same id, which works only because the failed attempt left
    // the entry stored.
    withWindow<frmConsumption>(
        [&](frmConsumption* c) {
            auto* quantity = child<QLineEdit>(c, "txtQuantity");
            for (int i = 0; i < 2; ++i)
                enter(); // through the item number and the item, keeping the unit and batch
            ASSERT_EQ(where(), QStringLiteral("txtQuantity"));
            // Only the quantity is changed; the unit, batch, rate and date must come through from
            // the loaded entry.
            typeInto(quantity, QStringLiteral("5"));
            press(c, Qt::Key_S, "cmdOK");
            EXPECT_FALSE(c->isVisible()); // a changed entry's dialog closes
        },
        [&] { ShowStockEntry(StockEntryKind::Consumption, nullptr, true, old); });
    EXPECT_EQ(status(), QStringLiteral("Consumption Modified"));
    const QList<int> now = documents(TransTypeCode::Consumption);
    ASSERT_EQ(now.size(), 1);
    EXPECT_NE(now[0], old);
    // No row is left under the old id, neither the transaction nor its stock line.
    EXPECT_EQ(rowsOfDocument(old), 0);
    // The first 23 characters take in both dates, so the two must have stayed on 1 July.
    EXPECT_EQ(voucherOf(now[0]).left(23), QStringLiteral("7|2026-07-01|2026-07-01"));
    // 5 Bag are 250 Kg, 5 x 41.25 = 206.25, and 206.25 / 250 = 0.825. The final 1 is batch S-1,
    // kept although its box was not touched.
    EXPECT_EQ(lineOf("Consumption", now[0]), QStringLiteral("%1|Bag|5|41.25|206.25|250|0.825|1").arg(sugar));
}

} // namespace
} // namespace korvana::testing
