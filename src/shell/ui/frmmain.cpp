/*
 * Runs the program's main window: menus built from the window catalogue, a toolbar, a moving text
 * strip, a background picture and a status bar. Each entry's action is held by name in entries_,
 * and what it does in actions_; menu clicks and most toolbar buttons meet in trigger, which runs
 * one of this window's own commands or opens a target window. refreshMenuStates works out from the
 * same tables what is enabled, and has to run again when openers, visibility or company settings
 * change. Company selection, backup, restore and deletion also start here, each guarding its steps
 * by their order.
 */
#include "frmmain.h"

#include "core/appstate.h"
#include "core/companyfiles.h"
#include "core/windowcatalogue.h"
#include "core/startup.h"
#include "core/ui/filedialogs.h"
#include "core/ui/frm_date.h"
#include "core/ui/frm_lockscreen.h"
#include "core/ui/frm_login.h"
#include "core/ui/frm_new_company.h"
#include "core/ui/frm_select_company.h"
#include "core/ui/pictures.h"
#include "core/ui/skinui.h"
#include "core/ui/startup_ui.h"
#include "frmscheduler.h"
#include "frmtools.h"
#include "platform/ui/acts.h"
#include "shell/maintenance.h"
#include "platform/appfolder.h"
#include "platform/db/dataenvironment.h"
#include "platform/messages.h"
#include "platform/ui/keydelivery.h"
#include "platform/ui/ownaccord.h"
#include "posting/transaction.h"
#include "toolbaricons.h"
#include "shell/tools.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace korvana {

namespace {
// The status-bar panels, in twips at 15 twips a pixel: 6000, 2000, 2000, 2000.
constexpr int kPanelWidths[] = {400, 133, 133, 133};
// The text takes the positions 0 to 150, 151 ticks of 200 ms, so one pass lasts about 30 seconds.
constexpr int kMarqueeLast = 150;

// The entries that company settings hide: shown again before the next
// company is chosen, which then hides what its own settings hide.
const char* const kCompanyMenus[] = {"mnuItem",     "mnuItemGroup",    "mnuBatch",  "mnuTax",
                                     "mnuSaleType", "mnuPurchaseType", "mnuVehicle", "mnuStockReports",
                                     "mnuVATPunjab", "mnuVATRajasthan"};
} // namespace

// Pairs the voucher window with a voucher type, which reaches the window as its opening argument.
frmMain::Target frmMain::voucher(int vType) { return {Window::frmVoucher, vType}; }

frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Korvana"));
    setWindowIcon(QIcon(Pictures::logo(64)));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0)); // &H00E0E0E0&
    setPalette(pal);
    resize(1024, 700);

    buildMenus();
    BuildToolbar();

    // The marquee strip under the toolbar, and the background picture below it.
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("Picture2Frame"));
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    Picture1 = new QWidget(central);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFixedHeight(25); // 380 twips
    Picture1->setAutoFillBackground(true);
    // The label is in no layout; eventFilter gives it the strip's size each time the strip is
    // resized.
    Picture1->installEventFilter(this);
    // The company's text, so that nothing shows before a company is open.
    lblMarquee = new QLabel(App().MarqueeText, Picture1);
    lblMarquee->setObjectName(QStringLiteral("lblMarquee"));
    QFont mf(QStringLiteral("MS Sans Serif"));
    mf.setPointSizeF(9.75);
    mf.setBold(true);
    lblMarquee->setFont(mf);
    lblMarquee->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblMarquee->setWordWrap(false);
    // The text moves by means of leading spaces, which rich text would collapse; plain text keeps
    // them.
    lblMarquee->setTextFormat(Qt::PlainText);
    QPalette strip = Picture1->palette();
    strip.setColor(QPalette::Window, Qt::white);
    Picture1->setPalette(strip);
    v->addWidget(Picture1);
    Image1 = new QLabel(central);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setMinimumSize(1, 1);
    // The picture must not dictate the window's size: with its size hint ignored, the label takes
    // the room left over and stretches the pixmap to it.
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    picture_ = Pictures::background(1280, 800);
    Image1->setPixmap(picture_);
    v->addWidget(Image1, 1);
    setCentralWidget(central);

    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("Status"));
    bar->setSizeGripEnabled(false);
    for (int i = 0; i < 4; ++i) {
        auto* p = new QLabel(bar);
        p->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Sunken);
        p->setMinimumWidth(kPanelWidths[i]);
        // The first panel has no upper limit and takes the stretch; the other three have equal
        // minimum and maximum widths and so stay fixed.
        if (i > 0)
            p->setMaximumWidth(kPanelWidths[i]);
        bar->addWidget(p, i == 0 ? 1 : 0);
        // Object names count from 1 and this list from 0: StatusPanel1 is panels_[0].
        panels_ << p;
    }

    marqueePos_ = 0;
    TimerMarquee = new QTimer(this);
    TimerMarquee->setObjectName(QStringLiteral("TimerMarquee"));
    TimerMarquee->setInterval(200);
    connect(TimerMarquee, &QTimer::timeout, this, &frmMain::TimerMarquee_Timer);
    TimerMarquee->start();

    // The whole file's check of the open company goes on beside the work;
    // what it finds is told when it finds it, saved or not.
    TimerFileCheck = new QTimer(this);
    TimerFileCheck->setObjectName(QStringLiteral("TimerFileCheck"));
    TimerFileCheck->setInterval(500);
    connect(TimerFileCheck, &QTimer::timeout, this, &frmMain::TimerFileCheck_Timer);
    TimerFileCheck->start();

    // CompName is made by buildMenus from the catalogue's caption row, so the menus must be built
    // before this. The catalogue's text is blanked until setPeriodCaption supplies one.
    CompName->setText(QString());
    Messages::setParentWindow(this);
    // The hook holds this window's pointer, so the destructor has to clear it.
    SetWindowOpenersChangedHook([this] { refreshMenuStates(); });
    qApp->installEventFilter(this); // F1 in every window opens the help page
    refreshMenuStates();
}

