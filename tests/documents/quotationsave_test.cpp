// The save of a quotation: the rows it writes in their order to the paisa,
// the checks that refuse it with nothing written, the duplicate-number rules,
// a fault at each write keeping nothing of it, the replacement of a stored
// quotation, and the lists and party details of the window's header.
#include "core/workingdate.h"
#include "documents/quotationlists.h"
#include "entry/bills/form/listboxorder.h"
#include "quotation_fixture.h"
#include "support/refusals.h"

#include <limits>

namespace korvana::testing {
namespace {

// Holds the one quotation that reaches every kind of row the save writes. The fault tests derive
// from this class and use the same quotation.
class QuotationSave : public QuotationTest {
protected:
    // A quotation: 2 bags of rice at 1000 with VAT 5% added, 3 widgets at 59
    // with a cess, a line without an item, freight and a subtracted discount
    // on the bill.
    void fullQuotation(QuotationEditor& e)
    {
        // The amounts are given ready-made, so they have to agree with each other. The discount is
        // 2 percent of the lines and item taxes, 2182 + 101.77 = 2283.77, which is 45.6754; the
        // freight above it is not in the base. The line without an item counts in the money but
        // gives no stock row.
        setRows(e, {QLine("Basmati Rice", "2 Bag", "1000.00", "2000.00", "Sona masoori"),
                    QTax(ItemTaxLine, "VAT 5%", "Add", "Percent", "5", "100"),
                    QLine("", "1 Nos", "5.00", "5.00", "no item"),
                    QLine("Widget", "3 Nos", "59.00", "177.00"),
                    QTax(ItemTaxLine, "Cess", "Add", "Percent", "1", "1.77"),
                    QRow(Blank, "", "", "", "", "", ""),
                    QTax(BillTaxLine, "Freight", "Add", "Fixed", "50", "50"),
                    QTax(BillTaxLine, "Discount", "Subtract", "Percent", "2", "-45.6754")});
    }
};

TEST_F(QuotationSave, AQuotationIsPostedLikeASaleRowByRowInOrder)
{
    QuotationEditor e;
    fullQuotation(e);
    // Checked before the save, so that a wrong fixture shows here and not as a wrong posting. The
    // taxes are 100 + 1.77 + 50 - 45.6754 = 106.0946.
    EXPECT_EQ(labels(e), QStringLiteral("2182.00|106.09|2288.09"));
    QuotationHeader h = header("501");
    h.vatInvoice = true;
    h.transporter = QStringLiteral("Gill Roadways");
    h.vehicle = QStringLiteral("PB 10 AB 1234");
    h.lrrr = QStringLiteral("LR-77");
    h.transportDescription = QStringLiteral("Two cartons");
    h.formNo = QStringLiteral("F-9");
    const int dealers = modTransaction::AddSaleType(QStringLiteral("Dealer's Rate"), QString());
    ASSERT_GT(dealers, 0);
    // Written in other letter case than the stored sale type, and with an apostrophe. The detail
    // row must still carry the id of the stored one.
    h.saleType = QStringLiteral("dealer's rate");
    // Stock and balance are compared as differences, so whatever the fixture has already booked
    // does not matter.
    const double riceBefore = stockOf(rice), widgetsBefore = stockOf(widget);
    const Currency partyBefore = balanceOf(party);

    const QuotationSaveResult r = SaveQuotation(h, e);
    ASSERT_TRUE(r.saved()) << r.message.toStdString();
    EXPECT_EQ(r.message, QStringLiteral("Sale Added"));
    // A new quotation leaves the window open with the focus on the number, ready for the next one.
    // A replacement closes the window instead.
    EXPECT_EQ(r.focus, QuotationField::BillNumber);
    EXPECT_FALSE(r.offerPrint);
    EXPECT_FALSE(r.closeWindow);

    const QString narration = h.narration;
    // Money is stored in ten-thousandths, so 22880946 is 2288.0946. The rice line holds both
    // units: 2 Bag at 1000, and 100 primary units at 20. Cess and freight have no ledger of their
    // own, so the sale account is credited with 2182 + 1.77 + 50 = 2233.77, while VAT and discount
    // go to theirs.
    EXPECT_EQ(documentRows(r.tId),
              (QStringList{
                  "21|2026-05-04|2026-06-03",
                  narration + "|22880946|501",
                  QStringLiteral("%1|Sona masoori|10000000|20000000|2|0|0|Bag|200000|100|1;"
                                 "%2||590000|1770000|3|0|0|Nos|590000|3|2")
                      .arg(rice)
                      .arg(widget),
                  QStringLiteral("%1|1000000|1|1|0|50000;%2|17700|2|1|0|10000").arg(vatId).arg(cessId),
                  QStringLiteral("%1|500000|1|1|500000;%2|-456754|0|0|20000").arg(freightId).arg(discountId),
                  QStringLiteral("%1|0|1000000|VAT 5%;%2|456754|0|Discount;%3|22880946|0|%5;%4|0|22337700|%5")
                      .arg(outputVat)
                      .arg(discountLedger)
                      .arg(party)
                      .arg(kSales)
                      .arg(narration),
                  QStringLiteral("%1|%2|PB 10 AB 1234|Two cartons|LR-77|1|Gill Roadways|<null>|F-9|<null>|<null>|%3")
                      .arg(party)
                      .arg(kSales)
                      .arg(dealers),
              }));
    // Debits equal credits; the stock went out in primary units; the party owes the net.
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT sum(Debit) FROM Ledger_detail WHERE T_ID = ?"), {r.tId}),
              moneyOf(QStringLiteral("SELECT sum(Credit) FROM Ledger_detail WHERE T_ID = ?"), {r.tId}));
    // A bag holds 50 primary units, so two bags take 100 from the stock. Widgets are sold in their
    // primary unit and go down by 3.
    EXPECT_EQ(stockOf(rice), riceBefore - 100);
    EXPECT_EQ(stockOf(widget), widgetsBefore - 3);
    EXPECT_EQ(balanceOf(party) - partyBefore, money("2288.0946"));
    // Read by another route than balanceOf, to show that the per-ledger sums kept beside the
    // entries were brought up to date by the same save.
    EXPECT_EQ(LedgerBalanceOn(db(), party, QDate(2026, 5, 4)) - partyBefore, money("2288.0946"))
        << "the kept balances follow";
}

TEST_F(QuotationSave, TheWorkedPostingOfTaxesWithAndWithoutALedger)
{
    // In every case the party is debited with the net and the sale account balances the entry.
    // With VAT, 1000 + 50 - 20 = 1030 is debited to the party and 20 to the discount, against 50
    // to VAT and 1000 to sales. When the tax has no ledger, its 50 moves into the sales figure and
    // the party still owes 1030.
    const struct {
        const char* name;
        // The last two cases show that the ledger follows the amounts in the grid even where no
        // tax row is written, and that an empty quotation still posts its party and sale lines at
        // zero.
        std::vector<QuotationRow> rows;
        const char* lines; // ledger:debit/credit in write order, with the names below
    } cases[] = {
        {"both taxes to their ledgers",
         {QLine("Widget", "10 Nos", "100.00", "1000.00"), QTax(ItemTaxLine, "VAT 5%", "Add", "Percent", "5", "50"),
          QTax(BillTaxLine, "Discount", "Subtract", "Fixed", "20", "-20")},
         "vat:0.00/50.00 discount:20.00/0.00 party:1030.00/0.00 sales:0.00/1000.00"},
        {"a tax without a sale ledger stays with the sale account",
         {QLine("Widget", "10 Nos", "100.00", "1000.00"), QTax(ItemTaxLine, "Cess", "Add", "Percent", "5", "50"),
          QTax(BillTaxLine, "Discount", "Subtract", "Fixed", "20", "-20")},
         "discount:20.00/0.00 party:1030.00/0.00 sales:0.00/1050.00"},
        {"a tax no longer stored: no row, the sale account takes it",
         {QLine("Widget", "10 Nos", "100.00", "1000.00"), QTax(ItemTaxLine, "Octroi", "Add", "Percent", "5", "50"),
          QTax(BillTaxLine, "Discount", "Subtract", "Fixed", "20", "-20")},
         "discount:20.00/0.00 party:1030.00/0.00 sales:0.00/1050.00"},
        {"an empty grid", {QRow(Blank, "", "", "", "", "", "")}, "party:0.00/0.00 sales:0.00/0.00"},
        {"a tax with an empty kind is not saved",
         {QLine("Widget", "10 Nos", "100.00", "1000.00"), QTax(ItemTaxLine, "VAT 5%", "Add", "", "5", "50")},
         "party:1050.00/0.00 sales:0.00/1050.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QuotationEditor e;
        setRows(e, c.rows);
        const int t = save(header(""), e);
        // Ledger ids are known only at run time, so the table uses names and they are swapped for
        // ids here. The colon is part of each name searched for, which keeps the replacement to
        // the start of an entry.
        QString expected = q(c.lines);
        expected.replace(QStringLiteral("vat:"), QString::number(outputVat) + u':')
            .replace(QStringLiteral("discount:"), QString::number(discountLedger) + u':')
            .replace(QStringLiteral("party:"), QString::number(party) + u':')
            .replace(QStringLiteral("sales:"), QString::number(kSales) + u':');
        EXPECT_EQ(ledgerLines(t), expected);
        // One detail row and one voucher row belong to each document, whatever its grid holds, the
        // empty one included.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SaleDetail WHERE T_ID = ?"), {t}), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Voucher WHERE T_ID = ?"), {t}), 1);
    }
    // Checked once after the loop, over all the cases together: the tax that is no longer stored
    // must have left no row behind, since such a row would point at no tax type.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Tax WHERE ID NOT IN (SELECT ID FROM TAXTYPE)")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Tax WHERE ID = ?"), {cessId}), 1)
        << "a tax without a ledger keeps its tax row";
}

TEST_F(QuotationSave, ItemLinesAreNumberedInGridOrderAndTheirTaxesCarryTheNumber)
{
    QuotationEditor e;
    // The counter goes up at each line with an item. Taxes take the counter as it stands, so the
    // VAT under the line without an item carries 1, the number of the Widget before it.
    setRows(e, {QTax(ItemTaxLine, "Cess", "Add", "Fixed", "1", "1"), QLine("Widget", "1 Nos", "10.00", "10.00"),
                QLine("", "1 Nos", "5.00", "5.00"), QTax(ItemTaxLine, "VAT 5%", "Add", "Fixed", "2", "2"),
                QLine("Basmati Rice", "1 Kg", "40.00", "40.00"), QLine("Widget", "2 Nos", "10.00", "20.00"),
                QTax(ItemTaxLine, "Cess", "Add", "Fixed", "3", "3")});
    const int t = save(header(""), e);
    // Ordered by rowid to see the order of writing. Sorting by SN would hide lines that were
    // written out of order.
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT SN, Item_No FROM Consumption WHERE T_ID = %1 ORDER BY rowid").arg(t)),
              (QStringList{QStringLiteral("1|%1").arg(widget), QStringLiteral("2|%1").arg(rice),
                           QStringLiteral("3|%1").arg(widget)}));
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT SN, Amount FROM Tax WHERE T_ID = %1 ORDER BY rowid").arg(t)),
              (QStringList{"0|10000", "1|20000", "3|30000"}))
        << "a tax above every line has number 0; the line without an item takes none";
}

