/*
 * Keeps the program-wide state of printing in function-local statics: the one application object
 * that opens reports, the installed printer callbacks, and the switches with which tests redirect
 * or refuse print-outs. Whether a direct print-out is possible is decided from those switches
 * first and from the installed printer last. A drawing thread and a test meet in DrawingHold: the
 * drawing reports each finished page there and waits while that page is the one held, until the
 * hold changes or the work is left.
 */
#include "reportengine.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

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
    // The no-printer switch outranks the PDF file, so a test may leave the file set and still get
    // a false here.
    if (noPrinter())
        return false;
    if (!directPrintFile().isEmpty())
        return true;
    const ReportPrinter& printer = reportPrinter();
    return printer.available && printer.available();
}

void SetReportPrinter(ReportPrinter printer) { reportPrinter() = std::move(printer); }
const ReportPrinter& InstalledReportPrinter() { return reportPrinter(); }

namespace {
struct DrawingHold {
    std::mutex mutex;
    std::condition_variable changed;
    int page = 0;
    bool waiting = false;
};

DrawingHold& drawingHold()
{
    static DrawingHold h;
    return h;
}
} // namespace

void HoldDrawingAfterPageForTests(int page)
{
    DrawingHold& h = drawingHold();
    {
        std::lock_guard<std::mutex> lock(h.mutex);
        h.page = page;
    }
    h.changed.notify_all();
}

bool DrawingHeldForTests()
{
    DrawingHold& h = drawingHold();
    std::lock_guard<std::mutex> lock(h.mutex);
    return h.waiting;
}

void DrawingPageDone(int page, const WorkProgress& progress)
{
    DrawingHold& h = drawingHold();
    std::unique_lock<std::mutex> lock(h.mutex);
    // Pages count from 1, so a hold of 0 matches no page.
    if (h.page != page)
        return;
    h.waiting = true;
    // A new hold wakes the wait at once, but leaving the work signals nothing here; the 5 ms
    // timeout is what lets left() be seen.
    while (h.page == page && !progress.left())
        h.changed.wait_for(lock, std::chrono::milliseconds(5));
    h.waiting = false;
}

} // namespace korvana
