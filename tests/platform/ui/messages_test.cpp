// The message service's real boxes, answered by keys as a user would: every
// button set, every answer, by Enter, Escape and each button's own key. The
// scripted responder never runs this path, so only these tests see a box
// that reads OK as Cancel.
#include "platform/db/dataenvironment.h"
#include "platform/messages.h"
#include "support/fixture.h"

#include <QApplication>
#include <QAbstractButton>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace korvana;

namespace {

// Presses `key` (with `mods`) in the next message or input box once it is up,
// where the user's key would land: the box's focused control.
void pressInNextBox(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier, std::function<void(QWidget*)> before = {})
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        box->activateWindow();
        QApplication::setActiveWindow(box);
        if (before)
            before(box);
        QWidget* target = box->focusWidget() ? box->focusWidget() : box;
        QTest::keyClick(target, key, mods);
    });
    timer->start();
}

struct KeyCase {
    const char* name;
    MsgButtons buttons;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    MsgAnswer expected;
};

class RealBoxes : public ::testing::TestWithParam<KeyCase> {};

TEST_P(RealBoxes, AnswerAsTheKeySays)
{
    ASSERT_FALSE(Messages::hasResponder());
    const KeyCase& c = GetParam();
    pressInNextBox(c.key, c.mods);
    EXPECT_EQ(Messages::show(QStringLiteral("Go on?"), c.buttons), c.expected);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

constexpr auto None = Qt::NoModifier;
constexpr auto Alt = Qt::AltModifier;

INSTANTIATE_TEST_SUITE_P(
    EveryButtonSet, RealBoxes,
    ::testing::Values(
        KeyCase{"OkByEnter", MsgButtons::Ok, Qt::Key_Return, None, MsgAnswer::Ok},
        KeyCase{"OkByEscape", MsgButtons::Ok, Qt::Key_Escape, None, MsgAnswer::Ok},
        KeyCase{"OkByO", MsgButtons::Ok, Qt::Key_O, None, MsgAnswer::Ok},
        KeyCase{"OkCancelEnterIsOk", MsgButtons::OkCancel, Qt::Key_Return, None, MsgAnswer::Ok},
        KeyCase{"OkCancelKeypadEnterIsOk", MsgButtons::OkCancel, Qt::Key_Enter, Qt::KeypadModifier, MsgAnswer::Ok},
        KeyCase{"OkCancelEscapeIsCancel", MsgButtons::OkCancel, Qt::Key_Escape, None, MsgAnswer::Cancel},
        KeyCase{"OkCancelO", MsgButtons::OkCancel, Qt::Key_O, None, MsgAnswer::Ok},
        KeyCase{"OkCancelAltO", MsgButtons::OkCancel, Qt::Key_O, Alt, MsgAnswer::Ok},
        KeyCase{"OkCancelC", MsgButtons::OkCancel, Qt::Key_C, None, MsgAnswer::Cancel},
        KeyCase{"OkCancelAltC", MsgButtons::OkCancel, Qt::Key_C, Alt, MsgAnswer::Cancel},
        KeyCase{"YesNoEnterIsYes", MsgButtons::YesNo, Qt::Key_Return, None, MsgAnswer::Yes},
        KeyCase{"YesNoEscapeIsNo", MsgButtons::YesNo, Qt::Key_Escape, None, MsgAnswer::No},
        KeyCase{"YesNoY", MsgButtons::YesNo, Qt::Key_Y, None, MsgAnswer::Yes},
        KeyCase{"YesNoN", MsgButtons::YesNo, Qt::Key_N, None, MsgAnswer::No},
        KeyCase{"YesNoAltN", MsgButtons::YesNo, Qt::Key_N, Alt, MsgAnswer::No},
        KeyCase{"YesNoCancelEnterIsYes", MsgButtons::YesNoCancel, Qt::Key_Return, None, MsgAnswer::Yes},
        KeyCase{"YesNoCancelEscapeIsCancel", MsgButtons::YesNoCancel, Qt::Key_Escape, None, MsgAnswer::Cancel},
        KeyCase{"YesNoCancelY", MsgButtons::YesNoCancel, Qt::Key_Y, None, MsgAnswer::Yes},
        KeyCase{"YesNoCancelN", MsgButtons::YesNoCancel, Qt::Key_N, None, MsgAnswer::No},
        KeyCase{"YesNoCancelC", MsgButtons::YesNoCancel, Qt::Key_C, None, MsgAnswer::Cancel}),
    [](const ::testing::TestParamInfo<KeyCase>& i) { return std::string(i.param.name); });

// Tab moves between the buttons and Enter presses the one reached: every
// answer is reachable without a mouse.
TEST(RealBoxKeys, TabThenEnterPressesTheButtonReached)
{
    pressInNextBox(Qt::Key_Return, Qt::NoModifier, [](QWidget* box) {
        auto* mb = qobject_cast<QMessageBox*>(box);
        ASSERT_TRUE(mb);
        QWidget* no = mb->button(QMessageBox::No);
        for (int i = 0; i < 3 && box->focusWidget() != no; ++i)
            QTest::keyClick(box->focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(box->focusWidget(), no);
    });
    EXPECT_EQ(Messages::show(QStringLiteral("Delete it?"), MsgButtons::YesNo), MsgAnswer::No);
}

TEST(RealBoxKeys, TheBoxCarriesItsTitleAndText)
{
    QString title, text;
    pressInNextBox(Qt::Key_Escape, Qt::NoModifier, [&](QWidget* box) {
        title = box->windowTitle();
        text = static_cast<QMessageBox*>(box)->text();
    });
    Messages::info(QStringLiteral("Saved."));
    EXPECT_EQ(title, Messages::kTitle);
    EXPECT_EQ(text, QStringLiteral("Saved."));
}

TEST(RealBoxKeys, InputBoxGivesTheTypedTextOnEnterAndNothingOnEscape)
{
    pressInNextBox(Qt::Key_Return, Qt::NoModifier, [](QWidget* box) {
        auto* edit = box->findChild<QLineEdit*>();
        ASSERT_TRUE(edit);
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Cash Sales"));
    });
    EXPECT_EQ(Messages::input(QStringLiteral("Name:"), Messages::kTitle, QStringLiteral("old")), QStringLiteral("Cash Sales"));
    pressInNextBox(Qt::Key_Escape);
    EXPECT_EQ(Messages::input(QStringLiteral("Name:")), std::nullopt);
}

} // namespace

namespace {
// Counts the paintings of the long work window's seconds.
struct BarPaintings : QObject {
    BarPaintings() { qApp->installEventFilter(this); }
    ~BarPaintings() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && o->objectName() == QLatin1String("prgWork"))
            ++count;
        return false;
    }
    int count = 0;
};
} // namespace

