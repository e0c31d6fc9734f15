// Ledgers without windows: the save of a ledger with its opening entry, what
// the form shows of a stored ledger, the delete under its rules, the list's
// order, and the inactive ledgers against a query of their own.
#include "accounts_fixture.h"
#include "core/settings.h"
#include "masters/accounts/inactiveledgers.h"
#include "masters/accounts/ledgers.h"

namespace korvana::testing {
namespace {

// Gives the ledger tests a short way to fill a form and two ways to read the result from the
// tables: one ledger with its opening line, or the three tables a save or delete may touch.
class LedgersTest : public AccountsTest {
protected:
    // With only a name, the form has no amount, stands on the credit side and belongs to Sundry
    // Debtors. Fields not set here keep the defaults of LedgerForm.
    static LedgerForm form(const QString& name, const QString& amount = {}, bool debit = false,
                           const QString& group = QStringLiteral("Sundry Debtors"))
    {
        LedgerForm f;
        f.name = name;
        f.group = group;
        f.openingAmount = amount;
        f.debitSide = debit;
        return f;
    }
    // Name|Name1|Group_ID|Debit|Credit of the ledger row, then the opening
    // line: Ledger_ID|Debit|Credit|Description|Trans_Type|Date1.
    static QStringList stored(int id)
    {
        // Money appears in ten-thousandths, so 1,250.50 reads as 12505000. A ledger without an
        // opening transaction yields only the first string, because the second query finds no row
        // to join.
        return rowsOf(db(), QStringLiteral("SELECT Name, Name1, Group_ID, Debit, Credit FROM Ledger WHERE Ledger_ID = %1").arg(id)) +
               rowsOf(db(), QStringLiteral(R"(SELECT D.Ledger_ID, D.Debit, D.Credit, D.Description, T.Trans_Type, T.Date1
                                              FROM Ledger_detail D JOIN "Transaction" T USING (T_ID)
                                              WHERE T.Trans_Type = 8 AND D.Ledger_ID = %1)")
                                  .arg(id));
    }
    static QStringList everything()
    {
        // The rowid is read too, so a ledger line that was removed and put back under another
        // rowid also counts as a change.
        return rowsOf(db(), QStringLiteral("SELECT * FROM Ledger ORDER BY Ledger_ID")) +
               rowsOf(db(), QStringLiteral("SELECT rowid, * FROM Ledger_detail ORDER BY rowid")) +
               rowsOf(db(), QStringLiteral(R"(SELECT * FROM "Transaction" ORDER BY T_ID)"));
    }
};

TEST_F(LedgersTest, NewLedgersStoreTheirRowAndOpeningEntryTogether)
{
    // The expected opening lines contain the ledger ids 5 to 8. They hold only while the cases run
    // in this order on a database whose last ledger is 4, so a new case belongs at the end.
    struct Case {
        LedgerForm form;
        QString shownAmount; // the box after the save
        QStringList stored;
    } cases[] = {
        {form(QStringLiteral("Kapoor & Sons"), QStringLiteral("1,250.50"), true), QStringLiteral("1,250.50"),
         {QStringLiteral("Kapoor & Sons|Kapoor & Sons|9|12505000|0"), QStringLiteral("5|12505000|0|New Ledger|8|1901-01-01")}},
        // The side left at "Cr" puts the amount on the credit side.
        {form(QStringLiteral("Gupta's Wholesale"), QStringLiteral("999.99")), QStringLiteral("999.99"),
         {QStringLiteral("Gupta's Wholesale|Gupta's Wholesale|9|0|9999900"), QStringLiteral("6|0|9999900|New Ledger|8|1901-01-01")}},
        // A negative amount stays negative on its side.
        {form(QStringLiteral("Advance 5%_x"), QStringLiteral("-500"), true), QStringLiteral("-500"),
         {QStringLiteral("Advance 5%_x|Advance 5%_x|9|-5000000|0"), QStringLiteral("7|-5000000|0|New Ledger|8|1901-01-01")}},
        // No amount stores nothing and the box says 0; blanks around the name stay in the look-up name only.
        {form(QStringLiteral("  Spaced  "), QStringLiteral("   ")), QStringLiteral("0"),
         {QStringLiteral("Spaced|  Spaced  |9|0|0"), QStringLiteral("8|0|0|New Ledger|8|1901-01-01")}},
    };
    // The case is not const because SaveLedger writes to the form: the blank amount of the last
    // case comes back as "0", which the check on openingAmount relies on.
    for (Case& c : cases) {
        const LedgerSaveResult r = SaveLedger(c.form, false);
        ASSERT_TRUE(r.saved) << c.form.name.toStdString() << ": " << r.message.toStdString();
        EXPECT_EQ(r.message, QStringLiteral("Ledger Created"));
        EXPECT_EQ(c.form.openingAmount, c.shownAmount);
        EXPECT_EQ(stored(r.ledgerId), c.stored) << c.form.name.toStdString();
    }
    // The other columns, and a group amount read from its leading number.
    LedgerForm f = form(QStringLiteral("Full Details"), QStringLiteral("10"));
    // With an alias, Name1 takes the alias. Without one, as in the cases above, it takes the name
    // as typed, blanks included.
    f.alias = QStringLiteral("Full Details (Ludhiana)");
    f.address1 = QStringLiteral("14, Civil Lines");
    f.address2 = QStringLiteral("Near Clock Tower\nLudhiana");
    f.pin = QStringLiteral("141001");
    f.phone = QStringLiteral("0161-2345678");
    f.cst = QStringLiteral("03987654321");
    f.itn = QStringLiteral("AAAPL1234C");
    f.type = LedgerTypeCode::OutsideState;
    // Unlike the opening balance, this box accepts trailing text: 12.75 is read, "abc" is dropped
    // and 127500 is stored.
    f.groupAmount = QStringLiteral("12.75abc");
    f.locked = true;
    f.notes = QStringLiteral("Pays by cheque");
    const LedgerSaveResult r = SaveLedger(f, false);
    ASSERT_TRUE(r.saved) << r.message.toStdString();
    // Area and Mandatory are not set by this test; the row must then hold -1 and 0. OutsideState
    // is stored as 1 in the Type column.
    EXPECT_EQ(rowsOf(db(), QStringLiteral(R"(SELECT Name1, Address1, Address2, Pin, Phone, CST, ITN, "Type", GroupAmount, Locked,
                                             Description, Area, Mandatory FROM Ledger WHERE Ledger_ID = %1)")
                               .arg(r.ledgerId)),
              QStringList{QStringLiteral("Full Details (Ludhiana)|14, Civil Lines|Near Clock Tower\nLudhiana|141001|0161-2345678|"
                                         "03987654321|AAAPL1234C|1|127500|1|Pays by cheque|-1|0")});
}

TEST_F(LedgersTest, RefusedLedgersKeepTheFormAndStoreNothing)
{
    // Needed for the "kapoor & sons" case, which differs only in its letters' case. The snapshot
    // follows it, so any further row would show.
    LedgerForm first = form(QStringLiteral("Kapoor & Sons"));
    ASSERT_TRUE(SaveLedger(first, false).saved);
    const QStringList before = everything();
    struct Case {
        LedgerForm form;
        const char* message;
        LedgerField focus;
    } cases[] = {
        {form(QStringLiteral("   ")), "Name can't be null", LedgerField::Name},
        {form(QStringLiteral("Bad Amount"), QStringLiteral("12x")), "Opening Balance is not a numeral", LedgerField::OpeningBalance},
        {form(QStringLiteral("No Group"), {}, false, {}), "Select Group", LedgerField::Group},
        {form(QStringLiteral("Gone Group"), {}, false, QStringLiteral("No Such Group")), "Select Group", LedgerField::Group},
        {form(QStringLiteral("kapoor & sons")), "Duplicate Name", LedgerField::Name},
        {form(QStringLiteral("Too Much"), QStringLiteral("99999999999999999")), "Opening Balance is too large",
         LedgerField::OpeningBalance},
    };
    // Each case breaks one rule and must name the field to return to. A missing group and an
    // unknown group get the same message. The large amount would be about 10 to the 21st in
    // ten-thousandths, more than a signed 64-bit number can hold.
    for (Case& c : cases) {
        // A copy taken before the call, since SaveLedger may change the form it is given.
        const LedgerForm typed = c.form;
        const LedgerSaveResult r = SaveLedger(c.form, false);
        EXPECT_FALSE(r.saved) << c.form.name.toStdString();
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.form.name.toStdString();
        EXPECT_EQ(r.focus, c.focus) << c.form.name.toStdString();
        EXPECT_EQ(c.form.name, typed.name);
    }
    // One comparison after all cases covers ledgers, ledger lines and transactions together, so
    // half a save would show as well.
    EXPECT_EQ(everything(), before);
}

TEST_F(LedgersTest, AStoredLedgerShowsItsSideAndSavingItUnchangedKeepsItsOpening)
{
    // The side comes from the column that holds the amount and not from the sign: -75.25 in the
    // debit column must load as debit with "-75.25". Showing it as 75.25 on the credit side would
    // have the same balance, but an unchanged save would then move it to the other column. A
    // ledger with nothing in either column loads as credit with "0".
    struct Case {
        const char* name;
        Currency debit, credit;
        bool debitSide;
        const char* amount;
    } cases[] = {
        {"Debtor", money("150.5"), {}, true, "150.5"},
        {"Creditor", {}, money("200"), false, "200"},
        {"Nothing", {}, {}, false, "0"},
        {"Negative Debit", money("-75.25"), {}, true, "-75.25"},
    };
    for (const Case& c : cases) {
        const int id = ledger(QString::fromLatin1(c.name), QStringLiteral("Sundry Debtors"), c.debit, c.credit);
        // Read before loading, so the last check of the loop shows that loading and saving without
        // a change leaves row and opening line as they were.
        const QStringList before = stored(id);
        auto s = LoadLedgerForEdit(id);
        ASSERT_TRUE(s) << c.name;
        EXPECT_EQ(s->form.debitSide, c.debitSide) << c.name;
        EXPECT_EQ(s->form.openingAmount, QString::fromLatin1(c.amount)) << c.name;
        EXPECT_EQ(s->form.group, QStringLiteral("Sundry Debtors"));
        // The flag true with an id changes an existing ledger; the new ledgers above pass false
        // and no id.
        const LedgerSaveResult r = SaveLedger(s->form, true, id);
        ASSERT_TRUE(r.saved) << c.name << ": " << r.message.toStdString();
        EXPECT_EQ(r.message, QStringLiteral("Ledger Modified"));
        EXPECT_EQ(stored(id), before) << c.name;
    }
    EXPECT_FALSE(LoadLedgerForEdit(999));
}

TEST_F(LedgersTest, AChangeRewritesTheRowAndItsOpeningLineTogether)
{
    // Starts with 100 on the debit side, so the change below has to clear one column as well as
    // fill the other.
    const int id = ledger(QStringLiteral("Kapoor & Sons"), QStringLiteral("Sundry Debtors"), money("100"));
    ledger(QStringLiteral("Mehta Bros"));
    auto s = LoadLedgerForEdit(id);
    ASSERT_TRUE(s);
    s->form.name = QStringLiteral("Kapoor and Sons");
    // Name1 follows the alias, so the name and the alias are both set to get the new name into
    // both columns.
    s->form.alias = QStringLiteral("Kapoor and Sons");
    s->form.openingAmount = QStringLiteral("250.75");
    s->form.debitSide = false;
    s->form.group = QStringLiteral("Sundry Creditors");
    ASSERT_TRUE(SaveLedger(s->form, true, id).saved);
    // The debit of 100 is gone, 250.75 stands as 2507500 on the credit side of both rows, and the
    // group is now 10.
    EXPECT_EQ(stored(id), (QStringList{QStringLiteral("Kapoor and Sons|Kapoor and Sons|10|0|2507500"),
                                       QStringLiteral("%1|0|2507500|New Ledger|8|1901-01-01").arg(id)}));

    // Another ledger's look-up name is refused and nothing changes.
    const QStringList before = everything();
    // Only the alias clashes here, and only when case is ignored; the name stays valid. The
    // uniqueness rule therefore covers the look-up name too.
    s->form.alias = QStringLiteral("MEHTA BROS");
    const LedgerSaveResult r = SaveLedger(s->form, true, id);
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.message, QStringLiteral("Duplicate Name"));
    EXPECT_EQ(everything(), before);

