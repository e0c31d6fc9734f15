// The program's own windows behind the catalogue: every window and every
// menu entry of a window has the opener the program attaches, and every
// window opens from its menu entry, reached by keys, as the real window.
#include "app/programwindows.h"
#include "core/windowcatalogue.h"
#include "shell/ui/mainwindow_fixture.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <algorithm>

namespace korvana::testing {
namespace {

class ProgramWindows : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        AttachProgramWindows();
    }
    void TearDown() override
    {
        for (const WindowInfo& w : CatalogueWindows())
            DetachWindowOpener(w.id);
        ShellTest::TearDown();
    }
};

TEST_F(ProgramWindows, EveryWindowAndMenuEntryHasItsOpener)
{
    for (const WindowInfo& w : CatalogueWindows()) {
        SCOPED_TRACE(w.name);
        EXPECT_TRUE(HasWindowOpener(w.id));
    }
    for (const MenuEntry& e : CatalogueMenus())
        if (e.kind == MenuKind::Window)
            EXPECT_TRUE(HasWindowOpener(e.window)) << MenuPath(e).toStdString();
}

TEST_F(ProgramWindows, EveryBuiltWindowOpensFromItsMenuEntryByKeys)
{
    makeCompany(QStringLiteral("Test.sdb"), QStringLiteral("Alpha Traders"), QStringLiteral("PUNJAB"),
                {{QStringLiteral("ShowFormType"), QStringLiteral("1")},
                 {QStringLiteral("UseBatchNumber"), QStringLiteral("1")},
                 {QStringLiteral("ShowDayBookSecurity"), QStringLiteral("1")}});
    openInWindow(QStringLiteral("Test.sdb"));
    // Whatever comes up modally is noted and closed.
    QStringList shown;
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&shown] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            return;
        shown << w->objectName();
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
        else
            w->close();
    });
    closer.start();
    int count = 0;
    for (const MenuEntry& e : CatalogueMenus()) {
        // The account list prints at once, without a window (the accounts' tests follow it into its preview).
        if (e.kind != MenuKind::Window || !HasWindowOpener(e.window) || e.window == Window::PrintLedgerList)
            continue;
        if (!reachable(e) || !e.parent)
            continue;
        SCOPED_TRACE(MenuPath(e).toStdString());
        shown.clear();
        openByKeys(e);
        QTest::qWaitFor([&] { return !shown.isEmpty(); }, 3000);
        ASSERT_FALSE(shown.isEmpty()) << "nothing opened";
        EXPECT_EQ(shown.first(), WindowName(e.window));
        ++count;
    }
    EXPECT_GT(count, 40);
}

} // namespace
} // namespace korvana::testing