TEST_F(QuotationSave, NumbersAreReadFromTheStartOfTheText)
{
    // Several cases come down to the same number, such as 12 and 8, and with the duplicate check
    // on, the later ones would be refused for another reason than the one tested.
    App().AllowDuplicateBillNo = 1; // the reading alone

    // The leading number is used and rounded half to even, so 7.5 and 8.5 both give 8. Text
    // without a number gives 0. The result has to fit a signed 32-bit integer: 2147483647 is
    // stored and one more is refused.
    const struct {
        const char* typed;
        const char* stored; // VNo, or the refusal
    } cases[] = {{"", "0"},       {"abc", "0"},   {" 12", "12"},         {"12abc", "12"}, {"7.5", "8"},
                 {"8.5", "8"},    {"-3", "-3"},   {"2147483647", "2147483647"},
                 {"2147483648", "Invalid Bill Number"}, {"1e12", "Invalid Bill Number"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QuotationEditor e;
        setRows(e, {QLine("Widget", "1 Nos", "10.00", "10.00")});
        const qint64 before = quotationRows();
        const QuotationSaveResult r = SaveQuotation(header(c.typed), e);
        // A refusal must carry the message, put the focus on the number and leave the books as
        // they were. The remaining checks need a stored voucher, so the loop goes on from here.
        if (!r.saved()) {
            EXPECT_EQ(r.message, q(c.stored));
            EXPECT_EQ(r.focus, QuotationField::BillNumber);
            EXPECT_EQ(quotationRows(), before);
            continue;
        }
        EXPECT_EQ(value(QStringLiteral("SELECT VNo FROM Voucher WHERE T_ID = ?"), {r.tId}).toString(), q(c.stored));
    }
    // No number: no search, so any number of them.
    App().AllowDuplicateBillNo = 0;
    QuotationEditor e;
    for (int i = 0; i < 2; ++i)
        save(header("abc"), e);
    // Two of the four come from the table above, the empty text and "abc", and two from this loop.
    // Number 0 means no number, so it is left out of the duplicate search.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Voucher WHERE VNo = 0")), 4);
}

TEST_F(QuotationSave, ADuplicateNumberIsRefusedAsTheSettingsSay)
{
    // A stored quotation blocks the number when duplicates are not allowed and the settings count
    // it as the same book. Separate books limit the search to the same bill type, and the
    // across-period setting limits it to the current period. A sale with the same number does not
    // count, as the search looks at quotations.
    const struct {
        const char* name;
        int allowDuplicates, acrossPeriod, separateBooks;
        bool storedVat;       // the stored quotation 7's bill type
        QDate storedOn;
        bool sale;            // the stored document is a sale 7, not a quotation
        bool refused;
    } cases[] = {
        {"the same number and bill type", 0, 0, 1, false, QDate(2026, 5, 1), false, true},
        {"duplicates allowed", 1, 0, 1, false, QDate(2026, 5, 1), false, false},
        {"the other bill type with separate books", 0, 0, 1, true, QDate(2026, 5, 1), false, false},
        {"the other bill type in one book", 0, 0, 0, true, QDate(2026, 5, 1), false, true},
        {"across periods, the other one in this period", 0, 1, 1, false, QDate(2026, 5, 1), false, true},
        {"across periods, the other one in an earlier period", 0, 1, 1, false, QDate(2025, 5, 1), false, false},
        {"not across periods, the other one in an earlier period", 0, 0, 1, false, QDate(2025, 5, 1), false, true},
        {"a sale with the number", 0, 0, 1, false, QDate(2026, 5, 1), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Types 1 and 21 are sales and quotations. Each case has to meet its own stored document
        // alone, because one left from an earlier case would cause a refusal by itself.
        db().execute(QStringLiteral(R"(DELETE FROM "Transaction" WHERE Trans_Type IN (1, 21))"));
        AppState& a = App();
        a.AllowDuplicateBillNo = c.allowDuplicates;
        a.AllowDuplicateBillsAcrossPeriod = c.acrossPeriod;
        a.UseSeparateBooksForRetailAndVAT = c.separateBooks;
        // Stored through the fixture's helpers and not by SaveQuotation, so that the type, the
        // bill type and the date can be chosen freely, an earlier period included.
        const int stored = voucher(c.sale ? TransTypeCode::Sale : TransTypeCode::Quotation, 7, party, kSales, c.storedOn);
        detail("SaleDetail", stored, party, kSales, c.storedVat ? BillTypeCode::VAT : BillTypeCode::Retail);
        QuotationEditor e;
        // Counted after the stored document is in place, so the comparison below covers just what
        // the refused save might have added.
        const qint64 before = quotationRows();
        const QuotationSaveResult r = SaveQuotation(header("7"), e);
        EXPECT_EQ(!r.saved(), c.refused);
        if (c.refused) {
            EXPECT_EQ(r.message, QStringLiteral("Duplicate Bill Number"));
            EXPECT_TRUE(r.messageBox);
            EXPECT_EQ(quotationRows(), before);
        }
    }
}

TEST_F(QuotationSave, SavingTheSameNumberAgainIsADuplicateUnlessAllowed)
{
    QuotationEditor e;
    // The grid is left empty on purpose: the duplicate check goes by the header's number and needs
    // no lines.
    save(header("7"), e);
    EXPECT_EQ(SaveQuotation(header("7"), e).message, QStringLiteral("Duplicate Bill Number"));
    App().AllowDuplicateBillNo = 1;
    save(header("7"), e);
}

TEST_F(QuotationSave, HeaderChecksAndTheInterestDate)
{
    QuotationEditor e;
    setRows(e, {QLine("Widget", "1 Nos", "10.00", "10.00")});
    // A ledger id of 0 means that nothing is selected. Either one missing gives the same message,
    // and the focus goes to the party even when it is the sale account that is missing.
    for (auto [partyId, sales] : {std::pair{0, kSales}, {party, 0}, {0, 0}}) {
        QuotationHeader h = header();
        h.party = partyId;
        h.saleAccount = sales;
        const QuotationSaveResult r = SaveQuotation(h, e);
        EXPECT_EQ(r.outcome, SaveOutcome::Refused);
        EXPECT_EQ(r.message, QStringLiteral("Select Ledger"));
        EXPECT_FALSE(r.messageBox);
        EXPECT_EQ(r.focus, QuotationField::Party);
    }
    EXPECT_EQ(allRows("Voucher"), 0);

    // Dates the window's pickers never offer: outside the period, or none.
    const QDate in(2026, 5, 4);
    // The bill date and the interest date are each tried with the other one valid, so a refusal
    // can be traced to one of them. The default QDate stands for a date that was not filled in.
    for (auto [date, interestDate] : {std::pair{QDate(1, 1, 1), in}, {QDate(9999, 12, 31), in}, {in, QDate(2027, 4, 1)},
                                      {QDate(2026, 3, 31), in}, {QDate(), in}}) {
        // Saved without a number, so that no duplicate search can be the cause of a refusal.
        QuotationHeader h = header("");
        h.date = date;
        h.interestDate = interestDate;
        const QuotationSaveResult r = SaveQuotation(h, e);
        EXPECT_EQ(r.outcome, SaveOutcome::Refused) << date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(Refusal(r.message), kEnterValidDateMessage);
        EXPECT_TRUE(r.messageBox);
    }
    const QString quotations = QStringLiteral(R"(SELECT count(*) FROM "Transaction" WHERE Trans_Type = 21)");
    EXPECT_EQ(count(quotations), 0);
    // An interest date the quotation does not use is not looked at.
    App().InterestDateSale = 1;
    QuotationHeader unused = header("");
    unused.interestDate = QDate(9999, 12, 31);
    EXPECT_TRUE(SaveQuotation(unused, e).saved());
    EXPECT_EQ(count(quotations), 1);

    // Setting 0 stores the header's interest date, 2026-06-03, and setting 1 repeats the bill
    // date, 2026-05-04.
    for (int fromBillDate : {0, 1}) {
        App().InterestDateSale = fromBillDate;
        const int t = save(header(""), e);
        EXPECT_EQ(rowsOf(db(), QStringLiteral(R"(SELECT Date1, IDate FROM "Transaction" WHERE T_ID = %1)").arg(t)),
                  QStringList{fromBillDate ? "2026-05-04|2026-05-04" : "2026-05-04|2026-06-03"});
    }
    // A print is offered only while the setting asks for it.
    App().PrintAfterVoucherEntry = 1;
    EXPECT_TRUE(SaveQuotation(header(""), e).offerPrint);
}

TEST_F(QuotationSave, CellsThatMustBeNumbersFailTheSaveWithNothingWritten)
{
    // The save is stricter than the editor, which counts such text as 0 when it works out a tax.
    // In the books a wrong cell must stop the document, and the message names the text and the
    // row, counted from 1 below the titles.
    const struct {
        QuotationRow row;
        const char* message;
    } cases[] = {
        {QTax(ItemTaxLine, "VAT 5%", "Add", "Percent", "5", "lots"), "The tax amount \"lots\" in row 2 is not a number."},
        {QTax(BillTaxLine, "Freight", "Add", "Fixed", "fifty", "50"), "The tax value \"fifty\" in row 2 is not a number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        QuotationEditor e;
        setRows(e, {QLine("Widget", "1 Nos", "10.00", "10.00"), c.row});
        const qint64 before = quotationRows();
        const QuotationSaveResult r = SaveQuotation(header(""), e);
        // Failed and not Refused: the header has passed its checks and the trouble lies in the
        // rows themselves. The unchanged count shows that the good line above the bad row was not
        // kept either.
        EXPECT_EQ(r.outcome, SaveOutcome::Failed);
        EXPECT_EQ(r.message, q(c.message));
        EXPECT_FALSE(r.messageBox);
        EXPECT_EQ(quotationRows(), before);
    }
    // An item that is not stored under the line's name.
    QuotationEditor e;
    // Grid lines carry the item's name, so its number is looked up during the save, and a name
    // without a match ends it.
    setRows(e, {QLine("Gone Item", "1 Nos", "10.00", "10.00")});
    const QuotationSaveResult r = SaveQuotation(header(""), e);
    EXPECT_EQ(r.outcome, SaveOutcome::Failed);
    EXPECT_EQ(r.message, QStringLiteral("No item is named \"Gone Item\" (row 1)."));
    EXPECT_EQ(allRows("SaleDetail"), 0);
}

// A quotation that would take its party past the largest amount a ledger's
// kept sums hold is refused by the posting engine, naming the party, with
// nothing of it written.
TEST_F(QuotationSave, AQuotationThatWouldTakeItsPartyPastTheLargestAmountKeepsNothing)
{
    // The largest 64-bit raw value, 922337203685477.5807 in money. With the party already at this
    // sum, any further debit goes past what can be held.
    const Currency max = Currency::fromRaw(std::numeric_limits<std::int64_t>::max());
    const int lender = makeLedger(QStringLiteral("Lender"));
    // A balanced journal with the party on one side and the lender on the other, dated before the
    // quotation, so that the party's balance is at its limit when the quotation is posted.
    modTransaction::DocumentSave journal(QDate(2026, 4, 10), QDate(2026, 4, 10), TransTypeCode::Journal);
    // The chain stops at the first entry that fails, so the journal is committed only with both
    // sides in it.
    ASSERT_TRUE(modAccount::AddLedgerEntry(party, {}, max, {}, journal.tid()) &&
                modAccount::AddLedgerEntry(lender, {}, {}, max, journal.tid()) && journal.commit());
    QuotationEditor e;
    fullQuotation(e);
    const qint64 before = quotationRows();
    // Both tables are copied in full, because a posting broken off halfway could change a day's or
    // a month's sum without adding a row to the document tables.
    const QStringList kept = rowsOf(books(), QStringLiteral("SELECT * FROM LedgerDayTotal UNION ALL SELECT * FROM LedgerMonthTotal"));
    const QuotationSaveResult r = SaveQuotation(header("9"), e);
    EXPECT_EQ(r.outcome, SaveOutcome::Failed);
    EXPECT_EQ(r.message, modAccount::LedgerRangeMessage(QStringLiteral("O'Brien & Sons")));
    EXPECT_EQ(quotationRows(), before);
    EXPECT_EQ(rowsOf(books(), QStringLiteral("SELECT * FROM LedgerDayTotal UNION ALL SELECT * FROM LedgerMonthTotal")), kept);
    EXPECT_EQ(e.grid().cell(1, QuotationCol::Amount), QStringLiteral("2000.00")) << "the lines stay";
}

// ------------------------------------------------------------------ faults

class QuotationFaults : public QuotationSave {
protected:
    // One write of the save together with the trigger that breaks it. The trigger text is what
    // follows the name in CREATE TRIGGER, with an optional WHEN to pick one row among several in
    // the same table.
    struct Step {
        const char* name;
        QString trigger;   // what makes the step fail
        bool box = false;  // the failure is told in a message box
    };
    // Built on demand, because the ledger ids in it exist only after the fixture has been set up.
    // The later steps matter most: failing at the second stock line or at the sale account line
    // leaves earlier rows that have to be undone.
    std::vector<Step> steps() const
    {
        // The tax, discount, party and sale lines all go into the same table, so the ledger id is
        // what singles one of them out.
        const auto onLedger = [](int id) {
            return QStringLiteral("BEFORE INSERT ON Ledger_detail WHEN NEW.Ledger_ID = %1").arg(id);
        };
        return {{"transaction", QStringLiteral(R"(BEFORE INSERT ON "Transaction")")},
                {"voucher row", QStringLiteral("BEFORE INSERT ON Voucher"), true},
                {"first stock line", QStringLiteral("BEFORE INSERT ON Consumption")},
                {"second stock line", QStringLiteral("BEFORE INSERT ON Consumption WHEN NEW.SN = 2")},
                {"item tax", QStringLiteral("BEFORE INSERT ON Tax")},
                {"bill tax", QStringLiteral("BEFORE INSERT ON OtherTax")},
                {"tax ledger line", onLedger(outputVat)},
                {"discount ledger line", onLedger(discountLedger)},
                {"party line", onLedger(party)},
                {"sale account line", onLedger(kSales)},
                {"detail row", QStringLiteral("BEFORE INSERT ON SaleDetail")}};
    }
    // RAISE(ABORT) undoes the failing statement but leaves the surrounding transaction open in
    // SQLite. The rows written before it disappear only if the save rolls back, which is what
    // these tests check. The trigger has a fixed name, so cure() must run before the next
    // injection.
    static void inject(const QString& trigger)
    {
        db().execute(QStringLiteral("CREATE TRIGGER injected %1 BEGIN SELECT RAISE(ABORT, 'injected fault'); END").arg(trigger));
    }
    static void cure() { db().execute(QStringLiteral("DROP TRIGGER injected")); }
};

// One editor serves all the steps, which also shows that a failed save leaves its lines ready for
// another try.
TEST_F(QuotationFaults, AFaultAtAnyWriteKeepsNothingOfTheQuotation)
{
    QuotationEditor e;
    fullQuotation(e);
    for (const Step& s : steps()) {
        SCOPED_TRACE(s.name);
        const qint64 before = quotationRows();
        inject(s.trigger);
        const QuotationSaveResult r = SaveQuotation(header("9"), e);
        // The trigger goes right after the save, ahead of the checks, so that it cannot reach the
        // next step or the final save.
        cure();
        EXPECT_EQ(r.outcome, SaveOutcome::Failed);
        // A failing voucher row is told in a message box with the plain text "Error" and the
        // reason in cause. The other steps put the reason in the message itself.
        EXPECT_EQ(r.messageBox, s.box);
        if (s.box) {
            EXPECT_EQ(r.message, QStringLiteral("Error"));
            EXPECT_TRUE(r.cause.contains(QStringLiteral("injected fault"))) << r.cause.toStdString();
        } else
            EXPECT_TRUE(r.message.contains(QStringLiteral("injected fault"))) << r.message.toStdString();
        EXPECT_EQ(quotationRows(), before);
        // The kept day sums have to be undone along with the entries; a row for this party and day
        // would mean that a balance had moved without a document.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM LedgerDayTotal WHERE Ledger_ID = ? AND Date1 = '2026-05-04'"),
                        {party}),
                  0);
        EXPECT_EQ(e.grid().cell(1, QuotationCol::Amount), QStringLiteral("2000.00")) << "the lines stay";
    }
    EXPECT_GT(save(header("9"), e), 0) << "and the same quotation saves once the fault is gone";
}

TEST_F(QuotationFaults, AReplacementStoresTheNewAndDeletesTheOldOrChangesNothing)
{
    QuotationEditor e;
    fullQuotation(e);
    const int stored = save(header("9"), e);
    const QStringList storedRows = documentRows(stored);
    QuotationEditor changed;
    fullQuotation(changed);
    // Row 4 is the Widget line, and its quantity goes from 3 to 4. The difference makes it
    // possible to tell the new document from the old one at the end.
    changed.grid().setCell(4, QuotationCol::Quantity, QStringLiteral("4 Nos"));

    auto s = steps();
    // The deletion is one more write that can fail. It must take the new document down with it,
    // otherwise both would be in the books.
    s.push_back({"deletion of the stored quotation", QStringLiteral(R"(BEFORE DELETE ON "Transaction")")});
    for (const Step& step : s) {
        SCOPED_TRACE(step.name);
        const qint64 before = quotationRows();
        inject(step.trigger);
        // The third argument is the T_ID of the quotation being replaced.
        const QuotationSaveResult r = SaveQuotation(header("9"), changed, stored);
        cure();
        EXPECT_FALSE(r.saved());
        EXPECT_FALSE(r.closeWindow);
        EXPECT_EQ(quotationRows(), before);
        // The count alone could not tell the old quotation from a new one that had taken its
        // place, so the stored rows are compared one by one with those read at the start.
        EXPECT_EQ(documentRows(stored), storedRows);
    }
    // Its own number is no duplicate; the window closes after it.
    const QuotationSaveResult r = SaveQuotation(header("9"), changed, stored);
    ASSERT_TRUE(r.saved()) << r.message.toStdString();
    EXPECT_TRUE(r.closeWindow);
    EXPECT_FALSE(r.offerPrint);
    // The replacement is a new document with its own T_ID, so no row may be left under the old
    // one. The query below then finds the changed quantity under the new id, with the rice still
    // counted in bags.
    EXPECT_EQ(rowsOfDocument(stored), 0);
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Item_No, Quantity FROM Consumption WHERE T_ID = %1 ORDER BY rowid")
                               .arg(r.tId)),
              (QStringList{QStringLiteral("%1|2").arg(rice), QStringLiteral("%1|4").arg(widget)}));
}

