// Vouchers and group entry without windows: the voucher types, what a save
// refuses and stores, duplicate numbers, a modification as one transaction,
// the loading of a stored voucher, a ledger's information, and group entry.
#include "vouchers_fixture.h"

#include "entry/vouchers/groupentry.h"
#include "entry/vouchers/vouchers.h"
#include "support/refusals.h"

#include <limits>

namespace korvana::testing {
namespace {

// Saves vouchers and group entries against a test database, then compares the stored rows, the
// refusals and the failures with expected text. Most voucher tests build a VoucherForm from small
// helpers, pass it to SaveVoucher and read the result back through voucherOf, linesOf and
// documents; the group tests do the same with PostGroupEntry. The tests share the database and the
// settings in App(), so within one test the order of the saves matters: document ids, voucher
// numbers and ledger balances carry over from one save to the next. Where a state cannot be
// reached through a save, plain SQL or a trigger sets it up.
class Vouchers : public VoucherTest {
protected:
    // The members are filled by position: ledger, narration, debit, credit. A debit line leaves
    // the credit text empty, and cr() does the reverse, so a change to the member order of
    // VoucherLine would silently swap the sides here.
    static VoucherLine dr(const QString& ledger, const QString& amount, const QString& narration = {})
    {
        return {ledger, narration, amount, QString()};
    }
    static VoucherLine cr(const QString& ledger, const QString& amount, const QString& narration = {})
    {
        return {ledger, narration, QString(), amount};
    }
    // Date and interest date start out equal; a test that needs them apart changes iDate
    // afterwards. The default number "1" is a real number that takes part in the duplicate test,
    // so a test that saves several vouchers of one type passes its own number or a blank one.
    static VoucherForm form(int vType, std::vector<VoucherLine> lines, const QString& vNo = QStringLiteral("1"),
                            const QDate& date = QDate(2026, 8, 14))
    {
        VoucherForm f;
        f.vType = vType;
        f.vNo = vNo;
        f.date = date;
        f.iDate = date;
        f.lines = std::move(lines);
        return f;
    }
    // The credit line comes first and alone carries a narration. The voucher's own narration is
    // taken from the first line, which is why tests find "Bill 7" in both voucherOf and linesOf.
    static VoucherForm receipt(const QString& vNo, const QDate& date = QDate(2026, 8, 14))
    {
        return form(TransTypeCode::Receipt,
                    {cr(QStringLiteral("Kapoor & Sons"), QStringLiteral("250"), QStringLiteral("Bill 7")),
                     dr(QStringLiteral("Cash"), QStringLiteral("250"))},
                    vNo, date);
    }
    // The expectation does not stop the test, so after a failed save the caller still goes on with
    // whatever tId the result holds. The message and cause are printed to show the first failure.
    static int saved(const VoucherForm& f)
    {
        const VoucherSaveResult r = SaveVoucher(f);
        EXPECT_TRUE(r.saved()) << r.message.toStdString() << " " << r.cause.toStdString();
        return r.tId;
    }
};

TEST_F(Vouchers, TheNineTypesHaveTheirTextsAndColours)
{
    // The list runs in its own order, not by type number: Sale (14) and Purchase (15) stand before
    // Dr Note (11). The texts are compared letter for letter, since VoucherTypeOf finds the type
    // by the same spelling.
    EXPECT_EQ(VoucherTypeTexts(), (QStringList{"Reciept", "Payment", "Journal", "Sale", "Purchase", "Dr Note", "Cr Note",
                                               "Sale Return", "Purchase Return"}));
    const struct {
        int vType;
        const char* text;
        QColor colour;
    } cases[] = {{2, "Reciept", QColor(255, 255, 0)},     {3, "Payment", QColor(0, 255, 0)},
                 {4, "Journal", QColor(255, 255, 0)},     {11, "Dr Note", QColor(255, 255, 0)},
                 {12, "Cr Note", QColor(0, 255, 255)},    {14, "Sale", QColor(255, 255, 255)},
                 {15, "Purchase", QColor(0, 255, 255)},   {16, "Sale Return", QColor(0, 255, 255)},
                 {17, "Purchase Return", QColor(255, 255, 255)}};
    // Number to text and text back to number must agree, so that a type picked by its text is
    // stored under the right number.
    for (const auto& c : cases) {
        EXPECT_EQ(VoucherTypeText(c.vType), QString::fromLatin1(c.text));
        EXPECT_TRUE(IsVoucherType(c.vType)) << c.text;
        EXPECT_EQ(VoucherTypeOf(QString::fromLatin1(c.text)), c.vType);
        EXPECT_EQ(VoucherColour(c.vType), c.colour) << c.text;
    }
    EXPECT_EQ(VoucherTypeText(1), QString()); // a sale bill has its own form
    // These are the values around and between the valid numbers: below 2, the gaps from 5 to 10
    // and at 13, and 18 just past the last.
    for (int other : {0, 1, 5, 8, 9, 10, 13, 18})
        EXPECT_FALSE(IsVoucherType(other)) << other;
    // The lookup is case-sensitive, and 0 stands for no match; 0 can serve for that because it is
    // not a voucher type itself.
    EXPECT_EQ(VoucherTypeOf(QStringLiteral("reciept")), 0);
    EXPECT_FALSE(VoucherColour(5).has_value());
    // The colour comes from the company's setting.
    App().VchPaymentColor = 0x00102030;
    // The setting keeps red in the lowest byte: 0x00102030 gives red 0x30, green 0x20 and blue
    // 0x10. Reading it as the usual RGB order would swap red and blue.
    EXPECT_EQ(VoucherColour(3), QColor(0x30, 0x20, 0x10));
    EXPECT_EQ(VoucherModifiedMessage(11), QStringLiteral("Dr Note Modified"));
}

TEST_F(Vouchers, AJournalIsStoredWithItsLinesToThePaisa)
{
    // The sides balance only when added exactly: 1000.70 + 200.05 = 1200.75. The number is read
    // from the start of its text, so "12 (second book)" is stored as 12, and the ledger typed in
    // small letters is found regardless of case.
    const int t = saved(form(TransTypeCode::Journal,
                             {dr(QStringLiteral("Rent A/c"), QStringLiteral("1200.75"), QStringLiteral("August rent")),
                              cr(QStringLiteral("kapoor & sons"), QStringLiteral("1000.70"), QStringLiteral("adjusted")),
                              cr(QStringLiteral("Cash"), QStringLiteral("200.05"))},
                             QStringLiteral("12 (second book)"), QDate(2026, 8, 14)));
    // The fields are type, date, interest date, number, amount and narration. The amount is the
    // total of one side, and the narration is that of the first line.
    EXPECT_EQ(voucherOf(t), QStringLiteral("4|2026-08-14|2026-08-14|12|1200.75|August rent"));
    // The fields are ledger, debit, credit and narration, in the order of the form's lines. The
    // ledger shows its own spelling, not the typed one, and trailing zeros are dropped: 1000.70
    // reads 1000.7.
    EXPECT_EQ(linesOf(t), (QStringList{"Rent A/c|1200.75|0|August rent", "Kapoor & Sons|0|1000.7|adjusted", "Cash|0|200.05|"}));
    // A blank number is voucher number 0, and no number is tested.
    const int blank1 = saved(receipt(QString()));
    const int blank2 = saved(receipt(QString()));
    EXPECT_EQ(value(QStringLiteral("SELECT VNo FROM Voucher WHERE T_ID = ?"), {blank1}).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT VNo FROM Voucher WHERE T_ID = ?"), {blank2}).toInt(), 0);
    // Every type of the window stores the same rows, its own type apart.
    for (int type : {3, 11, 12, 14, 15, 16, 17}) {
        // All of these use number 1 without colliding, because numbers are compared only within
        // one type and each type occurs once in the loop.
        VoucherForm f = receipt(QStringLiteral("1"));
        f.vType = type;
        EXPECT_EQ(voucherOf(saved(f)).section(u'|', 0, 0), QString::number(type));
    }
}

TEST_F(Vouchers, EachRefusalWritesNothing)
{
    // The count is compared with its starting value at the end, so rows that were there before do
    // not matter. Transaction is an SQL keyword, hence the quotes in the name.
    const qint64 before = allRows("\"Transaction\"");
    VoucherForm outOfPeriodInterest = receipt(QStringLiteral("3"));
    // One day past the period, which runs from 1 April 2026 to 31 March 2027. The voucher's own
    // date stays inside, so only the interest date can cause the refusal.
    outOfPeriodInterest.iDate = QDate(2027, 4, 1);
    VoucherForm gone = receipt(QStringLiteral("4"));
    // The extra line has a zero amount, so both sides still total 250 and the refusal comes from
    // the unknown ledger, not from the balance test.
    gone.lines.push_back(dr(QStringLiteral("Nobody"), QStringLiteral("0")));
    VoucherForm bill = receipt(QStringLiteral("5"));
    bill.vType = TransTypeCode::Sale;
    // The amounts are chosen to hit one rule at a time. Text that is no number, such as "abc",
    // counts as zero, so 0 against "abc" is equal but still refused as nothing to post. 31 March
    // 2026 is the day before the period, and 99999999999 is beyond a 32-bit integer.
    const struct {
        const char* what;
        VoucherForm form;
        QString message;
        VoucherField focus;
    } cases[] = {
        {"no lines", form(TransTypeCode::Journal, {}), kNotBalancedMessage, VoucherField::Name},
        {"unequal", form(TransTypeCode::Journal, {dr("Rent A/c", "100"), cr("Cash", "60")}), kNotBalancedMessage,
         VoucherField::Name},
        {"nothing on either side", form(TransTypeCode::Journal, {dr("Rent A/c", "0"), cr("Cash", "abc")}),
         kNotBalancedMessage, VoucherField::Name},
        {"a paisa apart", form(TransTypeCode::Journal, {dr("Rent A/c", "100.01"), cr("Cash", "100")}), kNotBalancedMessage,
         VoucherField::Name},
        {"before the period", receipt(QStringLiteral("2"), QDate(2026, 3, 31)), kEnterValidDateMessage, VoucherField::Date},
        {"interest date after it", outOfPeriodInterest, kEnterValidDateMessage, VoucherField::Date},
        {"a bill's type", bill, kErrorInVTypeMessage, VoucherField::Type},
        {"a number no voucher can hold", receipt(QStringLiteral("99999999999")), QString(), VoucherField::VNo},
        {"a ledger that is gone", gone, kErrorMessage, VoucherField::Name},
    };
    for (const auto& c : cases) {
        const VoucherSaveResult r = SaveVoucher(c.form);
        EXPECT_EQ(r.outcome, SaveOutcome::Refused) << c.what;
        // An empty expected message means that the wording is not compared for this case; its
        // outcome and focus still are.
        if (!c.message.isEmpty()) {
            EXPECT_EQ(Refusal(r.message), c.message) << c.what;
        }
        EXPECT_EQ(r.focus, c.focus) << c.what;
    }
    // The message for the user is the general one; the name of the missing ledger is found only in
    // the cause.
    EXPECT_TRUE(SaveVoucher(gone).cause.contains(QStringLiteral("Nobody")));
    EXPECT_EQ(allRows("\"Transaction\""), before);
    EXPECT_EQ(allRows("Voucher"), 0);
}

TEST_F(Vouchers, AmountsPastTheMoneyRangeAreRefusedBeforeAnythingIsWritten)
{
    // Stored: Rent A/c holds debits of 900,000,000,000,000, near the largest amount.
    const QString big = QStringLiteral("900000000000000");
    // An amount is a 64-bit count of ten-thousandths, so the limit is about 922,337,203,685,477.
    // With 900 million million stored on both ledgers, a further 100 million million on the same
    // side passes it.
    const int stored = saved(form(TransTypeCode::Journal, {dr("Rent A/c", big), cr("Cash", big)}, QStringLiteral("1")));
    const qint64 before = allRows("\"Transaction\"");
    const QString tenth = QStringLiteral("100000000000000");
    // The forms carry a blank number so that number 1, already held by the stored journal, cannot
    // be the reason for a refusal. In the first case the debits add up to 1,000 million million
    // against a credit of 1: the overflow is reported, not the missing balance.
    const struct {
        const char* what;
        VoucherForm form;
        QString message;
    } cases[] = {
        {"lines too large to add up",
         form(TransTypeCode::Journal, {dr("Kapoor & Sons", "500000000000000"), dr("Kapoor & Sons", "500000000000000"),
                                       cr("Cash", "1")}, QString()),
         VoucherTotalsOverflowMessage(QStringLiteral("Overflow"))},
        {"a ledger's debits past the range", form(TransTypeCode::Journal, {dr("Rent A/c", tenth), cr("Kapoor & Sons", tenth)}, QString()),
         LedgerBalanceOverflowMessage(QStringLiteral("Rent A/c"))},
        {"a ledger's credits past the range, over two lines",
         form(TransTypeCode::Journal, {dr("Kapoor & Sons", tenth), cr("Cash", "50000000000000"), cr("Cash", "50000000000000")}, QString()),
         LedgerBalanceOverflowMessage(QStringLiteral("Cash"))},
    };
    for (const auto& c : cases) {
        const VoucherSaveResult r = SaveVoucher(c.form);
        EXPECT_EQ(r.outcome, SaveOutcome::Refused) << c.what;
        EXPECT_EQ(r.message, c.message) << c.what;
        EXPECT_EQ(r.focus, VoucherField::Name) << c.what;
    }
    EXPECT_EQ(allRows("\"Transaction\""), before);
    // The voucher a change replaces does not count: its own lines go with it.
    VoucherForm larger = form(TransTypeCode::Journal, {dr("Rent A/c", "910000000000000"), cr("Kapoor & Sons", "910000000000000")});
    larger.modify = true;
    larger.tId = stored;
    // The new 910 million million fits on Rent A/c only because the old 900 million million leaves
    // with the replaced voucher; together they would be far past the limit.
    const int changed = saved(larger);
    EXPECT_EQ(linesOf(changed), (QStringList{"Rent A/c|910000000000000|0|", "Kapoor & Sons|0|910000000000000|"}));
    // The largest amount still fits on a ledger without lines (on a day of
    // its own: the day book adds up each day's journals too).
    const int fresh = ledger(QStringLiteral("Suspense"), QStringLiteral("Indirect Expenses"));
    ASSERT_GT(fresh, 0);
    // This is the largest raw count turned into text, 922337203685477.5807. Cash can take it as
    // well, because its only large credit went away with the journal replaced above.
    const QString largest = Currency::fromRaw(std::numeric_limits<std::int64_t>::max()).toPlainString();
    EXPECT_GT(saved(form(TransTypeCode::Journal, {dr("Suspense", largest), cr("Cash", largest)}, QStringLiteral("2"),
                         QDate(2026, 8, 15))),
              0);
}

TEST_F(Vouchers, AStoredVoucherOfAnotherPeriodIsNotChangedHere)
{
    // The vouchers are saved with valid dates and then moved by SQL, since SaveVoucher itself
    // refuses a date outside the period.
    const int early = saved(receipt(QStringLiteral("8")));
    db().execute(QStringLiteral(R"(UPDATE "Transaction" SET Date1 = '2026-03-10', IDate = '2026-03-10' WHERE T_ID = ?)"), {early});
    const int lateInterest = saved(receipt(QStringLiteral("9")));
    db().execute(QStringLiteral(R"(UPDATE "Transaction" SET IDate = '2027-04-02' WHERE T_ID = ?)"), {lateInterest});
    const int within = saved(receipt(QStringLiteral("10")));
    const struct {
        int tId;
        QString message;
    } cases[] = {
        {early, "The voucher's date 10-Mar-2026 lies outside the period 01-Apr-2026 to 31-Mar-2027; it cannot be changed here."},
        {lateInterest,
         "The voucher's interest date 02-Apr-2027 lies outside the period 01-Apr-2026 to 31-Mar-2027; it cannot be changed here."},
        {within, QString()},
    };
    for (const auto& c : cases) {
        const std::optional<StoredVoucher> v = LoadVoucherForModify(c.tId);
        ASSERT_TRUE(v.has_value());
        // Both dates of the first voucher lie outside, yet the message speaks of the voucher's
        // date: that one is reported before the interest date. An empty message means the voucher
        // may be changed.
        EXPECT_EQ(VoucherOutsidePeriodMessage(*v), c.message) << c.tId;
        if (c.message.isEmpty())
            continue;
        // Saved with dates within the period, it is refused all the same.
        VoucherForm change = receipt(QStringLiteral("8"));
        // The form's own dates are valid here, so the refusal must come from the dates stored
        // under tId. Testing only the form would let a voucher of another period be replaced by
        // one in this period.
        change.modify = true;
        change.tId = c.tId;
        const VoucherSaveResult r = SaveVoucher(change);
        EXPECT_TRUE(r.refused()) << c.tId;
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.focus, VoucherField::Date);
    }
    // A change that went through would have deleted the old document and added one with a new id,
    // so the same three ids show that nothing was replaced.
    EXPECT_EQ(documents(TransTypeCode::Receipt), (QList<int>{early, lateInterest, within}));
    EXPECT_EQ(voucherOf(early), QStringLiteral("2|2026-03-10|2026-03-10|8|250|Bill 7"));
}

TEST_F(Vouchers, TheSaveSaysWhetherAPrintIsOfferedAndNeverAsks)
{
    // A print is offered only for a new voucher with the setting on; the third case has the
    // setting on but is a modification.
    const struct {
        int printAfterEntry;
        bool modify;
        bool offered;
    } cases[] = {{1, false, true}, {0, false, false}, {1, true, false}};
    for (const auto& c : cases) {
        App().PrintAfterVoucherEntry = c.printAfterEntry;
        VoucherForm f = receipt(QString());
        if (c.modify) {
            f.modify = true;
            f.tId = saved(receipt(QString()));
        }
        // The save only reports the offer in offerPrint. Putting the question to the user is left
        // to the caller, so the message list must stay empty at the end.
        const VoucherSaveResult r = SaveVoucher(f);
        EXPECT_TRUE(r.saved());
        EXPECT_EQ(r.offerPrint, c.offered) << c.printAfterEntry << c.modify;
    }
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'\n').toStdString();
}

TEST_F(Vouchers, ANumberRepeatsOnlyWhereTheSettingAllows)
{
    // The receipt is saved on the first day of the period and then moved to June 2025, which
    // leaves number 5 taken in an earlier period only.
    const int oldReceipt = saved(receipt(QStringLiteral("5"), QDate(2026, 4, 1)));
    db().execute(QStringLiteral(R"(UPDATE "Transaction" SET Date1 = '2025-06-01' WHERE T_ID = ?)"), {oldReceipt});

    // With 0, the number is looked for in all periods, so the receipt of 2025 blocks a new 5. With
    // 1, further down, only vouchers within the current period count.
    App().AllowDuplicateBillsAcrossPeriod = 0;
    EXPECT_EQ(SaveVoucher(receipt(QStringLiteral("5"))).message, kDuplicateBillNumberMessage);
    EXPECT_EQ(SaveVoucher(receipt(QStringLiteral("5.4"))).message, kDuplicateBillNumberMessage); // read as 5
    VoucherForm payment = receipt(QStringLiteral("5"));
    payment.vType = TransTypeCode::Payment;
    saved(payment); // numbers of other types never collide

    App().AllowDuplicateBillsAcrossPeriod = 1;
    int current = saved(receipt(QStringLiteral("5"))); // the other 5 lies before the period
    // The setting frees a number across periods, never within one: the receipt saved just before
    // already holds 5 in this period.
    EXPECT_EQ(SaveVoucher(receipt(QStringLiteral("5"))).message, kDuplicateBillNumberMessage);

    // A voucher being changed does not collide with itself, under either setting.
    for (int allow : {1, 0}) {
        App().AllowDuplicateBillsAcrossPeriod = allow;
        VoucherForm again = receipt(QStringLiteral("5"));
        again.modify = true;
        again.tId = current;
        const VoucherSaveResult r = SaveVoucher(again);
        if (allow == 1) {
            EXPECT_TRUE(r.saved()) << r.message.toStdString();
            // A saved change gets a new document id and the old one is gone, so the next round
            // must name the new id as the voucher to replace.
            current = r.tId;
        } else {
            EXPECT_EQ(r.message, kDuplicateBillNumberMessage); // the receipt of the earlier period holds 5 too
        }
    }
}

TEST_F(Vouchers, AModificationLeavesExactlyOneDocument)
{
    const int old = saved(receipt(QStringLiteral("7")));
    VoucherForm edit = form(TransTypeCode::Receipt,
                            {cr(QStringLiteral("Kapoor & Sons"), QStringLiteral("260.40"), QStringLiteral("Bill 7 and 8")),
                             dr(QStringLiteral("Cash"), QStringLiteral("260.40"))},
                            QStringLiteral("7"));
    edit.modify = true;
    edit.tId = old;
    const int now = saved(edit);
    // A modification does not update rows in place: it stores a new document and deletes the old
    // one. Code that keeps a tId across a change must take the new one from the result.
    EXPECT_NE(now, old);
    EXPECT_EQ(rowsOfDocument(old), 0);
    EXPECT_EQ(documents(TransTypeCode::Receipt), QList<int>{now});
    EXPECT_EQ(voucherOf(now), QStringLiteral("2|2026-08-14|2026-08-14|7|260.4|Bill 7 and 8"));
    EXPECT_EQ(linesOf(now), (QStringList{"Kapoor & Sons|0|260.4|Bill 7 and 8", "Cash|260.4|0|"}));
}

TEST_F(Vouchers, AFailedDeletionOfTheOldVoucherKeepsItAndStoresNothingNew)
{
    const int old = saved(receipt(QStringLiteral("7")));
    const QStringList oldRows = linesOf(old);
    // This is the id the replacement would receive, so it must be read before the save. Looking it
    // up afterwards shows whether rows of the new voucher were left behind.
    const int next = lastTid() + 1;
    refuseDeleting(old);
    VoucherForm edit = receipt(QStringLiteral("7"));
    // Both sides get the same amount, so the form passes the balance test and the save gets as far
    // as the deletion that fails.
    edit.lines[0].credit = edit.lines[1].debit = QStringLiteral("999");
    edit.modify = true;
    edit.tId = old;
    const VoucherSaveResult r = SaveVoucher(edit);
    // Failed means that the database gave up while writing, in contrast to Refused, where a check
    // stops the save before any row is written. The user sees the general message, and the reason
    // is kept in cause.
    EXPECT_EQ(r.outcome, SaveOutcome::Failed);
    EXPECT_EQ(r.message, kErrorMessage);
    EXPECT_FALSE(r.cause.isEmpty());
    EXPECT_EQ(linesOf(old), oldRows);
    EXPECT_EQ(voucherOf(old), QStringLiteral("2|2026-08-14|2026-08-14|7|250|Bill 7"));
    EXPECT_EQ(rowsOfDocument(next), 0);
    EXPECT_EQ(documents(TransTypeCode::Receipt), QList<int>{old});
}

TEST_F(Vouchers, ALineThatCannotBeWrittenUndoesTheWholeVoucher)
{
    // ABORT in a SQLite trigger undoes only the failing statement and leaves the transaction open,
    // so the save has to roll back the rest itself. The "boom" line is the third of four, after
    // lines that could already have been written.
    db().execute(QStringLiteral("CREATE TRIGGER boom BEFORE INSERT ON Ledger_detail WHEN NEW.Description = 'boom' "
                                "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    const qint64 lines = allRows("Ledger_detail");
    const VoucherSaveResult r = SaveVoucher(form(TransTypeCode::Journal, {dr("Rent A/c", "10"), dr("Cash", "10"),
                                                                          cr("Kapoor & Sons", "10", "boom"),
                                                                          cr("Cash", "10")}));
    EXPECT_EQ(r.outcome, SaveOutcome::Failed);
    EXPECT_EQ(r.message, kErrorMessage);
    EXPECT_TRUE(r.cause.contains(QStringLiteral("disk trouble"))) << r.cause.toStdString();
    EXPECT_EQ(allRows("Voucher"), 0);
    EXPECT_EQ(allRows("Ledger_detail"), lines);
    EXPECT_TRUE(documents(TransTypeCode::Journal).isEmpty());
}

TEST_F(Vouchers, AStoredVoucherLoadsAsTheGridShowsIt)
{
    VoucherForm f = form(TransTypeCode::DebitNote, {dr(QStringLiteral("Kapoor & Sons"), QStringLiteral("150"), QStringLiteral("short supply")),
                                                    cr(QStringLiteral("Rent A/c"), QStringLiteral("150"))},
                         QStringLiteral("9"));
    // The interest date differs from the date so that a mix-up of the two on storing or loading
    // would show.
    f.iDate = QDate(2026, 9, 1);
    const int t = saved(f);
    const std::optional<StoredVoucher> v = LoadVoucherForModify(t);
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->vNo, QStringLiteral("9"));
    EXPECT_EQ(v->vType, TransTypeCode::DebitNote);
    EXPECT_EQ(v->date, QDate(2026, 8, 14));
    EXPECT_EQ(v->iDate, QDate(2026, 9, 1));
    ASSERT_EQ(v->lines.size(), 2u);
    EXPECT_EQ(v->lines[0].ledger, QStringLiteral("Kapoor & Sons"));
    EXPECT_EQ(v->lines[0].narration, QStringLiteral("short supply"));
    // Loaded amounts come as grid text with two decimals, and the unused side stays empty instead
    // of showing 0.00. ComputeVoucherTotals reads this same text back, giving 150.
    EXPECT_EQ(v->lines[0].debit, QStringLiteral("150.00"));
    EXPECT_EQ(v->lines[0].credit, QString());
    EXPECT_EQ(v->lines[1].credit, QStringLiteral("150.00"));
    EXPECT_EQ(ComputeVoucherTotals(v->lines).debit.toPlainString(), QStringLiteral("150"));
    EXPECT_FALSE(LoadVoucherForModify(9999).has_value());
}

TEST_F(Vouchers, ALedgersInformationShowsItsBalanceAndAddress)
{
    db().execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES (3, 'Model Town')"));
    db().execute(QStringLiteral("UPDATE Ledger SET Phone = '98140 12345', Address1 = '9 Mall Road', Area = 3 "
                                "WHERE Ledger_ID = ?"),
                 {kapoor});
    // The ledger was changed by direct SQL, so refresh() comes before the information is looked
    // up.
    refresh();
    saved(form(TransTypeCode::Receipt, {cr(QStringLiteral("Kapoor & Sons"), QStringLiteral("1600.30")),
                                        dr(QStringLiteral("Cash"), QStringLiteral("1600.30"))}));
    PartyInfo k = LoadPartyInfo(QStringLiteral("Kapoor & Sons"));
    EXPECT_TRUE(k.found);
    // The ledger starts with a debit balance of 1500.25; the credit of 1600.30 turns it into
    // 1600.30 - 1500.25 = 100.05 on the credit side.
    EXPECT_EQ(k.balance, QStringLiteral("100.05 Cr"));
    EXPECT_EQ(k.phone, QStringLiteral("Phone 98140 12345"));
    EXPECT_EQ(k.address, QStringLiteral("9 Mall Road"));
    EXPECT_EQ(k.area, QStringLiteral("Model Town"));
    EXPECT_EQ(k.group, QStringLiteral("Sundry Debtors"));
    EXPECT_EQ(LoadPartyInfo(QStringLiteral("Gupta's Wholesale")).balance, QStringLiteral("800.00 Cr"));
    // A zero balance is shown as Dr, both for a ledger without movement and for a name that is not
    // found. Only the found flag tells these two apart.
    EXPECT_EQ(LoadPartyInfo(QStringLiteral("Rent A/c")).balance, QStringLiteral("0.00 Dr"));
    EXPECT_EQ(LoadPartyInfo(QStringLiteral("Cash")).balance, QStringLiteral("1600.30 Dr"));
    const PartyInfo nobody = LoadPartyInfo(QStringLiteral("Nobody"));
    EXPECT_FALSE(nobody.found);
    EXPECT_EQ(nobody.balance, QStringLiteral("0.00 Dr"));
}

// ------------------------------------------------------------------ group entry

class GroupEntry : public VoucherTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the group and its ledgers are stored through it. The
        // group is added before the ledgers, which name it as their parent.
        VoucherTest::SetUp();
        staff = modTransaction::AddAccountGroup(QStringLiteral("Staff"), QString(), 2, 0);
        for (const char* n : {"Anil", "Bala", "Chitra"})
            members << ledger(QString::fromLatin1(n), QStringLiteral("Staff"));
    }
    // Dates are passed as typed text, here in two accepted styles, and the amount is text too.
    // Ledger 1 is Cash, as the posted lines show, and without further setting the entry is a
    // payment.
    GroupEntryForm form(const QString& amount = QStringLiteral("100")) const
    {
        GroupEntryForm f;
        f.date = QStringLiteral("14/08/26");
        f.iDate = QStringLiteral("16/Aug/2026");
        f.groupId = staff;
        f.amount = amount;
        f.ledgerId = 1;
        f.description = QStringLiteral("August wages");
        return f;
    }
    int staff = 0;
    QList<int> members;
};