    // A reserved ledger keeps its group whatever the form says; ledger 4 is never edited.
    auto cash = LoadLedgerForEdit(1);
    ASSERT_TRUE(cash);
    EXPECT_TRUE(cash->mandatory);
    // The row must still show group 7 after the save, while the new opening amount of 5000 is
    // accepted and stored as 50000000. A reserved ledger is thus only partly fixed.
    cash->form.group = QStringLiteral("Sundry Debtors");
    cash->form.openingAmount = QStringLiteral("5000");
    cash->form.debitSide = true;
    ASSERT_TRUE(SaveLedger(cash->form, true, 1).saved);
    EXPECT_EQ(stored(1), (QStringList{QStringLiteral("Cash|Cash|7|50000000|0"), QStringLiteral("1|50000000|0|New Ledger|8|1901-01-01")}));
    // Ledger 4 can be loaded and shown, but the save refuses it even when the form is unchanged.
    auto transfer = LoadLedgerForEdit(4);
    ASSERT_TRUE(transfer);
    EXPECT_FALSE(transfer->groupListed) << "its group is a primary one";
    EXPECT_EQ(transfer->form.group, QStringLiteral("Profit & Loss"));
    EXPECT_EQ(SaveLedger(transfer->form, true, 4).message, QStringLiteral("Can't Edit this Ledger"));

