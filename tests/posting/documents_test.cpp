// Document saves are all or nothing: a failing writer, a failed modification,
// an outer save that rolls back, and a process killed in the middle of saving.
#include "crash_writer_client.h"
#include "posting_fixture.h"

#include "core/commands.h"
#include "core/companyfiles.h"
#include "core/companyload.h"
#include "platform/db/saveguard.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace korvana;
using namespace korvana::testing;

class Documents : public PostingTest {
protected:
    // A sale of two item lines; `poison` names a line description that the
    // database refuses (see the trigger), to fail the save at that point.
    bool writeSale(modTransaction::DocumentSave& doc, int party, int rice, const QString& lastLine = QStringLiteral("sales"))
    {
        const int t = doc.tid();
        return t > 0 && modAccount::AddVoucherRow(QStringLiteral("bill"), t, Currency::fromRupees(200), 1) &&
               modInventory::AddConsumptionLine(rice, QStringLiteral("Kg"), {}, t, Currency::fromRupees(10), 10,
                                                Currency::fromRupees(100), 0, 0, 1) &&
               modInventory::AddConsumptionLine(rice, QStringLiteral("Kg"), {}, t, Currency::fromRupees(10), 10,
                                                Currency::fromRupees(100), 0, 0, 2) &&
               modAccount::AddLedgerEntry(party, QStringLiteral("party"), Currency::fromRupees(200), {}, t) &&
               modAccount::AddLedgerEntry(2, lastLine, {}, Currency::fromRupees(200), t);
    }
};

