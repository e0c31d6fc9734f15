// Ledger and group records with their wrappers and look-ups; sale and purchase types.
#include "posting_fixture.h"

using namespace korvana;
using namespace korvana::testing;

// Checks that adding, changing and looking up ledgers and account groups through modTransaction
// and modAccount leaves the tables as they should be. Each test makes its rows through those calls
// or by plain SQL, then reads the tables back with queries of its own, so a wrong row shows even
// when the call reports success. Failures come back as -1 or false with a text in ErrorText, which
// keeps its value between calls, so a test sets a known text where it matters. Where a later step
// has to fail, a trigger refuses the write. The group ids 9 and 10 and the first new id 28 rest on
// rows present before the test starts.
class Accounts : public PostingTest {
protected:
    // Leaves debit and credit alone, so a test sets the side it needs on the result. The CST and
    // the 150.50 are read back by the assertions below and must change together with them.
    static LedgerFields fields(const QString& name, const QString& name1 = {})
    {
        LedgerFields f;
        f.name = name;
        // Name1 is the text the duplicate check compares, so a test that wants a clash or avoids
        // one passes it apart from the name.
        f.name1 = name1.isEmpty() ? name : name1;
        f.address1 = QStringLiteral("12 Mall Road");
        f.phone = QStringLiteral("0161-2345678");
        f.cst = QStringLiteral("03AB1234");
        f.groupAmount = money("150.50");
        f.type = 1;
        f.locked = 0;
        return f;
    }
    // Counts the opening entries of all ledgers, not of one, so it is of use only as a figure
    // taken before a call and compared after it.
    static qint64 openingTransactions() { return count(QStringLiteral(R"(SELECT count(*) FROM "Transaction" WHERE Trans_Type = 8)")); }
};

