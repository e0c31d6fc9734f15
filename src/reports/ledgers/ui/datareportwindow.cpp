/*
 * Gives report dialogs their common buttons, grid and run state. A subclass lays out the widgets,
 * fills model_ from its own query, then calls showColumns() and listed(). It calls stale() when
 * its inputs change and failed() when a run breaks. Both button clicks go through report(), which
 * checks run_ and the row count before handing over to the subclass's showReport().
 */
#include "datareportwindow.h"

#include "analysiswidgets.h"
#include "platform/db/pagedmodel.h"
#include "platform/ui/acts.h"
#include "shell/ui/frmtools.h"

#include <QPushButton>
#include <QTableView>

namespace korvana {

// The widgets are created here but put in no layout; the subclass must place them.
DataReportWindow::DataReportWindow(QWidget* parent, const char* formName, const QString& caption, const char* gridName)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QString::fromLatin1(formName));
    setWindowTitle(caption);
    cmdPreview = DeclareAct(
        AnalysisPictureButton(this, "cmdPreview", "LedgerDetail", QStringLiteral("Preview (Alt+V)"), Qt::Key_V));
    cmdPrint = DeclareAct(AnalysisPictureButton(this, "cmdPrint", "Print", QStringLiteral("Print (Alt+P)"), Qt::Key_P));
    cmdHelp = AnalysisPictureButton(this, "cmdHelp", "Help", QStringLiteral("Help (F1)"), Qt::Key_F1);
    model_ = new PagedTableModel(this);
    grid_ = ReportGrid(this, gridName, model_);
    connect(cmdPreview, &QPushButton::clicked, this, &DataReportWindow::cmdPreview_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &DataReportWindow::cmdPrint_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &DataReportWindow::cmdHelp_Click);
}

DataReportWindow::~DataReportWindow() = default;

void DataReportWindow::showColumns(std::initializer_list<Column> columns)
{
    // The index moves on in the width line, the last of the three, so title, alignment and width
    // reach the same column.
    int c = 0;
    for (const Column& col : columns) {
        model_->setColumnTitle(c, QString::fromLatin1(col.title));
        model_->setColumnAlignment(c, (col.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        grid_->setColumnWidth(c++, col.width);
    }
}

void DataReportWindow::listed()
{
    run_ = true;
    cmdPreview->setEnabled(true);
    cmdPrint->setEnabled(true);
}

void DataReportWindow::stale()
{
    // run_ and the listed rows stay as they are; listed() switches the buttons on again.
    cmdPreview->setEnabled(false);
    cmdPrint->setEnabled(false);
}

void DataReportWindow::failed()
{
    model_->clear();
    // With run_ false, report() returns at once even if a click handler is called from code.
    run_ = false;
    stale();
}

void DataReportWindow::report(bool preview)
{
    if (!run_)
        return; // nothing listed yet, or the last run failed
    if (rowsToReport() == 0) {
        SayOnMessageLine(QStringLiteral("No Data"));
        return;
    }
    showReport(preview);
}

int DataReportWindow::rowsToReport() const { return model_->rowCount(); }

void DataReportWindow::cmdPreview_Click() { report(true); }

void DataReportWindow::cmdPrint_Click() { report(false); }

void DataReportWindow::cmdHelp_Click() { OpenHelp(); }

} // namespace korvana
