#include "daybook.h"

namespace korvana {

PagedQuerySpec DayBookDocuments(const QDate& from, const QDate& to)
{
    PagedQuerySpec s;
    // T.T_ID (the same as the voucher's): the date index holds it, so the rows come in order unsorted.
    s.sql = QStringLiteral(R"(SELECT T.T_ID, V.VNo, V."Desc", V.Amount, V.LedgerDebit, V.LedgerCredit, T.Date1, T.Trans_Type, TT.Value
        FROM "Transaction" T JOIN Voucher V ON V.T_ID = T.T_ID JOIN TransactionType TT ON TT.ID = T.Trans_Type
        WHERE T.Date1 BETWEEN ? AND ?)");
    s.params = {from, to};
    s.lowerBoundParam = 0;
    s.order = {{QStringLiteral("Date1"), true}};
    s.unique = {QStringLiteral("T_ID")};
    return s;
}

} // namespace korvana
