#include "frmbill.h"

#include "entry/bills/form/billlinecommits.h"
#include "core/appstate.h"
#include "core/converters.h"
#include "core/mainwindowmenus.h"
#include "core/ui/skinui.h"
#include "entry/vouchers/ui/entrycontrols.h"
#include "entry/bills/form/listboxorder.h"
#include "masters/accounts/ui/frmledger.h"
#include "masters/accounts/ui/frmnamelist.h"
#include "masters/inventory/ui/frmbatch.h"
#include "masters/inventory/ui/frmitem.h"
#include "masters/inventory/ui/frmlistavailableitems.h"
#include "masters/inventory/ui/frmsaleitem.h"
#include "platform/db/connection.h"
#include "platform/messages.h"
#include "platform/ui/acts.h"
#include "platform/ui/amountboxes.h"
#include "platform/ui/listtyping.h"
#include "platform/ui/refusalmarks.h"
#include "platform/ui/typeahead.h"
#include "printing/forms/billprints.h"
#include "shell/ui/toolbaricons.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace korvana {

namespace {

// Twips to pixels at 96 dots per inch.
int px(int twips) { return (twips + 7) / 15; }

constexpr std::array<int, BillCol::Count> kColumnTwips{500, 4000, 800, 1000, 1000, 800, 1300, 1000, 1000};
constexpr int kListWidthTwips[3] = {2895, 2655, 2775};

bool isEnter(const QKeyEvent* k)
{
    const auto mods = k->modifiers() & ~Qt::KeypadModifier;
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
}

// The reasons for which a control loses or gets the focus without the user
// moving it: another window came up (a message box, a modal master window)
// or a drop-down opened. They are no leaving of the control.
bool userMove(Qt::FocusReason r) { return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason; }

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QLabel* amountLabel(QWidget* parent, const char* name)
{
    QLabel* l = label(parent, name, QStringLiteral("0.00"));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

// A label that shows what it is given without widening the window.
QLabel* infoLabel(QWidget* parent, const char* name, const QString& text)
{
    QLabel* l = label(parent, name, text);
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return l;
}

QComboBox* dropDown(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(false);
    return c;
}

QComboBox* typingCombo(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    // Enter moves on; it never adds the typed text to the list.
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QLineEdit* textBox(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// A cell shows numbers to the right and text to the left.
class GeneralAlignment : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const bool number = IsNumericValue(index.data().toString());
        option->displayAlignment = (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
};

} // namespace

// ------------------------------------------------------------------ building

frmBill::frmBill(BillKind kind, QWidget* parent, bool flagModify, std::int32_t tId)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ctl_(kind), hooks_(InstalledBillDocumentHooks())
{
    FlagModify = flagModify;
    T_ID = tId;
    const BillFormTraits& f = ctl_.traits().form();
    setObjectName(QString::fromLatin1(f.formName));
    setWindowTitle(QString::fromLatin1(ctl_.traits().caption));
    // The lines are entered by the bill's own commits; a purchase line's
    // attributes are typed in their editor over this form.
    ctl_.setLineEntry(std::make_unique<BillLineCommits>([this](LineAttributes& line) { EditLineAttributes(this, line); }));
    buildControls();
    buildLayout();
    setHeaderTabOrder();
    Form_Load();
    // The form sees every key, click and focus change of its controls first
    // (installed once the load went through: a failing load leaves nothing behind).
    qApp->installEventFilter(this);
}

frmBill::~frmBill()
{
    qApp->removeEventFilter(this);
    // The grid model is the controller's, which goes before the child widgets.
    FGrid1->setModel(nullptr);
}

void frmBill::buildControls()
{
    const BillFormTraits& f = ctl_.traits().form();
    const bool sale = f.saleSide;

    txtBILL = textBox(this, "txtBILL");
    BILL = label(this, "BILL", QStringLiteral("&V No"));
    BILL->setBuddy(txtBILL);
    if (f.partyDecidesBillType) {
        lblInvoiceType = label(this, "lblInvoiceType", QStringLiteral("Invoice"));
        lblInvoiceType->setAlignment(Qt::AlignCenter);
        lblInvoiceType->setStyleSheet(QStringLiteral("color: #800000; font-weight: bold;"));
    }
    if (f.vatInvoiceBox) {
        chkVatInvoice = new QCheckBox(QStringLiteral("VAT Invoice"), this);
        chkVatInvoice->setObjectName(QStringLiteral("chkVatInvoice"));
        connect(chkVatInvoice, &QCheckBox::clicked, this, [this] { chkVatInvoice_Click(); });
    }
    txtdate = DatePicker("txtdate", this);
    Label5 = label(this, "Label5", QStringLiteral("&Date"));
    Label5->setBuddy(txtdate);
    txtIDate = DatePicker("txtIDate", this);
    lblIDate = label(this, "lblIDate", QStringLiteral("&Int. Date"));
    lblIDate->setBuddy(txtIDate);
    txtType = dropDown(this, sale ? "txtSaleType" : "txtPurchaseType");
    lblType = label(this, sale ? "lblSaleType" : "lblPurchaseType",
                    sale ? QStringLiteral("Sale &Type") : QStringLiteral("Purchase &Type"));
    lblType->setBuddy(txtType);
    txtName = dropDown(this, "txtName");
    txtName->setMinimumWidth(210);
    Label4 = label(this, "Label4", QStringLiteral("&Name"));
    Label4->setBuddy(txtName);
    txtBy = dropDown(this, "txtBy");
    txtBy->setMinimumWidth(210);
    Label6 = label(this, "Label6", sale ? QStringLiteral("Sale &A/C") : QStringLiteral("Purchase &A/C"));
    Label6->setBuddy(txtBy);
    txtVat36 = textBox(this, "txtVat36");
    lblVAT = label(this, "lblVAT", QStringLiteral("Vat 36 No"));
    txtFormC = textBox(this, "txtFormC");
    Label19 = label(this, "Label19", QStringLiteral("Form C No"));
    chkDeductTaxFromAmount = new QCheckBox(QStringLiteral("Deduct Tax From Amount"), this);
    chkDeductTaxFromAmount->setObjectName(QStringLiteral("chkDeductTaxFromAmount"));
    connect(chkDeductTaxFromAmount, &QCheckBox::toggled, this,
            [this](bool on) { ctl_.switches().deductTaxFromAmount = on; });
    if (f.changeQuantityBox) {
        chkChangeQty = new QCheckBox(QStringLiteral("Change Quantity with Amt"), this);
        chkChangeQty->setObjectName(QStringLiteral("chkChangeQty"));
        connect(chkChangeQty, &QCheckBox::toggled, this, [this](bool on) { ctl_.switches().changeQuantity = on; });
    }

    lblPhone = infoLabel(this, "lblPhone", QStringLiteral("Phone"));
    lblAdd1 = infoLabel(this, "lblAdd1", QStringLiteral("Address 1"));
    lblArea = infoLabel(this, "lblArea", QStringLiteral("Area"));
    lblGroup = infoLabel(this, "lblGroup", QStringLiteral("Group"));
    lblOpeningBal = infoLabel(this, "lblOpeningBal", QString());
    lblOpeningBal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblStock = infoLabel(this, "lblStock", QStringLiteral("Current Stock"));
    lblStock->setAlignment(Qt::AlignCenter);

    FrameTransport = new QGroupBox(QStringLiteral("Transp&ort"), this);
    FrameTransport->setObjectName(QStringLiteral("FrameTransport"));
    txtTransporter = textBox(FrameTransport, "txtTransporter");
    txtVehicle = typingCombo(FrameTransport, "txtVehicle");
    txtLRRR = textBox(FrameTransport, "txtLRRR");
    txtVDesc = typingCombo(FrameTransport, "txtVDesc");

    // The grid: every row a bill line; its headings are labels above it.
    headings_ = new QWidget(this);
    headings_->setObjectName(QStringLiteral("headings"));
    const std::array<std::pair<const char*, const char*>, BillCol::Count> heads{{{"Label17", "ID"},
                                                                               {"Label18", "Name"},
                                                                               {"Label16", "Qnty"},
                                                                               {"Label15", "Unit"},
                                                                               {"Label1", "Desc"},
                                                                               {"lblFree", "Free"},
                                                                               {"lblBatch", "Batch"},
                                                                               {"Label20", "Rate"},
                                                                               {"Label21", "Amount"}}};
    for (int c = 0; c < BillCol::Count; ++c) {
        headingLabels_[c] = label(headings_, heads[c].first, QString::fromLatin1(heads[c].second));
        QFont bold = headingLabels_[c]->font();
        bold.setBold(true);
        headingLabels_[c]->setFont(bold);
    }
    FGrid1 = new QTableView(this);
    FGrid1->setObjectName(QStringLiteral("FGrid1"));
    FGrid1->setModel(&ctl_.grid());
    FGrid1->horizontalHeader()->hide();
    FGrid1->verticalHeader()->hide();
    FGrid1->verticalHeader()->setDefaultSectionSize(18);
    FGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    FGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    FGrid1->setTabKeyNavigation(false);
    FGrid1->setWordWrap(false);
    FGrid1->setItemDelegate(new GeneralAlignment(FGrid1));
    FGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int c = 0; c < BillCol::Count; ++c)
        FGrid1->setColumnWidth(c, px(kColumnTwips[c]));
    connect(FGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& cur) {
                // The user moved the grid's current cell (a click, the arrow keys).
                if (!syncingView_ && cur.isValid())
                    ctl_.setGridCell(cur.row(), cur.column());
            });
    connect(FGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeEditor(); });
    FGrid1->setToolTip(QStringLiteral("Up, Down: the line above or below (Ctrl+Up, Ctrl+Down in a list)\n"
                                      "Ctrl+Delete: remove the line"));

