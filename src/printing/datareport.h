#pragma once
// Built-in data reports: a layout made in code, not read from a file, over a
// parent-child result. The result is one record set of child rows in parent
// order, each row carrying the columns of its parents (what a parent-child
// command's builder fills); every parent level is one group band, whose
// header shows the parent's columns and whose footer sums the child columns
// marked for it.
#include "report.h"

#include <QList>
#include <memory>

namespace korvana {

class Recordset;

struct DataReportColumn {
    QString column;           // a column of the result
    QString caption;          // its heading in the page header (details only)
    int width = 1440;         // twips
    HAlign align = HAlign::Left;
    QString format;           // as a field object's "format" ("amount", "money", ...)
    bool sum = false;         // details: summed in every group footer and at the end
};

struct DataReportLevel {
    QString keyColumn;               // a new value starts a new group of this level
    QList<DataReportColumn> header;  // the parent's own columns, side by side
    QString footerCaption;           // before the sums ("" no footer band)
};

struct DataReportDef {
    QString name;                    // the report's name ("rptDailySale")
    QString title;                   // printed under the company name
    int paperSize = 9;
    int orientation = 1;
    QList<DataReportLevel> levels;   // outermost first
    QList<DataReportColumn> details; // the child rows' columns
    QString totalCaption = QStringLiteral("Grand Total"); // "" no report total
};

// The layout: report header (formula fields "CompanyName" and "Title"), page
// header with the detail captions, one group header and footer per level,
// details, report total, and a page footer with "Page N of M". Table 1 is
// "Data". Throws ReportError when a level or column has no name.
std::unique_ptr<Report> BuildDataReport(const DataReportDef& def);
// The layout bound to the result's rows, with the company name and title set.
std::unique_ptr<Report> OpenDataReport(const DataReportDef& def, const Recordset& rows);

} // namespace korvana
