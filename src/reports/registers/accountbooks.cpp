/*
 * Prints the day book, a ledger's statement and the cash book. Each print function hands RunPrint
 * a closure that opens the report, attaches the rows, fills the heading formulas and ends in
 * ShowReport; the result passes through Finish on its way back. The caller's pageNumber is written
 * into the report as its first page value and then lent to ShowReport by address. Formulas are set
 * by position or by name, so their numbers must agree with the report layout.
 */
#include "accountbooks.h"

#include "core/appstate.h"
#include "core/converters.h"
#include "core/dates.h"
#include "printing/pagedrows.h"
#include "platform/db/dataenvironment.h"
#include "posting/balances.h"
#include "reports/registers/daybook.h"

#include <cmath>
#include <limits>
#include <optional>

namespace korvana {

namespace {

PrintResult Finish(const PrintResult& result)
{
    ShowPrintFailure(result);
    return result;
}

// The ledger's telephone; nothing when there is no such ledger.
std::optional<QString> phoneOf(Connection& c, std::int32_t ledgerId)
{
    auto st = c.prepare(QStringLiteral("SELECT Phone FROM Ledger WHERE Ledger_ID = ?"));
    st->bindAll({ledgerId});
    // A ledger whose Phone is null still gives a value here; only a missing row leaves this empty,
    // and PrintLedgerAccount takes that to mean the ledger is gone.
    std::optional<QString> phone;
    if (st->step())
        phone = NullToText(st->value(0));
    st->reset();
    return phone;
}

// A formula field the layout may leave out.
void SetOptionalFormula(Report& r, const QString& name, const QString& value)
{
    // findFormula gives null for a field the layout lacks, so a day book layout without the totals
    // is still printed.
    if (FormulaField* f = r.findFormula(name))
        f->text = value;
}

} // namespace

// Turns the typed first page into the number of pages before it; a number that does not fit 32
// bits gives nothing.
std::optional<std::int32_t> PagesBeforeFirst(const QString& typedFirstPage)
{
    const double first = std::nearbyint(LeadingNumber(typedFirstPage));
    // Written as a negated "inside the range" test so that NaN, which fails every comparison, is
    // refused as well.
    if (!(first >= double(std::numeric_limits<std::int32_t>::min()) && first <= double(std::numeric_limits<std::int32_t>::max())))
        return std::nullopt;
    // A first page of 5 gives 4 and 1 gives 0. Zero and negative numbers are kept as they are, so
    // -3 stays -3 and the lowest 32-bit value is never decremented.
    return std::int32_t(first > 0 ? first - 1 : first);
}

PrintResult PrintDayBook(const QDate& from, const QDate& to, const QString& openingCaption, const QString& closingCaption,
                         bool preview, std::int32_t& pageNumber)
{
    const QString file = ReportVariant(QStringLiteral("DayBook.rpt"), true);
    return Finish(RunPrint(file, [&] {
        Connection& c = DataEnv().Connection1();
        Report& r = OpenPrintReport(file);
        r.Tables(1).data = PagedReportRows(c, DayBookPrintRows(from, to));
        // The totals are read for the same days as the rows, separately from the paged list.
        const DayBookTotals totals = DayBookListTotals(c, from, to);
        SetCompanyHeading(r);
        // The key is made from the first day alone, even for a longer range. With the setting off,
        // formula 9 is left as the layout has it.
        if (App().ShowDayBookSecurity == 1)
            r.SetFormula(9, QStringLiteral("Security Code ") + DayBookKey(c, from));
        // A single day is written once; a longer range as both days with a dash between.
        r.SetFormula(10, from == to ? Dates::formatDdMmmYy(from)
                                    : Dates::formatDdMmmYy(from) + QStringLiteral(" - ") + Dates::formatDdMmmYy(to));
        r.SetFormula(11, openingCaption);
        r.SetFormula(12, closingCaption);
        SetOptionalFormula(r, QStringLiteral("TotalDebit"), totals.debit.toString2());
        SetOptionalFormula(r, QStringLiteral("TotalCredit"), totals.credit.toString2());
        r.SetFormula(QStringLiteral("PageNumberFrom"), QString::number(pageNumber));
        SetReportMargins(r);
        ShowReport(r, preview, &pageNumber);
    }));
}

PrintResult PrintLedgerAccount(const LedgerAccountPrint& statement, bool preview, std::int32_t& pageNumber)
{
    const QString file = ReportVariant(QStringLiteral("ReportLedger.rpt"), true);
    return Finish(RunPrint(file, [&] {
        Connection& c = DataEnv().Connection1();
        // Read first so that a deleted ledger stops the print before the report is opened. The
        // message uses the text carried by the statement, since the ledger's row can no longer
        // supply it.
        const std::optional<QString> phone = phoneOf(c, statement.ledgerId);
        if (!phone)
            throw ReportError(QStringLiteral("the ledger \"%1\" no longer exists").arg(statement.ledgerText));
        const auto [opening, closing] = LedgerBalancesAround(c, statement.ledgerId, statement.from, statement.to);
        Report& r = OpenPrintReport(file);
        r.Tables(1).data = PagedReportRows(c, statement.rows);
        SetCompanyHeading(r);
        r.SetFormula(9, statement.ledgerText);
        r.SetFormula(10, Dates::formatDdMmmYy(statement.from));
        r.SetFormula(11, Dates::formatDdMmmYy(statement.to));
        r.SetFormula(12, QStringLiteral("Opening Balance ") + FormatDrCr(opening));
        r.SetFormula(13, QStringLiteral("Closing Balance ") + FormatDrCr(closing));
        r.SetFormula(14, QStringLiteral("Phone ") + *phone);
        r.SetFormula(QStringLiteral("PageNumberFrom"), QString::number(pageNumber));
        SetReportMargins(r);
        SetPortrait(r);
        ShowReport(r, preview, &pageNumber);
    }));
}

// Picks the transactions that touch ledger 1, the cash ledger, and returns their other lines.
// Example: cash debited 500 against a customer credited 500 gives one row, the customer's. EXISTS
// is used instead of a join so that two cash lines in one transaction do not double the other
// lines.
QString CashBookDaySelect()
{
    // The cash ledger's own lines are read from its index by document.
    return QStringLiteral(R"(SELECT T.T_ID, V.VNo, V."Desc", V.Amount, L.Name, T.Date1, LD.Ledger_ID, LD.Debit, LD.Credit,
               LD.Description, TT."Value", T.Trans_Type, LD.rowid AS LineNo
        FROM "Transaction" T JOIN TransactionType TT ON TT.ID = T.Trans_Type JOIN Voucher V ON V.T_ID = T.T_ID
             JOIN Ledger_detail LD ON LD.T_ID = T.T_ID JOIN Ledger L ON L.Ledger_ID = LD.Ledger_ID
        WHERE T.Date1 >= ?1 AND T.Date1 <= ?2 AND LD.Ledger_ID <> 1
              AND EXISTS (SELECT 1 FROM Ledger_detail C WHERE C.Ledger_ID = 1 AND C.T_ID = T.T_ID))");
}

// Keeps the lines of one transaction together, ordered by rowid within it.
QString CashBookDaySql() { return CashBookDaySelect() + QStringLiteral(" ORDER BY T.Date1, T.T_ID, LD.rowid"); }

PrintResult PrintCashBook(const QDate& day, bool preview, std::int32_t& pageNumber)
{
    const QString file = QStringLiteral("CashBook.rpt");
    return Finish(RunPrint(file, [&] {
        ReportQuery rows;
        rows.connection = &DataEnv().Connection1();
        rows.sql = CashBookDaySql();
        // Both bounds of the query are inclusive, so the same day given twice selects just that
        // day.
        rows.params = {day, day};
        Report& r = OpenPrintReport(file);
        r.SetDataSource(1, std::move(rows));
        SetCompanyHeading(r);
        r.SetFormula(9, Dates::formatDdMmmYy(day));
        r.SetFormula(QStringLiteral("PageNumberFrom"), QString::number(pageNumber));
        SetReportMargins(r);
        SetPortrait(r);
        ShowReport(r, preview, &pageNumber);
    }));
}

} // namespace korvana
