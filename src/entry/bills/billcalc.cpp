#include "billcalc.h"

#include "core/appstate.h"
#include "core/converters.h"
#include "masters/inventory/taxes.h"

#include <QHash>
#include <cmath>
#include <map>
#include <utility>

namespace korvana {

BillSettings BillSettings::FromApp()
{
    const AppState& a = App();
    return {a.UseTaxOnTax, a.UseSurcharge, a.SurchargeValue, a.UseRoundOff};
}

namespace {

// ------------------------------------------------------------------ numbers

// A cell as money: text that is not a number is 0; a number beyond the money
// range throws CurrencyOverflow.
Currency Money(const QString& text) { return NullToCurrency(QVariant(text)); }

// A floating result to money, four decimals, halves to even.
Currency ToMoney(double x) { return Currency::fromDouble(x); }

// A floating result rounded to two places, halves to even, in one step.
Currency ToPaise(double x)
{
    const Currency hundredfold = Currency::fromDouble(x * 100).rounded(0, Rounding::HalfEven);
    return Currency::fromRaw(hundredfold.raw() / 100);
}

// The display form of a cell: two places, "#0.00".
QString Shown(Currency c) { return c.toString2(); }

// |x| on an "Add" row, -|x| on any other.
Currency SignedBy(bool add, Currency x) { return add ? x.abs() : -x.abs(); }

bool IsLine(int kind) { return kind == ItemLine || kind == ItemTaxLine || kind == BillTaxLine; }

// ------------------------------------------------------------------ staging

// The cells one computation writes, kept apart until it has finished, so that
// a computation that fails leaves the grid as it was. Reads see the writes.
class StagedCells {
public:
    explicit StagedCells(const BillGrid& g) : g_(g) {}
    QString text(int r, int col) const
    {
        const auto it = writes_.find({r, col});
        return it == writes_.end() ? g_.cell(r, col) : it->second;
    }
    Currency money(int r, int col) const { return Money(text(r, col)); }
    void write(int r, int col, const QString& text) { writes_[{r, col}] = text; }
    void applyTo(BillGrid& g) const
    {
        for (const auto& [at, text] : writes_)
            g.setCell(at.first, at.second, text);
    }

private:
    const BillGrid& g_;
    std::map<std::pair<int, int>, QString> writes_;
};

// The payable test of the tax store, asked once per name in one run.
class PayableTaxes {
public:
    bool operator()(const QString& name)
    {
        const auto it = known_.constFind(name);
        if (it != known_.constEnd())
            return *it;
        const bool payable = modTax::IsTaxPayable(name);
        known_.insert(name, payable);
        return payable;
    }

private:
    QHash<QString, bool> known_;
};

// A tax row's words, compared exactly: anything but "Add" subtracts, anything
// but "Fixed" is a percentage.
struct TaxWordsOf {
    bool add, fixed;
    TaxWordsOf(const StagedCells& c, int r)
        : add(c.text(r, BillCol::Direction) == TaxWords::Add), fixed(c.text(r, BillCol::RateKind) == TaxWords::Fixed)
    {
    }
};

// An item line's rate after its amount became `amount`: amount / quantity,
// rounded to two places. A line without a positive rate keeps its rate, and
// one without a positive quantity has none to work out.
void RewriteRate(StagedCells& c, int itemRow, Currency amount)
{
    if (c.money(itemRow, BillCol::Rate) <= Currency())
        return;
    const Currency q = c.money(itemRow, BillCol::Quantity);
    if (q <= Currency())
        return;
    c.write(itemRow, BillCol::Rate, Shown(ToPaise(amount.toDouble() / q.toDouble())));
}

template <typename Work>
BillCalcResult Guarded(Work&& work)
{
    try {
        work();
        return {};
    } catch (const CurrencyOverflow& e) {
        return {false, QString::fromLatin1(e.what())};
    }
}

bool ValidTaxEdit(const BillGrid& g, const TaxRowEdit& e)
{
    return e.row >= 0 && e.row < g.rows() && (e.col == BillCol::TaxValue || e.col == BillCol::TaxAmount);
}

// The rows whose amounts changed in one computation, and the row a removal
// took out of the grid (the rows below it moved up).
struct Changes {
    std::vector<bool> rows;
    int removedAt = -1;
    explicit Changes(int count) : rows(size_t(std::max(count, 0)), false) {}
    void note(int r, bool changed)
    {
        if (changed && r >= 0 && r < int(rows.size()))
            rows[size_t(r)] = true;
    }
};

// The percentage tax rows below `from` whose base holds a changed amount
// (or held the removed row), computed again from their values, top to
// bottom; a row whose amount changes counts as changed for those below it.
void FollowBases(StagedCells& c, const BillGrid& g, Changes& ch, int from, const BillSettings& s)
{
    const bool taxOnTax = s.useTaxOnTax == 1;
    for (int r = std::max(from + 1, 0); r < g.rows(); ++r) {
        const int kind = g.kind(r);
        if (kind != ItemTaxLine && kind != BillTaxLine)
            continue;
        const TaxWordsOf w(c, r);
        const QString before = c.text(r, BillCol::TaxAmount);
        if (w.fixed || c.text(r, BillCol::TaxName).isEmpty() || before.trimmed().isEmpty())
            continue;
        Currency base;
        bool follows = false;
        QString amount;
        if (kind == ItemTaxLine) {
            int item = -1;
            for (int k = r - 1; k >= 0; --k) {
                const int above = g.kind(k);
                if (above == ItemLine) {
                    base += c.money(k, BillCol::Amount);
                    follows = follows || ch.rows[size_t(k)];
                    item = k;
                    break;
                }
                if (above == ItemTaxLine && taxOnTax) {
                    base += c.money(k, BillCol::Amount);
                    follows = follows || ch.rows[size_t(k)];
                }
            }
            if (item < 0)
                continue; // no item line above: nothing to follow
            follows = follows || (taxOnTax && ch.removedAt > item && ch.removedAt <= r);
            const double v = NumberFromText(c.text(r, BillCol::TaxValue));
            amount = Shown(SignedBy(w.add, ToMoney(v * base.toDouble() / 100)));
        } else {
            for (int k = 0; k < r; ++k) {
                const int above = g.kind(k);
                if (above == ItemLine || above == ItemTaxLine || (above == BillTaxLine && taxOnTax)) {
                    base += c.money(k, BillCol::Amount);
                    follows = follows || ch.rows[size_t(k)];
                }
            }
            follows = follows || (ch.removedAt >= 0 && ch.removedAt <= r);
            const Currency value = c.money(r, BillCol::TaxValue);
            amount = Shown(SignedBy(w.add, ToMoney(base.toDouble() * value.toDouble() / 100)));
        }
        if (!follows)
            continue;
        if (Money(amount) != Money(before)) {
            c.write(r, BillCol::TaxAmount, amount);
            ch.note(r, true);
        }
    }
}

} // namespace

// ------------------------------------------------------------------ totals

BillCalcResult BillCalculator::ComputeBillTotals()
{
    const BillSettings s = BillSettings::FromApp();
    const bool surcharge = traits_.surchargeAndRoundOff && s.useSurcharge == 1;
    BillTotals t;
    const BillCalcResult result = Guarded([&] {
        PayableTaxes payable;
        Currency payableBase;
        for (int r = 0; r < grid_.rows(); ++r) {
            const int kind = grid_.kind(r);
            if (!IsLine(kind))
                continue;
            const Currency amount = Money(grid_.cell(r, BillCol::Amount));
            if (kind == ItemLine) {
                t.grossAmount += amount;
                continue;
            }
            t.taxesAmount += amount;
            if (surcharge && payable(grid_.cell(r, BillCol::TaxName)))
                payableBase += amount;
        }
        if (surcharge) {
            const double x = payableBase.toDouble() * s.surchargeValue / 100;
            t.surcharge = traits_.surchargeToPaise ? ToPaise(x) : ToMoney(x);
        }
        t.netAmount = t.grossAmount + t.taxesAmount + t.surcharge;
        if (traits_.surchargeAndRoundOff && s.useRoundOff == 1) {
            const Currency whole = t.netAmount.rounded(0, Rounding::HalfEven);
            t.roundOff = whole - t.netAmount;
            t.netAmount = whole;
        }
    });
    if (result.ok) {
        totals_ = t;
    } else {
        totals_ = {};
        totals_.overflow = true;
    }
    return result;
}

// ------------------------------------------------------------------ item line

BillCalcResult BillCalculator::ComputeLineAmount(const LineAmountEdit& e)
{
    BillCalcResult result;
    if (e.row >= 0 && e.row < grid_.rows()) {
        StagedCells c(grid_);
        result = Guarded([&] {
            const int R = e.row;
            const Currency amountBefore = Money(e.amountBefore.value_or(c.text(R, BillCol::Amount)));
            const double quantity = NumberFromText(c.text(R, BillCol::Quantity));
            const Currency rate = c.money(R, BillCol::Rate);
            switch (e.col) {
            case BillCol::Quantity:
            case BillCol::Free:
            case BillCol::Rate:
                c.write(R, BillCol::Amount, Shown(rate.times(quantity).rounded(2, Rounding::HalfEven)));
                break;
            case BillCol::Amount: {
                const Currency amount = c.money(R, BillCol::Amount);
                if (e.changeQuantity) {
                    if (rate > Currency())
                        c.write(R, BillCol::Quantity,
                                Shown(ToMoney(amount.toDouble() / rate.toDouble()).rounded(2, Rounding::HalfEven)));
                } else if (quantity > 0) {
                    c.write(R, BillCol::Rate, Shown(ToMoney(amount.toDouble() / quantity).rounded(2, Rounding::HalfEven)));
                }
                break;
            }
            default: break;
            }
            Changes changes(grid_.rows());
            changes.note(R, c.money(R, BillCol::Amount) != amountBefore);
            FollowBases(c, grid_, changes, R, BillSettings::FromApp());
        });
        if (result.ok)
            c.applyTo(grid_);
    }
    const BillCalcResult totals = ComputeBillTotals();
    return result.ok ? totals : result;
}

// ------------------------------------------------------------------ item tax

BillCalcResult BillCalculator::ComputeItemTaxRow(const TaxRowEdit& e)
{
    BillCalcResult result;
    if (ValidTaxEdit(grid_, e)) {
        const BillSettings s = BillSettings::FromApp();
        StagedCells c(grid_);
        result = Guarded([&] {
            const int R = e.row;
            const Currency amountBefore = Money(e.amountBefore.value_or(c.text(R, BillCol::TaxAmount)));
            int item = -1; // the item line above
            Currency itemBefore;
            // The row's own cells (and its item line's, with the deduction).
            const auto compute = [&] {
                // The base: up to the item line above, passing over blank rows,
                // bill taxes, and item taxes unless tax on tax is on; never past row 0.
                Currency b;
                for (int k = R - 1; k >= 0; --k) {
                    const int kind = grid_.kind(k);
                    if (kind == ItemLine) {
                        b += c.money(k, BillCol::Amount);
                        item = k;
                        itemBefore = c.money(k, BillCol::Amount);
                        break;
                    }
                    if (kind == ItemTaxLine && s.useTaxOnTax == 1)
                        b += c.money(k, BillCol::Amount);
                }
                const double v = NumberFromText(c.text(R, BillCol::TaxValue)); // as typed: sign and every decimal
                const Currency a = c.money(R, BillCol::TaxAmount);
                const TaxWordsOf w(c, R);
                // Only the row directly under its item line can hold a tax the item's amount includes.
                const bool deduct = e.deductTaxFromAmount && item >= 0 && item == R - 1;

                if (e.col == BillCol::TaxValue) {
                    c.write(R, BillCol::TaxValue, Shown(ToPaise(std::fabs(v))));
                    Currency t = w.fixed ? ToMoney(v) : ToMoney(v * b.toDouble() / 100);
                    c.write(R, BillCol::TaxAmount, Shown(SignedBy(w.add, t)));
                    if (!deduct)
                        return;
                    // The item's amount A holds the tax: n + t = A.
                    const Currency A = c.money(item, BillCol::Amount);
                    const double S = s.surchargeValue;
                    Currency n;
                    if (w.fixed) {
                        t = ToMoney(v);
                        n = A - t;
                    } else if (traits_.deductWithSurcharge && s.useSurcharge != 0 &&
                               modTax::IsTaxPayable(c.text(R, BillCol::TaxName))) {
                        // A also holds the surcharge on this tax.
                        const double divisor = 10000 + 100 * v + v * S;
                        if (divisor == 0)
                            return;
                        n = ToMoney(A.toDouble() * 10000 / divisor);
                        // What the totals will show for n, its tax and surcharge; the paisa
                        // they miss of A go into the tax on kinds that keep them.
                        const Currency cb = n.rounded(2, Rounding::HalfEven);
                        const Currency ct = ToPaise(v * cb.toDouble() / 100);
                        const Currency cs = ToPaise(S * ct.toDouble() / 100);
                        const Currency remainder = A - (cb + ct + cs);
                        t = ToMoney(v * n.toDouble() / 100);
                        if (traits_.deductRemainderIntoTax)
                            t += remainder;
                    } else {
                        const double divisor = 100 + v;
                        if (divisor == 0)
                            return;
                        n = ToMoney(A.toDouble() * 100 / divisor);
                        t = ToMoney(v * n.toDouble() / 100);
                    }
                    c.write(item, BillCol::Amount, Shown(n));
                    RewriteRate(c, item, n);
                    c.write(R, BillCol::TaxAmount, Shown(SignedBy(w.add, t)));
                    return;
                }

                const Currency typed = SignedBy(w.add, a);
                c.write(R, BillCol::TaxAmount, Shown(typed));
                const double value = w.fixed ? a.toDouble() : (b.isZero() ? 0 : a.toDouble() * 100 / b.toDouble());
                c.write(R, BillCol::TaxValue, Shown(ToPaise(std::fabs(value))));
                if (!deduct || !traits_.deductAfterTypedAmount)
                    return;
                // Take the row's previous amount back into the item line, then the new one out.
                const Currency A = c.money(item, BillCol::Amount);
                const Currency before = w.add ? A + e.oldAmount : A - e.oldAmount;
                const Currency n = before - typed;
                c.write(item, BillCol::Amount, Shown(n));
                RewriteRate(c, item, n);
            };
            compute();
            Changes changes(grid_.rows());
            changes.note(R, c.money(R, BillCol::TaxAmount) != amountBefore);
            if (item >= 0)
                changes.note(item, c.money(item, BillCol::Amount) != itemBefore);
            FollowBases(c, grid_, changes, R, s);
        });
        if (result.ok)
            c.applyTo(grid_);
    }
    const BillCalcResult totals = ComputeBillTotals();
    return result.ok ? totals : result;
}

// ------------------------------------------------------------------ bill tax

BillCalcResult BillCalculator::ComputeBillTaxRow(const TaxRowEdit& e)
{
    BillCalcResult result;
    if (ValidTaxEdit(grid_, e)) {
        const BillSettings s = BillSettings::FromApp();
        StagedCells c(grid_);
        // The rows above that make up the base: item lines, item taxes, and
        // the bill taxes when tax on tax is on.
        const auto inBase = [&](int kind) {
            return kind == ItemLine || kind == ItemTaxLine || (kind == BillTaxLine && s.useTaxOnTax == 1);
        };
        result = Guarded([&] {
            const int R = e.row;
            const Currency amountBefore = Money(e.amountBefore.value_or(c.text(R, BillCol::TaxAmount)));
            Changes changes(grid_.rows());
            // The row's own cells (and the amounts above, with the deduction).
            const auto compute = [&] {
                Currency base;
                for (int r = 0; r < R; ++r)
                    if (inBase(grid_.kind(r)))
                        base += c.money(r, BillCol::Amount);
                const Currency value = c.money(R, BillCol::TaxValue);
                const Currency typed = c.money(R, BillCol::TaxAmount);
                const TaxWordsOf w(c, R);

                if (e.col == BillCol::TaxAmount) {
                    c.write(R, BillCol::TaxAmount, Shown(SignedBy(w.add, typed)));
                    const Currency v = w.fixed ? typed
                                               : (base.isZero() ? Currency() : ToMoney(typed.toDouble() * 100 / base.toDouble()));
                    c.write(R, BillCol::TaxValue, Shown(v.abs()));
                    return;
                }

                c.write(R, BillCol::TaxValue, Shown(value.abs()));
                const Currency amount = w.fixed ? value : ToMoney(base.toDouble() * value.toDouble() / 100);
                c.write(R, BillCol::TaxAmount, Shown(SignedBy(w.add, amount)));

                // The amounts above already hold this tax: take it out of each of them.
                // A discount ("Subtract") is never taken out of them.
                const bool kindAllows = traits_.billTaxCarveOut == BillTaxCarveOut::Always ||
                                        (traits_.billTaxCarveOut == BillTaxCarveOut::OnRow2 && R == 2);
                if (!e.deductTaxFromAmount || w.fixed || !w.add || !kindAllows)
                    return;
                const double v = value.toDouble();
                double multiplier = 100, divisor = 100 + v;
                if (s.useSurcharge != 0 && modTax::IsTaxPayable(c.text(R, BillCol::TaxName))) {
                    // ... and the surcharge on it
                    multiplier = 10000;
                    divisor = 10000 + 100 * v + ToMoney(v * s.surchargeValue).toDouble();
                }
                if (divisor == 0)
                    return;
                const Currency included = ToMoney(base.toDouble() * multiplier / divisor);
                c.write(R, BillCol::TaxAmount, Shown(SignedBy(w.add, ToMoney(included.toDouble() * v / 100))));
                for (int r = 0; r < R; ++r) {
                    const int kind = grid_.kind(r);
                    if (!inBase(kind))
                        continue;
                    const Currency old = c.money(r, BillCol::Amount);
                    if (old <= Currency())
                        continue;
                    const Currency n = ToMoney(multiplier * old.toDouble() / divisor);
                    c.write(r, BillCol::Amount, Shown(n));
                    changes.note(r, c.money(r, BillCol::Amount) != old);
                    // A tax row's value is its rate, not a price: only item lines get a new rate.
                    if (kind == ItemLine)
                        RewriteRate(c, r, n);
                }
            };
            compute();
            changes.note(R, c.money(R, BillCol::TaxAmount) != amountBefore);
            FollowBases(c, grid_, changes, R, s);
        });
        if (result.ok)
            c.applyTo(grid_);
    }
    const BillCalcResult totals = ComputeBillTotals();
    return result.ok ? totals : result;
}

// ------------------------------------------------------------------ removal

BillCalcResult BillCalculator::RemoveRows(int row, int count)
{
    if (row < 0 || count <= 0 || row + count > grid_.rows())
        return ComputeBillTotals();
    bool heldAnAmount = false;
    for (int r = row; r < row + count; ++r)
        heldAnAmount = heldAnAmount || (IsLine(grid_.kind(r)) && !grid_.cell(r, BillCol::Amount).trimmed().isEmpty());
    grid_.removeRows(row, count);
    if (!heldAnAmount)
        return ComputeBillTotals();
    StagedCells c(grid_);
    const BillCalcResult result = Guarded([&] {
        Changes changes(grid_.rows());
        changes.removedAt = row;
        FollowBases(c, grid_, changes, row - 1, BillSettings::FromApp());
    });
    if (result.ok)
        c.applyTo(grid_);
    const BillCalcResult totals = ComputeBillTotals();
    return result.ok ? totals : result;
}

} // namespace korvana
