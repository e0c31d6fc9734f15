/*
 * Carries a print from the choice of its layout to the viewer or the printer. The report opened
 * last, its name and the installed previewer live in function-local statics that the whole program
 * shares. A routine opens the report, fills it and calls ShowReport, which reads those statics, so
 * the open has to come first. RunPrint surrounds the steps and turns what they throw into a
 * PrintResult.
 */
#include "printframe.h"

#include "reportengine.h"
#include "core/appstate.h"
#include "platform/appfolder.h"
#include "platform/db/connection.h"
#include "platform/db/dataenvironment.h"
#include "platform/longwork.h"
#include "platform/messages.h"

#include <cmath>
#include <limits>

namespace korvana {

namespace {
ReportPreviewer& previewer()
{
    static ReportPreviewer p;
    return p;
}
} // namespace

std::shared_ptr<Report>& CurrentReport()
{
    static std::shared_ptr<Report> r;
    return r;
}

QString& ViewerReportName()
{
    static QString name;
    return name;
}

QString ReportVariant(const QString& name, bool hasDotMatrix, bool hasRoll)
{
    // The roll is tested first: with both settings at 1 and both variants present, "Bill.rpt"
    // becomes "RBill.rpt", not "dBill.rpt".
    if (hasRoll && App().PrintBillOnRoll == 1)
        return QStringLiteral("R") + name;
    if (hasDotMatrix && App().PrinterType == 1)
        return QStringLiteral("d") + name;
    return name;
}

Report& OpenPrintReport(const QString& fileName)
{
    // Opening comes before either static changes, so a file that fails to open leaves the earlier
    // report and name in step. The reference handed back is kept alive by CurrentReport(), whose
    // hold ends at the next open.
    std::shared_ptr<Report> r = ReportEngine().OpenReport(AppFolder::reportsDir() + u'/' + fileName, 1);
    CurrentReport() = std::move(r);
    ViewerReportName() = fileName;
    return *CurrentReport();
}

void SetCompanyHeading(Report& report)
{
    const AppState& a = App();
    // An entry's place plus one is its formula number, so reordering the array moves texts on the
    // printed heading.
    const QString values[] = {a.CompanyName,   a.CompanyAddress1, a.billoptional1,    a.billoptional2,
                              a.billoptional3, a.billoptional4,   a.CompanyAddress2, a.CompanyAddress3};
    for (int i = 0; i < 8; ++i)
        report.SetFormula(i + 1, values[i]);
}

int MarginTwips(double setting)
{
    const double r = std::nearbyint(setting); // the default rounding: halves to even
    // Checked before the cast, since converting NaN or a double beyond int's range is undefined. A
    // setting of -0.4 rounds to zero and passes; -0.6 becomes -1 and is refused.
    if (!std::isfinite(r) || r < 0 || r > 100000)
        throw ReportError(QStringLiteral("margin %1 is not a number of twips a page can hold").arg(setting));
    return int(r);
}

bool PrintsBuild(const WorkTableBuild& built, const QString& report)
{
    return built.report == report && DataEnv().holds(built);
}

bool SetBuiltWorkTable(Report& report, int n, const WorkTableBuild& built, const QString& reportName)
{
    if (!PrintsBuild(built, reportName))
        return false; // a table never given rows prints empty
    DataEnvironment& env = DataEnv();
    report.SetWorkTable(n, env.Connection1(), env.workTable(built.table));
    return true;
}

void SetReportMargins(Report& report)
{
    const AppState& a = App();
    report.LeftMargin = MarginTwips(a.vexLeftMargin);
    report.RightMargin = MarginTwips(a.vexRightMargin);
    report.TopMargin = MarginTwips(a.vexTopMargin);
    report.BottomMargin = MarginTwips(a.vexBottomMargin);
}

void ShowReport(Report& report, bool preview, std::int32_t* pageCounter)
{
    NoteOutputBegun();
    // The current report goes to the previewer with its real owner, so a viewer can keep it alive.
    // Any other report goes as a pointer without an owner, and its caller must keep it until the
    // viewer is done.
    std::shared_ptr<Report> shared = CurrentReport();
    if (shared.get() != &report)
        shared = std::shared_ptr<Report>(std::shared_ptr<Report>{}, &report); // not owned here
    // Without a printer a print meant for it is shown instead, where it can
    // be exported as PDF, rather than refused.
    if (!preview && !CanPrintDirectly())
        preview = true;
    if (preview) {
        if (!previewer())
            throw ReportError(QStringLiteral("the report viewer is not available"));
        previewer()(shared, ViewerReportName());
        return;
    }
    report.PrintOut();
    if (pageCounter) {
        // Added in 64 bits so the sum cannot overflow: 2147483640 and 10 pages give 2147483647.
        const qint64 sum = qint64(*pageCounter) + report.PrintingStatusNumberOfPages();
        *pageCounter = std::int32_t(std::min<qint64>(sum, std::numeric_limits<std::int32_t>::max()));
    }
}

PrintResult PreviewTableList(const QString& name, const QStringList& tables)
{
    const QString file = ReportVariant(name, true);
    return RunPrintShown(file, [&] {
        std::vector<Recordset*> rows;
        for (const QString& table : tables)
            rows.push_back(&DataEnv().table(table));
        Report& r = OpenPrintReport(file);
        for (size_t i = 0; i < rows.size(); ++i)
            r.SetDataSource(int(i) + 1, *rows[i]);
        SetCompanyHeading(r);
        SetReportMargins(r);
        ShowReport(r, true);
    });
}

QString PrintResult::message() const
{
    if (ok || left)
        return {};
    return QStringLiteral("Cannot print \"%1\": %2.").arg(file, reason);
}

PrintResult RunPrint(const QString& file, const std::function<void()>& steps)
{
    PrintResult r;
    r.file = file;
    try {
        // An exception leaves `steps` at once. The failure handlers only collect the reason and
        // share the tail below, while WorkLeft returns early with `left` set, which keeps
        // message() empty.
        steps();
        return r;
    } catch (const WorkLeft&) {
        r.ok = false;
        r.left = true;
        return r;
    } catch (const ReportError& e) {
        r.reason = e.text();
    } catch (const DbError& e) {
        r.reason = e.text();
    } catch (const std::exception& e) {
        r.reason = QString::fromUtf8(e.what());
    }
    r.ok = false;
    // message() adds its own full stop, so "disk full." is cut to "disk full" here and does not
    // end in two.
    while (r.reason.endsWith(u'.'))
        r.reason.chop(1);
    return r;
}

void ShowPrintFailure(const PrintResult& result)
{
    if (!result.ok && !result.left)
        Messages::error(result.message());
}

PrintResult RunPrintShown(const QString& file, const std::function<void()>& steps)
{
    const PrintResult result = RunPrint(file, steps);
    ShowPrintFailure(result);
    return result;
}

void SetReportPreviewer(ReportPreviewer p) { previewer() = std::move(p); }

ReportPreviewer InstalledReportPreviewer() { return previewer(); }

} // namespace korvana