// Takes back what the constructor registered outside this window, so that no event, hook or
// message box reaches it once it is gone.
frmMain::~frmMain()
{
    qApp->removeEventFilter(this);
    SetWindowOpenersChangedHook(nullptr);
    // Deleted by hand while this window's members still exist; left to the parent's clean-up, it
    // would outlive them.
    delete scheduler_;
    scheduler_ = nullptr;
    // Only its own registration is withdrawn: where another main window has been registered, that
    // one stays.
    if (HasMainWindow() && &MainWindow() == this)
        SetMainWindow(nullptr);
    Messages::setParentWindow(nullptr);
}

// ------------------------------------------------------------------ menus

QHash<QString, frmMain::Command> frmMain::ownCommands()
{
    // Maps catalogue entry names to this window's commands, so each key must match the catalogue
    // letter for letter, odd spellings included. A catalogue command whose name is not found here
    // gets an empty function and is shown disabled. The entries given true are the backup,
    // restore, deletion and conversion commands; addEntry connects those through DeclareAct
    // instead of a plain triggered connection.
    return {
        {QStringLiteral("mnuSelectCompany"), [this] { mnuSelectCompany_Click(); }},
        {QStringLiteral("mnuModifyCompany"), [this] {
             frm_New_Company dlg(-1, this);
             dlg.exec();
         }},
        {QStringLiteral("mnuDeleteCompany"), {[this] { mnuDeleteCompany_Click(); }, true}},
        {QStringLiteral("mnuDeleteData"), {[this] { mnuDeleteData_Click(); }, true}},
        {QStringLiteral("mnuCreateNewCompanyFromThisCompany"),
         {[this] { mnuCreateNewCompanyFromThisCompany_Click(); }, true}},
        {QStringLiteral("CurrentDate"), [this] {
             frm_Date dlg(this);
             dlg.exec();
         }},
        {QStringLiteral("period"), [this] {
             frm_Period dlg(this);
             dlg.exec();
         }},
        {QStringLiteral("changepass"), [this] {
             frm_Access dlg(this);
             dlg.exec();
         }},
        {QStringLiteral("mnuCLogin"), [this] {
             frmCLogin dlg(100, this);
             dlg.showModal();
         }},
        {QStringLiteral("mnuCalc"), [] { StartCalculator(); }},
        {QStringLiteral("mnuSrcatchPad"), [this] { mnuSrcatchPad_Click(); }},
        {QStringLiteral("mnuMultimediaBrowser"), [] { StartMultimediaBrowser(); }},
        {QStringLiteral("mnuScheduler"), [this] { mnuScheduler_Click(); }},
        {QStringLiteral("mnuToolsLockScreen"), [this] { mnuLockScreen_Click(); }},
        {QStringLiteral("mnuBackup"), {[this] { mnuBackup_Click(); }, true}},
        {QStringLiteral("mnuRestore"), {[this] { mnuRestore_Click(); }, true}},
        {QStringLiteral("Exit"), [this] { Exit_Click(); }},
        {QStringLiteral("Contents"), [] { OpenHelp(); }},
        {QStringLiteral("TipOfDay"), [this] { TipOfDay_Click(); }},
        {QStringLiteral("TechSupport"), [this] {
             frmSupport dlg(this);
             dlg.exec();
         }},
        {QStringLiteral("aboutVex"), [this] {
             frm_About dlg(this);
             dlg.exec();
         }},
        {QStringLiteral("mnuLockScreen"), [this] { mnuLockScreen_Click(); }},
    };
}

bool frmMain::hasCommand(const QString& entryName) const
{
    // An unknown name gives a null action, which is no key of actions_, so the answer is false.
    // Menus and separators are in entries_ alone and give false too.
    const auto it = actions_.constFind(entries_.value(entryName));
    return it != actions_.constEnd() && bool(it->own);
}