// The opening balance is held twice, in the Ledger row and in a Ledger_detail line under a
// Transaction of type 8, and both copies are checked. The group is given in small letters and must
// still be found as 9.
TEST_F(Accounts, NewLedgerCarriesItsOpeningBalanceAsADatedOpeningEntry)
{
    // The city must exist before the ledger is added, since its name is turned into the id at that
    // time; without this row Area would be stored as -1.
    db().execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES (3, 'Ludhiana')"));
    LedgerFields f = fields(QStringLiteral("Sharma Traders"));
    f.debit = Currency::fromRupees(1000);
    const int id = modTransaction::AddLedgerWithOpening(f, QStringLiteral("sundry debtors"), QStringLiteral("Ludhiana"));
    ASSERT_GT(id, 4);
    EXPECT_EQ(value(QStringLiteral("SELECT Group_ID FROM Ledger WHERE Ledger_ID = ?"), {id}).toInt(), 9);
    EXPECT_EQ(value(QStringLiteral("SELECT Area FROM Ledger WHERE Ledger_ID = ?"), {id}).toInt(), 3);
    EXPECT_EQ(value(QStringLiteral("SELECT CST FROM Ledger WHERE Ledger_ID = ?"), {id}).toString(), QStringLiteral("03AB1234"));
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT GroupAmount FROM Ledger WHERE Ledger_ID = ?"), {id}), money("150.50"));
    EXPECT_EQ(value(QStringLiteral("SELECT Mandatory FROM Ledger WHERE Ledger_ID = ?"), {id}).toBool(), false);
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT Debit FROM Ledger WHERE Ledger_ID = ?"), {id}), Currency::fromRupees(1000));
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT Credit FROM Ledger WHERE Ledger_ID = ?"), {id}), Currency());
    // T_ID leads from the ledger's opening line to its transaction, and the checks below follow
    // it.
    const int t = value(QStringLiteral("SELECT T_ID FROM Ledger_detail WHERE Ledger_ID = ?"), {id}).toInt();
    EXPECT_EQ(value(QStringLiteral(R"(SELECT Trans_Type FROM "Transaction" WHERE T_ID = ?)"), {t}).toInt(), 8);
    // Both dates of the entry are the fixed 1 January 1901, whatever the day the test runs.
    EXPECT_EQ(value(QStringLiteral(R"(SELECT Date1 FROM "Transaction" WHERE T_ID = ?)"), {t}).toDate(), QDate(1901, 1, 1));
    EXPECT_EQ(value(QStringLiteral(R"(SELECT IDate FROM "Transaction" WHERE T_ID = ?)"), {t}).toDate(), QDate(1901, 1, 1));
    EXPECT_EQ(value(QStringLiteral("SELECT Description FROM Ledger_detail WHERE T_ID = ?"), {t}).toString(), QStringLiteral("New Ledger"));
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT Debit FROM Ledger_detail WHERE T_ID = ?"), {t}), Currency::fromRupees(1000));
    // The side that was not given reads back as zero, here and in the Ledger row above.
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT Credit FROM Ledger_detail WHERE T_ID = ?"), {t}), Currency());

    // Unknown area: stored as -1.
    const int other = modTransaction::AddLedgerWithOpening(fields(QStringLiteral("Gupta")), QStringLiteral("Sundry Debtors"), QStringLiteral("Nowhere"));
    EXPECT_EQ(value(QStringLiteral("SELECT Area FROM Ledger WHERE Ledger_ID = ?"), {other}).toInt(), -1);

    // By id, of two cities of one name the one given; an id no city has is none.
    db().execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES (4, 'Ludhiana')"));
    // Pairs of the area id given and the one stored. Ids 3 and 4 now share the name Ludhiana, so
    // only the id can tell them apart; 77 belongs to no city and is stored as -1.
    const std::pair<int, int> byId[] = {{4, 4}, {3, 3}, {-1, -1}, {77, -1}};
    for (const auto& [given, stored] : byId) {
        // This id hides the outer one of Sharma Traders. The area number in the name keeps the
        // four ledgers from being refused as duplicates.
        const int id = modTransaction::AddLedgerWithOpeningInArea(fields(QStringLiteral("Area %1").arg(given)),
                                                                  QStringLiteral("Sundry Debtors"), given);
        ASSERT_GT(id, 0) << given;
        EXPECT_EQ(value(QStringLiteral("SELECT Area FROM Ledger WHERE Ledger_ID = ?"), {id}).toInt(), stored) << given;
        // Moves each ledger to another city: the one given 4 goes to 3, the rest go to 4. The two
        // that were stored with -1 thus also show that an update can give a city to a ledger
        // without one.
        ASSERT_TRUE(modTransaction::UpdateLedgerWithOpeningInArea(id, fields(QStringLiteral("Area %1").arg(given)),
                                                                  QStringLiteral("Sundry Debtors"), given == 4 ? 3 : 4));
        EXPECT_EQ(value(QStringLiteral("SELECT Area FROM Ledger WHERE Ledger_ID = ?"), {id}).toInt(), given == 4 ? 3 : 4);
    }
}

