/*
 * Sets the status of one request line after another, and lists the lines that stand in a chosen
 * status. Both windows fill their status box through FillCRStatusChoices(), so ChosenId() gives
 * back a status code in each. Update Status sends its boxes to SaveCRStatusForm() and acts on the
 * outcome, while the detail window puts a query for the chosen code behind its paged model. The
 * two windows share no data in memory.
 */
#include "frmcrstatus.h"

#include "core/appstate.h"
#include "documents/repairlists.h"
#include "entry/vouchers/ui/entrycontrols.h"
#include "masters/inventory/ui/dialoghelpers.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/pagedmodel.h"
#include "platform/ui/acts.h"
#include "repairwidgets.h"
#include "shell/ui/listviews.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace korvana {

namespace {
constexpr auto kFlags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

// The entries follow the order of kCRLineStatusCodes, so index 0 is its first code. Each name is
// paired with its code, which ChosenId() reads back.
void FillCRStatusChoices(QComboBox* txtStatus)
{
    std::vector<NamedId> choices;
    for (std::int32_t code : kCRLineStatusCodes)
        choices.push_back({CRLineStatusName(code), code});
    FillRepairList(txtStatus, choices);
}

// ---------------------------------------------------------------- Update Status

frmCRStatusUpdate::frmCRStatusUpdate(QWidget* parent) : QDialog(parent, kFlags)
{
    setObjectName(QStringLiteral("frmCRStatusUpdate"));
    setWindowTitle(QStringLiteral("Update Status"));

    txtDate = EntryDatePicker("txtDate", this);
    txtItemIDNo = new QLineEdit(this);
    txtItemIDNo->setObjectName(QStringLiteral("txtItemIDNo"));
    txtStatus = RepairList("txtStatus", this);
    txtDesc = RepairTextBox("txtDesc", int(kRepairTextWidth), this);
    txtDesc->setFixedHeight(70);
    cmdSave = DeclareAct(EntryButton(QStringLiteral("&Save"), "cmdSave", this));

    auto* fields = new QGridLayout(this);
    fields->addWidget(RepairLabel(QStringLiteral("Date"), txtDate, this), 0, 0);
    fields->addWidget(txtDate, 0, 1);
    fields->addWidget(RepairLabel(QStringLiteral("ID No"), txtItemIDNo, this), 1, 0);
    fields->addWidget(txtItemIDNo, 1, 1);
    fields->addWidget(RepairLabel(QStringLiteral("Status"), txtStatus, this), 2, 0);
    fields->addWidget(txtStatus, 2, 1);
    fields->addWidget(RepairLabel(QStringLiteral("Notes"), txtDesc, this), 3, 0, Qt::AlignTop);
    fields->addWidget(txtDesc, 3, 1);
    fields->addWidget(cmdSave, 4, 1, Qt::AlignRight);
    fields->setColumnStretch(1, 1);
    setTabOrder(txtDate, txtItemIDNo);
    setTabOrder(txtItemIDNo, txtStatus);
    setTabOrder(txtStatus, txtDesc);
    setTabOrder(txtDesc, cmdSave);

    connect(cmdSave, &QPushButton::clicked, this, &frmCRStatusUpdate::cmdSave_Click);

    FillCRStatusChoices(txtStatus);
    txtDate->setDate(App().WorkingDate);
    setFixedSize(360, 230);
    // The date is already filled in, so entry starts at the line's number.
    txtItemIDNo->setFocus();
}

// Only a refusal returns early and keeps the entry for correction; a save and a failure both end
// with the focus in the ID No box.
void frmCRStatusUpdate::cmdSave_Click()
{
    CRStatusForm f;
    f.idNoText = txtItemIDNo->text();
    f.status = ChosenId(txtStatus);
    f.note = txtDesc->toPlainText();
    f.date = txtDate->date();
    const RepairFormResult r = SaveCRStatusForm(f);
    if (r.outcome == RepairFormResult::Outcome::Refused) {
        ShowRepairResult(r);
        if (r.focus == RepairField::Status)
            txtStatus->setFocus();
        return; // an empty ID No leaves the focus where it was
    }
    if (r.saved()) {
        // The date and the status stay, so a run of lines brought to the same status needs just
        // their numbers and notes.
        txtItemIDNo->clear();
        txtDesc->clear();
    } else {
        ShowRepairResult(r);
    }
    txtItemIDNo->setFocus(); // ready for the next line
}

// ------------------------------------------------------------- CR Status Detail

frmCRStatusDetail::frmCRStatusDetail(QWidget* parent) : QDialog(parent, kFlags)
{
    setObjectName(QStringLiteral("frmCRStatusDetail"));
    setWindowTitle(QStringLiteral("CR Status Detail"));

    txtStatus = RepairList("txtStatus", this);
    cmdShow = DeclareAct(EntryButton(QStringLiteral("&Show"), "cmdShow", this));
    model_ = new PagedTableModel(this);
    lvDetail = NewReportView(this, "lvDetail", model_);

    auto* top = new QHBoxLayout;
    top->addWidget(RepairLabel(QStringLiteral("Status"), txtStatus, this));
    top->addWidget(txtStatus);
    top->addWidget(cmdShow);
    top->addStretch();
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(lvDetail, 1);
    setTabOrder(txtStatus, cmdShow);
    setTabOrder(cmdShow, lvDetail);

    connect(cmdShow, &QPushButton::clicked, this, &frmCRStatusDetail::cmdShow_Click);

    FillCRStatusChoices(txtStatus);
    // A first status is chosen here, unlike in Update Status, so Show has something to list at
    // once.
    txtStatus->setCurrentIndex(0);
    setFixedSize(560, 400);
    txtStatus->setFocus();
}

void frmCRStatusDetail::cmdShow_Click()
{
    const auto status = ChosenId(txtStatus);
    // Without a choice the list keeps what it shows.
    if (!status)
        return;
    try {
        model_->setQuery(DataEnv().Connection1(), CRLinesInStatusRows(*status));
    } catch (const DbError& e) {
        // Clears the rows of the status shown before, which would otherwise stand under the new
        // choice.
        model_->clear();
        Messages::error(e.text());
        return;
    }
    // Each entry gives the field, its heading and a width: SerialNo appears as Serial No, 120
    // wide.
    SetListedColumns(lvDetail, model_,
                     {{"ID", "ID", 60}, {"Item", "Item", 170}, {"SerialNo", "Serial No", 120}, {"Description", "Description", 180}});
}

void ShowCRStatusUpdate(QWidget* parent) { ShowModal<frmCRStatusUpdate>(parent); }
void ShowCRStatusDetail(QWidget* parent) { ShowModal<frmCRStatusDetail>(parent); }

} // namespace korvana
