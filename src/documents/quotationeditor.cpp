/*
 * Turns what is typed in the quotation's entry panels into grid rows and keeps the row amounts and
 * totals in step. An action checks the fields, a commit asks takeTarget for its row, writes the
 * cells, ends any pending edit and recomputes the totals, and the returned field tells the window
 * where the focus goes. The last row written, the selected row and the row under edit are plain
 * indexes, so inserting or removing a row has to go through the helpers that shift them. Amounts
 * live in the grid as text and are read back as money for each calculation. A tax taken out of its
 * line is remembered on the tax row, so that it can be returned before that row is rewritten.
 */
#include "quotationeditor.h"

#include "core/appstate.h"
#include "core/converters.h"
#include "masters/inventory/taxes.h"
#include "platform/messages.h"

#include <cmath>

namespace korvana {

namespace {

// num / den rounded to the nearest whole number, halves to even; den != 0.
std::int64_t roundedQuotient(__int128 num, __int128 den)
{
    // A positive divisor lets the remainder test below work for either sign of the quotient.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den;
    __int128 r = num % den;
    // C++ division truncates toward zero, so a negative remainder is moved to the floor. For -5 /
    // 2, q = -2 and r = -1 become q = -3 and r = 1; that is a tie with q odd, so the result is -2.
    // For 5 / 2, q = 2 is even and stays 2.
    if (r < 0) { // floor division
        q -= 1;
        r += den;
    }
    if (2 * r > den || (2 * r == den && (q & 1) != 0))
        q += 1;
    // The quotient is still 128 bits wide here; the test must come before the narrowing cast,
    // which would otherwise drop the high bits.
    if (q > INT64_MAX || q < INT64_MIN)
        throw CurrencyOverflow("amount out of range");
    return std::int64_t(q);
}

constexpr std::int64_t kScale = Currency::kScale;

// a x b, taken to money.
Currency times(Currency a, Currency b) { return Currency::fromRaw(roundedQuotient(__int128(a.raw()) * b.raw(), kScale)); }
// a / 100, taken to money.
Currency hundredth(Currency a) { return Currency::fromRaw(roundedQuotient(a.raw(), 100)); }
// a x b / 100, taken to money once.
Currency percentOf(Currency a, Currency b)
{
    // The product carries the scale twice, so one division by kScale * 100 removes the extra scale
    // and the percent together. Dividing in two steps would round twice.
    return Currency::fromRaw(roundedQuotient(__int128(a.raw()) * b.raw(), __int128(kScale) * 100));
}
// 100 x base / (100 + value), taken to money: the tax-exclusive part of an
// amount that includes a tax of `value` percent; 100 + value is not 0.
Currency exclusivePart(Currency base, Currency value)
{
    // Both sides are multiplied by kScale because value.raw() is already scaled. With base 118 and
    // value 18 this is 11800 / 118 = 100.
    return Currency::fromRaw(roundedQuotient(__int128(base.raw()) * 100 * kScale, __int128(100) * kScale + value.raw()));
}

// The direction alone gives the sign.
Currency signedBy(const QString& direction, Currency amount)
{
    // The amount's own sign is dropped: -5 with Add gives 5, and 5 with any other direction gives
    // -5.
    return direction == QuotationWords::Add ? amount.abs() : -amount.abs();
}

qsizetype indexIn(const QStringList& list, const QString& text) { return list.indexOf(text); }

} // namespace

Currency QuotationMoney(const QString& text) { return CurrencyFromText(text).value_or(Currency()); }

QString QuotationAmountText(double value)
{
    const double paise = std::nearbyint(value * 100); // the default rounding: halves to even
    // Checked before the cast, since converting a NaN, an infinity or a number beyond 64 bits to
    // an integer is undefined.
    if (!std::isfinite(paise) || std::fabs(paise) > 9.0e16)
        throw CurrencyOverflow("amount out of range");
    return Currency::fromPaise(std::int64_t(paise)).toString2();
}

QString QuotationNumberText(double value)
{
    // Negative zero compares equal to 0 as well, so it is written without a sign.
    if (value == 0)
        return QStringLiteral("0");
    return QString::number(value, 'g', 15);
}

// ------------------------------------------------------------------ state

QuotationEditor::QuotationEditor()
{
    // "<END>" holds index 0 in all three lists. The code relies on this: an index of 0 or less
    // ends the entry, and searches for an item start at 1.
    items_ = {{kQuotationEnd, 0}};
    itemTaxes_ = {kQuotationEnd};
    billTaxes_ = {kQuotationEnd};
}

void QuotationEditor::setSelectedRow(int r)
{
    // A row outside the data rows is ignored and the former selection stays.
    if (grid_.isDataRow(r))
        selected_ = r;
}

void QuotationEditor::FillItemList()
{
    std::vector<QuotationItemEntry> items;
    for (const CItem& i : modItem::LoadAllItems())
        items.push_back({i.ItemName, i.ItemID});
    setItemList(items);
}

void QuotationEditor::setItemList(const std::vector<QuotationItemEntry>& items)
{
    items_ = {{kQuotationEnd, 0}};
    items_.insert(items_.end(), items.begin(), items.end());
    // The old index could name a different item in the new list, so the choice returns to "<END>".
    fields_.item = 0;
}

QStringList QuotationEditor::itemNames() const
{
    QStringList names;
    for (const QuotationItemEntry& e : items_)
        names << e.name;
    return names;
}

void QuotationEditor::FillTaxLists()
{
    QStringList onItems, onBill;
    // Each tax type lands in exactly one of the two lists, by its onItem flag.
    for (const TaxType& t : modTax::AllTaxTypes())
        (t.onItem ? onItems : onBill) << t.name;
    setTaxLists(onItems, onBill);
}

void QuotationEditor::setTaxLists(const QStringList& itemTaxes, const QStringList& billTaxes)
{
    itemTaxes_ = QStringList{kQuotationEnd} + itemTaxes;
    billTaxes_ = QStringList{kQuotationEnd} + billTaxes;
    fields_.itemTax.tax = 0;
    fields_.billTax.tax = 0;
}

// ------------------------------------------------------------ the item line

QuotationField QuotationEditor::ItemNameFocused()
{
    itemPicker_ = true;
    // The typed number is dropped each time the picker opens. Without an item name the focus goes
    // to the number; with one it goes to the list, and a name the list does not hold leaves the
    // list's choice unchanged.
    fields_.itemId.clear();
    if (fields_.itemName.isEmpty())
        return QuotationField::ItemId;
    for (size_t i = 1; i < items_.size(); ++i)
        if (items_[i].name == fields_.itemName) {
            fields_.item = int(i);
            break;
        }
    return QuotationField::ItemList;
}

namespace {
// The item number a typed text names: a whole number; nothing for other text.
std::optional<std::int32_t> typedItemNumber(const QString& text)
{
    if (!IsNumericValue(text))
        return std::nullopt;
    const double n = LeadingNumber(text);
    // The range is tested before the conversion to an integer. "12.5", "0" and "40000" all name no
    // item; 0 in particular must not pass, as it is the number of "<END>".
    if (n != std::floor(n) || n < 1 || n > 32767)
        return std::nullopt;
    return std::int32_t(n);
}
} // namespace

QuotationField QuotationEditor::ItemIdEntered()
{
    if (const auto no = typedItemNumber(fields_.itemId)) {
        // The item must load from storage and also be in the list filled earlier. A stored item
        // absent from that list is handled like an unknown number: the field is emptied and the
        // focus goes to the list.
        if (modItem::LoadItem(*no, modItem::ByNumber)) {
            for (size_t i = 1; i < items_.size(); ++i)
                if (items_[i].itemNo == *no) {
                    fields_.item = int(i);
                    return AcceptPickedItem();
                }
        }
    }
    fields_.itemId.clear();
    return QuotationField::ItemList;
}

void QuotationEditor::ItemIdLeft()
{
    // Searches only the list in memory; unlike ItemIdEntered it neither loads the item nor accepts
    // it.
    if (const auto no = typedItemNumber(fields_.itemId))
        for (size_t i = 1; i < items_.size(); ++i)
            if (items_[i].itemNo == *no) {
                fields_.item = int(i);
                return;
            }
    fields_.itemId.clear();
}

void QuotationEditor::ItemListLeft()
{
    const int i = fields_.item;
    // The number shown comes from the item as stored now, looked up by name, not from the list
    // entry.
    if (i > 0 && size_t(i) < items_.size())
        if (const auto item = modItem::LoadItem(items_[size_t(i)].name, modItem::ByName)) {
            fields_.itemId = QString::number(item->ItemID);
            return;
        }
    fields_.itemId.clear();
}

QuotationField QuotationEditor::AcceptPickedItem()
{
    const int i = fields_.item;
    // "<END>" and an index outside the list both end the entry; what follows depends on whether an
    // edit is pending.
    if (i <= 0 || size_t(i) >= items_.size())
        return EndEntered(EndList::Items);
    std::optional<CItem> item = modItem::LoadItem(items_[size_t(i)].name, modItem::ByName);
    if (!item)
        return QuotationField::ItemList; // not taken: the picker stays open
    // Replaced only after a successful load, so a failed pick keeps the former item, its units and
    // the line's name.
    chosen_ = std::move(item);
    // SetLineItem: the name, and the units the item is sold in.
    fields_.itemName = chosen_->ItemName;
    // The item's main unit always takes index 0, which is the unit QuantityFocused falls back to.
    // Alternative units follow, empty ones left out.
    units_ = QStringList{chosen_->Unit};
    for (const QString& alt : {chosen_->AltUnit1, chosen_->AltUnit2, chosen_->AltUnit3})
        if (!alt.isEmpty())
            units_ << alt;
    itemPicker_ = false;
    return QuotationField::ItemDescription;
}

QuotationField QuotationEditor::QuantityFocused()
{
    quantityPicker_ = true;
    // Splits at the first blank only, so a unit name may contain blanks itself: "10 Big Box" gives
    // "10" and "Big Box". A unit the item does not have falls back to the first one, or to -1 when
    // there are no units. Text without a blank, even a bare number, opens the picker with an empty
    // quantity.
    const qsizetype blank = fields_.quantity.indexOf(u' ');
    if (blank >= 0) {
        fields_.pickedQuantity = fields_.quantity.left(blank);
        const qsizetype u = indexIn(units_, fields_.quantity.mid(blank + 1));
        fields_.unit = u >= 0 ? int(u) : (units_.isEmpty() ? -1 : 0);
    } else {
        fields_.pickedQuantity.clear();
        fields_.unit = units_.isEmpty() ? -1 : 0;
    }
    return QuotationField::Quantity;
}

namespace {
// The amount of a line: quantity x rate, taken to money, less the discount, as "#0.00".
QString amountOf(double quantity, const QString& rate, const QString& discount)
{
    const double r = NumberFromText(rate);
    // The discount is an amount, not a percentage, and comes off after the product is rounded to
    // money: 3 x 2.50 less 0.50 gives "7.00".
    return (Currency::fromDouble(quantity * r) - QuotationMoney(discount)).toString2();
}
} // namespace

QuotationField QuotationEditor::AcceptQuantity()
{
    // Empty or non-numeric text counts as one unit, and the picker's field is changed to show it.
    if (!IsNumericValue(fields_.pickedQuantity))
        fields_.pickedQuantity = QStringLiteral("1");
    // A quantity the books cannot count is refused where it is typed.
    if (!IsQuantityInRange(NumberFromText(fields_.pickedQuantity))) {
        Messages::show(QuantityRangeMessage(QStringLiteral("quantity")));
        return QuotationField::Quantity;
    }
    fields_.amount = amountOf(NumberFromText(fields_.pickedQuantity), fields_.rate, fields_.discount);
    const QString unit = fields_.unit >= 0 && fields_.unit < units_.size() ? units_[fields_.unit] : QString();
    // The blank is written even when there is no unit, because QuantityFocused finds the quantity
    // by it.
    fields_.quantity = fields_.pickedQuantity.trimmed() + u' ' + unit;
    quantityPicker_ = false;
    return QuotationField::Rate;
}

void QuotationEditor::AmountFromRate()
{
    fields_.amount = amountOf(GetLineQuantity(fields_.quantity), fields_.rate, fields_.discount);
}

void QuotationEditor::RateFromAmount()
{
    // Reverses amountOf: amount 95, discount 5 and quantity 4 give (95 + 5) / 4 = "25.00". A
    // quantity of 0 allows no division, so the rate is set to zero instead.
    const double q = GetLineQuantity(fields_.quantity);
    if (q == 0) {
        fields_.rate = QStringLiteral("0.00");
        return;
    }
    const Currency a = QuotationMoney(fields_.amount) + QuotationMoney(fields_.discount);
    fields_.rate = QuotationAmountText(a.toDouble() / q);
}

QuotationField QuotationEditor::RateEntered()
{
    AmountFromRate();
    return QuotationField::Discount;
}

QuotationField QuotationEditor::DiscountEntered()
{
    AmountFromRate();
    return QuotationField::Amount;
}

QuotationField QuotationEditor::CommitLine()
{
    // The amount may have been typed over, so the rate is worked back from it once more. This
    // comes before takeTarget, so an overflow thrown here leaves the grid as it was.
    RateFromAmount();
    const int target = takeTarget();
    grid_.setKind(target, ItemLine);
    // The order follows the grid's columns; ModifySelected reads the cells back in the same order,
    // so the two arrays must change together.
    const QString texts[QuotationCol::Count] = {fields_.itemName, fields_.description, fields_.quantity,
                                                fields_.rate,     fields_.discount,    fields_.amount};
    for (int c = 0; c < QuotationCol::Count; ++c)
        grid_.setCell(target, c, texts[c]);
    for (QString* f : {&fields_.itemName, &fields_.description, &fields_.quantity, &fields_.rate, &fields_.discount,
                       &fields_.amount})
        f->clear();
    // Cleared only now because takeTarget reads it to find the row.
    editing_ = false;
    QuotationField next = QuotationField::Amount; // no item taxes: the panel and the focus stay
    // A line at the bottom is normal entry and leads on to its item taxes, if the list holds more
    // than "<END>". A line written higher up was inserted or modified, so the panel closes and the
    // focus goes to the grid.
    if (target == grid_.lastRow()) {
        if (itemTaxes_.size() > 1) {
            panel_ = QuotationPanel::ItemTax;
            next = QuotationField::ItemTax;
        }
    } else {
        panel_ = QuotationPanel::None;
        next = QuotationField::Grid;
    }
    ComputeQuotationTotals();
    return next;
}

// ------------------------------------------------------------------ placing

bool QuotationEditor::holdsEntry(int r) const
{
    // Kind alone is not enough: after a save the rows keep their kinds with empty cells, and the
    // next quotation may write over them.
    if (grid_.kind(r) == Blank)
        return false;
    for (const QString& c : grid_.row(r).cells)
        if (!c.isEmpty())
            return true;
    return false; // a row emptied by a save holds nothing
}

int QuotationEditor::takeTarget()
{
    int target = 0;
    if (editing_ && grid_.isDataRow(editRow_)) {
        target = editRow_;
    } else {
        // With LineRow 2 and a tax in row 3, a blank row is inserted at 3, the tax moves to 4, and
        // the commit writes row 3. If row 3 does not exist yet, the grid grows instead.
        target = lineRow_ + 1;
        if (target > grid_.lastRow())
            grid_.growTo(target + 1);
        else if (holdsEntry(target))
            insertRow(target);
    }
    // Also set after an edit, so the next commit without one goes directly below the row just
    // edited.
    lineRow_ = target;
    // Must run before the caller overwrites the row, while the deducted amount recorded there can
    // still be returned to its line.
    giveBack(target);
    return target;
}

void QuotationEditor::insertRow(int r)
{
    grid_.insertRowAt(r);
    // Rows at or below r move down by one; the selection and a pending edit move along so that
    // they still name the same lines.
    if (selected_ >= r)
        ++selected_;
    if (editing_ && editRow_ >= r)
        ++editRow_;
}

void QuotationEditor::deleteRow(int r)
{
    // DeleteSelectedRow: the grid never loses its last data row.
    if (grid_.lastRow() == 1) {
        // The only data row is emptied and made Blank instead of removed, and an edit on it ends.
        for (int c = 0; c < QuotationCol::Count; ++c)
            grid_.setCell(1, c, QString());
        grid_.setKind(1, Blank);
        grid_.setDeducted(1, std::nullopt);
        if (editing_ && editRow_ == 1)
            editing_ = false;
        return;
    }
    grid_.removeRowAt(r);
    afterRemoved(r);
}

void QuotationEditor::afterRemoved(int r)
{
    // A selection below the removed row moves up with its line. If the selected row itself was
    // removed, the index stays and names the row that moved up, unless it was the last one; then
    // the row above is selected.
    if (selected_ > r || selected_ > grid_.lastRow())
        --selected_;
    if (editing_) {
        if (editRow_ == r)
            editing_ = false; // the row being edited is gone: so is the edit
        else if (editRow_ > r)
            --editRow_;
    }
}

void QuotationEditor::deleteByKind(int r)
{
    switch (grid_.kind(r)) {
    case ItemLine:
        deleteRow(r);
        // The line goes with the item taxes under it.
        while (grid_.isDataRow(r) && grid_.kind(r) == ItemTaxLine)
            deleteRow(r);
        break;
    case ItemTaxLine:
    case BillTaxLine: deleteRow(r); break;
    default: break;
    }
}

// ------------------------------------------------------------------- <END>

QuotationField QuotationEditor::EndEntered(EndList list)
{
    itemPicker_ = false;
    // An edit is handled first, whichever list sent the "<END>". The flag is cleared before the
    // deletion, and editRow_ still holds the row to delete.
    if (editing_) {
        // Ending an edit removes what was being edited.
        editing_ = false;
        deleteByKind(editRow_);
        ComputeQuotationTotals();
        panel_ = QuotationPanel::None;
        return QuotationField::Narration;
    }
    switch (list) {
    case EndList::Items:
        // The lines are done: the bill taxes go below the last row written.
        panel_ = QuotationPanel::BillTax;
        return QuotationField::TotalTax;
    case EndList::ItemTaxes:
        panel_ = QuotationPanel::ItemLine;
        return QuotationField::ItemName;
    case EndList::BillTaxes: panel_ = QuotationPanel::None; return QuotationField::Narration;
    }
    return QuotationField::Stay;
}

// ------------------------------------------------------------------- taxes

QuotationField QuotationEditor::ItemTaxEntered()
{
    if (fields_.itemTax.tax <= 0)
        return EndEntered(EndList::ItemTaxes);
    return QuotationField::ItemTaxDirection;
}

QuotationField QuotationEditor::TotalTaxEntered()
{
    if (fields_.billTax.tax <= 0)
        return EndEntered(EndList::BillTaxes);
    return QuotationField::TotalTaxDirection;
}

void QuotationEditor::giveBack(int r)
{
    const std::optional<Currency> deducted = grid_.row(r).deducted;
    if (!deducted)
        return;
    // The mark is cleared as the amount goes back, so the same tax cannot be returned twice. A
    // line at 100 that gave up 18 reads 118 again, and its rate is recalculated.
    grid_.setDeducted(r, std::nullopt);
    for (int line = r - 1; line >= 1; --line)
        if (grid_.kind(line) == ItemLine) {
            grid_.setCell(line, QuotationCol::Amount,
                          (QuotationMoney(grid_.cell(line, QuotationCol::Amount)) + *deducted).toPlainString());
            rateAfterSplit(line);
            return;
        }
}

void QuotationEditor::rateAfterSplit(int line)
{
    // The rate keeps up to 15 significant digits here instead of two decimals: amount 100 with no
    // discount and quantity 3 gives 33.3333333333333. A quantity that rounds to zero as money
    // gives "0".
    const Currency sum = QuotationMoney(grid_.cell(line, QuotationCol::Amount)) +
                         QuotationMoney(grid_.cell(line, QuotationCol::Discount));
    const Currency quantity = Currency::fromDouble(GetLineQuantity(grid_.cell(line, QuotationCol::Quantity)));
    grid_.setCell(line, QuotationCol::Rate,
                  quantity.isZero() ? QStringLiteral("0") : QuotationNumberText(sum.toDouble() / quantity.toDouble()));
}

void QuotationEditor::writeTaxCells(int r, int kind, const QStringList& list, const QuotationTaxFields& tax)
{
    grid_.setKind(r, kind);
    // Leaves the amount cell to the caller, which computes it separately. An index outside the
    // list writes an empty name.
    grid_.setCell(r, QuotationCol::TaxName, tax.tax >= 0 && tax.tax < list.size() ? list[tax.tax] : QString());
    grid_.setCell(r, QuotationCol::Direction, tax.direction);
    grid_.setCell(r, QuotationCol::RateKind, tax.kind);
    grid_.setCell(r, QuotationCol::TaxValue, tax.value);
}

QuotationField QuotationEditor::afterTaxCommit(int target, QuotationField again, QuotationField elsewhere)
{
    editing_ = false;
    QuotationField next = again; // the panel stays for the next tax
    // At the bottom the panel stays open for a further tax; a tax written higher up was inserted
    // or modified, so entry ends there.
    if (target != grid_.lastRow()) {
        panel_ = QuotationPanel::None;
        next = elsewhere;
    }
    ComputeQuotationTotals();
    return next;
}

QuotationField QuotationEditor::CommitItemTax()
{
    // On a rewritten row this first returns the earlier deduction to the line. The tax is
    // therefore computed from the full amount again, not from one already reduced.
    const int target = takeTarget();
    writeTaxCells(target, ItemTaxLine, itemTaxes_, fields_.itemTax);
    const ItemTaxAmount t = ComputeItemTaxAmount(deductTaxFromAmount, target, fields_.itemTax);
    grid_.setCell(target, QuotationCol::TaxAmount, t.amount.toPlainString());
    // Deducted guarantees that target - 1 is the item line. With 118 on the line and 18 percent
    // added, the tax is 18 and the line keeps 100; the deduction is then recorded on the tax row
    // for giveBack.
    if (t.deducted) {
        // The line above keeps its amount less the tax, its rate worked back.
        const int line = target - 1;
        grid_.setCell(line, QuotationCol::Amount,
                      (QuotationMoney(grid_.cell(line, QuotationCol::Amount)) - t.amount).toPlainString());
        rateAfterSplit(line);
        grid_.setDeducted(target, t.amount);
    }
    return afterTaxCommit(target, QuotationField::ItemTax, QuotationField::Grid);
}

QuotationField QuotationEditor::CommitBillTax()
{
    const int target = takeTarget();
    writeTaxCells(target, BillTaxLine, billTaxes_, fields_.billTax);
    // Only rows above the target count towards the base, so the position of the row decides the
    // amount.
    grid_.setCell(target, QuotationCol::TaxAmount, ComputeBillTaxAmount(target, fields_.billTax).toPlainString());
    return afterTaxCommit(target, QuotationField::TotalTax, QuotationField::Save);
}

ItemTaxAmount QuotationEditor::ComputeItemTaxAmount(bool deduct, int row, const QuotationTaxFields& tax) const
{
    const bool taxOnTax = App().UseTaxOnTax == 1;
    Currency base;
    int lineAt = 0;
    // Walks up to the nearest item line and stops there. Tax rows passed on the way join the base
    // only when UseTaxOnTax is 1: over a line of 200 and a tax row whose Amount cell reads 20, 10
    // percent gives 22 with it and 20 without.
    for (int r = row - 1; r >= 1; --r) {
        const int k = grid_.kind(r);
        if (k == ItemLine) {
            base += QuotationMoney(grid_.cell(r, QuotationCol::Amount));
            lineAt = r;
            break;
        }
        if (k == ItemTaxLine && taxOnTax)
            base += QuotationMoney(grid_.cell(r, QuotationCol::Amount));
    }
    const Currency value = NullToCurrency(tax.value);
    const bool fixed = tax.kind == QuotationWords::Fixed;
    ItemTaxAmount out;
    // Only the tax written directly under its line is taken out of it; a
    // percentage of -100 has no tax-exclusive part.
    out.deducted = deduct && lineAt > 0 && lineAt == row - 1 && (fixed || value != Currency::fromRupees(-100));
    // A fixed tax needs no reduced base, as its value is itself the amount taken out.
    if (out.deducted && !fixed)
        base = exclusivePart(base, value);
    // A percentage is rounded twice here, after the product and after the division by 100, while
    // the bill tax rounds once. Exchanging the two forms can change the last decimal.
    out.amount = signedBy(tax.direction, fixed ? value : hundredth(times(base, value)));
    return out;
}

Currency QuotationEditor::ComputeBillTaxAmount(int row, const QuotationTaxFields& tax) const
{
    const bool taxOnTax = App().UseTaxOnTax == 1;
    Currency base;
    // Sums the whole bill above the row. With a line of 1000, an item tax of 50 and an earlier
    // bill tax of 100, 10 percent gives 105, or 115 when UseTaxOnTax is 1.
    for (int r = 1; r < row && r <= grid_.lastRow(); ++r) {
        const int k = grid_.kind(r);
        if (k == ItemLine || k == ItemTaxLine || (k == BillTaxLine && taxOnTax))
            base += QuotationMoney(grid_.cell(r, QuotationCol::Amount));
    }
    const Currency value = NullToCurrency(tax.value);
    return signedBy(tax.direction, tax.kind == QuotationWords::Fixed ? value : percentOf(value, base));
}

// ------------------------------------------------------------------ buttons

QuotationField QuotationEditor::AddItem()
{
    // An earlier edit is dropped before insertRow, which would otherwise shift its row.
    editing_ = false;
    if (grid_.lastRow() > 1) {
        // The new line goes above the bill taxes.
        int r = grid_.lastRow();
        // With a line in row 1, its tax in 2 and a bill tax in 3, the scan stops at 2 and the
        // blank row goes in at 3. In a grid with a single data row nothing is inserted, and the
        // commit finds its place through LineRow.
        while (r >= 1 && grid_.kind(r) == BillTaxLine)
            --r;
        insertRow(r + 1);
        selected_ = r + 1;
        editing_ = true;
        editRow_ = r + 1;
    }
    panel_ = QuotationPanel::ItemLine;
    return QuotationField::ItemName;
}

QuotationField QuotationEditor::AddItemTax()
{
    editing_ = false;
    const int k = grid_.kind(selected_);
    if (k != ItemLine && k != ItemTaxLine)
        return QuotationField::Stay;
    // The new row lies below the selection, so insertRow leaves selected_ alone and the next step
    // moves it by hand.
    insertRow(selected_ + 1);
    selected_ += 1;
    editing_ = true;
    editRow_ = selected_;
    panel_ = QuotationPanel::ItemTax;
    return QuotationField::ItemTax;
}

QuotationField QuotationEditor::AddTotalTax()
{
    editing_ = false;
    // Makes the next commit add its row at the bottom of the grid, wherever the last one was
    // written.
    lineRow_ = grid_.lastRow();
    if (grid_.kind(lineRow_) == Blank) {
        Messages::show(kNoItemMessage);
        return QuotationField::Stay;
    }
    panel_ = QuotationPanel::BillTax;
    return QuotationField::TotalTax;
}

QuotationField QuotationEditor::ModifySelected()
{
    const int r = selected_;
    const int k = grid_.kind(r);
    if (k != ItemLine && k != ItemTaxLine && k != BillTaxLine)
        return QuotationField::Stay;
    // From here the commit goes to this row even if the selection moves; the row's content is only
    // copied into the fields and stays in the grid until then.
    editing_ = true;
    editRow_ = r;
    if (k == ItemLine) {
        panel_ = QuotationPanel::ItemLine;
        QString* f[QuotationCol::Count] = {&fields_.itemName, &fields_.description, &fields_.quantity,
                                           &fields_.rate,     &fields_.discount,    &fields_.amount};
        for (int c = 0; c < QuotationCol::Count; ++c)
            *f[c] = grid_.cell(r, c);
        return QuotationField::ItemName;
    }
    const bool onItem = k == ItemTaxLine;
    QuotationTaxFields& tax = onItem ? fields_.itemTax : fields_.billTax;
    const QStringList& list = onItem ? itemTaxes_ : billTaxes_;
    // A text its list does not hold leaves that list's choice as it was.
    if (const qsizetype i = indexIn(list, grid_.cell(r, QuotationCol::TaxName)); i > 0)
        tax.tax = int(i);
    const QString direction = grid_.cell(r, QuotationCol::Direction);
    // Any other word in the cell leaves the panel's former choice, so the field does not take a
    // word the calculations do not know.
    if (direction == QuotationWords::Add || direction == QuotationWords::Subtract)
        tax.direction = direction;
    const QString kind = grid_.cell(r, QuotationCol::RateKind);
    if (kind == QuotationWords::Fixed || kind == QuotationWords::Percent)
        tax.kind = kind;
    tax.value = grid_.cell(r, QuotationCol::TaxValue);
    panel_ = onItem ? QuotationPanel::ItemTax : QuotationPanel::BillTax;
    return onItem ? QuotationField::ItemTax : QuotationField::TotalTax;
}

QuotationField QuotationEditor::DeleteSelected()
{
    deleteByKind(selected_);
    // The totals are sums over the rows present, so they must be rebuilt after each removal.
    ComputeQuotationTotals();
    return QuotationField::Stay;
}

// ------------------------------------------------------------------ totals

void QuotationEditor::ComputeQuotationTotals()
{
    // Built in a local copy and published at the end, so an overflow halfway leaves no partial
    // sums: all three totals read 0 with the flag set.
    QuotationTotals t;
    try {
        for (int r = 1; r <= grid_.lastRow(); ++r) {
            const int k = grid_.kind(r);
            if (k == ItemLine)
                t.gross += QuotationMoney(grid_.cell(r, QuotationCol::Amount));
            else if (k == ItemTaxLine || k == BillTaxLine)
                t.taxes += QuotationMoney(grid_.cell(r, QuotationCol::TaxAmount));
        }
        t.net = t.gross + t.taxes;
    } catch (const CurrencyOverflow&) {
        t = QuotationTotals{};
        t.overflow = true;
    }
    totals_ = t;
}

void QuotationEditor::ClearAfterSave()
{
    // The entry fields, LineRow, the panel and a pending edit are not touched here.
    grid_.clearCells();
    totals_ = QuotationTotals{};
}

} // namespace korvana
