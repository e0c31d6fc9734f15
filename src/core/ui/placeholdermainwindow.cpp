/*
 * Builds a main window with menus, a stretched background picture and status panels, and lets
 * other code steer it by names and numbers. The constructor registers menu entries in entries_
 * under their object names, and setMenuVisible, isMenuVisible and menuEntry look them up there.
 * The entries that open a window create it on the stack and run it modally, so it is gone when the
 * handler returns. Leaving by the menu or by the window's close button asks the same question
 * before ExitApplication.
 */
#include "placeholdermainwindow.h"

#include "core/startup.h"
#include "frm_date.h"
#include "frm_lockscreen.h"
#include "frm_login.h"
#include "frm_new_company.h"
#include "frm_select_company.h"
#include "pictures.h"
#include "platform/messages.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

namespace korvana {

PlaceholderMainWindow::PlaceholderMainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Korvana"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(pal);
    resize(1024, 700);

    QMenuBar* bar = menuBar();
    QMenu* company = bar->addMenu(QStringLiteral("&Company"));
    company->setObjectName(QStringLiteral("mnuCompany"));
    connect(entry(company, "mnuSelectCompany", "Select Company"), &QAction::triggered, this, [this] { selectCompany(); });
    connect(entry(company, "mnuModifyCompany", "Modify Company"), &QAction::triggered, this, [this] {
        frm_New_Company dlg(-1, this);
        dlg.exec();
    });
    company->addSeparator();
    QAction* date = entry(company, "CurrentDate", "Date");
    date->setShortcut(Qt::Key_F2);
    connect(date, &QAction::triggered, this, [this] {
        frm_Date dlg(this);
        dlg.exec();
    });
    QAction* period = entry(company, "period", "Period");
    period->setShortcut(Qt::Key_F3);
    connect(period, &QAction::triggered, this, [this] {
        frm_Period dlg(this);
        dlg.exec();
    });
    company->addSeparator();
    connect(entry(company, "changepass", "Change Password"), &QAction::triggered, this, [this] {
        frm_Access dlg(this);
        dlg.exec();
    });
    connect(entry(company, "mnuCLogin", "Change Master Password"), &QAction::triggered, this, [this] {
        frmCLogin dlg(100, this);
        dlg.showModal();
    });
    company->addSeparator();
    connect(entry(company, "Exit", "E&xit"), &QAction::triggered, this, [this] {
        // Calls ExitApplication directly; going through close() would reach closeEvent and ask a
        // second time.
        if (askExit())
            ExitApplication();
    });

    // The entries company loading shows and hides; their windows come with
    // the subsystems that own them.
    QMenu* master = bar->addMenu(QStringLiteral("&Master"));
    master->setObjectName(QStringLiteral("mnuMaster"));
    entry(master, "mnuItem", "&Item");
    entry(master, "mnuItemGroup", "Item Group");
    subMenu(master, "mnuBatch", "&Batch");
    entry(master, "mnuTax", "&Tax");
    entry(master, "mnuSaleType", "Sale Type");
    entry(master, "mnuPurchaseType", "Purchase Type");
    entry(master, "mnuForm", "Form Type");
    entry(master, "mnuVehicle", "Vehicle");
    QMenu* reports = bar->addMenu(QStringLiteral("&Reports"));
    reports->setObjectName(QStringLiteral("mnuReports"));
    subMenu(reports, "mnuStockReports", "Stock Reports");
    QMenu* finals = bar->addMenu(QStringLiteral("&Final Reports"));
    finals->setObjectName(QStringLiteral("mnuFinalReports"));
    // This entry and the next share a caption but not a name, so company loading can show or hide
    // one without the other.
    subMenu(finals, "mnuVATPunjab", "VAT Reports");
    subMenu(finals, "mnuVATRajasthan", "VAT Reports");
    entry(finals, "mnuDayBookKeyList", "Day Book Codes");

    // A disabled action placed straight in the menu bar serves as a line of text, filled by
    // setPeriodCaption. It is not in entries_, so setMenuVisible does not find it.
    CompName = bar->addAction(QString());
    CompName->setObjectName(QStringLiteral("CompName"));
    CompName->setEnabled(false);