// Creates one clickable entry and records it in both tables. Without a menu it goes straight on
// the bar, and a key of 0 means no shortcut. The click looks the entry up again by its object
// name, so the name has to stay the one it was recorded under.
QAction* frmMain::addEntry(QMenu* m, const QString& name, const QString& caption, Entry e, int key)
{
    QAction* a = m ? m->addAction(caption) : menuBar()->addAction(caption);
    a->setObjectName(name);
    if (key)
        a->setShortcut(QKeySequence(key));
    entries_.insert(name, a);
    // Read before the entry is moved into the table, as a moved-from entry should not be asked
    // afterwards.
    const bool acts = e.acts;
    actions_.insert(a, std::move(e));
    if (acts)
        DeclareAct(a, this, [this, a] { trigger(a->objectName()); });
    else
        connect(a, &QAction::triggered, this, [this, a] { trigger(a->objectName()); });
    return a;
}

void frmMain::buildMenus()
{
    // Every entry comes from the window catalogue, in its order; this window
    // adds only its own commands.
    const QHash<QString, Command> commands = ownCommands();
    for (const MenuEntry& c : CatalogueMenus()) {
        const QString name = c.name ? QString::fromLatin1(c.name) : QString();
        // A menu must come before its contents in the catalogue. With an unknown parent, menus,
        // windows and commands land on the bar, while separators and entries without a command
        // need a parent that exists.
        QMenu* parent = c.parent ? menus_.value(QString::fromLatin1(c.parent)) : nullptr;
        QAction* a = nullptr;
        switch (c.kind) {
        case MenuKind::Menu: {
            QMenu* m = parent ? parent->addMenu(c.caption) : menuBar()->addMenu(c.caption);
            m->setObjectName(name);
            m->menuAction()->setObjectName(name);
            entries_.insert(name, m->menuAction());
            menus_.insert(name, m);
            // Only the menus on the bar need this: a submenu opens through one of them, so its
            // entries have been refreshed by then.
            if (!parent)
                connect(m, &QMenu::aboutToShow, this, &frmMain::refreshMenuStates);
            a = m->menuAction();
            break;
        }
        case MenuKind::Window: {
            Entry e;
            // Worked out at each use, not once, because the inventory setting comes with the
            // company. For a row with voucherWithoutInventory 5, UseInventory 0 gives the voucher
            // window with type 5, and UseInventory 1 gives the row's own window. The lambda refers
            // to the catalogue row itself, so the rows must live as long as this window.
            e.target = [&c]() -> Target {
                // Without inventory the bills are entered as account-only vouchers.
                if (c.voucherWithoutInventory && App().UseInventory != 1)
                    return voucher(c.voucherWithoutInventory);
                return {c.window, c.arg};
            };
            a = addEntry(parent, name, c.caption, std::move(e), c.key);
            break;
        }
        case MenuKind::Command: {
            Entry e;
            e.own = commands.value(name).run;
            e.acts = commands.value(name).acts;
            a = addEntry(parent, name, c.caption, std::move(e), c.key);
            break;
        }
        case MenuKind::NoCommand:
            a = parent->addAction(c.caption);
            a->setObjectName(name);
            entries_.insert(name, a);
            // The empty record keeps the entry disabled later too: refreshMenuStates finds neither
            // a command nor a target in it.
            actions_.insert(a, Entry{});
            // An entry without a command is shown but disabled: nothing pretends to work.
            a->setEnabled(false);
            break;
        case MenuKind::Separator:
            a = parent->addSeparator();
            // A named separator can be shown or hidden through setMenuVisible, like an entry. It
            // stays out of actions_, as it has nothing to run.
            if (!name.isEmpty()) {
                a->setObjectName(name);
                entries_.insert(name, a);
            }
            break;
        case MenuKind::Caption:
            CompName = menuBar()->addAction(c.caption);
            CompName->setObjectName(name);
            // Plain text on the menu bar: it is in no command table, so refreshMenuStates never
            // enables it.
            CompName->setEnabled(false);
            entries_.insert(name, CompName);
            a = CompName;
            break;
        }
        // Applied after the switch, so that the catalogue can hide a row of whatever kind, whole
        // menus included.
        if (c.hidden)
            a->setVisible(false);
    }

    // Where no tray exists, the tray menu's screen lock is in Tools.
    toolsLock_ = entries_.value(QStringLiteral("mnuToolsLockScreen"));
    toolsLock_->setVisible(!QSystemTrayIcon::isSystemTrayAvailable());
    // The tray icon's pop-up menu: reachable without the menu bar.
    lockMenu_ = menus_.value(QStringLiteral("mnuMenuLockScreen"));
    // The tray can pop this menu up even while it is hidden on the bar, so refreshMenuStates must
    // not disable the entry for being out of reach there. The entry has to be recorded by now,
    // since operator[] would add an empty one for a missing key.
    actions_[entries_.value(QStringLiteral("mnuLockScreen"))].popupOnly = true;
}
frm_Tip* frmMain::tipWindow() const { return tip_; }

QMenu* frmMain::menu(const QString& name) const { return menus_.value(name); }

frmMain::Target frmMain::targetOf(const QString& entryName) const
{
    const QAction* a = entries_.value(entryName);
    const auto it = actions_.constFind(a);
    // Unknown names and this window's own commands have no target; the empty one returned makes
    // canOpen answer false and openTarget do nothing.
    if (it == actions_.constEnd() || !it->target)
        return {};
    return it->target();
}