    // A ledger that lost its opening entry says so instead of failing silently.
    db().execute(QStringLiteral(R"(DELETE FROM "Transaction" WHERE T_ID = (SELECT T_ID FROM Ledger_detail WHERE Ledger_ID = ?))"), {id});
    // The transaction was removed by direct SQL, past the functions under test, so refresh has to
    // run before the ledger is loaded again.
    refresh();
    // Taken after the removal: the refused save must not quietly create a new opening entry or
    // change the ledger row.
    const QStringList orphan = everything();
    auto again = LoadLedgerForEdit(id);
    ASSERT_TRUE(again);
    const LedgerSaveResult lost = SaveLedger(again->form, true, id);
    EXPECT_FALSE(lost.saved);
    EXPECT_EQ(lost.message, QStringLiteral("The ledger has no opening entry and cannot be changed"));
    EXPECT_EQ(everything(), orphan);
}

TEST_F(LedgersTest, LeadingAmountsOfTheGroupAmountBox)
{
    // Reading stops at the first character that cannot continue the number, so the comma in
    // "1,250" leaves 1. An exponent counts, giving 2000 for "2e3", and more than four decimals are
    // rounded: 12.345678 becomes 12.3457. Text without a leading number gives 0.
    const std::pair<const char*, const char*> cases[] = {
        {"12abc", "12"}, {"abc", "0"}, {"", "0"}, {" 12.345678 rupees", "12.3457"}, {"-3.", "-3"},
        {"1,250", "1"},  {".5", "0.5"}, {"2e3", "2000"},
    };
    for (const auto& [text, amount] : cases) {
        const auto a = LeadingAmount(QString::fromLatin1(text));
        ASSERT_TRUE(a) << text;
        EXPECT_EQ(a->toPlainString(), QString::fromLatin1(amount)) << text;
    }
    // A number too large gives no result at all, which differs from the 0 returned for plain text.
    EXPECT_FALSE(LeadingAmount(QStringLiteral("1e30")));
}

TEST_F(LedgersTest, DeletingFollowsTheRules)
{
    // Two ledgers have nothing but their opening line, one with an amount and one with zero; these
    // are the ones that may go. Each ledger after them carries one obstacle of its own.
    const int lone = ledger(QStringLiteral("Only Opening"), QStringLiteral("Sundry Debtors"), money("500"));
    const int zero = ledger(QStringLiteral("Zero Opening"));
    const int busy = ledger(QStringLiteral("Busy Party"));
    // A line besides the opening one is enough to keep the ledger.
    postLine(busy, money("10"), QDate(2026, 5, 4));
    const int taxed = ledger(QStringLiteral("VAT Payable"), QStringLiteral("Duties & Taxes"));
    // The ledger is named only as LedgerPurchase, while LedgerSale is -1, so the delete must look
    // at the purchase column and not just the sale column.
    db().execute(QStringLiteral(R"(INSERT INTO TAXTYPE (ID, Name, "Value", Fixed, OnItem, Mode, LedgerSale, LedgerPurchase,
                                   TaxPayable) VALUES (1, 'VAT 12.5%', 12.5, 0, 1, 1, -1, ?, 1))"),
                 {taxed});
    const int roundOff = ledger(QStringLiteral("Round Off"), QStringLiteral("Indirect Expenses"));
    // The setting holds the ledger id as text, and no table row points to this ledger. Only a look
    // at the settings can reveal that it is in use.
    SaveCompanySetting(QStringLiteral("RoundOffAccount"), QString::number(roundOff));
    const int quoted = ledger(QStringLiteral("Quoted Party"));
    const int quote = transaction(TransTypeCode::Quotation);
    // The ledger is named in a SaleDetail row of a quotation. That is a reason of its own, with
    // its own message, apart from lines posted to the ledger.
    detail("SaleDetail", quote, quoted, 2);
    // Its opening transaction is taken away below, so the delete finds no opening entry and must
    // report a failure instead of a refusal.
    const int orphan = ledger(QStringLiteral("No Opening"));
    db().execute(QStringLiteral(R"(DELETE FROM "Transaction" WHERE T_ID = (SELECT T_ID FROM Ledger_detail WHERE Ledger_ID = ?))"),
                 {orphan});
    refresh();

