/*
 * Collects one tax type over four pages and saves it with the same SaveTaxTypeForm as the tax
 * form. The constructor only builds the pages and gathers their inputs in fields_; the caller then
 * sets UseOnItem, FlagModify and ID, and the first showEvent runs InitTaxWizard, which depends on
 * them. The navigation labels, Back and Next change pages through showPage. Save reads the inputs
 * of all pages at once, so it works from any page, and a refusal turns to a page where the entry
 * can be corrected.
 */
#include "frmtaxwizard.h"
#include "platform/ui/acts.h"
#include "platform/ui/amountboxes.h"

#include "core/mainwindowmenus.h"
#include "core/ui/pictures.h"
#include "core/ui/skinui.h"
#include "platform/db/connection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace korvana {

namespace {

// Messages appear in the main window's status panel, not in the wizard. A plain function, so that
// it can also be handed to RefuseBoxWithoutFigure.
void say(const QString& text) { MainWindow().setStatusPanel(1, text); }

// Makes the wizard's headings and explanations. They wrap, because the window has a fixed width,
// and PlainText keeps QLabel from reading a text as markup.
QLabel* text(QWidget* parent, const QString& t, bool bold = false)
{
    auto* l = new QLabel(t, parent);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

} // namespace

frmTaxWizard::frmTaxWizard(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmTaxWizard"));
    setWindowTitle(QStringLiteral("Tax Wizard"));
    setWindowIcon(QIcon(Pictures::logo(32)));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    // ---- the strip of navigation labels
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFixedWidth(130);
    // Without tracking, move events come only while a button is held, and the event filter needs
    // plain moves to clear the underline.
    Picture1->setMouseTracking(true);
    Picture1->installEventFilter(this);
    auto* strip = new QVBoxLayout(Picture1);
    strip->setContentsMargins(12, 24, 8, 12);
    strip->setSpacing(14);
    // The order must be that of the pages, since a click on label i shows page i.
    const char* names[] = {"lblName", "lblCalculation", "lblTransfer", "lblPayable"};
    const QString captions[] = {QStringLiteral("Name"), QStringLiteral("Calculation"), QStringLiteral("Transfer Detail"),
                                QStringLiteral("Payable")};
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(captions[i], Picture1);
        l->setObjectName(QString::fromLatin1(names[i]));
        l->setCursor(Qt::PointingHandCursor);
        l->setMouseTracking(true);
        l->installEventFilter(this);
        QPalette blue = l->palette();
        blue.setColor(QPalette::WindowText, QColor(0, 0, 160));
        l->setPalette(blue);
        strip->addWidget(l);
        nav_[i] = l;
    }
    strip->addStretch();
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);

    // ---- the four pages, one on top of the other
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("Pages"));

    {
        // A page gets its index from the order of the newPage calls. The page constants, the
        // navigation labels and the list of first fields in showPage follow that order, so a page
        // cannot be moved or inserted here alone.
        QFrame* p = newPage("frameName", QStringLiteral("Tax Detail"));
        // newPage gives each page a QGridLayout with the heading in row 0, so the cast holds and
        // the contents begin at row 1.
        auto* g = static_cast<QGridLayout*>(p->layout());
        auto* txtName = new QLineEdit(p);
        txtName->setObjectName(QStringLiteral("txtName"));
        fields_.name = txtName;
        // Left empty for now: UseOnItem is set after construction, and InitTaxWizard writes the
        // word.
        lblOnItem = new QLabel(p);
        lblOnItem->setObjectName(QStringLiteral("lblOnItem"));
        QFont bold = lblOnItem->font();
        bold.setBold(true);
        lblOnItem->setFont(bold);
        auto* nameLabel = text(p, QStringLiteral("Name of the Tax is"));
        nameLabel->setBuddy(txtName);
        g->addWidget(nameLabel, 1, 0);
        g->addWidget(txtName, 1, 1);
        g->addWidget(text(p, QStringLiteral("This Tax will be applied on ")), 2, 0);
        g->addWidget(lblOnItem, 2, 1);
        g->addWidget(text(p, QStringLiteral("Tax On Total"), true), 3, 0, 1, 2);
        g->addWidget(text(p, QStringLiteral("Tax on total are applied on total bill amount. E.g. 12% VAT on the Bill or "
                                            "5% Rebate.")),
                     4, 0, 1, 2);
        g->addWidget(text(p, QStringLiteral("Tax On Item"), true), 5, 0, 1, 2);
        g->addWidget(text(p, QStringLiteral("Tax on Item are applied on each item within a bill. This is useful when "
                                            "different items in the bill have different tax amount. E.g. first item "
                                            "has VAT 4% and second item has VAT 12%. In such case it is advisable to "
                                            "use tax at item level. Otherwise you have to make separate bills for items "
                                            "of different tax values.")),
                     6, 0, 1, 2);
        // The empty row under the contents takes the spare height and keeps the rest at the top;
        // the other pages do the same.
        g->setRowStretch(7, 1);
    }
    {
        QFrame* p = newPage("frameCalculation", QStringLiteral("Calculation Detail"));
        auto* g = static_cast<QGridLayout*>(p->layout());
        auto* txtType = NewWordList(p, "txtType", {TaxWords::Fixed, TaxWords::Percentage});
        auto* txtValue = new QLineEdit(p);
        txtValue->setObjectName(QStringLiteral("txtValue"));
        TakeFiguresOnly(txtValue, FigureKind::TaxValue, QStringLiteral("Value")); // a rate, or a fixed amount
        auto* txtMode = NewWordList(p, "txtMode", {TaxWords::Add, TaxWords::Subtract});
        // Each page puts its inputs into fields_ by name. All seven must be set by the end of the
        // constructor, because showPage, the loading and the saving use them without a check.
        fields_.type = txtType;
        fields_.value = txtValue;
        fields_.mode = txtMode;
        g->addWidget(text(p, QStringLiteral("Tax Amount can be fixed or a percentage of the base amount. ")), 1, 0, 1, 2);
        g->addWidget(text(p, QStringLiteral("Fixed"), true), 2, 0, Qt::AlignTop);
        g->addWidget(text(p, QStringLiteral("A fixed amount is added/subtracted from amount as tax. It is irrespective "
                                            "of the price of item. This can be used in case like Home Delivery "
                                            "charges.")),
                     2, 1);
        g->addWidget(text(p, QStringLiteral("Percentage"), true), 3, 0, Qt::AlignTop);
        g->addWidget(text(p, QStringLiteral("Tax value is a percentage of the bill amount or item amount.This is used "
                                            "for taxes like Sale Tax / Value Added Tax.")),
                     3, 1);
        auto* typeLabel = new QLabel(QStringLiteral("Tax &Type"), p);
        typeLabel->setBuddy(txtType);
        g->addWidget(typeLabel, 4, 0);
        g->addWidget(txtType, 4, 1);
        auto* valueLabel = text(p, QStringLiteral("Amount to be used as fixed/ Percenatge of the base value."));
        valueLabel->setBuddy(txtValue);
        g->addWidget(valueLabel, 5, 0);
        g->addWidget(txtValue, 5, 1);
        g->addWidget(text(p, QStringLiteral("Tax Amount can be added (in case of tax) or can be subtracted (in case of "
                                            "discount from the base amount.")),
                     6, 0, 1, 2);
        auto* modeLabel = text(p, QStringLiteral("Mode of this tax will be"));
        modeLabel->setBuddy(txtMode);
        g->addWidget(modeLabel, 7, 0);
        g->addWidget(txtMode, 7, 1);
        g->setRowStretch(8, 1);
    }
    {
        QFrame* p = newPage("frameTransfer", QStringLiteral("Transfer Detail"));
        auto* g = static_cast<QGridLayout*>(p->layout());
        auto* txtSale = NewLedgerList(p, "txtSale");
        auto* txtPurchase = NewLedgerList(p, "txtPurchase");
        // The ledgers are read later, in InitTaxWizard, where a failure can be shown as a message
        // instead of ending the constructor.
        fields_.sale = txtSale;
        fields_.purchase = txtPurchase;
        g->addWidget(text(p, QStringLiteral("Amount of Tax in a bill can be transfered to a specified account if "
                                            "required. E.g. i case of VAT it should be transfered to separate account "
                                            "to calculate the VAT payable and receivable.")),
                     1, 0, 1, 2);
        auto* saleLabel = text(p, QStringLiteral("In Sale voucher the tax will be transfered to following account."));
        saleLabel->setBuddy(txtSale);
        g->addWidget(saleLabel, 2, 0, 1, 2);
        g->addWidget(txtSale, 3, 0, 1, 2);
        auto* purchaseLabel =
            text(p, QStringLiteral("In Purchase voucher the tax will be transfered to following account."));
        purchaseLabel->setBuddy(txtPurchase);
        g->addWidget(purchaseLabel, 4, 0, 1, 2);
        g->addWidget(txtPurchase, 5, 0, 1, 2);
        g->setRowStretch(6, 1);
    }
    {
        QFrame* p = newPage("framePayable", QStringLiteral("Payable Detail"));
        auto* g = static_cast<QGridLayout*>(p->layout());
        QLabel* warning = text(p, QStringLiteral("Implement Carefully"), true);
        QPalette red = warning->palette();
        red.setColor(QPalette::WindowText, QColor(192, 0, 0));
        warning->setPalette(red);
        g->addWidget(warning, 1, 0);
        g->addWidget(text(p, QStringLiteral("This option is used to configure a tax to include in VAT reports. All the "
                                            "tax which should be added in VAT forms like VAT 16, VAT 18 etc, those "
                                            "should be made payable. Other taxes like Discounts, Freight charges, Round "
                                            "Off should not be made payable.")),
                     2, 0);
        auto* chkUseInPayTax = new QCheckBox(QStringLiteral("Include in Tax Payable"), p);
        chkUseInPayTax->setObjectName(QStringLiteral("chkUseInPayTax"));
        fields_.payable = chkUseInPayTax;
        g->addWidget(chkUseInPayTax, 3, 0);
        g->setRowStretch(4, 1);
    }

    cmdBack = new QPushButton(QStringLiteral("&Back"), this);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    cmdNext = new QPushButton(QStringLiteral("&Next"), this);
    cmdNext->setObjectName(QStringLiteral("cmdNext"));
    cmdSave = DeclareAct(new QPushButton(QStringLiteral("&Save"), this));
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    // Push buttons in a QDialog are auto-default, so Enter in a field could otherwise press one of
    // them, Back for instance.
    for (QPushButton* b : {cmdBack, cmdNext, cmdSave})
        b->setAutoDefault(false);
    // No limit is checked here: from the first page this would ask for page -1, which showPage
    // ignores, and the button is disabled there anyway.
    connect(cmdBack, &QPushButton::clicked, this, [this] { showPage(currentPage() - 1); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { showPage(currentPage() + 1); });
    connect(cmdSave, &QPushButton::clicked, this, &frmTaxWizard::cmdSave_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdBack);
    buttons->addWidget(cmdNext);
    buttons->addSpacing(12);
    buttons->addWidget(cmdSave);
    auto* right = new QVBoxLayout;
    right->addWidget(pages_, 1);
    right->addLayout(buttons);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 12, 12);
    outer->addWidget(Picture1);
    outer->addWidget(line);
    outer->addSpacing(8);
    outer->addLayout(right, 1);

    setFixedSize(620, 400);
}

