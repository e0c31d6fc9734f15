/*
 * Keeps the tax types and writes the tax rows of bills with their ledger lines. Writes run through
 * guarded, which commits only when its body answers true; a body that refuses sets ErrorText
 * itself. Reads of whole tax types share one SELECT through readRows. PostBillTax joins the parts:
 * it finds the type by name, writes the tax row and, where the type names a ledger for that side,
 * the ledger line, all under one outer guard.
 */
#include "taxes.h"

#include "inventorycommands.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/saveguard.h"
#include "posting/account.h"

#include <limits>

namespace korvana::modTax {

namespace {

Connection& db() { return InventoryDb(); }
QString describe(const std::exception& e) { return DescribeFailure(e); }

// readRows takes these columns by position, 0 to 8, so the order here and the indexes there must
// change together.
const QString kColumns = QStringLiteral(
    R"(SELECT ID, Name, "Value", Fixed, OnItem, Mode, LedgerSale, LedgerPurchase, TaxPayable FROM TAXTYPE )");

std::vector<TaxType> readRows(const QString& tail, const QVariantList& params)
{
    auto st = db().prepare(kColumns + tail);
    st->bindAll(params);
    std::vector<TaxType> out;
    while (st->step()) {
        TaxType t;
        t.id = std::int32_t(st->int64(0));
        t.name = st->value(1).toString();
        t.value = st->isNull(2) ? 0 : st->value(2).toDouble();
        t.fixed = st->value(3).toBool();
        t.onItem = st->value(4).toBool();
        // Mode is the add flag, here as well as in the Tax and OtherTax rows.
        t.add = st->value(5).toBool();
        // A missing ledger becomes -1, which PostBillTax treats as no ledger because it is below
        // 1.
        t.ledgerSale = st->isNull(6) ? -1 : std::int32_t(st->int64(6));
        t.ledgerPurchase = st->isNull(7) ? -1 : std::int32_t(st->int64(7));
        t.taxPayable = st->isNull(8) ? 0 : std::int32_t(st->int64(8));
        out.push_back(t);
    }
    st->reset();
    return out;
}

std::optional<TaxType> readOne(const QString& where, const QVariant& key)
{
    auto rows = readRows(where, {key});
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

const QString kByName = QStringLiteral("WHERE Name = ? COLLATE NOCASE LIMIT 1");
const QString kById = QStringLiteral("WHERE ID = ?");

bool blank(const QString& name) { return name.trimmed().isEmpty(); }

// This order serves both statements that write a tax type: the INSERT puts the ID in front of the
// list, the UPDATE puts it behind for its WHERE.
QVariantList columnValues(const TaxTypeFields& f)
{
    return {f.name, f.value, f.fixed, f.onItem, f.add, f.ledgerSale, f.ledgerPurchase, f.taxPayable};
}

// Answers false so that a caller can record the reason and refuse in a single return.
bool fail(const QString& text)
{
    ErrorText() = text;
    return false;
}

QString noSuchTaxType(std::int32_t id) { return QStringLiteral("No tax type has the id %1.").arg(id); }

// Runs `body` on the connection under a save guard: kept when it answers
// true, undone otherwise; a failure of the store lands in ErrorText.
template <class Body> bool guarded(Body body)
{
    try {
        Connection& c = db();
        // Guards can nest: PostBillTax calls the row writers, which open their own, inside its
        // guarded body.
        SaveGuard g(c);
        if (!body(c))
            return false;
        g.commit();
        return true;
    } catch (const std::exception& e) {
        return fail(describe(e));
    }
}

// The tax type's ID must be the second value of the list, because it is read from position 1 to
// make sure the type exists before the row is inserted.
bool writeRow(const char* insertSql, const QVariantList& values)
{
    return guarded([&](Connection& c) {
        const std::int32_t taxTypeId = values.at(1).toInt();
        if (c.scalar(QStringLiteral("SELECT 1 FROM TAXTYPE WHERE ID = ?"), {taxTypeId}).isNull())
            return fail(noSuchTaxType(taxTypeId));
        c.execute(QString::fromLatin1(insertSql), values);
        return true;
    });
}

} // namespace

QString& ErrorText()
{
    static QString text;
    return text;
}

// ---------------------------------------------------------------- tax types

std::int32_t AddTaxType(const TaxTypeFields& f)
{
    std::int32_t id = -1;
    if (blank(f.name)) {
        fail(QStringLiteral("Invalid Name"));
        return id;
    }
    // The duplicate check, the choice of the next ID and the insert share one guard, so they
    // succeed or fail together.
    const bool added = guarded([&](Connection& c) {
        if (readOne(kByName, f.name))
            return fail(QStringLiteral("Duplicate Name"));
        const QVariant last = c.scalar(QStringLiteral("SELECT max(ID) FROM TAXTYPE"));
        // Numbering goes on from the highest ID: 7 gives 8, and an empty table gives 1. The sum is
        // made in 64 bits so that going past the 32-bit limit is noticed instead of wrapping.
        const std::int64_t next = last.isNull() ? 1 : last.toLongLong() + 1;
        if (next > std::numeric_limits<std::int32_t>::max())
            return fail(QStringLiteral("Overflow: no more tax types can be added."));
        id = std::int32_t(next);
        c.execute(QStringLiteral(R"(INSERT INTO TAXTYPE (ID, Name, "Value", Fixed, OnItem, Mode, LedgerSale,
                                    LedgerPurchase, TaxPayable) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?))"),
                  QVariantList{id} + columnValues(f));
        return true;
    });
    // id may already hold the new number when the insert or commit fails, so it is handed out only
    // after success.
    return added ? id : -1;
}

