#pragma once
// The frame every print routine follows: get the rows, open the report file,
// hand it the rows, fill the company heading and its own formula fields, hide
// what the settings hide, set the margins and paper, then preview it in the
// report viewer or print it at once. The steps are here as functions; each
// routine calls them in this order inside RunPrint, which turns any failure
// into one result naming the report file and the reason.
#include "report.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

namespace korvana {

struct WorkTableBuild;

// -- program-wide state ------------------------------------------------------------
// The report opened last by any print routine; kept until the next open.
std::shared_ptr<Report>& CurrentReport();
// The viewer's report name: the file name (no folder) of the report opened last,
// set right after each open, also when the report is then printed at once.
QString& ViewerReportName();

// -- the steps --------------------------------------------------------------------
// Layout variants: `dotMatrix` gives "d" + name when the setting PrinterType is 1;
// `roll` gives "R" + name when PrintBillOnRoll is 1 (the roll layout wins over both).
QString ReportVariant(const QString& name, bool hasDotMatrix, bool hasRoll = false);
// Opens Reports/<fileName>, makes it the current report and names it for the viewer.
Report& OpenPrintReport(const QString& fileName);
// Formula fields 1 to 8: company name, address line 1, bill lines 1 to 4,
// address lines 2 and 3; every value as stored, quotes and all.
void SetCompanyHeading(Report& report);
// The four margin settings in whole twips (halves to the even neighbour).
void SetReportMargins(Report& report);
int MarginTwips(double setting);
inline void SetPortrait(Report& report) { report.setPaperOrientation(1); }
inline void SetPaperA4(Report& report) { report.setPaperSize(9); }

// A work table's rows reach a print only as the build its window made:
// whether `built` is a build of `report` whose rows its work table still
// holds (no build has refilled the table since, on the same opening of the
// company).
bool PrintsBuild(const WorkTableBuild& built, const QString& report);
// Table n of the report gets those rows; otherwise none, so a print of a
// table its window's build did not fill (nothing built yet, another report
// built into it since, another company) is an empty report under the
// window's own headings. Returns whether the rows were given.
bool SetBuiltWorkTable(Report& report, int n, const WorkTableBuild& built, const QString& reportName);

// Shows the report in the viewer (preview) and returns when it closes, or prints
// it at once without a dialog; with no printer installed it is shown instead.
// After a direct print the pages printed are added to `pageCounter` when one
// is given (it stops at the most it holds).
void ShowReport(Report& report, bool preview, std::int32_t* pageCounter = nullptr);

// -- failures ---------------------------------------------------------------------
struct PrintResult {
    bool ok = true;
    QString file;    // the report file the routine prints
    QString reason;  // why it failed
    bool left = false; // the user left its long work: nothing printed, nothing to tell
    // The one message the caller shows for a failure.
    QString message() const;
};
// Runs a routine's steps; a report, database or other failure ends them there
// (nothing is shown or printed after it) and comes back as the result, and so
// does the user's leaving the long work of a step (WorkLeft: `left`, with no
// message).
PrintResult RunPrint(const QString& file, const std::function<void()>& steps);
// Shows the message of a failed result (nothing for a success).
void ShowPrintFailure(const PrintResult& result);
// RunPrint, then the failure's message shown: the routines the windows call.
PrintResult RunPrintShown(const QString& file, const std::function<void()>& steps);

// A list of shared table record sets: Reports/<name> (its dot-matrix variant
// while PrinterType is 1) given the record sets of `tables` (tblGroup, ...)
// as its tables 1, 2, ... in their current order, the company heading and the
// margins, and previewed; a failure is shown and comes back.
PrintResult PreviewTableList(const QString& name, const QStringList& tables);

// -- the presenter ----------------------------------------------------------------
// Every preview goes to the one report presenter: the filled report and the
// viewer's report name. In the program it is the report viewer window (the
// main window's library installs it), which returns when the user closes it;
// tests put a recorder in its place (reportpresenter.h) that never blocks.
// A preview without an installed presenter fails.
using ReportPreviewer = std::function<void(const std::shared_ptr<Report>& report, const QString& reportName)>;
void SetReportPreviewer(ReportPreviewer previewer);
// The presenter installed now (empty: none), so that a stand-in can put it back.
ReportPreviewer InstalledReportPreviewer();

} // namespace korvana