// The common path for menu clicks and toolbar buttons. An own command comes before a target, and a
// name without a record is ignored. Whether the entry is enabled or visible is not asked, so a
// toolbar button works even when its menu entry is hidden.
void frmMain::trigger(const QString& name)
{
    const QAction* a = entries_.value(name);
    const auto it = actions_.constFind(a);
    if (it == actions_.constEnd())
        return;
    if (it->own)
        it->own();
    else if (it->target)
        openTarget(it->target());
}

void frmMain::openTarget(const Target& t)
{
    // A target may name no window; its optional is tested before it is read.
    if (t.window)
        OpenWindow(*t.window, this, t.arg);
}

// True only when the target names a window and an opener for that window is registered.
bool frmMain::canOpen(const Target& t) { return t.window && HasWindowOpener(*t.window); }

// Tells whether the user can get to an entry through the menu bar. An entry that is visible itself
// still fails when a menu above it is hidden: with mnuStockReports hidden, the entries inside it
// are out of reach.
bool frmMain::isReachable(const QAction* a) const
{
    if (!a->isVisible())
        return false;
    // Up through the menus that hold it: a hidden menu hides what is in it.
    const QWidget* holder = nullptr;
    // The action may also belong to other objects; the first menu found among them is the one
    // followed upwards.
    for (QObject* o : a->associatedObjects())
        if (auto* m = qobject_cast<QMenu*>(o)) {
            holder = m;
            break;
        }
    // Climbs one menu at a time. The menu bar is no QMenu, so holder stays null at the top and the
    // loop ends; an entry placed directly on the bar skips the loop.
    while (auto* m = qobject_cast<const QMenu*>(holder)) {
        if (!m->menuAction()->isVisible())
            return false;
        holder = nullptr;
        for (QObject* o : m->menuAction()->associatedObjects())
            if (auto* parent = qobject_cast<QMenu*>(o)) {
                holder = parent;
                break;
            }
    }
    return true;
}

// Recomputes the enabled state of every recorded entry and toolbar button from scratch, so it can
// be called at any time and in any number. It changes no visibility.
void frmMain::refreshMenuStates()
{
    for (auto it = actions_.constBegin(); it != actions_.constEnd(); ++it) {
        auto* a = const_cast<QAction*>(it.key());
        const Entry& e = it.value();
        bool available = bool(e.own);
        // A target is evaluated afresh, so a bill entry follows the inventory setting and is
        // judged by the window it would open now.
        if (e.target)
            available = canOpen(e.target());
        const bool reachable = e.popupOnly || isReachable(a);
        // Both are needed: an entry whose window has an opener is still disabled while a menu
        // above it is hidden.
        a->setEnabled(available && reachable);
    }
    // The toolbar follows the windows it opens.
    for (auto it = buttons_.constBegin(); it != buttons_.constEnd(); ++it) {
        const QString& key = it.key();
        // Keys not listed below, which are Password, Exit and Help, keep this value and stay
        // enabled. Buttons are judged by the opener alone, not by whether the menu entry they
        // repeat is visible.
        bool available = true;
        if (key == u"NewLedger")
            available = HasWindowOpener(Window::frmLedger);
        else if (key == u"LedgerDetail")
            available = canOpen(targetOf(QStringLiteral("rptLedger")));
        else if (key == u"Payment" || key == u"Sale" || key == u"Purchase")
            available = canOpen(targetOf(key));
        else if (key == u"Receipt")
            available = canOpen(targetOf(QStringLiteral("Reciept")));
        else if (key == u"DayBook")
            available = canOpen(targetOf(QStringLiteral("rptDayBook")));
        else if (key == u"Setting")
            available = canOpen(targetOf(QStringLiteral("GenVarSetup")));
        it.value()->setEnabled(available);
    }
}

// ------------------------------------------------------------------ toolbar

namespace {

// The letter of a caption, as a key ("S" of "&Setup"); empty when none.
QString letterOf(const QString& caption)
{
    // For "&Setup" the mnemonic is Alt+S; taking only its key drops the Alt, which keyOfEntry adds
    // back once, in front of the first letter.
    const QKeySequence m = QKeySequence::mnemonic(caption);
    return m.isEmpty() ? QString() : QKeySequence(m[0].key()).toString(QKeySequence::NativeText);
}

// The key that reaches a menu entry, as the user presses it: its shortcut,
// else Alt and the letter of its menu on the bar, then the letters of the
// menus under it and its own ("Alt+S, C"); empty when a letter is missing.
QString keyOfEntry(const MenuEntry& e)
{
    // A shortcut works from anywhere in the window, so it is shown in preference to the path of
    // letters.
    if (e.key)
        return QKeySequence(e.key).toString(QKeySequence::NativeText);
    QStringList letters;
    // Walks from the entry outwards to its menu on the bar, so each letter is put in front of
    // those found before. For an entry with the letter C in a menu with the letter S, the list
    // grows from C to S, C and becomes "Alt+S, C".
    for (const MenuEntry* m = &e; m; m = m->parent ? FindMenuEntry(QString::fromLatin1(m->parent)) : nullptr) {
        const QString letter = letterOf(m->caption);
        if (letter.isEmpty())
            return {};
        letters.prepend(letter);
    }
    // The loop has run at least once, for the entry itself, so there is a first letter.
    letters.first().prepend(QStringLiteral("Alt+"));
    return letters.join(QStringLiteral(", "));
}

} // namespace

