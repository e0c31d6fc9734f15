// The arithmetic of bills: totals, item-tax rows and bill-tax rows, each case
// run on all four kinds of bill and checked to the paisa (the form-level net
// amount to four decimals). Every cell a case does not name must stay as it was.
#include "entry/bills/billcalc.h"
#include "core/appstate.h"
#include "masters/inventory/inventorycommands.h"
#include "posting/posting_fixture.h"

#include <functional>
#include <map>

namespace korvana::testing {
namespace {

// Every table test loops over these four, so each case costs four runs. A kind added to BillKind
// would need an entry here, and a member and a branch in PerKind, before the tables cover it.
constexpr BillKind kKinds[] = {BillKind::Sale, BillKind::Purchase, BillKind::SaleReturn, BillKind::PurchaseReturn};

// One expectation per kind of bill.
template <typename T>
struct PerKind {
    // The member order is the order in which the tables write their braces: sale, purchase, sale
    // return, purchase return. Swapping two members would still compile and would quietly move
    // expectations to the wrong kind.
    T sale, purchase, saleReturn, purchaseReturn;
    const T& of(BillKind k) const
    {
        // The lookup goes by name rather than by enum value, so PerKind does not depend on how
        // BillKind is numbered. The switch has no default, and the return after it gives a value
        // outside the four the sale's expectation.
        switch (k) {
        case BillKind::Sale: return sale;
        case BillKind::Purchase: return purchase;
        case BillKind::SaleReturn: return saleReturn;
        case BillKind::PurchaseReturn: return purchaseReturn;
        }
        return sale;
    }
};
// Copies one expectation to all four kinds, for rules that do not depend on the kind of bill.
template <typename T>
PerKind<T> All(T x) { return {x, x, x, x}; }
// Sale and purchase alike, the two returns alike.
template <typename T>
PerKind<T> SalesAndReturns(T salePurchase, T returns) { return {salePurchase, salePurchase, returns, returns}; }

// ----------------------------------------------------------------- rows

BillRow Item(const char* qty, const char* rate, const char* amount)
{
    // The cells hold text, as the grid does. Quantity, rate and amount are given separately and
    // nothing multiplies them here, so a case can describe a line whose amount no longer fits its
    // quantity, or an amount such as "abc".
    BillRow r;
    r.kind = ItemLine;
    r.cells[BillCol::ItemNo] = QStringLiteral("1");
    r.cells[BillCol::Name] = QStringLiteral("Rice");
    r.cells[BillCol::Quantity] = QString::fromLatin1(qty);
    r.cells[BillCol::Unit] = QStringLiteral("Kg");
    r.cells[BillCol::Rate] = QString::fromLatin1(rate);
    r.cells[BillCol::Amount] = QString::fromLatin1(amount);
    return r;
}
BillRow Tax(int kind, const char* name, const char* direction, const char* rateKind, const char* value,
            const char* amount)
{
    // Only the tax cells are filled; the others keep what BillRow starts with. Direction and rate
    // kind are plain words, which lets a case pass "add" or an empty string and see how the
    // calculator reads them.
    BillRow r;
    r.kind = kind;
    r.cells[BillCol::TaxName] = QString::fromLatin1(name);
    r.cells[BillCol::Direction] = QString::fromLatin1(direction);
    r.cells[BillCol::RateKind] = QString::fromLatin1(rateKind);
    r.cells[BillCol::TaxValue] = QString::fromLatin1(value);
    r.cells[BillCol::TaxAmount] = QString::fromLatin1(amount);
    return r;
}
// Leaving the amount out gives an empty cell: a tax whose value has been typed but whose amount
// has not been worked out yet. The tests on following the base rely on that difference.
BillRow ItemTax(const char* name, const char* dir, const char* rateKind, const char* value, const char* amount = "")
{
    return Tax(ItemTaxLine, name, dir, rateKind, value, amount);
}
BillRow BillTax(const char* name, const char* dir, const char* rateKind, const char* value, const char* amount = "")
{
    return Tax(BillTaxLine, name, dir, rateKind, value, amount);
}
// Builds a row of any kind with nothing but an amount, so that the totals test can show that the
// row's kind, and not the presence of a number, decides whether the amount counts.
BillRow Other(int kind, const char* amount)
{
    BillRow r;
    r.kind = kind;
    r.cells[BillCol::Amount] = QString::fromLatin1(amount);
    return r;
}
BillRow BlankRow() { return {}; }

// Amount is used in the expectations for item lines and tax rows alike, although Tax() writes
// through BillCol::TaxAmount. The tables can hold only while both names stand for the same column.
constexpr int Rate = BillCol::Rate, Value = BillCol::TaxValue, Amount = BillCol::Amount;

// One expected cell after the calculation. The row counts from 0 in the grid as it is afterwards,
// which matters once a row has been removed.
struct Cell {
    int row, col;
    const char* text;
};
using Cells = std::vector<Cell>;

// The defaults are the plain books: no tax on tax, no surcharge, no round-off. The surcharge value
// of 10 has no effect while surcharge is 0. Cases fill the members by position, so {0, 1, 10, 0}
// means surcharge alone and {1} means tax on tax alone.
struct Books {
    int taxOnTax = 0;
    int surcharge = 0;
    double surchargeValue = 10;
    int roundOff = 0;
};

// The rows describe the grid just after the user typed and before the calculator ran: the edited
// cell already holds the new text, while the cells that depend on it are still old or empty.
struct TaxCase {
    const char* what;
    Books books;
    std::vector<BillRow> rows;
    TaxRowEdit edit;
    // Also name a cell that is merely reformatted. A typed "5" that becomes "5.00" counts as a
    // change, because texts are compared and not numbers.
    PerKind<Cells> changed;           // the cells that change, by kind
    PerKind<const char*> net = {};    // NetAmount afterwards; nullptr: not looked at
};

// The previous value is left empty here, since a value edit works from the text now in the row.
// With deduct set, the tax is taken out of the item's price instead of being put on top of it.
TaxRowEdit ValueTyped(int row, bool deduct = false) { return {row, BillCol::TaxValue, {}, deduct}; }
TaxRowEdit AmountTyped(int row, const char* old = "0", bool deduct = false)
{
    // The new amount is already in the row, so the old one has to travel with the edit. A
    // deduction needs both: with 18.00 before and 20 typed, an item of 100.00 becomes 100 + 18 -
    // 20 = 98.00.
    return {row, BillCol::TaxAmount, money(old), deduct};
}

using TaxRowFn = BillCalcResult (BillCalculator::*)(const TaxRowEdit&);

class BillCalcTest : public PostingTest {
protected:
    void SetUp() override
    {
        // The tax types have to be stored before a case runs. A bill row carries only the name of
        // its tax, so whether that tax is payable must come from the stored type.
        PostingTest::SetUp();
        RegisterInventoryCommands();
        // VAT is the only payable type, so it alone can form a surcharge base; the four below are
        // stored with 0. Changing a flag here shifts the surcharge cases even though their rows
        // stay the same.
        addTax("VAT", 1);
        for (const char* name : {"Discount", "Freight", "Cess", "Local Tax"})
            addTax(name, 0);
    }
    static void addTax(const char* name, int payable)
    {
        TaxTypeFields f;
        f.name = QString::fromLatin1(name);
        f.taxPayable = payable;
        // ASSERT_GT leaves only addTax, not SetUp, but a fatal failure during SetUp makes
        // GoogleTest skip the test body. A missing tax type therefore shows up here and not as a
        // row of wrong amounts.
        ASSERT_GT(modTax::AddTaxType(f), 0) << modTax::ErrorText().toStdString();
    }
    static void apply(const Books& s)
    {
        // These settings are global and outlive a case, so all four are written each time. Setting
        // only those a case cares about would let the surcharge or round-off of the previous case
        // leak into the next.
        App().UseTaxOnTax = s.taxOnTax;
        App().UseSurcharge = s.surcharge;
        App().SurchargeValue = s.surchargeValue;
        App().UseRoundOff = s.roundOff;
    }
    static std::string trace(const char* what, BillKind k)
    {
        return std::string(what) + " / " + Traits(k).caption;
    }
    // Every cell of the grid equals the rows given with the changes of `changed`.
    static void expectGrid(const BillGrid& g, const std::vector<BillRow>& rows, const Cells& changed)
    {
        // Keyed by row and column, so that the loop below can ask for each cell whether the case
        // named it. If a case names the same cell twice, the later text wins.
        std::map<std::pair<int, int>, QString> want;
        for (const auto& c : changed)
            want[{c.row, c.col}] = QString::fromLatin1(c.text);
        // This has to be an ASSERT: the loop indexes `rows` by the grid's row numbers, and a grid
        // with more rows than expected would read past the end of the vector.
        ASSERT_EQ(g.rows(), int(rows.size()));
        for (int r = 0; r < g.rows(); ++r) {
            EXPECT_EQ(g.kind(r), rows[size_t(r)].kind) << "row " << r;
            // Walking all the columns, and not just the named ones, is what catches a calculation
            // that writes where it should not, such as a deduction that touches the rate of
            // another item.
            for (int col = 0; col < BillCol::Count; ++col) {
                const auto it = want.find({r, col});
                // A cell that is not named must equal the starting row's text exactly, so "5"
                // turning into "5.00" without being named is a failure.
                const QString expected = it != want.end() ? it->second : rows[size_t(r)].cells[size_t(col)];
                EXPECT_EQ(g.cell(r, col), expected) << "row " << r << " column " << col;
            }
        }
    }
    static std::unique_ptr<BillGrid> grid(const std::vector<BillRow>& rows)
    {
        // Held by pointer so that the grid stays at one address while a calculator works on it.
        // The caller must keep the pointer at least as long as the calculator.
        auto g = std::make_unique<BillGrid>();
        g->setAllRows(rows);
        return g;
    }
    // `act` on each case for each kind of bill, its books in force and its
    // rows in a calculator's grid.
    template <typename Case, typename Act>
    static void each(const std::vector<Case>& cases, Act act)
    {
        for (const auto& c : cases)
            for (BillKind k : kKinds) {
                // Names the case and the kind in each failure reported from this pass, since the
                // failing line itself is shared by the whole table.
                SCOPED_TRACE(trace(c.what, k));
                // The books come first, so that the grid and the calculator are set up and used
                // under the settings of this case.
                apply(c.books);
                // A new grid and a new calculator for each kind. The calculator writes into the
                // grid, so reusing it would start the purchase from the sale's results.
                const auto g = grid(c.rows);
                BillCalculator calc(k, *g);
                act(c, k, calc, *g);
            }
    }
    // Each case on each kind of bill: the cells it names change, no other
    // cell does, and the net amount is as named.
    static void run(const std::vector<TaxCase>& cases, TaxRowFn fn)
    {
        each(cases, [fn](const TaxCase& c, BillKind k, BillCalculator& calc, const BillGrid& g) {
            // The table chooses between the item-tax and bill-tax calculation through a member
            // pointer, which is why both must keep the same signature.
            const BillCalcResult r = (calc.*fn)(c.edit);
            EXPECT_TRUE(r.ok) << r.message.toStdString();
            expectGrid(g, c.rows, c.changed.of(k));
            // No ComputeBillTotals call comes before this: the tax-row calculation must have
            // brought the totals up to date itself. Cases that leave the net out hold nullptr and
            // skip the check.
            if (const char* net = c.net.of(k)) {
                EXPECT_EQ(calc.totals().netAmount, money(net)) << calc.totals().netAmount.toPlainString().toStdString();
            }
        });
    }
};

// ================================================================== totals

struct Totals {
    // Amounts are written as text and converted by money(), so 0.125 or 11.375 is compared as an
    // exact decimal and not through a floating-point literal.
    const char* gross;
    const char* taxes;
    const char* surcharge;
    const char* roundOff;
    const char* net;
};

void expectTotals(const BillTotals& t, const Totals& want)
{
    // The comparison is of the full amounts, not of their two-place captions. A purchase surcharge
    // of 0.125 must not pass as 0.12.
    EXPECT_EQ(t.grossAmount, money(want.gross)) << t.grossAmount.toPlainString().toStdString();
    EXPECT_EQ(t.taxesAmount, money(want.taxes)) << t.taxesAmount.toPlainString().toStdString();
    EXPECT_EQ(t.surcharge, money(want.surcharge)) << t.surcharge.toPlainString().toStdString();
    EXPECT_EQ(t.roundOff, money(want.roundOff)) << t.roundOff.toPlainString().toStdString();
    EXPECT_EQ(t.netAmount, money(want.net)) << t.netAmount.toPlainString().toStdString();
    EXPECT_FALSE(t.overflow);
}

TEST_F(BillCalcTest, TotalsSumItemsAndSignedTaxesWithSurchargeAndRoundOffOnSalesAndPurchasesOnly)
{
    // In the worked example the items give 150.00 and the taxes 5.00 + 2.50 - 3.15 = 4.35. The
    // surcharge is 10 percent of the payable VAT only, 7.50, so 0.75. That makes 155.10, and the
    // round-off of -0.10 brings the net to 155. The returns get neither step and stay at 154.35.
    const Books surchargeAndRoundOff{0, 1, 10, 1};
    // Without round-off the last decimals remain visible. On a VAT of 1.25 the surcharge is 0.125:
    // the sale rounds it to 0.12 for a net of 11.37, while the purchase keeps it and ends at
    // 11.375.
    const Books surchargeOnly{0, 1, 10, 0};
    // Halves go to the even rupee: 154.50 becomes 154, 155.50 becomes 156 and -2.50 becomes -2.
    // Rounding halves upwards would break the first of these, and rounding them away from zero the
    // first and the last.
    const Books roundOffOnly{0, 0, 10, 1};
    const Totals zero{"0", "0", "0", "0", "0"};
    struct Case {
        const char* what;
        Books books;
        std::vector<BillRow> rows;
        // The expected totals differ by kind because surcharge and round-off are applied to sales
        // and purchases and not to the two returns, whatever the books say.
        PerKind<Totals> want;
    } cases[] = {
        {"worked example: payable VAT, a bill discount, surcharge and round-off", surchargeAndRoundOff,
         {Item("1", "100", "100.00"), ItemTax("VAT", "Add", "Percentage", "5", "5.00"), Item("1", "50", "50.00"),
          ItemTax("VAT", "Add", "Percentage", "5", "2.50"), BillTax("Discount", "Subtract", "Percentage", "2", "-3.15")},
         SalesAndReturns(Totals{"150", "4.35", "0.75", "-0.10", "155"}, Totals{"150", "4.35", "0", "0", "154.35"})},
        {"only blank rows", surchargeAndRoundOff, {BlankRow(), BlankRow()}, All(zero)},
        {"kinds 0 and 4 add nothing, letters count 0", surchargeAndRoundOff,
         {Other(Blank, "10.00"), Other(4, "20.00"), Item("1", "5", "abc"), ItemTax("VAT", "Add", "Fixed", "x", "5x")},
         All(zero)},
        {"a payable discount lowers the surcharge base below 0", surchargeOnly,
         {Item("1", "100", "100.00"), ItemTax("VAT", "Subtract", "Percentage", "5", "-5.00")},
         SalesAndReturns(Totals{"100", "-5", "-0.50", "0", "94.50"}, Totals{"100", "-5", "0", "0", "95"})},
        {"surcharge on a base of 1.25: the sale rounds it, the purchase keeps four decimals", surchargeOnly,
         {Item("1", "10", "10.00"), ItemTax("VAT", "Add", "Fixed", "1.25", "1.25")},
         {Totals{"10", "1.25", "0.12", "0", "11.37"}, Totals{"10", "1.25", "0.125", "0", "11.375"},
          Totals{"10", "1.25", "0", "0", "11.25"}, Totals{"10", "1.25", "0", "0", "11.25"}}},
        {"UseSurcharge 2 is no surcharge", {0, 2, 10, 0},
         {Item("1", "10", "10.00"), ItemTax("VAT", "Add", "Fixed", "1.25", "1.25")},
         All(Totals{"10", "1.25", "0", "0", "11.25"})},
        {"a non-payable tax is no surcharge base", surchargeOnly,
         {Item("1", "10", "10.00"), BillTax("Freight", "Add", "Fixed", "2", "2.00"),
          BillTax("Unknown", "Add", "Fixed", "1", "1.00")},
         All(Totals{"10", "3", "0", "0", "13"})},
        {"round-off of 154.50 goes down to the even rupee", roundOffOnly, {Item("1", "154.5", "154.50")},
         SalesAndReturns(Totals{"154.5", "0", "0", "-0.50", "154"}, Totals{"154.5", "0", "0", "0", "154.5"})},
        {"round-off of 155.50 goes up to the even rupee", roundOffOnly, {Item("1", "155.5", "155.50")},
         SalesAndReturns(Totals{"155.5", "0", "0", "0.50", "156"}, Totals{"155.5", "0", "0", "0", "155.5"})},
        {"round-off of -2.50", roundOffOnly, {Item("1", "-2.5", "-2.50")},
         SalesAndReturns(Totals{"-2.5", "0", "0", "0.50", "-2"}, Totals{"-2.5", "0", "0", "0", "-2.5"})},
        {"round-off of a whole net is 0", roundOffOnly, {Item("1", "155", "155.00")},
         All(Totals{"155", "0", "0", "0", "155"})},
    };
    for (const auto& c : cases) {
        apply(c.books);
        for (BillKind k : kKinds) {
            SCOPED_TRACE(trace(c.what, k));
            const auto g = grid(c.rows);
            BillCalculator calc(k, *g);
            EXPECT_TRUE(calc.ComputeBillTotals().ok);
            expectTotals(calc.totals(), c.want.of(k));
            // With no cells named, this checks that working out the totals only reads the grid,
            // even where an amount is unreadable text such as "5x".
            expectGrid(*g, c.rows, {});
        }
    }
}

TEST_F(BillCalcTest, TotalCaptionsShowTwoPlacesWhileTheNetKeepsFour)
{
    apply({0, 1, 10, 1});
    const auto g = grid({Item("1", "100", "100.00"), ItemTax("VAT", "Add", "Percentage", "5", "5.00"),
                                      Item("1", "50", "50.00"), ItemTax("VAT", "Add", "Percentage", "5", "2.50"),
                                      BillTax("Discount", "Subtract", "Percentage", "2", "-3.15")});
    BillCalculator sale(BillKind::Sale, *g);
    ASSERT_TRUE(sale.ComputeBillTotals().ok);
    // A reference into the calculator, not a copy: it shows the totals of the last calculation
    // made by `sale`.
    const BillTotals& t = sale.totals();
    EXPECT_EQ((QStringList{t.grossAmount.toString2(), t.taxesAmount.toString2(), t.surcharge.toString2(),
                           t.netAmount.toString2(), t.roundOff.toString2()}),
              (QStringList{"150.00", "4.35", "0.75", "155.00", "-0.10"}));

    // Turns round-off off and leaves the surcharge on. It stays that way to the end of the test,
    // so the last bill below is also worked out without round-off.
    apply({0, 1, 10, 0});
    g->setAllRows({Item("1", "10", "10.00"), ItemTax("VAT", "Add", "Fixed", "1.25", "1.25")});
    BillCalculator purchase(BillKind::Purchase, *g);
    ASSERT_TRUE(purchase.ComputeBillTotals().ok);
    // The caption rounds 0.125 to 0.12, half to even, while the net on the next line still
    // contains the full 0.125: 10 + 1.25 + 0.125 = 11.375.
    EXPECT_EQ(purchase.totals().surcharge.toString2(), QStringLiteral("0.12"));
    EXPECT_EQ(purchase.totals().netAmount, money("11.375"));

    // A sale saved with a round-off, loaded after round-off was turned off.
    g->setAllRows({Item("1", "99.6", "99.60")});
    BillCalculator loaded(BillKind::Sale, *g);
    ASSERT_TRUE(loaded.ComputeBillTotals().ok);
    // The round-off is worked out from the books now in force, so 99.60 stays 99.60 and is not
    // taken to 100.
    EXPECT_EQ(loaded.totals().roundOff.toString2(), QStringLiteral("0.00"));
    EXPECT_EQ(loaded.totals().netAmount, money("99.6"));
}

TEST_F(BillCalcTest, TotalsTooLargeToSumAreReportedAndZeroed)
{
    apply({});
    const auto g = grid({Item("1", "1", "100.00")});
    for (BillKind k : kKinds) {
        SCOPED_TRACE(Traits(k).caption);
        g->setAllRows({Item("1", "1", "100.00")});
        BillCalculator calc(k, *g);
        // Starts from a good result of 100, so that the zero checked after the overflow proves
        // that the old totals were cleared and not just never set.
        ASSERT_TRUE(calc.ComputeBillTotals().ok);
        // The calculator was built before these rows were put in and must still see them, so it
        // has to read the grid at each call. The two amounts add up to 1,200,000,000,000,000, more
        // than the money type can hold.
        g->setAllRows({Item("1", "1", "600000000000000"), Item("1", "1", "600000000000000")});
        const BillCalcResult r = calc.ComputeBillTotals();
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, QStringLiteral("Overflow"));
        EXPECT_TRUE(calc.totals().overflow);
        EXPECT_EQ(calc.totals().netAmount, Currency());
        // A number beyond the money range in one cell is the same failure.
        g->setAllRows({Item("1", "1", "1e300")});
        EXPECT_FALSE(calc.ComputeBillTotals().ok);
        EXPECT_TRUE(calc.totals().overflow);
        g->setAllRows({Item("1", "1", "100.00")});
        // The same calculator must recover: an overflow may not leave its flag or its zeroed
        // totals behind once the rows can be summed again.
        EXPECT_TRUE(calc.ComputeBillTotals().ok);
        EXPECT_FALSE(calc.totals().overflow);
        EXPECT_EQ(calc.totals().netAmount, money("100"));
    }
}

// ================================================================== tax rows

// ------------------------------------------------------------------ item tax

TEST_F(BillCalcTest, ItemTaxRowsWorkedExamples)
{
    // Without tax on tax an item tax is worked on the amount of the item line above. 200.00 at
    // 12.5 percent gives 25.00, and the direction sets the sign, so the net is 225 when added and
    // 175 when subtracted. A fixed tax ignores the base: 7.5 stays 7.50 on 123.00.
    const Books plain;
    // With tax on tax the signed item taxes already above the row join the base. 100.00 + 10.00 at
    // 5 percent gives 5.50; after a subtracted 10.00 the base is 90.00 and the result 4.50.
    const Books taxOnTax{1};
    // With a 10 percent surcharge a payable 4 percent tax costs 4.4 percent in all, so the
    // deduction divides 110.00 by 1.044 and gets 105.36. Returns have no surcharge and divide by
    // 1.04, which gives 105.77. The purchase net of 109.991 is 105.36 + 4.21 + 0.421, its
    // surcharge being unrounded.
    const Books surcharge{0, 1, 10, 0};
    // A deduction keeps what the customer pays and lowers the item: 118.00 at 18 percent becomes
    // 118 / 1.18 = 100.00, the rate 100 / 2 = 50.00 and the tax 18.00, for a net of 118 again. A
    // fixed 5 is simply taken off: 95.00, and 95 / 4 = 23.75 as the rate. A typed amount works the
    // other way and yields the value: 6 on 80.00 is 7.50 percent.
    const std::vector<TaxCase> cases = {
        {"1: 12.5 percent of 200.00", plain,
         {Item("8", "25", "200.00"), ItemTax("Cess", "Add", "Percentage", "12.5")}, ValueTyped(1),
         All(Cells{{1, Value, "12.50"}, {1, Amount, "25.00"}}), All<const char*>("225")},
        {"1: the same row subtracted", plain,
         {Item("8", "25", "200.00"), ItemTax("Discount", "Subtract", "Percentage", "12.5")}, ValueTyped(1),
         All(Cells{{1, Value, "12.50"}, {1, Amount, "-25.00"}}), All<const char*>("175")},
        {"2: tax on tax", taxOnTax,
         {Item("1", "100", "100.00"), ItemTax("Cess", "Add", "Percentage", "10.00", "10.00"),
          ItemTax("Cess", "Add", "Percentage", "5")},
         ValueTyped(2), All(Cells{{2, Value, "5.00"}, {2, Amount, "5.50"}})},
        {"2: no tax on tax", plain,
         {Item("1", "100", "100.00"), ItemTax("Cess", "Add", "Percentage", "10.00", "10.00"),
          ItemTax("Cess", "Add", "Percentage", "5")},
         ValueTyped(2), All(Cells{{2, Value, "5.00"}, {2, Amount, "5.00"}})},
        {"2: tax on a subtracted tax", taxOnTax,
         {Item("1", "100", "100.00"), ItemTax("Discount", "Subtract", "Percentage", "10.00", "-10.00"),
          ItemTax("Cess", "Add", "Percentage", "5")},
         ValueTyped(2), All(Cells{{2, Value, "5.00"}, {2, Amount, "4.50"}})},
        {"3: fixed 7.5 whatever the base", plain,
         {Item("3", "41", "123.00"), ItemTax("Freight", "Add", "Fixed", "7.5")}, ValueTyped(1),
         All(Cells{{1, Value, "7.50"}, {1, Amount, "7.50"}})},
        {"4: amount 6 typed on a base of 80.00", plain,
         {Item("1", "80", "80.00"), ItemTax("Cess", "Add", "Percentage", "5.00", "6")}, AmountTyped(1, "4.00"),
         All(Cells{{1, Value, "7.50"}, {1, Amount, "6.00"}})},
        {"4: the same on a subtract row", plain,
         {Item("1", "80", "80.00"), ItemTax("Discount", "Subtract", "Percentage", "5.00", "6")},
         AmountTyped(1, "-4.00"), All(Cells{{1, Value, "7.50"}, {1, Amount, "-6.00"}})},
        {"4: the same on a base of 0", plain,
         {Item("1", "0", "0.00"), ItemTax("Cess", "Add", "Percentage", "5.00", "6")}, AmountTyped(1),
         All(Cells{{1, Value, "0.00"}, {1, Amount, "6.00"}})},
        {"5: deduction after a typed value", plain,
         {Item("2", "59.00", "118.00"), ItemTax("Cess", "Add", "Percentage", "18")}, ValueTyped(1, true),
         All(Cells{{0, Rate, "50.00"}, {0, Amount, "100.00"}, {1, Value, "18.00"}, {1, Amount, "18.00"}}),
         All<const char*>("118")},
        {"6: deduction of a fixed tax", plain,
         {Item("4", "25.00", "100.00"), ItemTax("Freight", "Add", "Fixed", "5")}, ValueTyped(1, true),
         All(Cells{{0, Rate, "23.75"}, {0, Amount, "95.00"}, {1, Value, "5.00"}, {1, Amount, "5.00"}})},
        {"7: deduction of a subtracted tax", plain,
         {Item("1", "110.00", "110.00"), ItemTax("Discount", "Subtract", "Percentage", "10")}, ValueTyped(1, true),
         All(Cells{{0, Rate, "100.00"}, {0, Amount, "100.00"}, {1, Value, "10.00"}, {1, Amount, "-10.00"}})},
        {"8: deduction with the surcharge on a payable tax", surcharge,
         {Item("1", "110.00", "110.00"), ItemTax("VAT", "Add", "Percentage", "4")}, ValueTyped(1, true),
         {Cells{{0, Rate, "105.36"}, {0, Amount, "105.36"}, {1, Value, "4.00"}, {1, Amount, "4.22"}},
          Cells{{0, Rate, "105.36"}, {0, Amount, "105.36"}, {1, Value, "4.00"}, {1, Amount, "4.21"}},
          Cells{{0, Rate, "105.77"}, {0, Amount, "105.77"}, {1, Value, "4.00"}, {1, Amount, "4.23"}},
          Cells{{0, Rate, "105.77"}, {0, Amount, "105.77"}, {1, Value, "4.00"}, {1, Amount, "4.23"}}},
         {"110", "109.991", "110", "110"}},
        {"9: deduction after a typed amount", plain,
         {Item("2", "50.00", "100.00"), ItemTax("Cess", "Add", "Percentage", "18.00", "20")},
         AmountTyped(1, "18.00", true),
         SalesAndReturns(Cells{{0, Rate, "49.00"}, {0, Amount, "98.00"}, {1, Value, "20.00"}, {1, Amount, "20.00"}},
                         Cells{{1, Value, "20.00"}, {1, Amount, "20.00"}}),
         SalesAndReturns<const char*>("118", "120")},
        {"10: a typed amount on a subtracted tax", plain,
         {Item("1", "100.00", "100.00"), ItemTax("Discount", "Subtract", "Percentage", "10.00", "12")},
         AmountTyped(1, "-10.00", true),
         SalesAndReturns(Cells{{0, Rate, "122.00"}, {0, Amount, "122.00"}, {1, Value, "12.00"}, {1, Amount, "-12.00"}},
                         Cells{{1, Value, "12.00"}, {1, Amount, "-12.00"}})},
        {"11: the value typed again deducts again", plain,
         {Item("2", "50.00", "100.00"), ItemTax("Cess", "Add", "Percentage", "18", "18.00")}, ValueTyped(1, true),
         All(Cells{{0, Rate, "42.37"}, {0, Amount, "84.75"}, {1, Value, "18.00"}, {1, Amount, "15.25"}})},
        {"12: 5.0050 is written 5.00", plain,
         {Item("1", "100.10", "100.10"), ItemTax("Cess", "Add", "Percentage", "5")}, ValueTyped(1),
         All(Cells{{1, Value, "5.00"}, {1, Amount, "5.00"}})},
        {"12: 5.0150 is written 5.02", plain,
         {Item("1", "100.30", "100.30"), ItemTax("Cess", "Add", "Percentage", "5")}, ValueTyped(1),
         All(Cells{{1, Value, "5.00"}, {1, Amount, "5.02"}})},
    };
    // The last two cases fix the rounding to the paisa as half to even: 5.0050 is written 5.00 and
    // 5.0150 is written 5.02. Rounding halves up would turn the first into 5.01.
    run(cases, &BillCalculator::ComputeItemTaxRow);
}

TEST_F(BillCalcTest, ItemTaxRowsEdgesAndGuards)
{
    // An item is deducted from only when the tax row stands directly below it. With a blank row
    // between, the walk upwards still finds the base of 118.00, but the tax is put on top: 18
    // percent, 21.24, and the item keeps its price.
    const Books plain;
    // The shown value is rounded after the amount has been worked out. 12.345 percent of 200.00 is
    // 24.69, although the cell then reads 12.34, from which one would get 24.68. Signs are dropped
    // from a typed value: -5 on 200.00 shows as 5.00 and gives 10.00.
    const std::vector<TaxCase> cases = {
        {"a blank row between item and tax: same base, no deduction", plain,
         {Item("2", "59.00", "118.00"), BlankRow(), ItemTax("Cess", "Add", "Percentage", "18")}, ValueTyped(2, true),
         All(Cells{{2, Value, "18.00"}, {2, Amount, "21.24"}})},
        {"a second tax row never deducts", plain,
         {Item("2", "50.00", "100.00"), ItemTax("Cess", "Add", "Percentage", "18.00", "18.00"),
          ItemTax("Cess", "Add", "Percentage", "10")},
         ValueTyped(2, true), All(Cells{{2, Value, "10.00"}, {2, Amount, "10.00"}})},
        {"bill taxes and blank rows above are passed over", plain,
         {Item("1", "40", "40.00"), BillTax("Freight", "Add", "Fixed", "5.00", "5.00"), BlankRow(),
          ItemTax("Cess", "Add", "Percentage", "10")},
         ValueTyped(3), All(Cells{{3, Value, "10.00"}, {3, Amount, "4.00"}})},
        {"a value typed with a minus shows without it", plain,
         {Item("1", "200", "200.00"), ItemTax("Cess", "Add", "Percentage", "-5")}, ValueTyped(1),
         All(Cells{{1, Value, "5.00"}, {1, Amount, "10.00"}})},
        {"the amount is worked from every typed decimal", plain,
         {Item("1", "200", "200.00"), ItemTax("Cess", "Add", "Percentage", "12.345")}, ValueTyped(1),
         All(Cells{{1, Value, "12.34"}, {1, Amount, "24.69"}})},
        {"a rate of 0 is not rewritten", plain,
         {Item("2", "0", "118.00"), ItemTax("Cess", "Add", "Percentage", "18")}, ValueTyped(1, true),
         All(Cells{{0, Amount, "100.00"}, {1, Value, "18.00"}, {1, Amount, "18.00"}})},
        {"another column refreshes only the totals", plain,
         {Item("1", "100", "100.00"), ItemTax("Cess", "Add", "Percentage", "5", "3.00")},
         {1, BillCol::TaxName, {}, true}, All(Cells{}), All<const char*>("103")},
        // The guards: the walk stops at row 0, no division by 0, no rate without a quantity.
        {"an item tax on row 0 has a base of 0", plain,
         {ItemTax("Cess", "Add", "Percentage", "5"), Item("1", "100", "100.00")}, ValueTyped(0, true),
         All(Cells{{0, Value, "5.00"}, {0, Amount, "0.00"}})},
        {"an item tax with no item line above", {1},
         {BillTax("Freight", "Add", "Fixed", "5.00", "5.00"), ItemTax("Freight", "Add", "Fixed", "2.00", "2.00"),
          BlankRow(), ItemTax("Cess", "Add", "Percentage", "10")},
         ValueTyped(3, true), All(Cells{{3, Value, "10.00"}, {3, Amount, "0.20"}})},
        {"no rate is worked out for a quantity of 0", plain,
         {Item("", "59.00", "118.00"), ItemTax("Cess", "Add", "Percentage", "18")}, ValueTyped(1, true),
         All(Cells{{0, Amount, "100.00"}, {1, Value, "18.00"}, {1, Amount, "18.00"}})},
        {"nor after a typed amount", plain,
         {Item("0", "50.00", "100.00"), ItemTax("Cess", "Add", "Percentage", "18.00", "20")},
         AmountTyped(1, "18.00", true),
         SalesAndReturns(Cells{{0, Amount, "98.00"}, {1, Value, "20.00"}, {1, Amount, "20.00"}},
                         Cells{{1, Value, "20.00"}, {1, Amount, "20.00"}})},
        {"a value of -100 deducts nothing (100 + v = 0)", plain,
         {Item("2", "59.00", "118.00"), ItemTax("Cess", "Add", "Percentage", "-100")}, ValueTyped(1, true),
         All(Cells{{1, Value, "100.00"}, {1, Amount, "118.00"}})},
        {"a surcharge divisor of 0 deducts nothing", {0, 1, 100, 0},
         {Item("2", "59.00", "118.00"), ItemTax("VAT", "Add", "Percentage", "-50")}, ValueTyped(1, true),
         SalesAndReturns(Cells{{1, Value, "50.00"}, {1, Amount, "59.00"}},
                         Cells{{0, Rate, "118.00"}, {0, Amount, "236.00"}, {1, Value, "50.00"}, {1, Amount, "118.00"}})},
    };
    // In the last case the divisor is 1 - 0.50 x 2 = 0 for a sale or purchase with a 100 percent
    // surcharge, so nothing is deducted and the tax is 50 percent of 118.00, or 59.00. The returns
    // have no surcharge, so they divide by 0.50 and reach 236.00 for the item, 118.00 for its rate
    // and 118.00 for the tax.
    run(cases, &BillCalculator::ComputeItemTaxRow);
}

// ------------------------------------------------------------------ bill tax

TEST_F(BillCalcTest, BillTaxRowsWorkedExamples)
{
    const Books plain;
    // With tax on tax a bill tax also counts the bill taxes above it. After a discount of 6.20 on
    // 310.00, 1 percent is taken of 303.80 and written 3.04; without the setting it is 3.10.
    const Books taxOnTax{1};
    // Two items, the first with its VAT: a base of 310.00 for row 3.
    const auto bill = [](BillRow tax) {
        // The base of a bill tax takes in the item taxes as well as the items: 200.00 + 10.00 +
        // 100.00. A discount of 2 percent is therefore 6.20, and a typed 9.30 reads back as 3.00
        // percent. The sign typed with the amount does not matter, because the direction sets it.
        return std::vector<BillRow>{Item("2", "100.00", "200.00"), ItemTax("VAT", "Add", "Percentage", "5", "10.00"),
                                    Item("1", "100.00", "100.00"), std::move(tax)};
    };
    // The discount already has its amount, as a row that was committed earlier, so the cess added
    // below it can take it into its base.
    auto withCess = bill(BillTax("Discount", "Subtract", "Percentage", "2.00", "-6.20"));
    withCess.push_back(BillTax("Cess", "Add", "Percentage", "1"));
    // Here a deduction depends on the kind of bill. The sale divides its item by 1.05, so 105.00
    // becomes 100.00 with a tax of 5.00 and the net stays 105. The other three, with the tax on
    // row 1, leave the item alone and add 5 percent of 105.00, 5.25. With a surcharge of 10
    // percent the sale divides 104.40 by 1.044.
    const std::vector<TaxCase> cases = {
        {"Freight fixed 25", plain, bill(BillTax("Freight", "Add", "Fixed", "25")), ValueTyped(3),
         All(Cells{{3, Value, "25.00"}, {3, Amount, "25.00"}}), All<const char*>("335")},
        {"Discount 2 percent", plain, bill(BillTax("Discount", "Subtract", "Percentage", "2")), ValueTyped(3),
         All(Cells{{3, Value, "2.00"}, {3, Amount, "-6.20"}}), All<const char*>("303.8")},
        {"Discount amount 9.30 typed", plain, bill(BillTax("Discount", "Subtract", "Percentage", "2.00", "9.30")),
         AmountTyped(3), All(Cells{{3, Value, "3.00"}, {3, Amount, "-9.30"}})},
        {"Discount amount -9.30 typed", plain, bill(BillTax("Discount", "Subtract", "Percentage", "2.00", "-9.30")),
         AmountTyped(3), All(Cells{{3, Value, "3.00"}, {3, Amount, "-9.30"}})},
        {"Cess on the discount with tax on tax", taxOnTax, withCess, ValueTyped(4),
         All(Cells{{4, Value, "1.00"}, {4, Amount, "3.04"}})},
        {"Cess without tax on tax", plain, withCess, ValueTyped(4), All(Cells{{4, Value, "1.00"}, {4, Amount, "3.10"}})},
        {"0.125 is written 0.12", plain, {Item("1", "2.5", "2.50"), BillTax("Cess", "Add", "Percentage", "5")},
         ValueTyped(1), All(Cells{{1, Value, "5.00"}, {1, Amount, "0.12"}})},
        {"carve-out without surcharge", plain,
         {Item("2", "52.50", "105.00"), BillTax("Local Tax", "Add", "Percentage", "5")}, ValueTyped(1, true),
         {Cells{{0, Rate, "50.00"}, {0, Amount, "100.00"}, {1, Value, "5.00"}, {1, Amount, "5.00"}},
          Cells{{1, Value, "5.00"}, {1, Amount, "5.25"}}, Cells{{1, Value, "5.00"}, {1, Amount, "5.25"}},
          Cells{{1, Value, "5.00"}, {1, Amount, "5.25"}}},
         {"105", "110.25", "110.25", "110.25"}},
        {"carve-out with surcharge", {0, 1, 10, 0},
         {Item("1", "104.40", "104.40"), BillTax("VAT", "Add", "Percentage", "4")}, ValueTyped(1, true),
         {Cells{{0, Rate, "100.00"}, {0, Amount, "100.00"}, {1, Value, "4.00"}, {1, Amount, "4.00"}},
          Cells{{1, Value, "4.00"}, {1, Amount, "4.18"}}, Cells{{1, Value, "4.00"}, {1, Amount, "4.18"}},
          Cells{{1, Value, "4.00"}, {1, Amount, "4.18"}}},
         {"104.4", "108.998", "108.58", "108.58"}},
    };
    // Both tables for bill taxes use the same runner as the item taxes, so here too the net is
    // read without a separate call for the totals.
    run(cases, &BillCalculator::ComputeBillTaxRow);
}

TEST_F(BillCalcTest, BillTaxRowsEdgesAndGuards)
{
    // The words are compared exactly. Anything other than "Add" subtracts and anything other than
    // "Fixed" is a percentage, so "add" and "fixed" with a value of 2 on 100.00 give -2.00.
    const Books plain;
    // With tax on tax the bill taxes above are part of the base and so share in the carve-out:
    // 94.50 and 10.50 are both divided by 1.05, giving 90.00 and 10.00, and 5 percent of that is
    // 5.00.
    const Books taxOnTax{1};
    // What stays untouched are the rows above. The tax row itself still gets its value formatted
    // and its amount worked out on the full base: 5 percent of 105.00 is 5.25.
    const Cells untouched{{2, Value, "5.00"}, {2, Amount, "5.25"}};
    // A carve-out rewrites only the positive amounts that belong to the base. In the case with a
    // discount, 105.00 becomes 100.00 while the discount of -10.50 and the freight stay. The base
    // is 105.00 - 10.50 = 94.50, so the tax is 4.50 after the carve-out, and 4.725, written 4.72,
    // where there is none.
    const std::vector<TaxCase> cases = {
        {"no items above: a base of 0", plain, {BlankRow(), BillTax("Cess", "Add", "Percentage", "5")}, ValueTyped(1),
         All(Cells{{1, Value, "5.00"}, {1, Amount, "0.00"}})},
        {"no items above: a typed amount gives the value 0", plain,
         {BillTax("Cess", "Add", "Percentage", "5", "4")}, AmountTyped(0),
         All(Cells{{0, Value, "0.00"}, {0, Amount, "4.00"}})},
        {"a value of -5 gives a positive amount", plain,
         {Item("1", "100", "100.00"), BillTax("Cess", "Add", "Percentage", "-5")}, ValueTyped(1),
         All(Cells{{1, Value, "5.00"}, {1, Amount, "5.00"}})},
        {"lower-case words and empty words: a percentage subtracted", plain,
         {Item("1", "100", "100.00"), BillTax("Cess", "add", "fixed", "2"), BillTax("Cess", "", "", "3")},
         ValueTyped(1), All(Cells{{1, Value, "2.00"}, {1, Amount, "-2.00"}})},
        {"a bill tax below never enters the base", taxOnTax,
         {Item("1", "100", "100.00"), BillTax("Cess", "Add", "Percentage", "10"),
          BillTax("Freight", "Add", "Fixed", "50.00", "50.00")},
         ValueTyped(1), All(Cells{{1, Value, "10.00"}, {1, Amount, "10.00"}})},
        {"the carve-out leaves discounts and zero amounts, and bill taxes without tax on tax", plain,
         {Item("2", "52.50", "105.00"), ItemTax("Discount", "Subtract", "Percentage", "10.00", "-10.50"),
          Item("1", "0", "0.00"), BillTax("Freight", "Add", "Fixed", "10.50", "10.50"),
          BillTax("Local Tax", "Add", "Percentage", "5")},
         ValueTyped(4, true),
         {Cells{{0, Rate, "50.00"}, {0, Amount, "100.00"}, {4, Value, "5.00"}, {4, Amount, "4.50"}},
          Cells{{4, Value, "5.00"}, {4, Amount, "4.72"}}, Cells{{4, Value, "5.00"}, {4, Amount, "4.72"}},
          Cells{{4, Value, "5.00"}, {4, Amount, "4.72"}}}},
        {"with tax on tax the bill taxes above are carved out too", taxOnTax,
         {Item("1", "94.50", "94.50"), BillTax("Freight", "Add", "Fixed", "10.50", "10.50"),
          BillTax("Local Tax", "Add", "Percentage", "5")},
         ValueTyped(2, true),
         {Cells{{0, Rate, "90.00"}, {0, Amount, "90.00"}, {1, Amount, "10.00"}, {2, Value, "5.00"}, {2, Amount, "5.00"}},
          Cells{{0, Rate, "90.00"}, {0, Amount, "90.00"}, {1, Amount, "10.00"}, {2, Value, "5.00"}, {2, Amount, "5.00"}},
          Cells{{2, Value, "5.00"}, {2, Amount, "5.25"}}, Cells{{2, Value, "5.00"}, {2, Amount, "5.25"}}}},
        {"a typed amount carves nothing out", plain,
         {Item("2", "52.50", "105.00"), BillTax("Local Tax", "Add", "Percentage", "5", "5.25")}, AmountTyped(1, "0", true),
         All(Cells{{1, Value, "5.00"}, {1, Amount, "5.25"}})},
        {"a fixed tax carves nothing out", plain,
         {Item("2", "52.50", "105.00"), BillTax("Freight", "Add", "Fixed", "5")}, ValueTyped(1, true),
         All(Cells{{1, Value, "5.00"}, {1, Amount, "5.00"}})},
        // The guards.
        {"the purchase carves out on row 2 only", plain,
         {Item("2", "52.50", "105.00"), BlankRow(), BillTax("Local Tax", "Add", "Percentage", "5")}, ValueTyped(2, true),
         SalesAndReturns(Cells{{0, Rate, "50.00"}, {0, Amount, "100.00"}, {2, Value, "5.00"}, {2, Amount, "5.00"}},
                         untouched)},
        {"a subtracted tax gets no carve-out", plain,
         {Item("2", "52.50", "105.00"), BillTax("Discount", "Subtract", "Percentage", "5")}, ValueTyped(1, true),
         All(Cells{{1, Value, "5.00"}, {1, Amount, "-5.25"}})},
        {"an item line without a quantity keeps its rate; a tax row keeps its value", plain,
         {Item("0", "50.00", "100.00"), ItemTax("Cess", "Add", "Percentage", "5.00", "5.00"),
          BillTax("Local Tax", "Add", "Percentage", "5")},
         ValueTyped(2, true),
         SalesAndReturns(Cells{{0, Amount, "95.24"}, {1, Amount, "4.76"}, {2, Value, "5.00"}, {2, Amount, "5.00"}},
                         untouched)},
        {"a value of -100 carves nothing out (100 + v = 0)", plain,
         {Item("2", "52.50", "105.00"), BillTax("Local Tax", "Add", "Percentage", "-100")}, ValueTyped(1, true),
         All(Cells{{1, Value, "100.00"}, {1, Amount, "105.00"}})},
        {"a surcharge divisor of 0 carves nothing out", {0, 1, 100, 0},
         {Item("2", "52.50", "105.00"), BillTax("VAT", "Add", "Percentage", "-50")}, ValueTyped(1, true),
         {Cells{{1, Value, "50.00"}, {1, Amount, "52.50"}},
          Cells{{1, Value, "50.00"}, {1, Amount, "52.50"}},
          Cells{{1, Value, "50.00"}, {1, Amount, "52.50"}},
          Cells{{1, Value, "50.00"}, {1, Amount, "52.50"}}}},
        {"an added tax carved out with a negative value keeps a positive amount", plain,
         {Item("2", "52.50", "105.00"), BillTax("Local Tax", "Add", "Percentage", "-5")}, ValueTyped(1, true),
         {Cells{{0, Rate, "55.26"}, {0, Amount, "110.53"}, {1, Value, "5.00"}, {1, Amount, "5.53"}},
          Cells{{1, Value, "5.00"}, {1, Amount, "5.25"}}, Cells{{1, Value, "5.00"}, {1, Amount, "5.25"}},
          Cells{{1, Value, "5.00"}, {1, Amount, "5.25"}}}},
    };
    // Rates are worked back only where there is a quantity to divide by; without one the amount
    // alone changes, 100.00 / 1.05 = 95.24. A value of -5 divides by 0.95 instead, which raises
    // 105.00 to 110.53 and its rate to 55.26, and the tax is still shown as a positive 5.53.
    run(cases, &BillCalculator::ComputeBillTaxRow);
}

// ------------------------------------------------------------------ following the base

// A percentage tax follows its base: after a line's quantity, rate or amount,
// a tax row's own value or amount, or a removal, the percentage rows whose
// base changed are computed again; fixed rows, rows whose base did not
// change and rows still being entered keep what they hold.
TEST_F(BillCalcTest, PercentageTaxesFollowTheAmountsOfTheirBase)
{
    using Op = std::function<BillCalcResult(BillCalculator&, BillGrid&)>;
    // `before` is the text the cell held before the edit. It is passed when an amount was typed,
    // so that the calculator can tell a real change from a cell that was only left again.
    const auto line = [](int row, int col, std::optional<QString> before = std::nullopt) -> Op {
        // Captures by copy: the operation is stored in the table and runs long after the helper's
        // parameters have gone.
        return [=](BillCalculator& c, BillGrid&) { return c.ComputeLineAmount({row, col, false, before}); };
    };
    const auto itemTax = [](TaxRowEdit e) -> Op {
        return [=](BillCalculator& c, BillGrid&) { return c.ComputeItemTaxRow(e); };
    };
    const auto billTax = [](TaxRowEdit e) -> Op {
        return [=](BillCalculator& c, BillGrid&) { return c.ComputeBillTaxRow(e); };
    };
    const auto removeRows = [](int row, int count) -> Op {
        // Removal goes through the calculator and not straight to the grid, because the taxes that
        // lost part of their base have to be worked out again.
        return [=](BillCalculator& c, BillGrid&) { return c.RemoveRows(row, count); };
    };
    // The shopkeeper's sale: 10 bags at 3,360 and 25 at 3,945, a 2% cash
    // discount, a 1% market fee and a fixed cartage.
    const auto shop = [](const char* qty) {
        // The stored amounts always belong to 10 bags. shop("12") is thus the moment after the
        // quantity was typed: the amount still says 33600.00 and must become 40320.00. The base is
        // then 138945.00, so the discount goes to -2778.90 and the cess to 1389.45, while the
        // fixed 150.00 stays.
        return std::vector<BillRow>{Item(qty, "3360", "33600.00"), Item("25", "3945", "98625.00"),
                                    BillTax("Discount", "Subtract", "Percentage", "2", "-2644.50"),
                                    BillTax("Cess", "Add", "Percentage", "1", "1322.25"),
                                    BillTax("Freight", "Add", "Fixed", "150", "150.00")};
    };
    // An item with two item taxes (VAT 5%, cess 1%, a fixed local tax) and a 2% discount on the bill.
    const auto taxed = [](const char* qty, const char* vat = "500.00") {
        // The discount is 2 percent of all the rows above it: 10000 + 500 + 100 + 30 + 200 + 10 =
        // 10840, or 216.80. For 12 the base becomes 12960 and the discount 259.20; the second
        // item's VAT of 10.00 must stay, since its own base did not move.
        return std::vector<BillRow>{Item(qty, "1000", "10000.00"), ItemTax("VAT", "Add", "Percentage", "5", vat),
                                    ItemTax("Cess", "Add", "Percentage", "1", "100.00"),
                                    ItemTax("Local Tax", "Add", "Fixed", "30", "30.00"),
                                    Item("1", "200", "200.00"), ItemTax("VAT", "Add", "Percentage", "5", "10.00"),
                                    BillTax("Discount", "Subtract", "Percentage", "2", "-216.80")};
    };
    struct Case {
        const char* what;
        Books books;
        std::vector<BillRow> rows;
        Op op;
        // One list for all four kinds: these books use neither surcharge nor round-off, and the
        // one deduction is on an item tax, so the kind makes no difference to the results.
        Cells changed;
        const char* net;
    };
    // The VAT's amount was typed: 652.35 on 10,000 shows as 6.52%.
    const auto typedVat = [&](const char* qty) {
        // 652.35 on 10,000 is 6.5235 percent, which the value cell can show only as 6.52. If the
        // base has not changed, the row must not be computed again, or the typed 652.35 would turn
        // into 652.00.
        auto r = taxed(qty, "652.35");
        // Once the quantity does change, the shown 6.52 is used as the rate: 12000.00 gives
        // 782.40, and the typed amount is no longer kept.
        r[1].cells[BillCol::TaxValue] = QStringLiteral("6.52");
        return r;
    };
    // The order of the follow-up matters: the item first, then its taxes, then the bill taxes.
    // With tax on tax, 12 units give a VAT of 600.00, then a cess on 12600.00 of 126.00, and only
    // then a discount on 12966.00 of 259.32. A percentage row with an empty amount is still being
    // entered and is left out.
    const std::vector<Case> cases = {
        {"a stored sale changed from 10 to 12 bags", {}, shop("12"), line(0, BillCol::Quantity),
         {{0, Amount, "40320.00"}, {2, Amount, "-2778.90"}, {3, Amount, "1389.45"}}, "137705.55"},
        {"the rate changed", {}, shop("10"), line(0, Rate),
         {{0, Amount, "33600.00"}}, "131052.75"},
        {"the line's item taxes follow; another item's do not", {}, taxed("12"), line(0, BillCol::Quantity),
         {{0, Amount, "12000.00"}, {1, Amount, "600.00"}, {2, Amount, "120.00"}, {6, Amount, "-259.20"}}, "12700.80"},
        {"with tax on tax the cess follows the VAT too", {1}, taxed("12"), line(0, BillCol::Quantity),
         {{0, Amount, "12000.00"}, {1, Amount, "600.00"}, {2, Amount, "126.00"}, {6, Amount, "-259.32"}}, "12706.68"},
        {"an amount typed: the rate is worked back and the taxes follow", {},
         [&] { auto r = taxed("10"); r[0].cells[BillCol::Amount] = QStringLiteral("11000"); return r; }(),
         line(0, Amount, QStringLiteral("10000.00")),
         {{0, Rate, "1100.00"}, {1, Amount, "550.00"}, {2, Amount, "110.00"}, {6, Amount, "-238.00"}}, "11662.00"},
        {"an amount unchanged changes nothing", {}, typedVat("10"), line(0, BillCol::Free), {}, nullptr},
        {"a percentage worked back from a typed amount follows as a rate", {}, typedVat("12"),
         line(0, BillCol::Quantity),
         {{0, Amount, "12000.00"}, {1, Amount, "782.40"}, {2, Amount, "120.00"}, {6, Amount, "-262.85"}}, nullptr},
        {"an item tax committed again unchanged leaves the bill taxes", {}, taxed("10"), itemTax(ValueTyped(1)),
         {{1, Value, "5.00"}}, nullptr},
        {"an item tax's new value: the bill discount follows", {},
         [&] { auto r = taxed("10"); r[1].cells[BillCol::TaxValue] = QStringLiteral("12.5"); return r; }(),
         itemTax(ValueTyped(1)), {{1, Value, "12.50"}, {1, Amount, "1250.00"}, {6, Amount, "-231.80"}}, nullptr},
        {"the deduction lowers the item: its other taxes follow", {},
         {Item("1", "1180", "1180.00"), ItemTax("VAT", "Add", "Percentage", "18"),
          ItemTax("Cess", "Add", "Percentage", "1", "11.80"), BillTax("Discount", "Subtract", "Percentage", "2", "-23.84")},
         itemTax(ValueTyped(1, true)),
         {{0, Rate, "1000.00"}, {0, Amount, "1000.00"}, {1, Value, "18.00"}, {1, Amount, "180.00"}, {2, Amount, "10.00"},
          {3, Amount, "-23.80"}},
         nullptr},
        {"a bill tax changed: a later one follows with tax on tax", {1},
         {Item("1", "1000", "1000.00"), BillTax("Discount", "Subtract", "Percentage", "3"),
          BillTax("Cess", "Add", "Percentage", "1", "9.80")},
         billTax(ValueTyped(1)), {{1, Value, "3.00"}, {1, Amount, "-30.00"}, {2, Amount, "9.70"}}, "979.70"},
        {"a bill tax changed: a later one keeps its amount without tax on tax", {},
         {Item("1", "1000", "1000.00"), BillTax("Discount", "Subtract", "Percentage", "3"),
          BillTax("Cess", "Add", "Percentage", "1", "10.00")},
         billTax(ValueTyped(1)), {{1, Value, "3.00"}, {1, Amount, "-30.00"}}, "980"},
        {"a tax still being entered keeps its empty amount", {},
         {Item("12", "3360", "33600.00"), ItemTax("VAT", "Add", "Percentage", "5"),
          BillTax("Discount", "Subtract", "Percentage", "2")},
         line(0, BillCol::Quantity), {{0, Amount, "40320.00"}}, nullptr},
        {"a line removed: the bill taxes follow", {}, shop("10"), removeRows(1, 1),
         {{1, Amount, "-672.00"}, {2, Amount, "336.00"}}, nullptr},
    };
    each(cases, [](const Case& c, BillKind, BillCalculator& calc, BillGrid& g) {
        const BillCalcResult r = c.op(calc, g);
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        // A copy, because the case is shared by the four kinds and the next line but one may take
        // a row out of it.
        std::vector<BillRow> rows = c.rows;
        if (g.rows() < int(rows.size()))
            rows.erase(rows.begin() + 1); // the removal case takes out row 1
        // After the removal the rows below have moved up by one, so the cells named in that case
        // use the new numbers: the discount, row 2 before, is expected on row 1.
        expectGrid(g, rows, c.changed);
        if (c.net)
            EXPECT_EQ(calc.totals().netAmount, money(c.net)) << calc.totals().netAmount.toPlainString().toStdString();
    });
}

// ------------------------------------------------------------------ overflow

TEST_F(BillCalcTest, TaxRowsTooLargeAreReportedAndChangeNoCell)
{
    apply({});
    // The amount fits in a cell, but 1000 percent of it is ten times as much, so the overflow
    // happens inside the tax calculation and not while the cell is read.
    const std::vector<BillRow> itemTax{Item("1", "1", "900000000000000"), ItemTax("Cess", "Add", "Percentage", "1000")};
    const std::vector<BillRow> billTax{Item("1", "1", "900000000000000"), BillTax("Cess", "Add", "Percentage", "1000")};
    const std::vector<BillRow> hugeValue{Item("2", "59", "118.00"), ItemTax("Cess", "Add", "Percentage", "1e300")};
    struct Case {
        const char* what;
        // A reference, so the row lists above must live as long as this table; a temporary list
        // put here directly would not be a good example to copy into a longer-lived table.
        const std::vector<BillRow>& rows;
        TaxRowFn fn;
        TaxRowEdit edit;
    } cases[] = {
        {"item tax on a huge amount", itemTax, &BillCalculator::ComputeItemTaxRow, ValueTyped(1)},
        {"bill tax on a huge amount", billTax, &BillCalculator::ComputeBillTaxRow, ValueTyped(1, true)},
        {"a huge typed value, deducted", hugeValue, &BillCalculator::ComputeItemTaxRow, ValueTyped(1, true)},
        {"a huge typed value on a bill tax", hugeValue, &BillCalculator::ComputeBillTaxRow, ValueTyped(1)},
    };
    for (const auto& c : cases)
        for (BillKind k : kKinds) {
            SCOPED_TRACE(trace(c.what, k));
            const auto g = grid(c.rows);
            BillCalculator calc(k, *g);
            const BillCalcResult r = (calc.*c.fn)(c.edit);
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.message, QStringLiteral("Overflow"));
            // The typed "1000" must not even have become "1000.00", and a deduction must not have
            // lowered the item. The calculator therefore has to finish all its arithmetic before
            // it writes its first cell, or put the cells back when it fails.
            expectGrid(*g, c.rows, {});
        }
}

} // namespace
} // namespace korvana::testing
