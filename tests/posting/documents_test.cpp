// Document saves are all or nothing: a failing writer, a failed modification,
// an outer save that rolls back, and a process killed in the middle of saving.
#include "posting_fixture.h"

#include "core/commands.h"
#include "platform/db/saveguard.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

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
                                                Currency::fromRupees(100), 0, 0, 1, -1) &&
               modInventory::AddConsumptionLine(rice, QStringLiteral("Kg"), {}, t, Currency::fromRupees(10), 10,
                                                Currency::fromRupees(100), 0, 0, 2, -1) &&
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
        EXPECT_FALSE(modInventory::AddConsumptionLine(9999, QStringLiteral("Kg"), {}, doc.tid(), {}, 1, {}, 0, 0, 1, -1));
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
        modTransaction::DocumentSave edit(QDate(2026, 5, 2), QDate(2026, 5, 2), TransTypeCode::Sale);
        attempt = edit.tid();
        ASSERT_TRUE(writeSale(edit, party, rice));
        EXPECT_FALSE(edit.commit(old));
        EXPECT_FALSE(modTransaction::ErrorText().isEmpty());
    }
    EXPECT_EQ(rowsOfDocument(old), 6);
    EXPECT_EQ(rowsOfDocument(attempt), 0);

    db().execute(QStringLiteral("DROP TRIGGER keep"));
    modTransaction::DocumentSave edit(QDate(2026, 5, 2), QDate(2026, 5, 2), TransTypeCode::Sale);
    ASSERT_TRUE(writeSale(edit, party, rice));
    ASSERT_TRUE(edit.commit(old));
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

// A writer killed at random moments never leaves half a document, and the file stays sound.
TEST_F(Documents, KilledWhileSavingLeavesOnlyWholeDocuments)
{
    const int party = ledger(QStringLiteral("Party")), rice = item(QStringLiteral("Rice"));
    DataEnv().closeCompany();
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator rng(seed);
    SCOPED_TRACE(seed);
    int killed = 0;
    for (int run = 0; run < 6; ++run) {
        QProcess p;
        p.start(QStringLiteral(POSTING_CRASH_WRITER),
                {companyPath, QString::number(rice), QString::number(party)});
        ASSERT_TRUE(p.waitForStarted(5000));
        QElapsedTimer ready;
        ready.start();
        while (!p.canReadLine() && ready.elapsed() < 10000 && p.state() == QProcess::Running)
            p.waitForReadyRead(100);
        ASSERT_EQ(p.readLine().trimmed(), QByteArray("ready")) << p.readAllStandardError().constData();
        QThread::msleep(rng.bounded(1, 80));
        p.kill(); // SIGKILL: no clean-up of any kind
        ASSERT_TRUE(p.waitForFinished(5000));
        if (p.exitStatus() == QProcess::CrashExit)
            ++killed;
    }
    EXPECT_EQ(killed, 6);

    DataEnv().openCompany(companyPath);
    EXPECT_EQ(value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(value(QStringLiteral("PRAGMA foreign_key_check")).isNull(), true);
    const qint64 sales = count(QStringLiteral(R"(SELECT count(*) FROM "Transaction" WHERE Trans_Type = 1)"));
    EXPECT_GE(sales, 6);
    // Every sale is whole: one voucher row, three stock lines, two balanced ledger lines.
    EXPECT_EQ(count(QStringLiteral(R"(SELECT count(*) FROM "Transaction" T WHERE T.Trans_Type = 1 AND (
                    (SELECT count(*) FROM Voucher V WHERE V.T_ID = T.T_ID) <> 1 OR
                    (SELECT count(*) FROM Consumption C WHERE C.T_ID = T.T_ID) <> 3 OR
                    (SELECT count(*) FROM Ledger_detail L WHERE L.T_ID = T.T_ID) <> 2 OR
                    (SELECT sum(Debit) - sum(Credit) FROM Ledger_detail L WHERE L.T_ID = T.T_ID) <> 0))")),
              0);
    EXPECT_EQ(allRows("Voucher"), sales);
    EXPECT_EQ(allRows("Consumption"), 3 * sales);
}
