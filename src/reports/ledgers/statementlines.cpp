#include "statementlines.h"

namespace korvana {

namespace {
// Below this many lines in the statement's months a ledger's statement is read
// from its own lines and sorted; from this many on, walking the days in order
// finds a page of its lines sooner than sorting them all would.
constexpr int kBusyLedger = 2000;

bool isBusy(Connection& c, std::int32_t ledgerId, const QDate& from, const QDate& to)
{
    // The ledger's month totals count its lines without reading them.
    return c.scalar(QStringLiteral(R"(SELECT ifnull(sum(Lines), 0) FROM "LedgerMonthTotal"
                                      WHERE Ledger_ID = ? AND Date1 BETWEEN ? AND ?)"),
                    {ledgerId, QDate(from.year(), from.month(), 1), to})
               .toLongLong() >= kBusyLedger;
}
} // namespace

PagedQuerySpec LedgerStatementLines(Connection& c, std::int32_t ledgerId, const QDate& from, const QDate& to,
                                    Currency opening)
{
    const QString columns = QStringLiteral(
        "LD.T_ID, T.Trans_Type, V.VNo, T.Date1, TT.Value AS VoucherType, LD.Debit, LD.Credit, LD.Description, "
        "LD.rowid AS LineID");
    // CROSS JOIN keeps the days first: SQLite would otherwise start from the ledger's lines.
    const QString from_ = isBusy(c, ledgerId, from, to)
                              ? QStringLiteral(R"("Transaction" T CROSS JOIN Ledger_detail LD ON LD.T_ID = T.T_ID)")
                              : QStringLiteral(R"(Ledger_detail LD JOIN "Transaction" T ON T.T_ID = LD.T_ID)");
    PagedQuerySpec s;
    s.sql = QStringLiteral("SELECT %1 FROM %2 JOIN Voucher V ON V.T_ID = T.T_ID JOIN TransactionType TT ON TT.ID = T.Trans_Type "
                           "WHERE LD.Ledger_ID = ? AND T.Date1 BETWEEN ? AND ?")
                .arg(columns, from_);
    s.params = {ledgerId, from, to};
    s.lowerBoundParam = 1;
    s.order = {{QStringLiteral("Date1"), true}, {QStringLiteral("VNo"), true}};
    s.unique = {QStringLiteral("T_ID"), QStringLiteral("LineID")};
    s.hidden = {QStringLiteral("LineID")};
    s.running = PagedQuerySpec::Running{QStringLiteral("Balance"), QStringLiteral("Debit"), QStringLiteral("Credit"),
                                        QVariant::fromValue(opening), ColumnKind::Money};
    return s;
}

} // namespace korvana
