/*
 * Enters a customer request, new or stored, and hands it to SaveCRForm(). The boxes of the entry
 * row become a text row of lvDetail, and those rows are the only copy of the lines in the window
 * until Save CR gathers them again. Modify copies a row back to the boxes and remembers it in
 * changing_ and changingRow_, which decide whether the next Save rewrites that row or appends one.
 * The constructor connects the signals, fills the lists and then either loads the request or
 * proposes numbers, so callers must look at loaded() before showing the window.
 */
#include "frmcr.h"
#include "platform/ui/acts.h"
#include "platform/ui/amountboxes.h"

#include "core/appstate.h"
#include "core/converters.h"
#include "core/ui/skinui.h"
#include "documents/repairlists.h"
#include "entry/vouchers/ui/entrycontrols.h"
#include "masters/inventory/ui/dialoghelpers.h"
#include "platform/messages.h"
#include "posting/inventory.h"
#include "repairwidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

namespace korvana {

namespace {

// The columns of the line list, in the order of the entry row.
enum Column { ColIdNo, ColItemId, ColItemName, ColSrNo, ColBillNo, ColProblem, ColCharges, kColumns };

// The width is a limit in characters, not pixels, and 0 sets none: txtCRID passes 0, txtDesc
// passes kRepairTextWidth.
QLineEdit* box(const char* name, int width, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (width > 0)
        e->setMaxLength(width);
    return e;
}

} // namespace

frmCR::frmCR(QWidget* parent, bool flagModify, std::int32_t tId)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FlagModify(flagModify), T_ID(tId)
{
    setObjectName(QStringLiteral("frmCR"));
    setWindowTitle(QStringLiteral("CR"));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    txtCRID = box("txtCRID", 0, this);
    txtCRType = RepairList("txtCRType", this);
    txtDate = EntryDatePicker("txtDate", this);
    txtName = RepairList("txtName", this);
    txtDesc = box("txtDesc", int(kRepairTextWidth), this);
    txtItemIDNo = box("txtItemIDNo", 0, this);
    txtItemID = box("txtItemID", 0, this);
    txtItemName = RepairList("txtItemName", this);
    txtSrNo = box("txtSrNo", int(kRepairTextWidth), this);
    txtBillNo = box("txtBillNo", int(kBillNoWidth), this);
    // A plain text edit has no maximum length of its own, so cmdSave_Click() checks
    // kRepairTextWidth before a row is written.
    txtProblemDesc = RepairTextBox("txtProblemDesc", 0, this);
    txtProblemDesc->setFixedHeight(52);
    txtExpCharge = box("txtExpCharge", 0, this);
    // Takes what the boxes hold into the request's lines and empties them:
    // after a refusal it asks while the boxes still show it.
    cmdSave = DeclareAct(EntryButton(QStringLiteral("&Save"), "cmdSave", this));
    lvDetail = RepairReportList("lvDetail",
                                {QStringLiteral("ID No"), QStringLiteral("Item ID"), QStringLiteral("Item Name"),
                                 QStringLiteral("Sr No"), QStringLiteral("Bill No"), QStringLiteral("Problem Description"),
                                 QStringLiteral("Expected Charges")},
                                this);
    for (int c : {ColIdNo, ColItemId})
        lvDetail->header()->resizeSection(c, 55);
    lvDetail->header()->resizeSection(ColItemName, 150);
    lvDetail->header()->resizeSection(ColProblem, 180);
    cmdModify = EntryButton(QStringLiteral("&Modify"), "cmdModify", this);
    cmdRemove = EntryButton(QStringLiteral("&Remove"), "cmdRemove", this);
    lblTotalCharges = new QLabel(kTotalChargesCaption, this);
    lblTotalCharges->setObjectName(QStringLiteral("lblTotalCharges"));
    QFont bold = lblTotalCharges->font();
    bold.setBold(true);
    lblTotalCharges->setFont(bold);
    lblTotalCharges->setMinimumWidth(360); // room for a large total
    chkPrintAfterSave = new QCheckBox(QStringLiteral("Print After Save"), this);
    chkPrintAfterSave->setObjectName(QStringLiteral("chkPrintAfterSave"));
    cmdSaveCR = DeclareAct(EntryButton(QStringLiteral("Save &CR"), "cmdSaveCR", this));
    cmdExit = EntryButton(QStringLiteral("E&xit"), "cmdExit", this);

    auto* header = new QGridLayout;
    header->addWidget(RepairLabel(QStringLiteral("CR ID"), txtCRID, this), 0, 0);
    header->addWidget(txtCRID, 0, 1);
    header->addWidget(RepairLabel(QStringLiteral("CR Type"), txtCRType, this), 0, 2);
    header->addWidget(txtCRType, 0, 3);
    header->addWidget(RepairLabel(QStringLiteral("Date"), txtDate, this), 0, 4);
    header->addWidget(txtDate, 0, 5);
    header->addWidget(RepairLabel(QStringLiteral("Name"), txtName, this), 1, 0);
    header->addWidget(txtName, 1, 1, 1, 5);
    header->addWidget(RepairLabel(QStringLiteral("Desc"), txtDesc, this), 2, 0);
    header->addWidget(txtDesc, 2, 1, 1, 5);
    header->setColumnStretch(3, 1);
    txtCRID->setMaximumWidth(80);

    auto* entry = new QGridLayout;
    // The position in this list is both the grid column here and the column of lvDetail, so Item
    // Name is 2 and Problem Description is 5, the two that get a stretch below.
    const QList<std::pair<QString, QWidget*>> heads{
        {QStringLiteral("ID No"), txtItemIDNo}, {QStringLiteral("Item ID"), txtItemID},
        {QStringLiteral("Item Name"), txtItemName}, {QStringLiteral("Sr No"), txtSrNo},
        {QStringLiteral("Bill No"), txtBillNo}, {QStringLiteral("Problem Description"), txtProblemDesc},
        {QStringLiteral("Expected Charges"), txtExpCharge}};
    for (int c = 0; c < heads.size(); ++c) {
        entry->addWidget(RepairLabel(heads[c].first, heads[c].second, this), 0, c);
        entry->addWidget(heads[c].second, 1, c, Qt::AlignTop);
    }
    entry->addWidget(cmdSave, 1, int(heads.size()), Qt::AlignTop);
    txtItemIDNo->setMaximumWidth(55);
    txtItemID->setMaximumWidth(55);
    txtItemName->setMinimumWidth(150);
    txtProblemDesc->setMinimumWidth(180);
    txtExpCharge->setMaximumWidth(100);
    TakeFiguresOnly(txtExpCharge, FigureKind::Amount, QStringLiteral("Expected Charges"));
    entry->setColumnStretch(2, 1);
    entry->setColumnStretch(5, 2);

    auto* listCaption = new QLabel(QStringLiteral("List of All Items"), this);
    listCaption->setBuddy(lvDetail);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(listCaption);
    listButtons->addStretch();
    listButtons->addWidget(cmdModify);
    listButtons->addWidget(cmdRemove);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblTotalCharges);
    bottom->addStretch();
    bottom->addWidget(chkPrintAfterSave);
    bottom->addWidget(cmdSaveCR);
    bottom->addWidget(cmdExit);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(header);
    outer->addSpacing(8);
    outer->addLayout(entry);
    outer->addSpacing(6);
    outer->addLayout(listButtons);
    outer->addWidget(lvDetail, 1);
    outer->addSpacing(14);
    outer->addLayout(bottom);

