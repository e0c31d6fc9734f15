#pragma once
// The interest reports: a finished run's stored rows in its report file,
// with the company heading, the option lines and the run's own texts, handed
// to the report viewer. The files and what they are given:
//
//   Interest.rpt   a ledger's product method: table 1 the periods (Interest),
//                  table 2 their rows (InterestDetail); formula fields 5 and 6
//                  the option lines, 7 the company, 8-10 its address, 11 the
//                  rate, 12 the grace, 13 the range, 14 the account; "Balance"
//                  the ledger's balance by transaction date before To, with
//                  its two decimals as every printed amount ("96065.00")
//   mInterest.rpt  the same for a manual-interest account, without "Balance"
//   CInterest.rpt  the bill-wise settlement of either book: table 1 its rows
//                  (CInterest); formula fields 2 and 1 the option lines, 3 the
//                  company, 4-6 its address, 9 the rate, 10 the grace, 8 the
//                  range, 7 the account
//
// Every text prints exactly as stored or typed, apostrophes and all.
#include "interest.h"

#include <QString>
#include <vector>

namespace korvana {

class Connection;

// The texts of a run's report besides its rows.
struct InterestReportTexts {
    QString accountName; // as shown in the window
    QString rate;        // as typed
    double graceDays = 0;
    QString graceOn;     // as chosen
};

// The report file of a run.
QString InterestReportFile(InterestBook book, InterestMethod method);

// A formula field's text, set by position (from 1) or by name.
struct InterestFormulaText {
    int position = 0; // 0: by name
    QString name;
    QString text;
};
// The texts a run's report is given, in the order they are set.
std::vector<InterestFormulaText> InterestFormulaTexts(Connection& c, const InterestParameters& p,
                                                      const InterestReportTexts& t);

// Opens the run's report file, gives it the rows the run stored (in the order
// written), its texts and the margin settings, and shows it; returns when the
// viewer is closed. Throws ReportError (a missing or unreadable file, a table
// or formula field it lacks, no viewer) or DbError.
void PrintInterest(Connection& c, const InterestParameters& p, const InterestReportTexts& t);

} // namespace korvana