    using O = LedgerDeleteResult::Outcome;
    // The common first line; a refusal for a tax type, the round-off setting or a document adds a
    // second line that says what holds the ledger. Ledger 1 and a ledger with postings get the
    // first line alone.
    const QString refused = QStringLiteral("Sorry This account can't be deleted");
    struct Case {
        int id;
        O outcome;
        QString message;
    } cases[] = {
        {1, O::Refused, refused},
        {busy, O::Refused, refused},
        {taxed, O::Refused, refused + QStringLiteral("\nThe tax type \"VAT 12.5%\" posts to it.")},
        {roundOff, O::Refused, refused + QStringLiteral("\nIt is the round-off account of the settings.")},
        {quoted, O::Refused, refused + QStringLiteral("\nA document names it.")},
        {orphan, O::Failed, QStringLiteral("Sorry Can't delete! Some Internal Error")},
        {999, O::Failed, QStringLiteral("Sorry Can't delete! Some Internal Error")},
    };
    // Taken after all the preparation, so the refused and failed deletes together must leave the
    // three tables untouched.
    const QStringList before = everything();
    for (const Case& c : cases) {
        const LedgerDeleteResult r = DeleteLedger(c.id);
        EXPECT_EQ(r.outcome, c.outcome) << c.id;
        EXPECT_EQ(r.message, c.message) << c.id;
    }
    EXPECT_EQ(everything(), before);

