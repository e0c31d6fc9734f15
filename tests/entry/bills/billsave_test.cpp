// The save of a bill, each behaviour on the four kinds: the rows it stores
// and the sides of its ledger lines to the paisa, the checks that refuse a
// bill with nothing written, cells that fail the save, a fault at any step
// keeping nothing of the bill, and the form made ready for the next bill.
#include "billstore_fixture.h"

#include "platform/appfolder.h"
#include "printing/pdftools.h"
#include "printing/printframe.h"
#include "printing/reportengine.h"
#include "support/refusals.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <limits>

namespace korvana::testing {
namespace {

using BillSave = BillStoreTest;

// ------------------------------------------------------------------ postings

TEST_F(BillSave, EveryKindPostsItsLinesOnItsOwnSidesAndBalances)
{
    // The party stands on one side with the net of 106.00 and the discount of 5.00. The account
    // stands on the other with 107.00 and the VAT of 4.00, so both sides come to 111.00. Which
    // side is debited depends on the kind.
    for (BillKind k : kBillKinds) {
        const BillKindTraits& t = Traits(k);
        SCOPED_TRACE(t.caption);
        // 100 of goods, VAT 4 (to a ledger), a discount of 5 (to a ledger), freight of 7 (no ledger).
        auto b = bill(k, {ItemRow(rice, "Basmati Rice", "2", "Bag", "50", "100.00", "1", "B-7", "Sortex"),
                          ItemTaxRow("VAT", "Add", "Percentage", "4", "4.00"),
                          BillTaxRow("Discount", "Subtract", "Percentage", "5", "-5.00"),
                          BillTaxRow("Freight", "Add", "Fixed", "7", "7.00")});
        const int t1 = save(*b);
        ASSERT_GT(t1, 0);

        const bool partyDebit = t.partyDebited;
        // The same tax name posts to the output ledger on kinds with sale types and to the input
        // ledger on the others.
        const int taxLedger = t.saleTypes ? outputVat : inputVat;
        EXPECT_EQ(lineOf(t1, partyOf(k)), side(partyDebit, "106.00")) << "the party takes the net";
        EXPECT_EQ(lineOf(t1, taxLedger), side(!partyDebit, "4.00")) << "an added tax stands with the account";
        EXPECT_EQ(lineOf(t1, discountLedger), side(partyDebit, "5.00")) << "a subtracted tax stands with the party";
        EXPECT_EQ(lineOf(t1, accountOf(k)), side(!partyDebit, "107.00")) << "goods and the freight without a ledger";
        EXPECT_EQ(sumOf("Debit", t1), sumOf("Credit", t1));
        // Four lines are the party, the VAT, the discount and the account. The freight has no
        // ledger, so it has no line of its own and is part of the account's 107.00.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Ledger_detail WHERE T_ID = ?"), {t1}), 4);

        const QString stock = QLatin1String(t.goodsOut ? "Consumption" : "Production");
        // Money is stored as whole ten-thousandths, so the rate of 50 is 500000 and the amount of
        // 100.00 is 1000000. Quantities are stored as they are.
        EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Item_No, Quantity, Free, Unit, Batch, PQuantity, SN, Description, "
                                              "Rate, Amount FROM %1 WHERE T_ID = %2")
                                   .arg(stock)
                                   .arg(t1)),
                  QStringList{QStringLiteral("%1|2|1|Bag|7|150|1|Sortex|500000|1000000").arg(rice)});
        // Mode is 1 for an added tax and 0 for a subtracted one; Fixed is 1 for a fixed value and
        // 0 for a percentage. The value of 4 per cent is scaled like money, so it is 40000 too.
        EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT SN, Amount, Mode, Fixed, \"Value\" FROM Tax WHERE T_ID = %1").arg(t1)),
                  QStringList{QStringLiteral("1|40000|1|0|40000")});
        // A subtracted tax keeps its minus sign in the table, while its ledger line above carries
        // 5.00 without a sign on the party's side.
        EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Amount, Mode, Fixed FROM OtherTax WHERE T_ID = %1 ORDER BY SN").arg(t1)),
                  (QStringList{QStringLiteral("-50000|0|0"), QStringLiteral("70000|1|1")}));
        EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT \"Desc\", Amount, VNo FROM Voucher WHERE T_ID = %1").arg(t1)),
                  QStringList{QStringLiteral("Goods as per order|1060000|7")});

        // The detail row: debit and credit ledgers by side, the type by name.
        const int dr = partyDebit ? partyOf(k) : accountOf(k), cr = partyDebit ? accountOf(k) : partyOf(k);
        // DrID and CrID follow the side of the party, so the two ledgers change places between
        // kinds. A row with them the wrong way round would disagree with the ledger lines checked
        // above.
        EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT DrID, CrID, \"Type\" FROM %1 WHERE T_ID = %2")
                                   .arg(QLatin1String(t.detailTable))
                                   .arg(t1)),
                  QStringList{QStringLiteral("%1|%2|1").arg(dr).arg(cr)});
        EXPECT_EQ(rowsOfDocument(t1), 11) << "transaction, voucher, stock line, tax, 2 bill taxes, 4 lines, detail";
    }
}

