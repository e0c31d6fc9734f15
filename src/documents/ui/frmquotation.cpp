/*
 * Lets a sale quotation be typed line by line and saves it. The boxes are only a view: editor_
 * holds the fields, the grid's rows, the open panel or picker and the totals. An editing act goes
 * through run(), which copies the boxes into the editor, calls one of its methods, shows the
 * editor again and moves the focus where the method says. Enter, focus changes and shortcuts
 * arrive through an event filter on the application, and moving_ tells the window's own focus
 * moves from the user's. Saving passes header() and the editor to SaveQuotation().
 */
#include "frmquotation.h"
#include "platform/ui/acts.h"
#include "platform/ui/amountboxes.h"

#include "core/appstate.h"
#include "core/converters.h"
#include "core/mainwindowmenus.h"
#include "core/ui/skinui.h"
#include "entry/bills/form/billformdata.h" // NarrationNames, TypeBoxEntries, VehicleNames
#include "entry/vouchers/ui/entrycontrols.h"
#include "masters/accounts/ui/frmledger.h"
#include "masters/accounts/ui/frmnamelist.h"
#include "masters/inventory/inventorycommands.h" // DescribeFailure
#include "masters/inventory/ui/frmitem.h"
#include "platform/db/connection.h"
#include "platform/messages.h"
#include "platform/ui/dialogkeys.h"
#include "platform/ui/typeahead.h"
#include "printing/forms/billprints.h"
#include "shell/ui/toolbaricons.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace korvana {

namespace {

inline const QString kYetToImplement = QStringLiteral("Yet To Implement");

// The widths of the item-line panel's fields; each grid column is one pixel narrower.
constexpr int kLineWidths[QuotationCol::Count] = {190, 200, 100, 90, 80, 100};
// Shared by both tax panels: the tax, its direction, its kind and its value, in that order.
constexpr int kTaxWidths[4] = {220, 110, 110, 100};
// Where the pickers stand in the window's inner area.
constexpr QPoint kItemPickerAt(50, 170), kQuantityPickerAt(450, 170);

// A control of a fixed width.
template <class W> W* sized(W* w, int width)
{
    w->setFixedWidth(width);
    return w;
}

QFrame* pictureBox(QWidget* parent, const char* name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

// A panel of fields, each with its caption above it.
void captionedRow(QFrame* panel, const std::vector<std::pair<const char*, QWidget*>>& fields)
{
    // Captions stand in row 0 and fields in row 1. After the loop c is one past the last column,
    // so the stretch goes to an empty column and holds the fields to the left: six fields fill
    // columns 0 to 5 and column 6 stretches.
    auto* g = new QGridLayout(panel);
    g->setContentsMargins(4, 2, 4, 4);
    g->setHorizontalSpacing(1);
    g->setVerticalSpacing(1);
    int c = 0;
    for (const auto& [caption, field] : fields) {
        QLabel* l = new QLabel(QString::fromUtf8(caption), panel);
        l->setBuddy(field);
        g->addWidget(l, 0, c);
        g->addWidget(field, 1, c++);
    }
    g->setColumnStretch(c, 1);
}

// A picker: a raised frame with its caption line and two fields beside each other.
QFrame* picker(QWidget* parent, const char* name, const QString& caption,
               const std::vector<std::pair<const char*, QWidget*>>& fields)
{
    // The frame belongs to no layout of the window: it stays hidden until showEditor() places it
    // over the other controls.
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::Box);
    f->setLineWidth(2);
    f->setAutoFillBackground(true);
    // The selector names this one frame. A bare QFrame rule would reach the labels inside too, as
    // QLabel is a QFrame.
    f->setStyleSheet(QStringLiteral("QFrame#%1 { background: #E0FFFF; }").arg(QLatin1String(name)));
    auto* g = new QGridLayout(f);
    g->setContentsMargins(6, 2, 6, 6);
    g->setVerticalSpacing(2);
    QLabel* title = new QLabel(caption, f);
    title->setObjectName(QString::fromLatin1(name) + QStringLiteral("Caption"));
    title->setStyleSheet(QStringLiteral("background: #000080; color: white; font-weight: bold; padding: 1px 4px;"));
    g->addWidget(title, 0, 0, 1, int(fields.size()));
    int c = 0;
    for (const auto& [text, field] : fields) {
        QLabel* l = new QLabel(QString::fromUtf8(text), f);
        l->setBuddy(field);
        g->addWidget(l, 1, c);
        // The fields were created on the window; adding them to this layout makes the frame their
        // parent, so they show and hide with it.
        g->addWidget(field, 2, c++);
    }
    f->hide();
    return f;
}

} // namespace

// ------------------------------------------------------------------ building

frmQuotation::frmQuotation(QWidget* parent, bool flagModify, std::int32_t tId)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    FlagModify = flagModify;
    T_ID = tId;
    setObjectName(QStringLiteral("frmQuotation"));
    setWindowTitle(QStringLiteral("Sale"));
    // Enter is the window's own key in every field.
    setProperty(kOwnEnterKey, true);
    // The order counts: the layout places controls that must exist, and the load fills them and
    // hides parts of the finished layout.
    buildControls();
    buildLayout();
    Form_Load();
    // The window sees every key and focus change of its controls first.
    qApp->installEventFilter(this);
}

frmQuotation::~frmQuotation()
{
    // Taken off while the object is still whole, so that no event reaches eventFilter() during the
    // teardown.
    qApp->removeEventFilter(this);
    // The grid's model lives in editor_, a member destroyed before the base class deletes the
    // child widgets, so the view lets go of it first.
    ItemGrid->setModel(nullptr);
}

