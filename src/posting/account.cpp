#include "account.h"

#include "core/converters.h"
#include "internal.h"
#include "platform/db/saveguard.h"

namespace korvana::modAccount {

using namespace posting_detail;

namespace {
struct AccountModule {
    QString ErrorText;
};
AccountModule& module()
{
    static AccountModule m;
    return m;
}

// GroupType and the Type word of a group kind (the position in the type list).
QString kindWord(std::int32_t kind)
{
    switch (kind) {
    case 0: return QStringLiteral("Liability");
    case 1: return QStringLiteral("Assets");
    case 2: return QStringLiteral("Expenses");
    case 3: return QStringLiteral("Income");
    default: return {};
    }
}

// The ledger's sums of debits and credits with (debit, credit) added, the
// stored lines that `excludedLines` names apart ("rowid = ?2" or "T_ID = ?2",
// ?2 being `excluded`); false when they or the balance pass what an amount can hold:
// every later sum over its lines (statements, the year-end carry-forward)
// must stay exact.
bool sumsFit(std::int32_t ledgerId, const char* excludedLines, qint64 excluded, Currency debit, Currency credit)
{
    // The ledger's whole sums come from its kept month totals (a few rows a
    // year), less the lines being replaced, which their index finds: a save
    // never reads every line of a busy ledger.
    auto st = db().prepare(QStringLiteral("SELECT (SELECT IFNULL(sum(Debit), 0) FROM LedgerMonthTotal WHERE Ledger_ID = ?1) - "
                                          "(SELECT IFNULL(sum(Debit), 0) FROM Ledger_detail WHERE Ledger_ID = ?1 AND %1), "
                                          "(SELECT IFNULL(sum(Credit), 0) FROM LedgerMonthTotal WHERE Ledger_ID = ?1) - "
                                          "(SELECT IFNULL(sum(Credit), 0) FROM Ledger_detail WHERE Ledger_ID = ?1 AND %1)")
                               .arg(QLatin1String(excludedLines)));
    st->bindAll({ledgerId, excluded});
    std::int64_t debits = 0, credits = 0;
    if (st->step()) {
        debits = st->int64(0);
        credits = st->int64(1);
    }
    st->reset();
    try {
        const Currency d = Currency::fromRaw(debits) + debit;
        const Currency c = Currency::fromRaw(credits) + credit;
        (void)(d - c);
        return true;
    } catch (const CurrencyOverflow&) {
        return false;
    }
}

// Refuses a line of (debit, credit) on a ledger in place of its line `replacedRow`.
void requireBalanceFits(std::int32_t ledgerId, std::int64_t replacedRow, Currency debit, Currency credit)
{
    if (!sumsFit(ledgerId, "rowid = ?2", replacedRow, debit, credit))
        throw DbError(QStringLiteral("The amount would take the balance of ledger %1 beyond the largest amount that can be "
                                     "kept; nothing was saved.")
                          .arg(ledgerId));
}

QVariantList ledgerValues(const LedgerFields& f)
{
    return {f.address1, f.address2, f.address3, f.phone, f.pin, f.fax, f.email, f.cst, f.name1};
}

// The Name of the row whose `keyColumn` holds `key`; `missing` when none, when
// it is Null or when the read fails (these look-ups leave no failure text).
QString nameOf(const char* command, QStringView keyColumn, std::int32_t key, const QString& missing)
{
    try {
        const auto v = lookUp(command, keyColumn, key, u"Name");
        return v && !v->isNull() ? v->toString() : missing;
    } catch (const std::exception&) {
        return missing;
    }
}
} // namespace

QString& ErrorText() { return module().ErrorText; }

// ------------------------------------------------------- ledger lines and vouchers

bool AddLedgerEntry(std::int32_t ledgerId, const QString& description, Currency debit, Currency credit,
                    std::int32_t tId)
{
    return reporting(ErrorText(), false, [&] {
        Connection& c = db();
        SaveGuard g(c);
        requireRow("Ledger", "Ledger_ID", ledgerId, QStringLiteral("ledger"));
        c.execute(QStringLiteral("INSERT INTO Ledger_detail (Ledger_ID, T_ID, Debit, Credit, Description) "
                                 "VALUES (?, ?, ?, ?, ?)"),
                  {ledgerId, tId, QVariant::fromValue(debit), QVariant::fromValue(credit), CutToWidth(description, 250)});
        g.commit();
        forget({"tblLedger_Detail"});
        return true;
    });
}

bool AddVoucherRow(const QString& description, std::int32_t tId, Currency amount, std::int32_t vNo)
{
    return reporting(ErrorText(), false, [&] {
        Connection& c = db();
        SaveGuard g(c);
        c.execute(QStringLiteral(R"(INSERT INTO Voucher (T_ID, "Desc", Amount, VNo) VALUES (?, ?, ?, ?))"),
                  {tId, CutToWidth(description, 250), QVariant::fromValue(amount), vNo});
        g.commit();
        forget({"tblVoucher"});
        return true;
    });
}

bool UpdateLedgerEntryByTransaction(std::int32_t ledgerId, const QString& description, Currency debit,
                                    Currency credit, std::int32_t tId)
{
    return reporting(ErrorText(), false, [&] {
        Connection& c = db();
        SaveGuard g(c);
        requireRow("Ledger", "Ledger_ID", ledgerId, QStringLiteral("ledger"));
        const QVariant line = c.scalar(QStringLiteral("SELECT min(rowid) FROM Ledger_detail WHERE T_ID = ?"), {tId});
        if (line.isNull())
            throw DbError(noCurrentRecord());
        requireBalanceFits(ledgerId, line.toLongLong(), debit, credit);
        c.execute(QStringLiteral("UPDATE Ledger_detail SET Ledger_ID = ?, Debit = ?, Credit = ?, Description = ? WHERE rowid = ?"),
                  {ledgerId, QVariant::fromValue(debit), QVariant::fromValue(credit), description, line});
        g.commit();
        forget({"tblLedger_Detail"});
        return true;
    });
}

bool LedgerSumsFit(std::int32_t ledgerId, Currency debit, Currency credit, std::int32_t exceptTid)
{
    return sumsFit(ledgerId, "T_ID = ?2", exceptTid, debit, credit);
}

bool SetLedgerOpeningBalance(std::int32_t ledgerId, Currency amount)
{
    return reporting(ErrorText(), false, [&] {
        const OpeningSides sides = openingSides(amount);
        Connection& c = db();
        SaveGuard g(c);
        const int n = c.execute(QStringLiteral("UPDATE Ledger SET Debit = ?, Credit = ? WHERE Ledger_ID = ?"),
                                {QVariant::fromValue(sides.debit), QVariant::fromValue(sides.credit), ledgerId});
        requireOneRowChanged(n);
        g.commit();
        forget({"tblLedger"});
        return true;
    });
}

// ------------------------------------------------------------------ ledger records

std::int32_t AddLedgerRecord(const LedgerFields& f, std::int32_t groupId, std::int32_t areaId)
{
    return reporting(ErrorText(), -1, [&] {
        requireName(f.name, QStringLiteral("ledger"));
        requireName(f.name1, QStringLiteral("ledger's look-up"));
        Connection& c = db();
        SaveGuard g(c);
        const std::int32_t newId = nextKey(QStringLiteral("SELECT max(Ledger_ID) FROM Ledger"), kMax16,
                                           QStringLiteral("ledger"));
        if (!c.scalar(QStringLiteral("SELECT Ledger_ID FROM Ledger WHERE Name1 = ? COLLATE NOCASE LIMIT 1"), {f.name1})
                 .isNull()) {
            ErrorText() = QStringLiteral("Duplicate Name");
            return -1;
        }
        QVariantList v{f.name, f.description, QVariant::fromValue(f.debit), QVariant::fromValue(f.credit), groupId, newId};
        v << ledgerValues(f);
        v << areaId << f.contact << f.itn << QVariant::fromValue(f.groupAmount) << f.type << f.locked;
        c.execute(QStringLiteral(R"(INSERT INTO Ledger (Name, Description, Debit, Credit, Group_ID, Ledger_ID,
                                        Address1, Address2, Address3, Phone, Pin, Fax, Email, CST, Name1,
                                        Area, Contact, ITN, GroupAmount, "Type", Locked, Mandatory)
                                    VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0))"),
                  v);
        g.commit();
        forget({"tblLedger"});
        return newId;
    });
}