    // txtCRID and txtItemIDNo are left out because both are disabled below and can't take the
    // focus.
    QWidget* order[] = {txtCRType, txtDate, txtName, txtDesc, txtItemID, txtItemName, txtSrNo, txtBillNo,
                        txtProblemDesc, txtExpCharge, cmdSave, lvDetail, cmdModify, cmdRemove, chkPrintAfterSave,
                        cmdSaveCR, cmdExit};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(cmdSave, &QPushButton::clicked, this, &frmCR::cmdSave_Click);
    connect(cmdModify, &QPushButton::clicked, this, &frmCR::cmdModify_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmCR::cmdRemove_Click);
    connect(cmdSaveCR, &QPushButton::clicked, this, &frmCR::cmdSaveCR_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    // The item's number follows the chosen item, whoever chose it.
    connect(txtItemName, &QComboBox::currentIndexChanged, this, [this](int at) {
        if (at >= 0)
            txtItemID->setText(QString::number(txtItemName->itemData(at).toInt()));
    });
    txtItemID->installEventFilter(this);

    // Load.
    txtDate->setDate(App().WorkingDate);
    FillCRLookups();
    txtCRID->setEnabled(false);
    txtItemIDNo->setEnabled(false);
    if (FlagModify) {
        // A constructor can't return a failure, so it stays in loaded_ for ShowCustomerRequest()
        // to test.
        loaded_ = LoadCRForModify();
    } else {
        proposeRequestId();
        proposeLineId();
    }
    resize(860, 520);
    setFixedSize(size());
    txtCRType->setFocus();
}

void frmCR::FillCRLookups()
{
    FillRepairList(txtCRType, CRTypeChoices());
    FillRepairList(txtName, RepairLedgerChoices());
    FillRepairList(txtItemName, RepairItemChoices(), true);
}

// Fills the window from the stored request. A failed read and a request that doesn't exist both
// return false, and by then nothing has been put in the boxes.
bool frmCR::LoadCRForModify()
{
    std::optional<CCustomerRequest> r;
    try {
        r = modCR::LoadCustomerRequest(T_ID);
    } catch (const DbError&) {
        return false;
    }
    if (!r)
        return false;
    // Kept for cmdSaveCR_Click(), which sends both back with the form; for a new request they stay
    // 0.
    loadedId_ = r->ID;
    loadedTransId_ = r->TransID;
    txtCRID->setText(QString::number(r->ID));
    txtDate->setDate(r->TDate);
    // A customer or type that is gone leaves its list without a choice, so
    // that Save CR asks for one.
    txtName->setCurrentIndex(txtName->findData(r->Ledger_ID));
    txtDesc->setText(r->Description);
    txtCRType->setCurrentIndex(txtCRType->findData(r->CRType));
    for (const CCRLine& l : r->GetCRLines())
        addListRow({QString::number(l.ID), QString::number(l.Item_No), modInventory::GetItemName(l.Item_No), l.SerialNo,
                    l.BillNo, l.Problem, l.ExpectedCharges.toPlainString()});
    UpdateTotalCharges();
    proposeLineId();
    return true;
}

void frmCR::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!painted_) {
        painted_ = true;
        PaintFormGradient(this, 62);
    }
}

