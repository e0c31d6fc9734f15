#pragma once
// What the repair-desk windows list: the names their drop-down lists offer,
// the request lines in a status, and the requests of a range of dates with
// their lines, built into the report work table ReportTemplate.
#include "masters/inventory/itemattributes.h" // NamedId
#include "platform/db/pagedmodel.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

namespace korvana {

// Every request type, every ledger (its Name) and every item, by name
// (letter case aside), then id. Failing reads throw DbError.
std::vector<NamedId> CRTypeChoices();
std::vector<NamedId> RepairLedgerChoices();
std::vector<NamedId> RepairItemChoices();

// One request line with its current status row.
struct CRStatusLine {
    std::int32_t id = 0;      // RR_CRLine.ID
    QString item;             // the item's name; "-1" when the item is gone
    QString serialNo;
    QString note;             // the note of the line's last status change
};
// The lines whose current status is `status`, by line id. A failing read throws DbError.
std::vector<CRStatusLine> CRLinesInStatus(std::int32_t status);
// The same lines as a paged list: ID, Item, SerialNo, Description.
PagedQuerySpec CRLinesInStatusRows(std::int32_t status);

// The two kinds of row of the request list (ReportTemplate.NField5).
namespace CRDetailRowKind {
enum : std::int32_t { Request = 1, Line = 2 };
}

// Refills ReportTemplate with the requests dated from..to (both included),
// by date, then request id, each request row followed by its line rows by
// line id. Request row: DField1 date, NField1 T_ID, NField2 request id,
// NField3 type, SField1 the customer's name ("-1" when the ledger is gone),
// SField2 description. Line row: NField1 the request's T_ID, NField11 line
// id, SField6 the item's name ("-1" when gone), SField3 serial number,
// SField4 bill number, SField5 problem, NField12 expected charges. Returns the
// number of rows. A failing write throws DbError.
int FillCRDetailReport(const QDate& from, const QDate& to);

// The rows of the last fill as the list shows them: Date (request rows),
// ID, Name, DescSrNo, Problem, Charges (money, line rows); read, not listed:
// TID (the request's transaction on every row), Kind, RowKey.
PagedQuerySpec CRDetailRows();

} // namespace korvana
