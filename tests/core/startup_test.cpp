// Start-up pieces without windows: the short-date check, the edition name,
// the skin's colours and the gradient arithmetic.
#include "core/appstate.h"
#include "core/skin.h"
#include "core/startup.h"
#include "core_fixture.h"
#include "platform/registry.h"

#include <gtest/gtest.h>

using namespace korvana;
using namespace korvana::testing;

TEST(ShortDateCheck, SeedsTheFormatAndAcceptsOnlyDdMmYy)
{
    TempAppFolder folder;
    using namespace Registry;
    // The value has to be missing at the start; with one already there, the first call would
    // compare it instead of writing dd/MM/yy.
    ASSERT_FALSE(value(Root::CurrentUser, kInternationalKey, kShortDateValue));
    EXPECT_TRUE(CheckShortDateFormat());
    EXPECT_EQ(value(Root::CurrentUser, kInternationalKey, kShortDateValue), std::optional<QString>(QStringLiteral("dd/MM/yy")));
    // Each text differs from dd/MM/yy in one way: year length, single digits, letter case,
    // separator, or being empty. The comparison is therefore exact, and an empty value is not
    // seeded again.
    for (const char* other : {"dd/MM/yyyy", "d/M/yy", "DD/MM/YY", "dd-MM-yy", ""}) {
        setValue(Root::CurrentUser, kInternationalKey, kShortDateValue, QLatin1String(other));
        EXPECT_FALSE(CheckShortDateFormat()) << other;
    }
    setValue(Root::CurrentUser, kInternationalKey, kShortDateValue, QString(2000, u'd'));
    EXPECT_FALSE(CheckShortDateFormat()); // a value that cannot be read counts as different
}

TEST(EditionName, ByStateCode)
{
    // 5 and 6 are the codes with a name; 0 and 7 lie outside them.
    EXPECT_EQ(GetEditionName(5), QStringLiteral("Korvana"));
    EXPECT_EQ(GetEditionName(6), QStringLiteral("Korvana"));
    EXPECT_EQ(GetEditionName(0), QStringLiteral("Unknown"));
    EXPECT_EQ(GetEditionName(7), QStringLiteral("Unknown"));
}

TEST(SkinColours, DecimalAndHexadecimalText)
{
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // The hexadecimal form may drop its closing ampersand and use small letters. &H80000012 fills
    // all 32 bits and so wraps to a negative number, while nine hexadecimal digits or 99999999999
    // do not fit and give no value.
    const Case cases[] = {
        {"14737632", 14737632},
        {"&H00E0E0E0&", 0xE0E0E0},
        {"&H80000012", std::int32_t(0x80000012u)},
        {"&hff", 255},
        {"-1", -1},
        {"blue", std::nullopt},
        {"&H", std::nullopt},
        {"&H123456789", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ParseSkinColour(QLatin1String(k.text)), k.value) << k.text;
}

TEST(FormGradient, ShadesFromWhiteToLightCyan)
{
    // Red is 255 - 50 * y / 500, so row 15 gives 253.5. Rounding halves up would make row 5 255,
    // and rounding them down would make row 15 253; only halves to even fits all three rows.
    EXPECT_EQ(GradientRed(0, 500), 255);
    EXPECT_EQ(GradientRed(500, 500), 205);
    // The whole value is rounded, halves to even.
    EXPECT_EQ(GradientRed(5, 500), 254);  // 254.5
    EXPECT_EQ(GradientRed(15, 500), 254); // 253.5
    EXPECT_EQ(GradientRed(25, 500), 252); // 252.5
}
