#pragma once
// The prints of the financial statements: one routine over a table of the
// seven (its layout file and the layout's variant, its work table, what
// formula fields 9 to 12 hold, its paper), given the statement as its window
// built it: the fill of the work table, the dates and the options of that
// build. The work table's rows are copied into the report when it opens and
// read a page at a time (streamed); the report is previewed in the report
// viewer. A statement whose rows the table no longer holds (nothing built
// yet, another build since, another company) prints as an empty statement
// under its dates. Failures are shown and come back (printframe.h).
//
// Formula fields 1 to 8 are the company heading; then:
//
//   statement                  file (variant)                          9, 10, 11, 12
//   PrintCashInHand            CashInHand.rpt (dCashInHand.rpt while   from, to
//                              PrinterType is 1)
//   PrintCashInHandGraph       CashInHandGraph.rpt                     none (no heading either)
//   PrintTrialBalance          TrialBalance.rpt (dTrialBalance.rpt)    debit total, credit total
//                                                                      (FormatAmountText), the
//                                                                      balance heading by mode,
//                                                                      the opening difference
//   PrintBalanceSheet          BalanceSheet.rpt (VBalanceSheet.rpt     from, to
//                              for a vertical build)
//   PrintProfitAndLoss         ProfitLoss.rpt                          from, to
//   PrintTradingAccount        TradingAccount.rpt                      from, to, the tax numbers
//   PrintCapitalAccount        CapitalAccount.rpt                      from, to
//
// Dates print as "dd-MMM-yy". Every statement but the profit and loss
// account and the graph is set to portrait paper; those keep their file's.
#include "printing/printframe.h"
#include "statementtables.h"

#include <QDate>
#include <QString>
#include <cstdint>

namespace korvana {

enum class StatementPrint {
    CashInHand,
    CashInHandGraph,
    TrialBalance,
    BalanceSheet,
    ProfitAndLoss,
    TradingAccount,
    CapitalAccount,
};

// The trial balance's balance heading (field 11): "Opening Balance On " and
// the from date, "Closing Balance On " and the to date, or "from - to"; any
// other value leaves the layout's own text.
enum class TrialBalanceMode : std::int32_t { Opening = 0, Closing = 1, Interval = 2 };

// The trading account's tax numbers (field 11): "VAT No: " and the company's
// STN, "PAN No:" and its ITN, or both ("VAT No: STN     PAN No: ITN"; also
// for None, nothing chosen).
enum class TaxNumberChoice : std::int16_t { None = 0, Vat = 1, Pan = 2, Both = 3 };

// A statement as its window built it. Before any build a window passes its
// boxes' dates and no fill: an empty statement under those dates.
struct BuiltStatement {
    WorkTableBuild rows; // the stamp of the build's rows (none: no rows)
    QDate from, to;
    // The trial balance's options and the totals of its build.
    TrialBalanceMode mode = TrialBalanceMode::Closing;
    Currency debitTotal, creditTotal;
    QString openingDifference;
    // The trading account's choice of tax numbers.
    TaxNumberChoice taxNumbers = TaxNumberChoice::Vat;
    // The balance sheet was built vertically (VerticalBalanceSheet at the build).
    bool vertical = false;
};

enum class PrintFields { None, Dates, TrialBalance, DatesAndTaxNumbers };
enum class LayoutVariant { None, DotMatrix, Vertical };

struct StatementPrintTraits {
    StatementPrint print;
    const char* file;
    LayoutVariant variant;  // DotMatrix: "d" + file while PrinterType is 1; Vertical: "VBalanceSheet.rpt"
    StatementTable table;   // its work table, bound to the report's table 1
    PrintFields fields;     // formula fields 1-8 and 9-12
    bool portrait;          // set to portrait paper, else the file's own
};
const StatementPrintTraits& PrintTraits(StatementPrint print);

// The layout file a print opens for the statement, its variant chosen.
QString StatementPrintFile(StatementPrint print, const BuiltStatement& s);

// Previews the statement.
PrintResult PrintStatement(StatementPrint print, const BuiltStatement& s);

inline PrintResult PrintCashInHand(const BuiltStatement& s) { return PrintStatement(StatementPrint::CashInHand, s); }
inline PrintResult PrintCashInHandGraph(const BuiltStatement& s) { return PrintStatement(StatementPrint::CashInHandGraph, s); }
inline PrintResult PrintTrialBalance(const BuiltStatement& s) { return PrintStatement(StatementPrint::TrialBalance, s); }
inline PrintResult PrintBalanceSheet(const BuiltStatement& s) { return PrintStatement(StatementPrint::BalanceSheet, s); }
inline PrintResult PrintProfitAndLoss(const BuiltStatement& s) { return PrintStatement(StatementPrint::ProfitAndLoss, s); }
inline PrintResult PrintTradingAccount(const BuiltStatement& s) { return PrintStatement(StatementPrint::TradingAccount, s); }
inline PrintResult PrintCapitalAccount(const BuiltStatement& s) { return PrintStatement(StatementPrint::CapitalAccount, s); }

} // namespace korvana