void frmMain::BuildToolbar()
{
    tlBar = addToolBar(QStringLiteral("Toolbar"));
    tlBar->setObjectName(QStringLiteral("tlBar"));
    tlBar->setMovable(false);
    tlBar->setFloatable(false);
    tlBar->setIconSize(QSize(48, 48));
    // Under each picture the key that does what the button does: the button
    // repeats a menu entry, and its key is the entry's.
    tlBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The main window's context menu lists this action; hidden, it gives the user no way to switch
    // the toolbar off.
    tlBar->toggleViewAction()->setVisible(false);
    struct Button {
        const char* key;
        const char* tip;
        const char* entry; // the menu entry it repeats; none for New Ledger
    };
    // Each key here is also compared in tlBar_ButtonClick and, where a window decides, in
    // refreshMenuStates. A new button needs its branch in the first or its click does nothing.
    const Button buttons[] = {
        {"NewLedger", "New Ledger", nullptr},     {"LedgerDetail", "Ledger Detail", "rptLedger"},
        {"Payment", "Payment", "Payment"},        {"Receipt", "Receipt", "Reciept"},
        {"Sale", "Sale", "Sale"},                 {"Purchase", "Purchase", "Purchase"},
        {"DayBook", "Day Book", "rptDayBook"},    {"Password", "Change Password", "changepass"},
        {"Setting", "Settings", "GenVarSetup"},   {"Exit", "Exit", "Exit"},
        {"Help", "Help", "Contents"},
    };
    for (const Button& b : buttons) {
        const QString key = QString::fromLatin1(b.key);
        QAction* a = tlBar->addAction(QIcon(ToolbarImage(key)), QString());
        a->setObjectName(QStringLiteral("tlBar_") + key);
        QString keyText;
        if (b.entry) {
            // The entry must exist in the catalogue, since the pointer is used unchecked. The key
            // is only shown under the picture and not set on the button: two actions with the same
            // shortcut would be ambiguous and neither would run.
            keyText = keyOfEntry(*FindMenuEntry(QString::fromLatin1(b.entry)));
        } else {
            // No menu entry makes a new ledger: the button has a key of its own.
            a->setShortcut(kNewLedgerKey);
            a->setShortcutContext(Qt::WindowShortcut);
            keyText = kNewLedgerKey.toString(QKeySequence::NativeText);
        }
        // The visible text is the key, so the button's name appears only in its tool tip. With a
        // letter missing on the way, the text is empty.
        a->setText(keyText);
        a->setToolTip(QString::fromLatin1(b.tip));
        a->setData(key);
        // The key is captured by value, because the table it came from is gone when the button is
        // clicked.
        connect(a, &QAction::triggered, this, [this, key] { tlBar_ButtonClick(key); });
        buttons_.insert(key, a);
    }
}

// Sends a button to the code its menu entry runs, so both behave alike; only New Ledger, which has
// no entry, opens its window directly. A key that matches no branch is ignored.
void frmMain::tlBar_ButtonClick(const QString& key)
{
    if (key == u"NewLedger")
        OpenWindow(Window::frmLedger, this, 0);
    else if (key == u"LedgerDetail")
        trigger(QStringLiteral("rptLedger"));
    else if (key == u"Payment")
        Payment_Click();
    else if (key == u"Receipt")
        Reciept_Click();
    else if (key == u"Sale")
        Sale_Click();
    else if (key == u"Purchase")
        Purchase_Click();
    else if (key == u"DayBook")
        trigger(QStringLiteral("rptDayBook"));
    else if (key == u"Setting")
        trigger(QStringLiteral("GenVarSetup"));
    else if (key == u"Exit")
        Exit_Click();
    else if (key == u"Password")
        trigger(QStringLiteral("changepass"));
    else if (key == u"Help")
        trigger(QStringLiteral("Contents"));
}

// ------------------------------------------------------------------ operations

void frmMain::Journal_Click() { trigger(QStringLiteral("Journal")); }
// These go through trigger so that the target is chosen at the click: Sale, for one, opens
// whatever window its entry gives for the company now open.
void frmMain::Payment_Click() { trigger(QStringLiteral("Payment")); }
void frmMain::Reciept_Click() { trigger(QStringLiteral("Reciept")); }
void frmMain::Sale_Click() { trigger(QStringLiteral("Sale")); }
void frmMain::Purchase_Click() { trigger(QStringLiteral("Purchase")); }

void frmMain::resetCompanyMenus()
{
    // Shows the listed entries again whatever hid them; a name without an entry is skipped by
    // setMenuVisible.
    for (const char* m : kCompanyMenus)
        setMenuVisible(QString::fromLatin1(m), true);
}

