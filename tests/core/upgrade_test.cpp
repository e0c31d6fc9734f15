// The upgrade chain on a company file of the oldest shape it knows, and on
// files at other versions: brought to the current version with its rows
// intact and the same shape as a new company; a fault midway changes nothing
// and the company stays closed; a second run changes nothing.
#include "core/appstate.h"
#include "core/companyload.h"
#include "core/derivedtables.h"
#include "core/settings.h"
#include "core/upgrade.h"
#include "core_fixture.h"
#include "platform/appfolder.h"
#include "platform/db/dataenvironment.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace korvana;
using namespace korvana::testing;

namespace {

// The rows the old company booked, read with the columns it already had.
const char* const kBookedRows[] = {
    R"(SELECT Name, CompanyAlias, Address1, Address2, Address3, Pin, Phone, ITN, STN, BooksFrom FROM "Company")",
    R"(SELECT ID, Name, Code, StdCode FROM "Area" ORDER BY ID)",
    R"(SELECT * FROM "Ledger" ORDER BY Ledger_ID)",
    R"(SELECT Item_No, Name, Description, Price, Unit, OpeningStock, Tax FROM "Item" ORDER BY Item_No)",
    R"(SELECT ID, ItemId, Name FROM "Batch" ORDER BY ID)",
    R"(SELECT * FROM "Transaction" ORDER BY T_ID)",
    R"(SELECT * FROM "Voucher" ORDER BY T_ID)",
    R"(SELECT * FROM "Ledger_detail" ORDER BY rowid)",
    R"(SELECT T_ID, DrID, CrID, Vehicle, BillType, Transporter FROM "SaleDetail" ORDER BY T_ID)",
    R"(SELECT * FROM "User" ORDER BY ID)",
    R"(SELECT ID, "Value" FROM "TransactionType" WHERE ID < 18 ORDER BY ID)",
};

QStringList bookedRows(const QString& path)
{
    QStringList out;
    for (const char* sql : kBookedRows)
        out << rowsOf(path, QString::fromLatin1(sql));
    return out;
}

class UpgradeChain : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::make_unique<TempAppFolder>();
        messages = std::make_unique<ScriptedMessages>();
        ResetAppState();
        oldPath = makeOldestCompany(*folder);
    }
    void TearDown() override
    {
        DataEnv().closeCompany();
        messages.reset();
        folder.reset();
        ResetAppState();
    }
    QStringList backups() const { return QDir(AppFolder::backupDir()).entryList(QDir::Files); }

    std::unique_ptr<TempAppFolder> folder;
    std::unique_ptr<ScriptedMessages> messages;
    RecordingMainWindow window;
    QString oldPath;
};

} // namespace

TEST_F(UpgradeChain, OldestFileReachesTheCurrentShapeWithItsRowsIntact)
{
    const QStringList before = bookedRows(oldPath);
    ASSERT_TRUE(rowsOf(oldPath, QStringLiteral("SELECT Value FROM GenVar WHERE Name = 'CompanyDBVersion'")).isEmpty());
    ASSERT_NE(schemaOf(oldPath), schemaOf(AppFolder::templatePath()));

    OpenCompany(QStringLiteral("Old.sdb"));
    EXPECT_EQ(App().CompanyDBVersion, QStringLiteral("3.2.18"));
    EXPECT_EQ(App().CompanyName, QStringLiteral("Old Traders"));
    EXPECT_EQ(App().MarqueeText, QStringLiteral("Old Traders - since 2008"));
    DataEnv().closeCompany();

    EXPECT_EQ(rowsOf(oldPath, QStringLiteral("SELECT Value FROM GenVar WHERE Name = 'CompanyDBVersion'")),
              QStringList{QStringLiteral("3.2.18")});
    // Every table, column, cascade and index a new company has, declared alike.
    EXPECT_EQ(schemaOf(oldPath), schemaOf(AppFolder::templatePath()));
    EXPECT_EQ(bookedRows(oldPath), before);
    // The reserved rows the chain adds, and the areas placed in district 1.
    EXPECT_EQ(rowsOf(oldPath, QStringLiteral(R"(SELECT ID, "Value" FROM "TransactionType" WHERE ID >= 18 ORDER BY ID)")),
              (QStringList{"18|CR", "19|CRUpdate", "20|SR", "21|Quotation"}));
    EXPECT_EQ(rowsOf(oldPath, QStringLiteral(R"(SELECT ID, Name, Form FROM "SaleType" ORDER BY ID)")),
              (QStringList{"1|VAT 47|1", "2|VAT 49|2", "3|H - Form|3", "4|F - Form|4", "5|C - Form|5"}));
    EXPECT_EQ(rowsOf(oldPath, QStringLiteral(R"(SELECT count(*) FROM "ST_STATE" WHERE COUNTRYID = 1)")), QStringList{"9"});
    EXPECT_EQ(rowsOf(oldPath, QStringLiteral(R"(SELECT ID, DISTRICTID FROM "Area" ORDER BY ID)")), (QStringList{"1|1", "2|1"}));
    EXPECT_EQ(rowsOf(oldPath, QStringLiteral(R"(SELECT Name FROM "RR_CRStatusMaster" ORDER BY ID)")),
              (QStringList{"In Office", "In Process", "Returned"}));
    // A copy of the file as it was was taken first.
    ASSERT_EQ(backups().size(), 1);
    EXPECT_TRUE(backups().constFirst().startsWith(QStringLiteral("Old before upgrade ")));
    EXPECT_EQ(bookedRows(AppFolder::backupDir() + u'/' + backups().constFirst()), before);
}

