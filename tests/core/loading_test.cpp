// Loading a company: the company row, the menus its state and settings
// decide, the period clamp, the bill header substitutions, the skin keys,
// and an opening that fails leaving nothing half-loaded.
#include "core/appstate.h"
#include "core/companyload.h"
#include "core/settings.h"
#include "core/skin.h"
#include "core/startup.h"
#include "core/upgrade.h"
#include "core_fixture.h"
#include "platform/db/dataenvironment.h"

#include <gtest/gtest.h>

using namespace korvana;
using namespace korvana::testing;

namespace {

// Every test starts from a fresh company file holding one Company row, closed and never opened
// before. The helpers set, setting and stored reach the file by its path and not through the
// opened connection, so the tests close the company before they change the file or compare what
// was saved in it. The window is a plain member: it is installed before SetUp runs and stays until
// after TearDown, so each opening in between finds a main window to talk to.
class CompanyLoading : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::make_unique<TempAppFolder>();
        messages = std::make_unique<ScriptedMessages>();
        ResetAppState();
        path = folder->newCompanyFile(QStringLiteral("Demo.sdb"));
        // The row must be there before the first opening, since a company without one is refused.
        // Address3 holds the state that decides the VAT menu and the state code; BooksFrom is the
        // date the period and the working date are measured against.
        runScript(path, QStringLiteral(R"(INSERT INTO "Company" (Name, CompanyAlias, Address1, Address3, BooksFrom)
                                          VALUES ('Demo Traders', 'Demo', 'Mall Road', 'Punjab', '2026-04-01'))"));
    }
    void TearDown() override
    {
        // The company is closed while its folder still exists, and the program-wide state is reset
        // last so that nothing a test left in App() reaches the next one.
        DataEnv().closeCompany();
        messages.reset();
        folder.reset();
        ResetAppState();
    }
    void set(const QString& sql) { runScript(path, sql); }
    // Works for keys the template already has and for new ones. Both texts are put into the SQL as
    // they are, so neither may contain a single quote.
    void setting(const QString& key, const QString& value)
    {
        set(QStringLiteral("INSERT OR REPLACE INTO GenVar (Name, Value) VALUES ('%1', '%2')").arg(key, value));
    }
    // A marker stands for a row that does not exist, so that a missing key is not mistaken for one
    // stored with an empty value.
    QString stored(const QString& key)
    {
        const QStringList r = rowsOf(path, QStringLiteral("SELECT Value FROM GenVar WHERE Name = '%1'").arg(key));
        return r.isEmpty() ? QStringLiteral("<missing>") : r.constFirst();
    }

    std::unique_ptr<TempAppFolder> folder;
    std::unique_ptr<ScriptedMessages> messages;
    RecordingMainWindow window;
    QString path;
};

} // namespace

TEST_F(CompanyLoading, StateChoosesTheVatMenuAndTheStateCode)
{
    struct Case {
        const char* state;
        int code;
        int punjab; // -1: not touched
        int rajasthan;
    };
    // Upper and lower case do not matter but a trailing blank does: "PUNJAB" gives code 5, while
    // "Punjab " matches neither state. A state that matches neither leaves the code at 9, as it
    // was before the opening, and does not touch the Punjab menu.
    const Case cases[] = {
        {"Punjab", 5, 1, 0},  {"PUNJAB", 5, 1, 0},     {"rajasthan", 6, 0, 1},
        {"Punjab ", 9, -1, -1}, {"HARYANA", 9, -1, -1}, {"", 9, -1, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.state);
        set(QStringLiteral(R"(UPDATE "Company" SET Address3 = '%1')").arg(QLatin1String(k.state)));
        window.menus.clear();
        // 9 is neither of the two codes an opening sets here, so a code left alone can be told
        // from one that was written.
        App().CompanyStateCode = 9; // an earlier company's
        OpenCompany(QStringLiteral("Demo.sdb"));
        EXPECT_EQ(App().CompanyStateCode, k.code);
        // Whether the menu was set at all is checked first, because value() on an absent key gives
        // a default that looks the same as a hidden menu.
        EXPECT_EQ(window.menus.contains(QStringLiteral("mnuVATPunjab")), k.punjab >= 0);
        if (k.punjab >= 0) {
            EXPECT_EQ(window.menus.value(QStringLiteral("mnuVATPunjab")), k.punjab == 1);
            EXPECT_EQ(window.menus.value(QStringLiteral("mnuVATRajasthan")), k.rajasthan == 1);
        }
        // Closed here so that the next case changes the Company row of a file that is not open.
        DataEnv().closeCompany();
    }
}