TEST_F(BillSave, SurchargeAndRoundOffPostOnSalesAndPurchasesOnly)
{
    // Both settings are switched on for every kind, so that a kind without surcharge and round-off
    // is shown to ignore them.
    App().UseSurcharge = 1;
    App().UseRoundOff = 1;
    // The two cases round in opposite directions, because the round-off line changes sides with
    // its sign. When the net is lowered, the party's side has 104.00 + 0.40 against 100.00 + 4.00
    // + 0.40. When it is raised, the party's 100.00 stands against 99.60 + 0.40.
    const struct {
        const char* what;
        const char* goods;
        const char* vat; // "" for no VAT row
        const char* surcharge;
        const char* roundOffLine; // on the account's side when positive
        bool roundOffOnPartySide;
        const char* net;
        const char* account;
    } cases[] = {
        // 100 + VAT 4 + surcharge 0.40 = 104.40, rounded down by 0.40.
        {"net lowered", "100.00", "4.00", "0.40", "0.40", true, "104.00", "100.00"},
        // 99.60 raised to 100.
        {"net raised", "99.60", "", "", "0.40", false, "100.00", "99.60"},
    };
    for (const auto& c : cases)
        for (BillKind k : kBillKinds) {
            const BillKindTraits& t = Traits(k);
            SCOPED_TRACE(std::string(c.what) + " / " + t.caption);
            std::vector<BillRow> rows{ItemRow(rice, "Basmati Rice", "1", "Kg", c.goods, c.goods)};
            // An empty text ends at its first character, so this tests whether the case has a VAT
            // amount. Without VAT there is no surcharge either.
            if (*c.vat)
                rows.push_back(ItemTaxRow("VAT", "Add", "Percentage", "4", c.vat));
            // The bills carry no number, so the two cases can store bills of the same kind without
            // a clash of numbers.
            auto b = bill(k, rows, "");
            const int tid = save(*b);
            const bool partyDebit = t.partyDebited;
            if (!t.surchargeAndRoundOff) {
                // An empty string from lineOf stands for a ledger without a line in this bill,
                // which differs from a line of zero.
                EXPECT_EQ(lineOf(tid, surchargeLedger), QString());
                EXPECT_EQ(lineOf(tid, roundOffLedger), QString());
                EXPECT_EQ(sumOf("Debit", tid), sumOf("Credit", tid));
                continue;
            }
            EXPECT_EQ(lineOf(tid, partyOf(k)), side(partyDebit, c.net));
            EXPECT_EQ(lineOf(tid, surchargeLedger), *c.surcharge ? side(!partyDebit, c.surcharge) : QString());
            EXPECT_EQ(lineOf(tid, roundOffLedger), side(c.roundOffOnPartySide ? partyDebit : !partyDebit, c.roundOffLine));
            EXPECT_EQ(lineOf(tid, accountOf(k)), side(!partyDebit, c.account));
            EXPECT_EQ(sumOf("Debit", tid), sumOf("Credit", tid));
            const QStringList detail = rowsOf(db(), QStringLiteral("SELECT SURCHARGE, ROUNDOFF FROM %1 WHERE T_ID = %2")
                                                        .arg(QLatin1String(t.detailTable))
                                                        .arg(tid));
            // The detail row keeps the round-off with a sign: minus when the net was lowered, plus
            // when it was raised. In raw units the first case stores 4000 and -4000, the second 0
            // and 4000.
            const Currency r = money(c.roundOffLine) * (c.roundOffOnPartySide ? -1 : 1);
            EXPECT_EQ(detail, QStringList{QStringLiteral("%1|%2").arg((*c.surcharge ? money(c.surcharge) : Currency()).raw()).arg(r.raw())});
        }
}

// The save answers in two steps. Without the option it writes nothing and sets asksZeroNet; the
// caller asks the user and calls again with saveZeroNet. The same document serves for both calls,
// so the first one must leave it usable.
TEST_F(BillSave, ABillOfZeroIsSavedOnlyWhenTheUserSaysYes)
{
    for (BillKind k : kBillKinds) {
        SCOPED_TRACE(Traits(k).caption);
        const qint64 before = billRows();
        auto b = bill(k, {ItemRow(rice, "Basmati Rice", "1", "Kg", "0", "0")}, "");
        Messages::clearLog();
        const BillSaveResult asks = SaveBill(*b);
        EXPECT_TRUE(asks.refused());
        EXPECT_TRUE(asks.asksZeroNet) << "the window asks the question";
        EXPECT_TRUE(asks.message.isEmpty());
        EXPECT_TRUE(messages->texts().isEmpty()) << "the save itself asks nothing";
        EXPECT_EQ(billRows(), before);

        const int tid = save(*b, {.saveZeroNet = true});
        // A bill of zero still posts its party and account lines, with nothing on either side,
        // rather than leaving them out.
        EXPECT_EQ(lineOf(tid, partyOf(k)), QStringLiteral("0.00/0.00"));
        EXPECT_EQ(lineOf(tid, accountOf(k)), QStringLiteral("0.00/0.00"));
    }
}

// ------------------------------------------------------------------ refusals

TEST_F(BillSave, ChecksRefuseTheBillWithNothingWritten)
{
    // Each case starts from a bill that would save and spoils one thing in it, so the refusal can
    // come only from that. The two last members state where the window shows the message and which
    // field gets the focus; their defaults mean the panel and no change of focus.
    struct Refusal {
        const char* what;
        std::function<void(BillDocument&)> spoil;
        const char* message;
        bool inBox = false; // a message box; otherwise panel 1
        BillField focus = BillField::Unchanged;
    };
    // An unknown account also sends the focus to the party field. The large cell is 10 to the 15th
    // power; in ten-thousandths that is 10 to the 19th, above the 64-bit limit of about 9.22 times
    // 10 to the 18th.
    const std::vector<Refusal> refusals = {
        {"unknown party", [](BillDocument& b) { b.header.party = QStringLiteral("Nobody"); }, "Select Ledger", false,
         BillField::Party},
        {"unknown account", [](BillDocument& b) { b.header.account.clear(); }, "Select Ledger", false, BillField::Party},
        {"a cell too large to add up",
         [](BillDocument& b) { b.grid().setCell(0, BillCol::Amount, QStringLiteral("1000000000000000")); },
         "The amounts of the bill are too large to add up (Overflow); correct them before saving."},
        {"a bill number beyond any number",
         [](BillDocument& b) { b.header.billNumber = QStringLiteral("99999999999"); },
         "The bill number 99999999999 is too large.", true, BillField::BillNumber},
        {"a bill number with letters", [](BillDocument& b) { b.header.billNumber = QStringLiteral("HF/2231"); },
         "The bill number \"HF/2231\" is not a whole number. A bill number must be a whole number, such as 2231.", true,
         BillField::BillNumber},
    };
    for (const Refusal& r : refusals)
        for (BillKind k : kBillKinds) {
            SCOPED_TRACE(std::string(r.what) + " / " + Traits(k).caption);
            auto b = bill(k, {ItemRow(rice, "Basmati Rice", "1", "Kg", "10", "10.00"),
                              ItemTaxRow("VAT", "Add", "Percentage", "4", "0.40")});
            r.spoil(*b);
            // The count is taken after the spoiling and just before the save, so it measures
            // nothing but what SaveBill writes.
            const qint64 before = billRows();
            Messages::clearLog();
            const BillSaveResult res = SaveBill(*b);
            EXPECT_TRUE(res.refused());
            EXPECT_EQ(billRows(), before);
            EXPECT_EQ(res.message, text(r.message));
            EXPECT_EQ(res.messageInBox, r.inBox);
            EXPECT_EQ(res.focus, r.focus);
            EXPECT_TRUE(messages->texts().isEmpty()) << "the window shows it";
            // The case is recognised by its name, compared as a std::string because two char
            // pointers would compare by address. In that case the cell must still hold the large
            // figure; in the others it must hold the 10.00 it was given.
            EXPECT_EQ(b->grid().cell(0, BillCol::Amount), r.what == std::string("a cell too large to add up")
                                                              ? QStringLiteral("1000000000000000")
                                                              : QStringLiteral("10.00"))
                << "the form stays as the user left it";
        }
}