void frmQuotation::buildControls()
{
    txtBILL = sized(EntryTextBox(this, "txtBILL"), 110);
    chkVatInvoice = new QCheckBox(QStringLiteral("VAT Invoice"), this);
    chkVatInvoice->setObjectName(QStringLiteral("chkVatInvoice"));
    txtdate = EntryDatePicker("txtdate", this);
    txtIDate = EntryDatePicker("txtIDate", this);
    lblIDate = EntryLabel(this, "lblIDate", QStringLiteral("&Int. Date"), txtIDate);
    txtSaleType = sized(EntryDropDown(this, "txtSaleType"), 160);
    lblSaleType = EntryLabel(this, "lblSaleType", QStringLiteral("Sale &Type"), txtSaleType);
    txtName = sized(EntryDropDown(this, "txtName"), 260);
    txtBy = sized(EntryDropDown(this, "txtBy"), 260);
    txtFormNo = sized(EntryTextBox(this, "txtFormNo"), 130);
    chkDeductTaxFromAmount = new QCheckBox(QStringLiteral("Deduct Tax From Amount"), this);
    chkDeductTaxFromAmount->setObjectName(QStringLiteral("chkDeductTaxFromAmount"));

    lblOpeningBal = EntryLabel(this, "lblOpeningBal", QString());
    lblOpeningBal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblOpeningBal->setStyleSheet(QStringLiteral("font-weight: bold;"));
    lblPhone = EntryLabel(this, "lblPhone", QStringLiteral("Phone"));
    lblAdd1 = EntryLabel(this, "lblAdd1", QStringLiteral("Address 1"));
    lblArea = EntryLabel(this, "lblArea", QStringLiteral("Area"));
    lblGroup = EntryLabel(this, "lblGroup", QStringLiteral("Group"));
    // With an ignored width a long address is cut short instead of widening the window, which
    // takes its size from the layout.
    for (QLabel* l : {lblPhone, lblAdd1, lblArea, lblGroup})
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    PictureTransport = pictureBox(this, "PictureTransport");
    const TransportFields transport = AddTransportFields(PictureTransport);
    txtTransporter = transport.transporter;
    txtVehicle = transport.vehicle;
    txtLRRR = transport.lrrr;
    txtVDesc = transport.description;

    // The three entry panels share one place above the grid.
    PictureItemLine = pictureBox(this, "PictureItemLine");
    txtItemName = sized(EntryTextBox(PictureItemLine, "txtItemName"), kLineWidths[0]);
    txtItemName->setReadOnly(true); // filled by the item picker
    txtItemDescription = sized(EntryTextBox(PictureItemLine, "txtItemDescription"), kLineWidths[1]);
    txtItemQuantity = sized(EntryTextBox(PictureItemLine, "txtItemQuantity"), kLineWidths[2]);
    txtItemQuantity->setReadOnly(true); // filled by the quantity picker
    txtRate = sized(EntryTextBox(PictureItemLine, "txtRate"), kLineWidths[3]);
    txtDiscount = sized(EntryTextBox(PictureItemLine, "txtDiscount"), kLineWidths[4]);
    txtAmount = sized(EntryTextBox(PictureItemLine, "txtAmount"), kLineWidths[5]);
    TakeFiguresOnly(txtRate, FigureKind::Amount, QStringLiteral("Rate"));
    TakeFiguresOnly(txtDiscount, FigureKind::Amount, QStringLiteral("Discount"));
    TakeFiguresOnly(txtAmount, FigureKind::Amount, QStringLiteral("Amount"));
    for (QLineEdit* e : {txtRate, txtDiscount, txtAmount})
        e->setAlignment(Qt::AlignRight);
    captionedRow(PictureItemLine, {{"Item Name", txtItemName},
                                   {"Description", txtItemDescription},
                                   {"Qty.", txtItemQuantity},
                                   {"Unit Price", txtRate},
                                   {"Discount", txtDiscount},
                                   {"Amount", txtAmount}});

    // Builds one tax panel and stores its four controls through the reference parameters, so the
    // item tax and the bill tax behave alike. The panel comes back hidden, and showEditor()
    // decides when it is seen.
    const auto taxPanel = [this](const char* name, QComboBox*& tax, const char* taxName, const char* caption,
                                 QComboBox*& direction, const char* directionName, QComboBox*& kind,
                                 const char* kindName, QLineEdit*& value, const char* valueName) {
        QFrame* p = pictureBox(this, name);
        tax = sized(EntryDropDown(p, taxName), kTaxWidths[0]);
        direction = sized(EntryDropDown(p, directionName), kTaxWidths[1]);
        kind = sized(EntryDropDown(p, kindName), kTaxWidths[2]);
        value = sized(EntryTextBox(p, valueName), kTaxWidths[3]);
        value->setAlignment(Qt::AlignRight);
        // A percent is a rate (up to 999.99); a fixed tax's value an amount.
        const QString valueCaption = QString::fromLatin1(caption) + QStringLiteral(" Value");
        // Starts out as a percentage; each change of the kind box sets the rule anew, so the
        // accepted figures follow what the value means.
        TakeFiguresOnly(value, FigureKind::Percentage, valueCaption);
        connect(kind, &QComboBox::currentTextChanged, value, [value, valueCaption](const QString& k) {
            TakeFiguresOnly(value, k == QuotationWords::Fixed ? FigureKind::TaxValue : FigureKind::Percentage, valueCaption);
        });
        captionedRow(p, {{caption, tax}, {"Add / Subtract", direction}, {"Fixed / Percent", kind}, {"Value", value}});
        p->hide();
        return p;
    };
    PictureItemTax = taxPanel("PictureItemTax", txtItemTax, "txtItemTax", "Item Tax", txtItemTaxAddSubtract,
                              "txtItemTaxAddSubtract", txtItemFixedPercent, "txtItemFixedPercent", txtItemTaxValue,
                              "txtItemTaxValue");
    PictureTotalTax = taxPanel("PictureTotalTax", txtTotalTax, "txtTotalTax", "Tax", txtTotalTaxAddSubtract,
                               "txtTotalTaxAddSubtract", txtTotalTaxFixedPercent, "txtTotalTaxFixedPercent",
                               txtTotalTaxValue, "txtTotalTaxValue");

    txtID = sized(EntryTextBox(this, "txtID"), 70);
    txtItem = sized(EntryDropDown(this, "txtItem"), 260);
    FrameItemName = picker(this, "FrameItemName", QStringLiteral("Select Item"), {{"ID", txtID}, {"Name", txtItem}});
    txtQuantity = sized(EntryTextBox(this, "txtQuantity"), 90);
    TakeFiguresOnly(txtQuantity, FigureKind::Quantity, QStringLiteral("Qty."));
    txtUnit = sized(EntryDropDown(this, "txtUnit"), 130);
    FrameItemQuantity =
        picker(this, "FrameItemQuantity", QStringLiteral("Select Quantity"), {{"Qty.", txtQuantity}, {"Unit", txtUnit}});

    lblStock = EntryLabel(this, "lblStock", QStringLiteral("Current Stock"));
    ItemGrid = new QTableView(this);
    ItemGrid->setObjectName(QStringLiteral("ItemGrid"));
    // The grid shows the editor's own model, so rows the editor adds or deletes need no copying
    // here.
    ItemGrid->setModel(&editor_.grid());
    ItemGrid->verticalHeader()->hide();
    ItemGrid->verticalHeader()->setDefaultSectionSize(20);
    ItemGrid->horizontalHeader()->setHighlightSections(false);
    // Cells aren't typed into: lines are entered and changed through the panel above the grid.
    ItemGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ItemGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ItemGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ItemGrid->setTabKeyNavigation(false);
    ItemGrid->setWordWrap(false);
    ItemGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The header has sections to size only once the model is set. The sums give 190 - 1 + 4 = 193
    // for the first column and 200 - 1 + 1 = 200 for the second; the others likewise keep their
    // panel width.
    for (int c = 0; c < QuotationCol::Count; ++c)
        ItemGrid->setColumnWidth(c, kLineWidths[c] - 1 + (c == 0 ? 4 : 1));
    // The selection model comes with setModel(), so the connection follows it. Editor rows count
    // from 1 and view rows from 0: view row 0 is passed as 1. An invalid index, which means no
    // current row, leaves the editor's number alone.
    connect(ItemGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur) {
                if (cur.isValid())
                    editor_.setSelectedRow(cur.row() + 1);
            });

    cmdModifyLine = EntryButton(QStringLiteral("Modi&fy Selected"), "cmdModifyLine", this);
    cmdDeleteLine = EntryButton(QStringLiteral("Delete Sele&cted"), "cmdDeleteLine", this);
    // Each takes what the boxes hold into the quotation and empties them:
    // after a refusal it asks while the boxes still show it.
    cmdAddItem = DeclareAct(EntryButton(QStringLiteral("Add Ite&m"), "cmdAddItem", this));
    cmdAddItemTax = DeclareAct(EntryButton(QStringLiteral("Add It&em Tax"), "cmdAddItemTax", this));
    cmdAddTotalTax = DeclareAct(EntryButton(QStringLiteral("&Add Total Tax"), "cmdAddTotalTax", this));
    // The buttons go through run() as well, so the editor sees what was typed last even if no
    // Enter followed.
    connect(cmdModifyLine, &QPushButton::clicked, this, [this] { run([this] { return editor_.ModifySelected(); }); });
    connect(cmdDeleteLine, &QPushButton::clicked, this, [this] { run([this] { return editor_.DeleteSelected(); }); });
    connect(cmdAddItem, &QPushButton::clicked, this, [this] { run([this] { return editor_.AddItem(); }); });
    connect(cmdAddItemTax, &QPushButton::clicked, this, [this] { run([this] { return editor_.AddItemTax(); }); });
    connect(cmdAddTotalTax, &QPushButton::clicked, this, [this] { run([this] { return editor_.AddTotalTax(); }); });
    lblGAmount = EntryAmountLabel(this, "lblGAmount");
    lblTaxes = EntryAmountLabel(this, "lblTaxes");
    lblNetAmount = EntryAmountLabel(this, "lblNetAmount");
    lblNetAmount->setStyleSheet(QStringLiteral("font-weight: bold;"));

    txtDesc = EntryTypingCombo(this, "txtDesc");
    cmdNewNarration = EntryButton(QStringLiteral("..."), "cmdNewNarration", this);
    ShowKeyOnFace(cmdNewNarration, kNewNarrationKey);
    cmdSave = DeclareAct(EntryButton(QStringLiteral("&Save"), "cmdSave", this));
    cmdExit = EntryButton(QStringLiteral("E&xit"), "cmdExit", this);
    connect(cmdNewNarration, &QPushButton::clicked, this, [this] { cmdNewNarration_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
}

void frmQuotation::buildLayout()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 6, 8, 6);
    root->setSpacing(4);

    // Header: number, dates, type, party and account on the left; the
    // transport fields and the switch on the right.
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(6);
    fields->setVerticalSpacing(3);
    fields->addWidget(EntryLabel(this, "BILL", QStringLiteral("&V No"), txtBILL), 0, 0);
    fields->addWidget(txtBILL, 0, 1);
    fields->addWidget(chkVatInvoice, 0, 2, 1, 2);
    fields->addWidget(EntryLabel(this, "Label5", QStringLiteral("&Date"), txtdate), 1, 0);
    fields->addWidget(txtdate, 1, 1);
    fields->addWidget(lblIDate, 1, 2);
    fields->addWidget(txtIDate, 1, 3);
    fields->addWidget(lblSaleType, 2, 0);
    fields->addWidget(txtSaleType, 2, 1);
    fields->addWidget(EntryLabel(this, "Label19", QStringLiteral("Form No"), txtFormNo), 2, 2);
    fields->addWidget(txtFormNo, 2, 3);
    fields->addWidget(EntryLabel(this, "Label4", QStringLiteral("&Name"), txtName), 3, 0);
    fields->addWidget(txtName, 3, 1, 1, 3);
    fields->addWidget(EntryLabel(this, "Label6", QStringLiteral("Sa&le A/C"), txtBy), 4, 0);
    fields->addWidget(txtBy, 4, 1, 1, 3);

    auto* right = new QVBoxLayout;
    right->addWidget(PictureTransport);
    right->addWidget(chkDeductTaxFromAmount);
    right->addStretch(1);
    auto* header = new QHBoxLayout;
    header->addLayout(fields);
    header->addSpacing(10);
    header->addLayout(right, 1);
    root->addLayout(header);

    // The party's details.
    auto* party = new QHBoxLayout;
    party->setSpacing(10);
    party->addWidget(lblPhone, 3);
    party->addWidget(lblAdd1, 5);
    party->addWidget(lblArea, 3);
    party->addWidget(lblGroup, 3);
    party->addWidget(lblOpeningBal, 3);
    root->addLayout(party);

    // The entry panels, one place for the three.
    auto* panels = new QGridLayout;
    panels->setContentsMargins(0, 0, 0, 0);
    for (QFrame* p : {PictureItemLine, PictureItemTax, PictureTotalTax})
        panels->addWidget(p, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    auto* panelPlace = new QWidget(this);
    panelPlace->setLayout(panels);
    // The height is held at that of the line panel, so that swapping panels doesn't move the grid
    // below.
    panelPlace->setFixedHeight(PictureItemLine->sizeHint().height());
    root->addWidget(panelPlace);
    root->addWidget(lblStock);

    // Adds the column widths to both frame edges. The columns sized in buildControls() come to 193
    // + 200 + 100 + 90 + 80 + 100 = 763, and the fixed size below allows 20 more.
    int gridWidth = ItemGrid->frameWidth() * 2;
    for (int c = 0; c < QuotationCol::Count; ++c)
        gridWidth += ItemGrid->columnWidth(c);
    ItemGrid->setFixedSize(gridWidth + 20, 230);
    root->addWidget(ItemGrid);

    // The line buttons under the grid, the totals beside them.
    auto* below = new QHBoxLayout;
    auto* buttons = new QVBoxLayout;
    auto* buttonRow1 = new QHBoxLayout;
    buttonRow1->addWidget(cmdModifyLine);
    buttonRow1->addWidget(cmdDeleteLine);
    buttonRow1->addStretch(1);
    auto* buttonRow2 = new QHBoxLayout;
    buttonRow2->addWidget(cmdAddItem);
    buttonRow2->addWidget(cmdAddItemTax);
    buttonRow2->addWidget(cmdAddTotalTax);
    buttonRow2->addStretch(1);
    buttons->addLayout(buttonRow1);
    buttons->addLayout(buttonRow2);
    QLabel* Label14 = EntryLabel(this, "Label14", QStringLiteral("Ctrl L--> New Ledger   Ctrl I--> New Item"));
    Label14->setStyleSheet(QStringLiteral("font-weight: bold;"));
    buttons->addWidget(Label14);
    below->addLayout(buttons, 1);
    auto* totals = new QGridLayout;
    totals->setVerticalSpacing(2);
    int r = 0;
    for (auto [caption, l] : {std::pair<const char*, QLabel*>{"Gross Amount", lblGAmount},
                              {"Taxes / Less", lblTaxes},
                              {"Net Amount", lblNetAmount}}) {
        totals->addWidget(new QLabel(QString::fromLatin1(caption), this), r, 0);
        totals->addWidget(l, r++, 1);
    }
    below->addLayout(totals);
    root->addLayout(below);

    // The narration, Save and Exit.
    auto* footer = new QHBoxLayout;
    footer->addWidget(EntryLabel(this, "Label2", QStringLiteral("Na&rration"), txtDesc));
    footer->addWidget(txtDesc, 1);
    footer->addWidget(cmdNewNarration);
    footer->addWidget(EntryLabel(this, "lblNote", QStringLiteral("Note:")));
    footer->addSpacing(20);
    footer->addWidget(cmdSave);
    footer->addWidget(cmdExit);
    root->addLayout(footer);

    // Tab walks the header, the line fields, the grid and its buttons, then the footer.
    QWidget* order[] = {txtBILL,          chkVatInvoice,         txtdate,
                        txtIDate,         txtSaleType,           txtName,
                        txtBy,            txtFormNo,             txtTransporter,
                        txtVehicle,       txtLRRR,               txtVDesc,
                        chkDeductTaxFromAmount, txtItemName,     txtItemDescription,
                        txtItemQuantity,  txtRate,               txtDiscount,
                        txtAmount,        txtItemTax,            txtItemTaxAddSubtract,
                        txtItemFixedPercent, txtItemTaxValue,    txtTotalTax,
                        txtTotalTaxAddSubtract, txtTotalTaxFixedPercent, txtTotalTaxValue,
                        txtID,            txtItem,               txtQuantity,
                        txtUnit,          ItemGrid,              cmdModifyLine,
                        cmdDeleteLine,    cmdAddItem,            cmdAddItemTax,
                        cmdAddTotalTax,   txtDesc,               cmdNewNarration,
                        cmdSave,          cmdExit};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // The window takes the layout's own size, so it closes up around the parts that Form_Load()
    // hides and can't be dragged larger.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// -------------------------------------------------------------------- load

void frmQuotation::Form_Load()
{
    const AppState& app = App();
    ApplySkin(this);
    // The boxes hold the QuotationWords themselves because their text is what readFields() passes
    // on and what the value box's rule compares with Fixed.
    for (QComboBox* c : {txtItemTaxAddSubtract, txtTotalTaxAddSubtract})
        c->addItems({QuotationWords::Add, QuotationWords::Subtract});
    for (QComboBox* c : {txtItemFixedPercent, txtTotalTaxFixedPercent})
        c->addItems({QuotationWords::Fixed, QuotationWords::Percent});
    chkDeductTaxFromAmount->setChecked(app.DeductTaxFromAmount == 1);
    PictureTransport->setVisible(app.UseTransportDetail != 0);
    lblSaleType->setVisible(app.ShowFormType != 0);
    txtSaleType->setVisible(app.ShowFormType != 0);
    // These two fill only the editor's lists; the boxes get them from showEditor() near the end.
    editor_.FillItemList();
    editor_.FillTaxLists();
    FillNarrationList();
    txtSaleType->addItems(TypeBoxEntries(true));
    txtSaleType->setCurrentIndex(-1);
    txtVehicle->addItems(VehicleNames());
    txtVehicle->setCurrentIndex(-1);
    FillQuotationLedgers();
    // FillQuotationLedgers() leaves both boxes without a choice; the sale account gets its first
    // entry as a default, while the party stays open.
    if (txtBy->count() > 0)
        txtBy->setCurrentIndex(0);
    // The pickers hold dates of the period; a working date outside it is brought into it.
    const QDate day = std::clamp(app.WorkingDate, app.PeriodFrom, std::max(app.PeriodFrom, app.PeriodTo));
    // A working date after PeriodTo becomes PeriodTo and one before PeriodFrom becomes PeriodFrom.
    // The maximum in the upper bound keeps it from falling below the lower one, which std::clamp
    // requires.
    for (QDateEdit* d : {txtdate, txtIDate}) {
        d->setDateRange(app.PeriodFrom, app.PeriodTo);
        d->setDate(day);
    }
    // A hidden interest date still has a value: it follows txtdate and goes into header() all the
    // same.
    lblIDate->setVisible(app.InterestDateSale != 1);
    txtIDate->setVisible(app.InterestDateSale != 1);
    showEditor();
    txtBILL->setFocus();
}

void frmQuotation::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Centring and painting are done once, on the first showing; a window hidden and shown again
    // isn't moved by this code.
    if (painted_)
        return;
    painted_ = true;
    if (!parentWidget())
        if (QScreen* s = QGuiApplication::primaryScreen())
            move(s->availableGeometry().center() - rect().center());
    PaintFormGradient(this, 58);
    for (QFrame* box : {PictureItemLine, PictureItemTax, PictureTotalTax, PictureTransport})
        PaintPictureGradient(box, this);
}

