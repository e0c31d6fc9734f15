#pragma once
// The steps the VAT returns' prints share.
#include "platform/db/dataenvironment.h"
#include "printing/report.h"

#include <QDate>
#include <QString>
#include <functional>

namespace korvana {

// The company values and the period a party return heads its page with:
// formula fields 1 to 8 as every report file has them, 9 and 10 the two
// dates ("dd-MMM-yy"), "CST" the company's sales-tax number.
void SetPartyReturnFormulas(Report& r, const QDate& from, const QDate& to);

// Runs a print's steps; a failure comes back as one ReportError naming the
// report file, in the words every print's failure is said in.
void RunReturnPrint(const QString& file, const std::function<void()>& steps);

} // namespace korvana

namespace korvana {

// The work table ReportTemplate is shared by many reports; a return that
// fills it stamps its build, and its print binds the table only while it
// still holds that build's rows (no other report has refilled it since, on
// the same company), else no rows: a print never shows another report's rows.
QString FreshReportTemplate();                 // emptied, its name
WorkTableBuild StampReportTemplate(const char* report, const QDate& from, const QDate& to);
void BindReportTemplate(Report& r, const WorkTableBuild& built, const char* report);

} // namespace korvana