// Unloads the scheduler and shows the hidden menus before the dialog, so that neither carries over
// from the company before. The colours and menu states are brought up to date whether or not a
// company was chosen.
void frmMain::mnuSelectCompany_Click()
{
    unloadScheduler();
    // The next company's settings hide what they hide, and nothing else.
    resetCompanyMenus();
    {
        frm_Select_Company dlg(this);
        dlg.exec();
    }
    applyMarqueeColours();
    refreshMenuStates();
}

void frmMain::applyMarqueeColours()
{
    // Until a company is open the strip keeps its first look: white, black text.
    // A company still opening (its file checked under the long work's window,
    // whose wait lets this timer tick) has no colours read yet: the ones held
    // are not its own, and the strip would be painted black.
    if (App().CompanyFileName.isEmpty() || App().CompanyDBVersion.isEmpty() || !DataEnv().Connection1().isOpen())
        return;
    // Called five times a second by the marquee timer, so the palettes are touched only when one
    // of the two colours differs from the pair last applied.
    if (marqueeColours_ == std::make_pair(App().MessageColor, App().MessageBGColor))
        return;
    marqueeColours_ = {App().MessageColor, App().MessageBGColor};
    QPalette text = lblMarquee->palette();
    text.setColor(QPalette::WindowText, SkinColour(App().MessageColor, lblMarquee));
    lblMarquee->setPalette(text);
    QPalette strip = Picture1->palette();
    strip.setColor(QPalette::Window, SkinColour(App().MessageBGColor, Picture1));
    Picture1->setPalette(strip);
}

void frmMain::TimerMarquee_Timer()
{
    // The text and colours follow the company settings (the features dialog
    // changes them) on every tick.
    applyMarqueeColours();
    // Each tick puts one more space before the text, which moves it to the right: at position 3 it
    // starts after three spaces. After position 150 it starts again at the left edge.
    lblMarquee->setText(QString(marqueePos_, u' ') + App().MarqueeText);
    if (++marqueePos_ > kMarqueeLast)
        marqueePos_ = 0;
}

void frmMain::TimerFileCheck_Timer()
{
    // An empty notice means there is nothing to tell; the question is asked twice a second.
    const QString damaged = DataEnv().Connection1().takeDamageNotice();
    if (!damaged.isEmpty())
        Messages::error(damaged);
}

void frmMain::mnuBackup_Click() { backupCompany(); }

// Lets the user choose a file and writes the open company's backup there. It tells three outcomes
// apart because mnuDeleteCompany_Click goes on after Cancelled but stops at Failed.
frmMain::BackupResult frmMain::backupCompany()
{
    FileDialogRequest r;
    r.title = QStringLiteral("Backup");
    r.folder = modMaintenance::EnsureBackupFolder();
    r.filter = QStringLiteral("*.sdb");
    r.defaultSuffix = QStringLiteral("sdb");
    r.save = true;
    const QString chosen = ChooseFile(r, this);
    // Leaves before anything is written, so a cancelled dialog has no effect on the company.
    if (chosen.isEmpty())
        return BackupResult::Cancelled;
    try {
        BackupCompanyTo(chosen);
        // Where the copy went, so that it can be found when it is needed.
        Messages::info(QStringLiteral("The backup of %1 was written to:\n%2")
                           .arg(App().CompanyName, QDir::toNativeSeparators(QFileInfo(chosen).absoluteFilePath())));
        return BackupResult::Made;
    } catch (const CompanyFileError& e) {
        Messages::error(e.text());
    } catch (const DbError& e) {
        Messages::error(QStringLiteral("The backup could not be made: %1").arg(e.text()));
    }
    // Both handlers have told the user what went wrong and end here, so a caller need not show a
    // message of its own.
    return BackupResult::Failed;
}

void frmMain::mnuRestore_Click()
{
    FileDialogRequest r;
    r.title = QStringLiteral("Restore");
    r.folder = AppFolder::backupDir();
    r.filter = QStringLiteral("*.sdb");
    r.defaultSuffix = QStringLiteral("sdb");
    const QString chosen = ChooseFile(r, this);
    if (chosen.isEmpty())
        return;
    QString backupCompany;
    try {
        // The chosen file is checked before the question is put, which also yields the name of the
        // company in it. The question can then show both names, so that a backup of another
        // company is noticed before it replaces the open one.
        backupCompany = CheckCompanyDatabase(chosen);
    } catch (const CompanyFileError& e) {
        Messages::error(e.text());
        return;
    }
    if (!Messages::askBeforeDestroying(modMaintenance::RestoreQuestion(App().CompanyName, backupCompany, chosen)))
        return;
    // A failure here is told and the program goes on; only after a completed restore does it end.
    try {
        modMaintenance::RestoreOverOpenCompany(chosen);
    } catch (const CompanyFileError& e) {
        Messages::error(e.text());
        return;
    }
    Messages::info(QStringLiteral("Restore has been Completed. \nPlease Run the Program Again"));
    EndProgram(0); // no exit question, no automatic backup
}

// Puts the company's name and file into a question or message, so that the user sees which company
// is meant.
QString frmMain::aboutOpenCompany(const QString& question) const
{
    return NameTheCompany(question, App().CompanyName, App().CompanyFileName);
}

