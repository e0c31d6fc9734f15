#include "statementcommands.h"

#include "platform/db/dataenvironment.h"
#include "stockvaluation.h"

namespace korvana {

void AddStatementCommands(DataEnvironment& env)
{
    env.addCommand({QStringLiteral("StockSummary"), CommandKind::MemoryQuery, StockSummarySql(), 2,
                    {{QStringLiteral("Amount"), ColumnKind::Money}}, {}});

    const QHash<QString, ColumnKind> rate{{QStringLiteral("Rate"), ColumnKind::Money}};
    auto query = [&](const char* name, const char* sql) {
        env.addCommand({QString::fromLatin1(name), CommandKind::Query, QString::fromUtf8(sql), 2, rate, {}});
    };
    // Sales (type 1) and purchases (type 5) up to a date: the lowest, highest
    // and mean line rate (the mean in ten-thousandths, to the nearest).
    query("MinSalePrice", R"(SELECT min(C.PRate) AS Rate FROM Consumption C JOIN "Transaction" T ON T.T_ID = C.T_ID
                             WHERE T.Trans_Type = 1 AND C.Item_No = ? AND T.Date1 <= ?)");
    query("MaxSalePrice", R"(SELECT max(C.PRate) AS Rate FROM Consumption C JOIN "Transaction" T ON T.T_ID = C.T_ID
                             WHERE T.Trans_Type = 1 AND C.Item_No = ? AND T.Date1 <= ?)");
    query("AvgSalePrice", R"(SELECT avg(C.PRate) AS Rate FROM Consumption C JOIN "Transaction" T ON T.T_ID = C.T_ID
                             WHERE T.Trans_Type = 1 AND C.Item_No = ? AND T.Date1 <= ?)");
    query("MinPurchasePrice", R"(SELECT min(P.PRate) AS Rate FROM Production P JOIN "Transaction" T ON T.T_ID = P.T_ID
                                 WHERE T.Trans_Type = 5 AND P.Item_No = ? AND T.Date1 <= ?)");
    query("MaxPurchasePrice", R"(SELECT max(P.PRate) AS Rate FROM Production P JOIN "Transaction" T ON T.T_ID = P.T_ID
                                 WHERE T.Trans_Type = 5 AND P.Item_No = ? AND T.Date1 <= ?)");
    query("AvgPurchasePrice", R"(SELECT avg(P.PRate) AS Rate FROM Production P JOIN "Transaction" T ON T.T_ID = P.T_ID
                                 WHERE T.Trans_Type = 5 AND P.Item_No = ? AND T.Date1 <= ?)");
    // Every line out (in) of any kind up to a date in the order saved: the
    // last row is the last line.
    query("LastSalePrice", R"(SELECT C.PRate AS Rate, T.T_ID FROM Consumption C JOIN "Transaction" T ON T.T_ID = C.T_ID
                              WHERE C.Item_No = ? AND T.Date1 <= ? ORDER BY T.T_ID, C.rowid)");
    query("LastPurchasePrice", R"(SELECT P.PRate AS Rate, T.T_ID FROM Production P JOIN "Transaction" T ON T.T_ID = P.T_ID
                                  WHERE P.Item_No = ? AND T.Date1 <= ? ORDER BY T.T_ID, P.rowid)");
    // The means of the fallback rate and of GP: lines with an entered quantity.
    query("AvgConsPrice", R"(SELECT avg(C.PRate) AS Rate FROM Consumption C JOIN "Transaction" T ON T.T_ID = C.T_ID
                             WHERE C.Item_No = ? AND T.Date1 <= ? AND C.Quantity <> 0)");
    query("AvgProdPrice", R"(SELECT avg(P.PRate) AS Rate FROM Production P JOIN "Transaction" T ON T.T_ID = P.T_ID
                             WHERE P.Item_No = ? AND T.Date1 <= ? AND P.Quantity <> 0)");
}

void RegisterStatementCommands() { CommandRegistry::add(&AddStatementCommands); }

DataEnvironment& StatementData()
{
    static const bool registered = (RegisterStatementCommands(), true);
    (void)registered;
    return DataEnv();
}

} // namespace korvana
