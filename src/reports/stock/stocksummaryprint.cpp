/*
 * Lays out the stock summary as a data report and shows or prints it. The result of a run supplies
 * the mode, which picks the report's name and its rows, and the dates for the subtitle. The rows
 * themselves come from the table the last run filled, so the result passed in should be that of
 * the last run.
 */
#include "stocksummaryprint.h"

#include "platform/db/dataenvironment.h"
#include "printing/datareport.h"
#include "printing/pagedrows.h"

namespace korvana {

namespace {
DataReportColumn column(const char* name, const char* caption, int left, int width, HAlign align = HAlign::Left,
                        bool sum = false, bool whole = false)
{
    DataReportColumn c = ReportColumn(name, caption, left, width, align);
    c.sum = sum;
    // Without `whole` the column keeps the format ReportColumn gave it.
    if (whole)
        c.format = QStringLiteral("number"); // no decimals, below
    return c;
}
} // namespace

DataReportDef StockSummaryReportDef(const StockSummaryResult& run)
{
    const bool asOn = run.mode == StockSummaryMode::AsOnDate;
    DataReportDef def;
    def.name = asOn ? QStringLiteral("rptStockSummary") : QStringLiteral("rptStockSummaryDate");
    def.title = QStringLiteral("Stock Summary");
    def.subtitle = StockSummaryDateText(run.from, run.to);
    def.totalCaption = QStringLiteral("Total");
    def.details = {column("Item_No", "ID", 0, 720),
                   column("Name", "Item", 864, 3400),
                   column("QIn", "Qty In", 4320, 900, HAlign::Right, true, true),
                   column("QOut", "Qty Out", 5328, 900, HAlign::Right, true, true),
                   column("Quantity", "Quantity", 6336, 1005, HAlign::Right, true),
                   column("Unit", "", 7488, 720),
                   column("Amount", "Amount", 8208, 1290, HAlign::Right, true, true)};
    // Adjusts the report by object name: "fld" plus the column name is the row's field, "sumTotal"
    // plus it the footer sum. A renamed column must be renamed in this list too.
    def.finish = [](Report& r) {
        r.LeftMargin = r.RightMargin = 720;
        r.TopMargin = r.BottomMargin = 1440;
        ReportObject& title = r.object(QStringLiteral("fmlTitle"));
        title.font.size = 14;
        title.font.bold = true;
        // Quantity is left out, as it is the one summed column not declared whole.
        for (const char* name : {"QIn", "QOut", "Amount"}) {
            r.object(QStringLiteral("fld") + QLatin1String(name)).decimals = 0;
            r.object(QStringLiteral("sumTotal") + QLatin1String(name)).format.clear(); // sums as they stand
        }
    };
    return def;
}

PrintResult ShowStockSummaryReport(const StockSummaryResult& run, bool preview, QWidget* parent)
{
    return ShowDataReport(StockSummaryReportDef(run),
                          PagedReportRows(DataEnv().Connection1(), StockSummaryPrintRows(run.mode)), preview, parent);
}

} // namespace korvana
