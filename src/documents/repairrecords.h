#pragma once
// The repair desk's records and their storage: customer requests (a header
// and item lines), the current status of each line with the history of every
// status it took, service requests that send lines to a vendor, and the
// request types. Every save is one database transaction (a savepoint inside
// a larger one): all its rows or none, and a failure says why.
//
// A request is a transaction of type 18 with its RR_CR row and RR_CRLine
// rows; a status change made by hand is a transaction of type 19, a service
// request one of type 20. None of them has a voucher row, ledger lines or
// stock lines.
#include "masters/accounts/namelists.h"
#include "platform/currency.h"

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace korvana {

// The status of a request line (RR_CRLine_Status.Status and the history's).
namespace CRLineStatusCode {
enum : std::int32_t { InOffice = 0, InProcess = 1, Returned = 2 };
}
// The codes in the order the windows offer them.
inline constexpr std::array<std::int32_t, 3> kCRLineStatusCodes{CRLineStatusCode::InOffice, CRLineStatusCode::InProcess,
                                                                CRLineStatusCode::Returned};
// "In Office", "In Process", "Returned"; "" for any other code.
QString CRLineStatusName(std::int32_t code);

// Request, line and service-request ids are worked out as 16-bit numbers:
// none is ever larger than this.
inline constexpr std::int32_t kLargestRepairId = 32767;

// What the text columns of the repair tables hold, in characters.
inline constexpr qsizetype kRepairTextWidth = 250; // descriptions, serial numbers, problems, notes, type names
inline constexpr qsizetype kBillNoWidth = 50;

// One item line of a request.
struct CCRLine {
    std::int32_t ID = 0;       // RR_CRLine.ID: unique over all requests
    std::int32_t Item_No = 0;
    QString SerialNo;          // at most 250 characters
    QString BillNo;            // at most 50
    QString Problem;           // at most 250
    Currency ExpectedCharges;
    std::int32_t ItemComponent = 0; // always 0
};

// One customer request with its lines, in the order they were added.
class CCustomerRequest {
public:
    QDate TDate;                 // the transaction's document date
    std::int32_t ID = 0;         // RR_CR.ID
    std::int32_t TransID = 0;    // RR_CR.T_ID, the request's transaction
    std::int32_t CRType = 0;     // an RR_CRTypeMaster.ID
    std::int32_t Ledger_ID = 0;  // the customer
    QString Description;         // at most 250 characters

    const std::vector<CCRLine>& GetCRLines() const { return lines_; }
    void ClearCRLines() { lines_.clear(); }
    void AddCRLine(const CCRLine& line) { lines_.push_back(line); }
    // The index of the last line; -1 while the request has none.
    int LastLineIndex() const { return int(lines_.size()) - 1; }

private:
    std::vector<CCRLine> lines_;
};

// One status change of one line, as the status window hands it over.
struct CCRLineStatus {
    std::int32_t CRStatus = CRLineStatusCode::InOffice;
    QString Description;         // the note, at most 250 characters
    std::int32_t ID = 0;         // the line's RR_CRLine.ID
    QDate TDate;                 // the date of the change (its transaction's)
};

// One line sent with a service request: the request line's id. The save
// writes its own transaction and an empty description whatever the other
// two members hold.
struct CSRLine {
    std::int32_t ID = 0;
    std::int32_t TransID = 0;
    QString Description;
};

// A service request to a vendor or service centre with the lines it sends.
class CServiceRequest {
public:
    QDate TDate;                 // both dates of its transaction
    std::int32_t ID = 0;         // RR_SR.ID, given by the save
    std::int32_t TransID = 0;    // given by the save
    std::int32_t Ledger_ID = 0;  // the vendor
    QString Description;         // at most 250 characters

    const std::vector<CSRLine>& GetSRLines() const { return lines_; }
    void ClearSRLines() { lines_.clear(); }
    void AddSRLine(const CSRLine& line) { lines_.push_back(line); }
    int LastLineIndex() const { return int(lines_.size()) - 1; }

private:
    std::vector<CSRLine> lines_;
};

// The outcome of a repair-desk save: stored, or the cause that stopped it
// (the database's words, or ours for a row that cannot be stored).
struct RepairSaveResult {
    bool saved = false;
    QString cause;
};

namespace modCR {

// The next request id (largest RR_CR.ID plus one, 1 for none) and the next
// service-request id (from RR_SR). Nothing when it would pass 32767. A
// failing read throws DbError.
std::optional<std::int32_t> GetNextCRID();
std::optional<std::int32_t> GetNextSRID();

// The line id to propose for a new line: one more than the largest of the
// stored line ids (the lines, and the status rows that lines dropped from
// their request keep) and the ids already `listed` in the window. Nothing
// when it would pass 32767. A failing read throws DbError.
std::optional<std::int32_t> GetNextCRLineID(const std::vector<std::int32_t>& listed = {});

// Whether a line id may not be given to a line of request `crId` (0 for a
// request not yet stored): another request's line bears it, or a status row
// of a line no longer in any request does. A failing read throws DbError.
bool IsCRLineIdTaken(std::int32_t lineId, std::int32_t crId);

// Saves a new request (a type-18 transaction dated TDate, both dates; the
// request's ID is the next id at this moment) or changes a stored one in
// place (isModify: the ID and TransID it was loaded with; its transaction's
// document date, its row and its lines are rewritten; the interest date
// stays). Each line it holds is written with status 0 "In Office", an empty
// note and the request's transaction, and one history row; a line dropped
// from a modified request loses its line row only. One transaction: not
// saved, with nothing changed, when the date is one the windows' pickers do
// not offer ("Enter Valid Date"), a text is longer than its column, a line
// id is taken, the request to change is gone, the ids are used up or any
// write fails. A new request comes back with its ID and TransID.
RepairSaveResult SaveCustomerRequest(CCustomerRequest& request, bool isModify);

// The request of a type-18 transaction with its lines by line id; nothing
// when the transaction has no request. A failing read throws DbError.
std::optional<CCustomerRequest> LoadCustomerRequest(std::int32_t transId);

// Sets one line's status with its note: a type-19 transaction dated TDate,
// the line's status row rewritten (status, note, that transaction) and one
// history row, in one transaction. Any status may follow any. Not saved,
// with nothing written, when the date is one the pickers do not offer, no
// line has the id, the note is longer than 250 characters or a write fails.
RepairSaveResult UpdateCRLineStatus(const CCRLineStatus& status);

// Stores a service request: a type-20 transaction dated TDate, its RR_SR row
// (ID the next id), and for each line an RR_SRLine row, status 1 "In
// Process" with an empty note and a history row; a request without lines is
// stored too. One transaction: not saved, with nothing written, when the
// date is one the pickers do not offer, the description is too long, a line
// has no status row, the ids are used up or a write fails. With isModify nothing is written and it counts as saved (a
// stored service request is never changed). A new request comes back with
// its ID and TransID.
RepairSaveResult SaveServiceRequest(CServiceRequest& request, bool isModify);

// The name of a request type; "-1" when there is none or the read fails.
QString GetCRTypeName(std::int32_t id);

} // namespace modCR

// The request types as a name list: added at the end (largest id plus one),
// a name another type has (letter case aside) refused; never renamed or
// deleted, so that every stored request keeps its type.
const NameList& CRTypeList();

} // namespace korvana
