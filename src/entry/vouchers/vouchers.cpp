/*
 * Keeps the voucher rules apart from the window: a stored voucher is read into lines of text, and
 * a filled form with the same kind of lines is checked and posted. One table of types drives the
 * texts, the look-ups and the colours. A save runs its checks first, each answering with a message
 * and the field to return to, and begins the posting transaction once they have passed. Amounts
 * stay text until they are summed or posted. The period, the colours and the duplicate and print
 * settings come from the shared application state.
 */
#include "vouchers.h"

#include "core/appstate.h"
#include "core/converters.h"
#include "core/dates.h"
#include "platform/db/dataenvironment.h"
#include "posting/posting.h"

#include <cmath>
#include <limits>

namespace korvana {

// ------------------------------------------------------------------- types

namespace {

// The colour is a pointer to a member of AppState rather than a value, so each look-up reads the
// setting as it stands at that moment.
struct VoucherTypeRow {
    std::int32_t vType;
    const char* text;
    std::int32_t AppState::*colour;
};

// In the order of the type list.
const VoucherTypeRow kTypes[] = {
    {TransTypeCode::Receipt, "Reciept", &AppState::VchRecieptColor},
    {TransTypeCode::Payment, "Payment", &AppState::VchPaymentColor},
    {TransTypeCode::Journal, "Journal", &AppState::VchJournalColor},
    {TransTypeCode::SaleVoucher, "Sale", &AppState::VchSaleWIColor},
    {TransTypeCode::PurchaseVoucher, "Purchase", &AppState::VchPurchaseWIColor},
    {TransTypeCode::DebitNote, "Dr Note", &AppState::VchDrNoteColor},
    {TransTypeCode::CreditNote, "Cr Note", &AppState::VchCrNoteColor},
    {TransTypeCode::SaleReturnVoucher, "Sale Return", &AppState::VchSaleRtnWIColor},
    {TransTypeCode::PurchaseReturnVoucher, "Purchase Return", &AppState::VchPurchaseRtnWIColor},
};

// The result points into the constant table and stays valid for the whole run; callers must test
// for nullptr before using it.
const VoucherTypeRow* typeRow(std::int32_t vType)
{
    for (const auto& t : kTypes)
        if (t.vType == vType)
            return &t;
    return nullptr;
}

} // namespace

const QStringList& VoucherTypeTexts()
{
    // Built on the first call and kept, so the returned reference stays valid and a text's place
    // in the list is its row in the table.
    static const QStringList texts = [] {
        QStringList l;
        for (const auto& t : kTypes)
            l << QString::fromLatin1(t.text);
        return l;
    }();
    return texts;
}

bool IsVoucherType(std::int32_t vType) { return typeRow(vType) != nullptr; }

QString VoucherTypeText(std::int32_t vType)
{
    const VoucherTypeRow* t = typeRow(vType);
    return t ? QString::fromLatin1(t->text) : QString();
}

// The match is exact and case-sensitive: "Reciept", spelt as in the table, finds the receipt type,
// while "Receipt" gives 0.
std::int32_t VoucherTypeOf(const QString& typeText)
{
    for (const auto& t : kTypes)
        if (typeText == QLatin1String(t.text))
            return t.vType;
    return 0;
}

std::optional<QColor> VoucherColour(std::int32_t vType)
{
    const VoucherTypeRow* t = typeRow(vType);
    if (!t)
        return std::nullopt;
    const std::int32_t v = App().*(t->colour);
    // The lowest byte is red, the reverse of the usual RRGGBB order: 0x00FF8000 gives red 0, green
    // 128 and blue 255.
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

QString VoucherModifiedMessage(std::int32_t vType) { return VoucherTypeText(vType) + QStringLiteral(" Modified"); }

// ------------------------------------------------------------------- lines

VoucherTotals ComputeVoucherTotals(const std::vector<VoucherLine>& lines)
{
    VoucherTotals t;
    // Lines of 100.00 debit, 60.00 credit and 40.00 credit give 100.00 on both sides. An overflow
    // leaves through the exception, so callers that take typed amounts must catch it.
    for (const VoucherLine& l : lines) {
        t.debit += NullToCurrency(l.debit);
        t.credit += NullToCurrency(l.credit);
    }
    return t;
}

// The balance is read before the name is judged, so an unknown name (id -1) still returns with a
// balance text while found stays false.
PartyInfo LoadPartyInfo(const QString& name1)
{
    PartyInfo info;
    const std::int32_t ledgerId = modAccount::GetLedgerIdByName(name1);
    Recordset& balance = DataEnv().run(QStringLiteral("GetBalance"), {ledgerId});
    // A ledger without lines has nothing on either side.
    info.balance = FormatDrCr(balance.isEOF() ? Currency() : NullToCurrency(balance.value(u"bal")));
    balance.Close();
    if (ledgerId == -1)
        return info;
    Recordset& ledger = DataEnv().table(QStringLiteral("tblLedger"));
    // The table is shared and may stand on a row left by an earlier search, so the search begins
    // from the first row.
    ledger.MoveFirst();
    if (!ledger.Find(u"Name1", name1))
        return info;
    info.found = true;
    info.phone = QStringLiteral("Phone ") + NullToText(ledger.value(u"Phone"));
    info.address = NullToText(ledger.value(u"Address1"));
    // A Null would turn into 0 in toInt(), so it is tested first; otherwise a ledger without an
    // area would be looked up under area 0. The group below is treated the same way.
    const QVariant area = ledger.value(u"Area");
    info.area = area.isNull() ? QString() : modAccount::GetAreaName(area.toInt());
    const QVariant group = ledger.value(u"Group_ID");
    info.group = group.isNull() ? QString() : modAccount::GetGroupName(group.toInt());
    return info;
}

// ---------------------------------------------------------------- loading

std::optional<StoredVoucher> LoadVoucherForModify(std::int32_t tId)
{
    Recordset& head = DataEnv().run(QStringLiteral("GetVoucherDetail"), {tId});
    if (head.isEOF()) {
        head.Close();
        return std::nullopt;
    }
    StoredVoucher v;
    v.vNo = NullToText(head.value(u"VNo"));
    v.date = head.value(u"Date1").toDate();
    v.iDate = head.value(u"IDate").toDate();
    // A voucher stored without a usable interest date takes its voucher date, so the period check
    // and the window have a date to work with.
    if (!v.iDate.isValid())
        v.iDate = v.date;
    v.vType = head.value(u"Trans_Type").toInt();
    head.Close();

    // Each line under the look-up name the ledger list shows and the save resolves.
    auto st = DataEnv().Connection1().prepare(
        QStringLiteral("SELECT L.Name1, LD.Description, LD.Debit, LD.Credit FROM Ledger_detail LD "
                       "JOIN Ledger L ON L.Ledger_ID = LD.Ledger_ID WHERE LD.T_ID = ? ORDER BY LD.rowid"));
    // Reading by rowid gives the lines in the order they were stored. The order matters because a
    // later save takes the voucher row's narration from the first line.
    st->bindAll({tId});
    while (st->step())
        v.lines.push_back({NullToText(st->value(0)), NullToText(st->value(1)), FormatAmountText(st->value(2)),
                           FormatAmountText(st->value(3))});
    st->reset();
    return v;
}

// ----------------------------------------------------------------- saving

std::optional<std::int32_t> VoucherNumberOf(const QString& vNo)
{
    const double n = std::nearbyint(LeadingNumber(vNo)); // halves to even
    // The range is tested on the double, since converting one that does not fit to a 32-bit
    // integer is undefined. Rounding comes first: "2.5" gives 2, "3.5" gives 4, and "2147483647.5"
    // rounds up past the limit and gives nothing.
    if (!std::isfinite(n) || n > std::numeric_limits<std::int32_t>::max() ||
        n < std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    return std::int32_t(n);
}

namespace {

VoucherSaveResult refused(const QString& message, VoucherField focus = VoucherField::None)
{
    return {SaveOutcome::Refused, message, {}, focus};
}

VoucherSaveResult failed(const QString& message, const QString& cause)
{
    return {SaveOutcome::Failed, message, cause};
}

// The other voucher of the type that holds the number, as the duplicate rule
// counts it; -1 when the number is free.
std::int32_t holderOfNumber(std::int32_t n, const VoucherForm& f)
{
    // A changed voucher must not collide with its own number, so its transaction is left out of
    // the search; -1 leaves out none.
    const std::int32_t self = f.modify ? f.tId : -1;
    const std::int32_t any = modTransaction::FindVoucherTransaction(n, f.vType, self);
    if (any == -1 || App().AllowDuplicateBillsAcrossPeriod == 0)
        return any;
    // Numbers may repeat in other periods.
    return modTransaction::FindVoucherTransactionInPeriod(n, f.vType, self);
}

// The first line's ledger whose balance the voucher would take beyond what
// an amount holds (the voucher it replaces apart); "" when every one fits.
QString ledgerPastTheRange(const VoucherForm& f, const std::vector<std::int32_t>& ledgerIds)
{
    // ledgerIds must run parallel to f.lines. Each ledger is tested once, at its first line, with
    // its later lines added in: for Cash 100 Dr, Sales 150 Cr, Cash 50 Dr the first pass tests
    // Cash with 150, and the third line is skipped.
    for (size_t i = 0; i < f.lines.size(); ++i) {
        bool seen = false;
        for (size_t j = 0; j < i && !seen; ++j)
            seen = ledgerIds[j] == ledgerIds[i];
        if (seen)
            continue;
        // Everything the voucher puts on the ledger, over all its lines.
        Currency debit, credit;
        // Amounts that overflow before the stored balance is even added cannot fit, so this counts
        // as the same refusal.
        try {
            for (size_t j = i; j < f.lines.size(); ++j)
                if (ledgerIds[j] == ledgerIds[i]) {
                    debit += NullToCurrency(f.lines[j].debit);
                    credit += NullToCurrency(f.lines[j].credit);
                }
        } catch (const CurrencyOverflow&) {
            return f.lines[i].ledger;
        }
        if (!modAccount::LedgerSumsFit(ledgerIds[i], debit, credit, f.modify ? f.tId : -1))
            return f.lines[i].ledger;
    }
    return {};
}

} // namespace

QString VoucherTotalsOverflowMessage(const QString& cause)
{
    return QStringLiteral("The amounts of the voucher are too large to add up (%1); correct them before saving.").arg(cause);
}

QString VoucherOutsidePeriodMessage(const StoredVoucher& v)
{
    const AppState& a = App();
    // Both end days belong to the period, and a missing date counts as outside.
    const auto outside = [&](const QDate& d) { return !d.isValid() || d < a.PeriodFrom || d > a.PeriodTo; };
    const bool dateOutside = outside(v.date);
    if (!dateOutside && !outside(v.iDate))
        return {};
    // When both dates lie outside, the message names the voucher date.
    const QDate& d = dateOutside ? v.date : v.iDate;
    return QStringLiteral("The voucher's %1 %2 lies outside the period %3 to %4; it cannot be changed here.")
        .arg(dateOutside ? QStringLiteral("date") : QStringLiteral("interest date"),
             d.isValid() ? Dates::formatDdMmmYyyy(d) : QStringLiteral("(none)"), Dates::formatDdMmmYyyy(a.PeriodFrom),
             Dates::formatDdMmmYyyy(a.PeriodTo));
}

QString LedgerBalanceOverflowMessage(const QString& ledger)
{
    return QStringLiteral("The voucher would take the balance of \"%1\" beyond the largest amount that can be kept; "
                          "nothing was saved.")
        .arg(ledger);
}

// The checks up to DocumentSave write nothing. From there on, each return before commit() abandons
// the whole document, so a new step that writes belongs between the two.
VoucherSaveResult SaveVoucher(const VoucherForm& f)
{
    // A stored voucher of another period is changed in its own period only.
    if (f.modify) {
        // The stored dates are tested here, not those of the form; otherwise typing a date within
        // the period would let a voucher of another period be changed.
        try {
            if (const std::optional<StoredVoucher> stored = LoadVoucherForModify(f.tId)) {
                const QString outside = VoucherOutsidePeriodMessage(*stored);
                if (!outside.isEmpty())
                    return refused(outside, VoucherField::Date);
            }
        } catch (const DbError& e) {
            return failed(kErrorMessage, e.text());
        }
    }

    VoucherTotals totals;
    try {
        totals = ComputeVoucherTotals(f.lines);
    } catch (const CurrencyOverflow& e) {
        return refused(VoucherTotalsOverflowMessage(QString::fromLatin1(e.what())), VoucherField::Name);
    }
    // This also refuses an empty list of lines, whose totals are zero; f.lines.front() below
    // depends on that.
    if (totals.debit.isZero() || totals.debit != totals.credit)
        return refused(kNotBalancedMessage, VoucherField::Name);

    if (!IsDateInPeriod(f.iDate) || !IsDateInPeriod(f.date))
        return refused(WithReason(kEnterValidDateMessage, WhyNotInPeriod(IsDateInPeriod(f.date) ? f.iDate : f.date)),
                       VoucherField::Date);

    // The type must be known before the number is checked, because duplicates are looked for
    // within one type.
    if (VoucherTypeText(f.vType).isEmpty())
        return refused(kErrorInVTypeMessage, VoucherField::Type);

    const std::optional<std::int32_t> number = VoucherNumberOf(f.vNo);
    if (!number)
        return refused(QStringLiteral("The voucher number is too large."), VoucherField::VNo);
    try {
        // Zero and negative numbers skip the duplicate check, so several vouchers may carry 0,
        // which is what a blank number box gives.
        if (*number > 0 && holderOfNumber(*number, f) != -1)
            return refused(kDuplicateBillNumberMessage, VoucherField::VNo);
    } catch (const DbError& e) {
        return failed(kErrorMessage, e.text());
    }

    // Every line's ledger first: a line that names no ledger writes nothing.
    std::vector<std::int32_t> ledgerIds;
    // The ids are gathered in line order, so ledgerIds[i] belongs to f.lines[i] in the range check
    // and in the posting below.
    for (const VoucherLine& l : f.lines) {
        const std::int32_t id = modAccount::GetLedgerIdByName(l.ledger);
        if (id == -1) {
            VoucherSaveResult r = refused(kErrorMessage, VoucherField::Name);
            r.cause = QStringLiteral("There is no ledger named '%1'.").arg(l.ledger);
            return r;
        }
        ledgerIds.push_back(id);
    }
    try {
        const QString ledger = ledgerPastTheRange(f, ledgerIds);
        if (!ledger.isEmpty())
            return refused(LedgerBalanceOverflowMessage(ledger), VoucherField::Name);
    } catch (const DbError& e) {
        return failed(kErrorMessage, e.text());
    }

    modTransaction::DocumentSave doc(f.date, f.iDate, f.vType, f.modify ? f.tId : -1);
    if (!doc.ok())
        return failed(QStringLiteral("%1: %2").arg(modTransaction::ErrorCode()).arg(modTransaction::ErrorText()), {});
    // The debit total can stand for the whole voucher because it equals the credit total by now:
    // 100 Dr against 60 Cr and 40 Cr makes one voucher row of 100 and three ledger lines, tied
    // together by doc.tid().
    if (!modAccount::AddVoucherRow(f.lines.front().narration, doc.tid(), totals.debit, *number))
        return failed(kErrorMessage, modAccount::ErrorText());
    for (size_t i = 0; i < f.lines.size(); ++i) {
        const VoucherLine& l = f.lines[i];
        if (!modAccount::AddLedgerEntry(ledgerIds[i], l.narration, NullToCurrency(l.debit), NullToCurrency(l.credit),
                                        doc.tid()))
            return failed(kErrorMessage, modAccount::ErrorText());
    }
    if (!doc.commit())
        return failed(kErrorMessage, modTransaction::ErrorText());

    VoucherSaveResult r;
    r.outcome = SaveOutcome::Saved;
    r.tId = doc.tid();
    // A new voucher is offered for printing; a changed one is not.
    r.offerPrint = !f.modify && App().PrintAfterVoucherEntry == 1;
    return r;
}

} // namespace korvana
