#include "billformdata.h"

#include "core/converters.h"
#include "listboxorder.h"
#include "platform/db/dataenvironment.h"
#include "posting/account.h"
#include "posting/balances.h"

#include <cmath>

namespace korvana {

namespace {

Connection& db() { return DataEnv().Connection1(); }

// The first column of every row of `sql`, Null read as "".
QStringList column(const QString& sql, const QVariantList& params = {})
{
    QStringList out;
    auto st = db().prepare(sql);
    st->bindAll(params);
    while (st->step())
        out << NullToText(st->value(0));
    st->reset();
    return out;
}

QStringList withEndMarker(QStringList names)
{
    names << kEndMarker;
    return ListBoxSorted(std::move(names));
}

} // namespace

QStringList ItemListEntries()
{
    return withEndMarker(column(QStringLiteral("SELECT Name FROM Item ORDER BY rowid")));
}

TaxListEntries ReadTaxListEntries()
{
    QStringList onItem, onBill;
    auto st = db().prepare(QStringLiteral("SELECT Name, coalesce(OnItem, 0) FROM TAXTYPE ORDER BY rowid"));
    st->bindAll({});
    while (st->step())
        (st->int64(1) != 0 ? onItem : onBill) << NullToText(st->value(0));
    st->reset();
    return {withEndMarker(onItem), withEndMarker(onBill)};
}

QStringList NarrationNames() { return column(QStringLiteral("SELECT Name FROM Narration ORDER BY rowid")); }

QStringList TypeBoxEntries(bool saleSide)
{
    QStringList out{QString()};
    out << column(saleSide ? QStringLiteral("SELECT Name FROM SaleType ORDER BY rowid")
                           : QStringLiteral("SELECT Name FROM PurchaseType ORDER BY rowid"));
    return out;
}

QStringList VehicleNames() { return column(QStringLiteral("SELECT Name FROM Vehicle ORDER BY rowid")); }

LedgerBoxes ReadLedgerBoxes(BillKind kind)
{
    const BillFormTraits& f = Traits(kind).form();
    const int accountGroup = f.saleSide ? kAccountGroupSales : kAccountGroupPurchases;
    LedgerBoxes out;
    out.parties.push_back({QString(), 0});
    if (f.emptyAccountEntry)
        out.accounts << QString();
    auto st = db().prepare(QStringLiteral("SELECT Name1, Ledger_ID, Group_ID FROM Ledger ORDER BY rowid"));
    st->bindAll({});
    while (st->step()) {
        const QString name1 = NullToText(st->value(0));
        out.parties.push_back({name1, std::int32_t(st->int64(1))});
        if (!st->isNull(2) && st->int64(2) == accountGroup)
            out.accounts << name1;
    }
    st->reset();
    std::stable_sort(out.parties.begin(), out.parties.end(),
                     [](const LedgerEntry& a, const LedgerEntry& b) { return ListBoxLess(a.name1, b.name1); });
    out.accounts = ListBoxSorted(out.accounts);
    return out;
}

std::optional<QStringList> ItemUnits(std::int32_t itemNo)
{
    auto st = db().prepare(QStringLiteral("SELECT Unit, AltUnit1, AltUnit2, AltUnit3 FROM Item WHERE Item_No = ?"));
    st->bindAll({itemNo});
    std::optional<QStringList> out;
    if (st->step()) {
        // The main unit as it is; each alternative unit by itself, when it has a name.
        out = QStringList{NullToText(st->value(0))};
        for (int i = 1; i <= 3; ++i)
            if (const QString alt = NullToText(st->value(i)); !alt.isEmpty())
                *out << alt;
    }
    st->reset();
    return out;
}

std::optional<std::int32_t> ItemNumberOfCell(const QString& text)
{
    if (!IsNumericValue(text))
        return std::nullopt;
    const double d = NumberFromText(text);
    if (!std::isfinite(d) || d != std::floor(d) || d < 1 || d > 32767)
        return std::nullopt;
    return std::int32_t(d);
}

std::optional<QDate> BatchExpiry(std::int32_t itemNo, const QString& batchName)
{
    auto st = db().prepare(
        QStringLiteral("SELECT Expiry FROM Batch WHERE ItemId = ? AND Name = ? COLLATE NOCASE ORDER BY rowid LIMIT 1"));
    st->bindAll({itemNo, batchName});
    std::optional<QDate> out;
    if (st->step() && !st->isNull(0)) {
        const QVariant v = st->value(0);
        const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
        if (d.isValid())
            out = d;
    }
    st->reset();
    return out;
}

PartyInfo ReadPartyInfo(const QString& party, const QDate& billDate)
{
    PartyInfo info;
    auto st = db().prepare(QStringLiteral(
        "SELECT Ledger_ID, Phone, Address1, Area, Group_ID, CST FROM Ledger WHERE Name1 = ? COLLATE NOCASE ORDER BY rowid LIMIT 1"));
    st->bindAll({party});
    std::int32_t id = -1, area = -1, group = -1;
    if (st->step()) {
        info.found = true;
        id = std::int32_t(st->int64(0));
        info.phone = QStringLiteral("Phone ") + NullToText(st->value(1));
        info.address1 = NullToText(st->value(2));
        area = st->isNull(3) ? -1 : std::int32_t(st->int64(3));
        group = st->isNull(4) ? -1 : std::int32_t(st->int64(4));
        info.hasCst = !NullToText(st->value(5)).isEmpty();
    }
    st->reset();
    // A party no ledger has, or one without lines up to the date, stands at nothing.
    info.balance = FormatDrCr(id > 0 ? LedgerBalanceOn(db(), id, billDate) : Currency());
    if (info.found) {
        info.area = modAccount::GetAreaName(area);
        info.group = modAccount::GetGroupName(group);
    }
    return info;
}

} // namespace korvana