// A bill that would take its party past the largest amount a ledger's kept
// sums hold is refused by the posting engine, naming the party, with nothing
// of it written and the kept sums as they were: on every kind.
TEST_F(BillSave, ABillThatWouldTakeItsPartyPastTheLargestAmountKeepsNothing)
{
    // The largest amount is the largest 64-bit raw value, so even the smallest further amount on
    // the same side would overflow the sum.
    const Currency max = Currency::fromRaw(std::numeric_limits<std::int64_t>::max());
    // Both parties hold the largest amount on each side (a nil balance).
    int day = 0;
    // Two journals per party put the largest amount once on each side, so the bill overflows
    // whether its kind debits or credits the party. The lender and borrower are new ledgers, each
    // used once, so that they do not overflow themselves. The buyer's journals fall on 1 and 2
    // April, the supplier's on 3 and 4 April.
    for (int party : {buyer, supplier}) {
        const QString name = nameOf(party);
        const int lender = ledger(name + QStringLiteral(" Lender")), borrower = ledger(name + QStringLiteral(" Borrower"));
        day += 2; // each journal on a day of its own
        voucher(TransTypeCode::Journal, day - 1, party, lender, QDate(2026, 4, day - 1), max);
        voucher(TransTypeCode::Journal, day, borrower, party, QDate(2026, 4, day), max);
    }
    refresh();
    // Both tables of kept sums are read in full. UNION ALL keeps rows that are equal, which a
    // plain UNION would merge, so a row added twice would show as well.
    const auto kept = [] {
        return rowsOf(db(), QStringLiteral("SELECT * FROM LedgerDayTotal UNION ALL SELECT * FROM LedgerMonthTotal"));
    };
    for (BillKind k : kBillKinds) {
        SCOPED_TRACE(Traits(k).caption);
        auto b = bill(k, {ItemRow(rice, "Basmati Rice", "1", "Kg", "10", "10.00")});
        const qint64 before = billRows();
        const QStringList totals = kept();
        // The bill passes the checks on its own cells: 10.00 is a small amount. Only the posting
        // can find that the party's sums have no room for it.
        const BillSaveResult r = SaveBill(*b);
        EXPECT_FALSE(r.saved());
        EXPECT_EQ(r.message, modAccount::LedgerRangeMessage(nameOf(partyOf(k))));
        EXPECT_EQ(billRows(), before);
        EXPECT_EQ(kept(), totals);
        EXPECT_EQ(b->grid().cell(0, BillCol::Amount), QStringLiteral("10.00")) << "the form keeps the bill";
    }
}

// A bill number is stored as a whole number: text that is none is refused,
// never stored as 0; the largest number only where no next number follows.
TEST_F(BillSave, ABillNumberIsAWholeNumberWithANumberAfterIt)
{
    // Blanks around a number are ignored, an empty box is stored as 0 and a negative number is
    // kept. Text that merely starts with digits, such as 2231A, 12.5 or 1e3, is refused as a whole
    // and not cut down to its digits.
    const struct {
        const char* typed;
        const char* stored; // nullptr: refused on every kind
        bool refusedWhereNumbersAreProposed = false;
    } cases[] = {
        {"2231", "2231"},       {" 2231 ", "2231"}, {"", "0"},        {"0", "0"},      {"-4", "-4"},
        {"HF/2231", nullptr},   {"2231A", nullptr}, {"12.5", nullptr}, {"1e3", nullptr}, {"99999999999", nullptr},
        {"2147483646", "2147483646"},
        {"2147483647", "2147483647", true},
    };
    for (const auto& c : cases)
        for (BillKind k : kBillKinds) {
            SCOPED_TRACE(std::string(c.typed) + " / " + Traits(k).caption);
            // A kind that leaves the number box empty after a save proposes no next number, so the
            // largest number does no harm there. The others would have to propose 2147483648,
            // which does not fit in a 32-bit number.
            const bool proposes = Traits(k).numberAfterSave != NumberAfterSave::Empty;
            const bool refused = !c.stored || (c.refusedWhereNumbersAreProposed && proposes);
            // The check is asked directly and then again through the save, so the two cannot come
            // to differ.
            EXPECT_EQ(BillNumberRefusal(k, text(c.typed)).has_value(), refused);
            auto b = bill(k, {ItemRow(rice, "Basmati Rice", "1", "Kg", "10", "10.00")}, c.typed);
            const BillSaveResult r = SaveBill(*b);
            if (refused) {
                EXPECT_TRUE(r.refused());
                EXPECT_TRUE(r.messageInBox);
                EXPECT_EQ(r.focus, BillField::BillNumber);
                continue;
            }
            ASSERT_TRUE(r.saved()) << r.message.toStdString();
            EXPECT_EQ(value(QStringLiteral("SELECT VNo FROM Voucher WHERE T_ID = ?"), {r.tId}).toString(), text(c.stored));
            // The next bill of the kind is always numbered.
            EXPECT_EQ(StartNextBill(*b), Traits(k).addedText());
            // The bill is removed before the next round. The cases "2231" and " 2231 " give the
            // same number, which the kinds that test for duplicates would refuse the second time.
            db().execute(QStringLiteral(R"(DELETE FROM "Transaction" WHERE T_ID = ?)"), {r.tId});
        }
    // value_or turns a missing refusal into an empty text, so the comparison fails with a readable
    // difference instead of an exception.
    const QString refusal = BillNumberRefusal(BillKind::Sale, QStringLiteral("2147483647")).value_or(QString());
    EXPECT_EQ(refusal, QStringLiteral("The bill number 2147483647 is the largest there is, and no number could follow "
                                      "it. Use a smaller number."));
}

