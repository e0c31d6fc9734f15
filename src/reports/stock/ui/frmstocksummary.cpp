/*
 * Shows the stock summary of an item group for a date or a period and previews it. Show gathers
 * the boxes into one request, BuildStockSummary works out the rows, the grid lists them from the
 * stock data's connection, and the result is kept for Preview. How a Show ends decides what is
 * kept: a refused box, a run left by the user or a failed build leaves the former list and result
 * alone, while rows that were built but cannot be listed clear both. The built rows live in a
 * recordset that is closed with the window.
 */
#include "frmstocksummary.h"
#include "platform/ui/acts.h"
#include "platform/ui/amountboxes.h"
#include "platform/messages.h"

#include "core/ui/skinui.h"
#include "entry/vouchers/ui/entrycontrols.h"
#include "entry/vouchers/ui/maskeddatebox.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/pagedmodel.h"
#include "reports/ledgers/ui/analysiswidgets.h"
#include "reports/stock/stockqueries.h"
#include "reports/stock/stocksummaryprint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace korvana {

frmStockSummary::frmStockSummary(QWidget* parent)
    : StockReportWindow(parent, "frmStockSummary", QStringLiteral("Stock Summary"), "lvDetail")
{
    StockData();
    txtGroup = new QComboBox(this);
    txtGroup->setObjectName(QStringLiteral("txtGroup"));
    txtGroup->setEditable(false);
    txtMax = new QLineEdit(this);
    txtMax->setObjectName(QStringLiteral("txtMax"));
    // Limits typing to a quantity; what is still no figure when Show is clicked is refused there
    // by RefuseBoxWithoutFigure.
    TakeFiguresOnly(txtMax, FigureKind::Quantity);
    txtDate = dateBox("txtDate");
    txtDateTo = dateBox("txtDateTo");
    cmdShow = DeclareAct(EntryButton(QStringLiteral("&Show"), "cmdShow", this));
    // The default button of the dialog, so Enter in a box runs Show.
    cmdShow->setDefault(true);
    chkShowNillItem = new QCheckBox(QStringLiteral("Show Nill Item"), this);
    chkShowNillItem->setObjectName(QStringLiteral("chkShowNillItem"));
    cmdPrint->hide(); // the summary prints from its preview
    lblHeading = new QLabel(QStringLiteral("Paticulars"), this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    QFont heading = lblHeading->font();
    heading.setPointSize(12);
    heading.setBold(true);
    lblHeading->setFont(heading);

    // Every value as plain text; a header click sorts by it, ascending.
    grid_->horizontalHeader()->setSectionsClickable(true);
    // The sort arrow stays hidden because sortBy sorts one way only.
    grid_->horizontalHeader()->setSortIndicatorShown(false);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmStockSummary::sortBy);

    auto* top = new QHBoxLayout;
    top->addWidget(Caption(this, "Label1", QStringLiteral("&Group"), txtGroup));
    top->addWidget(txtGroup, 2);
    top->addSpacing(8);
    top->addWidget(Caption(this, "Label2", QStringLiteral("Max Qty"), txtMax));
    top->addWidget(txtMax, 1);
    top->addSpacing(8);
    top->addWidget(Caption(this, "Label3", QStringLiteral("Date"), txtDate));
    top->addWidget(txtDate);
    top->addWidget(Caption(this, "Label4", QStringLiteral("----"), txtDateTo));
    top->addWidget(txtDateTo);
    auto* second = new QHBoxLayout;
    second->addWidget(lblHeading);
    second->addStretch();
    second->addWidget(chkShowNillItem);
    second->addSpacing(12);
    second->addWidget(cmdShow);
    for (QPushButton* b : {cmdPreview, cmdHelp})
        second->addWidget(b);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(second);
    outer->addWidget(grid_, 1);
    setFixedSize(794, 498);
    SetTabOrder({txtGroup, txtMax, txtDate, txtDateTo, cmdShow, chkShowNillItem, cmdPreview, cmdHelp, grid_});

    connect(cmdShow, &QPushButton::clicked, this, &frmStockSummary::cmdShow_Click);
    // A first date other than the one listed: Preview waits for the next Show.
    connect(txtDate, &QLineEdit::textEdited, this, [this] { stale(); });

    // Load: the groups, "<All>" chosen; the working date in both boxes.
    ApplySkin(this);
    txtGroup->addItem(kAllGroupsText);
    txtGroup->addItems(itemGroupNames());
    txtGroup->setCurrentIndex(0);
    txtGroup->setFocus();
}

frmStockSummary::~frmStockSummary()
{
    // The valuation's rows are of no use once the window is gone.
    StockData().rs(QStringLiteral("StockSummary")).Close();
}

void frmStockSummary::cmdShow_Click()
{
    // Runs before the dates are read and before anything is built, so a refusal here costs nothing
    // and changes nothing.
    if (RefuseBoxWithoutFigure(this, [](const QString& m) { Messages::show(m); }))
        return;
    // The dates are read one after the other: when the first box holds no date, its refusal and
    // the focus stand and the second box is not looked at.
    const std::optional<QDate> from = dateIn(txtDate);
    if (!from)
        return;
    const std::optional<QDate> to = dateIn(txtDateTo);
    if (!to)
        return;
    StockSummaryRequest request;
    request.from = *from;
    request.to = *to;
    // The group goes over as its text, the "<All>" entry included; telling that entry from a real
    // group is left to BuildStockSummary.
    request.group = txtGroup->currentText();
    request.showNil = chkShowNillItem->isChecked();
    request.maxText = txtMax->text();
    StockSummaryResult result;
    try {
        result = BuildStockSummary(request);
    } catch (const WorkLeft&) {
        return; // left by the user: the list and what Preview prints as they were
    }
    if (!result.ok) {
        // The list and what Preview prints stay those of the Show before.
        showFailure(QStringLiteral("The stock summary could not be read"), result.error);
        return;
    }
    // By now the new build has succeeded, so the earlier result can no longer stand for what the
    // data holds. If the listing fails, the grid, the result and the row count are cleared
    // together and Preview has nothing to show.
    try {
        model_->setQuery(StockData().Connection1(), StockSummaryListRows());
    } catch (const DbError& e) {
        failed();
        shown_.reset();
        reportRows_ = 0;
        showFailure(QStringLiteral("The stock summary could not be listed"), e.text());
        return;
    }
    showColumns({{"ID", 33}, {"Name", 267}, {"Qty In", 96, true}, {"Qty Out", 96, true}, {"Net Qty", 67, true},
                 {"Unit", 67}, {"Amount", 96, true}});
    shown_ = result;
    // The count is the builder's number of printed rows, not the grid's number of listed ones;
    // rowsToReport() returns it, so it decides whether Preview answers "No Data".
    reportRows_ = result.printed;
    listed();
}

void frmStockSummary::sortBy(int column)
{
    // Before the first good Show, or after a listing that failed, the model has no rows of this
    // window to sort.
    if (column <= 0 || !shown_)
        return; // the ID column keeps the order
    // The direction is fixed, so a second click on Name sorts by Name ascending again and does not
    // reverse the list.
    model_->sort(column, Qt::AscendingOrder);
}

void frmStockSummary::showReport(bool preview)
{
    if (shown_)
        ShowStockSummaryReport(*shown_, preview, this);
}

void ShowStockSummary(QWidget* parent)
{
    frmStockSummary w(parent);
    w.exec();
}

} // namespace korvana
