// The benchmark's generated books as the bill forms meet them: a sample of
// stored bills of each kind, opened as for modification, computes to the
// totals stored with it. The generator's company settings (surcharge and
// round-off) must match the bills it writes for that.
#include "core/appstate.h"
#include "core/companyload.h"
#include "entry/bills/billdocument.h"
#include "entry/bills/billreload.h"
#include "masters/inventory/inventorycommands.h"
#include "platform/appfolder.h"
#include "platform/db/dataenvironment.h"
#include "posting/postingcommands.h"
#include "support/fixture.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace korvana::testing {
namespace {

// Runs an external generator to write a company file into a temporary folder, opens it, and checks
// its bills by computing them afresh. The test draws an even sample of stored transactions per
// bill kind, loads each into a BillDocument, and compares the document's totals with sums read
// straight from the tables. Both sides use the one open connection, so the company must stay open
// until the test body ends.
class GeneratedBooksInForms : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::make_unique<TempAppFolder>();
        messages = std::make_unique<ScriptedMessages>();
        RegisterPostingCommands();
        RegisterInventoryCommands();
        const QString books = AppFolder::companyPath(QStringLiteral("Books.sdb"));
        QProcess generate;
        generate.start(QStringLiteral(KORVANA_BENCH_GENERATE), {books, QStringLiteral("30000")});
        // False after 300,000 ms (five minutes), and also when the program could not be started. A
        // failed assertion here leaves SetUp before the company is opened; the test body is then
        // skipped, but TearDown still runs.
        ASSERT_TRUE(generate.waitForFinished(300000));
        ASSERT_EQ(generate.exitCode(), 0) << generate.readAllStandardError().toStdString();
        OpenCompany(QStringLiteral("Books.sdb"));
    }
    void TearDown() override
    {
        // The company is closed before its folder object is released, since the open database file
        // lies inside that folder.
        DataEnv().closeCompany();
        messages.reset();
        folder.reset();
    }
    static Connection& db() { return DataEnv().Connection1(); }
    static Currency money(const QString& sql, int tId)
    {
        // The value may arrive as Currency or as a plain number, which is taken as raw units.
        // SQLite's total() gives 0.0 over no rows, so a bill without tax rows compares as zero.
        const QVariant v = db().scalar(sql, {tId});
        return v.typeId() == qMetaTypeId<Currency>() ? v.value<Currency>() : Currency::fromRaw(v.toLongLong());
    }

    std::unique_ptr<TempAppFolder> folder;
    std::unique_ptr<ScriptedMessages> messages;
};

TEST_F(GeneratedBooksInForms, SampledBillsOfEachKindComputeToTheirStoredTotals)
{
    // The settings the books are written with.
    EXPECT_EQ(App().UseSurcharge, 1);
    EXPECT_EQ(App().UseRoundOff, 1);
    const struct {
        BillKind kind;
        int type;
        const char* detail; // the table holding the surcharge and round-off, where the kind has them
    } kinds[] = {{BillKind::Sale, 1, "SaleDetail"}, {BillKind::Purchase, 5, "PurchaseDetail"},
                 {BillKind::SaleReturn, 9, nullptr}, {BillKind::PurchaseReturn, 10, nullptr}};
    // The query keeps every (c / 30)th bill by T_ID: of 3000 bills every 100th, giving 30. Integer
    // division makes the step 1 for 30 to 59 bills, and max() keeps it at 1 below 30, so all are
    // taken.
    for (const auto& k : kinds) {
        // About thirty bills of the kind spread over the period, with and without surcharge.
        const QStringList ids = db().texts(QStringLiteral(R"(
            SELECT T_ID FROM (SELECT T.T_ID, row_number() OVER (ORDER BY T.T_ID) AS n, count(*) OVER () AS c
                              FROM "Transaction" T WHERE T.Trans_Type = ? AND T.Date1 BETWEEN ? AND ?)
            WHERE n % max(1, c / 30) = 0)"),
                                           {k.type, App().PeriodFrom, App().PeriodTo});
        ASSERT_GE(ids.size(), 3) << k.type;
        int surcharged = 0;
        for (const QString& id : ids) {
            const int tId = id.toInt();
            SCOPED_TRACE(::testing::Message() << "type " << k.type << ", bill " << tId);
            BillDocument bill(k.kind);
            const BillLoadResult loaded = LoadBillForModify(bill, tId);
            ASSERT_TRUE(loaded.complete) << loaded.failure.toStdString();
            const BillTotals& t = bill.totals();
            // Sales and purchase returns keep their lines in Consumption, purchases and sale
            // returns in Production.
            const char* stock = k.type == 1 || k.type == 10 ? "Consumption" : "Production";
            EXPECT_EQ(t.grossAmount, money(QStringLiteral("SELECT total(Amount) FROM %1 WHERE T_ID = ?").arg(QLatin1String(stock)), tId));
            // UNION ALL keeps equal amounts apart; UNION would count two taxes of 5.00 once. Both
            // ?1 take the single bound id.
            EXPECT_EQ(t.taxesAmount, money(QStringLiteral("SELECT total(Amount) FROM (SELECT Amount FROM Tax WHERE T_ID = ?1 "
                                                          "UNION ALL SELECT Amount FROM OtherTax WHERE T_ID = ?1)"),
                                           tId));
            EXPECT_EQ(t.netAmount, money(QStringLiteral("SELECT Amount FROM Voucher WHERE T_ID = ?"), tId));
            if (k.detail) {
                const Currency surcharge = money(QStringLiteral("SELECT SURCHARGE FROM %1 WHERE T_ID = ?").arg(QLatin1String(k.detail)), tId);
                EXPECT_EQ(t.surcharge, surcharge);
                EXPECT_EQ(t.roundOff, money(QStringLiteral("SELECT ROUNDOFF FROM %1 WHERE T_ID = ?").arg(QLatin1String(k.detail)), tId));
                surcharged += surcharge.isZero() ? 0 : 1;
            }
        }
        // Without one surcharged bill in the sample, the surcharge comparison would only have
        // matched zero with zero.
        if (k.detail) {
            EXPECT_GT(surcharged, 0) << k.type;
        }
    }
}

} // namespace
} // namespace korvana::testing
