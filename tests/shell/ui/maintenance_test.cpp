// The company maintenance commands of the main window: Delete Data, Delete
// Data and Convert Balance to Opening, Backup, Restore and Delete Company.
#include "mainwindow_fixture.h"

#include "core/appstate.h"
#include "core/companyfiles.h"
#include "core/ui/filedialogs.h"
#include "core/ui/frm_select_company.h"
#include "platform/appfolder.h"
#include "platform/db/dataenvironment.h"
#include "posting/posting.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <algorithm>
#include <functional>

namespace korvana::testing {
namespace {

// Drives the main window's maintenance commands against a real company file and checks what the
// user is asked, what is left in the file and whether the program ends. A test posts ledgers,
// items and vouchers through the posting functions, takes a snapshot of rows or file hash, queues
// answers and a file dialog responder, then calls the menu handler and compares. Answers and
// responders must be in place before the handler runs, since it asks its questions within the
// call. Refused or failed commands are held to leaving the data unchanged. Amounts here are
// written as text and must parse, as the result is used unchecked.
Currency rupees(const char* text) { return *Currency::parse(QString::fromLatin1(text)); }

// A file that cannot be opened gives an empty array, which differs from the 32-byte hash of an
// empty file.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Adds to the shell fixture a company open in the main window, helpers that post entries and
// queries that return rows as text, so that the states before and after a command compare as plain
// lists.
class MaintenanceTest : public ShellTest {
protected:
    // The company is opened through the window, not only in the data layer, because the menu
    // handlers act on the company the window has open.
    void SetUp() override
    {
        ShellTest::SetUp();
        companyPath = makeCompany(QStringLiteral("Test.sdb"), QStringLiteral("Alpha Traders"));
        openInWindow(QStringLiteral("Test.sdb"));
    }

