#pragma once
// The small windows of the main window: the tip of the day (frm_Tip), the
// per-company scratch pad (frmScratchPad) and its print, the help window, the
// about box (frm_About) and the contact window (frmSupport).
#include <QDialog>
#include <QStringList>
#include <functional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPrinter;
class QPushButton;

namespace korvana {

// Prints `text` as plain lines on `printer` (a printer the print dialog
// chose, or a PDF file); false when the printer cannot be started, or its
// file is one the file gate refuses (nothing is written then).
bool PrintPlainText(const QString& text, QPrinter& printer);
// Asks for a printer with the print dialog and prints `text` on it; false
// when the dialog was cancelled, the file gate refused its file (said in
// its words) or printing failed.
bool PrintTextWithDialog(const QString& text, QWidget* parent);
// Tests: answer the print dialog with `r` (set up the printer, return true to
// print) instead of showing it; nullptr shows the dialog again.
void SetPrintDialogResponder(std::function<bool(QPrinter&)> r);

// Shows the help page in the program's help window (modal, over the window
// the user is in); says so, and returns false, when the page is missing.
bool OpenHelp();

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