    for (int id : {lone, zero}) {
        // Must be read before the delete: the ledger line is the link to the opening transaction
        // and is gone afterwards.
        const qint64 openingTid =
            value(QStringLiteral("SELECT T_ID FROM Ledger_detail WHERE Ledger_ID = ?"), {id}).toLongLong();
        EXPECT_TRUE(DeleteLedger(id).deleted()) << id;
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Ledger WHERE Ledger_ID = ?"), {id}), 0);
        EXPECT_EQ(rowsOfDocument(int(openingTid)), 0) << "the opening entry goes with it";
        // The look-up by name is asked too, since a row missing from the table does not prove that
        // the engine has forgotten the name.
        EXPECT_EQ(modAccount::GetLedgerIdByName(id == lone ? QStringLiteral("Only Opening") : QStringLiteral("Zero Opening")), -1);
    }
}

TEST_F(LedgersTest, TheListComesInIdOrThenNameOrder)
{
    // Created in reverse alphabetical order, so ids 5 and 6 run against the names and the two sort
    // orders give different lists.
    ledger(QStringLiteral("zeta traders"));
    ledger(QStringLiteral("Alpha Traders"));
    db().execute(QStringLiteral("UPDATE Ledger SET Phone = '98140', CST = 'V1', ITN = 'P1', Address1 = 'A1', "
                                "Address2 = NULL, Address3 = 'A3' WHERE Name = 'Alpha Traders'"));
    // Joins id and name, so a row with the right name but the wrong id fails as well.
    auto names = [](const std::vector<LedgerRow>& rows) {
        QStringList out;
        for (const LedgerRow& r : rows)
            out << QStringLiteral("%1 %2").arg(r.id).arg(r.name);
        return out;
    };
    EXPECT_EQ(names(LoadLedgerRows(false)),
              (QStringList{QStringLiteral("1 Cash"), QStringLiteral("2 Sales A/c"), QStringLiteral("3 Purchase A/c"),
                           QStringLiteral("4 Profit & Loss A/c"), QStringLiteral("5 zeta traders"), QStringLiteral("6 Alpha Traders")}));
    const auto byName = LoadLedgerRows(true);
    EXPECT_EQ(names(byName),
              (QStringList{QStringLiteral("6 Alpha Traders"), QStringLiteral("1 Cash"), QStringLiteral("4 Profit & Loss A/c"),
                           QStringLiteral("3 Purchase A/c"), QStringLiteral("2 Sales A/c"), QStringLiteral("5 zeta traders")}));
    // A reference into byName, which must outlive it. Sorted by name, the first row is Alpha
    // Traders, the one filled in above.
    const LedgerRow& a = byName.front();
    // Each column got its own short value, so two swapped columns would show. CST arrives as vat,
    // ITN as pan, and the NULL in Address2 as an empty string.
    EXPECT_EQ((QStringList{a.phone, a.vat, a.pan, a.address1, a.address2, a.address3}),
              (QStringList{QStringLiteral("98140"), QStringLiteral("V1"), QStringLiteral("P1"), QStringLiteral("A1"), QString(),
                           QStringLiteral("A3")}));
}