// Creates a page, adds it to the stack and returns it with its heading in place. The heading spans
// both columns, and column 1 takes the spare width, so the inputs there grow and the labels in
// column 0 do not.
QFrame* frmTaxWizard::newPage(const char* name, const QString& heading)
{
    auto* p = new QFrame(pages_);
    p->setObjectName(QString::fromLatin1(name));
    p->setFrameShape(QFrame::NoFrame);
    auto* g = new QGridLayout(p);
    g->setContentsMargins(4, 16, 4, 4);
    g->setVerticalSpacing(8);
    g->setColumnStretch(1, 1);
    QLabel* h = text(p, heading, true);
    QFont f = h->font();
    // A 10-point font gives a 14-point heading.
    f.setPointSizeF(f.pointSizeF() * 1.4);
    h->setFont(f);
    g->addWidget(h, 0, 0, 1, 2);
    pages_->addWidget(p);
    return p;
}

void frmTaxWizard::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A window that is hidden and shown again gets another show event; without the flag, that
    // would put the start values over what was typed. The flag is set before the call, so a show
    // event during the setup does not start it twice.
    if (!loaded_) {
        loaded_ = true;
        InitTaxWizard();
    }
}

// Prepares the wizard from the members that the caller has set. The start values go in before
// LoadTaxType, so that a loaded record replaces them and not the other way round.
void frmTaxWizard::InitTaxWizard()
{
    ApplySkin(this);
    showPage(PageName);
    try {
        // A failed read is only reported: the wizard stays open and the other inputs can still be
        // filled in.
        fields_.fillLedgers();
    } catch (const DbError& e) {
        say(e.text());
    }
    fields_.type->setCurrentText(TaxWords::Fixed);
    fields_.mode->setCurrentText(TaxWords::Add);
    lblOnItem->setText(UseOnItem ? TaxWords::Item : TaxWords::Total);
    if (FlagModify)
        LoadTaxType();
}

