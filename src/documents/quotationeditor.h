#pragma once
// The line editor of the quotation window, apart from its widgets: the grid
// of lines, the fields of the three entry panels (item line, item tax, bill
// tax) and of the two pickers (item, quantity with its unit), the place the
// next commit writes, "<END>", the five buttons under the grid, the amounts
// of item and bill taxes with the tax-inclusive split, and the totals.
//
// The window copies what its controls hold into fields() before it calls an
// action and shows fields(), the panel, the pickers, the lists and the
// selected row afterwards; each action returns the field that takes the
// focus. Nothing here writes to the database: it reads the item list, the
// tax types and the chosen item only.
//
// Where the next commit writes: while an edit is pending (a row inserted by
// "Add Item" or "Add Item Tax", or a row chosen by "Modify Selected") the row
// chosen when the edit began, whichever row is selected by then; deleting
// that row ends the edit. Otherwise the row after the one last written
// (LineRow + 1), the grid growing to it; a row there that holds a line or a
// tax is never overwritten: a blank row is put in before it.
#include "quotationgrid.h"
#include "masters/inventory/itemrecords.h"
#include "platform/currency.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace korvana {

// The first entry of the item list and of the two tax lists: Enter on it ends
// that kind of entry.
inline const QString kQuotationEnd = QStringLiteral("<END>");
inline const QString kNoItemMessage = QStringLiteral("No Item");

// The controls of the quotation window an action sends the focus to.
enum class QuotationField {
    Stay, // where it is
    ItemName, ItemId, ItemList, ItemDescription, ItemQuantity, Quantity, Unit, Rate, Discount, Amount,
    ItemTax, ItemTaxDirection, ItemTaxKind, ItemTaxValue,
    TotalTax, TotalTaxDirection, TotalTaxKind, TotalTaxValue,
    Grid, Narration, Save, BillNumber, Party,
};

// The entry panel shown above the grid (at most one).
enum class QuotationPanel { None, ItemLine, ItemTax, BillTax };

// The fields of one tax panel: the entry chosen in its tax list (0 "<END>"),
// "Add" or "Subtract", "Fixed" or "Percent", and the value as typed. They
// are kept after a commit: the next tax starts from the last one's choices.
struct QuotationTaxFields {
    int tax = 0;
    QString direction = QuotationWords::Add;
    QString kind = QuotationWords::Fixed;
    QString value;
};

// What the panels and pickers hold.
struct QuotationFields {
    // the item-line panel
    QString itemName, description, quantity, rate, discount, amount;
    // the item picker: the typed item number and the entry of the item list
    QString itemId;
    int item = 0;
    // the quantity picker: the quantity typed and the entry of the unit list (-1 none)
    QString pickedQuantity;
    int unit = -1;
    QuotationTaxFields itemTax, billTax;
};

// One entry of the item list: the item's name and number (0 for "<END>").
struct QuotationItemEntry {
    QString name;
    std::int32_t itemNo = 0;
};

// The three totals, four decimals kept; overflow: the amounts are too large
// to add up, and the totals read 0.
struct QuotationTotals {
    Currency gross, taxes, net;
    bool overflow = false;
};

// A tax amount worked out for a row; deducted: taken out of the item line
// directly above (the tax-inclusive split).
struct ItemTaxAmount {
    bool deducted = false;
    Currency amount;
};

class QuotationEditor {
public:
    // The window's starting state: one blank row, LineRow 0, no edit, the
    // item-line panel shown, pickers hidden, totals 0, the lists "<END>" alone.
    QuotationEditor();

    QuotationGrid& grid() { return grid_; }
    const QuotationGrid& grid() const { return grid_; }
    QuotationFields& fields() { return fields_; }
    const QuotationFields& fields() const { return fields_; }

    // ---- lists
    // The item list from the stored items ("<END>" first). A failing read throws DbError.
    void FillItemList();
    void setItemList(const std::vector<QuotationItemEntry>& items);
    const std::vector<QuotationItemEntry>& itemList() const { return items_; }
    QStringList itemNames() const;
    // The tax lists from the stored tax types: taxes on items, taxes on the
    // bill, each after "<END>". A failing read throws DbError.
    void FillTaxLists();
    void setTaxLists(const QStringList& itemTaxes, const QStringList& billTaxes);
    const QStringList& itemTaxes() const { return itemTaxes_; }
    const QStringList& billTaxes() const { return billTaxes_; }
    // The units of the item last picked.
    const QStringList& units() const { return units_; }
    const std::optional<CItem>& chosenItem() const { return chosen_; }

