/*
 * Supplies the cash book's data and wording: the balances around a range of days, the paged query
 * for its lines, and the texts for amounts, balances and dates. It keeps no state; the caller
 * passes the connection and dates each time.
 */
#include "cashbook.h"

#include "core/converters.h"
#include "core/dates.h"
#include "reports/registers/accountbooks.h"

namespace korvana {

CashBookBalances CashBookBalancesOf(Connection& c, const QDate& from, const QDate& to)
{
    return LedgerBalancesAround(c, kCashLedger, from, to);
}

PagedQuerySpec CashBookRows(const QDate& from, const QDate& to)
{
    // Column positions matter to the window, which formats columns 4 and 5, Debit and Credit, as
    // amounts and hides those from 6 on.
    PagedQuerySpec s;
    // The blank columns stand where the grid has always kept columns beyond its width.
    s.sql = QStringLiteral(R"(SELECT Name, "Value", VNo, Description, Debit, Credit, NULL AS Blank6, T_ID, NULL AS Blank8,
               NULL AS Blank9, Trans_Type, Date1, LineNo FROM ()") +
            CashBookDaySelect() + u')';
    s.params = {from, to};
    s.order = {{QStringLiteral("Date1")}, {QStringLiteral("T_ID")}};
    // LineNo settles the order among lines of the same date and document, so that pages neither
    // repeat nor skip a line.
    s.unique = {QStringLiteral("LineNo")};
    s.hidden = {QStringLiteral("Trans_Type"), QStringLiteral("Date1"), QStringLiteral("LineNo")};
    s.kinds = {{QStringLiteral("Debit"), ColumnKind::Money}, {QStringLiteral("Credit"), ColumnKind::Money}};
    // These are positions in params: 0 is from, 1 is to.
    s.lowerBoundParam = 0;
    s.upperBoundParam = 1;
    return s;
}

QString CashBookAmountText(const QVariant& amount)
{
    // Only a missing amount is blank; a zero is written as 0.
    if (amount.isNull() || !amount.isValid())
        return {};
    return NullToCurrency(amount).toPlainString();
}

QString CashBookOpeningText(const Currency& balance) { return QStringLiteral("Opening Balance    ") + FormatDrCr(balance); }

QString CashBookClosingText(const Currency& balance) { return QStringLiteral("Closing Balance    ") + FormatDrCr(balance); }

QString CashBookDaysText(const QDate& from, const QDate& to)
{
    return Dates::formatDdMmmYyyy(from) + QStringLiteral("  To   ") + Dates::formatDdMmmYyyy(to);
}

} // namespace korvana
