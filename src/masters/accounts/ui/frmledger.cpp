/*
 * Edits one ledger over four stacked pages, either a new one or, with FlagModify, the stored one
 * that ID names. The constructor builds the pages, fills the group and area lists and sets
 * defaults before it loads, because loading picks entries out of those lists. On saving, form()
 * gathers the boxes into a LedgerForm, SaveLedger judges and stores it, and a refusal puts the
 * focus back on the box concerned. A saved edit closes the dialog; a saved new ledger clears it
 * for the next one. Messages go to panel 1 of the main window's status line.
 */
#include "frmledger.h"
#include "platform/ui/acts.h"
#include "platform/ui/amountboxes.h"

#include "masters/accounts/accountgroups.h"
#include "core/mainwindowmenus.h"
#include "core/ui/pictures.h"
#include "core/ui/skinui.h"
#include "entrykeys.h"
#include "frmgroups.h"
#include "masters/accounts/ledgers.h"
#include "platform/db/connection.h"
#include "core/windowcatalogue.h"
#include "core/ui/textlimit.h"
#include "platform/ui/dialogkeys.h"
#include "shell/ui/toolbaricons.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace korvana {

namespace {
// Counted in QChars. QPlainTextEdit has no maximum length property, so the textChanged handler of
// the notes box cuts the text to this.
constexpr int kNotesLength = 250;

// The buddy is what an "&" letter in the text leads to: Alt+N on "&Name" puts the focus in
// txtName. A caption without "&" gets no access key.
QLabel* caption(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

// The name becomes the object name, and maxLength is handed to LimitText; boxes with a shorter
// limit pass their own, such as 10 for the pin.
QLineEdit* textBox(const char* name, QWidget* parent, int maxLength = 250)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    LimitText(e, maxLength);
    return e;
}

QPlainTextEdit* linesBox(const char* name, QWidget* parent)
{
    auto* e = new QPlainTextEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    LimitText(e);
    // Tab moves on to the next box instead of putting a tab character into the text.
    e->setTabChangesFocus(true);
    return e;
}

// The face reads "..." and has no letter to mark with "&", so the Alt key is passed in: R for a
// new group, A for an area. Auto-default is off so that Enter in a box does not press the button.
QPushButton* smallButton(const char* name, QWidget* parent, Qt::Key letter)
{
    auto* b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    ShowKeyOnFace(b, QKeySequence(Qt::ALT | letter));
    return b;
}

// Builds an empty page with its heading and hands the grid for its boxes back through grid. The
// caller reuses one pointer for the four pages, so a page's boxes must be laid out before the next
// call replaces it. The stretch under the grid keeps the rows at the top.
QFrame* page(const char* name, const QString& heading, QWidget* parent, QGridLayout** grid)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::StyledPanel);
    auto* h = new QLabel(heading, f);
    h->setObjectName(QString::fromLatin1(name) + QStringLiteral("Heading"));
    h->setProperty("Tag", QStringLiteral("3"));
    QFont bold = h->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    h->setFont(bold);
    auto* v = new QVBoxLayout(f);
    v->addWidget(h);
    *grid = new QGridLayout;
    v->addLayout(*grid);
    v->addStretch();
    return f;
}

// An empty text, or one the list does not hold, leaves the box without a choice, because
// findText() then gives -1.
void choose(QComboBox* box, const QString& text)
{
    box->setCurrentIndex(text.isEmpty() ? -1 : box->findText(text, Qt::MatchExactly));
}
} // namespace

frmLedger::frmLedger(QWidget* parent, bool flagModify, std::int32_t id)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      FlagModify(flagModify), ID(id)
{
    setObjectName(QStringLiteral("frmLedger"));
    setWindowTitle(QStringLiteral("Ledger"));
    setWindowIcon(QIcon(Pictures::logo(32))); // the program's own icon
    buildPages();

    // A page turned to from outside (a box a refusal takes the user back to) is marked as shown.
    connect(pages_, &QStackedWidget::currentChanged, this, [this](int page) { markPage(page); });
    showPage(LedgerDetail);
    ApplySkin(this);
    cmbLedgerType->setCurrentIndex(0); // "Within State"
    FillLedgerGroupCombo();
    FillLedgerAreaCombo();
    txtDrCr->setCurrentIndex(1); // "Cr"
    // Comes after the defaults, so that the stored type, group, area and side replace them.
    if (FlagModify)
        LoadLedgerForEdit();
    txtName->setFocus();
}