TEST_F(GroupEntry, EachLedgerOfTheGroupGetsAVoucherAgainstTheChosenLedger)
{
    const GroupEntryResult paid = PostGroupEntry(form(QStringLiteral("100.25")));
    EXPECT_FALSE(paid.refused());
    EXPECT_EQ(paid.posted, 3);
    const QList<int> payments = documents(TransTypeCode::Payment);
    ASSERT_EQ(payments.size(), 3);
    const char* names[] = {"Anil", "Bala", "Chitra"};
    for (int i = 0; i < 3; ++i) {
        // Group vouchers carry number 0, so many of them can be stored without a clash of numbers.
        EXPECT_EQ(voucherOf(payments[i]), QStringLiteral("3|2026-08-14|2026-08-16|0|100.25|August wages"));
        EXPECT_EQ(linesOf(payments[i]), (QStringList{QStringLiteral("%1|100.25|0|August wages").arg(QLatin1String(names[i])),
                                                    QStringLiteral("Cash|0|100.25|August wages")}));
    }
    GroupEntryForm receipt = form();
    // A receipt swaps the sides: the member is credited and the chosen ledger debited, while the
    // member's line still comes first.
    receipt.payment = false;
    EXPECT_EQ(PostGroupEntry(receipt).posted, 3);
    const QList<int> receipts = documents(TransTypeCode::Receipt);
    ASSERT_EQ(receipts.size(), 3);
    EXPECT_EQ(linesOf(receipts[2]), (QStringList{"Chitra|0|100|August wages", "Cash|100|0|August wages"}));

    // The chosen ledger in the group: that voucher debits and credits it.
    GroupEntryForm self = form(QStringLiteral("5"));
    self.ledgerId = members[0];
    EXPECT_EQ(PostGroupEntry(self).posted, 3);
    // Three vouchers were posted in the order Anil, Bala, Chitra, so Anil's is two before the last
    // id. Its two lines on one ledger are both stored and not netted to nothing.
    EXPECT_EQ(linesOf(lastTid() - 2), (QStringList{"Anil|5|0|August wages", "Anil|0|5|August wages"}));
}

