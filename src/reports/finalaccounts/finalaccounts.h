#pragma once
// The final accounts: the profit and loss account of a period (its rows in
// the work table ProfitLoss) and the balance sheet on a date, horizontal or
// vertical (its rows in BalanceSheet).
//
// Every amount comes from the ledger totals the company file keeps by month
// and by day, never from every ledger line: one INSERT ... SELECT puts each
// ledger's balance up to To (the balance sheet's), its movement From..To and
// their line counts into a TEMP table (FinalLedgerSums), and the group and
// ledger rows of each side, G, N and W are read from there set-based. Over
// whole months (a financial year) only month totals are read.
//
// Groups are listed by Priority, then name (then id); a group's ledgers by
// name, then id (two ledgers of one name stay two lines). A group or ledger
// stands on the side of the sign of its amount, whatever its group type: a
// net debit on the debit (expenses, assets) side, a net credit, negated, on
// the credit (income, liabilities) side; a ledger keeps its own sign
// relative to its group's side. Amounts netting to exactly 0 are not listed.
//
// The profit and loss account (period movements of groups of type 3 and 4):
//   debit entries and credit entries side by side from the top; then, with
//   StockInProfitLoss 1, a stock row: "Opening Stock" S0 / "Closing Stock"
//   S1 when ShowSalePurchaseInProfitLoss is 1, or (0) one gross line
//   standing in for the sale (15) and purchase (16) groups, which are then
//   not listed: "Gross Profit" (credit, 0 included) or "Gross Loss"
//   (debit); then the net row: result = S0 + N - S1, "Net Profit" -result
//   on the debit side at 0 or below, else "Net Loss" on the credit side.
//   Any other ShowSalePurchaseInProfitLoss lists no group and values no
//   stock.
//
// The balance sheet (balances up to To of groups of type 1 and 2):
//   G  balance up to To of all ledgers of groups of type 3 and 4 (0 when none)
//   N  their movement From..To (none when they have no line in it)
//   W  balance up to To of ledger 4, the profit transfer ledger
//   S0, S1  opening stock on From - 1 and closing stock on To, valued only
//       with StockInProfitLoss 1 (else 0)
//   R  = G - S1 + W + S0: a loss when above 0, a profit of -R at 0 or below
//   D  = the opening entries' imbalance (none counts as 0) + S0
//   Horizontal: assets (debit) and liabilities (credit) side by side, then
//   "Closing Stock" (stock in), "Net Profit" -R (credit) or "Net Loss" R
//   (debit), with ledgers and ShowProfitDetailInBalanceSheet 1 its four
//   breakdown rows, and "Opening Difference" D (credit when above 0, debit
//   -D when below).
//   Vertical (VerticalBalanceSheet 1), debit columns only: "Sources of
//   Funds", the credit groups, the profit (none at R = 0), a positive D,
//   "Total"; three empty rows; "Applications of Funds", the debit groups,
//   "Closing Stock", the loss, a negative D, "Total".
//   A group with more ledgers up to To (nil ones counted) than
//   MaxNoInBalanceSheet (when not 0; a negative limit always) lists the
//   line MessageInBalanceSheet instead of its ledgers.
//   The breakdown: profit "Net Profit" -R, "Opening" S0 - (G - N),
//   "Current" S1 - S0 - N, "Profit Transfered" W; loss "Net Loss" R,
//   "Opening" G - N, "Current" S0 + N - S1, "Less Transfered" -W; "Opening"
//   and "Current" empty when N is none.
#include "platform/currency.h"
#include "reports/statements/statementprints.h"
#include "reports/statements/statementtables.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

namespace korvana {

class Connection;
class PeriodReading;

// The settings the final accounts read, as the company holds them.
struct FinalAccountSettings {
    std::int16_t stockInProfitLoss = 0;      // 1: stock values enter
    std::int32_t showSalePurchase = 1;       // ShowSalePurchaseInProfitLoss
    std::int32_t verticalBalanceSheet = 0;   // 1: the vertical layout
    std::int32_t maxLedgers = 0;             // MaxNoInBalanceSheet
    QString longListMessage = QStringLiteral("As Per Attatched List...");
    std::int32_t showProfitDetail = 1;       // ShowProfitDetailInBalanceSheet
};
// The open company's (App()).
FinalAccountSettings CurrentFinalAccountSettings();

// What the sums of a build came to.
struct FinalAccountFigures {
    Currency G;          // G and W: the balance sheet's (0 in the profit and loss account)
    std::optional<Currency> N;
    Currency W;
    Currency S0, S1;
    Currency R;          // balance sheet: G - S1 + W + S0; profit and loss: S0 + N - S1
    Currency D;          // balance sheet: the opening difference with S0
    Currency sale, purchase; // profit and loss: the amounts of groups 15 and 16 when not listed
};

// A build's outcome: its rows (fill), the figures, or the cause of a
// failure (the work table then empty).
struct FinalAccount {
    bool ok = true;
    QString error;
    WorkTableBuild rows; // the stamp of its rows
    bool vertical = false;
    FinalAccountFigures figures;
};

// Fills ProfitLoss. Stock is valued through ValueWholeStock (which may
// ask for rates); App().ClosingStockValue is left as S1 when stock was
// valued, else 0. Needs valid dates, From not after To.
FinalAccount ComputeProfitAndLoss(const QDate& from, const QDate& to, bool withLedgers, const FinalAccountSettings& s);
// Fills BalanceSheet, vertically when s.verticalBalanceSheet is 1.
FinalAccount ComputeBalanceSheet(const QDate& from, const QDate& to, bool withLedgers, const FinalAccountSettings& s);

// Makes the TEMP table FinalLedgerSums (Ledger_ID, Name, Group_ID,
// GroupType, Priority, GroupName, Bal, BalLines, Move, MoveLines) empty and
// gives `reading` its fill for the dates: every ledger with kept totals up
// to `to`; without `balances` (what the profit and loss account reads) only
// the ledgers with lines From..To, their Bal and BalLines 0. Throws DbError.
void FillFinalLedgerSums(PeriodReading& reading, Connection& c, const QDate& from, const QDate& to, bool balances = true);

} // namespace korvana