TEST_F(Documents, AWriterFailingHalfwayLeavesNoRowOfTheDocument)
{
    const int party = ledger(QStringLiteral("Party")), rice = item(QStringLiteral("Rice"));
    db().execute(QStringLiteral("CREATE TRIGGER boom BEFORE INSERT ON Ledger_detail WHEN NEW.Description = 'boom' "
                                "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    int failedTid = 0;
    {
        modTransaction::DocumentSave doc(QDate(2026, 5, 1), QDate(2026, 5, 1), TransTypeCode::Sale);
        failedTid = doc.tid();
        EXPECT_FALSE(writeSale(doc, party, rice, QStringLiteral("boom")));
        EXPECT_GT(rowsOfDocument(failedTid), 0); // written so far, not yet kept
    }
    EXPECT_EQ(rowsOfDocument(failedTid), 0);
    // A stock line for an item that is gone fails the same way.
    {
        modTransaction::DocumentSave doc(QDate(2026, 5, 1), QDate(2026, 5, 1), TransTypeCode::Sale);
        EXPECT_EQ(doc.tid(), failedTid); // nothing of the first attempt holds its id
        EXPECT_TRUE(modAccount::AddVoucherRow(QStringLiteral("bill"), doc.tid(), Currency::fromRupees(5), 1));
        EXPECT_FALSE(modInventory::AddConsumptionLine(9999, QStringLiteral("Kg"), {}, doc.tid(), {}, 1, {}, 0, 0, 1));
        doc.rollback();
        EXPECT_FALSE(doc.commit());
    }
    EXPECT_EQ(rowsOfDocument(failedTid), 0);

    modTransaction::DocumentSave doc(QDate(2026, 5, 1), QDate(2026, 5, 1), TransTypeCode::Sale);
    ASSERT_TRUE(writeSale(doc, party, rice));
    ASSERT_TRUE(doc.commit());
    EXPECT_EQ(rowsOfDocument(doc.tid()), 6);
}

TEST_F(Documents, AModificationCommitsOnlyWhenTheOldDocumentGoesToo)
{
    const int party = ledger(QStringLiteral("Party")), rice = item(QStringLiteral("Rice"));
    modTransaction::DocumentSave first(QDate(2026, 5, 1), QDate(2026, 5, 1), TransTypeCode::Sale);
    ASSERT_TRUE(writeSale(first, party, rice));
    ASSERT_TRUE(first.commit());
    const int old = first.tid();

    db().execute(QStringLiteral(R"(CREATE TRIGGER keep BEFORE DELETE ON "Transaction" BEGIN SELECT RAISE(ABORT, 'kept'); END)"));
    int attempt = 0;
    {
        modTransaction::DocumentSave edit(QDate(2026, 5, 2), QDate(2026, 5, 2), TransTypeCode::Sale, old);
        attempt = edit.tid();
        ASSERT_TRUE(writeSale(edit, party, rice));
        EXPECT_FALSE(edit.commit());
        EXPECT_FALSE(modTransaction::ErrorText().isEmpty());
    }
    EXPECT_EQ(rowsOfDocument(old), 6);
    EXPECT_EQ(rowsOfDocument(attempt), 0);

    db().execute(QStringLiteral("DROP TRIGGER keep"));
    modTransaction::DocumentSave edit(QDate(2026, 5, 2), QDate(2026, 5, 2), TransTypeCode::Sale, old);
    ASSERT_TRUE(writeSale(edit, party, rice));
    ASSERT_TRUE(edit.commit());
    EXPECT_EQ(rowsOfDocument(old), 0);
    EXPECT_EQ(rowsOfDocument(edit.tid()), 6);
}

TEST_F(Documents, ADocumentInsideALargerSaveGoesWhenThatSaveRollsBack)
{
    const int party = ledger(QStringLiteral("Party")), rice = item(QStringLiteral("Rice"));
    const qint64 before = allRows("\"Transaction\"");
    {
        SaveGuard outer(db());
        modTransaction::DocumentSave doc(QDate(2026, 5, 1), QDate(2026, 5, 1), TransTypeCode::Sale);
        ASSERT_TRUE(writeSale(doc, party, rice));
        ASSERT_TRUE(doc.commit()); // a savepoint of the outer save
        ASSERT_EQ(modTransaction::SaveProductionEntry(QDate(2026, 5, 1), QStringLiteral("Rice"), QStringLiteral("Kg"), {},
                                                      Currency::fromRupees(1), 1, Currency::fromRupees(1), 0, 1),
                  true);
    } // dropped without commit
    EXPECT_EQ(allRows("\"Transaction\""), before);
    EXPECT_EQ(allRows("Voucher"), 0);
    EXPECT_EQ(allRows("Consumption"), 0);
}

TEST_F(Documents, CommandsAddToTheCoreWithoutClashing)
{
    DataEnvironment env;
    AddCoreCommands(env);
    EXPECT_NO_THROW(AddPostingCommands(env));
    EXPECT_TRUE(env.hasCommand(QStringLiteral("GetItemUnits")));
    EXPECT_TRUE(env.hasCommand(QStringLiteral("CountLockedInTransaction")));
}

// The company opens while its whole-file check is still reading the file,
// and a document saved at once is kept without waiting for the check (which
// holds the file as a reader all along, without an answer); the document
// stays in the log until the check has answered that the file is sound.
TEST_F(Documents, ADocumentSavedWhileTheFileIsStillBeingCheckedIsKeptAtOnce)
{
    const int party = ledger(QStringLiteral("Party")), rice = item(QStringLiteral("Rice"));
    db().execute(QStringLiteral(R"(INSERT INTO "Company" (Name, CompanyAlias, BooksFrom) VALUES ('Test', 'Test', '2026-04-01'))"));
    DataEnv().closeCompany();
    auto bytes = [this] {
        QFile f(companyPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    Connection::holdBackgroundChecksForTests(true);
    struct Release {
        ~Release() { Connection::holdBackgroundChecksForTests(false); }
    } release;
    try {
        OpenCompany(QStringLiteral("Test.sdb"));
    } catch (const CompanyOpenError& e) {
        FAIL() << e.text().toStdString();
    }
    EXPECT_EQ(db().checkAnswer(), Connection::CheckAnswer::Running);
    int tid = 0;
    {
        modTransaction::DocumentSave doc(QDate(2026, 5, 1), QDate(2026, 5, 1), TransTypeCode::Sale);
        ASSERT_TRUE(writeSale(doc, party, rice));
        ASSERT_TRUE(doc.commit()) << modTransaction::ErrorText().toStdString();
        tid = doc.tid();
    }
    EXPECT_EQ(db().checkAnswer(), Connection::CheckAnswer::Running);
    EXPECT_EQ(rowsOfDocument(tid), 6);
    EXPECT_EQ(bytes(), before);

    Connection::holdBackgroundChecksForTests(false);
    EXPECT_NO_THROW(db().awaitIntact());
    EXPECT_EQ(db().checkAnswer(), Connection::CheckAnswer::Sound);
    DataEnv().closeCompany();
    EXPECT_FALSE(QFileInfo::exists(companyPath + QStringLiteral("-wal")));
    EXPECT_NE(bytes(), before);
    DataEnv().openCompany(companyPath);
    EXPECT_EQ(rowsOfDocument(tid), 6);
}


// A writer killed at random moments never leaves half a document nor loses
// a save it confirmed, and the file stays sound: killed in a save whose pages
// move from the log into the file, in one whose pages the unanswered check
// keeps in the log, while the whole file's check reads it, in the middle of a
// backup (whose copy is whole or not there at all), and while the company
// opens, is checked and closes with its log moving into the file, and while
// a log grown large moves into the file; the lock file the killed copy left
// kept after every other kill and removed after the rest.
// KORVANA_CRASH_RUNS sets the kills of each way (6 by default).
TEST_F(Documents, KilledWhileSavingLeavesOnlyWholeDocuments)
{
    const int party = ledger(QStringLiteral("Party")), rice = item(QStringLiteral("Rice"));
    DataEnv().closeCompany();
    const QString backup = folder->path() + QStringLiteral("/Backup/crash.sdb");
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator rng(seed);
    SCOPED_TRACE(seed);
    const int runs =
        qEnvironmentVariableIsSet("KORVANA_CRASH_RUNS") ? std::max(1, qEnvironmentVariableIntValue("KORVANA_CRASH_RUNS")) : 6;
    const auto wholeSales = &Documents::wholeCrashSales;
    qint64 saved = 0;
    int kills = 0, lost = 0;
    for (const char* way : {"save", "unchecked", "checking", "backup", "closing", "checkpoint"}) {
        SCOPED_TRACE(way);
        int killed = 0, confirmed = 0;
        for (int run = 0; run < runs; ++run) {
            Writer w({companyPath, QString::number(rice), QString::number(party), QString::fromLatin1(way), backup});
            ASSERT_EQ(w.waitFor("saved"), 1) << w.p.readAllStandardError().constData();
            QThread::msleep(rng.bounded(1, qstrcmp(way, "checkpoint") == 0 ? 500 : 80)); // a move comes every few saves
            killed += w.kill() ? 1 : 0;
            confirmed += w.confirmed;
            // Every other crash's lock file goes too: the file and its log alone tell.
            if (run % 2 == 1)
                QFile::remove(placeOf(companyPath).lockFile());
        }
        EXPECT_EQ(killed, runs);
        if (qstrcmp(way, "unchecked") == 0) // the sales are in the log alone
            EXPECT_GT(QFileInfo(companyPath + QStringLiteral("-wal")).size(), 32);

        DataEnv().openCompany(companyPath);
        const qint64 sales = wholeSales();
        // Every confirmed save is there; of each run at most one more, whose
        // commit the kill met before the writer could say so.
        EXPECT_GE(sales, saved + confirmed);
        EXPECT_LE(sales, saved + confirmed + runs);
        lost += int(std::max<qint64>(0, saved + confirmed - sales));
        kills += killed;
        saved = sales;
        DataEnv().closeCompany();
    }
    std::printf("crash figures: %d kills, %lld documents, %d confirmed saves lost\n", kills, saved, lost);
    // The last backup the writer finished is whole, needing nothing beside it.
    ASSERT_TRUE(QFileInfo::exists(backup));
    EXPECT_FALSE(QFileInfo::exists(backup + QStringLiteral("-wal")));
    DataEnv().openCompany(backup);
    EXPECT_GE(wholeSales(), 1);
}

// Two copies of the program. The first opens the company and holds the
// engine's lock on its file all along, the company list it shows included;
// the second lists the companies, opens, closes, backs up and restores
// another company and tries to open the first's: none of it takes the first
// copy's log from under it. The first then saves documents and is killed:
// every one it confirmed is in the file.
TEST_F(Documents, WhatASecondCopyDoesLeavesTheFirstCopysLogInPlace)
{
    const int party = ledger(QStringLiteral("Party")), rice = item(QStringLiteral("Rice"));
    db().execute(QStringLiteral(R"(INSERT INTO "Company" (Name, CompanyAlias, BooksFrom) VALUES ('Test', 'Test', '2026-04-01'))"));
    DataEnv().closeCompany();
    const QString other = folder->newCompanyFile(QStringLiteral("Other.sdb"));
    const QString otherBackup = folder->path() + QStringLiteral("/Backup/Other.sdb");

    Writer first({companyPath, QString::number(rice), QString::number(party), QStringLiteral("hold")}, folder->path());
    ASSERT_EQ(first.waitFor("open"), 2) << first.p.readAllStandardError().constData(); // it listed both companies
    EXPECT_TRUE(holdsPosixLock(first.p.processId(), companyPath));

    ListCompanies();
    DataEnv().openCompany(other);
    BackupCompanyTo(otherBackup);
    DataEnv().closeCompany();
    RestoreCompanyFile(otherBackup, QStringLiteral("Other.sdb"));
    EXPECT_THROW(DataEnv().openCompany(companyPath), CompanyInUseError);
    ListCompanies();
    CopyCompanyDatabase(companyPath, folder->path() + QStringLiteral("/Backup/Test copy.sdb"));
    EXPECT_TRUE(holdsPosixLock(first.p.processId(), companyPath));
    EXPECT_TRUE(QFileInfo::exists(companyPath + QStringLiteral("-wal")));

    const int n = 20;
    first.p.write(QByteArray::number(n) + '\n');
    ASSERT_EQ(first.waitFor("saved " + QByteArray::number(n)), n);
    EXPECT_TRUE(first.kill());
    EXPECT_EQ(first.confirmed, n);

    DataEnv().openCompany(companyPath);
    EXPECT_EQ(count(QStringLiteral(R"(SELECT count(*) FROM "Transaction" WHERE Trans_Type = 1)")), n);
    EXPECT_EQ(value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// One company file has one holder, whatever name reaches it: a link to the
// file (either way round), a hard link, a dotted path. While a first copy of
// the program holds it by one name, a second copy reaching it by another is
// refused work on it, and refused a restore over it, a backup written over it
// and its deletion; the first copy's confirmed saves are all in the file
// after it is killed. A file with two names on disk is not opened for work at
// all once the first copy is gone: under each name the engine would keep a
// log of its own.
TEST_F(Documents, OneCompanyFileHasOneHolderWhateverNameReachesIt)
{
    const int party = ledger(QStringLiteral("Party")), rice = item(QStringLiteral("Rice"));
    db().execute(QStringLiteral(R"(INSERT INTO "Company" (Name, CompanyAlias, BooksFrom) VALUES ('Test', 'Test', '2026-04-01'))"));
    DataEnv().closeCompany();
    const QString data = QFileInfo(companyPath).absolutePath();
    const QString other = folder->newCompanyFile(QStringLiteral("Other.sdb"));
    const QString otherBackup = folder->path() + QStringLiteral("/Backup/Other.sdb");
    CopyCompanyDatabase(other, otherBackup);
    auto sales = [this] { return count(QStringLiteral(R"(SELECT count(*) FROM "Transaction" WHERE Trans_Type = 1)")); };

    struct Names {
        const char* what;
        QString held;    // the name the first copy opens
        QStringList others; // the names the second copy tries
        std::function<void()> make, unmake;
    };
    const QString link = data + QStringLiteral("/Linked.sdb"), hard = data + QStringLiteral("/Hard.sdb");
    const QString dotted = data + QStringLiteral("/../Data/./Test.sdb");
    const std::vector<Names> ways{
        {"the first copy holds a link to the file", link, {companyPath, dotted},
         [&] { ASSERT_TRUE(QFile::link(companyPath, link)); }, [&] { QFile::remove(link); }},
        {"the first copy holds the file a link reaches", companyPath, {link, dotted},
         [&] { ASSERT_TRUE(QFile::link(companyPath, link)); }, [&] { QFile::remove(link); }},
        {"a hard link made while the first copy holds the file", companyPath, {hard, dotted}, [] {}, [&] { QFile::remove(hard); }},
    };
    qint64 saved = 0;
    for (const Names& w : ways) {
        SCOPED_TRACE(w.what);
        w.make();
        Writer first({w.held, QString::number(rice), QString::number(party), QStringLiteral("hold")}, folder->path());
        ASSERT_GE(first.waitFor("open"), 2) << first.p.readAllStandardError().constData();
        if (w.others.contains(hard))
            ASSERT_EQ(::link(QFile::encodeName(companyPath).constData(), QFile::encodeName(hard).constData()), 0);
        const QByteArray logBefore = fileBytes(companyPath + QStringLiteral("-wal"));
        for (const QString& name : w.others) {
            SCOPED_TRACE(name.toStdString());
            const QString file = QFileInfo(name).fileName();
            EXPECT_THROW(DataEnv().openCompany(name), DbError);
            EXPECT_FALSE(DataEnv().Connection1().isOpen());
            if (name == dotted)
                continue; // the rest name files of the Data folder
            EXPECT_THROW(RestoreCompanyFile(otherBackup, file), CompanyFileError);
            EXPECT_THROW(DeleteCompanyFile(file), CompanyFileError);
            DataEnv().openCompany(other);
            EXPECT_THROW(BackupCompanyTo(name), CompanyFileError);
            DataEnv().closeCompany();
            EXPECT_THROW(CopyCompanyDatabase(other, name), CompanyFileError);
            EXPECT_TRUE(QFileInfo::exists(name));
        }
        EXPECT_EQ(fileBytes(companyPath + QStringLiteral("-wal")), logBefore);

        const int n = 15;
        first.p.write(QByteArray::number(n) + '\n');
        ASSERT_EQ(first.waitFor("saved " + QByteArray::number(n)), n) << first.p.readAllStandardError().constData();
        EXPECT_TRUE(first.kill());
        saved += first.confirmed;
        if (w.others.contains(hard)) {
            // With the first copy gone, the file is still refused for work,
            // saying why and what to do, until it has one name again.
            try {
                DataEnv().openCompany(companyPath);
                ADD_FAILURE() << "opened for work with two names";
            } catch (const DbError& e) {
                EXPECT_TRUE(e.text().contains(QStringLiteral("hard link"))) << e.text().toStdString();
            }
        }
        w.unmake();
        DataEnv().openCompany(companyPath);
        EXPECT_EQ(sales(), saved);
        EXPECT_EQ(value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        DataEnv().closeCompany();
        EXPECT_FALSE(QFileInfo::exists(hard + QStringLiteral("-wal")));
    }
}

// The disk fills in the middle of a sale: the engine undoes the save by
// itself, every later write of that save fails too (none is committed on its
// own), the save says why, and the books are as before.
TEST_F(Documents, AFullDiskDuringASaveCommitsNothingAndSaysSo)
{
    const int party = ledger(QStringLiteral("Party")), rice = item(QStringLiteral("Rice"));
    const qint64 transactions = allRows("\"Transaction\""), lines = allRows("Ledger_detail");
    db().execute(QStringLiteral("PRAGMA max_page_count = %1").arg(count(QStringLiteral("PRAGMA page_count"))));
    const QString longText(240, u'w'); // each line fills the free room of the pages faster
    {
        modTransaction::DocumentSave doc(QDate(2026, 5, 1), QDate(2026, 5, 1), TransTypeCode::Journal);
        ASSERT_TRUE(doc.ok());
        int written = 0;
        while (written < 5000 && modAccount::AddLedgerEntry(party, longText, Currency::fromRupees(1), {}, doc.tid()))
            ++written;
        ASSERT_LT(written, 5000) << "the disk never filled";
        EXPECT_TRUE(modAccount::ErrorText().startsWith(kDiskFullText)) << modAccount::ErrorText().toStdString();
        // Whatever the save goes on to write fails as well, with the cause.
        EXPECT_FALSE(modAccount::AddLedgerEntry(2, QStringLiteral("x"), {}, Currency::fromRupees(1), doc.tid()));
        EXPECT_TRUE(modAccount::ErrorText().contains(QStringLiteral("undid the change"))) << modAccount::ErrorText().toStdString();
        EXPECT_FALSE(modInventory::AddConsumptionLine(rice, QStringLiteral("Kg"), {}, doc.tid(), Currency::fromRupees(1), 1,
                                                      Currency::fromRupees(1), 0, 0, 1));
        EXPECT_FALSE(doc.commit());
        EXPECT_TRUE(modTransaction::ErrorText().contains(kDiskFullText)) << modTransaction::ErrorText().toStdString();
    }
    EXPECT_EQ(allRows("\"Transaction\""), transactions);
    EXPECT_EQ(allRows("Ledger_detail"), lines);
    EXPECT_EQ(allRows("Consumption"), 0);
    // With room again the next save goes through.
    db().execute(QStringLiteral("PRAGMA max_page_count = 1073741823"));
    voucher(TransTypeCode::Receipt, 1, 1, party);
    EXPECT_EQ(allRows("\"Transaction\""), transactions + 1);
}

// Bad input is refused where it enters, with a clear text and nothing saved.
TEST_F(Documents, EachBadInputIsRefusedWithNothingSaved)
{
    const int party = ledger(QStringLiteral("Party")), rice = item(QStringLiteral("Rice"));
    const int opened = ledger(QStringLiteral("Opened"));
    db().execute(QStringLiteral("INSERT INTO TAXTYPE (ID, Name) VALUES (1, 'VAT')"));
    // A ledger whose lines already come near the largest amount.
    voucher(TransTypeCode::Journal, 1, 1, opened, QDate(2026, 5, 2), money("900000000000000"));
    const int sale = voucher(TransTypeCode::Sale, 1, 1, party);
    refresh();
    // Every row a refused input could have touched.
    auto books = [] {
        QStringList all;
        for (const char* t : {"\"Transaction\"", "Voucher", "Ledger", "Ledger_detail", "Group1", "Item", "ItemGroup",
                              "SaleType", "PurchaseType", "Production", "Consumption", "Tax", "OtherTax"})
            all << rowsOf(db(), QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(t)));
        return all;
    };
    auto blank = [](const char* name) {
        LedgerFields f;
        f.name = QString::fromUtf8(name);
        f.name1 = QStringLiteral("Look-up");
        return f;
    };
    auto blankItem = [](const char* name) {
        ItemFields f;
        f.name = QString::fromUtf8(name);
        f.unit = QStringLiteral("Kg");
        return f;
    };
    struct Case {
        const char* what;
        std::function<bool()> refused; // true when the input was refused
        std::function<QString()> says;
        const char* text;
    };
    // A row any writer might store, refused by the database: its text kept.
    auto refusedBy = [](const QString& sql, int tId) {
        try {
            db().execute(sql, {tId});
        } catch (const DbError& e) {
            modTransaction::ErrorText() = e.text();
            return true;
        }
        return false;
    };
    const auto engine = [] { return modTransaction::ErrorText(); };
    const auto accounts = [] { return modAccount::ErrorText(); };
    const auto inventory = [] { return modInventory::ErrorText(); };
    const Case cases[] = {
        {"a blank ledger name", [&] { return modTransaction::AddLedgerWithOpening(blank("   "), QStringLiteral("Sundry Debtors"), {}) == -1; },
         engine, "The ledger name cannot be blank"},
        {"a blank look-up name", [&] {
             LedgerFields f = blank("Named");
             f.name1 = QStringLiteral(" ");
             return modAccount::AddLedgerRecord(f, 1, -1) == -1;
         }, accounts, "The ledger's look-up name cannot be blank"},
        {"a ledger renamed to blanks", [&] { return !modTransaction::UpdateLedgerWithOpening(party, blank(""), QStringLiteral("Sundry Debtors"), {}); },
         engine, "The ledger name cannot be blank"},
        {"a blank group", [&] { return modTransaction::AddAccountGroup(QStringLiteral("\t "), {}, 1, 1) == -1; }, engine,
         "The group name cannot be blank"},
        {"a group renamed to blanks", [&] { return !modTransaction::UpdateAccountGroup(3, QString(), {}, 0, 1); }, engine,
         "The group name cannot be blank"},
        {"a blank item", [&] { return modTransaction::AddItemWithOpeningStock(blankItem("  "), QStringLiteral("General")) == -1; },
         engine, "The item name cannot be blank"},
        {"an item renamed to blanks", [&] { return !modInventory::UpdateItemRecord(rice, 1, blankItem(" ")); }, inventory,
         "The item name cannot be blank"},
        {"a blank item group", [&] { return modInventory::AddItemGroup(QStringLiteral(" ")) == -1; }, inventory,
         "The item group name cannot be blank"},
        {"a blank sale type", [&] { return modTransaction::AddSaleType(QStringLiteral(" "), {}) == -1; }, engine,
         "The sale type name cannot be blank"},
        {"a purchase type renamed to blanks", [&] { return !modTransaction::UpdatePurchaseType(1, QStringLiteral(""), {}); },
         engine, "The purchase type name cannot be blank"},
        {"a line of a ledger that does not exist", [&] { return !modAccount::AddLedgerEntry(4321, {}, Currency::fromRupees(1), {}, sale); },
         accounts, "There is no ledger numbered 4321"},
        {"an opening line moved to a ledger that does not exist", [&] {
             const int t = value(QStringLiteral("SELECT T_ID FROM Ledger_detail WHERE Ledger_ID = ? ORDER BY rowid LIMIT 1"), {party}).toInt();
             return !modAccount::UpdateLedgerEntryByTransaction(4321, {}, {}, {}, t);
         }, accounts, "There is no ledger numbered 4321"},
        {"a stock line of an item that does not exist", [&] {
             return !modInventory::AddConsumptionLine(4321, {}, {}, sale, Currency::fromRupees(1), 1, Currency::fromRupees(1), 0, 0, 1);
         }, inventory, "There is no item numbered 4321"},
        {"a tax row of a tax that does not exist",
         [&] { return refusedBy(QStringLiteral("INSERT INTO Tax (T_ID, ID, Amount, SN) VALUES (?, 77, 100, 1)"), sale); },
         engine, "The tax row names a tax type that does not exist"},
        {"a bill tax row of a tax that does not exist",
         [&] { return refusedBy(QStringLiteral("INSERT INTO OtherTax (T_ID, ID, Amount) VALUES (?, 77, 100)"), sale); },
         engine, "The tax row names a tax type that does not exist"},
        {"a date after the year 9999", [&] { return modTransaction::CreateTransaction(QDate(10000, 1, 1), {}, 4) == -1; }, engine,
         "Can't create Transaction: The date 01-Jan-10000 is outside the years 1 to 9999."},
        {"a date before the year 1", [&] { return modTransaction::CreateTransaction(QDate(-5, 1, 1), {}, 4) == -1; }, engine,
         "is outside the years 1 to 9999"},
        {"an amount beyond the money type", [&] {
             Recordset& ledgers = DataEnv().table(QStringLiteral("tblLedger"));
             ledgers.MoveFirst();
             if (!ledgers.Find(u"Ledger_ID", party))
                 return false;
             try {
                 ledgers.setValue(u"Debit", QStringLiteral("99999999999999999999"));
             } catch (const DbError& e) {
                 modTransaction::ErrorText() = e.text();
                 try {
                     ledgers.setValue(u"Credit", 1e20);
                 } catch (const DbError&) {
                     return true;
                 }
             }
             return false;
         }, engine, "The amount '99999999999999999999' is beyond the largest amount that can be kept"},
        {"an opening balance the ledger's balance cannot hold", [&] {
             LedgerFields f = blank("Opened");
             f.name1 = QStringLiteral("Opened");
             f.credit = money("900000000000000");
             return !modTransaction::UpdateLedgerWithOpening(opened, f, QStringLiteral("Sundry Debtors"), {});
         }, engine, "beyond the largest amount that can be kept"},
        {"an opening balance set by amount beyond the ledger's balance", [&] {
             return !modTransaction::SetLedgerOpeningEntry(opened, -money("900000000000000"));
         }, engine, "beyond the largest amount that can be kept"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        modTransaction::ErrorText().clear();
        modAccount::ErrorText().clear();
        modInventory::ErrorText().clear();
        const QStringList before = books();
        EXPECT_TRUE(k.refused());
        EXPECT_TRUE(k.says().contains(QString::fromUtf8(k.text))) << k.says().toStdString();
        refresh();
        EXPECT_EQ(books(), before);
    }
}

namespace {

// Runs `sql` on the company file `path`, as a save of the program's own.
void runScriptOn(const QString& path, const QString& sql)
{
    Connection c(QStringLiteral("script"));
    c.open(path);
    SaveGuard g(c);
    c.executeScript(sql);
    g.commit();
}

// The logs set aside beside `path`.
QStringList setAsideLogsOf(const QString& path)
{
    const QFileInfo fi(path);
    return QDir(fi.absolutePath()).entryList({fi.fileName() + QStringLiteral("-wal.set-aside-*")}, QDir::Files);
}

} // namespace

// A crash's own log is read into its file whatever the hidden lock file beside
// it says or lacks: deleted, emptied, cut or lengthened, a byte of it changed,
// or put back as it was before the crash's last saves. The file and the log
// alone tell: every confirmed save is in the books, and nothing is set aside.
TEST_F(Documents, ACrashsOwnLogIsReadInWhateverTheLockFileSays)
{
    const int party = ledger(QStringLiteral("Party")), rice = item(QStringLiteral("Rice"));
    DataEnv().closeCompany();
    const QString lockFile = placeOf(companyPath).lockFile();
    struct Treatment {
        const char* what;
        std::function<void(const QByteArray& earlier)> treat;
    } treatments[] = {
        {"deleted", [&](const QByteArray&) { ASSERT_TRUE(QFile::remove(lockFile)); }},
        {"emptied", [&](const QByteArray&) { QFile f(lockFile); ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)); }},
        {"cut short", [&](const QByteArray&) { ASSERT_TRUE(QFile::resize(lockFile, QFileInfo(lockFile).size() / 2)); }},
        {"lengthened", [&](const QByteArray&) {
             QFile f(lockFile);
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write("state 4096 1 53514c697465 00\n");
         }},
        {"a byte of it changed", [&](const QByteArray&) {
             QByteArray b = fileBytes(lockFile);
             ASSERT_FALSE(b.isEmpty());
             b[0] = b[0] == '9' ? '8' : '9';
             QFile f(lockFile);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(b);
         }},
        {"put back as it was before the last saves", [&](const QByteArray& earlier) {
             QFile f(lockFile);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(earlier);
         }},
    };
    qint64 saved = 0;
    for (const Treatment& t : treatments) {
        SCOPED_TRACE(t.what);
        Writer w({companyPath, QString::number(rice), QString::number(party), QStringLiteral("hold")}, folder->path());
        ASSERT_GE(w.waitFor("open"), 1) << w.p.readAllStandardError().constData();
        w.p.write("8\n");
        ASSERT_EQ(w.waitFor("saved 8"), 8);
        const QByteArray earlier = fileBytes(lockFile);
        w.p.write("12\n");
        ASSERT_EQ(w.waitFor("saved 20"), 20);
        EXPECT_TRUE(w.kill());
        saved += w.confirmed;
        ASSERT_GT(QFileInfo(companyPath + QStringLiteral("-wal")).size(), 32);
        t.treat(earlier);
        const int told = int(messages->texts().size());
        DataEnv().openCompany(companyPath);
        EXPECT_EQ(count(QStringLiteral(R"(SELECT count(*) FROM "Transaction" WHERE Trans_Type = 1)")), saved);
        EXPECT_EQ(value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        DataEnv().closeCompany();
        EXPECT_TRUE(setAsideLogsOf(companyPath).isEmpty());
        EXPECT_EQ(int(messages->texts().size()), told);
    }
}

// Files copied back by hand, and logs brought beside a file from elsewhere,
// each beside the file with no lock file of its own, or with a crash's left
// there. A hand copy put back with its own log opens with every save of the
// copy and its log; put back alone beside a crash's log, it opens as the
// copy and the log is set aside. Another company's log that holds no image
// of the file's first page, and the log of another copy of the same company
// saved to since, are set aside: the file keeps its own company and saves.
// Every log is written by a killed copy of the program.
TEST_F(Documents, HandCopiesAndLogsFromElsewhereOpenAsTheFileTheyArePutBeside)
{
    const int party = ledger(QStringLiteral("Party")), rice = item(QStringLiteral("Rice"));
    db().execute(QStringLiteral(R"(INSERT INTO "Company" (Name, CompanyAlias, BooksFrom) VALUES ('Test', 'Test', '2026-04-01'))"));
    DataEnv().closeCompany();
    const QString log = companyPath + QStringLiteral("-wal");
    const QString away = folder->path() + QStringLiteral("/away.sdb");
    auto sales = [this] { return count(QStringLiteral(R"(SELECT count(*) FROM "Transaction" WHERE Trans_Type = 1)")); };
    auto salesIn = [&](const QString& path) {
        DataEnv().openCompany(path);
        const qint64 n = sales();
        EXPECT_EQ(value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        DataEnv().closeCompany();
        return n;
    };
    // Saves `n` sales in a copy of the program holding `path`, then kills it.
    auto crashAfter = [&](const QString& path, int n) {
        Writer w({path, QString::number(rice), QString::number(party), QStringLiteral("hold")}, folder->path());
        EXPECT_GE(w.waitFor("open"), 1) << w.p.readAllStandardError().constData();
        w.p.write(QByteArray::number(n) + '\n');
        EXPECT_EQ(w.waitFor("saved " + QByteArray::number(n)), n);
        EXPECT_TRUE(w.kill());
        EXPECT_GT(QFileInfo(path + QStringLiteral("-wal")).size(), 32);
    };
    // Copies the file (with its log, in place of the one there) by hand.
    auto copyWithLog = [](const QString& from, const QString& to, bool withLog) {
        for (const char* s : {"", "-wal", "-shm"})
            if (withLog || qstrcmp(s, "-wal") != 0)
                QFile::remove(to + QLatin1String(s));
        ASSERT_TRUE(QFile::copy(from, to));
        if (withLog)
            ASSERT_TRUE(QFile::copy(from + QStringLiteral("-wal"), to + QStringLiteral("-wal")));
    };
    auto expectSetAsideOnce = [&](int toldBefore) {
        EXPECT_EQ(setAsideLogsOf(companyPath).size(), 1);
        ASSERT_EQ(int(messages->texts().size()), toldBefore + 1);
        EXPECT_TRUE(messages->texts().last().startsWith(QStringLiteral("Beside the company file \"Test.sdb\" lay a log")));
        for (const QString& f : setAsideLogsOf(companyPath))
            QFile::remove(QFileInfo(companyPath).absolutePath() + u'/' + f);
    };

    {
        SCOPED_TRACE("a hand copy put back with its own log, the crash's lock file left beside it");
        crashAfter(companyPath, 8);
        copyWithLog(companyPath, away, true); // the file and its log, copied as a user copies them
        const qint64 inTheCopy = 8;
        crashAfter(companyPath, 10);
        ASSERT_TRUE(QFileInfo::exists(placeOf(companyPath).lockFile()));
        copyWithLog(away, companyPath, true);
        const int told = int(messages->texts().size());
        EXPECT_EQ(salesIn(companyPath), inTheCopy);
        EXPECT_TRUE(setAsideLogsOf(companyPath).isEmpty());
        EXPECT_EQ(int(messages->texts().size()), told);
    }
    {
        SCOPED_TRACE("a hand copy put back alone beside a crash's log");
        copyWithLog(companyPath, away, false); // closed: the file alone holds every save
        const qint64 inTheCopy = salesIn(away);
        // The books go on after the copy was taken, then a crash.
        DataEnv().openCompany(companyPath);
        {
            modTransaction::DocumentSave doc(QDate(2026, 5, 2), QDate(2026, 5, 2), TransTypeCode::Sale);
            ASSERT_TRUE(writeSale(doc, party, rice));
            ASSERT_TRUE(doc.commit());
        }
        DataEnv().closeCompany();
        crashAfter(companyPath, 5);
        QFile::remove(placeOf(companyPath).lockFile());
        copyWithLog(away, companyPath, false);
        ASSERT_GT(QFileInfo(log).size(), 32);
        const int told = int(messages->texts().size());
        EXPECT_EQ(salesIn(companyPath), inTheCopy);
        expectSetAsideOnce(told);
    }
    {
        SCOPED_TRACE("another company's log, with no image of the file's first page");
        // Another company begun from these books, as firms split theirs.
        const QString other = QFileInfo(companyPath).absolutePath() + QStringLiteral("/Other.sdb");
        DataEnv().openCompany(companyPath);
        DataEnv().closeCompany();
        ASSERT_TRUE(QFile::copy(companyPath, other));
        runScriptOn(other, QStringLiteral(R"(UPDATE "Company" SET Name = 'Other Co', CompanyAlias = 'Other Co')"));
        const qint64 before = salesIn(companyPath);
        crashAfter(other, 3);
        ASSERT_TRUE(QFile::copy(other + QStringLiteral("-wal"), log));
        EXPECT_EQ(ListCompanies().size(), 2u);
        for (const CompanyListEntry& e : ListCompanies())
            EXPECT_EQ(e.name, e.fileName == QStringLiteral("Test.sdb") ? QStringLiteral("Test") : QStringLiteral("Other Co"));
        const int told = int(messages->texts().size());
        DataEnv().openCompany(companyPath);
        EXPECT_EQ(value(QStringLiteral(R"(SELECT Name FROM "Company")")).toString(), QStringLiteral("Test"));
        EXPECT_EQ(sales(), before);
        DataEnv().closeCompany();
        expectSetAsideOnce(told);
    }
    {
        SCOPED_TRACE("the log of another copy of the same company, saved to since");
        copyWithLog(companyPath, away, false);
        DataEnv().openCompany(companyPath);
        for (int i = 0; i < 5; ++i) {
            modTransaction::DocumentSave doc(QDate(2026, 5, 2), QDate(2026, 5, 2), TransTypeCode::Sale);
            ASSERT_TRUE(writeSale(doc, party, rice));
            ASSERT_TRUE(doc.commit());
        }
        const qint64 mine = sales();
        DataEnv().closeCompany();
        crashAfter(away, 4);
        ASSERT_TRUE(QFile::copy(away + QStringLiteral("-wal"), log));
        const int told = int(messages->texts().size());
        EXPECT_EQ(salesIn(companyPath), mine);
        expectSetAsideOnce(told);
    }
}

// A file damaged where no save reached (an entry of an index of a table no
// sale touches) keeps its own log: after a kill, with the lock file gone or
// left, every confirmed save is read in; after a close that waited for the
// check that found a damaged page, the log the close kept is read in at the
// next opening. The damage is the check's to tell; the log is never set
// aside for it.
TEST_F(Documents, ADamagedFileKeepsItsOwnLog)
{
    const int party = ledger(QStringLiteral("Party")), rice = item(QStringLiteral("Rice"));
    DataEnv().closeCompany();
    auto sales = [this] { return count(QStringLiteral(R"(SELECT count(*) FROM "Transaction" WHERE Trans_Type = 1)")); };
    qint64 saved = 0;
    for (const bool lockFileLeft : {false, true}) {
        SCOPED_TRACE(lockFileLeft ? "the lock file left" : "the lock file gone");
        Writer w({companyPath, QString::number(rice), QString::number(party), QStringLiteral("hold")}, folder->path());
        ASSERT_GE(w.waitFor("open"), 1) << w.p.readAllStandardError().constData();
        w.p.write("20\n");
        ASSERT_EQ(w.waitFor("saved 20"), 20);
        EXPECT_TRUE(w.kill());
        saved += w.confirmed;
        breakIndexEntry(companyPath);
        if (!lockFileLeft)
            QFile::remove(placeOf(companyPath).lockFile());
        const int told = int(messages->texts().size());
        DataEnv().openCompany(companyPath);
        EXPECT_EQ(sales(), saved);
        EXPECT_NE(value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        DataEnv().closeCompany();
        EXPECT_TRUE(setAsideLogsOf(companyPath).isEmpty());
        EXPECT_EQ(int(messages->texts().size()), told);
        // Mended for the next round: the index made again from its table.
        DataEnv().openCompany(companyPath);
        db().execute(QStringLiteral("REINDEX Group1"));
        DataEnv().closeCompany();
    }
    {
        SCOPED_TRACE("a close that waited for the check, which found a damaged page");
        // A page of a table no sale touches, found damaged by the check.
        DataEnv().openCompany(companyPath);
        const int page = int(count(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'ST_STATE'")));
        const int pageSize = int(count(QStringLiteral("PRAGMA page_size")));
        DataEnv().closeCompany();
        {
            QFile f(companyPath);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.seek(qint64(page - 1) * pageSize));
            f.write(QByteArray(pageSize, '\x5a'));
        }
        Connection::holdBackgroundChecksForTests(true);
        DataEnv().openCompany(companyPath);
        for (int i = 0; i < 20; ++i) {
            modTransaction::DocumentSave doc(QDate(2026, 5, 3), QDate(2026, 5, 3), TransTypeCode::Sale);
            ASSERT_TRUE(writeSale(doc, party, rice));
            ASSERT_TRUE(doc.commit());
        }
        saved += 20;
        Connection::holdBackgroundChecksForTests(false);
        DataEnv().closeCompany(); // waits for the check: the damage keeps the log out of the file
        ASSERT_GT(QFileInfo(companyPath + QStringLiteral("-wal")).size(), 32);
        DataEnv().openCompany(companyPath);
        EXPECT_EQ(sales(), saved);
        DataEnv().closeCompany();
        EXPECT_TRUE(setAsideLogsOf(companyPath).isEmpty());
    }
}

// A held company file moved (or renamed) by hand: the copy holding it
// notices at once and moves every save into the file where it now lies,
// before any further save; later saves are refused, saying where the file
// now is; killed then, not one confirmed save is lost. Its former name is
// refused to a new company while that copy runs, and is free once it is gone.
TEST_F(Documents, AHeldFileMovedByHandLosesNoSave)
{
    const int party = ledger(QStringLiteral("Party")), rice = item(QStringLiteral("Rice"));
    DataEnv().closeCompany();
    const QString moved = QFileInfo(companyPath).absolutePath() + QStringLiteral("/Moved.sdb");
    Writer w({companyPath, QString::number(rice), QString::number(party), QStringLiteral("hold")}, folder->path());
    ASSERT_GE(w.waitFor("open"), 1) << w.p.readAllStandardError().constData();
    w.p.write("25\n");
    ASSERT_EQ(w.waitFor("saved 25"), 25);
    ASSERT_GT(QFileInfo(companyPath + QStringLiteral("-wal")).size(), 32);
    ASSERT_EQ(std::rename(QFile::encodeName(companyPath).constData(), QFile::encodeName(moved).constData()), 0);
    // Noticed at once: the log moves into the file, no save asked for.
    QElapsedTimer t;
    t.start();
    while (QFileInfo(companyPath + QStringLiteral("-wal")).size() > 0 && t.elapsed() < kWaitLimitMs)
        QThread::msleep(20);
    EXPECT_EQ(QFileInfo(companyPath + QStringLiteral("-wal")).size(), 0);
    w.p.write("3\n");
    EXPECT_EQ(w.waitFor("refused"), 0) << w.p.readAllStandardError().constData();
    EXPECT_THROW(CreateCompany([] {
                     CompanyDetails d;
                     d.name = d.alias = QStringLiteral("New");
                     d.fileName = QStringLiteral("Test");
                     d.booksFrom = QDate(2026, 4, 1);
                     return d;
                 }()),
                 CompanyFileError);
    EXPECT_TRUE(w.kill());
    EXPECT_EQ(w.confirmed, 25);
    DataEnv().openCompany(moved);
    EXPECT_EQ(count(QStringLiteral(R"(SELECT count(*) FROM "Transaction" WHERE Trans_Type = 1)")), 25);
    EXPECT_EQ(value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    DataEnv().closeCompany();
    // The copy gone, its former name takes a new company, which starts clean.
    CompanyDetails d;
    d.name = d.alias = QStringLiteral("New");
    d.fileName = QStringLiteral("Test");
    d.booksFrom = QDate(2026, 4, 1);
    EXPECT_NO_THROW(CreateCompany(d));
    DataEnv().openCompany(companyPath);
    EXPECT_EQ(count(QStringLiteral(R"(SELECT count(*) FROM "Transaction" WHERE Trans_Type = 1)")), 0);
    EXPECT_EQ(value(QStringLiteral(R"(SELECT Name FROM "Company")")).toString(), QStringLiteral("New"));
}