void frmQuotation::FillQuotationLedgers()
{
    // The read comes before clear(), so a failure leaves both boxes as they were. Each entry
    // carries its ledger id as data, which header() and txtName_LostFocus() read.
    ledgers_ = ReadQuotationLedgers();
    txtName->clear();
    for (const LedgerChoice& c : ledgers_.parties)
        txtName->addItem(c.text, c.ledgerId);
    // Adding to an empty box selects the first entry, so the choice is taken back here.
    txtName->setCurrentIndex(-1);
    txtBy->clear();
    for (const LedgerChoice& c : ledgers_.saleAccounts)
        txtBy->addItem(c.text, c.ledgerId);
    txtBy->setCurrentIndex(-1);
}

void frmQuotation::FillItemList()
{
    editor_.FillItemList();
    showEditor();
}

void frmQuotation::FillNarrationList()
{
    // The names are read before either box is cleared, so a failed read costs nothing typed.
    const QStringList names = NarrationNames();
    for (QComboBox* c : {txtDesc, txtVDesc}) {
        // Typed text need not be one of the names. It is kept aside because emptying the list and
        // the choice also empties the edit line, and it is put back last.
        const QString typed = c->currentText();
        c->clear();
        c->addItems(names);
        c->setCurrentIndex(-1);
        c->setEditText(typed);
    }
}

