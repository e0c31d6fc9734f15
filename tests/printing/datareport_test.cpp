// Built-in data reports over a parent-child result: one group band per level.
#include "core/appstate.h"
#include "platform/currency.h"
#include "platform/db/dataenvironment.h"
#include "printing/datareport.h"
#include "printing/pdftools.h"
#include "support/fixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace korvana;
using namespace korvana::testing;

namespace {

// Builds banded reports from a query result instead of a layout file, exports them to PDF and
// compares the text read back. A registered command joins groups, ledgers and lines into flat
// sorted rows; the report definition names the key column of each level, and the bands and sums
// follow from changes in those keys. The fixture fills a small set of ledgers and lines that the
// tests select by start date. One test compares a whole page line by line, one runs over several
// pages, and one checks that incomplete definitions are refused.
DataReportColumn col(const QString& column, const QString& caption, int width, bool money = false)
{
    DataReportColumn c;
    c.column = column;
    c.caption = caption;
    c.width = width;
    if (money) {
        c.align = HAlign::Right;
        c.format = QStringLiteral("amount");
        c.sum = true;
    }
    return c;
}

// Groups > ledgers > ledger lines: the shape of the analyses' parent-child commands.
void addLedgerLinesCommand(DataEnvironment& env)
{
    // The environment may already hold the command from an earlier test in the same process, so it
    // is added only when absent.
    if (env.hasCommand(QStringLiteral("TestGroupLedgerLines")))
        return;
    CommandDef def;
    def.name = QStringLiteral("TestGroupLedgerLines");
    def.kind = CommandKind::ParentChild;
    def.parameterCount = 1;
    // The sort order carries the grouping: rows of one group, and within it of one ledger, must be
    // adjacent, or a band would open twice with partial totals. Sorting goes by name while the
    // levels compare IDs, so groups print alphabetically. The inner joins leave out ledgers
    // without lines in the period.
    def.build = [](Connection& c, Recordset& rs, const QVariantList& args) {
        rs.openQuery(c, QStringLiteral(R"(
            SELECT g.Group_ID, g.Name AS GroupName, l.Ledger_ID, l.Name AS LedgerName,
                   t.Date1, ld.Description, ld.Debit, ld.Credit
            FROM Ledger_detail ld
            JOIN "Transaction" t ON t.T_ID = ld.T_ID
            JOIN Ledger l ON l.Ledger_ID = ld.Ledger_ID
            JOIN Group1 g ON g.Group_ID = l.Group_ID
            WHERE t.Date1 >= ?
            ORDER BY g.Name, l.Name, t.Date1, t.T_ID)"),
                     args);
    };
    env.addCommand(def);
}

class DataReports : public CompanyTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first; the inserts below need the company database it prepares.
        CompanyTest::SetUp();
        addLedgerLinesCommand(DataEnv());
        Connection& c = DataEnv().Connection1();
        // Ledgers 20 and 21 share group 9 and ledger 22 is alone in group 10, which gives one
        // group with two ledger bands and one with a single band. The doubled apostrophe is SQL's
        // escape for the one in the name.
        c.execute(QStringLiteral("INSERT INTO Ledger (Ledger_ID, Name, Name1, Group_ID) VALUES (20, 'Apex Traders', 'Apex Traders', 9), "
                                 "(21, 'Bharat Stores', 'Bharat Stores', 9), (22, 'Chawla''s Mart', 'Chawla''s Mart', 10)"));
        struct Line {
            int tid;
            const char* date;
            int ledger;
            qint64 debitPaise, creditPaise;
            const char* text;
        } lines[] = {
            {101, "2024-04-01", 20, 150050, 0, "Bill 1"},    {102, "2024-04-03", 20, 0, 50025, "Receipt"},
            {103, "2024-04-02", 21, 99999, 0, "Bill 2"},     {104, "2024-04-05", 22, 0, 1234567, "Purchase 7"},
            {105, "2024-04-06", 22, 1, 0, "Paisa check"},    {106, "2023-03-31", 20, 777700, 0, "Before the period"},
        };
        for (const auto& l : lines) {
            // The transaction goes in before its ledger line, which refers to it by T_ID.
            c.execute(QStringLiteral("INSERT INTO \"Transaction\" (T_ID, Trans_Type, Date1) VALUES (?, 4, ?)"),
                      QVariantList{l.tid, QString::fromLatin1(l.date)});
            c.execute(QStringLiteral("INSERT INTO Ledger_detail (Ledger_ID, T_ID, Debit, Credit, Description) VALUES (?, ?, ?, ?, ?)"),
                      QVariantList{l.ledger, l.tid, QVariant::fromValue(Currency::fromPaise(l.debitPaise)),
                       QVariant::fromValue(Currency::fromPaise(l.creditPaise)), QString::fromLatin1(l.text)});
        }
    }

    // Levels are listed from the outside in, groups before ledgers, matching the query's sort
    // order. Header columns have no caption, so only the detail columns produce the heading line,
    // and just the two money columns are summed in the footers.
    static DataReportDef ledgerLinesReport()
    {
        DataReportDef def;
        def.name = QStringLiteral("rptGroupLedgerLines");
        def.title = QStringLiteral("Ledger lines by group");
        DataReportLevel group;
        group.keyColumn = QStringLiteral("Group_ID");
        group.header = {col(QStringLiteral("GroupName"), {}, 5000)};
        group.footerCaption = QStringLiteral("Group Total");
        DataReportLevel ledger;
        ledger.keyColumn = QStringLiteral("Ledger_ID");
        ledger.header = {col(QStringLiteral("LedgerName"), {}, 5000)};
        ledger.footerCaption = QStringLiteral("Ledger Total");
        def.levels = {group, ledger};
        def.details = {col(QStringLiteral("Date1"), QStringLiteral("Date"), 1500),
                       col(QStringLiteral("Description"), QStringLiteral("Narration"), 3500),
                       col(QStringLiteral("Debit"), QStringLiteral("Debit"), 1700, true),
                       col(QStringLiteral("Credit"), QStringLiteral("Credit"), 1700, true)};
        return def;
    }

    QTemporaryDir out;
};

} // namespace