class ClosingWait : public korvana::testing::CompanyTest {};

// A close that waits for the whole file's check (a save since the opening
// left its pages in the log) shows the long work's window saying that it is
// finishing, its bar moving as the wait goes on (the seconds it has taken so
// far), and takes it away once the close is done.
TEST_F(ClosingWait, AClosingThatWaitsForTheCheckSaysSoAndIsRepaintedAsItWaits)
{
    DataEnv().closeCompany();
    Connection::holdBackgroundChecksForTests(true);
    DataEnv().openCompany(companyPath);
    ASSERT_EQ(DataEnv().Connection1().checkAnswer(), Connection::CheckAnswer::Running);
    DataEnv().Connection1().execute(QStringLiteral("INSERT INTO Area (ID, Name) VALUES (1, 'Ludhiana')"));
    // The check ends once the window has said what it waits for and its bar
    // has moved a few times, however slowly a loaded machine shows it; or,
    // where that never comes, at the wait limit.
    const BarPaintings paintings;
    QString shown, elapsed;
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w->objectName() != QLatin1String("frmLongWork") || paintings.count < 5)
            return;
        look.stop();
        shown = w->findChild<QLabel*>(QStringLiteral("lblWork"))->text();
        elapsed = w->findChild<QLabel*>(QStringLiteral("lblElapsed"))->text();
        Connection::holdBackgroundChecksForTests(false);
    });
    look.start();
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [] { Connection::holdBackgroundChecksForTests(false); });
    limit.start(korvana::testing::kWaitLimitMs);
    DataEnv().closeCompany();
    look.stop();
    EXPECT_EQ(shown, kFinishingCheckText);
    EXPECT_TRUE(elapsed.endsWith(QStringLiteral(" s so far"))) << elapsed.toStdString();
    EXPECT_GE(paintings.count, 5);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmLongWork"))
            EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(QFileInfo::exists(companyPath + QStringLiteral("-wal")));
}
