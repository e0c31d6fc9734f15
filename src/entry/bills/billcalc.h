#pragma once
// The arithmetic of a bill while it is entered, one code path for the four
// kinds: the totals (gross, taxes, surcharge, round-off, net) summed from the
// grid rows, and the value and amount of an item-tax or bill-tax row after
// its value or its amount was typed, with the deduction of a tax that the
// typed amounts already include ("Deduct Tax From Amount"). Grid cells are
// the only thing written; the database is only read, for the payable taxes.
//
// A "Percentage" tax row follows its base: when an amount in that base
// changes (its item line and, with tax on tax, the item's taxes above it;
// for a bill tax every item line and item tax above it, and the bill taxes
// above it with tax on tax), its amount is computed again from its value, as
// a typed value computes it but with no deduction of an included tax. Rows
// are taken from the top, so a tax in a later one's base counts with its new
// amount. "Fixed" rows, and rows without a tax name or an amount yet, keep
// what they hold.
#include "billgrid.h"
#include "billkind.h"
#include "platform/currency.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace korvana {

// The company settings the arithmetic reads, each run anew.
struct BillSettings {
    std::int32_t useTaxOnTax = 0;  // 1: earlier taxes count in a tax's base
    std::int32_t useSurcharge = 0; // totals: 1 computes a surcharge; deductions: not 0
    double surchargeValue = 10;    // percent of the payable taxes
    std::int32_t useRoundOff = 0;  // 1: the net is rounded to whole rupees
    // The open company's values (App()).
    static BillSettings FromApp();
};

// The bill's amounts as the totals last computed them, unrounded; the total
// labels show each rounded to two places (Currency::toString2), and the save
// reads the surcharge and round-off back from those labels.
struct BillTotals {
    Currency grossAmount; // item lines
    Currency taxesAmount; // item-tax and bill-tax lines, signed
    Currency surcharge;   // sale and purchase only
    Currency roundOff;    // sale and purchase only: whole net - net before
    Currency netAmount;   // gross + taxes + surcharge, whole rupees with round-off
    // The amounts could not be summed (too large): all of them are 0 and the
    // bill must not be saved until the grid is corrected.
    bool overflow = false;
};

// The cell of a tax row just committed in the screen's cell editor.
struct TaxRowEdit {
    int row = 0;                      // the tax row
    int col = BillCol::TaxValue;      // TaxValue: its value was typed; TaxAmount: its amount
    Currency oldAmount;               // an item-tax row's amount before the typed amount (sale, purchase)
    bool deductTaxFromAmount = false; // "Deduct Tax From Amount" ticked
    // The row's amount cell before the typed amount was written into it;
    // nothing: the cell as the computation finds it.
    std::optional<QString> amountBefore;
};

// The cell of an item line just committed in the screen's cell editor.
struct LineAmountEdit {
    int row = 0;
    int col = BillCol::Quantity; // Quantity, Free, Rate or Amount
    // A typed amount changes the quantity instead of the rate ("Change
    // Quantity with Amt", sale).
    bool changeQuantity = false;
    // The amount cell before the typed amount was written into it; nothing:
    // the cell as the computation finds it.
    std::optional<QString> amountBefore;
};

struct BillCalcResult {
    bool ok = true;
    QString message; // why not: the failure's description ("Overflow")
};

class BillCalculator {
public:
    BillCalculator(BillKind kind, BillGrid& grid) : traits_(Traits(kind)), grid_(grid) {}

    const BillKindTraits& traits() const { return traits_; }
    BillGrid& grid() { return grid_; }
    const BillTotals& totals() const { return totals_; }
    // Back to zero amounts (a form opened, a bill saved).
    void ResetTotals() { totals_ = {}; }

    // Sums every row again. An amount cell that is not a number counts as 0;
    // rows of any kind but the three line kinds count as nothing. Fails only
    // on amounts too large to sum (totals().overflow).
    BillCalcResult ComputeBillTotals();

    // An item line after its quantity, free quantity or rate was committed:
    // its amount = rate x quantity, to the paisa, halves to even (free goods
    // are never priced). After its amount: the rate = amount / quantity (or,
    // with changeQuantity, the quantity = amount / rate), to two places, when
    // the divisor is positive; otherwise nothing is written. The typed cell
    // keeps its text; a cell that is not a number counts as 0. When the
    // line's amount changed, the percentage taxes whose base holds it are
    // computed again (as the top of this file says). Then the totals. Fails as the others do,
    // changing no cell.
    BillCalcResult ComputeLineAmount(const LineAmountEdit& edit);

    // An item-tax row after its value (col TaxValue) or its amount (col
    // TaxAmount) was committed: the other cell from the base (the item line
    // above, with the item taxes between when tax on tax is on); with the
    // deduction, the item line's amount and rate when the row stands directly
    // under it. Then the percentage taxes below whose base holds a changed
    // amount, and the totals. Any other column refreshes the totals only.
    // On a failure (an amount too large) no cell is changed by it.
    BillCalcResult ComputeItemTaxRow(const TaxRowEdit& edit);

    // A bill-tax row after its value or amount was committed: the other cell
    // from the base (every item and item-tax line above, and the bill taxes
    // above when tax on tax is on); after a typed value of an added
    // percentage, with the deduction where the kind allows it, the tax is
    // taken out of the amounts above. Then the percentage taxes below whose
    // base holds a changed amount, and the totals. Fails as
    // ComputeItemTaxRow does.
    BillCalcResult ComputeBillTaxRow(const TaxRowEdit& edit);

    // Removes `count` rows from `row` on (the rows below move up); when one
    // of them was a line with an amount, the percentage taxes whose base held
    // it are computed again. Then the totals.
    BillCalcResult RemoveRows(int row, int count);


private:
    const BillKindTraits& traits_;
    BillGrid& grid_;
    BillTotals totals_;
};

} // namespace korvana