TEST_F(DataReports, ParentChildResultPrintsOneGroupBandPerLevelWithSums)
{
    App().CompanyName = QStringLiteral("Sharma's Traders");
    Recordset& rs = DataEnv().run(QStringLiteral("TestGroupLedgerLines"), {QDate(2024, 4, 1)});
    auto report = OpenDataReport(ledgerLinesReport(), rs);
    const QString pdf = out.filePath(QStringLiteral("data.pdf"));
    report->ExportPdf(pdf);

    const QStringList lines = pdfLines(pdfText(pdf));
    // Creditors come before Debtors because the query sorts by name, although their group number
    // is higher. Zero amounts print as nothing, which is why the purchase line shows a single
    // figure. The debits add up as 1500.50 + 999.99 = 2500.49 for Debtors, and with the 0.01 of
    // Creditors to 2500.50; the credits are 500.25 + 12345.67 = 12845.92.
    const QStringList expected = {
        QStringLiteral("Sharma's Traders"),
        QStringLiteral("Ledger lines by group"),
        QStringLiteral("Date Narration Debit Credit"),
        QStringLiteral("Sundry Creditors"),
        QStringLiteral("Chawla's Mart"),
        QStringLiteral("05-Apr-2024 Purchase 7 12345.67"),
        QStringLiteral("06-Apr-2024 Paisa check 0.01"),
        QStringLiteral("Ledger Total 0.01 12345.67"),
        QStringLiteral("Group Total 0.01 12345.67"),
        QStringLiteral("Sundry Debtors"),
        QStringLiteral("Apex Traders"),
        QStringLiteral("01-Apr-2024 Bill 1 1500.50"),
        QStringLiteral("03-Apr-2024 Receipt 500.25"),
        QStringLiteral("Ledger Total 1500.50 500.25"),
        QStringLiteral("Bharat Stores"),
        QStringLiteral("02-Apr-2024 Bill 2 999.99"),
        QStringLiteral("Ledger Total 999.99"),
        QStringLiteral("Group Total 2500.49 500.25"),
        QStringLiteral("Grand Total 2500.50 12845.92"),
    };
    // One line more than expected, since the page number follows the 19 compared lines. ASSERT
    // stops here on a short page, before last() could be called on an empty list.
    ASSERT_GE(lines.size(), expected.size() + 1);
    EXPECT_EQ(lines.mid(0, expected.size()), expected);
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("Page 1 of 1"))) << lines.last().toStdString();

    // The group bands are sections of their own, reachable like a file's.
    EXPECT_EQ(report->Sections(QStringLiteral("GroupHeader2")).kind, SectionKind::GroupHeader);
    // Band numbers start at 1, in the section's name and in its group field alike.
    EXPECT_EQ(report->Sections(QStringLiteral("GroupFooter1")).group, 1);
    EXPECT_EQ(report->fileName(), QStringLiteral("rptGroupLedgerLines"));
}

