/*
 * Exercises the company settings, kept as Name and Value rows in GenVar, on two levels.
 * GetCompanySetting and SaveCompanySetting move plain text by key; LoadSetting and StoreSetting
 * carry a catalogue entry between its row and a typed field of App(). Reading a key that has no
 * row writes the default first, so reads can change the file. The tests start with a company open
 * and its settings loaded, which is why catalogue keys count as existing and a write to them
 * follows other rules than one to a new key.
 */
#include "core/appstate.h"
#include "core/converters.h"
#include "core/settings.h"
#include "platform/appfolder.h"
#include "platform/db/dataenvironment.h"
#include "support/fixture.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace korvana;

class SettingsStore : public korvana::testing::CompanyTest {
protected:
    // Counts without regard to case, so two rows whose names differ only in case would show up as
    // 2.
    qint64 rowsFor(const QString& key)
    {
        return DataEnv().Connection1().scalar(QStringLiteral("SELECT count(*) FROM GenVar WHERE Name = ? COLLATE NOCASE"), {key}).toLongLong();
    }
};

TEST_F(SettingsStore, MissingKeyIsCreatedOnceWithItsDefault)
{
    EXPECT_EQ(GetCompanySetting(QStringLiteral("NewKey"), QStringLiteral("1")), QStringLiteral("1"));
    // The first read stored "1", so the second default is ignored.
    EXPECT_EQ(GetCompanySetting(QStringLiteral("NewKey"), QStringLiteral("2")), QStringLiteral("1"));
    EXPECT_EQ(rowsFor(QStringLiteral("NewKey")), 1);
}

TEST_F(SettingsStore, KeysMatchWithoutRegardToCase)
{
    SaveCompanySetting(QStringLiteral("BillOptional1"), QStringLiteral("Subject to Ludhiana jurisdiction"));
    EXPECT_EQ(GetCompanySetting(QStringLiteral("billoptional1"), QString()), QStringLiteral("Subject to Ludhiana jurisdiction"));
    // A single row proves that the read in other letters found the saved one and did not add its
    // own default beside it.
    EXPECT_EQ(rowsFor(QStringLiteral("billoptional1")), 1);
}

// The limit of 250 applies when an existing row is updated; a key written for the first time keeps
// all 300 characters.
TEST_F(SettingsStore, WritesCutExistingKeysTo250)
{
    const QString longText(300, u'k');
    SaveCompanySetting(QStringLiteral("BillText"), longText); // exists after loading
    EXPECT_EQ(GetCompanySetting(QStringLiteral("BillText"), QString()), longText.left(250));
    SaveCompanySetting(QStringLiteral("BrandNewKey"), longText);
    EXPECT_EQ(GetCompanySetting(QStringLiteral("BrandNewKey"), QString()), longText);
    SaveCompanySetting(QStringLiteral("BillText"), QString());
    // A value saved as empty is still a value: the default "x" is for keys without a row.
    EXPECT_EQ(GetCompanySetting(QStringLiteral("BillText"), QStringLiteral("x")), QString());
}

// A cut never splits a character, and the program-wide copy holds exactly
// what was stored: a long unlock key still works after the company reopens.
TEST_F(SettingsStore, LongValuesAreCutAtACharacterAndMemoryHoldsWhatWasStored)
{
    const QString face = QStringLiteral("😀"); // two UTF-16 units
    // In the first case 249 letters and the pair make 251 units; a cut at 250 would fall between
    // the halves, so the whole pair goes and 249 units remain. In the second the pair ends exactly
    // at 250 and only the "x" is lost.
    struct Case {
        QString typed, stored;
    } cases[] = {
        {QString(249, u'k') + face, QString(249, u'k')}, // the pair would be cut in half at 250
        {QString(248, u'k') + face + QStringLiteral("x"), QString(248, u'k') + face},
        {QString(300, u'p'), QString(250, u'p')},
        {QStringLiteral("short"), QStringLiteral("short")},
    };
    const SettingEntry* unlock = FindSettingEntry(QStringLiteral("ScreenUnlockPassword"));
    ASSERT_NE(unlock, nullptr);
    for (const Case& k : cases) {
        StoreSetting(*unlock, App(), k.typed);
        EXPECT_EQ(GetCompanySetting(QStringLiteral("ScreenUnlockPassword"), QString()), k.stored);
        EXPECT_EQ(App().ScreenUnlockPassword, k.stored);
        // The save returns the text as stored, which lets a caller keep the same value in memory
        // without reading it back.
        EXPECT_EQ(SaveCompanySetting(QStringLiteral("BillText"), k.typed), k.stored);
    }
    // A width too small for the first character gives an empty text, not half a pair.
    EXPECT_EQ(CutToWidth(face, 1), QString());
    EXPECT_EQ(CutToWidth(QStringLiteral("ab"), 0), QString());
}