// ----------------------------------------------------------- the editor's view

void frmQuotation::readFields()
{
    // A reference into the editor, so these assignments change it at once. List boxes go over as
    // positions, -1 for no choice, while the direction and kind of a tax go as words.
    QuotationFields& f = editor_.fields();
    f.itemName = txtItemName->text();
    f.description = txtItemDescription->text();
    f.quantity = txtItemQuantity->text();
    f.rate = txtRate->text();
    f.discount = txtDiscount->text();
    f.amount = txtAmount->text();
    f.itemId = txtID->text();
    f.item = txtItem->currentIndex();
    f.pickedQuantity = txtQuantity->text();
    f.unit = txtUnit->currentIndex();
    f.itemTax = {txtItemTax->currentIndex(), txtItemTaxAddSubtract->currentText(), txtItemFixedPercent->currentText(),
                 txtItemTaxValue->text()};
    f.billTax = {txtTotalTax->currentIndex(), txtTotalTaxAddSubtract->currentText(),
                 txtTotalTaxFixedPercent->currentText(), txtTotalTaxValue->text()};
    editor_.deductTaxFromAmount = chkDeductTaxFromAmount->isChecked();
}

void frmQuotation::showList(QComboBox* box, const QStringList& entries, int current)
{
    // Refills the box only when its entries differ, since clear() resets the choice and sends
    // change signals. The position is set in either case.
    QStringList shown;
    for (int i = 0; i < box->count(); ++i)
        shown << box->itemText(i);
    if (shown != entries) {
        box->clear();
        box->addItems(entries);
    }
    box->setCurrentIndex(current);
}