    // Posts through the engine, so the ledger also gets its opening entry, even with both amounts
    // left at zero; the tests on conversion rely on that entry. The check does not stop the test,
    // and the engine's own error text explains a failure.
    int ledger(const QString& name, const QString& group, Currency debit = {}, Currency credit = {})
    {
        LedgerFields f;
        f.name = name;
        f.name1 = name;
        f.debit = debit;
        f.credit = credit;
        const int id = modTransaction::AddLedgerWithOpening(f, group, QString());
        EXPECT_GT(id, 0) << modTransaction::ErrorText().toStdString();
        return id;
    }
    int item(const QString& name, const QString& group, Currency price, double opening)
    {
        // Makes the group only if no group has that name. Names are not unique here: a test adds a
        // second "General" on purpose, and this helper would not.
        if (value(QStringLiteral("SELECT count(*) FROM ItemGroup WHERE Name = ?"), {group}).toInt() == 0)
            modInventory::AddItemGroup(group);
        ItemFields f;
        f.name = name;
        f.unit = QStringLiteral("Kg");
        f.price = price;
        f.openingStock = opening;
        const int no = modTransaction::AddItemWithOpeningStock(f, group);
        EXPECT_GT(no, 0) << modTransaction::ErrorText().toStdString();
        return no;
    }
    // A voucher of two lines: `dr` debited and `cr` credited with `amount`.
    int voucher(int type, int dr, int cr, Currency amount, const QDate& date = QDate(2026, 5, 4))
    {
        // The rows below all carry the number of this document and count as saved once commit
        // succeeds. Each line fills one side and leaves the other at zero, so debits equal credits
        // and a voucher never unbalances the books.
        modTransaction::DocumentSave doc(date, date, type);
        EXPECT_TRUE(doc.ok());
        EXPECT_TRUE(modAccount::AddVoucherRow(QStringLiteral("v"), doc.tid(), amount, 1));
        EXPECT_TRUE(modAccount::AddLedgerEntry(dr, QString(), amount, Currency(), doc.tid()));
        EXPECT_TRUE(modAccount::AddLedgerEntry(cr, QString(), Currency(), amount, doc.tid()));
        EXPECT_TRUE(doc.commit());
        return doc.tid();
    }
    // Each ledger's balance over all its lines, as "id|raw ten-thousandths".
    QStringList balances()
    {
        // Ledgers with no lines are left out. A balance of 1365.95 comes back as 13659500, so the
        // comparison is between whole numbers, with no rounding.
        return rows(db(), QStringLiteral("SELECT Ledger_ID, sum(Debit) - sum(Credit) FROM Ledger_detail "
                                         "GROUP BY Ledger_ID HAVING count(*) > 0 ORDER BY Ledger_ID"));
    }
    // Each ledger's opening as its opening line states it.
    QStringList openings()
    {
        // Type 8 marks the ledger openings. The rows have the same form and order as those of
        // balances(), so the two lists can be compared directly.
        return rows(db(), QStringLiteral(R"(SELECT L.Ledger_ID, L.Debit - L.Credit FROM Ledger_detail L
                                            JOIN "Transaction" T ON T.T_ID = L.T_ID WHERE T.Trans_Type = 8
                                            ORDER BY L.Ledger_ID)"));
    }
    // Goods in less goods out for each item. IFNULL keeps an item without rows on one side from
    // turning the whole result Null, and rounding to 4 places removes the residue of floating
    // sums. Rice with 10 + 3.5 in and 20 out gives -6.5.
    QStringList stocks()
    {
        return rows(db(), QStringLiteral(R"(SELECT I.Item_No,
                    round(IFNULL((SELECT sum(PQuantity) FROM Production P WHERE P.Item_No = I.Item_No), 0)
                        - IFNULL((SELECT sum(PQuantity) FROM Consumption C WHERE C.Item_No = I.Item_No), 0), 4)
                    FROM Item I ORDER BY I.Item_No)"));
    }
    // Whole rows in rowid order from the tables that hold entries, so an altered value or a row
    // added or lost shows up. GenVar is not among them; a test that cares about settings compares
    // it apart.
    QStringList contents()
    {
        QStringList all;
        // Transaction is an SQL keyword and has to be quoted to serve as a table name.
        for (const char* t : {"\"Transaction\"", "Ledger_detail", "Voucher", "Production", "Consumption", "Ledger", "Item"})
            all << rows(db(), QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(t)));
        return all;
    }

    QString companyPath;
};

// Openings are types 8 (ledgers) and 13 (items); the test counts other entries by leaving those
// two out.
TEST_F(MaintenanceTest, DeleteDataKeepsTheOpeningEntries)
{
    const int debtor = ledger(QStringLiteral("Ravi Stores"), QStringLiteral("Sundry Debtors"), rupees("2500.50"));
    const int stockItem = item(QStringLiteral("Rice"), QStringLiteral("General"), rupees("40"), 12);
    // This receipt and the production entry after it are the two transactions that have to go.
    voucher(TransTypeCode::Receipt, 1, debtor, rupees("1000"));
    modTransaction::SaveProductionEntry(QDate(2026, 5, 5), QStringLiteral("Rice"), QStringLiteral("Kg"), QString(),
                                        rupees("40"), 3, rupees("120"), -1, 1);
    // Taken before the command, so the surviving rows are compared whole, with number and date,
    // not just counted.
    const QStringList openingRows = rows(db(), QStringLiteral(R"(SELECT * FROM "Transaction" WHERE Trans_Type IN (8, 13))"));
    const QStringList openingLines = openings();

    // Yes, then No at the posting engine's own question: nothing goes.
    messages->push(MsgAnswer::Yes);
    messages->push(MsgAnswer::No);
    window->mnuDeleteData_Click();
    // Both the receipt and the production entry are still there after the No.
    EXPECT_EQ(count(QStringLiteral(R"(SELECT count(*) FROM "Transaction" WHERE Trans_Type NOT IN (8, 13))")), 2);

    messages->push(MsgAnswer::Yes);
    messages->push(MsgAnswer::Yes);
    window->mnuDeleteData_Click();
    // The questions name the company; the end is said.
    EXPECT_EQ(messages->texts().mid(2),
              (QStringList{QStringLiteral("You want to delete Data?\n\nAlpha Traders (Test.sdb)"),
                           QStringLiteral("Do you want to delete all the data?\rIf deleted data can't be recovered."),
                           QStringLiteral("The data has been deleted; the opening balances and opening stock are kept.\n\n"
                                          "Alpha Traders (Test.sdb)")}));
    EXPECT_EQ(count(QStringLiteral(R"(SELECT count(*) FROM "Transaction" WHERE Trans_Type NOT IN (8, 13))")), 0);
    // With no type filter in this query, the openings must be all that is left.
    EXPECT_EQ(rows(db(), QStringLiteral(R"(SELECT * FROM "Transaction")")), openingRows);
    EXPECT_EQ(openings(), openingLines);
    // Rice had two rows in Production, the opening 12 and the produced 3; the opening one remains.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Production WHERE Item_No = ?"), {stockItem}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Voucher")), 0);
}

// Checks the conversion against figures worked out by hand and against the sums taken before it,
// over ledgers that end in debit, in credit and at zero, and items whose stock ends above and
// below zero.
TEST_F(MaintenanceTest, ConvertBalancesToOpeningCarriesEveryBalanceAndStock)
{
    const int capital = ledger(QStringLiteral("Owner Capital"), QStringLiteral("Capital Account"), {}, rupees("10500"));
    const int debtor = ledger(QStringLiteral("Ravi Stores"), QStringLiteral("Sundry Debtors"), rupees("2500.50"));
    const int creditor = ledger(QStringLiteral("Mehta & Sons"), QStringLiteral("Sundry Creditors"));
    const int equal = ledger(QStringLiteral("Settled Party"), QStringLiteral("Sundry Debtors"), rupees("500"));
    // Balances the openings: 2500.50 + 500 + 7499.50 in debit equals the capital of 10500 in
    // credit. Without it the check for a zero total would fail before the conversion starts.
    ASSERT_TRUE(modTransaction::SetLedgerOpeningEntry(1, rupees("7499.50"))); // cash
    voucher(TransTypeCode::Receipt, 1, debtor, rupees("1234.56"));
    voucher(TransTypeCode::Payment, creditor, 1, rupees("333.33"));
    voucher(TransTypeCode::Journal, debtor, 2, rupees("100.01"));
    voucher(TransTypeCode::Journal, 3, creditor, rupees("800"));
    voucher(TransTypeCode::Receipt, 1, equal, rupees("500"));
    // An item whose goods out exceed its goods in, one with Null columns, and
    // one in a second group that has the first group's name.
    const int rice = item(QStringLiteral("Rice"), QStringLiteral("General"), rupees("5"), 10);
    const int dal = item(QStringLiteral("Dal"), QStringLiteral("General"), rupees("80.25"), 2.25);
    // Null columns come from plain SQL because the helper fills the fields through ItemFields. The
    // conversion has to carry such an item without stopping.
    db().execute(QStringLiteral("UPDATE Item SET Packing = NULL, MRP = NULL, DescLabel = NULL, GP = NULL WHERE Item_No = ?"), {dal});
    // A second group with the same name. A conversion that looked groups up by name could put Oil
    // back in the first one.
    const int otherGeneral = modInventory::AddItemGroup(QStringLiteral("General"));
    const int oil = item(QStringLiteral("Oil"), QStringLiteral("General"), rupees("120"), 4);
    // The item was added by group name and is moved here by number, the one way to tell the two
    // groups apart.
    db().execute(QStringLiteral("UPDATE Item SET GroupID = ? WHERE Item_No = ?"), {otherGeneral, oil});
    // The updates above went past any open recordset; closing them all keeps later steps from
    // working on rows read before the change.
    DataEnv().closeAllRecordsets();
    ASSERT_TRUE(modTransaction::SaveProductionEntry(QDate(2026, 5, 6), QStringLiteral("Rice"), QStringLiteral("Kg"),
                                                    QString(), rupees("5"), 3.5, rupees("17.50"), -1, 1));
    // Takes out more than there is: 10 + 3.5 - 20 leaves -6.5, a negative stock the conversion
    // must carry as it is.
    ASSERT_TRUE(modTransaction::SaveConsumptionEntry(QDate(2026, 5, 7), QStringLiteral("Rice"), QStringLiteral("Kg"),
                                                     QString(), rupees("6"), 20, rupees("120"), 0, QStringLiteral("0"), 1));
    ASSERT_TRUE(modTransaction::SaveConsumptionEntry(QDate(2026, 5, 7), QStringLiteral("Oil"), QStringLiteral("Kg"),
                                                     QString(), rupees("130"), 1.125, rupees("146.25"), 0, QStringLiteral("0"), 2));

    // The snapshots must come after the last posting and before the command, as they are the
    // expected result.
    const QStringList before = balances();
    const QStringList stockBefore = stocks();
    // Checked first, so that a later imbalance can be put down to the conversion and not to the
    // figures of the test.
    ASSERT_EQ(value(QStringLiteral("SELECT sum(Debit) - sum(Credit) FROM Ledger_detail")).toLongLong(), 0);
    const QStringList groupsBefore = rows(db(), QStringLiteral("SELECT Item_No, GroupID FROM Item ORDER BY Item_No"));

    // One Yes is enough: this command does not put the posting engine's second question that
    // Delete Data does.
    messages->push(MsgAnswer::Yes);
    window->mnuCreateNewCompanyFromThisCompany_Click();
    EXPECT_EQ(messages->texts(),
              (QStringList{QStringLiteral("You want to delete Data?\n\nAlpha Traders (Test.sdb)"),
                           QStringLiteral("The balances and stocks have been converted to opening entries, and the other "
                                          "data deleted.\n\nAlpha Traders (Test.sdb)")}));

    // Vouchers, receipts and stock movements are gone; what is left are ledger openings (8) and
    // item openings (13).
    EXPECT_EQ(rows(db(), QStringLiteral(R"(SELECT DISTINCT Trans_Type FROM "Transaction" ORDER BY 1)")),
              (QStringList{QStringLiteral("8"), QStringLiteral("13")}));
    // Every ledger opens with its balance of before, to the paisa; the books balance.
    EXPECT_EQ(openings(), before);
    // The opening lines are now the only lines, so the sum over all lines must equal them. A
    // leftover line would show here though openings() matched.
    EXPECT_EQ(balances(), before);
    EXPECT_EQ(value(QStringLiteral("SELECT sum(Debit) - sum(Credit) FROM Ledger_detail")).toLongLong(), 0);
    // Reads the opening kept on the ledger row itself, while openings() reads it from the detail
    // lines; the conversion has to write both alike.
    auto openingOf = [&](int id) { return balanceText(value(QStringLiteral("SELECT Debit - Credit FROM Ledger WHERE Ledger_ID = ?"), {id})); };
    EXPECT_EQ(openingOf(capital), QStringLiteral("-10500.0000"));
    EXPECT_EQ(openingOf(debtor), QStringLiteral("1365.9500"));   // 2500.50 - 1234.56 + 100.01
    EXPECT_EQ(openingOf(creditor), QStringLiteral("-466.6700")); // 333.33 - 800
    // 500 - 500. The list comparison above also requires an opening line for this ledger, though
    // its amount is zero.
    EXPECT_EQ(openingOf(equal), QStringLiteral("0.0000"));
    EXPECT_EQ(openingOf(1), QStringLiteral("8900.7300"));       // 7499.50 + 1234.56 - 333.33 + 500
    // Every item opens with its stock of before, at its price; groups stay.
    EXPECT_EQ(stocks(), stockBefore);
    // These quantities are exact in binary (10 + 3.5 - 20 and, for Oil, 4 - 1.125 = 2.875), so no
    // tolerance beyond that of the macro is needed.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT OpeningStock FROM Item WHERE Item_No = ?"), {rice}).toDouble(), -6.5);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT PQuantity FROM Production WHERE Item_No = ?"), {oil}).toDouble(), 2.875);
    // -6.5 at the item's price of 5; the 6 at which Rice was consumed plays no part.
    EXPECT_EQ(balanceText(value(QStringLiteral("SELECT Amount FROM Production WHERE Item_No = ?"), {rice})),
              QStringLiteral("-32.5000"));
    EXPECT_EQ(rows(db(), QStringLiteral("SELECT Item_No, GroupID FROM Item ORDER BY Item_No")), groupsBefore);
    // The Null may stay or become zero, since either means no price; another value would have been
    // made up.
    EXPECT_TRUE(value(QStringLiteral("SELECT MRP FROM Item WHERE Item_No = ?"), {dal}).isNull() ||
                value(QStringLiteral("SELECT MRP FROM Item WHERE Item_No = ?"), {dal}).toLongLong() == 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Voucher")), 0);
}

// The conversion is all or nothing: one ledger that cannot be converted must also keep the others,
// and the items, from being changed.
TEST_F(MaintenanceTest, ConvertStopsAtTheFirstFailureAndChangesNothing)
{
    const int debtor = ledger(QStringLiteral("Ravi Stores"), QStringLiteral("Sundry Debtors"), rupees("250"));
    // Created without an amount but still with an opening entry, which is then deleted below to
    // make this ledger fail.
    const int broken = ledger(QStringLiteral("Lost Opening"), QStringLiteral("Sundry Debtors"));
    item(QStringLiteral("Rice"), QStringLiteral("General"), rupees("5"), 10);
    voucher(TransTypeCode::Receipt, 1, debtor, rupees("100"));
    // Gives the broken ledger a balance of 75.25, so there is something to carry that has nowhere
    // to go.
    voucher(TransTypeCode::Journal, broken, 2, rupees("75.25"));
    // The ledger's opening entry is gone (an old file, a crash): it cannot take its balance.
    db().execute(QStringLiteral(R"(DELETE FROM "Transaction" WHERE Trans_Type = 8 AND T_ID IN
                                   (SELECT T_ID FROM Ledger_detail WHERE Ledger_ID = ?))"), {broken});
    DataEnv().closeAllRecordsets();
    const QStringList before = contents();
    // Settings are outside contents(), so they get a snapshot of their own; the conversion must
    // not leave a trace there either.
    const QByteArray settingsBefore = rows(db(), QStringLiteral("SELECT * FROM GenVar ORDER BY rowid")).join(u'\n').toUtf8();

    messages->push(MsgAnswer::Yes);
    window->mnuCreateNewCompanyFromThisCompany_Click();
    // The first is the question answered Yes, the second the report of the failure. A message of
    // success would make three.
    ASSERT_EQ(messages->asked().size(), 2);
    const QString shown = messages->asked()[1].text;
    EXPECT_TRUE(shown.contains(QStringLiteral("\"Lost Opening\""))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Nothing was changed."))) << shown.toStdString();
    // Ravi Stores and Rice could have been converted, yet their rows must be as before too.
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(rows(db(), QStringLiteral("SELECT * FROM GenVar ORDER BY rowid")).join(u'\n').toUtf8(), settingsBefore);
}

// Balances no amount can hold never reach the engine's own "integer
// overflow": the conversion names the ledger and changes nothing.
TEST_F(MaintenanceTest, ConvertNamesALedgerWhoseBalanceNoAmountCanHold)
{
    // Amounts are kept as whole ten-thousandths, so this is 9,000,000,000,000,000,000, just below
    // the 64-bit limit of about 9.22 times 10 to the 18th.
    const int big = ledger(QStringLiteral("Huge Holdings"), QStringLiteral("Sundry Debtors"), rupees("900000000000000"));
    // A save refuses such a line now; a file of an earlier release may hold one.
    const int t = voucher(TransTypeCode::Journal, 1, 2, rupees("50000000000000"));
    // Moves the debit line from cash to the big ledger behind the engine's back. Its lines then
    // add up to 9.0 + 0.5 = 9.5 times 10 to the 18th, more than 64 bits can hold, though each line
    // fits by itself.
    DataEnv().Connection1().execute(QStringLiteral("UPDATE Ledger_detail SET Ledger_ID = ? WHERE T_ID = ? AND Ledger_ID = 1"),
                                    {big, t});
    DataEnv().closeAllRecordsets();
    const QStringList before = contents();
    messages->push(MsgAnswer::Yes);
    window->mnuCreateNewCompanyFromThisCompany_Click();
    ASSERT_EQ(messages->asked().size(), 2);
    EXPECT_EQ(messages->asked()[1].text,
              QStringLiteral("The balance of the ledger \"Huge Holdings\" is beyond the largest amount that can be kept. "
                             "Nothing was changed."));
    // The conversion must stop before its first lasting change, as with a missing opening entry.
    EXPECT_EQ(contents(), before);
}

// Goes through a cancelled backup, a completed one and one aimed at the open company itself, in
// that order; the message counts build on each other.
TEST_F(MaintenanceTest, BackupIsACompanyWithTheSameRows)
{
    const int debtor = ledger(QStringLiteral("Ravi Stores"), QStringLiteral("Sundry Debtors"), rupees("2500.50"));
    voucher(TransTypeCode::Receipt, 1, debtor, rupees("1234.56"));
    // The folder is made first, even when the dialog is then cancelled.
    QDir(AppFolder::backupDir()).removeRecursively();
    // Filled by the responder through a reference, so it has to outlive the responder's use in the
    // next call.
    QList<FileDialogRequest> asked;
    SetFileDialogResponder([&asked](const FileDialogRequest& r) {
        asked << r;
        // An empty path stands for a cancelled dialog.
        return QString();
    });
    window->mnuBackup_Click();
    EXPECT_TRUE(QFileInfo(AppFolder::backupDir()).isDir());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].title, QStringLiteral("Backup"));
    EXPECT_TRUE(asked[0].save);
    // The dialog starts in the backup folder, which is why that folder has to exist before the
    // dialog opens.
    EXPECT_EQ(asked[0].folder, AppFolder::backupDir());
    EXPECT_EQ(asked[0].defaultSuffix, QStringLiteral("sdb"));
    // Cancelling leaves the new folder without any file.
    EXPECT_TRUE(QDir(AppFolder::backupDir()).entryList(QDir::Files).isEmpty());

    const QString target = AppFolder::backupDir() + QStringLiteral("/year end.sdb");
    SetFileDialogResponder([&target](const FileDialogRequest&) { return target; });
    window->mnuBackup_Click();
    ASSERT_TRUE(QFileInfo(target).isFile());
    // It says where the copy went.
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("The backup of Alpha Traders was written to:\n") + target});
    // A connection of its own, opened read-only, so looking at the copy neither alters it nor
    // touches the open company.
    Connection copy(QStringLiteral("backup"));
    copy.open(target, Connection::Mode::ReadOnly);
    for (const char* t : {"\"Company\"", "GenVar", "\"Transaction\"", "Ledger", "Ledger_detail", "Voucher", "Item"}) {
        // Whole rows in rowid order, so a copy with the right number of rows but other values or
        // another order fails.
        const QString sql = QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(t));
        EXPECT_EQ(rows(copy, sql), rows(db(), sql)) << t;
    }
    // (Chosen for a restore once the test's own look at it is closed: a file
    // the program has open is never read at a user's word.)
    copy.close();
    // Gives the company name found in the file, which shows that the copy would be accepted as a
    // company.
    EXPECT_EQ(CheckCompanyDatabase(target), QStringLiteral("Alpha Traders"));