    // The tray icon's pop-up menu; the menu bar never shows it.
    QMenu* lock = bar->addMenu(QStringLiteral("mnuMenuLock"));
    lock->setObjectName(QStringLiteral("mnuMenuLockScreen"));
    // Hiding a menu goes through its menuAction. The Lock entry inside keeps its own visible flag
    // and is still registered in entries_.
    lock->menuAction()->setVisible(false);
    connect(entry(lock, "mnuLockScreen", "Lock"), &QAction::triggered, this, [this] {
        frmLockScreen dlg(this);
        dlg.exec();
    });

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The picture is stretched to the label's size without keeping its proportions, so the 1024 x
    // 640 default also fills a larger window.
    Image1->setScaledContents(true);
    setCentralWidget(Image1);
    picture_ = Pictures::background(1024, 640);
    Image1->setPixmap(picture_);

    // The first panel has stretch 1 and takes the spare width; the other three have stretch 0. The
    // names count from 1, as the panel numbers of showStatusPanel do.
    for (int i = 0; i < 4; ++i) {
        auto* p = new QLabel(this);
        p->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        p->setMinimumWidth(i == 0 ? 400 : 133);
        statusBar()->addWidget(p, i == 0 ? 1 : 0);
        panels_ << p;
    }
}

// Adds an action and registers it under its name, which must be unique: a second insert with the
// same name would replace the first in entries_. Menus added straight to the bar do not pass
// through here and cannot be reached by setMenuVisible.
QAction* PlaceholderMainWindow::entry(QMenu* menu, const char* name, const char* caption)
{
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromLatin1(name));
    entries_.insert(a->objectName(), a);
    return a;
}

// Registers the submenu's action rather than the menu, because that action is what shows or hides
// the submenu in its parent. Menu and action carry the same object name.
QMenu* PlaceholderMainWindow::subMenu(QMenu* menu, const char* name, const char* caption)
{
    QMenu* m = menu->addMenu(QString::fromUtf8(caption));
    m->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    entries_.insert(m->objectName(), m->menuAction());
    return m;
}

void PlaceholderMainWindow::setMenuVisible(const QString& name, bool visible)
{
    // An unknown name yields a null pointer and is ignored.
    if (QAction* a = entries_.value(name))
        a->setVisible(visible);
}

bool PlaceholderMainWindow::isMenuVisible(const QString& name) const
{
    const QAction* a = entries_.value(name);
    // Reads the action's own flag, not whether its menu is open at the moment; an unknown name
    // counts as hidden.
    return a && a->isVisible();
}

void PlaceholderMainWindow::showStatusPanel(int panel, const QString& text)
{
    // Panels are numbered from 1, so panel 1 is panels_[0]; numbers such as 0 or 5 are ignored
    // here and read as empty text in statusPanel.
    if (panel >= 1 && panel <= panels_.size())
        panels_[panel - 1]->setText(text);
}

QString PlaceholderMainWindow::statusPanel(int panel) const
{
    return panel >= 1 && panel <= panels_.size() ? panels_[panel - 1]->text() : QString();
}

void PlaceholderMainWindow::setTitle(const QString& t) { setWindowTitle(t); }
QString PlaceholderMainWindow::title() const { return windowTitle(); }
void PlaceholderMainWindow::setPeriodCaption(const QString& text) { CompName->setText(text); }

void PlaceholderMainWindow::setBackgroundPicture(const QString& file)
{
    const QPixmap pm = Pictures::fromFile(file);
    // A file that is refused or cannot be decoded leaves the present background in place.
    if (pm.isNull())
        return;
    picture_ = pm;
    Image1->setPixmap(picture_);
}

void PlaceholderMainWindow::showMainWindow()
{
    // A window already on screen keeps the size and place the user gave it.
    if (isVisible())
        return;
    if (QScreen* s = screen())
        setGeometry(s->availableGeometry()); // also where no window manager maximises
    showMaximized();
}

void PlaceholderMainWindow::selectCompany()
{
    // The scheduler is unloaded before the list appears, whatever the user then does there. exec
    // returns once the list is closed, and its result is not read here.
    unloadScheduler();
    frm_Select_Company dlg(this);
    dlg.exec();
}

bool PlaceholderMainWindow::askExit()
{
    // An answer other than Ok counts as staying.
    return Messages::show(QStringLiteral("You Want to Exit?"), MsgButtons::OkCancel, MsgIcon::None, QStringLiteral("Exit...")) ==
           MsgAnswer::Ok;
}

void PlaceholderMainWindow::closeEvent(QCloseEvent* e)
{
    if (!askExit()) {
        // Without this Qt would go on to close the window although the user chose to stay.
        e->ignore();
        return;
    }
    ExitApplication();
    e->ignore(); // ExitApplication ends the program itself
}

} // namespace korvana
