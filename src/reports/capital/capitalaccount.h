#pragma once
// The capital account of a period: one row per ledger of the capital group
// (group 3), by Ledger_ID, in the work table CapitalAccount:
//
//   Name      the ledger's name
//   OpenBal   credits less debits of its lines dated before From
//   Addition  its credits dated From to To, both days included
//   Withdraw  its debits of the same days
//   Balance   OpenBal + Addition - Withdraw
//
// Every capital ledger is listed, one without lines with 0 throughout. The
// sums come from the kept ledger totals (posting/balances.h) in one INSERT ...
// SELECT; the opening entries (1 January 1901) count before any later From.
#include "platform/currency.h"
#include "reports/statements/statementprints.h"
#include "reports/statements/statementtables.h"

#include <QDate>
#include <QString>

namespace korvana {

// What a build left: its rows and the sums of the four amount columns (the
// window's "Grand Total"). A failed build leaves the work table empty, the
// sums 0 and its cause in `error`.
struct CapitalAccount {
    bool ok = true;
    QString error;
    QDate from, to;
    StatementFill rows;
    Currency openBal, addition, withdraw, balance;
};

// Builds the capital account; needs valid dates, From not after To (a
// failure says so otherwise).
CapitalAccount ComputeCapitalAccount(const QDate& from, const QDate& to);

// The print of a build under its own dates.
BuiltStatement CapitalAccountPrint(const CapitalAccount& c);
// The print before any build: no rows, headed with the given dates.
BuiltStatement EmptyCapitalAccountPrint(const QDate& from, const QDate& to);

} // namespace korvana
