#include "billprintcommands.h"

#include "platform/db/dataenvironment.h"

namespace korvana {

namespace {

const QHash<QString, ColumnKind> kAmountKinds = {{QStringLiteral("Amount"), ColumnKind::Money}};

// The summary by item group of one document's stock lines in `lines`
// (Consumption or Production): per group the sum of the line amounts
// (Type "Amount"), then per group and tax type the sum of that tax over the
// group's lines (taxes matched to lines by their line number). Rows come in
// group order, each group's amount first, as the summary prints them.
QString itemGroupAmountSql(const char* lines)
{
    return QStringLiteral(
               "SELECT Name, Type, Amount FROM ("
               " SELECT G.Name AS Name, 'Amount' AS Type, sum(C.Amount) AS Amount, 0 AS Ord"
               " FROM %1 C JOIN Item I ON I.Item_No = C.Item_No JOIN ItemGroup G ON G.ID = I.GroupID"
               " WHERE C.T_ID = ? GROUP BY G.Name"
               " UNION ALL"
               " SELECT G.Name, TT.Name, sum(T.Amount), 1"
               " FROM %1 C JOIN Item I ON I.Item_No = C.Item_No JOIN ItemGroup G ON G.ID = I.GroupID"
               " JOIN Tax T ON T.T_ID = C.T_ID AND T.SN = C.SN JOIN TAXTYPE TT ON TT.ID = T.ID"
               " WHERE C.T_ID = ? GROUP BY G.Name, TT.Name)"
               " ORDER BY Name, Ord, Type")
        .arg(QLatin1String(lines));
}

} // namespace

void AddBillPrintCommands(DataEnvironment& env)
{
    auto query = [&](const char* name, int params, const QString& sql, const QHash<QString, ColumnKind>& kinds = {},
                     CommandKind kind = CommandKind::Query) {
        env.addCommand({QString::fromLatin1(name), kind, sql, params, kinds, {}});
    };

    // A document's voucher row with its transaction's date, interest date and type.
    query("GetVoucherDetail", 1,
          QStringLiteral("SELECT V.T_ID AS T_ID, V.\"Desc\" AS \"Desc\", V.Amount AS Amount, V.VNo AS VNo,"
                         " T.Date1 AS Date1, T.IDate AS IDate, T.Trans_Type AS Trans_Type"
                         " FROM Voucher V JOIN \"Transaction\" T ON V.T_ID = T.T_ID WHERE T.T_ID = ?"));
    // The stock lines of a document (goods out and goods in) with the item's
    // name, in line order. The bill prints write labels into these rows in
    // memory; nothing of it is stored.
    query("GetConsumptionDetail", 1,
          QStringLiteral("SELECT C.*, I.Name AS Name FROM Consumption C JOIN Item I ON I.Item_No = C.Item_No"
                         " WHERE C.T_ID = ? ORDER BY C.SN, C.rowid"),
          {}, CommandKind::MemoryQuery);
    query("GetProductionDetail", 1,
          QStringLiteral("SELECT P.*, I.Name AS Name FROM Production P JOIN Item I ON I.Item_No = P.Item_No"
                         " WHERE P.T_ID = ? ORDER BY P.SN, P.rowid"),
          {}, CommandKind::MemoryQuery);
    // The taxes of a document's lines and of the whole bill, with the tax type's name.
    query("GetTaxDetail", 1,
          QStringLiteral("SELECT Tax.*, TT.Name AS Name FROM Tax JOIN TAXTYPE TT ON Tax.ID = TT.ID"
                         " WHERE Tax.T_ID = ? ORDER BY Tax.SN, Tax.rowid"));
    query("GetOtherTaxDetail", 1,
          QStringLiteral("SELECT OtherTax.*, TT.Name AS Name FROM OtherTax JOIN TAXTYPE TT ON TT.ID = OtherTax.ID"
                         " WHERE OtherTax.T_ID = ? ORDER BY OtherTax.SN"));
    // The summary by item group of a sale or purchase return (goods out) and
    // of a sale return (goods in); both take the transaction id twice.
    query("GetSaleItemGroupAmount", 2, itemGroupAmountSql("Consumption"), kAmountKinds);
    query("GetSaleRtnItemGroupAmount", 2, itemGroupAmountSql("Production"), kAmountKinds);
    // A journal voucher: its number, date, narration and type name; its ledger
    // lines with the ledger's name, debits in ascending order.
    query("GetPrintVoucherDetail", 1,
          QStringLiteral("SELECT TT.\"Value\" AS \"Value\", T.Date1 AS Date1, T.IDate AS IDate, T.T_ID AS T_ID,"
                         " V.\"Desc\" AS \"Desc\", V.VNo AS VNo"
                         " FROM Voucher V JOIN \"Transaction\" T ON V.T_ID = T.T_ID"
                         " JOIN TransactionType TT ON TT.ID = T.Trans_Type WHERE T.T_ID = ?"));
    query("GetPrintLedgerDetail", 1,
          QStringLiteral("SELECT L.Name AS Name, LD.* FROM Ledger L JOIN Ledger_detail LD ON L.Ledger_ID = LD.Ledger_ID"
                         " WHERE LD.T_ID = ? ORDER BY LD.Debit, LD.rowid"));
}

void RegisterBillPrintCommands() { CommandRegistry::add(&AddBillPrintCommands); }

} // namespace korvana