    // A backup over the company's own file would lose it: refused, in words
    // that say what the file is.
    const QByteArray own = fileHash(companyPath);
    SetFileDialogResponder([this](const FileDialogRequest&) { return companyPath; });
    window->mnuBackup_Click();
    // The first message is the one about the finished backup; the refusal is the second.
    ASSERT_EQ(messages->texts().size(), 2);
    EXPECT_TRUE(messages->texts().constLast().startsWith(
        QStringLiteral("No copy was made: \"Test.sdb\" is the company file open in this Korvana window")))
        << messages->texts().constLast().toStdString();
    EXPECT_EQ(fileHash(companyPath), own);
}

// A backup named over a file another program keeps locked (a report kept
// open in an office suite): refused in the program's real box in words
// saying so, never as a company file; that file and the open company's
// locks are left as they were.
TEST_F(MaintenanceTest, ABackupOverAFileAnotherProgramKeepsIsRefusedInTrueWords)
{
    const QString target = AppFolder::backupDir() + QStringLiteral("/locked.pdf");
    {
        // Closed at the end of this block, before the other program takes its lock on the file.
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 a report kept open");
    }
    // Holds the lock until the end of the test, so the file is still in use while the backup is
    // tried and the result read.
    const LockingProgram suite(target, "alone");
    SetFileDialogResponder([&target](const FileDialogRequest&) { return target; });
    // The scripted answers have to go, or they would take the message before a real box could
    // open.
    messages.reset(); // the program's real boxes
    RealMessageBoxes boxes;
    // Set up beforehand, because the menu call does not return until the box has been answered.
    boxes.answer(Qt::Key_Return);
    window->mnuBackup_Click();
    EXPECT_TRUE(boxes.allAnswered(15000));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("No copy was made: \"locked.pdf\" is not written over while another "
                                                      "program keeps \"locked.pdf\" in use. Close it in that program "
                                                      "first, or choose another file.")});
    // The old contents are unchanged, so the target was not emptied before the refusal.
    EXPECT_EQ(fileBytes(target), QByteArray("%PDF-1.4 a report kept open"));
    // A process loses its POSIX locks on a file as soon as it closes any descriptor of that file.
    // A check that opened and closed the company file would drop them unnoticed, so both the file
    // and its shared-memory file are looked at.
    EXPECT_TRUE(holdsPosixLock(::getpid(), companyPath));
    EXPECT_TRUE(holdsPosixLock(::getpid(), companyPath + QStringLiteral("-shm")));
}

