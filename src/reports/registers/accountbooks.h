#pragma once
// The prints of the account books (the day book, a ledger's account, the
// cash book of a day), each numbered on from the pages a run of books has
// printed before it: the caller keeps the page counter, the print hands it to
// the layout (formula field "PageNumberFrom", which the layout adds to its own
// page numbers) and, after a direct print, adds the pages it printed. A
// preview leaves the counter as it was. Failures are shown and come back as
// in printframe.h.
#include "platform/db/dataenvironment.h"
#include "platform/db/pagedmodel.h"
#include "printing/printframe.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

namespace korvana {

// The pages printed before a print whose first page number the user typed
// ("Page No From"): the leading number of the text (halves to the even
// neighbour; 0 when there is none) less one when it is above 0, else the
// number itself. Nothing when the number is beyond what a counter holds.
std::optional<std::int32_t> PagesBeforeFirst(const QString& typedFirstPage);
// Said when "Page Number From" holds such a number.
inline const QString kPageNumberRangeText =
    QStringLiteral("Page Number From must be a number from -2147483648 to 2147483647.");

// "DayBook.rpt" ("dDayBook.rpt" while PrinterType is 1), in the layout's own
// orientation: table 1 the day book of the days from..to (DayBookPrintRows,
// the rows the window lists), read from the books a page at a time as the
// print is laid out, so that its first page shows at once however long the
// period; formula fields 1-8 the company heading, 9 "Security Code " and the
// code of the first day (only while ShowDayBookSecurity is 1), 10 the days
// ("01-Apr-26", or "01-Apr-26 - 30-Apr-26"), 11 and 12 the two captions as
// given, "TotalDebit" and "TotalCredit" the exact sums of its debits and
// credits, from the kept totals (when the layout has them), "PageNumberFrom"
// the counter.
PrintResult PrintDayBook(const QDate& from, const QDate& to, const QString& openingCaption, const QString& closingCaption,
                         bool preview, std::int32_t& pageNumber);

// One ledger's statement as its builder gave it.
struct LedgerAccountPrint {
    std::int32_t ledgerId = 0;
    QString ledgerText;   // the ledger as the caller shows it (its name)
    QDate from, to;       // the statement's days
    PagedQuerySpec rows;  // its rows (columns T_ID, Trans_Type, VNo, Date, Desc, VType, Debit, Credit, Balance)
};

// "ReportLedger.rpt" ("dReportLedger.rpt" while PrinterType is 1), portrait:
// table 1 the statement's rows read page by page; formula fields 1-8 the
// company heading, 9 the ledger text, 10 and 11 the dates ("dd-MMM-yy"), 12
// "Opening Balance " and the balance before the first day, 13 "Closing
// Balance " and the balance at the end of the last day (both "0.00 Dr/Cr"),
// 14 "Phone " and the ledger's telephone, "PageNumberFrom" the counter.
// A ledger that no longer exists prints nothing and says so.
PrintResult PrintLedgerAccount(const LedgerAccountPrint& statement, bool preview, std::int32_t& pageNumber);

// The cash book of a day: every ledger line, other than the cash ledger's
// (ledger 1), of each document dated that day that has a voucher row and a
// line on the cash ledger, with the voucher (T_ID, VNo, Desc, Amount), the
// line (Ledger_ID, Debit, Credit, Description), the ledger's Name, Date1,
// Trans_Type and the type's name (Value); by document in the order saved.
// Parameters: the first day and the last.
QString CashBookDaySql();
// The same rows without their order, each with LineNo (its ledger line's
// rowid), for a list that reads them a page at a time in that order
// (Date1, T_ID, LineNo).
QString CashBookDaySelect();

// "CashBook.rpt", portrait: table 1 the cash book of the day (read here, so
// each day of a run prints its own rows); formula fields 1-8 the company
// heading, 9 the day ("dd-MMM-yy"), "PageNumberFrom" the counter.
PrintResult PrintCashBook(const QDate& day, bool preview, std::int32_t& pageNumber);

} // namespace korvana
