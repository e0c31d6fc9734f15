// The message service in a program without windows: with no responder and no
// real boxes installed, every box gets the answer Escape would give it and an
// input box is cancelled, so a program without windows never waits on a box
// nobody sees, nor takes an unseen question as a Yes.
#include "platform/messages.h"

#include <gtest/gtest.h>

using namespace korvana;

TEST(UnseenBoxes, EachGetsItsLeastCommittalAnswer)
{
    ASSERT_FALSE(Messages::hasResponder());
    struct Case {
        MsgButtons buttons;
        MsgAnswer answer;
    };
    for (const Case& c : {Case{MsgButtons::Ok, MsgAnswer::Ok}, Case{MsgButtons::YesNo, MsgAnswer::No},
                          Case{MsgButtons::OkCancel, MsgAnswer::Cancel}, Case{MsgButtons::YesNoCancel, MsgAnswer::Cancel}})
        EXPECT_EQ(Messages::show(QStringLiteral("Go on?"), c.buttons), c.answer);
    EXPECT_FALSE(Messages::ask(QStringLiteral("Save the bill?")));
    EXPECT_FALSE(Messages::askBeforeDestroying(QStringLiteral("Delete the ledger?")));
    EXPECT_EQ(Messages::input(QStringLiteral("Group name"), Messages::kTitle, QStringLiteral("Debtors")), std::nullopt);
}