// Two kinds of wrong file are tried in turn, bytes that are no database and a database without a
// company, and both must end in one message and an untouched company.
TEST_F(MaintenanceTest, RestoreOfAFileThatIsNoCompanyIsRefused)
{
    const int debtor = ledger(QStringLiteral("Ravi Stores"), QStringLiteral("Sundry Debtors"), rupees("10"));
    voucher(TransTypeCode::Receipt, 1, debtor, rupees("5"));
    const QString garbage = AppFolder::backupDir() + QStringLiteral("/garbage.sdb");
    // Closed by hand below, so that the bytes are on disk before the restore reads them.
    QFile g(garbage);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(QByteArray(8192, 'x'));
    g.close();
    // A database that holds no company is refused too.
    const QString empty = AppFolder::backupDir() + QStringLiteral("/empty.sdb");
    // A temporary connection that goes at the end of the statement and leaves the empty database
    // behind.
    Connection(QStringLiteral("empty")).create(empty);

    // The hash covers the file and contents() what the open connection reads; a restore that went
    // wrong could disturb either.
    const QByteArray before = fileHash(companyPath);
    const QStringList rowsBefore = contents();
    for (const QString& chosen : {garbage, empty}) {
        SCOPED_TRACE(chosen.toStdString());
        // Reset comes first because assigning alone would build the new object while the old one
        // still exists. Fresh messages also let each round count from zero.
        messages.reset();
        messages = std::make_unique<ScriptedMessages>();
        SetFileDialogResponder([&chosen](const FileDialogRequest& r) {
            EXPECT_EQ(r.title, QStringLiteral("Restore"));
            EXPECT_FALSE(r.save);
            return chosen;
        });
        window->mnuRestore_Click();
        ASSERT_EQ(messages->texts().size(), 1);
        EXPECT_TRUE(messages->texts()[0].contains(QStringLiteral("Nothing was restored"))) << messages->texts()[0].toStdString();
        // The file is named once, not again in the engine's own words.
        EXPECT_EQ(messages->texts()[0].count(QFileInfo(chosen).fileName()), 1) << messages->texts()[0].toStdString();
        // A finished restore ends the program; a refused one must not.
        EXPECT_TRUE(endCodes.isEmpty());
        EXPECT_EQ(fileHash(companyPath), before);
        ASSERT_TRUE(db().isOpen());
        EXPECT_EQ(contents(), rowsBefore);
    }
}

