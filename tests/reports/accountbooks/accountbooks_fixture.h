#pragma once
// Tests of the account books: the cash book's company (an opening cash of
// 100; on 10-Aug-26 a receipt, a payment and two journals; nothing on the
// 11th; on the 12th a payment that overdraws the cash) with direct prints
// caught one PDF a print, in the order printed.
#include "reports/cashbook/cashbook_fixture.h"
#include "printing/pdftools.h"

#include "printing/report.h"
#include "printing/reportengine.h"

#include <QPdfWriter>
#include <QTemporaryDir>

namespace korvana::testing {

// While it lives, every print straight to the printer is written to a PDF
// of its own ("<n>-<report file>.pdf"); `printed` lists them in order.
class PrintCatcher {
public:
    PrintCatcher() : previous_(InstalledReportPrinter())
    {
        ReportPrinter p;
        p.available = [] { return true; };
        p.print = [this](const Report& r, const QString&) {
            const QString path = dir_.filePath(QStringLiteral("%1-%2.pdf").arg(printed.size() + 1).arg(r.fileName()));
            QPdfWriter pdf(path);
            pdf.setResolution(1200);
            const int pages = r.render(pdf);
            printed << path;
            return pages;
        };
        SetReportPrinter(p);
    }
    ~PrintCatcher() { SetReportPrinter(previous_); }
    PrintCatcher(const PrintCatcher&) = delete;
    PrintCatcher& operator=(const PrintCatcher&) = delete;

    // Every printed page's lines, blanks squeezed, print after print.
    QList<QStringList> pages() const
    {
        QList<QStringList> out;
        for (const QString& pdf : printed)
            for (const QString& page : pdfPages(pdf))
                out << pdfLines(page);
        return out;
    }

    QStringList printed;

private:
    QTemporaryDir dir_;
    ReportPrinter previous_;
};

// The last number of a page's "Page N" footer, -1 when it has none.
inline int pageNumberOf(const QStringList& pageLines)
{
    for (auto it = pageLines.crbegin(); it != pageLines.crend(); ++it) {
        const auto m = QRegularExpression(QStringLiteral("\\bPage (-?\\d+)\\b")).match(*it);
        if (m.hasMatch())
            return m.captured(1).toInt();
    }
    return -1;
}

} // namespace korvana::testing
