#include "billformcontroller.h"

#include "core/appstate.h"
#include "core/converters.h"
#include "listboxorder.h"
#include "masters/inventory/taxes.h"
#include "platform/db/connection.h"
#include "platform/messages.h"
#include "posting/transaction.h"

#include <array>

namespace korvana {

BillLineEntry::~BillLineEntry() = default;

// ---------------------------------------------------------------- drop-downs

QString PickCombo::selectedText() const
{
    return selected >= 0 && selected < entries.size() ? entries[selected] : QString();
}

void PickCombo::refill(const QStringList& e)
{
    entries = ListBoxSorted(e);
    selected = -1;
}

void PickCombo::selectText(const QString& text)
{
    if (const qsizetype i = ListBoxFind(entries, text); i >= 0)
        selected = int(i);
}

// ------------------------------------------------------------------ memory

namespace {
std::array<BillFormMemory, 4>& memories()
{
    static std::array<BillFormMemory, 4> m;
    return m;
}

bool isTaxStage(BillEntryStage s) { return s == BillEntryStage::ItemTaxEntry || s == BillEntryStage::BillTaxEntry; }
} // namespace

BillFormMemory& FormMemory(BillKind kind) { return memories()[static_cast<std::size_t>(kind)]; }
void ResetBillFormMemory() { memories() = {}; }

// -------------------------------------------------------------- the form

BillFormController::BillFormController(BillKind kind) : kind_(kind), traits_(Traits(kind)), doc_(kind) {}

BillFormController::~BillFormController() = default;

void BillFormController::load(bool flagModify, std::int32_t tId)
{
    flagModify_ = flagModify;
    tId_ = flagModify ? tId : 0;
    loadedBillType_.reset();
    doc_.setStoredBill(-1, true); // the loader makes it the stored bill's
    calculator().ResetTotals();
    stage_ = BillEntryStage::ItemEntry;
    // CurRow, CurCol, OldTaxAmount and SaleBillType stay as the last use left them.
    text1Right_ = false;
    gridRow_ = gridCol_ = 0;
    billDate_ = App().WorkingDate;
    FillItemList();
    FillTaxLists();
}

void BillFormController::noteLoadedBill() { loadedBillType_ = memory().SaleBillType; }

void BillFormController::FillItemList() { list1_ = ItemListEntries(); }

void BillFormController::FillTaxLists()
{
    TaxListEntries t = ReadTaxListEntries();
    list2_ = std::move(t.itemTaxes);
    list3_ = std::move(t.billTaxes);
}

void BillFormController::setLineEntry(std::unique_ptr<BillLineEntry> entry) { lines_ = std::move(entry); }

void BillFormController::setGridCell(int row, int col)
{
    gridRow_ = row;
    gridCol_ = col;
}

QString BillFormController::cell(int row, int col) const
{
    if (row < 0 || row >= doc_.grid().rows() || col < 0 || col >= BillCol::Count)
        return {};
    return doc_.grid().cell(row, col);
}

// ------------------------------------------------------- choosing an editor

EditorOpening BillFormController::gridGotFocus()
{
    const int kind = gridRow_ >= 0 && gridRow_ < grid().rows() ? grid().kind(gridRow_) : int(Blank);
    if (kind == ItemLine || kind == ItemTaxLine || kind == BillTaxLine) {
        stage_ = BillEntryStage(kind);
        // Columns 0 to 2 of a tax line hold nothing: its tax name is entered first.
        if (isTaxStage(stage_) && gridCol_ < BillCol::TaxName)
            gridCol_ = BillCol::TaxName;
    }
    return OpenCellEditor();
}

EditorOpening BillFormController::textEditor(bool rightAligned, std::optional<FigureCell> figures)
{
    // Once right-aligned, Text1 stays so until the form loads again.
    if (rightAligned)
        text1Right_ = true;
    return {BillEditor::Text1, CurRow(), CurCol(), cell(CurRow(), CurCol()), text1Right_, figures};
}

EditorOpening BillFormController::OpenCellEditor()
{
    BillFormMemory& m = memory();
    m.CurRow = gridRow_;
    m.CurCol = gridCol_;
    EditorOpening none{BillEditor::None, gridRow_, gridCol_, {}, text1Right_};
    // A row that is not there (a stale cell) opens nothing.
    if (gridRow_ < 0 || gridRow_ >= grid().rows())
        return none;
    const int col = gridCol_;
    auto list = [&](BillEditor e) { return EditorOpening{e, gridRow_, col, cell(gridRow_, col), text1Right_}; };
    // A tax list opens on the line's tax, or on its first entry: a tax, or
    // the end marker when there is none.
    auto taxList = [&](BillEditor e, const QStringList& entries) {
        EditorOpening op = list(e);
        if (ListBoxFind(entries, op.text) < 0 && !entries.isEmpty())
            op.text = entries.first();
        return op;
    };
    switch (stage_) {
    case BillEntryStage::ItemEntry:
        switch (col) {
        // The cells of figures, by their headings; the item's number may be
        // a name's first letters too (it then leads to the item list).
        case BillCol::ItemNo: return textEditor(true);
        case BillCol::Quantity: return textEditor(true, FigureCell{QStringLiteral("Qnty"), FigureKind::Quantity});
        case BillCol::Rate: return textEditor(true, FigureCell{QStringLiteral("Rate"), FigureKind::Amount});
        case BillCol::Amount: return textEditor(true, FigureCell{QStringLiteral("Amount"), FigureKind::Amount});
        case BillCol::Name: return list(BillEditor::List1);
        case BillCol::Unit: return ShowUnitCombo();
        case BillCol::Description: return textEditor(false);
        case BillCol::Free: return textEditor(false, FigureCell{QStringLiteral("Free"), FigureKind::Quantity});
        case BillCol::Batch: return ShowBatchCombo();
        default: return none;
        }
    case BillEntryStage::ItemTaxEntry:
    case BillEntryStage::BillTaxEntry:
        switch (col) {
        case BillCol::TaxName:
            if (stage_ == BillEntryStage::ItemTaxEntry)
                return taxList(BillEditor::List2, list2_);
            // Bill taxes switched off, or none defined: the bill goes on to its narration.
            if (App().ShowOtherTax == 1 && list3_.size() > 1)
                return taxList(BillEditor::List3, list3_);
            stage_ = BillEntryStage::NarrationEntry;
            return {BillEditor::Narration, gridRow_, col, {}, text1Right_};
        case BillCol::Direction: return ShowBatchCombo();
        case BillCol::RateKind: return ShowUnitCombo();
        // A tax's value is a percent (a rate: up to 999.99) or a fixed
        // amount, as the row's kind says; its amount takes its sign from
        // "Add" or "Subtract", never from a minus.
        case BillCol::TaxValue:
            return textEditor(false, FigureCell{QStringLiteral("Tax value"), cell(gridRow_, BillCol::RateKind) == TaxWords::Fixed
                                                                                  ? FigureKind::TaxValue
                                                                                  : FigureKind::Percentage});
        case BillCol::TaxAmount: return textEditor(false, FigureCell{QStringLiteral("Tax amount"), FigureKind::Amount});
        default: return none;
        }
    case BillEntryStage::NarrationEntry: return none;
    }
    return none;
}

EditorOpening BillFormController::ShowUnitCombo()
{
    if (stage_ == BillEntryStage::ItemEntry) {
        // Without an item number the list keeps what it holds.
        const QString number = cell(CurRow(), BillCol::ItemNo);
        if (!number.isEmpty()) {
            QStringList units;
            try {
                if (const auto no = ItemNumberOfCell(number))
                    units = ItemUnits(*no).value_or(QStringList{});
            } catch (const DbError&) {
                // Shown empty over the cell, as for an unknown item.
            }
            combo1_.refill(units);
        }
    } else {
        combo1_.refill({TaxWords::Fixed, TaxWords::Percentage});
    }
    combo1_.selectText(cell(CurRow(), CurCol()));
    return {BillEditor::Combo1, CurRow(), CurCol(), {}, text1Right_};
}

EditorOpening BillFormController::ShowBatchCombo()
{
    if (isTaxStage(stage_)) {
        combo2_.refill({TaxWords::Add, TaxWords::Subtract});
    } else if (const auto no = ItemNumberOfCell(cell(CurRow(), BillCol::ItemNo))) {
        // The line's own item's batches, after the empty entry (no batch).
        QStringList batches{QString()};
        try {
            batches << BatchNames(*no);
        } catch (const DbError&) {
            // Shown with the empty entry alone.
        }
        combo2_.refill(batches);
    }
    if (const QString text = cell(CurRow(), CurCol()); !text.isEmpty())
        combo2_.selectText(text);
    return {BillEditor::Combo2, CurRow(), CurCol(), {}, text1Right_};
}

// ------------------------------------------------------------- attributes

LineAttributes BillFormController::lineAttributes(int row) const
{
    LineAttributes line;
    if (row < 0 || row >= doc_.grid().rows())
        return line;
    const auto& kept = doc_.grid().attributes(row);
    const auto item = ItemNumberOfCell(doc_.grid().cell(row, BillCol::ItemNo));
    if (kept && item)
        line.assign(*item, *kept);
    return line;
}

void BillFormController::setLineAttributes(int row, const LineAttributes& line)
{
    if (row < 0 || row >= grid().rows())
        return;
    grid().setAttributes(row, line.isLoaded() ? std::optional<LineAttributeList>(line.all()) : std::nullopt);
}

// ------------------------------------------------------------ last sale price

std::optional<QString> BillFormController::lastSalePrice(std::int32_t partyLedgerId)
{
    const auto item = ItemNumberOfCell(cell(CurRow(), BillCol::ItemNo));
    if (partyLedgerId <= 0 || !item)
        return std::nullopt;
    const std::optional<LastSale> last = ReadLastSale(partyLedgerId, *item);
    if (!last)
        return std::nullopt;
    Currency price = last->pRate;
    // The earlier rate had its tax taken out: put it back. Without a tax, or
    // a percentage tax on a line of no quantity, the rate stays as it was.
    if (switches_.deductTaxFromAmount && last->firstTax) {
        const LastSale::Tax& t = *last->firstTax;
        std::optional<Currency> tax;
        if (t.fixed)
            tax = t.amount.abs();
        else if (last->pQuantity != 0)
            tax = Currency::fromDouble(t.amount.abs().toDouble() / last->pQuantity);
        if (tax)
            price = t.add ? price + *tax : price - *tax;
    }
    return FormatAmountText(QVariant::fromValue(price));
}

// ----------------------------------------------------------------- commits

void BillFormController::warnIfBatchExpired()
{
    const auto item = ItemNumberOfCell(cell(CurRow(), BillCol::ItemNo));
    if (!item)
        return;
    std::optional<QDate> expiry;
    try {
        expiry = BatchExpiry(*item, combo2_.selectedText());
    } catch (const DbError&) {
        return; // a warning only: the batch is written whatever the look-up did
    }
    if (expiry && billDate_.isValid() && *expiry < billDate_)
        Messages::show(QStringLiteral("Batch Expired"));
}

CommitResult BillFormController::commitCombo(BillEditor combo, int selected)
{
    PickCombo& c = combo == BillEditor::Combo1 ? combo1_ : combo2_;
    c.selected = selected >= 0 && selected < c.entries.size() ? selected : -1;
    const bool items = stage_ == BillEntryStage::ItemEntry;
    if (combo == BillEditor::Combo2 && items && traits_.form().batchExpiryWarning)
        warnIfBatchExpired();
    if (gridRow_ >= 0 && gridRow_ < grid().rows() && gridCol_ >= 0 && gridCol_ < BillCol::Count)
        grid().setCell(gridRow_, gridCol_, c.selectedText());
    // The stock hint follows the line's unit (a hint only: a failed read leaves it).
    if (combo == BillEditor::Combo1 && items) {
        try {
            if (const auto no = ItemNumberOfCell(cell(gridRow_, BillCol::ItemNo)))
                if (const auto info = ReadItemInfo(*no))
                    stockHint_ = StockHint(*info, c.selectedText(), billDate_, flagModify_ ? tId_ : 0);
        } catch (const DbError&) {
        }
    }
    // Unit -> description, batch -> rate; rate kind -> value, direction -> rate kind.
    if (combo == BillEditor::Combo1)
        gridCol_ = items ? BillCol::Description : BillCol::TaxValue;
    else
        gridCol_ = items ? BillCol::Rate : BillCol::RateKind;
    return CommitResult::MovedOn;
}

CommitResult BillFormController::commitText(const QString& text)
{
    return lines_ ? lines_->commitText(*this, text) : CommitResult::ClosedWithoutMove;
}

CommitResult BillFormController::choose(BillEditor list, const QString& entry)
{
    if (lines_)
        return lines_->choose(*this, list, entry);
    return entry.isEmpty() ? CommitResult::Refused : CommitResult::ClosedWithoutMove;
}

void BillFormController::afterNewBatch()
{
    if (lines_)
        lines_->afterNewBatch(*this);
}

void BillFormController::ClearGridRow(int row)
{
    if (row < 0 || row >= grid().rows())
        return;
    for (int c = 0; c < BillCol::Count; ++c)
        grid().setCell(row, c, QString());
}

// ----------------------------------------------------- lines by keys

bool BillFormController::moveRow(int delta)
{
    const int to = gridRow_ + delta;
    if (to < 0 || to >= grid().rows() || delta == 0)
        return false;
    gridRow_ = to;
    return true;
}

CommitResult BillFormController::RemoveCurrentLine()
{
    BillGrid& g = grid();
    const int row = gridRow_;
    if (row < 0 || row >= g.rows())
        return CommitResult::ClosedWithoutMove;
    const int kind = g.kind(row);
    const bool line = kind == ItemLine || kind == ItemTaxLine || kind == BillTaxLine;
    if (!line && row == g.rows() - 1)
        return CommitResult::ClosedWithoutMove; // the blank row entry goes on in
    calculator().RemoveRows(row, g.lineRows(row));
    if (g.rows() == 0)
        g.insertRow(0);
    gridRow_ = std::min(row, g.rows() - 1);
    return CommitResult::MovedOn;
}

// ------------------------------------------------------------------ header

void BillFormController::headerToGrid()
{
    gridRow_ = 0;
    gridCol_ = 0;
    stage_ = BillEntryStage::ItemEntry;
}

QString BillFormController::numberAtLoad(bool vatInvoice) const
{
    switch (traits_.form().numberAtLoad) {
    case NumberAtLoad::NextSaleWhenAutoPopulated:
        return App().AutoPopulateVNoInSale == 1 ? modTransaction::GetNextVoucherNumber(traits_.transType, FormMemory(kind_).SaleBillType)
                                                : QString();
    case NumberAtLoad::NextPurchaseReturn: return numberForVatInvoice(vatInvoice);
    case NumberAtLoad::Empty: break;
    }
    return {};
}

QString BillFormController::numberForVatInvoice(bool vatInvoice) const
{
    return modTransaction::GetNextVoucherNumber(traits_.transType, vatInvoice ? BillTypeCode::VAT : BillTypeCode::Retail);
}

std::optional<PartyOutcome> BillFormController::partyLeft(const QString& party, const QDate& billDate)
{
    if (party.isEmpty())
        return std::nullopt;
    PartyOutcome out;
    out.info = ReadPartyInfo(party, billDate);
    if (!out.info.found || !traits_.form().partyDecidesBillType)
        return out;
    std::int32_t& type = memory().SaleBillType;
    type = out.info.hasCst ? BillTypeCode::VAT : BillTypeCode::Retail;
    out.invoiceType = type == BillTypeCode::VAT ? QStringLiteral("VAT Invoice") : QStringLiteral("Retail Invoice");
    // A stored sale keeps its number while it stays in its own series.
    const bool keepStoredNumber = flagModify_ && loadedBillType_ == type;
    if (App().AutoPopulateVNoInSale == 1 && !keepStoredNumber)
        out.billNumber = modTransaction::GetNextVoucherNumber(traits_.transType, type);
    return out;
}

std::optional<int> BillFormController::defaultAccountIndex(int entries) const
{
    switch (traits_.form().accountAtLoad) {
    case AccountAtLoad::FirstWhenAny:
    case AccountAtLoad::FirstUntested: return entries >= 1 ? std::optional<int>(0) : std::nullopt;
    case AccountAtLoad::SecondWhenTwo: return entries >= 2 ? std::optional<int>(1) : std::nullopt;
    }
    return std::nullopt;
}

QString BillFormController::vatCaption() const
{
    if (App().CompanyStateCode != 6)
        return QStringLiteral("Vat 36 No");
    return traits_.form().saleSide ? QStringLiteral("VAT 49 No.") : QStringLiteral("VAT 47 No.");
}

} // namespace korvana
