// Where the runs read an account: the ledger's lines in their fixed order
// with their type names, the manual-interest book's entries, and the door a
// window calls with its refusals and failures.
#include "interest_fixture.h"
#include "platform/db/saveguard.h"

#include <cmath>
#include <random>

namespace korvana::testing {
namespace {

// Checks that the ledger and the manual book give the interest runs the same kind of postings and
// opening balance, and that RunInterest sorts bad input from failed work. Tests write rows through
// posting helpers or plain SQL, read them back through LedgerPostings or ManualPostings, and
// compare them as text or field by field. The last test depends on its own order: each finished
// run replaces the stored rows, so snapshots are taken and the good run is repeated before later
// checks compare against them.
QDate d(int y, int m, int day) { return QDate(y, m, day); }

// Flattens each posting to interest date, document date, voucher, debit and credit, so one list
// comparison covers both order and content. The five values go in through a single arg call, which
// keeps a percent sign inside a voucher from being taken for a placeholder.
QStringList postingText(const std::vector<InterestPosting>& v)
{
    QStringList out;
    for (const InterestPosting& p : v)
        out << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(p.date.toString(Qt::ISODate), p.tDate.toString(Qt::ISODate), p.voucher, p.debit.toPlainString(),
                        p.credit.toPlainString());
    return out;
}

using SourcesTest = InterestTest;

// The 100 sale is entered first but bears interest from 10 May, so it must come after the 200 sale
// of 5 May. On 10 May it ties with the journal and goes ahead as the earlier document.
TEST_F(SourcesTest, LedgerPostingsComeByInterestDateThenDocumentThenLine)
{
    const int party = ledger(QStringLiteral("Mittal Agencies"), QStringLiteral("Sundry Debtors"), money("250"));
    const int first = sale(party, d(2024, 5, 1), d(2024, 5, 10), "100");
    sale(party, d(2024, 5, 2), d(2024, 5, 5), "200");
    // One journal with two lines on the party, credit first: the line order stays.
    {
        modTransaction::DocumentSave doc(d(2024, 5, 3), d(2024, 5, 10), TransTypeCode::Journal);
        ASSERT_TRUE(doc.ok());
        EXPECT_TRUE(modAccount::AddLedgerEntry(party, QString(), {}, money("30"), doc.tid()));
        EXPECT_TRUE(modAccount::AddLedgerEntry(party, QString(), money("45"), {}, doc.tid()));
        // Ledger 1 takes the remaining 15 of credit, so the journal balances: 45 debit against 30
        // + 15 credit.
        EXPECT_TRUE(modAccount::AddLedgerEntry(1, QString(), {}, money("15"), doc.tid()));
        ASSERT_TRUE(doc.commit());
    }
    // A type without its name row, and a line whose debit is Null.
    db().execute(QStringLiteral("DELETE FROM TransactionType WHERE ID = ?"), {TransTypeCode::DebitNote});
    // With its name row gone, the type must still yield its line, with a blank voucher; an inner
    // join on the names would drop it.
    post(party, d(2024, 5, 4), d(2024, 5, 6), TransTypeCode::DebitNote, money("12.5"), {});
    const int bare = transaction(TransTypeCode::Journal, d(2024, 5, 7));
    // Written by SQL to get a Null debit in. Money is stored in ten-thousandths, so 70000 reads
    // back as 7, and the Null reads as 0.
    db().execute(QStringLiteral("INSERT INTO Ledger_detail (Ledger_ID, T_ID, Debit, Credit) VALUES (?, ?, NULL, 70000)"),
                 {party, bare});
    // Outside the range by interest date, though inside by document date.
    sale(party, d(2024, 5, 20), d(2024, 6, 2), "999");

    LedgerPostings source(db(), party);
    EXPECT_EQ(postingText(source.postings(d(2024, 5, 1), d(2024, 5, 31))),
              (QStringList{"2024-05-05|2024-05-02|Sale|200|0", "2024-05-06|2024-05-04||12.5|0",
                           "2024-05-07|2024-05-07|Journal|0|7", "2024-05-10|2024-05-01|Sale|100|0",
                           "2024-05-10|2024-05-03|Journal|0|30", "2024-05-10|2024-05-03|Journal|45|0"}));
    EXPECT_GT(first, 0);
    // The opening by document date, from the kept totals: the opening entry
    // and the lines dated before the day.
    EXPECT_EQ(source.balanceBefore(d(2024, 5, 1)), money("250"));
    // 250 + 300 - 30 + 45 = 565. Both sales and the journal count although their interest dates
    // are later, and the debit note dated 4 May itself does not: the day asked for is excluded.
    EXPECT_EQ(source.balanceBefore(d(2024, 5, 4)), money("250") + money("300") - money("30") + money("45"));
    // An id with no ledger behind it gives a zero balance, not an error.
    EXPECT_EQ(LedgerPostings(db(), 4711).balanceBefore(d(2024, 5, 1)), Currency());
}

// Adds writers for the manual book's own two tables, mLedger for accounts and mInterest for
// entries. Ids and entry numbers are passed in rather than generated, so a test can fix the order
// it expects.
class ManualBookTest : public InterestTest {
protected:
    static void account(int id, const QString& name)
    {
        db().execute(QStringLiteral("INSERT INTO mLedger (ID, Name) VALUES (?, ?)"), {id, name});
    }
    // The account comes second here but last in the SQL, so the bound values are in column order,
    // not argument order. The description is a QVariant so that a test can store Null, and its
    // column name is quoted because DESC is an SQL keyword.
    static void entry(int tid, int lid, const QDate& date, const QVariant& desc, const char* debit, const char* credit)
    {
        db().execute(QStringLiteral(R"(INSERT INTO mInterest (TID, TDate, "Desc", Debit, Credit, LID) VALUES (?, ?, ?, ?, ?, ?))"),
                     {tid, date, desc, QVariant::fromValue(money(debit)), QVariant::fromValue(money(credit)), lid});
    }
};

// Number 9 is inserted before number 7 on the same day, so only sorting by number puts 7 first.
// The book has one date per entry, which fills both date fields of the posting.
TEST_F(ManualBookTest, EntriesByDateThenNumber)
{
    account(1, QStringLiteral("Loan to Verma"));
    account(2, QStringLiteral("Other"));
    entry(5, 1, d(2024, 3, 31), QStringLiteral("Advance"), "5000", "0");
    entry(9, 1, d(2024, 4, 10), QStringLiteral("Second"), "100", "0");
    entry(7, 1, d(2024, 4, 10), QVariant(), "0", "40");
    entry(6, 1, d(2024, 4, 2), QStringLiteral("First"), "0", "1000");
    entry(8, 2, d(2024, 4, 5), QStringLiteral("Not this account"), "77", "0");
    ManualPostings source(db(), 1);
    EXPECT_EQ(postingText(source.postings(d(2024, 4, 1), d(2024, 4, 30))),
              (QStringList{"2024-04-02|2024-04-02|First|0|1000", "2024-04-10|2024-04-10||0|40",
                           "2024-04-10|2024-04-10|Second|100|0"}));
    EXPECT_EQ(source.balanceBefore(d(2024, 4, 1)), money("5000"));
    // 5000 - 1000 - 40 + 100 = 4060, leaving out the 77 that belongs to account 2.
    EXPECT_EQ(source.balanceBefore(d(2024, 4, 11)), money("4060"));
    EXPECT_EQ(ManualPostings(db(), -1).balanceBefore(d(2024, 4, 11)), Currency());

    // Through the door: the manual book's account by its id.
    InterestParameters p = params(1, d(2024, 4, 1), d(2024, 6, 30));
    // Id 1 is also a ledger's id, so the book has to be set for the run to read the manual
    // account.
    p.account.book = InterestBook::Manual;
    const InterestRunResult run = RunInterest(db(), p);
    ASSERT_EQ(run.outcome, InterestRunResult::Outcome::Done);
    // One opening row and the three April entries. It is an ASSERT because the lines below index
    // into the rows.
    ASSERT_EQ(storedDetail().size(), 4u);
    EXPECT_EQ(storedDetail()[1].voucher, QStringLiteral("First"));
    // Row 2 is entry 7, whose Null description is stored as a blank voucher.
    EXPECT_EQ(storedDetail()[2].voucher, QString());
}

// Runs both methods over the same random amounts from each source. Any difference in order, dates,
// signs or opening balance between the two readers would show up in the computed rows.
TEST_F(ManualBookTest, SameRowsAsALedgerHoldingTheSameDatedAmounts)
{
    // One set of dated amounts, posted to a ledger (interest date = document
    // date) and typed into the manual book.
    const int party = ledger(QStringLiteral("Singla Traders"));
    account(3, QStringLiteral("Singla Traders"));
    // A fixed seed repeats the same data from run to run, so a failing row can be found again.
    std::mt19937 rng(451);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    {
        SaveGuard all(db());
        for (int n = 0; n < 120; ++n) {
            // Dates run from 1 October 2023 to 4 November 2024 while the runs cover January to
            // September 2024, so some amounts can land in the opening balance and some after the
            // end.
            const QDate date = d(2023, 10, 1).addDays(uniform(0, 400));
            const Currency amount = Currency::fromPaise(uniform(1, 5000000));
            const bool debit = uniform(0, 9) < 6;
            post(party, date, date, debit ? TransTypeCode::Sale : TransTypeCode::Receipt, debit ? amount : Currency(),
                 debit ? Currency() : amount);
            // Entry numbers rise in the order the ledger documents are posted, so amounts sharing
            // a date are tied the same way in both books.
            db().execute(QStringLiteral(R"(INSERT INTO mInterest (TID, TDate, "Desc", Debit, Credit, LID) VALUES (?, ?, 'x', ?, ?, 3))"),
                         {n + 1, date, QVariant::fromValue(debit ? amount : Currency()),
                          QVariant::fromValue(debit ? Currency() : amount)});
        }
        all.commit();
    }
    const struct {
        CompoundingPeriod period;
        YearDays year;
        double grace;
        GraceOn on;
    } cases[] = {{CompoundingPeriod::OneMonth, YearDays::Days365, 0, GraceOn::Dr},
                 {CompoundingPeriod::ThreeMonth, YearDays::Days360, 7, GraceOn::Both},
                 {CompoundingPeriod::Simple, YearDays::Days365, 2.5, GraceOn::Cr}};
    for (const auto& c : cases) {
        // One parameter set serves both sources, although it names the ledger's id: the postings
        // come from the source object passed in.
        InterestParameters p = params(party, d(2024, 1, 1), d(2024, 9, 30), c.period, c.year, c.grace, c.on, 15.5);
        LedgerPostings ledgerSource(db(), party);
        ManualPostings manualSource(db(), 3);
        ProductInterest a = ProductMethodInterest(ledgerSource, p);
        ProductInterest b = ProductMethodInterest(manualSource, p);
        ASSERT_EQ(a.rows.size(), b.rows.size());
        // Guards against passing on nothing, as two empty results would also be equal.
        ASSERT_GT(a.rows.size(), 50u);
        for (size_t i = 0; i < a.rows.size(); ++i) {
            const InterestDetailRow& x = a.rows[i];
            const InterestDetailRow& y = b.rows[i];
            // Doubles are compared exactly, since equal input in equal order must give identical
            // bits. The voucher is left out because it differs by design: a type name in one book,
            // 'x' in the other.
            EXPECT_EQ(std::tie(x.sn, x.date1, x.tDate, x.amount, x.days, x.interest, x.balance),
                      std::tie(y.sn, y.date1, y.tDate, y.amount, y.days, y.interest, y.balance))
                << "row " << i;
        }
        EXPECT_EQ(a.closing, b.closing);
        // Filled through settlementText's second argument, so the interest figures are compared as
        // exact doubles, apart from the text.
        std::vector<double> ia, ib;
        EXPECT_EQ(settlementText(BillwiseSettlementInterest(ledgerSource, p), &ia),
                  settlementText(BillwiseSettlementInterest(manualSource, p), &ib));
        EXPECT_EQ(ia, ib);
    }
}

// Refused means the input was turned down before the work, Failed that the work broke off with a
// cause. The steps build on one another through the stored rows, so moving one can upset the
// snapshots compared later.
TEST_F(SourcesTest, TheDoorRefusesBadDatesAndReportsFailuresWithTheirCause)
{
    const int party = ledger(QStringLiteral("Goyal Brothers"), QStringLiteral("Sundry Debtors"), money("100"));
    const InterestParameters good = params(party, d(2024, 4, 1), d(2024, 6, 30));
    ASSERT_EQ(RunInterest(db(), good).outcome, InterestRunResult::Outcome::Done);
    // Kept for two later checks: after the run with too many periods, and after the write that
    // fails.
    const QStringList periods = storedPeriods();

    const struct {
        QDate from, to;
        double rate, grace;
    } refused[] = {{d(2024, 6, 30), d(2024, 6, 29), 12, 0},
                   {QDate(), d(2024, 6, 29), 12, 0},
                   {d(2024, 4, 1), QDate(), 12, 0},
                   {d(2024, 4, 1), d(2024, 6, 30), std::nan(""), 0},
                   {d(2024, 4, 1), d(2024, 6, 30), 12, INFINITY}};
    for (const auto& c : refused) {
        InterestParameters p = good;
        p.from = c.from;
        p.to = c.to;
        p.rate = c.rate;
        p.graceDays = c.grace;
        for (InterestMethod m : {InterestMethod::Normal, InterestMethod::Cross}) {
            p.method = m;
            const InterestRunResult r = RunInterest(db(), p);
            EXPECT_EQ(r.outcome, InterestRunResult::Outcome::Refused);
            EXPECT_FALSE(r.message.isEmpty());
            EXPECT_FALSE(r.hasReport());
        }
    }
    InterestParameters backwards = good;
    backwards.to = d(2024, 3, 31);
    EXPECT_EQ(RunInterest(db(), backwards).message, kCheckDateMessage);

    // More periods than the period number holds: refused whole, nothing stored
    // (an account without lines, whose balance cannot outgrow money).
    InterestParameters many = good;
    many.account.id = 4711;
    many.period = CompoundingPeriod::OneMonth;
    // 9,900 years of months make 118,800 periods, far beyond 32767.
    many.from = QDate(100, 1, 1);
    many.to = QDate(9999, 12, 31);
    InterestRunResult r = RunInterest(db(), many);
    EXPECT_EQ(r.outcome, InterestRunResult::Outcome::Failed);
    EXPECT_TRUE(r.message.contains(QStringLiteral("32767"))) << r.message.toStdString();
    EXPECT_TRUE(r.product.rows.empty());
    EXPECT_EQ(storedPeriods(), periods);
    // 2,730 years of months fit: the run goes on to the end.
    many.from = QDate(7270, 1, 1);
    r = RunInterest(db(), many);
    ASSERT_EQ(r.outcome, InterestRunResult::Outcome::Done) << r.message.toStdString();
    // 2,730 x 12 = 32,760, just under the limit. This finished run replaces the stored periods, so
    // the snapshot taken at the start no longer matches.
    EXPECT_EQ(r.product.periods.size(), 32760u);
    EXPECT_EQ(r.product.periods.back().sn, 32760);

    // A grace that takes the days beyond 32 bits, an interest beyond money.
    InterestParameters wild = good;
    wild.graceDays = 1e12;
    // Both takes the grace off whatever side the balance is on, leaving about -1e12 days. The
    // value is finite, so it passes the check on input and fails only in the calculation.
    wild.graceOn = GraceOn::Both;
    r = RunInterest(db(), wild);
    EXPECT_EQ(r.outcome, InterestRunResult::Outcome::Failed);
    EXPECT_TRUE(r.message.contains(QStringLiteral("Overflow"))) << r.message.toStdString();
    // An interest beyond money is refused before anything is written (both
    // methods, on an account with postings: request_test).
    wild = good;
    wild.rate = 1e300;
    // A fresh snapshot, because the long monthly run has replaced the rows since the first one.
    const QStringList lastPeriods = storedPeriods();
    r = RunInterest(db(), wild);
    EXPECT_EQ(r.outcome, InterestRunResult::Outcome::Refused);
    EXPECT_EQ(r.message, InterestRangeMessage(1e300));
    EXPECT_EQ(storedPeriods(), lastPeriods);

    // A write that fails leaves the last run's rows as they were.
    ASSERT_EQ(RunInterest(db(), good).outcome, InterestRunResult::Outcome::Done);
    // The good run just before this puts back one period set and a single opening row. The trigger
    // lets an opening row through and aborts only on a sale, so it strikes a run that has other
    // rows to write as well.
    db().execute(QStringLiteral(
        R"(CREATE TRIGGER refuse BEFORE INSERT ON InterestDetail WHEN NEW.Voucher = 'Sale' BEGIN SELECT RAISE(ABORT, 'no room'); END)"));
    // Falls inside the run's dates and gives it the 'Sale' row that sets off the trigger.
    sale(party, d(2024, 5, 1), d(2024, 5, 1), "10");
    r = RunInterest(db(), good);
    EXPECT_EQ(r.outcome, InterestRunResult::Outcome::Failed);
    EXPECT_TRUE(r.message.contains(QStringLiteral("no room"))) << r.message.toStdString();
    EXPECT_EQ(storedPeriods(), periods);
    // Still only the opening row of the earlier run: neither the new sale nor a second opening row
    // has stayed behind.
    EXPECT_EQ(storedDetail().size(), 1u);
}

} // namespace
} // namespace korvana::testing
