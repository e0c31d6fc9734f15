#include "reportengine.h"

#include <atomic>

namespace korvana {

namespace {
std::unique_ptr<ReportApplication>& engine()
{
    static std::unique_ptr<ReportApplication> e;
    return e;
}

QString& directPrintFile()
{
    static QString f;
    return f;
}

ReportPrinter& reportPrinter()
{
    static ReportPrinter p;
    return p;
}

bool& noPrinter()
{
    static bool none = false;
    return none;
}
} // namespace

std::unique_ptr<Report> ReportApplication::OpenReport(const QString& path, int option) const
{
    if (option != 1)
        throw ReportError(QStringLiteral("open option %1 is not supported").arg(option));
    return Report::load(path);
}

void InitReportEngine()
{
    if (!engine())
        engine() = std::make_unique<ReportApplication>();
}

ReportApplication& ReportEngine()
{
    InitReportEngine();
    return *engine();
}

namespace {
std::atomic<int> outputsBegun{0};
} // namespace

void NoteOutputBegun() { ++outputsBegun; }
int OutputsBegunForTests() { return outputsBegun; }

void SetDirectPrintFileForTests(const QString& pdfPath) { directPrintFile() = pdfPath; }
QString DirectPrintFileForTests() { return directPrintFile(); }
void SetNoPrinterForTests(bool none) { noPrinter() = none; }

bool CanPrintDirectly()
{
    if (noPrinter())
        return false;
    if (!directPrintFile().isEmpty())
        return true;
    const ReportPrinter& printer = reportPrinter();
    return printer.available && printer.available();
}

void SetReportPrinter(ReportPrinter printer) { reportPrinter() = std::move(printer); }
const ReportPrinter& InstalledReportPrinter() { return reportPrinter(); }

} // namespace korvana
