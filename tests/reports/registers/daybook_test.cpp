// The day-book builder: a day with every kind of document as a table of
// expected rows, each switch as a case, ranges, failures, what the work
// table is known to hold, and the security codes of days.
#include "daybook_fixture.h"

#include "platform/db/dataenvironment.h"

#include <functional>
#include <vector>

namespace korvana::testing {
namespace {

const QStringList kFirstDay = {
    // A sale: transport, two item lines (the first with its tax), surcharge, round-off, two bill taxes.
    "101|1|7|869|~|Kapoor & Sons|Sales A/c|Sale|Diwali order|2026-08-10|2026-08-10",
    "~|~|~|~|~|~|Ram Roadways|LR-77|PB10-1234 2 cartons|~|2026-08-10",
    "101|1|55.5|~|~|~|Basmati Rice   B-12|10 + 2|555|~|2026-08-10",
    "~|~|~|~|~|~|VAT 4%|22.2|~|~|2026-08-10",
    "101|1|100|~|~|~|Kissan's Tomato Ketchup   |2.5|250|~|2026-08-10",
    "~|~|~|~|~|~|Surcharge|2.22|~|~|2026-08-10",
    "~|~|~|~|~|~|RoundOff|0.08|~|~|2026-08-10",
    "~|~|~|~|~|~|Freight|50|~|~|2026-08-10",
    "~|~|~|~|~|~|Discount|-10.5|~|~|2026-08-10",
    // A purchase: the supplier leads, the amount on the credit side; its only transport detail the transporter.
    "201|5|31|~|5320|Gupta's Wholesale|Purchase A/c|Purchase|Stock in|2026-08-10|2026-08-10",
    "~|~|~|~|~|~|Gati|~| |~|2026-08-10",
    "201|5|50|~|~|~|Basmati Rice   B-12|100 + 5|5000|~|2026-08-10",
    "~|~|~|~|~|~|VAT 4%|200|~|~|2026-08-10",
    "~|~|~|~|~|~|Freight|120|~|~|2026-08-10",
    // Returns: never surcharge or round-off.
    "301|9|3|~|55.5|Kapoor & Sons|Sales A/c|Sale Return|Damaged|2026-08-10|2026-08-10",
    "301|9|55.5|~|~|~|Basmati Rice   |1|55.5|~|2026-08-10",
    "401|10|5|250|~|Gupta's Wholesale|Purchase A/c|Purchase Return|Short supply|2026-08-10|2026-08-10",
    "401|10|50|~|~|~|Basmati Rice   |5|250|~|2026-08-10",
    // Vouchers of two lines: both ledgers on the header row, the amount on the leading ledger's side.
    "501|2|21|~|1000|Kapoor & Sons|Cash|Receipt|Part payment|2026-08-10|2026-08-10",
    "502|3|22|800.5|~|Gupta's Wholesale|Cash|Payment||2026-08-10|2026-08-10",
    // Three lines: the first on the header, the others below it.
    "503|4|23|1500|~|Rent A/c|~|Journal|Rent|2026-08-10|2026-08-10",
    "~|4|~|~|~|~|Cash|paid|1000 Cr|~|2026-08-10",
    "~|4|~|~|~|~|Kapoor & Sons|~|500 Cr|~|2026-08-10",
    "504|11|24|50|~|Kapoor & Sons|Sales A/c|Debit Note|Short|2026-08-10|2026-08-10",
    "505|12|25|~|20|Kapoor & Sons|Sales A/c|Credit Note|Rate difference|2026-08-10|2026-08-10",
    // A voucher without lines and a bill without its detail row keep their header rows.
    "506|4|26|~|~|~|~|Journal|Nothing|2026-08-10|2026-08-10",
    "509|10|29|40|~|~|~|Purchase Return|No detail|2026-08-10|2026-08-10",
    "509|10|40|~|~|~|Basmati Rice   |1|40|~|2026-08-10",
};

TEST_F(DayBookTest, ADayOfEveryKindOfDocument)
{
    // The quotation counts but writes nothing; the production entry has no voucher row.
    const DayBookBuild built = BuildDayBook(kFirst, kFirst);
    EXPECT_EQ(built.documents, 12);
    EXPECT_TRUE(built.error.isEmpty());
    EXPECT_EQ(dayBookRows(), kFirstDay);
    // The rows are stamped as the day book of that day.
    EXPECT_EQ(built.rows.report, kDayBookReport);
    EXPECT_EQ(built.rows.from, kFirst);
    EXPECT_TRUE(DataEnv().holds(built.rows));

    // The amounts listed, summed exactly.
    const DayBookTotals totals = DayBookTotalsNow(db());
    EXPECT_EQ(totals.rows, kFirstDay.size());
    EXPECT_EQ(totals.debit, money("869") + money("250") + money("800.5") + money("1500") + money("50") + money("40"));
    EXPECT_EQ(totals.credit, money("5320") + money("55.5") + money("1000") + money("20"));
}

// Changes to the first day's rows that a switch at 0 makes.
using Edit = std::function<void(QStringList&)>;

int headerAt(const QStringList& rows, int tId)
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].section(u'|', 0, 0) == QString::number(tId) && rows[i].section(u'|', 9, 9) != u"~")
            return i;
    return -1;
}
int blockSize(const QStringList& rows, int at)
{
    int n = 1;
    while (at + n < rows.size() && rows[at + n].section(u'|', 9, 9) == u"~")
        ++n;
    return n;
}
// The documents leave the day book.
Edit dropped(std::initializer_list<int> tIds)
{
    const std::vector<int> ids(tIds);
    return [ids](QStringList& rows) {
        for (int tId : ids) {
            const int at = headerAt(rows, tId);
            rows.erase(rows.begin() + at, rows.begin() + at + blockSize(rows, at));
        }
    };
}
// A column of the documents' header rows is empty.
Edit emptied(int column, std::initializer_list<int> tIds)
{
    const std::vector<int> ids(tIds);
    return [ids, column](QStringList& rows) {
        for (int tId : ids) {
            QStringList cells = rows[headerAt(rows, tId)].split(u'|');
            cells[column] = QStringLiteral("~");
            rows[headerAt(rows, tId)] = cells.join(u'|');
        }
    };
}
// Rows of the document, counted from its header, leave it (ascending offsets).
Edit without(int tId, std::initializer_list<int> offsets)
{
    const std::vector<int> at(offsets);
    return [tId, at](QStringList& rows) {
        const int h = headerAt(rows, tId);
        for (auto it = at.rbegin(); it != at.rend(); ++it)
            rows.removeAt(h + *it);
    };
}
// A row of the document, counted from its header, reads otherwise.
Edit reads(int tId, int offset, const char* row)
{
    return [=](QStringList& rows) { rows[headerAt(rows, tId) + offset] = QString::fromUtf8(row); };
}

