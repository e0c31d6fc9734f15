/*
 * Checks what the ledger form holds, passes it to the posting engine, and reads ledgers back for
 * the form and the list. All of it works on the one connection that DataEnv() shares. A save runs
 * from checks on the text through parsed amounts to the stored ledger, and calls the engine last;
 * the engine's error text becomes the message. A delete makes its tests and both of its removals
 * under one SaveGuard and commits at the end, so an early return leaves the ledger in place.
 */
#include "ledgers.h"

#include "accountcommands.h"
#include "accountgroups.h"
#include "core/converters.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/saveguard.h"
#include "posting/account.h"
#include "posting/transaction.h"
#include "posting/voucher.h"

#include <QRegularExpression>

namespace korvana {

namespace {
Connection& db() { return DataEnv().Connection1(); }
} // namespace

const QStringList& LedgerTypeEntries()
{
    // The entries stand in the order of the LedgerTypeCode values 0, 1 and 2, so a position in the
    // list equals its code.
    static const QStringList e = {QStringLiteral("Within State"), QStringLiteral("OutSide State"),
                                  QStringLiteral("Importer/Exporter")};
    return e;
}

QStringList LedgerGroupNames()
{
    // IS NOT keeps a group whose GroupType is null; with <> the comparison would be null and the
    // group would drop out.
    return db().texts(QStringLiteral("SELECT Name FROM Group1 WHERE GroupType IS NOT 5 ORDER BY Name COLLATE NOCASE, Group_ID"));
}

std::vector<AreaChoice> AreaChoices()
{
    std::vector<AreaChoice> out;
    auto st = db().prepare(QStringLiteral("SELECT ID, Name FROM Area ORDER BY rowid"));
    st->bindAll({});
    // A row with a null ID gets -1, the id the form uses for its empty entry.
    while (st->step())
        out.push_back({st->isNull(0) ? -1 : std::int32_t(st->int64(0)), NullToText(st->value(1))});
    st->reset();
    return out;
}

std::optional<StoredLedger> LoadLedgerForEdit(std::int32_t ledgerId)
{
    // The LEFT JOIN keeps a ledger whose group row is gone, with a null GroupType. Columns are
    // read below by position, 0 to 21, so this list and those numbers must change together.
    auto st = db().prepare(QStringLiteral(
        R"(SELECT L.Name, L.Name1, L.Group_ID, L.Debit, L.Credit, L.Address1, L.Address2, L.Address3, L.Area, L.Pin,
                  L.Phone, L.Fax, L.Email, L.Contact, L.ITN, L.CST, L."Type", L.GroupAmount, L.Locked, L.Description,
                  L.Mandatory, G.GroupType
           FROM Ledger L LEFT JOIN Group1 G ON G.Group_ID = L.Group_ID WHERE L.Ledger_ID = ?)"));
    st->bindAll({ledgerId});
    if (!st->step()) {
        st->reset();
        return std::nullopt;
    }
    // Reads from the statement's current row, so it may be used only before the reset below.
    auto text = [&](int i) { return NullToText(st->value(i)); };
    StoredLedger s;
    LedgerForm& f = s.form;
    f.name = text(0);
    f.alias = text(1);
    const QVariant groupId = st->value(2);
    const Currency debit = NullToCurrency(st->value(3));
    const Currency credit = NullToCurrency(st->value(4));
    f.address1 = text(5);
    f.address2 = text(6);
    f.address3 = text(7);
    const QVariant areaId = st->value(8);
    f.pin = text(9);
    f.phone = text(10);
    f.fax = text(11);
    f.email = text(12);
    f.contact = text(13);
    f.itn = text(14);
    f.cst = text(15);
    f.type = std::int32_t(NullToCurrency(st->value(16)).wholeRupees());
    f.groupAmount = text(17);
    f.locked = NullToCurrency(st->value(18)).wholeRupees() != 0;
    f.notes = text(19);
    s.mandatory = st->value(20).toBool();
    // A null GroupType does not count as primary, in line with the filter in LedgerGroupNames.
    const bool primaryGroup = !st->isNull(21) && st->int64(21) == 5;
    // Everything needed has been copied out by now, so the statement is released before the group
    // is looked up.
    st->reset();

    // A stored debit of -250 opens as "Dr" with -250, and SaveLedger puts it back into the debit
    // with its sign. When both sides are 0 the form shows "Cr" with a zero amount.
    if (!debit.isZero()) {
        f.debitSide = true;
        f.openingAmount = debit.toPlainString();
    } else {
        f.debitSide = false;
        f.openingAmount = credit.toPlainString();
    }
    // The engine's look-ups give "-1" and "" for a missing group or area.
    const QString group = groupId.isNull() ? QStringLiteral("-1") : modAccount::GetGroupName(std::int32_t(groupId.toLongLong()));
    f.group = group == u"-1" ? QString() : group;
    // False both for a group that was not found and for a primary one, since the group box offers
    // neither.
    s.groupListed = !f.group.isEmpty() && !primaryGroup;
    f.areaId = areaId.isNull() ? -1 : std::int32_t(areaId.toLongLong());
    return s;
}

// A plain decimal goes to Currency::parse as text, without passing through a double. If nothing
// matches or parse gives no value, LeadingNumber reads the text instead. From "250.75 Dr" the
// pattern takes "250.75".
std::optional<Currency> LeadingAmount(const QString& text)
{
    static const QRegularExpression plain(QStringLiteral(R"(^\s*([+-]?(?:\d+\.?\d*|\.\d+))(?![eE][+-]?\d))"));
    try {
        const auto m = plain.match(text);
        if (m.hasMatch()) {
            QString number = m.captured(1);
            // The pattern accepts a point with no digits after it: "12." is captured whole and
            // parsed as "12".
            if (number.endsWith(u'.'))
                number.chop(1);
            if (auto c = Currency::parse(number))
                return c;
        }
        // An exponent or no number at all: the number as it is read elsewhere.
        return Currency::fromDouble(LeadingNumber(text));
    } catch (const std::exception&) {
        // A conversion that throws becomes an empty result, which SaveLedger reports at the
        // group-amount box.
        return std::nullopt;
    }
}

namespace {
LedgerSaveResult refuse(const QString& message, LedgerField focus) { return {false, -1, message, focus}; }

// The engine leaves a text with each refusal it knows of; a failure it leaves
// none for must still say something.
QString failureText(std::int32_t ledgerId, bool modify)
{
    const QString t = modTransaction::ErrorText();
    if (!t.isEmpty())
        return t;
    if (modify) {
        // The same command gives DeleteLedger the opening transaction; no row here means the
        // ledger has none. The end-of-data flag is read before the recordset is closed.
        Recordset& rs = DataEnv().run(QStringLiteral("GetTransactionID"), {ledgerId});
        const bool hasOpening = !rs.isEOF();
        rs.Close();
        if (!hasOpening)
            return QStringLiteral("The ledger has no opening entry and cannot be changed");
    }
    return QStringLiteral("The ledger could not be saved");
}
} // namespace

// The alias and the "0" filled in here stay in the form even when a later check refuses the save,
// so the caller should show the form's values again in either case.
LedgerSaveResult SaveLedger(LedgerForm& form, bool modify, std::int32_t ledgerId)
{
    if (form.name.trimmed().isEmpty())
        return refuse(kNameCantBeNullMessage, LedgerField::Name);
    if (form.alias.trimmed().isEmpty())
        form.alias = form.name;
    if (form.openingAmount.trimmed().isEmpty())
        form.openingAmount = QStringLiteral("0");
    else if (!IsNumericValue(form.openingAmount))
        return refuse(kNotANumeralMessage, LedgerField::OpeningBalance);
    if (form.group.isEmpty())
        return refuse(kSelectGroupMessage, LedgerField::Group);
    if (modify && ledgerId == kProfitTransferLedger)
        return refuse(kCantEditLedgerMessage, LedgerField::None);

    LedgerFields f;
    Currency amount;
    try {
        amount = NullToCurrency(form.openingAmount); // its sign stays, on the chosen side
    } catch (const CurrencyOverflow&) {
        return refuse(QStringLiteral("Opening Balance is too large"), LedgerField::OpeningBalance);
    }
    // One side takes the amount and the other is zero: "-500" on the "Cr" side gives debit 0 and
    // credit -500.
    f.debit = form.debitSide ? amount : Currency();
    f.credit = form.debitSide ? Currency() : amount;
    // Unlike the opening balance, this text is not tested for being a number; without one it
    // counts as 0.
    const auto groupAmount = LeadingAmount(form.groupAmount);
    if (!groupAmount)
        return refuse(QStringLiteral("Amount To be used for group entry is too large"), LedgerField::GroupAmount);
    f.groupAmount = *groupAmount;
    f.name = form.name.trimmed();
    f.name1 = form.alias;
    f.address1 = form.address1;
    f.address2 = form.address2;
    f.address3 = form.address3;
    f.pin = form.pin;
    f.phone = form.phone;
    f.fax = form.fax;
    f.email = form.email;
    f.description = form.notes;
    f.cst = form.cst;
    f.contact = form.contact;
    f.itn = form.itn;
    f.type = form.type;
    f.locked = form.locked ? 1 : 0;

    QString group = form.group;
    try {
        if (modify) {
            // The group is taken from the stored row, not from the form, so a reserved ledger
            // cannot be moved by what the caller passes in.
            const auto stored = LoadLedgerForEdit(ledgerId);
            if (!stored)
                return refuse(QStringLiteral("The ledger no longer exists"), LedgerField::None);
            // A reserved ledger stays in its group whatever the form says.
            if (stored->groupLocked())
                group = stored->form.group;
        }
    } catch (const DbError& e) {
        return refuse(e.text(), LedgerField::None);
    }
    // Tested after the reserved ledger's group has been put in, so it is the name about to be
    // written that must exist.
    if (modAccount::GetGroupIdByName(group) == -1)
        return refuse(kSelectGroupMessage, LedgerField::Group);

    // The engine's error text is shared and outlives a call; without clearing it, failureText
    // could show the reason of an earlier refusal.
    modTransaction::ErrorText().clear();
    if (modify) {
        if (!modTransaction::UpdateLedgerWithOpeningInArea(ledgerId, f, group, form.areaId))
            return refuse(failureText(ledgerId, true), LedgerField::Name);
        return {true, ledgerId, kLedgerModifiedMessage, LedgerField::None};
    }
    const std::int32_t id = modTransaction::AddLedgerWithOpeningInArea(f, group, form.areaId);
    if (id == -1)
        return refuse(failureText(-1, false), LedgerField::Name);
    return {true, id, kLedgerCreatedMessage, LedgerField::None};
}

// ------------------------------------------------------------ the ledger list

PagedQuerySpec LedgerListQuery()
{
    PagedQuerySpec s;
    // The collation sits on the column itself because LoadLedgerRows wraps this query and names
    // none when it sorts by Name.
    s.sql = QStringLiteral("SELECT Ledger_ID, Name COLLATE NOCASE AS Name, Phone, CST, ITN, Address1, Address2, Address3 FROM Ledger");
    s.order = {{QStringLiteral("Ledger_ID"), true}};
    s.unique = {QStringLiteral("Ledger_ID")};
    return s;
}

std::vector<LedgerRow> LoadLedgerRows(bool byName)
{
    std::vector<LedgerRow> rows;
    // With byName, "Shop" and "SHOP" compare equal and the id decides between them, so their order
    // is the same at each load.
    auto st = db().prepare(QStringLiteral("SELECT * FROM (%1) ").arg(LedgerListQuery().sql) +
                           (byName ? QStringLiteral("ORDER BY Name, Ledger_ID") : QStringLiteral("ORDER BY Ledger_ID")));
    st->bindAll({});
    while (st->step()) {
        auto text = [&](int i) { return NullToText(st->value(i)); };
        // The values follow the column order of LedgerListQuery, so CST lands in vat and ITN in
        // pan.
        rows.push_back({std::int32_t(st->int64(0)), text(1), text(2), text(3), text(4), text(5), text(6), text(7)});
    }
    st->reset();
    return rows;
}

// ---------------------------------------------------------------- deleting

namespace {
using Outcome = LedgerDeleteResult::Outcome;

LedgerDeleteResult refused(const QString& why = {})
{
    // The reason goes on a second line under the fixed sentence; without one the sentence stands
    // alone.
    return {Outcome::Refused, why.isEmpty() ? kCantDeleteAccountMessage : kCantDeleteAccountMessage + u'\n' + why};
}

// Why something else still names the ledger, or "" when nothing does.
QString namedBy(Connection& c, std::int32_t id)
{
    // The first use found is the one reported; of several tax types it is the one with the lowest
    // ID.
    const QVariant tax = c.scalar(
        QStringLiteral("SELECT Name FROM TAXTYPE WHERE LedgerSale = ?1 OR LedgerPurchase = ?1 ORDER BY ID LIMIT 1"), {id});
    if (!tax.isNull())
        return QStringLiteral("The tax type \"%1\" posts to it.").arg(tax.toString());
    // Settings are stored as text, so the id is compared as text after trimming: " 12 " matches
    // ledger 12, "012" does not.
    const QVariant setting = c.scalar(
        QStringLiteral(R"(SELECT Name FROM GenVar WHERE Name IN ('SurchargeAccount', 'RoundOffAccount') COLLATE NOCASE
                          AND trim("Value") = CAST(?1 AS TEXT) LIMIT 1)"),
        {id});
    if (!setting.isNull())
        return setting.toString().compare(QLatin1String("SurchargeAccount"), Qt::CaseInsensitive) == 0
                   ? QStringLiteral("It is the surcharge account of the settings.")
                   : QStringLiteral("It is the round-off account of the settings.");
    // Documents that name a party without a ledger line of it (quotations,
    // repair requests) keep it as well.
    const QVariant document = c.scalar(QStringLiteral(
        R"(SELECT 1 WHERE EXISTS (SELECT 1 FROM SaleDetail WHERE DrID = ?1 OR CrID = ?1)
                       OR EXISTS (SELECT 1 FROM PurchaseDetail WHERE DrID = ?1 OR CrID = ?1)
                       OR EXISTS (SELECT 1 FROM SaleRtnDetail WHERE DrID = ?1 OR CrID = ?1)
                       OR EXISTS (SELECT 1 FROM PurchaseRtnDetail WHERE DrID = ?1 OR CrID = ?1)
                       OR EXISTS (SELECT 1 FROM RR_CR WHERE Ledger_ID = ?1)
                       OR EXISTS (SELECT 1 FROM RR_SR WHERE Ledger_ID = ?1)
                       OR EXISTS (SELECT 1 FROM BankTrans WHERE Ledger_ID = ?1))"),
        {id});
    // The query gives a single 1 when at least one of the tables names the ledger and no row
    // otherwise, which arrives here as null.
    if (!document.isNull())
        return QStringLiteral("A document names it.");
    return {};
}
} // namespace

LedgerDeleteResult DeleteLedger(std::int32_t ledgerId)
{
    try {
        Connection& c = db();
        // Stands before the first test, so the checks and the deletes belong to the same
        // transaction.
        SaveGuard guard(c);
        const QVariant mandatory = c.scalar(QStringLiteral("SELECT coalesce(Mandatory, 0) FROM Ledger WHERE Ledger_ID = ?"),
                                            {ledgerId});
        // coalesce turns a null Mandatory into 0, so a null here can only mean that there is no
        // such ledger.
        if (mandatory.isNull())
            return {Outcome::Failed, kCantDeleteInternalMessage};
        if (mandatory.toLongLong() != 0)
            return refused();
        RegisterAccountCommands();
        Recordset& count = DataEnv().run(QStringLiteral("CountLedgerEntries"), {ledgerId});
        const qint64 lines = count.value(u"Num").toLongLong();
        count.Close();
        // One line is the opening entry itself. A count of 0 passes this test and is settled by
        // the search for the opening entry below.
        if (lines >= 2)
            return refused();
        if (const QString why = namedBy(c, ledgerId); !why.isEmpty())
            return refused(why);
        Recordset& opening = DataEnv().run(QStringLiteral("GetTransactionID"), {ledgerId});
        // The id is copied out before the recordset is closed.
        const QVariant tid = opening.isEOF() ? QVariant() : opening.value(u"tid");
        opening.Close();
        if (tid.isNull())
            return {Outcome::Failed, kCantDeleteInternalMessage};
        // The opening entry goes with all its lines: they must be this ledger's only.
        const qint64 others = c.scalar(QStringLiteral("SELECT count(*) FROM Ledger_detail WHERE T_ID = ? AND Ledger_ID <> ?"),
                                       {tid, ledgerId})
                                  .toLongLong();
        // If the opening transaction also holds a line of ledger 30 while 12 is being deleted, the
        // count is 1 and the delete stops, as it would remove part of ledger 30's balance.
        if (others != 0)
            return {Outcome::Failed, kCantDeleteInternalMessage};
        // The entry goes before the ledger row, so at no point does one of its lines name a ledger
        // that is gone.
        if (!modVoucher::DeleteTransaction(std::int32_t(tid.toLongLong())))
            return {Outcome::Failed, kCantDeleteInternalMessage};
        // Exactly one row must go; any other count returns before the commit.
        if (c.execute(QStringLiteral("DELETE FROM Ledger WHERE Ledger_ID = ?"), {ledgerId}) != 1)
            return {Outcome::Failed, kCantDeleteInternalMessage};
        guard.commit();
    } catch (const std::exception&) {
        return {Outcome::Failed, kCantDeleteInternalMessage};
    }
    // These shared recordsets may still hold the deleted rows, so they are closed once the delete
    // is committed. A command that is not registered is passed over.
    for (const char* command : {"tblLedger", "tblLedger_Detail"})
        if (DataEnv().hasCommand(QString::fromLatin1(command)))
            DataEnv().rs(QString::fromLatin1(command)).Close();
    return {Outcome::Deleted, {}};
}

} // namespace korvana
