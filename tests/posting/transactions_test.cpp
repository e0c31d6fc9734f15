// Transactions: numbering of ids, type names, lock tests, deleting one
// document, deleting all data but the opening entries.
#include "posting_fixture.h"

#include "core/appstate.h"

using namespace korvana;
using namespace korvana::testing;

// Checks how documents get their ids, types and users, when they count as locked and what deleting
// them removes, by calling the posting modules and then reading the tables with plain SQL.
// Documents are built through the fixture's helpers or line by line under an id, and T_ID ties the
// rows of one document together. Tests of user prompts queue an answer in messages before the call
// and read the logged texts after it. Several tests lean on shared state: the company opened by
// DataEnv, the user in App and the error text each module keeps, so a test that closes the company
// opens it again.
class Transactions : public PostingTest {};

TEST_F(Transactions, IdsAreTheLargestPlusOneAndAFreedLargestIdIsGivenAgain)
{
    // Empties the table so that numbering starts at 1 whatever documents the fixture already
    // holds.
    db().execute(QStringLiteral(R"(DELETE FROM "Transaction")"));
    EXPECT_EQ(transaction(TransTypeCode::Receipt), 1);
    // Adds ids 2 to 9, so the largest is 9 and the Payment after the loop must get 10.
    for (int i = 2; i <= 9; ++i)
        transaction(TransTypeCode::Receipt);
    EXPECT_EQ(transaction(TransTypeCode::Payment), 10);
    ASSERT_TRUE(modVoucher::DeleteTransaction(10));
    // With 10 deleted the largest id is 9 again, so 10 is handed out a second time. An id kept
    // outside the database may therefore come to mean another document.
    EXPECT_EQ(transaction(TransTypeCode::Payment), 10);
    // A hole lower down is not filled.
    ASSERT_TRUE(modVoucher::DeleteTransaction(4));
    // The largest is still 10 after 4 has gone, so the next is 11 and not 4.
    EXPECT_EQ(transaction(TransTypeCode::Journal), 11);
}

TEST_F(Transactions, RowCarriesTypeDatesAndTheLoggedInUser)
{
    App().CurrentUserID = 7;
    // The two dates differ so that a mix-up of Date1 and IDate would show.
    const int t = modTransaction::CreateTransaction(QDate(2026, 4, 30), QDate(2026, 5, 15), TransTypeCode::Sale);
    ASSERT_GT(t, 0);
    EXPECT_EQ(value(QStringLiteral(R"(SELECT Trans_Type FROM "Transaction" WHERE T_ID = ?)"), {t}).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral(R"(SELECT Date1 FROM "Transaction" WHERE T_ID = ?)"), {t}).toDate(), QDate(2026, 4, 30));
    EXPECT_EQ(value(QStringLiteral(R"(SELECT IDate FROM "Transaction" WHERE T_ID = ?)"), {t}).toDate(), QDate(2026, 5, 15));
    EXPECT_EQ(value(QStringLiteral(R"(SELECT UserID FROM "Transaction" WHERE T_ID = ?)"), {t}).toInt(), 7);
    // A second user shows that UserID is taken from App at the time of creation and not kept from
    // the first document.
    App().CurrentUserID = 1;
    const int u = transaction(TransTypeCode::Receipt);
    EXPECT_EQ(value(QStringLiteral(R"(SELECT UserID FROM "Transaction" WHERE T_ID = ?)"), {u}).toInt(), 1);
}

TEST_F(Transactions, FailedCreationStoresNothingAndSaysSo)
{
    const qint64 before = allRows("\"Transaction\"");
    // A null QDate is refused before a row is stored: the id comes back as -1, with the reason in
    // ErrorCode and ErrorText.
    EXPECT_EQ(modTransaction::CreateTransaction(QDate(), QDate(), TransTypeCode::Sale), -1);
    EXPECT_EQ(modTransaction::ErrorCode(), 3);
    // The text says what failed and why.
    EXPECT_EQ(modTransaction::ErrorText(), QStringLiteral("Can't create Transaction: A transaction needs a valid date."));
    // Closing the company brings on a second kind of failure, this time with valid dates.
    DataEnv().closeCompany();
    // Drops the text of the first failure, so the one compared next comes wholly from the second.
    modTransaction::ErrorText().clear();
    EXPECT_EQ(modTransaction::CreateTransaction(QDate(2026, 5, 1), QDate(2026, 5, 1), TransTypeCode::Sale), -1);
    EXPECT_EQ(modTransaction::ErrorText(),
              QStringLiteral("Can't create Transaction: Operation is not allowed when the object is closed."));
    // The rows can only be counted with the company open again. The count covers both failed
    // calls.
    DataEnv().openCompany(companyPath);
    EXPECT_EQ(allRows("\"Transaction\""), before);
}

