/*
 * Lists one ledger's statement for a range of days and lets the user act on its lines. OK reads
 * the dates, then showAccountStatement fills model_ for the grid and keeps the statement in shown_
 * and the ledger's name in shownName_. Print works from that kept copy, while Modify, Delete and
 * Print Invoice take the current grid row through selectedDocument. Modify and Delete end by
 * running OK again, so the list follows the stored documents. An event filter on the window and
 * its controls passes F5 to F9 to the main window and turns Print off when the ledger box is
 * touched.
 */
#include "frmaccountdetail.h"
#include "platform/ui/acts.h"
#include "platform/ui/amountboxes.h"

#include "core/appstate.h"
#include "core/converters.h"
#include "core/dates.h"
#include "core/mainwindowmenus.h"
#include "core/ui/skinui.h"
#include "core/workingdate.h"
#include "entry/vouchers/ui/entrycontrols.h"
#include "entry/vouchers/ui/frmgroupentry.h"
#include "shell/ui/listviews.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/pagedmodel.h"
#include "platform/messages.h"
#include "posting/transaction.h"
#include "posting/voucher.h"
#include "reports/registers/accountbooks.h"
#include "printing/forms/voucherprints.h"
#include "shell/ui/frmmain.h"
#include "shell/ui/toolbaricons.h"
#include "shell/ui/frmtools.h"
#include "core/windowcatalogue.h"
#include "platform/ui/datetyping.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace korvana {

