// Ledger lines, voucher rows, ledger opening balances and the voucher summary.
#include "posting_fixture.h"

using namespace korvana;
using namespace korvana::testing;

// Checks the routines that write ledger lines and voucher rows, and the loader that turns a
// voucher row back into a summary, by calling them on a test database and reading the tables with
// plain SQL. Tests start from a transaction or ledger made by the fixture, since lines and voucher
// rows hang on a T_ID that must exist. The first group covers the writers and the opening balance,
// which is held twice, on the Ledger row and on its opening line, and must stay equal in both. The
// second group feeds LoadVoucherInfo different transaction types and checks which ledger it names
// as the party. Failures show up as a false result, an empty optional or a DbError, depending on
// the routine.
class LedgerLines : public PostingTest {};

TEST_F(LedgerLines, WritersStoreEveryColumnAndCutTextsTo250)
{
    const int t = transaction(TransTypeCode::Journal);
    // 240 + 10 + 50 makes 300 characters, with the digits ending exactly at position 250. A
    // correct cut therefore ends in "0123456789"; a limit one too short loses the 9 and one too
    // long lets in a z.
    const QString text = QString(240, u'a') + QStringLiteral("0123456789") + QString(50, u'z');
    ASSERT_TRUE(modAccount::AddLedgerEntry(1, text, money("1234.5678"), Currency(), t));
    // A line with neither side filled is accepted too. The count further down compares with = 0,
    // which a NULL would not satisfy, so both columns must hold real zeros.
    ASSERT_TRUE(modAccount::AddLedgerEntry(2, QStringLiteral("both zero"), Currency(), Currency(), t));
    ASSERT_TRUE(modAccount::AddVoucherRow(text, t, money("99.99"), 17));

    EXPECT_EQ(value(QStringLiteral("SELECT Description FROM Ledger_detail WHERE T_ID = ? AND Ledger_ID = 1"), {t}).toString(),
              text.left(250));
    // All four decimals must survive storage; rounding to paise would give 1234.57 and fail here.
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT Debit FROM Ledger_detail WHERE T_ID = ? AND Ledger_ID = 1"), {t}), money("1234.5678"));
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT Credit FROM Ledger_detail WHERE T_ID = ? AND Ledger_ID = 1"), {t}), Currency());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Ledger_detail WHERE T_ID = ? AND Ledger_ID = 2 AND Debit = 0 AND Credit = 0"), {t}), 1);
    EXPECT_EQ(value(QStringLiteral(R"(SELECT "Desc" FROM Voucher WHERE T_ID = ?)"), {t}).toString(), text.left(250));
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT Amount FROM Voucher WHERE T_ID = ?"), {t}), money("99.99"));
    EXPECT_EQ(value(QStringLiteral("SELECT VNo FROM Voucher WHERE T_ID = ?"), {t}).toInt(), 17);
}