// Three refusals at different points: a name in use, a group not found, and an opening line the
// database rejects. The row counts are compared once, after the last, so they cover all three.
TEST_F(Accounts, RefusedNewLedgerLeavesNoRowAndNoOpeningEntry)
{
    ledger(QStringLiteral("Sharma"));
    // Taken after Sharma is added, so its own ledger row and opening entry are part of the
    // starting figures.
    const qint64 ledgers = allRows("Ledger"), openings = openingTransactions(), lines = allRows("Ledger_detail");
    modTransaction::ErrorText() = QStringLiteral("earlier");
    // Name1 in use in other letter case.
    EXPECT_EQ(modTransaction::AddLedgerWithOpening(fields(QStringLiteral("Other"), QStringLiteral("SHARMA")),
                                                   QStringLiteral("Sundry Debtors"), {}),
              -1);
    EXPECT_EQ(modTransaction::ErrorText(), QStringLiteral("Duplicate Name"));
    // Unknown group: the text stays as it was.
    modTransaction::ErrorText() = QStringLiteral("earlier");
    EXPECT_EQ(modTransaction::AddLedgerWithOpening(fields(QStringLiteral("Verma")), QStringLiteral("No such group"), {}), -1);
    EXPECT_EQ(modTransaction::ErrorText(), QStringLiteral("earlier"));
    // The opening line refused.
    db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Ledger_detail BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // The trigger aborts the insert of the opening line, so a ledger row or transaction written
    // for Kapoor in the same call has to be undone with it.
    EXPECT_EQ(modTransaction::AddLedgerWithOpening(fields(QStringLiteral("Kapoor")), QStringLiteral("Sundry Debtors"), {}), -1);
    EXPECT_EQ(allRows("Ledger"), ledgers);
    EXPECT_EQ(openingTransactions(), openings);
    EXPECT_EQ(allRows("Ledger_detail"), lines);
    EXPECT_EQ(modAccount::GetLedgerIdByName(QStringLiteral("Kapoor")), -1);
}

// Name may repeat as long as Name1 differs.
TEST_F(Accounts, SameNameUnderAnotherLookUpNameIsAccepted)
{
    const int a = modTransaction::AddLedgerWithOpening(fields(QStringLiteral("Cash Sales"), QStringLiteral("Cash Sales A")), QStringLiteral("Sundry Debtors"), {});
    const int b = modTransaction::AddLedgerWithOpening(fields(QStringLiteral("Cash Sales"), QStringLiteral("Cash Sales B")), QStringLiteral("Sundry Debtors"), {});
    EXPECT_GT(a, 0);
    // Ids are the largest plus one, so two ledgers added in a row get neighbouring ids.
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(modAccount::GetLedgerName(b), QStringLiteral("Cash Sales")); // Name, not Name1
}

// The balance moves from a debit of 1000 to a credit of 250, and the group from 9 to 10, in one
// update.
TEST_F(Accounts, ChangingAnOpeningBalanceRewritesTheSameLine)
{
    const int id = ledger(QStringLiteral("Sharma"), QStringLiteral("Sundry Debtors"), Currency::fromRupees(1000));
    const int t = value(QStringLiteral("SELECT T_ID FROM Ledger_detail WHERE Ledger_ID = ?"), {id}).toInt();
    LedgerFields f = fields(QStringLiteral("Sharma"));
    // Debit stays unset in these fields, so the update must also clear the old 1000 and not just
    // write the credit.
    f.credit = Currency::fromRupees(250);
    f.phone = QStringLiteral("98140");
    ASSERT_TRUE(modTransaction::UpdateLedgerWithOpening(id, f, QStringLiteral("Sundry Creditors"), {}));
    // One line with the T_ID from before means the entry was rewritten; a second line would count
    // the opening balance twice.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Ledger_detail WHERE Ledger_ID = ?"), {id}), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT T_ID FROM Ledger_detail WHERE Ledger_ID = ?"), {id}).toInt(), t);
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT Debit FROM Ledger_detail WHERE T_ID = ?"), {t}), Currency());
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT Credit FROM Ledger_detail WHERE T_ID = ?"), {t}), Currency::fromRupees(250));
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT Credit FROM Ledger WHERE Ledger_ID = ?"), {id}), Currency::fromRupees(250));
    EXPECT_EQ(value(QStringLiteral("SELECT Group_ID FROM Ledger WHERE Ledger_ID = ?"), {id}).toInt(), 10);
    EXPECT_EQ(value(QStringLiteral("SELECT Phone FROM Ledger WHERE Ledger_ID = ?"), {id}).toString(), QStringLiteral("98140"));
}

