#pragma once
// Steps shared by the voucher and bill prints (not for other callers).
#include "printing/report.h"
#include "platform/currency.h"

#include <QString>
#include <QVariantList>
#include <cstdint>

namespace korvana {

class Recordset;

namespace billprint {

// The commands the prints read, registered on first use.
void EnsureCommands();
// Closes the command's record set when open and executes it again.
Recordset& Rerun(const QString& command, const QVariantList& args);
// The first row of a document's record set; a document without it cannot be
// printed (throws ReportError naming what is missing).
Recordset& RequireRow(Recordset& rs, const QString& what);
// The whole ledger table, opened when closed.
Recordset& LedgerTable();

// A formula field set by name; quietly nothing when the layout lacks it.
void SetNamedFormula(Report& report, const QString& name, const QString& value);
// Gives a subreport's table 1 the rows of a record set.
void BindSubreport(Report& report, const QString& subreport, const Recordset& rows);
// The layout's optional "TaxSummary" subreport: the item-tax rows by tax name.
void BindTaxSummary(Report& report, const Recordset& taxes);

// A ledger's balance over all its lines, whatever their date (one indexed sum).
Currency ReadBalance(std::int32_t ledgerId);

// Formula fields 9 to 11 of a bill: no balance lines (fields 9 and 10 empty)
// and the bill amount in words, or the party's previous and net balance and
// the net balance in words. `net` is the party's balance with this bill in
// it; the previous balance takes the bill out again: less the amount when the
// bill debits the party, plus it when the bill credits the party.
struct BalanceLines {
    bool show = false;
    Currency net;
    bool partyDebited = true;
};
// With the balance lines the layout's caption "lblAmountInWords" (when it has
// one) reads "Net Balance in words:", so that no one takes them for the bill's.
void SetBalanceFields(Report& report, Currency billAmount, const BalanceLines& balance);
inline const QString kNetBalanceInWords = QStringLiteral("Net Balance in words:");

// Labels each stock line for print, in memory only: the item's description
// label, "  :  " and the line's description (when the label is not blank),
// and each configured attribute's column as its name, "  :  " and the value.
void LabelStockLines(Recordset& lines);

} // namespace billprint
} // namespace korvana