void frmQuotation::showEditor()
{
    // Shows what the editor holds, whichever method changed it. It is the counterpart of
    // readFields(), and a field added to one belongs in the other too.
    const QuotationFields& f = editor_.fields();
    const std::pair<QLineEdit*, const QString*> texts[] = {
        {txtItemName, &f.itemName}, {txtItemDescription, &f.description}, {txtItemQuantity, &f.quantity},
        {txtRate, &f.rate},         {txtDiscount, &f.discount},           {txtAmount, &f.amount},
        {txtID, &f.itemId},         {txtQuantity, &f.pickedQuantity},     {txtItemTaxValue, &f.itemTax.value},
        {txtTotalTaxValue, &f.billTax.value}};
    // setText() would drop the cursor position, the selection and the undo steps, so equal text is
    // left alone.
    for (const auto& [box, text] : texts)
        if (box->text() != *text)
            box->setText(*text);
    showList(txtItem, editor_.itemNames(), f.item);
    showList(txtUnit, editor_.units(), f.unit);
    showList(txtItemTax, editor_.itemTaxes(), f.itemTax.tax);
    showList(txtTotalTax, editor_.billTaxes(), f.billTax.tax);
    txtItemTaxAddSubtract->setCurrentText(f.itemTax.direction);
    txtItemFixedPercent->setCurrentText(f.itemTax.kind);
    txtTotalTaxAddSubtract->setCurrentText(f.billTax.direction);
    txtTotalTaxFixedPercent->setCurrentText(f.billTax.kind);

    // The three panels share one cell, so at most one of them is made visible.
    const QuotationPanel p = editor_.panel();
    PictureItemLine->setVisible(p == QuotationPanel::ItemLine);
    PictureItemTax->setVisible(p == QuotationPanel::ItemTax);
    PictureTotalTax->setVisible(p == QuotationPanel::BillTax);
    for (auto [frame, open, at] : {std::tuple<QFrame*, bool, QPoint>{FrameItemName, editor_.itemPickerOpen(), kItemPickerAt},
                                   {FrameItemQuantity, editor_.quantityPickerOpen(), kQuantityPickerAt}}) {
        // No layout sizes the picker, so it is fitted to its contents and moved by hand, then
        // raised above its siblings.
        if (open) {
            frame->adjustSize();
            frame->move(at);
            frame->show();
            frame->raise();
        } else {
            frame->hide();
        }
    }
    // The editor counts rows from 1, so its row 3 is view row 2, and 0 gives an invalid index that
    // leaves the grid alone. A row that is already current isn't set again.
    const QModelIndex selected = editor_.grid().index(editor_.selectedRow() - 1, 0);
    if (selected.isValid() && ItemGrid->currentIndex().row() != selected.row())
        ItemGrid->setCurrentIndex(selected);
    showTotals();
}

