#pragma once
// Account groups without their windows: the group types and their words, the
// record of one group, the rows of the group list, and the checked saves and
// the delete that the group windows call. Groups are written only through the
// posting engine's group writers; the delete is the one write of its own.
#include "platform/db/pagedmodel.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace korvana {

// GroupType codes: the position in the type box plus one; 5 only comes with
// the template (primary groups).
namespace GroupTypeCode {
enum : std::int32_t { Liability = 1, Assets = 2, Expenses = 3, Income = 4, Primary = 5 };
}

// The type box's entries in order: "Liabilities", "Assets", "Expenses", "Income".
const QStringList& GroupTypeEntries();
// "Liability", "Assets", "Expenses", "Income", "Primary" for 1 to 5; "" otherwise.
QString GroupTypeText(std::int32_t groupType);

// A record of one group. Nothing in the program fills one; it is the shape
// callers may use.
struct CLedgerGroup {
    std::int16_t ID = 0;
    QString Name;
    QString Description;
    std::int16_t Priority = 0;
    std::int32_t GroupType = 0;
    bool Mandatory = false;
    QString GetGroupTypeText() const { return GroupTypeText(GroupType); }
};

namespace modLedgerGroup {
// The Name of the group with that Group_ID; "-1" when there is none or the
// read fails.
QString GetLedgerGroupName(std::int32_t groupId);
} // namespace modLedgerGroup

// ------------------------------------------------------------ the group list

// Every group for the group list, read a page at a time: Group_ID, Name,
// Description and Type, in Group_ID order.
PagedQuerySpec GroupListQuery();

struct GroupRow {
    std::int32_t id = 0;
    QString name, description, type; // as stored, Null as ""
};
// The same rows at once, in Group_ID order. A failing read throws DbError.
std::vector<GroupRow> LoadGroupRows();

// A stored group as the modify window shows it; nothing when there is none.
// A failing read throws DbError.
struct StoredGroup {
    std::int32_t id = 0;
    QString name, description;
    QString priority;      // the plain number text, "0" when empty
    std::int32_t groupType = 0;
};
std::optional<StoredGroup> LoadGroup(std::int32_t groupId);

// ------------------------------------------------------------------- saving

// What a group window hands over.
struct GroupForm {
    QString name;          // as typed; stored trimmed
    QString description;   // stored as typed
    std::int32_t kind = 1; // position in the type box: 0 liabilities .. 3 income; 4 keeps a primary group
    QString priority;      // as typed
};

struct GroupSaveResult {
    bool saved = false;
    std::int32_t groupId = -1;
    QString message;       // the message line's text: "Group Created", "Group Modified" or why not
    bool nameAtFault = false; // the focus belongs on the name box
};

inline const QString kNameCantBeNullMessage = QStringLiteral("Name can't be null");
inline const QString kGroupCreatedMessage = QStringLiteral("Group Created");
inline const QString kGroupModifiedMessage = QStringLiteral("Group Modified");

// The number a box's text starts with (a group's priority, a city's stored
// pin), rounded to a whole number with halves to the even neighbour; 0 when
// the text does not start with a number. Nothing when it lies outside 32 bits.
std::optional<std::int32_t> LeadingWholeNumber(const QString& text);

// A new group: refuses a blank name ("Name can't be null") and a priority
// beyond 32 bits; otherwise the engine's add, whose text ("Duplicate Name", an
// overflow, the store's failure) comes back when it refuses.
GroupSaveResult SaveNewGroup(const GroupForm& form);
// The same for a stored group. A primary group (type 5) keeps its type
// whatever kind is passed; any other group takes a kind 0 to 3 only.
GroupSaveResult SaveGroupChange(std::int32_t groupId, const GroupForm& form);

// ------------------------------------------------------------------ deleting

inline const QString kCantDeleteGroupMessage = QStringLiteral("Sorry Can't delete!");

// True for the groups the program relies on: 3, 15 and 16, the primary
// groups (type 5) and every group the template marks as reserved.
bool IsReservedGroup(std::int32_t groupId);

struct GroupDeleteResult {
    bool deleted = false;
    QString reason; // why not, for the message below "Sorry Can't delete!"
};
// Deletes a group that no ledger belongs to and that is not reserved; a
// refusal or failure changes nothing.
GroupDeleteResult DeleteGroup(std::int32_t groupId);

} // namespace korvana