void frmCR::addListRow(const QStringList& texts)
{
    // Creating the item with lvDetail as its parent appends it and gives the tree ownership, so
    // deleting the item or clearing the tree frees it.
    auto* row = new QTreeWidgetItem(lvDetail, texts);
    row->setTextAlignment(ColCharges, Qt::AlignRight | Qt::AlignVCenter);
}

// The texts come in Column order, since cmdSave_Click() writes texts[c] into column c: texts[2] is
// the item name and texts[6] the charges.
QStringList frmCR::entryTexts() const
{
    return {txtItemIDNo->text(), txtItemID->text(), txtItemName->currentText(), txtSrNo->text(),
            txtBillNo->text(),   txtProblemDesc->toPlainText(), txtExpCharge->text()};
}

void frmCR::selectItem(std::int32_t itemNo)
{
    const int at = txtItemName->findData(itemNo);
    txtItemName->setCurrentIndex(at >= 0 ? at : 0);
}

// Empties the entry row. The line's number is emptied as well, so callers follow with
// proposeLineId().
void frmCR::clearLineEntry()
{
    for (QLineEdit* e : {txtItemIDNo, txtItemID, txtSrNo, txtBillNo, txtExpCharge})
        e->clear();
    txtProblemDesc->clear();
    txtItemName->setCurrentIndex(-1); // so that choosing the empty entry always writes 0
    selectItem(0);
}

