// A figure box takes what comes into it by any way, as the same keys typed
// one by one: an input method's committed text (a Hindi layout through an
// input method), and on a real X server the selection pasted by the middle
// button (selectionpaste_x, run on an Xvfb of the test's own).
#include "support/xserver.h"
#include "platform/ui/amountboxes.h"
#include "platform/ui/dialogkeys.h"
#include "platform/ui/linerefusal.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace korvana {
namespace {

TEST(FigureBox, AnInputMethodsTextReadsAsTheKeysTypedOneByOne)
{
    InstallDialogKeys();
    QWidget window;
    auto* box = new QLineEdit(&window);
    TakeFiguresOnly(box, FigureKind::Amount, QStringLiteral("Amount"));
    window.show();
    box->setFocus();
    const struct {
        QString committed;
        QString held;
        bool kept;
    } cases[] = {
        {QString::fromUtf8("१,२५०.५"), QStringLiteral("1,250.5"), false},
        {QString::fromUtf8("-१२"), QStringLiteral("12"), true},
        {QStringLiteral("12 kg"), QStringLiteral("12"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.committed.toStdString());
        AnswerRefusal(box);
        box->clear();
        QInputMethodEvent im;
        im.setCommitString(c.committed);
        QApplication::sendEvent(box, &im);
        EXPECT_EQ(box->text(), c.held);
        EXPECT_EQ(RefusalHolds(box), c.kept);
    }
}

TEST(FigureBoxOnX, TheSelectionPastedByTheMiddleButtonReadsAsTheKeysTypedOneByOne)
{
    const testing::XRun run = testing::RunOnOwnXServer(QStringLiteral(KORVANA_SELECTIONPASTE_X), {}, 60000);
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("grouped=1,00,000.50/kept=0 minus=5/kept=1"))) << run.output.toStdString();
}

} // namespace
} // namespace korvana