// Creates and connects the widgets but leaves the group and area lists empty; the constructor
// fills those afterwards. The page constants serve as indexes into the labels, the frames and the
// stack alike, so the three must keep the same order.
void frmLedger::buildPages()
{
    picLeftFrame = new QWidget(this);
    picLeftFrame->setObjectName(QStringLiteral("picLeftFrame"));
    picLeftFrame->setAutoFillBackground(true);
    QPalette pal = picLeftFrame->palette();
    pal.setColor(QPalette::Window, QColor(60, 90, 140));
    pal.setColor(QPalette::WindowText, Qt::white);
    picLeftFrame->setPalette(pal);
    picLeftFrame->installEventFilter(this);
    auto* left = new QVBoxLayout(picLeftFrame);
    // In page order: a click on label i shows page i, and markPage() highlights label i while page
    // i is shown. A further page needs its entry here and a higher count in the loops over the
    // labels.
    const char* labelNames[] = {"lblLedgerDetail", "lblContactDetail", "lblAccountDetail", "lblNotes"};
    const char* labelTexts[] = {"Ledger Detail", "Contact Detail", "Account Details", "Notes"};
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(QString::fromLatin1(labelTexts[i]), picLeftFrame);
        l->setObjectName(QString::fromLatin1(labelNames[i]));
        l->setProperty("Tag", QStringLiteral("1"));
        l->setCursor(Qt::PointingHandCursor);
        l->setContentsMargins(4, 3, 4, 3);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        // A QLabel has no clicked signal, so clicks and hovering are picked up in eventFilter().
        l->installEventFilter(this);
        left->addWidget(l);
        pageLabels_[size_t(i)] = l;
    }
    left->addStretch();
    picLeftFrame->setFixedWidth(140);

    pages_ = new QStackedWidget(this);
    QGridLayout* g = nullptr;

    // ---- Ledger Detail
    frames_[LedgerDetail] = page("frameLedgerDetail", QStringLiteral("Ledger Details"), pages_, &g);
    QWidget* p = frames_[LedgerDetail];
    txtName = textBox("txtName", p);
    txtName1 = textBox("txtName1", p);
    txtName1->setReadOnly(true);
    // The alias box takes no focus by Tab or by click. Its text comes from the name box when that
    // is left, from loading, or from what the save filled in.
    txtName1->setFocusPolicy(Qt::NoFocus);
    QPalette readOnly = txtName1->palette();
    // Painted in the window's colour, so that the box does not look like one to type in.
    readOnly.setColor(QPalette::Base, readOnly.color(QPalette::Window));
    txtName1->setPalette(readOnly);
    txtGroup = new QComboBox(p);
    txtGroup->setObjectName(QStringLiteral("txtGroup"));
    cmdNewGroup = smallButton("cmdNewGroup", p, Qt::Key_R);
    txtOpenBal = textBox("txtOpenBal", p, 32);
    TakeFiguresOnly(txtOpenBal, FigureKind::Amount); // its side is Dr or Cr, never a minus
    txtOpenBal->setAlignment(Qt::AlignRight);
    txtDrCr = new QComboBox(p);
    txtDrCr->setObjectName(QStringLiteral("txtDrCr"));
    txtDrCr->addItems({QStringLiteral("Dr"), QStringLiteral("Cr")});
    g->addWidget(caption(QStringLiteral("&Name"), txtName, p), 0, 0);
    g->addWidget(txtName, 0, 1, 1, 2);
    g->addWidget(caption(QStringLiteral("Alias"), txtName1, p), 1, 0);
    g->addWidget(txtName1, 1, 1, 1, 2);
    g->addWidget(caption(QStringLiteral("&Group"), txtGroup, p), 2, 0);
    g->addWidget(txtGroup, 2, 1);
    g->addWidget(cmdNewGroup, 2, 2);
    g->addWidget(caption(QStringLiteral("Opening Balance"), txtOpenBal, p), 3, 0);
    g->addWidget(txtOpenBal, 3, 1);
    g->addWidget(txtDrCr, 3, 2);
    g->setColumnStretch(1, 1);
    txtDrCr->setFixedWidth(64);
    cmdNewGroup->setFixedWidth(64);

    // ---- Contact Detail
    frames_[ContactDetail] = page("frameContactDetail", QStringLiteral("Contact Details"), pages_, &g);
    p = frames_[ContactDetail];
    // A mirror of the name above the address, kept up by the textChanged connection below; form()
    // does not read it.
    txtNameDup = textBox("txtNameDup", p);
    txtNameDup->setEnabled(false);
    txtAdd1 = textBox("txtAdd1", p);
    txtAdd2 = linesBox("txtAdd2", p);
    txtAdd2->setFixedHeight(48);
    txtAdd3 = textBox("txtAdd3", p);
    txtArea = new QComboBox(p);
    txtArea->setObjectName(QStringLiteral("txtArea"));
    cmdArea = smallButton("cmdArea", p, Qt::Key_A);
    cmdArea->setEnabled(HasWindowOpener(Window::frmArea));
    txtPin = textBox("txtPin", p, 10);
    txtPhone = textBox("txtPhone", p, 15);
    txtFax = textBox("txtFax", p, 15);
    txtEMail = textBox("txtEMail", p);
    g->addWidget(caption(QStringLiteral("Address"), txtAdd1, p), 0, 0);
    g->addWidget(txtNameDup, 0, 1, 1, 3);
    g->addWidget(txtAdd1, 1, 1, 1, 3);
    g->addWidget(txtAdd2, 2, 1, 1, 3);
    g->addWidget(txtAdd3, 3, 1, 1, 3);
    g->addWidget(caption(QStringLiteral("Area"), txtArea, p), 4, 0);
    g->addWidget(txtArea, 4, 1, 1, 2);
    g->addWidget(cmdArea, 4, 3);
    g->addWidget(caption(QStringLiteral("Pin"), txtPin, p), 5, 0);
    g->addWidget(txtPin, 5, 1);
    g->addWidget(caption(QStringLiteral("Phone"), txtPhone, p), 5, 2);
    g->addWidget(txtPhone, 5, 3);
    g->addWidget(caption(QStringLiteral("Fax"), txtFax, p), 6, 0);
    g->addWidget(txtFax, 6, 1);
    g->addWidget(caption(QStringLiteral("E Mail:"), txtEMail, p), 6, 2);
    g->addWidget(txtEMail, 6, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    // ---- Account Details
    frames_[AccountDetail] = page("frameAccountDetail", QStringLiteral("Account Details"), pages_, &g);
    p = frames_[AccountDetail];
    txtContact = textBox("txtContact", p);
    txtITN = textBox("txtITN", p);
    txtCST = textBox("txtCST", p);
    cmbLedgerType = new QComboBox(p);
    cmbLedgerType->setObjectName(QStringLiteral("cmbLedgerType"));
    // The code is the entry's position in LedgerTypeEntries(): the third entry is stored as 2.
    // Moving entries about would therefore change the meaning of ledgers already stored.
    for (int i = 0; i < LedgerTypeEntries().size(); ++i)
        cmbLedgerType->addItem(LedgerTypeEntries()[i], i); // item data = the stored code
    txtGroupAmount = textBox("txtGroupAmount", p, 32);
    txtGroupAmount->setAlignment(Qt::AlignRight);
    TakeFiguresOnly(txtGroupAmount, FigureKind::Amount, QStringLiteral("Amount To be used for group entry"));
    chkLocked = new QCheckBox(QStringLiteral("Locked"), p);
    chkLocked->setObjectName(QStringLiteral("chkLocked"));
    g->addWidget(caption(QStringLiteral("Contact Person"), txtContact, p), 0, 0);
    g->addWidget(txtContact, 0, 1);
    g->addWidget(caption(QStringLiteral("I.T.Number"), txtITN, p), 1, 0);
    g->addWidget(txtITN, 1, 1);
    g->addWidget(caption(QStringLiteral("VAT No"), txtCST, p), 2, 0);
    g->addWidget(txtCST, 2, 1);
    g->addWidget(caption(QStringLiteral("Type"), cmbLedgerType, p), 3, 0);
    g->addWidget(cmbLedgerType, 3, 1);
    g->addWidget(caption(QStringLiteral("Amount To be used for group entry"), txtGroupAmount, p), 4, 0);
    g->addWidget(txtGroupAmount, 4, 1);
    g->addWidget(chkLocked, 5, 1);
    g->setColumnStretch(1, 1);

    // ---- Notes
    frames_[Notes] = page("frameNotes", QStringLiteral("Notes"), pages_, &g);
    p = frames_[Notes];
    txtDesc = linesBox("txtDesc", p);
    g->addWidget(txtDesc, 0, 0);

    // Added in the order of frames_, so that a page's index in the stack equals its constant;
    // showPage() and markPage() depend on this.
    for (QFrame* f : frames_)
        pages_->addWidget(f);

    cmdBack = new QPushButton(QStringLiteral("&Back"), this);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    cmdNext = new QPushButton(QStringLiteral("Ne&xt"), this);
    cmdNext->setObjectName(QStringLiteral("cmdNext"));
    cmdAccept = DeclareAct(new QPushButton(QStringLiteral("&SAVE"), this));
    cmdAccept->setObjectName(QStringLiteral("cmdAccept"));
    // Without this, Enter in a box could press one of these buttons, and so save or turn the page,
    // instead of moving on to the next box.
    for (QPushButton* b : {cmdBack, cmdNext, cmdAccept})
        b->setAutoDefault(false);

    auto* right = new QVBoxLayout;
    right->addWidget(pages_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdBack);
    buttons->addWidget(cmdNext);
    buttons->addWidget(cmdAccept);
    right->addLayout(buttons);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 8, 8);
    outer->addWidget(picLeftFrame);
    outer->addLayout(right, 1);
    setFixedSize(620, 380);

    connect(cmdBack, &QPushButton::clicked, this, &frmLedger::cmdBack_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmLedger::cmdNext_Click);
    connect(cmdAccept, &QPushButton::clicked, this, &frmLedger::cmdAccept_Click);
    connect(cmdNewGroup, &QPushButton::clicked, this, &frmLedger::cmdNewGroup_Click);
    connect(cmdArea, &QPushButton::clicked, this, &frmLedger::cmdArea_Click);
    // textChanged also fires when the program sets or clears the name, so the copy follows loading
    // and clearing as well as typing.
    connect(txtName, &QLineEdit::textChanged, txtNameDup, &QLineEdit::setText);
    connect(txtDesc, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = txtDesc->toPlainText();
        if (t.size() > kNotesLength) {
            // Setting the text fires textChanged again, but the nested call finds the length
            // within the limit and stops. Pasting 260 characters into an empty box gives 260 >
            // 250, a cut to 250, then 250 > 250, which is false.
            txtDesc->setPlainText(t.left(kNotesLength));
            // setPlainText() puts the cursor at the start, so it is moved to the end for typing to
            // go on there.
            txtDesc->moveCursor(QTextCursor::End);
        }
    });
    txtName->installEventFilter(this);

    enter_ = new EnterOrder(this);
    // The order runs across the pages, from the opening balance's side straight to the address,
    // for example. The alias and the name's copy are left out, as neither is typed in, and so are
    // the buttons.
    enter_->setOrder({txtName, txtGroup, txtOpenBal, txtDrCr, txtAdd1, txtAdd2, txtAdd3, txtArea, txtPin, txtPhone, txtFax,
                      txtEMail, txtContact, txtITN, txtCST, cmbLedgerType, txtGroupAmount, chkLocked, txtDesc});
    // A box on a hidden page cannot take the focus, so its page is shown first. For a widget
    // outside the pages pageOf() gives null and the page stays.
    enter_->beforeFocus = [this](QWidget* w) {
        if (QWidget* pg = pageOf(w))
            showPage(pages_->indexOf(pg));
    };
}

