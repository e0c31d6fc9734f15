// The manual-interest book's storage without its window: the ids a new
// account and a new entry receive, browsing in ID order, an account deleted
// with its entries (and its ID given again to an account that starts empty),
// two accounts of one name kept apart, and the checked saves of an account
// and of an entry with the amounts kept to the paisa.
#include "interest_fixture.h"
#include "interest/manualinterest.h"
#include "support/refusals.h"

namespace korvana::testing {
namespace {

// Arranges accounts and entries in the tables mLedger and mInterest, calls the manual-interest
// functions on them and compares both the returned value and the rows left behind. The fixture
// writes its starting rows with plain SQL and reads the tables back as text, so a wrong save
// cannot hide behind a matching wrong read. Several tests walk a table of cases against one
// database without resetting it: what one case leaves is the start of the next, so the order of
// those cases matters. IDs are spelled out in the expectations, so an added, dropped or moved case
// shifts the numbers after it.
QDate d(int y, int m, int day) { return QDate(y, m, day); }

// The insert helpers bypass the add and save functions under test. They let a test choose IDs with
// gaps or out of order, which those functions would not hand out.
class ManualBookStorage : public InterestTest {
protected:
    static void account(int id, const QString& name)
    {
        db().execute(QStringLiteral("INSERT INTO mLedger (ID, Name) VALUES (?, ?)"), {id, name});
    }
    // Amounts are rupee text turned into Currency by money(), and the narration is a fixed x. An
    // entry with a credit alone must pass "0" as its debit, because only the credit has a default.
    static void entry(int tid, int lid, const QDate& date, const char* debit, const char* credit = "0")
    {
        // Desc is quoted because it is an SQL keyword; unquoted, the statement would not parse.
        db().execute(QStringLiteral(R"(INSERT INTO mInterest (TID, TDate, "Desc", Debit, Credit, LID) VALUES (?, ?, 'x', ?, ?, ?))"),
                     {tid, date, QVariant::fromValue(money(debit)), QVariant::fromValue(money(credit)), lid});
    }
    static QStringList accounts() { return rowsOf(db(), QStringLiteral("SELECT ID, Name FROM mLedger ORDER BY ID")); }
    // Every entry as TID|LID|TDate|Desc|Debit|Credit, amounts as stored (ten-thousandths).
    static QStringList entries()
    {
        // Reads the columns directly, not through GetManualEntries, so a debit of 1000 appears
        // here as 10000000.
        return rowsOf(db(), QStringLiteral(R"(SELECT TID, LID, TDate, "Desc", Debit, Credit FROM mInterest ORDER BY TID)"));
    }
    // Text of entries as the book's own functions return them, with amounts in plain rupees: 250.5
    // here, where entries() would give 2505000. The order is left as received, so a test can check
    // it.
    static QStringList shown(const std::vector<ManualEntry>& v)
    {
        QStringList out;
        for (const ManualEntry& e : v)
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(e.tid)
                       .arg(e.date.toString(Qt::ISODate), e.narration, e.debit.toPlainString(), e.credit.toPlainString());
        return out;
    }
};

TEST_F(ManualBookStorage, NewIdsAreTheHighestPlusOne)
{
    // Accounts and entries are numbered separately, so a case gives the two starting sets and the
    // two numbers expected next.
    struct Case {
        const char* name;
        std::vector<int> accountsBefore; // IDs already stored
        std::vector<int> entriesBefore;  // TIDs already stored, all under the first account
        int account;                     // the ID the next account gets
        int entry;                       // the TID the next entry gets
    };
    // With accounts 2, 7 and 4 the next ID is 8, and with entries 3, 11 and 5 the next TID is 12:
    // neither the row count nor the first gap decides.
    const Case cases[] = {
        {"an empty book", {}, {}, 1, 1},
        {"one account, no entries", {1}, {}, 2, 1},
        {"gaps below the highest", {2, 7, 4}, {3, 11, 5}, 8, 12},
        {"a high first entry", {1}, {40}, 2, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only mLedger is emptied. The second case still expects TID 1, which holds only if the
        // first case's entry went with its account.
        db().execute(QStringLiteral("DELETE FROM mLedger"));
        for (int id : c.accountsBefore)
            account(id, QStringLiteral("Account %1").arg(id));
        // front() needs an account, so a case that lists entries must list at least one account
        // too.
        for (int tid : c.entriesBefore)
            entry(tid, c.accountsBefore.front(), d(2024, 4, 1), "10");
        const std::int32_t id = AddManualAccount(db(), QStringLiteral("New"));
        EXPECT_EQ(id, c.account);
        // The entry's TID counts the whole book's entries, whatever the account.
        ManualEntry e;
        e.date = d(2024, 4, 2);
        e.debit = money("5");
        EXPECT_EQ(AddManualEntry(db(), id, e), c.entry);
        // The entry must be filed under the new account, not under the one holding the earlier
        // entries.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM mInterest WHERE LID = ?"), {id}), 1);
    }
}

TEST_F(ManualBookStorage, DeletingAnAccountTakesItsEntriesAndAFreedIdStartsEmpty)
{
    account(1, QStringLiteral("Verma's loan"));
    account(2, QStringLiteral("Gupta deposit"));
    account(3, QStringLiteral("Bank FD"));
    // Account 3 owns TIDs 2 and 4, interleaved with those of the others, so a deletion has to pick
    // entries by their account and not by a run of numbers.
    entry(1, 1, d(2024, 4, 1), "1000");
    entry(2, 3, d(2024, 4, 2), "300");
    entry(3, 2, d(2024, 4, 3), "0", "20");
    entry(4, 3, d(2024, 4, 4), "0", "40");

    struct Case {
        const char* name;
        int deleted;
        bool stored;
        QStringList accountsAfter;
        QStringList tidsAfter;
        int nextId; // the ID an account added now receives
    };
    // Each case starts from what the one before left. Once 3 and 1 are gone, account 2 is the
    // highest and the next ID is 3; once 2 is gone as well, numbering starts again at 1.
    const Case cases[] = {
        // The highest: its ID is given again, and none of its entries come with it.
        {"the highest account", 3, true, {"1|Verma's loan", "2|Gupta deposit"}, {"1", "3"}, 3},
        {"the first account", 1, true, {"2|Gupta deposit"}, {"3"}, 3},
        {"an account no longer there", 1, false, {"2|Gupta deposit"}, {"3"}, 3},
        {"the last account", 2, true, {}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DeleteManualAccount(db(), c.deleted), c.stored);
        EXPECT_EQ(accounts(), c.accountsAfter);
        EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT TID FROM mInterest ORDER BY TID")), c.tidsAfter);
        const std::int32_t added = AddManualAccount(db(), QStringLiteral("Newcomer"));
        EXPECT_EQ(added, c.nextId);
        // After the first case the newcomer bears ID 3, so entries 2 and 4 would show up here had
        // they outlived the old account 3.
        EXPECT_TRUE(GetManualEntries(db(), added).empty());
        // The newcomer must go again, or it would appear in the next case's account list and raise
        // the next ID.
        ASSERT_TRUE(DeleteManualAccount(db(), added));
    }
}

TEST_F(ManualBookStorage, BrowsingGoesByIdWhateverTheNames)
{
    // By name the order would be 2, 9, 4 and by ID it is 2, 4, 9, so the step from 2 to 4 tells
    // the two apart.
    account(4, QStringLiteral("Zeta"));
    account(2, QStringLiteral("Alpha"));
    account(9, QStringLiteral("Mu"));
    struct Case {
        ManualBrowse step;
        int from;
        int expected; // -1: none
    };
    // First and Last pay no heed to the starting ID. Next and Previous look for the nearest stored
    // ID beyond it, so 3 leads on to 4 although 3 is not stored, and nothing wraps round at either
    // end.
    const Case cases[] = {
        {ManualBrowse::First, 9, 2},     {ManualBrowse::Last, 2, 9},      {ManualBrowse::Next, 2, 4},
        {ManualBrowse::Next, 4, 9},      {ManualBrowse::Next, 9, -1},     {ManualBrowse::Previous, 9, 4},
        {ManualBrowse::Previous, 2, -1}, {ManualBrowse::Next, 3, 4},      // from an ID no longer stored
        {ManualBrowse::Previous, 5, 4},  {ManualBrowse::Next, INT32_MIN, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.step) << " from " << c.from);
        const auto a = BrowseManualAccounts(db(), c.step, c.from);
        // An empty result is turned into -1, which is none of the IDs stored here.
        EXPECT_EQ(a ? a->id : -1, c.expected);
    }
    EXPECT_EQ(BrowseManualAccounts(db(), ManualBrowse::First)->name, QStringLiteral("Alpha"));
    db().execute(QStringLiteral("DELETE FROM mLedger"));
    for (ManualBrowse step : {ManualBrowse::First, ManualBrowse::Last, ManualBrowse::Next, ManualBrowse::Previous})
        EXPECT_FALSE(BrowseManualAccounts(db(), step, 1));
}

TEST_F(ManualBookStorage, TwoAccountsOfOneNameKeepTheirOwnEntries)
{
    // The apostrophe would end a text literal in SQL, so the name also checks that it reaches the
    // table intact.
    const std::int32_t first = SaveManualAccount(db(), -1, QStringLiteral("D'Souza's loan")).id;
    const std::int32_t second = SaveManualAccount(db(), -1, QStringLiteral("D'Souza's loan")).id;
    ASSERT_EQ(first, 1);
    ASSERT_EQ(second, 2);
    ASSERT_EQ(SaveManualEntry(db(), first, -1, {"01/04/24", "Lent", "1000", ""}).outcome, ManualEntrySave::Outcome::Saved);
    // The second entry receives TID 2 although it is its account's first, since TIDs run through
    // the whole book.
    ASSERT_EQ(SaveManualEntry(db(), second, -1, {"02/04/24", "Lent too", "250.5", ""}).outcome,
              ManualEntrySave::Outcome::Saved);
    EXPECT_EQ(shown(GetManualEntries(db(), first)), QStringList{"1|2024-04-01|Lent|1000|0"});
    EXPECT_EQ(shown(GetManualEntries(db(), second)), QStringList{"2|2024-04-02|Lent too|250.5|0"});
    // Each account's interest reads its own entries.
    EXPECT_EQ(ManualPostings(db(), second).balanceBefore(d(2024, 5, 1)), money("250.5"));
}

TEST_F(ManualBookStorage, AccountSaves)
{
    struct Case {
        const char* name;
        int id; // -1: add
        QString typed;
        ManualAccountSave::Outcome outcome;
        QString message;
        int savedId;
        QStringList after;
    };
    account(3, QStringLiteral("Bank FD"));
    // The cases build on one another: the adds receive 4 and 5 because account 3 is already
    // stored. Blanks alone are refused, yet blanks around a name are kept. A refused or failed
    // save reports -1, even when it was asked to rename account 3, and leaves the list as it was.
    const Case cases[] = {
        {"empty", -1, QString(), ManualAccountSave::Outcome::Refused, kManualNameMessage, -1, {"3|Bank FD"}},
        {"blanks alone", 3, QStringLiteral("   "), ManualAccountSave::Outcome::Refused, kManualNameMessage, -1,
         {"3|Bank FD"}},
        {"added as typed", -1, QStringLiteral(" Sharma's FD "), ManualAccountSave::Outcome::Saved, QString(), 4,
         {"3|Bank FD", "4| Sharma's FD "}},
        {"a name another bears", -1, QStringLiteral("Bank FD"), ManualAccountSave::Outcome::Saved, QString(), 5,
         {"3|Bank FD", "4| Sharma's FD ", "5|Bank FD"}},
        {"renamed", 3, QStringLiteral("Bank's FD"), ManualAccountSave::Outcome::Saved, QString(), 3,
         {"3|Bank's FD", "4| Sharma's FD ", "5|Bank FD"}},
        {"renaming one not stored", 8, QStringLiteral("Ghost"), ManualAccountSave::Outcome::Failed,
         QStringLiteral("The account is no longer there"), -1, {"3|Bank's FD", "4| Sharma's FD ", "5|Bank FD"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ManualAccountSave r = SaveManualAccount(db(), c.id, c.typed);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.id, c.savedId);
        EXPECT_EQ(accounts(), c.after);
    }
}

TEST_F(ManualBookStorage, EntrySaves)
{
    account(1, QStringLiteral("Verma's loan"));
    account(2, QStringLiteral("Gupta deposit"));
    using O = ManualEntrySave::Outcome;
    struct Case {
        const char* name;
        int account;
        int tid; // -1: a new entry
        ManualEntryForm form;
        O outcome;
        QString message;
        ManualEntryField focus;
        QStringList after; // every stored entry afterwards
    };
    const QStringList none;
    const QStringList one{"1|1|2024-04-01|Lent|10000000|0"};
    const QStringList two{"1|1|2024-04-01|Lent|10000000|0", "2|1|2024-03-31|Back dated|0|12345678"};
    // Cases run on from one another, so a refused, failed or gone save must repeat the list before
    // it. Text after a number is passed over: "1000 rupees" is stored as 10000000. The credit
    // 1234.56785 is 12345678.5 ten-thousandths, and the half goes to the even 12345678.
    const Case cases[] = {
        {"no date", 1, -1, {"__/__/__", "Lent", "1000", ""}, O::Refused, kManualDateMessage, ManualEntryField::Date, none},
        {"a day June lacks", 1, -1, {"31/06/24", "Lent", "1000", ""}, O::Refused, kManualDateMessage,
         ManualEntryField::Date, none},
        {"a half-typed year", 1, -1, {"01/04/2_", "Lent", "1000", ""}, O::Refused, kManualDateMessage,
         ManualEntryField::Date, none},
        {"no amount", 1, -1, {"01/04/24", "Lent", "", ""}, O::Refused, kManualAmountMessage, ManualEntryField::Debit, none},
        {"amounts that are no numbers", 1, -1, {"01/04/24", "Lent", "abc", "0.00"}, O::Refused, kManualAmountMessage,
         ManualEntryField::Debit, none},
        {"an amount past what money holds", 1, -1, {"01/04/24", "Lent", "1e30", ""}, O::Refused, kManualAmountMessage,
         ManualEntryField::Debit, none},
        {"added", 1, -1, {"01/04/24", "Lent", "1000 rupees", ""}, O::Saved, QString(), ManualEntryField::Stays, one},
        // Any date, the period's or not; four decimals kept, the fifth rounded half to even.
        {"added before the period", 1, -1, {"31/03/24", "Back dated", "", "1234.56785"}, O::Saved, QString(),
         ManualEntryField::Stays, two},
        {"a stored account is needed", 7, -1, {"01/04/24", "Nobody's", "5", ""}, O::Failed,
         QStringLiteral("The account is no longer there"), ManualEntryField::Stays, two},
        // A change keeps the TID and files the entry under the account given.
        {"changed, negative", 2, 2, {"15/04/24", "Moved", "-250.75", ""}, O::Saved, QString(), ManualEntryField::Stays,
         {"1|1|2024-04-01|Lent|10000000|0", "2|2|2024-04-15|Moved|-2507500|0"}},
        {"changing one no longer stored", 1, 9, {"15/04/24", "Ghost", "5", ""}, O::Gone, QString(), ManualEntryField::Stays,
         {"1|1|2024-04-01|Lent|10000000|0", "2|2|2024-04-15|Moved|-2507500|0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ManualEntrySave r = SaveManualEntry(db(), c.account, c.tid, c.form);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(Refusal(r.message), c.message);
        EXPECT_EQ(r.focus, c.focus);
        EXPECT_EQ(entries(), c.after);
        if (r.outcome == O::Saved) {
            // For a new entry the number of stored rows equals its TID only because no case
            // removes an entry; a deleting case would break this shortcut.
            EXPECT_EQ(r.entry.tid, c.tid < 0 ? int(c.after.size()) : c.tid); // new TIDs run 1, 2
        }
    }
    // Written without the window, a date its box cannot hold is refused.
    for (const QDate& far : {QDate(1, 1, 1), QDate(9999, 12, 31), QDate(1968, 12, 31), QDate(2069, 1, 1), QDate()}) {
        // 31 December 1968 and 1 January 2069 lie just outside the hundred years 1969 to 2068, so
        // they test the limits themselves; the last date is a null one.
        SCOPED_TRACE(far.toString(Qt::ISODate).toStdString());
        ManualEntry e;
        e.date = far;
        // A valid amount leaves the date as the only ground for refusal.
        e.debit = Currency::fromRupees(5);
        try {
            AddManualEntry(db(), 1, e);
            // Reached only when the add did not throw.
            ADD_FAILURE() << "added";
        } catch (const DbError& x) {
            EXPECT_EQ(x.text(), kManualDateMessage);
        }
        // Entry 2 is stored, under account 2, so the update cannot fail merely for want of a row.
        e.tid = 2;
        EXPECT_THROW(UpdateManualEntry(db(), 2, e), DbError);
    }
    // Neither the refused adds nor the refused updates may leave a trace.
    EXPECT_EQ(entries(), (QStringList{"1|1|2024-04-01|Lent|10000000|0", "2|2|2024-04-15|Moved|-2507500|0"}));

    // Removing: the entry goes, one no longer stored is passed over.
    EXPECT_TRUE(DeleteManualEntry(db(), 1));
    // The second call finds nothing and must say so by its result, not by throwing.
    EXPECT_FALSE(DeleteManualEntry(db(), 1));
    EXPECT_EQ(entries(), QStringList{"2|2|2024-04-15|Moved|-2507500|0"});
}

TEST_F(ManualBookStorage, AnAccountsEntriesComeByDateThenNumber)
{
    account(1, QStringLiteral("Verma's loan"));
    account(2, QStringLiteral("Other"));
    // TIDs 4 and 1 share a date and go in with the higher first, so the expected 2, 1, 4 matches
    // neither the order of insertion nor TID order alone.
    entry(4, 1, d(2024, 5, 1), "40");
    entry(2, 1, d(2024, 4, 1), "20");
    entry(3, 2, d(2024, 4, 2), "30");
    entry(1, 1, d(2024, 5, 1), "0", "10.5");
    // Null columns must read back as an empty narration and a zero amount.
    db().execute(QStringLiteral(R"(UPDATE mInterest SET "Desc" = NULL, Credit = NULL WHERE TID = 4)"));
    EXPECT_EQ(shown(GetManualEntries(db(), 1)),
              (QStringList{"2|2024-04-01|x|20|0", "1|2024-05-01|x|0|10.5", "4|2024-05-01||40|0"}));
    // An ID that no account bears gives an empty list, not an error.
    EXPECT_TRUE(GetManualEntries(db(), -1).empty());
}

} // namespace
} // namespace korvana::testing
