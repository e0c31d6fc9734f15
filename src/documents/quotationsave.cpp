#include "quotationsave.h"

#include "core/appstate.h"
#include "core/converters.h"
#include "core/workingdate.h" // kEnterValidDateMessage
#include "entry/bills/billcells.h" // kMaxBillLineNumber
#include "masters/inventory/inventorycommands.h" // DescribeFailure
#include "masters/inventory/taxes.h"
#include "platform/db/dataenvironment.h"
#include "posting/posting.h"

#include <cmath>
#include <limits>

namespace korvana {

namespace {

Connection& db() { return DataEnv().Connection1(); }

// Why the rows of a quotation could not be written; the document save rolls back.
struct WriteFailure {
    explicit WriteFailure(QString m, bool box = false, QString c = {})
        : message(std::move(m)), messageBox(box), cause(std::move(c))
    {
    }
    QString message;
    bool messageBox;
    QString cause;
};

// A cell that must be a number and is not.
[[noreturn]] void notANumber(int row, const char* what, const QString& text)
{
    throw WriteFailure{QStringLiteral("The %1 \"%2\" in row %3 is not a number.").arg(QLatin1String(what), text).arg(row)};
}

Currency strictMoney(const QString& text, int row, const char* what)
{
    const std::optional<Currency> m = CurrencyFromText(text);
    if (!m)
        notANumber(row, what, text);
    return *m;
}

// The number a cell starts with, as money (0 for none).
Currency leadingMoney(const QString& text) { return Currency::fromDouble(LeadingNumber(text)); }

const TaxType* taxNamed(const std::vector<TaxType>& taxes, const QString& name)
{
    for (const TaxType& t : taxes)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

void addDetailRow(const QuotationHeader& h, std::int32_t tId)
{
    QString columns = QStringLiteral(R"(T_ID, DrID, CrID, Vehicle, "Desc", LRRR, BillType, Transporter, FormC)");
    QString marks = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ?");
    QVariantList values{tId,   h.party, h.saleAccount, h.vehicle, h.transportDescription, h.lrrr,
                        h.vatInvoice ? BillTypeCode::VAT : BillTypeCode::Retail, h.transporter, h.formNo};
    // The sale type only when one of that name exists.
    if (const std::int32_t type = modTransaction::GetSaleTypeId(h.saleType); type > 0) {
        columns += QStringLiteral(R"(, "Type")");
        marks += QStringLiteral(", ?");
        values << type;
    }
    db().execute(QStringLiteral("INSERT INTO SaleDetail (%1) VALUES (%2)").arg(columns, marks), values);
}

// The rows of the quotation under the open document save, in the order a
// sale writes them. Throws WriteFailure (or the store's failure).
void writeRows(const QuotationHeader& h, const QuotationEditor& lines, std::int32_t number, std::int32_t tId)
{
    const Currency net = lines.totals().net;
    // The voucher row carries the net amount, which the printed quotation
    // and the registers show; its narration is cut to the column, as every
    // voucher row's is.
    if (!modAccount::AddVoucherRow(h.narration, tId, net, number))
        throw WriteFailure{kQuotationVoucherError, true, modAccount::ErrorText()};

    const QuotationGrid& g = lines.grid();
    // The sale account takes the net less what went to the tax ledgers.
    Currency remainder = net;
    const std::vector<TaxType> taxes = modTax::AllTaxTypes();
    std::int32_t sn = 0; // the item lines saved, 1, 2, 3 in grid order
    for (int r = 1; r <= g.lastRow(); ++r) {
        const int kind = g.kind(r);
        const auto cell = [&](int c) { return g.cell(r, c); };
        if (kind == ItemLine && !cell(QuotationCol::Name).isEmpty()) {
            if (sn == kMaxBillLineNumber)
                throw WriteFailure{QStringLiteral("A quotation holds at most %1 item lines.").arg(kMaxBillLineNumber)};
            ++sn;
            const QString name = cell(QuotationCol::Name);
            const std::int32_t itemNo = modInventory::GetItemNo(name);
            if (itemNo == -1)
                throw WriteFailure{QStringLiteral("No item is named \"%1\" (row %2).").arg(name).arg(r)};
            const QString quantity = cell(QuotationCol::Quantity);
            if (!modInventory::AddConsumptionLine(itemNo, GetLineUnit(quantity), cell(QuotationCol::Description), tId,
                                                  leadingMoney(cell(QuotationCol::Rate)), GetLineQuantity(quantity),
                                                  leadingMoney(cell(QuotationCol::Amount)), 0, 0, sn))
                throw WriteFailure{modInventory::ErrorText()};
        } else if ((kind == ItemTaxLine && !cell(QuotationCol::RateKind).isEmpty()) ||
                   (kind == BillTaxLine && !cell(QuotationCol::TaxName).isEmpty())) {
            // A tax no longer stored writes nothing; its amount stays with the sale account.
            const TaxType* type = taxNamed(taxes, cell(QuotationCol::TaxName));
            if (!type)
                continue;
            const BillTax tax{type->name, strictMoney(cell(QuotationCol::TaxAmount), r, "tax amount"),
                              cell(QuotationCol::Direction) == QuotationWords::Add,
                              cell(QuotationCol::RateKind) == QuotationWords::Fixed,
                              strictMoney(cell(QuotationCol::TaxValue), r, "tax value")};
            bool toLedger = false;
            const std::optional<std::int32_t> lineNo = kind == ItemTaxLine ? std::optional(sn) : std::nullopt;
            if (modTax::PostBillTax(BillSide::Sale, tId, lineNo, tax, &toLedger) != modTax::BillTaxPosting::Posted)
                throw WriteFailure{modTax::ErrorText()};
            if (toLedger)
                remainder -= tax.amount;
        }
    }
    if (!modAccount::AddLedgerEntry(h.party, h.narration, net, Currency(), tId) ||
        !modAccount::AddLedgerEntry(h.saleAccount, h.narration, Currency(), remainder, tId))
        throw WriteFailure{modAccount::ErrorText()};
    addDetailRow(h, tId);
}

} // namespace

std::optional<std::int32_t> QuotationNumber(const QString& text)
{
    const double n = std::nearbyint(LeadingNumber(text)); // the default rounding: halves to even
    if (!std::isfinite(n) || n > std::numeric_limits<std::int32_t>::max() || n < std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    return std::int32_t(n);
}

QuotationSaveResult SaveQuotation(const QuotationHeader& h, const QuotationEditor& lines, std::int32_t replacedTid)
{
    const AppState& app = App();
    QuotationSaveResult r;
    const auto refused = [&r](const QString& message, QuotationField field, bool box = false) {
        r.outcome = SaveOutcome::Refused;
        r.message = message;
        r.focus = field;
        r.messageBox = box;
        return r;
    };
    const auto failed = [&r](const QString& message, bool box = false, const QString& cause = {}) {
        r.outcome = SaveOutcome::Failed;
        r.message = message;
        r.messageBox = box;
        r.cause = cause;
        return r;
    };

    // The window's pickers hold dates of the period alone; a quotation saved
    // without the window is held to them too.
    const QDate interestDate = app.InterestDateSale == 1 ? h.date : h.interestDate;
    if (!IsDateInPeriod(h.date) || !IsDateInPeriod(interestDate))
        return refused(WithReason(kEnterValidDateMessage, WhyNotInPeriod(IsDateInPeriod(h.date) ? interestDate : h.date)),
                       QuotationField::Stay, true);
    if (h.party <= 0 || h.saleAccount <= 0)
        return refused(kQuotationSelectLedger, QuotationField::Party);
    const std::optional<std::int32_t> number = QuotationNumber(h.number);
    if (!number)
        return refused(kQuotationInvalidNumber, QuotationField::BillNumber);
    if (lines.totals().overflow)
        return refused(QStringLiteral("The amounts of the quotation are too large to add up; correct them before saving."),
                       QuotationField::Stay);

    const std::int32_t billType = h.vatInvoice ? BillTypeCode::VAT : BillTypeCode::Retail;
    try {
        if (app.AllowDuplicateBillNo == 0 && *number > 0) {
            // Another quotation of the bill type with the number (in the period only, when allowed across periods).
            const std::int32_t own = replacedTid > 0 ? replacedTid : -1;
            const std::int32_t holder =
                app.AllowDuplicateBillsAcrossPeriod == 0
                    ? modTransaction::FindSaleBillTransaction(*number, TransTypeCode::Quotation, billType, own)
                    : modTransaction::FindSaleBillTransactionInPeriod(*number, TransTypeCode::Quotation, billType, own);
            if (holder > 0)
                return refused(kDuplicateBillNumberMessage, QuotationField::BillNumber, true);
        }
    } catch (const std::exception& e) {
        return failed(DescribeFailure(e));
    }

    modTransaction::DocumentSave doc(h.date, interestDate, TransTypeCode::Quotation, replacedTid);
    if (!doc.ok())
        return failed(modTransaction::ErrorText());
    try {
        writeRows(h, lines, *number, doc.tid());
    } catch (const WriteFailure& f) { // the document save rolls back
        return failed(f.message, f.messageBox, f.cause);
    } catch (const std::exception& e) {
        return failed(DescribeFailure(e));
    }
    if (!doc.commit())
        return failed(modTransaction::ErrorText());

    r.outcome = SaveOutcome::Saved;
    r.tId = doc.tid();
    if (replacedTid > 0) {
        r.closeWindow = true;
        return r;
    }
    r.message = kQuotationAdded;
    r.focus = QuotationField::BillNumber;
    r.offerPrint = app.PrintAfterVoucherEntry == 1;
    return r;
}

} // namespace korvana