// Looks through the parents of w, so a box nested deeper in a page is found too. Widgets beside
// the pages, such as Back and Next, give null.
QWidget* frmLedger::pageOf(QWidget* w) const
{
    for (QFrame* f : frames_)
        if (f->isAncestorOf(w))
            return f;
    return nullptr;
}

// ------------------------------------------------------------------ pages

void frmLedger::showPage(int page)
{
    // An index outside the four pages is ignored, and the current page stays as it is.
    if (page < LedgerDetail || page > Notes)
        return;
    pages_->setCurrentIndex(page);
    // currentChanged fires only when the index really changes. In the constructor the first page
    // is already the current one, so without this call its label and the Back button would not be
    // set. After a real change the marking runs twice with the same result.
    markPage(page);
}

// Depends on nothing but the page number, so it can be repeated at will. It repaints the four
// labels, then switches Back off on the first page and Next off on the last.
void frmLedger::markPage(int page)
{
    // The label of the page shown stands out from the others.
    for (int i = 0; i < 4; ++i) {
        QLabel* l = pageLabels_[size_t(i)];
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, i == page ? QColor(Qt::white) : QColor(170, 185, 210));
        pal.setColor(QPalette::Window, QColor(90, 125, 180));
        l->setPalette(pal);
        l->setAutoFillBackground(i == page);
    }
    cmdBack->setEnabled(page != LedgerDetail);
    cmdNext->setEnabled(page != Notes);
}

