// The tax store: tax types added, changed, found and deleted, and the tax
// rows of bills with their ledger lines, checked to the paisa.
#include "masters/inventory/inventorycommands.h"
#include "masters/inventory/taxes.h"
#include "masters/inventory/taxtypeform.h"
#include "posting/posting_fixture.h"

namespace korvana::testing {
namespace {

// Runs the modTax functions and the tax form against a database and compares the rows they leave
// with expected text. Tax types are stored first, a bill transaction is opened, taxes are posted
// to it by name or by id, and the tax and ledger rows are read back with their columns joined by
// bars. The error message is one text shared by the modTax calls, so the fixture clears it before
// a test and a test reads it straight after the refused call. Ids written as plain numbers rely on
// TAXTYPE being empty at the start.
class TaxStoreTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        RegisterInventoryCommands();
        // ErrorText() hands out the stored text itself, so clearing it here drops a message left
        // by an earlier test. Without this the check that a miss sets no error could fail for
        // reasons outside its own test.
        modTax::ErrorText().clear();
    }
    // Builds the fields with a ledger id of -1 standing for no ledger. The members fixed and add
    // are not set here and keep the defaults of TaxTypeFields, which the stored rows show as 0 and
    // 1; a test that needs them otherwise sets them on the result.
    static TaxTypeFields tax(const QString& name, double value = 5, bool onItem = true, std::int32_t sale = -1,
                             std::int32_t purchase = -1, std::int32_t payable = 1)
    {
        TaxTypeFields f;
        f.name = name;
        f.value = value;
        f.onItem = onItem;
        f.ledgerSale = sale;
        f.ledgerPurchase = purchase;
        f.taxPayable = payable;
        return f;
    }
    static std::int32_t addTax(const TaxTypeFields& f)
    {
        const std::int32_t id = modTax::AddTaxType(f);
        // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
        // value. After a failure the test goes on with the bad id, so the message printed here is
        // the one to read first.
        EXPECT_GT(id, 0) << modTax::ErrorText().toStdString();
        return id;
    }
    // Ordered by id so that a test can pick a row by its place. The star makes the expected
    // strings depend on the column order of the table.
    static QStringList taxTypes() { return rowsOf(db(), QStringLiteral("SELECT * FROM TAXTYPE ORDER BY ID")); }
    // A money amount as the store holds it (ten-thousandths).
    static QString raw(const char* amount) { return QString::number(money(amount).raw()); }
};

// ------------------------------------------------------------------ tax types

TEST_F(TaxStoreTest, TaxTypesTakeTheNextIdAndKeepEveryColumnAsGiven)
{
    // With the table still empty, the three lookups give their miss values: -1 for an id, false
    // for payable and an empty name.
    EXPECT_EQ(modTax::GetTaxTypeId(QStringLiteral("VAT")), -1);
    EXPECT_FALSE(modTax::IsTaxPayable(QStringLiteral("VAT")));
    EXPECT_EQ(modTax::GetTaxTypeName(1), QString());
    EXPECT_TRUE(modTax::ErrorText().isEmpty()) << "a miss is not a failure";

    const int vatLedger = ledger(QStringLiteral("VAT Output"), QStringLiteral("Duties & Taxes"));
    TaxTypeFields vat = tax(QStringLiteral("VAT 12.5%"), 12.5, true, vatLedger, 3, 1);
    vat.fixed = false;
    EXPECT_EQ(modTax::AddTaxType(vat), 1);
    TaxTypeFields freight = tax(QStringLiteral("  Freight"), 40, false, -1, -1, 0);
    freight.fixed = true;
    EXPECT_EQ(modTax::AddTaxType(freight), 2);
    // Ids follow the largest stored one, gaps and all.
    db().execute(QStringLiteral("UPDATE TAXTYPE SET ID = 5 WHERE ID = 2"));
    // The largest id is 5 after the renumbering, so this one gets 6, although only two rows are
    // stored and 2 to 4 are free.
    TaxTypeFields rebate = tax(QStringLiteral("Rebate"), 2, false, -1, -1, 0);
    rebate.add = false;
    EXPECT_EQ(modTax::AddTaxType(rebate), 6);

    // The columns after the value are fixed, on item, add, sale ledger, purchase ledger and
    // payable, with the flags as 1 or 0. Freight reads 1, 0, 1: fixed, on the bill, added. Rebate
    // reads 0, 0, 0: a percentage on the bill, subtracted.
    EXPECT_EQ(taxTypes(), (QStringList{QStringLiteral("1|VAT 12.5%|12.5|0|1|1|%1|3|1").arg(vatLedger),
                                       QStringLiteral("5|  Freight|40|1|0|1|-1|-1|0"),
                                       QStringLiteral("6|Rebate|2|0|0|0|-1|-1|0")}));
    // The leading blanks are part of the name.
    EXPECT_EQ(modTax::GetTaxTypeId(QStringLiteral("  Freight")), 5);
    EXPECT_EQ(modTax::GetTaxTypeId(QStringLiteral("Freight")), -1);
    EXPECT_EQ(modTax::GetTaxTypeName(5), QStringLiteral("  Freight"));
    EXPECT_EQ(modTax::GetTaxTypeName(-1), QString());
}

