// The TDS certificates without their window: IDs given as the largest plus
// one, every box read back exactly as typed, amounts as the number their
// text begins with, writes that fail leaving the table as it was, and the
// print with its total in words, read back from the PDF.
#include "form16a_fixture.h"

#include "core/converters.h"
#include "printing/pdftools.h"
#include "printing/reportpresenter.h"

#include <QTemporaryDir>

namespace korvana::testing {
namespace {

TEST_F(Form16ATest, NewCertificatesTakeTheLargestIdPlusOne)
{
    // An empty table counts as a largest ID of 0. The row goes again because storeWithIds saves
    // first and renumbers afterwards: its own first row must come out as 1, and the third, saved
    // as 3, is moved to 5.
    EXPECT_EQ(SaveForm16A(db(), std::nullopt, sample("A")).id, 1);
    ASSERT_TRUE(DeleteForm16A(db(), 1).ok);
    storeWithIds({1, 2, 5});
    const Form16AResult r = SaveForm16A(db(), std::nullopt, sample("next"));
    ASSERT_TRUE(r.ok);
    // Not 3: the gap between 2 and 5 stays open.
    EXPECT_EQ(r.id, 6);
    // Deleting the largest and adding again gives its ID again.
    ASSERT_TRUE(DeleteForm16A(db(), 6).ok);
    EXPECT_EQ(SaveForm16A(db(), std::nullopt, sample("again")).id, 6);
    EXPECT_EQ(Form16AIds(db()), (std::vector<std::int32_t>{1, 2, 5, 6}));
}

TEST_F(Form16ATest, EveryBoxReadsBackAsTypedAndAmountsAsTheirLeadingNumber)
{
    // The spaces around the tag must survive the round trip, so the number may not be trimmed on
    // saving or loading.
    Form16AValues v = sample("  7/A ");
    v.name = QStringLiteral("  Gupta & Sons\n  12, Mall Road  \n");
    v.place = QStringLiteral("Ludhiana ");
    v.datePayment = QStringLiteral("31/02/26"); // no date is checked
    v.dd = QString();                           // an empty box
    // The sum would be 2000 + 0 + 60 = 2060, so a total recomputed on the way would show here.
    v.totalTax = QStringLiteral("2061.5");      // typed, not the sum of the three
    const Form16AResult r = SaveForm16A(db(), std::nullopt, v);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    const auto back = LoadForm16A(db(), r.id);
    ASSERT_TRUE(back);
    v.dd = QStringLiteral("");
    v.amountPaid = QStringLiteral("100000");
    EXPECT_EQ(back->cNo, v.cNo);
    EXPECT_EQ(back->name, v.name);
    EXPECT_EQ(back->place, v.place);
    EXPECT_EQ(back->datePayment, v.datePayment);
    EXPECT_EQ(back->dd, QString());
    EXPECT_EQ(back->totalTax, QStringLiteral("2061.5"));
    // Qt treats a null and an empty QString as equal, so the check on dd above can't tell them
    // apart. The column's type does: the empty box is stored as empty text, not as NULL.
    EXPECT_EQ(rowsOf(db(), QStringLiteral(R"(SELECT typeof(DD), DD FROM "16A")")), QStringList{"text|"});

    struct Case {
        const char* typed;
        const char* shown;
    };
    // Reading skips leading spaces and stops at the first character that can't continue the
    // number: "1,20,000" ends at its comma and gives 1, and "Rs 500" has no leading number and
    // gives 0. More than four decimals are rounded, 0.00015 to 0.0002, while the three of 2060.255
    // stay.
    const Case cases[] = {
        {"", "0"},            {"1,20,000", "1"},    {"  12.5 Rs", "12.5"}, {"Rs 500", "0"},
        {"2060.255", "2060.255"}, {"-15", "-15"},   {"0.00015", "0.0002"},
    };
    for (const Case& c : cases) {
        Form16AValues a = sample("amt");
        a.amountPaid = QString::fromLatin1(c.typed);
        a.surcharge = QString::fromLatin1(c.typed);
        // Each case overwrites the same certificate, in two amount columns at once.
        const Form16AResult s = SaveForm16A(db(), r.id, a);
        ASSERT_TRUE(s.ok) << c.typed;
        const auto got = LoadForm16A(db(), r.id);
        EXPECT_EQ(got->amountPaid, QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(got->surcharge, QString::fromLatin1(c.shown)) << c.typed;
    }
}

TEST_F(Form16ATest, WritesThatFailLeaveTheTableAsItWas)
{
    storeWithIds({1, 2});
    const QStringList before = rowsOf(db(), QStringLiteral(R"(SELECT * FROM "16A" ORDER BY ID)"));

    Form16AValues tooLarge = sample("big");
    tooLarge.totalTax = QStringLiteral("1e20");
    // No write is blocked yet, so this refusal comes from the amount itself, and its message
    // begins with the box at fault.
    Form16AResult r = SaveForm16A(db(), std::nullopt, tooLarge);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("Totax Tax Deposited"))) << r.message.toStdString();