TEST_F(Transactions, TypeNames)
{
    // Four names belong to two codes, such as Sale to 1 and 14, so a name can't be turned back
    // into one code. Codes outside 1 to 18 give an empty name, not an error.
    const struct {
        int code;
        const char* name;
    } cases[] = {{1, "Sale"},         {14, "Sale"},        {2, "Receipt"},          {3, "Payment"},
                 {4, "Journal"},      {5, "Purchase"},     {15, "Purchase"},        {6, "Production"},
                 {7, "Consumption"},  {8, "New Ledger"},   {9, "Sale Return"},      {16, "Sale Return"},
                 {10, "Purchase Return"}, {17, "Purchase Return"}, {11, "Debit Note"}, {12, "Credit Note"},
                 {13, "Opening Stock"}, {18, "CR"},        {0, ""},                 {19, ""},
                 {20, ""},            {21, ""},            {22, ""},                {-1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(modVoucher::GetTransTypeName(c.code), QString::fromLatin1(c.name)) << c.code;
}

TEST_F(Transactions, TypeOfMissingTransactionIsZero)
{
    // 0 stands for "no such document"; it is not the code of a named type.
    EXPECT_EQ(modTransaction::GetTransactionTypeOf(999999), 0);
    EXPECT_EQ(modTransaction::GetTransactionTypeOf(transaction(TransTypeCode::CreditNote)), 12);
}

TEST_F(Transactions, AnySingleLockedLineLocksTheDocument)
{
    const int cash = 1, party = ledger(QStringLiteral("Party")), kg = item(QStringLiteral("Rice"));
    // Picks which one of the four lines stands on a master that gets locked in that pass.
    enum Line { Debit, Credit, GoodsIn, GoodsOut };
    for (Line locked : {Debit, Credit, GoodsIn, GoodsOut}) {
        // The pass number keeps the names apart: Other 0 to Other 3. Locks set in earlier passes
        // stay, but on masters that later documents don't use.
        const int other = ledger(QStringLiteral("Other %1").arg(int(locked)));
        const int t = transaction(TransTypeCode::Journal);
        // Only the line under test uses the pass's own master; the others share party, cash and
        // kg, which stay unlocked. In the Credit pass, for instance, the debit goes to party and
        // the credit to Other 1.
        ASSERT_TRUE(modAccount::AddLedgerEntry(locked == Debit ? other : party, {}, Currency::fromRupees(5), {}, t));
        ASSERT_TRUE(modAccount::AddLedgerEntry(locked == Credit ? other : cash, {}, {}, Currency::fromRupees(5), t));
        const int otherItem = item(QStringLiteral("Item %1").arg(int(locked)));
        ASSERT_TRUE(modInventory::AddProductionLine(locked == GoodsIn ? otherItem : kg, {}, {}, t, {}, 1, {}, 0, 0, 1));
        ASSERT_TRUE(modInventory::AddConsumptionLine(locked == GoodsOut ? otherItem : kg, {}, {}, t, {}, 1, {}, 0, 0, 2));
        // Checked before the update too, so that the lock found afterwards can only come from that
        // one master.
        EXPECT_FALSE(modTransaction::IsTransactionLocked(t));
        if (locked == Debit || locked == Credit)
            db().execute(QStringLiteral("UPDATE Ledger SET Locked = 1 WHERE Ledger_ID = ?"), {other});
        else
            db().execute(QStringLiteral("UPDATE Item SET Locked = 1 WHERE Item_No = ?"), {otherItem});
        EXPECT_TRUE(modTransaction::IsTransactionLocked(t)) << int(locked);
    }
    EXPECT_FALSE(modTransaction::IsTransactionLocked(transaction(TransTypeCode::Journal))); // no lines at all
}

TEST_F(Transactions, LockTestThatCannotRunCountsAsLocked)
{
    const int t = voucher(TransTypeCode::Payment, 1, ledger(QStringLiteral("Party")), 1);
    // With the table renamed, a query on Item fails, which is a different case from finding no
    // row.
    db().execute(QStringLiteral("ALTER TABLE Item RENAME TO ItemAway"));
    EXPECT_TRUE(modTransaction::IsTransactionLocked(t));
    EXPECT_TRUE(modTransaction::ErrorText().contains(QStringLiteral("Item"))) << modTransaction::ErrorText().toStdString();
    EXPECT_TRUE(modInventory::IsItemLocked(1));
    EXPECT_FALSE(modInventory::ErrorText().isEmpty());

    // The user's delete is refused with the reason, and nothing goes.
    messages->push(MsgAnswer::Yes);
    // The Yes answers the question; the second text is the reason for the refusal, the same one
    // IsTransactionLocked left in ErrorText.
    EXPECT_FALSE(modVoucher::ConfirmDeleteTransaction(t));
    ASSERT_EQ(messages->texts().size(), 2);
    EXPECT_EQ(messages->texts()[1], modTransaction::ErrorText());
    EXPECT_EQ(rowsOfDocument(t), 4);

    DataEnv().closeCompany();
    // A closed company is another way for the test to fail, and it also counts as locked.
    EXPECT_TRUE(modAccount::IsLedgerLocked(1));
    DataEnv().openCompany(companyPath);
}

TEST_F(Transactions, MasterLockIsOnlyTheValueOne)
{
    const int l = ledger(QStringLiteral("Party")), i = item(QStringLiteral("Rice"));
    // Only a stored 1 locks. The empty QVariant is bound as NULL, and 2 and -1 show that "not
    // zero" is not enough.
    const struct {
        QVariant stored;
        bool locked;
    } cases[] = {{1, true}, {0, false}, {2, false}, {QVariant(), false}, {-1, false}};
    for (const auto& c : cases) {
        db().execute(QStringLiteral("UPDATE Ledger SET Locked = ? WHERE Ledger_ID = ?"), {c.stored, l});
        db().execute(QStringLiteral("UPDATE Item SET Locked = ? WHERE Item_No = ?"), {c.stored, i});
        EXPECT_EQ(modAccount::IsLedgerLocked(l), c.locked) << c.stored.toString().toStdString();
        EXPECT_EQ(modInventory::IsItemLocked(i), c.locked) << c.stored.toString().toStdString();
    }
    // A master that doesn't exist is not locked. Only a query that fails counts as locked, so the
    // two outcomes must be kept apart.
    EXPECT_FALSE(modAccount::IsLedgerLocked(30000));
    EXPECT_FALSE(modInventory::IsItemLocked(30000));
    db().execute(QStringLiteral("DELETE FROM Item"));
    EXPECT_FALSE(modInventory::IsItemLocked(i));
}

TEST_F(Transactions, ConfirmDeleteAsksFirstThenRefusesLockedAndOpeningEntries)
{
    const int party = ledger(QStringLiteral("Party"), QStringLiteral("Sundry Debtors"), Currency::fromRupees(1000));
    // Read before the payment is posted, while the opening entry is the only row of this ledger.
    const int opening = int(value(QStringLiteral("SELECT T_ID FROM Ledger_detail WHERE Ledger_ID = ?"), {party}).toInt());
    item(QStringLiteral("Rice"));
    // Ids grow with each new document, so the largest of type 13 is the opening stock just made
    // for Rice.
    const int itemOpening = int(value(QStringLiteral(R"(SELECT max(T_ID) FROM "Transaction" WHERE Trans_Type = 13)")).toInt());
    const int payment = voucher(TransTypeCode::Payment, 1, party, 1);

    // No: nothing is asked further and nothing goes.
    messages->push(MsgAnswer::No);
    EXPECT_FALSE(modVoucher::ConfirmDeleteTransaction(payment));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("You want to delete transaction? ")});
    EXPECT_EQ(messages->asked()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(messages->asked()[0].icon, MsgIcon::None);
    EXPECT_EQ(rowsOfDocument(payment), 4);

    // Opening entries: refused without a message after Yes.
    for (int t : {opening, itemOpening}) {
        // The log is emptied in each round so that the count of one text covers this call alone.
        Messages::clearLog();
        messages->push(MsgAnswer::Yes);
        EXPECT_FALSE(modVoucher::ConfirmDeleteTransaction(t));
        EXPECT_EQ(messages->texts().size(), 1);
        EXPECT_GT(rowsOfDocument(t), 1);
    }

    // Locked: the lock message after Yes.
    db().execute(QStringLiteral("UPDATE Ledger SET Locked = 1 WHERE Ledger_ID = ?"), {party});
    Messages::clearLog();
    messages->push(MsgAnswer::Yes);
    EXPECT_FALSE(modVoucher::ConfirmDeleteTransaction(payment));
    EXPECT_EQ(messages->texts(), (QStringList{QStringLiteral("You want to delete transaction? "),
                                              QStringLiteral("Either Ledger or Item is Locked.")}));
    EXPECT_EQ(rowsOfDocument(payment), 4);

    // The same payment now goes, which shows that the lock alone held it back.
    db().execute(QStringLiteral("UPDATE Ledger SET Locked = 0 WHERE Ledger_ID = ?"), {party});
    messages->push(MsgAnswer::Yes);
    EXPECT_TRUE(modVoucher::ConfirmDeleteTransaction(payment));
    EXPECT_EQ(rowsOfDocument(payment), 0);
}

TEST_F(Transactions, ConfirmDeleteSaysWhyADeleteFailed)
{
    const int payment = voucher(TransTypeCode::Payment, 1, ledger(QStringLiteral("Party")), 1);
    // The id is written into the SQL with arg because SQLite allows no bound parameters inside a
    // trigger.
    db().execute(QStringLiteral(R"(CREATE TRIGGER keep_it BEFORE DELETE ON "Transaction" WHEN OLD.T_ID = %1
                                   BEGIN SELECT RAISE(ABORT, 'the document is held'); END)")
                     .arg(payment));
    messages->push(MsgAnswer::Yes);
    EXPECT_FALSE(modVoucher::ConfirmDeleteTransaction(payment));
    // Stops the test here if the second message is missing, since the checks below index it.
    ASSERT_EQ(messages->texts().size(), 2);
    EXPECT_TRUE(messages->texts()[1].startsWith(modVoucher::kTransactionNotDeletedText)) << messages->texts()[1].toStdString();
    EXPECT_TRUE(messages->texts()[1].contains(QStringLiteral("the document is held"))) << messages->texts()[1].toStdString();
    EXPECT_EQ(messages->asked()[1].icon, MsgIcon::Critical);
    EXPECT_EQ(rowsOfDocument(payment), 4);
}

TEST_F(Transactions, DeletingASaleTakesEveryRowOfItAndNothingElse)
{
    const int party = ledger(QStringLiteral("Party")), rice = item(QStringLiteral("Rice"));
    // This receipt shares the party ledger with the sale, so a delete that went by ledger instead
    // of T_ID would be noticed.
    const int keep = voucher(TransTypeCode::Receipt, 1, 1, party);
    modTransaction::DocumentSave doc(QDate(2026, 5, 2), QDate(2026, 5, 2), TransTypeCode::Sale);
    const int t = doc.tid();
    ASSERT_TRUE(modAccount::AddVoucherRow(QStringLiteral("bill"), t, Currency::fromRupees(110), 1));
    ASSERT_TRUE(modInventory::AddConsumptionLine(rice, QStringLiteral("Kg"), {}, t, Currency::fromRupees(10), 10, Currency::fromRupees(100), 0, 0, 1));
    db().execute(QStringLiteral(R"(INSERT INTO TAXTYPE (ID, Name) VALUES (1, 'VAT'))"));
    db().execute(QStringLiteral(R"(INSERT INTO Tax (T_ID, ID, Amount, SN) VALUES (?, 1, 100000, 1))"), {t});
    db().execute(QStringLiteral(R"(INSERT INTO OtherTax (T_ID, ID, Amount) VALUES (?, 1, 0))"), {t});
    ASSERT_TRUE(modAccount::AddLedgerEntry(party, {}, Currency::fromRupees(110), {}, t));
    ASSERT_TRUE(modAccount::AddLedgerEntry(2, {}, {}, Currency::fromRupees(110), t));
    detail("SaleDetail", t, party, 2);
    ASSERT_TRUE(doc.commit());
    // The eight are one row each in Transaction, Voucher, Consumption, Tax, OtherTax and
    // SaleDetail, and two ledger entries.
    ASSERT_EQ(rowsOfDocument(t), 8);

    EXPECT_TRUE(modVoucher::DeleteTransaction(t));
    EXPECT_EQ(rowsOfDocument(t), 0);
    EXPECT_EQ(rowsOfDocument(keep), 4);
    EXPECT_TRUE(modVoucher::DeleteTransaction(t)); // no such row: still true
}

TEST_F(Transactions, DeleteIsAllOrNothing)
{
    const int rice = item(QStringLiteral("Rice"));
    modTransaction::DocumentSave doc(QDate(2026, 5, 2), QDate(2026, 5, 2), TransTypeCode::Sale);
    const int t = doc.tid();
    ASSERT_TRUE(modAccount::AddVoucherRow(QStringLiteral("bill"), t, Currency::fromRupees(10), 1));
    ASSERT_TRUE(modAccount::AddLedgerEntry(1, {}, Currency::fromRupees(10), {}, t));
    ASSERT_TRUE(modInventory::AddConsumptionLine(rice, {}, {}, t, Currency::fromRupees(10), 1, Currency::fromRupees(10), 0, 0, 1));
    ASSERT_TRUE(doc.commit());
    // The last child to go refuses: the rows gone before it come back.
    db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON Consumption BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_FALSE(modVoucher::DeleteTransaction(t));
    // RAISE(ABORT) undoes only the statement that met it, so the full count of four needs the
    // whole delete to run in one database transaction that is rolled back.
    EXPECT_EQ(rowsOfDocument(t), 4);
}

TEST_F(Transactions, DeleteAllDataKeepsOnlyTheOpeningEntriesAndTheirBalances)
{
    const int party = ledger(QStringLiteral("Party"), QStringLiteral("Sundry Debtors"), Currency::fromRupees(1000));
    const int supplier = ledger(QStringLiteral("Supplier"), QStringLiteral("Sundry Creditors"), {}, money("250.75"));
    const int rice = item(QStringLiteral("Rice"), QStringLiteral("Kg"), {}, 0, Currency::fromRupees(12), 8);
    voucher(TransTypeCode::Receipt, 1, 1, party);
    voucher(TransTypeCode::Payment, 1, supplier, 1);
    ASSERT_TRUE(modTransaction::SaveConsumptionEntry(QDate(2026, 5, 1), QStringLiteral("Rice"), QStringLiteral("Kg"), {},
                                                     Currency::fromRupees(12), 3, Currency::fromRupees(36), 0,
                                                     QStringLiteral("0"), 0));

    // No: nothing goes.
    messages->push(MsgAnswer::No);
    const qint64 before = allRows("\"Transaction\"");
    // With true the user is asked first, and No leaves the data as it was.
    modTransaction::DeleteAllTransactions(true);
    EXPECT_EQ(messages->texts(),
              QStringList{QStringLiteral("Do you want to delete all the data?\rIf deleted data can't be recovered.")});
    EXPECT_EQ(allRows("\"Transaction\""), before);

    // With false it deletes at once; the log still holds only the earlier question.
    modTransaction::DeleteAllTransactions(false);
    EXPECT_EQ(messages->texts().size(), 1);
    // Types 8 and 13, New Ledger and Opening Stock, are the ones that stay.
    EXPECT_EQ(count(QStringLiteral(R"(SELECT count(*) FROM "Transaction" WHERE Trans_Type NOT IN (8, 13))")), 0);
    EXPECT_EQ(count(QStringLiteral(R"(SELECT count(*) FROM "Transaction" WHERE Date1 <> '1901-01-01')")), 0);
    EXPECT_EQ(allRows("Voucher"), 0);
    EXPECT_EQ(allRows("Consumption"), 0);
    // Debit less credit, so the supplier's opening credit of 250.75 comes out negative.
    const auto balance = [](int l) {
        return moneyOf(QStringLiteral("SELECT sum(Debit) - sum(Credit) FROM Ledger_detail WHERE Ledger_ID = ?"), {l});
    };
    EXPECT_EQ(balance(party), Currency::fromRupees(1000));
    EXPECT_EQ(balance(supplier), -money("250.75"));
    EXPECT_EQ(balance(1), Currency());
    // Opening stock is kept as a Production row, so the 8 remain while the consumption of 3 is
    // gone.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT sum(PQuantity) FROM Production WHERE Item_No = ?"), {rice}).toDouble(), 8.0);
}