TEST_F(CompanyLoading, SettingsHideTheMenusTheyMakePointless)
{
    struct Case {
        const char *inventory, *formType, *batch, *dayBookCodes;
        QStringList hidden, shown;
    };
    // The values stand in the order inventory, form type, batch number, day book codes. The second
    // case switches off everything but inventory, which hides the form and type menus and leaves
    // the item menus out of its list.
    const Case cases[] = {
        {"1", "1", "1", "1", {}, {"mnuBatch", "mnuDayBookKeyList"}},
        {"1", "0", "0", "0", {"mnuSaleType", "mnuPurchaseType", "mnuForm", "mnuBatch", "mnuDayBookKeyList"}, {}},
        // Batch stays hidden without inventory even when batches are on.
        {"0", "1", "1", "0",
         {"mnuItem", "mnuItemGroup", "mnuBatch", "mnuTax", "mnuSaleType", "mnuPurchaseType", "mnuForm", "mnuVehicle",
          "mnuStockReports"},
         {}},
    };
    for (const Case& k : cases) {
        setting(QStringLiteral("UseInventory"), QLatin1String(k.inventory));
        setting(QStringLiteral("ShowFormType"), QLatin1String(k.formType));
        setting(QStringLiteral("UseBatchNumber"), QLatin1String(k.batch));
        setting(QStringLiteral("ShowDayBookSecurity"), QLatin1String(k.dayBookCodes));
        // Cleared for each case, otherwise a menu hidden by the case before would still be
        // recorded as hidden.
        window.menus.clear();
        OpenCompany(QStringLiteral("Demo.sdb"));
        DataEnv().closeCompany();
        for (const QString& m : k.hidden)
            EXPECT_FALSE(window.isMenuVisible(m)) << m.toStdString();
        for (const QString& m : k.shown)
            EXPECT_TRUE(window.isMenuVisible(m)) << m.toStdString();
        if (QLatin1String(k.formType) == u"1" && QLatin1String(k.inventory) == u"1") {
            EXPECT_FALSE(window.menus.contains(QStringLiteral("mnuSaleType"))); // only hidden, never shown here
        }
    }
}

// A period that starts before the books is moved as a whole: its start goes to the books' first
// day and its end is worked out anew, not shifted by the same distance. Both dates are written
// back to the settings.
TEST_F(CompanyLoading, PeriodBeforeTheBooksIsMovedAndSaved)
{
    // Books from 1 April 2008, period from 1 April 2007.
    set(QStringLiteral(R"(UPDATE "Company" SET BooksFrom = '2008-04-01')"));
    setting(QStringLiteral("PeriodFrom"), QStringLiteral("01-Apr-2007"));
    setting(QStringLiteral("PeriodTo"), QStringLiteral("31-Mar-2008"));
    OpenCompany(QStringLiteral("Demo.sdb"));
    DataEnv().closeCompany();
    EXPECT_EQ(App().PeriodFrom, QDate(2008, 4, 1));
    // No 29 February lies between the two dates, so 365 days after 1 April 2008 is 1 April 2009
    // and not 31 March.
    EXPECT_EQ(App().PeriodTo, QDate(2009, 4, 1)); // 365 days later
    EXPECT_EQ(stored(QStringLiteral("PeriodFrom")), QStringLiteral("01-Apr-2008"));
    EXPECT_EQ(stored(QStringLiteral("PeriodTo")), QStringLiteral("01-Apr-2009"));

    // A period starting on the books' first day is left alone, whatever its end.
    setting(QStringLiteral("PeriodTo"), QStringLiteral("30-Jun-2008"));
    // PeriodFrom still holds the 01-Apr-2008 saved by the first opening, equal to BooksFrom, so
    // the clamp has nothing to do and the shorter end of 30 June survives.
    OpenCompany(QStringLiteral("Demo.sdb"));
    DataEnv().closeCompany();
    EXPECT_EQ(App().PeriodTo, QDate(2008, 6, 30));
    EXPECT_EQ(stored(QStringLiteral("PeriodTo")), QStringLiteral("30-Jun-2008"));
}