// ------------------------------------------------------------ the header's lists

TEST_F(QuotationSave, LedgerListsShowPrintNamesAndCarryTheirIds)
{
    const int printed = ledger(QStringLiteral("Zed Traders"));
    // A ledger with a print name is listed under that name alone, so the search by its own name
    // further down finds nothing. Ledgers without one, such as the party, appear under their own
    // name.
    db().execute(QStringLiteral("UPDATE Ledger SET PrintName = 'Aaron Zed & Co' WHERE Ledger_ID = ?"), {printed});
    const int counter = ledger(QStringLiteral("Counter Sales"), QStringLiteral("Sales Accounts"));
    const QuotationLedgers l = ReadQuotationLedgers();
    ASSERT_FALSE(l.parties.empty());
    // The list opens with an empty entry of id 0, the value that the save refuses as no party
    // selected.
    EXPECT_EQ(l.parties.front().text, QString());
    EXPECT_EQ(l.parties.front().ledgerId, 0);
    // Gives the id that belongs to a shown text, or -1 for a text that is not listed. The 0 of the
    // empty entry is thereby kept apart from not found.
    const auto idOf = [](const std::vector<LedgerChoice>& list, const QString& text) {
        for (const LedgerChoice& c : list)
            if (c.text == text)
                return c.ledgerId;
        return -1;
    };
    EXPECT_EQ(idOf(l.parties, QStringLiteral("Aaron Zed & Co")), printed);
    EXPECT_EQ(idOf(l.parties, QStringLiteral("Zed Traders")), -1);
    EXPECT_EQ(idOf(l.parties, QStringLiteral("O'Brien & Sons")), party);
    EXPECT_EQ(l.parties[1].text, QStringLiteral("Aaron Zed & Co")) << "in list-box order";
    EXPECT_EQ(idOf(l.saleAccounts, QStringLiteral("Counter Sales")), counter);
    EXPECT_EQ(idOf(l.saleAccounts, QStringLiteral("O'Brien & Sons")), -1);
    // Neighbours are compared with the list box's own ordering. The test is "not less", so two
    // equal texts side by side are accepted.
    for (size_t i = 1; i < l.saleAccounts.size(); ++i)
        EXPECT_FALSE(ListBoxLess(l.saleAccounts[i].text, l.saleAccounts[i - 1].text));
}

