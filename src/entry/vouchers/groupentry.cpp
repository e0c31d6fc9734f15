/*
 * Posts one receipt or payment voucher for each ledger of a group that has an amount above zero.
 * The form is checked first, and a refusal returns before anything is read or written. The group's
 * ledgers are then loaded into a list, and each one goes through its own document transaction, so
 * a failure is noted by ledger name and the loop carries on with the next. Every voucher of a run
 * shares the dates, type, description and opposite ledger.
 */
#include "groupentry.h"

#include "core/converters.h"
#include "core/dates.h"
#include "platform/db/dataenvironment.h"
#include "posting/posting.h"

namespace korvana {

namespace {

// The amount of a text: nothing for text that is not a number or is beyond
// what an amount holds.
std::optional<Currency> amountOf(const QString& text) { return Currency::parse(text); }

GroupEntryResult refused(const QString& message, GroupEntryField focus)
{
    GroupEntryResult r;
    r.outcome = SaveOutcome::Refused;
    r.message = message;
    r.focus = focus;
    return r;
}

struct GroupLedger {
    std::int32_t id = 0;
    QString name;
    Currency groupAmount;
};

// Copies the rows out and closes the recordset before returning, so no cursor is open while
// vouchers are being written. A read failure leaves as DbError, which the caller turns into a
// result.
std::vector<GroupLedger> ledgersOfGroup(std::int32_t groupId)
{
    std::vector<GroupLedger> out;
    Recordset& rs = DataEnv().run(QStringLiteral("GetLedgersInGroup"), {groupId});
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
        out.push_back({rs.value(u"Ledger_ID").toInt(), NullToText(rs.value(u"Name")),
                       NullToCurrency(rs.value(u"GroupAmount"))});
    rs.Close();
    return out;
}

// One voucher of the run, all rows or none; the cause when it failed.
std::optional<QString> postVoucher(const QDate& date, const QDate& iDate, std::int32_t type, const QString& description,
                                   Currency amount, std::int32_t ledgerId, std::int32_t otherId)
{
    // Opened before any row is added, because the voucher row and both ledger lines carry its tid.
    // The early returns below leave without commit, which is what keeps a half-written voucher
    // from staying.
    modTransaction::DocumentSave doc(date, iDate, type);
    if (!doc.ok())
        return modTransaction::ErrorText();
    if (!modAccount::AddVoucherRow(description, doc.tid(), amount, 0))
        return modAccount::ErrorText();
    const bool payment = type == TransTypeCode::Payment;
    const Currency zero;
    // The third argument is the debit and the fourth the credit. A payment of 500 passes 500 and 0
    // for the group's ledger, then 0 and 500 for the other; a receipt swaps them, so the two lines
    // always balance.
    if (!modAccount::AddLedgerEntry(ledgerId, description, payment ? amount : zero, payment ? zero : amount, doc.tid()) ||
        !modAccount::AddLedgerEntry(otherId, description, payment ? zero : amount, payment ? amount : zero, doc.tid()))
        return modAccount::ErrorText();
    if (!doc.commit())
        return modTransaction::ErrorText();
    return std::nullopt;
}

} // namespace

QString GroupEntryAmountText(const QString& typed)
{
    const std::optional<Currency> a = amountOf(typed);
    return a && !a->isZero() ? a->toString2() : QString();
}

GroupEntryResult PostGroupEntry(const GroupEntryForm& f)
{
    const std::optional<QDate> date = Dates::parseDate(f.date);
    const std::optional<QDate> iDate = Dates::parseDate(f.iDate);
    // The window's boxes take two-digit years: a date they cannot hold is no
    // valid date here either.
    if (!date || !iDate || !Dates::fitsShortDate(*date) || !Dates::fitsShortDate(*iDate)) {
        QString why = Dates::whyNoDate(!date ? f.date : f.iDate);
        // Both texts can be readable dates and still fall outside the short-date range, so an
        // empty reason is replaced by the range itself.
        if (why.isEmpty())
            why = QStringLiteral("The date boxes take the years %1 to %2.")
                      .arg(Dates::expandTwoDigitYear(69))
                      .arg(Dates::expandTwoDigitYear(68));
        return refused(WithReason(kEnterValidDateMessage, why), GroupEntryField::Date);
    }
    const std::optional<Currency> typed = amountOf(f.amount);
    if (!f.predefinedAmount && (!typed || typed->isZero()))
        return refused(kEnterValidAmountMessage, GroupEntryField::Amount);
    if (!f.groupId)
        return refused(kSelectGroupMessage, GroupEntryField::Group);
    if (!f.ledgerId)
        return refused(kSelectNameMessage, GroupEntryField::Name);

    const std::int32_t type = f.payment ? TransTypeCode::Payment : TransTypeCode::Receipt;
    GroupEntryResult r;
    std::vector<GroupLedger> ledgers;
    try {
        ledgers = ledgersOfGroup(*f.groupId);
    } catch (const DbError& e) {
        r.message = QStringLiteral("The ledgers of the group could not be read.");
        r.cause = e.text();
        return r;
    }
    r.outcome = SaveOutcome::Saved;
    for (const GroupLedger& l : ledgers) {
        // Dereferencing typed is sound here: without predefined amounts, an unreadable or zero
        // amount was already refused above.
        const Currency amount = f.predefinedAmount ? l.groupAmount : *typed;
        if (amount <= Currency())
            continue;
        if (const auto cause = postVoucher(*date, *iDate, type, f.description, amount, l.id, *f.ledgerId))
            r.failures << l.name + QStringLiteral(": ") + *cause;
        else
            ++r.posted;
    }
    return r;
}

} // namespace korvana
