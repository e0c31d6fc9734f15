/*
 * Stores and loads customer requests, service requests and the status of request lines. Each save
 * runs its checks and writes inside saving(), which turns a refusal or exception into a result
 * with its cause. The writes stand under a guard that is committed last, so a return or throw
 * before that point leaves nothing stored. A line's current status is one row that gets replaced,
 * while the history gains a row each time a status is set. The caller's request object is changed
 * only after the commit has succeeded.
 */
#include "repairrecords.h"

#include "core/dates.h"
#include "core/workingdate.h" // kEnterValidDateMessage
#include "platform/db/dataenvironment.h"
#include "platform/db/saveguard.h"
#include "posting/transaction.h"

#include <algorithm>
#include <exception>

namespace korvana {

namespace {

Connection& db() { return DataEnv().Connection1(); }

// The largest stored id of `sql` plus one, or nothing beyond 32767.
std::optional<std::int32_t> nextId(const QString& sql, std::int32_t atLeast = 0)
{
    // An empty table gives a null maximum, which reads as 0, so the first id is 1. With a stored
    // maximum of 5 and atLeast 7 the result is 8.
    const qint64 largest = std::max<qint64>(db().scalar(sql).toLongLong(), atLeast);
    // A largest id of 32766 still yields 32767; at 32767 there is no next id. Testing before the
    // cast also keeps the narrowing in range.
    if (largest >= kLargestRepairId)
        return std::nullopt;
    return std::int32_t(largest + 1);
}

// A refusal of a row that its columns cannot hold.
struct RowRefused {
    QString cause;
};

// Text of exactly the width passes. QString counts UTF-16 units, so a character outside the basic
// plane, such as an emoji, counts as two.
void checkWidth(const QString& text, qsizetype width, const QString& what)
{
    if (text.size() > width)
        throw RowRefused{QStringLiteral("%1 is longer than %2 characters").arg(what).arg(width)};
}

// The date of a request, status change or service request: one the windows'
// pickers offer, or the windows' message.
void checkDate(const QDate& d)
{
    if (!Dates::fitsDatePicker(d))
        throw RowRefused{kEnterValidDateMessage};
}

void checkLine(const CCRLine& l)
{
    const QString of = QStringLiteral(" of line %1").arg(l.ID);
    checkWidth(l.SerialNo, kRepairTextWidth, QStringLiteral("The serial number") + of);
    checkWidth(l.BillNo, kBillNoWidth, QStringLiteral("The bill number") + of);
    checkWidth(l.Problem, kRepairTextWidth, QStringLiteral("The problem") + of);
}

void addHistory(std::int32_t lineId, std::int32_t status, const QString& note, std::int32_t tId)
{
    db().execute(QStringLiteral("INSERT INTO RR_CRLine_Status_History (ID, Status, Description, T_ID) VALUES (?, ?, ?, ?)"),
                 {lineId, status, note, tId});
}

// Sets a line's current status; false when the line has no status row.
bool setStatus(std::int32_t lineId, std::int32_t status, const QString& note, std::int32_t tId)
{
    // The number of changed rows doubles as the test that the line exists, which spares a separate
    // read. History is written only after a hit, so an unknown id leaves no history row.
    const int changed = db().execute(QStringLiteral("UPDATE RR_CRLine_Status SET Status = ?, Description = ?, T_ID = ? WHERE ID = ?"),
                                     {status, note, tId, lineId});
    if (changed == 0)
        return false;
    addHistory(lineId, status, note, tId);
    return true;
}

// The line row, its status row (In Office, no note) and its history row.
void writeLine(const CCustomerRequest& r, const CCRLine& l)
{
    db().execute(QStringLiteral(R"(INSERT INTO RR_CRLine (ID, CR_ID, Item_No, SerialNo, BillNo, Problem, ExpectedCharges, ItemComponent)
                                   VALUES (?, ?, ?, ?, ?, ?, ?, ?))"),
                 {l.ID, r.ID, l.Item_No, l.SerialNo, l.BillNo, l.Problem, QVariant::fromValue(l.ExpectedCharges),
                  l.ItemComponent});
    // This is a plain insert that expects no status row for the id. For a new request
    // IsCRLineIdTaken has ruled one out; for a modified one the caller deletes it just before.
    db().execute(QStringLiteral("INSERT INTO RR_CRLine_Status (ID, Status, Description, T_ID) VALUES (?, ?, '', ?)"),
                 {l.ID, CRLineStatusCode::InOffice, r.TransID});
    addHistory(l.ID, CRLineStatusCode::InOffice, QString(), r.TransID);
}

// A DbError carries its own text, which is preferred; what() of other exceptions is read as UTF-8.
QString causeOf(const std::exception& e)
{
    if (const auto* d = dynamic_cast<const DbError*>(&e))
        return d->text();
    return QString::fromUtf8(e.what());
}

// Runs a save's writes; a refusal or failure becomes the result's cause
// (the guards of `writes` roll everything back).
template <class Writes> RepairSaveResult saving(Writes writes)
{
    // RowRefused has no base class, so the handler for std::exception would let it through and it
    // needs its own. By the time either handler runs, the guards inside `writes` have been
    // destroyed.
    try {
        return writes();
    } catch (const RowRefused& r) {
        return {false, r.cause};
    } catch (const std::exception& e) {
        return {false, causeOf(e)};
    }
}

QString transactionCause() { return modTransaction::ErrorText(); }

} // namespace

QString CRLineStatusName(std::int32_t code)
{
    switch (code) {
    case CRLineStatusCode::InOffice: return QStringLiteral("In Office");
    case CRLineStatusCode::InProcess: return QStringLiteral("In Process");
    case CRLineStatusCode::Returned: return QStringLiteral("Returned");
    default: return {};
    }
}

const NameList& CRTypeList()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const NameList list{Window::frmCRMaster, "frmCRMaster", "CR Type", "RR_CRTypeMaster", "tblCRMaster", "ID",
                               "CR Type Added",
                               false, "CR Master", true};
    return list;
}