TEST_F(DayBookTest, EachSwitchAsACase)
{
    enum { VNo = 2, Account = 6, Narration = 8 };
    const struct {
        std::int32_t AppState::*setting;
        std::vector<Edit> edits;
    } cases[] = {
        {&AppState::ShowSaleInDayBook, {dropped({101, 301})}},
        {&AppState::ShowPurchaseInDayBook, {dropped({201, 401, 509})}},
        {&AppState::ShowRecieptInDayBook, {dropped({501})}},
        {&AppState::ShowPaymentInDayBook, {dropped({502})}},
        {&AppState::ShowJournalInDayBook, {dropped({503, 506})}},
        {&AppState::ShowDrNoteInDayBook, {dropped({504})}},
        {&AppState::ShowCrNoteInDayBook, {dropped({505})}},
        // The voucher switches act on vouchers only, the bill families on their own bills.
        {&AppState::ShowVNoInDayBook, {emptied(VNo, {501, 502, 503, 504, 505, 506})}},
        {&AppState::ShowNarrationInDayBook, {emptied(Narration, {501, 502, 503, 504, 505, 506})}},
        {&AppState::ShowVNoInSaleDayBook, {emptied(VNo, {101, 301})}},
        {&AppState::ShowNarrationInSaleDayBook, {emptied(Narration, {101, 301})}},
        {&AppState::ShowSaleAccountInSaleDayBook, {emptied(Account, {101, 301})}},
        {&AppState::ShowTransportInSaleDayBook, {without(101, {1})}},
        // Without items: the header and transport only, whatever the tax switch says.
        {&AppState::ShowItemInSaleDayBook, {without(101, {2, 3, 4, 5, 6, 7, 8}), without(301, {1})}},
        {&AppState::ShowBatchInSaleDayBook,
         {reads(101, 2, "101|1|55.5|~|~|~|Basmati Rice  |10 + 2|555|~|2026-08-10"),
          reads(101, 4, "101|1|100|~|~|~|Kissan's Tomato Ketchup  |2.5|250|~|2026-08-10"),
          reads(301, 1, "301|9|55.5|~|~|~|Basmati Rice  |1|55.5|~|2026-08-10")}},
        {&AppState::ShowFreeInSaleDayBook, {reads(101, 2, "101|1|55.5|~|~|~|Basmati Rice   B-12|10|555|~|2026-08-10")}},
        {&AppState::ShowTaxInSaleDayBook, {without(101, {3, 5, 6, 7, 8})}},
        {&AppState::ShowVNoInPurchaseDayBook, {emptied(VNo, {201, 401, 509})}},
        {&AppState::ShowNarrationInPurchaseDayBook, {emptied(Narration, {201, 401, 509})}},
        {&AppState::ShowPurchaseAccountInPurchaseDayBook, {emptied(Account, {201, 401})}},
        {&AppState::ShowTransportInPurchaseDayBook, {without(201, {1})}},
        {&AppState::ShowItemInPurchaseDayBook, {without(201, {2, 3, 4}), without(401, {1}), without(509, {1})}},
        {&AppState::ShowBatchInPurchaseDayBook,
         {reads(201, 2, "201|5|50|~|~|~|Basmati Rice  |100 + 5|5000|~|2026-08-10"),
          reads(401, 1, "401|10|50|~|~|~|Basmati Rice  |5|250|~|2026-08-10"),
          reads(509, 1, "509|10|40|~|~|~|Basmati Rice  |1|40|~|2026-08-10")}},
        {&AppState::ShowFreeInPurchaseDayBook, {reads(201, 2, "201|5|50|~|~|~|Basmati Rice   B-12|100|5000|~|2026-08-10")}},
        {&AppState::ShowTaxInPurchaseDayBook, {without(201, {3, 4})}},
    };
    int n = 0;
    for (const auto& c : cases) {
        QStringList expected = kFirstDay;
        for (const Edit& e : c.edits)
            e(expected);
        // Only exactly 1 is on: 0 and 2 alike switch off.
        for (std::int32_t off : {0, 2}) {
            App().*c.setting = off;
            EXPECT_EQ(BuildDayBook(kFirst, kFirst).documents, 12) << "case " << n; // switched-off documents still count
            EXPECT_EQ(dayBookRows(), expected) << "case " << n << " at " << off;
        }
        App().*c.setting = 1;
        ++n;
    }
}