TEST_F(UpgradeChain, TablesTheChainCreatesDeleteWithTheirTransaction)
{
    OpenCompany(QStringLiteral("Old.sdb"));
    Connection& c = DataEnv().Connection1();
    c.execute(QStringLiteral(R"(INSERT INTO "Transaction" (T_ID, Trans_Type, Date1, UserID) VALUES (7, 18, '2008-05-01', 1))"));
    c.execute(QStringLiteral(R"(INSERT INTO "RR_CR" (ID, T_ID, CRType, Ledger_ID, Description) VALUES (1, 7, 1, 5, 'Repair'))"));
    c.execute(QStringLiteral(R"(INSERT INTO "RR_CRLine" (ID, CR_ID, Item_No, ExpectedCharges) VALUES (1, 1, 1, 1500000))"));
    c.execute(QStringLiteral(R"(DELETE FROM "Transaction" WHERE T_ID = 7)"));
    EXPECT_EQ(c.scalar(QStringLiteral(R"(SELECT count(*) FROM "RR_CR")")).toInt(), 0);
    EXPECT_EQ(c.scalar(QStringLiteral(R"(SELECT count(*) FROM "RR_CRLine")")).toInt(), 0);
}

TEST_F(UpgradeChain, ManualInterestEntriesGoWithTheirAccountAndNoneIsLeftToANewOne)
{
    OpenCompany(QStringLiteral("Old.sdb"));
    Connection& c = DataEnv().Connection1();
    // Every entry kept with its amounts; the one of the account deleted long
    // ago belongs to no account now.
    EXPECT_EQ(rowsOf(c, QStringLiteral(R"(SELECT TID, TDate, "Desc", Debit, Credit, ifnull(LID, 'none') FROM "mInterest" ORDER BY TID)")),
              (QStringList{"1|2008-04-01|Lent|500000000|0|1", "2|2008-06-30|Repaid|0|125000000|1",
                           "3|2008-05-01|Deleted account|7000000|0|none"}));
    // An account given the freed ID starts empty; deleting an account takes its entries.
    c.execute(QStringLiteral(R"(INSERT INTO "mLedger" (ID, Name) VALUES (2, 'New deposit'))"));
    EXPECT_EQ(c.scalar(QStringLiteral(R"(SELECT count(*) FROM "mInterest" WHERE LID = 2)")).toInt(), 0);
    c.execute(QStringLiteral(R"(DELETE FROM "mLedger" WHERE ID = 1)"));
    EXPECT_EQ(rowsOf(c, QStringLiteral(R"(SELECT TID FROM "mInterest")")), QStringList{"3"});
    // An entry must name a stored account.
    EXPECT_THROW(c.execute(QStringLiteral(R"(INSERT INTO "mInterest" (TID, TDate, Debit, Credit, LID) VALUES (9, '2008-07-01', 1, 0, 7))")),
                 DbError);
}