TEST_F(TaxStoreTest, NamesAreMatchedWholeAndBoundApostrophesIncluded)
{
    // The two types get the ids 1 and 2, which the case table below expects.
    addTax(tax(QStringLiteral("Dealer's Cess"), 1, true, -1, -1, 1));
    addTax(tax(QStringLiteral("Octroi"), 2, false, -1, -1, 0));
    struct Case {
        const char* name;
        std::int32_t id;
        bool payable;
    };
    // Letter case is ignored, but a beginning of a name, a percent sign used as a wildcard, and a
    // trailing blank all miss. The quoted OR text must be looked up as a plain name; spliced into
    // the SQL it would match rows. Octroi is found but not payable, which keeps the two lookups
    // apart.
    const Case cases[] = {
        {"Dealer's Cess", 1, true},     {"DEALER'S CESS", 1, true}, {"Dealer's", -1, false},
        {"Dealer%", -1, false},         {"Octroi", 2, false},       {"' OR 1=1 --", -1, false},
        {"Octroi ", -1, false},         {"", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(modTax::GetTaxTypeId(QString::fromUtf8(c.name)), c.id);
        EXPECT_EQ(modTax::IsTaxPayable(QString::fromUtf8(c.name)), c.payable);
    }
    // Only the value 1 counts as payable.
    db().execute(QStringLiteral("UPDATE TAXTYPE SET TaxPayable = 2 WHERE ID = 1"));
    EXPECT_FALSE(modTax::IsTaxPayable(QStringLiteral("Dealer's Cess")));
    // A NULL in the column has to read as not payable too, just like the 2 above.
    db().execute(QStringLiteral("UPDATE TAXTYPE SET TaxPayable = NULL WHERE ID = 1"));
    EXPECT_FALSE(modTax::IsTaxPayable(QStringLiteral("Dealer's Cess")));
}

TEST_F(TaxStoreTest, RefusedAddsAndChangesLeaveTheTableAsItWas)
{
    addTax(tax(QStringLiteral("VAT 4%")));
    addTax(tax(QStringLiteral("VAT 12.5%")));
    // Snapshot of the two rows; the five refused calls that follow must leave it equal, which also
    // shows that no half-made change stays behind.
    const QStringList before = taxTypes();

    EXPECT_EQ(modTax::AddTaxType(tax(QStringLiteral("   "))), -1);
    EXPECT_EQ(modTax::ErrorText(), QStringLiteral("Invalid Name"));
    // Differs from the stored name in letter case alone, so the duplicate check has to ignore case
    // as the lookup does.
    EXPECT_EQ(modTax::AddTaxType(tax(QStringLiteral("vat 4%"))), -1);
    EXPECT_EQ(modTax::ErrorText(), QStringLiteral("Duplicate Name"));

    // Name 2 is asked for by row 1. A change reports a taken name as "Duplicate Entry" where an
    // add says "Duplicate Name", so the two texts must not be merged without changing callers that
    // compare them.
    EXPECT_FALSE(modTax::UpdateTaxType(1, tax(QStringLiteral("VAT 12.5%"))));
    EXPECT_EQ(modTax::ErrorText(), QStringLiteral("Duplicate Entry"));
    EXPECT_FALSE(modTax::UpdateTaxType(1, tax(QStringLiteral(" "))));
    EXPECT_EQ(modTax::ErrorText(), QStringLiteral("Invalid Name"));
    // The name is free and valid, so the missing id is the sole reason for the refusal. An update
    // that touches no row must report it and not return true.
    EXPECT_FALSE(modTax::UpdateTaxType(9, tax(QStringLiteral("VAT 5%"))));
    EXPECT_EQ(modTax::ErrorText(), QStringLiteral("No tax type has the id 9."));
    EXPECT_EQ(taxTypes(), before);

    // A tax type keeps its own name (letter case may change).
    EXPECT_TRUE(modTax::UpdateTaxType(2, tax(QStringLiteral("VAT 12.5% "), 12.5, false, 2, 3, 0)));
    // The trailing blank is stored as typed, and the change replaces the other columns as well: on
    // item goes to 0, the ledgers to 2 and 3, payable to 0.
    EXPECT_EQ(taxTypes().at(1), QStringLiteral("2|VAT 12.5% |12.5|0|0|1|2|3|0"));
    EXPECT_TRUE(modTax::UpdateTaxType(1, tax(QStringLiteral("vat 4%"))));
    EXPECT_EQ(modTax::GetTaxTypeName(1), QStringLiteral("vat 4%"));
}

TEST_F(TaxStoreTest, ATaxTypeInUseIsNotDeleted)
{
    // Four types for the outcomes below: one used by a bill line, one by a whole bill, one by an
    // item, and one by nothing.
    const int vat = addTax(tax(QStringLiteral("VAT 4%")));
    const int freight = addTax(tax(QStringLiteral("Freight"), 40, false));
    const int octroi = addTax(tax(QStringLiteral("Octroi")));
    const int unused = addTax(tax(QStringLiteral("Unused")));
    const int tId = transaction(TransTypeCode::Sale);
    // The values after the id are the amount, whether it is added, whether it is fixed, and the
    // rate or fixed sum.
    ASSERT_TRUE(modTax::AddLineTax(tId, 1, {vat, money("4"), true, false, money("4")}));
    ASSERT_TRUE(modTax::AddBillOtherTax(tId, {freight, money("40"), true, true, money("40")}));
    // Octroi is on no bill; the item's tax field alone must be enough to hold it.
    ItemFields f;
    f.name = QStringLiteral("Rice");
    f.tax = octroi;
    itemGroup();
    ASSERT_GT(modTransaction::AddItemWithOpeningStock(f, QStringLiteral("General")), 0);

    struct Case {
        int id;
        const char* why;
    };
    const Case refused[] = {
        {vat, "The tax type \"VAT 4%\" is used by stored bills and cannot be deleted."},
        {freight, "The tax type \"Freight\" is used by stored bills and cannot be deleted."},
        {octroi, "The tax type \"Octroi\" is the tax of an item and cannot be deleted."},
    };
    for (const Case& c : refused) {
        // TaxTypeInUse gives the reason as text, and DeleteTaxType must refuse with that same text
        // in ErrorText, so a window can ask beforehand or show the failure afterwards with one
        // wording.
        EXPECT_EQ(modTax::TaxTypeInUse(c.id), QString::fromUtf8(c.why));
        EXPECT_FALSE(modTax::DeleteTaxType(c.id));
        EXPECT_EQ(modTax::ErrorText(), QString::fromUtf8(c.why));
    }
    // An empty optional, not an empty string, means that the type is free to go.
    EXPECT_EQ(modTax::TaxTypeInUse(unused), std::nullopt);
    EXPECT_TRUE(modTax::DeleteTaxType(unused)) << modTax::ErrorText().toStdString();
    // The row is already gone, so a second delete must report failure. The count below then stays
    // at 3 of the 4 types.
    EXPECT_FALSE(modTax::DeleteTaxType(unused));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TAXTYPE")), 3);
}

// ------------------------------------------------------------------- tax rows

TEST_F(TaxStoreTest, ABillStoresItsLineTaxesUnderTheirLinesAndItsBillTaxesInOrder)
{
    const int vatOut = ledger(QStringLiteral("VAT Output"), QStringLiteral("Duties & Taxes"));
    const int freightIn = ledger(QStringLiteral("Freight Collected"), QStringLiteral("Indirect Incomes"));
    TaxTypeFields vat4 = tax(QStringLiteral("VAT 4%"), 4, true, vatOut);
    vat4.fixed = false;
    TaxTypeFields vat12 = tax(QStringLiteral("VAT 12.5%"), 12.5, true, vatOut);
    vat12.fixed = false;
    TaxTypeFields freight = tax(QStringLiteral("Freight"), 40, false, freightIn, -1, 0);
    freight.fixed = true;
    TaxTypeFields rebate = tax(QStringLiteral("Rebate"), 5, false, -1, -1, 0); // no sale ledger
    const int v4 = addTax(vat4), v12 = addTax(vat12), fr = addTax(freight), rb = addTax(rebate);

    // Opens the bill whose id the postings below carry. They belong to this save and are kept by
    // the commit further down.
    modTransaction::DocumentSave doc(QDate(2026, 5, 4), QDate(2026, 5, 4), TransTypeCode::Sale);
    ASSERT_TRUE(doc.ok());
    const int t = doc.tid();
    using P = modTax::BillTaxPosting;
    // Line 1: 250.00 at 4%; line 2: 180.40 at 12.5%; then freight and a 5% rebate on the bill.
    EXPECT_EQ(modTax::PostBillTax(BillSide::Sale, t, 1, {QStringLiteral("VAT 4%"), money("10"), true, false, money("4")}),
              P::Posted);
    // The name is given in small letters, yet the ledger line checked below reads "VAT 12.5%": the
    // description comes from the stored tax type and not from the caller. The amount is 180.40
    // times 12.5%, which is 22.55.
    EXPECT_EQ(modTax::PostBillTax(BillSide::Sale, t, 2,
                                  {QStringLiteral("vat 12.5%"), money("22.55"), true, false, money("12.5")}),
              P::Posted);
    // No line number means a tax on the whole bill, which goes to OtherTax; with a line number it
    // goes to Tax and the number is kept in SN.
    EXPECT_EQ(modTax::PostBillTax(BillSide::Sale, t, std::nullopt,
                                  {QStringLiteral("Freight"), money("40"), true, true, money("40")}),
              P::Posted);
    // A subtracted tax arrives with its amount already negative and its add flag false. Having no
    // sale ledger is no failure: the row is stored and the result is still Posted.
    EXPECT_EQ(modTax::PostBillTax(BillSide::Sale, t, std::nullopt,
                                  {QStringLiteral("Rebate"), money("-25.13"), false, false, money("5")}),
              P::Posted);
    ASSERT_TRUE(doc.commit());

    // The bill's id as text serves as the first column of the expected rows and takes the place of
    // the question mark in the ledger query below.
    const QString T = QString::number(t);
    // The value is stored in ten-thousandths like the amount, so the rate 12.5 reads 125000. Mode
    // holds the add flag.
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT T_ID, ID, Amount, SN, Mode, Fixed, \"Value\" FROM Tax ORDER BY rowid")),
              (QStringList{QStringList{T, QString::number(v4), raw("10.00"), "1", "1", "0", raw("4")}.join(u'|'),
                           QStringList{T, QString::number(v12), raw("22.55"), "2", "1", "0", raw("12.5")}.join(u'|')}));
    // SN is used for the order but left out of the columns, so the test fixes the sequence of the
    // bill taxes and not their numbers.
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT T_ID, ID, Amount, Mode, Fixed, \"Value\" FROM OtherTax ORDER BY SN")),
              (QStringList{QStringList{T, QString::number(fr), raw("40.00"), "1", "1", raw("40")}.join(u'|'),
                           QStringList{T, QString::number(rb), raw("-25.13"), "0", "0", raw("5")}.join(u'|')}));
    // Each tax with a sale ledger credits it; the rebate has none, so no line.
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Ledger_ID, Debit, Credit, Description FROM Ledger_detail"
                                          " WHERE T_ID = ? ORDER BY rowid")
                               .replace(u'?', T)),
              (QStringList{QStringLiteral("%1|0|%2|VAT 4%").arg(vatOut).arg(raw("10")),
                           QStringLiteral("%1|0|%2|VAT 12.5%").arg(vatOut).arg(raw("22.55")),
                           QStringLiteral("%1|0|%2|Freight").arg(freightIn).arg(raw("40"))}));

    // Read back per line, each line's taxes under it, with the tax's name.
    for (int sn : {1, 2}) {
        Recordset& rs = DataEnv().run(QStringLiteral("GetItemTaxDetail"), {t, sn});
        ASSERT_EQ(rs.RecordCount(), 1);
        EXPECT_EQ(rs.value(u"Name").toString(), sn == 1 ? QStringLiteral("VAT 4%") : QStringLiteral("VAT 12.5%"));
        EXPECT_EQ(rs.value(u"Amount").value<Currency>(), sn == 1 ? money("10") : money("22.55"));
    }
    // A line without taxes gives an empty result and not an error.
    EXPECT_EQ(DataEnv().run(QStringLiteral("GetItemTaxDetail"), {t, 3}).RecordCount(), 0);
}

