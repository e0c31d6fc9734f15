#pragma once
// The loading of a stored bill of any kind into its form for modification:
// the header from its transaction, voucher and detail rows, one item line per
// stock line (in line order) with its item attributes and, under it, its item
// taxes; the bill taxes after the last line; then the totals. Nothing is
// recomputed but the totals: taxes come back with their stored values.
#include "billdocument.h"

#include <QString>
#include <cstdint>

namespace korvana {

inline const QString kCheckBeforeModifying = QStringLiteral("Check Before modifying");

struct BillLoadResult {
    bool complete = false;
    // The first grid row after the rows filled: where entry goes on.
    int nextRow = 0;
    QString failure; // why the load stopped
    // What the window shows of a stopped load (OK button only): the failure,
    // and "Check Before modifying" on the line under it; empty for a load
    // that completed.
    QString message() const { return failure.isEmpty() ? QString() : failure + u'\r' + kCheckBeforeModifying; }
};

// Loads stored bill `tId` into `bill`, which then modifies it. A step that
// fails (no voucher row, no detail row or a ledger of it missing, a date
// outside the period, a stored value that must not be empty, an item with
// more than 30 attributes, the store's failure) ends the load with its
// failure, which the window shows (message()): what was filled stays in the
// form, and the form refuses to save over the stored bill. The load itself
// shows nothing. A type or
// batch that no longer exists is left out quietly, as are stock lines of
// deleted items and taxes of deleted tax types.
BillLoadResult LoadBillForModify(BillDocument& bill, std::int32_t tId);

} // namespace korvana
