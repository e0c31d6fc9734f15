// The main window: every shortcut reaches its entry, entries of windows not
// built yet are disabled, company settings hide and show menus, the toolbar,
// the marquee, the exit question and the lock menu without a tray.
#include "mainwindow_fixture.h"

#include "core/appstate.h"
#include "core/ui/frm_select_company.h"
#include "shell/ui/frmtools.h"
#include "core/windowcatalogue.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/saveguard.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSystemTrayIcon>
#include <QToolBar>
#include <QTextBrowser>

namespace korvana::testing {
namespace {

// Every window the main window's entries open, as later subsystems register them.
const Window kLaterWindows[] = {
    Window::frmListGroup, Window::frmListLedger, Window::frmLedger, Window::frmListItem, Window::frmItemAttributes,
    Window::frmItemAttributeSetup, Window::frmItemGroup, Window::frm_NewBatch, Window::frm_ListBatch, Window::frmTax,
    Window::frmArea, Window::frmVehicle, Window::frmNarration, Window::frmCheque, Window::frmForm,
    Window::frmSaleType, Window::frmPurchaseType, Window::frmLOV, Window::frmLOVData, Window::frmVoucher,
    Window::frmSale, Window::frmPurchase, Window::frmSaleReturn, Window::frmPurchaseReturn, Window::frmProduction,
    Window::frmConsumption, Window::frmGroupEntry, Window::frmTrialBalance, Window::frmCashInHand,
    Window::frmSearchVoucher, Window::frmAccountDetail, Window::frmAreaBalance, Window::frmSaleDetail,
    Window::frmSaleDaily, Window::frmLedgerSaleSummary, Window::frmSaleRtnDetail, Window::frmPurchaseDetail,
    Window::frmPurchaseDaily, Window::frmLedgerPurchaseSummary, Window::frmPurchaseRtnDetail, Window::frmStockSummary,
    Window::frmItemDetail, Window::frmDailyStockFlow, Window::frmItemDetailDaily, Window::frmStockRegister,
    Window::frmConsumptionDetail, Window::frmProductionDetail, Window::frmBatchReport, Window::frmFreeReport,
    Window::frmDayBook, Window::frmCashBook, Window::frmUgrahi, Window::frmInterest, Window::frmMInterest,
    Window::frmInactiveLedgers, Window::PrintLedgerList, Window::frmVat16, Window::frmVat24, Window::frmBalanceSheet,
    Window::frmProfitLoss, Window::frmSetup, Window::frmBillLayout, Window::frmSkin, Window::frm16A,
    Window::frmImportData, Window::frmDayBookKey,
};

class MainWindowTest : public ShellTest {
protected:
    void registerAll()
    {
        for (Window w : kLaterWindows)
            fakeWindow(w);
    }
    QString last() const { return opened.isEmpty() ? QString() : opened.last(); }
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The window is activated before each press because a shortcut is delivered to the active
        // window, and a dialog closed just before may have left another one active, or none.
        activate(window.get());
        QTest::keyClick(window.get(), Qt::Key(key), mods);
    }
};

TEST_F(MainWindowTest, EveryShortcutReachesItsEntry)
{
    makeCompany(QStringLiteral("Test.sdb"), QStringLiteral("Alpha Traders"));
    openInWindow(QStringLiteral("Test.sdb"));
    registerAll();
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        const char* entry;
        const char* opens;
    };
    // The entry names must match the catalogue letter for letter, "Reciept" included. Three keys
    // share frmVoucher and differ just in the argument: F6 gives 2, F5 gives 3 and F7 gives 4.
    const Case cases[] = {
        {Qt::Key_F6, Qt::NoModifier, "Reciept", "frmVoucher:2"},
        {Qt::Key_F5, Qt::NoModifier, "Payment", "frmVoucher:3"},
        {Qt::Key_F8, Qt::NoModifier, "Sale", "frmSale:0"},
        {Qt::Key_F9, Qt::NoModifier, "Purchase", "frmPurchase:0"},
        {Qt::Key_F7, Qt::NoModifier, "Journal", "frmVoucher:4"},
        {Qt::Key_F12, Qt::NoModifier, "GenVarSetup", "frmSetup:"},
        {Qt::Key_T, Qt::ControlModifier, "mnuTrialBalance", "frmTrialBalance:"},
        {Qt::Key_A, Qt::ControlModifier, "rptLedger", "frmAccountDetail:"},
        {Qt::Key_D, Qt::ControlModifier, "rptDayBook", "frmDayBook:"},
        {Qt::Key_C, Qt::ControlModifier, "mnuCashBook", "frmCashBook:"},
        {Qt::Key_I, Qt::ControlModifier, "mnuStockItem", "frmItemDetail:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        ASSERT_TRUE(window->menuEntry(QString::fromLatin1(c.entry))->isEnabled());
        // Cleared for each case, so the comparison with a one-item list also catches a key that
        // opens two windows.
        opened.clear();
        press(c.key, c.mods);
        EXPECT_EQ(opened, QStringList{QString::fromLatin1(c.opens)});
    }
    // The toolbar's New Ledger, which no menu entry repeats, by its own key.
    opened.clear();
    press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(opened, QStringList{QStringLiteral("frmLedger:0")});

    // F2 and F3 open the core's date and period dialogs.
    for (const auto& [key, name] : {std::pair{Qt::Key_F2, "frm_Date"}, std::pair{Qt::Key_F3, "frm_Period"}}) {
        QString seen;
        // The answer is arranged before the key is pressed, because the press runs the dialog and
        // does not return until it is closed. Rejecting it leaves the date and the period as they
        // were.
        whenModal<QDialog>([&seen](QDialog* d) {
            seen = d->objectName();
            d->done(QDialog::Rejected);
        });
        press(key);
        EXPECT_EQ(seen, QString::fromLatin1(name));
    }

    // F1 shows the help page of the application folder, here and in any dialog.
    QFile help(folder->path() + QStringLiteral("/help.html"));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.write("<html><body>help</body></html>");
    help.close();
    QStringList shown;
    // Arranges for one help window to be read and closed, so it is called again ahead of each F1.
    // The text is taken without its markup, which is why the page written above is expected back
    // as plain "help".
    auto readHelp = [&shown] {
        whenModal<frmHelp>([&shown](frmHelp* h) {
            shown << h->findChild<QTextBrowser*>(QStringLiteral("txtHelp"))->toPlainText();
            h->done(QDialog::Accepted);
        });
    };
    readHelp();
    press(Qt::Key_F1);
    // Two modal windows are nested here: the date dialog is open when F1 is pressed in it, so the
    // help answer is arranged inside the first handler. The help closes first, then the dialog is
    // rejected, and trigger() returns. With the F1 in the main window that makes two entries in
    // shown.
    whenModal<QDialog>([&readHelp](QDialog* d) {
        activate(d);
        readHelp();
        QTest::keyClick(d, Qt::Key_F1);
        d->done(QDialog::Rejected);
    });
    window->menuEntry(QStringLiteral("CurrentDate"))->trigger();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("help"), QStringLiteral("help")}));
}

