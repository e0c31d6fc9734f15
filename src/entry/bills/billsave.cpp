#include "billsave.h"

#include "billcells.h"
#include "core/appstate.h"
#include "core/converters.h"
#include "masters/inventory/taxes.h"
#include "platform/db/dataenvironment.h"
#include "posting/posting.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <optional>

namespace korvana {

namespace {

// A bill's ledger lines by the side they stand on: the party's or the account's.
struct Sides {
    bool partyDebited;
    // One ledger line, on the party's side or the other.
    bool post(std::int32_t ledger, const QString& description, Currency amount, bool partySide, std::int32_t tId) const
    {
        const bool debit = partySide == partyDebited;
        return modAccount::AddLedgerEntry(ledger, description, debit ? amount : Currency(), debit ? Currency() : amount,
                                          tId);
    }
};

// Digits with an optional sign: a whole number, however large.
bool WholeNumberText(const QString& trimmed)
{
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    return whole.match(trimmed).hasMatch();
}

// The bill number as the voucher row keeps it: a whole number written with
// an optional sign and blanks around it, 0 for a blank box. BillNumberRefusal
// has refused any other text before the rows are written.
std::optional<std::int32_t> StoredBillNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    if (!WholeNumberText(t))
        return std::nullopt;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok || n > std::numeric_limits<std::int32_t>::max() || n < std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    return std::int32_t(n);
}

// Another stored bill of the kind holding `number`, by the kind's check.
bool NumberTaken(const BillDocument& bill, std::int32_t number)
{
    const BillKindTraits& t = bill.traits();
    const AppState& app = App();
    const std::int32_t own = bill.modifying() ? bill.storedTid() : -1;
    const std::int32_t billType = bill.header.billType;
    const bool inPeriodOnly = app.AllowDuplicateBillsAcrossPeriod == 1;
    switch (t.numberCheck) {
    case BillNumberCheck::None: return false;
    case BillNumberCheck::SaleBills:
        if (app.AllowDuplicateBillNo != 0)
            return false;
        return (inPeriodOnly ? modTransaction::FindSaleBillTransactionInPeriod(number, t.transType, billType, own)
                             : modTransaction::FindSaleBillTransaction(number, t.transType, billType, own)) != -1;
    case BillNumberCheck::PurchaseReturnBills:
        return (inPeriodOnly
                    ? modTransaction::FindPurchaseReturnBillTransactionInPeriod(number, t.transType, billType, own)
                    : modTransaction::FindPurchaseReturnBillTransaction(number, t.transType, billType, own)) != -1;
    }
    return false;
}

// The id of the sale or purchase type of that name, or nothing.
QVariant TypeIdOf(const BillKindTraits& t, const QString& name)
{
    return DataEnv().Connection1().scalar(
        QStringLiteral("SELECT ID FROM %1 WHERE Name = ? COLLATE NOCASE ORDER BY ID LIMIT 1")
            .arg(QLatin1String(t.saleTypes ? "SaleType" : "PurchaseType")),
        {name});
}

// The bill's detail row, with the party and account as its debit and credit ledgers.
void AddBillDetailRow(const BillDocument& bill, std::int32_t tId, std::int32_t party, std::int32_t account,
                      Currency surcharge, Currency roundOff)
{
    const BillKindTraits& t = bill.traits();
    const BillHeader& h = bill.header;
    QStringList columns{QStringLiteral("T_ID"),        QStringLiteral("DrID"),  QStringLiteral("CrID"),
                        QStringLiteral("Vehicle"),     QStringLiteral("\"Desc\""), QStringLiteral("LRRR"),
                        QStringLiteral("Transporter"), QStringLiteral("Vat36"), QStringLiteral("FormC")};
    QVariantList values{tId,         t.partyDebited ? party : account, t.partyDebited ? account : party,
                        h.vehicle,   h.transportDescription,           h.lrrr,
                        h.transporter, h.vat36,                        h.formC};
    if (t.storesBillType) {
        columns << QStringLiteral("BillType");
        values << h.billType;
    }
    if (t.surchargeAndRoundOff) {
        columns << QStringLiteral("SURCHARGE") << QStringLiteral("ROUNDOFF");
        values << QVariant::fromValue(surcharge) << QVariant::fromValue(roundOff);
    }
    const QVariant type = TypeIdOf(t, h.typeName);
    if (!type.isNull()) {
        columns << QStringLiteral("\"Type\"");
        values << type;
    }
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    Connection& c = DataEnv().Connection1();
    c.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(QLatin1String(t.detailTable), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
              values);
}

// The rows of the bill under the open document save. False when a writer
// refused (its text in `failure`); a cell or the store failing throws.
bool WriteBillRows(const BillDocument& bill, std::int32_t tId, std::int32_t party, std::int32_t account,
                   QString& failure)
{
    const BillKindTraits& t = bill.traits();
    const BillGrid& g = bill.grid();
    const BillTotals& totals = bill.totals();
    const Sides sides{t.partyDebited};
    const BillHeader& h = bill.header;

    if (!modAccount::AddVoucherRow(h.narration, tId, totals.netAmount, StoredBillNumber(h.billNumber).value_or(0))) {
        failure = modAccount::ErrorText();
        return false;
    }

    // What the account line takes: the net, less every amount posted to a
    // tax, surcharge or round-off ledger.
    Currency accountRemainder = totals.netAmount;
    const std::vector<TaxType> taxTypes = modTax::AllTaxTypes();
    const auto knownTax = [&](const QString& name) {
        for (const TaxType& tt : taxTypes)
            if (tt.name.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    std::int32_t line = 0; // the numbers of the item lines, 1, 2, 3 in grid order
    for (int r = 0; r < g.rows(); ++r) {
        const BillRow& row = g.row(r);
        const BillCells cells(row, r);
        if (row.kind == ItemLine) {
            if (row.cells[BillCol::ItemNo].isEmpty())
                continue; // a line without an item stores nothing
            if (line == kMaxBillLineNumber)
                throw BillError(QStringLiteral("A bill holds at most %1 item lines.").arg(kMaxBillLineNumber));
            ++line;
            const std::int32_t itemNo = cells.wholeNumber(BillCol::ItemNo, QStringLiteral("item number"));
            const double quantity = cells.number(BillCol::Quantity, QStringLiteral("quantity"));
            const double free = cells.numberOrZero(BillCol::Free);
            const std::int32_t batch = modInventory::GetBatchId(itemNo, row.cells[BillCol::Batch]);
            const Currency rate = t.strictRate ? cells.money(BillCol::Rate, QStringLiteral("rate"))
                                               : cells.leadingMoney(BillCol::Rate);
            const Currency amount = cells.leadingMoney(BillCol::Amount);
            static const LineAttributeList none;
            const LineAttributeList& attributes = t.lineAttributes && row.attributes ? *row.attributes : none;
            const auto writer = t.goodsOut ? &modInventory::AddConsumptionLine : &modInventory::AddProductionLine;
            if (!writer(itemNo, row.cells[BillCol::Unit], row.cells[BillCol::Description], tId, rate, quantity, amount,
                        free, batch, line, attributes)) {
                failure = modInventory::ErrorText();
                return false;
            }
        } else if (row.kind == ItemTaxLine || row.kind == BillTaxLine) {
            const QString& name = row.cells[BillCol::TaxName];
            // A row without a known tax stores nothing; its amount stays with the account line.
            if (name.isEmpty() || !knownTax(name))
                continue;
            const BillTax tax{name, cells.money(BillCol::TaxAmount, QStringLiteral("tax amount")),
                              row.cells[BillCol::Direction] == TaxWords::Add,
                              row.cells[BillCol::RateKind] == TaxWords::Fixed,
                              cells.money(BillCol::TaxValue, QStringLiteral("tax value"))};
            const std::optional<std::int32_t> sn =
                row.kind == ItemTaxLine ? std::optional<std::int32_t>(line) : std::nullopt;
            bool postedToLedger = false;
            if (modTax::PostBillTax(t.taxSide, tId, sn, tax, &postedToLedger) != modTax::BillTaxPosting::Posted) {
                failure = modTax::ErrorText();
                return false;
            }
            if (postedToLedger)
                accountRemainder -= tax.amount;
        }
    }

    // Surcharge and round-off as their labels show them, to the paisa.
    const Currency surcharge = totals.surcharge.rounded(2, Rounding::HalfEven);
    const Currency roundOff = totals.roundOff.rounded(2, Rounding::HalfEven);
    const AppState& app = App();
    if (t.surchargeAndRoundOff) {
        if (surcharge > Currency() && app.UseSurcharge != 0) {
            if (!sides.post(app.SurchargeAccount, QString(), surcharge, false, tId)) {
                failure = modAccount::ErrorText();
                return false;
            }
            accountRemainder -= surcharge;
        }
        if (!roundOff.isZero()) {
            // A net raised to the rupee credits what was added on a sale; a net lowered debits it.
            if (!sides.post(app.RoundOffAccount, QString(), roundOff.abs(), roundOff.isNegative(), tId)) {
                failure = modAccount::ErrorText();
                return false;
            }
            accountRemainder -= roundOff;
        }
    }

    if (!sides.post(party, h.narration, totals.netAmount, true, tId) ||
        !sides.post(account, h.narration, accountRemainder, false, tId)) {
        failure = modAccount::ErrorText();
        return false;
    }
    AddBillDetailRow(bill, tId, party, account, surcharge, roundOff);
    return true;
}

} // namespace

std::optional<QString> BillNumberRefusal(BillKind kind, const QString& text)
{
    const QString t = text.trimmed();
    const std::optional<std::int32_t> n = StoredBillNumber(t);
    if (!n) {
        if (WholeNumberText(t))
            return QStringLiteral("The bill number %1 is too large.").arg(t);
        return QStringLiteral("The bill number \"%1\" is not a whole number. A bill number must be a whole number, "
                              "such as 2231.")
            .arg(t);
    }
    // The form proposes the next number of these kinds: the largest number
    // would leave none to propose.
    if (*n == std::numeric_limits<std::int32_t>::max() && Traits(kind).numberAfterSave != NumberAfterSave::Empty)
        return QStringLiteral("The bill number %1 is the largest there is, and no number could follow it. "
                              "Use a smaller number.")
            .arg(*n);
    return std::nullopt;
}

QString StartNextBill(BillDocument& bill)
{
    const BillKindTraits& t = bill.traits();
    BillGrid& g = bill.grid();
    // Blank rows, without kinds or attributes left over from the saved bill.
    g.setAllRows(std::vector<BillRow>(size_t(t.kind == BillKind::Sale ? 1 : std::max(g.rows(), 1))));
    bill.calculator().ResetTotals();
    BillHeader& h = bill.header;
    h.party.clear();
    h.account.clear();
    h.transporter.clear();
    h.narration.clear();
    h.transportDescription.clear();
    h.vehicle.clear();
    h.lrrr.clear();
    h.vat36.clear();
    h.formC.clear();
    const bool next = t.numberAfterSave == NumberAfterSave::Next ||
                      (t.numberAfterSave == NumberAfterSave::NextWhileAutoPopulate && App().AutoPopulateVNoInSale == 1);
    if (t.numberAfterSave == NumberAfterSave::Empty)
        h.billNumber.clear();
    if (!next)
        return t.addedText(); // the number box keeps the saved bill's number
    try {
        h.billNumber = modTransaction::GetNextVoucherNumber(t.transType, h.billType);
        return t.addedText();
    } catch (const std::exception& e) {
        h.billNumber.clear();
        return t.addedText() + QStringLiteral("; the next bill number could not be read: ") + QString::fromUtf8(e.what());
    }
}

BillSaveResult SaveBill(BillDocument& bill, const BillSaveAnswers& answers)
{
    const BillKindTraits& t = bill.traits();
    const BillHeader& h = bill.header;
    const AppState& app = App();
    BillSaveResult result;
    const auto refuse = [&](const QString& message, bool inBox, BillField focus = BillField::Unchanged) {
        result.outcome = SaveOutcome::Refused;
        result.message = message;
        result.messageInBox = inBox;
        result.focus = focus;
        return result;
    };
    const auto fail = [&](const QString& message) {
        result.outcome = SaveOutcome::Failed;
        result.message = message;
        result.cause = message;
        return result;
    };

    if (bill.modifying() && !bill.loadedWhole())
        return refuse(QStringLiteral("The stored bill did not load completely, so it cannot be replaced. "
                                     "Close the bill and open it again."),
                      false);
    const BillCalcResult totals = bill.calculator().ComputeBillTotals();
    if (!totals.ok || bill.totals().overflow)
        return refuse(QStringLiteral("The amounts of the bill are too large to add up (%1); correct them before saving.")
                          .arg(totals.message),
                      false);
    if (const auto why = BillNumberRefusal(t.kind, h.billNumber))
        return refuse(*why, true, BillField::BillNumber);

    const std::int32_t interestSetting = t.interestDateBySaleSetting ? app.InterestDateSale : app.InterestDatePurchase;
    const QDate interestDate = interestSetting == 1 ? h.date : h.interestDate;
    // The form's pickers hold dates of the period alone, and a bill saved
    // without the form is held to them too. Purchases and sale returns check
    // the interest date even where the bill takes its date instead.
    const QDate checkedInterestDate = t.datesInPeriod ? h.interestDate : interestDate;
    if (!IsDateInPeriod(h.date) || !IsDateInPeriod(checkedInterestDate))
        return refuse(WithReason(kEnterValidDateMessage, WhyNotInPeriod(IsDateInPeriod(h.date) ? checkedInterestDate : h.date)),
                      true);
    const std::int32_t party = modAccount::GetLedgerIdByName(h.party);
    const std::int32_t account = party == -1 ? -1 : modAccount::GetLedgerIdByName(h.account);
    if (party == -1 || account == -1)
        return refuse(kSelectLedgerStatus, false, BillField::Party);
    if (bill.totals().netAmount.isZero() && !answers.saveZeroNet) {
        refuse(QString(), false);
        result.asksZeroNet = true;
        return result;
    }

    try {
        const std::int32_t number = StoredBillNumber(h.billNumber).value_or(0);
        if (number > 0 && NumberTaken(bill, number))
            return refuse(kDuplicateBillNumberMessage, true);
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }

    modTransaction::DocumentSave doc(h.date, interestDate, t.transType, bill.modifying() ? bill.storedTid() : -1);
    if (!doc.ok())
        return fail(modTransaction::ErrorText());
    QString writerFailure;
    try {
        if (!WriteBillRows(bill, doc.tid(), party, account, writerFailure))
            return fail(writerFailure); // the document save rolls back
    } catch (const std::exception& e) { // a cell, an amount too large, the store: the document save rolls back
        return fail(QString::fromUtf8(e.what()));
    }
    if (!doc.commit())
        return fail(modTransaction::ErrorText());

    result.outcome = SaveOutcome::Saved;
    result.tId = doc.tid();
    if (bill.modifying()) {
        // The stored bill is gone; the new one took its place and the form closes.
        bill.setStoredBill(-1, true);
        result.closeForm = true;
        return result;
    }
    // The bill is stored: nothing after this may undo it.
    result.offerPrint = app.PrintAfterVoucherEntry == 1;
    result.focus = BillField::BillNumber;
    return result;
}

} // namespace korvana
