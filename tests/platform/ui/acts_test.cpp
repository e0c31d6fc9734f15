// An action declared an act asks about a refusal in its window however it
// is triggered: by its key, by a click on its tool bar's button, by its menu
// entry chosen with keys. Answered No it does nothing and the user is back
// in the box refused; Yes runs it once, and the next press asks no more. An
// action not declared never asks, whatever its caption says.
#include "platform/messages.h"
#include "platform/ui/acts.h"
#include "platform/ui/refusalmarks.h"
#include "support/fixture.h"
#include "support/ui/windows.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>

namespace korvana::testing {
namespace {

// A window with a box, a menu and a tool bar holding Print, an act, and
// Zoom, which is none though its menu says "Save".
struct ActsWindow : QDialog {
    ActsWindow()
    {
        auto* layout = new QVBoxLayout(this);
        auto* bar = new QMenuBar(this);
        file = bar->addMenu(QStringLiteral("&File"));
        layout->setMenuBar(bar);
        box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txtRate"));
        layout->addWidget(box);
        tools = new QToolBar(this);
        layout->addWidget(tools);
        print = new QAction(QStringLiteral("&Print"), this);
        print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
        DeclareAct(print, this, [this] { ++printed; });
        zoom = new QAction(QStringLiteral("&Save zoom"), this);
        connect(zoom, &QAction::triggered, this, [this] { ++zoomed; });
        for (QAction* a : {print, zoom}) {
            file->addAction(a);
            tools->addAction(a);
        }
    }
    QMenu* file;
    QLineEdit* box;
    QToolBar* tools;
    QAction* print;
    QAction* zoom;
    int printed = 0;
    int zoomed = 0;
};

class DeclaredAction : public WindowTest {
protected:
    ScriptedMessages messages;
    ActsWindow w;

    void SetUp() override
    {
        w.show();
        activate(&w);
    }

    // The entry `a` of the File menu chosen by keys: Alt+F, down to it, Enter.
    void fromTheMenu(QAction* a)
    {
        QTest::keyClick(&w, Qt::Key_F, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.file->isVisible(); }, 5000));
        for (int i = 0; i < 4 && w.file->activeAction() != a; ++i)
            QTest::keyClick(w.file, Qt::Key_Down);
        ASSERT_EQ(w.file->activeAction(), a);
        QTest::keyClick(w.file, Qt::Key_Return);
        settle();
        activate(&w); // the menu gone, the window has the keyboard again
    }
    // A click on the tool bar's button of `a`, as a user's click comes.
    void onTheToolBar(QAction* a)
    {
        QWidget* b = w.tools->widgetForAction(a);
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, b->mapTo(&w, b->rect().center()));
        settle();
    }
};

TEST_F(DeclaredAction, AsksAboutARefusalHoweverItIsTriggered)
{
    struct Way {
        const char* name;
        std::function<void()> trigger;
    };
    const Way ways[] = {
        {"its key", [&] { QTest::keyClick(w.box, Qt::Key_P, Qt::ControlModifier); }},
        {"its tool bar's button", [&] { onTheToolBar(w.print); }},
        {"its menu entry", [&] { fromTheMenu(w.print); }},
    };
    EXPECT_TRUE(IsDeclaredAct(w.print));
    EXPECT_TRUE(IsDeclaredAct(w.tools->widgetForAction(w.print)));
    EXPECT_FALSE(IsDeclaredAct(w.zoom));
    int runs = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        w.box->setFocus();
        MarkRefusal(w.box, QStringLiteral("1,5"));
        Messages::clearLog();
        messages.push(MsgAnswer::No);
        way.trigger();
        ASSERT_EQ(Messages::log().size(), 1);
        EXPECT_TRUE(Messages::log().first().readFirst);
        EXPECT_EQ(w.printed, runs);
        EXPECT_EQ(QApplication::focusWidget(), w.box);

        messages.push(MsgAnswer::Yes);
        way.trigger();
        EXPECT_EQ(w.printed, ++runs);
        way.trigger(); // answered: no question
        EXPECT_EQ(w.printed, ++runs);
        EXPECT_EQ(Messages::log().size(), 2);
    }
}

TEST_F(DeclaredAction, AnActionNotDeclaredNeverAsks)
{
    MarkRefusal(w.box, QStringLiteral("1,5"));
    Messages::clearLog();
    onTheToolBar(w.zoom);
    fromTheMenu(w.zoom);
    EXPECT_EQ(w.zoomed, 2);
    EXPECT_TRUE(Messages::log().isEmpty());
    EXPECT_TRUE(RefusalsMarked(&w));
}

} // namespace
} // namespace korvana::testing