// Two steps share the work: OpenCompany loads the working date exactly as stored, and
// FinishCompanyOpening raises it to BooksFrom if it is earlier. Here 31 March 2027 becomes 1 April
// 2027 only after the second call, which also writes the window title.
TEST_F(CompanyLoading, WorkingDateIsRaisedToTheBooksInMemoryOnly)
{
    set(QStringLiteral(R"(UPDATE "Company" SET BooksFrom = '2027-04-01')"));
    setting(QStringLiteral("Date1"), QStringLiteral("31/Mar/2027"));
    OpenCompany(QStringLiteral("Demo.sdb"));
    EXPECT_EQ(App().WorkingDate, QDate(2027, 3, 31));
    FinishCompanyOpening();
    EXPECT_EQ(App().WorkingDate, QDate(2027, 4, 1));
    EXPECT_EQ(window.titleText, QStringLiteral("Korvana") + QString(49, u' ') + QStringLiteral("Demo Traders"));
    DataEnv().closeCompany();
    // The raised date is not saved, so the same clamp is applied again at the next opening as long
    // as the stored date stays too early.
    EXPECT_EQ(stored(QStringLiteral("Date1")), QStringLiteral("31/Mar/2027"));

    // A later working date stays as it is.
    setting(QStringLiteral("Date1"), QStringLiteral("15/May/2027"));
    OpenCompany(QStringLiteral("Demo.sdb"));
    FinishCompanyOpening();
    EXPECT_EQ(App().WorkingDate, QDate(2027, 5, 15));
}

TEST_F(CompanyLoading, TheInterestYearStartsAt360AtEveryOpening)
{
    // DaysInYear belongs to the program-wide state, which outlives a company; without a reset at
    // opening, 365 would carry over into the next company's interest.
    App().DaysInYear = 365; // as an interest run of the company before left it
    OpenCompany(QStringLiteral("Demo.sdb"));
    EXPECT_EQ(App().DaysInYear, 360);
}

// A bill name or address that is nothing but the placeholder word is replaced by the company's
// Name or Address1. The whole text has to match: "Name of firm" begins with the word and is still
// kept as typed.
TEST_F(CompanyLoading, BillHeaderPlaceholdersTakeTheCompanyInMemory)
{
    struct Case {
        const char *name, *address, *wantName, *wantAddress;
    };
    const Case cases[] = {
        {"name", "ADDRESS", "Demo Traders", "Mall Road"},
        {"Name of firm", "Address line", "Name of firm", "Address line"},
    };
    for (const Case& k : cases) {
        setting(QStringLiteral("BillName"), QLatin1String(k.name));
        setting(QStringLiteral("BillAddress"), QLatin1String(k.address));
        OpenCompany(QStringLiteral("Demo.sdb"));
        DataEnv().closeCompany();
        EXPECT_EQ(App().BillName, QLatin1String(k.wantName));
        EXPECT_EQ(App().BillAddress, QLatin1String(k.wantAddress));
        // The file keeps the placeholder itself, so a later change of the company's name shows on
        // the bill without editing the setting.
        EXPECT_EQ(stored(QStringLiteral("BillName")), QLatin1String(k.name));
    }
}

TEST_F(CompanyLoading, FirstOpeningAddsEveryMissingKeyAndTheSkinKeys)
{
    OpenCompany(QStringLiteral("Demo.sdb"));
    DataEnv().closeCompany();
    for (const auto& e : SettingsCatalogue())
        EXPECT_NE(stored(QLatin1String(e.key)), QStringLiteral("<missing>")) << e.key;
    // The expected skin rows come from the same list of built-in defaults the program offers, so
    // each stored text is compared with its own key's default. The count is fixed here and has to
    // follow when a skin key is added or removed.
    const auto keys = SkinKeys(SkinDefaults{});
    EXPECT_EQ(keys.size(), 61u);
    for (const auto& k : keys)
        EXPECT_EQ(stored(k.key), k.defaultText) << k.key.toStdString();
    EXPECT_EQ(stored(QStringLiteral("Form.BackColor")), QStringLiteral("14737632"));
    // Colours are held as signed 32-bit numbers: 0x80000005 is 2147483653 unsigned and becomes
    // -2147483643, hence the cast in the comparison.
    EXPECT_EQ(Skin().colour(QStringLiteral("Text.BackColor")), std::int32_t(0x80000005u));
    EXPECT_EQ(Skin().text(QStringLiteral("Label3.FontUnderline")), QStringLiteral("True"));
    EXPECT_EQ(App().stUseSkin, 0);
}

