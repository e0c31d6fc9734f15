// The statement work tables: a refill starts empty and leaves only its own
// rows in their order, two sides are paired by number, a failing builder
// leaves nothing, and no row reaches the company file.
#include "statements_fixture.h"

#include "reports/statements/statementtables.h"

namespace korvana::testing {
namespace {

// Checks how a statement's work table is refilled and what is left behind afterwards. Each test
// hands RefillStatement a builder that writes through StatementRows; the rows land in a temp
// table, numbered by rowid, and the result carries either a fill that DataEnv holds or an error.
// The tests read the table back through rowsOfTable, whose strings start with the row number, so
// order and numbering are checked together with the content. A later refill of the same table, a
// failing builder or a fresh opening of the company ends what an earlier fill left.
class WorkTables : public StatementsTest {
protected:
    static QStringList rowsOfTable(StatementTable t, const QString& columns)
    {
        // The temp prefix matters, because a stored table of the same name can lie in main, as
        // CapitalAccount does. Amounts come back as plain integers in ten-thousandths, so 85000 in
        // an expected row is 8.5.
        return rowsOf(db(), QStringLiteral("SELECT rowid, %1 FROM temp.\"%2\" ORDER BY rowid").arg(columns, StatementTableName(t)));
    }
    static const char* sides() { return "DGroup, DGAmount, DName, DAmount, CGroup, CGAmount, CName, CAmount"; }
};

TEST_F(WorkTables, TwoSidesPairedByNumberThenAppendedRows)
{
    // Three debit entries and five credit entries, each side in its own order.
    const StatementResult r = RefillStatement(StatementTable::ProfitLoss, {}, {}, [](StatementRows& rows) {
        // Each side is ordered by its own Seq and the two are joined on the resulting number:
        // Wages has Seq 1 and so precedes Rent, though the query yields it second. The shorter
        // side is filled up with nulls, and the return value is the number of rows written, here
        // the longer side's 5.
        EXPECT_EQ(rows.addTwoSided(
                      QStringLiteral(R"(SELECT 'Rent' AS "Group", 120000 AS GAmount, NULL AS Name, NULL AS Amount, 2 AS Seq
                                        UNION ALL SELECT 'Wages', ?1, NULL, NULL, 1
                                        UNION ALL SELECT NULL, NULL, 'Kapoor''s Hall', 120000, 3)"),
                      QStringLiteral(R"(SELECT 'Sales' AS "Group", 5000000 AS GAmount, 1 AS Seq UNION ALL SELECT 'Interest', 2500, 2
                                        UNION ALL SELECT 'Rebate', 100, 3 UNION ALL SELECT 'Scrap', 3000, 4
                                        UNION ALL SELECT 'Rent Received', 1, 5)"),
                      {QVariant::fromValue(money("8.5"))}),
                  5);
        // Seq orders rows within one call only. This row has Seq 1 and still becomes row 6, after
        // the paired ones, and the columns its query does not name stay null.
        EXPECT_EQ(rows.append(QStringLiteral(R"(SELECT 'Net Profit' AS DGroup, 9990000 AS DGAmount, 1 AS Seq)")), 1);
        EXPECT_EQ(rows.count(), 6);
    });
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(rowsOfTable(StatementTable::ProfitLoss, QString::fromLatin1(sides())),
              (QStringList{"1|Wages|85000|<null>|<null>|Sales|5000000|<null>|<null>",
                           "2|Rent|120000|<null>|<null>|Interest|2500|<null>|<null>",
                           "3|<null>|<null>|Kapoor's Hall|120000|Rebate|100|<null>|<null>",
                           "4|<null>|<null>|<null>|<null>|Scrap|3000|<null>|<null>",
                           "5|<null>|<null>|<null>|<null>|Rent Received|1|<null>|<null>",
                           "6|Net Profit|9990000|<null>|<null>|<null>|<null>|<null>|<null>"}));
    EXPECT_TRUE(DataEnv().holds(r.rows));
    // Debit is 8.5 + 12 + 999; the 12 of Kapoor's Hall stands in DAmount and is left out. Credit
    // is 500 + 0.25 + 0.01 + 0.3 + 0.0001, so a loss in the fourth decimal would show.
    const StatementSideTotals t = SideTotals(StatementTable::ProfitLoss);
    EXPECT_EQ(t.debit, money("1019.5")); // heading amounts only
    EXPECT_EQ(t.credit, money("500.5601"));
}

TEST_F(WorkTables, ARefillLeavesOnlyItsOwnRowsAndNothingReachesTheFile)
{
    // Writes n rows named after first, each with a balance of i rupees. Seq is -i, which turns the
    // order of generation round: with n = 2 the row for i = 2 is written first and gets number 1.
    auto build = [](const char* first, int n) {
        return RefillStatement(StatementTable::CapitalAccount, {}, {}, [&](StatementRows& rows) {
            rows.append(QStringLiteral(R"(WITH RECURSIVE K(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM K WHERE i < ?2)
                                          SELECT ?1 || ' ' || i AS Name, i * 10000 AS OpenBal, 0 AS Addition, 0 AS Withdraw,
                                                 i * 10000 AS Balance, -i AS Seq FROM K)"),
                        {QString::fromLatin1(first), n});
        });
    };
    const StatementResult a = build("Partner", 3);
    ASSERT_TRUE(a.ok);
    const StatementResult b = build("Owner", 2);
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(rowsOfTable(StatementTable::CapitalAccount, QStringLiteral("Name, Balance")),
              (QStringList{"1|Owner 2|20000", "2|Owner 1|10000"})); // in Seq order, numbered from 1
    // Both fills succeeded, yet only the latest is held: a result from before a refill must not
    // pass for the table's present content.
    EXPECT_FALSE(DataEnv().holds(a.rows));
    EXPECT_TRUE(DataEnv().holds(b.rows));
    // The stored table stays empty and refuses rows.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM main.CapitalAccount")), 0);
    EXPECT_THROW(db().execute(QStringLiteral("INSERT INTO main.CapitalAccount (Name) VALUES ('x')")), DbError);

    // Another opening of the company: the rows are gone, the fill no longer holds.
    const QString path = companyPath;
    DataEnv().openCompany(path);
    EXPECT_FALSE(DataEnv().holds(b.rows));
    // That this query runs at all shows the work table exists again after the opening, with no
    // rows in it.
    EXPECT_EQ(rowsOfTable(StatementTable::CapitalAccount, QStringLiteral("Name")), QStringList());
}

TEST_F(WorkTables, AFailingBuilderLeavesAnEmptyTableAndItsCause)
{
    // A good fill comes first, so the loop also proves that a failed refill does not bring the
    // former content back.
    ASSERT_TRUE(RefillStatement(StatementTable::TrialBalance, {}, {}, [](StatementRows& rows) {
                    rows.append(QStringLiteral("SELECT 1 AS \"Group\", 'Capital' AS Name, 50000 AS Debit, 1 AS Seq"));
                }).ok);
    struct Case {
        const char* what;
        std::function<void(StatementRows&)> steps;
        const char* cause;
    } cases[] = {
        {"a query fails after rows were written", [](StatementRows& rows) {
             // A row is written before the failure in each case, so there is something to be
             // undone.
             rows.append(QStringLiteral("SELECT 'Half' AS Name, 1 AS Seq"));
             rows.append(QStringLiteral("SELECT NoSuchColumn AS Name, 1 AS Seq FROM Ledger"));
         }, "NoSuchColumn"},
        {"an amount overflows", [](StatementRows& rows) {
             // In ten-thousandths the first amount is 9 * 10^18, just inside a signed 64-bit
             // integer; a hundred times that is not. The product is dropped because only the
             // exception matters.
             rows.append(QStringLiteral("SELECT 'Half' AS Name, 1 AS Seq"));
             (void)(Currency::fromRupees(900000000000000) * 100);
         }, "Overflow"},
        {"the stock cannot be valued", [](StatementRows& rows) {
             rows.append(QStringLiteral("SELECT 'Half' AS Name, 1 AS Seq"));
             // A null date makes the valuation report failure in its status instead of throwing.
             // The builder returns nothing, so it has to turn that status into an exception for
             // RefillStatement to see it.
             const StockValuationStatus s = ComputeStockValuation(QDate(), false);
             if (!s.ok)
                 throw DbError(s.error);
         }, "valid date"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StatementResult r = RefillStatement(StatementTable::TrialBalance, {}, {}, c.steps);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(QLatin1String(c.cause))) << r.error.toStdString();
        EXPECT_FALSE(DataEnv().holds(r.rows));
        EXPECT_EQ(rowsOfTable(StatementTable::TrialBalance, QStringLiteral("Name")), QStringList());
    }
    // A one-sided table is no two-sided statement.
    const StatementResult r = RefillStatement(StatementTable::CashInHand, {}, {}, [](StatementRows& rows) {
        rows.addTwoSided(QStringLiteral("SELECT 1 AS Seq"), QStringLiteral("SELECT 1 AS Seq"));
    });
    // The refusal reaches the caller as a failed result, like the causes above, and not as an
    // exception.
    EXPECT_FALSE(r.ok);
}

TEST_F(WorkTables, TheTradingAccountCarriesQuantitiesAndTheListReadsInOrder)
{
    const StatementResult r = RefillStatement(StatementTable::TradingAccount, {}, {}, [](StatementRows& rows) {
        // Quantity travels beside the amounts on both sides, and a null quantity stays null
        // instead of turning into 0.
        rows.addTwoSided(QStringLiteral(R"(SELECT 'Opening Stock' AS "Group", 10000 AS GAmount, 2.5 AS Quantity, 1 AS Seq)"),
                         QStringLiteral(R"(SELECT 'Sales' AS "Group", 20000 AS GAmount, 1.25 AS Quantity, 1 AS Seq
                                           UNION ALL SELECT 'Closing Stock', 5000, NULL, 2)"));
    });
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(rowsOfTable(StatementTable::TradingAccount, QStringLiteral("DGroup, DQuantity, CGroup, CQuantity")),
              (QStringList{"1|Opening Stock|2.5|Sales|1.25", "2|<null>|<null>|Closing Stock|<null>"}));
    // Reads the same rows through the list's own specification, where a money column arrives as
    // Currency: the stored 5000 becomes 0.5.
    const auto rows = pagedRows(db(), StatementRowsSpec(StatementTable::TradingAccount), 1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][0].toInt(), 2);                  // RowNo
    EXPECT_EQ(rows[1][5].toString(), QStringLiteral("Closing Stock"));
    EXPECT_EQ(rows[1][6].value<Currency>(), money("0.5")); // CGAmount, money
}

} // namespace
} // namespace korvana::testing
