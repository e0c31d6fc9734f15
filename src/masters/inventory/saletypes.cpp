/*
 * Lists, saves and deletes the types of two parallel books, sale and purchase. A Book record holds
 * the table names and wording of each, so listing, the in-use check and the delete share one body,
 * while SaveType branches to the posting function of the book. DeleteType runs the in-use check
 * and the DELETE under one save guard.
 */
#include "saletypes.h"

#include "inventorycommands.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/saveguard.h"
#include "posting/transaction.h"

namespace korvana {

namespace {

// SQL cannot bind a table name as a parameter, so these names are put into the statement text;
// they come from the two constants below and not from input.
struct Book {
    const char* table;       // the types
    const char* command;     // its table command
    const char* listCommand; // the types with their forms
    const char* bills[2];    // the bill headers that name a type
    const char* noun;
};
const Book kSale{"SaleType", "tblSaleType", "SaleTypeForm", {"SaleDetail", "SaleRtnDetail"}, "sale type"};
const Book kPurchase{"PurchaseType", "tblPurchaseType", "PurchaseTypeForm", {"PurchaseDetail", "PurchaseRtnDetail"},
                     "purchase type"};
const Book& of(TypeBook b) { return b == TypeBook::Sale ? kSale : kPurchase; }

DataEnvironment& env() { return InventoryData(); }

} // namespace

QStringList StatutoryFormNames() { return SortedNames("Form"); }

std::vector<TypeRow> TypeRows(TypeBook book)
{
    Recordset& rs = env().run(QString::fromLatin1(of(book).listCommand));
    std::vector<TypeRow> out;
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
        out.push_back({rs.value(u"ID").toInt(), rs.value(u"Type").toString(), rs.value(u"Frm").toString()});
    return out;
}

QString TypeSavedMessage(TypeBook book)
{
    return book == TypeBook::Sale ? QStringLiteral("Sale Type Added") : QStringLiteral("Purchase Type Added");
}

TypeSaveResult SaveType(TypeBook book, const TypeForm& form)
{
    using Field = TypeSaveResult::Field;
    // The order of the checks decides the answer: an empty name or missing form returns without a
    // message, while a name of blanks passes here and is refused with a message once a form is
    // chosen.
    if (form.name.isEmpty())
        return {false, {}, Field::Name};
    if (form.formName.isEmpty())
        return {false, {}, Field::Form};
    if (form.name.trimmed().isEmpty())
        return {false, QStringLiteral("Invalid Name"), Field::Name};
    bool ok = false;
    // Changing answers true or false, adding answers a number that means success when above 0;
    // both are brought down to ok. The name is passed on as typed, not trimmed.
    if (form.id)
        ok = book == TypeBook::Sale ? modTransaction::UpdateSaleType(*form.id, form.name, form.formName)
                                    : modTransaction::UpdatePurchaseType(*form.id, form.name, form.formName);
    else
        ok = (book == TypeBook::Sale ? modTransaction::AddSaleType(form.name, form.formName)
                                     : modTransaction::AddPurchaseType(form.name, form.formName)) > 0;
    if (!ok)
        return {false, modTransaction::ErrorText(), Field::Name};
    return {true, TypeSavedMessage(book), Field::None};
}

std::optional<QString> TypeInUse(TypeBook book, std::int32_t id)
{
    const Book& b = of(book);
    Connection& c = env().Connection1();
    // The first bill table with a match ends the search, and the type's name is read only then,
    // for the message.
    for (const char* bills : b.bills)
        if (!c.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE \"Type\" = ? LIMIT 1").arg(QLatin1String(bills)), {id}).isNull()) {
            const QString name =
                c.scalar(QStringLiteral("SELECT Name FROM %1 WHERE ID = ?").arg(QLatin1String(b.table)), {id}).toString();
            return QStringLiteral("The %1 \"%2\" is used by stored bills and cannot be deleted.")
                .arg(QLatin1String(b.noun), name);
        }
    return std::nullopt;
}

std::optional<QString> DeleteType(TypeBook book, std::int32_t id)
{
    const Book& b = of(book);
    try {
        Connection& c = env().Connection1();
        // Opened before the in-use check so that check and delete form one unit; each return
        // before commit leaves the type in place.
        SaveGuard g(c);
        if (auto why = TypeInUse(book, id))
            return why;
        if (c.execute(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(QLatin1String(b.table)), {id}) != 1)
            return QStringLiteral("No %1 has the id %2.").arg(QLatin1String(b.noun)).arg(id);
        g.commit();
        return std::nullopt;
    } catch (const DbError& e) {
        return e.text();
    }
}

} // namespace korvana
