/*
 * Stores which attributes an item's stock-line columns carry, and edits the lists of values behind
 * them. Callers work with names while ItemConfig holds ids, so saving turns names into ids through
 * modLOV and loading joins the ids back to names. Failures travel in three ways: the modLOV id
 * look-ups answer -1 and leave a text in ErrorText(), the plain reads let exceptions through, and
 * the writing functions catch them and hand back the text. Writes run under a SaveGuard and count
 * only once it is committed.
 */
#include "itemattributes.h"

#include "inventorycommands.h"
#include "platform/db/connection.h"
#include "platform/db/saveguard.h"

namespace korvana {

namespace modLOV {

// One text shared by all callers. An old failure stays here after a later success, so test the
// look-up's result for -1 before reading it.
QString& ErrorText()
{
    static QString text;
    return text;
}

namespace {
// An id by name from a name list, read from the table itself so that a name
// added a moment ago by another window is found.
std::int32_t idByName(const char* table, const char* idColumn, const QString& name, const QString& missing)
{
    try {
        Connection& c = InventoryDb();
        const QString t = QLatin1String(table);
        // An empty table is reported differently from a name that is not in it. Table and column
        // names cannot be bound as parameters and go into the SQL as they are, so callers must
        // pass fixed names.
        if (c.scalar(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(t)).isNull()) {
            ErrorText() = QStringLiteral("No Group");
            return -1;
        }
        // Where several rows bear the name, the lowest rowid wins, so the answer stays the same
        // from call to call.
        const QVariant id = c.scalar(
            QStringLiteral("SELECT %1 FROM %2 WHERE Name = ? COLLATE NOCASE ORDER BY rowid LIMIT 1").arg(QLatin1String(idColumn), t),
            {name});
        if (id.isNull()) {
            ErrorText() = missing;
            return -1;
        }
        return std::int32_t(id.toLongLong());
    } catch (const std::exception& e) {
        ErrorText() = DescribeFailure(e);
        return -1;
    }
}
} // namespace

QStringList GetLOVMeanings(std::int32_t lovId)
{
    QStringList out;
    auto st = InventoryDb().prepare(QStringLiteral("SELECT Meaning FROM LOVData WHERE LOVID = ? ORDER BY rowid"));
    st->bindAll({lovId});
    while (st->step())
        out << st->value(0).toString();
    st->reset();
    return out;
}

std::int32_t GetAttributeId(const QString& name)
{
    return idByName("Attributes", "ID", name, QStringLiteral("No Such Attribute"));
}

std::int32_t GetLOVId(const QString& name) { return idByName("LOVCode", "LOVID", name, QStringLiteral("No Such LOV")); }

} // namespace modLOV

namespace {
// The query must give the name as its first column and the id as its second.
std::vector<NamedId> namedIds(const QString& sql)
{
    std::vector<NamedId> out;
    auto st = InventoryDb().prepare(sql);
    while (st->step())
        out.push_back({st->value(0).toString(), std::int32_t(st->int64(1))});
    st->reset();
    return out;
}
} // namespace

std::vector<NamedId> AttributeItemChoices()
{
    return namedIds(QStringLiteral("SELECT Name, Item_No FROM Item WHERE Name IS NOT NULL ORDER BY Name COLLATE NOCASE, Item_No"));
}

QStringList AttributeNames()
{
    QStringList out;
    // The ID is selected only because namedIds needs a second column; it is dropped here.
    for (const NamedId& n : namedIds(QStringLiteral("SELECT Name, ID FROM Attributes WHERE Name IS NOT NULL ORDER BY rowid")))
        out << n.name;
    return out;
}

std::vector<NamedId> LOVChoices()
{
    return namedIds(QStringLiteral("SELECT Name, LOVID FROM LOVCode WHERE Name IS NOT NULL ORDER BY rowid"));
}

// ------------------------------------------------ attribute configuration

AttributeSettings LoadItemAttributeConfig(std::int32_t itemNo)
{
    AttributeSettings rows;
    // The inner join leaves out rows whose attribute is gone, while the left join keeps a row
    // whose list is gone, with a null list name. In rowid order, a later row for the same column
    // overwrites an earlier one.
    auto st = InventoryDb().prepare(QStringLiteral(
        R"(SELECT C.LOVRequired, C.ColumnName, L.Name, A.Name FROM ItemConfig C
           JOIN Attributes A ON A.ID = C.AttributeID LEFT JOIN LOVCode L ON L.LOVID = C.LOVID
           WHERE C.Item_No = ? ORDER BY C.rowid)"));
    st->bindAll({itemNo});
    while (st->step()) {
        // "Field12" is row 12; a column name that is no field has no row.
        bool ok = false;
        // Skips the five letters of "Field": "Field12" gives 12 and fills rows[11], while
        // "Field31" is beyond the grid and is passed over.
        const int n = st->value(1).toString().mid(5).toInt(&ok);
        if (!ok || n < 1 || n > kAttributeColumns)
            continue;
        AttributeSetting& r = rows[size_t(n - 1)];
        r.attribute = st->value(3).toString();
        r.lovRequired = !st->isNull(0) && st->int64(0) == 1 ? kYes : kNo;
        r.lov = r.lovRequired == kYes && !st->isNull(2) ? st->value(2).toString() : QString();
    }
    st->reset();
    return rows;
}

AttributeSaveResult SaveItemAttributeConfig(std::optional<std::int32_t> itemNo, const AttributeSettings& rows)
{
    if (!itemNo)
        return {false, QStringLiteral("Select an item first.")};
    try {
        Connection& c = InventoryDb();
        SaveGuard g(c);
        if (c.scalar(QStringLiteral("SELECT 1 FROM Item WHERE Item_No = ?"), {*itemNo}).isNull())
            return {false, QStringLiteral("No item has the number %1.").arg(*itemNo)};
        // The old rows go first and the grid is written anew, so a row skipped below loses its
        // earlier setting. Both steps share one guard, so a failure between them does not leave
        // the item without its configuration.
        c.execute(QStringLiteral("DELETE FROM ItemConfig WHERE Item_No = ?"), {*itemNo});
        for (int n = 1; n <= kAttributeColumns; ++n) {
            const AttributeSetting& r = rows[size_t(n - 1)];
            if (r.attribute.isEmpty() || r.lovRequired.isEmpty())
                continue;
            const std::int32_t attributeId = modLOV::GetAttributeId(r.attribute);
            const bool fromList = r.lovRequired == kYes;
            // An empty list name becomes -1 without a look-up, which leaves ErrorText() untouched;
            // a name that is not found also comes back as -1.
            const std::int32_t lovId = !fromList ? 0 : r.lov.isEmpty() ? -1 : modLOV::GetLOVId(r.lov);
            c.execute(QStringLiteral(
                          "INSERT INTO ItemConfig (Item_No, LOVRequired, LOVID, ColumnName, AttributeID) VALUES (?, ?, ?, ?, ?)"),
                      {*itemNo, fromList ? 1 : 0, lovId, QStringLiteral("Field%1").arg(n), attributeId});
        }
        g.commit();
        return {true, {}};
    } catch (const std::exception& e) {
        return {false, QStringLiteral("The attributes could not be saved: %1").arg(DescribeFailure(e))};
    }
}

// ------------------------------------------------------ lists of values

namespace {
// Runs one statement in a guard of its own. No value means that nothing failed, not that a row was
// changed: the number of rows is not looked at.
std::optional<QString> write(const QString& sql, const QVariantList& params)
{
    try {
        Connection& c = InventoryDb();
        SaveGuard g(c);
        c.execute(sql, params);
        g.commit();
        return std::nullopt;
    } catch (const std::exception& e) {
        return DescribeFailure(e);
    }
}
} // namespace

std::optional<QString> AddLOVEntry(std::int32_t lovId, const QString& text)
{
    // Only the test trims; the text is stored with its outer spaces. A blank text gives the same
    // answer as a success, so the caller cannot tell them apart.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return write(QStringLiteral("INSERT INTO LOVData (LOVID, Code, Meaning) VALUES (?, ?, ?)"), {lovId, text, text});
}

std::optional<QString> ModifyLOVEntry(std::int32_t lovId, const QString& oldText, const QString& newText)
{
    if (newText.trimmed().isEmpty())
        return std::nullopt;
    return write(QStringLiteral("UPDATE LOVData SET Meaning = ? WHERE LOVID = ? AND Meaning = ?"), {newText, lovId, oldText});
}

std::optional<QString> DeleteLOVEntry(std::int32_t lovId, const QString& text)
{
    return write(QStringLiteral("DELETE FROM LOVData WHERE LOVID = ? AND Meaning = ?"), {lovId, text});
}

} // namespace korvana
