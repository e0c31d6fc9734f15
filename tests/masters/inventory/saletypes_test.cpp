// Sale and purchase types as their windows keep them: the forms offered,
// the listed types, the checks of a save and the refused delete.
#include "masters/inventory/inventorycommands.h"
#include "masters/inventory/saletypes.h"
#include "posting/posting_fixture.h"

namespace korvana::testing {
namespace {

// Checks the sale and purchase types through the calls that list, save and delete them, each of
// which takes a TypeBook that picks one of the two books. The tests rely on the five types and
// forms the database starts with, so the first type added to either book gets id 6. Results are
// compared both as returned and as rows in SaleType and PurchaseType, which shows that work on one
// book leaves the other alone.
class TypeBookTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        RegisterInventoryCommands();
    }
    static QStringList listed(TypeBook b)
    {
        QStringList out;
        // Type and form go into one arg() call, which fills both places in a single pass, so a
        // percent sign in a type's name cannot be taken for a placeholder.
        for (const TypeRow& r : TypeRows(b))
            out << QStringLiteral("%1|%2|%3").arg(r.id).arg(r.type, r.form);
        return out;
    }
};

TEST_F(TypeBookTest, TheSeededFormsAndTypesAreOffered)
{
    // Forms are offered by name, whereas the types below come by id.
    EXPECT_EQ(StatutoryFormNames(), (QStringList{QStringLiteral("C - Form"), QStringLiteral("F - Form"),
                                                 QStringLiteral("H - Form"), QStringLiteral("VAT 47"),
                                                 QStringLiteral("VAT 49")}));
    const QStringList seeded{QStringLiteral("1|VAT 47|VAT 47"), QStringLiteral("2|VAT 49|VAT 49"),
                             QStringLiteral("3|H - Form|H - Form"), QStringLiteral("4|F - Form|F - Form"),
                             QStringLiteral("5|C - Form|C - Form")};
    EXPECT_EQ(listed(TypeBook::Sale), seeded);
    EXPECT_EQ(listed(TypeBook::Purchase), seeded);
    // A type whose form is gone is not listed but stays in its table.
    db().execute(QStringLiteral("DELETE FROM Form WHERE ID = 5"));
    // The type "C - Form" with id 5 has lost its form and drops out of the list, while the count
    // below still finds its row.
    EXPECT_EQ(listed(TypeBook::Sale).size(), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SaleType")), 5);
}

TEST_F(TypeBookTest, ASaveChecksItsFieldsThenAddsOrChanges)
{
    using F = TypeSaveResult::Field;
    // An empty name or form is refused with an empty message, so only the field tells what is
    // missing. A name of blanks gets a text of its own.
    struct Case {
        TypeBook book;
        int id; // 0: a new type
        const char* name;
        const char* form;
        bool saved;
        const char* message;
        F field;
    };
    // The cases run in order on one database and build on each other: the fourth adds "Local" as
    // sale type 6, the fifth collides with it in other letters, and later ones change type 6. A
    // case moved or inserted can alter the results of those after it.
    const Case cases[] = {
        {TypeBook::Sale, 0, "", "VAT 47", false, "", F::Name},
        {TypeBook::Sale, 0, "Local", "", false, "", F::Form},
        {TypeBook::Sale, 0, "  ", "VAT 47", false, "Invalid Name", F::Name},
        {TypeBook::Sale, 0, "Local", "VAT 47", true, "Sale Type Added", F::None},
        {TypeBook::Sale, 0, "local", "C - Form", false, "Duplicate Entry", F::Name},
        // A sale type may share its name with a purchase type.
        {TypeBook::Purchase, 0, "Local", "C - Form", true, "Purchase Type Added", F::None},
        // Changed under its own name; to another's name refused.
        {TypeBook::Sale, 6, "Local", "F - Form", true, "Sale Type Added", F::None},
        {TypeBook::Sale, 6, "VAT 49", "F - Form", false, "Duplicate Entry", F::Name},
        {TypeBook::Purchase, 2, "Dealer's Import", "H - Form", true, "Purchase Type Added", F::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The id stays unset for a new type; setting it makes the save change that type.
        TypeForm f;
        if (c.id)
            f.id = c.id;
        f.name = QString::fromUtf8(c.name);
        f.formName = QString::fromUtf8(c.form);
        const TypeSaveResult r = SaveType(c.book, f);
        EXPECT_EQ(r.saved, c.saved);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        EXPECT_EQ(r.field, c.field);
    }
    // Form 4 is "F - Form" from the accepted change; the refused rename to "VAT 49" left no trace.
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT * FROM SaleType WHERE ID > 5")), QStringList{QStringLiteral("6|Local|4")});
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT * FROM PurchaseType WHERE ID = 2 OR ID > 5 ORDER BY ID")),
              (QStringList{QStringLiteral("2|Dealer's Import|3"), QStringLiteral("6|Local|5")}));
}

TEST_F(TypeBookTest, ATypeThatBillsNameIsNotDeleted)
{
    // The bills use sale type 3 and purchase type 1. A sale return is enough to hold a sale type,
    // so the check has to look beyond plain sales.
    const int party = ledger(QStringLiteral("Ravi Stores"));
    const int sale = transaction(TransTypeCode::SaleReturn);
    detail("SaleRtnDetail", sale, 2, party);
    db().execute(QStringLiteral("UPDATE SaleRtnDetail SET \"Type\" = 3 WHERE T_ID = ?"), {sale});
    const int purchase = transaction(TransTypeCode::Purchase);
    detail("PurchaseDetail", purchase, 3, party);
    db().execute(QStringLiteral("UPDATE PurchaseDetail SET \"Type\" = 1 WHERE T_ID = ?"), {purchase});

    EXPECT_EQ(DeleteType(TypeBook::Sale, 3),
              QStringLiteral("The sale type \"H - Form\" is used by stored bills and cannot be deleted."));
    EXPECT_EQ(DeleteType(TypeBook::Purchase, 1),
              QStringLiteral("The purchase type \"VAT 47\" is used by stored bills and cannot be deleted."));
    // The same ids in the other book are free.
    EXPECT_EQ(DeleteType(TypeBook::Sale, 1), std::nullopt);
    // The first call removes the type, so the same call repeated reports an unknown id instead of
    // succeeding again.
    EXPECT_EQ(DeleteType(TypeBook::Purchase, 3), std::nullopt);
    EXPECT_EQ(DeleteType(TypeBook::Purchase, 3), QStringLiteral("No purchase type has the id 3."));
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT ID FROM SaleType ORDER BY ID")),
              (QStringList{"2", "3", "4", "5"}));
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT ID FROM PurchaseType ORDER BY ID")),
              (QStringList{"1", "2", "4", "5"}));
}

} // namespace
} // namespace korvana::testing