TEST_F(DayBookTest, NarrationsOfBillsAndVouchersKeepTheirLengths)
{
    const QString eighty = QString(30, u'a') + QString(20, u'b') + QString(30, u'c');
    const QString long300 = QString(300, u'n');
    store({.tId = 601, .type = 1, .date = kThird, .vNo = 40, .narration = eighty, .amount = "1", .dr = kapoor, .cr = 2});
    store({.tId = 602, .type = 5, .date = kThird, .vNo = 41, .narration = eighty, .amount = "1", .dr = 3, .cr = gupta});
    store({.tId = 603, .type = 2, .date = kThird, .vNo = 42, .narration = long300, .amount = "1",
           .postings = {{1, "1", "0"}, {kapoor, "0", "1"}}});
    store({.tId = 604, .type = 2, .date = kThird, .vNo = 43, .narration = {}, .amount = "1",
           .postings = {{1, "1", "0"}, {kapoor, "0", "1"}}});
    BuildDayBook(kThird, kThird);
    const QStringList rows = dayBookRows();
    EXPECT_EQ(blockOf(rows, 601).value(0).section(u'|', 8, 8), eighty.left(50)); // a sale keeps 50 characters
    EXPECT_EQ(blockOf(rows, 602).value(0).section(u'|', 8, 8), eighty);           // a purchase all of it
    EXPECT_EQ(blockOf(rows, 603).value(0).section(u'|', 8, 8), long300.left(250)); // as much as the column holds
    EXPECT_EQ(blockOf(rows, 604).value(0).section(u'|', 8, 8), QString());         // a Null narration: empty
}