// The period runs from 1 April 2026 to 31 March 2027. The cases take the day before its start and
// the day after its end, then an unset date and the far ends of the calendar, spread over the bill
// date and the interest date.
TEST_F(BillSave, EveryKindTakesOnlyDatesInThePeriodAsItsPickersDo)
{
    const QDate in(2026, 5, 4);
    const struct {
        QDate date, interestDate;
    } outside[] = {{QDate(2026, 3, 31), in}, {in, QDate(2027, 4, 1)}, {QDate(), in},
                   {QDate(1, 1, 1), in},     {in, QDate(9999, 12, 31)}};
    const qint64 before = billRows();
    for (const auto& d : outside)
        for (BillKind k : kBillKinds) {
            SCOPED_TRACE(std::string(Traits(k).caption) + " " + d.date.toString(Qt::ISODate).toStdString() + " " +
                         d.interestDate.toString(Qt::ISODate).toStdString());
            auto b = bill(k, {ItemRow(rice, "Basmati Rice", "1", "Kg", "10", "10.00")}, "");
            b->header.date = d.date;
            b->header.interestDate = d.interestDate;
            // The bill has no number, so no check on numbers can be the reason for the refusal.
            const BillSaveResult r = SaveBill(*b);
            EXPECT_TRUE(r.refused());
            EXPECT_TRUE(r.messageInBox);
            EXPECT_EQ(Refusal(r.message), kEnterValidDateMessage);
        }
    // One count at the end covers every date and every kind: no round may have left a row behind.
    EXPECT_EQ(billRows(), before);

    // An interest date the bill does not use (it takes the bill date): only
    // purchases and sale returns look at it.
    App().InterestDateSale = App().InterestDatePurchase = 1;
    for (BillKind k : kBillKinds) {
        SCOPED_TRACE(Traits(k).caption);
        auto b = bill(k, {ItemRow(rice, "Basmati Rice", "1", "Kg", "10", "10.00")}, "");
        b->header.interestDate = QDate(9999, 12, 31);
        const BillSaveResult r = SaveBill(*b);
        // The two settings make the interest date equal to the bill date. Kinds that check both
        // dates against the period still refuse the unused one; the others save, and the stored
        // IDate is 4 May and not the year 9999 from the form.
        if (Traits(k).datesInPeriod) {
            EXPECT_EQ(Refusal(r.message), kEnterValidDateMessage);
        } else {
            ASSERT_TRUE(r.saved()) << r.message.toStdString();
            EXPECT_EQ(value(QStringLiteral(R"(SELECT IDate FROM "Transaction" WHERE T_ID = ?)"), {r.tId}).toDate(), in);
        }
    }
}

// With the setting at 0 the form's own interest date, 3 June, is stored; with 1 it is replaced by
// the bill date, 4 May.
TEST_F(BillSave, InterestDateIsTheBillDateWhileTheKindsSettingSaysSo)
{
    for (BillKind k : kBillKinds) {
        SCOPED_TRACE(Traits(k).caption);
        for (int setting : {0, 1}) {
            // Only the setting that governs the kind is varied and the other is held at 0. A kind
            // that read the wrong setting would store 3 June where 4 May is expected.
            App().InterestDateSale = Traits(k).interestDateBySaleSetting ? setting : 0;
            App().InterestDatePurchase = Traits(k).interestDateBySaleSetting ? 0 : setting;
            auto b = bill(k, {ItemRow(rice, "Basmati Rice", "1", "Kg", "10", "10.00")}, "");
            const int tid = save(*b);
            EXPECT_EQ(value(QStringLiteral(R"(SELECT IDate FROM "Transaction" WHERE T_ID = ?)"), {tid}).toDate(),
                      setting == 1 ? QDate(2026, 5, 4) : QDate(2026, 6, 3));
        }
    }
}

class DuplicateNumbers : public BillStoreTest {
protected:
    // A stored bill of the kind numbered 5, of the bill type and date given.
    int stored(BillKind k, int billType = 0, QDate date = QDate(2026, 5, 4))
    {
        // The interest date is moved along with the bill date so that both lie in the same period.
        // Otherwise a bill dated in another year would be refused for its dates.
        auto b = bill(k, {ItemRow(rice, "Basmati Rice", "1", "Kg", "10", "10.00")}, "5");
        b->header.billType = billType;
        b->header.date = date;
        b->header.interestDate = date;
        return save(*b);
    }
    // Whether a new bill numbered `number` of that bill type is refused as a duplicate.
    bool refused(BillKind k, const char* number = "5", int billType = 0)
    {
        // This is a real save and not just a question: when it returns false, the bill has been
        // stored and its number is taken from then on. The order of calls within a test therefore
        // matters.
        auto b = bill(k, {ItemRow(rice, "Basmati Rice", "1", "Kg", "10", "10.00")}, number);
        b->header.billType = billType;
        const BillSaveResult r = SaveBill(*b);
        // The two sides must agree: the save fails exactly when the duplicate message is shown in
        // a box. A refusal for some other reason thus fails the test and is not counted as a
        // duplicate.
        EXPECT_EQ(!r.saved(), r.messageInBox && r.message == kDuplicateBillNumberMessage) << r.message.toStdString();
        return !r.saved();
    }
};

TEST_F(DuplicateNumbers, SalesAndPurchaseReturnsRefuseANumberTaken)
{
    for (BillKind k : kBillKinds) {
        SCOPED_TRACE(Traits(k).caption);
        stored(k);
        // Kinds whose check is None accept the second 5. For them this call stores another bill
        // with that number.
        EXPECT_EQ(refused(k), Traits(k).numberCheck != BillNumberCheck::None);
        // The number has blanks around it, yet it is the same 5. It is free here because the bill
        // type differs, and each type has its own book while the settings are untouched.
        EXPECT_FALSE(refused(k, " 5 ", 1)) << "the number of the other bill type is free";
        for (const char* none : {"0", ""})
            EXPECT_FALSE(refused(k, none)) << "no number, no test: " << none;
    }
    // Both "0" and the empty box are stored as 0, once for each of the four kinds, which makes 8
    // vouchers.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Voucher WHERE VNo = 0")), 8) << "a bill without a number keeps 0";
}

