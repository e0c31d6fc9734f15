#pragma once
// The ledger statement: the opening balance of one ledger before the first
// day, one row for each of its ledger lines dated from the first day to the
// last (date, then voucher number) with the running balance after it, the
// closing balance at the end of the last day; and, under the line of a sale,
// purchase, sale return or purchase return, the rows that spell out the bill
// (transport, items with their taxes, bill taxes, surcharge, rounding) as the
// company's ledger-report switches ask.
//
// Nothing is filled in memory or in a table: the lines are one query, read a
// page at a time by the statement window (PagedTableModel) and by its print
// (the report engine), and the rows under a bill's line are read by a few
// indexed look-ups as the line is listed, so that both show the same rows and
// a statement of a hundred thousand lines opens as fast as one of ten: a page
// reads the lines it lists and the bills of those lines, nothing before them.
#include "platform/currency.h"
#include "platform/db/pagedmodel.h"

#include <QDate>
#include <cstdint>

namespace korvana {

// The rows a statement list reads first: a screen. Scrolling on reads longer
// pages, up to kStatementLongestPage rows, each read on from where the last
// one ended by the index that keeps the lines' order. Ctrl+End lists the last
// screen read back from the end, its balances counted back from the closing
// balance, and the rows above it are read back as the view scrolls up.
constexpr int kStatementPageRows = 40;
constexpr int kStatementLongestPage = 2560;

// What the statement shows besides its lines: the company's switches of the
// ledger report, each on only at 1.
struct StatementSwitches {
    bool voucherNumber = true; // ShowVNoInLedgerReport: line rows carry VNo
    bool narration = true;     // ShowNarrationInLedgerReport: line rows carry the first 50 characters of the line's text
    bool transport = true;     // ShowTransportInLedgerReport: a transport row under a bill that has transport data
    bool items = true;         // ShowItemInLedgerreport: item rows, surcharge and rounding rows; without it no tax rows either
    bool batch = true;         // ShowBatchInLedgerReport: the batch name added to the item text
    bool freeQuantity = true;  // ShowFreeInLedgerReport: " + free" in the quantity text when not 0
    bool taxes = true;         // ShowTaxInLedgerReport: item-tax rows under each item, bill-tax rows after the items

    // The switches as the open company's settings hold them now.
    static StatementSwitches FromSettings();
};

// The columns of a statement row, listed in this order. Line rows carry
// Date, Debit, Credit and Balance (VNo and Desc by the switches); the detail
// rows under them carry VType and Desc only.
//   Date            the document's date
//   VType           the transaction type's name, or the detail row's first text (transport, item, tax)
//   Desc            the narration, or the detail row's second text (vehicle, quantities and amounts)
//   VNo             the document's voucher number
//   Debit, Credit   the line's amounts (money)
//   Balance         the running balance after the line (money, debit positive)
// Read but not listed: T_ID and Trans_Type (line rows only: the document that
// Modify, Delete and Print Invoice act on), and the row's place: SortDate,
// SortVNo, SortTID, LineID, and, when the switches list rows under the
// lines, RowPart, RowSeq, RowSub.
struct LedgerStatement {
    std::int32_t ledgerId = 0;
    QDate from, to;
    Currency opening; // every line dated before `from`, the opening entry's too
    Currency closing; // every line dated up to `to`
    StatementSwitches show;
    PagedQuerySpec rows;
};

// Builds the statement of a ledger between two days (both included). Lines of
// documents without a voucher row count and are listed like any other, so the
// last running balance is the closing balance. A null debit or credit counts
// as 0; a bill without its detail row lists its items without transport,
// surcharge or rounding. A ledger without lines, or `from` after `to`, gives
// no rows. Throws DbError when the books cannot be read.
LedgerStatement BuildLedgerStatement(Connection& c, std::int32_t ledgerId, const QDate& from, const QDate& to,
                                     const StatementSwitches& show = StatementSwitches::FromSettings());

// Lists a statement's rows in a paged model as the statement window shows
// them: a screen first, longer pages as the view scrolls on. Fails (DbError)
// when the books cannot be read.
void ListStatement(PagedTableModel& m, Connection& c, const LedgerStatement& s);

} // namespace korvana
