#pragma once
// A report presenter that records instead of showing: each report handed to
// the preview is written down as the viewer would have been given it (its
// report name, every table's rows, every formula text, the margins) and the
// call returns at once, so a window's whole road can run unattended. It can
// also write each report to a PDF, to read the pages back.
#include "report.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace korvana {

// One table of a presented report as it stood when presented.
struct PresentedTable {
    QString name;
    bool given = false; // false: the print gave the table no rows at all
    QStringList columns;
    std::vector<std::vector<QVariant>> rows;
    // The column's values in row order; empty when there is no such column.
    QVariantList column(QStringView name) const;
};

// One report as the presenter was given it.
struct PresentedReport {
    QString reportName; // the viewer's report name ("Interest.rpt")
    QString fileName;   // the layout file the report came from
    std::vector<PresentedTable> tables;        // in the report's order (table 1 first)
    std::vector<FormulaField> formulas;        // in the report's order (field 1 first)
    int leftMargin = 0, rightMargin = 0, topMargin = 0, bottomMargin = 0; // twips
    QString pdf;                               // the PDF written ("" when none was asked for)

    // Formula field n (from 1) or by name; a null text when there is none.
    QString formula(int n) const;
    QString formula(const QString& name) const;
    bool hasFormula(const QString& name) const;
    // The table of that name (case-insensitive); null when there is none.
    const PresentedTable* table(const QString& name) const;
};

class RecordingReportPresenter {
public:
    // Installs itself as the presenter until it is destroyed, when the
    // presenter before it is back. With `pdfFolder`, every report is also
    // written there as "<n>-<report name>.pdf" (n counts from 1).
    explicit RecordingReportPresenter(QString pdfFolder = {});
    ~RecordingReportPresenter();
    RecordingReportPresenter(const RecordingReportPresenter&) = delete;
    RecordingReportPresenter& operator=(const RecordingReportPresenter&) = delete;

    const std::vector<PresentedReport>& reports() const { return reports_; }
    // The last report object presented (null before the first).
    const std::shared_ptr<Report>& lastReport() const { return last_; }
    void clear();

private:
    void present(const std::shared_ptr<Report>& report, const QString& name);

    QString pdfFolder_;
    std::vector<PresentedReport> reports_;
    std::shared_ptr<Report> last_;
    std::function<void(const std::shared_ptr<Report>&, const QString&)> previous_;
};

} // namespace korvana