// Deletes the open company behind four steps: a first question, the offer of a backup, a login and
// a last question. Up to the last answer nothing has been removed, so each early return leaves the
// company as it was.
void frmMain::mnuDeleteCompany_Click()
{
    if (!Messages::askBeforeDestroying(aboutOpenCompany(QStringLiteral("You want to delete company?"))))
        return;
    Messages::info(QStringLiteral("Please take the backup"));
    // Cancelling the backup does not stop the deletion; a backup that was
    // asked for and failed does, before anything is gone.
    if (backupCompany() == BackupResult::Failed)
        return;
    {
        // The inner block destroys the login dialog before the last warning is shown.
        frmLogin login(this);
        if (!login.showModal())
            return; // the program is ending
    }
    if (!Messages::askBeforeDestroying(aboutOpenCompany(QStringLiteral("Last Warning.....\nDelete the Company ?"))))
        return;
    // A copy, because the master file's row is looked up by this name after the company file has
    // been removed.
    const QString file = App().CompanyFileName;
    try {
        // The file goes first: if that fails, the master row and the scheduler are still in place
        // and the company stays listed.
        modMaintenance::RemoveOpenCompanyFile(file);
    } catch (const CompanyFileError& e) {
        Messages::error(e.text());
        return;
    }
    unloadScheduler();
    try {
        // By now the file is gone, so a failure is reported but does not stop the move to the
        // company list.
        modMaintenance::DeleteMasterDetailRow(file);
    } catch (const DbError& e) {
        Messages::error(QStringLiteral("The company was deleted, but the master file could not be updated: %1").arg(e.text()));
    }
    mnuSelectCompany_Click();
}

void frmMain::mnuDeleteData_Click()
{
    // One question and a login suffice here, as the company file itself stays, with its opening
    // balances and stock.
    if (!Messages::askBeforeDestroying(aboutOpenCompany(QStringLiteral("You want to delete Data?"))))
        return;
    {
        frmLogin login(this);
        if (!login.showModal())
            return;
    }
    try {
        // A false result brings no message from here; only a deletion that took place is
        // announced.
        if (modTransaction::DeleteAllTransactions(true))
            Messages::info(aboutOpenCompany(QStringLiteral("The data has been deleted; the opening balances and opening stock are kept.")));
    } catch (const DbError& e) {
        Messages::error(QStringLiteral("The data could not be deleted: %1 Nothing was deleted.").arg(e.text()));
    }
}

void frmMain::mnuCreateNewCompanyFromThisCompany_Click()
{
    if (!Messages::askBeforeDestroying(aboutOpenCompany(QStringLiteral("You want to delete Data?"))))
        return;
    {
        frmLogin login(this);
        if (!login.showModal())
            return;
    }
    // Returns the reason as text, where empty means success; unlike the other operations, nothing
    // is caught here.
    const QString failure = modMaintenance::ConvertBalancesToOpening();
    if (!failure.isEmpty())
        Messages::error(failure);
    else
        Messages::info(aboutOpenCompany(
            QStringLiteral("The balances and stocks have been converted to opening entries, and the other data deleted.")));
}

// Opens the scheduler or brings the open one to the front. The tray can call this through
// onShowRequested while the dialog is already running.
void frmMain::mnuScheduler_Click()
{
    try {
        if (!scheduler_)
            loadScheduler();
        // loadScheduler swallows its failures and leaves the pointer null, so it is tested again
        // before use.
        if (!scheduler_)
            return;
        // An exec is already running for a visible scheduler; it is raised, since a second exec
        // would nest inside the first.
        if (scheduler_->isVisible()) {
            scheduler_->raise();
            scheduler_->activateWindow();
            return;
        }
        // Clears only the minimised flag and keeps the rest of the window state, or the dialog
        // could run out of sight.
        scheduler_->setWindowState(scheduler_->windowState() & ~Qt::WindowMinimized);
        scheduler_->exec();
        // exec runs an event loop, in which unloadScheduler may have cleared the pointer, so it is
        // tested again. Ended in another way than by the user's close, the scheduler stays loaded
        // for next time.
        if (scheduler_ && scheduler_->closedByUser())
            unloadScheduler(); // its close button unloads it with its tray icon
    } catch (...) {
    }
}

void frmMain::mnuSrcatchPad_Click()
{
    frmScratchPad dlg(this);
    dlg.exec();
}

void frmMain::TipOfDay_Click()
{
    // Asking for the tip from the menu also switches it back on for the next start.
    SetTipsAtStartup(true);
    showTip();
}

void frmMain::mnuLockScreen_Click()
{
    frmLockScreen dlg(this);
    dlg.exec();
}

// ------------------------------------------------------------------ scheduler

void frmMain::loadScheduler()
{
    // At most one scheduler exists at a time; a second call keeps the loaded one.
    if (scheduler_)
        return;
    try {
        scheduler_ = new frmScheduler(lockMenu_, this);
        scheduler_->onShowRequested = [this] { mnuScheduler_Click(); };
    } catch (...) {
        scheduler_ = nullptr;
    }
}