int frmLedger::currentPage() const { return pages_->currentIndex(); }

void frmLedger::cmdNext_Click()
{
    // Relies on the constants rising page by page, with Notes as the last.
    if (currentPage() < Notes)
        turnTo(currentPage() + 1);
}

void frmLedger::cmdBack_Click()
{
    if (currentPage() > LedgerDetail)
        turnTo(currentPage() - 1);
}

// Turned by Next or Back, the page takes the typing in its first box: the
// focus left on the button would drop what is typed next (a space would
// even turn the page again). A box of the old page hands its focus on by
// itself.
void frmLedger::turnTo(int page)
{
    showPage(page);
    // Asked after showPage(), because that may disable the button just pressed, and Qt then moves
    // the focus on by itself.
    QWidget* f = QApplication::focusWidget();
    // Acts when the focus is in this dialog but outside the pages, as on Back or Next. A page
    // without a field to offer leaves the focus where it is.
    if (f && f->window() == this && !pages_->isAncestorOf(f))
        if (QWidget* first = FirstField(pages_->currentWidget()))
            first->setFocus(Qt::TabFocusReason);
}

// Watches the page labels, the frame around them and the name box. The events are looked at and
// then passed to the base class, so the widgets still handle them as usual.
bool frmLedger::eventFilter(QObject* o, QEvent* e)
{
    for (int i = 0; i < 4; ++i) {
        QLabel* l = pageLabels_[size_t(i)];
        if (o != l)
            continue;
        if (e->type() == QEvent::MouseButtonRelease) {
            showPage(i);
        } else if (e->type() == QEvent::Enter) {
            // One pass underlines the label entered and clears the others, since moving from label
            // to label does not leave the frame.
            for (QLabel* other : pageLabels_) {
                QFont f = other->font();
                f.setUnderline(other == l);
                other->setFont(f);
            }
        }
    }
    // Moving from a label to the bare part of the frame sends the frame no Leave event, so the
    // underline stays until the pointer is off the frame altogether.
    if (o == picLeftFrame && e->type() == QEvent::Leave) {
        for (QLabel* l : pageLabels_) {
            QFont f = l->font();
            f.setUnderline(false);
            l->setFont(f);
        }
    }
    // Leaving the name box: the look-up name follows it, as typed.
    if (o == txtName && e->type() == QEvent::FocusOut)
        txtName1->setText(txtName->text());
    return QDialog::eventFilter(o, e);
}