// ------------------------------------------------------------ inactive ledgers

class InactiveLedgersTest : public LedgersTest {
protected:
    // The ledgers of a small firm: lines on, before and after the From date,
    // balances that cancel, opening balances only, and ledgers of two groups.
    void SetUp() override
    {
        // The base set-up comes first, because the ledgers below are stored in the database it
        // prepares.
        LedgersTest::SetUp();
        // The same From date is used in TheListEqualsAnIndependentQuery; the two have to change
        // together.
        const QDate from(2026, 5, 15);
        const int onTheDay = ledger(QStringLiteral("Active On The Day"));
        // A line on the From date itself makes the ledger active, because the limit is "on or
        // after". The next ledger's line is one day earlier, so that one is listed with 150.50.
        postLine(onTheDay, money("100"), from);
        const int dayBefore = ledger(QStringLiteral("Last Seen The Day Before"));
        postLine(dayBefore, money("150.5"), from.addDays(-1));
        const int cancelled = ledger(QStringLiteral("Squared Off"));
        // Without recent lines, but 80 and -80 cancel, so the zero balance keeps this ledger off
        // the list.
        postLine(cancelled, money("80"), QDate(2026, 1, 10));
        postLine(cancelled, money("-80"), QDate(2026, 2, 10));
        ledger(QStringLiteral("Opening Credit Only"), QStringLiteral("Sundry Creditors"), {}, money("200"));
        ledger(QStringLiteral("No Balance At All"), QStringLiteral("Sundry Creditors"));
        const int creditor = ledger(QStringLiteral("O'Neil's 5%_Supplies"), QStringLiteral("Sundry Creditors"), {}, money("40"));
        // A negative amount is posted on the credit side. With the opening credit of 40 it makes
        // 1274.56. The quote, % and _ in the name test the text handling at the same time.
        postLine(creditor, money("-1234.56"), QDate(2025, 12, 31));
        // Active through its later line. Once the From date lies after that line, it is listed
        // with 10 + 5 = 15.00.
        const int later = ledger(QStringLiteral("Busy Later"), QStringLiteral("Sundry Creditors"), money("10"));
        postLine(later, money("5"), QDate(2026, 7, 1));
        // A line of a transaction without a date makes no ledger active; one
        // dated the last day there is does.
        const int undated = ledger(QStringLiteral("Undated Entry"));
        // Posted with a date that would make the ledger active, then stripped of it. NULL is not
        // on or after any day, so the ledger is listed, and its 60 still counts in the balance.
        const int undatedTid = postLine(undated, money("60"), QDate(2026, 6, 1));
        db().execute(QStringLiteral(R"(UPDATE "Transaction" SET Date1 = NULL WHERE T_ID = ?)"), {undatedTid});
        postLine(ledger(QStringLiteral("Far Future")), money("7"), QDate(9999, 12, 31));
        // A ledger with no line at all (not even an opening one).
        db().execute(QStringLiteral("INSERT INTO Ledger (Ledger_ID, Name, Name1, Group_ID) VALUES (900, 'Bare', 'Bare', 9)"));
        refresh();
    }

