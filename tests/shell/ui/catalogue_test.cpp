// The window catalogue and the menus built from it: the two tables agree
// with each other and with the posting engine's voucher types, every entry
// is either a catalogued window, one of the main window's own commands or
// marked as having none, and every window entry opens its window with what
// it carries, reached by keys through the menus and by its shortcut.
#include "mainwindow_fixture.h"

#include "core/windowcatalogue.h"
#include "posting/transaction.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QToolBar>
#include <QToolButton>

namespace korvana::testing {
namespace {

class CatalogueTest : public ShellTest {
protected:
    void fakeAll()
    {
        for (const WindowInfo& w : CatalogueWindows())
            fakeWindow(w.id);
    }
    static QString expected(const MenuEntry& e) { return WindowName(e.window) + u':' + e.arg.toString(); }
};

TEST_F(CatalogueTest, TheTablesAgree)
{
    QSet<QString> windowNames;
    for (int i = 0; i < CatalogueWindows().size(); ++i) {
        const WindowInfo& w = CatalogueWindows()[i];
        EXPECT_EQ(static_cast<int>(w.id), i) << w.name << ": the table follows the enum";
        EXPECT_FALSE(windowNames.contains(QString::fromLatin1(w.name))) << w.name;
        windowNames << QString::fromLatin1(w.name);
    }

    // The voucher types the menus carry are the posting engine's.
    auto vType = [](const char* entry) { return FindMenuEntry(QString::fromLatin1(entry))->arg.toInt(); };
    EXPECT_EQ(vType("Reciept"), TransTypeCode::Receipt);
    EXPECT_EQ(vType("Payment"), TransTypeCode::Payment);
    EXPECT_EQ(vType("Journal"), TransTypeCode::Journal);
    EXPECT_EQ(vType("mnuDebitNote"), TransTypeCode::DebitNote);
    EXPECT_EQ(vType("mnuCreditNote"), TransTypeCode::CreditNote);
    auto without = [](const char* entry) { return FindMenuEntry(QString::fromLatin1(entry))->voucherWithoutInventory; };
    EXPECT_EQ(without("Sale"), TransTypeCode::SaleVoucher);
    EXPECT_EQ(without("Purchase"), TransTypeCode::PurchaseVoucher);
    EXPECT_EQ(without("mnuSaleReturn"), TransTypeCode::SaleReturnVoucher);
    EXPECT_EQ(without("mnuPurchaseReturn"), TransTypeCode::PurchaseReturnVoucher);

    QSet<QString> names, menus;
    for (const MenuEntry& e : CatalogueMenus()) {
        const QString name = e.name ? QString::fromLatin1(e.name) : QString();
        SCOPED_TRACE(name.toStdString());
        if (e.kind != MenuKind::Separator)
            EXPECT_FALSE(name.isEmpty());
        if (!name.isEmpty()) {
            EXPECT_FALSE(names.contains(name)) << "two entries of one name";
            names << name;
        }
        // A menu comes before what it holds.
        if (e.parent)
            EXPECT_TRUE(menus.contains(QString::fromLatin1(e.parent))) << e.parent;
        if (e.kind == MenuKind::Menu)
            menus << name;
        if (e.kind != MenuKind::Window)
            continue;
        // What the entry sets on the window is of the window's argument type.
        switch (WindowInfoOf(e.window).arg) {
        case WindowArg::None: EXPECT_FALSE(e.arg.isValid()); break;
        case WindowArg::VoucherType: EXPECT_GT(e.arg.toInt(), 0); break;
        case WindowArg::FlagModify: EXPECT_EQ(e.arg, QVariant(0)); break;
        case WindowArg::CanModify: EXPECT_EQ(e.arg, QVariant(-1)); break;
        case WindowArg::VatVariant: EXPECT_EQ(e.arg.typeId(), QMetaType::QString); break;
        case WindowArg::ItemId:
        case WindowArg::TransactionId: ADD_FAILURE() << "no menu opens a stored record"; break;
        }
    }
    EXPECT_EQ(MenuPath(*FindMenuEntry(QStringLiteral("mnuLedgerPurchaseSummary"))),
              QStringLiteral("Reports/Account Books/Purchase/Ledger Purchase Summary"));
    EXPECT_EQ(MenuPath(*FindMenuEntry(QStringLiteral("rptProfitLoss"))), QStringLiteral("Final Reports/Profit & Loss"));
}

TEST_F(CatalogueTest, EveryEntryHasAnOpenerACommandOrIsMarkedWithoutOne)
{
    makeCompany(QStringLiteral("Test.sdb"), QStringLiteral("Alpha Traders"));
    openInWindow(QStringLiteral("Test.sdb"));
    fakeAll();
    window->refreshMenuStates();
    for (const MenuEntry& e : CatalogueMenus()) {
        if (!e.name)
            continue;
        const QString name = QString::fromLatin1(e.name);
        SCOPED_TRACE(MenuPath(e).toStdString());
        QAction* a = window->menuEntry(name);
        ASSERT_TRUE(a) << "the menus miss a catalogued entry";
        EXPECT_EQ(a->text(), e.caption);
        EXPECT_EQ(a->shortcut(), e.key ? QKeySequence(e.key) : QKeySequence());
        if (e.hidden)
            EXPECT_FALSE(a->isVisible());
        switch (e.kind) {
        case MenuKind::Window:
            EXPECT_TRUE(HasWindowOpener(e.window));
            EXPECT_EQ(a->isEnabled(), reachable(e));
            break;
        case MenuKind::Command: EXPECT_TRUE(window->hasCommand(name)) << "a command the main window lacks"; break;
        case MenuKind::NoCommand: EXPECT_FALSE(a->isEnabled()); break;
        case MenuKind::Menu:
        case MenuKind::Separator:
        case MenuKind::Caption: break;
        }
    }
    // Without openers every window entry is disabled again, and the toolbar with them.
    for (const WindowInfo& w : CatalogueWindows())
        DetachWindowOpener(w.id);
    for (const MenuEntry& e : CatalogueMenus())
        if (e.kind == MenuKind::Window)
            EXPECT_FALSE(window->menuEntry(QString::fromLatin1(e.name))->isEnabled()) << e.name;
    for (const char* b : {"tlBar_NewLedger", "tlBar_LedgerDetail", "tlBar_Payment", "tlBar_Sale", "tlBar_DayBook"})
        EXPECT_FALSE(window->findChild<QAction*>(QString::fromLatin1(b))->isEnabled()) << b;
}

TEST_F(CatalogueTest, EveryWindowOpensFromItsMenuEntryAndItsKeyByKeys)
{
    // Two companies between them show every menu that settings can show.
    const QList<std::pair<QString, QString>> everything = {{QStringLiteral("ShowFormType"), QStringLiteral("1")},
                                                           {QStringLiteral("UseBatchNumber"), QStringLiteral("1")},
                                                           {QStringLiteral("ShowDayBookSecurity"), QStringLiteral("1")}};
    makeCompany(QStringLiteral("Punjab.sdb"), QStringLiteral("Punjab Traders"), QStringLiteral("PUNJAB"), everything);
    makeCompany(QStringLiteral("Rajasthan.sdb"), QStringLiteral("Rajasthan Traders"), QStringLiteral("RAJASTHAN"),
                everything);
    fakeAll();
    QSet<QString> openedByMenu;
    for (const QString& file : {QStringLiteral("Punjab.sdb"), QStringLiteral("Rajasthan.sdb")}) {
        SCOPED_TRACE(file.toStdString());
        openInWindow(file);
        for (const MenuEntry& e : CatalogueMenus()) {
            if (e.kind != MenuKind::Window || !reachable(e))
                continue;
            SCOPED_TRACE(MenuPath(e).toStdString());
            opened.clear();
            openByKeys(e);
            EXPECT_EQ(opened, QStringList{expected(e)});
            openedByMenu << QString::fromLatin1(e.name);
            if (e.key) {
                opened.clear();
                activate(window.get());
                const QKeyCombination k = QKeyCombination::fromCombined(e.key);
                QTest::keyClick(window.get(), k.key(), k.keyboardModifiers());
                EXPECT_EQ(opened, QStringList{expected(e)}) << "by its shortcut";
            }
        }
    }
    // What neither company reaches is hidden by the catalogue itself.
    for (const MenuEntry& e : CatalogueMenus()) {
        if (e.kind != MenuKind::Window || openedByMenu.contains(QString::fromLatin1(e.name)))
            continue;
        bool hidden = e.hidden;
        for (const char* p = e.parent; p && !hidden; p = FindMenuEntry(QString::fromLatin1(p))->parent)
            hidden = FindMenuEntry(QString::fromLatin1(p))->hidden;
        EXPECT_TRUE(hidden) << MenuPath(e).toStdString() << " cannot be reached";
    }
}

// Every entry of every menu shows its key: a letter of its own in its menu,
// underlined (no two entries of one menu, nor two menus of the bar, share
// one), and its shortcut beside it where it has one; the letters typed, Alt
// and the menu's, then the entry's (through its sub-menus), open its window.
TEST_F(CatalogueTest, EveryMenuEntryHasALetterOfItsOwnThatOpensIt)
{
    // A company of another state shows both VAT menus; its settings every menu.
    makeCompany(QStringLiteral("Test.sdb"), QStringLiteral("Alpha Traders"), QStringLiteral("HARYANA"),
                {{QStringLiteral("ShowFormType"), QStringLiteral("1")},
                 {QStringLiteral("UseBatchNumber"), QStringLiteral("1")},
                 {QStringLiteral("ShowDayBookSecurity"), QStringLiteral("1")}});
    openInWindow(QStringLiteral("Test.sdb"));
    fakeAll();
    window->refreshMenuStates();
    activate(window.get());
    // The letters of each menu, the bar's under "".
    QHash<QString, QSet<QString>> letters;
    int entries = 0, opens = 0;
    for (const MenuEntry& e : CatalogueMenus()) {
        if (!e.name || e.kind == MenuKind::Separator || e.kind == MenuKind::Caption || !reachable(e))
            continue;
        SCOPED_TRACE(MenuPath(e).toStdString());
        ++entries;
        QAction* a = window->menuEntry(QString::fromLatin1(e.name));
        const QKeySequence letter = QKeySequence::mnemonic(a->text());
        ASSERT_FALSE(letter.isEmpty()) << "no letter underlined";
        QSet<QString>& taken = letters[QString::fromLatin1(e.parent)];
        const QString key = QKeySequence(letter[0].key()).toString();
        EXPECT_FALSE(taken.contains(key)) << key.toStdString() << " twice in one menu";
        taken << key;
        if (e.key)
            EXPECT_EQ(a->shortcut(), QKeySequence(e.key)) << "the shortcut beside the entry";
        if (e.kind != MenuKind::Window || !a->isEnabled())
            continue;
        opened.clear();
        ASSERT_TRUE(openByLetters(e));
        EXPECT_EQ(opened, QStringList{expected(e)});
        ++opens;
        if (QLatin1String(e.name) == QLatin1String("Sale"))
            screenshot(window.get(), QStringLiteral("catalogue_transaction_menu"));
    }
    EXPECT_GE(entries, 110);
    EXPECT_GE(opens, 75);
}

// Every button of the toolbar shows under its picture the key that does
// what it does: the key of the menu entry it repeats, or its own.
TEST_F(CatalogueTest, EveryToolbarButtonShowsItsKey)
{
    makeCompany(QStringLiteral("Test.sdb"), QStringLiteral("Alpha Traders"));
    openInWindow(QStringLiteral("Test.sdb"));
    fakeAll();
    window->refreshMenuStates();
    activate(window.get());
    const struct {
        const char* button;
        const char* opens;
    } cases[] = {
        {"tlBar_NewLedger", "frmLedger:0"},      {"tlBar_LedgerDetail", "frmAccountDetail:"},
        {"tlBar_Payment", "frmVoucher:3"},       {"tlBar_Receipt", "frmVoucher:2"},
        {"tlBar_Sale", "frmSale:0"},             {"tlBar_Purchase", "frmPurchase:0"},
        {"tlBar_DayBook", "frmDayBook:"},        {"tlBar_Setting", "frmSetup:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        auto* a = window->findChild<QAction*>(QString::fromLatin1(c.button));
        ASSERT_NE(a, nullptr);
        const QKeySequence key(a->text(), QKeySequence::NativeText);
        ASSERT_EQ(key.count(), 1) << "no key under the picture: " << a->text().toStdString();
        auto* button = qobject_cast<QToolButton*>(window->toolBar()->widgetForAction(a));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), a->text());
        opened.clear();
        activate(window.get());
        QTest::keyClick(window.get(), key[0].key(), key[0].keyboardModifiers());
        EXPECT_EQ(opened, QStringList{QString::fromLatin1(c.opens)}) << "by " << a->text().toStdString();
    }
    // The buttons whose key is a menu's letters name them: Alt+S, C.
    EXPECT_EQ(window->findChild<QAction*>(QStringLiteral("tlBar_Password"))->text(), QStringLiteral("Alt+S, C"));
    EXPECT_EQ(window->findChild<QAction*>(QStringLiteral("tlBar_Exit"))->text(), QStringLiteral("Alt+X"));
    screenshot(window->toolBar(), QStringLiteral("catalogue_toolbar"));
}

// Pictures of the menus the catalogue builds, a sub-menu open (KORVANA_SCREENSHOTS).
TEST_F(CatalogueTest, PicturesOfTheMenus)
{
    makeCompany(QStringLiteral("Test.sdb"), QStringLiteral("Alpha Traders"));
    openInWindow(QStringLiteral("Test.sdb"));
    fakeAll();
    activate(window.get());
    QMenu* reports = window->menu(QStringLiteral("mnuReports"));
    window->menuBar()->setActiveAction(reports->menuAction());
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports->isVisible(); }, kWaitLimitMs));
    reports->setActiveAction(window->menu(QStringLiteral("mnuAccountBooks"))->menuAction());
    QTest::keyClick(reports, Qt::Key_Right);
    screenshot(window.get(), QStringLiteral("catalogue_mainwindow"));
    screenshot(reports, QStringLiteral("catalogue_reports_menu"));
    screenshot(window->menu(QStringLiteral("mnuAccountBooks")), QStringLiteral("catalogue_account_books_menu"));
    EXPECT_TRUE(window->menu(QStringLiteral("mnuAccountBooks"))->isVisible());
    reports->close();
}

} // namespace
} // namespace korvana::testing