bool UpdateLedgerRecord(std::int32_t ledgerId, const LedgerFields& f, std::int32_t groupId, std::int32_t areaId)
{
    return reporting(ErrorText(), false, [&] {
        requireName(f.name, QStringLiteral("ledger"));
        requireName(f.name1, QStringLiteral("ledger's look-up"));
        Connection& c = db();
        SaveGuard g(c);
        if (!c.scalar(QStringLiteral("SELECT Ledger_ID FROM Ledger WHERE Name1 = ? COLLATE NOCASE AND Ledger_ID <> ? LIMIT 1"),
                      {f.name1, ledgerId})
                 .isNull()) {
            ErrorText() = QStringLiteral("Duplicate Name");
            return false;
        }
        QVariantList v{f.name, f.description, QVariant::fromValue(f.debit), QVariant::fromValue(f.credit), groupId};
        v << ledgerValues(f);
        v << areaId << f.contact << f.itn << QVariant::fromValue(f.groupAmount) << f.type << f.locked << ledgerId;
        const int n = c.execute(QStringLiteral(R"(UPDATE Ledger SET Name = ?, Description = ?, Debit = ?, Credit = ?,
                                        Group_ID = ?, Address1 = ?, Address2 = ?, Address3 = ?, Phone = ?, Pin = ?,
                                        Fax = ?, Email = ?, CST = ?, Name1 = ?, Area = ?, Contact = ?, ITN = ?,
                                        GroupAmount = ?, "Type" = ?, Locked = ?
                                    WHERE Ledger_ID = ?)"),
                                v);
        requireOneRowChanged(n);
        g.commit();
        forget({"tblLedger"});
        return true;
    });
}

