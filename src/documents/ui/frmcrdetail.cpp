/*
 * Lists the customer requests of a period and opens one of them for change. Show first fills the
 * report rows for the two dates and then points the paged model at them, and Modify reads the
 * row's TID through the same model to call ShowCustomerRequest(). Both buttons work on model_, so
 * Modify has nothing to act on until Show has run, and it runs Show again afterwards.
 */
#include "frmcrdetail.h"

#include "core/appstate.h"
#include "core/converters.h"
#include "core/dates.h"
#include "documents/repairforms.h"
#include "documents/repairlists.h"
#include "entry/vouchers/ui/entrycontrols.h"
#include "frmcr.h"
#include "masters/inventory/ui/dialoghelpers.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/pagedmodel.h"
#include "platform/ui/acts.h"
#include "repairwidgets.h"
#include "shell/ui/listviews.h"
#include "shell/ui/toolbaricons.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace korvana {

frmCRDetail::frmCRDetail(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmCRDetail"));
    setWindowTitle(QStringLiteral("CR Detail"));

    txtDateFrom = EntryDatePicker("txtDateFrom", this);
    txtDateTo = EntryDatePicker("txtDateTo", this);
    cmdShow = DeclareAct(EntryButton(QStringLiteral("&Show"), "cmdShow", this));
    cmdModify = PictureButton(this, "cmdModify", QStringLiteral("Modify"), 24, QSize(34, 30), QStringLiteral("Modify (Alt+M)"),
                              QKeySequence(Qt::ALT | Qt::Key_M));
    model_ = new PagedTableModel(this);
    // Dates are shown in the short form; other values become text through NullToText().
    model_->setFormatter([](int, const QVariant& v) -> QString {
        return v.typeId() == QMetaType::QDate ? Dates::formatShort(v.toDate()) : NullToText(v);
    });
    lvDetail = NewReportView(this, "lvDetail", model_);

    auto* top = new QHBoxLayout;
    top->addWidget(RepairLabel(QStringLiteral("&From"), txtDateFrom, this));
    top->addWidget(txtDateFrom);
    top->addSpacing(10);
    top->addWidget(RepairLabel(QStringLiteral("&To"), txtDateTo, this));
    top->addWidget(txtDateTo);
    top->addWidget(cmdShow);
    top->addStretch();
    top->addWidget(cmdModify);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(lvDetail, 1);
    setTabOrder(txtDateFrom, txtDateTo);
    setTabOrder(txtDateTo, cmdShow);
    setTabOrder(cmdShow, lvDetail);
    setTabOrder(lvDetail, cmdModify);

    connect(cmdShow, &QPushButton::clicked, this, &frmCRDetail::cmdShow_Click);
    connect(cmdModify, &QPushButton::clicked, this, &frmCRDetail::cmdModify_Click);

    // Load: the period; the list stays empty until Show.
    txtDateFrom->setDate(App().PeriodFrom);
    txtDateTo->setDate(App().PeriodTo);
    setFixedSize(760, 460);
    txtDateFrom->setFocus();
}

void frmCRDetail::cmdShow_Click()
{
    try {
        // The query below takes no dates, so the period reaches the list only through this fill,
        // which must come first.
        FillCRDetailReport(txtDateFrom->date(), txtDateTo->date());
        model_->setQuery(DataEnv().Connection1(), CRDetailRows());
    } catch (const DbError& e) {
        // An earlier result is dropped, so rows of another period don't stay in the list after a
        // failure.
        model_->clear();
        Messages::error(e.text());
        return;
    }
    SetListedColumns(lvDetail, model_,
                     {{"Date", "Date", 80},
                      {"ID", "ID", 50},
                      {"Name", "Name", 170},
                      {"DescSrNo", "Desc/SrNo", 170},
                      {"Problem", "Problem", 160},
                      {"Charges", "Charges", 80, true}});
}

void frmCRDetail::cmdModify_Click()
{
    const QModelIndex at = lvDetail->currentIndex();
    // Modify needs a row that is both current and selected; with an empty list it does nothing.
    if (model_->rowCount() == 0 || !at.isValid() || !lvDetail->selectionModel()->isSelected(at))
        return;
    if (!Messages::askBeforeDestroying(kModifyRequestQuestion))
        return;
    // A line row opens the request it belongs to, as its request row does.
    ShowCustomerRequest(this, true, model_->value(at.row(), u"TID").toInt());
    // Lists again whether or not the request was saved, since ShowCustomerRequest() doesn't report
    // it.
    cmdShow_Click();
}

void ShowCRDetail(QWidget* parent) { ShowModal<frmCRDetail>(parent); }

} // namespace korvana