void frmQuotation::showTotals()
{
    const QuotationTotals& t = editor_.totals();
    lblGAmount->setText(t.gross.toString2());
    lblTaxes->setText(t.taxes.toString2());
    lblNetAmount->setText(t.net.toString2());
}

// The editor names the next field by value, and this turns the value into a control. Stay gives
// null, and so does a value outside the enumeration.
QWidget* frmQuotation::widgetOf(QuotationField f) const
{
    switch (f) {
    case QuotationField::Stay: return nullptr;
    case QuotationField::ItemName: return txtItemName;
    case QuotationField::ItemId: return txtID;
    case QuotationField::ItemList: return txtItem;
    case QuotationField::ItemDescription: return txtItemDescription;
    case QuotationField::ItemQuantity: return txtItemQuantity;
    case QuotationField::Quantity: return txtQuantity;
    case QuotationField::Unit: return txtUnit;
    case QuotationField::Rate: return txtRate;
    case QuotationField::Discount: return txtDiscount;
    case QuotationField::Amount: return txtAmount;
    case QuotationField::ItemTax: return txtItemTax;
    case QuotationField::ItemTaxDirection: return txtItemTaxAddSubtract;
    case QuotationField::ItemTaxKind: return txtItemFixedPercent;
    case QuotationField::ItemTaxValue: return txtItemTaxValue;
    case QuotationField::TotalTax: return txtTotalTax;
    case QuotationField::TotalTaxDirection: return txtTotalTaxAddSubtract;
    case QuotationField::TotalTaxKind: return txtTotalTaxFixedPercent;
    case QuotationField::TotalTaxValue: return txtTotalTaxValue;
    case QuotationField::Grid: return ItemGrid;
    case QuotationField::Narration: return txtDesc;
    case QuotationField::Save: return cmdSave;
    case QuotationField::BillNumber: return txtBILL;
    case QuotationField::Party: return txtName;
    }
    return nullptr;
}

void frmQuotation::moveFocus(QuotationField f)
{
    QWidget* w = widgetOf(f);
    if (!w)
        return;
    // The focus-out event is delivered inside setFocus(), so moving_ has to be set around the
    // call: focusOut() then skips the steps meant for a user's move. It must be false again
    // afterwards, or the user's next move would be taken for the window's own.
    moving_ = true;
    w->setFocus(Qt::OtherFocusReason);
    moving_ = false;
    // A field that opens a picker when it takes the focus did so above;
    // otherwise what it holds is selected for typing over.
    if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        e->selectAll();
}

// The path by which an editing act changes the quotation. The boxes are read first, so the method
// works on what is on screen; then the editor is shown and the focus moved. The method returns the
// next field, or Stay to leave the focus where it is.
template <class F> void frmQuotation::run(F&& act)
{
    readFields();
    QuotationField next = QuotationField::Stay;
    try {
        next = act();
    } catch (const std::exception& e) {
        // What the editor holds after the failure is shown, but the focus isn't moved. The text is
        // taken now, because the exception is gone when the timer fires.
        showEditor();
        const QString text = DescribeFailure(e);
        // Never a modal box in the middle of a focus change.
        QTimer::singleShot(0, this, [text] { Messages::error(text); });
        return;
    }
    showEditor();
    moveFocus(next);
}

// A null pointer is allowed, because no widget has the focus when the user switches to another
// program.
bool frmQuotation::inItemPicker(const QWidget* w) const { return w && (w == txtID || w == txtItem); }
bool frmQuotation::inQuantityPicker(const QWidget* w) const { return w && (w == txtQuantity || w == txtUnit); }

// ------------------------------------------------------------------- keys

bool frmQuotation::Form_KeyDown(QKeyEvent* k)
{
    // Ctrl alone: with Shift or Alt these keys mean nothing here.
    if (k->modifiers() != Qt::ControlModifier)
        return false;
    if (k->key() == Qt::Key_I) {
        ShowNewItemForm(this);
        // Refilling through run() reads the boxes first, so a half-typed line survives the
        // refresh. The true below tells the filter that the key is used up.
        run([this] {
            editor_.FillItemList();
            return QuotationField::Stay;
        });
        return true;
    }
    if (k->key() == Qt::Key_L) {
        ShowLedgerForm(this, false);
        try {
            FillQuotationLedgers(); // no party and no sale account chosen afterwards
        } catch (const std::exception& e) {
            Messages::error(DescribeFailure(e));
        }
        return true;
    }
    return false;
}