TEST_F(GroupEntry, PredefinedAmountsSkipLedgersWithoutOne)
{
    // The column holds the raw count of ten-thousandths, so 500000 is 50.00. Zero and NULL in the
    // next two ledgers both mean no amount, and those ledgers are passed over without a failure.
    db().execute(QStringLiteral("UPDATE Ledger SET GroupAmount = ? WHERE Ledger_ID = ?"), {500000, members[0]});
    db().execute(QStringLiteral("UPDATE Ledger SET GroupAmount = 0 WHERE Ledger_ID = ?"), {members[1]});
    db().execute(QStringLiteral("UPDATE Ledger SET GroupAmount = NULL WHERE Ledger_ID = ?"), {members[2]});
    refresh();
    GroupEntryForm f = form(QString()); // the typed amount is neither needed nor tested
    f.predefinedAmount = true;
    EXPECT_EQ(PostGroupEntry(f).posted, 1);
    EXPECT_EQ(linesOf(lastTid()), (QStringList{"Anil|50|0|August wages", "Cash|0|50|August wages"}));
    // A negative typed amount passes the check and posts nothing; a group without ledgers neither.
    const qint64 before = allRows("\"Transaction\"");
    const GroupEntryResult negative = PostGroupEntry(form(QStringLiteral("-20")));
    EXPECT_FALSE(negative.refused());
    EXPECT_EQ(negative.posted, 0);
    GroupEntryForm empty = form();
    empty.groupId = modTransaction::AddAccountGroup(QStringLiteral("Nobody Here"), QString(), 2, 0);
    EXPECT_EQ(PostGroupEntry(empty).posted, 0);
    EXPECT_EQ(allRows("\"Transaction\""), before);
}

