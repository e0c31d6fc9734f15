// The features' stored forms, the menus they decide, and the save apart from
// its window: checks before any write, one transaction, copies after commit.
#include "core/appstate.h"
#include "platform/db/dataenvironment.h"
#include "setup/features.h"
#include "setup_fixture.h"

#include <functional>

namespace korvana::testing {
namespace {

// These tests follow the features' settings from typed text to stored value, to the copies in
// App() and on to the menus. The first ones call the text conversions and ApplyFeatureMenus
// directly, with tables of cases and no database. The rest give SaveFeatures a FeaturesForm and
// compare three places afterwards: the GenVar table, the App() copies and the menus set on the
// fake main window. A successful save changes them together, and a refused or failed one must
// leave each as it was.
TEST(FeatureForms, NumbersAreReadFromTheStartOfTheText)
{
    struct Case {
        const char* typed;
        const char* number;
        const char* count;
    } cases[] = {
        {"720", "720", "720"},
        {"1000 abc", "1000", "1000"},
        {"7 20", "720", "720"},       // blanks anywhere are ignored
        {"abc", "0", "0"},
        {"", "0", "0"},
        {"-12.5x", "-12.5", "-12"},    // halves to even
        {"2.5", "2.5", "2"},
        {"3.5", "3.5", "4"},
        {"1e3", "1000", "1000"},
        {"1000 east", "1000", "1000"}, // "e" without digits is no exponent
        {".5", "0.5", "0"},
        {"-", "0", "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberText(QString::fromLatin1(c.typed)), QLatin1String(c.number)) << c.typed;
        // A count is the number rounded with halves going to the even neighbour: 2.5 gives 2, 3.5
        // gives 4 and .5 gives 0.
        EXPECT_EQ(CountText(QString::fromLatin1(c.typed)), QLatin1String(c.count)) << c.typed;
    }
}

// The whole text has to be a number here, apart from blanks around it. "12.5%" gives 0, where
// NumberText would read the leading digits. A number too large to hold also becomes 0, and a fifth
// decimal is rounded: 1.23456 gives 1.2346.
TEST(FeatureForms, AmountsKeepFourDecimalsAndNonNumbersAreZero)
{
    const std::pair<const char*, const char*> cases[] = {
        {"12.5", "12.5"}, {"-2", "-2"}, {" 10 ", "10"}, {"1.23456", "1.2346"}, {"abc", "0"}, {"", "0"},
        {"12.5%", "0"}, {"99999999999999999999999", "0"},
    };
    for (const auto& [typed, stored] : cases)
        EXPECT_EQ(AmountText(QString::fromLatin1(typed)), QLatin1String(stored)) << typed;
}

// The stored number is red + 256 * green + 65536 * blue, so full green is 255 * 256 = 65280. The
// last case has three different parts, which would show up any two being swapped.
TEST(FeatureForms, ColoursAreStoredAsBlueGreenRed)
{
    EXPECT_EQ(ColourText(QColor(255, 0, 0)), QStringLiteral("255"));
    EXPECT_EQ(ColourText(QColor(0, 255, 0)), QStringLiteral("65280"));
    EXPECT_EQ(ColourText(QColor(0, 0, 255)), QStringLiteral("16711680"));
    EXPECT_EQ(ColourText(QColor(0x12, 0x34, 0x56)), QString::number(0x563412));
}

// Inventory 0 hides the whole inventory list even with form types and batches on. Inventory 1 lets
// ShowFormType decide the sale type, purchase type and form menus, and UseBatchNumber the batch
// menu. The day book key list depends on ShowDayBookSecurity alone.
TEST(FeatureMenus, InventoryFormTypeBatchAndDayBookCodes)
{
    const QStringList all = {"mnuItem", "mnuItemGroup", "mnuBatch", "mnuTax", "mnuSaleType",
                             "mnuPurchaseType", "mnuForm", "mnuVehicle", "mnuStockReports"};
    struct Case {
        int useInventory, showFormType, useBatch, security;
        QStringList hidden;
    } cases[] = {
        {0, 1, 1, 0, all + QStringList{"mnuDayBookKeyList"}},
        {1, 0, 0, 1, {"mnuSaleType", "mnuPurchaseType", "mnuForm", "mnuBatch"}},
        {1, 1, 1, 0, {"mnuDayBookKeyList"}},
        {1, 2, 0, 1, {"mnuBatch"}},   // any form type other than 0 shows the type menus
        {2, 0, 0, 1, {}},             // neither 0 nor 1: every inventory menu is shown
    };
    for (const Case& c : cases) {
        AppState s;
        s.UseInventory = c.useInventory;
        s.ShowFormType = c.showFormType;
        s.UseBatchNumber = std::int16_t(c.useBatch);
        s.ShowDayBookSecurity = c.security;
        FakeMainWindow w;
        ApplyFeatureMenus(w, s);
        for (const QString& m : all + QStringList{"mnuDayBookKeyList"}) {
            // Indexing the map would add a missing menu as false, and a menu nobody set would then
            // pass as hidden, so its presence is checked first.
            ASSERT_TRUE(w.menus.contains(m)) << m.toStdString() << " was not set";
            EXPECT_EQ(w.menus[m], !c.hidden.contains(m))
                << m.toStdString() << " inventory " << c.useInventory << " form type " << c.showFormType;
        }
    }
}

class SaveFeaturesTest : public SetupTest {
protected:
    // Builds a form that saves as it stands, with surcharge and round off left off, so a test
    // changes just what it is about. MarqueeText must stay second in values, because the length
    // test reaches it by index.
    FeaturesForm form()
    {
        FeaturesForm f;
        f.password = f.passwordRetype = QStringLiteral("open sesame");
        f.values = {{QStringLiteral("ShowFormType"), QStringLiteral("1")},
                    {QStringLiteral("MarqueeText"), QStringLiteral("Diwali greetings")},
                    {QStringLiteral("MessageColor"), QStringLiteral("255")},
                    {QStringLiteral("vexTopMargin"), QStringLiteral("1000")},
                    {QStringLiteral("BillPrintType"), QStringLiteral("1")}};
        return f;
    }
};

TEST_F(SaveFeaturesTest, WritesEveryKeyThenTheCopiesThenTheMenus)
{
    // The round-off account chosen below refers to this ledger by its number, 5, and that number
    // is what gets stored.
    addLedger(5, QStringLiteral("Round Off"), QStringLiteral("Round Off A/c"));
    FeaturesForm f = form();
    f.useSurcharge = true;
    f.surchargeValue = QStringLiteral("-2");
    f.surchargeAccount = AccountChoice{QStringLiteral("Cash"), 1};
    f.useRoundOff = true;
    f.roundOffAccount = AccountChoice{QStringLiteral("Round Off A/c"), 5};
    const FeaturesSaveResult r = SaveFeatures(f);
    ASSERT_TRUE(r.saved) << r.message.toStdString();
    const std::pair<const char*, const char*> expected[] = {
        {"ScreenUnlockPassword", "open sesame"}, {"ShowFormType", "1"}, {"MarqueeText", "Diwali greetings"},
        {"MessageColor", "255"}, {"vexTopMargin", "1000"}, {"BillPrintType", "1"}, {"UseSurcharge", "1"},
        {"SurchargeValue", "-2"}, {"SurchargeAccount", "1"}, {"UseRoundOff", "1"}, {"RoundOffAccount", "5"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(stored(QString::fromLatin1(key)), QLatin1String(value)) << key;
    // The copies are typed where the table holds text: "-2" is compared as the number -2.0 and
    // "255" as the integer 255.
    const AppState& s = App();
    EXPECT_EQ(s.ScreenUnlockPassword, QStringLiteral("open sesame"));
    EXPECT_EQ(s.MarqueeText, QStringLiteral("Diwali greetings"));
    EXPECT_EQ(s.MessageColor, 255);
    EXPECT_EQ(s.vexTopMargin, 1000.0);
    EXPECT_EQ(s.SurchargeValue, -2.0);
    EXPECT_EQ(s.RoundOffAccount, 5);
    EXPECT_EQ(s.BillPrintType, 1);
    // The fallback given to value() is the opposite of what is expected, so a menu the save never
    // set fails the check in both lines.
    EXPECT_TRUE(window->menus.value(QStringLiteral("mnuSaleType"), false));
    EXPECT_FALSE(window->menus.value(QStringLiteral("mnuDayBookKeyList"), true));
}

TEST_F(SaveFeaturesTest, SurchargeOffWithNoAccountChosenKeepsTheStoredAccount)
{
    // The table and the copy both start at 3, so a save that overwrote either of them would be
    // seen.
    sql(QStringLiteral("UPDATE GenVar SET \"Value\" = '3' WHERE Name = 'SurchargeAccount'"));
    App().SurchargeAccount = 3;
    FeaturesForm f = form();
    // Text that is not a number is no reason to refuse the save; it is stored as 0.
    f.surchargeValue = QStringLiteral("not a number");
    ASSERT_TRUE(SaveFeatures(f).saved);
    EXPECT_EQ(stored(QStringLiteral("UseSurcharge")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("SurchargeValue")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("SurchargeAccount")), QStringLiteral("3"));
    EXPECT_EQ(App().SurchargeAccount, 3);
}

TEST_F(SaveFeaturesTest, AFailingStoreLeavesTableCopiesAndMenusAsTheyWere)
{
    // The last keys written fail, after everything before them went in.
    sql(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON main.GenVar WHEN NEW.Name = 'RoundOffAccount' "
                       "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
    // The ledger exists, so the chosen account is valid and the save gets as far as the write that
    // the trigger refuses.
    addLedger(5, QStringLiteral("Round Off"), QStringLiteral("Round Off A/c"));
    const QStringList before = genVarDump();
    const QString marquee = App().MarqueeText;
    FeaturesForm f = form();
    f.useRoundOff = true;
    f.roundOffAccount = AccountChoice{QStringLiteral("Round Off A/c"), 5};
    const FeaturesSaveResult r = SaveFeatures(f);
    EXPECT_FALSE(r.saved);
    EXPECT_TRUE(r.message.contains(QStringLiteral("database or disk is full"))) << r.message.toStdString();
    // The keys written before the failing one must be rolled back too, so the whole table is
    // compared and not just the round-off row.
    EXPECT_EQ(genVarDump(), before);
    EXPECT_EQ(App().MarqueeText, marquee);
    // The form asked for 1, so a 0 here shows the copies were not updated ahead of the commit.
    EXPECT_EQ(App().ShowFormType, 0);
    EXPECT_EQ(App().UseRoundOff, 0);
    EXPECT_TRUE(window->menus.isEmpty());
}

TEST_F(SaveFeaturesTest, ATextLongerThanAKeyKeepsIsRefusedWithNothingStored)
{
    const QStringList before = genVarDump();
    const QString password = App().ScreenUnlockPassword;
    const QString limit = TextLimitMessage(250);
    const struct {
        // In the retype case the two passwords differ as well, yet the expected message is the one
        // about length, so that check comes before the comparison. The password is named by its
        // caption and the marquee by its key.
        const char* what;
        std::function<void(FeaturesForm&)> change;
        QString message;
    } cases[] = {
        {"password", [](FeaturesForm& f) { f.password = f.passwordRetype = QString(251, u'k'); },
         QStringLiteral("Screen Unlock Password: ") + limit},
        {"retype", [](FeaturesForm& f) { f.passwordRetype = QString(251, u'k'); }, QStringLiteral("Screen Unlock Password: ") + limit},
        {"marquee", [](FeaturesForm& f) { f.values[1].second = QString(251, u'm'); }, QStringLiteral("MarqueeText: ") + limit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new valid form, so an earlier case's long text cannot cause the
        // refusal.
        FeaturesForm f = form();
        c.change(f);
        const FeaturesSaveResult r = SaveFeatures(f);
        EXPECT_FALSE(r.saved);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(genVarDump(), before);
        EXPECT_EQ(App().ScreenUnlockPassword, password);
    }
    // The longest the box takes is stored whole.
    FeaturesForm f = form();
    f.password = f.passwordRetype = QString(250, u'k');
    ASSERT_TRUE(SaveFeatures(f).saved);
    EXPECT_EQ(stored(QStringLiteral("ScreenUnlockPassword")), QString(250, u'k'));
}

TEST_F(SaveFeaturesTest, AKeyWithoutARowGetsOne)
{
    // An update alone would match no row and store nothing, so the save has to insert the key when
    // it is missing.
    sql(QStringLiteral("DELETE FROM GenVar WHERE Name = 'ShowStockMenu'"));
    FeaturesForm f = form();
    f.values.emplace_back(QStringLiteral("ShowStockMenu"), QStringLiteral("1"));
    ASSERT_TRUE(SaveFeatures(f).saved);
    EXPECT_EQ(stored(QStringLiteral("ShowStockMenu")), QStringLiteral("1"));
    EXPECT_EQ(App().ShowStockMenu, 1);
}

} // namespace
} // namespace korvana::testing
