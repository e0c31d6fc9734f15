// The profit and loss account and the balance sheet (both layouts) on the
// fixture company, as tables of cases to the paisa: each value of the stock
// and sale-purchase settings, with and without ledgers, groups against
// their type's side, ledgers netting to 0, a period without lines, results
// of exactly 0, the ledger-list limit, the profit breakdown, profit, loss
// and nil, and opening entries balanced, unbalanced and absent.
#include "finalaccounts_fixture.h"

#include "platform/db/saveguard.h"

#include <functional>

namespace korvana::testing {
namespace {

// Each test recomputes a profit and loss account or a balance sheet on the fixture's books, then
// reads the result back from the temporary work table as one text per row and compares it with
// rows built the same way. The figures returned by the call carry the sign of a debit, so a loss
// is positive and a profit negative. Tests that change the books post lines or edit tables first
// and compute afterwards, and the table is read before the next computation replaces its rows. The
// last test compares figures instead of rows, taking a set of verdicts before and after very large
// amounts are booked.
const QDate kFrom(2026, 4, 1), kTo(2027, 3, 31);

// One row: the debit side's Group, GAmount, Name, Amount and the credit
// side's, each side padded with empty columns.
QString row(QStringList d, QStringList c = {})
{
    // The padding makes the text match what TwoSidedRows yields for Null columns: row({"Net
    // Profit", "130.50"}) becomes Net Profit|130.50||, then the || between the sides, then ||| for
    // an empty credit side. An empty text and a Null read alike here, so a test that must tell
    // them apart has to query the table itself.
    while (d.size() < 4)
        d << QString();
    while (c.size() < 4)
        c << QString();
    return d.join(u'|') + QStringLiteral("||") + c.join(u'|');
}
// A detail entry (Name, Amount) of one side.
QStringList entry(const char* name, const char* amount) { return {QString(), QString(), name, amount}; }

// Binds the two work tables to short readers. They return whatever the last computation left, so a
// test calls the matching Compute function before pl() or bs().
class FinalAccounts : public FinalAccountsTest {
protected:
    static QStringList pl() { return TwoSidedRows(StatementTable::ProfitLoss); }
    static QStringList bs() { return TwoSidedRows(StatementTable::BalanceSheet); }
    // The side totals of the heading amounts of a table.
    static void expectTotals(StatementTable t, const char* debit, const char* credit)
    {
        // Ledger and breakdown rows add nothing to these totals, which is why the same settings
        // give 3230.50 with and without ledgers.
        const StatementSideTotals s = SideTotals(t);
        EXPECT_EQ(s.debit, money(debit));
        EXPECT_EQ(s.credit, money(credit));
    }
};

// ---------------------------------------------------------------- profit and loss

struct PlCase {
    const char* name;
    int stockIn;
    // 1 lists the sale and purchase groups, 0 leaves them out of the rows, and the table also
    // tries 2 as a value that is neither.
    int showSalePurchase;
    bool withLedgers;
    QStringList rows;
    // The two totals are given apart because they need not agree: condensed with stock out, the
    // debit side is 1300.00 + 130.50 = 1430.50 against 230.50. The gap of 1200.00 is the sales of
    // 3000.00 less the purchases of 1800.00, which then appear in no row.
    const char* debitTotal;
    const char* creditTotal;
};

TEST_F(FinalAccounts, ProfitAndLossBySettingsAndDetail)
{
    // With stock out the profit is 3000.00 + 230.50 - 1800.00 - 1300.00 = 130.50, and it stands on
    // the debit side to close the account. Stock in adds 220.00 - 200.00, giving 150.50. The
    // condensed gross is 3000.00 - 1800.00 + 220.00 - 200.00 = 1220.00. The case with the value 2
    // has stock in as well, yet its net stays at 130.50.
    const PlCase cases[] = {
        {"listed, stock out", 0, 1, false,
         {row({"Purchase Accounts", "1800.00"}, {"Sales Accounts", "3000.00"}),
          row({"Indirect Expenses", "1300.00"}, {"Indirect Incomes", "230.50"}), row({"Net Profit", "130.50"})},
         "3230.50", "3230.50"},
        {"listed, stock in", 1, 1, false,
         {row({"Purchase Accounts", "1800.00"}, {"Sales Accounts", "3000.00"}),
          row({"Indirect Expenses", "1300.00"}, {"Indirect Incomes", "230.50"}),
          row({"Opening Stock", "200.00"}, {"Closing Stock", "220.00"}), row({"Net Profit", "150.50"})},
         "3450.50", "3450.50"},
        {"condensed, stock in: the gross line", 1, 0, false,
         {row({"Indirect Expenses", "1300.00"}, {"Indirect Incomes", "230.50"}), row({}, {"Gross Profit", "1220.00"}),
          row({"Net Profit", "150.50"})},
         "1450.50", "1450.50"},
        {"condensed, stock out: sale and purchase only in the net", 0, 0, false,
         {row({"Indirect Expenses", "1300.00"}, {"Indirect Incomes", "230.50"}), row({"Net Profit", "130.50"})},
         "1430.50", "230.50"},
        {"any other value: the net line alone", 1, 2, false, {row({"Net Profit", "130.50"})}, "130.50", "0.00"},
        {"ledgers: nil ledgers left out, own sign kept", 0, 1, true,
         {row({"Purchase Accounts", "1800.00"}, {"Sales Accounts", "3000.00"}),
          row(entry("Purchase A/c", "1800.00"), entry("Sales A/c", "3000.00")),
          row({"Indirect Expenses", "1300.00"}, {"Indirect Incomes", "230.50"}),
          row(entry("Rent A/c", "1300.00"), entry("Commission Received", "250.50")),
          row({}, entry("Discount Back", "-20.00")), row({"Net Profit", "130.50"})},
         "3230.50", "3230.50"},
        {"ledgers, condensed", 1, 0, true,
         {row({"Indirect Expenses", "1300.00"}, {"Indirect Incomes", "230.50"}),
          row(entry("Rent A/c", "1300.00"), entry("Commission Received", "250.50")),
          row({}, entry("Discount Back", "-20.00")), row({}, {"Gross Profit", "1220.00"}), row({"Net Profit", "150.50"})},
         "1450.50", "1450.50"},
    };
    // The cases share one company and one work table. Exact equality of the row list therefore
    // also shows that no row of the preceding case is left behind.
    for (const PlCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FinalAccount a = ComputeProfitAndLoss(kFrom, kTo, c.withLedgers, settings(c.stockIn, c.showSalePurchase));
        // A failed computation ends the whole test here, since the rows and totals below would say
        // nothing about this case.
        ASSERT_TRUE(a.ok) << a.error.toStdString();
        EXPECT_EQ(pl(), c.rows);
        expectTotals(StatementTable::ProfitLoss, c.debitTotal, c.creditTotal);
    }
    // The closing stock value is left as valued, 0 when stock stays out.
    ComputeProfitAndLoss(kFrom, kTo, false, settings(1));
    EXPECT_EQ(App().ClosingStockValue, money("220"));
    // The order matters: the value is 220.00 from the call before, so reading 0 afterwards shows
    // that this call set it back instead of leaving it alone.
    ComputeProfitAndLoss(kFrom, kTo, false, settings(0));
    EXPECT_EQ(App().ClosingStockValue, Currency());
}

TEST_F(FinalAccounts, ProfitAndLossGroupsStandOnTheSideOfTheirSignAndLossesOnTheCredit)
{
    // Income that nets to a debit stands among the expenses; a loss
    // closes the account on the credit side.
    postLine(commission, money("900"), QDate(2026, 11, 1));
    // The commission moves from 250.50 credit to 900.00 - 250.50 = 649.50 debit, and with the
    // discount of 20.00 the group stands at 669.50 debit. Expenses are then 1800.00 + 1300.00 +
    // 669.50 = 3769.50 against sales of 3000.00, a loss of 769.50.
    const FinalAccount a = ComputeProfitAndLoss(kFrom, kTo, true, settings(0));
    ASSERT_TRUE(a.ok) << a.error.toStdString();
    EXPECT_EQ(pl(), (QStringList{row({"Purchase Accounts", "1800.00"}, {"Sales Accounts", "3000.00"}),
                                 row(entry("Purchase A/c", "1800.00"), entry("Sales A/c", "3000.00")),
                                 row({"Indirect Expenses", "1300.00"}), row(entry("Rent A/c", "1300.00")),
                                 row({"Indirect Incomes", "669.50"}), row(entry("Commission Received", "649.50")),
                                 row(entry("Discount Back", "20.00")), row({}, {"Net Loss", "769.50"})}));
    expectTotals(StatementTable::ProfitLoss, "3769.50", "3769.50");
    // R is positive for a loss, so a caller can tell loss from profit by the sign alone.
    EXPECT_EQ(a.figures.R, money("769.50"));
}

TEST_F(FinalAccounts, ProfitAndLossOfAPeriodWithoutLinesAndResultsOfExactlyZero)
{
    // None of the fixture's own income or expense lines falls in November 2026, so what remains in
    // the rows comes from the stock values and the closing line. A net of 0 is still written, as a
    // profit on the debit side.
    const QDate from(2026, 11, 1), to(2026, 11, 30);
    ASSERT_TRUE(ComputeProfitAndLoss(from, to, true, settings(0)).ok);
    EXPECT_EQ(pl(), QStringList{row({"Net Profit", "0.00"})});
    // Stock in: the stock row, then the net row of opening less closing stock.
    ASSERT_TRUE(ComputeProfitAndLoss(from, to, true, settings(1)).ok);
    EXPECT_EQ(pl(), (QStringList{row({"Opening Stock", "200.00"}, {"Closing Stock", "220.00"}), row({"Net Profit", "20.00"})}));
    // A gross of exactly 0 is a gross profit.
    db().execute(QStringLiteral("UPDATE Item SET ClosStockPrice = OpenStockPrice WHERE Item_No = ?"), {rice});
    // With the closing price equal to the opening price both stocks are worth 200.00, so without
    // sales or purchases the gross is exactly 0.
    refresh();
    ASSERT_TRUE(ComputeProfitAndLoss(from, to, true, settings(1, 0)).ok);
    EXPECT_EQ(pl(), (QStringList{row({}, {"Gross Profit", "0.00"}), row({"Net Profit", "0.00"})}));
    // One day: the commission's alone.
    ASSERT_TRUE(ComputeProfitAndLoss(QDate(2026, 9, 1), QDate(2026, 9, 1), false, settings(0)).ok);
    EXPECT_EQ(pl(), (QStringList{row({}, {"Indirect Incomes", "250.50"}), row({"Net Profit", "250.50"})}));
}

TEST_F(FinalAccounts, TwoLedgersOfOneNameStayTwoLinesInNameThenIdOrder)
{
    // The ledger is created under a name of its own and renamed straight in the table, so that two
    // ids share the name Rent A/c. Grouping the lines by name would merge them into a single
    // 1310.00.
    const int second = ledger(QStringLiteral("Rent Two"), QStringLiteral("Indirect Expenses"));
    db().execute(QStringLiteral("UPDATE Ledger SET Name = 'Rent A/c' WHERE Ledger_ID = ?"), {second});
    postLine(second, money("10"), QDate(2026, 12, 1));
    refresh();
    ASSERT_TRUE(ComputeProfitAndLoss(kFrom, kTo, true, settings(0)).ok);
    const QStringList rows = pl();
    // Guards the fixed indexes below, since reading past the end of the list would stop the
    // program instead of failing the test.
    ASSERT_GE(rows.size(), 5);
    EXPECT_EQ(rows[2], row({"Indirect Expenses", "1310.00"}, {"Indirect Incomes", "230.50"}));
    // The two sides are separate lists paired only by position, so Rent A/c and Commission
    // Received share a row without being related. Repairs nets to 0 and takes no row, which lets
    // the second Rent A/c follow directly.
    EXPECT_EQ(rows[3], row(entry("Rent A/c", "1300.00"), entry("Commission Received", "250.50")));
    EXPECT_EQ(rows[4], row(entry("Rent A/c", "10.00"), entry("Discount Back", "-20.00")));
}

TEST_F(FinalAccounts, BadDatesBuildNothing)
{
    // The first call has the dates reversed and the second has a null from date, so each statement
    // is refused for a different kind of bad period.
    EXPECT_FALSE(ComputeProfitAndLoss(kTo, kFrom, false, settings(0)).ok);
    EXPECT_FALSE(ComputeBalanceSheet(QDate(), kTo, false, settings(0)).ok);
}

// ---------------------------------------------------------------- balance sheet

struct BsCase {
    const char* name;
    // Changes a fresh copy of the stock-out settings, so a case names only what it varies and
    // nothing carries over to the next one.
    std::function<void(FinalAccountSettings&)> set;
    bool withLedgers;
    QStringList rows;
    const char* debitTotal;
    const char* creditTotal;
};

TEST_F(FinalAccounts, HorizontalBalanceSheetWithALoss)
{
    // These rows come first in the cases that list ledgers without a limit in the way; what
    // follows them differs by stock and profit detail.
    const QStringList ledgers = {
        row({"Sundry Debtors", "1520.60"}, {"Sundry Creditors", "1150.25"}),
        row(entry("Kapoor & Sons", "1520.60"), entry("Gupta's Wholesale", "1150.25")),
        row({"Bank Accounts", "5000.00"}, {"Cash-in-Hand", "5689.85"}),
        row(entry("Bank of Punjab", "5000.00"), entry("Cash", "5689.85")),
    };
    // With stock out the assets 1520.60 + 5000.00 and the loss 369.50 make 6890.10, as do 1150.25
    // + 5689.85 + 50.00. Stock in lowers the loss by 220.00 - 200.00 to 349.50 and raises the
    // opening difference by 200.00 to 250.00, so both sides reach 7090.10. The breakdown adds up
    // to the loss: 500.00 - 130.50 = 369.50. Limit 1 shortens the debtors, who have a second, nil
    // ledger, but not the breakdown's own lines.
    const BsCase cases[] = {
        {"stock out, groups only", [](FinalAccountSettings&) {}, false,
         {row({"Sundry Debtors", "1520.60"}, {"Sundry Creditors", "1150.25"}),
          row({"Bank Accounts", "5000.00"}, {"Cash-in-Hand", "5689.85"}), row({"Net Loss", "369.50"}),
          row({}, {"Opening Difference", "50.00"})},
         "6890.10", "6890.10"},
        {"stock in: closing stock, S0 in R and D", [](FinalAccountSettings& s) { s.stockInProfitLoss = 1; }, false,
         {row({"Sundry Debtors", "1520.60"}, {"Sundry Creditors", "1150.25"}),
          row({"Bank Accounts", "5000.00"}, {"Cash-in-Hand", "5689.85"}), row({"Closing Stock", "220.00"}),
          row({"Net Loss", "349.50"}), row({}, {"Opening Difference", "250.00"})},
         "7090.10", "7090.10"},
        {"ledgers and the loss breakdown", [](FinalAccountSettings&) {}, true,
         ledgers + QStringList{row({"Net Loss", "369.50"}), row(entry("Net Loss", "369.50")), row(entry("Opening", "500.00")),
                               row(entry("Current", "-130.50")), row(entry("Less Transfered", "0.00")),
                               row({}, {"Opening Difference", "50.00"})},
         "6890.10", "6890.10"},
        {"stock in, breakdown with the sheet's own S0", [](FinalAccountSettings& s) { s.stockInProfitLoss = 1; }, true,
         ledgers + QStringList{row({"Closing Stock", "220.00"}), row({"Net Loss", "349.50"}), row(entry("Net Loss", "349.50")),
                               row(entry("Opening", "500.00")), row(entry("Current", "-150.50")),
                               row(entry("Less Transfered", "0.00")), row({}, {"Opening Difference", "250.00"})},
         "7090.10", "7090.10"},
        {"profit detail off", [](FinalAccountSettings& s) { s.showProfitDetail = 0; }, true,
         ledgers + QStringList{row({"Net Loss", "369.50"}), row({}, {"Opening Difference", "50.00"})}, "6890.10", "6890.10"},
        {"limit 1: one ledger each is listed", [](FinalAccountSettings& s) { s.maxLedgers = 1; }, true,
         {row({"Sundry Debtors", "1520.60"}, {"Sundry Creditors", "1150.25"}),
          row(entry("As Per Attatched List...", ""), entry("Gupta's Wholesale", "1150.25")),
          row({"Bank Accounts", "5000.00"}, {"Cash-in-Hand", "5689.85"}),
          row(entry("Bank of Punjab", "5000.00"), entry("Cash", "5689.85")), row({"Net Loss", "369.50"}),
          row(entry("Net Loss", "369.50")), row(entry("Opening", "500.00")), row(entry("Current", "-130.50")),
          row(entry("Less Transfered", "0.00")), row({}, {"Opening Difference", "50.00"})},
         "6890.10", "6890.10"},
        {"limit 2: the nil ledger counts, equal is listed", [](FinalAccountSettings& s) { s.maxLedgers = 2; s.showProfitDetail = 0; },
         true, ledgers + QStringList{row({"Net Loss", "369.50"}), row({}, {"Opening Difference", "50.00"})}, "6890.10", "6890.10"},
        {"a negative limit: the message everywhere",
         [](FinalAccountSettings& s) {
             // Even a group with a single ledger is over a limit of -1, so Cash and Bank of Punjab
             // give way to the message too. The limit is thus compared as it stands, and a
             // negative one does not mean unlimited.
             s.maxLedgers = -1;
             s.showProfitDetail = 0;
             s.longListMessage = QStringLiteral("See list");
         },
         true,
         {row({"Sundry Debtors", "1520.60"}, {"Sundry Creditors", "1150.25"}), row(entry("See list", ""), entry("See list", "")),
          row({"Bank Accounts", "5000.00"}, {"Cash-in-Hand", "5689.85"}), row(entry("See list", ""), entry("See list", "")),
          row({"Net Loss", "369.50"}), row({}, {"Opening Difference", "50.00"})},
         "6890.10", "6890.10"},
    };
    for (const BsCase& c : cases) {
        SCOPED_TRACE(c.name);
        FinalAccountSettings s = settings(0);
        c.set(s);
        const FinalAccount a = ComputeBalanceSheet(kFrom, kTo, c.withLedgers, s);
        ASSERT_TRUE(a.ok) << a.error.toStdString();
        // The layout is reported by the result as well as by the setting; none of these cases asks
        // for the vertical one.
        EXPECT_FALSE(a.vertical);
        EXPECT_EQ(bs(), c.rows);
        expectTotals(StatementTable::BalanceSheet, c.debitTotal, c.creditTotal);
    }
}

TEST_F(FinalAccounts, HorizontalBalanceSheetWithAProfitAndWithNil)
{
    // The end date takes in the sale of 1 June and leaves out the purchase of 2 June, which turns
    // the loss of the full period into a profit.
    const QDate to(2026, 6, 1);
    FinalAccount a = ComputeBalanceSheet(kFrom, to, true, settings(0));
    ASSERT_TRUE(a.ok) << a.error.toStdString();
    EXPECT_EQ(bs(), (QStringList{row({"Sundry Debtors", "2020.60"}, {"Sundry Creditors", "1150.25"}),
                                 row(entry("Kapoor & Sons", "2020.60"), entry("Gupta's Wholesale", "1150.25")),
                                 row({"Bank Accounts", "5000.00"}, {"Cash-in-Hand", "4520.35"}),
                                 row(entry("Bank of Punjab", "5000.00"), entry("Cash", "4520.35")),
                                 row({}, {"Net Profit", "1300.00"}), row({}, entry("Net Profit", "1300.00")),
                                 row({}, entry("Opening", "-500.00")), row({}, entry("Current", "1800.00")),
                                 row({}, entry("Profit Transfered", "0.00")), row({}, {"Opening Difference", "50.00"})}));
    expectTotals(StatementTable::BalanceSheet, "7020.60", "7020.60");
    // G runs up to the end date and N covers the period alone. The 500.00 of rent from before
    // April makes the difference: -1800.00 + 500.00 = -1300.00.
    EXPECT_EQ(a.figures.G, money("-1300"));
    EXPECT_EQ(a.figures.N, money("-1800"));

    // 1300.00 transferred to the profit and loss ledger: R is exactly 0,
    // a "Net Profit" of 0 (the breakdown shows the transfer).
    postLine(kProfitTransfer, money("1300"), to);
    refresh();
    a = ComputeBalanceSheet(kFrom, to, true, settings(0));
    ASSERT_TRUE(a.ok);
    // R is G plus W, here -1300.00 + 1300.00. In the breakdown the transfer is shown positive but
    // counts against the profit: -500.00 + 1800.00 - 1300.00 = 0.
    EXPECT_EQ(a.figures.W, money("1300"));
    EXPECT_EQ(a.figures.R, Currency());
    const QStringList rows = bs();
    // The first four rows are skipped because the transfer also moves the cash balance. The total
    // stays at 7020.60, since cash on the credit side grows by the 1300.00 that the profit loses.
    EXPECT_EQ(rows.mid(4), (QStringList{row({}, {"Net Profit", "0.00"}), row({}, entry("Net Profit", "0.00")),
                                        row({}, entry("Opening", "-500.00")), row({}, entry("Current", "1800.00")),
                                        row({}, entry("Profit Transfered", "1300.00")), row({}, {"Opening Difference", "50.00"})}));
    expectTotals(StatementTable::BalanceSheet, "7020.60", "7020.60");
}

TEST_F(FinalAccounts, BalanceSheetGroupsAgainstTheirTypeAndNilGroups)
{
    // A liability group in debit stands among the assets; the loans net to
    // 0 and stand nowhere, their ledgers neither.
    const int od = ledger(QStringLiteral("Overdrawn OD"), QStringLiteral("Bank OD A/c"));
    // The other half of the posting falls on cash, which is why Cash-in-Hand below reads 5689.85 +
    // 75.25 = 5765.10.
    postLine(od, money("75.25"), QDate(2026, 12, 1));
    refresh();
    ASSERT_TRUE(ComputeBalanceSheet(kFrom, kTo, true, settings(0)).ok);
    const QStringList rows = bs();
    EXPECT_EQ(rows[2], row({"Bank Accounts", "5000.00"}, {"Cash-in-Hand", "5765.10"}));
    // Both credit groups are used up by this row, so the overdraft group stands alone on the debit
    // side, after the groups whose type belongs there.
    EXPECT_EQ(rows[4], row({"Bank OD A/c", "75.25"}));
    EXPECT_EQ(rows[5], row(entry("Overdrawn OD", "75.25")));
    // Each row text holds the group and ledger names of both sides, so one search covers headings
    // and details alike.
    for (const QString& r : rows)
        EXPECT_FALSE(r.contains(QStringLiteral("Loan"))) << r.toStdString();
    expectTotals(StatementTable::BalanceSheet, "6965.35", "6965.35");
}

TEST_F(FinalAccounts, OpeningEntriesBalancedUnbalancedAndAbsent)
{
    struct Case {
        const char* name;
        std::function<void()> change;
        int stockIn;
        // The leading C is dropped before the comparison, and the amount after it is expected on
        // the credit side.
        const char* lastRow; // "" for no opening difference row
    } cases[] = {
        {"unbalanced, stock out", [] {}, 0, "C50.00"},
        {"unbalanced, stock in: S0 added", [] {}, 1, "C250.00"},
        {"balanced, stock out: no row",
         [this] {
             // Raises one credit among the documents dated 1901-01-01, which are the opening
             // entries here, until debit and credit agree. The change stays in place for the next
             // case, which has an empty change of its own.
             db().execute(QStringLiteral("UPDATE Ledger_detail SET Credit = 9000000 WHERE Ledger_ID = ? AND Credit > 0 AND T_ID IN "
                                         "(SELECT T_ID FROM \"Transaction\" WHERE Date1 = '1901-01-01')"),
                          {gupta});
         },
         0, ""},
        {"balanced, stock in: the opening stock", [] {}, 1, "C200.00"},
        {"absent, stock in: counted as 0, the opening stock",
         [] {
             // Only the ledger lines go; the documents themselves stay. With no opening lines the
             // difference starts from 0, so stock in leaves exactly the opening stock of 200.00.
             db().execute(QStringLiteral(
                 "DELETE FROM Ledger_detail WHERE T_ID IN (SELECT T_ID FROM \"Transaction\" WHERE Date1 = '1901-01-01')"));
         },
         1, "C200.00"},
        {"absent, stock out: no row", [] {}, 0, ""},
    };
    // The cases build on each other and nothing is undone between them, so their order is part of
    // the test: unbalanced, then balanced, then absent. Moving one changes the books the later
    // ones see.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        refresh();
        const FinalAccount a = ComputeBalanceSheet(kFrom, kTo, false, settings(c.stockIn));
        ASSERT_TRUE(a.ok) << a.error.toStdString();
        // The opening difference, when there is one, is the closing row of the horizontal layout,
        // so looking at the last row is enough to find it or to miss it.
        const QString last = bs().last();
        const QString lastRow = QString::fromLatin1(c.lastRow);
        if (lastRow.isEmpty())
            EXPECT_FALSE(last.contains(QStringLiteral("Opening Difference"))) << last.toStdString();
        else
            EXPECT_EQ(last, row({}, {"Opening Difference", lastRow.mid(1)})) << last.toStdString();
        // The sides must agree in every case, with the row or without it, since the difference is
        // what closes the sheet.
        const StatementSideTotals t = SideTotals(StatementTable::BalanceSheet);
        EXPECT_EQ(t.debit, t.credit);
    }
}

TEST_F(FinalAccounts, VerticalBalanceSheet)
{
    FinalAccountSettings s = settings(0);
    s.verticalBalanceSheet = 1;
    FinalAccount a = ComputeBalanceSheet(kFrom, kTo, false, s);
    ASSERT_TRUE(a.ok) << a.error.toStdString();
    EXPECT_TRUE(a.vertical);
    // The credit side of the horizontal sheet comes first here, under its own total, and the debit
    // side follows below three blank rows. The opening difference counts as a source and the loss
    // as an application, so both totals are the 6890.10 of the horizontal layout.
    EXPECT_EQ(bs(), (QStringList{row({"Sources of Funds"}), row({"Sundry Creditors", "1150.25"}), row({"Cash-in-Hand", "5689.85"}),
                                 row({"Opening Difference", "50.00"}), row({"Total", "6890.10"}), row({""}), row({""}), row({""}),
                                 row({"Applications of Funds"}), row({"Sundry Debtors", "1520.60"}), row({"Bank Accounts", "5000.00"}),
                                 row({"Net Loss", "369.50"}), row({"Total", "6890.10"})}));

    // Stock in, ledgers, the breakdown: R and D as the horizontal layout's.
    s.stockInProfitLoss = 1;
    // The same settings object is used again, so the layout is still vertical and only the stock
    // setting has changed.
    a = ComputeBalanceSheet(kFrom, kTo, true, s);
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(bs(), (QStringList{row({"Sources of Funds"}), row({"Sundry Creditors", "1150.25"}),
                                 row(entry("Gupta's Wholesale", "1150.25")), row({"Cash-in-Hand", "5689.85"}),
                                 row(entry("Cash", "5689.85")), row({"Opening Difference", "250.00"}), row({"Total", "7090.10"}),
                                 row({""}), row({""}), row({""}), row({"Applications of Funds"}), row({"Sundry Debtors", "1520.60"}),
                                 row(entry("Kapoor & Sons", "1520.60")), row({"Bank Accounts", "5000.00"}),
                                 row(entry("Bank of Punjab", "5000.00")), row({"Closing Stock", "220.00"}),
                                 row({"Net Loss", "349.50"}), row(entry("Net Loss", "349.50")), row(entry("Opening", "500.00")),
                                 row(entry("Current", "-150.50")), row(entry("Less Transfered", "0.00")),
                                 row({"Total", "7090.10"})}));
    // Nothing in the credit columns.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM temp.\"%1\" WHERE CGroup IS NOT NULL OR CGAmount IS NOT NULL "
                                   "OR CName IS NOT NULL OR CAmount IS NOT NULL")
                        .arg(StatementTableName(StatementTable::BalanceSheet))),
              0);
}

