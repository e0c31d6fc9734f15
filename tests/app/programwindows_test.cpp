// The program's own windows behind the catalogue: every menu entry of a
// window has the opener the program attaches, unless its window is not
// built yet (listed here, and the list kept honest), and every window the
// program has opens from its menu entry, reached by keys, as the real window.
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

// Windows the menus name that no subsystem has built yet: their entries stay
// disabled. A window leaves this list when its opener is attached.
const Window kNotBuiltYet[] = {
    Window::frmTrialBalance,   Window::frmCashInHand,      Window::frmStockSummary,   Window::frmItemDetail,
    Window::frmDailyStockFlow, Window::frmItemDetailDaily, Window::frmStockRegister,  Window::frmItemAnalysis,
    Window::frmBatchReport,    Window::frmFreeReport,      Window::frmCashBook,       Window::frmVat16,
    Window::frmVat18,          Window::frmVat19,           Window::frmVat23,          Window::frmVat24,
    Window::frmVATSetup,       Window::frmVatRJ7,          Window::frmVatRJ7New,      Window::frmVatRJ8,
    Window::frmVatRJ9,         Window::frmVATRJSetup,      Window::frmBalanceSheet,   Window::frmProfitLoss,
    Window::frmTradingAccount, Window::frmCapitalAccount,  Window::frmAccountBooks,   Window::frm16A,
};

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
    static bool notBuilt(Window w)
    {
        return std::find(std::begin(kNotBuiltYet), std::end(kNotBuiltYet), w) != std::end(kNotBuiltYet);
    }
};

TEST_F(ProgramWindows, EveryMenuWindowHasItsOpenerOrIsNotBuiltYet)
{
    for (const WindowInfo& w : CatalogueWindows()) {
        SCOPED_TRACE(w.name);
        EXPECT_NE(HasWindowOpener(w.id), notBuilt(w.id));
    }
    // A menu entry without a window at all is marked so in the catalogue.
    for (const MenuEntry& e : CatalogueMenus())
        if (e.kind == MenuKind::Window && !HasWindowOpener(e.window))
            EXPECT_TRUE(notBuilt(e.window)) << MenuPath(e).toStdString();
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
    int opened = 0;
    for (const MenuEntry& e : CatalogueMenus()) {
        if (e.kind != MenuKind::Window || !HasWindowOpener(e.window) || e.window == Window::PrintLedgerList)
            continue;
        QAction* a = window->menuEntry(QString::fromLatin1(e.name));
        QList<QMenu*> chain;
        for (const char* p = e.parent; p; p = FindMenuEntry(QString::fromLatin1(p))->parent)
            chain.prepend(window->menu(QString::fromLatin1(p)));
        bool reachable = a->isVisible();
        for (QMenu* m : chain)
            reachable = reachable && m->menuAction()->isVisible();
        if (!reachable || chain.isEmpty())
            continue;
        SCOPED_TRACE(MenuPath(e).toStdString());
        shown.clear();
        activate(window.get());
        window->menuBar()->setActiveAction(chain.first()->menuAction());
        ASSERT_TRUE(QTest::qWaitFor([&] { return chain.first()->isVisible(); }, 2000));
        for (int level = 0; level < chain.size(); ++level) {
            QMenu* m = chain[level];
            QAction* target = level + 1 < chain.size() ? chain[level + 1]->menuAction() : a;
            for (int presses = 0; presses < 60 && m->activeAction() != target; ++presses)
                QTest::keyClick(m, Qt::Key_Down);
            ASSERT_EQ(m->activeAction(), target);
            QTest::keyClick(m, level + 1 < chain.size() ? Qt::Key_Right : Qt::Key_Return);
        }
        QTest::qWaitFor([&] { return !shown.isEmpty(); }, 3000);
        ASSERT_FALSE(shown.isEmpty()) << "nothing opened";
        EXPECT_EQ(shown.first(), WindowName(e.window));
        ++opened;
    }
    EXPECT_GT(opened, 40);
}

} // namespace
} // namespace korvana::testing
