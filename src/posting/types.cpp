// Sale types, purchase types and the statutory forms they call for.
#include "internal.h"
#include "transaction.h"

#include <limits>

namespace korvana::modTransaction {

using namespace posting_detail;

namespace {

// Lets one add routine and one rename routine serve both kinds of type. The table name is pasted
// into the SQL text, because a placeholder can't stand for a table, so it must come from constants
// like the two below and not from input. `what` goes to requireName as the wording for the kind of
// type.
struct TypeTable {
    const char* table;
    const char* command;
    const char* what;
};
constexpr TypeTable kSaleTypes{"SaleType", "tblSaleType", "sale type"};
constexpr TypeTable kPurchaseTypes{"PurchaseType", "tblPurchaseType", "purchase type"};

std::int32_t idByName(const char* command, const QString& name) { return idOf(command, u"Name", name, u"ID"); }

std::int32_t addType(const TypeTable& t, const QString& name, const QString& formName)
{
    return reporting(ErrorText(), -1, [&] {
        requireName(name, QString::fromLatin1(t.what));
        Connection& c = db();
        SaveGuard g(c);
        const QString table = QString::fromLatin1(t.table);
        // The next key is read inside the guard that also covers the insert. With a largest ID of
        // 7 the new type gets 8.
        const std::int32_t id = nextKey(QStringLiteral("SELECT max(ID) FROM %1").arg(table),
                                        std::numeric_limits<std::int32_t>::max(), QStringLiteral("type"));
        // NOCASE makes "Local" and "LOCAL" the same name. Returning here leaves the guard without
        // a commit, so the table stays as it was.
        if (!c.scalar(QStringLiteral("SELECT ID FROM %1 WHERE Name = ? COLLATE NOCASE LIMIT 1").arg(table), {name}).isNull()) {
            ErrorText() = QStringLiteral("Duplicate Entry");
            return -1;
        }
        // An unknown form is not refused: GetFormId gives -1 and that is stored as the type's
        // form.
        const std::int32_t formId = GetFormId(formName);
        c.execute(QStringLiteral("INSERT INTO %1 (ID, Name, Form) VALUES (?, ?, ?)").arg(table), {id, name, formId});
        g.commit();
        return id;
    });
}

bool updateType(const TypeTable& t, std::int32_t id, const QString& name, const QString& formName)
{
    return reporting(ErrorText(), false, [&] {
        requireName(name, QString::fromLatin1(t.what));
        Connection& c = db();
        SaveGuard g(c);
        const QString table = QString::fromLatin1(t.table);
        // Leaving out the type's own row lets type 3 go from "local" to "Local", or change just
        // its form, without clashing with itself.
        if (!c.scalar(QStringLiteral("SELECT ID FROM %1 WHERE Name = ? COLLATE NOCASE AND ID <> ? LIMIT 1").arg(table),
                      {name, id})
                 .isNull()) {
            ErrorText() = QStringLiteral("Duplicate Entry");
            return false;
        }
        const std::int32_t formId = GetFormId(formName);
        const int n = c.execute(QStringLiteral("UPDATE %1 SET Name = ?, Form = ? WHERE ID = ?").arg(table), {name, formId, id});
        // An UPDATE that matches no row is no SQL error; without this check an unknown id would be
        // committed and reported as a success.
        requireOneRowChanged(n);
        g.commit();
        return true;
    });
}

} // namespace

std::int32_t AddSaleType(const QString& name, const QString& formName) { return addType(kSaleTypes, name, formName); }
std::int32_t AddPurchaseType(const QString& name, const QString& formName)
{
    return addType(kPurchaseTypes, name, formName);
}
bool UpdateSaleType(std::int32_t id, const QString& name, const QString& formName)
{
    return updateType(kSaleTypes, id, name, formName);
}
bool UpdatePurchaseType(std::int32_t id, const QString& name, const QString& formName)
{
    return updateType(kPurchaseTypes, id, name, formName);
}

std::int32_t GetFormId(const QString& name) { return idByName("tblForm", name); }
std::int32_t GetSaleTypeId(const QString& name) { return idByName("tblSaleType", name); }
std::int32_t GetPurchaseTypeId(const QString& name) { return idByName("tblPurchaseType", name); }

} // namespace korvana::modTransaction