TEST_F(DayBookTest, ARangeListsItsDaysInOrderAndNothingOutsideThem)
{
    // Both end days included; documents by date, then in the order saved (not their numbers).
    EXPECT_EQ(BuildDayBook(kSecond, kThird).documents, 8);
    QStringList headers;
    for (const QString& r : dayBookRows())
        if (r.section(u'|', 9, 9) != u"~")
            headers << r.section(u'|', 9, 9) + u' ' + r.section(u'|', 0, 0);
    EXPECT_EQ(headers, (QStringList{"2026-08-11 102", "2026-08-11 103", "2026-08-11 110", "2026-08-11 202", "2026-08-11 302",
                                    "2026-08-11 402", "2026-08-12 100", "2026-08-12 104"}));
    const QStringList rows = dayBookRows();
    // A sale without its detail row: its header without the customer, its items still listed.
    EXPECT_EQ(blockOf(rows, 102), (QStringList{"102|1|8|300|~|~|~|Sale|~|2026-08-11|2026-08-11",
                                               "102|1|100|~|~|~|Kissan's Tomato Ketchup   |3|300|~|2026-08-11"}));
    // Account-only bills: a sale leads with its debited ledger, a purchase with its credited one.
    EXPECT_EQ(blockOf(rows, 103), QStringList{"103|14|9|500|~|Cash|Sales A/c|Sale|Cash sale|2026-08-11|2026-08-11"});
    EXPECT_EQ(blockOf(rows, 202),
              QStringList{"202|15|32|~|800|Gupta's Wholesale|Purchase A/c|Purchase|Cash purchase|2026-08-11|2026-08-11"});
    EXPECT_EQ(blockOf(rows, 302), QStringList{"302|16|4|~|100|Kapoor & Sons|Sales A/c|Sale Return|Returned|2026-08-11|2026-08-11"});
    // One line: its ledger and amount on the header, nothing below.
    EXPECT_EQ(blockOf(rows, 402), QStringList{"402|17|6|75|~|Gupta's Wholesale|~|Purchase Return|Adjust|2026-08-11|2026-08-11"});
    // A sale whose account ledger is gone names its customer all the same.
    EXPECT_EQ(blockOf(rows, 100).value(0), QStringLiteral("100|1|12|55|~|Kapoor & Sons|~|Sale|Gone account|2026-08-12|2026-08-12"));
    EXPECT_EQ(blockOf(rows, 104),
              (QStringList{"104|14|11|1180|~|Kapoor & Sons|~|Sale|Credit sale|2026-08-12|2026-08-12",
                           "~|14|~|~|~|~|Sales A/c|~|1000 Cr|~|2026-08-12", "~|14|~|~|~|~|VAT Payable|~|180 Cr|~|2026-08-12"}));

    // Nothing in the range, or the range backwards: 0 and an empty table.
    EXPECT_EQ(BuildDayBook(QDate(2026, 9, 1), QDate(2026, 9, 30)).documents, 0);
    EXPECT_TRUE(dayBookRows().isEmpty());
    EXPECT_EQ(BuildDayBook(kThird, kFirst).documents, 0);
    EXPECT_TRUE(dayBookRows().isEmpty());
    // Every type switched off: the documents count, the table stays empty.
    for (auto m : {&AppState::ShowSaleInDayBook, &AppState::ShowPurchaseInDayBook, &AppState::ShowRecieptInDayBook,
                   &AppState::ShowPaymentInDayBook, &AppState::ShowJournalInDayBook, &AppState::ShowDrNoteInDayBook,
                   &AppState::ShowCrNoteInDayBook})
        App().*m = 0;
    EXPECT_EQ(BuildDayBook(kFirst, kThird).documents, 20);
    EXPECT_TRUE(dayBookRows().isEmpty());
}

