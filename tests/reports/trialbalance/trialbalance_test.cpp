// The trial balance builder on the fixture company, as tables of cases to the
// paisa: each mode, both details, one group, nil ledgers, each limit, the
// phone text, the opening stock on either side, and opening entries that
// balance, do not, or are absent.
#include "trialbalance_fixture.h"

#include <functional>

namespace korvana::testing {
namespace {

// Builds the trial balance with varied options and compares the whole work table, row by row as
// text, and both totals with amounts worked out by hand. Most tests hand cases to check(), which
// applies one change to a default set of options, builds and reads the table back. The others
// first change the books, by a posting or by direct SQL, and then build. Each build replaces the
// rows of the one before, so rows() has to be read before the next build. The expected amounts all
// derive from the postings in the fixture's SetUp, and a new posting there changes nearly every
// table here.
const QDate kFrom(2026, 4, 1), kTo(2027, 3, 31);

// The rows that close every build for all groups: the stock of 200.00 and
// the difference of 250.00 (the stock and the entries' 50.00 to the debit).
const QStringList kPairs = {
    "1|Opening Stock|200.00|0.00||",
    "0|Opening Stock|200.00|0.00||",
    "1|Opening Balance Difference|0.00|250.00||",
    "0|Opening Balance Difference|0.00|250.00||",
};

// Closing balances on 31 March 2027, ledgers detail, nil ledgers shown.
const QStringList kClosing = {
    "1|Bank Accounts|5000.00|0.00||",
    "0|Bank of Punjab|5000.00|0.00||",
    "1|Cash-in-Hand|0.00|6620.35||",
    "0|Cash|0.00|6620.35||",
    "1|Indirect Expenses|1300.00|0.00||",
    "0|Rent A/c|1300.00|0.00||",
    "1|Loans (Liability)|0.00|0.00||",
    "0|Loan A|0.00|400.00||",
    "0|Loan B|400.00|0.00||",
    "1|Sundry Creditors|0.00|1150.25||",
    "0|Gupta's Wholesale|0.00|1150.25||",
    "1|Sundry Debtors|1520.60|0.00||",
    "0|Kapoor & Sons|1520.60|0.00||",
    "0|Zero Ledger|0.00|0.00||",
};

// One build and its full result. set receives the closing options for 1 April 2026 to 31 March
// 2027 with all groups, and changes only what the case is about. rows is the complete table in
// order, not a selection.
struct Case {
    const char* name;
    std::function<void(TrialBalanceOptions&)> set;
    QStringList rows;
    const char* debitTotal;
    const char* creditTotal;
};

class TrialBalanceBuilder : public TrialBalanceTest {
protected:
    // The options are made anew for every case, so nothing carries over from one to the next. A
    // failed ASSERT leaves only this function, and the loop goes on with the next case under its
    // own trace name.
    void check(const Case& c)
    {
        SCOPED_TRACE(c.name);
        TrialBalanceOptions o = options(TrialBalanceMode::Closing);
        c.set(o);
        const TrialBalance tb = BuildTrialBalance(o);
        ASSERT_TRUE(tb.ok) << tb.error.toStdString();
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(tb.debitTotal, money(c.debitTotal));
        EXPECT_EQ(tb.creditTotal, money(c.creditTotal));
        // The result has to refer to the rows now in the work table; after a failed build the same
        // question is answered with no.
        EXPECT_TRUE(DataEnv().holds(tb.rows));
    }
};

TEST_F(TrialBalanceBuilder, EachModeSumsTheBalancesOfItsDate)
{
    // The totals add up the group rows and the closing pairs, not the ledger rows. For the first
    // case the debit is 5000.00 + 1300.00 + 1520.60 + 200.00 = 8020.60 and the credit 6620.35 +
    // 1150.25 + 250.00 = 8020.60; the two loans of 400.00 cancel within their group and add
    // nothing. A group in which no ledger carries a balance is left out whole, as the loans are
    // before August.
    const Case cases[] = {
        {"closing on 31 March: every line up to and on that day, the stock of the day before From",
         [](TrialBalanceOptions&) {}, kClosing + kPairs, "8020.60", "8020.60"},
        {"opening with From 1 April: the balances of 31 March 2026, the opening entries alone",
         [](TrialBalanceOptions& o) { o.mode = TrialBalanceMode::Opening; },
         QStringList{
             "1|Sundry Creditors|0.00|850.00||",
             "0|Gupta's Wholesale|0.00|850.00||",
             "1|Sundry Debtors|900.00|0.00||",
             "0|Kapoor & Sons|900.00|0.00||",
             "0|Zero Ledger|0.00|0.00||",
         } + kPairs,
         "1100.00", "1100.00"},
        {"closing on a day within a month: the day totals of that month up to the day",
         [](TrialBalanceOptions& o) { o.to = QDate(2026, 5, 15); },
         QStringList{
             "1|Bank Accounts|5000.00|0.00||",
             "0|Bank of Punjab|5000.00|0.00||",
             "1|Cash-in-Hand|0.00|7320.60||",
             "0|Cash|0.00|7320.60||",
             "1|Indirect Expenses|1200.00|0.00||",
             "0|Rent A/c|1200.00|0.00||",
             "1|Sundry Creditors|0.00|850.00||",
             "0|Gupta's Wholesale|0.00|850.00||",
             "1|Sundry Debtors|2020.60|0.00||",
             "0|Kapoor & Sons|2020.60|0.00||",
             "0|Zero Ledger|0.00|0.00||",
         } + kPairs,
         "8420.60", "8420.60"},
        {"date interval: the balances of To and each ledger's movement From..To, both days included",
         [](TrialBalanceOptions& o) {
             // Kapoor moves by 1120.60 - 500.00 = 620.60 to the debit, and cash by 1120.60 -
             // 300.25 - 500.00 = 320.35 to the credit. A ledger that does not move shows 0.00 in
             // the credit column and a blank in the debit column. Group rows carry no movement at
             // all.
             o.mode = TrialBalanceMode::Interval;
             o.from = QDate(2026, 5, 10);
             o.to = QDate(2026, 6, 30);
         },
         QStringList{
             "1|Bank Accounts|5000.00|0.00||",
             "0|Bank of Punjab|5000.00|0.00||0.00",
             "1|Cash-in-Hand|0.00|6520.35||",
             "0|Cash|0.00|6520.35||320.35",
             "1|Indirect Expenses|1200.00|0.00||",
             "0|Rent A/c|1200.00|0.00||0.00",
             "1|Sundry Creditors|0.00|1150.25||",
             "0|Gupta's Wholesale|0.00|1150.25||300.25",
             "1|Sundry Debtors|1520.60|0.00||",
             "0|Kapoor & Sons|1520.60|0.00|620.60|",
             "0|Zero Ledger|0.00|0.00||0.00",
         } + kPairs,
         "7920.60", "7920.60"},
        {"date interval with From after To: the balances of To, no ledger moves",
         [](TrialBalanceOptions& o) {
             // The balances are those of 1 May, before Kapoor's first voucher, so only the opening
             // 900.00 stands there. Reversed days are not an error: each movement is 0.00.
             o.mode = TrialBalanceMode::Interval;
             o.from = QDate(2026, 6, 30);
             o.to = QDate(2026, 5, 1);
         },
         QStringList{
             "1|Bank Accounts|5000.00|0.00||",
             "0|Bank of Punjab|5000.00|0.00||0.00",
             "1|Cash-in-Hand|0.00|6200.00||",
             "0|Cash|0.00|6200.00||0.00",
             "1|Indirect Expenses|1200.00|0.00||",
             "0|Rent A/c|1200.00|0.00||0.00",
             "1|Sundry Creditors|0.00|850.00||",
             "0|Gupta's Wholesale|0.00|850.00||0.00",
             "1|Sundry Debtors|900.00|0.00||",
             "0|Kapoor & Sons|900.00|0.00||0.00",
             "0|Zero Ledger|0.00|0.00||0.00",
         } + kPairs,
         "7300.00", "7300.00"},
        {"groups detail: the group rows alone; a group netting to 0 has none; the group box is ignored",
         [](TrialBalanceOptions& o) {
             // Every box that acts on ledger rows is set to something that would show if it were
             // used: a maximum of 10 would drop nearly all debit ledgers. The loans, listed as a
             // blank row in ledgers detail, have no row here.
             o.detail = TrialBalanceDetail::Groups;
             o.group = QStringLiteral("Sundry Debtors");
             o.maxDebit = QStringLiteral("10");
             o.showNil = false;
             o.showPhone = true;
         },
         QStringList{
             "1|Bank Accounts|5000.00|0.00||",
             "1|Cash-in-Hand|0.00|6620.35||",
             "1|Indirect Expenses|1300.00|0.00||",
             "1|Sundry Creditors|0.00|1150.25||",
             "1|Sundry Debtors|1520.60|0.00||",
         } + kPairs,
         "8020.60", "8020.60"},
    };
    for (const Case& c : cases)
        check(c);
}

TEST_F(TrialBalanceBuilder, OneGroupNilLedgersAndPhones)
{
    // With one group chosen the two totals need not agree, since neither the other groups nor the
    // stock and difference pairs are there to balance it. The total is the group's net balance, so
    // the loans give 0 on both sides although each ledger row shows 400.00.
    const Case cases[] = {
        {"one group: its row and ledgers, no stock or difference, the totals its balance alone",
         [](TrialBalanceOptions& o) { o.group = QStringLiteral("Sundry Debtors"); },
         {"1|Sundry Debtors|1520.60|0.00||", "0|Kapoor & Sons|1520.60|0.00||", "0|Zero Ledger|0.00|0.00||"}, "1520.60",
         "0"},
        {"one group without a balance: no rows at all",
         [](TrialBalanceOptions& o) { o.group = QStringLiteral("Sales Accounts"); }, {}, "0", "0"},
        {"one group netting to 0 whose ledgers carry balances: listed, blank, with its ledgers",
         [](TrialBalanceOptions& o) { o.group = QStringLiteral("Loans (Liability)"); },
         {"1|Loans (Liability)|0.00|0.00||", "0|Loan A|0.00|400.00||", "0|Loan B|400.00|0.00||"}, "0", "0"},
        {"nil ledgers hidden: a ledger netting to 0 is left out",
         [](TrialBalanceOptions& o) {
             o.group = QStringLiteral("Sundry Debtors");
             // Only the ledger rows are filtered; the group row and the total stay at 1520.60.
             o.showNil = false;
         },
         {"1|Sundry Debtors|1520.60|0.00||", "0|Kapoor & Sons|1520.60|0.00||"}, "1520.60", "0"},
        {"phone: the name, three blanks and the phone; none behind the blanks without one",
         [](TrialBalanceOptions& o) {
             o.group = QStringLiteral("Sundry Debtors");
             // The three blanks are added even where no phone is stored, which is why the nil
             // ledger's expected name ends in blanks.
             o.showPhone = true;
         },
         {"1|Sundry Debtors|1520.60|0.00||", "0|Kapoor & Sons   98140-12345|1520.60|0.00||",
          "0|Zero Ledger   |0.00|0.00||"},
         "1520.60", "0"},
    };
    for (const Case& c : cases)
        check(c);
}

TEST_F(TrialBalanceBuilder, ThePhoneTextIsCutTo50Characters)
{
    // 48 letters, three blanks and the phone would be 56 characters. The cut at 50 leaves the name
    // and two of the blanks, so nothing of the phone is seen.
    const QString long48 = QString(48, u'N');
    const int id = ledgerWithPhone(long48, QStringLiteral("Indirect Incomes"), {}, {}, QStringLiteral("12345"));
    postLine(id, money("-75"), QDate(2026, 9, 1));
    TrialBalanceOptions o = options(TrialBalanceMode::Closing);
    o.group = QStringLiteral("Indirect Incomes");
    o.showPhone = true;
    ASSERT_TRUE(BuildTrialBalance(o).ok);
    EXPECT_EQ(rows(), (QStringList{"1|Indirect Incomes|0.00|75.00||", "0|" + long48 + "  |0.00|75.00||"}));
}

// Each limit on its own side only; a ledger exactly at a limit stays; the
// group rows and the totals never change; texts without a number, zero or
// negative mean no limit; a number followed by letters is that number.
TEST_F(TrialBalanceBuilder, TheLimitsDropLedgersOfTheirSideOnly)
{
    // Derives the expected table from kClosing by leaving out the ledgers named in dropped. The
    // name is the second field, and no group shares a name with a dropped ledger, so group rows
    // always stay. The member pointer lets one helper fill any of the four limit boxes.
    auto limited = [](const char* name, QString TrialBalanceOptions::*box, const char* text, QStringList dropped) {
        QStringList expected;
        for (const QString& r : kClosing)
            if (!dropped.contains(r.section(u'|', 1, 1)))
                expected << r;
        // The inner lambda runs later, in check(), so it copies the member pointer and the text
        // pointer; a reference to these parameters would be dead by then. The text itself has to
        // be a literal or live as long.
        return Case{name, [box, text](TrialBalanceOptions& o) { o.*box = QString::fromUtf8(text); }, expected + kPairs,
                    "8020.60", "8020.60"};
    };
    using O = TrialBalanceOptions;
    // The nil ledger stays in every case: it stands on neither side, so even a minimum of 500 does
    // not drop it. Around Rent's 1300.00 the edge is exact: a minimum of 1300 keeps the ledger and
    // 1300.01 drops it. The text " 1150.25" shows that a leading blank does no harm to the number.
    const Case cases[] = {
        limited("min debit 500: a debit of 400 goes, a credit of 400 stays", &O::minDebit, "500", {"Loan B"}),
        limited("min debit exactly a balance: that ledger stays", &O::minDebit, "1300", {"Loan B"}),
        limited("min debit 1300.01", &O::minDebit, "1300.01", {"Loan B", "Rent A/c"}),
        limited("max debit exactly a balance: that ledger stays", &O::maxDebit, "1520.60", {"Bank of Punjab"}),
        limited("max debit 12 followed by letters", &O::maxDebit, "12abc", {"Bank of Punjab", "Rent A/c", "Loan B", "Kapoor & Sons"}),
        limited("max credit exactly a balance", &O::maxCredit, " 1150.25", {"Cash"}),
        limited("min credit 500", &O::minCredit, "500", {"Loan A"}),
        limited("max debit not a number: no limit", &O::maxDebit, "abc", {}),
        limited("max debit 0: no limit", &O::maxDebit, "0", {}),
        limited("max credit negative: no limit", &O::maxCredit, "-5", {}),
        limited("max debit empty: no limit, even above eleven nines", &O::maxDebit, "", {}),
    };
    for (const Case& c : cases)
        check(c);
}

// A balance above 99999999999 is kept when no maximum was typed.
TEST_F(TrialBalanceBuilder, NoMaximumKeepsEveryBalance)
{
    // Together with the 5000.00 already on the bank ledger this gives 100000005000.00.
    postLine(bank, money("100000000000"), QDate(2026, 9, 1));
    TrialBalanceOptions o = options(TrialBalanceMode::Closing);
    o.group = QStringLiteral("Bank Accounts");
    ASSERT_TRUE(BuildTrialBalance(o).ok);
    EXPECT_EQ(rows(), (QStringList{"1|Bank Accounts|100000005000.00|0.00||", "0|Bank of Punjab|100000005000.00|0.00||"}));
}

// A group name with an apostrophe is compared as a bound value.
TEST_F(TrialBalanceBuilder, AGroupNameWithAnApostrophe)
{
    const int group = modAccount::AddGroupRecord(QStringLiteral("Owner's Drawings"), QString(), 0, 1);
    // The ledger below looks its group up by name, so the test stops here, with the error text, if
    // the group was not added.
    ASSERT_GT(group, 0) << modAccount::ErrorText().toStdString();
    const int mehra = ledger(QStringLiteral("Mehra"), QStringLiteral("Owner's Drawings"));
    postLine(mehra, money("42.42"), QDate(2026, 10, 1));
    TrialBalanceOptions o = options(TrialBalanceMode::Closing);
    o.group = QStringLiteral("Owner's Drawings");
    const TrialBalance tb = BuildTrialBalance(o);
    ASSERT_TRUE(tb.ok) << tb.error.toStdString();
    EXPECT_EQ(rows(), (QStringList{"1|Owner's Drawings|42.42|0.00||", "0|Mehra|42.42|0.00||"}));
}

// A ledger without any line up to the date is never listed, nil or not.
TEST_F(TrialBalanceBuilder, ALedgerWithoutLinesUpToTheDateIsNotListed)
{
    // Inserted by SQL because a ledger made by the fixture's helper also gets an opening line,
    // which is why Zero Ledger is listed at 0.00 even before its first voucher. This one has a
    // single line, on 2 April 2027, two days after To.
    db().execute(QStringLiteral(R"(INSERT INTO Ledger (Ledger_ID, Name, Name1, Group_ID) VALUES (900, 'Later Ledger', 'Later Ledger', 9))"));
    postLine(900, money("10"), QDate(2027, 4, 2));
    TrialBalanceOptions o = options(TrialBalanceMode::Closing);
    o.group = QStringLiteral("Sundry Debtors");
    ASSERT_TRUE(BuildTrialBalance(o).ok);
    EXPECT_EQ(rows(), (QStringList{"1|Sundry Debtors|1520.60|0.00||", "0|Kapoor & Sons|1520.60|0.00||", "0|Zero Ledger|0.00|0.00||"}));
}

// The stock and the difference pairs: stock on either side; opening entries
// that balance, do not, or are absent (counted as 0).
class OpeningPairs : public TrialBalanceBuilder {
protected:
    // Checks the tail of the table and its size: the ledger part has to keep as many rows as
    // kClosing, with exactly the given pairs behind it. The stock is signed, a debit being
    // positive. For the difference, a zero amount and no value are two distinct results: entries
    // that balance, and no entries at all.
    void expectPairs(Currency stock, std::optional<Currency> difference, const QStringList& pairs, const char* debitTotal,
                     const char* creditTotal)
    {
        // The tests change the tables directly, so refresh() has to come before the build for it
        // to see their changes.
        refresh();
        const TrialBalance tb = BuildTrialBalance(options(TrialBalanceMode::Closing));
        ASSERT_TRUE(tb.ok) << tb.error.toStdString();
        EXPECT_EQ(tb.openingStock, stock);
        EXPECT_EQ(tb.openingDifference, difference);
        const QStringList all = rows();
        EXPECT_EQ(all.mid(all.size() - int(pairs.size())), pairs);
        EXPECT_EQ(all.size(), kClosing.size() + pairs.size());
        EXPECT_EQ(tb.debitTotal, money(debitTotal));
        EXPECT_EQ(tb.creditTotal, money(creditTotal));
    }
    // Raises Gupta's opening credit from 850.00 to the 900.00 that Kapoor has on the debit.
    // Amounts are stored in ten-thousandths, hence 9000000. The date condition keeps the change to
    // the opening entry and leaves the voucher of May alone.
    void balanceTheOpeningEntries()
    {
        db().execute(QStringLiteral("UPDATE Ledger_detail SET Credit = 9000000 WHERE Ledger_ID = ? AND Credit > 0 AND T_ID IN "
                                    "(SELECT T_ID FROM \"Transaction\" WHERE Date1 = '1901-01-01')"),
                     {gupta});
    }
};

TEST_F(OpeningPairs, ANegativeStockStandsOnTheCreditSideOnce)
{
    // Minus 15 at the master's price of 10.00 is -150.00. With the entries' 50.00 to the debit,
    // the opening side is 100.00 short there, so the difference row changes sides and stands at
    // 100.00 debit.
    db().execute(QStringLiteral("UPDATE Production SET PQuantity = -15, Quantity = -15 WHERE Item_No = ?"), {rice});
    expectPairs(money("-150"), money("50"),
                {"1|Opening Stock|0.00|150.00||", "0|Opening Stock|0.00|150.00||", "1|Opening Balance Difference|100.00|0.00||",
                 "0|Opening Balance Difference|100.00|0.00||"},
                "7920.60", "7920.60");
}

TEST_F(OpeningPairs, BalancedOpeningEntriesLeaveTheStockAsTheDifference)
{
    balanceTheOpeningEntries();
    // The entries differ by zero, yet the pair is still listed: it offsets the stock of 200.00 as
    // well. Gupta now closes at 1200.25, so the credit is 6620.35 + 1200.25 + 200.00 = 8020.60.
    expectPairs(money("200"), Currency(),
                {"1|Opening Stock|200.00|0.00||", "0|Opening Stock|200.00|0.00||", "1|Opening Balance Difference|0.00|200.00||",
                 "0|Opening Balance Difference|0.00|200.00||"},
                "8020.60", "8020.60");
}

TEST_F(OpeningPairs, NoOpeningEntryCountsAsADifferenceOfZero)
{
    db().execute(QStringLiteral("DELETE FROM Ledger_detail WHERE T_ID IN (SELECT T_ID FROM \"Transaction\" WHERE Date1 = '1901-01-01')"));
    refresh();
    const TrialBalance tb = BuildTrialBalance(options(TrialBalanceMode::Closing));
    ASSERT_TRUE(tb.ok) << tb.error.toStdString();
    // No value here, unlike the zero of the balanced entries, but the difference row comes out the
    // same: it only has to offset the stock.
    EXPECT_EQ(tb.openingDifference, std::nullopt);
    EXPECT_EQ(tb.openingStock, money("200"));
    EXPECT_EQ(rows().mid(rows().size() - 4),
              (QStringList{"1|Opening Stock|200.00|0.00||", "0|Opening Stock|200.00|0.00||",
                           "1|Opening Balance Difference|0.00|200.00||", "0|Opening Balance Difference|0.00|200.00||"}));
    // Without its opening 900.00 Kapoor closes at 620.60, so the debit is 5000.00 + 1300.00 +
    // 620.60 + 200.00 = 7120.60. The credit is 6620.35 + 300.25 + 200.00.
    EXPECT_EQ(tb.debitTotal, money("7120.60"));
    EXPECT_EQ(tb.creditTotal, money("7120.60"));
}

TEST_F(OpeningPairs, NoStockAndBalancedEntriesAddNoPairs)
{
    db().execute(QStringLiteral("DELETE FROM Production WHERE Item_No = ?"), {rice});
    balanceTheOpeningEntries();
    // An empty list of pairs makes the size check prove that nothing follows the ledgers. The
    // groups then balance by themselves: 5000.00 + 1300.00 + 1520.60 against 6620.35 + 1200.25.
    expectPairs(Currency(), Currency(), {}, "7820.60", "7820.60");
}

// The balance date, and the movement of one ledger by the kept totals.
TEST_F(TrialBalanceBuilder, BalanceDateAndMovementOfOneLedger)
{
    TrialBalanceOptions o = options(TrialBalanceMode::Opening);
    // Opening means the state before From, so the date is the day before it; the interval takes
    // its balances on To.
    EXPECT_EQ(TrialBalanceDate(o), QDate(2026, 3, 31));
    o.mode = TrialBalanceMode::Interval;
    EXPECT_EQ(TrialBalanceDate(o), kTo);
    // Debit movements are positive and credits negative. Both end days count: Rent from 30 April
    // to 5 April 2027 is 1200 + 100 + 999 = 2299, while Kapoor from 11 May to 14 June misses both
    // vouchers by a day and gives 0. The opening entry belongs to 1 January 1901, so a range from
    // April leaves it out.
    struct Movement {
        int* ledger;
        QDate from, to;
        const char* amount;
    } const moves[] = {
        {&kapoor, {2026, 5, 10}, {2026, 6, 15}, "620.60"},  {&kapoor, {2026, 5, 11}, {2026, 6, 14}, "0"},
        {&gupta, {2026, 4, 1}, {2027, 3, 31}, "-300.25"},  {&rent, {2026, 4, 30}, {2027, 4, 5}, "2299"},
        {&kapoor, {2026, 6, 15}, {2026, 5, 10}, "0"},       {&kapoor, {1901, 1, 1}, {1901, 1, 1}, "900"},
    };
    for (const Movement& m : moves)
        EXPECT_EQ(GetLedgerBalanceInPeriod(db(), *m.ledger, m.from, m.to), money(m.amount)) << m.from.toString().toStdString();
}

// A failing build leaves nothing: the table empty, the totals 0, the cause said.
TEST_F(TrialBalanceBuilder, AFailedBuildLeavesAnEmptyTable)
{
    // A good build first, so that the table has rows which the failing one must clear away.
    ASSERT_TRUE(BuildTrialBalance(options(TrialBalanceMode::Closing)).ok);
    ASSERT_FALSE(rows().isEmpty());
    // With the table renamed, the build's SQL can no longer find Group1, and the database's
    // message names it.
    db().execute(QStringLiteral("ALTER TABLE Group1 RENAME TO Unreadable"));
    const TrialBalance tb = BuildTrialBalance(options(TrialBalanceMode::Closing));
    EXPECT_FALSE(tb.ok);
    EXPECT_TRUE(tb.error.contains(QStringLiteral("Group1"))) << tb.error.toStdString();
    EXPECT_EQ(rows(), QStringList());
    EXPECT_EQ(tb.debitTotal, Currency());
    EXPECT_FALSE(DataEnv().holds(tb.rows));
    // Put back before the next build, so that the invalid To date is the only thing left that can
    // make it fail.
    db().execute(QStringLiteral("ALTER TABLE Unreadable RENAME TO Group1"));

    TrialBalanceOptions bad = options(TrialBalanceMode::Closing);
    bad.to = QDate();
    EXPECT_FALSE(BuildTrialBalance(bad).ok);
}

} // namespace
} // namespace korvana::testing