// The steps build on each other. The stored sale has type 1; with the books merged, type 0 with
// the same number is refused, and once duplicates are allowed even the same type goes through.
TEST_F(DuplicateNumbers, SettingsLetANumberRepeat)
{
    stored(BillKind::Sale, 1);
    App().UseSeparateBooksForRetailAndVAT = 0;
    EXPECT_TRUE(refused(BillKind::Sale, "5", 0)) << "one book for both bill types";
    App().AllowDuplicateBillNo = 1;
    EXPECT_FALSE(refused(BillKind::Sale, "5", 1));

    // Duplicates are forbidden again before the purchase returns are tried, or the last check
    // could not be refused.
    App().AllowDuplicateBillNo = 0;
    stored(BillKind::PurchaseReturn, 1);
    App().UseSeparateBooksForRetailAndVAT = 0;
    // This call stores a return of type 0, which does not disturb the next check: that one is
    // refused because of the type 1 bill stored first.
    EXPECT_FALSE(refused(BillKind::PurchaseReturn, "5", 0)) << "purchase returns always keep their books apart";
    EXPECT_TRUE(refused(BillKind::PurchaseReturn, "5", 1));
}

TEST_F(DuplicateNumbers, AcrossPeriodsOnlyANumberOfThisPeriodCounts)
{
    App().AllowDuplicateBillsAcrossPeriod = 1;
    // The period is opened a year early just so that the bill of June 2025 can be saved. It is
    // then set back, which leaves that bill outside the current period.
    App().PeriodFrom = QDate(2025, 4, 1);
    stored(BillKind::Sale, 0, QDate(2025, 6, 1)); // last year
    App().PeriodFrom = QDate(2026, 4, 1);
    // The number is free, so this call stores a bill of this period. That bill is what makes the
    // same call on the next line be refused.
    EXPECT_FALSE(refused(BillKind::Sale));
    EXPECT_TRUE(refused(BillKind::Sale)) << "now this period holds it";
}

// The stored bill with number 5 is still in the tables when the modified one is checked, so the
// check must leave out the document being modified. The two kinds used are those that refuse
// duplicates.
TEST_F(DuplicateNumbers, AModifiedBillKeepsItsOwnNumber)
{
    for (BillKind k : {BillKind::Sale, BillKind::PurchaseReturn}) {
        SCOPED_TRACE(Traits(k).caption);
        const int tid = stored(k);
        BillDocument edit(k);
        ASSERT_TRUE(LoadBillForModify(edit, tid).complete);
        edit.grid().setCell(0, BillCol::Amount, QStringLiteral("12.00"));
        const BillSaveResult r = SaveBill(edit);
        EXPECT_TRUE(r.saved()) << r.message.toStdString();
        EXPECT_TRUE(r.closeForm);
    }
}

// ------------------------------------------------------------------ cells

TEST_F(BillSave, ACellThatMustBeANumberFailsTheWholeSave)
{
    // A status of null marks the item number case, whose message is written out further down. The
    // last member marks rates that fail only on kinds with a strict rate; the others save them
    // with a rate of 0.
    const struct {
        const char* what;
        BillRow row;
        const char* status;
        bool failsOnStrictRateOnly = false;
    } cases[] = {
        {"blank quantity", ItemRow(rice, "Basmati Rice", "", "Kg", "10", "10.00"), "Row 1: the quantity is blank."},
        {"item number not a number", ItemRow(0, "Basmati Rice", "1", "Kg", "10", "10.00"), nullptr},
        {"blank rate", ItemRow(rice, "Basmati Rice", "1", "Kg", "", "10.00"), "Row 1: the rate is blank.", true},
        {"rate of words", ItemRow(rice, "Basmati Rice", "1", "Kg", "ten", "10.00"), "Row 1: the rate \"ten\" is not a number.", true},
        {"tax without its amount", ItemTaxRow("VAT", "Add", "Percentage", "4", ""), "Row 2: the tax amount is blank."},
        {"tax without its value", ItemTaxRow("VAT", "Add", "Percentage", " ", "0.40"), "Row 2: the tax value is blank."},
    };
    for (const auto& c : cases)
        for (BillKind k : kBillKinds) {
            SCOPED_TRACE(std::string(c.what) + " / " + Traits(k).caption);
            std::vector<BillRow> rows;
            // The row is copied because the item number case changes a cell, and the table of
            // cases is constant and used again for the next kind.
            BillRow item = c.row;
            if (c.row.kind == ItemLine) {
                // ItemRow takes the item number as a number, so a text can get into that cell only
                // by writing it afterwards.
                if (std::string(c.what) == "item number not a number")
                    item.cells[BillCol::ItemNo] = QStringLiteral("rice");
                rows = {item};
            } else {
                // A tax needs an item line above it, so the bad tax is the second row. Its message
                // says "Row 2", as rows are counted from 1.
                rows = {ItemRow(rice, "Basmati Rice", "1", "Kg", "10", "10.00"), item};
            }
            auto b = bill(k, rows, "");
            const qint64 before = billRows();
            const BillSaveResult r = SaveBill(*b);
            // On these kinds "ten" and a blank both give a rate of 0. The bill is stored, so the
            // checks for a failed save below must be skipped.
            if (c.failsOnStrictRateOnly && !Traits(k).strictRate) {
                ASSERT_TRUE(r.saved()) << r.message.toStdString();
                EXPECT_EQ(moneyOf(QStringLiteral("SELECT Rate FROM %1 WHERE T_ID = ?")
                                      .arg(QLatin1String(Traits(k).goodsOut ? "Consumption" : "Production")),
                                  {r.tId}),
                          Currency()) << "the rate is the number the cell starts with, 0 for none";
                continue;
            }
            // A bad cell makes the save fail, which is told apart from a refusal by a check. In
            // the tax cases the first row is sound, and still nothing of the bill may be kept.
            EXPECT_TRUE(r.failed());
            EXPECT_EQ(billRows(), before);
            if (c.status)
                EXPECT_EQ(r.message, text(c.status));
            else
                EXPECT_EQ(r.message, QStringLiteral("Row 1: the item number \"rice\" is not a number."));
        }
}

