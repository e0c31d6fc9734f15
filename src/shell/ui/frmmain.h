#pragma once
// The program's main window: every menu, the toolbar, the marquee strip, the
// background picture and the status bar; the company maintenance commands;
// the reminder scheduler with its tray icon; the small tools. Windows of later
// subsystems are opened through their attached openers; the menus are built
// from the window catalogue (core/windowcatalogue.h). An entry whose window
// has no opener yet is disabled, and so is an entry that has no command at all.
#include "core/mainwindowmenus.h"
#include "core/windowcatalogue.h"

#include <QHash>
#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class QAction;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;

namespace korvana {

class frmScheduler;
class frm_Tip;

// The key of the toolbar's New Ledger, which no menu entry repeats.
inline const QKeySequence kNewLedgerKey{Qt::CTRL | Qt::Key_N};

class frmMain : public QMainWindow, public MainWindowMenus {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // ---- MainWindowMenus
    void setMenuVisible(const QString& name, bool visible) override;
    bool isMenuVisible(const QString& name) const override;
    void showStatusPanel(int panel, const QString& text) override;
    QString statusPanel(int panel) const override;
    void setTitle(const QString& title) override;
    QString title() const override;
    void setPeriodCaption(const QString& text) override;
    void setBackgroundPicture(const QString& file) override;
    void showMainWindow() override;
    void selectCompany() override;
    void loadScheduler() override;
    void unloadScheduler() override;
    SkinDefaults skinDefaults() const override;

    // ---- operations other windows call
    void mnuSelectCompany_Click();
    void Journal_Click();
    void Payment_Click();
    void Reciept_Click();
    void Sale_Click();
    void Purchase_Click();
    // The company maintenance commands.
    void mnuBackup_Click();
    void mnuRestore_Click();
    void mnuDeleteCompany_Click();
    void mnuDeleteData_Click();
    void mnuCreateNewCompanyFromThisCompany_Click();
    // The Tools and Help entries of this subsystem.
    void mnuScheduler_Click();
    void mnuSrcatchPad_Click();
    void TipOfDay_Click();
    void mnuLockScreen_Click();
    // A toolbar button by its key; a key not in the table does nothing.
    void tlBar_ButtonClick(const QString& key);
    // Asks "You Want to Exit?"; OK ends the program through ExitApplication.
    void Exit_Click();
    // One tick of the marquee timer.
    void TimerMarquee_Timer();
    // One tick of the file check's timer: tells the user, once, that the
    // whole file's check of the open company found it damaged.
    void TimerFileCheck_Timer();
    // Enables each entry whose window can be opened and which can be reached;
    // the features dialog calls it after it changes settings.
    void refreshMenuStates();

    // ---- for tests and for the windows that write here
    QAction* menuEntry(const QString& name) const { return entries_.value(name); }
    QMenu* menu(const QString& name) const;
    QToolBar* toolBar() const { return tlBar; }
    QLabel* marqueeLabel() const { return lblMarquee; }
    int marqueePosition() const { return marqueePos_; }
    frmScheduler* scheduler() const { return scheduler_; }
    frm_Tip* tipWindow() const;
    // The window a menu entry opens and what it sets on it; empty for entries
    // of this window's own.
    struct Target {
        std::optional<Window> window;
        QVariant arg;
    };
    Target targetOf(const QString& entryName) const;
    // True when the entry runs one of this window's own commands.
    bool hasCommand(const QString& entryName) const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct Entry {
        std::function<Target()> target; // a window of a later subsystem
        std::function<void()> own;      // a command of this window
        bool acts = false;              // the command stores, deletes or restores (acts.h)
        bool popupOnly = false;         // the tray's lock menu: reachable without the menu bar
    };
    struct Command {
        Command() = default;
        template <class Run> Command(Run r, bool writes = false) : run(std::move(r)), acts(writes) {}
        std::function<void()> run;
        bool acts = false; // it writes the books or files of them (acts.h)
    };

    void buildMenus();
    void BuildToolbar();
    // This window's own commands by the name of their menu entry.
    QHash<QString, Command> ownCommands();
    QAction* addEntry(QMenu* m, const QString& name, const QString& caption, Entry e, int key);
    void trigger(const QString& name);
    void openTarget(const Target& t);
    static bool canOpen(const Target& t);
    bool isReachable(const QAction* a) const;
    bool askExit();
    void applyMarqueeColours();
    // Shows the tip of the day above this window.
    void showTip();
    void resetCompanyMenus();
    static Target voucher(int vType);
    enum class BackupResult { Made, Cancelled, Failed };
    BackupResult backupCompany();
    // `question` naming the open company and its file.
    QString aboutOpenCompany(const QString& question) const;

    QHash<QString, QAction*> entries_;
    QHash<const QAction*, Entry> actions_;
    QHash<QString, QMenu*> menus_;
    QToolBar* tlBar = nullptr;
    QHash<QString, QAction*> buttons_;
    QWidget* Picture1 = nullptr;
    QLabel* lblMarquee = nullptr;
    QLabel* Image1 = nullptr;
    QPixmap picture_;
    bool customPicture_ = false;
    QList<QLabel*> panels_;
    QAction* CompName = nullptr;
    QMenu* lockMenu_ = nullptr;
    QAction* toolsLock_ = nullptr;
    QTimer* TimerMarquee = nullptr;
    QTimer* TimerFileCheck = nullptr;
    int marqueePos_ = 0;
    std::pair<std::int32_t, std::int32_t> marqueeColours_{-1, -1};
    frmScheduler* scheduler_ = nullptr;
    QPointer<frm_Tip> tip_;
    bool shownOnce_ = false;
};

// Makes frmMain the program's main window (start-up's window factory).
void InstallMainWindow();

} // namespace korvana
