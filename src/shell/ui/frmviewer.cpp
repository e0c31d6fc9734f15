/*
 * Shows a report in a window with a menu, a toolbar and a page preview, and lets the user print
 * it, export it or change its paper and layout. InstallReportViewer registers a callback that
 * makes a viewer, gives it the report and its name, and runs it modally. The first show event
 * loads the report into the preview, so both must be set before the window is shown. Commands that
 * change the report end in refresh(), which renders again and updates the page label. Failures of
 * these steps go through guarded(), which turns them into messages, and done() lets go of the
 * report.
 */
#include "frmviewer.h"

#include "frmreportmanager.h"
#include "core/ui/filedialogs.h"
#include "platform/ui/acts.h"
#include "shell/reportconfig.h"
#include "platform/db/connection.h"
#include "platform/messages.h"
#include "printing/printframe.h"
#include "printing/report.h"
#include "printing/ui/reportpreview.h"

#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <QLabel>
#include <QMenuBar>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

namespace korvana {

namespace {
// Runs a step of the viewer; a failure is shown, the viewer stays open. A
// report's own failure is said in `said` ("%1": its words).
template <typename F> void guarded(F&& f, const QString& said = QStringLiteral("The report cannot be shown: %1."))
{
    // Exceptions other than the three kinds caught here pass on to the caller. The default
    // sentence supplies the full stop after "%1", so a report error "no data" reads "The report
    // cannot be shown: no data."; exportPdf gives a sentence without one.
    try {
        f();
    } catch (const WorkLeft&) {
        // A print or an export the user left: nothing was written, nothing to tell.
    } catch (const ReportError& e) {
        Messages::error(said.arg(e.text()));
    } catch (const DbError& e) {
        Messages::error(e.text());
    }
}

int paperCodeOf(QPageSize::PageSizeId id)
{
    // The reverse of the choice in mnuPrinterSetup_Click; a size added to one has to be added to
    // the other. -1 means the size has no code here, and the caller then stores its measurements
    // as custom paper.
    switch (id) {
    case QPageSize::A4: return 9;
    case QPageSize::Letter: return 1;
    case QPageSize::Legal: return 5;
    case QPageSize::A3: return 8;
    case QPageSize::A5: return 11;
    default: return -1;
    }
}
} // namespace

QString ViewerTitle(const QString& reportName, const QWidget* caller)
{
    // The window the print was asked from says what the report is to its
    // user ("Trial Balance"); the file names the layout it was made with.
    const QWidget* window = caller ? caller->window() : nullptr;
    // A title is taken from dialogs alone: for another kind of window, or no caller at all, the
    // cast gives null and `from` stays empty.
    const QString from = qobject_cast<const QDialog*>(window) ? window->windowTitle().trimmed() : QString();
    // With one part missing the other stands alone, without the dash. "Trial Balance" and "tb.rpt"
    // give "Trial Balance - tb.rpt"; with no dialog title the result is "tb.rpt".
    if (from.isEmpty() || reportName.isEmpty())
        return from.isEmpty() ? reportName : from;
    return QStringLiteral("%1 - %2").arg(from, reportName);
}

frmViewer::frmViewer(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmViewer"));
    setWindowTitle(QString());
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    // Where no window manager honours the maximised state, the page still
    // opens at the size of the screen rather than as a strip.
    if (const QScreen* s = screen())
        resize(s->availableGeometry().size());
    // The maximised flag is added to the current state, so that other state bits are kept.
    setWindowState(windowState() | Qt::WindowMaximized);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    menuBar_ = new QMenuBar(this);
    // Keeps the bar inside this window on desktops that would move it to a menu bar of their own.
    menuBar_->setNativeMenuBar(false);
    // The menu opens by Alt+O, or by F10 as a menu bar does; each entry by its underlined letter.
    mnuOptions = menuBar_->addMenu(QStringLiteral("&Options"));
    mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
    mnuPrinterSetup = mnuOptions->addAction(QStringLiteral("&Printer Setup"));
    mnuPrinterSetup->setObjectName(QStringLiteral("mnuPrinterSetup"));
    mnuReportConfig = mnuOptions->addAction(QStringLiteral("&Report Configuration"));
    mnuReportConfig->setObjectName(QStringLiteral("mnuReportConfig"));
    mnuResetConfig = mnuOptions->addAction(QStringLiteral("Re&set Report Configuration"));
    mnuResetConfig->setObjectName(QStringLiteral("mnuResetConfig"));
    layout->setMenuBar(menuBar_);
    // The action is in no menu, so addAction() below is what ties its F10 shortcut to the window.
    auto* menuKey = new QAction(this);
    menuKey->setObjectName(QStringLiteral("actMenuBar"));
    menuKey->setShortcut(QKeySequence(Qt::Key_F10));
    menuKey->setShortcutContext(Qt::WindowShortcut);
    addAction(menuKey);
    connect(menuKey, &QAction::triggered, this, [this] { menuBar_->setActiveAction(mnuOptions->menuAction()); });
    connect(mnuPrinterSetup, &QAction::triggered, this, [this] { mnuPrinterSetup_Click(); });
    connect(mnuReportConfig, &QAction::triggered, this, [this] { mnuReportConfig_Click(); });
    DeclareAct(mnuResetConfig, this, [this] { mnuResetConfig_Click(); });

    CRViewer1 = new ReportPreview(this);
    CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
    // Pages are counted while the report is already on screen, so the label has to follow the
    // preview's own signal as well as the page buttons.
    connect(CRViewer1, &ReportPreview::previewChanged, this, [this] { updatePageLabel(); });
    // This failure arrives by signal and not as an exception out of a guarded() step, so it gets
    // its message here.
    connect(CRViewer1, &ReportPreview::countFailed, this,
            [](const QString& why) { Messages::error(QStringLiteral("The report cannot be shown: %1.").arg(why)); });

    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName(QStringLiteral("tlbViewer"));
    // Every button shows its key on its face and names it in its tool tip;
    // the keys work wherever the focus stands in the viewer.
    // `acts`: it prints or exports (acts.h).
    auto add = [this](const char* name, const QString& text, const QString& tip, const QList<QKeySequence>& keys,
                      auto slot, bool acts = false) {
        QAction* a = toolBar_->addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        // The first key of the list is the one shown; the others work without being named. Export
        // PDF reads "Export PDF  Ctrl+E" although Ctrl+S does the same.
        if (!keys.isEmpty()) {
            const QString key = keys.first().toString(QKeySequence::NativeText);
            a->setIconText(QStringLiteral("%1  %2").arg(text, key));
            a->setToolTip(QStringLiteral("%1 (%2)").arg(tip, key));
        } else {
            a->setToolTip(tip);
        }
        // The slot is handed over in one branch or the other, not in both, so that one press runs
        // it once.
        if (acts)
            DeclareAct(a, this, slot);
        else
            connect(a, &QAction::triggered, this, slot);
        return a;
    };
    using K = QKeySequence;
    add("actPrint", QStringLiteral("Print"), QStringLiteral("Print"), {K(Qt::CTRL | Qt::Key_P)},
        [this] { printReport(); }, true);
    add("actExportPdf", QStringLiteral("Export PDF"), QStringLiteral("Export PDF"),
        {K(Qt::CTRL | Qt::Key_E), K(Qt::CTRL | Qt::Key_S)}, [this] { exportPdf(); }, true);
    // Beside them, not at the far end: on a narrow screen the end of the bar
    // goes behind its overflow button.
    add("actClose", QStringLiteral("Close"), QStringLiteral("Close"), {K(Qt::Key_Escape)}, [this] { reject(); });
    toolBar_->addSeparator();
    add("actFirstPage", QStringLiteral("|<"), QStringLiteral("First Page"), {K(Qt::CTRL | Qt::Key_Home)},
        [this] { CRViewer1->setCurrentPage(1); updatePageLabel(); });
    add("actPreviousPage", QStringLiteral("<"), QStringLiteral("Previous Page"), {K(Qt::Key_PageUp)}, [this] {
        // Held at page 1, so that Page Up on the first page stays there.
        CRViewer1->setCurrentPage(std::max(1, CRViewer1->currentPage() - 1));
        updatePageLabel();
    });
    add("actNextPage", QStringLiteral(">"), QStringLiteral("Next Page"), {K(Qt::Key_PageDown)}, [this] {
        CRViewer1->setCurrentPage(CRViewer1->currentPage() + 1);
        updatePageLabel();
    });
    // On a long report the last page may not be known yet; the label then says that the viewer is
    // on its way there.
    add("actLastPage", QStringLiteral(">|"), QStringLiteral("Last Page"), {K(Qt::CTRL | Qt::Key_End)},
        [this] { CRViewer1->goToLastPage(); updatePageLabel(); });
    lblPage_ = new QLabel(toolBar_);
    lblPage_->setObjectName(QStringLiteral("lblPage"));
    lblPage_->setContentsMargins(8, 0, 8, 0);
    toolBar_->addWidget(lblPage_);
    toolBar_->addSeparator();
    // The equals key is listed because on many keyboards plus is the shifted equals sign; zooming
    // in then needs no Shift.
    add("actZoomIn", QStringLiteral("Zoom In"), QStringLiteral("Zoom In"),
        {K(Qt::Key_Plus), K(Qt::Key_Equal), K(Qt::CTRL | Qt::Key_Plus), K(Qt::CTRL | Qt::Key_Equal)},
        [this] { CRViewer1->zoomIn(); });
    add("actZoomOut", QStringLiteral("Zoom Out"), QStringLiteral("Zoom Out"), {K(Qt::Key_Minus), K(Qt::CTRL | Qt::Key_Minus)},
        [this] { CRViewer1->zoomOut(); });
    add("actZoom100", QStringLiteral("100%"), QStringLiteral("Actual Size"), {K(Qt::CTRL | Qt::Key_0)},
        [this] { CRViewer1->setZoomFactor(1.0); });
    // With an empty key list add() leaves the button's text as it is and sets the tool tip without
    // a key.
    add("actFitWidth", QStringLiteral("Page Width"), QStringLiteral("Page Width"), {},
        [this] { CRViewer1->fitToWidth(); });

    layout->addWidget(toolBar_);
    layout->addWidget(CRViewer1, 1);
}

frmViewer::~frmViewer() = default;

void frmViewer::showEvent(QShowEvent* e)
{
    // A window can be shown more than once, but the report is loaded the first time only. The flag
    // is set before the load, so that a show event arriving during Form_Load does not start a
    // second one.
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
    QDialog::showEvent(e);
}

void frmViewer::Form_Load()
{
    setWindowIcon(QApplication::windowIcon());
    setWindowTitle(ViewerTitle(ReportName, parentWidget()));
    // Override cursors are stacked, so this call needs exactly one restoreOverrideCursor().
    // refresh() catches the expected failures itself, and the restore is still reached after them.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The report belongs to the caller as well and may have been used before, so its saved data is
    // dropped before the preview takes it.
    if (m_Report)
        m_Report->DiscardSavedData();
    CRViewer1->setReport(m_Report);
    refresh();
    QApplication::restoreOverrideCursor();
    // Set once the pages have been rendered: the report opens at actual size, at its top left
    // corner, with the keyboard on the preview.
    CRViewer1->setZoomFactor(1.0);
    CRViewer1->verticalScrollBar()->setValue(CRViewer1->verticalScrollBar()->minimum());
    CRViewer1->horizontalScrollBar()->setValue(CRViewer1->horizontalScrollBar()->minimum());
    CRViewer1->setFocus();
}

void frmViewer::done(int r)
{
    // The preview gives up the report before this window drops its own reference. From then on
    // m_Report is null, and the print, export and setup commands return at once.
    CRViewer1->setReport(nullptr);
    m_Report.reset(); // the caller keeps its own reference
    QDialog::done(r);
}

void frmViewer::refresh()
{
    // Counts attempts: it goes up even when the update below fails. The failure is caught by
    // guarded(), so the label is brought up to date in either case.
    ++renders_;
    guarded([&] { CRViewer1->updatePreview(); });
    updatePageLabel();
}

void frmViewer::updatePageLabel()
{
    const ReportPreview& v = *CRViewer1;
    // The count can lag behind the page on screen, so the larger of the two is shown: page 3 with
    // two pages counted reads "Page 3 of 3". While counting goes on it reads, for example, "Page 3
    // of 12+, counting the pages".
    QString text = QStringLiteral("Page %1 of %2").arg(v.currentPage()).arg(std::max(v.pageCount(), v.currentPage()));
    // A long report is counted while it is shown: the count so far, and what it is waited for.
    if (v.counting())
        text += v.goingToLastPage() ? QStringLiteral("+, going to the last page") : QStringLiteral("+, counting the pages");
    lblPage_->setText(text);
}

void frmViewer::printReport()
{
    if (!m_Report)
        return;
    // The pages the preview has counted are the print dialog's to offer.
    guarded([&] { m_Report->PrintOutWithDialog(this, CRViewer1->countedPages()); });
}

void frmViewer::exportPdf()
{
    if (!m_Report)
        return;
    QString base = ReportName;
    // Takes the report's extension off in upper or lower case, so that "tb.RPT" is offered as
    // "tb.pdf" and not as "tb.RPT.pdf".
    if (base.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive))
        base.chop(4);
    // A name typed without an extension is saved as a PDF all the same.
    const QString path = ChooseFile({QStringLiteral("Export PDF"), base + QStringLiteral(".pdf"),
                                     QStringLiteral("PDF files (*.pdf)"), QStringLiteral("pdf"), true},
                                    this);
    // An empty path means that no file was chosen, and nothing is exported.
    if (path.isEmpty())
        return;
    // The file gate's words end a sentence of their own.
    guarded([&] { m_Report->ExportPdf(path, CRViewer1->countedPages()); }, QStringLiteral("The report was not exported: %1"));
}

