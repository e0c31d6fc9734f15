// Production and consumption entries without their windows: the item's units
// and batches, the amount shown, what a save refuses and stores in the item's
// primary unit, and a modification as one transaction.
#include "vouchers_fixture.h"

#include "entry/vouchers/stockentry.h"

namespace korvana::testing {
namespace {

// Drives SaveStockEntry, LoadItemChoice, StockEntryAmountText and LoadStockEntryForModify directly
// with a StockEntryForm, then reads the stored rows back as text joined by bars. SetUp gives one
// item, Sugar, kept in Kg with two larger units and two batches, and form() fills a valid entry
// that each test alters. A save writes a transaction and a stock line holding the quantity and
// rate in both the chosen unit and the primary one. The last test makes a modification fail first
// and then succeed, to show that the old entry goes only together with the arrival of the new one.
class StockEntries : public VoucherTest {
protected:
    void SetUp() override
    {
        VoucherTest::SetUp();
        // A Bag is 50 Kg and, by the update below, a Quintal is 100 Kg. The second alternate unit
        // is emptied while the third is filled, so the list of units has a gap to step over.
        sugar = item(QStringLiteral("Sugar"), QStringLiteral("Kg"), QStringLiteral("Bag"), 50);
        db().execute(QStringLiteral("UPDATE Item SET AltUnit2 = '', AltUnit3 = 'Quintal', ConvUnit3 = 100 WHERE Item_No = ?"),
                     {sugar});
        // The ids run against the names, S-2 being 1 and S-1 being 2, so an order by id can be
        // told from an order by name.
        db().execute(QStringLiteral("INSERT INTO Batch (ID, ItemId, Name) VALUES (1, ?, 'S-2'), (2, ?, 'S-1')"),
                     {sugar, sugar});
        // The two statements above write straight to the tables, past the program's own saves, so
        // what was read earlier has to be renewed.
        refresh();
    }
    StockEntryForm form(StockEntryKind kind, const QString& quantity, const QString& rate,
                        const QString& unit = QStringLiteral("Kg")) const
    {
        StockEntryForm f;
        f.kind = kind;
        f.date = QDate(2026, 8, 14);
        f.itemName = QStringLiteral("Sugar");
        f.unit = unit;
        f.quantity = quantity;
        f.rate = rate;
        return f;
    }
    int sugar = 0;
};

TEST_F(StockEntries, TheItemsUnitsAndBatches)
{
    item(QStringLiteral("apples"));
    // A plain comparison of character codes would put the capital S before the small a; this order
    // ignores case. The lookup of "SUGAR" below ignores it as well.
    EXPECT_EQ(ItemNames(), (QStringList{"apples", "Sugar"}));
    const std::optional<ItemChoice> c = LoadItemChoice(QStringLiteral("SUGAR"));
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->itemNo, sugar);
    EXPECT_EQ(c->units, (QStringList{"Kg", "Bag", "Quintal"})); // the unused second unit is left out
    // Sorted by name: by id the list would begin with S-2.
    EXPECT_EQ(c->batches, (QStringList{"S-1", "S-2"}));
    EXPECT_TRUE(LoadItemChoice(QStringLiteral("apples"))->batches.isEmpty());
    // An unknown name gives no choice at all, while an item without batches gives a choice with an
    // empty list.
    EXPECT_FALSE(LoadItemChoice(QStringLiteral("Salt")).has_value());
}

TEST_F(StockEntries, TheAmountShownIsQuantityTimesRateAsAmounts)
{
    const struct {
        const char* quantity;
        const char* rate;
        // No value means that no amount can be shown, as for a blank quantity, a rate that is no
        // number, or the product of 8.1e19 in the last case.
        std::optional<QString> shown;
    } cases[] = {{"2", "1500", QStringLiteral("3000")},
                 {"2.5", "12.35", QStringLiteral("30.875")},
                 {"0.33336", "3", QStringLiteral("1.0002")}, // the quantity is an amount of four decimals first
                 {"0.00005", "1", QStringLiteral("0")},      // and halves go to the even neighbour
                 {"-3", "2.5", QStringLiteral("-7.5")},
                 {"", "2", std::nullopt},
                 {"2", "ten", std::nullopt},
                 {"9000000000", "9000000000", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(StockEntryAmountText(QString::fromLatin1(c.quantity), QString::fromLatin1(c.rate)), c.shown)
            << c.quantity << " x " << c.rate;
}

TEST_F(StockEntries, AnEntryIsStoredInTheChosenAndThePrimaryUnit)
{
    StockEntryForm made = form(StockEntryKind::Production, QStringLiteral("2"), QStringLiteral("1500.50"),
                               QStringLiteral("Bag"));
    ASSERT_TRUE(SaveStockEntry(made).saved());
    const int p = lastTid();
    EXPECT_EQ(voucherOf(p), QStringLiteral("6|2026-08-14|2026-08-14||0|")); // no voucher row
    // 2 Bag of 50 Kg are 100 Kg, and 2 x 1500.50 is 3001, so the primary rate is 3001 / 100 =
    // 30.01.
    EXPECT_EQ(stockLineOf("Production", p), QStringLiteral("%1|Bag|2|1500.5|3001|100|30.01|0|0|0|").arg(sugar));
    EXPECT_EQ(rowsOfDocument(p), 2); // the transaction and its stock line, no ledger line

    StockEntryForm used = form(StockEntryKind::Consumption, QStringLiteral("0.25"), QString(), QStringLiteral("Quintal"));
    used.batch = QStringLiteral("S-2");
    const StockEntrySaveResult r = SaveStockEntry(used);
    ASSERT_TRUE(r.saved());
    EXPECT_EQ(r.message, QStringLiteral("Consumption Done"));
    // The save writes into the form it is given, so a caller sees the filled-in rate afterwards.
    EXPECT_EQ(used.rate, QStringLiteral("0")); // a blank rate reads 0
    const int c = lastTid();
    EXPECT_EQ(voucherOf(c).left(16), QStringLiteral("7|2026-08-14|202"));
    // 0.25 Quintal is 25 Kg. The 1 after the zero primary rate is the id of batch S-2, not a part
    // of its name.
    EXPECT_EQ(stockLineOf("Consumption", c), QStringLiteral("%1|Quintal|0.25|0|0|25|0|1|0|0|").arg(sugar));
    // The saved amount takes the quantity as typed, the amount shown four decimals of it.
    StockEntryForm fine = form(StockEntryKind::Consumption, QStringLiteral("0.33336"), QStringLiteral("3"));
    ASSERT_TRUE(SaveStockEntry(fine).saved());
    // Here 0.33336 x 3 = 1.00008 is rounded once, to 1.0001. The shown amount rounds the quantity
    // to 0.3334 first and so comes to 1.0002.
    EXPECT_EQ(stockLineOf("Consumption", lastTid()).section(u'|', 4, 4), QStringLiteral("1.0001"));
    EXPECT_EQ(StockEntryAmountText(QStringLiteral("0.33336"), QStringLiteral("3")), QStringLiteral("1.0002"));
}

TEST_F(StockEntries, EachRefusalWritesNothing)
{
    const qint64 before = allRows("\"Transaction\""), opening = allRows("Production");
    // Named variables, because the table below holds pointers to them and the blank rate of
    // noQuantity is looked at again after its save.
    StockEntryForm noItem = form(StockEntryKind::Consumption, "1", "1"), badBatch = form(StockEntryKind::Production, "1", "1"),
                   badRate = form(StockEntryKind::Production, "1", "1,5x"), noQuantity = form(StockEntryKind::Production, "", ""),
                   badQuantity = form(StockEntryKind::Consumption, "two", "1"), huge = form(StockEntryKind::Production, "1e20", "1e9");
    noItem.itemName.clear();
    badBatch.batch = QStringLiteral("S-9");
    const struct {
        StockEntryForm* f;
        QString message;
        StockEntryField focus;
    } cases[] = {{&noItem, kSelectNameFromListMessage, StockEntryField::Item},
                 {&badBatch, kInvalidBatchMessage, StockEntryField::Batch},
                 {&badRate, kRateNotNumericMessage, StockEntryField::None},
                 {&noQuantity, kEnterQuantityMessage, StockEntryField::Quantity},
                 {&badQuantity, kQuantityNotNumericMessage, StockEntryField::None},
                 {&huge, QString(), StockEntryField::Rate}};
    for (const auto& c : cases) {
        const StockEntrySaveResult r = SaveStockEntry(*c.f);
        EXPECT_EQ(r.outcome, SaveOutcome::Refused) << c.message.toStdString();
        // The huge entry, 1e20 x 1e9, has an empty message in the table: its wording is not
        // checked, only that it is refused and that the focus goes to the rate.
        if (!c.message.isEmpty()) {
            EXPECT_EQ(r.message, c.message);
        }
        EXPECT_EQ(r.focus, c.focus) << c.message.toStdString();
    }
    EXPECT_EQ(noQuantity.rate, QStringLiteral("0")); // set before the quantity was found missing
    EXPECT_EQ(allRows("\"Transaction\""), before);
    EXPECT_EQ(allRows("Production"), opening);
}

TEST_F(StockEntries, AModificationReplacesTheEntryInOneTransaction)
{
    StockEntryForm first = form(StockEntryKind::Consumption, QStringLiteral("4"), QStringLiteral("41.25"), QStringLiteral("Bag"));
    first.batch = QStringLiteral("S-1");
    ASSERT_TRUE(SaveStockEntry(first).saved());
    const int old = lastTid();
    // Moves the stored entry to another day than the one form() fills in, so a modification that
    // lost the old date would show.
    db().execute(QStringLiteral(R"(UPDATE "Transaction" SET Date1 = '2026-07-01', IDate = '2026-07-01' WHERE T_ID = ?)"), {old});

    const std::optional<StoredStockEntry> e = LoadStockEntryForModify(StockEntryKind::Consumption, old);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->itemName, QStringLiteral("Sugar"));
    EXPECT_EQ(e->quantity, QStringLiteral("4"));
    EXPECT_EQ(e->rate, QStringLiteral("41.25"));
    EXPECT_EQ(e->amount, QStringLiteral("165"));
    EXPECT_EQ(e->unit, QStringLiteral("Bag"));
    EXPECT_EQ(e->batch, QStringLiteral("S-1"));
    EXPECT_EQ(e->date, QDate(2026, 7, 1));
    // The id alone is not enough: a consumption asked for as a production is not found.
    EXPECT_FALSE(LoadStockEntryForModify(StockEntryKind::Production, old).has_value());

    // The deletion of the old entry fails: it stays, and nothing new is stored.
    refuseDeleting(old);
    StockEntryForm edit = form(StockEntryKind::Consumption, QStringLiteral("5"), QStringLiteral("41.25"), QStringLiteral("Bag"));
    // The flag and the old id go together: they turn the save into a replacement of that entry.
    edit.modify = true;
    edit.oldTid = old;
    edit.date = e->date;
    const StockEntrySaveResult failed = SaveStockEntry(edit);
    EXPECT_EQ(failed.outcome, SaveOutcome::Failed);
    EXPECT_EQ(failed.message, QStringLiteral("Consumption Not Saved"));
    EXPECT_FALSE(failed.cause.isEmpty());
    EXPECT_EQ(documents(TransTypeCode::Consumption), QList<int>{old});
    // The quantity is still 4 and not the 5 of the edit, so the old line was not altered either.
    EXPECT_EQ(stockLineOf("Consumption", old).section(u'|', 2, 2), QStringLiteral("4"));

    db().execute(QStringLiteral("DROP TRIGGER keep_old"));
    // The same form is saved again once the trigger is gone, so only the refused deletion can have
    // caused the failure above.
    const StockEntrySaveResult done = SaveStockEntry(edit);
    ASSERT_TRUE(done.saved());
    EXPECT_EQ(done.message, QStringLiteral("Consumption Modified"));
    const QList<int> now = documents(TransTypeCode::Consumption);
    ASSERT_EQ(now.size(), 1);
    // The entry is replaced by a new transaction, so an id remembered from before the modification
    // no longer leads to it.
    EXPECT_NE(now[0], old);
    EXPECT_EQ(voucherOf(now[0]).left(12), QStringLiteral("7|2026-07-01"));
    // 5 Bag are 250 Kg and 5 x 41.25 is 206.25, which gives 206.25 / 250 = 0.825. The batch is 0
    // because the edit, unlike the first entry, names none.
    EXPECT_EQ(stockLineOf("Consumption", now[0]), QStringLiteral("%1|Bag|5|41.25|206.25|250|0.825|0|0|0|").arg(sugar));
}

} // namespace
} // namespace korvana::testing
