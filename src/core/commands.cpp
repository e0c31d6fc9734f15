/*
 * Supplies the core's named database commands: whole tables, report work tables and SQL queries
 * with parameters. RegisterCoreCommands hands AddCoreCommands to the command registry, and that
 * function, given a data environment, goes through the three lists in turn and adds one command
 * per row. The lists are plain data, so a command is added or changed by editing its row, while
 * the list a table stands in decides its kind.
 */
#include "commands.h"

#include "platform/db/dataenvironment.h"

namespace korvana {

namespace {
// The two names are separate because they can differ by more than a prefix: tblGroup is the
// command over Group1, and tblCRMaster the one over RR_CRTypeMaster.
struct TableCmd {
    const char* name;
    const char* table;
};

// Commands over whole tables; their record sets write through.
const TableCmd kTables[] = {
    {"tblInterest", "Interest"}, {"tblGroup", "Group1"}, {"tblLedger", "Ledger"},
    {"tblLedger_Detail", "Ledger_detail"}, {"tblTransaction", "Transaction"}, {"tblProduction", "Production"},
    {"tblConsumption", "Consumption"}, {"tblVoucher", "Voucher"}, {"tblTax", "TAX"}, {"tblTaxType", "TAXTYPE"},
    {"tblOtherTax", "OtherTax"}, {"tblBatch", "Batch"}, {"tblInterestDetail", "InterestDetail"},
    {"tblItemGroup", "ItemGroup"}, {"tblScheduler", "Scheduler"}, {"tblUser", "User"}, {"tblNarration", "Narration"},
    {"tblForm", "Form"}, {"tblSaleType", "SaleType"}, {"tblPurchaseType", "PurchaseType"}, {"tblCheque", "Cheque"},
    {"tblVehicle", "Vehicle"}, {"tblArea", "Area"}, {"tblSaleDetail", "SaleDetail"}, {"tblBankTrans", "BankTrans"},
    {"tblCompany", "Company"}, {"tblPurchaseDetail", "PurchaseDetail"}, {"tbl16A", "16A"}, {"tblMLedger", "mLedger"},
    {"tblMInterest", "mInterest"}, {"tblCInterest", "CINterest"}, {"tblItem", "Item"},
    {"TblPurchaseRtnDetail", "PurchaseRtnDetail"}, {"TblSaleRtnDetail", "SaleRtnDetail"},
    {"tblCRMaster", "RR_CRTypeMaster"}, {"tblCRStatus", "CRStatus"}, {"tblCRDetail", "CRDetail"},
    {"tblAttributes", "Attributes"}, {"tblLOVCode", "LOVCode"},
    // the settings table
    {"GenVar", "GenVar"},
};

// Report work tables: their columns, rows in memory only.
const TableCmd kWorkTables[] = {
    {"tblProfitLoss", "ProfitLoss"}, {"tblBalanceSheet", "BalanceSheet"}, {"TblTradingAccount", "TradingAccount"},
    {"tblCashInHand", "CashInHand"}, {"tblReportLedger", "ReportLedger"}, {"tblReportSale", "ReportSale"},
    {"tblReportPurchase", "ReportPurchase"}, {"tblReportTB", "ReportTrialBalance"},
    {"tblReportCashBook", "ReportCashBook"}, {"tblCapitalAccount", "CapitalAccount"}, {"tblVat23", "Vat23"},
    {"tblVat24", "Vat24"}, {"Vat16Sale", "Vat16Sale"}, {"Vat16Purchase", "Vat16Purchase"}, {"tblUgrahi", "Ugrahi"},
    {"tblUgrahiDetail", "UgrahiDetail"}, {"tblStockFlow", "StockFlow"},
    {"RptSaleItemAttributeDetail", "RptSaleItemAttributeDetail"}, {"ReportTemplate", "ReportTemplate"},
};

// params has to equal the number of ? marks in sql. GetItemListInTransaction has 2 though both
// stand for a T_ID, one on each side of the UNION, so the same id is given twice to list one
// transaction.
struct QueryCmd {
    const char* name;
    int params;
    const char* sql;
    QHash<QString, ColumnKind> kinds;
};

// The keys are the column names GetBalance gives with AS, so a renamed alias must be renamed here
// too. bal is debit less credit: debits of 500 and credits of 300 give 200, and a ledger with more
// credit comes out negative.
const QHash<QString, ColumnKind> kBalanceKinds = {
    {QStringLiteral("Debit"), ColumnKind::Money}, {QStringLiteral("Credit"), ColumnKind::Money},
    {QStringLiteral("bal"), ColumnKind::Money}};
} // namespace

// The third field of a command is a table name for the first two kinds and the SQL text for a
// query, so the kind has to match what is put there.
void AddCoreCommands(DataEnvironment& env)
{
    for (const auto& t : kTables)
        env.addCommand({QString::fromLatin1(t.name), CommandKind::Table, QString::fromLatin1(t.table), 0, {}, {}});
    // These rows have the same shape as those above; the WorkTable kind alone sets them apart, so
    // a table moved between the lists changes from stored rows to rows in memory.
    for (const auto& t : kWorkTables)
        env.addCommand({QString::fromLatin1(t.name), CommandKind::WorkTable, QString::fromLatin1(t.table), 0, {}, {}});

    // A max or sum without GROUP BY returns one row even when nothing matches, holding NULL and
    // not 0, as GetMaxTID does on an empty table. The joins are inner, so a detail line whose
    // ledger is missing drops out of the result. UNION lists an item once even if the transaction
    // both consumes and produces it, while GetLedgerListInTransaction repeats a ledger that has
    // several lines.
    const QueryCmd queries[] = {
        {"GetMaxTID", 0, R"(SELECT max(T_ID) FROM "Transaction")", {}},
        {"GetMaxLID", 0, R"(SELECT max(Ledger_ID) FROM Ledger)", {}},
        // The largest number of a type, from the voucher numbers the file
        // keeps by type and number (one index range, whatever the books' size).
        {"GetMaxVNo", 1, R"(SELECT max(VNo) FROM VoucherNumber WHERE Trans_Type = ?)", {}},
        // A ledger's totals over all its lines, from its month totals. No row
        // when the ledger has no lines.
        {"GetBalance", 1,
         R"(SELECT Ledger_ID, sum(Debit) AS Debit, sum(Credit) AS Credit, sum(Debit) - sum(Credit) AS bal
            FROM LedgerMonthTotal WHERE Ledger_ID = ? GROUP BY Ledger_ID)",
         kBalanceKinds},
        {"GetItemConsumption", 1, R"(SELECT sum(PQuantity) FROM Consumption WHERE Item_No = ?)", {}},
        {"GetItemProduction", 1, R"(SELECT sum(PQuantity) FROM Production WHERE Item_No = ?)", {}},
        {"GetItemListInTransaction", 2,
         R"(SELECT Item_No FROM Consumption WHERE T_ID = ? UNION SELECT Item_No FROM Production WHERE T_ID = ?)", {}},
        {"GetLedgerListInTransaction", 1, R"(SELECT Ledger_ID FROM Ledger_detail WHERE T_ID = ?)", {}},
        {"GetItemTransID", 1,
         R"(SELECT P.T_ID AS tid FROM Production P JOIN "Transaction" T ON P.T_ID = T.T_ID
            WHERE T.Trans_Type = 13 AND P.Item_No = ?)", {}},
        {"GetTransactionID", 1,
         R"(SELECT L.T_ID AS tid FROM Ledger_detail L JOIN "Transaction" T ON L.T_ID = T.T_ID
            WHERE T.Trans_Type = 8 AND L.Ledger_ID = ?)", {}},
        {"GetVoucherLedgerDetail", 1,
         R"(SELECT L.Name, LD.* FROM Ledger L JOIN Ledger_detail LD ON L.Ledger_ID = LD.Ledger_ID WHERE LD.T_ID = ?)", {}},
        {"GetSaleDetail", 1,
         R"(SELECT SD.*, LD.Name AS LedgerDebit, LC.Name AS LedgerCredit, LD.CST
            FROM SaleDetail SD JOIN Ledger LD ON SD.DrID = LD.Ledger_ID JOIN Ledger LC ON SD.CrID = LC.Ledger_ID
            WHERE SD.T_ID = ?)", {}},
        {"GetPurchaseDetail", 1,
         R"(SELECT SD.*, LD.Name AS LedgerDebit, LC.Name AS LedgerCredit, LC.CST
            FROM PurchaseDetail SD JOIN Ledger LD ON SD.DrID = LD.Ledger_ID JOIN Ledger LC ON SD.CrID = LC.Ledger_ID
            WHERE SD.T_ID = ?)", {}},
        {"GetSaleRtnDetail", 1,
         R"(SELECT SD.*, LD.Name AS LedgerDebit, LC.Name AS LedgerCredit, LD.CST
            FROM SaleRtnDetail SD JOIN Ledger LD ON SD.DrID = LD.Ledger_ID JOIN Ledger LC ON SD.CrID = LC.Ledger_ID
            WHERE SD.T_ID = ?)", {}},
        {"GetPurchaseRtnDetail", 1,
         R"(SELECT SD.*, LD.Name AS LedgerDebit, LC.Name AS LedgerCredit, LD.CST
            FROM PurchaseRtnDetail SD JOIN Ledger LD ON SD.DrID = LD.Ledger_ID JOIN Ledger LC ON SD.CrID = LC.Ledger_ID
            WHERE SD.T_ID = ?)", {}},
    };
    // The array ends with this function, but fromLatin1 and fromUtf8 copy the text into strings of
    // their own, so the commands don't point back into it.
    for (const auto& q : queries)
        env.addCommand({QString::fromLatin1(q.name), CommandKind::Query, QString::fromUtf8(q.sql), q.params, q.kinds, {}});
}

// Passes the function's address and adds no command itself; the commands come into being when
// AddCoreCommands is called with an environment.
void RegisterCoreCommands() { CommandRegistry::add(&AddCoreCommands); }

} // namespace korvana