TEST_F(BillSave, RowsWithoutAnItemOrAKnownTaxStoreNothing)
{
    // Rows that cannot be stored still count in the net: 1.00 + 10.00 + 5.00 + 40.00 + 1.60 + 3.00
    // + 2.00 + 0.50 = 63.10. What has no ledger of its own must go to the account, or the two
    // sides would not balance.
    for (BillKind k : kBillKinds) {
        SCOPED_TRACE(Traits(k).caption);
        auto b = bill(k, {ItemTaxRow("VAT", "Add", "Fixed", "1", "1.00"), // before any item: line 0
                          ItemRow(rice, "Basmati Rice", "1", "Kg", "10", "10.00"),
                          ItemRow(0, "", "", "", "", "5.00"), // no item number
                          ItemRow(shirt, "Cotton Shirt", "2", "Pcs", "20", "40.00"),
                          ItemTaxRow("VAT", "Add", "Percentage", "4", "1.60"),
                          ItemTaxRow("Octroi", "Add", "Fixed", "3", "3.00"), // no such tax
                          ItemTaxRow("", "Add", "Fixed", "", "2.00"),
                          BillTaxRow("Cess", "Add", "Percentage", "1", "0.50")});
        // The item number is emptied by hand, as ItemRow was given the number 0. The totals are
        // then computed again so that they match the changed grid.
        b->grid().setCell(2, BillCol::ItemNo, QString());
        b->calculator().ComputeBillTotals();
        const int tid = save(*b);
        const QString stock = QLatin1String(Traits(k).goodsOut ? "Consumption" : "Production");
        EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Item_No, SN FROM %1 WHERE T_ID = %2 ORDER BY SN").arg(stock).arg(tid)),
                  (QStringList{QStringLiteral("%1|1").arg(rice), QStringLiteral("%1|2").arg(shirt)}));
        EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT SN, Amount FROM Tax WHERE T_ID = %1 ORDER BY rowid").arg(tid)),
                  (QStringList{QStringLiteral("0|10000"), QStringLiteral("2|16000")}));
        // Net 63.10; VAT 2.60 went to its ledger; the rest, unknown taxes and the line without an item included, to the account.
        EXPECT_EQ(lineOf(tid, accountOf(k)), side(!Traits(k).partyDebited, "60.50"));
        EXPECT_EQ(sumOf("Debit", tid), sumOf("Credit", tid));
    }
}

// ------------------------------------------------------------------ faults

class Faults : public BillStoreTest {
protected:
    // A sale with every kind of row: a taxed item line, a bill tax with a
    // ledger, surcharge and round-off.
    std::unique_ptr<BillDocument> fullSale()
    {
        // The settings are needed for two of the steps. The net before rounding is 100.00 + 4.00 -
        // 5.00 + 0.40 = 99.40, so there is a round-off of 0.40 to post; with a whole net that step
        // might have no line to fail on.
        App().UseSurcharge = 1;
        App().UseRoundOff = 1;
        return bill(BillKind::Sale, {ItemRow(rice, "Basmati Rice", "2", "Bag", "50", "100.00"),
                                     ItemTaxRow("VAT", "Add", "Percentage", "4", "4.00"),
                                     BillTaxRow("Discount", "Subtract", "Percentage", "5", "-5.00")});
    }
    struct Step {
        const char* name;
        QString trigger; // what makes the step fail
    };
    // Every trigger listed here must be met by the bill of fullSale, or the save would go through
    // and the test would fail at that step. A new kind of row in the save needs an entry here and
    // a matching row in that bill.
    std::vector<Step> steps() const
    {
        // The ledger lines all go into one table, so the condition on Ledger_ID picks out a single
        // one. The lines posted before it are written first and must be undone.
        const auto onLedger = [](int id) {
            return QStringLiteral("BEFORE INSERT ON Ledger_detail WHEN NEW.Ledger_ID = %1").arg(id);
        };
        return {{"transaction", QStringLiteral(R"(BEFORE INSERT ON "Transaction")")},
                {"voucher row", QStringLiteral("BEFORE INSERT ON Voucher")},
                {"stock line", QStringLiteral("BEFORE INSERT ON Consumption")},
                {"item tax", QStringLiteral("BEFORE INSERT ON Tax")},
                {"bill tax", QStringLiteral("BEFORE INSERT ON OtherTax")},
                {"tax ledger line", onLedger(outputVat)},
                {"discount ledger line", onLedger(discountLedger)},
                {"surcharge line", onLedger(surchargeLedger)},
                {"round-off line", onLedger(roundOffLedger)},
                {"party line", onLedger(buyer)},
                {"account line", onLedger(kSales)},
                {"detail row", QStringLiteral("BEFORE INSERT ON SaleDetail")}};
    }
    // In SQLite, RAISE(ABORT) undoes just the failing statement and leaves the transaction open.
    // Rows written by earlier steps are therefore still there until the save itself rolls them
    // back, and that is what these tests look at.
    static void inject(const QString& trigger)
    {
        db().execute(QStringLiteral("CREATE TRIGGER injected %1 BEGIN SELECT RAISE(ABORT, 'injected fault'); END").arg(trigger));
    }
    // The trigger has a fixed name, so each inject needs a cure before the next one, or creating
    // it again would fail.
    static void cure() { db().execute(QStringLiteral("DROP TRIGGER injected")); }
};

TEST_F(Faults, AFaultAtAnyStepOfANewBillKeepsNothingOfIt)
{
    for (const Step& s : steps()) {
        SCOPED_TRACE(s.name);
        auto b = fullSale();
        // The trigger is in place only around the save. It is dropped before the checks, so a
        // failing check cannot leave it behind for the next step.
        const qint64 before = billRows();
        inject(s.trigger);
        const BillSaveResult r = SaveBill(*b);
        cure();
        EXPECT_TRUE(r.failed());
        EXPECT_TRUE(r.message.contains(QStringLiteral("injected fault"))) << r.message.toStdString();
        // The database's own words must reach both the message for the user and the cause.
        EXPECT_TRUE(r.cause.contains(QStringLiteral("injected fault"))) << r.cause.toStdString();
        EXPECT_EQ(billRows(), before);
        // The kept sums are written apart from the bill's rows, so they are looked at as well: a
        // day total left for the buyer would give a wrong balance without any ledger line to
        // explain it.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM LedgerDayTotal WHERE Ledger_ID = ? AND Date1 = '2026-05-04'"), {buyer}), 0);
        EXPECT_EQ(b->grid().cell(0, BillCol::Amount), QStringLiteral("100.00")) << "the form keeps the bill";
        EXPECT_EQ(b->header.party, nameOf(buyer));
    }
    // The last save shows that a failed one leaves no open transaction or lock in the way, after
    // all the faults in turn.
    auto b = fullSale();
    EXPECT_GT(save(*b), 0) << "and the same bill saves once the fault is gone";
}