TEST_F(TaxStoreTest, EachSidePostsItsOwnLedgerInItsOwnDirection)
{
    const int saleLedger = ledger(QStringLiteral("VAT Output"), QStringLiteral("Duties & Taxes"));
    const int purchaseLedger = ledger(QStringLiteral("VAT Input"), QStringLiteral("Duties & Taxes"));
    addTax(tax(QStringLiteral("VAT 5%"), 5, true, saleLedger, purchaseLedger));
    struct Case {
        BillSide side;
        int type;
        bool add;
        int ledger;
        bool credit;
    };
    // The side picks the ledger: sales and their returns use the sale ledger, purchases and theirs
    // the purchase ledger. An added tax is credited on a sale and on a purchase return, and
    // debited on the other two; subtracting turns the direction round. The quotation row shows
    // that the side passed in decides this for another transaction type as well.
    const Case cases[] = {
        {BillSide::Sale, TransTypeCode::Sale, true, saleLedger, true},
        {BillSide::Sale, TransTypeCode::Quotation, false, saleLedger, false},
        {BillSide::SaleReturn, TransTypeCode::SaleReturn, true, saleLedger, false},
        {BillSide::SaleReturn, TransTypeCode::SaleReturn, false, saleLedger, true},
        {BillSide::Purchase, TransTypeCode::Purchase, true, purchaseLedger, false},
        {BillSide::Purchase, TransTypeCode::Purchase, false, purchaseLedger, true},
        {BillSide::PurchaseReturn, TransTypeCode::PurchaseReturn, true, purchaseLedger, true},
        {BillSide::PurchaseReturn, TransTypeCode::PurchaseReturn, false, purchaseLedger, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << (c.add ? " add" : " subtract"));
        // A fresh transaction for the case, so that the queries by T_ID below find one tax row and
        // one ledger line.
        const int t = transaction(c.type);
        // A subtracted 5% on a line of 200.00 is stored as -10.00.
        const Currency amount = c.add ? money("10") : money("-10");
        ASSERT_EQ(modTax::PostBillTax(c.side, t, 1, {QStringLiteral("VAT 5%"), amount, c.add, false, money("5")}),
                  modTax::BillTaxPosting::Posted);
        const QString stored = QStringList{QString::number(amount.raw()), c.add ? "1" : "0", "0", raw("5")}.join(u'|');
        EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Amount, Mode, Fixed, \"Value\" FROM Tax WHERE T_ID = %1").arg(t)),
                  QStringList{stored});
        // The tax row keeps the sign but the ledger line does not. A subtracted purchase tax of
        // -10.00 is stored as -100000 in Tax, while the ledger gets debit 0 and credit 100000: the
        // sign has become the column.
        EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT Ledger_ID, Debit, Credit FROM Ledger_detail WHERE T_ID = %1").arg(t)),
                  QStringList{QStringLiteral("%1|%2|%3")
                                  .arg(c.ledger)
                                  .arg(c.credit ? QStringLiteral("0") : raw("10"))
                                  .arg(c.credit ? raw("10") : QStringLiteral("0"))});
    }
}