TEST_F(GroupEntry, RefusalsAndTheAmountAsItReads)
{
    // Each form is valid except for the one field spoiled below, or the amount given here. 31
    // February does not exist, "__/__/__" is a mask left blank, and reset() stands for nothing
    // chosen.
    GroupEntryForm badDate = form(), badIDate = form(), zero = form(QStringLiteral("0")), words = form(QStringLiteral("ten")),
                   noGroup = form(), noName = form();
    badDate.date = QStringLiteral("31/02/26");
    badIDate.iDate = QStringLiteral("__/__/__");
    noGroup.groupId.reset();
    noName.ledgerId.reset();
    const struct {
        GroupEntryForm f;
        QString message;
        GroupEntryField focus;
    } cases[] = {{badDate, kEnterValidDateMessage, GroupEntryField::Date},
                 {badIDate, kEnterValidDateMessage, GroupEntryField::Date},
                 {zero, kEnterValidAmountMessage, GroupEntryField::Amount},
                 {words, kEnterValidAmountMessage, GroupEntryField::Amount},
                 {noGroup, kSelectGroupMessage, GroupEntryField::Group},
                 {noName, kSelectNameMessage, GroupEntryField::Name}};
    for (const auto& c : cases) {
        const GroupEntryResult r = PostGroupEntry(c.f);
        EXPECT_TRUE(r.refused()) << c.message.toStdString();
        EXPECT_EQ(Refusal(r.message), c.message);
        EXPECT_EQ(r.focus, c.focus);
    }
    EXPECT_TRUE(documents(TransTypeCode::Payment).isEmpty());
    // Any date is accepted, also one far outside the period.
    GroupEntryForm old = form();
    old.date = old.iDate = QStringLiteral("01/01/99");
    EXPECT_EQ(PostGroupEntry(old).posted, 3);
    EXPECT_EQ(voucherOf(lastTid()).section(u'|', 1, 2), QStringLiteral("1999-01-01|1999-01-01"));
    // ... but not one the window's two-digit years cannot hold.
    const qint64 stored = documents(TransTypeCode::Payment).size();
    // The accepted years run from 1969 to 2068. The list has the nearest day on each side of that
    // range, the extremes, and a date in ISO style; a four-digit year does not get round the
    // limit.
    for (const char* date : {"01/Jan/0001", "31/Dec/9999", "31/12/1968", "01/01/2069", "2069-01-01"}) {
        GroupEntryForm far = form(), farInterest = form();
        far.date = QLatin1String(date);
        farInterest.iDate = QLatin1String(date);
        // Either date alone must cause the refusal, and both cases put the focus on Date.
        for (const GroupEntryForm& f : {far, farInterest}) {
            const GroupEntryResult r = PostGroupEntry(f);
            EXPECT_TRUE(r.refused()) << date;
            EXPECT_EQ(Refusal(r.message), kEnterValidDateMessage);
            EXPECT_EQ(r.focus, GroupEntryField::Date);
        }
    }
    EXPECT_EQ(documents(TransTypeCode::Payment).size(), stored);
    GroupEntryForm last = form();
    // Two-digit years up to 68 belong to the 2000s, so this is the last day allowed, 31 December
    // 2068; 99 above was read as 1999.
    last.date = last.iDate = QStringLiteral("31/12/68");
    EXPECT_EQ(PostGroupEntry(last).posted, 3);

    EXPECT_EQ(GroupEntryAmountText(QStringLiteral("7.5")), QStringLiteral("7.50"));
    // The half paisa is not rounded up: 2.345 becomes 2.34, not 2.35. Zero and text that is no
    // number give an empty field.
    EXPECT_EQ(GroupEntryAmountText(QStringLiteral("2.345")), QStringLiteral("2.34"));
    EXPECT_EQ(GroupEntryAmountText(QStringLiteral("0")), QString());
    EXPECT_EQ(GroupEntryAmountText(QStringLiteral("abc")), QString());
}

