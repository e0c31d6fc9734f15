#pragma once
// What the bill form reads from the open company, apart from the form: the
// entries of its lists, an item's units, a batch's expiry, the party
// information shown when the party box is left, and the number proposed for
// a new bill. Every read binds its values, so names with apostrophes are
// found like any other. A failing read throws DbError.
#include "entry/bills/billkind.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace korvana {

// The end marker of the three pick lists: picking it ends that kind of line.
inline const QString kEndMarker = QStringLiteral("<EOF>");

// The item list: the end marker and every item's name, in list-box order.
QStringList ItemListEntries();

// The two tax lists: the end marker and the names of the tax types offered
// on item lines (OnItem true) and on the whole bill (any other), in
// list-box order.
struct TaxListEntries {
    QStringList itemTaxes;
    QStringList billTaxes;
};
TaxListEntries ReadTaxListEntries();

// Every narration's name, in table order (the narration and the transport
// description offer the same names).
QStringList NarrationNames();
// The type box: an empty entry, then every sale type's (or purchase type's)
// name in table order.
QStringList TypeBoxEntries(bool saleSide);
// Every vehicle's name, in table order.
QStringList VehicleNames();

// One entry of a ledger box: the ledger's look-up name and its id.
struct LedgerEntry {
    QString name1;
    std::int32_t ledgerId = 0;
};
// The party box (an empty entry with id 0, then every ledger) and the
// account box (the ledgers of the kind's account group, after an empty
// entry where the kind has one), each in list-box order.
struct LedgerBoxes {
    std::vector<LedgerEntry> parties;
    QStringList accounts;
};
LedgerBoxes ReadLedgerBoxes(BillKind kind);

// The units an item can be entered in: its Unit and each alternative unit
// that is neither empty nor Null, as stored. Nothing when no item has the
// number.
std::optional<QStringList> ItemUnits(std::int32_t itemNo);

// The item number a grid cell names: a whole number of at most 32767 written
// with optional blanks and sign ("007", " 12 ", "12.0"); nothing for any
// other text (empty, words, fractions, out of range).
std::optional<std::int32_t> ItemNumberOfCell(const QString& text);

// The expiry of the item's batch of that name (letter case ignored); nothing
// when there is no such batch or it has no expiry.
std::optional<QDate> BatchExpiry(std::int32_t itemNo, const QString& batchName);

// What the form shows about a party when the party box is left.
struct PartyInfo {
    QString balance;   // lblOpeningBal: the balance on the bill date, "0.00 Dr" for none
    bool found = false;// a ledger has the name; the texts below are filled only then
    QString phone;     // "Phone " and the phone number
    QString address1;
    QString area;      // the area's name, "" for none
    QString group;     // the group's name, "-1" for none
    bool hasCst = false; // a VAT / CST number: the party buys on VAT invoices
};
PartyInfo ReadPartyInfo(const QString& party, const QDate& billDate);

} // namespace korvana
