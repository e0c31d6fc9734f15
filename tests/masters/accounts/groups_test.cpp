// Account groups without windows: what a save stores and refuses, the group
// type words, and the delete of a group under its rules.
#include "accounts_fixture.h"
#include "masters/accounts/accountgroups.h"

namespace korvana::testing {
namespace {

// Reads Group1 directly, so the tests compare what is in the table and not what the save reports.
// Each row comes back as one string with its columns joined by "|".
class GroupsTest : public AccountsTest {
protected:
    static QStringList group(const QString& name)
    {
        // Quotes are doubled because the name becomes part of the SQL text: O'Brien's is sent as
        // O''Brien's. The comparison is "=", so % and _ in a name match only themselves.
        return rowsOf(db(), QStringLiteral(R"(SELECT Name, Description, GroupType, Priority, "Type" FROM Group1
                                             WHERE Name = '%1')")
                                .arg(QString(name).replace(u'\'', QStringLiteral("''"))));
    }
    // A snapshot in a fixed order; equal lists before and after a call show that no group was
    // added, changed or removed.
    static QStringList allGroups() { return rowsOf(db(), QStringLiteral("SELECT * FROM Group1 ORDER BY Group_ID")); }
};

TEST_F(GroupsTest, NewGroupsStoreTrimmedNameTypedDescriptionKindAndPriority)
{
    struct Case {
        const char* name;
        const char* description;
        int kind;
        const char* priority;
        const char* stored;
    } cases[] = {
        {"  Branch Accounts  ", "  kept as typed ", 0, "12", "Branch Accounts|  kept as typed |1|12|Liability"},
        {"Plant", "", 1, "2.5", "Plant||2|2|Assets"},
        {"Freight", "", 2, "3.5", "Freight||3|4|Expenses"},
        {"Commission", "", 3, "5th place", "Commission||4|5|Income"},
        {"O'Brien's 100% A_c", "", 1, "first", "O'Brien's 100% A_c||2|0|Assets"},
        {"Misc", "", 1, "", "Misc||2|0|Assets"},
        {"Negative", "", 1, " -7.5", "Negative||2|-8|Assets"},
    };
    // The largest group id before the first save. The seven cases must therefore return 28 to 34
    // in turn, so a case that is not saved would shift the ids after it.
    std::int32_t last = 27;
    for (const Case& c : cases) {
        const GroupSaveResult r = SaveNewGroup({QString::fromUtf8(c.name), QString::fromUtf8(c.description), c.kind,
                                                QString::fromUtf8(c.priority)});
        ASSERT_TRUE(r.saved) << c.name << ": " << r.message.toStdString();
        EXPECT_EQ(r.message, QStringLiteral("Group Created"));
        EXPECT_EQ(r.groupId, ++last) << "the largest id plus one";
        // The look-up uses the trimmed name, but the expected description of the first case keeps
        // its blanks.
        EXPECT_EQ(group(QString::fromUtf8(c.name).trimmed()), QStringList{QString::fromUtf8(c.stored)}) << c.name;
    }
}

TEST_F(GroupsTest, RefusedGroupsChangeNothingAndSayWhy)
{
    // This group makes "a%" a duplicate further down, and the snapshot is taken after it so that
    // it counts as part of the starting state.
    ASSERT_TRUE(SaveNewGroup({QStringLiteral("A%"), {}, 1, {}}).saved);
    const QStringList before = allGroups();
    struct Case {
        GroupForm form;
        const char* message;
        bool nameAtFault;
    } cases[] = {
        {{QStringLiteral(""), {}, 1, {}}, "Name can't be null", true},
        {{QStringLiteral("    "), {}, 1, {}}, "Name can't be null", true},
        {{QStringLiteral("Sundry Debtors"), {}, 1, {}}, "Duplicate Name", true},
        {{QStringLiteral("  sundry DEBTORS "), {}, 1, {}}, "Duplicate Name", true},
        {{QStringLiteral("a%"), {}, 1, {}}, "Duplicate Name", true},
        {{QStringLiteral("Huge"), {}, 1, QStringLiteral("3000000000")}, "Priority In Balance Sheet is too large", false},
        {{QStringLiteral("Primary Too"), {}, 4, {}}, "Select a group type", false},
    };
    // The value 3000000000 is refused because it exceeds 2147483647, the largest 32-bit signed
    // integer. Kind 4 would be stored as type 5, the primary type, which a new group may not have.
    // nameAtFault is true only for the cases in which the name itself is refused.
    for (const Case& c : cases) {
        const GroupSaveResult r = SaveNewGroup(c.form);
        EXPECT_FALSE(r.saved) << c.form.name.toStdString();
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.form.name.toStdString();
        EXPECT_EQ(r.nameAtFault, c.nameAtFault) << c.form.name.toStdString();
    }
    EXPECT_EQ(allGroups(), before);
    // Wildcards are plain letters: "AB" is a name of its own.
    EXPECT_TRUE(SaveNewGroup({QStringLiteral("AB"), {}, 1, {}}).saved);
}

TEST_F(GroupsTest, ChangesKeepTheGroupsOwnNameAndAPrimaryGroupsType)
{
    // Kind 1 is stored as type 2, so the change to kind 3 below has a different type to write: 4,
    // "Income". The new priority 9.5 rounds to the even 10.
    const GroupSaveResult made = SaveNewGroup({QStringLiteral("Branch"), QStringLiteral("old"), 1, QStringLiteral("7")});
    ASSERT_TRUE(made.saved);
    // The same name for the group itself passes; letters and type change.
    GroupSaveResult r = SaveGroupChange(made.groupId, {QStringLiteral(" BRANCH "), QStringLiteral("new"), 3, QStringLiteral("9.5")});
    ASSERT_TRUE(r.saved) << r.message.toStdString();
    EXPECT_EQ(r.message, QStringLiteral("Group Modified"));
    EXPECT_EQ(group(QStringLiteral("BRANCH")), QStringList{QStringLiteral("BRANCH|new|4|10|Income")});
    const auto stored = LoadGroup(made.groupId);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->priority, QStringLiteral("10"));
    EXPECT_EQ(stored->groupType, 4);

