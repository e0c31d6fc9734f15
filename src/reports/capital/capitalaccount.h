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

// What a build left: its rows. A failed build leaves the work table empty
// and its cause in `error`.
struct CapitalAccount {
    bool ok = true;
    QString error;
    QDate from, to;
    WorkTableBuild rows; // the stamp of its rows
};

// The sums of the four amount columns of a build's rows (the window's "Grand
// Total"), exactly; 0 when the work table no longer holds them.
struct CapitalTotals {
    Currency openBal, addition, withdraw, balance;
};
CapitalTotals CapitalAccountTotals(const CapitalAccount& c);

// Builds the capital account; needs valid dates, From not after To (a
// failure says so otherwise).
CapitalAccount ComputeCapitalAccount(const QDate& from, const QDate& to);

// The print of a build under its own dates.
BuiltStatement CapitalAccountPrint(const CapitalAccount& c);
// The print before any build: no rows, headed with the given dates.
BuiltStatement EmptyCapitalAccountPrint(const QDate& from, const QDate& to);

// The statement the build runs (the benchmark times it bare): ?1 From, ?2
// To, ?3 the capital group; each ledger's kept totals up to To and before
// From.
QString CapitalAccountRowsSql();

} // namespace korvana
