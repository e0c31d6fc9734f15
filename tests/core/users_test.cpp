// Log-ins: the password scrambling, the remembered log-ins, the company
// user checks (a database error never lets anyone in) and the master log-in.
#include "core/appstate.h"
#include "core/users.h"
#include "core_fixture.h"
#include "platform/db/dataenvironment.h"
#include "platform/appfolder.h"
#include "platform/registry.h"

#include <QSettings>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace korvana;
using namespace korvana::testing;

// Each group of characters moves by its own fixed distance, so its first and last members pin the
// whole range: "A" is 65 and becomes 192 (127 up), "a" is 97 and becomes 218 (121 up), "0" is 48
// and becomes 244 (196 up). The three results adjoin, filling 192 to 253 without overlap.
TEST(PasswordScrambling, ShiftsLettersAndDigitsOnly)
{
    struct Case {
        QString plain;
        QString scrambled;
    };
    const Case cases[] = {
        {QStringLiteral("A"), QString(QChar(192))},
        {QStringLiteral("Z"), QString(QChar(217))},
        {QStringLiteral("a"), QString(QChar(218))},
        {QStringLiteral("z"), QString(QChar(243))},
        {QStringLiteral("0"), QString(QChar(244))},
        {QStringLiteral("9"), QString(QChar(253))},
        {QStringLiteral("a b-!"), QString(QChar(218)) + QStringLiteral(" ") + QChar(219) + QStringLiteral("-!")},
        {QString(), QString()},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(ScramblePassword(k.plain), k.scrambled) << k.plain.toStdString();
        EXPECT_EQ(UnscramblePassword(k.scrambled), k.plain) << k.plain.toStdString();
    }
    // Every character comes back as typed, also those whose codes stand for
    // scrambled letters, the escape itself and characters beyond Latin-1.
    const QString odd[] = {QStringLiteral("café"), QStringLiteral("été"), QString(QChar(0xFF)) + QStringLiteral("x"),
                           QString(QChar(0xFF)), QStringLiteral("ÀÝÞßàýþÿ"), QStringLiteral("गुप्त 🔑 pass")};
    // Here "é" shows why an escape is needed: its code, 233, is also what "p" (112) scrambles to,
    // so stored bare it would come back as "p". With 0xFF in front it is taken literally.
    for (const QString& p : odd)
        EXPECT_EQ(UnscramblePassword(ScramblePassword(p)), p) << p.toStdString();
    // Only the characters that need it are escaped.
    EXPECT_EQ(ScramblePassword(QStringLiteral("é")), QString(QChar(0xFF)) + QChar(0xE9));
}

class RememberedLogins : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so each one starts with its own
    // temporary folder.
    TempAppFolder folder;
};

