#pragma once
// What the quotation window reads from the open company for its header: the
// party and sale-account lists, each entry with its ledger's id, and the
// party's details. Every read binds its values. A failing read throws DbError.
#include "posting/account.h" // PartyInfo

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

namespace korvana {

// One entry of a ledger list: the text shown and the ledger it stands for
// (0 for the empty entry).
struct LedgerChoice {
    QString text;
    std::int32_t ledgerId = 0;
};

// The party list (an empty entry, then every ledger) and the sale-account
// list (the ledgers of the sale-account group), in list-box order. A ledger
// shows its print name where it has one, else its name.
struct QuotationLedgers {
    std::vector<LedgerChoice> parties;
    std::vector<LedgerChoice> saleAccounts;
};
QuotationLedgers ReadQuotationLedgers();

// The party's details by its id: its balance on `date` ("0.00 Dr" for a
// ledger without lines up to then); for a ledger that exists also "Phone "
// and its phone, its first address line, its city's name and its group's
// name ("-1" for a group that does not exist).
PartyInfo ReadQuotationParty(std::int32_t ledgerId, const QDate& date);

} // namespace korvana
