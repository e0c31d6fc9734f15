/*
 * Shows the window from which companies are opened, created, deleted and restored.
 * FillCompanyList() reads ListCompanies() into the visible list and into entries_, with fileIndex
 * linking a row to its entry; opening and deleting find their company through selectedEntry().
 * Creating, deleting and restoring fill the list again once done, while opening hides the window,
 * shows the main window and asks for the log-in. ActionButton draws the actions, its red and blue
 * managed partly by itself and partly by the window's event filter.
 */
#include "frm_select_company.h"

#include "core/appstate.h"
#include "core/companyload.h"
#include "core/mainwindowmenus.h"
#include "core/startup.h"
#include "filedialogs.h"
#include "frm_login.h"
#include "frm_new_company.h"
#include "platform/appfolder.h"
#include "platform/db/companyfilename.h"
#include "platform/db/dataenvironment.h"
#include "platform/messages.h"
#include "platform/ui/acts.h"
#include "skinui.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace korvana {

// ------------------------------------------------------------ action buttons

ActionButton::ActionButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(13.5);
    f.setBold(true);
    setFont(f);
    setFlat(true);
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; text-align: left; padding-left: 4px; }"
                                 "QPushButton:focus { border: 1px dotted #c00000; }"));
    setHot(false);
}

// Red needs either the mouse or the focus, so setHot(false) leaves a focused button red. The
// button handles the mouse entering but not leaving; frm_Select_Company::eventFilter() notices
// that and calls allBlue().
void ActionButton::setHot(bool hot)
{
    QPalette pal = palette();
    pal.setColor(QPalette::ButtonText, hot || hasFocus() ? Qt::red : Qt::blue);
    setPalette(pal);
}

void ActionButton::enterEvent(QEnterEvent* e)
{
    QPushButton::enterEvent(e);
    setHot(true);
}

void ActionButton::focusInEvent(QFocusEvent* e)
{
    QPushButton::focusInEvent(e);
    setHot(true);
}

void ActionButton::focusOutEvent(QFocusEvent* e)
{
    QPushButton::focusOutEvent(e);
    setHot(false);
}

// ------------------------------------------------------------ the window

