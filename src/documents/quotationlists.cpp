/*
 * Reads the ledgers once to fill both choice lists, then sorts each, and looks up one party's
 * details by ledger id. Both reads go through the same connection and finish with their statement
 * before further work.
 */
#include "quotationlists.h"

#include "core/converters.h"
#include "entry/bills/billkind.h" // kAccountGroupSales
#include "entry/bills/form/listboxorder.h"
#include "masters/accounts/accountgroups.h"
#include "masters/accounts/areas.h"
#include "platform/db/dataenvironment.h"
#include "posting/balances.h"

#include <algorithm>

namespace korvana {

namespace {
Connection& db() { return DataEnv().Connection1(); }
}

QuotationLedgers ReadQuotationLedgers()
{
    QuotationLedgers out;
    out.parties.push_back({QString(), 0});
    // Nothing in the program writes a print name, so most ledgers show their name.
    auto st = db().prepare(QStringLiteral(
        "SELECT coalesce(nullif(PrintName, ''), Name, Name1), Ledger_ID, Group_ID FROM Ledger ORDER BY rowid"));
    st->bindAll({});
    while (st->step()) {
        const LedgerChoice c{NullToText(st->value(0)), std::int32_t(st->int64(1))};
        out.parties.push_back(c);
        // A sales ledger goes into both lists; a NULL group is ruled out before its number is
        // read.
        if (!st->isNull(2) && st->int64(2) == kAccountGroupSales)
            out.saleAccounts.push_back(c);
    }
    st->reset();
    const auto byText = [](const LedgerChoice& a, const LedgerChoice& b) { return ListBoxLess(a.text, b.text); };
    // A stable sort keeps entries with equal text in rowid order, with the empty entry ahead of
    // its equals.
    std::stable_sort(out.parties.begin(), out.parties.end(), byText);
    std::stable_sort(out.saleAccounts.begin(), out.saleAccounts.end(), byText);
    return out;
}

PartyInfo ReadQuotationParty(std::int32_t ledgerId, const QDate& date)
{
    PartyInfo info;
    // The balance is filled in even when no ledger row is found.
    info.balance = FormatDrCr(LedgerBalanceOn(db(), ledgerId, date));
    auto st = db().prepare(QStringLiteral("SELECT Phone, Address1, Area, Group_ID FROM Ledger WHERE Ledger_ID = ?"));
    st->bindAll({ledgerId});
    QVariant area, group;
    if (st->step()) {
        info.found = true;
        info.phone = QStringLiteral("Phone ") + NullToText(st->value(0));
        info.address = NullToText(st->value(1));
        // Area and group are copied out so that their names are looked up after the statement is
        // reset.
        area = st->value(2);
        group = st->value(3);
    }
    st->reset();
    if (info.found) {
        info.area = modArea::GetCityName(std::int32_t(NullToCurrency(area).wholeRupees()));
        info.group = modLedgerGroup::GetLedgerGroupName(group.isNull() ? -1 : group.toInt());
    }
    return info;
}

} // namespace korvana
