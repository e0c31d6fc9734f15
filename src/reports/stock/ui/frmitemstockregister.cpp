/*
 * Lists one item's daily stock over a period and prints what was listed. Show checks the boxes,
 * has the register built into a work table shared with other reports, lists it in the grid and
 * keeps the request, the item's name and the build's stamp. Print works from those kept values and
 * not from the boxes, and the stamp tells it whether the work table still holds this register. A
 * Show that fails to read drops the request and the stamp, so Print then has nothing to work from.
 */
#include "frmitemstockregister.h"

#include "core/ui/skinui.h"
#include "entry/vouchers/ui/entrycontrols.h"
#include "platform/db/dataenvironment.h"
#include "platform/ui/acts.h"
#include "reports/ledgers/ui/analysiswidgets.h"
#include "reports/registers/registerprints.h"
#include "reports/stock/stockqueries.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace korvana {

frmItemStockRegister::frmItemStockRegister(QWidget* parent)
    : StockReportWindow(parent, "frmStockRegister", QStringLiteral("Stock Register"), "lvDetail")
{
    StockData();
    txtDateFrom = periodPicker("txtDateFrom", false);
    txtDateTo = periodPicker("txtDateTo", true);
    txtName = itemList("txtName");
    cmdShow = DeclareAct(EntryButton(QStringLiteral("&Show"), "cmdShow", this));
    cmdPreview->hide(); // the register prints through the report viewer
    // Column 0 is the day; the other columns are quantities, where a null shows as a blank cell
    // and not as 0.
    model_->setFormatter([](int column, const QVariant& v) {
        if (column == 0)
            return v.toDate().toString(QStringLiteral("dd-MMM-yy"));
        return v.isNull() ? QString() : QuantityText(v.toDouble());
    });

    auto* top = new QHBoxLayout;
    top->addWidget(Caption(this, "Label1", QStringLiteral("&Item"), txtName));
    top->addWidget(txtName, 2);
    top->addWidget(cmdShow);
    auto* second = new QHBoxLayout;
    second->addWidget(Caption(this, "Label2", QStringLiteral("&From"), txtDateFrom));
    second->addWidget(txtDateFrom);
    second->addWidget(Caption(this, "Label3", QStringLiteral("&To"), txtDateTo));
    second->addWidget(txtDateTo);
    second->addStretch();
    second->addWidget(cmdPrint);
    second->addWidget(cmdHelp);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(second);
    outer->addWidget(grid_, 1);
    setFixedSize(637, 471);
    SetTabOrder({txtName, cmdShow, txtDateFrom, txtDateTo, cmdPrint, cmdHelp, grid_});

    connect(cmdShow, &QPushButton::clicked, this, &frmItemStockRegister::cmdShow_Click);
    // Connected only after the boxes have their first values, so filling the item list and setting
    // the period above do not count as a change.
    connect(txtName, &QComboBox::currentIndexChanged, this, [this] { stale(); });
    connect(txtDateFrom, &QDateEdit::dateChanged, this, [this] { stale(); });
    connect(txtDateTo, &QDateEdit::dateChanged, this, [this] { stale(); });
    ApplySkin(this);
    txtName->setFocus();
}

void frmItemStockRegister::cmdShow_Click()
{
    // The period is checked before the item, so one click reports one problem at a time, and a
    // refused click leaves the earlier list and its print as they were.
    const auto period = periodIn(txtDateFrom, txtDateTo);
    if (!period)
        return;
    const auto item = itemIn(txtName, QStringLiteral("Select Item"));
    if (!item)
        return;
    const StockRegisterRequest request{*item, period->first, period->second};
    WorkTableRows built;
    try {
        built = BuildStockRegister(request);
    } catch (const DbError& e) {
        failed();
        shown_.reset();
        built_.reset();
        reportRows_ = 0;
        showFailure(QStringLiteral("The stock register could not be read"), e.text());
        return;
    }
    // On failure listRows has already emptied the grid, zeroed the row count and shown the cause;
    // only the kept run is left to drop.
    if (!listRows(StockRegisterRows(), QStringLiteral("The stock register"))) {
        shown_.reset();
        built_.reset();
        return;
    }
    showColumns({{"Date", 96}, {"Opening", 96, true}, {"Inward", 96, true}, {"Total", 96, true}, {"Outward", 96, true},
                 {"Closing", 96, true}});
    // The build's own row count replaces the one listRows took from the grid.
    reportRows_ = built.rows;
    shown_ = request;
    built_ = built.build;
    shownName_ = txtName->currentText();
    listed();
}

void frmItemStockRegister::showReport(bool)
{
    if (!shown_ || !built_)
        return;
    // Another report may have filled the work table since this Show: the
    // window builds its register again, so its print has rows of its own.
    if (!DataEnv().holds(*built_)) {
        // If the build fails, the assignment is not reached: built_ keeps its old stamp and the
        // next Print checks it again.
        try {
            built_ = BuildStockRegister(*shown_).build;
        } catch (const DbError& e) {
            showFailure(QStringLiteral("The stock register could not be read"), e.text());
            return;
        }
    }
    PrintStockRegister(shownName_, *built_);
}

void ShowItemStockRegister(QWidget* parent)
{
    frmItemStockRegister w(parent);
    w.exec();
}

} // namespace korvana