    // ---- state
    QuotationPanel panel() const { return panel_; }
    bool itemPickerOpen() const { return itemPicker_; }
    bool quantityPickerOpen() const { return quantityPicker_; }
    int LineRow() const { return lineRow_; }
    bool EditSelectedRow() const { return editing_; }
    // The row a pending edit writes (0 when none is pending).
    int editRow() const { return editing_ ? editRow_ : 0; }
    int selectedRow() const { return selected_; }
    void setSelectedRow(int r);
    // "Deduct Tax From Amount", read at each item-tax commit.
    bool deductTaxFromAmount = false;
    const QuotationTotals& totals() const { return totals_; }

    // ---- the item line, field by field
    // txtItemName takes the focus: the item picker opens (on the line's item
    // when the field holds one).
    QuotationField ItemNameFocused();
    // Enter in the item number: the item of that number picked, else the list.
    QuotationField ItemIdEntered();
    // Leaving the item number: its item selected in the list, else the number emptied.
    void ItemIdLeft();
    // Leaving the item list: the entry's number shown, else the number emptied.
    void ItemListLeft();
    // Enter in the item list: the entry picked ("<END>": see EndEntered). An
    // item that cannot be loaded is not taken; the picker stays open.
    QuotationField AcceptPickedItem();
    // txtItemQuantity takes the focus: the quantity picker opens.
    QuotationField QuantityFocused();
    // Enter in the quantity or unit: the quantity text, the amount, on to the
    // rate. A quantity outside the quantity limit is refused with its message;
    // the picker stays open.
    QuotationField AcceptQuantity();
    // The amount from quantity, rate and discount; the rate from amount,
    // discount and quantity (the amount is what counts).
    void AmountFromRate();
    void RateFromAmount();
    QuotationField RateEntered();
    QuotationField DiscountEntered();
    // Enter in the amount: the line written.
    QuotationField CommitLine();

    // ---- taxes
    // Enter in the item-tax or bill-tax list: "<END>", or on to the direction.
    QuotationField ItemTaxEntered();
    QuotationField TotalTaxEntered();
    // Enter in a tax panel's value: the tax row written.
    QuotationField CommitItemTax();
    QuotationField CommitBillTax();
    // The amount of an item tax for grid row `row`, from the rows above it
    // and the panel's fields.
    ItemTaxAmount ComputeItemTaxAmount(bool deduct, int row, const QuotationTaxFields& tax) const;
    // The amount of a bill tax for grid row `row`.
    Currency ComputeBillTaxAmount(int row, const QuotationTaxFields& tax) const;

    // ---- the buttons under the grid
    QuotationField AddItem();
    QuotationField AddItemTax();
    // "No Item" when the last row is blank.
    QuotationField AddTotalTax();
    QuotationField ModifySelected();
    QuotationField DeleteSelected();

    void ComputeQuotationTotals();
    // After a save: every cell emptied (rows and kinds stay), totals 0.
    void ClearAfterSave();

private:
    enum class EndList { Items, ItemTaxes, BillTaxes };
    QuotationField EndEntered(EndList list);
    // The row the next commit writes (see the header); LineRow becomes it.
    int takeTarget();
    bool holdsEntry(int r) const;
    // A row that took a deducted tax out of its line gives it back first.
    void giveBack(int r);
    // The item line's rate from its amount and discount after a split.
    void rateAfterSplit(int lineRow);
    // "Delete Selected" on row r: a line goes with the item taxes under it.
    void deleteByKind(int r);
    void deleteRow(int r);
    void afterRemoved(int r);
    void insertRow(int r);
    void writeTaxCells(int r, int kind, const QStringList& list, const QuotationTaxFields& tax);
    QuotationField afterTaxCommit(int target, QuotationField again, QuotationField elsewhere);

    QuotationGrid grid_;
    QuotationFields fields_;
    std::vector<QuotationItemEntry> items_;
    QStringList itemTaxes_, billTaxes_, units_;
    std::optional<CItem> chosen_;
    QuotationPanel panel_ = QuotationPanel::ItemLine;
    bool itemPicker_ = false;
    bool quantityPicker_ = false;
    int lineRow_ = 0;
    bool editing_ = false;
    int editRow_ = 0;
    int selected_ = 1;
    QuotationTotals totals_;
};

// Money helpers of the quotation's arithmetic, each with its one rounding
// (halves to even): the text of a cell as money (0 when it is not a number),
// "#0.00" of a floating value, the plain number text of a floating value
// (up to 15 significant digits, no trailing zeros).
Currency QuotationMoney(const QString& text);
QString QuotationAmountText(double value);
QString QuotationNumberText(double value);

} // namespace korvana