// The update must change both the ledger row and its opening line or neither, so each refusal is
// followed by a look at what is still stored.
TEST_F(Accounts, ALedgerUpdateNeverLeavesRowAndOpeningLineApart)
{
    const int id = ledger(QStringLiteral("Sharma"), QStringLiteral("Sundry Debtors"), Currency::fromRupees(1000));
    ledger(QStringLiteral("Verma"));
    LedgerFields f = fields(QStringLiteral("Sharma"));
    f.debit = Currency::fromRupees(5);
    // Another ledger's look-up name.
    EXPECT_FALSE(modTransaction::UpdateLedgerWithOpening(id, fields(QStringLiteral("Sharma"), QStringLiteral("verma")), QStringLiteral("Sundry Debtors"), {}));
    EXPECT_EQ(modTransaction::ErrorText(), QStringLiteral("Duplicate Name"));
    // The opening line refused: the ledger row keeps its values too.
    db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Ledger_detail BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_FALSE(modTransaction::UpdateLedgerWithOpening(id, f, QStringLiteral("Sundry Debtors"), {}));
    // The refused update carried a debit of 5; the row must still show the 1000 it was made with.
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT Debit FROM Ledger WHERE Ledger_ID = ?"), {id}), Currency::fromRupees(1000));
    // The trigger has to go first, or the next update would be refused for the same reason.
    db().execute(QStringLiteral("DROP TRIGGER refuse"));
    // Its own name is kept freely.
    EXPECT_TRUE(modTransaction::UpdateLedgerWithOpening(id, f, QStringLiteral("Sundry Debtors"), {}));
    // Without an opening entry nothing changes.
    db().execute(QStringLiteral("DELETE FROM Ledger_detail WHERE Ledger_ID = ?"), {id});
    f.debit = Currency::fromRupees(77);
    EXPECT_FALSE(modTransaction::UpdateLedgerWithOpening(id, f, QStringLiteral("Sundry Debtors"), {}));
    // The 5 is from the last update that succeeded; the 77 must not reach the row when there is no
    // opening line to change with it.
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT Debit FROM Ledger WHERE Ledger_ID = ?"), {id}), Currency::fromRupees(5));
}

// These writers take the group and area as ids, 9 and -1 here, where the calls with an opening
// entry take names.
TEST_F(Accounts, LedgerRecordWriters)
{
    // Unknown id: the engine's text.
    EXPECT_FALSE(modAccount::UpdateLedgerRecord(30000, fields(QStringLiteral("Nobody")), 9, -1));
    EXPECT_FALSE(modAccount::ErrorText().isEmpty());
    EXPECT_NE(modAccount::ErrorText(), QStringLiteral("Duplicate Name"));
    // Ids: largest plus one; a freed largest id is given again.
    db().execute(QStringLiteral("INSERT INTO Ledger (Ledger_ID, Name, Name1, Group_ID) VALUES (40, 'Forty', 'Forty', 9)"));
    const int l41 = modAccount::AddLedgerRecord(fields(QStringLiteral("A41")), 9, -1);
    EXPECT_EQ(l41, 41);
    // With 41 gone the largest id is 40 again, so the next ledger is given 41 too. An id kept from
    // a deleted ledger can therefore come to mean another one.
    db().execute(QStringLiteral("DELETE FROM Ledger WHERE Ledger_ID = 41"));
    EXPECT_EQ(modAccount::AddLedgerRecord(fields(QStringLiteral("B41")), 9, -1), 41);
    // The first ledger of a company without ledgers is 1.
    db().execute(QStringLiteral("DELETE FROM Ledger"));
    EXPECT_EQ(modAccount::AddLedgerRecord(fields(QStringLiteral("First")), 9, -1), 1);
}