TEST_F(RememberedLogins, KeepTheNameAndTheScrambledPasswordPerSection)
{
    // The two sections differ in name, password and the remember-name choice, so values leaking
    // from one section into the other would show.
    SaveRememberedLogin(kMasterLoginSection, true, QStringLiteral("admin"), true, QStringLiteral("Secret9"));
    SaveRememberedLogin(QStringLiteral("Demo.sdb"), false, QStringLiteral("ravi"), true, QStringLiteral("pw1"));

    const RememberedLogin m = LoadRememberedLogin(kMasterLoginSection);
    EXPECT_TRUE(m.rememberName);
    EXPECT_EQ(m.userName, QStringLiteral("admin"));
    EXPECT_TRUE(m.rememberPassword);
    EXPECT_EQ(m.password, QStringLiteral("Secret9"));
    // Remember Me cleared, Save Password ticked: the password stays, the name does not.
    const RememberedLogin c = LoadRememberedLogin(QStringLiteral("Demo.sdb"));
    EXPECT_FALSE(c.rememberName);
    EXPECT_EQ(c.userName, QString());
    EXPECT_TRUE(c.rememberPassword);
    EXPECT_EQ(c.password, QStringLiteral("pw1"));
    // Stored in the per-user file, never in plain text.
    EXPECT_EQ(Registry::getSetting(QStringLiteral("Demo.sdb"), QStringLiteral("password")), ScramblePassword(QStringLiteral("pw1")));
    // The name "ravi" was passed in, but with its choice off it must not reach the store either,
    // not merely be hidden on loading.
    EXPECT_EQ(Registry::getSetting(QStringLiteral("Demo.sdb"), QStringLiteral("username")), QString());
    QFile f(Registry::filePath());
    // Asserted because a file that failed to open would read as empty, and the search for the
    // plain password would then pass without proving anything.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("Secret9"));
    // Nothing remembered yet reads "no".
    const RememberedLogin none = LoadRememberedLogin(QStringLiteral("Other.sdb"));
    EXPECT_FALSE(none.rememberName);
    EXPECT_FALSE(none.rememberPassword);
    // Only its owner may read the file that holds them.
    struct stat st {};
    // The mask 0777 drops the file-type bits that st_mode also carries; 0600 leaves read and write
    // to the owner and nothing to group or others.
    ASSERT_EQ(stat(QFile::encodeName(Registry::filePath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << std::oct << (st.st_mode & 0777);
}

TEST_F(RememberedLogins, EveryPasswordComesBackAsTyped)
{
    // All saves go to one section, each over the last. The empty password comes at the end on
    // purpose for the check: a save that skipped empty text would leave "Ab9 -_!" behind and be
    // caught.
    for (const QString& typed : {QStringLiteral("café"), QStringLiteral("Ünïcødé ÿes"), QStringLiteral("पासवर्ड 🔑"),
                                 QStringLiteral("Ab9 -_!"), QString()}) {
        SaveRememberedLogin(kMasterLoginSection, true, QStringLiteral("admin"), true, typed);
        EXPECT_EQ(LoadRememberedLogin(kMasterLoginSection).password, typed) << typed.toStdString();
    }
    // An ASCII password keeps the stored text it always had.
    SaveRememberedLogin(kMasterLoginSection, true, QStringLiteral("admin"), true, QStringLiteral("Ab9 -_!"));
    // By the shifts above, "A" gives 192, "b" gives 98 + 121 = 219 and "9" gives 57 + 196 = 253;
    // the space and punctuation stay as they are.
    EXPECT_EQ(Registry::getSetting(kMasterLoginSection, QStringLiteral("password")),
              QString(QChar(192)) + QChar(219) + QChar(253) + QStringLiteral(" -_!"));
}

class CompanyUsers : public CompanyTest {
protected:
    void SetUp() override
    {
        // Must come first: the statements below need the open company and its user row with ID 1.
        CompanyTest::SetUp();
        DataEnv().Connection1().execute(QStringLiteral(R"(UPDATE "User" SET UserID = 'ravi', Password = 'Pass1', Name = 'Ravi Kumar' WHERE ID = 1)"));
        // The doubled apostrophe is SQL's way of writing one, so the stored name is o'brien. The
        // Null name is there for the status panel check.
        DataEnv().Connection1().execute(QStringLiteral(R"(INSERT INTO "User" (ID, UserID, Password, Name) VALUES (2, 'o''brien', 'x', NULL))"));
        // The rows were changed by direct SQL, so recordsets are closed to let the log-in checks
        // open them afresh.
        DataEnv().closeAllRecordsets();
        UserErrorText().clear();
    }
    // Receives the user's name that a successful CheckUserLogin puts in panel 2.
    RecordingMainWindow window;
};

TEST_F(CompanyUsers, CheckUserLoginFindsTheNameAndComparesThePasswordExactly)
{
    struct Case {
        const char *user, *password;
        int id;
        const char* error;
    };
    // The result is the user's ID, or -1 with the reason left in UserErrorText. The two wrong
    // passwords show that neither case nor a trailing space is forgiven, unlike the case of the
    // name.
    const Case cases[] = {
        {"ravi", "Pass1", 1, ""},
        {"RAVI", "Pass1", 1, ""},         // names are found ignoring case
        {"ravi", "pass1", -1, "Invalid Password"},
        {"ravi", "Pass1 ", -1, "Invalid Password"},
        {"mohan", "Pass1", -1, "No Such User"},
        {"o'brien", "x", 2, ""},          // an apostrophe is just a character
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.user);
        // Both outlive a call, so without clearing them an earlier refusal's text, or "Ravi Kumar"
        // in the panel, could be taken for this case's result.
        UserErrorText().clear();
        window.panels.clear();
        EXPECT_EQ(CheckUserLogin(QString::fromLatin1(k.user), QString::fromLatin1(k.password)), k.id);
        EXPECT_EQ(UserErrorText(), QLatin1String(k.error));
        if (k.id == 1) {
            EXPECT_EQ(window.panels.value(2), QStringLiteral("Ravi Kumar"));
        } else if (k.id == 2) {
            EXPECT_EQ(window.panels.value(2), QString()); // a Null name shows empty
        }
    }
    DataEnv().Connection1().execute(QStringLiteral(R"(DELETE FROM "User")"));
    DataEnv().closeAllRecordsets();
    // A table without rows has its own message, distinct from the "No Such User" given when other
    // users exist.
    EXPECT_EQ(CheckUserLogin(QStringLiteral("ravi"), QStringLiteral("Pass1")), -1);
    EXPECT_EQ(UserErrorText(), QStringLiteral("No User"));
}

TEST_F(CompanyUsers, LoginIsFreeOnlyForAnEmptyFirstUser)
{
    // The steps build on one another, each changing the table the previous one left, so their
    // order matters.
    Connection& c = DataEnv().Connection1();
    EXPECT_FALSE(IsLoginFree());
    c.execute(QStringLiteral(R"(UPDATE "User" SET UserID = '', Password = '' WHERE ID = 1)"));
    EXPECT_TRUE(IsLoginFree());
    c.execute(QStringLiteral(R"(UPDATE "User" SET Password = NULL WHERE ID = 1)"));
    EXPECT_FALSE(IsLoginFree()); // a Null password is not an empty one
    c.execute(QStringLiteral(R"(DELETE FROM "User")"));
    // No user row at all counts as free too, although CheckUserLogin refuses the same empty table.
    EXPECT_TRUE(IsLoginFree());
    // A database error asks for the log-in and says why.
    c.execute(QStringLiteral(R"(DROP TABLE "User")"));
    UserErrorText().clear();
    EXPECT_FALSE(IsLoginFree());
    EXPECT_FALSE(UserErrorText().isEmpty());
    DataEnv().closeAllRecordsets();
    // Even the blank name and password that would suit an emptied first user are refused when the
    // table cannot be read.
    EXPECT_EQ(CheckUserLogin(QString(), QString()), -1);
}

TEST_F(CompanyUsers, SetUserCredentialsRewritesTheUserRow)
{
    EXPECT_TRUE(SetUserCredentials(1, QStringLiteral(" new "), QString()));
    // Columns are joined with "|", so " new |" is the name with both its spaces and an empty
    // password. Company credentials are stored as given, whereas the master log-in trims and
    // refuses blanks.
    EXPECT_EQ(rowsOf(DataEnv().Connection1(), QStringLiteral(R"(SELECT UserID, Password FROM "User" WHERE ID = 1)")),
              QStringList{" new |"});
    // No row has ID 9, so there is nothing to rewrite and the call reports failure instead of
    // adding a user.
    EXPECT_FALSE(SetUserCredentials(9, QStringLiteral("x"), QStringLiteral("y")));
    EXPECT_EQ(UserErrorText(), QStringLiteral("No such Userid"));
    // Both emptied: the next log-in of this company skips itself.
    EXPECT_TRUE(SetUserCredentials(1, QString(), QString()));
    EXPECT_TRUE(IsLoginFree());
}

class MasterLogins : public ::testing::Test {
protected:
    TempAppFolder folder;
};

TEST_F(MasterLogins, FreeUntilSetThenExactAndChangedTrimmed)
{
    {
        // Lives in its own block so that it is gone before the second object is made, which must
        // then find the log-in in what was stored.
        MasterLogin m;
        EXPECT_TRUE(m.isFree());
        EXPECT_EQ(m.change(QStringLiteral("   "), QStringLiteral("x")), kZeroLengthMessage);
        EXPECT_EQ(m.change(QStringLiteral("admin"), QStringLiteral("   ")), kZeroLengthMessage);
        // Both refused changes must have stored nothing, not even the valid half.
        EXPECT_TRUE(m.isFree());
        EXPECT_EQ(m.change(QStringLiteral("  admin "), QStringLiteral(" s3cret ")), QString());
    }
    MasterLogin m;
    EXPECT_FALSE(m.isFree());
    EXPECT_TRUE(m.check(QStringLiteral("admin"), QStringLiteral("s3cret")));
    EXPECT_FALSE(m.check(QStringLiteral("Admin"), QStringLiteral("s3cret")));
    // Trimming belongs to change, not to check: the name stored from "  admin " matches only
    // without spaces.
    EXPECT_FALSE(m.check(QStringLiteral("admin "), QStringLiteral("s3cret")));
    EXPECT_FALSE(m.check(QStringLiteral("admin"), QStringLiteral("S3cret")));
    // Setting the log-in leaves a single row in the master file.
    EXPECT_EQ(rowsOf(AppFolder::masterPath(), QStringLiteral(R"(SELECT count(*) FROM "User")")), QStringList{"1"});
}

TEST(ScreenLockKey, MatchesExactly)
{
    // The application state is shared by the whole process and this test has no fixture, so it
    // resets the state itself, before and after.
    ResetAppState();
    EXPECT_TRUE(IsScreenUnlockKey(QString())); // the default empty key
    App().ScreenUnlockPassword = QStringLiteral("Open Sesame");
    EXPECT_TRUE(IsScreenUnlockKey(QStringLiteral("Open Sesame")));
    EXPECT_FALSE(IsScreenUnlockKey(QStringLiteral("open sesame")));
    EXPECT_FALSE(IsScreenUnlockKey(QStringLiteral("Open Sesame ")));
    ResetAppState();
}
