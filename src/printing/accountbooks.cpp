/*
 * Prints one ledger's statement. Inside the callback given to RunPrint it reads the telephone and
 * the two balances, then opens the layout, binds the statement's paged rows to table 1, fills the
 * formula fields and shows the report. A ledger that is gone is noticed through the telephone
 * query, before a layout is opened. Finish shows a failure and hands the same result on to the
 * caller.
 */
#include "accountbooks.h"

#include "core/converters.h"
#include "core/dates.h"
#include "pagedrows.h"
#include "platform/db/dataenvironment.h"
#include "posting/balances.h"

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
    std::optional<QString> phone;
    if (st->step())
        phone = NullToText(st->value(0));
    // The text is already held in phone here, so the result does not depend on the statement's row
    // after the reset.
    st->reset();
    return phone;
}

} // namespace

PrintResult PrintLedgerAccount(const LedgerAccountPrint& statement, bool preview, std::int16_t& pageNumber)
{
    const QString file = ReportVariant(QStringLiteral("ReportLedger.rpt"), true);
    return Finish(RunPrint(file, [&] {
        Connection& c = DataEnv().Connection1();
        const std::optional<QString> phone = phoneOf(c, statement.ledgerId);
        // Tests for a missing row, not a blank telephone: a ledger found with no number still
        // gives a value, and its statement prints.
        if (!phone)
            throw ReportError(QStringLiteral("the ledger \"%1\" no longer exists").arg(statement.ledgerText));
        const Currency opening = LedgerBalanceBefore(c, statement.ledgerId, statement.from);
        const Currency closing = LedgerBalanceOn(c, statement.ledgerId, statement.to);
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

} // namespace korvana