    // Saving under an ID that isn't stored must fail, not add a row 9.
    r = SaveForm16A(db(), 9, sample("gone"));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(DeleteForm16A(db(), 9).ok);

    failWrites();
    // All three writes run while the list is built, before the first check, so each meets its own
    // trigger: insert, update, delete.
    for (const Form16AResult& failed :
         {SaveForm16A(db(), std::nullopt, sample("new")), SaveForm16A(db(), 1, sample("changed")), DeleteForm16A(db(), 2)}) {
        EXPECT_FALSE(failed.ok);
        EXPECT_TRUE(failed.message.contains(QStringLiteral("disk full"))) << failed.message.toStdString();
    }
    healWrites();
    EXPECT_EQ(rowsOf(db(), QStringLiteral(R"(SELECT * FROM "16A" ORDER BY ID)")), before);
}

TEST_F(Form16ATest, TheTotalInWordsIsTheTypedTotalAndEmptyWhenNoneWasStored)
{
    storeWithIds({1});
    EXPECT_EQ(Form16ATotalInWords(db(), 1), AmountInWords(Currency::fromRupees(2060)));
    EXPECT_EQ(Form16ATotalInWords(db(), 1), QStringLiteral("Rs Two Thousand Sixty Only"));
    // Set by SQL, to put an exact NULL in the column. Like the zero below it gives empty text, not
    // words for nought.
    db().execute(QStringLiteral(R"(UPDATE "16A" SET TotalTax = NULL)"));
    EXPECT_EQ(Form16ATotalInWords(db(), 1), QString());
    db().execute(QStringLiteral(R"(UPDATE "16A" SET TotalTax = 0)"));
    EXPECT_EQ(Form16ATotalInWords(db(), 1), QString());
}

TEST_F(Form16ATest, ThePrintShowsTheCertificateAndItsTotalInWords)
{
    // Two certificates, so that the print has to pick the one asked for.
    storeWithIds({1, 2});
    Form16AValues v = sample("TDS/26/0002");
    v.totalTax = QStringLiteral("2061.50");
    v.challanNo = QStringLiteral("ITNS281");
    ASSERT_TRUE(SaveForm16A(db(), 2, v).ok);

    QTemporaryDir pdfs;
    // Must exist before Print16A runs, to record its report. The folder is declared first and so
    // outlives the presenter.
    RecordingReportPresenter presenter(pdfs.path());
    Print16A(db(), 2);
    ASSERT_EQ(presenter.reports().size(), 1u);
    const PresentedReport& p = presenter.reports().front();
    EXPECT_EQ(p.reportName, QStringLiteral("16A.rpt"));
    EXPECT_EQ(p.formula(1), QStringLiteral("Rs Two Thousand Sixty One Paisa Fifty Only"));
    ASSERT_EQ(p.tables.size(), 1u);
    EXPECT_EQ(p.tables[0].column(u"ID"), QVariantList{2});

    pagesAsPng(p.pdf, QStringLiteral("16A"));
    // Runs of spaces and line breaks become single spaces, so the texts below match however the
    // page wraps them.
    const QString text = pdfText(p.pdf).simplified();
    for (const char* want : {"FORM NO. 16 A", "TDS/26/0002", "TDS/26/0002 Deductor", "Mall Road, Ludhiana",
                             "Civil Lines", "LDH-TDS/26/0002", "AAACG1234K", "AAAPP5678Q", "2026-27",
                             "12/06/26", "100000.00", "2000.00", "60.00", "2061.50", "445566", "0510032", "07/07/26",
                             "ITNS281", "Ludhiana", "31/07/26",
                             "Rs Two Thousand Sixty One Paisa Fifty Only"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
    // The name on certificate 1, which must not reach the print of certificate 2.
    EXPECT_FALSE(text.contains(QStringLiteral("C1 Deductor")));
}

} // namespace
} // namespace korvana::testing