    // The floating editors, hidden until a cell opens one.
    Text1 = textBox(this, "Text1");
    Text1->setFrame(false);
    Text1->setStyleSheet(QStringLiteral("QLineEdit { background: #00FFFF; }"));
    List1 = new QListWidget(this);
    List2 = new QListWidget(this);
    List3 = new QListWidget(this);
    const char* listNames[3] = {"List1", "List2", "List3"};
    QListWidget* lists[3] = {List1, List2, List3};
    for (int i = 0; i < 3; ++i) {
        QListWidget* l = lists[i];
        l->setObjectName(QString::fromLatin1(listNames[i]));
        // A name wider than the list can be read in full.
        connect(l, &QListWidget::currentTextChanged, l, [l](const QString& t) { l->setToolTip(t); });
    }
    Combo1 = dropDown(this, "Combo1");
    Combo2 = dropDown(this, "Combo2");
    for (QComboBox* c : {Combo1, Combo2})
        c->setStyleSheet(QStringLiteral("QComboBox { background: #E0FFFF; }"));
    for (QWidget* w : std::initializer_list<QWidget*>{Text1, List1, List2, List3, Combo1, Combo2}) {
        w->hide();
        // A refusal in an editor names the cell it was typed into, and the
        // question reads that cell, wherever the editor has gone since.
        SetRefusalPlace(w, [this] { return cellPlace(); });
    }

    txtDesc = typingCombo(this, "txtDesc");
    Label2 = label(this, "Label2", QStringLiteral("Na&rration"));
    Label2->setBuddy(txtDesc);
    cmdNewNarration = new QPushButton(QStringLiteral("..."), this);
    cmdNewNarration->setObjectName(QStringLiteral("cmdNewNarration"));
    ShowKeyOnFace(cmdNewNarration, kNewNarrationKey);
    if (f.changeQuantityBox) {
        lblHint = infoLabel(this, "lblHint", QStringLiteral("Note:"));
    }
    Label14 = label(this, "Label14", QString::fromLatin1(f.shortcutHint));
    cmdSave = DeclareAct(new QPushButton(QStringLiteral("&Save"), this));
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    for (QPushButton* b : {cmdNewNarration, cmdSave, cmdExit})
        b->setAutoDefault(false);
    connect(cmdNewNarration, &QPushButton::clicked, this, [this] { cmdNewNarration_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });

    lblGAmount = amountLabel(this, "lblGAmount");
    lblTaxes = amountLabel(this, "lblTaxes");
    if (ctl_.traits().surchargeAndRoundOff) {
        lblSurchargeText = label(this, "lblSurchargeText", QStringLiteral("Surcharge"));
        lblSurcharge = amountLabel(this, "lblSurcharge");
        Label22 = label(this, "Label22", QStringLiteral("Round Off"));
        lblRoundOff = amountLabel(this, "lblRoundOff");
    }
    lblNetAmount = amountLabel(this, "lblNetAmount");
    QFont bold = lblNetAmount->font();
    bold.setBold(true);
    lblNetAmount->setFont(bold);

    connect(txtdate, &QDateEdit::dateChanged, this, [this](const QDate& d) { ctl_.setBillDate(d); });
}

