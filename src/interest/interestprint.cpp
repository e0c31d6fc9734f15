/*
 * Fills a report file from the tables a finished run has written and shows it. PrintInterest picks
 * the file, binds the stored rows and sets the texts built by InterestFormulaTexts. The rows are
 * read from the database, not passed in, and each run replaces the earlier ones, so it must follow
 * a stored run of the same method and account.
 */
#include "interestprint.h"

#include "core/appstate.h"
#include "core/dates.h"
#include "platform/db/connection.h"
#include "posting/balances.h"
#include "printing/printframe.h"

namespace korvana {

namespace {

// The rows of a stored table in the order the run wrote them, read by the
// report as it lays its pages out.
ReportQuery storedRows(Connection& c, const char* sql) { return ReportQuery{&c, QString::fromLatin1(sql), {}, {}}; }

} // namespace

QString InterestReportFile(InterestBook book, InterestMethod method)
{
    // Tested first because the bill-wise report serves both books.
    if (method == InterestMethod::Cross)
        return QStringLiteral("CInterest.rpt");
    return book == InterestBook::Manual ? QStringLiteral("mInterest.rpt") : QStringLiteral("Interest.rpt");
}

std::vector<InterestFormulaText> InterestFormulaTexts(Connection& c, const InterestParameters& p,
                                                      const InterestReportTexts& t)
{
    const AppState& a = App();
    const QString rate = QStringLiteral("Rate ") + t.rate + u'%';
    // Format 'g' drops trailing zeros: 10 prints as "10" and 2.5 as "2.5".
    const QString grace = QStringLiteral("Grace %1 On %2").arg(QString::number(t.graceDays, 'g', 15), t.graceOn);
    const QString range = Dates::formatDdMmmYyyy(p.from) + QStringLiteral(" TO ") + Dates::formatDdMmmYyyy(p.to);
    // Field numbers belong to the report file, so this list and the one below cannot share
    // positions: the range is field 8 here and 13 there.
    if (p.method == InterestMethod::Cross)
        return {{2, {}, a.billoptional1}, {1, {}, a.billoptional2},   {3, {}, a.CompanyName},
                {4, {}, a.CompanyAddress1}, {5, {}, a.CompanyAddress2}, {6, {}, a.CompanyAddress3},
                {9, {}, rate},             {10, {}, grace},            {8, {}, range},
                {7, {}, t.accountName}};
    std::vector<InterestFormulaText> out = {
        {5, {}, a.billoptional1},   {6, {}, a.billoptional2},   {7, {}, a.CompanyName},
        {8, {}, a.CompanyAddress1}, {9, {}, a.CompanyAddress2}, {10, {}, a.CompanyAddress3},
        {11, {}, rate},             {12, {}, grace},            {13, {}, range},
        {14, {}, t.accountName}};
    if (p.account.book == InterestBook::Ledger) {
        // By transaction date, up to the day before To, as the book has always printed it.
        const Currency balance = LedgerBalanceBefore(c, p.account.id, p.to);
        // Position 0 makes PrintInterest set this field by its name.
        out.push_back({0, QStringLiteral("Balance"), balance.toString2()});
    }
    return out;
}

void PrintInterest(Connection& c, const InterestParameters& p, const InterestReportTexts& t)
{
    const QString file = InterestReportFile(p.account.book, p.method);
    Report& report = OpenPrintReport(file);
    if (p.method == InterestMethod::Cross) {
        // The run empties the table and inserts in its own order, so rowid gives that order back;
        // without it SQL promises none.
        report.SetDataSource(1, storedRows(c, "SELECT * FROM \"CInterest\" ORDER BY rowid"));
    } else {
        report.SetDataSource(1, storedRows(c, "SELECT * FROM \"Interest\" ORDER BY rowid"));
        report.SetDataSource(2, storedRows(c, "SELECT * FROM \"InterestDetail\" ORDER BY rowid"));
    }
    // For a ledger's product report this also reads the balance from the database, so a DbError
    // can end the print before anything is shown.
    for (const InterestFormulaText& f : InterestFormulaTexts(c, p, t)) {
        if (f.position > 0)
            report.SetFormula(f.position, f.text);
        else
            report.SetFormula(f.name, f.text);
    }
    SetReportMargins(report);
    ShowReport(report, true);
}

} // namespace korvana
