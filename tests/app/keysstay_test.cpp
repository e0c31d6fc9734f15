// Keys typed into another program stay there whatever the program's windows
// do meanwhile: keysstay_x, run on an Xvfb of its own with the tests' window
// manager and with none.
#include "support/xserver.h"

#include <gtest/gtest.h>

using namespace korvana::testing;

namespace {

TEST(KeysStayOnX, WithTheTestsWindowManager)
{
    ExpectTestsPassOnX(QStringLiteral(KORVANA_KEYSSTAY_X), QStringLiteral("KeysStay.*"), 3, 100000, XFocus::GuardedByWm);
}

TEST(KeysStayOnX, WithNoWindowManager)
{
    ExpectTestsPassOnX(QStringLiteral(KORVANA_KEYSSTAY_X), QStringLiteral("KeysStay.*"), 3, 100000, XFocus::ByProgram);
}

// Messages the program shows of its own accord while the user types in
// another program: five rounds of each.
TEST(KeysStayOnX, MessagesWaitForTheUserWithTheTestsWindowManager)
{
    ExpectTestsPassOnX(QStringLiteral(KORVANA_KEYSSTAY_X), QStringLiteral("OwnAccord.*"), 3, kXRunLimitMs, XFocus::GuardedByWm);
}

TEST(KeysStayOnX, MessagesWaitForTheUserWithNoWindowManager)
{
    ExpectTestsPassOnX(QStringLiteral(KORVANA_KEYSSTAY_X), QStringLiteral("OwnAccord.*"), 3, kXRunLimitMs, XFocus::ByProgram);
}

} // namespace