void frmTaxWizard::LoadTaxType()
{
    const auto t = modTax::GetTaxType(ID);
    if (!t)
        return;
    fields_.show(*t);
    // The record decides over what the caller set, because cmdSave_Click takes the choice from
    // UseOnItem; without this line, saving a change could switch the tax between item and total.
    UseOnItem = t->onItem;
    lblOnItem->setText(UseOnItem ? TaxWords::Item : TaxWords::Total);
}

int frmTaxWizard::currentPage() const { return pages_->currentIndex(); }

void frmTaxWizard::showPage(int page)
{
    // Pages outside the range are ignored. This also guards the array below, which is indexed by
    // the page number.
    if (page < PageName || page > PagePayable)
        return;
    pages_->setCurrentIndex(page);
    cmdBack->setEnabled(page != PageName);
    cmdNext->setEnabled(page != PagePayable);
    // The keyboard goes on where the page begins.
    QWidget* first[] = {fields_.name, fields_.type, fields_.sale, fields_.payable};
    // Comes after the page change, because an input on a page that is not on top cannot take the
    // keyboard yet.
    first[page]->setFocus();
}

// Underlines the given label and clears the others in one pass. nullptr equals none of the labels,
// so it clears them all.
void frmTaxWizard::underline(QLabel* which)
{
    for (QLabel* l : nav_) {
        QFont f = l->font();
        f.setUnderline(l == which);
        l->setFont(f);
    }
}

