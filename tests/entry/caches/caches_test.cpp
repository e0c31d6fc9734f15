// The record sets of the table commands are the program's copies of looked-up
// rows. After each kind of save, modification and delete the next read through
// the named command gives the stored rows; a save rolled back leaves them as
// they were and tells no window.
#include "caches_fixture.h"
#include "entry/bills/billstore_fixture.h"

#include "entry/bills/billreload.h"
#include "entry/vouchers/stockentry.h"
#include "entry/vouchers/vouchercommands.h"
#include "entry/vouchers/vouchers.h"
#include "masters/accounts/accountcommands.h"
#include "masters/accounts/accountgroups.h"
#include "masters/accounts/ledgers.h"
#include "masters/accounts/namelists.h"
#include "masters/inventory/itemform.h"
#include "masters/inventory/taxes.h"
#include "posting/voucher.h"

#include <QSignalSpy>
#include <functional>

namespace korvana::testing {
namespace {

// Runs saves, modifications and deletes against one store and compares what a named command shows
// with what the table holds. The first test passes an ordered list of changes to
// expectEachChangeSeen. Keys from one change are kept in locals for later ones, so the cases
// depend on their order. The second test makes ledger line inserts fail through a trigger, then
// compares the copies with a snapshot taken before the failures. The static helpers build forms
// that differ only in the values a case needs to vary.
class Caches : public BillStoreTest {
protected:
    void SetUp() override
    {
        // The base class sets up first, so the commands are registered on top of what it prepares.
        BillStoreTest::SetUp();
        RegisterAccountCommands();
        RegisterVoucherCommands();
        // This is the same day the receipt and stock entry forms carry, so the entries are dated
        // on the working date.
        App().WorkingDate = QDate(2026, 8, 14);
    }