bool UpdateTaxType(std::int32_t id, const TaxTypeFields& f)
{
    if (blank(f.name))
        return fail(QStringLiteral("Invalid Name"));
    return guarded([&](Connection& c) {
        // The type's own row is left out of the search, so a save that keeps the name or changes
        // only its letter case is not taken for a duplicate.
        if (!c.scalar(QStringLiteral("SELECT ID FROM TAXTYPE WHERE Name = ? COLLATE NOCASE AND ID <> ? LIMIT 1"),
                      {f.name, id})
                 .isNull())
            return fail(QStringLiteral("Duplicate Entry"));
        const int n = c.execute(QStringLiteral(R"(UPDATE TAXTYPE SET Name = ?, "Value" = ?, Fixed = ?, OnItem = ?,
                                                  Mode = ?, LedgerSale = ?, LedgerPurchase = ?, TaxPayable = ?
                                                  WHERE ID = ?)"),
                                columnValues(f) + QVariantList{id});
        // An update that touches no row means the ID does not exist, and this is reported as a
        // refusal.
        return n == 1 || fail(noSuchTaxType(id));
    });
}

std::optional<TaxType> FindTaxType(const QString& name)
{
    // An unknown name and a failed read both give an empty result; only the failed read writes
    // ErrorText.
    try {
        return readOne(kByName, name);
    } catch (const std::exception& e) {
        ErrorText() = describe(e);
        return std::nullopt;
    }
}

std::optional<TaxType> GetTaxType(std::int32_t id)
{
    try {
        return readOne(kById, id);
    } catch (const std::exception& e) {
        ErrorText() = describe(e);
        return std::nullopt;
    }
}

std::int32_t GetTaxTypeId(const QString& name)
{
    const auto t = FindTaxType(name);
    // -1 stands for an unknown name and for a failed read alike.
    return t ? t->id : -1;
}

bool IsTaxPayable(const QString& name)
{
    const auto t = FindTaxType(name);
    // Only a stored 1 counts as payable; a missing value was read as 0 and so answers false.
    return t && t->taxPayable == 1;
}

std::vector<TaxType> AllTaxTypes() { return readRows(QStringLiteral("ORDER BY ID"), {}); }

QString GetTaxTypeName(std::int32_t id)
{
    const auto t = GetTaxType(id);
    return t ? t->name : QString();
}

std::optional<QString> TaxTypeInUse(std::int32_t id)
{
    Connection& c = db();
    const QVariant name = c.scalar(QStringLiteral("SELECT Name FROM TAXTYPE WHERE ID = ?"), {id});
    // One query covers both kinds of bill tax, the rows of single lines in Tax and those of whole
    // bills in OtherTax; items that carry the type are checked separately below.
    if (!c.scalar(QStringLiteral("SELECT 1 WHERE EXISTS (SELECT 1 FROM Tax WHERE ID = ?)"
                                 " OR EXISTS (SELECT 1 FROM OtherTax WHERE ID = ?)"),
                  {id, id})
             .isNull())
        return QStringLiteral("The tax type \"%1\" is used by stored bills and cannot be deleted.").arg(name.toString());
    if (!c.scalar(QStringLiteral("SELECT 1 FROM Item WHERE Tax = ? LIMIT 1"), {id}).isNull())
        return QStringLiteral("The tax type \"%1\" is the tax of an item and cannot be deleted.").arg(name.toString());
    return std::nullopt;
}

