/*
 * Checks what a tax window hands over and writes it as a new or changed tax type. The checks on
 * name, figure, size and percentage limit run before the database is touched, and the first that
 * fails gives the message. The ledger look-ups and the write then share one save guard.
 */
#include "taxtypeform.h"

#include "core/converters.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/saveguard.h"
#include "platform/figures.h"
#include "platform/messages.h"
#include "taxes.h"

namespace korvana {

// Text that is no number gives 0 just as an empty box does, so a caller that must tell the two
// apart tests the text first, as SaveTaxTypeForm does.
std::optional<double> TaxValueOf(const QString& typed)
{
    const QVariant text(typed);
    if (!IsNumericValue(text))
        return 0.0;
    try {
        return NullToCurrency(text).toDouble();
    } catch (const CurrencyOverflow&) {
        return std::nullopt;
    }
}

QString TaxValueText(double value) { return NullToText(value); }

TaxTypeSaveResult SaveTaxTypeForm(const TaxTypeForm& form)
{
    if (form.name.isEmpty())
        return {false, kEnterNameMessage};
    // A value that is no number is never a rate of 0: every bill would carry no tax.
    if (!form.value.trimmed().isEmpty() && !IsNumericValue(QVariant(form.value)))
        return {false, NotAFigureMessage(QStringLiteral("Value"), form.value), -1, TaxTypeField::Value};
    const std::optional<double> value = TaxValueOf(form.value);
    if (!value)
        return {false, QStringLiteral("The value %1 is too large.").arg(form.value.trimmed())};
    // A percentage is a rate: no rate is as large as an amount may be.
    if (!form.fixed && PastTheLargest(form.value, FigureKind::Percentage))
        return {false, PastTheLargestMessage(QStringLiteral("Value"), FigureKind::Percentage), -1, TaxTypeField::Value};

    try {
        Connection& c = DataEnv().Connection1();
        SaveGuard g(c);
        // An id below 1 or one without a Ledger row becomes -1, so both are stored as no ledger.
        auto ledgerOrNone = [&c](std::int32_t id) {
            if (id < 1 || c.scalar(QStringLiteral("SELECT 1 FROM Ledger WHERE Ledger_ID = ?"), {id}).isNull())
                return std::int32_t(-1);
            return id;
        };
        TaxTypeFields f;
        f.name = form.name;
        f.value = *value;
        f.fixed = form.fixed;
        f.onItem = form.onItem;
        f.add = form.add;
        f.ledgerSale = ledgerOrNone(form.ledgerSale);
        f.ledgerPurchase = ledgerOrNone(form.ledgerPurchase);
        f.taxPayable = form.payable ? 1 : 0;

        std::int32_t id = -1;
        if (form.id) {
            if (modTax::UpdateTaxType(*form.id, f))
                id = *form.id;
        } else {
            id = modTax::AddTaxType(f);
        }
        // A refused write leaves id at -1. Returning here skips the commit, and the module's
        // ErrorText becomes the message.
        if (id < 0)
            return {false, modTax::ErrorText()};
        g.commit();
        return {true, kTaxAddedMessage, id};
    } catch (const DbError& e) {
        return {false, e.text()};
    }
}

} // namespace korvana
