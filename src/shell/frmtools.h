#pragma once
// The small windows of the main window: the tip of the day (frm_Tip), the
// per-company scratch pad (frmScratchPad), the about box (frm_About) and the
// contact window (frmSupport).
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace korvana {

class frm_Tip : public QDialog {
    Q_OBJECT
public:
    // Loads at once: with the tip switch off it closes itself (see isDismissed).
    explicit frm_Tip(QWidget* parent = nullptr);

    bool LoadTips(const QString& sFile);
    void DisplayCurrentTip();
    void cmdNextTip_Click();
    // True when loading found the tip switch off and the window closed itself.
    bool isDismissed() const { return dismissed_; }
    const QStringList& tips() const { return tips_; }
    int currentTip() const { return currentTip_; }

private:
    void pickTip();

    QStringList tips_;
    int currentTip_ = 0; // position from 1
    bool dismissed_ = false;
    QLabel* lblTipText;
    QCheckBox* chkLoadTipsAtStartup;
    QPushButton* cmdNextTip;
    QPushButton* cmdOK;
};

class frmScratchPad : public QDialog {
    Q_OBJECT
public:
    explicit frmScratchPad(QWidget* parent = nullptr);
    // Prints the selected text, or the whole text when nothing is selected.
    void cmdPrint_Click();

protected:
    void done(int r) override; // saves the text whenever the window closes

private:
    QPlainTextEdit* Text1;
    QPushButton* cmdPrint;
    QPushButton* cmdExit;
    bool saved_ = false;
};

// The help page, shown in a window of the program's own, so that F1 works
// on a machine with no web browser. Links to the web open in the desktop's
// browser where there is one. Escape closes it.
class frmHelp : public QDialog {
    Q_OBJECT
public:
    frmHelp(const QString& file, QWidget* parent = nullptr);
};

class frm_About : public QDialog {
    Q_OBJECT
public:
    explicit frm_About(QWidget* parent = nullptr);
};

class frmSupport : public QDialog {
    Q_OBJECT
public:
    explicit frmSupport(QWidget* parent = nullptr);
    void Init();
};

} // namespace korvana
