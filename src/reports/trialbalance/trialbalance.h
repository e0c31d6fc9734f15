#pragma once
// The trial balance: every account group's debit or credit balance on a
// date, under each group (ledgers detail) its ledgers' balances, then the
// opening stock and the difference that balances the opening entries; its
// rows in the work table ReportTrialBalance, in order.
//
// Balances come from the ledger totals the company file keeps by month and
// by day (posting/balances.h), never from every ledger line: the groups, the
// ledgers, the nil and limit filters, the phone text, the interval movements
// and the group sums are one INSERT ... SELECT over them, ordered by group
// name, group id, ledger name, ledger id. Then come the two "Opening Stock"
// rows (stock valued by the opening method on the day before From) and the
// two "Opening Balance Difference" rows.
//
//   mode       balance date   interval columns (ledger rows only)
//   Opening    From - 1       none
//   Closing    To             none
//   Interval   To             the ledger's net movement From..To: DebitInt
//                             when positive, else CreditInt (0 for none;
//                             From after To moves nothing)
//
// A group is listed when its ledgers net to a balance; in the ledgers detail
// also a group netting to exactly 0 whose ledgers carry balances (with blank
// amounts), so that no balance is hidden. A ledger is listed when it has a
// line up to the date, a balance (or "Show Nill Accounts"), and its balance
// lies within the limits of its side. The totals are the group rows' and the
// two pairs'; ledger rows never add to them. A build for one group (ledgers
// detail) has no stock and no difference rows.
#include "platform/currency.h"
#include "reports/statements/statementprints.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

namespace korvana {

class Connection;

enum class TrialBalanceDetail { Groups, Ledgers };

// What the trial balance window's boxes ask for.
struct TrialBalanceOptions {
    TrialBalanceMode mode = TrialBalanceMode::Closing;
    QDate from, to;
    TrialBalanceDetail detail = TrialBalanceDetail::Ledgers;
    QString group; // a group's exact name (ledgers detail only); empty for every group
    // The limits as typed: the number a text starts with; an empty, zero,
    // negative or non-numeric text means no limit.
    QString maxDebit, maxCredit, minDebit, minCredit;
    bool showNil = true;    // "Show Nill Accounts": ledgers whose lines net to 0
    bool showPhone = false; // the name, three blanks and the phone, cut to 50 characters
};

// What a build left: the work table's rows, the totals, the opening stock
// and the opening difference (nothing when no line is dated 1 January 1901;
// it then counts as 0). A failed build leaves the table empty, the totals 0
// and the cause in `error`.
struct TrialBalance {
    bool ok = true;
    QString error;
    TrialBalanceOptions options; // the build's options
    QDate balanceDate;
    WorkTableBuild rows; // the stamp of its rows
    Currency debitTotal, creditTotal;
    Currency openingStock;
    std::optional<Currency> openingDifference;
};

// A limit of the options' texts: nothing for no limit.
std::optional<Currency> TrialBalanceLimit(const QString& text);

// The date the balances are summed up to: From - 1 in the opening mode, else To.
QDate TrialBalanceDate(const TrialBalanceOptions& o);

// Builds the trial balance into ReportTrialBalance. Needs valid dates (a
// failure says so otherwise). The opening stock is valued through
// ValueWholeStock, which may ask for rates (method 9).
TrialBalance BuildTrialBalance(const TrialBalanceOptions& o);

// The debits less the credits of the ledger's lines dated From to To, both
// days included, from the kept totals (two reads); 0 when From is after To
// or there are none. Throws DbError.
Currency GetLedgerBalanceInPeriod(Connection& c, std::int32_t ledgerId, const QDate& from, const QDate& to);

// The one SELECT of the group and ledger rows (columns Group, Name, Debit,
// Credit, DebitInt, CreditInt and Seq, their order). Its parameters: ?1 the
// balance date, ?2 the group's name or Null, ?3 max debit, ?4 min debit,
// ?5 max credit, ?6 min credit (each Null for none), ?7 show nil, ?8 show
// phone, ?9 ledgers detail; with the interval columns also ?10 the day
// before From and ?11 whether From is not after To.
QString TrialBalanceRowsSql(bool interval);

// Every ledger's sums up to the day `day` (an SQL expression, a bound date):
// a SELECT of Ledger_ID, Net (debits less credits) and Lines (the ledger
// lines summed), one row per ledger with kept totals up to the day, read
// from the month and day totals the company file keeps.
QString LedgerSumsSql(const QString& day);
// The same of the lines dated after `before` up to `day` (SQL expressions,
// bound dates; `before` not after `day`): each ledger's sums on `day` less
// its sums on `before`, read as one.
QString LedgerMovementsSql(const QString& day, const QString& before);

// The opening entries' imbalance: the debits less the credits of every
// ledger line dated 1 January 1901; nothing when there is none. Throws DbError.
std::optional<Currency> GetOpeningBalDiff(Connection& c);

// The print of a build: its rows, mode, dates and totals.
BuiltStatement TrialBalancePrint(const TrialBalance& tb);
// The print before any build: no rows, headed with the given mode and dates.
BuiltStatement EmptyTrialBalancePrint(TrialBalanceMode mode, const QDate& from, const QDate& to);

} // namespace korvana
