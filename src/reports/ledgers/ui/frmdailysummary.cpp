/*
 * Builds the quantities per day and item for a range of days and shows them in the grid inherited
 * from DataReportWindow. One class serves both books: book_ decides the captions, the way dates
 * are written, a column heading and how a reversed range is reported. OK validates, builds, points
 * model_ at the result and ends with listed(); an edited date calls stale() and a database error
 * calls failed(). Preview and print go through showReport(), which uses the same row query as the
 * grid.
 */
#include "frmdailysummary.h"

#include "analysiswidgets.h"
#include "core/converters.h"
#include "core/dates.h"
#include "core/ui/skinui.h"
#include "core/workingdate.h"
#include "entry/vouchers/ui/entrycontrols.h"
#include "entry/vouchers/ui/frmgroupentry.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/pagedmodel.h"
#include "platform/messages.h"
#include "platform/ui/acts.h"
#include "reports/ledgers/analysisprints.h"
#include "reports/ledgers/analyses.h"
#include "platform/ui/datetyping.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace korvana {

frmDailySummary::frmDailySummary(BillBook book, QWidget* parent)
    : DataReportWindow(parent, book == BillBook::Sale ? "frmSaleDaily" : "frmPurchaseDaily",
                       book == BillBook::Sale ? QStringLiteral("Daily Sale") : QStringLiteral("Purchase"), "DataGrid1"),
      book_(book)
{
    const bool sale = book == BillBook::Sale;
    const DateRangeBoxes dates = PeriodBoxes(this);
    txtDateFrom = dates.txtDateFrom;
    RefusesItsOwnRangeOrder(this); // a To before its From, in its own words as the range is taken
    txtDateTo = dates.txtDateTo;
    cmdOK = DeclareAct(EntryButton(QStringLiteral("&OK"), "cmdOK", this));
    // The day as the window writes it: a short date on the sale window, the
    // month's name on the purchase window.
    model_->setFormatter([sale](int column, const QVariant& v) -> QString {
        if (column == 0 && v.typeId() == QMetaType::QDate)
            return sale ? Dates::formatShort(v.toDate()) : Dates::formatDdMonthYyyy(v.toDate());
        return NullToText(v);
    });

    auto* top = new QHBoxLayout;
    top->addWidget(dates.Label2);
    top->addWidget(txtDateFrom);
    top->addSpacing(10);
    top->addWidget(dates.Label3);
    top->addWidget(txtDateTo);
    top->addWidget(cmdOK);
    top->addSpacing(12);
    for (QPushButton* b : {cmdPreview, cmdPrint, cmdHelp})
        top->addWidget(b);
    top->addStretch();
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(grid_, 1);
    // Wide enough for both dates whole beside the buttons with their keys.
    setFixedSize(640, 460);
    SetTabOrder({txtDateFrom, txtDateTo, cmdOK, cmdPreview, cmdPrint, cmdHelp, grid_});

    connect(cmdOK, &QPushButton::clicked, this, &frmDailySummary::cmdOK_Click);
    for (MaskedDateBox* box : {txtDateFrom, txtDateTo})
        connect(box, &QLineEdit::textEdited, this, [this] { stale(); });

    // Load: the period in the boxes; no run yet.
    ApplySkin(this);
    txtDateFrom->setFocus();
}

frmDailySummary::~frmDailySummary() = default;

void frmDailySummary::cmdOK_Click()
{
    if (!IsDateInPeriod(txtDateTo->text()) || !IsDateInPeriod(txtDateFrom->text())) {
        Messages::show(WithReason(kEnterValidDateMessage, WhyNotInPeriod(txtDateFrom->text(), txtDateTo->text())), MsgButtons::Ok);
        return;
    }
    const QDate from = *Dates::parseDate(txtDateFrom->text());
    const QDate to = *Dates::parseDate(txtDateTo->text());
    // Equal days pass, so a range from the 5th to the 5th lists that one day.
    if (to < from) {
        if (book_ == BillBook::Sale)
            Messages::show(kCheckDateMessage, MsgButtons::Ok);
        else
            SayOnMessageLine(kCheckDateMessage);
        return;
    }
    try {
        // The build has to come before setQuery: DailySummaryRows() is given neither book nor
        // days, so these reach the grid only through what the build wrote. If the build throws,
        // built_ keeps the stamp of the run before.
        built_ = BuildDailySummary(book_, from, to).build;
        model_->setQuery(DataEnv().Connection1(), DailySummaryRows());
    } catch (const WorkLeft&) {
        return; // left by the user: the list and its print as they were
    } catch (const DbError& e) {
        failed();
        Messages::error(QStringLiteral("The summary could not be read:\n%1").arg(e.text()));
        return;
    }
    showColumns({{"Date", 130}, {book_ == BillBook::Sale ? "Name" : "Item", 260}, {"Quantity", 100, true}});
    listed();
}

void frmDailySummary::showReport(bool preview)
{
    // The report gets the row query and not the grid's contents, along with the stamp of the build
    // those rows came from.
    ShowDailySummaryReport(book_, DailySummaryRows(), built_, preview, this);
}

void ShowDailySummary(BillBook book, QWidget* parent)
{
    frmDailySummary w(book, parent);
    w.exec();
}

} // namespace korvana
