// A figure box takes what comes into it by any way, as the same keys typed
// one by one, whole or not at all: an input method's committed text (a Hindi
// layout through an input method), and on a real X server the selection
// pasted by the middle button (selectionpaste_x, run on an Xvfb of the
// test's own). After a refusal of what it holds, the keys typed before the
// user could have seen it go nowhere, in the box or anywhere else: those
// typed straight on, those held for a window's opening, a save's key; the
// keys typed once it could be seen replace the slip.
#include "support/xserver.h"
#include "platform/messages.h"
#include "platform/ui/amountboxes.h"
#include "platform/ui/dialogkeys.h"
#include "platform/ui/linerefusal.h"
#include "platform/ui/typeahead.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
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
        // Refused whole: no part of a slip becomes another figure.
        {QString::fromUtf8("-१२"), QString(), true},
        {QStringLiteral("12 kg"), QString(), true},
        {QStringLiteral("1,5"), QString(), true}, // no comma in it that stands between full groups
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

// A window of two figure boxes and a save by Alt+S, whose message line the
// refusals write, on a clock of its own.
class HeldBackKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallDialogKeys();
        SetRefusalClockForTests([this] { return now; });
        Messages::setMessageLine([this](const QString& t) { line = t; }, [this] { return line; });
        auto* l = new QVBoxLayout(&window);
        l->addWidget(a = new QLineEdit);
        l->addWidget(b = new QLineEdit);
        l->addWidget(save = new QPushButton(QStringLiteral("&Save")));
        TakeFiguresOnly(a, FigureKind::Amount, QStringLiteral("Amount"));
        TakeFiguresOnly(b, FigureKind::Amount, QStringLiteral("Rate"));
        QObject::connect(save, &QPushButton::clicked, [this] { ++saves; });
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        a->setFocus();
    }
    void TearDown() override
    {
        AnswerRefusal(a);
        Messages::setMessageLine({});
        SetRefusalClockForTests(nullptr);
    }
    static void type(const QString& keys)
    {
        for (const QChar c : keys) {
            if (c == u'\t')
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            else
                QTest::keyClicks(QApplication::focusWidget(), QString(c));
        }
        QCoreApplication::processEvents();
    }
    static void altS() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier); }
    // The user has read the refusal.
    void seen() { now += kRefusalReadingMs + 1; }

    qint64 now = 1000;
    QString line;
    QWidget window;
    QLineEdit* a = nullptr;
    QLineEdit* b = nullptr;
    QPushButton* save = nullptr;
    int saves = 0;
};

TEST_F(HeldBackKeys, ASlipTypedOnIsRefusedAtTheKeyThatTellsItAndTheKeysAfterItGoNowhere)
{
    const struct {
        const char* typed;  // then Tab, "50" and Alt+S, typed straight on
        const char* held;   // what the box holds, selected
        const char* saying; // on the message line
    } slips[] = {
        {"1e3", "1", "Amount takes figures only: \"e\" is left out."},
        {" 5 5 ", "", "Amount takes figures only: \" \" is left out."},
        {"1.5.0", "1.5", "Amount takes one decimal point."},
        {"1,5000", "1,500", "Amount: \"1,5000\" is no amount."},
        {"1,5", "1,5", "Amount: \"1,5\" is no amount."}, // at Tab, the box left
        {"15,00,0", "15,00,0", "Amount: \"15,00,0\" is no amount."},
        {"9999999999999", "999999999999", "Amount takes figures up to 999,999,999,999.9999."},
    };
    for (const auto& slip : slips) {
        SCOPED_TRACE(slip.typed);
        AnswerRefusal(a);
        a->clear();
        b->clear();
        a->setFocus();
        type(QString::fromLatin1(slip.typed) + QStringLiteral("\t50"));
        altS();
        EXPECT_EQ(a->text(), QLatin1String(slip.held));
        EXPECT_EQ(a->selectedText(), QLatin1String(slip.held)) << "the slip is selected";
        EXPECT_TRUE(line.startsWith(QLatin1String(slip.saying))) << line.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), a);
        EXPECT_TRUE(RefusalHolds(a));
        EXPECT_EQ(b->text(), QString()) << "a key typed on reached another box";
        EXPECT_EQ(saves, 0) << "a save followed from the keys typed on";
        // Once it could be seen, what is typed replaces it, and goes on.
        seen();
        type(QStringLiteral("1.5\t50"));
        EXPECT_EQ(a->text(), QStringLiteral("1.5"));
        EXPECT_FALSE(RefusalHolds(a));
        EXPECT_EQ(b->text(), QStringLiteral("50"));
    }
}

TEST_F(HeldBackKeys, ARefusalSaidAgainHoldsTheKeysBackAgainAndKeysOfTheProgramGoOn)
{
    type(QStringLiteral("1.5.0"));
    seen();
    // Left by Tab after it could be seen: said again, and the keys typed
    // straight after go nowhere again; Backspace after them answers it.
    line.clear();
    type(QStringLiteral("\t7"));
    EXPECT_EQ(line, QStringLiteral("Amount takes one decimal point."));
    EXPECT_EQ(a->text(), QStringLiteral("1.5"));
    EXPECT_EQ(a->selectedText(), QStringLiteral("1.5"));
    EXPECT_EQ(QApplication::focusWidget(), a);
    // A key the program sends itself (a key passed on within the handling of one) is no key typed ahead.
    QKeyEvent own(QEvent::KeyPress, Qt::Key_4, Qt::NoModifier, QStringLiteral("4"));
    QApplication::sendEvent(b, &own);
    EXPECT_EQ(b->text(), QStringLiteral("4"));
    seen();
    QTest::keyClick(a, Qt::Key_End);
    QTest::keyClick(a, Qt::Key_Backspace);
    type(QStringLiteral("\t"));
    EXPECT_EQ(a->text(), QStringLiteral("1."));
    EXPECT_EQ(QApplication::focusWidget(), b) << "answered by Backspace";
}

TEST_F(HeldBackKeys, KeysHeldForAnOpeningAndTypedAfterTheRefusalGoNowhere)
{
    type(QStringLiteral("9"));
    // Keys typed while the window opens its next control are held, and
    // typed once it has run: here the opening refuses what the box holds.
    OpenWhenHandled(&window, [this] { HoldRefusal(a, QStringLiteral("Amount: no."), {}, KeysAfterRefusal::HeldBack); });
    QTest::keyClicks(a, QStringLiteral("12"));
    EXPECT_TRUE(KeysHeldAhead(a));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !KeysHeldAhead(a); }, 2000));
    QCoreApplication::processEvents();
    EXPECT_EQ(a->text(), QStringLiteral("9"));
    EXPECT_EQ(line, QStringLiteral("Amount: no."));
    seen();
    type(QStringLiteral("12"));
    EXPECT_EQ(a->text(), QStringLiteral("12"));
}

TEST(FigureBoxOnX, TheSelectionPastedByTheMiddleButtonReadsAsTheKeysTypedOneByOne)
{
    const testing::XRun run = testing::RunOnOwnXServer(QStringLiteral(KORVANA_SELECTIONPASTE_X), {}, 60000);
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("grouped=1,00,000.50/kept=0 minus=/kept=1 lines=/kept=1")))
        << run.output.toStdString();
}

} // namespace
} // namespace korvana
