// The name lists without windows: keys of new names, duplicates, renames and
// deletes while something uses a name.
#include "accounts_fixture.h"
#include "masters/accounts/namelists.h"

namespace korvana::testing {
namespace {

// list() dereferences what the look-up returns at once, so it takes only window names that have a
// name list. names() turns each entry into "key name", which lets a test compare a whole list in
// one step and read the key back as the part before the first space.
class NameListsTest : public AccountsTest {
protected:
    static const NameList& list(const char* window) { return *FindNameList(QString::fromLatin1(window)); }
    static QStringList names(const NameList& l)
    {
        QStringList out;
        for (const NameEntry& e : LoadNames(l))
            out << QStringLiteral("%1 %2").arg(e.key).arg(e.name);
        return out;
    }
};

TEST_F(NameListsTest, EveryListAddsAtTheEndAndRefusesWhatItMust)
{
    ASSERT_EQ(NameLists().size(), 7u);
    for (const NameList& l : NameLists()) {
        SCOPED_TRACE(l.window);
        const QStringList seeded = names(l);
        // The expected key comes from the last entry: "5 Stock" splits at the blank into 5 and
        // gives 6, and an empty list starts at 1. This relies on the list being loaded with its
        // highest key last.
        const int next = seeded.isEmpty() ? 1 : seeded.last().section(u' ', 0, 0).toInt() + 1;
        // The quote would end a literal in SQL put together from text, and % and _ are wildcards
        // of LIKE. Read as a pattern, this name would match "O'Brien's 55 list" further down: %
        // takes the second 5 and _ the blank.
        NameResult r = AddName(l, QStringLiteral("O'Brien's 5%_list"));
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(r.key, next);
        EXPECT_EQ(r.message, QString::fromLatin1(l.addedMessage));
        EXPECT_EQ(AddName(l, QStringLiteral("Second")).key, next + 1);
        // Blank names never go in; the same name twice only in item groups.
        for (const char* blank : {"", "   "}) {
            r = AddName(l, QString::fromLatin1(blank));
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.message, QStringLiteral("Name can't be null"));
        }
        r = AddName(l, QStringLiteral("o'brien's 5%_LIST"));
        EXPECT_EQ(r.ok, l.itemGroups);
        if (!l.itemGroups) {
            EXPECT_EQ(r.message, QStringLiteral("Duplicate Entry"));
        }
        // "_" and "%" are letters, not patterns.
        EXPECT_TRUE(AddName(l, QStringLiteral("O'Brien's 55 list")).ok);
        // The shared record set sees what was added.
        Recordset& rs = DataEnv().table(QString::fromLatin1(l.command));
        rs.MoveLast();
        EXPECT_EQ(rs.value(u"Name").toString(), QStringLiteral("O'Brien's 55 list"));
    }
}

TEST_F(NameListsTest, KeysFollowTheLastRowAndSeededFormsAreDuplicates)
{
    const NameList& vehicles = list("frmVehicle");
    // The keys 1, 2, 5 leave a gap, so 6 tells the rule apart from others: the first free key
    // would be 3 and the row count plus one would be 4.
    db().execute(QStringLiteral("INSERT INTO Vehicle (ID, Name) VALUES (1, 'PB10 AB 1234'), (2, 'PB10 CD 5678'), (5, 'RJ14 X 1')"));
    EXPECT_EQ(AddName(vehicles, QStringLiteral("HR26 Z 9")).key, 6);
    const NameResult r = AddName(list("frmForm"), QStringLiteral("VAT 47"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, QStringLiteral("Duplicate Entry"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Form")), 5);
}

TEST_F(NameListsTest, RenamesKeepNamesApartAndDeletesSpareWhatIsUsed)
{
    const NameList& narrations = list("frmNarration");
    const int cash = AddName(narrations, QStringLiteral("Cash received")).key;
    const int cheque = AddName(narrations, QStringLiteral("Cheque received")).key;
    EXPECT_TRUE(RenameName(narrations, cash, QStringLiteral("Cash received at counter")).ok);
    // The duplicate check has to leave out the row being renamed, or a change of letter case alone
    // would be refused.
    EXPECT_TRUE(RenameName(narrations, cash, QStringLiteral("CASH RECEIVED AT COUNTER")).ok) << "its own name in other letters";
    for (const char* bad : {"cheque RECEIVED", "  "})
        EXPECT_FALSE(RenameName(narrations, cash, QString::fromLatin1(bad)).ok) << bad;
    // Both refused names left the row as the last accepted rename wrote it, with its key and place
    // in the list unchanged.
    EXPECT_EQ(names(narrations), (QStringList{QStringLiteral("%1 CASH RECEIVED AT COUNTER").arg(cash),
                                              QStringLiteral("%1 Cheque received").arg(cheque)}));
    EXPECT_TRUE(DeleteName(narrations, cheque).ok);
    EXPECT_FALSE(DeleteName(narrations, cheque).ok) << "already gone";

    // Names other tables use stay.
    struct Used {
        // The statement in use makes some other row refer to the name; its %1 takes the key of
        // that name.
        const char* window;
        const char* use;
        const char* message;
    } used[] = {
        {"frmForm", "SELECT 1", "Sorry Can't delete! It is used by a sale type."},
        {"frmItemGroup", "INSERT INTO Item (Item_No, Name, GroupID) VALUES (1, 'Rice', %1)", "Sorry Can't delete! It is used by an item."},
        {"frmItemAttributes", "INSERT INTO ItemConfig (Item_No, AttributeID) VALUES (1, %1)",
         "Sorry Can't delete! It is used by an item's attribute setting."},
        {"frmLOV", "INSERT INTO LOVData (LOVID, Code, Meaning) VALUES (%1, 'R', 'Red')",
         "Sorry Can't delete! It is used by its list of values."},
    };
    for (const Used& u : used) {
        const NameList& l = list(u.window);
        // The form list is tried with its seeded key 1, which a sale type already uses, so its
        // statement has nothing to set up. The other lists add a fresh name and then put it to
        // use.
        const int key = QLatin1String(u.window) == QLatin1String("frmForm") ? 1 : AddName(l, QStringLiteral("In Use")).key;
        db().execute(QString::fromLatin1(u.use).arg(key));
        const QStringList before = names(l);
        const NameResult r = DeleteName(l, key);
        EXPECT_FALSE(r.ok) << u.window;
        EXPECT_EQ(r.message, QString::fromLatin1(u.message)) << u.window;
        EXPECT_EQ(names(l), before) << u.window;
        // An unused name in the same list still goes, so the refusal hangs on the key and not on
        // the list.
        const int spare = AddName(l, QStringLiteral("Spare")).key;
        EXPECT_TRUE(DeleteName(l, spare).ok) << u.window;
    }
}

} // namespace
} // namespace korvana::testing
