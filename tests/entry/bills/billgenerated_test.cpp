// A thousand bills of all four kinds, made as the bill screen makes them
// (line amounts from quantity and rate, tax amounts by the bill arithmetic,
// some modified after a reload), with surcharge and round-off switched on
// and off: every bill's debits equal its credits to the paisa, and each
// item's stock in its stock lines is what the bills moved.
#include "billstore_fixture.h"

#include <QRandomGenerator>
#include <map>

namespace korvana::testing {
namespace {

class GeneratedBills : public BillStoreTest {
protected:
    struct Unit {
        const char* name;
        double factor; // primary units in one
    };
    struct ItemDef {
        int no;
        const char* name;
        std::vector<Unit> units;
        const char* batch;
    };

    // The stock a bill moves, by item, in primary units (goods in positive).
    using Moves = std::map<int, double>;

    std::vector<ItemDef> items() const
    {
        return {{rice, "Basmati Rice", {{"Kg", 1}, {"Bag", 50}}, "B-7"},
                {shirt, "Cotton Shirt", {{"Pcs", 1}}, ""},
                {sugar, "Sugar", {{"Kg", 1}, {"Qtl", 100}}, ""}};
    }

    // A money text to the paisa between lo and hi rupees.
    QString rupees(int lo, int hi)
    {
        return Currency::fromPaise(rng.bounded(lo * 100, hi * 100 + 1)).toString2();
    }

    // Fills `b` with a random bill and returns the stock it moves.
    Moves fill(BillDocument& b)
    {
        const bool goodsOut = b.traits().goodsOut;
        BillGrid& g = b.grid();
        BillCalculator& calc = b.calculator();
        std::vector<BillRow> rows;
        g.setAllRows({});
        Moves moves;
        const auto addTax = [&](int kind) {
            static const struct {
                const char *name, *direction, *rateKind, *value;
            } taxes[] = {{"VAT", "Add", "Percentage", "4"},
                         {"Cess", "Add", "Percentage", "1"},
                         {"Discount", "Subtract", "Percentage", "2.5"},
                         {"Freight", "Add", "Fixed", "7"}};
            const auto& t = taxes[rng.bounded(4)];
            const int r = g.rows();
            g.setRows(r + 1);
            const BillRow row = TaxRowOf(kind, t.name, t.direction, t.rateKind, t.value, "");
            for (int c = 0; c < BillCol::Count; ++c)
                g.setCell(r, c, row.cells[size_t(c)]);
            g.setKind(r, kind);
            const TaxRowEdit edit{r, BillCol::TaxValue, {}, false};
            const BillCalcResult res = kind == ItemTaxLine ? calc.ComputeItemTaxRow(edit) : calc.ComputeBillTaxRow(edit);
            EXPECT_TRUE(res.ok) << res.message.toStdString();
        };
        const int lines = 1 + int(rng.bounded(6));
        for (int i = 0; i < lines; ++i) {
            const std::vector<ItemDef> defs = items();
            const ItemDef& item = defs[rng.bounded(int(defs.size()))];
            const Unit& unit = item.units[rng.bounded(int(item.units.size()))];
            const double quantity = rng.bounded(1, 41) / (rng.bounded(4) == 0 ? 4.0 : 1.0);
            const double free = rng.bounded(5) == 0 ? double(rng.bounded(1, 4)) : 0;
            const QString rate = rupees(1, 900);
            const Currency amount = money(rate.toLatin1().constData()).times(quantity, Rounding::HalfEven).rounded(2, Rounding::HalfEven);
            const int r = g.rows();
            g.setRows(r + 1);
            g.setCell(r, BillCol::ItemNo, QString::number(item.no));
            g.setCell(r, BillCol::Name, text(item.name));
            g.setCell(r, BillCol::Quantity, QString::number(quantity));
            g.setCell(r, BillCol::Unit, text(unit.name));
            g.setCell(r, BillCol::Free, free > 0 ? QString::number(free) : QString());
            g.setCell(r, BillCol::Batch, rng.bounded(2) ? text(item.batch) : QString());
            g.setCell(r, BillCol::Rate, rate);
            g.setCell(r, BillCol::Amount, amount.toString2());
            g.setKind(r, ItemLine);
            if (item.no == shirt)
                g.setAttributes(r, shirtAttributes(rng.bounded(2) ? "Red" : "Blue", rng.bounded(2) ? "M" : ""));
            calc.ComputeBillTotals();
            moves[item.no] += (goodsOut ? -1 : 1) * (quantity + free) * unit.factor;
            for (int n = int(rng.bounded(3)); n > 0; --n)
                addTax(ItemTaxLine);
        }
        for (int n = int(rng.bounded(3)); n > 0; --n)
            addTax(BillTaxLine);
        if (rng.bounded(3) == 0)
            g.setRows(g.rows() + 1); // a blank row at the end, as the screen leaves one
        calc.ComputeBillTotals();
        return moves;
    }