TEST_F(QuotationSave, PartyDetailsAreReadByTheLedgersId)
{
    // The party has no entries yet: the balance is a zero on the debit side and the phone text is
    // its caption with nothing after it.
    const PartyInfo none = ReadQuotationParty(party, QDate(2026, 5, 4));
    EXPECT_TRUE(none.found);
    EXPECT_EQ(none.balance, QStringLiteral("0.00 Dr"));
    EXPECT_EQ(none.phone, QStringLiteral("Phone "));
    EXPECT_EQ(none.group, QStringLiteral("Sundry Debtors"));

    db().execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES (9, 'Ludhiana')"));
    // A group that went missing from an older file: the check that keeps it is off for the change.
    db().execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    db().execute(QStringLiteral("UPDATE Ledger SET Phone = '98140', Address1 = 'Mall Road', Area = 9, Group_ID = 999 "
                                "WHERE Ledger_ID = ?"),
                 {party});
    db().execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    refresh();
    QuotationEditor e;
    setRows(e, {QLine("Widget", "1 Nos", "150.00", "150.00")});
    // The sale of 150.00 is what the balance shows on 4 May. Asked for the day before, the same
    // party still has 0.00.
    save(header(""), e);
    const PartyInfo p = ReadQuotationParty(party, QDate(2026, 5, 4));
    EXPECT_EQ(p.balance, QStringLiteral("150.00 Dr"));
    EXPECT_EQ(p.phone, QStringLiteral("Phone 98140"));
    EXPECT_EQ(p.address, QStringLiteral("Mall Road"));
    EXPECT_EQ(p.area, QStringLiteral("Ludhiana"));
    EXPECT_EQ(p.group, QStringLiteral("-1")) << "a group that does not exist";
    EXPECT_EQ(ReadQuotationParty(party, QDate(2026, 5, 3)).balance, QStringLiteral("0.00 Dr")) << "up to the date";
    // An id without a ledger is reported through found, so a caller can tell it from a party whose
    // details are merely empty.
    EXPECT_FALSE(ReadQuotationParty(4321, QDate(2026, 5, 4)).found);
}

} // namespace
} // namespace korvana::testing