// ------------------------------------------------------------------ lists

namespace {
// Fills a list afresh, without a choice; a failing read is said on the message line.
void refill(QComboBox* box, QStringList (*names)(), bool emptyFirst)
{
    box->clear();
    if (emptyFirst)
        box->addItem(QString());
    try {
        // names() has done its reading before addItems() starts, so a failed read adds no part of
        // a list.
        box->addItems(names());
    } catch (const DbError& e) {
        MainWindow().setStatusPanel(1, e.text());
    }
    // Filling an empty QComboBox makes its first item current, so the choice is taken off at the
    // end.
    box->setCurrentIndex(-1);
}
} // namespace

void frmLedger::FillLedgerGroupCombo() { refill(txtGroup, &LedgerGroupNames, false); }

// An empty entry first: the ledger's area may be none. Each entry carries
// its city's ID, which the save takes: two cities may share a name.
void frmLedger::FillLedgerAreaCombo()
{
    txtArea->clear();
    // -1 stands for no area, both here and in LedgerForm::areaId.
    txtArea->addItem(QString(), -1);
    try {
        for (const AreaChoice& a : AreaChoices())
            txtArea->addItem(a.name, a.id);
    } catch (const DbError& e) {
        MainWindow().setStatusPanel(1, e.text());
    }
    // Having no choice and choosing the empty entry come to the same thing: form() gives -1 for
    // both.
    txtArea->setCurrentIndex(-1);
}