// Says where Enter leads from each control. True means the key is used up; false, which only a
// push button gets, lets the event go on to the control. Simple fields just pass the focus along,
// while fields that finish a step ask the editor what comes next.
bool frmQuotation::enterIn(QWidget* w)
{
    // Marks the move as the window's own, as moveFocus() does, and returns true so that a branch
    // can end with it.
    const auto to = [this](QWidget* next) {
        moving_ = true;
        next->setFocus(Qt::OtherFocusReason);
        moving_ = false;
        return true;
    };
    // The header.
    if (w == txtBILL)
        return to(txtdate);
    if (w == txtdate) {
        txtdate->interpretText();
        return to(txtSaleType->isVisible() ? static_cast<QWidget*>(txtSaleType) : txtName);
    }
    if (w == txtSaleType)
        return to(txtName);
    if (w == txtName)
        return to(txtBy);
    if (w == txtBy)
        return PictureTransport->isVisible() ? to(txtTransporter) : true;
    if (w == txtTransporter)
        return to(txtVehicle);
    if (w == txtVehicle)
        return to(txtLRRR);
    if (w == txtLRRR)
        return to(txtVDesc);
    if (w == txtDesc)
        return to(cmdSave); // not pressed: a second Enter saves
    // The item line and its pickers.
    if (w == txtID)
        return run([this] { return editor_.ItemIdEntered(); }), true;
    // run() returns nothing, so the comma supplies the true that says the key was used.
    if (w == txtItem)
        return run([this] { return editor_.AcceptPickedItem(); }), true;
    if (w == txtItemDescription)
        return to(txtItemQuantity);
    if (w == txtQuantity || w == txtUnit)
        return run([this] { return editor_.AcceptQuantity(); }), true;
    // The focus then moves with moving_ set, so leaving the box by Enter doesn't also run the
    // AmountFromRate() step that focusOut() has for Tab or the mouse.
    if (w == txtRate)
        return run([this] { return editor_.RateEntered(); }), true;
    if (w == txtDiscount)
        return run([this] { return editor_.DiscountEntered(); }), true;
    if (w == txtAmount)
        return run([this] { return editor_.CommitLine(); }), true;
    // The taxes.
    if (w == txtItemTax)
        return run([this] { return editor_.ItemTaxEntered(); }), true;
    if (w == txtItemTaxAddSubtract)
        return to(txtItemFixedPercent);
    if (w == txtItemFixedPercent)
        return to(txtItemTaxValue);
    if (w == txtItemTaxValue)
        return run([this] { return editor_.CommitItemTax(); }), true;
    if (w == txtTotalTax)
        return run([this] { return editor_.TotalTaxEntered(); }), true;
    if (w == txtTotalTaxAddSubtract)
        return to(txtTotalTaxFixedPercent);
    if (w == txtTotalTaxFixedPercent)
        return to(txtTotalTaxValue);
    if (w == txtTotalTaxValue)
        return run([this] { return editor_.CommitBillTax(); }), true;
    // Buttons take Enter as a press (the program's dialog keys); other fields ignore it.
    return !qobject_cast<QPushButton*>(w);
}

