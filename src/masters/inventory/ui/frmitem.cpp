/*
 * Shows an item's data for adding or changing and keeps rate, opening stock and total price in
 * step while the user types. The constructor builds the boxes, fills the group and tax lists and,
 * when an item id was given, loads that item. On SAVE, read() copies the boxes into an ItemForm
 * for SaveItem; afterwards a changed item closes the window, while a new one clears it for the
 * next. FlagModify and ItemID, set once at construction, choose between these two paths. The event
 * filter watches three boxes and recalculates when the cursor leaves one.
 */
#include "frmitem.h"
#include "platform/ui/acts.h"
#include "platform/ui/amountboxes.h"

#include "core/mainwindowmenus.h"
#include "core/ui/skinui.h"
#include "dialoghelpers.h"
#include "masters/inventory/itemform.h"
#include "platform/db/connection.h"
#include "platform/messages.h"
#include "posting/inventory.h"
#include "core/windowcatalogue.h"
#include "core/ui/textlimit.h"
#include "shell/ui/toolbaricons.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvana {

namespace {
void say(const QString& text) { MainWindow().setStatusPanel(1, text); }

// The look of a box the form does not let the user change.
void lockBox(QLineEdit* box)
{
    // Read-only instead of disabled: the text can still be selected and copied, and the darker
    // base colour shows that typing has no effect.
    box->setReadOnly(true);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, QColor(160, 150, 140));
    box->setPalette(p);
}
} // namespace