namespace {

const QString kSelectNameText = QStringLiteral("Select Name from list.");
const QString kNameNotValidText = QStringLiteral("Name is not valid. Please select from List");

// The listed columns, in the statement query's order, with their titles and widths.
const std::initializer_list<ListedColumn> kColumns = {
    {"Date", "Date", 78, false},   {"VType", "VType", 230, false}, {"Desc", "Desc", 230, false}, {"VNo", "V No", 60, true},
    {"Debit", "Debit", 100, true}, {"Credit", "Credit", 100, true}, {"Balance", "Balance", 120, true},
};

QPushButton* pictureButton(const QString& caption, const QString& picture, const QString& tip, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(QIcon(ToolbarImage(picture, 24)), caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setIconSize(QSize(24, 24));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // whichever one has the focus, Delete included.
    b->setAutoDefault(false);
    return b;
}

// The main window's handlers of the new-document keys, when the main window is the program's own.
frmMain* mainWindow() { return HasMainWindow() ? dynamic_cast<frmMain*>(&MainWindow()) : nullptr; }

} // namespace

// ------------------------------------------------------------------ window

frmAccountDetail::frmAccountDetail(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmAccountDetail"));
    setWindowTitle(QStringLiteral("Account Detail"));
    // ShowAccountDetail keeps the window on the stack, so closing it must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    txtName = new QComboBox(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    // With typing ruled out, the choice is either a listed ledger or index -1, which
    // showAccountStatement tests for.
    txtName->setEditable(false);
    txtName->setMinimumWidth(280);
    txtDateFrom = new MaskedDateBox(this);
    RefusesItsOwnRangeOrder(this); // a To before its From, in its own words as the range is taken
    txtDateFrom->setObjectName(QStringLiteral("txtDateFrom"));
    txtDateTo = new MaskedDateBox(this);
    txtDateTo->setObjectName(QStringLiteral("txtDateTo"));
    cmdOK = DeclareAct(EntryButton(QStringLiteral("&OK"), "cmdOK", this));
    lblPhone = new QLabel(QStringLiteral("Phone"), this);
    lblPhone->setObjectName(QStringLiteral("lblPhone"));
    lblOpening = new QLabel(this);
    lblOpening->setObjectName(QStringLiteral("lblOpening"));
    lblClosing = new QLabel(this);
    lblClosing->setObjectName(QStringLiteral("lblClosing"));
    for (QLabel* l : {lblOpening, lblClosing}) {
        l->setMinimumWidth(130);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    model_ = new PagedTableModel(this);
    lvDetail = NewReportView(this, "lvDetail", model_);
    txtPageFrom = new QLineEdit(this);
    txtPageFrom->setObjectName(QStringLiteral("txtPageFrom"));
    TakeFiguresOnly(txtPageFrom, FigureKind::Whole, QStringLiteral("Page Number From"));
    txtPageFrom->setMaximumWidth(70);
    txtPageFrom->setMaxLength(16);
    cmdModify = pictureButton(QStringLiteral("&Modify"), QStringLiteral("Modify"), QStringLiteral("Modify"), "cmdModify", this);
    cmdDelete = DeclareAct(
        pictureButton(QStringLiteral("&Delete"), QStringLiteral("Delete"), QStringLiteral("Delete"), "cmdDelete", this));
    cmdPrintVoucher = DeclareAct(pictureButton(QStringLiteral("Print &Invoice"), QStringLiteral("LedgerDetail"),
                                               QStringLiteral("Print Invoice"), "cmdPrintVoucher", this));
    cmdPrint = DeclareAct(
        pictureButton(QStringLiteral("&Print"), QStringLiteral("Print"), QStringLiteral("Print"), "cmdPrint", this));
    cmdConfig = pictureButton(QStringLiteral("&Setup"), QStringLiteral("Setting"), QString(), "cmdConfig", this);
    cmdHelp = pictureButton(QStringLiteral("&Help"), QStringLiteral("Help"), QStringLiteral("Help"), "cmdHelp", this);

    auto caption = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        // The buddy makes the caption's mnemonic work: Alt+N on "&Name" moves the focus to
        // txtName.
        l->setBuddy(buddy);
        l->setMinimumWidth(l->sizeHint().width() + 6); // a short caption ("To") whole beside its box
        return l;
    };
    auto* top = new QHBoxLayout;
    top->addWidget(caption(QStringLiteral("&Name"), txtName));
    top->addWidget(txtName, 1);
    top->addSpacing(12);
    top->addWidget(caption(QStringLiteral("&From"), txtDateFrom));
    top->addWidget(txtDateFrom);
    top->addSpacing(8);
    top->addWidget(caption(QStringLiteral("&To"), txtDateTo));
    top->addWidget(txtDateTo);
    top->addWidget(cmdOK);
    auto* balances = new QHBoxLayout;
    balances->addWidget(lblPhone, 1);
    balances->addWidget(new QLabel(QStringLiteral("Opening Bal"), this));
    balances->addWidget(lblOpening);
    balances->addSpacing(12);
    balances->addWidget(new QLabel(QStringLiteral("Closing Bal"), this));
    balances->addWidget(lblClosing);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(caption(QStringLiteral("Pa&ge Number From"), txtPageFrom));
    bottom->addWidget(txtPageFrom);
    bottom->addStretch();
    for (QPushButton* b : {cmdModify, cmdDelete, cmdPrintVoucher, cmdPrint, cmdConfig, cmdHelp})
        bottom->addWidget(b);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(balances);
    outer->addWidget(lvDetail, 1);
    outer->addLayout(bottom);
    setFixedSize(960, 600);

    connect(cmdOK, &QPushButton::clicked, this, &frmAccountDetail::cmdOK_Click);
    connect(cmdModify, &QPushButton::clicked, this, &frmAccountDetail::cmdModify_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmAccountDetail::cmdDelete_Click);
    connect(cmdPrintVoucher, &QPushButton::clicked, this, &frmAccountDetail::cmdPrintVoucher_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmAccountDetail::cmdPrint_Click);
    connect(cmdConfig, &QPushButton::clicked, this, &frmAccountDetail::cmdConfig_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmAccountDetail::cmdHelp_Click);

    // The window sees every key before its controls (the new-document keys, F1).
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // findChildren does not return the window itself, so it gets the filter separately. A control
    // created after the loop would be left out of the key handling, so new ones belong above it.
    installEventFilter(this);

    // Opening: every ledger by name (each carries its id), the period, no ledger chosen.
    ApplySkin(this);
    // If the read fails, the message appears and the window still opens, with the names added up
    // to then.
    try {
        auto st = DataEnv().Connection1().prepare(
            QStringLiteral("SELECT Ledger_ID, Name FROM Ledger ORDER BY Name COLLATE NOCASE, Ledger_ID"));
        // The query has no placeholders, hence the empty list.
        st->bindAll({});
        while (st->step())
            txtName->addItem(NullToText(st->value(1)), st->value(0));
        st->reset();
    } catch (const DbError& e) {
        Messages::error(e.text());
    }
    // Adding the first item to an empty combo box makes it current. Without this reset the window
    // would open with the first ledger by name already chosen.
    txtName->setCurrentIndex(-1);
    txtDateFrom->setDateText(Dates::formatShort(App().PeriodFrom));
    txtDateTo->setDateText(Dates::formatShort(App().PeriodTo));
    txtName->setFocus();
}

frmAccountDetail::~frmAccountDetail() = default;

void frmAccountDetail::say(const QString& text) { MainWindow().setStatusPanel(1, text); }

void frmAccountDetail::cmdOK_Click()
{
    // parseDate gives nothing for text it cannot read as a date, so both boxes are tested before
    // either value is used.
    const std::optional<QDate> from = Dates::parseDate(txtDateFrom->text());
    const std::optional<QDate> to = Dates::parseDate(txtDateTo->text());
    if (!from || !to) {
        Messages::show(WithReason(kEnterValidDateMessage, WhyNoDates(txtDateFrom->text(), txtDateTo->text())));
        return;
    }
    // Equal dates pass and give a statement of a single day; a To before the From stops here, with
    // the last statement and the state of Print untouched.
    if (*to < *from) {
        say(kCheckDateMessage);
        return;
    }
    // A statement that could not be built leaves nothing to print.
    cmdPrint->setEnabled(showAccountStatement(*from, *to));
}

// The two stops at a name message return true although nothing was built: shown_ keeps what it had
// and Print is enabled. cmdPrint_Click therefore tests shown_ itself and does not rely on the
// button's state.
bool frmAccountDetail::showAccountStatement(const QDate& from, const QDate& to)
{
    if (txtName->currentIndex() < 0) {
        say(kSelectNameText);
        txtName->setFocus();
        return true;
    }
    const std::int32_t ledgerId = txtName->currentData().toInt();
    try {
        Connection& c = DataEnv().Connection1();
        // Besides fetching the telephone, this checks that the ledger still exists. The names were
        // read when the window opened, and the row may have gone since; no row then means the name
        // is not valid.
        auto st = c.prepare(QStringLiteral("SELECT Phone FROM Ledger WHERE Ledger_ID = ?"));
        st->bindAll({ledgerId});
        const bool found = st->step();
        // The value is taken before the statement is reset below. A ledger without a telephone
        // gives a null here, which NullToText turns into text, so it is not mistaken for a missing
        // ledger.
        const QString phone = found ? NullToText(st->value(0)) : QString();
        st->reset();
        if (!found) {
            say(kNameNotValidText);
            txtName->setFocus();
            return true;
        }
        lblPhone->setText(QStringLiteral("Phone ") + phone);
        LedgerStatement s = BuildLedgerStatement(c, ledgerId, from, to);
        lblOpening->setText(FormatDrCr(s.opening));
        lblClosing->setText(FormatDrCr(s.closing));
        ListStatement(*model_, c, s);
        SetListedColumns(lvDetail, model_, kColumns);
        // The formatter keeps its own copy of the names and chooses by column name, not by
        // position, so a changed column order in the query does not put amounts through the date
        // format. The copy is taken after ListStatement, when the model holds this statement's
        // columns.
        const QStringList names = model_->columnNames();
        model_->setFormatter([names](int column, const QVariant& v) -> QString {
            const QString& name = names[column];
            // A row without a date or a balance shows an empty cell in that column. Debit and
            // Credit instead go through FormatAmountText even when null, with a space put in
            // front.
            if (name == u"Date")
                return v.isNull() ? QString() : Dates::formatDdMmmYy(v.toDate());
            if (name == u"Debit" || name == u"Credit")
                return u' ' + FormatAmountText(v);
            if (name == u"Balance")
                return v.isNull() ? QString() : FormatDrCr(v.value<Currency>());
            return NullToText(v);
        });
        // The statement is moved last, once the labels and the list have used it. shownName_ is
        // saved beside it because the box may later show another ledger while Print still refers
        // to this one.
        shown_ = std::move(s);
        shownName_ = txtName->currentText();
        // Making the first row current gives Modify, Delete and Print Invoice a row to act on
        // straight after OK. An empty list has no row 0 to select.
        if (model_->rowCount() > 0)
            lvDetail->setCurrentIndex(model_->index(0, 0));
        lvDetail->setFocus();
    } catch (const DbError& e) {
        // Nothing of the last statement stays up as if it were this ledger's.
        model_->clear();
        lblPhone->setText(QStringLiteral("Phone"));
        lblOpening->clear();
        lblClosing->clear();
        // Clearing shown_ makes cmdPrint_Click stop at its own test, besides the button being
        // disabled by the false returned below.
        shown_.reset();
        shownName_.clear();
        Messages::error(QStringLiteral("The statement could not be built:\n%1").arg(e.text()));
        return false;
    }
    return true;
}

std::optional<frmAccountDetail::Document> frmAccountDetail::selectedDocument() const
{
    // The current row counts here, the one the keyboard focus is on in the grid, not a set of
    // selected rows.
    const QModelIndex at = lvDetail->currentIndex();
    if (!at.isValid() || model_->rowCount() == 0)
        return std::nullopt;
    // Trans_Type and T_ID are read by name from the row's data; neither is among the titled
    // columns in kColumns. A row with T_ID 52 and Trans_Type 3 gives {52, 3}, while a null
    // Trans_Type gives nothing.
    const QVariant type = model_->value(at.row(), u"Trans_Type");
    if (type.isNull())
        return std::nullopt; // a detail row under a line
    return Document{model_->value(at.row(), u"T_ID").toInt(), type.toInt()};
}

void frmAccountDetail::cmdModify_Click()
{
    const auto doc = selectedDocument();
    if (!doc)
        return;
    // The refresh below reads the boxes again, not shown_. If the ledger or dates were changed
    // since the last OK, the list comes back for the new choice.
    OpenStoredDocument(this, doc->tId);
    // A changed document comes back under a new transaction id, a deleted one not at all.
    cmdOK_Click();
}

void frmAccountDetail::cmdDelete_Click()
{
    const auto doc = selectedDocument();
    if (!doc)
        return;
    // No result is taken from the call, so the list is rebuilt whether or not the document was
    // deleted.
    modVoucher::ConfirmDeleteTransaction(doc->tId);
    cmdOK_Click();
}

void frmAccountDetail::cmdPrintVoucher_Click()
{
    // The type goes first and the id second, the reverse of the order in Document. Both are 32-bit
    // integers, so swapped arguments would compile without complaint. The list is not rebuilt
    // afterwards.
    if (const auto doc = selectedDocument())
        PrintVoucherByType(doc->transType, doc->tId);
}

void frmAccountDetail::cmdPrint_Click()
{
    // What prints is the statement last built, whatever the boxes say now,
    // so that its ledger, days, rows and balances agree. A page number that
    // is no number is never page 0.
    if (RefuseBoxWithoutFigure(this, [](const QString& m) { Messages::show(m); }))
        return;
    // Print is enabled when the window opens, so it can be pressed before any OK; shown_ is empty
    // then and the user is asked for a name.
    if (!shown_) {
        say(kSelectNameText);
        txtName->setFocus();
        return;
    }
    // An empty result means the page number is out of range: the message is shown and the focus
    // returns to the box, with nothing printed.
    const std::optional<std::int32_t> pages = PagesBeforeFirst(txtPageFrom->text());
    if (!pages) {
        Messages::show(kPageNumberRangeText);
        txtPageFrom->setFocus();
        return;
    }
    // A changeable copy, since pages is const. Its value after the call is not read, so each print
    // starts again from the box.
    std::int32_t printed = *pages;
    PrintLedgerAccount({shown_->ledgerId, shownName_, shown_->from, shown_->to, shown_->rows}, true, printed);
}

void frmAccountDetail::cmdConfig_Click() { OpenWindow(Window::frmSetup, this); }

void frmAccountDetail::cmdHelp_Click() { OpenHelp(); }

void frmAccountDetail::functionKey(int key)
{
    // The main window may be absent or of another class, as mainWindow() tests with a dynamic
    // cast. The keys then do nothing.
    frmMain* m = mainWindow();
    if (!m)
        return;
    switch (key) {
    case Qt::Key_F5: m->Payment_Click(); break;
    case Qt::Key_F6: m->Reciept_Click(); break;
    case Qt::Key_F7: m->Journal_Click(); break;
    case Qt::Key_F8: m->Sale_Click(); break;
    case Qt::Key_F9: m->Purchase_Click(); break;
    default: break;
    }
}

bool frmAccountDetail::eventFilter(QObject* o, QEvent* e)
{
    // A key not taken goes on to the parents of the control it was typed in:
    // it counts where it was typed.
    if (e->type() == QEvent::KeyPress && o == QApplication::focusWidget()) {
        // The focus test above keeps one key press from acting twice. F5 typed in the grid is seen
        // there first; if the grid ignores it, Qt offers it to the window, which also has this
        // filter but is not the focus widget, so one payment is started and not two.
        const auto* k = static_cast<QKeyEvent*>(e);
        const int key = k->key();
        // A click or any key in the ledger box: the statement shown is no
        // longer the ledger chosen, so Print waits for the next OK. A key
        // with Alt is a button's key (Alt+P itself), not typed in the box.
        if (o == txtName && !(k->modifiers() & Qt::AltModifier))
            cmdPrint->setEnabled(false);
        // Qt numbers the function keys in sequence, so the range covers exactly the five keys that
        // functionKey handles. The ledger box test comes first, so F5 typed in that box also turns
        // Print off.
        if (key >= Qt::Key_F5 && key <= Qt::Key_F9) {
            // Shift, Ctrl or Alt change nothing; the key then goes on to the control.
            functionKey(key);
            return false;
        }
        if (key == Qt::Key_F1) {
            cmdHelp_Click();
            // Returning true ends the key here, so F1 does not travel on and ask for help again.
            return true;
        }
    } else if (o == txtName && e->type() == QEvent::MouseButtonPress) {
        // No focus test is needed for the mouse: the press is delivered to the box under the
        // pointer, which may not have the focus yet.
        cmdPrint->setEnabled(false);
    }
    return QDialog::eventFilter(o, e);
}

void ShowAccountDetail(QWidget* parent)
{
    // exec() returns when the window is closed, and the window with its model and kept statement
    // is then destroyed, so the next opening starts with no ledger.
    frmAccountDetail w(parent);
    w.exec();
}

} // namespace korvana
