/*
 * Checks the typed texts of three repair forms, builds the matching request object and hands it to
 * modCR to store. Checks run in a fixed order and the first that fails returns a refusal with its
 * message and, for most, the box to focus. Once a store is tried, stored() turns its result into
 * the form's result, carrying either the id or the cause of failure.
 */
#include "repairforms.h"

#include "core/converters.h"
#include "platform/db/connection.h"

#include <cmath>
#include <limits>
#include <set>

namespace korvana {

namespace {

RepairFormResult refused(const QString& message, RepairField focus = RepairField::None)
{
    RepairFormResult r;
    r.outcome = RepairFormResult::Outcome::Refused;
    r.message = message;
    r.focus = focus;
    return r;
}

RepairFormResult stored(const RepairSaveResult& s, std::int32_t id)
{
    RepairFormResult r;
    if (!s.saved) {
        // The outcome keeps the value RepairFormResult starts with, and the id passed in is
        // dropped.
        r.message = kRepairErrorMessage;
        r.cause = s.cause;
        return r;
    }
    r.outcome = RepairFormResult::Outcome::Saved;
    r.id = id;
    return r;
}

// A row's Expected Charges: empty counts 0; a text that is no number or an
// amount beyond what money holds is refused with its own message, naming the
// box and the row's ID No.
std::optional<Currency> chargesOf(const CRLineTexts& row, QString& refusal)
{
    if (row.charges.trimmed().isEmpty())
        return Currency();
    // Two failures are told apart: no value means the text is not a number, while CurrencyOverflow
    // means the amount is too large.
    try {
        if (const std::optional<Currency> c = CurrencyFromText(row.charges))
            return c;
        refusal = ChargesNotANumberMessage(row.charges, row.idNo);
    } catch (const CurrencyOverflow&) {
        refusal = ChargesRangeMessage(row.idNo);
    }
    return std::nullopt;
}

// The rows as request lines; nothing, with the refusal, when a row cannot be one.
std::optional<std::vector<CCRLine>> linesOf(const CRForm& f, QString& refusal)
{
    std::vector<CCRLine> lines;
    std::set<std::int32_t> ids;
    for (const CRLineTexts& row : f.rows) {
        const auto id = WholeNumberOf(row.idNo);
        const auto item = WholeNumberOf(row.itemId);
        // Set afresh for each row as the default message; chargesOf replaces it only when the
        // charges fail. It stays set after success too, so the caller may read it only when no
        // lines come back.
        refusal = kEnterItemDetailMessage;
        // The set catches an ID No repeated within the form. As WholeNumberOf trims, "7" and " 7 "
        // are the same id, and the second is refused.
        if (!id || *id <= 0 || !item || !ids.insert(*id).second)
            return std::nullopt;
        const auto charges = chargesOf(row, refusal);
        // The lookup in the store comes last and runs only for a row whose own texts passed; a
        // taken id is refused with the item detail message.
        if (!charges || modCR::IsCRLineIdTaken(*id, f.modify ? f.id : 0))
            return std::nullopt;
        CCRLine l;
        l.ID = *id;
        l.Item_No = *item;
        l.SerialNo = row.srNo;
        l.BillNo = row.billNo;
        l.Problem = row.problem;
        l.ExpectedCharges = *charges;
        lines.push_back(l);
    }
    return lines;
}

} // namespace

QString ChargesNotANumberMessage(const QString& charges, const QString& idNo)
{
    // Both texts go in through one arg() call, so a "%2" typed as charges is shown as typed and
    // not replaced by the ID No.
    return QStringLiteral("The Expected Charges \"%1\" of ID No %2 are not a number.").arg(charges, idNo.trimmed());
}

QString ChargesRangeMessage(const QString& idNo)
{
    return AmountRangeMessage(QStringLiteral("Expected Charges of ID No %1").arg(idNo.trimmed()));
}

std::optional<std::int32_t> WholeNumberOf(const QString& text)
{
    bool ok = false;
    // The whole trimmed text must be a decimal number of 32 bits: " 12 " gives 12 and "010" gives
    // 10, while "", "12.5" and "3000000000" give nothing.
    const int n = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<std::int32_t>(n) : std::nullopt;
}

RepairFormResult SaveCRForm(const CRForm& f)
{
    if (!IsNumericValue(f.crIdText))
        return refused(kEnterValidCRIDMessage);
    if (!f.ledgerId)
        return refused(kRepairSelectLedgerMessage, RepairField::Name);
    if (f.rows.empty())
        return refused(kEnterItemDetailMessage, RepairField::ItemID);
    if (!f.typeId)
        return refused(kSelectCRTypeMessage, RepairField::CRType);
    // The try starts before linesOf because its check for taken ids can already reach the store; a
    // DbError from there is reported like a failed save.
    try {
        QString refusal;
        const auto lines = linesOf(f, refusal);
        if (!lines)
            return refused(refusal, RepairField::ItemID);
        CCustomerRequest r;
        // Only a modified request brings its own ids; a new one keeps those CCustomerRequest
        // starts with.
        if (f.modify) {
            r.ID = f.id;
            r.TransID = f.transId;
        }
        r.CRType = *f.typeId;
        r.Description = f.description;
        r.Ledger_ID = *f.ledgerId;
        r.TDate = f.date;
        for (const CCRLine& l : *lines)
            r.AddCRLine(l);
        const RepairSaveResult s = modCR::SaveCustomerRequest(r, f.modify);
        // The id is read from r after the save call, not from the form.
        return stored(s, r.ID);
    } catch (const DbError& e) {
        return stored({false, e.text()}, 0);
    }
}

QString TotalChargesText(const std::vector<QString>& charges)
{
    Currency sum;
    for (const QString& c : charges) {
        // The try sits inside the loop, so an overflow drops that entry alone: 10, an oversized
        // amount and 5 total 15.
        try {
            sum += NullToCurrency(c);
        } catch (const CurrencyOverflow&) {
            // an amount too large to add counts as no amount
        }
    }
    return kTotalChargesCaption + u' ' + sum.toPlainString();
}

RepairFormResult SaveSRForm(const SRForm& f)
{
    if (!IsNumericValue(f.srIdText))
        return refused(kEnterValidSRIDMessage);
    if (!f.ledgerId)
        return refused(kRepairSelectLedgerMessage, RepairField::Name);
    if (f.listedRows == 0)
        return refused(kEnterItemDetailMessage, RepairField::Name);
    CServiceRequest r;
    r.Description = f.description;
    r.Ledger_ID = *f.ledgerId;
    r.TDate = f.date;
    // Each ticked id becomes one line of the request.
    for (std::int32_t id : f.ticked)
        r.AddSRLine({id, 0, {}});
    const RepairSaveResult s = modCR::SaveServiceRequest(r, false);
    return stored(s, r.ID);
}

RepairFormResult SaveCRStatusForm(const CRStatusForm& f)
{
    if (f.idNoText.isEmpty())
        return refused(kEnterItemIDNoMessage);
    if (!f.status)
        return refused(kSelectStatusMessage, RepairField::Status);
    const double n = std::nearbyint(LeadingNumber(f.idNoText)); // halves to the even neighbour
    if (!(n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max()))
        return stored({false, QStringLiteral("No request line has the id %1").arg(f.idNoText.trimmed())}, 0);
    CCRLineStatus s;
    s.CRStatus = *f.status;
    s.ID = std::int32_t(n);
    s.Description = f.note;
    s.TDate = f.date;
    return stored(modCR::UpdateCRLineStatus(s), s.ID);
}

} // namespace korvana