// Settings of the catalogue's second half and skin colours are lenient: text that does not convert
// leaves the value already in memory and the opening goes on. Other settings are strict, as the
// number out of range in the failing openings below shows.
TEST_F(CompanyLoading, SecondHalfValuesThatDoNotConvertKeepTheirEarlierValue)
{
    // The earlier values must be planted before the opening, since they are what a failed
    // conversion is expected to leave behind.
    App().vexTopMargin = 555;
    setting(QStringLiteral("vexTopMargin"), QStringLiteral("abc"));
    setting(QStringLiteral("vexLeftMargin"), QStringLiteral("400"));
    setting(QStringLiteral("Text.ForeColor"), QStringLiteral("blue"));
    Skin().colours[QStringLiteral("Text.ForeColor")] = 255;
    OpenCompany(QStringLiteral("Demo.sdb"));
    EXPECT_EQ(App().vexTopMargin, 555);
    // A good value beside the bad one is still loaded.
    EXPECT_EQ(App().vexLeftMargin, 400);
    EXPECT_EQ(Skin().colour(QStringLiteral("Text.ForeColor")), 255);
    EXPECT_TRUE(DataEnv().Connection1().isOpen());
}

// Each case spoils a new file in one way, plants the state of an earlier company and expects the
// opening to throw. Afterwards the connection must be closed, the earlier company's values back,
// no menu touched and the file the same byte for byte.
TEST_F(CompanyLoading, AFailingOpeningRestoresEverythingAndWritesNothing)
{
    struct Case {
        const char* what;
        const char* sql;
        // Part of the message the refusal must contain; left out where the wording is not checked.
        const char* says = "";
    };
    // The text for the unknown older version names 3.2.18 as the newest known one, so it has to
    // move along with the current company database version.
    const Case cases[] = {
        {"a working date that is no date", "UPDATE GenVar SET Value = 'someday' WHERE Name = 'Date1'"},
        {"no company row", R"(DELETE FROM "Company")"},
        {"no books-from date", R"(UPDATE "Company" SET BooksFrom = NULL)"},
        {"a number out of range", "UPDATE GenVar SET Value = '70000' WHERE Name = 'UseBatchNumber'"},
        // A file of a newer program is neither opened nor written to.
        {"a newer version", "UPDATE GenVar SET Value = '3.3.0' WHERE Name = 'CompanyDBVersion'",
         "it was made by a newer version of Korvana (company database version 3.3.0"},
        {"a newer version that misses keys", "UPDATE GenVar SET Value = '4.0' WHERE Name = 'CompanyDBVersion'; "
                                             "DELETE FROM GenVar WHERE Name IN ('MarqueeText', 'BillText')",
         "made by a newer version of Korvana"},
        // Versions the upgrade chain does not know are refused the same way.
        {"an unknown older version", "UPDATE GenVar SET Value = '3.0.0' WHERE Name = 'CompanyDBVersion'",
         "its company database version \"3.0.0\" is not one this program knows (it knows versions up to 3.2.18). "
         "Nothing in it was changed."},
        {"a listed version with a blank", "UPDATE GenVar SET Value = ' 3.2.9' WHERE Name = 'CompanyDBVersion'",
         "its company database version \" 3.2.9\" is not one this program knows"},
        {"a version that is no number", "UPDATE GenVar SET Value = 'beta' WHERE Name = 'CompanyDBVersion'",
         "its company database version \"beta\" is not one"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        path = folder->newCompanyFile(QStringLiteral("Demo.sdb"));
        set(QStringLiteral(R"(INSERT INTO "Company" (Name, CompanyAlias, Address3, BooksFrom) VALUES ('Demo Traders', 'Demo', 'Rajasthan', '2026-04-01'))"));
        set(QString::fromLatin1(k.sql));
        // Taken after the case's own edits and just before the opening, so any difference later
        // comes from the opening itself, including settings keys it might have added before
        // failing.
        const QByteArray before = fileBytes(path);
        ResetAppState();
        App().CompanyFileName = QStringLiteral("Earlier.sdb");
        App().CompanyName = QStringLiteral("Earlier Company");
        App().UseInventory = 7;
        window.menus.clear();
        try {
            OpenCompany(QStringLiteral("Demo.sdb"));
            ADD_FAILURE() << "opened";
        } catch (const CompanyOpenError& e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(k.says))) << e.text().toStdString();
        }
        EXPECT_FALSE(DataEnv().Connection1().isOpen());
        EXPECT_EQ(App().CompanyFileName, QStringLiteral("Earlier.sdb"));
        EXPECT_EQ(App().CompanyName, QStringLiteral("Earlier Company"));
        EXPECT_EQ(App().UseInventory, 7);
        // The file's state is Rajasthan, which would give 6, so 5 can only be the value from
        // before the opening.
        EXPECT_EQ(App().CompanyStateCode, 5);
        EXPECT_TRUE(window.menus.isEmpty());
        EXPECT_EQ(fileBytes(path), before);
    }
}