    // The list the window shows, worked out independently: the statement of
    // the old program and one sum per ledger.
    static QStringList expected(const QDate& from, int groupId)
    {
        // A ledger qualifies when no line of it has a transaction dated on or after the From date.
        // Ledgers without any line qualify too and are dropped later for their zero balance.
        QString sql = QStringLiteral(R"(SELECT DISTINCT LEDGER_ID FROM Ledger L1 WHERE NOT EXISTS
                                          (SELECT LEDGER_ID FROM Ledger_detail L2, "Transaction" T
                                           WHERE T.T_ID = L2.T_ID AND L1.Ledger_ID = L2.Ledger_ID AND T.Date1 >= '%1'))")
                          .arg(from.toString(Qt::ISODate));
        // Group 0 stands for all groups and adds no condition.
        if (groupId > 0)
            sql += QStringLiteral(" AND L1.GROUP_ID = %1").arg(groupId);
        QStringList out;
        for (const QString& id : rowsOf(db(), sql)) {
            // The sum over no rows is NULL; coalesce makes it 0, which the ledger without lines
            // needs.
            const Currency dbt = moneyOf(QStringLiteral("SELECT coalesce(sum(Debit), 0) FROM Ledger_detail WHERE Ledger_ID = ?"), {id});
            const Currency cdt = moneyOf(QStringLiteral("SELECT coalesce(sum(Credit), 0) FROM Ledger_detail WHERE Ledger_ID = ?"), {id});
            const Currency bal = dbt - cdt;
            if (bal.isZero())
                continue;
            const QString name = modAccount::GetLedgerName(id.toInt());
            // A credit balance is shown without its sign in the last column, and the unused column
            // holds one blank. Name and amount go into one arg call, so a % sequence inside a name
            // is not taken for a placeholder.
            out << (bal.isNegative() ? QStringLiteral("%1| |%2").arg(name, (-bal).toString2())
                                     : QStringLiteral("%1|%2| ").arg(name, bal.toString2()));
        }
        // found() does not sort, so the comparison also checks that the query itself returns names
        // in this order, ignoring case.
        out.sort(Qt::CaseInsensitive);
        return out;
    }
    static QStringList found(const QDate& from, int groupId)
    {
        // The id in column 0 is left out, because expected() does not print it either.
        QStringList out;
        // Ledger_ID, Name, Debit, Credit, read as the list reads them.
        for (const QVariantList& r : pagedRows(db(), InactiveLedgersQuery(from, groupId), 2))
            out << QStringLiteral("%1|%2|%3").arg(r[1].toString(), InactiveAmountText(r[2]), InactiveAmountText(r[3]));
        return out;
    }
};