TEST_F(Faults, AFaultAtAnyStepOfAModificationKeepsTheStoredBill)
{
    // The bill is saved once and every round tries to modify that same document. This works only
    // as long as each failed save leaves it whole.
    auto original = fullSale();
    const int stored = save(*original);
    const QStringList storedRows = documentRows(stored);
    auto s = steps();
    // A modification has one step more than a new bill: the old transaction must be deleted. When
    // that fails, the rows of the new version must go too, or both versions would be stored.
    s.push_back({"deletion of the stored bill", QStringLiteral(R"(BEFORE DELETE ON "Transaction")")});
    for (const Step& step : s) {
        SCOPED_TRACE(step.name);
        BillDocument edit(BillKind::Sale);
        ASSERT_TRUE(LoadBillForModify(edit, stored).complete);
        // The quantity goes from 2 to 3, so that a modification which got through in part would
        // differ from the rows read at the start.
        edit.grid().setCell(0, BillCol::Quantity, QStringLiteral("3"));
        const qint64 before = billRows();
        inject(step.trigger);
        const BillSaveResult r = SaveBill(edit);
        cure();
        EXPECT_TRUE(r.failed());
        EXPECT_FALSE(r.closeForm);
        EXPECT_FALSE(r.message.isEmpty());
        // The count shows that no rows were added, and the comparison that the stored ones are
        // unchanged; a new version that replaced the old one row for row would pass the count
        // alone.
        EXPECT_EQ(billRows(), before);
        EXPECT_EQ(documentRows(stored), storedRows);
    }
}

// ------------------------------------------------------------------ after the save

TEST_F(BillSave, ANewBillLeavesTheFormReadyForTheNext)
{
    // The bills are numbered 7. A sale proposes 8 or keeps 7 depending on the setting, purchases
    // and sale returns end with an empty box, and a purchase return proposes 8 although the
    // setting is 0.
    const struct {
        BillKind kind;
        int autoPopulate;
        const char* number; // in the form afterwards
    } cases[] = {{BillKind::Sale, 1, "8"},           {BillKind::Sale, 0, "7"},
                 {BillKind::Purchase, 1, ""},        {BillKind::SaleReturn, 1, ""},
                 {BillKind::PurchaseReturn, 0, "8"}};
    for (const auto& c : cases) {
        const BillKindTraits& t = Traits(c.kind);
        SCOPED_TRACE(std::string(t.caption) + " / autopopulate " + std::to_string(c.autoPopulate));
        // Bills of the kind are removed first. The sale comes twice in the list, and its second 7
        // would otherwise be a duplicate.
        db().execute(QStringLiteral(R"(DELETE FROM "Transaction" WHERE Trans_Type = ?)"), {t.transType});
        App().AutoPopulateVNoInSale = c.autoPopulate;
        auto b = bill(c.kind, {ItemRow(shirt, "Cotton Shirt", "1", "Pcs", "10", "10.00"),
                               ItemTaxRow("VAT", "Add", "Percentage", "4", "0.40"), BillRow{}, BillRow{}});
        b->header.billType = 1;
        // The attributes are set on every kind, so the check at the end can show that kinds
        // without line attributes store null for them.
        b->grid().setAttributes(0, shirtAttributes("Blue", "L"));
        b->header.transporter = b->header.vehicle = b->header.lrrr = b->header.transportDescription =
            b->header.vat36 = b->header.formC = QStringLiteral("x");
        const BillSaveResult r = SaveBill(*b);
        ASSERT_TRUE(r.saved()) << r.message.toStdString();
        // A new bill does not close the form. SaveBill only reports the outcome; clearing the form
        // is left to StartNextBill, so the window can still ask its question with the bill in
        // view.
        EXPECT_FALSE(r.closeForm);
        EXPECT_FALSE(r.offerPrint) << "PrintAfterVoucherEntry is 0";
        EXPECT_EQ(r.focus, BillField::BillNumber);
        EXPECT_EQ(b->grid().cell(0, BillCol::Name), QStringLiteral("Cotton Shirt")) << "the bill stays until the window asked";
        EXPECT_EQ(StartNextBill(*b), t.addedText());

        const BillGrid& g = b->grid();
        // The bill had four rows, two of them blank. The sale's grid shrinks to a single row,
        // while the others are emptied but keep their length.
        EXPECT_EQ(g.rows(), c.kind == BillKind::Sale ? 1 : 4);
        for (int row = 0; row < g.rows(); ++row) {
            EXPECT_EQ(g.kind(row), Blank);
            EXPECT_FALSE(g.attributes(row).has_value());
            for (int col = 0; col < BillCol::Count; ++col)
                EXPECT_TRUE(g.cell(row, col).isEmpty());
        }
        EXPECT_TRUE(b->totals().netAmount.isZero());
        const BillHeader& h = b->header;
        EXPECT_EQ(h.billNumber, text(c.number));
        for (const QString* cleared : {&h.party, &h.account, &h.narration, &h.transporter, &h.vehicle, &h.lrrr,
                                       &h.transportDescription, &h.vat36, &h.formC})
            EXPECT_TRUE(cleared->isEmpty());
        // The date, the type name and the bill type stay as they were, so a run of similar bills
        // need not enter them again.
        EXPECT_EQ(h.date, QDate(2026, 5, 4));
        EXPECT_EQ(h.typeName, QStringLiteral("VAT 47"));
        EXPECT_EQ(h.billType, 1);
        // Stored with its attributes (on sales and purchases).
        const QString stock = QLatin1String(t.goodsOut ? "Consumption" : "Production");
        // The rows are read by the number in the save's result, since the form no longer holds
        // anything of the bill.
        EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Field3, Field7 FROM %1 WHERE T_ID = %2").arg(stock).arg(r.tId)),
                  QStringList{t.lineAttributes ? QStringLiteral("Blue|L") : QStringLiteral("<null>|<null>")});
    }
}