TEST_F(GroupEntry, AFailedLineUndoesThatLedgersVoucherAndTheRunGoesOn)
{
    // The ledger id is written into the statement because SQLite allows no bound parameters inside
    // a trigger. Only lines for Bala, the middle of the three, are refused, so there is a ledger
    // to post both before and after the failure.
    db().execute(QStringLiteral("CREATE TRIGGER boom BEFORE INSERT ON Ledger_detail WHEN NEW.Ledger_ID = %1 "
                                "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END")
                     .arg(members[1]));
    const GroupEntryResult r = PostGroupEntry(form());
    // Each ledger's voucher stands or falls on its own, unlike the lines within one voucher. The
    // failure is listed under the ledger's name, so the user can see which one is missing.
    EXPECT_EQ(r.posted, 2);
    ASSERT_EQ(r.failures.size(), 1);
    EXPECT_TRUE(r.failures[0].startsWith(QStringLiteral("Bala: "))) << r.failures[0].toStdString();
    const QList<int> payments = documents(TransTypeCode::Payment);
    ASSERT_EQ(payments.size(), 2);
    EXPECT_EQ(linesOf(payments[0]).first().section(u'|', 0, 0), QStringLiteral("Anil"));
    EXPECT_EQ(linesOf(payments[1]).first().section(u'|', 0, 0), QStringLiteral("Chitra"));
    // Bala's voucher row must be gone as well, not just its lines; otherwise there would be three.
    EXPECT_EQ(allRows("Voucher"), 2);
}

} // namespace
} // namespace korvana::testing
