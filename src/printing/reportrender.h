#pragma once
// Inside the engine: a report laid out into pages of draw items (twips, page
// coordinates), then painted. Preview, print-out, PDF and the page count all
// come from the same layout, so they always agree.
#include "report.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <vector>

class QPainter;

namespace korvana {

struct DrawItem {
    enum Type : quint8 { Text, PageText, Line, Box, Picture };
    Type type = Text;
    Special special = Special::PageNumber; // PageText: which page text
    int font = -1;                         // index into ReportLayout::fonts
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

struct ReportLayout {
    std::vector<QFont> fonts;
    std::vector<QImage> images;
    std::vector<ReportPage> pages;
};

// Throws ReportError when a field names a column its rows lack or a picture is missing.
ReportLayout layOutReport(const Report& report);
// Paints one page; the painter is in twips.
void paintReportPage(QPainter& painter, const ReportLayout& layout, int pageIndex);

// The text of a value the way field objects print it.
QString formatReportValue(const QVariant& v, const ReportObject& o);

} // namespace korvana