TEST_F(BillSave, AFailureAfterTheBillIsStoredIsOnlyReported)
{
    // This is the largest number a sale may take: one more, 2147483647, can still follow it.
    auto b = bill(BillKind::Sale, {ItemRow(rice, "Basmati Rice", "1", "Kg", "10", "10.00")}, "2147483646");
    const BillSaveResult r = SaveBill(*b);
    ASSERT_TRUE(r.saved());
    // A number no proposal can follow (stored before such numbers were
    // refused): the box is left empty, and that is no failure.
    db().execute(QStringLiteral("UPDATE Voucher SET VNo = 2147483647 WHERE T_ID = ?"), {r.tId});
    EXPECT_EQ(StartNextBill(*b), QStringLiteral("Sale Added"));
    // With the stored number raised to the largest there is, no proposal is possible, and the
    // status text stays the plain "Sale Added".
    EXPECT_EQ(b->header.billNumber, QString());
    // A proposal that cannot be read is reported after the words of the save.
    db().execute(QStringLiteral("ALTER TABLE VoucherNumber RENAME TO VoucherNumberGone"));
    // The table of voucher numbers is renamed for this one call, so reading the next number fails.
    // It gets its name back before the checks, so that they and the rest of the test run against a
    // whole database.
    const QString status = StartNextBill(*b);
    db().execute(QStringLiteral("ALTER TABLE VoucherNumberGone RENAME TO VoucherNumber"));
    EXPECT_TRUE(status.startsWith(QStringLiteral("Sale Added; the next bill number could not be read: ")))
        << status.toStdString();
    EXPECT_EQ(b->header.billNumber, QString());
    // The six rows are the transaction, the voucher, the stock line, the two ledger lines and the
    // detail row: neither trouble after the save has touched them.
    EXPECT_EQ(rowsOfDocument(r.tId), 6);
}

class Printing : public BillStoreTest {
protected:
    // The base fixture is set up first and the print settings follow, so its own setup cannot
    // overwrite them. Printing goes to a PDF file in the temporary folder, where the tests can
    // look for it.
    void SetUp() override
    {
        BillStoreTest::SetUp();
        printed = out.filePath(QStringLiteral("printed.pdf"));
        SetDirectPrintFileForTests(printed);
        App().PrintAfterVoucherEntry = 1;
    }
    // The print file and the current report are reached through free functions and outlive this
    // object, so they are reset here. Otherwise a later test would go on printing into a folder
    // that is removed with this fixture.
    void TearDown() override
    {
        SetDirectPrintFileForTests({});
        CurrentReport().reset();
        BillStoreTest::TearDown();
    }
    // The layouts are copied from the built application's folder to the one the tests use.
    // QFile::copy does not overwrite and its result is not checked here, so a layout that did not
    // arrive shows up later as a failed print.
    static void shipLayouts()
    {
        const QDir built(builtAppFolder() + QStringLiteral("/Reports"));
        for (const QString& f : built.entryList({QStringLiteral("*.rpt")}, QDir::Files))
            QFile::copy(built.filePath(f), AppFolder::reportsDir() + u'/' + f);
    }
    QTemporaryDir out;
    QString printed;
};

TEST_F(Printing, ANewBillIsOfferedForPrintingAndThePrintReadsTheStoredBill)
{
    shipLayouts();
    for (BillKind k : kBillKinds) {
        SCOPED_TRACE(Traits(k).caption);
        // The file of the kind before is removed, or its PDF would pass for a print of this one.
        QFile::remove(printed);
        App().PrintAfterVoucherEntry = 0;
        auto b = bill(k, {ItemRow(rice, "Basmati Rice", "1", "Kg", "10", "10.00")});
        BillSaveResult r = SaveBill(*b);
        ASSERT_TRUE(r.saved());
        EXPECT_FALSE(r.offerPrint);

        App().PrintAfterVoucherEntry = 1;
        // The first bill has already taken number 7, so this one is given 8 to get past the check
        // for duplicates.
        b = bill(k, {ItemRow(rice, "Basmati Rice", "1", "Kg", "10", "10.00")}, "8");
        Messages::clearLog();
        r = SaveBill(*b);
        ASSERT_TRUE(r.saved());
        EXPECT_TRUE(r.offerPrint);
        EXPECT_TRUE(messages->texts().isEmpty()) << "the window asks \"Print Voucher?\"";
        // The save only offers the print. There must be no file until the next step prints, using
        // nothing but the stored transaction number.
        EXPECT_FALSE(QFile::exists(printed));
        // What the window runs on Yes.
        Traits(k).printBill(r.tId);
        ASSERT_TRUE(QFile::exists(printed));
        // The item's name in the PDF shows that the report has read the rows of the stored bill,
        // as no document is passed to it.
        EXPECT_TRUE(pdfText(printed).contains(QStringLiteral("Basmati Rice")));
    }
}

TEST_F(Printing, AFailedPrintKeepsTheBill)
{
    // No layouts in Reports/: the print cannot open its file.
    auto b = bill(BillKind::Purchase, {ItemRow(rice, "Basmati Rice", "1", "Kg", "10", "10.00")});
    // The layouts are not copied in this test, which is what makes the print fail. The bill is
    // stored before that and must not depend on it.
    const BillSaveResult r = SaveBill(*b);
    ASSERT_TRUE(r.saved());
    ASSERT_TRUE(r.offerPrint);
    Traits(BillKind::Purchase).printBill(r.tId);
    EXPECT_EQ(StartNextBill(*b), QStringLiteral("Purchase Added"));
    EXPECT_TRUE(messages->texts().last().startsWith(QStringLiteral("Cannot print \"Purchase.rpt\"")))
        << messages->texts().last().toStdString();
    // The failed print reports itself, and StartNextBill must not repeat it, so the log holds one
    // such message.
    EXPECT_EQ(messages->texts().filter(QStringLiteral("Cannot print")).size(), 1) << "said once";
    EXPECT_EQ(rowsOfDocument(r.tId), 6);
}

// The setting that offers a print is on, as SetUp leaves it, so the missing offer is due to the
// modification and not to the setting.
TEST_F(Printing, AModificationIsNeitherOfferedForPrintingNorAnnounced)
{
    auto b = bill(BillKind::Sale, {ItemRow(rice, "Basmati Rice", "1", "Kg", "10", "10.00")});
    const int stored = save(*b);
    BillDocument edit(BillKind::Sale);
    ASSERT_TRUE(LoadBillForModify(edit, stored).complete);
    Messages::clearLog();
    const BillSaveResult r = SaveBill(edit);
    ASSERT_TRUE(r.saved());
    EXPECT_TRUE(r.closeForm);
    EXPECT_FALSE(r.offerPrint);
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_TRUE(messages->texts().isEmpty());
    // The old document is gone and the new one has another number, so whoever keeps a transaction
    // number across a modification must take the new one from the result.
    EXPECT_EQ(rowsOfDocument(stored), 0);
    EXPECT_NE(r.tId, stored);
}

} // namespace
} // namespace korvana::testing
