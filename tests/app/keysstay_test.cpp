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

} // namespace
