/*
 * Stands in for the report previewer and copies what each report holds into plain records that can
 * be looked up by name, ignoring case. The constructor installs a callback to present(), which
 * appends one record per call; the destructor puts back the previewer found at construction, so
 * nested presenters must be destroyed in reverse order.
 */
#include "reportpresenter.h"

#include "printframe.h"

#include <QDir>

namespace korvana {

QVariantList PresentedTable::column(QStringView name) const
{
    QVariantList out;
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0) {
            for (const auto& row : rows)
                out << row[size_t(i)];
            // Only the first column of that name counts; a later duplicate is ignored.
            break;
        }
    return out;
}

QString PresentedReport::formula(int n) const
{
    // Field numbers start at 1: n = 1 reads formulas[0], while 0 or size + 1 gives a null string.
    if (n < 1 || n > int(formulas.size()))
        return {};
    return formulas[size_t(n - 1)].text;
}

QString PresentedReport::formula(const QString& name) const
{
    for (const FormulaField& f : formulas)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return f.text;
    return {};
}

// Tells a formula whose text is empty from one that is absent, which formula() alone may not.
bool PresentedReport::hasFormula(const QString& name) const
{
    for (const FormulaField& f : formulas)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The pointer leads into `tables`, so it is valid only while this record and that vector stay
// unchanged.
const PresentedTable* PresentedReport::table(const QString& name) const
{
    for (const PresentedTable& t : tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

RecordingReportPresenter::RecordingReportPresenter(QString pdfFolder)
    : pdfFolder_(std::move(pdfFolder)), previous_(InstalledReportPreviewer())
{
    SetReportPreviewer([this](const std::shared_ptr<Report>& report, const QString& name) { present(report, name); });
}

RecordingReportPresenter::~RecordingReportPresenter() { SetReportPreviewer(previous_); }

// PDF numbering follows the record count, so it starts from 1 again after this.
void RecordingReportPresenter::clear()
{
    reports_.clear();
    last_.reset();
}

void RecordingReportPresenter::present(const std::shared_ptr<Report>& report, const QString& name)
{
    PresentedReport r;
    r.reportName = name;
    r.fileName = report->fileName();
    for (int i = 0; i < report->tableCount(); ++i) {
        const ReportTable& t = report->tableAt(i);
        PresentedTable pt;
        pt.name = t.name;
        if (t.data) {
            pt.given = true;
            pt.columns = t.data->columns();
            // Rows are read to the end now, so the record needs no cursor later.
            for (auto cursor = t.data->open(); cursor->next();)
                pt.rows.push_back(cursor->row());
        }
        r.tables.push_back(std::move(pt));
    }
    for (int n = 1; n <= report->formulaCount(); ++n)
        r.formulas.push_back(report->FormulaFields(n));
    r.leftMargin = report->LeftMargin;
    r.rightMargin = report->RightMargin;
    r.topMargin = report->TopMargin;
    r.bottomMargin = report->BottomMargin;
    if (!pdfFolder_.isEmpty()) {
        // The record is not yet appended, hence the + 1: with two already held, "Interest.rpt"
        // becomes "3-Interest.rpt.pdf".
        r.pdf = QDir(pdfFolder_).filePath(QStringLiteral("%1-%2.pdf").arg(reports_.size() + 1).arg(name));
        report->ExportPdf(r.pdf);
    }
    reports_.push_back(std::move(r));
    // Shared ownership keeps the report alive until the next one or clear().
    last_ = report;
}

} // namespace korvana