    // Both lines carry the same amount in opposite columns, so the voucher balances for whatever
    // amount is passed. The ledger name holds an apostrophe and an ampersand, which takes a quote
    // character through the save as well.
    static VoucherForm receipt(const char* number, const char* amount, const char* narration)
    {
        VoucherForm f;
        f.vType = TransTypeCode::Receipt;
        f.vNo = QString::fromLatin1(number);
        f.date = f.iDate = QDate(2026, 8, 14);
        f.lines = {{QStringLiteral("O'Brien & Sons"), text(narration), {}, text(amount)},
                   {QStringLiteral("Cash"), {}, text(amount), {}}};
        return f;
    }
    // Uses EXPECT because gtest's ASSERT macros need a function returning void. After a failed
    // save the test therefore goes on with whatever tId the result holds.
    static int savedVoucher(const VoucherForm& f)
    {
        const VoucherSaveResult r = SaveVoucher(f);
        EXPECT_TRUE(r.saved()) << r.message.toStdString() << " " << r.cause.toStdString();
        return r.tId;
    }
    // Gives the id of the entry just saved only when called straight after that save, before
    // another transaction is added. The table name is quoted because TRANSACTION is an SQL
    // keyword.
    static int lastTid() { return value(QStringLiteral(R"(SELECT max(T_ID) FROM "Transaction")")).toInt(); }
    // Item, unit, rate and date are fixed, so two entries of one kind differ by quantity alone,
    // such as 10 and then 12.5.
    static StockEntryForm stockEntry(StockEntryKind kind, const char* quantity)
    {
        StockEntryForm f;
        f.kind = kind;
        f.date = QDate(2026, 8, 14);
        f.itemName = QStringLiteral("Basmati Rice");
        f.unit = QStringLiteral("Kg");
        f.quantity = text(quantity);
        f.rate = QStringLiteral("40");
        return f;
    }
    static LedgerForm ledgerForm(const char* name, const char* opening)
    {
        LedgerForm f;
        f.name = text(name);
        f.group = QStringLiteral("Sundry Debtors");
        f.openingAmount = text(opening);
        f.debitSide = true;
        return f;
    }
    // Leaves itemNo unset, which suits a new item; a case that changes an existing item fills it
    // in afterwards. The group is looked up by name, so the form does not rely on a fixed id.
    static ItemForm itemForm(const char* name, const char* openStock)
    {
        ItemForm f;
        f.name = text(name);
        f.groupId = value(QStringLiteral("SELECT ID FROM ItemGroup WHERE Name = 'General'")).toInt();
        f.unit = QStringLiteral("Pcs");
        f.openStock = text(openStock);
        f.rate = QStringLiteral("12");
        return f;
    }
    // Inside this function the parameter hides the value() query helper that the other builders
    // call.
    static TaxTypeFields taxForm(const char* name, double value)
    {
        TaxTypeFields f;
        f.name = text(name);
        f.value = value;
        f.onItem = true;
        f.add = true;
        return f;
    }
};

// Nothing is reset between cases, so each one starts from the rows the previous ones left. Each
// must alter the rows of the command it names, because the helper expects the text after the
// change to differ from the text before; this is why amounts and names keep changing.
TEST_F(Caches, TheNextReadThroughTheNamedCommandSeesEachSave)
{
    // What the cases hand on to each other.
    int voucher = 0, bill = 0, entry = 0, ledgerId = 0, groupId = 0, itemNo = 0, taxId = 0, narration = 0, itemGroup = 0;
    // Both lists are dereferenced at once, so these keys must be known to FindNameList.
    const NameList& narrations = *FindNameList(QStringLiteral("frmNarration"));
    const NameList& itemGroups = *FindNameList(QStringLiteral("frmItemGroup"));
    // A case watches one command only, so a save that writes several tables appears more than once
    // with another command and other values. The lambdas capture the locals by reference, which
    // holds because they all run before this call returns. The local bill hides the fixture's
    // bill(), hence this->bill in the cases.
    expectEachChangeSeen({
        {"a voucher saved", "tblVoucher", [&] { voucher = savedVoucher(receipt("1", "250", "Bill 7")); }},
        {"a voucher's ledger lines", "tblLedger_Detail", [&] { savedVoucher(receipt("2", "75.50", "Bill 8")); }},
        {"a voucher modified", "tblVoucher",
         [&] {
             VoucherForm f = receipt("1", "300", "Bill 7 in full");
             f.modify = true;
             // The id comes from the first case, and the returned id is stored again so that the
             // next modification and the delete use the current one.
             f.tId = voucher;
             voucher = savedVoucher(f);
         }},
        {"a voucher modified: its lines", "tblLedger_Detail",
         [&] {
             // 325 differs from the 300 stored by the case before, so the ledger lines are sure to
             // change again.
             VoucherForm f = receipt("1", "325", "Bill 7 with interest");
             f.modify = true;
             f.tId = voucher;
             voucher = savedVoucher(f);
         }},
        {"a voucher deleted", "tblTransaction", [&] { ASSERT_TRUE(modVoucher::DeleteTransaction(voucher)); }},
        {"a bill saved", "tblSaleDetail",
         [&] { bill = save(*this->bill(BillKind::Sale, {ItemRow(rice, "Basmati Rice", "2", "Kg", "50", "100.00"),
                                                        ItemTaxRow("VAT", "Add", "Percentage", "4", "4.00")})); }},
        {"a bill saved: its stock lines", "tblConsumption",
         [&] { save(*this->bill(BillKind::Sale, {ItemRow(shirt, "Cotton Shirt", "3", "Pcs", "200", "600.00")}, "8")); }},
        {"a bill saved: its tax rows", "tblTax",
         [&] { save(*this->bill(BillKind::Sale, {ItemRow(rice, "Basmati Rice", "1", "Kg", "50", "50.00"),
                                                 ItemTaxRow("Cess", "Add", "Percentage", "1", "0.50")}, "9")); }},
        {"a bill modified", "tblConsumption",
         [&] {
             BillDocument edit(BillKind::Sale);
             // The edit starts from the stored bill, and an incomplete load stops the case before
             // anything is saved back over it.
             ASSERT_TRUE(LoadBillForModify(edit, bill).complete);
             // Quantity goes from 2 to 5 at a rate of 50, so the amount set next is 5 x 50 =
             // 250.00. Totals are computed after both cells are in place, so that they rest on the
             // new figures.
             edit.grid().setCell(0, BillCol::Quantity, QStringLiteral("5"));
             edit.grid().setCell(0, BillCol::Amount, QStringLiteral("250.00"));
             edit.calculator().ComputeBillTotals();
             bill = save(edit);
         }},
        {"a bill deleted", "tblSaleDetail", [&] { ASSERT_TRUE(modVoucher::DeleteTransaction(bill)); }},
        {"a production entry saved", "tblProduction",
         [&] {
             StockEntryForm f = stockEntry(StockEntryKind::Production, "10");
             ASSERT_TRUE(SaveStockEntry(f).saved());
             // The id is read before any other save, while this entry is still the newest
             // transaction.
             entry = lastTid();
         }},
        {"a stock entry modified", "tblProduction",
         [&] {
             StockEntryForm f = stockEntry(StockEntryKind::Production, "12.5");
             f.modify = true;
             // A stock entry names the entry it replaces through oldTid, where a voucher uses tId.
             // The id is read again after the save for the later delete.
             f.oldTid = entry;
             ASSERT_TRUE(SaveStockEntry(f).saved());
             entry = lastTid();
         }},
        {"a consumption entry saved", "tblConsumption",
         [&] {
             // The id of this entry is not kept: entry must go on naming the production entry,
             // which the next case deletes and looks for in tblProduction.
             StockEntryForm f = stockEntry(StockEntryKind::Consumption, "4");
             ASSERT_TRUE(SaveStockEntry(f).saved());
         }},
        {"a stock entry deleted", "tblProduction", [&] { ASSERT_TRUE(modVoucher::DeleteTransaction(entry)); }},
        {"a ledger created", "tblLedger",
         [&] {
             LedgerForm f = ledgerForm("Mehta Traders", "500");
             const LedgerSaveResult r = SaveLedger(f, false);
             ASSERT_TRUE(r.saved) << r.message.toStdString();
             ledgerId = r.ledgerId;
         }},
        {"a ledger modified", "tblLedger",
         [&] {
             // The opening amount stays at 500, so the new name is the only difference from the
             // stored ledger. Later cases reuse ledgerId, so the ledger has to keep its id through
             // each modification.
             LedgerForm f = ledgerForm("Mehta & Mehta Traders", "500");
             ASSERT_TRUE(SaveLedger(f, true, ledgerId).saved);
         }},
        {"a ledger's opening balance", "tblLedger",
         [&] {
             // Here the name stays and the opening goes from 500 to 1250.75.
             LedgerForm f = ledgerForm("Mehta & Mehta Traders", "1250.75");
             ASSERT_TRUE(SaveLedger(f, true, ledgerId).saved);
         }},
        {"a ledger's opening balance: its opening line", "tblLedger_Detail",
         [&] {
             // A third amount, 99, is needed because saving 1250.75 again would leave the ledger's
             // line in tblLedger_Detail as it was.
             LedgerForm f = ledgerForm("Mehta & Mehta Traders", "99");
             ASSERT_TRUE(SaveLedger(f, true, ledgerId).saved);
         }},
        {"a ledger deleted", "tblLedger", [&] { ASSERT_TRUE(DeleteLedger(ledgerId).deleted()); }},
        {"a group created", "tblGroup",
         [&] {
             const GroupSaveResult r = SaveNewGroup({QStringLiteral("Agents"), QStringLiteral("Commission agents"), 0, QStringLiteral("3")});
             ASSERT_TRUE(r.saved) << r.message.toStdString();
             groupId = r.groupId;
         }},
        {"a group modified", "tblGroup",
         [&] { ASSERT_TRUE(SaveGroupChange(groupId, {QStringLiteral("Brokers"), {}, 1, QStringLiteral("4")}).saved); }},
        {"a group deleted", "tblGroup", [&] { ASSERT_TRUE(DeleteGroup(groupId).deleted); }},
        {"an item created", "tblItem",
         [&] {
             const ItemSaveResult r = SaveItem(itemForm("Steel Tumbler", "0"));
             ASSERT_TRUE(r.saved) << r.message.toStdString();
             itemNo = r.itemNo;
         }},
        {"an item modified", "tblItem",
         [&] {
             ItemForm f = itemForm("Steel Tumbler Large", "0");
             // SaveItem takes no separate modify flag; the item number in the form says which item
             // is meant.
             f.itemNo = itemNo;
             ASSERT_TRUE(SaveItem(f).saved);
         }},
        {"an item's opening stock", "tblProduction",
         [&] {
             // The name is unchanged and the opening stock goes from 0 to 24. The change is looked
             // for in tblProduction, not in tblItem.
             ItemForm f = itemForm("Steel Tumbler Large", "24");
             f.itemNo = itemNo;
             ASSERT_TRUE(SaveItem(f).saved);
         }},
        {"an item deleted", "tblItem", [&] { ASSERT_FALSE(DeleteItem(itemNo).has_value()); }},
        {"a tax type added", "tblTaxType",
         [&] {
             // A key above zero means the tax type was added; otherwise ErrorText() gives the
             // reason. The next case moves the value from 2 to 2.5 under the same key.
             taxId = modTax::AddTaxType(taxForm("Octroi", 2));
             ASSERT_GT(taxId, 0) << modTax::ErrorText().toStdString();
         }},
        {"a tax type changed", "tblTaxType", [&] { ASSERT_TRUE(modTax::UpdateTaxType(taxId, taxForm("Octroi", 2.5))); }},
        {"a tax type deleted", "tblTaxType", [&] { ASSERT_TRUE(modTax::DeleteTaxType(taxId)); }},
        {"a name added", "tblNarration",
         [&] {
             const NameResult r = AddName(narrations, QStringLiteral("Paid by cheque"));
             ASSERT_TRUE(r.ok) << r.message.toStdString();
             narration = r.key;
         }},
        {"a name changed", "tblNarration",
         [&] { ASSERT_TRUE(RenameName(narrations, narration, QStringLiteral("Paid by draft")).ok); }},
        {"a name deleted", "tblNarration", [&] { ASSERT_TRUE(DeleteName(narrations, narration).ok); }},
        {"an item group added through the engine", "tblItemGroup",
         [&] {
             const NameResult r = AddName(itemGroups, QStringLiteral("Utensils"));
             ASSERT_TRUE(r.ok) << r.message.toStdString();
             itemGroup = r.key;
         }},
        {"an item group deleted", "tblItemGroup", [&] { ASSERT_TRUE(DeleteName(itemGroups, itemGroup).ok); }},
    });
}

TEST_F(Caches, ARolledBackSaveLeavesTheCachesAsTheyWereAndTellsNoWindow)
{
    // Saved before the snapshot, the spy and the trigger, so it counts as stored data and its own
    // commit is not among those counted below.
    const int kept = savedVoucher(receipt("1", "250", "Bill 7"));
    const QStringList commands{QStringLiteral("tblTransaction"), QStringLiteral("tblVoucher"),
                               QStringLiteral("tblLedger_Detail"), QStringLiteral("tblLedger"),
                               QStringLiteral("tblItem"), QStringLiteral("tblGroup")};
    // Taking the snapshot also reads each record set once, so all six have been read before the
    // failing saves.
    std::map<QString, QStringList> before;
    for (const QString& c : commands)
        before[c] = cached(c);
    QSignalSpy told(&DataEnv().changes(), &TableChanges::committed);

    // No ledger line can be written: the transaction and voucher rows
    // written before one go back with the save.
    db().execute(QStringLiteral(R"(CREATE TRIGGER refuse_line BEFORE INSERT ON Ledger_detail
                                   BEGIN SELECT RAISE(ABORT, 'the disk is failing'); END)"));
    // The trigger raises ABORT at the first ledger line, so this save cannot finish.
    const VoucherSaveResult failed = SaveVoucher(receipt("2", "75", "Bill 8"));
    ASSERT_EQ(failed.outcome, SaveOutcome::Failed);
    // A modification that fails keeps the stored voucher.
    VoucherForm edit = receipt("1", "300", "Bill 7 in full");
    edit.modify = true;
    // The trigger is still in place, so writing the changed lines of the stored voucher fails in
    // the same way.
    edit.tId = kept;
    ASSERT_FALSE(SaveVoucher(edit).saved());

    // One count covers both failed saves, the new voucher and the modification.
    EXPECT_EQ(told.count(), 0);
    // Checked before the loop below, because cached() goes through table() and could open a set
    // that had been closed.
    for (const QString& c : {QStringLiteral("tblLedger"), QStringLiteral("tblItem"), QStringLiteral("tblGroup")})
        EXPECT_TRUE(DataEnv().rs(c).isOpen()) << c.toStdString() << ": nothing wrote it";
    // The two comparisons cover different failures. Matching the snapshot alone would also pass
    // for a stale copy over rows that had changed; matching the stored rows alone would also pass
    // if part of a failed save had stayed in the table.
    for (const QString& c : commands) {
        EXPECT_EQ(cached(c), before[c]) << c.toStdString();
        EXPECT_EQ(cached(c), stored(c)) << c.toStdString();
    }
}

} // namespace
} // namespace korvana::testing
