#pragma once
// The account analyses that read the books of the open company without
// changing them: the balances of the ledgers of one area, the quantities of
// each item that went out to and came in from each party (ledger analysis)
// or each group of parties (group analysis), the quantity of each item sold
// or bought each day (daily summaries), and what was sold to or bought from
// one ledger, item by item (ledger-wise summaries).
//
// A bill's party: the voucher row's LedgerDebit (sales, purchase returns) or
// LedgerCredit (purchases, sale returns) when it holds one, else the party of
// the bill's detail row (SaleDetail.DrID, PurchaseDetail.CrID,
// SaleRtnDetail.CrID, PurchaseRtnDetail.DrID), which is where this program
// saves it. Every value a report is narrowed by is bound, never written into
// SQL text; areas, ledgers and groups are chosen by their ids.
//
// Every function throws DbError when the books cannot be read.
#include "platform/db/dataenvironment.h"
#include "platform/db/pagedmodel.h"
#include "reports/registers/billbooks.h"

#include <QDate>
#include <QString>
#include <cstdint>

namespace korvana {

class Recordset;

// Adds the named commands of these reports (ReportAreaBalance) to the data
// environment; the program calls it once at start.
void RegisterAnalysisCommands();

// The party of a bill of the book `t` in SQL: the party column of its voucher
// row (the alias `voucher`) when it holds one, else the party of the bill's
// first detail row, the bill's transaction being the SQL `tId`.
QString BillPartySql(const BillBookTraits& t, const QString& voucher, const QString& tId);

// ---------------------------------------------------------------- area balances

// The area id of a ledger saved without an area, and the entry of the area
// list that stands for those ledgers.
inline constexpr std::int32_t kNoArea = -1;
inline const QString kWithoutAreaText = QStringLiteral("<Without Area>");

// The named command ReportAreaBalance, parameters (as-on date, area id, as-on
// date, area id): one row per ledger of the area whose lines dated up to the
// as-on day do not balance, sorted by name (then id): Dbt the debit balance
// or 0, Cdt the credit balance or 0 (money), Name, ledger_id, group_id. Read
// from the ledger totals by month and day, not from every line.
QString AreaBalanceSql();
// Runs ReportAreaBalance for the area (kNoArea: the ledgers saved without an
// area) into its record set rsReportAreaBalance, closed first; the area
// print reads the same record set.
Recordset& RunAreaBalance(const QDate& asOn, std::int32_t areaId);

// ---------------------------------------------------------------- analyses

enum class AnalysisKind { Ledger, Group };

// Which parties an analysis keeps.
struct AnalysisFilter {
    enum class By {
        Nothing, // nothing chosen in the filter list: no rows
        All,
        Group,   // one account group: its ledgers (ledger analysis), itself (group analysis)
        Ledger,  // one party ledger (ledger analysis)
    };
    By by = By::All;
    std::int32_t id = 0; // the group's or the ledger's id
};

// Refills the work table ReportTemplate with the analysis of the days from..to
// (both included): per party ledger (ledger analysis) or per account group of
// the parties (group analysis), per item (by name and unit), the primary-unit
// quantities that went out (stock-out lines of sales and purchase returns)
// and came in (stock-in lines of purchases and sale returns). Only bills with
// a voucher row, a party ledger in a group and existing items count. Parents
// sorted by name, their items by name. Returns the number of item rows and
// the build's stamp (AnalysisReport; options: the filter's kind and id).
WorkTableRows BuildAnalysis(AnalysisKind kind, const QDate& from, const QDate& to, const AnalysisFilter& filter);
// The report an analysis's build is stamped with: "LedgerAnalysis" or "GroupAnalysis".
QString AnalysisReport(AnalysisKind kind);

// The rows of the last build, as the window lists them and the data report
// prints them: Name (the parent's name on its first item row only), Item,
// Outward and Inward ("12.5 Kg": the quantity as written plainly, a blank, the
// item's unit); read, not listed: ParentKey, ParentName, GroupName (the
// ledger's group), Unit, TotalOut, TotalIn (numbers), RowKey.
PagedQuerySpec AnalysisRows();

// ---------------------------------------------------------------- daily summaries

// Refills the work table ReportTemplate with the daily summary of sales
// (BillBook::Sale: the stock-out lines of sale bills, type 1) or purchases
// (BillBook::Purchase: the stock-in lines of purchase bills, type 5) dated
// from..to (both included) that have a voucher row and an existing item: per
// day and item name, the sum of the lines' quantities in the item's primary
// unit, without their free goods (two bags of 50 Kg and ten Kg are 110 Kg;
// a line's stored primary quantity holds its free goods, which are taken out
// in proportion). By day, then item name. Returns the number of rows and the
// build's stamp (DailySummaryReport).
WorkTableRows BuildDailySummary(BillBook book, const QDate& from, const QDate& to);
// The report a daily summary's build is stamped with: "SaleDaily" or "PurchaseDaily".
QString DailySummaryReport(BillBook book);

// The rows of the last build: Date1 (date), name, TotalQuantity (in the
// item's primary unit); RowKey read, not listed.
PagedQuerySpec DailySummaryRows();

// ---------------------------------------------------------------- ledger-wise summaries

// What was sold to (BillBook::Sale: the stock-out lines of bills whose
// SaleDetail debits the ledger) or bought from (BillBook::Purchase: the
// stock-in lines of bills whose PurchaseDetail credits the ledger) one ledger
// on the days from..to (both included), per item name and unit, by item name:
// Name, Quantity (the primary-unit quantities, free goods included), Unit,
// Amount (money, 0 when the lines hold none).
QString LedgerSummarySql(BillBook book);
// Opens `rows` on that query for the ledger and days, its rows read as long work.
void OpenLedgerSummary(Recordset& rows, BillBook book, std::int32_t ledgerId, const QDate& from, const QDate& to);

} // namespace korvana
