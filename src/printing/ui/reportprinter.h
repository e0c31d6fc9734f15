#pragma once
// The report engine's printers (the report printer of reportengine.h): a
// print-out on the report's own printer without a dialog, or after the print
// dialog with its choice of pages. Installed once by main().
namespace korvana {

void InstallReportPrinter();

} // namespace korvana
