#pragma once
// The entry logic of a bill form without its widgets, one code path for the
// four kinds: the entry stage, the grid's current cell, which floating editor
// a cell opens and with what, the commits of the two drop-down lists, the
// pick lists' and drop-down lists' entries, the party information and the
// numbers proposed. The form mirrors what this says; tests drive it alone.
//
// A cell is never typed into: when the grid gets the focus the form asks
// gridGotFocus() which editor to open over the current cell; the editor's
// commit writes the cell, sets the grid's next cell and hands the focus back
// to the grid, which asks again.
#include "billformdata.h"
#include "entry/bills/billcalc.h"
#include "entry/bills/billdocument.h"
#include "entry/bills/billgrid.h"
#include "entry/bills/billkind.h"
#include "masters/inventory/lineattributes.h"
#include "platform/currency.h"
#include "platform/figures.h"
#include "posting/transaction.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

namespace korvana {

// Which kind of line the grid is entering.
enum class BillEntryStage : std::int16_t { ItemEntry = 1, ItemTaxEntry = 2, BillTaxEntry = 3, NarrationEntry = 4 };

// The floating editors of the grid: Text1 over the cell; the pick lists
// List1 (items), List2 (item taxes), List3 (bill taxes) at their own places;
// the drop-down lists Combo1 (units, or "Fixed" and "Percentage") and Combo2
// (batches, or "Add" and "Subtract") over the cell. Narration: no editor, the
// focus goes to the narration box. None: nothing opens, the grid keeps the focus.
enum class BillEditor { None, Text1, List1, List2, List3, Combo1, Combo2, Narration };

// A cell of figures: what a refusal calls it, and the figures it takes.
struct FigureCell {
    QString name;
    FigureKind kind;
};

struct EditorOpening {
    BillEditor editor = BillEditor::None;
    int row = 0, col = 0;      // the cell: CurRow, CurCol
    QString text;              // Text1: its text; a pick list: the entry to select (the cell's text; a
                               // tax list: its first entry when the cell holds none of its entries)
    bool rightAligned = false; // Text1's alignment
    // Text1 over a cell of figures (a quantity, a rate, an amount, a tax's
    // value): it takes the figures of its kind, and names the cell in a refusal.
    std::optional<FigureCell> figures = std::nullopt;
};

// A drop-down list of the grid: its entries in list-box order and the one
// selected (-1: none). The entries stay between openings.
struct PickCombo {
    QStringList entries;
    int selected = -1;
    QString selectedText() const;
    // New entries (sorted), nothing selected.
    void refill(const QStringList& e);
    // Selects the entry equal to `text` (letter case ignored); a text that is
    // no entry changes nothing.
    void selectText(const QString& text);
};

// How an editor's commit ended.
enum class CommitResult {
    Refused,           // the cell keeps its text; the editor keeps its text and the focus
    MovedOn,           // the grid's current cell is the next one: the grid takes the focus
    ClosedWithoutMove, // the editor closes; the cell and the focus stay where they are
    ToNarration,       // the grid is done: the narration box takes the focus
};

class BillFormController;

// The entry of item and tax lines: the commits of Text1 and of the three
// pick lists (checking and writing a typed cell, picking an item or a tax,
// ending a kind of line) and the refresh of an item line after a new batch.
// The controller routes them here; without an instance installed a commit
// closes its editor without a move, and a pick list refuses a choice of
// nothing.
class BillLineEntry {
public:
    virtual ~BillLineEntry();
    // Text1 at (CurRow, CurCol), by Enter or before the focus leaves it.
    virtual CommitResult commitText(BillFormController& form, const QString& text) = 0;
    // `list` (List1, List2 or List3) with the selected entry ("" for none).
    virtual CommitResult choose(BillFormController& form, BillEditor list, const QString& entry) = 0;
    // The new-batch window (Ctrl+B) has closed.
    virtual void afterNewBatch(BillFormController& form) {}
};

// The values a bill form keeps from one opening to the next of its kind,
// since its load does not set them.
struct BillFormMemory {
    std::int32_t CurRow = 0;
    std::int32_t CurCol = 0;
    Currency OldTaxAmount;
    std::int32_t SaleBillType = BillTypeCode::Retail; // the series of the last party chosen (sale)
};
BillFormMemory& FormMemory(BillKind kind);
// Every kind back to a fresh start (tests).
void ResetBillFormMemory();

// The form's check boxes that the entry of lines reads.
struct BillFormSwitches {
    bool deductTaxFromAmount = false; // chkDeductTaxFromAmount
    bool changeQuantity = false;      // chkChangeQty (sale)
};

// What leaving the party box changes besides the balance.
struct PartyOutcome {
    PartyInfo info;
    std::optional<QString> invoiceType; // lblInvoiceType: "Retail Invoice" / "VAT Invoice"
    std::optional<QString> billNumber;  // txtBILL: the number proposed
};

class BillFormController {
public:
    explicit BillFormController(BillKind kind);
    ~BillFormController();
    BillFormController(const BillFormController&) = delete;
    BillFormController& operator=(const BillFormController&) = delete;

    BillKind kind() const { return kind_; }
    const BillKindTraits& traits() const { return traits_; }
    // The bill on the form: its header as the save reads it, its grid and totals.
    BillDocument& document() { return doc_; }
    BillGrid& grid() { return doc_.grid(); }
    BillCalculator& calculator() { return doc_.calculator(); }
    BillFormMemory& memory() { return FormMemory(kind_); }
    BillFormSwitches& switches() { return switches_; }

