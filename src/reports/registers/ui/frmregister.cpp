/*
 * Lists the documents of four bill registers and two stock registers in one common window, from
 * which they are opened, deleted and printed. The base class owns the boxes, buttons and paged
 * model; the derived classes supply the query, the document behind a row and the print.
 * cmdOK_Click checks the days, calls list and, on success, records them in listedFrom_ and
 * listedTo_, which print reads later. Modify and Delete turn the selected row into a transaction
 * id, act on it and run cmdOK_Click again, so the rows follow the books. RegisterRegisterWindows
 * ties these windows, and three others of the same folder, to their openers.
 */
#include "frmregister.h"

#include "entry/vouchers/ui/entrycontrols.h"
#include "frmdaybook.h"
#include "frmdaybookkey.h"
#include "frmsearchvoucher.h"

#include "core/appstate.h"
#include "core/converters.h"
#include "core/dates.h"
#include "core/mainwindowmenus.h"
#include "core/ui/skinui.h"
#include "core/workingdate.h"
#include "entry/vouchers/ui/frmgroupentry.h"
#include "platform/db/dataenvironment.h"
#include "platform/db/pagedmodel.h"
#include "platform/messages.h"
#include "platform/ui/acts.h"
#include "posting/transaction.h"
#include "posting/voucher.h"
#include "reports/registers/registerprints.h"
#include "shell/ui/listviews.h"
#include "shell/ui/toolbaricons.h"
#include "shell/ui/frmtools.h"
#include "core/windowcatalogue.h"
#include "platform/ui/datetyping.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace korvana {

namespace {
// Key_F1 is taken bare and other keys with Alt, so Key_M becomes Alt+M. The tip spells the
// shortcut by hand, so a changed key needs its tip changed too.
QPushButton* pictureButton(QWidget* parent, const char* name, const char* picture, const QString& tip, Qt::Key key)
{
    return PictureButton(parent, name, QString::fromLatin1(picture), 20, QSize(30, 28), tip,
                         key == Qt::Key_F1 ? QKeySequence(key) : QKeySequence(Qt::ALT | key));
}

// A date with a time is cut to its day. A value of another type, such as a date stored as text, is
// shown as it stands.
QString dateCell(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return Dates::formatDdMmmYy(v.toDate());
    if (v.typeId() == QMetaType::QDateTime)
        return Dates::formatDdMmmYy(v.toDateTime().date());
    return NullToText(v);
}
} // namespace

// ------------------------------------------------------------------ frmRegister