// T_ID 999999 belongs to no transaction. Both writers must report this through their result and
// leave a message in ErrorText instead of throwing, and no orphan ledger line may remain.
TEST_F(LedgerLines, AWriterForAMissingTransactionStoresNothing)
{
    EXPECT_FALSE(modAccount::AddLedgerEntry(1, {}, Currency::fromRupees(1), {}, 999999));
    EXPECT_FALSE(modAccount::AddVoucherRow({}, 999999, Currency::fromRupees(1), 1));
    EXPECT_FALSE(modAccount::ErrorText().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Ledger_detail WHERE T_ID = 999999")), 0);
}

TEST_F(LedgerLines, OpeningEntryTakesOneSideOnLedgerAndLineAlike)
{
    const int l = ledger(QStringLiteral("Party"));
    // Read straight after the ledger is made, while its opening line is the only one it has, so
    // this T_ID is the opening transaction's.
    const int opening = value(QStringLiteral("SELECT T_ID FROM Ledger_detail WHERE Ledger_ID = ?"), {l}).toInt();
    // One signed amount is split into two columns: a positive one goes to debit, a negative one to
    // credit without its sign, and zero clears both. The cases run in sequence on the same ledger,
    // so -200 after 500 also proves that the old debit is reset to 0 and not left beside the new
    // credit of 200.
    const struct {
        const char* amount;
        const char* debit;
        const char* credit;
    } cases[] = {{"500", "500", "0"}, {"-200", "0", "200"}, {"0", "0", "0"}, {"0.0001", "0.0001", "0"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(modTransaction::SetLedgerOpeningEntry(l, money(c.amount))) << c.amount;
        EXPECT_EQ(moneyOf(QStringLiteral("SELECT Debit FROM Ledger WHERE Ledger_ID = ?"), {l}), money(c.debit));
        EXPECT_EQ(moneyOf(QStringLiteral("SELECT Credit FROM Ledger WHERE Ledger_ID = ?"), {l}), money(c.credit));
        EXPECT_EQ(moneyOf(QStringLiteral("SELECT Debit FROM Ledger_detail WHERE T_ID = ?"), {opening}), money(c.debit));
        EXPECT_EQ(moneyOf(QStringLiteral("SELECT Credit FROM Ledger_detail WHERE T_ID = ?"), {opening}), money(c.credit));
        EXPECT_EQ(value(QStringLiteral("SELECT Description FROM Ledger_detail WHERE T_ID = ?"), {opening}).toString(),
                  QStringLiteral("New Ledger"));
    }
    // After four settings there is still one line: the opening entry is rewritten in place under
    // the same T_ID, not added again.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Ledger_detail WHERE T_ID = ?"), {opening}), 1);
}

TEST_F(LedgerLines, OpeningEntryOfALedgerWithoutOneChangesNothing)
{
    const int l = ledger(QStringLiteral("Party"), QStringLiteral("Sundry Debtors"), Currency::fromRupees(70));
    // Removes the ledger's opening transaction (type 8) while the Ledger row keeps its debit of
    // 70, so the call below has no opening entry to rewrite.
    db().execute(QStringLiteral(R"(DELETE FROM "Transaction" WHERE Trans_Type = 8 AND T_ID IN
                                   (SELECT T_ID FROM Ledger_detail WHERE Ledger_ID = ?))"), {l});
    EXPECT_FALSE(modTransaction::SetLedgerOpeningEntry(l, Currency::fromRupees(500)));
    // A refused call must not touch the Ledger row either, or its balance would differ from what
    // the lines say.
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT Debit FROM Ledger WHERE Ledger_ID = ?"), {l}), Currency::fromRupees(70));
}

TEST_F(LedgerLines, OpeningEntryChangesBothOrNeither)
{
    const int l = ledger(QStringLiteral("Party"), QStringLiteral("Sundry Debtors"), Currency::fromRupees(70));
    // Makes any update of a ledger line fail. In SQLite, RAISE(ABORT) undoes only the statement
    // that fired the trigger, so a change already made to Ledger in the same transaction would
    // stay unless the routine rolls it back itself.
    db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Ledger_detail BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_FALSE(modTransaction::SetLedgerOpeningEntry(l, Currency::fromRupees(500)));
    EXPECT_EQ(moneyOf(QStringLiteral("SELECT Debit FROM Ledger WHERE Ledger_ID = ?"), {l}), Currency::fromRupees(70));
}

// Updating nothing counts as failure. The type 8 transaction is new and has no line to rewrite,
// and the second call names a ledger number the test never creates; an UPDATE that matches no row
// is no error in SQL, so the routines have to notice it themselves.
TEST_F(LedgerLines, RewriteOfTheOpeningLineNeedsALine)
{
    EXPECT_FALSE(modAccount::UpdateLedgerEntryByTransaction(1, QStringLiteral("New Ledger"), {}, {}, transaction(8)));
    EXPECT_FALSE(modAccount::SetLedgerOpeningBalance(30000, Currency::fromRupees(1)));
    EXPECT_FALSE(modAccount::ErrorText().isEmpty());
}

class VoucherInfo : public PostingTest {};

TEST_F(VoucherInfo, DocumentWithoutVoucherRowHasNone)
{
    item(QStringLiteral("Rice"));
    ASSERT_TRUE(modTransaction::SaveProductionEntry(QDate(2026, 5, 1), QStringLiteral("Rice"), QStringLiteral("Kg"), {}, Currency::fromRupees(10), 5,
                                                    Currency::fromRupees(50), 0, 1));
    // The highest T_ID of type 6 is the production entry just saved, as the save call hands back
    // only success or failure.
    const int t = value(QStringLiteral(R"(SELECT max(T_ID) FROM "Transaction" WHERE Trans_Type = 6)")).toInt();
    // A transaction without a voucher row and a transaction that does not exist give the same
    // answer, an empty optional, so callers cannot tell the two apart.
    EXPECT_FALSE(modVoucher::LoadVoucherInfo(t).has_value());
    EXPECT_FALSE(modVoucher::LoadVoucherInfo(999999).has_value());
}

TEST_F(VoucherInfo, VoucherPartyIsTheLineOnTheTypesSideWhicheverComesFirst)
{
    const int party = ledger(QStringLiteral("Party"));
    // The type decides on which side the party stands. For a payment of 100.25 the party is
    // debited and ledger 1 credited; for a receipt it is the other way round.
    const struct {
        int type;
        bool partyDebited; // the party's side in a two-line voucher of the type
    } cases[] = {{TransTypeCode::Payment, true},         {TransTypeCode::DebitNote, true},
                 {TransTypeCode::SaleVoucher, true},     {TransTypeCode::PurchaseReturnVoucher, true},
                 {TransTypeCode::Receipt, false},        {TransTypeCode::Journal, false},
                 {TransTypeCode::CreditNote, false},     {TransTypeCode::PurchaseVoucher, false},
                 {TransTypeCode::SaleReturnVoucher, false}};
    for (const auto& c : cases) {
        // Both line orders are tried because a loader that simply took the first line would pass
        // with the party first and fail with it second.
        for (bool partyFirst : {true, false}) {
            const int t = transaction(c.type, QDate(2026, 6, 9));
            ASSERT_TRUE(modAccount::AddVoucherRow(QStringLiteral("x"), t, money("100.25"), 41));
            const Currency a = money("100.25");
            auto partyLine = [&] {
                modAccount::AddLedgerEntry(party, {}, c.partyDebited ? a : Currency(), c.partyDebited ? Currency() : a, t);
            };
            auto cashLine = [&] {
                modAccount::AddLedgerEntry(1, {}, c.partyDebited ? Currency() : a, c.partyDebited ? a : Currency(), t);
            };
            if (partyFirst) {
                partyLine();
                cashLine();
            } else {
                cashLine();
                partyLine();
            }
            const auto info = modVoucher::LoadVoucherInfo(t);
            ASSERT_TRUE(info.has_value());
            EXPECT_EQ(info->PrimaryLedger, QStringLiteral("Party")) << c.type << " " << partyFirst;
            EXPECT_EQ(info->TransID, t);
            EXPECT_EQ(info->VoucherType, c.type);
            EXPECT_EQ(info->TDate, QDate(2026, 6, 9));
            EXPECT_EQ(info->Amount, money("100.25"));
            EXPECT_EQ(info->VoucherNumber, 41);
            // The row was written with the text "x", yet the summary comes back without it:
            // LoadVoucherInfo does not hand on the stored description.
            EXPECT_TRUE(info->Description.isEmpty());
        }
    }
}

// With more than two lines the first one written names the voucher. The entry balances, 30
// credited to Alpha against 10 + 20 debited, and the order of the three calls is what makes Alpha
// first, so keep it.
TEST_F(VoucherInfo, JournalOfThreeLinesShowsTheFirstLine)
{
    const int a = ledger(QStringLiteral("Alpha")), b = ledger(QStringLiteral("Beta"));
    const int t = transaction(TransTypeCode::Journal);
    modAccount::AddVoucherRow({}, t, Currency::fromRupees(30), 1);
    modAccount::AddLedgerEntry(a, {}, {}, Currency::fromRupees(30), t);
    modAccount::AddLedgerEntry(b, {}, Currency::fromRupees(10), {}, t);
    modAccount::AddLedgerEntry(1, {}, Currency::fromRupees(20), {}, t);
    EXPECT_EQ(modVoucher::LoadVoucherInfo(t)->PrimaryLedger, QStringLiteral("Alpha"));
}

TEST_F(VoucherInfo, BillsShowThePartyOfTheirDetailRowOrNothingWithoutOne)
{
    const int customer = ledger(QStringLiteral("Customer")), supplier = ledger(QStringLiteral("Supplier"), QStringLiteral("Sundry Creditors"));
    // Bills keep their two ledgers in a detail table of their own. partyIsDebit tells which of the
    // two holds the customer or supplier: a sale debits the customer and credits ledger 2, a
    // purchase debits ledger 3 and credits the supplier.
    const struct {
        int type;
        const char* table;
        bool partyIsDebit;
    } cases[] = {{TransTypeCode::Sale, "SaleDetail", true},
                 {TransTypeCode::Purchase, "PurchaseDetail", false},
                 {TransTypeCode::SaleReturn, "SaleRtnDetail", false},
                 {TransTypeCode::PurchaseReturn, "PurchaseRtnDetail", true}};
    for (const auto& c : cases) {
        const int party = c.type == TransTypeCode::Sale || c.type == TransTypeCode::SaleReturn ? customer : supplier;
        const int account = c.type == TransTypeCode::Sale || c.type == TransTypeCode::SaleReturn ? 2 : 3;
        const int withRow = transaction(c.type);
        modAccount::AddVoucherRow({}, withRow, Currency::fromRupees(5), 1);
        detail(c.table, withRow, c.partyIsDebit ? party : account, c.partyIsDebit ? account : party);
        EXPECT_EQ(modVoucher::LoadVoucherInfo(withRow)->PrimaryLedger, c.type == TransTypeCode::Sale || c.type == TransTypeCode::SaleReturn
                                                                          ? QStringLiteral("Customer")
                                                                          : QStringLiteral("Supplier"))
            << c.table;
        // The same type again with a voucher row but no detail row. The summary must still load,
        // with an empty party name, so a missing detail row must not make the whole voucher
        // vanish.
        const int without = transaction(c.type);
        modAccount::AddVoucherRow({}, without, Currency::fromRupees(5), 2);
        const auto info = modVoucher::LoadVoucherInfo(without);
        ASSERT_TRUE(info.has_value()) << c.table;
        EXPECT_TRUE(info->PrimaryLedger.isEmpty()) << c.table;
    }
}

TEST_F(VoucherInfo, QuotationRowHasNoAmountOfItsOwn)
{
    const int t = transaction(TransTypeCode::Quotation);
    CVoucherInfo info;
    info.TransID = t;
    info.VoucherNumber = 12;
    // This writer stores all 300 characters, unlike AddVoucherRow, which cuts at 250.
    info.Description = QString(300, u'q');
    info.Amount = Currency::fromRupees(999); // not written
    ASSERT_TRUE(modVoucher::AddVoucherRowFromInfo(info));
    EXPECT_EQ(value(QStringLiteral(R"(SELECT length("Desc") FROM Voucher WHERE T_ID = ?)"), {t}).toInt(), 300);
    const auto loaded = modVoucher::LoadVoucherInfo(t);
    ASSERT_TRUE(loaded.has_value());
    // The 999 set above never reaches the table, and the loader turns the missing amount into zero
    // instead of failing.
    EXPECT_EQ(loaded->Amount, Currency());
    EXPECT_EQ(loaded->VoucherNumber, 12);
    EXPECT_TRUE(loaded->PrimaryLedger.isEmpty());
    info.TransID = 999999;
    EXPECT_FALSE(modVoucher::AddVoucherRowFromInfo(info));
}

TEST_F(VoucherInfo, NullNumberIsAFailureForTheCaller)
{
    const int t = transaction(TransTypeCode::Receipt);
    // VNo is left out and so is NULL, while Amount is given to keep the number the only gap.
    // Unlike a missing row, which yields an empty optional, this throws, so callers of
    // LoadVoucherInfo must be ready for DbError.
    db().execute(QStringLiteral("INSERT INTO Voucher (T_ID, Amount) VALUES (?, 0)"), {t});
    EXPECT_THROW(modVoucher::LoadVoucherInfo(t), DbError);
}
