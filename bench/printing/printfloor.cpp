/*
 * Lays a report out once and then paints the result with QPainter alone. resolvedLayout turns the
 * page number items into ordinary texts, which has to wait until the layout is done because each
 * needs the total number of pages. drawLayout paints texts and lines and skips other items, so a
 * layout that has not been through resolvedLayout would come out without its page numbers.
 */
#include "printfloor.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace korvana::bench {

ReportLayout resolvedLayout(const Report& report)
{
    ReportLayout layout = layOutReport(report);
    const int total = int(layout.pages.size());
    for (int p = 0; p < total; ++p)
        for (DrawItem& it : layout.pages[size_t(p)].items)
            if (it.type == DrawItem::PageText) {
                it.type = DrawItem::Text;
                it.text = QStringLiteral("Page %1 of %2").arg(p + 1).arg(total);
            }
    return layout;
}

void drawLayout(const ReportLayout& layout, const QString& path)
{
    QPdfWriter printer(path);
    printer.setResolution(1200);
    printer.setCreator(QStringLiteral("Korvana"));
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter(&printer);
    // At 1200 dots to the inch this is 1200 / 1440 = 0.833, so a place of 720 units falls on dot
    // 600.
    const double scale = painter.device()->logicalDpiX() / 1440.0;
    for (size_t p = 0; p < layout.pages.size(); ++p) {
        if (p > 0)
            printer.newPage();
        painter.save();
        painter.scale(scale, scale);
        painter.setPen(QPen(Qt::black, 0));
        // Reset for each page, because restore() below also drops the font set on the page before.
        int font = -1;
        for (const DrawItem& it : layout.pages[p].items) {
            if (it.type == DrawItem::Line) {
                painter.setPen(QPen(Qt::black, it.pen));
                painter.drawLine(it.rect.topLeft(), it.rect.bottomRight());
                painter.setPen(QPen(Qt::black, 0));
                continue;
            }
            if (it.type != DrawItem::Text)
                continue;
            if (it.font != font) {
                painter.setFont(layout.fonts[size_t(it.font)]);
                font = it.font;
            }
            if (!it.text.isEmpty())
                painter.drawText(it.rect, it.flags, it.text);
        }
        painter.restore();
    }
}

} // namespace korvana::bench
