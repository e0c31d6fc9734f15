#pragma once
// Built-in data reports: a layout made in code, not read from a file, over a
// parent-child result. The result is one record set of child rows in parent
// order, each row carrying the columns of its parents (what a parent-child
// command's builder fills); every parent level is one group band, whose
// header shows the parent's columns and whose footer sums the child columns
// marked for it.
#include "printframe.h"
#include "report.h"

#include <QList>
#include <functional>
#include <memory>

namespace korvana {

class Recordset;

struct DataReportColumn {
    QString column;           // a column of the result
    QString caption;          // its heading in the page header
    int width = 1440;         // twips
    HAlign align = HAlign::Left;
    QString format;           // as a field object's "format" ("amount", "money", ...)
    bool sum = false;         // details: summed in every group footer and at the end
    int left = -1;            // twips from the left margin; -1: after the column before it
    QString dateFormat;       // as a field object's "dateFormat"
};

// A column at `left` twips, `width` wide.
inline DataReportColumn ReportColumn(const char* name, const char* caption, int left, int width,
                                     HAlign align = HAlign::Left)
{
    DataReportColumn c;
    c.column = QString::fromLatin1(name);
    c.caption = QString::fromLatin1(caption);
    c.left = left;
    c.width = width;
    c.align = align;
    return c;
}

struct DataReportLevel {
    QString keyColumn;               // a new value starts a new group of this level
    QList<DataReportColumn> header;  // the parent's own columns, side by side
    QString footerCaption;           // before the sums ("" no footer band)
    bool ruleBelow = false;          // a line under the group's heading
};

struct DataReportDef {
    QString name;                    // the report's name ("rptDailySale")
    QString title;                   // printed under the company name
    QString subtitle;                // printed under the title ("" none): the period, say
    bool companyName = true;         // the company's name above the title
    int paperSize = 9;
    int orientation = 1;
    QList<DataReportLevel> levels;   // outermost first
    QList<DataReportColumn> details; // the child rows' columns
    QString totalCaption = QStringLiteral("Grand Total"); // "" no report total
    // Changes to the layout once it is built (a font, a margin, a sum's format).
    std::function<void(Report&)> finish;
};

// The layout: report header (formula fields "CompanyName", "Title" and
// "Subtitle"), page header with the captions of the detail columns and of
// the levels' columns that have one, one group header and footer per level,
// details, report total, and a page footer with "Page N of M". Table 1 is
// "Data". Throws ReportError when a level or column has no name.
std::unique_ptr<Report> BuildDataReport(const DataReportDef& def);
// The layout bound to the result's rows, with the company name, title and
// subtitle set.
std::unique_ptr<Report> OpenDataReport(const DataReportDef& def, const Recordset& rows);
// The same over rows read when the report is laid out (a paged list's rows).
std::unique_ptr<Report> OpenDataReport(const DataReportDef& def, std::shared_ptr<const ReportData> rows);

// Shows a data report over `rows` as the report viewer's preview (`preview`)
// or prints it after the printer dialog, all pages; the report becomes the
// current report under its name. A failure is shown and comes back as in
// printframe.h; a cancelled dialog prints nothing and is no failure.
PrintResult ShowDataReport(const DataReportDef& def, std::shared_ptr<const ReportData> rows, bool preview,
                           QWidget* parent = nullptr);
// The same over the visible rows of a record set (a named command's last
// run), copied into the report; a closed record set is a failure.
PrintResult ShowDataReport(const DataReportDef& def, const Recordset& rows, bool preview, QWidget* parent = nullptr);

} // namespace korvana