TEST_F(DataReports, ManyRowsRunOnAcrossPagesAndTheSumsStayExact)
{
    Connection& c = DataEnv().Connection1();
    Currency expected;
    for (int i = 0; i < 150; ++i) {
        // Numbers from 1000 up stay clear of the fixture's transactions 101 to 106.
        const int tid = 1000 + i;
        c.execute(QStringLiteral("INSERT INTO \"Transaction\" (T_ID, Trans_Type, Date1) VALUES (?, 4, '2024-05-01')"), {tid});
        // Amounts run from 0.01 to 4.48 in steps of three paise. Their sum is 150 + 3 * 11175 =
        // 33675 paise, or 336.75, collected in Currency so that no binary fraction creeps in.
        const Currency amount = Currency::fromPaise(1 + i * 3);
        expected += amount;
        c.execute(QStringLiteral("INSERT INTO Ledger_detail (Ledger_ID, T_ID, Debit, Credit, Description) VALUES (21, ?, ?, 0, 'Cash sale')"),
                  QVariantList{tid, QVariant::fromValue(amount)});
    }
    // Starting on 1 May leaves out all the fixture's lines, the latest of which is from 6 April,
    // so the total holds only the 150 rows.
    Recordset& rs = DataEnv().run(QStringLiteral("TestGroupLedgerLines"), {QDate(2024, 5, 1)});
    auto report = OpenDataReport(ledgerLinesReport(), rs);
    const QString pdf = out.filePath(QStringLiteral("many.pdf"));
    report->ExportPdf(pdf);
    const QStringList pages = pdfPages(pdf);
    // Three pages or more guarantee a middle page, one that neither starts nor ends the report.
    ASSERT_GE(pages.size(), 3);
    EXPECT_EQ(pdfInfo(pdf).pages, pages.size());
    for (int p = 0; p < pages.size(); ++p) {
        const QStringList l = pdfLines(pages[p]);
        // The page total must be right from page 1 on, so it has to be known before the first
        // footer is written. The heading line must likewise return on each page.
        EXPECT_TRUE(l.last().endsWith(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages.size()))) << l.last().toStdString();
        EXPECT_TRUE(l.contains(QStringLiteral("Date Narration Debit Credit"))) << "page " << p + 1;
    }
    const QStringList last = pdfLines(pages.last());
    // The whole line has to match. The credits are all zero and print blank, so the debit total is
    // the only figure after the caption.
    EXPECT_TRUE(last.contains(QStringLiteral("Grand Total ") + expected.toString2())) << expected.toString2().toStdString();
}

// Two separate rules are checked at build time, before any rows are involved: a report needs at
// least one detail column, and a level needs a key column. The second definition has a detail
// column, so the blank level alone causes its refusal.
TEST_F(DataReports, DefinitionWithoutColumnsIsRefused)
{
    DataReportDef def;
    def.name = QStringLiteral("rptEmpty");
    EXPECT_THROW(BuildDataReport(def), ReportError);
    def.details = {col(QStringLiteral("A"), {}, 1000)};
    def.levels = {DataReportLevel{}};
    EXPECT_THROW(BuildDataReport(def), ReportError);
}