TEST_F(TaxStoreTest, ATaxRowThatCannotBeStoredLeavesNothingBehind)
{
    const int vatOut = ledger(QStringLiteral("VAT Output"), QStringLiteral("Duties & Taxes"));
    const int vat = addTax(tax(QStringLiteral("VAT 5%"), 5, true, vatOut));
    const int t = transaction(TransTypeCode::Sale);
    // A row that would post without trouble, so when it fails below the transaction id is to
    // blame.
    const BillTax row{QStringLiteral("VAT 5%"), money("10"), true, false, money("5")};
    using P = modTax::BillTaxPosting;

    // A name that no tax type has.
    EXPECT_EQ(modTax::PostBillTax(BillSide::Sale, t, 1, {QStringLiteral("VAT 6%"), money("10"), true, false, money("6")}),
              P::UnknownTax);
    EXPECT_EQ(modTax::ErrorText(), QStringLiteral("No tax type is named \"VAT 6%\"."));
    // A transaction that is not there.
    EXPECT_EQ(modTax::PostBillTax(BillSide::Sale, t + 1, 1, row), P::Failed);
    // Just the presence of a message is checked here, not its wording.
    EXPECT_FALSE(modTax::ErrorText().isEmpty());
    // A tax type id that names no tax type.
    EXPECT_FALSE(modTax::AddLineTax(t, 1, {vat + 1, money("1"), true, false, money("1")}));
    EXPECT_EQ(modTax::ErrorText(), QStringLiteral("No tax type has the id %1.").arg(vat + 1));
    EXPECT_FALSE(modTax::AddBillOtherTax(t, {vat + 1, money("1"), true, false, money("1")}));
    // Counts both tables over all bills, so a row stored under a wrong transaction would show up
    // too.
    EXPECT_EQ(allRows("Tax") + allRows("OtherTax"), 0);
    // From t upwards covers the real bill and the id t + 1 that does not exist, and leaves out the
    // line the ledger was opened with.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Ledger_detail WHERE T_ID >= ?"), {t}), 0);

    // Inside a bill save a failed row is the bill's to undo: nothing stays.
    {
        modTransaction::DocumentSave doc(QDate(2026, 5, 4), QDate(2026, 5, 4), TransTypeCode::Sale);
        // Asserted as Posted first; otherwise the empty tables after the rollback would prove
        // nothing.
        ASSERT_EQ(modTax::PostBillTax(BillSide::Sale, doc.tid(), 1, row), P::Posted);
        doc.rollback();
    }
    EXPECT_EQ(allRows("Tax"), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Ledger_detail WHERE Ledger_ID = ?"), {vatOut}), 1); // its opening line
}

// ------------------------------------------------------------ the tax form

TEST_F(TaxStoreTest, TheTaxFormChecksItsFieldsAndStoresWhatTheWindowsChose)
{
    const int vatOut = ledger(QStringLiteral("VAT Output"), QStringLiteral("Duties & Taxes"));
    struct Case {
        const char* name;
        const char* value;
        bool saved;
        const char* message;
        double stored;
    };
    // The order matters: "vat 5%" is a duplicate because the row before it was saved. An empty
    // name and a blank one give different messages. A thousands comma is accepted, a fifth decimal
    // is rounded (12.34567 to 12.3457), and 1e30 is read as a number but refused for its size.
    const Case cases[] = {
        {"", "5", false, "Enter Name", 0},
        {"   ", "5", false, "Invalid Name", 0},
        {"VAT 5%", "5", true, "Tax Added", 5},
        {"vat 5%", "4", false, "Duplicate Name", 0},
        {"Cess", "1,250.5", true, "Tax Added", 1250.5},
        {"Octroi", "abc", false, "Value takes figures only: \"abc\" is not a number.", 0},
        {"VAT 12.5%", "12.x5", false, "Value takes figures only: \"12.x5\" is not a number.", 0},
        {"Toll", "12.34567", true, "Tax Added", 12.3457},
        {"Huge", "1e30", false, "The value 1e30 is too large.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaxTypeForm f;
        f.name = QString::fromUtf8(c.name);
        f.value = QString::fromUtf8(c.value);
        f.ledgerSale = vatOut;
        f.ledgerPurchase = 32000; // no such ledger: stored as none
        const TaxTypeSaveResult r = SaveTaxTypeForm(f);
        EXPECT_EQ(r.saved, c.saved);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        if (c.saved) {
            // Reads the stored type back by the id in the result, so the check covers what reached
            // the table and not what the form held.
            const auto t = modTax::GetTaxType(r.id);
            ASSERT_TRUE(t);
            EXPECT_DOUBLE_EQ(t->value, c.stored);
            EXPECT_EQ(t->ledgerSale, vatOut);
            EXPECT_EQ(t->ledgerPurchase, -1);
        }
    }
    // VAT 5%, Cess and Toll; the six refused forms stored nothing.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TAXTYPE")), 3);

    // Changing: the id stays, another's name is refused.
    TaxTypeForm change;
    // Setting the id turns the save into a change of that row; the forms above left it unset and
    // were adds.
    change.id = modTax::GetTaxTypeId(QStringLiteral("Cess"));
    change.name = QStringLiteral("Cess");
    change.value = QStringLiteral("2");
    change.onItem = true;
    change.add = false;
    change.payable = true;
    // A change reports success with the same message as an add.
    EXPECT_EQ(SaveTaxTypeForm(change).message, kTaxAddedMessage);
    // Both ledgers were left unset and are stored as -1. The fixed flag was not set either and
    // comes out as 1, so the form's default differs from that of TaxTypeFields.
    EXPECT_EQ(rowsOf(db(), QStringLiteral("SELECT * FROM TAXTYPE WHERE Name = 'Cess'")),
              QStringList{QStringLiteral("%1|Cess|2|1|1|0|-1|-1|1").arg(*change.id)});
    // "Duplicate Entry" is the wording of UpdateTaxType, which shows that the form passes on the
    // message of the change and not that of the add.
    change.name = QStringLiteral("Toll");
    EXPECT_EQ(SaveTaxTypeForm(change).message, QStringLiteral("Duplicate Entry"));
}

} // namespace
} // namespace korvana::testing
