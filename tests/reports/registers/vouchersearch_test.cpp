// The voucher search: each criterion as a case over the day book's
// documents, conditions on one and the same ledger line, texts matched
// literally, and the primary ledger each found document is listed with.
#include "daybook_fixture.h"

#include "reports/registers/vouchersearch.h"
#include "support/fixture.h"

namespace korvana::testing {
namespace {

// Runs voucher searches against a fixed set of stored documents and compares what comes back,
// order included. SetUp adds four documents to the inherited ones, and both tests read results
// through pagedRows over VoucherSearchRows: the first keeps only the ids, by way of found(), the
// second the descriptive columns. All cases share the same documents, so one more stored here can
// change the expected ids of many cases, the full list first of all.
class VoucherSearchTest : public DayBookTest {
protected:
    void SetUp() override
    {
        // The inherited set-up runs first; the ids below 701 in the expected lists come from
        // there, not from the documents stored here.
        DayBookTest::SetUp();
        // 701 and 702 are a pair: if the per cent sign in "Kapoor's 10%" acted as a LIKE wildcard,
        // the search would find 702 as well. The amounts differ too, so a range from 50 to 100
        // takes in 702 alone of the two.
        store({.tId = 701, .type = 2, .date = kThird, .vNo = 51, .narration = "Kapoor's 10% discount", .amount = "10",
               .postings = {{1, "10", "0"}, {kapoor, "0", "10"}}});
        store({.tId = 702, .type = 2, .date = kThird, .vNo = 52, .narration = "Kapoor's 100 discount", .amount = "100",
               .postings = {{1, "100", "0"}, {kapoor, "0", "100"}}});
        // 703 and 704 differ in one letter of the narration, so an underscore acting as a wildcard
        // would match both. The description on the cash line holds a single backslash once C++ has
        // read the literal.
        store({.tId = 703, .type = 4, .date = kThird, .vNo = 53, .narration = "lot a_b", .amount = "5",
               .postings = {{rent, "5", "0"}, {1, "0", "5", "back\\slash"}}});
        store({.tId = 704, .type = 4, .date = kThird, .vNo = 54, .narration = "lot axb", .amount = "5",
               .postings = {{rent, "5", "0"}, {1, "0", "5"}}});
    }
    // The ids found, in the listed order.
    static QList<int> found(const VoucherSearch& s)
    {
        QList<int> ids;
        // Column 0 is the document's id. Rows are appended as they arrive, so comparing the lists
        // checks the order as well as the membership.
        for (const QVariantList& row : pagedRows(db(), VoucherSearchRows(s), 3))
            ids << row.value(0).toInt();
        return ids;
    }
};

TEST_F(VoucherSearchTest, EachCriterionAsACase)
{
    using R = VoucherSearch::Range;
    // Documents with a voucher row and a ledger line, by date and then in the
    // order saved; the sale without its detail row, the journal without
    // lines, the quotation and the return without its detail have no line.
    const QList<int> every{99,  101, 201, 301, 401, 501, 502, 503, 504, 505, 103, 110, 202, 302,
                           402, 100, 104, 701, 702, 703, 704, 120};
    // Each case starts from a default VoucherSearch and sets only the fields it names; the
    // "everything" case shows that untouched fields exclude nothing.
    auto with = [](auto set) {
        VoucherSearch s;
        set(s);
        return s;
    };
    // Range ends are inclusive: 702, at exactly 100, is found between 50 and 100. An amount
    // matches either side of a line, so 0 finds a posting such as debit 10, credit 0.
    const struct {
        const char* what;
        VoucherSearch search;
        QList<int> ids;
    } cases[] = {
        {"everything", {}, every},
        {"sales with inventory only", with([](VoucherSearch& s) { s.transType = 1; }), {99, 101, 110, 100}},
        {"consumption has no voucher", with([](VoucherSearch& s) { s.transType = 7; }), {}},
        {"one day", with([&](VoucherSearch& s) { s.from = s.to = kFirst; }), {101, 201, 301, 401, 501, 502, 503, 504, 505}},
        {"a day range backwards", with([&](VoucherSearch& s) { s.from = kThird, s.to = kFirst; }), {}},
        {"one number", with([](VoucherSearch& s) { s.number = R::Specified, s.numberFrom = 22; }), {502}},
        {"a number range", with([](VoucherSearch& s) { s.number = R::Between, s.numberFrom = 30, s.numberTo = 32; }), {201, 202}},
        {"a number range backwards", with([](VoucherSearch& s) { s.number = R::Between, s.numberFrom = 32, s.numberTo = 30; }), {}},
        {"the cash ledger with 500 on one line",
         with([](VoucherSearch& s) { s.ledgerId = 1, s.amount = R::Specified, s.amountFrom = money("500"); }), {103}},
        {"Kapoor with 500: the journal's own line",
         with([&](VoucherSearch& s) { s.ledgerId = kapoor, s.amount = R::Specified, s.amountFrom = money("500"); }), {503}},
        {"an amount range on either side",
         with([](VoucherSearch& s) { s.amount = R::Between, s.amountFrom = money("50"), s.amountTo = money("100"); }),
         {301, 504, 302, 402, 100, 702}},
        {"an empty amount is 0, which one side of nearly every line holds",
         with([](VoucherSearch& s) { s.amount = R::Specified; }), every},
        {"text in a narration, either case", with([](VoucherSearch& s) { s.text = QStringLiteral("  RENT "); }), {503}},
        {"text in a line's description", with([](VoucherSearch& s) { s.text = QStringLiteral("paid"); }), {503}},
        {"an apostrophe and a per cent sign, literally", with([](VoucherSearch& s) { s.text = QStringLiteral("Kapoor's 10%"); }),
         {701}},
        {"an underscore, literally", with([](VoucherSearch& s) { s.text = QStringLiteral("a_b"); }), {703}},
        {"a backslash, literally", with([](VoucherSearch& s) { s.text = QStringLiteral("k\\s"); }), {703}},
        // No stored text holds a NUL: nothing, never every voucher.
        {"a NUL alone", with([](VoucherSearch& s) { s.text = QString(QChar(0)); }), {}},
        {"a NUL after letters", with([](VoucherSearch& s) { s.text = QStringLiteral("rent") + QChar(0); }), {}},
        {"text and ledger on one line: the narration found through the cash line",
         with([](VoucherSearch& s) { s.text = QStringLiteral("discount"), s.ledgerId = 1; }), {701, 702}},
        {"every condition together",
         with([&](VoucherSearch& s) {
             // 701 meets every condition here but the amount, since its 10 is below 50; 702 passes
             // with 100 on Kapoor's line.
             s.transType = 2, s.from = kThird, s.to = kThird, s.ledgerId = kapoor, s.amount = R::Between,
             s.amountFrom = money("50"), s.amountTo = money("1000"), s.text = QStringLiteral("discount");
         }),
         {702}},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, and the case's description tells which one
    // failed.
    for (const auto& c : cases)
        EXPECT_EQ(found(c.search), c.ids) << c.what;
}

TEST_F(VoucherSearchTest, EachDocumentIsListedWithItsTypeDateNumberAndPrimaryLedger)
{
    VoucherSearch s;
    // The same day as the "one day" case, so the nine rows belong to 101, 201, 301, 401 and 501 to
    // 505, in that order.
    s.from = s.to = kFirst;
    QStringList rows;
    // The four texts go into one arg() call, which substitutes them in a single pass, so a per
    // cent sign in a ledger name could not be taken for a placeholder.
    for (const QVariantList& row : pagedRows(db(), VoucherSearchRows(s)))
        rows << QStringLiteral("%1|%2|%3|%4").arg(row[1].toString(), row[2].toDate().toString(Qt::ISODate), row[3].toString(),
                                                  row[4].toString());
    // Each row reads type, date, number, primary ledger. The seventh is 503: a search for Kapoor's
    // ledger finds it too, yet it is listed with Rent A/c, so the ledger shown need not be the one
    // searched for.
    EXPECT_EQ(rows, (QStringList{"1|2026-08-10|7|Kapoor & Sons", "5|2026-08-10|31|Gupta's Wholesale",
                                 "9|2026-08-10|3|Kapoor & Sons", "10|2026-08-10|5|Gupta's Wholesale",
                                 "2|2026-08-10|21|Kapoor & Sons", "3|2026-08-10|22|Gupta's Wholesale",
                                 "4|2026-08-10|23|Rent A/c", "11|2026-08-10|24|Kapoor & Sons", "12|2026-08-10|25|Kapoor & Sons"}));
}

} // namespace
} // namespace korvana::testing