bool DeleteTaxType(std::int32_t id)
{
    return guarded([&](Connection& c) {
        // Checked inside the guard, so the answer and the delete belong to the same unit of work.
        if (const auto why = TaxTypeInUse(id))
            return fail(*why);
        return c.execute(QStringLiteral("DELETE FROM TAXTYPE WHERE ID = ?"), {id}) == 1 || fail(noSuchTaxType(id));
    });
}

// ----------------------------------------------------------------- tax rows

bool AddLineTax(std::int32_t tId, std::int32_t sn, const TaxRow& r)
{
    return writeRow(R"(INSERT INTO Tax (T_ID, ID, Amount, SN, Mode, Fixed, "Value") VALUES (?, ?, ?, ?, ?, ?, ?))",
                    {tId, r.taxTypeId, QVariant::fromValue(r.amount), sn, r.add, r.fixed, QVariant::fromValue(r.value)});
}

bool AddBillOtherTax(std::int32_t tId, const TaxRow& r)
{
    // SN is left to the store: the table's row key, rising as rows are added.
    return writeRow(R"(INSERT INTO OtherTax (T_ID, ID, Amount, Mode, Fixed, "Value") VALUES (?, ?, ?, ?, ?, ?))",
                    {tId, r.taxTypeId, QVariant::fromValue(r.amount), r.add, r.fixed, QVariant::fromValue(r.value)});
}

// With sn the tax belongs to one bill line and goes to Tax; without it, to the whole bill and
// OtherTax. The tax row and ledger line are kept or undone together.
BillTaxPosting PostBillTax(BillSide side, std::int32_t tId, std::optional<std::int32_t> sn, const BillTax& tax,
                           bool* postedToLedger)
{
    // Stands for every failure except an unknown name, which replaces it below; Posted is answered
    // only once the guard has committed.
    BillTaxPosting result = BillTaxPosting::Failed;
    bool ledgerLine = false;
    const bool posted = guarded([&](Connection&) {
        const auto type = readOne(kByName, tax.name);
        if (!type) {
            result = BillTaxPosting::UnknownTax;
            return fail(QStringLiteral("No tax type is named \"%1\".").arg(tax.name));
        }
        const TaxRow row{type->id, tax.amount, tax.add, tax.fixed, tax.value};
        // The row writer has already put its reason in ErrorText, so false is enough to undo the
        // whole posting.
        if (!(sn ? AddLineTax(tId, *sn, row) : AddBillOtherTax(tId, row)))
            return false;

        const bool saleSide = side == BillSide::Sale || side == BillSide::SaleReturn;
        const std::int32_t ledger = saleSide ? type->ledgerSale : type->ledgerPurchase;
        // A type without a ledger for this side still counts as posted: the tax row is kept and no
        // ledger line is reported.
        if (ledger < 1)
            return true;
        // Sales and purchase returns credit an added tax; the other two debit it.
        const bool creditsAdded = side == BillSide::Sale || side == BillSide::PurchaseReturn;
        // On a sale an added tax gives true == true, a credit, and a deducted one true == false, a
        // debit. On a purchase an added tax gives false == true, a debit, and a deducted one false
        // == false, a credit.
        const bool credit = creditsAdded == tax.add;
        // The sign is dropped because credit alone picks the side: an added sale tax of -5 is
        // still credited as 5.
        const Currency amount = tax.amount.abs();
        ledgerLine = true;
        return modAccount::AddLedgerEntry(ledger, type->name, credit ? Currency() : amount, credit ? amount : Currency(),
                                          tId) ||
               fail(QStringLiteral("The ledger line of the tax \"%1\" could not be written: %2")
                        .arg(type->name, modAccount::ErrorText()));
    });
    // ledgerLine is set before the entry is attempted, so it counts only together with posted; a
    // failed entry reports false.
    if (postedToLedger)
        *postedToLedger = posted && ledgerLine;
    return posted ? BillTaxPosting::Posted : result;
}

} // namespace korvana::modTax