void frmBill::buildLayout()
{
    const BillFormTraits& f = ctl_.traits().form();
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 6, 8, 6);
    root->setSpacing(4);

    // Header: the fields on the left, the switches and the transport frame on the right.
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(6);
    fields->setVerticalSpacing(3);
    fields->addWidget(BILL, 0, 0);
    fields->addWidget(txtBILL, 0, 1);
    if (lblInvoiceType)
        fields->addWidget(lblInvoiceType, 0, 2, 1, 2);
    if (chkVatInvoice)
        fields->addWidget(chkVatInvoice, 0, 2, 1, 2);
    fields->addWidget(Label5, 1, 0);
    fields->addWidget(txtdate, 1, 1);
    fields->addWidget(lblIDate, 1, 2);
    fields->addWidget(txtIDate, 1, 3);
    fields->addWidget(lblType, 2, 0);
    fields->addWidget(txtType, 2, 1);
    fields->addWidget(lblVAT, 2, 2);
    fields->addWidget(txtVat36, 2, 3);
    fields->addWidget(Label4, 3, 0);
    fields->addWidget(txtName, 3, 1);
    fields->addWidget(Label19, 3, 2);
    fields->addWidget(txtFormC, 3, 3);
    fields->addWidget(Label6, 4, 0);
    fields->addWidget(txtBy, 4, 1);
    txtBILL->setMaximumWidth(120);
    for (QWidget* box : std::initializer_list<QWidget*>{txtVat36, txtFormC, txtIDate})
        box->setMaximumWidth(130);

    // The transport fields one under the other, beside the header's fields.
    auto* transport = new QGridLayout(FrameTransport);
    transport->setContentsMargins(6, 2, 6, 4);
    transport->setVerticalSpacing(2);
    QLabel* Label8 = label(FrameTransport, "Label8", QStringLiteral("Transporter"));
    Label8->setBuddy(txtTransporter);
    QLabel* Label9 = label(FrameTransport, "Label9", QStringLiteral("Vehicle"));
    Label9->setBuddy(txtVehicle);
    QLabel* Label10 = label(FrameTransport, "Label10", QStringLiteral("&LR/RR"));
    Label10->setBuddy(txtLRRR);
    QLabel* Label3 = label(FrameTransport, "Label3", QStringLiteral("Desc"));
    Label3->setBuddy(txtVDesc);
    int t = 0;
    for (auto [l, field] : {std::pair<QLabel*, QWidget*>{Label8, txtTransporter}, {Label9, txtVehicle},
                            {Label10, txtLRRR}, {Label3, txtVDesc}}) {
        transport->addWidget(l, t, 0);
        transport->addWidget(field, t++, 1);
    }
    transport->setColumnStretch(1, 1);

    auto* header = new QHBoxLayout;
    header->addLayout(fields);
    header->addSpacing(8);
    header->addWidget(FrameTransport, 1, Qt::AlignTop);
    root->addLayout(header);

    // The party's information.
    auto* party = new QHBoxLayout;
    party->setSpacing(10);
    party->addWidget(lblPhone, 3);
    party->addWidget(lblAdd1, 5);
    party->addWidget(lblArea, 3);
    party->addWidget(lblGroup, 3);
    party->addWidget(lblOpeningBal, 3);
    root->addLayout(party);

    // Above the grid: the stock hint of the item last shown, and the switches.
    auto* above = new QHBoxLayout;
    above->setSpacing(12);
    above->addWidget(lblStock, 1);
    above->addWidget(chkDeductTaxFromAmount);
    if (chkChangeQty)
        above->addWidget(chkChangeQty);
    root->addLayout(above);

    // The headings stand over their columns.
    const int gridWidth = px(f.gridWidthTwips);
    const int gridHeight = px(f.gridHeightTwips);
    FGrid1->setFixedSize(gridWidth, gridHeight);
    int x = FGrid1->frameWidth();
    for (int c = 0; c < BillCol::Count; ++c) {
        headingLabels_[c]->setGeometry(x + 2, 0, px(kColumnTwips[c]) - 4, 18);
        x += px(kColumnTwips[c]);
    }
    headings_->setFixedSize(gridWidth, 18);
    root->addWidget(headings_);
    root->addWidget(FGrid1);

    // Footer: narration, hints and buttons on the left; the totals on the right.
    auto* narration = new QHBoxLayout;
    narration->addWidget(Label2);
    narration->addWidget(txtDesc, 1);
    narration->addWidget(cmdNewNarration);
    auto* left = new QVBoxLayout;
    left->setSpacing(3);
    left->addLayout(narration);
    if (lblHint)
        left->addWidget(lblHint);
    left->addWidget(Label14);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);
    buttons->addStretch();
    left->addLayout(buttons);
    left->addStretch();

    auto* totals = new QGridLayout;
    totals->setVerticalSpacing(1);
    int r = 0;
    auto total = [&](const char* name, const QString& caption, QLabel* amount) {
        totals->addWidget(label(this, name, caption), r, 0);
        totals->addWidget(amount, r++, 1);
    };
    total("Label11", QStringLiteral("Gross Amount"), lblGAmount);
    total("Label13", QStringLiteral("Taxes / Less"), lblTaxes);
    if (lblSurcharge) {
        totals->addWidget(lblSurchargeText, r, 0);
        totals->addWidget(lblSurcharge, r++, 1);
        totals->addWidget(Label22, r, 0);
        totals->addWidget(lblRoundOff, r++, 1);
    }
    auto* Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    totals->addWidget(Line1, r++, 0, 1, 2);
    total("Label12", QStringLiteral("Net Amount"), lblNetAmount);

    auto* footer = new QHBoxLayout;
    footer->addLayout(left, 1);
    footer->addSpacing(20);
    footer->addLayout(totals);
    root->addLayout(footer);

    // The window's own size, or more where the fonts need it.
    const QSize hint = sizeHint();
    setFixedSize(std::max(px(f.widthTwips), hint.width()), std::max(px(f.heightTwips), hint.height()));
}

