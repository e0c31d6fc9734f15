/*
 * Runs the dialog that takes a period, a first page number and ticked ledgers or items, and sends
 * the matching books to the printer. The constructor builds the controls, fills the tree from the
 * database and takes the period from the application's state. Each tree node is also listed in
 * nodes_ under a key made of a kind letter and an id; the print handlers collect ticked nodes by
 * that letter and cut the id back out. The book runs check the period and then the page number
 * before printing, while the item prints check the period alone.
 */
#include "frmaccountbooks.h"
#include "platform/ui/acts.h"
#include "platform/ui/amountboxes.h"

#include "core/appstate.h"
#include "core/mainwindowmenus.h"
#include "core/ui/skinui.h"
#include "core/workingdate.h"
#include "entry/vouchers/ui/entrycontrols.h"
#include "platform/db/dataenvironment.h"
#include "platform/messages.h"
#include "reports/accountbooks/bookruns.h"
#include "reports/registers/accountbooks.h"
#include "platform/ui/datetyping.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvana {

namespace {

// The item prints write "No Data" to this same panel, so whichever text comes last is the one that
// stays.
void say(const QString& text) { MainWindow().setStatusPanel(1, text); }

// A run of books says on the message line what it prints and how far it has
// come, and the windows are painted between its prints (no key is taken
// meanwhile): a year's run is not taken for a hang.
void printing(const QString& what)
{
    say(QStringLiteral("Printing ") + what);
    // Without this call the new text would wait for the run to end before it is painted. Leaving
    // user input out keeps a second click from starting another run inside this one; such input
    // waits until the run is over.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// A node's id after its kind letter.
std::int32_t idOf(const QString& key) { return key.mid(1).toInt(); }

// The images of the node kinds: groups, ledgers, items. Each is made once
// for the tree: the style makes a new icon at every call, and a tree of
// thousands of nodes would wait a second for them.
QIcon image(int n)
{
    QStyle* s = QApplication::style();
    switch (n) {
    case 1: return s->standardIcon(QStyle::SP_DirIcon);
    case 2: return s->standardIcon(QStyle::SP_FileIcon);
    default: return s->standardIcon(QStyle::SP_DriveHDIcon);
    }
}

} // namespace

frmAccountBooks::frmAccountBooks(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmAccountBooks"));
    setWindowTitle(QStringLiteral("Account Books"));

    Tree1 = new QTreeWidget(this);
    Tree1->setObjectName(QStringLiteral("Tree1"));
    Tree1->setHeaderHidden(true);
    Tree1->setColumnCount(1);
    txtDateFrom = EntryDatePicker("txtDateFrom", this);
    RefusesItsOwnRangeOrder(this); // a To before its From, in its own words as the range is taken
    txtDateTo = EntryDatePicker("txtDateTo", this);
    auto* lblTo = new QLabel(QStringLiteral("&To"), this);
    lblTo->setObjectName(QStringLiteral("lblTo"));
    lblTo->setBuddy(txtDateTo);
    auto* lblFrom = new QLabel(QStringLiteral("&From"), this);
    lblFrom->setObjectName(QStringLiteral("lblFrom"));
    lblFrom->setBuddy(txtDateFrom);
    txtPageFrom = new QLineEdit(this);
    txtPageFrom->setObjectName(QStringLiteral("txtPageFrom"));
    TakeFiguresOnly(txtPageFrom, FigureKind::Whole, QStringLiteral("Page Number From"));
    auto* lblPage = new QLabel(QStringLiteral("&Page Number From"), this);
    lblPage->setObjectName(QStringLiteral("lblPageFrom"));
    lblPage->setBuddy(txtPageFrom);

    auto* fraLedger = new QGroupBox(QStringLiteral("Ledger"), this);
    fraLedger->setObjectName(QStringLiteral("fraLedger"));
    cmdPrintLedgers = DeclareAct(EntryButton(QStringLiteral("Print &Ledgers"), "cmdPrintLedgers", fraLedger));
    cmdPrintDayBook = DeclareAct(EntryButton(QStringLiteral("Print &Day Book"), "cmdPrintDayBook", fraLedger));
    cmdPrintCashBook = DeclareAct(EntryButton(QStringLiteral("Print &Cash Book"), "cmdPrintCashBook", fraLedger));
    auto* ledgerButtons = new QVBoxLayout(fraLedger);
    for (QPushButton* b : {cmdPrintLedgers, cmdPrintDayBook, cmdPrintCashBook})
        ledgerButtons->addWidget(b);
    auto* fraItem = new QGroupBox(QStringLiteral("Item"), this);
    fraItem->setObjectName(QStringLiteral("fraItem"));
    cmdPrintDailySummary =
        DeclareAct(EntryButton(QStringLiteral("Print Daily &Summary"), "cmdPrintDailySummary", fraItem));
    cmdPrintDetail = DeclareAct(EntryButton(QStringLiteral("Print D&etails"), "cmdPrintDetail", fraItem));
    auto* itemButtons = new QVBoxLayout(fraItem);
    for (QPushButton* b : {cmdPrintDailySummary, cmdPrintDetail})
        itemButtons->addWidget(b);

    auto* dates = new QGridLayout;
    dates->addWidget(lblFrom, 0, 0);
    dates->addWidget(txtDateFrom, 0, 1);
    dates->addWidget(lblTo, 1, 0);
    dates->addWidget(txtDateTo, 1, 1);
    dates->addWidget(lblPage, 2, 0);
    dates->addWidget(txtPageFrom, 2, 1);
    auto* right = new QVBoxLayout;
    right->addLayout(dates);
    right->addWidget(fraLedger);
    right->addWidget(fraItem);
    right->addStretch();
    auto* outer = new QHBoxLayout(this);
    // Only the tree has a stretch factor, so it takes the width that the right column leaves of
    // the fixed 620.
    outer->addWidget(Tree1, 1);
    outer->addLayout(right);
    setFixedSize(620, 440);

    // Each call places its second widget after its first, so the calls must run in chain order; a
    // new control has to be linked in between its two neighbours.
    setTabOrder(Tree1, txtDateFrom);
    setTabOrder(txtDateFrom, txtDateTo);
    setTabOrder(txtDateTo, txtPageFrom);
    setTabOrder(txtPageFrom, cmdPrintLedgers);
    setTabOrder(cmdPrintLedgers, cmdPrintDayBook);
    setTabOrder(cmdPrintDayBook, cmdPrintCashBook);
    setTabOrder(cmdPrintCashBook, cmdPrintDailySummary);
    setTabOrder(cmdPrintDailySummary, cmdPrintDetail);

    connect(cmdPrintLedgers, &QPushButton::clicked, this, &frmAccountBooks::cmdPrintLedgers_Click);
    connect(cmdPrintDayBook, &QPushButton::clicked, this, &frmAccountBooks::cmdPrintDayBook_Click);
    connect(cmdPrintCashBook, &QPushButton::clicked, this, &frmAccountBooks::cmdPrintCashBook_Click);
    connect(cmdPrintDailySummary, &QPushButton::clicked, this, &frmAccountBooks::cmdPrintDailySummary_Click);
    connect(cmdPrintDetail, &QPushButton::clicked, this, &frmAccountBooks::cmdPrintDetail_Click);
    // One connection serves the whole tree. It is made before the tree is filled, which is why
    // loadTree blocks the tree's signals.
    connect(Tree1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { checkChanged(item); });

    // Loading: the tree from the tables, the period from the settings.
    ApplySkin(this);
    // A failed read is reported and the dialog still opens with the nodes added so far; the cash
    // book and day book need only the dates.
    try {
        loadTree();
    } catch (const DbError& e) {
        Messages::error(e.text());
    }
    txtDateFrom->setDate(App().PeriodFrom);
    txtDateTo->setDate(App().PeriodTo);
    // This relies on the fixed size set above. On an available area of 1920 by 1040 at 0,0 the
    // centres are 959,519 and 309,219, so the dialog moves to 650,300.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    Tree1->setFocus();
    if (Tree1->topLevelItemCount() > 0)
        Tree1->setCurrentItem(Tree1->topLevelItem(0));
}

frmAccountBooks::~frmAccountBooks() = default;

// Fills the tree from the top down: the two roots, the groups, the ledgers, then the items. Groups
// must come before ledgers, because a ledger finds its parent among the keys already added.
// Loading again drops all earlier nodes and their marks.
void frmAccountBooks::loadTree()
{
    // Setting texts, icons and marks below would otherwise call checkChanged again and again. The
    // blocker ends with the scope, also when a read throws.
    const QSignalBlocker quiet(Tree1);
    Tree1->clear();
    // The list holds plain pointers to the tree's items, so it must be emptied whenever the tree
    // is.
    nodes_.clear();
    QHash<QString, QTreeWidgetItem*> byKey;
    const QIcon images[] = {image(1), image(2), image(3)};
    auto add = [&](QTreeWidgetItem* parent, const QString& key, const QString& text, int picture) {
        auto* n = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(Tree1);
        n->setText(0, text);
        // Pictures count from 1 and the array from 0: an item's picture 3 is images[2].
        n->setIcon(0, images[picture - 1]);
        // A check box at every node; the marks pass down by hand, never up.
        n->setFlags((n->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsAutoTristate);
        // The flag alone shows no check box; Qt draws one only once the node has a check state.
        n->setCheckState(0, Qt::Unchecked);
        // The key is the kind letter and the id, as in L25 for ledger 25; the roots have a letter
        // only. checked() tests just the first letter, so every kind needs one of its own.
        nodes_.push_back({key, n});
        byKey.insert(key, n);
        return n;
    };
    QTreeWidgetItem* ledgers = add(nullptr, QStringLiteral("A"), QStringLiteral("Ledgers"), 1);
    QTreeWidgetItem* items = add(nullptr, QStringLiteral("S"), QStringLiteral("Items"), 3);
    Connection& c = DataEnv().Connection1();
    // `row` receives the live statement standing on a row and must read its columns before it
    // returns, as the next step moves on.
    auto each = [&](const QString& sql, const std::function<void(Statement&)>& row) {
        auto st = c.prepare(sql);
        st->bindAll({});
        while (st->step())
            row(*st);
        st->reset();
    };
    // Each kind in its table's order.
    each(QStringLiteral("SELECT Group_ID, Name FROM Group1 ORDER BY rowid"), [&](Statement& st) {
        add(ledgers, QStringLiteral("G%1").arg(st.int64(0)), st.value(1).toString(), 1);
    });
    each(QStringLiteral("SELECT Ledger_ID, Name, Group_ID FROM Ledger ORDER BY rowid"), [&](Statement& st) {
        // A ledger whose group has no row sits under the root.
        QTreeWidgetItem* group = byKey.value(QStringLiteral("G%1").arg(st.int64(2)), ledgers);
        // Ledger 25 of group 3 looks up G3 and is added beneath it as L25.
        add(group, QStringLiteral("L%1").arg(st.int64(0)), st.value(1).toString(), 2);
    });
    each(QStringLiteral("SELECT Item_No, Name FROM Item ORDER BY rowid"), [&](Statement& st) {
        add(items, QStringLiteral("I%1").arg(st.int64(0)), st.value(1).toString(), 3);
    });
}

// Searches the list from its start for the whole key, letter included; null when no node has it.
QTreeWidgetItem* frmAccountBooks::node(const QString& key) const
{
    for (const Node& n : nodes_)
        if (n.key == key)
            return n.item;
    return nullptr;
}

// Passes a changed mark down to all nodes beneath. Setting a child's mark raises itemChanged
// again, and passingDown_ makes those nested calls return at once, so each node is visited once by
// the walk here. A node without children has nothing to pass on.
void frmAccountBooks::checkChanged(QTreeWidgetItem* item)
{
    if (passingDown_ || item->childCount() == 0)
        return;
    // Every node beneath takes the new mark; the parent's never follows them.
    passingDown_ = true;
    const Qt::CheckState state = item->checkState(0);
    // The walk calls itself, so it needs a named std::function; a lambda held in `auto` could not
    // capture itself.
    std::function<void(QTreeWidgetItem*)> down = [&](QTreeWidgetItem* n) {
        for (int i = 0; i < n->childCount(); ++i) {
            n->child(i)->setCheckState(0, state);
            down(n->child(i));
        }
    };
    down(item);
    // Lowered only after the whole walk; left set, it would stop every later mark from passing
    // down.
    passingDown_ = false;
}

// Lists the ticked nodes of one kind. Groups and roots have other letters and are not returned:
// ticking a group selects its ledgers because the mark was passed down to them. The order is that
// of loading, so ledgers print in table order and not group by group. The pointers lead into
// nodes_ and hold only until it changes.
std::vector<const frmAccountBooks::Node*> frmAccountBooks::checked(QChar kind) const
{
    std::vector<const Node*> out;
    for (const Node& n : nodes_)
        if (n.key.startsWith(kind) && n.item->checkState(0) == Qt::Checked)
            out.push_back(&n);
    return out;
}

// Only a To before its From is refused, so a period of a single day passes.
bool frmAccountBooks::periodIsValid()
{
    if (txtDateTo->date() < txtDateFrom->date()) {
        say(kCheckDateMessage);
        return false;
    }
    return true;
}

// Writes `counter` only when it returns true. The box is first checked for a missing figure, and
// only then is its text converted; a number that cannot be used is reported and the focus goes
// back to the box.
bool frmAccountBooks::startCounter(std::int32_t& counter)
{
    // A page number that is no number is never page 0.
    if (RefuseBoxWithoutFigure(this, [](const QString& m) { say(m); }))
        return false;
    const std::optional<std::int32_t> pages = PagesBeforeFirst(txtPageFrom->text());
    if (!pages) {
        say(kPageNumberRangeText);
        txtPageFrom->setFocus();
        return false;
    }
    counter = *pages;
    return true;
}

void frmAccountBooks::cmdPrintCashBook_Click()
{
    std::int32_t counter = 0;
    // The period is checked first, and a refusal there leaves the page number unchecked, so one
    // message appears at a time.
    if (!periodIsValid() || !startCounter(counter))
        return;
    // The result is dropped because the run has already shown any failure.
    PrintCashBooksForPeriod(txtDateFrom->date(), txtDateTo->date(), counter, printing);
    // Takes away the last progress text, after a stopped run as well.
    say(QString());
}

void frmAccountBooks::cmdPrintDayBook_Click()
{
    // The counter is new at every click, so the numbering starts from the box and not from an
    // earlier run.
    std::int32_t counter = 0;
    if (!periodIsValid() || !startCounter(counter))
        return;
    PrintDayBooksForPeriod(txtDateFrom->date(), txtDateTo->date(), counter, printing);
    say(QString());
}

void frmAccountBooks::cmdPrintLedgers_Click()
{
    std::int32_t counter = 0;
    if (!periodIsValid() || !startCounter(counter))
        return;
    // Ids and names are copied out before printing starts, so the run holds no pointers into the
    // tree while events are handled between prints.
    std::vector<LedgerToPrint> ledgers;
    for (const Node* n : checked(u'L'))
        ledgers.push_back({idOf(n->key), n->item->text(0)});
    // With no ledger ticked the list is empty and the run ends without printing.
    PrintLedgersForPeriod(ledgers, txtDateFrom->date(), txtDateTo->date(), counter, printing);
    say(QString());
}

void frmAccountBooks::cmdPrintDailySummary_Click()
{
    // The page number box is not read here, as item pages take no counter. The panel is not
    // cleared afterwards either, so a "No Data" stays readable.
    if (!periodIsValid())
        return;
    // Each checked item in turn; one without movements says so and the next still prints.
    for (const Node* n : checked(u'I'))
        PrintItemDailySummary(idOf(n->key), n->item->text(0), txtDateFrom->date(), txtDateTo->date());
}

void frmAccountBooks::cmdPrintDetail_Click()
{
    if (!periodIsValid())
        return;
    // Results are not looked at, so an item whose print reports a failure does not keep the next
    // from being tried.
    for (const Node* n : checked(u'I'))
        PrintItemLedger(idOf(n->key), n->item->text(0), txtDateFrom->date(), txtDateTo->date());
}

void ShowAccountBooks(QWidget* parent)
{
    // The dialog lives on the stack and exec() returns when it is closed, so each opening reads
    // the tree and the period anew.
    frmAccountBooks w(parent);
    w.exec();
}

} // namespace korvana