TEST_F(UpgradeChain, FaultMidwayLeavesTheFileByteIdenticalAndTheCompanyClosed)
{
    struct Case {
        const char* what;
        const char* sql;
    };
    const Case cases[] = {
        // Step 3.2.9 inserts transaction types: seven steps have run by then.
        {"a refused insert", R"(CREATE TRIGGER "injected" BEFORE INSERT ON "TransactionType"
                                BEGIN SELECT RAISE(ABORT, 'injected fault'); END;)"},
        // Step 3.1.9 alters a table this file lacks.
        {"a missing table", R"(DROP TABLE "16A";)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        oldPath = makeOldestCompany(*folder);
        runScript(oldPath, QString::fromLatin1(k.sql));
        const QByteArray before = fileBytes(oldPath);
        App().CompanyFileName = QStringLiteral("Previous.sdb");
        App().CompanyName = QStringLiteral("Previous Company");

        try {
            OpenCompany(QStringLiteral("Old.sdb"));
            ADD_FAILURE() << "the company opened";
        } catch (const CompanyOpenError& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("could not be brought up to version 3.2.18"))) << e.text().toStdString();
        }
        EXPECT_FALSE(DataEnv().Connection1().isOpen());
        EXPECT_EQ(App().CompanyFileName, QStringLiteral("Previous.sdb"));
        EXPECT_EQ(App().CompanyName, QStringLiteral("Previous Company"));
        EXPECT_EQ(App().CompanyDBVersion, QString());
        EXPECT_TRUE(window.menus.isEmpty()); // nothing of the failed company reached the menus
        EXPECT_EQ(fileBytes(oldPath), before);
    }
}

TEST_F(UpgradeChain, ASecondRunChangesNothing)
{
    OpenCompany(QStringLiteral("Old.sdb"));
    DataEnv().closeCompany();
    const QByteArray upgraded = fileBytes(oldPath);
    const int copies = int(backups().size());

    // Opening again: the chain has nothing to do and nothing is written.
    OpenCompany(QStringLiteral("Old.sdb"));
    DataEnv().closeCompany();
    EXPECT_EQ(fileBytes(oldPath), upgraded);
    EXPECT_EQ(backups().size(), copies);

    // Running every step again over what is there: each addition is passed
    // over, and a district chosen since stays.
    runScript(oldPath, QStringLiteral(R"(UPDATE "Area" SET DISTRICTID = 2 WHERE ID = 2)"));
    const QStringList contents = contentsOf(oldPath);
    const QStringList shape = schemaOf(oldPath);
    {
        Connection c(QStringLiteral("again"));
        c.open(oldPath);
        AppState s;
        s.CompanyDBVersion = QString();
        EXPECT_EQ(UpgradeCompanyDatabase(c, s), 13);
        EXPECT_EQ(s.CompanyDBVersion, QStringLiteral("3.2.18"));
    }
    EXPECT_EQ(contentsOf(oldPath), contents);
    EXPECT_EQ(schemaOf(oldPath), shape);
}

class UpgradeVersions : public CompanyTest {};

TEST_F(UpgradeVersions, EachListedVersionRunsTheStepsAfterItAndOthersRunNone)
{
    struct Case {
        QString version;
        int steps;
        QString after;
    };
    const Case cases[] = {
        {QString(), 13, QStringLiteral("3.2.18")},
        {QStringLiteral("3.1.2"), 10, QStringLiteral("3.2.18")},
        {QStringLiteral("3.2.9"), 6, QStringLiteral("3.2.18")},
        {QStringLiteral("3.2.14"), 4, QStringLiteral("3.2.18")},
        {QStringLiteral("3.2.15"), 3, QStringLiteral("3.2.18")},
        {QStringLiteral("3.2.16"), 2, QStringLiteral("3.2.18")},
        {QStringLiteral("3.2.17"), 1, QStringLiteral("3.2.18")},
        {QStringLiteral("3.2.18"), 0, QStringLiteral("3.2.18")},
        {QStringLiteral(" 3.2.9"), 0, QStringLiteral(" 3.2.9")},
        {QStringLiteral("3.3.0"), 0, QStringLiteral("3.3.0")},
    };
    Connection& c = DataEnv().Connection1();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.version.toStdString());
        SaveCompanySetting(QStringLiteral("CompanyDBVersion"), k.version);
        AppState s;
        s.CompanyDBVersion = k.version;
        // A new company holds everything already: every step passes over it.
        EXPECT_EQ(UpgradeCompanyDatabase(c, s), k.steps);
        EXPECT_EQ(s.CompanyDBVersion, k.after);
        EXPECT_EQ(ReadCompanyDBVersion(c), k.after);
    }
}

