#pragma once
// The interest windows' OK, without a window: the parameters as the controls
// hold them, the checks made of them before a run (in their order, each with
// its message, where it is shown and where the focus goes), the run, and the
// report handed to the viewer. One parameter form, two account sources: the
// ledger window (a list of ledgers, dates typed "dd/MM/yy") and the
// manual-interest window (the book's account, date pickers) fill the same
// form and meet the same checks, each with its own few differences.
//
// The product method ("Normal") reports a refused parameter in the main
// window's status line, except a date that is no date (a box); the bill-wise
// run ("Cross") in boxes, except To before From (the status line for a
// ledger, a box for a manual account). Anything else that stops a run is a
// failure the window shows in the "OS Error" box.
#include "interest.h"
#include "interestruns.h"

#include <QDate>
#include <QString>
#include <cstdint>

namespace korvana {

class Connection;

inline const QString kInterestSelectNameMessage = QStringLiteral("Select Name from List");
inline const QString kInterestRateMessage = QStringLiteral("Rate can't be zero");
inline const QString kInterestSelectPeriodMessage = QStringLiteral("Select Period From List");
inline const QString kInterestGraceMessage = QStringLiteral("Grace Days is not Numeric");
// A rate holding a comma or a second decimal point: "The Rate "1,5" cannot
// be read: write it with one decimal point and no commas, as 1.5."
QString InterestRateTextMessage(const QString& rate);
// The failure box: its title and its text before the cause.
inline const QString kInterestErrorTitle = QStringLiteral("OS Error");
inline const QString kInterestErrorText = QStringLiteral("Operating System Error!");
// The failure box's text for a cause.
QString InterestErrorMessage(const QString& cause);

// The entries of the windows' lists, in their order.
QStringList InterestPeriodEntries();   // "Simple Interest" ... "One Year" (positions = CompoundingPeriod)
QStringList InterestGraceOnEntries();  // "Dr", "Cr", "Both"
QStringList InterestYearEntries();     // "360", "365"
QStringList InterestTypeEntries();     // "Normal", "Cross" (positions = InterestMethod)

// A ledger the interest window offers: every ledger but 1, 2 and 3, by name
// (case-insensitive), each with its id.
struct InterestLedgerChoice {
    std::int32_t id = 0;
    QString name;
};
std::vector<InterestLedgerChoice> InterestLedgerChoices(Connection& c); // throws DbError

// What the controls hold when OK is pressed.
struct InterestForm {
    // Ledger: the ledger window, whose list may have no entry chosen and whose
    // dates are typed; Manual: the manual-interest window, whose account is
    // fixed by its opener and whose dates are picked.
    InterestBook book = InterestBook::Ledger;
    bool accountChosen = false; // ledger window: an entry of the list is chosen
    std::int32_t accountId = -1; // the chosen entry's Ledger_ID, or the manual account's ID
    QString accountName;         // as shown: the list's text, or the name label's
    QString fromText, toText;    // ledger window: the date boxes' texts
    QDate fromPicked, toPicked;  // manual window: the pickers' dates
    QString rate;
    int period = -1;             // the period list's position; -1 when none is chosen
    QString grace;
    QString graceOn = QStringLiteral("Dr");
    QString days = QStringLiteral("360");
    int method = 0;              // the item data of the chosen interest type
};

// Where a check sends the focus.
enum class InterestField {
    Stays,   // where it is
    Account, // the ledger list
    Rate,
    Period,
};

enum class InterestMessagePlace { Box, StatusLine };

struct InterestFormCheck {
    enum class Outcome {
        Ready,   // every check passed: `parameters` are the run's
        Refused, // `message` is shown at `place`, the focus goes to `focus`
        Failed,  // a value no run can take (a rate that is no number): `message` is the cause
    };
    Outcome outcome = Outcome::Refused;
    QString message;
    InterestMessagePlace place = InterestMessagePlace::Box;
    InterestField focus = InterestField::Stays;
    // The year length chosen: what DaysInYear becomes before any check.
    double daysInYear = 360;
    // The grace box was empty and now reads "0" (the checks reached it).
    bool graceFilled = false;
    InterestParameters parameters;
};

// The checks of one OK, in their order; the first that fails decides.
InterestFormCheck CheckInterestForm(const InterestForm& f);

// What one OK came to.
struct InterestRequestOutcome {
    InterestFormCheck check;
    InterestRunResult run;      // when the checks passed
    bool reported = false;      // the report was handed to the viewer (and closed again)
    // Not empty: the run stopped on this cause, which the window shows in
    // the failure box (the checks' own failure, the run's, the report's).
    QString failure;
};

// The whole OK: DaysInYear set from the form first, the checks, the run (its
// rows stored), and, when the run has something to report, its report file
// filled and handed to the report presenter; returns when the viewer is
// closed. A run refused for figures the books cannot keep comes back as a
// refusal of the rate (where the method shows its refusals, focus on the
// rate), with nothing written. Never throws.
InterestRequestOutcome RunInterestRequest(Connection& c, const InterestForm& f);

} // namespace korvana
