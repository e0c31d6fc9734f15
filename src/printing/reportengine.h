#pragma once
// The report engine's application object: the one door through which report
// files are opened. Made once at start-up and kept until the program ends.
#include "report.h"

#include <functional>
#include <memory>
#include <optional>

namespace korvana {

class ReportApplication {
public:
    // Opens a report file (full path); option 1 is the only open mode there is.
    // Throws ReportError when the file is missing or is not a report layout.
    std::unique_ptr<Report> OpenReport(const QString& path, int option = 1) const;
};

// Makes the application object; called once by the start procedure. Nothing
// here can fail: the engine needs no outside component.
void InitReportEngine();
// The application object (made on first use when start-up has not made it).
ReportApplication& ReportEngine();

// Whether a print-out without a dialog has somewhere to go: an installed
// printer, or in tests the file below. Where it has not, the prints that
// would go straight to the printer show the preview instead, from which the
// report can be exported as PDF.
bool CanPrintDirectly();

// Tests: every print-out made without a dialog is written to this PDF file
// instead of going to a printer ("" sends print-outs to the printer again).
void SetDirectPrintFileForTests(const QString& pdfPath);
QString DirectPrintFileForTests();
// Tests: as if no printer were installed (and no file set above); false
// gives the machine's own printers back.
void SetNoPrinterForTests(bool none);

// Every print-out, preview and export tells here as it begins (a report
// shown or printed, a print dialog opened, a PDF written, a plain text
// printed), so that a test can tell a press that put something out from one
// that did not.
void NoteOutputBegun();
// Tests: how many have begun since the program started.
int OutputsBegunForTests();

// How print-outs reach a printer. The windows' side installs it at start-up
// (printing/ui/reportprinter.h); without it a report previews and exports
// PDF, and a print-out fails with "no printer is installed".
struct ReportPrinter {
    // Whether a printer is there to print on.
    std::function<bool()> available;
    // Every page on the named printer ("" the default), without a dialog;
    // returns the pages printed, throws ReportError when it cannot print.
    std::function<int(const Report& report, const QString& printerName)> print;
    // The print dialog over `parent` (the pages to print among its choices:
    // `pageTotal` when known, else counted first), then the print-out;
    // nothing when cancelled. `printerName` comes back as the printer chosen.
    std::function<std::optional<int>(const Report& report, QString& printerName, QWidget* parent, int pageTotal)> printWithDialog;
};
void SetReportPrinter(ReportPrinter printer);
const ReportPrinter& InstalledReportPrinter();

// Tests: every drawing of a report's pages as long work waits once it has
// drawn page `page` (from 1; 0 holds none) until released (0) or left.
void HoldDrawingAfterPageForTests(int page);
// Tests: whether a drawing waits where it is held now.
bool DrawingHeldForTests();
// Called by the drawing, on its thread, after each page it draws.
void DrawingPageDone(int page, const WorkProgress& progress);

} // namespace korvana