void frmViewer::mnuPrinterSetup_Click()
{
    if (!m_Report)
        return;
    QPrinter printer(QPrinter::HighResolution);
    // Without a stored name the printer object keeps the one it starts with.
    if (!m_Report->printerName.isEmpty())
        printer.setPrinterName(m_Report->printerName);
    const int code = m_Report->PaperSize();
    // 2 stands for landscape and 1 for portrait, as in the setter further down.
    const bool landscape = m_Report->PaperOrientation() == 2;
    // Report measurements are in twentieths of a point, hence the division by 20. The page size
    // has to be given upright, as the layout below turns it, so a landscape report has its sides
    // swapped: 16840 wide and 11900 high becomes 595 x 842 points. A code outside the list opens
    // the dialog with A4.
    const QPageSize size = m_Report->hasCustomPaper()
                               ? QPageSize(QSizeF(landscape ? m_Report->pageHeight() : m_Report->pageWidth(),
                                                  landscape ? m_Report->pageWidth() : m_Report->pageHeight()) / 20.0,
                                           QPageSize::Point, QStringLiteral("Custom"))
                               : QPageSize(code == 1    ? QPageSize::Letter
                                           : code == 5  ? QPageSize::Legal
                                           : code == 8  ? QPageSize::A3
                                           : code == 11 ? QPageSize::A5
                                                        : QPageSize::A4);
    printer.setPageLayout(QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
    QPageSetupDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("dlgPrinterSetup"));
    // A cancelled dialog leaves the report as it was; the preview is still rendered again below.
    if (dialog.exec() == QDialog::Accepted) {
        guarded([&] {
            const QPageLayout chosen = printer.pageLayout();
            m_Report->setPaperOrientation(chosen.orientation() == QPageLayout::Landscape ? 2 : 1);
            const int chosenCode = paperCodeOf(chosen.pageSize().id());
            if (chosenCode > 0) {
                m_Report->setPaperSize(chosenCode);
            } else {
                // A size without a code goes back in the report's own unit: 500 x 700 points is
                // stored as 10000 x 14000.
                const QSizeF pt = chosen.pageSize().size(QPageSize::Point);
                m_Report->setCustomPaper(qRound(pt.width() * 20), qRound(pt.height() * 20));
            }
            // The name is kept for a real printer alone; with output to a file the report keeps
            // the printer it had.
            if (printer.outputFormat() == QPrinter::NativeFormat)
                m_Report->printerName = printer.printerName();
        });
    }
    refresh();
}