// The listed ids are passed along because rows waiting for Save CR exist only in the list. A row
// whose id text isn't a whole number is passed over.
void frmCR::proposeLineId()
{
    std::vector<std::int32_t> listed;
    for (int i = 0; i < lvDetail->topLevelItemCount(); ++i)
        if (const auto id = WholeNumberOf(lvDetail->topLevelItem(i)->text(ColIdNo)))
            listed.push_back(*id);
    txtItemIDNo->setText(ProposedIdText([&] { return modCR::GetNextCRLineID(listed); }));
}

void frmCR::proposeRequestId() { txtCRID->setText(ProposedIdText(&modCR::GetNextCRID)); }

// Chooses the item whose number was typed. With 12 the entry carrying 12 is chosen and the
// currentIndexChanged handler writes the number back; 12.5 fails the floor test and 3000000000
// exceeds 2147483647, so both leave the list alone. A whole number that no entry carries also
// changes nothing.
void frmCR::txtItemID_LostFocus()
{
    const double n = LeadingNumber(txtItemID->text());
    // The range is tested before the cast below, since converting a double that doesn't fit the
    // integer type is undefined.
    if (n == 0 || n != std::floor(n) || std::abs(n) > std::numeric_limits<std::int32_t>::max())
        return; // no item has such a number
    const int at = txtItemName->findData(std::int32_t(n));
    if (at >= 0)
        txtItemName->setCurrentIndex(at);
}

bool frmCR::eventFilter(QObject* o, QEvent* e)
{
    if (o == txtItemID && e->type() == QEvent::FocusOut && MovesBetweenControls(e))
        txtItemID_LostFocus();
    return QDialog::eventFilter(o, e);
}

// Turns the entry row into a list row: the row being changed is rewritten, otherwise a new one is
// appended. Nothing is stored until Save CR.
void frmCR::cmdSave_Click()
{
    if (RefuseBoxWithoutFigure(this, [](const QString& m) { Messages::show(m); }))
        return;
    if (txtProblemDesc->toPlainText().size() > kRepairTextWidth) {
        Messages::show(QStringLiteral("Problem Description can hold at most %1 characters").arg(kRepairTextWidth),
                       MsgButtons::Ok);
        txtProblemDesc->setFocus();
        return;
    }
    const QStringList texts = entryTexts();
    if (changing_ && changingRow_) {
        for (int c = 0; c < kColumns; ++c)
            changingRow_->setText(c, texts[c]);
        changing_ = false;
        changingRow_ = nullptr;
    } else {
        addListRow(texts);
        clearLineEntry();
        proposeLineId();
    }
    UpdateTotalCharges();
    txtItemID->setFocus();
}

// Copies the selected row into the entry row and marks it as the one cmdSave_Click() will rewrite.
// The row stays in the list meanwhile, so its charge still counts in the total.
void frmCR::cmdModify_Click()
{
    QTreeWidgetItem* row = lvDetail->currentItem();
    // An item can be current without being selected, so both are required.
    if (!row || !row->isSelected())
        return;
    txtItemIDNo->setText(row->text(ColIdNo));
    const auto itemNo = WholeNumberOf(row->text(ColItemId));
    const int at = itemNo ? txtItemName->findData(*itemNo) : -1;
    // The id decides first and the name is the fallback; if neither is found the list shows no
    // choice. Choosing an entry makes the handler write that entry's number, which is why the
    // row's own number is set afterwards.
    txtItemName->setCurrentIndex(at >= 0 ? at : txtItemName->findText(row->text(ColItemName)));
    txtItemID->setText(row->text(ColItemId)); // kept even for an item no longer in the list
    txtSrNo->setText(row->text(ColSrNo));
    txtBillNo->setText(row->text(ColBillNo));
    txtProblemDesc->setPlainText(row->text(ColProblem));
    txtExpCharge->setText(row->text(ColCharges));
    // A plain pointer to an item the tree owns: whoever deletes the row must reset it.
    changingRow_ = row;
    changing_ = true;
}

