/*
 * Asks for a name and password at two levels, the master file and the open company, and lets the
 * current user change their own. The two log-in windows share a base that builds the controls,
 * fills in and stores remembered log-ins and handles Enter, while each supplies its own login()
 * and leave(). showModal() is the way in: when no log-in is needed it returns true without showing
 * the window. Leaving a log-in ends the program, except when the master window was opened to
 * change the password. The company log-in leaves its result in App().CurrentUserID, where -1 means
 * nobody.
 */
#include "frm_login.h"

#include "core/appstate.h"
#include "core/mainwindowmenus.h"
#include "core/startup.h"
#include "core/users.h"
#include "pictures.h"
#include "platform/db/connection.h"
#include "platform/messages.h"
#include "platform/ui/acts.h"
#include "skinui.h"
#include "core/ui/textlimit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace korvana {

// ------------------------------------------------------------ shared look

LoginWindowBase::LoginWindowBase(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // The window flags ask for a title bar but for no close button, which leaves the Exit button
    // as the visible way out.
    setWindowTitle(QStringLiteral("Login"));
    setModal(true);

    auto* side = new QLabel(this);
    side->setObjectName(QStringLiteral("Picture1"));
    side->setPixmap(Pictures::loginSide(96, 200));
    side->setFixedSize(96, 200);

    auto* lblUser = new QLabel(QStringLiteral("&User Name:"), this);
    auto* lblPass = new QLabel(QStringLiteral("&Password:"), this);
    txtUserName = new QLineEdit(this);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    LimitText(txtUserName), LimitText(txtPassword);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"
    QFont bold = txtUserName->font();
    bold.setBold(true);
    txtUserName->setFont(bold);
    txtPassword->setFont(bold);
    lblUser->setBuddy(txtUserName);
    lblPass->setBuddy(txtPassword);

    chkRememberUsername = new QCheckBox(QStringLiteral("Remember Me"), this);
    chkRememberUsername->setObjectName(QStringLiteral("chkRememberUsername"));
    chkSavePassword = new QCheckBox(QStringLiteral("Save Password"), this);
    chkSavePassword->setObjectName(QStringLiteral("chkSavePassword"));
    // toggled fires only on a change, so the state that matches an unticked "Remember Me" has to
    // be set by hand here.
    chkSavePassword->setEnabled(false);
    // Clearing "Remember Me" disables "Save Password" but keeps its tick.
    connect(chkRememberUsername, &QCheckBox::toggled, chkSavePassword, &QCheckBox::setEnabled);

    cmdOK = new QPushButton(QStringLiteral("&Login"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("E&xit"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // With neither button a default, Enter in a box is left to eventFilter(), which goes from the
    // name to the password before it logs in.
    for (QPushButton* b : {cmdOK, cmdCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // Calls through a lambda because login() and leave() are supplied by the derived windows.
    connect(cmdOK, &QPushButton::clicked, this, [this] { login(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { leave(); });

    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    QPalette red = lblMsg->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblMsg->setPalette(red);
    lblMsg->setWordWrap(true);

    auto* grid = new QGridLayout;
    grid->addWidget(lblUser, 0, 0);
    grid->addWidget(txtUserName, 0, 1);
    grid->addWidget(lblPass, 1, 0);
    grid->addWidget(txtPassword, 1, 1);
    auto* checks = new QHBoxLayout;
    checks->addWidget(chkRememberUsername);
    checks->addWidget(chkSavePassword);
    grid->addLayout(checks, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* right = new QVBoxLayout;
    right->addStretch();
    right->addLayout(grid);
    right->addLayout(buttons);
    right->addWidget(lblMsg);
    right->addStretch();
    auto* all = new QHBoxLayout(this);
    // No margin on the left, top and bottom: the 200 pixel high picture then fills the left edge
    // of the 200 pixel high window.
    all->setContentsMargins(0, 0, 12, 0);
    all->addWidget(side);
    all->addLayout(right);
    setFixedSize(420, 200);

    txtUserName->installEventFilter(this);
    txtPassword->installEventFilter(this);
}

// The section keeps log-ins apart: the master log-in has a fixed one, and each company uses its
// file name. Ticks are only ever set here, not cleared, so a box without a stored value stays as
// it was.
void LoginWindowBase::fillRemembered(const QString& section)
{
    lblMsg->clear();
    const RememberedLogin r = LoadRememberedLogin(section);
    // Ticking "Remember Me" also enables "Save Password" through the toggled connection. If only
    // the password was remembered, its box ends up ticked but disabled, the state that
    // rememberTyped() still honours.
    if (r.rememberName) {
        chkRememberUsername->setChecked(true);
        txtUserName->setText(r.userName);
    }
    if (r.rememberPassword) {
        chkSavePassword->setChecked(true);
        txtPassword->setText(r.password);
    }
}

void LoginWindowBase::rememberTyped(const QString& section)
{
    // Even a disabled "Save Password" that is ticked saves the password.
    SaveRememberedLogin(section, chkRememberUsername->isChecked(), txtUserName->text(), chkSavePassword->isChecked(),
                        txtPassword->text());
}

void LoginWindowBase::focusUserName()
{
    txtUserName->setFocus();
    txtUserName->selectAll();
}

// Common to both log-in windows after a failed check. What was typed stays in the boxes, so a
// small slip can be corrected.
void LoginWindowBase::refused()
{
    // The name is usually right and the password wrong: the password is
    // selected whenever the focus reaches it, so the next try replaces it.
    focusUserName();
    txtPassword->selectAll();
}

// Enter in the name box only moves on to the password; Enter in the password box logs in. The key
// is consumed in both cases, so the dialog does not act on it too.
bool LoginWindowBase::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (o == txtUserName) {
                // Typing then replaces the password, a refused one too.
                txtPassword->setFocus(Qt::TabFocusReason);
                txtPassword->selectAll();
            } else {
                login();
            }
            return true;
        }
    } else if (e->type() == QEvent::FocusIn && selectOnEntry_) {
        // The cast is unchecked: it relies on the filter being installed on line edits only, as
        // the constructor does.
        auto* box = static_cast<QLineEdit*>(o);
        // Selecting waits until the box has handled the focus event and any mouse click behind it,
        // which would otherwise clear the selection.
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    }
    return QDialog::eventFilter(o, e);
}

// ------------------------------------------------------------ master log-in

frmCLogin::frmCLogin(int flagUpdate, QWidget* parent) : LoginWindowBase(parent), FlagUpdate(flagUpdate)
{
    setObjectName(QStringLiteral("frmCLogin"));
    // The value 100 turns the window into the one that changes the master password; with any other
    // value it is a log-in.
    if (FlagUpdate == 100) {
        setWindowTitle(QStringLiteral("Change Master Password"));
        DeclareAct(cmdOK); // it stores the new password
    }
}

// Defined here, where MasterLogin is a complete type, as deleting it through the unique_ptr
// requires.
frmCLogin::~frmCLogin() = default;

// True means the caller may go on: the log-in is free, the check succeeded or the change was
// stored. False means the window was left or the master file could not be read.
bool frmCLogin::showModal()
{
    fillRemembered(kMasterLoginSection);
    try {
        master_ = std::make_unique<MasterLogin>();
        // The change window skips the test for a free log-in, since otherwise it could not be
        // opened while none is needed.
        if (FlagUpdate != 100 && master_->isFree()) {
            master_.reset();
            return true;
        }
    } catch (const DbError& e) {
        // Without the master file nobody can be let in.
        Messages::error(QStringLiteral("The master file cannot be read: %1").arg(e.text()));
        master_.reset();
        // Only a log-in ends the program, with code 1; a failed change just returns to the program
        // as it was. EndProgram() itself returns, so the false below is still needed to stop the
        // caller.
        if (FlagUpdate != 100)
            EndProgram(1);
        return false;
    }
    const bool ok = exec() == QDialog::Accepted;
    master_.reset(); // the master file is open only while the window is
    return ok;
}

// Runs only while exec() shows the window, so master_ is set: showModal() creates it before and
// releases it after.
void frmCLogin::login()
{
    rememberTyped(kMasterLoginSection);
    try {
        if (FlagUpdate == 100) {
            // change() checks and stores in one call and answers with the text of what is wrong;
            // an empty text means the change was made.
            const QString error = master_->change(txtUserName->text(), txtPassword->text());
            if (!error.isEmpty()) {
                Messages::info(error);
                txtUserName->setFocus();
                return;
            }
            accept();
            return;
        }
        if (master_->check(txtUserName->text(), txtPassword->text())) {
            accept();
            return;
        }
    } catch (const DbError& e) {
        // The check gave no answer, so this does not count as a wrong password: the window stays
        // as it is for another try.
        Messages::error(e.text());
        return;
    }
    Messages::show(kInvalidLoginMessage, MsgButtons::Ok, MsgIcon::None, QStringLiteral("Login"));
    refused();
}

void frmCLogin::leave()
{
    if (FlagUpdate == 100) {
        QDialog::reject();
        return;
    }
    // EndProgram() only asks the event loops to end and then returns, so the window is rejected as
    // well, and showModal() gives false to its caller.
    EndProgram(0);
    QDialog::reject();
}

// ------------------------------------------------------------ company log-in

frmLogin::frmLogin(QWidget* parent) : LoginWindowBase(parent)
{
    setObjectName(QStringLiteral("frmLogin"));
    // Switches on the focus branch of the base's eventFilter(): a box's whole text is selected
    // whenever it gets the focus.
    selectOnEntry_ = true;
}

bool frmLogin::showModal()
{
    AppState& s = App();
    fillRemembered(s.CompanyFileName);
    // Cleared first, so that the text shown below can only come from this check. When a log-in is
    // simply required, the message label stays empty.
    UserErrorText().clear();
    if (IsLoginFree()) {
        // Without a log-in the program runs as user 1.
        s.CurrentUserID = 1;
        return true;
    }
    // A failed check asks for the log-in and says why.
    lblMsg->setText(UserErrorText());
    return exec() == QDialog::Accepted;
}

void frmLogin::login()
{
    AppState& s = App();
    // Uses the same section as fillRemembered() in showModal(), so each company file brings back
    // its own name and password.
    rememberTyped(s.CompanyFileName);
    s.CurrentUserID = CheckUserLogin(txtUserName->text(), txtPassword->text());
    // The result is already in the application state at this point, so after a refusal nobody is
    // the current user until a later try succeeds.
    if (s.CurrentUserID == -1) {
        lblMsg->setText(kInvalidLoginMessage);
        refused();
        return;
    }
    // Comes after the user is known and before the window closes, so a refused log-in never loads
    // the scheduler.
    MainWindow().loadScheduler();
    accept();
}

void frmLogin::leave()
{
    // Takes back any user set earlier, so none is current while the program winds down.
    App().CurrentUserID = -1;
    EndProgram(0);
    QDialog::reject();
}

// ------------------------------------------------------------ change own log-in

frm_Access::frm_Access(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frm_Access"));
    setWindowTitle(QStringLiteral("Change Password"));
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(2);
    auto* heading = new QLabel(QStringLiteral("Change Name / Password"), frame);
    heading->setObjectName(QStringLiteral("Label1"));
    QFont hf = heading->font();
    hf.setBold(true);
    hf.setPointSizeF(hf.pointSizeF() * 1.3);
    heading->setFont(hf);
    QPalette blue = heading->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 200));
    heading->setPalette(blue);

    txtName = new QLineEdit(frame);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtPassword = new QLineEdit(frame);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    LimitText(txtName), LimitText(txtPassword);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"
    auto* lblName = new QLabel(QStringLiteral("&Name"), frame);
    lblName->setBuddy(txtName);
    auto* lblPass = new QLabel(QStringLiteral("&Password"), frame);
    lblPass->setBuddy(txtPassword);
    // Unlike the log-in windows, the buttons here keep QDialog's auto-default. SAVE is created
    // before E&XIT and so comes first in the focus order, and Enter in either box presses it.
    auto* cmdOK = DeclareAct(new QPushButton(QStringLiteral("&SAVE"), frame));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    auto* cmdExit = new QPushButton(QStringLiteral("E&XIT"), frame);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    connect(cmdOK, &QPushButton::clicked, this, &frm_Access::save);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout(frame);
    grid->addWidget(heading, 0, 0, 1, 2, Qt::AlignHCenter);
    grid->addWidget(lblName, 1, 0);
    grid->addWidget(txtName, 1, 1);
    grid->addWidget(lblPass, 2, 0);
    grid->addWidget(txtPassword, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdExit);
    grid->addLayout(buttons, 3, 0, 1, 2);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    setFixedSize(320, 150);
    ApplySkin(this);
}

// Changes the name and the password together, for the user in App().CurrentUserID. Both boxes
// start empty, so the present name is not offered and has to be typed again to be kept.
void frm_Access::save()
{
    if (SetUserCredentials(App().CurrentUserID, txtName->text(), txtPassword->text())) {
        MainWindow().setStatusPanel(1, QStringLiteral("UserID/Password Changed"));
        accept();
        return;
    }
    // The window stays open on failure, and the reason appears in the main window's status panel,
    // where success is reported too.
    MainWindow().setStatusPanel(1, UserErrorText());
}

} // namespace korvana
