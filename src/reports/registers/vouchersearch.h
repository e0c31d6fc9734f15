#pragma once
// The voucher search: documents that have a voucher row and at least one
// ledger line (vouchers, bills, account-only bills; never production,
// consumption or opening entries), found by type, days, voucher number and
// by one ledger line that meets the ledger, amount and text conditions
// together. Every value is bound; the text is matched literally.
#include "platform/currency.h"
#include "platform/db/pagedmodel.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

namespace korvana {

struct VoucherSearch {
    enum class Range { All, Specified, Between };

    std::int32_t transType = 0;           // 0: every type
    std::optional<std::int32_t> ledgerId; // the line's ledger
    // Found inside the line's description or the document's narration (as
    // LIKE compares: ASCII letters in either case); blanks around it are
    // ignored; an empty text is no condition.
    QString text;
    std::optional<QDate> from, to; // the days, both included; none: every day
    Range number = Range::All;     // the voucher number: one, or from..to
    double numberFrom = 0, numberTo = 0;
    Range amount = Range::All; // the line's debit or credit: one amount, or from..to
    Currency amountFrom, amountTo;
};

// The documents found, by date and then in the order saved: VType (the
// transaction type's code), Date, VNo and Name (the document's primary
// ledger, as the voucher summary names it); T_ID read, not listed.
PagedQuerySpec VoucherSearchRows(const VoucherSearch& search);

// A LIKE pattern (escape character '\') that finds `text` anywhere, its own
// '%', '_' and '\' taken as themselves.
QString ContainsPattern(const QString& text);

} // namespace korvana