// With 32767 taken, the next id would be 32768, one more than a signed 16-bit number holds, so the
// call must fail and write nothing.
TEST_F(Accounts, SixteenBitIdsStopAt32767)
{
    db().execute(QStringLiteral("INSERT INTO Ledger (Ledger_ID, Name, Name1, Group_ID) VALUES (32767, 'Last', 'Last', 9)"));
    const qint64 openings = openingTransactions();
    EXPECT_EQ(modTransaction::AddLedgerWithOpening(fields(QStringLiteral("One more")), QStringLiteral("Sundry Debtors"), {}), -1);
    EXPECT_TRUE(modTransaction::ErrorText().startsWith(QStringLiteral("Overflow"))) << modTransaction::ErrorText().toStdString();
    EXPECT_EQ(openingTransactions(), openings);
    // Looks for an id past the limit and for one wrapped round to a negative number such as
    // -32768.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Ledger WHERE Ledger_ID > 32767 OR Ledger_ID < 0")), 0);

    db().execute(QStringLiteral("INSERT INTO Group1 (Group_ID, Name, GroupType) VALUES (32767, 'Last group', 1)"));
    EXPECT_EQ(modTransaction::AddAccountGroup(QStringLiteral("Overflowing"), {}, 0, 1), -1);
    EXPECT_TRUE(modTransaction::ErrorText().startsWith(QStringLiteral("Overflow")));
}

// The stored GroupType is the kind plus one, also for a kind without a word: 7 becomes 8 and the
// Type column stays NULL.
TEST_F(Accounts, GroupKindsMapToTypeAndWord)
{
    const struct {
        int kind;
        int groupType;
        const char* word; // nullptr: not written
    } cases[] = {{0, 1, "Liability"}, {1, 2, "Assets"}, {2, 3, "Expenses"}, {3, 4, "Income"}, {7, 8, nullptr}};
    // Numbers the groups so that each has a name of its own and a priority of its own, from 41 to
    // 45.
    int n = 0;
    for (const auto& c : cases) {
        ++n;
        const int id = modTransaction::AddAccountGroup(QStringLiteral("Group %1").arg(n), QStringLiteral("notes"), c.kind, 40 + n);
        ASSERT_GT(id, 27);
        EXPECT_EQ(value(QStringLiteral("SELECT GroupType FROM Group1 WHERE Group_ID = ?"), {id}).toInt(), c.groupType);
        EXPECT_EQ(value(QStringLiteral("SELECT Priority FROM Group1 WHERE Group_ID = ?"), {id}).toInt(), 40 + n);
        const QVariant word = value(QStringLiteral(R"(SELECT "Type" FROM Group1 WHERE Group_ID = ?)"), {id});
        if (c.word)
            EXPECT_EQ(word.toString(), QString::fromLatin1(c.word));
        else
            EXPECT_TRUE(word.isNull());
    }
    // An update to a kind outside the list keeps the stored word.
    const int g = modTransaction::AddAccountGroup(QStringLiteral("Kept"), {}, 3, 1);
    // Kind 9 is stored as GroupType 10 while the word stays Income from kind 3, so after such an
    // update the two columns no longer agree.
    ASSERT_TRUE(modTransaction::UpdateAccountGroup(g, QStringLiteral("Kept"), {}, 9, 2));
    EXPECT_EQ(value(QStringLiteral(R"(SELECT "Type" FROM Group1 WHERE Group_ID = ?)"), {g}).toString(), QStringLiteral("Income"));
    EXPECT_EQ(value(QStringLiteral("SELECT GroupType FROM Group1 WHERE Group_ID = ?"), {g}).toInt(), 10);
}

// Group names are compared without regard to letter case, both on adding and on renaming, but a
// group does not clash with itself.
TEST_F(Accounts, GroupNamesAreUnique)
{
    const int g = modTransaction::AddAccountGroup(QStringLiteral("Branch Divisions"), {}, 1, 1);
    EXPECT_EQ(g, 28);
    EXPECT_EQ(modTransaction::AddAccountGroup(QStringLiteral("branch divisions"), {}, 1, 1), -1);
    EXPECT_EQ(modTransaction::ErrorText(), QStringLiteral("Duplicate Name"));
    EXPECT_FALSE(modTransaction::UpdateAccountGroup(g, QStringLiteral("SUNDRY DEBTORS"), {}, 1, 1));
    EXPECT_EQ(modTransaction::ErrorText(), QStringLiteral("Duplicate Name"));
    EXPECT_EQ(value(QStringLiteral("SELECT Name FROM Group1 WHERE Group_ID = ?"), {g}).toString(), QStringLiteral("Branch Divisions"));
    EXPECT_TRUE(modTransaction::UpdateAccountGroup(g, QStringLiteral("Branch Divisions"), QStringLiteral("renamed notes"), 1, 5));
    EXPECT_FALSE(modTransaction::UpdateAccountGroup(30000, QStringLiteral("Ghost"), {}, 1, 1));
    // An id that does not exist fails as well, and the text must not put it down to a duplicate.
    EXPECT_NE(modTransaction::ErrorText(), QStringLiteral("Duplicate Name"));
}

