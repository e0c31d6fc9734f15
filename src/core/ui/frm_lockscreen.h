#pragma once
// The screen lock: a window over the whole screen that only the open
// company's unlock key closes.
#include <QDialog>

class QLabel;
class QLineEdit;

namespace korvana {

class frmLockScreen : public QDialog {
    Q_OBJECT
public:
    explicit frmLockScreen(QWidget* parent = nullptr);

protected:
    void reject() override {} // no way out but the key
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void unlock();
    QLabel* Image1;
    QLineEdit* txtPassword;
    bool unlocked_ = false;
};

} // namespace korvana
