#pragma once
// Inside the engine: a report laid out into pages of draw items (twips, page
// coordinates), then painted. The layout reads each table's rows by a cursor
// and hands out one finished page at a time, so a print of any length holds
// a page or two in memory. Preview, print-out, PDF and the page count all
// come from the same layout, so they always agree.
#include "report.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <memory>
#include <vector>

class QPainter;

namespace korvana {

struct DrawItem {
    enum Type : quint8 { Text, PageText, Line, Box, Picture };
    Type type = Text;
    Special special = Special::PageNumber; // PageText: which page text
    int font = -1;                         // index into the fonts of the layout
    int flags = 0;                         // Qt alignment and wrapping flags
    int pen = 0;                           // Line, Box: pen width in twips
    int offset = 0;                        // PageText: added to page numbers
    QRectF rect;                           // Line: from top-left to bottom-right
    QString text;                          // Text; Picture: the image file
};

struct ReportPage {
    std::vector<DrawItem> items;
    int height = 0; // twips; 0: the paper's own (a roll's page ends after its last line)
};

// Lays a report out one page at a time. The report and the connections of
// its queries must stay as they are while the stream lives. Throws
// ReportError when a field names a column its rows lack or a picture is
// missing, DbError when a query fails.
class ReportPageStream {
public:
    explicit ReportPageStream(const Report& report);
    ~ReportPageStream();
    ReportPageStream(const ReportPageStream&) = delete;
    ReportPageStream& operator=(const ReportPageStream&) = delete;

    // Lays out the next page; false when the last page was handed out.
    bool next();
    // The page laid out by the last next(); its number is pagesDone().
    const ReportPage& page() const;
    ReportPage takePage();
    int pagesDone() const;
    // Fonts and pictures the pages handed out so far refer to.
    const std::vector<QFont>& fonts() const;
    const std::vector<QImage>& images() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// Whether the report prints its number of pages ("Page N of M", total pages).
bool reportNeedsPageTotal(const Report& report);
// The number of pages, by a layout that paints nothing.
int countReportPages(const Report& report);

// Paints one page; the painter is in twips. `totalPages` is needed only by a
// report that prints its page total.
void paintReportPage(QPainter& painter, const ReportPage& page, const std::vector<QFont>& fonts,
                     const std::vector<QImage>& images, int pageIndex, int totalPages);

// Every page at once, for comparisons in tests and benchmarks; a print never
// needs it.
struct ReportLayout {
    std::vector<QFont> fonts;
    std::vector<QImage> images;
    std::vector<ReportPage> pages;
};
ReportLayout layOutReport(const Report& report);
void paintReportPage(QPainter& painter, const ReportLayout& layout, int pageIndex);

// The text of a value the way field objects print it.
QString formatReportValue(const QVariant& v, const ReportObject& o);

} // namespace korvana