TEST_F(Accounts, LookUpsAreExactBoundAndLeaveTheRecordSetOnTheRow)
{
    const int quote = modTransaction::AddLedgerWithOpening(fields(QStringLiteral("D'Souza & Sons")), QStringLiteral("Sundry Debtors"), {});
    // Souza is also a part of the longer name, so a look-up that matched parts could return the
    // wrong ledger.
    const int plain = modTransaction::AddLedgerWithOpening(fields(QStringLiteral("Souza")), QStringLiteral("Sundry Debtors"), {});
    EXPECT_EQ(modAccount::GetLedgerIdByName(QStringLiteral("d'souza & sons")), quote);
    EXPECT_EQ(modAccount::GetLedgerIdByName(QStringLiteral("Souza")), plain);
    EXPECT_EQ(modAccount::GetLedgerIdByName(QStringLiteral("Souz")), -1);        // whole text only
    // The text is compared as a plain value. Pasted into the SQL, its quote would end the literal
    // and the condition would hold for every row.
    EXPECT_EQ(modAccount::GetLedgerIdByName(QStringLiteral("' OR 1=1 --")), -1);
    // The caller reads further columns of the row found.
    ASSERT_EQ(modAccount::GetLedgerIdByName(QStringLiteral("D'Souza & Sons")), quote);
    // Reads from the row the look-up just before it left current, so no other look-up may come
    // between the two.
    EXPECT_EQ(DataEnv().rs(QStringLiteral("tblLedger")).value(u"CST").toString(), QStringLiteral("03AB1234"));

    EXPECT_EQ(modAccount::GetLedgerName(quote), QStringLiteral("D'Souza & Sons"));
    // An unknown ledger or group gives the text -1, while an unknown area gives an empty string,
    // so callers have to test for different values.
    EXPECT_EQ(modAccount::GetLedgerName(30000), QStringLiteral("-1"));
    EXPECT_EQ(modAccount::GetGroupName(9), QStringLiteral("Sundry Debtors"));
    EXPECT_EQ(modAccount::GetGroupName(30000), QStringLiteral("-1"));
    EXPECT_EQ(modAccount::GetGroupIdByName(QStringLiteral("cash-in-hand")), 7);
    EXPECT_EQ(modAccount::GetGroupIdByName(QStringLiteral("Cash")), -1);

    EXPECT_EQ(modAccount::GetAreaId(QStringLiteral("Ludhiana")), -1); // no areas at all
    EXPECT_EQ(modAccount::GetAreaName(3), QString());
    // A doubled quote in an SQL literal stands for one, so the stored name is Nangal's Dam.
    db().execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES (3, 'Moga'), (4, 'Nangal''s Dam')"));
    db().execute(QStringLiteral("INSERT INTO mLedger (ID, Name) VALUES (2, 'Bank''s FD')"));
    // The area look-ups above already ran on the empty table, and rows put in by plain SQL do not
    // pass through the writers that refresh the record sets.
    refresh();
    EXPECT_EQ(modAccount::GetAreaId(QStringLiteral("nangal's dam")), 4);
    EXPECT_EQ(modAccount::GetAreaName(3), QStringLiteral("Moga"));
    EXPECT_EQ(modAccount::GetAreaName(-1), QString());
    EXPECT_EQ(modAccount::GetInterestLedgerId(QStringLiteral("Bank's FD")), 2);
    EXPECT_EQ(modAccount::GetInterestLedgerId(QStringLiteral("Bank")), -1);

    // A ledger added after the record set was opened is found: writers refresh it.
    const int later = modTransaction::AddLedgerWithOpening(fields(QStringLiteral("Later")), QStringLiteral("Sundry Debtors"), {});
    EXPECT_EQ(modAccount::GetLedgerIdByName(QStringLiteral("Later")), later);
}