TEST_F(FinalAccounts, VerticalProfitAndNilAndAnEmptyPeriod)
{
    FinalAccountSettings s = settings(0);
    s.verticalBalanceSheet = 1;
    const QDate to(2026, 6, 1);
    ASSERT_TRUE(ComputeBalanceSheet(kFrom, to, false, s).ok);
    QStringList rows = bs();
    // A profit is a source of funds: 1150.25 + 4520.35 + 1300.00 + 50.00 = 7020.60, the same sum
    // as the last row's total.
    EXPECT_EQ(rows.mid(0, 6), (QStringList{row({"Sources of Funds"}), row({"Sundry Creditors", "1150.25"}),
                                           row({"Cash-in-Hand", "4520.35"}), row({"Net Profit", "1300.00"}),
                                           row({"Opening Difference", "50.00"}), row({"Total", "7020.60"})}));
    EXPECT_EQ(rows.last(), row({"Total", "7020.60"}));

    // R exactly 0: no profit row in this layout.
    postLine(kProfitTransfer, money("1300"), to);
    refresh();
    ASSERT_TRUE(ComputeBalanceSheet(kFrom, to, true, s).ok);
    rows = bs();
    for (const QString& r : rows) {
        // A heading's name opens the row text while a detail row opens with the separator, so this
        // looks at headings only.
        EXPECT_FALSE(r.startsWith(QStringLiteral("Net Profit"))) << r.toStdString();
        EXPECT_FALSE(r.startsWith(QStringLiteral("Net Loss"))) << r.toStdString();
    }

    // No income or expense line in the period: N is none, so the
    // breakdown's Opening and Current carry no amount.
    ASSERT_TRUE(ComputeBalanceSheet(QDate(2026, 11, 1), QDate(2026, 11, 30), true, settings(0)).ok);
    rows = bs();
    EXPECT_TRUE(rows.contains(row(entry("Opening", "")))) << rows.join(u'\n').toStdString();
    EXPECT_TRUE(rows.contains(row(entry("Current", "")))) << rows.join(u'\n').toStdString();
}

