// The interest windows' OK without a window: the checks of the parameter form
// for both books and both methods (message, place, focus, the year length
// set first, the empty grace filled), the request run end to end with the
// report handed to a recording presenter (report name, tables, formula texts
// by position and by name, margins), and the failures that end in the
// failure box with nothing shown.
#include "interest_fixture.h"

#include "core/appstate.h"
#include "core/workingdate.h" // beside interestruns.h (through interestform.h): one kCheckDateMessage
#include "interest/interestform.h"
#include "interest/interestprint.h"
#include "platform/appfolder.h"
#include "printing/printframe.h"
#include "printing/reportpresenter.h"
#include "support/refusals.h"

#include <QDir>
#include <QFile>
#include <functional>

namespace korvana::testing {
namespace {

QDate d(int y, int m, int day) { return QDate(y, m, day); }

using Outcome = InterestFormCheck::Outcome;
using Place = InterestMessagePlace;

// A form as the ledger window holds it after a user filled it in well.
InterestForm ledgerForm(int ledgerId, InterestMethod method)
{
    // Date texts are day, month and two-digit year, so 01/04/24 is 1 April 2024. Period and method
    // are held as plain ints; a period of -1 in the cases below means none is chosen. Grace is
    // left empty, and a check that gets through fills it and says so in graceFilled.
    InterestForm f;
    f.book = InterestBook::Ledger;
    f.accountChosen = true;
    f.accountId = ledgerId;
    f.accountName = QStringLiteral("Kapoor & Sons");
    f.fromText = QStringLiteral("01/04/24");
    f.toText = QStringLiteral("30/06/24");
    f.rate = QStringLiteral("12");
    f.period = int(CompoundingPeriod::ThreeMonth);
    f.grace = QString();
    f.graceOn = QStringLiteral("Dr");
    f.days = QStringLiteral("365");
    f.method = int(method);
    return f;
}

// The same as the manual-interest window holds it: the book's account, picked dates.
InterestForm manualForm(int accountId, InterestMethod method)
{
    InterestForm f = ledgerForm(accountId, method);
    f.book = InterestBook::Manual;
    // A manual form must pass with accountChosen false, as "everything well" below shows. The date
    // texts are emptied so that the dates can come from the picked values alone.
    f.accountChosen = false;
    f.fromText.clear();
    f.toText.clear();
    f.fromPicked = d(2024, 4, 1);
    f.toPicked = d(2024, 6, 30);
    return f;
}

// A case takes a good form and spoils it. Some spoil two things at once to pin the order of the
// checks: without ledger and rate the account is reported, without rate and period the rate,
// without period and with a bad grace the period.
TEST(InterestFormChecks, EachRefusalInItsOrderWithItsPlaceAndFocus)
{
    const auto Normal = InterestMethod::Normal;
    const auto Cross = InterestMethod::Cross;
    const auto Ledger = InterestBook::Ledger;
    const auto Manual = InterestBook::Manual;
    const auto Box = Place::Box;
    const auto Line = Place::StatusLine;
    struct Case {
        const char* name;
        InterestBook book;
        InterestMethod method;
        std::function<void(InterestForm&)> change;
        Outcome outcome;
        QString message;
        // The place depends on the check as well as the window. To before From goes to the status
        // line in three of the four pairings of book and method and to a box for the manual
        // bill-wise one, while a missing rate goes to the line for Normal and to a box for Cross.
        Place place;
        InterestField focus;
        // Expected whatever the outcome. The bill-wise case without a ledger sets 360 and must
        // report 360 although it is refused at the account.
        double daysInYear;
        // True where the check reaches Ready with an empty grace. It stays false when a grace such
        // as 2.5 was typed, and when the check stops earlier.
        bool graceFilled;
    } cases[] = {
        {"no ledger", Ledger, Normal, [](InterestForm& f) { f.accountChosen = false; f.rate.clear(); },
         Outcome::Refused, kInterestSelectNameMessage, Line, InterestField::Account, 365, false},
        {"no ledger", Ledger, Cross, [](InterestForm& f) { f.accountChosen = false; f.days = QStringLiteral("360"); },
         Outcome::Refused, kInterestSelectNameMessage, Box, InterestField::Account, 360, false},
        {"a day February lacks", Ledger, Normal, [](InterestForm& f) { f.fromText = QStringLiteral("31/02/24"); },
         Outcome::Refused, kCheckDateMessage, Box, InterestField::Stays, 365, false},
        {"a half-typed date", Ledger, Cross, [](InterestForm& f) { f.toText = QStringLiteral("30/06/"); },
         Outcome::Refused, kCheckDateMessage, Box, InterestField::Stays, 365, false},
        {"To before From", Ledger, Normal, [](InterestForm& f) { f.toText = QStringLiteral("31/03/24"); },
         Outcome::Refused, kCheckDateMessage, Line, InterestField::Stays, 365, false},
        {"To before From", Ledger, Cross, [](InterestForm& f) { f.toText = QStringLiteral("31/03/24"); },
         Outcome::Refused, kCheckDateMessage, Line, InterestField::Stays, 365, false},
        {"To before From", Manual, Normal, [](InterestForm& f) { f.toPicked = d(2024, 3, 31); },
         Outcome::Refused, kCheckDateMessage, Line, InterestField::Stays, 365, false},
        {"To before From", Manual, Cross, [](InterestForm& f) { f.toPicked = d(2024, 3, 31); },
         Outcome::Refused, kCheckDateMessage, Box, InterestField::Stays, 365, false},
        {"no rate", Ledger, Normal, [](InterestForm& f) { f.rate.clear(); f.period = -1; },
         Outcome::Refused, kInterestRateMessage, Line, InterestField::Rate, 365, false},
        {"no rate", Manual, Cross, [](InterestForm& f) { f.rate.clear(); },
         Outcome::Refused, kInterestRateMessage, Box, InterestField::Rate, 365, false},
        {"a rate of 0", Ledger, Normal, [](InterestForm& f) { f.rate = QStringLiteral("0.00"); },
         Outcome::Refused, kInterestRateMessage, Line, InterestField::Rate, 365, false},
        {"a rate of 0", Ledger, Cross, [](InterestForm& f) { f.rate = QStringLiteral("0"); },
         Outcome::Refused, kInterestRateMessage, Box, InterestField::Rate, 365, false},
        {"a rate that is no number", Ledger, Normal, [](InterestForm& f) { f.rate = QStringLiteral("12%"); f.period = -1; },
         Outcome::Failed, {}, Box, InterestField::Account, 365, false},
        {"a rate that is no number", Manual, Cross, [](InterestForm& f) { f.rate = QStringLiteral("twelve"); },
         Outcome::Failed, {}, Box, InterestField::Stays, 365, false},
        {"no period", Ledger, Normal, [](InterestForm& f) { f.period = -1; f.grace = QStringLiteral("x"); },
         Outcome::Refused, kInterestSelectPeriodMessage, Line, InterestField::Period, 365, false},
        {"no period, not read", Ledger, Cross, [](InterestForm& f) { f.period = -1; },
         Outcome::Ready, {}, Box, InterestField::Stays, 365, true},
        {"grace that is no number", Ledger, Normal, [](InterestForm& f) { f.grace = QStringLiteral("5 days"); },
         Outcome::Refused, kInterestGraceMessage, Line, InterestField::Stays, 365, false},
        {"grace that is no number", Ledger, Cross, [](InterestForm& f) { f.grace = QStringLiteral("five"); },
         Outcome::Refused, kInterestGraceMessage, Box, InterestField::Stays, 365, false},
        {"equal dates pass", Ledger, Normal, [](InterestForm& f) { f.toText = f.fromText; f.grace = QStringLiteral("2.5"); },
         Outcome::Ready, {}, Box, InterestField::Stays, 365, false},
        {"everything well", Manual, Normal, [](InterestForm&) {}, Outcome::Ready, {}, Box, InterestField::Stays, 365, true},
    };
    for (const Case& c : cases) {
        // 7 needs no account behind it, since CheckInterestForm is given the form and no database.
        InterestForm f = c.book == Ledger ? ledgerForm(7, c.method) : manualForm(7, c.method);
        c.change(f);
        const InterestFormCheck got = CheckInterestForm(f);
        // Several cases share a name, so method and book are added to tell them apart in a
        // failure.
        const std::string name = std::string(c.name) + (c.method == Normal ? " (Normal" : " (Cross") +
                                 (c.book == Ledger ? ", ledger)" : ", manual)");
        EXPECT_EQ(got.outcome, c.outcome) << name;
        // Message and place are compared for refusals alone; what the Ready and Failed cases give
        // as place is not looked at.
        if (c.outcome == Outcome::Refused) {
            EXPECT_EQ(Refusal(got.message), c.message) << name;
            EXPECT_EQ(got.place, c.place) << name;
        }
        if (c.outcome == Outcome::Failed) {
            // The wording of a failure is left open, but it must quote the rate as typed, such as
            // "12%" or "twelve".
            EXPECT_TRUE(got.message.contains(f.rate)) << name << ": " << got.message.toStdString();
        }
        EXPECT_EQ(got.focus, c.focus) << name;
        EXPECT_EQ(got.daysInYear, c.daysInYear) << name;
        EXPECT_EQ(got.graceFilled, c.graceFilled) << name;
    }
}

TEST(InterestFormChecks, AReadyFormGivesTheRunItsParameters)
{
    // Rate, grace, its side, the year length and the period are all moved off the values of
    // ledgerForm, so that a default slipping through would show. The texts must arrive as numbers
    // and enum values, "360" as YearDays::Days360 for one, with the halves of 13.5 and 7.5 intact.
    InterestForm f = ledgerForm(42, InterestMethod::Normal);
    f.rate = QStringLiteral("13.5");
    f.grace = QStringLiteral("7.5");
    f.graceOn = QStringLiteral("Both");
    f.days = QStringLiteral("360");
    f.period = int(CompoundingPeriod::OneMonth);
    const InterestFormCheck c = CheckInterestForm(f);
    ASSERT_EQ(c.outcome, Outcome::Ready);
    const InterestParameters& p = c.parameters;
    EXPECT_EQ(p.account.book, InterestBook::Ledger);
    EXPECT_EQ(p.account.id, 42);
    EXPECT_EQ(p.from, d(2024, 4, 1));
    EXPECT_EQ(p.to, d(2024, 6, 30));
    EXPECT_EQ(p.rate, 13.5);
    EXPECT_EQ(p.period, CompoundingPeriod::OneMonth);
    EXPECT_EQ(p.graceDays, 7.5);
    EXPECT_EQ(p.graceOn, GraceOn::Both);
    EXPECT_EQ(p.daysInYear, YearDays::Days360);
    EXPECT_EQ(p.method, InterestMethod::Normal);
    EXPECT_FALSE(c.graceFilled);
}

// Kapoor & Sons of the product-method example, a ledger with an opening
// balance alone, and a manual account with two entries.
class InterestRequest : public InterestTest {
protected:
    void SetUp() override
    {
        InterestTest::SetUp();
        kapoor = kapoorExample();
        quiet = ledger(QStringLiteral("Quiet Traders"), QStringLiteral("Sundry Debtors"), money("2500"));
        // The doubled quote is how SQL writes one quote inside a text, so the name is Sharma's
        // deposit. ID 3 is the account that the tests pass to manualForm.
        db().execute(QStringLiteral("INSERT INTO mLedger (ID, Name) VALUES (3, 'Sharma''s deposit')"));
        // Money is stored as an integer with four decimals: 20000000 is a debit of 2000 and
        // 5000000 a credit of 500. "Desc" is in double quotes because DESC is a keyword in SQL.
        db().execute(QStringLiteral(R"(INSERT INTO mInterest (TID, TDate, "Desc", Debit, Credit, LID) VALUES
            (1, '2024-04-01', 'Opening', 20000000, 0, 3), (2, '2024-05-01', 'Paid back', 0, 5000000, 3))"));
        // The shipped layouts.
        QDir().mkpath(AppFolder::reportsDir());
        // The tests work on copies in the reports folder, which the failure test deletes and
        // replaces; the built layouts stay as they are.
        for (const char* f : {"Interest.rpt", "mInterest.rpt", "CInterest.rpt"})
            QFile::copy(builtAppFolder() + QStringLiteral("/Reports/") + QLatin1String(f),
                        AppFolder::reportsDir() + u'/' + QLatin1String(f));
        AppState& a = App();
        // The apostrophes here and in billoptional1 must reach the formula texts unchanged,
        // neither doubled nor ending the text early.
        a.CompanyName = QStringLiteral("Sharma's Traders");
        a.CompanyAddress1 = QStringLiteral("12, Mall Road");
        a.CompanyAddress2 = QStringLiteral("Ludhiana");
        a.CompanyAddress3 = QStringLiteral("Punjab");
        a.billoptional1 = QStringLiteral("Subject to 'Ludhiana' jurisdiction");
        a.billoptional2 = QStringLiteral("E. & O.E.");
        // Two halves that go opposite ways when rounded to even: 500.5 becomes 500 and 361.5
        // becomes 362. Rounding halves up would give 501 for the first.
        a.vexLeftMargin = 500.5;
        a.vexRightMargin = 361.5;
        a.vexTopMargin = 720;
        a.vexBottomMargin = 1000.4;
    }
    void TearDown() override
    {
        // The current report is let go before the base class takes down what it set up.
        CurrentReport().reset();
        InterestTest::TearDown();
    }
    // The number of rows in a table, used to match a report against what was stored and to show
    // that a refused run stored nothing.
    static qint64 stored(const char* table) { return allRows(table); }

    int kapoor = 0, quiet = 0;
};

TEST_F(InterestRequest, EachRunHandsItsReportToThePresenter)
{
    // Being constructed is what puts the presenter in place: it is not passed to
    // RunInterestRequest, yet the reports arrive in it. It must therefore exist before the first
    // request.
    RecordingReportPresenter presenter;
    const QString range = QStringLiteral("01-Apr-2024 TO 30-Jun-2024");
    const QString company = QStringLiteral("Sharma's Traders");
    struct Case {
        const char* name;
        InterestForm form;
        const char* report;
        QStringList tables;
        QList<int> rowCounts;
        // Formula texts by position: option lines, company, address lines, rate, grace, range, account.
        std::vector<std::pair<int, QString>> formulas;
        // Null and not merely empty, because the check below asks isNull(). For Kapoor it is 10000
        // + 5000 - 8000 = 7000.00: the postings without any interest, and without the July sale.
        QString balance; // "Balance" by name; null: the report has none
    };
    InterestForm ledgerNormal = ledgerForm(kapoor, InterestMethod::Normal);
    InterestForm ledgerCross = ledgerForm(kapoor, InterestMethod::Cross);
    ledgerCross.rate = QStringLiteral("18.5");
    ledgerCross.grace = QStringLiteral("10");
    ledgerCross.graceOn = QStringLiteral("Both");
    InterestForm manualNormal = manualForm(3, InterestMethod::Normal);
    manualNormal.accountName = QStringLiteral("Sharma's deposit");
    // Monthly periods give this case 3 periods and 5 rows, an opening row for each period and the
    // two entries. The ledger case, one quarter long, has 1 and 3.
    manualNormal.period = int(CompoundingPeriod::OneMonth);
    InterestForm manualCross = manualForm(3, InterestMethod::Cross);
    manualCross.accountName = manualNormal.accountName;
    const std::vector<Case> cases = {
        {"ledger, product method", ledgerNormal, "Interest.rpt", {QStringLiteral("Interest"), QStringLiteral("InterestDetail")},
         {1, 3},
         {{5, App().billoptional1}, {6, App().billoptional2}, {7, company}, {8, App().CompanyAddress1},
          {9, App().CompanyAddress2}, {10, App().CompanyAddress3}, {11, QStringLiteral("Rate 12%")},
          {12, QStringLiteral("Grace 0 On Dr")}, {13, range}, {14, QStringLiteral("Kapoor & Sons")}},
         QStringLiteral("7000.00")},
        {"ledger, bill-wise", ledgerCross, "CInterest.rpt", {QStringLiteral("CInterest")}, {5},
         {{2, App().billoptional1}, {1, App().billoptional2}, {3, company}, {4, App().CompanyAddress1},
          {5, App().CompanyAddress2}, {6, App().CompanyAddress3}, {9, QStringLiteral("Rate 18.5%")},
          {10, QStringLiteral("Grace 10 On Both")}, {8, range}, {7, QStringLiteral("Kapoor & Sons")}},
         QString()},
        {"manual, product method", manualNormal, "mInterest.rpt",
         {QStringLiteral("Interest"), QStringLiteral("InterestDetail")}, {3, 5},
         {{7, company}, {11, QStringLiteral("Rate 12%")}, {12, QStringLiteral("Grace 0 On Dr")}, {13, range},
          {14, QStringLiteral("Sharma's deposit")}},
         QString()},
        {"manual, bill-wise", manualCross, "CInterest.rpt", {QStringLiteral("CInterest")}, {3},
         {{3, company}, {8, range}, {7, QStringLiteral("Sharma's deposit")}},
         QString()},
    };
    for (const Case& c : cases) {
        // Without this the count of 1 and front() below would speak of the reports of earlier
        // cases.
        presenter.clear();
        const InterestRequestOutcome o = RunInterestRequest(db(), c.form);
        ASSERT_TRUE(o.failure.isEmpty()) << c.name << ": " << o.failure.toStdString();
        EXPECT_TRUE(o.reported) << c.name;
        // Must stop the test on a mismatch, since the next line takes the front of the list.
        ASSERT_EQ(presenter.reports().size(), 1u) << c.name;
        const PresentedReport& r = presenter.reports().front();
        EXPECT_EQ(r.reportName, QLatin1String(c.report)) << c.name;
        EXPECT_EQ(r.fileName, QLatin1String(c.report)) << c.name;
        ASSERT_EQ(int(r.tables.size()), c.tables.size()) << c.name;
        for (int i = 0; i < c.tables.size(); ++i) {
            EXPECT_EQ(r.tables[size_t(i)].name, c.tables[i]) << c.name;
            EXPECT_EQ(int(r.tables[size_t(i)].rows.size()), c.rowCounts[i]) << c.name << " table " << i + 1;
            // The rows the run stored, in the order written.
            EXPECT_EQ(qint64(r.tables[size_t(i)].rows.size()), stored(c.tables[i].toLatin1().constData())) << c.name;
        }
        for (const auto& [n, text] : c.formulas)
            EXPECT_EQ(r.formula(n), text) << c.name << " formula " << n;
        // Checks absence too: the bill-wise and manual reports must not have a Balance formula at
        // all.
        EXPECT_EQ(r.hasFormula(QStringLiteral("Balance")), !c.balance.isNull()) << c.name;
        if (!c.balance.isNull()) {
            EXPECT_EQ(r.formula(QStringLiteral("Balance")), c.balance) << c.name;
        }
        EXPECT_EQ(r.leftMargin, 500) << c.name; // halves to even
        EXPECT_EQ(r.rightMargin, 362) << c.name;
        EXPECT_EQ(r.topMargin, 720) << c.name;
        EXPECT_EQ(r.bottomMargin, 1000) << c.name;
    }
    // The product run's interest, as the report's rows hold it.
    const InterestRequestOutcome again = RunInterestRequest(db(), ledgerNormal);
    // The list is not cleared after the loop, so back() is the report of this last run; tables[1]
    // is InterestDetail, the second table of the product method.
    const QVariantList interest = presenter.reports().back().tables[1].column(u"Interest");
    ASSERT_EQ(interest.size(), 3);
    EXPECT_NEAR(interest[0].toDouble(), 295.890410958904, 1e-9);
    EXPECT_NEAR(interest[2].toDouble(), -52.602739726027, 1e-9);
    // The closing includes the interest, unlike the 7000.00 that the Balance formula of the same
    // report prints.
    EXPECT_EQ(again.run.product.closing, money("7318.9041"));
}

TEST_F(InterestRequest, TheBalanceIsByTransactionDateUpToTheDayBeforeTo)
{
    RecordingReportPresenter presenter;
    // A credit on To itself is left out; a credit with its interest date
    // after To but its date before it is in.
    post(kapoor, d(2024, 6, 30), d(2024, 6, 30), TransTypeCode::Receipt, {}, money("1000"));
    post(kapoor, d(2024, 6, 20), d(2024, 7, 20), TransTypeCode::Receipt, {}, money("250.25"));
    const InterestRequestOutcome o = RunInterestRequest(db(), ledgerForm(kapoor, InterestMethod::Normal));
    ASSERT_TRUE(o.reported) << o.failure.toStdString();
    // 7000 less 250.25. Had the receipt dated 30 June been counted as well, the figure would be
    // 5749.75.
    EXPECT_EQ(presenter.reports().back().formula(QStringLiteral("Balance")), QStringLiteral("6749.75"));
    // A credit balance prints with its minus sign.
    post(kapoor, d(2024, 6, 21), d(2024, 6, 21), TransTypeCode::Receipt, {}, money("10000"));
    RunInterestRequest(db(), ledgerForm(kapoor, InterestMethod::Normal));
    // The further receipt of 10000, dated inside the range, takes 6749.75 to -3250.25.
    EXPECT_EQ(presenter.reports().back().formula(QStringLiteral("Balance")), QStringLiteral("-3250.25"));
}

TEST_F(InterestRequest, TheYearLengthIsSetFirstEvenForARefusedRun)
{
    RecordingReportPresenter presenter;
    InterestForm f = ledgerForm(kapoor, InterestMethod::Normal);
    // Without an account the request stops at the check, so the year length has to be set before
    // that point for the loop below to pass.
    f.accountChosen = false;
    for (const char* days : {"365", "360"}) {
        f.days = QLatin1String(days);
        // Reset in both passes, so that neither an earlier value nor the one from the previous
        // pass can satisfy the comparison.
        App().DaysInYear = 0;
        const InterestRequestOutcome o = RunInterestRequest(db(), f);
        EXPECT_EQ(o.check.outcome, Outcome::Refused);
        EXPECT_EQ(App().DaysInYear, QString::fromLatin1(days).toDouble());
    }
    // A refusal ends the request before the run: there is no report, and no row is stored.
    EXPECT_TRUE(presenter.reports().empty());
    EXPECT_EQ(stored("InterestDetail"), 0);
}

TEST_F(InterestRequest, ABillwiseRangeWithoutPostingsShowsNothingAndSaysNothing)
{
    RecordingReportPresenter presenter;
    InterestForm f = ledgerForm(quiet, InterestMethod::Cross);
    const InterestRequestOutcome o = RunInterestRequest(db(), f);
    // Done does not imply a report. The run succeeded and stored its row, and a caller must read
    // reported and failure together to see that there is simply nothing to show.
    EXPECT_EQ(o.run.outcome, InterestRunResult::Outcome::Done);
    EXPECT_FALSE(o.reported);
    EXPECT_TRUE(o.failure.isEmpty());
    EXPECT_TRUE(presenter.reports().empty());
    // The opening balance of 2500 is stored as row 1 all the same, so it is not an empty table
    // that holds the report back.
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT SN, Debit FROM CInterest")), QStringList{QStringLiteral("1|25000000")});
    // The product method shows its periods all the same.
    f.method = int(InterestMethod::Normal);
    EXPECT_TRUE(RunInterestRequest(db(), f).reported);
}

TEST_F(InterestRequest, FailuresComeBackAsTheCauseWithNoReport)
{
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        InterestMethod method;
        const char* cause;   // a part of the cause the box shows
        // Where the run finished and the report failed, the three rows remain: a failed report
        // does not undo the stored run. The bill-wise case leaves 0, since that method writes to
        // CInterest and not to InterestDetail.
        qint64 detailRows;   // InterestDetail rows afterwards
    } cases[] = {
        {"a missing report file", [] { QFile::remove(AppFolder::reportsDir() + QStringLiteral("/Interest.rpt")); },
         InterestMethod::Normal, "Interest.rpt", 3},
        {"a report file without the formula field Balance",
         [] {
             // mInterest.rpt has no Balance field. Put in place under the name Interest.rpt it can
             // be found and opened, so the request fails at the formula and not at the file.
             QFile::remove(AppFolder::reportsDir() + QStringLiteral("/Interest.rpt"));
             QFile::copy(AppFolder::reportsDir() + QStringLiteral("/mInterest.rpt"),
                         AppFolder::reportsDir() + QStringLiteral("/Interest.rpt"));
         },
         InterestMethod::Normal, "Balance", 3},
        {"a database error", [] { db().execute(QStringLiteral("DROP TABLE CInterest")); }, InterestMethod::Cross,
         "CInterest", 0},
        {"no viewer", [] { SetReportPreviewer(nullptr); }, InterestMethod::Normal, "viewer", 3},
    };
    // The CInterest table dropped by one case is not made again, so the case after it uses the
    // product method, which does without it. A new bill-wise case would have to come before the
    // drop.
    for (const Case& c : cases) {
        // Made anew in each pass, and once more after the loop, because the last case takes the
        // previewer away.
        RecordingReportPresenter presenter;
        // Clears the rows of the previous case, so that detailRows counts what this request
        // stored.
        db().execute(QStringLiteral("DELETE FROM InterestDetail"));
        // QFile::copy does not overwrite an existing file, so whatever the last case left must be
        // removed before the built layout is put back.
        QFile::remove(AppFolder::reportsDir() + QStringLiteral("/Interest.rpt"));
        QFile::copy(builtAppFolder() + QStringLiteral("/Reports/Interest.rpt"), AppFolder::reportsDir() + QStringLiteral("/Interest.rpt"));
        // Comes after the presenter and the layout are in place; done earlier, the damage would be
        // repaired before the request met it.
        c.breakIt();
        const InterestRequestOutcome o = RunInterestRequest(db(), ledgerForm(kapoor, c.method));
        EXPECT_FALSE(o.reported) << c.name;
        EXPECT_TRUE(o.failure.contains(QLatin1String(c.cause), Qt::CaseInsensitive))
            << c.name << ": " << o.failure.toStdString();
        EXPECT_TRUE(presenter.reports().empty()) << c.name;
        EXPECT_EQ(stored("InterestDetail"), c.detailRows) << c.name;
    }
    // More periods than their 16-bit number holds: monthly over three thousand
    // years (of an account without entries, whose balance cannot outgrow money).
    RecordingReportPresenter presenter;
    InterestForm ages = manualForm(99, InterestMethod::Normal);
    ages.period = int(CompoundingPeriod::OneMonth);
    // 3000 years of twelve months are 36000 periods, above the 32767 that a signed 16-bit number
    // reaches.
    ages.fromPicked = d(100, 1, 1);
    ages.toPicked = d(3100, 1, 1);
    const InterestRequestOutcome o = RunInterestRequest(db(), ages);
    EXPECT_TRUE(o.failure.contains(QStringLiteral("periods"))) << o.failure.toStdString();
    EXPECT_FALSE(o.reported);
    EXPECT_TRUE(presenter.reports().empty());
    // The failure in the outcome is the cause; this function puts the heading line of the box
    // above it.
    EXPECT_EQ(InterestErrorMessage(QStringLiteral("disk I/O error")),
              QStringLiteral("Operating System Error!\ndisk I/O error"));
}

TEST_F(InterestRequest, RatesAndGraceThatGiveNoKeptFigureAreRefusedBeforeAnythingIsWritten)
{
    RecordingReportPresenter presenter;
    // The stored tables of both methods, row by row.
    const auto storedTables = [] {
        // One list over three tables, each read in rowid order, so a comparison shows a changed or
        // moved row as well as a lost one.
        QStringList out;
        for (const char* q : {"SELECT * FROM Interest ORDER BY rowid", "SELECT * FROM InterestDetail ORDER BY rowid",
                              "SELECT * FROM CInterest ORDER BY rowid"})
            out << rowsOf(db(), QString::fromLatin1(q));
        return out;
    };
    const struct {
        const char* rate;
        // Grace is subtracted, so -5 adds days: the opening row of Kapoor goes from 90 to 95.
        const char* grace;
        // Two kinds of refusal. 1e308 and 1e15 read as numbers and are refused for their size;
        // "1,5" and "1.5.0" are refused for their text. Both come back as Refused with the focus
        // on the rate, unlike "12%" and "twelve" in the checks above, which come back as Failed.
        QString refusal; // empty: the run is done with finite figures
    } cases[] = {
        {"1e308", "", InterestRangeMessage(1e308)},
        {"1e15", "", InterestRangeMessage(1e15)},
        {"1,5", "", InterestRateTextMessage(QStringLiteral("1,5"))},
        {"1.5.0", "", InterestRateTextMessage(QStringLiteral("1.5.0"))},
        {"1.5", "", {}},
        {" +1.5 ", "", {}}, // blanks and a sign are read as a number is
        {"-1.5", "", {}},
        {"1.5", "-5", {}},  // a negative grace lengthens the days
    };
    for (InterestMethod method : {InterestMethod::Normal, InterestMethod::Cross})
        for (InterestBook book : {InterestBook::Ledger, InterestBook::Manual}) {
            const bool normal = method == InterestMethod::Normal;
            // A run that stored rows: a refused one leaves them as they are.
            InterestForm f = book == InterestBook::Ledger ? ledgerForm(kapoor, method) : manualForm(3, method);
            // Fills the tables at the form's own 12%. Without stored rows, the check that a
            // refusal changes nothing could end up comparing empty tables.
            ASSERT_TRUE(RunInterestRequest(db(), f).reported);
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(normal ? "Normal " : "Cross ") +
                             (book == InterestBook::Ledger ? "ledger " : "manual ") + c.rate + " grace " + c.grace);
                f.rate = QLatin1String(c.rate);
                f.grace = QLatin1String(c.grace);
                // Taken again for each case, since a run that is done replaces the rows of its
                // method.
                const QStringList before = storedTables();
                const InterestRequestOutcome o = RunInterestRequest(db(), f);
                EXPECT_TRUE(o.failure.isEmpty()) << o.failure.toStdString();
                if (!c.refusal.isEmpty()) {
                    EXPECT_EQ(o.check.outcome, Outcome::Refused);
                    EXPECT_EQ(o.check.message, c.refusal);
                    // The place follows the method here and not the book: the status line for the
                    // product method, a box for the bill-wise one.
                    EXPECT_EQ(o.check.place, normal ? Place::StatusLine : Place::Box);
                    EXPECT_EQ(o.check.focus, InterestField::Rate);
                    EXPECT_FALSE(o.reported);
                    EXPECT_EQ(storedTables(), before);
                    // A refused request has no run behind it, so the checks on figures below do
                    // not apply.
                    continue;
                }
                ASSERT_EQ(o.run.outcome, InterestRunResult::Outcome::Done) << o.run.message.toStdString();
                EXPECT_TRUE(o.reported);
                // " +1.5 " must arrive as 1.5, and "-1.5" must keep its minus.
                EXPECT_EQ(o.check.parameters.rate, QString::fromLatin1(c.rate).trimmed().toDouble());
                std::vector<double> interest;
                if (normal) {
                    for (const InterestDetailRow& r : storedDetail())
                        interest.push_back(r.interest);
                } else {
                    // The bill-wise figures are not in InterestDetail; the helper fills the vector
                    // through the pointer.
                    storedSettlements(&interest);
                }
                ASSERT_FALSE(interest.empty());
                double sum = 0;
                for (double i : interest) {
                    EXPECT_TRUE(std::isfinite(i));
                    sum += i;
                }
                // Needed beside the next check, where a sum of 0 would pass for the negative rate
                // because 0 is not greater than 0.
                EXPECT_NE(sum, 0);
                // The sum must follow the sign of the rate. Kapoor by the product method at 1.5%
                // gives 36.9863 + 9.4521 - 6.5753 = 39.8630, and at -1.5% the same below zero. "
                // +1.5 " starts with a blank and so counts as positive.
                EXPECT_EQ(sum > 0, c.rate[0] != '-') << "the account's balance is a debit";
            }
        }
}

TEST_F(InterestRequest, TheLedgerListLeavesOutTheBooksOwnLedgers)
{
    // With this name ledger 2 would head the list if it were let in, so its absence cannot be put
    // down to its place in the order.
    db().execute(QStringLiteral("UPDATE Ledger SET Name = 'Aaa first' WHERE Ledger_ID = 2"));
    const std::vector<InterestLedgerChoice> got = InterestLedgerChoices(db());
    // An empty list would pass both the loop over the ids and the comparison with its own sorted
    // copy.
    ASSERT_FALSE(got.empty());
    QStringList names;
    for (const InterestLedgerChoice& l : got) {
        // Ledgers 1 to 3 are the ones left out, known by their id and not by their name: ledger 2
        // stays out under its new name too.
        EXPECT_GT(l.id, 3) << l.name.toStdString();
        names << l.name;
    }
    EXPECT_TRUE(names.contains(QStringLiteral("Kapoor & Sons")));
    EXPECT_FALSE(names.contains(QStringLiteral("Aaa first")));
    QStringList sorted = names;
    // The expected order is by name without regard to case. It is made by sorting a copy of the
    // names returned, so ledgers added to the fixture do not disturb it.
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(names, sorted);
}

} // namespace
} // namespace korvana::testing