// ------------------------------------------------------------------- group records

std::int32_t AddGroupRecord(const QString& name, const QString& description, std::int32_t kind, std::int32_t priority)
{
    return reporting(ErrorText(), -1, [&] {
        requireName(name, QStringLiteral("group"));
        Connection& c = db();
        SaveGuard g(c);
        // The template always brings its groups; an empty table is not a state
        // a company can be in, and is refused like a missing row.
        if (c.scalar(QStringLiteral("SELECT max(Group_ID) FROM Group1")).isNull())
            throw DbError(noCurrentRecord());
        const std::int32_t newId = nextKey(QStringLiteral("SELECT max(Group_ID) FROM Group1"), kMax16,
                                           QStringLiteral("group"));
        if (!c.scalar(QStringLiteral("SELECT Group_ID FROM Group1 WHERE Name = ? COLLATE NOCASE LIMIT 1"), {name}).isNull()) {
            ErrorText() = QStringLiteral("Duplicate Name");
            return -1;
        }
        const QString word = kindWord(kind);
        c.execute(QStringLiteral(R"(INSERT INTO Group1 (Name, Description, Group_ID, GroupType, Priority, "Type")
                                    VALUES (?, ?, ?, ?, ?, ?))"),
                  {name, description, newId, kind + 1, priority, word.isNull() ? QVariant() : QVariant(word)});
        g.commit();
        forget({"tblGroup"});
        return newId;
    });
}

bool UpdateGroupRecord(std::int32_t groupId, const QString& name, const QString& description, std::int32_t kind,
                       std::int32_t priority)
{
    return reporting(ErrorText(), false, [&] {
        requireName(name, QStringLiteral("group"));
        Connection& c = db();
        SaveGuard g(c);
        if (!c.scalar(QStringLiteral("SELECT Group_ID FROM Group1 WHERE Name = ? COLLATE NOCASE AND Group_ID <> ? LIMIT 1"),
                      {name, groupId})
                 .isNull()) {
            ErrorText() = QStringLiteral("Duplicate Name");
            return false;
        }
        const QString word = kindWord(kind);
        int n;
        if (word.isNull()) // a kind outside the list keeps the stored word
            n = c.execute(QStringLiteral("UPDATE Group1 SET Name = ?, Description = ?, GroupType = ?, Priority = ? "
                                         "WHERE Group_ID = ?"),
                          {name, description, kind + 1, priority, groupId});
        else
            n = c.execute(QStringLiteral(R"(UPDATE Group1 SET Name = ?, Description = ?, GroupType = ?, Priority = ?,
                                            "Type" = ? WHERE Group_ID = ?)"),
                          {name, description, kind + 1, priority, word, groupId});
        requireOneRowChanged(n);
        g.commit();
        forget({"tblGroup"});
        return true;
    });
}

// ------------------------------------------------------------------------ look-ups

std::int32_t GetLedgerIdByName(const QString& name1) { return idOf("tblLedger", u"Name1", name1, u"Ledger_ID"); }
QString GetLedgerName(std::int32_t ledgerId) { return nameOf("tblLedger", u"Ledger_ID", ledgerId, QStringLiteral("-1")); }

std::int32_t GetGroupIdByName(const QString& name) { return idOf("tblGroup", u"Name", name, u"Group_ID"); }
QString GetGroupName(std::int32_t groupId) { return nameOf("tblGroup", u"Group_ID", groupId, QStringLiteral("-1")); }

std::int32_t GetAreaId(const QString& name) { return idOf("tblArea", u"Name", name, u"ID"); }
QString GetAreaName(std::int32_t areaId) { return nameOf("tblArea", u"ID", areaId, QString()); }

std::int32_t GetInterestLedgerId(const QString& name) { return idOf("tblMLedger", u"Name", name, u"ID"); }

bool IsLedgerLocked(std::int32_t ledgerId)
{
    // A lock test that cannot tell must not let the document through.
    return reporting(ErrorText(), true, [&] {
        const QVariant v = db().scalar(QStringLiteral("SELECT Locked FROM Ledger WHERE Ledger_ID = ?"), {ledgerId});
        return NullToCurrency(v) == Currency::fromRupees(1);
    });
}

} // namespace korvana::modAccount
