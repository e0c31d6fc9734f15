/*
 * Reads, checks, saves and deletes the account groups in Group1. Both saves go through the same
 * refusal checks, then call a modTransaction writer and turn its answer into a GroupSaveResult;
 * the engine's error text is cleared just before that call, so that text found afterwards belongs
 * to it. DeleteGroup runs its checks and its own DELETE under one SaveGuard. LoadGroupRows and
 * LoadGroup let a DbError out, while SaveGroupChange and DeleteGroup turn one into a result.
 */
#include "accountgroups.h"

#include "core/converters.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/saveguard.h"
#include "posting/transaction.h"

#include <cmath>
#include <limits>

namespace korvana {

namespace {
Connection& db() { return DataEnv().Connection1(); }

QString textOf(const QVariant& v) { return NullToText(v); }
} // namespace

const QStringList& GroupTypeEntries()
{
    static const QStringList e = {QStringLiteral("Liabilities"), QStringLiteral("Assets"), QStringLiteral("Expenses"),
                                  QStringLiteral("Income")};
    return e;
}

// Type 1 reads "Liability" here but "Liabilities" in the type box, so the two sets of words cannot
// stand in for each other.
QString GroupTypeText(std::int32_t groupType)
{
    switch (groupType) {
    case GroupTypeCode::Liability: return QStringLiteral("Liability");
    case GroupTypeCode::Assets: return QStringLiteral("Assets");
    case GroupTypeCode::Expenses: return QStringLiteral("Expenses");
    case GroupTypeCode::Income: return QStringLiteral("Income");
    case GroupTypeCode::Primary: return QStringLiteral("Primary");
    default: return {};
    }
}

QString modLedgerGroup::GetLedgerGroupName(std::int32_t groupId)
{
    try {
        const QVariant v = db().scalar(QStringLiteral("SELECT Name FROM Group1 WHERE Group_ID = ?"), {groupId});
        // A stored Null name gives "-1" as well, since it looks the same as a missing row.
        return v.isNull() ? QStringLiteral("-1") : v.toString();
    } catch (const std::exception&) {
        return QStringLiteral("-1");
    }
}

PagedQuerySpec GroupListQuery()
{
    PagedQuerySpec s;
    s.sql = QStringLiteral(R"(SELECT Group_ID, Name, Description, "Type" FROM Group1)");
    s.order = {{QStringLiteral("Group_ID"), true}};
    s.unique = {QStringLiteral("Group_ID")};
    return s;
}

std::vector<GroupRow> LoadGroupRows()
{
    std::vector<GroupRow> rows;
    // Takes its SELECT from GroupListQuery, so a change to the columns there must keep the order
    // that the indexes 0 to 3 below rely on.
    auto st = db().prepare(GroupListQuery().sql + QStringLiteral(" ORDER BY Group_ID"));
    st->bindAll({});
    while (st->step())
        rows.push_back({std::int32_t(st->int64(0)), textOf(st->value(1)), textOf(st->value(2)), textOf(st->value(3))});
    st->reset();
    return rows;
}

std::optional<StoredGroup> LoadGroup(std::int32_t groupId)
{
    auto st = db().prepare(QStringLiteral("SELECT Name, Description, Priority, GroupType FROM Group1 WHERE Group_ID = ?"));
    st->bindAll({groupId});
    std::optional<StoredGroup> g;
    if (st->step()) {
        // A Null GroupType becomes 0, which is no type code; GroupTypeText answers "" for it.
        g = StoredGroup{groupId, textOf(st->value(0)), textOf(st->value(1)),
                        NullToCurrency(st->value(2)).toPlainString(),
                        st->isNull(3) ? 0 : std::int32_t(st->int64(3))};
    }
    st->reset();
    return g;
}

std::optional<std::int32_t> LeadingWholeNumber(const QString& text)
{
    const double r = std::nearbyint(LeadingNumber(text)); // halves to the even neighbour
    // Tested while still a double, because converting one beyond the 32-bit range is undefined.
    // Rounding has come first, so 2147483647.4 becomes 2147483647 and passes, while 2147483647.5
    // becomes 2147483648 and is refused.
    if (!std::isfinite(r) || r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return std::int32_t(r);
}

namespace {
// The checks both windows make before writing; a refusal as a result.
std::optional<GroupSaveResult> refusal(const GroupForm& f, std::int32_t* priority)
{
    // Comes before the priority, so with both at fault the name is reported and gets the focus.
    if (f.name.trimmed().isEmpty())
        return GroupSaveResult{false, -1, kNameCantBeNullMessage, true};
    const auto p = LeadingWholeNumber(f.priority);
    if (!p)
        return GroupSaveResult{false, -1, QStringLiteral("Priority In Balance Sheet is too large"), false};
    *priority = *p;
    return std::nullopt;
}

// The engine's text after a refusal; its writers always leave one, but a
// message line must never stay silent about a failed save.
QString engineText(const QString& fallback)
{
    const QString t = modTransaction::ErrorText();
    return t.isEmpty() ? fallback : t;
}
} // namespace

GroupSaveResult SaveNewGroup(const GroupForm& f)
{
    std::int32_t priority = 0;
    if (auto r = refusal(f, &priority))
        return *r;
    // Positions 0 to 3 stand for the types 1 to 4, so a new group cannot be made primary.
    if (f.kind < 0 || f.kind > 3)
        return {false, -1, QStringLiteral("Select a group type"), false};
    modTransaction::ErrorText().clear();
    const std::int32_t id = modTransaction::AddAccountGroup(f.name.trimmed(), f.description, f.kind, priority);
    // Any refusal by the engine sends the focus to the name box, whatever its text says.
    if (id == -1)
        return {false, -1, engineText(QStringLiteral("The group could not be saved")), true};
    return {true, id, kGroupCreatedMessage, false};
}

GroupSaveResult SaveGroupChange(std::int32_t groupId, const GroupForm& f)
{
    std::int32_t priority = 0;
    if (auto r = refusal(f, &priority))
        return *r;
    // The writer takes the position in the type box, one less than the code: for a stored type 5
    // the form's kind is replaced by 5 - 1 = 4.
    std::int32_t kind = f.kind;
    try {
        const auto stored = LoadGroup(groupId);
        if (!stored)
            return {false, -1, QStringLiteral("The group no longer exists"), false};
        // A primary group keeps its type: no window offers it, and no other
        // group may become one.
        if (stored->groupType == GroupTypeCode::Primary)
            kind = GroupTypeCode::Primary - 1;
        else if (kind < 0 || kind > 3)
            return {false, -1, QStringLiteral("Select a group type"), false};
    } catch (const DbError& e) {
        return {false, -1, e.text(), false};
    }
    modTransaction::ErrorText().clear();
    if (!modTransaction::UpdateAccountGroup(groupId, f.name.trimmed(), f.description, kind, priority))
        return {false, -1, engineText(QStringLiteral("The group could not be saved")), true};
    return {true, groupId, kGroupModifiedMessage, false};
}

bool IsReservedGroup(std::int32_t groupId)
{
    if (groupId == 3 || groupId == 15 || groupId == 16)
        return true;
    const QVariant reserved = db().scalar(
        QStringLiteral("SELECT GroupType = 5 OR coalesce(Mandatory, 0) <> 0 FROM Group1 WHERE Group_ID = ?"), {groupId});
    // With a Null GroupType the OR is still true when Mandatory is set and Null otherwise, which
    // counts as 0, not reserved. A missing group also reads as not reserved.
    return reserved.toLongLong() != 0;
}

GroupDeleteResult DeleteGroup(std::int32_t groupId)
{
    try {
        Connection& c = db();
        SaveGuard guard(c);
        // Tested first because IsReservedGroup does not notice a missing group, and the DELETE
        // would then match no row and still be reported as done.
        if (c.scalar(QStringLiteral("SELECT 1 FROM Group1 WHERE Group_ID = ?"), {groupId}).isNull())
            return {false, QStringLiteral("There is no group %1.").arg(groupId)};
        if (IsReservedGroup(groupId))
            return {false, QStringLiteral("The program relies on this group.")};
        // Files from before the group relationship lack it: the same test here.
        if (!c.scalar(QStringLiteral("SELECT 1 FROM Ledger WHERE Group_ID = ? LIMIT 1"), {groupId}).isNull())
            return {false, QStringLiteral("Ledgers belong to this group.")};
        c.execute(QStringLiteral("DELETE FROM Group1 WHERE Group_ID = ?"), {groupId});
        guard.commit();
    } catch (const DbError& e) {
        return {false, e.text()};
    }
    return {true, {}};
}

} // namespace korvana