class Types : public PostingTest {};

// Sale and purchase types follow the same rules in separate tables: a name is unique within its
// table in any letter case, and the form is given by name and stored as an id. A clash is reported
// as Duplicate Entry, not as the Duplicate Name of ledgers and groups.
TEST_F(Types, SaleAndPurchaseTypes)
{
    // The template brings 1..5; the next is 6, tied to its form by name.
    const int t6 = modTransaction::AddSaleType(QStringLiteral("Interstate Against C"), QStringLiteral("c - form"));
    EXPECT_EQ(t6, 6);
    EXPECT_EQ(value(QStringLiteral("SELECT Form FROM SaleType WHERE ID = 6")).toInt(), 5);
    EXPECT_EQ(modTransaction::AddSaleType(QStringLiteral("INTERSTATE against c"), {}), -1);
    EXPECT_EQ(modTransaction::ErrorText(), QStringLiteral("Duplicate Entry"));
    // The same name is free in the other table.
    EXPECT_GT(modTransaction::AddPurchaseType(QStringLiteral("Interstate Against C"), QStringLiteral("No such form")), 0);
    // An unknown form does not refuse the type, as an unknown group refuses a ledger; it is stored
    // as -1.
    EXPECT_EQ(value(QStringLiteral("SELECT Form FROM PurchaseType WHERE Name = 'Interstate Against C'")).toInt(), -1);

    EXPECT_TRUE(modTransaction::UpdateSaleType(6, QStringLiteral("Interstate Against C"), QStringLiteral("F - Form")));
    EXPECT_EQ(value(QStringLiteral("SELECT Form FROM SaleType WHERE ID = 6")).toInt(), 4);
    // Takes the name of type 1 from the table, so the clash does not depend on how that type is
    // called.
    const QString other = value(QStringLiteral("SELECT Name FROM SaleType WHERE ID = 1")).toString();
    EXPECT_FALSE(modTransaction::UpdateSaleType(6, other, {}));
    EXPECT_EQ(modTransaction::ErrorText(), QStringLiteral("Duplicate Entry"));
    EXPECT_FALSE(modTransaction::UpdatePurchaseType(999, QStringLiteral("Ghost"), {}));
    EXPECT_NE(modTransaction::ErrorText(), QStringLiteral("Duplicate Entry"));

    EXPECT_EQ(modTransaction::GetSaleTypeId(QStringLiteral("interstate against c")), 6);
    EXPECT_EQ(modTransaction::GetSaleTypeId(QString()), -1);
    EXPECT_EQ(modTransaction::GetFormId(QStringLiteral("H - Form")), 3);

    // An empty table starts at 1 and a quote in the name is no trouble.
    db().execute(QStringLiteral("DELETE FROM PurchaseType"));
    // With the forms gone too, C - Form, which was id 5 above, is no longer found, and the new
    // type must still be added with -1.
    db().execute(QStringLiteral("DELETE FROM Form"));
    refresh();
    EXPECT_EQ(modTransaction::AddPurchaseType(QStringLiteral("Dealer's Own"), QStringLiteral("C - Form")), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT Form FROM PurchaseType WHERE ID = 1")).toInt(), -1);
    EXPECT_EQ(modTransaction::GetPurchaseTypeId(QStringLiteral("dealer's own")), 1);
    EXPECT_EQ(modTransaction::GetFormId(QStringLiteral("C - Form")), -1);
}