frm_Select_Company::frm_Select_Company(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frm_Select_Company"));
    setWindowTitle(QStringLiteral("Tarkel Technologies"));
    setFixedSize(700, 340);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto* Label1 = new QLabel(QStringLiteral("Select your option:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    Label1->setFont(bold);
    QPalette blue = Label1->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    Label1->setPalette(blue);
    Label1->setGeometry(16, 12, 320, 26);

    txtName = new QListWidget(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setGeometry(16, 44, 320, 236);
    connect(txtName, &QListWidget::currentRowChanged, this, &frm_Select_Company::showSelectedFileName);
    connect(txtName, &QListWidget::itemDoubleClicked, this, [this] { OpenSelectedCompany(); });
    txtName->installEventFilter(this);

    lblFileName = new QLabel(this);
    lblFileName->setObjectName(QStringLiteral("lblFileName"));
    lblFileName->setGeometry(16, 288, 320, 22);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(352, 44, 332, 236);
    // Without mouse tracking Qt reports moves only while a mouse button is held down, and
    // eventFilter() would not notice the pointer leaving an action.
    Picture1->setMouseTracking(true);
    Picture1->installEventFilter(this);

    struct Act {
        const char* name;
        const char* text;
        void (frm_Select_Company::*slot)();
        bool blueFirst;
        bool writes = false; // deletes or restores a company's file (acts.h)
    };
    const Act acts[] = {
        {"lblCreateCompany", "&Create New Company", &frm_Select_Company::CreateNewCompany, true},
        {"lblOpenCompany", "&Open Selected Company", &frm_Select_Company::OpenSelectedCompany, false},
        {"lblDeleteCompany", "&Delete Selected Company", &frm_Select_Company::DeleteSelectedCompany, true, true},
        {"lblRestoreCompany", "&Restore Existing Company", &frm_Select_Company::RestoreExistingCompany, true, true},
        {"lblExit", "E&xit", &frm_Select_Company::ExitProgram, false},
    };
    // Each action is 32 high and starts 44 below the one before: 14, 58, 102, 146 and 190. The
    // last ends at 222, inside the 236 of Picture1, so a sixth would need a taller panel.
    int y = 14;
    for (const Act& a : acts) {
        auto* l = new ActionButton(QString::fromLatin1(a.text), Picture1);
        l->setObjectName(QString::fromLatin1(a.name));
        if (a.writes)
            DeclareAct(l);
        l->setGeometry(12, y, 316, 32);
        y += 44;
        // acts is gone once the constructor returns, while clicks come later, so the lambda keeps
        // copies instead of a reference to a.
        const auto slot = a.slot;
        const bool blueFirst = a.blueFirst;
        connect(l, &ActionButton::clicked, this, [this, l, slot, blueFirst] {
            if (blueFirst)
                l->setHot(false);
            (this->*slot)();
        });
        actions_ << l;
    }

    auto* cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->hide();
    cmdOK->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frm_Select_Company::OpenSelectedCompany);
    auto* cmdExit = new QPushButton(QStringLiteral("E&XIT"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->hide();
    cmdExit->setAutoDefault(false);
    connect(cmdExit, &QPushButton::clicked, this, &frm_Select_Company::ExitProgram);

    FillCompanyList();
}

void frm_Select_Company::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!painted_) {
        painted_ = true;
        PaintFormGradient(this, 0);
        PaintPictureGradient(Picture1, this);
    }
    txtName->setFocus();
}

// Empties entries_, so pointers taken from selectedEntry() before this call must not be used after
// it. The selection goes back to the first row, whichever was chosen before.
void frm_Select_Company::FillCompanyList()
{
    txtName->clear();
    entries_.clear();
    for (const CompanyListEntry& e : ListCompanies()) {
        auto* item = new QListWidgetItem(e.displayText(), txtName);
        item->setData(Qt::UserRole, e.fileIndex);
        if (!e.readable)
            item->setForeground(Qt::darkGray);
        entries_.insert(e.fileIndex, e);
    }
    if (txtName->count() > 0) {
        // entries_ has to be complete by now, because the change of row calls
        // showSelectedFileName(), which looks the row up there. The direct call below also covers
        // a row that did not change and sent no signal.
        txtName->setCurrentRow(0);
        showSelectedFileName();
    }
}

// Null when no row is current, as with an empty list, or when the row's index is not in entries_.
const CompanyListEntry* frm_Select_Company::selectedEntry() const
{
    const QListWidgetItem* item = txtName->currentItem();
    if (!item)
        return nullptr;
    auto it = entries_.constFind(item->data(Qt::UserRole).toInt());
    return it == entries_.constEnd() ? nullptr : &*it;
}

void frm_Select_Company::showSelectedFileName()
{
    if (const CompanyListEntry* e = selectedEntry())
        lblFileName->setText(QStringLiteral("Filename: ") + e->fileName);
}

void frm_Select_Company::allBlue()
{
    for (ActionButton* l : actions_)
        l->setHot(false);
}

// Enter in the list opens the company, and true stops the key there. A move over Picture1 beside
// the buttons means the pointer is on none of them, so the hover red goes.
bool frm_Select_Company::eventFilter(QObject* o, QEvent* e)
{
    if (o == txtName && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OpenSelectedCompany();
            return true;
        }
    } else if (o == Picture1 && e->type() == QEvent::MouseMove) {
        allBlue();
        Picture1->unsetCursor();
    }
    return QDialog::eventFilter(o, e);
}

// The company file is opened while this window is still visible, so a failure returns the user to
// a refreshed list. The log-in comes only after that, with the main window already shown.
void frm_Select_Company::OpenSelectedCompany()
{
    const QListWidgetItem* item = txtName->currentItem();
    const CompanyListEntry* entry = selectedEntry();
    if (!item || item->text().isEmpty() || !entry) {
        Messages::info(QStringLiteral("Select Company from the List"));
        txtName->setFocus();
        return;
    }
    if (!entry->readable) {
        Messages::error(entry->error);
        txtName->setFocus();
        return;
    }
    const QString fileName = entry->fileName;
    try {
        OpenCompany(fileName);
    } catch (const CompanyOpenError& e) {
        Messages::error(e.text());
        FillCompanyList();
        txtName->setFocus();
        return;
    }
    hide();
    MainWindow().showMainWindow();
    frmLogin login;
    if (!login.showModal()) {
        // QDialog's version is named because this class's reject() would ask the exit question
        // after the user has already left the log-in.
        QDialog::reject(); // the program is ending
        return;
    }
    // Under exec() the caller continues only after this function ends, so opened_, the result and
    // FinishCompanyOpening() are all done by then.
    opened_ = true;
    accept();
    FinishCompanyOpening();
}

void frm_Select_Company::CreateNewCompany()
{
    frm_New_Company dlg(0, this);
    dlg.exec();
    FillCompanyList();
    txtName->setFocus();
}

void frm_Select_Company::DeleteSelectedCompany()
{
    const CompanyListEntry* entry = selectedEntry();
    if (!Messages::askBeforeDestroying(NameTheCompany(QStringLiteral("You want to delete company?"), entry ? entry->displayText() : QString(),
                                      entry ? entry->fileName : QString())))
        return;
    // Looked up again because the question runs its own event loop, and the earlier pointer would
    // not survive a refill of the list during it.
    entry = selectedEntry();
    try {
        DeleteCompanyFile(entry ? entry->fileName : QString());
    } catch (const CompanyFileError& e) {
        Messages::error(e.text());
    }
    FillCompanyList();
}

// Checks the chosen file and asks about overwriting first; only then is the open company closed,
// if it is in the way, and the file restored.
void frm_Select_Company::RestoreExistingCompany()
{
    FileDialogRequest r;
    r.title = QStringLiteral("Restore");
    r.folder = AppFolder::backupDir();
    r.filter = QStringLiteral("*.sdb");
    r.defaultSuffix = QStringLiteral("sbk");
    const QString chosen = ChooseFile(r, this);
    if (chosen.isEmpty())
        return;
    RestoreSource source;
    try {
        source = CheckRestoreSource(chosen);
    } catch (const CompanyFileError& e) {
        Messages::error(e.text());
        return;
    }
    // Asked before anything closes: No leaves the open company as it was.
    if (source.targetExists && !Messages::askBeforeDestroying(QStringLiteral("Do you want to overwrite existing file?")))
        return;
    // The company open now is closed only to be replaced, as the user said.
    const Connection& open = DataEnv().Connection1();
    // With A open, restoring B leaves A open; restoring A closes it first, so that its file is not
    // replaced under a live connection.
    if (open.isOpen() && isSameFile(open.path(), AppFolder::companyPath(source.targetFile)))
        DataEnv().closeCompany();
    try {
        RestoreCompanyFile(chosen, source.targetFile);
    } catch (const std::exception& e) {
        Messages::error(QString::fromStdString(e.what()));
    }
    FillCompanyList();
}

void frm_Select_Company::reject()
{
    // Escape is easily pressed by mistake: it asks first. The Exit action,
    // chosen on purpose, does not.
    if (Messages::show(kExitQuestion, MsgButtons::OkCancel, MsgIcon::None, kExitQuestionTitle) == MsgAnswer::Ok)
        ExitProgram();
}

// Closes through QDialog::reject() by name; a plain reject() would come back to the exit question,
// and from Ok to this function again.
void frm_Select_Company::ExitProgram()
{
    EndProgram(0);
    QDialog::reject();
}

} // namespace korvana
