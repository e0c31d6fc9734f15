#include "account.h"

#include "core/converters.h"
#include "internal.h"
#include "platform/db/saveguard.h"

#include <limits>
#include <sqlite3.h>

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

// What the company file keeps of a ledger's lines (core/derivedtables.h):
// the debits and the credits of each day and of each month, apart. Every
// report sums them (a balance on a date, a trial balance, a statement's
// opening), so each kept sum, the ledger's sums over all its months and its
// balance must stay whole numbers within what an amount holds, its negative
// included: past it the engine turns an integer sum into an inexact float.
//
// True when they all do once (debit, credit) is added on `day` (ISO text;
// Null: the sums over all months alone) and the stored lines of the ledger
// that `excludedLines` names ("LD.rowid = ?2", "LD.T_ID = ?2", ?2 being
// `excluded`: the line or document being replaced) are taken out. The kept
// sums come from a few rows a year and the lines taken out from their index:
// a save never reads every line of a busy ledger. A kept sum that is already
// no whole number (as an earlier release could leave one) fits nothing.
bool keptTotalsFit(std::int32_t ledgerId, const QVariant& day, const char* excludedLines, qint64 excluded, Currency debit,
                   Currency credit)
{
    Connection& c = db();
    // A file opened before it had the kept sums (they are made when it is
    // opened) is judged by the sums of its lines.
    const auto has = [&](const char* table) {
        return sqlite3_table_column_metadata(c.handle(), "main", table, "Debit", nullptr, nullptr, nullptr, nullptr,
                                             nullptr) == SQLITE_OK;
    };
    const bool kept = has("LedgerDayTotal") && has("LedgerMonthTotal");
    const QString days = kept ? QStringLiteral("SELECT Date1, Debit, Credit FROM LedgerDayTotal WHERE Ledger_ID = ?1")
                              : QStringLiteral(R"(SELECT ifnull(T.Date1, '9999-12-31') AS Date1, sum(ifnull(LD.Debit, 0)) AS Debit,
                                                         sum(ifnull(LD.Credit, 0)) AS Credit
                                                  FROM Ledger_detail LD JOIN "Transaction" T ON T.T_ID = LD.T_ID
                                                  WHERE LD.Ledger_ID = ?1 GROUP BY 1)");
    const QString months = kept ? QStringLiteral("SELECT Date1, Debit, Credit FROM LedgerMonthTotal WHERE Ledger_ID = ?1")
                                : QStringLiteral("SELECT substr(Date1, 1, 7) || '-01' AS Date1, sum(Debit) AS Debit, "
                                                 "sum(Credit) AS Credit FROM Days GROUP BY 1");
    // Sums over all months are read in two parts (whole rupees and the rest)
    // so that reading them cannot overflow before they are judged. Each part
    // is a search of an index or a single row: nothing is gathered into a
    // work table, since every ledger line of every save passes here.
    const QString x = QStringLiteral(R"(SELECT ifnull(LD.Debit, 0) AS Debit, ifnull(LD.Credit, 0) AS Credit,
                                               ifnull(T.Date1, '9999-12-31') AS Day
                                        FROM Ledger_detail LD JOIN "Transaction" T ON T.T_ID = LD.T_ID
                                        WHERE LD.Ledger_ID = ?1 AND %1)")
                          .arg(QLatin1String(excludedLines));
    const bool none = qstrcmp(excludedLines, "0") == 0;
    auto st = c.prepare(QStringLiteral(R"(
        WITH Days AS NOT MATERIALIZED (%1), Months AS NOT MATERIALIZED (%2)
        SELECT D.Debit, D.Credit, M.Debit, M.Credit, W.DH, W.DL, W.CH, W.CL,
               X.DayDebit, X.DayCredit, X.MonthDebit, X.MonthCredit, X.Debit, X.Credit
        FROM (SELECT sum(Debit / 10000) AS DH, sum(Debit % 10000) AS DL, sum(Credit / 10000) AS CH, sum(Credit % 10000) AS CL
              FROM Months) W
        CROSS JOIN (%3) X
        LEFT JOIN Days D ON D.Date1 = ?3
        LEFT JOIN (SELECT Date1, Debit, Credit FROM Months WHERE Date1 = substr(?3, 1, 7) || '-01') M)")
                            .arg(days, months,
                                 none ? QStringLiteral("SELECT NULL AS DayDebit, NULL AS DayCredit, NULL AS MonthDebit, "
                                                       "NULL AS MonthCredit, NULL AS Debit, NULL AS Credit")
                                      : QStringLiteral(R"(SELECT sum(CASE WHEN Day = ?3 THEN Debit END) AS DayDebit,
                                                                 sum(CASE WHEN Day = ?3 THEN Credit END) AS DayCredit,
                                                                 sum(CASE WHEN substr(Day, 1, 7) = substr(?3, 1, 7) THEN Debit END) AS MonthDebit,
                                                                 sum(CASE WHEN substr(Day, 1, 7) = substr(?3, 1, 7) THEN Credit END) AS MonthCredit,
                                                                 sum(Debit) AS Debit, sum(Credit) AS Credit
                                                          FROM (%1))")
                                            .arg(x)));
    st->bindAll({ledgerId, excluded, day});
    __int128 v[14] = {};
    bool whole = st->step();
    for (int i = 0; whole && i < 14; ++i) {
        const QVariant x = st->value(i, ColumnKind::Plain);
        whole = x.isNull() || isIntegralVariant(x);
        v[i] = whole ? x.toLongLong() : 0;
    }
    st->reset();
    if (!whole)
        return false;
    constexpr __int128 kLimit = std::numeric_limits<std::int64_t>::max();
    const auto within = [&](__int128 x) { return x >= -kLimit && x <= kLimit; };
    const __int128 dr = debit.raw(), cr = credit.raw();
    const __int128 debits = v[4] * Currency::kScale + v[5] - v[12] + dr;
    const __int128 credits = v[6] * Currency::kScale + v[7] - v[13] + cr;
    bool fits = within(debits) && within(credits) && within(debits - credits);
    if (!day.isNull())
        fits = fits && within(v[0] - v[8] + dr) && within(v[1] - v[9] + cr) && within(v[2] - v[10] + dr) &&
               within(v[3] - v[11] + cr);
    return fits;
}

