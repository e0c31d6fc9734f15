#pragma once
// The log-in windows: frmCLogin (the master log-in, and with FlagUpdate = 100
// the change of the master log-in), frmLogin (the company log-in) and
// frm_Access (the change of the logged-in company user's name and password).
#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvana {

class MasterLogin;

// The look and keys both log-in windows share.
class LoginWindowBase : public QDialog {
    Q_OBJECT
protected:
    explicit LoginWindowBase(QWidget* parent);
    void fillRemembered(const QString& section);
    void rememberTyped(const QString& section);
    void focusUserName();
    // After a refused log-in: the user name, then a password typed afresh.
    void refused();
    virtual void login() = 0;
    virtual void leave() = 0;
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override { leave(); }

    QLineEdit* txtUserName;
    QLineEdit* txtPassword;
    QCheckBox* chkRememberUsername;
    QCheckBox* chkSavePassword;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QLabel* lblMsg;
    bool selectOnEntry_ = false;
};

class frmCLogin : public LoginWindowBase {
    Q_OBJECT
public:
    // 100 changes the master log-in; any other value logs the user in.
    explicit frmCLogin(int flagUpdate = 0, QWidget* parent = nullptr);
    ~frmCLogin() override;
    // Shows the window modally unless no master log-in is set up (log-in
    // mode). True when the user got through (or changed the log-in); false
    // when the window was left (in log-in mode the program then ends).
    bool showModal();

protected:
    void login() override;
    void leave() override;

private:
    int FlagUpdate;
    std::unique_ptr<MasterLogin> master_;
};

class frmLogin : public LoginWindowBase {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);
    // Skips itself (CurrentUserID = 1) when the company needs no log-in, else
    // shows modally. True once a user is logged in; false when the window was
    // left (CurrentUserID = -1 and the program ends).
    bool showModal();

protected:
    void login() override;
    void leave() override;
};

class frm_Access : public QDialog {
    Q_OBJECT
public:
    explicit frm_Access(QWidget* parent = nullptr);

private:
    void save();
    QLineEdit* txtName;
    QLineEdit* txtPassword;
};

} // namespace korvana
