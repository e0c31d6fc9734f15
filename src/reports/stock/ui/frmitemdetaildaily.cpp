/*
 * A window that lists one item's goods out and in for each day of a period and prints them. Show
 * checks the period, then the item, wraps the daily query so that only three columns are listed,
 * and stores the item and heading in shown_ once the rows are up. A change of item or date calls
 * stale(); printing takes its item and period from shown_ and not from the controls.
 */
#include "frmitemdetaildaily.h"

#include "core/ui/skinui.h"
#include "entry/vouchers/ui/entrycontrols.h"
#include "platform/db/dataenvironment.h"
#include "platform/ui/acts.h"
#include "reports/ledgers/ui/analysiswidgets.h"
#include "reports/stock/stockqueries.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace korvana {

frmItemDetailDaily::frmItemDetailDaily(QWidget* parent)
    : StockReportWindow(parent, "frmItemDetailDaily", QStringLiteral("Daily Summary"), "DataGrid1")
{
    StockData();
    RegisterItemReportCommands();
    txtDateFrom = periodPicker("txtDateFrom", false);
    txtDateTo = periodPicker("txtDateTo", true);
    txtName = itemList("txtName");
    cmdShow = DeclareAct(EntryButton(QStringLiteral("&Show"), "cmdShow", this));
    // Only dates need a format of their own here; the other values are shown as their plain text.
    model_->setFormatter([](int, const QVariant& v) {
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(QStringLiteral("d-MMM-yyyy"));
        return v.toString();
    });

    auto* top = new QHBoxLayout;
    top->addWidget(Caption(this, "Label1", QStringLiteral("&Item"), txtName));
    top->addWidget(txtName, 1);
    top->addWidget(cmdShow);
    auto* second = new QHBoxLayout;
    second->addWidget(Caption(this, "Label2", QStringLiteral("&From"), txtDateFrom));
    second->addWidget(txtDateFrom);
    second->addWidget(Caption(this, "Label3", QStringLiteral("&To"), txtDateTo));
    second->addWidget(txtDateTo);
    second->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    for (QPushButton* b : {cmdPreview, cmdPrint, cmdHelp})
        bottom->addWidget(b);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(second);
    outer->addWidget(grid_, 1);
    outer->addLayout(bottom);
    setFixedSize(444, 454);
    SetTabOrder({txtName, cmdShow, txtDateFrom, txtDateTo, grid_, cmdPreview, cmdPrint, cmdHelp});

    connect(cmdShow, &QPushButton::clicked, this, &frmItemDetailDaily::cmdShow_Click);
    // Connected after the controls are filled, so setting up the window does not call stale().
    connect(txtName, &QComboBox::currentIndexChanged, this, [this] { stale(); });
    connect(txtDateFrom, &QDateEdit::dateChanged, this, [this] { stale(); });
    connect(txtDateTo, &QDateEdit::dateChanged, this, [this] { stale(); });
    ApplySkin(this);
    txtName->setFocus();
}

void frmItemDetailDaily::cmdShow_Click()
{
    const auto period = periodIn(txtDateFrom, txtDateTo);
    if (!period)
        return;
    const auto item = itemIn(txtName, QStringLiteral("Select Item"));
    if (!item)
        return;
    // Taken from the controls before the query runs, but stored in shown_ only after it succeeds.
    // The heading's last two texts stay empty, as this window shows no opening or closing stock.
    const Shown s{*item, {txtName->currentText(), period->first, period->second, {}, {}}};
    PagedQuerySpec rows = ItemDailyRows(s.itemNo, period->first, period->second);
    // Date, Outward, Inward listed; the bare quantities read for the print's sums.
    rows.sql = QStringLiteral("SELECT Date1, USALE, UPURCHASE, Sale, Purchase FROM (%1)").arg(rows.sql);
    // These two are read with each row but kept out of the grid, which leaves the three columns
    // named in showColumns below. The names must match those in the SELECT above.
    rows.hidden = {QStringLiteral("Sale"), QStringLiteral("Purchase")};
    // If the rows cannot be listed, the former heading is dropped, so that a report is not printed
    // for a listing that failed.
    if (!listRows(rows, QStringLiteral("The daily summary"))) {
        shown_.reset();
        return;
    }
    // The captions go by position: Date1, USALE as Outward, UPURCHASE as Inward. A change in the
    // SELECT's order must be made here too.
    showColumns({{"Date", 110}, {"Outward", 130, true}, {"Inward", 130, true}});
    shown_ = s;
    listed();
}

void frmItemDetailDaily::showReport(bool preview)
{
    // Nothing has been listed while shown_ is empty, so the call then does nothing.
    if (shown_)
        ShowItemDetailDailyReport(shown_->itemNo, shown_->heading, preview, this);
}

void ShowItemDetailDaily(QWidget* parent)
{
    frmItemDetailDaily w(parent);
    w.exec();
}

} // namespace korvana
