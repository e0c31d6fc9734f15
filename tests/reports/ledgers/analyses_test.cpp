// The builders of the account analyses on the fixture's books: each report's
// rows as a table of expected rows, money to the paisa.
#include "analyses_fixture.h"

#include "platform/db/recordset.h"
#include "reports/ledgers/analyses.h"

namespace korvana::testing {
namespace {

// A cell as the tests read it: money plain ("199.5"), dates ISO, numbers as
// NullToText writes them, "-" for Null.
QString cellText(const QVariant& v)
{
    // Null is dealt with before any conversion, so "-" stands for a missing value and an empty
    // cell for an empty text. The party tests below depend on the difference: a repeated name is
    // expected as "", not as "-".
    if (v.isNull())
        return QStringLiteral("-");
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    return NullToText(v);
}

// Turns a record set into one "a|b|c" line per row. Cells are looked up by column name and written
// in the order asked for, so the caller's list sets the layout. The rows keep the set's own order,
// which makes the sorting part of every comparison with an expected list.
QStringList recordRows(const Recordset& rs, std::initializer_list<const char*> columns)
{
    QStringList out;
    // An empty record set gives an empty list without looking up a column, which is what the cases
    // with {} as their rows compare against.
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList row;
        for (const char* c : columns)
            row << cellText(rs.valueAt(r, rs.fieldIndex(QString::fromLatin1(c))));
        out << row.join(u'|');
    }
    return out;
}

// Does for a paged list what recordRows does for a record set. The rows come through pagedRows
// three at a time, so the eight rows of the full party list arrive as 3, 3 and 2, and a row lost
// or read twice at a border would show as a difference.
QStringList listRows(const PagedQuerySpec& spec, std::initializer_list<const char*> columns)
{
    // Serves only to turn column names into positions; the rows themselves are read by pagedRows
    // from the same spec.
    const PagedQuery q(DataEnv().Connection1(), spec);
    QStringList out;
    for (const QVariantList& values : pagedRows(DataEnv().Connection1(), spec, 3)) { // small pages: every border crossed
        QStringList row;
        for (const char* c : columns)
            row << cellText(values[q.columnIndex(QString::fromLatin1(c))]);
        out << row.join(u'|');
    }
    return out;
}

using AreaBalances = AnalysesTest;

// A ledger's net balance stands in one of the two amount columns and 0 in the other, and a nil
// ledger is left out. Kapoor opens with 1500.25 and is billed 1000 on 8 May, so that day shows
// 2500.25 under Dbt; Settled Traders shows 300 on 1 May and is gone on 2 May.
TEST_F(AreaBalances, EachLedgerOfTheAreaWithItsBalanceInOneColumnByName)
{
    const struct {
        const char* name;
        QDate asOn;
        int area;
        QStringList rows; // Name|Dbt|Cdt
    } cases[] = {
        {"an area on the working date", QDate(2026, 8, 15), 1, {"Gupta's Wholesale|0|2310", "Kapoor & Sons|199.5|0"}},
        {"openings alone, the day before a receipt", QDate(2026, 5, 1), 1,
         {"Gupta's Wholesale|0|800", "Kapoor & Sons|1500.25|0", "Settled Traders|300|0"}},
        {"a receipt on the day counts: its ledger settles", QDate(2026, 5, 2), 1,
         {"Gupta's Wholesale|0|800", "Kapoor & Sons|1500.25|0"}},
        {"a bill on the day counts, one the day after not", QDate(2026, 5, 8), 1,
         {"Gupta's Wholesale|0|800", "Kapoor & Sons|2500.25|0"}},
        {"two ledgers of one name, next to each other", QDate(2026, 8, 15), 2, {"Mehta Stores|1540|0", "Mehta Stores|135.5|0"}},
        {"an area whose name has an apostrophe", QDate(2026, 8, 15), 3, {"O'Brien Traders|165|0"}},
        {"an area named like the ledgers without one", QDate(2026, 8, 15), 4, {"Faridkot Agencies|10|0"}},
        {"the ledgers without an area", QDate(2026, 8, 15), kNoArea,
         {"Advance Party|0|300", "Cash|3160.75|0", "Purchase A/c|2190|0", "Sales A/c|0|3705", "Walk-in Customer|200|0"}},
        {"an area without ledgers", QDate(2026, 8, 15), 9, {}},
    };
    for (const auto& c : cases) {
        // The reference is to the data environment's own record set, not to a copy, so the rows
        // are compared before the next case runs the report again.
        Recordset& rs = RunAreaBalance(c.asOn, c.area);
        EXPECT_EQ(recordRows(rs, {"Name", "Dbt", "Cdt"}), c.rows) << c.name;
        // The record set the print reads, with its columns in their order.
        EXPECT_EQ(&rs, &DataEnv().rs(QStringLiteral("ReportAreaBalance"))) << c.name;
        // Positions matter as well as names: the test after this one reads Dbt, Cdt and Name as
        // columns 0, 1 and 2.
        EXPECT_EQ(rs.fieldName(0), QStringLiteral("Dbt"));
        EXPECT_EQ(rs.fieldName(4), QStringLiteral("group_id"));
    }
    // Ids and groups come along; the amounts are money.
    Recordset& rs = RunAreaBalance(QDate(2026, 8, 15), 1);
    // The rows are sorted by name, so Gupta of group 10 comes before Kapoor of group 9.
    EXPECT_EQ(recordRows(rs, {"ledger_id", "group_id"}), (QStringList{QStringLiteral("%1|10").arg(gupta), QStringLiteral("%1|9").arg(kapoor)}));
    // The text comparisons would accept the right digits in a cell of another type, so this one
    // takes the value out as Currency. Row 1 is Kapoor and column 0 is Dbt.
    EXPECT_EQ(rs.valueAt(1, 0).value<Currency>(), money("199.50"));
}

TEST_F(AreaBalances, AgreeWithTheLedgerLinesThemselves)
{
    // Every area and every day of interest against a sum over the lines.
    for (const QDate& day : {QDate(1901, 1, 1), QDate(2026, 5, 8), QDate(2026, 6, 30), QDate(2026, 8, 15)})
        for (int area : {kNoArea, 1, 2, 3, 4}) {
            // The two-argument max is SQLite's scalar one: a net of 5 gives 5 and 0, a net of -5
            // gives 0 and 5, and HAVING drops the nil ledgers. Ordering by Ledger_ID last fixes
            // the place of two ledgers with the same name. A ledger whose Area is Null falls under
            // no area here, because = is not true for Null.
            const QStringList expected = textRowsOf(
                db(), QStringLiteral(R"(SELECT L.Name, max(sum(D.Debit) - sum(D.Credit), 0), max(sum(D.Credit) - sum(D.Debit), 0)
                                        FROM Ledger L JOIN Ledger_detail D ON D.Ledger_ID = L.Ledger_ID
                                             JOIN "Transaction" T ON T.T_ID = D.T_ID
                                        WHERE L.Area = %1 AND T.Date1 <= '%2'
                                        GROUP BY L.Ledger_ID HAVING sum(D.Debit) <> sum(D.Credit)
                                        ORDER BY L.Name COLLATE NOCASE, L.Name, L.Ledger_ID)")
                          .arg(area)
                          .arg(day.toString(Qt::ISODate)));
            QStringList got;
            Recordset& rs = RunAreaBalance(day, area);
            // The report's columns are rearranged to the query's order of name, debit, credit.
            // Money is compared as raw integers, in ten-thousandths, so 199.50 is 1995000 and no
            // formatting or rounding can hide a difference.
            for (int r = 0; r < rs.rowCount(); ++r)
                got << QStringList{NullToText(rs.valueAt(r, 2)), QString::number(rs.valueAt(r, 0).value<Currency>().raw()),
                                   QString::number(rs.valueAt(r, 1).value<Currency>().raw())}
                           .join(u'|');
            EXPECT_EQ(got, expected) << day.toString(Qt::ISODate).toStdString() << " area " << area;
        }
}

using Analyses = AnalysesTest;

// A party's name is written on its first item only, while ParentName repeats it on every row. The
// group cases add up the party cases: Rice to the debtors is 13 + 50 + 3 = 66 Kg, and Moong Dal
// coming in is 0.5 + 5 = 5.5 Kg.
TEST_F(Analyses, PartiesWithTheirItemsOutwardAndInward)
{
    const QDate from(2026, 4, 1), to(2027, 3, 31);
    using By = AnalysisFilter::By;
    const struct {
        const char* name;
        AnalysisKind kind;
        QDate from, to;
        AnalysisFilter filter;
        QStringList rows; // Name|Item|Outward|Inward|ParentName
    } cases[] = {
        {"every party of the period", AnalysisKind::Ledger, from, to, {By::All, 0},
         {"Gupta's Wholesale|Basmati Rice|1 Kg|20 Kg|Gupta's Wholesale", "|Mustard Oil|0 Ltr|5 Ltr|Gupta's Wholesale",
          "Kapoor & Sons|Basmati Rice|13 Kg|0 Kg|Kapoor & Sons", "|Moong Dal|2.5 Kg|0.5 Kg|Kapoor & Sons",
          "Mehta Stores|Basmati Rice|50 Kg|0 Kg|Mehta Stores", "|Moong Dal|0 Kg|5 Kg|Mehta Stores",
          "O'Brien Traders|Basmati Rice|3 Kg|0 Kg|O'Brien Traders", "|Mustard Oil|2 Ltr|0 Ltr|O'Brien Traders"}},
        {"the parties of one group", AnalysisKind::Ledger, from, to, {By::Group, 10},
         {"Gupta's Wholesale|Basmati Rice|1 Kg|20 Kg|Gupta's Wholesale", "|Mustard Oil|0 Ltr|5 Ltr|Gupta's Wholesale"}},
        {"one day", AnalysisKind::Ledger, QDate(2026, 5, 8), QDate(2026, 5, 8), {By::All, 0},
         {"Kapoor & Sons|Basmati Rice|12 Kg|0 Kg|Kapoor & Sons", "|Moong Dal|2.5 Kg|0 Kg|Kapoor & Sons",
          "Mehta Stores|Basmati Rice|50 Kg|0 Kg|Mehta Stores"}},
        {"nothing chosen", AnalysisKind::Ledger, from, to, {By::Nothing, 0}, {}},
        {"the groups of the parties", AnalysisKind::Group, from, to, {By::All, 0},
         {"Sundry Creditors|Basmati Rice|1 Kg|20 Kg|Sundry Creditors", "|Mustard Oil|0 Ltr|5 Ltr|Sundry Creditors",
          "Sundry Debtors|Basmati Rice|66 Kg|0 Kg|Sundry Debtors", "|Moong Dal|2.5 Kg|5.5 Kg|Sundry Debtors",
          "|Mustard Oil|2 Ltr|0 Ltr|Sundry Debtors"}},
        {"one group", AnalysisKind::Group, from, to, {By::Group, 9},
         {"Sundry Debtors|Basmati Rice|66 Kg|0 Kg|Sundry Debtors", "|Moong Dal|2.5 Kg|5.5 Kg|Sundry Debtors",
          "|Mustard Oil|2 Ltr|0 Ltr|Sundry Debtors"}},
        {"a range without bills", AnalysisKind::Group, QDate(2026, 9, 1), to, {By::All, 0}, {}},
    };
    for (const auto& c : cases) {
        // AnalysisRows takes no arguments and reads what the latest build left, so the build has
        // to come first. The cases that expect nothing follow cases with rows, and so also show
        // that a build clears the earlier result.
        BuildAnalysis(c.kind, c.from, c.to, c.filter);
        EXPECT_EQ(listRows(AnalysisRows(), {"Name", "Item", "Outward", "Inward", "ParentName"}), c.rows) << c.name;
    }
}

TEST_F(Analyses, OneLedgerByItsIdAndTheVoucherRowsPartyFirst)
{
    // The sale billed to Kapoor whose voucher row names O'Brien counts for O'Brien.
    BuildAnalysis(AnalysisKind::Ledger, QDate(2026, 7, 1), QDate(2026, 7, 1), {AnalysisFilter::By::Ledger, obrien});
    EXPECT_EQ(listRows(AnalysisRows(), {"Name", "Item", "Outward", "Inward", "GroupName", "TotalOut", "Unit"}),
              QStringList{"O'Brien Traders|Mustard Oil|2 Ltr|0 Ltr|Sundry Debtors|2|Ltr"});
    // The same day asked for Kapoor must be empty, or the one sale would count for both parties.
    BuildAnalysis(AnalysisKind::Ledger, QDate(2026, 7, 1), QDate(2026, 7, 1), {AnalysisFilter::By::Ledger, kapoor});
    EXPECT_TRUE(listRows(AnalysisRows(), {"Name"}).isEmpty());
    // Two parties of one name stay apart: each is its own parent.
    db().execute(QStringLiteral("UPDATE SaleDetail SET DrID = ? WHERE T_ID = ?"), {mehtaRajpura, s4});
    // Three parties now share the name Mehta Stores. Sale s4 with its 3 Kg of Rice has moved to
    // mehtaRajpura, which leaves O'Brien the 2 Ltr of Mustard Oil.
    db().execute(QStringLiteral("UPDATE Ledger SET Name = 'Mehta Stores' WHERE Ledger_ID = ?"), {obrien});
    BuildAnalysis(AnalysisKind::Ledger, QDate(2026, 5, 8), QDate(2026, 8, 15), {AnalysisFilter::By::Group, 9});
    // The name is written again whenever ParentKey changes, even if the text is the same as in the
    // row above. Mehta's Moong Dal only came in, yet it keeps its row with 0 Kg outward.
    EXPECT_EQ(listRows(AnalysisRows(), {"Name", "Item", "Outward", "ParentKey"}),
              (QStringList{QStringLiteral("Kapoor & Sons|Basmati Rice|13 Kg|%1").arg(kapoor),
                           QStringLiteral("|Moong Dal|2.5 Kg|%1").arg(kapoor),
                           QStringLiteral("Mehta Stores|Basmati Rice|50 Kg|%1").arg(mehta),
                           QStringLiteral("|Moong Dal|0 Kg|%1").arg(mehta),
                           QStringLiteral("Mehta Stores|Basmati Rice|3 Kg|%1").arg(mehtaRajpura),
                           QStringLiteral("Mehta Stores|Mustard Oil|2 Ltr|%1").arg(obrien)}));
}

using DailySummaries = AnalysesTest;

// These quantities leave out free goods, unlike the party analysis: on 8 May that one has 12 Kg of
// Rice for Kapoor and 50 Kg for Mehta, together 62, where the daily summary has 60.
TEST_F(DailySummaries, EachDaysItemsWithTheQuantitiesInThePrimaryUnit)
{
    const struct {
        const char* name;
        BillBook book;
        QDate from, to;
        QStringList rows; // Date1|name|TotalQuantity
    } cases[] = {
        // Ten Kg and two bags (of 25 Kg) of Rice on one day are 60 Kg, not 12.
        {"the sales of the period", BillBook::Sale, QDate(2026, 4, 1), QDate(2027, 3, 31),
         {"2026-05-08|Basmati Rice|60", "2026-05-08|Moong Dal|2.5", "2026-07-01|Mustard Oil|2", "2026-08-15|Basmati Rice|3"}},
        {"one day", BillBook::Sale, QDate(2026, 8, 15), QDate(2026, 8, 15), {"2026-08-15|Basmati Rice|3"}},
        {"the purchases of the period", BillBook::Purchase, QDate(2026, 4, 1), QDate(2027, 3, 31),
         {"2026-05-10|Basmati Rice|20", "2026-05-10|Mustard Oil|5", "2026-05-25|Moong Dal|4"}},
        {"days without bills", BillBook::Purchase, QDate(2026, 5, 11), QDate(2026, 5, 24), {}},
    };
    for (const auto& c : cases) {
        // The build reports how many rows it made; the next check reads the rows themselves, which
        // are there only after the build.
        EXPECT_EQ(BuildDailySummary(c.book, c.from, c.to).rows, c.rows.size()) << c.name;
        EXPECT_EQ(listRows(DailySummaryRows(), {"Date1", "name", "TotalQuantity"}), c.rows) << c.name;
    }
}

using LedgerSummaries = AnalysesTest;

// Bills are chosen by the ledger billed, and the voucher row plays no part. So Kapoor has the 2
// Ltr of Mustard Oil that the party analysis gives to O'Brien, and Mehta has 51 Kg of Rice where
// that analysis has 50.
TEST_F(LedgerSummaries, WhatOneLedgerWasSoldOrBoughtItemByItem)
{
    const struct {
        const char* name;
        BillBook book;
        // Points to the fixture's member holding the ledger's id and is read when the case runs,
        // so it must be set in every case.
        int* ledger;
        QDate from, to;
        QStringList rows; // Name|Quantity|Unit|Amount
    } cases[] = {
        // Free goods count in the primary unit; the sale whose voucher row
        // names O'Brien is still Kapoor's bill.
        {"a customer's period", BillBook::Sale, &kapoor, QDate(2026, 4, 1), QDate(2027, 3, 31),
         {"Basmati Rice|12|Kg|500", "Moong Dal|2.5|Kg|500", "Mustard Oil|2|Ltr|320"}},
        {"bills on both ends of the range", BillBook::Sale, &kapoor, QDate(2026, 5, 8), QDate(2026, 7, 1),
         {"Basmati Rice|12|Kg|500", "Moong Dal|2.5|Kg|500", "Mustard Oil|2|Ltr|320"}},
        {"one day", BillBook::Sale, &kapoor, QDate(2026, 7, 1), QDate(2026, 7, 1), {"Mustard Oil|2|Ltr|320"}},
        // Bags in the primary unit; a bill without a voucher row counts.
        {"lines of one item across bills", BillBook::Sale, &mehta, QDate(2026, 4, 1), QDate(2027, 3, 31),
         {"Basmati Rice|51|Kg|2460"}},
        {"a supplier", BillBook::Purchase, &gupta, QDate(2026, 4, 1), QDate(2027, 3, 31),
         {"Basmati Rice|20|Kg|800", "Mustard Oil|5|Ltr|750"}},
        {"a ledger without bills", BillBook::Purchase, &kapoor, QDate(2026, 4, 1), QDate(2027, 3, 31), {}},
    };
    for (const auto& c : cases) {
        // The summary opens into a record set the caller owns, so each case starts with a fresh
        // one and nothing carries over from the case before.
        Recordset rs;
        OpenLedgerSummary(rs, c.book, *c.ledger, c.from, c.to);
        EXPECT_EQ(recordRows(rs, {"Name", "Quantity", "Unit", "Amount"}), c.rows) << c.name;
    }
    Recordset rs;
    OpenLedgerSummary(rs, BillBook::Sale, kapoor, QDate(2026, 7, 1), QDate(2026, 7, 1));
    // Kapoor has one item on that day, so row 0 is the whole result; the amount is checked as
    // Currency, not as text.
    EXPECT_EQ(rs.valueAt(0, rs.fieldIndex(u"Amount")).value<Currency>(), money("320"));
}

} // namespace
} // namespace korvana::testing