void frmLedger::cmdNewGroup_Click()
{
    ShowNewGroup(this);
    // Reads the groups again so that a new one can be picked. The refill leaves no group chosen.
    FillLedgerGroupCombo();
}

void frmLedger::cmdArea_Click()
{
    OpenWindow(Window::frmArea, this);
    // The areas are read again for the same reason, and here too the box ends without a choice.
    FillLedgerAreaCombo();
}

// ------------------------------------------------------------------ loading

void frmLedger::LoadLedgerForEdit()
{
    std::optional<StoredLedger> s;
    try {
        // The namespace must be written out: inside the class the plain name means this method,
        // which takes no ID.
        s = korvana::LoadLedgerForEdit(ID);
    } catch (const DbError& e) {
        MainWindow().setStatusPanel(1, e.text());
    }
    // A failed read and a ledger that was not found both arrive here with s empty. SAVE is
    // switched off so that the blank boxes cannot be saved over the stored ledger.
    if (!s) {
        cmdAccept->setEnabled(false);
        return;
    }
    const LedgerForm& f = s->form;
    txtAdd1->setText(f.address1);
    txtAdd2->setPlainText(f.address2);
    txtAdd3->setText(f.address3);
    txtPin->setText(f.pin);
    txtPhone->setText(f.phone);
    txtFax->setText(f.fax);
    txtEMail->setText(f.email);
    txtDesc->setPlainText(f.notes);
    txtCST->setText(f.cst);
    txtITN->setText(f.itn);
    txtName1->setText(f.alias);
    txtContact->setText(f.contact);
    txtGroupAmount->setText(f.groupAmount);
    // Searched by the stored code, not by position; a code the list does not hold leaves no
    // choice.
    cmbLedgerType->setCurrentIndex(cmbLedgerType->findData(f.type));
    chkLocked->setChecked(f.locked);
    // Its own city, by ID; an area that is gone leaves no choice.
    txtArea->setCurrentIndex(f.areaId == -1 ? -1 : txtArea->findData(f.areaId));
    // A group the list does not offer (a primary one) is shown all the same.
    if (!f.group.isEmpty() && txtGroup->findText(f.group, Qt::MatchExactly) < 0)
        txtGroup->addItem(f.group);
    // Must follow the adding above, or a group missing from the list would end as no choice.
    choose(txtGroup, f.group);
    if (s->groupLocked()) {
        txtGroup->setEnabled(false);
        txtGroup->setStyleSheet(QStringLiteral("QComboBox { background-color: rgb(160, 150, 140); color: black; }"));
        cmdNewGroup->setEnabled(false); // a new group could not be chosen anyway
    }
    // Index 0 is "Dr" and 1 is "Cr", in the order the entries were added; form() reads the side
    // back the same way.
    txtDrCr->setCurrentIndex(f.debitSide ? 0 : 1);
    txtName->setText(f.name); // last: the name copy on the contact page follows
    txtOpenBal->setText(f.openingAmount);
}

// ------------------------------------------------------------------ saving

