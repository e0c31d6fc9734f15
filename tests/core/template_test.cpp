// What a fresh company, copied from the template, must hold and enforce.
#include "platform/db/dataenvironment.h"
#include "platform/db/saveguard.h"
#include "support/fixture.h"

#include <gtest/gtest.h>

using namespace korvana;

// Adds nothing to CompanyTest; it only gives these tests a suite name of their own.
class Template : public korvana::testing::CompanyTest {};

TEST_F(Template, HoldsTheReservedRowsAndEnforcesItsRules)
{
    // One row is one rule of the template. A row either changes data and then reads one value
    // back, or tries a change that the database itself must refuse.
    struct Case {
        const char* name;
        // May hold several statements parted by semicolons. The case that deletes all data adds
        // transaction 900 with a ledger line, then deletes only the transaction; the count is back
        // at 4 only if the line goes with it.
        const char* setup; // run first; "ERR" as expected means the setup must fail
        // Several facts can be packed into the one value: 31,154,163 is Group_ID*10+GroupType, so
        // group 3 is of kind 1, group 15 of kind 4 and group 16 of kind 3. Likewise 1,1,1,1 means
        // four reserved ledgers with one opening line each.
        const char* query; // one value, compared as text
        const char* expected;
    } cases[] = {
        {"setting key matched without case", "", "SELECT Value FROM GenVar WHERE Name='date1'", "01/Apr/2026"},
        {"second row for a setting key refused", "INSERT INTO GenVar(Name,Value) VALUES ('DATE1','x')", "", "ERR"},
        {"ledger look-up name unique without case", "INSERT INTO Ledger(Ledger_ID,Name,Name1,Group_ID) VALUES (50,'x','CASH',9)", "", "ERR"},
        {"two ledgers may share a printed name",
         "INSERT INTO Ledger(Ledger_ID,Name,Name1,Group_ID) VALUES (50,'Cash','Cash 2',9)",
         "SELECT count(*) FROM Ledger WHERE Name='Cash'", "2"},
        {"group name unique without case", "INSERT INTO Group1(Group_ID,Name,GroupType) VALUES (99,'sundry debtors',2)", "", "ERR"},
        {"child row needs its transaction", "INSERT INTO Voucher(T_ID,VNo) VALUES (99999,1)", "", "ERR"},
        {"money kept as exact integers",
         "INSERT INTO \"Transaction\" VALUES (900,4,'2026-04-02','2026-04-02',1);"
         "INSERT INTO Ledger_detail(Ledger_ID,T_ID,Debit,Credit) VALUES (1,900,1234500,0),(4,900,0,1234500)",
         "SELECT typeof(Debit) || ':' || (sum(Debit)-sum(Credit)) FROM Ledger_detail WHERE T_ID=900", "integer:0"},
        {"each reserved ledger has one opening line on 1 Jan 1901", "",
         "SELECT group_concat(n) FROM (SELECT count(*) n FROM Ledger L JOIN Ledger_detail LD ON LD.Ledger_ID=L.Ledger_ID "
         "JOIN \"Transaction\" T ON T.T_ID=LD.T_ID AND T.Trans_Type=8 AND T.Date1='1901-01-01' WHERE L.Mandatory=1 GROUP BY L.Ledger_ID)",
         "1,1,1,1"},
        {"opening entries balance", "", "SELECT sum(Debit)-sum(Credit) FROM Ledger_detail", "0"},
        {"reserved groups have their kinds", "",
         "SELECT group_concat(Group_ID*10+GroupType) FROM (SELECT * FROM Group1 WHERE Group_ID IN (3,15,16) ORDER BY Group_ID)", "31,154,163"},
        {"profit-transfer ledger sits in a primary group", "",
         "SELECT G.GroupType FROM Ledger L JOIN Group1 G ON G.Group_ID=L.Group_ID WHERE L.Ledger_ID=4", "5"},
        {"cash is ledger 1", "", "SELECT Name1 FROM Ledger WHERE Ledger_ID=1", "Cash"},
        {"every ledger's group exists", "", "SELECT count(*) FROM Ledger WHERE Group_ID NOT IN (SELECT Group_ID FROM Group1)", "0"},
        {"company opens without log-in", "", "SELECT (UserID='' OR UserID IS NULL) AND (Password='' OR Password IS NULL) FROM \"User\" ORDER BY rowid LIMIT 1", "1"},
        {"transaction types 1 to 17 at least", "", "SELECT count(*) FROM TransactionType WHERE ID BETWEEN 1 AND 17", "17"},
        {"template holds no company row", "", "SELECT count(*) FROM Company", "0"},
        {"the settings without defaults exist", "",
         "SELECT count(*) FROM GenVar WHERE Name IN ('Date1','PeriodFrom','PeriodTo','StockInProfitLoss','UseItemCodeInSale',"
         "'UseBatchNumber','EnableFreeItems','ShowOtherTax','PrintAfterVoucherEntry','ShowOldBalancePurchase',"
         "'ShowOldBalancePurchaseReturn','ShowStockMenu') AND Value <> ''", "12"},
        {"deleting all data keeps the opening entries",
         "INSERT INTO \"Transaction\" VALUES (900,2,'2026-04-02','2026-04-02',1);"
         "INSERT INTO Ledger_detail(Ledger_ID,T_ID,Debit,Credit) VALUES (1,900,5,0);"
         "DELETE FROM \"Transaction\" WHERE Trans_Type NOT IN (8,13)",
         "SELECT count(*) FROM Ledger_detail", "4"},
        {"report indexes exist", "",
         "SELECT count(*) FROM sqlite_master WHERE type='index' AND name IN ('ix_Ledger_detail_T_ID','ix_Ledger_detail_Ledger_T_ID',"
         "'ix_Transaction_Date1','ix_Transaction_Type_Date1')", "4"},
    };
    Connection& c = DataEnv().Connection1();
    for (const auto& k : cases) {
        // The guard is never committed, so the rows of a case are undone at the end of each pass.
        // That is why several cases can use ledger 50 or transaction 900 without clashing.
        SaveGuard g(c); // each case starts from the fresh template
        // ERR is a marker and not a value to compare; such a case leaves its query empty.
        const bool wantError = QLatin1String(k.expected) == QLatin1String("ERR");
        bool failed = false;
        try {
            // An empty setup is skipped and counts as having succeeded.
            if (*k.setup)
                c.executeScript(QString::fromUtf8(k.setup));
        } catch (const DbError&) {
            // Only a DbError counts as a refusal; another kind of exception would leave the loop
            // and fail the whole test.
            failed = true;
        }
        // Catches both mistakes: a forbidden change that went through, and a permitted one that
        // was refused.
        EXPECT_EQ(failed, wantError) << k.name;
        // After a refused setup the query would only add a second, misleading failure to the one
        // already reported.
        if (!wantError && !failed) {
            EXPECT_EQ(c.scalar(QString::fromUtf8(k.query)).toString(), QString::fromUtf8(k.expected)) << k.name;
        }
    }
}