// The open company's own file, or its log, chosen to restore from: said
// what it is, never opened nor called a backup; nothing asked, the company
// stays open as it was.
TEST_F(MaintenanceTest, RestoreFromTheOpenCompanysOwnFilesSaysWhatTheyAre)
{
    const int debtor = ledger(QStringLiteral("Ravi Stores"), QStringLiteral("Sundry Debtors"), rupees("10"));
    voucher(TransTypeCode::Receipt, 1, debtor, rupees("5"));
    // Rows, not a file hash, are compared here: the log file is one of the choices, and what
    // matters is what the open company reads.
    const QStringList rowsBefore = contents();
    // Each chosen file with the opening words expected for it. The log is named as belonging to
    // its company file, not as an unknown file.
    const struct {
        QString chosen, told;
    } cases[] = {
        {companyPath, QStringLiteral("\"Test.sdb\" is the company file open in this Korvana window")},
        {companyPath + QStringLiteral("-wal"), QStringLiteral("\"Test.sdb-wal\" is the log of saves of the company file \"Test.sdb\"")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        messages.reset();
        messages = std::make_unique<ScriptedMessages>();
        SetFileDialogResponder([&c](const FileDialogRequest&) { return c.chosen; });
        window->mnuRestore_Click();
        ASSERT_EQ(messages->texts().size(), 1);
        EXPECT_TRUE(messages->texts()[0].startsWith(c.told)) << messages->texts()[0].toStdString();
        EXPECT_TRUE(messages->texts()[0].endsWith(QStringLiteral("Nothing was restored."))) << messages->texts()[0].toStdString();
        // Calling the company's own file a backup would suggest that there is a second copy.
        EXPECT_FALSE(messages->texts()[0].contains(QStringLiteral("backup"))) << messages->texts()[0].toStdString();
        EXPECT_TRUE(endCodes.isEmpty());
        ASSERT_TRUE(db().isOpen());
        EXPECT_EQ(contents(), rowsBefore);
    }
}

// The backup is made before a receipt is posted, so a restore that worked is known by the receipt
// being gone.
TEST_F(MaintenanceTest, RestoreReplacesTheCompanyFileAndEndsTheProgram)
{
    const int debtor = ledger(QStringLiteral("Ravi Stores"), QStringLiteral("Sundry Debtors"), rupees("10"));
    const QString saved = AppFolder::backupDir() + QStringLiteral("/before.sdb");
    BackupCompanyTo(saved);
    // What the backup holds, read from the open company while the two are still equal.
    const QStringList savedRows = rows(db(), QStringLiteral(R"(SELECT * FROM "Transaction" ORDER BY T_ID)"));
    // Exists in the company but not in the backup; this is the entry the question warns will be
    // lost.
    voucher(TransTypeCode::Receipt, 1, debtor, rupees("5"));
    // The path of the company file itself, opened again at the end to see what the restore put
    // there.
    const QString part = AppFolder::companyPath(QStringLiteral("Test.sdb"));

    SetFileDialogResponder([&saved](const FileDialogRequest&) { return saved; });
    messages->push(MsgAnswer::Yes);
    window->mnuRestore_Click();
    ASSERT_EQ(messages->texts().size(), 2);
    EXPECT_EQ(messages->texts()[0], QStringLiteral("Restore the backup \"before.sdb\" over the company \"Alpha Traders\"?\n"
                                                   "Everything entered in \"Alpha Traders\" since that backup was made will be lost."));
    // Enter alone must not overwrite the company.
    EXPECT_EQ(messages->asked()[0].defaultAnswer, MsgAnswer::No);
    EXPECT_EQ(messages->texts()[1], QStringLiteral("Restore has been Completed. \nPlease Run the Program Again"));
    // The program is told to end once, with code 0.
    EXPECT_EQ(endCodes, QList<int>{0});
    // The handler has finished with the file by now, so the check opens it afresh, read-only, as
    // the next start would find it.
    Connection restored(QStringLiteral("restored"));
    restored.open(part, Connection::Mode::ReadOnly);
    EXPECT_EQ(rows(restored, QStringLiteral(R"(SELECT * FROM "Transaction" ORDER BY T_ID)")), savedRows);
    // No half-written copy is left beside it.
    EXPECT_EQ(QDir(AppFolder::dataDir()).entryList({QStringLiteral("*.part*")}, QDir::Files | QDir::Hidden), QStringList());
}

// Follows a deletion to its end: the file, its row in the master database and the scheduler go,
// and the company list comes up with what is left.
TEST_F(MaintenanceTest, DeleteCompanyRemovesTheFileAndItsMasterRow)
{
    {
        // In a block of its own, so this connection is gone before the command needs the master
        // database. The rows hold file names without the ending.
        Connection master(QStringLiteral("master"));
        master.open(AppFolder::masterPath());
        master.execute(QStringLiteral(R"(INSERT INTO "Detail" ("Value") VALUES ('Other'), ('Test'))"));
    }
    // Gives the list shown afterwards something to hold, so that a missing Alpha Traders differs
    // from an empty list.
    makeCompany(QStringLiteral("Other.sdb"), QStringLiteral("Beta Traders"));
    // Loaded on purpose: without it the check that the scheduler is gone would pass for no reason.
    window->loadScheduler();
    ASSERT_TRUE(window->scheduler());

    SetFileDialogResponder([](const FileDialogRequest&) { return QString(); }); // the backup is cancelled
    messages->push(MsgAnswer::Yes);
    messages->push(MsgAnswer::Ok);
    messages->push(MsgAnswer::Yes);
    QStringList listed;
    // Must be set before the command, which opens the list modally and waits inside the call. The
    // handler copies the names and then rejects the dialog, or the call would not return.
    whenModal<frm_Select_Company>([&listed](frm_Select_Company* list) {
        auto* names = list->findChild<QListWidget*>(QStringLiteral("txtName"));
        for (int i = 0; i < names->count(); ++i)
            listed << names->item(i)->text();
        list->done(QDialog::Rejected);
    });
    window->mnuDeleteCompany_Click();
    EXPECT_EQ(messages->texts(), (QStringList{QStringLiteral("You want to delete company?\n\nAlpha Traders (Test.sdb)"),
                                              QStringLiteral("Please take the backup"),
                                              QStringLiteral("Last Warning.....\nDelete the Company ?\n\nAlpha Traders (Test.sdb)")}));
    // Cancelling the backup dialog did not stop the deletion; the Yes at the last warning decided
    // it.
    EXPECT_FALSE(QFileInfo::exists(companyPath));
    EXPECT_EQ(listed, QStringList{QStringLiteral("Beta Traders")});
    // The scheduler worked on the company that is gone, so it may not stay loaded.
    EXPECT_EQ(window->scheduler(), nullptr);
    Connection master(QStringLiteral("master"));
    master.open(AppFolder::masterPath(), Connection::Mode::ReadOnly);
    // The row 'Test' is gone and 'Other' has been kept, so the delete was limited to the company's
    // own row.
    EXPECT_EQ(rows(master, QStringLiteral(R"(SELECT "Value" FROM "Detail" ORDER BY rowid)")), QStringList{QStringLiteral("Other")});
}

// Both halves use the same company: the first must leave it open and whole, or the second has
// nothing to delete.
TEST_F(MaintenanceTest, DeleteCompanyWithoutAMasterRowOrAnswerNo)
{
    // No at the last warning: the file stays, the company stays open.
    SetFileDialogResponder([](const FileDialogRequest&) { return QString(); });
    messages->push(MsgAnswer::Yes);
    messages->push(MsgAnswer::Ok);
    messages->push(MsgAnswer::No);
    // No handler for the company list is set for this call, since after a No the list does not
    // come up.
    window->mnuDeleteCompany_Click();
    EXPECT_TRUE(QFileInfo::exists(companyPath));
    EXPECT_TRUE(db().isOpen());

    // A company without a Detail row is deleted all the same.
    messages->push(MsgAnswer::Yes);
    messages->push(MsgAnswer::Ok);
    messages->push(MsgAnswer::Yes);
    // This time the deletion goes through and the list opens, so it needs closing.
    whenModal<frm_Select_Company>([](frm_Select_Company* list) { list->done(QDialog::Rejected); });
    window->mnuDeleteCompany_Click();
    EXPECT_FALSE(QFileInfo::exists(companyPath));
    // Three messages for each of the two runs. A complaint about the missing master row would make
    // a seventh.
    EXPECT_EQ(messages->texts().size(), 6) << messages->texts().join(u'|').toStdString();
}

// A backup that was cancelled lets the deletion go on, but one that was tried and failed must stop
// it.
TEST_F(MaintenanceTest, DeleteCompanyStopsWhenTheBackupFails)
{
    // A backup chosen over the company's own file cannot be made.
    SetFileDialogResponder([this](const FileDialogRequest&) { return companyPath; });
    messages->push(MsgAnswer::Yes);
    messages->push(MsgAnswer::Ok);
    window->mnuDeleteCompany_Click();
    // The question, the request for a backup and the refusal. The last warning is never reached,
    // so no third answer is queued.
    ASSERT_EQ(messages->texts().size(), 3);
    EXPECT_TRUE(messages->texts()[2].contains(QStringLiteral("is the company file open in this Korvana window")));
    EXPECT_TRUE(QFileInfo::exists(companyPath));
    EXPECT_TRUE(db().isOpen());
}

// The failure comes late, after all three questions were answered, so this shows that the file is
// dealt with before the master row and that the company is usable again.
TEST_F(MaintenanceTest, DeleteCompanyThatCannotRemoveTheFileChangesNothing)
{
    {
        Connection master(QStringLiteral("master"));
        master.open(AppFolder::masterPath());
        master.execute(QStringLiteral(R"(INSERT INTO "Detail" ("Value") VALUES ('Test'))"));
    }
    // Its deleted name is taken: the file cannot be put aside.
    QFile taken(companyPath + QStringLiteral(".del"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    window->loadScheduler();
    SetFileDialogResponder([](const FileDialogRequest&) { return QString(); });
    messages->push(MsgAnswer::Yes);
    messages->push(MsgAnswer::Ok);
    messages->push(MsgAnswer::Yes);
    window->mnuDeleteCompany_Click();
    // The three questions of a normal deletion and then the report that it failed.
    ASSERT_EQ(messages->texts().size(), 4);
    EXPECT_TRUE(messages->texts()[3].contains(QStringLiteral("not deleted"))) << messages->texts()[3].toStdString();
    EXPECT_TRUE(QFileInfo::exists(companyPath));
    EXPECT_TRUE(db().isOpen());
    // A query that returns rows shows the connection really works, beyond saying that it is open.
    EXPECT_GT(count(QStringLiteral("SELECT count(*) FROM Ledger")), 0);
    // Loaded before the command and present after it, unlike after a deletion that succeeded.
    EXPECT_TRUE(window->scheduler());
    Connection master(QStringLiteral("master"));
    master.open(AppFolder::masterPath(), Connection::Mode::ReadOnly);
    // The row is still there, so the master database and the files agree.
    EXPECT_EQ(rows(master, QStringLiteral(R"(SELECT "Value" FROM "Detail")")), QStringList{QStringLiteral("Test")});
}

// A backup of another company asks first, naming both; No leaves the open
// company's file as it was, Yes puts the other company in its place.
TEST_F(MaintenanceTest, RestoreOfAnotherCompanysBackupAsksNamingBoth)
{
    // A whole company with another name; its file is copied into the backup folder to serve as the
    // chosen backup.
    const QString other = makeCompany(QStringLiteral("Other.sdb"), QStringLiteral("Beta Traders"));
    const QString backup = AppFolder::backupDir() + QStringLiteral("/beta.sdb");
    ASSERT_TRUE(QFile::copy(other, backup));
    SetFileDialogResponder([&backup](const FileDialogRequest&) { return backup; });
    const QString question = QStringLiteral("The backup \"beta.sdb\" is of the company \"Beta Traders\", not of the open "
                                            "company \"Alpha Traders\".\nReplace \"Alpha Traders\" with \"Beta Traders\"? "
                                            "Everything in \"Alpha Traders\" will be lost.");
    struct Case {
        MsgAnswer answer;
        bool replaced;
    } cases[] = {{MsgAnswer::No, false}, {MsgAnswer::Yes, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.replaced);
        // Taken anew in each round, just before the command.
        const QByteArray before = fileHash(companyPath);
        messages.reset(); // the old responder goes before the new one comes
        messages = std::make_unique<ScriptedMessages>();
        messages->push(k.answer);
        window->mnuRestore_Click();
        ASSERT_FALSE(messages->asked().isEmpty());
        EXPECT_EQ(messages->asked()[0].text, question);
        EXPECT_EQ(messages->asked()[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(messages->asked()[0].defaultAnswer, MsgAnswer::No);
        // Unchanged after No and changed after Yes, both checked by one comparison.
        EXPECT_EQ(fileHash(companyPath) == before, !k.replaced);
        // The list is not cleared between rounds: empty after the No, one entry after the Yes.
        EXPECT_EQ(endCodes.size(), k.replaced ? 1 : 0);
        EXPECT_EQ(db().isOpen(), !k.replaced);
    }
    // The file name is still that of the first company, but the company inside it is now Beta
    // Traders.
    Connection restored(QStringLiteral("restored"));
    restored.open(companyPath, Connection::Mode::ReadOnly);
    EXPECT_EQ(rows(restored, QStringLiteral(R"(SELECT Name FROM "Company")")), QStringList{QStringLiteral("Beta Traders")});
}

// Every question before data is deleted, overwritten or replaced has No as
// its default button, so Enter alone never destroys anything.
TEST_F(MaintenanceTest, EveryDestructiveQuestionDefaultsToNo)
{
    const int debtor = ledger(QStringLiteral("Ravi Stores"), QStringLiteral("Sundry Debtors"), rupees("10"));
    // Its number is needed for the question about deleting a single transaction.
    const int receipt = voucher(TransTypeCode::Receipt, 1, debtor, rupees("5"));
    const QString backup = AppFolder::backupDir() + QStringLiteral("/alpha.sdb");
    BackupCompanyTo(backup);
    // Tells the two dialogs apart: a save is cancelled, so Delete Company goes on without a
    // backup, while an open gets the backup file that Restore needs in order to ask.
    SetFileDialogResponder([&backup](const FileDialogRequest& r) { return r.save ? QString() : backup; });
    // One question to check, the command that leads to it and how many Yes answers come before it.
    // With 1, the command's first question is passed and its second one is looked at.
    struct Case {
        const char* question;
        std::function<void()> ask;
        int answeredYes; // questions answered Yes before it
    } cases[] = {
        {"You want to delete company?", [&] { window->mnuDeleteCompany_Click(); }, 0},
        {"Last Warning.....\nDelete the Company ?", [&] { window->mnuDeleteCompany_Click(); }, 1},
        {"You want to delete Data?", [&] { window->mnuDeleteData_Click(); }, 0},
        {"Do you want to delete all the data?\rIf deleted data can't be recovered.", [&] { window->mnuDeleteData_Click(); }, 1},
        {"You want to delete Data?", [&] { window->mnuCreateNewCompanyFromThisCompany_Click(); }, 0},
        {"Restore the backup \"alpha.sdb\" over the company \"Alpha Traders\"?\nEverything entered in \"Alpha Traders\" "
         "since that backup was made will be lost.",
         [&] { window->mnuRestore_Click(); }, 0},
        {"You want to delete transaction? ", [&] { modVoucher::ConfirmDeleteTransaction(receipt); }, 0},
    };
    // One snapshot serves all the cases, because each run ends with a No and so must leave the
    // data as it was.
    const QStringList before = contents();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.question);
        messages.reset();
        messages = std::make_unique<ScriptedMessages>(); // unanswered questions get No
        for (int i = 0; i < k.answeredYes; ++i)
            messages->push(MsgAnswer::Yes);
        k.ask();
        const auto asked = messages->asked(); // a question may go on to name the company
        // Searched for by its opening words, since other questions may come before it.
        auto it = std::find_if(asked.begin(), asked.end(),
                               [&](const MessageRequest& r) { return r.text.startsWith(QString::fromUtf8(k.question)); });
        // Stops here if the question was not asked, as the lines below read through the iterator.
        // The messages that did appear are printed.
        ASSERT_NE(it, asked.end()) << messages->texts().join(u'|').toStdString();
        EXPECT_EQ(it->buttons, MsgButtons::YesNo);
        EXPECT_EQ(it->defaultAnswer, MsgAnswer::No);
        // Checked after each case, so a command that acted in spite of the No is named by the
        // trace.
        EXPECT_EQ(contents(), before);
        EXPECT_TRUE(endCodes.isEmpty());
    }
}

} // namespace
} // namespace korvana::testing
