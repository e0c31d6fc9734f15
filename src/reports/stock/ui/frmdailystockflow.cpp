/*
 * A window that lists one day's stock flow and prints what it listed. Show builds the work table
 * for the date, points the grid's model at it, and keeps the build's stamp and row count. Preview
 * and Print work from that stamp and not from the date box, so they follow the last successful
 * Show. Changing the date calls stale().
 */
#include "frmdailystockflow.h"

#include "core/appstate.h"
#include "core/ui/skinui.h"
#include "entry/vouchers/ui/entrycontrols.h"
#include "platform/db/dataenvironment.h"
#include "platform/ui/acts.h"
#include "reports/ledgers/ui/analysiswidgets.h"
#include "reports/stock/stockflow.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace korvana {

frmDailyStockFlow::frmDailyStockFlow(QWidget* parent)
    : StockReportWindow(parent, "frmDailyStockFlow", QStringLiteral("Daily Stock Flow"), "lvDetail")
{
    txtDateFrom = EntryDatePicker("txtDateFrom", this);
    // Without a valid start of the books no lower limit is set here.
    if (App().BooksFrom.isValid())
        txtDateFrom->setMinimumDate(App().BooksFrom);
    txtDateFrom->setDate(App().WorkingDate);
    cmdShow = DeclareAct(EntryButton(QStringLiteral("&Show"), "cmdShow", this));

    auto* top = new QHBoxLayout;
    top->addWidget(Caption(this, "Label1", QStringLiteral("&Date"), txtDateFrom));
    top->addWidget(txtDateFrom);
    top->addWidget(cmdShow);
    top->addStretch();
    for (QPushButton* b : {cmdPreview, cmdPrint, cmdHelp})
        top->addWidget(b);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(grid_, 1);
    setFixedSize(696, 449);
    SetTabOrder({txtDateFrom, cmdShow, cmdPreview, cmdPrint, cmdHelp, grid_});

    connect(cmdShow, &QPushButton::clicked, this, &frmDailyStockFlow::cmdShow_Click);
    // Connected after the first date is set, so filling the box does not call stale().
    connect(txtDateFrom, &QDateEdit::dateChanged, this, [this] { stale(); });
    ApplySkin(this);
    txtDateFrom->setFocus();
}

void frmDailyStockFlow::cmdShow_Click()
{
    const QDate date = txtDateFrom->date();
    WorkTableRows built;
    try {
        built = BuildStockFlow(date);
        if (built.rows == 0)
            return; // a day without stock lines: what was listed stays
        model_->setQuery(DataEnv().Connection1(), StockFlowListRows());
    } catch (const DbError& e) {
        // A failed build or query drops the stamp and the row count, so showReport has nothing
        // left to print.
        failed();
        built_.reset();
        reportRows_ = 0;
        showFailure(QStringLiteral("The stock flow could not be read"), e.text());
        return;
    }
    // Seven columns of 94 take 658 of the window's fixed width of 696.
    const int w = 94; // seven columns of one width, left-aligned
    showColumns({{"Name", w}, {"Inward Quantity", w}, {"Inward Amount", w}, {"Inward Tax", w}, {"Outward Quantity", w},
                 {"Outward Amount", w}, {"Outward Tax", w}});
    // Kept only once both the build and the query have succeeded, so the stamp belongs to the rows
    // in the grid.
    built_ = built.build;
    reportRows_ = built.rows;
    listed();
}

void frmDailyStockFlow::showReport(bool preview)
{
    // Only the rows this window listed, while the work table still holds them.
    if (built_)
        ShowStockFlowReport(*built_, preview, this);
}

void ShowDailyStockFlow(QWidget* parent)
{
    // The window lives on the stack; exec returns when it is closed.
    frmDailyStockFlow w(parent);
    w.exec();
}

} // namespace korvana