    // Another group's name is refused with the engine's text; nothing changes.
    const QStringList before = allGroups();
    // The first change has already been saved, so the snapshot holds BRANCH and must survive the
    // refused rename.
    r = SaveGroupChange(made.groupId, {QStringLiteral("Sundry Creditors"), {}, 1, {}});
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.message, QStringLiteral("Duplicate Name"));
    EXPECT_EQ(allGroups(), before);

    // The primary group keeps type 5 whatever kind the window sends.
    r = SaveGroupChange(27, {QStringLiteral("Profit & Loss"), QStringLiteral("transfers"), 1, QStringLiteral("99")});
    // Kind 1 would normally store type 2; the row must still show 5, while the description and
    // priority from the form are taken.
    ASSERT_TRUE(r.saved) << r.message.toStdString();
    EXPECT_EQ(group(QStringLiteral("Profit & Loss")), QStringList{QStringLiteral("Profit & Loss|transfers|5|99|Primary")});
    // A stored priority shows as its plain number; a missing description as "".
    db().execute(QStringLiteral("UPDATE Group1 SET Description = NULL, Priority = NULL WHERE Group_ID = 5"));
    const auto bare = LoadGroup(5);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->description, QString());
    EXPECT_EQ(bare->priority, QStringLiteral("0"));
    // Id 999 has no row: loading yields an empty result and changing reports that nothing was
    // saved.
    EXPECT_FALSE(LoadGroup(999));
    EXPECT_FALSE(SaveGroupChange(999, {QStringLiteral("Ghost"), {}, 1, {}}).saved);
}

TEST_F(GroupsTest, TypeWordsAndNameLookUp)
{
    const std::pair<int, const char*> words[] = {{1, "Liability"}, {2, "Assets"}, {3, "Expenses"}, {4, "Income"},
                                                 {5, "Primary"},   {0, ""},       {6, ""}};
    // Types outside 1 to 5, here 0 and 6, give an empty word.
    for (const auto& [type, word] : words) {
        CLedgerGroup g;
        g.GroupType = type;
        EXPECT_EQ(g.GetGroupTypeText(), QString::fromLatin1(word)) << type;
    }
    // These are the choices by kind, in the order 0 to 3, with the plural "Liabilities" where a
    // stored group says "Liability". The primary type is not among them.
    EXPECT_EQ(GroupTypeEntries(), (QStringList{QStringLiteral("Liabilities"), QStringLiteral("Assets"),
                                               QStringLiteral("Expenses"), QStringLiteral("Income")}));
    EXPECT_EQ(modLedgerGroup::GetLedgerGroupName(9), QStringLiteral("Sundry Debtors"));
    // An unknown id gives the text "-1" and not an empty string.
    EXPECT_EQ(modLedgerGroup::GetLedgerGroupName(999), QStringLiteral("-1"));
}

TEST_F(GroupsTest, AGroupInUseOrReservedStaysAndAnEmptyOneGoes)
{
    const std::int32_t empty = SaveNewGroup({QStringLiteral("Unused"), {}, 1, {}}).groupId;
    // The ledger created next belongs to this group, which is what makes it undeletable.
    const std::int32_t used = SaveNewGroup({QStringLiteral("Branch Debtors"), {}, 1, {}}).groupId;
    ledger(QStringLiteral("Kapoor & Sons"), QStringLiteral("Branch Debtors"));
    const QStringList before = allGroups();
    // The list mixes a group in use, groups the rules protect, such as the primary 27, and 999,
    // which does not exist. Each must be refused with some reason; the wording is left open.
    for (std::int32_t id : {used, 3, 15, 16, 27, 7, 999}) {
        const GroupDeleteResult r = DeleteGroup(id);
        EXPECT_FALSE(r.deleted) << id;
        EXPECT_FALSE(r.reason.isEmpty()) << id;
    }
    EXPECT_EQ(allGroups(), before);
    // The database itself refuses to leave a ledger without its group.
    EXPECT_THROW(db().execute(QStringLiteral("DELETE FROM Group1 WHERE Group_ID = ?"), {used}), DbError);

    // Deleted only after the snapshot comparison, which still includes this group.
    EXPECT_TRUE(DeleteGroup(empty).deleted);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Group1 WHERE Group_ID = ?"), {empty}), 0);
    // The engine's look-ups no longer find it.
    EXPECT_EQ(modAccount::GetGroupIdByName(QStringLiteral("Unused")), -1);
}

} // namespace
} // namespace korvana::testing
