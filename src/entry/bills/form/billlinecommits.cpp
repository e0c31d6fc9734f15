#include "billlinecommits.h"

#include "core/appstate.h"
#include "core/converters.h"
#include "core/mainwindowmenus.h"
#include "listboxorder.h"
#include "masters/inventory/taxes.h"
#include "platform/db/connection.h"
#include "platform/messages.h"
#include "posting/inventory.h"

namespace korvana {

namespace {

// The serial-number checks read this much of a description, as a goods-out
// line keeps it.
constexpr int kSerialNumberLength = 250;

bool isNumber(const QString& text) { return IsNumericValue(QVariant(text)); }

// A typed quantity, rate or amount the bill can hold; one that is too large
// is refused where it is typed, with the limit said.
bool fitsAsQuantity(const QString& text, const QString& what = QStringLiteral("quantity"))
{
    if (IsQuantityInRange(NumberFromText(text)))
        return true;
    Messages::show(QuantityRangeMessage(what));
    return false;
}
bool fitsAsMoney(const QString& text, const QString& what)
{
    try {
        CurrencyFromText(text);
        return true;
    } catch (const CurrencyOverflow&) {
        Messages::show(AmountRangeMessage(what));
        return false;
    }
}

CommitResult moveTo(BillFormController& f, int row, int col)
{
    f.setGridCell(row, col);
    return CommitResult::MovedOn;
}

// A computation that could not finish (amounts too large) is said on the
// message line; its cells stay as they were and the save refuses the bill.
void report(const BillCalcResult& r)
{
    if (!r.ok)
        MainWindow().setStatusPanel(1, QStringLiteral("The amounts are too large to compute (%1).").arg(r.message));
}

// `amountBefore`: the amount cell before a typed amount was written into it.
void computeLine(BillFormController& f, int col, std::optional<QString> amountBefore = std::nullopt)
{
    const bool changeQuantity = f.traits().form().changeQuantityBox && f.switches().changeQuantity;
    report(f.calculator().ComputeLineAmount({f.CurRow(), col, changeQuantity, std::move(amountBefore)}));
}

void computeTax(BillFormController& f, int col, Currency oldAmount = {},
                std::optional<QString> amountBefore = std::nullopt)
{
    const TaxRowEdit edit{f.CurRow(), col, oldAmount, f.switches().deductTaxFromAmount, std::move(amountBefore)};
    report(f.stage() == BillEntryStage::BillTaxEntry ? f.calculator().ComputeBillTaxRow(edit)
                                                       : f.calculator().ComputeItemTaxRow(edit));
}

// A tax line as the tax master defines the tax: its name, direction, rate
// kind and value (as plain number text).
void writeTax(BillGrid& g, int row, const QString& name, const TaxType& tax)
{
    g.setCell(row, BillCol::TaxName, name);
    g.setCell(row, BillCol::TaxValue, NullToText(QVariant(tax.value)));
    g.setCell(row, BillCol::Direction, tax.add ? TaxWords::Add : TaxWords::Subtract);
    g.setCell(row, BillCol::RateKind, tax.fixed ? TaxWords::Fixed : TaxWords::Percentage);
}

// After the description: the free quantity, the batch or the rate, as the
// company enters them.
int columnAfterDescription()
{
    const AppState& a = App();
    if (a.EnableFreeItems == 1)
        return BillCol::Free;
    return a.UseBatchNumber == 1 ? BillCol::Batch : BillCol::Rate;
}

int columnAfterFree() { return App().UseBatchNumber == 1 ? BillCol::Batch : BillCol::Rate; }

bool isItemOrItemTax(int kind) { return kind == ItemLine || kind == ItemTaxLine; }


// Line `row` takes the item: its number cell as given, its name and kind,
// and what ShowItemInfo shows. A line that held another item loses that
// item's attributes, and its batch unless the new item has one of that name.
void takeItem(BillFormController& f, int row, const ItemInfo& info, const QString& numberText)
{
    BillGrid& g = f.grid();
    const auto before = ItemNumberOfCell(g.cell(row, BillCol::ItemNo));
    if (!before || *before != info.itemNo) {
        g.setAttributes(row, std::nullopt);
        const QString batch = g.cell(row, BillCol::Batch);
        if (!batch.isEmpty() && ListBoxFind(BatchNames(info.itemNo), batch) < 0)
            g.setCell(row, BillCol::Batch, QString());
    }
    g.setCell(row, BillCol::Name, info.name);
    g.setCell(row, BillCol::ItemNo, numberText);
    g.setKind(row, ItemLine);
    BillLineCommits::ShowItemInfo(f, info);
}

} // namespace

BillLineCommits::BillLineCommits(AttributeEditor editAttributes) : editAttributes_(std::move(editAttributes)) {}

// ------------------------------------------------------------- item info

void BillLineCommits::ShowItemInfo(BillFormController& f, const ItemInfo& info)
{
    BillGrid& g = f.grid();
    const int row = f.CurRow();
    if (row < 0 || row >= g.rows())
        return;
    // The first unit in list order, unless the line holds one of the item's
    // units already (its item typed again, or another item sold by the same
    // unit): its quantity and rate are in that unit.
    PickCombo& units = f.combo1();
    units.refill(info.units);
    units.selected = units.entries.isEmpty() ? -1 : 0;
    units.selectText(g.cell(row, BillCol::Unit));
    g.setCell(row, BillCol::Unit, units.selectedText());

    // The stock on the bill date, in the line's unit.
    f.setStockHint(StockHint(info, units.selectedText(), f.billDate(), f.flagModify() ? f.tId() : 0));

    if (!f.flagModify() && g.cell(row, BillCol::Rate).isEmpty() && App().AutoPopulateRate == 1)
        g.setCell(row, BillCol::Rate, info.price);

    QStringList batches{QString()};
    batches << BatchNames(info.itemNo);
    f.combo2().refill(batches);
}

void BillLineCommits::afterNewBatch(BillFormController& f)
{
    if (f.stage() != BillEntryStage::ItemEntry || f.CurRow() < 0 || f.CurRow() >= f.grid().rows())
        return;
    if (const auto no = ItemNumberOfCell(f.grid().cell(f.CurRow(), BillCol::ItemNo)))
        if (const auto info = ReadItemInfo(*no))
            ShowItemInfo(f, *info);
}

// ------------------------------------------------------------------ Text1

CommitResult BillLineCommits::commitText(BillFormController& f, const QString& text)
{
    if (f.CurRow() < 0 || f.CurRow() >= f.grid().rows())
        return CommitResult::ClosedWithoutMove;
    switch (f.stage()) {
    case BillEntryStage::ItemEntry: return commitItemCell(f, text);
    case BillEntryStage::ItemTaxEntry:
    case BillEntryStage::BillTaxEntry: return commitTaxCell(f, text);
    case BillEntryStage::NarrationEntry: break;
    }
    return CommitResult::ClosedWithoutMove;
}

CommitResult BillLineCommits::commitItemCell(BillFormController& f, const QString& text)
{
    const int row = f.CurRow();
    BillGrid& g = f.grid();
    switch (f.CurCol()) {
    case BillCol::ItemNo: return commitItemNumber(f, text);
    case BillCol::Quantity: return commitQuantity(f, text);
    case BillCol::Description: return commitDescription(f, text);
    case BillCol::Free:
        // Free goods are counted, never priced: nothing, or a number the
        // books can count (a text that is none would be stored as 0).
        if (!text.isEmpty() && (!isNumber(text) || !fitsAsQuantity(text, QStringLiteral("free quantity"))))
            return CommitResult::Refused;
        g.setCell(row, BillCol::Free, text);
        computeLine(f, BillCol::Free);
        return moveTo(f, row, columnAfterFree());
    case BillCol::Rate:
        // An empty rate is no rate (the amount becomes 0.00).
        if (!text.isEmpty() && (!isNumber(text) || !fitsAsMoney(text, QStringLiteral("rate"))))
            return CommitResult::Refused;
        g.setCell(row, BillCol::Rate, text);
        computeLine(f, BillCol::Rate);
        return moveTo(f, row, BillCol::Amount);
    case BillCol::Amount: return commitItemAmount(f, text);
    default: return CommitResult::ClosedWithoutMove;
    }
}

CommitResult BillLineCommits::commitItemNumber(BillFormController& f, const QString& text)
{
    const int row = f.CurRow();
    BillGrid& g = f.grid();
    if (isNumber(text) && NoItems())
        return CommitResult::ClosedWithoutMove;
    const auto no = isNumber(text) ? ItemNumberOfCell(text) : std::nullopt;
    const auto info = no ? ReadItemInfo(*no) : std::nullopt;
    if (!info) {
        // No such item: the item list opens on the line, which keeps the rest.
        g.setCell(row, BillCol::ItemNo, QString());
        return moveTo(f, row, BillCol::Name);
    }
    takeItem(f, row, *info, text);
    return moveTo(f, row, BillCol::Quantity);
}

CommitResult BillLineCommits::commitQuantity(BillFormController& f, const QString& text)
{
    if (!isNumber(text) || !fitsAsQuantity(text))
        return CommitResult::Refused;
    const int row = f.CurRow();
    BillGrid& g = f.grid();
    g.setCell(row, BillCol::Quantity, text);
    computeLine(f, BillCol::Quantity);
    const BillFormTraits& form = f.traits().form();
    if (const auto item = ItemNumberOfCell(g.cell(row, BillCol::ItemNo))) {
        if (form.negativeStockWarning) {
            // The stock on the bill date, in the primary unit, without the
            // stored lines of the bill being changed (they are replaced).
            const double wanted = NumberFromText(text) * UnitFactor(*item, g.cell(row, BillCol::Unit));
            if (wanted > NetStockOn(*item, f.billDate(), f.flagModify() ? f.tId() : 0))
                Messages::show(QStringLiteral("-Ve Stock"));
        }
        if (form.attributeEntry == LineAttributeEntry::FromStock) {
            LineAttributes line = f.lineAttributes(row);
            line.loadFor(*item);
            f.setLineAttributes(row, line);
        }
    }
    return moveTo(f, row, BillCol::Unit);
}

CommitResult BillLineCommits::commitDescription(BillFormController& f, const QString& text)
{
    const int row = f.CurRow();
    BillGrid& g = f.grid();
    const BillFormTraits& form = f.traits().form();
    const auto item = ItemNumberOfCell(g.cell(row, BillCol::ItemNo));
    if (item && !text.isEmpty()) {
        switch (form.serialNumberCheck) {
        case SerialNumberCheck::None: break;
        case SerialNumberCheck::InStockAndNotSold: {
            const QString serial = CutToWidth(text, kSerialNumberLength);
            if (!StockInHasDescription(*item, serial) &&
                !Messages::ask(QStringLiteral("Sr/No does not exist. Do you want to continue?")))
                return CommitResult::Refused;
            if (!f.flagModify() && StockOutHasDescription(*item, serial) &&
                !Messages::ask(QStringLiteral("Duplicate Sr/No. Do you want to continue")))
                return CommitResult::Refused;
            break;
        }
        case SerialNumberCheck::NotSold:
            if (!f.flagModify() && StockOutHasDescription(*item, text) &&
                !Messages::ask(QStringLiteral("Duplicate Sr/No. Do you want to continue")))
                return CommitResult::Refused;
            break;
        }
    }
    g.setCell(row, BillCol::Description, text);
    if (form.attributeEntry == LineAttributeEntry::Edited && item && !text.isEmpty()) {
        // Read once per line and item; the editor opens at every description.
        LineAttributes line = f.lineAttributes(row);
        line.loadFor(*item);
        if (line.count() > 0 && editAttributes_)
            editAttributes_(line);
        f.setLineAttributes(row, line);
    }
    return moveTo(f, row, columnAfterDescription());
}

CommitResult BillLineCommits::commitItemAmount(BillFormController& f, const QString& text)
{
    if (!isNumber(text) || !fitsAsMoney(text, QStringLiteral("amount")))
        return CommitResult::Refused;
    const int row = f.CurRow();
    BillGrid& g = f.grid();
    const QString before = g.cell(row, BillCol::Amount);
    g.setCell(row, BillCol::Amount, text);
    computeLine(f, BillCol::Amount, before);

    // The row under the line: its own item-tax line, or a blank row (the one
    // waiting at the end, or one put in before the next line).
    const int n = row + 1;
    if (n == g.rows()) {
        g.insertRow(n);
    } else {
        const int kind = g.kind(n);
        const bool reuse = kind == ItemTaxLine || (kind != ItemLine && kind != BillTaxLine && g.cell(n, BillCol::TaxName).isEmpty());
        if (!reuse)
            g.insertRow(n);
    }
    const bool taxes = App().UseTaxOnItem == 1;
    f.setGridCell(n, taxes ? BillCol::TaxName : BillCol::ItemNo);
    f.setStage(taxes ? BillEntryStage::ItemTaxEntry : BillEntryStage::ItemEntry);

    // The item's own tax, on a line of its own, when the line has no tax line yet.
    if (f.traits().form().autoApplyTax && App().AutoApplyTax == 1 && g.kind(n) != ItemTaxLine) {
        const auto item = ItemNumberOfCell(g.cell(row, BillCol::ItemNo));
        const std::int32_t taxId = item ? modInventory::GetItemTaxId(*item) : -1;
        if (const auto tax = taxId > 0 ? modTax::GetTaxType(taxId) : std::nullopt) {
            BillFormMemory& m = f.memory();
            m.CurRow = n;
            writeTax(g, n, tax->name, *tax);
            g.setKind(n, ItemTaxLine);
            m.CurCol = BillCol::TaxValue;
            const TaxRowEdit edit{n, BillCol::TaxValue, {}, f.switches().deductTaxFromAmount};
            report(f.calculator().ComputeItemTaxRow(edit));
            f.setGridCell(n, BillCol::TaxAmount);
        }
    }
    return CommitResult::MovedOn;
}

CommitResult BillLineCommits::commitTaxCell(BillFormController& f, const QString& text)
{
    const int row = f.CurRow();
    BillGrid& g = f.grid();
    const bool itemTax = f.stage() == BillEntryStage::ItemTaxEntry;
    const int col = f.CurCol();
    if (col != BillCol::TaxValue && col != BillCol::TaxAmount)
        return CommitResult::ClosedWithoutMove;
    if (!isNumber(text))
        return CommitResult::Refused;
    if (col == BillCol::TaxValue) {
        g.setCell(row, BillCol::TaxValue, text);
        computeTax(f, BillCol::TaxValue);
        return moveTo(f, row, BillCol::TaxAmount);
    }
    Currency old;
    if (itemTax && f.traits().deductAfterTypedAmount) {
        // What the line held, to be put back into its item line.
        try {
            old = CurrencyFromText(g.cell(row, BillCol::TaxAmount)).value_or(Currency());
        } catch (const CurrencyOverflow&) {
            old = Currency(); // no amount it could have held
        }
        f.memory().OldTaxAmount = old;
    }
    const QString before = g.cell(row, BillCol::TaxAmount);
    g.setCell(row, BillCol::TaxAmount, text);
    computeTax(f, BillCol::TaxAmount, old, before);
    // An item tax opens a fresh blank row right under it, for the item's next
    // tax; a bill tax goes on to the row below, added when it was the last.
    if (itemTax)
        g.insertRow(row + 1);
    else if (row == g.rows() - 1)
        g.insertRow(g.rows());
    f.setStage(itemTax ? BillEntryStage::ItemTaxEntry : BillEntryStage::BillTaxEntry);
    return moveTo(f, row + 1, BillCol::TaxName);
}

// ------------------------------------------------------------ pick lists

CommitResult BillLineCommits::choose(BillFormController& f, BillEditor list, const QString& entry)
{
    if (entry.isEmpty())
        return CommitResult::Refused;
    if (f.CurRow() < 0 || f.CurRow() >= f.grid().rows())
        return CommitResult::ClosedWithoutMove;
    const bool end = entry == kEndMarker;
    switch (list) {
    case BillEditor::List1: return end ? endItems(f) : pickItem(f, entry);
    case BillEditor::List2: return end ? endItemTaxes(f) : pickTax(f, list, entry);
    case BillEditor::List3: return end ? endBillTaxes(f) : pickTax(f, list, entry);
    default: return CommitResult::ClosedWithoutMove;
    }
}

CommitResult BillLineCommits::pickItem(BillFormController& f, const QString& name)
{
    const auto no = ItemNumberByName(name);
    const auto info = no ? ReadItemInfo(*no) : std::nullopt;
    if (!info)
        return CommitResult::Refused; // gone since the list was filled: the line stays as it was
    const int row = f.CurRow();
    takeItem(f, row, *info, QString::number(info->itemNo));
    return moveTo(f, row, BillCol::Quantity);
}

CommitResult BillLineCommits::endItems(BillFormController& f)
{
    f.setStage(BillEntryStage::BillTaxEntry);
    BillGrid& g = f.grid();
    const int row = f.CurRow();
    // The line the list was opened on goes (never the first row), an item
    // line together with its own item-tax lines.
    report(row != 0 ? f.calculator().RemoveRows(row, g.lineRows(row)) : f.calculator().ComputeBillTotals());
    if (row > g.rows() - 1)
        g.insertRow(g.rows());
    return moveTo(f, row, BillCol::TaxName);
}

CommitResult BillLineCommits::pickTax(BillFormController& f, BillEditor list, const QString& name)
{
    BillGrid& g = f.grid();
    const int row = f.CurRow();
    const bool itemTax = list == BillEditor::List2;
    // An item tax kept on its line keeps what the user changed on it; a bill
    // tax chosen again starts from the tax master.
    if (!itemTax || name != g.cell(row, BillCol::TaxName)) {
        const std::optional<TaxType> tax = modTax::FindTaxType(name);
        if (!tax)
            return CommitResult::Refused; // gone since the list was filled: the line stays as it was
        writeTax(g, row, name, *tax);
    }
    g.setKind(row, itemTax ? ItemTaxLine : BillTaxLine);
    return moveTo(f, row, BillCol::Direction);
}

CommitResult BillLineCommits::endItemTaxes(BillFormController& f)
{
    f.setStage(BillEntryStage::ItemEntry);
    BillGrid& g = f.grid();
    const int row = f.CurRow();
    report(f.calculator().RemoveRows(row, 1));
    if (row > g.rows() - 2)
        g.setRows(g.rows() + 2);
    // The item's taxes are done: when the bill taxes follow them directly,
    // the next item line opens in front of the bill taxes, never between an
    // item line and its own taxes.
    if (g.kind(row) == BillTaxLine)
        g.insertRow(row);
    return moveTo(f, row, BillCol::ItemNo);
}

CommitResult BillLineCommits::endBillTaxes(BillFormController& f)
{
    f.setStage(BillEntryStage::NarrationEntry);
    BillGrid& g = f.grid();
    // The bill-tax line the list was opened on and those below lose their
    // contents; an item line never does.
    for (int r = f.CurRow(); r < g.rows(); ++r)
        if (!isItemOrItemTax(g.kind(r)))
            f.ClearGridRow(r);
    report(f.calculator().ComputeBillTotals());
    return CommitResult::ToNarration;
}

} // namespace korvana