TEST(UpgradeVersionList, KnowsItsOwnVersionsOnly)
{
    for (const char* v : {"", "3.1.0", "3.1.2", "3.2.9", "3.2.10", "3.2.14", "3.2.15", "3.2.16", "3.2.17", "3.2.18"})
        EXPECT_TRUE(IsKnownCompanyDBVersion(QString::fromLatin1(v))) << v;
    EXPECT_TRUE(IsKnownCompanyDBVersion(kCurrentCompanyDBVersion));
    for (const char* v : {"3.0.0", "3.1.4", " 3.2.9", "3.2.15 ", "3.2.19", "3.3.0", "abc"})
        EXPECT_FALSE(IsKnownCompanyDBVersion(QString::fromLatin1(v))) << v;
}

TEST_F(UpgradeVersions, AMissingVersionKeyRunsTheWholeChainAndStoresTheKey)
{
    const QString path = companyPath;
    DataEnv().closeCompany();
    runScript(path, QStringLiteral(R"(DELETE FROM GenVar WHERE Name = 'CompanyDBVersion';
                                      INSERT INTO "Company" (Name, BooksFrom) VALUES ('New', '2026-04-01');)"));
    OpenCompany(QStringLiteral("Test.sdb"));
    EXPECT_EQ(App().CompanyDBVersion, QStringLiteral("3.2.18"));
    EXPECT_EQ(ReadCompanyDBVersion(DataEnv().Connection1()), QStringLiteral("3.2.18"));
}

// A file at the current version made before the kept ledger totals and voucher
// numbers: opening it makes them, filled from its rows, in the shape of a new
// company's; opening it again writes nothing.
TEST_F(UpgradeVersions, AFileWithoutTheKeptTablesGetsThemFilledOnOpening)
{
    const QString path = companyPath;
    DataEnv().closeCompany();
    QString drop;
    for (const DerivedObject& o : DerivedObjects())
        if (o.type != QLatin1String("index"))
            drop += QStringLiteral(R"(DROP %1 IF EXISTS "%2";)").arg(o.type.toUpper(), o.name);
    runScript(path, drop + QStringLiteral(R"(INSERT INTO "Company" (Name, BooksFrom) VALUES ('New', '2026-04-01');
        INSERT INTO "Transaction" (T_ID, Trans_Type, Date1, UserID) VALUES (9, 2, '2026-04-02', 1);
        INSERT INTO Voucher (T_ID, VNo, Amount) VALUES (9, 17, 50000);
        INSERT INTO Ledger_detail (Ledger_ID, T_ID, Debit, Credit) VALUES (1, 9, 50000, 0), (2, 9, 0, 50000);)"));
    ASSERT_NE(schemaOf(path), schemaOf(AppFolder::templatePath()));

    OpenCompany(QStringLiteral("Test.sdb"));
    DataEnv().closeCompany();
    EXPECT_EQ(schemaOf(path), schemaOf(AppFolder::templatePath()));
    EXPECT_EQ(rowsOf(path, QStringLiteral("SELECT * FROM LedgerDayTotal ORDER BY Ledger_ID, Date1")),
              (QStringList{"1|1901-01-01|0|0|1", "1|2026-04-02|50000|0|1", "2|1901-01-01|0|0|1", "2|2026-04-02|0|50000|1",
                           "3|1901-01-01|0|0|1", "4|1901-01-01|0|0|1"}));
    EXPECT_EQ(rowsOf(path, QStringLiteral("SELECT Ledger_ID, Date1, Lines FROM LedgerMonthTotal WHERE Date1 > '2000-01-01'")),
              (QStringList{"1|2026-04-01|1", "2|2026-04-01|1"}));
    EXPECT_EQ(rowsOf(path, QStringLiteral("SELECT T_ID, Trans_Type, VNo, Sale FROM VoucherNumber")), QStringList{"9|2|17|0"});

    const QByteArray made = fileBytes(path);
    OpenCompany(QStringLiteral("Test.sdb"));
    DataEnv().closeCompany();
    EXPECT_EQ(fileBytes(path), made);
}
