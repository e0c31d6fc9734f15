#pragma once
// The prints of the account books, each numbered on from the pages a run of
// books has printed before it: the caller keeps the page counter, the print
// hands it to the layout (formula field "PageNumberFrom", which the layout
// adds to its own page numbers) and, after a direct print, adds the pages it
// printed. A preview leaves the counter as it was. Failures are shown and come
// back as in printframe.h.
#include "platform/db/pagedmodel.h"
#include "printframe.h"

#include <QDate>
#include <QString>
#include <cstdint>

namespace korvana {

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
PrintResult PrintLedgerAccount(const LedgerAccountPrint& statement, bool preview, std::int16_t& pageNumber);

} // namespace korvana