void frmBill::setHeaderTabOrder()
{
    std::vector<QWidget*> order;
    auto add = [&](std::initializer_list<QWidget*> ws) {
        for (QWidget* w : ws)
            if (w)
                order.push_back(w);
    };
    const std::initializer_list<QWidget*> transport{txtTransporter, txtVehicle, txtLRRR, txtVDesc};
    const std::initializer_list<QWidget*> lower{chkDeductTaxFromAmount, chkChangeQty, FGrid1,  txtDesc,
                                                cmdNewNarration,        cmdSave,      cmdExit};
    switch (ctl_.traits().form().tabOrder) {
    case HeaderTabOrder::DatesFirst:
        add({txtBILL, chkVatInvoice, txtdate, txtIDate, txtType, txtName, txtBy, txtVat36, txtFormC});
        add(transport);
        add(lower);
        break;
    case HeaderTabOrder::DatesLast:
        add({txtBILL, chkVatInvoice, txtType, txtName, txtBy, txtVat36, txtFormC});
        add(transport);
        add(lower);
        add({txtdate, txtIDate});
        break;
    case HeaderTabOrder::TransportLastReverse:
        add({txtBILL, txtdate, txtIDate, txtType, txtName, txtBy, txtVat36, txtFormC, chkVatInvoice});
        add(lower);
        add({txtVDesc, txtLRRR, txtVehicle, txtTransporter});
        break;
    }
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// -------------------------------------------------------------------- load

void frmBill::Form_Load()
{
    AppState& app = App();
    const BillFormTraits& f = ctl_.traits().form();
    ApplySkin(this);
    chkDeductTaxFromAmount->setChecked(app.DeductTaxFromAmount == 1);
    ctl_.switches() = {chkDeductTaxFromAmount->isChecked(), chkChangeQty && chkChangeQty->isChecked()};
    // The Free and Batch columns keep their widths when their headings are hidden.
    headingLabels_[BillCol::Free]->setVisible(app.EnableFreeItems != 0);
    headingLabels_[BillCol::Batch]->setVisible(app.UseBatchNumber != 0);
    FrameTransport->setVisible(app.UseTransportDetail != 0);
    ctl_.load(FlagModify, T_ID);
    lblType->setVisible(app.ShowFormType != 0);
    txtType->setVisible(app.ShowFormType != 0);
    FillItemList();
    fillList(List2, ctl_.list2());
    fillList(List3, ctl_.list3());
    FillNarrationList();
    txtType->clear();
    txtType->addItems(TypeBoxEntries(f.saleSide));
    txtType->setCurrentIndex(-1);
    txtVehicle->clear();
    txtVehicle->addItems(VehicleNames());
    txtVehicle->setCurrentIndex(-1);
    FillLedgerCombos();
    if (const auto i = ctl_.defaultAccountIndex(txtBy->count()))
        txtBy->setCurrentIndex(*i);

    // The pickers bounded to the period; a new bill starts on the working date.
    for (QDateEdit* d : {txtdate, txtIDate}) {
        d->setDateRange(app.PeriodFrom, app.PeriodTo);
        d->setDate(app.WorkingDate);
    }
    ctl_.setBillDate(txtdate->date());
    const bool interestFromBillDate = f.saleSide ? app.InterestDateSale == 1 : app.InterestDatePurchase == 1;
    txtIDate->setVisible(!interestFromBillDate);
    lblIDate->setVisible(!interestFromBillDate);

    if (FlagModify) {
        if (hooks_) {
            ctl_.document().header = header();
            // A load that stopped says why; the form opens with what was loaded.
            if (const QString failure = hooks_->loadForModify(ctl_, T_ID).message(); !failure.isEmpty())
                Messages::show(failure);
            // A stored name its list no longer holds leaves the box as it was.
            for (const QString& refused : showHeader(ctl_.document().header))
                Messages::show(refused + u'\r' + QString::fromLatin1(ctl_.traits().listRefusalHint));
            if (lblInvoiceType)
                lblInvoiceType->setText(ctl_.memory().SaleBillType == BillTypeCode::VAT ? QStringLiteral("VAT Invoice")
                                                                                         : QStringLiteral("Retail Invoice"));
            ctl_.noteLoadedBill();
            showTotals();
        }
    } else {
        txtBILL->setText(ctl_.numberAtLoad(chkVatInvoice && chkVatInvoice->isChecked()));
    }
    lblVAT->setText(ctl_.vatCaption());
    cmdSave->setEnabled(hooks_ != nullptr);
    syncGridView();
    txtBILL->setFocus();
}

void frmBill::FillItemList()
{
    ctl_.FillItemList();
    fillList(List1, ctl_.list1());
}

void frmBill::FillNarrationList()
{
    const QStringList names = NarrationNames();
    for (QComboBox* c : {txtDesc, txtVDesc}) {
        c->clear();
        c->addItems(names);
        c->setCurrentIndex(-1);
        c->clearEditText();
    }
}

void frmBill::FillLedgerCombos()
{
    const LedgerBoxes boxes = ReadLedgerBoxes(kind());
    txtName->clear();
    for (const LedgerEntry& e : boxes.parties)
        txtName->addItem(e.name1, e.ledgerId);
    txtName->setCurrentIndex(-1);
    txtBy->clear();
    txtBy->addItems(boxes.accounts);
    txtBy->setCurrentIndex(-1);
}

void frmBill::fillList(QListWidget* list, const QStringList& entries)
{
    list->clear();
    list->addItems(entries);
}

// ----------------------------------------------------------------- header

BillHeader frmBill::header() const
{
    BillHeader h;
    h.billNumber = txtBILL->text();
    h.date = txtdate->date();
    h.interestDate = txtIDate->date();
    h.typeName = txtType->currentText();
    h.party = txtName->currentText();
    h.account = txtBy->currentText();
    h.vat36 = txtVat36->text();
    h.formC = txtFormC->text();
    h.transporter = txtTransporter->text();
    h.vehicle = txtVehicle->currentText();
    h.lrrr = txtLRRR->text();
    h.transportDescription = txtVDesc->currentText();
    h.narration = txtDesc->currentText();
    // The series: the sale's party decided it; a purchase return's box does.
    if (chkVatInvoice)
        h.billType = chkVatInvoice->isChecked() ? BillTypeCode::VAT : BillTypeCode::Retail;
    else if (ctl_.traits().form().partyDecidesBillType)
        h.billType = FormMemory(ctl_.kind()).SaleBillType;
    return h;
}

QStringList frmBill::showHeader(const BillHeader& h)
{
    QStringList refused;
    // A name its list does not hold leaves the box as it was, and is told.
    auto choose = [&refused](QComboBox* c, const QString& text, const char* what) {
        const int i = c->findText(text, Qt::MatchFixedString);
        if (i >= 0)
            c->setCurrentIndex(i);
        else if (!text.isEmpty())
            refused << QStringLiteral("The %1 \"%2\" is not in its list.").arg(QLatin1String(what), text);
        else
            c->setCurrentIndex(-1);
    };
    txtBILL->setText(h.billNumber);
    if (h.date.isValid())
        txtdate->setDate(h.date);
    if (h.interestDate.isValid())
        txtIDate->setDate(h.interestDate);
    choose(txtName, h.party, "party");
    choose(txtBy, h.account, "account");
    // No account named (a bill was saved): the blank entry where the list
    // has one, else its first account.
    if (h.account.isEmpty() && !ctl_.traits().accountListHasBlank && txtBy->count() > 0)
        txtBy->setCurrentIndex(0);
    choose(txtType, h.typeName, "type");
    txtVat36->setText(h.vat36);
    txtFormC->setText(h.formC);
    txtTransporter->setText(h.transporter);
    txtVehicle->setEditText(h.vehicle);
    txtLRRR->setText(h.lrrr);
    txtVDesc->setEditText(h.transportDescription);
    txtDesc->setEditText(h.narration);
    if (chkVatInvoice)
        chkVatInvoice->setChecked(h.billType == BillTypeCode::VAT);
    // The party's information and invoice type show once the party box is left.
    return refused;
}

void frmBill::showTotals()
{
    const BillTotals& t = ctl_.calculator().totals();
    lblGAmount->setText(t.grossAmount.toString2());
    lblTaxes->setText(t.taxesAmount.toString2());
    if (lblSurcharge) {
        lblSurcharge->setText(t.surcharge.toString2());
        lblRoundOff->setText(t.roundOff.toString2());
    }
    lblNetAmount->setText(t.netAmount.toString2());
}

template <class F> void frmBill::guarded(F&& act)
{
    try {
        act();
    } catch (const DbError& e) {
        const QString text = e.text();
        // Never a modal box in the middle of a focus change.
        QTimer::singleShot(0, this, [text] { Messages::error(text); });
    }
}

void frmBill::txtdate_LostFocus(QWidget* newFocus)
{
    txtdate->interpretText();
    // The grid does not ask for validation: moving to it leaves the interest date alone.
    if (newFocus != FGrid1)
        txtIDate->setDate(txtdate->date());
    const QDate d = txtdate->date();
    QTimer::singleShot(0, this, [d] { WarnIfSunday(d); });
}

void frmBill::txtName_LostFocus()
{
    guarded([this] {
        const auto out = ctl_.partyLeft(txtName->currentText(), txtdate->date());
        if (!out)
            return;
        lblOpeningBal->setText(out->info.balance);
        if (!out->info.found)
            return;
        lblPhone->setText(out->info.phone);
        lblAdd1->setText(out->info.address);
        lblArea->setText(out->info.area);
        lblGroup->setText(out->info.group);
        if (lblInvoiceType && out->invoiceType)
            lblInvoiceType->setText(*out->invoiceType);
        if (out->billNumber)
            txtBILL->setText(*out->billNumber);
    });
}

bool frmBill::headerEnter(QWidget* field)
{
    auto to = [](QWidget* w) {
        w->setFocus(Qt::TabFocusReason);
        return true;
    };
    if (field == txtBILL)
        return leaveBillNumber(txtdate) ? to(txtdate) : true;
    if (field == txtdate) {
        txtdate->interpretText();
        return to(txtType->isVisible() ? static_cast<QWidget*>(txtType) : txtName);
    }
    if (field == txtType)
        return to(txtName);
    if (field == txtName)
        return to(txtBy);
    if (field == txtBy) {
        if (FrameTransport->isVisible())
            return to(txtTransporter);
        goToGrid();
        return true;
    }
    if (field == txtTransporter)
        return to(txtVehicle);
    if (field == txtVehicle)
        return to(txtLRRR);
    if (field == txtLRRR)
        return to(txtVDesc);
    if (field == txtVDesc) {
        goToGrid();
        return true;
    }
    if (field == txtDesc) {
        if (cmdSave->isEnabled())
            cmdSave->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

bool frmBill::leaveBillNumber(QWidget* target)
{
    // Save checks the number itself; Exit throws the bill away.
    if (!txtBILL->hasFocus() || target == txtBILL || target == cmdSave || target == cmdExit)
        return true;
    const std::optional<QString> why = BillNumberRefusal(kind(), txtBILL->text());
    if (!why)
        return true;
    Messages::show(*why);
    txtBILL->setFocus(Qt::OtherFocusReason);
    txtBILL->selectAll();
    return false;
}

void frmBill::goToGrid()
{
    // Always the first line's first cell, whatever the grid holds.
    ctl_.headerToGrid();
    syncGridView();
    FGrid1->setFocus(Qt::OtherFocusReason);
    FGrid1_GotFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- buttons

void frmBill::cmdExit_Click() { reject(); }

void frmBill::cmdSave_Click()
{
    if (!hooks_)
        return;
    guarded([this] {
        ctl_.document().header = header();
        BillSaveAnswers answers;
        BillSaveResult r = hooks_->save(ctl_, answers);
        if (r.asksZeroNet && Messages::ask(kZeroNetQuestion)) {
            answers.saveZeroNet = true;
            r = hooks_->save(ctl_, answers);
        }
        if (!r.saved()) {
            if (r.messageInBox)
                Messages::show(r.message);
            else if (!r.message.isEmpty())
                MainWindow().setStatusPanel(1, r.message);
            if (r.focus == BillField::Party) {
                txtName->setFocus(Qt::OtherFocusReason);
            } else if (r.focus == BillField::BillNumber) {
                txtBILL->setFocus(Qt::OtherFocusReason);
                txtBILL->selectAll();
            }
            showTotals();
            return;
        }
        if (r.closeForm) {
            accept();
            return;
        }
        // The bill is stored: a failed print only says so.
        if (r.offerPrint && Messages::ask(kPrintVoucherQuestion))
            ctl_.traits().printBill(r.tId);
        MainWindow().setStatusPanel(1, hooks_->startNextBill(ctl_));
        // The next bill: the header the save left, zero totals, an empty grid.
        hideEditors();
        showHeader(ctl_.document().header);
        showTotals();
        const QString zero = QString::fromLatin1(ctl_.traits().zeroTotalsCaption);
        for (QLabel* l : {lblGAmount, lblTaxes, lblSurcharge, lblRoundOff, lblNetAmount})
            if (l)
                l->setText(zero);
        syncGridView();
        txtBILL->setFocus(Qt::OtherFocusReason);
    });
}

void frmBill::cmdNewNarration_Click()
{
    ShowNameList(QStringLiteral("frmNarration"), this);
    guarded([this] { FillNarrationList(); });
}

void frmBill::chkVatInvoice_Click()
{
    guarded([this] { txtBILL->setText(ctl_.numberForVatInvoice(chkVatInvoice->isChecked())); });
}

void frmBill::Form_KeyDown(QKeyEvent* k)
{
    // Ctrl alone: with Shift or Alt these keys mean nothing here.
    if (k->modifiers() != Qt::ControlModifier)
        return;
    switch (k->key()) {
    case Qt::Key_L:
        ShowLedgerForm(this, false);
        // Both boxes are filled again and left without a choice.
        guarded([this] { FillLedgerCombos(); });
        break;
    case Qt::Key_I:
        ShowNewItemForm(this);
        guarded([this] { FillItemList(); });
        break;
    case Qt::Key_B:
        if (!ctl_.traits().form().newBatchKey)
            break;
        ShowNewBatch(this);
        guarded([this] {
            ctl_.afterNewBatch();
            showLineInfo();
            // An open drop-down shows what the line now offers.
            if (editorKind_ == BillEditor::Combo1)
                fillCombo(Combo1, ctl_.combo1());
            else if (editorKind_ == BillEditor::Combo2)
                fillCombo(Combo2, ctl_.combo2());
        });
        break;
    default: break;
    }
}

void frmBill::keyPressEvent(QKeyEvent* e)
{
    // Only Exit and the close box close a bill form: a stray Escape never
    // throws away the bill being typed.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// ------------------------------------------------------------ the editors

QWidget* frmBill::openEditor() const { return editor_ && editor_->isVisible() ? editor_.data() : nullptr; }

bool frmBill::inGrid(const QWidget* w) const { return w && (w == FGrid1 || FGrid1->isAncestorOf(w)); }

bool frmBill::editorHasFocus() const
{
    QWidget* f = QApplication::focusWidget();
    return editor_ && editor_->isVisible() && f && (f == editor_ || editor_->isAncestorOf(f));
}

QListWidget* frmBill::listOf(BillEditor e) const
{
    switch (e) {
    case BillEditor::List1: return List1;
    case BillEditor::List2: return List2;
    case BillEditor::List3: return List3;
    default: return nullptr;
    }
}

void frmBill::syncGridView()
{
    const QModelIndex i = ctl_.grid().index(ctl_.gridRow(), ctl_.gridCol());
    syncingView_ = true;
    if (i.isValid())
        FGrid1->setCurrentIndex(i);
    syncingView_ = false;
}

void frmBill::hideEditors()
{
    for (QWidget* w : std::initializer_list<QWidget*>{Text1, List1, List2, List3, Combo1, Combo2})
        w->hide();
    editor_ = nullptr;
    editorKind_ = BillEditor::None;
}

void frmBill::FGrid1_GotFocus(Qt::FocusReason reason)
{
    if (!userMove(reason))
        return;
    if (parkInGrid_) {
        parkInGrid_ = false;
        return;
    }
    // After the handler that gave the grid the focus has returned (and the
    // editor it closed is hidden), once however often the focus arrived.
    if (openPending_)
        return;
    openPending_ = true;
    // The keys typed meanwhile (Down, Enter for the list that opens) wait for it.
    OpenWhenHandled(this, [this] { openEditorNow(); });
}

void frmBill::openEditorNow()
{
    openPending_ = false;
    // The focus went on elsewhere meanwhile. (The window's own focus: after a
    // message box the window may not be active again yet.)
    if (focusWidget() != FGrid1)
        return;
    guarded([this] {
        const EditorOpening op = ctl_.gridGotFocus();
        syncGridView();
        showEditor(op);
    });
}

RefusalPlace frmBill::cellPlace()
{
    const int row = ctl_.CurRow(), col = ctl_.CurCol();
    // The caption over the column, where the form shows one (Free and Batch
    // stand over a tax line's direction and kind, and only while in use).
    const QLabel* heading = col >= 0 && col < BillCol::Count ? headingLabels_[size_t(col)] : nullptr;
    const QString caption = heading && !heading->isHidden() ? heading->text() : QString();
    const QString item = ctl_.grid().cell(row, BillCol::Name).trimmed();
    return GridCellPlace(FGrid1, ctl_.grid().index(row, col),
                         item.isEmpty() || caption.isEmpty() ? GridCellName(caption, row)
                                                             : QStringLiteral("%1 of %2").arg(caption, item));
}

void frmBill::fillCombo(QComboBox* box, const PickCombo& c)
{
    box->clear();
    box->addItems(c.entries);
    box->setCurrentIndex(c.selected);
}

void frmBill::showEditor(const EditorOpening& op)
{
    hideEditors();
    switch (op.editor) {
    case BillEditor::None: return;
    case BillEditor::Narration: txtDesc->setFocus(Qt::OtherFocusReason); return;
    case BillEditor::Text1:
        Text1->setAlignment(op.rightAligned ? Qt::AlignRight : Qt::AlignLeft);
        if (op.figures)
            SetFiguresOnly(Text1, op.figures->kind, op.figures->name);
        else
            SetFiguresOnly(Text1, std::nullopt);
        Text1->setText(op.text);
        editor_ = Text1;
        break;
    case BillEditor::List1:
    case BillEditor::List2:
    case BillEditor::List3: {
        QListWidget* l = listOf(op.editor);
        const QStringList entries = op.editor == BillEditor::List1   ? ctl_.list1()
                                    : op.editor == BillEditor::List2 ? ctl_.list2()
                                                                     : ctl_.list3();
        // The letters typed into it make a new name, however fast they come.
        BeginNewSearch(l);
        // The cell's text selects its entry; another text selects none.
        const qsizetype i = ListBoxFind(entries, op.text);
        l->setCurrentRow(int(i));
        if (i < 0)
            l->clearSelection();
        editor_ = l;
        break;
    }
    case BillEditor::Combo1:
        fillCombo(Combo1, ctl_.combo1());
        editor_ = Combo1;
        break;
    case BillEditor::Combo2:
        fillCombo(Combo2, ctl_.combo2());
        editor_ = Combo2;
        break;
    }
    editorKind_ = op.editor;
    placeEditor();
    editor_->show();
    editor_->raise();
    editor_->setFocus(Qt::OtherFocusReason);
    if (editor_ == Text1) {
        Text1->selectAll();
        const BillFormTraits& f = ctl_.traits().form();
        const bool items = ctl_.stage() == BillEntryStage::ItemEntry;
        if (f.lastSalePrice && lblHint && items && op.col == BillCol::Rate)
            lblHint->setText(QStringLiteral("Press F11 for Last Sale Price"));
        // A sale's description is chosen from the units still in stock.
        if (f.attributeEntry == LineAttributeEntry::FromStock && items && op.col == BillCol::Description)
            OpenWhenHandled(this, [this] { pickAvailableDescription(); });
    }
}

void frmBill::pickAvailableDescription()
{
    if (editor_ != Text1 || !Text1->isVisible() || ctl_.stage() != BillEntryStage::ItemEntry ||
        ctl_.CurCol() != BillCol::Description)
        return;
    const int row = ctl_.CurRow();
    const auto item = ItemNumberOfCell(ctl_.grid().cell(row, BillCol::ItemNo));
    if (!item)
        return; // a line without an item: its description is typed
    LineAttributes line = ctl_.lineAttributes(row);
    const QString chosen = PickAvailableDescription(this, *item, line, Text1->text());
    ctl_.setLineAttributes(row, line);
    if (editor_ != Text1 || !Text1->isVisible())
        return;
    Text1->setText(chosen);
    Text1->setFocus(Qt::OtherFocusReason);
    // As if Enter was pressed: the serial-number checks, then the next cell.
    commitByEnter();
}

void frmBill::lastSalePrice()
{
    if (txtName->currentText().isEmpty())
        return;
    const int party = txtName->currentData().toInt();
    guarded([&] {
        if (const auto price = ctl_.lastSalePrice(party))
            Text1->setText(*price);
    });
}

void frmBill::placeEditor()
{
    if (!editor_ || editorKind_ == BillEditor::None)
        return;
    if (QListWidget* l = listOf(editorKind_)) {
        // The pick lists stand at their own places over the right of the grid.
        const BillFormTraits& f = ctl_.traits().form();
        const int which = editorKind_ == BillEditor::List1 ? 0 : editorKind_ == BillEditor::List2 ? 1 : 2;
        const int left[3] = {f.list1Left, f.list2Left, f.list3Left};
        const int width = px(kListWidthTwips[which]);
        const int x = std::min(px(left[which]), this->width() - width - 4);
        l->setGeometry(x, FGrid1->y(), width, FGrid1->height());
        return;
    }
    // Text1 and the drop-down lists lie over the cell they edit.
    const QModelIndex i = ctl_.grid().index(ctl_.CurRow(), ctl_.CurCol());
    if (!i.isValid())
        return;
    FGrid1->scrollTo(i);
    const QRect cell = FGrid1->visualRect(i);
    const QPoint at = FGrid1->viewport()->mapTo(this, cell.topLeft());
    const int height = editorKind_ == BillEditor::Text1 ? cell.height() : editor_->sizeHint().height();
    editor_->setGeometry(at.x(), at.y(), cell.width(), height);
}

// ---------------------------------------------------------------- commits

CommitResult frmBill::commitOpenEditor()
{
    switch (editorKind_) {
    case BillEditor::Text1: return ctl_.commitText(Text1->text());
    case BillEditor::Combo1: return ctl_.commitCombo(BillEditor::Combo1, Combo1->currentIndex());
    case BillEditor::Combo2: return ctl_.commitCombo(BillEditor::Combo2, Combo2->currentIndex());
    case BillEditor::List1:
    case BillEditor::List2:
    case BillEditor::List3: {
        QListWidget* l = listOf(editorKind_);
        const QListWidgetItem* item = l->currentItem();
        return ctl_.choose(editorKind_, item && item->isSelected() ? item->text() : QString());
    }
    default: return CommitResult::ClosedWithoutMove;
    }
}

void frmBill::commitByEnter()
{
    CommitResult r = CommitResult::Refused;
    guarded([&] { r = commitOpenEditor(); });
    afterCommit(r);
}

void frmBill::showLineInfo()
{
    showTotals();
    if (const auto& hint = ctl_.stockHint())
        lblStock->setText(*hint);
}

void frmBill::afterCommit(CommitResult r)
{
    showLineInfo();
    switch (r) {
    case CommitResult::Refused:
        // The editor keeps its text and the focus; a cell of figures says
        // what it refused, as the range refusals do.
        if (editor_ == Text1 && TakesFiguresOnly(Text1) && HoldsNoFigure(Text1))
            Messages::show(NoFigureMessage(Text1));
        return;
    case CommitResult::MovedOn:
        // The grid takes the focus first; its next editor opens once this has
        // returned, also while a message box of the commit keeps the window inactive.
        syncGridView();
        FGrid1->setFocus(Qt::OtherFocusReason);
        FGrid1_GotFocus(Qt::OtherFocusReason);
        break;
    case CommitResult::ClosedWithoutMove:
        parkInGrid_ = true;
        FGrid1->setFocus(Qt::OtherFocusReason);
        parkInGrid_ = false;
        break;
    case CommitResult::ToNarration: txtDesc->setFocus(Qt::OtherFocusReason); break;
    }
    hideEditors();
}

bool frmBill::leaveEditor(QWidget* target)
{
    if (!editorHasFocus() || inGrid(target) || target == editor_)
        return true;
    CommitResult r = CommitResult::Refused;
    guarded([&] { r = commitOpenEditor(); });
    showLineInfo();
    if (r == CommitResult::Refused)
        return false;
    // The control the user went to takes the focus (a clicked button its
    // click too); the cell written stays the grid's current cell.
    syncGridView();
    if (target) {
        target->setFocus(Qt::OtherFocusReason);
    } else {
        parkInGrid_ = true;
        FGrid1->setFocus(Qt::OtherFocusReason);
        parkInGrid_ = false;
    }
    hideEditors();
    return true;
}

QWidget* frmBill::clickTarget(QWidget* w) const
{
    for (; w && w != this; w = w->parentWidget())
        if ((w->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus && w->isEnabled())
            return w->focusProxy() ? w->focusProxy() : w;
    return nullptr;
}

QWidget* frmBill::tabTarget(bool forward) const
{
    // Tab out of an editor leaves the grid, as Tab from the grid would.
    QWidget* w = FGrid1;
    for (int guard = 0; guard < 200; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == FGrid1)
            return nullptr;
        if (w->window() == this && w->isVisibleTo(const_cast<frmBill*>(this)) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() && !inGrid(w) &&
            !(editor_ && (w == editor_ || editor_->isAncestorOf(w))))
            return w;
    }
    return nullptr;
}

bool frmBill::editorKey(QKeyEvent* k)
{
    if (!editorHasFocus())
        return false;
    if (isEnter(k)) {
        // A refused commit leaves the editor as it is, with the focus.
        commitByEnter();
        return true;
    }
    if (k->key() == Qt::Key_F11 && editorKind_ == BillEditor::Text1 && ctl_.traits().form().lastSalePrice &&
        ctl_.stage() == BillEntryStage::ItemEntry && ctl_.CurCol() == BillCol::Rate) {
        // The rate the party last paid; committed with Enter like a typed one.
        lastSalePrice();
        return true;
    }
    if (k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier) {
        // Escape in a pick list ends its kind of line: the item list's first
        // entry (normally "<EOF>"), the tax lists' "<EOF>" wherever it stands;
        // elsewhere it neither commits nor closes anything.
        if (QListWidget* l = listOf(editorKind_); l && l->count() > 0) {
            const auto end = l->findItems(kEndMarker, Qt::MatchExactly);
            l->setCurrentRow(l != List1 && !end.isEmpty() ? l->row(end.first()) : 0);
            commitByEnter();
        }
        return true;
    }
    if (QListWidget* l = listOf(editorKind_); l && k->key() == Qt::Key_Down && k->modifiers() == Qt::NoModifier &&
                                                l->selectedItems().isEmpty() && l->count() > 0) {
        // From no choice the down arrow comes to the first entry, not the second.
        l->setCurrentRow(0);
        return true;
    }
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
        const bool forward = k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier);
        QWidget* target = tabTarget(forward);
        leaveEditor(target);
        return true;
    }
    // The lines by keys: the arrows of the text editor (Ctrl with the arrows
    // in any editor) go to the line above or below, Ctrl+Delete removes the
    // line.
    const auto mods = k->modifiers() & ~Qt::KeypadModifier;
    if ((k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) &&
        (mods == Qt::ControlModifier || (mods == Qt::NoModifier && editorKind_ == BillEditor::Text1))) {
        moveToRow(k->key() == Qt::Key_Up ? -1 : 1);
        return true;
    }
    if (k->key() == Qt::Key_Delete && mods == Qt::ControlModifier) {
        removeLine();
        return true;
    }
    return false;
}

bool frmBill::gridKey(QKeyEvent* k)
{
    // The grid has the focus with no editor open (a cell that opens none).
    const auto mods = k->modifiers() & ~Qt::KeypadModifier;
    if ((k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) &&
        (mods == Qt::NoModifier || mods == Qt::ControlModifier)) {
        moveToRow(k->key() == Qt::Key_Up ? -1 : 1);
        return true;
    }
    if (k->key() == Qt::Key_Delete && mods == Qt::ControlModifier) {
        removeLine();
        return true;
    }
    if (isEnter(k)) {
        FGrid1_GotFocus(Qt::OtherFocusReason); // the current cell's editor, where it has one
        return true;
    }
    return false;
}

void frmBill::moveToRow(int delta)
{
    // As a click on that cell: the open editor is dropped, not committed.
    if (ctl_.moveRow(delta))
        afterCommit(CommitResult::MovedOn);
}

void frmBill::removeLine()
{
    CommitResult r = CommitResult::ClosedWithoutMove;
    guarded([&] { r = ctl_.RemoveCurrentLine(); });
    if (r == CommitResult::MovedOn)
        afterCommit(r);
}

// ----------------------------------------------------------- the filter

bool frmBill::eventFilter(QObject* o, QEvent* e)
{
    // A click reaches the window before Qt moves the focus to the control
    // under it: the open editor is committed (or the click refused) first.
    if (o == windowHandle() && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)) {
        QWidget* under = childAt(static_cast<QMouseEvent*>(e)->position().toPoint());
        return under && !mousePressed(under);
    }
    if (!o->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(o);
    if (w->window() != this)
        return false; // other windows, the drop-downs' popups among them
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        // Seen once, at the control that has the focus.
        if (w != QApplication::focusWidget())
            return false;
        Form_KeyDown(k);
        if (editorKey(k))
            return true;
        if (w == FGrid1 && gridKey(k))
            return true;
        if (w == txtBILL && (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && !leaveBillNumber(nullptr))
            return true;
        if (isEnter(k)) {
            for (QWidget* f = w; f && f != this; f = f->parentWidget()) {
                if (auto* c = qobject_cast<QComboBox*>(f); c && c->view()->isVisible())
                    return false; // the open drop-down takes its choice first
                if (headerEnter(f))
                    return true;
            }
        }
        return false;
    }
    case QEvent::Shortcut: {
        if (txtBILL->hasFocus() && w != txtBILL) {
            auto* l = qobject_cast<QLabel*>(w);
            if (!leaveBillNumber(l && l->buddy() ? l->buddy() : w))
                return true;
        }
        if (!editorHasFocus() || w == editor_)
            return false;
        // An access key: the buddy of a label, or the control itself.
        QWidget* target = w;
        if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy())
            target = l->buddy();
        return !leaveEditor(target);
    }
    case QEvent::FocusIn:
        if (w == FGrid1)
            FGrid1_GotFocus(static_cast<QFocusEvent*>(e)->reason());
        return false;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        if (!userMove(reason))
            return false;
        if (w == Text1 && lblHint && ctl_.stage() == BillEntryStage::ItemEntry && ctl_.CurCol() == BillCol::Rate)
            lblHint->clear();
        if (w == List1 || w == List2 || w == List3) {
            // A pick list is shown only while it has the focus.
            w->hide();
            if (editor_ == w)
                hideEditors();
        } else if (w == txtdate) {
            txtdate_LostFocus(QApplication::focusWidget());
        } else if (w == txtName) {
            txtName_LostFocus();
        }
        return false;
    }
    default: return false;
    }
}

bool frmBill::mousePressed(QWidget* under)
{
    // A click that moves the focus away from a number that cannot be stored is refused.
    if (QWidget* to = inGrid(under) ? FGrid1 : clickTarget(under); to && !leaveBillNumber(to))
        return false;
    if (inGrid(under)) {
        // The grid asks for no commit. A click into it while it has the
        // focus opens the clicked cell's editor, as a click from outside does.
        if (FGrid1->hasFocus())
            FGrid1_GotFocus(Qt::MouseFocusReason);
        return true;
    }
    if (!editorHasFocus() || under == editor_ || (editor_ && editor_->isAncestorOf(under)))
        return true;
    QWidget* target = clickTarget(under);
    if (!target)
        return true; // nothing takes the focus: the editor keeps it
    return leaveEditor(target);
}

// ------------------------------------------------------------------ opening

void ShowBillForm(QWidget* parent, BillKind kind, bool flagModify, std::int32_t tId)
{
    try {
        frmBill form(kind, parent, flagModify, tId);
        form.exec();
    } catch (const DbError& e) {
        Messages::error(e.text());
    }
}

} // namespace korvana