// Refuses (DbError) a line of (debit, credit) on a ledger that keptTotalsFit refuses.
void requireKeptTotalsFit(std::int32_t ledgerId, const QVariant& day, const char* excludedLines, qint64 excluded,
                          Currency debit, Currency credit)
{
    if (keptTotalsFit(ledgerId, day, excludedLines, excluded, debit, credit))
        return;
    const QVariant name = db().scalar(QStringLiteral("SELECT Name FROM Ledger WHERE Ledger_ID = ?"), {ledgerId});
    throw DbError(LedgerRangeMessage(name.isNull() ? QString::number(ledgerId) : name.toString()));
}

// The day a transaction's lines count on in the kept sums, as they store it.
QVariant keptDayOf(std::int32_t tId)
{
    return db().scalar(QStringLiteral(R"(SELECT ifnull(Date1, '9999-12-31') FROM "Transaction" WHERE T_ID = ?)"), {tId});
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

QString LedgerRangeMessage(const QString& ledgerName)
{
    return QStringLiteral("The amounts would take the balance of the ledger \"%1\" beyond the largest amount that can be "
                          "kept (%2); nothing was saved.")
        .arg(ledgerName, Currency::fromRaw(std::numeric_limits<std::int64_t>::max()).toString2());
}

// ------------------------------------------------------- ledger lines and vouchers

bool AddLedgerEntry(std::int32_t ledgerId, const QString& description, Currency debit, Currency credit,
                    std::int32_t tId)
{
    return reporting(ErrorText(), false, [&] {
        Connection& c = db();
        SaveGuard g(c);
        requireRow("Ledger", "Ledger_ID", ledgerId, QStringLiteral("ledger"));
        requireKeptTotalsFit(ledgerId, keptDayOf(tId), "0", 0, debit, credit);
        c.execute(QStringLiteral("INSERT INTO Ledger_detail (Ledger_ID, T_ID, Debit, Credit, Description) "
                                 "VALUES (?, ?, ?, ?, ?)"),
                  {ledgerId, tId, QVariant::fromValue(debit), QVariant::fromValue(credit), CutToWidth(description, 250)});
        g.commit();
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
        requireKeptTotalsFit(ledgerId, keptDayOf(tId), "LD.rowid = ?2", line.toLongLong(), debit, credit);
        c.execute(QStringLiteral("UPDATE Ledger_detail SET Ledger_ID = ?, Debit = ?, Credit = ?, Description = ? WHERE rowid = ?"),
                  {ledgerId, QVariant::fromValue(debit), QVariant::fromValue(credit), description, line});
        g.commit();
        return true;
    });
}

bool LedgerSumsFit(std::int32_t ledgerId, Currency debit, Currency credit, std::int32_t exceptTid)
{
    return keptTotalsFit(ledgerId, QVariant(), "LD.T_ID = ?2", exceptTid, debit, credit);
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