// Makes plain labels act as links: pointing at one underlines it, pressing a mouse button on it
// opens its page. Labels and strip share this filter, so the object is looked up among the labels
// first.
bool frmTaxWizard::eventFilter(QObject* o, QEvent* e)
{
    for (int i = 0; i < 4; ++i) {
        if (o != nav_[i])
            continue;
        if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove)
            underline(nav_[i]);
        else if (e->type() == QEvent::MouseButtonPress) {
            showPage(i);
            // The press is used up here; the hover events above still go on to the label.
            return true;
        }
        return QDialog::eventFilter(o, e);
    }
    // Moving from a label to the space around it sends move events to the strip, and leaving the
    // strip sends Leave. Either clears the underline, so a label's own Leave needs no handling.
    if (o == Picture1 && (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter || e->type() == QEvent::Leave))
        underline(nullptr);
    return QDialog::eventFilter(o, e);
}

void frmTaxWizard::cmdSave_Click()
{
    // A value that is no number is refused before anything else, as the tax
    // form refuses it: its page shown, the box at fault.
    if (BoxWithoutFigure(this)) {
        // BoxWithoutFigure only finds out whether there is such a box. The page is turned first,
        // so that the box is visible when RefuseBoxWithoutFigure reports it.
        showPage(PageCalculation);
        RefuseBoxWithoutFigure(this, say);
        return;
    }
    // UseOnItem is passed in because no input of the wizard holds that choice; it is only
    // displayed, in lblOnItem.
    TaxTypeForm f = fields_.read(UseOnItem);
    if (FlagModify)
        f.id = ID; // saved again, the same tax type changes again
    const TaxTypeSaveResult r = SaveTaxTypeForm(f);
    // Success and refusal are both reported this way, and the window stays open after either, so
    // several taxes can be entered in one run with the same UseOnItem.
    say(r.message);
    if (r.saved)
        fields_.clearForNext();
    // After a save the next tax begins on the first page; after a refusal
    // the box at fault is shown to correct: the value, or the name, which is
    // at fault or names the clash.
    if (!r.saved && r.field == TaxTypeField::Value) {
        // The page comes before the focus here too, as the user may have pressed Save on another
        // page.
        showPage(PageCalculation);
        FocusFigureBox(fields_.value);
        return;
    }
    // Reached after a save and after a refusal that is not about the value; showPage also puts the
    // cursor in the name box.
    showPage(PageName);
}

} // namespace korvana
