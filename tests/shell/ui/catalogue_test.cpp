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

// Every entry of the Transaction menu has a letter of its own, underlined,
// and the letter typed into the open menu opens the entry's window.
TEST_F(CatalogueTest, TheTransactionMenusEntriesHaveLettersOfTheirOwn)
{
    makeCompany(QStringLiteral("Test.sdb"), QStringLiteral("Alpha Traders"));
    openInWindow(QStringLiteral("Test.sdb"));
    fakeAll();
    window->refreshMenuStates();
    activate(window.get());
    QMenu* transaction = window->menu(QStringLiteral("mnuTransaction"));
    ASSERT_NE(transaction, nullptr);
    QSet<QString> letters;
    int entries = 0;
    for (const MenuEntry& e : CatalogueMenus()) {
        if (e.kind != MenuKind::Window || !e.parent || QLatin1String(e.parent) != QLatin1String("mnuTransaction") ||
            !window->menuEntry(QString::fromLatin1(e.name))->isVisible())
            continue;
        SCOPED_TRACE(e.name);
        ++entries;
        const QKeySequence letter = QKeySequence::mnemonic(e.caption);
        ASSERT_FALSE(letter.isEmpty()) << "no letter";
        const QString key = letter.toString();
        EXPECT_FALSE(letters.contains(key)) << key.toStdString() << " twice";
        letters << key;
        opened.clear();
        window->menuBar()->setActiveAction(transaction->menuAction());
        ASSERT_TRUE(QTest::qWaitFor([&] { return transaction->isVisible(); }, 2000));
        if (QLatin1String(e.name) == QLatin1String("Sale"))
            screenshot(transaction, QStringLiteral("catalogue_transaction_menu"));
        QTest::keyClick(transaction, letter[0].key());
        EXPECT_EQ(opened, QStringList{expected(e)});
        EXPECT_TRUE(QTest::qWaitFor([&] { return !transaction->isVisible(); }, 2000));
    }
    EXPECT_EQ(entries, 12);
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports->isVisible(); }, 2000));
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