TEST_F(InactiveLedgersTest, TheListEqualsAnIndependentQuery)
{
    const QDate from(2026, 5, 15);
    const QStringList all = found(from, 0);
    // The spelled-out list guards against the query and expected() sharing a mistake. Four ledgers
    // remain: the others are active or have a zero balance.
    EXPECT_EQ(all, (QStringList{QStringLiteral("Last Seen The Day Before|150.50| "),
                                QStringLiteral("O'Neil's 5%_Supplies| |1274.56"),
                                QStringLiteral("Opening Credit Only| |200.00"), QStringLiteral("Undated Entry|60.00| ")}));
    // The dates sit on the edges. One day after the From date, Active On The Day joins the list
    // with 100.00. On the last date only Far Future is still active. With the day after the
    // opening date, opening lines no longer count as activity, so creditors that have nothing else
    // are listed.
    for (const auto& [date, group] : std::vector<std::pair<QDate, int>>{
             {from, 0}, {from, 9}, {from, 10}, {from, 8}, {from.addDays(1), 0}, {QDate(2026, 1, 1), 0},
             {QDate(2027, 1, 1), 0}, {QDate(1901, 1, 1), 0}, {QDate(1901, 1, 2), 10}, {QDate(9999, 12, 31), 0}})
        EXPECT_EQ(found(date, group), expected(date, group)) << date.toString(Qt::ISODate).toStdString() << " group " << group;
    // Opening lines are dated 1 January 1901: from that day on every ledger with a line is active.
    EXPECT_TRUE(found(QDate(1901, 1, 1), 0).isEmpty());
    // The window lists nothing before its first Go.
    EXPECT_TRUE(found(QDate(), 0).isEmpty());
    // The same inputs give the same list.
    EXPECT_EQ(found(from, 0), all);
}

TEST_F(InactiveLedgersTest, TheWindowOpensThreeMonthsBackWithEveryGroupFirst)
{
    // Counts calendar months, not days. The end of May has no matching day in February, so the
    // result falls back to the last day of that month, the 29th in a leap year.
    EXPECT_EQ(DefaultInactiveFromDate(QDate(2024, 8, 15)), QDate(2024, 5, 15));
    EXPECT_EQ(DefaultInactiveFromDate(QDate(2024, 5, 31)), QDate(2024, 2, 29));
    const auto groups = InactiveGroupChoices();
    // The 27 groups and the entry for all of them. As an assertion it also stops the test before
    // the entries are read by index.
    ASSERT_GE(groups.size(), 28u);
    EXPECT_EQ(groups.front().text, QStringLiteral("<ALL GROUPS>"));
    EXPECT_EQ(groups.front().groupId, 0);
    EXPECT_EQ(groups[1].text, QStringLiteral("Bank Accounts"));
    // Group 27 is Profit & Loss, of the primary type; its place in the list does not matter here.
    bool primary = false;
    for (const GroupChoice& g : groups)
        primary = primary || g.groupId == 27;
    EXPECT_TRUE(primary) << "primary groups are offered too";
}

} // namespace
} // namespace korvana::testing