void frmViewer::mnuReportConfig_Click()
{
    if (!m_Report)
        return;
    guarded([&] {
        frmReportManager manager(this);
        // The name and the report must be set before exec(). `Rpt` is a plain pointer that does
        // not own the report; m_Report holds on to it while the manager is open.
        manager.m_Report = ReportName;
        manager.Rpt = m_Report.get();
        manager.exec();
        // Runs however the manager was closed, since the result of exec() is not looked at. The
        // layout has to be applied before the refresh() below for the preview to show it.
        ApplyReportLayout(ReportName, *m_Report);
    });
    refresh();
}

void frmViewer::mnuResetConfig_Click()
{
    // Works by the report's name alone, so it needs no report loaded. The open preview is not
    // drawn again here, which is why the message asks the user to open the report anew.
    guarded([&] { ResetReportLayout(ReportName); });
    Messages::show(QStringLiteral("Please close the report and open again."), MsgButtons::Ok);
}

void InstallReportViewer()
{
    SetReportPreviewer([](const std::shared_ptr<Report>& report, const QString& name) {
        // The active window becomes the parent, and from it ViewerTitle takes the first part of
        // the title. The viewer lives on the stack: exec() blocks until it is closed, so the
        // preview call returns after the user has left it.
        frmViewer viewer(QApplication::activeWindow());
        viewer.ReportName = name;
        viewer.m_Report = report;
        viewer.exec();
    });
}

} // namespace korvana
