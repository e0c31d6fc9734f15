/*
 * Takes an interest window's OK from the raw control values to a shown report. CheckInterestForm
 * turns the texts and list positions into InterestParameters, stopping at the first check that
 * fails. RunInterestRequest then puts the year length into the shared App() state, runs the
 * interest, which stores its rows, and prints from those rows. Refusals come back in `check` and
 * other stops in `failure`, so the caller can tell which kind of message to show.
 */
#include "interestform.h"

#include "interestprint.h"
#include "core/appstate.h"
#include "core/converters.h"
#include "core/dates.h"
#include "platform/db/connection.h"
#include "printing/printframe.h"

#include <algorithm>

namespace korvana {

QString InterestErrorMessage(const QString& cause) { return kInterestErrorText + u'\n' + cause; }

QString InterestRateTextMessage(const QString& rate)
{
    return QStringLiteral("The Rate \"%1\" cannot be read: write it with one decimal point and no commas, as 1.5.")
        .arg(rate.trimmed());
}

QStringList InterestPeriodEntries()
{
    // CheckInterestForm casts the chosen position straight to CompoundingPeriod, so a reordered
    // entry would run with another period than the one it names.
    return {QStringLiteral("Simple Interest"), QStringLiteral("One Month"), QStringLiteral("Three Month"),
            QStringLiteral("Six Month"), QStringLiteral("One Year")};
}
QStringList InterestGraceOnEntries() { return {QStringLiteral("Dr"), QStringLiteral("Cr"), QStringLiteral("Both")}; }
QStringList InterestYearEntries() { return {QStringLiteral("360"), QStringLiteral("365")}; }
QStringList InterestTypeEntries() { return {QStringLiteral("Normal"), QStringLiteral("Cross")}; }

std::vector<InterestLedgerChoice> InterestLedgerChoices(Connection& c)
{
    // 1, 2 and 3 are the cash, sales and purchase accounts the books keep for themselves.
    std::vector<InterestLedgerChoice> out;
    // Ledger_ID breaks ties, so ledgers whose names differ only in case keep a steady order.
    auto st = c.prepare(QStringLiteral(
        "SELECT Ledger_ID, Name FROM Ledger WHERE Ledger_ID NOT IN (1, 2, 3) ORDER BY Name COLLATE NOCASE, Ledger_ID"));
    st->bindAll({});
    while (st->step())
        out.push_back({std::int32_t(st->int64(0)), NullToText(st->value(1))});
    st->reset();
    return out;
}

namespace {

using Outcome = InterestFormCheck::Outcome;
using Place = InterestMessagePlace;

// Works on a copy of the check so far, so what is already in it, such as daysInYear or
// graceFilled, survives into the refusal.
InterestFormCheck refuse(InterestFormCheck c, const QString& message, Place place, InterestField focus)
{
    c.outcome = Outcome::Refused;
    c.message = message;
    c.place = place;
    c.focus = focus;
    return c;
}

} // namespace

InterestFormCheck CheckInterestForm(const InterestForm& f)
{
    // Any method value other than 0 is taken as the bill-wise run, here and in the parameters
    // below.
    const bool normal = f.method == int(InterestMethod::Normal);
    const bool ledger = f.book == InterestBook::Ledger;
    // Where this run shows a refusal: the product method in the status line,
    // the bill-wise run in a box.
    const Place usual = normal ? Place::StatusLine : Place::Box;

    InterestFormCheck c;
    // The year length is taken before anything is checked, so a refused run
    // changes it too.
    c.daysInYear = NumberFromText(f.days);
    c.outcome = Outcome::Refused;

    if (ledger && !f.accountChosen)
        return refuse(c, kInterestSelectNameMessage, usual, InterestField::Account);

    QDate from = f.fromPicked, to = f.toPicked;
    if (ledger) {
        const auto typedFrom = Dates::parseShortDate(f.fromText);
        const auto typedTo = Dates::parseShortDate(f.toText);
        // One unreadable date is enough to refuse, and the message names both texts' reason
        // through WhyNoDates. The box is used even for the product method.
        if (!typedFrom || !typedTo)
            return refuse(c, WithReason(kCheckDateMessage, WhyNoDates(f.fromText, f.toText)), Place::Box,
                          InterestField::Stays);
        from = *typedFrom;
        to = *typedTo;
    }
    // From equal to To passes; the product method then makes no period, while the bill-wise run
    // still reads that day's postings.
    if (to < from) {
        // A manual account's bill-wise run says it in a box like its other refusals.
        const Place place = normal || ledger ? Place::StatusLine : Place::Box;
        return refuse(c, kCheckDateMessage, place, InterestField::Stays);
    }

    if (f.rate.isEmpty())
        return refuse(c, kInterestRateMessage, usual, InterestField::Rate);
    // A comma would be read as a thousands separator ("1,5" as 15) while the
    // report prints the rate as typed: a rate is written with one decimal point.
    if (f.rate.contains(u',') || f.rate.count(u'.') > 1)
        return refuse(c, InterestRateTextMessage(f.rate), usual, InterestField::Rate);
    // Failed rather than Refused: `place` is left alone because RunInterestRequest hands this
    // message on as `failure`.
    if (!IsNumericValue(f.rate)) {
        c.outcome = Outcome::Failed;
        c.message = QStringLiteral("the rate \"%1\" is not a number").arg(f.rate);
        c.focus = ledger ? InterestField::Account : InterestField::Stays;
        return c;
    }
    const double rate = NumberFromText(f.rate);
    if (rate == 0)
        return refuse(c, kInterestRateMessage, usual, InterestField::Rate);

    // Only the product method needs a period; a bill-wise run goes on with -1, which the clamp
    // below turns into 0.
    if (normal && f.period < 0)
        return refuse(c, kInterestSelectPeriodMessage, Place::StatusLine, InterestField::Period);

    double grace = 0;
    // An empty box counts as 0 days and is no error, unlike a text that is not numeric.
    if (f.grace.isEmpty()) {
        c.graceFilled = true;
    } else if (!IsNumericValue(f.grace)) {
        return refuse(c, kInterestGraceMessage, usual, InterestField::Stays);
    } else {
        grace = LeadingNumber(f.grace);
    }

    InterestParameters& p = c.parameters;
    p.account = {f.book, f.accountId};
    p.from = from;
    p.to = to;
    p.rate = rate;
    // Keeps the cast within the named periods: -1 becomes Simple (0) and anything above 4 becomes
    // OneYear.
    p.period = CompoundingPeriod(std::clamp(f.period, 0, int(CompoundingPeriod::OneYear)));
    p.graceDays = grace;
    p.graceOn = GraceOnFromText(f.graceOn);
    // Only exactly 360 selects the 30-day-month count; every other number runs on calendar days
    // over 365.
    p.daysInYear = c.daysInYear == 360 ? YearDays::Days360 : YearDays::Days365;
    p.method = normal ? InterestMethod::Normal : InterestMethod::Cross;
    c.outcome = Outcome::Ready;
    c.message.clear();
    return c;
}

InterestRequestOutcome RunInterestRequest(Connection& c, const InterestForm& f)
{
    InterestRequestOutcome out;
    out.check = CheckInterestForm(f);
    App().DaysInYear = out.check.daysInYear;
    // A refusal leaves `failure` empty, since its text and place are already in `check`.
    if (out.check.outcome == InterestFormCheck::Outcome::Failed)
        out.failure = out.check.message;
    if (out.check.outcome != InterestFormCheck::Outcome::Ready)
        return out;

    out.run = RunInterest(c, out.check.parameters);
    if (out.run.outcome == InterestRunResult::Outcome::Refused) {
        // Figures the rate makes too large: refused as the rate's other refusals are.
        const bool normal = f.method == int(InterestMethod::Normal);
        // Overwrites the passed check, so the caller handles this like a refusal made before the
        // run; the parameters in it are kept.
        out.check = refuse(out.check, out.run.message, normal ? Place::StatusLine : Place::Box, InterestField::Rate);
        return out;
    }
    // What is left here is a run that stopped on an error, with its cause in the run's message.
    if (out.run.outcome != InterestRunResult::Outcome::Done) {
        out.failure = out.run.message;
        return out;
    }
    if (!out.run.hasReport())
        return out; // a bill-wise range without postings: nothing to show, nothing to say
    // The rate prints as typed, so 1.50 stays 1.50, but the grace days come from the checked
    // number, so an empty box prints as 0.
    InterestReportTexts texts;
    texts.accountName = f.accountName;
    texts.rate = f.rate;
    texts.graceDays = out.check.parameters.graceDays;
    texts.graceOn = f.graceOn;
    const InterestParameters& p = out.check.parameters;
    // The run has already committed its rows, so a print that fails leaves them stored; only
    // `reported` and `failure` show it.
    const PrintResult printed =
        RunPrint(InterestReportFile(p.account.book, p.method), [&] { PrintInterest(c, p, texts); });
    out.reported = printed.ok;
    if (!printed.ok)
        out.failure = printed.message();
    return out;
}

} // namespace korvana
