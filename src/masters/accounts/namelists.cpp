/*
 * Keeps seven small key-and-name tables with one set of functions, driven by the rows of
 * NameLists. The sql helper puts a list's table and key column into a statement, and names and
 * keys are bound as values. Adding and renaming first pass through refusal, and deleting first
 * looks through referencesTo. Each change made here runs under a SaveGuard and counts only once
 * commit is reached; item groups are added by the posting engine instead.
 */
#include "namelists.h"

#include "accountgroups.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/saveguard.h"
#include "posting/inventory.h"

#include <limits>

namespace korvana {

namespace {
Connection& db() { return DataEnv().Connection1(); }

// Table and column names cannot be bound as parameters, so they are filled in here: %1 is the
// table, %2 the key column. For the LOVCode list, SELECT %2, Name FROM "%1" becomes SELECT LOVID,
// Name FROM "LOVCode".
QString sql(const NameList& l, const char* pattern)
{
    return QString::fromLatin1(pattern).arg(QLatin1String(l.table), QLatin1String(l.key));
}

// What refers to a row of the list: (table, column, what the user is told uses it).
struct Reference {
    const char* table;
    const char* column;
    const char* user;
};
// Matched by table name. Narration and Vehicle fall through to the empty list, so DeleteName tests
// nothing for them; a list that other tables come to refer to needs a branch here.
std::vector<Reference> referencesTo(const NameList& l)
{
    const QLatin1String t(l.table);
    if (t == QLatin1String("Form"))
        return {{"SaleType", "Form", "a sale type"}, {"PurchaseType", "Form", "a purchase type"}};
    if (t == QLatin1String("Attributes"))
        return {{"ItemConfig", "AttributeID", "an item's attribute setting"}};
    if (t == QLatin1String("LOVCode"))
        return {{"LOVData", "LOVID", "its list of values"}, {"ItemConfig", "LOVID", "an item's attribute setting"}};
    if (t == QLatin1String("ItemGroup"))
        return {{"Item", "GroupID", "an item"}};
    if (t == QLatin1String("Cheque"))
        return {{"BankTrans", "Cheque", "a document's bank detail"}};
    return {};
}

// A refusal of a name, or nothing when it may be stored under `key` (-1: new).
std::optional<NameResult> refusal(const NameList& l, const QString& name, std::int32_t key)
{
    if (name.trimmed().isEmpty())
        return NameResult{false, -1, kNameCantBeNullMessage};
    if (l.itemGroups)
        return std::nullopt;
    // The row's own key is left out, so a rename may change only the letter case of its name. A
    // new name passes -1, which no key given out by AddName equals, since those start at 1.
    const QVariant other = db().scalar(sql(l, R"(SELECT 1 FROM "%1" WHERE Name = ? COLLATE NOCASE AND %2 IS NOT ? LIMIT 1)"),
                                       {name, key});
    if (!other.isNull())
        return NameResult{false, -1, kDuplicateEntryMessage};
    return std::nullopt;
}
} // namespace

const std::vector<NameList>& NameLists()
{
    // Built once and never changed, so the pointers FindNameList hands out stay valid for the
    // whole run.
    static const std::vector<NameList> lists = {
        {Window::frmNarration, "frmNarration", "Narration", "Narration", "tblNarration", "ID", "Narration Type Added"},
        {Window::frmForm, "frmForm", "Form Type", "Form", "tblForm", "ID", "Form Type Added"},
        {Window::frmVehicle, "frmVehicle", "Vehicle", "Vehicle", "tblVehicle", "ID", "Vehicle Type Added"},
        {Window::frmCheque, "frmCheque", "Cheque DD Type", "Cheque", "tblCheque", "ID", "Cheque Type Added"},
        {Window::frmItemAttributes, "frmItemAttributes", "Item Attributes", "Attributes", "tblAttributes", "ID",
         "Attributes Type Added"},
        {Window::frmLOV, "frmLOV", "LOV", "LOVCode", "tblLOVCode", "LOVID", "LOVCode Type Added"},
        {Window::frmItemGroup, "frmItemGroup", "Item Group", "ItemGroup", "tblItemGroup", "ID", "New Group Added",
         true},
    };
    return lists;
}

const NameList* FindNameList(const QString& window)
{
    for (const NameList& l : NameLists())
        if (window == QLatin1String(l.window))
            return &l;
    return nullptr;
}

std::vector<NameEntry> LoadNames(const NameList& l)
{
    // A NULL name comes back as an empty string.
    std::vector<NameEntry> out;
    auto st = db().prepare(sql(l, R"(SELECT %2, Name FROM "%1" ORDER BY %2)"));
    st->bindAll({});
    while (st->step())
        out.push_back({std::int32_t(st->int64(0)), st->isNull(1) ? QString() : st->value(1).toString()});
    st->reset();
    return out;
}

NameResult AddName(const NameList& l, const QString& name)
{
    try {
        if (auto r = refusal(l, name, -1))
            return *r;
        if (l.itemGroups) {
            // Cleared first, so that a text found after a failure belongs to this call and not to
            // an earlier one.
            modInventory::ErrorText().clear();
            const std::int32_t id = modInventory::AddItemGroup(name);
            if (id == -1) {
                const QString why = modInventory::ErrorText();
                return {false, -1, why.isEmpty() ? kDuplicateOrOtherMessage : why};
            }
            return {true, id, QString::fromLatin1(l.addedMessage)};
        }
        SaveGuard guard(db());
        // The key of the last row plus one; rows lie in key order.
        const qint64 key = db().scalar(sql(l, R"(SELECT coalesce(max(%2), 0) + 1 FROM "%1")")).toLongLong();
        // The key is worked out in 64 bits: after 2147483647 the next one is 2147483648, which is
        // refused here instead of wrapping to a negative key. An empty table starts at 1.
        if (key > std::numeric_limits<std::int32_t>::max())
            return {false, -1, kDuplicateOrOtherMessage};
        db().execute(sql(l, R"(INSERT INTO "%1" (%2, Name) VALUES (?, ?))"), {key, name});
        guard.commit();
        return {true, std::int32_t(key), QString::fromLatin1(l.addedMessage)};
    } catch (const std::exception&) {
        return {false, -1, kDuplicateOrOtherMessage};
    }
}

NameResult RenameName(const NameList& l, std::int32_t key, const QString& name)
{
    try {
        if (auto r = refusal(l, name, key))
            return *r;
        SaveGuard guard(db());
        // Any count other than one means that the row has gone since the list was read, and the
        // change is not committed.
        if (db().execute(sql(l, R"(UPDATE "%1" SET Name = ? WHERE %2 = ?)"), {name, key}) != 1)
            return {false, -1, QStringLiteral("The name is no longer there")};
        guard.commit();
        return {true, key, {}};
    } catch (const DbError& e) {
        return {false, -1, e.text()};
    }
}

NameResult DeleteName(const NameList& l, std::int32_t key)
{
    try {
        SaveGuard guard(db());
        // The first reference found ends the delete and names its user, so the order in
        // referencesTo decides the message when several tables use the row.
        for (const Reference& r : referencesTo(l)) {
            const QString test = QStringLiteral(R"(SELECT 1 FROM "%1" WHERE "%2" = ? LIMIT 1)")
                                     .arg(QLatin1String(r.table), QLatin1String(r.column));
            if (!db().scalar(test, {key}).isNull())
                return {false, -1, QStringLiteral("Sorry Can't delete! It is used by %1.").arg(QLatin1String(r.user))};
        }
        if (db().execute(sql(l, R"(DELETE FROM "%1" WHERE %2 = ?)"), {key}) != 1)
            return {false, -1, QStringLiteral("The name is no longer there")};
        guard.commit();
        return {true, key, {}};
    } catch (const DbError& e) {
        return {false, -1, e.text()};
    }
}

} // namespace korvana