// Deletes the selected row from the list and ends a change in progress, even one on another row,
// since the boxes are emptied too.
void frmCR::cmdRemove_Click()
{
    QTreeWidgetItem* row = lvDetail->currentItem();
    if (!row || !row->isSelected())
        return;
    if (row == changingRow_)
        changingRow_ = nullptr;
    delete row;
    clearLineEntry();
    changing_ = false;
    changingRow_ = nullptr;
    proposeLineId();
    UpdateTotalCharges();
}

// Works the total out from the texts in the list each time instead of keeping a sum, so a change
// to the rows must be followed by a call.
void frmCR::UpdateTotalCharges()
{
    std::vector<QString> charges;
    for (int i = 0; i < lvDetail->topLevelItemCount(); ++i)
        charges.push_back(lvDetail->topLevelItem(i)->text(ColCharges));
    lblTotalCharges->setText(TotalChargesText(charges));
}

// Sends the header and the rows' texts to SaveCRForm() and acts on its outcome. A refusal shows
// the reason, may move the focus and leaves the entries as they were; a save readies the window
// for a new request; another failure shows its message.
void frmCR::cmdSaveCR_Click()
{
    CRForm f;
    f.modify = FlagModify;
    f.id = loadedId_;
    f.transId = loadedTransId_;
    f.crIdText = txtCRID->text();
    f.ledgerId = ChosenId(txtName);
    f.typeId = ChosenId(txtCRType);
    f.date = txtDate->date();
    f.description = txtDesc->text();
    for (int i = 0; i < lvDetail->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = lvDetail->topLevelItem(i);
        f.rows.push_back({row->text(ColIdNo), row->text(ColItemId), row->text(ColItemName), row->text(ColSrNo),
                          row->text(ColBillNo), row->text(ColProblem), row->text(ColCharges)});
    }
    const RepairFormResult r = SaveCRForm(f);
    if (r.outcome == RepairFormResult::Outcome::Refused) {
        ShowRepairResult(r);
        switch (r.focus) {
        case RepairField::Name: txtName->setFocus(); break;
        case RepairField::CRType: txtCRType->setFocus(); break;
        case RepairField::ItemID: txtItemID->setFocus(); break;
        default: break;
        }
        return;
    }
    if (r.saved()) {
        if (!FlagModify) {
            // Ready for the next request of the same customer and type.
            proposeRequestId();
            // Clearing the tree deletes its items, so changingRow_ would point at freed memory if
            // it weren't reset. The line id is proposed only after the list is empty.
            lvDetail->clear();
            changing_ = false;
            changingRow_ = nullptr;
            UpdateTotalCharges();
            proposeLineId();
            txtItemID->setFocus();
        }
    } else {
        ShowRepairResult(r);
    }
    // Reached after a save and after a failure, but not after a refusal, which returned earlier so
    // that the entry can be corrected.
    if (FlagModify)
        accept();
}

void ShowCustomerRequest(QWidget* parent, bool flagModify, std::int32_t tId)
{
    try {
        // The window lives on the stack and exec() blocks, so it is gone when this returns.
        // loaded() has to be tested first because the constructor doesn't throw for a request it
        // couldn't read.
        frmCR w(parent, flagModify, tId);
        if (!w.loaded()) {
            Messages::show(kRepairErrorMessage, MsgButtons::Ok);
            return;
        }
        w.exec();
    } catch (const DbError& e) {
        Messages::error(e.text());
    }
}

} // namespace korvana