void frmMain::unloadScheduler()
{
    if (!scheduler_)
        return;
    frmScheduler* s = scheduler_;
    // Cleared before hiding, because hiding ends a running exec: the code waiting on it in
    // mnuScheduler_Click then finds null and leaves the object alone.
    scheduler_ = nullptr;
    s->hide();
    // Deleted once control is back in the event loop: it may be in the
    // middle of its own timer or dialog.
    s->deleteLater();
}

// ------------------------------------------------------------------ MainWindowMenus

void frmMain::setMenuVisible(const QString& name, bool visible)
{
    if (QAction* a = entries_.value(name)) {
        a->setVisible(visible);
        // Hiding a menu puts its contents out of reach, so the enabled states have to be worked
        // out again.
        refreshMenuStates();
    }
}

bool frmMain::isMenuVisible(const QString& name) const
{
    const QAction* a = entries_.value(name);
    // Tells the entry's own flag only; a menu above it may be hidden all the same, which
    // isReachable takes into account.
    return a && a->isVisible();
}

void frmMain::showStatusPanel(int panel, const QString& text)
{
    // Panels are numbered from 1: panel 1 is panels_[0], and 0 or 5 falls outside the four and is
    // ignored.
    if (panel >= 1 && panel <= panels_.size())
        panels_[panel - 1]->setText(text);
}

QString frmMain::statusPanel(int panel) const
{
    return panel >= 1 && panel <= panels_.size() ? panels_[panel - 1]->text() : QString();
}

void frmMain::setTitle(const QString& t) { setWindowTitle(t); }
QString frmMain::title() const { return windowTitle(); }
void frmMain::setPeriodCaption(const QString& text) { CompName->setText(text); }

void frmMain::setBackgroundPicture(const QString& file)
{
    const QPixmap pm = Pictures::fromFile(file);
    // A picture that cannot be loaded leaves the present one in place.
    if (pm.isNull())
        return;
    picture_ = pm;
    customPicture_ = true;
    Image1->setPixmap(picture_);
}

void frmMain::showMainWindow()
{
    // Does nothing for a window already on screen, so a size the user gave it is kept.
    if (isVisible())
        return;
    if (QScreen* s = screen())
        setGeometry(s->availableGeometry()); // also where no window manager maximises
    showMaximized();
}

void frmMain::selectCompany() { mnuSelectCompany_Click(); }

SkinDefaults frmMain::skinDefaults() const
{
    SkinDefaults d;
    // The same grey as the palette set in the constructor: 0xE0E0E0 is 14737632 in decimal.
    d.formBackColor = 14737632;
    return d;
}

// ------------------------------------------------------------------ events

void frmMain::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // Show events come again after hiding or minimising, but the tip belongs to the first one
    // alone.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    // Once this window is on screen, or the tip would open beneath it.
    if (TipsAtStartup())
        QTimer::singleShot(0, this, [this] { showTip(); });
}

void frmMain::showTip()
{
    // A tip still open is shown again rather than doubled. A closed one deletes itself, so tip_
    // must be null by then for the next call to create a new window.
    if (!tip_) {
        tip_ = new frm_Tip(this);
        tip_->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Shown as the program starts: where the user went on to another
    // program meanwhile, the tip waits there and nothing is raised over it.
    if (KeyboardInAnotherProgram()) {
        ShowOfOwnAccord(tip_);
        return;
    }
    tip_->show();
    tip_->raise();
    // A question the user must answer first (the company list at start)
    // stays on top of the tip.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    } else {
        tip_->activateWindow();
    }
}

// Serves two registrations: on the strip, to keep the label at its size, and on the whole
// application, to catch F1. The strip's resizes arrive through both, which only sets the same
// geometry twice.
bool frmMain::eventFilter(QObject* o, QEvent* e)
{
    if (o == Picture1 && e->type() == QEvent::Resize) {
        lblMarquee->setGeometry(0, 0, Picture1->width(), Picture1->height());
    } else if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1 &&
               static_cast<QKeyEvent*>(e)->modifiers() == Qt::NoModifier && o->isWidgetType()) {
        // Reached only where no shortcut took the key: the help page for every window.
        OpenHelp();
        // Stops the key here: passed on, it would go up through the parent widgets, and each would
        // open the help again. F1 with Shift, Ctrl or Alt is left to the window that has it.
        return true;
    }
    return QMainWindow::eventFilter(o, e);
}

// Only OK counts as consent; any other answer keeps the program running.
bool frmMain::askExit()
{
    return Messages::show(kExitQuestion, MsgButtons::OkCancel, MsgIcon::None, kExitQuestionTitle) == MsgAnswer::Ok;
}

void frmMain::Exit_Click()
{
    if (askExit())
        ExitApplication();
}

void frmMain::closeEvent(QCloseEvent* e)
{
    // Refused before the question is asked, so the window is still there when the user decides to
    // stay.
    e->ignore(); // the program ends through ExitApplication, never by closing this window
    if (askExit())
        ExitApplication();
}

// ------------------------------------------------------------------ installation

void InstallMainWindow()
{
    QApplication::setWindowIcon(QIcon(Pictures::logo(64)));
    // Registers how the window is made without making it; the constructor runs when the factory is
    // called.
    SetMainWindowFactory([] { return new frmMain; });
}

} // namespace korvana