    // The form's load: zero totals, item entry, Text1 left-aligned, the pick
    // lists filled. A stored bill (flagModify) is loaded by the form after
    // it. A failing read throws DbError.
    void load(bool flagModify, std::int32_t tId = 0);
    bool flagModify() const { return flagModify_; }
    std::int32_t tId() const { return tId_; }
    // After a stored bill was loaded: its bill type decides whether leaving
    // the party box proposes another number.
    void noteLoadedBill();

    // ---- the pick lists (list-box order; "<EOF>" among the items, after the taxes)
    const QStringList& list1() const { return list1_; }
    const QStringList& list2() const { return list2_; }
    const QStringList& list3() const { return list3_; }
    void FillItemList();
    void FillTaxLists();
    PickCombo& combo1() { return combo1_; }
    PickCombo& combo2() { return combo2_; }

    // ---- the grid
    BillEntryStage stage() const { return stage_; }
    void setStage(BillEntryStage s) { stage_ = s; }
    int gridRow() const { return gridRow_; }
    int gridCol() const { return gridCol_; }
    // The grid's current cell (a click, a commit's next cell).
    void setGridCell(int row, int col);
    std::int32_t CurRow() const { return FormMemory(kind_).CurRow; }
    std::int32_t CurCol() const { return FormMemory(kind_).CurCol; }
    bool text1RightAligned() const { return text1Right_; }
    // The bill date, which the batch-expiry warning compares with.
    void setBillDate(const QDate& d) { billDate_ = d; }
    QDate billDate() const { return billDate_; }
    // The stock hint above the grid: nothing until an item was shown.
    const std::optional<QString>& stockHint() const { return stockHint_; }
    void setStockHint(const QString& hint) { stockHint_ = hint; }

    // The item attributes of a grid row, for the windows that show and edit
    // them (loaded for the row's item when the row keeps any), and back.
    LineAttributes lineAttributes(int row) const;
    void setLineAttributes(int row, const LineAttributes& line);

    // F11 on the rate of a sale line: the rate the party last paid for the
    // line's item (with "Deduct Tax From Amount" ticked, its tax put back),
    // as the rate editor shows it ("" for 0); nothing without such a sale.
    // A failing read throws DbError.
    std::optional<QString> lastSalePrice(std::int32_t partyLedgerId);

    // The grid got the focus: a line's kind becomes the stage (a tax line
    // moves to its tax name), then the editor of the current cell.
    EditorOpening gridGotFocus();
    // The editor of the grid's current cell for the stage in force.
    EditorOpening OpenCellEditor();
    // Combo1 or Combo2 committed with entry `selected` (-1: none): the cell
    // takes the entry's text, the grid moves to the next column; a unit
    // chosen shows the stock hint in that unit. Never refuses.
    CommitResult commitCombo(BillEditor combo, int selected);
    // Text1's commit and a pick list's choice, through the installed commits.
    CommitResult commitText(const QString& text);
    CommitResult choose(BillEditor list, const QString& entry);
    void afterNewBatch();
    void setLineEntry(std::unique_ptr<BillLineEntry> entry);
    // Every cell of `row` emptied; its kind and the rows stay.
    void ClearGridRow(int row);

    // ---- moving and removing lines by keys (the grid's current cell is the
    // open editor's; its row is the one chosen)
    // The grid's current cell one row up (-1) or down (+1) in the same column,
    // as a click on that cell would make it; the open editor's text is
    // dropped, as a click into the grid drops it. False at either end.
    bool moveRow(int delta);
    // Removes the grid's current row: an item line with the item-tax lines
    // under it, a tax line alone, a blank row unless it is the last one. The
    // percentage taxes whose base held it are computed again, and the
    // totals; the grid keeps a row at least, and the current cell stays on
    // the row that took the removed one's place. MovedOn when a row went;
    // ClosedWithoutMove when there was none to remove.
    CommitResult RemoveCurrentLine();

    // ---- the header
    // Enter leaving the header for the grid: its first line's first cell, item entry.
    void headerToGrid();
    // The bill number a new bill opens with ("" for none).
    QString numberAtLoad(bool vatInvoice) const;
    // The purchase return's "VAT Invoice" box changed: the next number.
    QString numberForVatInvoice(bool vatInvoice) const;
    // The party box was left with `party` on bill date `billDate`; nothing
    // for an empty party box. A failing read throws DbError.
    std::optional<PartyOutcome> partyLeft(const QString& party, const QDate& billDate);
    // The entry of `entries` the account box holds when the form opens.
    std::optional<int> defaultAccountIndex(int entries) const;
    // The caption of lblVAT for the company's state.
    QString vatCaption() const;

private:
    // Text1 over the current cell; `figures`: a cell of figures, nothing for words.
    EditorOpening textEditor(bool rightAligned, std::optional<FigureCell> figures = {});
    EditorOpening ShowUnitCombo();
    EditorOpening ShowBatchCombo();
    void warnIfBatchExpired();
    QString cell(int row, int col) const;

    BillKind kind_;
    const BillKindTraits& traits_;
    BillDocument doc_;
    BillFormSwitches switches_;
    std::optional<QString> stockHint_;
    std::unique_ptr<BillLineEntry> lines_;
    bool flagModify_ = false;
    std::int32_t tId_ = 0;
    std::optional<std::int32_t> loadedBillType_;
    BillEntryStage stage_ = BillEntryStage::ItemEntry;
    int gridRow_ = 0, gridCol_ = 0;
    bool text1Right_ = false;
    QStringList list1_, list2_, list3_;
    PickCombo combo1_, combo2_;
    QDate billDate_;
};

} // namespace korvana
