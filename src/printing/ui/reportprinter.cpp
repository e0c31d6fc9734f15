#include "reportprinter.h"

#include "printdialog.h"
#include "platform/db/dberror.h"
#include "printing/reportengine.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <limits>

namespace korvana {

namespace {
// Every page, or the page range the print dialog left on the printer.
int printOn(const Report& report, QPrinter& printer, int pageTotal)
{
    if (const QString refused = PrinterFileRefusal(printer); !refused.isEmpty())
        throw ReportError(refused);
    printer.setFullPage(true);
    int first = 0, last = std::numeric_limits<int>::max();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage() - 1;
        last = printer.toPage() - 1;
    }
    int pages = 0;
    try {
        // Drawn on a thread of its own; left, the job is aborted, and a
        // print to a file leaves no file.
        PrintOnPrinter(printer, [&] {
            pages = report.renderAsLongWork(printer, QStringLiteral("Printing the report"), first, last, pageTotal,
                                            [&printer] { printer.abort(); });
            return true;
        });
    } catch (const DbError& e) {
        throw ReportError(e.text());
    }
    return pages;
}

int printDirect(const Report& report, const QString& printerName)
{
    if (QPrinterInfo::availablePrinters().isEmpty())
        throw ReportError(QStringLiteral("no printer is installed"));
    QPrinter printer(QPrinter::HighResolution);
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    printer.setDocName(report.fileName());
    return printOn(report, printer, -1);
}

std::optional<int> printWithDialog(const Report& report, QString& printerName, QWidget* parent, int pageTotal)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    printer.setDocName(report.fileName());
    // The dialog offers the report's pages: counted first where not known.
    const int pages = pageTotal >= 0 ? pageTotal : report.pageCountAsLongWork();
    printer.setFromTo(1, pages);
    PrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    printerName = printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName() : printerName;
    return printOn(report, printer, pages);
}

bool printerAvailable() { return !QPrinterInfo::availablePrinters().isEmpty(); }
} // namespace

void InstallReportPrinter() { SetReportPrinter({printerAvailable, printDirect, printWithDialog}); }

} // namespace korvana