TEST_F(FinalAccounts, NoIncomeOrExpenseLineCountsAsZero)
{
    // Up to a day before any income or expense line: G = 0, a "Net Profit" of 0.
    ASSERT_TRUE(ComputeBalanceSheet(QDate(2026, 1, 1), QDate(2026, 1, 31), false, settings(0)).ok);
    const QStringList rows = bs();
    EXPECT_TRUE(rows.contains(row({}, {"Net Profit", "0.00"}))) << rows.join(u'\n').toStdString();
    const StatementSideTotals t = SideTotals(StatementTable::BalanceSheet);
    EXPECT_EQ(t.debit, t.credit);
}

} // namespace
} // namespace korvana::testing

namespace korvana::testing {
namespace {

// ------------------------------------------------------- at the largest amount

// One statement's verdict: its figure, or the refusal it gave.
struct Verdict {
    // The figure means something only when this is true; otherwise the error text is what gets
    // compared.
    bool ok;
    QString error;
    Currency figure;
};

} // namespace

// The trial balance, the profit and loss account and the balance sheet in
// both layouts, with and without ledgers, on books whose sums reach the
// largest amount: each gives the exact figure or refuses with the overflow
// message, never a figure cut to the largest amount. Each case is undone
// before the next.
TEST_F(FinalAccounts, AtTheLargestAmountExactOrRefusedNeverClamped)
{
    // One such amount can be booked, but two add up to 1000000000000000, which is past the largest
    // amount.
    const Currency half = money("500000000000000");
    // Large enough that a clamped sum would show, small enough that every
    // side of every statement still adds up.
    const Currency edge = money("922337203670000");
    // Gives 12 verdicts in a fixed order, so that an index means the same statement before and
    // after a change: 0 and 1 are the trial balance's debit and credit, 2 the profit and loss with
    // stock out, 3 to 6 its balance sheets, and 7 to 11 the same five with stock in.
    const auto verdicts = [&] {
        std::vector<Verdict> v;
        TrialBalanceOptions o;
        o.mode = TrialBalanceMode::Closing;
        o.from = kFrom;
        o.to = kTo;
        const TrialBalance tb = BuildTrialBalance(o);
        v.push_back({tb.ok, tb.error, tb.debitTotal});
        v.push_back({tb.ok, tb.error, tb.creditTotal});
        for (int stock : {0, 1}) {
            const FinalAccount pl = ComputeProfitAndLoss(kFrom, kTo, false, settings(stock));
            v.push_back({pl.ok, pl.error, pl.figures.R});
            for (bool withLedgers : {false, true})
                for (int vertical : {0, 1}) {
                    FinalAccountSettings s = settings(stock);
                    s.verticalBalanceSheet = vertical;
                    const FinalAccount bs = ComputeBalanceSheet(kFrom, kTo, withLedgers, s);
                    v.push_back({bs.ok, bs.error, bs.figures.R});
                    // The vertical layout fills the debit columns alone, so comparing its two
                    // sides would have no meaning.
                    if (bs.ok && !vertical) { // the sides still balance
                        const StatementSideTotals t = SideTotals(StatementTable::BalanceSheet);
                        EXPECT_EQ(t.debit, t.credit);
                    }
                }
        }
        return v;
    };
    // An expense of `amount` in the period against a capital ledger of its own.
    const auto expense = [&](const char* name, Currency amount) {
        const int spent = ledger(QString::fromLatin1(name), QStringLiteral("Indirect Expenses"));
        // A separate capital ledger for each expense keeps the large credit off the fixture's
        // ledgers, whose own balances stay as they were.
        const int from = ledger(QString::fromLatin1(name) + QStringLiteral(" Capital"), QStringLiteral("Capital Account"));
        modTransaction::DocumentSave doc(QDate(2026, 6, 10), QDate(2026, 6, 10), TransTypeCode::Journal);
        // The chain stops at the first entry that fails, so commit is not reached with half a
        // document.
        EXPECT_TRUE(modAccount::AddLedgerEntry(spent, {}, amount, {}, doc.tid()) &&
                    modAccount::AddLedgerEntry(from, {}, {}, amount, doc.tid()) && doc.commit())
            << modAccount::ErrorText().toStdString();
        return spent;
    };
    // Taken on the untouched fixture, before any case books an amount; the exact case is measured
    // against these figures.
    const std::vector<Verdict> base = verdicts();
    for (const Verdict& b : base)
        ASSERT_TRUE(b.ok) << b.error.toStdString();
    const struct {
        const char* what;
        std::function<void()> books;
        bool refused;
    } cases[] = {
        {"one expense near the largest amount: every figure exact", [&] { expense("Edge", edge); }, false},
        {"two expenses whose group passes it", [&] { expense("Edge A", half), expense("Edge B", half); }, true},
        {"a ledger's kept sum left as a float by an older program", [&] {
             // Lines written past the save's checks, as a file of an earlier release may hold them.
             const int spent = ledger(QStringLiteral("Old Edge"), QStringLiteral("Indirect Expenses"));
             // Both lines fall on one ledger, so its own sum already reaches 1000000000000000,
             // whereas in the case before each ledger is within bounds and only the group passes
             // the limit. Inserting directly is what gets such a pair into the books.
             for (int i = 0; i < 2; ++i)
                 db().execute(QStringLiteral("INSERT INTO Ledger_detail (Ledger_ID, T_ID, Debit, Credit) VALUES (?, ?, ?, 0)"),
                              {spent, transaction(TransTypeCode::Journal, QDate(2026, 6, 10)), QVariant::fromValue(half)});
         }, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // Must exist before the books change. It goes out of scope at the end of each turn, and
        // without it the first case's expense would still weigh on the two that follow.
        SaveGuard undo(db());
        k.books();
        refresh();
        const std::vector<Verdict> now = verdicts();
        // The loop reads both lists by the same index, so their lengths have to agree first.
        ASSERT_EQ(now.size(), base.size());
        for (size_t i = 0; i < now.size(); ++i) {
            SCOPED_TRACE(i);
            if (k.refused) {
                EXPECT_FALSE(now[i].ok);
                // Comparing the text makes sure the refusal is about the amount and not, for
                // example, about the dates. All 12 verdicts must refuse, with stock in or out and
                // with ledgers or without.
                EXPECT_EQ(now[i].error, kAmountOverflowText);
            } else {
                ASSERT_TRUE(now[i].ok) << now[i].error.toStdString();
                // Every figure moves by the expense, to the paisa.
                EXPECT_EQ(now[i].figure, base[i].figure + edge);
            }
        }
    }
}

} // namespace korvana::testing
