/*
 * Turns a built statement into a previewed report. PrintStatement finds the statement's row in
 * kPrints, lets StatementPrintFile choose the layout variant, then opens the report inside
 * RunPrintShown, binds the stamped rows and writes the formula fields the row calls for. Totals,
 * dates and options come from the BuiltStatement passed in, so the print describes the build and
 * not the present state of the window; the tax numbers alone are read from App() at print time.
 */
#include "statementprints.h"

#include "core/appstate.h"
#include "core/converters.h"
#include "core/dates.h"
#include "platform/db/dataenvironment.h"

#include <stdexcept>

namespace korvana {

namespace {

using S = StatementPrint;
using T = StatementTable;
using F = PrintFields;
using V = LayoutVariant;

// PrintTraits searches by the first member, so the order of rows is free, but a new StatementPrint
// value needs a row here or its lookup throws.
const StatementPrintTraits kPrints[] = {
    {S::CashInHand, "CashInHand.rpt", V::DotMatrix, T::CashInHand, F::Dates, true},
    {S::CashInHandGraph, "CashInHandGraph.rpt", V::None, T::CashInHand, F::None, false},
    {S::TrialBalance, "TrialBalance.rpt", V::DotMatrix, T::TrialBalance, F::TrialBalance, true},
    {S::BalanceSheet, "BalanceSheet.rpt", V::Vertical, T::BalanceSheet, F::Dates, true},
    {S::ProfitAndLoss, "ProfitLoss.rpt", V::None, T::ProfitLoss, F::Dates, false},
    {S::TradingAccount, "TradingAccount.rpt", V::None, T::TradingAccount, F::DatesAndTaxNumbers, true},
    {S::CapitalAccount, "CapitalAccount.rpt", V::None, T::CapitalAccount, F::Dates, true},
};

QString day(const QDate& d) { return Dates::formatDdMmmYy(d); }

void setTrialBalanceFields(Report& r, const BuiltStatement& s)
{
    r.SetFormula(9, FormatAmountText(QVariant::fromValue(s.debitTotal)));
    r.SetFormula(10, FormatAmountText(QVariant::fromValue(s.creditTotal)));
    switch (s.mode) {
    case TrialBalanceMode::Opening: r.SetFormula(11, QStringLiteral("Opening Balance On ") + day(s.from)); break;
    case TrialBalanceMode::Closing: r.SetFormula(11, QStringLiteral("Closing Balance On ") + day(s.to)); break;
    case TrialBalanceMode::Interval: r.SetFormula(11, day(s.from) + QStringLiteral(" - ") + day(s.to)); break;
    default: break; // the layout's own heading stands
    }
    r.SetFormula(12, s.openingDifference);
}

// None falls to default together with Both, so a print with no choice made carries both numbers.
QString taxNumbers(TaxNumberChoice choice)
{
    const AppState& a = App();
    switch (choice) {
    case TaxNumberChoice::Vat: return QStringLiteral("VAT No: ") + a.CompanySTN;
    case TaxNumberChoice::Pan: return QStringLiteral("PAN No:") + a.CompanyITN;
    default: return QStringLiteral("VAT No: ") + a.CompanySTN + QStringLiteral("     PAN No: ") + a.CompanyITN;
    }
}

} // namespace

const StatementPrintTraits& PrintTraits(StatementPrint print)
{
    for (const StatementPrintTraits& t : kPrints)
        if (t.print == print)
            return t;
    throw std::logic_error("no such statement print");
}

QString StatementPrintFile(StatementPrint print, const BuiltStatement& s)
{
    const StatementPrintTraits& t = PrintTraits(print);
    const QString file = QString::fromLatin1(t.file);
    // The vertical layout follows the flag stored at the build: a vertical build fills the D
    // columns only, so the file must match the rows rather than a setting changed since.
    switch (t.variant) {
    case V::DotMatrix: return ReportVariant(file, true);
    case V::Vertical: return s.vertical ? QStringLiteral("VBalanceSheet.rpt") : file;
    case V::None: break;
    }
    return file;
}

PrintResult PrintStatement(StatementPrint print, const BuiltStatement& s)
{
    // Both lookups run before RunPrintShown, so a statement missing from kPrints throws to the
    // caller.
    const StatementPrintTraits& t = PrintTraits(print);
    const QString file = StatementPrintFile(print, s);
    return RunPrintShown(file, [&] {
        Report& r = OpenPrintReport(file);
        // Only the rows of this statement's build; else the table stays
        // without rows and the statement prints empty.
        SetBuiltWorkTable(r, 1, s.rows, StatementReport(t.table));
        if (t.fields != F::None)
            SetCompanyHeading(r);
        switch (t.fields) {
        case F::None: break;
        case F::TrialBalance: setTrialBalanceFields(r, s); break;
        // Field 11 is written here, then the fall through adds the dates in 9 and 10, as for the
        // other dated statements.
        case F::DatesAndTaxNumbers: r.SetFormula(11, taxNumbers(s.taxNumbers)); [[fallthrough]];
        case F::Dates:
            r.SetFormula(9, day(s.from));
            r.SetFormula(10, day(s.to));
            break;
        }
        SetReportMargins(r);
        if (t.portrait)
            SetPortrait(r);
        ShowReport(r, true);
    });
}

} // namespace korvana
