/*
 * Builds the drop-down lists of a tax type and moves its values between the controls and the
 * TaxType and TaxTypeForm structures. Ledgers are matched by the id stored with each entry, so
 * fillLedgers has to run before show can choose one. read only collects what the controls hold,
 * with the value still as text.
 */
#include "taxcontrols.h"

#include "setup/features.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace korvana {

QComboBox* NewWordList(QWidget* parent, const char* name, const QStringList& words)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(false);
    c->addItems(words);
    return c;
}

QComboBox* NewLedgerList(QWidget* parent, const char* name)
{
    QComboBox* c = NewWordList(parent, name, {});
    c->setMinimumContentsLength(24);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

void FillLedgerList(QComboBox* list)
{
    list->clear();
    list->addItem(QString(), -1);
    // Sorted by text already; the empty entry stands first.
    for (const AccountChoice& a : LedgerChoices())
        list->addItem(a.text, a.ledgerId);
    // QComboBox makes the first added entry current by itself; this takes that choice away again.
    list->setCurrentIndex(-1);
}

namespace {
void chooseLedger(QComboBox* list, std::int32_t ledgerId)
{
    // An id below 1 or one not in the list falls back to entry 0, the empty one.
    const int i = ledgerId >= 1 ? list->findData(ledgerId) : -1;
    list->setCurrentIndex(i >= 0 ? i : 0);
}
std::int32_t chosenLedger(const QComboBox* list)
{
    // No choice at all reads as -1, the same number the empty entry carries; currentData alone
    // would turn into 0.
    return list->currentIndex() < 0 ? -1 : list->currentData().toInt();
}
} // namespace

void TaxTypeControls::fillLedgers() const
{
    FillLedgerList(sale);
    FillLedgerList(purchase);
}

void TaxTypeControls::show(const TaxType& t) const
{
    name->setText(t.name);
    value->setText(TaxValueText(t.value));
    // By id: a ledger is found whatever name its entry shows.
    chooseLedger(sale, t.ledgerSale);
    chooseLedger(purchase, t.ledgerPurchase);
    type->setCurrentText(t.fixed ? TaxWords::Fixed : TaxWords::Percentage);
    mode->setCurrentText(t.add ? TaxWords::Add : TaxWords::Subtract);
    payable->setChecked(t.taxPayable != 0);
}

TaxTypeForm TaxTypeControls::read(bool onItem) const
{
    TaxTypeForm f;
    f.name = name->text();
    f.value = value->text();
    // Compares with the same TaxWords that show sets; a text other than Fixed is read as a
    // percentage.
    f.fixed = type->currentText() == TaxWords::Fixed;
    f.onItem = onItem;
    f.add = mode->currentText() == TaxWords::Add;
    f.ledgerSale = chosenLedger(sale);
    f.ledgerPurchase = chosenLedger(purchase);
    f.payable = payable->isChecked();
    return f;
}

void TaxTypeControls::clearForNext() const
{
    name->clear();
    value->clear();
    sale->setCurrentIndex(0);
    purchase->setCurrentIndex(0);
}

} // namespace korvana