frmItem::frmItem(QWidget* parent, std::optional<std::int32_t> modifyItem)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FlagModify(modifyItem.has_value()), ItemID(modifyItem.value_or(0))
{
    setObjectName(QStringLiteral("frmItem"));
    setWindowTitle(QStringLiteral("Item"));

    // Each maker sets the object name along with the widget. The dialog is the parent only at
    // first; adding a box to a tab's layout moves it to that tab's page.
    auto box = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        LimitText(e);
        return e;
    };
    auto list = [this](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(false);
        return c;
    };
    auto picture = [this](const char* name, QStyle::StandardPixmap icon, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(tip);
        b->setFocusPolicy(Qt::StrongFocus);
        return b;
    };
    txtName = box("txtName");
    txtDesc = box("txtDesc");
    txtItemGroup = list("txtItemGroup");
    cmdNewGroup = picture("cmdNewGroup", QStyle::SP_FileDialogNewFolder, QStringLiteral("New Group"));
    txtOpenStock = box("txtOpenStock");
    txtUnit = box("txtUnit");
    txtPrice = box("txtPrice");
    txtTotalPrice = box("txtTotalPrice");
    txtGP = box("txtGP");
    cmbItemType = list("cmbItemType");
    // The number beside each entry is what read() saves, while loadItem selects by position. Entry
    // and number must therefore agree: Taxable is the third entry, index 2, and carries 2.
    cmbItemType->addItem(QStringLiteral("Tax Free"), 0);
    cmbItemType->addItem(QStringLiteral("Exempted"), 1);
    cmbItemType->addItem(QStringLiteral("Taxable"), 2);
    cmbTax = list("cmbTax");
    cmdNewTax = picture("cmdNewTax", QStyle::SP_FileDialogNewFolder, QStringLiteral("New Tax"));
    // Only where the tax master is there to open.
    cmdNewTax->setEnabled(HasWindowOpener(Window::frmTax));
    // These buttons show a picture and have no caption to underline a letter in. W and E are used
    // by no caption of this window, so a new caption must not take them.
    ShowKeyOnFace(cmdNewGroup, QKeySequence(Qt::ALT | Qt::Key_W));
    ShowKeyOnFace(cmdNewTax, QKeySequence(Qt::ALT | Qt::Key_E));
    txtOpnStockPrice = box("txtOpnStockPrice");
    txtClosStockPrice = box("txtClosStockPrice");
    chkLocked = new QCheckBox(QStringLiteral("Locked"), this);
    chkLocked->setObjectName(QStringLiteral("chkLocked"));
    txtDescLabel = box("txtDescLabel");
    txtPacking = box("txtPacking");
    LimitText(txtPacking, 50);
    txtMRP = box("txtMRP");
    TakeFiguresOnly(txtOpenStock, FigureKind::Quantity);
    for (QLineEdit* money : {txtPrice, txtTotalPrice, txtOpnStockPrice, txtClosStockPrice, txtMRP})
        TakeFiguresOnly(money, FigureKind::Amount);
    TakeFiguresOnly(txtGP, FigureKind::Margin); // a gross profit, or a loss

    // ---- tab "Name": two columns, read top to bottom, left then right
    auto* names = new QWidget;
    auto* g = new QGridLayout(names);
    // The caption goes into `col` and its box into the column after it, so the two halves of the
    // page start at columns 0 and 2. A button given as `beside` shares the box's cell. The buddy
    // makes the caption's underlined letter move the cursor to the box.
    auto labelled = [&](int row, int col, const QString& caption, QWidget* w, QWidget* beside = nullptr) {
        auto* l = new QLabel(caption, names);
        l->setBuddy(w);
        g->addWidget(l, row, col);
        if (beside) {
            auto* h = new QHBoxLayout;
            h->setSpacing(2);
            h->addWidget(w, 1);
            h->addWidget(beside);
            g->addLayout(h, row, col + 1);
        } else {
            g->addWidget(w, row, col + 1);
        }
    };
    labelled(0, 0, QStringLiteral("&Name"), txtName);
    labelled(1, 0, QStringLiteral("&Brand"), txtDesc);
    labelled(2, 0, QStringLiteral("Item &Group"), txtItemGroup, cmdNewGroup);
    labelled(3, 0, QStringLiteral("&Opn Stock"), txtOpenStock);
    labelled(4, 0, QStringLiteral("&Unit"), txtUnit);
    labelled(5, 0, QStringLiteral("&Rate"), txtPrice);
    labelled(6, 0, QStringLiteral("Total Pr&ice"), txtTotalPrice);
    labelled(7, 0, QStringLiteral("G&P"), txtGP);
    labelled(8, 0, QStringLiteral("T&ype"), cmbItemType);
    labelled(0, 2, QStringLiteral("T&ax"), cmbTax, cmdNewTax);
    labelled(1, 2, QStringLiteral("Opening Stock Ra&te"), txtOpnStockPrice);
    labelled(2, 2, QStringLiteral("C&losing Stock Rate"), txtClosStockPrice);
    g->addWidget(chkLocked, 3, 3);
    labelled(4, 2, QStringLiteral("&Description Label"), txtDescLabel);
    labelled(5, 2, QStringLiteral("Pa&cking"), txtPacking);
    labelled(6, 2, QStringLiteral("&MRP"), txtMRP);
    g->setColumnMinimumWidth(1, 200);
    g->setColumnMinimumWidth(3, 160);
    g->setHorizontalSpacing(8);
    g->setColumnMinimumWidth(2, 120);
    g->setRowStretch(9, 1);

    // ---- tab "Units"
    auto* units = new QWidget;
    auto* u = new QGridLayout(units);
    for (int n = 0; n < 3; ++n) {
        // Names count from 1 and the arrays from 0: n = 0 makes AltUnit1 and UnitConv1. The
        // temporary Latin-1 text lasts until the statement ends, and box() has copied it by then.
        AltUnit[size_t(n)] = box(QStringLiteral("AltUnit%1").arg(n + 1).toLatin1().constData());
        UnitConv[size_t(n)] = box(QStringLiteral("UnitConv%1").arg(n + 1).toLatin1().constData());
        // The three captions all read "Conv Fact", so the numbered name is passed along to tell
        // the boxes apart.
        TakeFiguresOnly(UnitConv[size_t(n)], FigureKind::Quantity, QStringLiteral("Conv Fact %1").arg(n + 1));
        auto* a = new QLabel(QStringLiteral("Alt Unit&%1").arg(n + 1), units);
        a->setBuddy(AltUnit[size_t(n)]);
        auto* f = new QLabel(QStringLiteral("Conv Fact"), units);
        f->setBuddy(UnitConv[size_t(n)]);
        u->addWidget(a, n, 0);
        u->addWidget(AltUnit[size_t(n)], n, 1);
        u->addWidget(f, n, 2);
        u->addWidget(UnitConv[size_t(n)], n, 3);
    }
    u->setRowStretch(3, 1);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->addTab(names, QStringLiteral("Name"));
    SSTab1->addTab(units, QStringLiteral("Units"));

    cmdAccept = DeclareAct(new QPushButton(QStringLiteral("&SAVE"), this));
    cmdAccept->setObjectName(QStringLiteral("cmdAccept"));
    cmdExit = new QPushButton(QStringLiteral("E&XIT"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    // Without this, Enter in a box would press a button of the dialog.
    for (QPushButton* b : {cmdAccept, cmdExit})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAccept);
    buttons->addWidget(cmdExit);
    buttons->addStretch();
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(SSTab1);
    outer->addLayout(buttons);

    QWidget* order[] = {txtName,          txtDesc,           txtItemGroup, cmdNewGroup, txtOpenStock, txtUnit,
                        txtPrice,         txtTotalPrice,     txtGP,        cmbItemType, cmbTax,       cmdNewTax,
                        txtOpnStockPrice, txtClosStockPrice, chkLocked,    txtDescLabel, txtPacking,  txtMRP,
                        AltUnit[0],       UnitConv[0],       AltUnit[1],   UnitConv[1], AltUnit[2],   UnitConv[2],
                        cmdAccept,        cmdExit};
    // Tab order can only join widgets of the same window, and the two pages belong to the dialog
    // only from addTab on. The chain must therefore be built after the tabs, and a new box needs a
    // place in the array above.
    for (int i = 1; i < int(std::size(order)); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(cmdAccept, &QPushButton::clicked, this, &frmItem::cmdAccept_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmItem::cmdExit_Click);
    connect(cmdNewGroup, &QToolButton::clicked, this, &frmItem::cmdNewGroup_Click);
    connect(cmdNewTax, &QToolButton::clicked, this, &frmItem::cmdNewTax_Click);
    // Only the boxes that take part in the opening-stock arithmetic are watched; eventFilter tells
    // them apart by pointer.
    for (QLineEdit* e : {txtOpenStock, txtPrice, txtTotalPrice})
        e->installEventFilter(this);

    ApplySkin(this);
    try {
        FillItemGroupList();
    } catch (const DbError&) {
        // the load goes on without the groups, as without any other list
    }
    cmbItemType->setCurrentIndex(0);
    FillItemTaxCombo();
    // Loading comes after both lists are filled, because it finds the item's group and tax by
    // searching the entries for their ids.
    if (FlagModify)
        loadItem();
    setFixedSize(sizeHint());
    txtName->setFocus();
}

void frmItem::FillItemGroupList()
{
    // Each entry carries its group's ID, which the save takes: two groups may share a name.
    txtItemGroup->clear();
    for (const NamedId& g : ItemGroupChoices())
        txtItemGroup->addItem(g.name, g.id);
    // Adding to an empty list selects its first entry; -1 undoes that, so no group is taken that
    // the user did not choose. A refill also drops an earlier choice.
    txtItemGroup->setCurrentIndex(-1);
}

void frmItem::FillItemTaxCombo()
{
    cmbTax->clear();
    // The empty entry carries -1, meaning no tax, and must stay first: index 0 is selected here
    // after every refill and is also what loadItem falls back on.
    cmbTax->addItem(QString(), -1);
    for (const TaxChoice& t : ItemTaxChoices())
        cmbTax->addItem(t.name, t.id);
    cmbTax->setCurrentIndex(0);
}

void frmItem::loadItem()
{
    if (const auto shown = LoadItemForm(ItemID)) {
        const ItemForm& f = shown->form;
        // Setting text from code moves no focus, so the event filter does not run and the rate and
        // total appear as LoadItemForm gave them.
        txtName->setText(f.name);
        txtDesc->setText(f.brand);
        txtPrice->setText(f.rate);
        txtOpnStockPrice->setText(f.openStockRate);
        txtClosStockPrice->setText(f.closStockRate);
        txtOpenStock->setText(f.openStock);
        txtTotalPrice->setText(f.totalPrice);
        // A group id that is not in the list gives -1 from findData, which shows no group, the
        // same as an item without one.
        txtItemGroup->setCurrentIndex(f.groupId == -1 ? -1 : txtItemGroup->findData(f.groupId));
        txtUnit->setText(f.unit);
        txtPacking->setText(f.packing);
        txtMRP->setText(f.mrp);
        for (size_t n = 0; n < 3; ++n) {
            AltUnit[n]->setText(f.altUnit[n]);
            UnitConv[n]->setText(f.convFactor[n]);
            // Each alternative unit is locked together with its own factor, independently of the
            // other two pairs.
            if (shown->altLocked[n]) {
                lockBox(AltUnit[n]);
                lockBox(UnitConv[n]);
            }
        }
        chkLocked->setChecked(f.locked);
        txtDescLabel->setText(f.descLabel);
        txtGP->setText(f.gp);
        cmbItemType->setCurrentIndex(f.itemType);
        // A tax type not usable on items is not in the list: the empty entry stays.
        cmbTax->setCurrentIndex(std::max(0, cmbTax->findData(f.tax)));
    }
    // loadItem runs only for an existing item, so the unit can be typed for a new item but not
    // changed here later.
    lockBox(txtUnit);
}

ItemForm frmItem::read() const
{
    ItemForm f;
    // The item number is filled in only when changing, so a form without one stands for a new
    // item.
    if (FlagModify)
        f.itemNo = ItemID;
    f.name = txtName->text();
    f.brand = txtDesc->text();
    // With no entry chosen, currentData() would convert to 0, which could pass for an id; -1 says
    // plainly that there is no group.
    f.groupId = txtItemGroup->currentIndex() >= 0 ? txtItemGroup->currentData().toInt() : -1;
    // Figures travel as the text typed; turning them into numbers is left to SaveItem.
    f.openStock = txtOpenStock->text();
    f.unit = txtUnit->text();
    f.rate = txtPrice->text();
    f.totalPrice = txtTotalPrice->text();
    f.gp = txtGP->text();
    f.itemType = cmbItemType->currentData().toInt();
    f.tax = cmbTax->currentIndex() >= 0 ? cmbTax->currentData().toInt() : -1;
    f.openStockRate = txtOpnStockPrice->text();
    f.closStockRate = txtClosStockPrice->text();
    f.locked = chkLocked->isChecked();
    f.descLabel = txtDescLabel->text();
    f.packing = txtPacking->text();
    f.mrp = txtMRP->text();
    for (size_t n = 0; n < 3; ++n) {
        f.altUnit[n] = AltUnit[n]->text();
        f.convFactor[n] = UnitConv[n]->text();
    }
    return f;
}

void frmItem::clearForNext()
{
    // Group, GP, Type and Tax stay for the next item.
    for (QLineEdit* e : {txtName, txtDesc, txtPrice, txtOpnStockPrice, txtClosStockPrice, txtOpenStock, txtTotalPrice,
                         txtUnit, txtDescLabel, txtPacking, txtMRP})
        e->clear();
    for (size_t n = 0; n < 3; ++n) {
        AltUnit[n]->clear();
        UnitConv[n]->clear();
    }
    chkLocked->setChecked(false);
    // The name box is on the first tab, so that tab has to be in front before the box can take the
    // cursor visibly.
    SSTab1->setCurrentIndex(0);
    txtName->setFocus();
}

void frmItem::cmdAccept_Click()
{
    // Runs before the boxes are read: when it answers true, nothing is saved and the window stays
    // as it is.
    if (RefuseBoxWithoutFigure(this, say))
        return;
    const ItemSaveResult r = SaveItem(read());
    if (!r.saved) {
        say(r.message);
        if (r.field != ItemSaveResult::Field::None) {
            // Name and unit are the boxes a refusal can point to, and both are on the first tab,
            // so it is brought forward before the focus is set.
            SSTab1->setCurrentIndex(0);
            (r.field == ItemSaveResult::Field::Name ? txtName : txtUnit)->setFocus();
        }
        return; // every entry stays for a correction
    }
    if (FlagModify) {
        accept();
        say(r.message); // after the close emptied the message line
        return;
    }
    // A new item keeps the window open. The save message comes after the clearing and stays on the
    // message line while the next item is typed.
    clearForNext();
    say(r.message);
}

void frmItem::cmdExit_Click() { reject(); }

void frmItem::done(int r)
{
    // accept() and reject() both end here, as does Esc, so each way of closing empties the message
    // line. A message meant to outlast the window must be written after the close.
    say(QString());
    QDialog::done(r);
}

void frmItem::cmdNewGroup_Click()
{
    const auto name = Messages::input(QStringLiteral("Enter the Group Name"), QStringLiteral("New Group"));
    // Cancelling gives no text at all and a blank answer names nothing; both leave the groups and
    // the present choice alone.
    if (!name || name->trimmed().isEmpty())
        return;
    modInventory::AddItemGroup(*name);
    try {
        FillItemGroupList(); // the user picks the group again, the new one or another
    } catch (const DbError& e) {
        say(e.text());
    }
}

void frmItem::cmdNewTax_Click()
{
    OpenWindow(Window::frmTax, this);
    try {
        FillItemTaxCombo(); // a tax type made there can be chosen at once
    } catch (const DbError& e) {
        // A failed refill is reported on the message line and the item window stays open with what
        // was typed.
        say(e.text());
    }
}

// ------------------------------------------------ opening-stock arithmetic

void frmItem::refocus(QLineEdit* box)
{
    // The call comes while the focus is still on its way to another widget, so setting it at once
    // would be undone. A timer of 0 runs once the current events are handled. With the box as
    // context, the call is dropped if the box is gone by then.
    QTimer::singleShot(0, box, [this, box] {
        SSTab1->setCurrentIndex(0);
        box->setFocus();
    });
}

void frmItem::leaveNumberBox(QLineEdit* box, const QString& message, const std::function<void()>& then)
{
    // A blank box may be left freely and starts no calculation. Text that is no number brings the
    // cursor back, and `then` runs only for a number, so the other boxes keep their figures after
    // a typing error.
    const QString text = box->text();
    if (text.trimmed().isEmpty())
        return;
    if (!IsNumberText(text)) {
        say(message);
        refocus(box);
        return;
    }
    then();
}

bool frmItem::eventFilter(QObject* o, QEvent* e)
{
    // Qt has already set the new focus widget when FocusOut arrives, so focusWidget() names the
    // widget being entered. That is how a click on EXIT is recognised and the user can leave
    // despite a wrong figure.
    if (e->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        // Leaving the window, or going to EXIT, is no leaving of the box.
        const bool within = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                            QApplication::focusWidget() != cmdExit && isVisible();
        // Leaving stock or rate recalculates the total from both. When TotalPriceOf gives nothing,
        // the total stays as it is.
        const auto total = [this] {
            if (const auto t = TotalPriceOf(txtPrice->text(), txtOpenStock->text()))
                txtTotalPrice->setText(*t);
        };
        if (within && o == txtOpenStock)
            leaveNumberBox(txtOpenStock, QStringLiteral("Stock must be in numbers"), total);
        else if (within && o == txtPrice)
            leaveNumberBox(txtPrice, QStringLiteral("Price must be in numbers"), total);
        else if (within && o == txtTotalPrice)
            leaveNumberBox(txtTotalPrice, QStringLiteral("Total Price must be in numbers"), [this] {
                if (const auto rate = RateFromTotal(txtTotalPrice->text(), txtPrice->text(), txtOpenStock->text()))
                    txtPrice->setText(*rate);
            });
    }
    // The event is passed on even after a refusal. Answering true would keep it from the box,
    // which needs it to finish losing the focus.
    return QDialog::eventFilter(o, e);
}

// ------------------------------------------------------------ openers

void ShowNewItemForm(QWidget* parent) { ShowModal<frmItem>(parent, std::nullopt); }
// The id is wrapped in an optional because its presence, not its value, makes the constructor set
// FlagModify.
void ShowItemForm(QWidget* parent, std::int32_t itemId) { ShowModal<frmItem>(parent, std::optional<std::int32_t>(itemId)); }

} // namespace korvana
