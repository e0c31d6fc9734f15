// Questions before data is deleted, overwritten or replaced: No is their
// default button, on the real message box and in what the scripted responder
// records, so Enter alone never destroys anything.
#include "platform/messages.h"
#include "support/fixture.h"
#include "support/ui/windows.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace korvana;
using namespace korvana::testing;

namespace {

class Questions : public WindowTest {
protected:
    void SetUp() override { startModalWatchdog(); }
    void TearDown() override { stopModalWatchdog(); }
};

} // namespace

TEST_F(Questions, EnterOnTheRealBoxOfADestructiveQuestionAnswersNo)
{
    ASSERT_FALSE(Messages::hasResponder());
    QString defaultButton, title;
    whenModal<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        if (QPushButton* b = box->defaultButton())
            defaultButton = b->text().remove(u'&');
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_FALSE(Messages::askBeforeDestroying(QStringLiteral("You want to delete company?")));
    EXPECT_EQ(defaultButton, QStringLiteral("No"));
    EXPECT_EQ(title, QStringLiteral("Korvana"));
}

TEST_F(Questions, TheScriptedLogRecordsTheSafeDefault)
{
    ScriptedMessages scripted;
    scripted.push(MsgAnswer::Yes);
    EXPECT_TRUE(Messages::askBeforeDestroying(QStringLiteral("Do you want to overwrite existing file?")));
    EXPECT_FALSE(Messages::ask(QStringLiteral("Print Voucher?"))); // not destructive: no default named
    ASSERT_EQ(scripted.asked().size(), 2);
    EXPECT_EQ(scripted.asked()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(scripted.asked()[0].defaultAnswer, MsgAnswer::No);
    EXPECT_EQ(scripted.asked()[1].defaultAnswer, std::nullopt);
}