    static void add(Moves& total, const Moves& m, int sign)
    {
        for (const auto& [item, q] : m)
            total[item] += sign * q;
    }

    QRandomGenerator rng{20260504};
    int sugar = 0;
};

TEST_F(GeneratedBills, AThousandBillsBalanceToThePaisaAndKeepEachItemsStock)
{
    sugar = item(QStringLiteral("Sugar"), QStringLiteral("Kg"), QStringLiteral("Qtl"), 100);
    std::map<int, Moves> billMoves; // by the bill's transaction
    std::map<int, BillKind> kinds;
    Moves expected;
    int modified = 0;
    for (int i = 0; i < 1000; ++i) {
        App().UseSurcharge = int(rng.bounded(2));
        App().UseRoundOff = int(rng.bounded(2));
        App().UseTaxOnTax = int(rng.bounded(2));
        if (i % 9 == 8 && !billMoves.empty()) {
            // Reload a stored bill, change it and save it over the stored one.
            auto it = billMoves.begin();
            std::advance(it, rng.bounded(int(billMoves.size())));
            const int old = it->first;
            BillDocument edit(kinds[old]);
            const BillLoadResult loaded = LoadBillForModify(edit, old);
            ASSERT_TRUE(loaded.complete) << loaded.failure.toStdString();
            const Moves moves = fill(edit);
            const BillSaveResult r = SaveBill(edit);
            ASSERT_TRUE(r.saved()) << "bill " << i << ": " << r.message.toStdString();
            ASSERT_EQ(rowsOfDocument(old), 0);
            add(expected, it->second, -1);
            add(expected, moves, 1);
            billMoves.erase(it);
            billMoves[r.tId] = moves;
            kinds[r.tId] = edit.kind();
            ++modified;
            continue;
        }
        const BillKind k = kBillKinds[rng.bounded(4)];
        auto b = bill(k, {}, "");
        b->header.billNumber = QString::number(i + 1);
        b->header.billType = int(rng.bounded(2));
        const Moves moves = fill(*b);
        const BillSaveResult r = SaveBill(*b);
        ASSERT_TRUE(r.saved()) << "bill " << i << ": " << r.message.toStdString();
        add(expected, moves, 1);
        billMoves[r.tId] = moves;
        kinds[r.tId] = k;
    }
    EXPECT_GT(modified, 100);
    EXPECT_EQ(qint64(billMoves.size()), count(QStringLiteral(R"(SELECT count(*) FROM "Transaction" WHERE Trans_Type IN (1, 5, 9, 10))")));

    // Debits equal credits in every bill, and so in the books.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM (SELECT T_ID FROM Ledger_detail GROUP BY T_ID "
                                   "HAVING sum(Debit) <> sum(Credit))")),
              0);
    const Currency debits = moneyOf(QStringLiteral("SELECT sum(Debit) FROM Ledger_detail"));
    EXPECT_EQ(debits, moneyOf(QStringLiteral("SELECT sum(Credit) FROM Ledger_detail")));
    EXPECT_GT(debits, Currency::fromRupees(100000));
    // The totals the file keeps by ledger agree with the lines.
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT sum(Debit) FROM LedgerMonthTotal")), debits);

    // Each item's stock in its stock lines is what the bills moved.
    for (const auto& [itemNo, q] : expected) {
        const double stored = value(QStringLiteral("SELECT (SELECT ifnull(sum(PQuantity), 0) FROM Production WHERE Item_No = ?) - "
                                                   "(SELECT ifnull(sum(PQuantity), 0) FROM Consumption WHERE Item_No = ?)"),
                                    {itemNo, itemNo})
                                  .toDouble();
        EXPECT_NEAR(stored, q, 1e-6) << "item " << itemNo;
    }
}

} // namespace
} // namespace korvana::testing