TEST_F(SettingsStore, NullValueReadsAsEmptyAndKeyWithQuoteWorks)
{
    DataEnv().Connection1().execute(QStringLiteral("INSERT INTO GenVar(Name, Value) VALUES ('NullKey', NULL)"));
    // The row exists, so its NULL reads as empty and the default "d" is not used.
    EXPECT_EQ(GetCompanySetting(QStringLiteral("NullKey"), QStringLiteral("d")), QString());
    SaveCompanySetting(QStringLiteral("frm'Odd.lv.Name.Width"), QStringLiteral("120"));
    EXPECT_EQ(GetCompanySetting(QStringLiteral("frm'Odd.lv.Name.Width"), QString()), QStringLiteral("120"));
    // A write never needs an earlier read to have opened anything.
    DataEnv().closeAllRecordsets();
    SaveCompanySetting(QStringLiteral("Fresh"), QStringLiteral("v"));
    EXPECT_EQ(rowsFor(QStringLiteral("Fresh")), 1);
}

TEST_F(SettingsStore, CatalogueLoadsTheTemplateAndConvertsByType)
{
    // The count has to be changed together with the catalogue.
    EXPECT_EQ(SettingsCatalogue().size(), 147u);
    // The fixture loaded every key; the template's rows convert.
    EXPECT_TRUE(App().WorkingDate.isValid());
    EXPECT_TRUE(App().PeriodFrom.isValid());
    EXPECT_LT(App().PeriodFrom, App().PeriodTo);
    EXPECT_EQ(App().UseInventory, 1);
    EXPECT_EQ(App().MarqueeText, QStringLiteral("Korvana - Your Personal Accountant"));
    EXPECT_EQ(App().BackupPath, QDir::toNativeSeparators(AppFolder::backupDir()));

    // Each case writes text and reloads just that entry. Fractions for a whole number are rounded
    // with halves going to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    struct Case {
        const char* key;
        const char* stored;
        std::function<bool()> check;
    } cases[] = {
        {"SurchargeValue", "12.5", [] { return App().SurchargeValue == 12.5; }},
        {"MaxNoInBalanceSheet", "2.5", [] { return App().MaxNoInBalanceSheet == 2; }},
        {"MaxNoInBalanceSheet", "3.5", [] { return App().MaxNoInBalanceSheet == 4; }},
        {"UseTaxOnItem", "-7", [] { return App().UseTaxOnItem == -7; }},
        {"PeriodTo", "31-Mar-2030", [] { return App().PeriodTo == QDate(2030, 3, 31); }},
        {"Date1", "05/May/2026", [] { return App().WorkingDate == QDate(2026, 5, 5); }},
    };
    for (const auto& c : cases) {
        SaveCompanySetting(QString::fromLatin1(c.key), QString::fromLatin1(c.stored));
        LoadSetting(*FindSettingEntry(QString::fromLatin1(c.key)), App());
        EXPECT_TRUE(c.check()) << c.key << "=" << c.stored;
    }

    // These texts can be saved, because SaveCompanySetting does not look at types; only loading
    // them into a typed field throws.
    const char* refused[][2] = {{"UseTaxOnItem", "40000"}, {"UseTaxOnItem", "abc"}, {"PeriodFrom", ""}, {"SurchargeValue", "ten"}};
    for (const auto& r : refused) {
        SaveCompanySetting(QString::fromLatin1(r[0]), QString::fromLatin1(r[1]));
        EXPECT_THROW(LoadSetting(*FindSettingEntry(QString::fromLatin1(r[0])), App()), SettingConversionError) << r[0] << "=" << r[1];
    }
}

TEST_F(SettingsStore, MissingKeysAreCreatedWithTheirDefaults)
{
    // With the rows gone, loading the entry has to create each one from the catalogue's default
    // and convert that same text for App().
    DataEnv().Connection1().execute(QStringLiteral("DELETE FROM GenVar WHERE Name IN ('MarqueeText', 'BackupPath', 'SurchargeValue')"));
    for (const char* k : {"MarqueeText", "BackupPath", "SurchargeValue"})
        LoadSetting(*FindSettingEntry(QString::fromLatin1(k)), App());
    EXPECT_EQ(GetCompanySetting(QStringLiteral("MarqueeText"), QString()), QStringLiteral("Korvana - Your Personal Accountant"));
    EXPECT_EQ(GetCompanySetting(QStringLiteral("BackupPath"), QString()), QDir::toNativeSeparators(AppFolder::path() + QStringLiteral("/Backup")));
    EXPECT_EQ(App().SurchargeValue, 10.0);
}

TEST_F(SettingsStore, StoreSettingRefusesTextThatDoesNotConvert)
{
    // The catalogue lookup ignores case too.
    const auto* e = FindSettingEntry(QStringLiteral("useinventory"));
    ASSERT_NE(e, nullptr);
    StoreSetting(*e, App(), QStringLiteral("0"));
    EXPECT_EQ(App().UseInventory, 0);
    // The refused text must change neither side: memory and the row both still hold the 0 stored
    // before.
    EXPECT_THROW(StoreSetting(*e, App(), QStringLiteral("maybe")), SettingConversionError);
    EXPECT_EQ(App().UseInventory, 0);
    EXPECT_EQ(GetCompanySetting(QStringLiteral("UseInventory"), QString()), QStringLiteral("0"));
}
