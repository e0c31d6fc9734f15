/*
 * Shows the stored TDS certificates one at a time in a fixed dialog and lets the user add, change,
 * delete and print them. The constructor builds the boxes and buttons and then loads the list of
 * ids. A position in that list is the cursor: the moving buttons change it, and showRecord reads
 * the certificate at it afresh from the database. Add and Modify turn editing on and set the mode,
 * which Save uses to choose between a new certificate and the current one. Save reads the list
 * again, while Delete takes the id out of the list in memory.
 */
#include "frm16a.h"
#include "platform/ui/acts.h"
#include "platform/ui/amountboxes.h"

#include "tax_returns/form16a.h"

#include "platform/db/dataenvironment.h"
#include "platform/messages.h"
#include "printing/report.h"
#include "shell/ui/toolbaricons.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvana {

namespace {

// The boxes sit on the form's face without borders, in its light cyan.
const QString kBoxStyle = QStringLiteral("border: none; background: rgb(128, 255, 255);");

// The parent owns the box, as it does the widgets of the helpers below, so the pointers the form
// keeps need no delete.
QLineEdit* lineBox(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setStyleSheet(kBoxStyle);
    return e;
}

QPlainTextEdit* textBox(QWidget* parent, const char* name)
{
    auto* e = new QPlainTextEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setStyleSheet(kBoxStyle);
    // Without this, Tab would be typed into the text and the tab order set in the constructor
    // would stop at this box.
    e->setTabChangesFocus(true);
    e->setFixedHeight(70);
    return e;
}

QLabel* caption(QWidget* parent, const QString& text, bool wrap = true)
{
    auto* l = new QLabel(text, parent);
    // Plain text keeps Qt from guessing at rich text; with no buddy set, the "&" of captions such
    // as "Name & Address" shows as it is.
    l->setTextFormat(Qt::PlainText);
    // A wrapping label can be squeezed narrow by its layout, so the one-line titles and the short
    // captions beside a box pass false.
    l->setWordWrap(wrap);
    return l;
}

QFrame* rule(QWidget* parent, QFrame::Shape shape)
{
    auto* f = new QFrame(parent);
    f->setFrameShape(shape);
    f->setFrameShadow(QFrame::Plain);
    return f;
}

QPushButton* button(QWidget* parent, const QString& text, const char* name)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a line box would
    // then press one of them.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Builds the face from top to bottom in five blocks. The boxes of a block must be made before they
// are put in its grid, and all boxes and buttons before the tab order and Form_Load use them.
frm16A::frm16A(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm16A"));
    setWindowTitle(QStringLiteral("Form 16 A"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    setFixedSize(1000, 580); // the face of the form, not resizable
    auto* outer = new QVBoxLayout(this);

    // 1. The title and the certificate number.
    auto* titleRow = new QHBoxLayout;
    auto* title = caption(this, QStringLiteral("FORM NO 16 A"), false);
    // font() gives a read-only reference, so a copy is changed and set back; the heading of the
    // payment row does the same.
    QFont tf = title->font();
    tf.setBold(true);
    tf.setPointSize(12);
    title->setFont(tf);
    title->setAlignment(Qt::AlignCenter);
    txtCNo = lineBox(this, "txtCNo");
    txtCNo->setFixedWidth(160);
    titleRow->addStretch();
    titleRow->addWidget(title, 1);
    titleRow->addWidget(caption(this, QStringLiteral("Certificate No."), false));
    titleRow->addWidget(txtCNo);
    outer->addLayout(titleRow);
    outer->addWidget(rule(this, QFrame::HLine));

    // 2 and 3. Three captioned columns over their boxes, with what stands under each.
    auto* columns = new QGridLayout;
    txtName = textBox(this, "txtName");
    txtCircle = textBox(this, "txtCircle");
    txtPayee = textBox(this, "txtPayee");
    txtTAXAC = lineBox(this, "txtTAXAC");
    txtPAN = lineBox(this, "txtPAN");
    txtNature = lineBox(this, "txtNature");
    txtPANPayee = lineBox(this, "txtPANPayee");
    txtYear = lineBox(this, "txtYear");
    // The column heads take up to three lines, all three as high as the longest.
    const auto head = [this](const QString& text) {
        QLabel* l = caption(this, text);
        l->setMinimumHeight(fontMetrics().lineSpacing() * 3 + 4);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    };
    columns->addWidget(head(QStringLiteral("Name & adress of the person deducting tax")), 0, 0);
    // The rule spans all six grid rows. Texts and boxes stand in columns 0, 2 and 4, the two rules
    // in 1 and 3; a seventh row would need a longer span.
    columns->addWidget(rule(this, QFrame::VLine), 0, 1, 6, 1);
    columns->addWidget(head(QStringLiteral("TDS Circle where annual return under section 206 is to be delivered")), 0, 2);
    columns->addWidget(rule(this, QFrame::VLine), 0, 3, 6, 1);
    columns->addWidget(head(QStringLiteral("Name & Address of the person to whom payment made or to whose account it is credited")), 0, 4);
    columns->addWidget(txtName, 1, 0);
    columns->addWidget(txtCircle, 1, 2);
    columns->addWidget(txtPayee, 1, 4);
    columns->addWidget(caption(this, QStringLiteral("Tax deduction A/c no of the deductor")), 2, 0);
    columns->addWidget(txtTAXAC, 3, 0);
    columns->addWidget(caption(this, QStringLiteral("PAN / GIR no of the deductor")), 4, 0);
    columns->addWidget(txtPAN, 5, 0);
    columns->addWidget(caption(this, QStringLiteral("Nature of Payment")), 2, 2);
    columns->addWidget(txtNature, 3, 2);
    columns->addWidget(caption(this, QStringLiteral("PAN / GIR no of the Payee")), 2, 4);
    columns->addWidget(txtPANPayee, 3, 4);
    columns->addWidget(caption(this, QStringLiteral("Accouting Year")), 4, 4);
    columns->addWidget(txtYear, 5, 4);
    // Only the columns with boxes stretch, in equal shares, so the rules between them stay thin.
    for (int c : {0, 2, 4})
        columns->setColumnStretch(c, 1);
    outer->addLayout(columns);
    outer->addWidget(rule(this, QFrame::HLine));

    // 4. The payment row of ten captioned cells.
    auto* heading = caption(this, QStringLiteral("DETAILS OF PAYMENT, DEDUCTION AND DEPOSIT OF TAX INTO CENTRAL GOVERNMENT ACCOUNT"), false);
    QFont hf = heading->font();
    hf.setBold(true);
    heading->setFont(hf);
    heading->setAlignment(Qt::AlignCenter);
    outer->addWidget(heading);
    txtAmount = lineBox(this, "txtAmount");
    txtDate = lineBox(this, "txtDate");
    txtTaxAmount = lineBox(this, "txtTaxAmount");
    txtSurcharge = lineBox(this, "txtSurcharge");
    txtEducationCess = lineBox(this, "txtEducationCess");
    txtTotalTax = lineBox(this, "txtTotalTax");
    txtDD = lineBox(this, "txtDD");
    txtBank = lineBox(this, "txtBank");
    txtDateChallan = lineBox(this, "txtDateChallan");
    txtChallanNo = lineBox(this, "txtChallanNo");
    // The order here is the order from left to right. A caption also goes to TakeFiguresOnly as
    // the name of its box, so rewording it changes both.
    const std::pair<QString, QLineEdit*> cells[] = {
        {QStringLiteral("Amount paid/credited (Rs.)"), txtAmount},
        {QStringLiteral("Date of Payment / Credit"), txtDate},
        {QStringLiteral("TDS Rs."), txtTaxAmount},
        {QStringLiteral("Surcharge"), txtSurcharge},
        {QStringLiteral("Education Cess"), txtEducationCess},
        {QStringLiteral("Totax Tax Deposited"), txtTotalTax},
        {QStringLiteral("Cheque / DD No"), txtDD},
        {QStringLiteral("BSR Code of Bank Branch"), txtBank},
        {QStringLiteral("Date of which tax deposited"), txtDateChallan},
        {QStringLiteral("Transfer Voucher / Challan Identification No."), txtChallanNo},
    };
    auto* payment = new QGridLayout;
    // Counts grid columns, rules included: cell k, from 0, lands in column 2k. The first stands in
    // column 0, a rule in 1, the second in 2, and so on to the tenth in 18.
    int col = 0;
    for (const auto& [text, box] : cells) {
        if (col > 0)
            payment->addWidget(rule(this, QFrame::VLine), 0, col++, 2, 1);
        auto* l = caption(this, text);
        l->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        // The amounts of the payment take figures only, called by their captions.
        if (box == txtAmount || box == txtTaxAmount || box == txtSurcharge || box == txtEducationCess || box == txtTotalTax)
            TakeFiguresOnly(box, FigureKind::Amount, text);
        payment->addWidget(l, 0, col);
        payment->addWidget(box, 1, col);
        payment->setColumnStretch(col, 1);
        ++col;
    }
    outer->addLayout(payment);
    outer->addWidget(rule(this, QFrame::HLine));

    // 5. Place and date at the left, the three rows of buttons at the right.
    auto* bottom = new QHBoxLayout;
    auto* placeGrid = new QGridLayout;
    txtPlace = lineBox(this, "txtPlace");
    txtCDate = lineBox(this, "txtCDate");
    placeGrid->addWidget(caption(this, QStringLiteral("Place"), false), 0, 0);
    placeGrid->addWidget(txtPlace, 0, 1);
    placeGrid->addWidget(caption(this, QStringLiteral("Dated"), false), 1, 0);
    placeGrid->addWidget(txtCDate, 1, 1);
    bottom->addLayout(placeGrid);
    bottom->addStretch();
    auto* buttons = new QGridLayout;
    cmdFirst = button(this, QStringLiteral("<<"), "cmdFirst");
    // The ampersand makes Alt with the sign after it the button's key; "<<" and ">>" have none and
    // get theirs below.
    cmdPrevious = button(this, QStringLiteral("&<"), "cmdPrevious");
    cmdNext = button(this, QStringLiteral("&>"), "cmdNext");
    cmdLast = button(this, QStringLiteral(">>"), "cmdLast");
    // The first and last certificates: Home and End with Alt, written on the buttons.
    ShowKeyOnFace(cmdFirst, QKeySequence(Qt::ALT | Qt::Key_Home));
    ShowKeyOnFace(cmdLast, QKeySequence(Qt::ALT | Qt::Key_End));
    cmdAdd = button(this, QStringLiteral("&Add"), "cmdAdd");
    cmdModify = button(this, QStringLiteral("&Modify"), "cmdModify");
    cmdSave = DeclareAct(button(this, QStringLiteral("&Save"), "cmdSave"));
    cmdCancel = button(this, QStringLiteral("&Cancel"), "cmdCancel");
    cmdPrint = DeclareAct(button(this, QStringLiteral("&Print"), "cmdPrint"));
    cmdDelete = DeclareAct(button(this, QStringLiteral("&Delete"), "cmdDelete"));
    const QPushButton* grid[3][4] = {{cmdFirst, cmdPrevious, cmdNext, cmdLast},
                                     {cmdAdd, cmdModify, cmdSave, cmdCancel},
                                     {cmdPrint, cmdDelete, nullptr, nullptr}};
    // The two nulls of the third row leave their places empty. The cast is needed because the
    // array holds const pointers and addWidget takes a non-const widget.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            if (grid[r][c])
                buttons->addWidget(const_cast<QPushButton*>(grid[r][c]), r, c);
    bottom->addLayout(buttons);
    outer->addLayout(bottom);

    // The boxes in the order of the form, then the buttons.
    QWidget* order[] = {txtCNo,       txtName,     txtCircle,        txtPayee,    txtTAXAC, txtPAN,
                        txtNature,    txtPANPayee, txtYear,          txtAmount,   txtDate,  txtTaxAmount,
                        txtSurcharge, txtEducationCess, txtTotalTax, txtDD,       txtBank,  txtDateChallan,
                        txtChallanNo, txtPlace,    txtCDate,         cmdFirst,    cmdPrevious, cmdNext,
                        cmdLast,      cmdAdd,      cmdModify,        cmdSave,     cmdCancel, cmdPrint,
                        cmdDelete};
    // Each call puts one widget right after another, so the pairs are linked from front to back. A
    // new box must be put into the array above to get its place in the chain.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(cmdFirst, &QPushButton::clicked, this, &frm16A::cmdFirst_Click);
    connect(cmdPrevious, &QPushButton::clicked, this, &frm16A::cmdPrevious_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frm16A::cmdNext_Click);
    connect(cmdLast, &QPushButton::clicked, this, &frm16A::cmdLast_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frm16A::cmdAdd_Click);
    connect(cmdModify, &QPushButton::clicked, this, &frm16A::cmdModify_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frm16A::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frm16A::cmdCancel_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frm16A::cmdPrint_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frm16A::cmdDelete_Click);

    // Comes last because it switches the buttons and fills the boxes made above.
    Form_Load();
}

// The id under the cursor, or -1 when the cursor is outside the list. With ids 3, 7 and 9,
// position 1 gives 7, while positions -1 and 3 give -1. Callers test for below 0, so a stored id
// must not be negative.
std::int32_t frm16A::currentId() const
{
    return pos_ >= 0 && pos_ < int(ids_.size()) ? ids_[std::size_t(pos_)] : -1;
}

// Starts in viewing state on the first certificate. When the list can't be read, the message is
// shown and the dialog still opens, with empty boxes.
void frm16A::Form_Load()
{
    setEditing(false);
    try {
        reloadIds();
    } catch (const DbError& e) {
        Messages::error(e.text());
    }
    if (!ids_.empty()) {
        pos_ = 0;
        showRecord();
    }
}

// Throws DbError, which both callers catch; the old list then stays, since the assignment happens
// only after a full read. It leaves pos_ alone, so the caller must set the position to suit the
// new list.
void frm16A::reloadIds() { ids_ = Form16AIds(DataEnv().Connection1()); }

// While editing, the moving buttons are off, which keeps pos_ on the certificate being changed
// until Save or Cancel. The mode is not set here: whoever turns editing on must set mode_ as well.
void frm16A::setEditing(bool on)
{
    editing_ = on;
    for (QPushButton* b : {cmdFirst, cmdPrevious, cmdNext, cmdLast, cmdAdd, cmdModify})
        b->setEnabled(!on);
    cmdSave->setEnabled(on);
    cmdCancel->setEnabled(on);
}

// Fills the boxes from the database, not from a copy in memory, so they show what is stored now. A
// failed read or a missing certificate returns before the first box is set, so the boxes never mix
// two certificates.
void frm16A::showRecord()
{
    const std::int32_t id = currentId();
    if (id < 0)
        return;
    std::optional<Form16AValues> v;
    try {
        v = LoadForm16A(DataEnv().Connection1(), id);
    } catch (const DbError& e) {
        Messages::error(e.text());
        return;
    }
    if (!v)
        return;
    // Some fields are named unlike their boxes: nameCr is the payee, gir the deductor's PAN and
    // nop the nature of payment. values() must keep the same pairs.
    txtCNo->setText(v->cNo);
    txtName->setPlainText(v->name);
    txtCircle->setPlainText(v->circle);
    txtPayee->setPlainText(v->nameCr);
    txtTAXAC->setText(v->taxAc);
    txtPAN->setText(v->gir);
    txtNature->setText(v->nop);
    txtPANPayee->setText(v->panPayee);
    txtYear->setText(v->acYear);
    txtDate->setText(v->datePayment);
    txtAmount->setText(v->amountPaid);
    txtTaxAmount->setText(v->amountTax);
    txtDateChallan->setText(v->dateChallan);
    txtBank->setText(v->bankName);
    txtCDate->setText(v->cDate);
    txtPlace->setText(v->place);
    txtSurcharge->setText(v->surcharge);
    txtEducationCess->setText(v->educationCess);
    txtTotalTax->setText(v->totalTax);
    txtDD->setText(v->dd);
    txtChallanNo->setText(v->challanNo);
}

// Empties the boxes for a new certificate but keeps the place, which so carries over from the
// certificate shown before.
void frm16A::clearFields()
{
    // Finds the line boxes by type, so one added to the form later is cleared too. The three text
    // boxes are no QLineEdit and need the loop below.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (e != txtPlace)
            e->clear();
    for (QPlainTextEdit* e : {txtName, txtCircle, txtPayee})
        e->clear();
}

// The reverse of showRecord, taking each text as typed, without trimming or parsing. A field added
// to one must be added to the other, or saving a changed certificate would hand over an empty
// value for it.
Form16AValues frm16A::values() const
{
    Form16AValues v;
    v.cNo = txtCNo->text();
    v.name = txtName->toPlainText();
    v.circle = txtCircle->toPlainText();
    v.nameCr = txtPayee->toPlainText();
    v.taxAc = txtTAXAC->text();
    v.gir = txtPAN->text();
    v.nop = txtNature->text();
    v.panPayee = txtPANPayee->text();
    v.acYear = txtYear->text();
    v.datePayment = txtDate->text();
    v.amountPaid = txtAmount->text();
    v.amountTax = txtTaxAmount->text();
    v.dateChallan = txtDateChallan->text();
    v.bankName = txtBank->text();
    v.cDate = txtCDate->text();
    v.place = txtPlace->text();
    v.surcharge = txtSurcharge->text();
    v.educationCess = txtEducationCess->text();
    v.totalTax = txtTotalTax->text();
    v.dd = txtDD->text();
    v.challanNo = txtChallanNo->text();
    return v;
}

void frm16A::cmdFirst_Click()
{
    if (ids_.empty())
        return;
    pos_ = 0;
    showRecord();
}

// The guard matters here: on an empty list the position would become -1.
void frm16A::cmdLast_Click()
{
    if (ids_.empty())
        return;
    pos_ = int(ids_.size()) - 1;
    showRecord();
}

// Does nothing on the first certificate, nor when there is no current one.
void frm16A::cmdPrevious_Click()
{
    if (pos_ > 0) {
        --pos_;
        showRecord();
    }
}

// Stays put on the last certificate, as neither branch takes that case. With three ids, position 1
// moves to 2, 2 stays, and -1 goes to 2.
void frm16A::cmdNext_Click()
{
    if (pos_ >= 0 && pos_ < int(ids_.size()) - 1) {
        ++pos_;
        showRecord();
    } else if (pos_ < 0 || pos_ >= int(ids_.size())) {
        // No current certificate (an empty table, or after a deletion): the
        // last one when any remain, else empty boxes.
        if (!ids_.empty()) {
            pos_ = int(ids_.size()) - 1;
            showRecord();
        } else {
            clearFields();
        }
    }
}

// Stores nothing and leaves pos_ where it was, so Cancel can bring back the certificate shown
// before. Delete also calls this once the last certificate is gone.
void frm16A::cmdAdd_Click()
{
    setEditing(true);
    clearFields();
    mode_ = Mode::Adding;
    // Set after the buttons are switched, because disabling the Add button just clicked moves the
    // focus away from it.
    txtCNo->setFocus();
}

// The boxes keep the values already loaded; Save later takes the id from the cursor.
void frm16A::cmdModify_Click()
{
    if (currentId() < 0)
        return; // nothing to change
    setEditing(true);
    mode_ = Mode::Modifying;
}

// Drops what was typed by reading the current certificate again, after an Add as well as after a
// Modify.
void frm16A::cmdCancel_Click()
{
    setEditing(false);
    if (!ids_.empty())
        showRecord();
}

// Writes the boxes as a new certificate or over the current one, then finds its place in the list
// read anew. Editing ends only after the write succeeds.
void frm16A::cmdSave_Click()
{
    if (RefuseBoxWithoutFigure(this, [](const QString& m) { Messages::error(m); }))
        return;
    // Stays empty for a new certificate; only Modify fills it, with the id to overwrite.
    std::optional<std::int32_t> id;
    if (mode_ == Mode::Modifying) {
        // Without a current certificate there is nothing to overwrite, so editing ends and nothing
        // is written.
        if (currentId() < 0) {
            setEditing(false);
            return;
        }
        id = currentId();
    }
    Connection& c = DataEnv().Connection1();
    const Form16AResult r = SaveForm16A(c, id, values());
    if (!r.ok) {
        Messages::error(r.message);
        return; // still editing, with what was typed
    }
    setEditing(false);
    // The certificate is already stored here, so a failed read only shows its message and the old
    // list stays in use.
    try {
        reloadIds();
    } catch (const DbError& e) {
        Messages::error(e.text());
    }
    // Looks the position up by id, since a new certificate was not in the old list. If the id
    // isn't found, -1 means no current certificate, and ">" then goes to the last one.
    const auto at = std::find(ids_.begin(), ids_.end(), r.id);
    pos_ = at == ids_.end() ? -1 : int(at - ids_.begin());
}

// Takes the certificate out of the database first and out of the list only when that succeeded, so
// a refused deletion leaves both as they were. With ids 3, 7 and 9, deleting 7 shows 9, and
// deleting 9 shows 7.
void frm16A::cmdDelete_Click()
{
    const std::int32_t id = currentId();
    if (id < 0)
        return;
    const Form16AResult r = DeleteForm16A(DataEnv().Connection1(), id);
    if (!r.ok) {
        Messages::error(r.message);
        return;
    }
    // The position is within the list, because currentId has just returned an id for it.
    ids_.erase(ids_.begin() + pos_);
    if (!ids_.empty()) {
        // On as ">" goes: the certificate after the deleted one, or the new last.
        if (pos_ >= int(ids_.size()))
            pos_ = int(ids_.size()) - 1;
        showRecord();
        return;
    }
    // The list is empty now: no certificate is current, and the form goes straight to adding,
    // which also clears the deleted one's boxes except the place.
    pos_ = -1;
    cmdAdd_Click();
}

// Prints by id what is stored, not what stands in the boxes, so typing not yet saved is left out.
// An empty list returns without a message; a list with no current certificate gets "Invalid".
void frm16A::cmdPrint_Click()
{
    if (ids_.empty())
        return;
    const std::int32_t id = currentId();
    // The check reads the database as well, so it stands inside the try with the print.
    try {
        // No current certificate, or the one shown is no longer stored.
        if (id < 0 || !LoadForm16A(DataEnv().Connection1(), id)) {
            Messages::show(QStringLiteral("Invalid"));
            return;
        }
        Print16A(DataEnv().Connection1(), id);
    } catch (const ReportError& e) {
        Messages::error(QString::fromUtf8(e.what()));
    } catch (const DbError& e) {
        Messages::error(e.text());
    }
}

// Returns only when the dialog is closed; the form lives on the stack and takes its widgets with
// it.
void ShowForm16A(QWidget* parent)
{
    frm16A w(parent);
    w.exec();
}

} // namespace korvana
