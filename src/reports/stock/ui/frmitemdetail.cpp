/*
 * A window that lists one item's stock lines over a period with a running net, and prints them.
 * The item can be picked in the list or typed as a number, and the two boxes keep each other in
 * step. Show settles the item, period and side, reads the opening and closing stock, lists the
 * rows, and last stores what it showed in shown_. Printing reads shown_ and not the controls, so
 * it matches the last Show.
 */
#include "frmitemdetail.h"

#include "core/converters.h"
#include "core/ui/skinui.h"
#include "core/windowcatalogue.h"
#include "entry/vouchers/ui/entrycontrols.h"
#include "platform/db/dataenvironment.h"
#include "platform/ui/acts.h"
#include "reports/ledgers/ui/analysiswidgets.h"
#include "reports/stock/stockqueries.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

namespace korvana {

std::optional<std::int32_t> TypedItemNumber(const QString& text)
{
    // nearbyint follows the current rounding mode, by default halves to the even number: 2.5 gives
    // 2 and 3.5 gives 4.
    const double n = std::nearbyint(LeadingNumber(text));
    // Checked before the cast, as converting a double outside the range of the integer type is
    // undefined in C++.
    if (!std::isfinite(n) || n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return std::int32_t(n);
}

frmItemDetail::frmItemDetail(QWidget* parent)
    : StockReportWindow(parent, "frmItemDetail", QStringLiteral("Item Detail"), "lvDetail")
{
    StockData();
    RegisterItemReportCommands();
    txtName = itemList("txtName");
    txtID = EntryTextBox(this, "txtID");
    txtDateFrom = periodPicker("txtDateFrom", false);
    txtDateTo = periodPicker("txtDateTo", true);
    // The three buttons share this window as parent, so Qt lets only one be checked at a time;
    // with Both checked at the start, one always is.
    OpnSale = new QRadioButton(QStringLiteral("Sale"), this);
    OpnSale->setObjectName(QStringLiteral("OpnSale"));
    OpnPurchase = new QRadioButton(QStringLiteral("Purchase"), this);
    OpnPurchase->setObjectName(QStringLiteral("OpnPurchase"));
    OpnBoth = new QRadioButton(QStringLiteral("Both"), this);
    OpnBoth->setObjectName(QStringLiteral("OpnBoth"));
    OpnBoth->setChecked(true);
    cmdShow = DeclareAct(EntryButton(QStringLiteral("&Show"), "cmdShow", this));
    lblOpen = new QLabel(this);
    lblOpen->setObjectName(QStringLiteral("lblOpen"));
    lblClose = new QLabel(this);
    lblClose->setObjectName(QStringLiteral("lblClose"));
    for (QLabel* l : {lblOpen, lblClose}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    cmdModify = AnalysisPictureButton(this, "cmdModify", "Modify", QStringLiteral("Modify"), Qt::Key_M);
    // The text is chosen by the value's type and not by its column, so it does not depend on
    // column order. Currency is tested apart from Double so that amounts keep their own plain
    // text, while quantities go through QuantityText.
    model_->setFormatter([](int column, const QVariant& v) {
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(QStringLiteral("dd-MMM-yyyy"));
        if (v.typeId() == qMetaTypeId<Currency>())
            return v.value<Currency>().toPlainString();
        if (v.typeId() == QMetaType::Double)
            return QuantityText(v.toDouble());
        Q_UNUSED(column);
        return NullToText(v);
    });

    auto* top = new QHBoxLayout;
    top->addWidget(Caption(this, "Label1", QStringLiteral("&Item"), txtName));
    top->addWidget(txtName, 3);
    top->addWidget(Caption(this, "Label4", QStringLiteral("I&D"), txtID));
    top->addWidget(txtID, 1);
    top->addWidget(Caption(this, "Label2", QStringLiteral("&From"), txtDateFrom));
    top->addWidget(txtDateFrom);
    top->addWidget(Caption(this, "Label3", QStringLiteral("&To"), txtDateTo));
    top->addWidget(txtDateTo);
    auto* second = new QHBoxLayout;
    for (QRadioButton* o : {OpnSale, OpnPurchase, OpnBoth})
        second->addWidget(o);
    second->addStretch();
    second->addWidget(cmdShow);
    second->addWidget(lblOpen);
    auto* bottom = new QHBoxLayout;
    for (QPushButton* b : {cmdModify, cmdPreview, cmdPrint, cmdHelp})
        bottom->addWidget(b);
    bottom->addStretch();
    bottom->addWidget(lblClose);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(second);
    outer->addWidget(grid_, 1);
    outer->addLayout(bottom);
    setFixedSize(757, 449);
    SetTabOrder({txtName, txtID, txtDateFrom, txtDateTo, OpnSale, OpnPurchase, OpnBoth, cmdShow, grid_, cmdModify,
                 cmdPreview, cmdPrint, cmdHelp});

    connect(cmdShow, &QPushButton::clicked, this, &frmItemDetail::cmdShow_Click);
    connect(cmdModify, &QPushButton::clicked, this, &frmItemDetail::cmdModify_Click);
    // Picking an item writes its number into txtID. Setting the text by code raises no focus
    // event, so this does not lead back into txtID_LostFocus. An index of -1, nothing selected,
    // leaves the typed number alone.
    connect(txtName, &QComboBox::currentIndexChanged, this, [this](int index) {
        stale();
        if (index >= 0)
            txtID->setText(QString::number(txtName->itemData(index).toInt()));
    });
    connect(txtDateFrom, &QDateEdit::dateChanged, this, [this] { stale(); });
    connect(txtDateTo, &QDateEdit::dateChanged, this, [this] { stale(); });
    txtID->installEventFilter(this);
    ApplySkin(this);
    txtName->setFocus();
}

bool frmItemDetail::eventFilter(QObject* watched, QEvent* event)
{
    // The look-up runs only for focus changes that MovesBetweenControls accepts. The event then
    // goes on to the base class in either case, so the box still handles losing the focus.
    if (watched == txtID && event->type() == QEvent::FocusOut && MovesBetweenControls(event))
        txtID_LostFocus();
    return StockReportWindow::eventFilter(watched, event);
}

void frmItemDetail::txtID_LostFocus()
{
    // Blank text counts as 0 and is ignored, as is a number beyond 32 bits.
    const std::optional<std::int32_t> no = TypedItemNumber(txtID->text());
    if (!no || *no == 0)
        return;
    // An unknown number leaves the selection as it is; cmdShow_Click reports it later. For a known
    // one the change of index runs the handler above, which rewrites the box: "12.3" selects item
    // 12 and then reads "12".
    const int at = txtName->findData(*no);
    if (at >= 0)
        txtName->setCurrentIndex(at);
}

void frmItemDetail::cmdShow_Click()
{
    const auto period = periodIn(txtDateFrom, txtDateTo);
    if (!period)
        return;
    const auto [from, to] = *period;
    const std::optional<std::int32_t> typed = TypedItemNumber(txtID->text());
    // Neither a selected item nor a number: the focus goes to the name list, while a wrong number
    // sends it to the number box further down.
    if (txtName->currentIndex() < 0 && typed && *typed == 0) {
        say(QStringLiteral("Select Item or Enter ID"));
        txtName->setFocus();
        return;
    }
    // A typed number names the item; it must be one.
    const std::int32_t itemNo = typed && *typed != 0 ? *typed : txtName->currentData().toInt();
    // With item 12 selected, a blank box falls back to 12, while a typed 15 wins over the
    // selection and must be in the list. A number beyond 32 bits gives -1 and is refused, even
    // with an item selected.
    const int at = typed ? txtName->findData(itemNo) : -1;
    if (at < 0) {
        say(QStringLiteral("Select Item or Enter ID"));
        txtID->setFocus();
        return;
    }
    // The side is stored with the rows' heading, so choosing another button after Show does not
    // change what is printed.
    const ItemDetailSide side = OpnSale->isChecked()       ? ItemDetailSide::Sale
                                : OpnPurchase->isChecked() ? ItemDetailSide::Purchase
                                                           : ItemDetailSide::Both;
    Shown s{itemNo, side, {txtName->itemText(at), from, to, {}, {}}};
    // The running Net, which the list reads last, is shown after In.
    PagedQuerySpec rows;
    try {
        // The opening is the stock at the end of the day before: a period from 1 April takes that
        // of 31 March. Its total is also passed to the list query as the start of the running net.
        const ItemStock opening = ItemStockOn(itemNo, from.addDays(-1));
        s.heading.openingText = QStringLiteral("Opening Stock ") + opening.text;
        s.heading.closingText = ClosingStockText(itemNo, to);
        rows = ItemDetailListRows(itemNo, side, from, to, opening.total);
    } catch (const DbError& e) {
        // The former rows must not be printed after a failure, so shown_ and the row count are
        // cleared together.
        failed();
        shown_.reset();
        reportRows_ = 0;
        showFailure(QStringLiteral("The item detail could not be read"), e.text());
        return;
    }
    if (!listRows(rows, QStringLiteral("The item detail"))) {
        shown_.reset();
        return;
    }
    // The labels change only after the rows are listed, so they never announce a listing that
    // failed.
    lblOpen->setText(s.heading.openingText);
    lblClose->setText(s.heading.closingText);
    arrangeColumns();
    shown_ = s;
    listed();
}

void frmItemDetail::arrangeColumns()
{
    showColumns({{"TID", 48}, {"Date", 84}, {"Name", 130}, {"Voucher Type", 90}, {"Out", 64, true}, {"In", 64, true},
                 {"Amount", 72, true}, {"Description", 90}, {"Net", 64, true}});
    // Net is column 8 in the query and moves to position 6, right after In at 5, ahead of Amount
    // and Description. Asking for its present visual index keeps a repeated Show right: once Net
    // stands at 6, the move does nothing. Only the display changes; the model still has Net at 8.
    QHeaderView* header = grid_->horizontalHeader();
    header->moveSection(header->visualIndex(8), 6);
}

void frmItemDetail::cmdModify_Click()
{
    const QModelIndex current = grid_->currentIndex();
    // A grid can have a current cell in a row that is not selected, so both are checked before a
    // document is opened.
    if (!current.isValid() || !grid_->selectionModel()->isRowSelected(current.row(), {}))
        return;
    // A row without a transaction number has no document to open.
    const QVariant tId = model_->value(current.row(), u"TID");
    if (tId.isNull())
        return;
    OpenWindow(Window::ShowTransactionForEdit, this, tId.toInt());
}

void frmItemDetail::showReport(bool preview)
{
    // Nothing is printed before a first successful Show or after a failed one.
    if (shown_)
        ShowItemDetailReport(shown_->itemNo, shown_->side, shown_->heading, preview, this);
}

void ShowItemDetail(QWidget* parent)
{
    frmItemDetail w(parent);
    w.exec();
}

} // namespace korvana