namespace modCR {

std::optional<std::int32_t> GetNextCRID() { return nextId(QStringLiteral("SELECT max(ID) FROM RR_CR")); }

std::optional<std::int32_t> GetNextSRID() { return nextId(QStringLiteral("SELECT max(ID) FROM RR_SR")); }

std::optional<std::int32_t> GetNextCRLineID(const std::vector<std::int32_t>& listed)
{
    const std::int32_t largestListed = listed.empty() ? 0 : *std::max_element(listed.begin(), listed.end());
    // SQLite's max with two arguments is null as soon as one of them is, hence an ifnull around
    // each. Status rows count because they outlive dropped lines, and IsCRLineIdTaken would refuse
    // such an id. With lines up to 40, status rows up to 42 and 43 listed in the window, the
    // proposal is 44.
    return nextId(QStringLiteral("SELECT max(ifnull((SELECT max(ID) FROM RR_CRLine), 0), "
                                 "ifnull((SELECT max(ID) FROM RR_CRLine_Status), 0))"),
                  largestListed);
}

bool IsCRLineIdTaken(std::int32_t lineId, std::int32_t crId)
{
    const QVariant own = db().scalar(QStringLiteral("SELECT CR_ID FROM RR_CRLine WHERE ID = ?"), {lineId});
    // A stored line settles the question alone: its id is free only to the request that owns it,
    // so a modified request can keep its lines' ids.
    if (!own.isNull())
        return own.toLongLong() != crId;
    // Without a line row, a leftover status row still blocks the id, even for the request the line
    // was dropped from.
    return !db().scalar(QStringLiteral("SELECT 1 FROM RR_CRLine_Status WHERE ID = ?"), {lineId}).isNull();
}

RepairSaveResult SaveCustomerRequest(CCustomerRequest& request, bool isModify)
{
    return saving([&]() -> RepairSaveResult {
        checkDate(request.TDate);
        checkWidth(request.Description, kRepairTextWidth, QStringLiteral("The description"));
        for (const CCRLine& l : request.GetCRLines()) {
            checkLine(l);
            // Passing 0 for a new request makes every stored line count as another request's,
            // since request ids start at 1. All lines are checked before the first write.
            if (l.ID <= 0 || IsCRLineIdTaken(l.ID, isModify ? request.ID : 0))
                throw RowRefused{QStringLiteral("The line id %1 is another line's").arg(l.ID)};
        }

        // The new ID and TransID are set on this copy, so a save that fails leaves the caller's
        // object as it was.
        CCustomerRequest r = request;
        std::optional<modTransaction::DocumentSave> doc;
        // Just one of the two gets filled: the document save for a new request, the guard for a
        // change. Both are declared out here so that they live until the commit after the lines
        // are written.
        std::optional<SaveGuard> guard;
        if (isModify) {
            guard.emplace(db());
            // SQLite counts the rows an UPDATE matches, even when no value differs, so saving
            // unchanged data still gives 1. Any other count means the request is gone, and
            // returning here also undoes the date change.
            if (db().execute(QStringLiteral(R"(UPDATE "Transaction" SET Date1 = ? WHERE T_ID = ?)"), {r.TDate, r.TransID}) != 1 ||
                db().execute(QStringLiteral("UPDATE RR_CR SET CRType = ?, Ledger_ID = ?, Description = ? WHERE ID = ? AND T_ID = ?"),
                             {r.CRType, r.Ledger_ID, r.Description, r.ID, r.TransID}) != 1)
                return {false, QStringLiteral("The request %1 is no longer stored").arg(r.ID)};
            // All lines are deleted and the current ones inserted again, so there is no need to
            // work out which were added, changed or dropped. Status rows are left alone here,
            // which keeps a dropped line's id reserved.
            db().execute(QStringLiteral("DELETE FROM RR_CRLine WHERE CR_ID = ?"), {r.ID});
        } else {
            doc.emplace(r.TDate, r.TDate, TransTypeCode::CR);
            if (!doc->ok())
                return {false, transactionCause()};
            // The id is taken inside the open save, and whatever ID the caller's request held is
            // ignored.
            const auto id = GetNextCRID();
            if (!id)
                return {false, QStringLiteral("Request numbers are used up (the largest is %1)").arg(kLargestRepairId)};
            r.ID = *id;
            r.TransID = doc->tid();
            db().execute(QStringLiteral("INSERT INTO RR_CR (ID, T_ID, Ledger_ID, CRType, Description) VALUES (?, ?, ?, ?, ?)"),
                         {r.ID, r.TransID, r.Ledger_ID, r.CRType, r.Description});
        }
        for (const CCRLine& l : r.GetCRLines()) {
            // Lines that stay in the request still have their old status row, which has to go
            // before writeLine inserts a fresh one. A line that was Returned is therefore In
            // Office again after a change to its request; its earlier history rows remain.
            if (isModify)
                db().execute(QStringLiteral("DELETE FROM RR_CRLine_Status WHERE ID = ?"), {l.ID});
            writeLine(r, l);
        }
        if (guard)
            guard->commit();
        else if (!doc->commit())
            return {false, transactionCause()};
        request = r;
        return {true, {}};
    });
}

std::optional<CCustomerRequest> LoadCustomerRequest(std::int32_t transId)
{
    auto head = db().prepare(QStringLiteral(R"(SELECT T.Date1, C.ID, C.T_ID, C.CRType, C.Ledger_ID, C.Description
                                               FROM RR_CR C JOIN "Transaction" T ON T.T_ID = C.T_ID WHERE C.T_ID = ?)"));
    head->bindAll({transId});
    // The statement is reset on this early way out as well as after a successful read.
    if (!head->step()) {
        head->reset();
        return std::nullopt;
    }
    CCustomerRequest r;
    r.TDate = head->value(0).toDate();
    r.ID = std::int32_t(head->int64(1));
    r.TransID = std::int32_t(head->int64(2));
    r.CRType = std::int32_t(head->int64(3));
    r.Ledger_ID = std::int32_t(head->int64(4));
    r.Description = head->text(5);
    head->reset();

    auto lines = db().prepare(QStringLiteral(R"(SELECT ID, Item_No, SerialNo, BillNo, Problem, ExpectedCharges, ItemComponent
                                                FROM RR_CRLine WHERE CR_ID = ? ORDER BY ID)"));
    lines->bindAll({r.ID});
    while (lines->step()) {
        CCRLine l;
        l.ID = std::int32_t(lines->int64(0));
        l.Item_No = std::int32_t(lines->int64(1));
        l.SerialNo = lines->text(2);
        l.BillNo = lines->text(3);
        l.Problem = lines->text(4);
        const QVariant charges = lines->value(5);
        // A charge stored as null loads as a zero amount.
        l.ExpectedCharges = charges.isNull() ? Currency() : charges.value<Currency>();
        l.ItemComponent = std::int32_t(lines->int64(6));
        r.AddCRLine(l);
    }
    lines->reset();
    return r;
}

RepairSaveResult UpdateCRLineStatus(const CCRLineStatus& status)
{
    return saving([&]() -> RepairSaveResult {
        checkDate(status.TDate);
        checkWidth(status.Description, kRepairTextWidth, QStringLiteral("The note"));
        modTransaction::DocumentSave doc(status.TDate, status.TDate, TransTypeCode::CRUpdate);
        if (!doc.ok())
            return {false, transactionCause()};
        // Both the status row and the history row carry this document's transaction id. If the
        // line has no status row, the return leaves the document uncommitted, so its transaction
        // is not kept either.
        if (!setStatus(status.ID, status.CRStatus, status.Description, doc.tid()))
            return {false, QStringLiteral("No request line has the id %1").arg(status.ID)};
        if (!doc.commit())
            return {false, transactionCause()};
        return {true, {}};
    });
}

RepairSaveResult SaveServiceRequest(CServiceRequest& request, bool isModify)
{
    // Answers before any check or write, so the request's ID and TransID stay as the caller set
    // them.
    if (isModify)
        return {true, {}};
    return saving([&]() -> RepairSaveResult {
        checkDate(request.TDate);
        checkWidth(request.Description, kRepairTextWidth, QStringLiteral("The description"));
        modTransaction::DocumentSave doc(request.TDate, request.TDate, TransTypeCode::SR);
        if (!doc.ok())
            return {false, transactionCause()};
        const auto id = GetNextSRID();
        if (!id)
            return {false, QStringLiteral("Service request numbers are used up (the largest is %1)").arg(kLargestRepairId)};
        db().execute(QStringLiteral("INSERT INTO RR_SR (ID, T_ID, Ledger_ID, Description) VALUES (?, ?, ?, ?)"),
                     {*id, doc.tid(), request.Ledger_ID, request.Description});
        // The line rows refer to the service request by its transaction, not by its RR_SR id. A
        // line without a status row stops the whole save: if the third one is missing, the first
        // two go back to their former status.
        for (const CSRLine& l : request.GetSRLines()) {
            db().execute(QStringLiteral("INSERT INTO RR_SRLine (ID, T_ID, Description) VALUES (?, ?, '')"), {l.ID, doc.tid()});
            if (!setStatus(l.ID, CRLineStatusCode::InProcess, QString(), doc.tid()))
                return {false, QStringLiteral("No request line has the id %1").arg(l.ID)};
        }
        if (!doc.commit())
            return {false, transactionCause()};
        // Set only after the commit, so a request with a refused save does not carry an id that
        // was never stored.
        request.ID = *id;
        request.TransID = doc.tid();
        return {true, {}};
    });
}

QString GetCRTypeName(std::int32_t id)
{
    // A failed read is swallowed and answered like an unknown type, so a caller cannot tell the
    // two apart but needs no handler of its own.
    try {
        const QVariant name = db().scalar(QStringLiteral("SELECT Name FROM RR_CRTypeMaster WHERE ID = ?"), {id});
        // A type stored without a name reads as none.
        return name.isNull() ? QStringLiteral("-1") : name.toString();
    } catch (const std::exception&) {
        return QStringLiteral("-1");
    }
}

} // namespace modCR
} // namespace korvana