TEST_F(MainWindowTest, EntriesOfWindowsNotBuiltAreDisabledUntilRegistered)
{
    makeCompany(QStringLiteral("Test.sdb"), QStringLiteral("Alpha Traders"));
    openInWindow(QStringLiteral("Test.sdb"));
    QAction* trial = window->menuEntry(QStringLiteral("mnuTrialBalance"));
    EXPECT_FALSE(trial->isEnabled());
    // The shortcut is tried as well as the enabled flag: a disabled entry must not react to its
    // key either.
    press(Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(opened.isEmpty());
    // The entries of this window's own commands work from the start.
    for (const char* own : {"mnuSelectCompany", "mnuBackup", "mnuRestore", "mnuDeleteData", "mnuScheduler", "mnuSrcatchPad",
                            "changepass", "Contents", "aboutVex", "Exit"})
        EXPECT_TRUE(window->menuEntry(QString::fromLatin1(own))->isEnabled()) << own;
    // Entries without a command are shown but never enabled.
    for (const char* none : {"mnuExportData", "mnuVATRJ48", "mnuVATRJ50"})
        EXPECT_FALSE(window->menuEntry(QString::fromLatin1(none))->isEnabled()) << none;
    // The toolbar's Sale button waits for the sale form as the menu does.
    QAction* saleButton = window->findChild<QAction*>(QStringLiteral("tlBar_Sale"));
    EXPECT_FALSE(saleButton->isEnabled());

    fakeWindow(Window::frmTrialBalance);
    fakeWindow(Window::frmSale);
    EXPECT_TRUE(trial->isEnabled());
    EXPECT_TRUE(saleButton->isEnabled());
    press(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(opened, QStringList{QStringLiteral("frmTrialBalance:")});
}

// Uses two companies with opposite settings in one main window, so the change from one to the
// other is tested too: menus hidden by the first must come back, and menus it alone showed must
// go.
TEST_F(MainWindowTest, CompanySettingsHideAndShowMenus)
{
    // The state decides which VAT menu shows: RAJASTHAN here, PUNJAB for the company below.
    // UseInventory 0 hides the item, batch, tax and stock menus, and ShowDayBookSecurity 1 brings
    // up the day book key list.
    makeCompany(QStringLiteral("Accounts.sdb"), QStringLiteral("Accounts Only"), QStringLiteral("RAJASTHAN"),
                {{QStringLiteral("UseInventory"), QStringLiteral("0")},
                 {QStringLiteral("ShowDayBookSecurity"), QStringLiteral("1")}});
    makeCompany(QStringLiteral("Stock.sdb"), QStringLiteral("Stock Keepers"), QStringLiteral("PUNJAB"),
                {{QStringLiteral("UseBatchNumber"), QStringLiteral("1")}});
    registerAll();
    openInWindow(QStringLiteral("Accounts.sdb"));

    const char* const inventory[] = {"mnuItem", "mnuItemGroup", "mnuBatch", "mnuTax", "mnuSaleType", "mnuPurchaseType",
                                     "mnuForm", "mnuVehicle", "mnuStockReports"};
    for (const char* m : inventory)
        EXPECT_FALSE(window->isMenuVisible(QString::fromLatin1(m))) << m;
    EXPECT_FALSE(window->isMenuVisible(QStringLiteral("mnuVATPunjab")));
    EXPECT_TRUE(window->isMenuVisible(QStringLiteral("mnuVATRajasthan")));
    EXPECT_TRUE(window->isMenuVisible(QStringLiteral("mnuDayBookKeyList")));
    EXPECT_TRUE(window->isMenuVisible(QStringLiteral("mnuGroup")));

    // Without inventory the bills open as account-only vouchers, from the menu
    // and from the toolbar; a hidden menu's shortcut does nothing.
    press(Qt::Key_F8);
    press(Qt::Key_F9);
    window->menuEntry(QStringLiteral("mnuSaleReturn"))->trigger();
    window->menuEntry(QStringLiteral("mnuPurchaseReturn"))->trigger();
    window->tlBar_ButtonClick(QStringLiteral("Sale"));
    window->tlBar_ButtonClick(QStringLiteral("Purchase"));
    press(Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(opened, (QStringList{QStringLiteral("frmVoucher:14"), QStringLiteral("frmVoucher:15"),
                                   QStringLiteral("frmVoucher:16"), QStringLiteral("frmVoucher:17"),
                                   QStringLiteral("frmVoucher:14"), QStringLiteral("frmVoucher:15")}));

    // Choosing the other company through the company list shows its menus.
    whenModal<frm_Select_Company>([](frm_Select_Company* list) {
        auto* names = list->findChild<QListWidget*>(QStringLiteral("txtName"));
        const auto found = names->findItems(QStringLiteral("Stock Keepers"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        names->setCurrentItem(found[0]);
        list->OpenSelectedCompany();
    });
    window->mnuSelectCompany_Click();
    EXPECT_EQ(App().CompanyFileName, QStringLiteral("Stock.sdb"));
    for (const char* m : {"mnuItem", "mnuItemGroup", "mnuBatch", "mnuTax", "mnuVehicle", "mnuStockReports"})
        EXPECT_TRUE(window->isMenuVisible(QString::fromLatin1(m))) << m;
    // The first three stay hidden although this company keeps inventory, so showing the item menus
    // does not by itself show them. The other two belonged to the settings and the state of the
    // company before.
    for (const char* m : {"mnuSaleType", "mnuPurchaseType", "mnuForm", "mnuDayBookKeyList", "mnuVATRajasthan"})
        EXPECT_FALSE(window->isMenuVisible(QString::fromLatin1(m))) << m;
    EXPECT_TRUE(window->isMenuVisible(QStringLiteral("mnuVATPunjab")));
    // The same two keys as before the change: F8 now opens the sale form with 0 instead of voucher
    // 14, and Ctrl+I, silent until now, opens the item detail.
    opened.clear();
    press(Qt::Key_F8);
    press(Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(opened, (QStringList{QStringLiteral("frmSale:0"), QStringLiteral("frmItemDetail:")}));
}

// Checks the arguments of entries that have no shortcut in the table above. Ten actions lead to
// eight records: seven menu entries and the NewLedger button open something, while the key in the
// wrong case and the key without a button are ignored.
TEST_F(MainWindowTest, MenusCarryWhatTheyOpenTheWindowWith)
{
    makeCompany(QStringLiteral("Test.sdb"), QStringLiteral("Alpha Traders"));
    openInWindow(QStringLiteral("Test.sdb"));
    registerAll();
    // Only "VAT 24 Punjab" asks for the Punjab variant.
    for (const char* e : {"mnuVat24Punjab", "mnuVat24", "mnuLedger", "mnuDebitNote", "mnuCreditNote", "ProductionMulti",
                          "mnuAccountList"})
        window->menuEntry(QString::fromLatin1(e))->trigger();
    window->tlBar_ButtonClick(QStringLiteral("NewLedger"));
    window->tlBar_ButtonClick(QStringLiteral("newledger")); // keys are compared exactly
    window->tlBar_ButtonClick(QStringLiteral("Modify"));    // loaded, but no button uses it
    EXPECT_EQ(opened, (QStringList{QStringLiteral("frmVat24:Punjab"), QStringLiteral("frmVat24:"),
                                   QStringLiteral("frmListLedger:-1"), QStringLiteral("frmVoucher:11"),
                                   QStringLiteral("frmVoucher:12"), QStringLiteral("frmProduction:0"),
                                   QStringLiteral("PrintLedgerList:"), QStringLiteral("frmLedger:0")}));
}

// No company is opened, so the toolbar must be complete as soon as the window is constructed.
// Comparing whole lists fixes the number of buttons and their order together; a new button has to
// be added to keys, tips and faces alike.
TEST_F(MainWindowTest, ToolbarHoldsElevenButtonsInOrder)
{
    window = std::make_unique<frmMain>();
    const QList<QAction*> buttons = window->toolBar()->actions();
    QStringList keys, tips, faces;
    for (QAction* a : buttons) {
        // The action's data holds the key by which tlBar_ButtonClick tells the buttons apart. It
        // is separate from the tooltip: the button with key "Password" shows "Change Password",
        // and "LedgerDetail" shows "Ledger Detail".
        keys << a->data().toString();
        tips << a->toolTip();
        faces << a->text();
        EXPECT_FALSE(a->icon().isNull());
    }
    // Under each picture, the key of the menu entry the button repeats;
    // New Ledger, which none repeats, has its own.
    EXPECT_EQ(faces, (QStringList{"Ctrl+N", "Ctrl+A", "F5", "F6", "F8", "F9", "Ctrl+D", "Alt+S, C", "F12", "Alt+X", "F1"}));
    EXPECT_EQ(window->toolBar()->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(keys, (QStringList{"NewLedger", "LedgerDetail", "Payment", "Receipt", "Sale", "Purchase", "DayBook",
                                 "Password", "Setting", "Exit", "Help"}));
    EXPECT_EQ(tips, (QStringList{"New Ledger", "Ledger Detail", "Payment", "Receipt", "Sale", "Purchase", "Day Book",
                                 "Change Password", "Settings", "Exit", "Help"}));
}

// Calls the timer's handler directly, so the steps can be counted without waiting for real time.
// The label is read after each call, and its leading spaces are the distance the text has moved.
TEST_F(MainWindowTest, MarqueeStepsAcrossAndTakesTheCompanyColours)
{
    window = std::make_unique<frmMain>();
    SetMainWindow(window.get());
    // Before a company is open the strip shows nothing, not even before the first tick.
    EXPECT_EQ(window->marqueeLabel()->text(), QString());
    window->TimerMarquee_Timer();
    EXPECT_EQ(window->marqueeLabel()->text(), QString());

    makeCompany(QStringLiteral("Test.sdb"), QStringLiteral("Alpha Traders"), QStringLiteral("PUNJAB"),
                {{QStringLiteral("MarqueeText"), QStringLiteral("Welcome to Alpha")},
                 {QStringLiteral("MessageColor"), QStringLiteral("255")},      // red
                 {QStringLiteral("MessageBGColor"), QStringLiteral("65535")}}); // yellow
    openInWindow(QStringLiteral("Test.sdb"));
    // The strip may already have moved by the time the company is open. Running it on to position
    // 0 gives the count below a known start.
    while (window->marqueePosition() != 0)
        window->TimerMarquee_Timer();
    QStringList texts;
    // One round takes 151 ticks. Tick 1 (index 0) shows the text with no spaces before it, tick
    // 151 (index 150) shows it after 150 spaces, and tick 152 (index 151) is back at the left
    // edge.
    for (int tick = 1; tick <= 152; ++tick) {
        window->TimerMarquee_Timer();
        texts << window->marqueeLabel()->text();
    }
    EXPECT_EQ(texts[0], QStringLiteral("Welcome to Alpha"));
    EXPECT_EQ(texts[150], QString(150, u' ') + QStringLiteral("Welcome to Alpha"));
    EXPECT_EQ(texts[151], QStringLiteral("Welcome to Alpha"));
    // The colour settings hold red in the lowest byte, green in the next and blue above. So 255 is
    // pure red, and 65535 = 255 + 255 * 256 is red and green together, which makes yellow.
    EXPECT_EQ(window->marqueeLabel()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("Picture1"))->palette().color(QPalette::Window),
              QColor(255, 255, 0));
}

// AutoBackup is on so that leaving has a visible effect: a file in the Backup folder. Its absence
// after Cancel and its presence after OK show that the backup waits for the answer.
TEST_F(MainWindowTest, ExitAsksAndCancelKeepsEverything)
{
    makeCompany(QStringLiteral("Test.sdb"), QStringLiteral("Alpha Traders"), QStringLiteral("PUNJAB"),
                {{QStringLiteral("AutoBackup"), QStringLiteral("1")}});
    openInWindow(QStringLiteral("Test.sdb"));
    // The answer is queued before the call that asks. Two ways out are refused in turn, the Exit
    // command and the closing of the window, and neither may end the program, close the company or
    // write a backup.
    messages->push(MsgAnswer::Cancel);
    window->Exit_Click();
    messages->push(MsgAnswer::Cancel);
    window->close();
    EXPECT_TRUE(endCodes.isEmpty());
    EXPECT_TRUE(db().isOpen());
    EXPECT_TRUE(QDir(folder->path() + QStringLiteral("/Backup")).entryList(QDir::Files).isEmpty());
    // Checked with ASSERT because the lines below index into the list, which would be out of range
    // if no question had been asked.
    ASSERT_GE(messages->asked().size(), 2);
    EXPECT_EQ(messages->asked()[0].text, QStringLiteral("You Want to Exit?"));
    EXPECT_EQ(messages->asked()[0].title, QStringLiteral("Exit..."));
    EXPECT_EQ(messages->asked()[0].buttons, MsgButtons::OkCancel);

    // The third way out, the toolbar button, is accepted. The end is recorded by the fixture as
    // code 0 instead of being carried out, so the test can go on to count the one backup file.
    messages->push(MsgAnswer::Ok);
    window->tlBar_ButtonClick(QStringLiteral("Exit"));
    EXPECT_EQ(endCodes, QList<int>{0});
    EXPECT_EQ(QDir(folder->path() + QStringLiteral("/Backup")).entryList(QDir::Files).size(), 1);
}

// Where there is no tray, its menu cannot be opened, so the lock has to be offered in the
// Utilities menu as well. Both entries are checked, but only the one in Utilities is triggered.
TEST_F(MainWindowTest, LockIsReachableWithoutATray)
{
    window = std::make_unique<frmMain>();
    // A condition of the test, not a result: with a tray present the rest would prove nothing
    // about the case named here.
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()); // offscreen
    QAction* lock = window->menuEntry(QStringLiteral("mnuToolsLockScreen"));
    ASSERT_TRUE(lock);
    EXPECT_TRUE(lock->isVisible());
    EXPECT_TRUE(lock->isEnabled());
    EXPECT_TRUE(window->menu(QStringLiteral("mnuUtilities"))->actions().contains(lock));
    // The tray's own menu holds the same command.
    EXPECT_TRUE(window->menuEntry(QStringLiteral("mnuLockScreen"))->isEnabled());
    QString seen;
    whenModal<QDialog>([&seen](QDialog* d) {
        seen = d->objectName();
        d->done(QDialog::Accepted);
    });
    lock->trigger();
    EXPECT_EQ(seen, QStringLiteral("frmLockScreen"));
}

// Makes the window itself instead of leaving it to openInWindow, in order to see the title and the
// caption while no company is open. openInWindow then reuses this same window.
TEST_F(MainWindowTest, StatusTitleAndPeriodCaption)
{
    makeCompany(QStringLiteral("Test.sdb"), QStringLiteral("Alpha Traders"));
    window = std::make_unique<frmMain>();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Korvana"));
    // Despite its name this entry carries the period: it is empty and disabled at first, and
    // setPeriodCaption puts its text there. The company's name goes into the window title.
    EXPECT_EQ(window->menuEntry(QStringLiteral("CompName"))->text(), QString());
    EXPECT_FALSE(window->menuEntry(QStringLiteral("CompName"))->isEnabled());
    openInWindow(QStringLiteral("Test.sdb"));
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral("Alpha Traders")));
    window->setStatusPanel(1, QStringLiteral("Enter Valid Date"));
    window->setStatusPanel(2, QStringLiteral("Ravi"));
    window->setPeriodCaption(QStringLiteral("01-Apr-2026 - 31-Mar-2027"));
    EXPECT_EQ(window->statusPanel(1), QStringLiteral("Enter Valid Date"));
    EXPECT_EQ(window->statusPanel(2), QStringLiteral("Ravi"));
    EXPECT_EQ(window->menuEntry(QStringLiteral("CompName"))->text(), QStringLiteral("01-Apr-2026 - 31-Mar-2027"));

    // The remaining lines make no comparison; they show the window, move the marquee one step so
    // that the strip is drawn, and take a picture.
    window->showMainWindow();
    window->TimerMarquee_Timer();
    screenshot(window.get(), QStringLiteral("frmMain"));
}

} // namespace
// A damaged company opens all the same: the whole file's check, going on
// beside the work, finds the damage, and the main window tells it once, in a
// real box answered by a key, in the words the backup uses. Every save is
// refused and the file is left as it was.
TEST_F(MainWindowTest, ADamagedCompanyIsToldOnceWhenItsCheckFindsTheDamage)
{
    const QString path = makeCompany(QStringLiteral("Damaged.sdb"), QStringLiteral("Damaged Traders"));
    qint64 page = 0, pageSize = 0;
    {
        Connection c(QStringLiteral("test-damage"));
        c.open(path);
        // WAL mode is stored in the file's header. Set beforehand, it leaves nothing for the
        // program to change on opening, so the byte comparisons below see just what a save would
        // have written.
        c.execute(QStringLiteral("PRAGMA journal_mode=WAL")); // as the program keeps company files
        page = c.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Area'")).toLongLong();
        pageSize = c.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    }
    // Reads the main file alone, without the write-ahead log beside it.
    auto bytes = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // SQLite numbers its pages from 1, so page n starts at (n - 1) * pageSize: with pages of
        // 4096 bytes, page 3 starts at 8192. Exactly one page is overwritten, the root page of
        // Area, so the header and the schema stay readable and the company can still be opened.
        f.seek((page - 1) * pageSize);
        f.write(QByteArray(int(pageSize), '\x5a'));
    }
    const QByteArray damaged = bytes();
    // The scripted messages are taken away first so that the box is really shown. Its key press is
    // arranged before the company is opened, as the box may appear during that call.
    messages.reset(); // the program's real boxes
    RealMessageBoxes boxes;
    boxes.answer(Qt::Key_Return);
    openInWindow(QStringLiteral("Damaged.sdb"));
    EXPECT_TRUE(boxes.allAnswered());
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith(kDamagedFileText + QStringLiteral(" ("))) << boxes.texts[0].toStdString();
    // On one line, as the message line shows it too.
    EXPECT_FALSE(boxes.texts[0].contains(u'\n')) << boxes.texts[0].toStdString();
    // Told once: the next ticks say nothing.
    boxes.answer(Qt::Key_Return);
    window->TimerFileCheck_Timer();
    QTest::qWait(600);
    EXPECT_EQ(boxes.texts.size(), 1);
    // The refusal may come from the guard, the insert or the commit; the try block covers all
    // three. Reaching ADD_FAILURE means the row was saved. The error must carry the same words as
    // the box, so the user reads one explanation in both places.
    try {
        SaveGuard g(db());
        db().execute(QStringLiteral("INSERT INTO Narration (Name) VALUES ('x')"));
        g.commit();
        ADD_FAILURE() << "saved";
    } catch (const DbError& e) {
        EXPECT_EQ(e.text(), boxes.texts[0]);
    }
    EXPECT_EQ(bytes(), damaged);
    // Compared again after closing because in WAL mode a committed change first goes to the log
    // and may reach the main file when the last connection closes. The comparison above alone
    // could miss such a change.
    DataEnv().closeCompany();
    EXPECT_EQ(bytes(), damaged);
}

} // namespace korvana::testing