frmRegister::frmRegister(QWidget* parent, const Design& design)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      design_(design)
{
    // The constructor lists nothing: while it runs the derived part does not exist yet, so list
    // and typeIdOf cannot be reached from here.
    setObjectName(QString::fromLatin1(design.formName));
    setWindowTitle(design.caption);

    // An empty label means a register without types, as both stock registers have. lblType and
    // txtType are then not created, and later code tests txtType before it touches either.
    if (!design.typeLabel.isEmpty()) {
        lblType = new QLabel(design.typeLabel, this);
        txtType = new QComboBox(this);
        txtType->setEditable(false);
        txtType->setMinimumWidth(170);
        lblType->setBuddy(txtType);
        // The side is read from the table's name: "tblSaleType" contains "Sale", "tblPurchaseType"
        // does not. It decides only the object names.
        const bool sale = QByteArray(design.typeCommand).contains("Sale");
        lblType->setObjectName(sale ? QStringLiteral("lblSaleType") : QStringLiteral("lblPurchaseType"));
        txtType->setObjectName(sale ? QStringLiteral("txtSaleType") : QStringLiteral("txtPurchaseType"));
    }
    Label2 = new QLabel(QStringLiteral("From"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    txtDateFrom = new MaskedDateBox(this);
    RefusesItsOwnRangeOrder(this); // a To before its From, in its own words as the range is taken
    txtDateFrom->setObjectName(QStringLiteral("txtDateFrom"));
    Label3 = new QLabel(QStringLiteral("To"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    txtDateTo = new MaskedDateBox(this);
    txtDateTo->setObjectName(QStringLiteral("txtDateTo"));
    cmdOK = DeclareAct(EntryButton(QStringLiteral("&OK"), "cmdOK", this));
    cmdModify = pictureButton(this, "cmdModify", "Modify", QStringLiteral("Modify (Alt+M)"), Qt::Key_M);
    cmdDelete = DeclareAct(pictureButton(this, "cmdDelete", "Delete", QStringLiteral("Delete (Alt+D)"), Qt::Key_D));
    cmdPrint = DeclareAct(pictureButton(this, "cmdPrint", "Print", QStringLiteral("Print (Alt+P)"), Qt::Key_P));
    cmdConfig = pictureButton(this, "cmdConfig", "Setting", QStringLiteral("Settings (Alt+S)"), Qt::Key_S);
    cmdHelp = pictureButton(this, "cmdHelp", "Help", QStringLiteral("Help (F1)"), Qt::Key_F1);

    model_ = new PagedTableModel(this);
    lvDetail = NewReportView(this, "lvDetail", model_);
    lvDetail->setShowGrid(true);

    layOut();

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdModify, &QPushButton::clicked, this, &frmRegister::cmdModify_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmRegister::cmdDelete_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmRegister::cmdPrint_Click);
    connect(cmdConfig, &QPushButton::clicked, this, &frmRegister::cmdConfig_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmRegister::cmdHelp_Click);
    // A changed day makes the list stale: no print until OK lists the new days.
    for (MaskedDateBox* box : {txtDateFrom, txtDateTo})
        connect(box, &QLineEdit::textEdited, this, [this] { cmdPrint->setEnabled(false); });

    // Load.
    ApplySkin(this);
    // proposePeriod offers the whole period; otherwise both boxes take the working date, a range
    // of one day.
    const AppState& a = App();
    txtDateFrom->setDateText(Dates::formatShort(design.proposePeriod ? a.PeriodFrom : a.WorkingDate));
    txtDateTo->setDateText(Dates::formatShort(design.proposePeriod ? a.PeriodTo : a.WorkingDate));
    // With printAtOpen a print is possible before the first list; without it the button waits for
    // a cmdOK_Click that succeeds.
    cmdPrint->setEnabled(design.printAtOpen);
    if (txtType) {
        // The blank entry lets the user return to every type after picking one. It is added before
        // the table is read, so it is there even when the read fails.
        txtType->addItem(QString());
        try {
            Recordset& types = DataEnv().table(QString::fromLatin1(design.typeCommand));
            if (types.RecordCount() > 0)
                for (types.MoveFirst(); !types.isEOF(); types.MoveNext())
                    txtType->addItem(NullToText(types.value(u"Name")));
        } catch (const DbError& e) {
            Messages::error(e.text());
        }
        txtType->setCurrentIndex(-1); // nothing chosen: every type
        // Without sale and purchase types in use every register covers all of them.
        const bool shown = a.ShowFormType != 0;
        // Hiding the box also switches the filter off, because chosenType treats a hidden list as
        // no choice.
        lblType->setVisible(shown);
        txtType->setVisible(shown);
    }
}

frmRegister::~frmRegister() = default;

void frmRegister::layOut()
{
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(8, 8, 8, 8);
    top->setSpacing(6);
    if (txtType) {
        auto* typeRow = new QHBoxLayout;
        typeRow->addWidget(lblType);
        typeRow->addWidget(txtType);
        typeRow->addStretch();
        top->addLayout(typeRow);
    }
    auto* dates = new QHBoxLayout;
    dates->addWidget(Label2);
    dates->addWidget(txtDateFrom);
    dates->addSpacing(10);
    dates->addWidget(Label3);
    dates->addWidget(txtDateTo);
    dates->addSpacing(10);
    auto* actions = new QVBoxLayout;
    actions->setSpacing(4);
    actions->addWidget(cmdOK);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    for (QPushButton* b : {cmdModify, cmdDelete, cmdPrint, cmdConfig, cmdHelp})
        buttons->addWidget(b);
    buttons->addStretch();
    actions->addLayout(buttons);
    dates->addLayout(actions);
    dates->addStretch();
    top->addLayout(dates);
    top->addWidget(lvDetail, 1);
    resize(780, 440);

    // Tab order from first to last. txtType is null in a register without types; the loop skips it
    // without moving previous, so the first pair is then txtDateFrom and txtDateTo.
    QWidget* order[] = {txtType, txtDateFrom, txtDateTo, cmdOK, cmdModify, cmdDelete, cmdPrint, cmdConfig, cmdHelp, lvDetail};
    QWidget* previous = nullptr;
    for (QWidget* w : order) {
        if (!w)
            continue;
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
}

// True only when a new list stands in the window. The days come from the boxes at each call, so
// the refresh after Modify or Delete also takes up days that were typed but not yet listed.
bool frmRegister::cmdOK_Click()
{
    if (!IsDateInPeriod(txtDateTo->text()) || !IsDateInPeriod(txtDateFrom->text())) {
        Messages::show(WithReason(kEnterValidDateMessage, WhyNotInPeriod(txtDateFrom->text(), txtDateTo->text())), MsgButtons::Ok);
        return false;
    }
    // The results are dereferenced without a test, which relies on IsDateInPeriod having turned
    // away text that is no date.
    const QDate from = *Dates::parseDate(txtDateFrom->text());
    const QDate to = *Dates::parseDate(txtDateTo->text());
    // Equal days pass and list a single day. A reversed range is reported in the main window's
    // status panel, and the rows and listed days stay as they were.
    if (to < from) {
        MainWindow().setStatusPanel(1, kCheckDateMessage);
        return false;
    }
    const RegisterStatus status = list(from, to, chosenType());
    if (!status.ok) {
        // Part of a register would pass for the whole of it: nothing is shown or printed.
        model_->clear();
        cmdPrint->setEnabled(false);
        Messages::error(QStringLiteral("The register could not be read:\n%1").arg(status.error));
        return false;
    }
    // The first row becomes current so that Modify and Delete have a document at once; an empty
    // list has no row to select. After a refresh the selection is therefore back at the top.
    if (model_->rowCount() > 0)
        lvDetail->setCurrentIndex(model_->index(0, 0));
    // Recorded only after a list that succeeded, so a print covers the days on screen and not
    // whatever the boxes hold by then.
    listedFrom_ = from;
    listedTo_ = to;
    cmdPrint->setEnabled(true);
    return true;
}

// isHidden is asked and not isVisible, which is also false while the window itself is not shown.
// The result goes to list as its type filter, -1 standing for no filter.
std::int32_t frmRegister::chosenType() const
{
    // A hidden list, the empty entry or no choice: every type.
    return txtType && !txtType->isHidden() && !txtType->currentText().isEmpty() ? typeIdOf(txtType->currentText()) : -1;
}

// Only parses the two boxes, and gives nothing unless both hold a date. The period and the order
// of the days are checked in cmdOK_Click, not here.
std::optional<std::pair<QDate, QDate>> frmRegister::typedDays() const
{
    const std::optional<QDate> from = Dates::parseDate(txtDateFrom->text());
    const std::optional<QDate> to = Dates::parseDate(txtDateTo->text());
    if (!from || !to)
        return std::nullopt;
    return std::make_pair(*from, *to);
}

QString frmRegister::whyNoDays() const { return WhyNoDates(txtDateFrom->text(), txtDateTo->text()); }

// -1 when the list is empty or has no current row; callers test for a negative row before they
// read the model.
int frmRegister::selectedRow() const
{
    if (model_->rowCount() == 0)
        return -1;
    const QModelIndex current = lvDetail->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Gives the transaction id first and the type second, or nothing when the row may not be acted on.
// The lock is asked last, once the document is known to exist.
std::optional<std::pair<std::int32_t, std::int32_t>> frmRegister::actionableDocument()
{
    const int row = selectedRow();
    if (row < 0)
        return std::nullopt;
    const auto doc = documentOf(row);
    // A continuation row, or a document deleted since it was listed: nothing to do.
    if (!doc || modTransaction::GetTransactionTypeOf(doc->first) == 0)
        return std::nullopt;
    if (modVoucher::RefuseLockedTransaction(doc->first))
        return std::nullopt;
    return doc;
}

void frmRegister::cmdModify_Click()
{
    // The lookup is made here and not through actionableDocument, so a locked document is still
    // handed to OpenStoredDocument, whereas Delete stops at it.
    const int row = selectedRow();
    const auto doc = row < 0 ? std::nullopt : documentOf(row);
    if (!doc || modTransaction::GetTransactionTypeOf(doc->first) == 0)
        return; // a continuation row, or a document deleted since it was listed
    OpenStoredDocument(this, doc->first);
    // Saved or not: a changed document comes back under its new transaction id.
    cmdOK_Click();
}

QString frmRegister::deleteQuestion(int row) const
{
    return QStringLiteral("You want to delete ") + NullToText(model_->value(row, u"Name"));
}

void frmRegister::cmdDelete_Click()
{
    // Kept for the question's wording; actionableDocument reads the selection again for itself.
    const int row = selectedRow();
    const auto doc = actionableDocument();
    if (!doc)
        return;
    if (!Messages::askBeforeDestroying(deleteQuestion(row)))
        return;
    if (!modVoucher::DeleteTransaction(doc->first))
        Messages::error(QStringLiteral("The document could not be deleted; it stays in the books."));
    // Runs after a failed delete as well, so the list shows what the books hold in either case.
    cmdOK_Click();
}

// The pairs are a title and a width in pixels, matched to the query's columns by position from 0.
// Both list methods call it after setQuery.
void frmRegister::showColumns(std::initializer_list<std::pair<const char*, int>> columns)
{
    // Every column left-aligned, numbers too, as the register has always shown them.
    int c = 0;
    for (const auto& [title, width] : columns) {
        model_->setColumnTitle(c, QString::fromLatin1(title));
        model_->setColumnAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
        // The step to the next column happens here, so the title and alignment of a column must be
        // set before its width.
        lvDetail->setColumnWidth(c++, width);
    }
}

void frmRegister::cmdPrint_Click() { print(); }

void frmRegister::cmdConfig_Click() { OpenWindow(Window::frmSetup, this); }

void frmRegister::cmdHelp_Click() { OpenHelp(); }

// -------------------------------------------------------------- frmBillRegister

namespace {
// Declared ahead because the constructor below needs it for its base class; the body stands with
// the openers at the end.
frmRegister::Design billDesign(BillBook book);
// The rows of a full list, the first page read.
constexpr int kScreenRows = 40;
} // namespace

// billDesign gets the parameter and not book_, since the base class is built before that member is
// set.
frmBillRegister::frmBillRegister(BillBook book, QWidget* parent) : frmRegister(parent, billDesign(book)), book_(book)
{
    // Columns are known here by number alone: 0 is the date and 6 the amount, the seventh title
    // given in list. A column added or moved there must be followed here.
    model_->setFormatter([](int column, const QVariant& v) {
        switch (column) {
        case 0: return dateCell(v);
        case 6: return FormatAmountText(v);
        default: return NullToText(v);
        }
    });
}

RegisterStatus frmBillRegister::list(const QDate& from, const QDate& to, std::int32_t typeId)
{
    // Listed straight from the books, a screen first; the work table is
    // filled only when the register is printed.
    RegisterStatus status;
    try {
        Connection& c = DataEnv().Connection1();
        // Returned as a failure and not shown here: cmdOK_Click clears the rows, disables Print
        // and shows the text.
        if (!c.isOpen())
            return {false, QStringLiteral("No company is open")};
        // A screen first: each page reads its documents' rows one by one.
        model_->setQuery(c, RegisterRows(book_, from, to, typeId), kScreenRows);
        // Kept for print, because choosing another type does not disable Print as a changed day
        // does: the print keeps the type that was listed. A query that throws leaves the earlier
        // value.
        listedType_ = typeId;
        // The fourth column has no title but needs its entry; without it "V No", "CST" and
        // "Amount" would each sit one column too far left.
        showColumns({{"Date", 72}, {"Name", 150}, {"Desc", 170}, {"", 150}, {"V No", 50}, {"CST", 80}, {"Amount", 70}});
    } catch (const DbError& e) {
        return {false, e.text()};
    }
    return status;
}

// The side chosen here has to agree with the table billDesign names for the book, since the names
// in the list come from that table.
std::int32_t frmBillRegister::typeIdOf(const QString& typeName) const
{
    return BookTraits(book_).saleSide ? modTransaction::GetSaleTypeId(typeName) : modTransaction::GetPurchaseTypeId(typeName);
}

std::optional<std::pair<std::int32_t, std::int32_t>> frmBillRegister::documentOf(int row) const
{
    // Both values must be present for a row to stand for a document; a null in either marks a
    // continuation row, on which Modify and Delete do nothing.
    const QVariant type = model_->value(row, u"Trans_Type");
    const QVariant tId = model_->value(row, u"T_ID");
    if (type.isNull() || tId.isNull())
        return std::nullopt;
    return std::make_pair(std::int32_t(tId.toLongLong()), std::int32_t(type.toLongLong()));
}

QString frmBillRegister::deleteQuestion(int row) const
{
    // The sale-return register asks as the posting engine's own delete does.
    if (book_ == BillBook::SaleReturn)
        return QStringLiteral("You want to delete transaction? ");
    return frmRegister::deleteQuestion(row);
}

void frmBillRegister::print()
{
    // The listed register, read from the books as the list reads it; before
    // anything is listed the print is an empty register under the days the
    // boxes hold.
    RegisterBuild asked{book_, listedFrom_, listedTo_, listedType_};
    // listedFrom_ stays an invalid date until cmdOK_Click has succeeded once, so it doubles as the
    // sign that something was listed.
    const bool listed = listedFrom_.isValid();
    if (!listed) {
        const auto days = typedDays();
        if (!days) {
            Messages::show(WithReason(kEnterValidDateMessage, whyNoDays()), MsgButtons::Ok);
            return;
        }
        // Nothing has been listed, so the type also comes from the box and not from listedType_.
        asked = {book_, days->first, days->second, chosenType()};
    }
    if (BookTraits(book_).saleSide)
        PrintSaleRegister(asked, listed);
    else
        PrintPurchaseRegister(asked, listed);
}

// ------------------------------------------------------------- frmStockRegister

frmStockRegister::frmStockRegister(StockBook book, QWidget* parent)
    : frmRegister(parent,
                  {book == StockBook::Production ? "frmProductionDetail" : "frmConsumptionDetail",
                   QString::fromLatin1(StockTraits(book).title), QString(), nullptr, false, false}),
      book_(book)
{
    // Only the date is formatted; quantity, rate and amount appear as the query gives them, unlike
    // the amount of a bill register.
    model_->setFormatter([](int column, const QVariant& v) { return column == 0 ? dateCell(v) : NullToText(v); });
}

// The type is left unnamed because a stock register has no type list: chosenType always passes -1
// here.
RegisterStatus frmStockRegister::list(const QDate& from, const QDate& to, std::int32_t)
{
    try {
        model_->setQuery(DataEnv().Connection1(), StockHistoryRows(book_, from, to));
        showColumns({{"Date", 80}, {"Name", 220}, {"Quantity", 100}, {"Unit", 80}, {"Rate", 110}, {"Amount", 120}});
    } catch (const DbError& e) {
        return {false, e.text()};
    }
    return {};
}

std::optional<std::pair<std::int32_t, std::int32_t>> frmStockRegister::documentOf(int row) const
{
    const QVariant tId = model_->value(row, u"T_ID");
    if (tId.isNull())
        return std::nullopt;
    // The type comes from the book and not from the row, as one stock register holds documents of
    // one type.
    return std::make_pair(std::int32_t(tId.toLongLong()), StockTraits(book_).transType);
}

// Needs a list first, as there is no fallback to the typed days. The button ensures it:
// printAtOpen is false for both stock books, so Print is enabled only after a list has set the two
// days.
void frmStockRegister::print()
{
    if (book_ == StockBook::Production)
        PrintProductionDetail(listedFrom_, listedTo_);
    else
        PrintConsumptionDetail(listedFrom_, listedTo_);
}

// ------------------------------------------------------------------- openers

namespace {
// The type label's "&" makes Alt+T jump to the type list, its buddy. The table named after it
// fills that list.
frmRegister::Design billDesign(BillBook book)
{
    switch (book) {
    case BillBook::Sale:
        return {"frmSaleDetail", QStringLiteral("Sale Detail"), QStringLiteral("Sale &Type"), "tblSaleType", false, false};
    case BillBook::Purchase:
        return {"frmPurchaseDetail", QStringLiteral("Purchase Detail"), QStringLiteral("Purchase &Type"),
                "tblPurchaseType", false, true};
    case BillBook::SaleReturn:
        return {"frmSaleRtnDetail", QStringLiteral("Sale Return Detail"), QStringLiteral("Sale &Type"), "tblSaleType",
                true, false};
    case BillBook::PurchaseReturn:
        return {"frmPurchaseRtnDetail", QStringLiteral("Purchase Return Detail"), QStringLiteral("Purchase &Type"),
                "tblPurchaseType", true, false};
    }
    return {};
}
} // namespace

void ShowBillRegister(BillBook book, QWidget* parent)
{
    // The window lives on the stack: exec returns when it is closed, and its rows and listed days
    // go with it.
    frmBillRegister w(book, parent);
    w.exec();
}

void ShowStockRegister(StockBook book, QWidget* parent)
{
    frmStockRegister w(book, parent);
    w.exec();
}

void RegisterRegisterWindows()
{
    const std::pair<BillBook, Window> registers[] = {{BillBook::Sale, Window::frmSaleDetail},
                                                     {BillBook::Purchase, Window::frmPurchaseDetail},
                                                     {BillBook::SaleReturn, Window::frmSaleRtnDetail},
                                                     {BillBook::PurchaseReturn, Window::frmPurchaseRtnDetail}};
    // book is captured by value, because the array and the loop variable are gone by the time an
    // opener runs.
    for (const auto& [book, window] : registers)
        AttachWindowOpener(window, [book](QWidget* parent, const QVariant&) { ShowBillRegister(book, parent); });
    AttachWindowOpener(Window::frmProductionDetail,
                       [](QWidget* parent, const QVariant&) { ShowStockRegister(StockBook::Production, parent); });
    AttachWindowOpener(Window::frmConsumptionDetail,
                       [](QWidget* parent, const QVariant&) { ShowStockRegister(StockBook::Consumption, parent); });
    AttachWindowOpener(Window::frmDayBook, [](QWidget* parent, const QVariant&) { ShowDayBook(parent); });
    AttachWindowOpener(Window::frmDayBookKey, [](QWidget* parent, const QVariant&) { ShowDayBookKey(parent); });
    AttachWindowOpener(Window::frmSearchVoucher, [](QWidget* parent, const QVariant&) { ShowSearchVoucher(parent); });
}

} // namespace korvana