void frmQuotation::keyPressEvent(QKeyEvent* e)
{
    // Only Exit and the close box close the window: a stray Escape never
    // throws away the quotation being typed.
    if (e->key() == Qt::Key_Escape) {
        // Accepting the event ends it here; passed to QDialog, Escape would reject the window.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// ------------------------------------------------------------------- focus

void frmQuotation::focusIn(QWidget* w)
{
    // While a picker is open these two boxes do nothing on focus, so one picker can't open over
    // another.
    const bool pickerOpen = editor_.itemPickerOpen() || editor_.quantityPickerOpen();
    // A field that opens a picker does so once the handler that gave it the
    // focus has returned; the keys typed meanwhile wait for the picker.
    if (w == txtItemName && !pickerOpen)
        OpenWhenHandled(this, [this] {
            // By the time this runs the user may have moved on, so the focus is checked again
            // before a picker opens.
            if (QApplication::focusWidget() == txtItemName)
                run([this] { return editor_.ItemNameFocused(); });
        });
    else if (w == txtItemQuantity && !pickerOpen)
        OpenWhenHandled(this, [this] {
            if (QApplication::focusWidget() == txtItemQuantity)
                run([this] { return editor_.QuantityFocused(); });
        });
}

// Does the work that belongs to leaving a field. The date and the party are handled however the
// focus left; the other steps run only for a user's move, since an action of the window has
// already been through the editor or needs no calculation.
void frmQuotation::focusOut(QWidget* w, bool userMove)
{
    QWidget* now = QApplication::focusWidget();
    // The focus is set once the event loop is back, not from inside the change still going on.
    const auto keepIn = [this](QWidget* target) {
        QTimer::singleShot(0, this, [this, target] {
            moving_ = true;
            target->setFocus(Qt::OtherFocusReason);
            moving_ = false;
        });
    };
    if (w == txtdate) {
        txtdate_Validate();
        return;
    }
    if (w == txtName) {
        txtName_LostFocus();
        return;
    }
    if (!userMove)
        return; // the window moved the focus on after an action of its own
    if (w == txtID && editor_.itemPickerOpen()) {
        run([this] {
            editor_.ItemIdLeft();
            return QuotationField::Stay;
        });
        // The two fields form a ring: leaving txtID for a control outside the picker leads to
        // txtItem, and leaving txtItem leads back to txtID. So Tab doesn't get out of an open
        // picker.
        if (!inItemPicker(now))
            keepIn(txtItem);
    } else if (w == txtItem && editor_.itemPickerOpen()) {
        run([this] {
            editor_.ItemListLeft();
            return QuotationField::Stay;
        });
        if (!inItemPicker(now))
            keepIn(txtID);
    } else if ((w == txtQuantity || w == txtUnit) && editor_.quantityPickerOpen()) {
        // The quantity picker keeps the focus in the same way but tells the editor nothing until
        // Enter.
        if (!inQuantityPicker(now))
            keepIn(w == txtQuantity ? static_cast<QWidget*>(txtUnit) : txtQuantity);
    } else if (w == txtRate || w == txtDiscount) {
        // Leaving the rate or the discount has the editor run AmountFromRate(), and leaving the
        // amount runs RateFromAmount(); Stay keeps the focus where the user put it.
        run([this] {
            editor_.AmountFromRate();
            return QuotationField::Stay;
        });
    } else if (w == txtAmount) {
        run([this] {
            editor_.RateFromAmount();
            return QuotationField::Stay;
        });
    }
}

bool frmQuotation::eventFilter(QObject* o, QEvent* e)
{
    // The filter sits on the application and sees the events of every window, so those of other
    // windows, such as a form opened from here, are passed on untouched. Until the window is
    // visible nothing is handled, which keeps the loading of the boxes out of it.
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->window() != this || !isVisible())
        return false;
    switch (e->type()) {
    case QEvent::KeyPress: {
        // A key that its control ignores travels on to the parents and comes through here again
        // for them, so only the control with the focus counts.
        if (w != QApplication::focusWidget())
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (Form_KeyDown(k))
            return true;
        if (w == txtRate && k->key() == Qt::Key_F11 && k->modifiers() == Qt::NoModifier) {
            Messages::show(kYetToImplement);
            return true;
        }
        if (IsPlainEnter(k))
            return enterIn(w);
        return false;
    }
    case QEvent::FocusIn:
        if (MovesBetweenControls(e))
            focusIn(w);
        return false;
    case QEvent::FocusOut:
        // moving_ is read while setFocus() is still running, which is what makes it reliable here.
        // The false below lets the control have its own focus event as well.
        if (MovesBetweenControls(e))
            focusOut(w, !moving_);
        return false;
    default: return false;
    }
}

// ------------------------------------------------------------------ header

void frmQuotation::txtdate_Validate()
{
    // Typed text is turned into a date first. This runs whenever the focus leaves the box for
    // another control, so coming back and leaving again sets the interest date anew.
    txtdate->interpretText();
    // The interest date follows the quotation date until it is changed afterwards.
    txtIDate->setDate(txtdate->date());
    // The day is copied and the warning postponed, so no box comes up in the middle of the focus
    // change.
    const QDate d = txtdate->date();
    QTimer::singleShot(0, this, [d] { WarnIfSunday(d); });
}

void frmQuotation::txtName_LostFocus()
{
    // A box without a choice has no data, which converts to 0 and ends here.
    const std::int32_t id = txtName->currentData().toInt();
    if (txtName->currentText().isEmpty() || id <= 0)
        return;
    try {
        const PartyInfo p = ReadQuotationParty(id, txtdate->date());
        // The balance is written even for a party that isn't found; the four details are not.
        lblOpeningBal->setText(p.balance);
        if (!p.found)
            return; // the details keep what they showed
        lblPhone->setText(p.phone);
        lblAdd1->setText(p.address);
        lblArea->setText(p.area);
        lblGroup->setText(p.group);
    } catch (const std::exception& e) {
        const QString text = DescribeFailure(e);
        QTimer::singleShot(0, this, [text] { Messages::error(text); });
    }
}

QuotationHeader frmQuotation::header() const
{
    QuotationHeader h;
    h.number = txtBILL->text();
    h.vatInvoice = chkVatInvoice->isChecked();
    h.date = txtdate->date();
    h.interestDate = txtIDate->date();
    h.saleType = txtSaleType->currentText();
    // 0 stands for no choice, here and in the sale account.
    h.party = txtName->currentIndex() >= 0 ? txtName->currentData().toInt() : 0;
    h.saleAccount = txtBy->currentIndex() >= 0 ? txtBy->currentData().toInt() : 0;
    h.formNo = txtFormNo->text();
    h.transporter = txtTransporter->text();
    h.vehicle = txtVehicle->currentText();
    h.lrrr = txtLRRR->text();
    h.transportDescription = txtVDesc->currentText();
    h.narration = txtDesc->currentText();
    return h;
}

// ----------------------------------------------------------------- buttons

void frmQuotation::cmdSave_Click()
{
    if (RefuseBoxWithoutFigure(this, [](const QString& m) { Messages::show(m); }))
        return;
    // Save doesn't go through run(), so the boxes are read here; otherwise SaveQuotation() would
    // work on what the editor held after the last action.
    readFields();
    // A new quotation passes -1 in place of T_ID.
    const QuotationSaveResult r = SaveQuotation(header(), editor_, FlagModify ? T_ID : -1);
    if (!r.saved()) {
        // Either the message goes into a box and its cause to the status line, or the message
        // itself goes to the status line.
        if (r.messageBox)
            Messages::show(r.message);
        // The status line tells what went wrong, or what lay behind the box.
        if (const QString status = r.messageBox ? r.cause : r.message; !status.isEmpty())
            MainWindow().setStatusPanel(1, status);
        moveFocus(r.focus);
        return; // everything stays as entered
    }
    // The result may ask for the window to close, and then neither the print question nor the
    // clearing below takes place.
    if (r.closeWindow) {
        accept();
        return;
    }
    if (r.offerPrint && Messages::ask(kQuotationPrintQuestion))
        PrintSaleBill(r.tId, false, false);

    // Ready for the next quotation: the number, dates, sale type, the two
    // boxes, the party's details and the lines' places stay.
    editor_.ClearAfterSave();
    if (txtName->count() > 0)
        txtName->setCurrentIndex(0);
    if (txtBy->count() > 0)
        txtBy->setCurrentIndex(0);
    for (QLineEdit* e : {txtTransporter, txtLRRR, txtFormNo})
        e->clear();
    // Typed text need not match an entry, and with the index already at -1 setting it again does
    // nothing, so the edit line is cleared separately.
    for (QComboBox* c : {txtDesc, txtVDesc, txtVehicle}) {
        c->setCurrentIndex(-1);
        c->clearEditText();
    }
    showEditor();
    // Comes after showEditor(), whose showTotals() has just written these labels.
    for (QLabel* l : {lblNetAmount, lblGAmount, lblTaxes})
        l->setText(QStringLiteral("0"));
    moveFocus(QuotationField::BillNumber);
    MainWindow().setStatusPanel(1, r.message);
}

void frmQuotation::cmdExit_Click() { reject(); }

void frmQuotation::cmdNewNarration_Click()
{
    ShowNameList(QStringLiteral("frmNarration"), this);
    try {
        FillNarrationList();
    } catch (const std::exception& e) {
        Messages::error(DescribeFailure(e));
    }
}

void ShowQuotationForm(QWidget* parent)
{
    // The constructor reads the lists from the database, so a DbError can come before the window
    // is shown; it ends here as a message.
    try {
        frmQuotation f(parent);
        f.exec();
    } catch (const DbError& e) {
        Messages::error(e.text());
    }
}

} // namespace korvana
