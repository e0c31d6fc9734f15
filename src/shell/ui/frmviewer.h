#pragma once
// The report viewer: shows an open, filled report on a print preview, with
// paging, zoom, printing and PDF export on its toolbar, and the menu
// "Options": "Printer Setup", "Report Configuration" (the layout manager,
// then the saved layout applied) and "Reset Report Configuration".
// Its title names the report. Every button shows its key on its face.
// By keys: Alt+O or F10 opens the menu; Ctrl+P prints, Ctrl+E (or Ctrl+S)
// exports a PDF, Esc closes;
// Page Up / Page Down, Ctrl+Home / Ctrl+End turn the pages; + and - zoom,
// Ctrl+0 shows the page at its own size.
// Print routines hand it a report as: ReportName, m_Report, then exec().
#include <QDialog>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QToolBar;

namespace korvana {

class Report;
class ReportPreview;

class frmViewer : public QDialog {
    Q_OBJECT
public:
    explicit frmViewer(QWidget* parent = nullptr);
    ~frmViewer() override;

    // The report's file name without folder ("TrialBalance.rpt"): the first
    // part of every saved layout key of the report.
    QString ReportName;
    // The open report; dropped when the window closes.
    std::shared_ptr<Report> m_Report;

    void mnuPrinterSetup_Click();
    void mnuReportConfig_Click();
    void mnuResetConfig_Click();

    ReportPreview* CRViewer1 = nullptr;
    // Preview renderings made so far (each refresh makes one).
    int renderCount() const { return renders_; }

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void Form_Load();
    void refresh();
    void updatePageLabel();
    void printReport();
    void exportPdf();

    bool loaded_ = false;
    int renders_ = 0;
    QMenuBar* menuBar_ = nullptr;
    QMenu* mnuOptions = nullptr;
    QAction* mnuPrinterSetup = nullptr;
    QAction* mnuReportConfig = nullptr;
    QAction* mnuResetConfig = nullptr;
    QToolBar* toolBar_ = nullptr;
    QLabel* lblPage_ = nullptr;
};

// The viewer's title: the title of the window the report was asked from
// and the report's file name ("Trial Balance - TrialBalance.rpt"); either
// alone where the other is missing (a print from the main window).
QString ViewerTitle(const QString& reportName, const QWidget* caller);

// Makes frmViewer the window every previewing print routine shows.
void InstallReportViewer();

} // namespace korvana
