/*
 * Prints rows that were built or queried beforehand; nothing here fills a work table or runs a
 * summary. Report files are opened, bound to their data, given any headings and shown inside a
 * RunPrintShown callback, while the built-in reports are described in a DataReportDef and go to
 * ShowDataReport. Analyses and daily summaries share the work table ReportTemplate, so their rows
 * travel with the stamp of their build.
 */
#include "analysisprints.h"

#include "core/appstate.h"
#include "core/dates.h"
#include "printing/datareport.h"
#include "printing/pagedrows.h"
#include "platform/db/dataenvironment.h"

namespace korvana {

// `rows` must already be open for the same book, ledger and days: the text and dates given here
// only fill the heading and filter nothing.
PrintResult PrintLedgerSummary(BillBook book, const QString& ledgerText, const QDate& from, const QDate& to,
                               const Recordset& rows)
{
    const QString file = book == BillBook::Purchase ? QStringLiteral("LedgerPurchaseSummary.rpt")
                                                    : QStringLiteral("LedgerSaleSummary.rpt");
    return RunPrintShown(file, [&] {
        Report& r = OpenPrintReport(file);
        r.SetDataSource(1, rows);
        const AppState& a = App();
        r.SetFormula(QStringLiteral("CompanyName"), a.CompanyName);
        r.SetFormula(QStringLiteral("Address1"), a.CompanyAddress1);
        r.SetFormula(QStringLiteral("Address2"), a.CompanyAddress2);
        r.SetFormula(QStringLiteral("Address3"), a.CompanyAddress3);
        r.SetFormula(QStringLiteral("Ledger"), ledgerText);
        r.SetFormula(QStringLiteral("Date"),
                     Dates::formatDdMmmYyyy(from) + QStringLiteral(" TO ") + Dates::formatDdMmmYyyy(to));
        SetReportMargins(r);
        ShowReport(r, true);
    });
}

PrintResult ShowCollectionReport(const PagedQuerySpec& detailRows)
{
    const QString file = QStringLiteral("Ugrahi.rpt");
    return RunPrintShown(file, [&] {
        DataEnvironment& env = DataEnv();
        // SQLite temp tables are visible only to the connection that created them, so both tables
        // are read over this one.
        Connection& c = env.Connection1();
        const QString ugrahi = env.workTable(QStringLiteral("tblUgrahi"));
        Report& r = OpenPrintReport(file);
        r.SetWorkTable(1, c, ugrahi);
        r.Tables(2).data = PagedReportRows(c, detailRows);
        SetPortrait(r);
        ShowReport(r, true);
    });
}

PrintResult ShowAnalysisReport(AnalysisKind kind, const QString& period, const PagedQuerySpec& rows,
                               const WorkTableBuild& built, bool preview, QWidget* parent)
{
    const bool groups = kind == AnalysisKind::Group;
    DataReportDef def;
    def.name = groups ? QStringLiteral("rptGroupAnalysis") : QStringLiteral("rptLedgerAnalysis");
    def.title = groups ? QStringLiteral("Group Analysis") : QStringLiteral("Ledger Analysis");
    def.subtitle = period;
    def.totalCaption.clear();
    DataReportLevel parents;
    // Grouping by the parent's id keeps two ledgers of the same name apart. The heading takes
    // ParentName because Name is blank after a parent's first item row.
    parents.keyColumn = QStringLiteral("ParentKey");
    parents.header = {ReportColumn("ParentName", "Name", 0, 3000)};
    def.levels = {parents};
    def.details = {ReportColumn("Item", "Item", 3100, 3400), ReportColumn("Outward", "Outward", 6500, 2200, HAlign::Right),
                   ReportColumn("Inward", "Inward", 8800, 2200, HAlign::Right)};
    // The stamp ties the print to its build: if a daily summary has refilled ReportTemplate since,
    // this analysis prints no rows instead of the other report's.
    return ShowDataReport(def, BuiltReportRows(DataEnv().Connection1(), rows, built, AnalysisReport(kind)), preview, parent);
}

PrintResult ShowDailySummaryReport(BillBook book, const PagedQuerySpec& rows, const WorkTableBuild& built, bool preview,
                                   QWidget* parent)
{
    const bool purchase = book == BillBook::Purchase;
    DataReportDef def;
    def.name = purchase ? QStringLiteral("rpt_PurchaseDaily") : QStringLiteral("rpt_SaleDaily");
    def.title = purchase ? QStringLiteral("PURCHASE REPORT") : QStringLiteral("SALE REPORT");
    def.companyName = false;
    def.totalCaption.clear();
    DataReportColumn day = ReportColumn("Date1", "Date", 1000, 2600);
    day.dateFormat = QStringLiteral("d. MMMM yyyy");
    // The build inserts its rows by day, so a day's purchases arrive together as one group; sales
    // get no level and carry the day as a column.
    if (purchase) {
        DataReportLevel date;
        date.keyColumn = QStringLiteral("Date1");
        date.header = {day};
        date.ruleBelow = true;
        def.levels = {date};
        def.details = {ReportColumn("name", "Item", 3700, 4200), ReportColumn("TotalQuantity", "Quantity", 8000, 1800, HAlign::Right)};
    } else {
        def.details = {day, ReportColumn("name", "Item", 3700, 4200),
                       ReportColumn("TotalQuantity", "Quantity", 8000, 1800, HAlign::Right)};
    }
    return ShowDataReport(def, BuiltReportRows(DataEnv().Connection1(), rows, built, DailySummaryReport(book)), preview,
                          parent);
}

// The date and area name are only printed, so they must be those of the last RunAreaBalance, whose
// record set is read here.
PrintResult PrintAreaBalance(const QDate& asOn, const QString& areaName)
{
    const QString file = ReportVariant(QStringLiteral("ReportAreaBalance.rpt"), true);
    return RunPrintShown(file, [&] {
        const QString command = QStringLiteral("ReportAreaBalance");
        DataEnvironment& env = DataEnv();
        // The command is looked up first so that its record set is requested only once registered.
        // Throwing inside the callback lets RunPrintShown report the failure.
        if (!env.hasCommand(command) || !env.rs(command).isOpen())
            throw ReportError(QStringLiteral("the balances of the area have not been listed"));
        Report& r = OpenPrintReport(file);
        r.SetDataSource(1, env.rs(command));
        SetCompanyHeading(r);
        r.SetFormula(9, Dates::formatDdMmmYy(asOn));
        r.SetFormula(10, areaName);
        SetReportMargins(r);
        SetPortrait(r);
        ShowReport(r, true);
    });
}

} // namespace korvana