TEST_F(CompanyLoading, AFileThatIsNoDatabaseDoesNotOpen)
{
    QFile f(folder->path() + QStringLiteral("/Data/Broken.sdb"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A page full of the same letter lacks the header SQLite expects at the start of a file, and
    // the failure must arrive as the same CompanyOpenError as any other refused opening.
    f.write(QByteArray(4096, 'x'));
    f.close();
    App().CompanyFileName = QStringLiteral("Earlier.sdb");
    EXPECT_THROW(OpenCompany(QStringLiteral("Broken.sdb")), CompanyOpenError);
    EXPECT_FALSE(DataEnv().Connection1().isOpen());
    EXPECT_EQ(App().CompanyFileName, QStringLiteral("Earlier.sdb"));
}

// A full disk in the middle of an opening: the engine undoes the opening's
// transaction by itself, and nothing after the failure is written outside it
// (the remaining settings keys are not added one by one). The file stays as
// it was, whether the disk fills while the missing settings are added or
// while an old file is brought up to date.
TEST_F(CompanyLoading, AFullDiskDuringOpeningWritesNothing)
{
    // A current company whose later settings keys are missing, packed tight,
    // and the oldest company, which the upgrade chain must change.
    OpenCompany(QStringLiteral("Demo.sdb"));
    DataEnv().closeCompany();
    // Only second-half keys with a default are removed, so the opening gets through the first half
    // and then has rows to add. VACUUM drops the free pages the deletion leaves; with them in
    // place the rows might fit without the file growing, and the disk would never seem full.
    QStringList later;
    for (const SettingEntry& e : SettingsCatalogue())
        if (!e.firstHalf && e.hasDefault)
            later << QStringLiteral("'%1'").arg(QLatin1String(e.key));
    set(QStringLiteral("DELETE FROM GenVar WHERE Name IN (%1); VACUUM;").arg(later.join(u',')));
    makeOldestCompany(*folder);

    for (const char* file : {"Demo.sdb", "Old.sdb"}) {
        SCOPED_TRACE(file);
        const QString target = folder->path() + QStringLiteral("/Data/") + QLatin1String(file);
        const QByteArray before = fileBytes(target);
        // Capping the page count at its present value makes the first write that needs a new page
        // fail as on a full disk. The cap belongs to the connection and is not stored, so it
        // leaves the file's bytes alone and is gone with the connection. Read-only connections and
        // other files are left out.
        Connection::setOpenHookForTests([&target](Connection& c) {
            if (c.path() == target && !c.isReadOnly())
                c.execute(QStringLiteral("PRAGMA max_page_count = %1").arg(c.scalar(QStringLiteral("PRAGMA page_count")).toLongLong()));
        });
        App().CompanyFileName = QStringLiteral("Earlier.sdb");
        try {
            OpenCompany(QLatin1String(file));
            ADD_FAILURE() << "opened";
        } catch (const CompanyOpenError& e) {
            EXPECT_TRUE(e.text().contains(kDiskFullText)) << e.text().toStdString();
        }
        // Removed before the second opening, which needs room to grow, and before `target`, which
        // the hook holds by reference, goes out of scope.
        Connection::setOpenHookForTests(nullptr);
        EXPECT_FALSE(DataEnv().Connection1().isOpen());
        EXPECT_EQ(App().CompanyFileName, QStringLiteral("Earlier.sdb"));
        EXPECT_EQ(fileBytes(target), before);
        // With room on the disk it opens, brought up to date.
        OpenCompany(QLatin1String(file));
        EXPECT_EQ(App().CompanyDBVersion, kCurrentCompanyDBVersion);
        DataEnv().closeCompany();
    }
}