TEST_F(DayBookTest, AFailedBuildSaysWhyAndLeavesNoHalfRows)
{
    const DayBookBuild good = BuildDayBook(kFirst, kFirst);
    ASSERT_EQ(good.documents, 12);
    db().execute(QStringLiteral("ALTER TABLE OtherTax RENAME TO OtherTaxGone"));
    const DayBookBuild failed = BuildDayBook(kFirst, kFirst);
    EXPECT_EQ(failed.documents, -1);
    EXPECT_TRUE(failed.error.contains(QStringLiteral("OtherTax"))) << failed.error.toStdString();
    EXPECT_TRUE(dayBookRows().isEmpty());
    // Nothing is stamped: neither build's rows are held, so neither prints.
    EXPECT_FALSE(DataEnv().holds(failed.rows));
    EXPECT_FALSE(DataEnv().holds(good.rows));
    EXPECT_FALSE(DataEnv().workTableBuild(QStringLiteral("ReportTemplate")).has_value());
    db().execute(QStringLiteral("ALTER TABLE OtherTaxGone RENAME TO OtherTax"));

    // Without a company: -1 and the reason.
    DataEnv().closeCompany();
    const DayBookBuild closed = BuildDayBook(kFirst, kFirst);
    EXPECT_EQ(closed.documents, -1);
    EXPECT_EQ(closed.error, QStringLiteral("No company is open"));
}

TEST_F(DayBookTest, TheTableIsKnownToHoldTheDayBookUntilAnotherReportFillsIt)
{
    EXPECT_FALSE(DataEnv().workTableBuild(QStringLiteral("ReportTemplate")).has_value()); // nothing built on this opening
    const DayBookBuild two = BuildDayBook(kFirst, kSecond);
    ASSERT_TRUE(DataEnv().workTableBuild(QStringLiteral("ReportTemplate")).has_value());
    EXPECT_EQ(DataEnv().workTableBuild(QStringLiteral("ReportTemplate"))->to, kSecond);
    EXPECT_TRUE(DataEnv().holds(two.rows));
    // A report that fills the shared table row by row opens it, which empties it.
    DataEnv().table(QStringLiteral("ReportTemplate"));
    EXPECT_FALSE(DataEnv().holds(two.rows));
    EXPECT_FALSE(DataEnv().workTableBuild(QStringLiteral("ReportTemplate")).has_value());
    // The same days built again are another build: the first stamp stays stale.
    const DayBookBuild again = BuildDayBook(kFirst, kSecond);
    EXPECT_TRUE(DataEnv().holds(again.rows));
    EXPECT_FALSE(DataEnv().holds(two.rows));
    DataEnv().clearWorkTable(QStringLiteral("ReportTemplate"));
    EXPECT_FALSE(DataEnv().holds(again.rows));
}

TEST_F(DayBookTest, TheSecurityCodeOfADayIsTheSumOfItsTransactionIds)
{
    // Every transaction of the day counts, the production entry's too.
    const qint64 first = 101 + 201 + 301 + 401 + 501 + 502 + 503 + 504 + 505 + 506 + 507 + 508 + 509;
    EXPECT_EQ(DayBookKey(db(), kFirst), QString::number(first));
    EXPECT_EQ(DayBookKey(db(), QDate(2026, 9, 1)), QString()); // no transaction
    const std::map<QDate, qint64> keys = DayBookKeys(db(), kFirst, QDate(2026, 8, 14));
    EXPECT_EQ(keys.size(), 4u); // 10th to 13th; the 14th has none
    EXPECT_EQ(keys.at(kSecond), 102 + 103 + 110 + 202 + 302 + 402);
    db().execute(QStringLiteral(R"(DELETE FROM "Transaction" WHERE T_ID = 508)"));
    EXPECT_EQ(DayBookKey(db(), kFirst), QString::number(first - 508));
}

} // namespace
} // namespace korvana::testing