LedgerForm frmLedger::form() const
{
    // Takes the texts as typed, without trimming or converting them; the amounts travel as text
    // too. The group goes by its name, but the area and the type go by their item data.
    LedgerForm f;
    f.name = txtName->text();
    f.alias = txtName1->text();
    // Without a choice the group goes out as an empty name, which is also what choose() takes as
    // none.
    f.group = txtGroup->currentIndex() >= 0 ? txtGroup->currentText() : QString();
    f.openingAmount = txtOpenBal->text();
    f.debitSide = txtDrCr->currentIndex() == 0;
    f.address1 = txtAdd1->text();
    f.address2 = txtAdd2->toPlainText();
    f.address3 = txtAdd3->text();
    f.areaId = txtArea->currentIndex() >= 0 ? txtArea->currentData().toInt() : -1;
    f.pin = txtPin->text();
    f.phone = txtPhone->text();
    f.fax = txtFax->text();
    f.email = txtEMail->text();
    f.contact = txtContact->text();
    f.itn = txtITN->text();
    f.cst = txtCST->text();
    f.type = cmbLedgerType->currentData().toInt();
    f.groupAmount = txtGroupAmount->text();
    f.locked = chkLocked->isChecked();
    f.notes = txtDesc->toPlainText();
    return f;
}

// Runs in a fixed order: bring the alias up to date, refuse boxes that hold no figure, save, show
// what the save filled in, then act on the result. Each refusal returns with the dialog open and
// the typing kept.
void frmLedger::cmdAccept_Click()
{
    // Saving by its access key leaves the name box as a click would.
    if (txtName->hasFocus())
        txtName1->setText(txtName->text());
    // An opening balance that is no number is refused in the ledger's own
    // words; any other box of figures in the common ones.
    if (HoldsNoFigure(txtOpenBal)) {
        MainWindow().setStatusPanel(1, kNotANumeralMessage);
        // Puts the user back in the box, so that the figure can be corrected straight away.
        FocusFigureBox(txtOpenBal);
        return;
    }
    // A true result means that a box was refused and the message given, so nothing is saved.
    if (RefuseBoxWithoutFigure(this, [](const QString& m) { MainWindow().setStatusPanel(1, m); }))
        return;
    LedgerForm f = form();
    // f is a variable of its own because the save writes into it; the boxes are brought up to date
    // from it just below, after a refusal as well.
    const LedgerSaveResult r = SaveLedger(f, FlagModify, ID);
    // The boxes show what the save filled in: the alias, "0" for no amount.
    txtName1->setText(f.alias);
    txtOpenBal->setText(f.openingAmount);
    MainWindow().setStatusPanel(1, r.message);
    if (!r.saved) {
        // The focus goes through enter_ and not setFocus(), as the box may lie on a page that is
        // not shown: the group amount is on Account Details while the user may be on Notes. A
        // refusal that names none of these fields goes to the name box.
        switch (r.focus) {
        case LedgerField::OpeningBalance: enter_->focus(txtOpenBal); break;
        case LedgerField::Group: enter_->focus(txtGroup); break;
        case LedgerField::GroupAmount: enter_->focus(txtGroupAmount); break;
        default: enter_->focus(txtName); break;
        }
        return;
    }
    if (FlagModify) {
        // Ends in done(), which empties panel 1, so the message of a saved edit does not outlast
        // the dialog.
        accept();
        return;
    }
    clearForNext();
    // Written after the clearing, so that the result of the save is the last text put on the panel
    // while the dialog waits for the next ledger.
    MainWindow().setStatusPanel(1, r.message);
}

void frmLedger::clearForNext()
{
    // The group, area, type and side stay for the next ledger of the same kind.
    for (QLineEdit* e : {txtName, txtName1, txtOpenBal, txtAdd1, txtAdd3, txtPin, txtPhone, txtFax, txtEMail, txtContact,
                         txtITN, txtCST, txtGroupAmount})
        e->clear();
    txtAdd2->clear();
    txtDesc->clear();
    chkLocked->setChecked(false);
    // The first page must be showing before the name box can take the focus on the next line.
    showPage(LedgerDetail);
    txtName->setFocus();
}

// QDialog's accept() and reject() both end here, so panel 1 is emptied after a save and after a
// cancel alike.
void frmLedger::done(int r)
{
    FlagModify = false;
    QDialog::done(r);
    MainWindow().setStatusPanel(1, {});
}

// Runs the dialog modally and returns when it closes. Without modify the form starts blank and id
// is not used to load anything.
void ShowLedgerForm(QWidget* parent, bool modify, std::int32_t id)
{
    frmLedger w(parent, modify, id);
    w.exec();
}

} // namespace korvana
